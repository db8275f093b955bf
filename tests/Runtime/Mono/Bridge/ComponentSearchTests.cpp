// The component search of VornaEngine.GameObject and VornaEngine.Component from script code: the single,
// array (typed and untyped), generic and refilled-list forms, the searches in children (honouring
// activeInHierarchy) and toward the parents, the shortcuts, tags and messages from a component, and a
// component without a game object.
#include "tests/Runtime/Mono/Bridge/GameObjectScriptFixture.h"

namespace
{

using HelperList = System_Collections_Generic_List_1_Scripts_Helper_t;

// Each test builds a small hierarchy of game objects, attaches script components and calls the
// generated managed methods directly, as a script would. Methods that take a type argument go
// through the Call_ functions, while generic ones go through Generic with a method token and a
// result type that must fit that method. Results are compared as wrapper pointers or as lists of
// instance IDs, and since the lists are compared in order, the order of a search is part of what
// is tested. Managed exceptions are caught by Raised and compared as text.
class ComponentSearchTest : public GameObjectScriptTest
{
protected:
    void SetUp() override
    {
        GameObjectScriptTest::SetUp();
        // Helper is the component the searches look for. Messenger and Listener record the
        // messages they receive, which the last test reads back through TakeCalls.
        NamedScript("Helper");
        NamedScript("Messenger");
        NamedScript("Listener");
    }
    ComponentRef AddHelper(GameObject& gameObject)
    {
        // The managed wrapper is returned, not the native component, so a test can compare it by
        // pointer with what a script call gives back. Where the native object is needed, NativeOf
        // leads back to it.
        return reinterpret_cast<ComponentRef>(GetOrCreateManagedWrapper(AddScript(gameObject, "Helper")));
    }
    // Reads the list through its managed Count and indexer, so only the entries the list counts as
    // its own are seen. A list refilled from five entries to one therefore gives one ID.
    static IDs ListIDs(HelperList* list)
    {
        IDs ids;
        for (int32_t i = 0; i < Call_System_Collections_Generic_List_1_Scripts_Helper_get_Count(list); ++i)
            ids.push_back(ID(Call_System_Collections_Generic_List_1_Scripts_Helper_get_Item_Int32(list, i)));
        return ids;
    }
    // The managed Type object for the non-generic forms; the generic forms carry the type in their
    // token instead.
    static TypeRef HelperType() { return TypeOf(zentu::gen::kType_Scripts_Helper); }
};

TEST_F(ComponentSearchTest, SingleAndArrayFormsOnOneGameObject)
{
    GameObject& holder = Named("Holder");
    GameObjectRef go = Wrap<VornaEngine_GameObject_t>(&holder);
    // Two components of one type on the same object let the single form prove that it takes the
    // one added first, and the array forms that they keep the order of adding.
    ComponentRef first = AddHelper(holder);
    ComponentRef second = AddHelper(holder);
    // Pointer equality also checks that the search hands out the wrapper AddHelper already
    // obtained, not a second one for the same component.
    EXPECT_EQ(Call_VornaEngine_GameObject_GetComponent_System_Type(go, HelperType()), first);
    EXPECT_EQ(
        Generic<zentu::vm::ManagedObject*>(zentu::gen::kToken_VornaEngine_GameObject_GetComponent_Scripts_Helper, go),
        reinterpret_cast<zentu::vm::ManagedObject*>(first));
    // A type the object does not have gives null without an exception; only the null type below
    // raises one.
    EXPECT_EQ(Call_VornaEngine_GameObject_GetComponent_System_Type(go, TypeOf(zentu::gen::kType_VornaEngine_Rigidbody)),
              nullptr);
    EXPECT_EQ(Raised([&] { Call_VornaEngine_GameObject_GetComponent_System_Type(go, nullptr); }),
              "ArgumentException: Type cannot be null.");

    // Untyped: an array of Component; typed (the generic form): an array of the type.
    zentu::vm::ManagedArray* untyped = Call_VornaEngine_GameObject_GetComponents_System_Type(go, HelperType());
    // The element type is checked apart from the contents, because the ID lists of the untyped and
    // typed arrays are the same.
    EXPECT_TRUE(IsArrayOf(untyped, zentu::gen::kType_VornaEngine_Component));
    EXPECT_EQ(InstanceIDs(untyped), (IDs{ID(first), ID(second)}));
    auto* typed =
        Generic<zentu::vm::ManagedArray*>(zentu::gen::kToken_VornaEngine_GameObject_GetComponents_Scripts_Helper, go);
    EXPECT_TRUE(IsArrayOf(typed, zentu::gen::kType_Scripts_Helper));
    EXPECT_EQ(InstanceIDs(typed), (IDs{ID(first), ID(second)}));
    // By an engine class: the Transform.
    EXPECT_EQ(InstanceIDs(Call_VornaEngine_GameObject_GetComponents_System_Type(
                  go, TypeOf(zentu::gen::kType_VornaEngine_Transform))),
              (IDs{holder.GetTransformPtr()->GetInstanceID()}));

    // The component's forms search its game object.
    EXPECT_EQ(Call_VornaEngine_Component_GetComponent_System_Type(second, HelperType()), first);
    // Called on the second helper, yet the first is expected: the search runs over the game
    // object's components and gives the calling component no preference.
    EXPECT_EQ(Generic<zentu::vm::ManagedObject*>(zentu::gen::kToken_VornaEngine_Component_GetComponent_Scripts_Helper,
                                                 second),
              reinterpret_cast<zentu::vm::ManagedObject*>(first));
    zentu::vm::ManagedArray* fromComponent = Call_VornaEngine_Component_GetComponents_System_Type(second, HelperType());
    EXPECT_TRUE(IsArrayOf(fromComponent, zentu::gen::kType_VornaEngine_Component));
    EXPECT_EQ(InstanceIDs(fromComponent), (IDs{ID(first), ID(second)}));
    auto* typedFromComponent = Generic<zentu::vm::ManagedArray*>(
        zentu::gen::kToken_VornaEngine_Component_GetComponents_Scripts_Helper, second);
    EXPECT_TRUE(IsArrayOf(typedFromComponent, zentu::gen::kType_Scripts_Helper));
    EXPECT_EQ(Call_VornaEngine_Component_get_gameObject(first), go);
    EXPECT_EQ(ID(Call_VornaEngine_Component_get_transform(first)), holder.GetTransformPtr()->GetInstanceID());
}

TEST_F(ComponentSearchTest, InChildrenHonoursActivityInTheHierarchy)
{
    GameObject& parent = Named("Parent");
    GameObject& child = Named("Child");
    GameObject& grandchild = Named("Grandchild");
    Parent(child, parent);
    Parent(grandchild, child);
    GameObjectRef parentRef = Wrap<VornaEngine_GameObject_t>(&parent);
    // The grandchild's helper is added before the child's on purpose. A search that went by age
    // would return this one, so expecting the child's proves that the hierarchy decides.
    ComponentRef inGrandchild = AddHelper(grandchild);
    ComponentRef inChild = AddHelper(child);
    // The lambda searches afresh on each call, so the same expression can be checked again after
    // every change to the hierarchy.
    auto inChildren = [&]
    { return Call_VornaEngine_GameObject_GetComponentInChildren_System_Type(parentRef, HelperType()); };
    // Depth first in child order: the child's own before its child's.
    EXPECT_EQ(inChildren(), inChild);
    EXPECT_EQ(Generic<zentu::vm::ManagedObject*>(
                  zentu::gen::kToken_VornaEngine_GameObject_GetComponentInChildren_Scripts_Helper, parentRef),
              reinterpret_cast<zentu::vm::ManagedObject*>(inChild));
    // The object's own component wins.
    ComponentRef own = AddHelper(parent);
    EXPECT_EQ(inChildren(), own);
    EXPECT_EQ(Raised([&] { Call_VornaEngine_GameObject_GetComponentInChildren_System_Type(parentRef, nullptr); }),
              "ArgumentException: Type cannot be null.");
    // Inactive objects give none, and their children (inactive in the hierarchy) none either.
    parent.SetActive(false);
    // The object the search starts from is tested for activity as well: its own helper is not
    // returned while it is inactive.
    EXPECT_EQ(inChildren(), nullptr);
    parent.SetActive(true);
    // From here only the child's branch is off. The parent stays active, so its own helper is
    // still found.
    child.SetActive(false);
    EXPECT_EQ(Call_VornaEngine_Component_GetComponentInChildren_System_Type(own, HelperType()), own);
    // With the parent's helper gone, the two left are on the inactive child and on the grandchild
    // below it. The grandchild was never deactivated itself, so the null that follows shows that
    // activity in the hierarchy counts, not the object's own flag. The variable own must not be
    // used after this.
    DestroyObjectImmediate(NativeOf<Component>(own), false);
    EXPECT_EQ(inChildren(), nullptr);
    child.SetActive(true);
    EXPECT_EQ(Generic<zentu::vm::ManagedObject*>(
                  zentu::gen::kToken_VornaEngine_Component_GetComponentInChildren_Scripts_Helper, inChild),
              reinterpret_cast<zentu::vm::ManagedObject*>(inChild));

    // The arrays: inactive ones only when asked.
    child.SetActive(false);
    using zentu::gen::kToken_VornaEngine_GameObject_GetComponentsInChildren_Boolean_Scripts_Helper;
    // With true, both helpers come back although neither object is active in the hierarchy. The
    // child's comes first, though it was added later.
    EXPECT_EQ(InstanceIDs(Generic<zentu::vm::ManagedArray*>(
                  kToken_VornaEngine_GameObject_GetComponentsInChildren_Boolean_Scripts_Helper, parentRef, true)),
              (IDs{ID(inChild), ID(inGrandchild)}));
    EXPECT_EQ(InstanceIDs(Generic<zentu::vm::ManagedArray*>(
                  kToken_VornaEngine_GameObject_GetComponentsInChildren_Boolean_Scripts_Helper, parentRef, false)),
              IDs{});
    child.SetActive(true);
    auto* all = Generic<zentu::vm::ManagedArray*>(
        zentu::gen::kToken_VornaEngine_GameObject_GetComponentsInChildren_Scripts_Helper, parentRef);
    EXPECT_TRUE(IsArrayOf(all, zentu::gen::kType_Scripts_Helper));
    EXPECT_EQ(InstanceIDs(all), (IDs{ID(inChild), ID(inGrandchild)}));
    // From a component: its game object's children.
    EXPECT_EQ(InstanceIDs(Generic<zentu::vm::ManagedArray*>(
                  zentu::gen::kToken_VornaEngine_Component_GetComponentsInChildren_Scripts_Helper, inChild)),
              (IDs{ID(inChild), ID(inGrandchild)}));
    // Only the grandchild is off now, so the flag can be seen to filter object by object: true
    // gives both helpers, false keeps the child's.
    grandchild.SetActive(false);
    EXPECT_EQ(
        InstanceIDs(Generic<zentu::vm::ManagedArray*>(
            zentu::gen::kToken_VornaEngine_Component_GetComponentsInChildren_Boolean_Scripts_Helper, inChild, true)),
        (IDs{ID(inChild), ID(inGrandchild)}));
    EXPECT_EQ(
        InstanceIDs(Generic<zentu::vm::ManagedArray*>(
            zentu::gen::kToken_VornaEngine_Component_GetComponentsInChildren_Boolean_Scripts_Helper, inChild, false)),
        (IDs{ID(inChild)}));
}

TEST_F(ComponentSearchTest, ListFormsReplaceTheListsContents)
{
    GameObject& root = Named("Root");
    GameObject& middle = Named("Middle");
    GameObject& leaf = Named("Leaf");
    Parent(middle, root);
    Parent(leaf, middle);
    // One helper on each level makes every expected list show the order of the visit as well: the
    // starting object first, then outward in either direction.
    ComponentRef inRoot = AddHelper(root);
    ComponentRef inMiddle = AddHelper(middle);
    ComponentRef inLeaf = AddHelper(leaf);
    GameObjectRef leafRef = Wrap<VornaEngine_GameObject_t>(&leaf);
    GameObjectRef rootRef = Wrap<VornaEngine_GameObject_t>(&root);

    // This one list goes through every typed call and the test never clears it, so each check also
    // proves that the previous result is gone. Its count goes from 5 nulls to 1, 3, 3, 1, 3 and 1.
    HelperList* list = New_System_Collections_Generic_List_1_Scripts_Helper();
    // Old contents are replaced, whatever they were.
    for (int i = 0; i < 5; ++i)
        Call_System_Collections_Generic_List_1_Scripts_Helper_Add_T(list, nullptr);
    Generic<void>(
        zentu::gen::kToken_VornaEngine_GameObject_GetComponents_System_Collections_Generic_List_1_T_Scripts_Helper,
        leafRef, list);
    EXPECT_EQ(ListIDs(list), (IDs{ID(inLeaf)}));
    // Toward the parents: the game object itself, then up to the root.
    Generic<void>(
        zentu::gen::
            kToken_VornaEngine_GameObject_GetComponentsInParent_Boolean_System_Collections_Generic_List_1_T_Scripts_Helper,
        leafRef, false, list);
    EXPECT_EQ(ListIDs(list), (IDs{ID(inLeaf), ID(inMiddle), ID(inRoot)}));
    Generic<void>(
        zentu::gen::
            kToken_VornaEngine_GameObject_GetComponentsInChildren_Boolean_System_Collections_Generic_List_1_T_Scripts_Helper,
        rootRef, false, list);
    EXPECT_EQ(ListIDs(list), (IDs{ID(inRoot), ID(inMiddle), ID(inLeaf)}));
    // Turning off the middle object also takes the leaf out of the search. The form without a flag
    // then finds the root's helper alone, as false would, while the form with true still finds all
    // three.
    middle.SetActive(false);
    Generic<void>(
        zentu::gen::
            kToken_VornaEngine_Component_GetComponentsInChildren_System_Collections_Generic_List_1_T_Scripts_Helper,
        inRoot, list);
    EXPECT_EQ(ListIDs(list), (IDs{ID(inRoot)}));
    Generic<void>(
        zentu::gen::
            kToken_VornaEngine_Component_GetComponentsInChildren_Boolean_System_Collections_Generic_List_1_T_Scripts_Helper,
        inRoot, true, list);
    EXPECT_EQ(ListIDs(list), (IDs{ID(inRoot), ID(inMiddle), ID(inLeaf)}));
    middle.SetActive(true);
    Generic<void>(
        zentu::gen::kToken_VornaEngine_Component_GetComponents_System_Collections_Generic_List_1_T_Scripts_Helper,
        inMiddle, list);
    EXPECT_EQ(ListIDs(list), (IDs{ID(inMiddle)}));

    // The untyped list of components.
    auto* components = New_System_Collections_Generic_List_1_VornaEngine_Component();
    // Asking for the base class matches every component on the object, here the Transform and the
    // Helper, which makes two with the Transform first.
    Call_VornaEngine_Component_GetComponents_System_Type_System_Collections_Generic_List_1_VornaEngine_Component(
        inMiddle, TypeOf(zentu::gen::kType_VornaEngine_Component), components);
    EXPECT_EQ(Call_System_Collections_Generic_List_1_VornaEngine_Component_get_Count(components), 2);
    EXPECT_EQ(ID(Call_System_Collections_Generic_List_1_VornaEngine_Component_get_Item_Int32(components, 0)),
              middle.GetTransformPtr()->GetInstanceID());
    // The cast gives the null the list's pointer type, which a bare nullptr would not have. The
    // expected message has no full stop, unlike the one for a null type, and the comparison is
    // exact.
    EXPECT_EQ(
        Raised(
            [&]
            {
                Generic<void>(
                    zentu::gen::
                        kToken_VornaEngine_GameObject_GetComponents_System_Collections_Generic_List_1_T_Scripts_Helper,
                    leafRef, static_cast<HelperList*>(nullptr));
            }),
        "ArgumentException: The results list cannot be null");
}

TEST_F(ComponentSearchTest, ShortcutsFindTheModuleComponents)
{
    GameObject& holder = Named("Holder");
    std::string error;
    Component* body = AddComponentUnchecked(holder, 54, nullptr, nullptr, &error);
    Component* box = AddComponentUnchecked(holder, 65, nullptr, nullptr, &error);
    // The shortcuts are called from the Transform, a component other than the ones they look for,
    // so the result has to come from a search of the game object.
    ComponentRef transform = Wrap<VornaEngine_Component_t>(holder.GetTransformPtr());
    GameObjectRef go = Wrap<VornaEngine_GameObject_t>(&holder);
    EXPECT_EQ(ID(Call_VornaEngine_Component_get_rigidbody(transform)), body->GetInstanceID());
    EXPECT_EQ(ID(Call_VornaEngine_GameObject_get_rigidbody(go)), body->GetInstanceID());
    // A BoxCollider is a Collider.
    EXPECT_EQ(ID(Call_VornaEngine_Component_get_collider(transform)), box->GetInstanceID());
    EXPECT_EQ(ID(Call_VornaEngine_GameObject_get_collider(go)), box->GetInstanceID());
    // A shortcut whose component is absent gives null. That differs from a component without a
    // game object, where the next test expects an exception.
    EXPECT_EQ(Call_VornaEngine_Component_get_camera(transform), nullptr);
    EXPECT_EQ(Call_VornaEngine_GameObject_get_renderer(go), nullptr);
    EXPECT_EQ(Call_VornaEngine_Component_get_animation(transform), nullptr);
}

TEST_F(ComponentSearchTest, ComponentWithoutAGameObject)
{
    // Created directly and never added to a game object, so no game object will delete it; the
    // test does that itself at the end.
    auto* loose = static_cast<Transform*>(
        CreateObjectOfClass(Transform::kClassID, 0, VORNA_MEMLABEL(BaseObject), kCreateObjectDefault));
    loose->Reset();
    ComponentRef component = Wrap<VornaEngine_Component_t>(loose);
    // Reading the game object is the one access here that gives null instead of raising an
    // exception.
    EXPECT_EQ(Call_VornaEngine_Component_get_gameObject(component), nullptr);
    const std::string notAttached = "VornaException: The component is not attached to any game object!";
    EXPECT_EQ(Raised([&] { Call_VornaEngine_Component_get_transform(component); }), notAttached);
    EXPECT_EQ(Raised([&] { Call_VornaEngine_Component_GetComponent_System_Type(component, HelperType()); }),
              notAttached);
    EXPECT_EQ(Raised([&] { Call_VornaEngine_Component_GetComponents_System_Type(component, HelperType()); }),
              notAttached);
    EXPECT_EQ(Raised([&] { Call_VornaEngine_Component_CompareTag_String(component, Str("Player")); }), notAttached);
    EXPECT_EQ(Raised([&] { Call_VornaEngine_Component_SendMessage_String(component, Str("Ping")); }), notAttached);
    EXPECT_EQ(Raised([&] { Call_VornaEngine_Component_get_rigidbody(component); }), notAttached);
    // The searches in children go through the game object, which is null here.
    EXPECT_EQ(Raised([&] { Call_VornaEngine_Component_GetComponentInChildren_System_Type(component, HelperType()); })
                  .rfind("NullReferenceException", 0),
              0u);
    DeleteObject(loose);
}

TEST_F(ComponentSearchTest, TagsAndMessagesFromAComponent)
{
    GameObject& parent = Named("Parent");
    GameObject& child = Named("Child");
    Parent(child, parent);
    // Tag 5 is the one the comparisons below know as MainCamera.
    parent.SetTag(5);
    auto* messenger = reinterpret_cast<ComponentRef>(GetOrCreateManagedWrapper(AddScript(parent, "Messenger")));
    AddScript(child, "Listener");
    EXPECT_TRUE(Call_VornaEngine_Component_CompareTag_String(messenger, Str("MainCamera")));
    EXPECT_FALSE(Call_VornaEngine_Component_CompareTag_String(messenger, Str("Player")));
    // A name that is no defined tag raises an exception, whereas a defined tag that does not
    // match, such as Player, just gives false.
    EXPECT_EQ(Raised([&] { Call_VornaEngine_Component_CompareTag_String(messenger, Str("Nobody")); }),
              "VornaException: Tag: Nobody is not defined!");
    // Lets a frame pass and throws away whatever the scripts have recorded so far, so the exact
    // comparisons below see only the messages sent here.
    Frame();
    TakeCalls();

    // SendMessage reaches the game object's scripts only; BroadcastMessage its children's too.
    Call_VornaEngine_Component_SendMessage_String(messenger, Str("Ping"));
    // TakeCalls also empties the record, so each check covers just the calls made since the one
    // before.
    EXPECT_EQ(TakeCalls(), Calls{"Messenger.Ping"});
    Call_VornaEngine_Component_SendMessage_String_Object(messenger, Str("Named"),
                                                         reinterpret_cast<zentu::vm::ManagedObject*>(Str("hello")));
    EXPECT_EQ(TakeCalls(), Calls{"Messenger.Named hello"});
    Call_VornaEngine_Component_SendMessage_String_Object_VornaEngine_SendMessageOptions(messenger, Str("Ping"), nullptr,
                                                                                        1);
    EXPECT_EQ(TakeCalls(), Calls{"Messenger.Ping"});
    Call_VornaEngine_Component_BroadcastMessage_String_VornaEngine_SendMessageOptions(messenger, Str("Ping"), 0);
    // The parent's own script receives the broadcast before the child's.
    EXPECT_EQ(TakeCalls(), (Calls{"Messenger.Ping", "Listener.Ping"}));
    // No receiver, with either option: nothing happens and nothing is logged.
    LogCapture log;
    for (int32_t options : {0, 1})
    {
        Call_VornaEngine_Component_BroadcastMessage_String_Object_VornaEngine_SendMessageOptions(
            messenger, Str("Absent"), nullptr, options);
        Call_VornaEngine_GameObject_SendMessage_String_VornaEngine_SendMessageOptions(
            Wrap<VornaEngine_GameObject_t>(&parent), Str("Absent"), options);
    }
    EXPECT_EQ(TakeCalls(), Calls{});
    EXPECT_EQ(log.Text(), "");
    // The game object's forms.
    GameObjectRef childRef = Wrap<VornaEngine_GameObject_t>(&child);
    // Sent to the child, this reaches the Listener alone: a message does not travel up to the
    // Messenger on the parent.
    Call_VornaEngine_GameObject_SendMessage_String(childRef, Str("Ping"));
    // The message value is passed as a managed object, so the integer has to be boxed, and boxing
    // reads it through an address; hence the named variable.
    int32_t seven = 7;
    Call_VornaEngine_GameObject_SendMessage_String_Object(
        Wrap<VornaEngine_GameObject_t>(&parent), Str("Whole"),
        zentu::vm::ZentuBox(zentu::vm::ZentuTypeFromIndex(zentu::gen::kType_System_Int32), &seven));
    // Both sends are read back together, so the record also shows that they arrived in the order
    // they were made.
    EXPECT_EQ(TakeCalls(), (Calls{"Listener.Ping", "Messenger.Whole 7"}));
}

} // namespace
