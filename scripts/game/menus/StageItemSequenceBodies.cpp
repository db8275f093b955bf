// The stage screen's item sequences, started by name from the detail panel's buttons: the flag switch
// (stored in the owned row, then the list rebuilt and the notice shown after 0.3 s), the skill hint while
// a skill icon is held, the level-up for gold (a capped item goes to the popup controller's cap raise; too
// little gold only asks the popup for its shortage notice; otherwise the gold is taken once and the row's
// level raised by one before anything waits) and the equip, refused below the item's required level.
#include <string>

#include "scripts/game/menus/StageItemSupport.h"

using namespace game;
using namespace game::menus;
using namespace game::menus::stage_items;
using zentu::vm::ZentuMethod;

namespace stage_item_sequences
{

using Controller = Game::MenuScreenControllerC;

void Indicator(Controller* self, bool on)
{
    Call_VornaEngine_GameObject_SendMessage_String_Object(zentu::gen::NotNull(self->sceneFlowObject),
                                                          Text(kWaitIndicatorMessage), BoxBool(on));
}
void RebuildList(Controller* self)
{
    self->ClearItemList();
    self->BuildItemList();
}

} // namespace stage_item_sequences

using namespace stage_item_sequences;

// The selected item's flag turned over (its sprite, its marker, its owned row, the list): true when it is now
// on.
bool ToggleSelectedItemFlag(Controller* self)
{
    game::flow::PlayClick();
    Indicator(self, true);
    Game::AtlasSprite* sprite = zentu::gen::NotNull(SpriteOn(ChildAt(self->itemDetailPanel, kDetailFlagSpritePath)));
    GameObject* marker = ChildAt(self->itemDetailPanel, kDetailFlagMarkerPath);
    ManagedString* flag = nullptr;
    bool on = false;
    if (SameText(sprite->spriteName(), Text(kFlagOnSprite)))
    {
        sprite->set_spriteName(Text(kFlagOffSprite));
        SetShown(marker, false);
        flag = NoValue();
    }
    else
    {
        sprite->set_spriteName(Text(kFlagOnSprite));
        SetShown(marker, true);
        on = true;
        flag = YesValue();
    }
    Game::TableQuery::UpdateOwnedItemRowB(self->selectedRowId, self->selectedItemId, flag);
    RebuildList(self);
    return on;
}

bool Game_MenuScreenControllerC_U3CToggleItemFlagSequenceU3Ec_Iterator_MoveNext(
    Game_MenuScreenControllerC_U3CToggleItemFlagSequenceU3Ec_Iterator_t* it, const ZentuMethod*)
{
    Controller* self = it->m_This;
    ZENTU_ITERATOR(it);
    if (ToggleSelectedItemFlag(self))
    {
        ZENTU_YIELD(Wait(0.3f));
        Indicator(self, false);
        StageNotice(self, Localized(kFlagOnMessageKey));
    }
    else
    {
        ZENTU_YIELD(Wait(0.3f));
        Indicator(self, false);
        StageNotice(self, Localized(kFlagOffMessageKey));
    }
    ZENTU_YIELD(nullptr);
    ZENTU_ITERATOR_END();
}

// States: 0 the hint shown (an id below 1 ends at once), 1 the end.
bool Game_MenuScreenControllerC_U3CShowSkillHintU3Ec_Iterator_MoveNext(
    Game_MenuScreenControllerC_U3CShowSkillHintU3Ec_Iterator_t* it, const ZentuMethod*)
{
    Controller* self = it->m_This;
    if (it->m_State != 0)
        return zentu::gen::Finish(it);
    const int32_t skill = ArgumentInt(it->args, 1);
    if (skill < 1)
        return zentu::gen::Finish(it);
    SetShown(self->skillHint, true);
    self->hintVisible = true;
    self->hintTimer = 0.0f;
    zentu::vm::ManagedArray* lines = zentu::gen::NotNull(Game::SkillTextBuilder::BuildDescription(skill));
    game::SetLabelText(self->hintLabel1, At<ManagedString*>(lines, 0));
    game::SetLabelText(self->hintLabel2, At<ManagedString*>(lines, 1));
    game::SetLabelText(self->hintLabel3, At<ManagedString*>(lines, 2));
    return zentu::gen::Yield(it, 1, nullptr);
}

// The popup's notice that the selected item is at its level cap.
void SendStageItemLevelCapNotice(Controller* self)
{
    System::Collections::ArrayList* list = New_System_Collections_ArrayList();
    for (int32_t value : {self->selectedRowId, self->selectedItemId, self->selectedLevel, self->selectedValueD})
        list->Add(BoxInt(value));
    SendTo(kPopupObjectName, kItemLevelCapMessage, AsObject(list));
}

// The selected item levelled up for its price (the list, the detail and the stage's panel shown again); false,
// the shortage notice sent, when the gold does not reach it.
bool LevelUpSelectedStageItem(Controller* self)
{
    if (Game::GameState::Gold() < self->upgradePrice)
    {
        SendTo(kPopupObjectName, kItemShortageMessage, BoxInt(0));
        return false;
    }
    Indicator(self, true);
    Game::GameState::set_Gold(Game::GameState::Gold() - self->upgradePrice);
    Game::TableQuery::IncrementOwnedItemColumn(self->selectedRowId, self->selectedItemId);
    StageNotice(self, Concat({Localized(kLevelUpMessageKey), Text(kLevelUpSeparator),
                              Decimal(int64_t{self->selectedLevel} + 1)}));
    self->selectedLevel += 1;
    RebuildList(self);
    self->ShowItemDetail();
    self->ShowStageInfo(true);
    return true;
}

bool Game_MenuScreenControllerC_U3CLevelUpItemSequenceU3Ec_Iterator_MoveNext(
    Game_MenuScreenControllerC_U3CLevelUpItemSequenceU3Ec_Iterator_t* it, const ZentuMethod*)
{
    Controller* self = it->m_This;
    ZENTU_ITERATOR(it);
    game::flow::PlayClick();
    if (self->selectedAtMaxLevel)
    {
        SendStageItemLevelCapNotice(self);
        ZENTU_YIELD(nullptr);
        ZENTU_YIELD_BREAK();
    }
    if (!LevelUpSelectedStageItem(self))
        ZENTU_YIELD_BREAK();
    ZENTU_YIELD(Wait(0.3f));
    Indicator(self, false);
    ZENTU_YIELD(nullptr);
    ZENTU_ITERATOR_END();
}

// States: 0 the level check and the equip (a refusal ends here), 1 the end.
bool Game_MenuScreenControllerC_U3CEquipItemSequenceU3Ec_Iterator_MoveNext(
    Game_MenuScreenControllerC_U3CEquipItemSequenceU3Ec_Iterator_t* it, const ZentuMethod*)
{
    Controller* self = it->m_This;
    if (it->m_State != 0)
        return zentu::gen::Finish(it);
    game::flow::PlayClick();
    const Game::ItemRecord item = Game::ItemTable::Instance()->GetRecord(self->selectedItemId);
    const int32_t required = item.panelNumber;
    const int32_t level =
        zentu::gen::NotNull(Game::PlayerStats::Instance())->LevelFromExperience(Game::GameState::Experience());
    if (level < required)
    {
        StageNotice(self,
                    Call_System_String_Format_String_Object(Localized(kRequiredLevelMessageKey), BoxInt(required)));
        return zentu::gen::Finish(it);
    }
    self->ClearItemList();
    zentu::gen::NotNull(Game::GameState::Instance());
    Game::GameState::UpdateOwnedItem(self->selectedRowId, self->selectedItemId, self->selectedLevel,
                                     self->selectedValueD);
    self->selectedEquippedText = YesValue();
    SetShown(self->itemDetailPanel, false);
    SetShown(self->itemListPanel, false);
    self->ShowStageInfo(true);
    zentu::gen::NotNull(Game::PlayerStats::Instance());
    Game::PlayerStats::UpdateSetBonusFlag();
    return zentu::gen::Yield(it, 1, nullptr);
}

// The menu popup's message log keeps the stage screen's two requests.
void Game_MenuMessageLog_PrepareItemCapRaise_System_Collections_ArrayList(Game::MenuMessageLog* self,
                                                                          System::Collections::ArrayList* values_,
                                                                          const ZentuMethod*)
{
    std::string text = "PrepareItemCapRaise ";
    for (int32_t i = 0; i < values_->Count(); ++i)
    {
        zentu::vm::ManagedObject* value = values_->get_Item(i);
        text += (i == 0 ? "" : ",") + Utf8(zentu::gen::Upcast<System::Object>(zentu::gen::NotNull(value))->ToString());
    }
    self->received->Add(AsObject(Text(text)));
}
void Game_MenuMessageLog_ShowShortageNotice_Int32(Game::MenuMessageLog* self, int32_t tab_, const ZentuMethod*)
{
    self->received->Add(AsObject(Text(Numbered("ShowShortageNotice ", tab_))));
}
