// Small drawing operations shared by renderers and render loops: one submesh of a mesh with whatever pass is
// set, from the mesh's shared vertex buffer or a buffer the caller has, and a renderer's property overrides.
// None of these sets a pass. The draws that need the current camera or the clear shader (a mesh with a world
// matrix of its own, the viewport clear) are the render loops' (Runtime/RenderLoops/DrawingHelpers.h).
// Main thread only.
#pragma once

#include <cstdint>

struct CustomPropertyBlock;
class GfxDevice;
class Mesh;
class VBO;
struct VertexChannelBindings;

// The kind byte of a texture among a renderer's overrides (beside the float and matrix kinds of the block):
// three values, the texture id's two halves and the dimension (Runtime/Shaders/PropertyTextureOverride.h).
constexpr uint8_t kCustomPropertyTextureKind = 2;

// Hands a renderer's shader property overrides to the device for the draws that follow (textures bound to
// their samplers over the material's).
void ApplyCustomPropertiesToDevice(const CustomPropertyBlock& properties, GfxDevice& device);
// Appends a texture to a renderer's overrides.
void AddCustomTextureProperty(CustomPropertyBlock& properties, int32_t name, int32_t dimension, int64_t textureId);

// Draws submesh `index` of the mesh from the buffer; any index past the last submesh (-1 included, as an
// unsigned number) draws the last one.
void DrawVBOSubmesh(VBO& buffer, Mesh& mesh, const VertexChannelBindings& channels, uint32_t index);
// The same from the mesh's shared vertex buffer for the channels the pass reads; nothing without one.
void DrawMeshSubmesh(const VertexChannelBindings& channels, Mesh& mesh, uint32_t index);
