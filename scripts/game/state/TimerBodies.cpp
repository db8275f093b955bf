// Game.ExpiryTimers and Game.RegenTimer over the game clock (ClockService.Now), so that moving the device
// clock forward neither extends an entitlement's time nor refills energy. Their dates are plain preference
// texts in the game state's date form (ISO 8601 with whole seconds; the current culture's general form of
// older saves reads too).
#include "scripts/game/services/GameScript.h"
#include "scripts/game/state/SavedDates.h"

using namespace game;
using zentu::vm::ZentuMethod;

namespace
{

// Game data: the keys of the six expiry dates (entitlement 1 to 3, mode set 0 and 1), their log prefixes,
// and the keys of the two refill start dates.
constexpr const char* kTimerKeys[3][2] = {{"timer.Expiry1Mode0", "timer.Expiry1Mode1"},
                                          {"timer.Expiry2Mode0", "timer.Expiry2Mode1"},
                                          {"timer.Expiry3Mode0", "timer.Expiry3Mode1"}};
constexpr const char* kTimerLogPrefixes[3][2] = {
    {"Entitlement 1 (mode 0) expires ", "Entitlement 1 (mode 1) expires "},
    {"Entitlement 2 (mode 0) expires ", "Entitlement 2 (mode 1) expires "},
    {"Entitlement 3 (mode 0) expires ", "Entitlement 3 (mode 1) expires "}};
constexpr const char* kRegenStartKeys[2] = {"regen.StartMode0", "regen.StartMode1"};

System_DateTime_t Now() { return Call_Game_GameState_GameNow(); }

System_DateTime_t ReadDate(const char* key) { return game::state::ReadSavedDate(key); }
void WriteDate(const char* key, System_DateTime_t value)
{
    Call_VornaEngine_PlayerPrefs_SetString_String_String(Text(key),
                                                         Call_Game_GameState_DateToText_System_DateTime(value));
}

int32_t CurrentModeSet() { return Call_Game_GameState_get_ModeSlot() != 0 ? 1 : 0; }

System_DateTime_t* ExpiryCopy(int32_t entitlement, int32_t modeSet)
{
    Game_ExpiryTimers_StaticFields* s = Statics_Game_ExpiryTimers();
    System_DateTime_t* copies[3][2] = {{&s->s_Timer1Mode0, &s->s_Timer1Mode1},
                                       {&s->s_Timer2Mode0, &s->s_Timer2Mode1},
                                       {&s->s_Timer3Mode0, &s->s_Timer3Mode1}};
    return copies[entitlement - 1][modeSet];
}

int32_t EnergyOf(int32_t modeSet)
{
    return modeSet == 0 ? Call_Game_GameState_get_EnergyMode0() : Call_Game_GameState_get_EnergyMode1();
}
void SetEnergy(int32_t modeSet, int32_t value)
{
    if (modeSet == 0)
        Call_Game_GameState_set_EnergyMode0_Int32(value);
    else
        Call_Game_GameState_set_EnergyMode1_Int32(value);
}

struct RegenSet
{
    System_DateTime_t* start;
    int32_t* period;
    int32_t* cap;
    System_TimeSpan_t* elapsed;
};
RegenSet RegenOf(int32_t modeSet)
{
    Game_RegenTimer_StaticFields* s = Statics_Game_RegenTimer();
    if (modeSet == 0)
        return {&s->s_StartMode0, &s->s_PeriodMode0, &s->s_CapMode0, &s->s_ElapsedMode0};
    return {&s->s_StartMode1, &s->s_PeriodMode1, &s->s_CapMode1, &s->s_ElapsedMode1};
}

System_DateTime_t ReadStart(int32_t modeSet)
{
    const System_DateTime_t start = ReadDate(kRegenStartKeys[modeSet]);
    *RegenOf(modeSet).start = start;
    return start;
}
void WriteStart(int32_t modeSet, System_DateTime_t value)
{
    *RegenOf(modeSet).start = value;
    WriteDate(kRegenStartKeys[modeSet], value);
}
// The period restarts only from a full stock: below the cap a running period goes on.
void SetStartIfFull(int32_t modeSet, System_DateTime_t value)
{
    if (EnergyOf(modeSet) >= *RegenOf(modeSet).cap)
        WriteStart(modeSet, value);
}

} // namespace

// ---- ExpiryTimers ----

void Game_ExpiryTimers_ctor(Game_ExpiryTimers_t* self, const ZentuMethod*)
{
    Call_VornaEngine_MonoBehaviour_ctor(self);
}

// Every read parses the saved text again; a key without a readable date gets the current time.
System_DateTime_t Game_ExpiryTimers_Read_Int32_Int32(int32_t entitlement_, int32_t modeSet_, const ZentuMethod*)
{
    const System_DateTime_t value = ReadDate(kTimerKeys[entitlement_ - 1][modeSet_]);
    *ExpiryCopy(entitlement_, modeSet_) = value;
    return value;
}

void Game_ExpiryTimers_Write_Int32_Int32_System_DateTime(int32_t entitlement_, int32_t modeSet_,
                                                         System_DateTime_t value_, const ZentuMethod*)
{
    *ExpiryCopy(entitlement_, modeSet_) = value_;
    WriteDate(kTimerKeys[entitlement_ - 1][modeSet_], value_);
}

#define GAME_EXPIRY_ACCESSORS(Entitlement, ModeSet)                                                                    \
    System_DateTime_t Game_ExpiryTimers_get_Timer##Entitlement##Mode##ModeSet(const ZentuMethod*)                      \
    {                                                                                                                  \
        return Call_Game_ExpiryTimers_Read_Int32_Int32(Entitlement, ModeSet);                                          \
    }                                                                                                                  \
    void Game_ExpiryTimers_set_Timer##Entitlement##Mode##ModeSet##_System_DateTime(System_DateTime_t value_,           \
                                                                                   const ZentuMethod*)                 \
    {                                                                                                                  \
        Call_Game_ExpiryTimers_Write_Int32_Int32_System_DateTime(Entitlement, ModeSet, value_);                        \
    }
GAME_EXPIRY_ACCESSORS(1, 0)
GAME_EXPIRY_ACCESSORS(1, 1)
GAME_EXPIRY_ACCESSORS(2, 0)
GAME_EXPIRY_ACCESSORS(2, 1)
GAME_EXPIRY_ACCESSORS(3, 0)
GAME_EXPIRY_ACCESSORS(3, 1)

// A positive count extends an expired entitlement from now and a running one from its expiry; zero
// rewrites the date (to whole seconds), a negative count moves it earlier. The new expiry is logged.
void Game_ExpiryTimers_Extend_Int32_Int32(int32_t entitlement_, int32_t days_, const ZentuMethod*)
{
    const int32_t modeSet = CurrentModeSet();
    if (days_ > 0)
    {
        System_DateTime_t stored = Call_Game_ExpiryTimers_Read_Int32_Int32(entitlement_, modeSet);
        const System_DateTime_t now = Now();
        if (Call_System_DateTime_CompareTo_System_DateTime(&stored, now) < 0)
            Call_Game_ExpiryTimers_Write_Int32_Int32_System_DateTime(entitlement_, modeSet, now);
    }
    System_DateTime_t stored = Call_Game_ExpiryTimers_Read_Int32_Int32(entitlement_, modeSet);
    Call_Game_ExpiryTimers_Write_Int32_Int32_System_DateTime(
        entitlement_, modeSet,
        Call_System_DateTime_AddMilliseconds_Double(&stored, static_cast<double>(days_) * 86400000.0));
    System_DateTime_t logged = Call_Game_ExpiryTimers_Read_Int32_Int32(entitlement_, modeSet);
    Call_VornaEngine_Debug_Log_Object(reinterpret_cast<zentu::vm::ManagedObject*>(
        Concat({Text(kTimerLogPrefixes[entitlement_ - 1][modeSet]), Call_System_DateTime_ToString(&logged)})));
}

void Game_ExpiryTimers_ExtendTimer1_Int32(int32_t days_, const ZentuMethod*)
{
    Call_Game_ExpiryTimers_Extend_Int32_Int32(1, days_);
}
void Game_ExpiryTimers_ExtendTimer2_Int32(int32_t days_, const ZentuMethod*)
{
    Call_Game_ExpiryTimers_Extend_Int32_Int32(2, days_);
}
void Game_ExpiryTimers_ExtendTimer3_Int32(int32_t days_, const ZentuMethod*)
{
    Call_Game_ExpiryTimers_Extend_Int32_Int32(3, days_);
}

#define GAME_EXPIRY_REMAINING(Entitlement)                                                                             \
    System_TimeSpan_t Game_ExpiryTimers_GetRemaining##Entitlement(const ZentuMethod*)                                  \
    {                                                                                                                  \
        System_DateTime_t expiry = Call_Game_ExpiryTimers_Read_Int32_Int32(Entitlement, CurrentModeSet());             \
        return Call_System_DateTime_Subtract_System_DateTime(&expiry, Now());                                          \
    }
GAME_EXPIRY_REMAINING(1)
GAME_EXPIRY_REMAINING(2)
GAME_EXPIRY_REMAINING(3)

void Game_ExpiryTimers_RefreshAll(const ZentuMethod*)
{
    Call_Game_ExpiryTimers_ExtendTimer1_Int32(0);
    Call_Game_ExpiryTimers_ExtendTimer2_Int32(0);
    Call_Game_ExpiryTimers_ExtendTimer3_Int32(0);
}

// ---- RegenTimer ----

void Game_RegenTimer_cctor(const ZentuMethod*)
{
    Game_RegenTimer_StaticFields* s = Statics_Game_RegenTimer();
    s->s_PeriodMode0 = 15;
    s->s_PeriodMode1 = 7;
    s->s_CapMode0 = Statics_Game_GameState()->EnergyCap;
    s->s_CapMode1 = Statics_Game_GameState()->EnergyCap;
    s->s_ElapsedMode0 = System_TimeSpan_t{};
    s->s_ElapsedMode1 = System_TimeSpan_t{};
    s->s_Running = false;
}

// The first frame after enabling checks at once.
void Game_RegenTimer_ctor(Game_RegenTimer_t* self, const ZentuMethod*)
{
    self->Accumulated = 1.0f;
    Call_VornaEngine_MonoBehaviour_ctor(self);
}

System_DateTime_t Game_RegenTimer_get_StartMode0(const ZentuMethod*) { return ReadStart(0); }
System_DateTime_t Game_RegenTimer_get_StartMode1(const ZentuMethod*) { return ReadStart(1); }
void Game_RegenTimer_set_StartMode0_System_DateTime(System_DateTime_t value_, const ZentuMethod*)
{
    SetStartIfFull(0, value_);
}
void Game_RegenTimer_set_StartMode1_System_DateTime(System_DateTime_t value_, const ZentuMethod*)
{
    SetStartIfFull(1, value_);
}

void Game_RegenTimer_RestartNow(const ZentuMethod*)
{
    if (CurrentModeSet() == 1)
        Call_Game_RegenTimer_set_StartMode1_System_DateTime(Now());
    else
        Call_Game_RegenTimer_set_StartMode0_System_DateTime(Now());
}

int32_t Game_RegenTimer_get_PeriodMinutes(const ZentuMethod*) { return *RegenOf(CurrentModeSet()).period; }
System_TimeSpan_t Game_RegenTimer_get_Elapsed(const ZentuMethod*) { return *RegenOf(CurrentModeSet()).elapsed; }
int32_t Game_RegenTimer_get_Cap(const ZentuMethod*) { return *RegenOf(CurrentModeSet()).cap; }
bool Game_RegenTimer_get_Running(const ZentuMethod*) { return Statics_Game_RegenTimer()->s_Running; }
void Game_RegenTimer_Enable(const ZentuMethod*) { Statics_Game_RegenTimer()->s_Running = true; }

void Game_RegenTimer_Update(Game_RegenTimer_t* self, const ZentuMethod*)
{
    if (!Statics_Game_RegenTimer()->s_Running)
        return;
    self->Accumulated += Call_VornaEngine_Time_get_deltaTime();
    if (!(self->Accumulated > 1.0f))
        return;
    Call_Game_RegenTimer_CheckRefill();
    self->Accumulated = 0.0f;
}

void Game_RegenTimer_CheckRefill(const ZentuMethod*)
{
    Call_Game_RegenTimer_CheckModeSet_Int32(0);
    Call_Game_RegenTimer_CheckModeSet_Int32(1);
}

// Whole periods since the start date are credited (the remainder is dropped: the next period starts now);
// a day or more fills the stock. A start date ahead of the clock credits nothing.
void Game_RegenTimer_CheckModeSet_Int32(int32_t modeSet_, const ZentuMethod*)
{
    const RegenSet set = RegenOf(modeSet_);
    int32_t energy = EnergyOf(modeSet_);
    if (energy >= *set.cap)
        return;
    System_DateTime_t now = Now();
    System_TimeSpan_t elapsed = Call_System_DateTime_Subtract_System_DateTime(&now, ReadStart(modeSet_));
    *set.elapsed = elapsed;
    if (Call_System_TimeSpan_get_Days(&elapsed) >= 1)
    {
        SetEnergy(modeSet_, *set.cap);
        WriteStart(modeSet_, Now());
        return;
    }
    const int32_t minutes = Call_System_TimeSpan_get_Hours(&elapsed) * 60 + Call_System_TimeSpan_get_Minutes(&elapsed);
    if (minutes < *set.period)
        return;
    energy += minutes / *set.period;
    WriteStart(modeSet_, Now());
    if (energy >= *set.cap)
        energy = *set.cap;
    SetEnergy(modeSet_, energy);
}
