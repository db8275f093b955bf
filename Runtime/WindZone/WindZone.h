// WindZone (ClassID 182): blows wind along its forward axis (directional) or outward from its position
// within a radius (spherical). Enabled zones on active GameObjects keep themselves in one global list,
// which particle systems and vegetation read. Main thread only.
#pragma once

#include "Runtime/GameCode/Behaviour.h"
#include "Runtime/Math/AABB.h"
#include "Runtime/Math/Vector3.h"
#include "Runtime/Math/Vector4.h"

class WindZone;

// The active list's intrusive link; next is null while the zone is not listed.
struct WindZoneListNode
{
    WindZoneListNode* prev = nullptr;
    WindZoneListNode* next = nullptr;
    WindZone* owner = nullptr;
    bool IsLinked() const { return next != nullptr; }
};

// The circular list of active zones in registration order; the sentinel is the list itself.
class WindZoneList
{
public:
    WindZoneList() { m_Root.prev = m_Root.next = &m_Root; }
    WindZoneList(const WindZoneList&) = delete;
    WindZoneList& operator=(const WindZoneList&) = delete;

    void PushBack(WindZoneListNode& node);
    static void Remove(WindZoneListNode& node);
    bool IsEmpty() const { return m_Root.next == &m_Root; }
    size_t Count() const;

    template <class Visit>
    void ForEach(Visit&& visit) const
    {
        for (const WindZoneListNode* node = m_Root.next; node != &m_Root; node = node->next)
            visit(*node->owner);
    }

private:
    WindZoneListNode m_Root;
};

class WindZone : public Behaviour
{
public:
    static constexpr int kClassID = 182;
    enum Mode : int32_t
    {
        kDirectional = 0,
        kSpherical = 1, // any value other than 0 counts as spherical
    };

    WindZone(MemoryLabel label, ObjectCreationMode mode);
    ~WindZone() override;
    int VirtualGetClassID() const override { return kClassID; }
    VORNA_DECLARE_OBJECT_TRANSFERS
    void AddToManager() override;
    void RemoveFromManager() override;

    template <class TransferFunction>
    void Transfer(TransferFunction& transfer);

    static void RegisterClass();

    // The wind of this zone on a box at time t (seconds): (wind vector, turbulence).
    Vector4f ComputeWindForce(const AABB& box, float time) const;
    bool IsListed() const { return m_ListNode.IsLinked(); }

    int32_t m_Mode = kDirectional;
    float m_Radius = 20.0f;
    float m_WindMain = 1.0f;
    float m_WindTurbulence = 1.0f;
    float m_WindPulseMagnitude = 0.5f;
    float m_WindPulseFrequency = 0.01f;

private:
    WindZoneListNode m_ListNode;
};

void RegisterClass_WindZone();

// The active zones (main thread only).
WindZoneList& GetActiveWindZones();
// The summed wind of the list on a box at the time since the level was loaded.
Vector4f ComputeTotalWind(const WindZoneList& zones, const AABB& box);
Vector4f ComputeTotalWind(const WindZoneList& zones, const AABB& box, float time);
// Improved gradient noise at (|x|, |y|, 0), about -1..1; 0 at integer points.
float PerlinNoise2D(float x, float y);

template <class TransferFunction>
void WindZone::Transfer(TransferFunction& transfer)
{
    Behaviour::Transfer(transfer);
    transfer.Transfer(m_Mode, "m_Mode");
    transfer.Transfer(m_Radius, "m_Radius");
    transfer.Transfer(m_WindMain, "m_WindMain");
    transfer.Transfer(m_WindTurbulence, "m_WindTurbulence");
    transfer.Transfer(m_WindPulseMagnitude, "m_WindPulseMagnitude");
    transfer.Transfer(m_WindPulseFrequency, "m_WindPulseFrequency");
}
