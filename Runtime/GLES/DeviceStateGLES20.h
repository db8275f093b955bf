// The OpenGL ES 2.0 device's state record: every item of GL state the device sets, as last set, so that a
// setter reaches GL only on a difference, plus the fixed-function inputs the program generator reads.
// The thread owning the GL context only.
#pragma once

#include <cstddef>
#include <cstdint>
#include <vector>

struct DeviceBlendState;
struct DeviceDepthState;
struct DeviceStencilState;
struct DeviceRasterState;
class DynamicGLES2VBO;

// One texture unit; Reset puts every field where no real state equals it.
struct TextureUnitStateGLES
{
    float matrix[16];
    float envColor[4];
    float bias;
    uint32_t glTexture;
    int32_t colorCombine;
    int32_t alphaCombine;
    int32_t dimension; // 2 2D, 4 cube
    int32_t texGen;    // -1 invalidated
    bool identityMatrix;
    bool projected;
    bool texGenUsesPosition;
    bool texGenUsesNormal;

    TextureUnitStateGLES() { Reset(); }
    void Reset();
    // Stores the mode with its two derived flags (positions for modes 2 and 3, normals for 1, 4 and 5).
    void SetTexGen(int32_t mode);
};

enum
{
    kGLESTextureUnitCount = 32,
    kGLESFixedFunctionStages = 8,
};

// The immediate-mode vertex: position, normal, colour (red in the lowest byte), 32 texture coordinates. The
// batch keeps the first `vertexSize` bytes of each: 124 on 2.0 (8 coordinates), all 412 on 3.0.
struct ImmediateVertexGLES
{
    float position[3];
    float normal[3];
    uint32_t color;
    float texCoords[32][3];
};
static_assert(sizeof(ImmediateVertexGLES) == 412, "an immediate vertex is 412 bytes");
constexpr size_t kImmediateVertexSizeGLES20 = 124;

struct ImmediateModeGLES
{
    std::vector<uint8_t> vertices; // VertexCount() records of vertexSize bytes
    size_t vertexSize = kImmediateVertexSizeGLES20;
    ImmediateVertexGLES current{};
    int32_t primitiveType = 0; // 0 triangles, 1 strip, 2 quads, 3 lines
    // 2048 quads of 6 indices, built once.
    std::vector<uint16_t> quadIndices;
    uint32_t quadIndexBuffer = 0; // 0 until the first quad batch (2.0)
    ImmediateModeGLES();
    size_t VertexCount() const { return vertices.size() / vertexSize; }
};

struct DeviceStateGLES20
{
    float worldMatrix[16];
    float projectionMatrix[16];
    float worldViewMatrix[16];
    uint32_t matrixDirty = 7; // bit 0 world, bit 1 view, bit 2 projection changed
    TextureUnitStateGLES textureUnits[kGLESTextureUnitCount];
    int32_t textureUnitCount = 0;
    void* gpuProgram = nullptr; // null: the fixed-function path
    const void* gpuProgramParams = nullptr;
    std::vector<uint8_t> gpuProgramParamBuffer;
    uint32_t currentGLProgram = 0xFFFFFFFFu;
    int32_t lightKinds[8];
    int32_t lightCount = 0;
    int32_t currentTopology = 0;
    float alphaRef = -1.0f;
    uint8_t colorMaterialMode = 255;
    bool lightingEnabled = false;
    bool separateSpecular = false;
    bool vertexColorPresent = true;
    uint8_t alphaFunc = 255;
    uint32_t scratchFramebuffers[2] = {0, 0};
    int32_t blendEnabled = -1;
    uint32_t blendFactors[4];
    uint32_t blendEquations[2];
    int32_t cullMode = -1;
    bool mirrored = false;
    bool userBackface = false;
    int32_t transformType = -1;
    int32_t scissorEnabled = -1;
    // GL_DEPTH_TEST as set (-1 unknown): the depth state's test, left off where it cannot reject (ApplyDepthTest).
    int32_t depthTestEnabled = -1;
    float materialDiffuse[4], materialAmbient[4], materialSpecular[4], materialEmission[4];
    float ambientColor[4];
    float materialShininess = -1.0f;
    float polygonOffset[2] = {-1000.0f, -1000.0f}; // factor, units
    int32_t colorWriteMask = -1;                   // bit 3 red, 2 green, 1 blue, 0 alpha
    float color[4];
    int32_t activeTextureUnit = -1;
    uint32_t texGenPositionUnits = 0;
    uint32_t texGenNormalUnits = 0;
    DynamicGLES2VBO* dynamicVBO = nullptr; // owned by the device; made by the first GetDynamicVBO
    int32_t viewport[4] = {0, 0, 0, 0};
    int32_t scissorRect[4] = {0, 0, 0, 0};
    const DeviceBlendState* currentBlendState = nullptr;
    const DeviceDepthState* currentDepthState = nullptr;
    const DeviceStencilState* currentStencilState = nullptr;
    int32_t stencilRef = -1;
    const DeviceRasterState* currentRasterState = nullptr;
    ImmediateModeGLES immediate;

    DeviceStateGLES20();
    // The reset column: every cached value out of reach of real values.
    void ResetCaches();
};
