// NavMeshObstacle (ClassID 208, a Behaviour): makes a game object an obstacle for agents. As a moving
// obstacle it holds a cylinder in the crowd that agents steer around; with m_Carve on it is registered
// with the carving state instead, which cuts its box out of the navmesh tiles so agents plan around it,
// again whenever it has moved more than m_MoveThreshold. Main thread only.
#pragma once

#include "Runtime/GameCode/Behaviour.h"
#include "Runtime/Math/Matrix4x4.h"
#include "Runtime/Math/Quaternion.h"
#include "Runtime/Math/Vector3.h"

struct CarveData
{
    Matrix4x4f localToWorld;
    Vector3f halfExtents;
};

class NavMeshObstacle : public Behaviour
{
public:
    static constexpr int kClassID = 208;
    enum ChangeFlags : uint32_t
    {
        kMoved = 1,
        kRotated = 2,
        kScaled = 4,
        kCarveRequired = 8,
    };

    NavMeshObstacle(MemoryLabel label, ObjectCreationMode mode);
    // One deleted while registered (deleted without being deactivated first) still leaves the manager.
    ~NavMeshObstacle() override;
    int VirtualGetClassID() const override { return kClassID; }
    VORNA_DECLARE_OBJECT_TRANSFERS
    template <class TransferFunction>
    void Transfer(TransferFunction& transfer);
    void Reset() override;
    void AwakeAfterLoad(int awakeMode) override;
    void CheckConsistency() override;
    void ResetFromContext() override;
    int32_t GetWantedNotifications() const override { return 32; }
    void AddToManager() override;
    void RemoveFromManager() override;

    void AddToCrowd();
    void RemoveFromCrowd();
    void UpdateCarveRegistration();
    bool IsInCrowd() const { return m_CrowdSlot >= 0; }
    int GetCrowdSlot() const { return m_CrowdSlot; }
    void SetManagerPosition(int position) { m_ManagerPosition = position; }
    void SetCarvingPosition(int position) { m_CarvingPosition = position; }
    int GetCarvingPosition() const { return m_CarvingPosition; }
    void SetCarveRequired() { m_ChangeFlags |= kCarveRequired; }
    uint32_t GetChangeFlags() const { return m_ChangeFlags; }

    void SetRadius(float value);
    void SetHeight(float value);
    void SetCarving(bool carve);
    bool GetCarving() const { return m_Carve; }
    void GetScaledShape(float& radius, float& height) const;
    bool NeedsCarveUpdate() const;
    void GetCarveData(CarveData& data);

    void TransformChanged(int mask);
    void VelocityChanged(const Vector3f& velocity);

    static void InitializeClass();
    static void RegisterClass();

    float m_Radius;
    float m_Height;
    float m_MoveThreshold;
    bool m_Carve;

private:
    Transform* transform() const;
    void SendShape();

    int m_ManagerPosition = -1;
    int m_CrowdSlot = -1;
    Vector3f m_Velocity;
    Vector3f m_CarvedPosition;
    Quaternionf m_CarvedRotation;
    Vector3f m_CarvedScale;
    float m_CarvedExtentSq = 0.0f;
    uint32_t m_ChangeFlags = kCarveRequired;
    int m_CarvingPosition = -1;
};

void RegisterClass_NavMeshObstacle();
