// Game.ButtonKeys (the arrow keys and Tab move the event camera's selection between neighbours; a click can
// move it; one object can take it when enabled) and Game.KeyBinding (a key, with an optional modifier,
// presses and clicks its object or selects it; typing into an input field never fires a binding).
#include "scripts/game/ui/InputSupport.h"

using namespace ui;
using zentu::vm::ZentuMethod;
using Keys = Game::ButtonKeys;
using Binding = Game::KeyBinding;

namespace key_navigation
{
constexpr int32_t kKeyRightControl = 305;
constexpr int32_t kKeyLeftControl = 306;
constexpr int32_t kKeyRightAlt = 307;
constexpr int32_t kKeyLeftAlt = 308;
constexpr int32_t kPressAndClick = 0;
constexpr int32_t kKeyNavigationSelect = 1;

// Selects the neighbour when it is usable; false when it is not.
bool TrySelect(Keys* neighbour)
{
    if (neighbour == nullptr || !ActiveBehaviour(neighbour))
        return false;
    Select(GameObjectOf(neighbour));
    return true;
}
inline bool ShiftHeld() { return KeyHeld(kKeyLeftShift) || KeyHeld(kKeyRightShift); }
} // namespace key_navigation
using namespace key_navigation;

void Game_ButtonKeys_ctor(Keys* self, const ZentuMethod*) { Call_VornaEngine_MonoBehaviour_ctor(self); }

void Game_ButtonKeys_OnEnable(Keys* self, const ZentuMethod*)
{
    if (!self->selectOnEnable)
        return;
    GameObject* selected = SelectedObject();
    if (Alive(selected) && selected->activeInHierarchy())
        return;
    Statics_Game_UICamera()->currentScheme = kSchemeController;
    Select(GameObjectOf(self));
}

void Game_ButtonKeys_OnKey_VornaEngine_KeyCode(Keys* self, int32_t key, const ZentuMethod*)
{
    if (!ActiveBehaviour(self))
        return;
    switch (key)
    {
    case kKeyUp:
        TrySelect(self->upNeighbour);
        break;
    case kKeyDown:
        TrySelect(self->downNeighbour);
        break;
    case kKeyRight:
        TrySelect(self->rightNeighbour);
        break;
    case kKeyLeft:
        TrySelect(self->leftNeighbour);
        break;
    case kKeyTab:
        if (ShiftHeld())
            TrySelect(self->leftNeighbour) || TrySelect(self->upNeighbour) || TrySelect(self->downNeighbour) ||
                TrySelect(self->rightNeighbour);
        else
            TrySelect(self->rightNeighbour) || TrySelect(self->downNeighbour) || TrySelect(self->upNeighbour) ||
                TrySelect(self->leftNeighbour);
        break;
    default:
        break;
    }
}

void Game_ButtonKeys_OnClick(Keys* self, const ZentuMethod*)
{
    if (ActiveBehaviour(self))
        TrySelect(self->clickSelects);
}

void Game_KeyBinding_ctor(Binding* self, const ZentuMethod*) { Call_VornaEngine_MonoBehaviour_ctor(self); }

void Game_KeyBinding_Start(Binding* self, const ZentuMethod*)
{
    Input* input = Component<Input>(GameObjectOf(self));
    self->onInputField = input != nullptr;
    if (input != nullptr)
        AddHandler(input->submitHandlers, self, zentu::gen::kToken_Game_KeyBinding_OnInputSubmit);
}

void Game_KeyBinding_OnInputSubmit(Binding* self, const ZentuMethod*)
{
    if (Statics_Game_UICamera()->currentKey == self->boundKey && self->IsModifierHeld())
        self->ignoreNextRelease = true;
}

bool Game_KeyBinding_IsModifierHeld(Binding* self, const ZentuMethod*)
{
    switch (self->modifierKey)
    {
    case 0:
        return true;
    case 1:
        return ShiftHeld();
    case 2:
        return KeyHeld(kKeyLeftControl) || KeyHeld(kKeyRightControl);
    case 3:
        return KeyHeld(kKeyLeftAlt) || KeyHeld(kKeyRightAlt);
    default:
        return false;
    }
}

void Game_KeyBinding_Update(Binding* self, const ZentuMethod*)
{
    if (self->boundKey == 0 || !self->IsModifierHeld())
        return;
    auto* s = Statics_Game_UICamera();
    GameObject* own = GameObjectOf(self);
    if (self->keyAction == kKeyNavigationSelect)
    {
        if (!KeyUp(self->boundKey))
            return;
        if (!self->onInputField || (!self->ignoreNextRelease && !s->inputHasFocus))
            Select(own);
        if (self->onInputField)
            self->ignoreNextRelease = false;
        return;
    }
    if (self->keyAction != kPressAndClick || s->inputHasFocus)
        return;
    TouchState* touch = s->controllerTouch;
    s->currentTouch = touch;
    s->currentScheme = kSchemeController;
    touch->currentTarget = own;
    if (KeyDown(self->boundKey))
        UI_NOTIFY(own, OnPress, tween::BoxBool(true));
    if (KeyUp(self->boundKey))
    {
        UI_NOTIFY(own, OnPress, tween::BoxBool(false));
        UI_NOTIFY(own, OnClick, nullptr);
    }
    touch->currentTarget = nullptr;
}
