// What the engine asks of the social platform (Game Center): the player loop's delivery of queued
// callbacks, and the operations behind the script API's internal calls. The shell's Game Center bridge
// (Classes/GameCenter) installs the table; an executable without it has no social platform (the loop
// delivers nothing, the natives answer as for an unavailable platform). Main thread only.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "Runtime/Core/ServiceTable.h"

struct SocialServices
{
    static constexpr const char* kServiceName = "social services";

    // Runs user code (the scripts' callbacks): at most one queued callback a frame.
    void (*PumpGameCenterCallbacks)();

    // The local player.
    void (*authenticate)();
    bool (*isAuthenticated)();
    std::string (*userName)();
    std::string (*userID)();
    bool (*isUnderage)();
    // The managed texture of the player's photo (a placeholder when there is none).
    void* (*userImage)();
    void (*loadFriends)();
    void (*loadUsers)(const std::vector<std::string>& ids);
    // Achievements.
    void (*loadAchievementDescriptions)();
    void (*loadAchievements)();
    void (*reportProgress)(const std::string& identifier, double percent);
    void (*resetAllAchievements)();
    void (*showDefaultAchievementBanner)(bool show);
    void (*showAchievementsUI)();
    // Scores and leaderboards. A null leaderboard id shows every leaderboard.
    void (*reportScore)(int64_t score, const std::string& category);
    void (*loadScores)(const std::string& category);
    void (*showLeaderboardUI)(const std::string* category, int32_t timeScope);
    // A leaderboard request of a managed GcLeaderboard (which keeps the handle): made, loaded, asked
    // whether it is loading, destroyed. With ids, the request ranks only those players.
    intptr_t (*newLeaderboard)(void* managedLeaderboard, const std::vector<std::string>* playerIDs);
    void (*loadLeaderboardScores)(intptr_t handle, const std::string& category, int32_t from, int32_t count,
                                  int32_t playerScope, int32_t timeScope);
    bool (*leaderboardLoading)(intptr_t handle);
    void (*destroyLeaderboard)(intptr_t handle);
};

inline void InstallSocialServices(const SocialServices* table) { ServiceTable<SocialServices>::Install(table); }
inline const SocialServices* FindSocialServices() { return ServiceTable<SocialServices>::Find(); }

inline void PumpGameCenterCallbacks()
{
    if (const SocialServices* services = FindSocialServices())
        services->PumpGameCenterCallbacks();
}
