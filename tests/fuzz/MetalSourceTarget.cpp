// Metal shader source (a program text's Metal half) compiled by the device layer and translated to GLSL
// for each of its stages, as the layer does for a pipeline: the first byte picks the entry point's stage,
// the rest is the source with entry points named "fuzzMain". Bad source must give an error, never stop.
#include <string>

#include "Platform/Metal/MetalKit.h"
#include "Platform/Metal/MetalShaderTranslation.h"
#include "tests/fuzz/FuzzTargets.h"

std::string FuzzMetalSource(const uint8_t* data, size_t size)
{
    if (size < 1)
        return kFuzzRefused;
    const int kind = (data[0] & 1) ? 2 : 1;
    const std::string source(reinterpret_cast<const char*>(data + 1), size - 1);
    static mtl::Ref<mtl::Device> device = mtl::Device::CreateSystemDefaultDevice("fuzz");
    mtl::Error error;
    const bool compiled = device->newLibraryWithSource(source, &error) != nullptr;
    const mtl::TranslatedFunction t = mtl::TranslateMetalFunction(source, "fuzzMain", kind);
    if (!t.ok)
        return kFuzzRefused;
    return FuzzAccepted(std::string(compiled ? "compiled" : "not compiled") + ", " +
                        std::to_string(t.uniformBlocks.size()) + " blocks, " + std::to_string(t.textures.size()) +
                        " textures, " + std::to_string(t.varyings.size()) + " varyings");
}

std::vector<FuzzInput> MetalSourceSeeds()
{
    auto seed = [](const char* name, int kind, const std::string& text, const char* verdict)
    {
        std::vector<uint8_t> bytes(1, uint8_t(kind == 2 ? 1 : 0));
        bytes.insert(bytes.end(), text.begin(), text.end());
        return FuzzInput(name, bytes, verdict);
    };
    const std::string program = "#include <metal_stdlib>\nusing namespace metal;\n"
                                "struct In { float4 pos [[attribute(0)]]; float2 uv [[attribute(1)]]; };\n"
                                "struct Out { float4 pos [[position]]; float2 uv; };\n"
                                "struct U { float4x4 mvp; float4 tint; };\n"
                                "vertex Out fuzzMain(In i [[stage_in]], constant U& u [[buffer(0)]])\n"
                                "{ Out o; o.pos = u.mvp * i.pos; o.uv = i.uv; return o; }\n";
    const std::string fragment = "#include <metal_stdlib>\nusing namespace metal;\n"
                                 "struct Out { float4 pos [[position]]; float2 uv; };\n"
                                 "fragment float4 fuzzMain(Out i [[stage_in]], texture2d<float> tex0 [[texture(0)]],"
                                 " sampler smp0 [[sampler(0)]])\n{ return tex0.sample(smp0, i.uv) * 2.0f; }\n";
    return {
        seed("vertex", 1, program, "accepted: compiled, 1 blocks, 0 textures, 1 varyings"),
        seed("fragment", 2, fragment, "accepted: compiled, 0 blocks, 1 textures, 1 varyings"),
        seed("no-entry", 2, program, "refused"),
        seed("crafted-unbalanced", 1, program.substr(0, program.size() - 3), "refused"),
        seed("crafted-unknown-output", 1, "vertex Missing fuzzMain() { return 0; }", "refused"),
        // The returned value ends in '$', the writes' mark for it: the rewrite of the return used to search
        // on inside the text it had just put in and never ended.
        seed("crafted-return-value-ending-in-mark", 2,
             "#include <metal_stdlib>\nusing namespace metal;\n"
             "fragment float4 fuzzMain() { float4 c$ = float4(1.0f); return c$; }\n",
             "accepted: compiled, 0 blocks, 0 textures, 0 varyings"),
    };
}
