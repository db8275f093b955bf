// The class tree of the component tests and their helpers.
#include "ComponentFixtures.h"

#include <gtest/gtest.h>

#include "Runtime/BaseClasses/ClassRegistry.h"
#include "Runtime/GameObjects/GameObjectServices.h"
#include "Runtime/GameObjects/MessageHandler.h"
#include "Runtime/GameObjects/NamedObject.h"
#include "tests/support/GameObjectTestSupport.h"

namespace
{
// One row of the fixture class tree, in the form RegisterFixtureClasses hands to the registry.
struct FixtureClass
{
    int classID;
    int baseID;
    const char* name;
    bool isAbstract;
    // Creates an instance of the class. It is null for the rows made by Abstract, so those class
    // ids must not be passed to MakeGameObject.
    ObjectFactory factory;
};

// The class id is a template argument because each concrete class needs its own Fixture type and
// its own factory function, ProduceObject<Fixture<ID>>. A run-time id could not select them.
template <int ID>
constexpr FixtureClass Concrete(int base, const char* name)
{
    return FixtureClass{ID, base, name, false, ProduceObject<Fixture<ID>>};
}
constexpr FixtureClass Abstract(int id, int base, const char* name)
{
    return FixtureClass{id, base, name, true, nullptr};
}

// Bases come before the classes derived from them.
const FixtureClass kFixtureClasses[] = {
    Abstract(8, 2, "Behaviour"),
    Abstract(25, 2, "Renderer"),
    Concrete<23>(25, "MeshRenderer"),
    Concrete<212>(25, "SpriteRenderer"),
    Concrete<137>(25, "SkinnedMeshRenderer"),
    Concrete<161>(25, "ClothRenderer"),
    Concrete<33>(2, "MeshFilter"),
    Concrete<20>(8, "Camera"),
    Concrete<54>(2, "Rigidbody"),
    Concrete<50>(2, "Rigidbody2D"),
    Abstract(53, 8, "Collider2D"),
    Concrete<61>(53, "BoxCollider2D"),
    Abstract(230, 8, "Joint2D"),
    Abstract(229, 230, "AnchoredJoint2D"),
    Concrete<233>(229, "HingeJoint2D"),
    Abstract(56, 2, "Collider"),
    Concrete<65>(56, "BoxCollider"),
    Concrete<143>(56, "CharacterController"),
    Abstract(57, 2, "Joint"),
    Concrete<59>(57, "HingeJoint"),
    Concrete<75>(2, "ConstantForce"),
    Abstract(180, 8, "AudioBehaviour"),
    Concrete<82>(180, "AudioSource"),
    Concrete<81>(180, "AudioListener"),
    Concrete<169>(8, "AudioLowPassFilter"),
    Concrete<166>(8, "AudioChorusFilter"),
    Concrete<102>(2, "TextMesh"),
    Abstract(183, 2, "Cloth"),
    Concrete<160>(183, "InteractiveCloth"),
    Concrete<163>(183, "SkinnedCloth"),
    Concrete<114>(8, "MonoBehaviour"), // the requirement table names it; its own tests run on the bridge
    FixtureClass{224, 4, "RectTransform", false, ProduceObject<FixtureRectTransform>},
    FixtureClass{142, 130, "AssetBundle", false, ProduceObject<Fixture<142>>},
};

// The cast from void* is valid only for classes built on FixtureComponent, so this may be
// registered only for such ids (here 75). The event is recorded before the test's handler runs,
// because that handler may destroy objects, including the receiver.
void RecordBroadcast(void* receiver, int, MessageData&)
{
    auto* component = static_cast<FixtureComponent*>(receiver);
    FixtureEvents().push_back(std::string("broadcast ") + component->GetName());
    if (BroadcastHandler())
        BroadcastHandler()(*component);
}

// Read by RegisterFixtureClasses, which is called back without arguments. It has to be set before
// BuildRegistry to have an effect.
bool gWithCanvas = false;

void RegisterFixtureClasses()
{
    // Rows are registered in table order, so a new class must be placed after its base.
    // HingeJoint2D, for example, follows 8, 230 and 229.
    for (const FixtureClass& c : kFixtureClasses)
        ::RegisterClass(c.classID, c.baseID, c.name, 64, c.factory, c.isAbstract);
    if (gWithCanvas)
        ::RegisterClass(223, 8, "Canvas", 64, ProduceObject<Fixture<223>>, false);
}

void RegisterBroadcastHandler() { RegisterMessageHandler(75, kDidModifyMesh, RecordBroadcast, 0); }

// Shared by the environment and RebuildFixtureRegistry, so both give the same class tree apart
// from Canvas. The fixture records and the broadcast handler go in through the two hooks of
// FinishWithMessageTables.
void BuildRegistry()
{
    ClassRegistryBuilder builder;
    builder.Engine({RegisterClass_GameObject, RegisterClass_Component, RegisterClass_Transform, RegisterClass_NamedObject});
    FinishWithMessageTables(builder, {.extraRecords = RegisterFixtureClasses, .beforeClassCallbacks = RegisterBroadcastHandler});
}

// Holds the registries for the whole test process. The requirement table is translated from class
// names through the registry, so the registry is built first and torn down last.
class ComponentsEnvironment : public ::testing::Environment
{
public:
    void SetUp() override
    {
        BuildRegistry();
        InitializeComponentRequirements();
    }
    void TearDown() override
    {
        CleanupComponentRequirements();
        ClassRegistryBuilder::Teardown();
    }
};

// Initialising this constant registers the environment before main runs the tests. The comma
// expression only supplies a value to initialise it with. GoogleTest takes ownership of the
// environment and deletes it.
const bool kEnvironment = (::testing::AddGlobalTestEnvironment(new ComponentsEnvironment), true);
}

// The flag changes between teardown and build, so the new registry sees it. The message handler
// table is released too, since BuildRegistry registers the broadcast handler again.
void RebuildFixtureRegistry(bool withCanvas)
{
    ClassRegistryBuilder::Teardown();
    FreeMessageHandler();
    gWithCanvas = withCanvas;
    BuildRegistry();
}

// Returns a reference so that tests can assign the handler. A handler that captures a test's
// locals has to be reset before that test ends. The local static is constructed on first use,
// whatever the order of static initialisation.
std::function<void(FixtureComponent&)>& BroadcastHandler()
{
    static std::function<void(FixtureComponent&)> handler;
    return handler;
}

// One list for the whole process. Nothing here empties it, so tests clear it before the part they
// want to compare.
std::vector<std::string>& FixtureEvents()
{
    static std::vector<std::string> events;
    return events;
}

// The event is recorded before the callback, so anything the callback destroys appears after it in
// the list. An entry reads, for example, "deactivate Rigidbody 2", with the operation as a number.
void FixtureComponent::Deactivate(DeactivateOperation operation)
{
    FixtureEvents().push_back(std::string("deactivate ") + GetClassName() + " " + std::to_string(operation));
    if (onDeactivate)
        onDeactivate(*this);
}

void FixtureComponent::WillDestroyComponent()
{
    FixtureEvents().push_back(std::string("willdestroy ") + GetClassName());
    if (onWillDestroy)
        onWillDestroy(*this);
}

// The GameObject is awoken and, if wanted, activated before any component is attached. Each
// component is created and reset on its own and attached in list order, so an index in the list is
// also the component's index. The caller has to destroy the result.
GameObject* MakeGameObject(const char* name, std::initializer_list<int> classIDs, bool active)
{
    GameObject* gameObject = static_cast<GameObject*>(
        CreateObjectOfClass(GameObject::kClassID, 0, VORNA_MEMLABEL(BaseObject), kCreateObjectDefault));
    gameObject->Reset();
    gameObject->SetName(name);
    gameObject->AwakeAfterLoad(kInstantiateOrCreateFromCodeAwakeFromLoad);
    if (active)
        gameObject->Activate();
    for (int classID : classIDs)
    {
        Component* component =
            static_cast<Component*>(CreateObjectOfClass(classID, 0, VORNA_MEMLABEL(BaseObject), kCreateObjectDefault));
        component->Reset();
        gameObject->AddComponentInternal(component);
    }
    return gameObject;
}

// Order and duplicates are kept, so a comparison also checks positions: two box colliders give {4,
// 65, 65}.
std::vector<int> ComponentClassIDs(GameObject& gameObject)
{
    std::vector<int> ids;
    for (int i = 0; i < gameObject.GetComponentCount(); ++i)
        ids.push_back(gameObject.GetComponentClassIDAtIndex(i));
    return ids;
}

// No result list is passed; only the returned count is used. GameObjects and components both
// count, so a GameObject with two components adds three.
int LiveObjectCount() { return FindObjectsOfType(0, nullptr, false); }
