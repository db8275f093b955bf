// The Game Center bridge: the local player, friends and users with their photos, achievement
// descriptions with their images, achievements with the local progress cache, scores, leaderboards and
// the service's screens, answered to the scripts by name.
#include "Classes/GameCenter/GameCenter.h"

#include <algorithm>
#include <cstring>
#include <deque>
#include <map>
#include <memory>
#include <mutex>
#include <optional>
#include <vector>

#include "Platform/GameKit/GameKit.h"
#include "Runtime/BaseClasses/Object.h"
#include "Runtime/Log/Log.h"
#include "Runtime/Mono/Bridge/BindingConventions.h"
#include "Runtime/Mono/Bridge/ManagedWrappers.h"
#include "Runtime/Mono/Bridge/ScriptingInvocation.h"
#include "Runtime/BaseClasses/ScriptingBridge.h"
#include "Runtime/Mono/ScriptingRuntime.h"
#include "Runtime/Mono/ScriptingThreadAttachment.h"
#include "Runtime/Mono/Bridge/SocialServices.h"
#include "Runtime/Textures/Texture2D.h"
#include "Runtime/Threads/Thread.h"
#include "libzentu/vm/Api.h"
#include "libzentu/vm/Object.h"

using zentu::vm::ManagedArray;
using zentu::vm::ManagedString;

namespace
{

constexpr const char* kAssembly = "VornaEngine";
constexpr const char* kNamespace = "VornaEngine.SocialPlatforms.GameCenter";
constexpr const char* kPlatformClass = "GameCenterPlatform";
// Width and height, in pixels, that a texture has before an image is loaded into it.
constexpr int kPlaceholderSize = 76;

// The records as the managed side lays them out (its value types GcUserProfileData and so on).
struct UserProfileData
{
    // Field order and widths are the contract with the managed value type: the flag is a 32-bit
    // integer, not a bool, and the image is null here because it is delivered later by a separate
    // call.
    ManagedString* userName;
    ManagedString* userID;
    int32_t isFriend;
    ScriptingObjectPtr image;
};
struct AchievementDescriptionData
{
    ManagedString* identifier;
    ManagedString* title;
    ScriptingObjectPtr image;
    ManagedString* achievedDescription;
    ManagedString* unachievedDescription;
    int32_t hidden;
    int32_t points;
};
struct AchievementData
{
    ManagedString* identifier;
    double percentComplete;
    int32_t completed;
    int32_t hidden;
    int32_t lastReportedDate;
};
// With 8-byte pointers: 8 for the identifier, 8 for the double and three times 4 make 28, padded
// to 32 for 8-byte alignment. NewRecordArray uses this size as its element stride, so a changed
// field must change the managed record too.
static_assert(sizeof(AchievementData) == 32);
struct ScoreData
{
    ManagedString* category;
    int32_t valueLow;
    int32_t valueHigh;
    int32_t date;
    ManagedString* formattedValue;
    ManagedString* playerID;
    int32_t rank;
};
// With 8-byte pointers: the category ends at 8, the three integers at 20, padding brings the next
// pointer to 24, the two strings end at 40, the rank at 44, and the tail is padded to 48.
static_assert(sizeof(ScoreData) == 48);

struct QueuedCallback
{
    // Only the pointer is stored, so the name must stay valid until the entry is pumped. The
    // callers in this file pass string literals.
    const char* method;
    // The integer argument of the call, or kNoCallbackArgument for a method that takes none. That
    // one value can therefore not be delivered as an argument.
    int32_t value;
};

// A leaderboard request: the kit's leaderboard and the managed GcLeaderboard it reports to. The managed
// object owns the request (its handle) and frees it in Dispose, so the request never outlives it.
struct LeaderboardHolder
{
    std::unique_ptr<gamekit::Leaderboard> leaderboard;
    ScriptingObjectPtr managed = nullptr;
};

struct GameCenterState
{
    // Set by the first lookup whatever its result, so a kit that failed to load stays null and is
    // not tried again.
    bool looked = false;
    gamekit::GameKit* kit = nullptr;
    // Filled together with the kit in Kit(). The invocation helpers pass it to ScopedThreadAttach,
    // so Kit() has to have run before they are used.
    ScriptingDomain* domain = nullptr;
    // The local player's photo, as the instance id of its texture (the engine object keeps its managed
    // wrapper alive).
    int32_t playerImage = 0;
    // Identifier to the achievement's last known state; absent until achievements were first loaded.
    std::optional<std::map<std::string, gamekit::AchievementRecord>> achievementCache;
    // Copied into achievements that are first reported from here. Records already in the cache
    // keep their own flag.
    bool completionBanner = false;
    // Photo answers received so far in a user or friend load. It returns to 0 when the last one
    // arrives, ready for the next load.
    int photoCounter = 0;
    int descriptionImageCounter = 0;
    // Guards the holders and the handle counter. It is recursive because managed code is called
    // while it is held, and that code may come back on the same thread, for example to ask whether
    // the leaderboard is loading.
    std::recursive_mutex holdersMutex;
    std::map<intptr_t, std::unique_ptr<LeaderboardHolder>> holders;
    // Handles start at 1 and only count up, so 0 is never handed out and the handle of a destroyed
    // leaderboard does not come to mean a newer one.
    intptr_t nextHolder = 1;
};

GameCenterState& State()
{
    static GameCenterState state;
    return state;
}

std::recursive_mutex& QueueMutex()
{
    // Recursive because the pump calls managed code with the lock held, and that code may queue
    // another callback on the same thread.
    static std::recursive_mutex mutex;
    return mutex;
}

std::deque<QueuedCallback>& Queue()
{
    static std::deque<QueuedCallback> queue;
    return queue;
}

// The kit, looked up once.
gamekit::GameKit* Kit()
{
    GameCenterState& state = State();
    if (!state.looked)
    {
        state.looked = true;
        state.kit = gamekit::GameKit::Load();
        state.domain = ScriptingDomainGet();
    }
    return state.kit;
}

ManagedString* NewString(const std::string& text) { return zentu::vm::ZentuApiStringNew(text.c_str()); }

ScriptingClassRecord RecordClass(const char* name) { return ScriptingFindClass(kAssembly, kNamespace, name); }

// Calls a static method of the platform class at once; a foreign thread is attached for the call.
template <class Fill>
void InvokeStatic(const char* method, Fill fill)
{
    // The attachment is made first and, as locals are destroyed in reverse order, undone last, so
    // it covers building the arguments as well as the call. The fill function also runs before
    // this returns, which is why callers may capture locals by reference.
    ScopedThreadAttach attach(State().domain);
    ScriptingInvocation invocation(kAssembly, kNamespace, kPlatformClass, method);
    fill(invocation.arguments);
    invocation.InvokeChecked();
}

void InvokeWithInt(const char* method, int32_t value)
{
    InvokeStatic(method, [value](ScriptingArguments& arguments) { arguments.AddInt(value); });
}

void InvokeWithoutArgument(const char* method)
{
    InvokeStatic(method, [](ScriptingArguments&) {});
}

// The instance counterpart of InvokeStatic. Fill is a plain function pointer, so the lambdas
// passed to it cannot capture. The argument travels as an untyped pointer instead, and each lambda
// must cast it back to exactly the type its caller passed.
void InvokeOnLeaderboard(ScriptingObjectPtr managed, const char* method, void (*fill)(ScriptingArguments&, const void*),
                         const void* value)
{
    ScopedThreadAttach attach(State().domain);
    ScriptingInvocation invocation(RecordClass("GcLeaderboard"), method);
    invocation.object = managed;
    fill(invocation.arguments, value);
    invocation.InvokeChecked();
}

// A 76 x 76 placeholder, or a texture of the PNG's size filled from it; its managed wrapper.
ScriptingObjectPtr TextureFromImage(const std::vector<uint8_t>* png)
{
    auto* texture = static_cast<Texture2D*>(CreateObjectOfClass(Texture2D::kClassID, 0, VORNA_MEMLABEL(BaseObject), kCreateObjectDefault));
    if (texture == nullptr)
        return nullptr;
    // The order matters: the texture is reset, given its size and format and awakened before image
    // data is loaded into it.
    texture->Reset();
    texture->InitTexture(kPlaceholderSize, kPlaceholderSize, kTexFormatARGB32, 0u, 1, 0);
    texture->AwakeAfterLoad(kInstantiateOrCreateFromCodeAwakeFromLoad);
    // A null or empty image leaves the placeholder without a message. If decoding fails it is
    // logged and the texture is still returned, so callers get null only when no texture was
    // created or no wrapper came back.
    if (png != nullptr && !png->empty() && !texture->LoadImage(png->data(), png->size(), 0, false))
        LogToConsole("Game Center: a player or achievement image could not be decoded\n");
    return GetOrCreateManagedWrapper(texture);
}

ScriptingObjectPtr PlaceholderImage() { return TextureFromImage(nullptr); }

void QueueCallback(const char* method, int32_t value) { QueueGameCenterCallback(method, value); }

// ---- The local player ----

void HandleAuthentication(bool signInScreen, const gamekit::OptionalError& error)
{
    gamekit::GameKit* kit = Kit();
    if (signInScreen)
    {
        // The sign-in screen goes over the game; the kit answers again when it closes.
        kit->PresentScreen(gamekit::ScreenKind::kSignIn, std::string(), 0, nullptr);
        return;
    }
    if (!error && kit->IsLocalPlayerAuthenticated())
    {
        // Success is reported only after the photo has been answered, so a script that reads the
        // user image in its callback finds it set. A failed photo load gives the placeholder and
        // still reports 1, since the sign-in itself succeeded.
        kit->LoadPhoto(kit->LocalPlayerID(), [](const std::vector<uint8_t>& png, const gamekit::OptionalError& photoError) {
            ScriptingObjectPtr image = TextureFromImage(photoError ? nullptr : &png);
            State().playerImage = image != nullptr ? ScriptingObjectToInstanceID(image) : 0;
            QueueCallback("AuthenticateCallbackWrapper", 1);
        });
        return;
    }
    QueueCallback("AuthenticateCallbackWrapper", 0);
}

// Without a kit, or with a player already signed in, the scripts are answered at once, inside this
// call. Otherwise the outcome goes through the queue and reaches them from a later pump.
void Authenticate()
{
    gamekit::GameKit* kit = Kit();
    if (kit == nullptr)
    {
        InvokeWithInt("AuthenticateCallbackWrapper", 0);
        return;
    }
    if (kit->IsLocalPlayerAuthenticated())
    {
        InvokeWithInt("AuthenticateCallbackWrapper", 1);
        return;
    }
    kit->AuthenticateLocalPlayer(&HandleAuthentication);
}

// A missing kit reads as signed out, so callers that have seen true here may use Kit() without a
// check of their own.
bool IsAuthenticated() { return Kit() != nullptr && Kit()->IsLocalPlayerAuthenticated(); }
std::string UserName() { return Kit() != nullptr ? Kit()->LocalPlayerAlias() : std::string(); }
std::string UserID() { return Kit() != nullptr ? Kit()->LocalPlayerID() : std::string(); }
bool IsUnderage() { return Kit() != nullptr && Kit()->IsLocalPlayerUnderage(); }

void* UserImage()
{
    GameCenterState& state = State();
    // The stored id is looked up each time because the texture may have been destroyed since. If
    // it is gone, or nobody is signed in, a new placeholder is made and its id is stored in place
    // of the old one.
    if (IsAuthenticated() && state.playerImage != 0)
        if (Object* texture = FindObjectByInstanceID(state.playerImage))
            return GetOrCreateManagedWrapper(texture);
    ScriptingObjectPtr image = PlaceholderImage();
    state.playerImage = image != nullptr ? ScriptingObjectToInstanceID(image) : 0;
    return image;
}

// ---- Friends and users ----

void TriggerUsersCallback(bool friends)
{
    if (friends)
        QueueCallback("TriggerFriendsCallbackWrapper", 1);
    else
        QueueCallback("TriggerUsersCallbackWrapper", kNoCallbackArgument);
}

// Delivers the players in two stages: the records at once, by index, and then each photo under the
// same index as its answer comes. The final callback is queued when the last photo has been
// answered. It needs a kit.
void ProcessUsers(const std::vector<gamekit::PlayerRecord>& players, bool friends)
{
    const int32_t count = static_cast<int32_t>(players.size());
    // The clear call carries the new count and comes before any record is set.
    InvokeWithInt(friends ? "ClearFriends" : "ClearUsers", count);
    // With no players there is no photo answer to trigger the final callback, so it is queued
    // here.
    if (count == 0)
    {
        TriggerUsersCallback(friends);
        return;
    }
    for (int32_t i = 0; i < count; ++i)
    {
        const gamekit::PlayerRecord& player = players[static_cast<size_t>(i)];
        const std::vector<std::string> localFriends = Kit()->LocalPlayerFriends();
        const bool isFriend = std::find(localFriends.begin(), localFriends.end(), player.playerID) != localFriends.end();
        // The record lives on this frame's stack (where the collector sees its strings) until the call.
        UserProfileData data{NewString(player.alias), NewString(player.playerID), isFriend ? 1 : 0, nullptr};
        // AddStructPointer gets the address of data, which is still alive because InvokeStatic
        // makes the call before it returns.
        InvokeStatic(friends ? "SetFriends" : "SetUser", [&](ScriptingArguments& arguments) {
            arguments.AddStructPointer(&data);
            arguments.AddInt(i);
        });
        // The answer may come after this function has returned, so it captures the index, the
        // count and the flag by value and refers neither to the player list nor to the record.
        Kit()->LoadPhoto(player.playerID, [i, count, friends](const std::vector<uint8_t>& png, const gamekit::OptionalError& error) {
            ScriptingObjectPtr image = TextureFromImage(error ? nullptr : &png);
            InvokeStatic(friends ? "SetFriendImage" : "SetUserImage", [&](ScriptingArguments& arguments) {
                arguments.AddObject(image);
                arguments.AddInt(i);
            });
            GameCenterState& state = State();
            // Failed photos count as well, as their index gets a placeholder. With three players
            // the first two answers bring the counter to 1 and 2; the third makes it 3, resets it
            // to 0 and queues the callback.
            if (++state.photoCounter == count)
            {
                state.photoCounter = 0;
                TriggerUsersCallback(friends);
            }
        });
    }
}

// A load that found no players answers with none: the cache is cleared first, so the callback does not
// hand back the users of the previous load.
void AnswerNoUsers(bool friends)
{
    InvokeWithInt(friends ? "ClearFriends" : "ClearUsers", 0);
    TriggerUsersCallback(friends);
}

// Turns identifiers into player records and passes them on. A null list stands for a failed load
// and is treated like an empty one: the kit is not asked, and the scripts still get their
// callback.
void LoadUsersWithCondition(const std::vector<std::string>* ids, bool friends)
{
    if (ids == nullptr || ids->empty())
    {
        AnswerNoUsers(friends);
        return;
    }
    Kit()->LoadPlayers(*ids, [friends](const std::vector<gamekit::PlayerRecord>& players, const gamekit::OptionalError& error) {
        if (error || players.empty())
            AnswerNoUsers(friends);
        else
            ProcessUsers(players, friends);
    });
}

void LoadFriends()
{
    // This check covers a missing kit too, which makes the call through Kit() below valid. The
    // refusal goes to a different managed method than the one that ends a load.
    if (!IsAuthenticated())
    {
        InvokeWithInt("FriendsCallbackWrapper", 0);
        return;
    }
    Kit()->LoadFriends([](const std::vector<std::string>& ids, const gamekit::OptionalError& error) {
        // The identifiers are only a first step. A second request turns them into player records,
        // and an error is passed on as a null list.
        LoadUsersWithCondition(error ? nullptr : &ids, true);
    });
}

void LoadUsers(const std::vector<std::string>& ids)
{
    if (Kit() == nullptr)
    {
        TriggerUsersCallback(false);
        return;
    }
    LoadUsersWithCondition(&ids, false);
}

// ---- Achievements ----

void LoadAchievementDescriptions()
{
    if (Kit() == nullptr)
    {
        // The clearing is queued ahead of the trigger. The queue is first in, first out and each
        // pump runs one entry, so the scripts see the emptied list before the callback.
        QueueCallback("ClearAchievementDescriptions", 0);
        QueueCallback("TriggerAchievementDescriptionCallback", kNoCallbackArgument);
        return;
    }
    Kit()->LoadAchievementDescriptions([](const std::vector<gamekit::AchievementDescriptionRecord>& descriptions,
                                          const gamekit::OptionalError& error) {
        if (error)
        {
            LogToConsole("Failed to load achievement descriptions %s\n", error->description.c_str());
            QueueCallback("ClearAchievementDescriptions", 0);
            QueueCallback("TriggerAchievementDescriptionCallback", kNoCallbackArgument);
            return;
        }
        const int32_t count = static_cast<int32_t>(descriptions.size());
        // From here the pattern is that of ProcessUsers: the count first, then each record at its
        // index, then the images as they arrive.
        InvokeWithInt("ClearAchievementDescriptions", count);
        // No descriptions means no image answers, and those would otherwise queue the callback.
        if (count == 0)
            QueueCallback("TriggerAchievementDescriptionCallback", kNoCallbackArgument);
        for (int32_t i = 0; i < count; ++i)
        {
            const gamekit::AchievementDescriptionRecord& description = descriptions[static_cast<size_t>(i)];
            AchievementDescriptionData data{NewString(description.identifier),  NewString(description.title), nullptr,
                                            NewString(description.achievedDescription),
                                            NewString(description.unachievedDescription), description.hidden ? 1 : 0,
                                            description.maximumPoints};
            InvokeStatic("SetAchievementDescription", [&](ScriptingArguments& arguments) {
                arguments.AddStructPointer(&data);
                arguments.AddInt(i);
            });
            Kit()->LoadDescriptionImage(description.identifier, [i, count](const std::vector<uint8_t>& png,
                                                                           const gamekit::OptionalError& imageError) {
                GameCenterState& state = State();
                // Counted before the error check, so a failed image still brings the load nearer
                // its end. With two descriptions and one failure the counter still reaches 2 and
                // the callback is queued.
                ++state.descriptionImageCounter;
                if (!imageError)
                {
                    // Unlike player photos, a failed description image sends no placeholder. The
                    // managed side gets no image call for that index.
                    ScriptingObjectPtr image = TextureFromImage(&png);
                    InvokeStatic("SetAchievementDescriptionImage", [&](ScriptingArguments& arguments) {
                        arguments.AddObject(image);
                        arguments.AddInt(i);
                    });
                }
                if (state.descriptionImageCounter == count)
                {
                    state.descriptionImageCounter = 0;
                    QueueCallback("TriggerAchievementDescriptionCallback", kNoCallbackArgument);
                }
            });
        }
    });
}

// A new array of the platform's record class, filled element by element.
template <class Record, class Fill>
ManagedArray* NewRecordArray(const char* recordClass, int32_t count, Fill fill)
{
    // The element class is found by name, while the stride below comes from the native record.
    // Both must have the same size: for AchievementData, element 2 is written 64 bytes after
    // element 0.
    ManagedArray* array = zentu::vm::ZentuArrayNewFromElementClass(RecordClass(recordClass), count);
    for (int32_t i = 0; i < count; ++i)
        fill(*static_cast<Record*>(zentu::vm::ZentuArrayGetElementAddress(array, sizeof(Record), i)), i);
    return array;
}

void LoadAchievements()
{
    if (Kit() == nullptr)
    {
        InvokeStatic("AchievementCallbackWrapper", [](ScriptingArguments& arguments) {
            // The scripts get an empty array rather than null, both here and when the load fails.
            arguments.AddArray(NewRecordArray<AchievementData>("GcAchievementData", 0, [](AchievementData&, int32_t) {}));
        });
        return;
    }
    Kit()->LoadAchievements([](const std::vector<gamekit::AchievementRecord>& achievements, const gamekit::OptionalError& error) {
        if (error)
        {
            LogToConsole("Failed to load achievements %s\n", error->description.c_str());
            InvokeStatic("AchievementCallbackWrapper", [](ScriptingArguments& arguments) {
                arguments.AddArray(NewRecordArray<AchievementData>("GcAchievementData", 0, [](AchievementData&, int32_t) {}));
            });
            return;
        }
        GameCenterState& state = State();
        // Replaces the former cache with an empty map, so achievements the kit no longer lists
        // drop out. It happens only after a successful load; an error leaves the old cache in use.
        state.achievementCache.emplace();
        InvokeStatic("AchievementCallbackWrapper", [&](ScriptingArguments& arguments) {
            // The array and the cache are filled in the same pass. If an identifier occurs twice,
            // both array elements stay but the cache keeps the later one.
            ManagedArray* array = NewRecordArray<AchievementData>(
                "GcAchievementData", static_cast<int32_t>(achievements.size()), [&](AchievementData& data, int32_t i) {
                    const gamekit::AchievementRecord& achievement = achievements[static_cast<size_t>(i)];
                    LogToConsole("Nr %d: %s - %d - %lld\n", i, achievement.identifier.c_str(), achievement.Completed() ? 1 : 0,
                                   static_cast<long long>(achievement.lastReportedDate));
                    (*state.achievementCache)[achievement.identifier] = achievement;
                    data.identifier = NewString(achievement.identifier);
                    data.percentComplete = achievement.percentComplete;
                    data.completed = achievement.Completed() ? 1 : 0;
                    data.hidden = achievement.hidden ? 1 : 0;
                    data.lastReportedDate = static_cast<int32_t>(achievement.lastReportedDate);
                });
            arguments.AddArray(array);
        });
    });
}

// Sends progress only when it moves an achievement forward. The cache must exist, as it is
// dereferenced unchecked; ReportProgress sees to that.
void ReportProgressWithCache(const std::string& identifier, double percent)
{
    GameCenterState& state = State();
    auto& cache = *state.achievementCache;
    auto found = cache.find(identifier);
    gamekit::AchievementRecord report;
    if (found != cache.end())
    {
        // With 40 percent cached, a report of 25 or 40 is answered with 0 and not sent, while 60
        // goes through. An achievement at 100 accepts nothing further.
        if (found->second.percentComplete >= 100.0 || percent <= found->second.percentComplete)
        {
            QueueCallback("ProgressCallbackWrapper", 0);
            return;
        }
        found->second.percentComplete = percent;
        // The whole cached record is sent, so its other fields go along with the new percentage.
        report = found->second;
    }
    else
    {
        // An identifier the cache does not know is reported whatever its percentage, and entered
        // so that later reports are compared with it.
        report.identifier = identifier;
        report.percentComplete = percent;
        report.showsCompletionBanner = state.completionBanner;
        cache[identifier] = report;
    }
    Kit()->ReportAchievement(report, [](const gamekit::OptionalError& error) { QueueCallback("ProgressCallbackWrapper", error ? 0 : 1); });
}

void ReportProgress(const std::string& identifier, double percent)
{
    if (Kit() == nullptr)
    {
        QueueCallback("ProgressCallbackWrapper", 0);
        return;
    }
    // Once a cache exists it is used directly. The first report has to load the achievements
    // before its percentage can be compared with the known state.
    if (State().achievementCache)
    {
        ReportProgressWithCache(identifier, percent);
        return;
    }
    // Identifier and percentage are captured by value because the answer may come after the
    // caller's string is gone.
    Kit()->LoadAchievements([identifier, percent](const std::vector<gamekit::AchievementRecord>& achievements,
                                                  const gamekit::OptionalError& error) {
        if (error)
            return;
        GameCenterState& state = State();
        state.achievementCache.emplace();
        for (const gamekit::AchievementRecord& achievement : achievements)
            (*state.achievementCache)[achievement.identifier] = achievement;
        ReportProgressWithCache(identifier, percent);
    });
}

void ResetAllAchievements()
{
    if (Kit() == nullptr)
    {
        QueueCallback("TriggerResetAchievementCallback", 0);
        return;
    }
    Kit()->ResetAchievements([](const gamekit::OptionalError& error) { QueueCallback("TriggerResetAchievementCallback", error ? 0 : 1); });
}

void ShowDefaultAchievementBanner(bool show) { State().completionBanner = show; }

void ShowAchievementsUI()
{
    if (Kit() != nullptr)
        Kit()->PresentScreen(gamekit::ScreenKind::kAchievements, std::string(), 0, nullptr);
}

// ---- Scores and leaderboards ----

void ReportScore(int64_t score, const std::string& category)
{
    if (Kit() == nullptr)
    {
        QueueCallback("ScoreCallbackWrapper", 0);
        return;
    }
    // The result reaches the scripts as 1 for success and 0 for an error, through the queue and
    // not from within the completion.
    Kit()->ReportScore(category, score, [](const gamekit::OptionalError& error) { QueueCallback("ScoreCallbackWrapper", error ? 0 : 1); });
}

void FillScoreData(ScoreData& data, const gamekit::ScoreRecord& score)
{
    // The 64-bit score travels as two 32-bit halves, split as unsigned so that the shift is well
    // defined for negative scores. For 5000000000 the high half is 1 and the low half 705032704;
    // for -1 both halves are -1.
    const uint64_t value = static_cast<uint64_t>(score.value);
    data.category = NewString(score.category);
    data.valueLow = static_cast<int32_t>(static_cast<uint32_t>(value & 0xffffffffu));
    data.valueHigh = static_cast<int32_t>(static_cast<uint32_t>(value >> 32));
    data.date = static_cast<int32_t>(score.date);
    data.formattedValue = NewString(score.formattedValue);
    data.playerID = NewString(score.playerID);
    data.rank = score.rank;
}

ManagedArray* ScoreArray(const std::vector<gamekit::ScoreRecord>& scores)
{
    return NewRecordArray<ScoreData>("GcScoreData", static_cast<int32_t>(scores.size()), [&](ScoreData& data, int32_t i) {
        const gamekit::ScoreRecord& score = scores[static_cast<size_t>(i)];
        LogToConsole("Nr %d: %s - %s - %lld\n", i, score.playerID.c_str(), score.formattedValue.c_str(),
                       static_cast<long long>(score.date));
        FillScoreData(data, score);
    });
}

// Returns null for an unknown handle. The pointer belongs to the map and is good only while
// holdersMutex is held, so callers take the lock first.
LeaderboardHolder* FindHolder(intptr_t handle)
{
    GameCenterState& state = State();
    auto found = state.holders.find(handle);
    return found != state.holders.end() ? found->second.get() : nullptr;
}

// The answer of a leaderboard load. With a holder that is gone by now, nothing is delivered.
void LeaderboardScoresLoaded(std::optional<intptr_t> handle, const gamekit::Leaderboard::Result& result,
                             const gamekit::OptionalError& error)
{
    GameCenterState& state = State();
    std::lock_guard<std::recursive_mutex> lock(state.holdersMutex);
    // The request is found again by its number and not through a kept pointer, so an answer that
    // arrives after DestroyLeaderboard finds nothing and is dropped.
    LeaderboardHolder* holder = handle ? FindHolder(*handle) : nullptr;
    if (handle && holder == nullptr)
        return;
    if (error)
        LogToConsole("Failed to load scores %s\n", error->description.c_str());
    if (holder != nullptr)
    {
        if (error)
        {
            QueueCallback("LeaderboardCallbackWrapper", 0);
            return;
        }
        ManagedArray* scores = ScoreArray(result.scores);
        // The setters run at once and the callback is queued after them, so the managed object is
        // already filled when the scripts are told.
        InvokeOnLeaderboard(holder->managed, "SetScores",
                            [](ScriptingArguments& arguments, const void* value) { arguments.AddArray(static_cast<ManagedArray*>(const_cast<void*>(value))); },
                            scores);
        // The local player may have no score in the result. SetLocalScore is then not called at
        // all.
        if (result.localPlayerScore)
        {
            ScoreData local{};
            FillScoreData(local, *result.localPlayerScore);
            InvokeOnLeaderboard(holder->managed, "SetLocalScore",
                                [](ScriptingArguments& arguments, const void* value) { arguments.AddStructPointer(const_cast<void*>(value)); },
                                &local);
        }
        // The lambda reads the value as an int32_t, so maxRange has to keep that type: the untyped
        // pointer would hide a change from the compiler.
        InvokeOnLeaderboard(holder->managed, "SetMaxRange",
                            [](ScriptingArguments& arguments, const void* value) { arguments.AddInt(*static_cast<const int32_t*>(value)); },
                            &result.maxRange);
        ManagedString* title = NewString(result.title);
        InvokeOnLeaderboard(holder->managed, "SetTitle",
                            [](ScriptingArguments& arguments, const void* value) { arguments.AddObject(static_cast<ScriptingObjectPtr>(const_cast<void*>(value))); },
                            title);
        QueueCallback("LeaderboardCallbackWrapper", 1);
        return;
    }
    ManagedArray* scores = ScoreArray(error ? std::vector<gamekit::ScoreRecord>() : result.scores);
    InvokeStatic("ScoreLoaderCallbackWrapper", [scores](ScriptingArguments& arguments) { arguments.AddArray(scores); });
}

void LoadScores(const std::string& category)
{
    if (Kit() == nullptr)
    {
        // A missing kit is turned into an ordinary error, so it is logged and answered with an
        // empty array on the same path as a failed load.
        LeaderboardScoresLoaded(std::nullopt, gamekit::Leaderboard::Result(), gamekit::Error{"The game service is unavailable."});
        return;
    }
    // A one-off request for the top score of all time; it lives until its answer.
    std::shared_ptr<gamekit::Leaderboard> leaderboard(Kit()->NewLeaderboard());
    leaderboard->category = category;
    leaderboard->timeScope = gamekit::kTimeScopeAllTime;
    leaderboard->rangeLocation = 1;
    leaderboard->rangeLength = 1;
    // The completion holds a copy of the shared pointer. Without it the leaderboard would lose its
    // last owner here when this function returns.
    leaderboard->LoadScores([leaderboard](const gamekit::Leaderboard::Result& result, const gamekit::OptionalError& error) {
        LeaderboardScoresLoaded(std::nullopt, result, error);
    });
}

intptr_t NewLeaderboard(void* managed, const std::vector<std::string>* playerIDs)
{
    GameCenterState& state = State();
    std::lock_guard<std::recursive_mutex> lock(state.holdersMutex);
    auto holder = std::make_unique<LeaderboardHolder>();
    holder->managed = static_cast<ScriptingObjectPtr>(managed);
    // A holder and a handle are made even without a kit. The managed object thus always has a
    // handle to destroy, and a load on it is answered with a failure.
    if (Kit() != nullptr)
    {
        holder->leaderboard = Kit()->NewLeaderboard();
        if (playerIDs != nullptr)
            holder->leaderboard->playerIDs = *playerIDs;
    }
    const intptr_t handle = state.nextHolder++;
    state.holders[handle] = std::move(holder);
    return handle;
}

void LoadLeaderboardScores(intptr_t handle, const std::string& category, int32_t from, int32_t count, int32_t playerScope,
                           int32_t timeScope)
{
    GameCenterState& state = State();
    std::lock_guard<std::recursive_mutex> lock(state.holdersMutex);
    LeaderboardHolder* holder = FindHolder(handle);
    // An unknown handle gets no callback, while a known one without a kit leaderboard is answered
    // with 0.
    if (holder == nullptr)
        return;
    if (holder->leaderboard == nullptr)
    {
        QueueCallback("LeaderboardCallbackWrapper", 0);
        return;
    }
    gamekit::Leaderboard& leaderboard = *holder->leaderboard;
    leaderboard.category = category;
    leaderboard.timeScope = timeScope;
    leaderboard.playerScope = playerScope;
    leaderboard.rangeLocation = from;
    leaderboard.rangeLength = count;
    // Called with the lock held. The mutex is recursive, so an answer given before LoadScores
    // returns can lock it again on this thread.
    leaderboard.LoadScores([handle](const gamekit::Leaderboard::Result& result, const gamekit::OptionalError& error) {
        LeaderboardScoresLoaded(handle, result, error);
    });
}

bool LeaderboardLoading(intptr_t handle)
{
    GameCenterState& state = State();
    std::lock_guard<std::recursive_mutex> lock(state.holdersMutex);
    LeaderboardHolder* holder = FindHolder(handle);
    // An unknown handle and a holder made without a kit both count as not loading.
    return holder != nullptr && holder->leaderboard != nullptr && holder->leaderboard->IsLoading();
}

void DestroyLeaderboard(intptr_t handle)
{
    GameCenterState& state = State();
    std::lock_guard<std::recursive_mutex> lock(state.holdersMutex);
    // Frees the holder and its kit leaderboard. Erasing an unknown or already erased handle does
    // nothing.
    state.holders.erase(handle);
}

void ShowLeaderboardUI(const std::string* category, int32_t timeScope)
{
    if (Kit() != nullptr)
        Kit()->PresentScreen(gamekit::ScreenKind::kLeaderboard, category != nullptr ? *category : std::string(), timeScope, nullptr);
}

// Built once, on first use, and kept for the life of the process, since it is installed by
// address. Value initialisation leaves null any entry not assigned below.
const SocialServices& Table()
{
    static const SocialServices table = [] {
        SocialServices services{};
        services.PumpGameCenterCallbacks = &PumpGameCenterCallbackQueue;
        services.authenticate = &Authenticate;
        services.isAuthenticated = &IsAuthenticated;
        services.userName = &UserName;
        services.userID = &UserID;
        services.isUnderage = &IsUnderage;
        services.userImage = &UserImage;
        services.loadFriends = &LoadFriends;
        services.loadUsers = &LoadUsers;
        services.loadAchievementDescriptions = &LoadAchievementDescriptions;
        services.loadAchievements = &LoadAchievements;
        services.reportProgress = &ReportProgress;
        services.resetAllAchievements = &ResetAllAchievements;
        services.showDefaultAchievementBanner = &ShowDefaultAchievementBanner;
        services.showAchievementsUI = &ShowAchievementsUI;
        services.reportScore = &ReportScore;
        services.loadScores = &LoadScores;
        services.showLeaderboardUI = &ShowLeaderboardUI;
        services.newLeaderboard = &NewLeaderboard;
        services.loadLeaderboardScores = &LoadLeaderboardScores;
        services.leaderboardLoading = &LeaderboardLoading;
        services.destroyLeaderboard = &DestroyLeaderboard;
        return services;
    }();
    return table;
}

} // namespace

void InstallGameCenterServices() { InstallSocialServices(&Table()); }

void QueueGameCenterCallback(const char* method, int32_t value)
{
    // Locked so that completions on other threads can add entries while the pump runs.
    std::lock_guard<std::recursive_mutex> lock(QueueMutex());
    Queue().push_back(QueuedCallback{method, value});
}

void PumpGameCenterCallbackQueue()
{
    // Tests looked instead of calling Kit(), so pumping does not load the kit for a game that
    // never used it.
    if (gamekit::GameKit* kit = State().looked ? State().kit : nullptr)
    {
        kit->PollScreens();
        // Completions run before the queue is locked and read, so a callback queued by one of them
        // can be delivered in this same pump if nothing is ahead of it.
        kit->RunCompletions();
    }
    std::lock_guard<std::recursive_mutex> lock(QueueMutex());
    if (Queue().empty())
        return;
    // One entry is delivered per call. With three waiting it takes three pumps to empty the queue,
    // and the order of queueing is kept.
    const QueuedCallback entry = Queue().front();
    if (entry.value == kNoCallbackArgument)
        InvokeWithoutArgument(entry.method);
    else
        InvokeWithInt(entry.method, entry.value);
    // Removed only after the call. Callbacks queued meanwhile go to the back, so the front is
    // still the entry just delivered.
    Queue().pop_front();
}

void ResetGameCenterForTesting()
{
    GameCenterState& state = State();
    {
        // The inner scope releases this lock before the queue's lock is taken below, so the two
        // are not held together here.
        std::lock_guard<std::recursive_mutex> lock(state.holdersMutex);
        state.holders.clear();
    }
    // Makes the next Kit() call load the kit and fetch the scripting domain again. The handle
    // counter is not reset, so handles from before stay unknown.
    state.looked = false;
    state.kit = nullptr;
    state.playerImage = 0;
    state.achievementCache.reset();
    state.completionBanner = false;
    state.photoCounter = 0;
    state.descriptionImageCounter = 0;
    std::lock_guard<std::recursive_mutex> lock(QueueMutex());
    Queue().clear();
}

size_t GameCenterQueuedCallbackCountForTesting()
{
    std::lock_guard<std::recursive_mutex> lock(QueueMutex());
    return Queue().size();
}
