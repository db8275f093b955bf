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
    std::set<int32_t> ids;
    int32_t totalSize = 0;
    // True when the id was new (and the total grew by size).
    bool Insert(int32_t id, int32_t size);
};

// Values a display list re-reads at replay: where in the buffer, which name, where it came from.
struct ParameterPatches
{
    struct ValuePatch
    {
        int32_t bufferOffset;
        int32_t nameId;
        int32_t source;
        int32_t floatCount; // 1 float, 4 vector, else an array with its count word
    };
    struct TexturePatch
    {
        int32_t bufferOffset;
        int32_t nameId;
        int32_t dimension;
        int32_t source; // where the texture was found while recording
        // The property the binding's matrix comes from (-1 its own matrix) and where it was found.
        int32_t matrixNameId = -1;
        int32_t matrixSource = 0; // a property source (0 the sheet itself)
    };
    std::vector<ValuePatch> values;
    std::vector<TexturePatch> textures;
};

class GpuProgramParameterSet
{
public:
    struct ValueParameter
    {
        int32_t m_Name;
        int32_t m_Index; // uniform location or constant-buffer offset
        int32_t m_ArraySize;
        int32_t m_Type;
        uint8_t m_RowCount;
        uint8_t m_ColCount;
    };
    struct TextureParameter
    {
        int32_t m_Name;
        int32_t m_Index;
        int32_t m_SamplerIndex;
        int32_t m_Dim;
    };
    struct BufferParameter
    {
        int32_t m_Name;
        int32_t m_Index;
    };
    struct ConstantBufferParameters
    {
        int32_t m_Name;
        std::vector<ValueParameter> m_ValueParams;
        int32_t m_Size;
    };
    enum State : int32_t
    {
        kEmpty = 0,
        kChanged = 1,
        kReady = 2
    };
    enum
    {
        kOwnList = 0xFFFF
    };

    GpuProgramParameterSet();
    ~GpuProgramParameterSet();

    // constantBuffer: position in the constant-buffer list, -1 = the set's own list. A name of the per-draw
    // tables only fills the matching built-in index. arraySize above 1 is a uniform array.
    void AddVectorParam(int32_t index, int32_t type, int32_t dimension, const char* name, int32_t constantBuffer,
                        SortedPropertySet* used, int32_t arraySize = 1);
    void AddMatrixParam(int32_t index, int32_t type, const char* name, int32_t rows, int32_t columns,
                        int32_t constantBuffer, SortedPropertySet* used, int32_t arraySize = 1);
    void AddTextureParam(int32_t index, int32_t samplerIndex, const char* name, int32_t dimension,
                         SortedPropertySet* used);
    void AddBufferParam(int32_t index, const char* name, SortedPropertySet* used);
    // Returns the position of the new constant buffer.
    int32_t AddConstantBuffer(const char* name, int32_t byteSize);

    void MakeReady();
    GpuProgramParameterSet& MakeReadyIfChanged();

    // Null when absent; outConstantBuffer (may be null) gets the list position, -1 for the own list.
    const ValueParameter* FindParam(int32_t nameId, int32_t* outConstantBuffer) const;
    const TextureParameter* FindTextureParam(int32_t nameId, int32_t dimension) const;

    // Lays out every value (own list, then each constant buffer; then textures, then buffers) and returns
    // the end of what it wrote. At most GetValuesSize() bytes are written.
    uint8_t* PrepareValues(const PropertySheet* properties, uint8_t* out, const uint8_t* bufferStart,
                           ParameterPatches* patches, bool* outMissingTexture);
    uint8_t* PrepareValues(const PropertySheet& properties, uint8_t* out, const uint8_t* bufferStart,
                           ParameterPatches* patches, bool* outMissingTexture)
    {
        return PrepareValues(&properties, out, bufferStart, patches, outMissingTexture);
    }

    const std::vector<ValueParameter>& GetValueParams() const { return m_ValueParams; }
    const std::vector<TextureParameter>& GetTextureParams() const { return m_TextureParams; }
    const std::vector<BufferParameter>& GetBufferParams() const { return m_BufferParams; }
    const std::vector<ConstantBufferParameters>& GetConstantBuffers() const { return m_ConstantBuffers; }
    const std::vector<uint64_t>& GetNameIndex() const { return m_NameIndex; }
    const BuiltinParamIndices& GetBuiltinParams() const { return m_BuiltinParams; }
    int32_t GetValuesSize() const { return m_ValuesSize; }
    int32_t GetState() const { return m_State; }

private:
    std::vector<ValueParameter>* ValueList(int32_t constantBuffer);
    static int32_t ValueBytes(int32_t arraySize, int32_t rows, int32_t columns);

    std::vector<ValueParameter> m_ValueParams;
    std::vector<uint64_t> m_NameIndex;
    std::vector<TextureParameter> m_TextureParams;
    std::vector<BufferParameter> m_BufferParams;
    std::vector<ConstantBufferParameters> m_ConstantBuffers;
    BuiltinParamIndices m_BuiltinParams;
    int32_t m_ValuesSize = 0;
    int32_t m_State = kEmpty;
};
