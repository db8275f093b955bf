// Parameter sets of GPU programs: adding parameters, the sorted name index, and laying values out.
#include "Runtime/GfxDevice/GpuProgramParameters.h"

#include <algorithm>
#include <cstring>

#include "Runtime/Shaders/ShaderPropertyServices.h"

namespace
{
bool IsUsedSetId(Int32 id)
{
    return id == -1 || GetPropertyIdKind(id) == kShaderPropKindUser;
}

void WriteBytes(UInt8*& out, const void* data, size_t size)
{
    std::memcpy(out, data, size);
    out += size;
}
}  // namespace

bool SortedPropertySet::Insert(Int32 id, Int32 size)
{
    if (!ids.insert(id).second)
        return false;
    totalSize += size;
    return true;
}

GpuProgramParameterSet::GpuProgramParameterSet() = default;
GpuProgramParameterSet::~GpuProgramParameterSet() = default;

std::vector<GpuProgramParameterSet::ValueParameter>* GpuProgramParameterSet::ValueList(Int32 constantBuffer)
{
    if (constantBuffer < 0)
        return &m_ValueParams;
    if (constantBuffer >= Int32(m_ConstantBuffers.size()))
        return nullptr;
    return &m_ConstantBuffers[constantBuffer].m_ValueParams;
}

Int32 GpuProgramParameterSet::ValueBytes(Int32 arraySize, Int32 rows, Int32 columns)
{
    if (rows == 1 && arraySize < 2)
        return 16;
    const Int32 floats = std::max(std::max(arraySize, 1) * rows * columns, 16);
    return 4 + 4 * floats;
}

Int32 GpuProgramParameterSet::AddConstantBuffer(const char* name, Int32 byteSize)
{
    m_ConstantBuffers.push_back(ConstantBufferParameters{ShaderPropertyName::Init(name), {}, byteSize});
    return Int32(m_ConstantBuffers.size()) - 1;
}

void GpuProgramParameterSet::AddVectorParam(Int32 index, Int32 type, Int32 dimension, const char* name,
                                            Int32 constantBuffer, SortedPropertySet* used, Int32 arraySize)
{
    const Int32 cbName = constantBuffer >= 0 && constantBuffer < Int32(m_ConstantBuffers.size())
                             ? m_ConstantBuffers[constantBuffer].m_Name
                             : -1;
    int builtin = 0;
    switch (FindBuiltinShaderName(name, &builtin))
    {
    case kBuiltinNamePerDrawVector:
        m_BuiltinParams.vec[builtin] = BuiltinVectorParamIndex{index, UInt16(dimension), cbName};
        return;
    case kBuiltinNamePerDrawMatrix:
        m_BuiltinParams.mat[builtin] = BuiltinMatrixParamIndex{index, 1, UInt16(dimension), cbName};
        return;
    default: break;
    }
    std::vector<ValueParameter>* list = ValueList(constantBuffer);
    if (!list)
        return;
    const Int32 nameId = ShaderPropertyName::Init(name);
    list->push_back(ValueParameter{nameId, index, std::max(arraySize, 1), type, 1, UInt8(dimension)});
    const Int32 bytes = ValueBytes(arraySize, 1, dimension);
    m_ValuesSize += bytes;
    m_State = kChanged;
    if (used && IsUsedSetId(nameId))
        used->Insert(nameId, bytes);
}

void GpuProgramParameterSet::AddMatrixParam(Int32 index, Int32 type, const char* name, Int32 rows, Int32 columns,
                                            Int32 constantBuffer, SortedPropertySet* used, Int32 arraySize)
{
    const Int32 cbName = constantBuffer >= 0 && constantBuffer < Int32(m_ConstantBuffers.size())
                             ? m_ConstantBuffers[constantBuffer].m_Name
                             : -1;
    int builtin = 0;
    switch (FindBuiltinShaderName(name, &builtin))
    {
    case kBuiltinNamePerDrawMatrix:
        m_BuiltinParams.mat[builtin] = BuiltinMatrixParamIndex{index, UInt16(rows), UInt16(columns), cbName};
        return;
    case kBuiltinNamePerDrawVector:
        m_BuiltinParams.vec[builtin] = BuiltinVectorParamIndex{index, UInt16(columns), cbName};
        return;
    default: break;
    }
    std::vector<ValueParameter>* list = ValueList(constantBuffer);
    if (!list)
        return;
    const Int32 nameId = ShaderPropertyName::Init(name);
    list->push_back(ValueParameter{nameId, index, std::max(arraySize, 1), type, UInt8(rows), UInt8(columns)});
    // A matrix is reserved as a count word and 16 floats even when it has fewer elements.
    const Int32 bytes = 4 + 4 * std::max(std::max(arraySize, 1) * rows * columns, 16);
    m_ValuesSize += bytes;
    m_State = kChanged;
    if (used && IsUsedSetId(nameId))
        used->Insert(nameId, bytes);
}

void GpuProgramParameterSet::AddTextureParam(Int32 index, Int32 samplerIndex, const char* name, Int32 dimension,
                                             SortedPropertySet* used)
{
    const Int32 nameId = ShaderPropertyName::Init(name);
    m_TextureParams.push_back(TextureParameter{nameId, index, samplerIndex, dimension});
    m_ValuesSize += Int32(sizeof(TextureBinding));
    m_State = kChanged;
    if (used && IsUsedSetId(nameId))
        used->Insert(nameId, Int32(sizeof(TextureBinding)));
}

void GpuProgramParameterSet::AddBufferParam(Int32 index, const char* name, SortedPropertySet* used)
{
    const Int32 nameId = ShaderPropertyName::Init(name);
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
    auto addList = [this](std::vector<ValueParameter>& list, UInt64 cbIndex) {
        for (size_t i = 0; i < list.size(); ++i)
            m_NameIndex.push_back(UInt64(UInt32(list[i].m_Name)) | (cbIndex << 32) | (UInt64(i) << 48));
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
                     [](UInt64 a, UInt64 b) { return Int32(UInt32(a)) < Int32(UInt32(b)); });
    m_State = kReady;
}

GpuProgramParameterSet& GpuProgramParameterSet::MakeReadyIfChanged()
{
    MakeReady();
    return *this;
}

const GpuProgramParameterSet::ValueParameter* GpuProgramParameterSet::FindParam(Int32 nameId,
                                                                                Int32* outConstantBuffer) const
{
    for (UInt64 entry : m_NameIndex)
    {
        if (Int32(UInt32(entry)) != nameId)
            continue;
        const UInt32 cb = UInt32(entry >> 32) & 0xFFFF;
        const size_t position = size_t(entry >> 48);
        const std::vector<ValueParameter>& list =
            cb == kOwnList ? m_ValueParams : m_ConstantBuffers[cb].m_ValueParams;
        if (position >= list.size())
            return nullptr;
        if (outConstantBuffer)
            *outConstantBuffer = cb == kOwnList ? -1 : Int32(cb);
        return &list[position];
    }
    return nullptr;
}

const GpuProgramParameterSet::TextureParameter* GpuProgramParameterSet::FindTextureParam(Int32 nameId,
                                                                                         Int32 dimension) const
{
    for (const TextureParameter& t : m_TextureParams)
        if (t.m_Name == nameId && t.m_Dim == dimension)
            return &t;
    return nullptr;
}

UInt8* GpuProgramParameterSet::PrepareValues(const PropertySheet* properties, UInt8* out, const UInt8* bufferStart,
                                             ParameterPatches* patches, bool* outMissingTexture)
{
    MakeReady();
    const UInt8* base = bufferStart ? bufferStart : out;
    auto patch = [&](const UInt8* at, Int32 nameId, int source, Int32 floats) {
        if (patches && (source == kPropertySourceGlobal || source == kPropertySourceBuiltin ||
                        source == kPropertySourceNowhere))
            patches->values.push_back(ParameterPatches::ValuePatch{Int32(at - base), nameId, source, floats});
    };
    auto layList = [&](const std::vector<ValueParameter>& list) {
        for (const ValueParameter& p : list)
        {
            int source = kPropertySourceNowhere;
            UInt8* at = out;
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
                const Int32 count32 = count;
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
            patches->textures.push_back(ParameterPatches::TexturePatch{Int32(out - base), t.m_Name, t.m_Dim});
            if (source == kPropertySourceNowhere && outMissingTexture)
                *outMissingTexture = true;
        }
        WriteBytes(out, &binding, sizeof(binding));
    }
    for (const BufferParameter& b : m_BufferParams)
    {
        int source = kPropertySourceNowhere;
        const UInt64 value = *FindPropertyBuffer(properties, b.m_Name, &source);
        WriteBytes(out, &value, 8);
    }
    return out;
}
