// Game.UIPopupList: a drop-down selector. A click builds a temporary list next to the popup (a frame
// sprite, a label per item with its collider and listener, a marker behind the current item) that opens
// with fades and slides; hovering marks an item, pressing picks it, the arrow keys move the mark, Escape or
// losing the selection closes it. The chosen item is `value`; its change callbacks run with `current` set.
//
// Rules kept: picking an item plays the click sounds (`PlaySound` with the `Click` trigger) on the popup's object at
// their volume and the natural pitch.
#include "scripts/corlib/DelegateBodies.h"
#include "scripts/game/ui/InputSupport.h"

using namespace ui;
using zentu::vm::ZentuMethod;
using Sprite = Game::AtlasSprite;
using Listener = Game::EventListener;
using LabelList = System_Collections_Generic_List_1_Game_UILabel_t;
using StringList = System_Collections_Generic_List_1_String_t;

namespace popup_list
{
// Builds, drives and tears down a temporary list of labels beside the popup. A click measures the
// popup, creates root, frame, marker and labels, sizes them to the widest text and only then
// starts the opening tweens. Hover, press and key messages reach the labels through Highlight and
// Select, and a pick goes through the value setter, which notifies listeners. A live listRoot is
// what marks the list as open, and closing clears the shared references at once while the objects
// fade out. Older font, scale and receiver fields are converted when the component is enabled or
// started.
constexpr float kAnimation = 0.15f;
constexpr float kMarkerSlide = 0.1f;
constexpr int32_t kSineOut = 2;
constexpr int32_t kAbove = 1;
constexpr int32_t kAuto = 0;
constexpr int32_t kPopupClickSound = 0; // the sound component's Click trigger
constexpr int32_t kOverflowAutoSize = 2;
constexpr int32_t kPivotTopLeft = 0;

auto* PopupListS() { return Statics_Game_UIPopupList(); }
inline int32_t LabelCount(LabelList* l) { return Call_System_Collections_Generic_List_1_Game_UILabel_get_Count(l); }
inline Label* ItemLabelAt(LabelList* l, int32_t i)
{
    return Call_System_Collections_Generic_List_1_Game_UILabel_get_Item_Int32(l, i);
}
inline int32_t PopupListItemCount(StringList* l)
{
    return l != nullptr ? Call_System_Collections_Generic_List_1_String_get_Count(l) : 0;
}
inline Game::RectBase* AsRect(void* w) { return game::Cast<Game::RectBase>(w); }
inline void Ease(void* tween) { game::Cast<Game::Tweener>(tween)->easing = kSineOut; }

Game::SpriteRecord* SpriteRecordOf(Sprite* sprite) { return sprite != nullptr ? sprite->GetAtlasSprite() : nullptr; }
float AtlasPixelSize(Popup* self) { return self->atlas->pixelSize(); }
// Callers can compare the result with nullptr, since a font that fails the Alive check comes back
// as null.
Game::UIFont* BitmapFontOf(Popup* self) { return Alive(self->bitmapFont) ? self->bitmapFont : nullptr; }
// The popup's dynamic font when it has one, else null.
inline VornaEngine::Font* EngineFontOf(Popup* self) { return Alive(self->engineFont) ? self->engineFont : nullptr; }
} // namespace popup_list
using namespace popup_list;

void Game_UIPopupList_ctor(Popup* self, const ZentuMethod*)
{
    self->fontSize = 16;
    self->items = New_System_Collections_Generic_List_1_String();
    self->labelPadding = V2{4, 4};
    self->textColor = Colour{1, 1, 1, 1};
    self->frameColor = Colour{1, 1, 1, 1};
    self->markerColor = Colour{225.0f / 255.0f, 200.0f / 255.0f, 150.0f / 255.0f, 1.0f};
    self->animateOpening = true;
    self->onChange = NewDelegateList();
    // Has to exist from construction on: OnKey asks for its count even if the list was never
    // opened.
    self->itemLabels = New_System_Collections_Generic_List_1_Game_UILabel();
    self->legacyFunctionName = UI_TEXT(UIPopupList_LegacyMessage);
    Call_VornaEngine_MonoBehaviour_ctor(zentu::gen::Upcast<VornaEngine::MonoBehaviour>(self));
}

ManagedString* Game_UIPopupList_get_value(Popup* self, const ZentuMethod*) { return self->chosenItem; }
void Game_UIPopupList_set_value_String(Popup* self, ManagedString* v, const ZentuMethod*)
{
    // There is no test for an equal value, so setting the same item again runs the callbacks
    // again. Null is stored silently and so clears the choice without a notification.
    self->chosenItem = v;
    if (v != nullptr)
        self->NotifyChange();
}
ManagedString* Game_UIPopupList_get_selection(Popup* self, const ZentuMethod*) { return self->value(); }
void Game_UIPopupList_set_selection_String(Popup* self, ManagedString* v, const ZentuMethod*) { self->set_value(v); }
Game_UIPopupList_LegacyChangeHandler_t* Game_UIPopupList_get_oldSelectionHandler(Popup* self, const ZentuMethod*)
{
    return self->legacyChangeHandler;
}
void Game_UIPopupList_set_oldSelectionHandler_Game_UIPopupList_LegacyChangeHandler(
    Popup* self, Game_UIPopupList_LegacyChangeHandler_t* h, const ZentuMethod*)
{
    self->legacyChangeHandler = h;
}

bool Game_UIPopupList_get_isOpen(Popup* self, const ZentuMethod*) { return Alive(self->listRoot); }
bool Game_UIPopupList_get_hasFont(Popup* self, const ZentuMethod*)
{
    return BitmapFontOf(self) != nullptr || EngineFontOf(self) != nullptr;
}
int32_t Game_UIPopupList_get_effectiveFontSize(Popup* self, const ZentuMethod*)
{
    Game::UIFont* f = BitmapFontOf(self);
    // A bitmap font answers with its own default size and leaves the rest to the scale. With
    // fontSize 16 and a default size of 32 this gives 32, the scale below gives 0.5, and their
    // product is 16 again. With an engine font, or none, the size is fontSize and the scale 1.
    return EngineFontOf(self) != nullptr || f == nullptr ? self->fontSize : f->defaultSize();
}
float Game_UIPopupList_get_effectiveFontScale(Popup* self, const ZentuMethod*)
{
    Game::UIFont* f = BitmapFontOf(self);
    return EngineFontOf(self) != nullptr || f == nullptr ? 1.0f : float(self->fontSize) / float(f->defaultSize());
}

VornaEngine::Object* Game_UIPopupList_get_anyFont(Popup* self, const ZentuMethod*)
{
    if (Alive(self->engineFont))
        return zentu::gen::Upcast<VornaEngine::Object>(self->engineFont);
    if (Alive(self->bitmapFont))
        return zentu::gen::Upcast<VornaEngine::Object>(self->bitmapFont);
    return zentu::gen::Upcast<VornaEngine::Object>(self->legacyFont);
}
void Game_UIPopupList_set_anyFont_VornaEngine_Object(Popup* self, VornaEngine::Object* value, const ZentuMethod*)
{
    // Null is ignored, so this setter cannot remove a font. A font of either kind clears the other
    // two fields, which keeps a single source; an object of another type changes nothing.
    if (value == nullptr)
        return;
    auto* object = zentu::gen::Upcast<zentu::vm::ManagedObject>(value);
    if (auto* engine = As<VornaEngine::Font>(object))
    {
        self->engineFont = engine;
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

bool Game_UIPopupList_get_ownsKeyInput(Popup* self, const ZentuMethod*)
{
    // Key ownership is not stored in the popup but read from the ButtonKeys component on the same
    // object: the popup has the keys when that component is missing or disabled.
    auto* keys = Component<Game::ButtonKeys>(GameObjectOf(self));
    return keys == nullptr || !Enabled(keys);
}
void Game_UIPopupList_set_ownsKeyInput_Boolean(Popup* self, bool owns, const ZentuMethod*)
{
    // Taking the keys disables the ButtonKeys component and giving them back enables it. Without
    // one this does nothing, and the getter keeps answering true.
    if (auto* keys = Component<Game::ButtonKeys>(GameObjectOf(self)))
        zentu::gen::Upcast<VornaEngine::Behaviour>(keys)->set_enabled(!owns);
}

void Game_UIPopupList_NotifyChange(Popup* self, const ZentuMethod*)
{
    PopupListS()->current = self;
    // The older handler runs first and in addition to the list, whereas the message to the older
    // receiver below is sent only when the list is not valid.
    if (self->legacyChangeHandler != nullptr)
        Call_Game_UIPopupList_LegacyChangeHandler_Invoke_String(self->legacyChangeHandler, self->chosenItem);
    if (ListIsValid(self->onChange))
        RunList(self->onChange);
    else if (Alive(self->legacyEventReceiver) && HasText(self->legacyFunctionName))
        Call_VornaEngine_GameObject_SendMessage_String_Object_VornaEngine_SendMessageOptions(
            self->legacyEventReceiver, self->legacyFunctionName, Obj(self->chosenItem), 1);
    PopupListS()->current = nullptr;
}

void Game_UIPopupList_Highlight_Game_UILabel_Boolean(Popup* self, Label* label, bool instant, const ZentuMethod*)
{
    if (!Alive(self->listMarker) || !Alive(label))
        return;
    // While the label is still sliding in, its position is not its final one, so the marker would
    // be sent to the wrong place. The call is dropped, and markedLabel stays as it was.
    auto* sliding = Component<Game::TweenPosition>(GameObjectOf(label));
    if (sliding != nullptr && Enabled(sliding))
        return;
    // Set before the sprite is looked up, so the arrow keys have a starting point even if the
    // marker has no sprite record.
    self->markedLabel = label;
    Game::SpriteRecord* hs = SpriteRecordOf(self->listMarker);
    if (hs == nullptr)
        return;
    const float p = AtlasPixelSize(self);
    const V3 at = LocalPosition(TransformOf(label));
    // Shifts the marker out by its own border so that its inner area lines up with the text, and
    // one unit back in depth. A label at (9, -4, -1) with borders of 3 and 2 and a pixel size of 1
    // gives (6, -2, 0).
    const V3 target{at.x - float(hs->borderLeft) * p, at.y + float(hs->borderTop) * p, at.z + 1.0f};
    if (!instant && self->animateOpening)
    {
        auto* tween = Game::TweenPosition::Begin(GameObjectOf(self->listMarker), kMarkerSlide, target);
        Ease(tween);
    }
    else
        SetLocalPosition(TransformOf(self->listMarker), target);
}

void Game_UIPopupList_Select_Game_UILabel_Boolean(Popup* self, Label* label, bool instant, const ZentuMethod*)
{
    self->Highlight(label, instant);
    Listener* listener = Component<Listener>(GameObjectOf(zentu::gen::NotNull(label)));
    auto* parameter = listener != nullptr ? listener->parameter : nullptr;
    // The parameter is a plain object, so its type is checked before the cast. Without a string
    // the choice is cleared directly and no callback runs.
    if (parameter != nullptr &&
        zentu::gen::IsInstance<ManagedString>(parameter, tween::ClassOf(zentu::gen::kType_System_String)))
        self->set_value(reinterpret_cast<ManagedString*>(parameter));
    else
        self->chosenItem = nullptr;
    // The click sounds of the popup's object, at their volume and the natural pitch.
    ManagedArray* sounds = GameObjectOf(self)->GetComponents(TypeObject(zentu::gen::kType_Game_PlaySound));
    for (int32_t i = 0; i < Length(sounds); ++i)
    {
        auto* sound = At<Game::PlaySound*>(sounds, i);
        if (sound->firingEvent == kPopupClickSound)
            Call_Game_MivuTools_PlayClip_VornaEngine_AudioClip_Single_Single(sound->soundClip, sound->volume, 1.0f);
    }
}

void Game_UIPopupList_OnEntryHover_VornaEngine_GameObject_Boolean(Popup* self, GameObject* go, bool over,
                                                                  const ZentuMethod*)
{
    if (over)
        self->Highlight(Component<Label>(go), false);
}
void Game_UIPopupList_OnEntryPress_VornaEngine_GameObject_Boolean(Popup* self, GameObject* go, bool pressed,
                                                                  const ZentuMethod*)
{
    // The pick happens on press, not on release, and does not close the list itself; closing is
    // left to OnSelect.
    if (pressed)
        self->Select(Component<Label>(go), true);
}

void Game_UIPopupList_OnKey_VornaEngine_KeyCode(Popup* self, int32_t key, const ZentuMethod*)
{
    if (!ActiveBehaviour(self) || !self->ownsKeyInput())
        return;
    // Stays -1 when no label of the list is marked and then counts as 0, so Down goes to the
    // second item and Up does nothing.
    int32_t index = -1;
    for (int32_t i = 0; i < LabelCount(self->itemLabels); ++i)
        if (ItemLabelAt(self->itemLabels, i) == self->markedLabel)
            index = i;
    if (index < 0)
        index = 0;
    // The arrows call Select, so they change the value and run its callbacks at once, not just
    // move the mark. They stop at both ends: with three items, Down at index 2 fails 3 < 3. On a
    // closed list the count is 0 and neither arrow matches.
    if (key == kKeyEscape)
        self->OnSelect(false);
    else if (key == kKeyDown && index + 1 < LabelCount(self->itemLabels))
        self->Select(ItemLabelAt(self->itemLabels, index + 1), false);
    else if (key == kKeyUp && index >= 1)
        self->Select(ItemLabelAt(self->itemLabels, index - 1), false);
}

void Game_UIPopupList_OnSelect_Boolean(Popup* self, bool selected, const ZentuMethod*)
{
    // Closing twice is harmless: without a live root this leaves before it touches the key input.
    if (selected || !Alive(self->listRoot))
        return;
    Call_System_Collections_Generic_List_1_Game_UILabel_Clear(self->itemLabels);
    // Gives the arrow keys back to the ButtonKeys component that OnClick switched off.
    self->set_ownsKeyInput(false);
    auto* root = zentu::gen::Upcast<VornaEngine::Object>(self->listRoot);
    if (self->animateOpening)
    {
        ManagedArray* widgets =
            self->listRoot->GetComponentsInternal(TypeObject(zentu::gen::kType_Game_Widget), true, true, false, false);
        for (int32_t i = 0; i < Length(widgets); ++i)
        {
            auto* w = At<Widget*>(widgets, i);
            Colour c = w->color();
            // Only alpha is changed, so the widgets keep their tint while they fade.
            c.a = 0.0f;
            Ease(Game::TweenColor::Begin(GameObjectOf(w), kAnimation, c));
        }
        // The list stays in the scene for the length of the fade; with its colliders off, it takes
        // no more hover or press messages in that time.
        ManagedArray* colliders = self->listRoot->GetComponentsInternal(
            TypeObject(zentu::gen::kType_VornaEngine_Collider), true, true, false, false);
        for (int32_t i = 0; i < Length(colliders); ++i)
            At<VornaEngine::Collider*>(colliders, i)->set_enabled(false);
        // The delay equals the fade time, so the objects go when they have become invisible.
        Call_VornaEngine_Object_Destroy_VornaEngine_Object_Single(root, kAnimation);
    }
    else
        Call_VornaEngine_Object_Destroy_VornaEngine_Object(root);
    // Cleared without waiting for the delayed destroy: isOpen is false at once, and a click during
    // the fade can build a new list while the old one disappears by itself.
    self->listFrame = nullptr;
    self->listMarker = nullptr;
    self->listRoot = nullptr;
}

void Game_UIPopupList_FadeIn_Game_Widget(Popup*, Widget* w, const ZentuMethod*)
{
    // The colour is read before alpha is set to 0, as it is the goal of the tween. A half
    // transparent widget therefore returns to its half transparency.
    const Colour c = w->color();
    w->set_color(Colour{c.r, c.g, c.b, 0.0f});
    Ease(Game::TweenColor::Begin(GameObjectOf(w), kAnimation, c));
}
void Game_UIPopupList_SlideIn_Game_Widget_Boolean_Single(Popup*, Widget* w, bool placeAbove, float bottom,
                                                         const ZentuMethod*)
{
    Transform* t = TransformOf(w);
    // The laid out position is the goal, so the widget has to be in its final place before this is
    // called. It starts at the same x and z, at the root's own height for a list below, or at
    // bottom for a list above.
    const V3 target = LocalPosition(t);
    SetLocalPosition(t, V3{target.x, placeAbove ? bottom : 0.0f, target.z});
    Ease(Game::TweenPosition::Begin(GameObjectOf(w), kAnimation, target));
}
void Game_UIPopupList_GrowIn_Game_Widget_Boolean_Single(Popup* self, Widget* w, bool placeAbove, float,
                                                        const ZentuMethod*)
{
    // The height of a list with one line, from which the frame opens. With size 16, scale 1 and an
    // inset of 4 this is 24, so a frame 96 high starts at a vertical scale of 0.25. A height of 0
    // starts at scale 1 to avoid the division.
    const float m = float(self->effectiveFontSize()) * self->effectiveFontScale() + 2.0f * self->frameInset;
    const float height = float(w->height());
    Transform* t = TransformOf(w);
    SetLocalScale(t, V3{1.0f, height != 0.0f ? m / height : 1.0f, 1.0f});
    Ease(Game::TweenScale::Begin(GameObjectOf(w), kAnimation, V3{1, 1, 1}));
    if (placeAbove)
    {
        const V3 p = LocalPosition(t);
        SetLocalPosition(t, V3{p.x, p.y - (m - height), p.z});
        Ease(Game::TweenPosition::Begin(GameObjectOf(w), kAnimation, p));
    }
}
void Game_UIPopupList_Animate_Game_Widget_Boolean_Single(Popup* self, Widget* w, bool placeAbove, float bottom,
                                                         const ZentuMethod*)
{
    self->FadeIn(w);
    self->SlideIn(w, placeAbove, bottom);
}

void Game_UIPopupList_OnClick(Popup* self, const ZentuMethod*)
{
    // An open list is among the refusals, so a second click on the popup closes it. In the other
    // cases OnSelect finds no root and does nothing.
    if (!Enabled(self) || !ActiveBehaviour(self) || Alive(self->listRoot) || !Alive(self->atlas) || !self->hasFont() ||
        PopupListItemCount(self->items) == 0)
    {
        self->OnSelect(false);
        return;
    }
    Call_System_Collections_Generic_List_1_Game_UILabel_Clear(self->itemLabels);
    Transform* own = TransformOf(self);
    // The panel is looked up once and kept; it is searched again only when the kept one is no
    // longer alive.
    if (!Alive(self->listPanel))
        self->listPanel = Call_Game_Panel_FindFor_VornaEngine_Transform(own);
    if (!Alive(self->listPanel))
    {
        self->listPanel = nullptr;
        return;
    }
    // Comes after the last check on the panel, so a click that finds none leaves the key input
    // untouched.
    self->set_ownsKeyInput(true);

    Transform* parent = ParentOf(own);
    // Measured relative to the parent because the list root becomes a child of that same parent,
    // so bMin and bMax can be used directly as its local positions.
    const Bounds b = Game::LayoutMath::WidgetBoundsRelative(parent, own, false);
    const V3 bMin{b.m_Center.x - b.m_Extents.x, b.m_Center.y - b.m_Extents.y, b.m_Center.z - b.m_Extents.z};
    const V3 bMax{b.m_Center.x + b.m_Extents.x, b.m_Center.y + b.m_Extents.y, b.m_Center.z + b.m_Extents.z};
    GameObject* root = New_VornaEngine_GameObject_String(UI_TEXT(UIPopupList_ListName));
    self->listRoot = root;
    root->set_layer(LayerOf(GameObjectOf(self)));
    Transform* rt = root->transform();
    rt->set_parent(parent);
    // Position, rotation and scale are set after the parent, since they are local to it. The root
    // starts at the popup's lower left corner, which already fits a list that opens downwards.
    SetLocalPosition(rt, bMin);
    rt->set_localRotation(VornaEngine::Quaternion{0, 0, 0, 1});
    SetLocalScale(rt, V3{1, 1, 1});

    Sprite* frame = Game::MivuTools::AddAtlasSprite(root, self->atlas, self->frameSprite);
    self->listFrame = frame;
    frame->set_pivot(kPivotTopLeft);
    // Asked for the whole panel and not for the new root, as the list has to lie over the panel's
    // other widgets.
    frame->set_depth(Call_Game_MivuTools_NextFreeDepth_VornaEngine_GameObject(GameObjectOf(self->listPanel)));
    frame->set_color(self->frameColor);
    const V4 bp = frame->borderInsets();
    // Kept in the popup because GrowIn runs later and needs the border to work out its starting
    // height.
    self->frameInset = bp.y;
    // Raises the frame by its border, so the inner area begins at the root's origin, from where
    // the labels are counted downwards.
    SetLocalPosition(TransformOf(frame), V3{0, bp.y, 0});

    Sprite* marker = Game::MivuTools::AddAtlasSprite(root, self->atlas, self->markerSprite);
    self->listMarker = marker;
    marker->set_pivot(kPivotTopLeft);
    marker->set_color(self->markerColor);
    Game::SpriteRecord* hs = SpriteRecordOf(marker);
    if (hs == nullptr)
        return;

    Game::UIFont* bitmap = BitmapFontOf(self);
    const float pixel = bitmap != nullptr ? bitmap->pixelScale() : 1.0f;
    const float scale = self->effectiveFontScale();
    const float fontHeight = pixel * float(self->effectiveFontSize());
    const float lineHeight = fontHeight * scale;
    // The label gets the unscaled font size; a bitmap font is brought to the wanted size by the
    // transform's scale further down.
    const int32_t labelSize = bitmap != nullptr ? bitmap->defaultSize() : self->fontSize;
    const bool translate = self->translateItems && Game::Localization::exists();

    // y is the top of the next label and falls by line height plus padding. With 16 and 4, three
    // labels stand at -4, -24 and -44, and y ends at -64, which the frame height and the placement
    // above use later.
    float y = -self->labelPadding.y;
    float widest = 0.0f;
    const int32_t n = PopupListItemCount(self->items);
    for (int32_t i = 0; i < n; ++i)
    {
        ManagedString* item = Call_System_Collections_Generic_List_1_String_get_Item_Int32(self->items, i);
        GameObject* child = Call_Game_MivuTools_CreateChild_VornaEngine_GameObject(root);
        zentu::gen::Upcast<VornaEngine::Object>(child)->set_name(UI_TEXT(UIPopupList_LabelName));
        Label* label = AddComponent<Label>(child);
        label->set_width(100);
        label->set_height(100);
        label->set_depth(Call_Game_MivuTools_NextFreeDepth_VornaEngine_GameObject(root));
        label->set_pivot(kPivotTopLeft);
        label->set_bitmapFont(self->bitmapFont);
        label->set_engineFont(self->engineFont);
        label->set_fontSize(labelSize);
        label->set_fontStyle(self->fontStyle);
        label->set_text(translate ? Game::Localization::instance()->Get(item) : item);
        label->set_color(self->textColor);
        // The z of -1 puts the text in front of the marker, which Highlight sets one unit behind
        // it at 0.
        SetLocalPosition(TransformOf(label), V3{bp.x + self->labelPadding.x, y, -1.0f});
        label->set_overflowMethod(kOverflowAutoSize);
        label->SnapToPixels();
        if (scale != 1.0f)
            SetLocalScale(TransformOf(label), V3{scale, scale, 1.0f});
        widest = std::max(widest, label->measuredSize().x);
        Listener* listener = Game::EventListener::Get(child);
        listener->onHover = New_Game_EventListener_BoolHandler_Object_IntPtr(
            Obj(self), MethodOf(zentu::gen::kToken_Game_UIPopupList_OnEntryHover_VornaEngine_GameObject_Boolean));
        listener->onPress = New_Game_EventListener_BoolHandler_Object_IntPtr(
            Obj(self), MethodOf(zentu::gen::kToken_Game_UIPopupList_OnEntryPress_VornaEngine_GameObject_Boolean));
        // Holds the untranslated item, which Select makes the value. The choice thus stays the
        // same whatever language the label shows.
        listener->parameter = Obj(item);
        // Needs the label's position from above. With nothing chosen the first item is marked but
        // not picked, so opening the list does not change the value.
        if (SameText(item, self->chosenItem) || (i == 0 && IsEmpty(self->chosenItem)))
            self->Highlight(label, true);
        // Added in the order of the items, which OnKey relies on to find the neighbour above or
        // below.
        Call_System_Collections_Generic_List_1_Game_UILabel_Add_T(self->itemLabels, label);
        y -= lineHeight + self->labelPadding.y;
    }

    const float boundsWidth = bMax.x - bMin.x;
    // The list is at least as wide as the popup. At scale 1, a popup of 120 with border 5 and
    // padding 4 leaves 102 for the text; if the widest label is 80, x is 102 and the frame comes
    // out at 120, while a label of 150 makes it 168.
    const float x = std::max(widest, boundsWidth * scale - 2.0f * (bp.x + self->labelPadding.x));
    for (int32_t i = 0; i < LabelCount(self->itemLabels); ++i)
    {
        Label* label = ItemLabelAt(self->itemLabels, i);
        auto* box = Call_Game_MivuTools_EnsureBoxCollider_VornaEngine_GameObject(GameObjectOf(label));
        const V3 centre = box->center();
        // The box is a child of the scaled label, so its sizes are divided by the scale. Its
        // height is the full row step: with line height 16 and padding 4 it covers 2 to -18 around
        // the first label and the next box starts at -18, so no gap is left between rows.
        box->set_center(V3{x / scale * 0.5f, -fontHeight * 0.5f, centre.z});
        box->set_size(V3{x / scale, (lineHeight + self->labelPadding.y) / scale, 1.0f});
    }
    frame->set_width(RoundToInt(x + 2.0f * (bp.x + self->labelPadding.x)));
    // y is negative here, so it adds to the height: with border 5 and y at -64 the frame is 74
    // high.
    frame->set_height(RoundToInt(2.0f * bp.y - y));
    const float ap = AtlasPixelSize(self);
    // Twice the border is added because the marker sticks out on both sides, matching the single
    // border by which Highlight shifts its corner.
    marker->set_width(RoundToInt(x + float(hs->borderLeft) * 2.0f * ap));
    marker->set_height(RoundToInt(lineHeight + float(hs->borderTop) * 2.0f * ap));

    bool placeAbove = self->placement == kAbove;
    if (self->placement == kAuto)
    {
        EventCamera* camera = Game::UICamera::FindCameraForLayer(LayerOf(GameObjectOf(self)));
        if (Alive(camera))
        {
            const V3 vp = camera->cameraComponent()->WorldToViewportPoint(WorldPosition(own));
            // Viewport height runs from 0 at the bottom to 1 at the top, so a popup in the lower
            // half opens upwards. Without a live camera the list opens below.
            placeAbove = vp.y < 0.5f;
        }
    }
    if (self->animateOpening)
    {
        // The top of a line that rests on the frame's lower edge. With line height 16, y at -64
        // and border 5 this is -53, one line above the edge at -69.
        const float bottom = lineHeight + y - bp.y;
        // Started after the layout is complete, because the slides and fades take the present
        // position and colour as their goal.
        self->Animate(marker, placeAbove, bottom);
        for (int32_t i = 0; i < LabelCount(self->itemLabels); ++i)
            self->Animate(ItemLabelAt(self->itemLabels, i), placeAbove, bottom);
        self->FadeIn(frame);
        self->GrowIn(frame, placeAbove, bottom);
    }
    // Lifts the root so that the last row ends at the popup's upper edge: with y at -64 it goes 64
    // above bMax.y. The running slides are not disturbed, as they work in positions local to the
    // root.
    if (placeAbove)
        SetLocalPosition(rt, V3{bMin.x, bMax.y - y, bMin.z});
}

void Game_UIPopupList_OnLocalize_Game_Localization(Popup* self, Game::Localization*, const ZentuMethod*)
{
    // The value is unchanged; the callbacks run again so that listeners can show it in the new
    // language.
    if (self->translateItems)
        self->NotifyChange();
}

void Game_UIPopupList_OnEnable(Popup* self, const ZentuMethod*)
{
    // A valid change list replaces the older receiver, so the two older fields are emptied.
    if (ListIsValid(self->onChange))
    {
        self->legacyEventReceiver = nullptr;
        self->legacyFunctionName = nullptr;
    }
    if (Alive(self->legacyFont))
    {
        // A font that wraps an engine font is unpacked into it along with its style; otherwise it
        // becomes the bitmap font, unless one is already set. The old field is then cleared, so
        // this happens once.
        if (self->legacyFont->wrapsEngineFont())
        {
            self->engineFont = self->legacyFont->wrappedFont();
            self->fontStyle = self->legacyFont->wrappedFontStyle();
            self->engineFontFromBitmap = true;
        }
        else
        {
            if (!Alive(self->bitmapFont))
                self->bitmapFont = self->legacyFont;
            self->engineFontFromBitmap = false;
        }
        self->legacyFont = nullptr;
    }
    // Zero marks the old scale as already converted. It has to run after the old font was moved,
    // since it reads the bitmap font's size, and before the step below that may clear that font. A
    // default size of 20 and a scale of 1.5 give 30.
    if (self->legacyTextScale != 0.0f)
    {
        self->fontSize =
            Alive(self->bitmapFont) ? RoundToInt(float(self->bitmapFont->defaultSize()) * self->legacyTextScale) : 16;
        self->legacyTextScale = 0.0f;
    }
    if (!Alive(self->engineFont) && Alive(self->bitmapFont) && self->bitmapFont->wrapsEngineFont())
    {
        self->engineFont = self->bitmapFont->wrappedFont();
        self->bitmapFont = nullptr;
    }
}

void Game_UIPopupList_OnValidate(Popup* self, const ZentuMethod*)
{
    // The engine font wins unless a live bitmap font is present and the flag says that the engine
    // font was taken from it; then the bitmap font is read again below.
    if (Alive(self->engineFont) && !(Alive(self->bitmapFont) && self->engineFontFromBitmap))
    {
        self->bitmapFont = nullptr;
        return;
    }
    if (Alive(self->bitmapFont))
    {
        if (self->bitmapFont->wrapsEngineFont())
        {
            self->engineFont = self->bitmapFont->wrappedFont();
            self->fontStyle = self->bitmapFont->wrappedFontStyle();
            // The size follows the wrapped font as well, so a fontSize set by hand is replaced
            // here.
            self->fontSize = self->bitmapFont->defaultSize();
            self->engineFontFromBitmap = true;
        }
        else
            self->engineFontFromBitmap = false;
        return;
    }
    self->engineFontFromBitmap = true;
}

void Game_UIPopupList_Start(Popup* self, const ZentuMethod*)
{
    // The older label becomes an ordinary entry of the change list. This comes before the first
    // notification below, so the label already receives the starting value.
    if (Alive(self->legacyTextLabel))
    {
        Call_Game_EventDelegate_Add_System_Collections_Generic_List_1_Game_EventDelegate_Game_EventDelegate(
            self->onChange, New_Game_EventDelegate_VornaEngine_MonoBehaviour_String(
                                zentu::gen::Upcast<VornaEngine::MonoBehaviour>(self->legacyTextLabel),
                                UI_TEXT(UIPopupList_ShowSelection)));
        self->legacyTextLabel = nullptr;
    }
    if (!Playing())
        return;
    // Listeners get a starting value either way: an empty choice takes the first item through the
    // setter, which notifies, and an existing one is announced unchanged. With no choice and no
    // items nothing is sent.
    if (IsEmpty(self->chosenItem) && PopupListItemCount(self->items) > 0)
        self->set_value(Call_System_Collections_Generic_List_1_String_get_Item_Int32(self->items, 0));
    else if (!IsEmpty(self->chosenItem))
        self->NotifyChange();
}

// The older change handler's delegate type: the class library's constructor and chain call.
ZENTU_DELEGATE_CTOR(Game_UIPopupList_LegacyChangeHandler)
void Game_UIPopupList_LegacyChangeHandler_Invoke_String(Game_UIPopupList_LegacyChangeHandler_t* self,
                                                        ManagedString* item, const ZentuMethod*)
{
    corlib::delegates::InvokeChain<void>(ZENTU_DELEGATE_CHAIN(self), item);
}
