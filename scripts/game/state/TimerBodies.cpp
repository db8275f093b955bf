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
// Indexed like kTimerKeys, entitlement minus 1 and then mode set, so both tables must keep the
// same order or a log line names the wrong timer.
constexpr const char* kTimerLogPrefixes[3][2] = {
    {"Entitlement 1 (mode 0) expires ", "Entitlement 1 (mode 1) expires "},
    {"Entitlement 2 (mode 0) expires ", "Entitlement 2 (mode 1) expires "},
    {"Entitlement 3 (mode 0) expires ", "Entitlement 3 (mode 1) expires "}};
constexpr const char* kRegenStartKeys[2] = {"regen.StartMode0", "regen.StartMode1"};

System::DateTime Now() { return Game::GameState::GameNow(); }

System::DateTime ReadDate(const char* key) { return game::state::ReadSavedDate(key); }
// Stores text only. Callers that also keep a static copy of the date update it themselves, before
// calling this.
void WriteDate(const char* key, System::DateTime value)
{
    VornaEngine::PlayerPrefs::SetString(Text(key), Game::GameState::DateToText(value));
}

// Folds any nonzero slot into 1, so the result can index the two-column tables above directly.
int32_t CurrentModeSet() { return Game::GameState::ModeSlot() != 0 ? 1 : 0; }

// Points at the static field that mirrors a saved expiry. Entitlements count from 1 and mode sets
// from 0: (2, 1) picks copies[1][1], which is s_Timer2Mode1. Arguments must stay within 1 to 3 and
// 0 to 1.
System::DateTime* ExpiryCopy(int32_t entitlement, int32_t modeSet)
{
    Game_ExpiryTimers_StaticFields* s = Statics_Game_ExpiryTimers();
    System::DateTime* copies[3][2] = {{&s->s_Timer1Mode0, &s->s_Timer1Mode1},
                                      {&s->s_Timer2Mode0, &s->s_Timer2Mode1},
                                      {&s->s_Timer3Mode0, &s->s_Timer3Mode1}};
    return copies[entitlement - 1][modeSet];
}

int32_t EnergyOf(int32_t modeSet)
{
    return modeSet == 0 ? Game::GameState::EnergyMode0() : Game::GameState::EnergyMode1();
}
void SetEnergy(int32_t modeSet, int32_t value)
{
    if (modeSet == 0)
        Game::GameState::set_EnergyMode0(value);
    else
        Game::GameState::set_EnergyMode1(value);
}

// Pointers into the static fields of one mode set, not copies: a write through a member changes
// the shared state, and a read sees the latest value.
struct RegenSet
{
    System::DateTime* start;
    int32_t* period;
    int32_t* cap;
    System::TimeSpan* elapsed;
};
RegenSet RegenOf(int32_t modeSet)
{
    Game_RegenTimer_StaticFields* s = Statics_Game_RegenTimer();
    if (modeSet == 0)
        return {&s->s_StartMode0, &s->s_PeriodMode0, &s->s_CapMode0, &s->s_ElapsedMode0};
    return {&s->s_StartMode1, &s->s_PeriodMode1, &s->s_CapMode1, &s->s_ElapsedMode1};
}

System::DateTime ReadStart(int32_t modeSet)
{
    // The saved text is the source and the static field only follows it. With no readable date the
    // start becomes the current time, so a new save begins its first period at its first read.
    const System::DateTime start = ReadDate(kRegenStartKeys[modeSet]);
    *RegenOf(modeSet).start = start;
    return start;
}
void WriteStart(int32_t modeSet, System::DateTime value)
{
    *RegenOf(modeSet).start = value;
    WriteDate(kRegenStartKeys[modeSet], value);
}
// The period restarts only from a full stock: below the cap a running period goes on.
void SetStartIfFull(int32_t modeSet, System::DateTime value)
{
    // The stock is read at the moment of the call. With a full stock the date is stored; one unit
    // below the cap the call is silently ignored and the old start stays.
    if (EnergyOf(modeSet) >= *RegenOf(modeSet).cap)
        WriteStart(modeSet, value);
}

} // namespace

// ---- ExpiryTimers ----

void Game_ExpiryTimers_ctor(Game::ExpiryTimers* self, const ZentuMethod*) { Call_VornaEngine_MonoBehaviour_ctor(self); }

// Every read parses the saved text again; a key without a readable date gets the current time.
System::DateTime Game_ExpiryTimers_Read_Int32_Int32(int32_t entitlement_, int32_t modeSet_, const ZentuMethod*)
{
    const System::DateTime value = ReadDate(kTimerKeys[entitlement_ - 1][modeSet_]);
    *ExpiryCopy(entitlement_, modeSet_) = value;
    return value;
}

void Game_ExpiryTimers_Write_Int32_Int32_System_DateTime(int32_t entitlement_, int32_t modeSet_,
                                                         System::DateTime value_, const ZentuMethod*)
{
    *ExpiryCopy(entitlement_, modeSet_) = value_;
    WriteDate(kTimerKeys[entitlement_ - 1][modeSet_], value_);
}

// Generates one getter and setter pair per timer, with the numbers pasted into the names: (2, 1)
// gives get_Timer2Mode1 and set_Timer2Mode1, which forward to Read and Write with the same two
// numbers.
#define GAME_EXPIRY_ACCESSORS(Entitlement, ModeSet)                                                                    \
    System::DateTime Game_ExpiryTimers_get_Timer##Entitlement##Mode##ModeSet(const ZentuMethod*)                       \
    {                                                                                                                  \
        return Game::ExpiryTimers::Read(Entitlement, ModeSet);                                                         \
    }                                                                                                                  \
    void Game_ExpiryTimers_set_Timer##Entitlement##Mode##ModeSet##_System_DateTime(System::DateTime value_,            \
                                                                                   const ZentuMethod*)                 \
    {                                                                                                                  \
        Game::ExpiryTimers::Write(Entitlement, ModeSet, value_);                                                       \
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
    // Taken once, so that the reads, the writes and the log line all concern the same mode set.
    const int32_t modeSet = CurrentModeSet();
    if (days_ > 0)
    {
        // An expired date is first moved up to now, and the read below then picks it up as the
        // base. With 7 days added, a timer that ran out 3 days ago ends 7 days from now, and one
        // with 2 days left ends 9 days from now.
        System::DateTime stored = Game::ExpiryTimers::Read(entitlement_, modeSet);
        const System::DateTime now = Now();
        if (stored.CompareTo(now) < 0)
            Game::ExpiryTimers::Write(entitlement_, modeSet, now);
    }
    System::DateTime stored = Game::ExpiryTimers::Read(entitlement_, modeSet);
    // The cast comes before the multiplication because the product outgrows 32 bits from 25 days
    // on: 25 * 86400000 is 2160000000, above the int32_t limit of 2147483647.
    Game::ExpiryTimers::Write(entitlement_, modeSet, stored.AddMilliseconds(static_cast<double>(days_) * 86400000.0));
    // Reads back what was just saved, so the log shows the stored date and the static copy holds
    // the parsed value instead of the unrounded sum.
    System::DateTime logged = Game::ExpiryTimers::Read(entitlement_, modeSet);
    VornaEngine::Debug::Log(zentu::gen::Upcast<zentu::vm::ManagedObject>(
        Concat({Text(kTimerLogPrefixes[entitlement_ - 1][modeSet]), Call_System_DateTime_ToString(&logged)})));
}

void Game_ExpiryTimers_ExtendTimer1_Int32(int32_t days_, const ZentuMethod*) { Game::ExpiryTimers::Extend(1, days_); }
void Game_ExpiryTimers_ExtendTimer2_Int32(int32_t days_, const ZentuMethod*) { Game::ExpiryTimers::Extend(2, days_); }
void Game_ExpiryTimers_ExtendTimer3_Int32(int32_t days_, const ZentuMethod*) { Game::ExpiryTimers::Extend(3, days_); }

// The result is negative once the timer has expired, and about zero when no readable date was
// saved, since the read then yields the current time.
#define GAME_EXPIRY_REMAINING(Entitlement)                                                                             \
    System::TimeSpan Game_ExpiryTimers_GetRemaining##Entitlement(const ZentuMethod*)                                   \
    {                                                                                                                  \
        System::DateTime expiry = Game::ExpiryTimers::Read(Entitlement, CurrentModeSet());                             \
        return Call_System_DateTime_Subtract_System_DateTime(&expiry, Now());                                          \
    }
GAME_EXPIRY_REMAINING(1)
GAME_EXPIRY_REMAINING(2)
GAME_EXPIRY_REMAINING(3)

void Game_ExpiryTimers_RefreshAll(const ZentuMethod*)
{
    // Adding zero days never revives an expired timer, because the move up to now needs a positive
    // count. Each call still reloads the static copy, rewrites the text and logs, for the current
    // mode set only.
    Game::ExpiryTimers::ExtendTimer1(0);
    Game::ExpiryTimers::ExtendTimer2(0);
    Game::ExpiryTimers::ExtendTimer3(0);
}

// ---- RegenTimer ----

void Game_RegenTimer_cctor(const ZentuMethod*)
{
    Game_RegenTimer_StaticFields* s = Statics_Game_RegenTimer();
    s->s_PeriodMode0 = 15;
    s->s_PeriodMode1 = 7;
    // Both caps are copied when this runs; a later change of EnergyCap does not reach them.
    s->s_CapMode0 = Statics_Game_GameState()->EnergyCap;
    s->s_CapMode1 = Statics_Game_GameState()->EnergyCap;
    s->s_ElapsedMode0 = System::TimeSpan{};
    s->s_ElapsedMode1 = System::TimeSpan{};
    s->s_Running = false;
}

// The first frame after enabling checks at once.
void Game_RegenTimer_ctor(Game::RegenTimer* self, const ZentuMethod*)
{
    // Update needs more than 1.0, so starting at exactly 1.0 lets the first positive frame time
    // pass the test.
    self->Accumulated = 1.0f;
    Call_VornaEngine_MonoBehaviour_ctor(self);
}

System::DateTime Game_RegenTimer_get_StartMode0(const ZentuMethod*) { return ReadStart(0); }
System::DateTime Game_RegenTimer_get_StartMode1(const ZentuMethod*) { return ReadStart(1); }
void Game_RegenTimer_set_StartMode0_System_DateTime(System::DateTime value_, const ZentuMethod*)
{
    SetStartIfFull(0, value_);
}
void Game_RegenTimer_set_StartMode1_System_DateTime(System::DateTime value_, const ZentuMethod*)
{
    SetStartIfFull(1, value_);
}

// Takes effect only while the current mode set's stock is full, so code that spends from a full
// stock must call this before lowering the energy.
void Game_RegenTimer_RestartNow(const ZentuMethod*)
{
    if (CurrentModeSet() == 1)
        Game::RegenTimer::set_StartMode1(Now());
    else
        Game::RegenTimer::set_StartMode0(Now());
}

int32_t Game_RegenTimer_get_PeriodMinutes(const ZentuMethod*) { return *RegenOf(CurrentModeSet()).period; }
// The value left by the last check that found the stock below the cap, zero before any such check.
// It is not recomputed here and stands still while the stock is full.
System::TimeSpan Game_RegenTimer_get_Elapsed(const ZentuMethod*) { return *RegenOf(CurrentModeSet()).elapsed; }
int32_t Game_RegenTimer_get_Cap(const ZentuMethod*) { return *RegenOf(CurrentModeSet()).cap; }
bool Game_RegenTimer_get_Running(const ZentuMethod*) { return Statics_Game_RegenTimer()->s_Running; }
void Game_RegenTimer_Enable(const ZentuMethod*) { Statics_Game_RegenTimer()->s_Running = true; }

void Game_RegenTimer_Update(Game::RegenTimer* self, const ZentuMethod*)
{
    if (!Statics_Game_RegenTimer()->s_Running)
        return;
    self->Accumulated += VornaEngine::Time::deltaTime();
    // Limits the checks, which parse saved dates, to about one per second. Dropping the excess at
    // the reset costs no energy, because refills are counted from dates and not from frames.
    if (!(self->Accumulated > 1.0f))
        return;
    Game::RegenTimer::CheckRefill();
    self->Accumulated = 0.0f;
}

void Game_RegenTimer_CheckRefill(const ZentuMethod*)
{
    // Both mode sets are checked whichever is current, so the inactive one refills too.
    Game::RegenTimer::CheckModeSet(0);
    Game::RegenTimer::CheckModeSet(1);
}

// Whole periods since the start date are credited (the remainder is dropped: the next period starts now);
// a day or more fills the stock. A start date ahead of the clock credits nothing.
void Game_RegenTimer_CheckModeSet_Int32(int32_t modeSet_, const ZentuMethod*)
{
    const RegenSet set = RegenOf(modeSet_);
    int32_t energy = EnergyOf(modeSet_);
    if (energy >= *set.cap)
        return;
    System::DateTime now = Now();
    System::TimeSpan elapsed = Call_System_DateTime_Subtract_System_DateTime(&now, ReadStart(modeSet_));
    *set.elapsed = elapsed;
    // Must precede the minute count below, which uses only the hour and minute parts: at 1 day and
    // 5 minutes those parts alone would give 5 minutes.
    if (elapsed.Days() >= 1)
    {
        SetEnergy(modeSet_, *set.cap);
        // Written directly rather than through the set_Start methods, which test for a full stock.
        WriteStart(modeSet_, Now());
        return;
    }
    const int32_t minutes = elapsed.Hours() * 60 + elapsed.Minutes();
    if (minutes < *set.period)
        return;
    // With a period of 15, 47 minutes credit 3 units and drop 2 minutes; with a period of 7 they
    // credit 6 and drop 5. The division is never reached below one full period, so at least one
    // unit is added.
    energy += minutes / *set.period;
    WriteStart(modeSet_, Now());
    if (energy >= *set.cap)
        energy = *set.cap;
    SetEnergy(modeSet_, energy);
}
