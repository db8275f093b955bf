// The callback log: a script component that receives tween callbacks by message and keeps each, in order,
// as "method:argument" text (the argument's own text, "null" for none).
#include "TweenSupport.h"

using zentu::vm::ZentuMethod;
using namespace tween;

void Game_TweenCallbackLog_cctor(const ZentuMethod*)
{
    Statics_Game_TweenCallbackLog()->entries = New_System_Collections_ArrayList();
}
void Game_TweenCallbackLog_ctor(Game::TweenCallbackLog* self, const ZentuMethod*)
{
    Call_VornaEngine_MonoBehaviour_ctor(self);
}

void Game_TweenCallbackLog_Record_String_Object(ManagedString* method_, ManagedObject* value_, const ZentuMethod*)
{
    ManagedString* argument = value_ == nullptr ? NewText("null") : TextOf(value_);
    Statics_Game_TweenCallbackLog()->entries->Add(Obj(Join(Join(method_, NewText(":")), argument)));
}
void Game_TweenCallbackLog_OnTweenStart_Object(Game::TweenCallbackLog*, ManagedObject* value_, const ZentuMethod*)
{
    Game::TweenCallbackLog::Record(NewText("OnTweenStart"), value_);
}
void Game_TweenCallbackLog_OnTweenUpdate_Object(Game::TweenCallbackLog*, ManagedObject* value_, const ZentuMethod*)
{
    Game::TweenCallbackLog::Record(NewText("OnTweenUpdate"), value_);
}
void Game_TweenCallbackLog_OnTweenComplete_Object(Game::TweenCallbackLog*, ManagedObject* value_, const ZentuMethod*)
{
    Game::TweenCallbackLog::Record(NewText("OnTweenComplete"), value_);
}
