// The engine's services over script components, on the started runtime and the bridge's own table: adding
// scripts with their required components and refusals, destroying and searching them, the post-load
// queue's script order, the unused-asset collector's script objects and managed references, and the
// managed wrappers engine objects hold.
#include <gtest/gtest.h>

#include <initializer_list>
#include <string>
#include <vector>

#include "Runtime/AssetCollection/UnloadUnusedAssets.h"
#include "Runtime/GameObjects/ComponentRequirements.h"
#include "Runtime/GameObjects/GameObjectSearches.h"
#include "Runtime/GameObjects/NamedObject.h"
#include "Runtime/Mono/Bridge/ManagedWrappers.h"
#include "Runtime/Serialize/PostLoadQueue.h"
#include "ScriptFixtures.gen.h"
#include "VornaEngine.gen.h"
#include "libzentu/vm/Api.h"
#include "libzentu/vm/Object.h"
#include "libzentu/vm/Reflection.h"
#include "tests/Runtime/Mono/Bridge/ScriptComponentFixture.h"

namespace
{
using IDs = std::vector<int>;

using Rigidbody = FakeClass<54, Component>;
using Rigidbody2D = FakeClass<50, Component>;
using BoxCollider = FakeClass<65, Component>;
using FakeMaterial = FakeClass<21, NamedObject>;

// The tests count this exact text in the captured log, so it has to match the engine's wording
// character for character.
const char* kTwice =
    "Destroying object multiple times. Don't use DestroyImmediate on the same object in OnDisable or OnDestroy.";

// The game object the fixture's SelfDestroy hook destroys the last component of.
GameObject* gSelfDestroyTarget = nullptr;
// The script hook takes a plain function with no arguments, so the target travels through
// gSelfDestroyTarget. That pointer must be set before the hook can run, because it is dereferenced
// without a check.
void DestroyLastComponent()
{
    GameObject& gameObject = *gSelfDestroyTarget;
    // The last index is the newest component. On a crate holding a transform and one script the
    // count is 2, so index 1, the script, is destroyed; with no script present it would be the
    // transform at index 0.
    DestroyObjectImmediate(gameObject.GetComponentPtrAtIndex(gameObject.GetComponentCount() - 1), false);
}

// Looks the object up by id, so it can be asked after the object has been deleted, when a kept
// pointer would dangle. Callers therefore save the id beforehand.
bool Alive(int32_t id) { return FindObjectByInstanceID(id) != nullptr; }

// Adds fake physics and material classes to the started script runtime, so that requirement,
// conflict and collector rules can be tried without the real engine classes. The self-destroy hook
// and the static managed reference are shared by all tests, so TearDown has to reset both.
class EngineScriptServicesTest : public ScriptComponentTest
{
protected:
    // Class 56 gets no producer and serves only as a base. BoxCollider (65) derives from it, which
    // is what lets a query for 56 find a 65.
    void RegisterExtraClasses() override
    {
        ::RegisterClass(Rigidbody::kClassID, Component::kClassID, "Rigidbody", sizeof(Rigidbody),
                        ProduceObject<Rigidbody>, false);
        ::RegisterClass(Rigidbody2D::kClassID, Component::kClassID, "Rigidbody2D", sizeof(Rigidbody2D),
                        ProduceObject<Rigidbody2D>, false);
        ::RegisterClass(56, Component::kClassID, "Collider", 64, nullptr, true);
        ::RegisterClass(BoxCollider::kClassID, 56, "BoxCollider", sizeof(BoxCollider), ProduceObject<BoxCollider>,
                        false);
        ::RegisterClass(FakeMaterial::kClassID, NamedObject::kClassID, "Material", sizeof(FakeMaterial),
                        ProduceObject<FakeMaterial>, false);
    }
    void SetUp() override
    {
        // The base set-up comes first because the requirement table below is built from the
        // classes it has registered.
        ScriptComponentTest::SetUp();
        // The table is built on first use from the registered classes: an earlier test's build lacks these.
        CleanupComponentRequirements();
        InitializeComponentRequirements();
    }
    void TearDown() override
    {
        // The hook and its target are cleared before the base teardown, so that no script
        // destroyed there can call back into a game object that is going away.
        ScriptSelfDestroyHook() = nullptr;
        gSelfDestroyTarget = nullptr;
        // The static field outlives the test. Left set, it would go on referencing this test's
        // wrapper in the tests that follow.
        Statics_Scripts_Holder()->s_Held = nullptr;
        CleanupComponentRequirements();
        ScriptComponentTest::TearDown();
    }

    // The script asset of a fixture class, named after it as its file is.
    MonoScript* NamedScript(const char* className)
    {
        MonoScript* script = Script(className);
        script->SetName(className);
        return script;
    }
    // Builds a game object named "Crate", the name the expected messages contain. The components
    // follow the transform in the order given: Crate({65}) has the class ids 4, 65, so the first
    // one added is at index 1.
    GameObject& Crate(std::initializer_list<int> classIDs = {})
    {
        GameObject& gameObject = NewGameObject();
        gameObject.SetName("Crate");
        for (int classID : classIDs)
        {
            std::string error;
            // EXPECT is used because a fatal ASSERT returns without a value, which does not
            // compile in a function that returns a reference. The null arguments mean that a 114
            // added here is a script component with no script.
            EXPECT_NE(AddComponentUnchecked(gameObject, classID, nullptr, nullptr, &error), nullptr) << error;
        }
        return gameObject;
    }
    // Lists engine class ids in component order. Every script component shows up as 114 whatever
    // its managed class, so tests that care which script it is also compare
    // MonoBehaviourGetScriptClass.
    static IDs ComponentClassIDs(GameObject& gameObject)
    {
        IDs ids;
        for (int i = 0; i < gameObject.GetComponentCount(); ++i)
            ids.push_back(gameObject.GetComponentClassIDAtIndex(i));
        return ids;
    }
    // The unused-asset collector keeps the fixture's script assets (hide flag 4) so that the fixture deletes them.
    void KeepScripts()
    {
        // Only scripts already in m_Scripts are marked, so this has to be called after the test
        // has created its last script and before it unloads. An unmarked script could be collected
        // while m_Scripts still points to it.
        for (MonoScript* script : m_Scripts)
            script->SetHideFlags(4);
    }
};
} // namespace

// ---- Adding script components ----

// The required components come from the classes' requirement attributes (GameObjectFixtures.decl).
TEST_F(EngineScriptServicesTest, PlannedRequirementsAreCheckedAgainstEachOther)
{
    NamedScript("Hoverer"); // requires a Rigidbody2D and a BoxCollider
    // The crate starts with neither required component, so the conflict can only be between the
    // two that are still planned.
    GameObject& gameObject = Crate();
    std::string error;
    EXPECT_EQ(AddComponent(gameObject, MonoBehaviour::kClassID, Class("Hoverer"), &error), nullptr);
    EXPECT_EQ(error, "Can't add component 'BoxCollider' to Crate because it conflicts with the 'Rigidbody2D' "
                     "derived component!");
    // The refusal leaves just the transform; the Rigidbody2D that was planned first is not left
    // behind.
    EXPECT_EQ(ComponentClassIDs(gameObject), (IDs{4}));
}

// Goes through the script classes that may not be attached, one script asset at a time, and checks
// the exact reason given for each.
TEST_F(EngineScriptServicesTest, ScriptStatusRefusals)
{
    struct StatusCase
    {
        const char* className;
        bool editor;
        const char* message;
    };
    // Plain is listed twice with only the editor flag changed. With the flag set, the editor
    // message replaces the one about deriving from MonoBehaviour, so the editor check takes
    // precedence.
    const StatusCase cases[] = {
        {"AbstractScript", false, "Can't add script behaviour AbstractScript. The script class can't be abstract!"},
        {"Settings", false, "Can't add script behaviour Settings. The script needs to derive from MonoBehaviour!"},
        {"Plain", false, "Can't add script behaviour Plain. The script needs to derive from MonoBehaviour!"},
        {"Plain", true,
         "Can't add script behaviour Plain because it is an editor script. To attach a script it needs to be outside "
         "the 'Editor' folder."},
    };
    GameObject& gameObject = Crate();
    for (const StatusCase& c : cases)
    {
        MonoScript* script = NamedScript(c.className);
        script->m_IsEditorScript = c.editor;
        std::string error;
        EXPECT_EQ(AddComponent(gameObject, MonoBehaviour::kClassID, Class(c.className), &error), nullptr)
            << c.className;
        EXPECT_EQ(error, c.message) << c.className;
        // Only the newest script of the class is looked at: this one leaves the manager.
        script->m_ClassName = "retired";
        script->m_Namespace = "retired";
        DeleteObject(script);
        // The deleted script is the newest entry. Its pointer has to leave the list too, or the
        // fixture would delete it a second time.
        m_Scripts.pop_back();
    }
    EXPECT_EQ(ComponentClassIDs(gameObject), (IDs{4}));
}

TEST_F(EngineScriptServicesTest, ScriptRequirementsAndDisallowedDuplicates)
{
    NamedScript("Controller");
    NamedScript("Pilot");
    NamedScript("Helper");
    // Pilot requires a Rigidbody2D, a Helper and an Unlisted; Unlisted has no script asset: it is skipped.
    GameObject& gameObject = Crate();
    std::string error;
    Component* added = AddComponent(gameObject, MonoBehaviour::kClassID, Class("Pilot"), &error);
    ASSERT_NE(added, nullptr);
    EXPECT_EQ(error, "");
    // Requirements are created before the script that asks for them: transform 4, Rigidbody2D 50,
    // Helper 114 at index 2, then Pilot 114 at index 3. The skipped Unlisted adds nothing and
    // leaves the error empty.
    EXPECT_EQ(ComponentClassIDs(gameObject), (IDs{4, 50, 114, 114}));
    EXPECT_EQ(MonoBehaviourGetScriptClass(*gameObject.GetComponentPtrAtIndex(2)), Class("Helper"));
    EXPECT_EQ(MonoBehaviourGetScriptClass(*added), Class("Pilot"));

    // The existing Pilot derives from Controller, which allows one component per game object.
    EXPECT_EQ(AddComponent(gameObject, MonoBehaviour::kClassID, Class("Controller"), &error), nullptr);
    EXPECT_EQ(error, "Can't add 'Controller' to Crate because a 'Pilot' is already added to the game "
                     "object!\nA GameObject can only contain one 'Controller' component");
    EXPECT_EQ(AddComponent(gameObject, MonoBehaviour::kClassID, Class("Pilot"), &error), nullptr);
    // Pilot inherits the mark, so the last sentence names Controller, the class that carries it,
    // even though the component being added is a Pilot.
    EXPECT_EQ(error, "Can't add 'Pilot' to Crate because a 'Pilot' is already added to the "
                     "game object!\nA GameObject can only contain one 'Controller' component");
    // A class without the mark may be added again.
    EXPECT_NE(AddComponent(gameObject, MonoBehaviour::kClassID, Class("Helper"), &error), nullptr);
    // Exactly one more 114 than before: the Helper. Neither refused call left a component behind.
    EXPECT_EQ(ComponentClassIDs(gameObject), (IDs{4, 50, 114, 114, 114}));
}

TEST_F(EngineScriptServicesTest, ScriptRequiringABodyThatConflictsFailsBeforeAnythingIsCreated)
{
    NamedScript("Glider"); // requires a Rigidbody2D (its other two slots are null)
    GameObject& gameObject = Crate({65});
    // The count is taken after the script asset and the crate exist, so that only objects made by
    // the add call can change it. Unlike the component list, it would also show an object left
    // behind without being attached.
    const int objects = FindObjectsOfType(0, nullptr, false);
    std::string error;
    EXPECT_EQ(AddComponent(gameObject, MonoBehaviour::kClassID, Class("Glider"), &error), nullptr);
    // The wording differs from a clash between two planned components: here the collider is
    // already on the game object, so the message says "existing".
    EXPECT_EQ(error, "Can't add component 'Rigidbody2D' to Crate because it conflicts with the existing "
                     "'BoxCollider' derived component!");
    EXPECT_EQ(FindObjectsOfType(0, nullptr, false), objects);
}

TEST_F(EngineScriptServicesTest, BindingThatDestroysTheComponentGivesNull)
{
    NamedScript("SelfDestructor");
    GameObject& gameObject = Crate();
    gSelfDestroyTarget = &gameObject;
    // By the time the constructor runs, the new component is already last in the game object's
    // list, so the hook destroys the very component being added.
    ScriptSelfDestroyHook() = DestroyLastComponent; // run by the script's constructor
    LogCapture capture;
    std::string error;
    EXPECT_EQ(AddComponent(gameObject, MonoBehaviour::kClassID, Class("SelfDestructor"), &error), nullptr);
    // A null result does not always come with a message. Here the component was destroyed while
    // being bound, and the error stays empty.
    EXPECT_EQ(error, "");
    EXPECT_EQ(ComponentClassIDs(gameObject), (IDs{4}));
}

TEST_F(EngineScriptServicesTest, ByNameFallsBackToScripts)
{
    NamedScript("Helper");
    GameObject& gameObject = Crate();
    std::string error;
    Component* helper = AddComponentByName(gameObject, "Helper", &error);
    ASSERT_NE(helper, nullptr) << error;
    EXPECT_EQ(MonoBehaviourGetScriptClass(*helper), Class("Helper"));
    // Unlisted has no script asset in this test, so the fallback finds nothing and the message
    // speaks of a missing class.
    EXPECT_EQ(AddComponentByName(gameObject, "Unlisted", &error), nullptr);
    EXPECT_EQ(error, "Can't add component because class 'Unlisted' doesn't exist!");
}

// ---- Destroying and searching them ----

TEST_F(EngineScriptServicesTest, ScriptDestroyingItselfFromItsDestroyHandlerIsRefused)
{
    NamedScript("Bomb");
    GameObject& gameObject = Crate();
    std::string error;
    Component* bomb = AddComponent(gameObject, MonoBehaviour::kClassID, Class("Bomb"), &error);
    ASSERT_NE(bomb, nullptr);
    // The hook is armed only after the component has been added, so it can act only during the
    // destruction below.
    gSelfDestroyTarget = &gameObject;
    ScriptSelfDestroyHook() = DestroyLastComponent; // run by the script's OnDestroy
    TakeCalls();
    LogCapture capture;
    // This outer call runs OnDestroy, whose hook asks for the same component to be destroyed
    // again. The inner request is refused with the logged message, and the outer one then
    // completes: one OnDestroy, and the component is gone.
    DestroyObjectImmediate(bomb, false);
    EXPECT_EQ(capture.Count(kTwice), 1) << capture.Text();
    EXPECT_EQ(TakeCalls(), Calls{"Bomb.OnDestroy"});
    EXPECT_EQ(ComponentClassIDs(gameObject), (IDs{4}));
}

TEST_F(EngineScriptServicesTest, ScriptDisplayNameInTheDependencyMessage)
{
    NamedScript("Flyer");
    GameObject& gameObject = Crate({54});
    std::string error;
    Component* flyer = AddComponent(gameObject, MonoBehaviour::kClassID, Class("Flyer"), &error);
    ASSERT_NE(flyer, nullptr);
    // A script component shows its class name with " (Script)" after it; an engine component shows
    // its bare class name.
    EXPECT_EQ(GetComponentDisplayName(*flyer), "Flyer (Script)");
    EXPECT_EQ(GetComponentDisplayName(*gameObject.GetComponentPtrAtIndex(1)), "Rigidbody");
}

TEST_F(EngineScriptServicesTest, DescriptionsAndScriptQueries)
{
    MonoScript* enemy = NamedScript("Enemy");
    NamedScript("Slime");
    GameObject& crate = Crate({65});
    std::string error;
    Component* slime = AddComponent(crate, MonoBehaviour::kClassID, Class("Slime"), &error);
    ASSERT_NE(slime, nullptr);
    // The name comes from the owning game object, and the class in brackets is the managed one
    // with its namespace.
    EXPECT_EQ(GetObjectDescription(slime), "Crate (Scripts.Slime)");
    EXPECT_EQ(CastToMonoBehaviour(slime), slime);
    EXPECT_EQ(CastToMonoBehaviour(&crate), nullptr);
    EXPECT_EQ(CastToMonoBehaviour(nullptr), nullptr);

    // A script component counts for the scripts its class derives from, once it has its scripting object.
    ASSERT_NE(slime->GetCachedScriptingObject(), nullptr);
    EXPECT_EQ(QueryComponentOfClassOrScript(crate, MonoBehaviour::kClassID, enemy), slime);
    // A query for MonoBehaviour without a script matches nothing, although the crate does hold a
    // script component.
    EXPECT_EQ(QueryComponentOfClassOrScript(crate, MonoBehaviour::kClassID, nullptr), nullptr);
    EXPECT_EQ(QueryComponentOfClassOrScript(crate, 56, nullptr), crate.GetComponentPtrAtIndex(1));
    LogCapture capture;
    // The capture has to be in place before this line, since adding a script component with no
    // script logs the warning counted below.
    GameObject& unbound = Crate({MonoBehaviour::kClassID});
    EXPECT_EQ(capture.Count("The referenced script on this Behaviour is missing!"), 1);
    ASSERT_EQ(unbound.GetComponentPtrAtIndex(1)->GetCachedScriptingObject(), nullptr);
    // With no scripting object there is no class to compare with Enemy, so the component is passed
    // over.
    EXPECT_EQ(QueryComponentOfClassOrScript(unbound, MonoBehaviour::kClassID, enemy), nullptr);
}

// ---- The post-load queue ----

// Script components of one execution order awake from the highest instance id down; AwakeAll keeps
// ascending ids.
TEST_F(EngineScriptServicesTest, ScriptOrderTiesGoFromTheHighestInstanceID)
{
    const Calls lifeCycle = {"LifeCycle.Awake", "LifeCycle.OnEnable"};
    const Calls profile = {"Profile.Awake", "Profile.OnEnable"};
    // The first list is taken by value, so the expected lists stay unchanged for the second pass.
    auto concat = [](Calls a, const Calls& b)
    {
        a.insert(a.end(), b.begin(), b.end());
        return a;
    };
    for (bool inScriptOrder : {true, false})
    {
        GameObject& holder = NewGameObject();
        // Both scripts have execution order 10, so only the instance ids, 20 here and 10 below,
        // can decide. The lower one is queued first, so the script-order result cannot simply be
        // the order of adding.
        MonoBehaviour* high = LoadedScript(&holder, "LifeCycle", 10, 20);
        MonoBehaviour* low = LoadedScript(nullptr, "Profile", 10, 10);
        PostLoadQueue queue(VORNA_MEMLABEL(Serialization));
        queue.Add(low);
        queue.Add(high);
        TakeCalls();
        if (inScriptOrder)
            queue.AwakeAllInScriptOrder(kInstantiateOrCreateFromCodeAwakeFromLoad);
        else
            queue.AwakeAll(kInstantiateOrCreateFromCodeAwakeFromLoad);
        // Each component gets its Awake and OnEnable together before the next one starts. In
        // script order id 20 (LifeCycle) comes before id 10 (Profile); in the plain order it is
        // the reverse.
        EXPECT_EQ(TakeCalls(), inScriptOrder ? concat(lifeCycle, profile) : concat(profile, lifeCycle))
            << inScriptOrder;
        // Both scripts must be gone before the next pass, which loads new ones under the same ids.
        // The high one goes with its game object; the low one has no owner and is deleted by
        // itself.
        DestroyObjectImmediate(&holder, false);
        DeleteObject(low);
        TakeCalls();
    }
}

// ---- The unused-asset collector ----

TEST_F(EngineScriptServicesTest, LooseScriptObjectIsPreparedAndUnloaded)
{
    GameObject& scene = NewGameObject();
    MonoBehaviour* attached = AddScript(scene, "LifeCycle");
    MonoScript* profile = Script("Profile");
    // Created directly and never attached to a game object, so nothing in the scene refers to it.
    auto* loose = static_cast<MonoBehaviour*>(
        CreateObjectOfClass(MonoBehaviour::kClassID, 0, VORNA_MEMLABEL(BaseObject), kCreateObjectDefault));
    loose->SetScript(profile->GetInstanceID(), nullptr);
    loose->AwakeAfterLoad(kInstantiateOrCreateFromCodeAwakeFromLoad);
    const int32_t looseID = loose->GetInstanceID();
    KeepScripts();
    TakeCalls();
    LogCapture capture;
    UnloadUnusedAssets(true);
    EXPECT_FALSE(Alive(looseID));
    EXPECT_TRUE(Alive(attached->GetInstanceID()));
    // The loose one is prepared (its OnDisable) before it goes; the scene's script hears nothing.
    EXPECT_EQ(TakeCalls(), Calls{"Profile.OnDisable"});
}

TEST_F(EngineScriptServicesTest, ManagedReferencesKeepObjectsOnlyWhenTraced)
{
    auto* staticHeld = static_cast<FakeMaterial*>(
        CreateObjectOfClass(FakeMaterial::kClassID, 0, VORNA_MEMLABEL(BaseObject), kCreateObjectDefault));
    auto* fieldHeld = static_cast<FakeMaterial*>(
        CreateObjectOfClass(FakeMaterial::kClassID, 0, VORNA_MEMLABEL(BaseObject), kCreateObjectDefault));
    auto* loose = static_cast<FakeMaterial*>(
        CreateObjectOfClass(FakeMaterial::kClassID, 0, VORNA_MEMLABEL(BaseObject), kCreateObjectDefault));
    // The ids are saved now because the pointers to collected materials are no longer valid after
    // the unload.
    const int32_t ids[] = {staticHeld->GetInstanceID(), fieldHeld->GetInstanceID(), loose->GetInstanceID()};
    // The three materials differ only in who holds their wrapper: a static field, an instance
    // field of a scene script, or nobody.
    Statics_Scripts_Holder()->s_Held = reinterpret_cast<VornaEngine_Object_t*>(GetOrCreateManagedWrapper(staticHeld));
    GameObject& scene = NewGameObject();
    MonoBehaviour* holder = AddScript(scene, "Holder");
    auto* instance = reinterpret_cast<Scripts_Holder_t*>(holder->GetCachedScriptingObject());
    ASSERT_NE(instance, nullptr);
    instance->m_Held = reinterpret_cast<VornaEngine_Object_t*>(GetOrCreateManagedWrapper(fieldHeld));
    GetOrCreateManagedWrapper(loose); // a wrapper nothing managed holds keeps nothing
    KeepScripts();

    LogCapture capture;
    UnloadUnusedAssets(true);
    EXPECT_TRUE(Alive(ids[0]));
    EXPECT_TRUE(Alive(ids[1]));
    EXPECT_FALSE(Alive(ids[2]));

    // Without tracing the managed references, only the engine's own references count; a script's
    // serialized reference field is one of them (the component's serialized data names the object).
    UnloadUnusedAssets(false);
    // The static field still holds the wrapper, but that reference exists only on the managed
    // side, so it no longer counts once tracing is off.
    EXPECT_FALSE(Alive(ids[0]));
    EXPECT_TRUE(Alive(ids[1]));
    EXPECT_TRUE(Alive(holder->GetInstanceID()));
}

// ---- Managed wrappers ----

TEST_F(EngineScriptServicesTest, WrappersLinkTheirObjectsUntilTheyDie)
{
    EXPECT_FALSE(IsScriptObjectAlive(nullptr));
    EXPECT_TRUE(CompareBaseObjects(nullptr, nullptr));

    auto* material = static_cast<FakeMaterial*>(
        CreateObjectOfClass(FakeMaterial::kClassID, 0, VORNA_MEMLABEL(BaseObject), kCreateObjectDefault));
    const int32_t id = material->GetInstanceID();
    ScriptingObjectPtr wrapper = GetOrCreateManagedWrapper(material);
    ASSERT_NE(wrapper, nullptr);
    EXPECT_EQ(GetOrCreateManagedWrapper(material), wrapper) << "one wrapper per object";
    EXPECT_EQ(material->GetCachedScriptingObject(), wrapper);
    EXPECT_EQ(ScriptingWrapperGetCachedPtr(wrapper), material);
    EXPECT_EQ(ScriptingWrapperGetInstanceID(wrapper), id);
    EXPECT_EQ(ScriptingObjectGetInstanceID(wrapper), id);
    EXPECT_NE(material->GetGCHandle(), 0u);
    EXPECT_TRUE(IsScriptObjectAlive(wrapper));

    // Another managed object of the same engine object compares equal; one holding only the id is alive
    // while the id resolves to an object that is no script component.
    ScriptingObjectPtr second = NewManagedObjectForClassID(FakeMaterial::kClassID);
    ASSERT_NE(second, nullptr);
    ScriptingObjectSetInstanceID(second, id);
    ScriptingObjectSetCachedPtr(second, material);
    EXPECT_TRUE(CompareBaseObjects(wrapper, second));
    EXPECT_FALSE(CompareBaseObjects(wrapper, nullptr));
    // This one gets the id but no cached pointer, so whether it is alive depends entirely on
    // looking up the id.
    ScriptingObjectPtr byID = NewManagedObjectForClassID(FakeMaterial::kClassID);
    ScriptingObjectSetInstanceID(byID, id);
    EXPECT_TRUE(IsScriptObjectAlive(byID));

    DeleteObject(material);
    EXPECT_EQ(ScriptingWrapperGetCachedPtr(wrapper), nullptr) << "the destructor releases the link";
    EXPECT_FALSE(IsScriptObjectAlive(wrapper));
    // The id no longer resolves once the material is deleted, so the object that holds only the id
    // is dead as well.
    EXPECT_FALSE(IsScriptObjectAlive(byID));
    // The wrapper itself still exists, but with its engine object gone it compares equal to null.
    EXPECT_TRUE(CompareBaseObjects(nullptr, wrapper));

    // This object stays registered while the check below runs, so its id does resolve; the answer
    // is false because of its class, unlike the material's id-only object above.
    auto* unbound = static_cast<MonoBehaviour*>(
        CreateObjectOfClass(MonoBehaviour::kClassID, 0, VORNA_MEMLABEL(BaseObject), kCreateObjectDefault));
    ScriptingObjectPtr scriptByID = NewManagedObjectForClassID(MonoBehaviour::kClassID);
    ASSERT_NE(scriptByID, nullptr);
    ScriptingObjectSetInstanceID(scriptByID, unbound->GetInstanceID());
    EXPECT_FALSE(IsScriptObjectAlive(scriptByID)) << "a script component's id alone does not keep it alive";
    DeleteObject(unbound);
}
