// The two drawing primitives of GUI styles: a bordered texture and a laid-out text, both masked by the clip
// area. They draw through the device with the GUI's materials; a test or a tool may install another back
// end (a recorder) in their place. Main thread only.
#pragma once

#include <cstdint>

#include "Runtime/IMGUI/GUIStyle.h"
#include "Runtime/Math/Color.h"
#include "Runtime/Math/Rect.h"

class CachedTextMesh;
class Material;
class Shader;

struct GUIDrawBackend
{
    void (*DrawTexture)(const Rectf& rect, int32_t texture, const ColorRGBAf& color, const RectOffset& border);
    void (*DrawText)(const GUIStyle& style, const Rectf& rect, CachedTextMesh& entry, const ColorRGBAf& color);
};
// Null restores the device back end.
void SetGUIDrawBackend(const GUIDrawBackend* backend);

// The texture (instance id) in `rect` with fixed borders, tinted, through the clip material.
void DrawGUIClippedTexture(const Rectf& rect, int32_t texture, const ColorRGBAf& color, const RectOffset& border);
// The entry placed in `rect`, in `color`, through the clip text material.
void DrawGUIClippedText(const GUIStyle& style, const Rectf& rect, CachedTextMesh& entry, const ColorRGBAf& color);

// The GUI's materials from the built-in shaders, made on first use (null when the shader is missing).
Material* GetGUIBlitMaterial();
Material* GetGUIClipMaterial();
Material* GetGUIClipTextMaterial();
// Where the GUI's materials find their shaders by path: the built-in resources unless a lookup is set (tools
// and tests that hold the shaders themselves). Null restores the built-in resources.
using GUIShaderLookup = Shader* (*)(const char* path);
void SetGUIShaderLookup(GUIShaderLookup lookup);
// Installs the clip stack's device set-up (viewport, pixel projection, clip mask) for repaints.
void InstallGUIDeviceClipHooks();
