// The physics tests' class tree, environment and builders.
#include "PhysicsFixtures.h"
#include "Runtime/Physics/CharacterController.h"
#include "Runtime/Physics/Joints.h"
#include "Runtime/Physics/WheelCollider.h"

#include <cmath>

#include "Platform/Physics/NxPhysics.h"
#include "Runtime/BaseClasses/ClassRegistration.h"
#include "Runtime/BaseClasses/ClassRegistry.h"
#include "Runtime/GameCode/Behaviour.h"
#include "Runtime/Mesh/Mesh.h"
#include "Runtime/Mesh/MeshFilter.h"
#include "Runtime/Physics/ConstantForce.h"
#include "Runtime/Physics/Cloth.h"
#include "Runtime/Physics/ClothRenderer.h"
#include "Runtime/Physics/SkinnedCloth.h"
#include "Runtime/Mesh/SkinnedMeshRenderer.h"
#include "Runtime/Physics/MeshCollider.h"
#include "Runtime/GameObjects/GameObjectServices.h"
#include "Runtime/GameObjects/MessageHandler.h"
#include "Runtime/GameObjects/NamedObject.h"
#include "Runtime/Managers/GameManager.h"
#include "Runtime/Managers/ManagerContext.h"
#include "Runtime/Time/TimeManager.h"

// Prepares the world the physics tests run in and records the messages it sends. A global
// environment registers the classes and builds the message tables once, before the first test; the
// fixture then puts a fresh time manager and physics manager in the manager table around each test
// and destroys them after it. The builders create reset objects, set them up and attach them, and
// root objects go into a list for teardown. While a test steps the manager, the handlers append to
// the MessageRecorder's vectors, which the test reads afterwards.
void RegisterClass_MessageRecorder();

// InitializeClass is passed as the init hook; nothing in this file calls it directly, so without
// the hook no handler would be registered.
VORNA_REGISTER_CLASS(MessageRecorder, Component, kConcrete, .init = &MessageRecorder::InitializeClass)

namespace
{
// The receiver is cast without a check, which holds because InitializeClass binds this handler to
// the recorder's class ID and a Collider payload. A box entering gives "OnTriggerEnter Box".
void RecordTrigger(void* receiver, int index, MessageData& data)
{
    auto* recorder = static_cast<MessageRecorder*>(receiver);
    auto* other = static_cast<Collider*>(data.GetPointer());
    recorder->messages.push_back(std::string(GetNativeMessageTable().GetMessageName(index)) + " " +
                                 other->GetGameObjectPtr()->GetName());
}

void RecordCollision(void* receiver, int index, MessageData& data)
{
    auto* recorder = static_cast<MessageRecorder*>(receiver);
    auto* record = static_cast<CollisionRecord*>(data.GetPointer());
    recorder->messages.push_back(std::string(GetNativeMessageTable().GetMessageName(index)) + " side " +
                                 std::to_string(record->receiverSide));
    // A copy is kept, so the test can read the contacts after the message is over.
    recorder->records.push_back(*record);
}

void RecordJointBreak(void* receiver, int index, MessageData& data)
{
    auto* recorder = static_cast<MessageRecorder*>(receiver);
    recorder->messages.push_back(GetNativeMessageTable().GetMessageName(index));
    recorder->breakAmounts.push_back(data.GetFloat());
}

void RecordControllerHit(void* receiver, int index, MessageData& data)
{
    auto* recorder = static_cast<MessageRecorder*>(receiver);
    auto* hit = static_cast<ControllerHitRecord*>(data.GetPointer());
    recorder->messages.push_back(std::string(GetNativeMessageTable().GetMessageName(index)) + " " +
                                 (hit->collider != nullptr ? hit->collider->GetGameObjectPtr()->GetName() : "?"));
}

class PhysicsEnvironment : public testing::Environment
{
public:
    void SetUp() override
    {
        // Object is registered first, and shared bases such as Collider and Joint ahead of their
        // kinds. A class that a test creates by ID has to be in this list, before
        // InitializeClasses.
        InitializeObjectRegistries();
        RegisterClass_Object();
        RegisterClass_EditorExtension();
        RegisterClass_GameObject();
        RegisterClass_Component();
        RegisterClass_Transform();
        RegisterClass_NamedObject();
        RegisterClass_GlobalGameManager();
        RegisterClass_TimeManager();
        RegisterClass_Rigidbody();
        RegisterClass_PhysicsManager();
        RegisterClass_Collider();
        RegisterClass_BoxCollider();
        RegisterClass_SphereCollider();
        RegisterClass_CapsuleCollider();
        RegisterClass_RaycastCollider();
        RegisterClass_MeshCollider();
        RegisterClass_Mesh();
        RegisterClass_MeshFilter();
        RegisterClass_Behaviour();
        RegisterClass_ConstantForce();
        RegisterClass_Cloth();
        RegisterClass_InteractiveCloth();
        RegisterClass_ClothRenderer();
        RegisterClass_SkinnedMeshRenderer();
        RegisterClass_SkinnedCloth();
        RegisterClass_Joint();
        RegisterClass_FixedJoint();
        RegisterClass_HingeJoint();
        RegisterClass_SpringJoint();
        RegisterClass_CharacterJoint();
        RegisterClass_ConfigurableJoint();
        RegisterClass_CharacterController();
        RegisterClass_WheelCollider();
        RegisterClass_PhysicMaterial();
        RegisterClass_MessageRecorder();
        InitializeClasses();
        // The handler exists before the init callbacks because they register message handlers, and
        // the tables are built after them so that those registrations are in.
        CreateMessageHandler();
        CallClassInitCallbacks();
        CallClassPostInitCallbacks();
        BuildMessageTables();
        GetGlobalManagerTable().InitClassIDs();
    }
    void TearDown() override
    {
        CleanupClasses();
        CleanupObjectRegistries();
    }
};

// Initialising this constant adds the environment before main runs; the comma expression just
// yields true. GoogleTest takes over the pointer and deletes it.
const bool kEnvironment = (::testing::AddGlobalTestEnvironment(new PhysicsEnvironment), true);

// T must match the class ID, as the cast is unchecked. The object comes back reset but not
// attached or awakened; that is left to the caller.
template <class T>
T* Create(int classID)
{
    auto* object = static_cast<T*>(CreateObjectOfClass(classID, 0, VORNA_MEMLABEL(BaseObject), kCreateObjectDefault));
    object->Reset();
    return object;
}
} // namespace

void MessageRecorder::InitializeClass()
{
    for (const MessageIdentifier* message : {&kTriggerEnter, &kTriggerStay, &kTriggerExit})
        RegisterMessageHandler(kClassID, *message, &RecordTrigger, Collider::kClassID);
    for (const MessageIdentifier* message : {&kEnterContact, &kStayContact, &kExitContact})
        RegisterMessageHandler(kClassID, *message, &RecordCollision, kMessageDataCollision);
    RegisterMessageHandler(kClassID, kJointBreak, &RecordJointBreak, kMessageDataFloat);
    RegisterMessageHandler(kClassID, kControllerColliderHit, &RecordControllerHit, kMessageDataScriptObject);
}

Object* PhysicsTest::CreateResetObject(int classID) { return Create<Object>(classID); }

// Compares with the last kept message only: A, A, B, A becomes A, B, A, so a later return to an
// earlier message still shows.
std::vector<std::string> PhysicsTest::Collapse(const std::vector<std::string>& messages)
{
    std::vector<std::string> kinds;
    for (const std::string& m : messages)
        if (kinds.empty() || kinds.back() != m)
            kinds.push_back(m);
    return kinds;
}

void PhysicsTest::SetUp()
{
    auto* time = Create<TimeManager>(TimeManager::kClassID);
    time->SetFixedDeltaTime(0.02f);
    SetManagerInTable(kTimeManager, time);
    manager = Create<PhysicsManager>(PhysicsManager::kClassID);
    SetManagerInTable(kPhysicsManager, manager);
    manager->AwakeAfterLoad(0);
}

void PhysicsTest::TearDown()
{
    // Newest first. The list holds root objects; a test that destroys one itself must also take it
    // out, or it would be destroyed again here.
    for (auto it = objects.rbegin(); it != objects.rend(); ++it)
        DestroyObjectImmediate(*it, true);
    objects.clear();
    SetManagerInTable(kPhysicsManager, nullptr);
    DestroyObjectImmediate(manager, true);
    // Every body and collider is gone: the scene reset gives the next test a fresh main scene.
    PhysicsManager::ResetSceneAfterLevelLoad();
    Object* time = GetManagerFromTable(kTimeManager);
    SetManagerInTable(kTimeManager, nullptr);
    DestroyObjectImmediate(time, true);
}

GameObject* PhysicsTest::MakeObject(const char* name, const Vector3f& position, Transform* parent)
{
    auto* gameObject = Create<GameObject>(GameObject::kClassID);
    gameObject->SetName(name);
    gameObject->AwakeAfterLoad(kInstantiateOrCreateFromCodeAwakeFromLoad);
    gameObject->Activate();
    gameObject->AddComponentInternal(Create<Transform>(Transform::kClassID));
    if (parent != nullptr)
        gameObject->GetTransform().SetParent(parent);
    // Placed after the parent is set. The position is in world space: a child at x = 2 under a
    // parent at x = 0 gets local x 2.
    gameObject->GetTransform().SetPosition(position);
    if (parent == nullptr)
        objects.push_back(gameObject);
    return gameObject;
}

// Size and trigger flag are set before the box joins the object, so its first shape is built with
// them.
BoxCollider* PhysicsTest::AddBox(GameObject* gameObject, const Vector3f& size, bool trigger)
{
    auto* box = Create<BoxCollider>(BoxCollider::kClassID);
    box->SetSize(size);
    box->SetIsTrigger(trigger);
    gameObject->AddComponentInternal(box);
    return box;
}

Rigidbody* PhysicsTest::AddBody(GameObject* gameObject)
{
    auto* body = Create<Rigidbody>(Rigidbody::kClassID);
    gameObject->AddComponentInternal(body);
    return body;
}

// wanted is set before joining because the contact group of an actor is taken from its receivers'
// wanted notifications.
MessageRecorder* PhysicsTest::AddRecorder(GameObject* gameObject, int32_t wanted)
{
    auto* recorder = Create<MessageRecorder>(MessageRecorder::kClassID);
    recorder->wanted = wanted;
    gameObject->AddComponentInternal(recorder);
    return recorder;
}

GameObject* PhysicsTest::MakeFloor(uint32_t layer)
{
    GameObject* floor = MakeObject("Floor", Vector3f(0.0f, -0.5f, 0.0f));
    floor->SetLayer(layer);
    // Half the 1 m height above -0.5 puts the top at 0. The box is the component at index 1, after
    // the Transform, where tests look it up.
    AddBox(floor, Vector3f(20.0f, 1.0f, 20.0f));
    return floor;
}

void PhysicsTest::FixedSteps(int count)
{
    for (int i = 0; i < count; ++i)
        manager->FixedUpdate();
}

void PhysicsTest::ExpectOneStepOfFreeFall(GameObject& gameObject, const std::string& label)
{
    Vector3f position;
    Quaternionf rotation;
    gameObject.GetTransform().GetPositionAndRotation(position, rotation);
    EXPECT_NEAR(position.x, 0.0f, 1e-4f) << label;
    // Velocity is updated first, then position: -9.81 * 0.02 = -0.1962 m/s, times 0.02 s is
    // -0.0039 m, so y ends at 9.9961.
    EXPECT_NEAR(position.y, 10.0f - 9.81f * 0.02f * 0.02f, 1e-4f) << label;
    EXPECT_NEAR(position.z, 0.0f, 1e-4f) << label;
    EXPECT_NEAR(rotation.w, 1.0f, 1e-6f) << label;
}
