// The pending request's dialog as the immediate-mode GUI asks for it before every event.
#include "Runtime/IMGUI/GUIManager.h"
#include "Runtime/Misc/UserAuthorization.h"
#include "Runtime/BaseClasses/ScriptingBridge.h"

GUIScript* GetUserAuthorizationDialogGUIScript()
{
    MonoBehaviour* dialog = GetUserAuthorizationDialog();
    return dialog != nullptr ? MonoBehaviourGetGUIScript(*dialog) : nullptr;
}

void InstallUserAuthorizationDialogInGUI() { SetGUIAuthorizationDialogSource(&GetUserAuthorizationDialogGUIScript); }
