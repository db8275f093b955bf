// The in-process game service: its data under one lock, and the queue of completion handlers that
// RunCompletions drains in the order the requests were made.
#include "Platform/GameKit/GameKit.h"

#include <algorithm>
#include <chrono>
#include <cstdlib>
#include <deque>
#include <map>
#include <mutex>

namespace gamekit
{

namespace
{

constexpr const char* kRequestFailed = "The game service could not complete the request.";
constexpr const char* kNotAuthenticated = "The local player is not signed in to the game service.";

} // namespace

// Holds all that the service knows, with one mutex over it. A request does its work at once under
// that lock, on the calling thread; only its answer waits in the queue until RunCompletions. A
// ReportScore followed directly by LoadScores therefore finds the new score even before any
// handler has run. Screens take a second path: PresentScreen adds one, CloseScreens marks it
// closed, and PollScreens removes it and calls back.
struct GameKit::State
{
    mutable std::mutex mutex;
    // Not just the starting values: reported achievements and scores are written into this copy,
    // and later loads read them from it.
    GameKitSetup setup;
    // Taken from the setup at construction and the only sign-in flag consulted after that;
    // setup.signedIn is not updated.
    bool signedIn = false;
    // Seconds since 1970 for Now to answer; 0 means the system clock is used.
    int64_t fixedClock = 0;

    // The completion queue.
    std::deque<std::function<void()>> queue;

    struct Screen
    {
        ScreenKind kind;
        bool closed = false;
        std::function<void()> onFinished;
    };
    std::vector<Screen> screens;
    // The authentication handler waiting behind a sign-in screen.
    std::function<void(bool, const OptionalError&)> pendingAuthentication;

    // Matches the whole request name, case included. Like Refusal, Now and FindPlayer, it takes no
    // lock itself: the caller must already hold the mutex.
    bool Fails(const char* request) const
    {
        return std::find(setup.failingRequests.begin(), setup.failingRequests.end(), request) != setup.failingRequests.end();
    }
    // Why a request is refused, if it is: a signed-out player where one is needed, or a failing request.
    OptionalError Refusal(const char* request, bool needsSignIn) const
    {
        // Sign-in is tested first, so a signed-out player gets the authentication message even for
        // a request that is also set to fail.
        if (needsSignIn && !signedIn)
            return Error{kNotAuthenticated};
        if (Fails(request))
            return Error{kRequestFailed};
        return std::nullopt;
    }
    int64_t Now() const
    {
        if (fixedClock != 0)
            return fixedClock;
        return std::chrono::duration_cast<std::chrono::seconds>(std::chrono::system_clock::now().time_since_epoch()).count();
    }
    // The pointer leads into `setup`, so callers copy what they need before they release the lock.
    // The local player is tried first and wins should another record carry the same id. Null for
    // an unknown id.
    const PlayerRecord* FindPlayer(const std::string& id) const
    {
        if (id == setup.localPlayer.playerID)
            return &setup.localPlayer;
        for (const PlayerRecord& player : setup.otherPlayers)
            if (player.playerID == id)
                return &player;
        return nullptr;
    }

    // Takes the mutex itself, and std::mutex is not recursive: a caller still holding it would
    // deadlock. That is why each request closes its locked block, or unlocks by hand, before
    // posting.
    void Post(std::function<void()> handler)
    {
        std::lock_guard<std::mutex> lock(mutex);
        queue.push_back(std::move(handler));
    }
};

GameKit::GameKit(const GameKitSetup& setup) : m_State(std::make_unique<State>())
{
    m_State->setup = setup;
    m_State->signedIn = setup.signedIn;
}

// Defined here, where State is complete; the unique_ptr to it could not be destroyed where State
// is only declared.
GameKit::~GameKit() = default;

// Runs handlers on the calling thread and answers how many ran. It goes on until the queue is
// empty, so a request made inside a handler is answered in the same call: one queued handler that
// makes one further request gives 2.
int GameKit::RunCompletions()
{
    int run = 0;
    for (;;)
    {
        std::function<void()> handler;
        {
            std::lock_guard<std::mutex> lock(m_State->mutex);
            if (m_State->queue.empty())
                return run;
            // Taken out and removed before the lock is released, so the handler runs unlocked and
            // may call the service again, and a nested RunCompletions would not run it a second
            // time.
            handler = std::move(m_State->queue.front());
            m_State->queue.pop_front();
        }
        handler();
        ++run;
    }
}

bool GameKit::IsLocalPlayerAuthenticated() const
{
    std::lock_guard<std::mutex> lock(m_State->mutex);
    return m_State->signedIn;
}

std::string GameKit::LocalPlayerAlias() const
{
    std::lock_guard<std::mutex> lock(m_State->mutex);
    // The setup holds the player's details even while signed out; the check keeps them hidden
    // until sign-in. The string is returned by value, so it stays valid after the lock is gone.
    return m_State->signedIn ? m_State->setup.localPlayer.alias : std::string();
}

std::string GameKit::LocalPlayerID() const
{
    std::lock_guard<std::mutex> lock(m_State->mutex);
    return m_State->signedIn ? m_State->setup.localPlayer.playerID : std::string();
}

bool GameKit::IsLocalPlayerUnderage() const
{
    std::lock_guard<std::mutex> lock(m_State->mutex);
    return m_State->signedIn && m_State->setup.localPlayer.underage;
}

std::vector<std::string> GameKit::LocalPlayerFriends() const
{
    std::lock_guard<std::mutex> lock(m_State->mutex);
    return m_State->signedIn ? m_State->setup.localPlayer.friends : std::vector<std::string>();
}

// Ends in one of three ways: refused, waiting for a sign-in screen, or signed in. The handler's
// flag is true only in the waiting case, and that handler is then called a second time, with
// false, once PollScreens finds the sign-in screen closed. A player already signed in skips the
// screen.
void GameKit::AuthenticateLocalPlayer(std::function<void(bool, const OptionalError&)> handler)
{
    State& state = *m_State;
    std::unique_lock<std::mutex> lock(state.mutex);
    if (state.Fails("authenticate"))
    {
        lock.unlock();
        state.Post([handler] { handler(false, Error{kRequestFailed}); });
        return;
    }
    if (!state.signedIn && state.setup.signInScreenFirst)
    {
        // Stored before the unlock, so a PollScreens on another thread can't find the sign-in
        // state half set. Nothing here puts a screen up: the handler's true answer is the caller's
        // cue, and a kSignIn screen has to come through PresentScreen.
        state.pendingAuthentication = handler;
        lock.unlock();
        state.Post([handler] { handler(true, std::nullopt); });
        return;
    }
    state.signedIn = true;
    lock.unlock();
    state.Post([handler] { handler(false, std::nullopt); });
}

// Needs no sign-in. A failing request, an unknown player and an empty photo all give the same
// error, so the handler can't tell them apart.
void GameKit::LoadPhoto(const std::string& playerID, std::function<void(const std::vector<uint8_t>&, const OptionalError&)> handler)
{
    std::vector<uint8_t> png;
    OptionalError error;
    {
        std::lock_guard<std::mutex> lock(m_State->mutex);
        const PlayerRecord* player = m_State->FindPlayer(playerID);
        if (m_State->Fails("photo") || player == nullptr || player->photoPng.empty())
            error = Error{"The player has no photo."};
        else
            png = player->photoPng;
    }
    // The bytes move into the queued handler, which owns them until it has run; later changes to
    // the setup don't reach them.
    m_State->Post([handler, png = std::move(png), error] { handler(png, error); });
}

void GameKit::LoadFriends(std::function<void(const std::vector<std::string>&, const OptionalError&)> handler)
{
    std::vector<std::string> ids;
    OptionalError error;
    {
        std::lock_guard<std::mutex> lock(m_State->mutex);
        error = m_State->Refusal("friends", true);
        if (!error)
            ids = m_State->setup.localPlayer.friends;
    }
    m_State->Post([handler, ids = std::move(ids), error] { handler(ids, error); });
}

void GameKit::LoadPlayers(const std::vector<std::string>& ids,
                          std::function<void(const std::vector<PlayerRecord>&, const OptionalError&)> handler)
{
    // Filled in the order of `ids`. Unknown ids are left out without an error, so the answer can
    // be shorter than the request: three ids with one unknown give two records. An id listed twice
    // gives its record twice.
    std::vector<PlayerRecord> players;
    OptionalError error;
    {
        std::lock_guard<std::mutex> lock(m_State->mutex);
        error = m_State->Refusal("players", false);
        if (!error)
            for (const std::string& id : ids)
                if (const PlayerRecord* player = m_State->FindPlayer(id))
                    players.push_back(*player);
    }
    m_State->Post([handler, players = std::move(players), error] { handler(players, error); });
}

void GameKit::LoadAchievementDescriptions(std::function<void(const std::vector<AchievementDescriptionRecord>&, const OptionalError&)> handler)
{
    std::vector<AchievementDescriptionRecord> descriptions;
    OptionalError error;
    {
        std::lock_guard<std::mutex> lock(m_State->mutex);
        error = m_State->Refusal("descriptions", false);
        if (!error)
            descriptions = m_State->setup.descriptions;
    }
    m_State->Post([handler, descriptions = std::move(descriptions), error] { handler(descriptions, error); });
}

void GameKit::LoadDescriptionImage(const std::string& identifier,
                                   std::function<void(const std::vector<uint8_t>&, const OptionalError&)> handler)
{
    std::vector<uint8_t> png;
    // Starts as the failure and is cleared only when an image is found, so a failing request, an
    // unknown identifier and an empty image share this one error.
    OptionalError error = Error{"The achievement has no image."};
    {
        std::lock_guard<std::mutex> lock(m_State->mutex);
        if (!m_State->Fails("descriptionImage"))
            for (const AchievementDescriptionRecord& description : m_State->setup.descriptions)
                if (description.identifier == identifier && !description.imagePng.empty())
                {
                    png = description.imagePng;
                    error.reset();
                }
    }
    m_State->Post([handler, png = std::move(png), error] { handler(png, error); });
}

void GameKit::LoadAchievements(std::function<void(const std::vector<AchievementRecord>&, const OptionalError&)> handler)
{
    std::vector<AchievementRecord> achievements;
    OptionalError error;
    {
        std::lock_guard<std::mutex> lock(m_State->mutex);
        error = m_State->Refusal("achievements", true);
        if (!error)
            achievements = m_State->setup.achievements;
    }
    m_State->Post([handler, achievements = std::move(achievements), error] { handler(achievements, error); });
}

void GameKit::ReportAchievement(const AchievementRecord& achievement, std::function<void(const OptionalError&)> handler)
{
    OptionalError error;
    {
        std::lock_guard<std::mutex> lock(m_State->mutex);
        error = m_State->Refusal("reportAchievement", true);
        if (!error)
        {
            std::vector<AchievementRecord>& stored = m_State->setup.achievements;
            auto found = std::find_if(stored.begin(), stored.end(),
                                      [&](const AchievementRecord& entry) { return entry.identifier == achievement.identifier; });
            // A first report creates the entry. Inserting can move the vector's storage, so
            // `found` is taken anew from insert.
            if (found == stored.end())
                found = stored.insert(stored.end(), AchievementRecord{achievement.identifier});
            // Progress never goes down and a report counts for at most 100: after 60, a report of
            // 40 leaves 60, and one of 150 gives 100. The banner flag and the date are still
            // replaced when the percentage stays.
            found->percentComplete = std::max(found->percentComplete, std::min(achievement.percentComplete, 100.0));
            found->showsCompletionBanner = achievement.showsCompletionBanner;
            found->lastReportedDate = m_State->Now();
        }
    }
    m_State->Post([handler, error] { handler(error); });
}

void GameKit::ResetAchievements(std::function<void(const OptionalError&)> handler)
{
    OptionalError error;
    {
        std::lock_guard<std::mutex> lock(m_State->mutex);
        error = m_State->Refusal("resetAchievements", true);
        if (!error)
            m_State->setup.achievements.clear();
    }
    m_State->Post([handler, error] { handler(error); });
}

void GameKit::ReportScore(const std::string& category, int64_t value, std::function<void(const OptionalError&)> handler)
{
    OptionalError error;
    {
        std::lock_guard<std::mutex> lock(m_State->mutex);
        error = m_State->Refusal("reportScore", true);
        if (!error)
        {
            ScoreRecord score;
            score.category = category;
            score.value = value;
            score.date = m_State->Now();
            score.playerID = m_State->setup.localPlayer.playerID;
            // Every report is kept, lower ones too. LoadScores picks the best within its time
            // window, so an older high score must not displace a newer, smaller one here.
            m_State->setup.scores.push_back(score);
        }
    }
    m_State->Post([handler, error] { handler(error); });
}

// The leaderboard refers back to this GameKit and uses its State when loading, so it must not
// outlive it.
std::unique_ptr<Leaderboard> GameKit::NewLeaderboard() { return std::unique_ptr<Leaderboard>(new Leaderboard(*this)); }

bool Leaderboard::IsLoading() const { return m_Loading->load(); }

// Filters the stored scores, keeps one per player, ranks them and cuts out the requested range,
// all before returning; the handler gets that snapshot later. The leaderboard's own fields are
// read now, so changing them afterwards affects only the next load.
void Leaderboard::LoadScores(std::function<void(const Result&, const OptionalError&)> handler)
{
    GameKit::State& state = *m_Kit.m_State;
    Result result;
    OptionalError error;
    {
        std::lock_guard<std::mutex> lock(state.mutex);
        const GameKitSetup& setup = state.setup;
        auto board = std::find_if(setup.leaderboards.begin(), setup.leaderboards.end(),
                                  [&](const LeaderboardSetup& entry) { return entry.category == category; });
        if (!state.signedIn)
            error = Error{kNotAuthenticated};
        else if (state.Fails("scores") || board == setup.leaderboards.end())
            error = Error{kRequestFailed};
        else
        {
            const int64_t now = state.Now();
            // In seconds, counted back from now rather than from midnight; -1 means no limit. A
            // score exactly 86400 seconds old still counts for today, one a second older doesn't.
            const int64_t window = timeScope == kTimeScopeToday ? 86400 : timeScope == kTimeScopeWeek ? 7 * 86400 : -1;
            const PlayerRecord& local = setup.localPlayer;
            auto counts = [&](const std::string& player) {
                // An explicit list of players overrides the scope: with ids given, friendship is
                // not looked at.
                if (!playerIDs.empty())
                    return std::find(playerIDs.begin(), playerIDs.end(), player) != playerIDs.end();
                if (playerScope == kPlayerScopeFriendsOnly)
                    return player == local.playerID ||
                           std::find(local.friends.begin(), local.friends.end(), player) != local.friends.end();
                return true;
            };
            // Each player's best score in the window.
            std::map<std::string, ScoreRecord> best;
            for (const ScoreRecord& score : setup.scores)
            {
                if (score.category != category || !counts(score.playerID) || (window >= 0 && now - score.date > window))
                    continue;
                auto entry = best.find(score.playerID);
                // Strictly greater, so of a player's equal scores the one stored first stays, with
                // its date, which then decides ties against other players.
                if (entry == best.end() || score.value > entry->second.value)
                    best[score.playerID] = score;
            }
            std::vector<ScoreRecord> ranked;
            for (auto& entry : best)
                ranked.push_back(entry.second);
            // Higher first; ties by the earlier date, then by player id.
            std::sort(ranked.begin(), ranked.end(), [](const ScoreRecord& a, const ScoreRecord& b) {
                if (a.value != b.value)
                    return a.value > b.value;
                if (a.date != b.date)
                    return a.date < b.date;
                return a.playerID < b.playerID;
            });
            // Ranks start at 1 and are given before the range is cut, so they are places on the
            // whole filtered board. The local player's score is noted even when it falls outside
            // the range.
            for (size_t i = 0; i < ranked.size(); ++i)
            {
                ranked[i].rank = static_cast<int32_t>(i + 1);
                ranked[i].formattedValue = std::to_string(ranked[i].value);
                if (ranked[i].playerID == local.playerID)
                    result.localPlayerScore = ranked[i];
            }
            // The location counts from 1, and anything lower is taken as 1. Location 3 with length
            // 2 gives first = 2 and last = 4, so ranks 3 and 4. A negative length counts as 0, and
            // a range past the end gives no scores, without an error.
            const int64_t first = std::max<int64_t>(rangeLocation, 1) - 1;
            const int64_t last = std::min<int64_t>(first + std::max(rangeLength, 0), static_cast<int64_t>(ranked.size()));
            for (int64_t i = first; i < last; ++i)
                result.scores.push_back(ranked[static_cast<size_t>(i)]);
            // The number of ranked players, not of scores returned, so a caller can tell how far
            // further ranges may go.
            result.maxRange = static_cast<uint32_t>(ranked.size());
            result.title = board->title;
        }
    }
    // Set before posting: another thread may run the handler at once, and setting it afterwards
    // could overwrite that handler's false. It is cleared after the handler returns, so IsLoading
    // still answers true inside it.
    m_Loading->store(true);
    state.Post([handler, result = std::move(result), error, loading = m_Loading] {
        handler(result, error);
        loading->store(false);
    });
}

void GameKit::PresentScreen(ScreenKind kind, const std::string&, int32_t, std::function<void()> onFinished)
{
    std::lock_guard<std::mutex> lock(m_State->mutex);
    m_State->screens.push_back(State::Screen{kind, false, std::move(onFinished)});
}

std::vector<ScreenKind> GameKit::ScreensOnShow() const
{
    std::lock_guard<std::mutex> lock(m_State->mutex);
    std::vector<ScreenKind> kinds;
    for (const State::Screen& screen : m_State->screens)
        if (!screen.closed)
            kinds.push_back(screen.kind);
    return kinds;
}

// Only marks the screens. They vanish from ScreensOnShow at once, but stay stored with their
// callbacks until PollScreens collects them.
void GameKit::CloseScreens()
{
    std::lock_guard<std::mutex> lock(m_State->mutex);
    for (State::Screen& screen : m_State->screens)
        screen.closed = true;
}

// Collects closed screens under the lock and calls back after releasing it, so a callback may
// present another screen or make a request. onFinished runs directly in this call, in the order
// the screens were presented, while the authentication answer goes through the queue and waits for
// RunCompletions. The player already counts as signed in when onFinished runs.
void GameKit::PollScreens()
{
    std::vector<State::Screen> closed;
    std::function<void(bool, const OptionalError&)> authentication;
    {
        std::lock_guard<std::mutex> lock(m_State->mutex);
        auto& screens = m_State->screens;
        for (auto it = screens.begin(); it != screens.end();)
        {
            if (!it->closed)
            {
                ++it;
                continue;
            }
            if (it->kind == ScreenKind::kSignIn && m_State->pendingAuthentication)
            {
                m_State->signedIn = true;
                authentication = std::move(m_State->pendingAuthentication);
                // A moved-from std::function is not guaranteed to be empty; clearing it keeps a
                // second closed sign-in screen from answering again.
                m_State->pendingAuthentication = nullptr;
            }
            closed.push_back(std::move(*it));
            // erase gives the next element, so the loop advances only for screens that stay.
            it = screens.erase(it);
        }
    }
    for (State::Screen& screen : closed)
        if (screen.onFinished)
            screen.onFinished();
    if (authentication)
        m_State->Post([authentication] { authentication(false, std::nullopt); });
}

void GameKit::SetClockForTesting(int64_t secondsSince1970)
{
    std::lock_guard<std::mutex> lock(m_State->mutex);
    m_State->fixedClock = secondsSince1970;
}

namespace
{

struct Registry
{
    std::mutex mutex;
    // True once the setting has been read or a kit was configured or removed; from then on Load
    // leaves the environment alone.
    bool looked = false;
    std::unique_ptr<GameKit> kit;
};

Registry& GetRegistry()
{
    static Registry registry;
    return registry;
}

// "playerID:alias" from the setting; false when it is absent or malformed.
bool SetupFromSetting(GameKitSetup& setup)
{
    const char* value = std::getenv("VORNA_GAME_CENTER_PLAYER");
    if (value == nullptr)
        return false;
    const std::string text(value);
    const size_t colon = text.find(':');
    // Both parts must be non-empty: ":Ann" and "p1:" are refused. Only the first colon splits, so
    // "p1:Ann:B" gives the id "p1" and the alias "Ann:B".
    if (colon == std::string::npos || colon == 0 || colon + 1 == text.size())
        return false;
    setup.localPlayer.playerID = text.substr(0, colon);
    setup.localPlayer.alias = text.substr(colon + 1);
    setup.signedIn = true;
    return true;
}

} // namespace

// Creates the kit from the environment on the first call, if the setting is usable; otherwise
// answers null, and goes on doing so until ConfigureGameKit is called. The registry keeps
// ownership of the pointer.
GameKit* GameKit::Load()
{
    Registry& registry = GetRegistry();
    std::lock_guard<std::mutex> lock(registry.mutex);
    if (!registry.looked)
    {
        registry.looked = true;
        GameKitSetup setup;
        if (registry.kit == nullptr && SetupFromSetting(setup))
            registry.kit = std::make_unique<GameKit>(setup);
    }
    return registry.kit.get();
}

void ConfigureGameKit(const GameKitSetup& setup)
{
    Registry& registry = GetRegistry();
    std::lock_guard<std::mutex> lock(registry.mutex);
    // The old kit goes first, along with its queued handlers, which are never run. Pointers from
    // earlier Load calls end here, so callers must fetch the kit again.
    registry.kit.reset();
    registry.kit = std::make_unique<GameKit>(setup);
    registry.looked = true;
}

void RemoveGameKitForTesting()
{
    Registry& registry = GetRegistry();
    std::lock_guard<std::mutex> lock(registry.mutex);
    registry.kit.reset();
    // Without this, a removal before the first Load would let that Load build a kit from the
    // environment.
    registry.looked = true;
}

} // namespace gamekit
