// Shader text into a runtime shader: the parse driver over the engine's property names, tags and keywords,
// and the conversion of the parsed model into subshaders, passes, render states, programs and default
// property values, with fallbacks appended and what the device cannot run removed. Main thread, one parse
// at a time (the current shader name is process-wide).
#pragma once

#include <cstddef>
#include <memory>

#include "Runtime/Shaders/RuntimeShader.h"

namespace Velquin
{
struct ParserShader;
struct ParserSubShader;
struct ParserPass;
struct ParserGrabPass;
class ShaderErrors;

// Parses the text (a UTF-8 byte-order mark at its start is skipped) for the renderer, reporting into
// errors (cleared first). Then, unless the parse left an error, converts it. The parsed shader is handed
// out whenever the parse succeeded, also when conversion fails or is not attempted. Null when the text
// gives no usable shader: a parse failure, an error, or no subshader left (then the warning "No
// subshaders can run on this graphics card", unless the shader says Fallback Off). A returned shader
// has its subshaders selected. Without a graphics device nothing is converted (an error says so). Shaders named by fallbacks, UsePass and dependencies are found through
// lookup (may be null: none are found).
std::unique_ptr<RuntimeShader> ParseAndConvertShader(const char* text, size_t length, ShaderLookup* lookup,
                                                     std::unique_ptr<ParserShader>& outParsed, ShaderErrors& errors,
                                                     int rendererCode);
// The parse alone; null after a syntax error.
std::unique_ptr<ParserShader> ParseShader(const char* text, size_t length, int rendererCode, ShaderErrors& errors);
std::unique_ptr<RuntimeShader> ConvertParserShader(const ParserShader& parsed, ShaderLookup* lookup,
                                                   ShaderErrors& errors);
// Null when a UsePass found nothing.
SubShader* ConvertParserSubShader(const ParserSubShader& parsed, ShaderLookup* lookup, ShaderErrors& errors);
Pass* ConvertParserPass(const ParserPass& parsed, ShaderErrors& errors, std::vector<int32_t>& subShaderStateNames);
Pass* ConvertParserGrabPass(const ParserGrabPass& parsed);
} // namespace Velquin
