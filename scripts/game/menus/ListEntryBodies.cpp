// Game.ListEntryData and Game.SkillSlotData: a tap on an entry sends its target the entry's values by name.
// An entry without a target or a method name sends nothing (a list the scene has not wired yet).
#include "scripts/game/services/GameScript.h"

using namespace game;
using zentu::vm::ManagedObject;
using zentu::vm::ZentuMethod;

namespace
{
void SendList(VornaEngine_GameObject_t* target, ManagedString* method, System_Collections_ArrayList_t* list)
{
    if (!Call_VornaEngine_Object_op_Implicit_VornaEngine_Object(reinterpret_cast<VornaEngine_Object_t*>(target)) ||
        IsNullOrEmpty(method))
        return;
    Call_VornaEngine_GameObject_SendMessage_String_Object(target, method, reinterpret_cast<ManagedObject*>(list));
}
void Add(System_Collections_ArrayList_t* list, ManagedObject* value)
{
    CallVirtual_System_Collections_ArrayList_Add_Object(list, value);
}
} // namespace

void Game_ListEntryData_ctor(Game_ListEntryData_t* self, const ZentuMethod*)
{
    Call_VornaEngine_MonoBehaviour_ctor(self);
    self->methodName = Text("");
    self->equippedText = Text("");
}

void Game_ListEntryData_OnClick(Game_ListEntryData_t* self, const ZentuMethod*)
{
    System_Collections_ArrayList_t* list = New_System_Collections_ArrayList();
    Add(list, reinterpret_cast<ManagedObject*>(Call_VornaEngine_Component_get_gameObject(self)));
    Add(list, BoxInt(self->rowKey));
    Add(list, AsObject(self->equippedText));
    Add(list, BoxInt(self->itemValue));
    Add(list, BoxInt(self->level));
    Add(list, BoxInt(self->extraValue));
    SendList(self->target, self->methodName, list);
}

void Game_SkillSlotData_ctor(Game_SkillSlotData_t* self, const ZentuMethod*)
{
    Call_VornaEngine_MonoBehaviour_ctor(self);
    self->methodName = Text("");
}

void Game_SkillSlotData_OnClick(Game_SkillSlotData_t* self, const ZentuMethod*)
{
    System_Collections_ArrayList_t* list = New_System_Collections_ArrayList();
    Add(list, reinterpret_cast<ManagedObject*>(Call_VornaEngine_Component_get_gameObject(self)));
    Add(list, BoxInt(self->skillId));
    Add(list, AsObject(Text("")));
    Add(list, BoxInt(self->positionKind));
    SendList(self->target, self->methodName, list);
}
