// Game.InteractionProbe: a callback target that writes its label into one shared journal, so the order of
// calls across several probes reads in one text, and keeps what the interaction components published.
#include "scripts/game/ui/UITweenSupport.h"

using zentu::vm::ZentuMethod;
using Probe = Game::InteractionProbe;

void Game_InteractionProbe_ctor(Probe* self, const ZentuMethod*) { Call_VornaEngine_MonoBehaviour_ctor(self); }
void Game_InteractionProbe_Record(Probe* self, const ZentuMethod*)
{
    auto* s = Statics_Game_InteractionProbe();
    zentu::vm::ManagedString* entry =
        ui::Join(self->label != nullptr ? self->label : tween::NewText(""), tween::NewText(" "));
    s->journal = s->journal != nullptr ? ui::Join(s->journal, entry) : entry;
    self->seenButton = Statics_Game_Button()->current;
    self->seenTrigger = Statics_Game_EventTrigger()->current;
    ++self->calls;
}
void Game_InteractionProbe_Receive_Object(Probe* self, zentu::vm::ManagedObject* value_, const ZentuMethod*)
{
    self->received = value_;
    self->Record();
}
