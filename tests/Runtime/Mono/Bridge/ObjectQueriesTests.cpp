// The script API's object queries on the started runtime: components by System.Type on a game object,
// its children and its parents, every live object of a type, ScriptableObject creation, destruction from
// script code, wrapper binding and managed objects of native records.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "Runtime/GameCode/Behaviour.h"
#include "Runtime/GameObjects/NamedObject.h"
#include "Runtime/Mono/Bridge/ManagedWrappers.h"
#include "ScriptFixtures.gen.h"
#include "libzentu/vm/Api.h"
#include "libzentu/vm/Exception.h"
#include "libzentu/vm/Object.h"
#include "tests/Runtime/Mono/Bridge/ScriptComponentFixture.h"

// The file's own names, kept apart from the other test files of its batch.
namespace bridge_object_queries_tests
{

namespace
{
using Material = FakeClass<21, NamedObject>;

// Runs the native query functions that the script API is built on and compares managed objects by
// identity. The helpers translate between the two sides: EngineType names an engine class,
// Instance gives a component's managed object, and Elements and ElementClass look into a returned
// array.
class ObjectQueriesTest : public ScriptComponentTest
{
protected:
    // Material gives the tests an engine object that is no component and needs no game object.
    // NewMaterial and the wrapper binding test look the class up by its ID, so it has to be
    // registered before they run.
    void RegisterExtraClasses() override
    {
        ::RegisterClass(Material::kClassID, NamedObject::kClassID, "Material", sizeof(Material),
                        ProduceObject<Material>, false);
    }
    // For engine classes only; the types of script classes come from TypeOf(Class(...)). The
    // difference matters, as an engine type is searched by native class and a script type by
    // managed class.
    static ScriptingObjectPtr EngineType(const char* name)
    {
        return ScriptingSystemTypeOf(ScriptingFindClass("VornaEngine.dll", "VornaEngine", name));
    }
    static std::vector<ScriptingObjectPtr> Elements(zentu::vm::ManagedArray* array)
    {
        std::vector<ScriptingObjectPtr> out;
        // A null array and an empty one give the same result here, so a test that must tell them
        // apart checks the pointer first.
        if (array == nullptr)
            return out;
        // The elements follow the array header directly. Reading them as object pointers holds for
        // arrays of reference types only.
        auto* slots =
            reinterpret_cast<ScriptingObjectPtr*>(reinterpret_cast<uint8_t*>(array) + sizeof(zentu::vm::ManagedArray));
        out.assign(slots, slots + zentu::vm::ZentuApiArrayLength(array));
        return out;
    }
    static ScriptingClassRecord ElementClass(zentu::vm::ManagedArray* array)
    {
        // The class comes from the array's own type and not from an element, so it can be read
        // from an empty array too.
        return zentu::vm::ZentuApiClassFromType(
            zentu::vm::ZentuApiClassGetElementType(zentu::vm::ZentuApiObjectGetClass(&array->object)));
    }
    static ScriptingObjectPtr Instance(Component* component)
    {
        // Returns the managed object the component already has and creates none. The tests use
        // GetOrCreateManagedWrapper for a Transform, which may not have a wrapper yet.
        return component != nullptr ? static_cast<ScriptingObjectPtr>(component->GetCachedScriptingObject()) : nullptr;
    }
    // Children are appended in the order of the calls, and the depth-first test depends on that
    // sibling order.
    GameObject& Child(GameObject& parent, const char* name)
    {
        GameObject& child = NewGameObject();
        child.SetName(name);
        child.GetTransform().SetParent(&parent.GetTransform());
        return child;
    }
    // The material belongs to no game object, so the test that creates it also has to delete it
    // with DeleteObject.
    static Material* NewMaterial()
    {
        return static_cast<Material*>(
            CreateObjectOfClass(Material::kClassID, 0, VORNA_MEMLABEL(BaseObject), kCreateObjectDefault));
    }
};
} // namespace

TEST_F(ObjectQueriesTest, GetComponentByClassIDByScriptClassAndByInterface)
{
    GameObject& holder = NewGameObject();
    // LifeCycle is added before Target on purpose: the search for Behaviour must stop at the first
    // match, while the searches for Target and IDamageable must pass over it.
    MonoBehaviour* lifeCycle = AddScript(holder, "LifeCycle");
    MonoBehaviour* target = AddScript(holder, "Target");
    // Behaviour is a native class: every behaviour matches, the first one in the list is found.
    EXPECT_EQ(ScriptingGetComponent(holder, EngineType("Behaviour")), Instance(lifeCycle));
    EXPECT_EQ(ScriptingGetComponent(holder, EngineType("Transform")),
              GetOrCreateManagedWrapper(holder.GetTransformPtr()));
    EXPECT_EQ(ScriptingGetComponent(holder, TypeOf(Class("Target"))), Instance(target));
    // An interface matches through the class that implements it, so the Target instance is found
    // again.
    EXPECT_EQ(ScriptingGetComponent(holder, TypeOf(Class("IDamageable"))), Instance(target));
    EXPECT_EQ(ScriptingGetComponent(holder, TypeOf(Class("Slime"))), nullptr);

    // Components of an inactive game object are found by the single search.
    GameObject& asleep = NewGameObject(false);
    MonoBehaviour* sleeping = AddScript(asleep, "Target");
    EXPECT_EQ(ScriptingGetComponent(asleep, TypeOf(Class("IDamageable"))), Instance(sleeping));
}

TEST_F(ObjectQueriesTest, GetComponentsOfAnInactiveGameObjectIsAnEmptyArrayOfTheElementClass)
{
    GameObject& asleep = NewGameObject(false);
    AddScript(asleep, "Target");
    // As the calls in these tests show, the four flags are in order: make the array of the
    // requested class, search recursively, include inactive objects, search the parents.
    zentu::vm::ManagedArray* components =
        ScriptingGetComponents(asleep, TypeOf(Class("Target")), false, false, false, false);
    // Checked apart from the contents, because Elements would report a null array as empty as
    // well.
    ASSERT_NE(components, nullptr);
    EXPECT_TRUE(Elements(components).empty());
    // Without the first flag the array is a Component array, although Target was asked for.
    EXPECT_EQ(ElementClass(components), ScriptingFindClass("VornaEngine.dll", "VornaEngine", "Component"));
    zentu::vm::ManagedArray* typed = ScriptingGetComponents(asleep, TypeOf(Class("Target")), true, false, false, false);
    EXPECT_EQ(ElementClass(typed), reinterpret_cast<ScriptingClassRecord>(Class("Target")));
    // With include inactive set it is found.
    EXPECT_EQ(Elements(ScriptingGetComponents(asleep, TypeOf(Class("Target")), false, false, true, false)).size(), 1u);
}

TEST_F(ObjectQueriesTest, ChildrenDepthFirstAndParentsUpToTheRoot)
{
    GameObject& root = NewGameObject();
    GameObject& first = Child(root, "first");
    GameObject& grandChild = Child(first, "grandchild");
    GameObject& second = Child(root, "second");
    // The scripts are added in another order (root, second, grandchild, first) than the hierarchy
    // has, so the expected results can come only from walking the tree and not from the order of
    // creation.
    MonoBehaviour* inRoot = AddScript(root, "Target");
    MonoBehaviour* inSecond = AddScript(second, "Target");
    MonoBehaviour* inGrandChild = AddScript(grandChild, "Target");
    MonoBehaviour* inFirst = AddScript(first, "Target");
    const ScriptingObjectPtr type = TypeOf(Class("Target"));

    // Depth first means that the grandchild under "first" comes before the sibling "second".
    EXPECT_EQ(Elements(ScriptingGetComponents(root, type, false, true, false, false)),
              (std::vector<ScriptingObjectPtr>{Instance(inRoot), Instance(inFirst), Instance(inGrandChild),
                                               Instance(inSecond)}));
    // Going up, the search begins with the game object itself and ends at the root; "second" is
    // not on that path and is left out.
    EXPECT_EQ(Elements(ScriptingGetComponents(grandChild, type, false, true, false, true)),
              (std::vector<ScriptingObjectPtr>{Instance(inGrandChild), Instance(inFirst), Instance(inRoot)}));
    // Not recursive: the game object alone, in parents or not.
    EXPECT_EQ(Elements(ScriptingGetComponents(first, type, false, false, false, true)),
              (std::vector<ScriptingObjectPtr>{Instance(inFirst)}));

    // An inactive child is skipped, but its own children are still descended into.
    first.Deactivate(kNormalDeactivate);
    std::vector<Component*> found;
    // The native search is called directly, so the result is a list of components and no managed
    // array is made.
    FindScriptComponentsInChildren(root, false, reinterpret_cast<ScriptingClassRecord>(Class("Target")), found);
    EXPECT_EQ(found, (std::vector<Component*>{inRoot, inSecond})) << "the grandchild is inactive in its hierarchy too";
    found.clear();
    // With inactive objects included, the class ID search finds the scripts of "first" and
    // "grandchild" again, which makes four in all.
    FindComponentsByClassIDInChildren(root, true, MonoBehaviour::kClassID, found);
    EXPECT_EQ(found.size(), 4u);
}

TEST_F(ObjectQueriesTest, FindObjectsOfTypeInSceneModeAndAllObjects)
{
    // Three materials differ in one property each: a plain one, one marked persistent and one with
    // a hide flag. The scene mode must return the plain one alone, the all-objects mode all three.
    Material* scene = NewMaterial();
    Material* fromFile = NewMaterial();
    fromFile->SetPersistent(true);
    Material* hidden = NewMaterial();
    hidden->SetHideFlags(4);
    // Despite the variable's name the type asked for is VornaEngine.Object, so the result also
    // holds objects other than the materials.
    const ScriptingObjectPtr materialType = EngineType("Object");
    auto ids = [](zentu::vm::ManagedArray* array)
    {
        std::vector<int32_t> out;
        for (ScriptingObjectPtr wrapper : Elements(array))
            out.push_back(ScriptingObjectGetInstanceID(wrapper));
        return out;
    };
    // VornaEngine.Object covers every engine object; only the materials are counted here.
    auto materials = [&](int mode)
    {
        std::vector<int32_t> out;
        // Filters by the three known IDs and keeps the order in which the search returned them, so
        // the comparisons below check that order as well.
        for (int32_t id : ids(ScriptingFindObjectsOfType(materialType, mode)))
            if (id == scene->GetInstanceID() || id == fromFile->GetInstanceID() || id == hidden->GetInstanceID())
                out.push_back(id);
        return out;
    };
    EXPECT_EQ(materials(kFindSceneObjects), std::vector<int32_t>{scene->GetInstanceID()});
    std::vector<int32_t> all = {scene->GetInstanceID(), fromFile->GetInstanceID(), hidden->GetInstanceID()};
    // The result itself is not sorted by the test, so the search has to return objects in
    // ascending order of instance ID.
    std::sort(all.begin(), all.end());
    EXPECT_EQ(materials(kFindAllObjects), all);

    // Components of an inactive game object only in the all-objects mode; wrappers of the requested class.
    GameObject& asleep = NewGameObject(false);
    MonoBehaviour* sleeping = AddScript(asleep, "Target");
    EXPECT_TRUE(Elements(ScriptingFindObjectsOfType(TypeOf(Class("Target")), kFindSceneObjects)).empty());
    EXPECT_EQ(Elements(ScriptingFindObjectsOfType(TypeOf(Class("Target")), kFindAllObjects)),
              std::vector<ScriptingObjectPtr>{Instance(sleeping)});
    // Unlike the component query with its flag off, this search makes an array of the requested
    // class.
    EXPECT_EQ(ElementClass(ScriptingFindObjectsOfType(TypeOf(Class("Target")), kFindAllObjects)),
              reinterpret_cast<ScriptingClassRecord>(Class("Target")));
    // Nothing else in the test owns the materials; left alive they would still turn up in a later
    // search over all objects.
    for (Material* material : {scene, fromFile, hidden})
        DeleteObject(material);
}

TEST_F(ObjectQueriesTest, FindObjectsOfTypeRefusesTypesThatAreNoEngineObjects)
{
    LogCapture capture;
    // String is a valid type but no engine object. The refusal is a null result and one logged
    // message, not an exception.
    EXPECT_EQ(ScriptingFindObjectsOfType(ScriptingSystemTypeOf(ScriptingFindClass("mscorlib.dll", "System", "String")),
                                         kFindSceneObjects),
              nullptr);
    EXPECT_EQ(
        capture.Count("FindAllObjectsOfType: The type has to be derived from VornaEngine.Object. Type is String."), 1)
        << capture.Text();
    // A missing type has its own message, so the two mistakes can be told apart in the log.
    EXPECT_EQ(ScriptingFindObjectsOfType(nullptr, kFindAllObjects), nullptr);
    EXPECT_EQ(capture.Count("FindAllObjectsOfType: Invalid Type"), 1);
}

TEST_F(ObjectQueriesTest, ScriptableObjectsFromTypeNameAndNew)
{
    Script("Profile");
    ScriptingObjectPtr fromType = CreateScriptableObjectFromType(TypeOf(Class("Profile")));
    ASSERT_NE(fromType, nullptr);
    const int32_t id = ScriptingObjectGetInstanceID(fromType);
    Object* native = FindObjectByInstanceID(id);
    ASSERT_NE(native, nullptr);
    // A ScriptableObject is a native MonoBehaviour without a game object, which is why its class
    // ID is that of MonoBehaviour and its game object pointer is null.
    EXPECT_EQ(native->GetClassID(), MonoBehaviour::kClassID);
    EXPECT_EQ(static_cast<Component*>(native)->GetGameObjectPtr(), nullptr);
    // Both messages have arrived by the time the creating call returns, Awake before OnEnable.
    EXPECT_EQ(TakeCalls(), (Calls{"Profile.Awake", "Profile.OnEnable"}));

    ScriptingObjectPtr fromName = CreateScriptableObjectFromName("Profile");
    ASSERT_NE(fromName, nullptr);
    EXPECT_NE(ScriptingObjectGetInstanceID(fromName), id);
    TakeCalls();

    LogCapture capture;
    EXPECT_EQ(CreateScriptableObjectFromName("Nobody"), nullptr);
    EXPECT_EQ(capture.Count("Instance of Nobody couldn't be created because there is no script with that name."), 1);
    // With this script in place the name LifeCycle is found, so the failure that follows comes
    // from its base class and not from an unknown name as with "Nobody".
    Script("LifeCycle");
    EXPECT_EQ(CreateScriptableObjectFromName("LifeCycle"), nullptr);
    EXPECT_EQ(capture.Count("Instance of LifeCycle couldn't be created. The the script class needs to derive from "
                            "ScriptableObject."),
              1);

    // Made with new: the warning, and then a usable object with an instance id.
    ScriptingObjectPtr made = zentu::vm::ZentuApiObjectNew(reinterpret_cast<ScriptingClassRecord>(Class("Profile")));
    // The order is reversed here: the managed object exists first, and this call makes the native
    // object and ties the two together.
    CreateScriptableObjectForManagedObject(made);
    EXPECT_EQ(capture.Count("Scripts.Profile must be instantiated using the ScriptableObject.CreateInstance method "
                            "instead of new Profile."),
              1)
        << capture.Text();
    const int32_t madeID = ScriptingObjectGetInstanceID(made);
    ASSERT_NE(madeID, 0);
    // The lookup must lead back to the very object that was passed in, not to a second managed
    // instance.
    EXPECT_EQ(FindObjectByInstanceID(madeID)->GetCachedScriptingObject(), made);
    // The instance ID set by the first call marks the object as done, so the warning count stays
    // at 1 and no second native object replaces the first.
    CreateScriptableObjectForManagedObject(made); // has an id: nothing
    EXPECT_EQ(capture.Count("Scripts.Profile must be instantiated using the ScriptableObject.CreateInstance method "
                            "instead of new Profile."),
              1);
    // These objects have no game object whose destruction would take them along, so they are
    // deleted one by one.
    for (int32_t each : {id, ScriptingObjectGetInstanceID(fromName), madeID})
        DeleteObject(FindObjectByInstanceID(each));
}

TEST_F(ObjectQueriesTest, DestroyWithoutDelayDisablesBehavioursOfTheObjectAndItsChildrenOnly)
{
    GameObject& root = NewGameObject();
    GameObject& child = Child(root, "child");
    GameObject& grandChild = Child(child, "grandchild");
    MonoBehaviour* inRoot = AddScript(root, "Target");
    MonoBehaviour* inChild = AddScript(child, "Target");
    MonoBehaviour* inGrandChild = AddScript(grandChild, "Target");
    const int32_t rootID = root.GetInstanceID();
    // A delay of 0 still only schedules the destruction. What happens at once is the disabling,
    // and it reaches the object and its direct children, one level down.
    ScheduleObjectDestruction(rootID, 0.0f);
    EXPECT_FALSE(inRoot->GetEnabled());
    EXPECT_FALSE(inChild->GetEnabled());
    // The grandchild's script stays enabled until the destruction itself takes the whole
    // hierarchy.
    EXPECT_TRUE(inGrandChild->GetEnabled());
    EXPECT_NE(FindObjectByInstanceID(rootID), nullptr) << "destroyed when the scheduled call runs";
    // The frame runs the scheduled call, and from then on the ID finds nothing.
    Frame();
    EXPECT_EQ(FindObjectByInstanceID(rootID), nullptr);

    // A later destruction leaves the behaviour enabled until then.
    GameObject& later = NewGameObject();
    MonoBehaviour* waiting = AddScript(later, "Target");
    // The ID may also name a single component. With 5 seconds to go it is left enabled, as the
    // early disabling belongs to a delay of 0.
    ScheduleObjectDestruction(waiting->GetInstanceID(), 5.0f);
    EXPECT_TRUE(waiting->GetEnabled());
    ScheduleObjectDestruction(12345, 0.0f); // no such object: nothing
}

TEST_F(ObjectQueriesTest, BindingIsFirstComeAndHandleOwnersKeepTheirObject)
{
    Material* material = NewMaterial();
    // Both managed objects start unbound, with instance ID 0, so either could become the
    // material's wrapper.
    ScriptingObjectPtr first = NewManagedObjectForClassID(Material::kClassID);
    ScriptingObjectPtr second = NewManagedObjectForClassID(Material::kClassID);
    // The call returns the wrapper that is in force after it, so a caller must go on with the
    // result and not with the object it offered.
    EXPECT_EQ(BindManagedWrapper(*material, first), first);
    EXPECT_EQ(BindManagedWrapper(*material, second), first) << "the object keeps its first wrapper";
    EXPECT_EQ(ScriptingObjectGetInstanceID(second), 0) << "the late one is left unbound";
    DeleteObject(material);

    struct Record
    {
        // Receives the GC handle of the managed object. 0 means that none has been made yet.
        uint32_t handle = 0;
    } record;
    // The class of such handles, which has no finalizer: a class whose finalizer reads its first field
    // (a Coroutine's) would be handed this stack record once the test's object is collected.
    ScriptingClassRecord klass = ScriptingFindClass("VornaEngine.dll", "VornaEngine", "EngineHandleReference");
    ASSERT_NE(klass, nullptr);
    ScriptingObjectPtr owner = CreateManagedObjectForHandleOwner(&record, klass);
    ASSERT_NE(owner, nullptr);
    EXPECT_NE(record.handle, 0u);
    // The managed object keeps the record's address in its first field, right behind the object
    // header, so each side can find the other.
    EXPECT_EQ(*reinterpret_cast<void**>(reinterpret_cast<uint8_t*>(owner) + sizeof(zentu::vm::ManagedObject)), &record);
    // The handle already in the record leads to the existing object, so a second call makes no new
    // one.
    EXPECT_EQ(CreateManagedObjectForHandleOwner(&record, klass), owner);
    EXPECT_EQ(CreateManagedObjectForHandleOwner(nullptr, klass), nullptr);
    // The handle would keep the managed object alive although the record it points to ends with
    // this test.
    zentu::vm::ZentuApiGcHandleFree(record.handle);
}

TEST_F(ObjectQueriesTest, TheListFormKeepsALongEnoughArrayAndClearsTheRest)
{
    GameObject& holder = NewGameObject();
    std::vector<MonoBehaviour*> targets;
    for (int i = 0; i < 3; ++i)
        targets.push_back(AddScript(holder, "Target"));
    ScriptingClassRecord collector = reinterpret_cast<ScriptingClassRecord>(Class("Collector"));
    const zentu::vm::ZentuField* found = zentu::vm::ZentuApiClassGetFieldFromName(collector, "m_Found");
    ASSERT_NE(found, nullptr);
    // The list's class is taken from the type of the script field m_Found, so the layout tested is
    // that of a list the scripts really use.
    ScriptingClassRecord listClass = zentu::vm::ZentuApiClassFromType(zentu::vm::ZentuApiFieldGetType(found));
    ScriptingObjectPtr list = zentu::vm::ZentuApiObjectNew(listClass);
    ASSERT_NE(list, nullptr);
    auto* base = reinterpret_cast<uint8_t*>(list);
    // Field offsets count from the start of the object, header included, so they are added to the
    // object's own address.
    auto field = [&](const char* name)
    { return base + zentu::vm::ZentuApiFieldGetOffset(zentu::vm::ZentuApiClassGetFieldFromName(listClass, name)); };
    ScriptingClassRecord component = ScriptingFindClass("VornaEngine.dll", "VornaEngine", "Component");
    // The array has 16 slots for 3 results, and _version starts at 7 so that a step of one can be
    // seen.
    zentu::vm::ManagedArray* items = zentu::vm::ZentuApiArrayNew(component, 16);
    *reinterpret_cast<zentu::vm::ManagedArray**>(field("_items")) = items;
    *reinterpret_cast<int32_t*>(field("_size")) = 16;
    *reinterpret_cast<int32_t*>(field("_version")) = 7;
    auto* slots =
        reinterpret_cast<ScriptingObjectPtr*>(reinterpret_cast<uint8_t*>(items) + sizeof(zentu::vm::ManagedArray));
    for (int i = 0; i < 16; ++i) // earlier contents, all to be replaced or cleared
        slots[i] = GetOrCreateManagedWrapper(holder.GetTransformPtr());

    const ScriptingObjectPtr type = TypeOf(Class("Target"));
    // The results are written into the list, by way of its three fields. The engine type passed
    // here is the element class used if a new array is needed.
    ScriptingGetComponentsForList(holder, type, EngineType("Component"), false, false, false, list);
    EXPECT_EQ(*reinterpret_cast<zentu::vm::ManagedArray**>(field("_items")), items) << "16 slots are enough";
    // Three instances followed by 13 nulls: slots past the new size must be cleared, or the list
    // would keep the old objects alive.
    std::vector<ScriptingObjectPtr> expected(16, nullptr);
    for (int i = 0; i < 3; ++i)
        expected[i] = Instance(targets[i]);
    EXPECT_EQ(Elements(items), expected);
    EXPECT_EQ(*reinterpret_cast<int32_t*>(field("_size")), 3);
    // One step for the whole call, 7 to 8. An enumerator over the list compares this number and so
    // notices that the contents have changed.
    EXPECT_EQ(*reinterpret_cast<int32_t*>(field("_version")), 8);

    // Too short an array is replaced by one of the element type holding exactly the results.
    *reinterpret_cast<zentu::vm::ManagedArray**>(field("_items")) = zentu::vm::ZentuApiArrayNew(component, 1);
    // Three results do not fit into one slot, so the array is replaced this time.
    ScriptingGetComponentsForList(holder, type, EngineType("Component"), false, false, false, list);
    zentu::vm::ManagedArray* grown = *reinterpret_cast<zentu::vm::ManagedArray**>(field("_items"));
    // Elements reads the full length of the array, so the match with three entries shows that no
    // spare slots were added.
    EXPECT_EQ(Elements(grown),
              (std::vector<ScriptingObjectPtr>{Instance(targets[0]), Instance(targets[1]), Instance(targets[2])}));
    EXPECT_EQ(ElementClass(grown), component);
    EXPECT_EQ(*reinterpret_cast<int32_t*>(field("_version")), 9);
}

TEST_F(ObjectQueriesTest, NullTypeAndNullListRaiseArgumentExceptions)
{
    // Turns a raised managed exception into "class: message" so that both can be compared in one
    // string.
    auto raised = [](auto call) -> std::string
    {
        try
        {
            call();
        }
        catch (const zentu::vm::ZentuExceptionWrapper& wrapper)
        {
            // The wrapper holds a plain object pointer; the message field is reached by viewing it
            // as the exception layout.
            auto* exception = reinterpret_cast<zentu::vm::ZentuException*>(wrapper.ex);
            zentu::vm::ManagedClass* klass = zentu::vm::ZentuApiObjectGetClass(wrapper.ex);
            return std::string(zentu::vm::ZentuApiClassGetName(klass)) + ": " +
                   ScriptingStringToUTF8(reinterpret_cast<zentu::vm::ManagedObject*>(exception->message));
        }
        // A call that raises nothing gives this text, so a missing exception fails the comparison
        // and shows why.
        return "(nothing raised)";
    };
    GameObject& holder = NewGameObject();
    EXPECT_EQ(raised([&] { ScriptingGetComponent(holder, nullptr); }), "ArgumentException: Type cannot be null.");
    // The type is valid here, so the message has to come from the check of the list.
    EXPECT_EQ(
        raised(
            [&]
            { ScriptingGetComponentsForList(holder, TypeOf(Class("Target")), nullptr, false, false, false, nullptr); }),
        "ArgumentException: The results list cannot be null");
    // A null class finds nothing in the other searches.
    Component* component = reinterpret_cast<Component*>(1);
    // The pointer starts with a dummy value that is never followed. Finding null in it afterwards
    // proves that the search wrote its result even though it found nothing.
    EXPECT_FALSE(FindFirstComponent(holder, nullptr, component));
    EXPECT_EQ(component, nullptr);
    // For the same null type ScriptingGetComponent raises, while this search gives an empty
    // result.
    EXPECT_TRUE(Elements(ScriptingGetComponents(holder, nullptr, false, false, true, false)).empty());
}

} // namespace bridge_object_queries_tests
