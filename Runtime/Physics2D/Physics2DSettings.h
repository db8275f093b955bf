// Physics2DSettings (ClassID 19, global manager slot 16): gravity, solver iterations, the kit's tuning
// values, the default material, query and callback switches and the layer collision matrix. Its class
// start-up brings the 2D physics module up (Physics2DManager.h).
#pragma once

#include <cstdint>
#include <vector>

#include "Runtime/Managers/GameManager.h"
#include "Runtime/Math/Vector2.h"
#include "Runtime/Physics2D/PhysicsMaterial2D.h"
#include "Runtime/Physics2D/Vector2fField.h"
#include "Runtime/Serialize/PPtr.h"

class Physics2DSettings : public GlobalGameManager
{
public:
    static constexpr int kClassID = 19;
    Physics2DSettings(MemoryLabel label, ObjectCreationMode mode);
    int VirtualGetClassID() const override { return kClassID; }
    VORNA_DECLARE_OBJECT_TRANSFERS
    void AwakeAfterLoad(int awakeMode) override;
    void CheckConsistency() override;
    void Reset() override;

    // Sets the world's gravity; a non-zero gravity wakes sleeping dynamic bodies whose gravity scale is not 0.
    void ApplyGravity();
    // Hands the tuning values to the kit (Platform/Physics2D/Box2DAdapter.h), angles in radians.
    void ApplyTuning();
    // True when layers a and b do not collide; only row a is read. Layers outside 0..31 log and give false.
    bool GetIgnoreLayerCollision(int a, int b) const;

    template <class TransferFunction>
    void Transfer(TransferFunction& transfer);
    static void RegisterClass();

    Vector2f m_Gravity;
    PPtr<PhysicsMaterial2D> m_DefaultMaterial;
    int32_t m_VelocityIterations;
    int32_t m_PositionIterations;
    float m_VelocityThreshold;
    float m_MaxLinearCorrection;
    float m_MaxAngularCorrection; // degrees
    float m_MaxTranslationSpeed;
    float m_MaxRotationSpeed;         // degrees
    float m_MinPenetrationForPenalty; // the shapes' skin radius
    float m_BaumgarteScale;
    float m_BaumgarteTimeOfImpactScale;
    float m_TimeToSleep; // seconds
    float m_LinearSleepTolerance;
    float m_AngularSleepTolerance; // degrees
    bool m_RaycastsHitTriggers;
    bool m_RaycastsStartInColliders;
    bool m_ChangeStopsCallbacks;
    // 32 entries; bit j of entry i clear: layers i and j do not collide.
    std::vector<uint32_t> m_LayerCollisionMatrix;
};

void RegisterClass_Physics2DSettings();
// Null before the global managers are loaded.
Physics2DSettings* GetPhysics2DSettings();

template <class TransferFunction>
void Physics2DSettings::Transfer(TransferFunction& transfer)
{
    GlobalGameManager::Transfer(transfer);
    TransferVector2f(transfer, m_Gravity, "m_Gravity");
    transfer.Transfer(m_DefaultMaterial, "m_DefaultMaterial");
    transfer.Transfer(m_VelocityIterations, "m_VelocityIterations");
    transfer.Transfer(m_PositionIterations, "m_PositionIterations");
    transfer.Transfer(m_VelocityThreshold, "m_VelocityThreshold");
    transfer.Transfer(m_MaxLinearCorrection, "m_MaxLinearCorrection");
    transfer.Transfer(m_MaxAngularCorrection, "m_MaxAngularCorrection");
    transfer.Transfer(m_MaxTranslationSpeed, "m_MaxTranslationSpeed");
    transfer.Transfer(m_MaxRotationSpeed, "m_MaxRotationSpeed");
    transfer.Transfer(m_MinPenetrationForPenalty, "m_MinPenetrationForPenalty");
    transfer.Transfer(m_BaumgarteScale, "m_BaumgarteScale");
    transfer.Transfer(m_BaumgarteTimeOfImpactScale, "m_BaumgarteTimeOfImpactScale");
    transfer.Transfer(m_TimeToSleep, "m_TimeToSleep");
    transfer.Transfer(m_LinearSleepTolerance, "m_LinearSleepTolerance");
    transfer.Transfer(m_AngularSleepTolerance, "m_AngularSleepTolerance");
    transfer.Transfer(m_RaycastsHitTriggers, "m_RaycastsHitTriggers");
    transfer.Transfer(m_RaycastsStartInColliders, "m_RaycastsStartInColliders");
    transfer.Transfer(m_ChangeStopsCallbacks, "m_ChangeStopsCallbacks");
    transfer.Align();
    transfer.Transfer(m_LayerCollisionMatrix, "m_LayerCollisionMatrix", 1);
}
