// Renderer: scene membership through the renderers-to-update list, the lazily refreshed transform record,
// visibility messages, materials and subsets, overrides, sorting; registration.
//
// Rules kept: a renderer destroyed without being deactivated removes its node from the scene (emptying it when the
// removal must wait), so the scene never points at a destroyed renderer; callbacks and messages of a renderer
// removed during a render come after the camera rendered. The scene tells a renderer its new handle through a
// callback installed at class set-up. The identity transform for static-batch renderers whose root is gone is made
// on first need, so scenes without static batches have no extra game object.
#include "Runtime/Mesh/Renderer.h"

#include <algorithm>
#include <string>

#include "Runtime/BaseClasses/ClassRegistration.h"
#include "Runtime/Culling/RendererScene.h"
#include "Runtime/GameObjects/GameObject.h"
#include "Runtime/GameObjects/MessageHandler.h"
#include "Runtime/GameObjects/MessageIdentifier.h"
#include "Runtime/Managers/ManagerContext.h"
#include "Runtime/Managers/TagManager.h"
#include "Runtime/Mesh/LODGroup.h"
#include "Runtime/Mesh/MeshFilter.h"
#include "Runtime/Transform/Transform.h"

VORNA_REGISTER_CLASS(Renderer, Component, kAbstract, .init = &Renderer::InitializeClass,
                     .cleanup = &Renderer::CleanupClass)
VORNA_IMPLEMENT_OBJECT_TRANSFERS(Renderer)

namespace
{
// Event kinds fired on the renderer object.
constexpr int kEventBecameVisible = 0;
constexpr int kEventBecameInvisible = 1;

// The hidden transform at the origin that places static-batch renderers whose root is gone.
PPtr<Transform> gIdentityTransform;

// The cast goes through Object first because a Renderer has two bases: casting the raw pointer
// straight to Renderer would skip any pointer adjustment between the base and the whole object.
Renderer* AsRenderer(void* receiver) { return static_cast<Renderer*>(static_cast<Object*>(receiver)); }
void RendererTransformChangedMessage(void* receiver, int, MessageData&) { AsRenderer(receiver)->TransformChanged(); }
void LayersChangedMessage(void* receiver, int, MessageData&) { AsRenderer(receiver)->LayerChanged(); }

// Every node in the scene's arrays is a component renderer's.
void SceneHandleChanged(BaseRenderer& renderer, SceneHandle handle) { static_cast<Renderer&>(renderer).SetSceneHandle(handle); }

bool WantsWillRenderObject(const GameObject* gameObject)
{
    // A renderer without a game object wants no message.
    return gameObject != nullptr && (gameObject->GetWantedNotifications() & kWantsWillRenderObject) != 0;
}
} // namespace

namespace renderer_transfer
{
// Turns the layer ID that was read into the index kept at run time, narrowed to 16 bits.
void AfterSortingLayerRead(uint32_t id, int16_t& index) { index = static_cast<int16_t>(TagManager::SortingLayerIDToIndex(id)); }
} // namespace renderer_transfer

// ---- Class set-up ----

void Renderer::InitializeClass()
{
    RegisterMessageHandler(kClassID, kTransformChanged, &RendererTransformChangedMessage, kMessageDataInt);
    RegisterMessageHandler(kClassID, kLayersChanged, &LayersChangedMessage, 0);
    SetSceneHandleChangedCallback(&SceneHandleChanged);
}

namespace
{
// Made when a static-batch renderer first needs it rather than at class set-up, so that scenes without
// static batches hold no hidden extra game object (object searches would find it).
Transform* GetIdentityTransform()
{
    // The reference is resolved at each call, so when it no longer yields a transform a new one is
    // made.
    if (Transform* existing = gIdentityTransform.Get())
        return existing;
    auto* gameObject = static_cast<GameObject*>(
        CreateObjectOfClass(GameObject::kClassID, 0, VORNA_MEMLABEL(BaseObject), kCreateObjectDefault));
    auto* transform = static_cast<Transform*>(
        CreateObjectOfClass(Transform::kClassID, 0, VORNA_MEMLABEL(BaseObject), kCreateObjectDefault));
    if (gameObject == nullptr || transform == nullptr)
        return nullptr;
    gameObject->Reset();
    gameObject->AwakeAfterLoad(kInstantiateOrCreateFromCodeAwakeFromLoad);
    transform->Reset();
    transform->AwakeAfterLoad(kInstantiateOrCreateFromCodeAwakeFromLoad);
    gameObject->AddComponentInternal(transform);
    // Keeps the helper object out of sight and out of saved scenes.
    gameObject->SetHideFlags(kHideAndDontSave);
    // Stored only after the set-up is complete; the early return above leaves the reference empty,
    // and the next call tries again.
    gIdentityTransform = PPtr<Transform>(transform);
    return transform;
}
} // namespace

void Renderer::CleanupClass()
{
    // Only the reference is dropped here; the object itself isn't destroyed by this line.
    gIdentityTransform = PPtr<Transform>();
    SetSceneHandleChangedCallback(nullptr);
}

// ---- Life ----

Renderer::Renderer(MemoryLabel label, ObjectCreationMode mode, RendererType type)
    : Component(label, mode), BaseRenderer(type)
{
    // `ProcessUpdateList` walks bare nodes and gets back to the renderer through this pointer.
    m_UpdateListNode.owner = this;
}

Renderer::~Renderer()
{
    // Normally the renderer left the scene when it was deactivated; one destroyed without that must not
    // leave the scene pointing at it (a deferred removal keeps the node, so it is emptied).
    if (m_SceneHandle != kInvalidSceneHandle)
        if (RendererScene* scene = GetRendererScenePtr())
        {
            // Read before the removal, because it decides what the handle means afterwards: after
            // a deferred removal the node is still this renderer's, while after an immediate one
            // the same index may belong to another.
            const bool deferred = scene->IsPreventingAddRemove();
            if (m_SceneHandle < scene->GetNodeCount())
            {
                scene->RemoveRenderer(m_SceneHandle);
                if (deferred)
                    scene->GetNode(m_SceneHandle).renderer = nullptr;
            }
        }
    // This pointer can refer to the block owned by m_OwnedProperties, so it is cleared before that
    // block is freed.
    m_CustomProperties = nullptr;
    m_OwnedProperties.reset();
    if (m_LODGroup != nullptr)
        m_LODGroup->RemoveFromCachedRenderers(this);
    // The list holds a node that is a member of this object; left linked, its neighbours would
    // point into freed memory.
    Unlink();
}

void Renderer::AwakeAfterLoad(int awakeMode)
{
    Component::AwakeAfterLoad(awakeMode);
    if ((awakeMode & kDidLoadFromDisk) == 0)
        SetHasContent(m_HasContent);
    // Membership isn't settled here: an active renderer is only queued, and `ProcessUpdateList`
    // adds it to the scene later.
    SetInUpdateList(IsActive());
    // The sorting order fills the upper 16 bits and the layer the lower 16: order 1 and layer 2
    // give 0x00010002. The uint16_t casts keep a negative layer from spilling its sign bits into
    // the order: layer -1 occupies just 0xFFFF.
    m_LayeringData = static_cast<int32_t>((uint32_t(uint16_t(m_SortingOrder)) << 16) | uint16_t(m_SortingLayer));
}

void Renderer::CheckConsistency()
{
    Component::CheckConsistency();
    // Loaded data can hold a subset list whose length differs from the material list.
    SyncSubsetIndexCount();
}

// The argument is ignored; the node's flag is worked out again from the game object. A renderer
// outside the scene needs nothing, as `RefreshSceneNode` sets the flag when it joins.
void Renderer::SetWantedNotifications(int32_t)
{
    if (m_SceneHandle == kInvalidSceneHandle)
        return;
    GetRendererScene().GetNode(m_SceneHandle).needsWillRenderObject = WantsWillRenderObject(GetGameObjectPtr());
}

void Renderer::Deactivate(DeactivateOperation operation)
{
    Component::Deactivate(operation);
    RemoveFromScene();
    // Unlinking comes last, so a link made by code that runs in the invisibility callbacks of
    // `RemoveFromScene` is dropped too.
    Unlink();
}

// ---- The renderers-to-update list ----

RendererListNode& Renderer::UpdateListHead()
{
    // A circular list around this sentinel; made to point at itself on first use.
    static RendererListNode head;
    if (head.prev == nullptr)
        head.prev = head.next = &head;
    return head;
}

void Renderer::LinkAtFront()
{
    // A renderer already queued keeps its place; inserting its node twice would break the chain.
    if (m_UpdateListNode.IsLinked())
        return;
    RendererListNode& head = UpdateListHead();
    m_UpdateListNode.prev = &head;
    m_UpdateListNode.next = head.next;
    // The old first node must be updated before head.next is overwritten. In an empty list
    // head.next is the sentinel itself, so this line also sets head.prev.
    head.next->prev = &m_UpdateListNode;
    head.next = &m_UpdateListNode;
}

void Renderer::Unlink()
{
    if (!m_UpdateListNode.IsLinked())
        return;
    m_UpdateListNode.prev->next = m_UpdateListNode.next;
    m_UpdateListNode.next->prev = m_UpdateListNode.prev;
    // Null pointers mark the node as unlinked, which lets `LinkAtFront` insert it again.
    m_UpdateListNode.prev = m_UpdateListNode.next = nullptr;
}

void Renderer::SetInUpdateList(bool inList)
{
    if (inList)
        LinkAtFront();
    else
        Unlink();
}

void Renderer::ProcessUpdateList()
{
    RendererListNode& head = UpdateListHead();
    // Renderers that link themselves again during their update go to the front and wait for the next walk.
    RendererListNode* node = head.next;
    while (node != &head)
    {
        // Saved first, because `Unlink` clears the node's own pointers.
        RendererListNode* next = node->next;
        Renderer* renderer = node->owner;
        // Unlinked before the update, so that a renderer can queue itself again while it is being
        // updated.
        renderer->Unlink();
        renderer->UpdateSceneMembership();
        node = next;
    }
}

// ---- Scene membership ----

bool Renderer::ShouldBeInScene() const
{
    // All conditions must hold: enabled, with content, and attached to an active game object.
    if (!m_Enabled || !m_HasContent)
        return false;
    const GameObject* gameObject = GetGameObjectPtr();
    return gameObject != nullptr && gameObject->IsActive();
}

void Renderer::UpdateSceneMembership()
{
    // The conditions are tested again here because they may have changed since the renderer was
    // queued.
    if (!ShouldBeInScene())
    {
        RemoveFromScene();
        return;
    }
    // A renderer already in the scene keeps its handle and only has its node refreshed.
    if (m_SceneHandle == kInvalidSceneHandle)
        m_SceneHandle = GetRendererScene().AddRenderer(*this);
    RefreshSceneNode();
}

void Renderer::RefreshSceneNode()
{
    if (m_SceneHandle == kInvalidSceneHandle)
        return;
    RendererScene& scene = GetRendererScene();
    const AABB box = GetWorldAABB();
    scene.SetBoundingBox(m_SceneHandle, box);
    SceneNode& node = scene.GetNode(m_SceneHandle);
    // The box was just stored, so the node has no bounds update pending.
    node.boundsDirty = false;
    node.needsWillRenderObject = WantsWillRenderObject(GetGameObjectPtr());
    node.layer = static_cast<uint32_t>(GetLayer());
    RefreshLODInScene();
}

void Renderer::RefreshLODInScene()
{
    if (m_SceneHandle == kInvalidSceneHandle)
        return;
    // Without a LOD group zeros are written, which also clears the values of a group the renderer
    // has left.
    int32_t index = 0;
    uint32_t mask = 0;
    if (m_LODGroup != nullptr)
        m_LODGroup->GetLODGroupIndexAndMask(this, index, mask);
    SceneNode& node = GetRendererScene().GetNode(m_SceneHandle);
    node.lodGroupIndex = index;
    node.lodIndexMask = mask;
}

void Renderer::RemoveFromScene()
{
    if (m_SceneHandle == kInvalidSceneHandle)
        return;
    const bool wasVisible = m_IsVisibleInScene;
    GetRendererScene().RemoveRenderer(m_SceneHandle);
    // The handle is invalidated before the messages go out, so a handler that leads back here
    // finds nothing left to remove.
    m_SceneHandle = kInvalidSceneHandle;
    if (wasVisible)
        BecameInvisible();
}

// Leaving the scene happens at once, while joining only queues the renderer for
// `ProcessUpdateList`. When membership already matches, neither happens. Calling this with the
// current m_HasContent is how `SetEnabled` and `AwakeAfterLoad` have membership checked again.
void Renderer::SetHasContent(bool hasContent)
{
    m_HasContent = hasContent;
    const bool should = ShouldBeInScene();
    if ((m_SceneHandle != kInvalidSceneHandle) == should)
        return;
    if (!should)
    {
        RemoveFromScene();
        Unlink();
        FireEventCallbacks(kEventBecameInvisible);
    }
    else
        LinkAtFront();
}

void Renderer::SetEnabled(bool enabled)
{
    m_Enabled = enabled;
    SetHasContent(m_HasContent);
}

void Renderer::BoundsChanged()
{
    // Only marks the box as stale; `UpdateTransformInfo` does the recomputation.
    m_BoundsDirty = true;
    if (m_SceneHandle != kInvalidSceneHandle)
        GetRendererScene().SetDirty(m_SceneHandle);
}

void Renderer::TransformChanged()
{
    // A moved renderer has a new world box as well, hence the bounds are marked too.
    m_TransformDirty = true;
    BoundsChanged();
}

void Renderer::LayerChanged()
{
    // Outside the scene there is no node to update; `RefreshSceneNode` writes the layer on
    // joining.
    if (m_SceneHandle != kInvalidSceneHandle)
        GetRendererScene().GetNode(m_SceneHandle).layer = static_cast<uint32_t>(GetLayer());
}

int Renderer::GetLayer() const
{
    const GameObject* gameObject = GetGameObjectPtr();
    return gameObject != nullptr ? static_cast<int>(gameObject->GetLayer()) : 0;
}

// ---- Transform record ----

Transform* Renderer::GetTransform()
{
    // A non-empty subset list is what marks a static-batch renderer. It is placed by the batch
    // root, or by the identity transform when the root is gone, and not by its own game object.
    if (!m_SubsetIndices.empty())
    {
        if (Transform* root = m_StaticBatchRoot.Get())
            return root;
        return GetIdentityTransform();
    }
    GameObject* gameObject = GetGameObjectPtr();
    return gameObject != nullptr ? gameObject->GetTransformPtr() : nullptr;
}

void Renderer::UpdateTransformInfo()
{
    Transform* transform = GetTransform();
    TransformInfo& info = m_TransformInfo;
    if (m_TransformDirty)
    {
        info.invScale = 1.0f;
        // The returned type steers the rest of the method: with type 0 the scale split below is
        // skipped and invScale stays 1.
        if (transform != nullptr)
            info.transformType = static_cast<uint32_t>(transform->ComputeLocalToWorld(info.worldMatrix));
        else
        {
            info.worldMatrix.SetIdentity();
            info.transformType = 0;
        }
    }
    if (m_BoundsDirty)
        UpdateLocalAABB();
    TransformCenterExtentsAABB(info.localAABB, info.worldMatrix, info.worldAABB);
    if (info.transformType != 0 && transform != nullptr)
    {
        // The draw uses the matrix without the scale a non-uniformly scaled mesh already carries.
        Matrix4x4f scaleOnly;
        float uniformScale = 1.0f;
        const int kind = transform->GetWorldMatricesSplitScale(info.worldMatrix, scaleOnly, uniformScale);
        // A uniform scale of 2 gives an inverse scale of 0.5.
        info.invScale = 1.0f / uniformScale;
        info.transformType = static_cast<uint32_t>(kind);
        if ((kind & kNonUniformScale) != 0)
        {
            // The local box is computed afresh before scaling, since it may already hold a scaled
            // one. Scaling by 3 twice would turn an extent of 1 into 9 instead of 3.
            UpdateLocalAABB();
            const AABB unscaled = info.localAABB;
            TransformCenterExtentsAABB(unscaled, scaleOnly, info.localAABB);
        }
    }
}

// ---- Visibility ----

void Renderer::BecameVisible()
{
    // The flag changes before anyone is told, so listeners see the new state. Event callbacks come
    // before the message here and after it in `BecameInvisible`.
    m_IsVisibleInScene = true;
    FireEventCallbacks(kEventBecameVisible);
    MessageData data;
    SendNativeMessage(kBecameVisible, data);
}

void Renderer::BecameInvisible()
{
    m_IsVisibleInScene = false;
    MessageData data;
    SendNativeMessage(kBecameInvisible, data);
    FireEventCallbacks(kEventBecameInvisible);
}

void SendWillRenderObject(BaseRenderer* const* renderers, uint64_t count)
{
    RendererScene& scene = GetRendererScene();
    // Message handlers may disable or destroy renderers. Holding back additions and removals keeps
    // the scene's arrays steady until the loop is done.
    scene.SetPreventAddRemoveRenderer(true);
    for (uint64_t i = 0; i < count; ++i)
    {
        // Only component renderers ask for the message.
        if (renderers[i] == nullptr || renderers[i]->GetRendererType() == kRendererIntermediate)
            continue;
        MessageData data;
        static_cast<Renderer*>(renderers[i])->SendNativeMessage(kOnWillRenderObject, data);
    }
    scene.SetPreventAddRemoveRenderer(false);
}

bool GetRendererLocalBounds(GameObject& gameObject, AABB& bounds)
{
    // Failure leaves bounds as the caller passed it: no renderer, a disabled one, or one without
    // content.
    auto* renderer = static_cast<Renderer*>(gameObject.QueryComponentByClassID(Renderer::kClassID));
    if (renderer == nullptr || !renderer->GetEnabled() || !renderer->GetHasContent())
        return false;
    // Recomputed before it is read, because `UpdateTransformInfo` can leave a scaled box in the
    // record.
    renderer->UpdateLocalAABB();
    bounds = renderer->GetTransformInfo().localAABB;
    return true;
}

// ---- Materials and subsets ----

PPtr<Material> Renderer::GetMaterial(int index) const
{
    if (index < 0 || index >= GetMaterialCount())
        return PPtr<Material>();
    return m_Materials[size_t(index)];
}

int Renderer::GetSubsetIndex(int index) const
{
    // An empty list means that material i draws subset i. With {4, 5}, index 1 gives 5, while
    // index 2 lies outside the list and gives 2.
    if (m_SubsetIndices.empty())
        return index;
    if (index < 0 || size_t(index) >= m_SubsetIndices.size())
        return index;
    return static_cast<int>(m_SubsetIndices[size_t(index)]);
}

void Renderer::SetSubsetIndex(int index, int subset)
{
    // The first call writes out the implicit mapping so that the other materials keep their
    // subsets: with three materials, setting index 1 to 7 gives {0, 7, 2}. From then on the list
    // is non-empty and `GetTransform` treats the renderer as part of a static batch.
    if (m_SubsetIndices.empty())
    {
        m_SubsetIndices.resize(m_Materials.size());
        for (size_t i = 0; i < m_SubsetIndices.size(); ++i)
            m_SubsetIndices[i] = static_cast<uint32_t>(i);
    }
    if (index >= 0 && size_t(index) < m_SubsetIndices.size())
        m_SubsetIndices[size_t(index)] = static_cast<uint32_t>(subset);
    BoundsChanged();
}

void Renderer::SyncSubsetIndexCount()
{
    // An empty list must stay empty, as filling it would turn the renderer into a static-batch
    // one.
    if (m_SubsetIndices.empty() || m_SubsetIndices.size() == m_Materials.size())
        return;
    const size_t old = m_SubsetIndices.size();
    m_SubsetIndices.resize(m_Materials.size());
    // New entries map to their own index: {4, 5} grown to three materials becomes {4, 5, 2}. After
    // shrinking, the loop has nothing to do.
    for (size_t i = old; i < m_SubsetIndices.size(); ++i)
        m_SubsetIndices[i] = static_cast<uint32_t>(i);
    BoundsChanged();
}

void Renderer::ClearSubsetIndices()
{
    // The swap frees the memory as well, and the empty list sends `GetTransform` back to the game
    // object's own transform.
    std::vector<uint32_t>().swap(m_SubsetIndices);
    BoundsChanged();
}

void Renderer::SetMaterialCount(int count)
{
    // A negative count is taken as 0.
    const size_t wanted = static_cast<size_t>(std::max(count, 0));
    if (wanted == m_Materials.size())
        return;
    m_Materials.resize(wanted);
    m_Materials.shrink_to_fit();
    // Keeps one subset entry per material wherever a list exists.
    SyncSubsetIndexCount();
    BoundsChanged();
}

void Renderer::SetMaterial(PPtr<Material> material, int index)
{
    // An index outside the list is ignored; `SetSharedMaterial` is the one that grows it.
    if (index >= 0 && index < GetMaterialCount())
        m_Materials[size_t(index)] = material;
}

Material* Renderer::GetSharedMaterial(int index) const { return GetMaterial(index).Get(); }

void Renderer::SetSharedMaterial(int index, Material* material)
{
    if (index < 0)
        return;
    // Growing can leave gaps: setting index 4 on two materials makes five, with 2 and 3 empty.
    if (index >= GetMaterialCount())
        SetMaterialCount(index + 1);
    m_Materials[static_cast<size_t>(index)] = PPtr<Material>(material);
}

bool Renderer::IsOwnInstance(int index) const
{
    Material* material = GetSharedMaterial(index);
    // Instances are recognised by ID, so the answer follows the material now in the slot and not
    // the slot's history.
    return material != nullptr && std::find(m_OwnInstanceIDs.begin(), m_OwnInstanceIDs.end(),
                                            material->GetInstanceID()) != m_OwnInstanceIDs.end();
}

Material* Renderer::GetOwnMaterial(int index)
{
    Material* shared = GetSharedMaterial(index);
    // A copy made earlier is returned as it is; without this test each call would copy the
    // previous copy. A non-null material also proves the index is in range for the write below.
    if (shared == nullptr || IsOwnInstance(index))
        return shared;
    // A whole copy: the shader, its keywords and the render queue as well as the property values (a copy of
    // the values alone would draw with the error shader).
    Material* instance = Material::GetInstantiatedMaterial(shared, *this, 1);
    if (instance == nullptr)
        return nullptr;
    m_Materials[static_cast<size_t>(index)] = PPtr<Material>(instance);
    // Recording the ID is what makes `IsOwnInstance` recognise the copy next time.
    m_OwnInstanceIDs.push_back(instance->GetInstanceID());
    return instance;
}

Material* Renderer::GetInstantiatedMaterial(int index, bool)
{
    if (index < 0)
        return nullptr;
    // A slot added here is empty, so the call then returns null. The bool argument has no effect.
    if (index >= GetMaterialCount())
        SetMaterialCount(index + 1);
    return GetOwnMaterial(index);
}

// ---- Overrides, probes, sorting ----

CustomPropertyBlock& Renderer::GetOrCreateCustomProperties()
{
    if (!m_OwnedProperties)
    {
        m_OwnedProperties = std::make_unique<CustomPropertyBlock>();
        // m_CustomProperties only observes the block; m_OwnedProperties owns it, so the two must
        // be set and cleared together.
        m_CustomProperties = m_OwnedProperties.get();
    }
    return *m_OwnedProperties;
}

void Renderer::ClearCustomProperties()
{
    m_OwnedProperties.reset();
    m_CustomProperties = nullptr;
    // Computed after the pointer is cleared, so that the hash reflects a renderer without
    // overrides.
    ComputeCustomPropertiesHash();
}

Vector3f Renderer::GetLightProbeSamplePosition(const Vector3f& point) const
{
    // An anchor, when set and still alive, replaces the caller's point entirely.
    if (const Transform* anchor = m_LightProbeAnchor.Get())
        return anchor->GetPosition();
    return point;
}

uint32_t Renderer::GetSortingLayerID() const
{
    // Layer 0 is the default layer and its ID is 0, so no lookup is needed.
    if (m_SortingLayer == 0)
        return 0;
    Object* object = GetManagerFromTable(kTagManager);
    if (object == nullptr || !object->IsDerivedFrom(TagManager::kClassID))
        return 0;
    TagManager& tags = *static_cast<TagManager*>(object);
    // The stored layer counts from the default layer, which need not be first in the list: with
    // the default at position 2, layer -1 is position 1. A position outside the list gives 0, the
    // default layer's ID.
    const int position = int(m_SortingLayer) + tags.GetDefaultSortingLayerIndex();
    const std::vector<SortingLayerEntry>& layers = tags.GetSortingLayers();
    return position >= 0 && size_t(position) < layers.size() ? layers[size_t(position)].uniqueID : 0;
}
