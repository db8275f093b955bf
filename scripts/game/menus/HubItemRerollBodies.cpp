// The hub menu's option re-roll: for 50 gems, taken once at the start whatever the player decides, the
// selected item's options are rolled anew and shown beside the current ones, the new lines revealed one at
// a time (0.2 s apart, a click each), then the two columns slide apart and the buttons wake. Accept writes
// the rolled values into the item's option columns (every other column kept); discard drops them.
#include "scripts/game/menus/HubItemActionSupport.h"
#include "scripts/game/rules/RuleSupport.h"

using namespace game;
using namespace game::menus;
using namespace game::menus::hub_actions;
using zentu::vm::ZentuMethod;

namespace hub_item_reroll
{

// Game data: the popup under the popup root, its two columns and a column's children.
constexpr const char* kRerollPopupPath = "RerollResult";
constexpr const char* kRerollPartAPath = "PartA";
constexpr const char* kRerollPartBPath = "PartB";
constexpr const char* kRerollTitlePath = "Title";
constexpr const char* kRerollOptionPath = "Options";
constexpr const char* kRerollNamePath = "Name";
constexpr const char* kRerollCaptionPath = "Button/Label";
constexpr const char* kRerollButtonPath = "Button";
// Game data: the texts' keys.
constexpr const char* kRerollNotEnoughGemsKey = "flow.not_enough_gems";
constexpr const char* kRerollCurrentKey = "hubitem.reroll.current";
constexpr const char* kRerollNewKey = "hubitem.reroll.new";
constexpr const char* kRerollCaptionKey = "hubitem.reroll.button";
constexpr const char* kRerollResultKey = "hubitem.reroll.result";
constexpr const char* kRerollAcceptKey = "hubitem.reroll.accepted";
constexpr const char* kRerollDiscardKey = "hubitem.reroll.discarded";
constexpr int32_t kRerollPrice = 50;
constexpr float kRerollSlideX = 266.0f;
constexpr float kRerollSlideSeconds = 0.3f;
// The reveal's states: the line of column k waited for is state kRevealBase + k; the closing waits follow.
constexpr int32_t kRevealStart = 1;
// The base has to stay above every other state, because the iterator tests state >= kRevealBase
// before it looks at the slide and finish states. Column 3 waits as state 103 and is turned back
// into 3 by subtraction.
constexpr int32_t kRevealBase = 100;
constexpr int32_t kSlideState = 2;
constexpr int32_t kFinishState = 3;
constexpr int32_t kEndState = 4;

// False picks the current options' column, true the new ones'. Both fields are filled in the
// iterator's first state, so none of these helpers may run before that.
GameObject* Column(Controller* self, bool b) { return b ? self->rerollResultPartB : self->rerollResultPartA; }
Game::UILabel* ColumnLabel(Controller* self, bool b, const char* path) { return LabelAt(Column(self, b), path); }

// Switches both columns together and keeps look and behaviour in step: a disabled collider goes
// with a caption at half alpha, an enabled one with full alpha.
void SetButtonsLive(Controller* self, bool live)
{
    for (bool b : {false, true})
    {
        Component<VornaEngine::Collider>(ChildAt(Column(self, b), kRerollButtonPath))->set_enabled(live);
        CallVirtual_Game_RectBase_set_alpha_Single(zentu::gen::NotNull(ColumnLabel(self, b, kRerollCaptionPath)),
                                                   live ? 1.0f : 0.5f);
    }
}

int32_t RolledCount(Controller* self) { return self->rerollResultColumns->Count(); }
ManagedString* RolledText(Controller* self, int32_t index)
{
    return rules::ValueText(self->rerollResultColumns->get_Item(index));
}
// A rolled column that still holds the default text counts as no option. The line builder and the
// reveal both ask here, so a column without a line gets no wait of its own either.
bool IsOption(Controller* self, int32_t index) { return !SameText(RolledText(self, index), DefaultColumn()); }

// The new options' text as far as column `last`: one line per rolled option.
ManagedString* LinesUpTo(Controller* self, int32_t last)
{
    // The text is built from the start on each call and `last` is included, so the label is
    // replaced as a whole and nothing has to be remembered between reveals.
    ManagedString* text = Text("");
    for (int32_t i = 0; i <= last; ++i)
        if (IsOption(self, i))
            text = Concat({text, Game::RewardRoller::BuildOptionLine(self->selectedItemId, i, RolledText(self, i))});
    return text;
}

ManagedString* CurrentOptions(Controller* self)
{
    // Asks by the saved row's key, passed as decimal text, and the item id. The rolled values take
    // no part in it.
    return Game::RewardRoller::BuildResultText(Decimal(self->selectedItemRow), self->selectedItemId);
}

// From column `from` on, the next rolled option's wait (its state), or the closing wait once none is left.
bool RevealFrom(Game_MenuScreenControllerB_U3CRerollItemOptionsU3Ec_Iterator_t* it, int32_t from)
{
    // With options in columns 1 and 3 of five, the search from 0 yields state 101, the one from 2
    // yields 103, and the one from 4 finds nothing and yields the slide state. A roll without
    // options goes there directly.
    Controller* self = it->m_This;
    for (int32_t index = from; index < RolledCount(self); ++index)
        if (IsOption(self, index))
            return zentu::gen::Yield(it, kRevealBase + index, Wait(0.2f));
    return zentu::gen::Yield(it, kSlideState, Wait(1.0f));
}

} // namespace hub_item_reroll
using namespace hub_item_reroll;

bool Game_MenuScreenControllerB_U3CRerollItemOptionsU3Ec_Iterator_MoveNext(
    Game_MenuScreenControllerB_U3CRerollItemOptionsU3Ec_Iterator_t* it, const ZentuMethod*)
{
    Controller* self = it->m_This;
    // Each call handles one state and returns; the state given to Yield selects the branch taken
    // on the next call.
    const int32_t state = it->m_State;
    if (state == 0)
    {
        // The upgrade transfer tests and sets this same flag, so neither action can start while
        // the other runs. A refused start ends before the click and before any gems are taken.
        if (self->itemActionRunning)
            return zentu::gen::Finish(it);
        game::flow::PlayClick();
        // The field is filled when the information popup is opened, so it is tested before it is
        // hidden here.
        if (Alive(zentu::gen::Upcast<VornaEngine::Object>(self->infoPopup)))
            SetShown(self->infoPopup, false);
        // Exactly 50 gems are enough and leave 0; 49 show the message and end the run with nothing
        // changed.
        const int32_t gems = Game::GameState::Gems();
        if (gems < kRerollPrice)
        {
            Show(self, Localized(kRerollNotEnoughGemsKey));
            return zentu::gen::Finish(it);
        }
        // Set after the last early exit of this state, so a refused re-roll never leaves the menu
        // locked. The finish state clears it.
        self->itemActionRunning = true;
        Game::GameState::set_Gems(gems - kRerollPrice);
        self->RefreshGemsLabel();
        // These fields outlive the iterator: the accept and discard handlers hide the popup
        // through the stored object.
        self->rerollResultPopup = ChildAt(self->popupRoot, kRerollPopupPath);
        self->rerollResultPartA = ChildAt(self->rerollResultPopup, kRerollPartAPath);
        self->rerollResultPartB = ChildAt(self->rerollResultPopup, kRerollPartBPath);
        game::SetLabelText(ColumnLabel(self, false, kRerollTitlePath), Localized(kRerollCurrentKey));
        game::SetLabelText(ColumnLabel(self, true, kRerollTitlePath), Localized(kRerollNewKey));
        for (bool b : {false, true})
            game::SetLabelText(ColumnLabel(self, b, kRerollCaptionPath), Localized(kRerollCaptionKey));
        // The roll is kept in this field alone until accept writes it, so the reveal and the
        // handler work on the same values.
        self->rerollResultColumns = Game::RewardRoller::RollItemValues(self->selectedItemId);
        // Both columns start with the current options; the new column keeps that text until the
        // first reveal replaces it.
        for (bool b : {false, true})
        {
            game::SetLabelText(ColumnLabel(self, b, kRerollOptionPath), CurrentOptions(self));
            // An earlier run left the columns slid apart by 266 to either side, so they are put
            // back to the middle before the popup is shown.
            game::menu_hub::HubSetLocalPosition(Column(self, b), 0.0f, 0.0f, 0.0f);
        }
        SetShown(self->rerollResultPopup, true);
        SetButtonsLive(self, false);
        const Game::ItemRecord record = ItemRecordOf(self->selectedItemId);
        for (bool b : {false, true})
            SetNameWithLevel(ColumnLabel(self, b, kRerollNamePath), self->selectedItemId, record.name,
                             self->selectedItemLevel);
        return zentu::gen::Yield(it, kRevealStart, Wait(1.0f));
    }
    if (state == kRevealStart)
    {
        game::SetLabelText(ColumnLabel(self, false, kRerollOptionPath), CurrentOptions(self));
        return RevealFrom(it, 0);
    }
    if (state >= kRevealBase)
    {
        const int32_t index = state - kRevealBase;
        game::flow::PlayClick();
        // The line of the column just waited for is shown first, then the search goes on behind
        // it. Starting again at index would yield the same state without end.
        game::SetLabelText(ColumnLabel(self, true, kRerollOptionPath), LinesUpTo(self, index));
        return RevealFrom(it, index + 1);
    }
    if (state == kSlideState)
    {
        // The current options move to x = 266 and the new ones to x = -266. The wait equals the
        // slide's duration, so the title and the buttons change when the columns have arrived.
        for (bool b : {false, true})
            game::menu_hub::HubSlide(Column(self, b), game::menu_hub::kHubKeyX, b ? -kRerollSlideX : kRerollSlideX,
                                     kRerollSlideSeconds);
        return zentu::gen::Yield(it, kFinishState, Wait(kRerollSlideSeconds));
    }
    if (state == kFinishState)
    {
        game::SetLabelText(ColumnLabel(self, true, kRerollTitlePath), Localized(kRerollResultKey));
        SetButtonsLive(self, true);
        // Released together with the waking buttons, so the flag covers the reveal and the slide
        // but not the player's time to decide.
        self->itemActionRunning = false;
        return zentu::gen::Yield(it, kEndState, nullptr);
    }
    return zentu::gen::Finish(it);
}

// The rolled columns are written to the row named by item id and row key first, so that the list,
// the slots and the detail are refreshed from the new values. The old list entries are cleared
// before the list is filled again.
void Game_MenuScreenControllerB_OnRerollAccept(Controller* self, const ZentuMethod*)
{
    game::flow::PlayClick();
    Show(self, Localized(kRerollAcceptKey));
    if (Game::GameState::Instance() != nullptr)
        Game::GameState::SetOwnedItemOptions(self->rerollResultColumns, self->selectedItemId, self->selectedItemRow);
    self->ClearItemList();
    self->RefreshItemList(false);
    self->RefreshEquippedSlots();
    self->RefreshItemDetail();
    SetShown(self->rerollResultPopup, false);
}

// Nothing was written to the saved row, so no refresh is needed. The rolled values stay in their
// field until the next re-roll replaces them.
void Game_MenuScreenControllerB_OnRerollDiscard(Controller* self, const ZentuMethod*)
{
    game::flow::PlayClick();
    Show(self, Localized(kRerollDiscardKey));
    SetShown(self->rerollResultPopup, false);
}
