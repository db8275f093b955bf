// Game.CaptionKey (CaptionKey.decl): writes the game's text of its key into the label on its object.
#include "scripts/game/services/GameScript.h"

using namespace game;
using zentu::vm::ZentuMethod;

void Game_CaptionKey_ctor(Game::CaptionKey* self, const ZentuMethod*) { Call_VornaEngine_MonoBehaviour_ctor(self); }

void Game_CaptionKey_Apply(Game::CaptionKey* self, const ZentuMethod*)
{
    if (IsNullOrEmpty(self->key))
        return;
    auto* found = self->GetComponent(TypeObjectOf(zentu::gen::kType_Game_UILabel));
    auto* label = IsInst_Game_UILabel(found);
    if (label == nullptr)
        return;
    zentu::vm::ManagedString* text = Game::LocalizationManager::Instance()->GetText(self->key);
    self->applied = !IsNullOrEmpty(text);
    if (!self->applied)
        return;
    label->set_text(text);
    self->shownTable = Game::LocalizationManager::CurrentTableName();
}

void Game_CaptionKey_Start(Game::CaptionKey* self, const ZentuMethod*) { self->Apply(); }
void Game_CaptionKey_OnEnable(Game::CaptionKey* self, const ZentuMethod*) { self->Apply(); }
// A language change that keeps the scene loads the other table under a caption that shows: it follows on
// the next frame.
void Game_CaptionKey_Update(Game::CaptionKey* self, const ZentuMethod*)
{
    if (!self->applied ||
        !Call_System_String_op_Equality_String_String(self->shownTable, Game::LocalizationManager::CurrentTableName()))
        self->Apply();
}
