// Game.BattleScreenController: the result's item slots. The drops of the battle are revealed one by one,
// each added to the inventory as its slot fills; the marked slots are sold for gold; the slot panel closes
// into the reward choices. In the guided pick only the best drop stays tappable until its free upgrade.
// The helpers the three item files share (BattleScreenHelpers.h) are defined here.
#include <string>

#include "scripts/game/battle/BattleScreenHelpers.h"
#include "scripts/game/GameRoles.h"

using namespace game;
using namespace battle_screen;
using zentu::vm::ManagedObject;
using zentu::vm::ZentuMethod;

namespace drop_slots
{
using Screen = Game::BattleScreenController;

// Game data: the texts' keys, the material name key prefix, the sale's message pieces.
constexpr const char* kNoDropKey = "battle.drops.none";
constexpr const char* kInventoryFullKey = "battle.drops.full";
constexpr const char* kPickKey = "battle.drops.pick";
constexpr const char* kGuideKeyA = "battle.drops.guide1";
constexpr const char* kGuideKeyB = "battle.drops.guide2";
constexpr const char* kSellKey = "battle.drops.sell";
constexpr const char* kSaleFailedLog = "BattleScreenController: the sale of the marked items stopped: ";
constexpr const char* kExtraDropLog = "BattleScreenController: drop ";
constexpr const char* kExtraDropLogEnd = " is kept in the inventory without a slot (the panel has five)";

constexpr VornaEngine::Color kGrey{0.5f, 0.5f, 0.5f, 1.0f};
constexpr VornaEngine::Color kRed{1.0f, 0.0f, 0.0f, 1.0f};

System::Collections::ArrayList* Drops() { return zentu::gen::NotNull(Statics_Game_DropRoller()->History); }
int32_t DropCount() { return Drops()->Count(); }
int32_t DropAt(System::Collections::ArrayList* drops, int32_t d) { return IntAt(drops, d); }
bool IsMaterialId(int32_t id) { return id >= 101 && id <= 199; }

GameObject* ButtonOf(Screen* self, const char* path) { return PartOf(zentu::gen::NotNull(self->itemSlotsRoot), path); }

// Reveal of drop d into slot d (when there is one): into the inventory, then the slot's look.
void RevealDrop(Screen* self, int32_t d)
{
    self->dropItemId = DropAt(self->drops, d);
    self->dropRowKey = Game::GameState::Instance()->AddItem(self->dropItemId, false, 1);
    // A sixth drop and later ones are kept, but the panel has no slot to show them.
    if (d >= kResultSlotCount)
    {
        Log(Concat({Text(kExtraDropLog), Decimal(d + 1), Text(" ("), Decimal(self->dropItemId), Text(")"),
                    Text(kExtraDropLogEnd)}));
        return;
    }
    GameObject* slot = zentu::gen::NotNull(ElementsOf<GameObject*>(zentu::gen::NotNull(self->dropSlots))[d]);
    if (self->dropRowKey < 1)
    {
        Game::TweenAlpha::Begin(slot, 0.3f, 0.9f);
        SetLabelAt(slot, roles::kDropSlotNameChild, Text(""));
        SetLabelAt(slot, roles::kDropSlotSecondChild, Localized(kInventoryFullKey));
        SetTint(PartOf(slot, roles::kDropSlotFrameChild), kRed);
        return;
    }
    PlayEffectSound(roles::kRewardSound);
    self->dropRecord = RecordOf(self->dropItemId);
    SetSpriteName(slot, self->dropRecord.icon);
    Game::TweenAlpha::Begin(slot, 0.3f, 0.9f);
    self->dropColour = kGrey;
    if (self->IsEquipmentId(self->dropItemId))
    {
        self->dropColour = Stats()->GetItemGradeColor(self->dropItemId);
        SetLabelAt(slot, roles::kDropSlotNameChild, self->dropRecord.name);
        self->sellableDropped = true;
    }
    else if (IsMaterialId(self->dropItemId))
    {
        self->dropColour = Stats()->GetColorByCode(self->dropItemId);
        SetTint(PartOf(slot, roles::kDropSlotFrameChild), self->dropColour);
        SetLabelAt(slot, roles::kDropSlotNameChild, MaterialName(self->dropItemId));
    }
    SetTint(PartOf(slot, roles::kDropSlotNameChild), self->dropColour);
    VornaEngine::Object* prefab = Call_VornaEngine_Resources_Load_String(Text(roles::kDropEffectPrefab));
    GameObject* effect =
        prefab == nullptr
            ? nullptr
            : IsInst_VornaEngine_GameObject(Call_VornaEngine_Object_Instantiate_VornaEngine_Object(prefab));
    VornaEngine::Transform* at = effect->transform();
    at->set_parent(slot->transform());
    at->set_localPosition(V3{0.0f, 0.0f, 0.0f});
    Call_VornaEngine_Object_Destroy_VornaEngine_Object_Single(zentu::gen::Upcast<VornaEngine::Object>(effect), 2.0f);
    Game::ListEntryData* entry = EntryOf(slot);
    entry->rowKey = self->dropRowKey;
    entry->itemValue = self->dropItemId;
}

// After the last drop: the slots made tappable (in the guided pick only the best one), then the buttons.
void FinishReveal(Screen* self)
{
    const int32_t count = self->drops->Count();
    const int32_t shown = count < kResultSlotCount ? count : kResultSlotCount;
    GameObject** slots = ElementsOf<GameObject*>(self->dropSlots);
    GameObject* ok = ButtonOf(self, roles::kDropOkButtonChild);
    GameObject* sell = ButtonOf(self, roles::kDropSellButtonChild);
    Game::StageDirector* director = zentu::gen::NotNull(self->stageDirector);
    if (director->stage103Flag)
    {
        // The guided pick's item, of the items the slots hold (a refused drop's slot holds none): the best
        // above 10000 of grade 3 or more, else the first equipment. Its first upgrade, from its detail, ends
        // the guide; a material's or an empty slot's detail has none, and the locked buttons held the results
        // for good (a first clear of 1-3 whose first drop was a stone): with no equipment there is no guided
        // pick.
        self->bestIndex = -1;
        self->bestGrade = 3;
        for (int32_t i = 0; i < shown; ++i)
        {
            const int32_t id = EntryOf(slots[i])->itemValue;
            if (id <= 10000)
                continue;
            const int32_t grade = RecordOf(id).grade;
            if (grade >= self->bestGrade)
            {
                self->bestIndex = i;
                self->bestGrade = grade;
            }
        }
        for (int32_t i = 0; i < shown && self->bestIndex < 0; ++i)
            if (self->IsEquipmentId(EntryOf(slots[i])->itemValue))
                self->bestIndex = i;
        if (self->bestIndex < 0)
        {
            self->bestIndex = 0;
            director->stage103Flag = false;
        }
    }
    if (!director->stage103Flag)
    {
        for (int32_t i = 0; i < shown; ++i)
            SetTappable(slots[i], true);
    }
    else
    {
        for (int32_t i = 0; i < shown; ++i)
            SetWidgetAlpha(slots[i], 0.2f);
        // The pick is kept for its free upgrade, so it does not count as sellable: only the other equipment
        // that went into the inventory (a refused drop's slot holds no item) does.
        self->sellableDropped = false;
        for (int32_t i = 0; i < shown; ++i)
            if (i != self->bestIndex && self->IsEquipmentId(EntryOf(slots[i])->itemValue))
                self->sellableDropped = true;
        GameObject* best = slots[self->bestIndex];
        SetWidgetAlpha(best, 0.9f);
        SetTappable(best, true);
        LockDropButton(ok, true);
        LockDropButton(sell, true);
        const float x = best->transform()->localPosition().x;
        GameObject* marker = PartOf(self->itemSlotsRoot, roles::kDropPickMarkerChild);
        SetShown(marker, true);
        Place(marker, V3{x, 0.0f, 0.0f});
        GameObject* pick = PartOf(self->itemSlotsRoot, roles::kDropPickLabelChild);
        SetShown(pick, true);
        SetLabelIfAny(LabelOf(pick), Localized(kPickKey));
        Place(pick, V3{x - 320.0f, 268.0f, 0.0f});
        SetLabelAt(zentu::gen::NotNull(self->itemPanel), roles::kDropGuideLabelAChild, Localized(kGuideKeyA));
        SetLabelAt(self->itemPanel, roles::kDropGuideLabelBChild, Localized(kGuideKeyB));
    }
    SetShown(ok, true);
    // EQUIP comes with OK: offered only where a slot holds something to put on.
    RefreshSlotAction(self);
    if (self->sellableDropped)
    {
        SetShown(sell, true);
        SetLabelAt(sell, roles::kDropButtonLabelChild, Localized(kSellKey));
        Place(ok, V3{160.0f, -190.0f, 0.0f});
    }
}

// One marked slot sold: its level read before its row goes, the row removed, the slot emptied; the value.
int32_t SellSlot(Game::ListEntryData* entry, GameObject* slot)
{
    const int32_t id = entry->itemValue;
    const int32_t level = Game::TableQuery::GetOwnedItemIntB(entry->rowKey, id);
    Game::TableQuery::RemoveOwnedItemRow(entry->rowKey, id);
    EmptySlot(slot);
    return Stats()->ComputeItemValue(id, level);
}

} // namespace drop_slots

// ---- the helpers of the result's item slots ----

namespace battle_screen
{
// Game data: the material name key prefix and the sale message's pieces.
constexpr const char* kMaterialNameKeyPrefix = roles::kStoneNamePrefix;
constexpr const char* kSoldKey = "battle.drops.sold";
constexpr const char* kSoldSeparator = ": ";
constexpr const char* kGoldUnit = " G";

Game::PlayerStats* Stats() { return zentu::gen::NotNull(Game::PlayerStats::Instance()); }
Game::ItemRecord RecordOf(int32_t itemId) { return Game::ItemTable::Instance()->GetRecord(itemId); }
int32_t IntAt(System::Collections::ArrayList* list, int32_t k)
{
    ManagedObject* boxed = list->get_Item(k);
    boxed = zentu::gen::CastTo<ManagedObject>(zentu::gen::NotNull(boxed),
                                              zentu::vm::ZentuTypeFromIndex(zentu::gen::kType_System_Int32));
    return *static_cast<int32_t*>(zentu::vm::ZentuUnbox(boxed));
}
ManagedString* MaterialName(int32_t id)
{
    return Localized((std::string(kMaterialNameKeyPrefix) + std::to_string(id)).c_str());
}
ManagedString* SoldText(int32_t gold)
{
    return Concat({Localized(kSoldKey), Text(kSoldSeparator), Decimal(gold), Text(kGoldUnit)});
}

void FindItemPanels(Game::BattleScreenController* self)
{
    if (self->itemSlotsRoot == nullptr)
        self->itemSlotsRoot = FindChild(self->resultPanel, roles::kDropItemSlotsChild);
    if (self->resultRewardGroup == nullptr)
        self->resultRewardGroup = FindChild(self->resultPanel, roles::kDropRewardGroupChild);
    if (self->itemPanel == nullptr)
        self->itemPanel = FindChild(self->uiRoot, roles::kDropItemPanelChild);
    if (self->secondItemPanel == nullptr)
        self->secondItemPanel = FindChild(self->uiRoot, roles::kDropMaterialPanelChild);
    if (self->pendingItemPanel == nullptr)
        self->pendingItemPanel = FindChild(self->uiRoot, roles::kDropUpgradePopupChild);
    if (self->itemToast == nullptr)
        self->itemToast = FindChild(self->itemPanel, roles::kItemToastChild);
    if (self->itemToastCountLabel == nullptr)
        self->itemToastCountLabel =
            ComponentIfAny<Game::UILabel>(FindChild(self->itemPanel, roles::kItemToastCountChild));
    if (self->itemToastMessageLabel == nullptr)
        self->itemToastMessageLabel =
            ComponentIfAny<Game::UILabel>(FindChild(self->itemPanel, roles::kItemToastMessageChild));
    if (self->itemToastExtraLabel == nullptr)
        self->itemToastExtraLabel =
            ComponentIfAny<Game::UILabel>(FindChild(self->itemPanel, roles::kItemToastExtraChild));
}

GameObject* DropSlot(Game::BattleScreenController* self, int32_t index)
{
    return PartOf(zentu::gen::NotNull(self->itemSlotsRoot),
                  (std::string(roles::kDropSlotPrefix) + std::to_string(index + 1)).c_str());
}
Game::ListEntryData* EntryOf(GameObject* slot) { return zentu::gen::NotNull(Component<Game::ListEntryData>(slot)); }
GameObject* PartOf(GameObject* parent, const char* path)
{
    return zentu::gen::NotNull(FindChild(zentu::gen::NotNull(parent), path));
}
Game::UILabel* LabelOf(GameObject* holder) { return zentu::gen::NotNull(Component<Game::UILabel>(holder)); }
void SetLabelAt(GameObject* parent, const char* path, ManagedString* text)
{
    LabelOf(PartOf(parent, path))->set_text(text);
}
void SetSpriteName(GameObject* holder, ManagedString* name)
{
    Component<Game::AtlasSprite>(holder)->set_spriteName(name);
}
void SetWidgetAlpha(GameObject* holder, float alpha)
{
    ManagedObject* rect = ScreenComponent(zentu::gen::NotNull(holder), zentu::gen::kType_Game_RectBase);
    game::Cast<Game::RectBase>(zentu::gen::NotNull(rect))->set_alpha(alpha);
}
void SetTint(GameObject* holder, VornaEngine::Color colour) { Component<Game::Widget>(holder)->set_color(colour); }
void SetTappable(GameObject* holder, bool tappable)
{
    auto* collider = Component<VornaEngine::Collider>(holder);
    collider->set_enabled(tappable);
}
void EmptySlot(GameObject* slot)
{
    SetLabelAt(slot, roles::kDropSlotNameChild, Text(""));
    SetSpriteName(slot, Text(roles::kDropEmptySlotSprite));
    Game::ListEntryData* entry = EntryOf(slot);
    entry->rowKey = 0;
    entry->itemValue = 0;
    SetWidgetAlpha(slot, 0.3f);
    SetTappable(slot, false);
}
bool AnySellableSlot(Game::BattleScreenController* self)
{
    ManagedString* sellable = Game::GameState::UnequippedState();
    for (int32_t i = 0; i < kResultSlotCount; ++i)
    {
        Game::ListEntryData* entry = EntryOf(DropSlot(self, i));
        if (self->IsEquipmentId(entry->itemValue) &&
            SameText(Game::TableQuery::GetOwnedItemText(entry->rowKey, entry->itemValue), sellable))
            return true;
    }
    return false;
}
int32_t FirstUnwornSlot(Game::BattleScreenController* self)
{
    ManagedString* unworn = Game::GameState::UnequippedState();
    for (int32_t i = 0; i < kResultSlotCount; ++i)
    {
        Game::ListEntryData* entry = EntryOf(DropSlot(self, i));
        if (entry->rowKey > 0 && self->IsEquipmentId(entry->itemValue) &&
            SameText(Game::TableQuery::GetOwnedItemText(entry->rowKey, entry->itemValue), unworn))
            return i;
    }
    return -1;
}
void RefreshSlotAction(Game::BattleScreenController* self)
{
    bool equipment = false;
    for (int32_t i = 0; i < kResultSlotCount; ++i)
    {
        Game::ListEntryData* entry = EntryOf(DropSlot(self, i));
        equipment = equipment || (entry->rowKey > 0 && self->IsEquipmentId(entry->itemValue));
    }
    GameObject* button = PartOf(zentu::gen::NotNull(self->itemSlotsRoot), roles::kSlotActionButtonPath);
    SetShown(button, equipment);
    if (equipment && FirstUnwornSlot(self) < 0)
    {
        SetTappable(button, false);
        SetShown(PartOf(self->itemSlotsRoot, roles::kSlotActionDonePath), true);
    }
}
void LockDropButton(GameObject* button, bool locked)
{
    SetTappable(button, !locked);
    SetShown(PartOf(button, roles::kDropLockChild), locked);
}
void PlayEffectSound(const char* name)
{
    constexpr float kManagerDefault = 3.4028235e38f;
    Call_Game_SoundManager_PlaySoundEffect_String_Boolean_Single_Single_Single_VornaEngine_Vector3_Game_SoundFinishedCallback_Int32_Single_Single(
        Text(name), false, 0.0f, kManagerDefault, kManagerDefault, V3{0, 0, 0}, nullptr, 0, 0.0f, 1.0f);
}
ManagedString* FailureText(const zentu::vm::ZentuExceptionWrapper& raised)
{
    ManagedString* message = game::Cast<System::Exception>(raised.ex)->message;
    return IsNullOrEmpty(message) ? Text("(no message)") : message;
}
} // namespace battle_screen

bool Game_BattleScreenController_IsEquipmentId_Int32(Game::BattleScreenController*, int32_t id_, const ZentuMethod*)
{
    return id_ > 1000 || (id_ >= 501 && id_ <= 999);
}

// States: 0 the half-second wait, 1 the slots prepared, 2 + d drop d revealed, 1000 the end.
bool Game_BattleScreenController_U3CRevealItemDropsU3Ec_Iterator_MoveNext(
    Game_BattleScreenController_U3CRevealItemDropsU3Ec_Iterator_t* it, const ZentuMethod*)
{
    Game::BattleScreenController* self = it->m_This;
    const int32_t state = it->m_State;
    if (state == 0)
    {
        FindItemPanels(self);
        drop_slots::ButtonOf(self, roles::kDropOkButtonChild);
        drop_slots::ButtonOf(self, roles::kDropSellButtonChild);
        self->sellableDropped = false;
        return zentu::gen::Yield(it, 1, Wait(0.5f));
    }
    if (state == 1)
    {
        SetShown(zentu::gen::NotNull(self->itemSlotsRoot), true);
        SetShown(drop_slots::ButtonOf(self, roles::kDropOkButtonChild), false);
        SetShown(drop_slots::ButtonOf(self, roles::kDropSellButtonChild), false);
        SetShown(drop_slots::ButtonOf(self, roles::kSlotActionButtonPath), false);
        Game::TweenAlpha::Begin(self->itemSlotsRoot, 0.4f, 1.0f);
        MoveLocal(zentu::gen::NotNull(self->resultPanel), roles::kTweenYKey, 26.0f, 0.4f, roles::kDropResultEase);
        self->dropSlots = NewArray(zentu::gen::kType_VornaEngine_GameObject, kResultSlotCount);
        for (int32_t i = 0; i < kResultSlotCount; ++i)
        {
            GameObject* slot = DropSlot(self, i);
            ElementsOf<GameObject*>(self->dropSlots)[i] = slot;
            SetLabelAt(slot, roles::kDropSlotNameChild, Text(""));
            SetLabelAt(slot, roles::kDropSlotSecondChild, Text(""));
            SetSpriteName(slot, Text(roles::kDropEmptySlotSprite));
            SetWidgetAlpha(slot, 0.3f);
            // Not tappable until the reveal's end makes the filled ones so: an empty slot has nothing to show.
            SetTappable(slot, false);
        }
        self->drops = drop_slots::Drops();
        if (drop_slots::DropCount() == 0)
        {
            SetLabelAt(self->itemSlotsRoot, roles::kDropNoDropChild, Localized(drop_slots::kNoDropKey));
            for (int32_t i = 0; i < kResultSlotCount; ++i)
                SetShown(ElementsOf<GameObject*>(self->dropSlots)[i], false);
            drop_slots::FinishReveal(self);
            return zentu::gen::Yield(it, 1000, nullptr);
        }
        self->revealIndex = 0;
        return zentu::gen::Yield(it, 2, Wait(0.6f));
    }
    if (state >= 2 && state < 1000)
    {
        drop_slots::RevealDrop(self, self->revealIndex);
        self->revealIndex += 1;
        if (self->revealIndex < self->drops->Count())
            return zentu::gen::Yield(it, 2 + self->revealIndex, Wait(0.6f));
        drop_slots::FinishReveal(self);
        return zentu::gen::Yield(it, 1000, nullptr);
    }
    return zentu::gen::Finish(it);
}

// A slot emptied by the sale whose mark is still shown, or null.
GameObject* NextSoldMark(Game::BattleScreenController* self)
{
    for (int32_t i = 0; i < kResultSlotCount; ++i)
    {
        GameObject* slot = DropSlot(self, i);
        GameObject* mark = PartOf(slot, roles::kDropSlotMarkChild);
        if (EntryOf(slot)->itemValue == 0 && mark->activeInHierarchy())
            return mark;
    }
    return nullptr;
}

// The sale of the marked slots. Every marked slot is sold at once (its row removed, the slot emptied) and
// their gold granted once, in one update, before the marks go one by one 0.2 s apart; while a sale is under
// way a second confirmation does nothing. A saved row that cannot be read stops the sale there: it is
// logged and shown, the slots sold before it are paid, and the loading indicator is taken down.
// States: 0 the sale, 100 a mark hidden, 1 the end.
bool Game_BattleScreenController_U3CSellMarkedDropsU3Ec_Iterator_MoveNext(
    Game_BattleScreenController_U3CSellMarkedDropsU3Ec_Iterator_t* it, const ZentuMethod*)
{
    Game::BattleScreenController* self = it->m_This;
    if (it->m_State == 0)
    {
        Click();
        if (self->dropSaleRunning)
            return zentu::gen::Finish(it);
        FindItemPanels(self);
        self->dropSaleRunning = true;
        SendToReceiver(self, roles::kDropLoadingMessage, BoxBool(true));
        int32_t total = 0;
        bool sold = false;
        ManagedString* failure = nullptr;
        try
        {
            for (int32_t i = 0; i < kResultSlotCount; ++i)
            {
                GameObject* slot = DropSlot(self, i);
                if (!PartOf(slot, roles::kDropSlotMarkChild)->activeInHierarchy())
                    continue;
                // A slot emptied since it was marked has nothing to sell (item 0 is worth -500).
                if (EntryOf(slot)->rowKey < 1)
                    continue;
                total = static_cast<int32_t>(static_cast<uint32_t>(total) +
                                             static_cast<uint32_t>(drop_slots::SellSlot(EntryOf(slot), slot)));
                sold = true;
            }
        }
        catch (const zentu::vm::ZentuExceptionWrapper& raised)
        {
            failure = FailureText(raised);
        }
        if (sold)
            Game::GameState::set_Gold(
                static_cast<int32_t>(static_cast<uint32_t>(Game::GameState::Gold()) + static_cast<uint32_t>(total)));
        self->dropSaleTotal = total;
        if (failure != nullptr)
        {
            for (GameObject* mark = NextSoldMark(self); mark != nullptr; mark = NextSoldMark(self))
                SetShown(mark, false);
            ManagedString* line = Concat({Text(drop_slots::kSaleFailedLog), failure});
            Call_VornaEngine_Debug_LogError_Object(AsObject(line));
            SendToReceiver(self, roles::kShowMessageMessage, AsObject(line));
            SendToReceiver(self, roles::kDropLoadingMessage, BoxBool(false));
            self->dropSaleRunning = false;
            return zentu::gen::Finish(it);
        }
        it->m_State = 100;
    }
    if (it->m_State == 100)
    {
        if (GameObject* mark = NextSoldMark(self))
        {
            SetShown(mark, false);
            return zentu::gen::Yield(it, 100, Wait(0.2f));
        }
        self->sellableDropped = AnySellableSlot(self);
        if (!self->sellableDropped)
            LockDropButton(drop_slots::ButtonOf(self, roles::kDropSellButtonChild), true);
        RefreshSlotAction(self);
        SendToReceiver(self, roles::kShowMessageMessage, AsObject(SoldText(self->dropSaleTotal)));
        SetShown(PartOf(zentu::gen::NotNull(self->uiRoot), roles::kDropSellConfirmChild), false);
        SendToReceiver(self, roles::kDropLoadingMessage, BoxBool(false));
        self->dropSaleRunning = false;
        return zentu::gen::Yield(it, 1, nullptr);
    }
    return zentu::gen::Finish(it);
}

bool Game_BattleScreenController_U3CCloseDropSlotsU3Ec_Iterator_MoveNext(
    Game_BattleScreenController_U3CCloseDropSlotsU3Ec_Iterator_t* it, const ZentuMethod*)
{
    Game::BattleScreenController* self = it->m_This;
    ZENTU_ITERATOR(it);
    FindItemPanels(self);
    Game::TweenAlpha::Begin(zentu::gen::NotNull(self->itemSlotsRoot), 0.5f, 0.0f);
    SetShown(drop_slots::ButtonOf(self, roles::kDropOkButtonChild), false);
    SetShown(drop_slots::ButtonOf(self, roles::kDropSellButtonChild), false);
    Call_VornaEngine_MonoBehaviour_StartCoroutine_String_Object(self, Text(roles::kDropRewardChoicesCoroutine),
                                                                BoxInt(3));
    MoveLocal(zentu::gen::NotNull(self->resultPanel), roles::kTweenYKey, 100.0f, 0.6f, roles::kDropResultEase);
    SetShown(zentu::gen::NotNull(self->resultRewardGroup), true);
    Game::TweenAlpha::Begin(self->resultRewardGroup, 0.6f, 1.0f);
    ZENTU_YIELD(Wait(0.5f));
    SetShown(PartOf(self->resultPanel, roles::kDropClosingChild), false);
    ZENTU_YIELD(nullptr);
    ZENTU_ITERATOR_END();
}
