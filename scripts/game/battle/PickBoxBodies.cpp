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
using Screen = Game::BattleScreenController;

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

Game::RandomPickRecord PickRecordOf(int32_t id) { return Game::RandomPickTable::Instance()->GetRecord(id); }
GameObject* PopupHost() { return zentu::gen::NotNull(VornaEngine::GameObject::Find(Text(roles::kMenuPopupObject))); }
// The tapped part of box n (1-3) when the box holds the record id, else null.
GameObject* BoxButtonOf(Screen* self, int32_t n, int32_t id)
{
    GameObject* box = FindChild(zentu::gen::NotNull(self->pickBoxPanel),
                                (std::string(roles::kPickBoxPrefix) + std::to_string(n)).c_str());
    if (box == nullptr)
        return nullptr;
    GameObject* button = FindChild(box, roles::kPickBoxButton);
    auto* entry = ComponentIfAny<Game::ListEntryData>(button);
    return entry != nullptr && entry->rowKey == id ? button : nullptr;
}
// True while a box holding the record id still takes taps: not yet opened (an opened free box is greyed and
// its collider off).
bool UnopenedBoxHolds(Screen* self, int32_t id)
{
    for (int32_t n = 1; n <= 3; ++n)
    {
        GameObject* button = BoxButtonOf(self, n, id);
        auto* collider = button == nullptr ? nullptr : ComponentIfAny<VornaEngine::Collider>(button);
        if (collider != nullptr && collider->enabled())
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

void Game_BattleScreenController_OnPickBoxTapped_System_Collections_ArrayList(Game::BattleScreenController* self,
                                                                              System::Collections::ArrayList* args_,
                                                                              const ZentuMethod*)
{
    self->pickedBoxId = game::rules::ObjectToInt(args_->get_Item(1));
    Click();
    if (self->pickedBoxId < 1)
        return;
    const Game::RandomPickRecord record = PickRecordOf(self->pickedBoxId);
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
        self->OpenPickBox();
}

void Game_BattleScreenController_ConfirmPickBox(Game::BattleScreenController* self, const ZentuMethod*)
{
    Click();
    // One payment per confirmation: the box's tap opened it, and the first answer closes it.
    if (!self->pickConfirmOpen)
        return;
    const Game::RandomPickRecord record = PickRecordOf(self->pickedBoxId);
    int32_t price = 0;
    if (!ReadPrice(record.payload9, &price))
    {
        LogWarning(Concat({Text(kBadPriceLog), Decimal(self->pickedBoxId), Text(kBadPriceLogEnd)}));
        return;
    }
    int32_t shopCode = 0;
    if (record.payload8 == 2)
    {
        const int32_t gems = Game::GameState::Gems();
        if (gems >= price)
        {
            self->pickConfirmOpen = false;
            Game::GameState::set_Gems(gems - price);
            self->OpenPickBox();
            return;
        }
        shopCode = 1;
    }
    else if (record.payload8 == 1)
    {
        const int32_t gold = Game::GameState::Gold();
        if (gold >= price)
        {
            self->pickConfirmOpen = false;
            Game::GameState::set_Gold(gold - price);
            self->OpenPickBox();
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

void Game_BattleScreenController_OpenPickBox(Game::BattleScreenController* self, const ZentuMethod*)
{
    const Game::RandomPickRecord record = PickRecordOf(self->pickedBoxId);
    const int32_t code = record.value5;
    int32_t amount = record.payload7;
    const bool free = record.payload8 == 0;
    if (free && SameText(record.payload6, Text(roles::kTieredRewardIcon)))
        amount = AddHeld(amount, 1000 * (Game::GameState::TierLimit() - 1));
    switch (code)
    {
    case 1:
        Game::GameState::set_Gold(AddHeld(Game::GameState::Gold(), amount));
        break;
    case 10:
        Game::GameState::set_RewardType10Count(AddHeld(Game::GameState::RewardType10Count(), amount));
        break;
    case 20:
        Game::GameState::set_Energy(AddHeld(Game::GameState::Energy(), amount));
        break;
    case 24:
        Game::ExpiryTimers::ExtendTimer2(amount);
        break;
    case 30:
        Game::ExpiryTimers::ExtendTimer3(amount);
        break;
    case 40:
        Game::ExpiryTimers::ExtendTimer1(amount);
        break;
    default:
        if (code > 100)
            Game::GameState::Instance()->AddItem(code, false, 1);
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
            auto* collider = ComponentIfAny<VornaEngine::Collider>(button);
            collider->set_enabled(false);
            LabelAt(box, kBoxName)->set_color(VornaEngine::Color{0.5f, 0.5f, 0.5f, 1.0f});
            Call_Game_Widget_set_alpha_Single(
                zentu::gen::NotNull(ComponentIfAny<Game::AtlasSprite>(FindChild(box, kBoxIcon))), 0.4f);
        }
    ShowIfAny(self->pickConfirmPanel, false);
    if (!Game::GameState::FlagA())
        ShowIfAny(FindChild(self->resultRewardGroup, kRewardGroupChild), false);
    // The box's reward (and its price) is saved as "The reward is yours!" shows: left to the store's own write
    // two seconds on, a process ended meanwhile lost the reward of a box the results no longer offer.
    VornaEngine::PlayerPrefs::Save();
}

void Game_BattleScreenController_ClosePickConfirm(Game::BattleScreenController* self, const ZentuMethod*)
{
    Click();
    self->pickConfirmOpen = false;
    SetShown(zentu::gen::NotNull(self->pickConfirmPanel), false);
}

void Game_BattleScreenController_ClosePickBoxPanel(Game::BattleScreenController* self, const ZentuMethod*)
{
    Click();
    SetShown(zentu::gen::NotNull(self->pickBoxPanel), false);
}

void Game_BattleScreenController_SendServiceMessage(Game::BattleScreenController*, const ZentuMethod*)
{
    Click();
    Call_VornaEngine_GameObject_SendMessage_String(
        zentu::gen::NotNull(VornaEngine::GameObject::Find(Text(kServiceObject))), Text(kServiceMessage));
}
