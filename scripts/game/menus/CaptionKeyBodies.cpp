// Game.CaptionKey (CaptionKey.decl): writes the game's text of its key into the label on its object.
#include "scripts/game/services/GameScript.h"

using namespace game;
using zentu::vm::ZentuMethod;

void Game_CaptionKey_ctor(Game_CaptionKey_t* self, const ZentuMethod*) { Call_VornaEngine_MonoBehaviour_ctor(self); }

void Game_CaptionKey_Apply(Game_CaptionKey_t* self, const ZentuMethod*)
{
    if (IsNullOrEmpty(self->key))
        return;
    auto* found = Call_VornaEngine_Component_GetComponent_System_Type(reinterpret_cast<VornaEngine_Component_t*>(self),
                                                                      TypeObjectOf(zentu::gen::kType_Game_UILabel));
    auto* label = IsInst_Game_UILabel(found);
    if (label == nullptr)
        return;
    zentu::vm::ManagedString* text =
        Call_Game_LocalizationManager_GetText_String(Call_Game_LocalizationManager_get_Instance(), self->key);
    self->applied = !IsNullOrEmpty(text);
    if (!self->applied)
        return;
    Call_Game_UILabel_set_text_String(label, text);
    self->shownTable = Call_Game_LocalizationManager_get_CurrentTableName();
}

void Game_CaptionKey_Start(Game_CaptionKey_t* self, const ZentuMethod*) { Call_Game_CaptionKey_Apply(self); }
void Game_CaptionKey_OnEnable(Game_CaptionKey_t* self, const ZentuMethod*) { Call_Game_CaptionKey_Apply(self); }
// A language change that keeps the scene loads the other table under a caption that shows: it follows on
// the next frame.
void Game_CaptionKey_Update(Game_CaptionKey_t* self, const ZentuMethod*)
{
    if (!self->applied || !Call_System_String_op_Equality_String_String(
                              self->shownTable, Call_Game_LocalizationManager_get_CurrentTableName()))
        Call_Game_CaptionKey_Apply(self);
}
