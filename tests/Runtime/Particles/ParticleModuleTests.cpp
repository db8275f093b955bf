// The modules over a particle's age and speed (colour, size, rotation, texture sheet) and the velocity
// modules (speed limit, force), each on a small buffer against values worked out by hand or by a plain
// formula in the test: gradient bytes, curve values over lifetime, sheet frames, limits and forces per step.
#include <gtest/gtest.h>

#include <cmath>
#include <initializer_list>
#include <vector>

#include "Runtime/GameObjects/GameObjectServices.h"
#include "Runtime/Particles/ParticleBuffer.h"
#include "Runtime/Particles/ParticleForceModules.h"
#include "Runtime/Particles/ParticleLifetimeModules.h"
#include "Runtime/Particles/ParticleRandom.h"
#include "Runtime/Particles/ParticleSystem.h"

namespace
{
struct TestParticle
{
    float age01 = 0.0f;        // normalised age
    Vector3f velocity{0, 0, 0};
    Vector3f animated{0, 0, 0};
    uint32_t seed = 1;
    ColorRGBA32 color{255, 255, 255, 255};
    float size = 1.0f;
};

// Particles with a start lifetime of 2 s, so that lifetime = 2 (1 - age).
ParticleBuffer MakeBuffer(std::initializer_list<TestParticle> particles)
{
    ParticleBuffer buffer;
    buffer.SetCount(particles.size());
    uint64_t i = 0;
    for (const TestParticle& p : particles)
    {
        buffer.position[i] = Vector3f(0, 0, 0);
        buffer.velocity[i] = p.velocity;
        buffer.animatedVelocity[i] = p.animated;
        buffer.rotation[i] = 0.0f;
        buffer.size[i] = p.size;
        buffer.color[i] = p.color;
        buffer.randomSeed[i] = p.seed;
        buffer.startLifetime[i] = 2.0f;
        buffer.lifetime[i] = 2.0f * (1.0f - p.age01);
        ++i;
    }
    return buffer;
}

// Two keys: a straight line from (0, a) to (1, b), slopes b - a.
void Line(AnimationCurve& curve, float a, float b)
{
    Keyframe keys[2] = {Keyframe(0.0f, a), Keyframe(1.0f, b)};
    for (Keyframe& key : keys)
        key.inSlope = key.outSlope = b - a;
    curve.GetKeys().Assign(keys, keys + 2);
    curve.ResetEvaluationCache();
}

void CurveMode(MinMaxCurve& curve, float a, float b, float scalar = 1.0f)
{
    curve.minMaxState = MinMaxCurve::kCurve;
    curve.scalar = scalar;
    Line(curve.maxCurve, a, b);
    curve.RebuildFastForms();
}

// Colour gradient from c0 at 0 to c1 at 1 (alpha keys alike).
GradientNEW TwoKeys(ColorRGBA32 c0, ColorRGBA32 c1)
{
    GradientNEW g;
    g.m_Keys[0] = c0;
    g.m_Keys[1] = c1;
    g.m_ColorTimes[0] = g.m_AlphaTimes[0] = 0;
    g.m_ColorTimes[1] = g.m_AlphaTimes[1] = 65535;
    g.m_NumColorKeys = g.m_NumAlphaKeys = 2;
    return g;
}

void ExpectColorNear(const ColorRGBA32& got, float r, float g, float b, float a, float tolerance)
{
    EXPECT_NEAR(got.r, r, tolerance);
    EXPECT_NEAR(got.g, g, tolerance);
    EXPECT_NEAR(got.b, b, tolerance);
    EXPECT_NEAR(got.a, a, tolerance);
}

std::vector<ColorRGBA32> StartColors(const ParticleBuffer& buffer)
{
    return std::vector<ColorRGBA32>(buffer.color.begin(), buffer.color.end());
}
} // namespace

TEST(ColorModules, MultiplyTheGradientColourIntoTheStartColour)
{
    ParticleBuffer buffer = MakeBuffer({{0.5f, {}, {}, 3, ColorRGBA32(200, 100, 50, 255)}});
    ColorModule module;
    module.enabled = true;
    // White keeps the colour; (128, 128, 128, 128) halves it by (c x 129) >> 8.
    std::vector<ColorRGBA32> colors = StartColors(buffer);
    module.Evaluate(buffer, colors.data(), 0, 1);
    EXPECT_EQ(colors[0], ColorRGBA32(200, 100, 50, 255));
    module.gradient.maxColor = ColorRGBA32(128, 128, 128, 128);
    colors = StartColors(buffer);
    module.Evaluate(buffer, colors.data(), 0, 1);
    EXPECT_EQ(colors[0], ColorRGBA32(100, 50, 25, 128));
}

TEST(ColorModules, GradientOverLifetimeFollowsTheKeysFromFirstToLast)
{
    // Black to (255, 128, 64, 0): at each age the colour is the straight blend, within one step of the
    // fixed-point weight; ages 0 and 1 give the end keys exactly.
    ColorModule module;
    module.enabled = true;
    module.gradient.minMaxState = MinMaxGradient::kGradient;
    module.gradient.maxGradient = TwoKeys(ColorRGBA32(0, 0, 0, 255), ColorRGBA32(255, 128, 64, 0));
    for (float age : {0.0f, 0.125f, 0.3f, 0.5f, 0.77f, 1.0f})
    {
        ParticleBuffer buffer = MakeBuffer({{age}});
        std::vector<ColorRGBA32> colors = StartColors(buffer);
        module.Evaluate(buffer, colors.data(), 0, 1);
        SCOPED_TRACE(age);
        // White start colour: c = (255 x (g + 1)) >> 8 = g for every byte g.
        ExpectColorNear(colors[0], 255 * age, 128 * age, 64 * age, 255 * (1 - age), 1.5f);
        if (age == 0.0f)
        {
            EXPECT_EQ(colors[0], ColorRGBA32(0, 0, 0, 255));
        }
        if (age == 1.0f)
        {
            EXPECT_EQ(colors[0], ColorRGBA32(255, 128, 64, 0));
        }
    }
}

TEST(ColorModules, RandomBetweenColoursUsesTheSeedsByteAndTwoGradientsBlend)
{
    // Find a seed whose colour byte (bits 15-22 of the first output at seed + 0x591BC05C) is 128.
    uint32_t seed = 0;
    for (uint32_t s = 1; s < 100000; ++s)
    {
        XorshiftRandom random(s + 0x591BC05Cu);
        if (((random.Get() >> 15) & 0xFF) == 128)
        {
            seed = s;
            break;
        }
    }
    ASSERT_NE(seed, 0u);
    ColorModule module;
    module.enabled = true;
    module.gradient.minMaxState = MinMaxGradient::kRandomBetweenColors;
    module.gradient.minColor = ColorRGBA32(0, 0, 0, 0);
    module.gradient.maxColor = ColorRGBA32(255, 255, 255, 255);
    ParticleBuffer buffer = MakeBuffer({{0.5f, {}, {}, seed}});
    std::vector<ColorRGBA32> colors = StartColors(buffer);
    module.Evaluate(buffer, colors.data(), 0, 1);
    // 255 x 128 >> 8 = 127 in every channel, then (255 x 128) >> 8 = 127 again.
    EXPECT_EQ(colors[0], ColorRGBA32(127, 127, 127, 127));

    // Two gradients: black-to-white and white-to-black mixed half and half give mid grey at every age.
    module.gradient.minMaxState = MinMaxGradient::kRandomBetweenGradients;
    module.gradient.minGradient = TwoKeys(ColorRGBA32(0, 0, 0, 255), ColorRGBA32(255, 255, 255, 255));
    module.gradient.maxGradient = TwoKeys(ColorRGBA32(255, 255, 255, 255), ColorRGBA32(0, 0, 0, 255));
    for (float age : {0.0f, 0.25f, 0.9f})
    {
        ParticleBuffer b = MakeBuffer({{age, {}, {}, seed}});
        colors = StartColors(b);
        module.Evaluate(b, colors.data(), 0, 1);
        ExpectColorNear(colors[0], 127.5f, 127.5f, 127.5f, 254, 2.0f);
    }
}

TEST(ColorModules, ColourBySpeedMapsTheRangeOntoTheGradient)
{
    ColorBySpeedModule module;
    module.enabled = true;
    module.range = Vector2f(2.0f, 10.0f);
    module.gradient.minMaxState = MinMaxGradient::kGradient;
    module.gradient.maxGradient = TwoKeys(ColorRGBA32(0, 0, 0, 255), ColorRGBA32(255, 255, 255, 255));
    // Speed from velocity + animated velocity: (1, 0, 0) + (0, 0, 0), 6 = |(0, 3, 0) + (0, 3, 0)|, 14.
    ParticleBuffer buffer = MakeBuffer({{0.5f, {1, 0, 0}}, {0.5f, {0, 3, 0}, {0, 3, 0}}, {0.5f, {0, 0, 14}}});
    std::vector<ColorRGBA32> colors = StartColors(buffer);
    module.Evaluate(buffer, colors.data(), 0, 3);
    EXPECT_EQ(colors[0].r, 0);
    EXPECT_NEAR(colors[1].r, 127.5f, 1.0f);
    EXPECT_EQ(colors[2].r, 255);

    module.range = Vector2f(5.0f, 5.0f);
    module.CheckConsistency();
    EXPECT_FLOAT_EQ(module.range.x, 4.999f);
    EXPECT_FLOAT_EQ(module.range.y, 5.0f);
}

TEST(ColorModules, BothModulesMultiplyColourOverLifetimeFirst)
{
    auto* system = static_cast<ParticleSystem*>(
        CreateObjectOfClass(ParticleSystem::kClassID, 0, VORNA_MEMLABEL(BaseObject), kCreateObjectDefault));
    system->colorModule.enabled = true;
    system->colorModule.gradient.maxColor = ColorRGBA32(128, 255, 255, 255);
    system->colorBySpeedModule.enabled = true;
    system->colorBySpeedModule.gradient.maxColor = ColorRGBA32(64, 255, 255, 255);
    ParticleBuffer buffer = MakeBuffer({{0.5f, {}, {}, 1, ColorRGBA32(200, 10, 20, 30)}});
    ColorRGBA32 color;
    float size = 0.0f;
    ParticleRenderData out;
    out.colors = &color;
    out.sizes = &size;
    system->EvaluateRenderData(buffer, out, 0, 1);
    // ((200 x 129) >> 8) = 100, then (100 x 65) >> 8 = 25.
    EXPECT_EQ(color, ColorRGBA32(25, 10, 20, 30));
    DestroyObjectImmediate(system, true);
}

TEST(SizeModules, CurvesOverAgeAndSpeedScaleTheDrawnSizeOnly)
{
    // Size over lifetime: a line from 1 to 3 (value 1 + 2t), and a line from 1 to -1 that turns negative.
    SizeModule size;
    size.enabled = true;
    CurveMode(size.curve, 1.0f, 3.0f);
    ParticleBuffer buffer = MakeBuffer({{0.0f, {}, {}, 1, {}, 2.0f}, {0.25f}, {0.5f}, {1.0f, {}, {}, 1, {}, 0.5f}});
    std::vector<float> sizes(buffer.size.begin(), buffer.size.end());
    size.Update(buffer, sizes.data(), 0, 4);
    const float want[4] = {2.0f * 1.0f, 1.5f, 2.0f, 0.5f * 3.0f};
    for (int i = 0; i < 4; ++i)
        EXPECT_NEAR(sizes[size_t(i)], want[i], 1e-4f) << i;
    EXPECT_EQ(buffer.size[0], 2.0f); // the stored size is untouched

    CurveMode(size.curve, 1.0f, -1.0f);
    sizes.assign(buffer.size.begin(), buffer.size.end());
    size.Update(buffer, sizes.data(), 0, 4);
    EXPECT_EQ(sizes[3], 0.0f); // negative gives 0, not a flipped sprite
    EXPECT_NEAR(sizes[1], 0.5f, 1e-4f);

    // By speed over range (1, 3): speeds 0.5 and 1 use the curve at 0, 2 the middle, 5 the end.
    SizeBySpeedModule bySpeed;
    bySpeed.enabled = true;
    bySpeed.range = Vector2f(1.0f, 3.0f);
    CurveMode(bySpeed.curve, 2.0f, 4.0f);
    ParticleBuffer moving = MakeBuffer({{0.1f, {0.5f, 0, 0}}, {0.1f, {0, 1, 0}}, {0.1f, {0, 0, 2}}, {0.1f, {5, 0, 0}}});
    sizes.assign(4, 1.0f);
    bySpeed.Update(moving, sizes.data(), 0, 4);
    EXPECT_NEAR(sizes[0], 2.0f, 1e-4f);
    EXPECT_NEAR(sizes[1], 2.0f, 1e-4f);
    EXPECT_NEAR(sizes[2], 3.0f, 1e-4f);
    EXPECT_NEAR(sizes[3], 4.0f, 1e-4f);

    bySpeed.range = Vector2f(2.0f, 2.0f);
    bySpeed.CheckConsistency();
    EXPECT_FLOAT_EQ(bySpeed.range.x, 1.999f);
}

TEST(RotationModules, AddAngularVelocityOnlyWhereTheBufferCarriesIt)
{
    RotationModule rotation;
    rotation.enabled = true;
    rotation.curve.minMaxState = MinMaxCurve::kRandomBetweenConstants;
    rotation.curve.scalar = 2.0f;
    Line(rotation.curve.minCurve, 1.0f, 1.0f); // first key value 1
    Line(rotation.curve.maxCurve, 3.0f, 3.0f);
    rotation.curve.RebuildFastForms();
    ParticleBuffer buffer = MakeBuffer({{0.5f, {}, {}, 11}, {0.5f, {}, {}, 99}, {0.5f, {}, {}, 11}});
    rotation.Update(buffer, 0, 3); // no array: nothing to add to
    EXPECT_FALSE(buffer.HasAngularVelocity());
    buffer.EnsureAngularVelocity();
    for (uint64_t i = 0; i < 3; ++i)
        buffer.angularVelocity[i] = 0.5f;
    rotation.Update(buffer, 0, 3);
    for (uint64_t i = 0; i < 3; ++i)
    {
        const float r = ParticleRandom01(buffer.randomSeed[i], 0x6AED452Eu);
        EXPECT_NEAR(buffer.angularVelocity[i], 0.5f + 2.0f * ((1 - r) * 1.0f + r * 3.0f), 1e-4f) << i;
    }
    // The same seed gives the same blend; another module's offset gives another.
    EXPECT_EQ(buffer.angularVelocity[0], buffer.angularVelocity[2]);
    EXPECT_NE(ParticleRandom01(11, 0x6AED452Eu), ParticleRandom01(11, 0xDEC4AEA1u));

    // By speed: the curve at the mapped speed (range 0..4, a line 0 to 8: value 2 x speed).
    RotationBySpeedModule bySpeed;
    bySpeed.enabled = true;
    bySpeed.range = Vector2f(0.0f, 4.0f);
    CurveMode(bySpeed.curve, 0.0f, 8.0f);
    ParticleBuffer moving = MakeBuffer({{0.2f, {3, 0, 0}}});
    moving.EnsureAngularVelocity();
    moving.angularVelocity[0] = 0.0f;
    bySpeed.Update(moving, 0, 1);
    EXPECT_NEAR(moving.angularVelocity[0], 6.0f, 1e-4f);
    bySpeed.range = Vector2f(3.0f, 3.0f);
    bySpeed.CheckConsistency();
    EXPECT_FLOAT_EQ(bySpeed.range.y, 3.001f);
}

TEST(RotationModules, ProceduralRotationAddsTheIntegralSinceBirth)
{
    // Angular velocity 1 + 2t (t the age) over a 2 s life: rotation = 2 x (t + t^2).
    RotationModule rotation;
    rotation.enabled = true;
    CurveMode(rotation.curve, 1.0f, 3.0f);
    ParticleBuffer buffer = MakeBuffer({{0.0f}, {0.5f}, {1.0f}});
    rotation.UpdateProcedural(buffer);
    const float ages[3] = {0.0f, 0.5f, 1.0f};
    for (uint64_t i = 0; i < 3; ++i)
        EXPECT_NEAR(buffer.rotation[i], 2.0f * (ages[i] + ages[i] * ages[i]), 1e-4f) << i;
}

TEST(UVModule, FramesFollowTheCurveRepeatedOverTheSheet)
{
    UVModule uv;
    uv.enabled = true;
    uv.tilesX = 4;
    uv.tilesY = 2;
    CurveMode(uv.frameOverTime, 0.0f, 1.0f); // frame = age before cycles
    uv.cycles = 2.7f;
    uv.CheckConsistency();
    EXPECT_EQ(uv.cycles, 2.0f);
    ParticleBuffer buffer = MakeBuffer({{0.0f}, {0.2f}, {0.5f}, {0.7f}, {1.0f}});
    float frames[5];
    uv.Update(buffer, frames, 0, 5);
    // 2 x age, fractional part: 0, 0.4, 0 (a whole number wraps), 0.4, 0.
    const float want[5] = {0.0f, 0.4f, 0.0f, 0.4f, 0.0f};
    for (int i = 0; i < 5; ++i)
        EXPECT_NEAR(frames[i], want[i], 1e-4f) << i;

    // One row: row 1 of 2 spans [0.5, 1); the frame runs over that row.
    uv.animationType = UVModule::kSingleRow;
    uv.randomRow = false;
    uv.rowIndex = 7;
    uv.CheckConsistency();
    EXPECT_EQ(uv.rowIndex, 1); // clamped to the last row
    uv.cycles = 1.0f;
    ParticleBuffer single = MakeBuffer({{0.0f}, {0.5f}});
    uv.Update(single, frames, 0, 2);
    EXPECT_NEAR(frames[0], 0.5f, 1e-5f);
    EXPECT_NEAR(frames[1], 0.75f, 1e-5f);

    // Stored values out of range come back clamped.
    uv.cycles = -3.0f;
    uv.frameOverTime.scalar = 4.0f;
    uv.tilesX = 0;
    uv.CheckConsistency();
    EXPECT_EQ(uv.cycles, 1.0f);
    EXPECT_EQ(uv.frameOverTime.scalar, 1.0f);
    EXPECT_EQ(uv.tilesX, 1);
}

// ---- Velocity limit and force ----

namespace
{
struct ModuleSpace
{
    ParticleSystemSettings settings;
    ParticleSystemRuntimeState state;
};
} // namespace

TEST(ClampVelocityModule, SpeedLimitCutsOrDampsTheExcess)
{
    ModuleSpace space;
    ClampVelocityModule clamp;
    clamp.enabled = true;
    clamp.magnitude.scalar = 5.0f;
    struct Case
    {
        float dampen;
        Vector3f velocity, animated;
        float wantSpeed; // of velocity + animated afterwards
    };
    const float t = std::sqrt(104.0f); // |(10, 2, 0)|
    const Case cases[] = {
        {1.0f, {10, 0, 0}, {0, 2, 0}, 5.0f},
        {0.5f, {10, 0, 0}, {0, 2, 0}, 0.5f * 5.0f + 0.5f * t},
        {0.0f, {10, 0, 0}, {0, 2, 0}, t},
        {1.0f, {1, 1, 0}, {0, 0, 0}, std::sqrt(2.0f)}, // below the limit: unchanged
        {1.0f, {3e-6f, 0, 0}, {0, 2e-6f, 0}, 0.0f},      // at or below 1e-5: exactly 0
    };
    for (const Case& c : cases)
    {
        clamp.dampen = c.dampen;
        ParticleBuffer buffer = MakeBuffer({{0.3f, c.velocity, c.animated}});
        clamp.Update(space.settings, space.state, buffer, 0, 1);
        const Vector3f total = buffer.velocity[0] + buffer.animatedVelocity[0];
        EXPECT_NEAR(Magnitude(total), c.wantSpeed, 1e-4f) << c.dampen;
        if (c.wantSpeed > 0.0f)
        {
            // The direction stays that of the total velocity.
            const Vector3f before = (c.velocity + c.animated) / Magnitude(c.velocity + c.animated);
            EXPECT_NEAR(Dot(total / Magnitude(total), before), 1.0f, 1e-5f);
        }
        else
            EXPECT_EQ(SqrMagnitude(total), 0.0f);
    }
    // The worked case: (4.903, -1.019, 0).
    clamp.dampen = 1.0f;
    ParticleBuffer buffer = MakeBuffer({{0.3f, {10, 0, 0}, {0, 2, 0}}});
    clamp.Update(space.settings, space.state, buffer, 0, 1);
    EXPECT_NEAR(buffer.velocity[0].x, 4.903f, 1e-3f);
    EXPECT_NEAR(buffer.velocity[0].y, -1.019f, 1e-3f);

    // Per axis, limit 1 each: (-3, 0.5, 2) becomes (-1, 0.5, 1), the signs kept.
    clamp.separateAxis = true;
    ParticleBuffer axes = MakeBuffer({{0.3f, {-3, 0.5f, 2}}});
    clamp.Update(space.settings, space.state, axes, 0, 1);
    EXPECT_NEAR(axes.velocity[0].x, -1.0f, 1e-6f);
    EXPECT_NEAR(axes.velocity[0].y, 0.5f, 1e-6f);
    EXPECT_NEAR(axes.velocity[0].z, 1.0f, 1e-6f);
}

TEST(ClampVelocityModule, LimitOverLifetimeAndStoredValuesAreClamped)
{
    // A limit curve 4 - 2t: a particle of speed 10 at age 0.5 is cut to 3; repeated steps with dampen 0.5
    // approach the limit geometrically (excess halves each step).
    ModuleSpace space;
    ClampVelocityModule clamp;
    clamp.enabled = true;
    CurveMode(clamp.magnitude, 4.0f, 2.0f);
    ParticleBuffer buffer = MakeBuffer({{0.5f, {0, 10, 0}}});
    clamp.Update(space.settings, space.state, buffer, 0, 1);
    EXPECT_NEAR(buffer.velocity[0].y, 3.0f, 1e-4f);
    clamp.dampen = 0.5f;
    ParticleBuffer damped = MakeBuffer({{0.5f, {0, 11, 0}}});
    float excess = 8.0f;
    for (int step = 0; step < 4; ++step)
    {
        clamp.Update(space.settings, space.state, damped, 0, 1);
        excess *= 0.5f;
        EXPECT_NEAR(damped.velocity[0].y, 3.0f + excess, 1e-3f) << step;
    }
    clamp.dampen = 7.0f;
    clamp.x.scalar = -1.0f;
    clamp.CheckConsistency();
    EXPECT_EQ(clamp.dampen, 1.0f);
    EXPECT_EQ(clamp.x.scalar, 0.0f);
}

TEST(ForceModule, ForcesAccumulateInTheVelocityStepByStep)
{
    ModuleSpace space;
    ForceModule force;
    force.enabled = true;
    force.x.scalar = 2.0f;
    force.y.scalar = -1.0f;
    force.z.scalar = 0.0f;
    ParticleBuffer buffer = MakeBuffer({{0.2f, {1, 1, 1}, {5, 5, 5}}});
    for (int step = 0; step < 3; ++step)
        force.Update(space.settings, space.state, buffer, 0, 1, 0.1f);
    EXPECT_NEAR(buffer.velocity[0].x, 1.0f + 3 * 0.2f, 1e-5f);
    EXPECT_NEAR(buffer.velocity[0].y, 1.0f - 3 * 0.1f, 1e-5f);
    EXPECT_NEAR(buffer.velocity[0].z, 1.0f, 1e-6f);
    EXPECT_EQ(buffer.animatedVelocity[0].x, 5.0f); // the animated velocity is only read

    // A force over lifetime 1 + 2t at ages 0, 0.5, 1.
    CurveMode(force.x, 1.0f, 3.0f);
    CurveMode(force.y, 0.0f, 0.0f);
    CurveMode(force.z, 0.0f, 0.0f);
    ParticleBuffer aged = MakeBuffer({{0.0f}, {0.5f}, {1.0f}});
    force.Update(space.settings, space.state, aged, 0, 3, 1.0f);
    EXPECT_NEAR(aged.velocity[0].x, 1.0f, 1e-4f);
    EXPECT_NEAR(aged.velocity[1].x, 2.0f, 1e-4f);
    EXPECT_NEAR(aged.velocity[2].x, 3.0f, 1e-4f);
}

TEST(ForceModule, RandomAxisBesideFixedOnesTakesItsMaxFormAndPerFrameDrawsAdvance)
{
    // x random between constants 1 and 3 (mode 3), y and z constant curves: every particle gets fx = 3.
    ModuleSpace space;
    ForceModule force;
    force.enabled = true;
    force.x.minMaxState = MinMaxCurve::kRandomBetweenConstants;
    Line(force.x.minCurve, 1.0f, 1.0f);
    Line(force.x.maxCurve, 3.0f, 3.0f);
    force.x.RebuildFastForms();
    CurveMode(force.y, 0.0f, 0.0f);
    CurveMode(force.z, 0.0f, 0.0f);
    ASSERT_TRUE(force.x.fastPathValid && force.y.fastPathValid && force.z.fastPathValid);
    ParticleBuffer buffer = MakeBuffer({{0.1f, {}, {}, 5}, {0.7f, {}, {}, 123456}});
    force.Update(space.settings, space.state, buffer, 0, 2, 1.0f);
    EXPECT_NEAR(buffer.velocity[0].x, 3.0f, 1e-5f);
    EXPECT_NEAR(buffer.velocity[1].x, 3.0f, 1e-5f);

    // Per frame: the module's own generator (seed 0) gives three draws per particle and step.
    force.randomizePerFrame = true;
    force.y.minMaxState = MinMaxCurve::kRandomBetweenConstants;
    force.y.scalar = 1.0f;
    Line(force.y.minCurve, 0.0f, 0.0f);
    Line(force.y.maxCurve, 1.0f, 1.0f);
    force.y.RebuildFastForms();
    XorshiftRandom expected(0);
    for (int step = 0; step < 3; ++step)
    {
        ParticleBuffer one = MakeBuffer({{0.5f, {}, {}, 42}});
        force.Update(space.settings, space.state, one, 0, 1, 1.0f);
        const float rx = expected.GetFloat(), ry = expected.GetFloat();
        expected.GetFloat();
        EXPECT_NEAR(one.velocity[0].x, (1 - rx) * 1.0f + rx * 3.0f, 1e-5f) << step;
        EXPECT_NEAR(one.velocity[0].y, ry, 1e-5f) << step;
    }
}

TEST(ForceModule, ClosedFormMatchesSteppingAForceOverLifetime)
{
    // Force 1 + 2t along x over a 2 s life, stepped from birth in small steps, against the closed form.
    ModuleSpace space;
    ForceModule force;
    force.enabled = true;
    CurveMode(force.x, 1.0f, 3.0f);
    CurveMode(force.y, 0.0f, 0.0f);
    CurveMode(force.z, 0.0f, 0.0f);
    ParticleBuffer stepped = MakeBuffer({{0.0f}});
    const int steps = 4000;
    const float dt = 1.0f / 4000.0f; // to age 0.5 at 2 s of life: 1 s
    for (int s = 0; s < steps; ++s)
    {
        force.Update(space.settings, space.state, stepped, 0, 1, dt);
        stepped.position[0] = stepped.position[0] + stepped.velocity[0] * dt;
        stepped.lifetime[0] -= dt;
    }
    ParticleBuffer closed = MakeBuffer({{0.5f}});
    force.ApplyProcedural(space.settings, space.state, closed);
    // v(T) = integral of 1 + 2 (u / 2) du over [0, 1] = 1.5; x(T) = integral of u + u^2 / 2 = 2/3.
    EXPECT_NEAR(closed.velocity[0].x, 1.5f, 1e-3f);
    EXPECT_NEAR(closed.position[0].x, 2.0f / 3.0f, 1e-3f);
    EXPECT_NEAR(stepped.velocity[0].x, closed.velocity[0].x, 2e-3f);
    EXPECT_NEAR(stepped.position[0].x, closed.position[0].x, 2e-3f);
}
