// Rich-text markup: tags that change bold, italic, colour, size and material for a stretch of text, and
// quad tags that put a picture in the line. The tags stay in the string; the layout skips their
// characters and applies the records as it reaches them. Main thread only.
#pragma once

#include <cstdint>
#include <vector>

#include "Runtime/Math/Color.h"
#include "Runtime/Math/Rect.h"

// One formatting state; also the entries of the layout's formatting stack.
struct RichTextFormat
{
    int32_t style = 0;                          // FontStyle bits
    ColorRGBA32 color{255, 255, 255, 255};
    int32_t size = 0;                           // pixels; 0 = the base size
    int32_t material = 0;                       // material slot 0 to 7
    Rectf quadRect{0.0f, 0.0f, 1.0f, 1.0f};     // texture coordinates of a quad's picture
};

enum RichTextFlags : int32_t
{
    kRichTextBold = 1,
    kRichTextItalic = 2,
    kRichTextColor = 4,
    kRichTextSize = 8,
    kRichTextMaterial = 16,
    kRichTextQuad = 32,
    kRichTextClosing = 0x8000,
};

// One tag.
struct RichTextChange
{
    int32_t start = 0;  // index of the '<'
    int32_t length = 0; // characters from '<' through '>'; 0 for the record that closes a quad
    RichTextFormat value;
    int32_t flags = 0;
};

// The records of the tags of `characters` in text order; empty when the markup does not nest.
std::vector<RichTextChange> ParseRichTextChanges(const uint16_t* characters, int32_t count);
// Pushes an opening record's formatting onto the stack, or pops it for a closing record (the bottom entry
// stays).
void ApplyRichTextChange(std::vector<RichTextFormat>& stack, const RichTextChange& change);

// Supporting operations, `position` moves past what was read.
// The tag name's index (0 "b" ... 9 "height") at `position`, or -1 with `position` unchanged.
int GetRichTextTag(const uint16_t* characters, int32_t count, int32_t& position, bool& closing);
// A quad attribute name followed by '=' at `position` (left on the '='), or -1.
int GetRichTextAttribute(const uint16_t* characters, int32_t count, int32_t& position);
// The value after the '=' at `position`, up to '>', the end, or a space when `stopAtSpace`.
std::vector<uint16_t> GetRichTextValue(const uint16_t* characters, int32_t count, int32_t& position,
                                       bool stopAtSpace);
ColorRGBA32 ParseRichTextColor(const std::vector<uint16_t>& value);
void ParseQuadAttributes(const uint16_t* characters, int32_t count, int32_t& position, RichTextChange& change);
bool ValidateRichTextChanges(const std::vector<RichTextChange>& changes);
