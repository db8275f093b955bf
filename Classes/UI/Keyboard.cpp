// The keyboard delegate's instance, its keyboard state, its input as the host's first responder and its
// rotation hooks.
#include "Classes/UI/Keyboard.h"

#include <memory>

#include "Platform/Host/HostAssert.h"
#include "Platform/Host/RunLoop.h"

namespace
{
std::unique_ptr<KeyboardDelegate> gKeyboardDelegate;
// Set by scripts before or after a keyboard exists.
bool gInputHidden = false;
} // namespace

void KeyboardDelegate::Initialize()
{
    HOST_ASSERT(!gKeyboardDelegate, "KeyboardDelegate", "[KeyboardDelegate Initialize] called twice");
    gKeyboardDelegate = std::make_unique<KeyboardDelegate>();
}

KeyboardDelegate* KeyboardDelegate::Instance() { return gKeyboardDelegate.get(); }
void KeyboardDelegate::Destroy() { gKeyboardDelegate.reset(); }
KeyboardDelegate::~KeyboardDelegate() { HostResignFirstResponder(this); }

void KeyboardDelegate::StartReorientation()
{
    KeyboardDelegate* keyboard = Instance();
    if (keyboard == nullptr || !keyboard->m_Active)
        return;
    keyboard->HideUI();
    keyboard->m_Rotating = true;
}

void KeyboardDelegate::FinishReorientation()
{
    KeyboardDelegate* keyboard = Instance();
    if (keyboard == nullptr || !keyboard->m_Rotating)
        return;
    keyboard->ShowUI();
    keyboard->m_Rotating = false;
}

void KeyboardDelegate::ShowUI()
{
    m_Editing = true;
    HostBecomeFirstResponder(this);
}

void KeyboardDelegate::HideUI()
{
    m_Editing = false;
    HostResignFirstResponder(this);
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
    m_Param = param;
    m_Text = text;
    m_InitialText = text;
    m_ShownPlaceholder = param.multiline ? std::string() : param.placeholder;
    UpdateInputHidden();
    m_Done = false;
    m_Canceled = false;
    m_Active = true;
    // The first-responder change waits for the run loop, like the phone's; a delegate gone by then is
    // not touched.
    HostRunLoop::Main().PerformAfterDelay(
        []
        {
            if (KeyboardDelegate* keyboard = Instance(); keyboard != nullptr && keyboard->m_Active)
                keyboard->ShowUI();
        },
        0.0);
}

void KeyboardDelegate::Hide()
{
    HideUI();
    m_Done = true;
    // Without a system keyboard the keyboard goes away with the views.
    SystemKeyboardDidHide();
}

void KeyboardDelegate::TextInputCancel()
{
    m_Canceled = true;
    Hide();
}

void KeyboardDelegate::SystemKeyboardDidHide() { m_Active = m_Editing; }

void KeyboardDelegate::UpdateInputHidden() { m_InputFieldHidden = gInputHidden; }

void KeyboardDelegate::SetInputHidden(bool hidden)
{
    gInputHidden = hidden;
    if (gKeyboardDelegate && gKeyboardDelegate->m_Active)
        gKeyboardDelegate->UpdateInputHidden();
}

bool KeyboardDelegate::InputHidden() { return gInputHidden; }

