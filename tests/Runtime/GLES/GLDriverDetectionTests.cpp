// Driver detection: version parsing, video memory, vendor classes, extension flags, the entry-point loaders
// and the console output, on texts and on this machine's real driver.
#include <gtest/gtest.h>

#include <map>
#include <string>
#include <vector>

#include "Runtime/GLES/GLDriverDetection.h"
#include "tests/Runtime/GLES/GLESTestSupport.h"
#include "tests/support/LogCapture.h"

// Drives driver detection in two ways: with made-up driver texts and function tables, where every
// expected flag and value can be written out by hand, and against the GL context of the running
// machine, where expectations are read from GL itself. Detection takes texts, a function table and
// a memory size, fills a GraphicsCaps and prints what it found, so a LogCapture is opened before
// it runs. The loader tests swap the real symbol lookup for a fake one backed by two globals,
// which each of them resets first.
TEST(GLDriverDetection, DriverVersionIsTheTextAfterTheVersionNumber)
{
    struct Case
    {
        const char* version;
        const char* driver;
    };
    // The text must start with the OpenGL ES prefix and hold a number before a driver part is
    // taken, so the WebGL text gives "n/a" although it contains "OpenGL ES 2.0" further in. A
    // trailing space after the number counts as an empty driver part, while no space at all gives
    // "n/a".
    const Case cases[] = {
        {"OpenGL ES 3.0 Apple A7 GPU - 53.13", "Apple A7 GPU - 53.13"},
        {"OpenGL ES 2.0 IMGSGX543-97.2", "IMGSGX543-97.2"},
        {"OpenGL ES-CM 1.1 build 7", "build 7"},
        {"OpenGL ES 3.0", "n/a"},
        {"OpenGL ES 3.0 ", ""},
        {"WebGL 1.0 (OpenGL ES 2.0 Chromium)", "n/a"},
        {"OpenGL GL 3.0 driver", "n/a"},
        {"OpenGL ES three driver", "n/a"},
        {"OpenGLES", "n/a"},
        {"", "n/a"},
    };
    for (const Case& c : cases)
        EXPECT_EQ(DriverVersionFromVersionString(c.version), c.driver) << c.version;
    EXPECT_EQ(DriverVersionFromVersionString(nullptr), "n/a");
}

TEST(GLDriverDetection, VideoMemoryIsAQuarterOfThePowerOfTwoAboveSystemMemory)
{
    // An exact power of two is kept: 2048 / 4 = 512, but 2049 rounds up to 4096 and gives 1024.
    // The result is a float, so 1 MB gives 0.25 instead of 0. Zero memory gives 16.
    const std::pair<int, float> cases[] = {{2048, 512.0f}, {2049, 1024.0f}, {1000, 256.0f},
                                           {1024, 256.0f}, {1, 0.25f},      {0, 16.0f}};
    for (const auto& [memory, video] : cases)
        EXPECT_EQ(VideoMemoryFromSystemMemory(memory), video) << memory;
}

TEST(GLDriverDetection, VendorClassesComeFromTheRendererAndPowerVRIsAlwaysSet)
{
    GLFunctionTable table;
    GLDriverStrings strings;
    strings.renderer = "Adreno (TM) 330";
    strings.vendor = "Qualcomm";
    strings.version = "OpenGL ES 3.0 V@53.0";
    strings.extensions = "GL_KHR_debug GL_EXT_debug_marker";
    GraphicsCaps caps;
    LogCapture capture;
    DetectGLDriverFromStrings(caps, strings, table, 2048);
    EXPECT_TRUE(caps.isAdreno);
    EXPECT_TRUE(caps.isPowerVR);
    EXPECT_FALSE(caps.isMali);
    EXPECT_FALSE(caps.isTegra);
    EXPECT_EQ(caps.driverVersion, "V@53.0");
    EXPECT_EQ(caps.fullVersion, "OpenGL ES 3.0 V@53.0");
    EXPECT_EQ(caps.videoMemoryMB, 512.0f);
    EXPECT_TRUE(caps.clearsAtFrameStart);
    // The extensions are there but the entry points are not.
    EXPECT_FALSE(caps.hasKHRDebug);
    EXPECT_FALSE(caps.hasDebugMarker);
}

TEST(GLDriverDetection, FlagsNeedTheExtensionAndItsEntryPoints)
{
    // Its address serves as a non-null entry point. Detection may only compare these pointers with
    // null, since calling one would jump into data.
    int dummy = 0;
    GLFunctionTable table;
    table.pushGroupMarker = reinterpret_cast<decltype(table.pushGroupMarker)>(&dummy);
    table.popGroupMarker = reinterpret_cast<decltype(table.popGroupMarker)>(&dummy);
    // Set so that the missing extension name is the sole reason for hasAlphaTestQCOM to stay
    // false.
    table.alphaFuncQCOM = reinterpret_cast<decltype(table.alphaFuncQCOM)>(&dummy);
    table.debugMessageControl = reinterpret_cast<decltype(table.debugMessageControl)>(&dummy);
    GLDriverStrings strings;
    strings.extensions = "GL_EXT_debug_marker GL_QCOM_alpha_test_x GL_KHR_debug";
    GraphicsCaps caps;
    // Both start as true so that the checks below show detection clearing them, not just leaving a
    // default alone.
    caps.preferMappedBufferUpdates = caps.gles2DynamicBufferFlag = true;
    LogCapture capture;
    DetectGLDriverFromStrings(caps, strings, table, 0);
    EXPECT_TRUE(caps.hasDebugMarker);
    EXPECT_FALSE(caps.hasAlphaTestQCOM); // only a longer name is listed
    EXPECT_FALSE(caps.hasKHRDebug);      // the callback is missing
    EXPECT_FALSE(caps.preferMappedBufferUpdates);
    EXPECT_FALSE(caps.gles2DynamicBufferFlag);
}

TEST(GLDriverDetection, MissingTextsAreUnknownAndTheExtensionFailureIsPrinted)
{
    GLFunctionTable table;
    GraphicsCaps caps;
    LogCapture capture;
    DetectGLDriverFromStrings(caps, GLDriverStrings(), table, 0);
    EXPECT_EQ(caps.renderer, "<unknown>");
    EXPECT_EQ(caps.vendor, "<unknown>");
    EXPECT_EQ(caps.driverVersion, "n/a");
    // The three identity lines come first and the failure message last, so missing texts do not
    // cut the output short.
    EXPECT_EQ(capture.Text(), "Renderer: <unknown>\nVendor:   <unknown>\nVersion:  <unknown>\n"
                              "glGetString(GL_EXTENSIONS) - failure\n");
}

namespace
{
// The address of each mapped int acts as the resolved function, and the number itself is not read.
// Expectations index with operator[], which inserts absent names, so use only names listed in the
// map there.
std::map<std::string, int> gResolvable;
std::vector<std::string> gAsked;

// Records every request, including those that fail, so a test can also prove that a name was not
// tried.
void* FakeLookup(const char* name)
{
    gAsked.push_back(name);
    auto found = gResolvable.find(name);
    return found != gResolvable.end() ? &found->second : nullptr;
}

bool Asked(const std::string& name)
{
    for (const std::string& asked : gAsked)
        if (asked == name)
            return true;
    return false;
}
} // namespace

TEST(GLExtensionFunctions, DebugOutputFallsBackToUnsuffixedNamesOnlyWhenBothAreMissing)
{
    // Only half of the KHR pair resolves. The callback must stay null even though its plain name
    // is available, because the fallback is for the pair as a whole.
    gResolvable = {{"glDebugMessageControlKHR", 1}, {"glDebugMessageControl", 2}, {"glDebugMessageCallback", 3}};
    gAsked.clear();
    GLFunctionTable table;
    LoadGLExtensionEntryPoints(table, FakeLookup);
    EXPECT_EQ(reinterpret_cast<void*>(table.debugMessageControl), &gResolvable["glDebugMessageControlKHR"]);
    EXPECT_EQ(table.debugMessageCallback, nullptr);
    EXPECT_FALSE(Asked("glDebugMessageControl"));
    EXPECT_FALSE(Asked("glDebugMessageCallback"));

    gResolvable = {{"glDebugMessageControl", 2},
                   {"glDebugMessageCallback", 3},
                   {"glQueryCounterNV", 4},
                   {"glGetQueryObjectui64vEXT", 5},
                   {"glGetQueryObjectui64vNV", 6}};
    // The same table is loaded again, so the KHR pointer from the first pass must be replaced.
    // With EXT and NV both present for the 64-bit query result, EXT wins.
    LoadGLExtensionEntryPoints(table, FakeLookup);
    EXPECT_EQ(reinterpret_cast<void*>(table.debugMessageControl), &gResolvable["glDebugMessageControl"]);
    EXPECT_EQ(reinterpret_cast<void*>(table.debugMessageCallback), &gResolvable["glDebugMessageCallback"]);
    EXPECT_EQ(reinterpret_cast<void*>(table.queryCounter), &gResolvable["glQueryCounterNV"]);
    EXPECT_EQ(reinterpret_cast<void*>(table.getQueryObjectui64v), &gResolvable["glGetQueryObjectui64vEXT"]);
}

TEST(GLExtensionFunctions, SuffixesAreTriedInOrderAfterThePlainName)
{
    // Each entry settles one step of the order: OES beats EXT, the plain name beats OES, and NV is
    // still reached when nothing else resolves. KHR is appended even to a name that already ends
    // in EXT.
    gResolvable = {{"glMapBufferRangeEXT", 1}, {"glMapBufferRangeOES", 2},        {"glUnmapBuffer", 3},
                   {"glUnmapBufferOES", 4},    {"glDiscardFramebufferEXTKHR", 5}, {"glProgramBinaryOES", 6},
                   {"glGenQueriesNV", 7}};
    gAsked.clear();
    GLFunctionTable table;
    LoadGLESExtensionEntryPoints(table, FakeLookup);
    EXPECT_EQ(reinterpret_cast<void*>(table.mapBufferRange), &gResolvable["glMapBufferRangeOES"]);
    EXPECT_EQ(reinterpret_cast<void*>(table.unmapBuffer), &gResolvable["glUnmapBuffer"]);
    EXPECT_EQ(reinterpret_cast<void*>(table.discardFramebuffer), &gResolvable["glDiscardFramebufferEXTKHR"]);
    EXPECT_EQ(reinterpret_cast<void*>(table.programBinary), &gResolvable["glProgramBinaryOES"]);
    EXPECT_EQ(reinterpret_cast<void*>(table.genQueries), &gResolvable["glGenQueriesNV"]);
    // Names that resolve under no suffix leave their pointers null.
    EXPECT_EQ(table.getProgramBinary, nullptr);
    EXPECT_EQ(table.flushMappedBufferRange, nullptr);
    EXPECT_EQ(table.renderbufferStorageMultisample, nullptr);
}

// Adds nothing to GLESFixture but a suite name. The tests call GL at once, so the fixture has to
// make a context current first.
class GLDriverOnThisMachine : public GLESFixture
{
};

TEST_F(GLDriverOnThisMachine, DetectsTheRendererLimitsAndExtensions)
{
    GraphicsCaps caps;
    // glGetString returns null without a current context, and building a std::string from null is
    // undefined. The copies are the reference for the comparisons below.
    const std::string renderer = reinterpret_cast<const char*>(glGetString(GL_RENDERER));
    const std::string version = reinterpret_cast<const char*>(glGetString(GL_VERSION));
    const std::string extensions = reinterpret_cast<const char*>(glGetString(GL_EXTENSIONS));
    GLint attribs = 0, varyings = 0, vertexTextures = 0;
    glGetIntegerv(GL_MAX_VERTEX_ATTRIBS, &attribs);
    glGetIntegerv(GL_MAX_VARYING_VECTORS, &varyings);
    glGetIntegerv(GL_MAX_VERTEX_TEXTURE_IMAGE_UNITS, &vertexTextures);
    LogCapture capture;
    DetectGLDriver(caps);

    EXPECT_EQ(caps.renderer, renderer);
    // Ties this test to Mesa's software renderer; on a machine with another driver it fails here.
    EXPECT_NE(caps.renderer.find("llvmpipe"), std::string::npos);
    // rfind with position 0 can match only at the start, which makes it a prefix test.
    EXPECT_EQ(caps.version.rfind("OpenGL ES 3", 0), 0u) << caps.version;
    // Mesa's version text: "OpenGL ES 3.2 Mesa <release>".
    EXPECT_EQ(caps.driverVersion.rfind("Mesa ", 0), 0u) << caps.driverVersion;
    EXPECT_EQ(caps.maxVertexAttribs, attribs);
    EXPECT_EQ(caps.maxVaryings, varyings);
    EXPECT_EQ(caps.maxVertexTextureUnits, vertexTextures);
    EXPECT_EQ(caps.maxSamplesQuery, uint32_t(GL_MAX_SAMPLES));
    // The global points into this caps object, not at a copy, so the limits can be read through it
    // only while caps lives.
    EXPECT_EQ(gGLESLimits, &caps.maxVertexAttribs);
    EXPECT_TRUE(caps.isPowerVR);
    EXPECT_FALSE(caps.isAdreno);
    // Mesa lists GL_KHR_debug and has its entry points; it has no QCOM alpha test.
    EXPECT_EQ(caps.hasKHRDebug, IsExtensionInString(extensions.c_str(), "GL_KHR_debug"));
    EXPECT_FALSE(caps.hasAlphaTestQCOM);
    EXPECT_EQ(caps.videoMemoryMB, VideoMemoryFromSystemMemory(GetSystemMemoryMB()));

    const std::vector<CapturedLine> lines = capture.Lines();
    // Stops the test before the indexing below. Three identity lines plus at least one line of
    // extensions make four.
    ASSERT_GE(lines.size(), 4u);
    EXPECT_EQ(lines[0].text, "Renderer: " + renderer + "\n");
    EXPECT_EQ(lines[2].text, "Version:  " + version + "\n");
    std::string printed;
    // The extension list may be printed over several lines. Dropping the final newline of each and
    // joining them must give back the exact text, separators included.
    for (size_t i = 3; i < lines.size(); ++i)
        printed += lines[i].text.substr(0, lines[i].text.size() - 1);
    EXPECT_EQ(printed, extensions);
}

TEST_F(GLDriverOnThisMachine, ExtensionQueryReadsTheContextsString)
{
    // The queries take only a name, so the context's list is read before them.
    ReadGLExtensionString();
    EXPECT_TRUE(IsGLExtensionSupported("GL_OES_depth24"));
    // This is a leading part of GL_OES_depth24, so a plain substring search would wrongly find it.
    EXPECT_FALSE(IsGLExtensionSupported("GL_OES_depth"));
    EXPECT_FALSE(IsGLExtensionSupported("GL_NOT_an_extension"));
}
