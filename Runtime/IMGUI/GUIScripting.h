// What the immediate-mode GUI needs of the scripting side: the script components whose class has OnGUI
// (GUIScript, which the script component provides) and the managed calls of the GUI (master event, window
// delegates, scripting handles, the native style of a managed style), as one table the scripting bridge
// installs. Without a table the GUI runs with no managed side: no window function runs. Main thread only.
#pragma once

#include <cstdint>

struct GUIOwnerState;
class GUIStyle;

// How a script's OnGUI call ended.
enum GUIScriptCallResult
{
    kGUIScriptFinished = 0, // returned normally
    kGUIScriptExitedGUI,    // threw, and "GUIUtility"."EndGUIFromException" took it as a normal way out
    kGUIScriptFailed,       // threw otherwise (the implementation has logged the exception)
};

// A script component in the GUI manager's list. The link is intrusive: the component owns its GUIScript
// part, and destroying it takes it out of the list.
class GUIScript
{
public:
    GUIScript() = default;
    GUIScript(const GUIScript&) = delete;
    GUIScript& operator=(const GUIScript&) = delete;
    virtual ~GUIScript();

    // Runs OnGUI for the current event, bracketed by the clip stack's and the GUI state's begin and end of
    // an owner; returns whether the event's type is 12 (used) afterwards. False without an OnGUI.
    bool CallOnGUI(int32_t layoutMode, int32_t skinMode);

    GUIOwnerState& GetOwnerGUIState();
    virtual bool GetUseGUILayout() const = 0;
    virtual bool HasOnGUI() const = 0;
    bool IsInGUIList() const { return m_Next != nullptr; }
    void Unlink();

protected:
    // Runs before the owner's GUI state begins (a script's deferred Start); false when the script went away
    // meanwhile (this link may be gone then: nothing of it is read afterwards).
    virtual bool PrepareOnGUI() { return true; }
    virtual GUIScriptCallResult InvokeOnGUI(int32_t layoutMode, int32_t skinMode) = 0;

private:
    friend class GUIScriptList;
    GUIScript* m_Previous = nullptr;
    GUIScript* m_Next = nullptr;
    GUIOwnerState* m_OwnerState = nullptr; // owned; made on first use
};

// An intrusive list of GUIScript links with a sentinel; unlinking works on whichever list holds a link.
class GUIScriptList
{
public:
    GUIScriptList();
    ~GUIScriptList() { UnlinkAll(); }
    GUIScriptList(const GUIScriptList&) = delete;
    GUIScriptList& operator=(const GUIScriptList&) = delete;

    bool IsEmpty() const { return m_Sentinel.m_Next == &m_Sentinel; }
    GUIScript* Front() const { return IsEmpty() ? nullptr : m_Sentinel.m_Next; }
    // Unlinks the script from wherever it is and appends it.
    void PushBack(GUIScript& script);
    // Moves every link of `other` to the end of this list, in order.
    void Splice(GUIScriptList& other);
    void UnlinkAll();

private:
    struct Sentinel final : GUIScript
    {
        bool GetUseGUILayout() const override { return false; }
        bool HasOnGUI() const override { return false; }
        GUIScriptCallResult InvokeOnGUI(int32_t, int32_t) override { return kGUIScriptFinished; }
    };
    Sentinel m_Sentinel;
};

struct GUIScriptingHooks
{
    // "Event"."Internal_MakeMasterEventCurrent"; a managed exception is logged inside.
    void (*MakeMasterEventCurrent)();
    // Frees a pinned scripting handle (never called with 0).
    void (*FreeHandle)(uint32_t handle);
    // "GUI"."CallWindowDelegate" (function, id, skin, force rectangle 0 or 1, width, height, style). A throw is
    // offered to "GUIUtility"."EndGUIFromException" and, when refused, logged with instance id 0 inside.
    void (*CallWindowDelegate)(uint32_t function, int32_t id, uint32_t skin, int32_t forceRect, float width,
                               float height, uint32_t style);
    // The native style of the managed style a handle holds; null when the handle does not resolve.
    GUIStyle* (*GetNativeStyle)(uint32_t styleHandle);
};
void SetGUIScriptingHooks(const GUIScriptingHooks* hooks);
const GUIScriptingHooks* GetGUIScriptingHooks();
