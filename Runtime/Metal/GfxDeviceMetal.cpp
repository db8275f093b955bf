// The Metal device: frames and passes, targets, state at draw time, fixed-function programs, read-backs
// and the shell's frame functions.
//
// Rules kept: a render pass opens on the first draw or clear (a clear before any draw becomes the pass's load
// action; later clears draw a quad) and ends on a target change, at present or for a read-back; read-backs flip the
// y origin. A draw whose generated program failed to compile (stored as null) or whose pipeline could not be made is
// skipped: nothing reaches the encoder. Fixed-function programs stay chosen until the shaders, textures or combiners
// are set again or the state is invalidated; their constant values are written when chosen; their maps live in the
// device (emptied with it), since the programs hold the device and tests make several devices.
#include "Runtime/Metal/GfxDeviceMetal.h"

#include <algorithm>
#include <cstring>
#include <vector>

#include "Runtime/GfxDevice/BuiltinShaderParams.h"
#include "Runtime/GfxDevice/GraphicsCaps.h"
#include "Runtime/Log/Log.h"
#include "Runtime/Memory/MemoryManager.h"
#include "Runtime/Metal/GpuProgramMetal.h"
#include "Runtime/Metal/MetalBuffers.h"
#include "Runtime/Metal/MetalStateCaches.h"
#include "Runtime/Shaders/SubProgram.h"
#include "Runtime/Textures/HalfFloat.h"

namespace
{
MetalShellHooks s_Hooks;
// The device built last: a constructor takes the slot over, and a destructor empties it only if
// the slot still holds that device. The shell functions that need a device test it for null first.
GfxDeviceMetal* s_Device = nullptr;

const float kNoColor[4] = {0, 0, 0, 0};

int32_t BuiltinVector(const char* name)
{
    // -1 covers both an unknown name and a built-in of another kind, such as a matrix. SetBuiltin
    // ignores negative indices, so the two can be chained without a check.
    int index = -1;
    return FindBuiltinShaderName(name, &index) == kBuiltinNameVector ? index : -1;
}

void SetBuiltin(BuiltinShaderParamValues& values, int32_t index, const float v[4])
{
    if (index >= 0)
        values.SetVector(index, v[0], v[1], v[2], v[3]);
}

int32_t ConstantSize(const GpuProgramParameterSet& set)
{
    // Summed over the set's constant buffers, because the ring reserves a single size per stage.
    int32_t size = 0;
    for (const auto& buffer : set.GetConstantBuffers())
        size += buffer.m_Size;
    return size;
}

// A null handle passes through as a null pointer, so callers test the result and not the handle.
RenderSurfaceMetal* AsMetal(RenderSurfaceHandle h) { return static_cast<RenderSurfaceMetal*>(h.object); }

// Copies a shell record into a device-owned back-buffer record, which stays a back buffer.
void CopySurface(RenderSurfaceMetal& into, const RenderSurfaceMetal* from, bool isColor)
{
    // With a null source the old contents stay and only the two flags are forced. The backBuffer
    // flag keeps DestroyRenderSurface from trying to free these member records.
    if (from)
        into = *from;
    into.backBuffer = true;
    into.colorSurface = isColor;
}
} // namespace

// Has to run before CreateGfxDeviceMetal, which returns null without a metalDevice hook. The whole
// structure is replaced, so a hook left null in the new one is no longer called.
void SetMetalShellHooks(const MetalShellHooks& hooks) { s_Hooks = hooks; }

// ---- the shell's functions

mtl::CommandBuffer* MetalCurrentCommandBuffer() { return s_Device ? s_Device->CurrentCommandBuffer() : nullptr; }

void MetalStartFrame(const RenderSurfaceMetal* color, const RenderSurfaceMetal* depth, int32_t frame)
{
    if (s_Device)
        s_Device->StartFrame(color, depth, frame);
}

void MetalSetBackBufferSurfaces(const RenderSurfaceMetal* color, const RenderSurfaceMetal* depth)
{
    if (s_Device)
        s_Device->SetBackBufferSurfaces(color, depth);
}

void MetalSetRenderTarget(RenderSurfaceMetal* color, RenderSurfaceMetal* depth)
{
    if (!s_Device)
        return;
    // Goes straight to ApplyRenderTargets, past the comparison and the InvalidateState call of
    // SetRenderTargets: an open pass ends even when the surfaces are the same, and the chosen
    // programs and states stay.
    MetalRenderTargetSetup setup;
    setup.colors[0] = color;
    setup.depth = depth;
    setup.colorCount = 1;
    s_Device->ApplyRenderTargets(setup);
}

void MetalEndCurrentPass()
{
    if (s_Device)
        s_Device->EndRenderPass();
}

// Ownership moves to the caller; the device then holds no command buffer until EnsureCommandBuffer
// asks the queue for another.
mtl::Ref<mtl::CommandBuffer> MetalTakeCommandBuffer() { return s_Device ? s_Device->TakeCommandBuffer() : nullptr; }

void MetalFrameCompleted(int32_t frame)
{
    // The completed index is global and is stored even when no device exists; the device, if there
    // is one, hears of it afterwards.
    MetalSetCompletedFrameIndex(frame);
    if (s_Device)
        s_Device->FrameCompleted(frame);
}

void MetalRegisterTexture(TextureID texture, const mtl::Ref<mtl::Texture>& metalTexture)
{
    RegisterTexture(texture, metalTexture);
}

// ---- creation

void InitMetalCaps(GraphicsCaps& caps, const mtl::Device& device)
{
    LogToConsole("Initializing Metal device caps\n");
    caps.renderer = device.name();
    caps.vendor = "Apple";
    caps.version = caps.fullVersion = caps.driverVersion = "Metal";
    caps.shaderLevel = 30;
    caps.videoMemoryMB = 128.0f;
    // Matches the eight light slots of the generated vertex uniforms.
    caps.maxLights = 8;
    caps.maxAnisoLevel = 16;
    caps.maxTexUnits = caps.maxTexImageUnits = caps.maxTexCoords = 16;
    caps.maxTextureSize = caps.maxCubeMapSize = caps.maxRenderTextureSize = 4096;
    caps.maxMRTs = 4;
    caps.npot = caps.npotRT = 2;
    caps.hasAnisoFilter = caps.hasMipLevelBias = caps.hasMipMaxLevel = true;
    caps.hasMultiSampleRT = true;
    caps.hasBlendColorFactors = caps.hasSeparateAlphaBlend = caps.hasBlendSubtract = caps.hasBlendMinMax = true;
    caps.hasRenderTextureMips = caps.has3DTexture = caps.hasSRGBReadWrite = true;
    caps.hasRenderToTexture = caps.hasRenderToCubemap = true;
    caps.hasPackedDepthSurface = caps.hasStencil = true;
    caps.hasNativeDepthTexture = caps.hasStencilInDepthTexture = caps.hasNativeShadowMap = true;
    caps.clearsAtFrameStart = true;
    caps.hasPackedDepthStencilBuffer = true; // two-sided stencil
    caps.hasHalfFloatVertex = true;
    caps.clearHonoursViewport = false;
    caps.hasShadowCascades = false;
    caps.forwardRenderingFlag = false;
    caps.noScreenSpaceShadowCollection = false;
    caps.hasMultiSampleAutoResolve = false;
    caps.supportsTextureFormat[9] = false;
    caps.supportsTextureFormat[14] = true;
    for (int f = 30; f <= 33; ++f)
        caps.supportsTextureFormat[f] = true;
    for (int f = 41; f <= 47; ++f)
        caps.supportsTextureFormat[f] = true;
    // Only the listed entries are switched on; formats not named here keep the value the caps
    // already had.
    for (int f : {0, 1, 2, 3, 4, 5, 6, 8, 11, 12, 13, 14, 15, 16, 17, 18, 19})
        caps.supportsRenderTextureFormat[f] = true;
}

GfxDevice* CreateGfxDeviceMetal()
{
    // The size is only logged, and stays 0 x 0 without the hook. The hook runs before metalDevice
    // is asked, so the shell can do its own set-up first.
    int32_t width = 0, height = 0;
    if (s_Hooks.initRendering)
        s_Hooks.initRendering(&width, &height);
    LogToConsole("Init: screen size %ix%i\n", width, height);
    mtl::Ref<mtl::Device> device = s_Hooks.metalDevice ? s_Hooks.metalDevice() : nullptr;
    // Without a Metal device the caller gets null, and the global caps have not been touched.
    if (!device)
        return nullptr;
    InitMetalCaps(gGraphicsCaps, *device);
    return VORNA_NEW(GfxDeviceMetal, VORNA_MEMLABEL(GfxDevice))(device);
}

void RegisterGfxDeviceMetalCreator() { RegisterGfxDeviceCreator(kGfxRendererMetal, &CreateGfxDeviceMetal); }

GfxDeviceMetal::GfxDeviceMetal(mtl::Ref<mtl::Device> device)
    : MetalDeviceCore(std::move(device)), m_Transform(*this, m_BuiltinParamValues, m_FogParams)
{
    // Both records are members of the device, so the handles made from them keep pointing to the
    // same place for its whole life; a new frame only copies fresh contents into them.
    CopySurface(m_BackColor, nullptr, true);
    CopySurface(m_BackDepth, nullptr, false);
    m_BackBufferColor = RenderSurfaceHandle(&m_BackColor);
    m_BackBufferDepth = RenderSurfaceHandle(&m_BackDepth);
    GetConstantRing().BeginRingFrame(0);
    SetRendererInfo(kGfxRendererMetal, false);
    m_UsesHalfTexelOffset = false;
    m_DeviceHint = -1;
    SetDepthBufferKind(2);
    SetThreadable(true);
    // Puts the caches into the "nothing bound" state, with texture ids at -1 and null programs, so
    // the first draw sends all it needs.
    InvalidateState();
    ResetFrameStats();
    s_Device = this;
    RegisterGpuProgramMetalBuilder(this);
}

GfxDeviceMetal::~GfxDeviceMetal()
{
    // Metal requires endEncoding before an encoder is released, so an open pass is closed before
    // the reference is dropped.
    if (m_EncoderState == kEncoderOpen && GetEncoder())
        GetEncoder()->endEncoding();
    SetEncoder(nullptr);
    RegisterGpuProgramMetalBuilder(nullptr);
    ReleaseScratchRing();
    // The generated programs refer to the device, so they go while its caches and constant ring
    // still exist.
    m_FFVertexPrograms.clear();
    m_FFFragmentPrograms.clear();
    GetStateCaches().Clear();
    GetConstantRing().Release();
    if (s_Device == this)
        s_Device = nullptr;
}

// ---- state

void GfxDeviceMetal::InvalidateState()
{
    // Forgets what the device believes is set, without sending anything to the encoder. Calls that
    // follow can then not be skipped as repeats, and PrepareDraw sends the depth-stencil and
    // raster state afresh.
    m_Transform.ResetImmediate();
    m_Blend = nullptr;
    m_Raster = nullptr;
    m_Depth = nullptr;
    m_Stencil = nullptr;
    m_RasterDirty = m_DepthStencilDirty = true;
    for (int s = 0; s < 6; ++s)
    {
        // With both program slots null, the next draw picks fixed-function programs unless
        // SetShadersThreadable comes first.
        m_Programs[s] = m_UserPrograms[s] = nullptr;
        m_Params[s] = nullptr;
        for (TextureID& t : m_BoundTextures[s])
            t.m_ID = -1;
    }
    m_Transform.SetUserVertexProgram(nullptr);
    ForgetBoundStreams();
    m_LastPipeline = nullptr;
    // No caller's earlier reference survives, and the dirty flag raised above makes PrepareDraw
    // send the value again.
    m_StencilRef = -1;
    m_Transform.ResetTextureUnits();
}

void GfxDeviceMetal::SetProjectionFlipped(bool flipped)
{
    // Compared before the base class stores the new value; afterwards the two would be equal. Both
    // flags go up because the depth-stencil lookup and the front-face winding in PrepareDraw
    // depend on the flip.
    const bool changed = flipped != IsProjectionFlipped();
    GfxDevice::SetProjectionFlipped(flipped);
    m_Transform.SetProjectionFlipped(flipped);
    if (changed)
        m_RasterDirty = m_DepthStencilDirty = true;
}

const DeviceBlendState* GfxDeviceMetal::CreateBlendState(const GfxBlendState& state)
{
    // The device handle types are opaque names for the Metal records in the state caches. The cast
    // changes only the type, and SetBlendState casts back to the same record type; the other three
    // pairs work alike.
    return reinterpret_cast<const DeviceBlendState*>(GetStateCaches().CreateBlendState(state));
}
const DeviceDepthState* GfxDeviceMetal::CreateDepthState(const GfxDepthState& state)
{
    return reinterpret_cast<const DeviceDepthState*>(GetStateCaches().CreateDepthState(state));
}
const DeviceStencilState* GfxDeviceMetal::CreateStencilState(const GfxStencilState& state)
{
    return reinterpret_cast<const DeviceStencilState*>(GetStateCaches().CreateStencilState(state));
}
const DeviceRasterState* GfxDeviceMetal::CreateRasterState(const GfxRasterState& state)
{
    return reinterpret_cast<const DeviceRasterState*>(GetStateCaches().CreateRasterState(state));
}

void GfxDeviceMetal::SetBlendState(const DeviceBlendState* state, float alphaRef)
{
    // Needs no dirty flag: the blend state is part of the pipeline key that PrepareDraw builds for
    // each draw.
    m_Blend = reinterpret_cast<const MetalBlendState*>(state);
    // All four components get the value, and the generated alpha test reads the last one.
    m_AlphaRef[0] = m_AlphaRef[1] = m_AlphaRef[2] = m_AlphaRef[3] = alphaRef;
    SetBuiltin(m_BuiltinParamValues, BuiltinVector("_glesAlphaTestReference"), m_AlphaRef);
}

void GfxDeviceMetal::SetRasterState(const DeviceRasterState* state)
{
    const MetalRasterState* raster = reinterpret_cast<const MetalRasterState*>(state);
    // The flag is raised only on a change and never lowered here, so setting A, B and A again
    // between two draws costs at most one extra update.
    if (raster != m_Raster)
        m_RasterDirty = true;
    m_Raster = raster;
}

void GfxDeviceMetal::SetDepthState(const DeviceDepthState* state)
{
    const MetalDepthState* depth = reinterpret_cast<const MetalDepthState*>(state);
    if (depth != m_Depth)
        m_DepthStencilDirty = true;
    m_Depth = depth;
}

void GfxDeviceMetal::SetStencilState(const DeviceStencilState* state, int32_t stencilRef)
{
    const MetalStencilState* stencil = reinterpret_cast<const MetalStencilState*>(state);
    // The reference counts as part of the state, because PrepareDraw sends it in the same block as
    // the depth-stencil object. A change of the reference alone must therefore raise the flag too.
    if (stencil != m_Stencil || stencilRef != m_StencilRef)
        m_DepthStencilDirty = true;
    m_Stencil = stencil;
    m_StencilRef = stencilRef;
}

void GfxDeviceMetal::SetUserBackfaceMode(bool invert)
{
    // Enters the winding calculation in PrepareDraw, where it cancels out against a mirrored world
    // matrix.
    if (invert != m_UserBackface)
        m_RasterDirty = true;
    m_UserBackface = invert;
}

void GfxDeviceMetal::SetWireframe(bool wire)
{
    if (wire != m_Wireframe)
        m_RasterDirty = true;
    m_Wireframe = wire;
}

void GfxDeviceMetal::GetWorldViewMatrix(float out[16]) const
{
    // The transform's getter is not const, hence the cast in this const method.
    const_cast<MetalTransformState&>(m_Transform).GetWorldViewMatrix(out);
}

void GfxDeviceMetal::SetWorldMatrixType(int32_t scaleKind, bool mirrored)
{
    m_TransformKind = scaleKind;
    // A mirrored matrix reverses the order of a triangle's corners on screen, so the winding has
    // to be worked out again. The scale kind has no effect on the raster state.
    if (mirrored != m_Mirrored)
        m_RasterDirty = true;
    m_Mirrored = mirrored;
    m_Transform.SetWorldMatrixType(scaleKind, mirrored);
}

void GfxDeviceMetal::SetFFLighting(bool on, bool separateSpecular, int32_t colorMaterial)
{
    m_Transform.SetFFLighting(on, separateSpecular, colorMaterial);
}

void GfxDeviceMetal::SetMaterial(const float ambient[4], const float diffuse[4], const float specular[4],
                                 const float emissive[4], float shininess)
{
    m_Transform.SetMaterial(ambient, diffuse, specular, emissive, shininess);
}

void GfxDeviceMetal::SetColor(const float color[4])
{
    // The colour goes to two places: the transform state, and the built-in from which the
    // generated vertex program's ff_color is filled.
    m_Transform.SetColor(color);
    SetBuiltin(m_BuiltinParamValues, BuiltinVector("_glesFFColor"), color);
}

void GfxDeviceMetal::SetLight(int32_t index, const GfxVertexLight& light)
{
    // The light's built-in values are set up only when the transform state reports true for this
    // index and light.
    if (m_Transform.SetLight(index, light))
        SetupVertexLight(*this, index, light);
}

// ---- viewport and scissor

void GfxDeviceMetal::ApplyViewport()
{
    if (GetEncoder())
        GetEncoder()->setViewport(m_Viewport[0], m_Viewport[1], m_Viewport[2], m_Viewport[3], 0.0, 1.0);
}

void GfxDeviceMetal::ApplyScissorRect()
{
    // Metal takes unsigned values, so negatives are raised to 0 first; a plain cast would turn -5
    // into a number close to 2^64.
    if (GetEncoder())
        GetEncoder()->setScissorRect(uint64_t(std::max(m_Scissor[0], 0)), uint64_t(std::max(m_Scissor[1], 0)),
                                     uint64_t(std::max(m_Scissor[2], 0)), uint64_t(std::max(m_Scissor[3], 0)));
}

void GfxDeviceMetal::SetViewport(int32_t x, int32_t y, int32_t width, int32_t height)
{
    // The rectangle is stored in any case. Without an open pass nothing is sent, and
    // BeginRenderPass applies the stored values later.
    m_Viewport[0] = x, m_Viewport[1] = y, m_Viewport[2] = width, m_Viewport[3] = height;
    if (m_EncoderState == kEncoderOpen)
        ApplyViewport();
}

void GfxDeviceMetal::GetViewport(int32_t out[4]) const { std::memcpy(out, m_Viewport, sizeof(m_Viewport)); }

void GfxDeviceMetal::SetScissorRect(int32_t x, int32_t y, int32_t width, int32_t height)
{
    // Handled like the viewport: remembered now, sent at once only if an encoder is open.
    m_Scissor[0] = x, m_Scissor[1] = y, m_Scissor[2] = width, m_Scissor[3] = height;
    if (m_EncoderState == kEncoderOpen)
        ApplyScissorRect();
}

void GfxDeviceMetal::DisableScissor()
{
    // Metal has no switch for the scissor test, so "off" means a rectangle as large as the first
    // colour target, or an empty one when there is no target.
    const RenderSurfaceMetal* c = m_Targets.colors[0];
    SetScissorRect(0, 0, c ? c->width : 0, c ? c->height : 0);
}

void GfxDeviceMetal::GetScissorRect(int32_t out[4]) const { std::memcpy(out, m_Scissor, sizeof(m_Scissor)); }

int32_t GfxDeviceMetal::GetCurrentTargetWidth() const { return m_Targets.colors[0] ? m_Targets.colors[0]->width : 0; }
int32_t GfxDeviceMetal::GetCurrentTargetHeight() const
{
    return m_Targets.colors[0] ? m_Targets.colors[0]->height : 0;
}

// ---- frame and passes

void GfxDeviceMetal::EnsureCommandBuffer()
{
    if (m_CommandBuffer)
        return;
    // A missing hook or a null queue leaves m_CommandBuffer null. Callers that go on to encode
    // have to check for that, as BeginRenderPass does.
    mtl::Ref<mtl::CommandQueue> queue = s_Hooks.commandQueue ? s_Hooks.commandQueue() : nullptr;
    if (queue)
        m_CommandBuffer = queue->commandBuffer();
}

void GfxDeviceMetal::BeginRenderPass(uint32_t clearFlags, const float color[4], int32_t stencil, float depth)
{
    EnsureCommandBuffer();
    if (!m_CommandBuffer)
        return;
    mtl::RenderPassDescriptor pass;
    // A target without a texture leaves its attachment empty but keeps its index, so colour 2
    // stays attachment 2 when colour 1 is missing.
    for (int32_t i = 0; i < m_Targets.colorCount && i < 4; ++i)
    {
        RenderSurfaceMetal* s = m_Targets.colors[i];
        if (!s || !s->texture)
            continue;
        mtl::RenderPassAttachmentDescriptor& a = pass.colorAttachments[i];
        a.texture = s->texture;
        a.slice = uint64_t(m_Targets.cubeFace);
        for (int k = 0; k < 4; ++k)
            a.clearColor[k] = color[k];
        a.level = uint64_t(m_Targets.mipLevel);
        // Metal's load actions are 0 for don't care, 1 for load and 2 for clear. A requested clear
        // wins; otherwise a hint of 2 drops the old contents, and the default loads them.
        a.loadAction = (clearFlags & kGfxClearColor) ? 2 : (s->loadHint == 2 ? 0 : 1);
        if (s->samples > 1)
        {
            // Store action 2 resolves the samples into the second texture at the end of the pass.
            // The multisampled contents themselves are not kept.
            a.storeAction = 2;
            a.resolveTexture = s->secondTexture;
        }
        else
            a.storeAction = s->storeHint == 1 ? 0 : 1;
        // The hints hold for one pass. Without the reset, a discard meant for this pass would also
        // drop what it has drawn when the next pass starts on the same surface.
        s->loadHint = s->storeHint = 0;
    }
    RenderSurfaceMetal* d = m_Targets.depth;
    if (d && d->texture)
    {
        mtl::RenderPassAttachmentDescriptor& a = pass.depthAttachment;
        a.texture = d->texture;
        a.slice = uint64_t(m_Targets.cubeFace);
        a.clearDepth = depth;
        a.loadAction = (clearFlags & kGfxClearDepth) ? 2 : (d->loadHint == 2 ? 0 : 1);
        // Multisampled depth is not stored, whatever the hint says; the stencil attachment below
        // follows the same rule.
        a.storeAction = (d->storeHint == 1 || d->samples > 1) ? 0 : 1;
    }
    // On a depth surface the second texture holds the stencil, whereas on a multisampled colour
    // surface it is the resolve target.
    if (d && d->secondTexture)
    {
        mtl::RenderPassAttachmentDescriptor& a = pass.stencilAttachment;
        a.texture = d->secondTexture;
        a.slice = uint64_t(m_Targets.cubeFace);
        a.clearStencil = uint32_t(stencil);
        a.loadAction = (clearFlags & kGfxClearStencil) ? 2 : (d->loadHint == 2 ? 0 : 1);
        a.storeAction = (d->storeHint == 1 || d->samples > 1) ? 0 : 1;
    }
    // Reset only now, because the depth and the stencil attachment both read these hints.
    if (d)
        d->loadHint = d->storeHint = 0;
    SetEncoder(m_CommandBuffer->renderCommandEncoderWithDescriptor(pass));
    m_EncoderState = kEncoderOpen;
    // A new encoder starts with no buffers, textures or pipeline bound. Each cache that mirrors
    // such bindings is reset here, or the first draw of the pass would leave out calls it needs.
    ForgetBoundStreams();
    m_LastPipeline = nullptr;
    m_RasterDirty = m_DepthStencilDirty = true;
    for (int s = 0; s < 6; ++s)
        for (TextureID& t : m_BoundTextures[s])
            t.m_ID = -1;
    // Viewport and scissor live in the encoder as well, so the stored rectangles are sent to the
    // new one.
    ApplyViewport();
    ApplyScissorRect();
}

void GfxDeviceMetal::EnsureRenderPass()
{
    // With no clear flags the load hints alone decide what happens to the old contents; the
    // colour, stencil and depth values passed here have no effect.
    if (m_EncoderState != kEncoderOpen)
        BeginRenderPass(0, kNoColor, 0, 1.0f);
}

void GfxDeviceMetal::GenerateTargetMips()
{
    RenderSurfaceMetal* c = m_Targets.colors[0];
    // Both flags are needed: the texture must have a mip chain, and the surface must ask for it to
    // be filled after rendering.
    if (!c || !c->texture || (c->flags & (kMetalSurfaceHasMipmaps | kMetalSurfaceGenerateMipmaps)) !=
                                 (kMetalSurfaceHasMipmaps | kMetalSurfaceGenerateMipmaps))
        return;
    EnsureCommandBuffer();
    if (!m_CommandBuffer)
        return;
    // A command buffer can have only one encoder active at a time, so callers end the render
    // encoder before they come here.
    mtl::BlitCommandEncoder* blit = m_CommandBuffer->blitCommandEncoder();
    blit->generateMipmapsForTexture(c->texture);
    blit->endEncoding();
}

void GfxDeviceMetal::EndRenderPass()
{
    if (m_EncoderState != kEncoderOpen)
        return;
    if (GetEncoder())
        GetEncoder()->endEncoding();
    SetEncoder(nullptr);
    // Has to happen before the targets are cleared below, since it reads the first colour target.
    GenerateTargetMips();
    m_EncoderState = kEncoderEnded;
    // With these gone, the comparison in SetRenderTargets sees a difference even if the same
    // surfaces are set again, so they are applied anew and not taken for current.
    m_Targets.colors[0] = nullptr;
    m_Targets.depth = nullptr;
}

void GfxDeviceMetal::ApplyRenderTargets(const MetalRenderTargetSetup& setup)
{
    // Ends the old pass first, because ending it still needs the old targets to generate their
    // mips.
    EndRenderPass();
    m_Targets = setup;
    // Idle means that targets are set but nothing has been encoded, the one state in which Clear
    // can use a load action.
    m_EncoderState = kEncoderIdle;
    const RenderSurfaceMetal* c = setup.colors[0];
    // The size is that of the chosen mip level: a target 256 wide at level 2 gets a viewport 64
    // wide. The values are only stored here and reach the encoder when a pass opens.
    const int32_t w = c ? (c->width >> setup.mipLevel) : 0;
    const int32_t h = c ? (c->height >> setup.mipLevel) : 0;
    m_Viewport[0] = m_Viewport[1] = 0, m_Viewport[2] = w, m_Viewport[3] = h;
    m_Scissor[0] = m_Scissor[1] = 0, m_Scissor[2] = w, m_Scissor[3] = h;
}

void GfxDeviceMetal::SetRenderTargets(int32_t count, RenderSurfaceHandle* colors, RenderSurfaceHandle depth,
                                      int32_t mipLevel, int32_t cubemapFace)
{
    MetalRenderTargetSetup setup;
    // Count, mip level and face are clamped, so the loop below stays within the four colour slots
    // and out-of-range requests do not reach Metal.
    setup.colorCount = std::clamp(count, 0, 4);
    for (int32_t i = 0; i < setup.colorCount; ++i)
        setup.colors[i] = colors ? AsMetal(colors[i]) : nullptr;
    setup.depth = AsMetal(depth);
    setup.mipLevel = std::clamp(mipLevel, 0, 15);
    setup.cubeFace = std::clamp(cubemapFace, 0, 5);
    // The same targets again leave the open pass running, which avoids storing and reloading the
    // attachments. The comparison covers the empty colour slots, the mip level and the face as
    // well.
    if (std::memcmp(&setup, &m_Targets, sizeof(setup)) == 0)
        return;
    ++m_Stats.GetCounters().renderTargetChanges;
    InvalidateState();
    ApplyRenderTargets(setup);
}

RenderSurfaceHandle GfxDeviceMetal::GetActiveRenderColorSurface(int32_t index)
{
    // An index outside 0 to 3 gives a null handle, as does an empty slot.
    return RenderSurfaceHandle(index >= 0 && index < 4 ? m_Targets.colors[index] : nullptr);
}

RenderSurfaceHandle GfxDeviceMetal::GetActiveRenderDepthSurface() { return RenderSurfaceHandle(m_Targets.depth); }

void GfxDeviceMetal::SetFrameIndexAndRings(int32_t frame) { SetFrameIndex(frame); }

void GfxDeviceMetal::StartFrame(const RenderSurfaceMetal* color, const RenderSurfaceMetal* depth, int32_t frame)
{
    EnsureCommandBuffer();
    // The records are copied before the hints are set, because the copy overwrites the hints too.
    // A hint of 2 tells the first pass not to load what the back buffer held before, unless that
    // pass clears it.
    SetBackBufferSurfaces(color, depth);
    m_BackColor.loadHint = 2;
    m_BackDepth.loadHint = 2;
    RenderSurfaceHandle c(&m_BackColor);
    SetRenderTargets(1, &c, RenderSurfaceHandle(&m_BackDepth), 0, 0);
    SetFrameIndexAndRings(frame);
}

void GfxDeviceMetal::SetBackBufferSurfaces(const RenderSurfaceMetal* color, const RenderSurfaceMetal* depth)
{
    CopySurface(m_BackColor, color, true);
    CopySurface(m_BackDepth, depth, false);
}

mtl::Ref<mtl::CommandBuffer> GfxDeviceMetal::TakeCommandBuffer()
{
    // An open pass is not ended here, and Metal does not allow a command buffer to be committed
    // while one of its encoders is open. The pass has to be ended first, as MetalEndCurrentPass
    // and PresentFrame do.
    mtl::Ref<mtl::CommandBuffer> taken = std::move(m_CommandBuffer);
    m_CommandBuffer.reset();
    return taken;
}

void GfxDeviceMetal::BeginFrame()
{
    // Lets the shell's hook run once per frame index, however often BeginFrame is called within
    // that frame.
    if (GetFrameIndex() != m_LastFrameBegun)
    {
        if (s_Hooks.startFrameRendering)
            s_Hooks.startFrameRendering();
        // The index is read again after the hook, because a hook that calls MetalStartFrame
        // changes it. Storing the earlier value would make a second BeginFrame in the same frame
        // run the hook again.
        m_LastFrameBegun = GetFrameIndex();
    }
    SetInsideFrame(true);
    EnsureCommandBuffer();
}

void GfxDeviceMetal::PresentFrame()
{
    // The encoder is closed before the present hook runs, so the hook may take the command buffer
    // and commit it.
    EndRenderPass();
    if (s_Hooks.present)
        s_Hooks.present();
    InvalidateState();
}

// ---- clears

void GfxDeviceMetal::Clear(uint32_t clearFlags, const float color[4], float depth, int32_t stencil)
{
    // A load action costs no draw, but it clears the attachments whole; the quad drawn in the
    // other case is bounded by the viewport and the scissor. A second clear in a row finds the
    // pass open and so draws the quad.
    if (m_EncoderState == kEncoderIdle)
    {
        BeginRenderPass(clearFlags, color, stencil, depth);
        return;
    }
    DrawClearQuad(clearFlags, color, depth, stencil);
}

// The clear and blit quads' library and vertex layout, made once; false when it cannot be compiled.
bool GfxDeviceMetal::EnsureQuadLibrary()
{
    // A failed compilation leaves the library null, so the next call tries again.
    if (m_ClearLibrary)
        return true;
    static const char* const kSource =
        "#include <metal_stdlib>\nusing namespace metal;\n"
        "struct ClearInput\n{\n\tfloat4 pos [[attribute(0)]];\n};\n"
        "struct ClearOutput\n{\n\tfloat4 pos [[position]];\n};\n"
        "struct ClearColor\n{\n\tfloat4 color;\n};\n"
        "vertex ClearOutput metalClearVertex(ClearInput i [[stage_in]])\n{\n\tClearOutput o;\n"
        "\to.pos = i.pos;\n\treturn o;\n}\n"
        "fragment float4 metalClearFragment(ClearOutput i [[stage_in]], constant ClearColor& c "
        "[[buffer(0)]])\n{\n\treturn c.color;\n}\n"
        "struct BlitOutput\n{\n\tfloat4 pos [[position]];\n\tfloat2 uv;\n};\n"
        "vertex BlitOutput metalBlitVertex(ClearInput i [[stage_in]])\n{\n\tBlitOutput o;\n"
        "\to.pos = float4(i.pos.xy, 0.0, 1.0);\n\to.uv = i.pos.zw;\n\treturn o;\n}\n"
        "fragment float4 metalBlitFragment(BlitOutput i [[stage_in]], texture2d<float> tex0 [[texture(0)]], "
        "sampler smp0 [[sampler(0)]])\n{\n\treturn tex0.sample(smp0, i.uv);\n}\n";
    mtl::Error error;
    m_ClearLibrary = GetMetalDevice()->newLibraryWithSource(kSource, &error);
    m_ClearVertexDescriptor = mtl::VertexDescriptor::vertexDescriptor();
    m_ClearVertexDescriptor->attributes[0].format = mtl::kVertexFormatFloat4;
    // The corners are read from buffer index 1, which is where both quad functions bind them, with
    // four floats or 16 bytes for each. The clear shader takes them as a position; the blit shader
    // uses xy as the position and zw as the texture coordinate.
    m_ClearVertexDescriptor->attributes[0].bufferIndex = 1;
    m_ClearVertexDescriptor->layouts[1].stride = 16;
    return m_ClearLibrary != nullptr;
}

// The clear quad: the viewport covered at the clear depth, colour written where asked, depth and stencil
// replaced where asked; the device's state is untouched apart from the encoder's bindings.
void GfxDeviceMetal::DrawClearQuad(uint32_t clearFlags, const float color[4], float depth, int32_t stencil)
{
    // Comes before the formats are read; after EndRenderPass it also opens a pass again.
    EnsureRenderPass();
    mtl::RenderCommandEncoder* encoder = GetEncoder();
    if (!encoder)
        return;
    if (!EnsureQuadLibrary())
        return;
    // Serves only as a holder for the attachment formats; this key is not looked up in the state
    // caches.
    PipelineKey formats;
    for (int32_t i = 0; i < m_Targets.colorCount && i < 4; ++i)
        formats.colorFormats[i] =
            m_Targets.colors[i] && m_Targets.colors[i]->texture ? m_Targets.colors[i]->texture->pixelFormat() : 0;
    const RenderSurfaceMetal* d = m_Targets.depth;
    formats.depthFormat = d && d->texture ? d->texture->pixelFormat() : 0;
    formats.stencilFormat = d && d->texture && d->secondTexture ? d->secondTexture->pixelFormat() : 0;
    const int32_t samples = m_Targets.colors[0] ? std::max(m_Targets.colors[0]->samples, 1) : 1;
    const uint64_t pipelineKey = (formats.colorFormats[0] << 24) ^ (formats.depthFormat << 12) ^
                                 (formats.stencilFormat << 4) ^ uint64_t(samples) ^
                                 (uint64_t(clearFlags & kGfxClearColor) << 60);
    // Indexing the map inserts a null entry for a new key, and the reference lets the code below
    // fill it in place. If creation fails, the entry stays null and the next clear tries again.
    mtl::Ref<mtl::RenderPipelineState>& pipeline = m_ClearPipelines[pipelineKey];
    if (!pipeline)
    {
        mtl::RenderPipelineDescriptor desc;
        desc.vertexFunction = m_ClearLibrary->newFunctionWithName("metalClearVertex");
        desc.fragmentFunction = m_ClearLibrary->newFunctionWithName("metalClearFragment");
        desc.vertexDescriptor = m_ClearVertexDescriptor;
        for (int i = 0; i < 4; ++i)
        {
            desc.colorAttachments[i].pixelFormat = formats.colorFormats[i];
            // With a mask of 0, a clear of depth or stencil alone leaves the colours as they are,
            // although the quad's fragments are still shaded.
            desc.colorAttachments[i].writeMask = (clearFlags & kGfxClearColor) ? 15 : 0;
        }
        desc.depthAttachmentPixelFormat = formats.depthFormat;
        desc.stencilAttachmentPixelFormat = formats.stencilFormat;
        desc.sampleCount = uint64_t(samples);
        desc.label = "ClearQuad";
        mtl::Error error;
        pipeline = GetMetalDevice()->newRenderPipelineStateWithDescriptor(desc, &error);
        if (!pipeline)
            return;
    }
    // One state for each combination of the depth and stencil flags. Entry 0 writes neither and is
    // shared with DrawTextureOverTarget.
    mtl::Ref<mtl::DepthStencilState>& depthState = m_ClearDepthStates[clearFlags & (kGfxClearDepth | kGfxClearStencil)];
    if (!depthState)
    {
        mtl::DepthStencilDescriptor desc;
        desc.depthCompareFunction = 7; // always
        desc.depthWriteEnabled = (clearFlags & kGfxClearDepth) != 0;
        if (clearFlags & kGfxClearStencil)
        {
            auto face = std::make_shared<mtl::StencilDescriptor>();
            // The comparison always passes and the result is replaced by the reference value,
            // which is set to the clear value further down. Front and back faces share one
            // description.
            face->stencilCompareFunction = 7;
            face->depthStencilPassOperation = 2; // replace
            desc.frontFaceStencil = desc.backFaceStencil = face;
        }
        desc.label = "ClearQuadDepth";
        depthState = GetMetalDevice()->newDepthStencilStateWithDescriptor(desc);
    }
    // Four corners in clip space at the clear depth (0..1 on Metal), drawn as a strip.
    const float z = std::clamp(depth, 0.0f, 1.0f);
    const float quad[16] = {-1, -1, z, 1, 1, -1, z, 1, -1, 1, z, 1, 1, 1, z, 1};
    // New buffers for each clear: the GPU reads them only after this function has returned, so a
    // buffer filled again by a later clear in the same command buffer would change this one as
    // well.
    mtl::Ref<mtl::Buffer> vertices = GetMetalDevice()->newBufferWithBytes(quad, sizeof(quad), 0);
    mtl::Ref<mtl::Buffer> colorBuffer = GetMetalDevice()->newBufferWithBytes(color, 16, 0);
    encoder->setRenderPipelineState(pipeline);
    encoder->setDepthStencilState(depthState);
    encoder->setStencilReferenceValue(uint32_t(stencil));
    // Without culling the order of the corners does not matter.
    encoder->setCullMode(0);
    encoder->setVertexBuffer(vertices, 0, 1);
    encoder->setFragmentBuffer(colorBuffer, 0, 0);
    encoder->drawPrimitives(mtl::kPrimitiveTriangleStrip, 0, 4);
    // What the next draw needs is set again.
    m_LastPipeline = nullptr;
    // The quad has replaced the pipeline, depth-stencil state, cull mode and vertex buffer.
    // Marking all of them as unknown makes PrepareDraw put the device's own state back.
    m_RasterDirty = m_DepthStencilDirty = true;
    ForgetBoundStreams();
}

void GfxDeviceMetal::DrawTextureOverTarget(const mtl::Ref<mtl::Texture>& texture)
{
    if (!texture)
        return;
    EnsureRenderPass();
    mtl::RenderCommandEncoder* encoder = GetEncoder();
    if (!encoder || !EnsureQuadLibrary())
        return;
    const RenderSurfaceMetal* c = m_Targets.colors[0];
    // The formats and the sample count must equal those of the open pass, or Metal rejects the
    // pipeline, so they are part of the key under which it is kept.
    const uint64_t format = c && c->texture ? c->texture->pixelFormat() : 0;
    const RenderSurfaceMetal* d = m_Targets.depth;
    const uint64_t depthFormat = d && d->texture ? d->texture->pixelFormat() : 0;
    const uint64_t stencilFormat = d && d->texture && d->secondTexture ? d->secondTexture->pixelFormat() : 0;
    const int32_t samples = c ? std::max(c->samples, 1) : 1;
    const uint64_t key = (format << 24) ^ (depthFormat << 12) ^ (stencilFormat << 4) ^ uint64_t(samples);
    mtl::Ref<mtl::RenderPipelineState>& pipeline = m_BlitPipelines[key];
    if (!pipeline)
    {
        mtl::RenderPipelineDescriptor desc;
        desc.vertexFunction = m_ClearLibrary->newFunctionWithName("metalBlitVertex");
        desc.fragmentFunction = m_ClearLibrary->newFunctionWithName("metalBlitFragment");
        desc.vertexDescriptor = m_ClearVertexDescriptor;
        desc.colorAttachments[0].pixelFormat = format;
        desc.depthAttachmentPixelFormat = depthFormat;
        desc.stencilAttachmentPixelFormat = stencilFormat;
        desc.sampleCount = uint64_t(samples);
        desc.label = "BlitToTarget";
        mtl::Error error;
        pipeline = GetMetalDevice()->newRenderPipelineStateWithDescriptor(desc, &error);
        if (!pipeline)
            return;
    }
    if (!m_BlitSampler)
    {
        mtl::SamplerDescriptor desc;
        desc.minFilter = desc.magFilter = 1; // linear
        desc.sAddressMode = desc.tAddressMode = desc.rAddressMode = 0; // clamp to edge
        desc.label = "BlitSampler";
        m_BlitSampler = GetMetalDevice()->newSamplerStateWithDescriptor(desc);
    }
    // The same entry a colour-only clear uses: the test always passes and nothing is written. It
    // may have been made by either function.
    mtl::Ref<mtl::DepthStencilState>& depthState = m_ClearDepthStates[0];
    if (!depthState)
    {
        mtl::DepthStencilDescriptor desc;
        desc.depthCompareFunction = 7;
        desc.label = "ClearQuadDepth";
        depthState = GetMetalDevice()->newDepthStencilStateWithDescriptor(desc);
    }
    // Clip-space corners with the texture coordinates in z and w (v = 0 at the top, Metal's origin).
    const float quad[16] = {-1, -1, 0, 1, 1, -1, 1, 1, -1, 1, 0, 0, 1, 1, 1, 0};
    mtl::Ref<mtl::Buffer> vertices = GetMetalDevice()->newBufferWithBytes(quad, sizeof(quad), 0);
    encoder->setRenderPipelineState(pipeline);
    encoder->setDepthStencilState(depthState);
    encoder->setCullMode(0);
    // The texture is to cover the whole target whatever viewport is set, so the viewport is
    // widened for this draw and put back right after it.
    encoder->setViewport(0, 0, c ? c->width : 0, c ? c->height : 0, 0.0, 1.0);
    encoder->setVertexBuffer(vertices, 0, 1);
    encoder->setFragmentTexture(texture, 0);
    encoder->setFragmentSamplerState(m_BlitSampler, 0);
    encoder->drawPrimitives(mtl::kPrimitiveTriangleStrip, 0, 4);
    ApplyViewport();
    m_LastPipeline = nullptr;
    m_RasterDirty = m_DepthStencilDirty = true;
    ForgetBoundStreams();
    // Fragment texture slot 0 now holds the blitted texture. With the old ids still recorded,
    // SetTexture would take a repeated id for bound and skip it.
    for (TextureID& t : m_BoundTextures[2])
        t.m_ID = -1;
}

// ---- shaders

bool GfxDeviceMetal::IsShaderActive(int32_t stage) const
{
    // Looks at the user's programs and not at m_Programs, so generated fixed-function programs do
    // not count as an active shader.
    return stage >= 0 && stage < 6 && m_UserPrograms[stage] != nullptr;
}

void GfxDeviceMetal::DestroySubProgram(Velquin::SubProgram* subProgram) { delete subProgram; }

void GfxDeviceMetal::CreateShaderParameters(Velquin::SubProgram*, int32_t) {}

void GfxDeviceMetal::SetShadersThreadable(const VertexChannelBindings* inputs, GpuProgram* programs[6],
                                          const GpuProgramParameterSet* params[6], const uint8_t* paramsBuffers[6])
{
    // Kept as a member because the transform state is given its address below; the caller's
    // structure may be gone by the time of the draw.
    m_Bindings = inputs ? *inputs : VertexChannelBindings();
    EnsureRenderPass();
    MetalConstantBufferRing& ring = GetConstantRing();
    // The ring needs the sizes of all stages before any values are written: begin the block,
    // reserve per stage, end the layout, and only then apply the programs, in a second loop.
    ring.BeginBlock();
    for (int stage = 1; stage <= 5; ++stage)
    {
        GpuProgramMetal* program = programs ? static_cast<GpuProgramMetal*>(programs[stage]) : nullptr;
        const GpuProgramParameterSet* set = params ? params[stage] : nullptr;
        m_Programs[stage] = m_UserPrograms[stage] = program;
        m_Params[stage] = set;
        // A stage without constants reserves nothing, but its program is still applied below.
        if (program && set && ConstantSize(*set) > 0)
            ring.ReserveStage(stage, uint32_t(ConstantSize(*set)));
    }
    ring.EndLayout();
    for (int stage = 1; stage <= 5; ++stage)
        if (m_Programs[stage] && m_Params[stage])
            m_Programs[stage]->ApplyGpuProgram(*m_Params[stage], paramsBuffers ? paramsBuffers[stage] : nullptr);
    // Null tells the transform state that no user vertex program is set. A null vertex or fragment
    // program also makes PrepareDraw choose a generated pair.
    m_Transform.SetUserVertexProgram(m_UserPrograms[1] ? &m_Bindings : nullptr);
}

bool GfxDeviceMetal::ChooseFixedFunctionPrograms(const VertexChannelBindings& bindings)
{
    // Without a blend state there is no alpha test, since the function is stored with the blend
    // state.
    const int32_t alphaTest = m_Blend ? m_Blend->source.alphaTest : 0;
    const int32_t fogMode = m_FogParams.fogMode;
    const FixedFunctionStateGLES key = BuildFixedFunctionKey(m_Transform, fogMode, alphaTest, bindings);
    m_LastKey = key;
    auto vertexIt = m_FFVertexPrograms.find(key);
    auto fragmentIt = m_FFFragmentPrograms.find(key);
    const bool vertexMissing = vertexIt == m_FFVertexPrograms.end();
    const bool fragmentMissing = fragmentIt == m_FFFragmentPrograms.end();
    // When neither half exists, one library is compiled and both functions are taken from it; when
    // only one is missing, just that half is generated.
    if (vertexMissing && fragmentMissing)
    {
        mtl::Ref<mtl::Library> library = CompileLibrary(*this, GenerateCombinedSource(key));
        GpuProgramMetal* vp =
            library ? CreateGpuProgramMetalFromLibrary(*this, 1, library.get(), "ffpMtlVProgMain") : nullptr;
        GpuProgramMetal* fp =
            library ? CreateGpuProgramMetalFromLibrary(*this, 2, library.get(), "ffpMtlFShaderMain") : nullptr;
        // A null program is stored as well, so a key whose source does not compile is not compiled
        // again for each draw.
        vertexIt = m_FFVertexPrograms.emplace(key, std::unique_ptr<GpuProgramMetal>(vp)).first;
        fragmentIt = m_FFFragmentPrograms.emplace(key, std::unique_ptr<GpuProgramMetal>(fp)).first;
    }
    else if (vertexMissing)
        vertexIt = m_FFVertexPrograms
                       .emplace(key, std::unique_ptr<GpuProgramMetal>(CreateGpuProgramMetalFromSource(
                                         *this, 1, GenerateVertexSource(key), "ffpMtlVProgMain")))
                       .first;
    else if (fragmentMissing)
        fragmentIt = m_FFFragmentPrograms
                         .emplace(key, std::unique_ptr<GpuProgramMetal>(CreateGpuProgramMetalFromSource(
                                           *this, 2, GenerateFragmentSource(key), "ffpMtlFShaderMain")))
                         .first;
    // Built once for all keys, because the generated uniform structures have the same layout in
    // each variant.
    if (!m_FFParamsBuilt)
    {
        BuildFixedFunctionParameterSets(m_FFVertexParams, m_FFFragmentParams);
        m_FFParamsBuilt = true;
    }
    MetalConstantBufferRing& ring = GetConstantRing();
    // The same order as in SetShadersThreadable: both sizes are reserved before the programs write
    // their values.
    ring.BeginBlock();
    ring.ReserveStage(1, uint32_t(ConstantSize(m_FFVertexParams)));
    ring.ReserveStage(2, uint32_t(ConstantSize(m_FFFragmentParams)));
    ring.EndLayout();

    // The units' environment colours and the material reach the built-ins the parameter sets read.
    static const char* const kEnv[8] = {"_glesTextureEnvColor0", "_glesTextureEnvColor1", "_glesTextureEnvColor2",
                                        "_glesTextureEnvColor3", "_glesTextureEnvColor4", "_glesTextureEnvColor5",
                                        "_glesTextureEnvColor6", "_glesTextureEnvColor7"};
    // These writes have to come before ApplyBuiltinValues below, which copies from the built-in
    // arrays into the constants.
    for (int32_t i = 0; i < m_Transform.GetUnitCount() && i < 8; ++i)
        SetBuiltin(m_BuiltinParamValues, BuiltinVector(kEnv[i]), m_Transform.GetUnit(i).envColor);
    // Without lighting the generated code reads none of the material members, so their old values
    // do no harm.
    if (m_Transform.LightingOn())
    {
        SetBuiltin(m_BuiltinParamValues, BuiltinVector("_glesFrontMaterial.ambient"), m_Transform.MaterialAmbient());
        SetBuiltin(m_BuiltinParamValues, BuiltinVector("_glesFrontMaterial.diffuse"), m_Transform.MaterialDiffuse());
        SetBuiltin(m_BuiltinParamValues, BuiltinVector("_glesFrontMaterial.specular"),
                   m_Transform.MaterialSpecular());
        SetBuiltin(m_BuiltinParamValues, BuiltinVector("_glesFrontMaterial.emission"),
                   m_Transform.MaterialEmission());
        // Limited to 0..128, so a shininess of 200 is used as 128. The generated code reads only
        // the first of the four equal components.
        const float s = std::clamp(m_Transform.MaterialShininess(), 0.0f, 128.0f);
        const float shininess[4] = {s, s, s, s};
        SetBuiltin(m_BuiltinParamValues, BuiltinVector("_glesFrontMaterial.shininess"), shininess);
    }
    GpuProgramMetal* vp = vertexIt->second.get();
    GpuProgramMetal* fp = fragmentIt->second.get();
    const float* vectors = &m_BuiltinParamValues.vectors[0][0];
    const float* matrices = &m_BuiltinParamValues.matrices[0][0];
    if (vp)
        vp->ApplyBuiltinValues(m_FFVertexParams, vectors, matrices);
    if (fp)
        fp->ApplyBuiltinValues(m_FFFragmentParams, vectors, matrices);
    // Only m_Programs is set and not m_UserPrograms, so IsShaderActive still reports no shader,
    // while later draws find the slots filled and skip this choice.
    m_Programs[1] = vp;
    m_Programs[2] = fp;
    m_Params[1] = &m_FFVertexParams;
    m_Params[2] = &m_FFFragmentParams;
    return vp && fp;
}

bool GfxDeviceMetal::PrepareDraw(const MetalVertexDescriptorEntry* entry, const VertexChannelBindings& bindings)
{
    if (!entry)
        return false;
    // Comes first because opening a pass resets the pipeline and dirty flags that the rest of this
    // function relies on.
    EnsureRenderPass();
    mtl::RenderCommandEncoder* encoder = GetEncoder();
    if (!encoder)
        return false;
    m_ColorFromChannel = bindings.channels[kVertexCompColor] == kShaderChannelColor;
    // Only a user's vertex program gets fog through the pipeline key; generated programs have the
    // fog mode written into their source and use 0 here.
    m_PipelineFogMode = (m_UserPrograms[1] && m_FogParams.fogMode != -1) ? m_FogParams.fogMode : 0;
    // One empty slot is enough to replace both programs, since the generated halves are made to
    // match each other.
    if (!m_Programs[1] || !m_Programs[2])
        ChooseFixedFunctionPrograms(bindings);
    // A failed generated program stays null in its map: such draws are skipped (no pipeline exists).
    if (!m_Programs[1] || !m_Programs[2])
        return false;

    PipelineKey key;
    // The key holds all that Metal builds into a pipeline: the functions, vertex layout, blending,
    // attachment formats and sample count. A change in one of them leads to another pipeline,
    // without a dirty flag.
    key.vertexProgram = m_Programs[1];
    key.fragmentProgram = m_Programs[2];
    key.vertexDescriptor = entry;
    key.blendState = m_Blend;
    for (int32_t i = 0; i < m_Targets.colorCount && i < 4; ++i)
        key.colorFormats[i] =
            m_Targets.colors[i] && m_Targets.colors[i]->texture ? m_Targets.colors[i]->texture->pixelFormat() : 0;
    const RenderSurfaceMetal* d = m_Targets.depth;
    key.depthFormat = d && d->texture ? d->texture->pixelFormat() : 0;
    key.stencilFormat = d && d->texture && d->secondTexture ? d->secondTexture->pixelFormat() : 0;
    key.fogMode = m_PipelineFogMode;
    key.sampleCount = m_Targets.colors[0] ? m_Targets.colors[0]->samples : 1;
    key.depthWrite = m_Depth ? uint8_t(m_Depth->source.depthWrite ? 1 : 0) : 0;
    key.hasStencilTexture = d && d->secondTexture ? 1 : 0;
    mtl::Ref<mtl::RenderPipelineState> pipeline = GetStateCaches().GetPipelineState(key, m_Targets.colorCount);

    std::vector<MaterialPropertyBlock::Property> properties = m_MaterialProperties;
    std::vector<float> values = m_MaterialPropertyValues;
    // The properties are moved into locals and the members emptied before use, so they hold for
    // this draw alone. That happens before the pipeline is tested, so a draw skipped for want of a
    // pipeline does not pass them on to the next one.
    m_MaterialProperties.clear();
    m_MaterialPropertyValues.clear();
    m_Transform.BeforeDrawCall(m_Programs, m_Params, &properties, &values);
    if (!pipeline)
        return false;
    // Draws in a row with the same pipeline skip the call; the pointer is set to null whenever a
    // new encoder or a quad has changed what is bound.
    if (pipeline.get() != m_LastPipeline)
    {
        encoder->setRenderPipelineState(pipeline);
        m_LastPipeline = pipeline.get();
    }
    if (m_DepthStencilDirty)
    {
        m_DepthStencilDirty = false;
        // The flip is part of the lookup, which is why SetProjectionFlipped raises this flag.
        encoder->setDepthStencilState(GetStateCaches().GetDepthStencilState(m_Depth, m_Stencil, IsProjectionFlipped()));
        encoder->setStencilReferenceValue(uint32_t(m_StencilRef));
    }
    // While no raster state is set the flag stays up, so the first state to arrive is sent.
    if (m_RasterDirty && m_Raster)
    {
        m_RasterDirty = false;
        const GfxRasterState& r = m_Raster->source;
        encoder->setCullMode(MetalCullMode(r.cullMode));
        // Mirroring and the user's backface switch each reverse the winding, so both together
        // cancel out, and a flipped projection reverses it once more. Neither set and flipped
        // gives counter-clockwise (1); mirrored and flipped gives clockwise (0). Without culling
        // the winding is left at 0.
        const bool ccw = r.cullMode != 0 && ((m_Mirrored == m_UserBackface) == IsProjectionFlipped());
        encoder->setFrontFacingWinding(ccw ? 1 : 0);
        encoder->setDepthBias(float(r.depthBias), r.slopeScaledDepthBias, 0.0f);
        encoder->setTriangleFillMode(m_Wireframe ? 1 : 0);
    }
    if (m_PipelineFogMode > 0)
    {
        // The vertex stage's fog values are bound at the offset itself and the fragment stage's 16
        // bytes further on, in the same buffer.
        encoder->setVertexBuffer(GetFogBuffer(), m_Transform.FogOffset(), kMetalVertexFogBufferIndex);
        encoder->setFragmentBuffer(GetFogBuffer(), m_Transform.FogOffset() + 16, kMetalFragmentFogBufferIndex);
    }
    return true;
}

void GfxDeviceMetal::BeforeDrawCall(bool)
{
    EnsureRenderPass();
    // Hands over the stored properties themselves and not copies, and does not empty them itself,
    // unlike PrepareDraw.
    m_Transform.BeforeDrawCall(m_Programs, m_Params, &m_MaterialProperties, &m_MaterialPropertyValues);
}

bool GfxDeviceMetal::IsPositionRequiredForTexGen(int32_t unit) const
{
    return m_Transform.IsPositionRequiredForTexGen(unit);
}

bool GfxDeviceMetal::IsNormalRequiredForTexGen(int32_t unit) const
{
    return m_Transform.IsNormalRequiredForTexGen(unit);
}

// ---- textures and combiners

TextureCombinersHandle GfxDeviceMetal::CreateTextureCombiners(int32_t count, const TexEnvCombiner* stages,
                                                              const PropertySheet*, bool, bool)
{
    return m_Transform.CreateTextureCombiners(count, stages);
}

void GfxDeviceMetal::DeleteTextureCombiners(TextureCombinersHandle& combiners)
{
    m_Transform.DeleteTextureCombiners(combiners);
}

void GfxDeviceMetal::SetTextureCombiners(TextureCombinersHandle combiners, const PropertySheet* props)
{
    // The combiner words are part of the fixed-function key, so programs chosen earlier no longer
    // fit; clearing the slots makes the next draw build the key from the new stages.
    m_Transform.SetTextureCombiners(combiners, props);
    m_Programs[1] = m_Programs[2] = nullptr; // fixed-function from now on
}

void GfxDeviceMetal::SetTexturesThreadable(TextureCombinersHandle combiners, const TextureBinding* bindings,
                                           const float* texelSizes)
{
    // New textures can change a unit's dimension and so the key, hence the same reset as after
    // setting combiners.
    m_Transform.SetTexturesThreadable(combiners, bindings, texelSizes);
    m_Programs[1] = m_Programs[2] = nullptr;
}

void GfxDeviceMetal::SetTexture(int32_t shaderStage, int32_t unit, int32_t samplerUnit, TextureID texture,
                                int32_t dimension, float)
{
    // These limits are the size of the table of bound textures; anything outside is ignored.
    if (shaderStage < 0 || shaderStage >= 6 || unit < 0 || unit >= 32)
        return;
    if (m_BoundTextures[shaderStage][unit].m_ID == texture.m_ID)
        return;
    // Opened before binding, because the binding belongs to an encoder, and because opening a pass
    // would wipe an id recorded earlier.
    EnsureRenderPass();
    // The id is recorded only when the binding succeeded, so a texture that could not be bound is
    // tried again next time.
    if (BindTexture(*this, shaderStage, unit, samplerUnit, texture))
        m_BoundTextures[shaderStage][unit] = texture;
    (void)dimension;
}

void GfxDeviceMetal::SetTextureParams(TextureID texture, int32_t, int32_t filterMode, int32_t wrapMode,
                                      int32_t anisoLevel, bool hasMipMaps, int32_t)
{
    ::SetTextureParams(texture, filterMode, wrapMode, anisoLevel, hasMipMaps);
}

void GfxDeviceMetal::SetTextureTransform(int32_t unit, int32_t dimension, int32_t texGenMode, bool identity,
                                         const float m[16])
{
    m_Transform.SetTextureTransform(unit, dimension, texGenMode, identity, m);
}

void GfxDeviceMetal::SetTextureName(TextureID texture, const char* name) { SetTextureLabel(texture, name); }

void GfxDeviceMetal::UploadTexture2D(TextureID texture, int32_t dimension, const uint8_t* data, int32_t dataSize,
                                     int32_t width, int32_t height, int32_t format, int32_t mipCount,
                                     uint32_t uploadFlags, int32_t skipMipLevels, int32_t usageMode,
                                     int32_t colorSpace)
{
    ::UploadTexture2D(*this, texture, dimension, data, dataSize, width, height, format, mipCount, uploadFlags,
                      skipMipLevels, usageMode, colorSpace);
}

void GfxDeviceMetal::UploadTextureSubData2D(TextureID texture, const uint8_t* data, int32_t dataSize, int32_t mipLevel,
                                            int32_t x, int32_t y, int32_t width, int32_t height, int32_t format,
                                            int32_t colorSpace)
{
    ::UploadTextureSubData2D(*this, texture, data, dataSize, mipLevel, x, y, width, height, format, colorSpace);
}

void GfxDeviceMetal::UploadTextureCube(TextureID texture, const uint8_t* data, int32_t dataSize, int32_t faceDataSize,
                                       int32_t size, int32_t format, int32_t mipCount, uint32_t uploadFlags,
                                       int32_t colorSpace)
{
    ::UploadTextureCube(*this, texture, data, dataSize, faceDataSize, size, format, mipCount, uploadFlags, colorSpace);
}

void GfxDeviceMetal::UploadTexture3D(TextureID texture, const uint8_t* data, int32_t dataSize, int32_t width,
                                     int32_t height, int32_t depth, int32_t format, int32_t mipCount,
                                     uint32_t uploadFlags)
{
    ::UploadTexture3D(*this, texture, data, dataSize, width, height, depth, format, mipCount, uploadFlags);
}

void GfxDeviceMetal::DeleteTexture(TextureID texture)
{
    // The id may be given to another texture later. If it stayed in the table, SetTexture would
    // take the new texture for one already bound.
    for (auto& stage : m_BoundTextures)
        for (TextureID& t : stage)
            if (t.m_ID == texture.m_ID)
                t.m_ID = -1;
    ::DeleteTexture(texture);
}

intptr_t GfxDeviceMetal::GetNativeTexturePointer(TextureID texture)
{
    const MetalTextureRecord* record = FindTextureRecord(texture);
    // A plain pointer without a reference of its own: it is good only as long as something else,
    // such as the record, holds the texture. An unknown id gives 0.
    return record ? reinterpret_cast<intptr_t>(record->texture.get()) : 0;
}

// An outside texture arrives as a pointer to its strong reference (mtl::Ref<mtl::Texture>*).
intptr_t GfxDeviceMetal::CreateExternalTextureFromNative(intptr_t nativeTexture, int32_t, int32_t, int32_t)
{
    // The record's address goes back as an integer. A null argument still makes a record, with a
    // null texture in it.
    const auto* ref = reinterpret_cast<const mtl::Ref<mtl::Texture>*>(nativeTexture);
    return reinterpret_cast<intptr_t>(CreateTextureRecord(ref ? *ref : nullptr));
}

void GfxDeviceMetal::UpdateExternalTextureFromNative(TextureID texture, intptr_t nativeTexture)
{
    RegisterNativeTexture(texture, nativeTexture);
}

void GfxDeviceMetal::RegisterNativeTexture(TextureID texture, intptr_t nativeTexture)
{
    const auto* ref = reinterpret_cast<const mtl::Ref<mtl::Texture>*>(nativeTexture);
    // A null pointer or an empty reference is ignored, so whatever the id was registered with
    // stays in place.
    if (ref && *ref)
        RegisterTexture(texture, *ref);
}

void GfxDeviceMetal::UnregisterNativeTexture(TextureID texture) { UnregisterTexture(texture); }

// ---- buffers

VBO* GfxDeviceMetal::CreateVBO()
{
    MetalVBO* vbo = VORNA_NEW(MetalVBO, VORNA_MEMLABEL(GfxDevice))(*this);
    // Linked into the device's list of buffers; DeleteVBO has to unlink it again before the memory
    // goes.
    LinkVBO(vbo);
    return vbo;
}

void GfxDeviceMetal::DeleteVBO(VBO* vbo)
{
    if (!vbo)
        return;
    UnlinkVBO(vbo);
    MetalVBO* metal = static_cast<MetalVBO*>(vbo);
    // Memory from VORNA_NEW is given back by hand: first the destructor, then FreeMemory with the
    // same label as in CreateVBO. The cast holds because this device creates no other kind of VBO.
    metal->~MetalVBO();
    FreeMemory(metal, VORNA_MEMLABEL(GfxDevice));
}

DynamicVBO& GfxDeviceMetal::GetDynamicVBO() { return GetDynamicMetalVBO(); }

// ---- surfaces

RenderSurfaceHandle GfxDeviceMetal::CreateRenderColorSurface(TextureID texture, int32_t width, int32_t height,
                                                             int32_t samples, int32_t depth, int32_t dimension,
                                                             int32_t format, uint32_t createFlags)
{
    return RenderSurfaceHandle(
        ::CreateRenderColorSurface(*this, texture, width, height, samples, depth, dimension, format, createFlags));
}

RenderSurfaceHandle GfxDeviceMetal::CreateRenderDepthSurface(TextureID texture, int32_t width, int32_t height,
                                                             int32_t samples, int32_t dimension, int32_t depthFormat,
                                                             uint32_t createFlags)
{
    return RenderSurfaceHandle(
        ::CreateRenderDepthSurface(*this, texture, width, height, samples, dimension, depthFormat, createFlags));
}

void GfxDeviceMetal::DestroyRenderSurface(RenderSurfaceHandle& surface)
{
    RenderSurfaceMetal* s = AsMetal(surface);
    // The back-buffer records are members of the device and must not be freed, so they are left
    // alone.
    if (!s || s->backBuffer)
        return;
    // A surface may be destroyed while it is still a current target. Removing it here keeps later
    // passes from following a pointer to freed memory.
    for (RenderSurfaceMetal*& c : m_Targets.colors)
        if (c == s)
            c = nullptr;
    if (m_Targets.depth == s)
        m_Targets.depth = nullptr;
    ::DestroyRenderSurface(surface);
}

void GfxDeviceMetal::ResolveColorSurface(RenderSurfaceHandle source, RenderSurfaceHandle destination)
{
    RenderSurfaceMetal* from = AsMetal(source);
    RenderSurfaceMetal* to = AsMetal(destination);
    if (!from || !to)
        return;
    // No pixels are copied: the samples were resolved into the second texture when the pass ended,
    // and the destination now shares that texture. Registering it again makes the destination's
    // texture id lead to it.
    to->texture = from->secondTexture;
    RegisterTexture(to->textureID, to->texture);
}

void GfxDeviceMetal::DiscardContents(RenderSurfaceHandle& surface)
{
    if (RenderSurfaceMetal* s = AsMetal(surface))
        s->loadHint = 2;
}

// ---- read-back

int32_t GfxDeviceMetal::ReadbackRegion(RenderSurfaceMetal* surface, int32_t x, int32_t y, int32_t width,
                                       int32_t height, std::vector<uint8_t>& bytes)
{
    // The current targets stay in use after the read-back, so the hints are dropped: the next pass
    // has to load what has been drawn so far.
    for (RenderSurfaceMetal* s : {m_Targets.colors[0], m_Targets.depth})
        if (s)
            s->loadHint = s->storeHint = 0;
    // The encoder is ended by hand because EndRenderPass would also clear the current targets, and
    // drawing goes on with them. AfterReadback completes the change of state.
    if (m_EncoderState == kEncoderOpen && GetEncoder())
        GetEncoder()->endEncoding();
    SetEncoder(nullptr);
    GenerateTargetMips();
    if (m_CommandBuffer)
    {
        // getBytes reads memory on the CPU's side and does not wait for the GPU, so the work has
        // to be committed and finished first. This stalls the caller until the GPU is done.
        m_CommandBuffer->commit();
        m_CommandBuffer->waitUntilCompleted();
        m_CommandBuffer.reset();
    }
    // For a multisampled colour surface the second texture holds the resolved pixels, the ones
    // that can be read.
    const mtl::Ref<mtl::Texture> texture =
        surface ? (surface->secondTexture ? surface->secondTexture : surface->texture) : nullptr;
    if (!texture || width <= 0 || height <= 0)
    {
        // Empty bytes are the sign of failure; the format returned with them means nothing, so
        // callers check for emptiness.
        bytes.clear();
        return 4;
    }
    const uint64_t format = texture->pixelFormat();
    // Metal's 115 is RGBA16Float, with 8 bytes per pixel, and 70 and 71 are the two RGBA8 formats.
    // Everything else is taken as BGRA with 4 bytes.
    const int32_t imageFormat = format == 115 ? 17 : (format == 70 || format == 71 ? 4 : 14);
    const uint32_t pixelBytes = imageFormat == 17 ? 8 : 4;
    const uint64_t rowBytes = uint64_t(width) * pixelBytes;
    bytes.assign(rowBytes * uint64_t(height), 0);
    mtl::Region region;
    region.origin.x = uint64_t(std::max(x, 0));
    // Callers count y from the bottom, Metal from the top. On a surface 480 high, y = 10 with a
    // height of 100 starts at row 480 - 10 - 100 = 370. The rows arrive top first.
    region.origin.y = uint64_t(std::max(surface->height - y - height, 0));
    region.size.width = uint64_t(width);
    region.size.height = uint64_t(height);
    region.size.depth = 1;
    texture->getBytes(bytes.data(), rowBytes, region, 0);
    return imageFormat;
}

void GfxDeviceMetal::AfterReadback()
{
    // The read-back has committed the command buffer, so a new one is made. Going idle lets the
    // next draw or clear open a pass on the same targets, and the bindings of the ended encoder
    // are forgotten.
    EnsureCommandBuffer();
    m_EncoderState = kEncoderIdle;
    InvalidateState();
}

namespace
{
// Texture rows run top first; images and screenshots bottom first. RGBA32 out of 4 (RGBA) or 14 (BGRA).
void CopyRowsAsRGBA(const std::vector<uint8_t>& bytes, int32_t format, int32_t width, int32_t height, uint8_t* out,
                    int32_t outRowBytes)
{
    if (bytes.empty())
        return;
    for (int32_t row = 0; row < height; ++row)
    {
        // Source rows are taken from the end: with a height of 3, output row 0 comes from source
        // row 2. Source rows are packed, while the output may have a wider stride.
        const uint8_t* src = bytes.data() + size_t(height - 1 - row) * size_t(width) * 4;
        uint8_t* dst = out + size_t(row) * size_t(outRowBytes);
        for (int32_t i = 0; i < width; ++i)
        {
            const uint8_t* p = src + 4 * i;
            // BGRA bytes swap the first and third channel; green and alpha stay where they are.
            if (format == 14)
                dst[4 * i] = p[2], dst[4 * i + 1] = p[1], dst[4 * i + 2] = p[0], dst[4 * i + 3] = p[3];
            else
                std::memcpy(dst + 4 * i, p, 4);
        }
    }
}
} // namespace

bool GfxDeviceMetal::CaptureScreenshot(int32_t left, int32_t bottom, int32_t width, int32_t height, uint8_t* rgba32)
{
    std::vector<uint8_t> bytes;
    // Reads the back buffer whatever target is current. Afterwards AfterReadback has to run even
    // if no pixels were copied, since the read-back has already ended the pass and submitted the
    // work.
    const int32_t format = ReadbackRegion(&m_BackColor, left, bottom, width, height, bytes);
    if (rgba32 && format != 17)
        CopyRowsAsRGBA(bytes, format, width, height, rgba32, width * 4);
    AfterReadback();
    return true;
}

bool GfxDeviceMetal::ReadbackImage(ImageReference& image, int32_t left, int32_t bottom, int32_t width, int32_t height,
                                   int32_t destX, int32_t destY)
{
    std::vector<uint8_t> bytes;
    // Reads the current colour target. With none set the bytes come back empty and the image is
    // left as it was, yet the function returns true.
    const int32_t format = ReadbackRegion(m_Targets.colors[0], left, bottom, width, height, bytes);
    // Only what lies inside the image is written; a 4-byte RGBA image takes the pixels.
    if (image.pixels && format != 17 && destX >= 0 && destY >= 0 && destX + width <= image.width &&
        destY + height <= image.height && image.rowBytes >= image.width * 4)
        CopyRowsAsRGBA(bytes, format, width, height,
                       image.pixels + size_t(destY) * size_t(image.rowBytes) + size_t(destX) * 4, image.rowBytes);
    AfterReadback();
    return true;
}

void GfxDeviceMetal::GrabIntoRenderTexture(RenderSurfaceHandle, RenderSurfaceHandle destination, int32_t x, int32_t y,
                                           int32_t width, int32_t height)
{
    // Without an open pass this does nothing. An open pass also means that a command buffer
    // exists, which the blit below depends on.
    if (m_EncoderState != kEncoderOpen)
        return;
    RenderSurfaceMetal* source = m_Targets.colors[0];
    RenderSurfaceMetal* dest = AsMetal(destination);
    // As in ReadbackRegion, the resolved texture is preferred to the multisampled one.
    const mtl::Ref<mtl::Texture> from = source ? (source->secondTexture ? source->secondTexture : source->texture) : nullptr;
    const mtl::Ref<mtl::Texture> to = dest ? dest->texture : nullptr;
    if (!from || !to || width <= 0 || height <= 0)
        return;
    // A blit copies texels without converting them, so it is used only when both formats are
    // equal; it stays on the GPU and needs no wait.
    if (from->pixelFormat() == to->pixelFormat())
    {
        // The pass is split in two around the copy, so its second half must load what the first
        // half drew.
        for (RenderSurfaceMetal* s : {m_Targets.colors[0], m_Targets.depth})
            if (s)
                s->loadHint = s->storeHint = 0;
        GetEncoder()->endEncoding();
        SetEncoder(nullptr);
        mtl::BlitCommandEncoder* blit = m_CommandBuffer->blitCommandEncoder();
        mtl::Origin origin{uint64_t(std::max(x, 0)), uint64_t(std::max(y, 0)), 0};
        mtl::Size size{uint64_t(width), uint64_t(height), 1};
        blit->copyFromTexture(from, 0, 0, origin, size, to, 0, 0, mtl::Origin{});
        blit->endEncoding();
    }
    else
    {
        std::vector<uint8_t> bytes;
        const int32_t format = ReadbackRegion(source, x, y, width, height, bytes);
        // Only half-float destinations are converted; one in another format keeps its contents,
        // although the pass has been ended all the same.
        if (!bytes.empty() && to->pixelFormat() == mtl::kPixelFormatRGBA16Float)
        {
            std::vector<uint16_t> halves(size_t(width) * size_t(height) * 4);
            for (size_t i = 0; i < halves.size(); ++i)
            {
                // Half-float sources are copied bit for bit, two bytes per channel.
                if (format == 17)
                    std::memcpy(&halves[i], bytes.data() + 2 * i, 2);
                else
                {
                    const size_t pixel = i / 4, channel = i % 4;
                    // For BGRA bytes the colour channels are mirrored: channel 0 reads byte 2, 1
                    // reads 1 and 2 reads 0, while alpha stays at 3. A byte of 255 becomes 1.0.
                    const size_t from8 = format == 14 && channel < 3 ? 2 - channel : channel;
                    halves[i] = FloatToHalf(bytes[pixel * 4 + from8] / 255.0f);
                }
            }
            mtl::Region region;
            region.size = mtl::Size{uint64_t(width), uint64_t(height), 1};
            // Each row is four halves or 8 bytes per pixel. Rows go in as they came out, top
            // first, so nothing is turned over.
            to->replaceRegion(region, 0, 0, halves.data(), uint64_t(width) * 8, 0);
        }
        // ReadbackRegion has committed and dropped the command buffer; the blit path keeps its own
        // and goes on recording into it.
        EnsureCommandBuffer();
    }
    // The next draw or clear opens a new pass on the same targets, with no binding taken over from
    // the ended encoder.
    m_EncoderState = kEncoderIdle;
    InvalidateState();
}
