// The navigation components in a registered engine: settings and manager, agents walking and turning,
// obstacles in the crowd and carving, and off-mesh links over a gap.
#include <gtest/gtest.h>

#include <cmath>
#include <string>

#include "Runtime/BaseClasses/ClassRegistry.h"
#include "Runtime/ClassRegistration/RegisterAllClasses.h"
#include "Runtime/GameObjects/GameObject.h"
#include "Runtime/GameObjects/GameObjectServices.h"
#include "Runtime/GameObjects/MessageHandler.h"
#include "Runtime/Managers/ManagerContext.h"
#include "Runtime/Mesh/Mesh.h"
#include "Runtime/Mesh/MeshFilter.h"
#include "Runtime/Mesh/Renderer.h"
#include "Runtime/Navigation/CarvingState.h"
#include "Runtime/Navigation/NavMesh.h"
#include "Runtime/Navigation/NavMeshAgent.h"
#include "Runtime/Navigation/NavMeshManager.h"
#include "Runtime/Navigation/NavMeshObstacle.h"
#include "Runtime/Navigation/NavMeshSettings.h"
#include "Runtime/Navigation/OffMeshLink.h"
#include "Runtime/Navigation/dtNavMesh.h"
#include "Runtime/Transform/Transform.h"
#include "tests/support/DestroyAllObjects.h"
#include "tests/support/LogCapture.h"
#include "tests/support/NavTestWorld.h"

namespace
{
// Default step of Frames(): thirty frames make about one second, so the walking loops of 600
// frames give an agent up to 20 seconds to arrive.
constexpr float kFrame = 1.0f / 30.0f;

// Brings the engine's class system up and down around each test. Objects made by the helpers are
// raw pointers that the fixture never frees one by one; TearDown destroys whatever a test leaves
// alive.
class NavComponents : public ::testing::Test
{
protected:
    void SetUp() override
    {
        // The steps build on each other: registries, then class registration, then initialisation
        // and its callbacks, then message and manager tables. TearDown unwinds them from the other
        // end.
        InitializeObjectRegistries();
        RegisterAllClasses();
        InitializeClasses();
        CreateMessageHandler();
        CallClassInitCallbacks();
        CallClassPostInitCallbacks();
        BuildMessageTables();
        GetGlobalManagerTable().InitClassIDs();
        // A fatal failure here makes gtest skip the test body, so the tests may dereference the
        // manager without checking it.
        ASSERT_NE(GetNavMeshManager(), nullptr);
    }
    void TearDown() override
    {
        // The table must let go of the settings before all objects are destroyed, or it would keep
        // a pointer to a deleted manager.
        SetManagerInTable(kNavMeshSettings, nullptr);
        ::DestroyAllObjects();
        // Classes are cleaned up only after their last instances are gone, and the registries
        // after the classes.
        CleanupClasses();
        CleanupObjectRegistries();
    }
    // Makes an object by its class id; the cast holds because the id is T's own. The object comes
    // back reset but neither awake nor attached, so callers can still set fields and must then
    // awake it or add it to a GameObject.
    template <class T>
    T* Create()
    {
        auto* object =
            static_cast<T*>(CreateObjectOfClass(T::kClassID, 0, VORNA_MEMLABEL(BaseObject), kCreateObjectDefault));
        object->Reset();
        return object;
    }
    // A level on a grid of n x n unit squares (the cells `blocked` refuses are holes).
    template <class Blocked>
    void LoadLevel(int n, Blocked blocked)
    {
        // Overwrites the pointers of an earlier level without destroying its objects. A test that
        // needs the old asset must save the pointer before loading again.
        m_Asset = Create<NavMesh>();
        m_Asset->SetMeshData(navtest::GridTileSet(n, blocked));
        m_Asset->AwakeAfterLoad(0);
        m_Settings = Create<NavMeshSettings>();
        m_Settings->SetNavMeshAsset(m_Asset);
        // The settings awake last, when their asset has its data and they are already the table's
        // navmesh settings. After this call the tests expect the manager to have a crowd on the
        // new navmesh.
        SetManagerInTable(kNavMeshSettings, m_Settings);
        m_Settings->AwakeAfterLoad(0);
    }
    GameObject* MakeObject(const Vector3f& position)
    {
        auto* gameObject = Create<GameObject>();
        gameObject->AwakeAfterLoad(kInstantiateOrCreateFromCodeAwakeFromLoad);
        // The object is active and placed before other components arrive, so an agent or obstacle
        // added later can join the crowd at once and at the right position.
        gameObject->Activate();
        gameObject->AddComponentInternal(Create<Transform>());
        gameObject->GetTransform().SetPosition(position);
        return gameObject;
    }
    // Creates a component and lets the caller change it before it is attached. Values that matter
    // at the moment of adding, such as a link's ends or an obstacle's carve flag, belong in
    // `prepare`.
    template <class T, class Prepare>
    T* Add(GameObject* gameObject, Prepare prepare)
    {
        T* component = Create<T>();
        prepare(*component);
        gameObject->AddComponentInternal(component);
        return component;
    }
    NavMeshAgent* MakeAgent(const Vector3f& position)
    {
        return Add<NavMeshAgent>(MakeObject(position), [](NavMeshAgent&) {});
    }
    // Drives the navmesh manager alone, with no other engine update. A dt of 0 is allowed and is
    // used to let carving run while agents stand still.
    void Frames(int n, float dt = kFrame)
    {
        for (int i = 0; i < n; ++i)
            GetNavMeshManager()->UpdateWithDeltaTime(dt);
    }
    static Vector3f PositionOf(Component* component) { return component->GetGameObjectPtr()->GetTransform().GetPosition(); }

    // The latest level's asset and settings, null until LoadLevel runs. They are not owned here,
    // and they dangle once a test destroys the objects.
    NavMesh* m_Asset = nullptr;
    NavMeshSettings* m_Settings = nullptr;
};

TEST_F(NavComponents, ALevelStartsTheCrowdWithTheFourAvoidanceSets)
{
    NavMeshManager& manager = *GetNavMeshManager();
    EXPECT_EQ(manager.GetCrowd(), nullptr);
    LoadLevel(16, [](int, int) { return false; });
    ASSERT_NE(manager.GetCrowd(), nullptr);
    EXPECT_EQ(manager.GetNavMesh(), m_Asset->GetNavMesh());
    ASSERT_NE(manager.GetCarving(), nullptr);
    // Columns are sectors, rings and passes. Row 4 repeats row 0, so the five slots read here hold
    // four different sets.
    const uint8_t expected[5][3] = {{7, 3, 3}, {5, 2, 1}, {5, 2, 2}, {7, 2, 3}, {7, 3, 3}};
    for (int i = 0; i < 5; ++i)
    {
        const AvoidanceParams* params = manager.GetCrowd()->avoidanceParams(i);
        EXPECT_EQ(params->sectors, expected[i][0]) << i;
        EXPECT_EQ(params->rings, expected[i][1]) << i;
        EXPECT_EQ(params->passes, expected[i][2]) << i;
        EXPECT_EQ(params->velocityBias, 0.7f);
    }
    // Off-mesh link services need a navmesh: with none they fail and change nothing.
    m_Settings->SetNavMeshAsset(nullptr);
    EXPECT_FALSE(m_Settings->SetLinkUserValue(0x12345, 7));
    // Awaking again without an asset leaves the manager with no crowd, while its carving state
    // outlives the navmesh.
    m_Settings->AwakeAfterLoad(0);
    EXPECT_EQ(manager.GetCrowd(), nullptr);
    EXPECT_NE(manager.GetCarving(), nullptr);
}

TEST_F(NavComponents, ANewLevelsNavMeshReplacesTheCrowdAndKeepsTheAgents)
{
    LoadLevel(16, [](int, int) { return false; });
    NavMeshAgent* agent = MakeAgent(Vector3f(2.5f, 0, 2.5f));
    ASSERT_TRUE(agent->SetDestination(Vector3f(12.5f, 0, 2.5f)));
    Frames(3);
    // Saved because the next LoadLevel overwrites m_Asset, and the old navmesh has to be destroyed
    // later in the test.
    NavMesh* first = m_Asset;
    // The next level's navmesh arrives before the first asset goes.
    LoadLevel(16, [](int x, int) { return x == 8; });
    ASSERT_NE(first->GetNavMesh(), m_Asset->GetNavMesh());
    EXPECT_EQ(GetNavMeshManager()->GetNavMesh(), m_Asset->GetNavMesh());
    ASSERT_TRUE(agent->IsInCrowd());
    // The slot is asked for again, since the agent now lives in another crowd. Its corridor must
    // refer to the new navmesh, or it would point into freed memory once the first asset is
    // destroyed.
    EXPECT_EQ(GetNavMeshManager()->GetCrowd()->agent(agent->GetCrowdSlot())->corridor.store(), m_Asset->GetNavMesh());
    DestroyObjectImmediate(first, true); // its runtime goes; the crowd on the new one stays
    EXPECT_TRUE(agent->IsInCrowd());
    // The goal lies on the agent's own side of the gap at x 8..9, so it can be reached without a
    // link. The 120 frames that follow are about four seconds.
    ASSERT_TRUE(agent->SetDestination(Vector3f(4.5f, 0, 6.5f)));
    Frames(120);
    EXPECT_LT(Magnitude(PositionOf(agent) - Vector3f(4.5f, 0, 6.5f)), 0.05f);
}

// An agent or obstacle deleted while it still takes part (deleted without being deactivated, as a level's
// unload or a test's clean-up deletes objects) leaves the manager and the crowd: the next frames and the
// navmesh's unloading reach only the one that is left.
TEST_F(NavComponents, ADeletedAgentOrObstacleLeavesTheManager)
{
    LoadLevel(16, [](int, int) { return false; });
    NavMeshAgent* gone = MakeAgent(Vector3f(2.5f, 0, 2.5f));
    NavMeshAgent* kept = MakeAgent(Vector3f(6.5f, 0, 6.5f));
    NavMeshObstacle* obstacle = Add<NavMeshObstacle>(MakeObject(Vector3f(10.5f, 0, 10.5f)), [](NavMeshObstacle&) {});
    NavMeshManager& manager = *GetNavMeshManager();
    ASSERT_EQ(manager.agents().size(), 2u);
    ASSERT_EQ(manager.obstacles().size(), 1u);
    ASSERT_TRUE(gone->IsInCrowd());
    // Read before the deletion, as the agent cannot be asked afterwards. The crowd's record can
    // still be looked up by slot and shows up as inactive.
    const int goneSlot = gone->GetCrowdSlot();
    DeleteObject(gone);
    DeleteObject(obstacle);
    EXPECT_EQ(manager.agents(), std::vector<NavMeshAgent*>{kept});
    EXPECT_TRUE(manager.obstacles().empty());
    EXPECT_FALSE(manager.GetCrowd()->agent(goneSlot)->active);
    ASSERT_TRUE(kept->SetDestination(Vector3f(8.5f, 0, 6.5f)));
    Frames(60);
    EXPECT_LT(Magnitude(PositionOf(kept) - Vector3f(8.5f, 0, 6.5f)), 0.05f);
    // Taken apart from the outside in: first the table's pointer, then the settings that refer to
    // the asset, then the asset itself.
    SetManagerInTable(kNavMeshSettings, nullptr);
    DestroyObjectImmediate(m_Settings, true);
    DestroyObjectImmediate(m_Asset, true); // the navmesh's unloading takes the kept agent out of the crowd
    EXPECT_FALSE(kept->IsInCrowd());
}

TEST_F(NavComponents, AgentsWithoutANavMeshWarnAndStayListed)
{
    // Capturing has to start before MakeAgent, because the warning is logged while the agent is
    // being added.
    LogCapture log;
    NavMeshAgent* agent = MakeAgent(Vector3f(2.5f, 0, 2.5f));
    EXPECT_TRUE(log.Contains("Failed to create agent because there is no valid NavMesh"));
    EXPECT_FALSE(agent->IsInCrowd());
    // Staying in the manager's list is what lets the level loaded below find the agent and put it
    // into the crowd.
    EXPECT_EQ(GetNavMeshManager()->agents().size(), 1u);
    EXPECT_FALSE(agent->SetDestination(Vector3f(5, 0, 5)));
    EXPECT_TRUE(log.Contains(
        "\"SetDestination\" can only be called on an active agent that has been placed on a NavMesh."));
    // Infinity stands for an unknown distance here; 0 would read as having arrived.
    EXPECT_TRUE(std::isinf(agent->GetRemainingDistance()));
    EXPECT_TRUE(log.Contains(
        "\"GetRemainingDistance\" can only be called on an active agent that has been placed on a NavMesh."));
    // Loading a level attaches it.
    LoadLevel(16, [](int, int) { return false; });
    EXPECT_TRUE(agent->IsInCrowd());
    // Far from the mesh: refused with the second text.
    log.Clear();
    // The grid covers 0..16 on x and z, so this point is 24 units past its edge on both axes.
    NavMeshAgent* far = MakeAgent(Vector3f(40, 0, 40));
    EXPECT_TRUE(log.Contains("Failed to create agent because it is not close enough to the NavMesh"));
    EXPECT_FALSE(far->IsInCrowd());
}

TEST_F(NavComponents, ClampsAndCrowdParameters)
{
    LoadLevel(16, [](int, int) { return false; });
    GameObject* object = MakeObject(Vector3f(4, 0, 4));
    // The negative x scale checks that sizes use its absolute value: the radius must come out as
    // +1, not -1.
    object->GetTransform().SetLocalScale(Vector3f(-2, 3, 1));
    NavMeshAgent* agent = Add<NavMeshAgent>(object, [](NavMeshAgent& a) { a.avoidancePriority = -5; });
    // One value above the ceiling and one that is no number: 2e15 is cut to 1e15 and NaN becomes 0
    // when the parameters are updated.
    agent->m_Speed = 2e15f;
    agent->m_StoppingDistance = std::nanf("");
    agent->UpdateCrowdParameters();
    EXPECT_EQ(agent->avoidancePriority, 0);
    EXPECT_EQ(agent->m_Speed, 1e15f);
    EXPECT_EQ(agent->m_StoppingDistance, 0.0f);
    const NavCrowdAgent* crowdAgent = GetNavMeshManager()->GetCrowd()->agent(agent->GetCrowdSlot());
    // The crowd counts priority the other way round, as 99 minus the agent's value: 0 gives 99
    // here, and 150, clamped to 99, gives 0 further down.
    EXPECT_EQ(crowdAgent->params.priority, 99);
    EXPECT_EQ(crowdAgent->params.radius, 1.0f); // 2 x 0.5
    EXPECT_EQ(crowdAgent->params.height, 6.0f); // 3 x 2
    EXPECT_EQ(crowdAgent->params.updateFlags, kCrowdObstacleAvoidance | kCrowdAutoTraverseOffMesh | kCrowdBraking);
    agent->avoidancePriority = 150;
    agent->UpdateCrowdParameters();
    EXPECT_EQ(agent->avoidancePriority, 99);
    EXPECT_EQ(crowdAgent->params.priority, 0);
}

// One row of the fitting tests: how the object is drawn and the sizes a component added to it
// should get.
struct FitCase
{
    // Becomes the end of the test's name, so it has to be unique and made of characters gtest
    // accepts in names.
    const char* what;
    bool withRenderer;
    bool rendererEnabled;
    // Expected results. The base offset is compared for agents only.
    float radius, height, baseOffset;
};

class NavComponentsFit : public NavComponents, public ::testing::WithParamInterface<FitCase>
{
protected:
    // Bounds centre (0.5, 1, -0.25), extents (1, 1.5, 2): the top corner is (1.5, 2.5, 1.75).
    GameObject* MakeSubject()
    {
        const FitCase& c = GetParam();
        GameObject* object = MakeObject(Vector3f(4, 0, 4));
        if (!c.withRenderer)
            return object;
        auto* mesh = Create<Mesh>();
        mesh->SetBounds(AABB(Vector3f(0.5f, 1.0f, -0.25f), Vector3f(1.0f, 1.5f, 2.0f)));
        std::string error;
        static_cast<MeshFilter*>(AddComponentUnchecked(*object, MeshFilter::kClassID, nullptr, nullptr, &error))
            ->SetSharedMesh(PPtr<Mesh>(mesh));
        auto* renderer =
            static_cast<Renderer*>(AddComponentUnchecked(*object, MeshRenderer::kClassID, nullptr, nullptr, &error));
        // Set before the agent or obstacle is added, because the fitted sizes are read straight
        // after adding, with no frame in between.
        renderer->SetEnabled(c.rendererEnabled);
        return object;
    }
    // Add() resets a component while it has no GameObject yet. Here the engine creates it for an
    // object that already carries its mesh and renderer, so their bounds are there to fit to.
    template <class T>
    T* AddThroughContext(GameObject* object)
    {
        std::string error;
        auto* component = static_cast<T*>(AddComponentUnchecked(*object, T::kClassID, nullptr, nullptr, &error));
        // EXPECT, because gtest's ASSERT macros cannot be used in a function that returns a value.
        // The callers assert that the pointer is not null.
        EXPECT_TRUE(error.empty()) << error;
        return component;
    }
};

TEST_P(NavComponentsFit, AnAgentIsFittedToTheRenderersLocalBounds)
{
    const FitCase& c = GetParam();
    NavMeshAgent* agent = AddThroughContext<NavMeshAgent>(MakeSubject());
    ASSERT_NE(agent, nullptr);
    EXPECT_FLOAT_EQ(agent->m_Radius, c.radius);
    EXPECT_FLOAT_EQ(agent->m_Height, c.height);
    EXPECT_FLOAT_EQ(agent->GetBaseOffset(), c.baseOffset);
}

TEST_P(NavComponentsFit, AnObstacleIsFittedToTheRenderersLocalBounds)
{
    const FitCase& c = GetParam();
    NavMeshObstacle* obstacle = AddThroughContext<NavMeshObstacle>(MakeSubject());
    ASSERT_NE(obstacle, nullptr);
    EXPECT_FLOAT_EQ(obstacle->m_Radius, c.radius);
    EXPECT_FLOAT_EQ(obstacle->m_Height, c.height);
}

// From the top corner (1.5, 2.5, 1.75), the drawn case has radius max(1.5, 1.75) = 1.75, height 2
// x 2.5 = 5 and base offset 2.5. A disabled renderer counts as none, so the default sizes stay.
// Each row runs for both the agent and the obstacle test.
INSTANTIATE_TEST_SUITE_P(Sizes, NavComponentsFit,
                         ::testing::Values(FitCase{"Drawn", true, true, 1.75f, 5.0f, 2.5f},
                                           FitCase{"DisabledRenderer", true, false, 0.5f, 2.0f, 0.0f},
                                           FitCase{"NoRenderer", false, false, 0.5f, 2.0f, 0.0f}),
                         [](const auto& info) { return std::string(info.param.what); });

TEST_F(NavComponents, AnAgentWalksToItsDestinationAndTurnsToItsWay)
{
    // A wall one square thick with an opening at z 12..16. Start and goal both lie at z = 2.5, so
    // the straight way is blocked and the agent must go up and round.
    LoadLevel(16, [](int x, int z) { return x == 8 && z < 12; });
    NavMeshAgent* agent = MakeAgent(Vector3f(2.5f, 0, 2.5f));
    ASSERT_TRUE(agent->IsInCrowd());
    // Destinations with a NaN or infinite coordinate are refused; the finite one after them is
    // accepted as usual.
    EXPECT_FALSE(agent->SetDestination(Vector3f(NAN, 0, 3)));
    EXPECT_FALSE(agent->SetDestination(Vector3f(INFINITY, 0, 3)));
    ASSERT_TRUE(agent->SetDestination(Vector3f(13.5f, 0, 2.5f)));
    EXPECT_EQ(agent->GetDestination().x, 13.5f);
    bool turned = false;
    for (int i = 0; i < 600 && Magnitude(PositionOf(agent) - Vector3f(13.5f, 0, 2.5f)) > 0.05f; ++i)
    {
        Frames(1);
        const Vector3f p = PositionOf(agent);
        // Round the wall (x 8..9 for z below 12; the mesh is not shrunk by the radius), never through it.
        EXPECT_FALSE(p.x > 8.0f && p.x < 9.0f && p.z < 12.0f) << p.x << "," << p.z;
        const Vector3f v = agent->GetVelocity();
        // Looks at the heading only while the agent climbs towards the opening at some speed, when
        // its rotation should have left the starting one.
        if (v.z > 1.0f)
        {
            const Quaternionf q = agent->GetGameObjectPtr()->GetTransform().GetRotation();
            // cos(0) = 1 is the w of no rotation. Going from (2.5, 2.5) towards (8, 12) is a yaw
            // of about 30 degrees, so w is near cos(15 degrees) = 0.966, well past the tolerance.
            turned = turned || std::fabs(q.w - std::cos(0.0f)) > 1e-3f;
        }
    }
    EXPECT_LT(Magnitude(PositionOf(agent) - Vector3f(13.5f, 0, 2.5f)), 0.05f);
    EXPECT_TRUE(turned);
    EXPECT_NEAR(agent->GetRemainingDistance(), 0.0f, 0.05f);
}

TEST_F(NavComponents, TheTurnIsLimitedByTheAngularSpeed)
{
    LoadLevel(16, [](int, int) { return false; });
    NavMeshAgent* agent = MakeAgent(Vector3f(8, 0, 8));
    agent->m_AngularSpeed = 120.0f;
    // Facing +z; the crowd agent moves at 170 degrees from that heading.
    NavCrowdAgent* crowdAgent = GetNavMeshManager()->GetCrowd()->agent(agent->GetCrowdSlot());
    // Measured from +z towards +x, which is why x takes the sine and z the cosine below.
    const float heading = 170.0f * 3.1415927f / 180.0f;
    crowdAgent->velocity[0] = 2.0f * std::sin(heading);
    crowdAgent->velocity[2] = 2.0f * std::cos(heading);
    // Called directly instead of through Frames(), so that no crowd update replaces the velocity
    // written by hand.
    agent->UpdateTransform(0.1f);
    const Quaternionf q = agent->GetGameObjectPtr()->GetTransform().GetRotation();
    // For a rotation about y alone, q.y = sin(yaw / 2) and q.w = cos(yaw / 2), so twice their
    // atan2 gives the yaw.
    const float yaw = 2.0f * std::atan2(q.y, q.w);
    // 120 degrees a second for 0.1 s is 12 degrees, about 0.209 radians. Without the limit the
    // agent would jump the full 170.
    EXPECT_NEAR(yaw, 120.0f / 360.0f * 6.2831855f * 0.1f, 1e-4f);
    // A velocity of (0, 0, 0.01) is below the threshold: the heading stays.
    crowdAgent->velocity[0] = 0.0f;
    // Points along +z, 12 degrees from the present heading. If it were followed, this step could
    // turn the agent all the way back to yaw 0.
    crowdAgent->velocity[2] = 0.01f;
    agent->UpdateTransform(0.1f);
    const Quaternionf r = agent->GetGameObjectPtr()->GetTransform().GetRotation();
    EXPECT_NEAR(2.0f * std::atan2(r.y, r.w), yaw, 1e-5f);
}

TEST_F(NavComponents, RemovingTheMiddleAgentMovesTheLastIntoItsPlace)
{
    LoadLevel(16, [](int, int) { return false; });
    NavMeshAgent* a = MakeAgent(Vector3f(2, 0, 2));
    NavMeshAgent* b = MakeAgent(Vector3f(4, 0, 2));
    NavMeshAgent* c = MakeAgent(Vector3f(6, 0, 2));
    // b leaves index 1 and c moves there from index 2, so c has to learn its new index.
    b->SetEnabled(false);
    ASSERT_EQ(GetNavMeshManager()->agents().size(), 2u);
    EXPECT_EQ(GetNavMeshManager()->agents()[0], a);
    EXPECT_EQ(GetNavMeshManager()->agents()[1], c);
    EXPECT_FALSE(b->IsInCrowd());
    c->SetEnabled(false); // removing the last works only when its stored position was updated
    ASSERT_EQ(GetNavMeshManager()->agents().size(), 1u);
    EXPECT_EQ(GetNavMeshManager()->agents()[0], a);
}

TEST_F(NavComponents, CarvingMakesAgentsPlanAroundTheBox)
{
    LoadLevel(16, [](int, int) { return false; });
    // The agent already walks a straight path when the box appears, so it must plan again and not
    // merely plan well from the start.
    NavMeshAgent* agent = MakeAgent(Vector3f(2.5f, 0, 8.0f));
    ASSERT_TRUE(agent->SetDestination(Vector3f(13.5f, 0, 8.0f)));
    Frames(5);
    // A carving box across the straight way: x 7..9, z 4..12.
    GameObject* box = MakeObject(Vector3f(8, 0, 8));
    NavMeshObstacle* obstacle = Add<NavMeshObstacle>(box,
                                                     [](NavMeshObstacle& o)
                                                     {
                                                         o.m_Radius = 1.0f;
                                                         o.m_Height = 1.0f;
                                                         o.m_Carve = true;
                                                     });
    // A carving obstacle is held as a carving entry, not as a crowd obstacle; the two forms
    // exclude each other, as switching carving off shows below.
    EXPECT_FALSE(obstacle->IsInCrowd());
    EXPECT_EQ(GetNavMeshManager()->GetCarving()->entries().size(), 1u);
    // Stretches the half size of 1 to 4 along z, giving z 4..12. It happens after adding, so
    // carving has to use the transform as it stands at the next frame.
    box->GetTransform().SetLocalScale(Vector3f(1, 1, 4));
    // The polygon count of tile slot 0 serves as the sign of carving: it changes when the box is
    // cut out and must return to this value when the tile is restored.
    const int polygonsBefore = m_Asset->GetNavMesh()->slotAt(0)->header->polyCount;
    // A frame without time still carves, but moves nothing.
    const Vector3f before = PositionOf(agent);
    Frames(1, 0.0f);
    EXPECT_NE(m_Asset->GetNavMesh()->slotAt(0)->header->polyCount, polygonsBefore);
    EXPECT_EQ(PositionOf(agent).x, before.x);
    for (int i = 0; i < 600 && Magnitude(PositionOf(agent) - Vector3f(13.5f, 0, 8.0f)) > 0.05f; ++i)
    {
        Frames(1);
        const Vector3f p = PositionOf(agent);
        // Tests the box itself without the agent's radius, and with strict bounds, so walking
        // exactly along its edge passes.
        EXPECT_FALSE(p.x > 7.0f && p.x < 9.0f && p.z > 4.0f && p.z < 12.0f) << p.x << "," << p.z;
    }
    EXPECT_LT(Magnitude(PositionOf(agent) - Vector3f(13.5f, 0, 8.0f)), 0.05f);
    // Switching carving off gives the tiles back and puts the obstacle into the crowd.
    obstacle->SetCarving(false);
    // The obstacle joins the crowd at once, but the tiles come back only with the frame run next.
    EXPECT_TRUE(obstacle->IsInCrowd());
    Frames(1, 0.0f);
    EXPECT_EQ(m_Asset->GetNavMesh()->slotAt(0)->header->polyCount, polygonsBefore);
}

TEST_F(NavComponents, AnOffMeshLinkCarriesAgentsOverAGap)
{
    // Column x = 8 is a gap from one side to the other.
    LoadLevel(16, [](int x, int) { return x == 8; });
    // The ends stand on either side of the gap at x 8..9, each half a unit from it.
    GameObject* start = MakeObject(Vector3f(7.5f, 0, 4.5f));
    GameObject* end = MakeObject(Vector3f(9.5f, 0, 4.5f));
    GameObject* holder = MakeObject(Vector3f(8, 0, 4.5f));
    OffMeshLink* link = Add<OffMeshLink>(holder, [&](OffMeshLink& l)
                                         { l.SetEnds(&start->GetTransform(), &end->GetTransform()); });
    // A reference of 0 means that the link is not in the navmesh.
    EXPECT_NE(link->GetRuntimeReference(), 0u);
    NavMeshAgent* agent = MakeAgent(Vector3f(2.5f, 0, 4.5f));
    ASSERT_TRUE(agent->SetDestination(Vector3f(13.5f, 0, 4.5f)));
    bool crossed = false;
    for (int i = 0; i < 600 && Magnitude(PositionOf(agent) - Vector3f(13.5f, 0, 4.5f)) > 0.05f; ++i)
    {
        Frames(1);
        // Remembered across frames, because the crossing is over by the time the agent arrives.
        crossed = crossed || agent->IsTraversingLink();
    }
    EXPECT_TRUE(crossed);
    EXPECT_LT(Magnitude(PositionOf(agent) - Vector3f(13.5f, 0, 4.5f)), 0.05f);
    // A link on layer 1 ("Not Walkable") is never added.
    OffMeshLink* blocked = Add<OffMeshLink>(MakeObject(Vector3f(8, 0, 10)),
                                            [&](OffMeshLink& l)
                                            {
                                                // The same two ends as the working link, so only the
                                                // layer can be the reason for the refusal.
                                                l.SetEnds(&start->GetTransform(), &end->GetTransform());
                                                l.m_NavMeshLayer = 1;
                                            });
    EXPECT_EQ(blocked->GetRuntimeReference(), 0u);
    // Moving an end by less than the link radius keeps the link; by more re-adds it.
    link->m_AutoUpdatePositions = true;
    const PolyRef before = link->GetRuntimeReference();
    // A move of 0.1 only. The record below must still hold the old z of 4.5, not 4.6.
    end->GetTransform().SetPosition(Vector3f(9.5f, 0, 4.6f));
    Frames(1);
    EXPECT_EQ(link->GetRuntimeReference(), before);
    const dtRuntimeOffMeshLink* record = m_Asset->GetNavMesh()->runtimeLinkOf(before);
    ASSERT_NE(record, nullptr);
    // `pos` holds both ends as x, y, z triples, so index 5 is the z of the second end.
    EXPECT_EQ(record->pos[5], 4.5f);
    end->GetTransform().SetPosition(Vector3f(9.5f, 0, 6.5f));
    Frames(1);
    // Read afresh, since a link that was added again need not keep its old reference. The earlier
    // record pointer is looked up again for the same reason.
    ASSERT_NE(link->GetRuntimeReference(), 0u);
    record = m_Asset->GetNavMesh()->runtimeLinkOf(link->GetRuntimeReference());
    ASSERT_NE(record, nullptr);
    EXPECT_EQ(record->pos[5], 6.5f); // added again at the moved end
}

TEST_F(NavComponents, AMovingObstacleHoldsACylinderInTheCrowd)
{
    LoadLevel(16, [](int, int) { return false; });
    GameObject* object = MakeObject(Vector3f(5, 0, 5));
    object->GetTransform().SetLocalScale(Vector3f(2, 1, 3));
    NavMeshObstacle* obstacle = Add<NavMeshObstacle>(object, [](NavMeshObstacle&) {});
    ASSERT_TRUE(obstacle->IsInCrowd());
    // This pointer is kept for the whole test: the later checks read the same record to see that
    // changes to the obstacle reach the crowd.
    const NavCrowdObstacle* record = GetNavMeshManager()->GetCrowd()->obstacle(obstacle->GetCrowdSlot());
    ASSERT_NE(record, nullptr);
    EXPECT_EQ(record->radius, 1.5f); // 0.5 x max(2, 3)
    EXPECT_EQ(record->height, 2.0f);
    object->GetTransform().SetPosition(Vector3f(6, 0, 7));
    // No frame has run since the move, so the transform change itself must have updated the
    // record.
    EXPECT_EQ(record->position[0], 6.0f);
    EXPECT_EQ(record->position[2], 7.0f);
    // With a move threshold of 0 any real move needs carving again; a notification alone does not.
    obstacle->m_MoveThreshold = 0.0f;
    CarveData data;
    // Taking the carve data also sets the position that later moves are measured from; right
    // afterwards no update is needed.
    obstacle->GetCarveData(data);
    EXPECT_FALSE(obstacle->NeedsCarveUpdate());
    obstacle->TransformChanged(kPositionChanged);
    EXPECT_FALSE(obstacle->NeedsCarveUpdate());
    // A real move of 0.001 is enough, because the threshold is 0.
    object->GetTransform().SetPosition(Vector3f(6.001f, 0, 7));
    EXPECT_TRUE(obstacle->NeedsCarveUpdate());
    // Stored sizes that are not positive numbers become the smallest ones when it awakes.
    obstacle->m_Radius = std::nanf("");
    obstacle->m_Height = -3.0f;
    obstacle->m_MoveThreshold = std::nanf("");
    obstacle->AwakeAfterLoad(0);
    EXPECT_EQ(obstacle->m_Radius, 1e-5f);
    EXPECT_EQ(obstacle->m_Height, 1e-5f);
    EXPECT_EQ(obstacle->m_MoveThreshold, 0.0f);
    // Awaking also passes the repaired radius on to the crowd, scaled by the larger of the x and z
    // scales, which is 3.
    EXPECT_EQ(record->radius, 1e-5f * 3.0f);
}
} // namespace

namespace
{
// Builds a carving entry for a 2 x 2 x 2 box at (5, 0, 5), turned about y and scaled. The bounds
// stay fixed at 4..6 whatever the yaw and scale, so the bevel distances expected below follow from
// those numbers alone.
CarveEntry BoxEntry(float yawDegrees, const Vector3f& scale)
{
    CarveEntry entry;
    const float a = yawDegrees * 3.1415927f / 180.0f;
    for (float& v : entry.localToWorld.m_Data)
        v = 0.0f;
    // Columns: the box axes turned about y and scaled, then the centre (5, 0, 5).
    entry.localToWorld[0] = std::cos(a) * scale.x;
    entry.localToWorld[2] = -std::sin(a) * scale.x;
    entry.localToWorld[5] = scale.y;
    entry.localToWorld[8] = std::sin(a) * scale.z;
    entry.localToWorld[10] = std::cos(a) * scale.z;
    entry.localToWorld[12] = 5.0f;
    entry.localToWorld[14] = 5.0f;
    entry.localToWorld[15] = 1.0f;
    entry.halfExtents = Vector3f(1, 1, 1);
    entry.boundsMin = Vector3f(4, -1, 4);
    entry.boundsMax = Vector3f(6, 1, 6);
    return entry;
}

TEST(CarvingHulls, AlignedBoxesGetNoBevelsTurnedOnesGetTheSidewaysPairs)
{
    CarveHull hull;
    const Vector3f centre(5, 0, 5);
    // The last two numbers are the agent's radius and height. The planes come out relative to
    // `centre`, so the box spans -1..1 before it is grown.
    ASSERT_TRUE(CarvingState::BuildHull(BoxEntry(0.0f, Vector3f(1, 1, 1)), centre, 0.5f, 2.0f, hull));
    ASSERT_EQ(hull.count, 6);
    // The -x face grown by the radius: x = -1.5 relative to the centre; a point at -1.4 is inside it.
    EXPECT_EQ(hull.planes[0].normal.x, -1.0f);
    // A point on a plane gives normal . p + d = 0, and inside points give less. Here d = -1.5, so
    // x = -1.4 gives 1.4 - 1.5 = -0.1.
    EXPECT_NEAR(-1.0f * -1.5f + hull.planes[0].d, 0.0f, 1e-5f);
    // The -y face grown by the agent's height downwards: y = -3.
    EXPECT_NEAR(hull.planes[2].normal.y, -1.0f, 1e-6f);
    // The bottom at -1 goes down by the height of 2 to -3, so that the cut also reaches ground
    // from which an agent's head would touch the box.
    EXPECT_NEAR(-1.0f * -3.0f + hull.planes[2].d, 0.0f, 1e-5f);
    // The +y face is not grown.
    EXPECT_NEAR(1.0f * 1.0f + hull.planes[3].d, 0.0f, 1e-5f);

    ASSERT_TRUE(CarvingState::BuildHull(BoxEntry(45.0f, Vector3f(1, 1, 1)), centre, 0.5f, 2.0f, hull));
    // The same hull is filled again, so the count must start afresh: six faces plus four bevels.
    // There is no bevel along y, where the turned box is still aligned.
    ASSERT_EQ(hull.count, 10);
    const float expected[4][3] = {{-1, 0, 0}, {1, 0, 0}, {0, 0, -1}, {0, 0, 1}};
    for (int i = 0; i < 4; ++i)
    {
        // The bevels follow the six faces, in the order -x, +x, -z, +z.
        EXPECT_EQ(hull.planes[6 + i].normal.x, expected[i][0]) << i;
        EXPECT_EQ(hull.planes[6 + i].normal.y, expected[i][1]) << i;
        EXPECT_EQ(hull.planes[6 + i].normal.z, expected[i][2]) << i;
    }
    // The bounds' x bevel through x = 4 - 0.5 - 5 = -1.5.
    EXPECT_NEAR(-1.0f * -1.5f + hull.planes[6].d, 0.0f, 1e-5f);
    // An axis of no length gives no hull.
    EXPECT_FALSE(CarvingState::BuildHull(BoxEntry(0.0f, Vector3f(1, 0, 1)), centre, 0.5f, 2.0f, hull));
}
} // namespace
