// Game.UIChoiceLog: the tests' receiver of the input field's, toggle's and popup list's notifications; each
// call appends what the running component's `current` shows.
#include "scripts/game/ui/InputSupport.h"

using namespace ui;
using zentu::vm::ZentuMethod;
using ChoiceLog = Game::UIChoiceLog;

namespace ui_choice_log
{
// Each entry ends with its own bar, so logging "toggle A on" and then "popup Low" into an empty
// record leaves "toggle A on|popup Low|". A null record counts as empty text.
void UIChoiceLogAppend(ChoiceLog* self, ManagedString* entry)
{
    self->record = Join(self->record != nullptr ? self->record : EmptyText(), Join(entry, tween::NewText("|")));
}
// Replaces only null; an empty string passes through, so empty text logs as "input |" and null
// text as "input <null>|".
inline ManagedString* Or(ManagedString* s, const char* absent) { return s != nullptr ? s : tween::NewText(absent); }
} // namespace ui_choice_log
using namespace ui_choice_log;

void Game_UIChoiceLog_ctor(ChoiceLog* self, const ZentuMethod*)
{
    self->record = EmptyText();
    Call_VornaEngine_MonoBehaviour_ctor(self);
}
void Game_UIChoiceLog_LogInput(ChoiceLog* self, const ZentuMethod*)
{
    Input* input = Statics_Game_UIInput()->current;
    UIChoiceLogAppend(self, Join(tween::NewText("input "),
                                 input != nullptr ? Or(input->storedValue, "<null>") : tween::NewText("<none>")));
}
void Game_UIChoiceLog_LogToggle(ChoiceLog* self, const ZentuMethod*)
{
    Toggle* t = Statics_Game_Toggle()->current;
    // Must return here, since the name and isOn below are read through t.
    if (t == nullptr)
    {
        UIChoiceLogAppend(self, tween::NewText("toggle <none>"));
        return;
    }
    ManagedString* name = GameObjectOf(t)->name();
    UIChoiceLogAppend(self, Join(Join(tween::NewText("toggle "), name), tween::NewText(t->isOn ? " on" : " off")));
}
void Game_UIChoiceLog_LogPopup(ChoiceLog* self, const ZentuMethod*)
{
    Popup* p = Statics_Game_UIPopupList()->current;
    // The chosen item is read only when a popup is current.
    UIChoiceLogAppend(
        self, Join(tween::NewText("popup "), p != nullptr ? Or(p->chosenItem, "<null>") : tween::NewText("<none>")));
}
