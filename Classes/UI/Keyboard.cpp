// The keyboard delegate's instance and its rotation hooks.
#include "Classes/UI/Keyboard.h"

#include <memory>

#include "Platform/Host/HostAssert.h"

namespace
{
std::unique_ptr<KeyboardDelegate> gKeyboardDelegate;
}

void KeyboardDelegate::Initialize()
{
    HOST_ASSERT(!gKeyboardDelegate, "KeyboardDelegate", "[KeyboardDelegate Initialize] called twice");
    gKeyboardDelegate = std::make_unique<KeyboardDelegate>();
}

KeyboardDelegate* KeyboardDelegate::Instance() { return gKeyboardDelegate.get(); }
void KeyboardDelegate::Destroy() { gKeyboardDelegate.reset(); }
void KeyboardDelegate::StartReorientation() {}
void KeyboardDelegate::FinishReorientation() {}

void StopFullScreenMovie() {}
