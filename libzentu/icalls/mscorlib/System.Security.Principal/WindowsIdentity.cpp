// Account identities do not exist here: no token, no name.
#include "libzentu/icalls/mscorlib/System.Security/Security.h"

namespace zentu::icalls::mscorlib::Security
{

vm::ManagedString* WindowsIdentity::GetTokenName(intptr_t) { return nullptr; }

intptr_t WindowsIdentity::GetCurrentToken() { return 0; }

} // namespace zentu::icalls::mscorlib::Security
