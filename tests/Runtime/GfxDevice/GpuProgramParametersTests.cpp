// Parameter sets: adding parameters, the name index, and the flat value layout.
#include <gtest/gtest.h>

#include <cstring>
#include <vector>

#include "Runtime/GfxDevice/GpuProgramParameters.h"
#include "Runtime/GfxDevice/Recording/RecordingGfxDevice.h"
#include "Runtime/Shaders/PropertySheet.h"
#include "tests/support/ShaderPropertiesEnvironment.h"

namespace
{
// The value is copied out with memcpy because the bytes are not float objects, and reading them
// through a cast pointer would break the aliasing rules.
float ReadFloat(const uint8_t* p)
{
    float v;
    std::memcpy(&v, p, 4);
    return v;
}

int32_t ReadInt(const uint8_t* p)
{
    int32_t v;
    std::memcpy(&v, p, 4);
    return v;
}
} // namespace

TEST(GpuProgramParameterSet, StartsEmpty)
{
    GpuProgramParameterSet set;
    EXPECT_EQ(set.GetState(), GpuProgramParameterSet::kEmpty);
    EXPECT_EQ(set.GetValuesSize(), 0);
    EXPECT_TRUE(set.GetBuiltinParams().AllParamsUnused());
    // The second argument, which receives the parameter's location, may be null, and an unknown
    // name yields null even on an empty set.
    EXPECT_EQ(set.FindParam(ShaderPropertyName::Init("_Nothing"), nullptr), nullptr);
}

TEST(GpuProgramParameterSet, PerDrawNamesFillOnlyTheBuiltinIndices)
{
    GpuProgramParameterSet set;
    const int32_t cb = set.AddConstantBuffer("PerDrawCB", 256);
    // A constant buffer argument of -1 places the parameter outside any constant buffer. The next
    // call uses the handle from AddConstantBuffer instead.
    set.AddMatrixParam(7, 0, "glstate_matrix_mvp", 4, 4, -1, nullptr);
    set.AddMatrixParam(64, 0, "_glesNormalMatrix", 3, 3, cb, nullptr);
    set.AddVectorParam(9, 0, 4, "vorna_Scale", -1, nullptr);
    EXPECT_TRUE(set.GetValueParams().empty());
    // The normal matrix was added to this buffer, yet it is not in the buffer's list either.
    // Per-draw names take no room in the value layout and leave the state at empty.
    EXPECT_TRUE(set.GetConstantBuffers()[0].m_ValueParams.empty());
    EXPECT_EQ(set.GetValuesSize(), 0);
    EXPECT_EQ(set.GetState(), GpuProgramParameterSet::kEmpty);
    const BuiltinParamIndices& b = set.GetBuiltinParams();
    EXPECT_EQ(b.mat[kShaderInstanceMatMVP].gpuIndex, 7);
    EXPECT_EQ(b.mat[kShaderInstanceMatMVP].rows, 4);
    EXPECT_EQ(b.mat[kShaderInstanceMatMVP].cols, 4);
    EXPECT_EQ(b.mat[kShaderInstanceMatMVP].cbID, -1);
    EXPECT_EQ(b.mat[kShaderInstanceMatNormalMatrix].gpuIndex, 64);
    // The index record keeps the interned name of the constant buffer, not the handle that
    // AddConstantBuffer returned.
    EXPECT_EQ(b.mat[kShaderInstanceMatNormalMatrix].cbID, ShaderPropertyName::Init("PerDrawCB"));
    EXPECT_EQ(b.vec[0].gpuIndex, 9);
    EXPECT_EQ(b.vec[0].dim, 4);
}

TEST(GpuProgramParameterSet, BuiltinVectorIsAnOrdinaryParameter)
{
    GpuProgramParameterSet set;
    SortedPropertySet used;
    set.AddVectorParam(3, 0, 4, "vorna_LightColor0", -1, &used);
    ASSERT_EQ(set.GetValueParams().size(), 1u);
    EXPECT_EQ(set.GetValueParams()[0].m_Name, MakeBuiltinPropertyId(kShaderPropKindVector, 0));
    // Unlike the per-draw names above, this vector takes four floats in the layout and marks the
    // set as changed.
    EXPECT_EQ(set.GetValuesSize(), 16);
    EXPECT_EQ(set.GetState(), GpuProgramParameterSet::kChanged);
    // Only user and unset ids go into the used set.
    EXPECT_TRUE(used.ids.empty());
    EXPECT_EQ(used.totalSize, 0);
}

TEST(GpuProgramParameterSet, UsedSetCountsEachPropertyOnce)
{
    SortedPropertySet used;
    GpuProgramParameterSet a, b;
    a.AddVectorParam(0, 0, 4, "_SharedTint", -1, &used);
    b.AddVectorParam(5, 0, 4, "_SharedTint", -1, &used);
    // Two sets use the same property at different GPU indices. The used set is keyed by property,
    // so the 16 bytes are counted once.
    EXPECT_EQ(used.totalSize, 16);
    a.AddMatrixParam(1, 0, "_SharedMatrix", 4, 4, -1, &used);
    a.AddTextureParam(0, 0, "_SharedTex", 2, &used);
    a.AddBufferParam(0, "_SharedBuffer", &used);
    b.AddBufferParam(1, "_SharedBuffer", &used);
    // The sum is 16 for the vector, 68 for the matrix (a 4-byte count and 64 bytes of floats), 88
    // for the texture and 8 for the buffer, 184 - 4 = 180 in total. The second use of the shared
    // buffer adds nothing.
    EXPECT_EQ(used.totalSize, 16 + 68 + 88 + 8);
    EXPECT_EQ(used.ids.size(), 4u);
    // Buffers are not in the name index and do not change the state.
    GpuProgramParameterSet c;
    c.AddBufferParam(0, "_OnlyBuffer", nullptr);
    EXPECT_EQ(c.GetState(), GpuProgramParameterSet::kEmpty);
    EXPECT_EQ(c.GetValuesSize(), 8);
}

TEST(GpuProgramParameterSet, MakeReadySortsAndIndexes)
{
    // Interned in this order, so their ids ascend in this order.
    const int32_t first = ShaderPropertyName::Init("_IdxFirst");
    const int32_t second = ShaderPropertyName::Init("_IdxSecond");
    const int32_t third = ShaderPropertyName::Init("_IdxThird");
    GpuProgramParameterSet set;
    const int32_t cb = set.AddConstantBuffer("IdxCB", 64);
    set.AddVectorParam(30, 0, 4, "_IdxThird", -1, nullptr);
    set.AddVectorParam(10, 0, 4, "_IdxFirst", -1, nullptr);
    set.AddVectorParam(48, 0, 4, "_IdxSecond", cb, nullptr);
    set.AddVectorParam(0, 0, 4, "vorna_LightColor1", -1, nullptr); // a negative-free built-in id
    set.MakeReady();
    EXPECT_EQ(set.GetState(), GpuProgramParameterSet::kReady);
    // Four vectors were added, but the one in the constant buffer is kept in that buffer's own
    // list. The other three are sorted by name id and not by GPU index or order of adding.
    ASSERT_EQ(set.GetValueParams().size(), 3u);
    EXPECT_EQ(set.GetValueParams()[0].m_Name, first);
    EXPECT_EQ(set.GetValueParams()[1].m_Name, third);
    // The name index spans the whole set, so it also counts the parameter inside the constant
    // buffer: three plus one.
    ASSERT_EQ(set.GetNameIndex().size(), 4u);
    // The casts keep the low 32 bits of an entry and read them as signed, so the order is checked
    // on that part alone.
    for (size_t i = 1; i < set.GetNameIndex().size(); ++i)
        EXPECT_LE(int32_t(uint32_t(set.GetNameIndex()[i - 1])), int32_t(uint32_t(set.GetNameIndex()[i])));
    // 99 is neither the buffer's handle nor -1, so a lookup that failed to write the location
    // would be noticed.
    int32_t where = 99;
    const GpuProgramParameterSet::ValueParameter* p = set.FindParam(second, &where);
    ASSERT_NE(p, nullptr);
    EXPECT_EQ(p->m_Index, 48);
    // The location is the handle of the constant buffer that holds the parameter. For a parameter
    // outside any buffer it is -1, as the next lookup shows.
    EXPECT_EQ(where, cb);
    p = set.FindParam(third, &where);
    ASSERT_NE(p, nullptr);
    EXPECT_EQ(p->m_Index, 30);
    EXPECT_EQ(where, -1);
    EXPECT_EQ(set.FindParam(ShaderPropertyName::Init("_IdxMissing"), &where), nullptr);

    // One texture name may be present with several dimensions. A lookup has to match both name and
    // dimension: dimension 4 finds the entry with index 4, and dimension 3 finds nothing although
    // the name exists.
    set.AddTextureParam(2, 3, "_IdxTex", 2, nullptr);
    set.AddTextureParam(4, 5, "_IdxTex", 4, nullptr);
    // Adding to a ready set moves it back to changed, so it has to be made ready again before use.
    EXPECT_EQ(set.GetState(), GpuProgramParameterSet::kChanged);
    const int32_t tex = ShaderPropertyName::Init("_IdxTex");
    ASSERT_NE(set.FindTextureParam(tex, 4), nullptr);
    EXPECT_EQ(set.FindTextureParam(tex, 4)->m_Index, 4);
    EXPECT_EQ(set.FindTextureParam(tex, 3), nullptr);
    // Returns the set itself, so a caller can chain on it, and brings the state back to ready.
    EXPECT_EQ(&set.MakeReadyIfChanged(), &set);
    EXPECT_EQ(set.GetState(), GpuProgramParameterSet::kReady);
}

TEST(GpuProgramParameterSet, PrepareValuesLaysOutEveryKind)
{
    RecordingGfxDevice device;
    SetGfxDevice(&device);
    // The names are interned in this order, which gives them ascending ids. The expected layout is
    // therefore A, B, C, D and then E, which comes last as the constant buffer's member.
    const char* names[] = {"_LayA", "_LayB", "_LayC", "_LayD", "_LayE", "_LayTex", "_LayBuf"};
    int32_t ids[7];
    for (int i = 0; i < 7; ++i)
        ids[i] = ShaderPropertyName::Init(names[i]);

    GpuProgramParameterSet set;
    const int32_t cb = set.AddConstantBuffer("LayCB", 16);
    // Added out of order: the layout follows the sorted names.
    set.AddVectorParam(40, 0, 4, "_LayD", -1, nullptr, 5); // array of 5 vectors
    set.AddMatrixParam(20, 0, "_LayC", 4, 4, -1, nullptr);
    set.AddVectorParam(0, 0, 4, "_LayE", cb, nullptr);
    set.AddVectorParam(11, 0, 4, "_LayB", -1, nullptr);
    set.AddVectorParam(10, 0, 1, "_LayA", -1, nullptr); // a float
    set.AddTextureParam(0, 0, "_LayTex", 2, nullptr);
    set.AddBufferParam(1, "_LayBuf", nullptr);
    // In order: 16 for the float, 16 for the vector, 68 for the matrix, 84 for the array (4 + 5 *
    // 16), 16 for the constant buffer's vector, 88 for the texture and 8 for the buffer. That
    // makes 296 bytes.
    EXPECT_EQ(set.GetValuesSize(), 16 + 16 + 68 + 84 + 16 + 88 + 8);

    PropertySheet sheet;
    sheet.SetFloat(ids[0], 2.5f);
    const float b[4] = {1, 2, 3, 4};
    sheet.SetVector(ids[1], b);
    float m[16];
    for (int i = 0; i < 16; ++i)
        m[i] = float(i) + 0.5f;
    sheet.SetMatrix(ids[2], m);
    float array[20];
    for (int i = 0; i < 20; ++i)
        array[i] = 100.0f + float(i);
    // The array is passed as a count of floats, so five vectors are 20.
    sheet.SetFloatArray(ids[3], 20, array);
    const float e[4] = {9, 8, 7, 6};
    sheet.SetVector(ids[4], e);
    TexEnv& env = sheet.SetTextureWithSize(ids[5], TextureID(77), 4, 4, 0.25f, 0.25f, 1.0f, 1.0f);
    env.SetMipBias(0.25f);
    sheet.SetBuffer(ids[6], 0x1122334455667788ull);

    // The 32 extra bytes and the fill pattern make a write past the end visible. The end pointer
    // alone would not reveal one.
    std::vector<uint8_t> buffer(size_t(set.GetValuesSize()) + 32, 0xCD);
    uint8_t* end = set.PrepareValues(&sheet, buffer.data(), buffer.data(), nullptr, nullptr);
    // With every value present, the written length equals the reserved size.
    ASSERT_EQ(end - buffer.data(), set.GetValuesSize());
    EXPECT_EQ(buffer[size_t(set.GetValuesSize())], 0xCD); // nothing written past the end

    struct Expect
    {
        // Each offset is the sum of the sizes before it. The matrix starts at 32 with its count,
        // so its floats begin at 36. The array starts at 100 with its floats at 104, and 100 + 84
        // gives 184 for the constant buffer's vector.
        size_t offset;
        float value;
    } floats[] = {
        {0, 2.5f},     {4, 0.0f},
        {8, 0.0f},     {12, 0.0f},             // float as (v, 0, 0, 0)
        {16, 1.0f},    {28, 4.0f},             // vector
        {36, 0.5f},    {36 + 15 * 4, 15.5f},   // matrix after its count word
        {104, 100.0f}, {104 + 19 * 4, 119.0f}, // array after its count word
        {184, 9.0f},   {196, 6.0f},            // constant buffer's vector
    };
    for (const Expect& x : floats)
        EXPECT_EQ(ReadFloat(&buffer[x.offset]), x.value) << x.offset;
    // The count words hold the number of floats, 16 and 20, not the number of rows or vectors.
    EXPECT_EQ(ReadInt(&buffer[32]), 16);
    EXPECT_EQ(ReadInt(&buffer[100]), 20);
    TextureBinding binding;
    // The texture binding follows the last vector, at 184 + 16 = 200, and the buffer value follows
    // the binding at 200 + 88 = 288.
    std::memcpy(&binding, &buffer[200], sizeof(binding));
    EXPECT_EQ(binding.texture, TextureID(77));
    EXPECT_EQ(binding.nameId, ids[5]);
    EXPECT_EQ(binding.mipBias, 0.25f);
    EXPECT_EQ(binding.GetDimension(), 2);
    EXPECT_TRUE(binding.IsIdentityMatrix());
    uint64_t bufferValue;
    std::memcpy(&bufferValue, &buffer[288], 8);
    EXPECT_EQ(bufferValue, 0x1122334455667788ull);
    SetGfxDevice(nullptr);
}

TEST(GpuProgramParameterSet, PatchesRecordValuesNotFromThePassSheet)
{
    RecordingGfxDevice device;
    SetGfxDevice(&device);
    const int32_t own = ShaderPropertyName::Init("_PatchOwn");
    const int32_t global = ShaderPropertyName::Init("_PatchGlobal");
    // This name gets an id but no value in any sheet. Being interned after the other two, it sorts
    // third.
    ShaderPropertyName::Init("_PatchMissing");
    GpuProgramParameterSet set;
    set.AddVectorParam(0, 0, 4, "_PatchOwn", -1, nullptr);
    set.AddVectorParam(1, 0, 4, "_PatchGlobal", -1, nullptr);
    set.AddVectorParam(2, 0, 4, "_PatchMissing", -1, nullptr);
    set.AddVectorParam(3, 0, 4, "vorna_LightColor2", -1, nullptr);
    set.AddTextureParam(0, 0, "_PatchTex", 2, nullptr);

    const float v[4] = {1, 1, 1, 1};
    const float g[4] = {2, 2, 2, 2};
    PropertySheet sheet;
    sheet.SetVector(own, v);
    Velquin::g_GlobalProperties->SetVector(global, g);
    // This is the vector behind vorna_LightColor2, so the built-in value must come from the device
    // and not from a sheet.
    device.GetBuiltinParamValues().SetVector(kShaderVecLight0Diffuse + 2, 3, 4, 5, 6);

    std::vector<uint8_t> buffer(size_t(set.GetValuesSize()));
    ParameterPatches patches;
    bool missingTexture = false;
    set.PrepareValues(&sheet, buffer.data(), buffer.data(), &patches, &missingTexture);
    // No sheet has a value for _PatchTex, and the flag reports that to the caller.
    EXPECT_TRUE(missingTexture);
    // Built-in ids sort after user ids (kind bits 30-31), so the layout is own, global, missing, built-in.
    ASSERT_EQ(patches.values.size(), 3u);
    // _PatchOwn takes the first 16 bytes and gets no patch because its value came from the pass's
    // own sheet. The other three depend on state that can change later, so each records its source
    // and offset: 16, 32 and 48.
    EXPECT_EQ(patches.values[0].source, kPropertySourceGlobal);
    EXPECT_EQ(patches.values[0].bufferOffset, 16);
    EXPECT_EQ(patches.values[1].source, kPropertySourceNowhere);
    EXPECT_EQ(patches.values[1].bufferOffset, 32);
    EXPECT_EQ(patches.values[2].source, kPropertySourceBuiltin);
    // A patched value is still written now: the buffer already holds what the global sheet and the
    // device contain at this moment.
    EXPECT_EQ(ReadFloat(&buffer[48]), 3.0f);
    EXPECT_EQ(ReadFloat(&buffer[16]), 2.0f);
    EXPECT_EQ(ReadFloat(&buffer[32]), 0.0f); // found nowhere: zero default
    ASSERT_EQ(patches.textures.size(), 1u);
    // The four vectors fill 64 bytes, so the texture comes right behind them.
    EXPECT_EQ(patches.textures[0].bufferOffset, 64);
    SetGfxDevice(nullptr);
}

TEST(GpuProgramParameterSet, EachUniformKindTakesItsBytes)
{
    RecordingGfxDevice device;
    SetGfxDevice(&device);
    struct Case
    {
        const char* name;
        bool matrix;
        int rows, columns, arraySize;
        // A single vector takes 16 bytes whatever its width. Matrices and arrays take a 4-byte
        // count plus their floats: 4 + 64 = 68 for one 4x4 matrix and 4 + 128 = 132 for two. A 3x3
        // matrix also reserves 68, although it has only 9 floats.
        int reserved; // valuesSize growth
        int written;  // bytes PrepareValues writes for a value found nowhere (the identity, at most 16 floats)
    } cases[] = {
        {"_KindFloat", false, 1, 1, 1, 16, 16},       {"_KindVec2", false, 1, 2, 1, 16, 16},
        {"_KindVec4", false, 1, 4, 1, 16, 16},        {"_KindMat4", true, 4, 4, 1, 68, 68},
        {"_KindMat3", true, 3, 3, 1, 68, 40},         {"_KindVec4Array", false, 1, 4, 5, 84, 68},
        {"_KindFloatArray", false, 1, 1, 20, 84, 68}, {"_KindMat4Array", true, 4, 4, 2, 132, 68},
    };
    for (const Case& c : cases)
    {
        GpuProgramParameterSet set;
        if (c.matrix)
            set.AddMatrixParam(0, 0, c.name, c.rows, c.columns, -1, nullptr, c.arraySize);
        else
            set.AddVectorParam(0, 0, c.columns, c.name, -1, nullptr, c.arraySize);
        EXPECT_EQ(set.GetValuesSize(), c.reserved) << c.name;
        std::vector<uint8_t> buffer(size_t(c.reserved));
        PropertySheet empty;
        // With no value anywhere, no more than 16 floats follow the count. The array of 20 floats
        // writes 4 + 64 = 68 of its 84 bytes, and the 3x3 matrix 4 + 36 = 40.
        EXPECT_EQ(set.PrepareValues(empty, buffer.data(), buffer.data(), nullptr, nullptr) - buffer.data(), c.written)
            << c.name;

        // With a value present, arrays and matrices write their count word and every float, within the reserve.
        const int floats = c.rows * c.columns * c.arraySize;
        std::vector<float> values(static_cast<size_t>(floats));
        for (int i = 0; i < floats; ++i)
            values[i] = float(i + 1);
        PropertySheet sheet;
        const int32_t id = ShaderPropertyName::Init(c.name);
        // A single vector is set with all four components even if it is declared narrower. The
        // temporary holding them lives until the end of the call, which is long enough for the
        // pointer.
        if (c.rows == 1 && c.arraySize == 1)
            sheet.SetVector(id, std::vector<float>{1, 2, 3, 4}.data());
        else
            sheet.SetFloatArray(id, floats, values.data());
        const uint8_t* end = set.PrepareValues(sheet, buffer.data(), buffer.data(), nullptr, nullptr);
        if (c.rows == 1 && c.arraySize == 1)
            EXPECT_EQ(end - buffer.data(), 16);
        else
        {
            EXPECT_EQ(ReadInt(buffer.data()), floats) << c.name;
            EXPECT_EQ(end - buffer.data(), 4 + 4 * floats);
            // The count word shifts the floats by four bytes, so the last one starts at 4 *
            // floats. The values run from 1 upwards, so it must equal the count: for the 3x3
            // matrix, 9 at byte 36.
            EXPECT_EQ(ReadFloat(buffer.data() + 4 * floats), float(floats));
        }
        // The reserve is what callers allocate, so the end may fall short of it but must not pass
        // it.
        EXPECT_LE(end - buffer.data(), c.reserved);
    }
    SetGfxDevice(nullptr);
}
