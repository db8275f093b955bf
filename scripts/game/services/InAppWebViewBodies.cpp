// Game.InAppWebView: the shown address and insets flag, and how often an address was opened.
#include "Game.gen.h"

using zentu::vm::ZentuMethod;

void Game_InAppWebView_ctor(Game_InAppWebView_t* self, const ZentuMethod*) { Call_VornaEngine_MonoBehaviour_ctor(self); }

void Game_InAppWebView_Open_String_Boolean(Game_InAppWebView_t* self, zentu::vm::ManagedString* url_, bool insets_, const ZentuMethod*)
{
    self->CurrentUrl = url_;
    self->UseInsets = insets_;
    ++self->OpenCount;
}
