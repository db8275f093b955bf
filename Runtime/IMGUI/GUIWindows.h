// GUI windows: a script's OnGUI shows a window (id, rectangle, window function, title, style, skin) and gets
// its current rectangle back; the window functions run in the window passes the GUI manager wraps around
// the scripts. Input goes to the window under the mouse or the focused one, repaints draw every window back
// to front, the layout event drops windows not shown again. Main thread only.
#pragma once

#include <cstdint>
#include <memory>
#include <vector>

#include "Runtime/IMGUI/GUIState.h"
#include "Runtime/Math/Color.h"
#include "Runtime/Math/Matrix4x4.h"
#include "Runtime/Math/Rect.h"
#include "Runtime/Text/UTF16String.h"

struct GUIContentData;

struct GUIWindow
{
    int32_t m_ID = 0;
    GUIOwnerState m_OwnerState;
    Rectf m_Position;
    int32_t m_Order = -1; // the position after sorting; -1 for a new or just clicked window
    UTF16String m_Title;
    UTF16String m_Tooltip;
    int32_t m_Image = 0; // texture instance id
    bool m_Used = false;
    bool m_Moved = false;
    bool m_ForceRect = false;
    // Pinned scripting handles, 0 = none; valid from a show to the end of that event.
    uint32_t m_Delegate = 0;
    uint32_t m_Skin = 0;
    uint32_t m_Style = 0;
    ColorRGBAf m_Color;
    ColorRGBAf m_BackgroundColor;
    ColorRGBAf m_ContentColor;
    Matrix4x4f m_Matrix;
    bool m_Enabled = true;

    ~GUIWindow() { ReleaseHandles(); }
    void ReleaseHandles();
    void Call(GUIState& state);
};

class GUIWindowList
{
public:
    // Records a show; the handles pass to the window (freed at the end of the event). Creates the list in the
    // state when it has none.
    static Rectf DoWindow(GUIState& state, int32_t id, const Rectf& rect, uint32_t function,
                          const GUIContentData& title, uint32_t style, uint32_t skin, bool forceRect);
    static void MoveWindow(GUIState& state, int32_t id, const Rectf& rect);
    static Rectf GetWindowRect(GUIState& state, int32_t id);
    static void BeginWindows(GUIState& state);
    static void EndWindows(GUIState& state);

    void ReleaseHandles();
    GUIWindow* GetFocusedWindow();
    GUIWindow* FindWindowUnderMouse(GUIState& state);
    GUIWindow* FindWindow(int32_t id);
    void SortWindows();

    // Front window first once sorted.
    std::vector<std::unique_ptr<GUIWindow>> m_Windows;
    int32_t m_FocusedWindow = -1;
    bool m_NeedsSort = false;
    GUIWindow* m_CurrentWindow = nullptr; // while a window's function runs
};
