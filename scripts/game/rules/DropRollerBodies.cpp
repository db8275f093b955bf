// Game.DropRoller: the drop of a defeated enemy. Chances are rolled with the class's own generator; the
// item of a pool is picked with the engine's global generator. Strong enemies (ids above the game state's
// threshold) never leave nothing or gold; on the first stages of a new player's first tier they leave the
// stage's pool items.
#include "scripts/game/rules/RuleSupport.h"

using namespace game;
using namespace game::rules;
using zentu::vm::ZentuMethod;

namespace
{

Game_DropRoller_StaticFields* D() { return Statics_Game_DropRoller(); }

Game::RewardPoolRecord PoolRecord(int32_t id) { return Game::RewardPoolTable::Instance()->GetRecord(id); }

// ArrayList stores objects, so the id is boxed here and unboxed in PoolPick. Duplicates are kept:
// an id collected twice is twice as likely to be picked.
void Collect(System::Collections::ArrayList* candidates, int32_t itemId) { candidates->Add(BoxInt(itemId)); }

// One entry of the candidates, by the engine's generator; an empty list raises the list's index error.
int32_t PoolPick(System::Collections::ArrayList* candidates)
{
    const int32_t index = Call_VornaEngine_Random_Range_Int32_Int32(0, candidates->Count());
    return ObjectToInt(candidates->get_Item(index));
}

// The reward pool group of the current stage at the current tier.
int32_t CurrentPoolGroup()
{
    const int32_t stage = Game::GameState::CurrentStage();
    const int32_t tier = Game::GameState::StageTier();
    const int32_t chapter = Game::StageTable::Instance()->GetRecord(stage).Chapter;
    // Chapter 3 at tier 2 gives key 23. The keys stay distinct only while chapters fit in one
    // digit, since chapter 13 at tier 1 would also give 23.
    const int32_t key = static_cast<int32_t>(static_cast<uint32_t>(chapter) + static_cast<uint32_t>(tier) * 10u);
    return Game::StageLevelTable::Instance()->GetRecord(key).RewardPoolGroup;
}

} // namespace

void Game_DropRoller_ctor(Game::DropRoller*, const ZentuMethod*) {}

void Game_DropRoller_cctor(const ZentuMethod*)
{
    // RollDrop reads the history's count and the rolls use Rng without a null check, so both must
    // exist before the first drop.
    D()->History = New_System_Collections_ArrayList();
    D()->LastDrop = 0;
    D()->Rng = New_System_Random();
}

// A fixed seed repeats the chance rolls, but not the item taken from a pool, because PoolPick
// draws from the engine's generator.
void Game_DropRoller_Reseed_Int32(int32_t seed_, const ZentuMethod*) { D()->Rng = New_System_Random_Int32(seed_); }

int32_t Game_DropRoller_RollPerMille(const ZentuMethod*)
{
    // The upper bound of Next is exclusive, so the roll is 1 to 999 and never 1000. RollDrop
    // relies on this for thresholds that cannot be passed.
    return CallVirtual_System_Random_Next_Int32_Int32(D()->Rng, 1, 1000);
}
int32_t Game_DropRoller_RollPerTenThousand(const ZentuMethod*)
{
    // Exclusive upper bound again: 1 to 9999.
    return CallVirtual_System_Random_Next_Int32_Int32(D()->Rng, 1, 10000);
}

// Also lifts the limit in RollDrop, which depends on how many items the history holds.
void Game_DropRoller_ClearHistory(const ZentuMethod*) { D()->History->Clear(); }

// Bounds are inclusive and checked in rising order: up to 20 gives class 7, and a roll of 300
// first fits 380 and gives class 4. Anything above 620 is class 1, the most likely result.
int32_t Game_DropRoller_RollClass(const ZentuMethod*)
{
    const int32_t r = Game::DropRoller::RollPerMille();
    const int32_t bounds[6] = {20, 140, 260, 380, 500, 620};
    for (int32_t k = 0; k < 6; ++k)
        if (r <= bounds[k])
            return 7 - k;
    return 1;
}

int32_t Game_DropRoller_RollCommonItem(const ZentuMethod*)
{
    const int32_t r = Game::DropRoller::RollPerMille();
    const int32_t bounds[7] = {50, 150, 250, 350, 450, 550, 650};
    // Runs parallel to bounds, so the two arrays must change together: a roll of 120 fits 150 and
    // gives 108. Rolls above 650 give 101.
    const int32_t items[7] = {107, 108, 106, 105, 104, 103, 102};
    for (int32_t k = 0; k < 7; ++k)
        if (r <= bounds[k])
            return items[k];
    return 101;
}

int32_t Game_DropRoller_PickStageItem_Int32(int32_t pool_, const ZentuMethod*)
{
    // Rolled for every pool although only pool 1 filters by it. Skipping it for the others would
    // shift all later rolls of a seeded sequence.
    const int32_t itemClass = Game::DropRoller::RollClass();
    System::Collections::ArrayList* candidates = New_System_Collections_ArrayList();
    // An empty range: an unknown pool number collects nothing, and PoolPick then raises.
    int32_t first = 0, last = -1;
    switch (pool_)
    {
    case 1:
        first = 301;
        last = 825;
        break;
    case 2:
        first = 1;
        last = 75;
        break;
    case 3:
        first = 76;
        last = 150;
        break;
    default:
        break;
    }
    for (int32_t id = first; id <= last; ++id)
    {
        const Game::RewardPoolRecord r = PoolRecord(id);
        if (r.grade == 3 && r.rewardGroup == 1 && (pool_ != 1 || r.itemClass == itemClass))
            Collect(candidates, r.itemId);
    }
    return PoolPick(candidates);
}

int32_t Game_DropRoller_PickGradedItem(const ZentuMethod*)
{
    const int32_t group = CurrentPoolGroup();
    const int32_t x = Game::DropRoller::RollPerTenThousand();
    const bool highTier = Game::GameState::StageTier() >= 4;
    // Upper bounds of (grade, type) in order (2,1) (2,2) (2,3) (3,1) ... (6,3); a roll at or above the last
    // bound takes the last pair.
    static const int32_t kLowBounds[11] = {1601, 4801, 8001, 8361, 9081, 9801, 9831, 9891, 9951, 9961, 9981};
    // The low table ends at pair 11, which is (5,3), so grade 6 needs tier 4 or higher. Bounds are
    // exclusive: only a roll of 9986 gives pair 12, (6,1).
    static const int32_t kHighBounds[14] = {1598, 4792, 7986, 8346, 9066, 9786, 9816,
                                            9876, 9936, 9946, 9966, 9986, 9987, 9995};
    const int32_t* bounds = highTier ? kHighBounds : kLowBounds;
    const int32_t count = highTier ? 14 : 11;
    int32_t pair = count;
    for (int32_t k = 0; k < count; ++k)
        if (x < bounds[k])
        {
            pair = k;
            break;
        }
    // Three types per grade: a roll of 9850 stops at index 7 in either table, giving grade 2 + 2 =
    // 4 and type 1 + 1 = 2.
    const int32_t grade = 2 + pair / 3;
    const int32_t type = 1 + pair % 3;

    const int32_t itemClass = Game::DropRoller::RollClass();
    System::Collections::ArrayList* candidates = New_System_Collections_ArrayList();
    for (int32_t id = 1; id <= 830; ++id)
    {
        const Game::RewardPoolRecord r = PoolRecord(id);
        // A flagged grade 6 record qualifies whatever its reward group; one without the flag can
        // still qualify through the group test below.
        if (grade == 6 && r.grade == 6 && r.itemType == type && r.flag == 1)
        {
            Collect(candidates, r.itemId);
            if (type == 1)
                break;
        }
        else if (r.grade == grade && r.itemType == type && r.rewardGroup == group)
        {
            Collect(candidates, r.itemId);
            // For type 1 the rolled class decides where the search stops. The candidates are all
            // matches up to and including the first of that class, or every match if the class
            // does not occur.
            if (type == 1 && r.itemClass == itemClass)
                break;
        }
    }
    return PoolPick(candidates);
}

int32_t Game_DropRoller_PickLowGradeItem(const ZentuMethod*)
{
    const int32_t group = CurrentPoolGroup();
    const int32_t r = Game::DropRoller::RollPerMille();
    // Type 1 for rolls up to 200, type 2 for 201 to 600, type 3 above that.
    const int32_t type = r <= 200 ? 1 : r <= 600 ? 2 : 3;
    const int32_t itemClass = Game::DropRoller::RollClass();
    System::Collections::ArrayList* candidates = New_System_Collections_ArrayList();
    for (int32_t id = 1; id <= 825; ++id)
    {
        const Game::RewardPoolRecord p = PoolRecord(id);
        if (p.itemType == type && p.rewardGroup == group && p.grade == 1)
        {
            Collect(candidates, p.itemId);
            if (type == 1 && p.itemClass == itemClass)
                break;
        }
    }
    return PoolPick(candidates);
}

int32_t Game_DropRoller_RollDrop_Int32(int32_t enemyId_, const ZentuMethod*)
{
    // All four chances are rolled before any branch, so each drop uses the same first four numbers
    // of the sequence whichever outcome follows.
    const int32_t a = Game::DropRoller::RollPerMille();
    const int32_t b = Game::DropRoller::RollPerMille();
    const int32_t d = Game::DropRoller::RollPerMille();
    const int32_t f = Game::DropRoller::RollPerMille();
    // A base value filled by CharacterData's Refresh. It widens the graded share: at 100, f up to
    // 350 gives a graded item, and from 749 on the low-grade branch cannot be reached.
    const int32_t g = Statics_Game_CharacterData()->Slot7;
    const int32_t tierLimit = Game::GameState::TierLimit();
    const int32_t current = Game::GameState::CurrentStage();
    const int32_t unlocked = Game::GameState::UnlockedStage();
    const int32_t threshold = Statics_Game_GameState()->IdThreshold;

    const bool strong = enemyId_ > threshold;
    // Rolls end at 999, so 1000 rules out an empty drop, as 1050 below rules out gold. Ids 951 to
    // 999 that are not strong get only the first exemption and can still leave gold.
    const int32_t nothingThreshold = strong || (enemyId_ >= 951 && enemyId_ <= 999) ? 1000 : 300;
    const int32_t goldThreshold = strong ? 1050 : 170;
    const bool first = strong && tierLimit == 1;

    int32_t outcome;
    // Both stage numbers must match, so the fixed pool applies only while this stage is also the
    // unlocked one.
    if (current == 103 && unlocked == 103 && first)
        outcome = Game::DropRoller::PickStageItem(1);
    else if (current == 106 && unlocked == 106 && first)
        outcome = Game::DropRoller::PickStageItem(2);
    else if (current == 109 && unlocked == 109 && first)
        outcome = Game::DropRoller::PickStageItem(3);
    else if (a > nothingThreshold)
        outcome = 0;
    else if (b > goldThreshold)
        outcome = 1;
    else if (d > 870)
        outcome = Game::DropRoller::RollCommonItem();
    else if (f > static_cast<int32_t>(static_cast<uint32_t>(g) + 250u))
        outcome = Game::DropRoller::PickLowGradeItem();
    else
        outcome = Game::DropRoller::PickGradedItem();

    Game_DropRoller_StaticFields* s = D();
    s->LastDrop = outcome;
    // With four or more items in the history, an item from an enemy below the threshold becomes
    // gold. An id equal to the threshold is not strong, yet it escapes this limit too.
    if (s->History->Count() > 3 && s->LastDrop >= 2 && enemyId_ < threshold)
        s->LastDrop = 1;
    // Recorded after the limit, so a drop turned into gold does not count. Enemies at or above the
    // threshold can still push the history past four.
    if (s->LastDrop >= 2)
        s->History->Add(BoxInt(s->LastDrop));
    // The id test comes first so that nothing, gold and the common items 101 to 108 never reach
    // the item lookup.
    if (s->LastDrop >= 1001 && ItemOf(s->LastDrop).grade >= Game::GameState::PrefsIntE())
        VornaEngine::Handheld::Vibrate();
    return s->LastDrop;
}
