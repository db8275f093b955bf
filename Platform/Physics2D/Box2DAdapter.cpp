// Stored tuning values and the shape builders of the 2D physics kit adapter.
#include "Platform/Physics2D/Box2DAdapter.h"

#include <cfloat>
#include <algorithm>
#include <cmath>

namespace
{
// Holds one process-wide set of tuning values and applies it while shapes, fixtures and joints are
// being set up. SetBox2DTuning replaces the whole set; the shape builders and
// ApplyTuningToFixtureDef read it at the moment they are called, so a later change does not reach
// shapes or definitions already made. The joint functions do not read it: they fill in the limits,
// stiffness and damping of a definition before a joint is created from it.
Physics2DTuning gTuning;

float Clamped(float value, float fallback, float low, float high)
{
    // Tested first because a NaN would pass through the min and max below unchanged, and an
    // infinity would end at a limit instead of the fallback.
    if (!std::isfinite(value))
        return fallback;
    return std::min(std::max(value, low), high);
}
}

void SetBox2DTuning(const Physics2DTuning& t)
{
    // The fallbacks are the struct's initial values, not the ones stored now.
    const Physics2DTuning initial;
    Physics2DTuning c;
    c.polygonRadius = Clamped(t.polygonRadius, initial.polygonRadius, 1e-4f, 1.0f);
    c.velocityThreshold = Clamped(t.velocityThreshold, initial.velocityThreshold, 1e-4f, 1e6f);
    c.maxLinearCorrection = Clamped(t.maxLinearCorrection, initial.maxLinearCorrection, 1e-4f, 1e6f);
    c.maxAngularCorrection = Clamped(t.maxAngularCorrection, initial.maxAngularCorrection, 1e-4f, 1e6f);
    c.maxTranslation = Clamped(t.maxTranslation, initial.maxTranslation, 1e-4f, 1e6f);
    // The squares are clamped by themselves, not computed from the plain values; their range is
    // the plain range squared (1e-4 to 1e-8, 1e6 to 1e12).
    c.maxTranslationSquared = Clamped(t.maxTranslationSquared, initial.maxTranslationSquared, 1e-8f, 1e12f);
    c.maxRotation = Clamped(t.maxRotation, initial.maxRotation, 1e-4f, 1e6f);
    c.maxRotationSquared = Clamped(t.maxRotationSquared, initial.maxRotationSquared, 1e-8f, 1e12f);
    c.baumgarte = Clamped(t.baumgarte, initial.baumgarte, 1e-4f, 1e6f);
    c.toiBaumgarte = Clamped(t.toiBaumgarte, initial.toiBaumgarte, 1e-4f, 1e6f);
    c.timeToSleep = Clamped(t.timeToSleep, initial.timeToSleep, 1e-4f, 1e6f);
    c.linearSleepTolerance = Clamped(t.linearSleepTolerance, initial.linearSleepTolerance, 1e-4f, 1e6f);
    c.angularSleepTolerance = Clamped(t.angularSleepTolerance, initial.angularSleepTolerance, 1e-4f, 1e6f);
    gTuning = c;
}

const Physics2DTuning& GetBox2DTuning() { return gTuning; }

Physics2DTuning GetBox2DCompiledTuning()
{
    Physics2DTuning t;
    t.polygonRadius = b2_polygonRadius;
    t.velocityThreshold = b2FixtureDef().restitutionThreshold; // per fixture in Box2D 2.4
    t.maxLinearCorrection = b2_maxLinearCorrection;
    t.maxAngularCorrection = b2_maxAngularCorrection;
    t.maxTranslation = b2_maxTranslation;
    t.maxTranslationSquared = b2_maxTranslationSquared;
    t.maxRotation = b2_maxRotation;
    t.maxRotationSquared = b2_maxRotationSquared;
    t.baumgarte = b2_baumgarte;
    t.toiBaumgarte = b2_toiBaumgarte;
    t.timeToSleep = b2_timeToSleep;
    t.linearSleepTolerance = b2_linearSleepTolerance;
    t.angularSleepTolerance = b2_angularSleepTolerance;
    return t;
}

void SetPolygonShape(b2PolygonShape& shape, const b2Vec2* points, int count)
{
    // Set does not touch the radius, which the constructor filled with Box2D's compiled-in value.
    shape.Set(points, count);
    shape.m_radius = gTuning.polygonRadius;
}

std::vector<b2EdgeShape> MakeEdgeChainSegments(const b2Vec2* points, int count)
{
    std::vector<b2EdgeShape> segments;
    // Also keeps count - 1 from going negative before the cast to size_t.
    if (count < 2)
        return segments;
    segments.resize(static_cast<size_t>(count - 1));
    for (int i = 0; i + 1 < count; ++i)
    {
        // Four points give the edges 0-1, 1-2 and 2-3; nothing joins the last point to the first.
        segments[i].SetTwoSided(points[i], points[i + 1]);
        segments[i].m_radius = gTuning.polygonRadius;
    }
    return segments;
}

void WakeBody(b2Body& body) { body.SetAwake(true); }

void ApplyTuningToFixtureDef(b2FixtureDef& def) { def.restitutionThreshold = gTuning.velocityThreshold; }

void SetRopeJointDef(b2DistanceJointDef& def, float maxLength)
{
    def.length = maxLength;
    def.minLength = 0.0f;
    def.maxLength = maxLength;
    def.stiffness = 0.0f;
    def.damping = 0.0f;
}

void SetSpringJointDef(b2DistanceJointDef& def, float frequencyHz, float dampingRatio, const b2Body* a, const b2Body* b)
{
    // def.length must already be set, since both limits are copied from it.
    def.stiffness = def.damping = 0.0f;
    // 2.4 solves a rigid rod when the two limits meet and a spring between limits otherwise.
    def.minLength = def.maxLength = def.length;
    if (frequencyHz <= 0.0f)
        return;
    def.minLength = 0.0f;
    def.maxLength = FLT_MAX;
    // The result depends on the masses of both bodies at this moment, so give them their mass
    // first.
    b2LinearStiffness(def.stiffness, def.damping, frequencyHz, dampingRatio, a, b);
}

void SetSpringJointDef(b2WheelJointDef& def, float frequencyHz, float dampingRatio, const b2Body* a, const b2Body* b)
{
    // Unlike the distance joint's overload, this one leaves the joint's limits alone.
    def.stiffness = def.damping = 0.0f;
    if (frequencyHz > 0.0f)
        b2LinearStiffness(def.stiffness, def.damping, frequencyHz, dampingRatio, a, b);
}
