// Parameter sets of GPU programs: adding parameters, the sorted name index, and laying values out.
//
// Rules kept: `AddVectorParam`/`AddMatrixParam` take an optional array size (uniform arrays); the value buffer
// reserves 4 + 4 x max(floats, 16) bytes for them.
#include "Runtime/GfxDevice/GpuProgramParameters.h"

#include <algorithm>
#include <cstring>

#include "Runtime/GfxDevice/ShaderPropertyServices.h"

namespace
{
bool IsUsedSetId(int32_t id) { return id == -1 || GetPropertyIdKind(id) == kShaderPropKindUser; }

void WriteBytes(uint8_t*& out, const void* data, size_t size)
{
    std::memcpy(out, data, size);
    out += size;
}
} // namespace

bool SortedPropertySet::Insert(int32_t id, int32_t size)
{
    if (!ids.insert(id).second)
        return false;
    totalSize += size;
    return true;
}

GpuProgramParameterSet::GpuProgramParameterSet() = default;
GpuProgramParameterSet::~GpuProgramParameterSet() = default;

std::vector<GpuProgramParameterSet::ValueParameter>* GpuProgramParameterSet::ValueList(int32_t constantBuffer)
{
    if (constantBuffer < 0)
        return &m_ValueParams;
    if (constantBuffer >= int32_t(m_ConstantBuffers.size()))
        return nullptr;
    return &m_ConstantBuffers[constantBuffer].m_ValueParams;
}

int32_t GpuProgramParameterSet::ValueBytes(int32_t arraySize, int32_t rows, int32_t columns)
{
    if (rows == 1 && arraySize < 2)
        return 16;
    const int32_t floats = std::max(std::max(arraySize, 1) * rows * columns, 16);
    return 4 + 4 * floats;
}

int32_t GpuProgramParameterSet::AddConstantBuffer(const char* name, int32_t byteSize)
{
    m_ConstantBuffers.push_back(ConstantBufferParameters{ShaderPropertyName::Init(name), {}, byteSize});
    return int32_t(m_ConstantBuffers.size()) - 1;
}

void GpuProgramParameterSet::AddVectorParam(int32_t index, int32_t type, int32_t dimension, const char* name,
                                            int32_t constantBuffer, SortedPropertySet* used, int32_t arraySize)
{
    const int32_t cbName = constantBuffer >= 0 && constantBuffer < int32_t(m_ConstantBuffers.size())
                               ? m_ConstantBuffers[constantBuffer].m_Name
                               : -1;
    int builtin = 0;
    switch (FindBuiltinShaderName(name, &builtin))
    {
    case kBuiltinNamePerDrawVector:
        m_BuiltinParams.vec[builtin] = BuiltinVectorParamIndex{index, uint16_t(dimension), cbName};
        return;
    case kBuiltinNamePerDrawMatrix:
        m_BuiltinParams.mat[builtin] = BuiltinMatrixParamIndex{index, 1, uint16_t(dimension), cbName};
        return;
    default:
        break;
    }
    std::vector<ValueParameter>* list = ValueList(constantBuffer);
    if (!list)
        return;
    const int32_t nameId = ShaderPropertyName::Init(name);
    list->push_back(ValueParameter{nameId, index, std::max(arraySize, 1), type, 1, uint8_t(dimension)});
    const int32_t bytes = ValueBytes(arraySize, 1, dimension);
    m_ValuesSize += bytes;
    m_State = kChanged;
    if (used && IsUsedSetId(nameId))
        used->Insert(nameId, bytes);
}

void GpuProgramParameterSet::AddMatrixParam(int32_t index, int32_t type, const char* name, int32_t rows,
                                            int32_t columns, int32_t constantBuffer, SortedPropertySet* used,
                                            int32_t arraySize)
{
    const int32_t cbName = constantBuffer >= 0 && constantBuffer < int32_t(m_ConstantBuffers.size())
                               ? m_ConstantBuffers[constantBuffer].m_Name
                               : -1;
    int builtin = 0;
    switch (FindBuiltinShaderName(name, &builtin))
    {
    case kBuiltinNamePerDrawMatrix:
        m_BuiltinParams.mat[builtin] = BuiltinMatrixParamIndex{index, uint16_t(rows), uint16_t(columns), cbName};
        return;
    case kBuiltinNamePerDrawVector:
        m_BuiltinParams.vec[builtin] = BuiltinVectorParamIndex{index, uint16_t(columns), cbName};
        return;
    default:
        break;
    }
    std::vector<ValueParameter>* list = ValueList(constantBuffer);
    if (!list)
        return;
    const int32_t nameId = ShaderPropertyName::Init(name);
    list->push_back(ValueParameter{nameId, index, std::max(arraySize, 1), type, uint8_t(rows), uint8_t(columns)});
    // A matrix is reserved as a count word and 16 floats even when it has fewer elements.
    const int32_t bytes = 4 + 4 * std::max(std::max(arraySize, 1) * rows * columns, 16);
    m_ValuesSize += bytes;
    m_State = kChanged;
    if (used && IsUsedSetId(nameId))
        used->Insert(nameId, bytes);
}

void GpuProgramParameterSet::AddTextureParam(int32_t index, int32_t samplerIndex, const char* name, int32_t dimension,
                                             SortedPropertySet* used)
{
    const int32_t nameId = ShaderPropertyName::Init(name);
    m_TextureParams.push_back(TextureParameter{nameId, index, samplerIndex, dimension});
    m_ValuesSize += int32_t(sizeof(TextureBinding));
    m_State = kChanged;
    if (used && IsUsedSetId(nameId))
        used->Insert(nameId, int32_t(sizeof(TextureBinding)));
}

void GpuProgramParameterSet::AddBufferParam(int32_t index, const char* name, SortedPropertySet* used)
{
    const int32_t nameId = ShaderPropertyName::Init(name);
    m_BufferParams.push_back(BufferParameter{nameId, index});
    m_ValuesSize += 8;
    if (used && IsUsedSetId(nameId))
        used->Insert(nameId, 8);
}

void GpuProgramParameterSet::MakeReady()
{
    if (m_State != kChanged)
        return;
    m_NameIndex.clear();
    auto byName = [](const ValueParameter& a, const ValueParameter& b) { return a.m_Name < b.m_Name; };
    auto addList = [this](std::vector<ValueParameter>& list, uint64_t cbIndex)
    {
        for (size_t i = 0; i < list.size(); ++i)
            m_NameIndex.push_back(uint64_t(uint32_t(list[i].m_Name)) | (cbIndex << 32) | (uint64_t(i) << 48));
    };
    std::stable_sort(m_ValueParams.begin(), m_ValueParams.end(), byName);
    addList(m_ValueParams, kOwnList);
    for (size_t cb = 0; cb < m_ConstantBuffers.size(); ++cb)
    {
        std::stable_sort(m_ConstantBuffers[cb].m_ValueParams.begin(), m_ConstantBuffers[cb].m_ValueParams.end(),
                         byName);
        addList(m_ConstantBuffers[cb].m_ValueParams, cb);
    }
    std::stable_sort(m_NameIndex.begin(), m_NameIndex.end(),
                     [](uint64_t a, uint64_t b) { return int32_t(uint32_t(a)) < int32_t(uint32_t(b)); });
    m_State = kReady;
}

GpuProgramParameterSet& GpuProgramParameterSet::MakeReadyIfChanged()
{
    MakeReady();
    return *this;
}

const GpuProgramParameterSet::ValueParameter* GpuProgramParameterSet::FindParam(int32_t nameId,
                                                                                int32_t* outConstantBuffer) const
{
    for (uint64_t entry : m_NameIndex)
    {
        if (int32_t(uint32_t(entry)) != nameId)
            continue;
        const uint32_t cb = uint32_t(entry >> 32) & 0xFFFF;
        const size_t position = size_t(entry >> 48);
        const std::vector<ValueParameter>& list = cb == kOwnList ? m_ValueParams : m_ConstantBuffers[cb].m_ValueParams;
        if (position >= list.size())
            return nullptr;
        if (outConstantBuffer)
            *outConstantBuffer = cb == kOwnList ? -1 : int32_t(cb);
        return &list[position];
    }
    return nullptr;
}

const GpuProgramParameterSet::TextureParameter* GpuProgramParameterSet::FindTextureParam(int32_t nameId,
                                                                                         int32_t dimension) const
{
    for (const TextureParameter& t : m_TextureParams)
        if (t.m_Name == nameId && t.m_Dim == dimension)
            return &t;
    return nullptr;
}

uint8_t* GpuProgramParameterSet::PrepareValues(const PropertySheet* properties, uint8_t* out,
                                               const uint8_t* bufferStart, ParameterPatches* patches,
                                               bool* outMissingTexture)
{
    MakeReady();
    const uint8_t* base = bufferStart ? bufferStart : out;
    auto patch = [&](const uint8_t* at, int32_t nameId, int source, int32_t floats)
    {
        if (patches &&
            (source == kPropertySourceGlobal || source == kPropertySourceBuiltin || source == kPropertySourceNowhere))
            patches->values.push_back(ParameterPatches::ValuePatch{int32_t(at - base), nameId, source, floats});
    };
    auto layList = [&](const std::vector<ValueParameter>& list)
    {
        for (const ValueParameter& p : list)
        {
            int source = kPropertySourceNowhere;
            uint8_t* at = out;
            if (p.m_RowCount == 1 && p.m_ArraySize < 2)
            {
                if (p.m_ColCount == 1)
                {
                    const float v = *FindPropertyFloat(properties, p.m_Name, &source);
                    const float value[4] = {v, 0.0f, 0.0f, 0.0f};
                    WriteBytes(out, value, 16);
                    patch(at, p.m_Name, source, 1);
                }
                else
                {
                    const float* v = FindPropertyVector(properties, p.m_Name, &source);
                    WriteBytes(out, v, 16);
                    patch(at, p.m_Name, source, 4);
                }
            }
            else
            {
                // The uniform's own float count: a stored array shorter than that is not this uniform's value.
                const int wanted = std::max(p.m_ArraySize * p.m_RowCount * p.m_ColCount, 1);
                int count = 0;
                const float* values = FindPropertyMatrix(properties, p.m_Name, wanted, &count, &source);
                count = std::clamp(count, 0, wanted);
                const int32_t count32 = count;
                WriteBytes(out, &count32, 4);
                WriteBytes(out, values, size_t(count) * 4);
                patch(at, p.m_Name, source, wanted);
            }
        }
    };
    layList(m_ValueParams);
    for (const ConstantBufferParameters& cb : m_ConstantBuffers)
        layList(cb.m_ValueParams);

    for (const TextureParameter& t : m_TextureParams)
    {
        int source = kPropertySourceNowhere;
        const TexEnv* env = FindPropertyTexEnv(properties, t.m_Name, t.m_Dim, &source);
        TextureBinding binding;
        PrepareTexEnvBinding(env, t.m_Name, -1, properties, &binding);
        if (patches)
        {
            ParameterPatches::TexturePatch texturePatch{int32_t(out - base), t.m_Name, t.m_Dim, source};
            // A matrix from a property: where it was found decides whether each call refreshes it.
            texturePatch.matrixNameId = GetTexEnvMatrixName(env);
            if (texturePatch.matrixNameId != -1)
            {
                int count = 0;
                FindPropertyMatrix(properties, texturePatch.matrixNameId, 16, &count, &texturePatch.matrixSource);
            }
            patches->textures.push_back(texturePatch);
            if (source == kPropertySourceNowhere && outMissingTexture)
                *outMissingTexture = true;
        }
        WriteBytes(out, &binding, sizeof(binding));
    }
    for (const BufferParameter& b : m_BufferParams)
    {
        int source = kPropertySourceNowhere;
        const uint64_t value = *FindPropertyBuffer(properties, b.m_Name, &source);
        WriteBytes(out, &value, 8);
    }
    return out;
}
