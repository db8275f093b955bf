// The user authorization record and its script and GUI entry points.
#include "Runtime/Misc/UserAuthorization.h"

#include "Runtime/BaseClasses/Object.h"

namespace
{
// Set up before the engine runs: both rights granted, no request, no dialog.
UserAuthorizationState s_State = {3, 0, nullptr, 0};
UserAuthorizationServices s_Services = GetDefaultUserAuthorizationServices();
}

UserAuthorizationState& GetAuthorizationState() { return s_State; }

void SetUserAuthorizationServices(const UserAuthorizationServices& services) { s_Services = services; }

void ReplyToUserAuthorizationRequest(bool reply, bool)
{
    if (reply)
        s_State.granted |= s_State.requested;
    s_State.requested = 0;
    if (s_State.pendingOperation != nullptr)
    {
        AsyncOperation* operation = s_State.pendingOperation;
        s_State.pendingOperation = nullptr;
        s_Services.completeAndReleaseOperation(operation);
    }
}

int32_t GetUserAuthorizationRequestMode() { return s_State.requested; }

MonoBehaviour* GetUserAuthorizationDialog()
{
    Object* dialog = s_State.dialog != 0 ? s_Services.dereference(s_State.dialog) : nullptr;
    if (s_State.requested == 0)
    {
        if (dialog != nullptr)
            s_Services.destroyObjectImmediate(dialog);
        return nullptr;
    }
    if (dialog == nullptr)
    {
        dialog = s_Services.createDialogGameObject();
        s_State.dialog = dialog != nullptr ? dialog->GetInstanceID() : 0;
        if (dialog == nullptr)
            return nullptr;
        dialog->SetHideFlags(kHideInHierarchy);
    }
    return s_Services.queryScriptBehaviour(dialog);
}
