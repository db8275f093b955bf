// SlotButton (SlotButton.decl): the argument list of a touch, sent to the target by method name.
#include "scripts/game/ui/UITweenSupport.h"

using zentu::vm::ZentuMethod;

void Game_SlotButton_ctor(Game_SlotButton_t* self, const ZentuMethod*) { Call_VornaEngine_MonoBehaviour_ctor(self); }

void Game_SlotButton_OnClick(Game_SlotButton_t* self, const ZentuMethod*)
{
    if (!ui::HasText(self->functionName) ||
        !Call_VornaEngine_Object_op_Implicit_VornaEngine_Object(reinterpret_cast<VornaEngine_Object_t*>(self->target)))
        return;
    auto* list = New_System_Collections_ArrayList();
    auto add = [list](void* item)
    { CallVirtual_System_Collections_ArrayList_Add_Object(list, static_cast<zentu::vm::ManagedObject*>(item)); };
    add(Call_VornaEngine_Component_get_gameObject(reinterpret_cast<VornaEngine_Component_t*>(self)));
    add(game::BoxInt(self->buttonCode));
    add(self->text);
    add(game::BoxInt(self->value2));
    add(game::BoxInt(self->value3));
    add(game::BoxInt(self->value4));
    ui::SendOptional(self->target, self->functionName, list);
}
