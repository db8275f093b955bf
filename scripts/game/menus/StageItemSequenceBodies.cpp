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

using Controller = Game_MenuScreenControllerC_t;

void Indicator(Controller* self, bool on)
{
    Call_VornaEngine_GameObject_SendMessage_String_Object(zentu::gen::NotNull(self->sceneFlowObject),
                                                          Text(kWaitIndicatorMessage), BoxBool(on));
}
void RebuildList(Controller* self)
{
    Call_Game_MenuScreenControllerC_ClearItemList(self);
    Call_Game_MenuScreenControllerC_BuildItemList(self);
}

} // namespace stage_item_sequences

using namespace stage_item_sequences;

// States: 0 the flag switched and stored; after the wait 1 (switched off) or 3 (switched on) the indicator
// off and that notice; 2 the end. The state number carries the run's choice across the wait.
bool Game_MenuScreenControllerC_U3CToggleItemFlagSequenceU3Ec_Iterator_MoveNext(
    Game_MenuScreenControllerC_U3CToggleItemFlagSequenceU3Ec_Iterator_t* it, const ZentuMethod*)
{
    Controller* self = it->m_This;
    switch (it->m_State)
    {
    case 0:
    {
        game::flow::PlayClick();
        Indicator(self, true);
        Game_AtlasSprite_t* sprite =
            zentu::gen::NotNull(SpriteOn(ChildAt(self->itemDetailPanel, kDetailFlagSpritePath)));
        GameObject* marker = ChildAt(self->itemDetailPanel, kDetailFlagMarkerPath);
        ManagedString* flag = nullptr;
        int32_t next = 1;
        if (SameText(Call_Game_AtlasSprite_get_spriteName(sprite), Text(kFlagOnSprite)))
        {
            Call_Game_AtlasSprite_set_spriteName_String(sprite, Text(kFlagOffSprite));
            SetShown(marker, false);
            flag = NoValue();
        }
        else
        {
            Call_Game_AtlasSprite_set_spriteName_String(sprite, Text(kFlagOnSprite));
            SetShown(marker, true);
            next = 3;
            flag = YesValue();
        }
        Call_Game_TableQuery_UpdateOwnedItemRowB_Int32_Int32_String(self->selectedRowId, self->selectedItemId, flag);
        RebuildList(self);
        return zentu::gen::Yield(it, next, Wait(0.3f));
    }
    case 1:
    case 3:
        Indicator(self, false);
        StageNotice(self, Localized(it->m_State == 1 ? kFlagOffMessageKey : kFlagOnMessageKey));
        return zentu::gen::Yield(it, 2, nullptr);
    default:
        return zentu::gen::Finish(it);
    }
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
    zentu::vm::ManagedArray* lines = zentu::gen::NotNull(Call_Game_SkillTextBuilder_BuildDescription_Int32(skill));
    game::SetLabelText(self->hintLabel1, At<ManagedString*>(lines, 0));
    game::SetLabelText(self->hintLabel2, At<ManagedString*>(lines, 1));
    game::SetLabelText(self->hintLabel3, At<ManagedString*>(lines, 2));
    return zentu::gen::Yield(it, 1, nullptr);
}

// States: 0 the cap hand-over, the gold check, or the level raised and paid for; 1 after the wait the
// indicator off; 2 the end.
bool Game_MenuScreenControllerC_U3CLevelUpItemSequenceU3Ec_Iterator_MoveNext(
    Game_MenuScreenControllerC_U3CLevelUpItemSequenceU3Ec_Iterator_t* it, const ZentuMethod*)
{
    Controller* self = it->m_This;
    switch (it->m_State)
    {
    case 0:
    {
        game::flow::PlayClick();
        if (self->selectedAtMaxLevel)
        {
            System_Collections_ArrayList_t* list = New_System_Collections_ArrayList();
            for (int32_t value : {self->selectedRowId, self->selectedItemId, self->selectedLevel, self->selectedValueD})
                CallVirtual_System_Collections_ArrayList_Add_Object(list, BoxInt(value));
            SendTo(kPopupObjectName, kItemLevelCapMessage, AsObject(list));
            return zentu::gen::Yield(it, 2, nullptr);
        }
        if (Call_Game_GameState_get_Gold() < self->upgradePrice)
        {
            SendTo(kPopupObjectName, kItemShortageMessage, BoxInt(0));
            return zentu::gen::Finish(it);
        }
        Indicator(self, true);
        Call_Game_GameState_set_Gold_Int32(Call_Game_GameState_get_Gold() - self->upgradePrice);
        Call_Game_TableQuery_IncrementOwnedItemColumn_Int32_Int32(self->selectedRowId, self->selectedItemId);
        StageNotice(self, Concat({Localized(kLevelUpMessageKey), Text(kLevelUpSeparator),
                                  Decimal(int64_t{self->selectedLevel} + 1)}));
        self->selectedLevel += 1;
        RebuildList(self);
        Call_Game_MenuScreenControllerC_ShowItemDetail(self);
        Call_Game_MenuScreenControllerC_ShowStageInfo_Boolean(self, true);
        return zentu::gen::Yield(it, 1, Wait(0.3f));
    }
    case 1:
        Indicator(self, false);
        return zentu::gen::Yield(it, 2, nullptr);
    default:
        return zentu::gen::Finish(it);
    }
}

// States: 0 the level check and the equip (a refusal ends here), 1 the end.
bool Game_MenuScreenControllerC_U3CEquipItemSequenceU3Ec_Iterator_MoveNext(
    Game_MenuScreenControllerC_U3CEquipItemSequenceU3Ec_Iterator_t* it, const ZentuMethod*)
{
    Controller* self = it->m_This;
    if (it->m_State != 0)
        return zentu::gen::Finish(it);
    game::flow::PlayClick();
    const Game_ItemRecord_t item = Call_Game_ItemTable_GetRecord_Int32(
        zentu::gen::NotNull(Call_Game_ItemTable_get_Instance()), self->selectedItemId);
    const int32_t required = item.panelNumber;
    const int32_t level = Call_Game_PlayerStats_LevelFromExperience_Int64(
        zentu::gen::NotNull(Call_Game_PlayerStats_get_Instance()), Call_Game_GameState_get_Experience());
    if (level < required)
    {
        StageNotice(self,
                    Call_System_String_Format_String_Object(Localized(kRequiredLevelMessageKey), BoxInt(required)));
        return zentu::gen::Finish(it);
    }
    Call_Game_MenuScreenControllerC_ClearItemList(self);
    zentu::gen::NotNull(Call_Game_GameState_get_Instance());
    Call_Game_GameState_UpdateOwnedItem_Int32_Int32_Int32_Int32(self->selectedRowId, self->selectedItemId,
                                                                self->selectedLevel, self->selectedValueD);
    self->selectedEquippedText = YesValue();
    SetShown(self->itemDetailPanel, false);
    SetShown(self->itemListPanel, false);
    Call_Game_MenuScreenControllerC_ShowStageInfo_Boolean(self, true);
    zentu::gen::NotNull(Call_Game_PlayerStats_get_Instance());
    Call_Game_PlayerStats_UpdateSetBonusFlag();
    return zentu::gen::Yield(it, 1, nullptr);
}

// The menu popup's message log keeps the stage screen's two requests.
void Game_MenuMessageLog_PrepareItemCapRaise_System_Collections_ArrayList(Game_MenuMessageLog_t* self,
                                                                          System_Collections_ArrayList_t* values_,
                                                                          const ZentuMethod*)
{
    std::string text = "PrepareItemCapRaise ";
    for (int32_t i = 0; i < CallVirtual_System_Collections_ArrayList_get_Count(zentu::gen::NotNull(values_)); ++i)
    {
        zentu::vm::ManagedObject* value = CallVirtual_System_Collections_ArrayList_get_Item_Int32(values_, i);
        text +=
            (i == 0 ? "" : ",") +
            Utf8(CallVirtual_System_Object_ToString(reinterpret_cast<System_Object_t*>(zentu::gen::NotNull(value))));
    }
    CallVirtual_System_Collections_ArrayList_Add_Object(self->received, AsObject(Text(text)));
}
void Game_MenuMessageLog_ShowShortageNotice_Int32(Game_MenuMessageLog_t* self, int32_t tab_, const ZentuMethod*)
{
    CallVirtual_System_Collections_ArrayList_Add_Object(self->received,
                                                        AsObject(Text(Numbered("ShowShortageNotice ", tab_))));
}
