// Where an ellipsoid emitter's particles start and the speed it gives them across its surface.
#include "Runtime/Particles/Legacy/EllipsoidParticleEmitter.h"

#include <cmath>

#include "Runtime/BaseClasses/ClassRegistration.h"
#include "Runtime/Serialize/TransferFunctions.h"

// Fills the slots from `first` to the end of the array; particles before them stay as they are.
// Each one gets energy and a point on the emitter's path from the base class helpers, then an
// offset inside the ellipsoid and its velocities. The order matters: InitEmissionTime overwrites
// the position, so the offset is added after it, and the plain velocity assignment must precede
// the steps that add to it.
void EllipsoidParticleEmitter::InitNewParticles(LegacyParticleArray& particles, const Vector3f& velocity,
                                                const Matrix3x3f& rotation, uint64_t first)
{
    XorshiftRandom& random = LegacyEllipsoidRandom();
    const float dt = GetFrameDeltaTime();
    for (uint64_t i = first; i < particles.size(); ++i)
    {
        LegacyParticle& p = particles[i];
        InitParticleEnergy(random, p, dt);
        InitEmissionTime(random, p, velocity, dt);
        InitPathSpread(random, p);
        const float r1 = random.GetFloat();
        const float u = (1.0f - r1) - r1;
        const float phi = (1.0f - random.GetFloat()) * 6.2831855f;
        const float r3 = random.GetFloat();
        // The cube root spreads points evenly by volume, so m_MinEmitterRange is a share of volume
        // and not a radius: 0.5 gives rho from about 0.794 to 1.
        const float rho = std::pow(m_MinEmitterRange * r3 + (1.0f - r3), 0.33333334f);
        const float s = std::sqrt(std::max(1.0f - u * u, 0.0f));
        const Vector3f o(s * std::cos(phi) * m_Ellipsoid.x * rho, s * std::sin(phi) * m_Ellipsoid.y * rho,
                         u * m_Ellipsoid.z * rho);
        p.position = p.position + rotation.MultiplyVector3(o);
        p.velocity = velocity;
        InitRandomVelocity(random, p, rotation);
        InitRotation(random, p);
        InitAngularVelocity(random, p);
        const float lxz = std::sqrt(o.x * o.x + o.z * o.z);
        // (o.z, 0, -o.x) is perpendicular to o in the xz plane, a swirl about the y axis; points
        // nearly on that axis are skipped, as the division would blow up.
        if (lxz > 1e-5f)
            p.velocity = p.velocity + rotation.MultiplyVector3(Vector3f(o.z, 0, -o.x) / lxz * tangentVelocity.x);
        const float lxy = std::sqrt(o.x * o.x + o.y * o.y);
        if (lxy > 1e-5f)
            p.velocity = p.velocity + rotation.MultiplyVector3(Vector3f(o.x, 0, -o.y) / lxy * tangentVelocity.y);
        const float l = Magnitude(o);
        if (l > 1e-5f)
            p.velocity = p.velocity + rotation.MultiplyVector3(o / l * tangentVelocity.z);
        p.color = ColorRGBA32(255, 255, 255, 255);
        InitSize(random, p);
        m_Info.Encapsulate(p.position);
    }
}

VORNA_IMPLEMENT_OBJECT_TRANSFERS(EllipsoidParticleEmitter)
VORNA_REGISTER_CLASS(EllipsoidParticleEmitter, ParticleEmitter, kConcrete)
