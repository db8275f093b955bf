// VornaEngine.Application's short forms over its internal calls: the streamed-level test by name, the
// user-authorization reply that is not remembered, the pending request's mode, and the mobile test.
#include "VornaEngine.gen.h"

using zentu::vm::ManagedString;
using zentu::vm::ZentuMethod;

bool VornaEngine_Application_CanStreamedLevelBeLoaded_String(ManagedString* levelName_, const ZentuMethod*)
{
    return VornaEngine::Application::CanStreamedLevelBeLoadedByName(levelName_);
}

void VornaEngine_Application_ReplyToUserAuthorizationRequest_Boolean(bool reply_, const ZentuMethod*)
{
    Call_VornaEngine_Application_ReplyToUserAuthorizationRequest_Boolean_Boolean(reply_, false);
}

int32_t VornaEngine_Application_get_userAuthorizationRequestMode(const ZentuMethod*)
{
    return VornaEngine::Application::GetUserAuthorizationRequestMode_Internal();
}

// The phone and tablet players: this device (8), Android (11) and the three later ones (21, 22, 23).
bool VornaEngine_Application_get_isMobilePlatform(const ZentuMethod*)
{
    const int32_t platform = VornaEngine::Application::platform();
    return platform == 8 || platform == 11 || platform == 21 || platform == 22 || platform == 23;
}
