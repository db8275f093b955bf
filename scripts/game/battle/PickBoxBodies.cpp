// Game.BattleScreenController: the three pick boxes of the reward choices. A free box is opened by its tap:
// it grants its reward at once and is greyed, and a tap on it once opened grants nothing (no popup of the
// menus answers for it in the battle); a paid box asks for confirmation, and the confirmation pays gold or gems
// (checked before anything is taken) and grants the box's reward. A confirmation pays once: a second press of
// the confirm button without a new tap on a box takes and grants nothing. An opened box that was free or gave
// an item is greyed.
#include <string>

#include "scripts/game/battle/BattleScreenHelpers.h"
#include "scripts/game/GameRoles.h"
#include "scripts/game/rules/RuleSupport.h"

using namespace game;
using namespace battle_screen;
using zentu::vm::ManagedObject;
using zentu::vm::ZentuMethod;

namespace pick_box
{
using Screen = Game_BattleScreenController_t;

// Game data: the confirmation's label, its text and the grant's notice, the popup host's (the menu popup's)
// two messages, the result reward group's part hidden once a box is opened, the boxes' label and icon, and
// the service message.
constexpr const char* kConfirmLabel = "Message";
constexpr const char* kConfirmKey = "battle.pick.confirm";
constexpr const char* kNoticeKey = "battle.pick.granted";
constexpr const char* kOpenShopMessage = "OpenShop";
constexpr const char* kRewardGroupChild = "PickHint";
constexpr const char* kBoxName = "Name";
constexpr const char* kBoxIcon = "Icon";
constexpr const char* kServiceObject = "SceneFlow";
constexpr const char* kServiceMessage = "OpenServicePage";
constexpr const char* kBadPriceLog = "BattleScreenController: the pick box ";
constexpr const char* kBadPriceLogEnd = " has no readable price; nothing is taken";

Game_RandomPickRecord_t PickRecordOf(int32_t id)
{
    return Call_Game_RandomPickTable_GetRecord_Int32(zentu::gen::NotNull(Call_Game_RandomPickTable_get_Instance()), id);
}
GameObject* PopupHost()
{
    return zentu::gen::NotNull(Call_VornaEngine_GameObject_Find_String(Text(roles::kMenuPopupObject)));
}
// The tapped part of box n (1-3) when the box holds the record id, else null.
GameObject* BoxButtonOf(Screen* self, int32_t n, int32_t id)
{
    GameObject* box = FindChild(zentu::gen::NotNull(self->pickBoxPanel),
                                (std::string(roles::kPickBoxPrefix) + std::to_string(n)).c_str());
    if (box == nullptr)
        return nullptr;
    GameObject* button = FindChild(box, roles::kPickBoxButton);
    auto* entry = ComponentIfAny<Game_ListEntryData_t>(button);
    return entry != nullptr && entry->rowKey == id ? button : nullptr;
}
// True while a box holding the record id still takes taps: not yet opened (an opened free box is greyed and
// its collider off).
bool UnopenedBoxHolds(Screen* self, int32_t id)
{
    for (int32_t n = 1; n <= 3; ++n)
    {
        GameObject* button = BoxButtonOf(self, n, id);
        auto* collider = button == nullptr ? nullptr : ComponentIfAny<VornaEngine_Collider_t>(button);
        if (collider != nullptr && Call_VornaEngine_Collider_get_enabled(collider))
            return true;
    }
    return false;
}

// The price column as a 32-bit decimal not below 0; false for any other text.
bool ReadPrice(ManagedString* text, int32_t* price)
{
    const std::string digits = Utf8(text);
    if (digits.empty() || digits.size() > 10)
        return false;
    int64_t value = 0;
    for (char c : digits)
    {
        if (c < '0' || c > '9')
            return false;
        value = value * 10 + (c - '0');
    }
    if (value > INT32_MAX)
        return false;
    *price = static_cast<int32_t>(value);
    return true;
}
// a + b, held at the 32-bit range rather than wrapping.
int32_t AddHeld(int32_t a, int32_t b)
{
    const int64_t sum = static_cast<int64_t>(a) + b;
    return sum > INT32_MAX ? INT32_MAX : (sum < INT32_MIN ? INT32_MIN : static_cast<int32_t>(sum));
}
} // namespace pick_box

using namespace pick_box;

void Game_BattleScreenController_OnPickBoxTapped_System_Collections_ArrayList(Game_BattleScreenController_t* self,
                                                                              System_Collections_ArrayList_t* args_,
                                                                              const ZentuMethod*)
{
    self->pickedBoxId = game::rules::ObjectToInt(
        CallVirtual_System_Collections_ArrayList_get_Item_Int32(zentu::gen::NotNull(args_), 1));
    Click();
    if (self->pickedBoxId < 1)
        return;
    const Game_RandomPickRecord_t record = PickRecordOf(self->pickedBoxId);
    if (record.payload8 != 0)
    {
        SetLabelIfAny(zentu::gen::NotNull(LabelAt(zentu::gen::NotNull(self->pickConfirmPanel), kConfirmLabel)),
                      Localised(kConfirmKey));
        SetShown(self->pickConfirmPanel, true);
        self->pickConfirmOpen = true;
        return;
    }
    // A free box: granted here, once. Nothing in the battle answers a popup request for it, so the tap itself
    // opens it; the grant greys it, and a later tap on it (or a stale one) finds no unopened box and grants
    // nothing.
    self->pickConfirmOpen = false;
    ShowIfAny(self->pickConfirmPanel, false);
    if (UnopenedBoxHolds(self, self->pickedBoxId))
        Call_Game_BattleScreenController_OpenPickBox(self);
}

void Game_BattleScreenController_ConfirmPickBox(Game_BattleScreenController_t* self, const ZentuMethod*)
{
    Click();
    // One payment per confirmation: the box's tap opened it, and the first answer closes it.
    if (!self->pickConfirmOpen)
        return;
    const Game_RandomPickRecord_t record = PickRecordOf(self->pickedBoxId);
    int32_t price = 0;
    if (!ReadPrice(record.payload9, &price))
    {
        LogWarning(Concat({Text(kBadPriceLog), Decimal(self->pickedBoxId), Text(kBadPriceLogEnd)}));
        return;
    }
    int32_t shopCode = 0;
    if (record.payload8 == 2)
    {
        const int32_t gems = Call_Game_GameState_get_Gems();
        if (gems >= price)
        {
            self->pickConfirmOpen = false;
            Call_Game_GameState_set_Gems_Int32(gems - price);
            Call_Game_BattleScreenController_OpenPickBox(self);
            return;
        }
        shopCode = 1;
    }
    else if (record.payload8 == 1)
    {
        const int32_t gold = Call_Game_GameState_get_Gold();
        if (gold >= price)
        {
            self->pickConfirmOpen = false;
            Call_Game_GameState_set_Gold_Int32(gold - price);
            Call_Game_BattleScreenController_OpenPickBox(self);
            return;
        }
        shopCode = 0;
    }
    else
        return;
    self->pickConfirmOpen = false;
    Call_VornaEngine_GameObject_SendMessage_String_Object(PopupHost(), Text(kOpenShopMessage), BoxInt(shopCode));
    SetShown(zentu::gen::NotNull(self->pickConfirmPanel), false);
}

void Game_BattleScreenController_OpenPickBox(Game_BattleScreenController_t* self, const ZentuMethod*)
{
    const Game_RandomPickRecord_t record = PickRecordOf(self->pickedBoxId);
    const int32_t code = record.value5;
    int32_t amount = record.payload7;
    const bool free = record.payload8 == 0;
    if (free && SameText(record.payload6, Text(roles::kTieredRewardIcon)))
        amount = AddHeld(amount, 1000 * (Call_Game_GameState_get_TierLimit() - 1));
    switch (code)
    {
    case 1:
        Call_Game_GameState_set_Gold_Int32(AddHeld(Call_Game_GameState_get_Gold(), amount));
        break;
    case 10:
        Call_Game_GameState_set_RewardType10Count_Int32(AddHeld(Call_Game_GameState_get_RewardType10Count(), amount));
        break;
    case 20:
        Call_Game_GameState_set_Energy_Int32(AddHeld(Call_Game_GameState_get_Energy(), amount));
        break;
    case 24:
        Call_Game_ExpiryTimers_ExtendTimer2_Int32(amount);
        break;
    case 30:
        Call_Game_ExpiryTimers_ExtendTimer3_Int32(amount);
        break;
    case 40:
        Call_Game_ExpiryTimers_ExtendTimer1_Int32(amount);
        break;
    default:
        if (code > 100)
            Call_Game_GameState_AddItem_Int32_Boolean_Int32(zentu::gen::NotNull(Call_Game_GameState_get_Instance()),
                                                            code, false, 1);
        break;
    }
    Call_VornaEngine_GameObject_SendMessage_String_Object(
        zentu::gen::NotNull(self->messageReceiver), Text(roles::kShowMessageMessage), AsObject(Localised(kNoticeKey)));
    if (free || code > 100)
        for (int32_t i = 1; i <= 3; ++i)
        {
            GameObject* button = BoxButtonOf(self, i, self->pickedBoxId);
            if (button == nullptr)
                continue;
            GameObject* box = FindChild(zentu::gen::NotNull(self->pickBoxPanel),
                                        (std::string(roles::kPickBoxPrefix) + std::to_string(i)).c_str());
            auto* collider = ComponentIfAny<VornaEngine_Collider_t>(button);
            Call_VornaEngine_Collider_set_enabled_Boolean(zentu::gen::NotNull(collider), false);
            Call_Game_Widget_set_color_VornaEngine_Color(zentu::gen::NotNull(LabelAt(box, kBoxName)),
                                                         VornaEngine_Color_t{0.5f, 0.5f, 0.5f, 1.0f});
            Call_Game_Widget_set_alpha_Single(
                zentu::gen::NotNull(ComponentIfAny<Game_AtlasSprite_t>(FindChild(box, kBoxIcon))), 0.4f);
        }
    ShowIfAny(self->pickConfirmPanel, false);
    if (!Call_Game_GameState_get_FlagA())
        ShowIfAny(FindChild(self->resultRewardGroup, kRewardGroupChild), false);
}

void Game_BattleScreenController_ClosePickConfirm(Game_BattleScreenController_t* self, const ZentuMethod*)
{
    Click();
    self->pickConfirmOpen = false;
    SetShown(zentu::gen::NotNull(self->pickConfirmPanel), false);
}

void Game_BattleScreenController_ClosePickBoxPanel(Game_BattleScreenController_t* self, const ZentuMethod*)
{
    Click();
    SetShown(zentu::gen::NotNull(self->pickBoxPanel), false);
}

void Game_BattleScreenController_SendServiceMessage(Game_BattleScreenController_t*, const ZentuMethod*)
{
    Click();
    Call_VornaEngine_GameObject_SendMessage_String(
        zentu::gen::NotNull(Call_VornaEngine_GameObject_Find_String(Text(kServiceObject))), Text(kServiceMessage));
}
