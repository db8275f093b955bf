// SkinnedCloth (ClassID 163, a Cloth in the late-update list): a cloth laid over the skinned mesh of the
// GameObject's SkinnedMeshRenderer. Each frame the skinned vertices become the particles' constraint
// positions; per-vertex coefficients bound how far a particle may leave its position (faded in over 0.1 s
// after enabling), and the simulated positions are written back into the skinned vertices before they are
// drawn. Its kit cloth lives in the skinned-cloth scene, which the physics manager's cloth pass steps once a
// frame, and does not collide with the scene's shapes. Main thread, except the read-back (see the pass).
#pragma once

#include <vector>

#include "Runtime/Math/Matrix3x3.h"
#include "Runtime/Physics/Cloth.h"

class SkinnedMeshRenderer;
class Transform;

struct ClothConstrainCoefficients
{
    float maxDistance = 0.05f;
    float maxDistanceBias = 0;
    float collisionSphereRadius = 0.5f;
    float collisionSphereDistance = 0;
    static const char* GetTypeString() { return "ClothConstrainCoefficients"; }
    template <class TransferFunction>
    void Transfer(TransferFunction& transfer)
    {
        transfer.Transfer(maxDistance, "maxDistance");
        transfer.Transfer(maxDistanceBias, "maxDistanceBias");
        transfer.Transfer(collisionSphereRadius, "collisionSphereRadius");
        transfer.Transfer(collisionSphereDistance, "collisionSphereDistance");
    }
};

class SkinnedCloth : public Cloth
{
public:
    static constexpr int kClassID = 163;
    SkinnedCloth(MemoryLabel label, ObjectCreationMode mode) : Cloth(label, mode), m_LateUpdateNode(this) {}
    ~SkinnedCloth() override;
    int VirtualGetClassID() const override { return kClassID; }
    VORNA_DECLARE_OBJECT_TRANSFERS
    template <class TransferFunction>
    void Transfer(TransferFunction& transfer);
    void Reset() override;
    void LateUpdate() override;
    // The late update with the frame's time and its inverse (LateUpdate passes the TimeManager's).
    void LateUpdateWithTime(float deltaTime, float inverseDelta);
    void WillDestroyComponent() override;
    void SetEnabled(bool enabled) override;
    void AddToManager() override;
    void RemoveFromManager() override;
    void Create() override;
    void Cleanup() override;

    // The skinned vertices of this frame (normals and tangents may be null), stride bytes apart; they also
    // receive the results.
    void SetUpSkinnedBuffers(void* positions, void* normals, void* tangents, uint32_t stride);
    // The simulated positions (and normals, tangents) into the buffers of this frame's set-up, which it
    // then forgets: without a new set-up the next read-back writes nothing.
    void ReadBackSkinnedBuffers();
    // The coefficients, one per simulation vertex, scaled by the fade, to the kit.
    void ApplyCoefficients();

    float GetFadeWeight() const { return m_FadeWeight; }
    // True once after each late update that set the kit cloth's external acceleration: the cloth pass scales
    // that value to its step once, and a frame without a late update (the cloth disabled) does not scale the
    // already scaled value again.
    bool TakeFreshAcceleration()
    {
        const bool fresh = m_AccelerationFresh;
        m_AccelerationFresh = false;
        return fresh;
    }

    float m_WorldVelocityScale = 0.5f;
    float m_WorldAccelerationScale = 1;
    std::vector<ClothConstrainCoefficients> m_Coefficients;

    static void RegisterClass();

private:
    SkinnedMeshRenderer* FindRenderer();
    Transform* RootTransform();

    float m_FadeWeight = 0, m_FadeTarget = 1, m_FadeTime = 0.1f;
    bool m_ResetPositions = true;
    bool m_AccelerationFresh = false;
    uint8_t* m_SkinnedPositionsOut = nullptr;
    uint8_t* m_SkinnedNormalsOut = nullptr;
    uint8_t* m_SkinnedTangentsOut = nullptr;
    uint32_t m_SkinnedStride = 0;
    Matrix3x3f m_RootInverseRotation;
    Vector3f m_PreviousRootPosition{0, 0, 0};
    Vector3f m_PreviousRootVelocity{0, 0, 0};
    BehaviourListNode m_LateUpdateNode;
};

// The pool of kit scenes the skinned cloths live in: 1 slot on a device of fewer than 2 processors, else 4 a
// processor, at most 32, each empty until a cloth needs it.
int ClothSceneSlotCount(int processorCount);
// The scene for a new cloth: the first slot's scene without cloths (an empty slot gets a new scene, gravity
// (0, -9.81, 0)), else the scene whose cloths have the fewest particles, the first on ties; null without
// physics.
NxScene* ChooseClothScene();
// The slots (null for empty ones); empty before the first cloth.
const std::vector<NxScene*>& GetClothScenes();
bool HasClothsToStep();
// The cloth pass of a rendered frame, in two halves around nothing else. The smoothed frame time s follows
// the frame's time (s = the frame's time while s is 0, else 0.99 s + 0.01 of it); every scene with cloths is
// stepped by s as a job on the job scheduler (on the caller without one), under the physics manager's gravity
// times k = the fixed step / s, each cloth's external acceleration times k, and its cloths write their
// results back; a scene without cloths is released. FinishClothScenes waits for the jobs.
void StepClothScenes(float frameDeltaTime, float fixedDeltaTime);
void FinishClothScenes();
// Both halves at once.
void StepSkinnedCloths(float deltaTime, float fixedDeltaTime);
// The smoothed frame time (0 before the first frame and after ReleaseClothScenes).
float GetSmoothedClothDeltaTime();
// Releases every cloth scene and empties the pool (before the SDK goes); the smoothed frame time starts over.
void ReleaseClothScenes();

void RegisterClass_SkinnedCloth();
