// The hub menu's character stat panel: the eight saved stat points (the first four with their equipment
// bonus), their captions, the sixteen derived stats of the stats calculator with their captions, the three
// summary values (the second raised by half for the first item set) with their captions, and the two
// summaries reported as Game Center scores; the stat reset popup's summary texts (truncated) and its
// after-column value labels by stat index.
#include <cmath>

#include "scripts/game/menus/HubItemSupport.h"

using namespace game;
using namespace game::menus;
using namespace game::menus::hub_items;
using zentu::vm::ZentuMethod;

namespace hub_stat_panel
{

// Game data: the texts' fixed pieces and keys, the set name and the leaderboards.
constexpr const char* kNumberFormat = "{0}";
constexpr const char* kSetPrefix = "[ff6060]";
constexpr const char* kPercent = "%";
constexpr const char* kCaptionSuffix = ":";
constexpr const char* kFirstSetName = "SetA";
constexpr const char* kPowerBoard = "battle";
constexpr const char* kHealthBoard = "stage";
constexpr const char* kSummaryCaptionKeys[3] = {"menu.stats.health", "menu.stats.power", "menu.stats.toughness"};
// RefreshStatPanel numbers these keys from 1, so stat point 0 takes number 1 and stat point 7
// number 8. The derived keys below run from 1 to 16 in the same way.
constexpr const char* kPointCaptionPrefix = "battle.stat.";
constexpr const char* kDerivedCaptionPrefix = "menu.stats.derived.";

using Label = Game::UILabel;

// statPanelLabel1 ... statPanelLabel48 and statSummaryLabel1 ... statSummaryLabel6, by number from 1.
Label* PanelLabel(Controller* self, int32_t n)
{
    // The 48 labels are four blocks: 1 to 8 the point values, 9 to 16 the point captions, 17 to 32
    // the derived values and 33 to 48 the derived captions. A point's caption is therefore its
    // value's number plus 8, and a derived stat's caption its value's number plus 16.
    Label* const labels[48] = {
        self->statPanelLabel1,  self->statPanelLabel2,  self->statPanelLabel3,  self->statPanelLabel4,
        self->statPanelLabel5,  self->statPanelLabel6,  self->statPanelLabel7,  self->statPanelLabel8,
        self->statPanelLabel9,  self->statPanelLabel10, self->statPanelLabel11, self->statPanelLabel12,
        self->statPanelLabel13, self->statPanelLabel14, self->statPanelLabel15, self->statPanelLabel16,
        self->statPanelLabel17, self->statPanelLabel18, self->statPanelLabel19, self->statPanelLabel20,
        self->statPanelLabel21, self->statPanelLabel22, self->statPanelLabel23, self->statPanelLabel24,
        self->statPanelLabel25, self->statPanelLabel26, self->statPanelLabel27, self->statPanelLabel28,
        self->statPanelLabel29, self->statPanelLabel30, self->statPanelLabel31, self->statPanelLabel32,
        self->statPanelLabel33, self->statPanelLabel34, self->statPanelLabel35, self->statPanelLabel36,
        self->statPanelLabel37, self->statPanelLabel38, self->statPanelLabel39, self->statPanelLabel40,
        self->statPanelLabel41, self->statPanelLabel42, self->statPanelLabel43, self->statPanelLabel44,
        self->statPanelLabel45, self->statPanelLabel46, self->statPanelLabel47, self->statPanelLabel48,
    };
    // n must be from 1 to 48, as nothing checks it here; the loops in RefreshStatPanel stay inside
    // that range.
    return labels[n - 1];
}
Label* SummaryLabel(Controller* self, int32_t n)
{
    // Labels 1 to 3 take the values of effective health, combat power and max health, in that
    // order; 4 to 6 take the captions in the order of kSummaryCaptionKeys.
    Label* const labels[6] = {self->statSummaryLabel1, self->statSummaryLabel2, self->statSummaryLabel3,
                              self->statSummaryLabel4, self->statSummaryLabel5, self->statSummaryLabel6};
    return labels[n - 1];
}

// A value's default text, in the game's one number form (not the user's locale).
ManagedString* DoubleText(double value)
{
    System::Double boxed{value};
    return Call_System_Double_ToString_System_IFormatProvider(&boxed, GameNumberCulture());
}
ManagedString* FloatText(float value)
{
    System::Single boxed{value};
    return Call_System_Single_ToString_System_IFormatProvider(&boxed, GameNumberCulture());
}
// v x 100 in single precision, kept to `digits` decimal digits (halves to even), as the default text.
ManagedString* Percent(float v, int32_t digits)
{
    // The product is made in single precision and only then widened, so the rounding sees the
    // float result. For example 0.0625 gives 6.25, which at one digit is a tie and becomes 6.2.
    // The default text drops trailing zeros, so 0.12 shows as 12 and not 12.0.
    return DoubleText(Call_System_Math_Round_Double_Int32(static_cast<double>(v * 100.0f), digits));
}
ManagedString* Digits(float v, int32_t digits)
{
    // Unlike Percent the value is not scaled. With 0 digits 2.5 becomes 2 and 3.5 becomes 4, since
    // ties go to the even neighbour.
    return DoubleText(Call_System_Math_Round_Double_Int32(static_cast<double>(v), digits));
}
ManagedString* Number(int64_t value)
{
    // The value is boxed as a 64-bit integer, so the int results of the callers widen to it
    // without loss and share one format.
    return NumberText(kNumberFormat, AsObject(zentu::vm::ZentuBox(
                                         zentu::vm::ZentuTypeFromIndex(zentu::gen::kType_System_Int64), &value)));
}
// A value truncated toward zero; outside the int range the base library's overflow error.
int32_t Truncated(float v) { return Call_System_Convert_ToInt32_Double(std::trunc(static_cast<double>(v))); }

// Compares the variant name by its text on each call, so the panel and the popup's summary follow
// the same test.
bool FirstSetShown() { return SameText(Game::PlayerStats::GetVariantName(), Text(kFirstSetName)); }
ManagedString* Caption(const std::string& key) { return Concat({Localized(key.c_str()), Text(kCaptionSuffix)}); }

} // namespace hub_stat_panel
using namespace hub_stat_panel;

// Redraws every label of the panel from the saved points and the calculator, and reports the two
// scores at the end. The reset code calls CharacterData::Refresh before it, as the bonuses below
// come from CharacterData's statics.
void Game_MenuScreenControllerB_RefreshStatPanel(Controller* self, const ZentuMethod*)
{
    // The list must hold at least eight values; the loop below reads 0 to 7, and a shorter list
    // raises the index error.
    System_Collections_Generic_List_1_Int32_t* points = zentu::gen::NotNull(Game::DataHelper::LoadModeTable());
    const int32_t bonuses[4] = {Statics_Game_CharacterData()->Slot8, Statics_Game_CharacterData()->Slot9,
                                Statics_Game_CharacterData()->Slot10, Statics_Game_CharacterData()->Slot11};
    for (int32_t i = 0; i < 8; ++i)
    {
        ManagedString* value = Decimal(Call_System_Collections_Generic_List_1_Int32_get_Item_Int32(points, i));
        // The bonus text is added behind the number as a separate piece, so the saved points stay
        // readable without it. Points 4 to 7 have no bonus slot, hence the limit of 4.
        if (i < 4)
            value = Concat({value, Game::TableQuery::WrapPositiveNumber(BoxInt(bonuses[i]))});
        game::SetLabelText(PanelLabel(self, i + 1), value);
    }

    Stats();
    ManagedString* const highlightA = Text(kHighlightA);
    ManagedString* const percent = Text(kPercent);
    // The index ties three things together: derived[d] goes to label 17 + d, its caption to label
    // 33 + d and its caption key is number d + 1. Moving an entry means moving its key too.
    ManagedString* derived[16];
    derived[0] = Concat({highlightA, Percent(Game::PlayerStats::CalcAttackBonus(), 1), percent});
    derived[1] = Concat({highlightA, Percent(Game::PlayerStats::CalcSpeedBonus(), 1), percent});
    derived[2] = Concat({Percent(Game::PlayerStats::CalcCritChance(), 1), percent});
    derived[3] = Concat({Percent(Game::PlayerStats::RecalcMultiplier(), 1), percent});
    // The one percentage that skips the rounding: the float product goes out as its own default
    // text, behind the other highlight.
    derived[4] = Concat({Text(kHighlightB), FloatText(Game::PlayerStats::CalcCooldownReduction() * 100.0f), percent});
    derived[5] = Concat({Percent(Game::PlayerStats::CalcDamageReduction(), 1), percent});
    derived[6] = Concat({Percent(Game::PlayerStats::CalcDodgeChance(), 1), percent});
    // From here to derived[14] the values are plain numbers with no percent sign: this one whole,
    // the next seven with up to two decimals.
    derived[7] = Digits(Game::PlayerStats::GetArmourValue(), 0);
    derived[8] = Digits(Game::PlayerStats::CalcElementResistance1(), 2);
    derived[9] = Digits(Game::PlayerStats::CalcElementResistance2(), 2);
    derived[10] = Digits(Game::PlayerStats::CalcElementResistance3(), 2);
    derived[11] = Digits(Game::PlayerStats::CalcElementResistance4(), 2);
    derived[12] = Digits(Game::PlayerStats::CalcElementResistance5(), 2);
    derived[13] = Digits(Game::PlayerStats::CalcElementResistance6(), 2);
    derived[14] = Digits(Game::PlayerStats::CalcElementResistance7(), 2);
    derived[15] = Concat({highlightA, Percent(Game::PlayerStats::CalcMoveSpeedBonus(), 1), percent});
    for (int32_t i = 0; i < 16; ++i)
        game::SetLabelText(PanelLabel(self, 17 + i), derived[i]);

    for (int32_t i = 0; i < 3; ++i)
        game::SetLabelText(SummaryLabel(self, 4 + i), Caption(kSummaryCaptionKeys[i]));
    for (int32_t i = 0; i < 8; ++i)
        game::SetLabelText(PanelLabel(self, 9 + i), Caption(Numbered(kPointCaptionPrefix, i + 1)));
    for (int32_t i = 0; i < 16; ++i)
        game::SetLabelText(PanelLabel(self, 33 + i), Caption(Numbered(kDerivedCaptionPrefix, i + 1)));

    // Convert rounds to the nearest whole number, while the popup's summary truncates. A max
    // health of 1234.6 shows as 1235 here and as 1234 there.
    game::SetLabelText(SummaryLabel(self, 3),
                       Number(Call_System_Convert_ToInt32_Single(Game::PlayerStats::CalcMaxHealth())));
    // Both results are rounded once and used twice, for the labels and for the scores, so the two
    // agree unless the first set raises the shown power.
    const int64_t b = Call_System_Convert_ToInt64_Double(static_cast<double>(Game::PlayerStats::CalcCombatPower()));
    const int64_t c = Call_System_Convert_ToInt64_Double(static_cast<double>(Game::PlayerStats::CalcEffectiveHealth()));
    game::SetLabelText(SummaryLabel(self, 1), Number(c));
    // The raise works on the already rounded b: 101 x 1.5 = 151.5, shown as 152 because the tie
    // goes to the even number. The result is converted to an int, so one beyond the int range
    // raises the overflow error.
    if (FirstSetShown())
        game::SetLabelText(
            SummaryLabel(self, 2),
            Concat({Text(kSetPrefix), Number(Call_System_Convert_ToInt32_Double(static_cast<double>(b) * 1.5))}));
    else
        game::SetLabelText(SummaryLabel(self, 2), Number(b));
    // The score is the power without the raise by half, so the first set changes the label but not
    // the leaderboard.
    Game::GameCenterLink::ReportScoreByName(Text(kPowerBoard), b);
    Game::GameCenterLink::ReportScoreByName(Text(kHealthBoard), c);
}

// Fills three texts in the order max health, combat power, effective health, the order of the
// popup's summary labels. All three are set to empty text first, so each holds a string before the
// calculator is asked. It needs no controller.
void Game_MenuScreenControllerB_BuildStatSummaryTexts_StringRef_StringRef_StringRef(ManagedString** first_,
                                                                                    ManagedString** second_,
                                                                                    ManagedString** third_,
                                                                                    const ZentuMethod*)
{
    *first_ = Text("");
    *second_ = Text("");
    *third_ = Text("");
    *first_ = Number(Truncated(Game::PlayerStats::CalcMaxHealth()));
    // The power is kept unrounded here, so the raised text can differ from the panel's: 100.6 x
    // 1.5 = 150.9 gives 151, while the panel rounds to 101 first and shows 152.
    const float power = Game::PlayerStats::CalcCombatPower();
    // The raised value is rounded, the plain one truncated: 100.6 without the first set gives 100.
    if (FirstSetShown())
        *second_ =
            Concat({Text(kSetPrefix), Number(Call_System_Convert_ToInt32_Double(static_cast<double>(power) * 1.5))});
    else
        *second_ = Number(Truncated(power));
    *third_ = Number(Truncated(Game::PlayerStats::CalcEffectiveHealth()));
}

// Maps a stat index from 0 to 7 to the same labels that AfterColumn lists in statValues, so the
// two must stay in step. Any other index gives null, which the reset sequence avoids by asking
// only for 0 to 7.
Game::UILabel* Game_MenuScreenControllerB_GetStatValueLabel_Int32(Controller* self, int32_t index_, const ZentuMethod*)
{
    switch (index_)
    {
    case 0:
        return self->statResetAfterStatValue0;
    case 1:
        return self->statResetAfterStatValue1;
    case 2:
        return self->statResetAfterStatValue2;
    case 3:
        return self->statResetAfterStatValue3;
    case 4:
        return self->statResetAfterStatValue4;
    case 5:
        return self->statResetAfterStatValue5;
    case 6:
        return self->statResetAfterStatValue6;
    case 7:
        return self->statResetAfterStatValue7;
    default:
        return nullptr;
    }
}
