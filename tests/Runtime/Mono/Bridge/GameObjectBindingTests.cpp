// VornaEngine.GameObject from script code over real engine objects: creation with a name and component
// types, AddComponent by type, generic and name (and from a script's Start), tags, layers, activation,
// the searches by path and tag, and a destroyed game object used from script code.
#include "tests/Runtime/Mono/Bridge/GameObjectScriptFixture.h"

namespace
{

// Adds nothing to the base fixture. The derivation gives these tests a suite name of their own,
// while the base's SetUp and TearDown start and stop a script world with the extra engine classes
// around each test.
class GameObjectBindingTest : public GameObjectScriptTest
{
};

// Checks the three managed constructors against the native objects they make. Component lists are
// compared as class IDs: 50 is the fixture's Rigidbody2D, 114 the script component, and 4 the
// component a new game object has without asking for it.
TEST_F(GameObjectBindingTest, CreatedWithANameAndComponentTypesInArrayOrder)
{
    NamedScript("Helper");
    GameObjectRef built = New_VornaEngine_GameObject_String_System_TypeArray(
        Str("Built"),
        Types({TypeOf(zentu::gen::kType_VornaEngine_Rigidbody2D), TypeOf(zentu::gen::kType_Scripts_Helper)}));
    // The constructor ran in managed code, so the fixture does not know the object yet. Track
    // looks up the native object behind the wrapper and adds it to the list the fixture destroys.
    // Every object made through the API in this test is passed through it.
    GameObject& native = Track(built);
    EXPECT_STREQ(native.GetName(), "Built");
    // The type array held Rigidbody2D and then Helper, so they follow the initial component as
    // indices 1 and 2. The next check relies on that when it reads the script class at index 2.
    EXPECT_EQ(ComponentClassIDs(native), (IDs{4, 50, 114}));
    EXPECT_EQ(MonoBehaviourGetScriptClass(*native.GetComponentPtrAtIndex(2)), Class("Helper"));
    EXPECT_TRUE(native.IsActive());
    // The managed object that ran the constructor is the game object's wrapper.
    EXPECT_EQ(GetOrCreateManagedWrapper(&native), reinterpret_cast<ScriptingObjectPtr>(built));
    EXPECT_EQ(Call_VornaEngine_GameObject_get_gameObject(built), built);

    // An empty array is a valid request for no extra components, unlike the null array further
    // down, which raises.
    GameObject& empty = Track(New_VornaEngine_GameObject_String_System_TypeArray(Str("Empty"), Types({})));
    EXPECT_EQ(ComponentClassIDs(empty), (IDs{4}));
    GameObject& unnamed = Track(New_VornaEngine_GameObject());
    EXPECT_STREQ(unnamed.GetName(), "New Game Object");
    EXPECT_EQ(ComponentClassIDs(unnamed), (IDs{4}));
    EXPECT_STREQ(Track(New_VornaEngine_GameObject_String(Str("Named"))).GetName(), "Named");

    // A null type list raises after the game object was made.
    EXPECT_EQ(Raised([] { New_VornaEngine_GameObject_String_System_TypeArray(Str("Orphan"), nullptr); })
                  .rfind("NullReferenceException", 0),
              0u);
    // The constructor call never returned, so the test holds no reference to the half-built
    // object. Finding it by name proves that it exists and is active, and gives Track a wrapper so
    // that it is destroyed with the others.
    GameObjectRef orphan = Call_VornaEngine_GameObject_Find_String(Str("Orphan"));
    ASSERT_NE(orphan, nullptr);
    EXPECT_EQ(ComponentClassIDs(Track(orphan)), (IDs{4}));
}

// Adds components to one game object through the three forms of AddComponent and follows the
// native list as it grows. The index checks depend on the order of the calls: the Rigidbody lands
// at 1, the generic Helper at 2, BoxCollider at 3 and the second Helper at 4.
TEST_F(GameObjectBindingTest, AddComponentByTypeGenericAndName)
{
    NamedScript("Helper");
    GameObject& holder = Named("Crate");
    GameObjectRef crate = Wrap<VornaEngine_GameObject_t>(&holder);

    ComponentRef body =
        Call_VornaEngine_GameObject_AddComponent_System_Type(crate, TypeOf(zentu::gen::kType_VornaEngine_Rigidbody));
    ASSERT_NE(body, nullptr);
    EXPECT_EQ(ID(body), holder.GetComponentPtrAtIndex(1)->GetInstanceID());
    // The wrapper must have the exact managed class asked for, not just the Component type that
    // the method is declared to return.
    EXPECT_EQ(zentu::vm::ZentuApiObjectGetClass(reinterpret_cast<zentu::vm::ManagedObject*>(body)),
              zentu::vm::ZentuTypeFromIndex(zentu::gen::kType_VornaEngine_Rigidbody));

    // The generic form takes no type argument. The component type is part of the method instance,
    // which is looked up by its token and called with the game object as self.
    auto* helper = Generic<zentu::vm::ManagedObject*>(
        zentu::gen::kToken_VornaEngine_GameObject_AddComponent_Scripts_Helper, crate);
    ASSERT_NE(helper, nullptr);
    EXPECT_EQ(zentu::vm::ZentuApiObjectGetClass(helper),
              zentu::vm::ZentuTypeFromIndex(zentu::gen::kType_Scripts_Helper));
    EXPECT_EQ(ID(helper), holder.GetComponentPtrAtIndex(2)->GetInstanceID());

    ComponentRef collider = Call_VornaEngine_GameObject_AddComponent_String(crate, Str("BoxCollider"));
    ASSERT_NE(collider, nullptr);
    ComponentRef byScriptName = Call_VornaEngine_GameObject_AddComponent_String(crate, Str("Helper"));
    ASSERT_NE(byScriptName, nullptr);
    // 114 appears twice: the same script may be added to one object more than once, here by the
    // generic call and then by name.
    EXPECT_EQ(ComponentClassIDs(holder), (IDs{4, 54, 114, 65, 114}));
    EXPECT_EQ(MonoBehaviourGetScriptClass(*holder.GetComponentPtrAtIndex(4)), Class("Helper"));

    // Refusals give null and log the engine's reason.
    LogCapture log;
    EXPECT_EQ(Call_VornaEngine_GameObject_AddComponent_String(crate, Str("Unlisted")), nullptr);
    EXPECT_EQ(log.Count("Can't add component because class 'Unlisted' doesn't exist!"), 1);
    // Class 50 is refused because class 54 was added above. The expected message contains the
    // object's name, so it depends on the holder being called Crate.
    EXPECT_EQ(
        Call_VornaEngine_GameObject_AddComponent_System_Type(crate, TypeOf(zentu::gen::kType_VornaEngine_Rigidbody2D)),
        nullptr);
    EXPECT_EQ(log.Count("Can't add component 'Rigidbody2D' to Crate because it conflicts with the existing 'Rigidbody' "
                        "derived component!"),
              1);
    EXPECT_EQ(ComponentClassIDs(holder), (IDs{4, 54, 114, 65, 114}));
    // A null type raises before anything is added.
    EXPECT_EQ(Raised([&] { Call_VornaEngine_GameObject_AddComponent_System_Type(crate, nullptr); }),
              "NullReferenceException: (null)");
}

// The same building steps, but run by a script. One frame is enough to run Assembler's Start, and
// the line it records says whether each component came back as expected; the native list is then
// checked separately.
TEST_F(GameObjectBindingTest, ScriptBuildsAGameObjectInItsStart)
{
    NamedScript("Helper");
    GameObject& holder = NewGameObject();
    MonoBehaviour* assembler = AddScript(holder, "Assembler");
    EXPECT_EQ(Frame(), Calls{"Assembler.Start helper=yes collider=yes body=yes same=yes"});
    // The script keeps the object it built in a field. The cached scripting object of the native
    // component is the managed instance, so the field can be read directly from its generated
    // struct.
    auto* instance = reinterpret_cast<Scripts_Assembler_t*>(assembler->GetCachedScriptingObject());
    GameObject& built = Track(instance->m_Built);
    EXPECT_STREQ(built.GetName(), "Built");
    EXPECT_EQ(ComponentClassIDs(built), (IDs{4, 54, 114, 65}));
}

// Covers reading, setting and comparing tags, then the searches. The tag number 6 is what setting
// "Player" stores, and the later native SetTag calls use that number to join the same tag.
TEST_F(GameObjectBindingTest, TagsByName)
{
    GameObject& holder = Named("Hero");
    GameObjectRef hero = Wrap<VornaEngine_GameObject_t>(&holder);
    EXPECT_EQ(Text(Call_VornaEngine_GameObject_get_tag(hero)), "Untagged");
    Call_VornaEngine_GameObject_set_tag_String(hero, Str("Player"));
    EXPECT_EQ(holder.GetTag(), 6);
    EXPECT_EQ(Text(Call_VornaEngine_GameObject_get_tag(hero)), "Player");
    EXPECT_TRUE(Call_VornaEngine_GameObject_CompareTag_String(hero, Str("Player")));
    // Respawn is a defined tag that the object does not carry, so the answer is false. Villain in
    // the next check is not defined at all, and that raises instead of comparing unequal.
    EXPECT_FALSE(Call_VornaEngine_GameObject_CompareTag_String(hero, Str("Respawn")));
    EXPECT_EQ(Raised([&] { Call_VornaEngine_GameObject_CompareTag_String(hero, Str("Villain")); }),
              "VornaException: Tag: Villain is not defined!");
    EXPECT_EQ(Raised([&] { Call_VornaEngine_GameObject_set_tag_String(hero, Str("Villain")); }),
              "VornaException: Tag: Villain is not defined!");
    // The refused assignment must leave the earlier tag in place.
    EXPECT_EQ(holder.GetTag(), 6);
    // A tag number without a name.
    holder.SetTag(12345);
    EXPECT_EQ(Raised([&] { Call_VornaEngine_GameObject_get_tag(hero); }),
              "VornaException: GameObject has undefined tag!");
    // Gives the holder its named tag back, because the searches below count it as one of the two
    // active matches.
    holder.SetTag(6);

    // Searches by tag: active game objects only, in the active list's order; no match gives an empty array.
    GameObject& second = Named("Sidekick");
    second.SetTag(6);
    // Created inactive but with the matching tag. If the search ignored activation, it would
    // return three objects instead of two.
    GameObject& hidden = Named("Hidden", false);
    hidden.SetTag(6);
    GameObjectRef first = Call_VornaEngine_GameObject_FindGameObjectWithTag_String(Str("Player"));
    ASSERT_NE(first, nullptr);
    EXPECT_EQ(Call_VornaEngine_GameObject_FindWithTag_String(Str("Player")), first);
    zentu::vm::ManagedArray* players = Call_VornaEngine_GameObject_FindGameObjectsWithTag_String(Str("Player"));
    EXPECT_TRUE(IsArrayOf(players, zentu::gen::kType_VornaEngine_GameObject));
    IDs expected;
    // The expected order is taken from the engine's own active list rather than from the order of
    // creation, so the test does not assume how that list is arranged.
    for (GameObject* gameObject : GetActiveGameObjectLists()->Collect(true))
        if (gameObject->GetTag() == 6)
            expected.push_back(gameObject->GetInstanceID());
    EXPECT_EQ(InstanceIDs(players), expected);
    // Without this check, the comparison above would also pass if both lists were empty.
    EXPECT_EQ(expected.size(), 2u);
    EXPECT_EQ(ID(first), expected[0]);
    // Finish is defined but carried by no object: the array search gives length 0 and the single
    // search gives null. An undefined name raises instead.
    zentu::vm::ManagedArray* none = Call_VornaEngine_GameObject_FindGameObjectsWithTag_String(Str("Finish"));
    ASSERT_NE(none, nullptr);
    EXPECT_EQ(zentu::vm::ZentuApiArrayLength(none), 0u);
    EXPECT_EQ(Call_VornaEngine_GameObject_FindGameObjectWithTag_String(Str("Finish")), nullptr);
    EXPECT_EQ(Raised([] { Call_VornaEngine_GameObject_FindGameObjectsWithTag_String(Str("Villain")); }),
              "VornaException: Tag: Villain is not defined!");
}

TEST_F(GameObjectBindingTest, LayersOutsideTheRangeAreRefused)
{
    GameObject& holder = Named("Layered");
    GameObjectRef layered = Wrap<VornaEngine_GameObject_t>(&holder);
    EXPECT_EQ(Call_VornaEngine_GameObject_get_layer(layered), 0);
    Call_VornaEngine_GameObject_set_layer_Int32(layered, 8);
    EXPECT_EQ(holder.GetLayer(), 8u);
    const char* refused = "A game object can only be in one layer. The layer needs to be in the range [0...31]";
    // The nearest values outside the range on both sides. Each pass has its own LogCapture, so the
    // count of 1 belongs to that value alone, and the layer must still read 8 after each refusal.
    for (int32_t layer : {32, -1})
    {
        LogCapture log;
        Call_VornaEngine_GameObject_set_layer_Int32(layered, layer);
        EXPECT_EQ(log.Count(refused), 1) << layer;
        EXPECT_EQ(Call_VornaEngine_GameObject_get_layer(layered), 8) << layer;
    }
    // The upper bound itself is accepted.
    Call_VornaEngine_GameObject_set_layer_Int32(layered, 31);
    EXPECT_EQ(Call_VornaEngine_GameObject_get_layer(layered), 31);
    // isStatic is accepted and changes nothing.
    Call_VornaEngine_GameObject_set_isStatic_Boolean(layered, true);
    EXPECT_EQ(holder.GetLayer(), 31u);
}

// An object's own flag and its state in the hierarchy are separate. Deactivating the parent leaves
// the child's activeSelf true but makes its activeInHierarchy false, and reactivating the parent
// restores the child without any call on it.
TEST_F(GameObjectBindingTest, ActivationOfSelfAndHierarchy)
{
    GameObject& parent = Named("Parent");
    GameObject& child = Named("Child");
    Parent(child, parent);
    GameObjectRef parentRef = Wrap<VornaEngine_GameObject_t>(&parent);
    GameObjectRef childRef = Wrap<VornaEngine_GameObject_t>(&child);
    EXPECT_TRUE(Call_VornaEngine_GameObject_get_activeInHierarchy(childRef));
    Call_VornaEngine_GameObject_SetActive_Boolean(parentRef, false);
    EXPECT_FALSE(Call_VornaEngine_GameObject_get_activeSelf(parentRef));
    EXPECT_TRUE(Call_VornaEngine_GameObject_get_activeSelf(childRef));
    EXPECT_FALSE(Call_VornaEngine_GameObject_get_activeInHierarchy(childRef));
    Call_VornaEngine_GameObject_SetActive_Boolean(parentRef, true);
    EXPECT_TRUE(Call_VornaEngine_GameObject_get_activeInHierarchy(childRef));
    EXPECT_TRUE(parent.IsActive());
}

TEST_F(GameObjectBindingTest, FindByPath)
{
    GameObject& root = Named("Root");
    GameObject& arm = Named("Arm");
    GameObject& hand = Named("Hand");
    Parent(arm, root);
    Parent(hand, arm);
    // ID turns a null result into 0, so a failed search can be compared in the same way as a hit.
    auto find = [](const char* path) { return ID(Call_VornaEngine_GameObject_Find_String(Str(path))); };
    EXPECT_EQ(find("Root"), root.GetInstanceID());
    EXPECT_EQ(find("Root/Arm/Hand"), hand.GetInstanceID());
    // A path without a leading slash may start below a root: Arm is a child of Root and still
    // matches as the first name.
    EXPECT_EQ(find("Arm/Hand"), hand.GetInstanceID());
    EXPECT_EQ(find("/Root/Arm"), arm.GetInstanceID());
    EXPECT_EQ(find("/Arm"), 0) << "a leading slash names a root";
    EXPECT_EQ(find(""), 0);
    EXPECT_EQ(find("Root/Leg"), 0);
    // Only objects active in the hierarchy are found.
    arm.SetActive(false);
    // Hand's own flag is still on; it is missed because its parent Arm is now inactive. Root lies
    // above Arm and is still found.
    EXPECT_EQ(find("Root/Arm/Hand"), 0);
    EXPECT_EQ(find("Root"), root.GetInstanceID());
    EXPECT_EQ(
        Call_VornaEngine_GameObject_get_transform(Call_VornaEngine_GameObject_Find_String(Str("Root")))->instanceId,
        root.GetTransformPtr()->GetInstanceID());
}

// The managed wrapper outlives the native object. Converting it to bool gives false without
// raising, while calls that need the native object raise.
TEST_F(GameObjectBindingTest, DestroyedGameObjectUsedFromScriptRaises)
{
    GameObject& holder = Named("Doomed");
    GameObjectRef doomed = Wrap<VornaEngine_GameObject_t>(&holder);
    DestroyGameObjectHierarchy(holder);
    EXPECT_FALSE(Call_VornaEngine_Object_op_Implicit_VornaEngine_Object(doomed));
    // Raised prints "<null>" for a missing message, so nothing after the colon means the message
    // is an empty string. The null type argument in the AddComponent test gives the text "(null)"
    // instead.
    EXPECT_EQ(Raised([&] { Call_VornaEngine_GameObject_get_layer(doomed); }), "NullReferenceException: ");
    EXPECT_EQ(Raised([&] { Call_VornaEngine_GameObject_AddComponent_String(doomed, Str("BoxCollider")); }),
              "NullReferenceException: ");
    EXPECT_EQ(Raised(
                  [&] {
                      Call_VornaEngine_GameObject_GetComponent_System_Type(
                          doomed, TypeOf(zentu::gen::kType_VornaEngine_Transform));
                  }),
              "NullReferenceException: ");
}

} // namespace
