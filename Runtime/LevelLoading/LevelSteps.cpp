// Level integration steps and the destruction of the old level.
//
// Rules kept: `MergeLoadedLightmapSettings` merges an added level's lightmap settings into the scene's through the
// camera services (`PrepareLightmapMerge`, `AppendLoadedLightmaps`), sends "ShiftLightmapIndex" to the added
// "Terrain" behaviours, then destroys the loaded object (it used to destroy it without merging, and the added level
// lost its lightmaps).
#include "Runtime/LevelLoading/LevelSteps.h"

#include <chrono>
#include <unordered_set>
#include <vector>

#include "Runtime/AssetCollection/UnloadUnusedAssets.h"
#include "Runtime/BaseClasses/EngineCallbackLists.h"
#include "Runtime/BaseClasses/Object.h"
#include "Runtime/GameCode/DelayedCallManager.h"
#include "Runtime/GameObjects/GameObject.h"
#include "Runtime/GfxDevice/GfxDevice.h"
#include "Runtime/GameObjects/GameObjectServices.h"
#include "Runtime/GameObjects/MessageHandler.h"
#include "Runtime/GameObjects/MessageIdentifier.h"
#include "Runtime/Audio/AudioServices.h"
#include "Runtime/Interfaces/CameraServices.h"
#include "Runtime/BaseClasses/ScriptingBridge.h"
#include "Runtime/Camera/ParticleServices.h"
#include "Runtime/GfxDevice/ShaderServices.h"
#include "Runtime/Text/TextServices.h"
#include "Runtime/LevelLoading/PlayerShellServices.h"
#include "Runtime/Log/Log.h"
#include "Runtime/Managers/ManagerContext.h"
#include "Runtime/Managers/ManagerLoading.h"
#include "Runtime/Persistence/PersistentManager.h"
#include "Runtime/Resources/BuiltinResourceRegistry.h"
#include "Runtime/Serialize/PostLoadQueue.h"
#include "Runtime/Settings/QualitySettings.h"
#include "Runtime/Transform/Transform.h"

namespace
{
// Turns a queue of loaded objects into a running level, and tears the old level down. The three
// load paths register the queue's objects and then awake them through AwakeLoadedLevel; the single
// and main-data paths collect managers in between, and the additive path merges lightmap settings
// afterwards. The single path ends with the engine-wide refresh, of which main data runs only the
// last three steps. DestroyWorld is a separate step that no load path here calls. Objects are held
// as instance ids and looked up again before use, since an earlier step may have destroyed them.
constexpr int kLightmapSettingsClassID = 157;
constexpr int kDelayedCallsAfterLoad = 16;

void AwakePhysicsManager()
{
    if (Object* physics = GetManagerFromTable(kPhysicsManager))
        physics->AwakeAfterLoad(kDefaultAwakeFromLoad);
}

constexpr int kGameObjectsAndComponentsList = 4;
constexpr int kScriptComponentsList = 7;
constexpr int kMonoBehaviourClassID = 114;
constexpr int kMonoScriptClassID = 115;

// Tells the added level's behaviours of the built-in "Terrain" script (with no such script, the behaviours
// without one) that their lightmap indices move up by `offset`.
void ShiftTerrainLightmapIndices(PostLoadQueue& queue, int offset)
{
    Object* terrain = GetBuiltinResourceRegistry().GetResource(kMonoScriptClassID, "Terrain");
    const int32_t terrainID = terrain != nullptr ? terrain->GetInstanceID() : 0;
    for (const PostLoadQueue::Item& item : queue.GetList(kScriptComponentsList))
    {
        Object* object = FindObjectByInstanceID(item.instanceID);
        // The class check also covers the cast to Component in the next test.
        if (object == nullptr || !object->IsDerivedFrom(kMonoBehaviourClassID))
            continue;
        if (MonoBehaviourGetScriptInstanceID(*static_cast<Component*>(object)) != terrainID)
            continue;
        MessageData data;
        data.SetInt(offset);
        SendNativeMessage(*object, kShiftLightmapIndex, data);
    }
}

void RunDelayedCallsAfterLoad()
{
    Object* manager = GetManagerFromTable(kDelayedCallManager);
    // The table hands out plain Object pointers, so the class is checked before the cast.
    if (manager != nullptr && manager->IsDerivedFrom(DelayedCallManager::kClassID))
        static_cast<DelayedCallManager*>(manager)->Update(kDelayedCallsAfterLoad);
}

void ApplyQualitySettings()
{
    if (QualitySettings* settings = GetQualitySettings())
        settings->ApplySettings();
}
}

void AwakeLoadedLevel(const std::string& levelPath, PostLoadQueue& queue)
{
    PersistentManager* manager = GetPersistentManager();
    // The stream is closed before the awake below, so awake code runs with the level file already
    // unloaded. A level held in memory or in the cache keeps its stream.
    if (manager != nullptr && !manager->IsStreamLoadedFromMemoryOrCache(levelPath))
        manager->UnloadStream(levelPath);
    if (manager != nullptr)
        manager->AwakePostLoadQueue(queue);
    else
        queue.AwakeAll(kDidLoadThreaded);
}

void LoadLevelFromQueue(const std::string& levelPath, PostLoadQueue& queue)
{
    queue.RegisterAll();
    CollectManagersFromLoadedObjects(&queue);
    AwakeLoadedLevel(levelPath, queue);
    FinishLevelLoad();
}

void LoadAdditiveLevelFromQueue(const std::string& levelPath, PostLoadQueue& queue)
{
    // The current level stays, so this path neither collects managers nor runs FinishLevelLoad: no
    // asset unload, garbage collection or delayed calls happen here.
    queue.RegisterAll();
    AwakeLoadedLevel(levelPath, queue);
    MergeLoadedLightmapSettings(queue);
}

void LoadMainDataFromQueue(PostLoadQueue& queue)
{
    // The old level managers go before the new ones are registered and collected; done later, this
    // could destroy managers that have just been loaded.
    DestroyLevelManagers();
    queue.RegisterAll();
    CollectManagersFromLoadedObjects(&queue);
    AwakeLoadedLevel("mainData", queue);
    AwakePhysicsManager();
    RunDelayedCallsAfterLoad();
    ApplyQualitySettings();
}

void FinishLevelLoad()
{
    UnloadUnusedAssets(true);
    FlushTextMeshCache();
    EvictSceneObjectCache(0);
    // Without a graphics device there is no state to invalidate, and the other refresh steps still
    // run.
    if (IsGfxDevice())
        GetGfxDevice().InvalidateState();
    ScriptingCollectGarbage();
    UpdateParticlesAfterLevelLoad();
    // LoadMainDataFromQueue ends with the same three steps in the same order, so a change here
    // probably belongs there too.
    AwakePhysicsManager();
    RunDelayedCallsAfterLoad();
    ApplyQualitySettings();
}

void MergeLoadedLightmapSettings(PostLoadQueue& queue)
{
    if (!IsClassRegistered(kLightmapSettingsClassID))
        return;
    // Only the first settings object found is handled. The return at the end of the body leaves
    // the loop straight after the destruction, so the list is not walked any further.
    for (const PostLoadQueue::Item& item : queue.GetList(0))
    {
        Object* object = FindObjectByInstanceID(item.instanceID);
        if (object == nullptr || !object->IsDerivedFrom(kLightmapSettingsClassID))
            continue;
        // The added level's lightmaps join the scene's before its settings go (they were only destroyed,
        // which left the added renderers pointing at the scene's own lightmaps).
        const CameraServices* services = ServiceTable<CameraServices>::Find();
        // Without this camera service the merge is skipped, but the loaded settings object is
        // still destroyed below.
        if (services != nullptr && services->PrepareLightmapMerge != nullptr)
        {
            std::vector<int32_t> objectIDs;
            for (const PostLoadQueue::Item& added : queue.GetList(kGameObjectsAndComponentsList))
                objectIDs.push_back(added.instanceID);
            const int offset = services->PrepareLightmapMerge(*object, objectIDs.data(), objectIDs.size());
            // The result selects the work. With 3, terrain indices move up by 3 and the lightmaps
            // are appended; with 0 they are appended without a shift; a negative result does
            // neither.
            if (offset > 0)
                ShiftTerrainLightmapIndices(queue, offset);
            if (offset >= 0)
                services->AppendLoadedLightmaps(*object);
        }
        DestroyObjectImmediate(object, false);
        return;
    }
}

void DestroyWorld()
{
    const auto start = std::chrono::steady_clock::now();

    // Ids are kept instead of pointers because destroying one object takes its hierarchy along,
    // which would leave pointers to its children dangling.
    std::vector<int32_t> candidates;
    FindInstanceIDsOfType(GameObject::kClassID, &candidates, false);
    std::vector<int32_t> destroyable;
    for (int32_t id : candidates)
        if (Object* object = FindObjectByInstanceID(id))
            if (!object->IsPersistent() && (object->GetHideFlags() & kDontSave) == 0 &&
                !IsKeptAcrossLevelLoads(*static_cast<GameObject*>(object)))
                destroyable.push_back(id);

    // A kept object under a parent that goes is taken out from under it first (a root at the same world
    // pose), so that destroying the parent's hierarchy does not take the kept object and its children along.
    const std::unordered_set<int32_t> doomed(destroyable.begin(), destroyable.end());
    for (int32_t id : candidates)
    {
        // From here on only kept objects remain. Persistent ones are passed over below and stay
        // where they are.
        if (doomed.count(id) != 0)
            continue;
        Object* object = FindObjectByInstanceID(id);
        if (object == nullptr || object->IsPersistent() || !object->IsDerivedFrom(GameObject::kClassID))
            continue;
        Transform* transform = static_cast<GameObject*>(object)->GetTransformPtr();
        Transform* parent = transform != nullptr ? transform->GetParent() : nullptr;
        GameObject* parentObject = parent != nullptr ? parent->GetGameObjectPtr() : nullptr;
        // Checking the direct parent is enough. If A goes and its child B and grandchild C are
        // kept, B becomes a root and C moves with it; if A and B go and only C is kept, C is
        // detached from B.
        if (parentObject != nullptr && doomed.count(parentObject->GetInstanceID()) != 0)
            transform->SetParent(nullptr, kWorldPositionStays);
    }

    // Roots go first and take their children along, whose ids then no longer resolve and are
    // skipped. A destroyable object under a kept parent still has a parent here, so it is left for
    // the next loop.
    for (int32_t id : destroyable)
    {
        Object* object = FindObjectByInstanceID(id);
        if (object == nullptr || !object->IsDerivedFrom(GameObject::kClassID))
            continue;
        Transform* transform = static_cast<GameObject*>(object)->GetTransformPtr();
        if (transform == nullptr || transform->GetParent() == nullptr)
            DestroyObjectImmediate(object, false);
    }
    // Children whose root was kept.
    for (int32_t id : destroyable)
        if (Object* object = FindObjectByInstanceID(id))
            DestroyObjectImmediate(object, false);

    // The managers go after the game objects, and the scene-unloaded callbacks run after both, so
    // listeners see the old level already gone.
    for (int32_t id : CollectLevelManagerIDs())
        if (Object* manager = FindObjectByInstanceID(id))
            DestroyObjectImmediate(manager, false);

    GetEngineCallbackLists().lists[kCallbacksSceneUnloaded].CallAll();

    const int64_t nanoseconds =
        std::chrono::duration_cast<std::chrono::nanoseconds>(std::chrono::steady_clock::now() - start).count();
    // Scaled in double before narrowing, so the large integer count is not rounded to float first.
    // For example, 2500000 ns becomes 0.0025 s and is logged as 2.5 ms.
    const float seconds = static_cast<float>(static_cast<double>(nanoseconds) * 1e-9);
    LogToConsole("UnloadTime: %f ms\n", seconds * 1000.0f);
}
