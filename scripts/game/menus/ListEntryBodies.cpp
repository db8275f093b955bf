// Game.ListEntryData and Game.SkillSlotData: a tap on an entry sends its target the entry's values by name.
// An entry without a target or a method name sends nothing (a list the scene has not wired yet).
#include "scripts/game/services/GameScript.h"

using namespace game;
using zentu::vm::ManagedObject;
using zentu::vm::ZentuMethod;

namespace
{
void SendList(VornaEngine::GameObject* target, ManagedString* method, System::Collections::ArrayList* list)
{
    if (!Call_VornaEngine_Object_op_Implicit_VornaEngine_Object(target) || IsNullOrEmpty(method))
        return;
    Call_VornaEngine_GameObject_SendMessage_String_Object(target, method, list);
}
void Add(System::Collections::ArrayList* list, ManagedObject* value) { list->Add(value); }
} // namespace

void Game_ListEntryData_ctor(Game::ListEntryData* self, const ZentuMethod*)
{
    Call_VornaEngine_MonoBehaviour_ctor(self);
    self->methodName = Text("");
    self->equippedText = Text("");
}

void Game_ListEntryData_OnClick(Game::ListEntryData* self, const ZentuMethod*)
{
    System::Collections::ArrayList* list = New_System_Collections_ArrayList();
    Add(list, zentu::gen::Upcast<ManagedObject>(self->gameObject()));
    Add(list, BoxInt(self->rowKey));
    Add(list, AsObject(self->equippedText));
    Add(list, BoxInt(self->itemValue));
    Add(list, BoxInt(self->level));
    Add(list, BoxInt(self->extraValue));
    SendList(self->target, self->methodName, list);
}

void Game_SkillSlotData_ctor(Game::SkillSlotData* self, const ZentuMethod*)
{
    Call_VornaEngine_MonoBehaviour_ctor(self);
    self->methodName = Text("");
}

void Game_SkillSlotData_OnClick(Game::SkillSlotData* self, const ZentuMethod*)
{
    System::Collections::ArrayList* list = New_System_Collections_ArrayList();
    Add(list, zentu::gen::Upcast<ManagedObject>(self->gameObject()));
    Add(list, BoxInt(self->skillId));
    Add(list, AsObject(Text("")));
    Add(list, BoxInt(self->positionKind));
    SendList(self->target, self->methodName, list);
}
