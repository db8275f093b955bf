// Natives of the security classes that this runtime answers with constants.
#pragma once

#include <cstdint>

namespace zentu::vm
{
struct ManagedObject;
struct ManagedString;
} // namespace zentu::vm

namespace zentu::icalls::mscorlib::Security
{

struct SecurityManager
{
    // No link demands: null for every method token.
    static vm::ManagedObject* GetLinkDemandSecurity(int32_t methodToken);
    // Security checks are off: 0 (false).
    static int32_t GetSecurityEnabled();
};

struct WindowsIdentity
{
    // No account names: a null string for every token.
    static vm::ManagedString* GetTokenName(intptr_t token);
    // No tokens: the null pointer.
    static intptr_t GetCurrentToken();
};

} // namespace zentu::icalls::mscorlib::Security
