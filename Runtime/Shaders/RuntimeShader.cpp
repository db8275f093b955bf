// Runtime shaders, subshaders and passes: selection by level of detail and render path, tags and queues,
// light modes, pass validation, vertex channels and applying passes.
//
// Rules kept: grab passes validate when the device can render to textures and grab; drawing one calls the installed
// grab-pass handler (`SetGrabPassHandler`; the player installs none) and binds nothing without one.
#include "Runtime/Shaders/RuntimeShader.h"

#include <algorithm>
#include <cstring>

#include "Runtime/Core/Hash.h"
#include "Runtime/GfxDevice/GfxDevice.h"
#include "Runtime/GfxDevice/GraphicsCaps.h"
#include "Runtime/GfxDevice/VertexData.h"
#include "Runtime/Log/Log.h"
#include "Runtime/Shaders/FastPropertyName.h"
#include "Runtime/Shaders/ShaderKeywords.h"
#include "Runtime/Shaders/ShaderProgram.h"
#include "Runtime/Shaders/ShaderTags.h"

namespace Velquin
{
// Resolves a converted shader's fallback, drops subshaders that cannot run, picks one subshader
// for the level of detail and one per render path, and applies passes. ResolveFallback has to run
// before ResolveDependenciesAndValidate, so that the copied subshaders are validated too, and
// SelectSubShaders after both, because it stores indices into the finished list. A shader owns its
// SubShader objects, while passes are reference counted and may belong to several subshaders. The
// current shader name, the error hooks and the grab handler are process-wide state, and the name
// goes into the console messages.
int32_t g_GlobalMaximumLOD = 2147483647;
std::string g_CurrentShaderName;

namespace
{
// The order must follow the LightMode enum, because ParseLightMode turns a position here into the
// mode: "FORWARDBASE" at index 4 is kLightModeForwardBase.
const char* const kLightModeNames[kLightModeCount] = {
    "ALWAYS",      "VERTEX",       "VERTEXLM",     "VERTEXLMRGBM", "FORWARDBASE",
    "FORWARDADD",  "PREPASSBASE",  "PREPASSFINAL", "SHADOWCASTER", "SHADOWCOLLECTOR",
};

// Both function pointers start null, so the two accessors further down test them before a call.
ErrorShaderHooks gErrorShaderHooks;
GrabPassHandler gGrabPassHandler = nullptr;

// Folds only the letters a-z, so the result does not depend on the locale. Both strings are walked
// in step; a shorter one fails at its terminator, because '\0' differs from the other string's
// character.
bool EqualsIgnoringCase(const char* a, const char* b)
{
    for (;; ++a, ++b)
    {
        const char x = (*a >= 'a' && *a <= 'z') ? char(*a - 32) : *a;
        const char y = (*b >= 'a' && *b <= 'z') ? char(*b - 32) : *b;
        if (x != y)
            return false;
        if (x == '\0')
            return true;
    }
}

// Returns -1 for a missing tag, which callers tell apart from an interned value id.
int FindTag(const TagMap& tags, int nameId)
{
    auto it = tags.find(nameId);
    return it != tags.end() ? it->second : -1;
}

// Reads a decimal integer after optional white space and a sign; false when no digit follows.
bool ReadOffset(const char* p, int64_t& out)
{
    while (*p == ' ' || *p == '\t' || *p == '\n' || *p == '\r' || *p == '\f' || *p == '\v')
        ++p;
    bool negative = false;
    if (*p == '+' || *p == '-')
        negative = *p++ == '-';
    if (*p < '0' || *p > '9')
        return false;
    int64_t value = 0;
    // The cap of 2^40 is applied after each digit, so a long run of digits cannot overflow: the
    // largest intermediate is about ten times 2^40, well within 64 bits. Reading stops at the
    // first other character, and whatever follows is ignored.
    for (; *p >= '0' && *p <= '9'; ++p)
        value = std::min<int64_t>(value * 10 + (*p - '0'), int64_t(1) << 40);
    out = negative ? -value : value;
    return true;
}
} // namespace

const char* GetLightModeName(int mode) { return mode >= 0 && mode < kLightModeCount ? kLightModeNames[mode] : nullptr; }

// Compares the upper-cased text with each name as a prefix. "Geometry+1" matches GEOMETRY, leaves
// "+1" and gives 2001; "Geometry 5" gives 2005. "Geometry + 1" fails, since ReadOffset wants a
// digit right after the sign.
bool ParseQueueName(const std::string& text, int32_t& queue)
{
    static const std::pair<const char*, int32_t> kQueues[] = {
        {"BACKGROUND", 1000}, {"GEOMETRY", 2000}, {"ALPHATEST", 2450}, {"TRANSPARENT", 3000}, {"OVERLAY", 4000}};
    const std::string upper = StringToUpper(text);
    for (const auto& [name, value] : kQueues)
    {
        const size_t n = std::strlen(name);
        // Text shorter than the name also compares unequal here, so the access at upper.c_str() +
        // n below stays within the string.
        if (upper.compare(0, n, name) != 0)
            continue;
        if (upper.size() == n)
        {
            queue = value;
            return true;
        }
        int64_t offset = 0;
        if (ReadOffset(upper.c_str() + n, offset))
        {
            // The sum is formed in 64 bits and clamped before narrowing, so a huge offset ends at
            // the int32 limit and does not wrap.
            queue = int32_t(std::clamp<int64_t>(int64_t(value) + offset, INT32_MIN, INT32_MAX));
            return true;
        }
    }
    return false;
}

// ---- Pass ----

Pass::Pass(int32_t kind) : m_Kind(kind) {}

// Runs from Release when the last reference goes. The device test lets a pass outlive the graphics
// device, in which case its combiners are not handed back.
Pass::~Pass()
{
    ReleaseDeviceResources();
    if (m_Combiners.IsValid() && IsGfxDevice())
        GetGfxDevice().DeleteTextureCombiners(m_Combiners);
}

void Pass::ReleaseDeviceResources() { m_State.ReleaseDeviceResources(); }

int Pass::GetTag(int nameId) const { return FindTag(m_Tags, nameId); }

// Called by SubShader::AnalyzePasses for each pass. The default depends on lighting and is
// replaced as soon as a LIGHTMODE tag exists, even one with an unknown name.
int Pass::ParseLightMode()
{
    static CachedShaderTag lightModeTag("LIGHTMODE");
    static CachedShaderTag requireOptionsTag("REQUIREOPTIONS");
    int mode = m_State.m_Lighting ? kLightModeVertex : kLightModeAlways;
    const int value = GetTag(lightModeTag.Get());
    if (value != -1)
    {
        const char* text = GetShaderTagName(value);
        // -1 marks "not found yet" and also ends the loop at the first match.
        mode = -1;
        for (int i = 0; i < kLightModeCount && mode == -1; ++i)
            if (EqualsIgnoringCase(text, kLightModeNames[i]))
                mode = i;
        if (mode == -1)
        {
            ErrorString(std::string("Invalid lightMode: ") + text);
            mode = kLightModeAlways;
        }
    }
    // A substring search, so the option is found among others in the same tag value.
    int softVegetation = 0;
    const int options = GetTag(requireOptionsTag.Get());
    if (options != -1 && StringToUpper(GetShaderTagName(options)).find("SOFTVEGETATION") != std::string::npos)
        softVegetation = 1;
    // Mode in the upper 16 bits, the option in bit 0: FORWARDBASE (4) with soft vegetation gives
    // (4 << 16) | 1 = 0x40001.
    m_LightModeWord = (mode << 16) | softVegetation;
    return mode;
}

// Tests capabilities first and creates the texture combiners last, so a pass rejected earlier
// makes no device object. SubShader::RemoveUnsupportedPasses decides from the result whether the
// pass or the whole subshader goes.
bool Pass::ValidatePass(const PropertySheet* sheet)
{
    const GraphicsCaps& caps = gGraphicsCaps;
    if (m_Kind == kPassGrab)
        return caps.hasRenderToTexture && caps.hasGrabPass;
    // Without a fixed-function pipeline both a vertex and a fragment program are needed; one of
    // the two is not enough.
    if (!caps.hasFixedFunction && (!m_State.HasVertexProgram() || !m_State.HasFragmentProgram()))
    {
        LogToConsole("WARNING: Shader ");
        LogToConsole("Unsupported: '%s' - Pass '%s' has no shader programs (Fixed-Function not supported)\n",
                     g_CurrentShaderName.c_str(), m_Name.c_str());
        return false;
    }
    if (!m_State.IsSupported())
    {
        LogToConsole("WARNING: Shader ");
        LogToConsole("Unsupported: '%s' - Pass '%s' shader state not supported\n", g_CurrentShaderName.c_str(),
                     m_Name.c_str());
        return false;
    }
    // A pass shared through a fallback or UsePass is validated once per subshader holding it. The
    // combiners made the first time are kept; creating them again would overwrite the handle.
    if (m_Combiners.IsValid())
        return true;
    // Tells the device whether the combiners can expect a per-vertex colour: from lighting, a
    // vertex program, a bound colour channel or a colour material.
    const bool vertexInput = m_State.m_Lighting || m_State.HasVertexProgram() ||
                             m_Channels.IsTargetBound(kVertexCompColor) || m_State.m_ColorMaterialMode != 0;
    m_Combiners = GetGfxDevice().CreateTextureCombiners(int32_t(m_Stages.size()), m_Stages.data(), sheet, vertexInput,
                                                        m_State.m_SeparateSpecular);
    if (!m_Combiners.IsValid())
    {
        LogToConsole("WARNING: Shader ");
        LogToConsole("Unsupported: '%s' - Invalid texture combiner\n", g_CurrentShaderName.c_str());
        return false;
    }
    return true;
}

// Works in two ways. If targets are already bound, the generic texture coordinate is spread over
// the stages; otherwise the bindings are derived from lighting, colour material and the stages'
// texture generation modes. It changes m_Channels, so it has to run before ApplyPass hands those
// bindings out; ResolveDependenciesAndValidate sees to that through ComputeChannels.
uint32_t Pass::GetChannels(const PropertySheet* sheet)
{
    const int stageTarget = kVertexCompTexCoord0;
    if (m_Channels.targetMask != 0)
    {
        if (m_State.HasVertexProgram())
            m_Channels.Unbind(kVertexCompTexCoord);
        else
        {
            if (m_Channels.IsTargetBound(kVertexCompTexCoord))
            {
                // Read before the Unbind below, which gives the generic target up.
                const int source = m_Channels.channels[kVertexCompTexCoord];
                // Stage i feeds target kVertexCompTexCoord0 + i, and the second condition stops
                // before the targets run out. Only stages with texGen 0 take the mesh coordinate;
                // the initial -1 keeps a stage for which no mode is found from being bound.
                for (size_t i = 0; i < m_Stages.size() && stageTarget + int(i) < kVertexCompCount; ++i)
                {
                    int dimension = -1, texGen = -1;
                    PropertySheet::FindTexEnvDimensionAndTexGen(sheet, m_Stages[i].textureProperty, &dimension, &texGen);
                    if (texGen == 0)
                        m_Channels.Bind(source, stageTarget + int(i));
                }
            }
            // The generic target only served as the source for the stages, so it is dropped once
            // they are bound. The position is bound in any case, whether or not the text asked for
            // it.
            m_Channels.Unbind(kVertexCompTexCoord);
            m_Channels.Bind(kShaderChannelVertex, kVertexCompVertex);
        }
    }
    else
    {
        m_Channels.Bind(kShaderChannelVertex, kVertexCompVertex);
        if (m_State.m_Lighting)
            m_Channels.Bind(kShaderChannelNormal, kVertexCompNormal);
        if (m_State.m_ColorMaterialMode != 0)
            m_Channels.Bind(kShaderChannelColor, kVertexCompColor);
        for (size_t i = 0; i < m_Stages.size() && stageTarget + int(i) < kVertexCompCount; ++i)
        {
            int dimension = -1, texGen = -1;
            PropertySheet::FindTexEnvDimensionAndTexGen(sheet, m_Stages[i].textureProperty, &dimension, &texGen);
            BindTextureChannel(m_Channels, texGen, stageTarget + int(i));
        }
        // A fragment program without a vertex program still gets its coordinates from
        // fixed-function vertex processing, so the textures it uses must add their channels here.
        if (m_State.HasFragmentProgram() && !m_State.HasVertexProgram())
            m_State.GetProgram(2)->AddTextureChannels(m_Channels, sheet);
    }
    // Program inputs are kept apart from the bindings; ConvertParserPass gathers them in
    // m_ProgramChannels, and a mesh has to supply both sets.
    return m_Channels.sourceMask | m_ProgramChannels;
}

const VertexChannelBindings* Pass::ApplyPass(int32_t stateKey, const PropertySheet* sheet, const RuntimeShader* shader)
{
    if (m_Kind == kPassGrab)
    {
        if (gGrabPassHandler != nullptr)
            gGrabPassHandler(m_GrabTextureName);
        return nullptr;
    }
    const VertexChannelBindings* bindings = m_State.ApplyState(stateKey, sheet, shader);
    GfxDevice& device = GetGfxDevice();
    // Asked after ApplyState, so the answer reflects the state just applied. Slot 2 is the
    // fragment program, which takes the place of the combiners.
    if (!device.IsShaderActive(2))
        device.SetTextureCombiners(m_Combiners, sheet);
    // Bindings returned by the state win; the pass's own are the substitute. The pointer may refer
    // to a member of this pass, so it must not be kept longer than the pass.
    return bindings != nullptr ? bindings : &m_Channels;
}

// Hashes the pass address, the key and the parameter values of the sub-programs matching the
// current keywords. Because the address takes part, the result has meaning only while this pass
// lives and must not be stored across runs.
uint32_t Pass::ComputeParametersHash(uint64_t key, const PropertySheet* sheet)
{
    SubProgram* matched[6] = {};
    size_t size = 16;
    for (int i = 0; i < 6; ++i)
    {
        Program* program = m_State.GetProgram(i);
        matched[i] = program != nullptr ? program->GetMatchingSubProgram(g_ShaderKeywords) : nullptr;
        if (matched[i] != nullptr)
        {
            // Must come before GetValuesSize, so that the size read belongs to the up-to-date
            // parameters.
            matched[i]->GetParams(0).MakeReadyIfChanged();
            // A negative size counts as 0; cast to size_t it would become a huge allocation. The
            // second loop advances by the same clamped size, which keeps the cursor inside the
            // buffer.
            size += size_t(std::max(matched[i]->GetParams(0).GetValuesSize(), 0));
        }
    }
    // Zero filled, so bytes that PrepareValues leaves unwritten do not make equal inputs hash
    // differently.
    std::vector<uint8_t> buffer(size, 0);
    const uint64_t identity = uint64_t(reinterpret_cast<uintptr_t>(this));
    std::memcpy(buffer.data(), &identity, 8);
    std::memcpy(buffer.data() + 8, &key, 8);
    uint8_t* cursor = buffer.data() + 16;
    for (SubProgram* sp : matched)
        if (sp != nullptr)
        {
            bool missing = false;
            sp->GetParams(0).PrepareValues(sheet, cursor, buffer.data(), nullptr, &missing);
            cursor += std::max(sp->GetParams(0).GetValuesSize(), 0);
        }
    return MurmurHash2A(buffer.data(), buffer.size(), 0x9747B28Cu);
}

// ---- SubShader ----

SubShader::SubShader() = default;

// The usable count restarts at the full number of passes, because RemoveUnsupportedPasses runs on
// the copy as well and counts failing shadow passes down itself.
SubShader::SubShader(const SubShader& other)
    : m_Passes(other.m_Passes), m_UsablePassCount(int32_t(other.m_Passes.size())), m_Tags(other.m_Tags),
      m_Channels(other.m_Channels), m_LOD(other.m_LOD), m_CastsShadows(other.m_CastsShadows),
      m_ShadowCasterPass(other.m_ShadowCasterPass), m_ShadowCollectorPass(other.m_ShadowCollectorPass)
{
    // Balances the Release in the destructor; without it, the first of the two subshaders to go
    // would delete passes the other still holds.
    for (Pass* pass : m_Passes)
        pass->Retain();
}

SubShader::~SubShader()
{
    for (Pass* pass : m_Passes)
        pass->Release();
}

void SubShader::ReleaseDeviceResources()
{
    for (Pass* pass : m_Passes)
        pass->ReleaseDeviceResources();
}

// Each match comes with a reference of its own, which the caller must release or pass on; the
// UsePass conversion passes it on to AddPass.
void SubShader::FindPassesByName(const std::string& name, std::vector<Pass*>& out) const
{
    for (Pass* pass : m_Passes)
        if (pass->GetName() == name)
        {
            pass->Retain();
            out.push_back(pass);
        }
}

void SubShader::ComputeChannels(const PropertySheet* sheet)
{
    m_Channels = 0;
    for (Pass* pass : m_Passes)
        m_Channels |= pass->GetChannels(sheet);
}

// Takes a reference of its own, unlike AddPass, so the caller keeps its one. All other passes move
// up by one, which makes pass indices stored earlier by AnalyzePasses out of date until it runs
// again.
void SubShader::InsertPassAtFront(Pass* pass)
{
    pass->Retain();
    m_Passes.insert(m_Passes.begin(), pass);
    ++m_UsablePassCount;
}

void SubShader::AddPass(Pass* pass)
{
    m_Passes.push_back(pass);
    ++m_UsablePassCount;
}

int SubShader::GetTag(int nameId) const { return FindTag(m_Tags, nameId); }

// Looks at the tag alone: a pass without LIGHTMODE is not found even for ALWAYS or VERTEX,
// although ParseLightMode would give it one of these by default.
int SubShader::FindPassWithLightMode(int mode) const
{
    static CachedShaderTag lightModeTag("LIGHTMODE");
    const char* name = GetLightModeName(mode);
    if (name == nullptr)
        return -1;
    const int count = std::min<int>(m_UsablePassCount, int(m_Passes.size()));
    for (int i = 0; i < count; ++i)
    {
        const int value = m_Passes[size_t(i)]->GetTag(lightModeTag.Get());
        if (value != -1 && EqualsIgnoringCase(GetShaderTagName(value), name))
            return i;
    }
    return -1;
}

// ---- RuntimeShader ----

RuntimeShader::RuntimeShader() = default;

// Deleting a subshader only releases its references, so passes shared with another shader live on
// there.
RuntimeShader::~RuntimeShader()
{
    if (m_DefaultProperties != nullptr)
        m_DefaultProperties->Release();
    for (SubShader* sub : m_SubShaders)
        delete sub;
}

// Reads the passes through AnalyzePasses, then fills the active index, the four render path
// indices, the queue and the projector flag. Earlier subshaders win, so the text's own come before
// those of the fallback. Run it again after a change of either maximum LOD.
void RuntimeShader::SelectSubShaders()
{
    static CachedShaderTag queueTag("QUEUE");
    static CachedShaderTag ignoreProjectorTag("IGNOREPROJECTOR");
    static CachedShaderTag trueValue("true");
    for (SubShader* sub : m_SubShaders)
        sub->AnalyzePasses();
    const int32_t lod = m_MaximumLOD != -1 ? m_MaximumLOD : g_GlobalMaximumLOD;
    // Index 0 remains when no subshader is within the limit, so a non-empty shader still has an
    // active one.
    m_ActiveSubShader = 0;
    for (size_t i = 0; i < m_SubShaders.size(); ++i)
        if (m_SubShaders[i]->m_LOD <= lod)
        {
            m_ActiveSubShader = int32_t(i);
            break;
        }
    for (int path = 0; path < 4; ++path)
    {
        m_RenderPathSubShaders[path] = -1;
        // Path n stands for bit n of RenderPathBits, so path 2 tests kRenderPathForward (4).
        // Unlike the active index, a path without a match stays -1.
        for (size_t i = 0; i < m_SubShaders.size(); ++i)
            if (m_SubShaders[i]->m_LOD <= lod && (m_SubShaders[i]->m_RenderPaths >> path) & 1)
            {
                m_RenderPathSubShaders[path] = int32_t(i);
                break;
            }
    }
    // Forward and deferred lighting are given up when a simpler path is served by an earlier
    // subshader. With path 0 at subshader 0 and path 2 at subshader 1, path 2 becomes -1; if both
    // are at subshader 0, it stays.
    for (int path = 2; path < 4; ++path)
    {
        const int32_t index = m_RenderPathSubShaders[path];
        if (index == -1)
            continue;
        for (int j = 0; j < path; ++j)
            if (m_RenderPathSubShaders[j] != -1 && m_RenderPathSubShaders[j] < index)
            {
                m_RenderPathSubShaders[path] = -1;
                break;
            }
    }
    // The defaults are set before the empty test, so a shader without subshaders still reports
    // queue 2000. An unknown queue name leaves that value in place as well.
    m_Queue = 2000;
    m_IgnoreProjector = false;
    if (m_SubShaders.empty())
        return;
    const SubShader& active = *m_SubShaders[size_t(m_ActiveSubShader)];
    const int queue = active.GetTag(queueTag.Get());
    if (queue != -1 && !ParseQueueName(GetShaderTagName(queue), m_Queue))
        ErrorString(std::string("Undefined Queue: '") + GetShaderTagName(queue) + "'");
    m_IgnoreProjector = active.GetTag(ignoreProjectorTag.Get()) == trueValue.Get();
}

int RuntimeShader::GetTag(int nameId, bool activeOnly) const
{
    if (m_SubShaders.empty())
        return -1;
    const SubShader& sub = activeOnly ? *m_SubShaders[size_t(m_ActiveSubShader)] : *m_SubShaders.front();
    return sub.GetTag(nameId);
}

int32_t RuntimeShader::GetSubShaderQueue(int index) const
{
    // Any index outside the list, such as the -1 of an unserved render path, gives the shader's
    // own queue.
    if (index < 0 || size_t(index) >= m_SubShaders.size())
        return m_Queue;
    const int32_t queue = m_SubShaders[size_t(index)]->m_Queue;
    return queue != -1 ? queue : m_Queue;
}

// The first entry with the key wins. The pointer leads into m_Dependencies and is valid only until
// that list changes.
const std::string* RuntimeShader::GetDependency(const std::string& key) const
{
    for (const auto& [k, name] : m_Dependencies)
        if (k == key)
            return &name;
    return nullptr;
}

// Without defaults the caller gets an empty sheet, so the result is not null.
PropertySheet* RuntimeShader::MakeProperties() const
{
    return m_DefaultProperties != nullptr ? new PropertySheet(*m_DefaultProperties) : new PropertySheet();
}

// Appends the copies behind the shader's own subshaders, which keeps those preferred. A missing
// fallback is only logged; the shader goes on with what it has.
void RuntimeShader::ResolveFallback(ShaderLookup* lookup)
{
    if (m_FallbackName.empty())
        return;
    const RuntimeShader* fallback = lookup != nullptr ? lookup->FindDependencyShader(m_FallbackName) : nullptr;
    if (fallback == nullptr)
    {
        LogToConsole("Shader '%s': fallback shader '%s' not found\n", g_CurrentShaderName.c_str(),
                     m_FallbackName.c_str());
        return;
    }
    // A snapshot of the count, so that a lookup answering with this shader copies each subshader once.
    const size_t count = fallback->m_SubShaders.size();
    // Goes by index because push_back may reallocate the very vector being read when the lookup
    // answers with this shader.
    for (size_t i = 0; i < count; ++i)
        m_SubShaders.push_back(new SubShader(*fallback->m_SubShaders[i]));
}

// Missing dependencies are logged and change nothing else. Channels and state properties are
// collected after the removal, so rejected subshaders add nothing to them.
void RuntimeShader::ResolveDependenciesAndValidate(ShaderLookup* lookup)
{
    for (const auto& [key, name] : m_Dependencies)
        if (lookup == nullptr || lookup->FindDependencyShader(name) == nullptr)
            LogToConsole("Shader '%s': dependency '%s' shader '%s' not found\n", g_CurrentShaderName.c_str(),
                         key.c_str(), name.c_str());
    // Walks backwards, so an erase moves only entries already visited. The subshader is deleted
    // first, since the vector holds plain pointers.
    for (size_t i = m_SubShaders.size(); i-- > 0;)
        if (!m_SubShaders[i]->RemoveUnsupportedPasses(m_DefaultProperties))
        {
            delete m_SubShaders[i];
            m_SubShaders.erase(m_SubShaders.begin() + long(i));
        }
    for (SubShader* sub : m_SubShaders)
    {
        sub->ComputeChannels(m_DefaultProperties);
        for (Pass* pass : sub->m_Passes)
            pass->GetState().CollectStateProperties(m_DefaultProperties, m_StatePropertyNames);
    }
}

void RuntimeShader::CreateDeviceStates(int32_t stateKey, const PropertySheet* sheet)
{
    for (SubShader* sub : m_SubShaders)
        for (Pass* pass : sub->m_Passes)
            pass->GetState().CreateDeviceStates(stateKey, sheet);
}

// Goes further than the SubShader function of the same name, which leaves the combiners alone. It
// acts on the pass itself whatever its reference count, so another shader sharing the pass is
// affected too.
void RuntimeShader::ReleaseDeviceResources()
{
    for (SubShader* sub : m_SubShaders)
        for (Pass* pass : sub->m_Passes)
        {
            pass->ReleaseDeviceResources();
            if (pass->m_Combiners.IsValid())
                GetGfxDevice().DeleteTextureCombiners(pass->m_Combiners);
        }
}

// ---- Process-wide ----

void SetErrorShaderHooks(const ErrorShaderHooks& hooks) { gErrorShaderHooks = hooks; }

const RuntimeShader* GetErrorShaderRuntime()
{
    return gErrorShaderHooks.getErrorShader != nullptr ? gErrorShaderHooks.getErrorShader() : nullptr;
}

void QueueForErrorShader(const RuntimeShader* shader)
{
    if (gErrorShaderHooks.queueForErrorShader != nullptr)
        gErrorShaderHooks.queueForErrorShader(shader);
}

void SetGrabPassHandler(GrabPassHandler handler) { gGrabPassHandler = handler; }

namespace
{
bool gRuntimeInitialized = false;
}

void InitializeRuntime()
{
    // Repeated calls return here, so a maximum LOD set in the meantime is not reset.
    if (gRuntimeInitialized)
        return;
    gRuntimeInitialized = true;
    g_GlobalMaximumLOD = 2147483647;
    // Skipped when the global sheet already exists, so property services that were started earlier
    // are not set up twice.
    if (g_GlobalProperties == nullptr)
        InitializeShaderPropertyServices();
}

void CleanupRuntime()
{
    CleanupShaderPropertyServices();
    CleanupShaderTags();
    CleanupShaderKeywords();
    g_CurrentShaderName.clear();
    // Lets a later InitializeRuntime set everything up again.
    gRuntimeInitialized = false;
}
} // namespace Velquin
