// The content builder's values of the particle classes: particle systems with their main settings, start
// values, emission and shape, and their renderers; each attaches to its game object with "gameObject".
#include <cmath>
#include <cstdlib>
#include <string>
#include <vector>

#include "Runtime/GameObjects/GameObject.h"
#include "Runtime/Particles/ParticleSystem.h"
#include "Runtime/Particles/ParticleSystemRenderer.h"
#include "Runtime/Shaders/Material.h"
#include "tools/vorna-content/SceneContent.h"

namespace ParticleContent
{
SceneValueResult Result(bool ok) { return ok ? kSceneValueSet : kSceneValueRefused; }

bool OneNumber(const std::string& value, float& out)
{
    std::vector<float> n;
    if (!ParseSceneNumbers(value, 1, n))
        return false;
    out = n[0];
    return true;
}

SceneValueResult AttachTo(Object& object, const std::string& value, const FindDeclaredObject& find)
{
    Object* target = find(value);
    if (target == nullptr || !target->IsDerivedFrom(GameObject::kClassID))
        return kSceneValueRefused;
    static_cast<GameObject*>(target)->AddComponentEntry(static_cast<Component*>(&object));
    return kSceneValueSet;
}

SceneValueResult SetRendererMaterial(Renderer& renderer, const std::string& value, const FindDeclaredObject& find)
{
    Object* target = find(value);
    if (target == nullptr || !target->IsDerivedFrom(Material::kClassID))
        return kSceneValueRefused;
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
    curve.minMaxState = MinMaxCurve::kConstant;
    curve.scalar = f;
    return kSceneValueSet;
}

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
        if (!OneNumber(value, f) || !(f >= 0.0f && f < 4294967296.0f) || f != std::floor(f))
            return kSceneValueRefused;
        settings.randomSeed = uint32_t(f);
        result = kSceneValueSet;
    }
    else if (key == "looping" || key == "prewarm" || key == "worldSpace")
    {
        if (value != "0" && value != "1")
            return kSceneValueRefused;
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
        if (!OneNumber(value, f) || !(f >= 0.0f && f <= 1000000.0f))
            return kSceneValueRefused;
        initial.maxNumParticles = int32_t(f);
        result = kSceneValueSet;
    }
    else if (key == "color")
    {
        if (!ParseSceneNumbers(value, 4, n))
            return kSceneValueRefused;
        initial.startColor.minMaxState = MinMaxGradient::kColor;
        initial.startColor.maxColor = ColorRGBA32::FromColorRGBAf(ColorRGBAf(n[0], n[1], n[2], n[3]));
        result = kSceneValueSet;
    }
    else if (key == "shape")
    {
        // "shape <type> <radius> <angle in degrees>"
        if (!ParseSceneNumbers(value, 3, n) || n[0] != std::floor(n[0]))
            return kSceneValueRefused;
        system.shapeModule.enabled = true;
        system.shapeModule.type = int32_t(n[0]);
        system.shapeModule.radius = n[1];
        system.shapeModule.angle = n[2];
        result = kSceneValueSet;
    }
    if (result == kSceneValueSet)
        system.CheckConsistency();
    return result;
}

SceneValueResult SetParticleSystemRendererValue(ParticleSystemRenderer& renderer, const std::string& key,
                                                const std::string& value, const FindDeclaredObject& find)
{
    if (key == "material")
        return SetRendererMaterial(renderer, value, find);
    float f = 0.0f;
    if (key == "renderMode")
    {
        if (!OneNumber(value, f) || f != std::floor(f) || f < 0.0f || f > 4.0f)
            return kSceneValueRefused;
        renderer.m_RenderMode = int32_t(f);
        return kSceneValueSet;
    }
    if (key == "maxParticleSize")
        return Result(OneNumber(value, renderer.m_MaxParticleSize));
    return kSceneValueNotHandled;
}
} // namespace ParticleContent

SceneValueResult SetParticleSceneValue(Object& object, const std::string& key, const std::string& value,
                                       const FindDeclaredObject& find)
{
    const int classID = object.GetClassID();
    const bool particleClass = classID == ParticleSystem::kClassID || classID == ParticleSystemRenderer::kClassID;
    if (!particleClass)
        return kSceneValueNotHandled;
    if (key == "gameObject")
        return ParticleContent::AttachTo(object, value, find);
    if (classID == ParticleSystem::kClassID)
        return ParticleContent::SetParticleSystemValue(static_cast<ParticleSystem&>(object), key, value);
    return ParticleContent::SetParticleSystemRendererValue(static_cast<ParticleSystemRenderer&>(object), key, value, find);
}
