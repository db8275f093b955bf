// The cloth base and the interactive cloth: parameters, the mesh's buffers, cooking, creation in the kit,
// the fixed step, tearing's bookkeeping and pausing.
//
// Rules kept: a mesh whose vertex count does not fit 16-bit indices, or whose values the kit refuses, gets no cloth
// and logs nothing beyond the kit's descriptor error.
#include "Runtime/Physics/Cloth.h"

#include <algorithm>
#include <cmath>

#include "Platform/Physics/NxPhysics.h"
#include "Runtime/BaseClasses/ClassRegistration.h"
#include "Runtime/BaseClasses/EngineCallbackLists.h"
#include "Runtime/GameObjects/GameObject.h"
#include "Runtime/Log/Log.h"
#include "Runtime/Mesh/Mesh.h"
#include "Runtime/Physics/Collider.h"
#include "Runtime/Physics/MeshCooking.h"
#include "Runtime/Physics/PhysicsConversions.h"
#include "Runtime/Physics/PhysicsManager.h"
#include "Runtime/Serialize/BinaryTransfer.h"
#include "Runtime/Serialize/PPtrRemapTransfer.h"
#include "Runtime/Serialize/TypeTree.h"
#include "Runtime/Transform/Transform.h"

// ---- The shared generator ----

// Whether the scene still exists (the main scene or the skinned cloths'; SkinnedCloth.cpp).
bool IsLiveClothScene(const NxScene* scene);

namespace
{
// Runs a mesh as cloth in the physics kit and keeps the arrays that are drawn from it. Creation
// extracts and cooks the mesh, then hands the kit raw pointers to this object's position, normal,
// index and counter members, which the kit updates as it simulates. The fixed step feeds in
// accelerations and wake-ups, and ProcessMeshForRenderer catches up with vertices and indices
// added by tearing and refreshes separate render arrays when there are seams. Setters clamp, store
// and forward to a live cloth; creation reads the stored fields instead. The random state here is
// shared by all cloths.
uint32_t gRandom[4] = {1, 0, 0, 0};

void LogInvalid(const char* message) { LogMessage(message, 0, "", 0, LogModeError, 0); }

// Validation of the setters: the value, or the nearest bound with its message.
float AtLeast(float value, float low, bool inclusive)
{
    if (inclusive ? value < low : value <= low)
    {
        // The texts name 0 because that is the only lower bound the callers pass.
        LogInvalid(inclusive ? "value must be greater than or equal to 0" : "value must be greater than 0");
        return low;
    }
    return value;
}
float AtMostOne(float value)
{
    if (value > 1)
    {
        LogInvalid("value must be smaller than or equal to 1");
        return 1;
    }
    return value;
}
// At most one message is logged, because a value raised to 0 passes the second test: -0.2 becomes
// 0 and 1.5 becomes 1.
float ZeroToOne(float value) { return AtMostOne(AtLeast(value, 0, true)); }

template <class TransferFunction>
void TransferVector3(TransferFunction& transfer, Vector3f& v, const char* name)
{
    TransformSerializeDetail::Vector3Field field{v};
    transfer.Transfer(field, name, 0x200000);
}

bool AnyNaN(const Vector3f& v) { return v.x != v.x || v.y != v.y || v.z != v.z; }
} // namespace

void ResetClothRandom()
{
    // Rebuilds the state from 1, each word from the one before with 32-bit wrap-around; the second
    // word is 1812433254. A restart therefore repeats the same sequence.
    gRandom[0] = 1;
    for (int i = 1; i < 4; ++i)
        gRandom[i] = gRandom[i - 1] * 1812433253u + 1u;
}

uint32_t ClothRandomStep()
{
    // A xorshift step: the words move down one place and the new one enters at the end. From {1,
    // 0, 0, 0}, t is 2049 and the result 2049 ^ 8 = 2057. The state must never be all zero, or it
    // would stay zero; the seed of 1 prevents that.
    const uint32_t t = gRandom[0] ^ (gRandom[0] << 11);
    gRandom[0] = gRandom[1];
    gRandom[1] = gRandom[2];
    gRandom[2] = gRandom[3];
    gRandom[3] = gRandom[3] ^ (gRandom[3] >> 19) ^ t ^ (t >> 8);
    return gRandom[3];
}

// The low 23 bits are scaled to 0 through 1, both ends included: the factor is one float step
// above 2^-23, so 0x7FFFFF rounds to 1.
float ClothRandomFloat() { return float(ClothRandomStep() & 0x7FFFFFu) * 1.1920930376e-07f; }

// ---- Cloth ----

Cloth::Cloth(MemoryLabel label, ObjectCreationMode mode) : Behaviour(label, mode), m_FixedUpdateNode(this) {}

// The kit cloth writes into this object's arrays, so it has to be released before they are freed.
Cloth::~Cloth() { Cleanup(); }

void Cloth::Reset()
{
    Behaviour::Reset();
    m_BendingStiffness = 0;
    m_StretchingStiffness = 1;
    m_Damping = 0;
    m_Thickness = 0.2f;
    m_UseGravity = true;
    m_SelfCollision = false;
    m_ExternalAcceleration = m_RandomAcceleration = Vector3f(0, 0, 0);
}

void Cloth::AddToManager() { GetFixedBehaviourManager().LinkBehaviour(m_FixedUpdateNode, 0); }
void Cloth::RemoveFromManager() { GetFixedBehaviourManager().UnlinkBehaviour(m_FixedUpdateNode); }

template <class T>
void Cloth::Store(T& field, T value)
{
    // Only a real change asks for a wake-up, which FixedUpdate carries out. Storing the same value
    // again, as AwakeAfterLoad does, lets a sleeping cloth sleep on.
    if (value != field)
    {
        field = value;
        m_NeedsWakeUp = true;
    }
}

void Cloth::SetKitFlag(uint32_t flag, bool value)
{
    if (m_PhysicsCloth == nullptr)
        return;
    // Reads the current flags first so that other bits survive. The argument may combine several
    // bits, as the interactive cloth's pausing does.
    NxU32 flags = m_PhysicsCloth->getFlags();
    flags = value ? (flags | flag) : (flags & ~flag);
    m_PhysicsCloth->setFlags(flags);
}

void Cloth::SetBendingStiffness(float value)
{
    value = ZeroToOne(value);
    Store(m_BendingStiffness, value);
    if (m_PhysicsCloth == nullptr)
        return;
    // Zero is expressed by turning the flag off, not by sending a zero stiffness: 0.3 sets the
    // value and the flag, 0 only clears the flag.
    if (value > 0)
        m_PhysicsCloth->setBendingStiffness(value);
    SetKitFlag(kClothFlagBending, value > 0);
}

void Cloth::SetStretchingStiffness(float value)
{
    value = AtMostOne(AtLeast(value, 0, false));
    Store(m_StretchingStiffness, value);
    if (m_PhysicsCloth != nullptr)
        m_PhysicsCloth->setStretchingStiffness(value);
}

void Cloth::SetDamping(float value)
{
    value = ZeroToOne(value);
    Store(m_Damping, value);
    if (m_PhysicsCloth == nullptr)
        return;
    if (value > 0)
        m_PhysicsCloth->setDampingCoefficient(value);
    SetKitFlag(kClothFlagDamping, value > 0);
}

void Cloth::SetThickness(float value)
{
    value = AtLeast(value, 0, false);
    Store(m_Thickness, value);
    if (m_PhysicsCloth != nullptr)
    {
        m_PhysicsCloth->setThickness(value);
        // Both thicknesses follow the one field, just as FillClothDesc sets them at creation.
        m_PhysicsCloth->setSelfCollisionThickness(value);
    }
}

void Cloth::SetUseGravity(bool value)
{
    Store(m_UseGravity, value);
    SetKitFlag(kClothFlagGravity, value);
}

void Cloth::SetSelfCollision(bool value)
{
    Store(m_SelfCollision, value);
    SetKitFlag(kClothFlagSelfCollision, value);
}

// A NaN compares unequal with itself, so it always counts as a change.
void Cloth::SetExternalAcceleration(const Vector3f& value)
{
    if (!(value == m_ExternalAcceleration))
    {
        m_ExternalAcceleration = value;
        m_NeedsWakeUp = true;
    }
}

void Cloth::SetRandomAcceleration(const Vector3f& value)
{
    if (!(value == m_RandomAcceleration))
    {
        m_RandomAcceleration = value;
        m_NeedsWakeUp = true;
    }
}

void Cloth::ChangePauseCount(bool pause)
{
    // Pauses nest, so calls must come in pairs: two pauses and one resume leave 1, and the cloth
    // stays paused. The count is kept without a kit cloth too, and AwakeAfterLoad applies it to
    // one created there.
    m_PauseCount += pause ? 1 : -1;
    if (m_PhysicsCloth == nullptr)
        return;
    if (m_PauseCount != 0)
        PauseSimulation();
    else
        ResumeSimulation();
}

void Cloth::PauseSimulation()
{
    if (m_PhysicsCloth == nullptr)
        return;
    // Only a cloth that was awake is marked. One that had already come to rest is not woken by the
    // later resume.
    if (!m_PhysicsCloth->isSleeping())
    {
        m_PausedBySleep = true;
        m_PhysicsCloth->putToSleep();
    }
}

void Cloth::ResumeSimulation()
{
    if (m_PausedBySleep && m_PhysicsCloth != nullptr)
    {
        m_PausedBySleep = false;
        m_PhysicsCloth->wakeUp(0.4f);
    }
}

void Cloth::Cleanup()
{
    // After the physics shut down the kit has released the cloth with its scene: it is only forgotten.
    if (m_PhysicsCloth != nullptr && IsLiveClothScene(m_PhysicsScene))
    {
        // Fetched first because the cloth cannot be asked once it is released; the mesh itself
        // goes last because the cloth uses it until then.
        NxClothMesh* mesh = m_PhysicsCloth->getClothMesh();
        m_PhysicsScene->releaseCloth(*m_PhysicsCloth);
        if (NxPhysicsSDK* sdk = GetPhysicsSDK(); sdk != nullptr && mesh != nullptr)
            sdk->releaseClothMesh(*mesh);
    }
    m_PhysicsCloth = nullptr;
    // A stale kit count would look like tearing to the next cloth and would enlarge the buffers
    // SetupMeshData allocates.
    m_NumSimVertices = m_KitNumVertices = m_NumRenderVertices = 0;
    m_NumSimIndices = m_KitNumIndices = m_NumRenderIndices = 0;
}

void Cloth::FixedUpdate()
{
    if (m_PhysicsCloth != nullptr)
    {
        float r[3];
        // Three numbers are drawn in each step of a live cloth even when the random acceleration
        // is zero, so every such cloth advances the shared sequence equally.
        for (float& v : r)
            v = ClothRandomFloat();
        const Vector3f& e = m_ExternalAcceleration;
        const Vector3f& a = m_RandomAcceleration;
        // Works out as e + a * (1 - 2r) on each axis, anywhere from e - a to e + a. With e 0, a 2
        // and r 0.25 the result is 1.5 - 0.5 = 1.
        const NxVec3 acceleration{e.x + a.x * (1 - r[0]) - a.x * r[0], e.y + a.y * (1 - r[1]) - a.y * r[1],
                                  e.z + a.z * (1 - r[2]) - a.z * r[2]};
        m_PhysicsCloth->setExternalAcceleration(acceleration);
        // A cloth put to sleep by a pause must not be woken by a changed parameter;
        // ResumeSimulation wakes it itself.
        if (m_NeedsWakeUp && !m_PausedBySleep)
            m_PhysicsCloth->wakeUp(0.4f);
    }
    // Cleared even when nothing was woken, so a request does not carry over to a later step or
    // cloth.
    m_NeedsWakeUp = false;
}

void Cloth::SetEnabled(bool enabled)
{
    // Only a real transition may touch the pause count, or repeated calls would unbalance it.
    if ((m_Enabled != 0) == enabled)
        return;
    Behaviour::SetEnabled(enabled);
    // Being disabled counts as one more pause in the same counter: a running cloth that is paused
    // and then disabled stands at 2 and needs both undone.
    m_PauseCount += enabled ? -1 : 1;
    if (m_PhysicsCloth == nullptr)
        return;
    if (m_PauseCount != 0)
        PauseSimulation();
    else
        ResumeSimulation();
}

void Cloth::Deactivate(DeactivateOperation operation)
{
    Behaviour::Deactivate(operation);
    // The kit cloth and its simulated shape are given up here; AwakeAfterLoad creates a new one
    // once the GameObject is active.
    Cleanup();
}

void Cloth::AwakeAfterLoad(int awakeMode)
{
    if (m_PhysicsCloth != nullptr)
    {
        // Passing the loaded fields through their setters clamps them and brings the live cloth up
        // to date.
        SetThickness(m_Thickness);
        SetBendingStiffness(m_BendingStiffness);
        SetStretchingStiffness(m_StretchingStiffness);
        SetDamping(m_Damping);
        // The accelerations are not passed through their setters here, so the rule that a NaN
        // counts as a change is applied by hand.
        if (AnyNaN(m_ExternalAcceleration) || AnyNaN(m_RandomAcceleration))
            m_NeedsWakeUp = true;
        SetUseGravity(m_UseGravity);
        SetSelfCollision(m_SelfCollision);
    }
    Behaviour::AwakeAfterLoad(awakeMode);
    GameObject* gameObject = GetGameObjectPtr();
    if (gameObject != nullptr && gameObject->IsActive())
    {
        // A surviving cloth is only woken; Create would restart it from the mesh's shape.
        if (m_PhysicsCloth != nullptr)
            m_NeedsWakeUp = true;
        else
            Create();
    }
    else
        Cleanup();
    // Comes last so that a cloth created just above is put to sleep as well.
    if (m_Enabled == 0 || m_PauseCount != 0)
        PauseSimulation();
}

// ---- The mesh's buffers ----

bool Cloth::SetupMeshData(bool toWorld, bool skinned, int capacityFactor)
{
    // Fills the simulation arrays, the drawn arrays and the vertex attributes from the mesh. On
    // false there is nothing to simulate and the caller must not go on to create a cloth.
    Mesh* mesh = m_Mesh.Get();
    if (mesh == nullptr)
        return false;
    std::vector<Vector3f> vertices;
    if (!ExtractCollisionData(CollisionInputFromMesh(*mesh), vertices, m_SimIndices, m_RenderToSimMap))
        return false;
    const uint32_t meshVertices = mesh->GetVertexCount();
    m_NumSimVertices = uint32_t(vertices.size());
    m_NumSimIndices = uint32_t(m_SimIndices.size());

    // Seams: a later vertex at the position of an earlier one with other texture coordinates or colour.
    bool seams = skinned;
    const bool hasUV0 = mesh->IsAvailable(kShaderChannelTexCoord0);
    const bool hasUV1 = mesh->IsAvailable(kShaderChannelTexCoord1);
    const bool hasColors = mesh->IsAvailable(kShaderChannelColor);
    const std::vector<Vector2f> uv0 = hasUV0 ? mesh->GetUv(0) : std::vector<Vector2f>();
    const std::vector<Vector2f> uv1 = hasUV1 ? mesh->GetUv(1) : std::vector<Vector2f>();
    const std::vector<ColorRGBA32> colors = hasColors ? mesh->GetColors() : std::vector<ColorRGBA32>();
    // Compares exactly and stops at the first difference, since a single one already calls for
    // separate render vertices.
    for (uint32_t i = m_NumSimVertices; !seams && i < meshVertices && i < m_RenderToSimMap.size(); ++i)
    {
        const uint32_t j = m_RenderToSimMap[i];
        if (hasUV0 && (uv0[i].x != uv0[j].x || uv0[i].y != uv0[j].y))
            seams = true;
        if (hasUV1 && (uv1[i].x != uv1[j].x || uv1[i].y != uv1[j].y))
            seams = true;
        if (hasColors && colors[i].AsUInt32() != colors[j].AsUInt32())
            seams = true;
    }
    // An empty map is the sign, read again in ProcessMeshForRenderer, that the simulation arrays
    // are drawn directly.
    if (!seams)
        m_RenderToSimMap.clear();

    const uint32_t factor = uint32_t(std::max(capacityFactor, 1));
    // The spare room is for what tearing adds, because the kit keeps pointers to these arrays and
    // they cannot grow later. With 100 vertices, 600 indices and factor 2, the capacities are 200
    // and 1200.
    const uint32_t maxV = std::max({m_NumSimVertices, m_KitNumVertices, m_NumSimVertices * factor});
    const uint32_t maxI = std::max(m_NumSimIndices, m_NumSimIndices * factor);
    m_SimPositions.assign(maxV, Vector3f(0, 0, 0));
    std::copy(vertices.begin(), vertices.end(), m_SimPositions.begin());
    m_SimNormals.assign(maxV, Vector3f(0, 0, 0));
    m_SimIndices.resize(maxI, 0);
    // Parents matter only when the caller reserves room for tearing; an empty array makes
    // FillMeshData leave them out of the kit's description.
    if (capacityFactor >= 2)
        m_ParentIndices.assign(maxV, 0);
    else
        m_ParentIndices.clear();

    if (seams && !skinned)
    {
        m_RenderIndices.clear();
        for (uint32_t s = 0; s < mesh->GetSubMeshCount(); ++s)
        {
            // The triangles of the submeshes are joined into one 16-bit list, so the submesh
            // boundaries are not kept.
            std::vector<uint32_t> triangles;
            mesh->GetTriangles(s, triangles);
            for (uint32_t index : triangles)
                m_RenderIndices.push_back(uint16_t(index));
        }
        m_NumRenderIndices = uint32_t(m_RenderIndices.size());
        m_RenderIndices.resize(m_RenderIndices.size() + size_t(m_NumSimIndices) * (factor - 1), 0);
        // Render vertices keep their own number and gain the same spare room as the simulation:
        // 120 mesh vertices, 100 simulated ones and factor 2 give 220.
        const size_t renderCapacity = meshVertices + size_t(m_NumSimVertices) * (factor - 1);
        m_RenderPositions.assign(renderCapacity, Vector3f(0, 0, 0));
        m_RenderNormals.assign(renderCapacity, Vector3f(0, 0, 0));
        m_NumRenderVertices = meshVertices;
        m_DrawnPositions = &m_RenderPositions;
        m_DrawnNormals = &m_RenderNormals;
        m_DrawnIndices = &m_RenderIndices;
    }
    else
    {
        m_RenderIndices.clear();
        m_RenderPositions.clear();
        m_RenderNormals.clear();
        // These point at the vector members themselves, so they stay valid when the vectors are
        // refilled.
        m_DrawnPositions = &m_SimPositions;
        m_DrawnNormals = &m_SimNormals;
        m_DrawnIndices = &m_SimIndices;
        m_NumRenderVertices = m_NumSimVertices;
        m_NumRenderIndices = m_NumSimIndices;
    }

    if (mesh->IsAvailable(kShaderChannelNormal))
    {
        const std::vector<Vector3f> normals = mesh->GetNormals();
        // Several render vertices can share one simulation vertex; the last one written decides
        // its normal.
        if (seams)
            for (size_t i = 0; i < normals.size() && i < m_RenderToSimMap.size(); ++i)
                m_SimNormals[m_RenderToSimMap[i]] = normals[i];
        else
            std::copy(normals.begin(), normals.begin() + std::min<size_t>(normals.size(), m_NumSimVertices),
                      m_SimNormals.begin());
    }
    else
        LogMessage("Cloth simulation requires normals!", 0, "", 0, LogModeWarning, 0);

    // The drawn arrays' full capacity, spare room included, so that torn vertices have attribute
    // slots waiting.
    const size_t attributeSize = m_DrawnPositions->size();
    auto fill = [&](auto& array, bool available, const auto& source)
    {
        // An array left empty means the attribute is absent, and the tearing code then skips it.
        array.clear();
        if (skinned || !available)
            return;
        array.assign(attributeSize, {});
        std::copy(source.begin(), source.begin() + std::min<size_t>(source.size(), m_NumRenderVertices), array.begin());
    };
    fill(m_UV0, hasUV0, uv0);
    fill(m_UV1, hasUV1, uv1);
    fill(m_Colors, hasColors, colors);
    const bool hasTangents = mesh->IsAvailable(kShaderChannelTangent);
    fill(m_Tangents, hasTangents, hasTangents ? mesh->GetTangents() : std::vector<Vector4f>());

    if (toWorld && GetGameObjectPtr() != nullptr)
    {
        Transform& transform = GetGameObjectPtr()->GetTransform();
        const Matrix4x4f localToWorld = transform.GetLocalToWorldMatrix();
        const Matrix4x4f positionRotation = transform.GetPositionRotationMatrix();
        for (uint32_t i = 0; i < m_NumSimVertices; ++i)
            m_SimPositions[i] = localToWorld.MultiplyPoint3(m_SimPositions[i]);
        // Normals take the matrix without scale, while the positions above also take the scale.
        for (Vector3f& n : m_SimNormals)
            n = positionRotation.MultiplyVector3(n);
        for (size_t i = 0; i < m_Tangents.size() && i < m_NumSimVertices; ++i)
        {
            Vector4f& t = m_Tangents[i];
            const Vector3f rotated = positionRotation.MultiplyVector3(Vector3f(t.x, t.y, t.z));
            const float length = Magnitude(rotated);
            // A tangent too short to normalise becomes zero instead of being divided by almost
            // nothing. The w component is left as it was.
            const Vector3f unit = length > 1e-5f ? rotated / length : Vector3f(0, 0, 0);
            t.x = unit.x;
            t.y = unit.y;
            t.z = unit.z;
        }
        // Equal counts mean that nothing is torn; tearing shows once the kit raises its own count
        // above this one.
        m_KitNumVertices = m_NumSimVertices;
    }
    return true;
}

NxClothMesh* Cloth::CookClothMesh(bool tearable)
{
    NxClothMeshDesc desc;
    desc.numVertices = m_NumSimVertices;
    desc.numTriangles = m_NumSimIndices / 3;
    // A point is three floats, 12 bytes, and a triangle three 16-bit indices, 6 bytes.
    desc.pointStrideBytes = 12;
    desc.triangleStrideBytes = 6;
    desc.points = m_SimPositions.data();
    desc.triangles = m_SimIndices.data();
    desc.flags = NX_MF_16_BIT_INDICES | (tearable ? NX_CLOTH_MESH_TEARABLE : 0);
    desc.weldingDistance = 0;
    MemoryStream stream(nullptr, 0);
    NxPhysicsSDK* sdk = GetPhysicsSDK();
    // A missing SDK is reported in the same way as a failed cook, and both give null. A mesh that
    // is returned belongs to the caller until a cloth is created from it.
    if (sdk == nullptr || !NxCookClothMesh(desc, stream))
    {
        LogMessage("Failed cooking cloth", 0, "", 0, LogModeError, 0);
        return nullptr;
    }
    return sdk->createClothMesh(stream);
}

void Cloth::FillMeshData(NxMeshData& data)
{
    // The whole array size is passed as the limit, not the used count, which lets the kit write
    // torn vertices into the spare part.
    const NxU32 maxV = NxU32(m_SimPositions.size());
    // From here on the kit holds raw pointers into this object. Resizing the simulation arrays or
    // moving the counters while the cloth lives would leave it writing to old memory.
    data.verticesPosBegin = m_SimPositions.data();
    data.verticesNormalBegin = m_SimNormals.empty() ? nullptr : m_SimNormals.data();
    data.verticesPosByteStride = data.verticesNormalByteStride = 12;
    data.maxVertices = maxV;
    data.numVerticesPtr = &m_KitNumVertices;
    data.indicesBegin = m_SimIndices.data();
    data.indicesByteStride = 2;
    data.maxIndices = NxU32(m_SimIndices.size());
    data.numIndicesPtr = &m_KitNumIndices;
    data.flags = NX_MDF_16_BIT_INDICES;
    if (!m_ParentIndices.empty())
    {
        data.parentIndicesBegin = m_ParentIndices.data();
        data.parentIndicesByteStride = 2;
        data.maxParentIndices = NxU32(m_ParentIndices.size());
        data.numParentIndicesPtr = &m_KitNumParentIndices;
    }
}

void Cloth::FillClothDesc(NxClothDesc& desc, bool tearable)
{
    desc = NxClothDesc();
    desc.density = 1;
    desc.hardStretchLimitationFactor = 1;
    desc.friction = 0.5f;
    desc.pressure = 1;
    desc.tearFactor = 1.5f;
    desc.attachmentTearFactor = 1.5f;
    desc.collisionResponseCoefficient = 0.2f;
    desc.attachmentResponseCoefficient = 0.2f;
    desc.solverIterations = 5;
    desc.wakeUpCounter = 0.4f;
    desc.sleepLinearVelocity = -1;
    desc.flags = kClothFlagGravity;
    FillMeshData(desc.meshData);
    GameObject* gameObject = GetGameObjectPtr();
    desc.collisionGroup = NxCollisionGroup(gameObject != nullptr ? gameObject->GetLayer() : 0);
    // May be null after a failed cook, so the caller has to check it, and has to release it if no
    // cloth takes it.
    desc.clothMesh = CookClothMesh(tearable);
    desc.bendingStiffness = m_BendingStiffness;
    desc.stretchingStiffness = m_StretchingStiffness;
    desc.dampingCoefficient = m_Damping;
    desc.thickness = desc.selfCollisionThickness = m_Thickness;
    desc.userData = this;
    auto flag = [&](uint32_t bit, bool on) { desc.flags = on ? (desc.flags | bit) : (desc.flags & ~bit); };
    // The same rule as in the setters: a value of zero means the flag is off.
    flag(kClothFlagBending, m_BendingStiffness > 0);
    flag(kClothFlagDamping, m_Damping > 0);
    flag(kClothFlagGravity, m_UseGravity);
    flag(kClothFlagSelfCollision, m_SelfCollision);
}

// Tearing appends vertices (with their parents' attributes) and may append indices.
void Cloth::ProcessMeshForRenderer()
{
    if (m_KitNumVertices > m_NumSimVertices)
    {
        const uint32_t d = m_KitNumVertices - m_NumSimVertices;
        // Where new vertices go in the drawn arrays: behind the simulated ones, or behind the
        // map's end when there are seams. With 100 simulated, 120 mapped and 103 reported by the
        // kit, d is 3, slots 120 to 122 map to 100 to 102, and the render count grows from 120 to
        // 123.
        size_t base = m_NumSimVertices;
        if (!m_RenderToSimMap.empty())
        {
            base = m_RenderToSimMap.size();
            for (uint32_t k = 0; k < d; ++k)
                m_RenderToSimMap.push_back(uint16_t(m_NumSimVertices + k));
        }
        auto copyParents = [&](auto& array)
        {
            if (array.empty())
                return;
            if (array.size() < base + d)
                array.resize(base + d);
            for (uint32_t k = 0; k < d; ++k)
            {
                const size_t at = m_NumSimVertices + k;
                // The kit names the vertex that each new one was split from; a missing entry falls
                // back to vertex 0.
                const size_t parent = at < m_ParentIndices.size() ? m_ParentIndices[at] : 0;
                if (parent < array.size())
                    array[base + k] = array[parent];
            }
        };
        copyParents(m_UV0);
        copyParents(m_UV1);
        copyParents(m_Colors);
        copyParents(m_Tangents);
        // Raised only now, because copyParents still needs the old count to find the new vertices.
        m_NumSimVertices = m_KitNumVertices;
        m_NumRenderVertices += d;
    }
    if (!m_RenderToSimMap.empty())
    {
        const size_t n = std::min(m_RenderToSimMap.size(), m_RenderPositions.size());
        for (size_t i = 0; i < n; ++i)
        {
            // Render vertices that share a simulation vertex receive the same position and normal:
            // if entry 110 of the map is 7, vertex 110 follows simulated vertex 7.
            m_RenderPositions[i] = m_SimPositions[m_RenderToSimMap[i]];
            m_RenderNormals[i] = m_SimNormals[m_RenderToSimMap[i]];
        }
        if (m_KitNumIndices > m_NumSimIndices)
        {
            const uint32_t added = m_KitNumIndices - m_NumSimIndices;
            // The spare room from SetupMeshData normally holds the added indices; this list is not
            // shared with the kit, so it may still grow.
            if (m_RenderIndices.size() < size_t(m_NumRenderIndices) + added)
                m_RenderIndices.resize(size_t(m_NumRenderIndices) + added);
            for (uint32_t k = 0; k < added; ++k)
            {
                const uint16_t index = m_SimIndices[m_NumSimIndices + k];
                m_RenderIndices[m_NumRenderIndices + k] =
                    index < m_NumSimVertices || index >= m_RenderToSimMap.size() ? index : m_RenderToSimMap[index];
            }
            m_NumRenderIndices += added;
            m_NumSimIndices = m_KitNumIndices;
        }
    }
    else if (m_KitNumIndices > m_NumSimIndices)
        m_NumSimIndices = m_NumRenderIndices = m_KitNumIndices;
}

template <class TransferFunction>
void Cloth::Transfer(TransferFunction& transfer)
{
    Behaviour::Transfer(transfer);
    transfer.Transfer(m_BendingStiffness, "m_BendingStiffness");
    transfer.Transfer(m_StretchingStiffness, "m_StretchingStiffness");
    transfer.Transfer(m_Damping, "m_Damping");
    transfer.Transfer(m_Thickness, "m_Thickness");
    transfer.Transfer(m_UseGravity, "m_UseGravity");
    transfer.Transfer(m_SelfCollision, "m_SelfCollision");
    // The two bools leave the stream off a word boundary; the vectors start on one again.
    transfer.Align();
    TransferVector3(transfer, m_ExternalAcceleration, "m_ExternalAcceleration");
    TransferVector3(transfer, m_RandomAcceleration, "m_RandomAcceleration");
}

namespace
{
void InitializeClothClass()
{
    // Runs once at class registration and then again after each level load, so the random
    // accelerations of a level start from the same sequence.
    ResetClothRandom();
    GetEngineCallbackLists().lists[kCallbacksLevelLoaded].Add(&ResetClothRandom);
}
void CleanupClothClass() { GetEngineCallbackLists().lists[kCallbacksLevelLoaded].Remove(&ResetClothRandom); }
} // namespace

VORNA_REGISTER_CLASS(Cloth, Behaviour, kAbstract, .init = &InitializeClothClass, .cleanup = &CleanupClothClass)
VORNA_IMPLEMENT_OBJECT_TRANSFERS(Cloth)

// ---- InteractiveCloth ----

void InteractiveCloth::Reset()
{
    Cloth::Reset();
    m_Friction = 0.5f;
    m_Density = 1;
    m_Pressure = 0;
    m_CollisionResponse = 0;
    m_TearFactor = 0;
    m_AttachmentTearFactor = 0.5f;
    m_AttachmentResponse = 0.2f;
    m_AttachedColliders.clear();
}

void InteractiveCloth::SetFriction(float value)
{
    value = ZeroToOne(value);
    Store(m_Friction, value);
    if (m_PhysicsCloth != nullptr)
        m_PhysicsCloth->setFriction(value);
}

void InteractiveCloth::SetDensity(float value)
{
    value = AtLeast(value, 0, false);
    Store(m_Density, value);
    // A live cloth's density is changed by building it anew, which restarts it from the mesh's
    // shape. Comparing with the kit's own value avoids doing that for an unchanged density.
    if (m_PhysicsCloth != nullptr && m_PhysicsCloth->getDensity() != value)
        Create();
}

void InteractiveCloth::SetPressure(float value)
{
    value = AtLeast(value, 0, true);
    Store(m_Pressure, value);
    if (m_PhysicsCloth == nullptr)
        return;
    // A torn cloth no longer holds pressure: the value is stored, but the flag stays off until
    // Create clears m_Torn.
    const bool on = value > 0 && !m_Torn;
    if (on)
        m_PhysicsCloth->setPressure(value);
    SetKitFlag(kClothFlagPressure, on);
}

void InteractiveCloth::SetCollisionResponse(float value)
{
    value = AtLeast(value, 0, true);
    Store(m_CollisionResponse, value);
    if (m_PhysicsCloth == nullptr)
        return;
    if (value > 0)
        m_PhysicsCloth->setCollisionResponseCoefficient(value);
    SetKitFlag(kClothFlagTwoWay, value > 0);
}

void InteractiveCloth::SetTearFactor(float value)
{
    value = AtLeast(value, 0, true);
    Store(m_TearFactor, value);
    if (m_PhysicsCloth == nullptr)
        return;
    const bool tearable = (m_PhysicsCloth->getFlags() & kClothFlagTearable) != 0;
    // Crossing zero rebuilds the cloth, because the flag and the spare buffer room are both chosen
    // in Create. Going from 0 to 0.5 rebuilds, while 0.5 to 0.8 only sends the kit 1.8.
    if ((value > 0) != tearable)
        Create();
    else if (value > 0)
        m_PhysicsCloth->setTearFactor(value + 1);
}

void InteractiveCloth::SetAttachmentTearFactor(float value)
{
    value = AtLeast(value, 0, true);
    Store(m_AttachmentTearFactor, value);
    if (m_PhysicsCloth != nullptr && value > 0)
        m_PhysicsCloth->setAttachmentTearFactor(value + 1);
}

void InteractiveCloth::SetAttachmentResponse(float value)
{
    value = ZeroToOne(value);
    Store(m_AttachmentResponse, value);
    if (m_PhysicsCloth != nullptr)
        m_PhysicsCloth->setAttachmentResponseCoefficient(value);
}

void InteractiveCloth::AttachToCollider(Collider* collider, bool tearable, bool twoWay)
{
    if (collider == nullptr || m_PhysicsCloth == nullptr)
        return;
    NxShape* shape = collider->CreateShapeIfNeeded();
    if (shape == nullptr)
        return;
    // Bit 1 stands for two-way interaction and bit 2 for a tearable attachment, so both together
    // give 3. The attachment is not added to m_AttachedColliders here, and that list is what
    // Create attaches from.
    m_PhysicsCloth->attachToShape(shape, (twoWay ? 1u : 0u) | (tearable ? 2u : 0u));
    m_NeedsWakeUp = true;
}

void InteractiveCloth::Create()
{
    // The old cloth must go first, since SetupMeshData refills the very arrays it writes into.
    Cleanup();
    // Recorded before the mesh is checked, so AwakeAfterLoad can tell whether the mesh reference
    // has changed since.
    m_CreatedMeshId = m_Mesh.GetInstanceID();
    if (m_Mesh.Get() == nullptr)
        return;
    m_Torn = false;
    // Factor 2 doubles the vertex and index room for a cloth that may tear; otherwise the arrays
    // fit the mesh exactly.
    if (!SetupMeshData(true, false, m_TearFactor > 0 ? 2 : 1))
        return;
    NxClothDesc desc;
    // The mesh is always cooked as tearable; whether the cloth really tears is decided by the flag
    // set below.
    FillClothDesc(desc, true);
    desc.density = m_Density;
    desc.friction = m_Friction;
    desc.pressure = m_Pressure;
    desc.tearFactor = m_TearFactor > 0 ? m_TearFactor + 1 : 1.5f;
    desc.collisionResponseCoefficient = m_CollisionResponse;
    desc.attachmentTearFactor = m_AttachmentTearFactor + 1;
    desc.attachmentResponseCoefficient = m_AttachmentResponse;
    auto flag = [&](uint32_t bit, bool on) { desc.flags = on ? (desc.flags | bit) : (desc.flags & ~bit); };
    flag(kClothFlagPressure, m_Pressure > 0);
    flag(kClothFlagTwoWay, m_CollisionResponse > 0);
    flag(kClothFlagTearable, m_TearFactor > 0);
    m_PhysicsScene = GetMainScene();
    if (m_PhysicsScene != nullptr && desc.clothMesh != nullptr)
        m_PhysicsCloth = m_PhysicsScene->createCloth(desc);
    if (m_PhysicsCloth == nullptr)
    {
        // Without a cloth nothing else owns the cooked mesh, and Cleanup could not find it, so it
        // is released here.
        if (desc.clothMesh != nullptr)
            if (NxPhysicsSDK* sdk = GetPhysicsSDK())
                sdk->releaseClothMesh(*desc.clothMesh);
        return;
    }
    // Attaching needs the live cloth, hence the place at the end; entries whose collider is gone
    // are skipped.
    for (const ClothAttachment& attachment : m_AttachedColliders)
        AttachToCollider(attachment.m_Collider.Get(), attachment.m_Tearable, attachment.m_TwoWayInteraction);
}

void InteractiveCloth::CheckTearing()
{
    // The kit's count runs ahead of the known one only between a tear and the next
    // ProcessMeshForRenderer.
    if (m_PhysicsCloth != nullptr && m_NumSimVertices < m_KitNumVertices)
    {
        m_Torn = true;
        SetKitFlag(kClothFlagPressure, false);
    }
}

void InteractiveCloth::FixedUpdate()
{
    Cloth::FixedUpdate();
    CheckTearing();
}

void InteractiveCloth::ProcessMeshForRenderer()
{
    // Has to come before the base call, which evens out the two counts and would hide the tear.
    CheckTearing();
    Cloth::ProcessMeshForRenderer();
}

void InteractiveCloth::PauseSimulation()
{
    Cloth::PauseSimulation();
    // Set even when the cloth was already asleep, so a paused cloth stays fixed and out of
    // collisions whatever put it to rest.
    SetKitFlag(kClothFlagStatic | kClothFlagDisableCollision, true);
}

void InteractiveCloth::ResumeSimulation()
{
    Cloth::ResumeSimulation();
    SetKitFlag(kClothFlagStatic | kClothFlagDisableCollision, false);
}

void InteractiveCloth::AwakeAfterLoad(int awakeMode)
{
    if (m_PhysicsCloth != nullptr)
    {
        // Create may fail and leave no kit cloth; the setters below accept that and just store
        // their values.
        if (m_Mesh.GetInstanceID() != m_CreatedMeshId)
            Create();
        SetFriction(m_Friction);
        SetPressure(m_Pressure);
        SetCollisionResponse(m_CollisionResponse);
        SetAttachmentTearFactor(m_AttachmentTearFactor);
        SetAttachmentResponse(m_AttachmentResponse);
        // This setter and the next can rebuild the cloth, and Create reads the fields unclamped,
        // so the simpler ones are clamped first.
        SetTearFactor(m_TearFactor);
        SetDensity(m_Density);
    }
    // The base runs last: it wakes the cloth or creates a missing one, and then applies any pause
    // to the result.
    Cloth::AwakeAfterLoad(awakeMode);
}

template <class TransferFunction>
void InteractiveCloth::Transfer(TransferFunction& transfer)
{
    Cloth::Transfer(transfer);
    transfer.Transfer(m_Mesh, "m_Mesh");
    transfer.Transfer(m_Friction, "m_Friction");
    transfer.Transfer(m_Density, "m_Density");
    transfer.Transfer(m_Pressure, "m_Pressure");
    transfer.Transfer(m_CollisionResponse, "m_CollisionResponse");
    transfer.Transfer(m_AttachmentTearFactor, "m_AttachmentTearFactor");
    transfer.Transfer(m_AttachmentResponse, "m_AttachmentResponse");
    transfer.Transfer(m_TearFactor, "m_TearFactor");
    transfer.Transfer(m_AttachedColliders, "m_AttachedColliders");
}

VORNA_REGISTER_CLASS(InteractiveCloth, Cloth, kConcrete)
VORNA_IMPLEMENT_OBJECT_TRANSFERS(InteractiveCloth)
