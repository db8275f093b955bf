// Trigger pairs between kinematic bodies declared with the battle templates (content/battle/templates.txt)
// and built by the content builder: a hitbox on its own kinematic body swept past a kinematic enemy body
// reports enter, stay and exit to both; a body on a layer the collision matrix keeps away from the
// hitbox's reports nothing; renaming the hitbox (how a strike names its hit) shows in the reports.
#include <filesystem>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "Runtime/BaseClasses/Object.h"
#include "Runtime/ClassRegistration/RegisterAllClasses.h"
#include "Runtime/Files/FileSystem.h"
#include "Runtime/GameCode/CloneObject.h"
#include "Runtime/GameObjects/GameObject.h"
#include "Runtime/GameObjects/GameObjectServices.h"
#include "Runtime/GameObjects/MessageHandler.h"
#include "Runtime/GameObjects/MessageIdentifier.h"
#include "Runtime/Managers/GameManager.h"
#include "Runtime/Managers/ManagerContext.h"
#include "Runtime/Managers/TagManager.h"
#include "Runtime/Managers/TagRegistry.h"
#include "Runtime/Persistence/PathNamePersistentManager.h"
#include "Runtime/Persistence/PersistentManager.h"
#include "Runtime/Physics/Collider.h"
#include "Runtime/Physics/PhysicsManager.h"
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
// Records "<message> <other object's name>" for the trigger messages its game object receives.
class TriggerRecorder : public Component
{
public:
    static constexpr int kClassID = 173;
    TriggerRecorder(MemoryLabel label, ObjectCreationMode mode) : Component(label, mode) {}
    int VirtualGetClassID() const override { return kClassID; }
    std::vector<std::string> messages;
};

void RecordTrigger(void* receiver, int index, MessageData& data)
{
    auto* other = static_cast<Collider*>(data.GetPointer());
    static_cast<TriggerRecorder*>(receiver)->messages.push_back(
        std::string(GetNativeMessageTable().GetMessageName(index)) + " " + other->GetGameObjectPtr()->GetName());
}

void InitializeRecorder()
{
    for (const MessageIdentifier* message : {&kTriggerEnter, &kTriggerStay, &kTriggerExit})
        RegisterMessageHandler(TriggerRecorder::kClassID, *message, &RecordTrigger, Collider::kClassID);
}

class TriggerEnvironment : public ::testing::Environment
{
public:
    void SetUp() override
    {
        ClassRegistryBuilder builder(ClassRegistryBuilder::kFromEngineList);
        builder.Engine({RegisterAllClasses}).Add<TriggerRecorder, Component>("TriggerRecorder", &InitializeRecorder);
        FinishWithMessageTables(builder);
        GetGlobalManagerTable().InitClassIDs();
    }
    void TearDown() override { ClassRegistryBuilder::Teardown(); }
};
const bool kEnvironment = (::testing::AddGlobalTestEnvironment(new TriggerEnvironment), true);

// The battle's layers and matrix, a striker whose hitbox child is the templates' kinematic trigger box on
// "HeroHit", a brute (kinematic, a solid capsule) on "Enemy" at x = 3 and an ally (kinematic, a solid
// sphere) on "Hero" at x = 6, all at y = 1.
const char* const kDeclaration = R"(
include battle/templates.txt
file managers
  object 1 TagManager
    layer 9 Hero
    layer 10 Enemy
    layer 11 HeroHit
    layer 12 EnemyHit
  object 2 TimeManager
  object 3 PhysicsManager
    collideOnly HeroHit Enemy
    collideOnly EnemyHit Hero
    ignoreCollision Hero Enemy
file scene
  object 1 GameObject Striker
    active 1
    layer Hero
  object 2 Transform
    gameObject 1
    position 0 1 0
use Hitbox 10 Strike 2 "0 0 0" "1 1 1" HeroHit
  object 20 GameObject Brute
    active 1
    layer Enemy
  object 21 Transform
    gameObject 20
    position 3 1 0
  object 22 Rigidbody
    gameObject 20
    kinematic 1
    gravity 0
  object 23 CapsuleCollider
    gameObject 20
    radius 0.4
    height 2
    direction 1
  object 30 GameObject Ally
    active 1
    layer Hero
  object 31 Transform
    gameObject 30
    position 6 1 0
  object 32 Rigidbody
    gameObject 30
    kinematic 1
    gravity 0
  object 33 SphereCollider
    gameObject 30
    radius 0.5
)";

class BattleTriggerTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        CreatePathNamePersistentManager(2);
        m_Folder = MakeTestTempFolder("vorna-battle-triggers");
        ASSERT_FALSE(m_Folder.empty());
        ContentDeclaration declaration;
        declaration.sourceFolder = VORNA_TEST_CONTENT_FOLDER;
        std::string error;
        ASSERT_TRUE(ParseContentDeclaration(kDeclaration, declaration, error)) << error;
        ASSERT_TRUE(BuildContent(declaration, m_Folder, error)) << error;
        // What the build declared is forgotten: the managers read from the files give it back.
        RegisterDefaultTagsAndLayers();
        SetCurrentDirectory(m_Folder);
        ASSERT_NE(Load<TagManager>("managers", 1), nullptr);
        m_Time = Load<TimeManager>("managers", 2);
        ASSERT_NE(m_Time, nullptr);
        m_Time->SetFixedDeltaTime(0.02f);
        SetManagerInTable(kTimeManager, m_Time);
        m_Physics = Load<PhysicsManager>("managers", 3);
        ASSERT_NE(m_Physics, nullptr);
        SetManagerInTable(kPhysicsManager, m_Physics);
        m_Physics->AwakeAfterLoad(0);
    }
    void TearDown() override
    {
        SetManagerInTable(kPhysicsManager, nullptr);
        SetManagerInTable(kTimeManager, nullptr);
        // Game objects with their components first, then the rest.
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

    TriggerRecorder* AddRecorder(GameObject& gameObject)
    {
        auto* recorder = static_cast<TriggerRecorder*>(
            CreateObjectOfClass(TriggerRecorder::kClassID, 0, VORNA_MEMLABEL(BaseObject), kCreateObjectDefault));
        recorder->Reset();
        gameObject.AddComponentInternal(recorder);
        return recorder;
    }

    // The messages with runs of the same message folded into one.
    static std::vector<std::string> Collapse(const std::vector<std::string>& messages)
    {
        std::vector<std::string> kinds;
        for (const std::string& m : messages)
            if (kinds.empty() || kinds.back() != m)
                kinds.push_back(m);
        return kinds;
    }

    std::string m_Folder;
    TimeManager* m_Time = nullptr;
    PhysicsManager* m_Physics = nullptr;
};

// The striker moves 0.25 a step from x = 0 to 9: its unit hitbox overlaps the brute's capsule (radius 0.4)
// while |x - 3| < 0.9, passes the ally without a report, and the brute reports the hit under the name the
// hitbox carries at the time.
TEST_F(BattleTriggerTest, AHitboxSweptPastKinematicBodiesReportsEnterStayAndExitToTheEnemyOnly)
{
    // The declared objects are assets, as prefabs are: the battle instantiates them.
    auto* strikerAsset = Load<GameObject>("scene", 1);
    auto* bruteAsset = Load<GameObject>("scene", 20);
    auto* allyAsset = Load<GameObject>("scene", 30);
    ASSERT_TRUE(strikerAsset != nullptr && bruteAsset != nullptr && allyAsset != nullptr);
    auto* striker = dynamic_cast<GameObject*>(CloneObject(*strikerAsset));
    auto* brute = dynamic_cast<GameObject*>(CloneObject(*bruteAsset));
    auto* ally = dynamic_cast<GameObject*>(CloneObject(*allyAsset));
    ASSERT_TRUE(striker != nullptr && brute != nullptr && ally != nullptr);
    ASSERT_TRUE(striker->IsActive() && brute->IsActive() && ally->IsActive());
    ASSERT_EQ(striker->GetTransform().GetChildrenCount(), 1);
    GameObject* strike = striker->GetTransform().GetChild(0)->GetGameObjectPtr();
    ASSERT_STREQ(strike->GetName(), "Strike");
    ASSERT_EQ(strike->GetLayer(), 11u);
    TriggerRecorder* strikeRecorder = AddRecorder(*strike);
    TriggerRecorder* bruteRecorder = AddRecorder(*brute);
    TriggerRecorder* allyRecorder = AddRecorder(*ally);
    std::vector<float> overlapping;
    for (int step = 0; step <= 36; ++step)
    {
        const float x = 0.25f * float(step);
        // Halfway through the brute the strike is renamed, as the next strike of a combo names its hit.
        if (step == 12)
            strike->SetName("Strike2");
        striker->GetTransform().SetPosition(Vector3f(x, 1.0f, 0.0f));
        const size_t before = bruteRecorder->messages.size();
        m_Physics->FixedUpdate();
        if (bruteRecorder->messages.size() > before && bruteRecorder->messages.back().rfind("OnTriggerExit", 0) != 0)
            overlapping.push_back(x);
    }
    EXPECT_EQ(Collapse(bruteRecorder->messages),
              (std::vector<std::string>{"OnTriggerEnter Strike", "OnTriggerStay Strike", "OnTriggerStay Strike2",
                                        "OnTriggerExit Strike2"}));
    EXPECT_EQ(Collapse(strikeRecorder->messages),
              (std::vector<std::string>{"OnTriggerEnter Brute(Clone)", "OnTriggerStay Brute(Clone)",
                                        "OnTriggerExit Brute(Clone)"}));
    EXPECT_TRUE(allyRecorder->messages.empty());
    // Overlap from 2.25 (3 - 0.9 < x) to 3.75, at the steps of 0.25.
    ASSERT_FALSE(overlapping.empty());
    EXPECT_FLOAT_EQ(overlapping.front(), 2.25f);
    EXPECT_FLOAT_EQ(overlapping.back(), 3.75f);
}
} // namespace
