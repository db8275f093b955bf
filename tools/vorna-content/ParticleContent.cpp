// The content builder's values of the particle classes: particle systems with their main settings, start
// values, emission and shape, and their renderers; the legacy emitters, animator, renderer and collider.
// Each attaches to its game object with "gameObject".
#include <cmath>
#include <cstdlib>
#include <string>
#include <vector>

#include "Runtime/GameObjects/GameObject.h"
#include "Runtime/Particles/Legacy/EllipsoidParticleEmitter.h"
#include "Runtime/Particles/Legacy/MeshParticleEmitter.h"
#include "Runtime/Particles/Legacy/ParticleAnimator.h"
#include "Runtime/Particles/Legacy/ParticleRenderer.h"
#include "Runtime/Particles/Legacy/WorldParticleCollider.h"
#include "Runtime/Mesh/Mesh.h"
#include "Runtime/Particles/ParticleSystem.h"
#include "Runtime/Particles/ParticleSystemRenderer.h"
#include "Runtime/Shaders/Material.h"
#include "tools/vorna-content/SceneContent.h"

namespace ParticleContent
{
SceneValueResult Result(bool ok) { return ok ? kSceneValueSet : kSceneValueRefused; }

// The out value is written only after the parse succeeded. Callers rely on this when they pass a
// field of the object directly: a refused line leaves the field as it was.
bool OneNumber(const std::string& value, float& out)
{
    std::vector<float> n;
    if (!ParseSceneNumbers(value, 1, n))
        return false;
    out = n[0];
    return true;
}

// The cast to Component is unchecked and holds because SetParticleSceneValue lets only particle
// component classes get this far. The entry is added to the game object, not stored on the
// component by this code.
SceneValueResult AttachTo(Object& object, const std::string& value, const FindDeclaredObject& find)
{
    Object* target = find(value);
    if (target == nullptr || !target->IsDerivedFrom(GameObject::kClassID))
        return kSceneValueRefused;
    static_cast<GameObject*>(target)->AddComponentEntry(static_cast<Component*>(&object));
    return kSceneValueSet;
}

// Adds a material rather than replacing one, so repeated "material" lines fill the slots in order:
// the first line of a renderer with no materials goes to slot 0, the second to slot 1. The lookup
// is checked before the count grows, so a refused line leaves no empty slot behind. Both the
// particle system renderer and the legacy one use this.
SceneValueResult SetRendererMaterial(Renderer& renderer, const std::string& value, const FindDeclaredObject& find)
{
    Object* target = find(value);
    if (target == nullptr || !target->IsDerivedFrom(Material::kClassID))
        return kSceneValueRefused;
    // The old count is the index of the new slot. The list has to grow before the material is set,
    // or the slot would not exist yet.
    const int slot = renderer.GetMaterialCount();
    renderer.SetMaterialCount(slot + 1);
    renderer.SetMaterial(PPtr<Material>(target->GetInstanceID()), slot);
    return kSceneValueSet;
}

// A constant start value.
SceneValueResult SetConstant(MinMaxCurve& curve, const std::string& value)
{
    float f = 0.0f;
    if (!OneNumber(value, f))
        return kSceneValueRefused;
    // The curve's mode is set together with the scalar, so a curve that was in another mode
    // becomes a constant. Both are written after the parse, so a bad number changes neither.
    curve.minMaxState = MinMaxCurve::kConstant;
    curve.scalar = f;
    return kSceneValueSet;
}

// Handles a key in one of two ways: a bad value may return at once, before anything is stored,
// while the other paths leave their answer in result. That lets the consistency check at the end
// run in one place, after a value was really set. A new key should set result and not return
// success itself, or it would skip that check.
SceneValueResult SetParticleSystemValue(ParticleSystem& system, const std::string& key, const std::string& value)
{
    ParticleSystemSettings& settings = system.GetSettings();
    InitialModule& initial = system.initialModule;
    std::vector<float> n;
    float f = 0.0f;
    SceneValueResult result = kSceneValueNotHandled;
    if (key == "duration")
        result = Result(OneNumber(value, settings.lengthInSec));
    else if (key == "seed")
    {
        // The range is written as a negated "inside" test, so a NaN, for which each comparison is
        // false, is refused too. The upper bound is 2 to the power 32 and is excluded, which keeps
        // the cast to uint32_t within range. A fraction is refused rather than cut off.
        if (!OneNumber(value, f) || !(f >= 0.0f && f < 4294967296.0f) || f != std::floor(f))
            return kSceneValueRefused;
        settings.randomSeed = uint32_t(f);
        result = kSceneValueSet;
    }
    else if (key == "looping" || key == "prewarm" || key == "worldSpace")
    {
        if (value != "0" && value != "1")
            return kSceneValueRefused;
        // The three flags share one check. "worldSpace" is stored the other way round: "worldSpace
        // 1" clears moveWithTransform and "worldSpace 0" sets it.
        const bool on = value == "1";
        if (key == "looping")
            settings.looping = on;
        else if (key == "prewarm")
            settings.prewarm = on;
        else
            settings.moveWithTransform = !on;
        result = kSceneValueSet;
    }
    else if (key == "lifetime")
        result = SetConstant(initial.startLifetime, value);
    else if (key == "speed")
        result = SetConstant(initial.startSpeed, value);
    else if (key == "size")
        result = SetConstant(initial.startSize, value);
    else if (key == "rate")
        result = SetConstant(system.emissionModule.rate, value);
    else if (key == "gravity")
        result = Result(OneNumber(value, initial.gravityModifier));
    else if (key == "maxParticles")
    {
        // Unlike the seed, a fraction is accepted here and dropped by the cast, so 100.7 gives
        // 100. The negated range also keeps out a NaN.
        if (!OneNumber(value, f) || !(f >= 0.0f && f <= 1000000.0f))
            return kSceneValueRefused;
        initial.maxNumParticles = int32_t(f);
        result = kSceneValueSet;
    }
    else if (key == "color")
    {
        if (!ParseSceneNumbers(value, 4, n))
            return kSceneValueRefused;
        // The gradient is put in its single color mode along with the color, for the same reason
        // as the constant curves: the mode decides which of its fields counts. The four numbers
        // are given as floats and converted to the 32-bit color.
        initial.startColor.minMaxState = MinMaxGradient::kColor;
        initial.startColor.maxColor = ColorRGBA32::FromColorRGBAf(ColorRGBAf(n[0], n[1], n[2], n[3]));
        result = kSceneValueSet;
    }
    else if (key == "shape")
    {
        // "shape <type> <radius> <angle in degrees>"
        if (!ParseSceneNumbers(value, 3, n) || n[0] != std::floor(n[0]))
            return kSceneValueRefused;
        // A shape line also turns the shape module on, so no separate key is needed for it. The
        // three numbers are stored together: a line with a type that isn't whole changes none of
        // them.
        system.shapeModule.enabled = true;
        system.shapeModule.type = int32_t(n[0]);
        system.shapeModule.radius = n[1];
        system.shapeModule.angle = n[2];
        result = kSceneValueSet;
    }
    // Runs after each accepted line, so it sees the system with only the lines up to now. Refused
    // and unknown keys skip it, as nothing changed.
    if (result == kSceneValueSet)
        system.CheckConsistency();
    return result;
}

// The material is handled first because its value is an object reference; the remaining keys take
// a number.
SceneValueResult SetParticleSystemRendererValue(ParticleSystemRenderer& renderer, const std::string& key,
                                                const std::string& value, const FindDeclaredObject& find)
{
    if (key == "material")
        return SetRendererMaterial(renderer, value, find);
    float f = 0.0f;
    if (key == "renderMode")
    {
        // Only the whole numbers 0 to 4 pass, so the cast to the integer field loses nothing.
        if (!OneNumber(value, f) || f != std::floor(f) || f < 0.0f || f > 4.0f)
            return kSceneValueRefused;
        renderer.m_RenderMode = int32_t(f);
        return kSceneValueSet;
    }
    if (key == "maxParticleSize")
        return Result(OneNumber(value, renderer.m_MaxParticleSize));
    return kSceneValueNotHandled;
}

// Accepts exactly the texts "0" and "1"; "true", "1.0" or an empty value are refused, and out is
// then left alone.
bool Flag(const std::string& value, bool& out)
{
    if (value != "0" && value != "1")
        return false;
    out = value == "1";
    return true;
}

// "<key> min max" pairs and "<key> x y z" vectors.
SceneValueResult SetPair(const std::string& value, float& a, float& b)
{
    std::vector<float> n;
    if (!ParseSceneNumbers(value, 2, n))
        return kSceneValueRefused;
    // The two numbers are stored in the order given and aren't compared, so a minimum above the
    // maximum is passed on as it is. Both are written after the parse, never just one.
    a = n[0];
    b = n[1];
    return kSceneValueSet;
}

SceneValueResult SetVector(const std::string& value, Vector3f& v)
{
    std::vector<float> n;
    if (!ParseSceneNumbers(value, 3, n))
        return kSceneValueRefused;
    v = Vector3f(n[0], n[1], n[2]);
    return kSceneValueSet;
}

// Tries the keys of the common base class first and then those of the concrete emitter. A key that
// belongs to the other emitter, such as "mesh" on an ellipsoid emitter, falls through to the end
// and is answered as not handled.
SceneValueResult SetLegacyEmitterValue(ParticleEmitter& emitter, const std::string& key, const std::string& value,
                                       const FindDeclaredObject& find)
{
    if (key == "emission")
        return SetPair(value, emitter.minEmission, emitter.maxEmission);
    if (key == "energy")
        return SetPair(value, emitter.minEnergy, emitter.maxEnergy);
    if (key == "size")
        return SetPair(value, emitter.minSize, emitter.maxSize);
    if (key == "worldVelocity")
        return SetVector(value, emitter.worldVelocity);
    if (key == "localVelocity")
        return SetVector(value, emitter.localVelocity);
    if (key == "rndVelocity")
        return SetVector(value, emitter.rndVelocity);
    if (key == "tangentVelocity")
        return SetVector(value, emitter.tangentVelocity);
    if (key == "emitterVelocityScale")
        return Result(OneNumber(value, emitter.emitterVelocityScale));
    // The same pair reader, but not a minimum and a maximum: the first number goes to
    // angularVelocity and the second to rndAngularVelocity.
    if (key == "angularVelocity")
        return SetPair(value, emitter.angularVelocity, emitter.rndAngularVelocity);
    if (key == "rndRotation")
        return Result(Flag(value, emitter.rndRotation));
    if (key == "worldSpace")
        return Result(Flag(value, emitter.m_UseWorldSpace));
    if (key == "oneShot")
        return Result(Flag(value, emitter.m_OneShot));
    if (key == "emit")
        return Result(Flag(value, emitter.m_Emit));
    // The exact class id is what allows the downcast to the type that owns these fields.
    if (emitter.GetClassID() == EllipsoidParticleEmitter::kClassID)
    {
        auto& ellipsoid = static_cast<EllipsoidParticleEmitter&>(emitter);
        if (key == "ellipsoid")
            return SetVector(value, ellipsoid.m_Ellipsoid);
        if (key == "minEmitterRange")
            return Result(OneNumber(value, ellipsoid.m_MinEmitterRange));
    }
    if (emitter.GetClassID() == MeshParticleEmitter::kClassID)
    {
        auto& mesh = static_cast<MeshParticleEmitter&>(emitter);
        if (key == "mesh")
        {
            Object* target = find(value);
            if (target == nullptr || !target->IsDerivedFrom(Mesh::kClassID))
                return kSceneValueRefused;
            // The mesh is referred to by its instance id and not by the pointer that was looked
            // up.
            mesh.SetMesh(PPtr<Mesh>(target->GetInstanceID()));
            return kSceneValueSet;
        }
        if (key == "normalVelocity")
            return SetPair(value, mesh.m_MinNormalVelocity, mesh.m_MaxNormalVelocity);
        if (key == "systematic")
            return Result(Flag(value, mesh.m_Systematic));
        if (key == "interpolateTriangles")
            return Result(Flag(value, mesh.m_InterpolateTriangles));
    }
    return kSceneValueNotHandled;
}

// The vector, number and flag keys write straight into the animator through the shared readers.
// The keys with a limit or another field type parse into a local first and store only what passed.
SceneValueResult SetParticleAnimatorValue(ParticleAnimator& animator, const std::string& key, const std::string& value)
{
    if (key == "force")
        return SetVector(value, animator.force);
    if (key == "rndForce")
        return SetVector(value, animator.rndForce);
    if (key == "worldRotationAxis")
        return SetVector(value, animator.worldRotationAxis);
    if (key == "localRotationAxis")
        return SetVector(value, animator.localRotationAxis);
    if (key == "damping")
    {
        float f = 0.0f;
        // Damping is held to 0 to 1, both included; the negated test refuses a NaN as well.
        if (!OneNumber(value, f) || !(f >= 0.0f && f <= 1.0f))
            return kSceneValueRefused;
        animator.damping = f;
        return kSceneValueSet;
    }
    if (key == "sizeGrow")
        return Result(OneNumber(value, animator.sizeGrow));
    if (key == "animateColor")
        return Result(Flag(value, animator.doesAnimateColor));
    if (key == "autodestruct")
    {
        bool on = false;
        if (!Flag(value, on))
            return kSceneValueRefused;
        // The field is a state number and not a bool, so the flag is read into a local and turned
        // into 1 or 0.
        animator.autodestructState = on ? 1 : 0;
        return kSceneValueSet;
    }
    if (key == "colorKey")
    {
        // "colorKey <0..4> r g b a", birth to death.
        std::vector<float> n;
        // The first number is used as an array index, so it must be whole and from 0 to 4 before
        // the next statement runs. "colorKey 2 1 0 0 1" sets entry 2 to opaque red. Each line sets
        // one entry and leaves the others as they are.
        if (!ParseSceneNumbers(value, 5, n) || n[0] != std::floor(n[0]) || n[0] < 0.0f || n[0] > 4.0f)
            return kSceneValueRefused;
        animator.colorAnimation[int(n[0])] = ColorRGBA32::FromColorRGBAf(ColorRGBAf(n[1], n[2], n[3], n[4]));
        return kSceneValueSet;
    }
    return kSceneValueNotHandled;
}

// Most keys here store a single number; the sheet is the one that needs further work after its
// fields are set.
SceneValueResult SetLegacyRendererValue(ParticleRenderer& renderer, const std::string& key, const std::string& value,
                                        const FindDeclaredObject& find)
{
    if (key == "material")
        return SetRendererMaterial(renderer, value, find);
    float f = 0.0f;
    if (key == "stretchParticles")
    {
        // Only the whole numbers 0 to 5 pass.
        if (!OneNumber(value, f) || f != std::floor(f) || f < 0.0f || f > 5.0f)
            return kSceneValueRefused;
        renderer.m_StretchParticles = int32_t(f);
        return kSceneValueSet;
    }
    if (key == "maxParticleSize")
        return Result(OneNumber(value, renderer.m_MaxParticleSize));
    if (key == "lengthScale")
        return Result(OneNumber(value, renderer.m_LengthScale));
    if (key == "velocityScale")
        return Result(OneNumber(value, renderer.m_VelocityScale));
    if (key == "cameraVelocityScale")
        return Result(OneNumber(value, renderer.m_CameraVelocityScale));
    if (key == "sheet")
    {
        // "sheet <x tiles> <y tiles> <cycles>"
        std::vector<float> n;
        // Both tile counts must be from 1 to 256. They needn't be whole: the casts below drop a
        // fraction, so 4.5 gives 4 tiles.
        if (!ParseSceneNumbers(value, 3, n) || n[0] < 1.0f || n[1] < 1.0f || n[0] > 256.0f || n[1] > 256.0f)
            return kSceneValueRefused;
        renderer.m_XTile = int32_t(n[0]);
        renderer.m_YTile = int32_t(n[1]);
        renderer.m_Cycles = n[2];
        renderer.CheckConsistency();
        // The frames are built last, once the tile counts are stored and the consistency check has
        // run. Changing the counts without this call would leave the frames of the earlier sheet
        // in place.
        renderer.BuildUVFrames();
        return kSceneValueSet;
    }
    return kSceneValueNotHandled;
}

// The numbers for bounce, energy loss and kill velocity are stored as given, with no range of
// their own here.
SceneValueResult SetColliderValue(WorldParticleCollider& collider, const std::string& key, const std::string& value)
{
    if (key == "bounceFactor")
        return Result(OneNumber(value, collider.m_BounceFactor));
    if (key == "energyLoss")
        return Result(OneNumber(value, collider.m_CollisionEnergyLoss));
    if (key == "minKillVelocity")
        return Result(OneNumber(value, collider.m_MinKillVelocity));
    if (key == "sendCollisionMessage")
        return Result(Flag(value, collider.m_SendCollisionMessage));
    if (key == "collidesWith")
    {
        float f = 0.0f;
        if (!OneNumber(value, f) || f != std::floor(f) || f < 0.0f || f > 4294967295.0f)
            return kSceneValueRefused;
        collider.m_CollidesWith = uint32_t(f);
        return kSceneValueSet;
    }
    return kSceneValueNotHandled;
}
} // namespace ParticleContent

// Sorts out foreign objects first, then handles the shared "gameObject" key, then passes the line
// to the setter of the class. Emitters are tested by base class because the ellipsoid and the mesh
// emitter share one setter; the other classes are compared exactly.
SceneValueResult SetParticleSceneValue(Object& object, const std::string& key, const std::string& value,
                                       const FindDeclaredObject& find)
{
    const int classID = object.GetClassID();
    // This list and the chain of branches below belong together. A class added here without a
    // branch of its own would reach the last line and be cast to WorldParticleCollider.
    const bool particleClass = classID == ParticleSystem::kClassID || classID == ParticleSystemRenderer::kClassID ||
                               object.IsDerivedFrom(ParticleEmitter::kClassID) ||
                               classID == ParticleAnimator::kClassID || classID == ParticleRenderer::kClassID ||
                               classID == WorldParticleCollider::kClassID;
    if (!particleClass)
        return kSceneValueNotHandled;
    // Taken before the class setters, none of which knows this key.
    if (key == "gameObject")
        return ParticleContent::AttachTo(object, value, find);
    if (classID == ParticleSystem::kClassID)
        return ParticleContent::SetParticleSystemValue(static_cast<ParticleSystem&>(object), key, value);
    if (classID == ParticleSystemRenderer::kClassID)
        return ParticleContent::SetParticleSystemRendererValue(static_cast<ParticleSystemRenderer&>(object), key,
                                                               value, find);
    if (object.IsDerivedFrom(ParticleEmitter::kClassID))
        return ParticleContent::SetLegacyEmitterValue(static_cast<ParticleEmitter&>(object), key, value, find);
    if (classID == ParticleAnimator::kClassID)
        return ParticleContent::SetParticleAnimatorValue(static_cast<ParticleAnimator&>(object), key, value);
    if (classID == ParticleRenderer::kClassID)
        return ParticleContent::SetLegacyRendererValue(static_cast<ParticleRenderer&>(object), key, value, find);
    // No test is needed: the world particle collider is the only class of the list that has not
    // returned by now.
    return ParticleContent::SetColliderValue(static_cast<WorldParticleCollider&>(object), key, value);
}
