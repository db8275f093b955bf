// TextRevealEffect: added to a label's object, it takes the label's text and shows it one character more
// at a time on game time (20 characters a second unless set; four times the wait after a line break, '!',
// '.' or '?'), then removes itself. Removing it earlier leaves the text shown so far.
#include "scripts/game/services/GameScript.h"

using namespace game;
using zentu::vm::ZentuMethod;

namespace text_reveal
{

constexpr int32_t kDefaultCharactersPerSecond = 20;
constexpr float kPauseFactor = 4.0f;

bool IsPauseCharacter(char16_t c) { return c == u'\n' || c == u'!' || c == u'.' || c == u'?'; }

void RemoveSelf(Game::TextRevealEffect* self) { Call_VornaEngine_Object_Destroy_VornaEngine_Object(self); }

} // namespace text_reveal

using namespace text_reveal;

void Game_TextRevealEffect_ctor(Game::TextRevealEffect* self, const ZentuMethod*)
{
    self->charactersPerSecond = kDefaultCharactersPerSecond;
    Call_VornaEngine_MonoBehaviour_ctor(self);
}

// The text is taken when the effect is added, so the label shows nothing of it until the first step.
void Game_TextRevealEffect_Awake(Game::TextRevealEffect* self, const ZentuMethod*)
{
    self->label = Component<Game::UILabel>(self);
    if (self->label == nullptr)
        return;
    self->fullText = self->label->text();
    if (self->fullText == nullptr)
        self->fullText = Text("");
    self->shownCount = 0;
    self->waited = 0.0f;
    self->written = Text("");
    self->label->set_text(self->written);
}

float Game_TextRevealEffect_NextDelay(Game::TextRevealEffect* self, const ZentuMethod*)
{
    const float step = 1.0f / static_cast<float>(self->charactersPerSecond > 0 ? self->charactersPerSecond
                                                                               : kDefaultCharactersPerSecond);
    if (self->shownCount > 0 && IsPauseCharacter(self->fullText->chars[self->shownCount - 1]))
        return step * kPauseFactor;
    return step;
}

bool Game_TextRevealEffect_get_finished(Game::TextRevealEffect* self, const ZentuMethod*)
{
    return self->fullText == nullptr || self->shownCount >= self->fullText->length;
}

void Game_TextRevealEffect_Update(Game::TextRevealEffect* self, const ZentuMethod*)
{
    if (!Call_VornaEngine_Object_op_Implicit_VornaEngine_Object(self->label) || self->fullText == nullptr)
    {
        RemoveSelf(self);
        return;
    }
    // Another text was set on the label since the last step: that text is not this effect's to reveal.
    if (!SameText(self->label->text(), self->written))
    {
        RemoveSelf(self);
        return;
    }
    self->waited += VornaEngine::Time::deltaTime();
    const int32_t before = self->shownCount;
    while (self->shownCount < self->fullText->length)
    {
        const float delay = self->NextDelay();
        if (self->waited < delay)
            break;
        self->waited -= delay;
        ++self->shownCount;
    }
    if (self->shownCount != before)
    {
        self->written = self->shownCount >= self->fullText->length
                            ? self->fullText
                            : reinterpret_cast<System::String*>(self->fullText)->Substring(0, self->shownCount);
        self->label->set_text(self->written);
    }
    if (self->finished())
        RemoveSelf(self);
}
