// Game.GameCenterLink: sign-in and the stored player, scores by leaderboard name and mode, achievements
// from game events, the bridge's screens and links, and the device text for the web service.
#include <initializer_list>

#include "scripts/game/services/GameScript.h"

using namespace game;
using zentu::vm::ManagedArray;
using zentu::vm::ManagedObject;
using zentu::vm::ZentuMethod;

namespace
{

// Game data: preference keys, the placeholder id and default name, the built-in device text, log texts,
// the four leaderboard names and the Game Center ids.
constexpr const char* kPlayerIdKey = "gc.PlayerId";
constexpr const char* kGameCenterLinkPlayerNameKey = "gc.PlayerName";
// StorePlayer saves this in place of a null or empty id, so code reading the stored id can compare
// it with get_PlaceholderId.
constexpr const char* kPlaceholderId = "gc.NoPlayer";
constexpr const char* kDefaultName = "Player";
constexpr const char* kBuiltInDeviceText = "vorna-device";
constexpr const char* kSignedInText = "Game Center: signed in";
// No player is signed in on this device (or the sign-in was refused): an ordinary state, not a fault.
constexpr const char* kSignInFailedText = "Game Center: not signed in";
constexpr const char* kScoreText = "Game Center: score to ";
constexpr const char* kScoreValueText = ": ";
constexpr const char* kStageText = "Game Center: stage achievement at ";
// The boards of the game's four reports: the character's health and power, the experience total and the
// challenge's round (the third once named a gold board nothing reported to, while the round went to an
// empty id).
constexpr const char* kLeaderboardNames[4] = {"stage", "level", "round", "battle"};
constexpr const char* kSpecialA = "vorna.special.a";
constexpr const char* kSpecialB = "vorna.special.b";

Game_GameCenterLink_StaticFields* L() { return Statics_Game_GameCenterLink(); }

// Keeps the order of the list, which matters because the achievement and leaderboard tables are
// read by position.
ManagedArray* Texts(std::initializer_list<const char*> texts)
{
    ManagedArray* array = NewStringArray(static_cast<uint32_t>(texts.size()));
    int32_t i = 0;
    for (const char* text : texts)
        ElementsOf<ManagedString*>(array)[i++] = Text(text);
    return array;
}
ManagedArray* Numbers(std::initializer_list<int32_t> numbers)
{
    ManagedArray* array = zentu::vm::ZentuArrayNewFromElementClass(
        zentu::vm::ZentuTypeFromIndex(zentu::gen::kType_System_Int32), static_cast<int32_t>(numbers.size()));
    int32_t i = 0;
    for (int32_t n : numbers)
        ElementsOf<int32_t>(array)[i++] = n;
    return array;
}
// An index beyond the array raises the runtime's index error, as the managed array access does.
ManagedString* GameCenterLinkAt(ManagedArray* array, int32_t index)
{
    zentu::gen::NotNull(array);
    // The negative test comes first, so the cast to unsigned sees only values it leaves unchanged.
    if (index < 0 || static_cast<uint32_t>(index) >= array->length)
        zentu::vm::ZentuRaiseException(zentu::vm::ZentuExceptionNewIndexOutOfRange());
    return ElementsOf<ManagedString*>(array)[index];
}
// The same null and range rules as GameCenterLinkAt, for an Int32 array.
int32_t NumberAt(ManagedArray* array, int32_t index)
{
    zentu::gen::NotNull(array);
    if (index < 0 || static_cast<uint32_t>(index) >= array->length)
        zentu::vm::ZentuRaiseException(zentu::vm::ZentuExceptionNewIndexOutOfRange());
    return ElementsOf<int32_t>(array)[index];
}

// Progress is in percent: 100 is complete, and the callers below scale their amounts to that.
float Progress(ManagedString* id) { return Game::NativeGameCenter::GetAchievementProgress(id); }
void Submit(ManagedString* id, float percent) { Game::NativeGameCenter::SubmitAchievementProgress(id, percent, true); }

template <typename Self>
ManagedObject* Target(Self* self)
{
    return zentu::gen::Upcast<ManagedObject>(self);
}
intptr_t GameCenterLinkMethodOf(uint32_t token)
{
    return reinterpret_cast<intptr_t>(zentu::vm::ZentuMethodFromToken(token));
}

} // namespace

// Fills the static tables the reports read by index. Several are linked only by position or by a
// literal count in a loop, so an entry added, removed or moved here needs the matching change in
// its pair and in the method that reads it.
void Game_GameCenterLink_cctor(const ZentuMethod*)
{
    Game_GameCenterLink_StaticFields* l = L();
    // Entry i belongs to entry i of StageAchievementIds. That table has two more ids, at 12 and
    // 13, which have no threshold and stand for tiers 2 and 3.
    l->StageThresholds = Numbers({101, 110, 120, 130, 140, 150, 160, 170, 180, 190, 195, 200});
    l->CountThresholds = Numbers({1, 30, 60});
    l->StageAchievementIds =
        Texts({"vorna.stage.01", "vorna.stage.02", "vorna.stage.03", "vorna.stage.04", "vorna.stage.05",
               "vorna.stage.06", "vorna.stage.07", "vorna.stage.08", "vorna.stage.09", "vorna.stage.10",
               "vorna.stage.11", "vorna.stage.12", "vorna.stage.tier2", "vorna.stage.tier3"});
    // Highest level first, unlike the other tables: CheckLevelAchievements uses index 0 for level
    // 90 and index 2 for level 30.
    l->LevelAchievementIds = Texts({"vorna.level.90", "vorna.level.60", "vorna.level.30"});
    l->CountAchievementIds = Texts({"vorna.count.1", "vorna.count.30", "vorna.count.60"});
    l->GoldAchievementIds = Texts({"vorna.gold.1k", "vorna.gold.1m", "vorna.gold.1g"});
    l->EventAchievementIdsB = Texts({"vorna.eventb.10", "vorna.eventb.100", "vorna.eventb.1000"});
    l->LevelProgressIds = Texts({"vorna.levelp.10", "vorna.levelp.30", "vorna.levelp.60", "vorna.levelp.90"});
    l->EventAchievementIdsA = Texts({"vorna.eventa.1", "vorna.eventa.5", "vorna.eventa.10"});
    l->AmountAchievementIds = Texts({"vorna.amount.10k", "vorna.amount.100k", "vorna.amount.1m"});
    l->EventAchievementIdsC = Texts({"vorna.eventc.1", "vorna.eventc.10"});
    // Two blocks of four, one per mode slot, each in the order of kLeaderboardNames.
    // ReportScoreByName computes the index from both, so a new name widens the blocks and changes
    // its factor 4.
    l->LeaderboardIds = Texts({"vorna.board.stage", "vorna.board.level", "vorna.board.round", "vorna.board.battle",
                               "vorna.board2.stage", "vorna.board2.level", "vorna.board2.round", "vorna.board2.battle"});
    l->HandlersAttached = false;
    // Stands until OnIdentifier delivers a text from the native application.
    l->DeviceText = Text(kBuiltInDeviceText);
    // Links count as available until a check reports otherwise through OnUrlChecked.
    l->UrlAvailable = true;
}

void Game_GameCenterLink_ctor(Game::GameCenterLink* self, const ZentuMethod*)
{
    Call_VornaEngine_MonoBehaviour_ctor(self);
}

// Game Center's handlers once per process; the shared application's on every start of a link.
void Game_GameCenterLink_Start(Game::GameCenterLink* self, const ZentuMethod*)
{
    // The delegates made below hold this instance as their target, so its object has to outlive
    // the scene it started in.
    VornaEngine::Object::DontDestroyOnLoad(self->gameObject());
    // The flag is static: a second link started later skips this block, and the Game Center events
    // keep calling the first one.
    if (!L()->HandlersAttached)
    {
        Game::NativeGameCenter::add_SignInFinished(New_Game_NativeResultHandler_Object_IntPtr(
            Target(self),
            GameCenterLinkMethodOf(zentu::gen::kToken_Game_GameCenterLink_OnSignInFinished_Game_NativeResult)));
        Game::NativeGameCenter::add_PlayerLoaded(New_Game_NativeResultHandler_Object_IntPtr(
            Target(self),
            GameCenterLinkMethodOf(zentu::gen::kToken_Game_GameCenterLink_OnPlayerLoaded_Game_NativeResult)));
        // Comes after both handlers are attached, so a result raised while starting already finds
        // them.
        Game::NativeGameCenter::StartGameCenter();
        L()->HandlersAttached = true;
    }
    Game::NativeApplication::add_UrlChecked(New_Game_NativeResultHandler_Object_IntPtr(
        Target(self), GameCenterLinkMethodOf(zentu::gen::kToken_Game_GameCenterLink_OnUrlChecked_Game_NativeResult)));
    Game::NativeApplication::add_IdentifierReceived(New_Game_NativeTextHandler_Object_IntPtr(
        Target(self), GameCenterLinkMethodOf(zentu::gen::kToken_Game_GameCenterLink_OnIdentifier_String)));
    // Requested last, once OnIdentifier is attached to receive the answer.
    Game::NativeApplication::Shared()->RequestIdentifier();
}

void Game_GameCenterLink_OnSignInFinished_Game_NativeResult(Game::GameCenterLink* self, Game::NativeResult* result_,
                                                            const ZentuMethod*)
{
    // Takes the handler off after one result. A newly built delegate serves for this, because
    // delegates with the same target and method compare equal. Start does not attach it again, as
    // HandlersAttached stays true.
    Game::NativeGameCenter::remove_SignInFinished(New_Game_NativeResultHandler_Object_IntPtr(
        Target(self),
        GameCenterLinkMethodOf(zentu::gen::kToken_Game_GameCenterLink_OnSignInFinished_Game_NativeResult)));
    Log(Text(zentu::gen::NotNull(result_)->success ? kSignedInText : kSignInFailedText));
}

void Game_GameCenterLink_OnPlayerLoaded_Game_NativeResult(Game::GameCenterLink*, Game::NativeResult* result_,
                                                          const ZentuMethod*)
{
    // A failed load leaves the stored id and name as they were, so the last known player remains.
    if (!zentu::gen::NotNull(result_)->success)
        return;
    Game::GameCenterLink::StorePlayer(Game::NativeGameCenter::LocalPlayerId(),
                                      Game::NativeGameCenter::LocalPlayerName());
}

void Game_GameCenterLink_OnUrlChecked_Game_NativeResult(Game::GameCenterLink*, Game::NativeResult* result_,
                                                        const ZentuMethod*)
{
    // Holds the outcome of the latest check only, whichever URL it was for.
    L()->UrlAvailable = zentu::gen::NotNull(result_)->success;
}

void Game_GameCenterLink_OnIdentifier_String(Game::GameCenterLink*, ManagedString* text_, const ZentuMethod*)
{
    L()->DeviceText = text_;
}

// The id lives in the preferences under its key, not in a field, so each read goes to
// CheckedPrefs.
ManagedString* Game_GameCenterLink_get_PlayerId(const ZentuMethod*)
{
    return Call_Game_CheckedPrefs_GetString_String(Text(kPlayerIdKey));
}
void Game_GameCenterLink_set_PlayerId_String(ManagedString* value_, const ZentuMethod*)
{
    Game::CheckedPrefs::SetString(Text(kPlayerIdKey), value_);
}
ManagedString* Game_GameCenterLink_get_PlayerName(const ZentuMethod*)
{
    return Call_Game_CheckedPrefs_GetString_String(Text(kGameCenterLinkPlayerNameKey));
}
void Game_GameCenterLink_set_PlayerName_String(ManagedString* value_, const ZentuMethod*)
{
    Game::CheckedPrefs::SetString(Text(kGameCenterLinkPlayerNameKey), value_);
}
ManagedString* Game_GameCenterLink_get_PlaceholderId(const ZentuMethod*) { return Text(kPlaceholderId); }

// The id and the name are replaced independently: a null id with the name "X" stores "gc.NoPlayer"
// and "X". Neither preference is therefore written as null or empty from here.
void Game_GameCenterLink_StorePlayer_String_String(ManagedString* id_, ManagedString* name_, const ZentuMethod*)
{
    Game::GameCenterLink::set_PlayerId(IsNullOrEmpty(id_) ? Text(kPlaceholderId) : id_);
    Game::GameCenterLink::set_PlayerName(IsNullOrEmpty(name_) ? Text(kDefaultName) : name_);
}

// Returns no answer itself; the result arrives through OnUrlChecked, attached in Start, which sets
// UrlAvailable.
void Game_GameCenterLink_CheckUrl_String(ManagedString* url_, const ZentuMethod*)
{
    Game::NativeApplication::Shared()->CheckUrl(url_);
}
void Game_GameCenterLink_OpenUrl_String(ManagedString* url_, const ZentuMethod*)
{
    Game::NativeApplication::Shared()->OpenUrl(url_);
}

// A name that is none of the four gives an empty id, passed on as it is.
void Game_GameCenterLink_ReportScoreByName_String_Int64(ManagedString* leaderboardName_, int64_t score_,
                                                        const ZentuMethod*)
{
    ManagedString* id = Text("");
    const std::string name = Utf8(leaderboardName_);
    // The name gives the place within a block and the mode slot picks the block: "level" in slot 1
    // gives 1 + 4 * 1 = 5, "vorna.board2.level". With eight ids the slot must be 0 or 1; a larger
    // one raises the index error.
    for (int32_t i = 0; i < 4; ++i)
        if (leaderboardName_ != nullptr && name == kLeaderboardNames[i])
            id = GameCenterLinkAt(L()->LeaderboardIds, i + 4 * Game::GameState::ModeSlot());
    Game::GameCenterLink::ReportScore(score_, id);
}

void Game_GameCenterLink_ReportScore_Int64_String(int64_t score_, ManagedString* leaderboardId_, const ZentuMethod*)
{
    // The bridge takes the score as decimal text, and the log line reuses the same string.
    ManagedString* score = Text(std::to_string(score_));
    Game::NativeGameCenter::ReportScore(score, leaderboardId_);
    Log(Concat({Text(kScoreText), leaderboardId_, Text(kScoreValueText), score}));
}

// An achievement already at 100 % or more is not submitted again.
void Game_GameCenterLink_CompleteAchievement_String(ManagedString* achievementId_, const ZentuMethod*)
{
    // An id at 99.5 gets 100.5 submitted, while one at exactly 100 is left alone. This test is
    // what lets the reports below call in again for thresholds passed long ago.
    if (Progress(achievementId_) < 100.0f)
        Submit(achievementId_, 100.5f);
}

// Tiers 2 and 3 have one achievement each, for stage 200. Tier 1 completes one for every threshold
// at or below the stage, and any other tier does nothing.
void Game_GameCenterLink_ReportStageClear_Int32_Int32(int32_t tier_, int32_t stageId_, const ZentuMethod*)
{
    if (tier_ == 3 || tier_ == 2)
    {
        // Index 13 is the tier 3 id and 12 the tier 2 id, the two entries that follow the twelve
        // of tier 1.
        if (stageId_ == 200)
            Game::GameCenterLink::CompleteAchievement(GameCenterLinkAt(L()->StageAchievementIds, tier_ == 3 ? 13 : 12));
        return;
    }
    if (tier_ != 1)
        return;
    // The bound must equal the length of StageThresholds. Stage 125 passes 101, 110 and 120 and so
    // completes the first three ids, which also catches up on any missed earlier. The log line is
    // written for each threshold passed, even when its achievement was already complete.
    for (int32_t i = 0; i < 12; ++i)
    {
        const int32_t threshold = NumberAt(L()->StageThresholds, i);
        if (stageId_ >= threshold)
        {
            Game::GameCenterLink::CompleteAchievement(GameCenterLinkAt(L()->StageAchievementIds, i));
            Log(Concat({Text(kStageText), Text(std::to_string(threshold))}));
        }
    }
}

// The round mode's achievements: the rounds reached and their ids (game data).
void Game_GameCenterLink_ReportRoundReached_Int32(int32_t round_, const ZentuMethod*)
{
    // Each number is both the threshold and the end of the achievement id, so changing 10 to 12
    // would also change the id from "vorna.round.10" to "vorna.round.12".
    constexpr int32_t kRoundThresholds[] = {5, 10, 20, 30, 50};
    // Round 25 completes the ids for 5, 10 and 20; those already complete are only logged again.
    for (int32_t threshold : kRoundThresholds)
        if (round_ >= threshold)
        {
            Game::GameCenterLink::CompleteAchievement(Text("vorna.round." + std::to_string(threshold)));
            Log(Concat({Text("Game Center: round achievement at "), Text(std::to_string(threshold))}));
        }
}

void Game_GameCenterLink_ReportCount_Int32(int32_t count_, const ZentuMethod*)
{
    // CountThresholds and CountAchievementIds run in step: a count of 45 passes 1 and 30 and
    // completes the first two ids. The count is a total, not an increase.
    for (int32_t i = 0; i < 3; ++i)
        if (count_ >= NumberAt(L()->CountThresholds, i))
            Game::GameCenterLink::CompleteAchievement(GameCenterLinkAt(L()->CountAchievementIds, i));
}

namespace
{

// Player level from the experience total of the current mode.
int32_t GameCenterLinkPlayerLevel()
{
    return Game::PlayerStats::Instance()->LevelFromExperience(Game::GameState::Experience());
}
// Adds n events towards goals of 1, 5 and 10. With n = 1 the three ids gain 100, 20 and 10 percent
// on top of the progress read back from the bridge, so each call counts once more.
void AddEventProgressA(float n)
{
    ManagedArray* ids = L()->EventAchievementIdsA;
    Submit(GameCenterLinkAt(ids, 0), Progress(GameCenterLinkAt(ids, 0)) + n * 100.0f);
    Submit(GameCenterLinkAt(ids, 1), Progress(GameCenterLinkAt(ids, 1)) + n / 5.0f * 100.0f);
    Submit(GameCenterLinkAt(ids, 2), Progress(GameCenterLinkAt(ids, 2)) + n / 10.0f * 100.0f);
}

} // namespace

// Completes only the highest band reached: level 75 gives "vorna.level.60" and not
// "vorna.level.30". The order of the tests, from 90 down, decides this.
void Game_GameCenterLink_CheckLevelAchievements(const ZentuMethod*)
{
    const int32_t level = GameCenterLinkPlayerLevel();
    if (level >= 90)
        Game::GameCenterLink::CompleteAchievement(GameCenterLinkAt(L()->LevelAchievementIds, 0));
    else if (level >= 60)
        Game::GameCenterLink::CompleteAchievement(GameCenterLinkAt(L()->LevelAchievementIds, 1));
    else if (level >= 30)
        Game::GameCenterLink::CompleteAchievement(GameCenterLinkAt(L()->LevelAchievementIds, 2));
    // Runs whatever the level is, so every call also counts as one event of group A. Calling this
    // method just to refresh the level achievements would advance that group.
    AddEventProgressA(1.0f);
}

// Submits absolute values from the current level instead of adding to stored progress, so
// repeating it at the same level changes nothing. Level 45 gives 450, 150, 75 and 50 percent for
// the goals 10, 30, 60 and 90.
void Game_GameCenterLink_SetLevelProgress(const ZentuMethod*)
{
    const float n = static_cast<float>(GameCenterLinkPlayerLevel());
    ManagedArray* ids = L()->LevelProgressIds;
    Submit(GameCenterLinkAt(ids, 0), n / 10.0f * 100.0f);
    Submit(GameCenterLinkAt(ids, 1), n / 30.0f * 100.0f);
    Submit(GameCenterLinkAt(ids, 2), n / 60.0f * 100.0f);
    Submit(GameCenterLinkAt(ids, 3), n / 90.0f * 100.0f);
}

// Progress groups: each id gets its stored progress plus the amount scaled, in float arithmetic.
void Game_GameCenterLink_AddEventProgressB(const ZentuMethod*)
{
    // One event per call: it adds 10, 1 and 0.1 percent towards the goals of 10, 100 and 1000.
    const float n = 1.0f;
    ManagedArray* ids = L()->EventAchievementIdsB;
    Submit(GameCenterLinkAt(ids, 0), Progress(GameCenterLinkAt(ids, 0)) + n / 10.0f * 100.0f);
    Submit(GameCenterLinkAt(ids, 1), Progress(GameCenterLinkAt(ids, 1)) + n / 100.0f * 100.0f);
    Submit(GameCenterLinkAt(ids, 2), Progress(GameCenterLinkAt(ids, 2)) + n / 1000.0f * 100.0f);
}

// Expects the newly gained amount, not a running total, since it is added to the stored progress.
// 2500 adds 25, 2.5 and 0.25 percent towards 10,000, 100,000 and 1,000,000.
void Game_GameCenterLink_AddAmountProgress_Int32(int32_t amount_, const ZentuMethod*)
{
    // A float holds whole numbers exactly only up to 16,777,216; a larger amount may be rounded
    // here.
    const float n = static_cast<float>(amount_);
    ManagedArray* ids = L()->AmountAchievementIds;
    Submit(GameCenterLinkAt(ids, 0), Progress(GameCenterLinkAt(ids, 0)) + n / 10000.0f * 100.0f);
    Submit(GameCenterLinkAt(ids, 1), Progress(GameCenterLinkAt(ids, 1)) + n / 100000.0f * 100.0f);
    Submit(GameCenterLinkAt(ids, 2), Progress(GameCenterLinkAt(ids, 2)) + n / 1000000.0f * 100.0f);
}

// Feeds the same three ids as AddAmountProgress, so calling both for one gain would count it
// twice.
void Game_GameCenterLink_ReportValueProgress_Int32(int32_t value_, const ZentuMethod*)
{
    Game::GameCenterLink::AddAmountProgress(value_);
}

void Game_GameCenterLink_AddGoldProgress_Int32(int32_t gold_, const ZentuMethod*)
{
    const float n = static_cast<float>(gold_);
    ManagedArray* ids = L()->GoldAchievementIds;
    // The divisors already include the factor 100 for percent: n / 1000 * 100 is n / 10. The goals
    // are thus a thousand, a million and a thousand million; 500 gold adds 50, 0.05 and 0.00005
    // percent.
    Submit(GameCenterLinkAt(ids, 0), Progress(GameCenterLinkAt(ids, 0)) + n / 10.0f);
    Submit(GameCenterLinkAt(ids, 1), Progress(GameCenterLinkAt(ids, 1)) + n / 10000.0f);
    Submit(GameCenterLinkAt(ids, 2), Progress(GameCenterLinkAt(ids, 2)) + n / 10000000.0f);
}

void Game_GameCenterLink_AddEventProgressC(const ZentuMethod*)
{
    // One event per call, towards goals of 1 and 10: it adds 100 and 10 percent.
    const float n = 1.0f;
    ManagedArray* ids = L()->EventAchievementIdsC;
    Submit(GameCenterLinkAt(ids, 0), Progress(GameCenterLinkAt(ids, 0)) + n * 100.0f);
    Submit(GameCenterLinkAt(ids, 1), Progress(GameCenterLinkAt(ids, 1)) + n / 10.0f * 100.0f);
}

// The letters do not line up: counter A advances event group B, and counter B below advances group
// C. Group A is advanced by CheckLevelAchievements.
void Game_GameCenterLink_ReportCounterAAchievements(const ZentuMethod*) { Game::GameCenterLink::AddEventProgressB(); }
void Game_GameCenterLink_ReportCounterBAchievements(const ZentuMethod*) { Game::GameCenterLink::AddEventProgressC(); }

// Goes through CompleteAchievement, so a repeated call submits nothing once the progress reads 100
// or more.
void Game_GameCenterLink_CompleteSpecialA(const ZentuMethod*)
{
    Game::GameCenterLink::CompleteAchievement(Text(kSpecialA));
}
void Game_GameCenterLink_CompleteSpecialB(const ZentuMethod*)
{
    Game::GameCenterLink::CompleteAchievement(Text(kSpecialB));
}
void Game_GameCenterLink_ShowAchievements(const ZentuMethod*) { Game::NativeGameCenter::ShowAchievements(); }
void Game_GameCenterLink_ShowLeaderboards(const ZentuMethod*) { Game::NativeGameCenter::ShowLeaderboards(); }
// Only passes the request to the bridge; the stored player and the static tables are not touched
// here.
void Game_GameCenterLink_ResetAchievements(const ZentuMethod*) { Game::NativeGameCenter::ResetAchievements(); }
