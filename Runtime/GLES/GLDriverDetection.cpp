// The driver's identity and limits into the capabilities record.
//
// Rules kept: the video memory estimate keeps its default of 16 MB when the system memory is unknown.
#include "Runtime/GLES/GLDriverDetection.h"

#include <GLES3/gl3.h>

#include <cctype>
#include <cstring>

#include "Runtime/GLES/GLExtensionFunctions.h"
#include "Runtime/Log/Log.h"

// Turns what the GL driver reports about itself into the capabilities record. DetectGLDriver reads
// the driver texts and the integer limits from the current context, then passes the texts to
// DetectGLDriverFromStrings, which derives the version, memory estimate, vendor flags and
// extension flags and logs the result. Last it points gGLESLimits into the caller's record, so
// that record must stay in place for as long as the limits are read through the pointer. The table
// gGL must be filled beforehand, because extension flags also depend on its function pointers.
const int32_t* gGLESLimits = nullptr;

namespace
{
void QueryInt(GLenum name, int32_t& value)
{
    // Preloaded with the old value: glGetIntegerv writes nothing for a name the context rejects,
    // so the earlier limit then survives.
    GLint result = value;
    glGetIntegerv(name, &result);
    value = result;
}
} // namespace

void ReadGLExtensionString() { SetGLExtensionString(reinterpret_cast<const char*>(glGetString(GL_EXTENSIONS))); }

// Steps over three spaces and returns the rest: "OpenGL ES 3.0 build 12" gives "build 12", while
// "OpenGL ES 3.0" has no third space and gives "n/a".
std::string DriverVersionFromVersionString(const char* version)
{
    if (version == nullptr || std::strncmp(version, "OpenGL", 6) != 0)
        return "n/a";
    const char* space = std::strchr(version, ' ');
    if (space == nullptr || std::strncmp(space + 1, "ES", 2) != 0)
        return "n/a";
    space = std::strchr(space + 1, ' ');
    // The cast matters because isdigit is undefined for negative char values, which a non-ASCII
    // driver text can produce.
    if (space == nullptr || !std::isdigit(static_cast<unsigned char>(space[1])))
        return "n/a";
    space = std::strchr(space + 1, ' ');
    if (space == nullptr)
        return "n/a";
    return std::string(space + 1);
}

float VideoMemoryFromSystemMemory(int systemMemoryMB)
{
    if (systemMemoryMB <= 0)
        return 16.0f;
    // For 3000 MB the loop stops at 4096 and the result is 1024. The 64-bit type lets the doubling
    // pass the largest int for very big inputs.
    long long power = 1;
    while (power < systemMemoryMB)
        power *= 2;
    return float(power) / 4.0f;
}

bool RendererStringContains(const GraphicsCaps& caps, const char* text)
{
    return text != nullptr && caps.renderer.find(text) != std::string::npos;
}

void DetectGLDriverFromStrings(GraphicsCaps& caps, const GLDriverStrings& strings, const GLFunctionTable& gl,
                               int systemMemoryMB)
{
    caps.renderer = strings.renderer != nullptr ? strings.renderer : "<unknown>";
    caps.vendor = strings.vendor != nullptr ? strings.vendor : "<unknown>";
    caps.version = strings.version != nullptr ? strings.version : "<unknown>";
    caps.fullVersion = caps.version;
    caps.driverVersion = DriverVersionFromVersionString(caps.version.c_str());
    caps.videoMemoryMB = VideoMemoryFromSystemMemory(systemMemoryMB);

    caps.isPowerVR = RendererStringContains(caps, "PowerVR");
    caps.isMali = RendererStringContains(caps, "Mali");
    caps.isAdreno = RendererStringContains(caps, "Adreno");
    caps.isTegra = RendererStringContains(caps, "Tegra");
    caps.isIntel = RendererStringContains(caps, "Intel");
    caps.isVivante = RendererStringContains(caps, "Vivante");
    // Every device of the platform is treated as PowerVR, whatever its renderer says.
    caps.isPowerVR = true;
    caps.clearsAtFrameStart = true;

    const char* extensions = strings.extensions;
    // A flag needs both the extension name and its entry points, so a driver that lists the
    // extension without supplying the functions leaves it off.
    caps.hasDebugMarker = IsExtensionInString(extensions, "GL_EXT_debug_marker") && gl.pushGroupMarker != nullptr &&
                          gl.popGroupMarker != nullptr;
    caps.hasAlphaTestQCOM = IsExtensionInString(extensions, "GL_QCOM_alpha_test") && gl.alphaFuncQCOM != nullptr;
    caps.hasKHRDebug = IsExtensionInString(extensions, "GL_KHR_debug") && gl.debugMessageControl != nullptr &&
                       gl.debugMessageCallback != nullptr;
    caps.preferMappedBufferUpdates = false;
    caps.gles2DynamicBufferFlag = false;

    LogToConsole("Renderer: %s\n", caps.renderer.c_str());
    LogToConsole("Vendor:   %s\n", caps.vendor.c_str());
    LogToConsole("Version:  %s\n", caps.version.c_str());
    if (extensions != nullptr && ConsoleFormIsFull())
        LogLongTextToConsole(extensions, -1);
    else if (extensions != nullptr)
    {
        // The brief console counts them: the list is one line of thousands of characters.
        int count = 0;
        // Counts the first character of each word, so doubled or trailing spaces add nothing: "A
        // B " counts as 2.
        for (const char* c = extensions; *c != '\0'; ++c)
            count += *c != ' ' && (c == extensions || c[-1] == ' ') ? 1 : 0;
        LogToConsole("Extensions: %d (VORNA_LOG=full lists them)\n", count);
    }
    else
        LogToConsole("glGetString(GL_EXTENSIONS) - failure\n");
}

void DetectGLDriver(GraphicsCaps& caps)
{
    GLDriverStrings strings;
    strings.renderer = reinterpret_cast<const char*>(glGetString(GL_RENDERER));
    strings.vendor = reinterpret_cast<const char*>(glGetString(GL_VENDOR));
    strings.version = reinterpret_cast<const char*>(glGetString(GL_VERSION));
    strings.extensions = reinterpret_cast<const char*>(glGetString(GL_EXTENSIONS));

    QueryInt(GL_MAX_VERTEX_ATTRIBS, caps.maxVertexAttribs);
    QueryInt(GL_MAX_VARYING_VECTORS, caps.maxVaryings);
    QueryInt(GL_MAX_VERTEX_TEXTURE_IMAGE_UNITS, caps.maxVertexTextureUnits);
    // A query name set earlier is kept; GL_MAX_SAMPLES is the fallback. Like hasMultiSampleRT
    // below, it must be set before this call to have an effect.
    if (caps.maxSamplesQuery == 0)
        caps.maxSamplesQuery = GL_MAX_SAMPLES;
    if (caps.hasMultiSampleRT)
        QueryInt(caps.maxSamplesQuery, caps.maxSamples);

    DetectGLDriverFromStrings(caps, strings, *gGL, GetSystemMemoryMB());
    gGLESLimits = &caps.maxVertexAttribs;
}
