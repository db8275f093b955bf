// NavMeshAgent (ClassID 195, a Behaviour): lets a game object walk on the navmesh. While enabled it holds
// one agent slot in the navigation manager's crowd, gives the crowd its size, speed and avoidance
// settings, asks it to move towards a destination, halts within the stopping distance, plans again when
// the navmesh changes under its path, and writes the crowd's position and heading back into its
// Transform every frame (the manager's passes). Main thread only.
#pragma once

#include "Runtime/GameCode/Behaviour.h"
#include "Runtime/Math/Vector3.h"
#include "Runtime/Navigation/NavCrowd.h"

class Transform;

class NavMeshAgent : public Behaviour
{
public:
    static constexpr int kClassID = 195;
    NavMeshAgent(MemoryLabel label, ObjectCreationMode mode);
    // One deleted while registered (deleted without being deactivated first) still leaves the manager.
    ~NavMeshAgent() override;
    int VirtualGetClassID() const override { return kClassID; }
    VORNA_DECLARE_OBJECT_TRANSFERS
    template <class TransferFunction>
    void Transfer(TransferFunction& transfer);
    void Reset() override;
    void AwakeAfterLoad(int awakeMode) override;
    void CheckConsistency() override;
    void ResetFromContext() override;
    void AddToManager() override;
    void RemoveFromManager() override;

    void AddToCrowd();
    void RemoveFromCrowd();
    void ReattachToCrowd();
    bool IsInCrowd() const { return m_CrowdSlot >= 0; }
    int GetCrowdSlot() const { return m_CrowdSlot; }
    void SetManagerPosition(int position) { m_ManagerPosition = position; }

    // False (with its message outside the crowd) when the target cannot be had; a target that is not a
    // finite point is refused.
    bool SetDestination(const Vector3f& target);
    const Vector3f& GetDestination() const { return m_Destination; }
    float GetRemainingDistance() const;
    void SetBaseOffset(float value);
    float GetBaseOffset() const { return m_BaseOffset; }
    void UpdateCrowdParameters();
    NavCrowdAgentParams BuildCrowdParameters() const;
    // The crowd agent's position and velocity (zero when not in the crowd).
    Vector3f GetCrowdPosition() const;
    Vector3f GetVelocity() const;
    bool IsStopping() const { return m_Stopping; }

    void UpdateState();
    void UpdateTransform(float dt);
    void TransformChanged(int mask);

    PolyRef GetOffMeshLinkReference() const;
    void SetOffMeshLinkReference(PolyRef reference);
    bool IsTraversingLink() const;
    bool HasValidCorridor() const;
    bool HasPartialCorridor() const;
    bool HasOutdatedCorridor() const;
    bool HasSteeringTarget() const;

    static void InitializeClass();
    static void RegisterClass();

    float m_Radius;
    float m_Height;
    float m_Speed;
    float m_AngularSpeed;
    float m_Acceleration;
    float m_StoppingDistance;
    int32_t m_ObstacleAvoidanceType;
    uint32_t m_WalkableMask;
    int32_t avoidancePriority;
    bool m_AutoTraverseOffMeshLink;
    bool m_AutoBraking;
    bool m_AutoRepath;

private:
    NavCrowd* crowd() const;
    Vector3f FeetPosition();
    void PlaceTransform(bool notify);
    void UpdateRotation(float dt);

    Vector3f m_Destination;
    Vector3f m_RequestedDestination;
    float m_BaseOffset;
    float m_Yaw;
    int m_CrowdSlot = -1;
    int m_ManagerPosition = -1;
    PolyRef m_TargetPolygon = 0xFFFFFFFFu;
    bool m_HasDestination = false;
    bool m_Stopping = false;
};

void RegisterClass_NavMeshAgent();
