// The skinned cloth: creation over the renderer's mesh, the skinned buffers in and out, the frame's
// acceleration from the root's motion, the fade of the max distances, and the skinned-cloth scene's pass.
#include "Runtime/Physics/SkinnedCloth.h"

#include <algorithm>
#include <cmath>
#include <cstring>

#include "Platform/Physics/NxPhysics.h"
#include "Runtime/BaseClasses/ClassRegistration.h"
#include "Runtime/GameObjects/GameObject.h"
#include "Runtime/Math/Rotation.h"
#include "Runtime/Mesh/SkinnedMeshRenderer.h"
#include "Platform/Host/SystemInfo.h"
#include "Runtime/Physics/PhysicsManager.h"
#include "Runtime/Threads/JobScheduler.h"
#include "Runtime/Serialize/BinaryTransfer.h"
#include "Runtime/Serialize/PPtrRemapTransfer.h"
#include "Runtime/Serialize/TypeTree.h"
#include "Runtime/Time/TimeManager.h"
#include "Runtime/Transform/Transform.h"

namespace
{
// The pool of skinned-cloth scenes: slots made empty, a scene made in a slot when a cloth needs one.
std::vector<NxScene*> gClothScenes;

// One job's scene, the frame's step (the smoothed frame time) and the scale of gravity and the cloths'
// accelerations to it.
struct ClothSceneJob
{
    NxScene* scene;
    float step;
    // Fixed step divided by the smoothed frame time. With a fixed step of 0.02 and a smoothed
    // frame of 0.01 it is 2, so one simulated step adds gravity * 2 * 0.01, the velocity of one
    // fixed step.
    float scale;
    // Stored unscaled; StepClothScene multiplies it by scale when it sets the scene's gravity.
    Vector3f gravity;
};
// The smoothed frame time the cloth scenes step by (0 until the first frame with time).
float gSmoothedClothDeltaTime = 0;
// Queued jobs hold pointers to these elements, so the vector must not grow, shrink or be cleared
// between StepClothScenes and the wait in FinishClothScenes.
std::vector<ClothSceneJob> gClothJobs;
// Group of the jobs in flight; -1 when there is nothing to wait for.
int gClothJobGroup = -1;

// Sizes the pool on first use and again after ReleaseClothScenes has cleared it. A pool that has
// slots is left alone, so live scenes keep their places.
void EnsureClothSceneSlots()
{
    if (gClothScenes.empty())
        gClothScenes.assign(size_t(ClothSceneSlotCount(GetProcessorCount())), nullptr);
}

// The load of a scene: the particles of its cloths.
NxU32 ClothSceneLoad(const NxScene& scene)
{
    NxU32 load = 0;
    for (NxU32 i = 0; i < scene.getNbCloths(); ++i)
        load += scene.getCloths()[i]->getNumberOfParticles();
    return load;
}

// The cloth job of one scene: the scene takes the physics manager's gravity scaled by the fixed step over the
// smoothed frame time, each cloth's external acceleration is scaled the same, the scene steps by the smoothed
// frame time, then each cloth's results are read back. Touches only its own scene and cloths.
void* StepClothScene(void* data)
{
    ClothSceneJob& job = *static_cast<ClothSceneJob*>(data);
    NxScene& scene = *job.scene;
    // A frame without time does not step; the cloths still hand back this frame's skinned vertices, turned
    // into the root's frame as the draw wants them.
    if (job.step > 0)
    {
        scene.setGravity(NxVec3{job.gravity.x * job.scale, job.gravity.y * job.scale, job.gravity.z * job.scale});
        for (NxU32 i = 0; i < scene.getNbCloths(); ++i)
        {
            NxCloth& cloth = *scene.getCloths()[i];
            auto* owner = static_cast<SkinnedCloth*>(cloth.userData);
            // The scaled value is written back over the cloth's own, so scaling it again without a
            // new value would compound: at scale 2, an acceleration of 3 would become 6, then 12.
            // The flag is raised in LateUpdateWithTime; a cloth whose owner has nothing fresh
            // keeps the value scaled earlier.
            if (owner != nullptr && !owner->TakeFreshAcceleration())
                continue;
            const NxVec3 a = cloth.getExternalAcceleration();
            cloth.setExternalAcceleration(NxVec3{a.x * job.scale, a.y * job.scale, a.z * job.scale});
        }
        scene.simulate(job.step);
        scene.flushStream();
        // Blocks until the step is done, so the read-back below does not run while the scene is
        // still simulating.
        scene.fetchResults(0, true);
    }
    for (NxU32 i = 0; i < scene.getNbCloths(); ++i)
        if (auto* cloth = static_cast<SkinnedCloth*>(scene.getCloths()[i]->userData))
            cloth->ReadBackSkinnedBuffers();
    return nullptr;
}
} // namespace

// Four slots per processor, capped at 32, and a single slot below two processors: 1 gives 1, 2
// gives 8, 4 gives 16, and 8 or more give 32.
int ClothSceneSlotCount(int processorCount) { return processorCount < 2 ? 1 : std::min(4 * processorCount, 32); }

// Picks the scene for a new cloth. Slots are tried in order and the first one without particles
// wins, including one whose scene is created here, so scenes are shared only once no slot can
// offer an empty one. Then the lowest particle count decides, and a tie goes to the earlier slot:
// loads of 300, 120 and 120 pick the second. Null comes back without an SDK or when no scene could
// be created.
NxScene* ChooseClothScene()
{
    NxPhysicsSDK* sdk = GetPhysicsSDK();
    if (sdk == nullptr)
        return nullptr;
    EnsureClothSceneSlots();
    NxScene* lightest = nullptr;
    NxU32 lightestLoad = 0;
    for (NxScene*& slot : gClothScenes)
    {
        if (slot == nullptr)
        {
            NxSceneDesc desc;
            // Starting value; StepClothScene sets the real gravity before each simulate.
            desc.gravity = NxVec3{0.0f, -9.81f, 0.0f};
            slot = sdk->createScene(desc);
            if (slot == nullptr)
                continue;
            // With a variable timestep the kit takes the time given to simulate as one step, which
            // is what the scale of gravity and accelerations is worked out for.
            slot->setTiming(1.0f, 8, NX_TIMESTEP_VARIABLE);
        }
        const NxU32 load = ClothSceneLoad(*slot);
        if (load == 0)
            return slot;
        if (lightest == nullptr || load < lightestLoad)
        {
            lightest = slot;
            lightestLoad = load;
        }
    }
    return lightest;
}

// Entries may be null: a slot is empty until ChooseClothScene fills it and again after
// StepClothScenes drops an unused scene.
const std::vector<NxScene*>& GetClothScenes() { return gClothScenes; }

bool HasClothsToStep()
{
    for (NxScene* scene : gClothScenes)
        if (scene != nullptr && scene->getNbCloths() != 0)
            return true;
    return false;
}

// No cloth job may be running here, since the jobs hold pointers to these scenes. The smoothed
// frame time goes back to 0 so that the next frame seeds it afresh.
void ReleaseClothScenes()
{
    NxPhysicsSDK* sdk = GetPhysicsSDK();
    for (NxScene*& scene : gClothScenes)
    {
        if (scene != nullptr && sdk != nullptr)
            sdk->releaseScene(*scene);
        scene = nullptr;
    }
    gClothScenes.clear();
    gSmoothedClothDeltaTime = 0;
}

// Compares addresses and does not dereference the pointer, so it can be asked about a scene that
// has since been released.
bool IsLiveClothScene(const NxScene* scene)
{
    if (scene == nullptr)
        return false;
    if (scene == GetMainScene())
        return true;
    return std::find(gClothScenes.begin(), gClothScenes.end(), scene) != gClothScenes.end();
}

float GetSmoothedClothDeltaTime() { return gSmoothedClothDeltaTime; }

// Queues one job per scene that has cloths and returns without waiting. FinishClothScenes must
// follow before the next call, because this one starts by clearing the records the jobs point to.
void StepClothScenes(float frameDeltaTime, float fixedDeltaTime)
{
    gClothJobs.clear();
    gClothJobGroup = -1;
    // 0 means not seeded yet, so the first frame time is taken whole. Later frames count for one
    // hundredth: 0.02 followed by a 0.03 frame gives 0.0198 + 0.0003 = 0.0201. This runs before
    // the early return, so the average keeps up while there are no cloths.
    gSmoothedClothDeltaTime = gSmoothedClothDeltaTime == 0
                                  ? frameDeltaTime
                                  : 0.99f * gSmoothedClothDeltaTime + 0.01f * frameDeltaTime;
    if (!HasClothsToStep())
        return;
    const PhysicsManager* manager = GetPhysicsManager();
    Vector3f gravity(0.0f, -9.81f, 0.0f);
    if (manager != nullptr)
        gravity = manager->GetGravity();
    else if (NxScene* main = GetMainScene())
        gravity = Vector3f(main->getGravity().x, main->getGravity().y, main->getGravity().z);
    const float step = gSmoothedClothDeltaTime;
    // A step of 0 would divide by zero; StepClothScene skips the simulation in that case and does
    // not use the scale.
    const float scale = step > 0 ? fixedDeltaTime / step : 0;
    NxPhysicsSDK* sdk = GetPhysicsSDK();
    // The job records stay put while the jobs run: room for every slot first.
    gClothJobs.reserve(gClothScenes.size());
    // Taken by reference so that clearing a released scene empties the slot itself, which
    // ChooseClothScene can then fill again.
    for (NxScene*& scene : gClothScenes)
    {
        if (scene == nullptr)
            continue;
        if (scene->getNbCloths() == 0)
        {
            if (sdk != nullptr)
                sdk->releaseScene(*scene);
            scene = nullptr;
            continue;
        }
        gClothJobs.push_back(ClothSceneJob{scene, step, scale, gravity});
    }
    JobScheduler* scheduler = GetJobScheduler();
    gClothJobGroup = scheduler != nullptr ? scheduler->OpenGroup(int(gClothJobs.size())) : -1;
    // Queuing starts only after the last push_back, when the addresses of the records are final. A
    // job that is refused runs here at once, so its scene is stepped this frame either way.
    for (ClothSceneJob& job : gClothJobs)
        if (gClothJobGroup < 0 || !scheduler->QueueJob(gClothJobGroup, &StepClothScene, &job, nullptr))
            StepClothScene(&job); // no scheduler, or every group in use: stepped here
}

void FinishClothScenes()
{
    // The wait must come before the clear below, which destroys the records the jobs read. It also
    // marks the point after which the skinned buffers have been written. Without an open group the
    // jobs already ran inside StepClothScenes.
    if (gClothJobGroup >= 0)
        if (JobScheduler* scheduler = GetJobScheduler())
            scheduler->AwaitGroup(gClothJobGroup);
    gClothJobGroup = -1;
    gClothJobs.clear();
}

// Steps and waits in one call; no cloth job is left running on return.
void StepSkinnedCloths(float deltaTime, float fixedDeltaTime)
{
    StepClothScenes(deltaTime, fixedDeltaTime);
    FinishClothScenes();
}

SkinnedCloth::~SkinnedCloth() = default;

// Before the component goes the renderer forgets it (the destructor may run after the renderer's).
void SkinnedCloth::WillDestroyComponent()
{
    Cloth::WillDestroyComponent();
    SkinnedCloth::Cleanup();
}

void SkinnedCloth::Reset()
{
    Cloth::Reset();
    m_WorldVelocityScale = 0.5f;
    m_WorldAccelerationScale = 1;
    // ApplyCoefficients sizes the list again to the simulated vertices.
    m_Coefficients.clear();
}

void SkinnedCloth::AddToManager() { GetLateBehaviourManager().LinkBehaviour(m_LateUpdateNode, 0); }
void SkinnedCloth::RemoveFromManager() { GetLateBehaviourManager().UnlinkBehaviour(m_LateUpdateNode); }

// Looked up on each call rather than cached, so callers must handle null once the GameObject or
// its renderer is gone.
SkinnedMeshRenderer* SkinnedCloth::FindRenderer()
{
    GameObject* gameObject = GetGameObjectPtr();
    return gameObject != nullptr ? static_cast<SkinnedMeshRenderer*>(
                                       gameObject->QueryComponentByClassID(SkinnedMeshRenderer::kClassID))
                                 : nullptr;
}

// The transform whose motion drives the cloth and whose rotation is taken out of the results: the
// renderer's root bone, or the GameObject's own transform when there is none. Null without a
// GameObject.
Transform* SkinnedCloth::RootTransform()
{
    SkinnedMeshRenderer* renderer = FindRenderer();
    if (renderer != nullptr)
        if (Transform* root = renderer->GetRootBoneTransform())
            return root;
    GameObject* gameObject = GetGameObjectPtr();
    return gameObject != nullptr ? &gameObject->GetTransform() : nullptr;
}

void SkinnedCloth::Cleanup()
{
    Cloth::Cleanup();
    if (SkinnedMeshRenderer* renderer = FindRenderer())
        renderer->SetCloth(nullptr);
}

// Builds the cloth from the renderer's current mesh. It can run again on a live cloth, as
// SetUpSkinnedBuffers does when the mesh changes, so the old one is cleaned up first. That cleanup
// also detaches the renderer, which is why SetCloth(this) has to come after it.
void SkinnedCloth::Create()
{
    SkinnedCloth::Cleanup();
    SkinnedMeshRenderer* renderer = FindRenderer();
    if (renderer == nullptr || renderer->GetMesh() == nullptr)
        return;
    // Motion is measured from here on; a stale position would show up as a sudden jump of the root
    // in the next LateUpdateWithTime.
    if (Transform* root = RootTransform())
        m_PreviousRootPosition = root->GetPosition();
    m_PreviousRootVelocity = Vector3f(0, 0, 0);
    renderer->SetCloth(this);
    m_Mesh = PPtr<Mesh>(renderer->GetMesh());
    if (!SetupMeshData(false, true, 1))
        return;
    NxClothDesc desc;
    FillClothDesc(desc, false);
    desc.flags |= kClothFlagDisableCollision;
    m_PhysicsScene = ChooseClothScene();
    if (m_PhysicsScene != nullptr && desc.clothMesh != nullptr)
        m_PhysicsCloth = m_PhysicsScene->createCloth(desc);
    // No cloth took the cloth mesh, so it is released here instead of leaking.
    if (m_PhysicsCloth == nullptr && desc.clothMesh != nullptr)
        if (NxPhysicsSDK* sdk = GetPhysicsSDK())
            sdk->releaseClothMesh(*desc.clothMesh);
    ApplyCoefficients();
    // Pointers handed over for the former mesh must not be written with the new vertex map.
    m_SkinnedPositionsOut = m_SkinnedNormalsOut = m_SkinnedTangentsOut = nullptr;
    m_SkinnedStride = 0;
}

void SkinnedCloth::ApplyCoefficients()
{
    // Done even without a physics cloth, so the list matches the simulated vertices: surplus
    // entries are dropped and missing ones get default values.
    m_Coefficients.resize(m_NumSimVertices);
    if (m_PhysicsCloth == nullptr)
        return;
    static_assert(sizeof(ClothConstrainCoefficients) == sizeof(NxClothConstrainCoefficients), "same layout");
    if (m_FadeWeight == 1.0f)
    {
        m_PhysicsCloth->setConstrainCoefficients(
            reinterpret_cast<const NxClothConstrainCoefficients*>(m_Coefficients.data()), 16);
        return;
    }
    // The fade scales a copy. Scaling m_Coefficients itself would lose the authored distances and
    // compound with each frame of the fade. At weight 0.25 a max distance of 2 is sent as 0.5; at
    // weight 0 it is 0, which holds the vertex to its skinned position.
    std::vector<ClothConstrainCoefficients> faded = m_Coefficients;
    for (ClothConstrainCoefficients& c : faded)
        c.maxDistance *= m_FadeWeight;
    m_PhysicsCloth->setConstrainCoefficients(reinterpret_cast<const NxClothConstrainCoefficients*>(faded.data()), 16);
}

// Takes the frame's skinned vertices as the cloth's constraints and remembers the buffers for the
// results. They must stay valid until ReadBackSkinnedBuffers has run, which may be on a job.
// Normals and tangents may be null; a stride below 12 cannot hold a position of three floats and
// is refused.
void SkinnedCloth::SetUpSkinnedBuffers(void* positions, void* normals, void* tangents, uint32_t stride)
{
    SkinnedMeshRenderer* renderer = FindRenderer();
    if (renderer == nullptr || positions == nullptr || stride < 12)
        return;
    Mesh* mesh = renderer->GetMesh();
    if (mesh == nullptr)
        return;
    // Must come before the buffer pointers are stored below, because Create clears them.
    if (mesh != m_Mesh.Get() || mesh->GetVertexCount() != m_RenderToSimMap.size())
        Create();
    // The conjugate of a unit quaternion is its inverse. The matrix is kept here so that the
    // read-back, possibly on a job, need not touch the Transform.
    if (Transform* root = RootTransform())
        Matrix3x3FromQuaternion(Conjugate(root->GetRotation()), m_RootInverseRotation);
    const auto* p = static_cast<const uint8_t*>(positions);
    const auto* n = static_cast<const uint8_t*>(normals);
    for (size_t i = 0; i < m_RenderToSimMap.size(); ++i)
    {
        // Several render vertices may share one simulated vertex. If vertices 3 and 7 both map to
        // 2, the copy from 7 comes last and stays.
        const uint16_t sim = m_RenderToSimMap[i];
        if (sim >= m_SimPositions.size())
            continue;
        std::memcpy(&m_SimPositions[sim], p + i * stride, 12);
        if (n != nullptr)
            std::memcpy(&m_SimNormals[sim], n + i * stride, 12);
    }
    if (m_PhysicsCloth != nullptr)
    {
        // Set when the cloth is enabled: the particles jump once to the skinned pose instead of
        // being pulled there from wherever they were. The flag stays up until a physics cloth
        // exists to take it.
        if (m_ResetPositions)
        {
            m_ResetPositions = false;
            m_PhysicsCloth->setPositions(m_SimPositions.data(), 12);
        }
        m_PhysicsCloth->setConstrainPositions(m_SimPositions.data(), 12);
        if (n != nullptr)
            m_PhysicsCloth->setConstrainNormals(m_SimNormals.data(), 12);
    }
    m_SkinnedPositionsOut = static_cast<uint8_t*>(positions);
    m_SkinnedNormalsOut = static_cast<uint8_t*>(normals);
    m_SkinnedTangentsOut = static_cast<uint8_t*>(tangents);
    m_SkinnedStride = stride;
}

// Writes the simulated vertices into the buffers given to SetUpSkinnedBuffers. The simulated
// arrays are rotated in place, so a second run would rotate them twice; clearing the output
// pointer at the end turns such a call into a no-op. The rotation is undone but no translation is
// taken off.
void SkinnedCloth::ReadBackSkinnedBuffers()
{
    if (m_SkinnedPositionsOut == nullptr)
        return;
    const uint32_t n = std::min<uint32_t>(m_NumSimVertices, uint32_t(m_SimPositions.size()));
    for (uint32_t i = 0; i < n; ++i)
    {
        m_SimPositions[i] = m_RootInverseRotation.MultiplyVector3(m_SimPositions[i]);
        if (i < m_SimNormals.size())
            m_SimNormals[i] = m_RootInverseRotation.MultiplyVector3(m_SimNormals[i]);
    }
    for (size_t i = 0; i < m_RenderToSimMap.size(); ++i)
    {
        const uint16_t sim = m_RenderToSimMap[i];
        if (sim >= m_SimPositions.size())
            continue;
        // Render vertices that share a simulated vertex receive the same position, so the surface
        // does not split between them.
        std::memcpy(m_SkinnedPositionsOut + i * m_SkinnedStride, &m_SimPositions[sim], 12);
        if (m_SkinnedNormalsOut != nullptr)
            std::memcpy(m_SkinnedNormalsOut + i * m_SkinnedStride, &m_SimNormals[sim], 12);
        if (m_SkinnedTangentsOut != nullptr)
        {
            // Tangents are not simulated: the skinned ones are only turned into the root's frame.
            // Just the first 12 bytes are rewritten, so whatever follows x, y and z stays.
            float t[3];
            std::memcpy(t, m_SkinnedTangentsOut + i * m_SkinnedStride, 12);
            const Vector3f rotated = m_RootInverseRotation.MultiplyVector3(Vector3f(t[0], t[1], t[2]));
            std::memcpy(m_SkinnedTangentsOut + i * m_SkinnedStride, &rotated, 12);
        }
    }
    // The buffers belong to this frame's set-up: a frame whose skinning does not hand them over again (the
    // renderer unseen, changed or gone) writes nowhere.
    m_SkinnedPositionsOut = m_SkinnedNormalsOut = m_SkinnedTangentsOut = nullptr;
    m_SkinnedStride = 0;
}

void SkinnedCloth::LateUpdate()
{
    TimeManager* time = GetTimeManagerPtr();
    // Without a time manager both values are 0: the root then counts as still and a timed fade
    // does not advance.
    LateUpdateWithTime(time != nullptr ? time->GetDeltaTime() : 0, time != nullptr ? time->GetInvDeltaTime() : 0);
}

void SkinnedCloth::LateUpdateWithTime(float deltaTime, float inverseDelta)
{
    if (m_PhysicsCloth != nullptr)
    {
        float a[3];
        const Vector3f& e = m_ExternalAcceleration;
        const Vector3f& amplitude = m_RandomAcceleration;
        for (int k = 0; k < 3; ++k)
        {
            const float r = ClothRandomFloat();
            // Equals e + amplitude * (1 - 2r), so r from 0 to 1 spans plus to minus the amplitude:
            // amplitude 4 with r = 0.25 adds 3 - 1 = 2. The indexing relies on x, y and z lying
            // next to each other.
            a[k] = (&e.x)[k] + (&amplitude.x)[k] * (1 - r) - (&amplitude.x)[k] * r;
        }
        Transform* root = RootTransform();
        const Vector3f position = root != nullptr ? root->GetPosition() : m_PreviousRootPosition;
        // Old minus new position, so v points against the motion. A root at rest that moves 0.1
        // along x with inverseDelta 50 gives v = -5. At scales 0.5 and 1 the drag is -5 * 5 * 0.5
        // = -12.5 and the inertia (0 + 5) * 50 = 250, so the cloth gets -12.5 - 250 = -262.5 along
        // x and trails behind. At constant speed the inertia term is 0 and the drag remains.
        const Vector3f v = (m_PreviousRootPosition - position) * inverseDelta;
        const Vector3f drag = v * Magnitude(v) * m_WorldVelocityScale;
        const Vector3f inertia = (m_PreviousRootVelocity - v) * inverseDelta * m_WorldAccelerationScale;
        for (int k = 0; k < 3; ++k)
            a[k] += (&drag.x)[k] - (&inertia.x)[k];
        m_PreviousRootPosition = position;
        m_PreviousRootVelocity = v;
        // Replaces the value StepClothScene scaled in place, and the flag lets the next step scale
        // this one once.
        m_PhysicsCloth->setExternalAcceleration(NxVec3{a[0], a[1], a[2]});
        m_AccelerationFresh = true;
    }
    if (m_FadeWeight != m_FadeTarget)
    {
        // A fade time of 0 jumps to the target and avoids the division. Otherwise the weight moves
        // by deltaTime / m_FadeTime, 0.2 a frame for 0.02 over 0.1. The clamp lands exactly on the
        // target, which ends the fade.
        if (m_FadeTime == 0)
            m_FadeWeight = m_FadeTarget;
        else if (m_FadeWeight > m_FadeTarget)
            m_FadeWeight = std::max(m_FadeTarget, m_FadeWeight - deltaTime / m_FadeTime);
        else
            m_FadeWeight = std::min(m_FadeTarget, m_FadeWeight + deltaTime / m_FadeTime);
        ApplyCoefficients();
        // A finished fade-out disables the component. A fade-in also starts at weight 0, but its
        // target of 1 keeps it from ending here.
        if (m_FadeWeight == 0 && m_FadeTarget == 0)
            SetEnabled(false);
    }
}

void SkinnedCloth::SetEnabled(bool enabled)
{
    // An unchanged state returns early, so enabling an enabled cloth does not restart its fade.
    if ((m_Enabled != 0) == enabled)
        return;
    Cloth::SetEnabled(enabled);
    SkinnedMeshRenderer* renderer = FindRenderer();
    if (enabled)
    {
        // The max distances grow from 0 over a tenth of a second, so the cloth leaves the skinned
        // pose gradually.
        m_FadeWeight = 0;
        m_FadeTarget = 1;
        m_FadeTime = 0.1f;
        m_ResetPositions = true;
        if (renderer != nullptr)
            renderer->SetCloth(this);
        // Whatever the root moved while the cloth was disabled must not count as one frame's
        // motion.
        if (Transform* root = RootTransform())
            m_PreviousRootPosition = root->GetPosition();
        m_PreviousRootVelocity = Vector3f(0, 0, 0);
    }
    else if (renderer != nullptr)
        renderer->SetCloth(nullptr);
}

template <class TransferFunction>
void SkinnedCloth::Transfer(TransferFunction& transfer)
{
    // The base fields come first. The order and the name strings are part of the serialized
    // layout, so changing either affects the reading of data already saved.
    Cloth::Transfer(transfer);
    transfer.Transfer(m_WorldVelocityScale, "m_WorldVelocityScale");
    transfer.Transfer(m_WorldAccelerationScale, "m_WorldAccelerationScale");
    transfer.Transfer(m_Coefficients, "m_Coefficients", 1);
}

VORNA_REGISTER_CLASS(SkinnedCloth, Cloth, kConcrete)
VORNA_IMPLEMENT_OBJECT_TRANSFERS(SkinnedCloth)
