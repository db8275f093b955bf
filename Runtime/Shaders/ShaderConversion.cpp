// The parse driver and the conversion of parsed shaders; subshader validation and analysis.
//
// Rules kept: a fallback's subshaders are copied from a snapshot of its list (a lookup answering with the shader
// being built copies each once); a UsePass shader part of 256 characters or more is a separation error; the current
// shader name is set from the parsed shader once the parse ends; the sub-program's constant-buffer bind index is not
// kept (the ES programs bind blocks by scan order); alpha-to-mask travels in the blend description's reserved word.
#include "Runtime/Shaders/ShaderConversion.h"

#include <algorithm>

#include "Runtime/GfxDevice/GfxDevice.h"
#include "Runtime/GfxDevice/GraphicsCaps.h"
#include "Runtime/Log/Log.h"
#include "Runtime/Shaders/FastPropertyName.h"
#include "Runtime/Shaders/ShaderErrors.h"
#include "Runtime/Shaders/ShaderKeywords.h"
#include "Runtime/Shaders/ShaderProgram.h"
#include "Runtime/Shaders/ShaderTags.h"
#include "Runtime/Velquin/ParsedShader.h"
#include "Runtime/Velquin/VelquinParse.h"

namespace Velquin
{
namespace
{
// The shader part of a UsePass name is at most this long.
constexpr size_t kMaxUsePassShaderName = 255;

// The parser interns names through these callbacks, so the ids in a parsed shader are already
// those of the runtime tables. That is why the conversion below can copy tags and stage property
// ids without looking them up again. The first argument of each callback is unused.
ParseServices EngineParseServices()
{
    ParseServices s;
    s.propertyNameID = [](void*, const char* name) { return InternShaderPropertyName(name); };
    s.tagID = [](void*, const char* text) { return GetShaderTagID(text); };
    s.keywordIndex = [](void*, const char* keyword) { return GetShaderKeywordIndex(keyword); };
    return s;
}

// Rejects negative ids, including the -1 for "no property", and those from 0x40000000 upwards.
bool IsUserProperty(int32_t id) { return id >= 0 && id <= 0x3FFFFFFF; }

// Notes a property a texture stage reads in two places: with its byte size in the pass's dependent
// set, and once in the subshader's name list. The linear search keeps that list free of duplicates
// when several stages or passes use one name.
void RecordStageProperty(int32_t id, int32_t size, Pass& pass, std::vector<int32_t>& names)
{
    if (!IsUserProperty(id))
        return;
    pass.m_DependentProperties.Insert(id, size);
    if (std::find(names.begin(), names.end(), id) == names.end())
        names.push_back(id);
}

// Reads the tag and not the light mode word, because RemoveUnsupportedPasses runs before
// AnalyzePasses has had ParseLightMode fill that word in. Comparing interned ids is enough here.
bool IsShadowPassTag(const Pass& pass)
{
    static CachedShaderTag lightModeTag("LIGHTMODE");
    static CachedShaderTag casterValue("SHADOWCASTER");
    static CachedShaderTag collectorValue("SHADOWCOLLECTOR");
    const int value = pass.GetTag(lightModeTag.Get());
    return value != -1 && (value == casterValue.Get() || value == collectorValue.Get());
}

// Fills the sheet that later serves as the shader's defaults and as input to pass validation. A
// property whose name gets no id is left out.
void BuildDefaultProperties(const ParserShader& parsed, PropertySheet& sheet)
{
    for (const ParserProperty& p : parsed.properties)
    {
        const int32_t name = InternShaderPropertyName(p.name.c_str());
        if (name == -1)
            continue;
        switch (p.kind)
        {
        case kParserPropertyColor:
            // Registers the name as a colour in addition to storing the value; a plain vector is
            // stored the same way but without this mark.
            sheet.AddColorProperty(name);
            sheet.SetVector(name, p.defaultValue.data());
            break;
        case kParserPropertyVector:
            sheet.SetVector(name, p.defaultValue.data());
            break;
        case kParserPropertyFloat:
        case kParserPropertyRange:
            // Floats and ranges use only the first component of the default.
            sheet.SetFloat(name, p.defaultValue[0]);
            break;
        case kParserPropertyTexture:
        {
            TexEnv* env = sheet.GetOrCreateTexEnv(name).texEnv;
            if (env == nullptr)
                break;
            const ParserTextureDefault& t = p.textureDefault;
            env->SetWantedDimension(t.dimension);
            env->SetTexGen(t.texGenMode);
            // Empty names are not interned, so the environment keeps the names it already has.
            if (!t.defaultTextureName.empty())
                env->SetDefaultTextureName(InternShaderPropertyName(t.defaultTextureName.c_str()));
            if (!t.matrixName.empty())
                env->m_MatrixName = InternShaderPropertyName(t.matrixName.c_str());
            break;
        }
        default:
            break;
        }
    }
}
} // namespace

std::unique_ptr<ParserShader> ParseShader(const char* text, size_t length, int rendererCode, ShaderErrors& errors)
{
    // Skips a UTF-8 byte order mark, which would otherwise reach the parser as text. The length
    // test comes before the bytes are read; a text of only the mark is parsed with length 0.
    if (text != nullptr && length > 2 && static_cast<unsigned char>(text[0]) == 0xEF &&
        static_cast<unsigned char>(text[1]) == 0xBB && static_cast<unsigned char>(text[2]) == 0xBF)
    {
        text += 3;
        length -= 3;
    }
    // Cleared first, so that a parse yielding no shader leaves the name empty and not that of the
    // shader before.
    g_CurrentShaderName.clear();
    g_CurrentShaderName.reserve(99);
    ParseDiagnostics diagnostics;
    std::unique_ptr<ParserShader> shader = ParseShader(text, length, rendererCode, diagnostics, EngineParseServices());
    // Errors and warnings both pass into the caller's list, each keeping its line and its warning
    // flag.
    for (const ParseDiagnostic& d : diagnostics.GetErrors())
        errors.AddShaderError(d.message, d.line, d.warning);
    if (shader)
        g_CurrentShaderName = shader->name;
    return shader;
}

// Runs the whole load: parse, convert, then select. A null result means the parse failed or
// reported errors, there is no device, or no subshader was left. In the last two cases outParsed
// still holds the parsed shader for the caller.
std::unique_ptr<RuntimeShader> ParseAndConvertShader(const char* text, size_t length, ShaderLookup* lookup,
                                                     std::unique_ptr<ParserShader>& outParsed, ShaderErrors& errors,
                                                     int rendererCode)
{
    errors.Clear();
    outParsed = ParseShader(text, length, rendererCode, errors);
    if (!outParsed || errors.HasErrors())
        return nullptr;
    if (!IsGfxDevice())
    {
        // Programs and render states are made by the device; without one there is nothing to convert for.
        errors.AddShaderError("No graphics device to convert the shader for", -1, false);
        return nullptr;
    }
    std::unique_ptr<RuntimeShader> shader = ConvertParserShader(*outParsed, lookup, errors);
    // Tested after the conversion, which has already added the fallback's subshaders and removed
    // those that cannot run. An error recorded during the conversion does not stop the load by
    // itself; only an empty list does.
    if (shader->m_SubShaders.empty())
    {
        // With the fallback switched off in the text the warning is left out, but the result is
        // null all the same.
        if (!outParsed->fallbackOff)
            errors.AddShaderError("No subshaders can run on this graphics card", -1, true);
        return nullptr;
    }
    // Comes last because the indices it stores refer to the list as it stands after the removal.
    shader->SelectSubShaders();
    return shader;
}

// The order matters: the default sheet must exist before validation, which hands it to every pass,
// and the shader's own subshaders go in ahead of the fallback's, because selection takes the first
// that fits.
std::unique_ptr<RuntimeShader> ConvertParserShader(const ParserShader& parsed, ShaderLookup* lookup,
                                                   ShaderErrors& errors)
{
    auto shader = std::make_unique<RuntimeShader>();
    // A shader naming itself gets a warning, and its fallback name stays empty, so ResolveFallback
    // returns at once.
    if (!parsed.fallbackName.empty() && parsed.fallbackName == parsed.name)
        errors.AddShaderError("can't fallback to the same shader name '" + parsed.name + "'", 0, true);
    else
        shader->m_FallbackName = parsed.fallbackName;
    shader->m_CustomEditorName = parsed.customEditorName;
    shader->m_Dependencies = parsed.dependencies;

    shader->m_DefaultProperties = new PropertySheet();
    BuildDefaultProperties(parsed, *shader->m_DefaultProperties);

    for (const auto& sub : parsed.subShaders)
        if (sub)
            if (SubShader* converted = ConvertParserSubShader(*sub, lookup, errors))
                shader->m_SubShaders.push_back(converted);
    shader->ResolveFallback(lookup);
    shader->ResolveDependenciesAndValidate(lookup);
    return shader;
}

// Returns a new subshader owned by the caller, or null when a UsePass cannot be resolved. On that
// path, deleting the subshader also releases the passes added so far.
SubShader* ConvertParserSubShader(const ParserSubShader& parsed, ShaderLookup* lookup, ShaderErrors& errors)
{
    auto* sub = new SubShader();
    sub->m_Passes.reserve(parsed.passes.size());
    for (const auto& base : parsed.passes)
    {
        if (!base)
            continue;
        switch (base->passKind)
        {
        case kParserPassNormal:
            // A new pass starts with one reference, which AddPass takes over, so nothing is
            // released here.
            sub->AddPass(ConvertParserPass(static_cast<const ParserPass&>(*base), errors, sub->m_StatePropertyNames));
            break;
        case kParserPassGrab:
            sub->AddPass(ConvertParserGrabPass(static_cast<const ParserGrabPass&>(*base)));
            break;
        case kParserPassUse:
        {
            const std::string& name = static_cast<const ParserUsePass&>(*base).name;
            // Splits at the last slash because shader names may contain slashes themselves:
            // "Folder/Simple/BASE" has it at 13 and gives shader "Folder/Simple" and pass "BASE".
            // The position equals the length of the shader part, so the test below also rejects an
            // empty or overlong one.
            const size_t slash = name.rfind('/');
            if (slash == std::string::npos || slash == 0 || slash > kMaxUsePassShaderName)
            {
                errors.AddShaderError("UsePass: unable to separate shader/passname part in '" + name + "'", -1,
                                      false);
                delete sub;
                return nullptr;
            }
            const RuntimeShader* other =
                lookup != nullptr ? lookup->FindDependencyShader(name.substr(0, slash)) : nullptr;
            std::vector<Pass*> found;
            // Only the other shader's first subshader is searched, not the one active there.
            if (other != nullptr && !other->m_SubShaders.empty())
                other->m_SubShaders.front()->FindPassesByName(name.substr(slash + 1), found);
            // An unknown shader or pass name drops the whole subshader without adding an error,
            // which leaves the work to a later subshader or the fallback.
            if (found.empty())
            {
                delete sub;
                return nullptr;
            }
            // FindPassesByName has already retained these passes, and AddPass takes that reference
            // over. The passes are shared with the other shader, not copied.
            for (Pass* pass : found)
                sub->AddPass(pass);
            break;
        }
        default:
            break;
        }
    }
    sub->m_Tags.insert(parsed.tags.begin(), parsed.tags.end());
    sub->m_LOD = parsed.lod;
    return sub;
}

// Builds a pass with one reference, the caller's. The property names its state and stages use go
// into subShaderStateNames, which all normal passes of the subshader share.
Pass* ConvertParserPass(const ParserPass& parsed, ShaderErrors& errors, std::vector<int32_t>& subShaderStateNames)
{
    auto* pass = new Pass(kPassNormal);
    const ParserShaderState& state = parsed.state;
    pass->m_State.BuildFromParsed(state, subShaderStateNames, pass->m_DependentProperties);

    VertexChannelBindings& channels = pass->m_Channels;
    // The two counts belong to different enums, so the loop stops at the smaller one and neither
    // array is overrun.
    for (int t = 0; t < kVertexCompCount && t < kParserChannelTargetCount; ++t)
        channels.channels[t] = int8_t(state.channels.targets[size_t(t)]);
    channels.targetMask = state.channels.targetMask;
    channels.sourceMask = state.channels.sourceMask;
    // The arrays and masks above were written directly, so the value derived from them has to be
    // brought up to date by hand.
    channels.RecalculateDirectlyWired();

    pass->m_Tags.insert(state.tags.begin(), state.tags.end());
    pass->m_Name = state.name;

    for (int slot = 0; slot < kParserProgramSlotCount; ++slot)
    {
        const auto& program = parsed.programs[size_t(slot)];
        // An empty slot is normal: a pass may have just some of the programs, or none.
        if (!program)
            continue;
        Program* converted =
            ConvertParserProgram(*program, slot, state.gpuProgramID, errors, &pass->m_DependentProperties);
        // The channels the programs read are collected over all slots; Pass::GetChannels adds them
        // to those of the bindings. The Release that follows gives up the reference held here, so
        // it must come after SetProgram.
        pass->m_ProgramChannels |= pass->m_State.SetProgram(slot, converted);
        converted->Release();
    }

    pass->m_Stages.reserve(parsed.textureStages.size());
    for (const ParserTextureStage& p : parsed.textureStages)
    {
        TextureStage stage;
        stage.alphaCombiner = 0x01050004u;
        stage.textureProperty = p.textureProperty;
        RecordStageProperty(p.textureProperty, 88, *pass, subShaderStateNames);
        stage.matrixProperty = p.matrixProperty;
        RecordStageProperty(p.matrixProperty, 64, *pass, subShaderStateNames);
        stage.colorCombiner = p.colorCombiner;
        stage.alphaCombiner = p.alphaCombiner;
        // Without a constant colour, the stage keeps its default colour property and constants.
        if (p.hasConstantColor)
        {
            const ShaderColor color = ConvertParserColor(p.constantColor);
            stage.colorProperty = color.nameId;
            // In the order of stage.constant, so that index 0 receives x and index 3 receives w.
            const ShaderValue* components[4] = {&color.x, &color.y, &color.z, &color.w};
            for (int c = 0; c < 4; ++c)
            {
                stage.constant[c].value = components[c]->val;
                stage.constant[c].nameId = components[c]->nameId;
            }
            // A colour named as a whole is recorded as one property of 16 bytes; otherwise each
            // component may have its own name and counts 4 bytes. Components that are plain
            // numbers fall out in RecordStageProperty.
            if (color.nameId != -1)
                RecordStageProperty(color.nameId, 16, *pass, subShaderStateNames);
            else
                for (const ShaderValue* v : components)
                    RecordStageProperty(v->nameId, 4, *pass, subShaderStateNames);
        }
        pass->m_Stages.push_back(stage);
    }
    return pass;
}

// Takes over only name, tags and target texture, with no programs or stages. An empty texture name
// leaves m_GrabTextureName at -1.
Pass* ConvertParserGrabPass(const ParserGrabPass& parsed)
{
    auto* pass = new Pass(kPassGrab);
    pass->m_Name = parsed.name;
    pass->m_Tags.insert(parsed.tags.begin(), parsed.tags.end());
    if (!parsed.textureName.empty())
        pass->m_GrabTextureName = InternShaderPropertyName(parsed.textureName.c_str());
    return pass;
}

// Validates each pass and decides on the whole subshader; on false, the caller deletes it. With
// fixed function, one failing pass is enough to refuse it, apart from shadow and VertexLMRGBM
// passes. Without it, failing passes are taken out first, and the subshader survives such a
// removal only if nothing but shadow passes remains.
bool SubShader::RemoveUnsupportedPasses(const PropertySheet* sheet)
{
    static CachedShaderTag lightModeTag("LIGHTMODE");
    static CachedShaderTag vertexLMRGBMValue("VertexLMRGBM");
    if (m_Passes.empty())
        return true;
    bool removedWithWarning = false;
    for (size_t i = 0; i < m_Passes.size();)
    {
        Pass* pass = m_Passes[i];
        if (pass->ValidatePass(sheet))
        {
            ++i;
            continue;
        }
        // A failing shadow pass does not cost the subshader its place: it stays in the list and
        // only lowers the usable count. This test has to precede the fixed-function one, which
        // could refuse the subshader.
        if (IsShadowPassTag(*pass))
        {
            --m_UsablePassCount;
            ++i;
            continue;
        }
        if (gGraphicsCaps.hasFixedFunction)
        {
            if (pass->GetTag(lightModeTag.Get()) != vertexLMRGBMValue.Get())
                return false;
        }
        else
        {
            LogToConsole("WARNING: Shader ");
            LogToConsole("Unsupported: '%s' - Pass '%s' removed.\n", g_CurrentShaderName.c_str(),
                         pass->GetName().c_str());
            removedWithWarning = true;
        }
        // The index is not advanced, because the next pass moves into this position. The pointer
        // was fetched before the erase, so the reference can still be released afterwards.
        m_Passes.erase(m_Passes.begin() + long(i));
        --m_UsablePassCount;
        pass->Release();
    }
    if (!removedWithWarning)
        return true;
    // Handled before the all_of test below, which is true for an empty list and would let an empty
    // subshader through.
    if (m_Passes.empty())
    {
        LogToConsole("WARNING: Shader ");
        LogToConsole("Unsupported: '%s' - All passes removed\n", g_CurrentShaderName.c_str());
        return false;
    }
    if (std::all_of(m_Passes.begin(), m_Passes.end(), [](const Pass* p) { return IsShadowPassTag(*p); }))
    {
        m_ShadowPassesOnly = true;
        return true;
    }
    LogToConsole("WARNING: Shader ");
    LogToConsole("Unsupported: '%s' - Has unsupported passes\n", g_CurrentShaderName.c_str());
    return false;
}

// Runs from SelectSubShaders, possibly more than once, so the path bits and the queue are worked
// out from scratch. ParseLightMode also stores each pass's light mode word on the way.
void SubShader::AnalyzePasses()
{
    static CachedShaderTag shadowSupportTag("SHADOWSUPPORT");
    static CachedShaderTag forceNoShadowCastingTag("ForceNoShadowCasting");
    static CachedShaderTag queueTag("QUEUE");
    static CachedShaderTag trueValue("true");
    m_RenderPaths = 0;
    m_ForwardAddTakesShadows = false;
    bool always = false;
    for (Pass* pass : m_Passes)
    {
        switch (pass->ParseLightMode())
        {
        case kLightModeVertex:
            m_RenderPaths |= kRenderPathVertexLit;
            break;
        case kLightModeVertexLM:
        case kLightModeVertexLMRGBM:
            m_RenderPaths |= kRenderPathVertexLitLightmapped;
            break;
        case kLightModeForwardBase:
            m_RenderPaths |= kRenderPathForward;
            break;
        case kLightModePrepassBase:
        case kLightModePrepassFinal:
            m_RenderPaths |= kRenderPathDeferredLighting;
            break;
        case kLightModeForwardAdd:
            m_HasForwardAddPass = true;
            // One add pass with shadow variants, or with a SHADOWSUPPORT tag of whatever value, is
            // enough for the whole subshader.
            m_ForwardAddTakesShadows = m_ForwardAddTakesShadows || pass->GetState().HasShadowVariants() ||
                                       pass->GetTag(shadowSupportTag.Get()) != -1;
            break;
        case kLightModeAlways:
            always = true;
            break;
        default:
            break;
        }
    }
    // ALWAYS passes count only when no pass names a path: alone they give 1 | 4 = 5, but next to a
    // FORWARDBASE pass the result is just 4.
    if (m_RenderPaths == 0 && always)
        m_RenderPaths = kRenderPathVertexLit | kRenderPathForward;
    m_ShadowCasterPass = FindPassWithLightMode(kLightModeShadowCaster);
    m_ShadowCollectorPass = FindPassWithLightMode(kLightModeShadowCollector);
    if (GetTag(forceNoShadowCastingTag.Get()) == trueValue.Get())
        m_CastsShadows = false;
    // Reset first, so that a missing or unknown queue name leaves -1, for which GetSubShaderQueue
    // gives the shader's own queue.
    m_Queue = -1;
    const int queue = GetTag(queueTag.Get());
    if (queue != -1 && !ParseQueueName(GetShaderTagName(queue), m_Queue))
        ErrorString(std::string("Undefined Queue: '") + GetShaderTagName(queue) + "'");
}
} // namespace Velquin
