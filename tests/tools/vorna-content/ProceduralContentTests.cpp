// The content builder's procedural objects: an archive drawn from the brick graph, textures and a material
// whose inputs come from the package by name, written with their classes; what it refuses.
#include <gtest/gtest.h>

#include <filesystem>
#include <string>

#include "Platform/Substance/SubstanceKit.h"
#include "Runtime/Files/FileSystem.h"
#include "Runtime/Serialize/SerializedFile.h"
#include "Runtime/Substance/ProceduralMaterial.h"
#include "tools/vorna-content/ContentBuilder.h"
#include "tools/vorna-content/ContentDeclaration.h"
#include "tests/support/TestTempFolder.h"

namespace
{
// Gives each test an initialised content environment and a temporary folder of its own, and runs
// declaration text through parsing and building.
class ProceduralContentTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        InitializeContentEnvironment();
        m_Folder = MakeTestTempFolder("vorna-procedural-content");
        // A fatal failure here makes GoogleTest skip the test body, so nothing is built with an
        // empty folder path; TearDown still runs.
        ASSERT_FALSE(m_Folder.empty());
    }
    void TearDown() override
    {
        CleanupContentEnvironment();
        std::error_code error;
        // The error_code overload reports a failed removal through its argument instead of
        // throwing, and the result is ignored so that leftover files do not fail a test.
        std::filesystem::remove_all(m_Folder, error);
    }
    bool Build(const std::string& text, std::string& error)
    {
        ContentDeclaration declaration;
        // Building starts only if parsing succeeded, and both steps report through the same error
        // string.
        return ParseContentDeclaration(text, declaration, error) && BuildContent(declaration, m_Folder, error);
    }
    std::string m_Folder;
};

const char* kBricks = "file procedural\n"
                      " object 1 SubstanceArchive Bricks\n"
                      "  graph bricks\n"
                      " object 2 ProceduralTexture BricksDiffuse\n"
                      "  output 1\n"
                      "  alphaGrayscale 0\n"
                      " object 3 ProceduralTexture BricksNormal\n"
                      "  output 2\n"
                      "  packing 4\n"
                      " object 4 ProceduralMaterial BrickMaterial\n"
                      "  package 1\n"
                      "  texture 2\n"
                      "  texture 3\n"
                      "  behaviour 4\n"
                      "  flags 4\n"
                      "  hash 1 2 3 4 5 6 7 8 9 10 11 12 13 14 15 16\n"
                      "  input $outputsize\n"
                      "  input $time\n"
                      "  input rows\n";
} // namespace

TEST_F(ProceduralContentTest, WritesTheArchiveTexturesAndMaterial)
{
    std::string error;
    ASSERT_TRUE(Build(kBricks, error)) << error;
    SerializedFile file;
    ResourceImageGroup images;
    // Opens the built file directly and checks the class id recorded for each object number,
    // without loading the objects.
    ASSERT_TRUE(file.InitializeRead(JoinPath(m_Folder, "procedural"), images, 4096, 2, 0, 0));
    EXPECT_EQ(184, file.GetClassID(1));
    EXPECT_EQ(186, file.GetClassID(2));
    EXPECT_EQ(186, file.GetClassID(3));
    EXPECT_EQ(185, file.GetClassID(4));
}

// A material property may name a generated texture; a reference the builder resolves after the object is
// reported at the object's line.
TEST_F(ProceduralContentTest, MaterialPropertyTakesAGeneratedTextureAndRefusesOtherObjects)
{
    std::string error;
    ASSERT_TRUE(Build(std::string(kBricks) + "  texture _MainTex 2\n", error)) << error;
    EXPECT_FALSE(Build(std::string(kBricks) + "  texture _MainTex 1\n", error));
    EXPECT_EQ("line 10: cannot set texture to '_MainTex 1' on ProceduralMaterial", error);
}

TEST_F(ProceduralContentTest, RefusesUnknownGraphsInputsAndValues)
{
    // "rows" is a valid input in kBricks, but here the material has no package to find it in.
    // "tint" does have a package, whose graph offers no such input.
    const std::pair<const char*, const char*> cases[] = {
        {"file a\n object 1 SubstanceArchive\n  graph marble\n", "line 2: cannot set graph to 'marble' on SubstanceArchive"},
        {"file a\n object 1 SubstanceArchive\n  graph bricks\n object 2 ProceduralMaterial\n  package 1\n  input tint\n",
         "line 4: cannot set input to 'tint' on ProceduralMaterial"},
        {"file a\n object 1 ProceduralMaterial\n  input rows\n", "line 2: cannot set input to 'rows' on ProceduralMaterial"},
        {"file a\n object 1 ProceduralMaterial\n  behaviour 6\n", "line 2: cannot set behaviour to '6' on ProceduralMaterial"},
        {"file a\n object 1 ProceduralTexture\n  format 4\n", "line 2: cannot set format to '4' on ProceduralTexture"},
        {"file a\n object 1 ProceduralTexture\n  output 0\n", "line 2: cannot set output to '0' on ProceduralTexture"},
    };
    for (const auto& [text, message] : cases)
    {
        std::string error;
        EXPECT_FALSE(Build(text, error)) << text;
        // One side is a C string and the other a std::string, so this compares the text, not
        // pointers.
        EXPECT_EQ(message, error) << text;
    }
}
