// Property sheets: values, the float pool, texture environments and their companions, and the lookup order
// (device built-ins for built-in names, then the sheet, the global sheet, the fixed default).
#include <gtest/gtest.h>

#include <cstring>
#include <functional>
#include <memory>

#include "Runtime/GfxDevice/BuiltinShaderParams.h"
#include "Runtime/GfxDevice/GfxDevice.h"
#include "Runtime/GfxDevice/Recording/RecordingGfxDevice.h"
#include "Runtime/Shaders/FastPropertyName.h"
#include "Runtime/Shaders/PropertySheet.h"
#include "tests/support/ShaderPropertiesEnvironment.h"

using Velquin::g_GlobalProperties;

namespace
{
// The fixture swaps in a recording device for the length of a test. It leaves g_GlobalProperties
// alone, so a test that writes the global sheet should use property names that no other test here
// uses, or it may read what an earlier one left behind.
class PropertySheetTest : public ::testing::Test
{
protected:
    void SetUp() override { SetGfxDevice(&m_Device); }
    // Clears the pointer while m_Device still exists: the member is destroyed with the fixture
    // object, after TearDown, and the current device would otherwise dangle until the next SetUp.
    void TearDown() override { SetGfxDevice(nullptr); }
    // GoogleTest builds a new fixture object per test, so built-in values written here in one test
    // do not reach the next.
    RecordingGfxDevice m_Device;
};

// Interning gives the same id for the same text, which is why tests may call this again for a name
// instead of keeping the id.
int32_t Name(const char* n) { return InternShaderPropertyName(n); }
} // namespace

// Follows one kind of value through the whole lookup chain. The same name gets a different value
// at each place that holds it, so the value returned and the reported source both show where the
// search stopped.
TEST_F(PropertySheetTest, FloatLookupOrderByTable)
{
    const int32_t global = Name("_PsGlobalOnly");
    const int32_t both = Name("_PsBoth");
    const int32_t unknown = Name("_PsUnknown");
    const int32_t builtin = Name("_Time");
    // The id of a built-in name carries an index into the device's own table. Four different
    // components show which one is read: a float lookup takes the first (7), and the vector lookup
    // at the end checks the last (10).
    m_Device.GetBuiltinParamValues().SetVector(GetPropertyIdIndex(builtin), 7.0f, 8.0f, 9.0f, 10.0f);
    g_GlobalProperties->SetFloat(global, 1.5f);
    // Held by both sheets: 2.5 here and 3.5 in the local sheet. With the sheet passed the lookup
    // must give 3.5, with a null sheet 2.5.
    g_GlobalProperties->SetFloat(both, 2.5f);
    Velquin::PropertySheet sheet;
    sheet.SetFloat(both, 3.5f);
    sheet.SetFloat(builtin, 99.0f); // a built-in name never reads the sheet

    struct Case
    {
        // -1 is the unset name. It gives 0 like an unknown name, but reports a source of its own,
        // so callers can tell "no name given" from "name found nowhere".
        int32_t name;
        float value;
        int source;
    } cases[] = {
        {-1, 0.0f, kPropertySourceUnsetName},    {unknown, 0.0f, kPropertySourceNowhere},
        {global, 1.5f, kPropertySourceGlobal},   {both, 3.5f, kPropertySourceSheet},
        {builtin, 7.0f, kPropertySourceBuiltin},
    };
    for (const Case& c : cases)
    {
        // Reset for each case to a value that is no source, so a lookup that forgot to write its
        // output could not pass on the result of the case before.
        int source = -7;
        EXPECT_EQ(*Velquin::PropertySheet::FindFloat(&sheet, c.name, &source), c.value) << c.name;
        EXPECT_EQ(source, c.source) << c.name;
    }
    int source = -7;
    EXPECT_EQ(*Velquin::PropertySheet::FindFloat(nullptr, both, &source), 2.5f); // no sheet: the global one
    EXPECT_EQ(source, kPropertySourceGlobal);
    // Through the device's table.
    EXPECT_EQ(*FindPropertyFloat(&sheet, builtin, &source), 7.0f);
    EXPECT_EQ(FindPropertyVector(&sheet, builtin, &source)[3], 10.0f);
}

// An array is an offset and a count into one shared pool of floats. A longer array is appended and
// the entry redirected, while a shorter one is written over the old place with a smaller count.
TEST_F(PropertySheetTest, FloatArraysMoveToThePoolEndOnlyWhenTheyGrow)
{
    Velquin::PropertySheet sheet;
    const int32_t name = Name("_PsArray");
    float values[16];
    for (int i = 0; i < 16; ++i)
        values[i] = float(i + 1);
    sheet.SetFloatArray(name, 9, values);
    EXPECT_EQ(sheet.GetFloatPoolSize(), 9u);
    // 16 floats do not fit into the 9 already reserved, so they go to the end: the offset becomes
    // 9 and the pool 9 + 16 = 25. Pointers or offsets taken before such a call no longer describe
    // the array.
    sheet.SetFloatArray(name, 16, values);
    EXPECT_EQ(sheet.GetFloatPoolSize(), 25u); // the first 9 floats are abandoned
    EXPECT_EQ(sheet.GetFloatArrayEntry(name)->offset, 9u);
    // Negative numbers cannot be mistaken for the 1 to 16 stored before, so reading -4 at index 3
    // proves that the new values were written at the kept offset.
    const float four[4] = {-1, -2, -3, -4};
    sheet.SetFloatArray(name, 4, four);
    EXPECT_EQ(sheet.GetFloatArrayEntry(name)->offset, 9u);
    EXPECT_EQ(sheet.GetFloatArrayEntry(name)->count, 4);
    int count = 0;
    EXPECT_EQ(sheet.GetFloatArray(name, &count)[3], -4.0f);
    EXPECT_EQ(count, 4);
}

// The length asked for affects the result. A request for 16 floats passes over a 9-float array and
// ends at the identity matrix, while a request for 20 returns that same array with its real
// length.
TEST_F(PropertySheetTest, MatrixLookupFallsThroughShortArrays)
{
    Velquin::PropertySheet sheet;
    const int32_t name = Name("_PsShortMatrix");
    // 5 occurs nowhere in an identity matrix, so the element checks tell the sheet's array from
    // the default.
    float nine[9];
    for (int i = 0; i < 9; ++i)
        nine[i] = 5.0f;
    sheet.SetFloatArray(name, 9, nine);
    int count = 0, source = 0;
    const float* m = Velquin::PropertySheet::FindMatrix(&sheet, name, 16, &count, &source);
    EXPECT_EQ(source, kPropertySourceNowhere);
    EXPECT_EQ(count, 16);
    EXPECT_EQ(m[0], 1.0f); // identity
    EXPECT_EQ(m[1], 0.0f);
    EXPECT_EQ(m[15], 1.0f);
    // The array is again shorter than the request, but here it is found and count reports 9, not
    // 20. Code that reads the result has to go by count; going by the requested length would run
    // past the array.
    m = Velquin::PropertySheet::FindMatrix(&sheet, name, 20, &count, &source);
    EXPECT_EQ(source, kPropertySourceSheet);
    EXPECT_EQ(count, 9);
    EXPECT_EQ(m[8], 5.0f);
    // With an unset name count comes back as the 9 asked for, although no array was found.
    m = Velquin::PropertySheet::FindMatrix(&sheet, -1, 9, &count, &source);
    EXPECT_EQ(source, kPropertySourceUnsetName);
    EXPECT_EQ(count, 9);
    const int32_t viewProj = Name("vorna_MatrixVP");
    // Element 5 lies on the diagonal, where the identity default has 1, so 42 can only have come
    // from the device's table.
    m_Device.GetBuiltinParamValues().GetWritableMatrix(GetPropertyIdIndex(viewProj))[5] = 42.0f;
    m = Velquin::PropertySheet::FindMatrix(&sheet, viewProj, 16, &count, &source);
    EXPECT_EQ(source, kPropertySourceBuiltin);
    EXPECT_EQ(m[5], 42.0f);
}

// Buffers and vectors use the same order as floats, with two twists: a zero buffer handle does not
// stop the search at the sheet, and a vector may come into being through a single component.
TEST_F(PropertySheetTest, BuffersAndVectorsFallBackLikeFloats)
{
    Velquin::PropertySheet sheet;
    const int32_t buffer = Name("_PsBuffer");
    sheet.SetBuffer(buffer, 0); // a zero handle counts as absent
    g_GlobalProperties->SetBuffer(buffer, 0x55);
    int source = 0;
    EXPECT_EQ(*Velquin::PropertySheet::FindBuffer(&sheet, buffer, &source), 0x55u);
    EXPECT_EQ(source, kPropertySourceGlobal);
    const int32_t vector = Name("_PsVector");
    // Setting one component of a vector the sheet does not hold creates it with the others at 0,
    // so the result is (0, 0, 4, 0) and counts as found in the sheet.
    sheet.SetVectorComponent(vector, 2, 4.0f);
    const float* v = Velquin::PropertySheet::FindVector(&sheet, vector, &source);
    EXPECT_EQ(source, kPropertySourceSheet);
    EXPECT_EQ(v[0], 0.0f);
    EXPECT_EQ(v[2], 4.0f);
    EXPECT_TRUE(sheet.HasProperty(vector));
    // Marks the name as a colour without storing a value for it.
    sheet.AddColorProperty(Name("_PsColor"));
    EXPECT_TRUE(sheet.IsColorProperty(Name("_PsColor")));
    EXPECT_FALSE(sheet.HasProperty(Name("_PsColor"))); // the colour set does not count
}

// The identity flag depends on an exact scale of 1, so a scale a rounding error away is snapped to
// 1 before it is stored. The second half checks what the companion vectors receive once a texture
// with a texel scale is set.
TEST_F(PropertySheetTest, TextureScaleSnapsToOneAndKeepsTheIdentityFlag)
{
    Velquin::PropertySheet sheet;
    const int32_t tex = Name("_PsScaled");
    // The companions are ordinary vector properties, named after the texture with "_ST" or
    // "_TexelSize" appended.
    const int32_t st = Name("_PsScaled_ST");
    // The sheet has no environment for this texture yet; setting a scale creates one. The scale is
    // about 5e-7 above 1, close enough to snap.
    sheet.SetTextureScale(tex, 1.0000005f, 1.0f);
    // This pointer is read again after two more setters, so the test also relies on the
    // environment staying at its address when its texture or scale changes.
    const Velquin::TexEnv* env = sheet.GetTexEnv(tex);
    ASSERT_NE(env, nullptr);
    EXPECT_EQ(env->m_Scale[0], 1.0f);
    EXPECT_TRUE(env->m_IdentityMatrix);
    sheet.SetTextureWithSize(tex, TextureID(31), 64, 32, 1.0f / 64, 1.0f / 32, 0.5f, 0.25f);
    sheet.SetTextureScale(tex, 2.0f, 1.0f);
    EXPECT_FALSE(env->m_IdentityMatrix);
    const auto& stValue = sheet.GetVector(st);
    EXPECT_EQ(stValue[0], 1.0f);  // 2 x texel scale 0.5
    EXPECT_EQ(stValue[1], 0.25f); // 1 x texel scale 0.25
    // Laid out as (1/width, 1/height, width, height): for 64 x 32 that is (1/64, 1/32, 64, 32).
    const auto& texelSize = sheet.GetVector(Name("_PsScaled_TexelSize"));
    EXPECT_EQ(texelSize[2], 64.0f);
    EXPECT_EQ(texelSize[1], 1.0f / 32);
}

TEST_F(PropertySheetTest, CompanionsKeepExistingValuesAndClearedTexturesFallBack)
{
    Velquin::PropertySheet sheet;
    const int32_t tex = Name("_PsCompanion");
    // Set before the environment exists. Creating the environment adds the companions that are
    // missing but must not overwrite this one, or a value set early would be lost.
    sheet.SetVectorXYZW(Name("_PsCompanion_ST"), 3, 4, 5, 6);
    sheet.GetOrCreateTexEnv(tex);
    EXPECT_EQ(sheet.GetVector(Name("_PsCompanion_ST"))[0], 3.0f);
    EXPECT_EQ(sheet.GetVector(Name("_PsCompanion_TexelSize"))[3], 1.0f); // default (1, 1, 1, 1)

    // A texture found nowhere binds the default of its dimension.
    Velquin::SetDefaultTextureIDForDimension(Velquin::kTexDimAny, TextureID(500));
    int source = 0;
    // The sheet does hold an environment under this name, but without a texture, and such an entry
    // counts as not found.
    const Velquin::TexEnv* env = Velquin::PropertySheet::FindTexEnv(&sheet, tex, Velquin::kTexDimAny, &source);
    EXPECT_EQ(source, kPropertySourceNowhere);
    TextureBinding binding;
    // The -1 means that no matrix property is used, so the binding takes the environment's own
    // matrix.
    env->PrepareData(tex, -1, &sheet, &binding);
    EXPECT_EQ(binding.texture, TextureID(500));
    // 2 is the 2D dimension: a request for "any" with nothing assigned is bound as a 2D texture.
    EXPECT_EQ(binding.GetDimension(), 2);
    EXPECT_TRUE(binding.IsIdentityMatrix());

    // Assigned raw 2D texture: found in the sheet for 2D and "any", not for a cube map.
    sheet.SetTextureWithSize(tex, TextureID(77), 8, 8, 0.125f, 0.125f, 1.0f, 1.0f);
    // The lookup hands out the sheet's own environment, not a copy, so the pointers must be equal.
    EXPECT_EQ(Velquin::PropertySheet::FindTexEnv(&sheet, tex, Velquin::kTexDim2D, &source), sheet.GetTexEnv(tex));
    EXPECT_EQ(source, kPropertySourceSheet);
    Velquin::PropertySheet::FindTexEnv(&sheet, tex, Velquin::kTexDimCube, &source);
    EXPECT_EQ(source, kPropertySourceNowhere);
    // Cleared again: texel size back to (1, 1, 1, 1), dimension 0.
    sheet.SetTextureWithSize(tex, TextureID(), 8, 8, 0.125f, 0.125f, 1.0f, 1.0f);
    EXPECT_EQ(sheet.GetTexEnv(tex)->m_Dimension, 0);
    EXPECT_EQ(sheet.GetVector(Name("_PsCompanion_TexelSize"))[0], 1.0f);
    // The default textures are not part of the sheet or the fixture, so the empty id is put back
    // here to keep 500 out of later tests.
    Velquin::SetDefaultTextureIDForDimension(Velquin::kTexDimAny, TextureID());
}

TEST_F(PropertySheetTest, BindingScalesTheMatrixByTheTexelScale)
{
    Velquin::PropertySheet sheet;
    const int32_t tex = Name("_PsTexelScaled");
    // The texel scale (0.5, 2) ends up on the first two diagonal elements of the binding's matrix,
    // which is also what takes the identity flag away.
    Velquin::TexEnv& env = sheet.SetTextureWithSize(tex, TextureID(12), 4, 4, 0.25f, 0.25f, 0.5f, 2.0f);
    env.SetTexGen(3);
    TextureBinding binding;
    env.PrepareData(tex, -1, &sheet, &binding);
    EXPECT_EQ(binding.matrix[0], 0.5f);
    EXPECT_EQ(binding.matrix[5], 2.0f);
    EXPECT_EQ(binding.matrix[10], 1.0f);
    EXPECT_FALSE(binding.IsIdentityMatrix());
    EXPECT_EQ(binding.GetTexGenMode(), 3);
    // The dimension sits in the low bits and the texgen mode from bit 4 up: 2 | (3 << 4) = 2 + 48
    // = 50. Comparing the whole word also shows that no other bit is set.
    EXPECT_EQ(binding.bits, uint16_t(2 | (3 << 4)));
    // A matrix property overrides the own matrix and never counts as identity.
    const int32_t matrix = Name("_PsTexMatrix");
    float m[16] = {};
    m[0] = m[5] = m[10] = m[15] = 3.0f;
    sheet.SetMatrix(matrix, m);
    // Back to 1, so the environment itself contributes no scaling and the 3 read below is the
    // property's value unchanged.
    env.SetTexelScale(1.0f, 1.0f);
    env.PrepareData(tex, matrix, &sheet, &binding);
    EXPECT_EQ(binding.matrix[0], 3.0f);
    EXPECT_FALSE(binding.IsIdentityMatrix());
}

// A copied sheet must not share texture environments with its source, since either may change or
// go away first. Values are compared, but the environments are compared by address.
TEST_F(PropertySheetTest, CopiesTakeValuesAndOwnEnvironments)
{
    Velquin::PropertySheet source;
    const int32_t tex = Name("_PsCopied");
    source.SetFloat(Name("_PsCopiedFloat"), 6.0f);
    source.SetTextureWithSize(tex, TextureID(88), 2, 2, 0.5f, 0.5f, 1.0f, 1.0f);
    source.SetTextureOffset(tex, 0.25f, 0.0f);
    // On the heap because the last Release deletes the sheet. The copy starts with a count of 1 of
    // its own, whatever the count of the source is.
    Velquin::PropertySheet* copy = new Velquin::PropertySheet(source);
    EXPECT_EQ(copy->GetRefCount(), 1);
    EXPECT_EQ(copy->GetFloat(Name("_PsCopiedFloat")), 6.0f);
    ASSERT_NE(copy->GetTexEnv(tex), source.GetTexEnv(tex));
    EXPECT_EQ(copy->GetTexEnv(tex)->m_TextureID, TextureID(88));
    // The copy must not keep a pointer to where the source's environment writes its scale and
    // offset. The offset is still there, in the copy's own "_ST" vector.
    EXPECT_EQ(copy->GetTexEnv(tex)->m_ScaleOffsetTarget, nullptr);
    EXPECT_EQ(copy->GetVector(Name("_PsCopied_ST"))[2], 0.25f);
    // The sum matches the contents: 8 bytes for the one float, 20 for each of the two companion
    // vectors and 28 for the one texture environment, 76 in all. Storing anything more per
    // property changes this number.
    EXPECT_EQ(copy->GetMemoryUsage() - sizeof(Velquin::PropertySheet), 8u + 20u * 2 + 28u);
    // The count goes 1, 2, 1, 0; the pointer must not be used after the second Release.
    copy->AddRef();
    copy->Release();
    copy->Release(); // the last release deletes
}

TEST(TextureDimension, NamesByDimension)
{
    // Indexed by the dimension's number, so a new dimension needs its name at the matching place
    // here.
    const char* expected[] = {"NONE", "1D", "2D", "3D", "cubemap", "any"};
    for (int d = 0; d < Velquin::kTexDimCount; ++d)
        EXPECT_STREQ(Velquin::GetTextureDimensionName(d), expected[d]);
}

// A texture whose "_TexelSize" companion is one of the device's built-in vectors writes it on the device that
// is current when the texture is set, also after the device it was first set under is gone.
TEST_F(PropertySheetTest, BuiltinCompanionsFollowTheCurrentDevice)
{
    const int32_t texture = Name("_LightTextureB0");
    // The companion's name is built in, so its id gives a slot in the device's vector table, and
    // the value is read from a device, not from the sheet.
    const int texelSize = GetPropertyIdIndex(Name("_LightTextureB0_TexelSize"));
    Velquin::PropertySheet sheet;
    {
        auto first = std::make_unique<RecordingGfxDevice>();
        SetGfxDevice(first.get());
        sheet.SetTextureWithSize(texture, TextureID(5), 64, 32, 1.0f / 64, 1.0f / 32, 1.0f, 1.0f);
        const float* onFirst = first->GetBuiltinParamValues().GetWritableVector(texelSize);
        EXPECT_EQ(onFirst[2], 64.0f);
        EXPECT_EQ(onFirst[3], 32.0f);
        // Must come before the closing brace, which destroys the first device while the sheet
        // lives on. From here the sheet must write to m_Device and keep nothing that points into
        // the old one.
        SetGfxDevice(&m_Device);
    }
    // A size different from the first, so values carried over from 64 x 32 would show.
    sheet.SetTextureWithSize(texture, TextureID(6), 128, 16, 1.0f / 128, 1.0f / 16, 1.0f, 1.0f);
    const float* onSecond = m_Device.GetBuiltinParamValues().GetWritableVector(texelSize);
    EXPECT_EQ(onSecond[0], 1.0f / 128);
    EXPECT_EQ(onSecond[2], 128.0f);
    EXPECT_EQ(onSecond[3], 16.0f);
}

// Two sheets hold the same values when every float, vector, array, buffer and texture environment is the same:
// a copy does, and each single change (of a value, of a texture or its scale, of an array element, a name
// more) tells them apart, in either direction.
TEST_F(PropertySheetTest, SheetsHoldTheSameValuesUntilAnyOneDiffers)
{
    const int32_t color = Name("_PsAlikeColor"), cutoff = Name("_PsAlikeCutoff"), tex = Name("_PsAlikeTex");
    const int32_t bones = Name("_PsAlikeBones"), extra = Name("_PsAlikeExtra"), buffer = Name("_PsAlikeBuffer");
    const float matrix[16] = {1, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1, 0, 0.5f, 0, 0, 1};
    // Builds a new sheet with the same contents on every call, so equal results come from
    // comparing values and not from shared storage.
    auto make = [&]
    {
        auto sheet = std::make_unique<Velquin::PropertySheet>();
        sheet->SetVectorXYZW(color, 1, 0.5f, 0.25f, 1);
        sheet->SetFloat(cutoff, 0.5f);
        sheet->SetMatrix(bones, matrix);
        sheet->SetBuffer(buffer, 7);
        sheet->SetTextureWithSize(tex, TextureID(41), 64, 32, 1.0f / 64, 1.0f / 32, 1.0f, 1.0f);
        return sheet;
    };
    const std::unique_ptr<Velquin::PropertySheet> base = make();
    EXPECT_TRUE(base->HoldsSameValues(*make()));
    EXPECT_TRUE(base->HoldsSameValues(Velquin::PropertySheet(*base)));

    struct Change
    {
        const char* name;
        // The lambdas capture the ids and matrices of the test body by reference, so the table
        // must not outlive it.
        std::function<void(Velquin::PropertySheet&)> apply;
    };
    // Differs from the first matrix in element 12 alone, 0.75 for 0.5.
    const float moved[16] = {1, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1, 0, 0.75f, 0, 0, 1};
    // Each row should alter a single aspect, so that a comparison which skips it fails under that
    // row's name. The texture row, for instance, keeps the size and changes just the id, and the
    // added float repeats the value 0.5 under a new name.
    const Change changes[] = {
        {"a colour component", [&](Velquin::PropertySheet& s) { s.SetVectorComponent(color, 3, 0.5f); }},
        {"a float", [&](Velquin::PropertySheet& s) { s.SetFloat(cutoff, 0.25f); }},
        {"a float more", [&](Velquin::PropertySheet& s) { s.SetFloat(extra, 0.5f); }},
        {"an array element", [&](Velquin::PropertySheet& s) { s.SetMatrix(bones, moved); }},
        {"a buffer", [&](Velquin::PropertySheet& s) { s.SetBuffer(buffer, 8); }},
        {"the texture", [&](Velquin::PropertySheet& s)
         { s.SetTextureWithSize(tex, TextureID(42), 64, 32, 1.0f / 64, 1.0f / 32, 1, 1); }},
        {"the texture's scale", [&](Velquin::PropertySheet& s) { s.SetTextureScale(tex, 2.0f, 1.0f); }},
        {"the texture's offset", [&](Velquin::PropertySheet& s) { s.SetTextureOffset(tex, 0.0f, 0.5f); }},
        {"a texture more", [&](Velquin::PropertySheet& s) { s.GetOrCreateTexEnv(Name("_PsAlikeOther")); }},
        {"the texture's wanted dimension (its default when unassigned)",
         [&](Velquin::PropertySheet& s) { s.GetOrCreateTexEnv(tex).texEnv->SetWantedDimension(Velquin::kTexDim3D); }},
    };
    for (const Change& change : changes)
    {
        SCOPED_TRACE(change.name);
        // A new sheet per row keeps the changes from adding up.
        std::unique_ptr<Velquin::PropertySheet> changed = make();
        change.apply(*changed);
        EXPECT_FALSE(base->HoldsSameValues(*changed));
        // The reverse matters for the rows that add a name: a comparison that walks just the names
        // of one sheet would miss the extra one in one of the two directions.
        EXPECT_FALSE(changed->HoldsSameValues(*base));
    }
}
