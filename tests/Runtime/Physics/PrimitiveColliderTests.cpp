// The box, sphere, capsule and raycast colliders: kit dimensions under scale, poses, resizing and moving,
// bounds, mass refresh and the serialized layout.
#include <cmath>
#include <cstring>

#include "PhysicsFixtures.h"
#include "Platform/Physics/NxPhysics.h"
#include "Runtime/GameObjects/GameObjectServices.h"
#include "Runtime/Physics/PhysicsQueries.h"
#include "tests/support/LogCapture.h"
#include "tests/support/ObjectBytes.h"
#include "tests/support/LoggedErrors.h"

namespace
{
// Reads the dimensions held by the kit shape instead of the size stored on the collider, so a test
// sees what the simulation works with. The cast is unchecked and the shape pointer is
// dereferenced, so pass only a box collider that already has a shape.
const NxBoxShapeDesc& BoxDesc(Collider& collider)
{
    return static_cast<const NxBoxShapeDesc&>(collider.GetShape()->desc());
}
// Same contract as BoxDesc: the collider must be a sphere with a live shape.
const NxSphereShapeDesc& SphereDesc(Collider& collider)
{
    return static_cast<const NxSphereShapeDesc&>(collider.GetShape()->desc());
}
// Works for a RaycastCollider too, because its kit shape is also described as a capsule; the probe
// test below relies on that.
const NxCapsuleShapeDesc& CapsuleDesc(Collider& collider)
{
    return static_cast<const NxCapsuleShapeDesc&>(collider.GetShape()->desc());
}

// The offset of the first 4-byte run equal to the float, searching from start.
size_t FindFloat(const std::vector<uint8_t>& bytes, float value, size_t start = 0)
{
    // Writing the bound as i + 4 <= size keeps it correct for buffers shorter than four bytes,
    // where size - 4 would wrap around. The step is one byte, so a match may be unaligned and
    // callers that need a field boundary must check it.
    for (size_t i = start; i + 4 <= bytes.size(); ++i)
    {
        float f;
        // Copied out instead of read through a float pointer, since the address may not be aligned
        // for a float.
        std::memcpy(&f, &bytes[i], 4);
        // Exact equality, so the value searched for must survive the float round trip unchanged,
        // and a NaN would never match.
        if (f == value)
            return i;
    }
    // Not found is reported as the buffer size, one past the last valid index, so check the result
    // before indexing with it.
    return bytes.size();
}
} // namespace

TEST_F(PhysicsTest, BoxHalfExtentsFollowTheLossyScaleWithoutSign)
{
    GameObject* object = MakeObject("Box", Vector3f(0.0f, 0.0f, 0.0f));
    // The scale is set before the collider exists, so the first checks cover creation under scale
    // and the later ones cover updates to a live shape.
    object->GetTransform().SetLocalScale(Vector3f(2.0f, -1.0f, 1.0f));
    BoxCollider* box = AddBox(object, Vector3f(1.0f, 2.0f, 3.0f));
    ASSERT_NE(box->GetShape(), nullptr);
    // Each half extent is size times absolute scale over two: 1 x 2 / 2 = 1, 2 x |-1| / 2 = 1 and
    // 3 x 1 / 2 = 1.5.
    EXPECT_FLOAT_EQ(BoxDesc(*box).dimensions.x, 1.0f);
    EXPECT_FLOAT_EQ(BoxDesc(*box).dimensions.y, 1.0f);
    EXPECT_FLOAT_EQ(BoxDesc(*box).dimensions.z, 1.5f);
    // Resizing keeps the same shape.
    NxShape* shape = box->GetShape();
    // The old scale (2, -1, 1) still applies, giving 4 x 2 / 2 = 4 along x and 4 x 1 / 2 = 2 along
    // y.
    box->SetSize(Vector3f(4.0f, 4.0f, 4.0f));
    EXPECT_EQ(box->GetShape(), shape);
    EXPECT_FLOAT_EQ(BoxDesc(*box).dimensions.x, 4.0f);
    EXPECT_FLOAT_EQ(BoxDesc(*box).dimensions.y, 2.0f);
    // A scale change resizes it.
    object->GetTransform().SetLocalScale(Vector3f(1.0f, 1.0f, 1.0f));
    // No collider call comes between the scale change and this read, so the Transform change alone
    // must reach the shape: 4 x 1 / 2 = 2.
    EXPECT_FLOAT_EQ(BoxDesc(*box).dimensions.x, 2.0f);
}

TEST_F(PhysicsTest, SphereRadiusTakesTheLargestScaleAndNeverFallsBelowTheMinimum)
{
    struct Case
    {
        float radius;
        Vector3f scale;
        float kitRadius;
    };
    // The largest scale is picked by absolute value: 0.5 x 3 = 1.5, then 0.5 x |-4| = 2 although
    // the other axes are 1. A zero radius is raised to 1e-5 in the kit shape.
    const Case cases[] = {
        {0.5f, Vector3f(1.0f, 3.0f, 2.0f), 1.5f},
        {0.5f, Vector3f(-4.0f, 1.0f, 1.0f), 2.0f},
        {0.0f, Vector3f(1.0f, 1.0f, 1.0f), 1e-5f},
    };
    for (const Case& c : cases)
    {
        GameObject* object = MakeObject("Ball", Vector3f(0.0f, 0.0f, 0.0f));
        object->GetTransform().SetLocalScale(c.scale);
        auto* sphere = AddComponent<SphereCollider>(object, [&](SphereCollider& s) { s.SetRadius(c.radius); });
        ASSERT_NE(sphere->GetShape(), nullptr) << c.radius;
        EXPECT_FLOAT_EQ(SphereDesc(*sphere).radius, c.kitRadius) << c.radius;
        // The y axis is never the largest scale in the second case, so this also proves that the
        // bounds use the common radius and not the scale of their own axis.
        EXPECT_FLOAT_EQ(sphere->GetBounds().GetExtent().y, c.kitRadius) << c.radius;
    }
}

// The kit height counts only the straight part between the caps: height times y scale, less twice
// the scaled radius, with 1e-5 as the lower limit.
TEST_F(PhysicsTest, CapsuleKitHeightIsTheFullHeightLessBothCaps)
{
    struct Case
    {
        float radius, height;
        Vector3f scale;
        float kitRadius, kitHeight;
    };
    // In the third case the radius is 0.5 x 3 = 1.5 and the height 3 x 2 - 2 x 1.5 = 3. In the
    // last one the radius grows to 2, so 1 - 4 would be negative and the limit 1e-5 takes over.
    const Case cases[] = {
        {0.5f, 1.0f, Vector3f(1.0f, 1.0f, 1.0f), 0.5f, 1e-5f}, // the caps touch
        {0.5f, 3.0f, Vector3f(1.0f, 1.0f, 1.0f), 0.5f, 2.0f},
        {0.5f, 3.0f, Vector3f(1.0f, 2.0f, 3.0f), 1.5f, 3.0f}, // radius from the larger of x and z
        {0.5f, 1.0f, Vector3f(4.0f, 1.0f, 1.0f), 2.0f, 1e-5f},
    };
    for (const Case& c : cases)
    {
        GameObject* object = MakeObject("Capsule", Vector3f(0.0f, 0.0f, 0.0f));
        object->GetTransform().SetLocalScale(c.scale);
        auto* capsule = AddComponent<CapsuleCollider>(object,
                                                      [&](CapsuleCollider& s)
                                                      {
                                                          s.SetRadius(c.radius);
                                                          s.SetHeight(c.height);
                                                      });
        ASSERT_NE(capsule->GetShape(), nullptr);
        EXPECT_FLOAT_EQ(CapsuleDesc(*capsule).radius, c.kitRadius) << c.height;
        EXPECT_FLOAT_EQ(CapsuleDesc(*capsule).height, c.kitHeight) << c.height;
    }
}

// Direction 1 (the default) leaves the kit capsule standing along Y: its bounds are 0.5 wide and 1.5 high.
TEST_F(PhysicsTest, CapsuleBoundsCoverBothCapsAlongItsDirection)
{
    GameObject* object = MakeObject("Capsule", Vector3f(1.0f, 2.0f, 3.0f));
    // Only the height is set, so the expected 0.5 across comes from the default radius. Half of
    // the full height 3 gives the 1.5 along y, caps included.
    auto* capsule = AddComponent<CapsuleCollider>(object, [](CapsuleCollider& s) { s.SetHeight(3.0f); });
    EXPECT_EQ(capsule->GetDirection(), 1);
    const AABB bounds = capsule->GetBounds();
    EXPECT_NEAR(bounds.GetCenter().x, 1.0f, 1e-5f);
    EXPECT_NEAR(bounds.GetCenter().y, 2.0f, 1e-5f);
    EXPECT_NEAR(bounds.GetExtent().x, 0.5f, 1e-5f);
    EXPECT_NEAR(bounds.GetExtent().y, 1.5f, 1e-5f);
    EXPECT_NEAR(bounds.GetExtent().z, 0.5f, 1e-5f);
}

// The direction comes only from the file: radius, height and direction follow one another as 32-bit
// values after the collider fields, then the centre.
TEST_F(PhysicsTest, CapsuleDirectionFromTheFileTurnsItsAxis)
{
    GameObject* object = MakeObject("Capsule", Vector3f(0.0f, 0.0f, 0.0f));
    auto* capsule = AddComponent<CapsuleCollider>(object,
                                                  [](CapsuleCollider& s)
                                                  {
                                                      // The values double as markers to search for in the
                                                      // bytes. They differ from one another and are exact
                                                      // in binary, so FindFloat can match them by
                                                      // equality.
                                                      s.SetRadius(0.25f);
                                                      s.SetHeight(3.0f);
                                                      s.SetCenter(Vector3f(7.0f, 8.0f, 9.0f));
                                                  });
    std::vector<uint8_t> bytes = WriteObjectBytes(*capsule);
    const size_t radiusAt = FindFloat(bytes, 0.25f);
    // The search moves byte by byte, so this rules out a chance match that straddles two fields.
    ASSERT_EQ(radiusAt % 4, 0u);
    // Searching from the radius onwards keeps an equal value in the earlier collider fields from
    // being taken for the height.
    EXPECT_EQ(FindFloat(bytes, 3.0f, radiusAt), radiusAt + 4);
    int32_t direction;
    std::memcpy(&direction, &bytes[radiusAt + 8], 4);
    EXPECT_EQ(direction, 1);
    EXPECT_EQ(FindFloat(bytes, 7.0f, radiusAt), radiusAt + 12);
    // Radius, height and direction take 4 bytes each and the centre 12, so 24 bytes from the
    // radius must end the object. A field added after the centre fails here.
    EXPECT_EQ(bytes.size(), radiusAt + 24);

    direction = 0;
    // Patches the direction in place and leaves every other byte as written, so the reload differs
    // in this one value.
    std::memcpy(&bytes[radiusAt + 8], &direction, 4);
    ReadObjectBytes(*capsule, bytes);
    // Must follow the read, which brings in the new direction; the bounds below then have to show
    // the turned axis.
    capsule->AwakeAfterLoad(0);
    EXPECT_EQ(capsule->GetDirection(), 0);
    capsule->SetCenter(Vector3f(0.0f, 0.0f, 0.0f));
    const AABB bounds = capsule->GetBounds();
    // With the axis along x, half the height 3 / 2 = 1.5 now lies along x and y keeps only the
    // radius 0.25.
    EXPECT_NEAR(bounds.GetExtent().x, 1.5f, 1e-5f);
    EXPECT_NEAR(bounds.GetExtent().y, 0.25f, 1e-5f);
}

// Length 2 and centre (0,1,0): the probe runs from the Transform origin down to y = -2.
TEST_F(PhysicsTest, RaycastColliderRunsDownFromItsCentreMinusHalfItsLength)
{
    GameObject* object = MakeObject("Probe", Vector3f(0.0f, 0.0f, 0.0f));
    auto* probe = AddComponent<RaycastCollider>(object,
                                                [](RaycastCollider& s)
                                                {
                                                    s.SetLength(2.0f);
                                                    s.SetCenter(Vector3f(0.0f, 1.0f, 0.0f));
                                                    // Set during preparation because the radius depends
                                                    // on it: 0.05 for a trigger against 1e-5 for the
                                                    // solid probe at the end.
                                                    s.SetIsTrigger(true);
                                                });
    ASSERT_NE(probe->GetShape(), nullptr);
    EXPECT_FLOAT_EQ(CapsuleDesc(*probe).radius, 0.05f);
    // The whole length is passed on; no caps are subtracted as they are for a CapsuleCollider.
    EXPECT_FLOAT_EQ(CapsuleDesc(*probe).height, 2.0f);
    // The pose is 1 - 2 / 2 = 0, which is the top end of the probe and not its middle.
    EXPECT_NEAR(probe->GetShape()->getGlobalPose().t.y, 0.0f, 1e-6f);
    struct Case
    {
        float y;
        bool hit;
    };
    // Heights on both sides of each end. A hit at 0.5 would mean that the shape was centred on its
    // pose, and -2.5 lies below the lower end at -2.
    for (const Case& c : {Case{-1.0f, true}, Case{-1.9f, true}, Case{0.5f, false}, Case{-2.5f, false}})
    {
        RaycastHit hit;
        EXPECT_EQ(
            RaycastClosest(Ray(Vector3f(-5.0f, c.y, 0.0f), Vector3f(1.0f, 0.0f, 0.0f)), hit, 0xFFFFFFFFu, INFINITY),
            c.hit)
            << c.y;
        if (c.hit)
        {
            // The ray starts at x = -5 and meets the side of the probe at x = -0.05, hence 5 -
            // 0.05 = 4.95.
            EXPECT_NEAR(hit.distance, 4.95f, 1e-4f) << c.y;
        }
    }
    // Not a trigger at creation: the thinnest radius.
    GameObject* other = MakeObject("Solid probe", Vector3f(0.0f, 0.0f, 0.0f));
    auto* solid = AddComponent<RaycastCollider>(other);
    EXPECT_FLOAT_EQ(CapsuleDesc(*solid).radius, 1e-5f);
    EXPECT_FLOAT_EQ(CapsuleDesc(*solid).height, 1.0f);
}

// The centre of a box on the body's own GameObject moves the body's centre of mass; moving the Transform
// moves the whole body instead.
TEST_F(PhysicsTest, BoxCentreOnTheBodyRefreshesItsMass)
{
    GameObject* object = MakeObject("Crate", Vector3f(0.0f, 5.0f, 0.0f));
    BoxCollider* box = AddBox(object, Vector3f(1.0f, 1.0f, 1.0f));
    // The body arrives after the box, so the box must be taken over by it, which the next check
    // confirms before anything is measured.
    Rigidbody* body = AddBody(object);
    ASSERT_EQ(box->GetRigidbody(), body);
    EXPECT_NEAR(body->GetActor()->getCMassLocalPosition().x, 0.0f, 1e-6f);
    box->SetCenter(Vector3f(2.0f, 0.0f, 0.0f));
    EXPECT_NEAR(box->GetShape()->getLocalPose().t.x, 2.0f, 1e-6f);
    // The box is the body's only shape, so the centre of mass must land on the box centre.
    EXPECT_NEAR(body->GetActor()->getCMassLocalPosition().x, 2.0f, 1e-5f);
    // Shape pose and centre of mass are local to the actor, so both must still read 2 after the
    // move.
    object->GetTransform().SetPosition(Vector3f(3.0f, 5.0f, 0.0f));
    EXPECT_NEAR(body->GetActor()->getCMassLocalPosition().x, 2.0f, 1e-5f);
    EXPECT_NEAR(box->GetShape()->getLocalPose().t.x, 2.0f, 1e-6f);
}

// A static box follows its Transform with its centre turned by the rotation.
TEST_F(PhysicsTest, StaticBoxFollowsItsTransformWithItsCentre)
{
    GameObject* object = MakeObject("Wall", Vector3f(1.0f, 0.0f, 0.0f));
    BoxCollider* box = AddBox(object, Vector3f(1.0f, 1.0f, 1.0f));
    box->SetCenter(Vector3f(0.0f, 0.0f, 2.0f));
    EXPECT_NEAR(box->GetShape()->getGlobalPose().t.z, 2.0f, 1e-6f);
    // 90 degrees about Y turns local +Z onto world +X.
    object->GetTransform().SetRotation(Quaternionf(0.0f, 0.70710677f, 0.0f, 0.70710677f));
    // Read without a simulation step in between. The centre (0, 0, 2) turns into (2, 0, 0), and
    // the position x = 1 brings it to 3.
    const NxMat34 pose = box->GetShape()->getGlobalPose();
    EXPECT_NEAR(pose.t.x, 3.0f, 1e-5f);
    EXPECT_NEAR(pose.t.z, 0.0f, 1e-5f);
}

TEST_F(PhysicsTest, ResetFromContextWithoutRendererTakesTheResetValues)
{
    GameObject* object = MakeObject("Ball", Vector3f(0.0f, 0.0f, 0.0f));
    auto* sphere = AddComponent<SphereCollider>(object,
                                                [](SphereCollider& s)
                                                {
                                                    s.SetRadius(3.0f);
                                                    s.SetCenter(Vector3f(1.0f, 1.0f, 1.0f));
                                                });
    sphere->ResetFromContext();
    EXPECT_FLOAT_EQ(sphere->GetRadius(), 0.5f);
    // The reset must reach the live kit shape as well as the stored radius.
    EXPECT_FLOAT_EQ(SphereDesc(*sphere).radius, 0.5f);
    EXPECT_EQ(sphere->GetCenter(), Vector3f(0.0f, 0.0f, 0.0f));
}

// Zero sizes are accepted and a negative size is taken by its absolute value, with no message.
TEST_F(PhysicsTest, ZeroAndNegativeBoxSizesMakeAShape)
{
    LogCapture capture;
    for (const Vector3f& size : {Vector3f(0.0f, 0.0f, 0.0f), Vector3f(-1.0f, 1.0f, 1.0f)})
    {
        GameObject* object = MakeObject("Box", Vector3f(0.0f, 0.0f, 0.0f));
        BoxCollider* box = AddBox(object, size);
        ASSERT_NE(box->GetShape(), nullptr) << size.x;
        // A zero size stays exactly 0 here, unlike the sphere radius, which has a minimum.
        EXPECT_FLOAT_EQ(BoxDesc(*box).dimensions.x, std::fabs(size.x) * 0.5f);
    }
    EXPECT_EQ(capture.Text(), "");
}

// A size, radius, height, length or centre that is not finite is refused with the message, the stored
// value stays, and the body carrying the shapes falls one step of gravity with a finite Transform.
TEST_F(PhysicsTest, NonFiniteColliderValuesAreRefusedAndTheBodyStaysFinite)
{
    // The errors this test provokes, each by its text.
    ExpectLoggedError("Invalid parameter because it was infinity or nan.", 30);
    const std::string message = LogCapture::FormatEntry("Invalid parameter because it was infinity or nan.");
    struct Colliders
    {
        BoxCollider* box;
        SphereCollider* sphere;
        CapsuleCollider* capsule;
        RaycastCollider* ray;
    };
    struct Case
    {
        const char* name;
        // A plain function pointer, so the lambdas in the table cannot capture and receive the
        // colliders and the bad value as arguments.
        void (*apply)(Colliders&, float bad);
    };
    // Ten cases times three bad values make the 30 errors expected above, so a new row must raise
    // that count by three. The last row spoils all three components yet may log only one message.
    const Case cases[] = {
        {"box size x", [](Colliders& c, float v) { c.box->SetSize(Vector3f(v, 1.0f, 1.0f)); }},
        {"box size z", [](Colliders& c, float v) { c.box->SetSize(Vector3f(1.0f, 1.0f, v)); }},
        {"box centre", [](Colliders& c, float v) { c.box->SetCenter(Vector3f(0.0f, v, 0.0f)); }},
        {"sphere radius", [](Colliders& c, float v) { c.sphere->SetRadius(v); }},
        {"sphere centre", [](Colliders& c, float v) { c.sphere->SetCenter(Vector3f(v, 0.0f, 0.0f)); }},
        {"capsule radius", [](Colliders& c, float v) { c.capsule->SetRadius(v); }},
        {"capsule height", [](Colliders& c, float v) { c.capsule->SetHeight(v); }},
        {"capsule centre", [](Colliders& c, float v) { c.capsule->SetCenter(Vector3f(0.0f, 0.0f, v)); }},
        {"ray length", [](Colliders& c, float v) { c.ray->SetLength(v); }},
        {"ray centre", [](Colliders& c, float v) { c.ray->SetCenter(Vector3f(v, v, v)); }},
    };
    for (const Case& c : cases)
        for (float bad : {NAN, INFINITY, -INFINITY})
        {
            GameObject* object = MakeObject("Body", Vector3f(0.0f, 10.0f, 0.0f));
            // The initialisers follow the field order of Colliders. The sphere is given a centre
            // other than zero, so a refusal that reset the centre would be noticed.
            Colliders colliders{AddBox(object, Vector3f(1.0f, 1.0f, 1.0f)),
                                AddComponent<SphereCollider>(object, [](SphereCollider& s)
                                                             { s.SetCenter(Vector3f(1.0f, 0.0f, 0.0f)); }),
                                AddComponent<CapsuleCollider>(object), AddComponent<RaycastCollider>(object)};
            AddBody(object);
            // Opened after the setup, so the text compared below holds only what the one setter
            // call logs.
            LogCapture capture;
            c.apply(colliders, bad);
            EXPECT_EQ(capture.Text(), message) << c.name << " " << bad;
            // All values of all four colliders are checked in every case, so a refused call may
            // not disturb a neighbour either.
            EXPECT_EQ(colliders.box->GetSize(), Vector3f(1.0f, 1.0f, 1.0f)) << c.name;
            EXPECT_EQ(colliders.box->GetCenter(), Vector3f(0.0f, 0.0f, 0.0f)) << c.name;
            EXPECT_FLOAT_EQ(BoxDesc(*colliders.box).dimensions.x, 0.5f) << c.name;
            EXPECT_EQ(colliders.sphere->GetRadius(), 0.5f) << c.name;
            EXPECT_EQ(colliders.sphere->GetCenter(), Vector3f(1.0f, 0.0f, 0.0f)) << c.name;
            EXPECT_FLOAT_EQ(SphereDesc(*colliders.sphere).radius, 0.5f) << c.name;
            EXPECT_EQ(colliders.capsule->GetRadius(), 0.5f) << c.name;
            EXPECT_EQ(colliders.capsule->GetHeight(), 1.0f) << c.name;
            EXPECT_EQ(colliders.capsule->GetCenter(), Vector3f(0.0f, 0.0f, 0.0f)) << c.name;
            EXPECT_EQ(colliders.ray->GetLength(), 1.0f) << c.name;
            EXPECT_EQ(colliders.ray->GetCenter(), Vector3f(0.0f, 0.0f, 0.0f)) << c.name;

            FixedSteps(1);
            ExpectOneStepOfFreeFall(*object, std::string(c.name) + " " + std::to_string(bad));
            // The body is removed so it cannot meet the next one, made at the same place. pop_back
            // then drops the last list entry, which relies on no other object being made in this
            // loop body.
            DestroyObjectImmediate(object, true);
            objects.pop_back();
        }
}
