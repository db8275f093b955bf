// Natives of VornaEngine.Application's user-authorization calls over the process-wide record. They live
// beside the record because the scripting bridge may not use this module; every executable of a program
// with the engine assembly links VornaMisc for them.
#include <cstdint>

#include "Runtime/Misc/UserAuthorization.h"

namespace zentu::icall
{

void VornaEngine_Application_ReplyToUserAuthorizationRequest_Boolean_Boolean(bool reply_, bool remember_)
{
    ReplyToUserAuthorizationRequest(reply_, remember_);
}

int32_t VornaEngine_Application_GetUserAuthorizationRequestMode_Internal() { return GetUserAuthorizationRequestMode(); }

} // namespace zentu::icall
