// Collider2D (ClassID 53, abstract): a GameObject's collision outline as Box2D fixtures on the body that
// owns it (the ground body while no 2D rigid body exists). Fixtures are never edited in place: any change
// destroys and makes them again. Main thread only.
#pragma once

#include <cmath>
#include <cstdint>
#include <vector>

#include "Platform/Physics2D/Box2DAdapter.h"
#include "Runtime/GameCode/Behaviour.h"
#include "Runtime/Math/Matrix4x4.h"
#include "Runtime/Math/Vector2.h"
#include "Runtime/GameObjects/GameObject.h"
#include "Runtime/Physics2D/PhysicsMaterial2D.h"
#include "Runtime/Physics2D/Vector2fField.h"
#include "Runtime/Serialize/PPtr.h"

class Rigidbody2D;

class Collider2D : public Behaviour
{
public:
    static constexpr int kClassID = 53;
    Collider2D(MemoryLabel label, ObjectCreationMode mode) : Behaviour(label, mode) {}
    // Destroys fixtures still present (an object deleted without deactivation) while the world lives.
    ~Collider2D() override;
    int VirtualGetClassID() const override { return kClassID; }
    void AwakeAfterLoad(int awakeMode) override;
    void Reset() override;
    void Deactivate(DeactivateOperation operation) override;
    void AddToManager() override;
    void RemoveFromManager() override;

    // Builds the shapes and hands them to CreateFixtures; nothing unless the GameObject is active.
    virtual void Create(Rigidbody2D* ignoredRigidbody) = 0;
    void Recreate(bool keepContacts, Rigidbody2D* ignoredRigidbody);
    void DestroyFixtures(bool keepContacts);
    // One fixture per shape of the list, or one from the definition's own shape without a list. The
    // caller keeps its shapes (Box2D copies them).
    void CreateFixtures(b2FixtureDef& definition, b2Body* body, const std::vector<const b2Shape*>* shapes);
    // The body to carry the fixtures and the matrix from the collider's local space into its frame.
    b2Body* GetBodyAndTransform(Rigidbody2D* ignoredRigidbody, Matrix4x4f& localToBody);
    // Null for fixtures on the ground body or no fixtures.
    Rigidbody2D* GetAttachedRigidbody() const;
    bool OverlapPoint(const Vector2f& worldPoint);
    // "OnTransformChanged" with its change mask, and "OnLayersChanged".
    void TransformChanged(int mask);
    void LayersChanged();

    const std::vector<b2Fixture*>& GetFixtures() const { return m_Shapes; }
    // The world that held the fixtures is being destroyed: the pointers are dropped, not used.
    void ForgetFixturesOfDestroyedWorld() { m_Shapes.clear(); }
    // The friction and bounciness fixtures get: the material, else the settings' default, else 0.4 and 0.
    void GetSurface(float& friction, float& bounciness) const;

    template <class TransferFunction>
    void Transfer(TransferFunction& transfer)
    {
        Behaviour::Transfer(transfer);
        transfer.Transfer(m_Material, "m_Material");
        transfer.Transfer(m_IsTrigger, "m_IsTrigger");
        transfer.Align();
    }
    static void RegisterClass();

    PPtr<PhysicsMaterial2D> m_Material;
    uint8_t m_IsTrigger = 0;

protected:
    // Takes (x, y, 0) through the matrix and keeps x and y.
    static b2Vec2 TransformPoint2D(const Matrix4x4f& m, const Vector2f& p)
    {
        return b2Vec2(m[0] * p.x + m[4] * p.y + m[12], m[1] * p.x + m[5] * p.y + m[13]);
    }
    // A shape point the kit may take: finite and within 1e6 of the body origin (as polygon paths).
    static bool IsUsableShapePoint(const b2Vec2& p)
    {
        return std::isfinite(p.x) && std::isfinite(p.y) && p.x * p.x + p.y * p.y <= 1e12f;
    }

private:
    // The fixtures made for this collider, all on one body, in creation order.
    std::vector<b2Fixture*> m_Shapes;
};

void RegisterClass_Collider2D();
