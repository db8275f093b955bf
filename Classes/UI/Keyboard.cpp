// The keyboard delegate's instance, its keyboard state, its input line placed above the keyboard, its input
// as the host's first responder and its rotation hooks.
#include "Classes/UI/Keyboard.h"

#include <algorithm>
#include <any>

#include "Platform/Host/Application.h"
#include "Platform/Host/HostAssert.h"
#include "Platform/Host/NotificationCenter.h"
#include "Platform/Host/RunLoop.h"
#include "Platform/Host/View.h"

const char* const kKeyboardDidShowNotification = "UIKeyboardDidShowNotification";
const char* const kKeyboardWillHideNotification = "UIKeyboardWillHideNotification";
const char* const kKeyboardDidChangeFrameNotification = "UIKeyboardDidChangeFrameNotification";

namespace
{
constexpr const char* kUnit = "Classes/UI/Keyboard";
std::unique_ptr<KeyboardDelegate> gKeyboardDelegate;
// The one live delegate, however it was made.
KeyboardDelegate* gLiveDelegate = nullptr;
// The engine's wish to hide the input line, set by scripts before or after a keyboard exists, and whether it
// changed since a keyboard last applied it.
bool gInputHideRequested = false;
bool gInputHideChanged = false;
// What the application controller lends the delegate; empty until it does (a process without the shell's
// controller has no game view and no touch table).
KeyboardShellHooks gHooks;
HostView* GameView() { return gHooks.gameView != nullptr ? gHooks.gameView() : nullptr; }

// The toolbar of the single-line input and the two inputs' sizes.
constexpr float kFieldToolbarHeight = 48.0f;
constexpr float kInputHeight = 30.0f;
// What the field toolbar's Done and Cancel items take from the text field's width.
constexpr float kFieldToolbarItemsWidth = 54.0f + 100.0f;
// The status bar's height while it shows (the host draws none; the phone's is 20 points).
constexpr float kStatusBarHeight = 20.0f;

// The keyboard types that may go without their input line: default, ASCII capable, numbers and punctuation,
// URL and e-mail address. The number and phone pads keep it.
bool MayHideInput(int keyboardType)
{
    return keyboardType == 0 || keyboardType == 1 || keyboardType == 2 || keyboardType == 3 || keyboardType == 7;
}

// A rectangle of the main window in the main game view's coordinates.
HostRect ToGameView(HostRect rect)
{
    for (const HostView* view = GameView(); view != nullptr; view = view->Superview())
    {
        rect.origin.x -= view->frame.origin.x;
        rect.origin.y -= view->frame.origin.y;
    }
    return rect;
}

HostRect Union(const HostRect& a, const HostRect& b)
{
    const float left = std::min(a.origin.x, b.origin.x);
    const float top = std::min(a.origin.y, b.origin.y);
    const float right = std::max(a.origin.x + a.size.width, b.origin.x + b.size.width);
    const float bottom = std::max(a.origin.y + a.size.height, b.origin.y + b.size.height);
    return HostRectMake(left, top, right - left, bottom - top);
}

float StatusBarHeight()
{
    const HostApplication* app = HostApplication::Shared();
    return app != nullptr && !app->statusBarHidden ? kStatusBarHeight : 0.0f;
}
} // namespace

KeyboardDelegate::KeyboardDelegate()
{
    HOST_ASSERT(gLiveDelegate == nullptr, kUnit, "You can have only one instance of KeyboardDelegate");
    gLiveDelegate = this;
    m_TextView = std::make_unique<HostView>(HostRectMake(0.0f, 0.0f, 0.0f, kInputHeight));
    m_TextView->hidden = true;
    m_TextField = std::make_unique<HostView>(HostRectMake(0.0f, 0.0f, 0.0f, kInputHeight));
    m_ViewToolbar = std::make_unique<HostView>(HostRectMake(0.0f, 0.0f, 0.0f, kFieldToolbarHeight));
    m_FieldToolbar = std::make_unique<HostView>(HostRectMake(0.0f, 0.0f, 0.0f, 0.0f));
    m_FieldToolbar->hidden = true;
    m_FieldToolbar->AddSubview(m_TextField.get());
    // The toolbar's touches are its own, not the engine's.
    if (gHooks.registerTouchView != nullptr)
        gHooks.registerTouchView(m_FieldToolbar.get(), 0);

    HostNotificationCenter& center = HostNotificationCenter::Default();
    auto endFrame = [](const HostNotification& notification) -> const HostRect*
    { return std::any_cast<HostRect>(&notification.userInfo); };
    center.AddObserver(this, kKeyboardDidShowNotification,
                       [this, endFrame](const HostNotification& notification)
                       {
                           if (const HostRect* frame = endFrame(notification))
                               KeyboardDidShow(*frame);
                       });
    center.AddObserver(this, kKeyboardWillHideNotification, [this](const HostNotification&) { KeyboardWillHide(); });
    center.AddObserver(this, kKeyboardDidChangeFrameNotification,
                       [this, endFrame](const HostNotification& notification)
                       {
                           if (const HostRect* frame = endFrame(notification))
                               KeyboardDidChangeFrame(*frame);
                       });
}

KeyboardDelegate::~KeyboardDelegate()
{
    HostNotificationCenter::Default().RemoveObserver(this);
    HostResignFirstResponder(this);
    m_TextView->RemoveFromSuperview();
    m_FieldToolbar->RemoveFromSuperview();
    m_TextField->RemoveFromSuperview();
    if (gHooks.unregisterTouchView != nullptr)
        gHooks.unregisterTouchView(m_FieldToolbar.get());
    gLiveDelegate = nullptr;
}

void KeyboardDelegate::Initialize()
{
    HOST_ASSERT(!gKeyboardDelegate, kUnit, "[KeyboardDelegate Initialize] called after creating keyboard");
    gKeyboardDelegate = std::make_unique<KeyboardDelegate>();
}

KeyboardDelegate* KeyboardDelegate::Instance()
{
    if (!gKeyboardDelegate)
        gKeyboardDelegate = std::make_unique<KeyboardDelegate>();
    return gKeyboardDelegate.get();
}

KeyboardDelegate* KeyboardDelegate::Existing() { return gKeyboardDelegate.get(); }
void KeyboardDelegate::Destroy() { gKeyboardDelegate.reset(); }
void KeyboardDelegate::SetShellHooks(const KeyboardShellHooks& hooks) { gHooks = hooks; }
const KeyboardShellHooks& KeyboardDelegate::ShellHooks() { return gHooks; }

void KeyboardDelegate::StartReorientation()
{
    KeyboardDelegate* keyboard = Existing();
    if (keyboard == nullptr || !keyboard->m_Active)
        return;
    keyboard->HideUI();
    keyboard->m_Rotating = true;
}

void KeyboardDelegate::FinishReorientation()
{
    KeyboardDelegate* keyboard = Existing();
    if (keyboard == nullptr || !keyboard->m_Rotating)
        return;
    keyboard->ShowUI();
    keyboard->m_Rotating = false;
}

HostView& KeyboardDelegate::EditViewMutable() const { return m_Param.multiline ? *m_TextView : *m_FieldToolbar; }
const HostView& KeyboardDelegate::EditView() const { return EditViewMutable(); }

void KeyboardDelegate::ShowUI()
{
    HostView& edit = EditViewMutable();
    edit.hidden = true;
    if (HostView* view = GameView())
        view->AddSubview(&edit);
    m_Editing = true;
    HostBecomeFirstResponder(this);
}

void KeyboardDelegate::HideUI()
{
    m_Editing = false;
    HostResignFirstResponder(this);
    HostView& edit = EditViewMutable();
    edit.RemoveFromSuperview();
    edit.hidden = true;
}

void KeyboardDelegate::InsertText(const std::string& text)
{
    if (m_Editing)
        m_Text += text;
}

void KeyboardDelegate::DeleteBackward()
{
    if (!m_Editing || m_Text.empty())
        return;
    size_t end = m_Text.size() - 1;
    while (end > 0 && ((unsigned char)m_Text[end] & 0xC0) == 0x80)
        --end;
    m_Text.resize(end);
}

void KeyboardDelegate::ReturnKey()
{
    if (m_Param.multiline)
        InsertText("\n");
    else
        Hide();
}

void KeyboardDelegate::Show(const KeyboardShowParam& param, const std::string& text)
{
    if (m_Active)
        Hide();
    m_InitialText = text;
    m_Param = param;
    m_InputSet = true;
    m_Text = text;
    m_ShownPlaceholder = param.multiline ? std::string() : param.placeholder;
    ShouldHideInput(gInputHideRequested);
    m_Done = false;
    m_Canceled = false;
    m_Active = true;
    // The first-responder change waits for the run loop, like the phone's; a delegate gone by then is
    // not touched.
    HostRunLoop::Main().PerformAfterDelay(
        []
        {
            if (KeyboardDelegate* keyboard = Existing(); keyboard != nullptr && keyboard->m_Active)
                keyboard->ShowUI();
        },
        0.0);
}

void KeyboardDelegate::Hide()
{
    HideUI();
    m_Done = true;
    // The host's will-hide notice comes when the input resigns the focus; hidden before its input took the
    // focus (at the next run-loop turn), the keyboard never showed and no notice comes.
    SystemKeyboardDidHide();
}

void KeyboardDelegate::TextInputCancel()
{
    m_Canceled = true;
    Hide();
}

void KeyboardDelegate::SystemKeyboardDidHide()
{
    m_Active = m_Editing;
    EditViewMutable().hidden = true;
    m_Area = HostRect{};
}

void KeyboardDelegate::KeyboardDidShow(const HostRect& endFrame)
{
    if (!m_InputSet)
        return;
    const HostRect keyboard = ToGameView(endFrame);
    PositionInput(keyboard, keyboard.origin.x, keyboard.origin.y);
    m_Active = true;
}

void KeyboardDelegate::KeyboardDidChangeFrame(const HostRect& endFrame)
{
    m_Active = true;
    const HostRect keyboard = ToGameView(endFrame);
    const HostView* view = GameView();
    // At or below the game view's bottom edge the keyboard has gone off screen.
    if (view != nullptr && keyboard.origin.y >= view->frame.size.height)
        SystemKeyboardDidHide();
    else
        PositionInput(keyboard, keyboard.origin.x, keyboard.origin.y);
}

void KeyboardDelegate::PositionInput(const HostRect& keyboard, float x, float y)
{
    if (m_Param.multiline)
    {
        const float density = gHooks.screenDensity != nullptr ? gHooks.screenDensity() : -1.0f;
        const float height = density > 300.0f ? 75.0f : 100.0f;
        m_TextView->frame = HostRectMake(0.0f, y - height, keyboard.size.width, height);
    }
    else if (m_InputSet)
    {
        const float statusBar = static_cast<float>(static_cast<unsigned>(StatusBarHeight()));
        m_FieldToolbar->frame =
            HostRectMake(0.0f, y - kFieldToolbarHeight - statusBar, keyboard.size.width, kFieldToolbarHeight);
        m_TextField->frame.size.width = keyboard.size.width - kFieldToolbarItemsWidth;
    }
    m_Area = HostRectMake(x, y, keyboard.size.width, keyboard.size.height);
    UpdateInputHidden();
}

HostRect KeyboardDelegate::QueryArea() const
{
    const HostView& edit = EditView();
    return edit.hidden ? m_Area : Union(m_Area, edit.frame);
}

void KeyboardDelegate::ShouldHideInput(bool hidden) { m_InputHidden = hidden && MayHideInput(m_Param.keyboardType); }

void KeyboardDelegate::UpdateInputHidden()
{
    if (gInputHideChanged)
    {
        ShouldHideInput(gInputHideRequested);
        gInputHideChanged = false;
    }
    m_ReturnKeyType = m_InputHidden ? kKeyboardReturnDone : kKeyboardReturnDefault;
    if (m_Rotating)
        return;
    if (m_Param.multiline)
        m_ViewToolbar->hidden = m_InputHidden;
    EditViewMutable().hidden = m_InputHidden;
}

void KeyboardDelegate::SetInputHidden(bool hidden)
{
    gInputHideRequested = hidden;
    gInputHideChanged = true;
    if (gKeyboardDelegate && gKeyboardDelegate->m_Active)
        gKeyboardDelegate->UpdateInputHidden();
}

bool KeyboardDelegate::InputHidden() { return gInputHideRequested; }
