// Game.OnlineMenuController's buttons and panels that need no label (closing and opening the menu's
// panels, the page viewer, the option list, the share dialog; the clicked ones play the click sound) and
// the screen capture for sharing.
#include <algorithm>
#include <cmath>

#include "scripts/game/webclient/WebClientSupport.h"

using namespace game;
using namespace game::webclient;
using zentu::vm::ZentuMethod;

namespace online_menu_panel_bodies
{

// Destroys at once rather than at the end of the frame, so Alive is false for the object as soon
// as this returns and a replaced texture's memory is freed before the next one is made.
void Destroy(void* object)
{
    Call_VornaEngine_Object_DestroyImmediate_VornaEngine_Object(game::Cast<VornaEngine::Object>(object));
}

// A null array counts as empty, so the loops over pages, textures and option texts simply do
// nothing when the array was never set.
int32_t OnlineMenuPanelLength(zentu::vm::ManagedArray* array)
{
    return array == nullptr ? 0 : static_cast<int32_t>(zentu::vm::ZentuArrayGetLength(array));
}

// Convert.ToInt32 of a single: nearest, halves to even, OverflowException beyond the range.
int32_t Nearest(float value) { return Call_System_Convert_ToInt32_Single(value); }

void OnlineMenuPanelClick(Controller* self) { self->PlayClickSound(); }

} // namespace online_menu_panel_bodies

using namespace online_menu_panel_bodies;

void Game_OnlineMenuController_CloseResultPanel(Controller* self, const ZentuMethod*)
{
    OnlineMenuPanelClick(self);
    SetShown(self->resultPanel, false);
}

void Game_OnlineMenuController_OpenNoticeLink(Controller* self, const ZentuMethod*)
{
    OnlineMenuPanelClick(self);
    // The link was checked when the notice came; checked again, as the field may be set elsewhere.
    if (Game::OnlineMenuController::IsServerLink(self->noticeUrl))
        VornaEngine::Application::OpenURL(self->noticeUrl);
    else
        Log(Text(kRefusedLinkPrefix));
    SetShown(self->noticePanel, false);
}

void Game_OnlineMenuController_CloseNotice(Controller* self, const ZentuMethod*)
{
    OnlineMenuPanelClick(self);
    SetShown(self->noticePanel, false);
    // The JSON object is emptied in place, not dropped, so the field goes on pointing to the same
    // object; it is null when no notice has filled it.
    if (self->noticeJson != nullptr)
        self->noticeJson->Clear();
}

void Game_OnlineMenuController_CloseList(Controller* self, const ZentuMethod*)
{
    OnlineMenuPanelClick(self);
    VornaEngine::Vector3 origin{0.0f, 0.0f, 0.0f};
    // The frame goes back to zero offset before the panel hides, so a position it was moved to
    // does not carry over to the next opening.
    self->listFrame->transform()->set_localPosition(origin);
    SetShown(self->listPanel, false);
}

// The first active page is hidden and the next one shown; after the last one every page goes.
void Game_OnlineMenuController_ShowNextPage(Controller* self, const ZentuMethod*)
{
    OnlineMenuPanelClick(self);
    const int32_t count = OnlineMenuPanelLength(self->pages);
    for (int32_t i = 0; i < count; ++i)
    {
        VornaEngine::GameObject* page = ElementsOf<VornaEngine::GameObject*>(self->pages)[i];
        if (!Alive(page) || !page->activeInHierarchy())
            continue;
        // With three pages and the second active (i = 1), page 1 is hidden and page 2 shown; the
        // next call finds i = 2 = count - 1 and ends in CloseAllPages.
        SetShown(page, false);
        if (i == count - 1)
            self->CloseAllPages();
        else
            SetShown(ElementsOf<VornaEngine::GameObject*>(self->pages)[i + 1], true);
        // Stops at the first active page. Going on would reach the page just shown, find it active
        // and hide it too, running through to the end in one click.
        return;
    }
}

// Plays no click itself, since ShowNextPage has already played one. The arrays keep their slots
// after the objects are destroyed, so the Alive checks are what make a second call do nothing to
// them.
void Game_OnlineMenuController_CloseAllPages(Controller* self, const ZentuMethod*)
{
    const int32_t count = OnlineMenuPanelLength(self->pages);
    for (int32_t i = 0; i < count; ++i)
    {
        // The texture array may be null or shorter than the page array, so the index is checked
        // against its own length.
        if (i < OnlineMenuPanelLength(self->pageTextures))
            if (ManagedObject* texture = ElementsOf<ManagedObject*>(self->pageTextures)[i]; Alive(texture))
                Destroy(texture);
        if (VornaEngine::GameObject* page = ElementsOf<VornaEngine::GameObject*>(self->pages)[i]; Alive(page))
            Destroy(page);
    }
    SetShown(self->listFrame, false);
}

void Game_OnlineMenuController_CloseForm(Controller* self, const ZentuMethod*)
{
    OnlineMenuPanelClick(self);
    SetShown(self->formPanel, false);
}

void Game_OnlineMenuController_CloseOptionPanels(Controller* self, const ZentuMethod*)
{
    OnlineMenuPanelClick(self);
    SetShown(self->optionPanelA, false);
    SetShown(self->optionPanelB, false);
}

// Only ever turns the flag on: a null list, or one without the option's text, leaves
// optionAvailable as it was.
void Game_OnlineMenuController_OnOptionListReceived_StringArray(Controller* self, zentu::vm::ManagedArray* texts_,
                                                                const ZentuMethod*)
{
    for (int32_t i = 0; i < OnlineMenuPanelLength(texts_); ++i)
        if (SameText(ElementsOf<ManagedString*>(texts_)[i], Text(kOptionText)))
            self->optionAvailable = true;
}

void Game_OnlineMenuController_HideBusyPanel(Controller* self, const ZentuMethod*) { SetShown(self->busyPanel, false); }

void Game_OnlineMenuController_CloseShareDialog(Controller* self, const ZentuMethod*)
{
    OnlineMenuPanelClick(self);
    SetShown(self->shareDialog, false);
    // Drops the picture and its Base64 text with the dialog, so anything that shares them has to
    // read them before this runs.
    self->ReleaseCapture();
}

// Unlike CloseShareDialog, keeps the capture, because the dialog under the confirmation may still
// need it.
void Game_OnlineMenuController_CloseShareConfirm(Controller* self, const ZentuMethod*)
{
    OnlineMenuPanelClick(self);
    SetShown(self->shareConfirm, false);
}

// The windows from the top: the result (depths 20 to 24) over the form and the share confirmation (10 to 14)
// over the others (1 to 4), which never show together (each opens from the options popup, under its shade).
bool Game_OnlineMenuController_CloseTopWindow(Controller* self, const ZentuMethod*)
{
    using Close = void (*)(Controller*);
    struct Window
    {
        VornaEngine::GameObject* panel;
        // The table's lambdas capture nothing, so they convert to this plain function pointer and
        // the controller is passed in on the call.
        Close close;
    };
    // The order is the priority: the first active panel in the table is the one closed. Both
    // option panels share a closer, as CloseOptionPanels hides the two together.
    const Window windows[] = {
        {self->resultPanel, [](Controller* c) { c->CloseResultPanel(); }},
        {self->formPanel, [](Controller* c) { c->CloseForm(); }},
        {self->shareConfirm, [](Controller* c) { c->CloseShareConfirm(); }},
        {self->listFrame, [](Controller* c) { c->CloseAllPages(); }},
        {self->listPanel, [](Controller* c) { c->CloseList(); }},
        {self->noticePanel, [](Controller* c) { c->CloseNotice(); }},
        {self->shareDialog, [](Controller* c) { c->CloseShareDialog(); }},
        {self->optionPanelA, [](Controller* c) { c->CloseOptionPanels(); }},
        {self->optionPanelB, [](Controller* c) { c->CloseOptionPanels(); }},
    };
    for (const Window& window : windows)
        if (Alive(window.panel) && window.panel->activeInHierarchy())
        {
            // Goes through the window's own closer, so its clean-up runs as it does for a click
            // (the notice's JSON, the capture, the pages). One window closes per call, and true
            // tells the caller that something was closed.
            window.close(self);
            return true;
        }
    return false;
}

// Tests the same nine panels as CloseTopWindow. A panel added to one list must be added to the
// other, or this could report an open window that CloseTopWindow cannot close. The busy panel is
// in neither.
bool Game_OnlineMenuController_HasOpenWindow(Controller* self, const ZentuMethod*)
{
    for (VornaEngine::GameObject* panel :
         {self->resultPanel, self->formPanel, self->shareConfirm, self->listFrame, self->listPanel, self->noticePanel,
          self->shareDialog, self->optionPanelA, self->optionPanelB})
        if (Alive(panel) && panel->activeInHierarchy())
            return true;
    return false;
}

ManagedString* Game_OnlineMenuController_EncodeBase64_String_System_Text_Encoding(ManagedString* text_,
                                                                                  System::Text::Encoding* encoding_,
                                                                                  const ZentuMethod*)
{
    // A null encoding raises a managed exception here. The result depends on the encoding as well
    // as the text, so whoever decodes it must use the same one.
    return Call_System_Convert_ToBase64String_ByteArray(
        CallVirtual_System_Text_Encoding_GetBytes_String(zentu::gen::NotNull(encoding_), text_));
}

// --- Screen captures ---

VornaEngine::Rect Game_OnlineMenuController_CaptureRect_Int32_Int32_Int32(int32_t type_, int32_t screenWidth_,
                                                                          int32_t screenHeight_, const ZentuMethod*)
{
    const float W = static_cast<float>(screenWidth_);
    const float H = static_cast<float>(screenHeight_);
    int32_t w = 0;
    int32_t h = 0;
    float x = 0.0f;
    switch (type_)
    {
    // Centred across the width, as 0.23 is half of what 0.54 leaves. For a width of 1000: w = 540,
    // h = 556 (from 556.2) and x = 230.
    case 1:
        w = Nearest(W * 0.54f);
        h = Nearest(static_cast<float>(w) * 1.03f);
        x = W * 0.23f;
        break;
    // A square left of the centre: for a width of 1000 it is 420 by 420 and runs from x = 100 to
    // 520.
    case 2:
        w = Nearest(W * 0.42f);
        h = w;
        x = W * 0.1f;
        break;
    case 3:
        w = screenWidth_;
        h = Nearest(static_cast<float>(w) * 0.56f);
        break;
    case 4:
        w = Nearest(W * 0.53f);
        h = Nearest(static_cast<float>(w) * 0.84f);
        // Taken from the rounded width, so the rectangle is centred on the size really captured:
        // for a width of 1000, w = 530 and x = 235.
        x = (W - static_cast<float>(w)) * 0.5f;
        break;
    default:
        return VornaEngine::Rect{0.0f, 0.0f, 0.0f, 0.0f};
    }
    // Centred in height. The lower edge turns negative when h exceeds the screen: type 1 on 1000
    // by 500 gives (500 - 556) / 2 = -28, which CaptureRectOnUI cuts off.
    return VornaEngine::Rect{x, (H - static_cast<float>(h)) * 0.5f, static_cast<float>(w), static_cast<float>(h)};
}

// The UI's design area in pixels (its design width and height over the units a pixel, at most the screen's),
// centred; the capture's rectangle over it, then cut to the screen (a capture of type 1 is taller than a
// screen shorter than about 0.556 of its width).
VornaEngine::Rect Game_OnlineMenuController_CaptureRectOnUI_Int32_Int32_Int32_Single_Int32_Int32(
    int32_t type_, int32_t screenWidth_, int32_t screenHeight_, float unitsPerPixel_, int32_t designWidth_,
    int32_t designHeight_, const ZentuMethod*)
{
    const float W = static_cast<float>(screenWidth_);
    const float H = static_cast<float>(screenHeight_);
    // All three values are needed, and the test also keeps the divisions below from a zero
    // divisor. CaptureScreen passes zeros when it finds no root, and the area is then the whole
    // screen.
    const bool scaled = unitsPerPixel_ > 0.0f && designWidth_ > 0 && designHeight_ > 0;
    const float areaW = scaled ? std::min(W, std::round(static_cast<float>(designWidth_) / unitsPerPixel_)) : W;
    const float areaH = scaled ? std::min(H, std::round(static_cast<float>(designHeight_) / unitsPerPixel_)) : H;
    // The rectangle is relative to the area's corner, not the screen's. Screen 2000 by 1000, 0.64
    // units a pixel, design 960 by 640: the area is 1500 by 1000, and type 1 gives x = 345, y =
    // 83, 810 by 834. The 250 pixel margin then moves x to 595.
    VornaEngine::Rect rect =
        Game::OnlineMenuController::CaptureRect(type_, static_cast<int32_t>(areaW), static_cast<int32_t>(areaH));
    if (rect.m_Width <= 0.0f || rect.m_Height <= 0.0f)
        return rect;
    const float left = std::max(0.0f, rect.m_XMin + std::floor((W - areaW) * 0.5f));
    const float bottom = std::max(0.0f, rect.m_YMin + std::floor((H - areaH) * 0.5f));
    // Measured from the uncut left edge, as the top is from the uncut bottom, so cutting one side
    // does not push the opposite one outwards.
    const float right = std::min(W, rect.m_XMin + std::floor((W - areaW) * 0.5f) + rect.m_Width);
    const float top = std::min(H, rect.m_YMin + std::floor((H - areaH) * 0.5f) + rect.m_Height);
    // Sizes are rounded to whole pixels because CaptureScreen truncates them to integers for the
    // texture.
    return VornaEngine::Rect{left, bottom, std::round(right - left), std::round(top - bottom)};
}

bool Game_OnlineMenuController_U3CCaptureScreenU3Ec_Iterator_MoveNext(
    Game_OnlineMenuController_U3CCaptureScreenU3Ec_Iterator_t* self, const ZentuMethod*)
{
    // Read again on every resume, since a local does not survive a yield.
    Controller* owner = self->m_This;
    ZENTU_ITERATOR(self);
    // The pixels are read from the screen, so the frame must be fully drawn first.
    ZENTU_YIELD(AsObject(New_VornaEngine_WaitForEndOfFrame()));
    {
        // Must come before the type check: it clears shareImage, so a type outside 1 to 4 cannot
        // encode the previous picture again.
        owner->ReleaseCapture();
        if (self->type >= 1 && self->type <= 4)
        {
            // Over the menu UI's own area, so that every screen's capture holds the same part of the menu.
            const int32_t screenHeight = VornaEngine::Screen::height();
            Game::Root* root = Game::MivuTools::FindRootInParents(owner->transform());
            const bool hasRoot = Alive(root);
            VornaEngine::Rect rect = Game::OnlineMenuController::CaptureRectOnUI(
                self->type, VornaEngine::Screen::width(), screenHeight,
                hasRoot ? root->PixelScaleAt(screenHeight) : 0.0f, hasRoot ? root->fittedWidth : 0,
                hasRoot ? root->fixedHeight : 0);
            // The texture takes its size from these fields, and they must match the rectangle read
            // into it below.
            owner->captureWidth = static_cast<int32_t>(rect.m_Width);
            owner->captureHeight = static_cast<int32_t>(rect.m_Height);
            owner->shareImage = New_VornaEngine_Texture2D_Int32_Int32_VornaEngine_TextureFormat_Boolean(
                owner->captureWidth, owner->captureHeight, 3, false);
            Call_VornaEngine_Texture2D_ReadPixels_VornaEngine_Rect_Int32_Int32_Boolean(owner->shareImage, rect, 0, 0,
                                                                                       true);
            Call_VornaEngine_Texture2D_Apply(owner->shareImage);
        }
        // With no capture there is nothing to encode: NullReferenceException, and no picture data.
        owner->shareImageData = Call_System_Convert_ToBase64String_ByteArray(
            Call_VornaEngine_Texture2D_EncodeToJPG_Int32(zentu::gen::NotNull(owner->shareImage), 75));
    }
    ZENTU_YIELD(nullptr);
    ZENTU_ITERATOR_END();
}

// Called before each new capture and when the share dialog closes; with nothing captured it has no
// effect. captureWidth and captureHeight keep the last capture's values.
void Game_OnlineMenuController_ReleaseCapture(Controller* self, const ZentuMethod*)
{
    if (Alive(self->shareImage))
        Destroy(self->shareImage);
    // Destroying the texture does not clear the reference to it, so both fields are set to null
    // here, which also lets the Base64 text be collected.
    self->shareImage = nullptr;
    self->shareImageData = nullptr;
}
