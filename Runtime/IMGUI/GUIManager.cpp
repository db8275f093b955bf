// The GUI manager and the frame's event processing.
//
// Rules kept: each event's layout nodes come from the process-wide fixed-block pool ("mempoolalloc"), listed
// by depth in a vector that holds only their pointers.
#include "Runtime/IMGUI/GUIManager.h"

#include <algorithm>
#include <new>

#include "Runtime/IMGUI/GUIDrawing.h"
#include "Runtime/IMGUI/GUIServices.h"
#include "Runtime/IMGUI/GUIState.h"
#include "Runtime/IMGUI/GUIStyle.h"
#include "Runtime/IMGUI/GUIWindows.h"
#include "Runtime/IMGUI/InputEventQueue.h"
#include "Runtime/Memory/FixedBlockPool.h"
#include "Runtime/Text/Font.h"

namespace
{
// Each event visits the scripts that use layout twice: a layout pass, which also records the depth
// each one left behind, then the real pass in depth order. HandleEvent works on the GUI state's
// master event, borrows the focus state meanwhile and hands the final type back to its caller.
// ProcessQueuedEvents feeds it copies of queued input and removes the used ones; RepaintGUI
// replays the last remembered event as a repaint. The script lists are intrusive and do not own
// their scripts. InitIMGUI has to run before the first event.
std::unique_ptr<GUIManager> s_Manager;
const GUIScriptingHooks* s_ScriptingHooks = nullptr;
GUIAuthorizationDialogSource s_DialogSource = nullptr;
} // namespace

void SetGUIAuthorizationDialogSource(GUIAuthorizationDialogSource source) { s_DialogSource = source; }

// ---- scripts --------------------------------------------------------------------------------------------

void SetGUIScriptingHooks(const GUIScriptingHooks* hooks) { s_ScriptingHooks = hooks; }
const GUIScriptingHooks* GetGUIScriptingHooks() { return s_ScriptingHooks; }

GUIScript::~GUIScript()
{
    Unlink();
    delete m_OwnerState;
}

GUIOwnerState& GUIScript::GetOwnerGUIState()
{
    if (m_OwnerState == nullptr)
        m_OwnerState = new GUIOwnerState();
    return *m_OwnerState;
}

// Needs no reference to the list: a linked script has non-null neighbours on both sides, the
// sentinel included. A null m_Next marks an unlinked script, so a second call does nothing.
void GUIScript::Unlink()
{
    if (m_Next != nullptr)
    {
        m_Previous->m_Next = m_Next;
        m_Next->m_Previous = m_Previous;
    }
    m_Previous = m_Next = nullptr;
}

bool GUIScript::CallOnGUI(int32_t layoutMode, int32_t skinMode)
{
    GUIState* statePtr = GetGUIStatePtr();
    // PrepareOnGUI comes last because it can destroy this script; after a false result no member
    // may be touched. Nothing has been begun yet, so the early return leaves no bracket open.
    if (statePtr == nullptr || !HasOnGUI() || !PrepareOnGUI())
        return false;
    GUIState& state = *statePtr;
    state.m_ClipStack.BeginOnGUI(state.GetCurrentEvent());
    state.BeginOnGUI(GetOwnerGUIState());
    const GUIScriptCallResult result = InvokeOnGUI(layoutMode, skinMode);
    state.EndOnGUI();
    // The clip stack is closed in both cases, but a run cut short by an exception takes the other
    // exit, since its own pushes and pops may not match.
    if (result == kGUIScriptFinished)
        state.m_ClipStack.EndOnGUI(state.GetCurrentEvent());
    else
        state.m_ClipStack.EndThroughException();
    // A failed call does not stop the dispatch to further scripts, whereas one that left through
    // the GUI's own exit still reports a used event.
    if (result == kGUIScriptFailed)
        return false;
    return state.GetCurrentEvent().type == kGUIEventUsed;
}

GUIScriptList::GUIScriptList() { m_Sentinel.m_Previous = m_Sentinel.m_Next = &m_Sentinel; }

void GUIScriptList::PushBack(GUIScript& script)
{
    script.Unlink();
    script.m_Previous = m_Sentinel.m_Previous;
    script.m_Next = &m_Sentinel;
    m_Sentinel.m_Previous->m_Next = &script;
    m_Sentinel.m_Previous = &script;
}

// Each PushBack takes the front link out of `other`, which is what ends the loop. `other` must
// therefore be a different list: a non-empty list spliced into itself would rotate forever.
void GUIScriptList::Splice(GUIScriptList& other)
{
    while (GUIScript* script = other.Front())
        PushBack(*script);
}

void GUIScriptList::UnlinkAll()
{
    while (GUIScript* script = Front())
        script->Unlink();
}

// ---- manager --------------------------------------------------------------------------------------------

GUIManager::GUIManager() = default;
namespace
{
// The layout nodes of every event come from one pool, made on first use and kept for the process.
FixedBlockPool& LayoutNodePool()
{
    // Held by pointer and not destroyed at exit, so a manager torn down during static destruction
    // can still return its nodes.
    static FixedBlockPool* pool = new FixedBlockPool("mempoolalloc", 48, 32768, VORNA_MEMLABEL(PoolAlloc));
    return *pool;
}
static_assert(sizeof(GUILayoutScriptNode) <= 48, "a layout node fits the pool's block");
} // namespace

void GUIManager::ClearLayoutScripts()
{
    for (GUILayoutScriptNode* node : m_LayoutScripts)
    {
        // The nodes were built with placement new in pool blocks, so they need an explicit
        // destructor call and Deallocate; a plain delete would hand the block to the wrong
        // allocator.
        node->~GUILayoutScriptNode();
        LayoutNodePool().Deallocate(node);
    }
    m_LayoutScripts.clear();
}

GUIManager::~GUIManager() { ClearLayoutScripts(); }

void GUIManager::MoveFocusStateIn()
{
    GUIState& state = GetGUIState();
    state.m_KeyboardControl = m_FocusState.keyboardControl;
    state.m_FocusShown = m_FocusState.focusShown;
    // Ownership passes to a raw pointer here. Every path out of the event must call
    // MoveFocusStateOut, which takes it back and clears the pointer so that the list has one
    // owner.
    state.m_WindowList = m_FocusState.windowList.release();
}

void GUIManager::MoveFocusStateOut()
{
    GUIState& state = GetGUIState();
    m_FocusState.keyboardControl = state.m_KeyboardControl;
    m_FocusState.focusShown = state.m_FocusShown;
    m_FocusState.windowList.reset(state.m_WindowList);
    state.m_WindowList = nullptr;
}

void GUIManager::ProcessQueuedEvents()
{
    InputEventQueue& queue = GetInputEventQueue();
    // Taken before the loop and without regard to type, so even a mouse move, which is not
    // dispatched below, gives the next repaint its mouse position.
    if (queue.Count() > 0)
        m_LastEvent = queue.At(queue.Count() - 1);
    std::vector<int> used;
    for (int i = 0; i < queue.Count(); ++i)
    {
        if (queue.At(i).type == kGUIMouseMove)
            continue;
        GUIEvent copy(queue.At(i));
        HandleEvent(copy, true);
        if (copy.type == kGUIEventUsed)
            used.push_back(i);
    }
    // Removal runs from the highest index down so that the remaining indices stay valid: with 1
    // and 3 used, removing 1 first would shift the event at 3 to 2.
    for (auto it = used.rbegin(); it != used.rend(); ++it)
        queue.RemoveAt(*it);
}

void GUIManager::RepaintGUI()
{
    GUIEvent repaint(m_LastEvent);
    repaint.type = kGUIRepaint;
    HandleEvent(repaint, false);
}

void GUIManager::HandleEvent(GUIEvent& callerEvent, bool isInput)
{
    GUIState& state = GetGUIState();
    // Goes back to the master event in case a script pointed the state at another record; the
    // reference taken below then names the master, which receives a full copy of the caller's
    // event.
    state.SetCurrentEvent(nullptr);
    if (s_ScriptingHooks != nullptr && s_ScriptingHooks->MakeMasterEventCurrent != nullptr)
        s_ScriptingHooks->MakeMasterEventCurrent();
    GUIEvent& event = state.GetCurrentEvent();
    event = callerEvent;
    MoveFocusStateIn();

    GUIScript* dialog = s_DialogSource != nullptr ? s_DialogSource() : nullptr;
    if (m_Scripts.IsEmpty() && dialog == nullptr)
    {
        m_MouseUsed = false;
        MoveFocusStateOut();
        return;
    }

    // A locked cursor would move the event's mouse to (-10000, -10000); the screen manager of this device has no
    // cursor lock (it never reports one), so the event keeps its position.
    const int32_t type = event.type;
    int tabDirection = 0;
    // The direction comes from modifier bit 0 and not from the character: 25 with the bit clear
    // still moves forward.
    if (type == kGUIKeyDown && (event.character == 9 || event.character == 25))
        tabDirection = (event.modifiers & 1) != 0 ? -1 : 1;

    // Walk the detached list, each script put back at the end before it is handled, so scripts that register
    // or go away during the walk do not break it.
    std::vector<GUIScript*> collected;
    bool directUsed = false;
    if (dialog != nullptr)
        collected.push_back(dialog);
    else
    {
        GUIScriptList pending;
        pending.Splice(m_Scripts);
        // PushBack also unlinks the script from `pending`, so the loop advances by itself. A
        // script newly registered by a call lands in m_Scripts and is first visited at the next
        // event.
        while (GUIScript* script = pending.Front())
        {
            m_Scripts.PushBack(*script);
            if (script->GetUseGUILayout())
                collected.push_back(script);
            else if (!directUsed)
                directUsed = script->CallOnGUI(0, 0);
        }
    }

    ClearLayoutScripts();
    if (!collected.empty())
    {
        event.type = kGUILayout;
        GUIWindowList::BeginWindows(state);
        for (GUIScript* script : collected)
        {
            script->CallOnGUI(1, 0);
            // m_Depth is read right after the call because BeginOnGUI resets it to 1 for each
            // script and EndOnGUI leaves the script's value in place.
            m_LayoutScripts.push_back(new (LayoutNodePool().Allocate()) GUILayoutScriptNode{state.m_Depth, script});
        }
        // The scripts' own clip brackets are closed by now, so the window work needs one of its
        // own.
        state.m_ClipStack.BeginOnGUI(event);
        GUIWindowList::EndWindows(state);
        state.m_ClipStack.EndOnGUI(event);
        // Stability keeps list order among equal depths: A, B, C with depths 1, 0, 1 become B, A,
        // C.
        std::stable_sort(m_LayoutScripts.begin(), m_LayoutScripts.end(),
                         [](const GUILayoutScriptNode* a, const GUILayoutScriptNode* b) { return a->depth < b->depth; });
        // The second pass must see the real type again, whatever the layout calls left in it.
        event.type = type;
    }

    if (isInput)
    {
        // Carries the flag over from earlier events, so a used mouse down still counts during the
        // events after it, until a repaint clears it.
        state.m_MouseUsed = m_MouseUsed ? 1 : 0;
        bool used = directUsed;
        if (!m_LayoutScripts.empty() && !directUsed)
        {
            bool windowsDone = false;
            for (size_t i = 0; i < m_LayoutScripts.size(); ++i)
            {
                const GUILayoutScriptNode& node = *m_LayoutScripts[i];
                // Windows go with the first script of depth 1 or more, or with the last script
                // when there is none: depths 0, 0, 1, 2 give index 2, depths 0, 0 give index 1.
                const bool windowsHere = !windowsDone && (node.depth >= 1 || i + 1 == m_LayoutScripts.size());
                if (windowsHere)
                {
                    windowsDone = true;
                    GUIWindowList::BeginWindows(state);
                }
                // CallOnGUI reports the event's type as it stands afterwards, so an event already
                // marked used in BeginWindows ends the loop here too.
                used = node.script->CallOnGUI(1, 0);
                if (windowsHere)
                    GUIWindowList::EndWindows(state);
                if (used)
                    break;
            }
        }
        // A press that nothing used takes the keyboard focus away from the control that had it.
        if (type == kGUIMouseDown && !used)
            state.m_KeyboardControl = 0;
        if ((type == kGUIMouseDown || type == kGUIMouseUp) && used)
            state.m_MouseUsed = 1;
    }
    else
    {
        state.m_MouseUsed = 0;
        m_MouseUsed = false;
        GUIWindowList::BeginWindows(state);
        bool windowsDrawn = false;
        for (size_t i = m_LayoutScripts.size(); i-- > 0;)
        {
            m_LayoutScripts[i]->script->CallOnGUI(1, 0);
            // Picks the same index as the input pass. With depths 0, 1, 2 the windows are drawn
            // after index 1, so the depth 0 script paints over them, just as it gets input before
            // them.
            if (!windowsDrawn && (i == 0 || m_LayoutScripts[i - 1]->depth < 1))
            {
                windowsDrawn = true;
                state.m_ClipStack.BeginOnGUI(state.GetCurrentEvent());
                GUIWindowList::EndWindows(state);
                state.m_ClipStack.EndOnGUI(state.GetCurrentEvent());
            }
        }
    }

    // Runs after the dispatch because the owners' Tab notes are filled in while their controls ask
    // for ids during the key down. A focused window keeps the cycle to its own controls.
    if (tabDirection != 0 && state.GetCurrentEvent().type != kGUIEventUsed && !m_LayoutScripts.empty())
    {
        std::vector<GUIOwnerState*> owners;
        GUIWindow* focused = state.m_WindowList != nullptr ? state.m_WindowList->GetFocusedWindow() : nullptr;
        if (focused != nullptr)
            owners.push_back(&focused->m_OwnerState);
        else
            for (const GUILayoutScriptNode* node : m_LayoutScripts)
                owners.push_back(&node->script->GetOwnerGUIState());
        state.CycleKeyboardControl(owners, tabDirection == 1);
    }

    // The list has to be back in m_FocusState before its handles are released through it.
    MoveFocusStateOut();
    if (m_FocusState.windowList != nullptr)
        m_FocusState.windowList->ReleaseHandles();
    m_MouseUsed = state.m_MouseUsed != 0;
    callerEvent.type = state.GetCurrentEvent().type;
}

// ---- life cycle and services ----------------------------------------------------------------------------

void InitIMGUI()
{
    s_Manager = std::make_unique<GUIManager>();
    CreateGUIState();
    InstallGUIDeviceClipHooks();
    InstallGUIManagerServices();
}

void CleanupIMGUI()
{
    if (GUIState* state = GetGUIStatePtr())
    {
        // A list made outside any event (no manager moved it out) goes with the state.
        delete state->m_WindowList;
        // After a finished event this pointer is already null and the manager owns the list, so
        // nothing is deleted twice.
        state->m_WindowList = nullptr;
    }
    DestroyGUIState();
    s_Manager.reset();
}

// Valid only between InitIMGUI and CleanupIMGUI; the pointer form returns null outside that span.
GUIManager& GetGUIManager() { return *s_Manager; }
GUIManager* GetGUIManagerPtr() { return s_Manager.get(); }

namespace
{
void ServiceProcessInput()
{
    // The service table stays installed after CleanupIMGUI, hence the null check.
    if (GUIManager* manager = GetGUIManagerPtr())
        manager->ProcessQueuedEvents();
}

bool ServiceEventConsumed()
{
    GUIManager* manager = GetGUIManagerPtr();
    return manager != nullptr && manager->GetMouseUsed();
}

void ServiceRepaint()
{
    if (GUIManager* manager = GetGUIManagerPtr())
        manager->RepaintGUI();
}

// Drops what is left in the queue, including unused events and the mouse moves that were skipped.
void ServiceEndFrame() { GetInputEventQueue().Clear(); }

void ServiceLoadDefaultFont(const char*) { GUIStyle::SetDefaultFont(nullptr); }
} // namespace

void InstallGUIManagerServices()
{
    // Static, so the address handed over stays valid for the rest of the process.
    static const GUIServices table = {ServiceProcessInput, ServiceEventConsumed, ServiceRepaint, ServiceEndFrame,
                                      ServiceLoadDefaultFont};
    InstallGUIServices(&table);
}
