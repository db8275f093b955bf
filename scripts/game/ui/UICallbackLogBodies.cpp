// Game.UICallbackLog, a receiver of the toolkit's notifications that keeps the names it was called by (and
// can take itself off or add to the list it is called from), and Game.UICallbackCounter, a callback owner
// that is no script component.
#include "scripts/game/ui/UITweenSupport.h"

using namespace ui;
using zentu::vm::ZentuMethod;
using Log = Game_UICallbackLog_t;

namespace ui_callback_log_bodies
{
void Record(Log* self, const char* name)
{
    ManagedString* entry = Join(zentu::vm::ZentuStringNewFromCString(name), tween::NewText(" "));
    self->record = self->record != nullptr ? Join(self->record, entry) : entry;
    ++self->calls;
}
} // namespace ui_callback_log_bodies

using ui_callback_log_bodies::Record;

void Game_UICallbackLog_ctor(Log* self, const ZentuMethod*) { Call_VornaEngine_MonoBehaviour_ctor(self); }
void Game_UICallbackLog_Ping(Log* self, const ZentuMethod*) { Record(self, "Ping"); }
void Game_UICallbackLog_Pong(Log* self, const ZentuMethod*) { Record(self, "Pong"); }
void Game_UICallbackLog_Hidden(Log* self, const ZentuMethod*) { Record(self, "Hidden"); }
void Game_UICallbackLog_RemoveSelf(Log* self, const ZentuMethod*)
{
    Record(self, "RemoveSelf");
    Call_Game_EventDelegate_Remove_System_Collections_Generic_List_1_Game_EventDelegate_Game_EventDelegate_Handler(
        self->list, HandlerOver(self, zentu::gen::kToken_Game_UICallbackLog_RemoveSelf));
}
void Game_UICallbackLog_AppendPong(Log* self, const ZentuMethod*)
{
    Record(self, "AppendPong");
    Call_Game_EventDelegate_Add_System_Collections_Generic_List_1_Game_EventDelegate_Game_EventDelegate_Handler(
        self->list, HandlerOver(self, zentu::gen::kToken_Game_UICallbackLog_Pong));
}
void Game_UICallbackLog_Note_String(Log* self, ManagedString* name_, const ZentuMethod*)
{
    ManagedString* entry = Join(name_, tween::NewText(" "));
    self->record = self->record != nullptr ? Join(self->record, entry) : entry;
    ++self->calls;
}
void Game_UICallbackLog_OnTweenFinished_Game_Tweener(Log* self, Game_Tweener_t* tween_, const ZentuMethod*)
{
    Record(self, tween_ != nullptr && tween_ == Statics_Game_Tweener()->current ? "OnTweenFinished(current)" : "OnTweenFinished");
}
void Game_UICallbackLog_OnSpringArrived_Game_SpringPosition(Log* self, Game_SpringPosition_t* spring_, const ZentuMethod*)
{
    Record(self, spring_ != nullptr ? "OnSpringArrived(spring)" : "OnSpringArrived");
}
void Game_UICallbackLog_OnAnimationFinished(Log* self, const ZentuMethod*)
{
    Record(self, Statics_Game_ActiveAnimation()->current != nullptr ? "OnAnimationFinished(current)" : "OnAnimationFinished");
}
void Game_UICallbackLogDerived_ctor(Game_UICallbackLogDerived_t* self, const ZentuMethod*) { Call_Game_UICallbackLog_ctor(self); }

void Game_UICallbackCounter_ctor(Game_UICallbackCounter_t* self, const ZentuMethod*) { Call_System_Object_ctor(self); }
void Game_UICallbackCounter_Count(Game_UICallbackCounter_t* self, const ZentuMethod*) { ++self->count; }
Handler* Game_UICallbackCounter_MakeHandler(Game_UICallbackCounter_t* self, const ZentuMethod*)
{
    return HandlerOver(self, zentu::gen::kToken_Game_UICallbackCounter_Count);
}
