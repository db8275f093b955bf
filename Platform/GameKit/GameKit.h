// The game service kit of this host: a local player signed in to the device's game service, other players
// and friends, achievements with their descriptions, and leaderboards with ranked scores. The service runs
// in process; every request answers later through its completion handler, when the host runs the kit's
// completions (`RunCompletions`, once a frame on the main thread), one handler at a time in request order,
// as a network-backed service would answer from its own queue. Requests may be made from any thread.
//
// A process has a kit only when the host is signed in to a game service: `GameKit::Load` looks the kit up
// once and answers null otherwise. On this host the account comes from the setting
// VORNA_GAME_CENTER_PLAYER ("playerID:alias"), or from `ConfigureGameKit` (called before the first Load;
// tests and tools). Without either, the process has no game service.
#pragma once

#include <atomic>
#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

namespace gamekit
{

struct Error
{
    std::string description;
};
using OptionalError = std::optional<Error>;

struct PlayerRecord
{
    std::string playerID;
    std::string alias;
    bool underage = false;
    // The player's photo as PNG bytes; empty when the player has none (loading it fails).
    std::vector<uint8_t> photoPng;
    // The ids of the player's friends.
    std::vector<std::string> friends;
};

struct AchievementDescriptionRecord
{
    std::string identifier;
    std::string title;
    std::string achievedDescription;
    std::string unachievedDescription;
    bool hidden = false;
    int32_t maximumPoints = 0;
    // PNG bytes; empty when the description has no image (loading it fails).
    std::vector<uint8_t> imagePng;
};

struct AchievementRecord
{
    std::string identifier;
    double percentComplete = 0.0;
    bool hidden = false;
    // Seconds since 1970-01-01 UTC.
    int64_t lastReportedDate = 0;
    bool showsCompletionBanner = false;
    bool Completed() const { return percentComplete >= 100.0; }
};

struct ScoreRecord
{
    std::string category;
    int64_t value = 0;
    // Seconds since 1970-01-01 UTC.
    int64_t date = 0;
    std::string formattedValue;
    std::string playerID;
    int32_t rank = 0;
};

struct LeaderboardSetup
{
    std::string category;
    std::string title;
};

// Everything the service knows: the local player (the first player), the other players, the
// achievement descriptions, the local player's achievements, the leaderboards and their scores.
struct GameKitSetup
{
    PlayerRecord localPlayer;
    std::vector<PlayerRecord> otherPlayers;
    std::vector<AchievementDescriptionRecord> descriptions;
    std::vector<AchievementRecord> achievements;
    std::vector<LeaderboardSetup> leaderboards;
    std::vector<ScoreRecord> scores;
    // Whether the player must pass the sign-in screen before the first authentication completes.
    bool signInScreenFirst = false;
    // Whether the local player is signed in when the kit loads.
    bool signedIn = false;
    // Request names ("authenticate", "friends", "players", "photo", "descriptions", "descriptionImage",
    // "achievements", "reportAchievement", "resetAchievements", "reportScore", "scores") that fail.
    std::vector<std::string> failingRequests;
};

// Time scopes and player scopes of a leaderboard query.
enum TimeScope : int32_t
{
    kTimeScopeToday = 0,
    kTimeScopeWeek = 1,
    kTimeScopeAllTime = 2,
};
enum PlayerScope : int32_t
{
    kPlayerScopeGlobal = 0,
    kPlayerScopeFriendsOnly = 1,
};

class GameKit;

// One leaderboard request: what to load, and its answer. Loading is true from LoadScores until its
// handler has run.
class Leaderboard
{
public:
    struct Result
    {
        std::vector<ScoreRecord> scores;
        std::optional<ScoreRecord> localPlayerScore;
        uint32_t maxRange = 0;
        std::string title;
    };

    std::string category;
    int32_t timeScope = kTimeScopeAllTime;
    int32_t playerScope = kPlayerScopeGlobal;
    // Ranks from rangeLocation (1-based), rangeLength of them.
    int32_t rangeLocation = 1;
    int32_t rangeLength = 10;
    // When not empty, the request ranks only these players.
    std::vector<std::string> playerIDs;

    bool IsLoading() const;
    void LoadScores(std::function<void(const Result&, const OptionalError&)> handler);

private:
    friend class GameKit;
    explicit Leaderboard(GameKit& kit) : m_Kit(kit) {}
    GameKit& m_Kit;
    std::shared_ptr<std::atomic_bool> m_Loading = std::make_shared<std::atomic_bool>(false);
};

// A screen of the service shown over the game (the sign-in, achievement and leaderboard screens). The
// service closes it when the player is done; its finish handler then runs on the main thread's next
// `PollScreens`.
enum class ScreenKind
{
    kSignIn,
    kAchievements,
    kLeaderboard,
};

class GameKit
{
public:
    // The process's kit, looked up once; null when the host has no game service account.
    static GameKit* Load();

    bool IsLocalPlayerAuthenticated() const;
    std::string LocalPlayerAlias() const;
    std::string LocalPlayerID() const;
    bool IsLocalPlayerUnderage() const;
    // The ids of the local player's friends (empty while not signed in).
    std::vector<std::string> LocalPlayerFriends() const;

    // The handler gets a sign-in screen to present first (then runs again when the screen closes), or
    // none with the outcome.
    void AuthenticateLocalPlayer(std::function<void(bool signInScreen, const OptionalError&)> handler);
    void LoadPhoto(const std::string& playerID, std::function<void(const std::vector<uint8_t>& png, const OptionalError&)> handler);
    // The ids of the local player's friends.
    void LoadFriends(std::function<void(const std::vector<std::string>& ids, const OptionalError&)> handler);
    // The known players among the ids, in the order asked.
    void LoadPlayers(const std::vector<std::string>& ids,
                     std::function<void(const std::vector<PlayerRecord>&, const OptionalError&)> handler);
    void LoadAchievementDescriptions(std::function<void(const std::vector<AchievementDescriptionRecord>&, const OptionalError&)> handler);
    void LoadDescriptionImage(const std::string& identifier,
                              std::function<void(const std::vector<uint8_t>& png, const OptionalError&)> handler);
    void LoadAchievements(std::function<void(const std::vector<AchievementRecord>&, const OptionalError&)> handler);
    // Stores the achievement's progress for the local player, dated now; a completed achievement stays
    // complete.
    void ReportAchievement(const AchievementRecord& achievement, std::function<void(const OptionalError&)> handler);
    void ResetAchievements(std::function<void(const OptionalError&)> handler);
    // Stores the local player's score; the best score of each player counts in the ranking.
    void ReportScore(const std::string& category, int64_t value, std::function<void(const OptionalError&)> handler);
    std::unique_ptr<Leaderboard> NewLeaderboard();

    // Presents a screen; the handler runs on the main thread once the service has closed it.
    void PresentScreen(ScreenKind kind, const std::string& category, int32_t timeScope, std::function<void()> onFinished);
    // The screens on show, oldest first.
    std::vector<ScreenKind> ScreensOnShow() const;
    // The player closes the screens on show (headless sessions and tests play the player's part).
    void CloseScreens();
    // Main thread, once a frame: runs the finish handlers of closed screens. A closed sign-in screen
    // signs the player in and queues the authentication handler again.
    void PollScreens();

    // Runs the completion handlers due, in request order, including those that handlers queue while this
    // runs; the number run.
    int RunCompletions();
    // The seconds since 1970 the service dates reports with; tests set a fixed clock (0 restores the
    // system clock).
    void SetClockForTesting(int64_t secondsSince1970);

    struct State;
    GameKit(const GameKitSetup& setup);
    ~GameKit();
    GameKit(const GameKit&) = delete;
    GameKit& operator=(const GameKit&) = delete;

private:
    friend class Leaderboard;
    std::unique_ptr<State> m_State;
};

// Sets up the service before the first Load. A call after Load replaces the loaded kit's data and
// sign-in state (tests). Main thread.
void ConfigureGameKit(const GameKitSetup& setup);
// Tests: the next Load answers null (no account), until ConfigureGameKit.
void RemoveGameKitForTesting();

} // namespace gamekit
