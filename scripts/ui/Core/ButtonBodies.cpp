// VornaEngine.UI.Button with its submit feedback coroutine, and the transition records TransitionColors
// and AnimationTriggers.
#include "scripts/ui/EventSystem/EventSupport.h"

using zentu::vm::ManagedObject;
using zentu::vm::ManagedString;
using zentu::vm::ZentuMethod;

using ButtonRef = VornaEngine_UI_Button_t;
using Feedback = VornaEngine_UI_SubmitFeedbackCoroutine_t;
using Colors = VornaEngine_UI_TransitionColors_t;
using Triggers = VornaEngine_UI_AnimationTriggers_t;
using Sprites = VornaEngine_UI_SpriteState_t;
using Color = VornaEngine_Color_t;

namespace
{
constexpr const char* kNoRewind = "The submit feedback cannot be rewound.";
// The state OnSubmit passes to ApplyStateTransition for the pressed look.
constexpr int32_t kPressedState = 2;

// Turns channels of 0 to 255 into fractions of 1: 200 becomes about 0.784 and 128 about 0.502. The
// float divisor keeps the division from truncating to 0.
Color Channels(int r, int g, int b, int a) { return Color{r / 255.0f, g / 255.0f, b / 255.0f, a / 255.0f}; }
// Asked before each click and once more after a submit's click, since the answer can change in
// between.
bool CanClick(ButtonRef* self)
{
    return CallVirtual_VornaEngine_EventSystems_UIBehaviour_IsActive(self) && CallVirtual_VornaEngine_UI_Selectable_IsInteractable(self);
}
} // namespace

// ---- TransitionColors

#define COLORS_PROPERTY(NAME, FIELD, TYPE, SUFFIX)                                                                             \
    TYPE VornaEngine_UI_TransitionColors_get_##NAME(Colors* self, const ZentuMethod*) { return self->FIELD; }                 \
    void VornaEngine_UI_TransitionColors_set_##NAME##_##SUFFIX(Colors* self, TYPE value_, const ZentuMethod*) { self->FIELD = value_; }

// Each line expands to a getter and a setter for one field; the setter's name ends in the value's
// type. The values are stored as given, with no range check.
COLORS_PROPERTY(normalColor, m_NormalColor, Color, VornaEngine_Color)
COLORS_PROPERTY(highlightedColor, m_HighlightedColor, Color, VornaEngine_Color)
COLORS_PROPERTY(pressedColor, m_PressedColor, Color, VornaEngine_Color)
COLORS_PROPERTY(disabledColor, m_DisabledColor, Color, VornaEngine_Color)
COLORS_PROPERTY(colorMultiplier, m_ColorMultiplier, float, Single)
COLORS_PROPERTY(fadeDuration, m_FadeDuration, float, Single)

Colors VornaEngine_UI_TransitionColors_get_defaultColors(const ZentuMethod*)
{
    Colors colors{};
    colors.m_NormalColor = Channels(255, 255, 255, 255);
    colors.m_HighlightedColor = Channels(245, 245, 245, 255);
    colors.m_PressedColor = Channels(200, 200, 200, 255);
    // The same grey as the pressed colour, told apart by its alpha of about one half.
    colors.m_DisabledColor = Channels(200, 200, 200, 128);
    colors.m_ColorMultiplier = 1.0f;
    // In seconds. Besides being the fade time, this is how long a submitted button keeps its
    // pressed look.
    colors.m_FadeDuration = 0.1f;
    return colors;
}

// ---- SpriteState

#define SPRITES_PROPERTY(NAME, FIELD)                                                                                          \
    VornaEngine_Sprite_t* VornaEngine_UI_SpriteState_get_##NAME(Sprites* self, const ZentuMethod*) { return self->FIELD; }     \
    void VornaEngine_UI_SpriteState_set_##NAME##_VornaEngine_Sprite(Sprites* self, VornaEngine_Sprite_t* value_, const ZentuMethod*) { self->FIELD = value_; }

// Each pair reads and writes a plain pointer, so null can be stored as well as a sprite.
SPRITES_PROPERTY(highlightedSprite, m_HighlightedSprite)
SPRITES_PROPERTY(pressedSprite, m_PressedSprite)
SPRITES_PROPERTY(disabledSprite, m_DisabledSprite)

// ---- AnimationTriggers

void VornaEngine_UI_AnimationTriggers_ctor(Triggers* self, const ZentuMethod*)
{
    Call_System_Object_ctor(self);
    // The four names are starting values; the setters below can replace each of them.
    self->m_NormalTrigger = ui_support::Text("Normal");
    self->m_HighlightedTrigger = ui_support::Text("Highlighted");
    self->m_PressedTrigger = ui_support::Text("Pressed");
    self->m_DisabledTrigger = ui_support::Text("Disabled");
}

#define TRIGGERS_PROPERTY(NAME, FIELD)                                                                                         \
    ManagedString* VornaEngine_UI_AnimationTriggers_get_##NAME(Triggers* self, const ZentuMethod*) { return self->FIELD; }     \
    void VornaEngine_UI_AnimationTriggers_set_##NAME##_String(Triggers* self, ManagedString* value_, const ZentuMethod*) { self->FIELD = value_; }

TRIGGERS_PROPERTY(normalTrigger, m_NormalTrigger)
TRIGGERS_PROPERTY(highlightedTrigger, m_HighlightedTrigger)
TRIGGERS_PROPERTY(pressedTrigger, m_PressedTrigger)
TRIGGERS_PROPERTY(disabledTrigger, m_DisabledTrigger)

// ---- Button

void VornaEngine_UI_Button_ButtonClickEvent_ctor(VornaEngine_UI_Button_ButtonClickEvent_t* self, const ZentuMethod*)
{
    Call_VornaEngine_Events_VornaEvent_ctor(self);
}

void VornaEngine_UI_Button_ctor(ButtonRef* self, const ZentuMethod*)
{
    // Each button gets its own event object, made ahead of the base constructor, so listeners can
    // be added without assigning one first.
    self->m_OnClick = New_VornaEngine_UI_Button_ButtonClickEvent();
    Call_VornaEngine_UI_Selectable_ctor(self);
}
VornaEngine_UI_Button_ButtonClickEvent_t* VornaEngine_UI_Button_get_onClick(ButtonRef* self, const ZentuMethod*) { return self->m_OnClick; }
void VornaEngine_UI_Button_set_onClick_VornaEngine_UI_Button_ButtonClickEvent(ButtonRef* self, VornaEngine_UI_Button_ButtonClickEvent_t* value_, const ZentuMethod*)
{
    // Replaces the whole event, so listeners added to the earlier object are no longer called by
    // this button. InvokeClick expects a non-null event here.
    self->m_OnClick = value_;
}

void VornaEngine_UI_Button_InvokeClick(ButtonRef* self, const ZentuMethod*)
{
    // Pointer clicks and submits both pass through here, so an inactive or non-interactable button
    // raises no click from either.
    if (!CanClick(self))
        return;
    Call_VornaEngine_Events_VornaEvent_Invoke(zentu::gen::NotNull(self->m_OnClick));
}

void VornaEngine_UI_Button_OnPointerClick_VornaEngine_EventSystems_PointerEventData(ButtonRef* self, ui_events::PointerRecord* eventData_, const ZentuMethod*)
{
    // Presses with any other button value are ignored. OnSubmit has no such test and does not read
    // its event data.
    if (zentu::gen::NotNull(eventData_)->m_Button != 0)
        return;
    Call_VornaEngine_UI_Button_InvokeClick(self);
}

// The click, then (when the button is still active and interactable) the pressed look for the fade time.
void VornaEngine_UI_Button_OnSubmit_VornaEngine_EventSystems_BaseEventData(ButtonRef* self, ui_events::EventRecord*, const ZentuMethod*)
{
    Call_VornaEngine_UI_Button_InvokeClick(self);
    // Asked again because a click listener may have deactivated the button or made it
    // non-interactable. In that case neither the pressed look nor the coroutine starts.
    if (!CanClick(self))
        return;
    // The state is passed for display; m_CurrentState is not assigned here, and the coroutine
    // reads it later to restore the look.
    CallVirtual_VornaEngine_UI_Selectable_ApplyStateTransition_VornaEngine_UI_Selectable_SelectableState_Boolean(self, kPressedState, false);
    Call_VornaEngine_MonoBehaviour_StartCoroutine_System_Collections_IEnumerator(self, Call_VornaEngine_UI_Button_FinishSubmitFeedback(self));
}

// Builds the coroutine object and runs none of its steps; the wait begins with the first MoveNext.
zentu::vm::ManagedObject* VornaEngine_UI_Button_FinishSubmitFeedback(ButtonRef* self, const ZentuMethod*)
{
    return reinterpret_cast<zentu::vm::ManagedObject*>(New_VornaEngine_UI_SubmitFeedbackCoroutine_VornaEngine_UI_Button(self));
}

// ---- the submit feedback coroutine

void VornaEngine_UI_SubmitFeedbackCoroutine_ctor_VornaEngine_UI_Button(Feedback* self, ButtonRef* button_, const ZentuMethod*)
{
    Call_System_Object_ctor(self);
    self->m_Button = button_;
}

// The first step reads the fade time; each step below it adds the unscaled frame time and waits a frame;
// then the button shows its current state again.
bool VornaEngine_UI_SubmitFeedbackCoroutine_MoveNext(Feedback* self, const ZentuMethod*)
{
    // m_State is 0 before the first step, 1 while waiting and -1 once finished. A call after the
    // end returns false and does not apply the transition again.
    if (self->m_State == -1)
        return false;
    if (self->m_State == 0)
    {
        // The duration is copied once, so changing the button's colours during the wait does not
        // alter its length.
        self->m_FadeTime = zentu::gen::NotNull(self->m_Button)->m_Colors.m_FadeDuration;
        self->m_ElapsedTime = 0;
        self->m_State = 1;
    }
    // The first step falls through to this test too. With a fade time of 0 the condition fails at
    // once, and the button is restored without waiting a frame.
    if (self->m_ElapsedTime < self->m_FadeTime)
    {
        // Example with a fade time of 0.1 and frames of 0.04: three steps bring the sum to 0.04,
        // 0.08 and 0.12, each returning true, and the fourth restores the button. Unscaled time
        // lets the wait go on while the game's time scale is 0.
        self->m_ElapsedTime += Call_VornaEngine_Time_get_unscaledDeltaTime();
        return true;
    }
    // The state is read now, not when the submit came, so a change during the wait, such as the
    // button being disabled, is what gets shown.
    CallVirtual_VornaEngine_UI_Selectable_ApplyStateTransition_VornaEngine_UI_Selectable_SelectableState_Boolean(self->m_Button, self->m_Button->m_CurrentState, false);
    self->m_State = -1;
    return false;
}
// A null Current makes the engine resume the coroutine on the next frame, which gives MoveNext its
// one step per frame.
ManagedObject* VornaEngine_UI_SubmitFeedbackCoroutine_get_Current(Feedback*, const ZentuMethod*) { return nullptr; }
void VornaEngine_UI_SubmitFeedbackCoroutine_Reset(Feedback*, const ZentuMethod*)
{
    // A finished coroutine is not reused; OnSubmit makes a new one through FinishSubmitFeedback
    // each time.
    zentu::vm::ZentuRaiseException(zentu::vm::ZentuExceptionNewNotSupported(kNoRewind));
}
