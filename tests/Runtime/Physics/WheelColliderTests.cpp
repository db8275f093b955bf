// The wheel collider: sizes from the y scale, the inverse wheel mass, the missing-body error, a refused
// friction curve, the live shape kept through moves, and a four-wheel cart at rest compressing each
// suspension by its share of the weight over the spring.
#include <cmath>

#include "PhysicsFixtures.h"
#include "Platform/Physics/NxPhysics.h"
#include "Runtime/Physics/PhysicsManager.h"
#include "Runtime/Physics/WheelCollider.h"
#include "tests/support/LogCapture.h"
#include "tests/support/LoggedErrors.h"

namespace
{
// Dereferences the shape, so check GetShape() first: a wheel without a body or with a refused
// curve has none.
const NxWheelShapeDesc& KitWheel(const WheelCollider& wheel)
{
    return static_cast<const NxWheelShapeDesc&>(wheel.GetShape()->desc());
}

class WheelColliderTest : public PhysicsTest
{
protected:
    // The prepare callback lets a test write the public fields directly, before the wheel builds
    // its shape from them.
    template <class Prepare>
    WheelCollider* Wheel(GameObject* gameObject, Prepare prepare)
    {
        return AddComponent<WheelCollider>(gameObject, prepare);
    }
};

TEST_F(WheelColliderTest, SizesFollowTheYScaleOnly)
{
    GameObject* car = MakeObject("Car", Vector3f(0, 5, 0));
    AddBody(car);
    // Three different factors, so a wrong axis shows up: radius 0.5 x 3 = 1.5 and travel 0.2 x 3 =
    // 0.6, whereas x would give a radius of 1 and z a radius of 2.
    car->GetTransform().SetLocalScale(Vector3f(2, 3, 4));
    WheelCollider* wheel = Wheel(car,
                                 [](WheelCollider& w)
                                 {
                                     w.m_Radius = 0.5f;
                                     w.m_SuspensionDistance = 0.2f;
                                 });
    ASSERT_NE(wheel->GetShape(), nullptr);
    EXPECT_FLOAT_EQ(KitWheel(*wheel).radius, 1.5f);
    EXPECT_FLOAT_EQ(KitWheel(*wheel).suspensionTravel, 0.6f);
    EXPECT_EQ(KitWheel(*wheel).materialIndex, 2);
    car->GetTransform().SetLocalScale(Vector3f(1, -2, 1));
    // The sign is dropped: 0.5 x |-2| = 1.
    EXPECT_FLOAT_EQ(KitWheel(*wheel).radius, 1.0f);
    // A move keeps the shape.
    NxShape* shape = wheel->GetShape();
    car->GetTransform().SetPosition(Vector3f(3, 5, 0));
    wheel->SetCenter(Vector3f(0, 0.1f, 0));
    // Neither a Transform move nor a new centre may replace the shape, so the pointer must stay
    // equal.
    EXPECT_EQ(wheel->GetShape(), shape);
}

TEST_F(WheelColliderTest, InverseWheelMass)
{
    GameObject* car = MakeObject("Car", Vector3f(0, 5, 0));
    AddBody(car);
    // Writing the field skips SetMass, so the shape's own guard against dividing by zero is what
    // gets tested here.
    WheelCollider* wheel = Wheel(car, [](WheelCollider& w) { w.m_Mass = 0; });
    ASSERT_NE(wheel->GetShape(), nullptr);
    EXPECT_EQ(KitWheel(*wheel).inverseWheelMass, 100000.0f);
    wheel->SetMass(4);
    // A live shape takes the new mass at once: 1 / 4 = 0.25.
    EXPECT_EQ(KitWheel(*wheel).inverseWheelMass, 0.25f);
    wheel->SetMass(0);
    // The setter stores the raised value 1e-5 instead of the zero it was given, and its inverse is
    // again 100000.
    EXPECT_EQ(wheel->m_Mass, 1e-5f);
    EXPECT_FLOAT_EQ(KitWheel(*wheel).inverseWheelMass, 100000.0f);
}

TEST_F(WheelColliderTest, NeedsABodyAndValidCurves)
{
    ExpectLoggedError("This collider has some illegal parameters. Choose");
    ExpectLoggedError("WheelCollider requires an attached Rigidbody to function");
    LogCapture log;
    WheelCollider* alone = Wheel(MakeObject("Alone", Vector3f(0, 5, 0)), [](WheelCollider&) {});
    EXPECT_EQ(alone->GetShape(), nullptr);
    // Counted before the Fresh wheel is made, since that one has no body either.
    EXPECT_EQ(log.Count("WheelCollider requires an attached Rigidbody to function."), 1);

    GameObject* car = MakeObject("Car", Vector3f(0, 5, 0));
    AddBody(car);
    // This car does have a body, so the missing shape can only come from the friction curve.
    WheelCollider* bad = Wheel(car, [](WheelCollider& w) { w.m_SidewaysFriction.asymptoteSlip = 1; });
    EXPECT_EQ(bad->GetShape(), nullptr);

    WheelCollider* fresh = Wheel(MakeObject("Fresh", Vector3f(10, 5, 0)), [](WheelCollider&) {});
    // A value other than the default, so the 1.0 read afterwards proves that the reset wrote it.
    // The reset has to work without a shape, as this wheel has no body.
    fresh->m_Radius = 7;
    fresh->ResetFromContext();
    EXPECT_EQ(fresh->m_Radius, 1.0f);
    EXPECT_EQ(fresh->m_SuspensionDistance, 0.1f);
    EXPECT_EQ(fresh->m_ForwardFriction.extremumValue, 20000.0f);
}

TEST_F(WheelColliderTest, ACartAtRestCompressesEachWheelByItsShareOfTheWeight)
{
    // Kept awake while it settles (its last bounces are slower than the sleep speed); put back after.
    struct Awake
    {
        // Members initialise in declaration order, so sdk must stay first, and both old values are
        // read before the constructor body overwrites them.
        NxPhysicsSDK& sdk = *GetPhysicsSDK();
        const float linear = sdk.getParameter(NX_DEFAULT_SLEEP_LIN_VEL_SQUARED);
        const float angular = sdk.getParameter(NX_DEFAULT_SLEEP_ANG_VEL_SQUARED);
        Awake()
        {
            sdk.setParameter(NX_DEFAULT_SLEEP_LIN_VEL_SQUARED, 0);
            sdk.setParameter(NX_DEFAULT_SLEEP_ANG_VEL_SQUARED, 0);
        }
        // Restoring in a destructor matters because a failed ASSERT returns from the test early,
        // and the parameters belong to the shared SDK.
        ~Awake()
        {
            sdk.setParameter(NX_DEFAULT_SLEEP_LIN_VEL_SQUARED, linear);
            sdk.setParameter(NX_DEFAULT_SLEEP_ANG_VEL_SQUARED, angular);
        }
    } awake;
    MakeFloor();
    GameObject* cart = MakeObject("Cart", Vector3f(0, 1.0f, 0));
    AddBox(cart, Vector3f(2, 0.2f, 2));
    Rigidbody* body = AddBody(cart);
    body->SetMass(40);
    std::vector<WheelCollider*> wheels;
    // Hubs level with the cart's centre, at its corners.
    for (Vector3f at : {Vector3f(-0.8f, 1, -0.8f), Vector3f(0.8f, 1, -0.8f), Vector3f(-0.8f, 1, 0.8f),
                        Vector3f(0.8f, 1, 0.8f)})
    {
        // Each hub is a child of the cart and has no body of its own, so its wheel must find the
        // Rigidbody on the parent.
        GameObject* hub = MakeObject("Hub", at, &cart->GetTransform());
        wheels.push_back(Wheel(hub,
                               [](WheelCollider& w)
                               {
                                   // The same settings on all four hubs, placed symmetrically, are
                                   // what make an equal quarter of the weight the right
                                   // expectation.
                                   w.m_Radius = 0.3f;
                                   w.m_SuspensionDistance = 0.4f;
                                   w.m_SuspensionSpring = JointSpring{10000, 1500, 0};
                               }));
    }
    // Enough steps for the drop from y = 1 and the bounces to die out; measured earlier, the
    // compression would still include motion.
    FixedSteps(250);
    for (WheelCollider* wheel : wheels)
    {
        ASSERT_NE(wheel->GetShape(), nullptr);
        NxWheelContactData contact;
        ASSERT_TRUE(wheel->GetShape()->getContact(contact));
        // 40 kg x 9.81 / 4 wheels / 10000 N/m.
        EXPECT_NEAR(contact.compression, 0.00981f, 3e-4f);
    }
    // The hub rests one radius plus the remaining suspension travel above the floor: 0.3 + 0.4 -
    // 0.00981 = 0.69019.
    EXPECT_NEAR(cart->GetTransform().GetPosition().y, 0.3f + 0.4f - 0.00981f, 1e-3f);
}
} // namespace
