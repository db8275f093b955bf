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

Game_RewardPoolRecord_t PoolRecord(int32_t id)
{
    return Call_Game_RewardPoolTable_GetRecord_Int32(Call_Game_RewardPoolTable_get_Instance(), id);
}

void Collect(System_Collections_ArrayList_t* candidates, int32_t itemId)
{
    CallVirtual_System_Collections_ArrayList_Add_Object(candidates, BoxInt(itemId));
}

// One entry of the candidates, by the engine's generator; an empty list raises the list's index error.
int32_t PoolPick(System_Collections_ArrayList_t* candidates)
{
    const int32_t index =
        Call_VornaEngine_Random_Range_Int32_Int32(0, CallVirtual_System_Collections_ArrayList_get_Count(candidates));
    return ObjectToInt(CallVirtual_System_Collections_ArrayList_get_Item_Int32(candidates, index));
}

// The reward pool group of the current stage at the current tier.
int32_t CurrentPoolGroup()
{
    const int32_t stage = Call_Game_GameState_get_CurrentStage();
    const int32_t tier = Call_Game_GameState_get_StageTier();
    const int32_t chapter = Call_Game_StageTable_GetRecord_Int32(Call_Game_StageTable_get_Instance(), stage).Chapter;
    const int32_t key = static_cast<int32_t>(static_cast<uint32_t>(chapter) + static_cast<uint32_t>(tier) * 10u);
    return Call_Game_StageLevelTable_GetRecord_Int32(Call_Game_StageLevelTable_get_Instance(), key).RewardPoolGroup;
}

} // namespace

void Game_DropRoller_ctor(Game_DropRoller_t*, const ZentuMethod*) {}

void Game_DropRoller_cctor(const ZentuMethod*)
{
    D()->History = New_System_Collections_ArrayList();
    D()->LastDrop = 0;
    D()->Rng = New_System_Random();
}

void Game_DropRoller_Reseed_Int32(int32_t seed_, const ZentuMethod*) { D()->Rng = New_System_Random_Int32(seed_); }

int32_t Game_DropRoller_RollPerMille(const ZentuMethod*)
{
    return CallVirtual_System_Random_Next_Int32_Int32(D()->Rng, 1, 1000);
}
int32_t Game_DropRoller_RollPerTenThousand(const ZentuMethod*)
{
    return CallVirtual_System_Random_Next_Int32_Int32(D()->Rng, 1, 10000);
}

void Game_DropRoller_ClearHistory(const ZentuMethod*) { CallVirtual_System_Collections_ArrayList_Clear(D()->History); }

int32_t Game_DropRoller_RollClass(const ZentuMethod*)
{
    const int32_t r = Call_Game_DropRoller_RollPerMille();
    const int32_t bounds[6] = {20, 140, 260, 380, 500, 620};
    for (int32_t k = 0; k < 6; ++k)
        if (r <= bounds[k])
            return 7 - k;
    return 1;
}

int32_t Game_DropRoller_RollCommonItem(const ZentuMethod*)
{
    const int32_t r = Call_Game_DropRoller_RollPerMille();
    const int32_t bounds[7] = {50, 150, 250, 350, 450, 550, 650};
    const int32_t items[7] = {107, 108, 106, 105, 104, 103, 102};
    for (int32_t k = 0; k < 7; ++k)
        if (r <= bounds[k])
            return items[k];
    return 101;
}

int32_t Game_DropRoller_PickStageItem_Int32(int32_t pool_, const ZentuMethod*)
{
    const int32_t itemClass = Call_Game_DropRoller_RollClass();
    System_Collections_ArrayList_t* candidates = New_System_Collections_ArrayList();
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
        const Game_RewardPoolRecord_t r = PoolRecord(id);
        if (r.grade == 3 && r.rewardGroup == 1 && (pool_ != 1 || r.itemClass == itemClass))
            Collect(candidates, r.itemId);
    }
    return PoolPick(candidates);
}

int32_t Game_DropRoller_PickGradedItem(const ZentuMethod*)
{
    const int32_t group = CurrentPoolGroup();
    const int32_t x = Call_Game_DropRoller_RollPerTenThousand();
    const bool highTier = Call_Game_GameState_get_StageTier() >= 4;
    // Upper bounds of (grade, type) in order (2,1) (2,2) (2,3) (3,1) ... (6,3); a roll at or above the last
    // bound takes the last pair.
    static const int32_t kLowBounds[11] = {1601, 4801, 8001, 8361, 9081, 9801, 9831, 9891, 9951, 9961, 9981};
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
    const int32_t grade = 2 + pair / 3;
    const int32_t type = 1 + pair % 3;

    const int32_t itemClass = Call_Game_DropRoller_RollClass();
    System_Collections_ArrayList_t* candidates = New_System_Collections_ArrayList();
    for (int32_t id = 1; id <= 830; ++id)
    {
        const Game_RewardPoolRecord_t r = PoolRecord(id);
        if (grade == 6 && r.grade == 6 && r.itemType == type && r.flag == 1)
        {
            Collect(candidates, r.itemId);
            if (type == 1)
                break;
        }
        else if (r.grade == grade && r.itemType == type && r.rewardGroup == group)
        {
            Collect(candidates, r.itemId);
            if (type == 1 && r.itemClass == itemClass)
                break;
        }
    }
    return PoolPick(candidates);
}

int32_t Game_DropRoller_PickLowGradeItem(const ZentuMethod*)
{
    const int32_t group = CurrentPoolGroup();
    const int32_t r = Call_Game_DropRoller_RollPerMille();
    const int32_t type = r <= 200 ? 1 : r <= 600 ? 2 : 3;
    const int32_t itemClass = Call_Game_DropRoller_RollClass();
    System_Collections_ArrayList_t* candidates = New_System_Collections_ArrayList();
    for (int32_t id = 1; id <= 825; ++id)
    {
        const Game_RewardPoolRecord_t p = PoolRecord(id);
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
    const int32_t a = Call_Game_DropRoller_RollPerMille();
    const int32_t b = Call_Game_DropRoller_RollPerMille();
    const int32_t d = Call_Game_DropRoller_RollPerMille();
    const int32_t f = Call_Game_DropRoller_RollPerMille();
    const int32_t g = Statics_Game_CharacterData()->Slot7;
    const int32_t tierLimit = Call_Game_GameState_get_TierLimit();
    const int32_t current = Call_Game_GameState_get_CurrentStage();
    const int32_t unlocked = Call_Game_GameState_get_UnlockedStage();
    const int32_t threshold = Statics_Game_GameState()->IdThreshold;

    const bool strong = enemyId_ > threshold;
    const int32_t nothingThreshold = strong || (enemyId_ >= 951 && enemyId_ <= 999) ? 1000 : 300;
    const int32_t goldThreshold = strong ? 1050 : 170;
    const bool first = strong && tierLimit == 1;

    int32_t outcome;
    if (current == 103 && unlocked == 103 && first)
        outcome = Call_Game_DropRoller_PickStageItem_Int32(1);
    else if (current == 106 && unlocked == 106 && first)
        outcome = Call_Game_DropRoller_PickStageItem_Int32(2);
    else if (current == 109 && unlocked == 109 && first)
        outcome = Call_Game_DropRoller_PickStageItem_Int32(3);
    else if (a > nothingThreshold)
        outcome = 0;
    else if (b > goldThreshold)
        outcome = 1;
    else if (d > 870)
        outcome = Call_Game_DropRoller_RollCommonItem();
    else if (f > static_cast<int32_t>(static_cast<uint32_t>(g) + 250u))
        outcome = Call_Game_DropRoller_PickLowGradeItem();
    else
        outcome = Call_Game_DropRoller_PickGradedItem();

    Game_DropRoller_StaticFields* s = D();
    s->LastDrop = outcome;
    if (CallVirtual_System_Collections_ArrayList_get_Count(s->History) > 3 && s->LastDrop >= 2 && enemyId_ < threshold)
        s->LastDrop = 1;
    if (s->LastDrop >= 2)
        CallVirtual_System_Collections_ArrayList_Add_Object(s->History, BoxInt(s->LastDrop));
    if (s->LastDrop >= 1001 && ItemOf(s->LastDrop).grade >= Call_Game_GameState_get_PrefsIntE())
        Call_VornaEngine_Handheld_Vibrate();
    return s->LastDrop;
}
