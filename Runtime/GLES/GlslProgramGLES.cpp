// GLSL programs of the OpenGL ES devices: sections, compile and link, attribute binding, the binary cache.
//
// Rules kept: binary cache files are named only from a hash of both prepared texts and the fog mode; a file shorter
// than its format plus one byte, larger than 64 MB (`kMaxCacheFileSize`), unreadable, or holding a binary the driver
// does not link is ignored (its GL errors cleared) and rewritten. Error texts name the shader the caller passes
// ("GLSL" for program texts, "fixed function" for generated ones).

#include "Runtime/GLES/GlslProgramGLES.h"

#include <GLES3/gl3.h>

#include <cinttypes>
#include <cstdio>
#include <cstring>
#include <vector>

#include "Runtime/Core/Hash.h"
#include "Runtime/Files/FileSystem.h"
#include "Runtime/GfxDevice/GraphicsCaps.h"
#include "Runtime/GLES/GLDriverDetection.h"
#include "Runtime/GLES/GLExtensionFunctions.h"
#include "Runtime/Log/Log.h"

namespace
{

// One engine attribute: the name GLSL texts use for it, its fixed location, and the channel and
// target recorded with it. A negative location marks a row that is never bound.
struct AttributeRow
{
    const char* name;
    int location;
    const char* channel;
    int target;
};

// In the texture coordinate rows the target is the location plus 2 (location 5 has target 7). The
// tangent fallback in BindVertexAttributes computes its location as target - 2, so a row moved
// here must keep that distance.
const AttributeRow kAttributes[] = {
    {"_glesVertex", 0, "Vertex", 1},
    {"_glesColor", 1, "Color", 2},
    {"_glesNormal", 2, "Normal", 3},
    {"_gles_unused__", -1, "", 4},
    {"_glesMultiTexCoord0", 3, "TexCoord", 5},
    {"_glesMultiTexCoord1", 4, "TexCoord1", 6},
    {"_glesMultiTexCoord2", 5, "TexCoord2", 7},
    {"_glesMultiTexCoord3", 6, "TexCoord3", 8},
    {"_glesMultiTexCoord4", 7, "TexCoord4", 9},
    {"_glesMultiTexCoord5", 8, "TexCoord5", 10},
    {"_glesMultiTexCoord6", 9, "TexCoord6", 11},
    {"_glesMultiTexCoord7", 10, "TexCoord7", 12},
};

// Cache files larger than this are not programs this cache wrote.
const long kMaxCacheFileSize = 64L * 1024 * 1024;

// Empty while the cache is off, which CacheUsable tests. InitShaderBinaryCache sets it with a
// trailing slash, so file names are appended directly.
std::string gCacheFolder;

void LogError(const std::string& text) { ErrorString(text); }

std::string CacheFilePath(int fogMode, const std::string& vertex, const std::string& fragment)
{
    return gCacheFolder + ShaderBinaryCacheFileName(fogMode, vertex, fragment);
}

// The whole file; false when it is missing, unreadable, too short to hold a format and a binary, or too large.
bool ReadCacheFile(const std::string& path, std::vector<uint8_t>& bytes)
{
    FILE* file = std::fopen(path.c_str(), "rb");
    if (file == nullptr)
        return false;
    bool ok = std::fseek(file, 0, SEEK_END) == 0;
    const long size = ok ? std::ftell(file) : -1;
    // The lower bound leaves at least one byte of binary after the 4-byte format, which
    // LoadFromCache relies on when it subtracts 4. A failed ftell gives -1 and is refused by the
    // same test.
    ok = ok && size > 4 && size <= kMaxCacheFileSize && std::fseek(file, 0, SEEK_SET) == 0;
    if (ok)
    {
        bytes.resize(size_t(size));
        ok = std::fread(bytes.data(), 1, bytes.size(), file) == bytes.size();
    }
    std::fclose(file);
    return ok;
}

// Links program from a stored binary. The binary brings no channel list, so variant 0 still scans
// its vertex text to fill channels; a fog variant takes its locations from variant 0 and leaves
// channels alone. False sends the caller on to compile from source.
bool LoadFromCache(int fogMode, uint32_t program, uint32_t variant0Program, const std::string& vertex,
                   const std::string& fragment, VertexChannelBindings& channels)
{
    std::vector<uint8_t> bytes;
    if (!ReadCacheFile(CacheFilePath(fogMode, vertex, fragment), bytes))
        return false;
    if (fogMode == 0)
    {
        VertexChannelBindings attempt = channels;
        if (!BindVertexAttributes(vertex, attempt, program))
            return false;
        channels = attempt;
    }
    else
        CopyAttributeBindings(program, variant0Program);
    uint32_t format = 0;
    std::memcpy(&format, bytes.data(), 4);
    // A binary the driver rejects leaves a GL error and an unlinked program; both are cleared by the
    // compile from source that follows.
    gGL->programBinary(program, GLenum(format), bytes.data() + 4, GLsizei(bytes.size() - 4));
    GLint linked = 0;
    glGetProgramiv(program, GL_LINK_STATUS, &linked);
    while (glGetError() != GL_NO_ERROR)
    {
    }
    return linked != 0;
}

// Writes the layout that LoadFromCache reads: 4 bytes of binary format, then the binary. A driver
// that reports no length or writes nothing leaves no file.
void StoreToCache(int fogMode, uint32_t program, const std::string& vertex, const std::string& fragment)
{
    GLint length = 0;
    glGetProgramiv(program, GL_PROGRAM_BINARY_LENGTH, &length);
    if (length <= 0)
        return;
    std::vector<uint8_t> bytes(size_t(length) + 4);
    GLenum format = 0;
    GLsizei written = 0;
    gGL->getProgramBinary(program, length, &written, &format, bytes.data() + 4);
    if (written <= 0)
        return;
    const uint32_t format32 = format;
    std::memcpy(bytes.data(), &format32, 4);
    FILE* file = std::fopen(CacheFilePath(fogMode, vertex, fragment).c_str(), "wb");
    if (file == nullptr)
        return;
    // The driver may write fewer bytes than the length it announced, so the size comes from
    // written: 1000 bytes make a file of 1004.
    std::fwrite(bytes.data(), 1, size_t(written) + 4, file);
    std::fclose(file);
}

bool CacheUsable()
{
    return gGraphicsCaps.hasProgramBinary && gGL != nullptr && gGL->programBinary != nullptr &&
           gGL->getProgramBinary != nullptr && !gCacheFolder.empty();
}

} // namespace

// Finds the closing directive by counting depth: each "#if" ahead of the next "#endif" adds one,
// each "#endif" takes one away. In "#ifdef VERTEX A #if X B #endif C #endif" the depth runs 1, 2,
// 1, 0 and the section is everything up to the last "#endif". With no section or no matching end
// the result is empty and remainder is untouched.
std::string ExtractShaderSection(const std::string& name, const std::string& text, std::string* remainder)
{
    const std::string directive = "#ifdef " + name;
    const size_t start = text.find(directive);
    if (start == std::string::npos)
        return std::string();
    const size_t bodyStart = start + directive.size();
    size_t position = bodyStart;
    int depth = 1;
    size_t endifAt = std::string::npos;
    while (depth > 0)
    {
        const size_t endif = text.find("#endif", position);
        if (endif == std::string::npos)
            return std::string();
        // This also finds "#ifdef" and "#ifndef", which open a level just the same; "#elif" and
        // "#endif" do not contain it.
        const size_t nestedIf = text.find("#if", position);
        if (nestedIf != std::string::npos && nestedIf < endif)
        {
            ++depth;
            position = nestedIf + 3;
            continue;
        }
        --depth;
        endifAt = endif;
        position = endif + 6;
    }
    // Copied before remainder is written, since the caller may pass the same string as text and
    // remainder, as CreateGlslProgramGLES does.
    std::string section = text.substr(bodyStart, endifAt - bodyStart);
    if (remainder != nullptr)
    {
        const size_t after = std::min(position + 1, text.size());
        *remainder = text.substr(0, start) + text.substr(after);
    }
    return section;
}

// GLSL ES fragment shaders have no default float precision, and a "#version" line has to stay
// first, so the text is split after the leading directives. For "#version 100", an empty line and
// "void main", head stops at 14, the "v"; a comment at the top stops it too.
std::string InsertPrecisionLine(const std::string& fragment, bool highPrecision)
{
    size_t head = 0;
    while (head < fragment.size())
    {
        const char c = fragment[head];
        if (c == ' ' || c == '\t' || c == '\n' || c == '\r' || c == '\f' || c == '\v')
            ++head;
        else if (c == '#')
        {
            const size_t lineEnd = fragment.find('\n', head);
            head = lineEnd == std::string::npos ? fragment.size() : lineEnd + 1;
        }
        else
            break;
    }
    return fragment.substr(0, head) + (highPrecision ? "precision highp float;\n" : "precision mediump float;\n") +
           fragment.substr(head);
}

// For kinds 0 to 2 the answer says whether there was something to report, not whether the object
// is good. The log is read first: when it is empty the source is not listed either. A log longer
// than the 4096-byte buffer is cut by GL.
bool ReportShaderErrors(uint32_t object, int kind, const char* source, const char* shaderName)
{
    if (kind < 0 || kind > 2)
        return true;
    std::vector<char> log(4096, 0);
    GLsizei length = 0;
    if (kind == 2)
        glGetProgramInfoLog(object, GLsizei(log.size()), &length, log.data());
    else
        glGetShaderInfoLog(object, GLsizei(log.size()), &length, log.data());
    if (length <= 0 || log[0] == 0)
        return false;
    if (source != nullptr)
    {
        LogError(std::string("-------- ") + (shaderName ? shaderName : "") + "\n");
        LogError(std::string("-------- failed compiling ") + (kind == 0 ? "vertex program" : "fragment shader") +
                 ":\n");
        const char* line = source;
        while (*line != 0)
        {
            const char* end = std::strchr(line, '\n');
            const size_t size = end ? size_t(end - line) : std::strlen(line);
            if (size > 0)
                LogToConsole("%.*s\n", int(std::min<size_t>(size, 1023)), line);
            line += size + (end ? 1 : 0);
        }
    }
    LogError(std::string("-------- GLSL error: ") + log.data() + "\n\n");
    return true;
}

bool CompileShaderGLES(uint32_t shader, int kind, const char* source, const char* shaderName)
{
    glShaderSource(shader, 1, &source, nullptr);
    glCompileShader(shader);
    GLint compiled = 0;
    glGetShaderiv(shader, GL_COMPILE_STATUS, &compiled);
    if (!compiled)
        ReportShaderErrors(shader, kind, source, shaderName);
    return compiled != 0;
}

// Has to run before the link, because GL applies attribute locations at link time only. An
// attribute counts as used when its name occurs anywhere in the text, and bindings made before a
// failure stay in channels.
bool BindVertexAttributes(const std::string& vertexSource, VertexChannelBindings& channels, uint32_t program)
{
    for (const AttributeRow& row : kAttributes)
    {
        if (row.location < 0 || vertexSource.find(row.name) == std::string::npos)
            continue;
        if (row.location >= gGraphicsCaps.maxVertexAttribs)
        {
            LogError("Shader uses too many vertex attributes for this platform");
            return false;
        }
        glBindAttribLocation(program, GLuint(row.location), row.name);
        const int channel = ShaderChannelFromName(row.channel);
        if (channel >= 0)
            channels.Bind(channel, row.target);
    }
    // A tangent is bound only when the word occurs at least twice. It has no row of its own and
    // takes the first free target from 7 to 11: with 7 bound and 8 free it gets target 8 and
    // location 6. With all five taken it stays unbound.
    const size_t first = vertexSource.find("TANGENT");
    if (first != std::string::npos && vertexSource.find("TANGENT", first + 1) != std::string::npos)
    {
        for (int target = 7; target <= 11; ++target)
        {
            if (channels.IsTargetBound(target))
                continue;
            channels.Bind(5, target);
            glBindAttribLocation(program, GLuint(target - 2), "_glesTANGENT");
            break;
        }
    }
    return true;
}

void BindFixedAttributeLocations(uint32_t program)
{
    for (const AttributeRow& row : kAttributes)
        if (row.location >= 0 && row.location < gGraphicsCaps.maxVertexAttribs)
            glBindAttribLocation(program, GLuint(row.location), row.name);
}

// Gives a fog variant the same vertex layout as variant 0, so the channels recorded for variant 0
// serve both. fromProgram must be linked already, and program must be linked afterwards for the
// bindings to count.
void CopyAttributeBindings(uint32_t program, uint32_t fromProgram)
{
    GLint count = 0;
    glGetProgramiv(fromProgram, GL_ACTIVE_ATTRIBUTES, &count);
    for (GLint i = 0; i < count; ++i)
    {
        char name[256] = {};
        GLsizei length = 0;
        GLint size = 0;
        GLenum type = 0;
        glGetActiveAttrib(fromProgram, GLuint(i), sizeof(name), &length, &size, &type, name);
        const GLint location = glGetAttribLocation(fromProgram, name);
        // Built-in inputs such as gl_VertexID are listed as active but have no location, and GL
        // refuses to bind their names.
        if (location != -1)
            glBindAttribLocation(program, GLuint(location), name);
    }
}

bool CompileAndLinkGLES(int fogMode, uint32_t program, uint32_t variant0Program, const std::string& vertexSource,
                        const std::string& fragmentSource, VertexChannelBindings& channels, GlslVariantGLES& variant,
                        const char* shaderName)
{
    // Stored before anything can fail, so that DeleteGlslVariantGLES can free the program and
    // whatever shaders were made by then.
    variant.program = program;
    variant.fromCache = false;
    const bool cache = CacheUsable();
    if (cache && LoadFromCache(fogMode, program, variant0Program, vertexSource, fragmentSource, channels))
    {
        variant.fromCache = true;
        return true;
    }
    if (gGraphicsCaps.maxVertexTextureUnits == 0 &&
        (vertexSource.find("texture2D") != std::string::npos || vertexSource.find("tex2D") != std::string::npos))
    {
        LogError(std::string("GLES20: ") + (shaderName ? shaderName : "") + ":\n");
        LogError("GLES20: vprog textures are used, but not supported.\n");
        return false;
    }
    variant.vertexShader = glCreateShader(GL_VERTEX_SHADER);
    if (fogMode == 0)
    {
        if (!BindVertexAttributes(vertexSource, channels, program))
            return false;
    }
    else
        CopyAttributeBindings(program, variant0Program);
    if (!CompileShaderGLES(variant.vertexShader, 0, vertexSource.c_str(), shaderName))
        return false;
    variant.fragmentShader = glCreateShader(GL_FRAGMENT_SHADER);
    // The cache is keyed by fragmentSource without this line, on loading and on storing; a key
    // made from the prepared text would name a file that LoadFromCache never asks for.
    const std::string fragment = InsertPrecisionLine(fragmentSource, gGraphicsCaps.highPrecisionFragmentDefault);
    if (!CompileShaderGLES(variant.fragmentShader, 1, fragment.c_str(), shaderName))
        return false;
    glAttachShader(program, variant.vertexShader);
    glAttachShader(program, variant.fragmentShader);
    glLinkProgram(program);
    GLint linked = 0;
    glGetProgramiv(program, GL_LINK_STATUS, &linked);
    if (!linked)
    {
        ReportShaderErrors(program, 2, nullptr, shaderName);
        return false;
    }
    if (cache)
        StoreToCache(fogMode, program, vertexSource, fragmentSource);
    return true;
}

// Text outside both sections goes in front of each: "S", a vertex section "V" and a fragment
// section "F" compile as "S V" and "S F", which keeps a "#version" line first in both. The second
// extraction works on rest, so rest ends up without either section. On failure texts stays
// unchanged and variant holds the objects to delete.
bool CreateGlslProgramGLES(const std::string& source, VertexChannelBindings& channels, GlslVariantGLES& variant,
                           GlslProgramTextsGLES& texts, const char* shaderName)
{
    const uint32_t program = glCreateProgram();
    std::string rest = source;
    const std::string vertex = ExtractShaderSection("VERTEX", source, &rest);
    const std::string fragment = ExtractShaderSection("FRAGMENT", rest, &rest);
    const std::string preparedVertex = rest + vertex;
    const std::string preparedFragment = rest + fragment;
    if (!CompileAndLinkGLES(0, program, 0, preparedVertex, preparedFragment, channels, variant, shaderName))
    {
        ReportShaderErrors(program, 2, nullptr, shaderName);
        return false;
    }
    texts.vertex = preparedVertex;
    texts.fragment = preparedFragment;
    return true;
}

void DeleteGlslVariantGLES(GlslVariantGLES& variant)
{
    if (variant.vertexShader != 0)
        glDeleteShader(variant.vertexShader);
    if (variant.fragmentShader != 0)
        glDeleteShader(variant.fragmentShader);
    if (variant.program != 0)
        glDeleteProgram(variant.program);
    variant = GlslVariantGLES();
}

namespace
{

bool ShaderBinaryCacheAvailable(const GraphicsCaps& caps, const GLFunctionTable& functions)
{
    if (RendererStringContains(caps, "Immersion") || caps.isVivante)
        return false;
    if (functions.getProgramBinary == nullptr || functions.programBinary == nullptr)
        return false;
    GLint formats = 0;
    glGetIntegerv(GL_NUM_PROGRAM_BINARY_FORMATS, &formats);
    return formats > 0;
}

} // namespace

bool InitShaderBinaryCache(const GraphicsCaps& caps, const GLFunctionTable& functions)
{
    return ShaderBinaryCacheAvailable(caps, functions) && InitShaderBinaryCache(caps, functions, GetCachesFolderPath());
}

bool InitShaderBinaryCache(const GraphicsCaps& caps, const GLFunctionTable& functions, const std::string& cachesFolder)
{
    if (!ShaderBinaryCacheAvailable(caps, functions) || cachesFolder.empty())
        return false;
    // Setting the folder is what lets CacheUsable answer true. If the directory cannot be made,
    // opening files in it fails and programs are compiled from source.
    gCacheFolder = cachesFolder + "/VornaShaderCache/";
    if (!DirectoryExists(gCacheFolder))
        CreateDirectory(gCacheFolder);
    return true;
}

const std::string& GetShaderBinaryCacheFolder() { return gCacheFolder; }

std::string ShaderBinaryCacheFileName(int fogMode, const std::string& vertexSource, const std::string& fragmentSource)
{
    // Both texts with their lengths, so that moving text from one to the other gives another name.
    uint64_t hash = MurmurHash64A(vertexSource.data(), vertexSource.size(), uint64_t(vertexSource.size()));
    hash = MurmurHash64A(fragmentSource.data(), fragmentSource.size(), hash ^ uint64_t(fragmentSource.size()));
    char name[40];
    std::snprintf(name, sizeof(name), "%016" PRIx64 "-%d.bin", hash, fogMode);
    return name;
}
