// Game.Root (the virtual-height scaler at the top of a UI) and Game.OrthoCamera (the older component that
// keeps one world unit per screen pixel).
#include "scripts/game/ui/UISupport.h"

using namespace ui;
using zentu::vm::ZentuMethod;

// The list exists before any root enables: OnEnable appends to it, OnDisable takes out of it, and
// both Broadcast methods walk it.
void Game_Root_cctor(const ZentuMethod*)
{
    Statics_Game_Root()->allRoots = New_System_Collections_Generic_List_1_Game_Root();
}
void Game_Root_ctor(Root* self, const ZentuMethod*)
{
    Call_VornaEngine_MonoBehaviour_ctor(self);
    // These defaults split by scalingStyle: style 0 follows the screen height within 320 to 1536,
    // while any other style uses fixedHeight, possibly raised by FittedHeight.
    self->fixedHeight = 720;
    self->lowestHeight = 320;
    self->highestHeight = 1536;
}
namespace
{
// The fixed height, raised on a screen narrower than the root's fitted width (in units; 0: none) so that the
// whole of that width is on the screen, letterboxed above and below, rather than its edges cut off.
int32_t FittedHeight(const Root* self, int32_t screenHeight)
{
    if (self->fittedWidth <= 0)
        return self->fixedHeight;
    // At least 1, because the width is the divisor below.
    const int64_t w = std::max(1, ScreenWidth());
    // Rounds up, so the fitted width is never cut by a fraction of a unit; the product is 64-bit
    // so that it cannot overflow. With fittedWidth 1280 on a 720 by 1280 screen this gives 2276
    // (2275.6 rounded up), above a fixedHeight of 720. On 1920 by 1080 it gives 720, so nothing is
    // raised.
    const int64_t fitted = (int64_t(self->fittedWidth) * screenHeight + w - 1) / w;
    return int32_t(std::max<int64_t>(self->fixedHeight, fitted));
}
} // namespace

int32_t Game_Root_get_effectiveHeight(Root* self, const ZentuMethod*)
{
    // At least 2, so a screen that reports no height still gives a positive result here and a
    // usable divisor in PixelScaleAt.
    const int32_t h = std::max(2, ScreenHeight());
    if (self->scalingStyle != 0)
        return FittedHeight(self, h);
    if (h < self->lowestHeight)
        return self->lowestHeight;
    if (h > self->highestHeight)
        return self->highestHeight;
    return h;
}
// Virtual units per screen pixel: the effective height over the real one, by the same branches as
// effectiveHeight, which must stay in step with these. In style 0 a screen 240 high gives 320 /
// 240 = 1.33, one 2048 high gives 1536 / 2048 = 0.75, and one in the range gives exactly 1. Only
// the height is taken from the caller; FittedHeight still reads the live screen width.
float Game_Root_PixelScaleAt_Int32(Root* self, int32_t screenHeight, const ZentuMethod*)
{
    const int32_t h = std::max(2, screenHeight);
    if (self->scalingStyle != 0)
        return float(FittedHeight(self, h)) / float(h);
    if (h < self->lowestHeight)
        return float(self->lowestHeight) / float(h);
    if (h > self->highestHeight)
        return float(self->highestHeight) / float(h);
    return 1.0f;
}
float Game_Root_get_pixelScale(Root* self, const ZentuMethod*) { return self->PixelScaleAt(ScreenHeight()); }
float Game_Root_PixelScaleFor_VornaEngine_GameObject(GameObject* g, const ZentuMethod*)
{
    Root* root = Alive(g) ? Game::MivuTools::FindRootInParents(g->transform()) : nullptr;
    // An object without a live root above it counts as unscaled.
    return Alive(root) ? root->PixelScaleAt(ScreenHeight()) : 1.0f;
}
void Game_Root_Broadcast_String(ManagedString* message, const ZentuMethod*)
{
    RootList* all = Statics_Game_Root()->allRoots;
    const int32_t n = Count(all);
    // The count is taken once, so roots enabled by a receiver are not visited in this pass; it is
    // read again each step because a receiver may disable roots and shorten the list.
    for (int32_t i = 0; i < n && i < Count(all); ++i)
    {
        Root* r = Item(all, i);
        if (Alive(r))
            Call_VornaEngine_Component_BroadcastMessage_String_VornaEngine_SendMessageOptions(r, message, 1);
    }
}
void Game_Root_Broadcast_String_Object(ManagedString* message, zentu::vm::ManagedObject* argument, const ZentuMethod*)
{
    // A null argument is logged and no root gets the message.
    if (argument == nullptr)
    {
        LogError(UI_TEXT(Root_NullArgument));
        return;
    }
    RootList* all = Statics_Game_Root()->allRoots;
    const int32_t n = Count(all);
    for (int32_t i = 0; i < n && i < Count(all); ++i)
    {
        Root* r = Item(all, i);
        if (Alive(r))
            Call_VornaEngine_Component_BroadcastMessage_String_Object_VornaEngine_SendMessageOptions(r, message,
                                                                                                     argument, 1);
    }
}
// The scale that makes the virtual height span the camera's two units.
void Game_Root_RefreshScale(Root* self, const ZentuMethod*)
{
    // Awake fills the cache; until then there is nothing to scale.
    if (!Alive(self->transformCache))
        return;
    const int32_t h = self->effectiveHeight();
    if (h <= 0)
        return;
    // A height of 720 gives 2 / 720 = 0.00278, so 720 virtual units cover two world units.
    const float s = 2.0f / float(h);
    const V3 current = LocalScale(self->transformCache);
    const float eps = std::numeric_limits<float>::denorm_min();
    // Update runs this every frame, so the scale is written only when an axis differs. The
    // tolerance is the smallest positive float, which makes this practically an exact comparison.
    if (std::fabs(current.x - s) > eps || std::fabs(current.y - s) > eps || std::fabs(current.z - s) > eps)
        SetLocalScale(self->transformCache, V3{s, s, s});
}
void Game_Root_Awake(Root* self, const ZentuMethod*) { self->transformCache = TransformOf(self); }
void Game_Root_OnEnable(Root* self, const ZentuMethod*) { Append(Statics_Game_Root()->allRoots, self); }
void Game_Root_OnDisable(Root* self, const ZentuMethod*) { RemoveItem(Statics_Game_Root()->allRoots, self); }
void Game_Root_Start(Root* self, const ZentuMethod*)
{
    auto* ortho = ComponentInChildren<Game::OrthoCamera>(self);
    if (Alive(ortho))
    {
        Call_VornaEngine_Debug_LogWarning_Object_VornaEngine_Object(Obj(UI_TEXT(Root_OrthoCameraLeft)),
                                                                    zentu::gen::Upcast<VornaEngine::Object>(ortho));
        // The older component would go on writing its own orthographic size each frame, against
        // the fixed size set below, so it is switched off first. The size is half the view's
        // height, so 1 shows the two units RefreshScale aims at. The scale itself then waits for
        // the first Update.
        ortho->set_enabled(false);
        Camera* cam = Call_VornaEngine_Component_get_camera(ortho);
        if (Alive(cam))
            cam->set_orthographicSize(1.0f);
        return;
    }
    self->RefreshScale();
}
void Game_Root_Update(Root* self, const ZentuMethod*) { self->RefreshScale(); }

void Game_OrthoCamera_ctor(Game::OrthoCamera* self, const ZentuMethod*) { Call_VornaEngine_MonoBehaviour_ctor(self); }
void Game_OrthoCamera_Start(Game::OrthoCamera* self, const ZentuMethod*)
{
    self->cameraCache = Call_VornaEngine_Component_get_camera(self);
    self->transformCache = TransformOf(self);
    if (Alive(self->cameraCache))
        self->cameraCache->set_orthographic(true);
}
void Game_OrthoCamera_Update(Game::OrthoCamera* self, const ZentuMethod*)
{
    if (!Alive(self->cameraCache))
        return;
    const VornaEngine::Rect r = self->cameraCache->rect();
    const float screen = float(ScreenHeight());
    const float ymin = r.m_YMin, ymax = r.m_YMin + r.m_Height;
    // Half the height in pixels of the camera's part of the screen, times the object's world
    // scale. A full-height camera on a 720 pixel screen at scale 1 gets 360; one covering the
    // lower half gets 180.
    const float size = (ymax * screen - ymin * screen) * 0.5f * self->transformCache->lossyScale().y;
    if (!VornaEngine::Mathf::Approximately(size, self->cameraCache->orthographicSize()))
        self->cameraCache->set_orthographicSize(size);
}
