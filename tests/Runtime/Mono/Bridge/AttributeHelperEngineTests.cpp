// AttributeHelperEngine's three answers over the fixture's attributed script classes, and the engine's
// AddComponent using them: required components added first, a second single-instance component refused.
// The attributes' own members (default values, rules, menu paths) as scripts read them.
#include "tests/Runtime/Mono/Bridge/GameObjectScriptFixture.h"
#include "tests/support/LoggedErrors.h"

namespace
{

class AttributeHelperEngineTest : public GameObjectScriptTest
{
protected:
    static TypeRef Script(int32_t typeIndex) { return TypeOf(typeIndex); }
    // The answer of GetRequiredComponents as type indices of the fixture program (-1 for a null slot).
    static std::vector<TypeRef> Required(int32_t typeIndex)
    {
        std::vector<TypeRef> types;
        zentu::vm::ManagedArray* array =
            Call_VornaEngine_AttributeHelperEngine_GetRequiredComponents_System_Type(TypeOf(typeIndex));
        if (array == nullptr)
            return {reinterpret_cast<TypeRef>(-1)};
        EXPECT_TRUE(IsArrayOf(array, zentu::gen::kType_System_Type));
        for (uint32_t i = 0; i < zentu::vm::ZentuApiArrayLength(array); ++i)
            types.push_back(*static_cast<TypeRef*>(
                zentu::vm::ZentuArrayGetElementAddress(array, sizeof(void*), static_cast<int32_t>(i))));
        return types;
    }
    static TypeRef None() { return reinterpret_cast<TypeRef>(-1); }
};

TEST_F(AttributeHelperEngineTest, RequiredComponents)
{
    using namespace zentu::gen;
    const TypeRef rigidbody2D = TypeOf(kType_VornaEngine_Rigidbody2D);
    // One attribute on a class right under MonoBehaviour: its three slots, nulls included.
    EXPECT_EQ(Required(kType_Scripts_Glider), (std::vector<TypeRef>{rigidbody2D, nullptr, nullptr}));
    // Two attributes on such a class: the non-null types of both.
    EXPECT_EQ(Required(kType_Scripts_Hoverer),
              (std::vector<TypeRef>{rigidbody2D, TypeOf(kType_VornaEngine_BoxCollider)}));
    // A class under another: its own attribute's types first, then its base's.
    EXPECT_EQ(Required(kType_Scripts_Crawler),
              (std::vector<TypeRef>{TypeOf(kType_VornaEngine_BoxCollider), TypeOf(kType_VornaEngine_Rigidbody)}));
    EXPECT_EQ(Required(kType_Scripts_Burrower),
              (std::vector<TypeRef>{TypeOf(kType_VornaEngine_BoxCollider), TypeOf(kType_VornaEngine_Rigidbody)}));
    // The base alone, right under MonoBehaviour, gives its slots.
    EXPECT_EQ(Required(kType_Scripts_Grounded),
              (std::vector<TypeRef>{TypeOf(kType_VornaEngine_Rigidbody), nullptr, nullptr}));
    EXPECT_EQ(Required(kType_Scripts_Pilot),
              (std::vector<TypeRef>{rigidbody2D, TypeOf(kType_Scripts_Helper), TypeOf(kType_Scripts_Unlisted)}));
    // No requirement, MonoBehaviour itself and null: null.
    EXPECT_EQ(Required(kType_Scripts_Helper), (std::vector<TypeRef>{None()}));
    EXPECT_EQ(Required(kType_VornaEngine_MonoBehaviour), (std::vector<TypeRef>{None()}));
    EXPECT_EQ(Call_VornaEngine_AttributeHelperEngine_GetRequiredComponents_System_Type(nullptr), nullptr);
}

TEST_F(AttributeHelperEngineTest, SingleInstanceAndEditModeAnswers)
{
    using namespace zentu::gen;
    auto disallowing = [](int32_t typeIndex)
    {
        return Call_VornaEngine_AttributeHelperEngine_GetParentTypeDisallowingMultipleInclusion_System_Type(
            TypeOf(typeIndex));
    };
    // The most basic carrier of the chain, not the class itself.
    EXPECT_EQ(disallowing(kType_Scripts_MoreUnique), TypeOf(kType_Scripts_Unique));
    EXPECT_EQ(disallowing(kType_Scripts_UniqueLeaf), TypeOf(kType_Scripts_Unique));
    EXPECT_EQ(disallowing(kType_Scripts_Unique), TypeOf(kType_Scripts_Unique));
    EXPECT_EQ(disallowing(kType_Scripts_Helper), nullptr);
    EXPECT_EQ(disallowing(kType_VornaEngine_MonoBehaviour), nullptr);
    EXPECT_EQ(Call_VornaEngine_AttributeHelperEngine_GetParentTypeDisallowingMultipleInclusion_System_Type(nullptr),
              nullptr);

    auto editor = [](int32_t typeIndex)
    { return Call_VornaEngine_AttributeHelperEngine_CheckIsEditorScript_System_Type(TypeOf(typeIndex)); };
    EXPECT_TRUE(editor(kType_Scripts_GridTool));
    EXPECT_TRUE(editor(kType_Scripts_SnapTool));
    EXPECT_FALSE(editor(kType_Scripts_Helper));
    EXPECT_FALSE(editor(kType_VornaEngine_MonoBehaviour));
    EXPECT_FALSE(Call_VornaEngine_AttributeHelperEngine_CheckIsEditorScript_System_Type(nullptr));
}

TEST_F(AttributeHelperEngineTest, AddComponentUsesTheAnswers)
{
    ExpectLoggedError("Can't add component");
    for (const char* name : {"Burrower", "Unique", "MoreUnique", "UniqueLeaf", "Glider"})
        NamedScript(name);
    GameObject& holder = Named("Crate");
    GameObjectRef crate = Wrap<VornaEngine_GameObject_t>(&holder);
    // The required Rigidbody and BoxCollider come first.
    ASSERT_NE(Call_VornaEngine_GameObject_AddComponent_System_Type(crate, TypeOf(zentu::gen::kType_Scripts_Burrower)),
              nullptr);
    EXPECT_EQ(ComponentClassIDs(holder), (IDs{4, 65, 54, 114}));
    // A second component of the chain under Unique is refused; the message names the most basic class.
    ASSERT_NE(Call_VornaEngine_GameObject_AddComponent_System_Type(crate, TypeOf(zentu::gen::kType_Scripts_MoreUnique)),
              nullptr);
    LogCapture log;
    EXPECT_EQ(Call_VornaEngine_GameObject_AddComponent_System_Type(crate, TypeOf(zentu::gen::kType_Scripts_UniqueLeaf)),
              nullptr);
    EXPECT_EQ(Call_VornaEngine_GameObject_AddComponent_String(crate, Str("Unique")), nullptr);
    EXPECT_EQ(log.Count("Can't add 'UniqueLeaf' to Crate because a 'MoreUnique' is already added to the game object!\n"
                        "A GameObject can only contain one 'Unique' component"),
              1)
        << log.Text();
    EXPECT_EQ(log.Count("Can't add 'Unique' to Crate because a 'MoreUnique' is already added to the game object!\n"
                        "A GameObject can only contain one 'Unique' component"),
              1)
        << log.Text();
    // Glider needs a Rigidbody2D, which conflicts with the Rigidbody: refused before anything is added.
    EXPECT_EQ(Call_VornaEngine_GameObject_AddComponent_System_Type(crate, TypeOf(zentu::gen::kType_Scripts_Glider)),
              nullptr);
    EXPECT_EQ(ComponentClassIDs(holder), (IDs{4, 65, 54, 114, 114}));
}

TEST_F(AttributeHelperEngineTest, AttributeMembers)
{
    // Read through reflection as a script would: the menu attribute of GridTool with its order.
    zentu::vm::ManagedArray* attributes = Call_System_Reflection_MemberInfo_GetCustomAttributes_System_Type_Boolean(
        TypeOf(zentu::gen::kType_Scripts_GridTool), TypeOf(zentu::gen::kType_VornaEngine_ComponentMenuAttribute),
        false);
    ASSERT_EQ(zentu::vm::ZentuApiArrayLength(attributes), 1u);
    auto* menu = Cast_VornaEngine_ComponentMenuAttribute(
        *static_cast<zentu::vm::ManagedObject**>(zentu::vm::ZentuArrayGetElementAddress(attributes, sizeof(void*), 0)));
    EXPECT_EQ(Text(menu->menuPath), "Tools/Grid");
    EXPECT_EQ(menu->order, 3);
    auto* plainMenu = New_VornaEngine_ComponentMenuAttribute_String(Str("Misc"));
    EXPECT_EQ(plainMenu->order, 0);

    // Default values compare by their stored objects; a null one equals only another null one.
    auto* infinity = New_VornaEngine_ParameterDefaultAttribute_String(Str("Mathf.Infinity"));
    auto* same = New_VornaEngine_ParameterDefaultAttribute_String(Str("Mathf.Infinity"));
    auto* other = New_VornaEngine_ParameterDefaultAttribute_String(Str("-1"));
    auto* empty = New_VornaEngine_ParameterDefaultAttribute_String(nullptr);
    auto* alsoEmpty = New_VornaEngine_ParameterDefaultAttribute_String(nullptr);
    auto object = [](void* p) { return reinterpret_cast<zentu::vm::ManagedObject*>(p); };
    EXPECT_EQ(Text(reinterpret_cast<zentu::vm::ManagedString*>(
                  Call_VornaEngine_ParameterDefaultAttribute_get_Value(infinity))),
              "Mathf.Infinity");
    EXPECT_TRUE(Call_VornaEngine_ParameterDefaultAttribute_Equals_Object(infinity, object(same)));
    EXPECT_FALSE(Call_VornaEngine_ParameterDefaultAttribute_Equals_Object(infinity, object(other)));
    EXPECT_FALSE(Call_VornaEngine_ParameterDefaultAttribute_Equals_Object(infinity, object(empty)));
    EXPECT_FALSE(Call_VornaEngine_ParameterDefaultAttribute_Equals_Object(empty, object(infinity)));
    EXPECT_TRUE(Call_VornaEngine_ParameterDefaultAttribute_Equals_Object(empty, object(alsoEmpty)));
    EXPECT_FALSE(Call_VornaEngine_ParameterDefaultAttribute_Equals_Object(infinity, nullptr));
    EXPECT_FALSE(Call_VornaEngine_ParameterDefaultAttribute_Equals_Object(infinity, object(Str("Mathf.Infinity"))));
    EXPECT_EQ(Call_VornaEngine_ParameterDefaultAttribute_GetHashCode(infinity),
              Call_System_String_GetHashCode(reinterpret_cast<System_String_t*>(Str("Mathf.Infinity"))));
    EXPECT_EQ(Call_VornaEngine_ParameterDefaultAttribute_GetHashCode(empty), Call_System_Object_GetHashCode(empty));

    // A rule value is stored as its name; a text as it is.
    EXPECT_EQ(Text(Call_VornaEngine_MethodRuleAttribute_ToString(
                  New_VornaEngine_MethodRuleAttribute_VornaEngine_MethodRule(1))),
              "MainThreadOnly");
    EXPECT_EQ(
        Text(Call_VornaEngine_MethodRuleAttribute_ToString(New_VornaEngine_MethodRuleAttribute_String(Str("custom")))),
        "custom");
    EXPECT_EQ(Text(New_VornaEngine_Serialization_FormerlySerializedAsAttribute_String(Str("m_Selected"))->oldName),
              "m_Selected");
    auto* range = New_VornaEngine_FieldRangeAttribute_Single_Single(1.0f, 5.0f);
    EXPECT_EQ(range->min, 1.0f);
    EXPECT_EQ(range->max, 5.0f);
}

} // namespace
