// The first responder, the on-screen keyboard's frame and notices, and the keyboard's deliveries (the host's
// alert, while one is up, takes them first).
#include "Platform/Host/TextInput.h"

#include "Platform/Host/Alerts.h"
#include "Platform/Host/NotificationCenter.h"
#include "Platform/Host/View.h"

// Ties the on-screen keyboard to the text focus: taking the focus shows it, and resigning hides
// it. Focus, frame and shown flag are updated before a notice is posted, so an observer that asks
// back sees the new state. Key deliveries offer themselves to the alert first and reach the first
// responder only if it declines. The state has no lock, so everything must stay on the main
// thread.
const char* const kHostKeyboardDidShowNotification = "UIKeyboardDidShowNotification";
const char* const kHostKeyboardWillHideNotification = "UIKeyboardWillHideNotification";
const char* const kHostKeyboardDidChangeFrameNotification = "UIKeyboardDidChangeFrameNotification";

namespace
{
// Not owned: a client has to resign before it is destroyed, or later keys would go through a
// dangling pointer.
HostTextInputClient* gFirstResponder = nullptr;
HostRect gKeyboardFrame{};
bool gKeyboardShown = false;
bool gBackKeyPressed = false;

HostRect KeyboardFrameOnMainScreen()
{
    const HostRect& screen = HostScreen::Main().bounds;
    const float width = screen.size.width;
    const float height = screen.size.height;
    // A square screen takes the landscape height.
    const float keyboard = height > width ? kHostKeyboardPortraitHeight : kHostKeyboardLandscapeHeight;
    const float shown = keyboard < height ? keyboard : height;
    // On a 320 by 480 screen at the origin the keyboard is 216 high and starts at y 264.
    return HostRectMake(screen.origin.x, screen.origin.y + height - shown, width, shown);
}
}

void HostBecomeFirstResponder(HostTextInputClient* client)
{
    if (client == nullptr)
    {
        if (gFirstResponder != nullptr)
            HostResignFirstResponder(gFirstResponder);
        return;
    }
    // With the keyboard already up only the pointer moves: no notice is posted, and the earlier
    // client is not told.
    gFirstResponder = client;
    if (gKeyboardShown)
        return;
    gKeyboardShown = true;
    gKeyboardFrame = KeyboardFrameOnMainScreen();
    HostNotificationCenter::Default().Post(kHostKeyboardDidShowNotification, nullptr, gKeyboardFrame);
}

void HostResignFirstResponder(HostTextInputClient* client)
{
    // If A loses the focus to B and resigns afterwards, B keeps both the focus and the keyboard.
    if (client == nullptr || gFirstResponder != client)
        return;
    gFirstResponder = nullptr;
    if (!gKeyboardShown)
        return;
    // Copied before the frame is cleared, since the notice carries the rectangle being left.
    const HostRect leaving = gKeyboardFrame;
    gKeyboardShown = false;
    gKeyboardFrame = HostRect{};
    HostNotificationCenter::Default().Post(kHostKeyboardWillHideNotification, nullptr, leaving);
}

HostTextInputClient* HostFirstResponder() { return gFirstResponder; }

HostRect HostOnScreenKeyboardFrame() { return gKeyboardFrame; }

bool HostOnScreenKeyboardShown() { return gKeyboardShown; }

void HostOnScreenKeyboardScreenChanged()
{
    if (!gKeyboardShown)
        return;
    // Turning 320 by 480 into 480 by 320 moves the top edge from 264 to 158.
    gKeyboardFrame = KeyboardFrameOnMainScreen();
    HostNotificationCenter::Default().Post(kHostKeyboardDidChangeFrameNotification, nullptr, gKeyboardFrame);
}

void HostKeyboardInsertText(const std::string& text)
{
    if (HostAlertTakesKey(HostAlertKey::kText))
        return;
    if (gFirstResponder != nullptr && !text.empty())
        gFirstResponder->InsertText(text);
}

void HostKeyboardDeleteBackward()
{
    if (HostAlertTakesKey(HostAlertKey::kBackspace))
        return;
    if (gFirstResponder != nullptr)
        gFirstResponder->DeleteBackward();
}

void HostKeyboardReturn()
{
    if (HostAlertTakesKey(HostAlertKey::kReturn))
        return;
    if (gFirstResponder != nullptr)
        gFirstResponder->ReturnKey();
}

void HostKeyboardDone()
{
    if (HostAlertTakesKey(HostAlertKey::kDone))
        return;
    if (gFirstResponder != nullptr)
        gFirstResponder->DoneButton();
}

void HostKeyboardCancel()
{
    if (HostAlertTakesKey(HostAlertKey::kCancel))
        return;
    if (gFirstResponder != nullptr)
        gFirstResponder->CancelButton();
}

void HostKeyboardEscape()
{
    // Tests only whether someone can take the key; HostKeyboardCancel then chooses between alert
    // and responder.
    if (HostFrontAlert() != nullptr || gFirstResponder != nullptr)
        HostKeyboardCancel();
    else
        gBackKeyPressed = true;
}

bool HostTakeBackKeyPress()
{
    const bool pressed = gBackKeyPressed;
    // Cleared on reading, or one press would be reported at every later take.
    gBackKeyPressed = false;
    return pressed;
}
