// The GUI manager: the script components with OnGUI, and for each event a layout pass, the scripts ordered
// by GUI depth, input dispatched front to back until one uses it (windows first), repaints drawn back to
// front, Tab focus, and whether the GUI had the mouse. The player loop calls it after the input update and
// once per render pass; it installs the player's GUI services. Main thread only.
#pragma once

#include <cstdint>
#include <memory>
#include <vector>

#include "Runtime/IMGUI/GUIEvent.h"
#include "Runtime/IMGUI/GUIScripting.h"

class GUIWindowList;

struct GUILayoutScriptNode
{
    int32_t depth;
    GUIScript* script;
};

// Keyboard focus between events; moved into the GUI state for the length of each event.
struct GUIFocusState
{
    int32_t keyboardControl = 0;
    int32_t focusShown = 1;
    std::unique_ptr<GUIWindowList> windowList; // null until the first window is shown
};

class GUIManager
{
public:
    GUIManager();
    ~GUIManager();

    // Unlinks the script from wherever it is and appends it (a script already listed moves to the end).
    void RegisterGUIScript(GUIScript& script) { m_Scripts.PushBack(script); }
    void ProcessQueuedEvents();
    void RepaintGUI();
    // Processes one event; the caller's event gets the type the processing left (12 when used).
    void HandleEvent(GUIEvent& event, bool isInput);

    bool GetMouseUsed() const { return m_MouseUsed; }
    const GUIEvent& GetLastEvent() const { return m_LastEvent; }
    GUIFocusState& GetFocusState() { return m_FocusState; }

private:
    void ClearLayoutScripts();
    void MoveFocusStateIn();
    void MoveFocusStateOut();

    GUIScriptList m_Scripts;
    bool m_MouseUsed = false;
    // The event's layout nodes, by depth; each from the process-wide node pool, returned at the next layout.
    std::vector<GUILayoutScriptNode*> m_LayoutScripts;
    GUIEvent m_LastEvent;
    GUIFocusState m_FocusState;
};

// Creates the manager and then the GUI state, and installs the GUI services; engine start-up.
// Where the manager asks, for every event, for the pending user-authorization dialog's script: while it
// answers one, the dialog alone gets the events. Null (the start) means no dialog ever. Main thread.
using GUIAuthorizationDialogSource = GUIScript* (*)();
void SetGUIAuthorizationDialogSource(GUIAuthorizationDialogSource source);

void InitIMGUI();
// Destroys the GUI state, then the manager (windows included); scripts still listed are unlinked only.
void CleanupIMGUI();
GUIManager& GetGUIManager();
GUIManager* GetGUIManagerPtr();
// The player's GUI services over the manager (input, repaint, frame end, default font).
void InstallGUIManagerServices();
