// Shader texts parsed and converted into runtime shaders on a recording OpenGL ES 2.0 device, the way a
// shader asset loads its text: every subshader's passes are then applied for drawing and their programs
// asked for variants. Bad text must give diagnostics, never stop.
#include <cstdlib>
#include <memory>
#include <string>
#include <vector>

#include "Runtime/GfxDevice/GfxDevice.h"
#include "Runtime/GfxDevice/GraphicsCaps.h"
#include "Runtime/GfxDevice/Recording/RecordingGfxDevice.h"
#include "Runtime/Log/Log.h"
#include "Runtime/Shaders/PropertySheet.h"
#include "Runtime/Shaders/RuntimeShader.h"
#include "Runtime/Shaders/ShaderConversion.h"
#include "Runtime/Shaders/ShaderErrors.h"
#include "Runtime/Shaders/ShaderProgram.h"
#include "Runtime/Shaders/SubProgram.h"
#include "Runtime/Velquin/ParsedShader.h"
#include "tests/fuzz/FuzzEnvironment.h"
#include "tests/fuzz/FuzzTargets.h"

namespace
{
class FuzzShaderDevice : public RecordingGfxDevice
{
public:
    explicit FuzzShaderDevice(const Settings& settings) : RecordingGfxDevice(settings) { SetKeepCalls(false); }
    void DestroySubProgram(Velquin::SubProgram* subProgram) override { delete subProgram; }
};

FuzzShaderDevice& Device()
{
    static FuzzShaderDevice* device = [] {
        RecordingGfxDevice::Settings settings;
        settings.renderer = kGfxRendererOpenGLES20;
        return new FuzzShaderDevice(settings);
    }();
    return *device;
}

// Shaders by name: a fallback or UsePass of the text names the shader converted before it, if any.
class PreviousShader : public Velquin::ShaderLookup
{
public:
    const Velquin::RuntimeShader* FindDependencyShader(const std::string& name) override
    {
        return name == "Fuzz/Base" ? base : nullptr;
    }
    const Velquin::RuntimeShader* base = nullptr;
};

std::string Convert(const uint8_t* data, size_t size, PreviousShader& lookup,
                    std::unique_ptr<Velquin::RuntimeShader>& shader)
{
    std::unique_ptr<Velquin::ParserShader> parsed;
    Velquin::ShaderErrors errors;
    shader = Velquin::ParseAndConvertShader(reinterpret_cast<const char*>(data), size, &lookup, parsed, errors,
                                            kGfxRendererOpenGLES20);
    int errorCount = 0, warningCount = 0;
    for (const auto& e : errors.GetErrors())
    {
        if (e.message.empty())
            std::abort(); // every diagnostic has its text
        (e.warning ? warningCount : errorCount) += 1;
    }
    if (shader && errors.HasErrors() && parsed == nullptr)
        std::abort();
    if (!parsed)
        return kFuzzRefused;
    size_t passes = 0;
    if (shader)
    {
        if (shader->GetActiveSubShaderIndex() < 0 ||
            size_t(shader->GetActiveSubShaderIndex()) >= shader->GetSubShaders().size())
            std::abort();
        PropertySheet* sheet = shader->MakeProperties();
        for (Velquin::SubShader* sub : shader->GetSubShaders())
            for (Velquin::Pass* pass : sub->m_Passes)
            {
                ++passes;
                pass->ApplyPass(0, sheet, shader.get());
                for (int type = 1; type < 6; ++type)
                    if (Velquin::Program* program = pass->GetState().GetProgram(type))
                        for (uint64_t mask : {uint64_t(0), uint64_t(1), ~uint64_t(0), uint64_t(0x5555)})
                            program->GetMatchingSubProgram(mask);
            }
        sheet->Release();
    }
    return FuzzAccepted(std::to_string(shader ? shader->GetSubShaders().size() : 0) + " subshaders, " +
                        std::to_string(passes) + " passes, " + std::to_string(errorCount) + " errors, " +
                        std::to_string(warningCount) + " warnings");
}
} // namespace

std::string FuzzShader(const uint8_t* data, size_t size)
{
    if (Velquin::g_GlobalProperties == nullptr)
        InitializeShaderPropertyServices();
    const ConsoleOutputHook previousHook = GetConsoleOutputHook();
    SetConsoleOutputHook(FuzzSilentConsoleOutput);
    GfxDevice* previous = IsGfxDevice() ? &GetGfxDevice() : nullptr;
    const GraphicsCaps savedCaps = gGraphicsCaps;
    gGraphicsCaps.hasRenderToTexture = true; // grab passes can run, as on the OpenGL ES devices
    SetGfxDevice(&Device());
    SetRealGfxDevice(&Device());

    // The text once on its own, then once more with a shader of its own name available to its fallback
    // and UsePass lines.
    static const char kBase[] = "Shader \"Fuzz/Base\" { SubShader { Pass { Name \"BASE\" } } }";
    PreviousShader lookup;
    std::unique_ptr<Velquin::RuntimeShader> base, shader;
    Convert(reinterpret_cast<const uint8_t*>(kBase), sizeof(kBase) - 1, lookup, base);
    lookup.base = base.get();
    const std::string verdict = Convert(data, size, lookup, shader);
    shader.reset();
    base.reset();

    SetRealGfxDevice(nullptr);
    SetGfxDevice(previous);
    SetConsoleOutputHook(previousHook);
    gGraphicsCaps = savedCaps;
    return verdict;
}

std::vector<FuzzInput> ShaderSeeds()
{
    auto seed = [](const char* name, const std::string& text, const char* verdict) {
        return FuzzInput(name, std::vector<uint8_t>(text.begin(), text.end()), verdict);
    };
    const std::string program = "Program \"vp\" { SubProgram \"gles \" { Keywords { \"A_ON\" } \"!!GLES\n"
                                "#ifdef VERTEX\nvoid main() {}\n#endif\n\" }\n"
                                "SubProgram \"gles \" { \"!!GLES\n#ifdef VERTEX\nvoid main() {}\n#endif\n\" } }";
    return {
        seed("one-pass", "Shader \"S\" { Properties { _C (\"C\", Color) = (1,1,1,1) } SubShader { Pass { Color [_C] } } }",
             "accepted: 1 subshaders, 1 passes, 0 errors, 0 warnings"),
        seed("states-and-variants",
             "Shader \"S\" { SubShader { Tags { \"Queue\" = \"Transparent+1\" } Pass { Blend [_S] [_D] ZTest [_Z] "
             "Stencil { Ref 2 Comp Equal } Cull Off " +
                 program + " } Pass { Tags { \"LightMode\" = \"ShadowCaster\" } } GrabPass { \"_G\" } } }",
             "accepted: 1 subshaders, 3 passes, 0 errors, 0 warnings"),
        seed("fallback-and-use-pass",
             "Shader \"S\" { SubShader { UsePass \"Fuzz/Base/BASE\" } SubShader { UsePass \"BASE\" } "
             "Fallback \"Fuzz/Base\" }",
             "accepted: 2 subshaders, 2 passes, 1 errors, 0 warnings"),
        seed("broken-program",
             "Shader \"S\" { SubShader { Pass { Program \"vp\" { SubProgram \"gles \" { \"no program\" } } } } }",
             "accepted: 0 subshaders, 0 passes, 1 errors, 1 warnings"),
        seed("syntax-error", "Shader \"S\" { SubShader { Pass { Blend Sideways } } }", "refused"),
        seed("crafted-byte-order-mark-only", "\xEF\xBB\xBF", "refused"),
    };
}
