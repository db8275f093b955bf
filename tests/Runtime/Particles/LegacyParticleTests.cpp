// The legacy particle components through their frame update with the class-wide generators freshly seeded:
// emission counts, start values and shapes against values worked out from the generators' draws; the
// animator's aging, colour keys, forces and autodestruction; the collider against a ray-cast stand-in; the
// stored forms.
#include <gtest/gtest.h>

#include <cmath>
#include <cstdint>
#include <string>
#include <vector>

#include "Runtime/GameCode/DelayedCallManager.h"
#include "Runtime/GameObjects/GameObject.h"
#include "Runtime/GameObjects/GameObjectServices.h"
#include "Runtime/Interfaces/IRaycast.h"
#include "Runtime/Managers/ManagerContext.h"
#include "Runtime/Mesh/Mesh.h"
#include "Runtime/Particles/Legacy/EllipsoidParticleEmitter.h"
#include "Runtime/Particles/Legacy/MeshParticleEmitter.h"
#include "Runtime/Particles/Legacy/ParticleAnimator.h"
#include "Runtime/Particles/Legacy/ParticleRenderer.h"
#include "Runtime/Particles/Legacy/WorldParticleCollider.h"
#include "Runtime/Serialize/TypeTree.h"
#include "Runtime/Time/TimeManager.h"
#include "Runtime/Transform/Transform.h"
#include "tests/Runtime/Particles/ParticleCollisionMessages.h"

namespace LegacyParticleTests
{
// The generator written out from its definition: x = seed, each next word 1812433253 w + 1, xorshift 11/19/8.
struct Draws
{
    uint32_t x, y, z, w;
    explicit Draws(uint32_t seed) : x(seed), y(1812433253u * seed + 1u), z(1812433253u * y + 1u), w(1812433253u * z + 1u)
    {
    }
    uint32_t Raw()
    {
        const uint32_t t = x ^ (x << 11);
        x = y;
        y = z;
        z = w;
        w = w ^ (w >> 19) ^ t ^ (t >> 8);
        return w;
    }
    float Float() { return float(Raw() & 0x7FFFFFu) / 8388607.0f; }
};

template <class T>
T* Create()
{
    auto* object = static_cast<T*>(CreateObjectOfClass(T::kClassID, 0, VORNA_MEMLABEL(BaseObject), kCreateObjectDefault));
    object->Reset();
    return object;
}

class LegacyTest : public ::testing::Test
{
protected:
    void SetUp() override { ReseedLegacyParticleRandoms(); }
    void TearDown() override
    {
        SetIRaycast(nullptr);
        for (auto it = m_Objects.rbegin(); it != m_Objects.rend(); ++it)
            DestroyObjectImmediate(*it, true);
        if (m_Delayed != nullptr)
        {
            SetManagerInTable(kDelayedCallManager, nullptr);
            DestroyObjectImmediate(m_Delayed, true);
        }
        if (m_Time != nullptr)
        {
            SetManagerInTable(kTimeManager, nullptr);
            DestroyObjectImmediate(m_Time, true);
        }
    }
    GameObject* NewObject(const Vector3f& position)
    {
        auto* go = Create<GameObject>();
        go->AwakeAfterLoad(kInstantiateOrCreateFromCodeAwakeFromLoad);
        go->Activate();
        go->AddComponentInternal(Create<Transform>());
        go->GetTransform().SetPosition(position);
        m_Objects.push_back(go);
        return go;
    }
    // An ellipsoid emitter whose values do not draw anything random (equal ends of every range).
    EllipsoidParticleEmitter* NewEllipsoid(GameObject* go, float rate)
    {
        auto* emitter = Create<EllipsoidParticleEmitter>();
        emitter->minEmission = emitter->maxEmission = rate;
        emitter->minEnergy = emitter->maxEnergy = 2.0f;
        emitter->minSize = emitter->maxSize = 0.5f;
        emitter->emitterVelocityScale = 0.0f;
        emitter->localVelocity = Vector3f(0, 0, 1);
        go->AddComponentInternal(emitter);
        return emitter;
    }
    std::vector<Object*> m_Objects;
    DelayedCallManager* m_Delayed = nullptr;
    TimeManager* m_Time = nullptr;
};

void ExpectNear(const Vector3f& a, const Vector3f& b, float tolerance, const std::string& what)
{
    EXPECT_NEAR(a.x, b.x, tolerance) << what;
    EXPECT_NEAR(a.y, b.y, tolerance) << what;
    EXPECT_NEAR(a.z, b.z, tolerance) << what;
}

// A ray-cast stand-in: the plane y = 0 facing up, hit by any ray that crosses it within its reach.
class FloorRaycast : public IRaycast
{
public:
    explicit FloorRaycast(int32_t collider) : m_Collider(collider) {}
    bool Raycast(const Ray& ray, uint32_t layerMask, EngineRaycastHit& hit, float maxDistance) override
    {
        ++calls;
        lastMaxDistance = maxDistance;
        if (layerMask == 0 || ray.direction.y >= 0.0f || ray.origin.y < 0.0f)
            return false;
        const float distance = ray.origin.y / -ray.direction.y;
        if (distance > maxDistance)
            return false;
        hit.point = ray.origin + ray.direction * distance;
        hit.normal = Vector3f(0, 1, 0);
        hit.colliderInstanceID = hit.rigidbodyOrColliderInstanceID = m_Collider;
        return true;
    }
    int calls = 0;
    float lastMaxDistance = 0.0f;

private:
    int32_t m_Collider;
};
} // namespace LegacyParticleTests

using namespace LegacyParticleTests;

TEST_F(LegacyTest, ContinuousEmissionCarriesTheFractionFromFrameToFrame)
{
    GameObject* go = NewObject(Vector3f(1, 2, 3));
    EllipsoidParticleEmitter* emitter = NewEllipsoid(go, 10.0f);
    emitter->m_Ellipsoid = Vector3f(0, 0, 0);
    // 10 a second at 0.03 s: 0.3, 0.6, 0.9, then 1.2 gives one and keeps 0.2; 0.5, 0.8, 1.1 the next.
    const size_t want[8] = {0, 0, 0, 1, 1, 1, 2, 2};
    for (int frame = 0; frame < 8; ++frame)
    {
        UpdateLegacyParticleEmitters(0.03f);
        EXPECT_EQ(emitter->GetParticles().size(), want[frame]) << frame;
    }
    EXPECT_NEAR(emitter->m_EmissionAccumulator, 0.4f, 1e-5f);
    // The cap: 10 a second for 2 s; without an animator the array fills and stays full.
    for (int frame = 0; frame < 400; ++frame)
        UpdateLegacyParticleEmitters(0.03f);
    // The cap is 20 + 0.99999994 in float arithmetic, which rounds to 21.
    EXPECT_EQ(emitter->GetParticles().size(), 21u);
    // A frame shorter than 1e-4 s does nothing at all.
    emitter->GetParticles().clear();
    UpdateLegacyParticleEmitters(5e-5f);
    EXPECT_EQ(emitter->GetParticles().size(), 0u);
}

TEST_F(LegacyTest, OneShotBurstsOnlyIntoAnEmptyArrayAndZeroCapsEmitNothing)
{
    GameObject* go = NewObject(Vector3f(0, 0, 0));
    EllipsoidParticleEmitter* emitter = NewEllipsoid(go, 7.0f);
    emitter->m_OneShot = true;
    UpdateLegacyParticleEmitters(0.02f);
    EXPECT_EQ(emitter->GetParticles().size(), 7u); // truncate(7 + 0.5)
    UpdateLegacyParticleEmitters(0.02f);
    EXPECT_EQ(emitter->GetParticles().size(), 7u);

    // maxEmission 0 (or maxEnergy 0 when continuous): the cap is 0 whatever minEmission says.
    GameObject* other = NewObject(Vector3f(0, 0, 0));
    EllipsoidParticleEmitter* none = NewEllipsoid(other, 0.0f);
    none->minEmission = 500.0f;
    EllipsoidParticleEmitter* noEnergy = NewEllipsoid(NewObject(Vector3f(0, 0, 0)), 500.0f);
    noEnergy->maxEnergy = 0.0f;
    for (int frame = 0; frame < 5; ++frame)
        UpdateLegacyParticleEmitters(0.1f);
    EXPECT_EQ(none->GetParticles().size(), 0u);
    EXPECT_EQ(noEnergy->GetParticles().size(), 0u);
    // A disabled emitter keeps its particles and emits nothing.
    emitter->GetParticles().clear();
    emitter->m_Enabled = false;
    UpdateLegacyParticleEmitters(0.02f);
    EXPECT_EQ(emitter->GetParticles().size(), 0u);
}

TEST_F(LegacyTest, EllipsoidStartValuesFollowTheDraws)
{
    // World space at (1, 2, 3), turned 90 degrees about y (local z is world x); one particle a frame.
    GameObject* go = NewObject(Vector3f(1, 2, 3));
    go->GetTransform().SetRotation(Quaternionf(0.0f, std::sqrt(0.5f), 0.0f, std::sqrt(0.5f)));
    EllipsoidParticleEmitter* emitter = NewEllipsoid(go, 30.0f); // 1.5 in the first frame: one particle
    emitter->m_Ellipsoid = Vector3f(2, 1, 0.5f);
    emitter->m_MinEmitterRange = 0.5f;
    emitter->tangentVelocity = Vector3f(0, 0, 3); // outward only
    emitter->rndRotation = true;
    emitter->angularVelocity = 90.0f;
    const float dt = 0.05f;
    UpdateLegacyParticleEmitters(dt);
    ASSERT_EQ(emitter->GetParticles().size(), 1u);
    const LegacyParticle& p = emitter->GetParticles()[0];

    Draws d(3);
    d.Float();                                  // energy (both ends 2)
    const float emissionTime = d.Float();       // C2
    d.Float();                                  // C3: no path on the first emission
    const float r1 = d.Float(), r2 = d.Float(), r3 = d.Float();
    const double u = (1.0 - r1) - r1, phi = (1.0 - r2) * 6.2831855, rho = std::cbrt(0.5 * r3 + (1.0 - r3));
    const double s = std::sqrt(1.0 - u * u);
    const Vector3f o(float(s * std::cos(phi) * 2.0 * rho), float(s * std::sin(phi) * rho), float(u * 0.5 * rho));
    d.Float();
    d.Float();
    d.Float();                               // C4 (no random velocity)
    const float rotation = d.Float();        // C5
    d.Float();                               // C6
    // The emitter's local (x, y, z) is world (z, y, -x) under the turn.
    const auto turn = [](const Vector3f& v) { return Vector3f(v.z, v.y, -v.x); };
    const Vector3f v = turn(Vector3f(0, 0, 1));
    const Vector3f start = Vector3f(1, 2, 3) + v * ((1.0f - emissionTime) * dt) + turn(o);
    ExpectNear(p.position, start, 1e-4f, "position");
    ExpectNear(p.velocity, v + turn(o / Magnitude(o) * 3.0f), 1e-4f, "velocity");
    EXPECT_NEAR(p.energy, 2.0f + dt + 0.001f, 1e-6f);
    EXPECT_EQ(p.startEnergy, 2.0f);
    EXPECT_NEAR(p.rotation, (1.0f - rotation) * 6.2831855f, 1e-5f);
    EXPECT_NEAR(p.angularVelocity, 3.1415927f / 2.0f, 1e-5f);
    EXPECT_EQ(p.size, 0.5f);
    EXPECT_EQ(p.color, ColorRGBA32(255, 255, 255, 255));
    // The bounds hold the new particle.
    ExpectNear(emitter->GetInfo().boundsMax, Max(emitter->GetInfo().boundsMax, p.position), 0.0f, "bounds");
}

TEST_F(LegacyTest, MeshEmitterWalksItsVerticesInOrderScaledByTheTransform)
{
    Mesh* mesh = Create<Mesh>();
    m_Objects.insert(m_Objects.begin(), mesh);
    mesh->SetVertices(std::vector<Vector3f>{{1, 0, 0}, {0, 1, 0}, {0, 0, 1}, {1, 1, 1}});
    const std::vector<Vector3f> normals{{1, 0, 0}, {0, 1, 0}, {0, 0, 1}, {0, 1, 0}};
    mesh->SetNormals(normals.data(), 4);
    ASSERT_TRUE(mesh->SetIndices(0, std::vector<uint16_t>{0, 1, 2, 1, 2, 3}, kMeshTopologyTriangles));
    GameObject* go = NewObject(Vector3f(0, 0, 0));
    go->GetTransform().SetLocalScale(Vector3f(2, 2, 2));
    auto* emitter = Create<MeshParticleEmitter>();
    emitter->minEmission = emitter->maxEmission = 60.0f; // three a frame at 0.05 s
    emitter->minEnergy = emitter->maxEnergy = 10.0f;
    emitter->m_Systematic = true;
    emitter->m_InterpolateTriangles = true; // systematic wins
    emitter->m_MinNormalVelocity = emitter->m_MaxNormalVelocity = 5.0f;
    emitter->SetMesh(PPtr<Mesh>(mesh));
    go->AddComponentInternal(emitter);
    const Vector3f points[4] = {{1, 0, 0}, {0, 1, 0}, {0, 0, 1}, {1, 1, 1}};
    const int order[6] = {0, 1, 2, 3, 0, 1};
    UpdateLegacyParticleEmitters(0.05f);
    ASSERT_EQ(emitter->GetParticles().size(), 3u);
    UpdateLegacyParticleEmitters(0.05f);
    ASSERT_EQ(emitter->GetParticles().size(), 6u);
    for (int i = 0; i < 6; ++i)
    {
        const LegacyParticle& p = emitter->GetParticles()[uint64_t(i)];
        // The emission-time offset moves along the start velocity, here zero but for the normal speed:
        // positions are the doubled vertices; the normal speed is not scaled.
        ExpectNear(p.position, points[order[i]] * 2.0f, 1e-5f, std::to_string(i));
        ExpectNear(p.velocity, normals[size_t(order[i])] * 5.0f, 1e-5f, std::to_string(i));
    }
    // Without a mesh the particles start at the emitter.
    emitter->SetMesh(PPtr<Mesh>());
    emitter->GetParticles().clear();
    UpdateLegacyParticleEmitters(0.05f);
    ASSERT_EQ(emitter->GetParticles().size(), 3u);
    ExpectNear(emitter->GetParticles()[0].position, Vector3f(0, 0, 0), 1e-6f, "no mesh");
}

TEST_F(LegacyTest, AnimatorAgesColoursAndMovesTheParticles)
{
    GameObject* go = NewObject(Vector3f(0, 0, 0));
    auto* animator = Create<ParticleAnimator>();
    go->AddComponentInternal(animator);
    animator->damping = 0.25f;
    animator->force = Vector3f(0, -10, 0);
    animator->sizeGrow = 1.0f; // doubles each second
    animator->colorAnimation[0] = ColorRGBA32(0, 0, 0, 255);
    animator->colorAnimation[1] = ColorRGBA32(64, 64, 64, 255);
    animator->colorAnimation[2] = ColorRGBA32(128, 128, 128, 255);
    animator->colorAnimation[3] = ColorRGBA32(192, 192, 192, 255);
    animator->colorAnimation[4] = ColorRGBA32(255, 255, 255, 255);
    LegacyParticleArray particles = MakeLegacyParticleArray();
    auto particle = [](float energy, float startEnergy, const Vector3f& velocity)
    {
        LegacyParticle p{};
        p.energy = energy;
        p.startEnergy = startEnergy;
        p.velocity = velocity;
        p.size = 1.0f;
        p.angularVelocity = 2.0f;
        return p;
    };
    particles.push_back(particle(4.5f, 4.0f, Vector3f(4, 0, 0)));  // born this frame: 4.0 left
    particles.push_back(particle(0.3f, 4.0f, Vector3f(0, 0, 0)));  // dies: the last moves into its slot
    particles.push_back(particle(2.5f, 4.0f, Vector3f(0, 0, 2)));  // half its life left
    LegacyParticleInfo info;
    info.maxEmitterParticleSize = 0.5f;
    info.maxEnergy = 3.0f;
    animator->UpdateAnimator(particles, info, 0.5f);
    ASSERT_EQ(particles.size(), 2u);
    // Colour keys from birth (0) to death (4): at full energy nearly key 0, at half key 2.
    EXPECT_EQ(particles[0].color, ColorRGBA32(0, 0, 0, 255));
    EXPECT_EQ(particles[1].color, ColorRGBA32(128, 128, 128, 255));
    // velocity = v 0.25^0.5 + force dt; position += velocity dt; size x 2^0.5; rotation += 2 dt.
    ExpectNear(particles[0].velocity, Vector3f(2, -5, 0), 1e-5f, "velocity 0");
    ExpectNear(particles[0].position, Vector3f(1, -2.5f, 0), 1e-5f, "position 0");
    ExpectNear(particles[1].velocity, Vector3f(0, -5, 1), 1e-5f, "velocity 1");
    EXPECT_NEAR(particles[0].size, std::sqrt(2.0f), 1e-5f);
    EXPECT_NEAR(particles[0].rotation, 1.0f, 1e-6f);
    EXPECT_NEAR(particles[0].energy, 4.0f, 1e-6f);
    // The bounds are rebuilt from the moved particles; the largest size grows over the longest life.
    ExpectNear(info.boundsMin, Vector3f(0, -2.5f, 0), 1e-5f, "bounds min");
    ExpectNear(info.boundsMax, Vector3f(1, -2.5f, 0.5f), 1e-5f, "bounds max");
    EXPECT_NEAR(info.maxParticleSize, 0.5f * 8.0f, 1e-5f);

    // A rotation axis turns the velocity a first-order step: v + (w dt) x v.
    animator->damping = 1.0f;
    animator->force = Vector3f(0, 0, 0);
    animator->worldRotationAxis = Vector3f(0, 0, 2);
    LegacyParticleArray turning = MakeLegacyParticleArray();
    turning.push_back(particle(5.0f, 5.0f, Vector3f(1, 0, 0)));
    info.useWorldSpace = true;
    animator->UpdateAnimator(turning, info, 0.1f);
    ExpectNear(turning[0].velocity, Vector3f(1, 0.2f, 0), 1e-6f, "turned");

    // stopSimulation freezes everything; the bounds keep their values.
    animator->stopSimulation = true;
    const LegacyParticle before = turning[0];
    animator->UpdateAnimator(turning, info, 0.1f);
    EXPECT_EQ(turning[0].energy, before.energy);
}

TEST_F(LegacyTest, AutodestructDestroysTheObjectOnceTheEffectIsOver)
{
    m_Time = Create<TimeManager>();
    SetManagerInTable(kTimeManager, m_Time);
    m_Delayed = Create<DelayedCallManager>();
    SetManagerInTable(kDelayedCallManager, m_Delayed);
    GameObject* go = NewObject(Vector3f(0, 0, 0));
    const int32_t id = go->GetInstanceID();
    EllipsoidParticleEmitter* emitter = NewEllipsoid(go, 3.0f);
    emitter->m_OneShot = true;
    emitter->minEnergy = emitter->maxEnergy = 0.1f;
    auto* animator = Create<ParticleAnimator>();
    animator->autodestructState = 1;
    go->AddComponentInternal(animator);
    // The burst, then its particles die after 0.1 s; the frame that finds the array empty destroys the
    // object (no second burst).
    UpdateLegacyParticleEmitters(0.05f);
    EXPECT_EQ(emitter->GetParticles().size(), 3u);
    EXPECT_EQ(animator->autodestructState, 2);
    for (int frame = 0; frame < 4; ++frame)
        UpdateLegacyParticleEmitters(0.05f);
    EXPECT_EQ(emitter->GetParticles().size(), 0u);
    m_Delayed->Update(kRunDynamicFrameRate);
    EXPECT_EQ(FindObjectByInstanceID(id), nullptr);
    m_Objects.clear(); // destroyed with its components
}

TEST_F(LegacyTest, ColliderBouncesParticlesOffTheWorldAndTellsBothObjects)
{
    GameObject* floor = NewObject(Vector3f(0, 0, 0));
    FloorRaycast raycast(floor->GetTransform().GetInstanceID());
    SetIRaycast(&raycast);
    GameObject* go = NewObject(Vector3f(0, 0, 0));
    auto* collider = Create<WorldParticleCollider>();
    collider->m_BounceFactor = 0.5f;
    collider->m_CollisionEnergyLoss = 1.0f;
    collider->m_MinKillVelocity = 1.5f;
    collider->m_SendCollisionMessage = true;
    go->AddComponentInternal(collider);
    LegacyParticleArray particles = MakeLegacyParticleArray();
    auto particle = [](const Vector3f& position, const Vector3f& velocity, float energy)
    {
        LegacyParticle p{};
        p.position = position;
        p.velocity = velocity;
        p.size = 0.2f;
        p.energy = energy;
        return p;
    };
    // Stepped through the floor: (0.5, -0.5) moved by (4, -10) x 0.1 from (0.1, 0.5).
    particles.push_back(particle(Vector3f(0.5f, -0.5f, 0), Vector3f(4, -10, 0), 3.0f));
    particles.push_back(particle(Vector3f(0, 5, 0), Vector3f(0, -1e-5f, 0), 3.0f));  // too short a step
    particles.push_back(particle(Vector3f(0, 0.05f, 0), Vector3f(0, -2, 0), 0.5f));  // loses its energy
    particles.push_back(particle(Vector3f(3, 2, 0), Vector3f(0, 1, 0), 3.0f));       // moving away
    LegacyParticleInfo info;
    info.useWorldSpace = true;
    info.boundsMin = info.boundsMax = Vector3f(0, 0, 0);
    Messages().clear();
    collider->CollideParticles(particles, info, 0.1f);
    ASSERT_EQ(particles.size(), 3u);
    // The ray from (0.1, 0.5) along (0.4, -1) hits y = 0 at (0.3, 0); the particle rests 0.51 x size above,
    // with the velocity halved and reflected: (2, 5).
    ExpectNear(particles[0].position, Vector3f(0.3f, 0.102f, 0), 1e-5f, "bounced");
    ExpectNear(particles[0].velocity, Vector3f(2, 5, 0), 1e-5f, "bounced velocity");
    EXPECT_NEAR(particles[0].energy, 2.0f, 1e-6f);
    // The last ray (the particle moved into the freed slot, moving away): half its size plus its step.
    EXPECT_NEAR(raycast.lastMaxDistance, 0.1f + 0.1f, 1e-6f);
    // The removed particle's slot holds the last one, which was tested in the same pass.
    ExpectNear(particles[2].position, Vector3f(3, 2, 0), 0.0f, "moved in");
    // Both GameObjects were told, once per bounce (two bounces: the first and the third particle).
    ASSERT_EQ(Messages().size(), 4u);
    EXPECT_EQ(Messages()[0].receiver, go);
    EXPECT_EQ(Messages()[0].argument, floor);
    EXPECT_EQ(Messages()[1].receiver, floor);
    EXPECT_EQ(Messages()[1].argument, go);
    // The bounds grew by the bounced particle.
    EXPECT_NEAR(info.boundsMax.x, 0.3f, 1e-6f);
    EXPECT_NEAR(info.boundsMax.y, 0.102f, 1e-6f);

    // A layer mask of 0 hits nothing.
    collider->m_CollidesWith = 0;
    LegacyParticleArray missed = MakeLegacyParticleArray();
    missed.push_back(particle(Vector3f(0.5f, -0.5f, 0), Vector3f(4, -10, 0), 3.0f));
    collider->CollideParticles(missed, info, 0.1f);
    ExpectNear(missed[0].position, Vector3f(0.5f, -0.5f, 0), 0.0f, "missed");
}

TEST_F(LegacyTest, StoredFormsNameTheFieldsInOrder)
{
    struct Case
    {
        Object* object;
        std::vector<std::string> names;
    };
    auto* ellipsoid = Create<EllipsoidParticleEmitter>();
    auto* mesh = Create<MeshParticleEmitter>();
    auto* animator = Create<ParticleAnimator>();
    auto* collider = Create<WorldParticleCollider>();
    for (Object* o : std::vector<Object*>{ellipsoid, mesh, animator, collider})
        m_Objects.push_back(o);
    const std::vector<std::string> emitter = {
        "m_GameObject",   "m_Enabled",           "m_Emit",          "minSize",          "maxSize",
        "minEnergy",      "maxEnergy",           "minEmission",     "maxEmission",      "worldVelocity",
        "localVelocity",  "rndVelocity",         "emitterVelocityScale", "tangentVelocity", "angularVelocity",
        "rndAngularVelocity", "rndRotation",     "Simulate in Worldspace?", "m_OneShot"};
    std::vector<std::string> withEllipsoid = emitter;
    withEllipsoid.insert(withEllipsoid.end(), {"m_Ellipsoid", "m_MinEmitterRange"});
    std::vector<std::string> withMesh = emitter;
    withMesh.insert(withMesh.end(), {"m_InterpolateTriangles", "m_Systematic", "m_MinNormalVelocity",
                                     "m_MaxNormalVelocity", "m_Mesh"});
    const Case cases[] = {
        {ellipsoid, withEllipsoid},
        {mesh, withMesh},
        {animator,
         {"m_GameObject", "Does Animate Color?", "colorAnimation[0]", "colorAnimation[1]", "colorAnimation[2]",
          "colorAnimation[3]", "colorAnimation[4]", "worldRotationAxis", "localRotationAxis", "sizeGrow", "rndForce",
          "force", "damping", "stopSimulation", "autodestruct"}},
        {collider,
         {"m_GameObject", "m_BounceFactor", "m_CollisionEnergyLoss", "m_CollidesWith", "m_SendCollisionMessage",
          "m_MinKillVelocity"}},
    };
    for (const Case& c : cases)
    {
        TypeTree root;
        GenerateTypeTree(*c.object, root);
        std::vector<std::string> names;
        for (const TypeTree& child : root.m_Children)
            names.push_back(child.m_Name);
        EXPECT_EQ(names, c.names) << root.m_Type;
    }
    TypeTree root;
    GenerateTypeTree(*ellipsoid, root);
    EXPECT_EQ(root.m_Type, "EllipsoidParticleEmitter");
    EXPECT_EQ(root.m_Version, 2);
    const TypeTree* world = TypeTree::FindChildByPath(root, "worldVelocity");
    ASSERT_NE(world, nullptr);
    EXPECT_EQ(world->m_Type, "Vector3f");
    EXPECT_EQ(world->m_MetaFlag & 0x200000, 0x200000);
}

namespace LegacyParticleTests
{
LegacyParticle Quad(const Vector3f& position, float size, float rotation = 0.0f, const Vector3f& velocity = Vector3f(0, 0, 0))
{
    LegacyParticle p{};
    p.position = position;
    p.size = size;
    p.rotation = rotation;
    p.velocity = velocity;
    p.energy = p.startEnergy = 1.0f;
    p.color = ColorRGBA32(10, 20, 30, 40);
    return p;
}

LegacyParticleDrawParams Unlimited(int32_t mode)
{
    LegacyParticleDrawParams params;
    params.view.SetIdentity();
    params.mode = mode;
    params.limitConstant = 100.0f; // no size limit
    return params;
}
} // namespace LegacyParticleTests

TEST(LegacyParticleQuads, CornersOfEachModeInViewSpace)
{
    struct Case
    {
        int32_t mode;
        LegacyParticle particle;
        Vector3f corners[4];
    };
    const float s = std::sqrt(0.5f);
    const Case cases[] = {
        // Camera-facing square of side 2 at (1, 2, 5).
        {kLegacyCameraFacing, Quad({1, 2, 5}, 2.0f), {{0, 3, 5}, {2, 3, 5}, {2, 1, 5}, {0, 1, 5}}},
        // Turned by 90 degrees: c0 = P + (-hC + hS, hS + hC) = P + (1, 1) with h = 1, C = 0, S = 1.
        {kLegacyCameraFacing, Quad({0, 0, 5}, 2.0f, 1.5707964f), {{1, 1, 5}, {1, -1, 5}, {-1, -1, 5}, {-1, 1, 5}}},
        // Forward stretch along +x at speed 2: k = 0 + (1 / 2) (1 x 2) = 1, B = P + (2, 0, 0); w = 0.5 / 2.
        {kLegacyForwardStretched, Quad({0, 0, 5}, 1.0f, 0.0f, {2, 0, 0}),
         {{0, 0.5f, 5}, {2, 0.5f, 5}, {2, -0.5f, 5}, {0, -0.5f, 5}}},
        // At rest: k = 0, d = (1, 0) by default, a zero-length quad of width 1 across.
        {kLegacyForwardStretched, Quad({3, 0, 5}, 1.0f), {{3, 0.5f, 5}, {3, 0.5f, 5}, {3, -0.5f, 5}, {3, -0.5f, 5}}},
        // Backward stretch: B = P - (2, 0, 0); e = xy of A x (A - B) = (0, 5 x 2... ) normalised: (0, 1).
        {kLegacyBackwardStretched, Quad({0, 0, 5}, 1.0f, 0.0f, {2, 0, 0}),
         {{0, 0.5f, 5}, {-2, 0.5f, 5}, {-2, -0.5f, 5}, {0, -0.5f, 5}}},
        // Flat in the XZ plane: side 2, corners position -+ right (x) +- up (z).
        {kLegacyFlatHorizontal, Quad({0, 0, 5}, 2.0f), {{-1, 0, 6}, {1, 0, 6}, {1, 0, 4}, {-1, 0, 4}}},
        // Rotated flat at rotation pi: a = -r, b = -u, corners at distance h = 1 from the centre.
        {kLegacyFlatHorizontal, Quad({0, 0, 5}, 2.0f, 3.1415927f), {{-1, 0, 5}, {0, 0, 4}, {1, 0, 5}, {0, 0, 6}}},
        // A mode the renderer does not know collapses to the view-space origin.
        {7, Quad({1, 2, 5}, 2.0f), {{0, 0, 0}, {0, 0, 0}, {0, 0, 0}, {0, 0, 0}}},
    };
    (void)s;
    for (const Case& c : cases)
    {
        LegacyParticleDrawParams params = Unlimited(c.mode);
        params.lengthScale = 2.0f;
        params.right = Vector3f(1, 0, 0);
        params.up = Vector3f(0, 0, 1);
        LegacyParticleArray particles = MakeLegacyParticleArray();
        particles.push_back(c.particle);
        LegacyParticleVertex out[4];
        ParticleRenderer::WriteQuads(params, particles, out);
        for (int k = 0; k < 4; ++k)
            ExpectNear(out[k].position, c.corners[k], 1e-5f, "mode " + std::to_string(c.mode) + " corner " +
                                                                 std::to_string(k));
        EXPECT_EQ(out[0].color, ColorRGBA32(10, 20, 30, 40));
        EXPECT_EQ(out[0].normal.z, 1.0f);
        // Without a sheet: (0, 1), (1, 1), (1, 0), (0, 0).
        EXPECT_EQ(out[1].uv[0], 1.0f);
        EXPECT_EQ(out[1].uv[1], 1.0f);
        EXPECT_EQ(out[3].uv[0], 0.0f);
        EXPECT_EQ(out[3].uv[1], 0.0f);
    }
}

TEST(LegacyParticleQuads, SizeLimitRotatedPathCarriesOverAndSheetFrames)
{
    // A perspective limit: the largest size at depth z is -0.1 z, so at z = -10 a size of 3 becomes 1.
    LegacyParticleDrawParams params = Unlimited(kLegacyFlatHorizontal);
    params.limitConstant = 0.0f;
    params.limitSlope = -0.1f;
    params.right = Vector3f(1, 0, 0);
    params.up = Vector3f(0, 0, 1);
    LegacyParticleArray particles = MakeLegacyParticleArray();
    particles.push_back(Quad({0, 0, -10}, 3.0f, 0.5f)); // rotated: the rotated flat path from here on
    particles.push_back(Quad({5, 0, -10}, 1.0f, 0.0f)); // a diamond of side 0.7071 although unrotated
    LegacyParticleVertex out[8];
    ParticleRenderer::WriteQuads(params, particles, out);
    // Second particle: h = 0.5, a = r, b = u: corners (5.5, 0, -10), (5, 0, -9.5), (4.5, 0, -10), (5, 0, -10.5).
    ExpectNear(out[4].position, Vector3f(5.5f, 0, -10), 1e-5f, "diamond 0");
    ExpectNear(out[5].position, Vector3f(5, 0, -9.5f), 1e-5f, "diamond 1");
    // First: h = min(-0.1 x -10, 3) / 2 = 0.5; its corners lie 0.5 from the centre.
    EXPECT_NEAR(Magnitude(out[0].position - Vector3f(0, 0, -10)), 0.5f, 1e-5f);

    // Sheet of 8 frames played twice: frame = trunc(16 (1 - life)) mod 8.
    std::vector<Rectf> frames;
    for (int i = 0; i < 8; ++i)
        frames.push_back(Rectf(0.125f * float(i), 0.0f, 0.125f, 1.0f));
    LegacyParticleDrawParams sheet = Unlimited(kLegacyCameraFacing);
    sheet.frames = frames.data();
    sheet.frameCount = 8;
    sheet.cycles = 2.0f;
    struct Row
    {
        float life;
        int frame;
    };
    for (const Row& row : {Row{1.0f, 0}, Row{0.75f, 4}, Row{0.5f, 0}, Row{0.3f, 3}, Row{0.01f, 7}, Row{-1.0f, 0}})
    {
        LegacyParticleArray one = MakeLegacyParticleArray();
        LegacyParticle p = Quad({0, 0, 5}, 1.0f);
        p.startEnergy = 2.0f;
        p.energy = 2.0f * row.life;
        one.push_back(p);
        LegacyParticleVertex v[4];
        ParticleRenderer::WriteQuads(sheet, one, v);
        EXPECT_NEAR(v[0].uv[0], 0.125f * float(row.frame), 1e-6f) << row.life;
        EXPECT_NEAR(v[1].uv[0], 0.125f * float(row.frame + 1), 1e-6f) << row.life;
    }
}

TEST(LegacyParticleQuads, SortedModeOrdersFarthestFirstAndKeepsEqualDepths)
{
    LegacyParticleArray particles = MakeLegacyParticleArray();
    const float depths[5] = {3, 1, 2, 1, 5};
    for (int i = 0; i < 5; ++i)
    {
        LegacyParticle p = Quad({0, 0, depths[i]}, 1.0f);
        p.rotation = float(i); // marks the original order
        particles.push_back(p);
    }
    // A view whose third row is -z (looking down +z): the key is -depth, farthest (largest z) first.
    Matrix4x4f view;
    view.SetIdentity();
    view.Get(2, 2) = -1.0f;
    ParticleRenderer::SortBackToFront(particles, view);
    const float wantOrder[5] = {4, 0, 2, 1, 3};
    for (int i = 0; i < 5; ++i)
        EXPECT_EQ(particles[uint64_t(i)].rotation, wantOrder[i]) << i;
}
