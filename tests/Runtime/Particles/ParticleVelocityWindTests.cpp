// The velocity-over-lifetime module (animated velocity per step, its spaces, its random blends, the closed
// form and bounds) and the external forces module driven by real wind zone components.
#include <gtest/gtest.h>

#include <cmath>
#include <initializer_list>
#include <vector>

#include "Runtime/GameObjects/GameObject.h"
#include "Runtime/GameObjects/GameObjectServices.h"
#include "Runtime/Particles/ParticleBuffer.h"
#include "Runtime/Particles/ParticleForceModules.h"
#include "Runtime/Particles/ParticleRandom.h"
#include "Runtime/Particles/ParticleSystem.h"
#include "Runtime/Transform/Transform.h"
#include "Runtime/WindZone/WindZone.h"

namespace ParticleVelocityWindTests
{
// Particles of a 2 s life at the given normalised ages, seeds 1, 2, 3, ...
ParticleBuffer Aged(std::initializer_list<float> ages)
{
    ParticleBuffer buffer;
    buffer.SetCount(ages.size());
    uint64_t i = 0;
    for (float age : ages)
    {
        buffer.position[i] = Vector3f(0, 0, 0);
        buffer.velocity[i] = Vector3f(1, 0, 0);
        buffer.animatedVelocity[i] = Vector3f(0, 0, 0);
        buffer.randomSeed[i] = uint32_t(i + 1);
        buffer.startLifetime[i] = 2.0f;
        buffer.lifetime[i] = 2.0f * (1.0f - age);
        buffer.size[i] = 1.0f;
        ++i;
    }
    return buffer;
}

void Line(AnimationCurve& curve, float a, float b)
{
    Keyframe keys[2] = {Keyframe(0.0f, a), Keyframe(1.0f, b)};
    for (Keyframe& key : keys)
        key.inSlope = key.outSlope = b - a;
    curve.GetKeys().Assign(keys, keys + 2);
    curve.ResetEvaluationCache();
}

void Constant(MinMaxCurve& curve, float value)
{
    curve.minMaxState = MinMaxCurve::kConstant;
    curve.scalar = value;
    curve.RebuildFastForms();
}

// The i-th draw of a generator seeded with seed + the module's offset, as (low 23 bits) / 8388607.
float Draw(uint32_t seed, int index)
{
    uint32_t x = seed + VelocityModule::kRandomOffset, y = 1812433253u * x + 1, z = 1812433253u * y + 1,
             w = 1812433253u * z + 1, r = 0;
    for (int k = 0; k <= index; ++k)
    {
        const uint32_t t = x ^ (x << 11);
        x = y;
        y = z;
        z = w;
        w = w ^ (w >> 19) ^ t ^ (t >> 8);
        r = w;
    }
    return float(r & 0x7FFFFF) / 8388607.0f;
}

struct Space
{
    ParticleSystemSettings settings;
    ParticleSystemRuntimeState state;
};

// An emitter turned 90 degrees about z: local x is world y, local y is world -x.
void TurnAboutZ(ParticleSystemRuntimeState& state)
{
    Matrix4x4f m;
    m.SetIdentity();
    m.Get(0, 0) = 0.0f;
    m.Get(1, 0) = 1.0f;
    m.Get(0, 1) = -1.0f;
    m.Get(1, 1) = 0.0f;
    m.Get(0, 3) = 10.0f; // a translation the vectors must not feel
    state.localToWorld = m;
    Matrix4x4f::InvertAffine(m, state.worldToLocal);
}
} // namespace ParticleVelocityWindTests

using namespace ParticleVelocityWindTests;

TEST(VelocityModule, AddsToTheAnimatedVelocityInTheRightSpace)
{
    struct Case
    {
        bool moveWithTransform; // local simulation
        bool inWorldSpace;
        Vector3f want; // for the constant (1, 2, 3)
    };
    const Case cases[] = {
        {true, false, Vector3f(1, 2, 3)},   // both local: as given
        {false, true, Vector3f(1, 2, 3)},   // both world: as given
        {false, false, Vector3f(-2, 1, 3)}, // local module, world simulation: through localToWorld
        {true, true, Vector3f(2, -1, 3)},   // world module, local simulation: through worldToLocal
    };
    for (const Case& c : cases)
    {
        Space space;
        space.settings.moveWithTransform = c.moveWithTransform;
        TurnAboutZ(space.state);
        VelocityModule velocity;
        velocity.inWorldSpace = c.inWorldSpace;
        Constant(velocity.x, 1.0f);
        Constant(velocity.y, 2.0f);
        Constant(velocity.z, 3.0f);
        ParticleBuffer buffer = Aged({0.25f, 0.75f});
        velocity.Update(space.settings, space.state, buffer, 0, 2);
        for (uint64_t i = 0; i < 2; ++i)
        {
            EXPECT_NEAR(buffer.animatedVelocity[i].x, c.want.x, 1e-6f);
            EXPECT_NEAR(buffer.animatedVelocity[i].y, c.want.y, 1e-6f);
            EXPECT_NEAR(buffer.animatedVelocity[i].z, c.want.z, 1e-6f);
            EXPECT_EQ(buffer.velocity[i].x, 1.0f); // the particle's own velocity is untouched
        }
    }
}

TEST(VelocityModule, CurvesOverLifetimeAndRandomBlendsPerAxis)
{
    Space space;
    VelocityModule velocity;
    // x: 1 + 2t; y, z: random between the curves 0 and 4t (mode 2) -> one axis not random: max forms only.
    velocity.x.minMaxState = MinMaxCurve::kCurve;
    Line(velocity.x.maxCurve, 1.0f, 3.0f);
    velocity.x.RebuildFastForms();
    for (MinMaxCurve* c : {&velocity.y, &velocity.z})
    {
        c->minMaxState = MinMaxCurve::kRandomBetweenCurves;
        Line(c->minCurve, 0.0f, 0.0f);
        Line(c->maxCurve, 0.0f, 4.0f);
        c->RebuildFastForms();
    }
    ASSERT_TRUE(velocity.x.fastPathValid && velocity.y.fastPathValid && velocity.z.fastPathValid);
    ParticleBuffer mixed = Aged({0.0f, 0.5f, 1.0f});
    velocity.Update(space.settings, space.state, mixed, 0, 3);
    const float ages[3] = {0.0f, 0.5f, 1.0f};
    for (int i = 0; i < 3; ++i)
    {
        EXPECT_NEAR(mixed.animatedVelocity[i].x, 1.0f + 2.0f * ages[i], 1e-4f);
        EXPECT_NEAR(mixed.animatedVelocity[i].y, 4.0f * ages[i], 1e-4f);
    }

    // All three random between curves: each axis its own draw of the particle's generator.
    velocity.x.minMaxState = MinMaxCurve::kRandomBetweenCurves;
    Line(velocity.x.minCurve, 0.0f, 0.0f);
    Line(velocity.x.maxCurve, 0.0f, 4.0f);
    velocity.x.RebuildFastForms();
    ParticleBuffer random = Aged({0.5f, 0.5f});
    velocity.Update(space.settings, space.state, random, 0, 2);
    for (uint64_t i = 0; i < 2; ++i)
    {
        const uint32_t seed = random.randomSeed[i];
        EXPECT_NEAR(random.animatedVelocity[i].x, 2.0f * Draw(seed, 0), 1e-4f) << i;
        EXPECT_NEAR(random.animatedVelocity[i].y, 2.0f * Draw(seed, 1), 1e-4f) << i;
        EXPECT_NEAR(random.animatedVelocity[i].z, 2.0f * Draw(seed, 2), 1e-4f) << i;
    }
    EXPECT_NE(random.animatedVelocity[0].x, random.animatedVelocity[0].y);
}

TEST(VelocityModule, ClosedFormAndBoundsCoverTheDisplacementSinceBirth)
{
    Space space;
    VelocityModule velocity;
    velocity.enabled = true;
    velocity.x.minMaxState = MinMaxCurve::kCurve;
    Line(velocity.x.maxCurve, 1.0f, 3.0f); // 1 + 2t
    velocity.x.RebuildFastForms();
    Constant(velocity.y, 0.0f);
    Constant(velocity.z, -2.0f);
    // At age 0.5 of a 2 s life: displacement 2 * integral of (1 + 2u) over [0, 0.5] = 2 * 0.75 = 1.5 on x,
    // 2 * (-2 * 0.5) = -2 on z; the value at 0.5 is (2, 0, -2).
    ParticleBuffer closed = Aged({0.5f});
    velocity.UpdateProcedural(space.settings, space.state, closed);
    EXPECT_NEAR(closed.position[0].x, 1.5f, 1e-4f);
    EXPECT_NEAR(closed.position[0].z, -2.0f, 1e-4f);
    EXPECT_NEAR(closed.animatedVelocity[0].x, 2.0f, 1e-4f);
    EXPECT_NEAR(closed.animatedVelocity[0].z, -2.0f, 1e-4f);

    // Over a longest life of 2 s: x from 2 * 0 to 2 * 2 (the integral over the whole life), z to -4.
    MinMaxAABB box;
    velocity.CalculateProceduralBounds(box, IdentityMatrix4x4f(), 2.0f);
    EXPECT_LE(box.m_Min.x, 1e-4f);
    EXPECT_NEAR(box.m_Max.x, 4.0f, 1e-3f);
    EXPECT_NEAR(box.m_Min.z, -4.0f, 1e-3f);
    EXPECT_GE(box.m_Max.z, -1e-4f);
    // In world space the box turns back through the emitter's rotation (90 degrees about z).
    velocity.inWorldSpace = true;
    TurnAboutZ(space.state);
    velocity.CalculateProceduralBounds(box, space.state.localToWorld, 2.0f);
    EXPECT_NEAR(box.m_Max.y, 0.0f, 1e-3f);
    EXPECT_NEAR(box.m_Min.y, -4.0f, 1e-3f); // world x becomes local -y
    EXPECT_NEAR(box.m_Min.x, 0.0f, 1e-3f);
}

class WindForceTest : public ::testing::Test
{
protected:
    void TearDown() override
    {
        for (auto it = m_Objects.rbegin(); it != m_Objects.rend(); ++it)
            DestroyObjectImmediate(*it, true);
    }
    WindZone* NewZone(const Vector3f& position)
    {
        auto* go = static_cast<GameObject*>(
            CreateObjectOfClass(GameObject::kClassID, 0, VORNA_MEMLABEL(BaseObject), kCreateObjectDefault));
        go->Reset();
        go->AwakeAfterLoad(kInstantiateOrCreateFromCodeAwakeFromLoad);
        go->Activate();
        auto* transform = static_cast<Transform*>(
            CreateObjectOfClass(Transform::kClassID, 0, VORNA_MEMLABEL(BaseObject), kCreateObjectDefault));
        transform->Reset();
        go->AddComponentInternal(transform);
        go->GetTransform().SetPosition(position);
        m_Objects.push_back(go);
        auto* zone = static_cast<WindZone*>(
            CreateObjectOfClass(WindZone::kClassID, 0, VORNA_MEMLABEL(BaseObject), kCreateObjectDefault));
        zone->Reset();
        go->AddComponentInternal(zone);
        return zone;
    }
    std::vector<Object*> m_Objects;
};

TEST_F(WindForceTest, SnapshotTakesTheActiveZonesAndTheModulePushesParticles)
{
    Space space;
    space.settings.moveWithTransform = false; // world simulation
    ExternalForcesModule::PrepareWindZones(space.settings, space.state, 0.0);
    EXPECT_TRUE(space.state.windZones.empty()); // no zones: nothing to push

    WindZone* directional = NewZone(Vector3f(0, 0, 0));
    directional->m_WindMain = 2.0f;
    directional->m_WindPulseMagnitude = 0.0f;
    WindZone* spherical = NewZone(Vector3f(0, 4, 0));
    spherical->m_Mode = WindZone::kSpherical;
    spherical->m_Radius = 8.0f;
    spherical->m_WindMain = 1.0f;
    spherical->m_WindPulseMagnitude = 0.5f;
    spherical->m_WindPulseFrequency = 0.25f;
    const double time = 3.0;
    ExternalForcesModule::PrepareWindZones(space.settings, space.state, time);
    ASSERT_EQ(space.state.windZones.size(), 2u);
    EXPECT_EQ(space.state.windZones[0].mode, 0);
    EXPECT_NEAR(space.state.windZones[0].strength, 2.0f, 1e-6f);
    EXPECT_NEAR(space.state.windZones[0].direction.z, 1.0f, 1e-6f);
    const double phi = time * 3.14159265358979 * 0.25;
    const float pulsed = float(1.0 + 0.5 * (std::cos(phi) + std::cos(0.375 * phi) + std::cos(0.05 * phi)) * 0.333);
    EXPECT_NEAR(space.state.windZones[1].strength, pulsed, 1e-5f);
    EXPECT_NEAR(space.state.windZones[1].position.y, 4.0f, 1e-6f);

    // Particles at the origin (bounds around them): the directional push along +z, times the multiplier,
    // and the spherical one towards (0, 4, 0), faded by 1 - (4 / 8)^2.
    ExternalForcesModule module;
    module.multiplier = 0.5f;
    space.state.boundsMin = Vector3f(-1, -1, -1);
    space.state.boundsMax = Vector3f(1, 1, 1);
    ParticleBuffer buffer = Aged({0.1f});
    buffer.velocity[0] = Vector3f(0, 0, 0);
    module.Update(space.settings, space.state, buffer, 0, 1, 0.1f);
    EXPECT_NEAR(buffer.velocity[0].z, 2.0f * 0.5f * 0.1f, 1e-6f);
    EXPECT_NEAR(buffer.velocity[0].y, pulsed * 0.5f * 0.75f * 0.1f, 1e-6f);

    // Bounds far from the sphere: the spherical zone is skipped even for a particle inside it.
    space.state.boundsMin = Vector3f(100, 100, 100);
    space.state.boundsMax = Vector3f(101, 101, 101);
    ParticleBuffer stale = Aged({0.1f});
    stale.velocity[0] = Vector3f(0, 0, 0);
    module.Update(space.settings, space.state, stale, 0, 1, 0.1f);
    EXPECT_EQ(stale.velocity[0].y, 0.0f);

    ExternalForcesModule::FreeWindZones(space.state);
    EXPECT_TRUE(space.state.windZones.empty());
}
