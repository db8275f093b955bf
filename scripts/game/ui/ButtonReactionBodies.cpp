// The button reactions: Game.ButtonOffset, ButtonRotation and ButtonScale (a transform tweened on hover and
// press, one body for the three), Game.ButtonActivate, Game.ButtonMessage and ButtonMessageTooltip (named
// messages with a fixed argument list, the tooltip kind repeated while held) and Game.ImageButton.
//
// Departure kept on purpose: an image button with no sprite found ignores presses instead of raising.
#include "scripts/game/ui/EventSupport.h"
#include "scripts/game/ui/UITweenSupport.h"

using namespace ui;
using zentu::vm::ZentuMethod;
using Quaternion = VornaEngine::Quaternion;
using Offset = Game::ButtonOffset;
using Rotation = Game::ButtonRotation;
using ButtonScale = Game::ButtonScale;
using Message = Game::ButtonMessage;
using MessageTooltip = Game::ButtonMessageTooltip;
using ImageButton = Game::ImageButton;

namespace button_reaction_bodies
{
constexpr int32_t kSineInOut = 3;
// The message triggers (the same numbers in both message components).
constexpr int32_t kButtonReactionClick = 0, kMouseOver = 1, kMouseOut = 2, kButtonReactionPress = 3,
                  kButtonReactionRelease = 4, kButtonReactionDoubleClick = 5;
// In seconds of accumulated frame time; the tooltip message goes out only once its timer has
// passed this value.
constexpr float kRepeatInterval = 0.25f;

inline bool Highlighted(const void* self) { return Game::UICamera::IsHighlighted(GameObjectOf(self)); }
inline bool ControllerScheme() { return Statics_Game_UICamera()->currentScheme == kSchemeController; }

// What differs between the three transform reactions: the tween, the captured value and how the hover
// and press values apply to it.
struct OffsetKind
{
    using Self = Offset;
    using Value = V3;
    // Disable looks the tween component up by this type, which is what makes the downcast in
    // SetValue valid.
    static constexpr int32_t kTween = zentu::gen::kType_Game_TweenPosition;
    static Value Capture(Transform* t) { return LocalPosition(t); }
    // The change is added to the rest position: resting at 10, 5, 0 with a change of 2, -2, 0, the
    // target moves to 12, 3, 0.
    static Value Apply(Value rest, V3 change) { return Add(rest, change); }
    static Tweener* Begin(GameObject* go, float duration, Value v)
    {
        return zentu::gen::Upcast<Tweener>(Game::TweenPosition::Begin(go, duration, v));
    }
    static void SetValue(Tweener* t, Value v) { game::Cast<Game::TweenPosition>(t)->set_value(v); }
};
struct RotationKind
{
    using Self = Rotation;
    using Value = Quaternion;
    static constexpr int32_t kTween = zentu::gen::kType_Game_TweenRotation;
    static Value Capture(Transform* t) { return t->localRotation(); }
    // The change is read as Euler angles and multiplied on the right of the rest rotation, so it
    // turns about the axes of the resting object. The order of the factors matters.
    static Value Apply(Value rest, V3 change)
    {
        return Call_VornaEngine_Quaternion_op_Multiply_VornaEngine_Quaternion_VornaEngine_Quaternion(
            rest, Call_VornaEngine_Quaternion_Euler_VornaEngine_Vector3(change));
    }
    static Tweener* Begin(GameObject* go, float duration, Value v)
    {
        return zentu::gen::Upcast<Tweener>(Game::TweenRotation::Begin(go, duration, v));
    }
    static void SetValue(Tweener* t, Value v) { game::Cast<Game::TweenRotation>(t)->set_value(v); }
};
struct ScaleKind
{
    using Self = ButtonScale;
    using Value = V3;
    static constexpr int32_t kTween = zentu::gen::kType_Game_TweenScale;
    static Value Capture(Transform* t) { return LocalScale(t); }
    // The change is a factor on each axis, not an addition: a rest scale of 2 with a change of 1.1
    // gives 2.2. An axis resting at 0 stays at 0.
    static Value Apply(Value rest, V3 change) { return V3{rest.x * change.x, rest.y * change.y, rest.z * change.z}; }
    static Tweener* Begin(GameObject* go, float duration, Value v)
    {
        return zentu::gen::Upcast<Tweener>(Game::TweenScale::Begin(go, duration, v));
    }
    static void SetValue(Tweener* t, Value v) { game::Cast<Game::TweenScale>(t)->set_value(v); }
};

// The rest value is captured once, before the first tween can move the target. Capturing it again
// later could take a half-tweened pose for the resting one, so each handler that starts a tween
// calls this first.
template <typename K>
void ButtonReactionPrepare(typename K::Self* self)
{
    if (self->initialized)
        return;
    self->initialized = true;
    if (!Alive(self->motionTarget))
        self->motionTarget = TransformOf(self);
    self->restValue = K::Capture(self->motionTarget);
}
// K supplies the kind of tween, while duration and easing are handled alike for the three. The
// easing is assigned after Begin because it is set on the tween that Begin returns.
template <typename K>
void TweenTo(typename K::Self* self, typename K::Value v)
{
    Tweener* t = K::Begin(GameObjectOf(self->motionTarget), self->fadeDuration, v);
    t->easing = kSineInOut;
}
// The goal is computed from the rest value and not from the current pose, so repeated hovers do
// not add up.
template <typename K>
void Hover(typename K::Self* self, bool isOver)
{
    if (!Enabled(self))
        return;
    ButtonReactionPrepare<K>(self);
    TweenTo<K>(self, isOver ? K::Apply(self->restValue, self->hoverValue) : self->restValue);
}
// On release the target goes to its hover pose if the object is still highlighted and otherwise to
// rest. A ButtonScale resting at 1 goes to 1.05 when pressed, then to 1.1 or back to 1.
template <typename K>
void Press(typename K::Self* self, bool isPressed)
{
    if (!Enabled(self))
        return;
    ButtonReactionPrepare<K>(self);
    if (isPressed)
        TweenTo<K>(self, K::Apply(self->restValue, self->pressedValue));
    else
        TweenTo<K>(self, Highlighted(self) ? K::Apply(self->restValue, self->hoverValue) : self->restValue);
}
// A deselection always returns to rest, but a selection counts as a hover only under the
// controller scheme.
template <typename K>
void ButtonReactionSelect(typename K::Self* self, bool isSelected)
{
    if (!Enabled(self))
        return;
    if (!isSelected || ControllerScheme())
        Hover<K>(self, isSelected);
}
// An enable that comes before initialisation does nothing, since no rest value has been captured.
// Later ones match the pose to the present highlight.
template <typename K>
void Enable(typename K::Self* self)
{
    if (self->initialized)
        Hover<K>(self, Highlighted(self));
}
// The rest value is applied at once and the tween stopped, so a disabled object is not left
// displaced. The initialized flag stays set, and the next enable works from the same rest value.
template <typename K>
void Disable(typename K::Self* self)
{
    if (!self->initialized || !Alive(self->motionTarget))
        return;
    if (Tweener* t = ComponentOf<Tweener>(GameObjectOf(self->motionTarget), K::kTween))
    {
        K::SetValue(t, self->restValue);
        SetEnabled(t, false);
    }
}

// The send of both message components: to the receiver and its active descendants with the sender object,
// or to the receiver alone with the argument list (the tooltip kind has no fourth number).
template <typename M>
void SendMessageOf(M* self, bool fourthNumber, int32_t intArg4)
{
    if (!HasText(self->messageName))
        return;
    // The fallback to the component's own object is stored in the field, so later sends go there
    // as well.
    if (!Alive(self->messageReceiver))
        self->messageReceiver = GameObjectOf(self);
    GameObject* own = GameObjectOf(self);
    // In this mode the receivers get the sending object as their argument; the numbers and the
    // text are not sent. A null or empty result means that nobody is told.
    if (self->sendToChildren)
    {
        ManagedArray* below = self->messageReceiver->GetComponentsInternal(
            TypeObject(zentu::gen::kType_VornaEngine_Transform), true, true, false, false);
        for (int32_t i = 0; below != nullptr && i < Length(below); ++i)
            SendOptional(GameObjectOf(At<Transform*>(below, i)), self->messageName, own);
        return;
    }
    auto* list = New_System_Collections_ArrayList();
    auto box = [](int32_t v) { return tween::Box<int32_t>(zentu::gen::kType_System_Int32, v); };
    // Receivers must read the list by position: sender, first number, text, second number, third
    // number and, if asked for, the fourth. That makes six entries for ButtonMessage and five for
    // the tooltip kind.
    list->Add(Obj(own));
    list->Add(box(self->intArg1));
    list->Add(Obj(self->textArg));
    list->Add(box(self->intArg2));
    list->Add(box(self->intArg3));
    if (fourthNumber)
        list->Add(box(intArg4));
    SendOptional(self->messageReceiver, self->messageName, list);
}
} // namespace button_reaction_bodies

using namespace button_reaction_bodies;

// The transform family.
void Game_ButtonOffset_ctor(Offset* self, const ZentuMethod*)
{
    Call_VornaEngine_MonoBehaviour_ctor(self);
    self->pressedValue = V3{2.0f, -2.0f, 0.0f};
    self->fadeDuration = 0.2f;
}
void Game_ButtonOffset_Start(Offset* self, const ZentuMethod*) { ButtonReactionPrepare<OffsetKind>(self); }
void Game_ButtonOffset_OnEnable(Offset* self, const ZentuMethod*) { Enable<OffsetKind>(self); }
void Game_ButtonOffset_OnDisable(Offset* self, const ZentuMethod*) { Disable<OffsetKind>(self); }
void Game_ButtonOffset_OnPress_Boolean(Offset* self, bool isPressed_, const ZentuMethod*)
{
    Press<OffsetKind>(self, isPressed_);
}
void Game_ButtonOffset_OnHover_Boolean(Offset* self, bool isOver_, const ZentuMethod*)
{
    Hover<OffsetKind>(self, isOver_);
}
void Game_ButtonOffset_OnSelect_Boolean(Offset* self, bool isSelected_, const ZentuMethod*)
{
    ButtonReactionSelect<OffsetKind>(self, isSelected_);
}

void Game_ButtonRotation_ctor(Rotation* self, const ZentuMethod*)
{
    Call_VornaEngine_MonoBehaviour_ctor(self);
    // This is the identity rotation, which holds the field until the first preparation captures
    // the target's real one.
    self->restValue = Quaternion{0.0f, 0.0f, 0.0f, 1.0f};
    self->fadeDuration = 0.2f;
}
void Game_ButtonRotation_Start(Rotation* self, const ZentuMethod*) { ButtonReactionPrepare<RotationKind>(self); }
void Game_ButtonRotation_OnEnable(Rotation* self, const ZentuMethod*) { Enable<RotationKind>(self); }
void Game_ButtonRotation_OnDisable(Rotation* self, const ZentuMethod*) { Disable<RotationKind>(self); }
void Game_ButtonRotation_OnPress_Boolean(Rotation* self, bool isPressed_, const ZentuMethod*)
{
    Press<RotationKind>(self, isPressed_);
}
void Game_ButtonRotation_OnHover_Boolean(Rotation* self, bool isOver_, const ZentuMethod*)
{
    Hover<RotationKind>(self, isOver_);
}
void Game_ButtonRotation_OnSelect_Boolean(Rotation* self, bool isSelected_, const ZentuMethod*)
{
    ButtonReactionSelect<RotationKind>(self, isSelected_);
}

void Game_ButtonScale_ctor(ButtonScale* self, const ZentuMethod*)
{
    Call_VornaEngine_MonoBehaviour_ctor(self);
    // These are factors on the rest scale. Hovering enlarges by 10 percent and pressing by 5, so
    // pressing a hovered button makes it shrink a little.
    self->hoverValue = V3{1.1f, 1.1f, 1.1f};
    self->pressedValue = V3{1.05f, 1.05f, 1.05f};
    self->fadeDuration = 0.2f;
}
void Game_ButtonScale_Start(ButtonScale* self, const ZentuMethod*) { ButtonReactionPrepare<ScaleKind>(self); }
void Game_ButtonScale_OnEnable(ButtonScale* self, const ZentuMethod*) { Enable<ScaleKind>(self); }
void Game_ButtonScale_OnDisable(ButtonScale* self, const ZentuMethod*) { Disable<ScaleKind>(self); }
void Game_ButtonScale_OnPress_Boolean(ButtonScale* self, bool isPressed_, const ZentuMethod*)
{
    Press<ScaleKind>(self, isPressed_);
}
void Game_ButtonScale_OnHover_Boolean(ButtonScale* self, bool isOver_, const ZentuMethod*)
{
    Hover<ScaleKind>(self, isOver_);
}
void Game_ButtonScale_OnSelect_Boolean(ButtonScale* self, bool isSelected_, const ZentuMethod*)
{
    ButtonReactionSelect<ScaleKind>(self, isSelected_);
}

// ButtonActivate acts whether or not it is enabled.
void Game_ButtonActivate_ctor(Game::ButtonActivate* self, const ZentuMethod*)
{
    Call_VornaEngine_MonoBehaviour_ctor(self);
    self->activeState = true;
}
void Game_ButtonActivate_OnClick(Game::ButtonActivate* self, const ZentuMethod*)
{
    // A click sets the configured state and does not toggle it, so a second click asks for the
    // same state again. Without a live target nothing happens.
    if (Alive(self->activateTarget))
        Game::MivuTools::SetBranchActive(self->activateTarget, self->activeState);
}

// ButtonMessage.
void Game_ButtonMessage_ctor(Message* self, const ZentuMethod*)
{
    Call_VornaEngine_MonoBehaviour_ctor(self);
    self->textArg = zentu::vm::ZentuStringNewFromCString("");
}
// The flag is raised only here, so an OnEnable that runs before Start sends no hover message.
void Game_ButtonMessage_Start(Message* self, const ZentuMethod*) { self->initialized = true; }
void Game_ButtonMessage_OnEnable(Message* self, const ZentuMethod*)
{
    // Enabling again counts as a hover change. With the mouse-out trigger, a button that is not
    // highlighted at that moment sends its message.
    if (self->initialized)
        self->OnHover(Highlighted(self));
}
void Game_ButtonMessage_OnHover_Boolean(Message* self, bool isOver_, const ZentuMethod*)
{
    // firingEvent holds a single trigger, so one component reacts to entering or to leaving, not
    // to both.
    if (Enabled(self) && ((isOver_ && self->firingEvent == kMouseOver) || (!isOver_ && self->firingEvent == kMouseOut)))
        self->Send();
}
void Game_ButtonMessage_OnPress_Boolean(Message* self, bool isPressed_, const ZentuMethod*)
{
    if (Enabled(self) && ((isPressed_ && self->firingEvent == kButtonReactionPress) ||
                          (!isPressed_ && self->firingEvent == kButtonReactionRelease)))
        self->Send();
}
void Game_ButtonMessage_OnSelect_Boolean(Message* self, bool isSelected_, const ZentuMethod*)
{
    // Selection is reported as a hover, so it can fire the mouse-over and mouse-out triggers. A
    // deselection is passed on under each scheme, a selection only under the controller's.
    if (Enabled(self) && (!isSelected_ || ControllerScheme()))
        self->OnHover(isSelected_);
}
void Game_ButtonMessage_OnClick(Message* self, const ZentuMethod*)
{
    if (Enabled(self) && self->firingEvent == kButtonReactionClick)
        self->Send();
}
void Game_ButtonMessage_OnDoubleClick(Message* self, const ZentuMethod*)
{
    if (Enabled(self) && self->firingEvent == kButtonReactionDoubleClick)
        self->Send();
}
// The fourth number is handed over as an argument because the shared template also serves the
// tooltip kind, which has no such field.
void Game_ButtonMessage_Send(Message* self, const ZentuMethod*) { SendMessageOf(self, true, self->intArg4); }

// ButtonMessageTooltip: a press only starts or ends the hold; Update sends.
void Game_ButtonMessageTooltip_ctor(MessageTooltip* self, const ZentuMethod*)
{
    Call_VornaEngine_MonoBehaviour_ctor(self);
    // Press is the default trigger, and it is also the one for which Update advances the hold
    // timer.
    self->firingEvent = kButtonReactionPress;
    self->textArg = zentu::vm::ZentuStringNewFromCString("");
}
void Game_ButtonMessageTooltip_Start(MessageTooltip* self, const ZentuMethod*) { self->initialized = true; }
void Game_ButtonMessageTooltip_OnEnable(MessageTooltip* self, const ZentuMethod*)
{
    if (self->initialized)
        self->OnHover(Highlighted(self));
}
void Game_ButtonMessageTooltip_OnHover_Boolean(MessageTooltip* self, bool isOver_, const ZentuMethod*)
{
    if (Enabled(self) && ((isOver_ && self->firingEvent == kMouseOver) || (!isOver_ && self->firingEvent == kMouseOut)))
        self->Send();
}
void Game_ButtonMessageTooltip_OnPress_Boolean(MessageTooltip* self, bool isPressed_, const ZentuMethod*)
{
    // With the press trigger, pressing makes the comparison true and releasing makes it false, so
    // holding follows the button. A disabled component leaves the flag as it was.
    if (Enabled(self))
        self->holding = self->firingEvent == (isPressed_ ? kButtonReactionPress : kButtonReactionRelease);
}
void Game_ButtonMessageTooltip_OnSelect_Boolean(MessageTooltip* self, bool isSelected_, const ZentuMethod*)
{
    if (Enabled(self) && (!isSelected_ || ControllerScheme()))
        self->OnHover(isSelected_);
}
void Game_ButtonMessageTooltip_OnClick(MessageTooltip* self, const ZentuMethod*)
{
    if (Enabled(self) && self->firingEvent == kButtonReactionClick)
        self->Send();
}
void Game_ButtonMessageTooltip_OnDoubleClick(MessageTooltip* self, const ZentuMethod*)
{
    if (Enabled(self) && self->firingEvent == kButtonReactionDoubleClick)
        self->Send();
}
void Game_ButtonMessageTooltip_Update(MessageTooltip* self, const ZentuMethod*)
{
    // With the press trigger the timer advances whether or not the button is held. After a longer
    // pause it has already passed the interval, so the first message goes out in the first Update
    // after the press.
    if (self->firingEvent == kButtonReactionPress)
        self->holdTimer += VornaEngine::Time::deltaTime();
    if (self->holding && self->holdTimer > kRepeatInterval)
    {
        self->Send();
        // The timer restarts from zero and any excess is dropped. At 0.1 seconds a frame it
        // reaches 0.3 on the third frame, so a held button sends about every 0.3 seconds.
        self->holdTimer = 0.0f;
    }
}
void Game_ButtonMessageTooltip_Send(MessageTooltip* self, const ZentuMethod*) { SendMessageOf(self, false, 0); }

// ImageButton.
void Game_ImageButton_ctor(ImageButton* self, const ZentuMethod*)
{
    Call_VornaEngine_MonoBehaviour_ctor(self);
    self->snapToPixels = true;
}
// The collider alone decides here; the component's own enabled flag is not consulted, and without
// a live collider the answer is false.
bool Game_ImageButton_get_isEnabled(ImageButton* self, const ZentuMethod*)
{
    auto* collider = self->collider();
    return Alive(collider) && collider->enabled();
}
void Game_ImageButton_set_isEnabled_Boolean(ImageButton* self, bool value_, const ZentuMethod*)
{
    auto* collider = self->collider();
    if (!Alive(collider) || collider->enabled() == value_)
        return;
    // The collider is switched first because RefreshImage reads isEnabled back from it to choose
    // the picture.
    collider->set_enabled(value_);
    self->RefreshImage();
}
void Game_ImageButton_OnEnable(ImageButton* self, const ZentuMethod*)
{
    // The children are searched only when no live sprite is assigned. If none is found the field
    // becomes null, which the methods below test before using it.
    if (!Alive(self->targetSprite))
    {
        auto* found = self->GetComponentInChildren(TypeObject(zentu::gen::kType_Game_AtlasSprite));
        self->targetSprite = Alive(found) ? game::Cast<Game::AtlasSprite>(found) : nullptr;
    }
    self->RefreshImage();
}
void Game_ImageButton_OnValidate(ImageButton* self, const ZentuMethod*)
{
    if (!Alive(self->targetSprite))
        return;
    ManagedString* current = self->targetSprite->spriteName();
    // The loop goes over the addresses of the four name fields, so filling in a name changes the
    // component itself. States without a name of their own get the sprite shown now, and names
    // already set are kept.
    for (ManagedString** name : {&self->normalSprite, &self->hoverSprite, &self->pressedSprite, &self->disabledSprite})
        if (!HasText(*name))
            *name = current;
}
void Game_ImageButton_RefreshImage(ImageButton* self, const ZentuMethod*)
{
    if (!Alive(self->targetSprite))
        return;
    // The picture is worked out afresh from the collider and the highlight, so this can be called
    // after a change without knowing which state came before.
    if (self->isEnabled())
        self->ShowSprite(Highlighted(self) ? self->hoverSprite : self->normalSprite);
    else
        self->ShowSprite(self->disabledSprite);
}
void Game_ImageButton_OnHover_Boolean(ImageButton* self, bool isOver_, const ZentuMethod*)
{
    if (self->isEnabled() && Alive(self->targetSprite))
        self->ShowSprite(isOver_ ? self->hoverSprite : self->normalSprite);
}
void Game_ImageButton_OnPress_Boolean(ImageButton* self, bool isPressed_, const ZentuMethod*)
{
    // A release goes through RefreshImage and not straight to the normal sprite, so the result may
    // be the hover, normal or disabled picture, depending on the state at that moment.
    if (isPressed_)
        self->ShowSprite(self->pressedSprite);
    else
        self->RefreshImage();
}
// A press before any sprite was found shows nothing rather than raising on the missing target.
void Game_ImageButton_ShowSprite_String(ImageButton* self, ManagedString* spriteName_, const ZentuMethod*)
{
    if (!Alive(self->targetSprite))
        return;
    Game::Atlas* atlas = self->targetSprite->atlas();
    // A name that the atlas does not contain leaves the present picture in place, so a state
    // without a usable sprite does not blank the button.
    if (!Alive(atlas) || atlas->GetSprite(spriteName_) == nullptr)
        return;
    // The name is changed before snapping so that SnapToPixels works on the new sprite and not on
    // the one it replaces.
    self->targetSprite->set_spriteName(spriteName_);
    if (self->snapToPixels)
        self->targetSprite->SnapToPixels();
}
