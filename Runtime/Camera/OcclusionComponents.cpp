// The scene settings' occlusion data and the occlusion area and portal components, and the hooks through which
// the renderer scene reads them.
//
// Rules kept: the scene settings' clean-up leaves the renderer scene alive, since renderers removed after the level
// manager went would otherwise reach a scene made again.
#include "Runtime/Camera/OcclusionComponents.h"

#include "Platform/Occlusion/OcclusionKit.h"
#include "Runtime/Culling/RendererScene.h"
#include "Runtime/GameObjects/GameObject.h"
#include "Runtime/Log/Log.h"
#include "Runtime/Managers/ManagerContext.h"
#include "Runtime/Mesh/Renderer.h"

namespace OcclusionComponentsImpl
{
// Returns null for id 0, for an id that is not in memory and for an object of another class. The
// class test comes before the static_cast, which checks nothing itself, so a saved id that now
// names some other object is not misread as a T.
template <class T>
T* LoadedAs(int32_t instanceID)
{
    // Only objects already in memory: a rebuild never loads anything.
    Object* object = instanceID != 0 ? FindObjectByInstanceID(instanceID) : nullptr;
    return object != nullptr && object->IsDerivedFrom(T::kClassID) ? static_cast<T*>(object) : nullptr;
}

// An id without a loaded renderer gives the invalid handle, so a baked list may name renderers
// that are absent now.
SceneHandle LoadedRendererHandle(int32_t instanceID)
{
    const Renderer* renderer = LoadedAs<Renderer>(instanceID);
    return renderer != nullptr ? renderer->GetSceneHandle() : kInvalidSceneHandle;
}

// Tells the portal which gate it drives, so that later SetOpen calls reach the scene, and reports
// its present state. On false, *open is left untouched, so the caller must look at the result
// first.
bool AssignPortal(int32_t instanceID, int32_t gateIndex, bool* open)
{
    OcclusionPortal* portal = LoadedAs<OcclusionPortal>(instanceID);
    if (portal == nullptr)
        return false;
    portal->SetPortalIndex(gateIndex);
    *open = portal->IsOpen();
    return true;
}
} // namespace OcclusionComponentsImpl

using namespace OcclusionComponentsImpl;

// Fills out with pointers into the settings' own id vectors, not copies. They hold until the next
// call, which refills the vectors, or until the settings object goes. False, with out unchanged,
// when there is no manager or no baked data.
bool SceneOcclusionSource(OcclusionLayoutSource& out)
{
    SceneSettings* settings = GetSceneSettings();
    if (settings == nullptr || settings->m_OcclusionData == nullptr)
        return false;
    settings->m_ObjectIDs.clear();
    // Each entry adds one id, null references included, so position i here is still entry i of the
    // stored array.
    for (const PPtr<Renderer>& renderer : settings->m_PVSObjectsArray)
        settings->m_ObjectIDs.push_back(renderer.GetInstanceID());
    settings->m_PortalIDs.clear();
    for (const PPtr<OcclusionPortal>& portal : settings->m_PVSPortalsArray)
        settings->m_PortalIDs.push_back(portal.GetInstanceID());
    out.data = settings->m_OcclusionData;
    out.objectIDs = settings->m_ObjectIDs.data();
    out.objectCount = settings->m_ObjectIDs.size();
    out.portalIDs = settings->m_PortalIDs.data();
    out.portalCount = settings->m_PortalIDs.size();
    return true;
}

namespace OcclusionComponentsImpl
{
// Built once with static lifetime, because InitializeClass hands out its address rather than a
// copy.
const OcclusionSceneHooks kHooks = [] {
    OcclusionSceneHooks hooks;
    hooks.getSource = &SceneOcclusionSource;
    hooks.rendererHandle = &LoadedRendererHandle;
    hooks.assignPortal = &AssignPortal;
    return hooks;
}();
} // namespace OcclusionComponentsImpl

std::vector<uint8_t> GetOcclusionBytes(const occlusion::Data* data)
{
    const uint8_t* bytes = occlusion::GetDataBytes(data);
    return bytes != nullptr ? std::vector<uint8_t>(bytes, bytes + occlusion::GetDataSize(data)) : std::vector<uint8_t>();
}

// ---- SceneSettings ----

SceneSettings::~SceneSettings()
{
    // The scene is told before the data is freed, and only when it is reading this very blob.
    // Settings whose data was never taken up leave the current layout alone.
    if (RendererScene* scene = GetRendererScenePtr())
        if (m_OcclusionData != nullptr && scene->GetOcclusionData() == m_OcclusionData)
            scene->SetOcclusionDirty();
    ReleaseData();
}

void SceneSettings::InitializeClass()
{
    RendererScene::Create();
    SetOcclusionSceneHooks(&kHooks);
}

void SceneSettings::CleanupClass() { SetOcclusionSceneHooks(nullptr); }

// Marks the layout dirty even when no blob was in use before: SetOcclusionBlob does so only for
// data the scene already reads, so newly loaded data would otherwise go unnoticed.
void SceneSettings::AwakeAfterLoad(int awakeMode)
{
    LevelGameManager::AwakeAfterLoad(awakeMode);
    GetRendererScene().SetOcclusionDirty();
}

// Clearing the pointer keeps the destructor or the next SetOcclusionBlob from releasing the same
// data twice.
void SceneSettings::ReleaseData()
{
    occlusion::ReleaseData(m_OcclusionData);
    m_OcclusionData = nullptr;
}

bool SceneSettings::SetOcclusionBlob(const std::vector<uint8_t>& bytes)
{
    // The scene must not keep reading data that goes now.
    if (RendererScene* scene = GetRendererScenePtr())
        if (m_OcclusionData != nullptr && scene->GetOcclusionData() == m_OcclusionData)
            scene->SetOcclusionDirty();
    // The old data goes before the new bytes are examined, so a rejected blob does not bring the
    // previous one back.
    ReleaseData();
    // No bytes is a valid state, a scene without a bake, and counts as success.
    if (bytes.empty())
        return true;
    occlusion::Data* data = occlusion::LoadData(bytes.data(), bytes.size());
    if (data == nullptr || occlusion::CheckData(data) != 0)
    {
        WarningString("Loading deprecated Occlusion Culling is not supported. Please rebake the occlusion culling data.");
        occlusion::ReleaseData(data);
        return false;
    }
    m_OcclusionData = data;
    return true;
}

SceneSettings* GetSceneSettings()
{
    return static_cast<SceneSettings*>(GetManagerOfClassFromTable(kSceneSettings, SceneSettings::kClassID));
}

// ---- OcclusionArea ----

void OcclusionArea::Reset()
{
    // A newly constructed area has size zero; Reset gives it a 1 x 1 x 1 box around its centre
    // instead.
    Component::Reset();
    m_Size = Vector3f(1.0f, 1.0f, 1.0f);
    m_Center = Vector3f(0.0f, 0.0f, 0.0f);
    m_IsViewVolume = true;
}

// ---- OcclusionPortal ----

bool OcclusionPortal::IsOpen() const
{
    // A portal is closed in one case only: its game object exists and is active, and m_Open is
    // false. Switching the object off therefore never leaves a view blocked.
    const GameObject* gameObject = GetGameObjectPtr();
    return gameObject == nullptr || !gameObject->IsActive() || m_Open;
}

void OcclusionPortal::SetOpen(bool open)
{
    // The flag is kept even while the index is -1, meaning no gate is assigned; AssignPortal reads
    // it later through IsOpen. The scene gets IsOpen() rather than the argument, so SetOpen(false)
    // on an inactive object still sends open.
    m_Open = open;
    if (m_PortalIndex != -1)
        GetRendererScene().SetPortalState(m_PortalIndex, IsOpen());
}

void OcclusionPortal::AwakeAfterLoad(int awakeMode)
{
    Component::AwakeAfterLoad(awakeMode);
    if (m_PortalIndex != -1)
        GetRendererScene().SetPortalState(m_PortalIndex, IsOpen());
}

// Sends open outright instead of asking IsOpen, whose answer would be m_Open if the game object
// still counted as active at this point.
void OcclusionPortal::Deactivate(DeactivateOperation)
{
    if (m_PortalIndex != -1)
        GetRendererScene().SetPortalState(m_PortalIndex, true);
}

// Of the registrations below, only that of SceneSettings names init and clean-up functions: the
// hooks belong to the class, not to one instance.
VORNA_IMPLEMENT_OBJECT_TRANSFERS(SceneSettings)
VORNA_IMPLEMENT_OBJECT_TRANSFERS(OcclusionArea)
VORNA_IMPLEMENT_OBJECT_TRANSFERS(OcclusionPortal)
VORNA_REGISTER_CLASS(SceneSettings, LevelGameManager, kConcrete, .init = &SceneSettings::InitializeClass,
                     .cleanup = &SceneSettings::CleanupClass)
VORNA_REGISTER_CLASS(OcclusionArea, Component, kConcrete)
VORNA_REGISTER_CLASS(OcclusionPortal, Component, kConcrete)
