// The text asset's stored form (hand-written bytes), its type tree and what scripts read of it.
#include <cstdint>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "Runtime/BaseClasses/ClassRegistry.h"
#include "Runtime/Mono/Bridge/TextAsset.h"
#include "Runtime/Serialize/TypeTree.h"
#include "tests/support/ClassRegistryBuilder.h"
#include "tests/support/LogCapture.h"
#include "tests/support/ObjectBytes.h"

namespace
{

// Pins down the byte layout of a text asset by writing and reading it against hand-written bytes,
// and checks the type tree that describes that layout. Each test gets a fresh asset from a class
// registry built in SetUp, and the Write and Read helpers pass it through the shared object
// serialisation.
class TextAssetTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        LogCapture quiet;
        ClassRegistryBuilder().Engine({RegisterClass_NamedObject, RegisterClass_TextAsset}).Build();
        m_Asset = static_cast<TextAsset*>(
            CreateObjectOfClass(TextAsset::kClassID, 0, VORNA_MEMLABEL(BaseObject), kCreateObjectDefault));
        // A fatal failure here makes gtest skip the test body, so the tests use m_Asset without
        // checking it.
        ASSERT_NE(m_Asset, nullptr);
    }
    void TearDown() override
    {
        // The asset is deleted while its class is still registered.
        DeleteObject(m_Asset);
        ClassRegistryBuilder::Teardown();
    }

    std::vector<uint8_t> Write() { return WriteObjectBytes(*m_Asset); }
    void Read(const std::vector<uint8_t>& bytes) { ReadObjectBytes(*m_Asset, bytes); }

    TextAsset* m_Asset = nullptr;
};

TEST_F(TextAssetTest, StoresNameTextAndPathEachAsCountBytesAndPadding)
{
    m_Asset->SetName("ab");
    EXPECT_TRUE(m_Asset->SetScriptTextDefault("hello"));
    m_Asset->SetPathName("p/x");
    // Each count is four bytes, low byte first, and leaves the padding out: "hello" takes 4 + 5
    // bytes and 3 zeros to reach 12.
    const std::vector<uint8_t> expected = {2, 0, 0, 0, 'a', 'b', 0,   0,                 // m_Name
                                           5, 0, 0, 0, 'h', 'e', 'l', 'l', 'o', 0, 0, 0, // m_Script
                                           3, 0, 0, 0, 'p', '/', 'x', 0};                // m_PathName
    EXPECT_EQ(Write(), expected);
}

TEST_F(TextAssetTest, ReadsBytesPastANulWhileTheTextStopsAtIt)
{
    // The count 5 includes the NUL inside the text; "data" already ends on a multiple of four, so
    // no padding follows it.
    const std::vector<uint8_t> stored = {1, 0, 0, 0, 'n', 0,   0,   0,                 // m_Name
                                         5, 0, 0, 0, 'a', 'b', 0,   'c', 'd', 0, 0, 0, // m_Script
                                         4, 0, 0, 0, 'd', 'a', 't', 'a'};              // m_PathName
    Read(stored);
    EXPECT_STREQ(m_Asset->GetName(), "n");
    // The explicit length 5 matters: built from the literal alone, the expected string would end
    // at the NUL.
    EXPECT_EQ(m_Asset->GetScriptBytes(), std::string("ab\0cd", 5));
    EXPECT_EQ(m_Asset->GetText(), "ab");
    EXPECT_EQ(m_Asset->GetPathName(), "data");
    // Writing back gives the same bytes, so the part after the NUL survives although GetText
    // leaves it out.
    EXPECT_EQ(Write(), stored);
}

TEST_F(TextAssetTest, EmptyTextGivesAnEmptyStringAndNoBytes)
{
    EXPECT_EQ(m_Asset->GetText(), "");
    EXPECT_TRUE(m_Asset->GetScriptBytes().empty());
    EXPECT_EQ(m_Asset->GetScriptClassName(), "");
    // Three zero counts of four bytes each; an empty string adds neither characters nor padding.
    const std::vector<uint8_t> expected = {0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0};
    EXPECT_EQ(Write(), expected);
}

TEST_F(TextAssetTest, TypeTreeMarksEachStringsArrayAsAlignedAfter)
{
    TypeTree root;
    GenerateTypeTree(*m_Asset, root);
    EXPECT_EQ(root.m_Name, "Base");
    EXPECT_EQ(root.m_Type, "TextAsset");
    std::vector<std::string> names;
    for (const TypeTree& child : root.m_Children)
        names.push_back(child.m_Name + ":" + child.m_Type);
    // Comparing the whole list also fixes the order of the fields, which is the order of the
    // stored bytes above.
    EXPECT_EQ(names, (std::vector<std::string>{"m_Name:string", "m_Script:string", "m_PathName:string"}));
    for (const char* field : {"m_Script", "m_PathName"})
    {
        const TypeTree* string = TypeTree::FindChildByPath(root, field);
        ASSERT_NE(string, nullptr) << field;
        // The string node and its array node carry different flags, so each is checked on its own.
        EXPECT_EQ(string->m_MetaFlag, 0x8001) << field;
        const TypeTree* array = TypeTree::FindChildByPath(root, std::string(field) + ".Array");
        ASSERT_NE(array, nullptr) << field;
        EXPECT_EQ(array->m_IsArray, 1) << field;
        EXPECT_EQ(array->m_MetaFlag, 0x4001) << field;
        const TypeTree* data = TypeTree::FindChildByPath(root, std::string(field) + ".Array.data");
        ASSERT_NE(data, nullptr) << field;
        EXPECT_EQ(data->m_Type, "char") << field;
        EXPECT_EQ(data->m_ByteSize, 1) << field;
    }
}

} // namespace
