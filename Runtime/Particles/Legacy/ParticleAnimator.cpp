// The legacy animator's frame: aging and removal, the five-key colour fade, damping, forces, the velocity's
// turn about an axis, motion, growth and spin; autodestruction when the effect is over.
#include "Runtime/Particles/Legacy/ParticleAnimator.h"

#include <cmath>
#include <limits>

#include "Runtime/BaseClasses/ClassRegistration.h"
#include "Runtime/GameCode/DelayedCallManager.h"
#include "Runtime/GameObjects/GameObject.h"
#include "Runtime/Managers/GameManager.h"
#include "Runtime/Serialize/TransferFunctions.h"
#include "Runtime/Transform/Transform.h"

namespace
{
// The blend of two packed colours with weight w / 256, two channels per word.
uint32_t BlendPacked(uint32_t a, uint32_t b, uint32_t w)
{
    // Red and blue sit 16 bits apart, so one multiplication blends both and the mask drops what
    // spills between them. A negative difference wraps, which unsigned arithmetic undoes in the
    // sum.
    const uint32_t low = ((a & 0x00FF00FFu) + ((w * ((b & 0x00FF00FFu) - (a & 0x00FF00FFu))) >> 8)) & 0x00FF00FFu;
    // Green and alpha are differenced 8 bits lower, so multiplying by w puts them back in place
    // already divided by 256. Alpha 180 to 255 with w = 128 gives 217.
    const uint32_t high =
        ((a & 0xFF00FF00u) + w * (((b >> 8) & 0x00FF00FFu) - ((a & 0xFF00FF00u) >> 8))) & 0xFF00FF00u;
    return low | high;
}

uint32_t Packed(const ColorRGBA32& c)
{
    return uint32_t(c.r) | (uint32_t(c.g) << 8) | (uint32_t(c.b) << 16) | (uint32_t(c.a) << 24);
}

ColorRGBA32 Unpacked(uint32_t v)
{
    return ColorRGBA32(uint8_t(v), uint8_t(v >> 8), uint8_t(v >> 16), uint8_t(v >> 24));
}
} // namespace

ParticleAnimator::ParticleAnimator(MemoryLabel label, ObjectCreationMode mode) : Component(label, mode)
{
    colorAnimation[0] = ColorRGBA32(255, 255, 255, 10);
    colorAnimation[1] = ColorRGBA32(255, 255, 255, 180);
    colorAnimation[2] = ColorRGBA32(255, 255, 255, 255);
    colorAnimation[3] = ColorRGBA32(255, 255, 255, 180);
    colorAnimation[4] = ColorRGBA32(255, 255, 255, 10);
}

// State 2 is enough by itself, while state 1 also needs an emitter that has emitted and is now
// switched off. Outside play mode the answer is false.
bool ParticleAnimator::ShouldAutodestruct(const LegacyParticleInfo& info) const
{
    return autodestructState != 0 && IsPlayMode() &&
           (autodestructState == 2 || (info.hasEmitted && !info.isEmitting));
}

void ParticleAnimator::UpdateAnimator(LegacyParticleArray& particles, LegacyParticleInfo& info, float dt)
{
    if (particles.empty())
    {
        if (ShouldAutodestruct(info))
            DestroyObjectDelayed(GetGameObjectPtr(), -100.0f);
        return;
    }
    // Reached only with particles present, so the next time the array is found empty the effect
    // counts as over.
    if (autodestructState == 1)
        autodestructState = 2;
    if (stopSimulation)
        return;
    const float inf = std::numeric_limits<float>::infinity();
    // Inverted bounds make the first Encapsulate set both corners; otherwise the box would keep
    // covering places the particles have left.
    info.boundsMin = Vector3f(inf, inf, inf);
    info.boundsMax = Vector3f(-inf, -inf, -inf);
    AnimateParticles(particles, info, dt);
    float m = info.maxEmitterParticleSize;
    // Growth compounds over the longest life: size 2, sizeGrow 0.5 and maxEnergy 2 give 2 * 1.5^2
    // = 4.5. Shrinking particles are largest at birth.
    if (!(sizeGrow < 0.0f))
        m *= std::pow(sizeGrow + 1.0f, info.maxEnergy);
    info.maxParticleSize = m;
}

void ParticleAnimator::AnimateParticles(LegacyParticleArray& particles, LegacyParticleInfo& info, float dt)
{
    GameObject* go = GetGameObjectPtr();
    Transform* transform = go != nullptr ? go->GetTransformPtr() : nullptr;
    // Both axes are summed in the space the particles live in, so one of them has to be converted.
    Vector3f axis;
    if (info.useWorldSpace)
        axis = worldRotationAxis + (transform != nullptr ? transform->TransformDirection(localRotationAxis) : localRotationAxis);
    else
        axis = localRotationAxis +
               (transform != nullptr ? transform->InverseTransformDirection(worldRotationAxis) : worldRotationAxis);
    const Vector3f omega = axis * dt;
    // A power of dt makes the loss independent of frame rate: damping 0.25 over half a second
    // keeps half the velocity.
    const float keep = std::pow(damping, dt);
    const float grow = std::pow(sizeGrow + 1.0f, dt);
    const Vector3f f = force * dt;
    const Vector3f q = rndForce * dt;
    // Reversed, because the index below grows with remaining energy: entry 4 is the birth colour,
    // entry 0 the last one.
    const uint32_t table[5] = {Packed(colorAnimation[4]), Packed(colorAnimation[3]), Packed(colorAnimation[2]),
                               Packed(colorAnimation[1]), Packed(colorAnimation[0])};
    XorshiftRandom& random = LegacyAnimatorRandom();
    uint64_t i = 0;
    while (i < particles.size())
    {
        LegacyParticle& p = particles[i];
        p.energy -= dt;
        if (!(p.energy > 0.0f))
        {
            // The last particle, not yet aged this frame, moves into slot i, so i must not advance
            // or it would miss its update.
            KillLegacyParticle(particles, i);
            continue;
        }
        if (doesAnimateColor)
        {
            // With 1.5 of 4 seconds left, t = 1.5, so k = 1 and w = 128: halfway between
            // colorAnimation[3] and colorAnimation[2].
            float t = p.energy * 4.0f / p.startEnergy;
            if (!(t <= 3.99999f)) // also a startEnergy of 0
                t = 3.99999f;
            const int k = int(t);
            const uint32_t w = uint32_t((t - float(k)) * 255.0f + 0.5f);
            p.color = Unpacked(BlendPacked(table[k], table[k + 1], w));
        }
        // Drawn even when rndForce is zero, so the shared generator advances by three per
        // surviving particle whatever the settings.
        const float rx = random.GetFloat();
        const float ry = random.GetFloat();
        const float rz = random.GetFloat();
        Vector3f v = p.velocity * keep + f +
                     Vector3f(q.x * (1.0f - rx) - q.x * rx, q.y * (1.0f - ry) - q.y * ry, q.z * (1.0f - rz) - q.z * rz);
        v = v + Cross(omega, v);
        p.velocity = v;
        p.position = p.position + v * dt;
        p.size *= grow;
        info.Encapsulate(p.position);
        p.rotation += p.angularVelocity * dt;
        ++i;
    }
}

VORNA_IMPLEMENT_OBJECT_TRANSFERS(ParticleAnimator)
VORNA_REGISTER_CLASS(ParticleAnimator, Component, kConcrete)
