// The on-screen keyboard's delegate: the one instance, the keyboard's state as the script API reads it
// (text, active, done, canceled), the input line above the keyboard (a text field in a toolbar, or a text
// view with its own toolbar) placed by the keyboard's frame notices, the input-line hiding, the keyboard's
// area, and the hooks around an interface rotation. The input is the host's first responder while the
// keyboard is up (Platform/Host/TextInput.h), so what the host's keyboard types lands in it.
// Main thread only.
#pragma once

#include <memory>
#include <string>

#include "Platform/Host/HostTypes.h"
#include "Platform/Host/TextInput.h"

class HostView;

// The settings a keyboard is shown with.
struct KeyboardShowParam
{
    // The platform keyboard type: 0 default, 1 ASCII capable, 2 numbers and punctuation, 3 URL, 4 number
    // pad, 5 phone pad, 6 name phone pad, 7 e-mail address.
    int keyboardType = 0;
    bool autocorrection = false;
    bool multiline = false;
    bool secure = false;
    // The alert keyboard appearance.
    bool alert = false;
    std::string placeholder;
};

// The return key types of the text field.
enum KeyboardReturnKey
{
    kKeyboardReturnDefault = 0,
    kKeyboardReturnDone = 9,
};

// The notices of the system keyboard, posted on the host's notification centre with the keyboard's end frame
// (a HostRect in the main window's coordinates) as user info.
extern const char* const kKeyboardDidShowNotification;
extern const char* const kKeyboardWillHideNotification;
extern const char* const kKeyboardDidChangeFrameNotification;

// What the delegate asks of the application controller: the main game view (the input line is added to it and
// the area is in its coordinates; may answer null), the screen's dots per inch (the multi-line input's height;
// none: an unknown density) and the touch table the field toolbar is entered in (mode 0: its touches are not
// the engine's). Null entries: none.
struct KeyboardShellHooks
{
    HostView* (*gameView)() = nullptr;
    float (*screenDensity)() = nullptr;
    void (*registerTouchView)(HostView* view, int mode) = nullptr;
    void (*unregisterTouchView)(HostView* view) = nullptr;
};

class KeyboardDelegate : public HostTextInputClient
{
public:
    // Once at launch. After the instance exists (made here or on first use): assertion
    // "[KeyboardDelegate Initialize] called after creating keyboard".
    static void Initialize();
    // The instance, made on first use.
    static KeyboardDelegate* Instance();
    // The instance if it exists; the state queries and the hide request of the C API ask this one.
    static KeyboardDelegate* Existing();
    static void Destroy();
    // Around an interface rotation: an active keyboard's input is taken down and put back after it.
    static void StartReorientation();
    static void FinishReorientation();
    // Installed by the application controller at launch, before Initialize.
    static void SetShellHooks(const KeyboardShellHooks& hooks);
    static const KeyboardShellHooks& ShellHooks();

    // A second live instance: assertion "You can have only one instance of KeyboardDelegate".
    KeyboardDelegate();
    ~KeyboardDelegate() override;
    KeyboardDelegate(const KeyboardDelegate&) = delete;
    KeyboardDelegate& operator=(const KeyboardDelegate&) = delete;

    // Hides an active keyboard first, then shows one with the text and settings: a multi-line request
    // uses the text view, a single-line one the text field (with the placeholder) in its toolbar. Applies the
    // requested input hiding, clears done and canceled and makes the keyboard active; the input becomes the
    // first responder at the next run-loop turn.
    void Show(const KeyboardShowParam& param, const std::string& text);
    // The done button or the return key: the views go and done becomes true.
    void Hide();
    // The cancel button: canceled, then hidden as above.
    void TextInputCancel();
    // The system keyboard went away: active follows whether the input is still editing; the input line
    // hides and the area is zero.
    void SystemKeyboardDidHide();

    // The keyboard's notices, with its end frame in the main window's coordinates.
    void KeyboardDidShow(const HostRect& endFrame);
    void KeyboardDidChangeFrame(const HostRect& endFrame);
    void KeyboardWillHide() { SystemKeyboardDidHide(); }

    // The text the keyboard was opened with once it was canceled, else the input's text.
    const std::string& Text() const { return m_Canceled ? m_InitialText : m_Text; }
    void SetText(const std::string& text) { m_Text = text; }
    bool Active() const { return m_Active; }
    bool Done() const { return m_Done; }
    bool Canceled() const { return m_Canceled; }
    // The keyboard's rectangle in the main game view, with the input line when that shows; zero when hidden.
    HostRect QueryArea() const;

    // What the views show while the keyboard is up.
    const KeyboardShowParam& ShownParam() const { return m_Param; }
    bool ShowsTextView() const { return m_Param.multiline; }
    // The placeholder of the text field; empty for a text view.
    const std::string& ShownPlaceholder() const { return m_ShownPlaceholder; }
    // The input line is hidden (asked for, and the keyboard type is one that may go without it).
    bool InputFieldHidden() const { return m_InputHidden; }
    // The input is the first responder (the host's keyboard types into it).
    bool Editing() const { return m_Editing; }
    int ReturnKeyType() const { return m_ReturnKeyType; }
    // The view shown above the keyboard: the text view, or the text field's toolbar.
    const HostView& EditView() const;
    const HostView& TextView() const { return *m_TextView; }
    const HostView& TextField() const { return *m_TextField; }
    const HostView& ViewToolbar() const { return *m_ViewToolbar; }
    const HostView& FieldToolbar() const { return *m_FieldToolbar; }

    // The host keyboard's deliveries: text and backspace edit the input; return ends a single-line input
    // (a new line in a multi-line one); Done hides; Cancel cancels.
    void InsertText(const std::string& text) override;
    void DeleteBackward() override;
    void ReturnKey() override;
    void DoneButton() override { Hide(); }
    void CancelButton() override { TextInputCancel(); }

    // The engine's wish to hide the input line, remembered for the process with a changed mark; applied at
    // once to an active keyboard, else when the next keyboard is shown or placed.
    static void SetInputHidden(bool hidden);
    static bool InputHidden();

private:
    void ShouldHideInput(bool hidden);
    void UpdateInputHidden();
    void PositionInput(const HostRect& keyboard, float x, float y);
    void ShowUI();
    void HideUI();
    HostView& EditViewMutable() const;

    KeyboardShowParam m_Param;
    std::string m_Text;
    std::string m_InitialText;
    std::string m_ShownPlaceholder;
    // Owned; the text view and the field's toolbar are added to the main game view while shown.
    std::unique_ptr<HostView> m_TextView;
    std::unique_ptr<HostView> m_TextField;
    std::unique_ptr<HostView> m_ViewToolbar;
    std::unique_ptr<HostView> m_FieldToolbar;
    // In the main game view's coordinates; zero while hidden.
    HostRect m_Area{};
    int m_ReturnKeyType = kKeyboardReturnDefault;
    bool m_Active = false;
    bool m_Done = false;
    bool m_Canceled = false;
    // The input is the first responder while the keyboard is shown.
    bool m_Editing = false;
    bool m_InputHidden = false;
    bool m_Rotating = false;
    // A keyboard has been shown: an input (text view or field) is chosen.
    bool m_InputSet = false;
};
