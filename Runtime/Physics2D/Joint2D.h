// Joint2D (ClassID 230, abstract): connects the body of its GameObject's Rigidbody2D (body A) to the body
// of m_ConnectedRigidBody, or to the ground body without one. AnchoredJoint2D (229, abstract) adds the two
// anchors. The concrete kinds (231..235) fill their Box2D definitions. A Box2D joint is never edited in
// place: any change destroys and makes it again. Main thread only.
#pragma once

#include "Platform/Physics2D/Box2DAdapter.h"
#include "Runtime/GameCode/Behaviour.h"
#include "Runtime/GameObjects/GameObject.h"
#include "Runtime/Math/Vector2.h"
#include "Runtime/Physics2D/Rigidbody2D.h"
#include "Runtime/Physics2D/Vector2fField.h"
#include "Runtime/Serialize/PPtr.h"

class Joint2D : public Behaviour
{
public:
    static constexpr int kClassID = 230;
    Joint2D(MemoryLabel label, ObjectCreationMode mode) : Behaviour(label, mode) {}
    int VirtualGetClassID() const override { return kClassID; }
    void AwakeAfterLoad(int awakeMode) override;
    void Reset() override;
    void Deactivate(DeactivateOperation operation) override;
    void AddToManager() override;
    void RemoveFromManager() override;

    // Fills the kind's definition and hands it to CreateBox2DJoint.
    virtual void Create() = 0;
    // Destroying: the component or its GameObject goes (a saved reference angle is dropped).
    virtual void DestroyJoint(bool destroying);
    void Recreate(bool destroying);
    void CreateBox2DJoint(b2JointDef& definition);
    b2Body* GetBodyA();
    b2Body* GetBodyB();
    // Null when no rigid body is connected.
    Rigidbody2D* GetConnectedRigidbody() const;
    // Nothing may be made on an inactive GameObject or towards a connected body on one.
    bool CanCreate() const;
    // CanCreate, and both bodies (made when missing) exist.
    bool GetBodiesToCreate(b2Body*& a, b2Body*& b);
    b2Joint* GetJoint() const { return m_Joint; }

    template <class TransferFunction>
    void Transfer(TransferFunction& transfer)
    {
        Behaviour::Transfer(transfer);
        transfer.Transfer(m_CollideConnected, "m_CollideConnected");
        transfer.Align();
        transfer.Transfer(m_ConnectedRigidBody, "m_ConnectedRigidBody");
    }
    static void RegisterClass();

    PPtr<Rigidbody2D> m_ConnectedRigidBody;
    bool m_CollideConnected = false;

private:
    b2Joint* m_Joint = nullptr;
};

class AnchoredJoint2D : public Joint2D
{
public:
    static constexpr int kClassID = 229;
    AnchoredJoint2D(MemoryLabel label, ObjectCreationMode mode) : Joint2D(label, mode) {}
    int VirtualGetClassID() const override { return kClassID; }
    void Reset() override;
    void CheckConsistency() override;
    virtual void SetAnchor(const Vector2f& anchor);
    virtual void SetConnectedAnchor(const Vector2f& anchor);
    // The anchors scaled by the lossy world scales of the joint's and the connected body's Transforms.
    void GetLocalAnchors(b2Vec2& anchorA, b2Vec2& anchorB);

    template <class TransferFunction>
    void Transfer(TransferFunction& transfer)
    {
        Joint2D::Transfer(transfer);
        TransferVector2f(transfer, m_Anchor, "m_Anchor");
        TransferVector2f(transfer, m_ConnectedAnchor, "m_ConnectedAnchor");
    }
    static void RegisterClass();

    Vector2f m_Anchor;
    Vector2f m_ConnectedAnchor;
};

void RegisterClass_Joint2D();
void RegisterClass_AnchoredJoint2D();
