// CGProgram: registered under its own id with the text asset as base, stored exactly like a text asset.
#include <cstdint>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "Runtime/BaseClasses/ClassRegistry.h"
#include "Runtime/Serialize/TypeTree.h"
#include "Runtime/ShaderAssets/CGProgram.h"
#include "tests/support/ClassRegistryBuilder.h"
#include "tests/support/LogCapture.h"
#include "tests/support/ObjectBytes.h"

namespace
{
class CGProgramTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        LogCapture quiet;
        ClassRegistryBuilder().Engine({RegisterClass_NamedObject, RegisterClass_CGProgram}).Build();
        m_Program = static_cast<CGProgram*>(
            CreateObjectOfClass(CGProgram::kClassID, 0, VORNA_MEMLABEL(BaseObject), kCreateObjectDefault));
        ASSERT_NE(m_Program, nullptr);
    }
    void TearDown() override
    {
        DeleteObject(m_Program);
        ClassRegistryBuilder::Teardown();
    }
    CGProgram* m_Program = nullptr;
};
} // namespace

TEST_F(CGProgramTest, IsRegisteredUnderTheTextAsset)
{
    EXPECT_EQ(m_Program->VirtualGetClassID(), 109);
    EXPECT_STREQ(m_Program->GetClassName(), "CGProgram");
    const ClassRecord* record = GetClassRecord(CGProgram::kClassID);
    ASSERT_NE(record, nullptr);
    ASSERT_NE(record->base, nullptr);
    EXPECT_EQ(record->base->classID, TextAsset::kClassID);
    EXPECT_EQ(record->className, "CGProgram");
    EXPECT_TRUE(IsDerivedFrom(CGProgram::kClassID, TextAsset::kClassID));
    EXPECT_EQ(m_Program->GetParsedName(), "");
}

TEST_F(CGProgramTest, ReadAndWrittenAgainItKeepsTheTextAssetFields)
{
    const std::vector<uint8_t> stored = {2, 0, 0, 0, 'c', 'g', 0,   0,                 // m_Name
                                         6, 0, 0, 0, 'G', 'L', 'S', 'L', 0, '!', 0, 0, // m_Script
                                         1, 0, 0, 0, 'p', 0,   0,   0};                // m_PathName
    ReadObjectBytes(*m_Program, stored);
    EXPECT_STREQ(m_Program->GetName(), "cg");
    EXPECT_EQ(m_Program->GetScriptBytes(), std::string("GLSL\0!", 6));
    EXPECT_EQ(m_Program->GetPathName(), "p");
    EXPECT_EQ(m_Program->GetParsedName(), "");
    EXPECT_EQ(WriteObjectBytes(*m_Program), stored);
}

TEST_F(CGProgramTest, TypeTreeIsTheTextAssetsUnderItsOwnName)
{
    TypeTree root;
    GenerateTypeTree(*m_Program, root);
    EXPECT_EQ(root.m_Type, "CGProgram");
    std::vector<std::string> names;
    for (const TypeTree& child : root.m_Children)
        names.push_back(child.m_Name + ":" + child.m_Type);
    EXPECT_EQ(names, (std::vector<std::string>{"m_Name:string", "m_Script:string", "m_PathName:string"}));
}
