// The 2D physics settings: defaults, clamps, the layer matrix, and gravity and tuning handed to the world.
//
// Rules kept: class start-up renames "m_DeleteStopsCallbacks" -> "m_ChangeStopsCallbacks", adds
// `ResetWorld2DAfterLevelLoad` to the scene-unloaded list and makes the world with gravity (0, -9.81); NaN values
// are clamped to the low bound (a plain min/max lets them through); a matrix shorter than 32 entries is filled with
// 0xFFFFFFFF and the layer query answers "collide" for a missing entry; a non-finite gravity is replaced by the
// default on load. Box2D 2.4 compiles eleven of the thirteen tuning values in: they are stored and clamped, not
// used.
#include "Runtime/Physics2D/Physics2DSettings.h"

#include <algorithm>
#include <cmath>

#include "Platform/Physics2D/Box2DAdapter.h"
#include "Runtime/BaseClasses/ClassRegistration.h"
#include "Runtime/BaseClasses/EngineCallbackLists.h"
#include "Runtime/Log/Log.h"
#include "Runtime/Managers/ManagerContext.h"
#include "Runtime/Physics2D/ClampValue.h"
#include "Runtime/Physics2D/Physics2DManager.h"
#include "Runtime/Serialize/TypeTree.h"

namespace
{
constexpr float kSettingsDegreesToRadians = 0.017453292f;

void InitializePhysics2D()
{
    RegisterFieldRename("Physics2DSettings", "m_DeleteStopsCallbacks", "m_ChangeStopsCallbacks");
    GetEngineCallbackLists().lists[kCallbacksSceneUnloaded].Add(&ResetWorld2DAfterLevelLoad);
    CreatePhysics2DManager();
}

void CleanupPhysics2D()
{
    GetEngineCallbackLists().lists[kCallbacksSceneUnloaded].Remove(&ResetWorld2DAfterLevelLoad);
    DestroyPhysics2DManager();
}
}

Physics2DSettings::Physics2DSettings(MemoryLabel label, ObjectCreationMode mode) : GlobalGameManager(label, mode)
{
    Reset();
}

void Physics2DSettings::Reset()
{
    m_Gravity = Vector2f(0.0f, -9.81f);
    m_VelocityIterations = 8;
    m_PositionIterations = 3;
    m_VelocityThreshold = 1.0f;
    m_MaxLinearCorrection = 0.2f;
    m_MaxAngularCorrection = 8.0f;
    m_MaxTranslationSpeed = 100.0f;
    m_MaxRotationSpeed = 360.0f;
    m_MinPenetrationForPenalty = 0.01f;
    m_BaumgarteScale = 0.2f;
    m_BaumgarteTimeOfImpactScale = 0.75f;
    m_TimeToSleep = 0.5f;
    m_LinearSleepTolerance = 0.01f;
    m_AngularSleepTolerance = 2.0f;
    m_RaycastsHitTriggers = true;
    m_RaycastsStartInColliders = true;
    m_ChangeStopsCallbacks = false;
    ApplyTuning();
    m_LayerCollisionMatrix.resize(32, 0xFFFFFFFFu);
}

void Physics2DSettings::AwakeAfterLoad(int awakeMode)
{
    GlobalGameManager::AwakeAfterLoad(awakeMode);
    ApplyGravity();
    ApplyTuning();
}

void Physics2DSettings::CheckConsistency()
{
    m_VelocityIterations = std::max(m_VelocityIterations, 1);
    m_PositionIterations = std::max(m_PositionIterations, 1);
    for (float* v : {&m_VelocityThreshold, &m_MaxLinearCorrection, &m_MaxAngularCorrection, &m_MaxTranslationSpeed,
                     &m_MaxRotationSpeed, &m_BaumgarteScale, &m_BaumgarteTimeOfImpactScale, &m_TimeToSleep,
                     &m_LinearSleepTolerance, &m_AngularSleepTolerance})
        *v = ClampValue2D(*v, 1e-4f, 1e6f);
    m_MinPenetrationForPenalty = ClampValue2D(m_MinPenetrationForPenalty, 1e-4f, 1.0f);
    // A gravity that is not finite would reach every body: the default instead.
    if (!std::isfinite(m_Gravity.x) || !std::isfinite(m_Gravity.y))
        m_Gravity = Vector2f(0.0f, -9.81f);
    // A damaged file may hold a shorter matrix; the query reads 32 entries.
    if (m_LayerCollisionMatrix.size() < 32)
        m_LayerCollisionMatrix.resize(32, 0xFFFFFFFFu);
}

void Physics2DSettings::ApplyGravity()
{
    b2World* world = GetPhysics2DWorld();
    if (world == nullptr || !std::isfinite(m_Gravity.x) || !std::isfinite(m_Gravity.y))
        return;
    world->SetGravity(b2Vec2(m_Gravity.x, m_Gravity.y));
    if (m_Gravity.x == 0.0f && m_Gravity.y == 0.0f)
        return;
    for (b2Body* body = world->GetBodyList(); body != nullptr; body = body->GetNext())
        if (body->GetType() == b2_dynamicBody && body->GetGravityScale() != 0.0f && !body->IsAwake())
            WakeBody(*body);
}

void Physics2DSettings::ApplyTuning()
{
    const float k = kSettingsDegreesToRadians;
    Physics2DTuning t;
    t.polygonRadius = m_MinPenetrationForPenalty;
    t.velocityThreshold = m_VelocityThreshold;
    t.maxLinearCorrection = m_MaxLinearCorrection;
    t.maxAngularCorrection = m_MaxAngularCorrection * k;
    t.maxTranslation = m_MaxTranslationSpeed;
    t.maxTranslationSquared = m_MaxTranslationSpeed * m_MaxTranslationSpeed;
    t.maxRotation = m_MaxRotationSpeed * k;
    t.maxRotationSquared = (m_MaxRotationSpeed * k) * (m_MaxRotationSpeed * k);
    t.baumgarte = m_BaumgarteScale;
    t.toiBaumgarte = m_BaumgarteTimeOfImpactScale;
    t.timeToSleep = m_TimeToSleep;
    t.linearSleepTolerance = m_LinearSleepTolerance;
    t.angularSleepTolerance = m_AngularSleepTolerance * k;
    SetBox2DTuning(t);
}

bool Physics2DSettings::GetIgnoreLayerCollision(int a, int b) const
{
    if (a < 0 || a > 31 || b < 0 || b > 31)
    {
        LogMessage("Failed GetIgnoreLayerCollision : layer numbers must be between 0 and 31", 0, "", 0, LogModeError);
        return false;
    }
    if (static_cast<size_t>(a) >= m_LayerCollisionMatrix.size())
        return false;
    return (m_LayerCollisionMatrix[a] & (1u << b)) == 0;
}

VORNA_IMPLEMENT_OBJECT_TRANSFERS(Physics2DSettings)
VORNA_MANAGER_CHECKED_GETTER(Physics2DSettings, kPhysics2DSettings)
VORNA_REGISTER_CLASS(Physics2DSettings, GlobalGameManager, kConcrete, .init = &InitializePhysics2D,
                     .cleanup = &CleanupPhysics2D)
