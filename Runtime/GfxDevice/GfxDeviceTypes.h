// Vocabulary of the graphics device interface: renderer ids, primitive types, state descriptions,
// fixed-function records and the handles that pass through the device.
#pragma once

#include <cstdint>
#include <cstring>

typedef int32_t Int32;
typedef uint32_t UInt32;
typedef uint16_t UInt16;
typedef uint8_t UInt8;
typedef int64_t Int64;
typedef uint64_t UInt64;

enum GfxDeviceRenderer : Int32
{
    kGfxRendererClientWithoutWorker = 0,
    kGfxRendererNull = 4,
    kGfxRendererOpenGLES20 = 8,
    kGfxRendererOpenGLES20Alt = 10,
    kGfxRendererOpenGLES30 = 11,
    kGfxRendererMetal = 16,
};

enum GfxPrimitiveType : Int32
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
    case kPrimitiveTriangles: return n / 3;
    case kPrimitiveTriangleStrip: return n - 2;
    case kPrimitiveQuads: return (n / 4) * 2;
    case kPrimitiveLines: return n / 2;
    case kPrimitiveLineStrip: return n - 1;
    case kPrimitivePoints: return n;
    default: return 0;
    }
}

enum GfxClearFlags : UInt32
{
    kGfxClearColor = 1,
    kGfxClearDepth = 2,
    kGfxClearStencil = 4,
    kGfxClearAll = 7,
};

enum CompareFunction : Int32
{
    kFuncDisabled = 0, kFuncNever, kFuncLess, kFuncEqual, kFuncLEqual, kFuncGreater, kFuncNotEqual,
    kFuncGEqual, kFuncAlways,
};

enum BlendMode : Int32
{
    kBlendZero = 0, kBlendOne, kBlendDstColor, kBlendSrcColor, kBlendOneMinusDstColor, kBlendSrcAlpha,
    kBlendOneMinusSrcColor, kBlendDstAlpha, kBlendOneMinusDstAlpha, kBlendSrcAlphaSaturate,
    kBlendOneMinusSrcAlpha,
};

enum BlendOp : Int32 { kBlendOpAdd = 0, kBlendOpSub, kBlendOpRevSub, kBlendOpMin, kBlendOpMax };

enum StencilOp : Int32
{
    kStencilOpKeep = 0, kStencilOpZero, kStencilOpReplace, kStencilOpIncrSat, kStencilOpDecrSat,
    kStencilOpInvert, kStencilOpIncrWrap, kStencilOpDecrWrap,
};

enum CullMode : Int32 { kCullOff = 0, kCullFront = 1, kCullBack = 2 };

// The state descriptions are compared byte by byte by the caches: construct them zeroed.
struct GfxBlendState
{
    Int32 srcBlend = kBlendOne;
    Int32 dstBlend = kBlendZero;
    Int32 srcBlendAlpha = kBlendOne;
    Int32 dstBlendAlpha = kBlendZero;
    Int32 blendOp = kBlendOpAdd;
    Int32 blendOpAlpha = kBlendOpAdd;
    // Bit 3 red, 2 green, 1 blue, 0 alpha.
    Int32 renderTargetWriteMask = 15;
    Int32 alphaTest = kFuncDisabled;
    // Stored with the description; read by no device.
    Int32 reserved = 0;
};

struct GfxDepthState
{
    UInt8 depthWrite = 1;
    UInt8 padding[3] = {0, 0, 0};
    Int32 depthFunc = kFuncLEqual;
};

struct GfxStencilFace
{
    Int32 func = kFuncAlways;
    Int32 passOp = kStencilOpKeep;
    Int32 failOp = kStencilOpKeep;
    Int32 zFailOp = kStencilOpKeep;
};

struct GfxStencilState
{
    UInt8 stencilEnable = 0;
    UInt8 readMask = 0xFF;
    UInt8 writeMask = 0xFF;
    UInt8 padding = 0;
    GfxStencilFace front;
    GfxStencilFace back;
};

struct GfxRasterState
{
    Int32 cullMode = kCullBack;
    Int32 depthBias = 0;  // converted to float when applied
    float slopeScaledDepthBias = 0.0f;
};

struct GfxFogParams
{
    Int32 fogMode = 0;  // 0 disabled
    float color[4] = {0, 0, 0, 0};
    float start = 0.0f;
    float end = 0.0f;
    float density = 0.0f;
};

struct GfxVertexLight
{
    float position[3] = {0, 0, 0};       // position, or direction of a directional light
    float spotDirection[3] = {0, 0, 1};
    float color[4] = {0, 0, 0, 0};
    float range = 0.0f;
    float quadAtten = 0.0f;
    float spotAngle = -1.0f;  // degrees; > 0 means a spot light
    Int32 type = 0;           // 1 = directional
};

enum GfxVertexLightType : Int32 { kLightSpot = 0, kLightDirectional = 1, kLightPoint = 2 };

// Issued by CreateTextureID from a process-wide counter; never reused.
struct TextureID
{
    Int64 m_ID = 0;
    TextureID() = default;
    explicit TextureID(Int64 id) : m_ID(id) {}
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

typedef intptr_t ComputeProgramHandle;
typedef intptr_t ConstantBufferHandle;

// Opaque state objects: owned by the device's caches, never freed before the device.
struct DeviceBlendState;
struct DeviceDepthState;
struct DeviceStencilState;
struct DeviceRasterState;

struct PresentOptions;
struct GPUSkinningInfo;
struct ImageReference;
class GfxDisplayList;
