// Attribute set-up and draw submission shared by every OpenGL ES buffer. Attribute locations are fixed:
// 0 position, 1 colour, 2 normal, 3-10 texture coordinate sets 0-7 (the GLSL programs bind their inputs
// to them). The enabled-array mask is cached per back end. Thread that owns the GL context only.
#pragma once

#include <GLES3/gl3.h>

#include <cstdint>

#include "Runtime/GfxDevice/VertexData.h"

struct VertexChannelBindings;

enum GLESApi : int32_t
{
    kGLESApi20 = 0,
    kGLESApi30 = 1,
    kGLESApiCount = 2,
};

enum
{
    kGLESAttribLocationCount = 11
};

// Where each vertex channel's data lies for one draw: an address in client memory, or a byte offset into
// the channel's GL buffer (2.0: the one buffer bound before the draw; 3.0: `buffers`, per channel).
struct GLESVertexSource
{
    uintptr_t pointers[kShaderChannelCount] = {};
    uint32_t strides[kShaderChannelCount] = {};
    uint8_t formats[kShaderChannelCount] = {};
    uint8_t dimensions[kShaderChannelCount] = {}; // 0 = the channel is absent
    GLuint buffers[kShaderChannelCount] = {};
};

// What the OpenGL ES devices keep of the draw in progress: the topology of the last draw and whether it
// feeds vertex colours (the fixed-function colour source).
struct GLESDrawRecord
{
    int32_t topology = 0;
    bool vertexColorPresent = false;
};
GLESDrawRecord& GetGLESDrawRecord();

// GL mode of a topology (quads are drawn as triangles after conversion).
GLenum GetGLESTopologyMode(uint32_t topology);
// Primitives drawn by n indices or vertices; an incomplete strip counts 0.
int32_t GetGLESPrimitiveCount(uint32_t n, uint32_t topology);

// Topology of a dynamic chunk's render mode (strips, lines, points; everything else triangles), and whether
// the mode draws from indices (all but the plain strip and the quads).
uint32_t GetChunkTopologyGLES(uint32_t renderMode);
bool ChunkModeHasIndicesGLES(uint32_t renderMode);
// Writes the shared quad index pattern: quad k (first vertex 4k) as 4k+1, 4k+2, 4k, 4k+2, 4k+3, 4k.
void FillQuadIndicesGLES(uint16_t* out, uint32_t quads);

// Enables, points and disables the attribute arrays for the bindings. A bound target whose channel the
// source lacks is left disabled (it would read beyond the data).
void SetupVertexAttribsGLES(GLESApi api, const VertexChannelBindings& bindings, const GLESVertexSource& source);
// Disables every array up to `maxVertexAttribs` and clears the cache (the device invalidated its state).
void ResetVertexAttribCacheGLES(GLESApi api, int32_t maxVertexAttribs);
uint32_t GetEnabledVertexAttribMaskGLES(GLESApi api);

// One indexed draw: colour-present flag, topology record, BeforeDrawCall, attributes, the index buffer
// (0 = indices in client memory at `indices`), glDrawElements, statistics. `statVertices` is counted; for
// quads, `indexCount` is that of the converted triangles (GL draws them as triangles).
void DrawIndexedGLES(GLESApi api, const VertexChannelBindings& bindings, const GLESVertexSource& source,
                     uint32_t topology, GLuint indexBuffer, const void* indices, uint32_t indexCount,
                     uint32_t statVertices);
// The same without indices (glDrawArrays from vertex 0).
void DrawArraysGLES(GLESApi api, const VertexChannelBindings& bindings, const GLESVertexSource& source,
                    uint32_t topology, uint32_t vertexCount);
