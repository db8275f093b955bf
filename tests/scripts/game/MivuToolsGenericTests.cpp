// The tool box's generic helpers, each called through its instance's method record as the program does:
// sized child widgets above the parent's widgets, named child components, short type names, every object
// of a class, and the nearest component up the parents.
#include <string>

#include "UIToolkitFixture.h"
#include "libzentu/vm/Class.h"

namespace mivu_tools_generic_tests
{
using namespace ui_test;

std::string Text(zentu::vm::ManagedString* s)
{
    std::string out;
    for (int32_t i = 0; s != nullptr && i < s->length; ++i)
        out.push_back(char(s->chars[i]));
    return out;
}
const zentu::vm::ZentuMethod* Instance(uint32_t token) { return zentu::vm::ZentuMethodFromToken(token); }

class MivuToolsGenericTest : public UIToolkitTest
{
protected:
    VornaEngine_GameObject_t* Go(GameObject& g) { return Wrap<VornaEngine_GameObject_t>(&g); }
    static Transform* ParentOf(GameObject& g) { return g.GetTransform().GetParent(); }
};

// Under a parent whose widgets have depths 3 and 7 the new widget gets 8, the standard 100 x 100 size, the
// parent's layer, the parent's origin and a unit scale; under a parent without widgets its depth is 0.
TEST_F(MivuToolsGenericTest, SizedChildWidgetsGoAboveTheParentsWidgets)
{
    PanelRef panel = NewPanel();
    GameObject& parent = ObjectOf(panel);
    Material* m = NewMaterial("M");
    NewQuad(parent, m, 3, V3{0, 0, 0});
    NewQuad(parent, m, 7, V3{0, 0, 0}, 40, 20);
    parent.SetLayer(5);
    const auto* addQuad = Instance(zentu::gen::kToken_Game_MivuTools_AddSizedChildWidget_VornaEngine_GameObject_Game_FlatQuad);
    auto* quad = reinterpret_cast<QuadRef>(Game_MivuTools_AddSizedChildWidget_VornaEngine_GameObject_Object(Go(parent), addQuad));
    ASSERT_NE(quad, nullptr);
    EXPECT_EQ(quad->depthField, 8);
    EXPECT_EQ(quad->widthField, 100);
    EXPECT_EQ(quad->heightField, 100);
    GameObject& child = ObjectOf(quad);
    EXPECT_EQ(child.GetLayer(), 5);
    EXPECT_EQ(ParentOf(child), &parent.GetTransform());
    EXPECT_EQ(child.GetName(), std::string("Game.FlatQuad"));
    const Vector3f local = child.GetTransform().GetLocalPosition();
    EXPECT_FLOAT_EQ(local.x, 0.0f);
    EXPECT_FLOAT_EQ(local.y, 0.0f);
    EXPECT_FLOAT_EQ(local.z, 0.0f);
    EXPECT_FLOAT_EQ(child.GetTransform().GetLocalScale().x, 1.0f);

    GameObject& empty = Child(nullptr);
    const auto* addLabel = Instance(zentu::gen::kToken_Game_MivuTools_AddSizedChildWidget_VornaEngine_GameObject_Game_UILabel);
    auto* label = reinterpret_cast<Game_Widget_t*>(Game_MivuTools_AddSizedChildWidget_VornaEngine_GameObject_Object(Go(empty), addLabel));
    ASSERT_NE(label, nullptr);
    EXPECT_EQ(label->depthField, 0);
    EXPECT_TRUE(zentu::vm::ZentuObjectIsInstanceOf(reinterpret_cast<zentu::vm::ManagedObject*>(label),
                                                  zentu::vm::ZentuTypeFromIndex(zentu::gen::kType_Game_UILabel)));
    // A parent is needed for the depth search.
    EXPECT_EQ(test_support::RaisedClassBy([&] { Game_MivuTools_AddSizedChildWidget_VornaEngine_GameObject_Object(nullptr, addQuad); }),
              "NullReferenceException");
}

// A child component under a parent takes the parent's layer; without a parent it is made at the root.
TEST_F(MivuToolsGenericTest, ChildComponentsAreNamedAfterTheirClass)
{
    GameObject& parent = Child(nullptr, V3{10, 20, 0});
    parent.SetLayer(9);
    const auto* addPanel = Instance(zentu::gen::kToken_Game_MivuTools_AddChildComponent_VornaEngine_GameObject_Game_Panel);
    auto* panel = reinterpret_cast<PanelRef>(Game_MivuTools_AddChildComponent_VornaEngine_GameObject_Object(Go(parent), addPanel));
    ASSERT_NE(panel, nullptr);
    GameObject& child = ObjectOf(panel);
    EXPECT_EQ(child.GetName(), std::string("Game.Panel"));
    EXPECT_EQ(child.GetLayer(), 9);
    EXPECT_EQ(ParentOf(child), &parent.GetTransform());
    const Vector3f world = child.GetTransform().GetPosition();
    EXPECT_FLOAT_EQ(world.x, 10.0f);
    EXPECT_FLOAT_EQ(world.y, 20.0f);

    auto* alone = reinterpret_cast<PanelRef>(Game_MivuTools_AddChildComponent_VornaEngine_GameObject_Object(nullptr, addPanel));
    ASSERT_NE(alone, nullptr);
    EXPECT_EQ(ParentOf(ObjectOf(alone)), nullptr);
    EXPECT_EQ(ObjectOf(alone).GetName(), std::string("Game.Panel"));
}

// The engine's namespace is dropped (12 characters); a type text with neither prefix comes back whole.
TEST_F(MivuToolsGenericTest, ShortTypeNamesDropTheEnginesNamespace)
{
    EXPECT_EQ(Text(Game_MivuTools_ShortTypeNameOf_Object(Instance(zentu::gen::kToken_Game_MivuTools_ShortTypeNameOf_VornaEngine_Camera))),
              "Camera");
    EXPECT_EQ(Text(Game_MivuTools_ShortTypeNameOf_Object(Instance(zentu::gen::kToken_Game_MivuTools_ShortTypeNameOf_Game_FlatQuad))),
              "Game.FlatQuad");
}

// Every panel the engine's search finds, in an array of panels.
TEST_F(MivuToolsGenericTest, EveryObjectOfAClassComesBackAsAnArrayOfThatClass)
{
    const auto* findPanels = Instance(zentu::gen::kToken_Game_MivuTools_FindAllOfType_Game_Panel);
    zentu::vm::ManagedArray* before = Game_MivuTools_FindAllOfType_Object(findPanels);
    const uint32_t already = before == nullptr ? 0 : zentu::vm::ZentuArrayGetLength(before);
    PanelRef made[3] = {NewPanel(), NewPanel(), NewPanel()};
    zentu::vm::ManagedArray* found = Game_MivuTools_FindAllOfType_Object(findPanels);
    ASSERT_NE(found, nullptr);
    ASSERT_EQ(zentu::vm::ZentuArrayGetLength(found), already + 3);
    EXPECT_EQ(zentu::vm::ZentuObjectGetClass(reinterpret_cast<zentu::vm::ManagedObject*>(found)),
              zentu::vm::ZentuClassGetArrayClass(zentu::vm::ZentuTypeFromIndex(zentu::gen::kType_Game_Panel), 1));
    for (PanelRef panel : made)
    {
        bool listed = false;
        for (uint32_t i = 0; i < zentu::vm::ZentuArrayGetLength(found); ++i)
            listed |= *static_cast<PanelRef*>(zentu::vm::ZentuArrayGetElementAddress(found, sizeof(void*), int32_t(i))) == panel;
        EXPECT_TRUE(listed);
    }
}

// The start's own component first, else the nearest parent's; null at the root, for null and for a
// destroyed start; the component form starts from the component's object.
TEST_F(MivuToolsGenericTest, TheNearestComponentUpTheParents)
{
    const auto* upward = Instance(zentu::gen::kToken_Game_MivuTools_FindComponentUpward_VornaEngine_GameObject_Game_Panel);
    const auto* upwardFrom = Instance(zentu::gen::kToken_Game_MivuTools_FindComponentUpwardFrom_VornaEngine_Component_Game_Panel);
    PanelRef outer = NewPanel();
    GameObject& middle = Child(&ObjectOf(outer));
    PanelRef inner = NewPanel(&middle);
    GameObject& leaf = Child(&ObjectOf(inner));
    GameObject& plain = Child(&middle);
    auto find = [&](GameObject* start) {
        return reinterpret_cast<PanelRef>(Game_MivuTools_FindComponentUpward_VornaEngine_GameObject_Object(
            start == nullptr ? nullptr : Go(*start), upward));
    };
    EXPECT_EQ(find(&ObjectOf(inner)), inner);
    EXPECT_EQ(find(&leaf), inner);
    EXPECT_EQ(find(&plain), outer);
    EXPECT_EQ(find(&middle), outer);
    EXPECT_EQ(find(nullptr), nullptr);
    GameObject& lonely = Child(nullptr);
    EXPECT_EQ(find(&lonely), nullptr);
    Material* m = NewMaterial("M");
    QuadRef quad = NewQuad(leaf, m, 1, V3{0, 0, 0});
    EXPECT_EQ(reinterpret_cast<PanelRef>(Game_MivuTools_FindComponentUpwardFrom_VornaEngine_Component_Object(
                  reinterpret_cast<VornaEngine_Component_t*>(quad), upwardFrom)),
              inner);
    EXPECT_EQ(Game_MivuTools_FindComponentUpwardFrom_VornaEngine_Component_Object(nullptr, upwardFrom), nullptr);
    VornaEngine_GameObject_t* doomed = Go(lonely);
    Call_VornaEngine_Object_DestroyImmediate_VornaEngine_Object(reinterpret_cast<VornaEngine_Object_t*>(doomed));
    EXPECT_EQ(Game_MivuTools_FindComponentUpward_VornaEngine_GameObject_Object(doomed, upward), nullptr);
}

} // namespace mivu_tools_generic_tests
