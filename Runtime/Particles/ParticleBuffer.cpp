/*
 * Resizes, swaps, copies and re-homes the parallel particle arrays, and handles the collision
 * events and per-draw values that go with them. Most per-particle operations go through one
 * visitor over the arrays in use, which keeps their lengths equal; the bulk copy names its arrays
 * itself because missing ones need fill values. Collision events gather in the current list, which
 * is to be sorted, swapped into the reported place and then sent as messages; sending relies on
 * that sort to recognise repeats. Optional arrays have to be switched on before the buffer is
 * attached to a block, because only arrays in use get a place in it.
 */
#include "Runtime/Particles/ParticleBuffer.h"

#include <algorithm>
#include <type_traits>
#include <utility>

#include "Runtime/BaseClasses/Object.h"
#include "Runtime/GameObjects/Component.h"
#include "Runtime/GameObjects/GameObject.h"
#include "Runtime/GameObjects/MessageIdentifier.h"

// ---- collision events ----

void ParticleCollisionEventLists::SortCurrent()
{
    GrowableArray<ParticleCollisionEvent>& list = m_Lists[m_Current];
    std::sort(list.begin(), list.end(),
              [](const ParticleCollisionEvent& a, const ParticleCollisionEvent& b)
              { return a.targetInstanceID < b.targetInstanceID; });
}

void ParticleCollisionEventLists::Swap()
{
    // With list 0 just filled, list 1 becomes current and is emptied, while list 0 stays readable
    // through Reported() until the next swap.
    m_Current = (m_Current + 1) % 2;
    m_Lists[m_Current].clear_dealloc();
}

void ParticleCollisionEventLists::SendMessages(GameObject& systemGameObject) const
{
    int32_t lastReported = -1;
    for (const ParticleCollisionEvent& event : Reported())
    {
        // Comparing with the last target sent is enough only because equal targets are neighbours
        // in a sorted list.
        if (event.targetInstanceID == lastReported)
            continue;
        Object* target = FindObjectByInstanceID(event.targetInstanceID);
        // The event holds only an ID, so the target may be gone by now; it is then passed over.
        if (target == nullptr || !target->IsDerivedFrom(Component::kClassID))
            continue;
        GameObject* targetGameObject = static_cast<Component*>(target)->GetGameObjectPtr();
        if (targetGameObject == nullptr)
            continue;
        MessageData toSystem;
        toSystem.SetObject(GameObject::kClassID, targetGameObject);
        systemGameObject.SendNativeMessage(kParticleCollisionEvent, toSystem);
        MessageData toTarget;
        toTarget.SetObject(GameObject::kClassID, &systemGameObject);
        targetGameObject->SendNativeMessage(kParticleCollisionEvent, toTarget);
        lastReported = event.targetInstanceID;
    }
}

void ParticleCollisionEventLists::FreeAll()
{
    m_Lists[0].clear_dealloc();
    m_Lists[1].clear_dealloc();
}

// ---- the buffer ----

template <class F>
void ParticleBuffer::ForEachPresentArray(F&& f)
{
    // This order is also the memory layout in AttachToBlock. With everything present a particle
    // takes four vectors of 12 bytes and nine values of 4, 84 in all, so a new array needs its
    // place here, in CopyParticlesFrom and in kMaxBytesPerParticle.
    f(position);
    f(velocity);
    f(animatedVelocity);
    f(rotation);
    if (hasAngularVelocity)
        f(angularVelocity);
    f(size);
    f(color);
    f(randomSeed);
    f(lifetime);
    f(startLifetime);
    if (hasRotationAxis)
        f(rotationAxis);
    for (int i = 0; i < subEmitterAccumulatorCount; ++i)
        f(subEmitterAccumulators[i]);
}

void ParticleBuffer::SetCount(uint64_t n)
{
    ForEachPresentArray([n](auto& array) { array.resize_uninitialized(n); });
}

void ParticleBuffer::SwapParticles(uint64_t i, uint64_t j)
{
    ForEachPresentArray([i, j](auto& array) { std::swap(array[i], array[j]); });
}

void ParticleBuffer::CopyParticle(uint64_t i, uint64_t j)
{
    ForEachPresentArray([i, j](auto& array) { array[i] = array[j]; });
}

namespace
{
template <class T>
void CopyInto(GrowableArray<T>& to, const GrowableArray<T>& from, uint64_t start, uint64_t count)
{
    std::copy(from.begin(), from.begin() + count, to.begin() + start);
}

template <class T>
void FillInto(GrowableArray<T>& to, const T& value, uint64_t start, uint64_t count)
{
    std::fill(to.begin() + start, to.begin() + start + count, value);
}
} // namespace

void ParticleBuffer::CopyParticlesFrom(const ParticleBuffer& other, uint64_t start, bool copyRotationAxis,
                                       bool copyAccumulators)
{
    const uint64_t count = other.GetCount();
    // Subtracting after the first test avoids the wrap-around that start + count could have. With
    // 10 particles, start 8 and count 3, the 3 exceeds the remaining 2 and nothing is copied.
    if (start > GetCount() || count > GetCount() - start)
        return; // the caller sizes this buffer first; never write past it
    CopyInto(position, other.position, start, count);
    CopyInto(velocity, other.velocity, start, count);
    CopyInto(animatedVelocity, other.animatedVelocity, start, count);
    CopyInto(rotation, other.rotation, start, count);
    CopyInto(size, other.size, start, count);
    CopyInto(color, other.color, start, count);
    CopyInto(randomSeed, other.randomSeed, start, count);
    CopyInto(lifetime, other.lifetime, start, count);
    CopyInto(startLifetime, other.startLifetime, start, count);
    if (hasAngularVelocity)
    {
        if (other.hasAngularVelocity)
            CopyInto(angularVelocity, other.angularVelocity, start, count);
        else
            FillInto(angularVelocity, 0.0f, start, count);
    }
    if (copyRotationAxis && hasRotationAxis)
    {
        if (other.hasRotationAxis)
            CopyInto(rotationAxis, other.rotationAxis, start, count);
        else
            FillInto(rotationAxis, Vector3f(0.0f, 1.0f, 0.0f), start, count);
    }
    if (copyAccumulators)
        for (int i = 0; i < subEmitterAccumulatorCount; ++i)
        {
            if (i < other.subEmitterAccumulatorCount)
                CopyInto(subEmitterAccumulators[i], other.subEmitterAccumulators[i], start, count);
            else
                FillInto(subEmitterAccumulators[i], 0.0f, start, count);
        }
}

void ParticleBuffer::EnsureRotationAxis()
{
    if (hasRotationAxis)
        return;
    hasRotationAxis = true;
    // Cleared so that every entry is created anew with the default axis and no older value
    // remains.
    rotationAxis.clear();
    rotationAxis.resize_initialized(GetCount(), Vector3f(0.0f, 1.0f, 0.0f));
}

void ParticleBuffer::EnsureAngularVelocity()
{
    if (hasAngularVelocity)
        return;
    hasAngularVelocity = true;
    angularVelocity.clear();
    angularVelocity.resize_initialized(GetCount(), 0.0f);
}

void ParticleBuffer::SetSubEmitterAccumulatorCount(int n)
{
    n = std::min(n, int(kMaxSubEmitterAccumulators));
    // Starts at the present count, so accumulators already running keep their values.
    for (int i = subEmitterAccumulatorCount; i < n; ++i)
    {
        subEmitterAccumulators[i].clear();
        subEmitterAccumulators[i].resize_initialized(GetCount(), 0.0f);
    }
    subEmitterAccumulatorCount = std::max(subEmitterAccumulatorCount, n);
}

void ParticleBuffer::SetUsesCollisionEvents(bool uses)
{
    // Both lists go, including events swapped out but not yet reported.
    if (usesCollisionEvents && !uses)
        collisionEvents.FreeAll();
    usesCollisionEvents = uses;
}

void ParticleBuffer::AttachToBlock(void* block, uint64_t stride)
{
    auto* p = static_cast<uint8_t*>(block);
    ForEachPresentArray(
        [&p, stride](auto& array)
        {
            using Element = std::remove_reference_t<decltype(array[0])>;
            // Each array takes up stride elements whatever the particle count: with stride 100 and
            // no angular velocities, velocities begin at byte 1200, rotations at 3600 and sizes at
            // 4000.
            array.assign_external(reinterpret_cast<Element*>(p), stride);
            p += stride * sizeof(Element);
        });
}

// ---- render data ----

ParticleRenderData::~ParticleRenderData() { delete[] frames; }

float* ParticleRenderData::EnsureFrames(uint64_t n)
{
    if (n > framesCapacity)
    {
        // The old values are not carried over and the new ones are uninitialised, so the caller
        // has to fill the frames after growth.
        delete[] frames;
        frames = new float[n];
        framesCapacity = n;
    }
    return frames;
}

void ParticleRenderData::Swap(uint64_t i, uint64_t j)
{
    std::swap(colors[i], colors[j]);
    std::swap(sizes[i], sizes[j]);
    // Frames are optional, but colours and sizes have to be set before the first swap.
    if (frames != nullptr)
        std::swap(frames[i], frames[j]);
}
