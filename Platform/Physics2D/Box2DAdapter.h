// The engine's calls of the 2D physics kit over Box2D 2.4: owner pointers as user data, run-time tuning
// values (stored and clamped; Box2D 2.4 compiles its own in), open edge chains as two-sided segments.
#pragma once

#include <box2d/box2d.h>

#include <vector>

// The 13 solver and sleep values the settings hand to the kit, in the kit's units (radians for angles).
// Two reach the simulation: polygonRadius, the skin radius given to polygon and edge shapes as they are
// built, and velocityThreshold, each new fixture's restitution threshold (per fixture in Box2D 2.4).
// Box2D 2.4 compiles the other eleven in; they are stored for read-back only.
struct Physics2DTuning
{
    float polygonRadius = 0.01f;
    float velocityThreshold = 1.0f;
    float maxLinearCorrection = 0.2f;
    float maxAngularCorrection = 0.13962635f;
    float maxTranslation = 100.0f;
    float maxTranslationSquared = 10000.0f;
    float maxRotation = 157.07964f;
    float maxRotationSquared = 24674.011f;
    float baumgarte = 0.2f;
    float toiBaumgarte = 0.75f;
    float timeToSleep = 0.5f;
    float linearSleepTolerance = 0.01f;
    float angularSleepTolerance = 0.034906585f;
};

// Stores the values, each non-finite one replaced by its initial value and each clamped to
// [1e-4, 1e6] (the polygon radius to [1e-4, 1], the squares to [1e-8, 1e12]). Main thread only.
void SetBox2DTuning(const Physics2DTuning& tuning);
const Physics2DTuning& GetBox2DTuning();
// The values Box2D 2.4 was compiled with, which its solver really uses.
Physics2DTuning GetBox2DCompiledTuning();

// A fixture definition with the stored restitution threshold.
void ApplyTuningToFixtureDef(b2FixtureDef& def);

// Owner pointers carried by kit objects (the engine's collider, body or joint component).
inline void SetFixtureDefOwner(b2FixtureDef& def, void* owner)
{
    def.userData.pointer = reinterpret_cast<uintptr_t>(owner);
}
inline void* GetFixtureOwner(const b2Fixture* fixture)
{
    return reinterpret_cast<void*>(const_cast<b2Fixture*>(fixture)->GetUserData().pointer);
}
inline void SetBodyDefOwner(b2BodyDef& def, void* owner) { def.userData.pointer = reinterpret_cast<uintptr_t>(owner); }
inline void* GetBodyOwner(const b2Body* body)
{
    return reinterpret_cast<void*>(const_cast<b2Body*>(body)->GetUserData().pointer);
}

// A polygon shape from points already checked to make a convex hull, with the stored skin radius.
void SetPolygonShape(b2PolygonShape& shape, const b2Vec2* points, int count);
// An open chain of count >= 2 points as count - 1 two-sided segments with the stored skin radius.
// Box2D 2.4's chain shape is one-sided; the engine's edge outlines collide from both sides.
std::vector<b2EdgeShape> MakeEdgeChainSegments(const b2Vec2* points, int count);
inline void SetJointDefOwner(b2JointDef& def, void* owner)
{
    def.userData.pointer = reinterpret_cast<uintptr_t>(owner);
}
inline void* GetJointOwner(const b2Joint* joint)
{
    return reinterpret_cast<void*>(const_cast<b2Joint*>(joint)->GetUserData().pointer);
}

// A rope: the bodies may come closer than the length, never farther (Box2D 2.4 has no rope joint; a
// distance joint with a minimum length of 0 and no spring acts only at its maximum).
void SetRopeJointDef(b2DistanceJointDef& def, float maxLength);
// A distance or wheel spring from a frequency (Hz) and damping ratio; frequency 0 is rigid.
void SetSpringJointDef(b2DistanceJointDef& def, float frequencyHz, float dampingRatio, const b2Body* a,
                       const b2Body* b);
void SetSpringJointDef(b2WheelJointDef& def, float frequencyHz, float dampingRatio, const b2Body* a, const b2Body* b);

// Wakes a sleeping body and restarts its sleep clock.
void WakeBody(b2Body& body);
