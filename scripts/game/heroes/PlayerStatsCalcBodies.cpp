// Game.PlayerStats: the stats calculator (attack, speed, critical, health, armour, guard, dodge, combat
// power, element resistances and matchups, the time factors of the heroes' actions, the slot rolls) and the
// battle screen's helpers (sell value, an owned copy's stat list, the battle's attack, level-up growth).
//
// Arithmetic follows the managed code it stands for: single-precision floats, 32-bit products that wrap,
// rounding to n decimals in double precision with ties to the even digit.
#include <cmath>
#include <cstring>

#include "scripts/game/services/GameScript.h"
#include "scripts/game/GameRoles.h"

using namespace game;
using zentu::vm::ManagedArray;
using zentu::vm::ManagedObject;
using zentu::vm::ZentuMethod;

namespace
{

// Game data: the equipment slots' key texts (the slot class of each: slot 1 the weapon's class, slots 2
// and 3 the two classes of item table 2, slots 4 and 5 the two of item table 3).
constexpr const char* kSlotKeys[5] = {"1", "3", "6", "4", "5"};
// The variant texts of the two item sets (by the item in the weapon slot), the element label key, the
// matchup prefixes and suffixes and the log prefixes.
constexpr const char* kFirstVariant = "SetA";
constexpr const char* kSecondVariant = "SetB";
constexpr const char* kElementLabelKey = "stats.element";
// A prefix opens a bracketed hex colour and each suffix closes it with [-], so the two only work
// as a pair. The factors are fixed texts that have to agree with the values ElementValueOf
// returns: 0.2 prints as x1.2 and -0.3 as x0.7.
constexpr const char* kSpecialPrefix = "[ffd700]";
constexpr const char* kFavourablePrefix = "[40ff40]";
constexpr const char* kUnfavourablePrefix = "[ff4040]";
constexpr const char* kSuffix12 = " x1.2[-]";
constexpr const char* kSuffix11 = " x1.1[-]";
constexpr const char* kSuffix08 = " x0.8[-]";
constexpr const char* kSuffix13 = " x1.3[-]";
constexpr const char* kSuffix07 = " x0.7[-]";
constexpr const char* kAttackTimeLog = "PlayerStats: attack time factor ";
constexpr const char* kMoveTimeLog = "PlayerStats: move time factor ";
constexpr const char* kAttackLog = "PlayerStats: battle attack ";
constexpr const char* kCritLog = "PlayerStats: battle critical per mille ";
// The chances (in hundredths, against a roll of 1 to 99) of the eight slots of RollSlots and of the eight
// attribute values growing at a level-up.
constexpr int32_t kSlotThresholds[8] = {30, 25, 20, 15, 12, 10, 6, 3};
constexpr int32_t kGrowthChances[8] = {60, 50, 45, 40, 30, 25, 20, 10};

Game_PlayerStats_StaticFields* S() { return Statics_Game_PlayerStats(); }
Game_CharacterData_StaticFields* C() { return Statics_Game_CharacterData(); }

// The character values the calculator reads, by what they mean.
int32_t AttributeBase(int32_t k) { return (&C()->Slot0)[k]; }
// Indexes from the address of one field, so it relies on the int32 fields after Slot12 lying next
// to each other in this order. The callers here pass 0 to 3.
int32_t AttributeTotal(int32_t k) { return (&C()->Slot12)[k]; }
float CritChanceOptionSum() { return C()->Slot20; } // option 9
float CritDamageOptionSum() { return C()->Slot21; } // option 10
float MoveOptionSum() { return C()->Slot22; }       // option 11
float CooldownOptionSum() { return C()->Slot34; }   // option 23
float WeaponSpeedOption() { return C()->Slot41; }   // option 11 of the weapon
float Slot2ArmourOption() { return C()->Slot49; }   // option 12 of slot 2's piece
float Slot3SpeedOption() { return C()->Slot57; }    // option 11 of slot 3's piece
float Slot3ArmourOption() { return C()->Slot58; }   // option 12 of slot 3's piece
float Slot3HealthOption() { return C()->Slot59; }   // option 13 of slot 3's piece
float ExtraSpeedOptionSum() { return C()->Slot67; } // option 11 over item table 3
int32_t ElementValue(int32_t k) { return (&C()->Slot70)[k]; }
// Slots count from 1, so slot 1 reads Slot78 itself and slot 5 the field four ints further on.
int32_t SlotLevel(int32_t slot) { return (&C()->Slot78)[slot - 1]; }

// Signed overflow is undefined in C++, while unsigned arithmetic wraps modulo 2^32, hence the
// casts there and back. 65536 * 65536 gives 0 here, and Add(2147483647, 1) gives -2147483648.
int32_t Mul(int32_t a, int32_t b) { return static_cast<int32_t>(static_cast<uint32_t>(a) * static_cast<uint32_t>(b)); }
int32_t Add(int32_t a, int32_t b) { return static_cast<int32_t>(static_cast<uint32_t>(a) + static_cast<uint32_t>(b)); }

float RoundTo(float x, int32_t decimals)
{
    // nearbyint follows the current floating-point rounding mode, which by default is nearest with
    // ties to even. 0.125 to 2 decimals becomes 12.5, then 12, then 0.12, where std::round would
    // lead to 0.13.
    const double scale = std::pow(10.0, decimals);
    return static_cast<float>(std::nearbyint(static_cast<double>(x) * scale) / scale);
}
// A NaN compares false with everything, so it comes back as the cap.
float Min(float x, float cap) { return x < cap ? x : cap; }

// The slot must be 1 to 5, as it indexes kSlotKeys directly; GetEquipStat tests its argument
// before calling this.
int32_t SlotItemId(int32_t slot) { return Game::GameState::FindIntInTableKind4(Text(kSlotKeys[slot - 1])); }
Game::ItemRecord StatsItem(int32_t itemId) { return Game::ItemTable::Instance()->GetRecord(itemId); }
// The level of the equipped copy of an item: counter A of its owned row.
int32_t OwnedLevel(int32_t itemId)
{
    const int32_t serial = Game::TableQuery::FindEquippedItemSerial(itemId);
    return Game::TableQuery::GetOwnedItemInt(serial, itemId, 1);
}

// The second factor of the speed factor: 1 + the attribute's share + the two speed options.
float SpeedSecondFactor()
{
    // These shares add up instead of compounding: an attribute of 200 with options of 0.05 and 0.1
    // gives 1.1 + 0.05 + 0.1 = 1.25.
    float sum = static_cast<float>(AttributeTotal(1)) * 0.0005f + 1.0f;
    sum = sum + Slot3SpeedOption();
    sum = sum + ExtraSpeedOptionSum();
    return sum;
}
// The weapon's own option multiplies the sum of the others. An option of 0.2 with a second factor
// of 1.25 gives 1.5, which CalcSpeedBonus stores as 0.5.
float SpeedFactor() { return (1.0f + WeaponSpeedOption()) * SpeedSecondFactor(); }

// The element table: the bonus of an item element on a stage element.
float ElementValueOf(int32_t stage, int32_t item)
{
    // Elements 102 to 106 form a ring in which each one beats the next and 106 beats 102. Item 102
    // on stage 103 gets 0.3, item 103 on stage 102 gets -0.3, and 102 against 104 gets 0. Both
    // lambdas expect the ring test to come first, since successor knows only the wrap at 106.
    auto inCycle = [](int32_t e) { return e >= 102 && e <= 106; };
    auto successor = [](int32_t e) { return e == 106 ? 102 : e + 1; };
    if (item == 107)
        return stage >= 101 && stage <= 107 ? 0.2f : 0.0f;
    // Item element 101 leaves here as well, so it has neither an advantage nor a penalty on any
    // stage.
    if (!inCycle(item))
        return 0.0f;
    if (stage == 101)
        return 0.1f;
    if (stage == 107)
        return -0.2f;
    if (!inCycle(stage))
        return 0.0f;
    if (successor(item) == stage)
        return 0.3f;
    if (successor(stage) == item)
        return -0.3f;
    return 0.0f;
}

void LogValue(const char* prefix, float value)
{
    Log(Concat({Text(prefix), Call_System_Single_ToString(reinterpret_cast<System::Single*>(&value))}));
}

float TimeFactorTail(float f, const char* logPrefix)
{
    // The flag is tested first, so the variant is looked up only while the set bonus is active.
    // Halving comes before the floor below, which therefore also limits the set bonus: 1.18
    // becomes 0.59, but 1.0 becomes 0.5 and is raised to 0.53.
    if (S()->setBonusActive && SameText(Game::PlayerStats::GetVariantName(), Text(kSecondVariant)))
        f = f * 0.5f;
    if (f < 0.53f)
        f = 0.53f;
    LogValue(logPrefix, f);
    return f;
}

float ResistanceOf(int32_t k)
{
    const float equip =
        Game::PlayerStats::GetEquipStat(4) + Game::PlayerStats::GetEquipStat(5) + static_cast<float>(ElementValue(k));
    // The attribute scales the whole sum: pieces worth 30 and 20 with an element value of 10 make
    // 60, and an attribute of 100 raises that to about 66.
    const float value = (1.0f + static_cast<float>(AttributeTotal(2)) * 0.001f) * equip;
    // The shared array keeps the unrounded value while the caller gets it rounded to a whole
    // number, so the two can differ. k must stay within the array's seven elements.
    At<float>(S()->elementResistance, k) = value;
    return RoundTo(value, 0);
}

ManagedObject* ListItem(System::Collections::ArrayList* list, int32_t i) { return list->get_Item(i); }
[[noreturn]] void RaiseCast(ManagedObject* value, int32_t typeIndex)
{
    // Reads the class from the object to build the message, so value must not be null; UnboxInt
    // rules that out before calling.
    zentu::vm::ZentuRaiseException(zentu::vm::ZentuExceptionNewInvalidCast(
        zentu::vm::ZentuExceptionFormatInvalidCastMessage(value->klass, zentu::vm::ZentuTypeFromIndex(typeIndex))
            .c_str()));
}
// Unboxes an int exactly: null raises the null-reference error, another kind the invalid-cast error.
int32_t UnboxInt(ManagedObject* value)
{
    if (value == nullptr)
        zentu::vm::ZentuExceptionRaiseNullReference();
    // The class must match exactly: a boxed 64-bit integer is refused even when its value would
    // fit an int.
    if (value->klass != zentu::vm::ZentuTypeFromIndex(zentu::gen::kType_System_Int32))
        RaiseCast(value, zentu::gen::kType_System_Int32);
    int32_t result;
    std::memcpy(&result, zentu::vm::ZentuUnbox(value), sizeof result);
    return result;
}

// Float to integer with halves to even; OverflowException outside the range.
int32_t RoundToInt32(float v) { return Call_System_Convert_ToInt32_Single(v); }
int64_t RoundToInt64(float v) { return Call_System_Convert_ToInt64_Double(static_cast<double>(v)); }

} // namespace

float Game_PlayerStats_GetEquipStat_Int32(int32_t type_, const ZentuMethod*)
{
    // Returning here keeps an unknown type away from SlotItemId and SlotLevel, which index by slot
    // without a test of their own.
    if (type_ < 1 || type_ > 5)
        return 0.0f;
    const Game::ItemRecord item = StatsItem(SlotItemId(type_));
    const int32_t level = SlotLevel(type_);
    int32_t value = 0;
    // Only the weapon's level part counts tenfold. Tier 3 at level 4 with a flat value of 50 gives
    // 3 * 4 * 10 + 50 = 170 in slot 1, but 12 + 50 = 62 in the other slots. The sum is made in
    // wrapping integers and turned into a float last.
    if (type_ == 1)
        value = Add(Mul(Mul(item.tier, level), 10), item.value8);
    else if (type_ <= 3)
        value = Add(Mul(item.tier, level), item.value9);
    else
        value = Add(Mul(item.tier, level), item.value10);
    return static_cast<float>(value);
}

float Game_PlayerStats_CalcAttackBonus(const ZentuMethod*)
{
    return S()->attackBonus = static_cast<float>(AttributeTotal(0)) * 0.01f;
}

float Game_PlayerStats_CalcSpeedBonus(const ZentuMethod*) { return S()->speedBonus = RoundTo(SpeedFactor() - 1.0f, 3); }

float Game_PlayerStats_CalcCritChance(const ZentuMethod*)
{
    const float chance = CritChanceOptionSum() + static_cast<float>(AttributeBase(4)) * 0.002f;
    // The cap comes after the rounding, since 0.9996 would round up to 1. RecalcAttack turns this
    // field into per mille, so the cap also holds that figure to 999.
    return S()->critChance = Min(RoundTo(chance, 3), 0.999f);
}

float Game_PlayerStats_GetStrongHitFactor(const ZentuMethod*) { return 2.5f; }

float Game_PlayerStats_RecalcMultiplier(const ZentuMethod*)
{
    return S()->critMultiplier = RoundTo(CritDamageOptionSum() + 1.3f, 3);
}

float Game_PlayerStats_CalcCooldownReduction(const ZentuMethod*)
{
    return S()->cooldownReduction = RoundTo(CooldownOptionSum(), 3);
}

float Game_PlayerStats_CalcMaxHealth(const ZentuMethod*)
{
    // Each attribute point is worth 25 health before the option: 40 points and an option of 0.1
    // give 1000 * 1.1 = 1100.
    const float health = static_cast<float>(Mul(AttributeTotal(3), 25)) * (1.0f + Slot3HealthOption());
    return S()->maxHealth = RoundTo(health, 2);
}

float Game_PlayerStats_CalcDodgeChance(const ZentuMethod*)
{
    // The sum is in ten-thousandths: a base of 20 and a total of 100 give 1000 + 130 = 1130, a
    // chance of 0.113. The 0.75 cap keeps the matching divisor in CalcEffectiveHealth at 0.25 or
    // more.
    const float sum = static_cast<float>(Mul(AttributeBase(6), 50)) + static_cast<float>(AttributeTotal(1)) * 1.3f;
    return S()->dodgeChance = Min(RoundTo(sum * 0.0001f, 3), 0.75f);
}

float Game_PlayerStats_CalcArmourRatio(const ZentuMethod*)
{
    const int32_t a = SlotItemId(2);
    const int32_t b = SlotItemId(3);
    const Game::ItemRecord recA = StatsItem(a);
    const Game::ItemRecord recB = StatsItem(b);
    const int32_t levelA = OwnedLevel(a);
    const int32_t levelB = OwnedLevel(b);
    // The armour options scale only the flat values, not the level parts. With level 5 and tier 2
    // on both pieces, flat values 100 and 80 and an option of 0.1 on the first, raw is 10 + 110 +
    // 80 + 10 = 210. An attribute base of 20 lifts it to 252, and the ratio is 252 / 852, about
    // 0.296.
    float raw = static_cast<float>(Mul(levelA, recA.tier));
    raw = raw + static_cast<float>(recA.value9) * (1.0f + Slot2ArmourOption());
    raw = raw + static_cast<float>(recB.value9) * (1.0f + Slot3ArmourOption());
    raw = raw + static_cast<float>(Mul(levelB, recB.tier));
    raw = raw * (1.0f + static_cast<float>(AttributeBase(5)) * 0.01f);
    // Kept for GetArmourValue, which returns this field without computing it and so reports the
    // armour of the latest call here.
    S()->armourValue = raw;
    return S()->armourRatio = raw / (raw + 600.0f);
}

float Game_PlayerStats_CalcGuardRatio(const ZentuMethod*)
{
    const int32_t c = SlotItemId(4);
    const int32_t d = SlotItemId(5);
    const Game::ItemRecord recC = StatsItem(c);
    const Game::ItemRecord recD = StatsItem(d);
    const int32_t levelC = OwnedLevel(c);
    const int32_t levelD = OwnedLevel(d);
    float v = Game::PlayerStats::GetEquipStat(4);
    v = v + static_cast<float>(Mul(levelC, recC.tier));
    v = v + Game::PlayerStats::GetEquipStat(5);
    v = v + static_cast<float>(Mul(levelD, recD.tier));
    v = v * (1.0f + static_cast<float>(AttributeTotal(2)) * 0.001f);
    // A diminishing curve: 500 points give 0.5 and 1500 give 0.75, and no finite non-negative
    // value in exact arithmetic reaches 1.
    return S()->guardRatio = v / (v + 500.0f);
}

float Game_PlayerStats_CalcDamageReduction(const ZentuMethod*)
{
    // Both ratios are recomputed here, so this call also refreshes the stored armour value, armour
    // ratio and guard ratio.
    const float a = Game::PlayerStats::CalcArmourRatio();
    const float g = Game::PlayerStats::CalcGuardRatio();
    // The two reductions act one after the other on what is left: 0.3 and 0.2 let 0.7 * 0.8 = 0.56
    // through, a reduction of 0.44 and not 0.5.
    return S()->damageReduction = Min(RoundTo(1.0f - (1.0f - a) * (1.0f - g), 3), 0.999f);
}

float Game_PlayerStats_GetArmourValue(const ZentuMethod*) { return S()->armourValue; }

float Game_PlayerStats_CalcCombatPower(const ZentuMethod*)
{
    const Game::ItemRecord weapon = StatsItem(SlotItemId(1));
    // The attack bonus, critical chance and multiplier are read as last stored, so
    // CalcAttackBonus, CalcCritChance and RecalcMultiplier have to run first. With 0.5, 0.2 and
    // 1.5 and a weapon stat of 100, the bracket is 1.5 * 100 * 1.3 = 195.
    const float bracket =
        (1.0f + S()->attackBonus) * Game::PlayerStats::GetEquipStat(1) * (1.0f + S()->critChance * S()->critMultiplier);
    float p = bracket * weapon.value6;
    // The speed factor is applied in two multiplications, each rounded to single precision; using
    // SpeedFactor() instead could change the last bits. A bracket of 195 with value6 of 2 and
    // factors 1.2 and 1.25 ends at 585.
    p = p * (1.0f + WeaponSpeedOption());
    p = p * SpeedSecondFactor();
    return S()->combatPower = RoundTo(p, 0);
}

float Game_PlayerStats_CalcEffectiveHealth(const ZentuMethod*)
{
    Game_PlayerStats_StaticFields* s = S();
    // Works only on stored results: CalcMaxHealth, CalcDodgeChance and both ratio calculators must
    // have run for the current equipment. 1000 health with armour 0.5, dodge 0.2 and guard 0.5
    // gives 2000, then 2500, then 5000.
    const float v = s->maxHealth / (1.0f - s->armourRatio) / (1.0f - s->dodgeChance) / (1.0f - s->guardRatio);
    return s->effectiveHealth = RoundTo(v, 0);
}

// Each of these seven fills one element of the resistance array, at the index one below its
// number, so the array is up to date only after all seven have run.
float Game_PlayerStats_CalcElementResistance1(const ZentuMethod*) { return ResistanceOf(0); }
float Game_PlayerStats_CalcElementResistance2(const ZentuMethod*) { return ResistanceOf(1); }
float Game_PlayerStats_CalcElementResistance3(const ZentuMethod*) { return ResistanceOf(2); }
float Game_PlayerStats_CalcElementResistance4(const ZentuMethod*) { return ResistanceOf(3); }
float Game_PlayerStats_CalcElementResistance5(const ZentuMethod*) { return ResistanceOf(4); }
float Game_PlayerStats_CalcElementResistance6(const ZentuMethod*) { return ResistanceOf(5); }
float Game_PlayerStats_CalcElementResistance7(const ZentuMethod*) { return ResistanceOf(6); }

float Game_PlayerStats_CalcMoveSpeedBonus(const ZentuMethod*)
{
    return S()->moveSpeedBonus = RoundTo(MoveOptionSum(), 2);
}

float Game_PlayerStats_GetAttackTimeFactor(const ZentuMethod*)
{
    const Game::ItemRecord weapon = StatsItem(SlotItemId(1));
    // Faster weapons give a smaller factor, falling from 1.18. A value6 of 1.5 with a speed factor
    // of 1.2 gives 1.8 / -3 * 0.45 + 1.18 = 0.91. The floor in TimeFactorTail takes over once the
    // product passes about 4.33.
    const float f = ((weapon.value6 * SpeedFactor()) / -3.0f) * 0.45f + 1.18f;
    return TimeFactorTail(f, kAttackTimeLog);
}

float Game_PlayerStats_GetMoveTimeFactor(const ZentuMethod*)
{
    // Uses the raw option sum, not the rounded moveSpeedBonus, so it needs no earlier calculator
    // call. A sum of 0.3 gives -0.2 * 0.35 + 1.18 = 1.11.
    const float f = (MoveOptionSum() / -1.5f) * 0.35f + 1.18f;
    return TimeFactorTail(f, kMoveTimeLog);
}

// With no weapon row the list is empty and the variant is the empty text.
ManagedString* Game_PlayerStats_GetVariantName(const ZentuMethod*)
{
    System::Collections::ArrayList* ints = Game::GameState::ListTableInts(1);
    if (ints->Count() == 0)
        return Text("");
    const int32_t first = UnboxInt(ListItem(ints, 0));
    if (first == 502)
        return Text(kSecondVariant);
    if (first == 501)
        return Text(kFirstVariant);
    return Text("");
}

int32_t Game_PlayerStats_GetStageElement_Int32(int32_t stageId_, const ZentuMethod*)
{
    System::DateTime now = System::DateTime::Now();
    const int32_t day = now.Day();
    Game::PlayerStats* stats = zentu::gen::NotNull(Game::PlayerStats::Instance());
    const int32_t level = stats->LevelFromExperience(Game::GameState::Experience());
    // Stage id, day of the month and player level all shift the element, so one stage changes from
    // day to day and at a level-up. Stage 12 on day 15 at level 20 gives 47, and 47 % 7 + 101 =
    // 106. A sum of zero or more lands in 101 to 107, the codes ElementValueOf knows.
    const int32_t sum = Add(Add(stageId_, day), level);
    return sum % 7 + 101;
}

float Game_PlayerStats_GetItemElementBonus_Int32(int32_t itemId_, const ZentuMethod*)
{
    const int32_t stage = Game::PlayerStats::GetStageElement(Game::GameState::CurrentStage());
    // The item's element code is held in the record's spriteNumber.
    const int32_t item = StatsItem(itemId_).spriteNumber;
    // Either flag switches the element off altogether, the penalties as well as the bonuses.
    if (Game::GameState::FlagA() || Game::GameState::FlagC())
        return 0.0f;
    return ElementValueOf(stage, item);
}

float Game_PlayerStats_GetElementMultiplier_Int32_Int32(int32_t stageElement_, int32_t itemElement_, const ZentuMethod*)
{
    return 1.0f + ElementValueOf(stageElement_, itemElement_);
}

ManagedString* Game_PlayerStats_GetElementMatchupText_Int32_Int32(int32_t stageElement_, int32_t itemElement_,
                                                                  const ZentuMethod*)
{
    ManagedString* label = Game::LocalizationManager::Instance()->GetText(Text(kElementLabelKey));
    const float value = ElementValueOf(stageElement_, itemElement_);
    const char* prefix = nullptr;
    const char* suffix = nullptr;
    // Element 107 goes first because its 0.2 has no branch below. The exact float comparisons hold
    // because ElementValueOf returns these very literals without arithmetic; a value changed there
    // must be changed here and in the suffix texts too.
    if (itemElement_ == 107 && value != 0.0f)
        prefix = kSpecialPrefix, suffix = kSuffix12;
    else if (value == 0.1f)
        prefix = kFavourablePrefix, suffix = kSuffix11;
    else if (value == -0.2f)
        prefix = kUnfavourablePrefix, suffix = kSuffix08;
    else if (value == 0.3f)
        prefix = kFavourablePrefix, suffix = kSuffix13;
    else if (value == -0.3f)
        prefix = kUnfavourablePrefix, suffix = kSuffix07;
    // A neutral matchup shows nothing at all, not even the label.
    if (prefix == nullptr)
        return Text("");
    return Concat({Text(prefix), label, Text(suffix)});
}

float Game_PlayerStats_GetItemRateValue_Int32_Int32_Int32(int32_t itemId_, int32_t rateId_, int32_t count_,
                                                          const ZentuMethod*)
{
    const Game::ScaleFactorRecord rate = Game::ScaleFactorTable::Instance()->GetRecord(rateId_);
    // With a count of 10, grade 3 and Factor 2 the sum is 60 + 60 = 120, returned as about 3.6.
    const int32_t sum = Add(Mul(count_, 6), Mul(Mul(StatsItem(itemId_).grade, 10), rate.Factor));
    return static_cast<float>(sum) * 0.03f;
}

ManagedArray* Game_PlayerStats_RollSlots(const ZentuMethod*)
{
    int32_t slots[8] = {};
    bool any = false;
    for (int32_t i = 0; i < 8; ++i)
    {
        const int32_t roll = Call_VornaEngine_Random_Range_Int32_Int32(1, 100);
        // The comparison is strict, so a threshold of 30 is met by rolls 1 to 29 and the last one,
        // 3, by rolls 1 and 2. The slots are drawn independently, and several can be set at once.
        slots[i] = roll < kSlotThresholds[i] ? 1 : 0;
        any = any || slots[i] == 1;
    }
    // Guarantees that the result holds at least one 1.
    if (!any)
        slots[Call_VornaEngine_Random_Range_Int32_Int32(0, 7)] = 1;
    ManagedArray* result = NewArray(zentu::gen::kType_System_Int32, 8);
    for (int32_t i = 0; i < 8; ++i)
        At<int32_t>(result, i) = slots[i];
    return result;
}

ManagedArray* Game_PlayerStats_RollSlotsRepeated_Int32(int32_t count_, const ZentuMethod*)
{
    ManagedArray* sums = NewArray(zentu::gen::kType_System_Int32, 8);
    // Counting starts at 1, so a count_ of 4 adds up three rolls, and 1 or less returns eight
    // zeros.
    for (int32_t n = 1; n < count_; ++n)
    {
        ManagedArray* roll = Game::PlayerStats::RollSlots();
        for (int32_t i = 0; i < 8; ++i)
            At<int32_t>(sums, i) = Add(At<int32_t>(sums, i), At<int32_t>(roll, i));
    }
    return sums;
}

int32_t Game_PlayerStats_ComputeItemValue_Int32_Int32(Game::PlayerStats*, int32_t itemId_, int32_t level_,
                                                      const ZentuMethod*)
{
    const Game::ItemRecord r = StatsItem(itemId_);
    // Tier 2 at 100 per tier, grade 3 and level 5 at 40 per level give 200 + 1500 + 200 - 500 =
    // 1400. The closing -500 cancels the share of the first grade.
    return Add(Add(Add(Mul(r.tier, r.valuePerTier), Mul(r.grade, 500)), Mul(level_, r.valuePerLevel)), -500);
}

int32_t Game_PlayerStats_Multiply_Int32_Int32(Game::PlayerStats*, int32_t a_, int32_t b_, const ZentuMethod*)
{
    return Mul(a_, b_);
}

System::Collections::ArrayList* Game_PlayerStats_GetItemStatList_Int32_Int32(Game::PlayerStats*, int32_t rowKey_,
                                                                             int32_t itemId_, const ZentuMethod*)
{
    System::Collections::ArrayList* list = New_System_Collections_ArrayList();
    const int32_t level = Game::TableQuery::GetOwnedItemInt(rowKey_, itemId_, 1);
    const Game::ItemRecord r = StatsItem(itemId_);
    const int32_t g = Mul(level, r.tier);
    auto add = [list](ManagedObject* value) { list->Add(value); };
    switch (r.categoryCode)
    {
    case 1:
    {
        ManagedArray* pair = Game::TableQuery::GetOwnedItemFloatPair(rowKey_, itemId_);
        // Checked before the two reads below, so a short array raises the index error.
        if (zentu::gen::NotNull(pair)->length < 2)
            zentu::vm::ZentuRaiseException(zentu::vm::ZentuExceptionNewIndexOutOfRange());
        const float f0 = At<float>(pair, 0);
        const float f1 = At<float>(pair, 1);
        // Callers depend on the order of these entries: RecalcAttack takes the first as the
        // weapon's attack. With level 4, tier 3, value8 of 50 and f0 of 0.1, g is 12, the first
        // entry is 120 + 55 = 175 and the second 12 + 55 = 67.
        add(BoxInt(RoundToInt32(static_cast<float>(Mul(10, g)) + static_cast<float>(r.value8) * (f0 + 1.0f))));
        add(BoxInt(RoundToInt32(static_cast<float>(g) + static_cast<float>(r.value8) * (f0 + 1.0f))));
        add(BoxFloat(r.value6 * (f1 + 1.0f)));
        break;
    }
    case 2:
    case 3:
    {
        const float f = Game::TableQuery::GetOwnedItemFloat(rowKey_, itemId_);
        add(BoxInt(RoundToInt32(static_cast<float>(g) + static_cast<float>(r.valuePerTier) * (f + 1.0f))));
        break;
    }
    case 4:
    case 5:
        add(BoxInt(Add(g, r.value10)));
        break;
    default:
        break;
    }
    return list;
}

void Game_PlayerStats_RecalcAttack(Game::PlayerStats* self, const ZentuMethod*)
{
    Game_PlayerStats_StaticFields* s = S();
    // The equipped weapon's row: its item id and row key. Without a weapon (a save whose weapon slot is
    // empty) the attack is 0 rather than the battle's set-up failing on the missing row.
    System::Collections::ArrayList* slot = Game::GameState::ListTableInts(1);
    // Three entries are required because index 2, the row key, is read below.
    const bool armed = slot != nullptr && slot->Count() >= 3;
    const int32_t weaponId = armed ? UnboxInt(ListItem(slot, 0)) : 0;
    const int32_t rowKey = armed ? UnboxInt(ListItem(slot, 2)) : 0;
    // Element 0 exists and is a boxed int only when the item's category fills the list; an item of
    // another category leaves it empty.
    const int32_t t = armed ? UnboxInt(ListItem(self->GetItemStatList(rowKey, weaponId), 0)) : 0;
    const float attributeBonus = armed ? Game::PlayerStats::GetItemElementBonus(weaponId) : 0.0f;
    // Uses the stored attackBonus and critChance, so their calculators must run before this. An
    // attack of 200 with a bonus of 0.5 and an element bonus of 0.3 gives 200 * 1.5 * 1.3 = 390.
    s->battleAttack = RoundToInt64(static_cast<float>(t) * (1.0f + s->attackBonus) * (1.0f + attributeBonus));
    s->battleCritPermille = RoundToInt32(s->critChance * 1000.0f);

    const int32_t bonusCounter = Call_VornaEngine_PlayerPrefs_GetInt_String(Text(roles::kBonusCounterKey));
    const int32_t bonusMode = Call_VornaEngine_PlayerPrefs_GetInt_String(Text(roles::kBonusModeKey));
    const bool belowThreshold = bonusCounter < Statics_Game_GameState()->UnlockLevel2;
    if (SameText(Game::PlayerStats::GetVariantName(), Text(kFirstVariant)))
    {
        // This variant starts again from t and replaces the value above, so the result is rounded
        // once and not twice. With the same numbers and m at 1.7 it is 663.
        const float m = belowThreshold ? 1.5f : (bonusMode == 1 ? 1.7f : 1.55f);
        s->battleAttack =
            RoundToInt64((1.0f + attributeBonus) * (m * (static_cast<float>(t) * (1.0f + s->attackBonus))));
    }
    if (!belowThreshold)
    {
        // Applies on top of either result above, whatever the variant: 663 in mode 1 becomes
        // 795.6. Truncating first leaves the conversion nothing to round, so 795 is stored, not
        // 796.
        const float scaled = static_cast<float>(s->battleAttack) * (bonusMode == 1 ? 1.2f : 1.05f);
        s->battleAttack = Call_System_Convert_ToInt64_Double(std::trunc(static_cast<double>(scaled)));
    }
    Log(Concat({Text(kAttackLog), Decimal(s->battleAttack)}));
    Log(Concat({Text(kCritLog), Decimal(s->battleCritPermille)}));
}

// One level-up's growth: each value grows by 1 at its chance, and one at random when none did.
static void StatsRollOneGrowth(int32_t (&grow)[8])
{
    bool any = false;
    for (int32_t i = 0; i < 8; ++i)
    {
        grow[i] = Call_VornaEngine_Random_Range_Int32_Int32(1, 100) < kGrowthChances[i] ? 1 : 0;
        any = any || grow[i] == 1;
    }
    if (!any)
        grow[Call_VornaEngine_Random_Range_Int32_Int32(0, 7)] = 1;
}

void Game_PlayerStats_RollLevelUpGrowth(const ZentuMethod*)
{
    const int32_t mode = Game::GameState::ModeSlot();
    // Mode 0 alone sets the level progress, and it also picks table A below; every other mode
    // works on table B.
    if (mode == 0)
        Game::GameCenterLink::SetLevelProgress();
    int32_t grow[8] = {};
    StatsRollOneGrowth(grow);
    System_Collections_Generic_List_1_Int32_t* current =
        zentu::gen::NotNull(mode == 0 ? Game::DataHelper::LoadTableA() : Game::DataHelper::LoadTableB());
    // The whole row is written out again, including values that did not grow. Column names are
    // looked up from 1 while the list counts from 0, hence i + 1.
    std::string text = "<Rows><Row>";
    for (int32_t i = 0; i < 8; ++i)
    {
        const int32_t value = Add(Call_System_Collections_Generic_List_1_Int32_get_Item_Int32(current, i), grow[i]);
        const std::string name = Utf8(Game::DataHelper::ColumnName(i + 1));
        text += "<" + name + ">" + std::to_string(value) + "</" + name + ">";
    }
    text += "</Row></Rows>";
    // The store has to precede the refresh; the other way round, the refresh would run before the
    // grown values were saved.
    zentu::gen::NotNull(Game::GameState::Instance())->StoreSavedTable(Text(text), 100);
    Game::CharacterData::Refresh();
}

zentu::vm::ManagedArray* Game_PlayerStats_RollLevelStatGains_Int32(int32_t level_, const ZentuMethod*)
{
    zentu::vm::ManagedArray* gains = game::NewArray(zentu::gen::kType_System_Int32, 8);
    // Reaching level_ from level 1 takes level_ - 1 level-ups, so level 5 sums four and level 1 or
    // below returns zeros. Each level-up adds at least 1 point, so level 5 totals 4 to 32. Nothing
    // is saved here, unlike in RollLevelUpGrowth.
    for (int32_t up = 1; up < level_; ++up)
    {
        int32_t grow[8] = {};
        StatsRollOneGrowth(grow);
        for (int32_t i = 0; i < 8; ++i)
            game::At<int32_t>(gains, i) += grow[i];
    }
    return gains;
}
