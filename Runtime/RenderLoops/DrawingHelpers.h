// The drawing helpers that need the current camera or the built-in clear shader: a mesh drawn with a world
// matrix of its own (the device's view and world matrices kept), and clearing the part of the target the
// viewport covers. The plain submesh draws are the mesh module's (Runtime/Mesh/DrawingHelpers.h). None of
// these sets a pass for the mesh draws. Main thread only.
#pragma once

#include <cstdint>

#include "Runtime/Math/Color.h"
#include "Runtime/Math/Matrix4x4.h"
#include "Runtime/Math/Quaternion.h"
#include "Runtime/Math/Vector3.h"
#include "Runtime/Mesh/DrawingHelpers.h"

// Draws with that world matrix (index -1: every submesh in order), the view matrix of the current camera
// when there is one; the device's view and world matrices are put back, the transform type stays.
void DrawMeshWithMatrix(const VertexChannelBindings& channels, Mesh& mesh, const Matrix4x4f& matrix, int index,
                        uint32_t transformType);
void DrawMeshWithPositionRotation(const VertexChannelBindings& channels, Mesh& mesh, const Vector3f& position,
                                  const Quaternionf& rotation, int index);

// Clear flags: bit 0 colour, bit 1 depth, bit 2 stencil.
// Clears the whole target through the device when the viewport covers it, else draws the clear quad.
void ClearWithFallback(uint32_t clearFlags, const ColorRGBAf& color, float depth, int32_t stencil);
// Draws a quad over the viewport at the far plane with pass (flags & 7) of the built-in clear shader
// "Internal-Clear.shader"; nothing without that shader or when its active subshader does not have eight
// passes.
void ClearWithQuad(uint32_t clearFlags, const ColorRGBAf& color);
