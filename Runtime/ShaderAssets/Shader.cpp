// Shader: parse and conversion of the stored text, the shared error runtime and the process-wide shader
// operations.
#include "Runtime/ShaderAssets/Shader.h"

#include <cstdio>
#include <memory>

#include "Runtime/BaseClasses/ClassRegistration.h"
#include "Runtime/GfxDevice/GfxDevice.h"
#include "Runtime/GfxDevice/GraphicsCaps.h"
#include "Runtime/Log/Log.h"
#include "Runtime/Resources/BuiltinResourceRegistry.h"
#include "Runtime/ShaderAssets/ScriptMapper.h"
#include "Runtime/Materials/ShaderAssetServices.h"
#include "Runtime/Shaders/RuntimeShader.h"
#include "Runtime/Shaders/ShaderConversion.h"
#include "Runtime/Shaders/ShaderErrors.h"
#include "Runtime/Shaders/ShaderTags.h"
#include "Runtime/Velquin/ParsedShader.h"

// Turns stored shader text into a runtime shader and keeps loaded shaders drawable when that
// fails. Loading and SetScript both run Parse and then FindSpecialPasses, which selects subshaders
// and caches the shadow passes. A shader whose text gives no usable runtime points at the one in
// s_ErrorRuntime; a shader owns and deletes its runtime only when it differs from that pointer.
// Dependencies may be parsed in the middle of another parse, so the global current shader name is
// saved and restored around them. Reloading and applying the error queue also call the material
// hooks.
VORNA_REGISTER_CLASS(Shader, TextAsset, kConcrete, .onRegister = InstallShaderAssetTables)
VORNA_IMPLEMENT_OBJECT_TRANSFERS(Shader)

namespace
{
Shader* s_ErrorShader = nullptr;
Shader* s_ClearShader = nullptr;
// Shared by the shaders that fell back, so no single shader may delete it. GetDefault sets it and
// DeleteErrorShaderRuntime frees it after detaching its users.
Velquin::RuntimeShader* s_ErrorRuntime = nullptr;
// Holds instance IDs instead of pointers, so an entry that no longer resolves to a shader is
// skipped when the queue is applied. A null shader is queued as 0.
std::vector<int32_t> s_PendingErrorShaders;
ShaderMaterialHooks s_MaterialHooks;

void ClearMaterialPassCaches()
{
    if (s_MaterialHooks.clearPassCaches != nullptr)
        s_MaterialHooks.clearPassCaches();
}

// The result is a snapshot of raw pointers, to be used at once. UnloadAllParsedShaders hands out
// instance IDs instead, because its list is kept until the reparse.
std::vector<Shader*> LoadedShaders()
{
    std::vector<Object*> objects;
    FindObjectsOfType(Shader::kClassID, &objects, false);
    std::vector<Shader*> shaders;
    shaders.reserve(objects.size());
    for (Object* object : objects)
        shaders.push_back(static_cast<Shader*>(object));
    return shaders;
}

Shader* ShaderByInstanceID(int32_t instanceID)
{
    Object* object = FindObjectByInstanceID(instanceID);
    return object != nullptr && object->VirtualGetClassID() == Shader::kClassID ? static_cast<Shader*>(object)
                                                                                 : nullptr;
}

// Fallbacks, UsePass and dependencies of a shader being converted, found through its dependency list.
class DependencyLookup : public Velquin::ShaderLookup
{
public:
    explicit DependencyLookup(Shader& owner) : m_Owner(owner) {}
    // Can add to the owner's m_Dependencies while the owner is being converted, and can parse the
    // shader it finds, so one Parse may run inside another.
    const Velquin::RuntimeShader* FindDependencyShader(const std::string& name) override
    {
        Shader* found = Shader::FindDependencyShader(name, m_Owner.m_Dependencies, m_Owner.m_ShaderIsBaked);
        return found != nullptr ? found->GetRuntimeShader() : nullptr;
    }

private:
    Shader& m_Owner;
};

// Folds only a-z by subtracting 32, so 'c' (99) equals 'C' (67) whatever the locale; other bytes
// must match exactly. A prefix fails because its terminator meets a letter.
bool EqualsIgnoringASCIICase(const char* a, const char* b)
{
    for (;; ++a, ++b)
    {
        const char ca = (*a >= 'a' && *a <= 'z') ? char(*a - 32) : *a;
        const char cb = (*b >= 'a' && *b <= 'z') ? char(*b - 32) : *b;
        if (ca != cb)
            return false;
        if (ca == '\0')
            return true;
    }
}

// Indexed by light mode number, so the order is fixed: 4 is "FORWARDBASE" and 8 is "SHADOWCASTER".
// FindPassWithLightMode refuses numbers outside the table.
const char* const kLightModeNames[] = {"ALWAYS",      "VERTEX",       "VERTEXLM",      "VERTEXLMRGBM",
                                       "FORWARDBASE", "FORWARDADD",   "PREPASSBASE",   "PREPASSFINAL",
                                       "SHADOWCASTER", "SHADOWCOLLECTOR"};

const Velquin::RuntimeShader* ErrorRuntimeForDrawing()
{
    // Called for its side effect: the first successful call fills s_ErrorRuntime.
    Shader::GetDefault();
    return s_ErrorRuntime;
}

void QueueRuntimeForErrorShader(const Velquin::RuntimeShader* runtime)
{
    // Maps a runtime back to its asset by pointer and queues the first match. Null is ruled out so
    // that shaders whose runtime was dropped do not match it.
    for (Shader* shader : LoadedShaders())
    {
        if (runtime != nullptr && shader->GetRuntimeShader() == runtime)
        {
            Shader::QueueForErrorShader(shader);
            return;
        }
    }
}

void InstallErrorShaderHooks()
{
    static bool installed = false;
    if (installed)
        return;
    installed = true;
    Velquin::ErrorShaderHooks hooks;
    hooks.getErrorShader = ErrorRuntimeForDrawing;
    hooks.queueForErrorShader = QueueRuntimeForErrorShader;
    Velquin::SetErrorShaderHooks(hooks);
}
} // namespace

void SetShaderMaterialHooks(const ShaderMaterialHooks& hooks) { s_MaterialHooks = hooks; }

Velquin::Pass* FindPassWithLightMode(const Velquin::RuntimeShader* shader, int lightMode)
{
    if (shader == nullptr || lightMode < 0 || lightMode >= int(std::size(kLightModeNames)))
        return nullptr;
    static const int lightModeTag = Velquin::GetShaderTagID("LIGHTMODE");
    for (Velquin::SubShader* subShader : shader->GetSubShaders())
    {
        for (Velquin::Pass* pass : subShader->m_Passes)
        {
            auto it = pass->m_Tags.find(lightModeTag);
            if (it == pass->m_Tags.end())
                continue;
            // The tag value is stored as an ID; it is turned back into text because the comparison
            // ignores case, which comparing IDs would not.
            const char* value = Velquin::GetShaderTagName(it->second);
            if (value != nullptr && EqualsIgnoringASCIICase(value, kLightModeNames[lightMode]))
                return pass;
        }
    }
    return nullptr;
}

Shader::Shader(MemoryLabel label, ObjectCreationMode mode) : TextAsset(label, mode)
{
    if (s_ErrorRuntime == nullptr)
        Velquin::InitializeRuntime();
    InstallErrorShaderHooks();
    m_Runtime = s_ErrorRuntime;
    // FindSpecialPasses reselects subshaders on the runtime that all fallback shaders share, so a
    // shader created off the main thread skips it. AwakeAfterLoad finds the passes later.
    if (mode != kCreateObjectFromNonMainThread)
        FindSpecialPasses();
}

Shader::~Shader()
{
    if (m_Runtime != s_ErrorRuntime)
        delete m_Runtime;
    m_Runtime = nullptr;
    // The remembered pointers are cleared so that GetDefault and GetClearShader look the asset up
    // again instead of returning a destroyed one. The shared error runtime stays alive for the
    // shaders still using it.
    if (s_ErrorShader == this)
        s_ErrorShader = nullptr;
    if (s_ClearShader == this)
        s_ClearShader = nullptr;
}

void Shader::DropRuntime()
{
    if (m_Runtime != s_ErrorRuntime)
        delete m_Runtime;
    m_Runtime = nullptr;
    // The cached passes point into the runtime just released, so they have to go with it.
    m_ShadowCasterPass = nullptr;
    m_ShadowCollectorPass = nullptr;
}

void Shader::AwakeAfterLoad(int awakeMode)
{
    TextAsset::AwakeAfterLoad(awakeMode);
    Parse(m_Script.data(), m_Script.size());
    FindSpecialPasses();
}

void Shader::AwakeOnLoadingThread()
{
    // Leaves the shared runtime and marks the shader for parsing. If another shader needs it as a
    // dependency before its own AwakeAfterLoad, EnsureParsed does the work then.
    if (m_Runtime == s_ErrorRuntime)
    {
        m_Runtime = nullptr;
        m_ShadowCasterPass = nullptr;
        m_ShadowCollectorPass = nullptr;
        m_NeedsParse = true;
    }
}

bool Shader::SetScript(const std::string& text)
{
    m_Script = text;
    m_ShadowCasterPass = nullptr;
    m_ShadowCollectorPass = nullptr;
    Parse(m_Script.data(), m_Script.size());
    FindSpecialPasses();
    return IsSupported();
}

void Shader::Parse(const char* text, size_t length)
{
    // Cleared before conversion so that a dependency cycle ends. If A needs B and B needs A, the
    // lookup of A finds no parse pending and returns its runtime, which is null at that point,
    // instead of parsing A again.
    m_NeedsParse = false;
    DropRuntime();

    DependencyLookup lookup(*this);
    std::unique_ptr<Velquin::ParserShader> parsed;
    Velquin::ShaderErrors errors;
    const int renderer = IsGfxDevice() ? GetGfxDevice().GetRenderer() : -1;
    m_Runtime = Velquin::ParseAndConvertShader(text, length, &lookup, parsed, errors, renderer).release();
    parsed.reset();

    m_ShadowCasterPass = nullptr;
    m_ShadowCollectorPass = nullptr;
    // The parser leaves the declared name in a global. Nested parses restore that global, so this
    // still reads the name of the outer text.
    m_ShaderName = Velquin::g_CurrentShaderName;

    // Without fixed function, an active subshader that has only shadow passes would have nothing
    // to draw normally, so the error shader's first pass goes in front. The null test covers
    // parses that run before GetDefault has set the shared runtime, such as the error shader's
    // own.
    if (m_Runtime != nullptr && s_ErrorRuntime != nullptr && !gGraphicsCaps.hasFixedFunction &&
        !m_Runtime->GetSubShaders().empty())
    {
        Velquin::SubShader& active = m_Runtime->GetActiveSubShader();
        if (active.m_ShadowPassesOnly && !s_ErrorRuntime->GetSubShaders().empty() &&
            s_ErrorRuntime->GetActiveSubShader().GetPassCount() > 0)
        {
            LogToConsole("WARNING: Shader ");
            LogToConsole("Unsupported: '%s' - Inserting default pass.\n", m_ShaderName.c_str());
            active.InsertPassAtFront(s_ErrorRuntime->GetActiveSubShader().GetPass(0));
        }
    }

    if (m_Runtime == nullptr)
    {
        LogToConsole("WARNING: Shader ");
        LogToConsole("Unsupported: '%s' - Setting to default shader.\n", m_ShaderName.c_str());
        m_Runtime = s_ErrorRuntime;
    }
    else if (m_Runtime->GetSubShaders().empty())
    {
        LogToConsole("ERROR: Shader ");
        LogToConsole("%s - Has No SubShaders - Setting to default shader.\n", m_ShaderName.c_str());
        char message[256];
        std::snprintf(message, sizeof(message), "No valid subshaders in '%s'.shader", m_ShaderName.c_str());
        LogMessage(message, 0, "", 0, 1, GetInstanceID());
        // This runtime is still the shader's own, so it is freed before the pointer moves to the
        // shared one. If no shared runtime exists yet, m_Runtime ends up null, which
        // FindSpecialPasses accepts.
        delete m_Runtime;
        m_Runtime = s_ErrorRuntime;
    }
}

void Shader::FindSpecialPasses()
{
    if (m_Runtime == nullptr)
    {
        m_ShadowCasterPass = nullptr;
        m_ShadowCollectorPass = nullptr;
        return;
    }
    m_Runtime->SelectSubShaders();
    // The search covers the shader's whole subshader list, not just the active one. Callers that
    // know the subshader use the ...PassToUse methods, which prefer its own pass.
    m_ShadowCasterPass = FindPassWithLightMode(m_Runtime, Velquin::kLightModeShadowCaster);
    m_ShadowCollectorPass = FindPassWithLightMode(m_Runtime, Velquin::kLightModeShadowCollector);
}

void Shader::EnsureParsed()
{
    if (!m_NeedsParse)
        return;
    const std::string saved = Velquin::g_CurrentShaderName;
    Parse(m_Script.data(), m_Script.size());
    FindSpecialPasses();
    Velquin::g_CurrentShaderName = saved;
}

// A successful parse gives the shader a runtime of its own, so pointer identity marks the
// fallback. The error shader itself also reports false once GetDefault has shared its runtime.
bool Shader::IsSupported() const { return m_Runtime != s_ErrorRuntime; }

namespace
{
// The subshader's own pass of the kind by its stored index, or the shader's when that index is negative.
Velquin::Pass* SpecialPassToUse(const Velquin::RuntimeShader* runtime, int subShaderIndex,
                                int32_t Velquin::SubShader::*index, Velquin::Pass* shaderPass)
{
    if (runtime == nullptr || subShaderIndex < 0 || size_t(subShaderIndex) >= runtime->GetSubShaders().size())
        return shaderPass;
    const Velquin::SubShader& subShader = *runtime->GetSubShaders()[size_t(subShaderIndex)];
    // The member pointer lets one function serve both the caster and the collector index. A stored
    // index of 2 in a subshader with 2 passes fails the range test and gives the shader-wide pass.
    const int32_t passIndex = subShader.*index;
    return passIndex >= 0 && passIndex < subShader.GetPassCount() ? subShader.GetPass(passIndex) : shaderPass;
}
} // namespace

Velquin::Pass* Shader::GetShadowCasterPassToUse(int subShaderIndex) const
{
    return SpecialPassToUse(m_Runtime, subShaderIndex, &Velquin::SubShader::m_ShadowCasterPass, m_ShadowCasterPass);
}

Velquin::Pass* Shader::GetShadowCollectorPassToUse(int subShaderIndex) const
{
    return SpecialPassToUse(m_Runtime, subShaderIndex, &Velquin::SubShader::m_ShadowCollectorPass,
                            m_ShadowCollectorPass);
}

int Shader::GetSubShaderWithTagValue(int tagID, int valueID) const
{
    if (m_Runtime == nullptr)
        return -1;
    const std::vector<Velquin::SubShader*>& subShaders = m_Runtime->GetSubShaders();
    for (size_t i = 0; i < subShaders.size(); ++i)
    {
        auto it = subShaders[i]->m_Tags.find(tagID);
        if (it != subShaders[i]->m_Tags.end() && it->second == valueID)
            return int(i);
    }
    return -1;
}

Shader* Shader::GetDependency(const std::string& name)
{
    if (m_Runtime == nullptr)
        return nullptr;
    // Two names are involved: the caller's name is a key, and the runtime maps it to the name of
    // the shader to look for.
    const std::string* dependency = m_Runtime->GetDependency(name);
    if (dependency == nullptr || dependency->empty())
        return nullptr;
    return FindDependencyShader(*dependency, m_Dependencies, m_ShaderIsBaked);
}

Shader* Shader::FindDependencyShader(const std::string& name, std::vector<ShaderReference>& dependencies, bool baked)
{
    const std::string saved = Velquin::g_CurrentShaderName;
    Shader* result = nullptr;
    // A baked shader searches only its stored list, also accepting the replacement for an old
    // name; an unbaked one asks the script mapper.
    if (baked)
    {
        const char* replacement = GetOldShaderNameReplacement(name);
        for (const ShaderReference& reference : dependencies)
        {
            Object* object = PPtrBase::Dereference(reference.instanceID);
            if (object == nullptr || object->VirtualGetClassID() != kClassID)
                continue;
            Shader* shader = static_cast<Shader*>(object);
            // The declared name is known only after a parse, so each candidate must be parsed
            // before its name is compared.
            shader->EnsureParsed();
            if (shader->m_ShaderName == name || (replacement != nullptr && shader->m_ShaderName == replacement))
            {
                result = shader;
                break;
            }
        }
    }
    else if (ScriptMapper* mapper = GetScriptMapper())
        result = mapper->FindShader(name);
    Velquin::g_CurrentShaderName = saved;
    if (result != nullptr)
    {
        result->EnsureParsed();
        if (!baked)
        {
            // Each shader found is recorded once, so that the list is complete when the shader is
            // written as baked.
            bool listed = false;
            for (const ShaderReference& reference : dependencies)
                listed = listed || reference.instanceID == result->GetInstanceID();
            if (!listed)
                dependencies.push_back(ShaderReference{result->GetInstanceID()});
        }
    }
    return result;
}

// --- process-wide

Shader* Shader::GetDefault()
{
    if (s_ErrorShader != nullptr)
        return s_ErrorShader;
    Object* object = GetBuiltinResourceRegistry().GetResource(kClassID, "Internal-ErrorShader.shader");
    // A failed lookup is not remembered, so the next call tries again.
    if (object == nullptr || object->VirtualGetClassID() != kClassID)
        return nullptr;
    s_ErrorShader = static_cast<Shader*>(object);
    // The error shader's own runtime becomes the shared one. From here on DropRuntime and the
    // destructor no longer delete it.
    s_ErrorRuntime = s_ErrorShader->m_Runtime;
    return s_ErrorShader;
}

Shader* Shader::GetClearShader()
{
    if (s_ClearShader != nullptr)
        return s_ClearShader;
    Object* object = GetBuiltinResourceRegistry().GetResource(kClassID, "Internal-Clear.shader");
    if (object == nullptr || object->VirtualGetClassID() != kClassID)
        return nullptr;
    s_ClearShader = static_cast<Shader*>(object);
    return s_ClearShader;
}

const Velquin::RuntimeShader* Shader::GetErrorRuntime() { return s_ErrorRuntime; }

int32_t Shader::GetGlobalMaximumLOD() { return Velquin::g_GlobalMaximumLOD; }

void Shader::SetGlobalMaximumLOD(int32_t lod)
{
    if (lod == Velquin::g_GlobalMaximumLOD)
        return;
    // Subshaders were selected under the previous limit, so each loaded runtime has to select
    // again for the new one to take effect.
    Velquin::g_GlobalMaximumLOD = lod;
    for (Shader* shader : LoadedShaders())
    {
        if (shader->m_Runtime != nullptr)
            shader->m_Runtime->SelectSubShaders();
    }
}

void Shader::ReloadAllShaders()
{
    std::vector<int32_t> shaders;
    // Converted runtimes are all dropped before the first parse, so that no conversion reads a
    // dependency's earlier runtime. A dependency needed early is parsed on demand by EnsureParsed.
    UnloadAllParsedShaders(shaders);
    ReparseAllShaders(shaders);
}

void Shader::UnloadAllParsedShaders(std::vector<int32_t>& shaders)
{
    shaders.clear();
    for (Shader* shader : LoadedShaders())
    {
        // Shaders on the error runtime are listed too, so a reload gives their text another try.
        shaders.push_back(shader->GetInstanceID());
        if (shader->m_Runtime != s_ErrorRuntime)
        {
            shader->DropRuntime();
            shader->m_NeedsParse = true;
        }
    }
    ClearMaterialPassCaches();
}

void Shader::ReparseAllShaders(const std::vector<int32_t>& shaders)
{
    for (int32_t id : shaders)
    {
        Shader* shader = ShaderByInstanceID(id);
        // The error shader is skipped because a parse would give it a separate runtime, no longer
        // the one the others share.
        if (shader == nullptr || shader == s_ErrorShader)
            continue;
        shader->Parse(shader->m_Script.data(), shader->m_Script.size());
        shader->FindSpecialPasses();
    }
    if (s_MaterialHooks.updateStateHashes != nullptr)
        s_MaterialHooks.updateStateHashes();
}

void Shader::QueueForErrorShader(const Shader* shader)
{
    // Only records the failure; the runtime may still be in use by the draw that reported it, so
    // the swap waits for ApplyQueuedErrorShaders.
    s_PendingErrorShaders.push_back(shader != nullptr ? shader->GetInstanceID() : 0);
}

size_t Shader::GetQueuedErrorShaderCount() { return s_PendingErrorShaders.size(); }

void Shader::ApplyQueuedErrorShaders()
{
    for (int32_t id : s_PendingErrorShaders)
    {
        Shader* shader = id != 0 ? ShaderByInstanceID(id) : nullptr;
        // Also handles duplicates: with 12, 12, 0 queued, the first 12 is switched, the second
        // already stands on the error runtime, and 0 is ignored.
        if (shader == nullptr || shader->m_Runtime == s_ErrorRuntime)
            continue;
        shader->DropRuntime();
        shader->m_Runtime = s_ErrorRuntime;
    }
    s_PendingErrorShaders.clear();
    ClearMaterialPassCaches();
}

void Shader::DeleteErrorShaderRuntime()
{
    if (s_ErrorRuntime == nullptr)
        return;
    // Every shader standing on the shared runtime loses it, not only the error shader, so none keeps a
    // pointer to the freed runtime; they are parsed again before use.
    for (Shader* shader : LoadedShaders())
    {
        if (shader->m_Runtime == s_ErrorRuntime)
        {
            shader->m_Runtime = nullptr;
            shader->m_ShadowCasterPass = nullptr;
            shader->m_ShadowCollectorPass = nullptr;
            shader->m_NeedsParse = shader != s_ErrorShader;
        }
    }
    // Deleted last, because the loop recognises the users by comparing with this pointer.
    delete s_ErrorRuntime;
    s_ErrorRuntime = nullptr;
}

void Shader::UnloadDefaultShader()
{
    // The runtime goes before CleanupRuntime, which frees the name tables that its tags refer to.
    DeleteErrorShaderRuntime();
    Velquin::CleanupRuntime();
}

void Shader::ResetProcessState()
{
    DeleteErrorShaderRuntime();
    s_ErrorShader = nullptr;
    s_ClearShader = nullptr;
    s_PendingErrorShaders.clear();
}
