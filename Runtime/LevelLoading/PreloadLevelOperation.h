// Asynchronous level loading: the preload thread reads a level's shared assets and objects, the main
// thread then switches to, adds or (at start-up) integrates the level.
#pragma once

#include <atomic>
#include <cstdint>
#include <string>
#include <vector>

#include "Runtime/Persistence/PreloadManager.h"
#include "Runtime/Serialize/PostLoadQueue.h"

enum LevelLoadMode
{
    kLoadLevelSingle = 0,
    kLoadLevelAdditive = 1,
    kLoadMainData = 2,
};

class PreloadLevelOperation : public PreloadManagerOperation
{
public:
    // Creates and queues the operation; the caller owns one reference.
    static PreloadLevelOperation* LoadLevel(const std::string& levelPath, const std::string& preloadPath,
                                            int levelIndex, int loadMode, bool mustCompleteNextFrame);

    PreloadLevelOperation(const std::string& levelPath, const std::string& preloadPath, int levelIndex, int loadMode,
                          bool mustCompleteNextFrame);

    bool GetActivationAllowed() override { return m_ActivationAllowed.load(); }
    void SetActivationAllowed(bool allowed) override { m_ActivationAllowed.store(allowed); }
    void Perform() override;
    void IntegrateMainThread() override;
    bool HasIntegrateMainThread() override { return !m_LevelPath.empty(); }
    bool MustCompleteNextFrame() override { return m_MustCompleteNextFrame; }

    int GetLevelIndex() const { return m_LevelIndex; }
    const std::vector<int32_t>& GetPreloadAssetIDs() const { return m_PreloadAssets; }

private:
    // The level file's local ids to read: global managers never; level managers only in single and
    // main-data loads, except the lightmap settings, which an additive load also brings.
    void ChooseLevelObjects(std::vector<int32_t>& pathIDs);

    std::atomic<bool> m_ActivationAllowed{true};
    std::vector<int32_t> m_PreloadAssets;
    int m_LevelIndex = -1;
    std::string m_LevelPath;
    std::string m_PreloadPath;
    int m_LoadMode = kLoadLevelSingle;
    bool m_MustCompleteNextFrame = false;
    PostLoadQueue m_Queue;
};
