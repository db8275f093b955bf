// Game.Anchor (one of nine points of a widget, panel, container or camera rectangle), Game.Stretch (a
// widget, sprite, panel clip area or scale sized to such an area) and Game.ViewportCamera (a camera drawn
// into the screen rectangle between two markers).
#include "scripts/game/ui/ExtrasSupport.h"

using namespace ui;
using namespace ui::extras;
using zentu::vm::ZentuMethod;

namespace anchor_bodies
{
using AnchorT = Game::Anchor;
using StretchT = Game::Stretch;
using ViewportT = Game::ViewportCamera;

// A side outside these values, such as the 8 set by the constructor, leaves the point at the
// centre of the rectangle on both axes.
enum Side
{
    kBottomLeft = 0,
    kLeft = 1,
    kTopLeft = 2,
    kTop = 3,
    kTopRight = 4,
    kRight = 5,
    kBottomRight = 6,
    kBottom = 7
};
// The modes from kHorizontal to kBoth size an axis from the matching side of the area,
// kHeightBased sizes both axes from its height, and the last two keep the proportions of
// referenceSize.
enum AnchorMode
{
    kNone = 0,
    kHorizontal = 1,
    kVertical = 2,
    kBoth = 3,
    kHeightBased = 4,
    kFillKeepAspect = 5,
    kFitKeepAspect = 6
};

} // namespace anchor_bodies

using namespace anchor_bodies;

void Game_Anchor_ctor(AnchorT* self, const ZentuMethod*)
{
    Call_VornaEngine_MonoBehaviour_ctor(self);
    self->side = 8;
    self->runOnlyOnce = true;
}
void Game_Anchor_Awake(AnchorT* self, const ZentuMethod*)
{
    self->cachedTransform = TransformOf(self);
    self->cachedAnimation = Component<VornaEngine::Animation>(GameObjectOf(self));
    // Paired with OnDestroy, which must pass the same token for the handler to be taken off again.
    AddResizeHandler(self, zentu::gen::kToken_Game_Anchor_ScreenResized);
}
void Game_Anchor_OnDestroy(AnchorT* self, const ZentuMethod*)
{
    RemoveResizeHandler(self, zentu::gen::kToken_Game_Anchor_ScreenResized);
}
void Game_Anchor_Start(AnchorT* self, const ZentuMethod*)
{
    // Moves an older widget reference into the general container field; a container that is
    // already set wins and the old field is left alone.
    if (!Alive(self->container) && Alive(self->legacyWidgetContainer))
    {
        self->container = GameObjectOf(self->legacyWidgetContainer);
        self->legacyWidgetContainer = nullptr;
    }
    // The root and camera are looked up before the Update call below because it measures panels
    // against the root and falls back to the camera.
    self->cachedRoot = Game::MivuTools::FindRootInParents(TransformOf(self));
    if (!Alive(self->uiCamera))
        self->uiCamera = Game::MivuTools::CameraForLayer(LayerOf(GameObjectOf(self)));
    Game_Anchor_Update(self, nullptr);
    // Set after the first placement, so a resize that arrives before Start is ignored.
    self->started = true;
}
// A run-once anchor has disabled itself, so a resize has to place it again from here; the others
// are placed by their regular Update.
void Game_Anchor_ScreenResized(AnchorT* self, const ZentuMethod*)
{
    if (self->started && self->runOnlyOnce)
        Game_Anchor_Update(self, nullptr);
}
// Picks a rectangle, takes a point of it by side, adds the offsets, converts the result to world
// space and moves the transform if that differs from where it is.
void Game_Anchor_Update(AnchorT* self, const ZentuMethod*)
{
    // Keeps out of the way while the object's own animation plays. Returning here also skips the
    // run-once switch-off, so placement is tried again on a later update.
    if (AnimationPlaying(self->cachedAnimation))
        return;
    if (!Alive(self->cachedTransform))
        self->cachedTransform = TransformOf(self);
    // Destroyed objects are turned into plain null here, so the simple null tests below are
    // enough.
    GameObject* container = Alive(self->container) ? self->container : nullptr;
    Widget* w = ComponentIfAny<Widget>(container);
    Panel* p = ComponentIfAny<Panel>(container);
    Transform* containerParent = container != nullptr ? ParentOf(container->transform()) : nullptr;
    if (!Alive(containerParent))
        containerParent = nullptr;
    bool cameraMode = false;
    // The order is a priority: widget, then panel, then the bounds of other content, and the
    // camera only without a container. It also decides the space the point is in, which the
    // conversion further down must match.
    if (w != nullptr)
        self->rect = WidgetRectIn(w, containerParent);
    else if (p != nullptr)
        self->rect = PanelRect(p, Alive(self->cachedRoot) ? self->cachedRoot : nullptr);
    else if (container != nullptr)
        self->rect =
            ContentRect(containerParent != nullptr ? containerParent : container->transform(), container->transform());
    else if (Alive(self->uiCamera))
    {
        self->rect = self->uiCamera->pixelRect();
        cameraMode = true;
    }
    else
        return;

    const RectV& r = self->rect;
    const float x0 = r.m_XMin, y0 = r.m_YMin, x1 = r.m_XMin + r.m_Width, y1 = r.m_YMin + r.m_Height;
    const int32_t side = self->side;
    // Starts at the centre, and the side then moves one axis or both. For a rectangle at x 100 and
    // width 200, left gives 100, centre 200 and right 300.
    float x = (x0 + x1) * 0.5f, y = (y0 + y1) * 0.5f;
    if (side == kBottomLeft || side == kLeft || side == kTopLeft)
        x = x0;
    else if (side == kTopRight || side == kRight || side == kBottomRight)
        x = x1;
    if (side == kTopLeft || side == kTop || side == kTopRight)
        y = y1;
    else if (side == kBottomLeft || side == kBottom || side == kBottomRight)
        y = y0;
    // The relative offset is a fraction of the rectangle's size: with width 200, a relative offset
    // of 0.1 and a pixel offset of 5 add 25.
    x += self->pixelOffset.x + self->relativeOffset.x * r.m_Width;
    y += self->pixelOffset.y + self->relativeOffset.y * r.m_Height;

    Transform* own = self->cachedTransform;
    const V3 present = WorldPosition(own);
    V3 world;
    if (cameraMode)
    {
        Camera* cam = self->uiCamera;
        if (cam->orthographic())
        {
            // Under an orthographic camera the point is put on whole pixels; under a perspective
            // one it stays unrounded.
            x = RoundEven(x);
            y = RoundEven(y);
        }
        // The object's current depth from the camera is fed back into the conversion, so anchoring
        // moves it across the view and not nearer or further.
        const float z = cam->WorldToScreenPoint(present).z;
        world = cam->ScreenToWorldPoint(V3{x, y, z});
    }
    else
    {
        // Rounded in the container's units, before the transform is applied. A panel's rectangle
        // is then converted from the panel's own space, the others from the space of the
        // container's parent.
        world = V3{RoundEven(x), RoundEven(y), 0};
        if (p != nullptr)
            world = TransformPoint(TransformOf(p), world);
        else if (containerParent != nullptr)
            world = TransformPoint(containerParent, world);
        // The conversion also produces a z, but the object keeps the one it had.
        world.z = present.z;
    }
    if (!SameVector(world, present))
        SetWorldPosition(own, world);
    // While not playing, the component stays enabled, so it goes on following its container.
    if (self->runOnlyOnce && Playing())
        SetEnabled(self, false);
}

// Stretch.
void Game_Stretch_ctor(StretchT* self, const ZentuMethod*)
{
    Call_VornaEngine_MonoBehaviour_ctor(self);
    self->runOnce = true;
    // Ones give the full area by default and keep the divisions by referenceSize in the aspect
    // modes away from zero.
    self->sizeFactor = V2{1, 1};
    self->referenceSize = V2{1, 1};
}
void Game_Stretch_Awake(StretchT* self, const ZentuMethod*)
{
    GameObject* g = GameObjectOf(self);
    self->cachedAnimation = Component<VornaEngine::Animation>(g);
    self->widget = Component<Widget>(g);
    self->sprite = Component<Game::AtlasSprite>(g);
    self->panel = ComponentIfAny<Panel>(g);
    self->area = RectV{0, 0, 0, 0};
    self->cachedTransform = TransformOf(self);
    AddResizeHandler(self, zentu::gen::kToken_Game_Stretch_ScreenSizeChanged);
}
void Game_Stretch_OnDestroy(StretchT* self, const ZentuMethod*)
{
    RemoveResizeHandler(self, zentu::gen::kToken_Game_Stretch_ScreenSizeChanged);
}
void Game_Stretch_Start(StretchT* self, const ZentuMethod*)
{
    if (!Alive(self->container) && Alive(self->legacyContainer))
    {
        self->container = GameObjectOf(self->legacyContainer);
        self->legacyContainer = nullptr;
    }
    if (!Alive(self->referenceCamera))
        self->referenceCamera = Game::MivuTools::CameraForLayer(LayerOf(GameObjectOf(self)));
    // Needed before the first Update, which takes the pixel scale from the root.
    self->root = Game::MivuTools::FindRootInParents(TransformOf(self));
    Game_Stretch_Update(self, nullptr);
    self->started = true;
}
void Game_Stretch_ScreenSizeChanged(StretchT* self, const ZentuMethod*)
{
    if (self->started && self->runOnce)
        Game_Stretch_Update(self, nullptr);
}
// Measures an area, derives x and y from it by mode, takes off the inset and writes the result to
// the first target that exists: the sprite or widget size, the panel's clip region, or the local
// scale.
void Game_Stretch_Update(StretchT* self, const ZentuMethod*)
{
    if (AnimationPlaying(self->cachedAnimation) || self->mode == kNone)
        return;
    if (!Alive(self->cachedTransform))
        self->cachedTransform = TransformOf(self);
    Transform* own = self->cachedTransform;
    Transform* parent = ParentOf(own);
    if (!Alive(parent))
        parent = nullptr;
    Root* root = Alive(self->root) ? self->root : nullptr;
    GameObject* container = Alive(self->container) ? self->container : nullptr;
    Widget* w = ComponentIfAny<Widget>(container);
    Panel* p = ComponentIfAny<Panel>(container);
    float adjustment = 1.0f;
    // The area is measured in this object's own parent space, unlike Anchor, which uses the
    // container's parent, because the result is applied as a local size.
    if (w != nullptr)
        self->area = WidgetRectIn(w, parent);
    else if (p != nullptr)
        self->area = PanelRect(p, root);
    else if (container != nullptr)
        self->area = ContentRect(parent != nullptr ? parent : container->transform(), container->transform());
    else if (Alive(self->referenceCamera))
    {
        self->area = self->referenceCamera->pixelRect();
        // The adjustment can differ from 1 only when a root exists, so the rescaling below may use
        // root without its own null test.
        if (root != nullptr)
            adjustment = root->PixelScaleAt(ScreenHeight());
    }
    else
        return;

    float rw = self->area.m_Width, rh = self->area.m_Height;
    if (adjustment != 1.0f && rh > 1.0f)
    {
        // Converts screen pixels to the root's units. A 1920 x 1080 camera with an effective
        // height of 720 gives a scale of 0.667 and an area of 1280 x 720.
        const float scale = float(root->effectiveHeight()) / rh;
        rw *= scale;
        rh *= scale;
    }
    Widget* widget = Alive(self->widget) ? self->widget : nullptr;
    // Starts from the present size, so an axis the mode does not touch keeps its value.
    const V3 s = widget != nullptr ? V3{float(widget->widthField), float(widget->heightField), 0} : LocalScale(own);
    const int32_t mode = self->mode;
    const float W = self->referenceSize.x, H = self->referenceSize.y;
    float x = s.x, y = s.y;
    switch (mode)
    {
    case kHorizontal:
        x = rw * self->sizeFactor.x;
        break;
    case kVertical:
        y = rh * self->sizeFactor.y;
        break;
    case kBoth:
        x = rw * self->sizeFactor.x;
        y = rh * self->sizeFactor.y;
        break;
    case kHeightBased:
        // Both axes come from the height: with height 720 and factors 0.5 and 1 the result is 360
        // x 720, whatever the width.
        x = rh * self->sizeFactor.x;
        y = rh * self->sizeFactor.y;
        break;
    case kFillKeepAspect:
        // Covers the area, overflowing on one axis. A 400 x 300 reference in 1600 x 900 has ratio
        // 1.33 against 1.78, so x is 1600 and y is 300 * 4 = 1200.
        if (W / H < rw / rh)
        {
            x = rw;
            y = H * (rw / W);
        }
        else
        {
            y = rh;
            x = W * (rh / H);
        }
        break;
    case kFitKeepAspect:
        // The comparison is reversed to stay inside the area. The same 400 x 300 in 1600 x 900
        // takes y = 900 and x = 400 * 3 = 1200.
        if (W / H > rw / rh)
        {
            x = rw;
            y = H * (rw / W);
        }
        else
        {
            y = rh;
            x = W * (rh / H);
        }
        break;
    default:
        break;
    }

    // Widgets and panels hold their size in their own fields, so their scale is set to 1; without
    // either, the scale itself becomes the size.
    V3 target{1, 1, 1};
    Game::AtlasSprite* sprite = Alive(self->sprite) ? self->sprite : nullptr;
    if (sprite != nullptr || widget != nullptr)
    {
        float m = 1.0f;
        if (sprite != nullptr)
        {
            Game::Atlas* atlas = sprite->atlas();
            // The inset is scaled by the atlas's pixel size: an inset of 10 at pixel size 0.5
            // takes off 5.
            m = Alive(atlas) ? atlas->pixelSize() : 1.0f;
        }
        Widget* sized = sprite != nullptr ? zentu::gen::Upcast<Widget>(sprite) : widget;
        // A one-axis mode leaves the other dimension unwritten, so a size set elsewhere survives.
        if (mode != kVertical)
            sized->set_width(RoundToInt(x - self->inset.x * m));
        if (mode != kHorizontal)
            sized->set_height(RoundToInt(y - self->inset.y * m));
    }
    else if (Alive(self->panel))
    {
        // Edits a copy in which z is the width and w the height; x and y go back unchanged.
        V4 clip = self->panel->clipArea;
        if (mode == kVertical)
            clip.w = y - self->inset.y;
        else if (mode == kHorizontal)
            clip.z = x - self->inset.x;
        else
        {
            clip.z = x - self->inset.x;
            clip.w = y - self->inset.y;
        }
        self->panel->set_baseClipRegion(clip);
    }
    else
    {
        // The inset comes off only the axis the mode computed. The other still holds the current
        // scale, and subtracting from it would shrink the object further on each update.
        if (mode == kVertical)
            y -= self->inset.y;
        else if (mode == kHorizontal)
            x -= self->inset.x;
        else
        {
            x -= self->inset.x;
            y -= self->inset.y;
        }
        target = V3{x, y, s.z};
    }
    if (!SameVector(LocalScale(own), target))
        SetLocalScale(own, target);
    if (self->runOnce && Playing())
        SetEnabled(self, false);
}

// Viewport camera.
void Game_ViewportCamera_ctor(ViewportT* self, const ZentuMethod*)
{
    Call_VornaEngine_MonoBehaviour_ctor(self);
    self->fullSize = 1.0f;
}
void Game_ViewportCamera_Start(ViewportT* self, const ZentuMethod*)
{
    self->ownCamera = Component<Camera>(GameObjectOf(self));
    if (!Alive(self->sourceCamera))
        self->sourceCamera = VornaEngine::Camera::main();
}
// Projects both markers to pixels, turns them into a viewport rectangle in fractions of the screen
// and gives it to the object's own camera. Nothing happens until both markers and both cameras
// exist.
void Game_ViewportCamera_LateUpdate(ViewportT* self, const ZentuMethod*)
{
    if (!Alive(self->topLeft) || !Alive(self->bottomRight) || !Alive(self->sourceCamera) || !Alive(self->ownCamera))
        return;
    const float sw = float(ScreenWidth()), sh = float(ScreenHeight());
    // The size is a divisor below, so an empty screen has to stop here.
    if (sw <= 0 || sh <= 0)
        return;
    const V3 tl = self->sourceCamera->WorldToScreenPoint(WorldPosition(self->topLeft));
    const V3 br = self->sourceCamera->WorldToScreenPoint(WorldPosition(self->bottomRight));
    // Screen y grows upwards, so the lower edge comes from the bottom right marker. On a 1000 x
    // 500 screen, markers at (100, 400) and (600, 100) give x 0.1, y 0.2, width 0.5 and height
    // 0.6.
    const RectV rect{tl.x / sw, br.y / sh, (br.x - tl.x) / sw, (tl.y - br.y) / sh};
    // The orthographic size shrinks with the viewport height, so content keeps its scale on
    // screen: a full size of 1 at height 0.6 becomes 0.6.
    const float size = self->fullSize * rect.m_Height;
    const RectV now = self->ownCamera->rect();
    if (now.m_XMin != rect.m_XMin || now.m_YMin != rect.m_YMin || now.m_Width != rect.m_Width ||
        now.m_Height != rect.m_Height)
        self->ownCamera->set_rect(rect);
    if (self->ownCamera->orthographicSize() != size)
        self->ownCamera->set_orthographicSize(size);
}
