// The 2D physics module's fixed step (the Box2D step, the pose write-back to the Transforms, the contact
// reports) against raw Box2D stepping the same world with 8 velocity and 3 position iterations: 1,000
// unit boxes falling onto a floor and piling up.
#include <box2d/box2d.h>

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
            AddCollider<Rigidbody2D>(*go);
            AddCollider<BoxCollider2D>(*go);
            m_Objects.push_back(go);
        }
    }
    ~EngineWorld()
    {
        for (GameObject* go : m_Objects)
            DestroyGameObjectHierarchy(*go);
    }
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
};

// A box as the engine's box collider builds it: the corners through the hull (which orders the vertices
// from the lowest right-most one), the default skin radius.
void SetBox(b2PolygonShape& shape, float hx, float hy)
{
    const b2Vec2 corners[4] = {b2Vec2(-hx, -hy), b2Vec2(hx, -hy), b2Vec2(hx, hy), b2Vec2(-hx, hy)};
    shape.Set(corners, 4);
}

// Raw Box2D: the same floor, unit boxes of mass 1, friction 0.4, no bounce, angular damping 0.05; each
// step's poses read back as a caller of the kit would.
class Box2DWorld
{
public:
    explicit Box2DWorld(const std::vector<b2Vec2>& boxes)
    {
        b2BodyDef floorDef;
        floorDef.position.Set(0, -0.5f);
        b2Body* floor = m_World.CreateBody(&floorDef);
        b2PolygonShape floorShape;
        SetBox(floorShape, 50, 0.5f);
        b2FixtureDef floorFixture;
        floorFixture.shape = &floorShape;
        floorFixture.friction = 0.4f;
        floor->CreateFixture(&floorFixture);
        b2PolygonShape box;
        SetBox(box, 0.5f, 0.5f);
        for (const b2Vec2& p : boxes)
        {
            b2BodyDef def;
            def.type = b2_dynamicBody;
            def.position = p;
            def.angularDamping = 0.05f;
            b2Body* body = m_World.CreateBody(&def);
            b2FixtureDef fixture;
            fixture.shape = &box;
            fixture.density = 1.0f;
            fixture.friction = 0.4f;
            body->CreateFixture(&fixture);
            m_Bodies.push_back(body);
        }
        m_Poses.resize(m_Bodies.size());
    }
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

BENCHMARK_TEMPLATE(FallingBoxes, EngineWorld)
    ->Name("Physics2D_FallingBoxes1000:engine")
    ->Unit(benchmark::kMillisecond)
    ->Iterations(2);
BENCHMARK_TEMPLATE(FallingBoxes, Box2DWorld)
    ->Name("Physics2D_FallingBoxes1000:reference")
    ->Unit(benchmark::kMillisecond)
    ->Iterations(2);
VORNA_BENCHMARK_RATIO_MAIN();
