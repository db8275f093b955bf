// VornaEngine.TouchScreenKeyboard: the constructor hands the settings to the native request, the short
// Open forms fill in the defaults, the finalizer frees the request, and the support test reads the
// application's platform code.
#include "VornaEngine.gen.h"
#include "libzentu/vm/Exception.h"
#include "scripts/engine/ObjectModel/NativeRecordFinalizer.h"

using zentu::vm::ManagedString;
using zentu::vm::ZentuMethod;
using Keyboard = VornaEngine::TouchScreenKeyboard;

namespace
{

// The platform codes with an on-screen keyboard: this device (8), Android (11) and the three later phone
// and tablet players (21, 22, 23).
bool PlatformHasKeyboard(int32_t platform)
{
    return platform == 8 || platform == 11 || platform == 21 || platform == 22 || platform == 23;
}

// The unsigned conversion of the keyboard type: a negative value does not fit.
uint32_t KeyboardTypeArgument(int32_t keyboardType)
{
    if (keyboardType < 0)
        zentu::vm::ZentuRaiseException(
            zentu::vm::ZentuExceptionNewOverflow("Value was either too large or too small for a UInt32."));
    return static_cast<uint32_t>(keyboardType);
}

} // namespace

void VornaEngine_TouchScreenKeyboard_ctor_String_VornaEngine_TouchScreenKeyboardType_Boolean_Boolean_Boolean_Boolean_String(
    Keyboard* self, ManagedString* text_, int32_t keyboardType_, bool autocorrection_, bool multiline_, bool secure_,
    bool alert_, ManagedString* textPlaceholder_, const ZentuMethod*)
{
    Call_System_Object_ctor(self);
    VornaEngine::TouchScreenKeyboard_InternalConstructorHelperArguments arguments{};
    arguments.keyboardType = KeyboardTypeArgument(keyboardType_);
    arguments.autocorrection = autocorrection_ ? 1u : 0u;
    arguments.multiline = multiline_ ? 1u : 0u;
    arguments.secure = secure_ ? 1u : 0u;
    arguments.alert = alert_ ? 1u : 0u;
    self->TouchScreenKeyboard_InternalConstructorHelper(&arguments, text_, textPlaceholder_);
}

void VornaEngine_TouchScreenKeyboard_Finalize(Keyboard* self, const ZentuMethod*)
{
    FinalizeAfterRelease(self, [](auto* owner) { owner->Destroy(); });
}

Keyboard*
VornaEngine_TouchScreenKeyboard_Open_String_VornaEngine_TouchScreenKeyboardType_Boolean_Boolean_Boolean_Boolean_String(
    ManagedString* text_, int32_t keyboardType_, bool autocorrection_, bool multiline_, bool secure_, bool alert_,
    ManagedString* textPlaceholder_, const ZentuMethod*)
{
    return New_VornaEngine_TouchScreenKeyboard_String_VornaEngine_TouchScreenKeyboardType_Boolean_Boolean_Boolean_Boolean_String(
        text_, keyboardType_, autocorrection_, multiline_, secure_, alert_, textPlaceholder_);
}

Keyboard* VornaEngine_TouchScreenKeyboard_Open_String_VornaEngine_TouchScreenKeyboardType_Boolean_Boolean_Boolean(
    ManagedString* text_, int32_t keyboardType_, bool autocorrection_, bool multiline_, bool secure_,
    const ZentuMethod*)
{
    return Call_VornaEngine_TouchScreenKeyboard_Open_String_VornaEngine_TouchScreenKeyboardType_Boolean_Boolean_Boolean_Boolean_String(
        text_, keyboardType_, autocorrection_, multiline_, secure_, false, zentu::vm::ZentuStringNewFromCString(""));
}

Keyboard* VornaEngine_TouchScreenKeyboard_Open_String_VornaEngine_TouchScreenKeyboardType_Boolean_Boolean(
    ManagedString* text_, int32_t keyboardType_, bool autocorrection_, bool multiline_, const ZentuMethod*)
{
    return Call_VornaEngine_TouchScreenKeyboard_Open_String_VornaEngine_TouchScreenKeyboardType_Boolean_Boolean_Boolean_Boolean_String(
        text_, keyboardType_, autocorrection_, multiline_, false, false, zentu::vm::ZentuStringNewFromCString(""));
}

bool VornaEngine_TouchScreenKeyboard_get_isSupported(const ZentuMethod*)
{
    return PlatformHasKeyboard(VornaEngine::Application::platform());
}
