// The nested clip areas of the running GUI code (groups, scroll views, windows): each push re-expresses the
// current event's mouse in the innermost area's coordinates, says whether the mouse is inside the visible
// part at all, and for a repaint sets the device up so that local coordinates map to target pixels. An
// optional GUI matrix sits between the areas and the screen. Part of the GUI state; main thread only.
#pragma once

#include <vector>

#include "Runtime/Math/Matrix4x4.h"
#include "Runtime/Math/Rect.h"
#include "Runtime/Math/Vector2.h"

struct GUIEvent;

struct GUIClipEntry
{
    Rectf physicalRect; // the visible part in absolute GUI coordinates, already cut by the parent
    Rectf rect;         // as pushed, in the parent's local coordinates
    Vector2f scrollOffset;
    Vector2f globalScrollOffset;
    Vector2f renderOffset;
};

class GUIClipStack
{
public:
    GUIClipStack();

    void BeginOnGUI(GUIEvent& event);
    void EndOnGUI(GUIEvent& event);
    // Empties the stack (the owner's code threw).
    void EndThroughException() { m_Entries.clear(); }
    void Push(GUIEvent& event, const Rectf& rect, const Vector2f& scrollOffset, const Vector2f& renderOffset,
              bool resetOffset);
    void Pop(GUIEvent& event);
    void SetMatrix(GUIEvent& event, const Matrix4x4f& matrix);
    // The local point of the top entry for an absolute point; (0, 0) with an empty stack.
    Vector2f ToLocal(const Vector2f& absolute) const;

    const Matrix4x4f& GetMatrix() const { return m_Matrix; }
    const Rectf& GetVisibleRect() const { return m_VisibleRect; }
    // -1 when the mouse lies in the top entry's physical rectangle, else 0.
    int GetMouseInside() const { return m_MouseInside; }
    bool IsMouseInside() const { return m_MouseInside != 0; }
    int GetCount() const { return static_cast<int>(m_Entries.size()); }
    const GUIClipEntry& GetTop() const { return m_Entries.back(); }
    const Vector2f& GetAbsoluteMouse() const { return m_AbsoluteMouse; }

private:
    void Apply(GUIEvent& event);
    void SetupDeviceForRepaint(const GUIClipEntry& top);

    std::vector<GUIClipEntry> m_Entries;
    Matrix4x4f m_Matrix;
    Matrix4x4f m_InverseMatrix;
    Vector2f m_AbsoluteMouse;
    Vector2f m_AbsolutePreviousMouse;
    Rectf m_VisibleRect;
    int m_MouseInside = 0;
};

// a becomes a intersected with b (width and height not below 0).
void ClipRectToRect(Rectf& a, const Rectf& b);

// What the clip stack asks of the graphics side for a repaint: the device's viewport and pixel projection,
// and the clip mask fitted to a rectangle of local coordinates. Installed by the GUI's drawing code; with
// none installed (no device) the stack only does its mouse arithmetic.
struct GUIClipDeviceHooks
{
    // A physical rectangle below half a pixel in width or height arrives as draws nothing: `drawNothing`.
    void (*SetupRepaint)(const Matrix4x4f& guiMatrix, const Vector2f& translation, const Vector2f& scrollOffset,
                         const Rectf& physicalRect);
    void (*SetClipTextureRect)(const Rectf& rect);
};
void SetGUIClipDeviceHooks(const GUIClipDeviceHooks* hooks);
// Fits the clip mask to a rectangle of local coordinates (through the installed hooks).
void SetGUIClipTextureRect(const Rectf& rect);
// The mask-coordinate matrix for a local rectangle: u = 0.0625 + (px - x) * 0.875 / w, v likewise, z to 0.
Matrix4x4f CalculateGUIClipTextureMatrix(const Rectf& rect);
