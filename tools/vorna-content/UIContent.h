// The content builder's UI art and UI script data: sprite pictures drawn from shape descriptions (frames,
// buttons, bars, icons) with the slice borders of their sprite records, glyph pages rendered from a TrueType
// font with FreeType, and the script field values made from them (an atlas's sprite records, a bitmap
// font's glyph data) next to lists given by count.
#pragma once

#include <string>
#include <vector>

#include "SceneContent.h"

class Texture2D;
struct DeclaredScriptField;

// A picture's "shape <kind> <width> <height> <radius> <line> <r g b a> <r g b a>" (kinds "roundrect",
// "disc", "star", "triangle": the first colour fills, the second draws the outline `line` pixels wide; and
// "vignette": the second colour at the border fading smoothly to the first `radius` pixels inside),
// "border <left> <bottom> <right> <top>" (its sprite record's slice borders) and
// "glyphs <font file> <pixel size> <first code> <last code>" (a glyph page of the font: a file below the
// curated system font folder). Other keys are not handled.
SceneValueResult SetUIPictureValue(Texture2D& texture, const std::string& key, const std::string& value);

// Script field values that stand for more than one stored value, appended to `fields`:
// "list <count>" (the count of an array or list whose elements' fields follow as their own lines),
// "spriteRecords <atlas texture> [file]" (the atlas's pictures as sprite records: the list's count, then per
// picture its name, rectangle in atlas pixels from the top, borders and the transparent margins trimmed
// as paddings) and "glyphData <glyph page texture> [file]" (a bitmap font's metrics, texture size, sprite
// name and glyph list with kerning pairs), "guiStyle <name> [key=value ...]" (a GUI style as it stores
// itself: backgrounds, text colours, offsets, font and text settings). kSceneValueNotHandled for other kinds.
SceneValueResult ExpandUIScriptField(const std::string& kind, const std::string& value, const FindDeclaredObject& find,
                                     std::vector<DeclaredScriptField>& fields);

// Forgets the borders and glyph pages of one build; the builder calls it before and after a build.
void ForgetUIContent();
