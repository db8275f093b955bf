// Game.ListEntryData: a tapped entry tells its target what it shows, as one argument list.
#include "scripts/game/services/ScriptText.h"

using namespace game;
using zentu::vm::ZentuMethod;

// Passes a tapped list entry's identity and values on to a target object, by sending it a message
// whose name is stored in the entry.
void Game_ListEntryData_ctor(Game_ListEntryData_t* self, const ZentuMethod*)
{
    Call_VornaEngine_MonoBehaviour_ctor(self);
    self->methodName = Text("");
    self->equippedText = Text("");
}

void Game_ListEntryData_OnClick(Game_ListEntryData_t* self, const ZentuMethod*)
{
    // An entry without a target or a message name ignores the tap.
    if (self->target == nullptr || self->methodName == nullptr || Utf8(self->methodName).empty())
        return;
    // The receiver gets a plain list and can tell the values apart only by position: game object,
    // row key, equipped text, item value, level, extra value. Changing this order means changing
    // the receivers too.
    System_Collections_ArrayList_t* list = New_System_Collections_ArrayList();
    CallVirtual_System_Collections_ArrayList_Add_Object(list, reinterpret_cast<zentu::vm::ManagedObject*>(Call_VornaEngine_Component_get_gameObject(self)));
    CallVirtual_System_Collections_ArrayList_Add_Object(list, BoxInt(self->rowKey));
    CallVirtual_System_Collections_ArrayList_Add_Object(list, AsObject(self->equippedText));
    CallVirtual_System_Collections_ArrayList_Add_Object(list, BoxInt(self->itemValue));
    CallVirtual_System_Collections_ArrayList_Add_Object(list, BoxInt(self->level));
    CallVirtual_System_Collections_ArrayList_Add_Object(list, BoxInt(self->extraValue));
    Call_VornaEngine_GameObject_SendMessage_String_Object(self->target, self->methodName, reinterpret_cast<zentu::vm::ManagedObject*>(list));
}
