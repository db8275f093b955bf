// RectTransform (ClassID 224): the transform of every user-interface object. A rectangle laid out in the
// parent's rectangle by two anchors, an anchored position, a size delta and a pivot drives the local x and
// y; a local position set from outside moves the anchored position instead. Main thread only.
#pragma once

#include "Runtime/BaseClasses/ClassRegistration.h"
#include "Runtime/Math/Rect.h"
#include "Runtime/Math/Vector2.h"
#include "Runtime/Transform/Transform.h"

// Result bits of RectTransform::UpdateRect.
enum RectUpdateBits
{
    kRectMovedLocalPosition = 1,
    kRectChangedRect = 2,
};

class RectTransform : public Transform
{
public:
    static constexpr int kClassID = 224;

    RectTransform(MemoryLabel label, ObjectCreationMode mode);
    int VirtualGetClassID() const override { return kClassID; }
    VORNA_DECLARE_OBJECT_TRANSFERS
    void AwakeAfterLoad(int awakeMode) override;
    void Reset() override;
    void ResetFromContext() override;
    void SetWantedNotifications(int32_t mask) override;
    void Deactivate(DeactivateOperation operation) override;

    template <class TransferFunction>
    void Transfer(TransferFunction& transfer);

    // The cached rectangle in this transform's own space; computed first while all four values are 0.
    const Rectf& GetRect();
    // The rectangle as last computed, without the zero test.
    const Rectf& GetCachedRect() const { return m_Rect; }
    int UpdateRect();
    void UpdateRectAndNotify();
    Rectf GetRectInParentSpace();
    Vector3f GetPivotPositionInParent();

    const Vector2f& GetAnchorMin() const { return m_AnchorMin; }
    const Vector2f& GetAnchorMax() const { return m_AnchorMax; }
    const Vector2f& GetAnchoredPosition() const { return m_AnchoredPosition; }
    const Vector2f& GetSizeDelta() const { return m_SizeDelta; }
    const Vector2f& GetPivot() const { return m_Pivot; }
    // Each does nothing for a value approximately equal to the stored one (RectVectorsApproximatelyEqual).
    void SetAnchorMin(const Vector2f& v);
    void SetAnchorMax(const Vector2f& v);
    void SetAnchoredVector(const Vector2f& v);
    void SetSizeDelta(const Vector2f& v);
    void SetPivot(const Vector2f& v);

    // Around a re-parenting that keeps the world pose (Transform::SetParent): the old rectangle's size and
    // the world position are kept, the size delta and anchored position re-derived under the new parent.
    void RecordWorldRect(Vector3f& worldPosition, Vector2f& rectSize) override;
    void RestoreWorldRect(const Vector3f& worldPosition, const Vector2f& rectSize) override;

    void OnTransformChanged(int mask);
    // Hands this transform to the managed layout code ("SendReapplyDrivenProperties"); nothing without scripts.
    void SendReapplyDrivenProperties();

    static void RegisterClass();
    static void InitializeClass();

private:
    void SetVector(Vector2f& field, const Vector2f& v);

    Rectf m_Rect;
    Vector2f m_AnchorMin;
    Vector2f m_AnchorMax;
    Vector2f m_AnchoredPosition;
    Vector2f m_SizeDelta;
    Vector2f m_Pivot;
};

void RegisterClass_RectTransform();

// The object as a rectangle transform (its class or a derived one); null otherwise and for null.
RectTransform* AsRectTransform(Object* object);

// |b - a| < max(1e-6 x max(|a|, |b|), 8e-5) in both components: the setters' test.
bool RectVectorsApproximatelyEqual(const Vector2f& a, const Vector2f& b);

// What the canvas module asks of scripts, installed by the scripting bridge when scripts run: the managed
// static RectTransform.SendReapplyDrivenProperties and Canvas.SendWillRenderCanvases. Null members do nothing.
struct UIScriptCalls
{
    void (*reapplyDrivenProperties)(RectTransform& transform) = nullptr;
    void (*willRenderCanvases)() = nullptr;
};
void SetUIScriptCalls(const UIScriptCalls& calls);
const UIScriptCalls& GetUIScriptCalls();

namespace rect_transform_transfer
{
struct Vector2Field
{
    Vector2f& v;
    static const char* GetTypeString() { return "Vector2f"; }
    template <class TransferFunction>
    void Transfer(TransferFunction& transfer)
    {
        transfer.Transfer(v.x, "x");
        transfer.Transfer(v.y, "y");
    }
};
} // namespace rect_transform_transfer

template <class TransferFunction>
void RectTransform::Transfer(TransferFunction& transfer)
{
    using rect_transform_transfer::Vector2Field;
    Transform::Transfer(transfer);
    constexpr int kFlags = 0x200000;
    Vector2Field anchorMin{m_AnchorMin}, anchorMax{m_AnchorMax}, anchored{m_AnchoredPosition}, size{m_SizeDelta},
        pivot{m_Pivot};
    transfer.Transfer(anchorMin, "m_AnchorMin", kFlags);
    transfer.Transfer(anchorMax, "m_AnchorMax", kFlags);
    transfer.Transfer(anchored, "m_AnchoredPosition", kFlags);
    transfer.Transfer(size, "m_SizeDelta", kFlags);
    transfer.Transfer(pivot, "m_Pivot", kFlags);
}
