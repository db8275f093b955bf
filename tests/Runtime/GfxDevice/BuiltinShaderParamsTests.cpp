// Built-in shader property tables and name ids.
#include <gtest/gtest.h>

#include <cstring>
#include <set>
#include <string>

#include "Runtime/GfxDevice/BuiltinShaderParams.h"
#include "Runtime/GfxDevice/ShaderPropertyServices.h"

TEST(BuiltinShaderParams, TablesHaveEveryEntryInOrder)
{
    std::set<std::string> names;
    for (int i = 0; i < kShaderVecCount; ++i)
    {
        // ASSERT, not EXPECT: the next line builds a std::string from the pointer, which must not
        // be null.
        ASSERT_NE(GetBuiltinShaderVectorName(i), nullptr) << i;
        names.insert(GetBuiltinShaderVectorName(i));
    }
    // A name used twice would collapse in the set and make it smaller than the table.
    EXPECT_EQ(names.size(), size_t(kShaderVecCount)); // no duplicates
    // One past the last entry returns null instead of reading beyond the table.
    EXPECT_EQ(GetBuiltinShaderVectorName(kShaderVecCount), nullptr);
    for (int i = 0; i < kShaderMatCount; ++i)
        ASSERT_NE(GetBuiltinShaderMatrixName(i), nullptr);
    for (int i = 0; i < kShaderTexEnvCount; ++i)
        ASSERT_NE(GetBuiltinShaderTextureName(i), nullptr);
    for (int i = 0; i < kShaderPerDrawMatCount; ++i)
        ASSERT_NE(GetBuiltinPerDrawMatrixName(i), nullptr);

    // Spot checks that pin names to positions. An entry added or removed in a table shifts those
    // after it, so checks near the end notice changes further up. The function pointer lets one
    // loop cover the different tables.
    struct Entry
    {
        const char* (*table)(int);
        int index;
        const char* name;
    } entries[] = {
        {GetBuiltinShaderVectorName, 0, "vorna_LightColor0"},
        {GetBuiltinShaderVectorName, 15, "vorna_LightPosition7"},
        {GetBuiltinShaderVectorName, 31, "vorna_LightAtten7"},
        {GetBuiltinShaderVectorName, 32, "glstate_lightmodel_ambient"},
        {GetBuiltinShaderVectorName, 36, "_ProjectionParams"},
        {GetBuiltinShaderVectorName, 63, "_Time"},
        {GetBuiltinShaderVectorName, 100, "vorna_RandomRotation16_TexelSize"},
        {GetBuiltinShaderVectorName, 116, "_glesFogColor"},
        {GetBuiltinShaderVectorName, 79, "vorna_CameraWorldClipPlanes0"},
        {GetBuiltinShaderVectorName, 101, "_glesFFColor"},
        {GetBuiltinShaderVectorName, 109, "_glesTextureEnvColor7"},
        {GetBuiltinShaderVectorName, 117, "_glesFogParams"},
        {GetBuiltinShaderMatrixName, 0, "vorna_MatrixV"},
        {GetBuiltinShaderMatrixName, 1, "glstate_matrix_projection"},
        {GetBuiltinShaderMatrixName, 5, "_World2Shadow"},
        {GetBuiltinShaderMatrixName, 14, "_LightMatrix0"},
        {GetBuiltinShaderTextureName, 0, "white"},
        {GetBuiltinShaderTextureName, 13, "vorna_RandomRotation16"},
        {GetBuiltinPerDrawMatrixName, 0, "glstate_matrix_mvp"},
        {GetBuiltinPerDrawMatrixName, 13, "glstate_matrix_texture7"},
        {GetBuiltinPerDrawMatrixName, 14, "_glesNormalMatrix"},
        {GetBuiltinPerDrawVectorName, 0, "vorna_Scale"},
    };
    // Compares the text, since equal names need not share an address.
    for (const Entry& e : entries)
        EXPECT_STREQ(e.table(e.index), e.name) << e.index;
}

TEST(BuiltinShaderParams, NamesResolveToKindAndIndex)
{
    // The glstate_light names are aliases for the vector table's light entries, which come in
    // groups of eight: colors from 0, positions from 8, spot directions from 16 and attenuations
    // from 24. Light 3's position is thus 8 + 3 = 11 and light 1's attenuation 24 + 1 = 25. The
    // shadow matrices start at 5, with or without the suffix 0, so the suffix 3 gives 8.
    struct Case
    {
        const char* name;
        int kind;
        int index;
    } cases[] = {
        {"vorna_LightColor0", kShaderPropKindVector, 0},
        {"glstate_light2_diffuse", kShaderPropKindVector, 2},
        {"glstate_light3_position", kShaderPropKindVector, 11},
        {"glstate_light0_spotDirection", kShaderPropKindVector, 16},
        {"glstate_light1_attenuation", kShaderPropKindVector, 25},
        {"_glesFogParams", kShaderPropKindVector, 117},
        {"vorna_MatrixVP", kShaderPropKindMatrix, 2},
        {"vorna_World2Shadow", kShaderPropKindMatrix, 5},
        {"vorna_World2Shadow0", kShaderPropKindMatrix, 5},
        {"vorna_World2Shadow3", kShaderPropKindMatrix, 8},
        {"_LightMatrix0", kShaderPropKindMatrix, 14},
        {"white", kShaderPropKindTexture, 0},
        {"bump", kShaderPropKindTexture, 7},
        {"_DitherMaskLOD", kShaderPropKindTexture, 12},
    };
    for (const Case& c : cases)
    {
        // The id carries both kind and index, so the two checks below need no further name lookup.
        const int32_t id = ShaderPropertyName::Init(c.name);
        EXPECT_EQ(GetPropertyIdKind(id), c.kind) << c.name;
        EXPECT_EQ(GetPropertyIdIndex(id), c.index) << c.name;
    }
    // Names of the tables come back from their ids; aliases give the table's own name.
    EXPECT_STREQ(ShaderPropertyName::GetName({ShaderPropertyName::Init("glstate_light0_position")}),
                 "vorna_LightPosition0");
    EXPECT_STREQ(ShaderPropertyName::GetName({ShaderPropertyName::Init("gray")}), "gray");
}

TEST(BuiltinShaderParams, PerDrawAndUserNames)
{
    // Starts at -1, a value no table position has, so the 9 and the 0 below must have been written
    // by the lookups.
    int index = -1;
    EXPECT_EQ(FindBuiltinShaderName("glstate_matrix_texture3", &index), kBuiltinNamePerDrawMatrix);
    // The texture matrices sit together in the per-draw table: number 7 is at 13, so number 0 is
    // at 6 and number 3 at 9.
    EXPECT_EQ(index, 9);
    EXPECT_EQ(FindBuiltinShaderName("vorna_Scale", &index), kBuiltinNamePerDrawVector);
    EXPECT_EQ(index, 0);
    // Not being built in is a normal result; Init below gives this same name an id of the user
    // kind.
    EXPECT_EQ(FindBuiltinShaderName("_MainTex", &index), kBuiltinNameNone);
    EXPECT_EQ(FindBuiltinShaderName(nullptr, &index), kBuiltinNameNone);
    // Lookups are exact: no prefix match, case matters.
    EXPECT_EQ(FindBuiltinShaderName("white_", &index), kBuiltinNameNone);
    EXPECT_EQ(FindBuiltinShaderName("White", &index), kBuiltinNameNone);

    const int32_t a = ShaderPropertyName::Init("_MainTex");
    const int32_t b = ShaderPropertyName::Init("_Color");
    EXPECT_EQ(GetPropertyIdKind(a), kShaderPropKindUser);
    EXPECT_NE(a, b);
    // Asking again for a known name returns the id it already has, so ids can be compared in place
    // of names.
    EXPECT_EQ(ShaderPropertyName::Init("_MainTex"), a);
    EXPECT_STREQ(ShaderPropertyName::GetName({b}), "_Color");
    // A null name gets -1 and no entry of its own.
    EXPECT_EQ(ShaderPropertyName::Init(nullptr), -1);
}

TEST(BuiltinShaderParams, DefaultIndicesAreUnbound)
{
    BuiltinParamIndices indices;
    // A new set of indices counts as unused because each gpuIndex starts at -1, the value for a
    // parameter the shader does not have.
    EXPECT_TRUE(indices.AllParamsUnused());
    for (const BuiltinMatrixParamIndex& m : indices.mat)
    {
        EXPECT_EQ(m.gpuIndex, -1);
        EXPECT_EQ(m.rows, 0);
        EXPECT_EQ(m.cols, 0);
        EXPECT_EQ(m.cbID, -1);
    }
    // One bound vector is enough to change the answer, even while the matrices are still unbound.
    indices.vec[0].gpuIndex = 3;
    EXPECT_FALSE(indices.AllParamsUnused());
}
