// The security manager's constant answers: no link demands, checks off.
#include "libzentu/icalls/mscorlib/System.Security/Security.h"

namespace zentu::icalls::mscorlib::Security
{

vm::ManagedObject* SecurityManager::GetLinkDemandSecurity(int32_t) { return nullptr; }

int32_t SecurityManager::GetSecurityEnabled() { return 0; }

} // namespace zentu::icalls::mscorlib::Security
