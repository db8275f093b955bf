// The project's own Metal-shaped device layer: devices, command queues and buffers, encoders, pipeline,
// depth-stencil and sampler states, buffers, textures, libraries and functions. It rasterises nothing:
// it checks what a real device would refuse (bounds, descriptor compatibility, binding indices against the
// attributes a function declares, formats), reports each refusal as a validation error on its device and
// drops the call, and records every command of every command buffer for inspection.
#pragma once

#include <cstddef>
#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <vector>

namespace mtl
{
// Strong reference: Metal objects are reference counted; a holder of one keeps the object alive.
template <class T>
using Ref = std::shared_ptr<T>;

enum : uint32_t
{
    kMaxBufferBindings = 31,
    kMaxTextureBindings = 31,
    kMaxSamplerBindings = 16,
    kMaxVertexAttributes = 31,
    kMaxColorAttachments = 4,
    kMaxTextureSize = 4096,
};

// Pixel formats by their Metal numbers (the ones this layer knows how to size).
enum PixelFormat : uint64_t
{
    kPixelFormatInvalid = 0,
    kPixelFormatA8Unorm = 1,
    kPixelFormatR8Unorm = 10,
    kPixelFormatR8Unorm_sRGB = 11,
    kPixelFormatR16Unorm = 20,
    kPixelFormatR16Float = 25,
    kPixelFormatB5G6R5Unorm = 40,
    kPixelFormatA1BGR5Unorm = 41,
    kPixelFormatABGR4Unorm = 42,
    kPixelFormatR32Float = 55,
    kPixelFormatRG16Float = 65,
    kPixelFormatRG32Float = 105,
    kPixelFormatRGBA8Unorm = 70,
    kPixelFormatRGBA8Unorm_sRGB = 71,
    kPixelFormatBGRA8Unorm = 80,
    kPixelFormatBGRA8Unorm_sRGB = 81,
    kPixelFormatRGB10A2Unorm = 90,
    kPixelFormatRG11B10Float = 92,
    kPixelFormatRG32Uint = 103,
    kPixelFormatRGBA16Float = 115,
    kPixelFormatRGBA32Uint = 123,
    kPixelFormatRGBA32Float = 125,
    kPixelFormatR32Uint = 53,
    kPixelFormatDepth32Float = 252,
    kPixelFormatStencil8 = 253,
};
// Bytes per pixel of an uncompressed format, 0 for compressed or unknown formats.
uint32_t PixelFormatBytesPerPixel(uint64_t format);
// True for the PVRTC, EAC and ETC2 formats (160..183).
bool IsCompressedPixelFormat(uint64_t format);
bool IsKnownPixelFormat(uint64_t format);
bool IsDepthOrStencilPixelFormat(uint64_t format);

enum TextureType : uint64_t
{
    kTextureType2D = 2,
    kTextureType2DMultisample = 4,
    kTextureTypeCube = 5,
    kTextureType3D = 7,
};

enum VertexFormat : uint64_t
{
    kVertexFormatInvalid = 0,
    kVertexFormatUChar2 = 1,
    kVertexFormatUChar3 = 2,
    kVertexFormatUChar4 = 3,
    kVertexFormatUChar4Normalized = 9,
    kVertexFormatHalf2 = 25,
    kVertexFormatHalf3 = 26,
    kVertexFormatHalf4 = 27,
    kVertexFormatFloat = 28,
    kVertexFormatFloat2 = 29,
    kVertexFormatFloat3 = 30,
    kVertexFormatFloat4 = 31,
};
uint32_t VertexFormatSize(uint64_t format);

enum PrimitiveType : uint64_t
{
    kPrimitivePoint = 0,
    kPrimitiveLine = 1,
    kPrimitiveLineStrip = 2,
    kPrimitiveTriangle = 3,
    kPrimitiveTriangleStrip = 4,
};

class Device;
class GLExecutor;
class RenderPassDescriptor;

struct Error
{
    std::string localizedDescription;
    std::string localizedFailureReason;
};

class Buffer
{
public:
    uint64_t length() const { return m_Bytes.size(); }
    void* contents() { return m_Bytes.data(); }
    const void* contents() const { return m_Bytes.data(); }
    void setLabel(const std::string& label) { m_Label = label; }
    const std::string& label() const { return m_Label; }

    ~Buffer();

private:
    friend class Device;
    friend class GLExecutor;
    std::vector<uint8_t> m_Bytes;
    std::string m_Label;
    uint32_t m_GLName = 0; // the GL buffer when the device executes on GL
};

struct Origin
{
    uint64_t x = 0, y = 0, z = 0;
};
struct Size
{
    uint64_t width = 0, height = 0, depth = 0;
};
struct Region
{
    Origin origin;
    Size size;
};

class TextureDescriptor
{
public:
    static Ref<TextureDescriptor> texture2DDescriptorWithPixelFormat(uint64_t format, uint64_t width, uint64_t height,
                                                                     bool mipmapped);
    Ref<TextureDescriptor> copyWithZone() const { return std::make_shared<TextureDescriptor>(*this); }

    uint64_t textureType = kTextureType2D;
    uint64_t pixelFormat = kPixelFormatRGBA8Unorm;
    uint64_t width = 1, height = 1, depth = 1;
    uint64_t mipmapLevelCount = 1;
    uint64_t sampleCount = 1;
    uint64_t arrayLength = 1;
};

class Texture
{
public:
    uint64_t textureType() const { return m_Desc.textureType; }
    uint64_t pixelFormat() const { return m_Desc.pixelFormat; }
    uint64_t width() const { return m_Desc.width; }
    uint64_t height() const { return m_Desc.height; }
    uint64_t depth() const { return m_Desc.depth; }
    uint64_t mipmapLevelCount() const { return m_Desc.mipmapLevelCount; }
    uint64_t sampleCount() const { return m_Desc.sampleCount; }
    void setLabel(const std::string& label) { m_Label = label; }
    const std::string& label() const { return m_Label; }

    void replaceRegion(const Region& region, uint64_t level, uint64_t slice, const void* bytes, uint64_t bytesPerRow,
                       uint64_t bytesPerImage);
    void replaceRegion(const Region& region, uint64_t level, const void* bytes, uint64_t bytesPerRow)
    {
        replaceRegion(region, level, 0, bytes, bytesPerRow, 0);
    }
    void getBytes(void* bytes, uint64_t bytesPerRow, const Region& region, uint64_t level) const;

    // What the layer keeps of the uploads: the bytes of each (slice, level), rows packed, for uncompressed
    // formats; the number of replaceRegion calls that were accepted.
    const std::vector<uint8_t>& LevelBytes(uint64_t slice, uint64_t level) const;
    int ReplaceCount() const { return m_ReplaceCount; }

    ~Texture();

private:
    friend class Device;
    friend class GLExecutor;
    // On a GL device: the bytes back from GL when it drew into the texture last.
    void SyncFromGL() const;
    TextureDescriptor m_Desc;
    Device* m_Device = nullptr;
    mutable std::vector<std::vector<uint8_t>> m_Levels; // index slice * levels + level
    std::string m_Label;
    int m_ReplaceCount = 0;
    // GL storage: a texture, or a renderbuffer for multisample textures.
    uint32_t m_GLName = 0;
    bool m_GLRenderbuffer = false;
    int m_GLUploaded = -1;          // the replace count GL holds
    mutable bool m_GLNewer = false; // GL drew into it after the bytes were written
};

// One function of a library: its kind and the vertex attributes it declares ([[attribute(n)]]).
class Function
{
public:
    enum Kind
    {
        kVertex = 1,
        kFragment = 2
    };
    const std::string& name() const { return m_Name; }
    int functionType() const { return m_Kind; }
    const std::vector<uint32_t>& attributes() const { return m_Attributes; }

private:
    friend class Library;
    friend class Device;
    friend class GLExecutor;
    std::string m_Name;
    int m_Kind = kVertex;
    std::vector<uint32_t> m_Attributes;
    std::shared_ptr<const std::string> m_Source; // the library's
};

class Library
{
public:
    Ref<Function> newFunctionWithName(const std::string& name) const;
    const std::string& source() const { return m_Source; }

private:
    friend class Device;
    std::string m_Source;
    std::vector<Ref<Function>> m_Functions;
};

struct VertexAttributeDescriptor
{
    uint64_t format = kVertexFormatInvalid;
    uint64_t offset = 0;
    uint64_t bufferIndex = 0;
};
struct VertexBufferLayoutDescriptor
{
    uint64_t stride = 0;
    uint64_t stepFunction = 1; // 0 constant, 1 per vertex
    uint64_t stepRate = 1;
};
class VertexDescriptor
{
public:
    static Ref<VertexDescriptor> vertexDescriptor() { return std::make_shared<VertexDescriptor>(); }
    VertexAttributeDescriptor attributes[kMaxVertexAttributes];
    VertexBufferLayoutDescriptor layouts[kMaxBufferBindings];
};

struct RenderPipelineColorAttachmentDescriptor
{
    uint64_t pixelFormat = kPixelFormatInvalid;
    bool blendingEnabled = false;
    uint64_t rgbBlendOperation = 0, alphaBlendOperation = 0;
    uint64_t sourceRGBBlendFactor = 1, sourceAlphaBlendFactor = 1;
    uint64_t destinationRGBBlendFactor = 0, destinationAlphaBlendFactor = 0;
    uint64_t writeMask = 15;
};
class RenderPipelineDescriptor
{
public:
    RenderPipelineColorAttachmentDescriptor colorAttachments[kMaxColorAttachments];
    uint64_t depthAttachmentPixelFormat = kPixelFormatInvalid;
    uint64_t stencilAttachmentPixelFormat = kPixelFormatInvalid;
    uint64_t sampleCount = 1;
    Ref<Function> vertexFunction;
    Ref<Function> fragmentFunction;
    Ref<VertexDescriptor> vertexDescriptor;
    std::string label;
};
class RenderPipelineState
{
public:
    const RenderPipelineDescriptor& descriptor() const { return m_Desc; }
    const std::string& label() const { return m_Desc.label; }

    ~RenderPipelineState();

private:
    friend class Device;
    friend class GLExecutor;
    RenderPipelineDescriptor m_Desc;
    uint32_t m_GLProgram = 0;
    bool m_GLTried = false;
    std::vector<std::pair<int, int>> m_GLBlocks; // stage * 16 + buffer index, GL block size
    std::vector<int> m_GLShadowUnits;            // stage * 16 + texture index of depth2d textures
};

class StencilDescriptor
{
public:
    uint64_t stencilCompareFunction = 7;
    uint64_t stencilFailureOperation = 0, depthFailureOperation = 0, depthStencilPassOperation = 0;
    uint32_t readMask = 0xFFFFFFFF, writeMask = 0xFFFFFFFF;
};
class DepthStencilDescriptor
{
public:
    uint64_t depthCompareFunction = 7;
    bool depthWriteEnabled = false;
    Ref<StencilDescriptor> frontFaceStencil;
    Ref<StencilDescriptor> backFaceStencil;
    std::string label;
};
class DepthStencilState
{
public:
    const DepthStencilDescriptor& descriptor() const { return m_Desc; }
    const std::string& label() const { return m_Desc.label; }

private:
    friend class Device;
    friend class GLExecutor;
    DepthStencilDescriptor m_Desc;
};

class SamplerDescriptor
{
public:
    uint64_t minFilter = 0, magFilter = 0, mipFilter = 0;
    uint64_t maxAnisotropy = 1;
    uint64_t rAddressMode = 0, sAddressMode = 0, tAddressMode = 0;
    // The comparison of sample_compare (Metal's compare-function numbers, 0 never ... 7 always).
    uint64_t compareFunction = 0;
    std::string label;
};
class SamplerState
{
public:
    const SamplerDescriptor& descriptor() const { return m_Desc; }

private:
    friend class Device;
    friend class GLExecutor;
    SamplerDescriptor m_Desc;
};

// One recorded command: its selector name, its numbers, and the objects it names.
struct Command
{
    std::string name;
    std::vector<int64_t> args;
    const void* object = nullptr;  // the buffer, texture, state or pipeline set, when there is one
    const void* object2 = nullptr; // the index buffer of an indexed draw
};

class CommandBuffer;

class RenderCommandEncoder
{
public:
    void setRenderPipelineState(const Ref<RenderPipelineState>& state);
    void setDepthStencilState(const Ref<DepthStencilState>& state);
    void setStencilReferenceValue(uint32_t value);
    void setCullMode(uint64_t mode);
    void setFrontFacingWinding(uint64_t winding);
    void setDepthBias(float bias, float slopeScale, float clamp);
    void setTriangleFillMode(uint64_t mode);
    void setViewport(double x, double y, double width, double height, double znear, double zfar);
    void setScissorRect(uint64_t x, uint64_t y, uint64_t width, uint64_t height);
    void setVertexBuffer(const Ref<Buffer>& buffer, uint64_t offset, uint64_t index);
    void setFragmentBuffer(const Ref<Buffer>& buffer, uint64_t offset, uint64_t index);
    void setVertexTexture(const Ref<Texture>& texture, uint64_t index);
    void setFragmentTexture(const Ref<Texture>& texture, uint64_t index);
    void setVertexSamplerState(const Ref<SamplerState>& sampler, uint64_t index);
    void setFragmentSamplerState(const Ref<SamplerState>& sampler, uint64_t index);
    void drawPrimitives(uint64_t primitive, uint64_t vertexStart, uint64_t vertexCount);
    void drawIndexedPrimitives(uint64_t primitive, uint64_t indexCount, uint64_t indexType,
                               const Ref<Buffer>& indexBuffer, uint64_t indexBufferOffset);
    void endEncoding();

    bool IsEnded() const { return m_Ended; }
    const std::vector<Command>& commands() const { return m_Commands; }
    // The buffer and offset bound at a vertex buffer index (null when none).
    const Buffer* BoundVertexBuffer(uint64_t index, uint64_t* outOffset = nullptr) const;
    const Buffer* BoundFragmentBuffer(uint64_t index, uint64_t* outOffset = nullptr) const;

private:
    friend class CommandBuffer;
    friend class GLExecutor;
    bool Check(bool ok, const char* what);
    bool CheckDraw();
    CommandBuffer* m_Owner = nullptr;
    Device* m_Device = nullptr;
    bool m_Ended = false;
    const RenderPassDescriptor* m_Pass = nullptr;
    Ref<RenderPipelineState> m_Pipeline;
    Ref<DepthStencilState> m_DepthStencil;
    uint32_t m_StencilRef = 0;
    uint64_t m_CullMode = 0, m_Winding = 0, m_FillMode = 0;
    float m_DepthBias[2] = {0, 0};
    double m_Viewport[6] = {0, 0, 0, 0, 0, 1};
    bool m_ViewportSet = false;
    uint64_t m_Scissor[4] = {0, 0, 0, 0};
    bool m_ScissorSet = false;
    Ref<Texture> m_Textures[2][kMaxTextureBindings];
    Ref<SamplerState> m_Samplers[2][kMaxSamplerBindings];
    Ref<Buffer> m_VertexBuffers[kMaxBufferBindings];
    uint64_t m_VertexOffsets[kMaxBufferBindings] = {};
    Ref<Buffer> m_FragmentBuffers[kMaxBufferBindings];
    uint64_t m_FragmentOffsets[kMaxBufferBindings] = {};
    std::vector<Command> m_Commands;
};

class BlitCommandEncoder
{
public:
    void generateMipmapsForTexture(const Ref<Texture>& texture);
    void copyFromTexture(const Ref<Texture>& source, uint64_t sourceSlice, uint64_t sourceLevel, Origin sourceOrigin,
                         Size sourceSize, const Ref<Texture>& destination, uint64_t destinationSlice,
                         uint64_t destinationLevel, Origin destinationOrigin);
    void endEncoding();
    const std::vector<Command>& commands() const { return m_Commands; }

private:
    friend class CommandBuffer;
    Device* m_Device = nullptr;
    bool m_Ended = false;
    std::vector<Command> m_Commands;
};

struct RenderPassAttachmentDescriptor
{
    Ref<Texture> texture;
    Ref<Texture> resolveTexture;
    uint64_t level = 0, slice = 0;
    uint64_t loadAction = 0;  // 0 don't care, 1 load, 2 clear
    uint64_t storeAction = 0; // 0 don't care, 1 store, 2 multisample resolve
    double clearColor[4] = {0, 0, 0, 1};
    double clearDepth = 1.0;
    uint32_t clearStencil = 0;
};
class RenderPassDescriptor
{
public:
    RenderPassAttachmentDescriptor colorAttachments[kMaxColorAttachments];
    RenderPassAttachmentDescriptor depthAttachment;
    RenderPassAttachmentDescriptor stencilAttachment;
};

// A displayable texture handed out by a layer (CAMetalDrawable).
class Drawable
{
public:
    const Ref<Texture>& texture() const { return m_Texture; }
    // Times a command buffer presented it.
    int PresentCount() const { return m_Presented; }

private:
    friend class MetalLayer;
    friend class CommandBuffer;
    Ref<Texture> m_Texture;
    int m_Presented = 0;
};

// The view's layer (CAMetalLayer): three drawables of the drawable size, handed out in turn while the
// caller does not hold them.
class MetalLayer
{
public:
    bool presentsWithTransaction = true;
    bool drawsAsynchronously = false;
    double backgroundColor[4] = {0, 0, 0, 0};
    Ref<Device> device;
    uint64_t pixelFormat = kPixelFormatBGRA8Unorm;
    bool framebufferOnly = true;
    uint64_t drawableWidth = 0, drawableHeight = 0;
    // The next free drawable; null without a device or a size, or while all three are held elsewhere.
    Ref<Drawable> nextDrawable();

private:
    std::vector<Ref<Drawable>> m_Pool;
};

class CommandQueue;
class CommandBuffer
{
public:
    enum Status
    {
        kNotEnqueued = 0,
        kCommitted = 2,
        kCompleted = 4
    };
    // Null (and a validation error) while another encoder of this buffer is open or after commit.
    RenderCommandEncoder* renderCommandEncoderWithDescriptor(const RenderPassDescriptor& pass);
    BlitCommandEncoder* blitCommandEncoder();
    void presentDrawable(const Ref<Texture>& drawable);
    void presentDrawable(const Ref<Drawable>& drawable);
    // Runs on completion with the buffer (the GPU's thread on a real device; here the thread that
    // commits the next buffer of the queue or waits).
    void addCompletedHandler(std::function<void(CommandBuffer*)> handler);
    // Committed buffers complete in order: when the next buffer of the queue is committed (one frame in
    // flight) or when waited for.
    void commit();
    void waitUntilCompleted();
    // Drawables this buffer presents (until it completes) and has presented.
    const std::vector<Ref<Drawable>>& PendingDrawables() const { return m_Presented; }
    int PresentedCount() const { return m_PresentedCount; }
    int status() const { return m_Status; }

    // Every pass, in order, with its descriptor and its encoder's commands.
    struct Pass
    {
        bool isBlit = false;
        RenderPassDescriptor descriptor;
        std::unique_ptr<RenderCommandEncoder> render;
        std::unique_ptr<BlitCommandEncoder> blit;
    };
    const std::vector<std::unique_ptr<Pass>>& passes() const { return m_Passes; }

private:
    friend class CommandQueue;
    bool OpenEncoderExists() const;
    void Complete();
    Device* m_Device = nullptr;
    CommandQueue* m_Queue = nullptr;
    int m_Status = kNotEnqueued;
    std::vector<std::function<void(CommandBuffer*)>> m_Handlers;
    std::vector<Ref<Drawable>> m_Presented;
    int m_PresentedCount = 0;
    std::vector<std::unique_ptr<Pass>> m_Passes;
};

class CommandQueue
{
public:
    Ref<CommandBuffer> commandBuffer();
    // The command buffers the queue handed out, in order (the recording): the latest ones, at most
    // kKeptBuffers once older ones have completed.
    const std::vector<Ref<CommandBuffer>>& CommandBuffers() const { return m_Buffers; }
    enum : size_t
    {
        kKeptBuffers = 64
    };

private:
    friend class Device;
    friend class CommandBuffer;
    // Completes every committed buffer before `upTo` (all when null).
    void CompleteCommittedBefore(const CommandBuffer* upTo);
    Device* m_Device = nullptr;
    std::vector<Ref<CommandBuffer>> m_Buffers;
};

class Device : public std::enable_shared_from_this<Device>
{
public:
    static Ref<Device> CreateSystemDefaultDevice(const std::string& name = "Vorna Metal Kit");
    const std::string& name() const { return m_Name; }

    Ref<CommandQueue> newCommandQueue();
    Ref<Buffer> newBufferWithLength(uint64_t length, uint64_t options);
    Ref<Buffer> newBufferWithBytes(const void* bytes, uint64_t length, uint64_t options);
    Ref<Texture> newTextureWithDescriptor(const TextureDescriptor& descriptor);
    // Compiles the source: functions are the `vertex` and `fragment` declarations; the braces,
    // brackets and parentheses must balance. On failure, null and an error.
    Ref<Library> newLibraryWithSource(const std::string& source, Error* outError);
    Ref<RenderPipelineState> newRenderPipelineStateWithDescriptor(const RenderPipelineDescriptor& descriptor,
                                                                  Error* outError);
    Ref<DepthStencilState> newDepthStencilStateWithDescriptor(const DepthStencilDescriptor& descriptor);
    Ref<SamplerState> newSamplerStateWithDescriptor(const SamplerDescriptor& descriptor);

    // Refusals of calls a real device would not accept, in order.
    // Executes every command on the current OpenGL ES 3 context as well (textures, buffers, passes, pipelines
    // and draws become GL objects and calls); false (and nothing changes) without such a context.
    bool ExecuteOnCurrentGLContext();
    bool ExecutesOnGL() const { return m_GL != nullptr; }
    // On a GL device: draws the texture (a drawable's) into the GL framebuffer over width x height, its
    // top row at the top of the window; false when it cannot.
    bool BlitToGLFramebuffer(const Texture& texture, uint32_t framebuffer, uint32_t width, uint32_t height);
    ~Device();
    const std::vector<std::string>& ValidationErrors() const { return m_ValidationErrors; }
    void ClearValidationErrors() { m_ValidationErrors.clear(); }
    void ReportValidationError(const std::string& text) { m_ValidationErrors.push_back(text); }

    // Live object counts (objects still referenced by someone).
    int LiveBufferCount() const;
    int BuffersCreated() const { return m_BuffersCreated; }
    int LibrariesCompiled() const { return m_LibrariesCompiled; }
    int PipelinesCreated() const { return m_PipelinesCreated; }
    int DepthStencilStatesCreated() const { return m_DepthStencilStatesCreated; }
    int SamplersCreated() const { return m_SamplersCreated; }

private:
    friend class Texture;
    friend class RenderCommandEncoder;
    friend class BlitCommandEncoder;
    friend class CommandBuffer;
    friend class GLExecutor;
    std::string m_Name;
    std::unique_ptr<GLExecutor> m_GL;
    std::vector<std::string> m_ValidationErrors;
    std::vector<std::weak_ptr<Buffer>> m_Buffers;
    int m_BuffersCreated = 0;
    int m_LibrariesCompiled = 0;
    int m_PipelinesCreated = 0;
    int m_DepthStencilStatesCreated = 0;
    int m_SamplersCreated = 0;
};
} // namespace mtl
