// The keyboard delegate's instance, its keyboard state and its rotation hooks.
#include "Classes/UI/Keyboard.h"

#include <memory>

#include "Platform/Host/HostAssert.h"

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
void KeyboardDelegate::StartReorientation() {}
void KeyboardDelegate::FinishReorientation() {}

void KeyboardDelegate::Show(const KeyboardShowParam& param, const std::string& text)
{
    if (m_Active)
        Hide();
    m_Param = param;
    m_Text = text;
    m_ShownPlaceholder = param.multiline ? std::string() : param.placeholder;
    UpdateInputHidden();
    m_Done = false;
    m_Canceled = false;
    m_Active = true;
    m_Editing = true;
}

void KeyboardDelegate::Hide()
{
    m_Editing = false;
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

void StopFullScreenMovie() {}
