// SlotButton (SlotButton.decl): the argument list of a touch, sent to the target by method name.
#include "scripts/game/ui/UITweenSupport.h"

using zentu::vm::ZentuMethod;

// Turns a click into one message: the button's object, its code, its text and three more integers
// go into a list that a method named on the target receives.
void Game_SlotButton_ctor(Game::SlotButton* self, const ZentuMethod*) { Call_VornaEngine_MonoBehaviour_ctor(self); }

void Game_SlotButton_OnClick(Game::SlotButton* self, const ZentuMethod*)
{
    if (!ui::HasText(self->functionName) || !Call_VornaEngine_Object_op_Implicit_VornaEngine_Object(self->target))
        return;
    auto* list = New_System_Collections_ArrayList();
    auto add = [list](void* item) { list->Add(static_cast<zentu::vm::ManagedObject*>(item)); };
    // The entries carry no names, so only their order tells the receiver which integer is which.
    add(self->gameObject());
    add(game::BoxInt(self->buttonCode));
    add(self->text);
    add(game::BoxInt(self->value2));
    add(game::BoxInt(self->value3));
    add(game::BoxInt(self->value4));
    ui::SendOptional(self->target, self->functionName, list);
}
