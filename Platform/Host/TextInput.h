// The host's keyboard: typed text, the return and backspace keys and the keyboard's Done and Cancel buttons
// go to the first responder, the one text input being edited. The headless back end types scripted text
// ("type:", "keyboard:"); the SDL back end starts SDL's text input while a responder edits. While a responder
// edits, the on-screen keyboard covers the bottom of the main screen: its rectangle is posted with the system's
// keyboard notices as it shows, hides or changes frame. Main thread.
#pragma once

#include <string>

#include "Platform/Host/HostTypes.h"

// The on-screen keyboard's notices, posted on the default notification centre with the keyboard's end frame
// (a HostRect in the main screen's coordinates) as user info: did-show when a responder takes the focus with no
// keyboard up, will-hide when the last responder resigns (the frame it leaves), did-change-frame when the main
// screen's bounds change under a shown keyboard.
extern const char* const kHostKeyboardDidShowNotification;
extern const char* const kHostKeyboardWillHideNotification;
extern const char* const kHostKeyboardDidChangeFrameNotification;

// The on-screen keyboard's heights in points: across a portrait screen and across a landscape one.
constexpr float kHostKeyboardPortraitHeight = 216.0f;
constexpr float kHostKeyboardLandscapeHeight = 162.0f;

class HostTextInputClient
{
public:
    virtual ~HostTextInputClient() = default;
    virtual void InsertText(const std::string& text) = 0;
    // Removes the last character (a whole UTF-8 sequence).
    virtual void DeleteBackward() = 0;
    virtual void ReturnKey() = 0;
    virtual void DoneButton() = 0;
    virtual void CancelButton() = 0;
};

void HostBecomeFirstResponder(HostTextInputClient* client);
// Nothing when `client` is not the first responder.
void HostResignFirstResponder(HostTextInputClient* client);
HostTextInputClient* HostFirstResponder();

// The keyboard's rectangle in the main screen's coordinates: the screen's full width at its bottom edge, while a
// responder edits; zero while hidden.
HostRect HostOnScreenKeyboardFrame();
bool HostOnScreenKeyboardShown();
// The main screen's bounds changed (a rotation): a shown keyboard takes the new bottom edge and posts its
// did-change-frame notice; nothing while hidden.
void HostOnScreenKeyboardScreenChanged();

// What the back ends deliver; nothing without a first responder. While an alert is up the keys are the alert's
// (Alerts.h: Return, Done and Cancel dismiss it) and the first responder gets nothing.
void HostKeyboardInsertText(const std::string& text);
void HostKeyboardDeleteBackward();
void HostKeyboardReturn();
void HostKeyboardDone();
void HostKeyboardCancel();

// The hardware keyboard's Escape, the host's substitute for a device's back key: an alert that is up takes it as
// Cancel, a first responder as the keyboard's Cancel; otherwise it is one press of the back key, which the shell
// takes once a frame (`HostTakeBackKeyPress`: true once per press, presses since the last take counted as one).
void HostKeyboardEscape();
bool HostTakeBackKeyPress();
