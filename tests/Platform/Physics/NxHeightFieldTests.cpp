// Height fields in the physics kit: descriptions refused as the kit refuses them, ray casts against heights
// worked out by hand, a ball resting on a plateau with its contact report, and a ball rolling down into a
// valley. Stepped at a fixed 0.02 s.
#include <gtest/gtest.h>

#include <cmath>
#include <memory>
#include <vector>

#include "Platform/Physics/NxPhysics.h"

namespace height_field_tests
{
constexpr float kStep = 0.02f;

struct SDKDeleter
{
    void operator()(NxPhysicsSDK* sdk) const { sdk->release(); }
};

struct RecordingContacts : NxUserContactReport
{
    std::vector<NxContactPair> pairs;
    void onContactNotify(NxContactPair& pair, NxU32) override { pairs.push_back(pair); }
};

class NxHeightFieldTest : public testing::Test
{
protected:
    void SetUp() override
    {
        sdk.reset(NxCreatePhysicsSDK(NX_PHYSICS_SDK_VERSION, nullptr, nullptr));
        ASSERT_NE(sdk, nullptr);
        NxSceneDesc desc;
        desc.gravity = NxVec3{0, -9.81f, 0};
        scene = sdk->createScene(desc);
        NxMaterialDesc m;
        m.dynamicFriction = m.staticFriction = 0.6f;
        scene->getMaterialFromIndex(0)->loadFromDesc(m);
    }

    // rows x columns samples, height(row, column) each.
    template <class Height>
    NxHeightField* Field(NxU32 rows, NxU32 columns, Height height, uint8_t material = 0)
    {
        std::vector<NxHeightFieldSample> samples(rows * columns);
        for (NxU32 r = 0; r < rows; ++r)
            for (NxU32 c = 0; c < columns; ++c)
            {
                samples[r * columns + c].height = static_cast<int16_t>(height(r, c));
                samples[r * columns + c].materialIndex0 = material;
            }
        NxHeightFieldDesc desc;
        desc.nbRows = rows;
        desc.nbColumns = columns;
        desc.samples = samples.data();
        return sdk->createHeightField(desc);
    }

    NxActor* StaticField(NxHeightField* field, NxVec3 position, float heightScale, float rowScale, float columnScale)
    {
        NxHeightFieldShapeDesc shape;
        shape.heightField = field;
        shape.heightScale = heightScale;
        shape.rowScale = rowScale;
        shape.columnScale = columnScale;
        NxActorDesc actor;
        actor.globalPose.t = position;
        actor.shapes.push_back(&shape);
        return scene->createActor(actor);
    }

    NxActor* Ball(NxVec3 position, float radius, float damping)
    {
        NxSphereShapeDesc sphere;
        sphere.radius = radius;
        NxBodyDesc body;
        body.mass = 1;
        body.massSpaceInertia = NxVec3{0.4f * radius * radius, 0.4f * radius * radius, 0.4f * radius * radius};
        body.linearDamping = damping;
        body.angularDamping = damping;
        NxActorDesc actor;
        actor.globalPose.t = position;
        actor.shapes.push_back(&sphere);
        actor.body = &body;
        return scene->createActor(actor);
    }

    void Step(int count)
    {
        for (int i = 0; i < count; ++i)
        {
            scene->simulate(kStep);
            scene->flushStream();
            scene->fetchResults(NX_RIGID_BODY_FINISHED, true);
        }
    }

    std::unique_ptr<NxPhysicsSDK, SDKDeleter> sdk;
    NxScene* scene = nullptr;
};

TEST_F(NxHeightFieldTest, DescriptionsAreRefusedAsTheKitRefusesThem)
{
    NxHeightFieldSample samples[4];
    NxHeightFieldDesc one;
    one.nbRows = 1;
    one.nbColumns = 4;
    one.samples = samples;
    EXPECT_EQ(sdk->createHeightField(one), nullptr);
    NxHeightFieldDesc noSamples;
    noSamples.nbRows = noSamples.nbColumns = 2;
    EXPECT_EQ(sdk->createHeightField(noSamples), nullptr);
    NxHeightFieldDesc shortStride = noSamples;
    shortStride.samples = samples;
    shortStride.sampleStride = 2;
    EXPECT_EQ(sdk->createHeightField(shortStride), nullptr);
    EXPECT_EQ(sdk->getNbHeightFields(), 0u);

    NxHeightField* field = Field(2, 2, [](NxU32, NxU32) { return 0; });
    ASSERT_NE(field, nullptr);
    struct Case
    {
        const char* what;
        void (*change)(NxHeightFieldShapeDesc&);
    } cases[] = {
        {"no field", [](NxHeightFieldShapeDesc& d) { d.heightField = nullptr; }},
        {"zero row scale", [](NxHeightFieldShapeDesc& d) { d.rowScale = 0; }},
        {"NaN column scale", [](NxHeightFieldShapeDesc& d) { d.columnScale = std::nanf(""); }},
        {"infinite height scale", [](NxHeightFieldShapeDesc& d) { d.heightScale = INFINITY; }},
        {"high bits with a low bit", [](NxHeightFieldShapeDesc& d) { d.materialIndexHighBits = 0x81; }},
        {"hole material above 7 bits", [](NxHeightFieldShapeDesc& d) { d.holeMaterial = 128; }},
    };
    for (const Case& c : cases)
    {
        NxHeightFieldShapeDesc shape;
        shape.heightField = field;
        c.change(shape);
        EXPECT_FALSE(shape.isValid()) << c.what;
        NxActorDesc actor;
        actor.shapes.push_back(&shape);
        EXPECT_EQ(scene->createActor(actor), nullptr) << c.what;
    }
    // A height field is for static actors only.
    NxHeightFieldShapeDesc shape;
    shape.heightField = field;
    shape.materialIndexHighBits = 0x80;
    shape.holeMaterial = 127;
    EXPECT_TRUE(shape.isValid());
    NxBodyDesc body;
    body.mass = 1;
    NxActorDesc dynamic;
    dynamic.shapes.push_back(&shape);
    dynamic.body = &body;
    EXPECT_EQ(scene->createActor(dynamic), nullptr);
    EXPECT_EQ(scene->getNbActors(), 0u);
    sdk->releaseHeightField(*field);
    EXPECT_EQ(sdk->getNbHeightFields(), 0u);
}

TEST_F(NxHeightFieldTest, TrianglesTakeTheHighBitsAndTheSamplesMaterial)
{
    NxHeightField* field = Field(2, 2, [](NxU32, NxU32) { return 0; }, 3);
    NxHeightFieldShapeDesc shape;
    shape.heightField = field;
    shape.materialIndexHighBits = 0x100;
    NxActorDesc actor;
    actor.shapes.push_back(&shape);
    NxActor* made = scene->createActor(actor);
    ASSERT_NE(made, nullptr);
    EXPECT_EQ(made->getShapes()[0]->getMaterial(), 0x103);
    EXPECT_EQ(made->getShapes()[0]->getType(), NX_SHAPE_HEIGHTFIELD);
}

// 3 x 3 samples, rows 2 apart along x, columns 3 apart along z, height units of 0.5, the field's sample
// (0, 0) at (10, 1, -5). Cell (0, 0) is a plane rising 1 per unit of x (heights 0 and 4 x 0.5 over 2);
// cell (1, 1) has corners 4, 0 (next row), 0 (next column) and 8, split along its (1, 1)-(2, 2) diagonal.
TEST_F(NxHeightFieldTest, RaysMeetTheHeightsAndTheCellsDiagonal)
{
    const int heights[3][3] = {{0, 0, 0}, {4, 4, 0}, {0, 0, 8}};
    NxHeightField* field = Field(3, 3, [&](NxU32 r, NxU32 c) { return heights[r][c]; });
    NxActor* actor = StaticField(field, NxVec3{10, 1, -5}, 0.5f, 2, 3);
    ASSERT_NE(actor, nullptr);
    NxShape& shape = *actor->getShapes()[0];
    const NxVec3 down{0, -1, 0};
    struct Case
    {
        float x, z;    // in the field's frame
        float height;  // expected, in the field's frame
        int face;      // -1: on a diagonal, either triangle
    } cases[] = {
        // Cell (0, 0), second triangle (row fraction 0.75 above column fraction 0.25): y = x.
        {1.5f, 0.75f, 1.5f, 1},
        // Cell (0, 0), first triangle: still the plane.
        {0.5f, 2.25f, 0.5f, 0},
        // Cell (1, 1)'s centre lies on its diagonal: (4 + 8) / 2 x 0.5.
        {3.0f, 4.5f, 3.0f, -1},
        // Row fraction 0.75, column fraction 0.25, the (row + 1) triangle: 4 - 4 x 0.75 + 8 x 0.25 = 3 units.
        {3.5f, 3.75f, 1.5f, 7},
        // Row fraction 0.25, column fraction 0.75, the (column + 1) triangle: 4 - 4 x 0.75 + 8 x 0.25 = 3 units.
        {2.5f, 5.25f, 1.5f, 6},
    };
    for (const Case& c : cases)
    {
        NxRay ray;
        ray.orig = NxVec3{10 + c.x, 20, -5 + c.z};
        ray.dir = down;
        NxRaycastHit hit;
        ASSERT_TRUE(shape.raycast(ray, 100, 0, hit, false)) << c.x << ", " << c.z;
        EXPECT_NEAR(hit.distance, 20 - (1 + c.height), 1e-4f) << c.x << ", " << c.z;
        EXPECT_NEAR(hit.worldImpact.y, 1 + c.height, 1e-4f);
        if (c.face >= 0)
            EXPECT_EQ(hit.faceID, static_cast<NxU32>(c.face)) << c.x << ", " << c.z;
        EXPECT_GT(hit.worldNormal.y, 0.0f);
    }
    // The plane of cell (0, 0) faces (-1, 1, 0) / sqrt 2.
    NxRay ray;
    ray.orig = NxVec3{11.5f, 20, -4.25f};
    ray.dir = down;
    NxRaycastHit hit;
    ASSERT_TRUE(shape.raycast(ray, 100, 0, hit, false));
    EXPECT_NEAR(hit.worldNormal.x, -std::sqrt(0.5f), 1e-4f);
    EXPECT_NEAR(hit.worldNormal.y, std::sqrt(0.5f), 1e-4f);
    // Too short, outside the field, and a sideways ray along z at height 0.5 meeting the slope at x = 0.5.
    EXPECT_FALSE(shape.raycast(ray, 17, 0, hit, false));
    ray.orig = NxVec3{9.5f, 20, -4};
    EXPECT_FALSE(shape.raycast(ray, 100, 0, hit, false));
    ray.orig = NxVec3{11.5f, 1.5f, -4.25f};
    ray.dir = NxVec3{-1, 0, 0};
    ASSERT_TRUE(shape.raycast(ray, 100, 0, hit, false));
    EXPECT_NEAR(hit.distance, 1.0f, 1e-4f);
    // The scene's closest-shape cast finds it too.
    ray.orig = NxVec3{13, 20, 0.5f - 5 + 4};
    ray.dir = down;
    EXPECT_EQ(scene->raycastClosestShape(ray, NX_ALL_SHAPES, hit), &shape);
    EXPECT_NEAR(hit.worldImpact.y, 1 + 3.0f, 1e-4f);
}

TEST_F(NxHeightFieldTest, BallRestsOnAPlateauAndReportsItsContact)
{
    RecordingContacts contacts;
    scene->setUserContactReport(&contacts);
    scene->setActorGroupPairFlags(0, 1, NX_NOTIFY_ON_START_TOUCH);
    // Heights of 100 units of 0.01: a plateau at 1 above the field's origin at y = 2.
    NxHeightField* field = Field(9, 9, [](NxU32, NxU32) { return 100; });
    NxActor* ground = StaticField(field, NxVec3{-4, 2, -4}, 0.01f, 1, 1);
    NxActor* ball = Ball(NxVec3{0.3f, 5, 0.2f}, 0.5f, 0.5f);
    ball->setGroup(1);
    Step(150);
    EXPECT_NEAR(ball->getGlobalPosition().y, 3.5f, 0.01f);
    EXPECT_NEAR(ball->getGlobalPosition().x, 0.3f, 0.01f);
    ASSERT_EQ(contacts.pairs.size(), 1u);
    EXPECT_EQ(contacts.pairs[0].actors[0], ground);
    EXPECT_EQ(contacts.pairs[0].actors[1], ball);
    ASSERT_FALSE(contacts.pairs[0].points.empty());
    EXPECT_NEAR(contacts.pairs[0].points[0].point.y, 3.0f, 0.03f);
}

// One cell 10 x 10 whose (0, 1) and (1, 0) corners stand 1 high: split along its (0, 0)-(1, 1) diagonal, its
// centre lies in the fold at height 0 (the other split would put it at 1). A small ball settles there, where
// a ray meets the field too.
TEST_F(NxHeightFieldTest, BodiesAndRaysMeetTheSameSplitOfACell)
{
    const int heights[2][2] = {{0, 100}, {100, 0}};
    NxHeightField* field = Field(2, 2, [&](NxU32 r, NxU32 c) { return heights[r][c]; });
    NxShape& shape = *StaticField(field, NxVec3{0, 0, 0}, 0.01f, 10, 10)->getShapes()[0];
    NxActor* ball = Ball(NxVec3{5, 2, 5}, 0.05f, 5);
    Step(300);
    EXPECT_NEAR(ball->getGlobalPosition().y, 0.05f, 0.01f);
    EXPECT_NEAR(ball->getGlobalPosition().x, 5.0f, 0.05f);
    NxRay ray;
    ray.orig = NxVec3{5, 5, 5};
    ray.dir = NxVec3{0, -1, 0};
    NxRaycastHit hit;
    ASSERT_TRUE(shape.raycast(ray, 10, 0, hit, false));
    EXPECT_NEAR(hit.worldImpact.y, 0.0f, 1e-4f);
}

// A valley along z: heights 2 x |row - 8| units of 0.25, so each side slopes 1 in 2 down to x = 8. A ball
// dropped on one side rolls down and comes to rest in the fold, touching both sides: its centre r / cos(a)
// above the fold with tan a = 0.5, 0.5 x sqrt(1.25) = 0.559.
TEST_F(NxHeightFieldTest, BallDroppedOnASlopeRollsToTheValley)
{
    NxHeightField* field = Field(17, 9, [](NxU32 r, NxU32) { return 2 * std::abs(static_cast<int>(r) - 8); });
    ASSERT_NE(StaticField(field, NxVec3{0, 0, -4}, 0.25f, 1, 1), nullptr);
    NxActor* ball = Ball(NxVec3{3, 4, 0}, 0.5f, 0.6f);
    Step(20);
    const float early = ball->getGlobalPosition().x;
    Step(1000);
    EXPECT_GT(early, 3.0f - 1e-3f);
    EXPECT_NEAR(ball->getGlobalPosition().x, 8.0f, 0.05f);
    EXPECT_NEAR(ball->getGlobalPosition().y, 0.5f * std::sqrt(1.25f), 0.03f);
    EXPECT_NEAR(ball->getGlobalPosition().z, 0.0f, 0.05f);
}
} // namespace height_field_tests
