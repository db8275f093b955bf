// The legacy collider's frame: a ray along each particle's last step, a damped reflection on a hit, the
// particle put back just off the surface, energy taken off, removal, and the collision messages.
#include "Runtime/Particles/Legacy/WorldParticleCollider.h"

#include <cmath>

#include "Runtime/BaseClasses/ClassRegistration.h"
#include "Runtime/GameObjects/GameObject.h"
#include "Runtime/GameObjects/MessageIdentifier.h"
#include "Runtime/Interfaces/IRaycast.h"
#include "Runtime/Math/Matrix3x3.h"
#include "Runtime/Serialize/TransferFunctions.h"
#include "Runtime/Transform/Transform.h"

void WorldParticleCollider::Reset()
{
    Component::Reset();
    m_MinKillVelocity = 0.0f;
    m_BounceFactor = 0.5f;
    m_CollisionEnergyLoss = 0.0f;
    m_CollidesWith = 0xFFFFFFFFu;
    m_SendCollisionMessage = false;
}

// Expects the positions to be already advanced by velocity times dt, because each ray starts one
// step back from them.
void WorldParticleCollider::CollideParticles(LegacyParticleArray& particles, LegacyParticleInfo& info, float dt)
{
    IRaycast* raycast = GetIRaycast();
    if (raycast == nullptr)
        return;
    const float kill2 = m_MinKillVelocity * m_MinKillVelocity;
    Matrix3x3f rotation;
    rotation.SetIdentity();
    Vector3f translation(0, 0, 0);
    GameObject* self = GetGameObjectPtr();
    // Particles simulated in local space go to world space for the ray and come back after a hit;
    // world-space ones pass through the identity set above.
    if (!info.useWorldSpace && self != nullptr && self->GetTransformPtr() != nullptr)
    {
        const Matrix4x4f m = self->GetTransformPtr()->GetPositionRotationMatrix();
        rotation = Matrix3x3f(m);
        translation = m.GetPosition();
    }
    // A transpose is the inverse only for a pure rotation, so the matrix taken above has to stay
    // free of scale.
    Matrix3x3f inverse = rotation;
    inverse.Transpose();
    uint64_t i = 0;
    while (i < particles.size())
    {
        LegacyParticle& p = particles[i];
        const Vector3f step = rotation.MultiplyVector3(p.velocity * dt);
        const float length = Magnitude(step);
        // The negated test also skips a NaN length, and it keeps the division by length below away
        // from zero.
        if (!(length >= 1e-5f))
        {
            ++i;
            continue;
        }
        const Vector3f world = rotation.MultiplyVector3(p.position) + translation;
        // The ray runs from the previous position through the present one and half a particle
        // further: a step of 0.5 and a size of 0.2 give a reach of 0.6.
        const Ray ray(world - step, step / length);
        EngineRaycastHit hit;
        if (!raycast->Raycast(ray, m_CollidesWith, hit, p.size * 0.5f + length))
        {
            ++i;
            continue;
        }
        // Damped first, then mirrored about the surface: velocity (3, -4, 0), factor 0.5 and
        // normal (0, 1, 0) give (1.5, -2, 0), then (1.5, 2, 0).
        Vector3f v = rotation.MultiplyVector3(p.velocity) * m_BounceFactor;
        v = v - hit.normal * (2.0f * Dot(v, hit.normal));
        const Vector3f placed = hit.point + hit.normal * (p.size * 0.51f);
        p.position = inverse.MultiplyVector3(placed - translation);
        p.velocity = inverse.MultiplyVector3(v);
        if (m_SendCollisionMessage && self != nullptr)
        {
            Object* collider = FindObjectByInstanceID(hit.colliderInstanceID);
            GameObject* other = collider != nullptr && collider->IsDerivedFrom(Component::kClassID)
                                    ? static_cast<Component*>(collider)->GetGameObjectPtr()
                                    : nullptr;
            if (other != nullptr)
            {
                MessageData toSelf;
                toSelf.SetObject(GameObject::kClassID, other);
                self->SendNativeMessage(kParticleCollisionEvent, toSelf);
                MessageData toOther;
                toOther.SetObject(GameObject::kClassID, self);
                other->SendNativeMessage(kParticleCollisionEvent, toOther);
            }
        }
        // The messages may run scripts; the array itself is out of their reach, so p stays valid.
        p.energy -= m_CollisionEnergyLoss;
        // The speed test is strict, so a kill velocity of 0 removes nothing. The messages have
        // gone out by now, so a removed particle still reports its last hit.
        if (!(p.energy > 0.0f) || SqrMagnitude(v) < kill2)
        {
            KillLegacyParticle(particles, i);
            // i stays where it is, because the entry that now sits there still needs its turn.
            continue;
        }
        info.Encapsulate(p.position);
        ++i;
    }
}

VORNA_IMPLEMENT_OBJECT_TRANSFERS(WorldParticleCollider)
VORNA_REGISTER_CLASS(WorldParticleCollider, Component, kConcrete)
