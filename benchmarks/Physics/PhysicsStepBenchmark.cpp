// The 3D physics kit's step against raw Bullet set up the same way (dbvt broad phase, sequential-impulse
// solver with 10 iterations, one 0.02 s step per fetch, the kit's sleep velocities and wake counter):
// 1,000 boxes falling onto a floor and piling, and 200 boxes asleep on it.
#include <btBulletDynamicsCommon.h>

#include <cmath>
#include <memory>
#include <vector>

#include "Platform/Physics/NxPhysics.h"
#include "benchmarks/RatioMain.h"

namespace
{
constexpr float kStep = 0.02f;
constexpr float kHalf = 0.5f;

// Where the boxes start: a 10 x 10 x 10 block falling 2 m apart in height, or one layer resting on the floor.
std::vector<btVector3> FallingBlock()
{
    std::vector<btVector3> at;
    for (int y = 0; y < 10; ++y)
        for (int z = 0; z < 10; ++z)
            for (int x = 0; x < 10; ++x)
                at.emplace_back((x - 4.5f) * 1.2f + 0.1f * y, 2.0f + 2.0f * y, (z - 4.5f) * 1.2f);
    return at;
}
std::vector<btVector3> RestingLayer()
{
    std::vector<btVector3> at;
    for (int z = 0; z < 10; ++z)
        for (int x = 0; x < 20; ++x)
            at.emplace_back((x - 9.5f) * 2.0f, kHalf, (z - 4.5f) * 2.0f);
    return at;
}

struct SilentContacts : NxUserContactReport
{
    void onContactNotify(NxContactPair&, NxU32) override {}
};
struct SilentTriggers : NxUserTriggerReport
{
    void onTrigger(NxShape&, NxShape&, int) override {}
};

// The kit as the engine drives it: reports installed, a floor box, one box shape per body.
class KitWorld
{
public:
    explicit KitWorld(const std::vector<btVector3>& boxes)
    {
        m_SDK = NxCreatePhysicsSDK(NX_PHYSICS_SDK_VERSION, nullptr, nullptr);
        NxSceneDesc desc;
        desc.gravity = NxVec3{0, -9.81f, 0};
        m_Scene = m_SDK->createScene(desc);
        NxMaterialDesc material;
        material.dynamicFriction = material.staticFriction = 0.6f;
        m_Scene->getMaterialFromIndex(0)->loadFromDesc(material);
        m_Scene->setUserContactReport(&m_Contacts);
        m_Scene->setUserTriggerReport(&m_Triggers);
        NxBoxShapeDesc floor;
        floor.dimensions = NxVec3{50, 0.5f, 50};
        NxActorDesc floorActor;
        floorActor.globalPose.t = NxVec3{0, -0.5f, 0};
        floorActor.shapes.push_back(&floor);
        m_Scene->createActor(floorActor);
        NxBoxShapeDesc box;
        box.dimensions = NxVec3{kHalf, kHalf, kHalf};
        NxBodyDesc body;
        body.mass = 1;
        body.massSpaceInertia = NxVec3{1, 1, 1};
        body.angularDamping = 0.05f;
        body.solverIterationCount = 10;
        for (const btVector3& p : boxes)
        {
            NxActorDesc actor;
            actor.globalPose.t = NxVec3{p.x(), p.y(), p.z()};
            actor.shapes.push_back(&box);
            actor.body = &body;
            m_Actors.push_back(m_Scene->createActor(actor));
        }
    }
    ~KitWorld() { m_SDK->release(); }
    void Step()
    {
        m_Scene->simulate(kStep);
        m_Scene->flushStream();
        m_Scene->fetchResults(NX_RIGID_BODY_FINISHED, true);
    }
    int Asleep() const
    {
        int count = 0;
        for (NxActor* a : m_Actors)
            count += a->isSleeping() ? 1 : 0;
        return count;
    }
    float MeanHeight() const
    {
        float sum = 0;
        for (NxActor* a : m_Actors)
            sum += a->getGlobalPosition().y;
        return sum / static_cast<float>(m_Actors.size());
    }
    bool AllAsleep() const { return Asleep() == static_cast<int>(m_Actors.size()); }

private:
    NxPhysicsSDK* m_SDK = nullptr;
    NxScene* m_Scene = nullptr;
    SilentContacts m_Contacts;
    SilentTriggers m_Triggers;
    std::vector<NxActor*> m_Actors;
};

// Raw Bullet with the same world, shapes, masses, friction, iterations and sleeping.
class BulletWorld
{
public:
    explicit BulletWorld(const std::vector<btVector3>& boxes)
    {
        gDeactivationTime = 0.4f;
        m_World.setGravity(btVector3(0, -9.81f, 0));
        m_World.getSolverInfo().m_numIterations = 10;
        m_World.getSolverInfo().m_restitutionVelocityThreshold = 2.0f;
        Add(m_Floor, 0, btVector3(0, -0.5f, 0));
        for (const btVector3& p : boxes)
            Add(m_Box, 1, p);
    }
    ~BulletWorld()
    {
        for (auto& body : m_Bodies)
            m_World.removeRigidBody(body.get());
    }
    void Step() { m_World.stepSimulation(kStep, 0, kStep); }
    int Asleep() const
    {
        int count = 0;
        for (size_t i = 1; i < m_Bodies.size(); ++i)
            count += m_Bodies[i]->getActivationState() == ISLAND_SLEEPING ? 1 : 0;
        return count;
    }
    float MeanHeight() const
    {
        float sum = 0;
        for (size_t i = 1; i < m_Bodies.size(); ++i)
            sum += m_Bodies[i]->getWorldTransform().getOrigin().y();
        return sum / static_cast<float>(m_Bodies.size() - 1);
    }
    bool AllAsleep() const { return Asleep() == static_cast<int>(m_Bodies.size()) - 1; }

private:
    void Add(btBoxShape& shape, float mass, const btVector3& at)
    {
        btRigidBody::btRigidBodyConstructionInfo info(mass, nullptr, &shape, btVector3(1, 1, 1) * (mass > 0 ? 1.f : 0.f));
        info.m_startWorldTransform.setIdentity();
        info.m_startWorldTransform.setOrigin(at);
        // Bullet multiplies the two frictions; the kit's materials give the pair 0.6 (average of 0.6 and 0.6).
        info.m_friction = std::sqrt(0.6f);
        info.m_restitution = 0;
        info.m_angularDamping = mass > 0 ? 0.05f : 0.0f;
        info.m_linearSleepingThreshold = 0.15f;
        info.m_angularSleepingThreshold = 0.14f;
        m_Bodies.push_back(std::make_unique<btRigidBody>(info));
        m_World.addRigidBody(m_Bodies.back().get());
    }
    btDefaultCollisionConfiguration m_Configuration;
    btCollisionDispatcher m_Dispatcher{&m_Configuration};
    btDbvtBroadphase m_Broadphase;
    btSequentialImpulseConstraintSolver m_Solver;
    btDiscreteDynamicsWorld m_World{&m_Dispatcher, &m_Broadphase, &m_Solver, &m_Configuration};
    btBoxShape m_Floor{btVector3(50, 0.5f, 50)};
    btBoxShape m_Box{btVector3(kHalf, kHalf, kHalf)};
    std::vector<std::unique_ptr<btRigidBody>> m_Bodies;
};

// 150 steps (3 s) of the block falling, hitting the floor and piling up; the world is built untimed.
template <class World>
void FallingBoxes(benchmark::State& state)
{
    const std::vector<btVector3> boxes = FallingBlock();
    for (auto _ : state)
    {
        state.PauseTiming();
        auto world = std::make_unique<World>(boxes);
        state.ResumeTiming();
        for (int i = 0; i < 150; ++i)
            world->Step();
        state.PauseTiming();
        // How far each side got, to show that both ran the same scene.
        state.counters["asleep"] = world->Asleep();
        state.counters["height"] = world->MeanHeight();
        world.reset();
        state.ResumeTiming();
    }
    state.counters["steps"] = benchmark::Counter(150.0 * state.iterations(), benchmark::Counter::kIsRate);
}

// Steps of 200 boxes that have come to rest on the floor and fallen asleep.
template <class World>
void SleepingBoxes(benchmark::State& state)
{
    World world(RestingLayer());
    for (int i = 0; i < 200 && !world.AllAsleep(); ++i)
        world.Step();
    if (!world.AllAsleep())
    {
        state.SkipWithError("the boxes did not fall asleep");
        return;
    }
    for (auto _ : state)
        world.Step();
    if (!world.AllAsleep())
        state.SkipWithError("the boxes woke up");
    state.SetItemsProcessed(state.iterations());
}
} // namespace

BENCHMARK_TEMPLATE(FallingBoxes, KitWorld)->Name("Physics3D_FallingBoxes1000:engine")->Unit(benchmark::kMillisecond)->Iterations(2);
BENCHMARK_TEMPLATE(FallingBoxes, BulletWorld)->Name("Physics3D_FallingBoxes1000:reference")->Unit(benchmark::kMillisecond)->Iterations(2);
BENCHMARK_TEMPLATE(SleepingBoxes, KitWorld)->Name("Physics3D_SleepingBoxes200:engine")->Unit(benchmark::kMicrosecond);
BENCHMARK_TEMPLATE(SleepingBoxes, BulletWorld)->Name("Physics3D_SleepingBoxes200:reference")->Unit(benchmark::kMicrosecond);
VORNA_BENCHMARK_RATIO_MAIN();
