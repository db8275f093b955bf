// The on-screen keyboard's delegate: the one instance, the keyboard's state as the script API reads it
// (text, active, done, canceled), the input-field hiding flag, and the hooks around an interface rotation.
// The input view is the host's first responder while the keyboard is up (Platform/Host/TextInput.h), so
// what the host's keyboard types lands in it; the views themselves are kept as a record of what is shown.
// Main thread only.
#pragma once

#include <string>

#include "Platform/Host/TextInput.h"

// The settings a keyboard is shown with.
struct KeyboardShowParam
{
    int keyboardType = 0;
    bool autocorrection = false;
    bool multiline = false;
    bool secure = false;
    // The alert keyboard appearance.
    bool alert = false;
    std::string placeholder;
};

class KeyboardDelegate : public HostTextInputClient
{
public:
    // Once at launch; a second call raises an assertion naming the class.
    static void Initialize();
    static KeyboardDelegate* Instance();
    static void Destroy();
    // Around an interface rotation: an active keyboard's input is taken down and put back after it.
    static void StartReorientation();
    static void FinishReorientation();

    // Hides an active keyboard first, then shows one with the text and settings: a multi-line request
    // uses a text view (no placeholder), a single-line one a text field with the placeholder. Clears done
    // and canceled, applies the remembered input hiding, and makes the keyboard active; the input view
    // becomes the first responder at the next run-loop turn.
    void Show(const KeyboardShowParam& param, const std::string& text);
    // The done button or the return key: the views hide and done becomes true.
    void Hide();
    // The cancel button: canceled, then hidden as above.
    void TextInputCancel();
    // The system keyboard went away: active follows whether the input view is still editing.
    void SystemKeyboardDidHide();

    // The text the keyboard was opened with once it was canceled, else the input's text.
    const std::string& Text() const { return m_Canceled ? m_InitialText : m_Text; }
    void SetText(const std::string& text) { m_Text = text; }
    bool Active() const { return m_Active; }
    bool Done() const { return m_Done; }
    bool Canceled() const { return m_Canceled; }

    // What the views show while the keyboard is up.
    const KeyboardShowParam& ShownParam() const { return m_Param; }
    bool ShowsTextView() const { return m_Param.multiline; }
    // The placeholder of the text field; empty for a text view.
    const std::string& ShownPlaceholder() const { return m_ShownPlaceholder; }
    bool InputFieldHidden() const { return m_InputFieldHidden; }
    // The input view is the first responder (the host's keyboard types into it).
    bool Editing() const { return m_Editing; }

    // The host keyboard's deliveries: text and backspace edit the input; return ends a single-line input
    // (a new line in a multi-line one); Done hides; Cancel cancels.
    void InsertText(const std::string& text) override;
    void DeleteBackward() override;
    void ReturnKey() override;
    void DoneButton() override { Hide(); }
    void CancelButton() override { TextInputCancel(); }

    // Remembered for the process; applied at once to an active keyboard, else at the next Show.
    static void SetInputHidden(bool hidden);
    static bool InputHidden();

    ~KeyboardDelegate() override;

private:
    void UpdateInputHidden();
    void ShowUI();
    void HideUI();

    KeyboardShowParam m_Param;
    std::string m_Text;
    std::string m_InitialText;
    std::string m_ShownPlaceholder;
    bool m_Active = false;
    bool m_Done = false;
    bool m_Canceled = false;
    // The input view has the focus while the keyboard is shown.
    bool m_Editing = false;
    bool m_InputFieldHidden = false;
    bool m_Rotating = false;
};

