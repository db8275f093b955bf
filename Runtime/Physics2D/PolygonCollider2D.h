// PolygonColliderBase2D (ClassID 69, abstract) builds convex fixtures from the odd-winding tessellation of
// a Polygon2D; PolygonCollider2D (ClassID 60) holds that polygon as m_Poly.
#pragma once

#include "Runtime/Physics2D/Collider2D.h"
#include "Runtime/Physics2D/Polygon2D.h"

class PolygonColliderBase2D : public Collider2D
{
public:
    static constexpr int kClassID = 69;
    PolygonColliderBase2D(MemoryLabel label, ObjectCreationMode mode) : Collider2D(label, mode) {}
    int VirtualGetClassID() const override { return kClassID; }
    void Create(Rigidbody2D* ignoredRigidbody) override;
    virtual const Polygon2D& GetPolygon() const = 0;
    static void RegisterClass();
};

class PolygonCollider2D : public PolygonColliderBase2D
{
public:
    static constexpr int kClassID = 60;
    PolygonCollider2D(MemoryLabel label, ObjectCreationMode mode) : PolygonColliderBase2D(label, mode) {}
    int VirtualGetClassID() const override { return kClassID; }
    VORNA_DECLARE_OBJECT_TRANSFERS
    void Reset() override;
    void ResetFromContext() override;
    const Polygon2D& GetPolygon() const override { return m_Poly; }
    // One path: a regular polygon clockwise from the top; sides <= 0 leaves the path empty.
    void CreatePrimitive(int sides, const Vector2f& scale, const Vector2f& offset);

    template <class TransferFunction>
    void Transfer(TransferFunction& transfer)
    {
        Collider2D::Transfer(transfer);
        transfer.Transfer(m_Poly, "m_Poly");
    }
    static void RegisterClass();

    Polygon2D m_Poly;
};

void RegisterClass_PolygonColliderBase2D();
void RegisterClass_PolygonCollider2D();
