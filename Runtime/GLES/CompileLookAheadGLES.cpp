// The first frame's compile look-ahead (CompileLookAheadGLES.h): the take-down of a draw's state on the main
// context and its replay by the compile threads.
//
// Rules kept: the take-down only reads GL state (the active texture unit and the renderbuffer binding it moves
// to read through are put back) and raises no GL error; a state the replay cannot rebuild exactly (a sampler
// kind or texture format it does not know, a draw into the default framebuffer) is left out, so the frame
// compiles it itself. The replay rebuilds what the driver keys its machine code on: the program (from the
// main context's binary), the formats, sizes and level counts of the textures each sampler reads and their
// sampling, the attribute layout (offsets relative to their buffer's first), the target's formats and
// samples, and the fixed-function state; buffers and textures hold zeros.
#include "Runtime/GLES/CompileLookAheadGLES.h"

#include <GLES2/gl2ext.h>
#include <GLES3/gl31.h>

#include <algorithm>
#include <atomic>
#include <chrono>
#include <condition_variable>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <map>
#include <memory>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

#include <EGL/egl.h>
#include <EGL/eglext.h>

#include "Platform/GLES/GlesContext.h"
#include "Runtime/GfxDevice/GraphicsCaps.h"

namespace
{
// Raising this alone adds no thread: CompileThreads makes contexts 0 and 1 by hand, and
// TakeDownDrawGLES compares only queues 0 and 1 when it picks an owner.
constexpr int kCompileThreads = 2;
// Size of the zero vertex and index buffers. It must hold the farthest read of a replayed draw:
// group 7 starts at 458752, and vertex 255 at the largest stride taken down, 1024, lies 261120
// further, which stays below 1048576.
constexpr size_t kZeroBytes = 1u << 20;
// Vertex bindings lie this far apart in the zero vertex buffer.
constexpr int kTextureParamCount = 13;

// A linked program in the form that can leave the main context. It is filled in once by BinaryOf
// and then shared as const by the states that use the program, so the compile threads read it
// without a lock.
struct ProgramBinary
{
    // Written by glGetProgramBinary and handed back unchanged to glProgramBinary, which needs it
    // to understand the bytes in data.
    GLenum format = 0;
    std::vector<uint8_t> data;
    // name, GL type and main-context location of each sampler uniform.
    struct Sampler
    {
        std::string name;
        GLenum type;
        // Valid only for the main context's program. The take-down reads the sampler's unit
        // through it, while the replay looks the uniform up again by name in its own program.
        GLint location;
    };
    std::vector<Sampler> samplers;
};

struct SamplerState
{
    std::string name;
    GLint unit = 0;
    GLenum target = 0;
    // 0: no texture on the unit.
    GLint texture = 0;
    // KeyOf and Replayer::Texture copy five GLints starting at internalFormat, so these four and
    // pixelType must stay adjacent and in this order. Replayer::Texture also copies five starting
    // at target, which ends at height.
    GLint internalFormat = 0, width = 0, height = 0, levels = 0;
    // For an unsized format, the pixel type it was made with (0: a sized format).
    GLint pixelType = 0;
    // Entry i belongs to kTextureParams[i]; both the take-down and the replay walk the two arrays
    // together.
    GLint params[kTextureParamCount] = {};
    // One is the GL default and stays in place when the device has no anisotropic filtering, so
    // the key is the same for each such texture.
    GLfloat anisotropy = 1.0f;
};

// The sampling parameters copied from the main context's texture, in this order.
const GLenum kTextureParams[kTextureParamCount] = {
    GL_TEXTURE_MIN_FILTER,   GL_TEXTURE_MAG_FILTER, GL_TEXTURE_WRAP_S,    GL_TEXTURE_WRAP_T,   GL_TEXTURE_WRAP_R,
    GL_TEXTURE_COMPARE_MODE, GL_TEXTURE_COMPARE_FUNC, GL_TEXTURE_BASE_LEVEL, GL_TEXTURE_MAX_LEVEL,
    GL_TEXTURE_SWIZZLE_R,    GL_TEXTURE_SWIZZLE_G,  GL_TEXTURE_SWIZZLE_B, GL_TEXTURE_SWIZZLE_A};

// One enabled vertex attribute. KeyOf appends the whole struct as raw bytes, so it should hold
// GLint fields only: padding would carry stray bytes and make equal layouts look different.
struct AttribState
{
    GLint index, size, type, normalized, integer, stride, divisor;
    // The buffer binding it reads through (attributes of one buffer within a stride of each other share one)
    // and its offset in that binding.
    GLint group;
    GLint offset;
};
// Distance between two groups in the zero vertex buffer. Groups get separate start addresses, so
// the replayed draw keeps the same split into bindings as the real one, although it has a single
// buffer.
constexpr GLint kGroupBytes = 65536;

// The fixed-function state, read in one list: capabilities, then integers.
const GLenum kCapabilities[] = {GL_BLEND,
                                GL_DEPTH_TEST,
                                GL_STENCIL_TEST,
                                GL_CULL_FACE,
                                GL_POLYGON_OFFSET_FILL,
                                GL_SAMPLE_ALPHA_TO_COVERAGE,
                                GL_SAMPLE_COVERAGE,
                                GL_SCISSOR_TEST,
                                GL_DITHER,
                                GL_RASTERIZER_DISCARD,
                                GL_PRIMITIVE_RESTART_FIXED_INDEX};
// Sizes DrawState::capabilities, whose entry i is the glIsEnabled result for kCapabilities[i].
constexpr int kCapabilityCount = sizeof(kCapabilities) / sizeof(kCapabilities[0]);
// The order is fixed by Replayer::Draw, which reads the values by position, from v[0] for the
// first blend factor to v[23] for the front face. An entry put in the middle shifts the later
// ones, so a new one belongs at the end.
const GLenum kIntegers[] = {GL_BLEND_SRC_RGB,
                            GL_BLEND_DST_RGB,
                            GL_BLEND_SRC_ALPHA,
                            GL_BLEND_DST_ALPHA,
                            GL_BLEND_EQUATION_RGB,
                            GL_BLEND_EQUATION_ALPHA,
                            GL_DEPTH_FUNC,
                            GL_DEPTH_WRITEMASK,
                            GL_STENCIL_FUNC,
                            GL_STENCIL_REF,
                            GL_STENCIL_VALUE_MASK,
                            GL_STENCIL_WRITEMASK,
                            GL_STENCIL_FAIL,
                            GL_STENCIL_PASS_DEPTH_FAIL,
                            GL_STENCIL_PASS_DEPTH_PASS,
                            GL_STENCIL_BACK_FUNC,
                            GL_STENCIL_BACK_REF,
                            GL_STENCIL_BACK_VALUE_MASK,
                            GL_STENCIL_BACK_WRITEMASK,
                            GL_STENCIL_BACK_FAIL,
                            GL_STENCIL_BACK_PASS_DEPTH_FAIL,
                            GL_STENCIL_BACK_PASS_DEPTH_PASS,
                            GL_CULL_FACE_MODE,
                            GL_FRONT_FACE};
constexpr int kIntegerCount = sizeof(kIntegers) / sizeof(kIntegers[0]);

// A draw as plain values, with no live GL object behind it except the names used for lookup.
// TakeDown fills it in on the main context, after which it is queued as const and one compile
// thread replays it.
struct DrawState
{
    // The main context's name for the program. It is not usable in a compile thread's context;
    // there it serves as the key of Replayer::m_Programs and, in the queues, decides which thread
    // owns the state.
    GLuint program = 0;
    std::shared_ptr<const ProgramBinary> binary;
    std::vector<SamplerState> samplers;
    std::vector<AttribState> attribs;
    GLint capabilities[kCapabilityCount] = {};
    GLint integers[kIntegerCount] = {};
    GLint colorMask[4] = {};
    // Replayer::Target and KeyOf read these as five consecutive GLints starting at colorFormat, so
    // their order and adjacency matter. A format of 0 means that nothing is attached.
    GLint colorFormat = 0, depthFormat = 0, samples = 0, width = 1, height = 1;
    GLenum mode = GL_TRIANGLES, indexType = 0;
    // Left out of KeyOf, so draws that differ only in their count are one state and the first
    // count seen is the one replayed.
    GLsizei count = 0;
};

// Everything of a state but the draw's size, for telling states apart.
std::string KeyOf(const DrawState& s)
{
    std::string key;
    // Appends raw bytes, zeros included, so the key is binary and must be compared by its full
    // length rather than as a C string.
    auto put = [&key](const void* p, size_t n) { key.append(static_cast<const char*>(p), n); };
    put(&s.program, sizeof s.program);
    for (const SamplerState& sampler : s.samplers)
    {
        put(&sampler.unit, sizeof sampler.unit);
        put(&sampler.target, sizeof sampler.target);
        // Textures of one format, size and level count stand for each other.
        const bool bound = sampler.texture != 0;
        // Only whether a texture is bound goes in, not its name; otherwise a scene with many
        // textures of the same kind would queue the same state again for each of them.
        put(&bound, sizeof bound);
        // Covers internalFormat, width, height, levels and pixelType, which lie next to each other
        // in SamplerState.
        put(&sampler.internalFormat, sizeof(GLint) * 5);
        put(sampler.params, sizeof sampler.params);
        put(&sampler.anisotropy, sizeof sampler.anisotropy);
    }
    for (const AttribState& a : s.attribs)
        put(&a, sizeof a);
    put(s.capabilities, sizeof s.capabilities);
    put(s.integers, sizeof s.integers);
    put(s.colorMask, sizeof s.colorMask);
    // Covers colorFormat, depthFormat, samples, width and height.
    put(&s.colorFormat, sizeof(GLint) * 5);
    put(&s.mode, sizeof s.mode);
    put(&s.indexType, sizeof s.indexType);
    return key;
}

// The texture target a sampler type reads from, or 0 for a type the replay has no path for, such
// as 3D, array and external samplers. BinaryOf gives the whole program up when it meets a 0.
GLenum SamplerTarget(GLenum type)
{
    switch (type)
    {
    case GL_SAMPLER_2D:
    case GL_SAMPLER_2D_SHADOW:
    case GL_INT_SAMPLER_2D:
    case GL_UNSIGNED_INT_SAMPLER_2D:
        return GL_TEXTURE_2D;
    case GL_SAMPLER_CUBE:
    case GL_SAMPLER_CUBE_SHADOW:
    case GL_INT_SAMPLER_CUBE:
    case GL_UNSIGNED_INT_SAMPLER_CUBE:
        return GL_TEXTURE_CUBE_MAP;
    default:
        return 0;
    }
}

// Separate from SamplerTarget because a 0 there cannot tell a plain uniform, which BinaryOf skips,
// from a sampler that cannot be replayed, which makes it reject the program. A sampler type
// missing from this list would be passed over as a plain uniform.
bool IsSamplerType(GLenum type)
{
    switch (type)
    {
    case GL_SAMPLER_2D:
    case GL_SAMPLER_2D_SHADOW:
    case GL_INT_SAMPLER_2D:
    case GL_UNSIGNED_INT_SAMPLER_2D:
    case GL_SAMPLER_CUBE:
    case GL_SAMPLER_CUBE_SHADOW:
    case GL_INT_SAMPLER_CUBE:
    case GL_UNSIGNED_INT_SAMPLER_CUBE:
    case GL_SAMPLER_3D:
    case GL_INT_SAMPLER_3D:
    case GL_UNSIGNED_INT_SAMPLER_3D:
    case GL_SAMPLER_2D_ARRAY:
    case GL_SAMPLER_2D_ARRAY_SHADOW:
    case GL_INT_SAMPLER_2D_ARRAY:
    case GL_UNSIGNED_INT_SAMPLER_2D_ARRAY:
    case GL_SAMPLER_EXTERNAL_OES:
        return true;
    default:
        return false;
    }
}

// Bytes of one component, used to work out the stride of a tightly packed attribute: three
// GL_FLOAT components give 3 * 4 = 12. Types not listed count as four bytes.
int TypeBytes(GLenum type)
{
    switch (type)
    {
    case GL_BYTE:
    case GL_UNSIGNED_BYTE:
        return 1;
    case GL_SHORT:
    case GL_UNSIGNED_SHORT:
    case GL_HALF_FLOAT:
        return 2;
    default:
        return 4;
    }
}

// The sized format of an attachment, from its component sizes and type (0: none or unknown).
GLint ColorFormatOf(GLenum attachment)
{
    GLint type = GL_NONE;
    glGetFramebufferAttachmentParameteriv(GL_DRAW_FRAMEBUFFER, attachment, GL_FRAMEBUFFER_ATTACHMENT_OBJECT_TYPE,
                                          &type);
    // This must come before the size queries, because asking for component sizes of an empty
    // attachment raises a GL error, which would then show up in the application's own error
    // checks.
    if (type == GL_NONE)
        return 0;
    GLint r = 0, g = 0, b = 0, a = 0, component = 0, encoding = 0;
    glGetFramebufferAttachmentParameteriv(GL_DRAW_FRAMEBUFFER, attachment, GL_FRAMEBUFFER_ATTACHMENT_RED_SIZE, &r);
    glGetFramebufferAttachmentParameteriv(GL_DRAW_FRAMEBUFFER, attachment, GL_FRAMEBUFFER_ATTACHMENT_GREEN_SIZE, &g);
    glGetFramebufferAttachmentParameteriv(GL_DRAW_FRAMEBUFFER, attachment, GL_FRAMEBUFFER_ATTACHMENT_BLUE_SIZE, &b);
    glGetFramebufferAttachmentParameteriv(GL_DRAW_FRAMEBUFFER, attachment, GL_FRAMEBUFFER_ATTACHMENT_ALPHA_SIZE, &a);
    glGetFramebufferAttachmentParameteriv(GL_DRAW_FRAMEBUFFER, attachment,
                                          GL_FRAMEBUFFER_ATTACHMENT_COMPONENT_TYPE, &component);
    glGetFramebufferAttachmentParameteriv(GL_DRAW_FRAMEBUFFER, attachment,
                                          GL_FRAMEBUFFER_ATTACHMENT_COLOR_ENCODING, &encoding);
    if (component == GL_FLOAT)
    {
        if (r == 16 && g == 16 && b == 16 && a == 16)
            return GL_RGBA16F;
        if (r == 11 && g == 11 && b == 10 && a == 0)
            return GL_R11F_G11F_B10F;
        // Unlike 0, which means no attachment, -1 marks an attachment whose format cannot be
        // named, and TakeDown drops the draw on it.
        return -1;
    }
    if (component != GL_UNSIGNED_NORMALIZED)
        return -1;
    // The sizes are equal for both formats, so only the colour encoding tells the sRGB one apart.
    // The other sRGB combinations are turned away just below, before their sizes could match a
    // linear format.
    if (r == 8 && g == 8 && b == 8 && a == 8)
        return encoding == GL_SRGB ? GL_SRGB8_ALPHA8 : GL_RGBA8;
    if (encoding == GL_SRGB)
        return -1;
    if (r == 8 && g == 8 && b == 8 && a == 0)
        return GL_RGB8;
    if (r == 5 && g == 6 && b == 5 && a == 0)
        return GL_RGB565;
    if (r == 4 && g == 4 && b == 4 && a == 4)
        return GL_RGBA4;
    if (r == 5 && g == 5 && b == 5 && a == 1)
        return GL_RGB5_A1;
    if (r == 10 && g == 10 && b == 10 && a == 2)
        return GL_RGB10_A2;
    if (r == 8 && g == 0 && b == 0 && a == 0)
        return GL_R8;
    if (r == 8 && g == 8 && b == 0 && a == 0)
        return GL_RG8;
    return -1;
}

// Works out one sized format for depth and stencil together, with 0 for neither and -1 for a
// combination the replay has no format for. For example, 24 depth bits with 8 stencil bits give
// GL_DEPTH24_STENCIL8, 24 with 0 give GL_DEPTH_COMPONENT24, and stencil alone with 8 gives
// GL_STENCIL_INDEX8.
GLint DepthFormatOf()
{
    GLint depthType = GL_NONE, stencilType = GL_NONE, depth = 0, stencil = 0, component = 0;
    glGetFramebufferAttachmentParameteriv(GL_DRAW_FRAMEBUFFER, GL_DEPTH_ATTACHMENT,
                                          GL_FRAMEBUFFER_ATTACHMENT_OBJECT_TYPE, &depthType);
    glGetFramebufferAttachmentParameteriv(GL_DRAW_FRAMEBUFFER, GL_STENCIL_ATTACHMENT,
                                          GL_FRAMEBUFFER_ATTACHMENT_OBJECT_TYPE, &stencilType);
    // Each attachment is queried only when present, since the size queries on an empty one raise a
    // GL error. A missing stencil therefore leaves stencil at 0, which the tests below rely on.
    if (depthType != GL_NONE)
    {
        glGetFramebufferAttachmentParameteriv(GL_DRAW_FRAMEBUFFER, GL_DEPTH_ATTACHMENT,
                                              GL_FRAMEBUFFER_ATTACHMENT_DEPTH_SIZE, &depth);
        glGetFramebufferAttachmentParameteriv(GL_DRAW_FRAMEBUFFER, GL_DEPTH_ATTACHMENT,
                                              GL_FRAMEBUFFER_ATTACHMENT_COMPONENT_TYPE, &component);
    }
    if (stencilType != GL_NONE)
        glGetFramebufferAttachmentParameteriv(GL_DRAW_FRAMEBUFFER, GL_STENCIL_ATTACHMENT,
                                              GL_FRAMEBUFFER_ATTACHMENT_STENCIL_SIZE, &stencil);
    if (depthType == GL_NONE && stencilType == GL_NONE)
        return 0;
    if (depthType == GL_NONE)
        return stencil == 8 ? GL_STENCIL_INDEX8 : -1;
    // Floating-point depth has to be told apart before the integer cases: only 32 bits are
    // accepted here, with 8 stencil bits or none.
    if (component == GL_FLOAT)
        return depth != 32 ? -1 : (stencil == 8 ? GL_DEPTH32F_STENCIL8 : stencil == 0 ? GL_DEPTH_COMPONENT32F : -1);
    if (stencil == 8)
        return depth == 24 ? GL_DEPTH24_STENCIL8 : -1;
    if (stencil != 0)
        return -1;
    return depth == 16 ? GL_DEPTH_COMPONENT16 : depth == 24 ? GL_DEPTH_COMPONENT24 : -1;
}

// The samples of the colour (else depth) attachment's renderbuffer; textures have one.
GLint SamplesOf()
{
    // Colour is asked first and settles the answer when it is attached; depth is looked at only
    // for a target without colour.
    for (GLenum attachment : {GL_COLOR_ATTACHMENT0, GL_DEPTH_ATTACHMENT})
    {
        GLint type = GL_NONE, name = 0;
        glGetFramebufferAttachmentParameteriv(GL_DRAW_FRAMEBUFFER, attachment, GL_FRAMEBUFFER_ATTACHMENT_OBJECT_TYPE,
                                              &type);
        if (type == GL_NONE)
            continue;
        // A texture attachment gives 0, which Replayer::Target passes to
        // glRenderbufferStorageMultisample, where 0 asks for ordinary single-sampled storage.
        if (type != GL_RENDERBUFFER)
            return 0;
        glGetFramebufferAttachmentParameteriv(GL_DRAW_FRAMEBUFFER, attachment, GL_FRAMEBUFFER_ATTACHMENT_OBJECT_NAME,
                                              &name);
        // The sample count can only be read from the bound renderbuffer, so the current binding is
        // saved, replaced for the query and put back. Without this the application would go on
        // with a binding it did not set.
        GLint bound = 0, samples = 0;
        glGetIntegerv(GL_RENDERBUFFER_BINDING, &bound);
        glBindRenderbuffer(GL_RENDERBUFFER, GLuint(name));
        glGetRenderbufferParameteriv(GL_RENDERBUFFER, GL_RENDERBUFFER_SAMPLES, &samples);
        glBindRenderbuffer(GL_RENDERBUFFER, GLuint(bound));
        return samples;
    }
    return 0;
}

// One compile thread's objects in its own context: programs by the main context's name, dummy textures and
// targets by their formats, the zero buffers.
class Replayer
{
public:
    // Replays one state on the context current on the calling thread. Returns false when its
    // program, target or one of its textures could not be made, and DrawTakenDown then counts the
    // state as skipped.
    bool Draw(const DrawState& s);

private:
    GLuint Program(const DrawState& s);
    GLuint Texture(const SamplerState& sampler);
    GLuint Target(const DrawState& s);
    // In these three maps a stored 0 records a failed creation, so a later state that needs the
    // same object is refused at once instead of trying again.
    std::map<GLuint, GLuint> m_Programs;
    std::map<std::string, GLuint> m_Textures;
    std::map<std::string, GLuint> m_Targets;
    // Made by the first Draw, since they need a current context; a zero m_VertexArray means that
    // this has not happened yet.
    GLuint m_VertexArray = 0, m_Vertices = 0, m_Indices = 0, m_Uniforms = 0;
    // Bit i is set when attribute i was left enabled by the last draw that got that far; the next
    // draw uses it to switch off what it does not need.
    uint32_t m_Enabled = 0;
};

// Finds or loads the compile context's copy of the state's program, keyed by the main context's
// name for it. Returns 0 when the driver does not accept the binary.
GLuint Replayer::Program(const DrawState& s)
{
    auto found = m_Programs.find(s.program);
    if (found != m_Programs.end())
        return found->second;
    GLuint program = glCreateProgram();
    // Contexts here share no objects with the main one, so the program travels as its binary; this
    // also avoids the need for its shader sources.
    glProgramBinary(program, s.binary->format, s.binary->data.data(), GLsizei(s.binary->data.size()));
    GLint linked = GL_FALSE;
    glGetProgramiv(program, GL_LINK_STATUS, &linked);
    if (linked != GL_TRUE)
    {
        glDeleteProgram(program);
        program = 0;
    }
    else
    {
        // Every uniform block reads a zero buffer large enough for it.
        GLint blocks = 0;
        glGetProgramiv(program, GL_ACTIVE_UNIFORM_BLOCKS, &blocks);
        for (GLint block = 0; block < blocks; ++block)
            glUniformBlockBinding(program, GLuint(block), GLuint(block));
    }
    // Stored even when it is 0, so a refused binary is not loaded again for each further state of
    // the program.
    m_Programs[s.program] = program;
    return program;
}

// Finds or makes a texture like the main context's. A new one is bound to the unit that is active
// at the time, so Draw selects the sampler's unit before calling.
GLuint Replayer::Texture(const SamplerState& sampler)
{
    // Takes in target, the main context's texture name, internalFormat, width and height. With the
    // name in the key, two main-context textures of one format stay two objects here and can keep
    // different sampling parameters within one draw.
    std::string key(reinterpret_cast<const char*>(&sampler.target), sizeof(GLint) * 5);
    // Adds levels and pixelType, which the first five values do not reach; format and size are
    // simply repeated.
    key.append(reinterpret_cast<const char*>(&sampler.internalFormat), sizeof(GLint) * 5);
    auto found = m_Textures.find(key);
    if (found != m_Textures.end())
        return found->second;
    GLuint texture = 0;
    glGenTextures(1, &texture);
    glBindTexture(sampler.target, texture);
    // Clears an earlier error, so that the check after the creation is not tripped by something an
    // older call left behind.
    glGetError();
    const GLsizei levels = std::max(sampler.levels, 1);
    // No pixel type means a sized format, which immutable storage accepts. Such a texture is made
    // this way even when the main context allocated it level by level.
    if (sampler.pixelType == 0)
        glTexStorage2D(sampler.target, levels, GLenum(sampler.internalFormat), std::max(sampler.width, 1),
                       std::max(sampler.height, 1));
    else
    {
        // An unsized format is made as the main context made it: by format and pixel type, level by level.
        glTexParameteri(sampler.target, GL_TEXTURE_MAX_LEVEL, levels - 1);
        // Each level halves the size and stops at one: a 64 by 16 base gives 32 by 8, 16 by 4, 8
        // by 2, 4 by 1 and so on. A cube map needs its six faces at each level to be complete.
        for (GLint level = 0; level < levels; ++level)
            for (int face = 0; face < (sampler.target == GL_TEXTURE_CUBE_MAP ? 6 : 1); ++face)
                glTexImage2D(sampler.target == GL_TEXTURE_CUBE_MAP ? GLenum(GL_TEXTURE_CUBE_MAP_POSITIVE_X + face)
                                                                   : GLenum(GL_TEXTURE_2D),
                             level, sampler.internalFormat, std::max(sampler.width >> level, 1),
                             std::max(sampler.height >> level, 1), 0, GLenum(sampler.internalFormat),
                             GLenum(sampler.pixelType), nullptr);
    }
    if (glGetError() != GL_NO_ERROR)
    {
        glDeleteTextures(1, &texture);
        texture = 0;
    }
    m_Textures[key] = texture;
    return texture;
}

// Finds or makes a framebuffer with renderbuffers of the state's formats, samples and size.
// Textures attached in the main context are replaced by renderbuffers here, since only the formats
// and samples are kept from them.
GLuint Replayer::Target(const DrawState& s)
{
    std::string key(reinterpret_cast<const char*>(&s.colorFormat), sizeof(GLint) * 5);
    auto found = m_Targets.find(key);
    if (found != m_Targets.end())
        return found->second;
    GLuint framebuffer = 0;
    glGenFramebuffers(1, &framebuffer);
    glBindFramebuffer(GL_FRAMEBUFFER, framebuffer);
    const GLint width = std::max(s.width, 1), height = std::max(s.height, 1);
    if (s.colorFormat > 0)
    {
        GLuint color = 0;
        glGenRenderbuffers(1, &color);
        glBindRenderbuffer(GL_RENDERBUFFER, color);
        glRenderbufferStorageMultisample(GL_RENDERBUFFER, s.samples, GLenum(s.colorFormat), width, height);
        glFramebufferRenderbuffer(GL_FRAMEBUFFER, GL_COLOR_ATTACHMENT0, GL_RENDERBUFFER, color);
    }
    else
    {
        // With no colour attachment the framebuffer's draw buffer is set to none, so that a
        // depth-only target has no colour output at all.
        const GLenum none = GL_NONE;
        glDrawBuffers(1, &none);
    }
    if (s.depthFormat > 0)
    {
        GLuint depth = 0;
        glGenRenderbuffers(1, &depth);
        glBindRenderbuffer(GL_RENDERBUFFER, depth);
        glRenderbufferStorageMultisample(GL_RENDERBUFFER, s.samples, GLenum(s.depthFormat), width, height);
        // The attachment point has to match what the format holds: a packed format goes to the
        // combined point, because on the depth point alone the draw would have no stencil buffer.
        const GLenum attachment = s.depthFormat == GL_STENCIL_INDEX8 ? GL_STENCIL_ATTACHMENT
                                  : (s.depthFormat == GL_DEPTH24_STENCIL8 || s.depthFormat == GL_DEPTH32F_STENCIL8)
                                      ? GL_DEPTH_STENCIL_ATTACHMENT
                                      : GL_DEPTH_ATTACHMENT;
        glFramebufferRenderbuffer(GL_FRAMEBUFFER, attachment, GL_RENDERBUFFER, depth);
    }
    // The driver may refuse a combination of formats and samples; the 0 stored for it makes Draw
    // return false for each state with this target.
    if (glCheckFramebufferStatus(GL_FRAMEBUFFER) != GL_FRAMEBUFFER_COMPLETE)
    {
        glDeleteFramebuffers(1, &framebuffer);
        framebuffer = 0;
    }
    m_Targets[key] = framebuffer;
    return framebuffer;
}

bool Replayer::Draw(const DrawState& s)
{
    if (m_VertexArray == 0)
    {
        std::vector<uint8_t> zeros(kZeroBytes, 0);
        glGenVertexArrays(1, &m_VertexArray);
        glGenBuffers(1, &m_Vertices);
        glGenBuffers(1, &m_Indices);
        glGenBuffers(1, &m_Uniforms);
        // The index buffer binding belongs to the vertex array object, so the array is bound
        // before the buffers. Draw never binds another one, so both stay in place for later draws.
        glBindVertexArray(m_VertexArray);
        glBindBuffer(GL_ARRAY_BUFFER, m_Vertices);
        glBufferData(GL_ARRAY_BUFFER, kZeroBytes, zeros.data(), GL_STATIC_DRAW);
        glBindBuffer(GL_ELEMENT_ARRAY_BUFFER, m_Indices);
        glBufferData(GL_ELEMENT_ARRAY_BUFFER, kZeroBytes, zeros.data(), GL_STATIC_DRAW);
        glBindBuffer(GL_UNIFORM_BUFFER, m_Uniforms);
        // The size matches the upper limit that Draw puts on a block's range, so a bound range
        // never runs past the end of the buffer.
        glBufferData(GL_UNIFORM_BUFFER, 65536, zeros.data(), GL_STATIC_DRAW);
    }
    const GLuint program = Program(s);
    // The target is made only once the program has loaded, so a refused program costs no
    // renderbuffers; a 0 from either one ends the replay here.
    const GLuint framebuffer = program != 0 ? Target(s) : 0;
    if (framebuffer == 0)
        return false;
    glBindFramebuffer(GL_FRAMEBUFFER, framebuffer);
    glViewport(0, 0, std::max(s.width, 1), std::max(s.height, 1));
    glUseProgram(program);
    GLint blocks = 0;
    glGetProgramiv(program, GL_ACTIVE_UNIFORM_BLOCKS, &blocks);
    for (GLint block = 0; block < blocks; ++block)
    {
        GLint size = 0;
        glGetActiveUniformBlockiv(program, GLuint(block), GL_UNIFORM_BLOCK_DATA_SIZE, &size);
        // The blocks share one zero buffer from offset 0. The clamp keeps the range above zero,
        // which GL requires, and inside the buffer: a block of 208 bytes binds 208, one reported
        // as 0 binds 16.
        glBindBufferRange(GL_UNIFORM_BUFFER, GLuint(block), m_Uniforms, 0, std::clamp(size, 16, 65536));
    }
    for (const SamplerState& sampler : s.samplers)
    {
        // The unit is the one used in the main context, which also keeps samplers that shared a
        // unit there sharing it here.
        glUniform1i(glGetUniformLocation(program, sampler.name.c_str()), sampler.unit);
        glActiveTexture(GLenum(GL_TEXTURE0 + sampler.unit));
        if (sampler.texture == 0)
        {
            // Unbinding matters because an earlier state may have left a texture on this unit,
            // while the real draw had none.
            glBindTexture(sampler.target, 0);
            continue;
        }
        const GLuint texture = Texture(sampler);
        // The attributes have not been touched yet, so m_Enabled still matches the vertex array
        // after this early return, and the next Draw can rely on it.
        if (texture == 0)
            return false;
        glBindTexture(sampler.target, texture);
        for (int i = 0; i < kTextureParamCount; ++i)
            glTexParameteri(sampler.target, kTextureParams[i], sampler.params[i]);
        if (gGraphicsCaps.hasAnisoFilter)
            glTexParameterf(sampler.target, GL_TEXTURE_MAX_ANISOTROPY_EXT, sampler.anisotropy);
    }
    glActiveTexture(GL_TEXTURE0);
    uint32_t enabled = 0;
    // glVertexAttribPointer captures the buffer bound at the time of the call, so the zero buffer
    // must be bound before the attributes are set.
    glBindBuffer(GL_ARRAY_BUFFER, m_Vertices);
    for (const AttribState& a : s.attribs)
    {
        enabled |= 1u << a.index;
        glEnableVertexAttribArray(GLuint(a.index));
        // For example, group 2 with offset 12 reads from 2 * 65536 + 12 = 131084, which keeps the
        // distances between attributes of one group as they were.
        const void* offset = reinterpret_cast<const void*>(intptr_t(a.group) * kGroupBytes + a.offset);
        // Integer attributes need their own call; the other one would convert the values to float
        // and describe a different vertex layout to the driver.
        if (a.integer)
            glVertexAttribIPointer(GLuint(a.index), a.size, GLenum(a.type), a.stride, offset);
        else
            glVertexAttribPointer(GLuint(a.index), a.size, GLenum(a.type), GLboolean(a.normalized), a.stride, offset);
        glVertexAttribDivisor(GLuint(a.index), GLuint(a.divisor));
    }
    // Switches off what the last draw had enabled and this one does not use. With 1011 before and
    // 0011 now, left is 1000, the lowest set bit is 3, attribute 3 is disabled, and left &= left -
    // 1 clears that bit and ends the loop.
    for (uint32_t left = m_Enabled & ~enabled; left != 0; left &= left - 1)
        glDisableVertexAttribArray(GLuint(__builtin_ctz(left)));
    m_Enabled = enabled;
    for (int i = 0; i < kCapabilityCount; ++i)
        (s.capabilities[i] ? glEnable : glDisable)(kCapabilities[i]);
    // The positions below follow kIntegers: 0 to 5 blending, 6 and 7 depth, 8 to 14 front stencil,
    // 15 to 21 back stencil, 22 and 23 culling and winding.
    const GLint* v = s.integers;
    glBlendFuncSeparate(GLenum(v[0]), GLenum(v[1]), GLenum(v[2]), GLenum(v[3]));
    glBlendEquationSeparate(GLenum(v[4]), GLenum(v[5]));
    glDepthFunc(GLenum(v[6]));
    glDepthMask(GLboolean(v[7]));
    glStencilFuncSeparate(GL_FRONT, GLenum(v[8]), v[9], GLuint(v[10]));
    glStencilMaskSeparate(GL_FRONT, GLuint(v[11]));
    glStencilOpSeparate(GL_FRONT, GLenum(v[12]), GLenum(v[13]), GLenum(v[14]));
    glStencilFuncSeparate(GL_BACK, GLenum(v[15]), v[16], GLuint(v[17]));
    glStencilMaskSeparate(GL_BACK, GLuint(v[18]));
    glStencilOpSeparate(GL_BACK, GLenum(v[19]), GLenum(v[20]), GLenum(v[21]));
    glCullFace(GLenum(v[22]));
    glFrontFace(GLenum(v[23]));
    glColorMask(GLboolean(s.colorMask[0]), GLboolean(s.colorMask[1]), GLboolean(s.colorMask[2]),
                GLboolean(s.colorMask[3]));
    // Zero indices and vertices: the driver builds the draw's code and draws nothing of size.
    if (s.indexType != 0)
        glDrawElements(s.mode, std::min<GLsizei>(s.count, GLsizei(kZeroBytes / 4)), s.indexType, nullptr);
    else
        glDrawArrays(s.mode, 0, std::min<GLsizei>(s.count, 256));
    return true;
}

// Everything shared between the main thread and the compile threads. The mutex guards queues, next
// and closed; seen, owner, programs, takenDown and taking are used by the taking side alone, and
// the two atomic counters are raised from both sides.
struct LookAhead
{
    std::mutex mutex;
    std::condition_variable wake;
    // One queue a compile thread: a program's states all go to one thread (the one with fewer states when
    // its first came), as the cache kept the code of a program compiled on two contexts at once only in part.
    std::vector<std::shared_ptr<const DrawState>> queues[kCompileThreads];
    // Index of the first state not yet handed out. States are not removed from their queue, so a
    // queue's size is the total a thread was ever given, and that total is what the choice of
    // owner compares.
    size_t next[kCompileThreads] = {};
    std::map<GLuint, int> owner;
    bool closed = false;
    std::thread thread;
    // Keys from KeyOf of the states already queued; a draw whose key is present is not queued
    // again.
    std::map<std::string, bool> seen;
    // Holds a null entry for a program that cannot be replayed, so its binary and uniforms are
    // examined only once.
    std::map<GLuint, std::shared_ptr<const ProgramBinary>> programs;
    std::atomic<int32_t> drawn{0}, skipped{0};
    int32_t takenDown = 0;
    GLint maxAttribs = 0;
    // False in the walk that only sets the state the taking walk starts from.
    bool taking = false;
};

// Prints a state as one line on stderr, with GL enums in hexadecimal, so that two states can be
// compared as text.
void Describe(const char* what, const DrawState& st)
{
    const DrawState* state = &st;
    fprintf(stderr, "%s: ", what);
            fprintf(stderr, "prog %u mode %x count %d idx %x color %x depth %x samples %d %dx%d attribs", state->program, state->mode, state->count, state->indexType, state->colorFormat, state->depthFormat, state->samples, state->width, state->height);
            for (auto& a : state->attribs) fprintf(stderr, " [%d %d %x n%d i%d s%d o%d]", a.index, a.size, a.type, a.normalized, a.integer, a.stride, a.offset);
            // The indices 0, 1, 2 and 5 into params are places in kTextureParams: minification
            // filter, magnification filter, wrap S and compare mode.
            for (auto& t : state->samplers) fprintf(stderr, " {%s u%d t%x tex%d f%x %dx%d l%d pt%x min%x mag%x ws%x cmp%x}", t.name.c_str(), t.unit, t.target, t.texture, t.internalFormat, t.width, t.height, t.levels, t.pixelType, t.params[0], t.params[1], t.params[2], t.params[5]);
            fprintf(stderr, " caps");
            for (int i = 0; i < kCapabilityCount; ++i) fprintf(stderr, " %d", state->capabilities[i]);
            fprintf(stderr, " ints");
            for (int i = 0; i < kIntegerCount; ++i) fprintf(stderr, " %x", state->integers[i]);
            fprintf(stderr, " mask %d%d%d%d\n", state->colorMask[0], state->colorMask[1], state->colorMask[2], state->colorMask[3]);
}

LookAhead* gLookAhead = nullptr;
CompileLookAheadStats gLastStats;

// Draws the states taken down until the look-ahead ends, on a context current on the calling thread (none:
// only counts them).
void DrawTakenDown(LookAhead* look, int thread, bool current)
{
    Replayer replayer;
    for (;;)
    {
        std::shared_ptr<const DrawState> state;
        {
            std::unique_lock<std::mutex> lock(look->mutex);
            auto& queue = look->queues[thread];
            size_t& next = look->next[thread];
            // The wait ends for a new state or for closing. Closing alone does not end the loop:
            // the thread leaves only when its queue is used up, so states queued before the end
            // are still handled.
            look->wake.wait(lock, [look, &queue, &next] { return look->closed || next < queue.size(); });
            if (next == queue.size())
                break;
            // The state is taken under the lock but replayed after it is released, so the main
            // thread can go on queueing while the driver compiles.
            state = queue[next++];
        }
        if (current && replayer.Draw(*state))
            ++look->drawn;
        else
            ++look->skipped;
    }
    // Waits for the replayed draws to complete before the caller releases the context.
    if (current)
        glFinish();
}

// Makes an ES 3 context that is used without a surface, hence the surface type left open; the
// default would ask for window support. Returns EGL_NO_CONTEXT when no config fits or the creation
// fails.
EGLContext MakeContext(EGLDisplay display)
{
    const EGLint configAttributes[] = {EGL_RENDERABLE_TYPE, EGL_OPENGL_ES3_BIT, EGL_SURFACE_TYPE, EGL_DONT_CARE,
                                       EGL_NONE};
    EGLConfig config = nullptr;
    EGLint count = 0;
    if (!eglChooseConfig(display, configAttributes, &config, 1, &count) || count < 1)
        return EGL_NO_CONTEXT;
    const EGLint contextAttributes[] = {EGL_CONTEXT_MAJOR_VERSION, 3, EGL_NONE};
    return eglCreateContext(display, config, EGL_NO_CONTEXT, contextAttributes);
}

// The compile threads' display: the software device's own, apart from the main context's, so that ending it
// (its screen's end waits for the shader cache's queue) leaves every compiled state written to the cache
// before the real walk looks for it. No display: the look-ahead does not start.
EGLDisplay OpenCompileDisplay()
{
    // These are extension entry points, so they are looked up at run time; if one is absent, no
    // display can be picked by device and the caller gets none.
    auto queryDevices = (PFNEGLQUERYDEVICESEXTPROC)eglGetProcAddress("eglQueryDevicesEXT");
    auto queryDeviceString = (PFNEGLQUERYDEVICESTRINGEXTPROC)eglGetProcAddress("eglQueryDeviceStringEXT");
    auto getPlatformDisplay = (PFNEGLGETPLATFORMDISPLAYEXTPROC)eglGetProcAddress("eglGetPlatformDisplayEXT");
    if (queryDevices == nullptr || queryDeviceString == nullptr || getPlatformDisplay == nullptr)
        return EGL_NO_DISPLAY;
    EGLDeviceEXT devices[8];
    EGLint count = 0;
    if (!queryDevices(8, devices, &count))
        return EGL_NO_DISPLAY;
    for (EGLint i = 0; i < count; ++i)
    {
        const char* extensions = queryDeviceString(devices[i], EGL_EXTENSIONS);
        // A device is taken only if it names the software extension, so the search passes over
        // hardware devices.
        if (extensions == nullptr || std::strstr(extensions, "EGL_MESA_device_software") == nullptr)
            continue;
        EGLDisplay display = getPlatformDisplay(EGL_PLATFORM_DEVICE_EXT, devices[i], nullptr);
        if (display != EGL_NO_DISPLAY && eglInitialize(display, nullptr, nullptr))
            return display;
        return EGL_NO_DISPLAY;
    }
    return EGL_NO_DISPLAY;
}

// The first compile thread: opens the display, starts the second, draws, and at the end closes the display.
EGLDisplay gMainDisplay = EGL_NO_DISPLAY;
// Runs on LookAhead::thread and serves queue 0 itself, with a second thread for queue 1. It
// returns only after both queues are closed and used up, so joining this one thread waits for all
// the replay work. Without a usable display it still empties the queues and counts their states as
// skipped.
void CompileThreads(LookAhead* look)
{
    EGLDisplay display = getenv("VORNA_LOOKAHEAD_SAMEDISPLAY") ? gMainDisplay : OpenCompileDisplay();
    EGLContext contexts[kCompileThreads] = {};
    std::thread second;
    if (display != EGL_NO_DISPLAY && eglBindAPI(EGL_OPENGL_ES_API))
    {
        EGLDisplay display2 = getenv("LA_TWO_SCREENS") ? gMainDisplay : display;
        contexts[0] = MakeContext(display);
        contexts[1] = MakeContext(display2);
        // The second thread starts only when it has a context. If making that context current
        // fails there, it still empties its queue and counts the states as skipped.
        if (contexts[1] != EGL_NO_CONTEXT)
            second = std::thread([look, display = display2, context = contexts[1]] {
                // The bound API is a per-thread setting in EGL, so the call made on the first
                // thread does not cover this one.
                eglBindAPI(EGL_OPENGL_ES_API);
                const bool current = eglMakeCurrent(display, EGL_NO_SURFACE, EGL_NO_SURFACE, context) == EGL_TRUE;
                DrawTakenDown(look, 1, current);
                eglMakeCurrent(display, EGL_NO_SURFACE, EGL_NO_SURFACE, EGL_NO_CONTEXT);
                eglReleaseThread();
            });
    }
    const bool current = display != EGL_NO_DISPLAY && contexts[0] != EGL_NO_CONTEXT &&
                         eglMakeCurrent(display, EGL_NO_SURFACE, EGL_NO_SURFACE, contexts[0]) == EGL_TRUE;
    // Returns only after the look-ahead is closed; without a second thread, queue 1 therefore
    // waits until then and is drawn in one go during EndCompileLookAheadGLES.
    DrawTakenDown(look, 0, current);
    // Without a second context this thread draws the second queue too.
    if (second.joinable())
        second.join();
    else
        DrawTakenDown(look, 1, current);
    if (display != EGL_NO_DISPLAY)
    {
        eglMakeCurrent(display, EGL_NO_SURFACE, EGL_NO_SURFACE, EGL_NO_CONTEXT);
        if (contexts[0] != EGL_NO_CONTEXT)
            eglDestroyContext(display, contexts[0]);
        // The main display still carries the application's context, so it is left alone when the
        // compile threads borrowed it.
        if (display != gMainDisplay) eglTerminate(display);
    }
    eglReleaseThread();
}

// Returns the program's binary and its samplers, or null when it is not linked, gives no binary or
// uses a sampler the replay cannot rebuild. The result, null included, is kept for the next draw
// with the same program.
std::shared_ptr<const ProgramBinary> BinaryOf(LookAhead& look, GLuint program)
{
    auto found = look.programs.find(program);
    if (found != look.programs.end())
        return found->second;
    std::shared_ptr<ProgramBinary> binary;
    GLint length = 0, linked = GL_FALSE;
    glGetProgramiv(program, GL_LINK_STATUS, &linked);
    if (linked == GL_TRUE)
        glGetProgramiv(program, GL_PROGRAM_BINARY_LENGTH, &length);
    if (length > 0)
    {
        binary = std::make_shared<ProgramBinary>();
        binary->data.resize(size_t(length));
        GLsizei written = 0;
        glGetProgramBinary(program, length, &written, &binary->format, binary->data.data());
        // The driver may write less than the length it announced, and glProgramBinary must be
        // given the exact size; a negative count is treated as nothing written.
        binary->data.resize(size_t(std::max(written, 0)));
        GLint uniforms = 0;
        glGetProgramiv(program, GL_ACTIVE_UNIFORMS, &uniforms);
        for (GLint i = 0; i < uniforms && written > 0; ++i)
        {
            char name[256];
            GLsizei nameLength = 0;
            GLint size = 0;
            GLenum type = 0;
            glGetActiveUniform(program, GLuint(i), sizeof name, &nameLength, &size, &type, name);
            // Other uniforms are not carried over; the replayed program runs with the values it
            // has after loading.
            if (!IsSamplerType(type))
                continue;
            // A sampler kind or array the replay does not rebuild leaves the program's draws to the frame.
            if (SamplerTarget(type) == 0 || size != 1)
            {
                binary.reset();
                break;
            }
            binary->samplers.push_back({std::string(name, size_t(nameLength)), type, glGetUniformLocation(program, name)});
        }
        if (binary && written <= 0)
            binary.reset();
    }
    // Assigned after the checks, so the map never holds a binary with an incomplete sampler list.
    look.programs[program] = binary;
    return binary;
}

// Reads one sampler's unit, texture and sampling from the main context. Returns false when the
// unit is outside 0 to 31 or the texture has no usable base level; an empty unit is a valid state
// and returns true with texture at 0.
bool TakeDownSampler(const ProgramBinary::Sampler& uniform, GLuint program, SamplerState& out)
{
    out.name = uniform.name;
    out.target = SamplerTarget(uniform.type);
    glGetUniformiv(program, uniform.location, &out.unit);
    if (out.unit < 0 || out.unit >= 32)
        return false;
    // Texture queries act on the active unit, so it is saved here and put back at the end, on the
    // failing path as well.
    GLint active = GL_TEXTURE0;
    glGetIntegerv(GL_ACTIVE_TEXTURE, &active);
    glActiveTexture(GLenum(GL_TEXTURE0 + out.unit));
    glGetIntegerv(out.target == GL_TEXTURE_2D ? GL_TEXTURE_BINDING_2D : GL_TEXTURE_BINDING_CUBE_MAP, &out.texture);
    bool ok = true;
    if (out.texture != 0)
    {
        // Level queries on a cube map must name a face; the first one stands for all six.
        const GLenum face = out.target == GL_TEXTURE_2D ? GL_TEXTURE_2D : GL_TEXTURE_CUBE_MAP_POSITIVE_X;
        glGetTexLevelParameteriv(face, 0, GL_TEXTURE_INTERNAL_FORMAT, &out.internalFormat);
        glGetTexLevelParameteriv(face, 0, GL_TEXTURE_WIDTH, &out.width);
        glGetTexLevelParameteriv(face, 0, GL_TEXTURE_HEIGHT, &out.height);
        switch (out.internalFormat)
        {
        case GL_RGBA:
        case GL_RGB:
        case GL_LUMINANCE:
        case GL_LUMINANCE_ALPHA:
        case GL_ALPHA:
        {
            GLint red = 0, alpha = 0;
            glGetTexLevelParameteriv(face, 0, GL_TEXTURE_RED_SIZE, &red);
            glGetTexLevelParameteriv(face, 0, GL_TEXTURE_ALPHA_SIZE, &alpha);
            // An unsized format does not tell its pixel type, so it is inferred from the component
            // sizes: GL_RGB with 5 red bits becomes 5_6_5, GL_RGBA with 4 becomes 4_4_4_4, GL_RGBA
            // with 5 red and 1 alpha becomes 5_5_5_1, and the rest are taken as bytes.
            out.pixelType = out.internalFormat == GL_RGB && red == 5   ? GL_UNSIGNED_SHORT_5_6_5
                            : out.internalFormat == GL_RGBA && red == 4 ? GL_UNSIGNED_SHORT_4_4_4_4
                            : out.internalFormat == GL_RGBA && red == 5 && alpha == 1 ? GL_UNSIGNED_SHORT_5_5_5_1
                                                                                      : GL_UNSIGNED_BYTE;
            break;
        }
        default:
            break;
        }
        GLint immutable = GL_FALSE;
        glGetTexParameteriv(out.target, GL_TEXTURE_IMMUTABLE_FORMAT, &immutable);
        if (immutable)
            glGetTexParameteriv(out.target, GL_TEXTURE_IMMUTABLE_LEVELS, &out.levels);
        else
        {
            // Mutable textures do not report a level count, so levels are probed until one has no
            // width: an 8 by 8 texture with a full chain answers 8, 4, 2, 1 and then 0, which
            // gives 4. The limit of 16 bounds the loop.
            out.levels = 0;
            while (out.levels < 16)
            {
                GLint width = 0;
                glGetTexLevelParameteriv(face, out.levels, GL_TEXTURE_WIDTH, &width);
                if (width <= 0)
                    break;
                ++out.levels;
            }
        }
        for (int i = 0; i < kTextureParamCount; ++i)
            glGetTexParameteriv(out.target, kTextureParams[i], &out.params[i]);
        if (gGraphicsCaps.hasAnisoFilter)
            glGetTexParameterfv(out.target, GL_TEXTURE_MAX_ANISOTROPY_EXT, &out.anisotropy);
        ok = out.width > 0 && out.height > 0 && out.levels > 0;
    }
    glActiveTexture(GLenum(active));
    return ok;
}

// The draw's whole state, or null when the replay could not rebuild it.
std::shared_ptr<DrawState> TakeDown(LookAhead& look, GLenum mode, GLsizei count, GLenum indexType)
{
    GLint program = 0, framebuffer = 0;
    glGetIntegerv(GL_CURRENT_PROGRAM, &program);
    glGetIntegerv(GL_DRAW_FRAMEBUFFER_BINDING, &framebuffer);
    // Framebuffer 0 is the default one, which the replay has no counterpart for, and without a
    // program there is nothing to compile.
    if (program == 0 || framebuffer == 0)
        return nullptr;
    auto s = std::make_shared<DrawState>();
    s->program = GLuint(program);
    s->binary = BinaryOf(look, s->program);
    if (!s->binary)
        return nullptr;
    s->mode = mode;
    s->count = count;
    s->indexType = indexType;
    for (const ProgramBinary::Sampler& uniform : s->binary->samplers)
    {
        s->samplers.emplace_back();
        if (!TakeDownSampler(uniform, s->program, s->samplers.back()))
        {
            if (getenv("VORNA_LOOKAHEAD_DEBUG")) fprintf(stderr, "sampler %s unit %d tex %d\n", uniform.name.c_str(), s->samplers.back().unit, s->samplers.back().texture);
            return nullptr;
        }
    }
    // Attribute offsets relative to the first of their binding's: attributes of one buffer (or of client
    // memory) lying within a stride of each other are read through one binding.
    struct Found
    {
        // Buffer 0 stands for client memory; in that case the pointer is an address rather than an
        // offset into a buffer.
        GLint buffer;
        intptr_t at;
        AttribState a;
    };
    std::vector<Found> found;
    for (GLint index = 0; index < look.maxAttribs && index < 32; ++index)
    {
        GLint on = 0;
        glGetVertexAttribiv(GLuint(index), GL_VERTEX_ATTRIB_ARRAY_ENABLED, &on);
        if (!on)
            continue;
        AttribState a{};
        GLint buffer = 0;
        a.index = index;
        glGetVertexAttribiv(GLuint(index), GL_VERTEX_ATTRIB_ARRAY_SIZE, &a.size);
        glGetVertexAttribiv(GLuint(index), GL_VERTEX_ATTRIB_ARRAY_TYPE, &a.type);
        glGetVertexAttribiv(GLuint(index), GL_VERTEX_ATTRIB_ARRAY_NORMALIZED, &a.normalized);
        glGetVertexAttribiv(GLuint(index), GL_VERTEX_ATTRIB_ARRAY_INTEGER, &a.integer);
        glGetVertexAttribiv(GLuint(index), GL_VERTEX_ATTRIB_ARRAY_STRIDE, &a.stride);
        glGetVertexAttribiv(GLuint(index), GL_VERTEX_ATTRIB_ARRAY_DIVISOR, &a.divisor);
        glGetVertexAttribiv(GLuint(index), GL_VERTEX_ATTRIB_ARRAY_BUFFER_BINDING, &buffer);
        void* pointer = nullptr;
        glGetVertexAttribPointerv(GLuint(index), GL_VERTEX_ATTRIB_ARRAY_POINTER, &pointer);
        // A stride of 0 means tightly packed, so the real distance is computed for the limit and
        // for the grouping; the record keeps the 0, which the replay passes on as it was.
        const GLint stride = a.stride != 0 ? a.stride : a.size * TypeBytes(GLenum(a.type));
        if (stride > 1024)
            return nullptr;
        found.push_back({buffer, reinterpret_cast<intptr_t>(pointer), a});
    }
    // By buffer and place: a binding starts at its lowest attribute and takes those within a stride of it.
    std::vector<size_t> order(found.size());
    // Sorting goes through an index list so that found stays in attribute order; the attributes
    // then enter the state, and its key, in the same order for equal layouts.
    for (size_t i = 0; i < order.size(); ++i)
        order[i] = i;
    std::sort(order.begin(), order.end(), [&found](size_t x, size_t y) {
        return found[x].buffer != found[y].buffer ? found[x].buffer < found[y].buffer : found[x].at < found[y].at;
    });
    GLint group = -1, groupBuffer = 0;
    intptr_t groupBase = 0;
    for (size_t i : order)
    {
        Found& f = found[i];
        const GLint stride = f.a.stride != 0 ? f.a.stride : f.a.size * TypeBytes(GLenum(f.a.type));
        // With a stride of 32 in one buffer, attributes at 4096, 4108 and 4120 form one group with
        // offsets 0, 12 and 24, while one at 8192 starts the next group at offset 0. As the base
        // is taken out, meshes placed elsewhere in a buffer yield the same state.
        if (group < 0 || f.buffer != groupBuffer || f.at - groupBase >= stride)
        {
            ++group;
            groupBuffer = f.buffer;
            groupBase = f.at;
        }
        f.a.group = group;
        f.a.offset = GLint(f.at - groupBase);
    }
    // Groups 0 to 7 fit the zero vertex buffer with room for their vertices, so a draw that needs
    // more is left out.
    if (group >= 8)
        return nullptr;
    for (const Found& f : found)
        s->attribs.push_back(f.a);
    for (int i = 0; i < kCapabilityCount; ++i)
        s->capabilities[i] = glIsEnabled(kCapabilities[i]);
    for (int i = 0; i < kIntegerCount; ++i)
        glGetIntegerv(kIntegers[i], &s->integers[i]);
    GLboolean mask[4] = {};
    glGetBooleanv(GL_COLOR_WRITEMASK, mask);
    for (int i = 0; i < 4; ++i)
        s->colorMask[i] = mask[i];
    s->colorFormat = ColorFormatOf(GL_COLOR_ATTACHMENT0);
    s->depthFormat = DepthFormatOf();
    // Negative means a format the replay cannot name; both being 0 means that there is nothing to
    // attach and no target could be built.
    if (s->colorFormat < 0 || s->depthFormat < 0 || (s->colorFormat == 0 && s->depthFormat == 0))
        return nullptr;
    s->samples = SamplesOf();
    GLint viewport[4] = {};
    glGetIntegerv(GL_VIEWPORT, viewport);
    // The target reaches to the far edge of the viewport: x = 64 with a width of 256 gives 320.
    // The offset itself is not kept, as the replay's viewport starts at 0, 0.
    s->width = std::max(viewport[0] + viewport[2], 1);
    s->height = std::max(viewport[1] + viewport[3], 1);
    return s;
}

// Whether the current context is ES 3.1 or later (the level queries) with a shader cache behind it.
bool CurrentContextFits()
{
    const char* version = reinterpret_cast<const char*>(glGetString(GL_VERSION));
    int major = 0, minor = 0;
    if (version == nullptr || std::strncmp(version, "OpenGL ES ", 10) != 0)
        return false;
    // Skips the ten characters of the prefix and reads the two numbers: "OpenGL ES 3.2" followed
    // by driver text gives major 3 and minor 2. Anything other than a dot after the major number
    // is refused.
    const char* at = version + 10;
    while (*at >= '0' && *at <= '9')
        major = major * 10 + (*at++ - '0');
    if (*at++ != '.')
        return false;
    while (*at >= '0' && *at <= '9')
        minor = minor * 10 + (*at++ - '0');
    if (major < 3 || (major == 3 && minor < 1))
        return false;
    // Without a binary format, programs could not be carried over to the compile contexts, so the
    // look-ahead would have nothing to replay.
    GLint formats = 0;
    glGetIntegerv(GL_NUM_PROGRAM_BINARY_FORMATS, &formats);
    return formats > 0;
}
}

// Must be called with the main context current. Returns true once the first compile thread is
// started, which does not yet mean that it found a display; if it finds none, the states are
// counted as skipped.
bool BeginCompileLookAheadGLES()
{
    if (gLookAhead != nullptr)
        return false;
    const char* off = getenv("VORNA_COMPILE_LOOKAHEAD");
    if (off != nullptr && std::strcmp(off, "0") == 0)
        return false;
    GlesContext* main = GlesContext::Current();
    if (main == nullptr || main->Api() != 3 || !CurrentContextFits())
        return false;
    // Set, like maxAttribs below, before the thread is created, so the compile thread can read it
    // without a lock.
    gMainDisplay = eglGetCurrentDisplay();
    gLookAhead = new LookAhead();
    glGetIntegerv(GL_MAX_VERTEX_ATTRIBS, &gLookAhead->maxAttribs);
    gLookAhead->thread = std::thread(CompileThreads, gLookAhead);
    return true;
}

bool IsCompileLookAheadOnGLES() { return gLookAhead != nullptr; }

// Until this is called, TakeDownDrawGLES returns without doing anything, even while the look-ahead
// is on.
void TakeDownLookAheadDrawsGLES()
{
    if (gLookAhead != nullptr)
        gLookAhead->taking = true;
}

// Called for a draw with the main context's state set up for it. Takes the state down, drops
// repeats and queues the rest for the thread that owns the program; an indexType of 0 means a draw
// without indices.
void TakeDownDrawGLES(GLenum mode, GLsizei count, GLenum indexType)
{
    LookAhead* look = gLookAhead;
    if (look == nullptr || !look->taking)
        return;
    // Counts failures and repeats too. Of 10 draws with 1 failed take-down and 3 repeats, 6 are
    // queued, and in the end drawn and skipped add up to 7.
    ++look->takenDown;
    std::shared_ptr<DrawState> state = TakeDown(*look, mode, count, indexType);
    if (state == nullptr)
    {
        if (getenv("VORNA_LOOKAHEAD_DEBUG"))
        {
            GLint p = 0;
            glGetIntegerv(GL_CURRENT_PROGRAM, &p);
            fprintf(stderr, "lookahead: take-down failed prog %d\n", p);
        }
        ++look->skipped;
        return;
    }
    if (!look->seen.emplace(KeyOf(*state), true).second)
        return;
    {
        std::lock_guard<std::mutex> lock(look->mutex);
        // The first state of a program picks the thread: with 5 states in queue 0 and 3 in queue 1
        // it goes to thread 1, with 4 in each to thread 0. LA_Q in the environment replaces that
        // choice.
        auto owner = look->owner.find(state->program);
        if (owner == look->owner.end())
            owner = look->owner
                        .emplace(state->program,
                                 getenv("LA_Q") ? atoi(getenv("LA_Q")) : look->queues[1].size() < look->queues[0].size() ? 1 : 0)
                        .first;
        look->queues[owner->second].push_back(std::move(state));
    }
    // Both compile threads wait on one condition variable, so waking a single one could reach the
    // thread whose queue did not change.
    look->wake.notify_all();
}

// Closes the queues and blocks until the compile threads have handled all that was queued, then
// keeps the counts for GetCompileLookAheadStatsGLES. Does nothing when the look-ahead is not on.
void EndCompileLookAheadGLES()
{
    LookAhead* look = gLookAhead;
    if (look == nullptr)
        return;
    gLookAhead = nullptr;
    {
        std::lock_guard<std::mutex> lock(look->mutex);
        // Set under the mutex so that a thread between testing its condition and going to sleep
        // cannot miss the change and wait for ever.
        look->closed = true;
    }
    look->wake.notify_all();
    // Joins only the first thread, which joins the second before it returns; after this nothing
    // else uses look, so the counters can be read and the object deleted.
    look->thread.join();
    if (getenv("VORNA_LOOKAHEAD_SLEEP"))
        std::this_thread::sleep_for(std::chrono::milliseconds(atoi(getenv("VORNA_LOOKAHEAD_SLEEP"))));
    gLastStats.drawsTakenDown = look->takenDown;
    gLastStats.statesDrawn = look->drawn;
    gLastStats.statesSkipped = look->skipped;
    delete look;
}

CompileLookAheadStats GetCompileLookAheadStatsGLES() { return gLastStats; }

// Prints the state of a real draw for comparison with the replayed ones. Works only with
// VORNA_LOOKAHEAD_DEBUG set and while no look-ahead is on.
void DebugDescribeDrawGLES(GLenum mode, GLsizei count, GLenum indexType)
{
    static LookAhead* look = nullptr;
    if (!getenv("VORNA_LOOKAHEAD_DEBUG") || gLookAhead)
        return;
    // A private LookAhead that starts no thread; it only gives TakeDown its attribute limit and
    // keeps the program binaries between calls.
    if (!look) { look = new LookAhead(); glGetIntegerv(GL_MAX_VERTEX_ATTRIBS, &look->maxAttribs); }
    auto st = TakeDown(*look, mode, count, indexType);
    if (st) Describe("real", *st); else fprintf(stderr, "real: failed\n");
}
