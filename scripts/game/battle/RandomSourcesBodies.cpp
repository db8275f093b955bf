// RandomSources: the game's random generators seeded from one seed; the shared generators' class
// constructors and per-mille rolls; the stage director's shuffle.
#include "Game.gen.h"
#include "scripts/game/tables/TableSupport.h"

#include <vector>

using zentu::vm::ManagedArray;
using zentu::vm::ZentuMethod;

namespace
{

// Each call builds a fresh generator. Its sequence depends only on the current seed and the
// number, so two calls with the same pair yield two generators that run alike.
System::Random* SeededGenerator(int32_t number)
{
    return New_System_Random_Int32(Game::RandomSources::DerivedSeed(number));
}

// The generators' numbers: fixed, so a seed gives every generator the same sequence in every run.
enum RandomSourceNumber : int32_t
{
    // The numbers run 0 to 9 in this order. An entry inserted in the middle shifts the ones after
    // it and changes their sequences for a given seed; new ones belong after the last, below 100.
    kEngineSource = 0,
    kPickerSource,
    kDropSource,
    kRewardSource,
    kWeightedPickSource,
    kFlowDropSource,
    kShuffleSource,
    kEnemySource,
    kMinorEnemySource,
    kHeroHealthSource,
    // Numbers from here up go to NewGenerator, clear of the named sources.
    kFirstHandedOutSource = 100,
};

// Next leaves out its upper bound, so the roll is 1 to 1000: a test such as roll <= 50 holds for
// 50 of 1000 values.
int32_t PermilleOf(System::Random* generator)
{
    return CallVirtual_System_Random_Next_Int32_Int32(zentu::gen::NotNull(generator), 1, 1001);
}

} // namespace

void Game_RandomSources_cctor(const ZentuMethod*)
{
    // A start value for DerivedSeed until SeedAll sets a chosen one.
    Statics_Game_RandomSources()->seed = System::Environment::TickCount();
    Statics_Game_RandomSources()->shuffleRandom = New_System_Random();
}

int32_t Game_RandomSources_DerivedSeed_Int32(int32_t number_, const ZentuMethod*)
{
    // Unsigned arithmetic wraps where a signed product could overflow. Seed 1 gives 7919 to 7928
    // for the named sources and seed 2 starts at 15838, so neighbouring seeds share none of these
    // values.
    const uint32_t seed = static_cast<uint32_t>(Statics_Game_RandomSources()->seed);
    return static_cast<int32_t>(seed * 7919u + static_cast<uint32_t>(number_));
}

void Game_RandomSources_SeedAll_Int32(int32_t seed_, const ZentuMethod*)
{
    // Stored first, because every DerivedSeed call below reads it.
    Statics_Game_RandomSources()->seed = seed_;
    // Handing out restarts at 100, so the same order of NewGenerator calls gets the same sequences
    // again. Generators already handed out are not reseeded.
    Statics_Game_RandomSources()->handedOut = 0;
    VornaEngine::Random::set_seed(Game::RandomSources::DerivedSeed(kEngineSource));
    Game::EnemyPicker::Reseed(Game::RandomSources::DerivedSeed(kPickerSource));
    Game::DropRoller::Reseed(Game::RandomSources::DerivedSeed(kDropSource));
    Game::RewardRoller::Reseed(Game::RandomSources::DerivedSeed(kRewardSource));
    Game::RandomPicker::Reseed(Game::RandomSources::DerivedSeed(kWeightedPickSource));
    Game::RandomDropRoller::Reseed(Game::RandomSources::DerivedSeed(kFlowDropSource));
    Statics_Game_RandomSources()->shuffleRandom = SeededGenerator(kShuffleSource);
    // The shared generators' classes are set up first, so a later first use does not replace them.
    zentu::gen::EnsureClassConstructor(zentu::vm::ZentuTypeFromIndex(zentu::gen::kType_Game_EnemyBase));
    zentu::gen::EnsureClassConstructor(zentu::vm::ZentuTypeFromIndex(zentu::gen::kType_Game_MinorEnemyBase));
    zentu::gen::EnsureClassConstructor(zentu::vm::ZentuTypeFromIndex(zentu::gen::kType_Game_HeroHealth));
    Statics_Game_EnemyBase()->sharedRandom = SeededGenerator(kEnemySource);
    Statics_Game_MinorEnemyBase()->sharedRandom = SeededGenerator(kMinorEnemySource);
    Statics_Game_HeroHealth()->sharedRandom = SeededGenerator(kHeroHealthSource);
}

System::Random* Game_RandomSources_NewGenerator(const ZentuMethod*)
{
    // The count rises with each call: after SeedAll the first caller gets number 100, the next
    // 101. Which caller gets which sequence therefore depends on the order of the calls.
    const int32_t number = kFirstHandedOutSource + Statics_Game_RandomSources()->handedOut++;
    return SeededGenerator(number);
}

void Game_EnemyBase_cctor(const ZentuMethod*) { Statics_Game_EnemyBase()->sharedRandom = New_System_Random(); }
int32_t Game_EnemyBase_RollPermille(const ZentuMethod*) { return PermilleOf(Statics_Game_EnemyBase()->sharedRandom); }
void Game_MinorEnemyBase_cctor(const ZentuMethod*)
{
    Statics_Game_MinorEnemyBase()->sharedRandom = New_System_Random();
}
int32_t Game_MinorEnemyBase_RollPermille(const ZentuMethod*)
{
    return PermilleOf(Statics_Game_MinorEnemyBase()->sharedRandom);
}
void Game_HeroHealth_cctor(const ZentuMethod*) { Statics_Game_HeroHealth()->sharedRandom = New_System_Random(); }
int32_t Game_HeroHealth_RollPermille(const ZentuMethod*) { return PermilleOf(Statics_Game_HeroHealth()->sharedRandom); }

// Draws without putting back, so each index from 0 to n-1 appears once. With n = 3 and draws 1, 1,
// 0 the list {0,1,2} gives 1, then 2 from {0,2}, then 0. A negative n gives an empty array.
ManagedArray* Game_StageDirector_ShuffledIndices_Int32(int32_t n_, const ZentuMethod*)
{
    const int32_t n = n_ < 0 ? 0 : n_;
    std::vector<int32_t> left;
    for (int32_t i = 0; i < n; ++i)
        left.push_back(i);
    ManagedArray* result = game::tables::NewIntArray(n);
    for (int32_t i = 0; i < n; ++i)
    {
        // The bound shrinks with the list, which keeps d a valid position. All shuffles draw from
        // one generator, so each result also depends on the shuffles before it.
        const int32_t d = CallVirtual_System_Random_Next_Int32_Int32(
            zentu::gen::NotNull(Statics_Game_RandomSources()->shuffleRandom), 0, static_cast<int32_t>(left.size()));
        game::tables::IntElements(result)[i] = left[static_cast<size_t>(d)];
        left.erase(left.begin() + d);
    }
    return result;
}
