// The OpenGL ES 2.0 device: state caching, render state objects, matrices, fixed-function state and
// generated programs, textures, immediate mode, frames and render targets.
//
// Rules kept:
// - `RegenerateSurfaceMips` rebuilds a colour surface's mips from level 0 (`GenerateSurfaceMipsGLES`, pending
//   targets applied first, unit 0's binding put back); a back buffer, a multisampled surface or one without mips is
//   left.
// - `PresentFrame` applies the targets (so a frame-start clear reaches the back buffer) and leaves the present to
//   the player's callback; `BeginFrame` takes the framebuffer bound at that moment as the back buffer's. The
//   frame-start clear restores colour, depth and stencil masks, clear values and scissor afterwards, so the caches
//   stay true.
// - `ReadbackImage` clips the rectangle to the destination image, so nothing is written outside it.
// - Texture uploads bind on unit 0 directly; the device then forgets its unit 0 record, so its next SetTexture
//   binds.
// - A draw's property overrides are applied to the bound program and emptied; entries reaching past their values are
//   skipped. Separate front and back stencil state is always used (core 2.0).
// - Draw times are not measured: the frame statistics have no field for them.
#include "Runtime/GLES/GfxDeviceGLES20.h"
#include "Runtime/GfxDevice/TextureCombinerStages.h"

#include <GLES2/gl2.h>
#include <GLES2/gl2ext.h>

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstring>

#include "Platform/GLES/GlesContext.h"
#include "Platform/Host/Frame.h"
#include "Runtime/GfxDevice/GraphicsCaps.h"
#include "Runtime/GfxDevice/GpuMemory.h"
#include "Runtime/GLES/CapsGLES.h"
#include "Runtime/GLES/DynamicGLES2VBO.h"
#include "Runtime/GLES/FillReportGLES.h"
#include "Runtime/GLES/GLES2VBO.h"
#include "Runtime/GLES/GLESObjects.h"
#include "Runtime/GLES/GlslGpuProgramGLES.h"
#include "Runtime/GLES/GlslProgramGLES.h"
#include "Runtime/GLES/RenderSurfaceGLES20.h"
#include "Runtime/GLES/TextureUploadGLES.h"
#include "Runtime/GLES/UniformBufferSetGLES.h"
#include "Runtime/Shaders/SubProgram.h"
#include "Runtime/GLES/VertexDrawGLES.h"
#include "Runtime/Log/Log.h"
#include "Runtime/Math/Matrix4x4.h"
#include "Runtime/Memory/MemoryManager.h"
#include "Runtime/Shaders/PropertySheet.h"

namespace
{
// Column-major, like all the 16-float matrices here: the translation sits in elements 12 to 14.
// The 64 in the memcpy calls is the size of such a matrix in bytes.
const float kIdentity[16] = {1, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1};

// out = a x b (b applied first); out may not alias.
void Multiply(const float* a, const float* b, float* out)
{
    for (int c = 0; c < 4; ++c)
        for (int r = 0; r < 4; ++r)
        {
            // Row r of column c is element c * 4 + r. For out[13] (c = 3, r = 1) the sum is
            // a[1]*b[12] + a[5]*b[13] + a[9]*b[14] + a[13]*b[15].
            float sum = 0.0f;
            for (int k = 0; k < 4; ++k)
                sum += a[k * 4 + r] * b[c * 4 + k];
            out[c * 4 + r] = sum;
        }
}

// The two arrays must not overlap, because an element is written before its mirror image is read.
// in[12] (column 3, row 0) lands in out[3].
void Transpose(const float* in, float* out)
{
    for (int c = 0; c < 4; ++c)
        for (int r = 0; r < 4; ++r)
            out[r * 4 + c] = in[c * 4 + r];
}

// Works on local copies, so in and out may be the same array.
void Invert(const float* in, float* out)
{
    Matrix4x4f source, result;
    std::memcpy(source.GetPtr(), in, 64);
    Matrix4x4f::Invert(source, result);
    std::memcpy(out, result.GetPtr(), 64);
}

// Touches elements 0-2, 4-6 and 8-10 only; the translation and the bottom row keep their values.
void ScaleUpper3x3(float* m, float s)
{
    for (int c = 0; c < 3; ++c)
        for (int r = 0; r < 3; ++r)
            m[c * 4 + r] *= s;
}

// Gives -1 for a name that is unknown or is a built-in of another kind, so users of an index test
// it for >= 0 before writing a vector with it.
int BuiltinVectorIndex(const char* name)
{
    int index = -1;
    return FindBuiltinShaderName(name, &index) == kBuiltinNameVector ? index : -1;
}

// The built-in vector slots that the fixed-function values are written to, looked up by name once
// in the constructor instead of at each draw. An entry is -1 when the name is not a built-in
// vector.
struct FixedFunctionVectorIndices
{
    int ffColor, envColor0, emission, ambient, diffuse, specular, shininess, alphaRef, fogColor, fogParams;
    FixedFunctionVectorIndices()
        : ffColor(BuiltinVectorIndex("_glesFFColor")), envColor0(BuiltinVectorIndex("_glesTextureEnvColor0")),
          emission(BuiltinVectorIndex("_glesFrontMaterial.emission")),
          ambient(BuiltinVectorIndex("_glesFrontMaterial.ambient")),
          diffuse(BuiltinVectorIndex("_glesFrontMaterial.diffuse")),
          specular(BuiltinVectorIndex("_glesFrontMaterial.specular")),
          shininess(BuiltinVectorIndex("_glesFrontMaterial.shininess")),
          alphaRef(BuiltinVectorIndex("_glesAlphaTestReference")), fogColor(BuiltinVectorIndex("_glesFogColor")),
          fogParams(BuiltinVectorIndex("_glesFogParams"))
    {
    }
};

const FixedFunctionVectorIndices& VectorIndices()
{
    // A function-local static, so the names are looked up at the first call and not during static
    // initialisation, when the name table might not be ready yet.
    static const FixedFunctionVectorIndices indices;
    return indices;
}

// The combiner record: the stage count and a copy of the caller's stages.
struct TextureCombinersGLES
{
    // At most kGLESFixedFunctionStages, which CreateTextureCombiners checks before it copies into
    // the fixed array below.
    int32_t count = 0;
    TexEnvCombiner stages[kGLESFixedFunctionStages];
};
} // namespace

// Maps the engine's comparison number to the GL enum, for example 4 to GL_LEQUAL. A disabled
// function becomes GL_NEVER on ES 3.0, while on ES 2.0 it goes through the table; numbers outside
// 0 to 8 give GL_ALWAYS.
uint32_t CompareFunctionToGLES(int32_t function, bool gles30)
{
    static const GLenum kTable[9] = {GL_ALWAYS,  GL_NEVER,    GL_LESS,   GL_EQUAL, GL_LEQUAL,
                                     GL_GREATER, GL_NOTEQUAL, GL_GEQUAL, GL_ALWAYS};
    if (function == kFuncDisabled && gles30)
        return GL_NEVER;
    return function >= 0 && function < 9 ? kTable[function] : GL_ALWAYS;
}

// A number outside the table gives GL_KEEP, which leaves the stencil value as it is.
uint32_t StencilOpToGLES(int32_t op)
{
    static const GLenum kTable[8] = {GL_KEEP, GL_ZERO,   GL_REPLACE,   GL_INCR,
                                     GL_DECR, GL_INVERT, GL_INCR_WRAP, GL_DECR_WRAP};
    return op >= 0 && op < 8 ? kTable[op] : GL_KEEP;
}

// The table follows the engine's numbering, which is not GL's order: usual alpha blending is
// source 5 (GL_SRC_ALPHA) with destination 10 (GL_ONE_MINUS_SRC_ALPHA). Reordering either side
// alone would silently change the blending.
uint32_t BlendFactorToGLES(int32_t factor)
{
    static const GLenum kTable[11] = {GL_ZERO,
                                      GL_ONE,
                                      GL_DST_COLOR,
                                      GL_SRC_COLOR,
                                      GL_ONE_MINUS_DST_COLOR,
                                      GL_SRC_ALPHA,
                                      GL_ONE_MINUS_SRC_COLOR,
                                      GL_DST_ALPHA,
                                      GL_ONE_MINUS_DST_ALPHA,
                                      GL_SRC_ALPHA_SATURATE,
                                      GL_ONE_MINUS_SRC_ALPHA};
    return factor >= 0 && factor < 11 ? kTable[factor] : GL_ONE;
}

// Entries 3 and 4 are extension enums on ES 2.0, so SetBlendState checks for support before it
// hands them to GL.
uint32_t BlendEquationToGLES(int32_t op)
{
    static const GLenum kTable[5] = {GL_FUNC_ADD, GL_FUNC_SUBTRACT, GL_FUNC_REVERSE_SUBTRACT, GL_MIN_EXT, GL_MAX_EXT};
    return op >= 0 && op < 5 ? kTable[op] : GL_FUNC_ADD;
}

// ---- Records ----

void TextureUnitStateGLES::Reset()
{
    std::memcpy(matrix, kIdentity, sizeof(matrix));
    // No real colour has negative components, so -1 marks the constant colour as not set.
    std::fill(envColor, envColor + 4, -1.0f);
    bias = 1000000.0f;
    // All bits set stands for "binding unknown". Zero would not do: it is the name for no texture,
    // and SetTexture would then skip a bind of 0 that GL still needs.
    glTexture = 0xFFFFFFFFu;
    colorCombine = alphaCombine = -1;
    dimension = 0;
    // -1 means that nothing was bound or transformed on this unit since the reset.
    // RecordUnitBinding turns it into 0, and BeforeDrawCall treats it as no generation.
    texGen = -1;
    identityMatrix = true;
    projected = texGenUsesPosition = texGenUsesNormal = false;
}

// Works out which vertex input the mode reads: the position for object and eye-linear, the normal
// for sphere map, cube reflection and cube normal. The device's per-unit bit masks are not updated
// here, so UpdateTexGenMasks has to follow.
void TextureUnitStateGLES::SetTexGen(int32_t mode)
{
    texGen = mode;
    texGenUsesPosition = mode == kTexGenObject || mode == kTexGenEyeLinear;
    texGenUsesNormal = mode == kTexGenSphereMap || mode == kTexGenCubeReflect || mode == kTexGenCubeNormal;
}

ImmediateModeGLES::ImmediateModeGLES()
{
    // Six indices (two triangles) for each of 2048 quads, 12288 in all. They are built once and
    // later copied into the quad index buffer by ImmediateEnd.
    quadIndices.resize(2048 * 6);
    FillQuadIndicesGLES(quadIndices.data(), 2048);
}

DeviceStateGLES20::DeviceStateGLES20()
{
    // The matrices are set here and not in ResetCaches, so an InvalidateState in the middle of
    // rendering keeps the world and projection matrices.
    std::memcpy(worldMatrix, kIdentity, 64);
    std::memcpy(projectionMatrix, kIdentity, 64);
    std::memcpy(worldViewMatrix, kIdentity, 64);
    ResetCaches();
}

// Puts most cached values to ones that no real state has (-1, 255, all bits set), so the next
// setter misses its cache and reaches GL. It makes no GL call itself, and it leaves the current
// state object pointers and the matrices alone.
void DeviceStateGLES20::ResetCaches()
{
    // Bit 1 is a changed world matrix, bit 2 a changed view, bit 4 a changed projection; 7 marks
    // them all. GetWorldViewMatrix rebuilds its product while bit 1 or 2 is set.
    matrixDirty = 7;
    for (TextureUnitStateGLES& unit : textureUnits)
        unit.Reset();
    textureUnitCount = 0;
    gpuProgram = nullptr;
    gpuProgramParams = nullptr;
    gpuProgramParamBuffer.clear();
    currentGLProgram = 0xFFFFFFFFu;
    std::fill(lightKinds, lightKinds + 8, 1);
    lightCount = 0;
    // Besides forgetting the reference value, this defeats SetBlendState's early return: the state
    // pointer is kept over a reset, but the reference no longer matches, so the same state object
    // is applied again.
    alphaRef = -1.0f;
    colorMaterialMode = 255;
    lightingEnabled = separateSpecular = false;
    vertexColorPresent = true;
    alphaFunc = 255;
    blendEnabled = -1;
    std::fill(blendFactors, blendFactors + 4, 0xFFFFFFFFu);
    std::fill(blendEquations, blendEquations + 2, 0xFFFFFFFFu);
    cullMode = -1;
    mirrored = userBackface = false;
    transformType = -1;
    scissorEnabled = -1;
    depthTestEnabled = -1;
    for (float* v : {materialDiffuse, materialAmbient, materialSpecular, materialEmission, ambientColor, color})
        std::fill(v, v + 4, -1.0f);
    materialShininess = -1.0f;
    // An offset that no raster state is expected to ask for, so the next SetRasterState sends its
    // own, zero included.
    polygonOffset[0] = polygonOffset[1] = -1000.0f;
    colorWriteMask = -1;
    activeTextureUnit = -1;
    texGenPositionUnits = texGenNormalUnits = 0;
    std::fill(viewport, viewport + 4, 0);
    std::fill(scissorRect, scissorRect + 4, 0);
    // As with alphaRef, the mismatch makes SetStencilState apply a state object again although its
    // pointer was kept.
    stencilRef = -1;
    immediate.vertices.clear();
}

// ---- Construction ----

GfxDeviceGLES20::GfxDeviceGLES20() : GfxDeviceGLES20(false) {}

GfxDeviceGLES20::GfxDeviceGLES20(bool gles30) : m_GLES30(gles30)
{
    SetThreadable(true);
    m_Context = GlesContext::Current();
    LogToConsole(gles30 ? "Creating OpenGL ES 3.0 graphics device\n" : "Creating OpenGLES2.0 graphics device\n");
    // Has to come before InvalidateState, which can reach ReapplyRenderTargetsGLES20 through
    // ResetApiState.
    if (!gles30)
        InitRenderSurfacesGLES20();
    InvalidateState();
    SetRendererInfo(gles30 ? kGfxRendererOpenGLES30 : kGfxRendererOpenGLES20, true);
    // With no current object, the first blend and stencil state set is applied in full. The depth
    // state is left out because InvalidateState has just put a matching one in place.
    m_State.currentBlendState = nullptr;
    m_State.currentStencilState = nullptr;
    m_State.currentRasterState = nullptr;
    m_State.scratchFramebuffers[0] = m_State.scratchFramebuffers[1] = 0;
    GLint depthBits = 0;
    glGetIntegerv(GL_DEPTH_BITS, &depthBits);
    // Kind 0 is no depth buffer, 1 is 16 bits, and 2 is any other size, such as 24.
    SetDepthBufferKind(depthBits == 0 ? 0 : (depthBits == 16 ? 1 : 2));
    if (gles30)
        return; // the 3.0 device sets its own back-buffer surfaces
    m_BackBufferColor = RenderSurfaceHandle(GetBackBufferColorSurfaceGLES20());
    m_BackBufferDepth = RenderSurfaceHandle(GetBackBufferDepthSurfaceGLES20());
}

// Deletes GL objects by name, so the device's context must still be current on this thread.
GfxDeviceGLES20::~GfxDeviceGLES20()
{
    // Buffers still held past the device lose their names with its context: they leave the GPU memory
    // registry now, so the next context handing out the same names registers them afresh, and their later
    // deletion frees nothing of that context.
    ForgetAllBuffers();
    if (m_State.immediate.quadIndexBuffer != 0)
    {
        // The buffer leaves the memory registry before its name is deleted, since GL may hand the
        // same name out again afterwards.
        UnregisterGpuMemory(m_State.immediate.quadIndexBuffer);
        glDeleteBuffers(1, &m_State.immediate.quadIndexBuffer);
    }
    DeleteFixedFunctionCaches(true);
    for (GLuint& framebuffer : m_State.scratchFramebuffers)
        if (framebuffer != 0)
            glDeleteFramebuffers(1, &framebuffer);
    // GetDynamicVBO made it with VORNA_NEW under the GfxDevice label, so it is destroyed and freed
    // by the matching helper and not by delete.
    if (m_State.dynamicVBO != nullptr)
        DeleteGLESObject(m_State.dynamicVBO);
    if (!m_GLES30)
        ShutdownRenderSurfacesGLES20();
    InvalidateProgramCacheGLES();
}

// Empties the generated programs and their shaders. The program objects are destroyed in either
// case; the flag decides only whether the shader names are deleted in GL or merely forgotten, as
// suits a context that no longer has them.
void GfxDeviceGLES20::DeleteFixedFunctionCaches(bool deleteGLObjects)
{
    m_Programs.clear();
    if (deleteGLObjects)
    {
        for (auto& [key, shader] : m_VertexShaders)
            glDeleteShader(shader);
        for (auto& [key, shader] : m_FragmentShaders)
            glDeleteShader(shader);
    }
    m_VertexShaders.clear();
    m_FragmentShaders.clear();
}

// ---- State caching ----

void GfxDeviceGLES20::InvalidateState()
{
    // -1 is neither "off" (0) nor a real mode, so a following DisableFog does not take fog for
    // already disabled.
    m_FogParams.fogMode = -1;
    std::fill(m_FogParams.color, m_FogParams.color + 4, -1.0f);
    m_FogParams.start = m_FogParams.end = m_FogParams.density = -1.0f;

    m_State.ResetCaches();
    m_StencilTestEnabled = -1;
    m_State.mirrored = m_State.userBackface = false;
    // The winding is sent at once, because SetWorldMatrixType and SetUserBackfaceMode call GL only
    // when their flag changes and both flags have just been cleared.
    ApplyFrontFace();
    InvalidateProgramCacheGLES();
    m_State.matrixDirty = 7;
    ResetApiState();

    // Depth is put into one known state instead of an unknown one: the recorded object and the GL
    // calls below agree on no test and no writes. SetDepthState compares against the recorded
    // object field by field, so changing one side alone would make it skip a needed call.
    GfxDepthState noDepth;
    noDepth.depthWrite = 0;
    noDepth.depthFunc = kFuncDisabled;
    m_State.currentDepthState = CreateDepthState(noDepth);
    glDepthFunc(GL_NEVER);
    glDisable(GL_DEPTH_TEST);
    m_State.depthTestEnabled = 0;
    glDepthMask(GL_FALSE);

    const FixedFunctionVectorIndices& v = VectorIndices();
    // The material vectors and the constant colour start at one; fog, alpha reference and the
    // environment colours below start at zero. BeforeDrawCall overwrites those it has current
    // values for.
    for (int index : {v.emission, v.ambient, v.diffuse, v.specular, v.shininess, v.ffColor})
        if (index >= 0)
            m_BuiltinParamValues.SetVector(index, 1, 1, 1, 1);
    for (int index : {v.fogColor, v.fogParams, v.alphaRef})
        if (index >= 0)
            m_BuiltinParamValues.SetVector(index, 0, 0, 0, 0);
    // The eight environment colours occupy consecutive vector slots from envColor0 on. The index
    // test stands in the loop condition, so an unknown name (-1) skips the loop entirely.
    for (int i = 0; i < 8 && v.envColor0 >= 0; ++i)
        m_BuiltinParamValues.SetVector(v.envColor0 + i, 0, 0, 0, 0);
}

// Drops what the device holds directly in GL: the quad index buffer and the vertex attribute
// cache. The ES 2.0 targets are then bound again if a device is in place.
void GfxDeviceGLES20::ResetApiState()
{
    if (m_State.immediate.quadIndexBuffer != 0)
    {
        UnregisterGpuMemory(m_State.immediate.quadIndexBuffer);
        glDeleteBuffers(1, &m_State.immediate.quadIndexBuffer);
        // Zero tells ImmediateEnd to build the buffer again at the next batch of quads.
        m_State.immediate.quadIndexBuffer = 0;
    }
    ResetVertexAttribCacheGLES(kGLESApi20, gGraphicsCaps.maxVertexAttribs);
    if (IsGfxDevice() && !m_GLES30)
        ReapplyRenderTargetsGLES20();
}

// Carries out the render target changes and clears that the ES 2.0 surface code has kept pending.
// For an ES 3.0 device this does nothing.
void GfxDeviceGLES20::ApplyTargets()
{
    if (!m_GLES30)
        ApplyRenderTargetsGLES20();
}

// True when no colour surface is active or when the active one is an off-screen surface of a depth
// format. The back buffer counts as having colour whatever its format field says.
bool GfxDeviceGLES20::TargetWithoutColor() const
{
    const RenderSurfaceGLES20* active = GetActiveRenderColorSurfaceGLES20();
    return active == nullptr || (!active->backBuffer && IsDepthRTFormat(active->format));
}

// Two reversals cancel out: with neither or both of the flags set the front is clockwise, with
// exactly one set it is counter-clockwise.
void GfxDeviceGLES20::ApplyFrontFace() { glFrontFace(m_State.mirrored == m_State.userBackface ? GL_CW : GL_CCW); }

// Bit 8 is red, 4 green, 2 blue and 1 alpha, so 14 writes colour without alpha and 15 writes
// everything. All mask changes have to update colorWriteMask too, or the comparison here skips
// calls that GL needs.
void GfxDeviceGLES20::ApplyColorMask(int32_t mask)
{
    if (mask == m_State.colorWriteMask)
        return;
    glColorMask((mask & 8) != 0, (mask & 4) != 0, (mask & 2) != 0, (mask & 1) != 0);
    m_State.colorWriteMask = mask;
}

// Equal descriptions share one object, which is what lets SetBlendState compare pointers instead
// of fields. The map owns the object, so callers keep the pointer but do not delete it.
const DeviceBlendState* GfxDeviceGLES20::CreateBlendState(const GfxBlendState& state)
{
    auto& slot = m_BlendStates[state];
    if (!slot)
        slot = std::make_unique<DeviceBlendState>(DeviceBlendState{state});
    return slot.get();
}

const DeviceDepthState* GfxDeviceGLES20::CreateDepthState(const GfxDepthState& state)
{
    auto& slot = m_DepthStates[state];
    // The GL comparison is translated once, when the object is made, and depends on the device's
    // ES version.
    if (!slot)
        slot = std::make_unique<DeviceDepthState>(DeviceDepthState{state, CompareFunctionToGLES(state.depthFunc, m_GLES30)});
    return slot.get();
}

// Both faces are translated in advance, so setting the state later only passes the stored enums
// on. As with the other state objects, the map keeps ownership.
const DeviceStencilState* GfxDeviceGLES20::CreateStencilState(const GfxStencilState& state)
{
    auto& slot = m_StencilStates[state];
    if (!slot)
    {
        auto object = std::make_unique<DeviceStencilState>();
        object->source = state;
        object->frontFunc = CompareFunctionToGLES(state.front.func, m_GLES30);
        object->frontFail = StencilOpToGLES(state.front.failOp);
        object->frontDepthFail = StencilOpToGLES(state.front.zFailOp);
        object->frontPass = StencilOpToGLES(state.front.passOp);
        object->backFunc = CompareFunctionToGLES(state.back.func, m_GLES30);
        object->backFail = StencilOpToGLES(state.back.failOp);
        object->backDepthFail = StencilOpToGLES(state.back.zFailOp);
        object->backPass = StencilOpToGLES(state.back.passOp);
        slot = std::move(object);
    }
    return slot.get();
}

const DeviceRasterState* GfxDeviceGLES20::CreateRasterState(const GfxRasterState& state)
{
    auto& slot = m_RasterStates[state];
    if (!slot)
        slot = std::make_unique<DeviceRasterState>(DeviceRasterState{state});
    return slot.get();
}

// Applies blending, the colour write mask and the alpha test together. It returns early only if
// the object and the alpha reference are both unchanged, so code that alters the mask or the
// target must set currentBlendState to null to have the state applied again.
void GfxDeviceGLES20::SetBlendState(const DeviceBlendState* state, float alphaRef)
{
    if (state == m_State.currentBlendState && alphaRef == m_State.alphaRef)
        return;
    // A null state is recorded and leaves GL as it is; the next real state then differs from it
    // and is applied.
    m_State.currentBlendState = state;
    if (state == nullptr)
        return;
    const GfxBlendState& desc = state->source;
    const GLenum factors[4] = {BlendFactorToGLES(desc.srcBlend), BlendFactorToGLES(desc.dstBlend),
                               BlendFactorToGLES(desc.srcBlendAlpha), BlendFactorToGLES(desc.dstBlendAlpha)};
    const GLenum equations[2] = {BlendEquationToGLES(desc.blendOp), BlendEquationToGLES(desc.blendOpAlpha)};
    // One and zero for colour and alpha means that the source simply replaces the target, so GL
    // blending can be switched off.
    const bool noBlending = desc.srcBlend == kBlendOne && desc.dstBlend == kBlendZero &&
                            desc.srcBlendAlpha == kBlendOne && desc.dstBlendAlpha == kBlendZero;

    int32_t mask = desc.renderTargetWriteMask;
    if (m_GLES30)
    {
        // A bound framebuffer without colour attachment takes no colour writes.
        if (TargetWithoutColor())
            mask = 0;
    }
    else
    {
        // The mask depends on the active surface as well as on the state. A depth-format surface
        // takes no colour writes, and on drivers with forceFullColorMaskOnMSAA a partial mask such
        // as 14 becomes 15 on a multisampled surface while blending. A mask of 0 stays 0.
        const RenderSurfaceGLES20* color = GetActiveRenderColorSurfaceGLES20();
        if (color != nullptr && !color->backBuffer && IsDepthRTFormat(color->format))
            mask = 0;
        else if (gGraphicsCaps.forceFullColorMaskOnMSAA && mask != 0 && mask != 15 && !noBlending &&
                 color != nullptr && color->samples > 1)
            mask = 15;
    }
    ApplyColorMask(mask);

    if (noBlending)
    {
        // Factors and equations are not touched here, so their cached values still describe GL
        // when blending is switched on again.
        if (m_State.blendEnabled != 0)
        {
            glDisable(GL_BLEND);
            m_State.blendEnabled = 0;
        }
    }
    else
    {
        if (!std::equal(factors, factors + 4, m_State.blendFactors))
        {
            glBlendFuncSeparate(factors[0], factors[1], factors[2], factors[3]);
            std::copy(factors, factors + 4, m_State.blendFactors);
        }
        if (!std::equal(equations, equations + 2, m_State.blendEquations))
        {
            const bool minMax = equations[0] == GL_MIN_EXT || equations[0] == GL_MAX_EXT ||
                                equations[1] == GL_MIN_EXT || equations[1] == GL_MAX_EXT;
            // When min or max is not supported, neither GL nor the cache changes. The cache goes
            // on describing the equation that GL really has.
            if (!minMax || gGraphicsCaps.hasBlendMinMax || m_GLES30)
            {
                glBlendEquationSeparate(equations[0], equations[1]);
                std::copy(equations, equations + 2, m_State.blendEquations);
            }
        }
        if (m_State.blendEnabled != 1)
        {
            glEnable(GL_BLEND);
            m_State.blendEnabled = 1;
        }
    }

    // Where dropLowAlphaTestGreater is set, a "greater" test with a reference of 0.01 or less is
    // dropped on ES 2.0, as it would reject almost nothing.
    int32_t function = desc.alphaTest;
    if (!m_GLES30 && function == kFuncGreater && gGraphicsCaps.dropLowAlphaTestGreater && alphaRef <= 0.01f)
        function = kFuncDisabled;
    // Compares the function after the adjustment above, the same value that is stored below. The
    // GL alpha test exists only with the QCOM extension, so both the capability and the entry
    // point are checked.
    if (gGraphicsCaps.hasAlphaTestQCOM && gGL != nullptr && gGL->alphaFuncQCOM != nullptr &&
        (uint8_t(function) != m_State.alphaFunc || alphaRef != m_State.alphaRef))
    {
        const GLenum kAlphaTestQCOM = 0x0BC0;
        if (function == kFuncDisabled)
            glDisable(kAlphaTestQCOM);
        else
        {
            gGL->alphaFuncQCOM(CompareFunctionToGLES(function, m_GLES30), alphaRef);
            glEnable(kAlphaTestQCOM);
        }
    }
    // Stored even without the extension: BeforeDrawCall passes the reference to the shaders, and
    // the early return at the top compares it.
    m_State.alphaFunc = uint8_t(function);
    m_State.alphaRef = alphaRef;
}

// Sends only the fields that differ from the previous state. Null is ignored and the current state
// stays, unlike in SetBlendState and SetStencilState, which record it.
void GfxDeviceGLES20::SetDepthState(const DeviceDepthState* state)
{
    if (state == m_State.currentDepthState || state == nullptr)
        return;
    const DeviceDepthState* previous = m_State.currentDepthState;
    // The test is switched on or off now and again before each draw (ApplyDepthTest: a clear can change it).
    if ((previous == nullptr || previous->source.depthFunc != state->source.depthFunc) &&
        state->source.depthFunc != kFuncDisabled)
        glDepthFunc(state->glFunc);
    if (previous == nullptr || previous->source.depthWrite != state->source.depthWrite)
        glDepthMask(state->source.depthWrite ? GL_TRUE : GL_FALSE);
    // Once draws may write depth, the buffer can no longer be taken to hold its clear values.
    if (state->source.depthWrite)
        m_DepthStencilAtClearValues = nullptr;
    m_State.currentDepthState = state;
    ApplyDepthTest();
}

// The object and the reference value are compared together, since the same state is often used
// with different references and glStencilFuncSeparate takes both in one call.
void GfxDeviceGLES20::SetStencilState(const DeviceStencilState* state, int32_t stencilRef)
{
    if (state == m_State.currentStencilState && stencilRef == m_State.stencilRef)
        return;
    m_State.currentStencilState = state;
    if (state == nullptr)
        return;
    const GfxStencilState& desc = state->source;
    // Decides whether the test is switched on at all. The functions, operations and masks below
    // are sent in either case, so GL holds the full state even with the test off.
    const bool acts = StencilTestActsGLES(desc);
    if (acts)
        m_DepthStencilAtClearValues = nullptr;
    if (acts)
        glEnable(GL_STENCIL_TEST);
    else
        glDisable(GL_STENCIL_TEST);
    // Kept for BeforeDrawCall, which needs to know whether the coming draw can read the stencil
    // buffer.
    m_StencilTestEnabled = acts ? 1 : 0;
    // Separate front and back stencil state is core OpenGL ES 2.0: the record has no flag for it.
    {
        glStencilFuncSeparate(GL_FRONT, state->frontFunc, stencilRef, desc.readMask);
        glStencilOpSeparate(GL_FRONT, state->frontFail, state->frontDepthFail, state->frontPass);
        glStencilFuncSeparate(GL_BACK, state->backFunc, stencilRef, desc.readMask);
        glStencilOpSeparate(GL_BACK, state->backFail, state->backDepthFail, state->backPass);
    }
    // This mask also limits glClear, which is why Clear opens it before clearing the stencil.
    glStencilMask(desc.writeMask);
    m_State.stencilRef = stencilRef;
}

// Has no early return on the same pointer: the cull mode and the offset are compared by value
// instead, so a cache reset takes effect even when the same object is set again.
void GfxDeviceGLES20::SetRasterState(const DeviceRasterState* state)
{
    m_State.currentRasterState = state;
    if (state == nullptr)
        return;
    const GfxRasterState& desc = state->source;
    if (desc.cullMode != m_State.cullMode)
    {
        if (desc.cullMode == kCullOff)
            glDisable(GL_CULL_FACE);
        else if (desc.cullMode == kCullFront || desc.cullMode == kCullBack)
        {
            glCullFace(desc.cullMode == kCullFront ? GL_FRONT : GL_BACK);
            glEnable(GL_CULL_FACE);
        }
        m_State.cullMode = desc.cullMode;
    }
    // glPolygonOffset takes the slope factor first and the constant units second. The slope-scaled
    // bias is the factor and the plain depth bias the units.
    const float units = float(desc.depthBias), factor = desc.slopeScaledDepthBias;
    if (factor != m_State.polygonOffset[0] || units != m_State.polygonOffset[1])
    {
        glPolygonOffset(factor, units);
        // The offset is enabled if either part is non-zero, so a constant bias without a slope
        // part still works.
        if (factor != 0.0f || units != 0.0f)
            glEnable(GL_POLYGON_OFFSET_FILL);
        else
            glDisable(GL_POLYGON_OFFSET_FILL);
        m_State.polygonOffset[0] = factor;
        m_State.polygonOffset[1] = units;
    }
}

// Clears the active targets whatever the current write masks are, by opening the masks that
// glClear obeys. Each state changed on the way is recorded or forgotten, so the next setter brings
// its own values back. The scissor rectangle still applies.
void GfxDeviceGLES20::Clear(uint32_t clearFlags, const float color[4], float depth, int32_t stencil)
{
    if (TargetWithoutColor())
        clearFlags &= ~uint32_t(kGfxClearColor);
    // glClear fills the whole surface unless the scissor test is on: a target's own pending clear (the frame
    // start's, a new surface's) is then not needed for what this one fills.
    const bool scissorOff =
        m_State.scissorEnabled == 0 || (m_State.scissorEnabled == -1 && glIsEnabled(GL_SCISSOR_TEST) == GL_FALSE);
    // Has to run before ApplyTargets, which would carry the pending clears out. Colour counts on
    // its own, but depth and stencil count as covered only together: a depth-only clear leaves
    // their pending clear in place.
    if (!m_GLES30 && scissorOff)
        DropCoveredPendingClearsGLES20((clearFlags & kGfxClearColor) != 0,
                                       (clearFlags & (kGfxClearDepth | kGfxClearStencil)) ==
                                           (kGfxClearDepth | kGfxClearStencil));
    ApplyTargets();
    GLbitfield bits = 0;
    if (clearFlags & kGfxClearColor)
    {
        if (m_State.colorWriteMask != 15)
        {
            glColorMask(GL_TRUE, GL_TRUE, GL_TRUE, GL_TRUE);
            m_State.colorWriteMask = 15;
            // Forgetting the blend state makes the next SetBlendState send its own colour mask,
            // even for the object that was current before.
            m_State.currentBlendState = nullptr;
        }
        glClearColor(color[0], color[1], color[2], color[3]);
        bits |= GL_COLOR_BUFFER_BIT;
    }
    if (clearFlags & kGfxClearDepth)
    {
        // glClear writes depth only while the depth mask is on. A real state object with writes on
        // and the test off is recorded, so the next SetDepthState compares against what GL now
        // has.
        GfxDepthState writeOnly;
        writeOnly.depthWrite = 1;
        writeOnly.depthFunc = kFuncDisabled;
        m_State.currentDepthState = CreateDepthState(writeOnly);
        glDepthFunc(GL_NEVER);
        glDisable(GL_DEPTH_TEST);
        m_State.depthTestEnabled = 0;
        glDepthMask(GL_TRUE);
        glClearDepthf(depth);
        bits |= GL_DEPTH_BUFFER_BIT;
    }
    if (clearFlags & kGfxClearStencil)
    {
        // The stencil mask is opened to all eight bits below, so the state is forgotten and the
        // next SetStencilState sends its mask and switches the test again.
        m_State.currentStencilState = nullptr;
        m_State.stencilRef = -1;
        glDisable(GL_STENCIL_TEST);
        m_StencilTestEnabled = 0;
        glStencilMask(0xFF);
        glClearStencil(stencil);
        bits |= GL_STENCIL_BUFFER_BIT;
    }
    // The bits can be empty, for example when only colour was asked for and the target has none.
    // The pending targets have been applied even then.
    if (bits != 0)
    {
        glClear(bits);
        if (FillReportEnabledGLES())
            RecordFillClearGLES(bits);
    }
}

void GfxDeviceGLES20::SetUserBackfaceMode(bool invert)
{
    if (m_State.userBackface == invert)
        return;
    m_State.userBackface = invert;
    ApplyFrontFace();
}

// ---- Matrices ----

void GfxDeviceGLES20::SetWorldMatrix(const float m[16])
{
    std::memcpy(m_State.worldMatrix, m, 64);
    // Only marks the change; the product with the view is formed when GetWorldViewMatrix is next
    // asked for it.
    m_State.matrixDirty |= 1;
}

// Also puts the world matrix back to identity, so an object's world matrix has to be set after the
// view.
void GfxDeviceGLES20::SetViewMatrix(const float m[16])
{
    m_State.matrixDirty |= 3;
    m_BuiltinParamValues.SetMatrix(kShaderMatView, m);
    float viewProj[16];
    // Uses the projection set so far, and SetProjectionMatrix does not rebuild this product. The
    // projection therefore has to be set before the view for kShaderMatViewProj to match both.
    Multiply(m_BuiltinParamValues.GetMatrix(kShaderMatProj), m, viewProj);
    m_BuiltinParamValues.SetMatrix(kShaderMatViewProj, viewProj);
    std::memcpy(m_State.worldMatrix, kIdentity, 64);
}

void GfxDeviceGLES20::SetProjectionMatrix(const float m[16])
{
    // Kept twice: this copy goes into the per-draw model-view-projection, the one in the built-in
    // values is what shaders and SetViewMatrix read.
    std::memcpy(m_State.projectionMatrix, m, 64);
    m_BuiltinParamValues.SetMatrix(kShaderMatProj, m);
    m_State.matrixDirty |= 4;
}

const float* GfxDeviceGLES20::GetViewMatrix() const { return m_BuiltinParamValues.GetMatrix(kShaderMatView); }

void GfxDeviceGLES20::GetWorldViewMatrix(float out[16]) const
{
    // The product is a cache inside the state, so a const getter may refresh it.
    auto& state = const_cast<DeviceStateGLES20&>(m_State);
    if (state.matrixDirty & 3)
    {
        // The world matrix is applied first and the view second. Only the world and view bits are
        // cleared, since the projection has no part in this product.
        Multiply(GetViewMatrix(), state.worldMatrix, state.worldViewMatrix);
        state.matrixDirty &= ~3u;
    }
    std::memcpy(out, state.worldViewMatrix, 64);
}

// BeforeDrawCall treats a scale kind of 1 as a uniform scale. The winding is sent to GL only when
// the mirroring changes, as most neighbouring objects share it.
void GfxDeviceGLES20::SetWorldMatrixType(int32_t scaleKind, bool mirrored)
{
    m_State.transformType = scaleKind;
    if (mirrored != m_State.mirrored)
    {
        m_State.mirrored = mirrored;
        ApplyFrontFace();
    }
}

// ---- Fixed-function lighting, material, colour, fog ----

void GfxDeviceGLES20::SetFFLighting(bool lightingOn, bool separateSpecular, int32_t colorMaterial)
{
    // Nothing reaches GL here; the flags are part of the state that SelectFixedFunctionProgram
    // builds its key from at the next draw.
    m_State.lightingEnabled = lightingOn;
    m_State.separateSpecular = separateSpecular;
    m_State.colorMaterialMode = uint8_t(colorMaterial);
}

void GfxDeviceGLES20::SetMaterial(const float ambient[4], const float diffuse[4], const float specular[4],
                                  const float emissive[4], float shininess)
{
    const float* sources[3] = {ambient, specular, emissive};
    float* targets[3] = {m_State.materialAmbient, m_State.materialSpecular, m_State.materialEmission};
    for (int i = 0; i < 3; ++i)
    {
        std::copy(sources[i], sources[i] + 3, targets[i]);
        // Ambient, specular and emission always get an alpha of 1; only the diffuse colour below
        // keeps the caller's alpha.
        targets[i][3] = 1.0f;
    }
    std::copy(diffuse, diffuse + 4, m_State.materialDiffuse);
    // Maps 0 to 1 onto an exponent of 0 to 128: 0.5 gives 64, and an input of 2 is clamped and
    // gives 128.
    m_State.materialShininess = std::clamp(shininess, 0.0f, 1.0f) * 128.0f;
}

void GfxDeviceGLES20::SetColor(const float color[4])
{
    std::copy(color, color + 4, m_State.color);
    // The colour also becomes the current immediate-mode colour, so vertices sent later without an
    // ImmediateColor of their own use it.
    ImmediateColor(color[0], color[1], color[2], color[3]);
}

void GfxDeviceGLES20::SetLight(int32_t index, const GfxVertexLight& light)
{
    // Four vertex lights are supported; a light with another index is ignored without a message.
    if (index < 0 || index > 3)
        return;
    m_State.lightKinds[index] = light.type;
    SetupVertexLight(*this, index, light);
}

// Lights from startLight on are switched off by giving them a black diffuse colour, so shaders
// that always add up four lights still get the right sum. With startLight 2, lights 2 and 3 are
// blackened; a negative value blackens all four.
void GfxDeviceGLES20::DisableLights(int32_t startLight)
{
    m_State.lightCount = std::min(startLight, gGraphicsCaps.maxLights);
    for (int i = std::max(m_State.lightCount, 0); i < 4; ++i)
    {
        m_BuiltinParamValues.SetVector(kShaderVecLight0Diffuse + i, 0, 0, 0, 0);
        // A direction along z (w is 0) instead of a zero vector, which a shader could not
        // normalise.
        m_BuiltinParamValues.SetVector(kShaderVecLight0Position + i, 0, 0, 1, 0);
    }
}

void GfxDeviceGLES20::SetAmbient(const float color[4])
{
    std::copy(color, color + 4, m_State.ambientColor);
    m_BuiltinParamValues.SetVector(kShaderVecLightModelAmbient, color[0], color[1], color[2], color[3]);
}

void GfxDeviceGLES20::EnableFog(const GfxFogParams& fog) { m_FogParams = fog; }

void GfxDeviceGLES20::DisableFog()
{
    // Tests against 0 and not for a positive mode, so the -1 left by InvalidateState is turned
    // into "off" too.
    if (m_FogParams.fogMode != 0)
    {
        m_FogParams.fogMode = 0;
        m_FogParams.density = 0.0f;
    }
}

// ---- Viewport and scissor ----

void GfxDeviceGLES20::SetViewport(int32_t x, int32_t y, int32_t width, int32_t height)
{
    const int32_t rect[4] = {x, y, width, height};
    // The record serves GetViewport; the surface code gets the rectangle as well and decides how
    // it reaches GL.
    std::copy(rect, rect + 4, m_State.viewport);
    SetViewportGLES20(x, y, width, height);
}

void GfxDeviceGLES20::GetViewport(int32_t out[4]) const { std::copy(m_State.viewport, m_State.viewport + 4, out); }

void GfxDeviceGLES20::SetScissorRect(int32_t x, int32_t y, int32_t width, int32_t height)
{
    if (m_State.scissorEnabled != 1)
    {
        glEnable(GL_SCISSOR_TEST);
        m_State.scissorEnabled = 1;
    }
    const int32_t rect[4] = {x, y, width, height};
    std::copy(rect, rect + 4, m_State.scissorRect);
    SetScissorRectGLES20(x, y, width, height);
}

void GfxDeviceGLES20::DisableScissor()
{
    // An unknown state (-1) also leads to the GL call, so after this the test is certain to be
    // off.
    if (m_State.scissorEnabled != 0)
    {
        glDisable(GL_SCISSOR_TEST);
        m_State.scissorEnabled = 0;
    }
}

void GfxDeviceGLES20::GetScissorRect(int32_t out[4]) const
{
    std::copy(m_State.scissorRect, m_State.scissorRect + 4, out);
}

// ---- Textures ----

void GfxDeviceGLES20::UpdateTexGenMasks(int32_t unit)
{
    const TextureUnitStateGLES& state = m_State.textureUnits[unit];
    // One bit per unit, unit 3 being 8. The masks let IsPositionRequiredForTexGenAny and its
    // normal counterpart answer with one comparison instead of a walk over the units.
    const uint32_t bit = 1u << unit;
    m_State.texGenPositionUnits =
        state.texGenUsesPosition ? (m_State.texGenPositionUnits | bit) : (m_State.texGenPositionUnits & ~bit);
    m_State.texGenNormalUnits =
        state.texGenUsesNormal ? (m_State.texGenNormalUnits | bit) : (m_State.texGenNormalUnits & ~bit);
}

// Binds a texture and leaves its unit active, even when the bind itself is skipped.
// SetTextureParams relies on this, because its glTexParameteri calls act on the active unit.
void GfxDeviceGLES20::SetTexture(int32_t, int32_t unit, int32_t, TextureID texture, int32_t dimension, float)
{
    if (unit < 0 || unit >= kGLESTextureUnitCount)
        return;
    const uint32_t name = GetGLESTextureName(texture);
    if (unit != m_State.activeTextureUnit)
    {
        glActiveTexture(GL_TEXTURE0 + GLenum(unit));
        m_State.activeTextureUnit = unit;
    }
    TextureUnitStateGLES& state = m_State.textureUnits[unit];
    // The record is believed only for units below the count. SetTexturesThreadable lowers the
    // count, and a unit above it is bound again.
    if (unit < m_State.textureUnitCount && state.glTexture == name)
        return;
    if (dimension == 4)
        glBindTexture(GL_TEXTURE_CUBE_MAP, name);
    else if (dimension == 2)
        glBindTexture(GL_TEXTURE_2D, name);
    RecordUnitBinding(unit, name, dimension);
}

void GfxDeviceGLES20::RecordUnitBinding(int32_t unit, uint32_t name, int32_t dimension)
{
    TextureUnitStateGLES& state = m_State.textureUnits[unit];
    // Grows the count to cover this unit, so binding unit 5 makes it 6. It is lowered only by
    // SetTexturesThreadable and by a reset.
    m_State.textureUnitCount = std::max(m_State.textureUnitCount, unit + 1);
    state.glTexture = name;
    state.dimension = dimension;
    if (state.texGen == -1)
        state.SetTexGen(0);
    UpdateTexGenMasks(unit);
}

void GfxDeviceGLES20::SetTextureParams(TextureID texture, int32_t dimension, int32_t filterMode, int32_t wrapMode,
                                       int32_t anisoLevel, bool hasMipMaps, int32_t)
{
    const GLenum target = dimension == 4 ? GL_TEXTURE_CUBE_MAP : (dimension == 2 ? GL_TEXTURE_2D : 0);
    // The texture needs a GL name before it can be bound, and it may not have been uploaded yet.
    EnsureGLESTextureName(texture);
    // Filter and wrap modes belong to the texture object in ES 2.0, so the texture is bound to
    // unit 0 first and unbound again afterwards.
    SetTexture(1, 0, 0, texture, dimension, INFINITY);
    ApplyTextureSamplingGLES(target, filterMode, wrapMode, anisoLevel, hasMipMaps);
    GetRealGfxDevice().SetTexture(1, 0, 0, TextureID(), 2, INFINITY);
}

void ApplyTextureSamplingGLES(uint32_t target, int32_t filterMode, int32_t wrapMode, int32_t anisoLevel,
                              bool hasMipMaps)
{
    // A dimension that is neither 2D nor cube arrives as target 0 and changes nothing.
    if (target != 0)
    {
        if (gGraphicsCaps.hasAnisoFilter)
            glTexParameteri(target, GL_TEXTURE_MAX_ANISOTROPY_EXT, std::min(anisoLevel, gGraphicsCaps.maxAnisoLevel));
        const GLint wrap = wrapMode == 1 ? GL_CLAMP_TO_EDGE : GL_REPEAT;
        glTexParameteri(target, GL_TEXTURE_WRAP_S, wrap);
        glTexParameteri(target, GL_TEXTURE_WRAP_T, wrap);
        if (filterMode == 2 && !hasMipMaps)
            filterMode = 1;
        const GLint magnify = filterMode == 0 ? GL_NEAREST : GL_LINEAR;
        static const GLint kMipFilters[3] = {GL_NEAREST_MIPMAP_NEAREST, GL_LINEAR_MIPMAP_NEAREST,
                                             GL_LINEAR_MIPMAP_LINEAR};
        // A minifying filter that uses mips makes a texture without a mip chain incomplete, and it
        // would then sample as black. With filter mode 1 a mipped texture gets
        // GL_LINEAR_MIPMAP_NEAREST, one without mips plain GL_LINEAR.
        const GLint minify = hasMipMaps ? kMipFilters[std::clamp(filterMode, 0, 2)] : magnify;
        glTexParameteri(target, GL_TEXTURE_MAG_FILTER, magnify);
        glTexParameteri(target, GL_TEXTURE_MIN_FILTER, minify);
    }
}

void GfxDeviceGLES20::SetTextureTransform(int32_t unit, int32_t dimension, int32_t texGenMode, bool identity,
                                          const float m[16])
{
    if (unit < 0 || unit >= kGLESTextureUnitCount)
        return;
    TextureUnitStateGLES& state = m_State.textureUnits[unit];
    state.SetTexGen(texGenMode);
    // A missing matrix is treated like identity, so the stored matrix is always usable.
    std::memcpy(state.matrix, identity || m == nullptr ? kIdentity : m, 64);
    state.identityMatrix = identity;
    // A 2D transform is projective when its bottom row (elements 3, 7, 11 and 15) is anything but
    // 0, 0, 0, 1. The coordinate then has to be divided by its last component.
    state.projected = dimension == 2 && !identity && m != nullptr &&
                      !(m[3] == 0.0f && m[7] == 0.0f && m[11] == 0.0f && m[15] == 1.0f);
    UpdateTexGenMasks(unit);
}

void GfxDeviceGLES20::UpdateExternalTextureFromNative(TextureID texture, intptr_t nativeTexture)
{
    SetGLESTextureName(texture, uint32_t(nativeTexture));
}

// The name is read before the deletion, because the unit records are searched for it afterwards.
// GL unbinds a deleted texture and may reuse its name; a stale record would make SetTexture skip
// the bind of a new texture with that name.
void GfxDeviceGLES20::DeleteTexture(TextureID texture)
{
    const uint32_t name = GetGLESTextureName(texture);
    if (name == 0)
        return;
    DeleteGLESTexture(texture);
    for (int i = 0; i < std::min<int>(gGraphicsCaps.maxTexCoords, kGLESTextureUnitCount); ++i)
        if (m_State.textureUnits[i].glTexture == name)
            m_State.textureUnits[i].Reset();
}

namespace
{
// On drivers that ask for it, waits for the GPU before a texture that already has a GL name is
// overwritten. One glFinish per frame is enough for the flag's purpose: EndFrame clears it, and
// first uploads do not trigger the wait.
void ReuploadGuard(bool& fired, TextureID texture)
{
    if (gGraphicsCaps.finishBeforeTextureReupload && !fired && GetGLESTextureName(texture) != 0)
    {
        glFinish();
        fired = true;
    }
}
} // namespace

void GfxDeviceGLES20::UploadTexture2D(TextureID texture, int32_t dimension, const uint8_t* data, int32_t dataSize,
                                      int32_t width, int32_t height, int32_t format, int32_t mipCount,
                                      uint32_t uploadFlags, int32_t skipMipLevels, int32_t, int32_t colorSpace)
{
    ReuploadGuard(m_ReuploadGuardFired, texture);
    UploadTexture2DGLES20(texture, dimension, data, dataSize, width, height, TextureFormat(format), mipCount,
                          uploadFlags, skipMipLevels, colorSpace);
    // The unit is forgotten as well as the binding, so the next SetTexture also calls
    // glActiveTexture.
    m_State.activeTextureUnit = -1;
    m_State.textureUnits[0].glTexture = 0xFFFFFFFFu;
}

void GfxDeviceGLES20::UploadTextureSubData2D(TextureID texture, const uint8_t* data, int32_t dataSize, int32_t mipLevel,
                                             int32_t x, int32_t y, int32_t width, int32_t height, int32_t format,
                                             int32_t colorSpace)
{
    ReuploadGuard(m_ReuploadGuardFired, texture);
    UploadTextureSubData2DGLES20(texture, data, dataSize, mipLevel, x, y, width, height, TextureFormat(format),
                                 colorSpace);
    m_State.activeTextureUnit = -1;
    m_State.textureUnits[0].glTexture = 0xFFFFFFFFu;
}

void GfxDeviceGLES20::UploadTextureCube(TextureID texture, const uint8_t* data, int32_t dataSize, int32_t faceDataSize,
                                        int32_t size, int32_t format, int32_t mipCount, uint32_t uploadFlags,
                                        int32_t colorSpace)
{
    ReuploadGuard(m_ReuploadGuardFired, texture);
    UploadTextureCubeGLES20(texture, data, dataSize, faceDataSize, size, TextureFormat(format), mipCount, uploadFlags,
                            colorSpace);
    m_State.activeTextureUnit = -1;
    m_State.textureUnits[0].glTexture = 0xFFFFFFFFu;
}

void GfxDeviceGLES20::UploadTexture3D(TextureID, const uint8_t*, int32_t, int32_t, int32_t, int32_t, int32_t, int32_t,
                                      uint32_t)
{
    ErrorString("3D textures are not supported by OpenGLES!");
}

intptr_t GfxDeviceGLES20::GetNativeTexturePointer(TextureID texture) { return intptr_t(GetGLESTextureName(texture)); }

// ---- Texture combiners ----

TextureCombinersHandle GfxDeviceGLES20::CreateTextureCombiners(int32_t count, const TexEnvCombiner* stages,
                                                               const PropertySheet*, bool, bool)
{
    // Attributes 0 to 2 carry position, colour and normal, and coordinates start at 3, so the
    // stage count is held against the attribute limit. With 8 attributes 4 stages pass and 5 are
    // refused. A refusal returns an empty handle, which the setters and the delete accept.
    if (count < 0 || count + 3 >= gGraphicsCaps.maxVertexAttribs || count > kGLESFixedFunctionStages ||
        (count > 0 && stages == nullptr))
        return TextureCombinersHandle();
    TextureCombinersGLES* record = VORNA_NEW(TextureCombinersGLES, VORNA_MEMLABEL(GfxDevice));
    record->count = count;
    // The stages are copied, so the caller's array may go away after the call.
    std::copy(stages, stages + count, record->stages);
    return TextureCombinersHandle(record);
}

void GfxDeviceGLES20::DeleteTextureCombiners(TextureCombinersHandle& combiners)
{
    DeleteGLESObject(static_cast<TextureCombinersGLES*>(combiners.object));
    combiners.Reset();
}

void GfxDeviceGLES20::SetTextureCombiners(TextureCombinersHandle combiners, const PropertySheet* props)
{
    const auto* record = static_cast<const TextureCombinersGLES*>(combiners.object);
    if (record == nullptr)
        return;
    // Clipped the same way as in SetTexturesThreadable, so the bindings and colours prepared here
    // cover every stage read there.
    const int n = std::min(record->count, gGraphicsCaps.maxTexCoords);
    TextureBinding bindings[kGLESFixedFunctionStages];
    float colors[kGLESFixedFunctionStages][4] = {};
    PrepareTextureCombinerStages(record->stages, n, props, bindings, &colors[0][0]);
    SetTexturesThreadable(combiners, bindings, &colors[0][0]);
}

// Binds textures, transforms and combine modes for each stage, then hands drawing back to the
// generated programs. The bindings must have an entry for each stage of the record, up to the
// coordinate limit.
void GfxDeviceGLES20::SetTexturesThreadable(TextureCombinersHandle combiners, const TextureBinding* bindings,
                                            const float* texelSizes)
{
    const auto* record = static_cast<const TextureCombinersGLES*>(combiners.object);
    if (record == nullptr)
        return;
    const int n = std::min(record->count, gGraphicsCaps.maxTexCoords);
    // Set before the loop, so SetTexture may trust its records for these units and skip textures
    // that are already bound.
    m_State.textureUnitCount = n;
    for (int i = 0; i < n; ++i)
    {
        const TextureBinding& binding = bindings[i];
        GetRealGfxDevice().SetTexture(1, i, i, binding.texture, binding.GetDimension(), binding.mipBias);
        // Only eight texture matrices are passed to the programs, so later units get a texture but
        // no transform.
        if (i <= 7)
            GetRealGfxDevice().SetTextureTransform(i, binding.GetDimension(), binding.GetTexGenMode(),
                                                   binding.IsIdentityMatrix(), binding.matrix);
        TextureUnitStateGLES& unit = m_State.textureUnits[i];
        // Four floats per stage, so stage 2 reads elements 8 to 11. They end up as the stage's
        // constant colour; without them the unit keeps its earlier one.
        if (texelSizes != nullptr)
            std::copy(texelSizes + 4 * i, texelSizes + 4 * i + 4, unit.envColor);
        unit.colorCombine = int32_t(record->stages[i].colorCombiner);
        unit.alphaCombine = int32_t(record->stages[i].alphaCombiner);
    }
    // Units past the last stage must not ask for generated coordinates any more. The limit of 32
    // matches the width of the masks, beyond which the shift would be undefined.
    for (int i = n; i < std::min<int>(gGraphicsCaps.maxTexCoords, 32); ++i)
    {
        m_State.texGenPositionUnits &= ~(1u << i);
        m_State.texGenNormalUnits &= ~(1u << i);
    }
    // Clearing the program makes the next draw use a generated fixed-function program.
    m_State.gpuProgram = nullptr;
    m_State.gpuProgramParams = nullptr;
    if (m_State.activeTextureUnit != 0)
    {
        glActiveTexture(GL_TEXTURE0);
        m_State.activeTextureUnit = 0;
    }
}

// ---- GPU programs ----

void GfxDeviceGLES20::SetShadersThreadable(const VertexChannelBindings*, GpuProgram* programs[6],
                                           const GpuProgramParameterSet* params[6], const uint8_t* paramsBuffers[6])
{
    // Slot 1 carries the linked GLSL program with both stages in it, so the other slots are not
    // read.
    GpuProgram* vertex = programs != nullptr ? programs[1] : nullptr;
    if (vertex != nullptr && vertex->GetProgramType() == kShaderTypeGLSLLinked && !vertex->m_NotSupported &&
        params != nullptr && params[1] != nullptr)
    {
        m_State.gpuProgram = static_cast<GlslGpuProgramGLES*>(vertex);
        m_State.gpuProgramParams = params[1];
        const int32_t size = params[1]->GetValuesSize();
        // The values are copied and the caller's buffer may be reused after the call. The
        // parameter set is only pointed to and must stay alive until the draws that use it are
        // done.
        m_State.gpuProgramParamBuffer.resize(size_t(std::max(size, 0)));
        if (size > 0 && paramsBuffers != nullptr && paramsBuffers[1] != nullptr)
            std::memcpy(m_State.gpuProgramParamBuffer.data(), paramsBuffers[1], size_t(size));
        return;
    }
    // Any other program type, an unsupported program or missing parameters fall back to the
    // generated fixed-function program.
    m_State.gpuProgram = nullptr;
    m_State.gpuProgramParams = nullptr;
    m_State.gpuProgramParamBuffer.clear();
}

void GfxDeviceGLES20::CreateShaderParameters(Velquin::SubProgram* subProgram, int32_t fogMode)
{
    if (subProgram == nullptr)
        return;
    GpuProgram* program = subProgram->GetGpuProgram();
    // The type is checked before the cast below, which is valid only for linked GLSL programs.
    if (program == nullptr || program->GetProgramType() != kShaderTypeGLSLLinked)
        return;
    // A negative fog mode, meaning none was chosen, is treated as mode 0.
    const int32_t mode = std::max(fogMode, 0);
    static_cast<GlslGpuProgramGLES*>(program)->GetFogVariant(mode, subProgram->GetParams(mode),
                                                             subProgram->GetChannels());
}

void GfxDeviceGLES20::DestroySubProgram(Velquin::SubProgram* subProgram) { delete subProgram; }

// ---- Buffers ----

VBO* GfxDeviceGLES20::CreateVBO() { return MakeVBO<GLES2VBO>(); }

void GfxDeviceGLES20::DeleteVBO(VBO* vbo) { FreeVBO<GLES2VBO>(vbo); }

DynamicVBO& GfxDeviceGLES20::GetDynamicVBO()
{
    // Made on first use and kept until the destructor frees it.
    if (m_State.dynamicVBO == nullptr)
        m_State.dynamicVBO = VORNA_NEW(DynamicGLES2VBO, VORNA_MEMLABEL(GfxDevice));
    return *m_State.dynamicVBO;
}

// ---- Draw preparation ----

FixedFunctionProgramGLES* GfxDeviceGLES20::SelectFixedFunctionProgram()
{
    // Turns the current state and fog mode into a key and returns the program generated for it. A
    // new key costs shader compilation in the middle of a draw; later draws with the same key only
    // search the map.
    FixedFunctionStateGLES key;
    const int fogMode = m_FogParams.fogMode;
    BuildFixedFunctionState(m_State, fogMode, key);
    auto found = m_Programs.find(key);
    if (found != m_Programs.end())
        return found->second.get();
    const int version = FixedFunctionGlslVersion();
    // The shader maps are searched separately from the program map, so a shader that is already
    // there is linked again and not compiled again.
    auto vertex = m_VertexShaders.find(key);
    if (vertex == m_VertexShaders.end())
    {
        const GLuint shader = glCreateShader(GL_VERTEX_SHADER);
        CompileShaderGLES(shader, 0, GenerateFixedFunctionVertexProgram(key, version).c_str(), "fixed function");
        vertex = m_VertexShaders.emplace(key, shader).first;
    }
    auto fragment = m_FragmentShaders.find(key);
    if (fragment == m_FragmentShaders.end())
    {
        const GLuint shader = glCreateShader(GL_FRAGMENT_SHADER);
        std::string text = GenerateFixedFunctionFragmentProgram(key, version);
        CompileShaderGLES(shader, 1, text.c_str(), "fixed function");
        fragment = m_FragmentShaders.emplace(key, shader).first;
    }
    auto program = std::make_unique<FixedFunctionProgramGLES>(vertex->second, fragment->second);
    // The raw pointer is taken before the map receives ownership. It stays valid until
    // DeleteFixedFunctionCaches empties the map.
    FixedFunctionProgramGLES* result = program.get();
    m_Programs.emplace(key, std::move(program));
    return result;
}

void GfxDeviceGLES20::ApplyDepthTest()
{
    const DeviceDepthState* state = m_State.currentDepthState;
    if (state == nullptr)
        return;
    const int32_t func = state->source.depthFunc;
    bool on = func != kFuncDisabled;
    // A test that cannot reject anything and writes nothing is switched off: "always", or "less or
    // equal" against a depth buffer still at its far clear value. With depth writes on it must
    // stay enabled, because GL writes no depth while the test is disabled.
    if (on && !state->source.depthWrite &&
        (func == kFuncAlways || (func == kFuncLEqual && DepthAtFarClearValue())))
        on = false;
    // The unknown state (-1) equals neither 0 nor 1, so after BeginFrame the call is made in any
    // case.
    if (int32_t(on) == m_State.depthTestEnabled)
        return;
    if (on)
        glEnable(GL_DEPTH_TEST);
    else
        glDisable(GL_DEPTH_TEST);
    m_State.depthTestEnabled = int32_t(on);
}

// Brings GL up to date for one draw: targets, depth test, built-in values, then the program with
// its matrices. Attributes and buffers are the caller's business. Program selection comes after
// the state values, since the generated program takes them when it is applied.
void GfxDeviceGLES20::BeforeDrawCall(bool immediateMode)
{
    // Comes first, so the pending target switch and its clears are done before anything is drawn
    // or the depth test is judged.
    ApplyTargets();
    ApplyDepthTest();
    // An unknown state (-1) counts as enabled, so the preparation is done rather than missed.
    if (m_State.depthTestEnabled != 0 || m_StencilTestEnabled != 0)
        BeforeDepthStencilTest();
    if (!immediateMode)
    {
        // For buffered draws the colour flag and topology come from the draw record.
        // DrawImmediateBatch has set both itself before calling.
        const GLESDrawRecord& record = GetGLESDrawRecord();
        m_State.vertexColorPresent = record.vertexColorPresent;
        m_State.currentTopology = record.topology;
    }
    float worldView[16];
    GetWorldViewMatrix(worldView);

    const FixedFunctionVectorIndices& v = VectorIndices();
    BuiltinShaderParamValues& values = m_BuiltinParamValues;
    if (m_State.lightingEnabled)
    {
        const float* colors[4] = {m_State.materialEmission, m_State.materialAmbient, m_State.materialDiffuse,
                                  m_State.materialSpecular};
        const int indices[4] = {v.emission, v.ambient, v.diffuse, v.specular};
        for (int i = 0; i < 4; ++i)
            if (indices[i] >= 0)
                values.SetVector(indices[i], colors[i][0], colors[i][1], colors[i][2], colors[i][3]);
        // The exponent is repeated in all four components, so a shader may read it from any of
        // them.
        const float s = m_State.materialShininess;
        if (v.shininess >= 0)
            values.SetVector(v.shininess, s, s, s, s);
    }
    if (m_FogParams.fogMode > 0)
    {
        const GfxFogParams& fog = m_FogParams;
        if (v.fogColor >= 0)
            values.SetVector(v.fogColor, fog.color[0], fog.color[1], fog.color[2], fog.color[3]);
        float z = 0.0f, w = 0.0f;
        const float range = fog.end - fog.start;
        // For linear fog, distance * z + w falls from 1 at the start to 0 at the end. Start 10 and
        // end 50 give z = -0.025 and w = 1.25. An almost empty range leaves both at 0 and avoids
        // dividing by zero.
        if (fog.fogMode == 1 && std::fabs(range) > 0.0001f)
        {
            z = -1.0f / range;
            w = fog.end / range;
        }
        if (v.fogParams >= 0)
            values.SetVector(v.fogParams, fog.density * 1.2011224f, fog.density * 1.442695f, z, w);
    }
    const float a = m_State.alphaRef;
    if (v.alphaRef >= 0)
        values.SetVector(v.alphaRef, a, a, a, a);

    // Without a GPU program: the constant colours, then the generated program of the state key.
    const float* c = m_State.color;
    if (v.ffColor >= 0)
        values.SetVector(v.ffColor, c[0], c[1], c[2], c[3]);
    for (int i = 0; i < 8 && v.envColor0 >= 0; ++i)
    {
        const float* e = m_State.textureUnits[i].envColor;
        values.SetVector(v.envColor0 + i, e[0], e[1], e[2], e[3]);
    }
    // With a GPU program its variant is bound and its values written first; otherwise the generated
    // program of the state key.
    GlslGpuProgramGLES* gpuProgram = static_cast<GlslGpuProgramGLES*>(m_State.gpuProgram);
    // Stays null when a GPU program is set; the branch that returns early below keeps it from
    // being used then.
    FixedFunctionProgramGLES* program = nullptr;
    int variant = 0;
    if (gpuProgram != nullptr)
        variant = gpuProgram->ApplyGLES(*static_cast<const GpuProgramParameterSet*>(m_State.gpuProgramParams),
                                        m_State.gpuProgramParamBuffer.empty() ? nullptr
                                                                              : m_State.gpuProgramParamBuffer.data(),
                                        FixedFunctionUniformBuffers());
    else
        program = SelectFixedFunctionProgram();

    // Per-draw matrices the programs may declare.
    float perDraw[kShaderPerDrawMatCount][16];
    // World-view maps object space to eye space; the projection is applied on top of it for the
    // combined matrix.
    std::memcpy(perDraw[kShaderInstanceMatMV], worldView, 64);
    Multiply(m_State.projectionMatrix, worldView, perDraw[kShaderInstanceMatMVP]);
    Transpose(worldView, perDraw[kShaderInstanceMatTransMV]);
    std::memcpy(perDraw[kShaderInstanceMatM], m_State.worldMatrix, 64);
    // For a uniform scale, the upper 3 x 3 is multiplied by the fourth component of the scale
    // vector before inverting. The normal matrix, the inverse transpose and the inverse world
    // matrix all include that factor; translations do not.
    const bool uniformScale = m_State.transformType == 1;
    const float scale = m_BuiltinParamValues.scale[3];
    {
        float source[16];
        std::memcpy(source, worldView, 64);
        if (uniformScale)
            ScaleUpper3x3(source, scale);
        float inverse[16];
        Invert(source, inverse);
        // The inverse transpose keeps normals perpendicular to their surface when the axes are
        // scaled differently.
        Transpose(inverse, perDraw[kShaderInstanceMatInvTransMV]);
        std::memcpy(perDraw[kShaderInstanceMatNormalMatrix], source, 64);
        std::memcpy(source, m_State.worldMatrix, 64);
        if (uniformScale)
            ScaleUpper3x3(source, scale);
        Invert(source, perDraw[kShaderInstanceMatInvM]);
    }
    for (int unit = 0; unit < 8; ++unit)
    {
        float* out = perDraw[kShaderInstanceMatTexture0 + unit];
        // Units without a texture still get a defined matrix, since a program may declare all
        // eight.
        if (unit >= m_State.textureUnitCount)
        {
            std::memcpy(out, kIdentity, 64);
            continue;
        }
        const TextureUnitStateGLES& state = m_State.textureUnits[unit];
        switch (state.texGen)
        {
        case kTexGenEyeLinear:
            // The texture matrix works on eye-space positions, so the object position goes through
            // world-view first.
            Multiply(state.matrix, worldView, out);
            break;
        case kTexGenCubeReflect:
        case kTexGenCubeNormal:
        {
            const float* w = m_State.worldMatrix;
            // The length of the world matrix's first column is taken as the object's scale. A
            // scale of 2 multiplies the three axis columns by 0.5, so reflected directions are not
            // stretched; a zero length leaves them as they are.
            const float length = std::sqrt(w[0] * w[0] + w[1] * w[1] + w[2] * w[2]);
            std::memcpy(out, worldView, 64);
            const float inverse = length > 0.0f ? 1.0f / length : 1.0f;
            for (int i = 0; i < 12; ++i)
                out[i] *= inverse;
            // Directions do not move with the object, so the translation is removed.
            out[12] = out[13] = out[14] = 0.0f;
            break;
        }
        case -1: // a unit below the count that nothing bound or transformed since the reset: no generation
        case kTexGenNone:
        case kTexGenSphereMap:
        case kTexGenObject:
            std::memcpy(out, state.identityMatrix ? kIdentity : state.matrix, 64);
            break;
        default:
        {
            char message[64];
            snprintf(message, sizeof(message), "Unknown TexGen mode %d", state.texGen);
            ErrorString(message);
        }
            // After the message the draw goes on with an untransformed coordinate.
            std::memcpy(out, kIdentity, 64);
            break;
        }
    }
    if (gpuProgram != nullptr)
    {
        const GpuProgramParameterSet& programParams =
            *static_cast<const GpuProgramParameterSet*>(m_State.gpuProgramParams);
        const BuiltinParamIndices& indices = programParams.GetBuiltinParams();
        UniformBufferSetGLES* uniformBuffers = FixedFunctionUniformBuffers();
        for (int i = 0; i < kShaderPerDrawMatCount; ++i)
        {
            const BuiltinMatrixParamIndex& index = indices.mat[i];
            // Only matrices that the program declares are written; the others have no valid index.
            if (!index.IsValid())
                continue;
            if (index.cbID != -1)
            {
                // A member of a uniform block: its columns at its offset (a 3 x 3 keeps three of four floats).
                if (uniformBuffers != nullptr)
                    WriteBlockValue(*uniformBuffers, programParams, FindConstantBufferPosition(programParams, index.cbID),
                                    index.gpuIndex, perDraw[i], index.rows == 3 ? 48 : 64);
                continue;
            }
            if (index.rows == 3)
            {
                const float* m = perDraw[i];
                // A plain 3 x 3 uniform wants nine packed floats, so the fourth element of each
                // column (3, 7 and 11) is left out. In a uniform block the columns keep their
                // padding instead.
                const float upper[9] = {m[0], m[1], m[2], m[4], m[5], m[6], m[8], m[9], m[10]};
                glUniformMatrix3fv(index.gpuIndex, 1, GL_FALSE, upper);
            }
            else
                glUniformMatrix4fv(index.gpuIndex, 1, GL_FALSE, perDraw[i]);
        }
        // The scale vector follows the same two ways as the matrices. In a block its size is four
        // bytes per component, so a dimension of 3 writes 12 bytes.
        if (indices.vec[0].IsValid() && indices.vec[0].cbID != -1)
        {
            if (uniformBuffers != nullptr)
                WriteBlockValue(*uniformBuffers, programParams, FindConstantBufferPosition(programParams, indices.vec[0].cbID),
                                indices.vec[0].gpuIndex, m_BuiltinParamValues.scale,
                                4 * std::clamp<int>(indices.vec[0].dim, 1, 4));
        }
        else if (indices.vec[0].IsValid())
        {
            const float* scaleVector = m_BuiltinParamValues.scale;
            switch (indices.vec[0].dim)
            {
            case 1:
                glUniform1fv(indices.vec[0].gpuIndex, 1, scaleVector);
                break;
            case 2:
                glUniform2fv(indices.vec[0].gpuIndex, 1, scaleVector);
                break;
            case 3:
                glUniform3fv(indices.vec[0].gpuIndex, 1, scaleVector);
                break;
            default:
                glUniform4fv(indices.vec[0].gpuIndex, 1, scaleVector);
                break;
            }
        }
        // The draw's property overrides, then the list is emptied.
        gpuProgram->ApplyPropertyOverrides(*static_cast<const GpuProgramParameterSet*>(m_State.gpuProgramParams),
                                           variant, m_MaterialProperties, m_MaterialPropertyValues);
        m_MaterialProperties.clear();
        m_MaterialPropertyValues.clear();
        // Comes after the matrices, the scale and the property overrides, so that the upload
        // contains all of them.
        if (uniformBuffers != nullptr)
            uniformBuffers->UploadAndBind();
        // The variant can be negative when none was applied; the first one's program is then
        // recorded.
        m_State.currentGLProgram = gpuProgram->GetGLProgram(std::max(variant, 0));
        return;
    }
    // The generated program receives all built-in vectors and the per-draw matrices in one call,
    // with the uniform buffers uploaded and bound last as above.
    program->Apply(values.vectors, perDraw, FixedFunctionUniformBuffers());
    m_State.currentGLProgram = program->GetProgram();
    if (UniformBufferSetGLES* buffers = FixedFunctionUniformBuffers())
        buffers->UploadAndBind();
}

// Coordinate generation is a matter of the generated programs only, so the answer is false while a
// GPU program is set, whatever the unit's mode says.
bool GfxDeviceGLES20::IsPositionRequiredForTexGen(int32_t unit) const
{
    return unit >= 0 && unit < m_State.textureUnitCount && m_State.gpuProgram == nullptr &&
           m_State.textureUnits[unit].texGenUsesPosition;
}

bool GfxDeviceGLES20::IsNormalRequiredForTexGen(int32_t unit) const
{
    return unit >= 0 && unit < m_State.textureUnitCount && m_State.gpuProgram == nullptr &&
           m_State.textureUnits[unit].texGenUsesNormal;
}

bool GfxDeviceGLES20::IsPositionRequiredForTexGenAny() const
{
    // The mask keeps its bits while a GPU program is set, so the program has to be checked too.
    return m_State.texGenPositionUnits != 0 && m_State.gpuProgram == nullptr;
}

bool GfxDeviceGLES20::IsNormalRequiredForTexGenAny() const
{
    return m_State.texGenNormalUnits != 0 && m_State.gpuProgram == nullptr;
}

// ---- Immediate mode ----

void GfxDeviceGLES20::ImmediateBegin(int32_t primitiveType)
{
    m_State.immediate.primitiveType = primitiveType;
    // Vertices left from a batch that was not ended are dropped. The current colour, normal and
    // coordinates carry over.
    m_State.immediate.vertices.clear();
}

void GfxDeviceGLES20::ImmediateNormal(float x, float y, float z)
{
    float* n = m_State.immediate.current.normal;
    n[0] = x, n[1] = y, n[2] = z;
}

void GfxDeviceGLES20::ImmediateColor(float r, float g, float b, float a)
{
    // The conversion cuts off instead of rounding: 0.5 becomes 127. Red goes into the lowest byte,
    // which on a little-endian machine gives the byte order red, green, blue, alpha that attribute
    // 1 reads.
    auto byte = [](float value) { return uint32_t(std::clamp(value, 0.0f, 1.0f) * 255.0f); };
    m_State.immediate.current.color = byte(r) | (byte(g) << 8) | (byte(b) << 16) | (byte(a) << 24);
}

void GfxDeviceGLES20::ImmediateTexCoordAll(float x, float y, float z)
{
    // 2.0 keeps 8 coordinates; 3.0 sets one per texture image unit.
    const int count = m_GLES30 ? std::clamp(gGraphicsCaps.maxTexImageUnits, 0, 32) : 8;
    for (int i = 0; i < count; ++i)
    {
        float* t = m_State.immediate.current.texCoords[i];
        t[0] = x, t[1] = y, t[2] = z;
    }
}

void GfxDeviceGLES20::ImmediateTexCoord(int32_t unit, float x, float y, float z)
{
    if (unit < 0 || unit > 7)
    {
        ErrorString("Invalid unit for texcoord");
        return;
    }
    float* t = m_State.immediate.current.texCoords[unit];
    t[0] = x, t[1] = y, t[2] = z;
}

void GfxDeviceGLES20::ImmediateVertex(float x, float y, float z)
{
    ImmediateModeGLES& immediate = m_State.immediate;
    const size_t n = immediate.VertexCount();
    // A long batch is split only between whole primitives. Triangles are flushed at 2046 vertices,
    // quads and lines at 2044, which keeps the quad indices within the prepared ones.
    const size_t boundary = immediate.primitiveType == kPrimitiveTriangles ? 3 : 4;
    if (n > 2043 && n % boundary == 0)
    {
        const int32_t type = immediate.primitiveType;
        // ImmediateEnd draws what was collected so far, and the vertex in hand then opens the next
        // batch with the same type.
        ImmediateEnd();
        ImmediateBegin(type);
    }
    float* p = immediate.current.position;
    p[0] = x, p[1] = y, p[2] = z;
    const auto* bytes = reinterpret_cast<const uint8_t*>(&immediate.current);
    // Appends the first vertexSize bytes of the current vertex, so position, normal, colour and
    // coordinates are captured as they stand now. They have to be set before this call.
    immediate.vertices.insert(immediate.vertices.end(), bytes, bytes + immediate.vertexSize);
}

void GfxDeviceGLES20::ImmediateEnd()
{
    ImmediateModeGLES& immediate = m_State.immediate;
    const size_t n = immediate.VertexCount();
    if (n == 0)
        return;
    // The attributes are set directly below, past the cache, so its records are dropped first.
    ResetVertexAttribCacheGLES(kGLESApi20, gGraphicsCaps.maxVertexAttribs);
    const size_t size = immediate.vertices.size();
    GetDynamicVBO();
    void* memory = LockDeviceStreamBuffer(GL_ARRAY_BUFFER, size, false);
    // Without stream memory the batch is given up: its vertices are dropped and nothing is drawn.
    if (memory == nullptr)
    {
        immediate.vertices.clear();
        return;
    }
    std::memcpy(memory, immediate.vertices.data(), size);
    const bool quads = immediate.primitiveType == kPrimitiveQuads;
    // Built at the first batch of quads and again after ResetApiState deleted it. 12288 bytes are
    // 6144 16-bit indices, enough for 1024 quads, while ImmediateVertex flushes at 511.
    if (quads && immediate.quadIndexBuffer == 0)
    {
        glGenBuffers(1, &immediate.quadIndexBuffer);
        glBindBuffer(GL_ELEMENT_ARRAY_BUFFER, immediate.quadIndexBuffer);
        glBufferData(GL_ELEMENT_ARRAY_BUFFER, 12288, immediate.quadIndices.data(), GL_STATIC_DRAW);
        RegisterGpuMemory(immediate.quadIndexBuffer, 12288, this);
    }
    const GLuint arrayBuffer = UnlockDeviceStreamBuffer(0, false);
    // Buffer 0 means that the vertices stay in client memory, so the attribute pointers are real
    // addresses. With a buffer they are offsets into it and start at 0.
    const uintptr_t base = arrayBuffer == 0 ? reinterpret_cast<uintptr_t>(memory) : 0;
    DrawImmediateBatch(kGLESApi20, arrayBuffer, base, immediate.quadIndexBuffer,
                       std::min(gGraphicsCaps.maxTexCoords, 8));
}

// Draws the collected vertices from a buffer or from client memory and empties the batch. The
// bindings and the attribute cache are reset at the end, so a following buffered draw sets its own
// from scratch.
void GfxDeviceGLES20::DrawImmediateBatch(int32_t api, uint32_t arrayBuffer, uintptr_t base, uint32_t quadIndexBuffer,
                                         int texCoordCount)
{
    ImmediateModeGLES& immediate = m_State.immediate;
    const int32_t maxAttribs = gGraphicsCaps.maxVertexAttribs;
    const bool quads = immediate.primitiveType == kPrimitiveQuads;
    glBindBuffer(GL_ARRAY_BUFFER, arrayBuffer);
    glBindBuffer(GL_ELEMENT_ARRAY_BUFFER, quads ? quadIndexBuffer : 0);
    const GLsizei stride = GLsizei(immediate.vertexSize);
    auto at = [base](size_t offset) { return reinterpret_cast<const void*>(base + offset); };
    glEnableVertexAttribArray(0);
    // One vertex holds the position at byte 0, the normal at 12, the colour at 24 and the
    // coordinates from 28 on, 12 bytes each. Coordinate 2 is at byte 52 and goes to attribute 5.
    // The layout must match the vertex that ImmediateVertex copies.
    glVertexAttribPointer(0, 3, GL_FLOAT, GL_FALSE, stride, at(0));
    glEnableVertexAttribArray(2);
    glVertexAttribPointer(2, 3, GL_FLOAT, GL_FALSE, stride, at(12));
    glEnableVertexAttribArray(1);
    glVertexAttribPointer(1, 4, GL_UNSIGNED_BYTE, GL_TRUE, stride, at(24));
    // Coordinates beyond the attribute limit are left out: with 8 attributes the loop stops after
    // coordinate 4.
    for (int i = 0; i < texCoordCount && i + 3 < maxAttribs; ++i)
    {
        glEnableVertexAttribArray(GLuint(i + 3));
        glVertexAttribPointer(GLuint(i + 3), 3, GL_FLOAT, GL_FALSE, stride, at(28 + 12 * size_t(i)));
    }
    m_State.vertexColorPresent = true;
    static const int32_t kTopology[4] = {kPrimitiveTriangles, kPrimitiveTriangleStrip, kPrimitiveQuads,
                                         kPrimitiveLines};
    // Clamped because the value indexes a table of four; the switch below draws an unknown type as
    // lines.
    m_State.currentTopology = kTopology[std::clamp(immediate.primitiveType, 0, 3)];
    BeforeDrawCall(true);
    const GLsizei count = GLsizei(immediate.VertexCount());
    switch (immediate.primitiveType)
    {
    case kPrimitiveTriangles:
        glDrawArrays(GL_TRIANGLES, 0, count);
        m_Stats.AddDrawCall(count / 3, count);
        break;
    case kPrimitiveTriangleStrip:
        glDrawArrays(GL_TRIANGLE_STRIP, 0, count);
        m_Stats.AddDrawCall(std::max(count - 2, 0), count);
        break;
    case kPrimitiveQuads:
        // Each four vertices become two triangles through six indices, so 8 vertices draw 12
        // indices. The statistics count count / 2 triangles for the same reason.
        glDrawElements(GL_TRIANGLES, (count / 4) * 6, GL_UNSIGNED_SHORT, nullptr);
        m_Stats.AddDrawCall(count / 2, count);
        break;
    default:
        glDrawArrays(GL_LINES, 0, count);
        m_Stats.AddDrawCall(count / 2, count);
        break;
    }
    glBindBuffer(GL_ARRAY_BUFFER, 0);
    glBindBuffer(GL_ELEMENT_ARRAY_BUFFER, 0);
    ResetVertexAttribCacheGLES(GLESApi(api), maxAttribs);
    // Emptied only after the draw, as the vertex count is still needed above. A second
    // ImmediateEnd then finds nothing to draw.
    immediate.vertices.clear();
}

// ---- Render targets ----

RenderSurfaceHandle GfxDeviceGLES20::CreateRenderColorSurface(TextureID texture, int32_t width, int32_t height,
                                                              int32_t samples, int32_t, int32_t dimension,
                                                              int32_t format, uint32_t createFlags)
{
    return RenderSurfaceHandle(
        CreateRenderColorSurfaceGLES20(texture, width, height, samples, dimension, format, createFlags));
}

RenderSurfaceHandle GfxDeviceGLES20::CreateRenderDepthSurface(TextureID texture, int32_t width, int32_t height,
                                                              int32_t samples, int32_t, int32_t depthFormat,
                                                              uint32_t createFlags)
{
    return RenderSurfaceHandle(
        CreateRenderDepthSurfaceGLES20(texture, width, height, samples, depthFormat, createFlags));
}

// Accepts an empty handle and empties the caller's. The state caches are reset afterwards, so
// colour, lights, fog and textures have to be set again before the next draw.
void GfxDeviceGLES20::DestroyRenderSurface(RenderSurfaceHandle& surface)
{
    if (!surface.IsValid())
        return;
    DestroyRenderSurfaceGLES20(static_cast<RenderSurfaceGLES20*>(surface.object));
    surface.Reset();
    InvalidateState();
}

void GfxDeviceGLES20::SetRenderTargets(int32_t count, RenderSurfaceHandle* colors, RenderSurfaceHandle depth,
                                       int32_t mipLevel, int32_t cubemapFace)
{
    if (m_State.scratchFramebuffers[0] == 0 && gGraphicsCaps.hasRenderToTexture)
        glGenFramebuffers(1, &m_State.scratchFramebuffers[0]);
    RenderSurfaceGLES20* surfaces[4] = {nullptr, nullptr, nullptr, nullptr};
    for (int i = 0; i < std::clamp(count, 0, 4); ++i)
        surfaces[i] = static_cast<RenderSurfaceGLES20*>(colors[i].object);
    // The colour mask depends on the target's format and sample count, so after a change the blend
    // state is forgotten and the next SetBlendState works the mask out again.
    if (SetRenderTargetsGLES20(count, surfaces, static_cast<RenderSurfaceGLES20*>(depth.object), mipLevel, cubemapFace))
        m_State.currentBlendState = nullptr;
}

void GfxDeviceGLES20::ResolveColorSurface(RenderSurfaceHandle source, RenderSurfaceHandle destination)
{
    EnsureScratchFramebuffers();
    ResolveColorSurfaceGLES20(static_cast<RenderSurfaceGLES20*>(source.object),
                              static_cast<RenderSurfaceGLES20*>(destination.object));
}

// Both versions: the texture of a mip-mapped colour surface gets its chain from level 0. The unit 0
// binding is put back, so the device's cache of bound textures stays true.
void GenerateSurfaceMipsGLES(const RenderSurfaceBase* surface)
{
    if (surface == nullptr || !surface->colorSurface || surface->backBuffer || surface->textureID.m_ID == 0 ||
        (surface->createFlags & 0x02) == 0 || surface->samples > 1)
        return;
    const GLuint name = GetGLESTextureName(surface->textureID);
    if (name == 0)
        return;
    const bool cube = surface->dimension == 4;
    const GLenum target = cube ? GL_TEXTURE_CUBE_MAP : GL_TEXTURE_2D;
    // The active unit is saved before unit 0 is selected, and the old binding is read only after
    // that, since GL reports the binding of the active unit. They are put back in the reverse
    // order.
    GLint activeUnit = GL_TEXTURE0, previous = 0;
    glGetIntegerv(GL_ACTIVE_TEXTURE, &activeUnit);
    glActiveTexture(GL_TEXTURE0);
    glGetIntegerv(cube ? GL_TEXTURE_BINDING_CUBE_MAP : GL_TEXTURE_BINDING_2D, &previous);
    glBindTexture(target, name);
    glGenerateMipmap(target);
    glBindTexture(target, GLuint(previous));
    glActiveTexture(GLenum(activeUnit));
}

void GfxDeviceGLES20::RegenerateSurfaceMips(RenderSurfaceHandle color)
{
    // Targets reach GL late: a clear or switch still pending must land in level 0 first.
    ApplyRenderTargetsGLES20();
    GenerateSurfaceMipsGLES(static_cast<const RenderSurfaceBase*>(color.object));
}

void GfxDeviceGLES20::DiscardContents(RenderSurfaceHandle& surface)
{
    DiscardContentsGLES20(static_cast<RenderSurfaceGLES20*>(surface.object));
}

RenderSurfaceHandle GfxDeviceGLES20::GetActiveRenderColorSurface(int32_t index)
{
    // ES 2.0 has a single colour target here, so an index other than 0 gives an empty handle.
    return RenderSurfaceHandle(index == 0 ? GetActiveRenderColorSurfaceGLES20() : nullptr);
}

RenderSurfaceHandle GfxDeviceGLES20::GetActiveRenderDepthSurface()
{
    return RenderSurfaceHandle(GetActiveRenderDepthSurfaceGLES20());
}

// The active colour surface's format; with none active (or the back buffer before its bits were read), the
// format of the colour bits now bound.
int32_t GfxDeviceGLES20::GetDefaultRTFormat() const
{
    const RenderSurfaceGLES20* color = GetActiveRenderColorSurfaceGLES20();
    const int32_t format = color == nullptr || (color->backBuffer && !IsBackBufferKnownGLES20())
                               ? BackBufferColorFormatFromBoundBitsGLES20()
                               : color->format;
    // A format that is out of range or not supported for rendering falls back to format 0.
    return format >= 0 && format < kCapsRenderTextureFormatCount && gGraphicsCaps.supportsRenderTextureFormat[format]
               ? format
               : 0;
}

int32_t GfxDeviceGLES20::GetDefaultHDRRTFormat() const
{
    // Without support for format 2 the ordinary default is used, so the caller gets a format in
    // either case.
    return gGraphicsCaps.supportsRenderTextureFormat[2] ? 2 : GetDefaultRTFormat();
}

// ---- Frames and the context ----

void GfxDeviceGLES20::BeginFrame()
{
    SetInsideFrame(true);
    // A present whose read-back still waits is read before this frame can draw over its pixels, wherever the
    // frame is begun.
    HostFinishPresentedFrame();
    // The shell's present between frames sets the depth test itself.
    m_State.depthTestEnabled = -1;
    // Without surfaces from the shell, the framebuffer bound at the start of a frame is the one the shell
    // presents from.
    if (GetActiveRenderColorSurfaceGLES20() == GetBackBufferColorSurfaceGLES20())
        CaptureBoundBackBufferGLES20();
    // Comes after the capture above, so the back buffer's framebuffer is already known when it is
    // made active.
    MakeBackBufferActiveWithClearGLES20();
}

void GfxDeviceGLES20::EndFrame()
{
    // The back buffer's depth is not needed after the frame, and discarding it can spare a tiled
    // GPU from storing it. This is done only while that surface is still the active one.
    if (GetActiveRenderDepthSurfaceGLES20() == GetBackBufferDepthSurfaceGLES20())
        DiscardContentsGLES20(GetBackBufferDepthSurfaceGLES20());
    // Allows the wait before a texture re-upload once more in the next frame.
    m_ReuploadGuardFired = false;
    SetInsideFrame(false);
    if (FillReportEnabledGLES())
        EndFillFrameGLES();
}

void GfxDeviceGLES20::PresentFrame()
{
    // The player hands the frame to the shell's present callback right after this call.
    ApplyRenderTargetsGLES20();
}

void GfxDeviceGLES20::FinishRendering() { glFinish(); }

void GfxDeviceGLES20::AcquireThreadOwnership()
{
    // A context can be current on one thread at a time, so the former thread has to call
    // ReleaseThreadOwnership first.
    if (m_Context != nullptr)
        GlesContext::SetCurrent(m_Context);
}

void GfxDeviceGLES20::ReleaseThreadOwnership() { GlesContext::SetCurrent(nullptr); }

void GfxDeviceGLES20::BeforePluginRender() { ReapplyRenderTargetsGLES20(); }

bool GfxDeviceGLES20::CaptureScreenshot(int32_t left, int32_t bottom, int32_t width, int32_t height, uint8_t* rgba32)
{
    // Pending target changes are carried out first, so the pixels come from the intended
    // framebuffer. The destination needs four bytes per pixel: 64 x 32 takes 8192 bytes.
    ApplyRenderTargetsGLES20();
    glReadPixels(left, bottom, width, height, GL_RGBA, GL_UNSIGNED_BYTE, rgba32);
    return true;
}

void GfxDeviceGLES20::EnsureScratchFramebuffers()
{
    if (!gGraphicsCaps.hasRenderToTexture)
        return;
    // Creates only the names that are still 0, so repeated calls cost nothing and names zeroed by
    // a reload are made anew.
    for (GLuint& framebuffer : m_State.scratchFramebuffers)
        if (framebuffer == 0)
            glGenFramebuffers(1, &framebuffer);
}

bool GfxDeviceGLES20::ReadbackImage(ImageReference& image, int32_t left, int32_t bottom, int32_t width, int32_t height,
                                    int32_t destX, int32_t destY)
{
    EnsureScratchFramebuffers();
    const bool read = ReadbackImageGLES20(image, left, bottom, width, height, destX, destY);
    // A multisampled target's resolved copy was made on unit 0.
    m_State.activeTextureUnit = 0;
    m_State.textureUnits[0].glTexture = 0xFFFFFFFFu;
    return read;
}

void GfxDeviceGLES20::GrabIntoRenderTexture(RenderSurfaceHandle, RenderSurfaceHandle destination, int32_t x, int32_t y,
                                            int32_t width, int32_t height)
{
    EnsureScratchFramebuffers();
    GrabIntoRenderTextureGLES20(static_cast<RenderSurfaceGLES20*>(destination.object), x, y, width, height);
    // The grab works with unit 0 directly, so that unit is recorded as active and its texture as
    // unknown.
    m_State.activeTextureUnit = 0;
    m_State.textureUnits[0].glTexture = 0xFFFFFFFFu;
}

// Rebuilds GL objects after their contents were lost. The buffers are forgotten before new ones
// are made, and the state is invalidated last, once the old programs and framebuffers are no
// longer recorded.
void GfxDeviceGLES20::ReloadDeviceResources()
{
    ForgetAllBuffers();
    GetDynamicVBO().RecreateBuffers();
    ReloadResourcesOfKinds(kReloadTextures | kReloadShaders | kReloadRenderTextures);
    DeleteFixedFunctionCaches(true);
    ForgetFramebuffersGLES20();
    // Set to 0 without a delete call; SetRenderTargets and EnsureScratchFramebuffers generate new
    // names when they find 0.
    m_State.scratchFramebuffers[0] = m_State.scratchFramebuffers[1] = 0;
    InvalidateState();
}

// ---- Creation ----

GfxDevice* CreateGLES20Device()
{
    // The capability queries and the constructor make GL calls, so without a current context no
    // device is made and the caller gets null.
    if (GlesContext::Current() == nullptr)
        return nullptr;
    // Has to come before the construction, as the device's constructor already reads
    // gGraphicsCaps, for example for the number of vertex attributes.
    InitCapsGLES20(gGraphicsCaps);
    RegisterGlslGpuProgramBuilderGLES();
    return VORNA_NEW(GfxDeviceGLES20, VORNA_MEMLABEL(GfxDevice));
}

void RegisterGLES20DeviceCreator()
{
    RegisterGfxDeviceCreator(kGfxRendererOpenGLES20, &CreateGLES20Device);
    // Both renderer ids lead to the same device, which reports kGfxRendererOpenGLES20 in either
    // case.
    RegisterGfxDeviceCreator(kGfxRendererOpenGLES20Alt, &CreateGLES20Device);
}
