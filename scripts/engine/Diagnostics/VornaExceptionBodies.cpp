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

void Construct(VornaEngine_VornaException_t* self, ManagedString* message, System_Exception_t* inner)
{
    Call_System_Exception_ctor(self);
    self->message = message;
    self->inner_exception = inner;
    self->hresult = kVornaExceptionHResult;
}

} // namespace

void VornaEngine_VornaException_ctor(VornaEngine_VornaException_t* self, const ZentuMethod*)
{
    Construct(self, engine::diagnostics::Text(kDefaultMessage), nullptr);
}
void VornaEngine_VornaException_ctor_String(VornaEngine_VornaException_t* self, ManagedString* message_,
                                            const ZentuMethod*)
{
    Construct(self, message_, nullptr);
}
void VornaEngine_VornaException_ctor_String_System_Exception(VornaEngine_VornaException_t* self,
                                                             ManagedString* message_,
                                                             System_Exception_t* innerException_, const ZentuMethod*)
{
    Construct(self, message_, innerException_);
}
