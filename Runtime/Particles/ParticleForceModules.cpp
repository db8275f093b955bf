// The velocity, speed-limit, force and external-forces modules of the particle system.
//
// Speed limit, force over lifetime and wind-zone push.
//
// Rules kept: the force module's world-space bounds box is turned by the rotation of the emitter's inverse matrix
// (the earlier code cleared the translation with `SetTranslate`, which reset the whole matrix, and never turned the
// box).
#include "Runtime/Particles/ParticleForceModules.h"

#include <algorithm>
#include <cmath>

#include "Runtime/Geometry/Intersection.h"
#include "Runtime/Math/AABB.h"
#include "Runtime/Particles/ParticleBuffer.h"
#include "Runtime/Particles/ParticleLifetimeModules.h"
#include "Runtime/Particles/ParticleSystem.h"
#include "Runtime/GameObjects/GameObject.h"
#include "Runtime/Time/TimeManager.h"
#include "Runtime/Transform/Transform.h"
#include "Runtime/WindZone/WindZone.h"

namespace
{
// The k-th outputs (first three) of a generator seeded with seed + offset, each in [0, 1].
void ThreeRandoms(uint32_t seed, uint32_t offset, float r[3])
{
    // The generator is rebuilt from the particle's seed on each call, so a particle gets the same
    // three numbers at every step while its seed is unchanged. Its place between the minimum and
    // maximum curves therefore stays fixed instead of flickering, and no random value has to be
    // stored. The draw order ties the outputs to x, y and z.
    XorshiftRandom random(seed + offset);
    for (int a = 0; a < 3; ++a)
        r[a] = random.GetFloat();
}

// Works on the absolute value and puts the sign back at the end. Only a value beyond the limit
// changes, and dampen says how far it moves towards the limit: for v = -10, limit 4 and dampen
// 0.25, m becomes 4 * 0.25 + 0.75 * 10 = 8.5 and the result is -8.5. Dampen 1 stops exactly at the
// limit, 0 leaves v as it was.
float ClampedAxis(float v, float limit, float dampen)
{
    float m = std::fabs(v);
    if (limit < m)
        m = limit * dampen + (1.0f - dampen) * m;
    return v < 0.0f ? -m : m;
}

// The fast forms of a curve's min and max, integrated once or twice, or their piecewise forms.
struct IntegratedCurve
{
    // Must run before Integral or DoubleIntegral. Pass dual as true only when the curve's
    // fastPathValid is set, since the fast forms are copied here without a check.
    void Build(const MinMaxCurve& curve, bool dual)
    {
        useDual = dual;
        if (dual)
        {
            // Integrating rewrites a curve's own coefficients, so the single and double integrals
            // each need a separate copy, taken before either is integrated. Working on copies also
            // leaves the module's fast forms fit for plain evaluation.
            maxDual = curve.maxFast;
            minDual = curve.minFast;
            maxDouble = maxDual;
            minDouble = minDual;
            maxDual.Integrate();
            minDual.Integrate();
            maxDouble.DoubleIntegrate();
            minDouble.DoubleIntegrate();
            return;
        }
        // The piecewise forms are built from the raw curves and need the scalar passed in; the
        // fast forms above already carry it.
        curve.BuildPiecewiseCubicCurves(curve.scalar, maxPiece, minPiece);
        maxPieceDouble = maxPiece;
        minPieceDouble = minPiece;
        maxPiece.Integrate();
        minPiece.Integrate();
        maxPieceDouble.DoubleIntegrate();
        minPieceDouble.DoubleIntegrate();
    }
    // The result is over normalised age, so callers multiply by the lifetime to get a quantity
    // over seconds. Blending after integration equals integrating the blended curve, because r is
    // constant for a particle.
    float Integral(float t, float r) const
    {
        const float hi = useDual ? maxDual.EvaluateIntegral(t) : maxPiece.EvaluateIntegral(t);
        const float lo = useDual ? minDual.EvaluateIntegral(t) : minPiece.EvaluateIntegral(t);
        return (1.0f - r) * lo + r * hi;
    }
    // This needs the lifetime squared, one factor for each integration over normalised age.
    float DoubleIntegral(float t, float r) const
    {
        const float hi = useDual ? maxDouble.EvaluateDoubleIntegral(t) : maxPieceDouble.EvaluateDoubleIntegral(t);
        const float lo = useDual ? minDouble.EvaluateDoubleIntegral(t) : minPieceDouble.EvaluateDoubleIntegral(t);
        return (1.0f - r) * lo + r * hi;
    }
    bool useDual = true;
    DualCubicCurve maxDual, minDual, maxDouble, minDouble;
    PiecewiseCubicCurve maxPiece, minPiece, maxPieceDouble, minPieceDouble;
};
} // namespace

// Brings stored values into the range Update relies on: a dampen between 0 and 1 keeps the damped
// speed between the limit and the original speed.
void ClampVelocityModule::CheckConsistency()
{
    dampen = ClampStoredFloat(dampen, 0.0f, 1.0f);
    for (MinMaxCurve* curve : {&x, &y, &z, &magnitude})
    {
        curve->scalar = ClampStoredFloat(curve->scalar, 0.0f, std::numeric_limits<float>::max());
        // The fast forms have the scalar multiplied into their coefficients, so they must be
        // rebuilt after it is clamped or they would keep using the old one.
        curve->RebuildFastForms();
    }
}

// Limits the sum of velocity and animatedVelocity but writes only velocity. Whatever was added to
// animatedVelocity before this call counts towards the limit; anything added later does not. The
// particle range is half-open, so end itself is not touched.
void ClampVelocityModule::Update(const ParticleSystemSettings& settings, const ParticleSystemRuntimeState& state,
                                 ParticleBuffer& buffer, uint64_t first, uint64_t end) const
{
    if (separateAxis)
    {
        Matrix4x4f toSimulation, fromSimulation;
        const bool convert = CalculateSpaceConversionMatrices(!inWorldSpace, settings.moveWithTransform, state,
                                                              toSimulation, fromSimulation);
        for (uint64_t i = first; i < end; ++i)
        {
            const float t = ParticleNormalizedAge(buffer, i);
            float r[3];
            ThreeRandoms(buffer.randomSeed[i], kRandomOffset, r);
            // The total goes through the module-to-simulation matrix, the remainder back through its inverse.
            Vector3f total = buffer.velocity[i] + buffer.animatedVelocity[i];
            if (convert)
                total = toSimulation.MultiplyVector3(total);
            total.x = ClampedAxis(total.x, x.Evaluate(t, r[0]), dampen);
            total.y = ClampedAxis(total.y, y.Evaluate(t, r[1]), dampen);
            total.z = ClampedAxis(total.z, z.Evaluate(t, r[2]), dampen);
            Vector3f remainder = total - buffer.animatedVelocity[i];
            if (convert)
                remainder = fromSimulation.MultiplyVector3(remainder);
            buffer.velocity[i] = remainder;
        }
        return;
    }
    for (uint64_t i = first; i < end; ++i)
    {
        const Vector3f total = buffer.velocity[i] + buffer.animatedVelocity[i];
        const float s = Magnitude(total);
        // In constant mode the scalar is the limit, which spares the age and random lookups.
        float limit = magnitude.scalar;
        if (magnitude.minMaxState != MinMaxCurve::kConstant)
        {
            XorshiftRandom random(buffer.randomSeed[i] + kRandomOffset);
            limit = magnitude.Evaluate(ParticleNormalizedAge(buffer, i), random.GetFloat());
        }
        // With a limit of 4, a speed of 10 and dampen 0.25, the new speed is 1 + 7.5 = 8.5. A
        // speed at or below the limit passes through unchanged.
        const float limited = limit < s ? limit * dampen + (1.0f - dampen) * s : s;
        // A nearly still particle has no usable direction; the zero vector avoids dividing by a
        // length near 0.
        const Vector3f direction = s > 1e-5f ? total / s : Vector3f(0, 0, 0);
        // The animated part is taken off again because it is added back wherever the total is
        // formed. On one axis, velocity 6 and animatedVelocity 4 with limit 5 and dampen 1 leave a
        // velocity of 1, so the total is 5.
        buffer.velocity[i] = direction * limited - buffer.animatedVelocity[i];
    }
}

// Evaluates the three curves at each particle's age and adds the result to animatedVelocity,
// leaving velocity alone. It adds without clearing, so animatedVelocity has to be reset elsewhere
// between steps or the contributions pile up.
void VelocityModule::Update(const ParticleSystemSettings& settings, const ParticleSystemRuntimeState& state,
                            ParticleBuffer& buffer, uint64_t first, uint64_t end) const
{
    Matrix4x4f toSimulation;
    const bool convert = CalculateSpaceConversionMatrix(!inWorldSpace, settings.moveWithTransform, state, toSimulation);
    const MinMaxCurve* curves[3] = {&x, &y, &z};
    const bool allConstant = x.minMaxState == MinMaxCurve::kConstant && y.minMaxState == MinMaxCurve::kConstant &&
                             z.minMaxState == MinMaxCurve::kConstant;
    // One path serves all three axes, so a single curve without a valid fast form sends every axis
    // through the full curves.
    const bool allFast = x.fastPathValid && y.fastPathValid && z.fastPathValid;
    const bool allRandom = x.UsesMinCurve() && y.UsesMinCurve() && z.UsesMinCurve();
    for (uint64_t i = first; i < end; ++i)
    {
        const float t = ParticleNormalizedAge(buffer, i);
        float v[3];
        if (allConstant)
            for (int a = 0; a < 3; ++a)
                v[a] = curves[a]->scalar;
        else if (allFast && allRandom)
        {
            // The blend weights the maximum by r: with a minimum of 2, a maximum of 6 and r =
            // 0.25, the value is 0.75 * 2 + 0.25 * 6 = 3.
            float r[3];
            ThreeRandoms(buffer.randomSeed[i], kRandomOffset, r);
            for (int a = 0; a < 3; ++a)
                v[a] = (1.0f - r[a]) * curves[a]->minFast.Evaluate(t) + r[a] * curves[a]->maxFast.Evaluate(t);
        }
        else if (allFast)
            for (int a = 0; a < 3; ++a)
                v[a] = curves[a]->maxFast.Evaluate(t);
        else
        {
            float r[3];
            ThreeRandoms(buffer.randomSeed[i], kRandomOffset, r);
            for (int a = 0; a < 3; ++a)
            {
                // The full curves hold unscaled values, so the scalar is applied here. Evaluating
                // them also updates their segment cache, so this path writes to the module even
                // though the method is const.
                const MinMaxCurve& c = *curves[a];
                v[a] = c.maxCurve.Evaluate(t) * c.scalar;
                if (c.minMaxState == MinMaxCurve::kRandomBetweenCurves)
                    v[a] = r[a] * v[a] + (1.0f - r[a]) * c.minCurve.Evaluate(t) * c.scalar;
            }
        }
        Vector3f added(v[0], v[1], v[2]);
        if (convert)
            added = toSimulation.MultiplyVector3(added);
        buffer.animatedVelocity[i] = buffer.animatedVelocity[i] + added;
    }
}

// Computes the state at the current age directly instead of stepping. The integral runs from
// birth, so position must hold the birth position on entry; a second call on the same buffer would
// add the whole displacement again.
void VelocityModule::UpdateProcedural(const ParticleSystemSettings& settings, const ParticleSystemRuntimeState& state,
                                      ParticleBuffer& buffer) const
{
    Matrix4x4f toSimulation;
    const bool convert = CalculateSpaceConversionMatrix(!inWorldSpace, settings.moveWithTransform, state, toSimulation);
    const MinMaxCurve* curves[3] = {&x, &y, &z};
    // The dual form is used only if all three curves have one; otherwise all three are integrated
    // in piecewise form.
    const bool dual = x.fastPathValid && y.fastPathValid && z.fastPathValid;
    IntegratedCurve axes[3];
    for (int a = 0; a < 3; ++a)
        axes[a].Build(*curves[a], dual);
    for (uint64_t i = 0; i < buffer.GetCount(); ++i)
    {
        const float t = ParticleNormalizedAge(buffer, i);
        float r[3];
        ThreeRandoms(buffer.randomSeed[i], kRandomOffset, r);
        Vector3f d, value;
        for (int a = 0; a < 3; ++a)
        {
            // The integral is over normalised age, and the lifetime turns it into distance. A
            // constant speed of 2 with lifetime 4 at t = 0.5 gives an integral of 1 and a
            // displacement of 4, which is 2 units per second for 2 seconds.
            d[a] = buffer.startLifetime[i] * axes[a].Integral(t, r[a]);
            value[a] = curves[a]->Evaluate(t, r[a]);
        }
        if (convert)
        {
            d = toSimulation.MultiplyVector3(d);
            value = toSimulation.MultiplyVector3(value);
        }
        buffer.position[i] = buffer.position[i] + d;
        buffer.animatedVelocity[i] = buffer.animatedVelocity[i] + value;
    }
}

// Overwrites the box, whereas the force module's GetBoundsContribution widens the one it is given,
// so this has to come first when both are used. Each integral range includes 0, so scaling by the
// longest lifetime also covers particles that live less long.
void VelocityModule::CalculateProceduralBounds(MinMaxAABB& box, const Matrix4x4f& emitterMatrix,
                                               float maxLifetime) const
{
    const CurveValueRange rx = x.GetIntegralRange(), ry = y.GetIntegralRange(), rz = z.GetIntegralRange();
    box = MinMaxAABB(Vector3f(rx.lowest, ry.lowest, rz.lowest) * maxLifetime,
                     Vector3f(rx.highest, ry.highest, rz.highest) * maxLifetime);
    if (!inWorldSpace)
        return;
    Matrix4x4f inverse;
    Matrix4x4f::InvertAffine(emitterMatrix, inverse);
    // The box holds displacements, not places. With the translation left in, an emitter far from
    // the origin would shift the box by its own position.
    for (int c = 0; c < 3; ++c)
        inverse.Get(c, 3) = 0.0f;
    AABB turned;
    TransformAABBByCorners(AABB(box), inverse, turned);
    box = MinMaxAABB(turned);
}

// Adds force times dt to velocity and leaves position alone. It is not const because the per-frame
// random mode advances the module's own generator.
void ForceModule::Update(const ParticleSystemSettings& settings, const ParticleSystemRuntimeState& state,
                         ParticleBuffer& buffer, uint64_t first, uint64_t end, float dt)
{
    Matrix4x4f toSimulation;
    const bool convert = CalculateSpaceConversionMatrix(!inWorldSpace, settings.moveWithTransform, state, toSimulation);
    const MinMaxCurve* curves[3] = {&x, &y, &z};
    const bool allConstant = x.minMaxState == MinMaxCurve::kConstant && y.minMaxState == MinMaxCurve::kConstant &&
                             z.minMaxState == MinMaxCurve::kConstant;
    const bool allFast = x.fastPathValid && y.fastPathValid && z.fastPathValid;
    auto random = [](const MinMaxCurve& c)
    { return c.minMaxState == MinMaxCurve::kRandomBetweenCurves || c.minMaxState == MinMaxCurve::kRandomBetweenConstants; };
    const bool allRandom = random(x) && random(y) && random(z);
    for (uint64_t i = first; i < end; ++i)
    {
        const float t = ParticleNormalizedAge(buffer, i);
        Vector3f f;
        // Here the numbers come from the module's generator rather than the particle's seed, so
        // the force changes at each step and depends on the order in which particles are
        // processed. Three numbers are drawn per particle even when the curves are constant.
        if (randomizePerFrame)
        {
            float r[3];
            // The member is reached through this because the local lambda has the same name and
            // hides it.
            for (float& v : r)
                v = this->random.GetFloat();
            f = Vector3f(x.Evaluate(t, r[0]), y.Evaluate(t, r[1]), z.Evaluate(t, r[2]));
        }
        else if (allConstant)
            f = Vector3f(x.scalar, y.scalar, z.scalar);
        else if (allFast && allRandom)
        {
            float r[3];
            ThreeRandoms(buffer.randomSeed[i], kRandomOffset, r);
            float v[3];
            for (int a = 0; a < 3; ++a)
                v[a] = (1.0f - r[a]) * curves[a]->minFast.Evaluate(t) + r[a] * curves[a]->maxFast.Evaluate(t);
            f = Vector3f(v[0], v[1], v[2]);
        }
        else if (allFast)
            f = Vector3f(x.maxFast.Evaluate(t), y.maxFast.Evaluate(t), z.maxFast.Evaluate(t));
        else
        {
            float r[3];
            ThreeRandoms(buffer.randomSeed[i], kRandomOffset, r);
            float v[3];
            for (int a = 0; a < 3; ++a)
            {
                // As in the velocity module, the unscaled curves need the scalar applied here.
                const MinMaxCurve& c = *curves[a];
                v[a] = c.maxCurve.Evaluate(t) * c.scalar;
                if (c.minMaxState == MinMaxCurve::kRandomBetweenCurves)
                    v[a] = r[a] * v[a] + (1.0f - r[a]) * c.minCurve.Evaluate(t) * c.scalar;
            }
            f = Vector3f(v[0], v[1], v[2]);
        }
        if (convert)
            f = toSimulation.MultiplyVector3(f);
        buffer.velocity[i] = buffer.velocity[i] + f * dt;
    }
}

// The closed-form counterpart of Update: velocity gains the single integral of the force and
// position the double integral, both from birth. It must therefore be applied once to a buffer
// holding birth values.
void ForceModule::ApplyProcedural(const ParticleSystemSettings& settings, const ParticleSystemRuntimeState& state,
                                  ParticleBuffer& buffer) const
{
    Matrix4x4f toSimulation;
    const bool convert = CalculateSpaceConversionMatrix(!inWorldSpace, settings.moveWithTransform, state, toSimulation);
    const bool dual = x.fastPathValid && y.fastPathValid && z.fastPathValid;
    IntegratedCurve axes[3];
    axes[0].Build(x, dual);
    axes[1].Build(y, dual);
    axes[2].Build(z, dual);
    for (uint64_t i = 0; i < buffer.GetCount(); ++i)
    {
        const float lifetime = buffer.startLifetime[i];
        const float t = ParticleNormalizedAge(buffer, i);
        float r[3];
        ThreeRandoms(buffer.randomSeed[i], kRandomOffset, r);
        Vector3f dv, dp;
        for (int a = 0; a < 3; ++a)
        {
            dv[a] = lifetime * axes[a].Integral(t, r[a]);
            // A constant force of 3 with lifetime 4 at t = 0.5 has a double integral of 3 * 0.125
            // = 0.375; times 16 that is 6, the same as half of 3 times 2 seconds squared.
            dp[a] = lifetime * lifetime * axes[a].DoubleIntegral(t, r[a]);
        }
        if (convert)
        {
            dv = toSimulation.MultiplyVector3(dv);
            dp = toSimulation.MultiplyVector3(dp);
        }
        buffer.velocity[i] = buffer.velocity[i] + dv;
        buffer.position[i] = buffer.position[i] + dp;
    }
}

void ForceModule::GetBoundsContribution(MinMaxAABB& box, const Matrix4x4f& matrix, float lifetime) const
{
    // Displacement under a force grows with the square of time, hence the squared lifetime.
    const float l2 = lifetime * lifetime;
    const CurveValueRange rx = x.GetDoubleIntegralRange(), ry = y.GetDoubleIntegralRange(),
                          rz = z.GetDoubleIntegralRange();
    MinMaxAABB range(Vector3f(rx.lowest * l2, ry.lowest * l2, rz.lowest * l2),
                     Vector3f(rx.highest * l2, ry.highest * l2, rz.highest * l2));
    if (inWorldSpace)
    {
        Matrix4x4f inverse;
        Matrix4x4f::InvertAffine(matrix, inverse);
        // Rotation only: the translation column cleared (SetTranslate would reset the rotation too).
        for (int c = 0; c < 3; ++c)
            inverse.Get(c, 3) = 0.0f;
        AABB turned;
        TransformCenterExtentsAABB(AABB(range), inverse, turned);
        range = MinMaxAABB(turned);
    }
    // Displacements from separate sources add up, so the matching corners are summed: an x range
    // of -1 to 4 widened by 0 to 8 becomes -1 to 12. The double integral ranges include 0, so the
    // box does not shrink.
    box.m_Min = box.m_Min + range.m_Min;
    box.m_Max = box.m_Max + range.m_Max;
}

void ExternalForcesModule::PrepareWindZones(const ParticleSystemSettings& settings, ParticleSystemRuntimeState& state)
{
    // Without a time manager the pulse is evaluated at time 0.
    const TimeManager* time = GetTimeManagerPtr();
    PrepareWindZones(settings, state, time != nullptr ? time->GetTimeSinceLevelLoad() : 0.0);
}

void ExternalForcesModule::PrepareWindZones(const ParticleSystemSettings&, ParticleSystemRuntimeState& state,
                                            double timeSinceLevelLoad)
{
    const WindZoneList& zones = GetActiveWindZones();
    // The list is rebuilt from the active zones on each call. Update reads only these snapshots,
    // so a zone that moves or changes strength has no effect until the next preparation.
    state.windZones.clear();
    state.windZones.reserve(zones.Count());
    zones.ForEach(
        [&](const WindZone& zone)
        {
            WindZoneSnapshot snapshot;
            Transform* transform = const_cast<WindZone&>(zone).GetGameObjectPtr() != nullptr
                                       ? const_cast<WindZone&>(zone).GetGameObjectPtr()->GetTransformPtr()
                                       : nullptr;
            if (transform != nullptr)
            {
                snapshot.position = transform->GetPosition();
                const Matrix4x4f m = transform->GetLocalToWorldMatrix();
                // The third column is the transform's local z axis in world space; a zone without
                // a transform falls back to the world z axis.
                snapshot.direction = Vector3f(m.Get(0, 2), m.Get(1, 2), m.Get(2, 2));
            }
            else
                snapshot.direction = Vector3f(0, 0, 1);
            snapshot.mode = zone.m_Mode;
            snapshot.radius = zone.m_Radius;
            // Three cosines of different frequency are averaged so that the pulse does not repeat
            // quickly. At time 0 each is 1, so the average is 0.999; with main strength 2 and
            // pulse magnitude 0.5 the strength is 2 * (0.4995 + 1) = 2.999. A pulse magnitude of 0
            // gives the steady main strength.
            const float phi = float(timeSinceLevelLoad) * 3.1415927f * zone.m_WindPulseFrequency;
            snapshot.strength =
                zone.m_WindMain *
                (zone.m_WindPulseMagnitude * ((std::cos(phi) + std::cos(0.375f * phi) + std::cos(0.05f * phi)) * 0.333f) +
                 1.0f);
            state.windZones.push_back(snapshot);
        });
}

void ExternalForcesModule::FreeWindZones(ParticleSystemRuntimeState& state)
{
    // With the list empty, Update returns at once until the zones are prepared again.
    state.windZones.clear();
}

// Adds the push of each prepared zone to velocity. Positions are only read, so one zone's push
// does not alter what another zone computes within the same call.
void ExternalForcesModule::Update(const ParticleSystemSettings& settings, const ParticleSystemRuntimeState& state,
                                  ParticleBuffer& buffer, uint64_t first, uint64_t end, float dt) const
{
    if (state.windZones.empty())
        return;
    // Snapshots are in world space. When particles move with the transform they are simulated in
    // its local space, so zones are brought there; otherwise the identity leaves them unchanged.
    Matrix4x4f toSimulation = IdentityMatrix4x4f();
    if (settings.moveWithTransform)
        Matrix4x4f::InvertAffine(state.localToWorld, toSimulation);
    const AABB bounds(MinMaxAABB(state.boundsMin, state.boundsMax));
    for (const WindZoneSnapshot& zone : state.windZones)
    {
        const float c = zone.strength * multiplier;
        if (zone.mode == 0)
        {
            // A directional push is the same for every particle, so it is computed once outside
            // the loop.
            const Vector3f push = toSimulation.MultiplyVector3(zone.direction) * (c * dt);
            for (uint64_t i = first; i < end; ++i)
                buffer.velocity[i] = buffer.velocity[i] + push;
        }
        else if (zone.mode == 1)
        {
            const Vector3f centre = toSimulation.MultiplyPoint3(zone.position);
            // Skips the whole zone when its sphere misses the particle bounds. The bounds must be
            // current and in simulation space like the centre, or particles within reach would get
            // no push.
            if (!IntersectAABBSphere(bounds, centre, zone.radius))
                continue;
            for (uint64_t i = first; i < end; ++i)
            {
                // The vector points from the particle to the centre, so a positive strength pulls
                // inwards and a negative one pushes outwards.
                const Vector3f v = centre - buffer.position[i];
                const float m = Magnitude(v);
                const Vector3f direction = m > 1e-5f ? v / m : Vector3f(0, 0, 0);
                // The push fades with the square of the distance: 5 units from the centre of a
                // zone of radius 10, k is 0.5 and 0.75 of the strength remains. The clamp holds
                // the factor at 0 beyond the radius, where it would otherwise turn negative and
                // reverse the push.
                const float k = std::clamp(m / zone.radius, 0.0f, 1.0f);
                buffer.velocity[i] = buffer.velocity[i] + direction * (c * (1.0f - k * k) * dt);
            }
        }
    }
}
