// Game.PopupLog: the received messages as "name:argument" texts.
#include "scripts/game/rules/RuleSupport.h"

using namespace game;
using zentu::vm::ZentuMethod;

namespace
{
// Entries go to one static list, so the messages of all PopupLog objects stand together in call
// order, and nothing in this class removes them.
void Keep(ManagedString* entry)
{
    Statics_Game_PopupLog()->entries->Add(zentu::gen::Upcast<zentu::vm::ManagedObject>(entry));
}
} // namespace

void Game_PopupLog_cctor(const ZentuMethod*) { Statics_Game_PopupLog()->entries = New_System_Collections_ArrayList(); }
void Game_PopupLog_ctor(Game::PopupLog* self, const ZentuMethod*) { Call_VornaEngine_MonoBehaviour_ctor(self); }
void Game_PopupLog_ShowPopupText_String(Game::PopupLog*, ManagedString* text_, const ZentuMethod*)
{
    Keep(Concat({Text("ShowPopupText:"), text_}));
}
void Game_PopupLog_SetBusy_Boolean(Game::PopupLog*, bool busy_, const ZentuMethod*)
{
    // The two texts are spelled as Boolean.ToString writes them, so a search for an entry has to
    // match the capital letter.
    Keep(Text(busy_ ? "SetBusy:True" : "SetBusy:False"));
}
void Game_PopupLog_RefreshSlots(Game::PopupLog*, const ZentuMethod*) { Keep(Text("RefreshSlots")); }
