// OpenGL ES 3.0 render surfaces and framebuffers.
//
// Rules kept: "resolve on store" needs `hasMultisampledRenderToTexture` and both entry points, else a multisampled
// colour surface is a multisampled renderbuffer resolved by blitting; destroying a shell surface never deletes the
// shell's texture; framebuffer names adopted from the shell are never deleted by the caches.
#include "Runtime/GLES/RenderSurfaceGLES30.h"

#include <GLES3/gl3.h>

#include <algorithm>
#include <vector>

#include "Runtime/GfxDevice/GfxDevice.h"
#include "Runtime/GfxDevice/GraphicsCaps.h"
#include "Runtime/GLES/GLExtensionFunctions.h"
#include "Runtime/GLES/RenderSurfaceGLES20.h"
#include "Runtime/GLES/TextureUploadGLES.h"
#include "Runtime/Log/Log.h"

namespace
{
// Turns render-texture requests into GL textures or renderbuffers, and combines those surfaces
// into framebuffers cached by their attachments. A surface comes from the Create functions,
// SetRenderTargets looks up or builds the framebuffer for a set of them, and BindFramebuffer makes
// it current together with its draw buffers and waiting discards. m_Current and
// m_BackBufferFramebuffer are plain pointers into the cache, so code that erases entries resets
// them. Cache keys hold raw surface pointers, so framebuffers using a surface have to go before
// the surface is deleted. Most calls need the GL context current.
const uint32_t kCreateSRGB = 0x04;
const uint32_t kCreateShadow = 0x08;
const uint32_t kCreateNoStorage = 0x40;
// A bit in surfaceFlags: DiscardContents sets it on a surface that is not attached to the current
// framebuffer, and the next BindFramebuffer that includes the surface invalidates the contents and
// clears the bit.
const uint32_t kDiscardPending = 1;

// Multisampled storage through the multisampled render-to-texture extension (resolve on store).
bool ResolvesOnStore()
{
    return gGraphicsCaps.hasMultisampledRenderToTexture && gGL != nullptr &&
           gGL->renderbufferStorageMultisample != nullptr && gGL->framebufferTexture2DMultisample != nullptr;
}

// Decides whether a depth attachment is also attached as the stencil. Attaching a depth-only
// format such as GL_DEPTH_COMPONENT16 to the stencil point would leave the framebuffer incomplete.
bool HasStencil(uint32_t internalFormat)
{
    return internalFormat == GL_DEPTH24_STENCIL8 || internalFormat == GL_DEPTH32F_STENCIL8;
}

// Maps a face that was not chosen to a real one: -1 becomes 0 and 7 becomes 5, so the result can
// index six faces or be added to GL_TEXTURE_CUBE_MAP_POSITIVE_X.
int32_t ClampFace(int32_t face) { return std::clamp(face, 0, 5); }

// With a maximum of 4, a request for 8 samples gives 4 and a request for 0 gives 1. The inner max
// keeps the upper bound at 1 or more when the caps report 0, because std::clamp needs its low
// bound not above its high one.
int32_t ClampSamples(int32_t samples) { return std::clamp(samples, 1, std::max(gGraphicsCaps.maxSamples, 1)); }

// Allocates level 0 without data for the texture bound to the target. ES 3.0 checks the internal
// format against the format and type even when the data pointer is null, hence the table lookup.
void TexImage(GLenum target, uint32_t internalFormat, int32_t width, int32_t height)
{
    uint32_t format = 0, type = 0;
    FormatAndTypeForInternalGLES30(internalFormat, format, type);
    glTexImage2D(target, 0, GLint(internalFormat), width, height, 0, format, type, nullptr);
}

const char* StatusName(GLenum status)
{
    switch (status)
    {
    case GL_FRAMEBUFFER_COMPLETE:
        return "COMPLETE";
    case GL_FRAMEBUFFER_INCOMPLETE_ATTACHMENT:
        return "INCOMPLETE_ATTACHMENT";
    case GL_FRAMEBUFFER_INCOMPLETE_MISSING_ATTACHMENT:
        return "INCOMPLETE_MISSING_ATTACHMENT";
    case GL_FRAMEBUFFER_INCOMPLETE_DIMENSIONS:
        return "INCOMPLETE_DIMENSIONS";
    case GL_FRAMEBUFFER_UNSUPPORTED:
        return "UNSUPPORTED";
    default:
        return "unknown error";
    }
}

GLint BoundFramebuffer()
{
    GLint name = 0;
    glGetIntegerv(GL_FRAMEBUFFER_BINDING, &name);
    return name;
}

// Fills the fields common to the surface kinds. The constructors for real storage pass true for
// color, and the depth creation functions set colorSurface to false afterwards.
void FillBase(RenderSurfaceGLES30& s, TextureID texture, int32_t width, int32_t height, int32_t samples,
              int32_t dimension, uint32_t internalFormat, bool color)
{
    s.textureID = texture;
    s.width = width;
    s.height = height;
    s.samples = samples;
    s.dimension = dimension;
    s.internalFormat = internalFormat;
    s.colorSurface = color;
}
} // namespace

// Maps a render-texture format index to a sized GL format. Negative indices and the empty entries
// 1 and 3 give 0, and indices from 20 up fall back to GL_RGBA8. The sRGB request changes format 0
// alone; format 2 with srgb set is still GL_RGBA16F.
uint32_t RenderTextureInternalFormatGLES30(int32_t format, bool srgb)
{
    static const GLenum kTable[20] = {GL_RGBA8, 0,          GL_RGBA16F, 0,           GL_RGB565,
                                      GL_RGBA4, GL_RGB5_A1, GL_RGBA8,   GL_RGB10_A2, GL_R11F_G11F_B10F,
                                      GL_RGBA8, GL_RGBA32F, GL_RG32F,   GL_RG16F,    GL_R32F,
                                      GL_R16F,  GL_R8,      GL_RGBA32I, GL_RG32I,    GL_R32I};
    if (format == 0 && srgb)
        return GL_SRGB8_ALPHA8;
    if (format < 0)
        return 0;
    return format < 20 ? kTable[format] : GL_RGBA8;
}

// Finds the pixel format and type that go with an internal format in glTexImage2D. Both outputs
// are 0 when the format is not in the table, and also for GL_STENCIL_INDEX8, whose row holds
// zeros.
void FormatAndTypeForInternalGLES30(uint32_t internalFormat, uint32_t& format, uint32_t& type)
{
    struct Row
    {
        GLenum internal, format, type;
    };
    static const Row kRows[] = {
        {GL_RGBA8, GL_RGBA, GL_UNSIGNED_BYTE},
        {GL_SRGB8_ALPHA8, GL_RGBA, GL_UNSIGNED_BYTE},
        {GL_RGB8, GL_RGB, GL_UNSIGNED_BYTE},
        {GL_RGB565, GL_RGB, GL_UNSIGNED_SHORT_5_6_5},
        {GL_RGBA4, GL_RGBA, GL_UNSIGNED_SHORT_4_4_4_4},
        {GL_RGB5_A1, GL_RGBA, GL_UNSIGNED_SHORT_5_5_5_1},
        {GL_RGB10_A2, GL_RGBA, GL_UNSIGNED_INT_2_10_10_10_REV},
        {GL_R11F_G11F_B10F, GL_RGB, GL_UNSIGNED_INT_10F_11F_11F_REV},
        {GL_RGBA16F, GL_RGBA, GL_HALF_FLOAT},
        {GL_RGBA32F, GL_RGBA, GL_FLOAT},
        {GL_RG32F, GL_RG, GL_FLOAT},
        {GL_RG16F, GL_RG, GL_HALF_FLOAT},
        {GL_R32F, GL_RED, GL_FLOAT},
        {GL_R16F, GL_RED, GL_HALF_FLOAT},
        {GL_R8, GL_RED, GL_UNSIGNED_BYTE},
        {GL_RGBA32I, GL_RGBA_INTEGER, GL_INT},
        {GL_RG32I, GL_RG_INTEGER, GL_INT},
        {GL_R32I, GL_RED_INTEGER, GL_INT},
        {GL_DEPTH_COMPONENT16, GL_DEPTH_COMPONENT, GL_UNSIGNED_SHORT},
        {GL_DEPTH_COMPONENT24, GL_DEPTH_COMPONENT, GL_UNSIGNED_INT},
        {GL_DEPTH24_STENCIL8, GL_DEPTH_STENCIL, GL_UNSIGNED_INT_24_8},
        {GL_STENCIL_INDEX8, 0, 0},
    };
    format = type = 0;
    for (const Row& row : kRows)
        if (row.internal == internalFormat)
        {
            format = row.format;
            type = row.type;
            return;
        }
}

// Reads the colour bits of the framebuffer bound at the time of the call, so the one of interest
// must be bound first. The match is exact: 8/8/8/0 gives GL_RGB8, 8/8/8/8 gives GL_RGBA8, and a
// combination not listed, such as 10/10/10/2, gives 0.
uint32_t BackBufferInternalFormatGLES30()
{
    int32_t bits[4];
    BoundColorBitsGLES(bits);
    const int32_t r = bits[0], g = bits[1], b = bits[2], a = bits[3];
    if (r == 4 && g == 4 && b == 4 && a == 4)
        return GL_RGBA4;
    if (r == 5 && g == 5 && b == 5 && a == 1)
        return GL_RGB5_A1;
    if (r == 5 && g == 6 && b == 5 && a == 0)
        return GL_RGB565;
    if (r == 8 && g == 8 && b == 8 && a == 0)
        return GL_RGB8;
    if (r == 8 && g == 8 && b == 8 && a == 8)
        return GL_RGBA8;
    return 0;
}

// ---- Surfaces ----

RenderTexture2DGLES30::RenderTexture2DGLES30(TextureID texture, int32_t width, int32_t height, int32_t samples,
                                             uint32_t internal, bool createStorage)
{
    FillBase(*this, texture, width, height, samples, 2, internal, true);
    kind = kSurface2DTexture;
    // A shell's texture already has its storage, so NewSystemSurface passes false here and the
    // texture is left untouched.
    if (!createStorage)
        return;
    glActiveTexture(GL_TEXTURE0);
    glBindTexture(GL_TEXTURE_2D, EnsureGLESTextureName(texture));
    TexImage(GL_TEXTURE_2D, internal, width, height);
    // The texture has level 0 alone, and GL's default minifying filter uses mipmaps, which would
    // make it incomplete and unusable for sampling. Nearest filtering also suits formats that
    // cannot be filtered, such as the integer ones.
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_NEAREST);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_NEAREST);
    glBindTexture(GL_TEXTURE_2D, 0);
}

RenderTexture2DGLES30::~RenderTexture2DGLES30()
{
    // Deleting the surface deletes its GL texture through the id. DestroySystemSurface clears
    // textureID first, which is how a shell's texture survives its record.
    if (textureID.m_ID != 0)
        DeleteGLESTexture(textureID);
}

void RenderTexture2DGLES30::AttachAsColor(uint32_t attachmentIndex, int32_t)
{
    const GLuint name = GetGLESTextureName(textureID);
    // The texture itself holds one sample per pixel. With the extension the sample count is given
    // at attachment time, and the driver keeps the multisampled data and resolves it into the
    // texture on store. The face argument has no use for a 2D texture.
    if (samples > 1 && ResolvesOnStore())
        gGL->framebufferTexture2DMultisample(GL_FRAMEBUFFER, GL_COLOR_ATTACHMENT0 + attachmentIndex, GL_TEXTURE_2D,
                                             name, 0, samples);
    else
        glFramebufferTexture2D(GL_FRAMEBUFFER, GL_COLOR_ATTACHMENT0 + attachmentIndex, GL_TEXTURE_2D, name, 0);
}

void RenderTexture2DGLES30::AttachAsDepth(int32_t)
{
    const GLuint name = GetGLESTextureName(textureID);
    glFramebufferTexture2D(GL_FRAMEBUFFER, GL_DEPTH_ATTACHMENT, GL_TEXTURE_2D, name, 0);
    // ES 3.0 has separate depth and stencil attachment points, so a packed format is attached to
    // both under the same name.
    if (HasStencil(internalFormat))
        glFramebufferTexture2D(GL_FRAMEBUFFER, GL_STENCIL_ATTACHMENT, GL_TEXTURE_2D, name, 0);
}

// Cube textures are made with one sample, and the six faces get storage of the same size and
// format, which a cube map needs to be complete. Texture unit 0 is left active with no cube map
// bound.
RenderTextureCubeGLES30::RenderTextureCubeGLES30(TextureID texture, int32_t size, uint32_t internal)
{
    FillBase(*this, texture, size, size, 1, 4, internal, true);
    kind = kSurfaceCubeTexture;
    glActiveTexture(GL_TEXTURE0);
    glBindTexture(GL_TEXTURE_CUBE_MAP, EnsureGLESTextureName(texture));
    for (int face = 0; face < 6; ++face)
        TexImage(GL_TEXTURE_CUBE_MAP_POSITIVE_X + GLenum(face), internal, size, size);
    glTexParameteri(GL_TEXTURE_CUBE_MAP, GL_TEXTURE_MIN_FILTER, GL_NEAREST);
    glTexParameteri(GL_TEXTURE_CUBE_MAP, GL_TEXTURE_MAG_FILTER, GL_NEAREST);
    glBindTexture(GL_TEXTURE_CUBE_MAP, 0);
}

void RenderTextureCubeGLES30::AttachAsColor(uint32_t attachmentIndex, int32_t face)
{
    glFramebufferTexture2D(GL_FRAMEBUFFER, GL_COLOR_ATTACHMENT0 + attachmentIndex,
                           GL_TEXTURE_CUBE_MAP_POSITIVE_X + GLenum(ClampFace(face)), GetGLESTextureName(textureID), 0);
}

void RenderTextureCubeGLES30::AttachAsDepth(int32_t face)
{
    const GLenum target = GL_TEXTURE_CUBE_MAP_POSITIVE_X + GLenum(ClampFace(face));
    const GLuint name = GetGLESTextureName(textureID);
    glFramebufferTexture2D(GL_FRAMEBUFFER, GL_DEPTH_ATTACHMENT, target, name, 0);
    if (HasStencil(internalFormat))
        glFramebufferTexture2D(GL_FRAMEBUFFER, GL_STENCIL_ATTACHMENT, target, name, 0);
}

// A nonzero name takes over an existing renderbuffer: no storage is allocated and the adopted flag
// keeps the destructor from deleting it. With name 0 a renderbuffer is generated and allocated
// here, and it stays bound to GL_RENDERBUFFER afterwards.
RenderBufferGLES30::RenderBufferGLES30(int32_t width, int32_t height, int32_t samples, uint32_t internal, uint32_t name)
{
    FillBase(*this, TextureID(), width, height, samples, 2, internal, true);
    kind = kSurfaceRenderbuffer;
    if (name != 0)
    {
        renderbuffer = name;
        adopted = true;
        return;
    }
    glGenRenderbuffers(1, &renderbuffer);
    glBindRenderbuffer(GL_RENDERBUFFER, renderbuffer);
    if (samples < 2)
        glRenderbufferStorage(GL_RENDERBUFFER, internal, width, height);
    else if (ResolvesOnStore())
        gGL->renderbufferStorageMultisample(GL_RENDERBUFFER, samples, internal, width, height);
    else
        glRenderbufferStorageMultisample(GL_RENDERBUFFER, samples, internal, width, height);
}

RenderBufferGLES30::~RenderBufferGLES30()
{
    // A name of 0 means there is nothing to delete. ForgetFramebuffers relies on this by zeroing
    // the names of the resolve buffers before they are destroyed.
    if (renderbuffer != 0 && !adopted)
        glDeleteRenderbuffers(1, &renderbuffer);
}

void RenderBufferGLES30::AttachAsColor(uint32_t attachmentIndex, int32_t)
{
    glFramebufferRenderbuffer(GL_FRAMEBUFFER, GL_COLOR_ATTACHMENT0 + attachmentIndex, GL_RENDERBUFFER, renderbuffer);
}

void RenderBufferGLES30::AttachAsDepth(int32_t)
{
    glFramebufferRenderbuffer(GL_FRAMEBUFFER, GL_DEPTH_ATTACHMENT, GL_RENDERBUFFER, renderbuffer);
    if (HasStencil(internalFormat))
        glFramebufferRenderbuffer(GL_FRAMEBUFFER, GL_STENCIL_ATTACHMENT, GL_RENDERBUFFER, renderbuffer);
}

// GL has no cube renderbuffer, so six separate 2D ones stand in for the faces, and the attach
// methods pass the call on to the one chosen by the clamped face.
RenderBufferCubeGLES30::RenderBufferCubeGLES30(int32_t size, int32_t samples, uint32_t internal)
{
    FillBase(*this, TextureID(), size, size, samples, 4, internal, true);
    kind = kSurfaceCubeRenderbuffer;
    for (auto& face : faces)
        face = std::make_unique<RenderBufferGLES30>(size, size, samples, internal);
}

void RenderBufferCubeGLES30::AttachAsColor(uint32_t attachmentIndex, int32_t face)
{
    faces[ClampFace(face)]->AttachAsColor(attachmentIndex, face);
}

void RenderBufferCubeGLES30::AttachAsDepth(int32_t face) { faces[ClampFace(face)]->AttachAsDepth(face); }

// A surface with a size but no GL storage; its internal format is 0. It serves for the back
// buffer's two records and for surfaces created without storage, and GetOrCreateFramebuffer skips
// it as a colour attachment.
DummyRenderSurfaceGLES30::DummyRenderSurfaceGLES30(int32_t width, int32_t height, bool color)
{
    FillBase(*this, TextureID(), width, height, 1, 2, 0, color);
    kind = kSurfaceDummy;
}

// ---- Framebuffers ----

bool FramebufferKeyGLES30::operator<(const FramebufferKeyGLES30& o) const
{
    // Orders by count, depth and face before the colours. Once the counts are equal, comparing the
    // first count colours is enough, and leftover pointers beyond them cannot split one set-up
    // into two entries.
    if (count != o.count)
        return count < o.count;
    if (depth != o.depth)
        return std::less<const void*>()(depth, o.depth);
    if (face != o.face)
        return face < o.face;
    for (int i = 0; i < count && i < 4; ++i)
        if (colors[i] != o.colors[i])
            return std::less<const void*>()(colors[i], o.colors[i]);
    return false;
}

// Tells whether a framebuffer refers to a surface. Null is refused at once, since otherwise it
// would match the keys that have no depth surface.
bool FramebufferKeyGLES30::Uses(const RenderSurfaceGLES30* surface) const
{
    if (surface == nullptr)
        return false;
    for (int i = 0; i < count && i < 4; ++i)
        if (colors[i] == surface)
            return true;
    return depth == surface;
}

// The two back-buffer records start with size 0 by 0 and take their size from the surfaces given
// to SetBackBufferSurfaces. Their addresses also act as markers: SetRenderTargets recognises a
// request for the back buffer by comparing against them.
RenderSurfacesGLES30::RenderSurfacesGLES30() : m_BackBufferColor(0, 0, true), m_BackBufferDepth(0, 0, false)
{
    m_BackBufferColor.backBuffer = m_BackBufferDepth.backBuffer = true;
}

RenderSurfacesGLES30::~RenderSurfacesGLES30() { DestroyFramebuffers(); }

FramebufferGLES30* RenderSurfacesGLES30::GetOrCreateFramebuffer(const FramebufferKeyGLES30& key, int64_t existingName)
{
    // The lookup inserts an empty slot for a new key, which is filled below. The framebuffer lives
    // behind a unique_ptr, so the returned pointer stays good until its entry is erased.
    auto& slot = m_Framebuffers[key];
    if (slot)
        return slot.get();
    slot = std::make_unique<FramebufferGLES30>();
    slot->key = key;
    // The value -1 means that no name was given, because 0 is a real name, that of the window's
    // framebuffer. An adopted framebuffer gets no attachments here and is not deleted by the
    // cache. If the key is already cached, the given name is ignored.
    if (existingName != -1)
    {
        slot->name = uint32_t(existingName);
        slot->adopted = true;
        return slot.get();
    }
    // Attaching needs the new framebuffer bound, so the previous binding is saved and put back.
    // Creating a framebuffer therefore does not change the current target; draw buffers are set
    // later by BindFramebuffer.
    const GLint bound = BoundFramebuffer();
    glGenFramebuffers(1, &slot->name);
    glBindFramebuffer(GL_FRAMEBUFFER, slot->name);
    for (int i = 0; i < key.count && i < 4; ++i)
        if (key.colors[i] != nullptr && key.colors[i]->kind != kSurfaceDummy)
            key.colors[i]->AttachAsColor(uint32_t(i), key.face);
    if (key.depth != nullptr)
        key.depth->AttachAsDepth(key.face);
    const GLenum status = glCheckFramebufferStatus(GL_FRAMEBUFFER);
    // An incomplete framebuffer is reported but stays cached and is returned, so the message
    // appears once per key and not at each use.
    if (status != GL_FRAMEBUFFER_COMPLETE)
        ErrorString(std::string("Framebuffer is not complete: ") + StatusName(status));
    glBindFramebuffer(GL_FRAMEBUFFER, GLuint(bound));
    return slot.get();
}

// Makes a framebuffer the GL target and carries out the discards waiting on its surfaces. It does
// not update m_Current; callers do that themselves.
void RenderSurfacesGLES30::BindFramebuffer(FramebufferGLES30* framebuffer)
{
    if (framebuffer == nullptr)
        return;
    const FramebufferKeyGLES30& key = framebuffer->key;
    const bool window = framebuffer->name == 0;
    GLenum drawBuffers[4];
    // Room for four colours plus depth and stencil, which are listed separately.
    GLenum invalidate[6];
    GLsizei invalidateCount = 0;
    for (int i = 0; i < key.count && i < 4; ++i)
    {
        RenderSurfaceGLES30* color = key.colors[i];
        // ES 3.0 accepts in slot i just GL_COLOR_ATTACHMENT0 + i or GL_NONE. A null colour in the
        // middle therefore keeps its place: colours {A, null, B} give attachment 0, none,
        // attachment 2.
        drawBuffers[i] = color != nullptr ? GL_COLOR_ATTACHMENT0 + GLenum(i) : GL_NONE;
        if (color != nullptr && (color->surfaceFlags & kDiscardPending))
        {
            // Framebuffer 0 has no attachment points, so glInvalidateFramebuffer names its buffers
            // GL_COLOR, GL_DEPTH and GL_STENCIL instead.
            invalidate[invalidateCount++] = window ? GL_COLOR : GL_COLOR_ATTACHMENT0 + GLenum(i);
            color->surfaceFlags &= ~kDiscardPending;
        }
    }
    if (key.depth != nullptr && (key.depth->surfaceFlags & kDiscardPending) && key.depth->kind != kSurfaceDummy)
    {
        invalidate[invalidateCount++] = window ? GL_DEPTH : GL_DEPTH_ATTACHMENT;
        invalidate[invalidateCount++] = window ? GL_STENCIL : GL_STENCIL_ATTACHMENT;
        key.depth->surfaceFlags &= ~kDiscardPending;
    }
    glBindFramebuffer(GL_FRAMEBUFFER, framebuffer->name);
    if (window)
    {
        // The window's framebuffer takes GL_BACK (or none) only.
        const GLenum back = key.count > 0 ? GL_BACK : GL_NONE;
        glDrawBuffers(1, &back);
    }
    else
        glDrawBuffers(std::min(key.count, 4), drawBuffers);
    // Invalidation acts on the bound framebuffer, so it has to follow the bind, and it comes
    // before drawing so that the old contents need not be loaded.
    if (invalidateCount > 0)
        glInvalidateFramebuffer(GL_FRAMEBUFFER, invalidateCount, invalidate);
}

// Binds the back buffer's framebuffer, or name 0 when none is known, without carrying out waiting
// discards. The single draw buffer depends on the name, since GL_BACK is valid for framebuffer 0
// and an attachment for the others.
void RenderSurfacesGLES30::BindDefaultFramebuffer()
{
    if (m_BackBufferFramebuffer != nullptr)
    {
        glBindFramebuffer(GL_FRAMEBUFFER, m_BackBufferFramebuffer->name);
        const GLenum buffer = m_BackBufferFramebuffer->name == 0 ? GL_BACK : GL_COLOR_ATTACHMENT0;
        glDrawBuffers(1, &buffer);
    }
    else
        glBindFramebuffer(GL_FRAMEBUFFER, 0);
}

// Switches the target and returns false when it is already current. The colours array must hold at
// least count entries, up to four.
bool RenderSurfacesGLES30::SetRenderTargets(int32_t count, RenderSurfaceGLES30* const* colors,
                                            RenderSurfaceGLES30* depth, int32_t face)
{
    FramebufferGLES30* target = nullptr;
    // The back-buffer records have no storage, so this pair is redirected to the framebuffer
    // registered for the back buffer. That may be null, in which case the default is bound and
    // m_Current becomes null.
    if (count >= 1 && colors[0] == &m_BackBufferColor && depth == &m_BackBufferDepth)
        target = m_BackBufferFramebuffer;
    else
    {
        FramebufferKeyGLES30 key;
        key.count = std::clamp(count, 0, 4);
        for (int i = 0; i < key.count; ++i)
            key.colors[i] = colors[i];
        key.depth = depth;
        key.face = face;
        target = GetOrCreateFramebuffer(key);
    }
    // A null target is not treated as unchanged, so the default framebuffer is bound again on each
    // such call.
    if (target == m_Current && target != nullptr)
        return false;
    if (target != nullptr)
        BindFramebuffer(target);
    else
        BindDefaultFramebuffer();
    m_Current = target;
    return true;
}

void RenderSurfacesGLES30::DestroySurface(RenderSurfaceGLES30* surface)
{
    if (surface == nullptr || surface == &m_BackBufferColor || surface == &m_BackBufferDepth)
        return;
    // Rendering moves to the back buffer before the surface's framebuffers are deleted, so that GL
    // is not left on a deleted target. The back buffer's own records are members and are refused
    // above.
    if (m_Current != nullptr && m_Current->key.Uses(surface))
    {
        if (m_BackBufferFramebuffer != nullptr)
            BindFramebuffer(m_BackBufferFramebuffer);
        else
            BindDefaultFramebuffer();
        m_Current = m_BackBufferFramebuffer;
    }
    // This has to precede the delete. A key left behind would hold a dangling pointer, and a later
    // surface allocated at the same address would match the old framebuffer.
    RemoveFramebuffersUsing(surface);
    delete surface;
}

void RenderSurfacesGLES30::RemoveFramebuffersUsing(const RenderSurfaceGLES30* surface)
{
    for (auto it = m_Framebuffers.begin(); it != m_Framebuffers.end();)
    {
        if (!it->first.Uses(surface))
        {
            ++it;
            continue;
        }
        // The raw pointers are cleared before the entry is erased. With m_Current null, the next
        // SetRenderTargets binds again and does not take the target as unchanged.
        if (it->second.get() == m_Current)
            m_Current = nullptr;
        if (it->second.get() == m_BackBufferFramebuffer)
            m_BackBufferFramebuffer = nullptr;
        if (it->second->name != 0 && !it->second->adopted)
            glDeleteFramebuffers(1, &it->second->name);
        it = m_Framebuffers.erase(it);
    }
}

// When the surface belongs to the current framebuffer, its contents are invalidated at once and no
// flag is left. Otherwise the discard waits in surfaceFlags until BindFramebuffer next uses the
// surface. The attachments array has room for four colours and one combined depth and stencil
// entry.
void RenderSurfacesGLES30::DiscardContents(RenderSurfaceGLES30* surface)
{
    if (surface == nullptr)
        return;
    if (m_Current != nullptr)
    {
        GLenum attachments[5];
        GLsizei n = 0;
        const FramebufferKeyGLES30& key = m_Current->key;
        for (int i = 0; i < key.count && i < 4; ++i)
            if (key.colors[i] == surface)
                attachments[n++] = GL_COLOR_ATTACHMENT0 + GLenum(i);
        if (key.depth == surface)
            attachments[n++] = GL_DEPTH_STENCIL_ATTACHMENT;
        if (n > 0)
        {
            glInvalidateFramebuffer(GL_FRAMEBUFFER, n, attachments);
            return;
        }
    }
    surface->surfaceFlags |= kDiscardPending;
}

void RenderSurfacesGLES30::ResolveColorSurface(RenderSurfaceGLES30* source, RenderSurfaceGLES30* destination)
{
    if (source == nullptr || destination == nullptr || m_Current == nullptr)
        return;
    // The destination gets a cached framebuffer of its own with one colour and no depth, so later
    // resolves into it reuse the same one.
    FramebufferKeyGLES30 key;
    key.count = 1;
    key.colors[0] = destination;
    FramebufferGLES30* target = GetOrCreateFramebuffer(key);
    int index = 0;
    const FramebufferKeyGLES30& current = m_Current->key;
    // Finds the slot the source occupies in the current framebuffer, which is the attachment to
    // read: a source in slot 2 is read from GL_COLOR_ATTACHMENT0 + 2.
    while (index < current.count && current.colors[index] != source)
        ++index;
    glBindFramebuffer(GL_READ_FRAMEBUFFER, m_Current->name);
    glBindFramebuffer(GL_DRAW_FRAMEBUFFER, target->name);
    GLint readBuffer = GL_BACK;
    // The read buffer is part of the state of the bound read framebuffer, so it is queried after
    // binding the source and restored below while that framebuffer is bound again.
    glGetIntegerv(GL_READ_BUFFER, &readBuffer);
    glReadBuffer(m_Current->name == 0 ? GL_BACK : GL_COLOR_ATTACHMENT0 + GLenum(index));
    // A blit from a multisampled framebuffer resolves the samples. ES 3.0 requires identical
    // source and destination rectangles for that, so both use the destination's size.
    glBlitFramebuffer(0, 0, destination->width, destination->height, 0, 0, destination->width, destination->height,
                      GL_COLOR_BUFFER_BIT, GL_NEAREST);
    glBindFramebuffer(GL_FRAMEBUFFER, m_Current->name);
    glReadBuffer(GLenum(readBuffer));
}

// Takes the depth renderbuffer off the current framebuffer while a clear of its whole contents is
// waiting, when nothing stored in it is needed. AttachCurrentDepth puts it back. Framebuffer 0 is
// left out because GL does not let its attachments be changed.
void RenderSurfacesGLES30::DetachCurrentDepthWhileWaiting()
{
    if (m_Current == nullptr || m_Current->name == 0 || m_Current->depthDetached)
        return;
    const RenderSurfaceGLES30* depth = m_Current->key.depth;
    if (depth == nullptr || depth->kind != kSurfaceRenderbuffer)
        return;
    // The waiting clear must cover what the buffer holds. A GL_DEPTH24_STENCIL8 buffer with just a
    // depth clear waiting stays attached, since its stencil still matters; for
    // GL_DEPTH_COMPONENT16 the depth clear is enough.
    const uint32_t whole = kGfxClearDepth | (HasStencil(depth->internalFormat) ? kGfxClearStencil : 0);
    if ((depth->waitingClear & whole) != whole)
        return;
    // Only the current framebuffer's own attachments change: where something outside the device left another
    // one bound, its depth stays where it is.
    if (BoundFramebuffer() != GLint(m_Current->name))
        return;
    glFramebufferRenderbuffer(GL_FRAMEBUFFER, GL_DEPTH_ATTACHMENT, GL_RENDERBUFFER, 0);
    glFramebufferRenderbuffer(GL_FRAMEBUFFER, GL_STENCIL_ATTACHMENT, GL_RENDERBUFFER, 0);
    m_Current->depthDetached = true;
}

// Undoes DetachCurrentDepthWhileWaiting for m_Current and does nothing when the depth is attached.
// The flag belongs to the framebuffer, so one left detached when the target changed can be
// restored once it is current again.
void RenderSurfacesGLES30::AttachCurrentDepth()
{
    if (m_Current == nullptr || !m_Current->depthDetached)
        return;
    m_Current->depthDetached = false;
    if (m_Current->key.depth == nullptr)
        return;
    // The attachment calls act on the bound framebuffer, so the current one is bound for the
    // moment if something else is, and the other binding is put back.
    const GLint bound = BoundFramebuffer();
    if (bound != GLint(m_Current->name))
        glBindFramebuffer(GL_FRAMEBUFFER, m_Current->name);
    m_Current->key.depth->AttachAsDepth(m_Current->key.face);
    if (bound != GLint(m_Current->name))
        glBindFramebuffer(GL_FRAMEBUFFER, GLuint(bound));
}

// Blits the current framebuffer's depth into the given surface. The colour surface may be null,
// which gives a framebuffer with depth alone.
void RenderSurfacesGLES30::ResolveDepthIntoTexture(RenderSurfaceGLES30* color, RenderSurfaceGLES30* depth)
{
    if (depth == nullptr || m_Current == nullptr)
        return;
    FramebufferKeyGLES30 key;
    key.count = color != nullptr ? 1 : 0;
    key.colors[0] = color;
    key.depth = depth;
    FramebufferGLES30* target = GetOrCreateFramebuffer(key);
    // The target is bound for reading as well here, so that glReadBuffer changes the target's read
    // buffer and not the current framebuffer's. The two binding points are then split for the
    // blit.
    glBindFramebuffer(GL_FRAMEBUFFER, target->name);
    glReadBuffer(GL_NONE);
    glBindFramebuffer(GL_READ_FRAMEBUFFER, m_Current->name);
    glBindFramebuffer(GL_DRAW_FRAMEBUFFER, target->name);
    // Depth can be blitted with GL_NEAREST alone, and the equal rectangles meet the rule for
    // multisampled sources.
    glBlitFramebuffer(0, 0, depth->width, depth->height, 0, 0, depth->width, depth->height, GL_DEPTH_BUFFER_BIT,
                      GL_NEAREST);
    glBindFramebuffer(GL_FRAMEBUFFER, m_Current->name);
}

// A null m_Current stands for the default framebuffer, so index 0 answers with the back buffer's
// record and other indices with null. With a current framebuffer, an index outside its count gives
// null.
RenderSurfaceGLES30* RenderSurfacesGLES30::GetActiveColorSurface(int32_t index) const
{
    if (m_Current == nullptr)
        return index == 0 ? const_cast<DummyRenderSurfaceGLES30*>(&m_BackBufferColor) : nullptr;
    return index >= 0 && index < m_Current->key.count && index < 4 ? m_Current->key.colors[index] : nullptr;
}

RenderSurfaceGLES30* RenderSurfacesGLES30::GetActiveDepthSurface() const
{
    return m_Current != nullptr ? m_Current->key.depth : const_cast<DummyRenderSurfaceGLES30*>(&m_BackBufferDepth);
}

// Supplies a single-sample framebuffer to resolve into. A format of 0 leaves that attachment out:
// GL_RGBA8 with depth format 0 gives one colour and no depth.
FramebufferGLES30* RenderSurfacesGLES30::GetResolveFramebuffer(uint32_t colorFormat, uint32_t depthFormat,
                                                               int32_t width, int32_t height)
{
    auto buffer = [&](uint32_t format) -> RenderBufferGLES30*
    {
        if (format == 0)
            return nullptr;
        // Buffers are shared by format and size, so the same request yields the same pointers,
        // hence the same key and the same cached framebuffer.
        auto& slot = m_ResolveBuffers[std::make_tuple(format, width, height)];
        if (!slot)
            slot = std::make_unique<RenderBufferGLES30>(width, height, 1, format);
        return slot.get();
    };
    FramebufferKeyGLES30 key;
    key.colors[0] = buffer(colorFormat);
    key.count = key.colors[0] != nullptr ? 1 : 0;
    key.depth = buffer(depthFormat);
    return GetOrCreateFramebuffer(key);
}

// Drops the cache without deleting GL objects. Zeroing the names first makes the deletions in
// DestroyFramebuffers and in the renderbuffer destructor skip them; the old numbers could
// otherwise belong to new objects in a new context.
void RenderSurfacesGLES30::ForgetFramebuffers()
{
    for (auto& [key, framebuffer] : m_Framebuffers)
        framebuffer->name = 0;
    for (auto& [key, renderbuffer] : m_ResolveBuffers)
        renderbuffer->renderbuffer = 0;
    DestroyFramebuffers();
}

// Empties the cache and the resolve buffers and forgets the back buffer's framebuffer, so
// AdoptBoundFramebufferAsBackBuffer can take one again. Surfaces made by the Create functions are
// not deleted.
void RenderSurfacesGLES30::DestroyFramebuffers()
{
    for (auto& [key, framebuffer] : m_Framebuffers)
        if (framebuffer->name != 0 && !framebuffer->adopted)
            glDeleteFramebuffers(1, &framebuffer->name);
    m_Framebuffers.clear();
    m_ResolveBuffers.clear();
    m_Current = nullptr;
    m_BackBufferFramebuffer = nullptr;
    m_BackBufferFromBinding = false;
}

// ---- Creation ----

namespace
{
// Chooses the storage: dimension 2 is a 2D surface, 4 a cube, and other values give null. The
// caller owns the result.
RenderSurfaceGLES30* MakeStorage(TextureID texture, int32_t width, int32_t height, int32_t samples, int32_t dimension,
                                 uint32_t internal)
{
    // Without a texture id nothing can sample the result, so a renderbuffer will do. A
    // multisampled surface without resolve on store needs one too: 4 samples with a texture id
    // then give a 4-sample renderbuffer, to be resolved by a blit.
    if (texture.m_ID == 0 || (samples > 1 && !ResolvesOnStore()))
    {
        const int32_t clamped = ClampSamples(samples);
        RenderSurfaceGLES30* surface = nullptr;
        if (dimension == 4)
            surface = new RenderBufferCubeGLES30(width, clamped, internal);
        else if (dimension == 2)
            surface = new RenderBufferGLES30(width, height, clamped, internal);
        // The renderbuffer still records which texture it belongs to, although its attachments use
        // the renderbuffer. Its destructor does not delete that texture.
        if (surface != nullptr)
            surface->textureID = texture;
        return surface;
    }
    if (dimension == 4)
        return new RenderTextureCubeGLES30(texture, width, internal);
    if (dimension == 2)
        return new RenderTexture2DGLES30(texture, width, height, std::max(samples, 1), internal, true);
    return nullptr;
}
} // namespace

RenderSurfaceGLES30* RenderSurfacesGLES30::CreateColorSurface(TextureID texture, int32_t width, int32_t height,
                                                              int32_t samples, int32_t dimension, int32_t format,
                                                              uint32_t createFlags)
{
    if (createFlags & kCreateNoStorage)
        return new DummyRenderSurfaceGLES30(width, height, true);
    const uint32_t internal = RenderTextureInternalFormatGLES30(format, (createFlags & kCreateSRGB) != 0);
    RenderSurfaceGLES30* surface = MakeStorage(texture, width, height, samples, dimension, internal);
    if (surface != nullptr)
        surface->format = format;
    return surface;
}

RenderSurfaceGLES30* RenderSurfacesGLES30::CreateDepthSurface(TextureID texture, int32_t width, int32_t height,
                                                              int32_t samples, int32_t dimension, int32_t depthFormat,
                                                              uint32_t createFlags)
{
    if (depthFormat == 0 || (createFlags & kCreateNoStorage))
        return new DummyRenderSurfaceGLES30(width, height, false);
    // A shadow surface uses a depth-only format and others a packed one with stencil. Depth format
    // 1 gives GL_DEPTH_COMPONENT16 with the shadow flag and GL_DEPTH24_STENCIL8 without it.
    const bool shadow = (createFlags & kCreateShadow) != 0;
    static const GLenum kDepthTexture[3] = {0, GL_DEPTH_COMPONENT16, GL_DEPTH_COMPONENT24};
    static const GLenum kDepthStencil[3] = {GL_STENCIL_INDEX8, GL_DEPTH24_STENCIL8, GL_DEPTH24_STENCIL8};
    const int32_t index = std::clamp(depthFormat, 0, 2);
    const uint32_t internal = shadow ? kDepthTexture[index] : kDepthStencil[index];
    RenderSurfaceGLES30* surface = MakeStorage(texture, width, height, samples, dimension, internal);
    if (surface == nullptr)
        return nullptr;
    surface->colorSurface = false;
    surface->format = depthFormat;
    // Comparison is texture state, so it applies when the storage is a texture. Sampling then
    // returns the result of testing the reference depth as less than or equal to the stored one.
    if (shadow && (surface->kind == kSurface2DTexture || surface->kind == kSurfaceCubeTexture))
    {
        const GLenum target = surface->kind == kSurfaceCubeTexture ? GL_TEXTURE_CUBE_MAP : GL_TEXTURE_2D;
        glBindTexture(target, GetGLESTextureName(texture));
        glTexParameteri(target, GL_TEXTURE_COMPARE_MODE, GL_COMPARE_REF_TO_TEXTURE);
        glTexParameteri(target, GL_TEXTURE_COMPARE_FUNC, GL_LEQUAL);
        glBindTexture(target, 0);
    }
    return surface;
}

// ---- The shell's surfaces ----

namespace
{

// A shell's surface record: over the shell's texture or renderbuffer when it names one, otherwise with a
// renderbuffer of its own in the record's format (a depth record's storage is a depth format).
RenderSurfaceGLES30* NewSystemSurface(TextureID texture, uint32_t textureName, uint32_t renderbuffer, int32_t width,
                                      int32_t height, uint32_t internal, int32_t samples)
{
    // Enters the shell's name under the id before the record is made, because attaching looks the
    // texture up through that map. The name is set even when it is 0.
    SetGLESTextureName(texture, textureName);
    if (textureName != 0)
        return new RenderTexture2DGLES30(texture, width, height, samples, internal, false);
    RenderSurfaceGLES30* surface = new RenderBufferGLES30(width, height, samples, internal, renderbuffer);
    surface->textureID = texture;
    return surface;
}

} // namespace

RenderSurfaceGLES30* RenderSurfacesGLES30::CreateSystemColorSurface(RenderSurfaceGLES30* existing, uint32_t textureName,
                                                                    uint32_t renderbuffer, int32_t width,
                                                                    int32_t height, bool is32Bit, int32_t samples,
                                                                    bool isBackBuffer)
{
    // The id is read before the old record is destroyed, and kept, so whatever refers to the
    // texture id sees the new storage. A new id is made when there is no record or it has none.
    const TextureID texture =
        existing != nullptr && existing->textureID.m_ID != 0 ? existing->textureID : GetGfxDevice().CreateTextureID();
    if (existing != nullptr)
        DestroySystemSurface(existing);
    RenderSurfaceGLES30* surface =
        NewSystemSurface(texture, textureName, renderbuffer, width, height, is32Bit ? GL_RGBA8 : GL_RGB565, samples);
    surface->backBuffer = isBackBuffer;
    return surface;
}

RenderSurfaceGLES30* RenderSurfacesGLES30::CreateSystemDepthSurface(RenderSurfaceGLES30* existing, uint32_t textureName,
                                                                    uint32_t renderbuffer, int32_t width,
                                                                    int32_t height, bool, int32_t samples,
                                                                    bool isBackBuffer)
{
    const TextureID texture =
        existing != nullptr && existing->textureID.m_ID != 0 ? existing->textureID : GetGfxDevice().CreateTextureID();
    if (existing != nullptr)
        DestroySystemSurface(existing);
    // A shell's renderbuffer is recorded in its own format: a 16-bit depth buffer has no stencil, and recorded as a
    // packed one it would be attached as the stencil too, which leaves the framebuffer incomplete (nothing drawn).
    GLenum internal = GL_DEPTH24_STENCIL8;
    if (renderbuffer != 0 && textureName == 0)
    {
        GLint bound = 0, format = 0;
        // The format query works on the bound renderbuffer, so the shell's is bound briefly and
        // the earlier binding restored. A format not listed below keeps GL_DEPTH24_STENCIL8.
        glGetIntegerv(GL_RENDERBUFFER_BINDING, &bound);
        glBindRenderbuffer(GL_RENDERBUFFER, renderbuffer);
        glGetRenderbufferParameteriv(GL_RENDERBUFFER, GL_RENDERBUFFER_INTERNAL_FORMAT, &format);
        glBindRenderbuffer(GL_RENDERBUFFER, GLuint(bound));
        if (format == GL_DEPTH_COMPONENT16 || format == GL_DEPTH_COMPONENT24 || format == GL_DEPTH_COMPONENT32F ||
            format == GL_DEPTH32F_STENCIL8)
            internal = GLenum(format);
    }
    RenderSurfaceGLES30* surface = NewSystemSurface(texture, textureName, renderbuffer, width, height, internal, samples);
    surface->colorSurface = false;
    surface->backBuffer = isBackBuffer;
    return surface;
}

void RenderSurfacesGLES30::DestroySystemSurface(RenderSurfaceGLES30* surface)
{
    if (surface == nullptr)
        return;
    // Framebuffers using the record go first, as their keys point to it. If one of them was
    // current, m_Current becomes null and no other target is bound here.
    RemoveFramebuffersUsing(surface);
    // The shell's texture stays the shell's: only the record is dropped.
    if (surface->kind == kSurface2DTexture)
        surface->textureID = TextureID();
    delete surface;
}

// Enters the shell's framebuffer name for this pair of surfaces. It has to run before anything
// else asks for the pair, because an entry already cached keeps its name. SetBackBufferSurfaces
// with the same pair then finds the shell's framebuffer and builds none.
void RenderSurfacesGLES30::RegisterSystemFramebuffer(RenderSurfaceGLES30* color, RenderSurfaceGLES30* depth,
                                                     uint32_t name)
{
    FramebufferKeyGLES30 key;
    key.count = 1;
    key.colors[0] = color;
    key.depth = depth;
    GetOrCreateFramebuffer(key, int64_t(name));
}

// Takes the framebuffer bound now as the back buffer's, unless SetBackBufferSurfaces installed
// one. It can be repeated when the binding changes, and it does nothing while the name stays the
// same.
void RenderSurfacesGLES30::AdoptBoundFramebufferAsBackBuffer()
{
    if (m_BackBufferFramebuffer != nullptr && !m_BackBufferFromBinding)
        return;
    const GLint bound = BoundFramebuffer();
    if (m_BackBufferFramebuffer != nullptr && m_BackBufferFramebuffer->name == GLuint(bound))
        return;
    FramebufferKeyGLES30 key;
    key.count = 1;
    key.colors[0] = &m_BackBufferColor;
    key.depth = &m_BackBufferDepth;
    FramebufferGLES30* framebuffer = GetOrCreateFramebuffer(key, bound);
    // On a repeated call the cached entry comes back with its earlier name, so the name is
    // overwritten: after adopting 0 and then finding 5 bound, the same entry holds 5.
    framebuffer->name = GLuint(bound);
    framebuffer->adopted = true;
    m_BackBufferFramebuffer = framebuffer;
    m_BackBufferFromBinding = true;
    if (m_Current == framebuffer)
        m_Current = nullptr; // bound again by MakeBackBufferCurrent
}

// Binds the back buffer whether or not it is already current, unlike SetRenderTargets, and carries
// out its waiting discards when its framebuffer is known.
void RenderSurfacesGLES30::MakeBackBufferCurrent()
{
    if (m_BackBufferFramebuffer != nullptr)
        BindFramebuffer(m_BackBufferFramebuffer);
    else
        BindDefaultFramebuffer();
    m_Current = m_BackBufferFramebuffer;
}

// The framebuffer is cached under the given surfaces, while the back-buffer records take over just
// their sizes. Clearing the flag first makes AdoptBoundFramebufferAsBackBuffer leave this
// framebuffer in place. Nothing is bound here.
void RenderSurfacesGLES30::SetBackBufferSurfaces(RenderSurfaceGLES30* color, RenderSurfaceGLES30* depth)
{
    m_BackBufferFromBinding = false;
    FramebufferKeyGLES30 key;
    key.count = 1;
    key.colors[0] = color;
    key.depth = depth;
    m_BackBufferFramebuffer = GetOrCreateFramebuffer(key);
    if (color != nullptr)
        m_BackBufferColor.width = color->width, m_BackBufferColor.height = color->height;
    if (depth != nullptr)
        m_BackBufferDepth.width = depth->width, m_BackBufferDepth.height = depth->height;
}

// Installs the surfaces and binds their framebuffer at once. The order matters, since
// BindDefaultFramebuffer uses the pointer that SetBackBufferSurfaces has just set.
void RenderSurfacesGLES30::SetBackBufferTargets(RenderSurfaceGLES30* color, RenderSurfaceGLES30* depth)
{
    SetBackBufferSurfaces(color, depth);
    BindDefaultFramebuffer();
    m_Current = m_BackBufferFramebuffer;
}
