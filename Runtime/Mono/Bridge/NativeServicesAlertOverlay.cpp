// The host's front alert drawn by the immediate-mode GUI in its repaint, laid out in the screen's points by the
// host and scaled to the GUI's pixels (the render window over the screen, each axis).
//
// Rules kept: drawn last of the repaint (the lowest depth); nothing drawn and no script left listed without an
// alert; the solid colours come from one white texture of the overlay's, made again when it has gone.
#include "Runtime/Mono/Bridge/NativeServicesAlertOverlay.h"

#include <algorithm>
#include <climits>
#include <cmath>
#include <cstdint>

#include "Platform/Host/Alerts.h"
#include "Platform/Host/View.h"
#include "Runtime/BaseClasses/Object.h"
#include "Runtime/Camera/RenderManager.h"
#include "Runtime/IMGUI/GUIControls.h"
#include "Runtime/IMGUI/GUIDrawing.h"
#include "Runtime/IMGUI/GUIEvent.h"
#include "Runtime/IMGUI/GUIManager.h"
#include "Runtime/IMGUI/GUIState.h"
#include "Runtime/IMGUI/GUIStyle.h"
#include "Runtime/Math/Color.h"
#include "Runtime/Math/Rect.h"
#include "Runtime/Text/UTF16String.h"
#include "Runtime/Textures/BuiltinTextures.h"
#include "Runtime/Textures/Texture2D.h"

namespace
{

// Colours of the alert (RGBA): the dimming over the game, the panel, its texts, the separator, the held button.
const ColorRGBAf kDimColor(0.0f, 0.0f, 0.0f, 0.4f);
const ColorRGBAf kPanelColor(0.95f, 0.95f, 0.95f, 1.0f);
const ColorRGBAf kTitleColor(0.05f, 0.05f, 0.05f, 1.0f);
const ColorRGBAf kMessageColor(0.2f, 0.2f, 0.2f, 1.0f);
const ColorRGBAf kSeparatorColor(0.75f, 0.75f, 0.75f, 1.0f);
const ColorRGBAf kButtonTextColor(0.0f, 0.48f, 1.0f, 1.0f);
const ColorRGBAf kHeldButtonColor(0.85f, 0.85f, 0.85f, 1.0f);
// Text sizes as parts of the panel's height; the text may shrink to half its size to fit.
constexpr float kTitleSize = 0.1f, kMessageSize = 0.07f, kButtonSize = 0.09f, kSmallestMessage = 0.5f;
constexpr int32_t kMiddleCenter = 4, kClipText = 1;
// GUI.depth of the overlay: in front of every script's depth.
constexpr int32_t kFrontDepth = INT_MIN / 2;

int32_t gWhiteTexture = 0;

int32_t WhiteTexture()
{
    if (gWhiteTexture != 0 && FindObjectByInstanceID(gWhiteTexture) != nullptr)
        return gWhiteTexture;
    Texture2D* texture = BuildTexture2DFromGenerator(
        4, 4, kTexFormatRGBA32,
        [](uint8_t* texel, int32_t, int32_t, int32_t, int32_t) { texel[0] = texel[1] = texel[2] = texel[3] = 255; },
        false);
    gWhiteTexture = texture != nullptr ? texture->GetInstanceID() : 0;
    return gWhiteTexture;
}

// Points to the GUI's pixels, each axis on its own (a render target of another shape than the screen).
struct PixelLayout
{
    float x = 1.0f, y = 1.0f;
    Rectf Of(const HostRect& rect) const
    {
        return Rectf(rect.origin.x * x, rect.origin.y * y, rect.size.width * x, rect.size.height * y);
    }
};

void DrawSolid(const Rectf& rect, const ColorRGBAf& color)
{
    if (const int32_t texture = WhiteTexture(); texture != 0)
        DrawGUIClippedTexture(rect, texture, color, RectOffset());
}

GUIStyle TextStyle(const ColorRGBAf& color, float pixelSize, bool wrap)
{
    GUIStyle style;
    style.GetState(kGUIStyleNormal).textColor = color;
    style.m_FontSize = std::max(1, static_cast<int32_t>(std::lround(pixelSize)));
    style.m_Alignment = kMiddleCenter;
    style.m_WordWrap = wrap;
    style.m_TextClipping = kClipText;
    style.m_RichText = false;
    return style;
}

void DrawText(GUIState& state, const Rectf& rect, const std::string& text, GUIStyle& style)
{
    GUIContentData content;
    content.text = UTF16String(text);
    DoLabel(state, rect, content, style);
}

void DrawAlert(GUIState& state, const HostAlert& alert)
{
    const HostSize screen = HostScreen::Main().bounds.size;
    const Rectf& window = GetRenderManager().GetWindowRect();
    if (screen.width <= 0.0f || screen.height <= 0.0f || window.width <= 0.0f || window.height <= 0.0f)
        return;
    const HostAlertLayout layout = HostAlertLayoutForScreen(screen);
    const PixelLayout pixels{window.width / screen.width, window.height / screen.height};
    const Rectf panel = pixels.Of(layout.panel);

    DrawSolid(Rectf(0.0f, 0.0f, window.width, window.height), kDimColor);
    DrawSolid(panel, kPanelColor);
    if (HostAlertButtonHeld())
        DrawSolid(pixels.Of(layout.button), kHeldButtonColor);
    DrawSolid(pixels.Of(layout.separator), kSeparatorColor);

    GUIStyle title = TextStyle(kTitleColor, panel.height * kTitleSize, false);
    DrawText(state, pixels.Of(layout.title), alert.title, title);

    const Rectf message = pixels.Of(layout.message);
    GUIContentData measured;
    measured.text = UTF16String(alert.message);
    const float largest = panel.height * kMessageSize;
    GUIStyle text = TextStyle(kMessageColor, largest, true);
    for (float size = largest; size > largest * kSmallestMessage; size -= std::max(1.0f, largest / 16.0f))
    {
        text.m_FontSize = std::max(1, static_cast<int32_t>(std::lround(size)));
        if (text.CalcHeight(measured, message.width) <= message.height)
            break;
    }
    DrawText(state, message, alert.message, text);

    GUIStyle button = TextStyle(kButtonTextColor, panel.height * kButtonSize, false);
    DrawText(state, pixels.Of(layout.button), alert.buttonTitle, button);
}

class AlertOverlay final : public GUIScript
{
public:
    bool GetUseGUILayout() const override { return true; }
    bool HasOnGUI() const override { return true; }

protected:
    GUIScriptCallResult InvokeOnGUI(int32_t, int32_t) override
    {
        GUIState& state = GetGUIState();
        const HostAlert* alert = HostFrontAlert();
        if (alert == nullptr)
        {
            Unlink();
            return kGUIScriptFinished;
        }
        state.m_Depth = kFrontDepth;
        if (state.GetCurrentEvent().type == kGUIRepaint)
            DrawAlert(state, *alert);
        return kGUIScriptFinished;
    }
};

// Never destroyed: the GUI manager's list may still hold it when the statics go.
AlertOverlay& Overlay()
{
    static AlertOverlay* overlay = new AlertOverlay;
    return *overlay;
}

} // namespace

void ShowHostAlertOverlay()
{
    if (GUIManager* manager = GetGUIManagerPtr())
        if (!Overlay().IsInGUIList())
            manager->RegisterGUIScript(Overlay());
}

bool HostAlertOverlayListed() { return Overlay().IsInGUIList(); }
