// The parameter description of one program stage: which shader properties feed which uniform,
// constant buffer, texture unit or buffer slot, prepared once and laid out into a flat buffer per draw.
// Built while the program is created; afterwards read-only apart from preparation (one thread at a time).
#pragma once

#include <set>
#include <vector>

#include "Runtime/GfxDevice/BuiltinShaderParams.h"
#include "Runtime/GfxDevice/GfxDeviceTypes.h"

namespace Velquin
{
class PropertySheet;
}
using Velquin::PropertySheet;

// Ids of user (kind 0) or unset properties a set of programs uses, with the bytes their values take.
struct SortedPropertySet
{
    std::set<Int32> ids;
    Int32 totalSize = 0;
    // True when the id was new (and the total grew by size).
    bool Insert(Int32 id, Int32 size);
};

// Values a display list re-reads at replay: where in the buffer, which name, where it came from.
struct ParameterPatches
{
    struct ValuePatch
    {
        Int32 bufferOffset;
        Int32 nameId;
        Int32 source;
        Int32 floatCount;  // 1 float, 4 vector, else an array with its count word
    };
    struct TexturePatch
    {
        Int32 bufferOffset;
        Int32 nameId;
        Int32 dimension;
    };
    std::vector<ValuePatch> values;
    std::vector<TexturePatch> textures;
};

class GpuProgramParameterSet
{
public:
    struct ValueParameter
    {
        Int32 m_Name;
        Int32 m_Index;  // uniform location or constant-buffer offset
        Int32 m_ArraySize;
        Int32 m_Type;
        UInt8 m_RowCount;
        UInt8 m_ColCount;
    };
    struct TextureParameter
    {
        Int32 m_Name;
        Int32 m_Index;
        Int32 m_SamplerIndex;
        Int32 m_Dim;
    };
    struct BufferParameter
    {
        Int32 m_Name;
        Int32 m_Index;
    };
    struct ConstantBufferParameters
    {
        Int32 m_Name;
        std::vector<ValueParameter> m_ValueParams;
        Int32 m_Size;
    };
    enum State : Int32 { kEmpty = 0, kChanged = 1, kReady = 2 };
    enum { kOwnList = 0xFFFF };

    GpuProgramParameterSet();
    ~GpuProgramParameterSet();

    // constantBuffer: position in the constant-buffer list, -1 = the set's own list. A name of the per-draw
    // tables only fills the matching built-in index. arraySize above 1 is a uniform array.
    void AddVectorParam(Int32 index, Int32 type, Int32 dimension, const char* name, Int32 constantBuffer,
                        SortedPropertySet* used, Int32 arraySize = 1);
    void AddMatrixParam(Int32 index, Int32 type, const char* name, Int32 rows, Int32 columns, Int32 constantBuffer,
                        SortedPropertySet* used, Int32 arraySize = 1);
    void AddTextureParam(Int32 index, Int32 samplerIndex, const char* name, Int32 dimension, SortedPropertySet* used);
    void AddBufferParam(Int32 index, const char* name, SortedPropertySet* used);
    // Returns the position of the new constant buffer.
    Int32 AddConstantBuffer(const char* name, Int32 byteSize);

    void MakeReady();
    GpuProgramParameterSet& MakeReadyIfChanged();

    // Null when absent; outConstantBuffer (may be null) gets the list position, -1 for the own list.
    const ValueParameter* FindParam(Int32 nameId, Int32* outConstantBuffer) const;
    const TextureParameter* FindTextureParam(Int32 nameId, Int32 dimension) const;

    // Lays out every value (own list, then each constant buffer; then textures, then buffers) and returns
    // the end of what it wrote. At most GetValuesSize() bytes are written.
    UInt8* PrepareValues(const PropertySheet* properties, UInt8* out, const UInt8* bufferStart,
                         ParameterPatches* patches, bool* outMissingTexture);
    UInt8* PrepareValues(const PropertySheet& properties, UInt8* out, const UInt8* bufferStart,
                         ParameterPatches* patches, bool* outMissingTexture)
    {
        return PrepareValues(&properties, out, bufferStart, patches, outMissingTexture);
    }

    const std::vector<ValueParameter>& GetValueParams() const { return m_ValueParams; }
    const std::vector<TextureParameter>& GetTextureParams() const { return m_TextureParams; }
    const std::vector<BufferParameter>& GetBufferParams() const { return m_BufferParams; }
    const std::vector<ConstantBufferParameters>& GetConstantBuffers() const { return m_ConstantBuffers; }
    const std::vector<UInt64>& GetNameIndex() const { return m_NameIndex; }
    const BuiltinParamIndices& GetBuiltinParams() const { return m_BuiltinParams; }
    Int32 GetValuesSize() const { return m_ValuesSize; }
    Int32 GetState() const { return m_State; }

private:
    std::vector<ValueParameter>* ValueList(Int32 constantBuffer);
    static Int32 ValueBytes(Int32 arraySize, Int32 rows, Int32 columns);

    std::vector<ValueParameter> m_ValueParams;
    std::vector<UInt64> m_NameIndex;
    std::vector<TextureParameter> m_TextureParams;
    std::vector<BufferParameter> m_BufferParams;
    std::vector<ConstantBufferParameters> m_ConstantBuffers;
    BuiltinParamIndices m_BuiltinParams;
    Int32 m_ValuesSize = 0;
    Int32 m_State = kEmpty;
};
