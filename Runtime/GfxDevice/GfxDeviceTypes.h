// Vocabulary of the graphics device interface: renderer ids, primitive types, state descriptions,
// fixed-function records and the handles that pass through the device.
#pragma once

#include <cstdint>
#include <cstring>

enum GfxDeviceRenderer : int32_t
{
    kGfxRendererClientWithoutWorker = 0,
    kGfxRendererNull = 4,
    kGfxRendererOpenGLES20 = 8,
    kGfxRendererOpenGLES20Alt = 10,
    kGfxRendererOpenGLES30 = 11,
    kGfxRendererMetal = 16,
};

enum GfxPrimitiveType : int32_t
{
    kPrimitiveTriangles = 0,
    kPrimitiveTriangleStrip = 1,
    kPrimitiveQuads = 2,
    kPrimitiveLines = 3,
    kPrimitiveLineStrip = 4,
    kPrimitivePoints = 5,
};

// Primitives drawn by n indices (or vertices) of a primitive type; 0 for an unknown type.
inline int GetPrimitiveCount(int n, int primitiveType)
{
    switch (primitiveType)
    {
    case kPrimitiveTriangles:
        return n / 3;
    case kPrimitiveTriangleStrip:
        return n - 2;
    case kPrimitiveQuads:
        return (n / 4) * 2;
    case kPrimitiveLines:
        return n / 2;
    case kPrimitiveLineStrip:
        return n - 1;
    case kPrimitivePoints:
        return n;
    default:
        return 0;
    }
}

enum GfxClearFlags : uint32_t
{
    kGfxClearColor = 1,
    kGfxClearDepth = 2,
    kGfxClearStencil = 4,
    kGfxClearAll = 7,
};

enum CompareFunction : int32_t
{
    kFuncDisabled = 0,
    kFuncNever,
    kFuncLess,
    kFuncEqual,
    kFuncLEqual,
    kFuncGreater,
    kFuncNotEqual,
    kFuncGEqual,
    kFuncAlways,
};

enum BlendMode : int32_t
{
    kBlendZero = 0,
    kBlendOne,
    kBlendDstColor,
    kBlendSrcColor,
    kBlendOneMinusDstColor,
    kBlendSrcAlpha,
    kBlendOneMinusSrcColor,
    kBlendDstAlpha,
    kBlendOneMinusDstAlpha,
    kBlendSrcAlphaSaturate,
    kBlendOneMinusSrcAlpha,
};

enum BlendOp : int32_t
{
    kBlendOpAdd = 0,
    kBlendOpSub,
    kBlendOpRevSub,
    kBlendOpMin,
    kBlendOpMax
};

enum StencilOp : int32_t
{
    kStencilOpKeep = 0,
    kStencilOpZero,
    kStencilOpReplace,
    kStencilOpIncrSat,
    kStencilOpDecrSat,
    kStencilOpInvert,
    kStencilOpIncrWrap,
    kStencilOpDecrWrap,
};

enum CullMode : int32_t
{
    kCullOff = 0,
    kCullFront = 1,
    kCullBack = 2
};

// The state descriptions are compared byte by byte by the caches: construct them zeroed.
struct GfxBlendState
{
    int32_t srcBlend = kBlendOne;
    int32_t dstBlend = kBlendZero;
    int32_t srcBlendAlpha = kBlendOne;
    int32_t dstBlendAlpha = kBlendZero;
    int32_t blendOp = kBlendOpAdd;
    int32_t blendOpAlpha = kBlendOpAdd;
    // Bit 3 red, 2 green, 1 blue, 0 alpha.
    int32_t renderTargetWriteMask = 15;
    int32_t alphaTest = kFuncDisabled;
    // Stored with the description; read by no device.
    int32_t reserved = 0;
};

struct GfxDepthState
{
    uint8_t depthWrite = 1;
    uint8_t padding[3] = {0, 0, 0};
    int32_t depthFunc = kFuncLEqual;
};

struct GfxStencilFace
{
    int32_t func = kFuncAlways;
    int32_t passOp = kStencilOpKeep;
    int32_t failOp = kStencilOpKeep;
    int32_t zFailOp = kStencilOpKeep;
};

struct GfxStencilState
{
    uint8_t stencilEnable = 0;
    uint8_t readMask = 0xFF;
    uint8_t writeMask = 0xFF;
    uint8_t padding = 0;
    GfxStencilFace front;
    GfxStencilFace back;
};

struct GfxRasterState
{
    int32_t cullMode = kCullBack;
    int32_t depthBias = 0; // converted to float when applied
    float slopeScaledDepthBias = 0.0f;
};

struct GfxFogParams
{
    int32_t fogMode = 0; // 0 disabled
    float color[4] = {0, 0, 0, 0};
    float start = 0.0f;
    float end = 0.0f;
    float density = 0.0f;
};

struct GfxVertexLight
{
    float position[3] = {0, 0, 0}; // position, or direction of a directional light
    float spotDirection[3] = {0, 0, 1};
    float color[4] = {0, 0, 0, 0};
    float range = 0.0f;
    float quadAtten = 0.0f;
    float spotAngle = -1.0f; // degrees; > 0 means a spot light
    int32_t type = 0;        // 1 = directional
};

enum GfxVertexLightType : int32_t
{
    kLightSpot = 0,
    kLightDirectional = 1,
    kLightPoint = 2
};

// Issued by CreateTextureID from a process-wide counter; never reused.
struct TextureID
{
    int64_t m_ID = 0;
    TextureID() = default;
    explicit TextureID(int64_t id) : m_ID(id) {}
    bool IsValid() const { return m_ID != 0; }
    bool operator==(const TextureID& o) const { return m_ID == o.m_ID; }
    bool operator!=(const TextureID& o) const { return m_ID != o.m_ID; }
    bool operator<(const TextureID& o) const { return m_ID < o.m_ID; }
};

struct RenderSurfaceBase;
// Points at a surface record of the device that created it; null for none.
struct RenderSurfaceHandle
{
    RenderSurfaceBase* object = nullptr;
    RenderSurfaceHandle() = default;
    explicit RenderSurfaceHandle(RenderSurfaceBase* o) : object(o) {}
    bool IsValid() const { return object != nullptr; }
    void Reset() { object = nullptr; }
    bool operator==(const RenderSurfaceHandle& o) const { return object == o.object; }
};

struct TextureCombinersHandle
{
    void* object = nullptr;
    TextureCombinersHandle() = default;
    explicit TextureCombinersHandle(void* o) : object(o) {}
    bool IsValid() const { return object != nullptr; }
    void Reset() { object = nullptr; }
};

// One fixed-function texture stage of a pass, as the shaders subsystem hands it to CreateTextureCombiners:
// its texture and matrix properties, the colour and alpha combiner words and the constant colour (the
// vector property colorProperty, or with -1 four components, each a literal or a float property).
struct TexEnvCombiner
{
    int32_t textureProperty = -1;
    int32_t matrixProperty = -1;
    uint32_t colorCombiner = 0x01010000u; // previous x texture
    uint32_t alphaCombiner = 0x01010000u;
    int32_t colorProperty = -1;
    struct Component
    {
        float value = 0.0f;
        int32_t nameId = -1; // -1: the value itself
    } constant[4];
};

typedef intptr_t ComputeProgramHandle;
typedef intptr_t ConstantBufferHandle;

// Opaque state objects: owned by the device's caches, never freed before the device.
struct DeviceBlendState;
struct DeviceDepthState;
struct DeviceStencilState;
struct DeviceRasterState;

struct PresentOptions;
struct GPUSkinningInfo;
// Pixels a device writes into (read-backs): the fields of the textures module's ImageView, rows bottom first.
struct ImageReference
{
    int32_t format = 0;
    int32_t width = 0;
    int32_t height = 0;
    int32_t rowBytes = 0;
    uint8_t* pixels = nullptr;
};
class GfxDisplayList;
