// The physics demonstration scene as content/demos/physics.txt declares it, built by the content builder, its
// game objects awoken as a level load awakes them and stepped at the fixed 0.02 s through the engine's
// physics: the character driven up its steps, the cart rolling down its ramp, the falling ball breaking the
// fixed joint ("OnJointBreak" with its force), the hinge door's motor and limit, the pendulum's length.
// Expectations by hand from the declared values.
#include <cmath>
#include <filesystem>
#include <map>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "Runtime/BaseClasses/Object.h"
#include "Runtime/ClassRegistration/RegisterAllClasses.h"
#include "Runtime/Files/FileSystem.h"
#include "Runtime/GameObjects/GameObject.h"
#include "Runtime/GameObjects/GameObjectServices.h"
#include "Runtime/GameObjects/MessageHandler.h"
#include "Runtime/GameObjects/MessageIdentifier.h"
#include "Runtime/LevelLoading/LevelSteps.h"
#include "Runtime/Managers/GameManager.h"
#include "Runtime/Managers/ManagerContext.h"
#include "Runtime/Managers/TagRegistry.h"
#include "Runtime/Persistence/PathNamePersistentManager.h"
#include "Runtime/Persistence/PersistentManager.h"
#include "Runtime/Physics/CharacterController.h"
#include "Runtime/Physics/Joints.h"
#include "Runtime/Physics/PhysicsManager.h"
#include "Runtime/Physics/Rigidbody.h"
#include "Runtime/Physics/WheelCollider.h"
#include "Runtime/Serialize/PostLoadQueue.h"
#include "Runtime/Time/TimeManager.h"
#include "Runtime/Transform/Transform.h"
#include "tests/support/ClassRegistryBuilder.h"
#include "tests/support/DestroyAllObjects.h"
#include "tests/support/DestroyGameObjects.h"
#include "tests/support/GameObjectTestSupport.h"
#include "tests/support/TestFolders.h"
#include "tests/support/TestTempFolder.h"
#include "tools/vorna-content/ContentBuilder.h"
#include "tools/vorna-content/ContentDeclaration.h"

namespace
{
constexpr float kPi = 3.14159265f;
const char* const kScene = "level5";

// Records the break force of each "OnJointBreak" its game object receives.
class BreakRecorder : public Component
{
public:
    static constexpr int kClassID = 173;
    BreakRecorder(MemoryLabel label, ObjectCreationMode mode) : Component(label, mode) {}
    int VirtualGetClassID() const override { return kClassID; }
    std::vector<float> forces;
};

void RecordBreak(void* receiver, int, MessageData& data)
{
    static_cast<BreakRecorder*>(receiver)->forces.push_back(data.GetFloat());
}

void InitializeRecorder() { RegisterMessageHandler(BreakRecorder::kClassID, kJointBreak, &RecordBreak, kMessageDataFloat); }

class DemoEnvironment : public ::testing::Environment
{
public:
    void SetUp() override
    {
        ClassRegistryBuilder builder(ClassRegistryBuilder::kFromEngineList);
        builder.Engine({RegisterAllClasses}).Add<BreakRecorder, Component>("BreakRecorder", &InitializeRecorder);
        FinishWithMessageTables(builder);
        GetGlobalManagerTable().InitClassIDs();
    }
    void TearDown() override { ClassRegistryBuilder::Teardown(); }
};
const bool kEnvironment = (::testing::AddGlobalTestEnvironment(new DemoEnvironment), true);

// The scene's own files beside the managers it needs and the unlit shaders its looks ask for. Its
// script components (the reports) are left out: this process runs no scripts.
const char* const kDeclaration = "file managers\n  object 1 TimeManager\n  object 2 PhysicsManager\n"
                                 "file Library/vorna default resources\n  object 30001 Shader Unlit-Color\n"
                                 "  object 30002 Shader Unlit-Texture\n"
                                 "include demos/physics.txt\n";

class PhysicsDemoContentTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        CreatePathNamePersistentManager(2);
        m_Folder = MakeTestTempFolder("vorna-physics-demo");
        ASSERT_FALSE(m_Folder.empty());
        ContentDeclaration declaration;
        declaration.sourceFolder = VORNA_TEST_CONTENT_FOLDER;
        std::string error;
        ASSERT_TRUE(ParseContentDeclaration(kDeclaration, declaration, error)) << error;
        for (DeclaredFile& file : declaration.files)
            std::erase_if(file.objects, [](const DeclaredObject& object) { return object.className == "MonoBehaviour"; });
        ASSERT_TRUE(BuildContent(declaration, m_Folder, error)) << error;
        std::vector<int32_t> pathIDs;
        for (const DeclaredFile& file : declaration.files)
            if (file.pathName == kScene)
                for (const DeclaredObject& object : file.objects)
                    pathIDs.push_back(object.localID);
        RegisterDefaultTagsAndLayers();
        SetCurrentDirectory(m_Folder);
        m_Time = Load<TimeManager>("managers", 1);
        ASSERT_NE(m_Time, nullptr);
        m_Time->SetFixedDeltaTime(0.02f);
        SetManagerInTable(kTimeManager, m_Time);
        m_Physics = Load<PhysicsManager>("managers", 2);
        ASSERT_NE(m_Physics, nullptr);
        SetManagerInTable(kPhysicsManager, m_Physics);
        m_Physics->AwakeAfterLoad(0);
        // The scene read whole and awoken as an added level is.
        PersistentManager& manager = *GetPersistentManager();
        manager.Lock();
        std::vector<int32_t> instanceIDs(pathIDs.size(), 0);
        const int read = manager.LoadFileCompletelyThreaded(kScene, pathIDs.data(), instanceIDs.data(),
                                                            static_cast<int>(pathIDs.size()), true, nullptr);
        PostLoadQueue queue(VORNA_MEMLABEL(TempAlloc));
        manager.MoveThreadedObjectsToPostLoadQueue(queue);
        manager.Unlock();
        ASSERT_EQ(read, 0);
        for (size_t i = 0; i < pathIDs.size(); ++i)
            m_SceneIDs[pathIDs[i]] = instanceIDs[i];
        LoadAdditiveLevelFromQueue(kScene, queue);
        // The camera, the light, the floor's two parts, the door, the hook and three links, the pendulum, the block and the
        // ball, the ramp, the cart (its wheels below it), the walker and three steps.
        size_t roots = 0;
        for (int32_t id = 1; id <= 100; ++id)
            if (GameObject* gameObject = Scene<GameObject>(id))
                roots += gameObject->IsActive() && gameObject->GetTransform().GetParent() == nullptr ? 1 : 0;
        ASSERT_EQ(roots, 18u);
    }
    void TearDown() override
    {
        SetManagerInTable(kPhysicsManager, nullptr);
        SetManagerInTable(kTimeManager, nullptr);
        DestroyAllRootGameObjects();
        DestroyAllObjects();
        PhysicsManager::ResetSceneAfterLevelLoad();
        CleanupPersistentManager();
        std::error_code error;
        std::filesystem::remove_all(m_Folder, error);
    }

    template <class T>
    T* Load(const std::string& file, int32_t localID)
    {
        const int id = GetPersistentManager()->GetInstanceIDFromPathAndFileID(file, localID);
        return dynamic_cast<T*>(PPtr<Object>(id).Get());
    }
    // An object of the awoken scene by its local id.
    template <class T>
    T* Scene(int32_t localID)
    {
        return dynamic_cast<T*>(PPtr<Object>(m_SceneIDs[localID]).Get());
    }
    Vector3f Position(int32_t transformID) { return Scene<Transform>(transformID)->GetPosition(); }
    void Steps(int count)
    {
        for (int i = 0; i < count; ++i)
            m_Physics->FixedUpdate();
    }

    std::map<int32_t, int32_t> m_SceneIDs;
    std::string m_Folder;
    TimeManager* m_Time = nullptr;
    PhysicsManager* m_Physics = nullptr;
};

// The ball's bottom starts 1.5 m above the block's top: it lands after about 0.55 s and breaks the 100 N joint.
TEST_F(PhysicsDemoContentTest, TheFallingBallBreaksTheBlocksJointAtItsForce)
{
    GameObject* block = Scene<GameObject>(50);
    ASSERT_NE(block, nullptr);
    auto* recorder = static_cast<BreakRecorder*>(
        CreateObjectOfClass(BreakRecorder::kClassID, 0, VORNA_MEMLABEL(BaseObject), kCreateObjectDefault));
    recorder->Reset();
    block->AddComponentInternal(recorder);
    FixedJoint* joint = Scene<FixedJoint>(54);
    ASSERT_NE(joint, nullptr);
    ASSERT_NE(joint->GetKitJoint(), nullptr);
    Steps(20);
    EXPECT_TRUE(recorder->forces.empty());
    EXPECT_NEAR(Position(51).y, 2.0f, 0.01f);
    Steps(60);
    ASSERT_EQ(recorder->forces.size(), 1u);
    EXPECT_GT(recorder->forces[0], 100.0f);
    Steps(20);
    EXPECT_LT(Position(51).y, 1.9f);
}

// 100 moves of 0.05 along +x with a downward push from x = 12: past the three steps' fronts (13.0, 13.6 and
// 14.2 less the radius), on the top step's top at 0.75, three steps of 0.25 climbed.
TEST_F(PhysicsDemoContentTest, TheCharacterClimbsItsThreeSteps)
{
    auto* controller = Scene<CharacterController>(82);
    ASSERT_NE(controller, nullptr);
    ASSERT_NE(controller->GetKitController(), nullptr);
    const float startY = Position(81).y;
    uint32_t flags = 0;
    for (int i = 0; i < 100; ++i)
        flags = controller->Move(Vector3f(0.05f, -0.2f, 0));
    const Vector3f at = Position(81);
    EXPECT_NEAR(at.y - startY, 0.75f, 2e-3f);
    EXPECT_EQ(std::lround((at.y - startY) / 0.25f), 3);
    EXPECT_NEAR(at.x, 17.0f, 0.01f);
    EXPECT_EQ(flags, CharacterController::kCollidedBelow);
}

// Free wheels on a 10-degree slope: the cart gains g sin 10 = 1.70 m/s^2 along the ramp once its springs
// have taken its weight; it keeps to its line at x = 6.
TEST_F(PhysicsDemoContentTest, TheCartRollsDownItsRamp)
{
    auto* body = Scene<Rigidbody>(66);
    ASSERT_NE(body, nullptr);
    for (int32_t wheel : {69, 72, 75, 78})
        ASSERT_NE(Scene<WheelCollider>(wheel), nullptr);
    const float a = 10 * kPi / 180;
    const Vector3f down(0, -std::sin(a), std::cos(a));
    Steps(25);
    const Vector3f from = Position(64);
    const float before = Dot(body->GetVelocity(), down);
    Steps(50);
    const float after = Dot(body->GetVelocity(), down);
    EXPECT_NEAR(after - before, 9.81f * std::sin(a), 0.15f);
    // The distance rolled in that second: the speed's mean times 1 s.
    EXPECT_NEAR(Dot(Position(64) - from, down), (before + after) / 2, 0.05f);
    EXPECT_GT(Dot(Position(64) - from, down), 0.8f);
    EXPECT_NEAR(Position(64).x, 6.0f, 0.05f);
}

// The door turns at its motor's 90 degrees a second about its left edge and stops at 90 degrees; the pendulum
// keeps 1 m from its hinge point (-4, 3, 0).
TEST_F(PhysicsDemoContentTest, TheDoorStopsAtItsLimitAndThePendulumKeepsItsLength)
{
    auto* door = Scene<Rigidbody>(13);
    ASSERT_NE(door, nullptr);
    Steps(25);
    EXPECT_NEAR(door->GetAngularVelocity().y, kPi / 2, 0.02f);
    Steps(100);
    const Quaternionf q = Scene<Transform>(11)->GetRotation();
    EXPECT_NEAR(std::fabs(2 * std::atan2(q.y, q.w)), kPi / 2, 0.03f);
    // Its middle is half its width from the hinge line at x = -13.
    const Vector3f middle = Position(11);
    EXPECT_NEAR(std::hypot(middle.x + 13.0f, middle.z), 0.5f, 0.02f);
    EXPECT_NEAR(middle.x, -13.0f, 0.02f);
    const Vector3f bob = Position(41);
    EXPECT_NEAR(std::hypot(bob.x + 4.0f, bob.y - 3.0f), 1.0f, 0.01f);
}
} // namespace
