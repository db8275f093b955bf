// The 2D physics module's fixed step (the Box2D step, the pose write-back to the Transforms, the contact
// reports) against raw Box2D stepping the same world with 8 velocity and 3 position iterations: 1,000
// unit boxes falling onto a floor and piling up. Both sides give Box2D the same bodies, fixtures and mass
// data in a fresh world, so they build the same pile; the set-up checks that before timing.
#include <box2d/box2d.h>

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <memory>
#include <string>
#include <vector>

#include "Runtime/BaseClasses/ClassRegistry.h"
#include "Runtime/GameObjects/GameObject.h"
#include "Runtime/GameObjects/GameObjectServices.h"
#include "Runtime/Managers/ManagerContext.h"
#include "Runtime/Physics2D/BoxCollider2D.h"
#include "Runtime/Physics2D/Physics2DClasses.h"
#include "Runtime/Physics2D/Physics2DHooks.h"
#include "Runtime/Physics2D/Physics2DManager.h"
#include "Runtime/Physics2D/Physics2DSettings.h"
#include "Runtime/Physics2D/Rigidbody2D.h"
#include "Runtime/Time/TimeManager.h"
#include "Runtime/Transform/Transform.h"
#include "benchmarks/RatioMain.h"
#include "tests/support/GameObjectTestSupport.h"

namespace
{
constexpr float kStep = 0.02f;
constexpr int kSteps = 200;

// 1,000 boxes in 25 columns and 40 rows, 1.5 m apart, the lowest row 1 m above the floor.
std::vector<b2Vec2> Boxes()
{
    std::vector<b2Vec2> at;
    for (int row = 0; row < 40; ++row)
        for (int column = 0; column < 25; ++column)
            at.emplace_back((column - 12) * 1.5f + 0.05f * (row % 3), 1.5f + 1.5f * row);
    return at;
}

void StartEngineOnce()
{
    static bool started = false;
    if (started)
        return;
    started = true;
    ClassRegistryBuilder builder;
    builder.Engine({RegisterClass_GameObject, RegisterClass_Component, RegisterClass_Transform,
                    RegisterClass_GameManager, RegisterClass_GlobalGameManager, RegisterClass_TimeManager,
                    RegisterClass_Behaviour, RegisterClass_NamedObject, RegisterPhysics2DClasses});
    FinishWithMessageTables(builder);
    GetGlobalManagerTable().InitClassIDs();
    auto* time = static_cast<TimeManager*>(
        CreateObjectOfClass(TimeManager::kClassID, 0, VORNA_MEMLABEL(BaseObject), kCreateObjectDefault));
    SetManagerInTable(kTimeManager, time);
    time->SetFixedDeltaTime(kStep);
    auto* settings = static_cast<Physics2DSettings*>(
        CreateObjectOfClass(Physics2DSettings::kClassID, 0, VORNA_MEMLABEL(BaseObject), kCreateObjectDefault));
    SetManagerInTable(kPhysics2DSettings, settings);
}

GameObject* NewGameObject(const Vector3f& position)
{
    auto* go = static_cast<GameObject*>(
        CreateObjectOfClass(GameObject::kClassID, 0, VORNA_MEMLABEL(BaseObject), kCreateObjectDefault));
    go->Reset();
    go->AwakeAfterLoad(kInstantiateOrCreateFromCodeAwakeFromLoad);
    go->Activate();
    std::string error;
    AddComponentUnchecked(*go, Transform::kClassID, nullptr, nullptr, &error);
    go->GetTransform().SetPosition(position);
    return go;
}

template <class T>
T* AddCollider(GameObject& go)
{
    std::string error;
    return static_cast<T*>(AddComponentUnchecked(go, T::kClassID, nullptr, nullptr, &error));
}

// The engine's objects: a static floor collider and a rigid body with a unit box collider per box.
class EngineWorld
{
public:
    explicit EngineWorld(const std::vector<b2Vec2>& boxes)
    {
        StartEngineOnce();
        GameObject* floor = NewGameObject(Vector3f(0, -0.5f, 0));
        auto* floorBox = AddCollider<BoxCollider2D>(*floor);
        floorBox->m_Size = Vector2f(100, 1);
        floorBox->Recreate(false, nullptr);
        m_Objects.push_back(floor);
        for (const b2Vec2& p : boxes)
        {
            GameObject* go = NewGameObject(Vector3f(p.x, p.y, 0));
            m_Bodies.push_back(AddCollider<Rigidbody2D>(*go));
            AddCollider<BoxCollider2D>(*go);
            m_Objects.push_back(go);
        }
    }
    // As after a level unload: the emptied world is replaced by a fresh one, so every repetition starts
    // from the same kit state (allocators, broad-phase tree) as the reference's new world.
    ~EngineWorld()
    {
        for (GameObject* go : m_Objects)
            DestroyGameObjectHierarchy(*go);
        ResetWorld2DAfterLevelLoad();
    }
    const b2Body& Body(size_t i) const { return *m_Bodies[i]->GetBody(); }
    size_t BodyCount() const { return m_Bodies.size(); }
    void Step() { Physics2DFixedStepHook(); }
    float MeanHeight() const
    {
        float sum = 0;
        for (size_t i = 1; i < m_Objects.size(); ++i)
            sum += m_Objects[i]->GetTransform().GetPosition().y;
        return sum / static_cast<float>(m_Objects.size() - 1);
    }

private:
    std::vector<GameObject*> m_Objects;
    std::vector<Rigidbody2D*> m_Bodies;
};

// A box as the engine's box collider builds it: the corners through the hull (which orders the vertices
// from the lowest right-most one), the default skin radius.
void SetBox(b2PolygonShape& shape, float hx, float hy)
{
    const b2Vec2 corners[4] = {b2Vec2(-hx, -hy), b2Vec2(hx, -hy), b2Vec2(hx, hy), b2Vec2(-hx, hy)};
    shape.Set(corners, 4);
}

// Raw Box2D given what the module gives it, in the same order, so the broad-phase tree and the contact
// lists come out the same: a static body at the origin carrying the floor with its corners in world space
// (a collider without a rigid body bakes its Transform into the shape); per box a dynamic body with angular
// damping 0.05 and a unit box fixture of friction 0.4, no bounce and density 0, with mass 1, centre at the
// origin and inertia m (w^2 + h^2) / 12 set as mass data. A collider added from code makes its fixture
// twice (once as it is enabled, once more as it wakes), and the floor a third time with its size, so the
// kit sees those fixtures come and go here too; that is set-up, outside the timing. Each step's poses are
// read back as a caller of the kit would.
class Box2DWorld
{
public:
    explicit Box2DWorld(const std::vector<b2Vec2>& boxes)
    {
        b2BodyDef floorDef;
        b2Body* floor = m_World.CreateBody(&floorDef);
        b2PolygonShape unitFloor, floorShape;
        const b2Vec2 unitCorners[4] = {b2Vec2(-0.5f, -1), b2Vec2(0.5f, -1), b2Vec2(0.5f, 0), b2Vec2(-0.5f, 0)};
        const b2Vec2 floorCorners[4] = {b2Vec2(-50, -1), b2Vec2(50, -1), b2Vec2(50, 0), b2Vec2(-50, 0)};
        unitFloor.Set(unitCorners, 4);
        floorShape.Set(floorCorners, 4);
        b2FixtureDef floorFixture;
        floorFixture.friction = 0.4f;
        floorFixture.density = 1.0f;
        floorFixture.shape = &unitFloor;
        floor->DestroyFixture(floor->CreateFixture(&floorFixture));
        floor->DestroyFixture(floor->CreateFixture(&floorFixture));
        floorFixture.shape = &floorShape;
        floor->CreateFixture(&floorFixture);
        b2PolygonShape box;
        SetBox(box, 0.5f, 0.5f);
        b2MassData mass;
        mass.mass = 1.0f;
        mass.center.SetZero();
        mass.I = (1.0f * 1.0f + 1.0f * 1.0f) / 12.0f;
        for (const b2Vec2& p : boxes)
        {
            b2BodyDef def;
            def.type = b2_dynamicBody;
            def.position = p;
            def.angularDamping = 0.05f;
            b2Body* body = m_World.CreateBody(&def);
            b2FixtureDef fixture;
            fixture.shape = &box;
            fixture.density = 0.0f;
            fixture.friction = 0.4f;
            body->DestroyFixture(body->CreateFixture(&fixture));
            body->CreateFixture(&fixture);
            body->SetMassData(&mass);
            m_Bodies.push_back(body);
        }
        m_Poses.resize(m_Bodies.size());
    }
    const b2Body& Body(size_t i) const { return *m_Bodies[i]; }
    size_t BodyCount() const { return m_Bodies.size(); }
    void Step()
    {
        m_World.Step(kStep, 8, 3);
        for (size_t i = 0; i < m_Bodies.size(); ++i)
            if (m_Bodies[i]->IsAwake())
                m_Poses[i] = {m_Bodies[i]->GetPosition(), m_Bodies[i]->GetAngle()};
        benchmark::DoNotOptimize(m_Poses.data());
    }
    float MeanHeight() const
    {
        float sum = 0;
        for (const b2Body* body : m_Bodies)
            sum += body->GetPosition().y;
        return sum / static_cast<float>(m_Bodies.size());
    }

private:
    struct Pose
    {
        b2Vec2 position;
        float angle;
    };
    b2World m_World{b2Vec2(0, -9.81f)};
    std::vector<b2Body*> m_Bodies;
    std::vector<Pose> m_Poses;
};

// 200 steps (4 s): the boxes fall, land and pile; each world is built and torn down untimed.
template <class World>
void FallingBoxes(benchmark::State& state)
{
    const std::vector<b2Vec2> boxes = Boxes();
    for (auto _ : state)
    {
        state.PauseTiming();
        auto world = std::make_unique<World>(boxes);
        state.ResumeTiming();
        for (int i = 0; i < kSteps; ++i)
            world->Step();
        state.PauseTiming();
        state.counters["height"] = world->MeanHeight(); // both sides ran the same scene
        world.reset();
        state.ResumeTiming();
    }
}
} // namespace

// The largest difference of a body's position and angle between the two sides.
template <class A, class B>
std::pair<float, float> PileDifference(const A& a, const B& b)
{
    float position = 0, angle = 0;
    for (size_t i = 0; i < std::min(a.BodyCount(), b.BodyCount()); ++i)
    {
        const b2Body& e = a.Body(i);
        const b2Body& r = b.Body(i);
        position = std::max({position, std::fabs(e.GetPosition().x - r.GetPosition().x),
                             std::fabs(e.GetPosition().y - r.GetPosition().y)});
        angle = std::max(angle, std::fabs(e.GetAngle() - r.GetAngle()));
    }
    return {position, angle};
}

// Both sides stepped kSteps from the same start, twice (the second time in the worlds that follow a
// torn-down one, as the timed repetitions do), compared body by body after every step. False when the
// two sides did not build the same pile, so the ratio would compare different work.
bool CheckSamePile()
{
    const std::vector<b2Vec2> boxes = Boxes();
    bool same = true;
    for (int round = 0; round < 2; ++round)
    {
        EngineWorld engine(boxes);
        Box2DWorld reference(boxes);
        int firstDifferent = -1;
        std::pair<float, float> difference = PileDifference(engine, reference);
        if (difference.first != 0 || difference.second != 0)
            firstDifferent = 0;
        for (int i = 1; i <= kSteps; ++i)
        {
            engine.Step();
            reference.Step();
            difference = PileDifference(engine, reference);
            if (firstDifferent < 0 && (difference.first != 0 || difference.second != 0))
                firstDifferent = i;
        }
        std::printf("same pile check %d after %d steps: %zu and %zu bodies, largest position difference %g m, angle "
                    "%g rad",
                    round + 1, kSteps, engine.BodyCount(), reference.BodyCount(), difference.first, difference.second);
        if (firstDifferent < 0 && engine.BodyCount() == reference.BodyCount())
            std::printf(" (identical at every step)\n");
        else
        {
            std::printf(" (THE PILES DIFFER from step %d)\n", firstDifferent);
            same = false;
        }
    }
    std::fflush(stdout);
    return same;
}

BENCHMARK_TEMPLATE(FallingBoxes, EngineWorld)
    ->Name("Physics2D_FallingBoxes1000:engine")
    ->Unit(benchmark::kMillisecond)
    ->Iterations(2);
BENCHMARK_TEMPLATE(FallingBoxes, Box2DWorld)
    ->Name("Physics2D_FallingBoxes1000:reference")
    ->Unit(benchmark::kMillisecond)
    ->Iterations(2);
int main(int argc, char** argv)
{
    const bool samePile = CheckSamePile();
    const int result = vorna_bench::RunWithRatios(argc, argv);
    return samePile ? result : 1;
}
