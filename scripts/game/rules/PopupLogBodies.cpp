// Game.PopupLog: the received messages as "name:argument" texts.
#include "scripts/game/rules/RuleSupport.h"

using namespace game;
using zentu::vm::ZentuMethod;

namespace
{
void Keep(ManagedString* entry)
{
    CallVirtual_System_Collections_ArrayList_Add_Object(Statics_Game_PopupLog()->entries,
                                                        reinterpret_cast<zentu::vm::ManagedObject*>(entry));
}
} // namespace

void Game_PopupLog_cctor(const ZentuMethod*) { Statics_Game_PopupLog()->entries = New_System_Collections_ArrayList(); }
void Game_PopupLog_ctor(Game_PopupLog_t* self, const ZentuMethod*) { Call_VornaEngine_MonoBehaviour_ctor(self); }
void Game_PopupLog_ShowPopupText_String(Game_PopupLog_t*, ManagedString* text_, const ZentuMethod*)
{
    Keep(Concat({Text("ShowPopupText:"), text_}));
}
void Game_PopupLog_SetBusy_Boolean(Game_PopupLog_t*, bool busy_, const ZentuMethod*)
{
    Keep(Text(busy_ ? "SetBusy:True" : "SetBusy:False"));
}
void Game_PopupLog_RefreshSlots(Game_PopupLog_t*, const ZentuMethod*) { Keep(Text("RefreshSlots")); }
