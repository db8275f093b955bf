// The UI toolkit's tool box: depth shifting and compaction, hit depths, branches activated child by
// child, type names and hierarchy paths, files under the persistent data path (names that would leave it
// refused), and the UI sound volume kept in the preferences.
#include <string>

#include "UIToolkitFixture.h"
#include "scripts/game/tween/TweenSupport.h"

namespace ui_tools_tests
{
using namespace ui_test;

std::string Text(zentu::vm::ManagedString* s)
{
    std::string out;
    for (int32_t i = 0; s != nullptr && i < s->length; ++i)
        out.push_back(char(s->chars[i]));
    return out;
}
zentu::vm::ManagedString* Managed(const char* text) { return zentu::vm::ZentuStringNewFromCString(text); }
class UIToolsTest : public UIToolkitTest
{
protected:
    VornaEngine_GameObject_t* Go(GameObject& g) { return Wrap<VornaEngine_GameObject_t>(&g); }
};

// Panel depths 5, 5, 9, -3 compact to 1, 1, 2, 0; raising the first panel's object moves every panel on it
// and below it by 1000 before compacting, so it ends in front.
TEST_F(UIToolsTest, DepthsShiftAndCompact)
{
    PanelRef panels[4];
    const int32_t depths[4] = {5, 5, 9, -3};
    for (int32_t i = 0; i < 4; ++i)
    {
        panels[i] = NewPanel();
        panels[i]->depthField = depths[i];
    }
    Frames(1);
    Call_Game_MivuTools_CompactPanelDepths();
    const int32_t compacted[4] = {1, 1, 2, 0};
    for (int32_t i = 0; i < 4; ++i)
        EXPECT_EQ(panels[i]->depthField, compacted[i]) << i;

    EXPECT_EQ(Call_Game_MivuTools_ShiftDepth_VornaEngine_GameObject_Int32(nullptr, 3), 0);
    Call_Game_MivuTools_RaiseToFront_VornaEngine_GameObject(Go(ObjectOf(panels[3])));
    EXPECT_EQ(panels[3]->depthField, 2) << "from the back to the front: 1, 1, 2, 1000 compact to 0, 0, 1, 2";
    EXPECT_EQ(panels[0]->depthField, 0);
    EXPECT_EQ(panels[2]->depthField, 1);

    // Widgets: depths 4, 8, 8 under one panel; lowering the last widget puts it at the back.
    Material* m = NewMaterial("M");
    GameObject& holder = ObjectOf(panels[0]);
    QuadRef a = NewQuad(holder, m, 4, V3{0, 0, 0});
    QuadRef b = NewQuad(holder, m, 8, V3{0, 0, 0});
    QuadRef c = NewQuad(holder, m, 8, V3{0, 0, 0});
    Frames(1);
    EXPECT_EQ(Call_Game_MivuTools_NextFreeDepth_VornaEngine_GameObject(Go(holder)), 9);
    EXPECT_EQ(Call_Game_MivuTools_HitDepth_VornaEngine_GameObject(Go(ObjectOf(a))), 4) << "a widget on the object";
    EXPECT_EQ(Call_Game_MivuTools_ShiftDepth_VornaEngine_GameObject_Int32(Go(ObjectOf(c)), -1000), 2);
    Call_Game_MivuTools_CompactWidgetDepths();
    EXPECT_EQ(c->depthField, 0);
    EXPECT_EQ(a->depthField, 1);
    EXPECT_EQ(b->depthField, 2);
}

// Activating a branch stops at an object one of whose children is already active; otherwise it goes on
// down. Type names drop the toolkit's and the engine's namespaces; paths join names outermost first.
TEST_F(UIToolsTest, BranchesNamesAndPaths)
{
    GameObject& top = Child(nullptr);
    GameObject& left = Child(&top);
    GameObject& right = Child(&top);
    GameObject& deep = Child(&left);
    for (GameObject* g : {&top, &left, &right, &deep})
        Call_VornaEngine_GameObject_SetActive_Boolean(Go(*g), false);
    Call_VornaEngine_GameObject_SetActive_Boolean(Go(right), true);
    Call_Game_MivuTools_ActivateBranch_VornaEngine_Transform(TransformOf(top));
    EXPECT_TRUE(Call_VornaEngine_GameObject_get_activeSelf(Go(top)));
    EXPECT_FALSE(Call_VornaEngine_GameObject_get_activeSelf(Go(left))) << "a child was already active";

    Call_VornaEngine_GameObject_SetActive_Boolean(Go(right), false);
    Call_Game_MivuTools_ActivateBranch_VornaEngine_Transform(TransformOf(top));
    EXPECT_TRUE(Call_VornaEngine_GameObject_get_activeSelf(Go(left)));
    EXPECT_TRUE(Call_VornaEngine_GameObject_get_activeSelf(Go(right)));
    EXPECT_TRUE(Call_VornaEngine_GameObject_get_activeSelf(Go(deep)));
    Call_Game_MivuTools_SetChildrenActive_VornaEngine_GameObject_Boolean(Go(top), false);
    EXPECT_FALSE(Call_VornaEngine_GameObject_get_activeSelf(Go(left)));
    EXPECT_TRUE(Call_VornaEngine_GameObject_get_activeSelf(Go(deep))) << "only the children themselves";

    Call_VornaEngine_Object_set_name_String(Go(top), Managed("Top"));
    Call_VornaEngine_Object_set_name_String(Go(left), Managed("Left"));
    Call_VornaEngine_Object_set_name_String(Go(deep), Managed("Deep"));
    EXPECT_EQ(Text(Call_Game_MivuTools_HierarchyPath_VornaEngine_GameObject(Go(deep))), "Top/Left/Deep");
    EXPECT_EQ(Call_Game_MivuTools_TopmostObject_VornaEngine_GameObject(Go(deep)), Go(top));

    EXPECT_EQ(Text(Call_Game_MivuTools_ShortTypeName_Object(nullptr)), "Null");
    PanelRef panel = NewPanel();
    EXPECT_EQ(Text(Call_Game_MivuTools_ShortTypeName_Object(reinterpret_cast<zentu::vm::ManagedObject*>(panel))), "Panel");
    EXPECT_EQ(Text(Call_Game_MivuTools_ShortTypeName_Object(reinterpret_cast<zentu::vm::ManagedObject*>(TransformOf(top)))), "Transform");
    EXPECT_EQ(Text(Call_Game_MivuTools_ShortTypeName_Object(reinterpret_cast<zentu::vm::ManagedObject*>(Managed("x")))), "System.String");

    Call_Game_MivuTools_SetLayerRecursive_VornaEngine_GameObject_Int32(Go(top), 5);
    EXPECT_EQ(Call_VornaEngine_GameObject_get_layer(Go(deep)), 5);
    EXPECT_EQ(Call_VornaEngine_GameObject_get_layer(Go(top)), 5);
}

// Files: written, read back, deleted by writing nothing (also when there is none); a name with folder
// parts is refused both ways.
TEST_F(UIToolsTest, FilesStayInThePersistentFolder)
{
    EmptySave::Use();
    auto* bytes = tween::NewArray(zentu::gen::kType_System_Byte, 3);
    for (int32_t i = 0; i < 3; ++i)
        tween::At<uint8_t>(bytes, i) = uint8_t(10 + i);
    ASSERT_TRUE(Call_Game_MivuTools_get_canUseFiles());
    EXPECT_TRUE(Call_Game_MivuTools_WriteFile_String_ByteArray(Managed("ui-test.bin"), bytes));
    auto* back = Call_Game_MivuTools_ReadFile_String(Managed("ui-test.bin"));
    ASSERT_NE(back, nullptr);
    ASSERT_EQ(tween::Length(back), 3);
    EXPECT_EQ(tween::At<uint8_t>(back, 2), 12);
    EXPECT_TRUE(Call_Game_MivuTools_WriteFile_String_ByteArray(Managed("ui-test.bin"), nullptr));
    EXPECT_EQ(Call_Game_MivuTools_ReadFile_String(Managed("ui-test.bin")), nullptr);
    EXPECT_TRUE(Call_Game_MivuTools_WriteFile_String_ByteArray(Managed("ui-test.bin"), nullptr)) << "no file to delete";

    for (const char* name : {"../escape.bin", "sub/inner.bin", "..", "", "c:evil"})
    {
        EXPECT_FALSE(Call_Game_MivuTools_WriteFile_String_ByteArray(Managed(name), bytes)) << name;
        EXPECT_EQ(Call_Game_MivuTools_ReadFile_String(Managed(name)), nullptr) << name;
    }
}

// The UI sound volume: 1 until set, kept in the preferences; a missing clip plays nothing.
TEST_F(UIToolsTest, SoundVolumeIsAPreference)
{
    EmptySave::Use();
    auto* s = Statics_Game_MivuTools();
    s->volumeLoaded = false;
    s->volume = 1.0f;
    EXPECT_EQ(Call_Game_MivuTools_get_effectsVolume(), 1.0f);
    Call_Game_MivuTools_set_effectsVolume_Single(0.25f);
    s->volumeLoaded = false;
    s->volume = 1.0f;
    EXPECT_EQ(Call_Game_MivuTools_get_effectsVolume(), 0.25f) << "read back from the preferences";
    EXPECT_EQ(Call_Game_MivuTools_PlayClip_VornaEngine_AudioClip(nullptr), nullptr);
    s->volumeLoaded = false;
    s->volume = 1.0f;
}

// A widget's box collider covers its draw rectangle and follows its size once the tools made it; the panel
// carries a kinematic body without gravity.
TEST_F(UIToolsTest, BoxCollidersFitWidgetsAndPanelsCarryAKinematicBody)
{
    PanelRef panel = NewPanel();
    Material* m = NewMaterial("M");
    QuadRef quad = NewQuad(ObjectOf(panel), m, 1, V3{0, 0, 0}, 100, 60);
    quad->pivotField = 6; // bottom-left: 0..100 x 0..60
    Frames(1);
    auto* box = Call_Game_MivuTools_EnsureBoxCollider_VornaEngine_GameObject(Go(ObjectOf(quad)));
    ASSERT_NE(box, nullptr);
    auto* native = NativeOf<BoxCollider>(box);
    EXPECT_EQ(native->GetCenter(), Vector3f(50, 30, 0));
    EXPECT_EQ(native->GetSize(), Vector3f(100, 60, 0));
    EXPECT_TRUE(quad->fitBoxCollider);
    Call_Game_Widget_set_width_Int32(quad, 80);
    EXPECT_EQ(native->GetSize(), Vector3f(80, 60, 0));
    EXPECT_EQ(native->GetCenter(), Vector3f(40, 30, 0));
    EXPECT_EQ(Call_Game_MivuTools_EnsureBoxCollider_VornaEngine_GameObject(Go(ObjectOf(quad))), box) << "the same box again";

    auto* body = static_cast<Rigidbody*>(ObjectOf(panel).QueryComponentByClassID(Rigidbody::kClassID));
    ASSERT_NE(body, nullptr);
    EXPECT_TRUE(body->GetIsKinematic());
    EXPECT_FALSE(body->GetUseGravity());
}

} // namespace ui_tools_tests
