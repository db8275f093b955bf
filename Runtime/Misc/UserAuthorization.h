// The process-wide record of what the user has authorised the game to use and of a pending request for
// more. Scripts read and answer the request; the immediate-mode GUI asks for the request's dialog
// behaviour before it dispatches an event, and while one exists events go to it alone.
#pragma once

#include <cstdint>

class AsyncOperation;
class GUIScript;
class MonoBehaviour;
class Object;

// Main thread only; no lock.
struct UserAuthorizationState
{
    int32_t granted;                  // bit mask of granted rights; 3 at start
    int32_t requested;                // rights asked for by the pending request; 0 when none
    AsyncOperation* pendingOperation; // waits for the answer; owns one reference; may be null
    int32_t dialog;                   // instance id of the dialog game object; 0 when none
};

UserAuthorizationState& GetAuthorizationState();

// "VornaEngine.Application::ReplyToUserAuthorizationRequest(System.Boolean,System.Boolean)". A true reply
// grants the requested rights; the request is cleared and a pending operation completed and released.
// `remember` is not used.
void ReplyToUserAuthorizationRequest(bool reply, bool remember);
// "VornaEngine.Application::GetUserAuthorizationRequestMode_Internal()": the requested mask.
int32_t GetUserAuthorizationRequestMode();
// Called by the GUI for every event: removes a stale dialog when no request is pending, makes the dialog
// game object when a request is pending without one, and returns its script behaviour or null.
MonoBehaviour* GetUserAuthorizationDialog();
// The dialog's part in the GUI's script list (GetUserAuthorizationDialog, then the scripting bridge), or null.
GUIScript* GetUserAuthorizationDialogGUIScript();
// Makes the GUI manager ask GetUserAuthorizationDialogGUIScript before every event (player start-up).
void InstallUserAuthorizationDialogInGUI();

// What the record uses of other subsystems, replaceable as a whole (tests install fakes).
struct UserAuthorizationServices
{
    // Completes the operation (resuming its waiting coroutine) and releases the record's reference.
    void (*completeAndReleaseOperation)(AsyncOperation* operation);
    Object* (*dereference)(int32_t instanceID);
    void (*destroyObjectImmediate)(Object* object);
    // A game object with an empty name and the components "Transform" and "UserAuthorizationDialog", or null.
    Object* (*createDialogGameObject)();
    // The first component of exactly ClassID 114 (the script behaviour class), or null.
    MonoBehaviour* (*queryScriptBehaviour)(Object* gameObject);
};
const UserAuthorizationServices& GetDefaultUserAuthorizationServices();
void SetUserAuthorizationServices(const UserAuthorizationServices& services);
