// Game.GameState: class initialisation, the singleton accessor and its engine messages, the start-up
// sequence, the load of the checked values and the new-game values; the checked values outside the mode
// sets, the memory-only values and the constants.
#include <algorithm>
#include <initializer_list>
#include <iterator>
#include <vector>

#include "scripts/game/services/GameScript.h"
#include "scripts/game/state/EventStages.h"
#include "scripts/game/state/GameStateKeys.h"
#include "scripts/game/GameRoles.h"

using namespace game;
using namespace game::state;
using zentu::vm::ManagedObject;
using zentu::vm::ZentuMethod;

namespace
{

// Game data: the state object's name, its creation-failure message and the built-in texts.
constexpr const char* kGameStateObjectName = "GameState";
constexpr const char* kCreateFailedText = "GameState: the game state component could not be created";
constexpr const char* kRequestTag = "vorna-client";
constexpr const char* kOptionPrefKey = "gs.Option";
constexpr const char* kTextG = "flow.StepA";
constexpr const char* kTextH = "flow.StepB";
constexpr const char* kBuiltInTextB = "Brenzil";
constexpr const char* kBuiltInTextC = "Vorna";

Game_GameState_StaticFields* GameStateS() { return Statics_Game_GameState(); }
ManagedString* GameStateKey(CheckedKey key) { return Text(kCheckedKeys[key]); }

System::Collections::Hashtable* GameStateNewTable() { return New_System_Collections_Hashtable(); }
VornaEngine::Color Grey() { return VornaEngine::Color{0.5f, 0.5f, 0.5f, 1.0f}; }

void SaveCheckedInt(CheckedKey key, int32_t value) { Game::CheckedPrefs::SetInt(GameStateKey(key), value); }
int32_t LoadInt(CheckedKey key, int32_t current)
{
    return Call_Game_CheckedPrefs_GetInt_String_Int32(GameStateKey(key), current);
}
ManagedString* LoadText(CheckedKey key, ManagedString* current)
{
    return Call_Game_CheckedPrefs_GetString_String_String(GameStateKey(key), current);
}

// Copies the value stored under `from` (a text, an integer or a float) to `to`; nothing when none is stored.
// A kind is told apart by asking with two different defaults: only a stored value of that kind answers
// the same to both.
void CopyStoredValue(ManagedString* from, ManagedString* to)
{
    ManagedString* text = Call_VornaEngine_PlayerPrefs_GetString_String_String(from, Text("a"));
    if (Call_System_String_op_Equality_String_String(
            text, Call_VornaEngine_PlayerPrefs_GetString_String_String(from, Text("b"))))
    {
        VornaEngine::PlayerPrefs::SetString(to, text);
        return;
    }
    const int32_t number = Call_VornaEngine_PlayerPrefs_GetInt_String_Int32(from, 1);
    if (number == Call_VornaEngine_PlayerPrefs_GetInt_String_Int32(from, 2))
    {
        VornaEngine::PlayerPrefs::SetInt(to, number);
        return;
    }
    const float real = Call_VornaEngine_PlayerPrefs_GetFloat_String_Single(from, 1.0f);
    if (real == Call_VornaEngine_PlayerPrefs_GetFloat_String_Single(from, 2.0f))
        VornaEngine::PlayerPrefs::SetFloat(to, real);
}

// A stored player name that fails its check sends the start down the new-game path, which writes the
// new-game values over the saved progress. Before it does, every checked value with its checksum record
// and salt slot is kept under its key with ".replaced" added ("gs.Gems.replaced", "gs.Gems.chk.replaced",
// "gs.Gems.idx.replaced"), so the progress can be restored, and a warning says so. The new game stores no
// name, so later starts find the same name failing: the copy already made for it is kept.
void KeepSaveReplacedByNewGame(ManagedString* storedName)
{
    constexpr const char* kSuffix = ".replaced";
    ManagedString* nameKey = GameStateKey(kTextAKey);
    ManagedString* nameCheck = Concat({nameKey, Text(".chk")});
    const bool kept =
        Call_System_String_op_Equality_String_String(
            Call_VornaEngine_PlayerPrefs_GetString_String(Concat({nameKey, Text(kSuffix)})), storedName) &&
        Call_System_String_op_Equality_String_String(
            Call_VornaEngine_PlayerPrefs_GetString_String(Concat({nameCheck, Text(kSuffix)})),
            Call_VornaEngine_PlayerPrefs_GetString_String(nameCheck));
    if (!kept)
    {
        std::vector<const char*> keys(std::begin(kCheckedKeys), std::end(kCheckedKeys));
        keys.push_back(kCheckedIntAKey);
        for (const char* key : keys)
            for (const char* part : {"", ".chk", ".idx"})
            {
                ManagedString* stored = Concat({Text(key), Text(part)});
                CopyStoredValue(stored, Concat({stored, Text(kSuffix)}));
            }
    }
    LogWarning(
        Concat({Text("GameState: the saved player name \""), storedName,
                Text(kept ? "\" failed its check; a new game starts, and the save it replaced is still kept under "
                            "its keys with \".replaced\" added."
                          : "\" failed its check; a new game replaces the saved progress, which is kept under its "
                            "keys with \".replaced\" added.")}));
}

} // namespace

void Game_GameState_cctor(const ZentuMethod*)
{
    Game_GameState_StaticFields* s = GameStateS();
    s->s_Instance = nullptr;
    s->GemRewardAmount = 3;
    s->roundGemReward = 5;
    s->s_TableCache4 = GameStateNewTable();
    s->s_TableCache14 = GameStateNewTable();
    s->s_TableCache5 = GameStateNewTable();
    s->s_TableCache15 = GameStateNewTable();
    s->s_TableCache100 = GameStateNewTable();
    s->s_TableCache110 = GameStateNewTable();
    s->s_TableCache1 = GameStateNewTable();
    s->s_TableCache11 = GameStateNewTable();
    s->s_TableCache2 = GameStateNewTable();
    s->s_TableCache12 = GameStateNewTable();
    s->s_TableCache3 = GameStateNewTable();
    s->s_TableCache13 = GameStateNewTable();
    s->s_TableCache9 = GameStateNewTable();
    s->s_TableCache19 = GameStateNewTable();
    s->ServerRecordList = New_System_Collections_ArrayList();
    s->s_EquippedIdList = New_System_Collections_ArrayList();

    ManagedString* empty = Text("");
    s->s_TextA = empty;
    s->IntF = 1;
    s->s_TierLimitMode0 = 1;
    s->s_TierLimitMode1 = 1;
    s->s_StageTierMode0 = 1;
    s->s_StageTierMode1 = 1;
    for (ManagedString** text :
         {&s->s_TableText1, &s->s_TableText2, &s->s_TableText3, &s->s_TableText4, &s->s_TableText5, &s->s_TableText9,
          &s->s_TableText100, &s->s_TableText11, &s->s_TableText12, &s->s_TableText13, &s->s_TableText14,
          &s->s_TableText15, &s->s_TableText19, &s->s_TableText110, &s->s_TextB, &s->s_TextC, &s->s_NextScene})
        *text = empty;

    s->s_AdSplitPercent = 90;
    s->ServerUserId = nullptr;
    s->ServerUserNumber = 0;
    s->s_ColorA = Grey();

    s->RequestTag = Text(kRequestTag);
    s->EnergyCap = 20;
    s->versusDamageFactor = 0.25f;
    s->versusReductionFactor = 0.25f;
    s->bonusCounterThreshold = 20;
    s->companionUnlockThreshold = 30;
    s->companionMinDistance = 0.0f;
    s->companionMaxDistance = 15.0f;
    s->MaxLevel = 139;
    s->InventoryCapacity = 60;
    s->ItemLimit = 60;
    s->EquipmentSlotCount = 5;
    s->TestMode = false;
    s->HeroKindKey = Text(game::roles::kHeroKindKey);
    s->ListSizeA = 5;
    s->LastStageId = 200;
    s->IdThreshold = 1000;
    s->RatioA = 0.25f;
    s->RatioB = 0.25f;
    s->CountC = 3;
    s->EnemyRatioA = 0.22f;
    s->EnemyRatioB = 0.4f;
    s->OptionPrefKey = Text(kOptionPrefKey);
    s->UnlockLevel1 = 1;
    s->UnlockLevel2 = 10;
    s->UnlockLevel3 = 20;
    s->UnlockLevel4 = 30;
    s->LevelGate = 30;
    s->ThresholdA = 0;
    s->ThresholdB = 15.0f;
    s->FactorC = 4.0f;
    s->TextG = Text(kTextG);
    s->TextH = Text(kTextH);
    s->s_ColorB = Grey();
    s->s_FlagC = false;
}

void Game_GameState_ctor(Game::GameState* self, const ZentuMethod*)
{
    Call_VornaEngine_MonoBehaviour_ctor(self);
    self->SetLinkUrls();
}

// Creates a new state object whenever none is cached or the cached one was destroyed; it never searches
// the scene for one.
Game::GameState* Game_GameState_get_Instance(const ZentuMethod*)
{
    if (Call_VornaEngine_Object_op_Equality_VornaEngine_Object_VornaEngine_Object(GameStateS()->s_Instance, nullptr))
    {
        VornaEngine::GameObject* holder = New_VornaEngine_GameObject_String(Text(kGameStateObjectName));
        VornaEngine::Component* added = Call_VornaEngine_GameObject_AddComponent_System_Type(
            holder, TypeObjectOf(zentu::gen::kType_Game_GameState));
        GameStateS()->s_Instance = IsInst_Game_GameState(added);
        if (GameStateS()->s_Instance == nullptr)
            VornaEngine::Debug::Log(zentu::gen::Upcast<ManagedObject>(Text(kCreateFailedText)));
    }
    return GameStateS()->s_Instance;
}

void Game_GameState_Awake(Game::GameState* self, const ZentuMethod*) { self->WakeUp(); }
void Game_GameState_OnDestroy(Game::GameState* self, const ZentuMethod*) { self->ClearInstance(); }

// A state placed in a scene (the data root "Game Data") becomes the cached instance when none is cached yet,
// so a later scene's first use finds it instead of starting a second state (and the tables and save again).
void Game_GameState_WakeUp(Game::GameState* self, const ZentuMethod*)
{
    VornaEngine::Object::DontDestroyOnLoad(self);
    if (Call_VornaEngine_Object_op_Equality_VornaEngine_Object_VornaEngine_Object(GameStateS()->s_Instance, nullptr))
        GameStateS()->s_Instance = self;
    Game::GameState::StartUp();
}

// Only the cached component is forgotten; the values stay.
void Game_GameState_ClearInstance(Game::GameState* self, const ZentuMethod*)
{
    if (GameStateS()->s_Instance == self)
        GameStateS()->s_Instance = nullptr;
}

// The data tables first, then the salt table, then the new game (no verified player name) or the saved
// values with the one-time upgrades of older saves; the saved tables are parsed and the energy timer runs.
void Game_GameState_StartUp(const ZentuMethod*)
{
    Game::GameState::LoadDataTables();
    Game::SaveSetup::FillCheckTable();
    ManagedString* name = Call_Game_CheckedPrefs_GetString_String_String(GameStateKey(kTextAKey), Text(""));
    if (IsNullOrEmpty(name))
    {
        ManagedString* storedName = Call_VornaEngine_PlayerPrefs_GetString_String(GameStateKey(kTextAKey));
        if (!IsNullOrEmpty(storedName))
            KeepSaveReplacedByNewGame(storedName);
        Game::GameState::InitNewGameValues();
        Game::GameState::LoadCheckedValues();
        Game::GameState::ReloadSavedTables();
        Game::RegenTimer::Enable();
        return;
    }
    Game::GameState::LoadCheckedValues();
    Game::GameState::UpgradeStageTables();
    Game::GameState::UpgradeStageProgress();
    Game::GameState::UpgradeItemTables();
    Game::GameState::UpgradeMovedWeapons();
    Game::GameState::ReloadSavedTables();
    Game::RegenTimer::Enable();
    Game::GameState::UpgradeTimestamps();
}

void Game_SaveSetup_FillCheckTable(const ZentuMethod*)
{
    zentu::vm::ManagedArray* table = NewStringArray(60);
    for (int32_t i = 0; i < 43; ++i)
        ElementsOf<ManagedString*>(table)[i] = Text(kCheckedKeys[i]);
    Statics_Game_CheckedPrefs()->KeyTable = table;
}

// Each value read back with its working copy as the fallback, so a missing or failing value keeps it.
void Game_GameState_LoadCheckedValues(const ZentuMethod*)
{
    Game_GameState_StaticFields* s = GameStateS();
    s->s_IntA = LoadInt(kIntAKey, s->s_IntA);
    s->s_IntE = LoadInt(kIntEKey, s->s_IntE);
    s->IntH = LoadInt(kIntHKey, s->IntH);
    s->s_GoldMode0 = LoadInt(kGoldMode0Key, s->s_GoldMode0);
    s->s_Gems = LoadInt(kGemsKey, s->s_Gems);
    s->s_EnergyMode0 = LoadInt(kEnergyMode0Key, s->s_EnergyMode0);
    s->s_UnlockedStageMode0 = LoadInt(kUnlockedStageMode0Key, s->s_UnlockedStageMode0);
    s->s_CurrentStageMode0 = LoadInt(kCurrentStageMode0Key, s->s_CurrentStageMode0);
    s->s_ExperienceIntMode0 = LoadInt(kExperienceIntMode0Key, s->s_ExperienceIntMode0);
    s->s_TableText4 = LoadText(kTableText4Key, s->s_TableText4);
    s->IntF = LoadInt(kIntFKey, s->IntF);
    s->s_ModeValueAMode0 = LoadInt(kModeValueAMode0Key, s->s_ModeValueAMode0);
    s->IntG = LoadInt(kIntGKey, s->IntG);
    s->s_TierLimitMode0 = LoadInt(kTierLimitMode0Key, s->s_TierLimitMode0);
    s->s_TableText5 = LoadText(kTableText5Key, s->s_TableText5);
    s->s_AllStagesFlagMode0 = LoadInt(kAllStagesFlagMode0Key, s->s_AllStagesFlagMode0);
    s->s_ModeValueBMode0 = LoadInt(kModeValueBMode0Key, s->s_ModeValueBMode0);
    s->s_TextA = LoadText(kTextAKey, s->s_TextA);
    s->s_RewardType10CountMode0 = LoadInt(kRewardType10CountMode0Key, s->s_RewardType10CountMode0);
    s->s_TableText100 = LoadText(kTableText100Key, s->s_TableText100);
    s->s_TableText110 = LoadText(kTableText110Key, s->s_TableText110);
    s->s_TableText1 = LoadText(kTableText1Key, s->s_TableText1);
    s->s_TableText11 = LoadText(kTableText11Key, s->s_TableText11);
    s->s_TableText2 = LoadText(kTableText2Key, s->s_TableText2);
    s->s_TableText12 = LoadText(kTableText12Key, s->s_TableText12);
    s->s_TableText3 = LoadText(kTableText3Key, s->s_TableText3);
    s->s_TableText13 = LoadText(kTableText13Key, s->s_TableText13);
    s->s_TableText14 = LoadText(kTableText14Key, s->s_TableText14);
    s->s_TableText15 = LoadText(kTableText15Key, s->s_TableText15);
    s->s_TableText9 = LoadText(kTableText9Key, s->s_TableText9);
    s->s_TableText19 = LoadText(kTableText19Key, s->s_TableText19);
    s->s_ModeSlot = LoadInt(kModeSlotKey, s->s_ModeSlot);
    s->s_IntC = LoadInt(kIntCKey, s->s_IntC);
    s->s_ModeValueAMode1 = LoadInt(kModeValueAMode1Key, s->s_ModeValueAMode1);
    s->s_ModeValueBMode1 = LoadInt(kModeValueBMode1Key, s->s_ModeValueBMode1);
    s->s_TierLimitMode1 = LoadInt(kTierLimitMode1Key, s->s_TierLimitMode1);
    s->s_AllStagesFlagMode1 = LoadInt(kAllStagesFlagMode1Key, s->s_AllStagesFlagMode1);
    s->s_GoldMode1 = LoadInt(kGoldMode1Key, s->s_GoldMode1);
    s->s_EnergyMode1 = LoadInt(kEnergyMode1Key, s->s_EnergyMode1);
    s->s_CurrentStageMode1 = LoadInt(kCurrentStageMode1Key, s->s_CurrentStageMode1);
    s->s_ExperienceIntMode1 = LoadInt(kExperienceIntMode1Key, s->s_ExperienceIntMode1);
    s->s_RewardType10CountMode1 = LoadInt(kRewardType10CountMode1Key, s->s_RewardType10CountMode1);
    s->s_UnlockedStageMode1 = LoadInt(kUnlockedStageMode1Key, s->s_UnlockedStageMode1);
    // A stage past the last one (only an edited save holds one) is read as the last: no stage has its title or
    // its row there, and the hub showed "???" for it. The saved value stays until the game next writes it. A
    // current stage may also be one of the event window's stages (a game closed during or after an event),
    // which the hub turns back into the story's frontier: those are kept.
    for (int32_t* stage : {&s->s_UnlockedStageMode0, &s->s_UnlockedStageMode1})
        *stage = std::min(*stage, s->LastStageId);
    for (int32_t* stage : {&s->s_CurrentStageMode0, &s->s_CurrentStageMode1})
        if (!game::state::IsEventStage(*stage))
            *stage = std::min(*stage, s->LastStageId);
}

// The new-game values of both mode sets through the per-mode setters, then the new-game save data. The player name, the mode slot and
// IntC, IntF, IntG and IntH are left as they are.
void Game_GameState_InitNewGameValues(const ZentuMethod*)
{
    Game::GameState::StoreNewGameValues(false);
    Game::SaveSetup::WriteInitialSaveData();
}

// The full reset also puts the mode slot back to 0.
void Game_GameState_StoreNewGameValues_Boolean(bool resetModeSlot_, const ZentuMethod*)
{
    Game::GameState::set_CheckedIntA(0);
    Game::GameState::set_GoldMode0(0);
    Game::GameState::set_Gems(30);
    Game::GameState::set_EnergyMode0(30);
    Game::GameState::set_ExperienceIntMode0(0);
    Game::GameState::set_ModeValueAMode0(0);
    Game::GameState::set_IntA(0);
    Game::GameState::set_IntE(0);
    Game::GameState::set_UnlockedStageMode0(101);
    Game::GameState::set_CurrentStageMode0(101);
    Game::GameState::set_TierLimitMode0(1);
    Game::GameState::set_AllStagesFlagMode0(0);
    Game::GameState::set_ModeValueBMode0(1);
    Game::GameState::set_RewardType10CountMode0(10);
    Game::GameState::set_StageTierMode0(1);
    Game::GameState::set_PrefsIntF(0);
    Game::GameState::set_PrefsIntG(0);
    if (resetModeSlot_)
        Game::GameState::set_ModeSlot(0);
    Game::GameState::set_GoldMode1(0);
    Game::GameState::set_EnergyMode1(20);
    Game::GameState::set_ExperienceIntMode1(0);
    Game::GameState::set_ModeValueAMode1(0);
    Game::GameState::set_UnlockedStageMode1(101);
    Game::GameState::set_CurrentStageMode1(101);
    Game::GameState::set_TierLimitMode1(1);
    Game::GameState::set_AllStagesFlagMode1(0);
    Game::GameState::set_ModeValueBMode1(1);
    Game::GameState::set_RewardType10CountMode1(0);
    Game::GameState::set_StageTierMode1(1);
    Game::GameState::set_PrefsIntE(4);
}

// Checked values with a working copy: the getter reads memory, the setter stores memory, then saves.
#define GS_CHECKED_INT(Name, Field, KeyId)                                                                             \
    int32_t Game_GameState_get_##Name(const ZentuMethod*) { return GameStateS()->Field; }                              \
    void Game_GameState_set_##Name##_Int32(int32_t value_, const ZentuMethod*)                                         \
    {                                                                                                                  \
        GameStateS()->Field = value_;                                                                                  \
        SaveCheckedInt(KeyId, value_);                                                                                 \
    }
#define GS_CHECKED_TEXT(Name, Field, KeyId)                                                                            \
    ManagedString* Game_GameState_get_##Name(const ZentuMethod*) { return GameStateS()->Field; }                       \
    void Game_GameState_set_##Name##_String(ManagedString* value_, const ZentuMethod*)                                 \
    {                                                                                                                  \
        GameStateS()->Field = value_;                                                                                  \
        Game::CheckedPrefs::SetString(GameStateKey(KeyId), value_);                                                    \
    }
#define GS_MEMORY(Name, CppType, Suffix, Field)                                                                        \
    CppType Game_GameState_get_##Name(const ZentuMethod*) { return GameStateS()->Field; }                              \
    void Game_GameState_set_##Name##_##Suffix(CppType value_, const ZentuMethod*) { GameStateS()->Field = value_; }

GS_CHECKED_TEXT(TextA, s_TextA, kTextAKey)
GS_CHECKED_INT(IntA, s_IntA, kIntAKey)
GS_CHECKED_INT(IntE, s_IntE, kIntEKey)
GS_CHECKED_INT(Gems, s_Gems, kGemsKey)
GS_CHECKED_INT(ModeSlot, s_ModeSlot, kModeSlotKey)
GS_CHECKED_INT(IntC, s_IntC, kIntCKey)

GS_CHECKED_TEXT(TableText1, s_TableText1, kTableText1Key)
GS_CHECKED_TEXT(TableText2, s_TableText2, kTableText2Key)
GS_CHECKED_TEXT(TableText3, s_TableText3, kTableText3Key)
GS_CHECKED_TEXT(TableText4, s_TableText4, kTableText4Key)
GS_CHECKED_TEXT(TableText5, s_TableText5, kTableText5Key)
GS_CHECKED_TEXT(TableText9, s_TableText9, kTableText9Key)
GS_CHECKED_TEXT(TableText100, s_TableText100, kTableText100Key)
GS_CHECKED_TEXT(TableText11, s_TableText11, kTableText11Key)
GS_CHECKED_TEXT(TableText12, s_TableText12, kTableText12Key)
GS_CHECKED_TEXT(TableText13, s_TableText13, kTableText13Key)
GS_CHECKED_TEXT(TableText14, s_TableText14, kTableText14Key)
GS_CHECKED_TEXT(TableText15, s_TableText15, kTableText15Key)
GS_CHECKED_TEXT(TableText19, s_TableText19, kTableText19Key)
GS_CHECKED_TEXT(TableText110, s_TableText110, kTableText110Key)

// The one checked number without a working copy.
int32_t Game_GameState_get_CheckedIntA(const ZentuMethod*)
{
    return Call_Game_CheckedPrefs_GetInt_String_Int32(Text(kCheckedIntAKey), 0);
}
void Game_GameState_set_CheckedIntA_Int32(int32_t value_, const ZentuMethod*)
{
    Game::CheckedPrefs::SetInt(Text(kCheckedIntAKey), value_);
}

GS_MEMORY(NextScene, ManagedString*, String, s_NextScene)
GS_MEMORY(AdSplitPercent, int32_t, Int32, s_AdSplitPercent)
GS_MEMORY(FlagA, bool, Boolean, s_FlagA)
GS_MEMORY(FlagB, bool, Boolean, s_FlagB)
GS_MEMORY(IntB, int32_t, Int32, s_IntB)
GS_MEMORY(EventWindowOnArrival, bool, Boolean, s_EventWindowOnArrival)
GS_MEMORY(FlagC, bool, Boolean, s_FlagC)

VornaEngine::Color Game_GameState_get_ColorA(const ZentuMethod*) { return GameStateS()->s_ColorA; }
VornaEngine::Color Game_GameState_get_ColorB(const ZentuMethod*) { return GameStateS()->s_ColorB; }

System::Collections::Hashtable* Game_GameState_get_TableCache100(const ZentuMethod*)
{
    return GameStateS()->s_TableCache100;
}
System::Collections::Hashtable* Game_GameState_get_TableCache110(const ZentuMethod*)
{
    return GameStateS()->s_TableCache110;
}
System::Collections::Hashtable* Game_GameState_get_TableCache1(const ZentuMethod*)
{
    return GameStateS()->s_TableCache1;
}
System::Collections::Hashtable* Game_GameState_get_TableCache11(const ZentuMethod*)
{
    return GameStateS()->s_TableCache11;
}
System::Collections::Hashtable* Game_GameState_get_TableCache2(const ZentuMethod*)
{
    return GameStateS()->s_TableCache2;
}
System::Collections::Hashtable* Game_GameState_get_TableCache12(const ZentuMethod*)
{
    return GameStateS()->s_TableCache12;
}
System::Collections::Hashtable* Game_GameState_get_TableCache3(const ZentuMethod*)
{
    return GameStateS()->s_TableCache3;
}
System::Collections::Hashtable* Game_GameState_get_TableCache13(const ZentuMethod*)
{
    return GameStateS()->s_TableCache13;
}
System::Collections::ArrayList* Game_GameState_get_EquippedIdList(const ZentuMethod*)
{
    return GameStateS()->s_EquippedIdList;
}

// The built-in text replaces the empty initial value on first read.
ManagedString* Game_GameState_get_TextB(const ZentuMethod*)
{
    if (IsNullOrEmpty(GameStateS()->s_TextB))
        GameStateS()->s_TextB = Text(kBuiltInTextB);
    return GameStateS()->s_TextB;
}
ManagedString* Game_GameState_get_TextC(const ZentuMethod*)
{
    if (IsNullOrEmpty(GameStateS()->s_TextC))
        GameStateS()->s_TextC = Text(kBuiltInTextC);
    return GameStateS()->s_TextC;
}

// Values nothing in the game sets: empty texts and zeros for the whole run.
ManagedString* Game_GameState_get_TextI(const ZentuMethod*) { return Text(""); }
ManagedString* Game_GameState_get_TextD(const ZentuMethod*) { return Text(""); }
ManagedString* Game_GameState_get_TextE(const ZentuMethod*) { return Text(""); }
ManagedString* Game_GameState_get_TextF(const ZentuMethod*) { return Text(""); }
int32_t Game_GameState_get_IntD(const ZentuMethod*) { return 0; }
int32_t Game_GameState_get_IntI(const ZentuMethod*) { return 0; }
int32_t Game_GameState_get_IntJ(const ZentuMethod*) { return 0; }
int32_t Game_GameState_get_IntK(const ZentuMethod*) { return 0; }
int32_t Game_GameState_get_IntL(const ZentuMethod*) { return 0; }
int32_t Game_GameState_get_IntM(const ZentuMethod*) { return 0; }
int32_t Game_GameState_get_IntN(const ZentuMethod*) { return 0; }
int32_t Game_GameState_get_IntO(const ZentuMethod*) { return 0; }
int32_t Game_GameState_get_IntP(const ZentuMethod*) { return 0; }
float Game_GameState_get_FloatA(const ZentuMethod*) { return 0.0f; }
