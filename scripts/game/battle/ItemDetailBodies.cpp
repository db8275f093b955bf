// Game.BattleScreenController: the detail of a result item. A tap on a slot shows the owned item's detail
// (or a material's); the upgrade button pays gold for one level more, or, at the item's upgrade limit,
// opens the popup of the material upgrade, which needs five pieces of the item's attribute material; a
// skill icon's tap shows that skill's description. The guided pick ends with its free first upgrade.
#include <cmath>
#include <string>

#include "scripts/game/battle/BattleScreenHelpers.h"
#include "scripts/game/GameRoles.h"
#include "scripts/game/services/StoneTexts.h"

using namespace game;
using namespace battle_screen;
using zentu::vm::ManagedObject;
using zentu::vm::ZentuMethod;

namespace item_detail
{
using Screen = Game::BattleScreenController;

// Game data: the texts' keys and key prefixes, and the fixed pieces of the panels' texts.
constexpr const char* kMaterialCaptionKey = "battle.item.material";
constexpr const char* kMaterialDescriptionPrefix = "item.material.desc.";
constexpr const char* kMaterialShortPrefix = "item.material.short.";
constexpr const char* kCaptionAKey = "battle.item.attack";
constexpr const char* kCaptionBKey = "battle.item.defence";
constexpr const char* kCaptionCKey = "battle.item.bonus";
constexpr const char* kRequiredLevelKey = "battle.item.level";
constexpr const char* kGradeKey = "battle.item.grade";
constexpr const char* kGradeNamePrefix = "item.grade.";
constexpr const char* kLimitKey = "battle.item.limit";
constexpr const char* kMaximumKey = "battle.item.max";
constexpr const char* kLimitReachedKey = "battle.item.limit_reached";
constexpr const char* kUpgradedKey = "battle.item.upgraded";
constexpr const char* kShortageKey = "battle.item.shortage";
constexpr const char* kConfirmKey = "battle.item.confirm";
constexpr const char* kFreeUpgradeKey = "battle.item.free";
constexpr const char* kCostPrefix = "Cost ";
constexpr const char* kValuePrefix = "Value ";
constexpr const char* kClosingText = " G";
constexpr const char* kCaptionSeparator = ": ";
constexpr const char* kUpgradeSeparator = " Lv.";
constexpr const char* kUpgradeTextA = "Lv.";
constexpr const char* kUpgradeTextB = " > ";
constexpr const char* kLevelPrefix = " Lv.";
constexpr const char* kUpgradeFailedLog = "BattleScreenController: the upgrade stopped: ";
constexpr int32_t kMaterialPieces = 5;

ManagedString* LocalisedNumbered(const char* prefix, int32_t n)
{
    return Localized((std::string(prefix) + std::to_string(n)).c_str());
}
// The localised format with its one place "{0}" filled.
ManagedString* Formatted(const char* key, ManagedString* value)
{
    std::string format = Utf8(Localized(key));
    const size_t at = format.find("{0}");
    if (at == std::string::npos)
        return Concat({Text(format), value});
    return Text(format.substr(0, at) + Utf8(value) + format.substr(at + 3));
}
// A boxed number of a stat list as its decimal text (a float rounded as the list's ints are).
ManagedString* NumberText(ManagedObject* value)
{
    zentu::vm::ManagedClass* klass = zentu::vm::ZentuObjectGetClass(zentu::gen::NotNull(value));
    if (klass == zentu::vm::ZentuTypeFromIndex(zentu::gen::kType_System_Single))
        return Decimal(static_cast<int64_t>(std::nearbyint(*static_cast<float*>(zentu::vm::ZentuUnbox(value)))));
    ManagedObject* boxed =
        zentu::gen::CastTo<ManagedObject>(value, zentu::vm::ZentuTypeFromIndex(zentu::gen::kType_System_Int32));
    return Decimal(*static_cast<int32_t*>(zentu::vm::ZentuUnbox(boxed)));
}
int32_t UpgradeCost(const Game::ItemRecord& record, int32_t level)
{
    return static_cast<int32_t>(static_cast<uint32_t>(record.valuePerLevel) * (1u + static_cast<uint32_t>(level)));
}

void ShowMaterial(Screen* self, int32_t itemId, const Game::ItemRecord& record)
{
    GameObject* panel = zentu::gen::NotNull(self->secondItemPanel);
    SetShown(panel, true);
    SetLabelAt(panel, roles::kItemCaptionChild, Localized(kMaterialCaptionKey));
    SetLabelAt(panel, roles::kItemNameChild, MaterialName(itemId));
    SetSpriteName(PartOf(panel, roles::kItemIconChild), record.icon);
    SetLabelAt(panel, roles::kItemCountChild, Decimal(Game::TableQuery::FindTableKind9Int(itemId)));
    SetLabelAt(panel, roles::kItemDescriptionChild, LocalisedNumbered(kMaterialDescriptionPrefix, itemId));
    const VornaEngine::Color colour = Stats()->GetColorByCode(itemId);
    SetTint(PartOf(panel, roles::kItemNameChild), colour);
    SetTint(PartOf(panel, roles::kItemFrameChild), colour);
}

// The four skill icons of the owned copy; a skill the table lacks (no icon) counts as none.
void ShowSkills(GameObject* panel, int32_t rowKey, int32_t itemId)
{
    zentu::vm::ManagedArray* ids = zentu::gen::NotNull(Game::TableQuery::FindTableKind1Row(itemId, rowKey));
    if (ids->length < 4)
        zentu::vm::ZentuRaiseException(zentu::vm::ZentuExceptionNewIndexOutOfRange());
    Game::SkillTable* table = zentu::gen::NotNull(Game::SkillTable::Instance());
    for (int32_t i = 0; i < 4; ++i)
    {
        const Game::SkillRecord skill = table->GetRecord(ElementsOf<int32_t>(ids)[i]);
        const std::string path = std::string(roles::kItemSkillPrefix) + std::to_string(i + 1) + roles::kItemSkillSuffix;
        GameObject* icon = PartOf(panel, path.c_str());
        GameObject* slot = icon->transform()->parent()->gameObject();
        if (IsNullOrEmpty(skill.icon) || SameText(skill.icon, Text(roles::kItemNoSkillSprite)))
        {
            SetShown(slot, false);
            continue;
        }
        SetShown(slot, true);
        zentu::gen::NotNull(ComponentIfAny<Game::SkillSlotData>(slot))->skillId = skill.skillId;
        SetSpriteName(icon, skill.icon);
    }
    SetShown(PartOf(panel, roles::kItemSkillListChild), ElementsOf<int32_t>(ids)[0] != 0);
}

void ShowOwnedItem(Screen* self, int32_t rowKey, int32_t itemId, const Game::ItemRecord& record)
{
    GameObject* panel = zentu::gen::NotNull(self->itemPanel);
    SetShown(panel, true);
    self->selectedItemRow = rowKey;
    self->selectedItemId = itemId;
    self->selectedItemLevel = Game::TableQuery::GetOwnedItemInt(rowKey, itemId, 1);
    self->selectedItemValue2 = Game::TableQuery::GetOwnedItemInt(rowKey, itemId, 2);
    self->selectedItemUpgradeCost = UpgradeCost(record, self->selectedItemLevel);
    SetLabelAt(panel, roles::kItemOptionChild, Game::RewardRoller::BuildResultText(Decimal(rowKey), itemId));
    GameObject* icon = PartOf(panel, roles::kItemIconChild);
    SetSpriteName(icon, record.icon);
    System::Collections::ArrayList* stats = Stats()->GetItemStatList(rowKey, itemId);
    SetLabelAt(panel, roles::kItemStatValueChild, NumberText(stats->get_Item(0)));
    GameObject* subIcon = PartOf(panel, roles::kItemSubIconChild);
    const char* captionKey = nullptr;
    switch (record.categoryCode)
    {
    case 1:
        captionKey = kCaptionAKey;
        break;
    case 2:
    case 3:
        captionKey = kCaptionBKey;
        break;
    case 4:
    case 5:
        captionKey = kCaptionCKey;
        break;
    default:
        break;
    }
    if (captionKey != nullptr)
        SetLabelAt(panel, roles::kItemStatCaptionChild, Localized(captionKey));
    SetShown(subIcon, record.categoryCode == 1);
    if (record.categoryCode == 1)
        SetSpriteName(subIcon, Concat({Text(roles::kItemSubIconPrefix), Decimal(record.spriteNumber)}));
    ShowSkills(panel, rowKey, itemId);

    self->selectedItemLevel = Game::TableQuery::GetOwnedItemInt(rowKey, itemId, 1);
    self->selectedItemUpgradeCost = UpgradeCost(record, self->selectedItemLevel);
    const bool guided = zentu::gen::NotNull(self->stageDirector)->stage103Flag;
    SetLabelAt(panel, roles::kItemCostChild,
               guided ? Localized(kFreeUpgradeKey)
                      : Concat({Text(kCostPrefix), Decimal(self->selectedItemUpgradeCost), Text(kClosingText)}));
    SetTappable(PartOf(panel, roles::kItemUpgradeButtonChild), true);
    SetLabelAt(panel, roles::kItemValueChild,
               Concat({Text(kValuePrefix), Decimal(Stats()->ComputeItemValue(itemId, self->selectedItemLevel)),
                       Text(kClosingText)}));
    SetLabelAt(panel, roles::kItemLevelChild,
               Concat({Localized(kRequiredLevelKey), Text(kCaptionSeparator), Decimal(record.panelNumber)}));
    SetLabelAt(
        panel, roles::kItemGradeChild,
        Concat({Localized(kGradeKey), Text(kCaptionSeparator), LocalisedNumbered(kGradeNamePrefix, record.grade)}));
    self->pendingItemActive = false;
    SetLabelAt(panel, roles::kItemLimitChild, Localized(kLimitKey));
    const int32_t limit = Game::TableQuery::GetOwnedItemScore(record.grade, rowKey, itemId);
    if (self->selectedItemLevel >= limit)
    {
        SetLabelAt(panel, roles::kItemCostChild, Localized(kMaximumKey));
        SetLabelAt(panel, roles::kItemLimitChild, Localized(kLimitReachedKey));
        self->pendingItemActive = true;
    }
    SetLabelAt(panel, roles::kItemNameChild,
               Concat({record.name, Game::TableQuery::PrefixPositiveNumber(BoxInt(self->selectedItemLevel))}));
    SetTint(PartOf(panel, roles::kItemNameChild), Stats()->GetItemGradeColor(itemId));
    SetShown(PartOf(panel, roles::kItemEquippedChild),
             SameText(Game::TableQuery::GetOwnedItemText(rowKey, itemId), Game::GameState::EquippedState()));
    // Its equip and its sale: locked while the item is worn (a worn item is not sold), the equip away in the
    // guided pick (the guide box has its place).
    const bool worn = SameText(Game::TableQuery::GetOwnedItemText(rowKey, itemId), Game::GameState::EquippedState());
    GameObject* equip = PartOf(panel, roles::kItemEquipButtonChild);
    SetShown(equip, !guided);
    LockDropButton(equip, worn);
    LockDropButton(PartOf(panel, roles::kItemSellButtonChild), worn);
    if (guided)
    {
        SetShown(PartOf(panel, roles::kDropGuideBoxChild), true);
        SetShown(PartOf(zentu::gen::NotNull(self->itemSlotsRoot), roles::kDropPickLabelChild), false);
    }
}

// The end of the guided pick: the guide put away, every dropped slot tappable, the buttons unlocked, the
// first upgrade free.
void EndGuidedPick(Screen* self)
{
    SetShown(PartOf(zentu::gen::NotNull(self->itemPanel), roles::kDropGuideBoxChild), false);
    self->selectedItemUpgradeCost = 0;
    const int32_t drops = Statics_Game_DropRoller()->History->Count();
    for (int32_t i = 0; i < drops && i < kResultSlotCount; ++i)
    {
        GameObject* slot = DropSlot(self, i);
        SetWidgetAlpha(slot, 0.9f);
        SetTappable(slot, true);
    }
    GameObject* root = zentu::gen::NotNull(self->itemSlotsRoot);
    LockDropButton(PartOf(root, roles::kDropOkButtonChild), false);
    LockDropButton(PartOf(root, roles::kDropSellButtonChild), false);
    SetShown(PartOf(root, roles::kDropPickMarkerChild), false);
    SetShown(PartOf(root, roles::kDropPickLabelChild), false);
    self->stageDirector->stage103Flag = false;
}

} // namespace item_detail

void Game_BattleScreenController_SelectItem_Int32_Int32(Game::BattleScreenController* self, int32_t rowKey_,
                                                        int32_t itemId_, const ZentuMethod*)
{
    FindItemPanels(self);
    const Game::ItemRecord record = RecordOf(itemId_);
    if (itemId_ >= 101 && itemId_ <= 199)
        item_detail::ShowMaterial(self, itemId_, record);
    else
        item_detail::ShowOwnedItem(self, rowKey_, itemId_, record);
}

void Game_BattleScreenController_OpenMaterialUpgradePopup_System_Collections_ArrayList(
    Game::BattleScreenController* self, System::Collections::ArrayList* item_, const ZentuMethod*)
{
    FindItemPanels(self);
    Click();
    const int32_t row = IntAt(item_, 0);
    const int32_t id = IntAt(item_, 1);
    const int32_t level = IntAt(item_, 2);
    const int32_t value = IntAt(item_, 3);
    const int32_t material = RecordOf(id).spriteNumber;
    const bool enough = Game::TableQuery::FindTableKind9Int(material) >= item_detail::kMaterialPieces;
    ManagedString* shortName = item_detail::LocalisedNumbered(item_detail::kMaterialShortPrefix, material);
    // The pieces asked for as the language counts stones ("5 x Dark Stone"): the count before the stone's
    // name, not glued to its short text ("Dark5 x Dark Stone").
    ManagedString* need = StoneCountText(item_detail::kMaterialPieces, material);
    if (!enough)
    {
        SendToReceiver(self, roles::kShowMessageMessage,
                       AsObject(item_detail::Formatted(item_detail::kShortageKey, need)));
        return;
    }
    GameObject* popup = zentu::gen::NotNull(self->pendingItemPanel);
    SetLabelAt(popup, roles::kItemPopupLevelChild,
               Concat({Text(item_detail::kUpgradeTextA), Decimal(level), Text(item_detail::kUpgradeTextB), shortName,
                       Text(item_detail::kLevelPrefix), Decimal(level + 5)}));
    SetLabelAt(popup, roles::kItemPopupDescriptionChild, item_detail::Formatted(item_detail::kConfirmKey, need));
    SetShown(popup, true);
    self->pendingItemRow = row;
    self->pendingItemId = id;
    self->pendingItemLevel = level;
    self->pendingItemValue = value;
}

// The material upgrade's popup for the pending item.
void OpenPendingItemUpgrade(Game::BattleScreenController* self)
{
    System::Collections::ArrayList* item = New_System_Collections_ArrayList();
    for (int32_t v : {self->selectedItemRow, self->selectedItemId, self->selectedItemLevel, self->selectedItemValue2})
        item->Add(BoxInt(v));
    self->OpenMaterialUpgradePopup(item);
}

// The selected item upgraded for its price (a failed store logged and shown); false when it is not: the gold
// short (the popup told), no row, or the store failed.
bool UpgradeSelectedBattleItem(Game::BattleScreenController* self)
{
    if (Game::GameState::Gold() < self->selectedItemUpgradeCost)
    {
        Call_VornaEngine_GameObject_SendMessage_String_Object(
            zentu::gen::NotNull(VornaEngine::GameObject::Find(Text(roles::kMenuPopupObject))),
            Text(roles::kOpenPopupMessage), BoxInt(0));
        return false;
    }
    if (self->selectedItemRow < 1)
        return false;
    self->itemUpgradeRunning = true;
    SendToReceiver(self, roles::kBusyMessage, BoxBool(true));
    try
    {
        Game::TableQuery::IncrementOwnedItemColumn(self->selectedItemRow, self->selectedItemId);
    }
    catch (const zentu::vm::ZentuExceptionWrapper& raised)
    {
        ManagedString* line = Concat({Text(item_detail::kUpgradeFailedLog), FailureText(raised)});
        Call_VornaEngine_Debug_LogError_Object(AsObject(line));
        SendToReceiver(self, roles::kShowMessageMessage, AsObject(line));
        SendToReceiver(self, roles::kBusyMessage, BoxBool(false));
        self->itemUpgradeRunning = false;
        return false;
    }
    Game::GameState::set_Gold(Game::GameState::Gold() - self->selectedItemUpgradeCost);
    SendToReceiver(self, roles::kShowMessageMessage,
                   AsObject(Concat({Localized(item_detail::kUpgradedKey), Text(item_detail::kUpgradeSeparator),
                                    Decimal(self->selectedItemLevel + 1)})));
    self->SelectItem(self->selectedItemRow, self->selectedItemId);
    return true;
}

// The paid upgrade. The level is saved before the gold is taken, so a saved row that cannot be read (the
// step stops there, logged and shown) costs nothing; while an upgrade is under way a second tap does
// nothing, and an item no longer selected (sold) is not paid for.
bool Game_BattleScreenController_U3CUpgradeSelectedItemU3Ec_Iterator_MoveNext(
    Game_BattleScreenController_U3CUpgradeSelectedItemU3Ec_Iterator_t* it, const ZentuMethod*)
{
    Game::BattleScreenController* self = it->m_This;
    ZENTU_ITERATOR(it);
    FindItemPanels(self);
    Click();
    if (self->itemUpgradeRunning)
        ZENTU_YIELD_BREAK();
    if (zentu::gen::NotNull(self->stageDirector)->stage103Flag)
        item_detail::EndGuidedPick(self);
    if (self->pendingItemActive)
    {
        OpenPendingItemUpgrade(self);
        ZENTU_YIELD(nullptr);
        ZENTU_YIELD_BREAK();
    }
    if (!UpgradeSelectedBattleItem(self))
        ZENTU_YIELD_BREAK();
    ZENTU_YIELD(Wait(0.3f));
    SendToReceiver(self, roles::kBusyMessage, BoxBool(false));
    self->itemUpgradeRunning = false;
    ZENTU_YIELD(nullptr);
    ZENTU_ITERATOR_END();
}

// States: 0 the toast shown with the skill's three texts, 1 the end.
bool Game_BattleScreenController_U3CShowSkillInfoToastU3Ec_Iterator_MoveNext(
    Game_BattleScreenController_U3CShowSkillInfoToastU3Ec_Iterator_t* it, const ZentuMethod*)
{
    Game::BattleScreenController* self = it->m_This;
    if (it->m_State != 0)
        return zentu::gen::Finish(it);
    FindItemPanels(self);
    const int32_t skill = IntAt(Cast<System::Collections::ArrayList>(zentu::gen::NotNull(it->args)), 1);
    if (skill < 1)
        return zentu::gen::Finish(it);
    SetShown(zentu::gen::NotNull(self->itemToast), true);
    self->itemToastShown = true;
    self->itemToastTimer = 0.0f;
    zentu::vm::ManagedArray* texts = zentu::gen::NotNull(Game::SkillTextBuilder::BuildDescription(skill));
    if (texts->length < 3)
        zentu::vm::ZentuRaiseException(zentu::vm::ZentuExceptionNewIndexOutOfRange());
    zentu::gen::NotNull(self->itemToastCountLabel)->set_text(ElementsOf<ManagedString*>(texts)[0]);
    zentu::gen::NotNull(self->itemToastMessageLabel)->set_text(ElementsOf<ManagedString*>(texts)[1]);
    zentu::gen::NotNull(self->itemToastExtraLabel)->set_text(ElementsOf<ManagedString*>(texts)[2]);
    return zentu::gen::Yield(it, 1, nullptr);
}
