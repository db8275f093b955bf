// Game.Widget: a drawable rectangle with a whole-pixel size, a pivot, a depth and a colour; its alpha
// chain, its panel registration, the per-frame transform check and geometry refresh the panel asks for,
// its corners, and its placement from its anchors or by hand.
//
// Rules kept: widgets whose `fitBoxCollider` is set keep their box collider over their draw rectangle, ready for the
// event camera's hit tests.
#include "libzentu/utils/Unicode.h"
#include "scripts/game/ui/UISupport.h"

using namespace ui;
using zentu::vm::ZentuMethod;

namespace
{
// RectBase.ownTransform: a bound cached transform is answered here, the rest by the getter (which finds it).
Transform* WidgetOwn(Widget* w)
{
    // The native pointer is tested as well because a managed reference can outlive the engine
    // object it stood for.
    Transform* cached = w->transformCache;
    if (cached != nullptr && zentu::gen::Upcast<const VornaEngine::Object>(cached)->cachedNativeObject != 0)
        return cached;
    return w->ownTransform();
}
V2 PivotOffset(Widget* w) { return PivotFractionOf(w->pivotField); } // Widget.pivotOffset, not overridable
// The rectangle's corners in local space: x0, y0, x1, y1.
void Extent(Widget* w, float& x0, float& y0, float& x1, float& y1)
{
    // The local origin is the pivot point, so the corners lie around it: a 100 by 40 widget with
    // pivot fractions (0.5, 0) spans x from -50 to 50 and y from 0 to 40.
    const V2 p = PivotOffset(w);
    x0 = -p.x * float(w->widthField);
    y0 = -p.y * float(w->heightField);
    x1 = x0 + float(w->widthField);
    y1 = y0 + float(w->heightField);
}
// Widget.drawRect as Widget answers it (the quads call that one, not an override), for their fills and recolours.
inline V4 DrawRectOf(Widget* w)
{
    float x0, y0, x1, y1;
    Extent(w, x0, y0, x1, y1);
    // The draw area holds fractions of the rectangle: left, bottom, right, top. With x from -50 to
    // 50, a left fraction of 0.25 gives -25. The exact tests for 0 and 1 return the untouched
    // corner, with no rounding from the interpolation.
    const V4 a = w->drawAreaField;
    return V4{a.x == 0.0f ? x0 : Lerp(x0, x1, a.x), a.y == 0.0f ? y0 : Lerp(y0, y1, a.y),
              a.z == 1.0f ? x1 : Lerp(x0, x1, a.z), a.w == 1.0f ? y1 : Lerp(y0, y1, a.w)};
}
// Widget.SetVisibility, for the widget's own calls.
inline bool ApplyVisibility(Widget* w, bool byAlpha, bool inPanel)
{
    // The result tells whether either flag differed. A difference also sets `changed`, so that the
    // next RefreshGeometry refills the geometry or empties it.
    if (w->visibleByAlpha == byAlpha && w->visibleInPanel == inPanel)
        return false;
    w->visibleByAlpha = byAlpha;
    w->visibleInPanel = inPanel;
    w->changed = true;
    return true;
}
void FitIfAsked(Widget* w)
{
    if (w->fitBoxCollider)
        w->FitCollider();
}
[[noreturn]] void RaiseNotSupported(Widget* w)
{
    // The message is the runtime type's full name followed by the fixed text, so it names the
    // derived class that lacks the setter and not Widget.
    ManagedString* type = Call_System_Object_GetType(zentu::gen::Upcast<System::Object>(w))->FullName();
    ManagedString* message = Join(type, UI_TEXT(Widget_NotSupported));
    zentu::vm::ZentuRaiseException(zentu::vm::ZentuExceptionNewInvalidOperation(
        zentu::utils::ZentuUtf16ToUtf8(message->chars, message->length).c_str()));
}
// Widget.shader is alive (its material's shader), the answer kept within a panel's walk (ShaderAnswer) for a
// widget whose class keeps Widget.shader as it is.
bool HasLiveShader(Widget* w)
{
    static VirtualSite s_Shader, s_Material;
    // The shortcut holds only inside a panel's walk and only if the class has not overridden
    // get_shader; an override may answer something unrelated to the material, so it is called
    // through its slot further down.
    if (gWidgetWalks > 0 && SiteTarget(w, zentu::gen::kSlot_Game_Widget_get_shader, s_Shader).code ==
                                reinterpret_cast<zentu::vm::ZentuMethodPointer>(&Game_Widget_get_shader))
    {
        const zentu::vm::ZentuCallTarget material =
            SiteTarget(w, zentu::gen::kSlot_Game_Widget_get_material, s_Material);
        Material* m = zentu::gen::CallTarget<Material*>(material);
        // Another class's getter has run: what the walk noted before it (a quad's colours) may no longer hold.
        if (!ToolkitMaterialGetter(material.code))
            ++gWidgetCodeRuns;
        ShaderAnswer& kept = gShaderAnswer;
        // The kept answer counts only for the same material and only if no outside code has run
        // since it was stored, because such code could have changed the material's shader. The
        // counter is raised before this test, so a foreign material getter forces a new look-up.
        if (kept.held && kept.material == m && kept.codeRuns == gWidgetCodeRuns)
            return kept.live;
        const bool live = Alive(m) && Alive(m->shader());
        kept = ShaderAnswer{m, gWidgetCodeRuns, live, true};
        return live;
    }
    static VirtualSite s_Own;
    const zentu::vm::ZentuCallTarget shader = SiteTarget(w, zentu::gen::kSlot_Game_Widget_get_shader, s_Own);
    // The counter goes up after the call if the getter is not one of the toolkit's, so that
    // answers noted earlier in the walk are no longer reused.
    const bool live = Alive(zentu::gen::CallTarget<Shader*>(shader));
    if (!ToolkitShaderGetter(shader.code))
        ++gWidgetCodeRuns;
    return live;
}
// Widget.RecolourGeometry, FlatQuad's own called in place where the class keeps it.
bool Recolour(Widget* w, Game::ItemListColor32* colors)
{
    static VirtualSite s_Site;
    const zentu::vm::ZentuCallTarget target =
        SiteTarget(w, zentu::gen::kSlot_Game_Widget_RecolourGeometry_Game_ItemListColor32, s_Site);
    if (target.code ==
        reinterpret_cast<zentu::vm::ZentuMethodPointer>(&Game_FlatQuad_RecolourGeometry_Game_ItemListColor32))
    {
        // A widget of the class itself (the common case) is taken as one without the checked cast's class
        // search; a class derived from it is cast.
        static zentu::vm::ManagedClass* const s_FlatQuad = zentu::vm::ZentuTypeFromIndex(zentu::gen::kType_Game_FlatQuad);
        Game::FlatQuad* quad =
            w->klass == s_FlatQuad ? static_cast<Game::FlatQuad*>(static_cast<void*>(w)) : game::Cast<Game::FlatQuad>(w);
        // A refusal leaves the colours as they were, and the caller then does the full refill.
        if (!Game_FlatQuad_RecolourGeometry_Game_ItemListColor32(quad, colors, target.method))
            return false;
        // One colour stands for the whole quad, since a successful recolour gives all four
        // vertices the same value. The counter is stored with it so that a reader can tell whether
        // other code has run since.
        gQuadRecolour = QuadRecolour{w, gWidgetCodeRuns, game::ElementsOf<Colour32>(colors->buffer)[0]};
        return true;
    }
    // Another class's own code.
    ++gWidgetCodeRuns;
    return zentu::gen::CallTarget<bool, Game::ItemListColor32*>(target, colors);
}
void RecomputeToPanel(Widget* w, int32_t frame)
{
    // The product takes widget space to world space and then to the panel's space. It needs a
    // panel. The frame stamp lets RefreshTransform and RefreshGeometry share one matrix within a
    // frame.
    w->toPanel = Multiply(w->panel->worldToLocal, WidgetOwn(w)->localToWorldMatrix());
    w->matrixFrame = frame;
}
} // namespace

void Game_Widget_ctor(Widget* self, const ZentuMethod*)
{
    Call_Game_RectBase_ctor(self);
    self->colorField = Colour{1, 1, 1, 1};
    self->pivotField = 4;
    self->widthField = 100;
    self->heightField = 100;
    self->aspect = 1.0f;
    self->geometry = New_Game_WidgetGeometry();
    self->buildGeometry = true;
    self->playing = true;
    self->drawAreaField = V4{0, 0, 1, 1};
    self->visibleByAlpha = true;
    self->visibleInPanel = true;
    self->inFront = true;
    self->cornerScratch = NewArray(zentu::gen::kType_VornaEngine_Vector3, 4);
    // No real frame number is -1, so the first request for the alpha or for the matrix works it
    // out. MarkStale uses the same value to discard the alpha.
    self->alphaFrame = -1;
    self->matrixFrame = -1;
}

// Properties.
int32_t Game_Widget_get_width(Widget* self, const ZentuMethod*) { return self->widthField; }
int32_t Game_Widget_get_height(Widget* self, const ZentuMethod*) { return self->heightField; }
void Game_Widget_set_width_Int32(Widget* self, int32_t value, const ZentuMethod*)
{
    // The value is raised to the minimum before it is compared, so asking for 1 on a widget
    // already at a minimum of 2 changes nothing. In aspect mode 2 the width follows the height, so
    // a width set by hand is ignored.
    const int32_t least = self->minimumWidth();
    if (value < least)
        value = least;
    if (value == self->widthField || self->aspectMode == 2)
        return;
    self->widthField = value;
    // Mode 0 leaves the sides free and records their ratio. Mode 1 derives the height from the
    // width: with an aspect of 2, a width of 300 gives a height of 150.
    if (self->aspectMode == 0)
        self->aspect = float(self->widthField) / float(self->heightField);
    else
        self->heightField = RoundToInt(float(self->widthField) / self->aspect);
    // `moved` makes the next RefreshTransform skip its corner test and call the dimensions
    // handler. The collider is fitted only after both sides have their new values.
    self->moved = true;
    FitIfAsked(self);
    self->FlagChanged();
}
void Game_Widget_set_height_Int32(Widget* self, int32_t value, const ZentuMethod*)
{
    const int32_t least = self->minimumHeight();
    if (value < least)
        value = least;
    // The mirror of the width setter: mode 1 ignores a height set by hand, and mode 2 derives the
    // width as height times aspect, so 150 at an aspect of 2 gives 300.
    if (value == self->heightField || self->aspectMode == 1)
        return;
    self->heightField = value;
    if (self->aspectMode == 0)
        self->aspect = float(self->widthField) / float(self->heightField);
    else
        self->widthField = RoundToInt(float(self->heightField) * self->aspect);
    self->moved = true;
    FitIfAsked(self);
    self->FlagChanged();
}
VornaEngine::Color Game_Widget_get_color(Widget* self, const ZentuMethod*) { return self->colorField; }
void Game_Widget_set_color_VornaEngine_Color(Widget* self, VornaEngine::Color value, const ZentuMethod*)
{
    if (ColourEquals(self->colorField, value))
        return;
    const bool alphaChanged = self->colorField.a != value.a;
    // This has to be read before MarkStale, which sets `changed` itself; read later, it would say
    // nothing about work that was already pending.
    const bool wasChanged = self->changed;
    self->colorField = value;
    // Widget.MarkStale itself where the class keeps it, called in place.
    static VirtualSite s_Site;
    const zentu::vm::ZentuCallTarget stale =
        SiteTarget(self, zentu::gen::kSlot_Game_RectBase_MarkStale_Boolean, s_Site);
    // Only a change of alpha is passed on to the children, since their final alpha depends on this
    // one while the other colour channels stay with the widget.
    if (stale.code == reinterpret_cast<zentu::vm::ZentuMethodPointer>(&Game_Widget_MarkStale_Boolean))
        Game_Widget_MarkStale_Boolean(self, alphaChanged, stale.method);
    else
        zentu::gen::CallTarget<void, bool>(stale, alphaChanged);
    // Nothing else changed since the last refresh: that refresh may only recolour (RefreshGeometry).
    if (!wasChanged && !alphaChanged)
        self->colourOnly = true;
}
float Game_Widget_get_alpha(Widget* self, const ZentuMethod*) { return self->colorField.a; }
void Game_Widget_set_alpha_Single(Widget* self, float value, const ZentuMethod*)
{
    if (self->colorField.a == value)
        return;
    self->colorField.a = value;
    self->MarkStale(true);
}
int32_t Game_Widget_get_depth(Widget* self, const ZentuMethod*) { return self->depthField; }
void Game_Widget_set_depth_Int32(Widget* self, int32_t value, const ZentuMethod*)
{
    if (value == self->depthField)
        return;
    // The widget is taken out of the panel under its old depth and put back under the new one, so
    // the panel never holds it while its depth changes.
    if (Alive(self->panel))
        self->panel->Unregister(self);
    self->depthField = value;
    if (Alive(self->panel))
    {
        self->panel->Register(self);
        // Outside play mode the list is sorted and the panel's rebuild requested right here.
        if (!self->playing)
        {
            self->panel->SortWidgetList();
            self->panel->needsRebuild = true;
        }
    }
}
int32_t Game_Widget_get_pivotRaw(Widget* self, const ZentuMethod*) { return self->pivotField; }
void Game_Widget_set_pivotRaw_Game_Widget_Pivot(Widget* self, int32_t value, const ZentuMethod*)
{
    if (value == self->pivotField)
        return;
    self->pivotField = value;
    FitIfAsked(self);
    self->FlagChanged();
}
int32_t Game_Widget_get_pivot(Widget* self, const ZentuMethod*) { return self->pivotField; }
// A new pivot keeps the rectangle where it is on screen: the transform moves by the corner's shift.
void Game_Widget_set_pivot_Game_Widget_Pivot(Widget* self, int32_t value, const ZentuMethod*)
{
    if (value == self->pivotField)
        return;
    // The corner is copied out by value. Both world quad calls may fill the same scratch array, so
    // a reference kept from the first would show the corner of the second.
    const V3 c = At<V3>(CallVirtual_Game_RectBase_get_worldQuad(self), 0);
    self->pivotField = value;
    self->changed = true;
    const V3 d = At<V3>(CallVirtual_Game_RectBase_get_worldQuad(self), 0);
    Transform* t = WidgetOwn(self);
    // The local z is saved because a move in world x and y can change it under a rotated parent.
    // It is restored below, while x and y are rounded to whole units.
    const float z = LocalPosition(t).z;
    SetWorldPosition(t, Add(WorldPosition(t), V3{c.x - d.x, c.y - d.y, 0}));
    const V3 p = LocalPosition(t);
    SetLocalPosition(t, V3{RoundEven(p.x), RoundEven(p.y), z});
}
VornaEngine::Vector2 Game_Widget_get_pivotOffset(Widget* self, const ZentuMethod*) { return PivotOffset(self); }
VornaEngine::Vector4 Game_Widget_get_drawArea(Widget* self, const ZentuMethod*) { return self->drawAreaField; }
void Game_Widget_set_drawArea_VornaEngine_Vector4(Widget* self, VornaEngine::Vector4 value, const ZentuMethod*)
{
    const V4 o = self->drawAreaField;
    if (o.x == value.x && o.y == value.y && o.z == value.z && o.w == value.w)
        return;
    self->drawAreaField = value;
    FitIfAsked(self);
    self->FlagChanged();
}
bool Game_Widget_get_isVisible(Widget* self, const ZentuMethod*) { return WidgetVisible(self); }
bool Game_Widget_get_hasGeometry(Widget* self, const ZentuMethod*) { return WidgetHasGeometry(self); }
int32_t Game_Widget_get_hitDepth(Widget* self, const ZentuMethod*)
{
    if (!Alive(self->panel))
        self->FindOrCreatePanel();
    // The panel's depth outweighs the widget's: depth 5 in a panel of depth 2 gives 2005. Widget
    // depths of 1000 or more reach into the range of the next panel. Without a live panel the
    // widget's own depth is the answer.
    return Alive(self->panel) ? self->depthField + self->panel->depthField * 1000 : self->depthField;
}
VornaEngine::Vector2 Game_Widget_get_relativeScale(Widget*, const ZentuMethod*) { return V2{1, 1}; }

VornaEngine::Vector2 Game_Widget_get_localExtent(Widget* self, const ZentuMethod*)
{
    ManagedArray* q = CallVirtual_Game_RectBase_get_localQuad(self);
    // Corners 0 and 2 are opposite, bottom left and top right, so their difference is the width
    // and the height. The quad is asked for virtually, so an override counts here.
    return V2{At<V3>(q, 2).x - At<V3>(q, 0).x, At<V3>(q, 2).y - At<V3>(q, 0).y};
}
VornaEngine::Vector4 Game_Widget_get_drawRect(Widget* self, const ZentuMethod*) { return DrawRectOf(self); }
VornaEngine::Material* Game_Widget_get_material(Widget*, const ZentuMethod*) { return nullptr; }
void Game_Widget_set_material_VornaEngine_Material(Widget* self, Material*, const ZentuMethod*)
{
    // A plain widget has no material to store, so setting one raises an exception; a class that
    // has one overrides the setter, as FlatQuad does.
    RaiseNotSupported(self);
}
VornaEngine::Texture* Game_Widget_get_mainTexture(Widget* self, const ZentuMethod*)
{
    Material* m = self->material();
    return Alive(m) ? m->mainTexture() : nullptr;
}
void Game_Widget_set_mainTexture_VornaEngine_Texture(Widget* self, Texture*, const ZentuMethod*)
{
    RaiseNotSupported(self);
}
VornaEngine::Shader* Game_Widget_get_shader(Widget* self, const ZentuMethod*)
{
    Material* m = self->material();
    return Alive(m) ? m->shader() : nullptr;
}
void Game_Widget_set_shader_VornaEngine_Shader(Widget* self, Shader*, const ZentuMethod*) { RaiseNotSupported(self); }
// The size setters, ApplyAnchors and PlaceRect ask for this virtually, so a derived class can
// demand a larger minimum.
int32_t Game_Widget_get_minimumWidth(Widget*, const ZentuMethod*) { return 2; }
int32_t Game_Widget_get_minimumHeight(Widget*, const ZentuMethod*) { return 2; }
VornaEngine::Vector4 Game_Widget_get_borderInsets(Widget*, const ZentuMethod*) { return V4{0, 0, 0, 0}; }
// A plain widget draws nothing; a drawable widget fills its own quads (and a flat quad recolours its own in place).
void Game_Widget_FillGeometry_Game_ItemListVector3_Game_ItemListVector2_Game_ItemListColor32(
    Widget*, Game::ItemListVector3*, Game::ItemListVector2*, Game::ItemListColor32*, const ZentuMethod*)
{
}
bool Game_Widget_RecolourGeometry_Game_ItemListColor32(Widget*, Game::ItemListColor32*, const ZentuMethod*)
{
    // False means that nothing was recoloured and sends RefreshGeometry on to the full refill.
    return false;
}

// Panel membership.
void Game_Widget_FlagChanged(Widget* self, const ZentuMethod*)
{
    // A widget already destroyed is left alone. For a live one, clearing `colourOnly` rules out
    // the shortcut of a plain recolour.
    if (!Alive(self))
        return;
    self->changed = true;
    self->colourOnly = false;
    // In play mode the flags wait for the panel's next refresh. Outside it, the draw call is
    // marked at once and the layer is matched, which needs the live panel tested for here.
    if (!self->playing && Alive(self->panel) && Enabled(self) && GameObjectOf(self)->activeInHierarchy())
    {
        self->MarkDrawCallDirty();
        self->MatchPanelLayer();
    }
}
void Game_Widget_MarkDrawCallDirty(Widget* self, const ZentuMethod*)
{
    if (Alive(self->drawCall))
    {
        // An existing draw call is marked for more than a recolour. Without one, a widget that is
        // visible and has geometry looks for a panel instead.
        self->drawCall->dirty = true;
        self->drawCall->recolourOnly = false;
    }
    else if (self->isVisible() && self->hasGeometry())
        self->FindOrCreatePanel();
}
Game::Panel* Game_Widget_FindOrCreatePanel(Widget* self, const ZentuMethod*)
{
    // Nothing is searched for before the widget has started, while it is disabled or inactive, or
    // when it already has a live panel. The result can therefore be null or a panel that is no
    // longer alive, and callers test it.
    if (!self->started || Alive(self->panel) || !Enabled(self) || !GameObjectOf(self)->activeInHierarchy())
        return self->panel;
    self->panel =
        Call_Game_Panel_FindFor_VornaEngine_Transform_Boolean_Int32(WidgetOwn(self), true, LayerOf(GameObjectOf(self)));
    // The panel field is set before these steps because they read it: the layer comes from the
    // panel's object, and MarkStale tests the widget against the panel's clipping.
    if (Alive(self->panel))
    {
        self->parentResolved = false;
        self->panel->Register(self);
        self->MatchPanelLayer();
        self->MarkStale(true);
    }
    return self->panel;
}
void Game_Widget_DetachFromPanel(Widget* self, const ZentuMethod*)
{
    // The plain null test differs from Alive: a destroyed panel still leaves a reference here. It
    // can't be asked to unregister the widget, but the reference is dropped all the same, so a
    // later search can find another panel.
    if (self->panel != nullptr)
    {
        if (Alive(self->panel))
            self->panel->Unregister(self);
        self->panel = nullptr;
    }
}
void Game_Widget_MatchPanelLayer(Widget* self, const ZentuMethod*)
{
    // The panel's layer wins and is written to the widget's object, with a warning. The caller
    // must have made sure that the panel is alive.
    const int32_t layer = LayerOf(GameObjectOf(self->panel));
    if (layer != LayerOf(GameObjectOf(self)))
    {
        Call_VornaEngine_Debug_LogWarning_Object_VornaEngine_Object(Obj(UI_TEXT(Widget_LayerMoved)),
                                                                    zentu::gen::Upcast<VornaEngine::Object>(self));
        GameObjectOf(self)->set_layer(layer);
    }
}
bool Game_Widget_SetVisibility_Boolean_Boolean(Widget* self, bool byAlpha, bool inPanel, const ZentuMethod*)
{
    return ApplyVisibility(self, byAlpha, inPanel);
}

// Alpha chain.
float Game_Widget_ComputeFinalAlpha_Int32(Widget* self, int32_t frame, const ZentuMethod*)
{
    // The alpha is worked out once per frame however often it is asked for. The frame number is
    // the key, so a change within the frame shows only after MarkStale has reset it to -1.
    if (self->alphaFrame != frame)
    {
        self->alphaFrame = frame;
        self->UpdateFinalAlpha(frame);
    }
    return self->effectiveAlpha;
}
void Game_Widget_UpdateFinalAlpha_Int32(Widget* self, int32_t frame, const ZentuMethod*)
{
    // The parents' alpha is asked only when it counts.
    SetWidgetFinalAlpha(self, self->visibleByAlpha && self->inFront ? WidgetCumulativeAlpha(self, frame) : 0.0f);
}
float Game_Widget_CumulativeAlpha_Int32(Widget* self, int32_t frame, const ZentuMethod*)
{
    return WidgetCumulativeAlpha(self, frame);
}
void Game_Widget_MarkStale_Boolean(Widget* self, bool includeChildren, const ZentuMethod*)
{
    self->changed = true;
    self->colourOnly = false;
    // The stored alpha is discarded even when there is no panel; ComputeFinalAlpha then works it
    // out when next asked.
    self->alphaFrame = -1;
    if (!Alive(self->panel))
        return;
    const int32_t mode = self->panel->clipModeField;
    // The clip test is run only if the widget asks to be hidden outside the clip or the panel
    // clips in one of these two modes; otherwise the widget counts as inside.
    const bool inPanel = (self->hideOutsideClip || mode == kClipAlpha || mode == kClipSoft)
                             ? Call_Game_Panel_IsVisible_Game_Widget(self->panel, self)
                             : true;
    // The cumulative alpha decides the visibility and, once it is set, the final alpha (the parents' alpha
    // is the same for both within the call).
    const float cumulative = WidgetCumulativeAlpha(self, FrameCount());
    // The threshold of 0.001 is the one RefreshGeometry uses, so a widget this faint is flagged
    // invisible and also loses its geometry.
    ApplyVisibility(self, cumulative > 0.001f, inPanel);
    SetWidgetFinalAlpha(self, cumulative);
    // The base version is called directly, not through the slot, which would lead back into this
    // method.
    if (includeChildren)
        Call_Game_RectBase_MarkStale_Boolean(self, true);
}

// Corners.
ManagedArray* Game_Widget_get_localQuad(Widget* self, const ZentuMethod*)
{
    float x0, y0, x1, y1;
    Extent(self, x0, y0, x1, y1);
    // The array belongs to the widget and is filled again by each call to get_localQuad,
    // get_worldQuad or EdgeMidpoints. A caller that needs the corners beyond the next such call
    // must copy them. The order is bottom left, top left, top right, bottom right.
    ManagedArray* q = self->cornerScratch;
    At<V3>(q, 0) = V3{x0, y0, 0};
    At<V3>(q, 1) = V3{x0, y1, 0};
    At<V3>(q, 2) = V3{x1, y1, 0};
    At<V3>(q, 3) = V3{x1, y0, 0};
    return q;
}
ManagedArray* Game_Widget_get_worldQuad(Widget* self, const ZentuMethod*)
{
    ManagedArray* q = Call_Game_Widget_get_localQuad(self);
    Transform* t = WidgetOwn(self);
    for (int32_t i = 0; i < 4; ++i)
        At<V3>(q, i) = TransformPoint(t, At<V3>(q, i));
    return q;
}
ManagedArray* Game_Widget_EdgeMidpoints_VornaEngine_Transform(Widget* self, Transform* relativeTo, const ZentuMethod*)
{
    float x0, y0, x1, y1;
    Extent(self, x0, y0, x1, y1);
    return SideMidpoints(WidgetOwn(self), x0, y0, x1, y1, relativeTo, self->cornerScratch);
}
VornaEngine::Bounds Game_Widget_ComputeBounds(Widget* self, const ZentuMethod*)
{
    ManagedArray* q = Call_Game_Widget_get_localQuad(self);
    // The first corner starts both limits, so the box never takes in the origin by accident. The
    // result holds the centre and the half sizes: corners from (-50, 0) to (50, 40) give centre
    // (0, 20) and half sizes (50, 20).
    V3 lo = At<V3>(q, 0), hi = lo;
    for (int32_t i = 1; i < 4; ++i)
    {
        const V3 p = At<V3>(q, i);
        lo = V3{std::fmin(lo.x, p.x), std::fmin(lo.y, p.y), std::fmin(lo.z, p.z)};
        hi = V3{std::fmax(hi.x, p.x), std::fmax(hi.y, p.y), std::fmax(hi.z, p.z)};
    }
    return Bounds{V3{(lo.x + hi.x) * 0.5f, (lo.y + hi.y) * 0.5f, (lo.z + hi.z) * 0.5f},
                  V3{(hi.x - lo.x) * 0.5f, (hi.y - lo.y) * 0.5f, (hi.z - lo.z) * 0.5f}};
}

// The panel's per-frame calls.
bool Game_Widget_RefreshTransform_Int32(Widget* self, int32_t frame, const ZentuMethod*)
{
    Transform* t = WidgetOwn(self);
    // A widget already known to have moved skips the comparison, since its positions will be made
    // again anyway. A panel with static widgets doesn't watch their transforms at all.
    if (!self->moved && !self->panel->staticWidgets && TransformChanged(t))
    {
        // The engine's flag stays set until it is cleared, so without this line the test would run
        // again for the same change.
        t->set_hasChanged(false);
        RecomputeToPanel(self, frame);
        float x0, y0, x1, y1;
        Extent(self, x0, y0, x1, y1);
        const Matrix& w2l = self->panel->worldToLocal;
        const V3 c0 = MultiplyPoint3x4(w2l, TransformPoint(t, V3{x0, y0, 0}));
        const V3 c1 = MultiplyPoint3x4(w2l, TransformPoint(t, V3{x1, y1, 0}));
        // The limit applies to the squared distance, so it stands for 0.001 units: a shift of
        // 0.0005 is ignored and one of 0.002 counts. The stored corners change only on a counted
        // move, so a slow drift adds up until it passes the limit.
        if (SqrDistance(c0, self->lastCorner0) > 0.000001f || SqrDistance(c1, self->lastCorner1) > 0.000001f)
        {
            self->moved = true;
            self->lastCorner0 = c0;
            self->lastCorner1 = c1;
        }
    }
    if (self->moved && self->dimensionsChanged != nullptr)
    {
        // The handler can run arbitrary code, so answers noted earlier in the walk must stop
        // counting before it is called.
        ++gWidgetCodeRuns;
        Call_Game_Widget_DimensionsChangedHandler_Invoke(self->dimensionsChanged);
    }
    return self->moved || self->changed;
}
bool Game_Widget_RefreshGeometry_Int32(Widget* self, int32_t frame, const ZentuMethod*)
{
    // Widget.ComputeFinalAlpha's answer already worked out for the frame, read in place where the class keeps
    // the widget's own.
    static VirtualSite s_Site;
    const float final =
        self->alphaFrame == frame &&
                SiteTarget(self, zentu::gen::kSlot_Game_RectBase_ComputeFinalAlpha_Int32, s_Site).code ==
                    reinterpret_cast<zentu::vm::ZentuMethodPointer>(&Game_Widget_ComputeFinalAlpha_Int32)
            ? self->effectiveAlpha
            : CallVirtual_Game_RectBase_ComputeFinalAlpha_Int32(self, frame);
    const bool byAlpha = self->visibleByAlpha;
    // A parent's fade alters the final alpha without touching this widget, so the difference from
    // the last refresh is what reveals it. A widget hidden by its alpha flag skips the test.
    if (byAlpha && self->lastAlpha != final)
        self->changed = true;
    self->lastAlpha = final;
    Game::WidgetGeometry* g = self->geometry;
    // The flag is taken over and cleared at once, so it serves a single refresh whichever way this
    // method returns.
    const bool colourOnly = self->colourOnly;
    self->colourOnly = false;
    self->recoloured = false;
    if (self->changed)
    {
        self->changed = false;
        // The shader test comes last because it may call getters; a widget too faint to draw never
        // gets that far.
        if (final > 0.001f && byAlpha && HasLiveShader(self))
        {
            const bool had = g->positions->size > 0;
            // Only the colour changed, nothing moved, and the matrix to the panel is the one the panel positions
            // were made with (not made again this frame): the geometry's colours are all a rebuild would change.
            if (colourOnly && self->buildGeometry && had && !self->moved && !self->panel->staticWidgets &&
                self->matrixFrame != frame && g->panelPositions->size == g->positions->size &&
                Recolour(self, g->colors))
            {
                self->recoloured = true;
                return true;
            }
            if (self->buildGeometry)
            {
                // The fill may be another class's code, so the counter is raised first. The reset
                // comes before the fill because the fill appends to the lists.
                ++gWidgetCodeRuns;
                g->Reset();
                self->FillGeometry(g->positions, g->texCoords, g->colors);
            }
            if (g->positions->size > 0)
            {
                // RefreshTransform may have made the matrix this frame already. If not, it is made
                // now, so that the positions never use an older one.
                if (self->matrixFrame != frame)
                    RecomputeToPanel(self, frame);
                g->TransformToPanel(self->toPanel);
                self->moved = false;
                return true;
            }
            // The fill left no vertices. True is returned if there were some before, since their
            // disappearance is a change too.
            return had;
        }
        // The widget is not to be drawn. Existing vertices are dropped, if the widget builds its
        // own geometry, and the loss is reported; with none held, there is nothing to report.
        if (g->positions->size > 0)
        {
            if (self->buildGeometry)
                g->Reset();
            self->moved = false;
            return true;
        }
        self->moved = false;
        return false;
    }
    // Here only the position changed, so the vertices stay as they are and are just transformed to
    // the panel again.
    if (self->moved && g->positions->size > 0)
    {
        if (self->matrixFrame != frame)
            RecomputeToPanel(self, frame);
        g->TransformToPanel(self->toPanel);
        self->moved = false;
        return true;
    }
    self->moved = false;
    return false;
}
void Game_Widget_AppendGeometry_Game_ItemListVector3_Game_ItemListVector2_Game_ItemListColor32_Game_ItemListVector3_Game_ItemListVector4(
    Widget* self, Game::ItemListVector3* p, Game::ItemListVector2* t, Game::ItemListColor32* c,
    Game::ItemListVector3* n, Game::ItemListVector4* tangents, const ZentuMethod*)
{
    self->geometry->AppendTo(p, t, c, n, tangents);
}

// Ordering.
int32_t Game_Widget_CompareForBatching_Game_Widget_Game_Widget(Widget* a, Widget* b, const ZentuMethod*)
{
    // Depth decides first. At equal depth, widgets of the same material compare as equal and the
    // others are ordered by material, which brings equal materials together. A widget without a
    // live material goes after one that has one.
    if (a->depthField < b->depthField)
        return -1;
    if (a->depthField > b->depthField)
        return 1;
    Material* ma = a->material();
    Material* mb = b->material();
    if (Same(ma, mb))
        return 0;
    if (!Alive(mb))
        return -1;
    if (!Alive(ma))
        return 1;
    const int32_t ia = ma->GetInstanceID(), ib = mb->GetInstanceID();
    return ia < ib ? -1 : 1;
}
int32_t Game_Widget_CompareByPanelThenDepth_Game_Widget_Game_Widget(Widget* a, Widget* b, const ZentuMethod*)
{
    // The panels decide first, and the widget order counts only when they compare as equal.
    const int32_t byPanel = Game::Panel::CompareDepth(a->panel, b->panel);
    return byPanel != 0 ? byPanel : Game::Widget::CompareForBatching(a, b);
}

// Placement.
void Game_Widget_SnapToPixels(Widget* self, const ZentuMethod*)
{
    Transform* t = WidgetOwn(self);
    const V3 p = LocalPosition(t);
    // The position goes to the nearest whole units, halves to even. The scale keeps only its sign,
    // so a mirrored widget stays mirrored: (-1.7, 0.4) becomes (-1, 1).
    SetLocalPosition(t, V3{RoundEven(p.x), RoundEven(p.y), RoundEven(p.z)});
    const V3 s = LocalScale(t);
    SetLocalScale(t, V3{s.x < 0.0f ? -1.0f : 1.0f, s.y < 0.0f ? -1.0f : 1.0f, 1.0f});
}
void Game_Widget_ConvertLegacyScale(Widget* self, const ZentuMethod*)
{
    const V3 s = LocalScale(WidgetOwn(self));
    // The scale held the size here, so (200, -50) becomes 200 by 50. The caller resets the scale
    // to 1 afterwards; doing that first would lose the size.
    self->widthField = std::abs(RoundToInt(s.x));
    self->heightField = std::abs(RoundToInt(s.y));
    if (self->hasBoxCollider())
        Call_Game_MivuTools_EnsureBoxCollider_VornaEngine_GameObject_Boolean(GameObjectOf(self), true);
}
void Game_Widget_ApplyAnchors(Widget* self, const ZentuMethod*)
{
    Transform* own = WidgetOwn(self);
    Transform* parent = ParentOf(own);
    const V3 pos = LocalPosition(own);
    const V2 pv = PivotOffset(self);
    const float w = float(self->widthField), h = float(self->heightField);
    Edge* L = self->leftEdge;
    Edge* R = self->rightEdge;
    Edge* B = self->bottomEdge;
    Edge* T = self->topEdge;
    float left, right, bottom, top;
    // With one target shared by all four edges, its sides are fetched once instead of once per
    // edge.
    if (Same(L->targetTransform, R->targetTransform) && Same(L->targetTransform, B->targetTransform) &&
        Same(L->targetTransform, T->targetTransform))
    {
        ManagedArray* sides = L->TargetEdgeMidpoints(parent);
        if (sides != nullptr)
        {
            self->inFront = true;
            // The midpoints come in the order left, top, right, bottom, so x is read from 0 and 2
            // and y from 3 and 1.
            const float sx0 = At<V3>(sides, 0).x, sx1 = At<V3>(sides, 2).x, sy0 = At<V3>(sides, 3).y,
                        sy1 = At<V3>(sides, 1).y;
            // An edge is a fraction between the target's sides plus an offset. With sides at -400
            // and 400, a left of fraction 0 and offset 10 gives -390, and a right of fraction 1
            // and offset -10 gives 390, so the width is 780.
            left = Lerp(sx0, sx1, L->fraction) + float(L->offset);
            right = Lerp(sx0, sx1, R->fraction) + float(R->offset);
            bottom = Lerp(sy0, sy1, B->fraction) + float(B->offset);
            top = Lerp(sy0, sy1, T->fraction) + float(T->offset);
        }
        else
        {
            // A target without sides is treated as a point, so the fractions play no part and the
            // offsets alone spread the edges around it.
            const V3 p = self->TargetLocalPosition(L, parent);
            left = p.x + float(L->offset);
            right = p.x + float(R->offset);
            bottom = p.y + float(B->offset);
            top = p.y + float(T->offset);
            // A negative z counts as behind only for a widget that asks to be hidden outside the
            // clip. UpdateFinalAlpha then answers 0 for it.
            self->inFront = !self->hideOutsideClip || p.z >= 0.0f;
        }
    }
    else
    {
        self->inFront = true;
        auto edgeX = [&](Edge* e, float fallback)
        {
            // An edge without a live target keeps its present place, handed in as the fallback, so
            // one side can follow a target while the other stays.
            if (!Alive(e->targetTransform))
                return fallback;
            ManagedArray* sides = e->TargetEdgeMidpoints(parent);
            if (sides != nullptr)
                return Lerp(At<V3>(sides, 0).x, At<V3>(sides, 2).x, e->fraction) + float(e->offset);
            return self->TargetLocalPosition(e, parent).x + float(e->offset);
        };
        auto edgeY = [&](Edge* e, float fallback)
        {
            if (!Alive(e->targetTransform))
                return fallback;
            ManagedArray* sides = e->TargetEdgeMidpoints(parent);
            if (sides != nullptr)
                return Lerp(At<V3>(sides, 3).y, At<V3>(sides, 1).y, e->fraction) + float(e->offset);
            return self->TargetLocalPosition(e, parent).y + float(e->offset);
        };
        left = edgeX(L, pos.x - pv.x * w);
        right = edgeX(R, pos.x - pv.x * w + w);
        bottom = edgeY(B, pos.y - pv.y * h);
        top = edgeY(T, pos.y - pv.y * h + h);
    }
    // The transform sits at the pivot, so its new place is the pivot's fraction between the edges:
    // -390 and 390 with 0.5 give 0. The local z is kept.
    const V3 next{Lerp(left, right, pv.x), Lerp(bottom, top, pv.y), pos.z};
    int32_t nw = FloorToInt(right - left + 0.5f), nh = FloorToInt(top - bottom + 0.5f);
    if (self->aspectMode != 0 && self->aspect != 0.0f)
    {
        // In mode 2 the width follows the height, in the other the height follows the width. The
        // minimums come after this, so they win over the ratio.
        if (self->aspectMode == 2)
            nw = RoundToInt(float(nh) * self->aspect);
        else
            nh = RoundToInt(float(nw) / self->aspect);
    }
    const int32_t minW = self->minimumWidth(), minH = self->minimumHeight();
    if (nw < minW)
        nw = minW;
    if (nh < minH)
        nh = minH;
    // The limit is on the squared distance, about 0.03 units, so tiny differences don't move the
    // transform every time. A widget placed behind is moved as well, but not marked for a refill.
    if (SqrDistance(pos, next) > 0.001f)
    {
        SetLocalPosition(own, next);
        if (self->inFront)
            self->changed = true;
    }
    if (nw != self->widthField || nh != self->heightField)
    {
        self->widthField = nw;
        self->heightField = nh;
        if (self->inFront)
            self->changed = true;
    }
}
void Game_Widget_PlaceRect_Single_Single_Single_Single(Widget* self, float x, float y, float w, float h,
                                                       const ZentuMethod*)
{
    const V2 pv = PivotOffset(self);
    // The pivot's place within the rectangle becomes the local position: x 10 and width 100 with a
    // pivot fraction of 0.5 give 60.
    const float fx = Lerp(x, x + w, pv.x), fy = Lerp(y, y + h, pv.y);
    int32_t fw = FloorToInt(w + 0.5f), fh = FloorToInt(h + 0.5f);
    // With a centred pivot on a whole unit, an odd size would put both edges on halves. Clearing
    // the lowest bit turns 101 into 100.
    if (pv.x == 0.5f)
        fw &= ~1;
    if (pv.y == 0.5f)
        fh &= ~1;
    Transform* own = WidgetOwn(self);
    SetLocalPosition(own, V3{std::floor(fx + 0.5f), std::floor(fy + 0.5f), LocalPosition(own).z});
    const int32_t minW = self->minimumWidth(), minH = self->minimumHeight();
    if (fw < minW)
        fw = minW;
    if (fh < minH)
        fh = minH;
    if (!self->hasAnchors())
        return;
    Transform* parent = ParentOf(own);
    // Only edges with a live target are pinned. The right and top edges use the whole, evened
    // size: x 10 and width 101 with a centred pivot pin the right edge at 110.
    if (Alive(self->leftEdge->targetTransform))
        self->leftEdge->PinX(parent, x);
    if (Alive(self->rightEdge->targetTransform))
        self->rightEdge->PinX(parent, x + float(fw));
    if (Alive(self->bottomEdge->targetTransform))
        self->bottomEdge->PinY(parent, y);
    if (Alive(self->topEdge->targetTransform))
        self->topEdge->PinY(parent, y + float(fh));
}

// Life cycle.
void Game_Widget_Awake(Widget* self, const ZentuMethod*)
{
    self->ownGameObject();
    // The constructor assumes play mode; the real state is known from here on and decides whether
    // FlagChanged acts at once.
    self->playing = Playing();
}
void Game_Widget_Initialize(Widget* self, const ZentuMethod*)
{
    Call_Game_RectBase_Initialize(self);
    self->DetachFromPanel();
    self->moved = true;
    Transform* t = WidgetOwn(self);
    const V3 s = LocalScale(t);
    // An untouched default size of 100 by 100 together with a scale vector longer than 8 is taken
    // as a size stored in the scale. The conversion replaces the default size, so the test doesn't
    // pass again for a converted widget of another size.
    if (self->widthField == 100 && self->heightField == 100 && std::sqrt(s.x * s.x + s.y * s.y + s.z * s.z) > 8.0f)
    {
        self->ConvertLegacyScale();
        SetLocalScale(t, V3{1, 1, 1});
    }
    // The update comes last so that it works with the converted size and the reset scale.
    self->RunUpdate();
}
void Game_Widget_Setup(Widget* self, const ZentuMethod*) { self->FindOrCreatePanel(); }
void Game_Widget_Tick(Widget* self, const ZentuMethod*)
{
    if (!Alive(self->panel))
        self->FindOrCreatePanel();
}
void Game_Widget_RefreshParent(Widget* self, const ZentuMethod*)
{
    Call_Game_RectBase_RefreshParent(self);
    // After a change of parent, the panel found from the new place is compared with the present
    // one, and the widget changes panels only if they differ.
    if (Alive(self->panel) && Call_Game_Panel_FindFor_VornaEngine_Transform(WidgetOwn(self)) != self->panel)
    {
        self->DetachFromPanel();
        self->FindOrCreatePanel();
    }
}
void Game_Widget_OnDisable(Widget* self, const ZentuMethod*)
{
    // The widget leaves its panel before the base class does its own work for the disable.
    self->DetachFromPanel();
    Call_Game_RectBase_OnDisable(self);
}
void Game_Widget_OnDestroy(Widget* self, const ZentuMethod*) { self->DetachFromPanel(); }
void Game_Widget_OnApplicationPause_Boolean(Widget* self, bool paused, const ZentuMethod*)
{
    // On resuming, the widget is marked so that its geometry is built again at the next refresh.
    if (!paused)
        self->FlagChanged();
}

// FlatQuad: one quad over the draw rectangle in the widget's colour, on the material it is given.
void Game_FlatQuad_ctor(Game::FlatQuad* self, const ZentuMethod*) { Call_Game_Widget_ctor(self); }
VornaEngine::Material* Game_FlatQuad_get_material(Game::FlatQuad* self, const ZentuMethod*)
{
    return self->materialField;
}
void Game_FlatQuad_set_material_VornaEngine_Material(Game::FlatQuad* self, Material* value, const ZentuMethod*)
{
    if (Same(self->materialField, value))
        return;
    // A new material means leaving the panel and joining again, which a started widget does at
    // once. One not yet started is picked up by its later setup or tick.
    self->DetachFromPanel();
    self->materialField = value;
    self->MarkStale(false);
    if (self->started)
        self->FindOrCreatePanel();
}
void Game_FlatQuad_FillGeometry_Game_ItemListVector3_Game_ItemListVector2_Game_ItemListColor32(
    Game::FlatQuad* self, Game::ItemListVector3* positions, Game::ItemListVector2* texCoords,
    Game::ItemListColor32* colors, const ZentuMethod*)
{
    const V4 r = DrawRectOf(self);
    // The rectangle is remembered so that a later recolour can tell whether the vertices still fit
    // the widget.
    self->filledRect = r;
    Colour c = self->colorField;
    // The vertices carry the alpha multiplied through the parents, not the widget's own.
    // RefreshGeometry asks for the final alpha before the fill, so the field is current by then.
    c.a = self->effectiveAlpha;
    const Colour32 c32 = Colour32Of(c);
    // The four corners appended at once to each list, as four adds would leave them.
    V3* p = ExtendValueList<Game::ItemListVector3, V3>(zentu::gen::NotNull(positions), 4,
                                                       zentu::gen::kType_VornaEngine_Vector3);
    V2* t = ExtendValueList<Game::ItemListVector2, V2>(zentu::gen::NotNull(texCoords), 4,
                                                       zentu::gen::kType_VornaEngine_Vector2);
    Colour32* k = ExtendValueList<Game::ItemListColor32, Colour32>(zentu::gen::NotNull(colors), 4,
                                                                   zentu::gen::kType_VornaEngine_Color32);
    p[0] = V3{r.x, r.y, 0};
    p[1] = V3{r.x, r.w, 0};
    p[2] = V3{r.z, r.w, 0};
    p[3] = V3{r.z, r.y, 0};
    t[0] = V2{0, 0};
    t[1] = V2{0, 1};
    t[2] = V2{1, 1};
    t[3] = V2{1, 0};
    for (int32_t i = 0; i < 4; ++i)
        k[i] = c32;
}

// The quad FillGeometry would build is the one the geometry holds (four vertices, the same draw rectangle as
// the fill that made them): its four colours alone are set, as FillGeometry sets them.
bool Game_FlatQuad_RecolourGeometry_Game_ItemListColor32(Game::FlatQuad* self, Game::ItemListColor32* colors,
                                                         const ZentuMethod*)
{
    // Both the geometry and the list handed in must hold exactly one quad; anything else may
    // include vertices this method doesn't know, so it refuses.
    Game::WidgetGeometry* g = self->geometry;
    if (g->positions->size != 4 || g->texCoords->size != 4 || zentu::gen::NotNull(colors)->size != 4)
        return false;
    const V4 r = DrawRectOf(self);
    const V4 f = self->filledRect;
    // This test is needed because set_pivot and ApplyAnchors set `changed` without clearing
    // `colourOnly`. A pending recolour can therefore meet a new rectangle, and only the full
    // refill would move the vertices.
    if (r.x != f.x || r.y != f.y || r.z != f.z || r.w != f.w)
        return false;
    Colour c = self->colorField;
    c.a = self->effectiveAlpha;
    const Colour32 c32 = Colour32Of(c);
    Colour32* k = game::ElementsOf<Colour32>(colors->buffer);
    for (int32_t i = 0; i < 4; ++i)
        k[i] = c32;
    return true;
}

// Box colliders.
bool Game_Widget_get_hasBoxCollider(Widget* self, const ZentuMethod*)
{
    auto* c = zentu::gen::Upcast<VornaEngine::Component>(self)->collider();
    // The type is tested too, because a collider of another shape must not be treated as a box.
    return Alive(c) && IsInstance<VornaEngine::BoxCollider>(c);
}
void Game_Widget_FitCollider(Widget* self, const ZentuMethod*)
{
    // Nothing is fitted for an inactive widget or for one without a box collider, so callers need
    // not test for either.
    if (Call_Game_MivuTools_GetActive_VornaEngine_Behaviour(zentu::gen::Upcast<VornaEngine::Behaviour>(self)) &&
        self->hasBoxCollider())
        Call_Game_MivuTools_FitBoxCollider_VornaEngine_GameObject(GameObjectOf(self));
}
