// Game.PlayerStats: the singleton under the singletons parent and the level arithmetic over the level table.
#include "scripts/game/services/GameScript.h"
#include "scripts/game/GameRoles.h"

using namespace game;
using zentu::vm::ZentuMethod;

namespace
{

// Game data: the stats object's name and the name of the scene object that holds the game's singletons.
constexpr const char* kPlayerStatsObjectName = "Player Stats";
constexpr const char* kParentName = game::roles::kPersistentManagerObject;
constexpr const char* kPlayerStatsMissingText = "PlayerStats: the stats component could not be made";

Game::LevelRecord PlayerStatsLevelRecord(int32_t level) { return Game::LevelTable::Instance()->GetRecord(level); }
int64_t Threshold(int32_t level) { return PlayerStatsLevelRecord(level).threshold; }
int32_t MaxLevel() { return Statics_Game_GameState()->MaxLevel; }

} // namespace

void Game_PlayerStats_ctor(Game::PlayerStats* self, const ZentuMethod*) { Call_VornaEngine_MonoBehaviour_ctor(self); }

// The seven element resistances, all 0 until the calculator runs.
void Game_PlayerStats_cctor(const ZentuMethod*)
{
    Statics_Game_PlayerStats()->elementResistance =
        zentu::vm::ZentuArrayNewFromElementClass(zentu::vm::ZentuTypeFromIndex(zentu::gen::kType_System_Single), 7);
}

float Game_PlayerStats_GetBonusFactor(const ZentuMethod*) { return 2.5f; }

void Game_PlayerStats_Awake(Game::PlayerStats* self, const ZentuMethod*)
{
    VornaEngine::Object::DontDestroyOnLoad(self);
}

void Game_PlayerStats_OnDestroy(Game::PlayerStats* self, const ZentuMethod*)
{
    if (Statics_Game_PlayerStats()->instance == self)
        Statics_Game_PlayerStats()->instance = nullptr;
}

// A missing parent object ends the call with the null-reference error before anything is made.
Game::PlayerStats* Game_PlayerStats_get_Instance(const ZentuMethod*)
{
    Game_PlayerStats_StaticFields* statics = Statics_Game_PlayerStats();
    if (!Alive(statics->instance))
    {
        VornaEngine::GameObject* parent = VornaEngine::GameObject::Find(Text(kParentName));
        VornaEngine::Transform* parentTransform = parent->transform();
        VornaEngine::GameObject* holder = New_VornaEngine_GameObject_String(Text(kPlayerStatsObjectName));
        holder->transform()->set_parent(parentTransform);
        statics->instance = AddComponent<Game::PlayerStats>(holder);
        if (!Alive(statics->instance))
            Call_VornaEngine_Debug_LogWarning_Object(
                zentu::gen::Upcast<zentu::vm::ManagedObject>(Text(kPlayerStatsMissingText)));
    }
    return statics->instance;
}

// Thresholds are the experience totals that complete a level: below level 1's is level 1, reaching a
// level's threshold is the next level. Thresholds are read as the table's signed 32-bit values.
int32_t Game_PlayerStats_LevelFromExperience_Int64(Game::PlayerStats*, int64_t experience_, const ZentuMethod*)
{
    const int32_t max = MaxLevel();
    if (max > 0)
    {
        const int64_t top = Threshold(max);
        if (top <= experience_)
            return experience_ == top ? max : max + 1;
    }
    for (int32_t level = 1; level <= max; ++level)
    {
        const int64_t threshold = Threshold(level);
        if (experience_ < threshold)
            return level;
        if (experience_ == threshold)
            return level + 1;
    }
    return 1;
}

int64_t Game_PlayerStats_ExperienceIntoLevel_Int64_Int32(Game::PlayerStats*, int64_t experience_, int32_t level_,
                                                         const ZentuMethod*)
{
    const int32_t level = level_ < MaxLevel() ? level_ : MaxLevel();
    return experience_ - Threshold(level - 1);
}

int32_t Game_PlayerStats_GetLevelValue_Int32(int32_t level_, const ZentuMethod*)
{
    return PlayerStatsLevelRecord(level_ < MaxLevel() ? level_ : MaxLevel()).value2;
}

namespace
{

// Game data: the two lists of special ids (the event pieces in red, the set pieces in yellow), the colours
// of grades 1 to 5 and the colour of any other grade.
constexpr int32_t kEventIds[] = {501, 502, 503, 504, 505};
constexpr int32_t kSetIds[] = {601, 602, 603, 701, 702};
constexpr VornaEngine::Color kEventColour{1.0f, 0.0f, 0.0f, 1.0f};
constexpr VornaEngine::Color kSetColour{1.0f, 0.92156863f, 0.015686275f, 1.0f};
constexpr VornaEngine::Color kGradeColours[5] = {
    {0.75f, 0.75f, 0.75f, 1.0f}, // 1
    {0.25f, 0.75f, 1.0f, 1.0f},  // 2
    {1.0f, 0.85f, 0.32f, 1.0f},  // 3
    {0.5f, 1.0f, 0.3f, 1.0f},    // 4
    {1.0f, 0.5f, 0.0f, 1.0f},    // 5
};
constexpr VornaEngine::Color kDefaultColour{0.5f, 0.5f, 0.5f, 1.0f};

template <size_t N>
bool Listed(const int32_t (&ids)[N], int32_t id)
{
    for (int32_t listed : ids)
        if (listed == id)
            return true;
    return false;
}

} // namespace

VornaEngine::Color Game_PlayerStats_GetItemGradeColor_Int32(Game::PlayerStats*, int32_t itemId_, const ZentuMethod*)
{
    if (itemId_ >= 501 && itemId_ <= 999)
    {
        if (Listed(kEventIds, itemId_))
            return kEventColour;
        if (Listed(kSetIds, itemId_))
            return kSetColour;
    }
    const int32_t grade = Game::ItemTable::Instance()->GetRecord(itemId_).grade;
    return grade >= 1 && grade <= 5 ? kGradeColours[grade - 1] : kDefaultColour;
}

namespace player_stats_codes
{
// The colours of the attribute codes 101 to 108, by which their stones are named (content/tables/README.md,
// "The materials"): light white, fire red, water blue, thunder yellow, wind green, ice cyan, dark magenta,
// earth orange.
constexpr VornaEngine::Color kCodeColours[8] = {
    {1.0f, 1.0f, 1.0f, 1.0f}, {0.8f, 0.25f, 0.25f, 1.0f}, {0.3f, 0.4f, 1.0f, 1.0f},    {1.0f, 0.85f, 0.32f, 1.0f},
    {0.5f, 1.0f, 0.3f, 1.0f}, {0.25f, 0.75f, 1.0f, 1.0f}, {0.85f, 0.35f, 0.85f, 1.0f}, {1.0f, 0.5f, 0.0f, 1.0f},
};
} // namespace player_stats_codes

VornaEngine::Color Game_PlayerStats_GetColorByCode_Int32(Game::PlayerStats*, int32_t code_, const ZentuMethod*)
{
    if (code_ >= 101 && code_ <= 108)
        return player_stats_codes::kCodeColours[code_ - 101];
    return VornaEngine::Color{0.0f, 0.0f, 0.0f, 0.0f};
}
