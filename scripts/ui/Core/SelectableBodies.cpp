// VornaEngine.UI.Selectable: the state from the pointer, selection and interactability flags, the
// transitions that show it, the navigation search over every enabled selectable, and canvas-group gating.
//
// Departures kept on purpose: the record setters compare records field by field instead of going through
// `SetStruct`; `pointerInside`, `pointerDown` and `holdsSelection` are private properties.
#include "scripts/ui/EventSystem/EventSupport.h"

#include <cmath>
#include <limits>

using zentu::vm::ManagedString;
using zentu::vm::ZentuMethod;
using namespace ui_events;

using SelectableRef = VornaEngine_UI_Selectable_t;
using SelectableList = System_Collections_Generic_List_1_VornaEngine_UI_Selectable_t;
using GroupList = System_Collections_Generic_List_1_VornaEngine_CanvasGroup_t;
using Colors = VornaEngine_UI_TransitionColors_t;
using Sprites = VornaEngine_UI_SpriteState_t;
using Triggers = VornaEngine_UI_AnimationTriggers_t;
using NavRecord = VornaEngine_UI_Navigation_t;
using AxisRecord = VornaEngine_EventSystems_AxisEventData_t;
using Color = VornaEngine_Color_t;
using Vector2 = VornaEngine_Vector2_t;
using Vector3 = VornaEngine_Vector3_t;
using Quaternion = VornaEngine_Quaternion_t;

namespace
{
// UpdateState and OnEnable store only the first three values in m_CurrentState. Disabled is worked
// out in ReapplyState and handed on without being stored.
enum SelectableStateValue : int32_t
{
    kStateNormal = 0,
    kStateHighlighted = 1,
    kStatePressed = 2,
    kStateDisabled = 3
};
// Selects the single effect that ApplyStateTransition and ClearStateInstantly drive; a value not
// listed here shows nothing.
enum TransitionKind : int32_t
{
    kNoTransition = 0,
    kColorTint = 1,
    kSpriteSwap = 2,
    kAnimation = 3
};
// Horizontal and vertical are bits and may be combined: 3 searches both ways. Explicit is matched
// by equality, so 5 would not be explicit but a horizontal search, because 5 & 1 is nonzero.
enum NavigationBits : int32_t
{
    kModeNone = 0,
    kHorizontal = 1,
    kVertical = 2,
    kExplicit = 4
};


// These comparisons let the setters skip a pointless transition. A field added to a record has to
// be added here as well, or a change to that field alone would be dropped by the setter. Floats
// are compared exactly, with no tolerance.
bool SameRecord(const Colors& a, const Colors& b)
{
    auto same = [](const Color& x, const Color& y) { return x.r == y.r && x.g == y.g && x.b == y.b && x.a == y.a; };
    return same(a.m_NormalColor, b.m_NormalColor) && same(a.m_HighlightedColor, b.m_HighlightedColor) && same(a.m_PressedColor, b.m_PressedColor) &&
           same(a.m_DisabledColor, b.m_DisabledColor) && a.m_ColorMultiplier == b.m_ColorMultiplier && a.m_FadeDuration == b.m_FadeDuration;
}
// Sprites are compared by pointer, so another sprite object with the same picture counts as a
// change.
bool SameRecord(const Sprites& a, const Sprites& b)
{
    return a.m_HighlightedSprite == b.m_HighlightedSprite && a.m_PressedSprite == b.m_PressedSprite && a.m_DisabledSprite == b.m_DisabledSprite;
}
bool SameRecord(const NavRecord& a, const NavRecord& b)
{
    return a.m_Mode == b.m_Mode && a.m_SelectOnUp == b.m_SelectOnUp && a.m_SelectOnDown == b.m_SelectOnDown && a.m_SelectOnLeft == b.m_SelectOnLeft &&
           a.m_SelectOnRight == b.m_SelectOnRight;
}

// The class setter's rule: null over null, or a value equal to the current one (its own Equals), is no change.
template <typename T>
bool StoreIfChanged(T*& current, T* value)
{
    // With a current object, its virtual Equals decides, even against a null value. With no
    // current object and a new value, both tests fail and the value is stored. The result tells
    // the caller whether a reapply is due.
    if ((current == nullptr && value == nullptr) ||
        (current != nullptr && CallVirtual_System_Object_Equals_Object(reinterpret_cast<System_Object_t*>(current), ui_support::Obj(value))))
        return false;
    current = value;
    return true;
}

// One list shared by all selectables: OnEnable appends, OnDisable removes, and FindNeighbour walks
// it in that order.
auto* AllSelectables() { return Statics_VornaEngine_UI_Selectable()->s_AllSelectables; }
GameObjectRef* ObjectOf(SelectableRef* self) { return Call_VornaEngine_Component_get_gameObject(self); }
// This and IsInteractable dispatch virtually, so a derived control's override also governs the
// state and the navigation search here.
bool IsActive(SelectableRef* self) { return CallVirtual_VornaEngine_EventSystems_UIBehaviour_IsActive(self); }
bool IsInteractable(SelectableRef* self) { return CallVirtual_VornaEngine_UI_Selectable_IsInteractable(self); }
// Shows the stored state again without recomputing it. Evaluate, below, recomputes it from the
// flags first.
void Reapply(SelectableRef* self, bool instant) { Call_VornaEngine_UI_Selectable_ReapplyState_Boolean(self, instant); }
void Evaluate(SelectableRef* self, EventRecord* record) { Call_VornaEngine_UI_Selectable_EvaluateState_VornaEngine_EventSystems_BaseEventData(self, record); }
} // namespace

void VornaEngine_UI_Selectable_cctor(const ZentuMethod*)
{
    // The list has to exist before the first OnEnable adds to it.
    Statics_VornaEngine_UI_Selectable()->s_AllSelectables = New_System_Collections_Generic_List_1_VornaEngine_UI_Selectable();
}

void VornaEngine_UI_Selectable_ctor(SelectableRef* self, const ZentuMethod*)
{
    // The fields are filled before the base constructor runs, so code reached from there already
    // finds the defaults.
    self->m_Navigation = Call_VornaEngine_UI_Navigation_get_defaultNavigation();
    self->m_Transition = kColorTint;
    self->m_Colors = Call_VornaEngine_UI_TransitionColors_get_defaultColors();
    self->m_SpriteState = Sprites{};
    self->m_AnimationTriggers = New_VornaEngine_UI_AnimationTriggers();
    self->m_Interactable = true;
    // Starts as allowed; OnCanvasGroupChanged is what turns it off when a group forbids
    // interaction.
    self->m_CanvasGroupsAllow = true;
    // Kept for the life of the control so that each canvas-group walk can refill the same list.
    self->m_CanvasGroupScratch = New_System_Collections_Generic_List_1_VornaEngine_CanvasGroup();
    Call_VornaEngine_EventSystems_UIBehaviour_ctor(self);
}

// Hands out the live list, not a copy. It changes as controls are enabled and disabled, and a
// caller that edits it alters what navigation can find.
SelectableList* VornaEngine_UI_Selectable_get_enabledSelectables(const ZentuMethod*) { return AllSelectables(); }

NavRecord VornaEngine_UI_Selectable_get_navigation(SelectableRef* self, const ZentuMethod*) { return self->m_Navigation; }
void VornaEngine_UI_Selectable_set_navigation_VornaEngine_UI_Navigation(SelectableRef* self, NavRecord value_, const ZentuMethod*)
{
    // A caller typically reads the record, edits it and writes it back. Changing m_Mode from 3 to
    // 4 makes the records differ, so the new one is stored and the state reapplied; writing it
    // back unedited does nothing.
    if (SameRecord(self->m_Navigation, value_))
        return;
    self->m_Navigation = value_;
    Reapply(self, false);
}
int32_t VornaEngine_UI_Selectable_get_transition(SelectableRef* self, const ZentuMethod*) { return self->m_Transition; }
void VornaEngine_UI_Selectable_set_transition_VornaEngine_UI_Selectable_Transition(SelectableRef* self, int32_t value_, const ZentuMethod*)
{
    if (self->m_Transition == value_)
        return;
    self->m_Transition = value_;
    Reapply(self, false);
}
Colors VornaEngine_UI_Selectable_get_colors(SelectableRef* self, const ZentuMethod*) { return self->m_Colors; }
void VornaEngine_UI_Selectable_set_colors_VornaEngine_UI_TransitionColors(SelectableRef* self, Colors value_, const ZentuMethod*)
{
    if (SameRecord(self->m_Colors, value_))
        return;
    // The new colours show at once through the reapply, fading over the new m_FadeDuration because
    // the record is stored first.
    self->m_Colors = value_;
    Reapply(self, false);
}
Sprites VornaEngine_UI_Selectable_get_spriteState(SelectableRef* self, const ZentuMethod*) { return self->m_SpriteState; }
void VornaEngine_UI_Selectable_set_spriteState_VornaEngine_UI_SpriteState(SelectableRef* self, Sprites value_, const ZentuMethod*)
{
    if (SameRecord(self->m_SpriteState, value_))
        return;
    self->m_SpriteState = value_;
    Reapply(self, false);
}
Triggers* VornaEngine_UI_Selectable_get_animationTriggers(SelectableRef* self, const ZentuMethod*) { return self->m_AnimationTriggers; }
void VornaEngine_UI_Selectable_set_animationTriggers_VornaEngine_UI_AnimationTriggers(SelectableRef* self, Triggers* value_, const ZentuMethod*)
{
    // Only replacing the object is noticed. Editing the trigger names inside the current object
    // does not pass through here and reapplies nothing.
    if (StoreIfChanged(self->m_AnimationTriggers, value_))
        Reapply(self, false);
}
VornaEngine_UI_Graphic_t* VornaEngine_UI_Selectable_get_transitionTarget(SelectableRef* self, const ZentuMethod*) { return self->m_TransitionTarget; }
void VornaEngine_UI_Selectable_set_transitionTarget_VornaEngine_UI_Graphic(SelectableRef* self, VornaEngine_UI_Graphic_t* value_, const ZentuMethod*)
{
    if (StoreIfChanged(self->m_TransitionTarget, value_))
        Reapply(self, false);
}
bool VornaEngine_UI_Selectable_get_interactable(SelectableRef* self, const ZentuMethod*) { return self->m_Interactable; }
void VornaEngine_UI_Selectable_set_interactable_Boolean(SelectableRef* self, bool value_, const ZentuMethod*)
{
    if (self->m_Interactable == value_)
        return;
    // The stored state is left alone. ReapplyState turns it into Disabled while the flag is off,
    // and the same stored state shows again once the flag is back on.
    self->m_Interactable = value_;
    Reapply(self, false);
}
bool VornaEngine_UI_Selectable_get_pointerInside(SelectableRef* self, const ZentuMethod*) { return self->m_PointerInside; }
// The three flag setters only store. The look follows when a handler calls Evaluate after changing
// a flag.
void VornaEngine_UI_Selectable_set_pointerInside_Boolean(SelectableRef* self, bool value_, const ZentuMethod*) { self->m_PointerInside = value_; }
bool VornaEngine_UI_Selectable_get_pointerDown(SelectableRef* self, const ZentuMethod*) { return self->m_PointerDown; }
void VornaEngine_UI_Selectable_set_pointerDown_Boolean(SelectableRef* self, bool value_, const ZentuMethod*) { self->m_PointerDown = value_; }
bool VornaEngine_UI_Selectable_get_holdsSelection(SelectableRef* self, const ZentuMethod*) { return self->m_HoldsSelection; }
void VornaEngine_UI_Selectable_set_holdsSelection_Boolean(SelectableRef* self, bool value_, const ZentuMethod*) { self->m_HoldsSelection = value_; }

VornaEngine_UI_Image_t* VornaEngine_UI_Selectable_get_image(SelectableRef* self, const ZentuMethod*)
{
    // A checked cast: a target that is some other kind of graphic gives null, and SwapSprite then
    // has no image to work on.
    return reinterpret_cast<VornaEngine_UI_Image_t*>(
        zentu::vm::ZentuObjectIsInstanceOf(ui_support::Obj(self->m_TransitionTarget), zentu::vm::ZentuTypeFromIndex(zentu::gen::kType_VornaEngine_UI_Image)));
}
void VornaEngine_UI_Selectable_set_image_VornaEngine_UI_Image(SelectableRef* self, VornaEngine_UI_Image_t* value_, const ZentuMethod*)
{
    // Unlike the transitionTarget setter, this neither compares nor reapplies, so a new image
    // takes on the state's look at the next transition.
    self->m_TransitionTarget = value_;
}
VornaEngine_Animator_t* VornaEngine_UI_Selectable_get_animator(SelectableRef* self, const ZentuMethod*)
{
    // Looked up on each call and not cached, so an animator added or removed later is noticed.
    return reinterpret_cast<VornaEngine_Animator_t*>(
        Call_VornaEngine_Component_GetComponent_System_Type(self, ui_support::TypeObjectOf(zentu::gen::kType_VornaEngine_Animator)));
}
// Returns the stored state, so a control that is shown as disabled still reports normal,
// highlighted or pressed here.
int32_t VornaEngine_UI_Selectable_get_currentState(SelectableRef* self, const ZentuMethod*) { return self->m_CurrentState; }

// Both the canvas groups and the control's own flag must agree; neither overwrites the other, so
// each can change independently.
bool VornaEngine_UI_Selectable_IsInteractable(SelectableRef* self, const ZentuMethod*) { return self->m_CanvasGroupsAllow && self->m_Interactable; }

// Needs both flags. Dragging off while holding clears m_PointerInside and ends the pressed state;
// dragging back on before release restores it, since m_PointerDown is still set.
bool VornaEngine_UI_Selectable_IsPressed(SelectableRef* self, const ZentuMethod*) { return IsActive(self) && self->m_PointerInside && self->m_PointerDown; }
bool VornaEngine_UI_Selectable_IsPressed_VornaEngine_EventSystems_BaseEventData(SelectableRef* self, EventRecord*, const ZentuMethod*)
{
    return Call_VornaEngine_UI_Selectable_IsPressed(self);
}

bool VornaEngine_UI_Selectable_IsHighlighted_VornaEngine_EventSystems_BaseEventData(SelectableRef* self, EventRecord* eventData_, const ZentuMethod*)
{
    // Pressed and highlighted exclude each other, and an inactive control is neither.
    if (!IsActive(self) || Call_VornaEngine_UI_Selectable_IsPressed(self))
        return false;
    // Holding the selection is enough by itself; the pointer cases below can only add to it.
    bool highlighted = self->m_HoldsSelection;
    auto* pointer = reinterpret_cast<PointerRecord*>(
        zentu::vm::ZentuObjectIsInstanceOf(ui_support::Obj(eventData_), zentu::vm::ZentuTypeFromIndex(zentu::gen::kType_VornaEngine_EventSystems_PointerEventData)));
    // A pointer event tells which object was pressed, so it is judged more finely. Other events,
    // such as a plain selection change, carry no pressed object, and then being under the pointer
    // is enough.
    if (pointer != nullptr)
    {
        GameObjectRef* press = pointer->m_PointerPress;
        GameObjectRef* own = ObjectOf(self);
        // Three cases highlight: pressed here and dragged off; released over the control that was
        // pressed; hovered with nothing pressed. If the press began on another object and is
        // dragged over this one, m_PointerDown is false, m_PointerInside is true and press is
        // neither own nor null, so there is no highlight.
        highlighted |= (self->m_PointerDown && !self->m_PointerInside && Same(press, own)) ||
                       (!self->m_PointerDown && self->m_PointerInside && Same(press, own)) ||
                       (!self->m_PointerDown && self->m_PointerInside && press == nullptr);
    }
    else
        highlighted |= self->m_PointerInside;
    return highlighted;
}

void VornaEngine_UI_Selectable_UpdateState_VornaEngine_EventSystems_BaseEventData(SelectableRef* self, EventRecord* eventData_, const ZentuMethod*)
{
    // Never yields Disabled; that is layered on in ReapplyState.
    if (Call_VornaEngine_UI_Selectable_IsPressed(self))
        self->m_CurrentState = kStatePressed;
    else if (Call_VornaEngine_UI_Selectable_IsHighlighted_VornaEngine_EventSystems_BaseEventData(self, eventData_))
        self->m_CurrentState = kStateHighlighted;
    else
        self->m_CurrentState = kStateNormal;
}

void VornaEngine_UI_Selectable_EvaluateState_VornaEngine_EventSystems_BaseEventData(SelectableRef* self, EventRecord* eventData_, const ZentuMethod*)
{
    // While inactive the stored state is kept, because both tests in UpdateState would fail and
    // turn it into Normal.
    if (IsActive(self))
        Call_VornaEngine_UI_Selectable_UpdateState_VornaEngine_EventSystems_BaseEventData(self, eventData_);
    // Runs even if the state came out the same, so each event handled leads to a transition call.
    Reapply(self, false);
}

// The stored state, shown as Disabled while the control is active but not interactable.
void VornaEngine_UI_Selectable_ReapplyState_Boolean(SelectableRef* self, bool instant_, const ZentuMethod*)
{
    // Works on a local copy so that Disabled does not replace the state to return to.
    int32_t state = self->m_CurrentState;
    if (IsActive(self) && !IsInteractable(self))
        state = kStateDisabled;
    // Virtual, so a derived control can draw its states its own way and still use the state logic
    // here.
    CallVirtual_VornaEngine_UI_Selectable_ApplyStateTransition_VornaEngine_UI_Selectable_SelectableState_Boolean(self, state, instant_);
}

void VornaEngine_UI_Selectable_ApplyStateTransition_VornaEngine_UI_Selectable_SelectableState_Boolean(SelectableRef* self, int32_t state_, bool instant_,
                                                                                                      const ZentuMethod*)
{
    // Starting values, which a state outside 0 to 3 would keep: opaque black and no sprite. Normal
    // also leaves sprite null, so with sprite swapping it takes the override off.
    Color tint{0, 0, 0, 1};
    VornaEngine_Sprite_t* sprite = nullptr;
    ManagedString* trigger = ui_support::Text("");
    Triggers* triggers = self->m_AnimationTriggers;
    switch (state_)
    {
    case kStateNormal:
        tint = self->m_Colors.m_NormalColor;
        // With no trigger object the name becomes null, and FireAnimationTrigger returns on a null
        // name before it needs that object.
        trigger = triggers ? triggers->m_NormalTrigger : nullptr;
        break;
    case kStateHighlighted:
        tint = self->m_Colors.m_HighlightedColor;
        sprite = self->m_SpriteState.m_HighlightedSprite;
        trigger = triggers ? triggers->m_HighlightedTrigger : nullptr;
        break;
    case kStatePressed:
        tint = self->m_Colors.m_PressedColor;
        sprite = self->m_SpriteState.m_PressedSprite;
        trigger = triggers ? triggers->m_PressedTrigger : nullptr;
        break;
    case kStateDisabled:
        tint = self->m_Colors.m_DisabledColor;
        sprite = self->m_SpriteState.m_DisabledSprite;
        trigger = triggers ? triggers->m_DisabledTrigger : nullptr;
        break;
    default:
        break;
    }
    // Nothing is drawn for an object that is inactive in the hierarchy. The stored state is
    // unaffected, and OnEnable applies a state when the control comes back.
    if (!Call_VornaEngine_GameObject_get_activeInHierarchy(ObjectOf(self)))
        return;
    switch (self->m_Transition)
    {
    case kColorTint: {
        // The multiplier scales alpha along with the colour and nothing is clamped here: (0.4,
        // 0.4, 0.4, 0.5) with a multiplier of 2 becomes (0.8, 0.8, 0.8, 1).
        const float m = self->m_Colors.m_ColorMultiplier;
        Call_VornaEngine_UI_Selectable_StartColorFade_VornaEngine_Color_Boolean(self, Color{tint.r * m, tint.g * m, tint.b * m, tint.a * m}, instant_);
        break;
    }
    case kSpriteSwap:
        Call_VornaEngine_UI_Selectable_SwapSprite_VornaEngine_Sprite(self, sprite);
        break;
    case kAnimation:
        Call_VornaEngine_UI_Selectable_FireAnimationTrigger_String(self, trigger);
        break;
    default:
        break;
    }
}

void VornaEngine_UI_Selectable_StartColorFade_VornaEngine_Color_Boolean(SelectableRef* self, Color targetColor_, bool instant_, const ZentuMethod*)
{
    // A target is optional; Awake may have found none, and the tint then has no effect.
    if (!ui_support::Live(self->m_TransitionTarget))
        return;
    // An instant change is a fade of zero length, so both kinds go through the same call.
    Call_VornaEngine_UI_Graphic_FadeColor_VornaEngine_Color_Single_Boolean_Boolean(self->m_TransitionTarget, targetColor_,
                                                                                  instant_ ? 0.0f : self->m_Colors.m_FadeDuration, true, true);
}

void VornaEngine_UI_Selectable_SwapSprite_VornaEngine_Sprite(SelectableRef* self, VornaEngine_Sprite_t* newSprite_, const ZentuMethod*)
{
    VornaEngine_UI_Image_t* image = Call_VornaEngine_UI_Selectable_get_image(self);
    if (!ui_support::Live(image))
        return;
    Call_VornaEngine_UI_Image_set_overrideSprite_VornaEngine_Sprite(image, newSprite_);
}

void VornaEngine_UI_Selectable_FireAnimationTrigger_String(SelectableRef* self, ManagedString* triggername_, const ZentuMethod*)
{
    VornaEngine_Animator_t* animator = Call_VornaEngine_UI_Selectable_get_animator(self);
    // All conditions are checked before any trigger is touched. A missing or zero-length name ends
    // here too, so the earlier triggers are not reset without a new one to set.
    if (!ui_support::Live(animator) || !Call_VornaEngine_Behaviour_get_enabled(animator) || !Call_VornaEngine_Behaviour_get_isActiveAndEnabled(animator) ||
        !ui_support::Live(Call_VornaEngine_Animator_get_runtimeAnimatorController(animator)) || triggername_ == nullptr || triggername_->length == 0)
        return;
    Triggers* triggers = zentu::gen::NotNull(self->m_AnimationTriggers);
    // All four are reset, including the one about to be set, so a request left from an earlier
    // state cannot compete with the new one. SetTrigger therefore has to come last.
    Call_VornaEngine_Animator_ResetTrigger_String(animator, triggers->m_NormalTrigger);
    Call_VornaEngine_Animator_ResetTrigger_String(animator, triggers->m_PressedTrigger);
    Call_VornaEngine_Animator_ResetTrigger_String(animator, triggers->m_HighlightedTrigger);
    Call_VornaEngine_Animator_ResetTrigger_String(animator, triggers->m_DisabledTrigger);
    Call_VornaEngine_Animator_SetTrigger_String(animator, triggername_);
}

void VornaEngine_UI_Selectable_ClearStateInstantly(SelectableRef* self, const ZentuMethod*)
{
    // Forgets pointer and selection, so a control disabled while pressed does not come back
    // pressed. m_CurrentState is not touched; OnEnable recomputes it.
    self->m_PointerInside = false;
    self->m_PointerDown = false;
    self->m_HoldsSelection = false;
    switch (self->m_Transition)
    {
    case kColorTint:
        // Plain white rather than the normal colour, which leaves the target untinted. These calls
        // go straight to the effects and so bypass the active-in-hierarchy check in
        // ApplyStateTransition, which could stop them during OnDisable.
        Call_VornaEngine_UI_Selectable_StartColorFade_VornaEngine_Color_Boolean(self, Color{1, 1, 1, 1}, true);
        break;
    case kSpriteSwap:
        Call_VornaEngine_UI_Selectable_SwapSprite_VornaEngine_Sprite(self, nullptr);
        break;
    case kAnimation:
        // In this mode the trigger object is required, whereas ApplyStateTransition tolerates its
        // absence.
        Call_VornaEngine_UI_Selectable_FireAnimationTrigger_String(self, zentu::gen::NotNull(self->m_AnimationTriggers)->m_NormalTrigger);
        break;
    default:
        break;
    }
}

// ---- navigation

Vector3 VornaEngine_UI_Selectable_EdgePointInDirection_VornaEngine_RectTransform_VornaEngine_Vector2(VornaEngine_RectTransform_t* rect_, Vector2 dir_,
                                                                                                    const ZentuMethod*)
{
    // A transform without a rectangle is searched from its own origin, since FindNeighbour passes
    // this point through TransformPoint.
    if (rect_ == nullptr)
        return Vector3{0, 0, 0};
    if (dir_.x != 0 || dir_.y != 0)
    {
        // Dividing by the longer component stretches the direction until it reaches the border; a
        // zero direction skips this to avoid dividing by zero and yields the centre. For a 100 by
        // 40 rectangle centred on the origin, (0.6, 0.8) becomes (0.75, 1) and the point is (37.5,
        // 20), on the top edge.
        const float longer = std::fmax(std::fabs(dir_.x), std::fabs(dir_.y));
        dir_ = Vector2{dir_.x / longer, dir_.y / longer};
    }
    const VornaEngine_Rect_t r = Call_VornaEngine_RectTransform_get_rect(rect_);
    // Taken from the corner and size because the local origin need not be the middle: m_XMin 0 and
    // width 100 put the centre at x 50, and direction (1, 0) gives x 100.
    const Vector2 centre{r.m_XMin + r.m_Width * 0.5f, r.m_YMin + r.m_Height * 0.5f};
    return Vector3{centre.x + r.m_Width * dir_.x * 0.5f, centre.y + r.m_Height * dir_.y * 0.5f, 0};
}

// The enabled, interactable, navigable selectable with the best cosine-over-distance score in front of
// this one's edge in the direction; the one enabled earlier wins a tie.
SelectableRef* VornaEngine_UI_Selectable_FindNeighbour_VornaEngine_Vector3(SelectableRef* self, Vector3 dir_, const ZentuMethod*)
{
    const float length = std::sqrt(Dot3(dir_, dir_));
    // A direction too short to normalise becomes zero. Each dot product below is then 0, all
    // candidates are skipped and the result is null.
    const Vector3 dir = length > 1e-5f ? Vector3{dir_.x / length, dir_.y / length, dir_.z / length} : Vector3{0, 0, 0};
    VornaEngine_Transform_t* own = Call_VornaEngine_Component_get_transform(self);
    // The direction is in world space but the rectangle is local, so the control's rotation is
    // undone first. For a control turned 90 degrees anticlockwise, world up (0, 1) becomes local
    // (1, 0), its right edge.
    const Vector3 local = Rotated(Inverted(Call_VornaEngine_Transform_get_rotation(own)), dir);
    const Vector3 origin = Call_VornaEngine_Transform_TransformPoint_VornaEngine_Vector3(
        own, Call_VornaEngine_UI_Selectable_EdgePointInDirection_VornaEngine_RectTransform_VornaEngine_Vector2(AsRect(own), Vector2{local.x, local.y}));
    SelectableRef* best = nullptr;
    // Lets the first candidate that lies in front win, whatever its score.
    float bestScore = -std::numeric_limits<float>::infinity();
    SelectableList* all = AllSelectables();
    for (int32_t i = 0; i < Call_System_Collections_Generic_List_1_VornaEngine_UI_Selectable_get_Count(all); ++i)
    {
        SelectableRef* candidate = Call_System_Collections_Generic_List_1_VornaEngine_UI_Selectable_get_Item_Int32(all, i);
        if (candidate == self || !ui_support::Live(candidate))
            continue;
        // Mode none keeps a control from being found by this search. It can still be reached as an
        // explicit neighbour, which Neighbour returns without these tests.
        if (!IsInteractable(candidate) || candidate->m_Navigation.m_Mode == kModeNone)
            continue;
        VornaEngine_Transform_t* theirs = Call_VornaEngine_Component_get_transform(candidate);
        Vector3 centre{0, 0, 0};
        // Distance runs from this control's edge to the candidate's centre, not to its nearest
        // edge. Without a rectangle, the candidate's transform origin stands in for the centre.
        if (VornaEngine_RectTransform_t* rect = AsRect(theirs))
        {
            const VornaEngine_Rect_t r = Call_VornaEngine_RectTransform_get_rect(rect);
            centre = Vector3{r.m_XMin + r.m_Width * 0.5f, r.m_YMin + r.m_Height * 0.5f, 0};
        }
        const Vector3 world = Call_VornaEngine_Transform_TransformPoint_VornaEngine_Vector3(theirs, centre);
        const Vector3 v{world.x - origin.x, world.y - origin.y, world.z - origin.z};
        const float dot = Dot3(dir, v);
        // Drops candidates behind or exactly sideways. A candidate sitting right on the origin has
        // dot 0 and goes too, which keeps the division below from being zero by zero.
        if (dot <= 0)
            continue;
        // Equals the cosine of the angle divided by the distance, with no square root. Searching
        // right, an offset of (100, 0) scores 100 / 10000 = 0.01 and (50, 50) scores 50 / 5000 =
        // 0.01, a tie; (60, 60) scores 60 / 7200, about 0.0083, and loses.
        const float score = dot / Dot3(v, v);
        // Strictly greater, so on a tie the earlier list entry stays; >= would hand it to the
        // later one.
        if (score > bestScore)
        {
            best = candidate;
            bestScore = score;
        }
    }
    return best;
}

namespace
{
SelectableRef* Neighbour(SelectableRef* self, SelectableRef* explicitOne, int32_t bit, Vector3 axis)
{
    const int32_t mode = self->m_Navigation.m_Mode;
    // The explicit neighbour is returned even when null; there is no fallback to searching.
    if (mode == kExplicit)
        return explicitOne;
    // The axis is turned by the control's rotation, so left means the control's own left. With
    // mode 1, left and right search while up and down give null.
    if ((mode & bit) != 0)
        return Call_VornaEngine_UI_Selectable_FindNeighbour_VornaEngine_Vector3(
            self, Rotated(Call_VornaEngine_Transform_get_rotation(Call_VornaEngine_Component_get_transform(self)), axis));
    return nullptr;
}
} // namespace

// OnMove calls these four virtually, so a derived control can replace one direction and keep the
// others.
SelectableRef* VornaEngine_UI_Selectable_FindNeighbourLeft(SelectableRef* self, const ZentuMethod*)
{
    return Neighbour(self, self->m_Navigation.m_SelectOnLeft, kHorizontal, Vector3{-1, 0, 0});
}
SelectableRef* VornaEngine_UI_Selectable_FindNeighbourRight(SelectableRef* self, const ZentuMethod*)
{
    return Neighbour(self, self->m_Navigation.m_SelectOnRight, kHorizontal, Vector3{1, 0, 0});
}
SelectableRef* VornaEngine_UI_Selectable_FindNeighbourUp(SelectableRef* self, const ZentuMethod*)
{
    return Neighbour(self, self->m_Navigation.m_SelectOnUp, kVertical, Vector3{0, 1, 0});
}
SelectableRef* VornaEngine_UI_Selectable_FindNeighbourDown(SelectableRef* self, const ZentuMethod*)
{
    return Neighbour(self, self->m_Navigation.m_SelectOnDown, kVertical, Vector3{0, -1, 0});
}

void VornaEngine_UI_Selectable_MoveSelectionTo_VornaEngine_UI_Selectable_VornaEngine_EventSystems_AxisEventData(SelectableRef*, SelectableRef* sel_,
                                                                                                               AxisRecord* eventData_, const ZentuMethod*)
{
    // The one place where a move's target is checked for being alive and active, which matters for
    // explicit neighbours. If it fails, the selection stays where it is.
    if (!ui_support::Live(sel_) || !IsActive(sel_))
        return;
    Call_VornaEngine_EventSystems_BaseEventData_set_selectedObject_VornaEngine_GameObject(eventData_, ObjectOf(sel_));
}

void VornaEngine_UI_Selectable_OnMove_VornaEngine_EventSystems_AxisEventData(SelectableRef* self, AxisRecord* eventData_, const ZentuMethod*)
{
    SelectableRef* next = nullptr;
    // Directions 0 to 3 are left, up, right and down. Any other value returns before a neighbour
    // is looked up.
    switch (zentu::gen::NotNull(eventData_)->m_MoveDir)
    {
    case 0:
        next = CallVirtual_VornaEngine_UI_Selectable_FindNeighbourLeft(self);
        break;
    case 1:
        next = CallVirtual_VornaEngine_UI_Selectable_FindNeighbourUp(self);
        break;
    case 2:
        next = CallVirtual_VornaEngine_UI_Selectable_FindNeighbourRight(self);
        break;
    case 3:
        next = CallVirtual_VornaEngine_UI_Selectable_FindNeighbourDown(self);
        break;
    default:
        return;
    }
    Call_VornaEngine_UI_Selectable_MoveSelectionTo_VornaEngine_UI_Selectable_VornaEngine_EventSystems_AxisEventData(self, next, eventData_);
}

// ---- pointer and selection handlers

void VornaEngine_UI_Selectable_OnPointerDown_VornaEngine_EventSystems_PointerEventData(SelectableRef* self, PointerRecord* eventData_, const ZentuMethod*)
{
    // Only button 0 counts, here and in OnPointerUp, so other buttons change neither the selection
    // nor the pressed flag.
    if (zentu::gen::NotNull(eventData_)->m_Button != 0)
        return;
    // Selection is requested before m_PointerDown is raised, so an evaluation made during that
    // call does not see this press yet; the Evaluate at the end does. A control that is not
    // interactable skips the selection but still records the press.
    if (IsInteractable(self) && self->m_Navigation.m_Mode != kModeNone)
        Call_VornaEngine_EventSystems_EventSystem_SetSelectedGameObject_VornaEngine_GameObject_VornaEngine_EventSystems_BaseEventData(
            zentu::gen::NotNull(Call_VornaEngine_EventSystems_EventSystem_get_current()), ObjectOf(self), eventData_);
    self->m_PointerDown = true;
    Evaluate(self, eventData_);
}
void VornaEngine_UI_Selectable_OnPointerUp_VornaEngine_EventSystems_PointerEventData(SelectableRef* self, PointerRecord* eventData_, const ZentuMethod*)
{
    if (zentu::gen::NotNull(eventData_)->m_Button != 0)
        return;
    // Cleared before Evaluate, as in the other handlers, because the state is computed from the
    // flags. After a release inside, the pressed test fails and the highlight rules decide.
    self->m_PointerDown = false;
    Evaluate(self, eventData_);
}
void VornaEngine_UI_Selectable_OnPointerEnter_VornaEngine_EventSystems_PointerEventData(SelectableRef* self, PointerRecord* eventData_, const ZentuMethod*)
{
    // No button test: if a press that began here is still held, coming back inside makes the
    // control pressed again.
    self->m_PointerInside = true;
    Evaluate(self, eventData_);
}
void VornaEngine_UI_Selectable_OnPointerExit_VornaEngine_EventSystems_PointerEventData(SelectableRef* self, PointerRecord* eventData_, const ZentuMethod*)
{
    // With the button still held from a press on this control, the result is highlighted rather
    // than normal.
    self->m_PointerInside = false;
    Evaluate(self, eventData_);
}
void VornaEngine_UI_Selectable_OnSelect_VornaEngine_EventSystems_BaseEventData(SelectableRef* self, EventRecord* eventData_, const ZentuMethod*)
{
    self->m_HoldsSelection = true;
    Evaluate(self, eventData_);
}
void VornaEngine_UI_Selectable_OnDeselect_VornaEngine_EventSystems_BaseEventData(SelectableRef* self, EventRecord* eventData_, const ZentuMethod*)
{
    // The highlight can outlast the selection: with a non-pointer event and the pointer still
    // inside, the control stays highlighted.
    self->m_HoldsSelection = false;
    Evaluate(self, eventData_);
}

// Without a current event system there is nothing to select with: nothing happens.
void VornaEngine_UI_Selectable_Select(SelectableRef* self, const ZentuMethod*)
{
    auto* system = Call_VornaEngine_EventSystems_EventSystem_get_current();
    // While m_SelectionGuard is set the request is dropped, not kept for later.
    if (!ui_support::Live(system) || system->m_SelectionGuard)
        return;
    Call_VornaEngine_EventSystems_EventSystem_SetSelectedGameObject_VornaEngine_GameObject_VornaEngine_EventSystems_BaseEventData(
        system, ObjectOf(self), Call_VornaEngine_EventSystems_EventSystem_get_baseEventDataCache(system));
}

// ---- engine messages

void VornaEngine_UI_Selectable_Awake(SelectableRef* self, const ZentuMethod*)
{
    // A target assigned beforehand is kept; otherwise a graphic on the same object is used, if
    // there is one.
    if (!ui_support::Live(self->m_TransitionTarget))
        self->m_TransitionTarget = reinterpret_cast<VornaEngine_UI_Graphic_t*>(
            Call_VornaEngine_Component_GetComponent_System_Type(self, ui_support::TypeObjectOf(zentu::gen::kType_VornaEngine_UI_Graphic)));
}
void VornaEngine_UI_Selectable_OnEnable(SelectableRef* self, const ZentuMethod*)
{
    // Appends without looking for an existing entry, so each enable must be matched by one
    // disable. A control that is disabled and enabled again moves to the end and loses its place
    // in navigation ties.
    Call_System_Collections_Generic_List_1_VornaEngine_UI_Selectable_Add_T(AllSelectables(), self);
    // Only the selection is considered; the pointer flags count again from the next event.
    self->m_CurrentState = self->m_HoldsSelection ? kStateHighlighted : kStateNormal;
    // Instant, so the control appears in its state without fading into it.
    Reapply(self, true);
}
void VornaEngine_UI_Selectable_OnDisable(SelectableRef* self, const ZentuMethod*)
{
    // Removed first, so navigation can no longer find the control while its look is being cleared.
    Call_System_Collections_Generic_List_1_VornaEngine_UI_Selectable_Remove_T(AllSelectables(), self);
    CallVirtual_VornaEngine_UI_Selectable_ClearStateInstantly(self);
}
// Animation can write the fields without going through the setters, so the reapply they would have
// done happens here.
void VornaEngine_UI_Selectable_OnDidApplyAnimationProperties(SelectableRef* self, const ZentuMethod*) { Reapply(self, false); }

// Interaction is allowed unless a group on the way up forbids it; a group that ignores its parents ends
// the walk after the other groups on its transform.
void VornaEngine_UI_Selectable_OnCanvasGroupChanged(SelectableRef* self, const ZentuMethod*)
{
    bool allow = true;
    GroupList* groups = self->m_CanvasGroupScratch;
    // Starts at the control's own transform, so a group beside the control counts as well.
    for (VornaEngine_Transform_t* t = Call_VornaEngine_Component_get_transform(self); t != nullptr; t = Call_VornaEngine_Transform_get_parent(t))
    {
        // Emptied at each level, or groups from the transforms below would be examined again.
        Call_System_Collections_Generic_List_1_VornaEngine_CanvasGroup_Clear(groups);
        ui_support::ComponentList* found = ui_support::ComponentsOf(t, zentu::gen::kType_VornaEngine_CanvasGroup);
        for (int32_t i = 0; i < ui_support::CountOf(found); ++i)
            Call_System_Collections_Generic_List_1_VornaEngine_CanvasGroup_Add_T(groups, reinterpret_cast<VornaEngine_CanvasGroup_t*>(ui_support::At(found, i)));
        // The borrowed list goes back once its entries are copied; found must not be used after
        // this.
        Call_VornaEngine_UI_ComponentListCache_Release_System_Collections_Generic_List_1_VornaEngine_Component(found);
        bool stop = false;
        // Runs through all groups of the transform even after stop is set, so their order does not
        // matter: if the first ignores its parents and the second forbids interaction, the control
        // is still blocked.
        for (int32_t i = 0; i < Call_System_Collections_Generic_List_1_VornaEngine_CanvasGroup_get_Count(groups); ++i)
        {
            VornaEngine_CanvasGroup_t* group = Call_System_Collections_Generic_List_1_VornaEngine_CanvasGroup_get_Item_Int32(groups, i);
            if (!Call_VornaEngine_CanvasGroup_get_interactable(group))
            {
                // Nothing sets allow back to true, so one forbidding group settles the result and
                // the walk can end.
                allow = false;
                stop = true;
            }
            if (Call_VornaEngine_CanvasGroup_get_ignoreParentGroups(group))
                stop = true;
        }
        if (stop)
            break;
    }
    // Reapplies only when the outcome changes; if a nearer group already forbids interaction,
    // changing one further up does nothing. m_Interactable is left alone, so the control's own
    // setting applies again once the groups allow it.
    if (allow != self->m_CanvasGroupsAllow)
    {
        self->m_CanvasGroupsAllow = allow;
        Reapply(self, false);
    }
}
