// Game.UICallbackLog, a receiver of the toolkit's notifications that keeps the names it was called by (and
// can take itself off or add to the list it is called from), and Game.UICallbackCounter, a callback owner
// that is no script component.
#include "scripts/game/ui/UITweenSupport.h"

using namespace ui;
using zentu::vm::ZentuMethod;
using CallbackLog = Game::UICallbackLog;

namespace ui_callback_log_bodies
{
// Appends the name and a space to the record, so a Ping followed by a Pong leaves "Ping Pong "
// with calls at 2. The space also ends the last entry, which a comparison with the record must
// allow for.
void UICallbackLogRecord(CallbackLog* self, const char* name)
{
    ManagedString* entry = Join(zentu::vm::ZentuStringNewFromCString(name), tween::NewText(" "));
    // The record is null until the first call, so the first entry becomes the record instead of
    // being joined to null.
    self->record = self->record != nullptr ? Join(self->record, entry) : entry;
    ++self->calls;
}
} // namespace ui_callback_log_bodies

using ui_callback_log_bodies::UICallbackLogRecord;

void Game_UICallbackLog_ctor(CallbackLog* self, const ZentuMethod*) { Call_VornaEngine_MonoBehaviour_ctor(self); }
void Game_UICallbackLog_Ping(CallbackLog* self, const ZentuMethod*) { UICallbackLogRecord(self, "Ping"); }
void Game_UICallbackLog_Pong(CallbackLog* self, const ZentuMethod*) { UICallbackLogRecord(self, "Pong"); }
void Game_UICallbackLog_Hidden(CallbackLog* self, const ZentuMethod*) { UICallbackLogRecord(self, "Hidden"); }
void Game_UICallbackLog_RemoveSelf(CallbackLog* self, const ZentuMethod*)
{
    UICallbackLogRecord(self, "RemoveSelf");
    // The handler is built anew from self and this method's token, not kept from when it was
    // added. The call is logged before the removal, so it is recorded even though the handler then
    // leaves the list.
    Game::EventDelegate::Remove(self->list, HandlerOver(self, zentu::gen::kToken_Game_UICallbackLog_RemoveSelf));
}
void Game_UICallbackLog_AppendPong(CallbackLog* self, const ZentuMethod*)
{
    UICallbackLogRecord(self, "AppendPong");
    // The list may be the one that is calling this method, so a later "Pong" in the record shows
    // that the added handler was called.
    Call_Game_EventDelegate_Add_System_Collections_Generic_List_1_Game_EventDelegate_Game_EventDelegate_Handler(
        self->list, HandlerOver(self, zentu::gen::kToken_Game_UICallbackLog_Pong));
}
// Same steps as UICallbackLogRecord, for a name that is already a managed string; the two must
// change together to keep one record format.
void Game_UICallbackLog_Note_String(CallbackLog* self, ManagedString* name_, const ZentuMethod*)
{
    ManagedString* entry = Join(name_, tween::NewText(" "));
    self->record = self->record != nullptr ? Join(self->record, entry) : entry;
    ++self->calls;
}
void Game_UICallbackLog_OnTweenFinished_Game_Tweener(CallbackLog* self, Game::Tweener* tween_, const ZentuMethod*)
{
    // The longer name is logged if the argument is also the static current tweener during the
    // call. A null argument gives the plain name, even when current is null too.
    UICallbackLogRecord(self, tween_ != nullptr && tween_ == Statics_Game_Tweener()->current
                                  ? "OnTweenFinished(current)"
                                  : "OnTweenFinished");
}
void Game_UICallbackLog_OnSpringArrived_Game_SpringPosition(CallbackLog* self, Game::SpringPosition* spring_,
                                                            const ZentuMethod*)
{
    UICallbackLogRecord(self, spring_ != nullptr ? "OnSpringArrived(spring)" : "OnSpringArrived");
}
void Game_UICallbackLog_OnAnimationFinished(CallbackLog* self, const ZentuMethod*)
{
    // With no argument to compare, the entry shows just whether a current animation was set during
    // the call.
    UICallbackLogRecord(self, Statics_Game_ActiveAnimation()->current != nullptr ? "OnAnimationFinished(current)"
                                                                                 : "OnAnimationFinished");
}
void Game_UICallbackLogDerived_ctor(Game::UICallbackLogDerived* self, const ZentuMethod*)
{
    Call_Game_UICallbackLog_ctor(self);
}

void Game_UICallbackCounter_ctor(Game::UICallbackCounter* self, const ZentuMethod*) { Call_System_Object_ctor(self); }
void Game_UICallbackCounter_Count(Game::UICallbackCounter* self, const ZentuMethod*) { ++self->count; }
Handler* Game_UICallbackCounter_MakeHandler(Game::UICallbackCounter* self, const ZentuMethod*)
{
    return HandlerOver(self, zentu::gen::kToken_Game_UICallbackCounter_Count);
}
