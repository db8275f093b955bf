// VornaEngine.Application's short forms over its internal calls: the streamed-level test by name, the
// user-authorization reply that is not remembered, and the pending request's mode.
#include "VornaEngine.gen.h"

using zentu::vm::ManagedString;
using zentu::vm::ZentuMethod;

bool VornaEngine_Application_CanStreamedLevelBeLoaded_String(ManagedString* levelName_, const ZentuMethod*)
{
    return Call_VornaEngine_Application_CanStreamedLevelBeLoadedByName_String(levelName_);
}

void VornaEngine_Application_ReplyToUserAuthorizationRequest_Boolean(bool reply_, const ZentuMethod*)
{
    Call_VornaEngine_Application_ReplyToUserAuthorizationRequest_Boolean_Boolean(reply_, false);
}

int32_t VornaEngine_Application_get_userAuthorizationRequestMode(const ZentuMethod*)
{
    return Call_VornaEngine_Application_GetUserAuthorizationRequestMode_Internal();
}
