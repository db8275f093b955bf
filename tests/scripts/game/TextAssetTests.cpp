// The script API's text asset over the engine's: the text ends at the first NUL byte, the bytes hold every
// byte, an empty asset gives an empty text and array, and the text form is the text.
#include "CsvTableFixture.h"

namespace
{

class TextAssetTest : public CsvTableTest
{
protected:
    VornaEngine_TextAsset_t* Managed(const std::string& bytes)
    {
        PutText("any", bytes);
        return reinterpret_cast<VornaEngine_TextAsset_t*>(GetOrCreateManagedWrapper(m_Assets.back()));
    }
    static std::string Bytes(zentu::vm::ManagedArray* array)
    {
        const auto* data = static_cast<const char*>(zentu::vm::ZentuArrayGetElementAddress(array, 1, 0));
        return std::string(data, zentu::vm::ZentuArrayGetLength(array));
    }
};

TEST_F(TextAssetTest, TextEndsAtTheFirstNulByteWhileBytesKeepEverything)
{
    const std::string stored("ab\0cd", 5);
    VornaEngine_TextAsset_t* asset = Managed(stored);
    EXPECT_EQ(Text(Call_VornaEngine_TextAsset_get_text(asset)), "ab");
    EXPECT_EQ(Bytes(Call_VornaEngine_TextAsset_get_bytes(asset)), stored);
    EXPECT_EQ(Text(CallVirtual_System_Object_ToString(asset)), "ab");
}

TEST_F(TextAssetTest, UTF8TextsAndEmptyAssets)
{
    EXPECT_EQ(Text(Call_VornaEngine_TextAsset_get_text(Managed("Stra\xC3\x9F" "e\n"))), "Stra\xC3\x9F" "e\n");
    VornaEngine_TextAsset_t* empty = Managed("");
    EXPECT_EQ(Text(Call_VornaEngine_TextAsset_get_text(empty)), "");
    EXPECT_EQ(zentu::vm::ZentuArrayGetLength(Call_VornaEngine_TextAsset_get_bytes(empty)), 0u);
}

TEST_F(TextAssetTest, ResourcesLoadFindsTextAssetsByPathInAnyCase)
{
    PutText("tables/sample", "x,y");
    System_Type_t* type = reinterpret_cast<System_Type_t*>(
        ScriptingSystemTypeOf(ScriptingFindClass("VornaEngine.dll", "VornaEngine", "TextAsset")));
    VornaEngine_Object_t* found = Call_VornaEngine_Resources_Load_String_System_Type(Str("Tables/Sample"), type);
    ASSERT_NE(found, nullptr);
    EXPECT_EQ(Text(Call_VornaEngine_TextAsset_get_text(Cast_VornaEngine_TextAsset(found))), "x,y");
    EXPECT_EQ(Call_VornaEngine_Resources_Load_String_System_Type(Str("tables/none"), type), nullptr);
}

} // namespace
