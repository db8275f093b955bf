// The GUI clip stack: nested areas, the mouse in local coordinates and the repaint's device set-up.
#include "Runtime/IMGUI/GUIClipStack.h"

#include <algorithm>
#include <cmath>
#include <limits>

#include "Runtime/IMGUI/GUIEvent.h"
#include "Runtime/Log/Log.h"

namespace
{
// Held by pointer and not copied, so the installed table must stay alive while it is set.
const GUIClipDeviceHooks* s_DeviceHooks = nullptr;

constexpr int kEventRepaint = 7;
constexpr int kEventScrollWheel = 6;

// The inverse GUI matrix applied to (p.x, p.y, 0) as a projective point; (0, 0) for a vanishing w.
Vector2f Unproject(const Matrix4x4f& m, const Vector2f& p)
{
    // The elements lie column by column: 12 and 13 are the translation, and 3, 7 and 15 form the w
    // row. The z column drops out because z is 0.
    const float x = m[0] * p.x + m[4] * p.y + m[12];
    const float y = m[1] * p.x + m[5] * p.y + m[13];
    const float w = m[3] * p.x + m[7] * p.y + m[15];
    if (std::fabs(w) <= 1e-7f)
        return Vector2f(0.0f, 0.0f);
    return Vector2f(x / w, y / w);
}

GUIClipEntry RootEntry()
{
    GUIClipEntry root;
    // The corner and the scroll offset cancel in ToLocal: q + 10000 - 10000 = q, so root
    // coordinates equal GUI coordinates. The area spans -10000 to 30000 on both axes.
    root.physicalRect = Rectf(-10000.0f, -10000.0f, 40000.0f, 40000.0f);
    root.rect = root.physicalRect;
    root.scrollOffset = Vector2f(10000.0f, 10000.0f);
    return root;
}
} // namespace

GUIClipStack::GUIClipStack()
{
    m_Matrix.SetIdentity();
    m_InverseMatrix.SetIdentity();
}

Vector2f GUIClipStack::ToLocal(const Vector2f& absolute) const
{
    if (m_Entries.empty())
        return Vector2f(0.0f, 0.0f);
    const GUIClipEntry& top = m_Entries.back();
    // The matrix is undone first, because the entries' rectangles are in the space before the GUI
    // matrix is applied.
    const Vector2f q = Unproject(m_InverseMatrix, absolute);
    return Vector2f(q.x - top.scrollOffset.x - top.physicalRect.x, q.y - top.scrollOffset.y - top.physicalRect.y);
}

void GUIClipStack::Apply(GUIEvent& event)
{
    // Needs a non-empty stack. BeginOnGUI and Push have just added an entry, Pop leaves at least
    // the root, and SetMatrix checks first.
    const GUIClipEntry& top = m_Entries.back();
    event.mousePosition = ToLocal(m_AbsoluteMouse);
    const Vector2f q = Unproject(m_InverseMatrix, m_AbsoluteMouse);
    m_MouseInside = top.physicalRect.Contains(q.x, q.y) ? -1 : 0;
    // A scroll event's delta is the wheel movement, so it is left alone. For other events the
    // areas' offsets cancel out and the matrix remains: at scale 2, a 10 pixel move becomes 5
    // local units.
    if (event.type != kEventScrollWheel)
        event.delta = event.mousePosition - ToLocal(m_AbsolutePreviousMouse);
    // The physical corner in local coordinates is minus the scroll offset, by the same arithmetic
    // as ToLocal.
    m_VisibleRect = Rectf(-top.scrollOffset.x, -top.scrollOffset.y, top.physicalRect.width, top.physicalRect.height);
    if (event.type == kEventRepaint)
    {
        SetupDeviceForRepaint(top);
        SetGUIClipTextureRect(m_VisibleRect);
    }
}

void GUIClipStack::SetupDeviceForRepaint(const GUIClipEntry& top)
{
    if (s_DeviceHooks == nullptr || s_DeviceHooks->SetupRepaint == nullptr)
        return;
    // Rounds to whole pixels, halves upwards: 10.5 gives 11 and -2.5 gives -2. The scroll offset
    // is handed over separately and is not rounded here.
    const Vector2f translation(std::floor(top.physicalRect.x - top.renderOffset.x + 0.5f),
                               std::floor(top.physicalRect.y - top.renderOffset.y + 0.5f));
    s_DeviceHooks->SetupRepaint(m_Matrix, translation, top.scrollOffset, top.physicalRect);
}

void GUIClipStack::BeginOnGUI(GUIEvent& event)
{
    m_AbsoluteMouse = event.mousePosition;
    // Storing the previous point as position minus delta lets EndOnGUI rebuild the incoming delta
    // exactly as a difference, for a wheel event too.
    m_AbsolutePreviousMouse = event.mousePosition - event.delta;
    m_Matrix.SetIdentity();
    m_InverseMatrix.SetIdentity();
    // Entries left over from an unbalanced earlier run are dropped here, before the new root goes
    // in.
    m_Entries.clear();
    m_Entries.push_back(RootEntry());
    Apply(event);
}

void GUIClipStack::EndOnGUI(GUIEvent& event)
{
    if (m_Entries.size() != 1 && event.type != 11 && event.type != 12)
    {
        if (m_Entries.empty())
        {
            ErrorString("GUI Error: You are popping more GUIClips than you are pushing. Make sure they are balanced)");
            return;
        }
        ErrorString("GUI Error: You are pushing more GUIClips than you are popping. Make sure they are balanced)");
    }
    // Types 11 and 12 skip the balance check above, so the stack can still be empty at this point.
    if (!m_Entries.empty())
        m_Entries.pop_back();
    event.delta = m_AbsoluteMouse - m_AbsolutePreviousMouse;
    event.mousePosition = m_AbsoluteMouse;
}

void GUIClipStack::Push(GUIEvent& event, const Rectf& r, const Vector2f& s, const Vector2f& o, bool resetOffset)
{
    if (m_Entries.empty())
    {
        ErrorString("GUIClip pushing empty stack not allowed.");
        return;
    }
    const GUIClipEntry parent = m_Entries.back();
    const Rectf& pp = parent.physicalRect;
    // From the parent's local coordinates to absolute ones, the reverse of the subtraction in
    // ToLocal.
    const float left = r.x + pp.x + parent.scrollOffset.x;
    const float top = r.y + pp.y + parent.scrollOffset.y;
    float right = left + r.width;
    float bottom = top + r.height;

    GUIClipEntry entry;
    const float x = std::max(left, pp.x);
    const float y = std::max(top, pp.y);
    // A corner cut off by the parent moves into the scroll offset, so local coordinates still
    // count from the uncut corner. With the parent at x = 100, left = 70 and s.x = 0, the area
    // starts at 100 with offset -30, and the point 100 is local 30.
    entry.scrollOffset.x = left >= pp.x ? s.x : s.x + (left - pp.x);
    entry.scrollOffset.y = top >= pp.y ? s.y : s.y + (top - pp.y);
    // An area wholly outside the parent gets size 0, not a negative one: parent 0 to 100, child
    // 150 to 200 gives x = 150 and right = 150.
    right = std::max(std::min(right, pp.x + pp.width), x);
    bottom = std::max(std::min(bottom, pp.y + pp.height), y);
    entry.physicalRect = Rectf(x, y, right - x, bottom - y);
    entry.rect = r;
    entry.globalScrollOffset = entry.scrollOffset + parent.globalScrollOffset;
    // With a reset and o = 0 the render offset equals corner plus scroll, so the device
    // translation cancels both (up to rounding) and local (0, 0) is drawn at the target's origin.
    // Otherwise the parent's render offset carries on.
    entry.renderOffset = resetOffset ? entry.scrollOffset + Vector2f(x, y) + o : parent.renderOffset + o;
    m_Entries.push_back(entry);
    Apply(event);
}

void GUIClipStack::Pop(GUIEvent& event)
{
    if (m_Entries.size() <= 1)
    {
        ErrorString("Invalid GUIClip stack popping");
        return;
    }
    m_Entries.pop_back();
    Apply(event);
}

void GUIClipStack::SetMatrix(GUIEvent& event, const Matrix4x4f& matrix)
{
    // Inverting into a local keeps the matrix and its inverse a matching pair: a singular matrix
    // leaves both as they were.
    Matrix4x4f inverse;
    if (!Matrix4x4f::Invert(matrix, inverse))
    {
        ErrorString("Ignoring invalid matrix assinged to GUI.matrix - the matrix needs to be invertible. Did you scale "
                    "by 0 on Z-axis?");
        return;
    }
    m_Matrix = matrix;
    m_InverseMatrix = inverse;
    // The mouse and the visible area depend on the matrix, so they are worked out again at once.
    if (!m_Entries.empty())
        Apply(event);
}

void ClipRectToRect(Rectf& a, const Rectf& b)
{
    const float x0 = std::max(a.x, b.x);
    const float y0 = std::max(a.y, b.y);
    const float x1 = std::min(a.x + a.width, b.x + b.width);
    const float y1 = std::min(a.y + a.height, b.y + b.height);
    // Disjoint rectangles give size 0 at the larger corner: x from 0 to 10 against 20 to 25
    // becomes x = 20, width 0.
    a = Rectf(x0, y0, std::max(x1 - x0, 0.0f), std::max(y1 - y0, 0.0f));
}

void SetGUIClipDeviceHooks(const GUIClipDeviceHooks* hooks) { s_DeviceHooks = hooks; }

void SetGUIClipTextureRect(const Rectf& rect)
{
    if (s_DeviceHooks != nullptr && s_DeviceHooks->SetClipTextureRect != nullptr)
        s_DeviceHooks->SetClipTextureRect(rect);
}

Matrix4x4f CalculateGUIClipTextureMatrix(const Rectf& rect)
{
    const float infinity = std::numeric_limits<float>::infinity();
    // Maps the rectangle onto 1/16 to 15/16 of the mask, the 14 opaque texels of its 16. For x = 0
    // and width 100, px = 0 gives 0.0625 and px = 100 gives 0.9375. A side of 0 or less takes an
    // infinite scale and is not divided by.
    const float a = rect.width <= 0.0f ? infinity : 0.875f / rect.width;
    const float b = rect.height <= 0.0f ? infinity : 0.875f / rect.height;
    Matrix4x4f m;
    m.SetZero();
    m.Get(0, 0) = a;
    m.Get(0, 3) = 0.0625f - rect.x * a;
    m.Get(1, 1) = b;
    m.Get(1, 3) = 0.0625f - rect.y * b;
    m.Get(3, 3) = 1.0f;
    return m;
}
