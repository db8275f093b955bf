// Bodies, colliders, materials and the manager's step, at a fixed 0.02 s.
#include <algorithm>
#include <cmath>
#include <cstring>

#include "PhysicsFixtures.h"
#include "Runtime/Physics/ConstantForce.h"
#include "Platform/Physics/NxPhysics.h"
#include "Runtime/GameObjects/GameObjectServices.h"
#include "Runtime/GameObjects/MessageHandler.h"
#include "Runtime/Serialize/BinaryTransfer.h"
#include "Runtime/Serialize/MemoryCache.h"
#include "Runtime/Serialize/TypeTree.h"
#include "Runtime/Time/TimeManager.h"
#include "tests/support/LogCapture.h"
#include "tests/support/ObjectBytes.h"
#include "tests/support/LoggedErrors.h"

namespace
{
// A 1 m box dropped from 3 m onto the floor comes to rest with its centre at 0.5 m (within 1 cm), and its
// Transform follows the actor.
TEST_F(PhysicsTest, FallingBodyLandsOnAStaticColliderAndRests)
{
    MakeFloor();
    GameObject* box = MakeObject("Box", Vector3f(0.0f, 3.0f, 0.0f));
    AddBox(box, Vector3f(1.0f, 1.0f, 1.0f));
    Rigidbody* body = AddBody(box);
    // AddBody creates the actor at once, and the box added before it becomes the actor's one
    // shape.
    ASSERT_NE(body->GetActor(), nullptr);
    EXPECT_EQ(body->GetActor()->getNbShapes(), 1u);
    // 0.6 s of fall covers about 1.8 m, so the box is near 1.2 m and still in the air.
    FixedSteps(30);
    EXPECT_LT(box->GetTransform().GetPosition().y, 2.0f);
    FixedSteps(200);
    EXPECT_NEAR(box->GetTransform().GetPosition().y, 0.5f, 0.01f);
    EXPECT_NEAR(body->GetPosition().y, box->GetTransform().GetPosition().y, 1e-6f);
    EXPECT_TRUE(body->IsSleeping());
}

// A body at rest falls asleep; a force wakes it; it sleeps again; a body landing on it wakes it.
TEST_F(PhysicsTest, SleepingAndWaking)
{
    MakeFloor();
    GameObject* lower = MakeObject("Lower", Vector3f(0.0f, 0.5f, 0.0f));
    AddBox(lower, Vector3f(1.0f, 1.0f, 1.0f));
    Rigidbody* body = AddBody(lower);
    FixedSteps(100);
    ASSERT_TRUE(body->IsSleeping());
    // On a 1 kg body 100 N up less its weight gives about 90 m/s^2, so one step ends near 1.8 m/s
    // upwards.
    body->AddForce(Vector3f(0.0f, 100.0f, 0.0f), NX_FORCE);
    EXPECT_FALSE(body->IsSleeping());
    FixedSteps(1);
    EXPECT_GT(body->GetVelocity().y, 0.0f);
    FixedSteps(150);
    ASSERT_TRUE(body->IsSleeping());
    body->WakeUp();
    EXPECT_FALSE(body->IsSleeping());
    FixedSteps(100);
    ASSERT_TRUE(body->IsSleeping());
    GameObject* upper = MakeObject("Upper", Vector3f(0.0f, 3.0f, 0.0f));
    AddBox(upper, Vector3f(1.0f, 1.0f, 1.0f));
    AddBody(upper);
    bool woke = false;
    // Upper drops 1.5 m before it touches Lower's top, about 0.55 s or 28 steps, within the 60
    // allowed. The loop stops at the first waking, since Lower could be asleep again later.
    for (int i = 0; i < 60 && !woke; ++i)
    {
        FixedSteps(1);
        woke = !body->IsSleeping();
    }
    EXPECT_TRUE(woke);
}

// One change to a matrix that otherwise lets all layers meet. Bit n of row m stands for the pair
// of layers m and n, and the larger layer's row is not consulted.
struct LayerCase
{
    const char* what;
    int floorLayer;
    int bodyLayer;
    int row;        // the matrix entry changed
    uint32_t value; // its new value
    bool collides;
};

// Only the row of the smaller layer counts.
TEST_F(PhysicsTest, LayersThatDoNotCollidePassThroughEachOther)
{
    // For layers 3 and 5 row 3 decides, so clearing bit 5 there separates them while clearing bit
    // 3 in row 5 changes nothing. Layer 31 tests the last row and the top bit, where a layer is
    // paired with itself. Writing 0xFFFFFFFF to row 0 leaves the matrix as it was.
    const LayerCase cases[] = {
        {"all collide", 3, 5, 0, 0xFFFFFFFFu, true},
        {"row 3 without 5", 3, 5, 3, ~(1u << 5), false},
        {"row 5 without 3 only", 3, 5, 5, ~(1u << 3), true},
        {"layer 31 with itself off", 31, 31, 31, ~(1u << 31), false},
        {"layer 31 with itself on", 31, 31, 0, 0xFFFFFFFFu, true},
    };
    for (const LayerCase& c : cases)
    {
        // Each case needs its own scene. The framework has already called SetUp once and will call
        // TearDown after the test, so this pair in this order keeps the calls balanced.
        TearDown();
        SetUp();
        std::vector<uint32_t> matrix(32, 0xFFFFFFFFu);
        matrix[c.row] = c.value;
        manager->SetLayerCollisionMatrix(matrix);
        MakeFloor(c.floorLayer);
        GameObject* box = MakeObject("Box", Vector3f(0.0f, 2.0f, 0.0f));
        box->SetLayer(c.bodyLayer);
        AddBox(box, Vector3f(1.0f, 1.0f, 1.0f));
        AddBody(box);
        // In 2 s a body without a floor falls about 19.8 m to y near -17.8, far below the -3
        // checked; a supported one rests at 0.5.
        FixedSteps(100);
        const float y = box->GetTransform().GetPosition().y;
        if (c.collides)
            EXPECT_NEAR(y, 0.5f, 0.01f) << c.what;
        else
            EXPECT_LT(y, -3.0f) << c.what;
    }
}

TEST_F(PhysicsTest, ChangingTheLayerMovesTheShapeToTheNewGroup)
{
    std::vector<uint32_t> matrix(32, 0xFFFFFFFFu);
    // Row 2 is the smaller layer's row for the pair 2 and 7, so it alone has to change.
    matrix[2] &= ~(1u << 7);
    manager->SetLayerCollisionMatrix(matrix);
    MakeFloor(2);
    GameObject* box = MakeObject("Box", Vector3f(0.0f, 0.5f, 0.0f));
    AddBox(box, Vector3f(1.0f, 1.0f, 1.0f));
    Rigidbody* body = AddBody(box);
    FixedSteps(20);
    EXPECT_NEAR(box->GetTransform().GetPosition().y, 0.5f, 0.01f);
    box->SetLayer(7);
    // A sleeping body is not simulated, so without this it could hang at 0.5 m although the floor
    // no longer holds it.
    body->WakeUp();
    FixedSteps(50);
    EXPECT_LT(box->GetTransform().GetPosition().y, 0.0f);
}

// The fields are plain values; AwakeAfterLoad is what carries them to the kit material, so it
// comes last. The material is not in the fixture's object list, so the caller has to destroy it.
PhysicMaterial* MakeMaterial(float friction, float bounciness, int frictionCombine, int bounceCombine)
{
    auto* material = static_cast<PhysicMaterial*>(
        CreateObjectOfClass(PhysicMaterial::kClassID, 0, VORNA_MEMLABEL(BaseObject), kCreateObjectDefault));
    material->Reset();
    material->dynamicFriction = material->staticFriction = friction;
    material->bounciness = bounciness;
    material->frictionCombine = frictionCombine;
    material->bounceCombine = bounceCombine;
    material->AwakeAfterLoad(0);
    return material;
}

struct CombineCase
{
    int mode;
    float combined;
};

// Floor and box materials combined by each mode: the bounce reaches e^2 x the drop height (restitution
// 0.2 and 0.8), and the contact's friction is the combined one (0.2 and 0.6).
TEST_F(PhysicsTest, MaterialsCombineBounceByEachCombineMode)
{
    // From 0.2 and 0.8: mode 0 averages to 0.5, 1 takes the smaller, 2 multiplies to 0.16, 3 takes
    // the larger.
    const CombineCase cases[] = {{0, 0.5f}, {1, 0.2f}, {2, 0.16f}, {3, 0.8f}};
    for (const CombineCase& c : cases)
    {
        TearDown();
        SetUp();
        // Both materials carry the same mode, so the result does not depend on which one's mode is
        // used.
        PhysicMaterial* floorMaterial = MakeMaterial(0.6f, 0.2f, 0, c.mode);
        PhysicMaterial* boxMaterial = MakeMaterial(0.6f, 0.8f, 0, c.mode);
        GameObject* floor = MakeFloor();
        static_cast<Collider*>(floor->GetComponentPtrAtIndex(1))->SetMaterial(PPtr<PhysicMaterial>(floorMaterial));
        // The lower face starts at 2 m, which is the drop height in the expected peak: at
        // restitution 0.5 that is 0.25 * 2 = 0.5 m.
        GameObject* box = MakeObject("Box", Vector3f(0.0f, 2.5f, 0.0f));
        AddBox(box, Vector3f(1.0f, 1.0f, 1.0f))->SetMaterial(PPtr<PhysicMaterial>(boxMaterial));
        Rigidbody* body = AddBody(box);
        float peak = 0.0f;
        bool bounced = false;
        for (int i = 0; i < 200; ++i)
        {
            FixedSteps(1);
            bounced = bounced || body->GetVelocity().y > 0.1f;
            // Measured after the bounce, because the height during the fall is larger. The 0.5
            // taken off is the centre's height at rest.
            if (bounced)
                peak = std::max(peak, box->GetTransform().GetPosition().y - 0.5f);
            // Stops at the top of the first bounce; later ones are lower and would add nothing.
            // 200 steps bound the loop if no bounce comes.
            if (bounced && body->GetVelocity().y < 0.0f)
                break;
        }
        EXPECT_NEAR(peak, c.combined * c.combined * 2.0f, 0.15f) << "mode " << c.mode;
        DestroyObjectImmediate(floorMaterial, true);
        DestroyObjectImmediate(boxMaterial, true);
    }
}

TEST_F(PhysicsTest, MaterialsCombineFrictionByEachCombineMode)
{
    // Floor 0.2, box 0.6: sliding distance from 4 m/s is v^2 / (2 mu g), within Bullet's 25%.
    const CombineCase cases[] = {{0, 0.4f}, {1, 0.2f}, {2, 0.12f}, {3, 0.6f}};
    for (const CombineCase& c : cases)
    {
        TearDown();
        SetUp();
        // Bounciness is 0 so that the box stays on the floor, and just the friction mode varies.
        PhysicMaterial* floorMaterial = MakeMaterial(0.2f, 0.0f, c.mode, 0);
        PhysicMaterial* boxMaterial = MakeMaterial(0.6f, 0.0f, c.mode, 0);
        GameObject* floor = MakeFloor();
        static_cast<Collider*>(floor->GetComponentPtrAtIndex(1))->SetMaterial(PPtr<PhysicMaterial>(floorMaterial));
        // The floor reaches from x = -10 to 10. The longest slide, at friction 0.12, is 16 / (0.24
        // * 9.81) = 6.8 m and ends near -1.2, still on it.
        GameObject* box = MakeObject("Box", Vector3f(-8.0f, 0.5f, 0.0f));
        AddBox(box, Vector3f(1.0f, 1.0f, 1.0f))->SetMaterial(PPtr<PhysicMaterial>(boxMaterial));
        Rigidbody* body = AddBody(box);
        body->SetConstraints(16 | 32 | 64); // no rotation: the box slides flat
        FixedSteps(5);
        body->SetVelocity(Vector3f(4.0f, 0.0f, 0.0f));
        const float start = box->GetTransform().GetPosition().x;
        // At friction 0.12 the box needs 4 / (0.12 * 9.81) = 3.4 s to stop; 400 steps are 8 s.
        FixedSteps(400);
        // 16 is the speed squared. Mode 0 gives 16 / (0.8 * 9.81) = 2.04 m.
        const float expected = 16.0f / (2.0f * c.combined * 9.81f);
        EXPECT_NEAR(box->GetTransform().GetPosition().x - start, expected, expected * 0.25f) << "mode " << c.mode;
        DestroyObjectImmediate(floorMaterial, true);
        DestroyObjectImmediate(boxMaterial, true);
    }
}

TEST_F(PhysicsTest, MaterialClampsBounceAndSwitchesAnisotropyByLength)
{
    // Restitution is limited to 0..1 on its way to the kit: 1.5 arrives as 1 and -0.2 as 0, while
    // the component's own field keeps what was set.
    PhysicMaterial* high = MakeMaterial(0.4f, 1.5f, 0, 0);
    PhysicMaterial* low = MakeMaterial(0.4f, -0.2f, 0, 0);
    NxMaterialDesc desc;
    high->GetKitMaterial()->saveToDesc(desc);
    EXPECT_FLOAT_EQ(desc.restitution, 1.0f);
    EXPECT_FLOAT_EQ(high->bounciness, 1.5f);
    low->GetKitMaterial()->saveToDesc(desc);
    EXPECT_FLOAT_EQ(desc.restitution, 0.0f);

    // A direction of length 0.05 counts as none; one of 0.2 switches anisotropy on and reaches the
    // kit normalised, as (0, 1, 0).
    low->frictionDirection2 = Vector3f(0.0f, 0.05f, 0.0f);
    // Remembered to show that waking the material again updates it in place, without taking a new
    // index.
    const int index = low->GetMaterialIndex();
    low->AwakeAfterLoad(0);
    EXPECT_EQ(low->GetMaterialIndex(), index); // the same kit material
    EXPECT_EQ(low->GetKitMaterial()->getFlags() & NX_MF_ANISOTROPIC, 0u);
    low->frictionDirection2 = Vector3f(0.0f, 0.2f, 0.0f);
    low->AwakeAfterLoad(0);
    EXPECT_EQ(low->GetKitMaterial()->getFlags() & NX_MF_ANISOTROPIC, NxU32(NX_MF_ANISOTROPIC));
    EXPECT_FLOAT_EQ(low->GetKitMaterial()->getDirOfAnisotropy().y, 1.0f);
    DestroyObjectImmediate(high, true);
    DestroyObjectImmediate(low, true);
}

TEST_F(PhysicsTest, DefaultMaterialIsCopiedIntoIndexZeroAndFollowsItsChanges)
{
    NxMaterialDesc desc;
    GetMainScene()->getMaterialFromIndex(0)->saveToDesc(desc);
    EXPECT_FLOAT_EQ(desc.dynamicFriction, 0.6f);
    PhysicMaterial* material = MakeMaterial(0.9f, 0.3f, 0, 0);
    manager->SetDefaultMaterial(material);
    GetMainScene()->getMaterialFromIndex(0)->saveToDesc(desc);
    EXPECT_FLOAT_EQ(desc.dynamicFriction, 0.9f);
    // Index 0 holds a copy, which a plain field write cannot reach; AwakeAfterLoad has to refresh
    // it when the material is the current default.
    material->bounciness = 0.7f;
    material->AwakeAfterLoad(0);
    GetMainScene()->getMaterialFromIndex(0)->saveToDesc(desc);
    EXPECT_FLOAT_EQ(desc.restitution, 0.7f);
    manager->SetDefaultMaterial(nullptr);
    DestroyObjectImmediate(material, true);
}

TEST_F(PhysicsTest, RigidbodyFieldsAreCheckedAndConstraintsWakeWhenFreed)
{
    GameObject* box = MakeObject("Box", Vector3f(0.0f, 0.5f, 0.0f));
    Rigidbody* body = AddBody(box);
    // 0x81 is made of bits 0 and 7, both outside the mask 0x7E, and leaves the constraints at 0.
    body->SetConstraints(0x81);
    EXPECT_EQ(body->GetConstraints(), 0);
    body->SetConstraints(0x7E);
    body->Sleep();
    body->SetConstraints(0x7E);
    EXPECT_TRUE(body->IsSleeping());
    // Going from 0x7E to 0x02 frees five bits and wakes the body; going back below adds
    // constraints and leaves it asleep.
    body->SetConstraints(0x02);
    EXPECT_FALSE(body->IsSleeping());
    body->Sleep();
    body->SetConstraints(0x7E);
    EXPECT_TRUE(body->IsSleeping());
}

// Forces, poses, velocities, mass and drag that are not finite are refused with the message and never reach
// the kit: after a step the body is where one step of gravity puts it. A gravity that is not finite is
// refused too.
TEST_F(PhysicsTest, NonFiniteBodyValuesAreRefusedAndTheBodyStaysFinite)
{
    // The errors this test provokes, each by its text.
    ExpectLoggedError("Invalid parameter because it was infinity or nan.", 45);
    const std::string message = LogCapture::FormatEntry("Invalid parameter because it was infinity or nan.");
    // The lambdas capture nothing and so convert to function pointers. Each takes body and
    // manager, so one table can also cover SetGravity.
    struct Case
    {
        const char* name;
        void (*apply)(Rigidbody&, PhysicsManager&, float bad);
    };
    // For vectors and quaternions the bad value sits in one component, which one depending on the
    // case, with the others finite, so a check of a single fixed component would not be enough.
    const Case cases[] = {
        {"AddForce", [](Rigidbody& b, PhysicsManager&, float v) { b.AddForce(Vector3f(v, 0.0f, 0.0f), 0); }},
        {"AddForce impulse", [](Rigidbody& b, PhysicsManager&, float v) { b.AddForce(Vector3f(0.0f, v, 0.0f), 1); }},
        {"AddRelativeForce",
         [](Rigidbody& b, PhysicsManager&, float v) { b.AddRelativeForce(Vector3f(0.0f, 0.0f, v), 2); }},
        {"AddTorque", [](Rigidbody& b, PhysicsManager&, float v) { b.AddTorque(Vector3f(v, 0.0f, 0.0f), 1); }},
        {"AddRelativeTorque",
         [](Rigidbody& b, PhysicsManager&, float v) { b.AddRelativeTorque(Vector3f(0.0f, v, 0.0f), 0); }},
        {"SetVelocity", [](Rigidbody& b, PhysicsManager&, float v) { b.SetVelocity(Vector3f(v, 0.0f, 0.0f)); }},
        {"SetAngularVelocity",
         [](Rigidbody& b, PhysicsManager&, float v) { b.SetAngularVelocity(Vector3f(0.0f, 0.0f, v)); }},
        {"SetPosition", [](Rigidbody& b, PhysicsManager&, float v) { b.SetPosition(Vector3f(0.0f, v, 0.0f)); }},
        {"SetRotation",
         [](Rigidbody& b, PhysicsManager&, float v) { b.SetRotation(Quaternionf(v, 0.0f, 0.0f, 1.0f)); }},
        {"MovePosition", [](Rigidbody& b, PhysicsManager&, float v) { b.MovePosition(Vector3f(v, 0.0f, 0.0f)); }},
        {"MoveRotation",
         [](Rigidbody& b, PhysicsManager&, float v) { b.MoveRotation(Quaternionf(0.0f, 0.0f, 0.0f, v)); }},
        {"SetMass", [](Rigidbody& b, PhysicsManager&, float v) { b.SetMass(v); }},
        {"SetDrag", [](Rigidbody& b, PhysicsManager&, float v) { b.SetDrag(v); }},
        {"SetAngularDrag", [](Rigidbody& b, PhysicsManager&, float v) { b.SetAngularDrag(v); }},
        {"SetGravity", [](Rigidbody&, PhysicsManager& m, float v) { m.SetGravity(Vector3f(0.0f, v, 0.0f)); }},
    };
    // 15 cases by 3 values make the 45 errors announced above; a new case raises that count by 3.
    for (const Case& c : cases)
        for (float bad : {NAN, INFINITY, -INFINITY})
        {
            GameObject* object = MakeObject("Body", Vector3f(0.0f, 10.0f, 0.0f));
            AddBox(object, Vector3f(1.0f, 1.0f, 1.0f));
            Rigidbody* body = AddBody(object);
            // Opened after the body is built, so it holds the text of the one call that follows.
            // The exact comparison also demands that the message appears once.
            LogCapture capture;
            c.apply(*body, *manager, bad);
            EXPECT_EQ(capture.Text(), message) << c.name << " " << bad;
            EXPECT_FLOAT_EQ(body->GetMass(), 1.0f) << c.name;
            // A bad value that had slipped through would show now, when the kit integrates it into
            // the pose.
            FixedSteps(1);
            ExpectOneStepOfFreeFall(*object, std::string(c.name) + " " + std::to_string(bad));
            EXPECT_NEAR(body->GetAngularVelocity().x, 0.0f, 1e-6f) << c.name << " " << bad;
            // Destroyed within the loop because the next body starts at the same place. pop_back
            // matches it, being the last root made, and keeps TearDown from destroying it a second
            // time.
            DestroyObjectImmediate(object, true);
            objects.pop_back();
        }
}

// Without a solid shape the body keeps m_Mass, inertia (1, 1, 1) and a centred mass.
TEST_F(PhysicsTest, TriggerOnlyBodyKeepsItsMassAndInertia)
{
    GameObject* box = MakeObject("Box", Vector3f(0.0f, 0.0f, 0.0f));
    Rigidbody* body = AddBody(box);
    body->SetMass(3.0f);
    // A solid 2 m cube of 3 kg would have inertia 3 / 12 * (4 + 4) = 2 about each axis, so the 1
    // expected below shows that the trigger was not counted.
    AddBox(box, Vector3f(2.0f, 2.0f, 2.0f), true);
    body->UpdateMassDistribution();
    EXPECT_FLOAT_EQ(body->GetActor()->getMass(), 3.0f);
    EXPECT_FLOAT_EQ(body->GetActor()->getMassSpaceInertiaTensor().x, 1.0f);
    EXPECT_FLOAT_EQ(body->GetActor()->getCMassLocalPosition().x, 0.0f);
}

TEST_F(PhysicsTest, KinematicBodyMovedByItsTransformIsNotOverwrittenByTheStep)
{
    GameObject* box = MakeObject("Box", Vector3f(0.0f, 5.0f, 0.0f));
    AddBox(box, Vector3f(1.0f, 1.0f, 1.0f));
    Rigidbody* body = AddBody(box);
    body->SetIsKinematic(true);
    // Moving the Transform of a kinematic body marks it as moved, which makes the step take the
    // pose from the Transform and not write the old one back.
    box->GetTransform().SetPosition(Vector3f(1.0f, 5.0f, 0.0f));
    EXPECT_EQ(body->GetKinematicMoved(), 1);
    FixedSteps(3);
    EXPECT_FLOAT_EQ(box->GetTransform().GetPosition().x, 1.0f);
    EXPECT_NEAR(body->GetPosition().x, 1.0f, 1e-5f);
    // MovePosition clears the mark, so now the direction is reversed: the step moves the body and
    // the Transform follows.
    body->MovePosition(Vector3f(2.0f, 5.0f, 0.0f));
    EXPECT_EQ(body->GetKinematicMoved(), 0);
    FixedSteps(1);
    EXPECT_NEAR(box->GetTransform().GetPosition().x, 2.0f, 1e-5f);
}

TEST_F(PhysicsTest, ColliderOnAChildJoinsTheParentsBodyAndAStaticOneFollowsItsTransform)
{
    GameObject* parent = MakeObject("Parent", Vector3f(0.0f, 10.0f, 0.0f));
    Rigidbody* body = AddBody(parent);
    // The position is a world one, so the child sits 2 m from the parent, and that offset becomes
    // the shape's local pose on the parent's body.
    GameObject* child = MakeObject("Child", Vector3f(2.0f, 10.0f, 0.0f), &parent->GetTransform());
    BoxCollider* box = AddBox(child, Vector3f(1.0f, 1.0f, 1.0f));
    EXPECT_EQ(box->GetRigidbody(), body);
    EXPECT_FLOAT_EQ(box->GetShape()->getLocalPose().t.x, 2.0f);

    GameObject* wall = MakeObject("Wall", Vector3f(0.0f, 0.0f, 5.0f));
    BoxCollider* wallBox = AddBox(wall, Vector3f(1.0f, 1.0f, 1.0f));
    EXPECT_EQ(wallBox->GetRigidbody(), nullptr);
    wall->GetTransform().SetPosition(Vector3f(0.0f, 0.0f, 7.0f));
    const AABB bounds = wallBox->GetBounds();
    EXPECT_NEAR(bounds.GetCenter().z, 7.0f, 1e-5f);
    EXPECT_NEAR(bounds.GetExtent().x, 0.5f, 0.05f);
}

TEST_F(PhysicsTest, DisabledColliderHasNoShapeAndReportsItsTransformPosition)
{
    GameObject* wall = MakeObject("Wall", Vector3f(1.0f, 2.0f, 3.0f));
    BoxCollider* box = AddBox(wall, Vector3f(1.0f, 1.0f, 1.0f));
    ASSERT_NE(box->GetShape(), nullptr);
    box->SetEnabled(false);
    EXPECT_EQ(box->GetShape(), nullptr);
    box->SetEnabled(false);
    EXPECT_EQ(box->GetShape(), nullptr);
    // Without a shape the bounds shrink to a point at the Transform: centre y 2, extent 0.
    const AABB bounds = box->GetBounds();
    EXPECT_FLOAT_EQ(bounds.GetCenter().y, 2.0f);
    EXPECT_FLOAT_EQ(bounds.GetExtent().y, 0.0f);
    box->SetEnabled(true);
    EXPECT_NE(box->GetShape(), nullptr);
}

TEST_F(PhysicsTest, IllegalSizeAndNonFinitePoseAreReported)
{
    // The errors this test provokes, each by its text.
    ExpectLoggedError("This collider has some illegal parameters. Choose 'Reset' in the component popup menu to fix it.");
    GameObject* wall = MakeObject("Wall", Vector3f(0.0f, 0.0f, 0.0f));
    // A NaN size read from the file (the setter refuses one) makes the kit refuse the shape.
    auto* stored = static_cast<BoxCollider*>(CreateResetObject(BoxCollider::kClassID));
    // 3 serves as a marker: its byte pattern is searched for to find x of the size among the
    // written bytes.
    stored->SetSize(Vector3f(3.0f, 1.0f, 1.0f));
    std::vector<uint8_t> bytes = WriteObjectBytes(*stored);
    DestroyObjectImmediate(stored, true);
    const float three = 3.0f, nan = NAN;
    size_t sizeAt = 0;
    // Goes byte by byte, as the offset is not assumed to be aligned; the bound keeps the 4-byte
    // compare inside the buffer.
    while (sizeAt + 4 <= bytes.size() && std::memcmp(&bytes[sizeAt], &three, 4) != 0)
        ++sizeAt;
    ASSERT_LT(sizeAt + 4, bytes.size());
    std::memcpy(&bytes[sizeAt], &nan, 4);
    LogCapture capture;
    // The bytes are read in the prepare step, before the component joins the object, so the first
    // shape is already built from the NaN size.
    BoxCollider* box = AddComponent<BoxCollider>(wall, [&](BoxCollider& b) { ReadObjectBytes(b, bytes); });
    ASSERT_TRUE(std::isnan(box->GetSize().x));
    EXPECT_EQ(box->GetShape(), nullptr);
    EXPECT_EQ(capture.Text(),
              LogCapture::FormatEntry(
                  "This collider has some illegal parameters. Choose 'Reset' in the component popup menu to fix it."));

    capture.Clear();
    GameObject* parent = MakeObject("Parent", Vector3f(0.0f, 0.0f, 0.0f));
    AddBody(parent);
    GameObject* child = MakeObject("Child", Vector3f(0.0f, 0.0f, 0.0f), &parent->GetTransform());
    // The size is valid this time. The child's local position goes into the shape's pose on the
    // parent's body, so a NaN there must stop the shape from being built.
    child->GetTransform().SetLocalPosition(Vector3f(NAN, 0.0f, 0.0f));
    BoxCollider* childBox = AddBox(child, Vector3f(1.0f, 1.0f, 1.0f));
    EXPECT_EQ(childBox->GetShape(), nullptr);
    EXPECT_TRUE(capture.Contains("Invalid parameter because it was infinity or nan."));
}

// A trigger on a static object and a falling body: enter, stay, exit to both, once each kind in a row.
TEST_F(PhysicsTest, TriggerMessagesReachTheTriggerAndTheBody)
{
    GameObject* zone = MakeObject("Zone", Vector3f(0.0f, 0.0f, 0.0f));
    AddBox(zone, Vector3f(2.0f, 0.5f, 2.0f), true);
    // The recorder wants no notifications; trigger messages arrive without them.
    MessageRecorder* zoneRecorder = AddRecorder(zone);
    // Its lower face starts 1 m above the zone's top. It is through the zone after falling 2 m,
    // about 0.64 s, so 60 steps cover enter, stay and exit.
    GameObject* box = MakeObject("Box", Vector3f(0.0f, 1.5f, 0.0f));
    AddBox(box, Vector3f(0.5f, 0.5f, 0.5f));
    AddBody(box);
    MessageRecorder* boxRecorder = AddRecorder(box);
    FixedSteps(60);
    // Stay can come again with each step of overlap, so runs are folded before comparing.
    EXPECT_EQ(Collapse(zoneRecorder->messages),
              (std::vector<std::string>{"OnTriggerEnter Box", "OnTriggerStay Box", "OnTriggerExit Box"}));
    EXPECT_EQ(Collapse(boxRecorder->messages),
              (std::vector<std::string>{"OnTriggerEnter Zone", "OnTriggerStay Zone", "OnTriggerExit Zone"}));
}

TEST_F(PhysicsTest, TriggersStillEnterWhileTimeIsStopped)
{
    GameObject* zone = MakeObject("Zone", Vector3f(0.0f, 0.0f, 0.0f));
    AddBox(zone, Vector3f(2.0f, 2.0f, 2.0f), true);
    MessageRecorder* zoneRecorder = AddRecorder(zone);
    GameObject* box = MakeObject("Box", Vector3f(0.0f, 0.0f, 0.0f));
    AddBox(box, Vector3f(0.5f, 0.5f, 0.5f));
    AddBody(box);
    // Finds the overlapping pair without advancing the body, which is why y is still 0 below
    // despite gravity.
    manager->SimulatePaused();
    EXPECT_EQ(zoneRecorder->messages, std::vector<std::string>{"OnTriggerEnter Box"});
    EXPECT_FLOAT_EQ(box->GetTransform().GetPosition().y, 0.0f);
}

// A body whose object has an enter/exit receiver: enter then exit, delivered to both sides in order.
TEST_F(PhysicsTest, CollisionMessagesGoToBothBodiesWithTheReceiverSide)
{
    GameObject* floor = MakeFloor();
    MessageRecorder* floorRecorder = AddRecorder(floor);
    GameObject* box = MakeObject("Box", Vector3f(0.0f, 1.0f, 0.0f));
    AddBox(box, Vector3f(1.0f, 1.0f, 1.0f));
    // Added before the body, so the actor has a receiver to take its contact group from when it is
    // made: wanted 2 gives group 1.
    MessageRecorder* boxRecorder = AddRecorder(box, 2);
    Rigidbody* body = AddBody(box);
    EXPECT_EQ(body->GetActor()->getGroup(), 1);
    // The box has 0.5 m to fall, about 0.32 s or 16 steps, so contact comes well within 40.
    FixedSteps(40);
    ASSERT_FALSE(boxRecorder->messages.empty());
    EXPECT_EQ(boxRecorder->messages[0], "OnCollisionEnter side 1");
    ASSERT_FALSE(floorRecorder->messages.empty());
    // The floor's recorder wants 0 and still hears, since the pair reports on account of the box.
    EXPECT_EQ(floorRecorder->messages[0], "OnCollisionEnter side 0");
    const CollisionRecord& record = boxRecorder->records[0];
    // Side 0 is the floor, which has no body, hence null; side 1 is the box.
    EXPECT_EQ(record.rigidbodies[0], nullptr);
    EXPECT_EQ(record.rigidbodies[1], body);
    EXPECT_EQ(record.colliders[0], floor->GetComponentPtrAtIndex(1));
    ASSERT_FALSE(record.contacts.empty());
    EXPECT_NEAR(record.contacts[0].normal.y, -1.0f, 1e-3f);
    EXPECT_LT(record.sumNormalForce.y, 0.0f); // on the first actor (the floor): the box presses it down
    // Enter and exit receivers get no stay messages.
    for (const std::string& m : boxRecorder->messages)
        EXPECT_EQ(m.find("OnCollisionStay"), std::string::npos);
    // At 6 m/s the box is about 0.5 m up after 5 steps, so the contact is over and exit is the
    // last message.
    body->SetVelocity(Vector3f(0.0f, 6.0f, 0.0f));
    FixedSteps(5);
    EXPECT_EQ(boxRecorder->messages.back(), "OnCollisionExit side 1");
}

TEST_F(PhysicsTest, StaticColliderTakesItsContactGroupFromItsReceivers)
{
    struct Case
    {
        int32_t wanted;
        int group;
    };
    // The two numberings are crossed: stay receivers (1) get group 2, enter and exit receivers (2)
    // get group 1, and 0 stays 0.
    for (Case c : {Case{1, 2}, Case{2, 1}, Case{0, 0}})
    {
        GameObject* wall = MakeObject("Wall", Vector3f(0.0f, 0.0f, 0.0f));
        BoxCollider* box = AddBox(wall, Vector3f(1.0f, 1.0f, 1.0f));
        // Added after the box, so the group of the existing actor has to change when a receiver
        // joins.
        AddRecorder(wall, c.wanted);
        EXPECT_EQ(box->GetShape()->getActor().getGroup(), c.group) << c.wanted;
    }
}

TEST_F(PhysicsTest, NewActorsTakeTheSolverIterationsAndDeepHierarchiesWarnOnce)
{
    GameObject* box = MakeObject("Box", Vector3f(0.0f, 0.0f, 0.0f));
    Rigidbody* body = AddBody(box);
    EXPECT_EQ(body->GetActor()->getSolverIterationCount(), 6u);
    LogCapture capture;
    Transform* parent = &box->GetTransform();
    GameObject* deepest = nullptr;
    // A chain of 70, each object the parent of the next. The root alone is in the object list, so
    // destroying it has to take the chain along.
    for (int i = 0; i < 70; ++i)
    {
        deepest = MakeObject("Nested", Vector3f(0.0f, 0.0f, 0.0f), parent);
        parent = &deepest->GetTransform();
    }
    // Adding a body at the bottom brings the depth of the chain into play; one body gives one
    // warning.
    AddBody(deepest);
    EXPECT_EQ(capture.Count("Too deep hierarchy to perform rigidbody ordering. Nested rigidbodies might look strange"),
              1);
}
} // namespace

namespace
{
// CompleteWriting comes before the return so that what the cursor still buffers is in bytes.
std::vector<uint8_t> WriteManager(PhysicsManager& physics)
{
    std::vector<uint8_t> bytes;
    MemoryCacheWriter writer(bytes);
    BinaryWriteTransfer transfer;
    transfer.GetCursor().Init(&writer);
    physics.VirtualRedirectTransfer(transfer);
    EXPECT_TRUE(transfer.GetCursor().CompleteWriting());
    return bytes;
}

void ReadManager(PhysicsManager& physics, const std::vector<uint8_t>& bytes)
{
    MemoryCacheReader reader(bytes);
    BinaryReadTransfer transfer;
    transfer.GetCursor().Init(&reader, 0, bytes.size());
    physics.VirtualRedirectTransfer(transfer);
    transfer.GetCursor().End();
}

// The solver count (6) followed by the ray-cast flag (1).
size_t SolverCountOffset(const std::vector<uint8_t>& bytes)
{
    // The number 6 as a little-endian int, then the flag's byte; the extra byte makes a chance
    // match less likely. It holds while the manager has those two values, so the offset must be
    // taken before the count is patched.
    const uint8_t pattern[] = {6, 0, 0, 0, 1};
    auto it = std::search(bytes.begin(), bytes.end(), std::begin(pattern), std::end(pattern));
    EXPECT_NE(it, bytes.end());
    return static_cast<size_t>(it - bytes.begin());
}

// Looks for the exact four bytes at any offset, so the value passed must be computed the same way
// as the one written.
bool HoldsFloat(const std::vector<uint8_t>& bytes, float value)
{
    uint8_t pattern[4];
    memcpy(pattern, &value, 4);
    return std::search(bytes.begin(), bytes.end(), std::begin(pattern), std::end(pattern)) != bytes.end();
}
} // namespace

// The SDK keeps the sleep velocities squared and the bounce threshold negated; the file holds the plain
// values, and the solver count is clamped to 1..100 when read.
TEST_F(PhysicsTest, ManagerSettingsGoThroughTheSDKAndTheSolverCountIsClamped)
{
    NxPhysicsSDK& sdk = *GetPhysicsSDK();
    sdk.setParameter(NX_DEFAULT_SLEEP_LIN_VEL_SQUARED, 0.09f);
    sdk.setParameter(NX_BOUNCE_THRESHOLD, -2.5f);
    // The file should hold the root of 0.09, about 0.3, and the bounce threshold with its sign
    // turned, 2.5.
    std::vector<uint8_t> bytes = WriteManager(*manager);
    EXPECT_TRUE(HoldsFloat(bytes, std::sqrt(0.09f)));
    EXPECT_TRUE(HoldsFloat(bytes, 2.5f));
    // Different values go into the SDK now, so that the old ones can come back just by reading the
    // file.
    sdk.setParameter(NX_DEFAULT_SLEEP_LIN_VEL_SQUARED, 1.0f);
    sdk.setParameter(NX_BOUNCE_THRESHOLD, -1.0f);
    const size_t offset = SolverCountOffset(bytes);
    struct Case
    {
        int32_t stored;
        int loaded;
    };
    // 0 is raised to 1, 500 cut to 100, and 7 passes. The offset stays valid because the patch
    // keeps the length.
    for (Case c : {Case{0, 1}, Case{500, 100}, Case{7, 7}})
    {
        memcpy(&bytes[offset], &c.stored, 4);
        ReadManager(*manager, bytes);
        EXPECT_EQ(manager->GetSolverIterationCount(), c.loaded) << c.stored;
    }
    // A tolerance, since the value was rooted for the file and squared again on reading.
    EXPECT_NEAR(sdk.getParameter(NX_DEFAULT_SLEEP_LIN_VEL_SQUARED), 0.09f, 1e-7f);
    EXPECT_FLOAT_EQ(sdk.getParameter(NX_BOUNCE_THRESHOLD), -2.5f);
    EXPECT_EQ(manager->GetLayerCollisionMatrix(), std::vector<uint32_t>(32, 0xFFFFFFFFu));
}

namespace
{
std::vector<std::string> Kinds(const std::vector<std::string>& messages)
{
    std::vector<std::string> kinds;
    for (const std::string& m : messages)
        if (kinds.empty() || kinds.back() != m)
            kinds.push_back(m);
    return kinds;
}
} // namespace

// A trigger on a child of a body: the child's object and the body's object both hear of the other body;
// the other body's object hears once per step.
TEST_F(PhysicsTest, TriggerOnAChildOfABodyReachesTheChildAndTheBody)
{
    GameObject* carrier = MakeObject("Carrier", Vector3f(0.0f, 0.0f, 0.0f));
    Rigidbody* carrierBody = AddBody(carrier);
    carrierBody->SetUseGravity(false);
    MessageRecorder* carrierRecorder = AddRecorder(carrier);
    GameObject* sensor = MakeObject("Sensor", Vector3f(0.0f, 0.0f, 0.0f), &carrier->GetTransform());
    AddBox(sensor, Vector3f(2.0f, 2.0f, 2.0f), true);
    MessageRecorder* sensorRecorder = AddRecorder(sensor);
    GameObject* visitor = MakeObject("Visitor", Vector3f(0.0f, 0.0f, 0.0f));
    AddBox(visitor, Vector3f(0.5f, 0.5f, 0.5f));
    AddBody(visitor)->SetUseGravity(false);
    MessageRecorder* visitorRecorder = AddRecorder(visitor);
    FixedSteps(1);
    EXPECT_EQ(sensorRecorder->messages, std::vector<std::string>{"OnTriggerEnter Visitor"});
    EXPECT_EQ(carrierRecorder->messages, std::vector<std::string>{"OnTriggerEnter Visitor"});
    // The name is that of the trigger's own object, the child, not of the body that carries it.
    EXPECT_EQ(visitorRecorder->messages, std::vector<std::string>{"OnTriggerEnter Sensor"});
}

// A solid child collider of a body entering a trigger: the body's object hears, the child's does not.
TEST_F(PhysicsTest, SolidChildColliderEnteringATriggerReachesOnlyTheBody)
{
    GameObject* zone = MakeObject("Zone", Vector3f(0.0f, 0.0f, 0.0f));
    AddBox(zone, Vector3f(4.0f, 4.0f, 4.0f), true);
    GameObject* carrier = MakeObject("Carrier", Vector3f(0.0f, 0.0f, 0.0f));
    AddBody(carrier)->SetUseGravity(false);
    MessageRecorder* carrierRecorder = AddRecorder(carrier);
    // Its offset of 0.5 keeps the part inside the 4 m zone from the start, so no exit is expected.
    GameObject* part = MakeObject("Part", Vector3f(0.5f, 0.0f, 0.0f), &carrier->GetTransform());
    AddBox(part, Vector3f(0.5f, 0.5f, 0.5f));
    MessageRecorder* partRecorder = AddRecorder(part);
    FixedSteps(3);
    EXPECT_EQ(Kinds(carrierRecorder->messages),
              (std::vector<std::string>{"OnTriggerEnter Zone", "OnTriggerStay Zone"}));
    EXPECT_TRUE(partRecorder->messages.empty());
}

// Deactivation moves the actor to the inactive-body scene and the collider's shape goes; activation brings
// both back, keeping the body's velocity. An interpolating body keeps no record while inactive.
TEST_F(PhysicsTest, DeactivationParksTheBodyInTheInactiveScene)
{
    GameObject* box = MakeObject("Box", Vector3f(0.0f, 5.0f, 0.0f));
    BoxCollider* collider = AddBox(box, Vector3f(1.0f, 1.0f, 1.0f));
    Rigidbody* body = AddBody(box);
    body->SetUseGravity(false);
    body->SetInterpolation(1);
    body->SetVelocity(Vector3f(1.0f, 0.0f, 0.0f));
    EXPECT_NE(body->GetInterpolationRecord(), nullptr);
    box->Deactivate(kNormalDeactivate);
    ASSERT_NE(body->GetActor(), nullptr);
    // The body still has an actor, now in the inactive scene, so its velocity has somewhere to
    // live until activation.
    EXPECT_EQ(&body->GetActor()->getScene(), GetInactiveScene());
    EXPECT_EQ(collider->GetShape(), nullptr);
    EXPECT_EQ(body->GetInterpolationRecord(), nullptr);
    box->Activate();
    ASSERT_NE(body->GetActor(), nullptr);
    EXPECT_EQ(&body->GetActor()->getScene(), GetMainScene());
    ASSERT_NE(collider->GetShape(), nullptr);
    EXPECT_EQ(collider->GetRigidbody(), body);
    EXPECT_NE(body->GetInterpolationRecord(), nullptr);
    EXPECT_FLOAT_EQ(body->GetVelocity().x, 1.0f);
}

// With the scene empty after a level, the main scene is made anew; materials get kit materials in it.
TEST_F(PhysicsTest, SceneResetAfterALevelKeepsTheMaterials)
{
    PhysicMaterial* material = MakeMaterial(0.3f, 0.4f, 1, 2);
    // A mark the new scene does not have (the new one may reuse the old one's address).
    GetMainScene()->setActorGroupPairFlags(4, 4, NX_NOTIFY_ON_TOUCH);
    PhysicsManager::ResetSceneAfterLevelLoad();
    EXPECT_EQ(GetMainScene()->getActorGroupPairFlags(4, 4), 0u);
    ASSERT_NE(material->GetKitMaterial(), nullptr);
    // The index the component reports must lead to its kit material in the new scene, or colliders
    // would refer to the wrong one.
    EXPECT_EQ(GetMainScene()->getMaterialFromIndex(static_cast<NxMaterialIndex>(material->GetMaterialIndex())),
              material->GetKitMaterial());
    NxMaterialDesc desc;
    material->GetKitMaterial()->saveToDesc(desc);
    EXPECT_FLOAT_EQ(desc.restitution, 0.4f);
    EXPECT_EQ(desc.restitutionCombineMode, NX_CM_MULTIPLY);
    // A scene that still holds a collider is kept.
    GameObject* wall = MakeObject("Wall", Vector3f(0.0f, 0.0f, 0.0f));
    AddBox(wall, Vector3f(1.0f, 1.0f, 1.0f));
    // Set again, as the first reset dropped it; this time its survival shows that the scene was
    // kept.
    GetMainScene()->setActorGroupPairFlags(4, 4, NX_NOTIFY_ON_TOUCH);
    PhysicsManager::ResetSceneAfterLevelLoad();
    EXPECT_EQ(GetMainScene()->getActorGroupPairFlags(4, 4), NxU32(NX_NOTIFY_ON_TOUCH));
    DestroyObjectImmediate(material, true);
}

// With the frame clock at the last fixed step (both 0 here), interpolation shows the pose from before the
// step; restoring puts the simulated pose back; a body moved by a script is left alone until its next step.
TEST_F(PhysicsTest, InterpolationBlendsFromThePoseBeforeTheStep)
{
    GameObject* box = MakeObject("Box", Vector3f(0.0f, 5.0f, 0.0f));
    AddBox(box, Vector3f(1.0f, 1.0f, 1.0f));
    Rigidbody* body = AddBody(box);
    body->SetUseGravity(false);
    body->SetInterpolation(1);
    body->SetVelocity(Vector3f(10.0f, 0.0f, 0.0f));
    FixedSteps(1);
    EXPECT_NEAR(box->GetTransform().GetPosition().x, 0.2f, 1e-5f);
    // The blend factor is 0 here, so the Transform goes back to x = 0 while the simulated 0.2 is
    // kept for restoring.
    manager->InterpolateBodies();
    EXPECT_NEAR(box->GetTransform().GetPosition().x, 0.0f, 1e-5f);
    manager->RestoreInterpolatedPoses();
    EXPECT_NEAR(box->GetTransform().GetPosition().x, 0.2f, 1e-5f);
    // Body and Transform are both put at 3; had the old record been used, the Transform would have
    // left 3.
    body->SetPosition(Vector3f(3.0f, 5.0f, 0.0f));
    box->GetTransform().SetPosition(Vector3f(3.0f, 5.0f, 0.0f));
    manager->InterpolateBodies();
    EXPECT_NEAR(box->GetTransform().GetPosition().x, 3.0f, 1e-5f);
}

namespace
{
// Fills root as well as returning the names, so callers can go on to check versions and flags.
// Just the direct children are listed, each as name:type; x, y and z of a vector are not.
std::vector<std::string> FieldNames(Object& object, TypeTree& root)
{
    GenerateTypeTree(object, root);
    std::vector<std::string> names;
    for (const TypeTree& child : root.m_Children)
        names.push_back(child.m_Name + ":" + child.m_Type);
    return names;
}
} // namespace

// The order is that of the stored bytes, so a moved, renamed or retyped field shows up here as a
// changed file layout.
TEST_F(PhysicsTest, TypeTreesListTheFieldsInFileOrder)
{
    GameObject* box = MakeObject("Box", Vector3f(0.0f, 0.0f, 0.0f));
    Rigidbody* body = AddBody(box);
    TypeTree bodyTree;
    EXPECT_EQ(FieldNames(*body, bodyTree),
              (std::vector<std::string>{"m_GameObject:PPtr<GameObject>", "m_Mass:float", "m_Drag:float",
                                        "m_AngularDrag:float", "m_UseGravity:bool", "m_IsKinematic:bool",
                                        "m_Interpolate:UInt8", "m_Constraints:int", "m_CollisionDetection:int"}));
    EXPECT_EQ(bodyTree.m_Version, 2);
    EXPECT_EQ(TypeTree::FindChildByPath(bodyTree, "m_Constraints")->m_MetaFlag, 0x400001);

    TypeTree colliderTree;
    EXPECT_EQ(FieldNames(*AddBox(box, Vector3f(1.0f, 1.0f, 1.0f)), colliderTree),
              (std::vector<std::string>{"m_GameObject:PPtr<GameObject>", "m_Material:PPtr<PhysicMaterial>",
                                        "m_IsTrigger:bool", "m_Enabled:bool", "m_Size:Vector3f", "m_Center:Vector3f"}));
    EXPECT_EQ(colliderTree.m_Version, 2);
    EXPECT_EQ(TypeTree::FindChildByPath(colliderTree, "m_Size")->m_MetaFlag, 0x800 | 0x200000);
    // 0x4000 marks the alignment that follows the field.
    EXPECT_EQ(TypeTree::FindChildByPath(colliderTree, "m_Enabled")->m_MetaFlag, 0x101 | 0x4000);

    PhysicMaterial* material = MakeMaterial(0.4f, 0.0f, 0, 0);
    TypeTree materialTree;
    EXPECT_EQ(
        FieldNames(*material, materialTree),
        (std::vector<std::string>{"m_Name:string", "dynamicFriction:float", "staticFriction:float", "bounciness:float",
                                  "frictionCombine:int", "bounceCombine:int", "frictionDirection2:Vector3f",
                                  "dynamicFriction2:float", "staticFriction2:float"}));
    DestroyObjectImmediate(material, true);

    TypeTree managerTree;
    EXPECT_EQ(FieldNames(*manager, managerTree),
              (std::vector<std::string>{"m_Gravity:Vector3f", "m_DefaultMaterial:PPtr<PhysicMaterial>",
                                        "m_BounceThreshold:float", "m_SleepVelocity:float",
                                        "m_SleepAngularVelocity:float", "m_MaxAngularVelocity:float",
                                        "m_MinPenetrationForPenalty:float", "m_SolverIterationCount:int",
                                        "m_RaycastsHitTriggers:bool", "m_LayerCollisionMatrix:vector"}));
    EXPECT_EQ(TypeTree::FindChildByPath(managerTree, "m_Gravity")->m_MetaFlag, 0x800 | 0x200000);
}

// The other colliders and the constant force: fields after their base's, in file order, with versions.
TEST_F(PhysicsTest, ColliderAndConstantForceTypeTreesListTheirFieldsInFileOrder)
{
    // The base part shared by the colliders below; each case appends its own fields after it.
    const std::vector<std::string> colliderFields{"m_GameObject:PPtr<GameObject>", "m_Material:PPtr<PhysicMaterial>",
                                                  "m_IsTrigger:bool", "m_Enabled:bool"};
    struct Case
    {
        Object* object;
        std::vector<std::string> own;
        int version;
    };
    GameObject* holder = MakeObject("Holder", Vector3f(0.0f, 0.0f, 0.0f));
    const Case cases[] = {
        {AddComponent<SphereCollider>(holder), {"m_Radius:float", "m_Center:Vector3f"}, 2},
        {AddComponent<CapsuleCollider>(MakeObject("Capsule", Vector3f(0.0f, 0.0f, 0.0f))),
         {"m_Radius:float", "m_Height:float", "m_Direction:int", "m_Center:Vector3f"},
         1},
        {AddComponent<RaycastCollider>(MakeObject("Probe", Vector3f(0.0f, 0.0f, 0.0f))),
         {"m_Center:Vector3f", "m_Length:float"},
         1},
    };
    for (const Case& c : cases)
    {
        TypeTree tree;
        std::vector<std::string> expected = colliderFields;
        expected.insert(expected.end(), c.own.begin(), c.own.end());
        EXPECT_EQ(FieldNames(*c.object, tree), expected) << c.own[0];
        EXPECT_EQ(tree.m_Version, c.version) << c.own[0];
    }
    TypeTree forceTree;
    EXPECT_EQ(FieldNames(*AddComponent<ConstantForce>(holder), forceTree),
              (std::vector<std::string>{"m_GameObject:PPtr<GameObject>", "m_Enabled:UInt8", "m_Force:Vector3f",
                                        "m_RelativeForce:Vector3f", "m_Torque:Vector3f", "m_RelativeTorque:Vector3f"}));
    EXPECT_EQ(TypeTree::FindChildByPath(forceTree, "m_Torque")->m_MetaFlag, 0x200000);
}

// Root motion on a kinematic body moves it by the delta and takes the rotation; a consumed record is left.
TEST_F(PhysicsTest, RootMotionMovesAKinematicBodyOnce)
{
    GameObject* box = MakeObject("Box", Vector3f(1.0f, 2.0f, 3.0f));
    Rigidbody* body = AddBody(box);
    body->SetIsKinematic(true);
    RootMotionData motion;
    motion.deltaPosition = Vector3f(0.5f, 0.0f, 0.0f);
    motion.targetRotation = Quaternionf(0.0f, 0.70710678f, 0.0f, 0.70710678f);
    MessageData data;
    // The message carries a pointer, so the receiver can set consumed in this very object, and a
    // second send sees it.
    data.SetPointer(kMessageDataRootMotion, &motion);
    // 1 + 0.5 = 1.5 along x; the rotation is taken as given, a quarter turn about y.
    box->SendNativeMessage(kAnimatorMoveBuiltin, data);
    EXPECT_EQ(motion.consumed, 1);
    EXPECT_NEAR(body->GetPosition().x, 1.5f, 1e-5f);
    EXPECT_NEAR(body->GetRotation().y, 0.70710678f, 1e-5f);
    // Sent again with consumed at 1: applying it once more would give 2.0.
    box->SendNativeMessage(kAnimatorMoveBuiltin, data);
    EXPECT_NEAR(body->GetPosition().x, 1.5f, 1e-5f);
}

// A dynamic body takes the motion as velocity: x and z from the delta times the current inverse step (1
// outside a frame), y blended by the gravity weight (1: the body's own vertical velocity).
TEST_F(PhysicsTest, RootMotionGivesADynamicBodyItsVelocity)
{
    GameObject* box = MakeObject("Box", Vector3f(0.0f, 2.0f, 0.0f));
    Rigidbody* body = AddBody(box);
    body->SetVelocity(Vector3f(0.0f, -3.0f, 0.0f));
    RootMotionData motion;
    motion.deltaPosition = Vector3f(0.1f, 0.5f, 0.0f);
    // With weight 1 the 0.5 in the delta's y is ignored and the body keeps falling at -3.
    motion.gravityWeight = 1.0f;
    MessageData data;
    data.SetPointer(kMessageDataRootMotion, &motion);
    box->SendNativeMessage(kAnimatorMoveBuiltin, data);
    // Read from the time manager so the test does not depend on the current step; the check for a
    // positive value keeps the x comparison meaningful.
    const float inverseStep = GetTimeManager().GetInvDeltaTime();
    ASSERT_GT(inverseStep, 0.0f);
    EXPECT_NEAR(body->GetVelocity().x, 0.1f * inverseStep, 1e-4f);
    EXPECT_NEAR(body->GetVelocity().y, -3.0f, 1e-5f);
}

namespace
{
// Two trigger boxes, each on its own kinematic body (a hero's strike box and a target, as the battle's
// figures carry them), on layers the matrix lets meet: the pair reports enter to both sides; the same pair
// on layers the matrix keeps apart reports nothing, and so do two triggers of which neither is on a body. A strike box that stays in contact reports once; its
// collider switched off and on again (a strike re-armed) reports a second enter.
TEST_F(PhysicsTest, KinematicTriggerPairsReportByTheMatrixAndAgainWhenReArmed)
{
    // Meeting layers with bodies; layers kept apart; meeting layers without bodies. The first case
    // alone expects messages.
    const struct
    {
        int strikeLayer, targetLayer;
        bool bodies, meets;
    } cases[] = {{9, 10, true, true}, {9, 11, true, false}, {9, 10, false, false}};
    for (const auto& c : cases)
    {
        TearDown();
        SetUp();
        std::vector<uint32_t> matrix(32, 0xFFFFFFFFu);
        matrix[9] = 1u << 10; // layer 9 meets only layer 10 (the smaller layer's row decides)
        manager->SetLayerCollisionMatrix(matrix);
        // 3 m from the target, so the steps before the move have to stay silent.
        GameObject* strike = MakeObject("Strike", Vector3f(-3.0f, 0.0f, 0.0f));
        strike->SetLayer(c.strikeLayer);
        BoxCollider* strikeBox = AddBox(strike, Vector3f(1.0f, 1.0f, 1.0f), true);
        if (c.bodies)
        {
            Rigidbody* strikeBody = AddBody(strike);
            strikeBody->SetIsKinematic(true);
            strikeBody->SetUseGravity(false);
        }
        MessageRecorder* strikeRecorder = AddRecorder(strike);
        GameObject* target = MakeObject("Target", Vector3f(0.0f, 0.0f, 0.0f));
        target->SetLayer(c.targetLayer);
        AddBox(target, Vector3f(1.0f, 1.0f, 1.0f), true);
        if (c.bodies)
        {
            Rigidbody* targetBody = AddBody(target);
            targetBody->SetIsKinematic(true);
            targetBody->SetUseGravity(false);
        }
        MessageRecorder* targetRecorder = AddRecorder(target);
        FixedSteps(2);
        EXPECT_TRUE(targetRecorder->messages.empty()) << c.targetLayer;
        // 0.2 m from the target's centre the 1 m boxes overlap by 0.8 m. The Transform is moved,
        // and the step takes a kinematic body along.
        strike->GetTransform().SetPosition(Vector3f(0.2f, 0.0f, 0.0f));
        FixedSteps(3);
        // rfind with start 0 matches just at the beginning of the text, so stay and exit messages
        // are not counted.
        auto enters = [](const MessageRecorder* r) {
            int n = 0;
            for (const std::string& m : r->messages)
                n += m.rfind("OnTriggerEnter", 0) == 0 ? 1 : 0;
            return n;
        };
        EXPECT_EQ(enters(targetRecorder), c.meets ? 1 : 0) << c.targetLayer;
        EXPECT_EQ(enters(strikeRecorder), c.meets ? 1 : 0) << c.targetLayer;
        if (c.meets)
        {
            EXPECT_EQ(targetRecorder->messages.front(), "OnTriggerEnter Strike");
            // Disabling removes the shape, so the pair ends; one step lets that take effect.
            // Enabling makes a new shape, and the overlap counts as a fresh enter.
            strikeBox->SetEnabled(false);
            FixedSteps(1);
            strikeBox->SetEnabled(true);
            FixedSteps(2);
            EXPECT_EQ(enters(targetRecorder), 2);
        }
    }
}
} // namespace
