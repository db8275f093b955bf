// The rectangle transform: its rectangle in the parent's, the local position it drives, the anchored
// position that follows outside moves, re-parenting that keeps the world rectangle, and the messages.
#include "Runtime/UI/RectTransform.h"

#include <algorithm>
#include <cmath>

#include "Runtime/GameObjects/GameObject.h"
#include "Runtime/GameObjects/MessageHandler.h"
#include "Runtime/GameObjects/MessageIdentifier.h"
#include "Runtime/Serialize/TypeTree.h"
#include "Runtime/Sprites/Sprite.h"
#include "Runtime/Sprites/SpriteRenderer.h"

VORNA_IMPLEMENT_OBJECT_TRANSFERS(RectTransform)
VORNA_REGISTER_CLASS(RectTransform, Transform, kConcrete, .init = &RectTransform::InitializeClass)

namespace rect_transform
{
UIScriptCalls gScriptCalls;

void TransformChangedMessage(void* receiver, int, MessageData& data)
{
    static_cast<RectTransform*>(static_cast<Object*>(receiver))->OnTransformChanged(int(uint32_t(data.data)));
}

bool ApproximatelyEqual(float a, float b)
{
    const float limit = std::max(1e-6f * std::max(std::fabs(a), std::fabs(b)), 8e-5f);
    return std::fabs(b - a) < limit;
}

void SendDimensionsChange(RectTransform& transform)
{
    if (GameObject* gameObject = transform.GetGameObjectPtr())
    {
        MessageData data;
        gameObject->SendNativeMessage(kRectTransformDimensionsChange, data);
    }
}

// Children whose rectangle changed are updated below first, then told: messages arrive deepest first.
void UpdateChildRects(RectTransform& transform)
{
    for (int i = 0; i < transform.GetChildrenCount(); ++i)
    {
        RectTransform* child = AsRectTransform(transform.GetChild(i));
        if (child == nullptr || child->GetParent() != &transform)
            continue;
        if ((child->UpdateRect() & kRectChangedRect) == 0)
            continue;
        UpdateChildRects(*child);
        SendDimensionsChange(*child);
    }
}
} // namespace rect_transform


void SetUIScriptCalls(const UIScriptCalls& calls) { rect_transform::gScriptCalls = calls; }
const UIScriptCalls& GetUIScriptCalls() { return rect_transform::gScriptCalls; }

bool RectVectorsApproximatelyEqual(const Vector2f& a, const Vector2f& b)
{
    return rect_transform::ApproximatelyEqual(a.x, b.x) && rect_transform::ApproximatelyEqual(a.y, b.y);
}

RectTransform* AsRectTransform(Object* object)
{
    return object != nullptr && object->IsDerivedFrom(RectTransform::kClassID) ? static_cast<RectTransform*>(object)
                                                                                 : nullptr;
}

void RectTransform::InitializeClass()
{
    // Older files stored the anchored position as "m_Position".
    RegisterFieldRename("RectTransform", "m_Position", "m_AnchoredPosition");
    RegisterMessageHandler(kClassID, kTransformChanged, &rect_transform::TransformChangedMessage, kMessageDataInt);
}

RectTransform::RectTransform(MemoryLabel label, ObjectCreationMode mode)
    : Transform(label, mode), m_AnchorMin(0.5f, 0.5f), m_AnchorMax(0.5f, 0.5f), m_AnchoredPosition(0.0f, 0.0f),
      m_SizeDelta(100.0f, 100.0f), m_Pivot(0.5f, 0.5f)
{
    // A rectangle transform always follows its own transform changes.
    SetTransformChangedWanted(true);
}

void RectTransform::SetWantedNotifications(int32_t) { SetTransformChangedWanted(true); }

void RectTransform::Reset()
{
    Transform::Reset();
    m_AnchorMin = Vector2f(0.5f, 0.5f);
    m_AnchorMax = Vector2f(0.5f, 0.5f);
    m_AnchoredPosition = Vector2f(0.0f, 0.0f);
    m_SizeDelta = Vector2f(100.0f, 100.0f);
    m_Pivot = Vector2f(0.5f, 0.5f);
}

void RectTransform::ResetFromContext()
{
    GameObject* gameObject = GetGameObjectPtr();
    if (gameObject == nullptr)
        return;
    auto* renderer = static_cast<SpriteRenderer*>(gameObject->QueryComponentExactClassID(SpriteRenderer::kClassID));
    if (renderer == nullptr)
        return;
    Sprite* sprite = renderer->GetSprite().Get();
    if (sprite == nullptr || !sprite->IsDerivedFrom(Sprite::kClassID))
    {
        SetSizeDelta(Vector2f(1.0f, 1.0f));
        return;
    }
    const float w = sprite->m_Rect.width / sprite->m_PixelsToUnits;
    const float h = sprite->m_Rect.height / sprite->m_PixelsToUnits;
    SetSizeDelta(Vector2f(w, h));
    if (w == 0.0f || h == 0.0f)
        return;
    const AABB bounds = sprite->GetBounds();
    SetPivot(Vector2f(-(bounds.GetCenter().x - bounds.GetExtent().x) / w,
                      -(bounds.GetCenter().y - bounds.GetExtent().y) / h));
}

void RectTransform::AwakeAfterLoad(int awakeMode)
{
    Transform::AwakeAfterLoad(awakeMode);
    UpdateRectAndNotify();
    SendReapplyDrivenProperties();
}

void RectTransform::Deactivate(DeactivateOperation operation)
{
    Transform::Deactivate(operation);
    if (operation == kWillDestroySingleComponentDeactivate)
    {
        MessageData data;
        BroadcastNativeMessage(kRectTransformRemoved, data);
    }
    SendReapplyDrivenProperties();
}

const Rectf& RectTransform::GetRect()
{
    if (m_Rect.x == 0.0f && m_Rect.y == 0.0f && m_Rect.width == 0.0f && m_Rect.height == 0.0f)
        UpdateRect();
    return m_Rect;
}

Rectf RectTransform::GetRectInParentSpace()
{
    Rectf parentRect;
    if (RectTransform* parent = AsRectTransform(GetParent()))
        parentRect = parent->GetRect();
    const float minX = parentRect.x + parentRect.width * m_AnchorMin.x;
    const float minY = parentRect.y + parentRect.height * m_AnchorMin.y;
    Rectf r;
    r.x = minX + m_AnchoredPosition.x - m_SizeDelta.x * m_Pivot.x;
    r.y = minY + m_AnchoredPosition.y - m_SizeDelta.y * m_Pivot.y;
    r.width = (parentRect.x + parentRect.width * m_AnchorMax.x) - minX + m_SizeDelta.x;
    r.height = (parentRect.y + parentRect.height * m_AnchorMax.y) - minY + m_SizeDelta.y;
    return r;
}

Vector3f RectTransform::GetPivotPositionInParent()
{
    const Rectf r = GetRectInParentSpace();
    return Vector3f(r.x + r.width * m_Pivot.x, r.y + r.height * m_Pivot.y, GetLocalPosition().z);
}

int RectTransform::UpdateRect()
{
    const Rectf r = GetRectInParentSpace();
    const Vector3f q(r.x + r.width * m_Pivot.x, r.y + r.height * m_Pivot.y, GetLocalPosition().z);
    int bits = 0;
    const Vector3f& local = GetLocalPosition();
    if (local.x != q.x || local.y != q.y || local.z != q.z)
    {
        SetLocalPositionWithoutNotification(q);
        NotifyChanged(kPositionChanged | kLoadAwakeChanged);
        bits |= kRectMovedLocalPosition;
    }
    const Rectf cached(r.x - q.x, r.y - q.y, r.width, r.height);
    if (cached.x != m_Rect.x || cached.y != m_Rect.y || cached.width != m_Rect.width || cached.height != m_Rect.height)
    {
        m_Rect = cached;
        bits |= kRectChangedRect;
    }
    return bits;
}

void RectTransform::UpdateRectAndNotify()
{
    if ((UpdateRect() & kRectChangedRect) == 0)
        return;
    rect_transform::UpdateChildRects(*this);
    rect_transform::SendDimensionsChange(*this);
}

void RectTransform::SetVector(Vector2f& field, const Vector2f& v)
{
    if (RectVectorsApproximatelyEqual(field, v))
        return;
    field = v;
    UpdateRectAndNotify();
}

void RectTransform::SetAnchorMin(const Vector2f& v) { SetVector(m_AnchorMin, v); }
void RectTransform::SetAnchorMax(const Vector2f& v) { SetVector(m_AnchorMax, v); }
void RectTransform::SetAnchoredVector(const Vector2f& v) { SetVector(m_AnchoredPosition, v); }
void RectTransform::SetSizeDelta(const Vector2f& v) { SetVector(m_SizeDelta, v); }
void RectTransform::SetPivot(const Vector2f& v) { SetVector(m_Pivot, v); }

void RectTransform::OnTransformChanged(int mask)
{
    if (mask & kParentingChanged)
    {
        UpdateRectAndNotify();
        return;
    }
    if ((mask & (kPositionChanged | kLoadAwakeChanged | kSiblingOrderChanged)) != kPositionChanged)
        return;
    const Vector3f q = GetPivotPositionInParent();
    const Vector3f& local = GetLocalPosition();
    SetAnchoredVector(Vector2f(local.x + m_AnchoredPosition.x - q.x, local.y + m_AnchoredPosition.y - q.y));
}

void RectTransform::RecordWorldRect(Vector3f& worldPosition, Vector2f& rectSize)
{
    const Rectf& r = GetRect();
    rectSize = Vector2f(r.width, r.height);
    worldPosition = GetPosition();
}

void RectTransform::RestoreWorldRect(const Vector3f& worldPosition, const Vector2f& rectSize)
{
    UpdateRect();
    m_SizeDelta.x += rectSize.x - m_Rect.width;
    m_SizeDelta.y += rectSize.y - m_Rect.height;
    UpdateRect();
    const Vector3f current = GetPosition();
    const Vector3f delta(worldPosition.x - current.x, worldPosition.y - current.y, worldPosition.z - current.z);
    Transform* parent = GetParent();
    const Matrix4x4f m = parent != nullptr ? parent->GetWorldToLocalMatrix() : GetWorldToLocalMatrix();
    m_AnchoredPosition.x += m.Get(0, 0) * delta.x + m.Get(0, 1) * delta.y + m.Get(0, 2) * delta.z;
    m_AnchoredPosition.y += m.Get(1, 0) * delta.x + m.Get(1, 1) * delta.y + m.Get(1, 2) * delta.z;
    UpdateRectAndNotify();
}

void RectTransform::SendReapplyDrivenProperties()
{
    if (rect_transform::gScriptCalls.reapplyDrivenProperties != nullptr)
        rect_transform::gScriptCalls.reapplyDrivenProperties(*this);
}
