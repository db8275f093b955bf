// The state of the running GUI event: the current event, the colours and flags scripts set, control ids per
// owner (a script component or a window), the hot and keyboard controls, Tab focus and the clip stack; and
// the event type each control sees. One process-wide record, main thread only.
#pragma once

#include <cstdint>
#include <memory>
#include <vector>

#include "Runtime/IMGUI/GUIClipStack.h"
#include "Runtime/IMGUI/GUIEvent.h"
#include "Runtime/Math/Color.h"
#include "Runtime/Math/Rect.h"

class GUIWindowList;

enum GUIEventTypeCode : int32_t
{
    kGUIMouseDown = 0,
    kGUIMouseUp = 1,
    kGUIMouseMove = 2,
    kGUIMouseDrag = 3,
    kGUIKeyDown = 4,
    kGUIKeyUp = 5,
    kGUIScrollWheel = 6,
    kGUIRepaint = 7,
    kGUILayout = 8,
    kGUIDragUpdated = 9,
    kGUIDragPerform = 10,
};

struct ControlIDRecord
{
    int32_t hint;
    int32_t id;
    bool focusable;
};

// Control ids of one owner, remembered by call order and hint, and its Tab-search notes of the last key down.
struct GUIOwnerState
{
    int32_t tabSearchState = 1; // 1 searching, 2 the keyboard control met, 3 the control after it met
    int32_t firstFocusableID = -1;
    int32_t lastFocusableID = -1;
    int32_t previousFocusableID = -1; // the focusable id before the keyboard control
    int32_t nextFocusableID = -1;     // the focusable id after it
    bool hasKeyboardControl = false;
    std::vector<ControlIDRecord> records; // in the order first handed out; only grows
    int32_t recordCursor = 0;
};

// Lives for the whole process, so control ids keep increasing across everything.
struct GUIGlobalState
{
    int32_t nextControlID = 1;
    int32_t hotControl = 0;
    bool hoverEnabled = true;
};

class GUIState
{
public:
    GUIState();

    void BeginOnGUI(GUIOwnerState& owner);
    void EndOnGUI();
    // Focus type 0 and 2: no keyboard focus; 1 and above 2: focusable.
    int32_t GetControlID(int32_t hint, int32_t focusType);
    // The rectangle has no further effect.
    int32_t GetControlIDWithRect(int32_t hint, int32_t focusType, const Rectf& rect);
    int32_t GetEventType(const GUIEvent& event) const;
    int32_t GetEventTypeForControl(const GUIEvent& event, int32_t controlID) const;
    // Moves the keyboard control to the next (or previous) focusable control of the owners; 0 when none.
    void CycleKeyboardControl(const std::vector<GUIOwnerState*>& owners, bool forward);

    GUIEvent& GetCurrentEvent() { return *m_CurrentEvent; }
    // Points the current event at another record (the script API); null restores the master event.
    void SetCurrentEvent(GUIEvent* event) { m_CurrentEvent = event != nullptr ? event : &m_MasterEvent; }
    GUIEvent& GetMasterEvent() { return m_MasterEvent; }
    GUIGlobalState& GetGlobalState() { return *m_GlobalState; }
    int32_t GetHotControl() const { return m_GlobalState->hotControl; }
    void SetHotControl(int32_t id) { m_GlobalState->hotControl = id; }

    int32_t m_KeyboardControl = 0;
    GUIWindowList* m_WindowList = nullptr; // the focus state's list while an event runs
    ColorRGBAf m_Color{1.0f, 1.0f, 1.0f, 1.0f};
    ColorRGBAf m_BackgroundColor{1.0f, 1.0f, 1.0f, 1.0f};
    ColorRGBAf m_ContentColor{1.0f, 1.0f, 1.0f, 1.0f};
    int32_t m_Enabled = 1;
    int32_t m_Changed = 0;
    int32_t m_Depth = 0;
    int32_t m_FocusShown = 1;
    GUIOwnerState* m_CurrentOwner = nullptr; // null outside any owner's code
    GUIClipStack m_ClipStack;
    int32_t m_MouseUsed = 0;
    int32_t m_OnGUIDepth = 0;

private:
    int32_t OwnerControlID(GUIOwnerState& owner, int32_t hint, bool focusable);

    GUIGlobalState* m_GlobalState;
    GUIEvent m_MasterEvent;
    GUIEvent* m_CurrentEvent;
};

// The state between InitIMGUI and CleanupIMGUI (null outside).
GUIState& GetGUIState();
GUIState* GetGUIStatePtr();
void CreateGUIState();
void DestroyGUIState();
