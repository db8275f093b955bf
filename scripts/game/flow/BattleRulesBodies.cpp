// Game.BattleExpGain, Game.RandomDropRoller, Game.StageProgressChecks and the reward table they draw from.
//
// Rules kept: a battle's experience is summed kill by kill, damped by the level gap, the stage's multiplier and high
// player levels, the total rounded half to even; star ranks by per-mille bands; reward items by rarity bands from
// "tables/rewards" (id, item, level group, grade, kind, stars), read on first use.
#include "scripts/game/tables/TableSupport.h"

using zentu::vm::ManagedArray;
using zentu::vm::ZentuMethod;
using namespace game::tables;

namespace battle_rules
{

// Game data: the reward table's rows are numbered 1 to this, and the stages whose marks are checked.
constexpr int32_t kRewardCount = 836;
constexpr int32_t kFirstMarkedStage = 101;
constexpr int32_t kLastMarkedStage = 115;

// The rarity bands of a draw in [0, 100000): the first draw above `last` moves on to the next band.
struct Band
{
    int32_t last;
    int32_t grade;
    int32_t kind;
};
constexpr Band kBands[] = {
    {109, 6, 1},  {379, 6, 2},  {599, 6, 3},  {709, 6, 1},  {979, 6, 2},   {1259, 6, 3},  {1799, 5, 1},  {2799, 5, 2},
    {3199, 5, 3}, {4999, 4, 1}, {7999, 4, 2}, {9199, 4, 3}, {36439, 3, 1}, {81839, 3, 2}, {99999, 3, 3},
};

const Band& BandOf(int32_t draw)
{
    for (const Band& band : kBands)
        if (draw <= band.last)
            return band;
    return kBands[sizeof kBands / sizeof kBands[0] - 1];
}

int32_t PlayerLevel()
{
    Game::PlayerStats* stats = zentu::gen::NotNull(Game::PlayerStats::Instance());
    return stats->LevelFromExperience(Game::GameState::Experience());
}

// The damping of an out-levelled enemy by the level gap (gap above 3 only).
float GapFactor(int32_t playerLevel, int32_t gap)
{
    if (playerLevel < 30)
        return gap == 4 ? 0.68f : gap == 5 ? 0.36f : 0.05f;
    switch (gap)
    {
    case 4:
        return 0.88f;
    case 5:
        return 0.76f;
    case 6:
        return 0.6f;
    case 7:
        return 0.4f;
    case 8:
        return 0.16f;
    default:
        return 0.05f;
    }
}

} // namespace battle_rules

// ---- RewardTable ----

GAME_ID_TABLE_MEMBERS(RewardTable, RewardRecord, "Reward Table", "tables/rewards",
                      "RewardTable: the table component could not be created")
GAME_ID_TABLE_LOOKUP(RewardTable, RewardRecord)

void Game_RewardRecord_Reset(Game::RewardRecord* self, const ZentuMethod*) { *self = Game::RewardRecord{}; }

void Game_RewardTable_AddRow_StringArray(Game::RewardTable*, ManagedArray* columns_, const ZentuMethod*)
{
    Game::RewardRecord r{};
    r.RewardId = IntColumn(columns_, 0);
    r.ItemId = IntColumn(columns_, 1);
    r.Group = IntColumn(columns_, 2);
    r.Grade = IntColumn(columns_, 3);
    r.Kind = IntColumn(columns_, 4);
    r.Stars = IntColumn(columns_, 5);
    Game::RewardTable::Add(r.RewardId, r);
}

// ---- BattleExpGain ----

void Game_BattleExpGain_ctor(Game::BattleExpGain* self, const ZentuMethod*)
{
    Call_VornaEngine_MonoBehaviour_ctor(self);
}
void Game_BattleExpGain_Start(Game::BattleExpGain*, const ZentuMethod*) {}

// Single-precision throughout, as the totals are kept.
void Game_BattleExpGain_AddKill_Int32(int32_t amount_, const ZentuMethod*)
{
    float gain = static_cast<float>(amount_);
    System::TimeSpan left = Game::ExpiryTimers::GetRemaining1();
    if (left.TotalSeconds() > 0.0)
        gain = static_cast<float>(amount_) * 2.0f;
    const int32_t player = battle_rules::PlayerLevel();
    const int32_t enemy = Statics_Game_EnemyLevelState()->currentEnemyLevel;
    const int32_t gap = player >= enemy ? player - enemy : enemy - player;
    if (player >= enemy && gap > 3)
        gain *= battle_rules::GapFactor(player, gap);
    const Game::StageLevelRecord stage = Game::EnemyLevelState::GetStageLevelRecord();
    gain *= static_cast<float>(stage.RewardFactor);
    if (player >= 90)
        gain *= 0.2f;
    else if (player >= 80)
        gain *= 0.25f;
    else if (player >= 70)
        gain *= 0.33f;
    else if (player >= 60)
        gain *= 0.5f;
    Statics_Game_BattleExpGain()->s_Total += gain < 0.0f ? 0.0f : gain;
}

int32_t Game_BattleExpGain_GetTotal(const ZentuMethod*)
{
    return Call_System_Convert_ToInt32_Single(Statics_Game_BattleExpGain()->s_Total);
}

void Game_BattleExpGain_Reset(const ZentuMethod*) { Statics_Game_BattleExpGain()->s_Total = 0.0f; }

// ---- RandomDropRoller ----

void Game_RandomDropRoller_cctor(const ZentuMethod*) { Statics_Game_RandomDropRoller()->Rng = New_System_Random(); }
void Game_RandomDropRoller_ctor(Game::RandomDropRoller*, const ZentuMethod*) {}
void Game_RandomDropRoller_Reseed_Int32(int32_t seed_, const ZentuMethod*)
{
    Statics_Game_RandomDropRoller()->Rng = New_System_Random_Int32(seed_);
}

int32_t Game_RandomDropRoller_Next_Int32(int32_t max_, const ZentuMethod*)
{
    return CallVirtual_System_Random_Next_Int32_Int32(Statics_Game_RandomDropRoller()->Rng, 0, max_);
}

int32_t Game_RandomDropRoller_RollStars(const ZentuMethod*)
{
    const int32_t r = Game::RandomDropRoller::Next(1000);
    if (r <= 20)
        return 7;
    if (r <= 140)
        return 6;
    if (r <= 260)
        return 5;
    if (r <= 380)
        return 4;
    if (r <= 500)
        return 3;
    if (r <= 620)
        return 2;
    return 1;
}

int32_t Game_RandomDropRoller_BandGrade_Int32(int32_t draw_, const ZentuMethod*)
{
    return battle_rules::BandOf(draw_).grade;
}
int32_t Game_RandomDropRoller_BandKind_Int32(int32_t draw_, const ZentuMethod*)
{
    return battle_rules::BandOf(draw_).kind;
}

// No record of the band raises ArgumentOutOfRangeException from the empty list's indexer, as any index
// past the end does.
int32_t Game_RandomDropRoller_RollRewardItem(const ZentuMethod*)
{
    const int32_t level = battle_rules::PlayerLevel();
    Game::LevelTable* levels = zentu::gen::NotNull(Game::LevelTable::Instance());
    const int32_t group = levels->GetRecord(level).value3;
    const int32_t draw = Game::RandomDropRoller::Next(100000);
    const battle_rules::Band& band = battle_rules::BandOf(draw);
    const int32_t stars = Game::RandomDropRoller::RollStars();
    // The table is read on its first use; the game's start-up does not load it.
    Game::RewardTable* rewards = zentu::gen::NotNull(Game::RewardTable::Instance());
    if (Statics_Game_RewardTable()->s_Records == nullptr)
        rewards->Load();
    System_Collections_Generic_List_1_Int32_t* kept = New_System_Collections_Generic_List_1_Int32();
    for (int32_t id = 1; id <= battle_rules::kRewardCount; ++id)
    {
        const Game::RewardRecord r = rewards->GetRecord(id);
        if ((r.Group != 0 && r.Group != group) || r.Grade != band.grade || r.Kind != band.kind)
            continue;
        if (band.kind == 1 && band.grade < 6 && r.Stars != stars)
            continue;
        Call_System_Collections_Generic_List_1_Int32_Add_T(kept, r.ItemId);
    }
    const int32_t pick = Game::RandomDropRoller::Next(Call_System_Collections_Generic_List_1_Int32_get_Count(kept));
    return Call_System_Collections_Generic_List_1_Int32_get_Item_Int32(kept, pick);
}

// ---- StageProgressChecks ----

void Game_StageProgressChecks_ctor(Game::StageProgressChecks*, const ZentuMethod*) {}

int32_t Game_StageProgressChecks_FindStageForModeValueA(const ZentuMethod*)
{
    const int32_t value = Game::GameState::ModeValueA();
    const int32_t unlocked = Game::GameState::UnlockedStage();
    if (value == 0 && Game::GameState::IntA() == 1)
        return 1;
    Game::WaveTable* waves = zentu::gen::NotNull(Game::WaveTable::Instance());
    for (int32_t stage = battle_rules::kFirstMarkedStage; stage <= battle_rules::kLastMarkedStage; ++stage)
    {
        if (stage >= unlocked)
            continue;
        const Game::WaveRecord wave = waves->GetRecord(Game::GameState::GetStageKey(stage));
        if (wave.ModeTag == value)
            return stage;
    }
    return -1;
}

int32_t Game_StageProgressChecks_FindStageForModeValueACopy(const ZentuMethod*)
{
    return Game::StageProgressChecks::FindStageForModeValueA();
}
