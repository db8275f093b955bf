// The text mesh from the script API: its text read and written through the engine component, a changed
// text laid out again and an equal one left alone, a null text as the empty one, and a destroyed
// component raising the null-reference error.
#include <string>

#include "Runtime/Mesh/Mesh.h"
#include "Runtime/Text/Font.h"
#include "Runtime/Text/TextMesh.h"
#include "Runtime/Text/TextMeshGenerator.h"
#include "Runtime/Textures/Texture2D.h"
#include "tests/Runtime/Mono/Bridge/GameObjectScriptFixture.h"

namespace
{
class TextMeshScriptTest : public GameObjectScriptTest
{
protected:
    void RegisterExtraClasses() override
    {
        GameObjectScriptTest::RegisterExtraClasses();
        RegisterClass_Mesh();
        RegisterClass_Texture();
        RegisterClass_Texture2D();
        RegisterClass_Font();
        RegisterClass_TextMesh();
    }
    void TearDown() override
    {
        CachedTextMesh::Flush();
        GameObjectScriptTest::TearDown();
    }
};
} // namespace

TEST_F(TextMeshScriptTest, TheTextCrossesAsUTF8AndOnlyAChangeLaysItOutAgain)
{
    GameObject& holder = NewGameObject();
    std::string error;
    auto* textMesh = static_cast<TextMesh*>(AddComponentUnchecked(holder, TextMesh::kClassID, nullptr, nullptr, &error));
    ASSERT_NE(textMesh, nullptr) << error;
    auto* script = Wrap<VornaEngine_TextMesh_t>(textMesh);

    const int32_t before = textMesh->GetRebuildCount();
    Call_VornaEngine_TextMesh_set_text_String(script, Str("Grüße"));
    EXPECT_EQ(textMesh->GetText(), "Gr\xC3\xBC\xC3\x9F" "e");
    EXPECT_EQ(Text(Call_VornaEngine_TextMesh_get_text(script)), "Grüße");
    EXPECT_EQ(textMesh->GetRebuildCount(), before + 1);
    Call_VornaEngine_TextMesh_set_text_String(script, Str("Grüße"));
    EXPECT_EQ(textMesh->GetRebuildCount(), before + 1) << "an equal text is not laid out again";
    Call_VornaEngine_TextMesh_set_text_String(script, nullptr);
    EXPECT_EQ(textMesh->GetText(), "");
    EXPECT_EQ(Text(Call_VornaEngine_TextMesh_get_text(script)), "");

    DestroyObjectImmediate(textMesh, true);
    EXPECT_EQ(Raised([&] { Call_VornaEngine_TextMesh_get_text(script); }).rfind("NullReferenceException", 0), 0u);
}
