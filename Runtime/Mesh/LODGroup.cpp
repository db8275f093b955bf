// LODGroup registration with the manager, claiming its renderers, and the per-camera level selection.
//
// Rules kept: the LOD group manager is made by the class's set-up and destroyed at its clean-up, so the quality
// settings find it whenever the class list ran.
#include "Runtime/Mesh/LODGroup.h"

#include <algorithm>
#include <cmath>

#include "Runtime/BaseClasses/ClassRegistration.h"
#include "Runtime/Culling/RendererScene.h"
#include "Runtime/GameObjects/GameObject.h"
#include "Runtime/GameObjects/MessageHandler.h"
#include "Runtime/GameObjects/MessageIdentifier.h"
#include "Runtime/Log/Log.h"
#include "Runtime/Math/Matrix3x3.h"
#include "Runtime/Mesh/Renderer.h"
#include "Runtime/Transform/Transform.h"

// Keeps a table of LOD groups and works out, for one camera, which level of each group is visible
// and how far it has faded. A component registers when it awakes active: it takes a table slot,
// claims the renderers of its levels and writes the slot index and level bits into their scene
// nodes. CalculateLODMasks then reads only the table, so transform changes have to be pushed into
// it through OnTransformChanged. Slots are kept dense by moving the last one into a gap, which is
// why a group's index can change while it is registered. Slot 0 is reserved and stands for no
// group.
VORNA_REGISTER_CLASS(LODGroup, Component, kConcrete, .init = &LODGroup::InitializeClass,
                     .cleanup = &LODGroup::CleanupClass)
VORNA_IMPLEMENT_OBJECT_TRANSFERS(LODGroup)

namespace
{
LODGroupManager* gLODGroupManager = nullptr;

// The handler is registered under LODGroup's class ID, and the downcast from Object relies on
// that.
void LODTransformChangedMessage(void* receiver, int, MessageData& data)
{
    static_cast<LODGroup*>(static_cast<Object*>(receiver))->OnTransformChanged(data.GetInt());
}

// With orMask the level bit joins those already on the node; without it the old mask is replaced,
// so bits from an earlier registration do not linger. A renderer with no scene node is left alone.
void SetNodeLOD(const Renderer& renderer, int32_t index, uint32_t mask, bool orMask)
{
    if (renderer.GetSceneHandle() == kInvalidSceneHandle)
        return;
    SceneNode& node = GetRendererScene().GetNode(renderer.GetSceneHandle());
    node.lodGroupIndex = index;
    node.lodIndexMask = orMask ? (node.lodIndexMask | mask) : mask;
}
} // namespace

// ---- Manager ----

LODGroupManager::LODGroupManager() { m_Entries.push_back(LODGroupEntry{}); }

void LODGroupManager::Create()
{
    if (gLODGroupManager == nullptr)
        gLODGroupManager = new LODGroupManager;
}

void LODGroupManager::Destroy()
{
    delete gLODGroupManager;
    gLODGroupManager = nullptr;
}

LODGroupManager* GetLODGroupManagerPtr() { return gLODGroupManager; }

// Creates the manager on demand, unlike GetLODGroupManagerPtr, which may return null. Tear-down
// paths use the pointer form so that they do not bring a destroyed manager back.
LODGroupManager& GetLODGroupManager()
{
    LODGroupManager::Create();
    return *gLODGroupManager;
}

int LODGroupManager::AddLODGroup(LODGroup& group)
{
    const int index = static_cast<int>(m_Entries.size());
    m_Entries.push_back(LODGroupEntry{});
    UpdateLODGroupParameters(index, group);
    return index;
}

void LODGroupManager::UpdateLODGroupParameters(int index, LODGroup& group)
{
    LODGroupEntry& entry = m_Entries[uint64_t(index)];
    // Starting from a fresh entry clears distances and a fade distance left by an earlier, longer
    // set of levels.
    entry = LODGroupEntry{};
    entry.worldReferencePoint = group.GetWorldReferencePoint();
    entry.group = &group;
    const std::vector<LOD>& lods = group.GetLODs();
    entry.lodCount = static_cast<int32_t>(std::min<size_t>(lods.size(), kMaximumLODLevels));
    const float size = group.GetWorldSpaceSize();
    float maximum = 0.0f;
    for (int i = 0; i < entry.lodCount; ++i)
    {
        // The distance at which an object of this size fills the given fraction of a view of unit
        // height per unit distance: size 2 at height 0.5 gives 4. The camera's field of view is
        // applied later, in CalculateLODMasks.
        entry.distances[i] = size / lods[size_t(i)].screenRelativeHeight;
        maximum = std::max(maximum, entry.distances[i]);
    }
    entry.maximumDistanceSqr = maximum * maximum;
    const float t = group.GetScreenRelativeTransitionHeight();
    if (t > 0.00001f && entry.lodCount > 0)
    {
        const float h0 = lods[0].screenRelativeHeight;
        // The fade width is measured on level 0 and shared by the group's other levels. With size
        // 1, h0 0.6 and t 0.1 it is 1 / 0.5 - 1 / 0.6, about 0.33.
        entry.fadeDistance = size / (h0 - t) - size / h0;
    }
}

// Removing slot 2 from slots 0 to 4 copies slot 4 into slot 2 and tells that group its new index,
// so its nodes follow. Index 0 and indices past the end are ignored. The removed group's own index
// is not changed here; Unregister resets it.
void LODGroupManager::RemoveLODGroup(int index)
{
    const uint64_t last = m_Entries.size() - 1;
    if (index <= 0 || uint64_t(index) > last)
        return;
    if (uint64_t(index) != last)
    {
        m_Entries[uint64_t(index)] = m_Entries[last];
        if (LODGroup* moved = m_Entries[uint64_t(index)].group)
            moved->SetLODGroupIndex(index);
    }
    m_Entries.resize_uninitialized(last);
}

void LODGroupManager::CalculateLODMasks(const LODParameters& camera, GrowableArray<uint8_t>& masks,
                                        GrowableArray<float>& fades) const
{
    const uint64_t count = m_Entries.size();
    // Both arrays come back uninitialized, so slot 0 is written by hand below and the loop writes
    // the rest.
    masks.resize_uninitialized(count);
    fades.resize_uninitialized(count);
    // Multiplying by pi / 360 gives half the field of view in radians, so at 60 degrees f is about
    // 1.155. A bias of 2 halves f, which makes groups count as nearer and keeps detailed levels
    // longer.
    float f = camera.isOrthographic ? 2.0f * camera.orthoSize
                                    : 2.0f * std::tan(camera.fieldOfView * float(M_PI) / 360.0f);
    f /= m_LODBias;
    masks[0] = 0;
    fades[0] = 0.0f;
    for (uint64_t e = 1; e < count; ++e)
    {
        const LODGroupEntry& entry = m_Entries[e];
        uint32_t mask = 0;
        float fade = 0.0f;
        // Perspective: the squared view-scaled distance to the group; orthographic: the view height alone.
        const float q = camera.isOrthographic ? f : f * f * SqrMagnitude(entry.worldReferencePoint - camera.cameraPosition);
        // A group beyond its farthest level keeps mask 0 without its levels being walked.
        if (camera.isOrthographic || q <= entry.maximumDistanceSqr)
            for (int i = std::max(m_MaximumLOD, 0); i < entry.lodCount; ++i)
            {
                const float distance = entry.distances[i];
                if (camera.isOrthographic ? !(q < distance) : !(q < distance * distance))
                    continue;
                const uint32_t bit = 1u << i;
                // The margin is what remains before this level ends. With a fade distance of 0.4
                // and a margin of 0.1 the fade is 0.25, and the next level's bit is set too. After
                // the last level that extra bit belongs to no renderer of the group.
                const float margin = distance - (camera.isOrthographic ? q : std::sqrt(q));
                if (entry.fadeDistance != 0.0f && margin < entry.fadeDistance)
                {
                    mask = bit | (bit << 1);
                    fade = margin / entry.fadeDistance;
                }
                else
                {
                    mask = bit;
                    fade = 1.0f;
                }
                break;
            }
        masks[e] = static_cast<uint8_t>(mask);
        fades[e] = fade;
    }
}

// ---- Component ----

void LODGroup::InitializeClass()
{
    RegisterMessageHandler(kClassID, kTransformChanged, &LODTransformChangedMessage, kMessageDataInt);
    LODGroupManager::Create();
}

void LODGroup::CleanupClass() { LODGroupManager::Destroy(); }

LODGroup::LODGroup(MemoryLabel label, ObjectCreationMode mode) : Component(label, mode) {}

LODGroup::~LODGroup()
{
    if (m_LODGroupIndex != kNotRegistered)
        Unregister();
}

void LODGroup::Reset()
{
    Component::Reset();
    m_LocalReferencePoint = Vector3f(0, 0, 0);
    m_Size = 1.0f;
    m_ScreenRelativeTransitionHeight = 0.0f;
    m_LODs.clear();
}

void LODGroup::ResetFromContext()
{
    Reset();
    for (float height : {0.6f, 0.3f, 0.1f})
    {
        LOD lod;
        lod.screenRelativeHeight = height;
        m_LODs.push_back(lod);
    }
}

void LODGroup::CheckConsistency()
{
    Component::CheckConsistency();
    if (m_LODs.size() > size_t(kMaximumLODLevels))
        m_LODs.resize(size_t(kMaximumLODLevels));
}

// Unregistering first makes a repeated awake harmless: the group gives up its old slot and
// renderers before it takes new ones. On a group that is not registered the call does nothing.
void LODGroup::AwakeAfterLoad(int awakeMode)
{
    Component::AwakeAfterLoad(awakeMode);
    Unregister();
    if (IsActive())
        Register();
}

void LODGroup::Deactivate(DeactivateOperation operation)
{
    Component::Deactivate(operation);
    Unregister();
}

Vector3f LODGroup::GetWorldReferencePoint()
{
    GameObject* gameObject = GetGameObjectPtr();
    Transform* transform = gameObject != nullptr ? gameObject->GetTransformPtr() : nullptr;
    return transform != nullptr ? transform->TransformPoint(m_LocalReferencePoint) : m_LocalReferencePoint;
}

float LODGroup::GetWorldSpaceSize()
{
    GameObject* gameObject = GetGameObjectPtr();
    Transform* transform = gameObject != nullptr ? gameObject->GetTransformPtr() : nullptr;
    if (transform == nullptr)
        return m_Size;
    // The largest axis decides, and Abs keeps a mirrored axis from counting as small: size 3 with
    // scale (-2, 1, 1) gives 6.
    const Vector3f scale = Abs(transform->GetWorldScaleLossy());
    return m_Size * std::max(scale.x, std::max(scale.y, scale.z));
}

// Called by the manager when it moves this group's slot. Only the index in the nodes changes; the
// level masks stay, because the renderers keep their levels.
void LODGroup::SetLODGroupIndex(int index)
{
    m_LODGroupIndex = index;
    for (Renderer* renderer : m_CachedRenderers)
        if (renderer->GetSceneHandle() != kInvalidSceneHandle)
            GetRendererScene().GetNode(renderer->GetSceneHandle()).lodGroupIndex = index;
}

// The index must be set before the renderers are claimed, as it is copied into their nodes. A
// disabled group still claims its renderers but uses the reserved slot 0 and adds no entry.
void LODGroup::Register()
{
    if (m_Enabled)
        m_LODGroupIndex = GetLODGroupManager().AddLODGroup(*this);
    else
        m_LODGroupIndex = 0;
    RegisterCachedRenderers();
}

void LODGroup::RegisterCachedRenderers()
{
    const size_t levels = std::min<size_t>(m_LODs.size(), kMaximumLODLevels);
    for (size_t i = 0; i < levels; ++i)
        for (const LODRenderer& entry : m_LODs[i].renderers)
        {
            Renderer* renderer = entry.renderer.Get();
            if (renderer == nullptr)
                continue;
            // Bit i stands for level i: a renderer listed in levels 0 and 2 gets mask 1 on the
            // first claim and 5 after the second. It enters m_CachedRenderers once, on the first.
            // A renderer owned by another group stays with that group.
            const uint32_t bit = 1u << i;
            LODGroup* owner = renderer->GetLODGroup();
            if (owner == nullptr)
            {
                renderer->SetLODGroup(this);
                SetNodeLOD(*renderer, m_LODGroupIndex, bit, false);
                m_CachedRenderers.push_back(renderer);
            }
            else if (owner != this)
            {
                WarningString(std::string("Renderer '") + renderer->GetName() +
                                  "' is registered with more than one LODGroup ('" + GetName() + "' and '" +
                                  owner->GetName() + "').",
                              renderer->GetInstanceID());
            }
            else
                SetNodeLOD(*renderer, m_LODGroupIndex, bit, true);
        }
}

void LODGroup::ClearCachedRenderers()
{
    for (Renderer* renderer : m_CachedRenderers)
    {
        renderer->SetLODGroup(nullptr);
        SetNodeLOD(*renderer, 0, 0, false);
    }
    m_CachedRenderers.clear();
}

void LODGroup::Unregister()
{
    if (m_LODGroupIndex == kNotRegistered)
        return;
    // The nodes are reset while the renderers are still cached. The table slot goes afterwards,
    // and only if one was taken, since index 0 means a disabled group.
    ClearCachedRenderers();
    if (m_LODGroupIndex != 0)
        if (LODGroupManager* manager = GetLODGroupManagerPtr())
            manager->RemoveLODGroup(m_LODGroupIndex);
    m_LODGroupIndex = kNotRegistered;
}

// Computes the mask from the level lists instead of the scene node, so it also answers for a
// renderer that has no node yet. Entries are matched by instance ID, and the break leaves only the
// inner loop, so later levels can still add their bits.
void LODGroup::GetLODGroupIndexAndMask(const Renderer* renderer, int32_t& index, uint32_t& mask) const
{
    index = m_LODGroupIndex;
    mask = 0;
    const int32_t id = renderer != nullptr ? renderer->GetInstanceID() : 0;
    const size_t levels = std::min<size_t>(m_LODs.size(), kMaximumLODLevels);
    for (size_t i = 0; i < levels; ++i)
        for (const LODRenderer& entry : m_LODs[i].renderers)
            if (entry.renderer.GetInstanceID() == id)
            {
                mask |= 1u << i;
                break;
            }
}

// The cache holds plain pointers that ClearCachedRenderers dereferences, so a renderer has to be
// taken out before it is destroyed. Order does not matter, which allows the last element to fill
// the gap. The renderer's own group pointer and node are not touched.
void LODGroup::RemoveFromCachedRenderers(Renderer* renderer)
{
    auto it = std::find(m_CachedRenderers.begin(), m_CachedRenderers.end(), renderer);
    if (it == m_CachedRenderers.end())
        return;
    *it = m_CachedRenderers.back();
    m_CachedRenderers.pop_back();
}

void LODGroup::OnTransformChanged(int changeMask)
{
    if (m_LODGroupIndex == kNotRegistered || m_LODGroupIndex == 0)
        return;
    LODGroupManager* manager = GetLODGroupManagerPtr();
    if (manager == nullptr)
        return;
    // A scale change alters the world size and with it each level distance, so the whole entry is
    // rebuilt; any other change only moves the reference point.
    if ((changeMask & kScaleChanged) != 0)
        manager->UpdateLODGroupParameters(m_LODGroupIndex, *this);
    else
        manager->UpdateReferencePoint(m_LODGroupIndex, GetWorldReferencePoint());
}
