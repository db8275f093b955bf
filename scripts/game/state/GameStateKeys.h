// The preference keys of the game state's checked values, shared by their accessors, the start-up load
// and the salt table of the checked store (whose first 43 slots are these keys, in this order).
#pragma once

namespace game::state
{

// The 28 checked numbers, then the 15 checked texts.
constexpr const char* kCheckedKeys[43] = {
    "gs.IntA",        "gs.IntF",        "gs.IntG",           "gs.IntE",           "gs.IntH",        "gs.Gems",
    "gs.ModeSlot",    "gs.IntC",        "gs.ModeValueA0",    "gs.ModeValueA1",    "gs.ModeValueB0", "gs.ModeValueB1",
    "gs.TierLimit0",  "gs.TierLimit1",  "gs.AllStages0",     "gs.AllStages1",     "gs.Gold0",       "gs.Gold1",
    "gs.Energy0",     "gs.Energy1",     "gs.Unlocked0",      "gs.Unlocked1",      "gs.Current0",    "gs.Current1",
    "gs.Experience0", "gs.Experience1", "gs.Reward10Count0", "gs.Reward10Count1", "gs.PlayerName",  "gs.Table1",
    "gs.Table2",      "gs.Table3",      "gs.Table4",         "gs.Table5",         "gs.Table9",      "gs.Table100",
    "gs.Table11",     "gs.Table12",     "gs.Table13",        "gs.Table14",        "gs.Table15",     "gs.Table19",
    "gs.Table110",
};

enum CheckedKey
{
    kIntAKey,
    kIntFKey,
    kIntGKey,
    kIntEKey,
    kIntHKey,
    kGemsKey,
    kModeSlotKey,
    kIntCKey,
    kModeValueAMode0Key,
    kModeValueAMode1Key,
    kModeValueBMode0Key,
    kModeValueBMode1Key,
    kTierLimitMode0Key,
    kTierLimitMode1Key,
    kAllStagesFlagMode0Key,
    kAllStagesFlagMode1Key,
    kGoldMode0Key,
    kGoldMode1Key,
    kEnergyMode0Key,
    kEnergyMode1Key,
    kUnlockedStageMode0Key,
    kUnlockedStageMode1Key,
    kCurrentStageMode0Key,
    kCurrentStageMode1Key,
    kExperienceIntMode0Key,
    kExperienceIntMode1Key,
    kRewardType10CountMode0Key,
    kRewardType10CountMode1Key,
    kTextAKey,
    kTableText1Key,
    kTableText2Key,
    kTableText3Key,
    kTableText4Key,
    kTableText5Key,
    kTableText9Key,
    kTableText100Key,
    kTableText11Key,
    kTableText12Key,
    kTableText13Key,
    kTableText14Key,
    kTableText15Key,
    kTableText19Key,
    kTableText110Key,
};

// A checked number outside the salt table, read without a static.
constexpr const char* kCheckedIntAKey = "gs.CheckedIntA";
// Plain texts of experience totals above the checked int's bound, one per mode set.
constexpr const char* kExperienceTextMode0Key = "gs.ExperienceText0";
constexpr const char* kExperienceTextMode1Key = "gs.ExperienceText1";

} // namespace game::state
