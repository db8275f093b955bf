// The first responder and the keyboard's deliveries to it.
#include "Platform/Host/TextInput.h"

namespace
{
HostTextInputClient* gFirstResponder = nullptr;
}

void HostBecomeFirstResponder(HostTextInputClient* client) { gFirstResponder = client; }

void HostResignFirstResponder(HostTextInputClient* client)
{
    if (gFirstResponder == client)
        gFirstResponder = nullptr;
}

HostTextInputClient* HostFirstResponder() { return gFirstResponder; }

void HostKeyboardInsertText(const std::string& text)
{
    if (gFirstResponder != nullptr && !text.empty())
        gFirstResponder->InsertText(text);
}

void HostKeyboardDeleteBackward()
{
    if (gFirstResponder != nullptr)
        gFirstResponder->DeleteBackward();
}

void HostKeyboardReturn()
{
    if (gFirstResponder != nullptr)
        gFirstResponder->ReturnKey();
}

void HostKeyboardDone()
{
    if (gFirstResponder != nullptr)
        gFirstResponder->DoneButton();
}

void HostKeyboardCancel()
{
    if (gFirstResponder != nullptr)
        gFirstResponder->CancelButton();
}
