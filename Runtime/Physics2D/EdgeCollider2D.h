// EdgeCollider2D (ClassID 68): an open outline through m_Points, collided on both sides; no inside.
#pragma once

#include <vector>

#include "Runtime/Physics2D/Collider2D.h"

class EdgeCollider2D : public Collider2D
{
public:
    static constexpr int kClassID = 68;
    EdgeCollider2D(MemoryLabel label, ObjectCreationMode mode) : Collider2D(label, mode) {}
    int VirtualGetClassID() const override { return kClassID; }
    VORNA_DECLARE_OBJECT_TRANSFERS
    void Reset() override;
    void Create(Rigidbody2D* ignoredRigidbody) override;
    // False and no change for fewer than 2 points; otherwise replaces the points and rebuilds.
    bool SetPoints(const Vector2f* points, int count);

    template <class TransferFunction>
    void Transfer(TransferFunction& transfer)
    {
        Collider2D::Transfer(transfer);
        TransferVector2fArray(transfer, m_Points, "m_Points");
    }
    static void RegisterClass();

    std::vector<Vector2f> m_Points;
};

void RegisterClass_EdgeCollider2D();
