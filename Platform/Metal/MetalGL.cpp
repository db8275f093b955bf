// The layer's commands executed on the current OpenGL ES 3 context.
#include "Platform/Metal/MetalGL.h"

#include <EGL/egl.h>
#include <GLES3/gl3.h>

#include <algorithm>
#include <cstring>
#include <vector>

#include "Platform/Metal/MetalShaderTranslation.h"

namespace mtl
{
namespace
{
// How a texture format is stored and transferred in GL. An `internal` of 0 means the format has no
// GL counterpart here.
struct GLFormat
{
    GLenum internal = 0, format = 0, type = 0;
    bool swapRB = false; // BGRA bytes kept as RGBA in GL
    // Depth images are left out of both Upload and Download.
    bool depth = false;
};

// Maps a pixel format to its GL storage. BGRA formats use RGBA storage and ask for a byte swap on
// transfer, so shaders see the right channels without one. A8 and R8 share a red channel; Prepare
// sets a swizzle for A8. Stencil8 falls to the empty default, and Prepare tests for it by name.
GLFormat FormatOf(uint64_t f)
{
    switch (f)
    {
    case kPixelFormatRGBA8Unorm:
        return {GL_RGBA8, GL_RGBA, GL_UNSIGNED_BYTE};
    case kPixelFormatRGBA8Unorm_sRGB:
        return {GL_SRGB8_ALPHA8, GL_RGBA, GL_UNSIGNED_BYTE};
    case kPixelFormatBGRA8Unorm:
        return {GL_RGBA8, GL_RGBA, GL_UNSIGNED_BYTE, true};
    case kPixelFormatBGRA8Unorm_sRGB:
        return {GL_SRGB8_ALPHA8, GL_RGBA, GL_UNSIGNED_BYTE, true};
    case kPixelFormatA8Unorm:
    case kPixelFormatR8Unorm:
        return {GL_R8, GL_RED, GL_UNSIGNED_BYTE};
    case kPixelFormatRGBA16Float:
        return {GL_RGBA16F, GL_RGBA, GL_HALF_FLOAT};
    case kPixelFormatRGBA32Float:
        return {GL_RGBA32F, GL_RGBA, GL_FLOAT};
    case kPixelFormatR32Float:
        return {GL_R32F, GL_RED, GL_FLOAT};
    case kPixelFormatDepth32Float:
        // Depth and stencil live in one GL image (the stencil texture of a pass borrows it).
        return {GL_DEPTH32F_STENCIL8, GL_DEPTH_STENCIL, GL_FLOAT_32_UNSIGNED_INT_24_8_REV, false, true};
    default:
        return {};
    }
}

// Each level halves the size but never drops below 1: a side of 5 gives 5, 2, 1, 1.
uint64_t GLLevelSize(uint64_t size, uint64_t level) { return std::max<uint64_t>(1, size >> level); }

// The table follows Metal's numbering, so the value is the index. Values above 4 are clamped and
// draw as a triangle strip.
GLenum Primitive(uint64_t p)
{
    static const GLenum kModes[5] = {GL_POINTS, GL_LINES, GL_LINE_STRIP, GL_TRIANGLES, GL_TRIANGLE_STRIP};
    return kModes[std::min<uint64_t>(p, 4)];
}

// Indexed by Metal's compare function: 3 gives GL_LEQUAL. Anything above 7 becomes GL_ALWAYS.
// Depth, stencil and sampler comparison all use it.
GLenum Compare(uint64_t f)
{
    static const GLenum kFuncs[8] = {GL_NEVER,   GL_LESS,     GL_EQUAL,  GL_LEQUAL,
                                     GL_GREATER, GL_NOTEQUAL, GL_GEQUAL, GL_ALWAYS};
    return kFuncs[std::min<uint64_t>(f, 7)];
}

// Metal's clamping increment and decrement are GL_INCR and GL_DECR; the wrapping ones sit at 6 and
// 7. Larger values are treated as 7.
GLenum StencilOp(uint64_t op)
{
    static const GLenum kOps[8] = {GL_KEEP, GL_ZERO, GL_REPLACE, GL_INCR, GL_DECR, GL_INVERT, GL_INCR_WRAP, GL_DECR_WRAP};
    return kOps[std::min<uint64_t>(op, 7)];
}

// Metal's factors 0 to 14 in order, so 4 and 5 are the usual source alpha and one minus source
// alpha. A factor past the table becomes GL_ONE instead of reading beyond it.
GLenum BlendFactor(uint64_t f)
{
    static const GLenum kFactors[] = {GL_ZERO,
                                      GL_ONE,
                                      GL_SRC_COLOR,
                                      GL_ONE_MINUS_SRC_COLOR,
                                      GL_SRC_ALPHA,
                                      GL_ONE_MINUS_SRC_ALPHA,
                                      GL_DST_COLOR,
                                      GL_ONE_MINUS_DST_COLOR,
                                      GL_DST_ALPHA,
                                      GL_ONE_MINUS_DST_ALPHA,
                                      GL_SRC_ALPHA_SATURATE,
                                      GL_CONSTANT_COLOR,
                                      GL_ONE_MINUS_CONSTANT_COLOR,
                                      GL_CONSTANT_ALPHA,
                                      GL_ONE_MINUS_CONSTANT_ALPHA};
    return f < sizeof(kFactors) / sizeof(kFactors[0]) ? kFactors[f] : GL_ONE;
}

// Indexed by Metal's blend operation; values above 4 are taken as GL_MAX.
GLenum BlendOp(uint64_t op)
{
    static const GLenum kOps[5] = {GL_FUNC_ADD, GL_FUNC_SUBTRACT, GL_FUNC_REVERSE_SUBTRACT, GL_MIN, GL_MAX};
    return kOps[std::min<uint64_t>(op, 4)];
}

// Vertex attribute layout of a Metal vertex format: components, GL type, normalized.
bool AttributeFormat(uint64_t f, GLint& components, GLenum& type, GLboolean& normalized)
{
    // Only UChar4Normalized turns this on. There a byte of 255 reaches the shader as 1.0; in the
    // plain UChar formats it arrives as 255.0. Each return below uses the comma operator, so its
    // value is the closing `true`.
    normalized = GL_FALSE;
    switch (f)
    {
    case kVertexFormatFloat:
        return components = 1, type = GL_FLOAT, true;
    case kVertexFormatFloat2:
        return components = 2, type = GL_FLOAT, true;
    case kVertexFormatFloat3:
        return components = 3, type = GL_FLOAT, true;
    case kVertexFormatFloat4:
        return components = 4, type = GL_FLOAT, true;
    case kVertexFormatHalf2:
        return components = 2, type = GL_HALF_FLOAT, true;
    case kVertexFormatHalf3:
        return components = 3, type = GL_HALF_FLOAT, true;
    case kVertexFormatHalf4:
        return components = 4, type = GL_HALF_FLOAT, true;
    case kVertexFormatUChar4Normalized:
        return components = 4, type = GL_UNSIGNED_BYTE, normalized = GL_TRUE, true;
    case kVertexFormatUChar2:
        return components = 2, type = GL_UNSIGNED_BYTE, true;
    case kVertexFormatUChar3:
        return components = 3, type = GL_UNSIGNED_BYTE, true;
    case kVertexFormatUChar4:
        return components = 4, type = GL_UNSIGNED_BYTE, true;
    // The outputs for components and type stay untouched, and Draw skips the attribute.
    default:
        return false;
    }
}

// Swaps bytes 0 and 2 of each pixel, so 10 20 30 40 becomes 30 20 10 40. Running it twice restores
// the input, which lets Upload and Download share it. The loop condition also copes with an empty
// vector and leaves an incomplete last pixel alone.
void SwapRB(std::vector<uint8_t>& bytes)
{
    for (size_t i = 0; i + 3 < bytes.size(); i += 4)
        std::swap(bytes[i], bytes[i + 2]);
}

// Gives the shader's name, or 0 after deleting the failed shader. The compiler's message is
// appended to `log`, so one log can hold the errors of both stages.
GLuint Compile(GLenum stage, const std::string& text, std::string& log)
{
    const GLuint shader = glCreateShader(stage);
    const char* src = text.c_str();
    glShaderSource(shader, 1, &src, nullptr);
    glCompileShader(shader);
    GLint ok = 0;
    glGetShaderiv(shader, GL_COMPILE_STATUS, &ok);
    if (!ok)
    {
        // Zero filled and passed one byte short, so the text is terminated whatever the driver
        // writes.
        char buffer[2048] = {};
        glGetShaderInfoLog(shader, sizeof(buffer) - 1, nullptr, buffer);
        log += buffer;
        glDeleteShader(shader);
        return 0;
    }
    return shader;
}

// Uploads bytes [begin, end) of a buffer into its GL buffer bound at target.
void UploadRange(Buffer& buffer, GLenum target, uint64_t begin, uint64_t end, uint32_t& name)
{
    // On first use GL storage is made for the whole buffer, without data; only the requested range
    // is filled. Offsets are therefore the same in GL and in the buffer's own memory. Either way
    // the buffer stays bound at `target`, which the callers rely on.
    if (name == 0)
    {
        glGenBuffers(1, &name);
        glBindBuffer(target, name);
        glBufferData(target, GLsizeiptr(buffer.length()), nullptr, GL_DYNAMIC_DRAW);
    }
    else
        glBindBuffer(target, name);
    // Callers may ask for more than the buffer holds. After the clamp, a range that starts past
    // the end has `end` at or below `begin` and nothing is sent.
    end = std::min<uint64_t>(end, buffer.length());
    if (end > begin)
        glBufferSubData(target, GLintptr(begin), GLsizeiptr(end - begin),
                        static_cast<const uint8_t*>(buffer.contents()) + begin);
}
} // namespace

// ---- the kit's objects on GL

bool Device::ExecuteOnCurrentGLContext()
{
    // Calling this again is harmless: the executor made the first time is kept.
    if (m_GL)
        return true;
    if (eglGetCurrentContext() == EGL_NO_CONTEXT)
        return false;
    // The query exists from ES 3 on. An older context raises an error and leaves `major` at 0, so
    // either test refuses it. An error still pending from earlier GL calls also gives false.
    GLint major = 0;
    glGetIntegerv(GL_MAJOR_VERSION, &major);
    if (glGetError() != GL_NO_ERROR || major < 3)
        return false;
    // The executor's constructor makes GL buffers, so it must run after the context checks.
    m_GL = std::make_unique<GLExecutor>(*this);
    return true;
}

Device::~Device() = default;

// False until ExecuteOnCurrentGLContext has succeeded. The const is cast away because preparing
// the texture may create its GL object and upload its bytes.
bool Device::BlitToGLFramebuffer(const Texture& texture, uint32_t framebuffer, uint32_t width, uint32_t height)
{
    if (!m_GL)
        return false;
    return m_GL->BlitToFramebuffer(const_cast<Texture&>(texture), framebuffer, width, height);
}

// Copies level 0 of a texture into the caller's framebuffer, scaling it to the given size and
// flipping it vertically. Filtering is linear only when the sizes differ.
bool GLExecutor::BlitToFramebuffer(Texture& texture, uint32_t framebuffer, uint32_t width, uint32_t height)
{
    const uint32_t name = Prepare(texture);
    // A multisampled texture is a renderbuffer, which glFramebufferTexture2D cannot attach.
    if (!name || texture.m_GLRenderbuffer)
        return false;
    glBindFramebuffer(GL_READ_FRAMEBUFFER, Objects().readFramebuffer);
    glFramebufferTexture2D(GL_READ_FRAMEBUFFER, GL_COLOR_ATTACHMENT0, GL_TEXTURE_2D, name, 0);
    glBindFramebuffer(GL_DRAW_FRAMEBUFFER, framebuffer);
    // The scissor clips blits as well, and Draw leaves it enabled.
    glDisable(GL_SCISSOR_TEST);
    // Row 0 of the texture is its top: the window's top is its last row.
    glBlitFramebuffer(0, 0, GLint(texture.width()), GLint(texture.height()), 0, GLint(height), GLint(width), 0,
                      GL_COLOR_BUFFER_BIT, texture.width() == width && texture.height() == height ? GL_NEAREST
                                                                                                   : GL_LINEAR);
    // Detached so that the shared read framebuffer does not keep referring to the texture.
    glFramebufferTexture2D(GL_READ_FRAMEBUFFER, GL_COLOR_ATTACHMENT0, GL_TEXTURE_2D, 0, 0);
    glBindFramebuffer(GL_READ_FRAMEBUFFER, 0);
    glBindFramebuffer(GL_DRAW_FRAMEBUFFER, 0);
    // The pass's framebuffer is no longer bound, so the next Draw must set it up again.
    m_BoundPass = nullptr;
    // Reports any GL error raised since the last check, not only one from the blit.
    return glGetError() == GL_NO_ERROR;
}

// The GL object goes with its owner. The deleters make no GL calls when no context is current.
Buffer::~Buffer() { GLExecutor::DeleteBuffer(*this); }
Texture::~Texture() { GLExecutor::DeleteTexture(*this); }
RenderPipelineState::~RenderPipelineState() { GLExecutor::DeleteProgram(*this); }

// Brings the texture's bytes up to date if GL has written to it since the last download. EndPass,
// GenerateMipmaps and CopyTexture raise the flag, and Download lowers it, so repeated calls cost
// nothing.
void Texture::SyncFromGL() const
{
    if (m_GLNewer && m_Device && m_Device->m_GL)
        m_Device->m_GL->Download(*this);
}

void GLExecutor::DeleteTexture(Texture& t)
{
    if (t.m_GLName == 0 || eglGetCurrentContext() == EGL_NO_CONTEXT)
        return;
    // Renderbuffers and textures have separate name spaces in GL, so the flag set at creation must
    // pick the matching delete call.
    if (t.m_GLRenderbuffer)
        glDeleteRenderbuffers(1, &t.m_GLName);
    else
        glDeleteTextures(1, &t.m_GLName);
    t.m_GLName = 0;
}

void GLExecutor::DeleteBuffer(Buffer& b)
{
    if (b.m_GLName != 0 && eglGetCurrentContext() != EGL_NO_CONTEXT)
        glDeleteBuffers(1, &b.m_GLName);
    // Cleared even without a context, so the name is not used again.
    b.m_GLName = 0;
}

void GLExecutor::DeleteProgram(RenderPipelineState& s)
{
    if (s.m_GLProgram != 0 && eglGetCurrentContext() != EGL_NO_CONTEXT)
        glDeleteProgram(s.m_GLProgram);
    s.m_GLProgram = 0;
}

// Thirty-two uniform buffers: 16 slots for the vertex stage, then 16 for the fragment stage,
// indexed by binding number. A GL context must be current.
GLExecutor::GLExecutor(Device& device) : m_Device(device) { glGenBuffers(32, m_UniformBuffers); }

// Framebuffers and vertex arrays are not shared between GL contexts, even when textures and
// buffers are. Each context therefore gets its own set, made the first time it is seen.
GLExecutor::ContextObjects& GLExecutor::Objects()
{
    void* context = eglGetCurrentContext();
    // Looking up an unknown context inserts an entry with zero names, which the next test takes as
    // not yet made.
    ContextObjects& objects = m_Contexts[context];
    if (objects.framebuffer == 0)
    {
        glGenFramebuffers(1, &objects.framebuffer);
        glGenFramebuffers(1, &objects.readFramebuffer);
        glGenFramebuffers(1, &objects.drawFramebuffer);
        glGenVertexArrays(1, &objects.vertexArray);
    }
    // What was bound in the previous context says nothing about this one, so the remembered pass
    // is forgotten.
    if (context != m_CurrentContext)
        m_BoundPass = nullptr, m_CurrentContext = context;
    return objects;
}

GLExecutor::~GLExecutor()
{
    // Without a context the delete calls have nothing to act on, so the names are simply dropped.
    if (eglGetCurrentContext() == EGL_NO_CONTEXT)
        return;
    // Only the current context's own objects can be deleted; the others went with their contexts.
    auto current = m_Contexts.find(eglGetCurrentContext());
    if (current != m_Contexts.end())
    {
        ContextObjects& o = current->second;
        glDeleteFramebuffers(1, &o.framebuffer);
        glDeleteFramebuffers(1, &o.readFramebuffer);
        glDeleteFramebuffers(1, &o.drawFramebuffer);
        glDeleteVertexArrays(1, &o.vertexArray);
    }
    glDeleteBuffers(32, m_UniformBuffers);
    for (auto& s : m_Samplers)
        glDeleteSamplers(1, &s.second);
}

// Makes the texture ready for GL and returns its name, or 0 if it has no GL image of its own. The
// object is created on first use, and bytes are uploaded when the replace count differs from the
// one last uploaded. Creation and upload bind the texture on the active unit, so callers must
// choose the unit first.
uint32_t GLExecutor::Prepare(Texture& t)
{
    const GLFormat f = FormatOf(t.m_Desc.pixelFormat);
    if (f.internal == 0 && t.m_Desc.pixelFormat != kPixelFormatStencil8)
        return 0;
    if (t.m_Desc.pixelFormat == kPixelFormatStencil8)
        return 0; // lives in the depth texture's GL image
    if (t.m_GLName == 0)
    {
        const GLsizei w = GLsizei(t.m_Desc.width), h = GLsizei(t.m_Desc.height);
        // ES 3.0 has no multisampled textures, so such a target becomes a renderbuffer. It can be
        // drawn into and resolved by EndPass, but not sampled, uploaded or downloaded.
        if (t.m_Desc.sampleCount > 1)
        {
            t.m_GLRenderbuffer = true;
            glGenRenderbuffers(1, &t.m_GLName);
            glBindRenderbuffer(GL_RENDERBUFFER, t.m_GLName);
            glRenderbufferStorageMultisample(GL_RENDERBUFFER, GLsizei(t.m_Desc.sampleCount), f.internal, w, h);
        }
        else
        {
            const GLenum target = t.m_Desc.textureType == kTextureTypeCube ? GL_TEXTURE_CUBE_MAP : GL_TEXTURE_2D;
            glGenTextures(1, &t.m_GLName);
            glBindTexture(target, t.m_GLName);
            // Allocates all mip levels at once, and all six faces for a cube; later uploads only
            // fill them.
            glTexStorage2D(target, GLsizei(t.m_Desc.mipmapLevelCount), f.internal, w, h);
            // An alpha-only texture samples as (0, 0, 0, a), as Metal's A8 does; its one GL channel is red.
            if (t.m_Desc.pixelFormat == kPixelFormatA8Unorm)
            {
                glTexParameteri(target, GL_TEXTURE_SWIZZLE_R, GL_ZERO);
                glTexParameteri(target, GL_TEXTURE_SWIZZLE_G, GL_ZERO);
                glTexParameteri(target, GL_TEXTURE_SWIZZLE_B, GL_ZERO);
                glTexParameteri(target, GL_TEXTURE_SWIZZLE_A, GL_RED);
            }
        }
    }
    if (!t.m_GLRenderbuffer && t.m_GLUploaded != t.m_ReplaceCount)
        Upload(t);
    return t.m_GLName;
}

// Sends the stored bytes of all faces and levels to GL, whichever of them changed. The texture
// must already have its GL storage.
void GLExecutor::Upload(Texture& t)
{
    // Recorded before the depth check, so a depth texture also counts as up to date and is not
    // tried again at each Prepare.
    t.m_GLUploaded = t.m_ReplaceCount;
    const GLFormat f = FormatOf(t.m_Desc.pixelFormat);
    if (f.depth)
        return;
    const bool cube = t.m_Desc.textureType == kTextureTypeCube;
    const GLenum target = cube ? GL_TEXTURE_CUBE_MAP : GL_TEXTURE_2D;
    glBindTexture(target, t.m_GLName);
    // GL assumes rows padded to 4 bytes by default. A one-channel row 5 pixels wide would then be
    // read as 8 bytes and the image would slant.
    glPixelStorei(GL_UNPACK_ALIGNMENT, 1);
    const uint64_t slices = cube ? 6 : 1;
    for (uint64_t slice = 0; slice < slices; ++slice)
        for (uint64_t level = 0; level < t.m_Desc.mipmapLevelCount; ++level)
        {
            // Levels are stored face by face: with 4 levels, level 1 of face 2 is entry 2 * 4 + 1
            // = 9.
            const std::vector<uint8_t>& bytes = t.m_Levels[slice * t.m_Desc.mipmapLevelCount + level];
            // A level that was never given bytes keeps what GL has.
            if (bytes.empty())
                continue;
            // The swap works on a copy, as the texture's own bytes must keep their BGRA order.
            std::vector<uint8_t> copy = bytes;
            if (f.swapRB)
                SwapRB(copy);
            glTexSubImage2D(cube ? GLenum(GL_TEXTURE_CUBE_MAP_POSITIVE_X + slice) : GL_TEXTURE_2D, GLint(level), 0, 0,
                            GLsizei(GLLevelSize(t.m_Desc.width, level)), GLsizei(GLLevelSize(t.m_Desc.height, level)),
                            f.format, f.type, copy.data());
        }
}

// Reads the levels of a 2D, 8-bit colour texture back from GL into its stored bytes.
void GLExecutor::Download(const Texture& t)
{
    // Lowered before the checks below, so textures that cannot be read back keep their stored
    // bytes and are not tried again until GL writes to them once more.
    t.m_GLNewer = false;
    const GLFormat f = FormatOf(t.m_Desc.pixelFormat);
    if (t.m_GLName == 0 || t.m_GLRenderbuffer || f.depth || f.type != GL_UNSIGNED_BYTE ||
        t.m_Desc.textureType == kTextureTypeCube)
        return;
    // The caller's read binding is saved and put back at the end, so a download leaves it as it
    // was.
    GLint previous = 0;
    glGetIntegerv(GL_READ_FRAMEBUFFER_BINDING, &previous);
    glBindFramebuffer(GL_READ_FRAMEBUFFER, Objects().readFramebuffer);
    // Rows are stored without padding, so GL must write them that way; otherwise narrow rows would
    // be padded past the vector's size.
    glPixelStorei(GL_PACK_ALIGNMENT, 1);
    const uint32_t bpp = PixelFormatBytesPerPixel(t.m_Desc.pixelFormat);
    for (uint64_t level = 0; level < t.m_Desc.mipmapLevelCount; ++level)
    {
        glFramebufferTexture2D(GL_READ_FRAMEBUFFER, GL_COLOR_ATTACHMENT0, GL_TEXTURE_2D, t.m_GLName, GLint(level));
        const uint64_t w = GLLevelSize(t.m_Desc.width, level), h = GLLevelSize(t.m_Desc.height, level);
        // Cubes were turned away above, so there is one slice and the level alone is the index.
        std::vector<uint8_t>& store = t.m_Levels[level];
        if (f.format == GL_RED)
        {
            // Single-channel targets are read as RGBA and narrowed.
            std::vector<uint8_t> rgba(w * h * 4);
            glReadPixels(0, 0, GLsizei(w), GLsizei(h), GL_RGBA, GL_UNSIGNED_BYTE, rgba.data());
            store.resize(w * h * bpp);
            for (uint64_t i = 0; i < w * h; ++i)
                store[i] = t.m_Desc.pixelFormat == kPixelFormatA8Unorm ? rgba[4 * i + 3] : rgba[4 * i];
        }
        else
        {
            store.resize(w * h * 4);
            glReadPixels(0, 0, GLsizei(w), GLsizei(h), GL_RGBA, GL_UNSIGNED_BYTE, store.data());
            if (f.swapRB)
                SwapRB(store);
        }
    }
    glFramebufferTexture2D(GL_READ_FRAMEBUFFER, GL_COLOR_ATTACHMENT0, GL_TEXTURE_2D, 0, 0);
    glBindFramebuffer(GL_READ_FRAMEBUFFER, GLuint(previous));
    // GL and the bytes agree again.
    const_cast<Texture&>(t).m_GLUploaded = t.m_ReplaceCount;
}

// Attaches a pass's texture to the framebuffer bound at GL_FRAMEBUFFER. A renderbuffer has one
// level, so its level and slice are not used; a cube is attached by the face `slice` selects.
// Callers check that the texture is not null. If Prepare gives no name, the attachment point stays
// as it was.
void GLExecutor::AttachTexture(uint32_t attachment, const RenderPassAttachmentDescriptor& a)
{
    Texture& t = *a.texture;
    const uint32_t name = Prepare(t);
    if (name == 0)
        return;
    if (t.m_GLRenderbuffer)
        glFramebufferRenderbuffer(GL_FRAMEBUFFER, attachment, GL_RENDERBUFFER, name);
    else
        glFramebufferTexture2D(GL_FRAMEBUFFER, attachment,
                               t.m_Desc.textureType == kTextureTypeCube
                                   ? GLenum(GL_TEXTURE_CUBE_MAP_POSITIVE_X + a.slice)
                                   : GL_TEXTURE_2D,
                               name, GLint(a.level));
}

// Attaches a pass's textures to the context's framebuffer and remembers the pass. All passes reuse
// that one framebuffer, so slots the pass leaves empty are detached explicitly; otherwise they
// would keep the previous pass's textures.
void GLExecutor::BindFramebuffer(const RenderPassDescriptor& pass)
{
    glBindFramebuffer(GL_FRAMEBUFFER, Objects().framebuffer);
    GLenum buffers[kMaxColorAttachments] = {GL_NONE, GL_NONE, GL_NONE, GL_NONE};
    // One more than the highest slot in use. With textures at 0 and 2 it becomes 3, and slot 1
    // stays GL_NONE, because ES 3 requires entry i to be attachment i or none.
    int count = 0;
    for (uint32_t i = 0; i < kMaxColorAttachments; ++i)
    {
        const RenderPassAttachmentDescriptor& a = pass.colorAttachments[i];
        if (a.texture)
        {
            AttachTexture(GL_COLOR_ATTACHMENT0 + i, a);
            buffers[i] = GL_COLOR_ATTACHMENT0 + i;
            count = int(i) + 1;
        }
        else
            glFramebufferTexture2D(GL_FRAMEBUFFER, GL_COLOR_ATTACHMENT0 + i, GL_TEXTURE_2D, 0, 0);
    }
    glDrawBuffers(count, buffers);
    // Clears both the depth and the stencil point before attaching, so a pass with depth only does
    // not inherit the stencil of the one before.
    glFramebufferTexture2D(GL_FRAMEBUFFER, GL_DEPTH_STENCIL_ATTACHMENT, GL_TEXTURE_2D, 0, 0);
    // The stencil texture has no GL image: the depth texture's combined image serves both points,
    // and stencil is left out when the pass has none.
    if (pass.depthAttachment.texture)
        AttachTexture(pass.stencilAttachment.texture ? GL_DEPTH_STENCIL_ATTACHMENT : GL_DEPTH_ATTACHMENT,
                      pass.depthAttachment);
    m_BoundPass = &pass;
}

// Binds the pass's framebuffer and performs the clears its load actions ask for. Attachments with
// another load action keep their contents.
void GLExecutor::BeginPass(RenderCommandEncoder& encoder)
{
    const RenderPassDescriptor& pass = *encoder.m_Pass;
    BindFramebuffer(pass);
    // Clears obey the scissor and the write masks, which the last Draw left as its own state
    // needed. Without these resets a clear could miss pixels or channels.
    glDisable(GL_SCISSOR_TEST);
    glColorMask(GL_TRUE, GL_TRUE, GL_TRUE, GL_TRUE);
    glDepthMask(GL_TRUE);
    glStencilMask(0xFF);
    for (uint32_t i = 0; i < kMaxColorAttachments; ++i)
    {
        const RenderPassAttachmentDescriptor& a = pass.colorAttachments[i];
        // Load action 2 is Metal's clear.
        if (a.texture && a.loadAction == 2)
        {
            const GLfloat c[4] = {GLfloat(a.clearColor[0]), GLfloat(a.clearColor[1]), GLfloat(a.clearColor[2]),
                                  GLfloat(a.clearColor[3])};
            glClearBufferfv(GL_COLOR, GLint(i), c);
        }
    }
    const bool clearDepth = pass.depthAttachment.texture && pass.depthAttachment.loadAction == 2;
    // Stencil bits live in the depth texture's image, so without a depth texture there is nothing
    // to clear.
    const bool clearStencil =
        pass.depthAttachment.texture && pass.stencilAttachment.texture && pass.stencilAttachment.loadAction == 2;
    // Clearing both in one call writes the packed depth and stencil image once.
    if (clearDepth && clearStencil)
        glClearBufferfi(GL_DEPTH_STENCIL, 0, GLfloat(pass.depthAttachment.clearDepth),
                        GLint(pass.stencilAttachment.clearStencil));
    else if (clearDepth)
    {
        const GLfloat d = GLfloat(pass.depthAttachment.clearDepth);
        glClearBufferfv(GL_DEPTH, 0, &d);
    }
    else if (clearStencil)
    {
        const GLint st = GLint(pass.stencilAttachment.clearStencil);
        glClearBufferiv(GL_STENCIL, 0, &st);
    }
}

// Resolves multisampled attachments, flags the written textures as newer in GL and releases the
// framebuffer. The flags make a later SyncFromGL fetch the pixels.
void GLExecutor::EndPass(RenderCommandEncoder& encoder)
{
    const RenderPassDescriptor& pass = *encoder.m_Pass;
    for (uint32_t i = 0; i < kMaxColorAttachments; ++i)
    {
        const RenderPassAttachmentDescriptor& a = pass.colorAttachments[i];
        if (!a.texture)
            continue;
        // Store action 2 is Metal's multisample resolve.
        if (a.storeAction == 2 && a.resolveTexture)
        {
            const uint32_t resolve = Prepare(*a.resolveTexture);
            glBindFramebuffer(GL_READ_FRAMEBUFFER, Objects().framebuffer);
            // Chooses which attachment the blit reads; it is set back to attachment 0 afterwards
            // because the setting belongs to the framebuffer object.
            glReadBuffer(GL_COLOR_ATTACHMENT0 + i);
            glBindFramebuffer(GL_DRAW_FRAMEBUFFER, Objects().drawFramebuffer);
            glFramebufferTexture2D(GL_DRAW_FRAMEBUFFER, GL_COLOR_ATTACHMENT0, GL_TEXTURE_2D, resolve,
                                   GLint(a.level));
            const GLint w = GLint(a.texture->width()), h = GLint(a.texture->height());
            // The last Draw's scissor would cut the resolve. Source and destination rectangles are
            // the same, as ES demands when reading from a multisampled framebuffer.
            glDisable(GL_SCISSOR_TEST);
            glBlitFramebuffer(0, 0, w, h, 0, 0, w, h, GL_COLOR_BUFFER_BIT, GL_NEAREST);
            glFramebufferTexture2D(GL_DRAW_FRAMEBUFFER, GL_COLOR_ATTACHMENT0, GL_TEXTURE_2D, 0, 0);
            glReadBuffer(GL_COLOR_ATTACHMENT0);
            a.resolveTexture->m_GLNewer = true;
        }
        a.texture->m_GLNewer = true;
    }
    if (pass.depthAttachment.texture)
        pass.depthAttachment.texture->m_GLNewer = true;
    glBindFramebuffer(GL_FRAMEBUFFER, 0);
    // The pass is remembered by address only, so forgetting it keeps a later pass at the same
    // address from being taken for this one.
    m_BoundPass = nullptr;
}

// Translates, compiles and links a pipeline's two functions on first use, and returns the program
// or 0. A failure is remembered as well, so its error is reported once and later draws with the
// pipeline do nothing.
uint32_t GLExecutor::Program(RenderPipelineState& state)
{
    if (state.m_GLTried)
        return state.m_GLProgram;
    state.m_GLTried = true;
    const RenderPipelineDescriptor& d = state.m_Desc;
    if (!d.vertexFunction || !d.fragmentFunction || !d.vertexFunction->m_Source || !d.fragmentFunction->m_Source)
        return 0;
    // The last argument chooses the stage: 1 for vertex, 2 for fragment.
    const TranslatedFunction vs = TranslateMetalFunction(*d.vertexFunction->m_Source, d.vertexFunction->m_Name, 1);
    const TranslatedFunction fs =
        TranslateMetalFunction(*d.fragmentFunction->m_Source, d.fragmentFunction->m_Name, 2);
    if (!vs.ok || !fs.ok)
    {
        m_Device.ReportValidationError("GL: cannot translate " + d.vertexFunction->m_Name + "/" +
                                       d.fragmentFunction->m_Name + ": " + vs.error + fs.error);
        return 0;
    }
    std::string log;
    // Both stages are compiled even if the first fails, so the log shows the errors of both.
    const GLuint v = Compile(GL_VERTEX_SHADER, vs.glsl, log);
    const GLuint f = Compile(GL_FRAGMENT_SHADER, fs.glsl, log);
    GLuint program = 0;
    if (v && f)
    {
        program = glCreateProgram();
        glAttachShader(program, v);
        glAttachShader(program, f);
        glLinkProgram(program);
        GLint ok = 0;
        glGetProgramiv(program, GL_LINK_STATUS, &ok);
        if (!ok)
        {
            char buffer[2048] = {};
            glGetProgramInfoLog(program, sizeof(buffer) - 1, nullptr, buffer);
            log += buffer;
            glDeleteProgram(program);
            program = 0;
        }
    }
    // A linked program keeps its attached shaders alive, so deleting them here just lets GL free
    // them along with it.
    if (v)
        glDeleteShader(v);
    if (f)
        glDeleteShader(f);
    if (!program)
    {
        m_Device.ReportValidationError("GL: program " + d.vertexFunction->m_Name + "/" + d.fragmentFunction->m_Name +
                                       " failed: " + log);
        return 0;
    }
    // glUniform1i writes to the program in use, so this must precede the texture units set below.
    glUseProgram(program);
    for (int stage = 0; stage < 2; ++stage)
    {
        const TranslatedFunction& t = stage == 0 ? vs : fs;
        for (const auto& block : t.uniformBlocks)
        {
            const GLuint index = glGetUniformBlockIndex(program, block.first.c_str());
            // GL drops blocks that the linked program does not use; they need no buffer.
            if (index == GL_INVALID_INDEX)
                continue;
            // Both stages share one range of binding points, 16 to a stage, so block 3 of the
            // fragment function gets 1 * 16 + 3 = 19. Draw splits the number again, and textures
            // use the same scheme for their units.
            const int binding = stage * 16 + block.second;
            glUniformBlockBinding(program, index, GLuint(binding));
            GLint size = 0;
            // GL's own size of the block is kept, so that Draw can supply exactly that many bytes.
            glGetActiveUniformBlockiv(program, index, GL_UNIFORM_BLOCK_DATA_SIZE, &size);
            state.m_GLBlocks.push_back({binding, size});
        }
        for (int index : t.shadowTextures)
            state.m_GLShadowUnits.push_back(stage * 16 + index);
        for (const auto& tex : t.textures)
        {
            const GLint location = glGetUniformLocation(program, tex.first.c_str());
            // A texture the program does not use has location -1. The unit is stored in the
            // program, so it need not be set again at each draw.
            if (location >= 0)
                glUniform1i(location, stage * 16 + tex.second);
        }
    }
    state.m_GLProgram = program;
    return program;
}

// Carries out one draw: gets the program, binds the pass, uploads the vertex range, constants and
// textures the draw needs, sets all fixed state and draws. State is set afresh from the encoder
// each time, so nothing depends on the draw before. A pipeline without a usable program draws
// nothing.
void GLExecutor::Draw(RenderCommandEncoder& e, uint64_t primitive, uint64_t vertexStart, uint64_t count,
                      const Buffer* indexBuffer, uint64_t indexType, uint64_t indexOffset)
{
    if (count == 0)
        return;
    RenderPipelineState& pipeline = *e.m_Pipeline;
    const GLuint program = Program(pipeline);
    if (!program)
        return;
    // Attaching is skipped when this pass is already set up; only the binding is renewed, since
    // other operations may have changed it.
    if (m_BoundPass != e.m_Pass)
        BindFramebuffer(*e.m_Pass);
    else
        glBindFramebuffer(GL_FRAMEBUFFER, Objects().framebuffer);
    glUseProgram(program);
    const RenderPipelineDescriptor& d = pipeline.m_Desc;

    // Vertices: the range the draw reads.
    uint64_t first = vertexStart, last = vertexStart + count;
    std::vector<uint8_t> indices;
    if (indexBuffer)
    {
        // Index type 0 is 16 bits wide, the other 32.
        const uint64_t size = indexType == 0 ? 2 : 4;
        const uint8_t* p = static_cast<const uint8_t*>(indexBuffer->contents()) + indexOffset;
        // Starts from an inverted range that the first index replaces; `count` is not 0 here.
        // Indices 7, 3, 5 give first 3 and last 8, one past the highest vertex.
        first = ~uint64_t(0), last = 0;
        for (uint64_t i = 0; i < count; ++i)
        {
            uint32_t v = 0;
            if (size == 2)
            {
                uint16_t h;
                // Copied bytewise because the index offset need not leave the pointer aligned.
                std::memcpy(&h, p + 2 * i, 2);
                v = h;
            }
            else
                std::memcpy(&v, p + 4 * i, 4);
            first = std::min<uint64_t>(first, v);
            last = std::max<uint64_t>(last, v + 1);
        }
    }
    glBindVertexArray(Objects().vertexArray);
    // The vertex array is reused by all draws in the context, so attributes enabled by an earlier
    // pipeline must be switched off first.
    for (GLuint a = 0; a < kMaxVertexAttributes; ++a)
        glDisableVertexAttribArray(a);
    // Goes through just the attributes the vertex function reads, not all that the descriptor
    // could hold.
    if (d.vertexDescriptor)
        for (uint32_t a : d.vertexFunction->m_Attributes)
        {
            const VertexAttributeDescriptor& attr = d.vertexDescriptor->attributes[a];
            const VertexBufferLayoutDescriptor& layout = d.vertexDescriptor->layouts[attr.bufferIndex];
            Buffer* buffer = e.m_VertexBuffers[attr.bufferIndex].get();
            const uint64_t base = e.m_VertexOffsets[attr.bufferIndex];
            GLint components = 0;
            GLenum type = 0;
            GLboolean normalized = GL_FALSE;
            if (!buffer || !AttributeFormat(attr.format, components, type, normalized))
                continue;
            // Step function 0 is Metal's constant one: all vertices get the same value, so no
            // array is enabled.
            if (layout.stepFunction == 0)
            {
                // A constant attribute: the value at the offset.
                float v[4] = {0, 0, 0, 1};
                const uint8_t* src = static_cast<const uint8_t*>(buffer->contents()) + base + attr.offset;
                // The value must lie wholly inside the buffer to be read. Components it does not
                // supply stay at 0, 0, 0, 1.
                if (type == GL_FLOAT && base + attr.offset + 4 * uint64_t(components) <= buffer->length())
                    std::memcpy(v, src, 4 * size_t(components));
                glVertexAttrib4fv(a, v);
                continue;
            }
            const uint64_t stride = layout.stride;
            // Sent again at each draw, so changes made to the buffer in between are picked up.
            // With base 0, stride 32 and vertices 3 up to 8 the range is bytes 96 to 288, one
            // stride beyond the last vertex; UploadRange clips it to the buffer.
            UploadRange(*buffer, GL_ARRAY_BUFFER, base + first * stride, base + last * stride + stride,
                        buffer->m_GLName);
            glEnableVertexAttribArray(a);
            // The pointer refers to the buffer bound at GL_ARRAY_BUFFER, so it follows the upload.
            // Its offset ignores `first`, because the data sits in GL at the same place as in the
            // buffer.
            glVertexAttribPointer(a, components, type, normalized, GLsizei(stride),
                                  reinterpret_cast<const void*>(uintptr_t(base + attr.offset)));
        }

    // Constant buffers: the bytes of each block at its offset, copied into the binding's own buffer.
    for (const auto& block : pipeline.m_GLBlocks)
    {
        // Undoes the numbering made in Program: binding 19 is stage 1, slot 3.
        const int stage = block.first / 16, index = block.first % 16;
        const Buffer* buffer = stage == 0 ? e.m_VertexBuffers[index].get() : e.m_FragmentBuffers[index].get();
        const uint64_t offset = stage == 0 ? e.m_VertexOffsets[index] : e.m_FragmentOffsets[index];
        // Starts as zeros at the full block size. A missing or short buffer thus gives zeros for
        // the rest, and GL has as many bytes as the block declares.
        std::vector<uint8_t> bytes(size_t(block.second), 0);
        if (buffer && offset < buffer->length())
            std::memcpy(bytes.data(), static_cast<const uint8_t*>(buffer->contents()) + offset,
                        size_t(std::min<uint64_t>(bytes.size(), buffer->length() - offset)));
        glBindBuffer(GL_UNIFORM_BUFFER, m_UniformBuffers[block.first]);
        // Replaces the whole store, so the size may differ from the block this binding held
        // before.
        glBufferData(GL_UNIFORM_BUFFER, GLsizeiptr(bytes.size()), bytes.data(), GL_STREAM_DRAW);
        glBindBufferBase(GL_UNIFORM_BUFFER, GLuint(block.first), m_UniformBuffers[block.first]);
    }

    // Textures and samplers: stage s, index i at unit 16 s + i.
    for (int stage = 0; stage < 2; ++stage)
        for (uint32_t i = 0; i < 16; ++i)
        {
            Texture* t = e.m_Textures[stage][i].get();
            if (!t)
                continue;
            const GLuint unit = GLuint(stage * 16 + int(i));
            // Must come before Prepare, whose creation and upload bind the texture on the active
            // unit; on the wrong unit they would displace another texture.
            glActiveTexture(GL_TEXTURE0 + unit);
            const uint32_t name = Prepare(*t);
            glBindTexture(t->m_Desc.textureType == kTextureTypeCube ? GL_TEXTURE_CUBE_MAP : GL_TEXTURE_2D, name);
            // Without a sampler state, 0 makes GL use the texture's own parameters.
            GLuint sampler = 0;
            if (const SamplerState* s = e.m_Samplers[stage][i].get())
            {
                // A program that samples the unit with comparison needs the GL sampler to compare.
                const bool compare = std::find(pipeline.m_GLShadowUnits.begin(), pipeline.m_GLShadowUnits.end(),
                                               int(unit)) != pipeline.m_GLShadowUnits.end();
                // One sampler state can need several GL samplers, as the filter depends on whether
                // the texture has mip levels and the compare mode on the program. They are kept
                // for reuse, and a new entry starts as 0.
                GLuint& made = m_Samplers[SamplerKey{s, t->m_Desc.mipmapLevelCount > 1, compare}];
                if (made == 0)
                {
                    const SamplerDescriptor& sd = s->m_Desc;
                    glGenSamplers(1, &made);
                    // Mip filters are chosen only for a texture with more than one level. Linear
                    // minification with mip filter 2 is then GL_LINEAR_MIPMAP_LINEAR, while a
                    // single-level texture gets GL_LINEAR.
                    const bool mips = t->m_Desc.mipmapLevelCount > 1;
                    const GLint minFilter =
                        sd.minFilter == 1 ? (mips && sd.mipFilter == 2
                                                 ? GL_LINEAR_MIPMAP_LINEAR
                                                 : (mips && sd.mipFilter == 1 ? GL_LINEAR_MIPMAP_NEAREST : GL_LINEAR))
                                          : (mips && sd.mipFilter ? GL_NEAREST_MIPMAP_NEAREST : GL_NEAREST);
                    glSamplerParameteri(made, GL_TEXTURE_MIN_FILTER, minFilter);
                    glSamplerParameteri(made, GL_TEXTURE_MAG_FILTER, sd.magFilter == 1 ? GL_LINEAR : GL_NEAREST);
                    // Address mode 2 repeats and 3 mirrors; the rest clamp to the edge.
                    auto wrap = [](uint64_t m)
                    { return GLint(m == 2 ? GL_REPEAT : (m == 3 ? GL_MIRRORED_REPEAT : GL_CLAMP_TO_EDGE)); };
                    glSamplerParameteri(made, GL_TEXTURE_WRAP_S, wrap(sd.sAddressMode));
                    glSamplerParameteri(made, GL_TEXTURE_WRAP_T, wrap(sd.tAddressMode));
                    glSamplerParameteri(made, GL_TEXTURE_WRAP_R, wrap(sd.rAddressMode));
                    glSamplerParameteri(made, GL_TEXTURE_COMPARE_MODE, compare ? GL_COMPARE_REF_TO_TEXTURE : GL_NONE);
                    glSamplerParameteri(made, GL_TEXTURE_COMPARE_FUNC, GLint(Compare(sd.compareFunction)));
                }
                sampler = made;
            }
            glBindSampler(unit, sampler);
        }
    // Later texture binds outside this loop then land on unit 0.
    glActiveTexture(GL_TEXTURE0);

    // Fixed state.
    const double* v = e.m_Viewport;
    const RenderPassAttachmentDescriptor& c0 = e.m_Pass->colorAttachments[0];
    // A pass without a first colour attachment takes its size from the depth texture; with neither
    // the size is 0.
    const Texture* target = c0.texture ? c0.texture.get() : e.m_Pass->depthAttachment.texture.get();
    const GLsizei tw = target ? GLsizei(GLLevelSize(target->width(), c0.level)) : 0;
    const GLsizei th = target ? GLsizei(GLLevelSize(target->height(), c0.level)) : 0;
    // Without an explicit viewport the whole target level is used, with depth from 0 to 1. For
    // level 1 of a 512 by 256 texture that is 256 by 128.
    if (e.m_ViewportSet)
    {
        glViewport(GLint(v[0]), GLint(v[1]), GLsizei(v[2]), GLsizei(v[3]));
        glDepthRangef(GLfloat(v[4]), GLfloat(v[5]));
    }
    else
    {
        glViewport(0, 0, tw, th);
        glDepthRangef(0, 1);
    }
    // The test is on for every draw, with the full target as its default rectangle. This is why
    // clears and blits elsewhere switch it off first.
    glEnable(GL_SCISSOR_TEST);
    if (e.m_ScissorSet)
        glScissor(GLint(e.m_Scissor[0]), GLint(e.m_Scissor[1]), GLsizei(e.m_Scissor[2]), GLsizei(e.m_Scissor[3]));
    else
        glScissor(0, 0, tw, th);
    // Cull mode 0 is none, 1 front, and the rest back.
    if (e.m_CullMode == 0)
        glDisable(GL_CULL_FACE);
    else
    {
        glEnable(GL_CULL_FACE);
        glCullFace(e.m_CullMode == 1 ? GL_FRONT : GL_BACK);
    }
    // Rows run top first here, which mirrors the winding GL sees.
    glFrontFace(e.m_Winding == 0 ? GL_CCW : GL_CW);
    if (e.m_DepthBias[0] != 0 || e.m_DepthBias[1] != 0)
    {
        glEnable(GL_POLYGON_OFFSET_FILL);
        // GL takes the slope factor first and the constant units second, the reverse of the order
        // kept in the encoder.
        glPolygonOffset(e.m_DepthBias[1], e.m_DepthBias[0]);
    }
    else
        glDisable(GL_POLYGON_OFFSET_FILL);
    const DepthStencilState* ds = e.m_DepthStencil.get();
    const bool hasDepth = e.m_Pass->depthAttachment.texture != nullptr;
    // Depth testing needs both a depth attachment and a depth state; otherwise the test and depth
    // writes are off.
    if (hasDepth && ds)
    {
        glEnable(GL_DEPTH_TEST);
        glDepthFunc(Compare(ds->m_Desc.depthCompareFunction));
        glDepthMask(ds->m_Desc.depthWriteEnabled ? GL_TRUE : GL_FALSE);
    }
    else
    {
        glDisable(GL_DEPTH_TEST);
        glDepthMask(GL_FALSE);
    }
    // Without a stencil attachment in the pass the test stays off, even if the depth state
    // describes stencil faces.
    if (hasDepth && e.m_Pass->stencilAttachment.texture && ds && (ds->m_Desc.frontFaceStencil || ds->m_Desc.backFaceStencil))
    {
        glEnable(GL_STENCIL_TEST);
        for (int face = 0; face < 2; ++face)
        {
            const StencilDescriptor* sd = (face == 0 ? ds->m_Desc.frontFaceStencil : ds->m_Desc.backFaceStencil).get();
            const GLenum glFace = face == 0 ? GL_FRONT : GL_BACK;
            if (!sd)
            {
                // A face with no descriptor passes always and changes nothing, so the other face
                // can still be tested by its own rules.
                glStencilFuncSeparate(glFace, GL_ALWAYS, 0, 0xFF);
                glStencilOpSeparate(glFace, GL_KEEP, GL_KEEP, GL_KEEP);
                continue;
            }
            glStencilFuncSeparate(glFace, Compare(sd->stencilCompareFunction), GLint(e.m_StencilRef), sd->readMask);
            glStencilOpSeparate(glFace, StencilOp(sd->stencilFailureOperation), StencilOp(sd->depthFailureOperation),
                                StencilOp(sd->depthStencilPassOperation));
            // This mask stays in force after the draw; BeginPass restores all bits before it
            // clears.
            glStencilMaskSeparate(glFace, sd->writeMask);
        }
    }
    else
        glDisable(GL_STENCIL_TEST);
    for (uint32_t i = 0; i < kMaxColorAttachments; ++i)
    {
        const RenderPipelineColorAttachmentDescriptor& c = d.colorAttachments[i];
        const uint64_t m = c.writeMask;
        // Only attachment 0's mask and blending are applied. ES 3.0 has a single colour mask and
        // blend state, which acts on all draw buffers.
        if (i == 0)
        {
            // Metal's mask bits run from red at 8 down to alpha at 1, so 15 writes all channels
            // and 1 writes alpha alone.
            glColorMask((m & 8) != 0, (m & 4) != 0, (m & 2) != 0, (m & 1) != 0);
            if (c.blendingEnabled)
            {
                glEnable(GL_BLEND);
                glBlendFuncSeparate(BlendFactor(c.sourceRGBBlendFactor), BlendFactor(c.destinationRGBBlendFactor),
                                    BlendFactor(c.sourceAlphaBlendFactor), BlendFactor(c.destinationAlphaBlendFactor));
                glBlendEquationSeparate(BlendOp(c.rgbBlendOperation), BlendOp(c.alphaBlendOperation));
            }
            else
                glDisable(GL_BLEND);
        }
    }

    if (indexBuffer)
    {
        // The const is cast away because the first upload stores the new GL name in the buffer.
        Buffer& ib = const_cast<Buffer&>(*indexBuffer);
        const uint64_t size = indexType == 0 ? 2 : 4;
        // The element buffer binding is part of the vertex array, so this runs while that array is
        // bound. Just the indices the draw reads are sent: 6 of 16 bits take 12 bytes.
        UploadRange(ib, GL_ELEMENT_ARRAY_BUFFER, indexOffset, indexOffset + count * size, ib.m_GLName);
        glDrawElements(Primitive(primitive), GLsizei(count), indexType == 0 ? GL_UNSIGNED_SHORT : GL_UNSIGNED_INT,
                       reinterpret_cast<const void*>(uintptr_t(indexOffset)));
    }
    else
        glDrawArrays(Primitive(primitive), GLint(vertexStart), GLsizei(count));
    // Unbound so that later element buffer bindings do not alter the shared vertex array.
    glBindVertexArray(0);
}

// Fills the smaller levels from level 0 on the GPU. Prepare runs first, so newly replaced bytes
// are uploaded before the levels are derived. The texture is then flagged so that SyncFromGL
// fetches the result. Multisampled textures are left alone.
void GLExecutor::GenerateMipmaps(Texture& t)
{
    const uint32_t name = Prepare(t);
    if (!name || t.m_GLRenderbuffer)
        return;
    const GLenum target = t.m_Desc.textureType == kTextureTypeCube ? GL_TEXTURE_CUBE_MAP : GL_TEXTURE_2D;
    glBindTexture(target, name);
    glGenerateMipmap(target);
    t.m_GLNewer = true;
}

// Copies a rectangle between levels of two 2D textures on the GPU: the source is attached to the
// read framebuffer, and the destination is written as the bound texture. If either has no GL
// texture, nothing is copied.
void GLExecutor::CopyTexture(Texture& source, uint64_t, uint64_t sourceLevel, Origin so, Size size, Texture& destination,
                             uint64_t, uint64_t destinationLevel, Origin dst)
{
    // Both are prepared before any binding, as an upload here would change the bound texture. It
    // also means that parts of the destination outside the rectangle hold its latest bytes.
    const uint32_t from = Prepare(source), to = Prepare(destination);
    if (!from || !to || source.m_GLRenderbuffer || destination.m_GLRenderbuffer)
        return;
    glBindFramebuffer(GL_READ_FRAMEBUFFER, Objects().readFramebuffer);
    glFramebufferTexture2D(GL_READ_FRAMEBUFFER, GL_COLOR_ATTACHMENT0, GL_TEXTURE_2D, from, GLint(sourceLevel));
    glBindTexture(GL_TEXTURE_2D, to);
    glCopyTexSubImage2D(GL_TEXTURE_2D, GLint(destinationLevel), GLint(dst.x), GLint(dst.y), GLint(so.x), GLint(so.y),
                        GLsizei(size.width), GLsizei(size.height));
    glFramebufferTexture2D(GL_READ_FRAMEBUFFER, GL_COLOR_ATTACHMENT0, GL_TEXTURE_2D, 0, 0);
    glBindFramebuffer(GL_READ_FRAMEBUFFER, 0);
    // Marks the stored bytes as out of date, so the next SyncFromGL reads the copy back.
    destination.m_GLNewer = true;
}
} // namespace mtl
