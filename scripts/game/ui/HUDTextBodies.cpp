// Game.HUDText (floating texts and numbers that pop in, stay, rise and fade along curves; numbers of one
// sign added within a second merge into one label) and Game.FollowTarget (a UI object kept over a world
// object, its children hidden off screen).
#include <string>

#include "scripts/game/ui/UISupport.h"

using namespace ui;
using zentu::vm::ZentuMethod;

namespace hud_text_bodies
{
using Hud = Game::HUDText;
using HUDTextEntry = Game_HUDText_Entry_t;
using HUDTextEntryList = System_Collections_Generic_List_1_Game_HUDText_Entry_t;
using Label = Game::UILabel;
using Curve = VornaEngine::AnimationCurve;
using Follow = Game::FollowTarget;
using Keyframe = VornaEngine::Keyframe;

int32_t HUDTextEntryCount(HUDTextEntryList* l)
{
    return Call_System_Collections_Generic_List_1_Game_HUDText_Entry_get_Count(l);
}
HUDTextEntry* HUDTextEntryAt(HUDTextEntryList* l, int32_t i)
{
    return Call_System_Collections_Generic_List_1_Game_HUDText_Entry_get_Item_Int32(l, i);
}

// A curve through two keys with straight tangents between them.
Curve* TwoKeyCurve(float t0, float v0, float t1, float v1)
{
    ManagedArray* keys = NewArray(zentu::gen::kType_VornaEngine_Keyframe, 2);
    // Both keys get the slope of the line joining them, which makes the curve straight: (0, 0) to
    // (3, 40) has slope 13.33 and passes 20 at time 1.5. Equal times get slope 0 instead of a
    // division by zero.
    const float slope = t1 != t0 ? (v1 - v0) / (t1 - t0) : 0.0f;
    At<Keyframe>(keys, 0) = Keyframe{t0, v0, slope, slope};
    At<Keyframe>(keys, 1) = Keyframe{t1, v1, slope, slope};
    return New_VornaEngine_AnimationCurve_VornaEngine_KeyframeArray(keys);
}
// The time of a curve's last key; a curve without keys raises the index error.
float LastKeyTime(Curve* c)
{
    ManagedArray* keys = c->keys();
    const int32_t n = keys != nullptr ? Length(keys) : 0;
    if (n == 0)
        tween::RaiseIndexOutOfRange();
    return At<Keyframe>(keys, n - 1).m_Time;
}
ManagedString* NumberText(float v)
{
    const int32_t r = RoundToInt(v);
    ManagedString* digits = IntText(r);
    // The sign is tested after rounding, so -0.3 becomes 0 and gets the positive prefix. Negative
    // numbers bring their own minus.
    return r < 0 ? digits : Join(UI_TEXT(HUDText_PositivePrefix), digits);
}
void SetLabelAlpha(Label* l, float a)
{
    // Only alpha is replaced, so the colour given to Add lasts through the fade.
    Colour c = l->color();
    c.a = a;
    l->set_color(c);
}
} // namespace hud_text_bodies

using namespace hud_text_bodies;

void Game_HUDText_Entry_ctor(HUDTextEntry* self, const ZentuMethod*) { Call_System_Object_ctor(self); }
// An entry has two clocks: the scale curve runs from time, the offset and alpha curves from here.
// Added at 10 with a stay of 2, it pops in from 10 and starts to rise at 12.
float Game_HUDText_Entry_get_movementStart(HUDTextEntry* self, const ZentuMethod*) { return self->time + self->stay; }

void Game_HUDText_ctor(Hud* self, const ZentuMethod*)
{
    Call_VornaEngine_MonoBehaviour_ctor(self);
    self->fontSize = 20;
    self->gradientTopColor = Colour{1, 1, 1, 1};
    self->gradientBottomColor = Colour{0.7f, 0.7f, 0.7f, 1};
    self->effectTint = Colour{0, 0, 0, 1};
    // With these defaults a label reaches full size in 0.25 s; once its stay is over it rises 40
    // units in 3 s, its alpha falling from 1 at 1 s to 0 at 3 s.
    self->offsetCurve = TwoKeyCurve(0, 0, 3, 40);
    self->alphaCurve = TwoKeyCurve(1, 1, 3, 0);
    self->scaleCurve = TwoKeyCurve(0, 0, 0.25f, 1);
    // An entry is in use in one list or waiting in the other. Update moves it to spare when it
    // expires and TakeEntry moves it back, so labels are reused instead of being created for each
    // text.
    self->entries = New_System_Collections_Generic_List_1_Game_HUDText_Entry();
    self->spare = New_System_Collections_Generic_List_1_Game_HUDText_Entry();
}
// The first live font wins: engine font, then bitmap font, then the older field, which is returned
// even when it isn't alive.
VornaEngine::Object* Game_HUDText_get_font(Hud* self, const ZentuMethod*)
{
    if (Alive(self->engineFont))
        return zentu::gen::Upcast<VornaEngine::Object>(self->engineFont);
    if (Alive(self->bitmapFont))
        return zentu::gen::Upcast<VornaEngine::Object>(self->bitmapFont);
    return zentu::gen::Upcast<VornaEngine::Object>(self->legacyFont);
}
void Game_HUDText_set_font_VornaEngine_Object(Hud* self, VornaEngine::Object* value, const ZentuMethod*)
{
    // Null is ignored, so the font can't be cleared through this setter. An object that is neither
    // kind of font also changes nothing.
    if (value == nullptr)
        return;
    auto* object = zentu::gen::Upcast<zentu::vm::ManagedObject>(value);
    if (object->klass == tween::ClassOf(zentu::gen::kType_VornaEngine_Font))
    {
        self->engineFont = game::Cast<VornaEngine::Font>(value);
        self->bitmapFont = nullptr;
        self->legacyFont = nullptr;
    }
    else if (auto* bitmap = As<Game::UIFont>(object))
    {
        self->bitmapFont = bitmap;
        self->engineFont = nullptr;
        self->legacyFont = nullptr;
    }
}
bool Game_HUDText_get_isVisible(Hud* self, const ZentuMethod*) { return HUDTextEntryCount(self->entries) != 0; }

// The older single font field is converted before the first entry exists.
void Game_HUDText_Awake(Hud* self, const ZentuMethod*)
{
    Game::UIFont* legacy = self->legacyFont;
    if (!Alive(legacy))
        return;
    // A legacy font that wraps an engine font replaces whatever engineFont held, and its style
    // comes along. A plain one is used only if no bitmap font is set.
    if (legacy->wrapsEngineFont())
    {
        self->engineFont = legacy->wrappedFont();
        self->fontStyle = legacy->wrappedFontStyle();
        self->usesEngineFont = true;
    }
    else if (!Alive(self->bitmapFont))
    {
        self->bitmapFont = legacy;
        self->usesEngineFont = false;
    }
    // Cleared even if its value wasn't taken over, so the conversion happens once.
    self->legacyFont = nullptr;
}
// The check after the font fields were edited: one font kind is kept.
void Game_HUDText_OnValidate(Hud* self, const ZentuMethod*)
{
    VornaEngine::Font* engine = Alive(self->engineFont) ? self->engineFont : nullptr;
    Game::UIFont* bitmap = Alive(self->bitmapFont) ? self->bitmapFont : nullptr;
    // Both fields are emptied first, so each path below only has to set the one it keeps.
    self->engineFont = nullptr;
    self->bitmapFont = nullptr;
    // When both fonts are set, the kind not in use so far wins, as that is the newly assigned one.
    // With usesEngineFont false the engine font is kept; with it true the bitmap font is taken.
    if (engine != nullptr && (bitmap == nullptr || !self->usesEngineFont))
        self->engineFont = engine;
    else if (bitmap != nullptr)
    {
        // A bitmap font that only wraps an engine font is replaced by the wrapped font with its
        // style and default size, and the flag ends up true below.
        if (!bitmap->wrapsEngineFont())
        {
            self->bitmapFont = bitmap;
            self->usesEngineFont = false;
            return;
        }
        self->engineFont = bitmap->wrappedFont();
        self->fontStyle = bitmap->wrappedFontStyle();
        self->fontSize = bitmap->defaultSize();
    }
    else
        self->engineFont = engine;
    self->usesEngineFont = true;
}

Game_HUDText_Entry_t* Game_HUDText_TakeEntry(Hud* self, const ZentuMethod*)
{
    const float now = RealTime();
    HUDTextEntry* e;
    const int32_t spare = HUDTextEntryCount(self->spare);
    if (spare == 0)
    {
        e = New_Game_HUDText_Entry();
        e->time = now;
        // The label is a child widget of this object, drawn above its siblings.
        GameObject* g = Call_Game_MivuTools_CreateChild_VornaEngine_GameObject(GameObjectOf(self));
        // The look of a label is set only here, at creation. A reused entry keeps the font, size,
        // gradient and effect it was made with; later changes to these fields reach new labels
        // only.
        Label* l = AddComponent<Label>(g);
        l->set_depth(Call_Game_MivuTools_NextFreeDepth_VornaEngine_GameObject(GameObjectOf(self)));
        zentu::gen::Upcast<VornaEngine::Object>(g)->set_name(IntText(self->counter));
        l->set_anyFont(self->font());
        l->set_fontSize(self->fontSize);
        l->set_fontStyle(self->fontStyle);
        l->set_useGradient(self->useGradient);
        l->set_gradientTopColor(self->gradientTopColor);
        l->set_gradientBottomColor(self->gradientBottomColor);
        l->set_effect(self->effect);
        l->set_effectTint(self->effectTint);
        l->set_overflowMethod(2);
        // Starts at the smallest scale Update allows, so the label grows from there instead of
        // appearing at full size.
        SetLocalScale(TransformOf(l), V3{0.001f, 0.001f, 0.001f});
        e->label = l;
        ++self->counter;
    }
    else
    {
        // Taken from the end, so the removal shifts no other entries.
        e = HUDTextEntryAt(self->spare, spare - 1);
        Call_System_Collections_Generic_List_1_Game_HUDText_Entry_RemoveAt_Int32(self->spare, spare - 1);
        e->time = now;
        GameObject* g = GameObjectOf(e->label);
        e->label->set_depth(Call_Game_MivuTools_NextFreeDepth_VornaEngine_GameObject(GameObjectOf(self)));
        // Update deactivated this object when the entry expired, so it must be activated again.
        Game::MivuTools::SetBranchActive(g, true);
        e->offset = 0.0f;
    }
    // Added at the end without regard to order. Its stay isn't set yet, so the caller has to sort
    // the list afterwards.
    Call_System_Collections_Generic_List_1_Game_HUDText_Entry_Add_T(self->entries, e);
    return e;
}
void Game_HUDText_Add_Object_VornaEngine_Color_Single(Hud* self, zentu::vm::ManagedObject* value, Colour colour,
                                                      float stay, const ZentuMethod*)
{
    if (!Enabled(self))
        return;
    const float now = RealTime();
    bool numeric = false;
    float v = 0.0f;
    // Only a boxed float or int counts as a number. A value of another type, a double for
    // instance, is shown through its ToString and never merged.
    if (value != nullptr && value->klass == tween::ClassOf(zentu::gen::kType_System_Single))
    {
        numeric = true;
        v = tween::Unbox<float>(value, zentu::gen::kType_System_Single);
    }
    else if (value != nullptr && value->klass == tween::ClassOf(zentu::gen::kType_System_Int32))
    {
        numeric = true;
        v = float(tween::Unbox<int32_t>(value, zentu::gen::kType_System_Int32));
    }
    if (numeric)
    {
        if (v == 0.0f)
            return;
        for (int32_t i = HUDTextEntryCount(self->entries) - 1; i >= 0; --i)
        {
            HUDTextEntry* e = HUDTextEntryAt(self->entries, i);
            // Skips entries older than a second, texts (their value is 0) and numbers of the other
            // sign. After 5 at time 10, a 3 at 10.4 turns the label into 8; at 11.2 a new label is
            // made. Merging doesn't renew the entry's time, so the second counts from its
            // creation, and the colour and stay of the new call are not used.
            if (e->time + 1.0f < now || e->value == 0.0f || (e->value < 0.0f) != (v < 0.0f))
                continue;
            e->value += v;
            e->label->set_text(NumberText(e->value));
            return;
        }
    }
    else if (value == nullptr)
        zentu::vm::ZentuExceptionRaiseNullReference();
    HUDTextEntry* e = self->TakeEntry();
    // Must be set before the sort below, whose key is time plus stay.
    e->stay = stay;
    Colour c = colour;
    // Invisible until Update applies the alpha curve for the first time.
    c.a = 0.0f;
    e->label->set_color(c);
    // Stays 0 for a text, which marks it as not mergeable for later numbers.
    e->value = v;
    e->label->set_text(numeric ? NumberText(v) : zentu::gen::Upcast<System::Object>(value)->ToString());
    // By the time each entry starts to move (insertion: entries of equal time keep their order).
    const int32_t n = HUDTextEntryCount(self->entries);
    // If the list was in order before, only the new last entry moves: starts of 12 and 15 followed
    // by a new 13 become 12, 13, 15. Update relies on this order for stacking.
    for (int32_t i = 1; i < n; ++i)
    {
        HUDTextEntry* x = HUDTextEntryAt(self->entries, i);
        const float key = x->movementStart();
        int32_t j = i - 1;
        while (j >= 0 && HUDTextEntryAt(self->entries, j)->movementStart() > key)
        {
            Call_System_Collections_Generic_List_1_Game_HUDText_Entry_set_Item_Int32_T(
                self->entries, j + 1, HUDTextEntryAt(self->entries, j));
            --j;
        }
        Call_System_Collections_Generic_List_1_Game_HUDText_Entry_set_Item_Int32_T(self->entries, j + 1, x);
    }
}
void Game_HUDText_Update(Hud* self, const ZentuMethod*)
{
    const float now = Game::UnscaledClock::time();
    // An entry lives until the longest of the three curves has run out, counted from its movement
    // start. With the default curves, time 10 and stay 2, it expires once the clock passes 15.
    const float end = std::fmax(LastKeyTime(self->offsetCurve),
                                std::fmax(LastKeyTime(self->alphaCurve), LastKeyTime(self->scaleCurve)));
    // Backwards, because removing entry i shifts only those already handled.
    for (int32_t i = HUDTextEntryCount(self->entries) - 1; i >= 0; --i)
    {
        HUDTextEntry* e = HUDTextEntryAt(self->entries, i);
        // Negative while the entry is still staying, so the offset and alpha curves are also
        // evaluated before time 0.
        const float t = now - e->movementStart();
        e->offset = self->offsetCurve->Evaluate(t);
        SetLabelAlpha(e->label, self->alphaCurve->Evaluate(t));
        // Kept above zero so that the transform never gets a zero scale.
        const float s = std::fmax(0.001f, self->scaleCurve->Evaluate(now - e->time));
        SetLocalScale(TransformOf(e->label), V3{s, s, s});
        if (t > end)
        {
            Call_System_Collections_Generic_List_1_Game_HUDText_Entry_RemoveAt_Int32(self->entries, i);
            Call_System_Collections_Generic_List_1_Game_HUDText_Entry_Add_T(self->spare, e);
            GameObjectOf(e->label)->SetActive(false);
        }
        else
            e->label->set_enabled(true);
    }
    // Stacks from the last entry, the latest to move, upwards. Each label sits at its own offset
    // or on top of the one below, whichever is higher: with height 20 and the lowest at 0, an
    // offset of 5 gives 20 and an offset of 30 gives 30. This runs after the first loop, so
    // expired entries take no room and the scales are current.
    float y = 0.0f;
    for (int32_t i = HUDTextEntryCount(self->entries) - 1; i >= 0; --i)
    {
        HUDTextEntry* e = HUDTextEntryAt(self->entries, i);
        y = std::fmax(y, e->offset);
        Transform* lt = TransformOf(e->label);
        SetLocalPosition(lt, V3{0, y, 0});
        y += RoundEven(LocalScale(lt).y * float(e->label->fontSize()));
    }
}
void Game_HUDText_OnDisable(Hud* self, const ZentuMethod*)
{
    for (int32_t i = HUDTextEntryCount(self->entries) - 1; i >= 0; --i)
    {
        HUDTextEntry* e = HUDTextEntryAt(self->entries, i);
        // Entries with a live label stay in the list, and Update enables or retires them when the
        // component runs again. One whose label was destroyed is dropped and not kept as a spare,
        // since TakeEntry would use that label.
        if (Alive(e->label))
            e->label->set_enabled(false);
        else
            Call_System_Collections_Generic_List_1_Game_HUDText_Entry_RemoveAt_Int32(self->entries, i);
    }
}

// Follow target.
void Game_FollowTarget_ctor(Follow* self, const ZentuMethod*)
{
    Call_VornaEngine_MonoBehaviour_ctor(self);
    self->hideWhenOffScreen = true;
}
// A hook for subclasses, called with the visibility at the end of every frame step.
void Game_FollowTarget_OnFollowUpdate_Boolean(Follow*, bool, const ZentuMethod*) {}
void Game_FollowTarget_Awake(Follow* self, const ZentuMethod*) { self->cachedTransform = TransformOf(self); }
void Game_FollowTarget_Start(Follow* self, const ZentuMethod*)
{
    if (Alive(self->target))
    {
        // A camera that is already assigned is kept; otherwise one is looked up by layer, the
        // target's for the world and this object's for the UI.
        if (!Alive(self->gameCamera))
            self->gameCamera = Game::MivuTools::CameraForLayer(LayerOf(GameObjectOf(self->target)));
        if (!Alive(self->uiCamera))
            self->uiCamera = Game::MivuTools::CameraForLayer(LayerOf(GameObjectOf(self)));
        // Hides the children and sets isVisible to match, so the first Update that finds the
        // target visible sees a change and shows them.
        self->SetVisible(false);
    }
    else
    {
        Call_VornaEngine_Debug_LogError_Object_VornaEngine_Object(
            zentu::gen::Upcast<System::Object>(UI_TEXT(FollowTarget_NoTarget)), self);
        // Without a target there is nothing to follow, so Update is stopped as well.
        self->set_enabled(false);
    }
}
void Game_FollowTarget_SetVisible_Boolean(Follow* self, bool visible, const ZentuMethod*)
{
    self->isVisible = visible;
    Transform* t = Alive(self->cachedTransform) ? self->cachedTransform : TransformOf(self);
    // The children are switched and not this object itself, because deactivating it would also
    // stop the Update that has to show them again.
    const int32_t n = t->childCount();
    for (int32_t i = 0; i < n; ++i)
        Game::MivuTools::SetBranchActive(zentu::gen::Upcast<VornaEngine::Component>(t->GetChild(i))->gameObject(),
                                         visible);
}
void Game_FollowTarget_Update(Follow* self, const ZentuMethod*)
{
    // If the target or a camera is gone, position and visibility stay as they were and the hook
    // isn't called.
    if (!Alive(self->target) || !Alive(self->gameCamera) || !Alive(self->uiCamera))
        return;
    const V3 p = self->gameCamera->WorldToViewportPoint(WorldPosition(self->target));
    // A point behind a perspective camera can still land within 0 to 1 in x and y, so depth is
    // tested too. An orthographic camera skips that test.
    const bool inFront = p.z > 0.0f || self->gameCamera->orthographic();
    const bool onScreen = p.x > 0.0f && p.x < 1.0f && p.y > 0.0f && p.y < 1.0f;
    // For a point at x = 1.2 in front of the camera, the children are hidden when
    // hideWhenOffScreen is set; otherwise they are shown and placed beyond the edge.
    const bool visible = inFront && (!self->hideWhenOffScreen || onScreen);
    // Children are switched only on a change, which avoids walking every branch each frame.
    if (visible != self->isVisible)
        self->SetVisible(visible);
    if (visible)
    {
        Transform* t = self->cachedTransform;
        // The viewport position is a fraction of the view, so it carries over from the game camera
        // to the UI camera even if their sizes differ.
        SetWorldPosition(t, self->uiCamera->ViewportToWorldPoint(p));
        const V3 local = LocalPosition(t);
        // Rounded down to whole local units, so -3.4 becomes -4, and z is set to 0 in place of the
        // depth brought over from the world point.
        SetLocalPosition(t, V3{std::floor(local.x), std::floor(local.y), 0});
    }
    self->OnFollowUpdate(visible);
}
