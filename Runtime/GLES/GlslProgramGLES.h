// Building GLSL programs for the OpenGL ES back ends: the vertex and fragment sections of one text, the
// precision line, compiling with the error texts, the engine's vertex attribute locations, linking, and the
// program binary cache that keeps linked programs in the caches folder between runs. The thread owning the
// current GL context only.
#pragma once

#include <cstdint>
#include <string>

#include "Runtime/GfxDevice/GraphicsCaps.h"
#include "Runtime/GfxDevice/VertexChannelBindings.h"
#include "Runtime/GLES/GLExtensionFunctions.h"

// The text between "#ifdef <name>" and its matching "#endif" (nested #if blocks stay inside); empty when
// there is none. remainder: the text without the section and without the line break after its "#endif".
std::string ExtractShaderSection(const std::string& name, const std::string& text, std::string* remainder);
// The precision line goes after the leading white space and "#" lines (version, extensions).
std::string InsertPrecisionLine(const std::string& fragment, bool highPrecision);

// kind: 0 vertex, 1 fragment, 2 program (link log). Logs the texts as errors; false when the log is empty.
bool ReportShaderErrors(uint32_t object, int kind, const char* source, const char* shaderName);
bool CompileShaderGLES(uint32_t shader, int kind, const char* source, const char* shaderName);
// Binds every engine attribute the text names to its fixed location and records its channel in channels;
// false (logged) when a location is beyond the device's attribute count.
bool BindVertexAttributes(const std::string& vertexSource, VertexChannelBindings& channels, uint32_t program);
// Binds every attribute of the table whose location the device has, whether the texts use it or not.
void BindFixedAttributeLocations(uint32_t program);
// The attribute locations of another linked program.
void CopyAttributeBindings(uint32_t program, uint32_t fromProgram);

// One linked variant: its program and the shader objects compiled for it (0 when loaded from the cache).
struct GlslVariantGLES
{
    uint32_t program = 0;
    uint32_t vertexShader = 0;
    uint32_t fragmentShader = 0;
    bool fromCache = false;
};

// Builds variant fogMode into program (made by the caller); a fog variant copies its attributes from
// variant0Program. With the binary cache on, a cached binary the driver accepts is used instead of the
// sources, and a program linked from source is stored.
bool CompileAndLinkGLES(int fogMode, uint32_t program, uint32_t variant0Program, const std::string& vertexSource,
                        const std::string& fragmentSource, VertexChannelBindings& channels, GlslVariantGLES& variant,
                        const char* shaderName);

// Splits, prepares and links variant 0 of a program text; the prepared texts are kept for fog variants.
struct GlslProgramTextsGLES
{
    std::string vertex;
    std::string fragment;
};
bool CreateGlslProgramGLES(const std::string& source, VertexChannelBindings& channels, GlslVariantGLES& variant,
                           GlslProgramTextsGLES& texts, const char* shaderName);
void DeleteGlslVariantGLES(GlslVariantGLES& variant);

// The binary cache. Off on "Immersion" renderers and Vivante GPUs, without the program binary entry
// points of the current function table or without binary formats; on, the folder
// cachesFolder + "/VornaShaderCache/" is made when missing. The result is the cache switch.
// functions: the table of the device being set up.
bool InitShaderBinaryCache(const GraphicsCaps& caps, const GLFunctionTable& functions);
bool InitShaderBinaryCache(const GraphicsCaps& caps, const GLFunctionTable& functions, const std::string& cachesFolder);
const std::string& GetShaderBinaryCacheFolder();
// The file of one variant: a hash of both prepared texts and the fog mode, in hexadecimal.
std::string ShaderBinaryCacheFileName(int fogMode, const std::string& vertexSource, const std::string& fragmentSource);
