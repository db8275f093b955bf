// TrailRenderer: the per-frame trail update (expiry, new points, autodestruct), its bounds and its strip.
#include "Runtime/LineRenderers/TrailRenderer.h"

#include <algorithm>
#include <cstring>

#include "Runtime/BaseClasses/ClassRegistration.h"
#include "Runtime/Camera/Camera.h"
#include "Runtime/Camera/RenderManager.h"
#include "Runtime/GameCode/DelayedCallManager.h"
#include "Runtime/GameObjects/GameObject.h"
#include "Runtime/GameObjects/MessageHandler.h"
#include "Runtime/GameObjects/MessageIdentifier.h"
#include "Runtime/LineRenderers/LineRenderer.h"
#include "Runtime/Managers/GameManager.h"
#include "Runtime/Time/TimeManager.h"
#include "Runtime/Transform/Transform.h"

// Records where an object has been and draws that path as a strip. A transform message sets a
// flag; the per-frame UpdateSceneMembership drops expired points, adds a new one if the flag is
// set and the object has moved far enough, and grows the trail bounds. Render then replaces those
// bounds with the ones measured while building the strip, and UpdateTransformInfo derives the
// world and local boxes from them. m_Points and m_Times run in parallel, newest at the front, and
// must be changed together.
VORNA_REGISTER_CLASS(TrailRenderer, Renderer, kConcrete, .init = &TrailRenderer::InitializeClass)
VORNA_IMPLEMENT_OBJECT_TRANSFERS(TrailRenderer)

namespace
{
void TrailTransformChangedMessage(void* receiver, int, MessageData&)
{
    // The receiver is cast back to Object first, then down to the class, so that any base offset
    // is applied correctly.
    static_cast<TrailRenderer*>(static_cast<Object*>(receiver))->OnTransformChanged();
}

float CurrentGameTime()
{
    TimeManager* time = GetTimeManagerPtr();
    return time != nullptr ? float(time->GetCurTime()) : 0.0f;
}
} // namespace

void TrailRenderer::InitializeClass()
{
    RegisterMessageHandler(kClassID, kTransformChanged, &TrailTransformChangedMessage, kMessageDataInt);
}

TrailRenderer::TrailRenderer(MemoryLabel label, ObjectCreationMode mode) : Renderer(label, mode, kRendererTrail) {}

void TrailRenderer::Reset()
{
    Renderer::Reset();
    for (int k = 0; k < 4; ++k)
        m_Colors[k] = ColorRGBA32(255, 255, 255, 255);
    m_Colors[4] = ColorRGBA32(255, 255, 255, 0);
    m_Time = 5.0f;
    m_MinVertexDistance = 0.1f;
    // Makes the next update lay a first point at the current position even if the object has not
    // moved.
    m_PositionChanged = true;
    m_Points.clear();
    m_Times.clear();
}

void TrailRenderer::OnTransformChanged()
{
    TransformChanged();
    m_PositionChanged = true;
}

void TrailRenderer::SetWidths(float startWidth, float endWidth)
{
    m_Parameters.startWidth = startWidth;
    m_Parameters.endWidth = endWidth;
}

void TrailRenderer::SetColor(int index, const ColorRGBA32& color)
{
    // Indices outside 0 to 4 are ignored without an error.
    if (index >= 0 && index < 5)
        m_Colors[index] = color;
}

void TrailRenderer::UpdateSceneMembership()
{
    Renderer::UpdateSceneMembership();
    const float now = CurrentGameTime();
    // Times are pushed at the front, so the oldest is at the back and the loop can stop at the
    // first live point. With m_Time 5, a point recorded at 2.0 stays at 7.0 and goes once the time
    // passes it.
    while (!m_Times.empty() && now > m_Times.back() + m_Time)
    {
        m_Times.pop_back();
        m_Points.pop_back();
    }
    if (m_PositionChanged)
    {
        Transform* transform = GetTransform();
        const Vector3f p = transform != nullptr ? transform->GetPosition() : Vector3f::zero;
        // Compares squares to avoid a root: with a minimum distance of 0.5 the limit is 0.25, so a
        // move of 0.4 (0.16) adds nothing and 0.6 (0.36) adds a point. The empty test must come
        // first, as front() needs an element.
        if (m_Points.empty() || SqrMagnitude(m_Points.front() - p) > m_MinVertexDistance * m_MinVertexDistance)
        {
            m_Points.push_front(p);
            m_Times.push_front(now);
        }
        const float h = std::max(m_Parameters.startWidth, m_Parameters.endWidth) * 0.5f;
        // The list cannot be empty here, since the branch above fills an empty one.
        const Vector3f& newest = m_Points.front();
        const Vector3f half(h, h, h);
        m_TrailBounds.Encapsulate(newest - half);
        m_TrailBounds.Encapsulate(newest + half);
        BoundsChanged();
    }
    // m_TrailStarted remembers that the trail once had two points; without it, a new object with a
    // single point would be destroyed at once.
    if (m_Points.size() > 1)
        m_TrailStarted = true;
    else if (m_Autodestruct && m_TrailStarted && IsPlayMode())
        DestroyObjectDelayed(GetGameObjectPtr(), -100.0f);
    // A resting object sends no transform message, yet its points must still expire, so the trail
    // asks to be updated again whether or not it moved.
    SetInUpdateList(true);
    m_PositionChanged = false;
}

void TrailRenderer::UpdateTransformInfo()
{
    TransformInfo& info = m_TransformInfo;
    Transform* transform = GetTransform();
    info.invScale = 1.0f;
    if (transform != nullptr)
        info.transformType = uint32_t(transform->ComputeLocalToWorld(info.worldMatrix));
    else
    {
        info.worldMatrix.SetIdentity();
        info.transformType = 0;
    }
    info.worldAABB = AABB((m_TrailBounds.m_Max + m_TrailBounds.m_Min) * 0.5f,
                          (m_TrailBounds.m_Max - m_TrailBounds.m_Min) * 0.5f);
    // Only position and rotation are undone, not scale.
    if (transform != nullptr)
        InverseRotateAndTranslateAABB(info.worldAABB, transform->GetPosition(), transform->GetRotation(), info.localAABB);
    else
        info.localAABB = info.worldAABB;
}

void TrailRenderer::Render(int, const VertexChannelBindings& channels)
{
    const int32_t count = int32_t(m_Points.size());
    if (count < 2)
        return;
    const Camera* camera = GetRenderManager().GetCurrentCamera();
    if (camera == nullptr)
        return;
    LinePointScratch scratch{size_t(count)};
    Vector3f* points = scratch.data();
    int32_t i = 0;
    for (const Vector3f& p : m_Points)
        points[i++] = p;
    // Replaces the newest point in the copy only, which keeps the ribbon attached to the object
    // when it has moved less than the minimum distance since that point was recorded.
    if (Transform* transform = GetTransform())
        points[0] = transform->GetPosition();
    MinMaxAABB drawn;
    LineParameters params = m_Parameters;
    params.colorTable = m_Colors;
    params.outBounds = &drawn;
    // On refusal the strip was not built and drawn holds no result, so the old bounds stay.
    if (!DrawCameraFacingStrip(*this, *camera, params, points, count, channels))
        return;
    // Half the larger width is added on every side: widths 1 and 3 widen the box by 1.5.
    const float h = std::max(m_Parameters.startWidth, m_Parameters.endWidth) * 0.5f;
    const Vector3f half(h, h, h);
    drawn.m_Min = drawn.m_Min - half;
    drawn.m_Max = drawn.m_Max + half;
    // Marks the bounds only when the box differs, so redrawing an unchanged trail causes no
    // further bounds work.
    if (std::memcmp(&drawn, &m_TrailBounds, sizeof(MinMaxAABB)) != 0)
    {
        m_TrailBounds = drawn;
        BoundsChanged();
    }
}
