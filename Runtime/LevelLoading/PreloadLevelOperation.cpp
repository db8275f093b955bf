// PreloadLevelOperation: the loading-thread half and the main-thread integration of a level.
//
// Rules kept: progress is published at the end of each loading step (the preload assets, the shared-assets file, the
// level) rather than per object.
#include "Runtime/LevelLoading/PreloadLevelOperation.h"

#include "Runtime/BaseClasses/Object.h"
#include "Runtime/Files/FileSystem.h"
#include "Runtime/LevelLoading/LevelSteps.h"
#include "Runtime/LevelLoading/PlayerLevelSwitch.h"
#include "Runtime/Log/Log.h"
#include "Runtime/Managers/GameManager.h"
#include "Runtime/Persistence/PersistentManager.h"
#include "Runtime/Persistence/SubstanceServices.h"
#include "Runtime/GfxDevice/TextureServices.h"
#include "Runtime/Resources/PreloadData.h"
#include "Runtime/Serialize/SerializedFile.h"
#include "Runtime/Persistence/SubstanceServices.h"

namespace
{
constexpr int kLightmapSettingsClassID = 157;
constexpr int32_t kPreloadDataLocalID = 1;

// A level's file (or its shared assets) that is there but does not open (empty, cut short, overwritten)
// would load as an empty scene without a word: the load says so. The file's own checks may have logged
// what they found first. Caller holds the persistent manager's lock.
void ReportUnreadableFile(PersistentManager& manager, const std::string& path, const char* role)
{
    if (path.empty() || manager.GetStreamAtPath(path) != nullptr)
        return;
    const std::string absolute = manager.RemapToAbsolutePath(path);
    if (!FileExists(absolute))
        return;
    ErrorString(std::string("The ") + role + " '" + absolute +
                "' could not be read: it is damaged. The level loads without its objects.");
}
}

PreloadLevelOperation* PreloadLevelOperation::LoadLevel(const std::string& levelPath, const std::string& preloadPath,
                                                        int levelIndex, int loadMode, bool mustCompleteNextFrame)
{
    PreloadLevelOperation* operation =
        new PreloadLevelOperation(levelPath, preloadPath, levelIndex, loadMode, mustCompleteNextFrame);
    GetPreloadManager().AddToQueue(operation);
    return operation;
}

PreloadLevelOperation::PreloadLevelOperation(const std::string& levelPath, const std::string& preloadPath,
                                             int levelIndex, int loadMode, bool mustCompleteNextFrame)
    : m_LevelIndex(levelIndex), m_LevelPath(levelPath), m_PreloadPath(preloadPath), m_LoadMode(loadMode),
      m_MustCompleteNextFrame(mustCompleteNextFrame), m_Queue(VORNA_MEMLABEL(BaseObject))
{
}

void PreloadLevelOperation::ChooseLevelObjects(std::vector<int32_t>& pathIDs)
{
    PersistentManager& manager = *GetPersistentManager();
    manager.Lock();
    ReportUnreadableFile(manager, m_PreloadPath, "level's shared assets file");
    ReportUnreadableFile(manager, m_LevelPath, "level file");
    if (SerializedFile* file = manager.GetStreamAtPath(m_LevelPath))
    {
        std::vector<int32_t> all;
        file->GetAllObjectIDs(all);
        for (int32_t pathID : all)
        {
            const int classID = file->GetClassID(pathID);
            if (IsDerivedFrom(classID, GlobalGameManager::kClassID))
                continue;
            if (IsDerivedFrom(classID, LevelGameManager::kClassID) && m_LoadMode == kLoadLevelAdditive &&
                !IsDerivedFrom(classID, kLightmapSettingsClassID))
                continue;
            pathIDs.push_back(pathID);
        }
    }
    manager.Unlock();
}

void PreloadLevelOperation::Perform()
{
    PersistentManager& manager = *GetPersistentManager();
    // The procedural-material system has no load generations in this build (it does not exist yet).

    if (!m_PreloadPath.empty())
    {
        const int id = manager.GetInstanceIDFromPathAndFileID(m_PreloadPath, kPreloadDataLocalID);
        Object* object = FindObjectByInstanceIDLocked(id);
        if (object == nullptr)
            object = manager.LoadObjectThreaded(id);
        if (object != nullptr && object->IsDerivedFrom(PreloadData::kClassID))
            for (const PPtr<Object>& asset : static_cast<PreloadData*>(object)->m_Assets)
                m_PreloadAssets.push_back(asset.GetInstanceID());
    }

    std::vector<int32_t> levelPathIDs;
    if (!m_LevelPath.empty())
        ChooseLevelObjects(levelPathIDs);

    float progress = 0.0f;
    LoadProgress record;
    record.output = &progress;
    record.scale = 0.9f;
    record.total = static_cast<float>(m_PreloadAssets.size() + levelPathIDs.size());
    record.done = 0.0f;
    // The manager writes through the record's output; the operation's own progress follows it.
    struct ProgressMirror
    {
        PreloadLevelOperation* operation;
        float* value;
        void Publish() { operation->SetProgress(*value); }
    } mirror{this, &progress};

    if (!m_PreloadAssets.empty())
        manager.LoadObjectsThreaded(m_PreloadAssets.data(), static_cast<int>(m_PreloadAssets.size()), &record);
    mirror.Publish();

    if (!m_LevelPath.empty())
    {
        if (!m_PreloadPath.empty())
            manager.LoadFileCompletelyThreaded(m_PreloadPath, nullptr, nullptr, -1, false, &record);
        mirror.Publish();
        manager.AllowIntegrationAndWait();

        manager.Lock();
        std::vector<int32_t> instanceIDs(levelPathIDs.size(), 0);
        if (!levelPathIDs.empty())
            manager.LoadFileCompletelyThreaded(m_LevelPath, levelPathIDs.data(), instanceIDs.data(),
                                               static_cast<int>(levelPathIDs.size()), true, &record);
        manager.MoveThreadedObjectsToPostLoadQueue(m_Queue);
        manager.Unlock();
        // Procedural materials read here queued their linking: the level waits until that work is done.
        WaitForSubstanceIdle();
        SetProgress(0.9f);
        return;
    }

    manager.AllowIntegrationAndWait();
    SetProgress(1.0f);
    SetDone();
}

void PreloadLevelOperation::IntegrateMainThread()
{
    ProcessQueuedTextureUploads();
    if (!m_LevelPath.empty())
    {
        switch (m_LoadMode)
        {
        case kLoadLevelSingle:
            PlayerLoadLevelFromThread(m_LevelIndex, m_LevelPath, m_Queue);
            break;
        case kLoadLevelAdditive:
            LoadAdditiveLevelFromQueue(m_LevelPath, m_Queue);
            break;
        default:
            LoadMainDataFromQueue(m_Queue);
            break;
        }
    }
    else
        GetPersistentManager()->IntegrateAllThreadedObjects();
    std::vector<int32_t>().swap(m_PreloadAssets);
    m_Queue.ClearAll();
    SetProgress(1.0f);
    SetDone();
}
