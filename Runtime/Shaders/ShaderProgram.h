// A program of one program type of a pass: its compiled variants (sub-programs), one per keyword
// combination the shader text lists, and the choice of the variant that best fits a keyword mask, cached
// per requested mask. Shared with the render thread through its atomic reference count; matching and the
// cache are main-thread only.
#pragma once

#include <cstdint>
#include <vector>

#include <sparsehash/dense_hash_map>

#include "Runtime/Shaders/PropertySheet.h"
#include "Runtime/Shaders/ShaderKeywords.h"
#include "Runtime/Shaders/SubProgram.h"

struct SortedPropertySet;
struct VertexChannelBindings;

namespace Velquin
{
class ShaderErrors;
struct ParserProgram;
struct ParserSubProgram;

struct KeywordMaskHash
{
    size_t operator()(uint64_t k) const
    {
        uint64_t h = k + (k << 12) + 0x7ED55D16u;
        h = h ^ (h >> 19) ^ 0xC761C23Cu;
        h = h + (h << 5) + 0x165667B1u;
        return static_cast<size_t>(h);
    }
};

class Program : public ThreadSharedObject
{
public:
    Program(int capacity, int programType);
    // Hands every sub-program to the device for destruction.
    ~Program() override;

    // Ignores null; keeps a sub-program whose GPU program exists and is supported, else destroys it at
    // once and marks the program as having an unsupported sub-program.
    void AddSubProgram(SubProgram* subProgram, ShaderKeywordSet mask);
    // (Has sub-programs or a GPU program id) and no unsupported sub-program.
    bool IsSupported() const;
    // The variant that best fits the requested keywords: +1 per requested keyword it has, -16 per keyword
    // it has that is not requested; the first of equal scores wins. Cached per requested mask.
    SubProgram* GetMatchingSubProgram(ShaderKeywordSet requested);
    // Union of the sub-programs' source channels; also refreshes the shadow-keyword flag.
    uint32_t GetChannels();
    // For fixed-function vertex processing in front of this (fragment) program: the texture coordinates
    // or normals its texture parameters need.
    void AddTextureChannels(VertexChannelBindings& bindings, const PropertySheet* sheet) const;

    void SetGpuProgramID(int32_t id) { m_GpuProgramID = id; }
    int32_t GetGpuProgramID() const { return m_GpuProgramID; }
    int32_t GetProgramType() const { return m_ProgramType; }
    bool HasSubPrograms() const { return m_HasSubPrograms; }
    bool HasUnsupportedSubProgram() const { return m_HasUnsupportedSubProgram; }
    bool UsesShadowKeywords() const { return m_UsesShadowKeywords; }
    size_t GetSubProgramCount() const { return m_SubPrograms.size(); }
    SubProgram* GetSubProgram(size_t i) const { return m_SubPrograms[i]; }
    ShaderKeywordSet GetKeywordMask(size_t i) const { return m_KeywordMasks[i]; }

private:
    std::vector<SubProgram*> m_SubPrograms;
    std::vector<ShaderKeywordSet> m_KeywordMasks;
    google::dense_hash_map<uint64_t, SubProgram*, KeywordMaskHash> m_MatchCache;
    int32_t m_GpuProgramID = -1;
    int32_t m_ProgramType;
    bool m_HasSubPrograms = false;
    bool m_HasUnsupportedSubProgram = false;
    bool m_UsesShadowKeywords = false;
};

// Which bindings a texture of texgen mode `texGen` needs at texture-coordinate target `target`: modes 1,
// 4 and 5 the normal (at the normal target), 2 nothing, any other the first UV set.
void BindTextureChannel(VertexChannelBindings& bindings, int texGen, int target);

// The device compiles the text; its diagnostics, when it reports any, replace the contents of errors.
SubProgram* CreateSubProgramFromText(const std::string& text, ShaderErrors& errors);
// One runtime sub-program with its vertex inputs and parameters; user properties of its parameters go
// into the pass's dependent-property set.
SubProgram* ConvertParserSubProgram(const ParserSubProgram& parsed, ShaderErrors& errors, SortedPropertySet* used);
// The sub-programs the device can run, grouped by keyword mask in order of first appearance, supported
// variants of a mask preferred over rejected ones. One reference, the caller's.
Program* ConvertParserProgram(const ParserProgram& parsed, int programType, int32_t gpuProgramID, ShaderErrors& errors,
                              SortedPropertySet* used);
} // namespace Velquin
