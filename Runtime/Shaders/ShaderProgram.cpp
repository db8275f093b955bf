// Programs, variant matching and the conversion of parsed programs and sub-programs.
//
// Rules kept: the keyword mask with all 64 bits set is the match cache's empty key, so it is scored on every request
// instead of stored; variants the device refused whose mask also has an accepted variant are destroyed.
#include "Runtime/Shaders/ShaderProgram.h"

#include <bit>
#include <climits>
#include <map>

#include "Runtime/GfxDevice/GfxDevice.h"
#include "Runtime/GfxDevice/GpuProgram.h"
#include "Runtime/GfxDevice/GpuProgramParameters.h"
#include "Runtime/GfxDevice/GraphicsCaps.h"
#include "Runtime/GfxDevice/VertexChannelBindings.h"
#include "Runtime/GfxDevice/VertexData.h"
#include "Runtime/Shaders/FastPropertyName.h"
#include "Runtime/Shaders/ShaderErrors.h"
#include "Runtime/Velquin/ParsedShader.h"

namespace Velquin
{
namespace
{
// Converts parsed programs into sub-programs and picks the variant whose keywords best fit a
// requested set. Conversion groups variants by keyword mask, sorts them by whether the device
// accepts them, and hands the remaining ones to a Program, which owns them. There the list of
// sub-programs and the list of masks run in parallel and must grow together. Matching scores the
// masks and caches the result by requested set.
constexpr uint64_t kEmptyKey = ~uint64_t(0);

ShaderKeywordSet KeywordBit(const char* name)
{
    const int index = GetShaderKeywordIndex(name);
    // A full keyword table yields index 64, and shifting a 64-bit value that far is undefined, so
    // such a name gives an empty set.
    return index >= 0 && index < kMaxShaderKeywords ? ShaderKeywordSet(1) << index : 0;
}

bool IsSupportedGpuProgram(const SubProgram* subProgram)
{
    return subProgram != nullptr && subProgram->GetGpuProgram() != nullptr && subProgram->GetGpuProgram()->IsSupported();
}
} // namespace

Program::Program(int capacity, int programType) : m_ProgramType(programType)
{
    m_SubPrograms.reserve(capacity > 0 ? size_t(capacity) : 0);
    m_KeywordMasks.reserve(capacity > 0 ? size_t(capacity) : 0);
    // The map marks free slots with this key, so it has to be set before the first insert.
    m_MatchCache.set_empty_key(kEmptyKey);
    m_MatchCache.resize(32);
}

namespace
{
void DestroySubProgram(SubProgram* subProgram)
{
    // Without a graphics device there is nothing to hand the object to, so it is deleted directly.
    if (IsGfxDevice())
        GetGfxDevice().DestroySubProgram(subProgram);
    else
        delete subProgram;
}
} // namespace

Program::~Program()
{
    for (SubProgram* subProgram : m_SubPrograms)
        DestroySubProgram(subProgram);
}

// Takes ownership in both cases: an accepted sub-program is stored, a refused one is destroyed
// here, so the caller must not touch the pointer afterwards. Add variants before the first match,
// since cached results are not reset.
void Program::AddSubProgram(SubProgram* subProgram, ShaderKeywordSet mask)
{
    if (subProgram == nullptr)
        return;
    m_HasSubPrograms = true;
    if (IsSupportedGpuProgram(subProgram))
    {
        m_SubPrograms.push_back(subProgram);
        m_KeywordMasks.push_back(mask);
        return;
    }
    m_HasUnsupportedSubProgram = true;
    DestroySubProgram(subProgram);
}

// A single refused variant makes the whole program unsupported, which is why conversion drops
// refused variants of a mask that has an accepted one. An ID other than -1 counts even without
// sub-programs.
bool Program::IsSupported() const { return (m_HasSubPrograms || m_GpuProgramID != -1) && !m_HasUnsupportedSubProgram; }

SubProgram* Program::GetMatchingSubProgram(ShaderKeywordSet requested)
{
    if (m_GpuProgramID == -1 && m_SubPrograms.empty())
        return nullptr;
    // The empty key of the cache cannot be stored; that one mask is scored every time.
    if (requested != kEmptyKey)
    {
        auto it = m_MatchCache.find(requested);
        if (it != m_MatchCache.end())
            return it->second;
    }
    SubProgram* best = nullptr;
    int bestScore = INT_MIN;
    for (size_t i = 0; i < m_SubPrograms.size(); ++i)
    {
        const uint64_t mask = m_KeywordMasks[i];
        // A requested keyword the variant has earns 1, a keyword it has but nobody requested costs
        // 16. For a request of A and B, a variant with A scores 1, one with no keywords 0, and one
        // with A, B and C 2 - 16 = -14.
        const int score = std::popcount(requested & mask) - 16 * std::popcount(mask & ~requested);
        // The strict comparison lets the variant added first win a tie, so the order of adding
        // matters.
        if (score > bestScore)
        {
            bestScore = score;
            best = m_SubPrograms[i];
        }
    }
    if (requested != kEmptyKey)
        m_MatchCache[requested] = best;
    return best;
}

// Besides returning the union of the source channels, this refreshes m_UsesShadowKeywords, which
// reflects the variants present at the time of the call.
uint32_t Program::GetChannels()
{
    // Computing the bits once is enough: built-in keywords get the same indices whenever the table
    // is created anew.
    static const ShaderKeywordSet shadowKeywords =
        KeywordBit("SHADOWS_DEPTH") | KeywordBit("SHADOWS_CUBE") | KeywordBit("SHADOWS_SCREEN");
    uint32_t channels = 0;
    bool shadows = false;
    for (size_t i = 0; i < m_SubPrograms.size(); ++i)
    {
        channels |= m_SubPrograms[i]->GetChannels().sourceMask;
        shadows = shadows || (m_KeywordMasks[i] & shadowKeywords) != 0;
    }
    m_UsesShadowKeywords = shadows;
    return channels;
}

// For texGen 1, 4 and 5 the target is ignored and the normal is bound; 2 binds nothing. Other
// values, including the initial -1, feed the first texture coordinate into the target.
void BindTextureChannel(VertexChannelBindings& bindings, int texGen, int target)
{
    switch (texGen)
    {
    case 1:
    case 4:
    case 5:
        bindings.Bind(kShaderChannelNormal, kVertexCompNormal);
        break;
    case 2:
        break;
    default:
        bindings.Bind(kShaderChannelTexCoord0, target);
        break;
    }
}

void Program::AddTextureChannels(VertexChannelBindings& bindings, const PropertySheet* sheet) const
{
    for (SubProgram* subProgram : m_SubPrograms)
    {
        const auto& textures = subProgram->GetParams(0).GetTextureParams();
        for (size_t i = 0; i < textures.size(); ++i)
        {
            int dimension = -1, texGen = -1;
            PropertySheet::FindTexEnvDimensionAndTexGen(sheet, textures[i].m_Name, &dimension, &texGen);
            // The position of the texture in the list picks the coordinate slot; textures beyond
            // the last vertex component get no binding.
            const int target = kVertexCompTexCoord0 + int(i);
            if (target < kVertexCompCount)
                BindTextureChannel(bindings, texGen, target);
        }
    }
}

SubProgram* CreateSubProgramFromText(const std::string& text, ShaderErrors& errors)
{
    CreateGpuProgramOutput output;
    GpuProgram* program = GetGfxDevice().CreateGpuProgram(text, output);
    // The wrapper is made even when the device returns no program; IsSupportedGpuProgram later
    // turns it down.
    auto* subProgram = new SubProgram(program, output);
    if (output.errors && !output.errors->empty())
    {
        ShaderErrors replaced;
        for (const ShaderError& e : *output.errors)
            replaced.AddShaderError(e.message, e.line, false);
        errors = replaced;
    }
    return subProgram;
}

SubProgram* ConvertParserSubProgram(const ParserSubProgram& parsed, ShaderErrors& errors, SortedPropertySet* used)
{
    SubProgram* subProgram = CreateSubProgramFromText(parsed.programText, errors);

    VertexChannelBindings& channels = subProgram->GetChannels();
    // Bindings already present after creation take precedence. The parsed ones fill in only when
    // there are none, and if these are empty too, the position alone is bound.
    if (channels.targetMask == 0)
    {
        for (int t = 0; t < kVertexCompCount && t < kParserChannelTargetCount; ++t)
            channels.channels[t] = int8_t(parsed.channels.targets[t]);
        channels.targetMask = parsed.channels.targetMask;
        channels.sourceMask = parsed.channels.sourceMask;
        // The masks and channels were written directly, not through Bind, so the derived state has
        // to be recomputed.
        channels.RecalculateDirectlyWired();
    }
    if (channels.targetMask == 0)
        channels.Bind(kShaderChannelVertex, kVertexCompVertex);

    GpuProgramParameterSet& params = subProgram->GetParams(0);
    for (const ParserVectorParam& p : parsed.vectorParams)
        params.AddVectorParam(p.index, p.dataType, p.dimension, p.name.c_str(), -1, used);
    for (const ParserMatrixParam& p : parsed.matrixParams)
        params.AddMatrixParam(p.index, p.dataType, p.name.c_str(), p.rowCount, 4, -1, used);
    const int32_t existingBuffers = int32_t(params.GetConstantBuffers().size());
    for (size_t i = 0; i < parsed.constantBuffers.size(); ++i)
    {
        const ParserConstantBuffer& cb = parsed.constantBuffers[i];
        // Rounds up to a multiple of 16: 20 gives 35 / 16 = 2, thus 32, while 16 stays 16. The
        // 64-bit sum keeps a size near the 32-bit limit from overflowing in the addition.
        const int32_t size = int32_t((int64_t(cb.size) + 15) / 16 * 16);
        FastPropertyName name;
        name.Init(cb.name.c_str());
        int32_t position = int32_t(i);
        // Parsed buffers are matched to existing ones by position and not by name. With two
        // existing and three parsed, the first two reuse positions 0 and 1, and the third is
        // added.
        if (position >= existingBuffers)
            position = params.AddConstantBuffer(cb.name.c_str(), size);
        GetGfxDevice().SetConstantBufferInfo(name.index, size);
        for (const ParserVectorParam& p : cb.vectorParams)
            params.AddVectorParam(p.index, p.dataType, p.dimension, p.name.c_str(), position, used);
        for (const ParserMatrixParam& p : cb.matrixParams)
            params.AddMatrixParam(p.index, p.dataType, p.name.c_str(), p.rowCount, 4, position, used);
    }
    params.MakeReady();
    for (const ParserTextureParam& p : parsed.textureParams)
        params.AddTextureParam(p.index, p.samplerIndex, p.name.c_str(), p.dimension, used);
    // The mark must be set here, before ConvertParserProgram asks whether the sub-program is
    // supported.
    if (GpuProgram* program = subProgram->GetGpuProgram())
        if (int32_t(params.GetTextureParams().size()) > gGraphicsCaps.maxTexUnits)
            program->m_NotSupported = true;
    for (const ParserBufferParam& p : parsed.bufferParams)
        params.AddBufferParam(p.index, p.name.c_str(), used);
    return subProgram;
}

Program* ConvertParserProgram(const ParserProgram& parsed, int programType, int32_t gpuProgramID, ShaderErrors& errors,
                              SortedPropertySet* used)
{
    static const ShaderKeywordSet nativeShadows = KeywordBit("SHADOWS_NATIVE");
    const bool nullDevice = GetGfxDevice().GetRenderer() == kGfxRendererNull;

    // Maps a mask to its position of first appearance, which is the shared index into masks,
    // supported and unsupported. Masks seen as 5, 0, 5 get the positions 0, 1, 0.
    std::map<uint64_t, size_t> maskIndex;
    std::vector<uint64_t> masks;
    std::vector<std::vector<SubProgram*>> supported, unsupported;
    for (const auto& sp : parsed.subPrograms)
    {
        if (!sp)
            continue;
        auto [it, added] = maskIndex.emplace(sp->keywordMask, masks.size());
        if (added)
        {
            masks.push_back(sp->keywordMask);
            supported.emplace_back();
            unsupported.emplace_back();
        }
        const size_t index = it->second;
        const bool considered =
            nullDevice || gGraphicsCaps.hasNativeShadowMap || (sp->keywordMask & nativeShadows) == 0;
        // Skipped variants are not created at all and so do not count as refused; otherwise a
        // native shadow variant could make the whole program unsupported on a device without that
        // feature.
        if (!considered || !IsProgramForCurrentRenderer(sp->programText.c_str()))
            continue;
        SubProgram* subProgram = ConvertParserSubProgram(*sp, errors, used);
        (IsSupportedGpuProgram(subProgram) ? supported : unsupported)[index].push_back(subProgram);
    }

    std::vector<std::pair<SubProgram*, uint64_t>> pairs;
    for (size_t i = 0; i < masks.size(); ++i)
    {
        // If a mask has no accepted variant, its refused ones are passed on deliberately:
        // AddSubProgram destroys them and records that the program is unsupported.
        auto& list = supported[i].empty() ? unsupported[i] : supported[i];
        for (SubProgram* subProgram : list)
            pairs.emplace_back(subProgram, masks[i]);
        // Rejected variants of a mask that has a supported one never reach the program.
        if (!supported[i].empty())
            for (SubProgram* subProgram : unsupported[i])
                DestroySubProgram(subProgram);
    }
    auto* program = new Program(int(pairs.size()), programType);
    program->SetGpuProgramID(gpuProgramID);
    // Ownership passes to the program here, in order of first appearance of the masks, which also
    // settles ties in matching.
    for (const auto& [subProgram, mask] : pairs)
        program->AddSubProgram(subProgram, mask);
    return program;
}
} // namespace Velquin
