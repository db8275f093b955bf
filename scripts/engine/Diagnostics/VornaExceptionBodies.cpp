// VornaEngine.VornaException's constructors. The class library's exception has only its parameterless
// constructor, so the message and the inner exception are stored in its fields.
#include "scripts/engine/Diagnostics/DiagnosticsText.h"

using zentu::vm::ManagedString;
using zentu::vm::ZentuMethod;

namespace
{

constexpr const char* kDefaultMessage = "A Vorna engine error occurred.";
// E_POINTER, the HResult of the engine's exception.
constexpr int32_t kVornaExceptionHResult = static_cast<int32_t>(0x80004003u);

void Construct(VornaEngine::VornaException* self, ManagedString* message, System::Exception* inner)
{
    Call_System_Exception_ctor(self);
    self->message = message;
    self->inner_exception = inner;
    self->hresult = kVornaExceptionHResult;
}

} // namespace

void VornaEngine_VornaException_ctor(VornaEngine::VornaException* self, const ZentuMethod*)
{
    Construct(self, engine::diagnostics::Text(kDefaultMessage), nullptr);
}
void VornaEngine_VornaException_ctor_String(VornaEngine::VornaException* self, ManagedString* message_,
                                            const ZentuMethod*)
{
    Construct(self, message_, nullptr);
}
void VornaEngine_VornaException_ctor_String_System_Exception(VornaEngine::VornaException* self, ManagedString* message_,
                                                             System::Exception* innerException_, const ZentuMethod*)
{
    Construct(self, message_, innerException_);
}
