// Natives of VornaEngine.TouchScreenKeyboard over the shell's on-screen keyboard: the managed keyboard's
// first field holds its native request; without one the text reads empty, the flags read false and the
// setters do nothing.
#include <cstdint>
#include <mutex>
#include <string>
#include <vector>

#include "Runtime/Mono/Bridge/ShellScriptServices.h"
#include "Runtime/Mono/Bridge/ResourceQueries.h"
#include "Runtime/Threads/Thread.h"
#include "Runtime/Mono/ScriptingRuntime.h"
#include "libzentu/vm/Api.h"
#include "libzentu/vm/Object.h"

using zentu::vm::ManagedObject;
using zentu::vm::ManagedString;

struct VornaEngine_TouchScreenKeyboard_t;

// The argument record of the constructor helper, five uint32 fields.
struct VornaEngine_TouchScreenKeyboard_InternalConstructorHelperArguments_t
{
    uint32_t keyboardType;
    uint32_t autocorrection;
    uint32_t multiline;
    uint32_t secure;
    uint32_t alert;
};

namespace
{

void*& RequestField(VornaEngine_TouchScreenKeyboard_t* self)
{
    return ScriptingNativePointerField(reinterpret_cast<ManagedObject*>(self));
}

KeyboardRequest* Request(VornaEngine_TouchScreenKeyboard_t* self)
{
    return self != nullptr ? static_cast<KeyboardRequest*>(RequestField(self)) : nullptr;
}

std::string StringArgument(ManagedString* text)
{
    return ScriptingStringToUTF8(reinterpret_cast<ManagedObject*>(text));
}

// Requests of keyboards released off the main thread (the collector's finalizer thread): the shell's
// keyboard is main-thread only, and its table may be gone by the time a finalizer runs, so the request
// waits here and the main thread frees it at its next keyboard call.
std::mutex gReleasedRequestsLock;
std::vector<KeyboardRequest*>& ReleasedRequests()
{
    static std::vector<KeyboardRequest*>* requests = new std::vector<KeyboardRequest*>(); // outlives the statics
    return *requests;
}

// Main thread.
void FreeReleasedRequests()
{
    std::vector<KeyboardRequest*> released;
    {
        std::lock_guard<std::mutex> lock(gReleasedRequestsLock);
        released.swap(ReleasedRequests());
    }
    for (KeyboardRequest* request : released)
        GetShellScriptServices().destroyKeyboard(request);
}

} // namespace

namespace zentu::icall
{

void VornaEngine_TouchScreenKeyboard_TouchScreenKeyboard_InternalConstructorHelper_VornaEngine_TouchScreenKeyboard_InternalConstructorHelperArgumentsRef_String_String(
    VornaEngine_TouchScreenKeyboard_t* self, VornaEngine_TouchScreenKeyboard_InternalConstructorHelperArguments_t* arguments_,
    ManagedString* text_, ManagedString* textPlaceholder_)
{
    if (self == nullptr || arguments_ == nullptr)
        RaiseNullReferenceException("(null)");
    KeyboardRequestSettings settings;
    settings.keyboardType = static_cast<int32_t>(arguments_->keyboardType);
    settings.autocorrection = arguments_->autocorrection != 0;
    settings.multiline = arguments_->multiline != 0;
    settings.secure = arguments_->secure != 0;
    settings.alert = arguments_->alert != 0;
    settings.placeholder = StringArgument(textPlaceholder_);
    FreeReleasedRequests();
    RequestField(self) = GetShellScriptServices().openKeyboard(settings, StringArgument(text_));
}

// The field is cleared before the request is freed, so a second call frees nothing. Called by the
// finalizer on the finalizer thread: the request is then only handed to the main thread.
void VornaEngine_TouchScreenKeyboard_Destroy(VornaEngine_TouchScreenKeyboard_t* self)
{
    KeyboardRequest* request = Request(self);
    if (request == nullptr)
        return;
    RequestField(self) = nullptr;
    if (!Thread::CurrentThreadIsMainThread())
    {
        std::lock_guard<std::mutex> lock(gReleasedRequestsLock);
        ReleasedRequests().push_back(request);
        return;
    }
    FreeReleasedRequests();
    GetShellScriptServices().destroyKeyboard(request);
}

ManagedString* VornaEngine_TouchScreenKeyboard_get_text(VornaEngine_TouchScreenKeyboard_t* self)
{
    const std::string text = Request(self) != nullptr ? GetShellScriptServices().keyboardText() : std::string();
    return zentu::vm::ZentuApiStringNewLen(text.data(), static_cast<uint32_t>(text.size()));
}

void VornaEngine_TouchScreenKeyboard_set_text_String(VornaEngine_TouchScreenKeyboard_t* self, ManagedString* value_)
{
    if (Request(self) != nullptr)
        GetShellScriptServices().setKeyboardText(StringArgument(value_));
}

void VornaEngine_TouchScreenKeyboard_set_hideInput_Boolean(bool value_)
{
    GetShellScriptServices().setKeyboardInputHidden(value_);
}

bool VornaEngine_TouchScreenKeyboard_get_active(VornaEngine_TouchScreenKeyboard_t* self)
{
    return Request(self) != nullptr && GetShellScriptServices().keyboardActive();
}

void VornaEngine_TouchScreenKeyboard_set_active_Boolean(VornaEngine_TouchScreenKeyboard_t* self, bool value_)
{
    if (KeyboardRequest* request = Request(self))
        GetShellScriptServices().setKeyboardActive(request, value_);
}

bool VornaEngine_TouchScreenKeyboard_get_done(VornaEngine_TouchScreenKeyboard_t* self)
{
    return Request(self) != nullptr && GetShellScriptServices().keyboardDone();
}

bool VornaEngine_TouchScreenKeyboard_get_wasCanceled(VornaEngine_TouchScreenKeyboard_t* self)
{
    return Request(self) != nullptr && GetShellScriptServices().keyboardCanceled();
}

bool VornaEngine_TouchScreenKeyboard_get_visible() { return GetShellScriptServices().keyboardActive(); }

} // namespace zentu::icall
