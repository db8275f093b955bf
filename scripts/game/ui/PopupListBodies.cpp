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
using Sprite = Game_AtlasSprite_t;
using Listener = Game_EventListener_t;
using LabelList = System_Collections_Generic_List_1_Game_UILabel_t;
using StringList = System_Collections_Generic_List_1_String_t;

namespace popup_list
{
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
inline Game_RectBase_t* AsRect(void* w) { return reinterpret_cast<Game_RectBase_t*>(w); }
inline void Ease(void* tween) { reinterpret_cast<Game_Tweener_t*>(tween)->easing = kSineOut; }

Game_SpriteRecord_t* SpriteRecordOf(Sprite* sprite)
{
    return sprite != nullptr ? Call_Game_AtlasSprite_GetAtlasSprite(sprite) : nullptr;
}
float AtlasPixelSize(Popup* self) { return Call_Game_Atlas_get_pixelSize(self->atlas); }
Game_UIFont_t* BitmapFontOf(Popup* self) { return Alive(self->bitmapFont) ? self->bitmapFont : nullptr; }
// The popup's dynamic font when it has one, else null.
inline VornaEngine_Font_t* EngineFontOf(Popup* self) { return Alive(self->engineFont) ? self->engineFont : nullptr; }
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
    self->itemLabels = New_System_Collections_Generic_List_1_Game_UILabel();
    self->legacyFunctionName = UI_TEXT(UIPopupList_LegacyMessage);
    Call_VornaEngine_MonoBehaviour_ctor(reinterpret_cast<VornaEngine_MonoBehaviour_t*>(self));
}

ManagedString* Game_UIPopupList_get_value(Popup* self, const ZentuMethod*) { return self->chosenItem; }
void Game_UIPopupList_set_value_String(Popup* self, ManagedString* v, const ZentuMethod*)
{
    self->chosenItem = v;
    if (v != nullptr)
        Call_Game_UIPopupList_NotifyChange(self);
}
ManagedString* Game_UIPopupList_get_selection(Popup* self, const ZentuMethod*)
{
    return Call_Game_UIPopupList_get_value(self);
}
void Game_UIPopupList_set_selection_String(Popup* self, ManagedString* v, const ZentuMethod*)
{
    Call_Game_UIPopupList_set_value_String(self, v);
}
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
    Game_UIFont_t* f = BitmapFontOf(self);
    return EngineFontOf(self) != nullptr || f == nullptr ? self->fontSize : Call_Game_UIFont_get_defaultSize(f);
}
float Game_UIPopupList_get_effectiveFontScale(Popup* self, const ZentuMethod*)
{
    Game_UIFont_t* f = BitmapFontOf(self);
    return EngineFontOf(self) != nullptr || f == nullptr
               ? 1.0f
               : float(self->fontSize) / float(Call_Game_UIFont_get_defaultSize(f));
}

VornaEngine_Object_t* Game_UIPopupList_get_anyFont(Popup* self, const ZentuMethod*)
{
    if (Alive(self->engineFont))
        return reinterpret_cast<VornaEngine_Object_t*>(self->engineFont);
    if (Alive(self->bitmapFont))
        return reinterpret_cast<VornaEngine_Object_t*>(self->bitmapFont);
    return reinterpret_cast<VornaEngine_Object_t*>(self->legacyFont);
}
void Game_UIPopupList_set_anyFont_VornaEngine_Object(Popup* self, VornaEngine_Object_t* value, const ZentuMethod*)
{
    if (value == nullptr)
        return;
    auto* object = reinterpret_cast<zentu::vm::ManagedObject*>(value);
    if (auto* engine = As<VornaEngine_Font_t>(object))
    {
        self->engineFont = engine;
        self->bitmapFont = nullptr;
        self->legacyFont = nullptr;
    }
    else if (auto* bitmap = As<Game_UIFont_t>(object))
    {
        self->bitmapFont = bitmap;
        self->engineFont = nullptr;
        self->legacyFont = nullptr;
    }
}

bool Game_UIPopupList_get_ownsKeyInput(Popup* self, const ZentuMethod*)
{
    auto* keys = Component<Game_ButtonKeys_t>(GameObjectOf(self));
    return keys == nullptr || !Enabled(keys);
}
void Game_UIPopupList_set_ownsKeyInput_Boolean(Popup* self, bool owns, const ZentuMethod*)
{
    if (auto* keys = Component<Game_ButtonKeys_t>(GameObjectOf(self)))
        Call_VornaEngine_Behaviour_set_enabled_Boolean(reinterpret_cast<VornaEngine_Behaviour_t*>(keys), !owns);
}

void Game_UIPopupList_NotifyChange(Popup* self, const ZentuMethod*)
{
    PopupListS()->current = self;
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
    auto* sliding = Component<Game_TweenPosition_t>(GameObjectOf(label));
    if (sliding != nullptr && Enabled(sliding))
        return;
    self->markedLabel = label;
    Game_SpriteRecord_t* hs = SpriteRecordOf(self->listMarker);
    if (hs == nullptr)
        return;
    const float p = AtlasPixelSize(self);
    const V3 at = LocalPosition(TransformOf(label));
    const V3 target{at.x - float(hs->borderLeft) * p, at.y + float(hs->borderTop) * p, at.z + 1.0f};
    if (!instant && self->animateOpening)
    {
        auto* tween = Call_Game_TweenPosition_Begin_VornaEngine_GameObject_Single_VornaEngine_Vector3(
            GameObjectOf(self->listMarker), kMarkerSlide, target);
        Ease(tween);
    }
    else
        SetLocalPosition(TransformOf(self->listMarker), target);
}

void Game_UIPopupList_Select_Game_UILabel_Boolean(Popup* self, Label* label, bool instant, const ZentuMethod*)
{
    Call_Game_UIPopupList_Highlight_Game_UILabel_Boolean(self, label, instant);
    Listener* listener = Component<Listener>(GameObjectOf(zentu::gen::NotNull(label)));
    auto* parameter = listener != nullptr ? listener->parameter : nullptr;
    if (parameter != nullptr &&
        zentu::gen::IsInstance<ManagedString>(parameter, tween::ClassOf(zentu::gen::kType_System_String)))
        Call_Game_UIPopupList_set_value_String(self, reinterpret_cast<ManagedString*>(parameter));
    else
        self->chosenItem = nullptr;
    // The click sounds of the popup's object, at their volume and the natural pitch.
    ManagedArray* sounds = Call_VornaEngine_GameObject_GetComponents_System_Type(
        GameObjectOf(self), TypeObject(zentu::gen::kType_Game_PlaySound));
    for (int32_t i = 0; i < Length(sounds); ++i)
    {
        auto* sound = At<Game_PlaySound_t*>(sounds, i);
        if (sound->firingEvent == kPopupClickSound)
            Call_Game_MivuTools_PlayClip_VornaEngine_AudioClip_Single_Single(sound->soundClip, sound->volume, 1.0f);
    }
}

void Game_UIPopupList_OnEntryHover_VornaEngine_GameObject_Boolean(Popup* self, GameObject* go, bool over,
                                                                  const ZentuMethod*)
{
    if (over)
        Call_Game_UIPopupList_Highlight_Game_UILabel_Boolean(self, Component<Label>(go), false);
}
void Game_UIPopupList_OnEntryPress_VornaEngine_GameObject_Boolean(Popup* self, GameObject* go, bool pressed,
                                                                  const ZentuMethod*)
{
    if (pressed)
        Call_Game_UIPopupList_Select_Game_UILabel_Boolean(self, Component<Label>(go), true);
}

void Game_UIPopupList_OnKey_VornaEngine_KeyCode(Popup* self, int32_t key, const ZentuMethod*)
{
    if (!ActiveBehaviour(self) || !Call_Game_UIPopupList_get_ownsKeyInput(self))
        return;
    int32_t index = -1;
    for (int32_t i = 0; i < LabelCount(self->itemLabels); ++i)
        if (ItemLabelAt(self->itemLabels, i) == self->markedLabel)
            index = i;
    if (index < 0)
        index = 0;
    if (key == kKeyEscape)
        Call_Game_UIPopupList_OnSelect_Boolean(self, false);
    else if (key == kKeyDown && index + 1 < LabelCount(self->itemLabels))
        Call_Game_UIPopupList_Select_Game_UILabel_Boolean(self, ItemLabelAt(self->itemLabels, index + 1), false);
    else if (key == kKeyUp && index >= 1)
        Call_Game_UIPopupList_Select_Game_UILabel_Boolean(self, ItemLabelAt(self->itemLabels, index - 1), false);
}

void Game_UIPopupList_OnSelect_Boolean(Popup* self, bool selected, const ZentuMethod*)
{
    if (selected || !Alive(self->listRoot))
        return;
    Call_System_Collections_Generic_List_1_Game_UILabel_Clear(self->itemLabels);
    Call_Game_UIPopupList_set_ownsKeyInput_Boolean(self, false);
    auto* root = reinterpret_cast<VornaEngine_Object_t*>(self->listRoot);
    if (self->animateOpening)
    {
        ManagedArray* widgets =
            Call_VornaEngine_GameObject_GetComponentsInternal_System_Type_Boolean_Boolean_Boolean_Boolean(
                self->listRoot, TypeObject(zentu::gen::kType_Game_Widget), true, true, false, false);
        for (int32_t i = 0; i < Length(widgets); ++i)
        {
            auto* w = At<Widget*>(widgets, i);
            Colour c = Call_Game_Widget_get_color(w);
            c.a = 0.0f;
            Ease(Call_Game_TweenColor_Begin_VornaEngine_GameObject_Single_VornaEngine_Color(GameObjectOf(w), kAnimation,
                                                                                            c));
        }
        ManagedArray* colliders =
            Call_VornaEngine_GameObject_GetComponentsInternal_System_Type_Boolean_Boolean_Boolean_Boolean(
                self->listRoot, TypeObject(zentu::gen::kType_VornaEngine_Collider), true, true, false, false);
        for (int32_t i = 0; i < Length(colliders); ++i)
            Call_VornaEngine_Collider_set_enabled_Boolean(At<VornaEngine_Collider_t*>(colliders, i), false);
        Call_VornaEngine_Object_Destroy_VornaEngine_Object_Single(root, kAnimation);
    }
    else
        Call_VornaEngine_Object_Destroy_VornaEngine_Object(root);
    self->listFrame = nullptr;
    self->listMarker = nullptr;
    self->listRoot = nullptr;
}

void Game_UIPopupList_FadeIn_Game_Widget(Popup*, Widget* w, const ZentuMethod*)
{
    const Colour c = Call_Game_Widget_get_color(w);
    Call_Game_Widget_set_color_VornaEngine_Color(w, Colour{c.r, c.g, c.b, 0.0f});
    Ease(Call_Game_TweenColor_Begin_VornaEngine_GameObject_Single_VornaEngine_Color(GameObjectOf(w), kAnimation, c));
}
void Game_UIPopupList_SlideIn_Game_Widget_Boolean_Single(Popup*, Widget* w, bool placeAbove, float bottom,
                                                         const ZentuMethod*)
{
    Transform* t = TransformOf(w);
    const V3 target = LocalPosition(t);
    SetLocalPosition(t, V3{target.x, placeAbove ? bottom : 0.0f, target.z});
    Ease(Call_Game_TweenPosition_Begin_VornaEngine_GameObject_Single_VornaEngine_Vector3(GameObjectOf(w), kAnimation,
                                                                                         target));
}
void Game_UIPopupList_GrowIn_Game_Widget_Boolean_Single(Popup* self, Widget* w, bool placeAbove, float,
                                                        const ZentuMethod*)
{
    const float m =
        float(Call_Game_UIPopupList_get_effectiveFontSize(self)) * Call_Game_UIPopupList_get_effectiveFontScale(self) +
        2.0f * self->frameInset;
    const float height = float(Call_Game_Widget_get_height(w));
    Transform* t = TransformOf(w);
    SetLocalScale(t, V3{1.0f, height != 0.0f ? m / height : 1.0f, 1.0f});
    Ease(Call_Game_TweenScale_Begin_VornaEngine_GameObject_Single_VornaEngine_Vector3(GameObjectOf(w), kAnimation,
                                                                                      V3{1, 1, 1}));
    if (placeAbove)
    {
        const V3 p = LocalPosition(t);
        SetLocalPosition(t, V3{p.x, p.y - (m - height), p.z});
        Ease(Call_Game_TweenPosition_Begin_VornaEngine_GameObject_Single_VornaEngine_Vector3(GameObjectOf(w),
                                                                                             kAnimation, p));
    }
}
void Game_UIPopupList_Animate_Game_Widget_Boolean_Single(Popup* self, Widget* w, bool placeAbove, float bottom,
                                                         const ZentuMethod*)
{
    Call_Game_UIPopupList_FadeIn_Game_Widget(self, w);
    Call_Game_UIPopupList_SlideIn_Game_Widget_Boolean_Single(self, w, placeAbove, bottom);
}

void Game_UIPopupList_OnClick(Popup* self, const ZentuMethod*)
{
    if (!Enabled(self) || !ActiveBehaviour(self) || Alive(self->listRoot) || !Alive(self->atlas) ||
        !Call_Game_UIPopupList_get_hasFont(self) || PopupListItemCount(self->items) == 0)
    {
        Call_Game_UIPopupList_OnSelect_Boolean(self, false);
        return;
    }
    Call_System_Collections_Generic_List_1_Game_UILabel_Clear(self->itemLabels);
    Transform* own = TransformOf(self);
    if (!Alive(self->listPanel))
        self->listPanel = Call_Game_Panel_FindFor_VornaEngine_Transform(own);
    if (!Alive(self->listPanel))
    {
        self->listPanel = nullptr;
        return;
    }
    Call_Game_UIPopupList_set_ownsKeyInput_Boolean(self, true);

    Transform* parent = ParentOf(own);
    const Bounds b = Call_Game_LayoutMath_WidgetBoundsRelative_VornaEngine_Transform_VornaEngine_Transform_Boolean(
        parent, own, false);
    const V3 bMin{b.m_Center.x - b.m_Extents.x, b.m_Center.y - b.m_Extents.y, b.m_Center.z - b.m_Extents.z};
    const V3 bMax{b.m_Center.x + b.m_Extents.x, b.m_Center.y + b.m_Extents.y, b.m_Center.z + b.m_Extents.z};
    GameObject* root = New_VornaEngine_GameObject_String(UI_TEXT(UIPopupList_ListName));
    self->listRoot = root;
    Call_VornaEngine_GameObject_set_layer_Int32(root, LayerOf(GameObjectOf(self)));
    Transform* rt = Call_VornaEngine_GameObject_get_transform(root);
    Call_VornaEngine_Transform_set_parent_VornaEngine_Transform(rt, parent);
    SetLocalPosition(rt, bMin);
    Call_VornaEngine_Transform_set_localRotation_VornaEngine_Quaternion(rt, VornaEngine_Quaternion_t{0, 0, 0, 1});
    SetLocalScale(rt, V3{1, 1, 1});

    Sprite* frame = Call_Game_MivuTools_AddAtlasSprite_VornaEngine_GameObject_Game_Atlas_String(root, self->atlas,
                                                                                                self->frameSprite);
    self->listFrame = frame;
    Call_Game_Widget_set_pivot_Game_Widget_Pivot(frame, kPivotTopLeft);
    Call_Game_Widget_set_depth_Int32(
        frame, Call_Game_MivuTools_NextFreeDepth_VornaEngine_GameObject(GameObjectOf(self->listPanel)));
    Call_Game_Widget_set_color_VornaEngine_Color(frame, self->frameColor);
    const V4 bp = CallVirtual_Game_Widget_get_borderInsets(frame);
    self->frameInset = bp.y;
    SetLocalPosition(TransformOf(frame), V3{0, bp.y, 0});

    Sprite* marker = Call_Game_MivuTools_AddAtlasSprite_VornaEngine_GameObject_Game_Atlas_String(root, self->atlas,
                                                                                                 self->markerSprite);
    self->listMarker = marker;
    Call_Game_Widget_set_pivot_Game_Widget_Pivot(marker, kPivotTopLeft);
    Call_Game_Widget_set_color_VornaEngine_Color(marker, self->markerColor);
    Game_SpriteRecord_t* hs = SpriteRecordOf(marker);
    if (hs == nullptr)
        return;

    Game_UIFont_t* bitmap = BitmapFontOf(self);
    const float pixel = bitmap != nullptr ? Call_Game_UIFont_get_pixelScale(bitmap) : 1.0f;
    const float scale = Call_Game_UIPopupList_get_effectiveFontScale(self);
    const float fontHeight = pixel * float(Call_Game_UIPopupList_get_effectiveFontSize(self));
    const float lineHeight = fontHeight * scale;
    const int32_t labelSize = bitmap != nullptr ? Call_Game_UIFont_get_defaultSize(bitmap) : self->fontSize;
    const bool translate = self->translateItems && Call_Game_Localization_get_exists();

    float y = -self->labelPadding.y;
    float widest = 0.0f;
    const int32_t n = PopupListItemCount(self->items);
    for (int32_t i = 0; i < n; ++i)
    {
        ManagedString* item = Call_System_Collections_Generic_List_1_String_get_Item_Int32(self->items, i);
        GameObject* child = Call_Game_MivuTools_CreateChild_VornaEngine_GameObject(root);
        Call_VornaEngine_Object_set_name_String(reinterpret_cast<VornaEngine_Object_t*>(child),
                                                UI_TEXT(UIPopupList_LabelName));
        Label* label = AddComponent<Label>(child);
        Call_Game_Widget_set_width_Int32(label, 100);
        Call_Game_Widget_set_height_Int32(label, 100);
        Call_Game_Widget_set_depth_Int32(label, Call_Game_MivuTools_NextFreeDepth_VornaEngine_GameObject(root));
        Call_Game_Widget_set_pivot_Game_Widget_Pivot(label, kPivotTopLeft);
        Call_Game_UILabel_set_bitmapFont_Game_UIFont(label, self->bitmapFont);
        Call_Game_UILabel_set_engineFont_VornaEngine_Font(label, self->engineFont);
        Call_Game_UILabel_set_fontSize_Int32(label, labelSize);
        Call_Game_UILabel_set_fontStyle_VornaEngine_FontStyle(label, self->fontStyle);
        Call_Game_UILabel_set_text_String(
            label, translate ? Call_Game_Localization_Get_String(Call_Game_Localization_get_instance(), item) : item);
        Call_Game_Widget_set_color_VornaEngine_Color(label, self->textColor);
        SetLocalPosition(TransformOf(label), V3{bp.x + self->labelPadding.x, y, -1.0f});
        Call_Game_UILabel_set_overflowMethod_Game_UILabel_Overflow(label, kOverflowAutoSize);
        CallVirtual_Game_Widget_SnapToPixels(label);
        if (scale != 1.0f)
            SetLocalScale(TransformOf(label), V3{scale, scale, 1.0f});
        widest = std::max(widest, Call_Game_UILabel_get_measuredSize(label).x);
        Listener* listener = Call_Game_EventListener_Get_VornaEngine_GameObject(child);
        listener->onHover = New_Game_EventListener_BoolHandler_Object_IntPtr(
            Obj(self), MethodOf(zentu::gen::kToken_Game_UIPopupList_OnEntryHover_VornaEngine_GameObject_Boolean));
        listener->onPress = New_Game_EventListener_BoolHandler_Object_IntPtr(
            Obj(self), MethodOf(zentu::gen::kToken_Game_UIPopupList_OnEntryPress_VornaEngine_GameObject_Boolean));
        listener->parameter = Obj(item);
        if (SameText(item, self->chosenItem) || (i == 0 && IsEmpty(self->chosenItem)))
            Call_Game_UIPopupList_Highlight_Game_UILabel_Boolean(self, label, true);
        Call_System_Collections_Generic_List_1_Game_UILabel_Add_T(self->itemLabels, label);
        y -= lineHeight + self->labelPadding.y;
    }

    const float boundsWidth = bMax.x - bMin.x;
    const float x = std::max(widest, boundsWidth * scale - 2.0f * (bp.x + self->labelPadding.x));
    for (int32_t i = 0; i < LabelCount(self->itemLabels); ++i)
    {
        Label* label = ItemLabelAt(self->itemLabels, i);
        auto* box = Call_Game_MivuTools_EnsureBoxCollider_VornaEngine_GameObject(GameObjectOf(label));
        const V3 centre = Call_VornaEngine_BoxCollider_get_center(box);
        Call_VornaEngine_BoxCollider_set_center_VornaEngine_Vector3(box,
                                                                    V3{x / scale * 0.5f, -fontHeight * 0.5f, centre.z});
        Call_VornaEngine_BoxCollider_set_size_VornaEngine_Vector3(
            box, V3{x / scale, (lineHeight + self->labelPadding.y) / scale, 1.0f});
    }
    Call_Game_Widget_set_width_Int32(frame, RoundToInt(x + 2.0f * (bp.x + self->labelPadding.x)));
    Call_Game_Widget_set_height_Int32(frame, RoundToInt(2.0f * bp.y - y));
    const float ap = AtlasPixelSize(self);
    Call_Game_Widget_set_width_Int32(marker, RoundToInt(x + float(hs->borderLeft) * 2.0f * ap));
    Call_Game_Widget_set_height_Int32(marker, RoundToInt(lineHeight + float(hs->borderTop) * 2.0f * ap));

    bool placeAbove = self->placement == kAbove;
    if (self->placement == kAuto)
    {
        EventCamera* camera = Call_Game_UICamera_FindCameraForLayer_Int32(LayerOf(GameObjectOf(self)));
        if (Alive(camera))
        {
            const V3 vp = Call_VornaEngine_Camera_WorldToViewportPoint_VornaEngine_Vector3(
                Call_Game_UICamera_get_cameraComponent(camera), WorldPosition(own));
            placeAbove = vp.y < 0.5f;
        }
    }
    if (self->animateOpening)
    {
        const float bottom = lineHeight + y - bp.y;
        Call_Game_UIPopupList_Animate_Game_Widget_Boolean_Single(self, marker, placeAbove, bottom);
        for (int32_t i = 0; i < LabelCount(self->itemLabels); ++i)
            Call_Game_UIPopupList_Animate_Game_Widget_Boolean_Single(self, ItemLabelAt(self->itemLabels, i), placeAbove,
                                                                     bottom);
        Call_Game_UIPopupList_FadeIn_Game_Widget(self, frame);
        Call_Game_UIPopupList_GrowIn_Game_Widget_Boolean_Single(self, frame, placeAbove, bottom);
    }
    if (placeAbove)
        SetLocalPosition(rt, V3{bMin.x, bMax.y - y, bMin.z});
}

void Game_UIPopupList_OnLocalize_Game_Localization(Popup* self, Game_Localization_t*, const ZentuMethod*)
{
    if (self->translateItems)
        Call_Game_UIPopupList_NotifyChange(self);
}

void Game_UIPopupList_OnEnable(Popup* self, const ZentuMethod*)
{
    if (ListIsValid(self->onChange))
    {
        self->legacyEventReceiver = nullptr;
        self->legacyFunctionName = nullptr;
    }
    if (Alive(self->legacyFont))
    {
        if (Call_Game_UIFont_get_wrapsEngineFont(self->legacyFont))
        {
            self->engineFont = Call_Game_UIFont_get_wrappedFont(self->legacyFont);
            self->fontStyle = Call_Game_UIFont_get_wrappedFontStyle(self->legacyFont);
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
    if (self->legacyTextScale != 0.0f)
    {
        self->fontSize =
            Alive(self->bitmapFont)
                ? RoundToInt(float(Call_Game_UIFont_get_defaultSize(self->bitmapFont)) * self->legacyTextScale)
                : 16;
        self->legacyTextScale = 0.0f;
    }
    if (!Alive(self->engineFont) && Alive(self->bitmapFont) && Call_Game_UIFont_get_wrapsEngineFont(self->bitmapFont))
    {
        self->engineFont = Call_Game_UIFont_get_wrappedFont(self->bitmapFont);
        self->bitmapFont = nullptr;
    }
}

void Game_UIPopupList_OnValidate(Popup* self, const ZentuMethod*)
{
    if (Alive(self->engineFont) && !(Alive(self->bitmapFont) && self->engineFontFromBitmap))
    {
        self->bitmapFont = nullptr;
        return;
    }
    if (Alive(self->bitmapFont))
    {
        if (Call_Game_UIFont_get_wrapsEngineFont(self->bitmapFont))
        {
            self->engineFont = Call_Game_UIFont_get_wrappedFont(self->bitmapFont);
            self->fontStyle = Call_Game_UIFont_get_wrappedFontStyle(self->bitmapFont);
            self->fontSize = Call_Game_UIFont_get_defaultSize(self->bitmapFont);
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
    if (Alive(self->legacyTextLabel))
    {
        Call_Game_EventDelegate_Add_System_Collections_Generic_List_1_Game_EventDelegate_Game_EventDelegate(
            self->onChange, New_Game_EventDelegate_VornaEngine_MonoBehaviour_String(
                                reinterpret_cast<VornaEngine_MonoBehaviour_t*>(self->legacyTextLabel),
                                UI_TEXT(UIPopupList_ShowSelection)));
        self->legacyTextLabel = nullptr;
    }
    if (!Playing())
        return;
    if (IsEmpty(self->chosenItem) && PopupListItemCount(self->items) > 0)
        Call_Game_UIPopupList_set_value_String(
            self, Call_System_Collections_Generic_List_1_String_get_Item_Int32(self->items, 0));
    else if (!IsEmpty(self->chosenItem))
        Call_Game_UIPopupList_NotifyChange(self);
}

// The older change handler's delegate type: the class library's constructor and chain call.
ZENTU_DELEGATE_CTOR(Game_UIPopupList_LegacyChangeHandler)
void Game_UIPopupList_LegacyChangeHandler_Invoke_String(Game_UIPopupList_LegacyChangeHandler_t* self,
                                                        ManagedString* item, const ZentuMethod*)
{
    corlib::delegates::InvokeChain<void>(ZENTU_DELEGATE_CHAIN(self), item);
}
