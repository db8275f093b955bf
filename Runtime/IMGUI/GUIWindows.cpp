// GUI windows: shows, focus and order, and the window passes around the scripts.
//
// Rules kept: a window's function sees the colours and enabled flag the window was shown with: they are put back
// after the owner's start, which would otherwise reset them to white and enabled.
#include "Runtime/IMGUI/GUIWindows.h"

#include <algorithm>

#include "Runtime/IMGUI/GUIControls.h"
#include "Runtime/IMGUI/GUIScripting.h"
#include "Runtime/IMGUI/GUIStyle.h"

namespace
{
// Clears the handle even when no hook is there to free it, so a second release does nothing.
void FreeHandle(uint32_t& handle)
{
    if (handle != 0)
    {
        const GUIScriptingHooks* hooks = GetGUIScriptingHooks();
        if (hooks != nullptr && hooks->FreeHandle != nullptr)
            hooks->FreeHandle(handle);
    }
    handle = 0;
}

// The GUI state's colours, enabled flag and GUI matrix, kept across a window pass.
struct SavedGUIValues
{
    explicit SavedGUIValues(GUIState& state)
        : color(state.m_Color), backgroundColor(state.m_BackgroundColor), contentColor(state.m_ContentColor),
          enabled(state.m_Enabled), matrix(state.m_ClipStack.GetMatrix())
    {
    }
    void Restore(GUIState& state) const
    {
        // The matrix goes back through SetMatrix together with the event, because the event's
        // mouse position depends on it.
        state.m_ClipStack.SetMatrix(state.GetCurrentEvent(), matrix);
        state.m_Color = color;
        state.m_BackgroundColor = backgroundColor;
        state.m_ContentColor = contentColor;
        state.m_Enabled = enabled;
    }
    ColorRGBAf color, backgroundColor, contentColor;
    int32_t enabled;
    Matrix4x4f matrix;
};

void ApplyWindowValues(GUIState& state, const GUIWindow& window)
{
    state.m_Color = window.m_Color;
    state.m_BackgroundColor = window.m_BackgroundColor;
    state.m_ContentColor = window.m_ContentColor;
    state.m_Enabled = window.m_Enabled ? 1 : 0;
}
} // namespace

void GUIWindow::ReleaseHandles()
{
    FreeHandle(m_Delegate);
    FreeHandle(m_Skin);
    FreeHandle(m_Style);
}

// Runs one window: draws its frame on repaint, then calls its function inside a clip and owner
// state of its own, and undoes those in reverse order. Colours, enabled flag and matrix are left
// as the window set them; BeginWindows and EndWindows restore them.
void GUIWindow::Call(GUIState& state)
{
    GUIEvent& event = state.GetCurrentEvent();
    GUIWindowList& list = *state.m_WindowList;
    ApplyWindowValues(state, *this);
    // Must come before the hit test below, which compares the mouse with m_Position under the
    // window's own matrix.
    state.m_ClipStack.SetMatrix(event, m_Matrix);
    list.m_CurrentWindow = this;
    const bool focused = list.m_FocusedWindow == m_ID;
    const bool mouseInside = m_Position.Contains(event.mousePosition.x, event.mousePosition.y);
    if (event.type == kGUIRepaint && mouseInside)
        state.m_MouseUsed = 1;

    const GUIScriptingHooks* hooks = GetGUIScriptingHooks();
    if (event.type == kGUIRepaint && m_Style != 0 && hooks != nullptr && hooks->GetNativeStyle != nullptr)
        if (GUIStyle* style = hooks->GetNativeStyle(m_Style))
        {
            GUIContentData title;
            title.text = UTF16String(m_Title.text, m_Title.length);
            title.tooltip = UTF16String(m_Tooltip.text, m_Tooltip.length);
            title.image = m_Image;
            // The focused flag is passed as the on argument, so a focused window's frame uses the
            // on states of its style.
            style->Draw(state, m_Position, title, mouseInside, false, focused, false);
        }

    state.m_ClipStack.Push(event, m_Position, Vector2f(0.0f, 0.0f), Vector2f(0.0f, 0.0f), false);
    GUIOwnerState* savedOwner = state.m_CurrentOwner;
    state.BeginOnGUI(m_OwnerState);
    // The owner's start resets the colours and flags; the window's function sees the ones it was shown with.
    ApplyWindowValues(state, *this);
    const int32_t savedFocusShown = state.m_FocusShown;
    // DrawWithControlID reads this flag, so controls look focused just in the focused window; the
    // old value is put back at the end.
    state.m_FocusShown = focused ? 1 : 0;
    if (m_Delegate != 0 && hooks != nullptr && hooks->CallWindowDelegate != nullptr)
        hooks->CallWindowDelegate(m_Delegate, m_ID, m_Skin, m_ForceRect ? 1 : 0, m_Position.width,
                                  m_Position.height, m_Style);
    state.EndOnGUI();
    state.m_CurrentOwner = savedOwner;
    state.m_ClipStack.Pop(state.GetCurrentEvent());
    list.m_CurrentWindow = nullptr;
    state.m_FocusShown = savedFocusShown;
}

// Records the window and does not run its function: BeginWindows and EndWindows call that later,
// so colours, enabled flag and matrix are stored here as they stand now.
Rectf GUIWindowList::DoWindow(GUIState& state, int32_t id, const Rectf& rect, uint32_t function,
                              const GUIContentData& title, uint32_t style, uint32_t skin, bool forceRect)
{
    if (state.m_WindowList == nullptr)
        state.m_WindowList = new GUIWindowList();
    GUIWindowList& list = *state.m_WindowList;
    GUIWindow* window = list.FindWindow(id);
    if (window == nullptr)
    {
        list.m_Windows.push_back(std::make_unique<GUIWindow>());
        window = list.m_Windows.back().get();
        window->m_ID = id;
        list.m_NeedsSort = true;
    }
    // A rect set by MoveWindow wins once over the caller's rect. If the window was moved to x 50
    // while the script passes 10, the result has x 50; a script that passes the result back in
    // next time keeps the move.
    if (window->m_Moved)
        window->m_Moved = false;
    else
        window->m_Position = rect;
    window->m_Title = UTF16String(title.text.text, title.text.length);
    window->m_Tooltip = UTF16String(title.tooltip.text, title.tooltip.length);
    window->m_Image = title.image;
    // The window takes over the three new handles; the old ones must be freed first, because the
    // lines below overwrite them.
    window->ReleaseHandles();
    window->m_Style = style;
    window->m_Delegate = function;
    window->m_Skin = skin;
    window->m_Used = true;
    window->m_Enabled = state.m_Enabled != 0;
    window->m_Color = state.m_Color;
    window->m_BackgroundColor = state.m_BackgroundColor;
    window->m_ContentColor = state.m_ContentColor;
    window->m_Matrix = state.m_ClipStack.GetMatrix();
    window->m_ForceRect = forceRect;
    return window->m_Position;
}

void GUIWindowList::MoveWindow(GUIState& state, int32_t id, const Rectf& rect)
{
    if (state.m_WindowList == nullptr)
        return;
    GUIWindow* window = state.m_WindowList->FindWindow(id);
    if (window == nullptr)
        return;
    const Rectf& r = window->m_Position;
    // An unchanged rect must not set m_Moved, or the next DoWindow would ignore the caller's rect.
    if (r.x != rect.x || r.y != rect.y || r.width != rect.width || r.height != rect.height)
    {
        window->m_Position = rect;
        window->m_Moved = true;
    }
}

Rectf GUIWindowList::GetWindowRect(GUIState& state, int32_t id)
{
    GUIWindow* window = state.m_WindowList != nullptr ? state.m_WindowList->FindWindow(id) : nullptr;
    return window != nullptr ? window->m_Position : Rectf(0.0f, 0.0f, 0.0f, 0.0f);
}

GUIWindow* GUIWindowList::FindWindow(int32_t id)
{
    for (auto& window : m_Windows)
        if (window->m_ID == id)
            return window.get();
    return nullptr;
}

GUIWindow* GUIWindowList::GetFocusedWindow() { return FindWindow(m_FocusedWindow); }

// The front window has the lowest order. Renumbering from 0 leaves -1 free for BeginWindows to
// bring a window to the front: with orders A 0, B 1, C 2, setting C to -1 gives C 0, A 1, B 2.
void GUIWindowList::SortWindows()
{
    std::stable_sort(m_Windows.begin(), m_Windows.end(),
                     [](const std::unique_ptr<GUIWindow>& a, const std::unique_ptr<GUIWindow>& b)
                     { return a->m_Order < b->m_Order; });
    for (size_t i = 0; i < m_Windows.size(); ++i)
        m_Windows[i]->m_Order = static_cast<int32_t>(i);
    m_NeedsSort = false;
}

GUIWindow* GUIWindowList::FindWindowUnderMouse(GUIState& state)
{
    // Works on a copy of the event, so the real mouse position stays put while window matrices are
    // tried. The clip stack keeps the last matrix tried, so callers have to restore it. The list
    // runs front to back, which makes the first hit the topmost window.
    GUIEvent probe(state.GetCurrentEvent());
    for (auto& window : m_Windows)
    {
        state.m_ClipStack.SetMatrix(probe, window->m_Matrix);
        if (window->m_Position.Contains(probe.mousePosition.x, probe.mousePosition.y))
            return window.get();
    }
    return nullptr;
}

void GUIWindowList::ReleaseHandles()
{
    for (auto& window : m_Windows)
        window->ReleaseHandles();
}

void GUIWindowList::BeginWindows(GUIState& state)
{
    if (state.m_WindowList == nullptr)
        return;
    GUIWindowList& list = *state.m_WindowList;
    const SavedGUIValues saved(state);
    GUIEvent& event = state.GetCurrentEvent();
    state.m_ClipStack.BeginOnGUI(event);
    if (list.m_NeedsSort)
        list.SortWindows();

    GUIWindow* target = nullptr;
    switch (event.type)
    {
    case kGUIMouseDown:
        // Cleared first, so a click outside the windows takes the focus away.
        list.m_FocusedWindow = -1;
        target = list.FindWindowUnderMouse(state);
        if (target != nullptr)
        {
            target->m_Order = -1;
            list.m_FocusedWindow = target->m_ID;
            list.SortWindows();
        }
        break;
    case kGUIMouseUp:
    case kGUIMouseMove:
    case kGUIMouseDrag:
        // While a control is hot the focused window keeps the mouse, so a drag goes on when the
        // pointer leaves it.
        target = state.GetHotControl() != 0 ? list.GetFocusedWindow() : list.FindWindowUnderMouse(state);
        break;
    case kGUIScrollWheel:
    case kGUIDragUpdated:
    case kGUIDragPerform:
    case 15:
        target = list.FindWindowUnderMouse(state);
        break;
    case kGUIRepaint:
        // Controls outside windows get hover only when no window lies under the mouse; the windows
        // themselves are painted in EndWindows.
        state.GetGlobalState().hoverEnabled = list.FindWindowUnderMouse(state) == nullptr;
        break;
    case kGUILayout:
        // DoWindow sets the mark again while the scripts run; EndWindows drops windows still
        // unmarked.
        for (auto& window : list.m_Windows)
            window->m_Used = false;
        break;
    default:
        target = list.GetFocusedWindow();
        break;
    }
    if (target != nullptr && target->m_Delegate != 0)
        target->Call(state);
    saved.Restore(state);
    state.m_ClipStack.EndOnGUI(state.GetCurrentEvent());
}

void GUIWindowList::EndWindows(GUIState& state)
{
    if (state.m_WindowList == nullptr)
        return;
    GUIWindowList& list = *state.m_WindowList;
    const SavedGUIValues saved(state);
    // Read once, so that the release at the end matches the branch taken even if a window function
    // changes the event.
    const int32_t type = state.GetCurrentEvent().type;
    if (type == kGUIRepaint)
    {
        GUIWindow* hovered = list.FindWindowUnderMouse(state);
        // Back to front, so the front window is painted last, on top.
        for (size_t i = list.m_Windows.size(); i-- > 0;)
        {
            state.GetGlobalState().hoverEnabled = list.m_Windows[i].get() == hovered;
            list.m_Windows[i]->Call(state);
        }
        state.GetGlobalState().hoverEnabled = true;
    }
    else if (type == kGUILayout)
    {
        // Walks backwards so an erase does not shift entries still to be visited.
        for (size_t i = list.m_Windows.size(); i-- > 0;)
            if (!list.m_Windows[i]->m_Used)
            {
                list.m_Windows.erase(list.m_Windows.begin() + static_cast<std::ptrdiff_t>(i));
                list.m_NeedsSort = true;
            }
        if (list.FindWindow(list.m_FocusedWindow) == nullptr)
            list.m_FocusedWindow = -1;
        if (list.m_NeedsSort)
            list.SortWindows();
        // A window function may show windows of its own: walk by index over the list as it stands.
        for (size_t i = 0; i < list.m_Windows.size(); ++i)
            list.m_Windows[i]->Call(state);
    }
    saved.Restore(state);
    // Layout keeps the handles: BeginWindows of the next event runs before the scripts show their
    // windows again and needs the delegates. After other events they are freed, and BeginWindows
    // skips a window whose delegate is 0.
    if (type != kGUILayout)
        list.ReleaseHandles();
}
