// System.AppDomain: the domain made at start-up, its assemblies, name and contexts.
#include <string>

#include "libzentu/icalls/mscorlib/Support.h"
#include "libzentu/icalls/mscorlib/System/Runtime.h"
#include "libzentu/vm/Field.h"
#include "libzentu/vm/Image.h"
#include "libzentu/vm/Reflection.h"
#include "libzentu/vm/TypeNameParser.h"
#include "libzentu/utils/Unicode.h"

namespace zentu::icalls::mscorlib::System
{

namespace
{

constexpr const char* kSourceFile = "libzentu/icalls/mscorlib/System/AppDomain";

// The domain record the managed object's "_mono_app_domain" field points to.
vm::ZentuDomain* RecordOf(vm::ManagedObject* domain)
{
    if (!domain)
        vm::ZentuExceptionRaiseNullReference();
    // The field is looked up by name on the object's own class. A class without it falls back to
    // the current domain's record.
    const vm::ZentuField* field = vm::ZentuClassGetFieldFromName(domain->klass, "_mono_app_domain");
    if (!field)
        return vm::ZentuDomainGet();
    vm::ZentuDomain* record;
    // The field offset counts from the start of the object, header included, so it is added to the
    // object pointer itself.
    std::memcpy(&record, reinterpret_cast<const uint8_t*>(domain) + vm::ZentuFieldGetOffset(field), sizeof record);
    return record;
}

} // namespace

vm::ManagedObject* AppDomain::GetCurrentDomain() { return vm::ZentuDomainGet()->domain; }

// The domain argument is ignored: the list is the runtime's whole assembly list, whichever domain
// object asks.
vm::ManagedArray* AppDomain::GetAssemblies(vm::ManagedObject*)
{
    // Looked up on the first call and kept for later ones.
    static vm::ManagedClass* assemblyClass =
        vm::ZentuClassFromName(vm::ZentuGetCorlibImage(), "System.Reflection", "Assembly");
    const auto& assemblies = vm::ZentuAssemblyGetList();
    vm::ManagedArray* result =
        vm::ZentuArrayNewFromElementClass(assemblyClass, static_cast<int32_t>(assemblies.size()));
    auto** slots = static_cast<vm::ManagedObject**>(vm::ZentuArrayGetElementAddress(result, sizeof(void*), 0));
    // The second bound keeps the writes inside the result array, which was sized from an earlier
    // reading of the list's length.
    for (size_t i = 0; i < assemblies.size() && i < vm::ZentuArrayGetLength(result); ++i)
        slots[i] = vm::ZentuReflectionGetAssemblyObject(assemblies[i]);
    return result;
}

vm::ManagedString* AppDomain::GetFriendlyName(vm::ManagedObject* domain)
{
    const vm::ZentuDomain* record = RecordOf(domain);
    // A missing record or name gives an empty string, so managed code does not receive null for
    // either.
    return vm::ZentuStringNewFromCString(record && record->friendlyName ? record->friendlyName : "");
}

vm::ManagedObject* AppDomain::GetContext() { return vm::ZentuDomainGetCurrentContext(); }

// No separate default context is kept; this is the current one.
vm::ManagedObject* AppDomain::GetDefaultContext() { return GetContext(); }

// Parses the text as an assembly name and looks for an assembly of exactly that name. Null comes
// back for a null reference, text that does not parse and a name that is not found alike; this
// function raises nothing itself to tell them apart.
vm::ManagedObject* AppDomain::LoadAssemblyByName(vm::ManagedObject*, vm::ManagedString* reference)
{
    if (!reference)
        return nullptr;
    // Managed strings are UTF-16 with an explicit length, while the parser takes UTF-8 text.
    const std::string text = utils::ZentuUtf16ToUtf8(reference->chars, reference->length);
    vm::ZentuTypeNameParseInfo info;
    vm::ZentuTypeNameParser parser;
    vm::ZentuTypeNameParserInit(&parser, &info, text, false);
    if (!vm::ZentuTypeNameParseAssemblyName(&parser))
        return nullptr;
    // Only the parsed name takes part in the lookup; anything else the parser read from the text
    // is not consulted here.
    const vm::ZentuAssembly* assembly = vm::ZentuAssemblyGetByExactName(info.assembly.name.c_str());
    return assembly ? vm::ZentuReflectionGetAssemblyObject(assembly) : nullptr;
}

vm::ManagedString* AppDomain::InternalGetProcessGuid(vm::ManagedString*)
{
    vm::ZentuRaiseUnsupportedInternalCall(
        kSourceFile, 103, "AppDomain", "InternalGetProcessGuid",
        "This icall is only used in System.Runtime.Remoting.RemotingConfiguraiton.ProcessId.");
}

vm::ManagedObject* AppDomain::InternalSetContext(vm::ManagedObject*)
{
    vm::ZentuRaiseUnsupportedInternalCall(kSourceFile, 125, "AppDomain", "InternalSetContext",
                                          "This icall is only used in the System.Runtime.Remoting namespace.");
}

} // namespace zentu::icalls::mscorlib::System
