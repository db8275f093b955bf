// EnemyPicker: the enemy ids of one wave.
#include "Game.gen.h"
#include "scripts/game/services/GameScript.h"
#include "scripts/game/tables/TableSupport.h"

#include <vector>

using zentu::vm::ManagedArray;
using zentu::vm::ZentuMethod;

namespace
{

Game_EnemyPicker_StaticFields* PickerStatics() { return Statics_Game_EnemyPicker(); }

// The ids of an int array that are regular enemies (0 < id < threshold), in array order.
std::vector<int32_t> RegularEnemyIds(ManagedArray* ids, int32_t threshold)
{
    std::vector<int32_t> regular;
    if (ids == nullptr)
        return regular;
    const int32_t* at = game::tables::IntElements(ids);
    for (uint64_t i = 0; i < ids->length; ++i)
        if (at[i] > 0 && at[i] < threshold)
            regular.push_back(at[i]);
    return regular;
}

// The number of filled slots: drawn between the row's minimum and maximum, both included, by the engine's
// generator; never more than the slots nor below 0.
int32_t FilledSlotCount(const Game::WaveRecord& row, int32_t count)
{
    int32_t n = Call_VornaEngine_Random_Range_Int32_Int32(row.MinEnemies, row.MaxEnemies + 1);
    if (n > count)
        n = count;
    return n < 0 ? 0 : n;
}

void WarnNoRegularEnemy(int32_t key)
{
    Call_VornaEngine_Debug_LogWarning_Object(game::AsObject(
        game::Concat({game::Text("EnemyPicker: the wave row "), game::Decimal(key),
                      game::Text(" asks for enemies but names no regular enemy; its slots stay empty")})));
}

} // namespace

void Game_EnemyPicker_cctor(const ZentuMethod*)
{
    PickerStatics()->pickerRandom = New_System_Random();
    PickerStatics()->bossIdThreshold = Statics_Game_GameState()->IdThreshold;
}

void Game_EnemyPicker_Reseed_Int32(int32_t seed_, const ZentuMethod*)
{
    PickerStatics()->pickerRandom = New_System_Random_Int32(seed_);
}

int32_t Game_EnemyPicker_RandomIndex_Int32(int32_t count_, const ZentuMethod*)
{
    return CallVirtual_System_Random_Next_Int32_Int32(PickerStatics()->pickerRandom, 0, count_);
}

void Game_EnemyPicker_Exchange_Int32Array_Int32_Int32(ManagedArray* values_, int32_t a_, int32_t b_, const ZentuMethod*)
{
    int32_t* at = game::tables::IntElements(zentu::gen::NotNull(values_));
    const int32_t kept = at[a_];
    at[a_] = at[b_];
    at[b_] = kept;
}

// Every draw from the picker's one generator: a generator made afresh for each draw would be seeded from
// the same clock tick within one frame and repeat its first number.
ManagedArray* Game_EnemyPicker_MakePermutation_Int32(int32_t count_, const ZentuMethod*)
{
    const int32_t count = count_ < 0 ? 0 : count_;
    std::vector<int32_t> left;
    for (int32_t i = 0; i < count; ++i)
        left.push_back(i);
    ManagedArray* result = game::tables::NewIntArray(count);
    for (int32_t j = 0; j < count; ++j)
    {
        const int32_t i = Game::EnemyPicker::RandomIndex(static_cast<int32_t>(left.size()));
        game::tables::IntElements(result)[j] = left[static_cast<size_t>(i)];
        left.erase(left.begin() + i);
    }
    return result;
}

ManagedArray* Game_EnemyPicker_Pick_Int32_Boolean_Int32_Boolean(int32_t stageKey_, bool isLastWave_, int32_t,
                                                                bool modeB_, const ZentuMethod*)
{
    const int32_t threshold = PickerStatics()->bossIdThreshold;
    if (modeB_)
    {
        Game::EnemyPoolTable* pools = zentu::gen::NotNull(Game::EnemyPoolTable::Instance());
        const Game::EnemyPoolRecord pool = pools->GetRecord(1);
        Game::WaveTable* waves = zentu::gen::NotNull(Game::WaveTable::Instance());
        const Game::WaveRecord row = waves->GetRecord(stageKey_);
        const int32_t count = row.SlotCount < 0 ? 0 : row.SlotCount;
        ManagedArray* result = game::tables::NewIntArray(count);
        const int32_t n = FilledSlotCount(row, count);
        const std::vector<int32_t> eligible = RegularEnemyIds(pool.PoolEnemyIds, threshold);
        ManagedArray* order = Game::EnemyPicker::MakePermutation(static_cast<int32_t>(eligible.size()));
        if (n > 0 && eligible.empty())
            WarnNoRegularEnemy(stageKey_);
        else
            for (int32_t j = 0; j < n; ++j)
                game::tables::IntElements(result)[j] = eligible[static_cast<size_t>(
                    game::tables::IntElements(order)[j % static_cast<int32_t>(eligible.size())])];
        return result;
    }

    const int32_t key = Game::GameState::GetStageKey(stageKey_);
    Game::WaveTable* waves = zentu::gen::NotNull(Game::WaveTable::Instance());
    const Game::WaveRecord row = waves->GetRecord(key);
    const int32_t count = row.SlotCount < 0 ? 0 : row.SlotCount;
    ManagedArray* result = game::tables::NewIntArray(count);
    const int32_t n = FilledSlotCount(row, count);
    const std::vector<int32_t> eligible = RegularEnemyIds(row.EnemyIds, threshold);
    int32_t boss = 0;
    if (row.EnemyIds != nullptr)
        for (uint64_t i = 0; i < row.EnemyIds->length; ++i)
            if (game::tables::IntElements(row.EnemyIds)[i] > threshold)
                boss = game::tables::IntElements(row.EnemyIds)[i];
    if (n > 0 && eligible.empty())
        WarnNoRegularEnemy(key);
    else
        for (int32_t j = 0; j < n; ++j)
            game::tables::IntElements(result)[j] = eligible[static_cast<size_t>(j) % eligible.size()];
    for (int32_t k = 0; k < count; ++k)
    {
        const int32_t a = Game::EnemyPicker::RandomIndex(count);
        const int32_t b = Game::EnemyPicker::RandomIndex(count);
        Game::EnemyPicker::Exchange(result, a, b);
    }
    if (isLastWave_ && boss > threshold && count > 0)
    {
        // The boss goes second to last between empty slots; a wave of one slot holds the boss alone (the
        // stage clears only when its boss falls, so a last wave never drops it).
        int32_t* at = game::tables::IntElements(result);
        if (count == 1)
            at[0] = boss;
        else
        {
            at[0] = 0;
            at[count - 2] = boss;
            at[count - 1] = 0;
            if (count >= 3)
                at[count - 3] = 0;
        }
    }
    return result;
}
