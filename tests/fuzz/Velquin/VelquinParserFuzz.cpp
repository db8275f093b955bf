// libFuzzer entry: the bytes are one shader text, parsed for two renderers (one that filters
// SubPrograms by API, one that keeps them all); every tree is walked and destroyed.
#include "Runtime/Velquin/ParsedShader.h"
#include "Runtime/Velquin/VelquinParse.h"

#include <cstddef>
#include <cstdint>
#include <cstdlib>

namespace
{
size_t Walk(const Velquin::ParserShader& shader)
{
    size_t n = shader.properties.size() + shader.dependencies.size();
    for (const auto& ss : shader.subShaders)
        for (const auto& pass : ss->passes)
        {
            if (pass->passKind != Velquin::kParserPassNormal)
                continue;
            const auto& p = static_cast<const Velquin::ParserPass&>(*pass);
            n += p.textureStages.size();
            for (const auto& program : p.programs)
                if (program)
                    for (const auto& sp : program->subPrograms)
                        n += sp->programText.size() + sp->vectorParams.size() + sp->constantBuffers.size();
        }
    return n;
}
} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    for (int renderer : {0, 4})
    {
        Velquin::LocalNameTable names;
        Velquin::ParseDiagnostics errors;
        auto shader =
            Velquin::ParseShader(reinterpret_cast<const char*>(data), size, renderer, errors, names.Services());
        if (shader && Walk(*shader) == SIZE_MAX)
            std::abort();
        for (const Velquin::ParseDiagnostic& e : errors.GetErrors())
            if (e.message.empty() && !e.warning)
                std::abort(); // every error has its text
    }
    return 0;
}
