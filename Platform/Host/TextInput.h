// The host's keyboard: typed text, the return and backspace keys and the keyboard's Done and Cancel buttons
// go to the first responder, the one text input being edited. The headless back end types scripted text
// ("type:", "keyboard:"); the SDL back end starts SDL's text input while a responder edits. Main thread.
#pragma once

#include <string>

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

// What the back ends deliver; nothing without a first responder.
void HostKeyboardInsertText(const std::string& text);
void HostKeyboardDeleteBackward();
void HostKeyboardReturn();
void HostKeyboardDone();
void HostKeyboardCancel();
