// The battle camera rig frame by frame: the follow step, the limits, the zoom and the second camera's
// depth, the view routines and the shakes, each against values worked out from the frame's time step.
#include <cmath>

#include "CameraRigFixture.h"

namespace battle_camera_tests
{

using BattleCameraTest = CameraRigTest;

TEST_F(BattleCameraTest, StartTakesTheLimitsAndSizesFromTheStageAndTheReferenceCamera)
{
    struct Case
    {
        float reference, own, normal, zoomed;
    };
    const Case cases[] = {{1.0f, 5.0f, 5.0f, 4.0f}, {1.2f, 5.0f, 6.0f, 6.2f}, {0.9f, 6.0f, 5.4f, 3.86f}};
    for (const Case& c : cases)
    {
        Rig r = MakeRig(Vector3f(0, 0, 0), Vector3f(0, 0, 0), Vector3f(0, 0, -30), c.own, c.reference);
        Frame();
        EXPECT_FLOAT_EQ(r.rig->leftLimit, -16.0f);
        EXPECT_FLOAT_EQ(r.rig->rightLimit, 46.0f);
        EXPECT_NEAR(r.rig->normalSize, c.normal, 1e-5f) << c.reference << " " << c.own;
        EXPECT_NEAR(r.rig->zoomedSize, c.zoomed, 1e-5f) << c.reference << " " << c.own;
        EXPECT_EQ(r.rig->partnerOption, 0);
        DestroyAllMade();
    }
}

// The follow of one frame: offsets towards the player's look-ahead point (4.2 facing right, -3.5 facing
// left), the main camera at twice them, the second camera at twice across and 1.7 times down, 150 below.
TEST_F(BattleCameraTest, TheCamerasFollowTheLookAheadPointInsideTheLimits)
{
    struct Case
    {
        const char* name;
        Vector3f player, a, b;
        bool facingLeft, forwardOnly;
        float dxA, dyA, dxB, dyB; // the offsets of the frame
    };
    const Case cases[] = {
        {"facing right", {10, 0, 0}, {12, 0, 0}, {12, 0, -30}, false, false, 2.2f, -0.6f, 2.2f, -150.6f},
        {"facing left", {10, 2, 0}, {12, 1, 0}, {8, 0, -30}, true, false, -5.5f, 0.4f, -1.5f, -148.6f},
        {"beyond the right limit", {48, 0, 0}, {47, 0, 0}, {47, 0, -30}, false, false, 0.0f, -0.6f, 0.0f, -150.6f},
        {"beyond the left limit", {-18, 0, 0}, {-17, 0, 0}, {-17, 0, -30}, false, false, 0.0f, -0.6f, 0.0f, -150.6f},
        {"player beyond, camera inside", {48, 0, 0}, {40, 0, 0}, {40, 0, -30}, false, false, 12.2f, -0.6f, 12.2f, -150.6f},
        {"forward only, backwards", {10, 0, 0}, {20, 0, 0}, {20, 0, -30}, false, true, 0.0f, 0.0f, 0.0f, 0.0f},
    };
    for (const Case& c : cases)
    {
        Rig r = MakeRig(c.player, c.a, c.b);
        r.bodySprite->Flip = c.facingLeft;
        r.rig->forwardOnly = c.forwardOnly;
        // The first frame starts the rig and runs its first follow step.
        const Vector3f a0 = r.a->GetPosition(), b0 = r.b->GetPosition();
        const float dt = Step();
        ASSERT_GT(dt, 0.0f);
        const Vector3f a1 = r.a->GetPosition(), b1 = r.b->GetPosition();
        // Offsets measured against the positions at the start of the frame.
        EXPECT_NEAR(a1.x - a0.x, c.dxA * dt * 2.0f, 1e-4f) << c.name;
        EXPECT_NEAR(a1.y - a0.y, c.dyA * dt * 2.0f, 1e-4f) << c.name;
        EXPECT_NEAR(b1.x - b0.x, c.dxB * dt * 2.0f, 1e-4f) << c.name;
        EXPECT_NEAR(b1.y - b0.y, c.dyB * dt * 1.7f, 1e-3f) << c.name;
        DestroyAllMade();
    }
}

// Zoom: towards the zoomed size at 2 per second while an action flag is set, back at 1 per second; the
// second camera moves in by 12 per second to -35 (follow speed 4.5) and out by 1 per second to -33 (1.7).
TEST_F(BattleCameraTest, ZoomAndTheSecondCamerasDepthFollowTheActionFlags)
{
    Rig r = MakeRig(Vector3f(0, 0, 0), Vector3f(4.2f, -0.6f, 0), Vector3f(4.2f, -150.6f, -30));
    Frame();
    r.hero->skillAnimPlaying = true;
    float size = 5.0f, z = -30.0f;
    for (int i = 0; i < 40; ++i)
    {
        const float dt = Step();
        if (size > 4.0f)
            size -= 2.0f * dt;
        if (z > -35.0f)
            z -= 12.0f * dt;
        ASSERT_NEAR(r.cameraA->GetOrthographicSize(), size, 1e-4f) << "frame " << i;
        ASSERT_NEAR(r.b->GetLocalPosition().z, z, 1e-4f) << "frame " << i;
        EXPECT_TRUE(r.rig->zoomedIn);
    }
    EXPECT_LE(r.cameraA->GetOrthographicSize(), 4.0f);
    EXPECT_FLOAT_EQ(r.rig->followSpeed, 4.5f);
    r.hero->skillAnimPlaying = false;
    r.hero->closeUp = false;
    for (int i = 0; i < 60; ++i)
    {
        const float dt = Step();
        if (size < 5.0f)
            size += dt;
        if (z < -33.0f)
            z += dt;
        ASSERT_NEAR(r.cameraA->GetOrthographicSize(), size, 1e-4f) << "frame " << i;
        ASSERT_NEAR(r.b->GetLocalPosition().z, z, 1e-4f) << "frame " << i;
        EXPECT_FALSE(r.rig->zoomedIn);
    }
    EXPECT_FLOAT_EQ(r.rig->followSpeed, 1.7f);
    // A skill's close-up alone zooms in as well.
    r.hero->closeUp = true;
    const float before = r.cameraA->GetOrthographicSize();
    const float dt = Step();
    EXPECT_TRUE(r.rig->zoomedIn);
    EXPECT_NEAR(r.cameraA->GetOrthographicSize(), before - 2.0f * dt, 1e-4f);
}

TEST_F(BattleCameraTest, WideningSkipsTheFollowAndStopFlagsFreezeEverything)
{
    Rig r = MakeRig(Vector3f(10, 0, 0), Vector3f(0, 0, 0), Vector3f(0, 0, -30));
    Frame();
    StartRoutine(r.rig, "WideViewBriefly");
    EXPECT_TRUE(r.rig->widening);
    const Vector3f a0 = r.a->GetPosition();
    float size = 5.0f;
    for (int i = 0; i < 20; ++i)
    {
        const float dt = Step();
        size += 2.0f * dt;
        ASSERT_NEAR(r.cameraA->GetOrthographicSize(), size, 1e-4f);
    }
    EXPECT_FLOAT_EQ(r.a->GetPosition().x, a0.x);
    // A stop flag freezes size and position alike.
    r.screen->stopFlagB = true;
    const float frozen = r.cameraA->GetOrthographicSize();
    for (int i = 0; i < 5; ++i)
        Step();
    EXPECT_FLOAT_EQ(r.cameraA->GetOrthographicSize(), frozen);
    EXPECT_FLOAT_EQ(r.a->GetPosition().x, a0.x);
    // So does the screen's hold of the camera (its opening and its pans).
    r.screen->stopFlagB = false;
    r.screen->cameraHold = true;
    for (int i = 0; i < 5; ++i)
        Step();
    EXPECT_FLOAT_EQ(r.cameraA->GetOrthographicSize(), frozen);
    EXPECT_FLOAT_EQ(r.a->GetPosition().x, a0.x);
}

TEST_F(BattleCameraTest, AVerticalShakeStaysOnItsBaseAcrossAndIgnoresAHorizontalOne)
{
    Rig r = MakeRig(Vector3f(0, 0, 0), Vector3f(4.2f, -0.6f, 0), Vector3f(4.2f, -150.6f, -33));
    Frame();
    StartRoutine(r.rig, "ShakeVertical", BoxFloat(0.5f));
    EXPECT_TRUE(r.rig->shakeVertical);
    EXPECT_FLOAT_EQ(r.rig->shakeTime, 10.0f);
    EXPECT_FLOAT_EQ(r.rig->shakeMagnitude, 0.3f);
    StartRoutine(r.rig, "ShakeHorizontal", BoxFloat(3.0f));
    EXPECT_FALSE(r.rig->shakeHorizontal);
    EXPECT_FLOAT_EQ(r.rig->shakeMagnitude, 0.3f);
    bool moved = false;
    float time = 10.0f;
    for (int i = 0; i < 10; ++i)
    {
        const float dt = Step();
        time -= 2.0f * dt;
        const Vector3f p = r.a->GetLocalPosition();
        EXPECT_FLOAT_EQ(p.x, 4.2f);
        EXPECT_FLOAT_EQ(p.z, 0.0f);
        EXPECT_LE(std::fabs(p.y + 0.6f), 0.3f + 1e-5f);
        moved = moved || std::fabs(p.y + 0.6f) > 1e-4f;
        EXPECT_NEAR(r.rig->shakeTime, time, 1e-4f);
    }
    EXPECT_TRUE(moved);
    // The routine ends after its seconds; the shake with it.
    for (int i = 0; i < 30 && r.rig->shakeVertical; ++i)
        Step();
    EXPECT_FALSE(r.rig->shakeVertical);
}

TEST_F(BattleCameraTest, AHorizontalShakeMovesOnlyAcrossAndAPausedBattleDoesNotShake)
{
    Rig r = MakeRig(Vector3f(0, 0, 0), Vector3f(4.2f, -0.6f, 0), Vector3f(4.2f, -150.6f, -33));
    Frame();
    StartRoutine(r.rig, "ShakeHorizontal", BoxFloat(5.0f));
    EXPECT_TRUE(r.rig->shakeHorizontal);
    EXPECT_FLOAT_EQ(r.rig->shakeMagnitude, 0.12f);
    for (int i = 0; i < 5; ++i)
    {
        Step();
        const Vector3f p = r.a->GetLocalPosition();
        EXPECT_NEAR(p.y, -0.6f, 1e-5f);
        EXPECT_LE(std::fabs(p.x - 4.2f), 0.12f + 1e-4f);
    }
    Call_VornaEngine_Time_set_timeScale_Single(0.0f);
    Step(); // the frame whose time step was taken before the pause
    const float time = r.rig->shakeTime;
    const Vector3f held = r.a->GetLocalPosition();
    for (int i = 0; i < 3; ++i)
        Step();
    EXPECT_FLOAT_EQ(r.rig->shakeTime, time);
    EXPECT_FLOAT_EQ(r.a->GetLocalPosition().x, held.x);
    Call_VornaEngine_Time_set_timeScale_Single(1.0f);
}

TEST_F(BattleCameraTest, AnExtendedLimitTakesOverWhenThePlayerReachesTheOldOne)
{
    for (bool continues : {true, false})
    {
        Rig r = MakeRig(Vector3f(10, 0, 0), Vector3f(10, 0, 0), Vector3f(10, 0, -33), 6.0f);
        r.director->continueFlag = continues;
        Frame();
        Call_Game_BattleCameraRig_ExtendRightLimit_Single(r.rig, 80.0f);
        EXPECT_TRUE(r.marker->IsActive());
        Step();
        EXPECT_TRUE(r.rig->limitPending); // the player is short of 46
        r.player->SetPosition(Vector3f(47, 0, 0));
        Step();
        EXPECT_FALSE(r.rig->limitPending);
        EXPECT_FLOAT_EQ(r.rig->rightLimit, 77.0f);
        EXPECT_FLOAT_EQ(r.hero->rightBound, 80.0f);
        // A second later the marker goes; a stage that goes on gets the message and a narrowing of 3 s.
        double waited = 0.0;
        while (r.marker->IsActive() && waited < 2.0)
            waited += Step();
        EXPECT_FALSE(r.marker->IsActive());
        EXPECT_NEAR(waited, 1.0, 0.05) << continues;
        EXPECT_EQ(r.rig->narrowing, continues);
        if (continues)
        {
            // Size 6 narrows by 5 per second down to 5 (zoom then grows it back at 1 per second when below 6).
            const float before = r.cameraA->GetOrthographicSize();
            const float dt = Step();
            EXPECT_NEAR(r.cameraA->GetOrthographicSize(), before - 5.0f * dt, 1e-4f);
            waited = 0.0;
            while (r.rig->narrowing && waited < 4.0)
                waited += Step();
            EXPECT_FALSE(r.rig->narrowing);
            EXPECT_NEAR(waited, 3.0, 0.1);
        }
        DestroyAllMade();
    }
}

// The view on a portrait screen (half width 5 x 640 / 1136, about 2.8 units) keeps the hero in the picture, facing
// either way in mid-stage and standing at either end of the stage, where a 16:9 view keeps its four units of margin
// and its 4.2 units of look-ahead; the hero's body reaches half a unit either side of its point.
TEST_F(BattleCameraTest, APortraitViewKeepsTheHeroInThePictureWhereAWideOneLooksAhead)
{
    struct Case
    {
        const char* name;
        int width, height;
        Vector3f player;
        bool facingLeft;
    };
    const Case cases[] = {
        {"portrait, mid-stage facing right", 640, 1136, {10, 0, 0}, false},
        {"portrait, mid-stage facing left", 640, 1136, {10, 0, 0}, true},
        {"portrait, at the left end facing left", 640, 1136, {-19.5f, 0, 0}, true},
        {"portrait, at the right end", 640, 1136, {49.5f, 0, 0}, false},
        {"16:9, mid-stage facing right", 1136, 640, {10, 0, 0}, false},
        {"16:9, at the left end facing left", 1136, 640, {-19.5f, 0, 0}, true},
    };
    for (const Case& c : cases)
    {
        SetScreen(c.width, c.height);
        // The camera comes from mid-stage to a hero at an end, and starts on a hero in mid-stage.
        const float from = std::fabs(c.player.x) > 15.0f ? 15.0f : c.player.x;
        Rig r = MakeRig(c.player, Vector3f(from, -0.6f, 0), Vector3f(from, -150.6f, -30));
        r.bodySprite->Flip = c.facingLeft;
        double ran = 0.0;
        while (ran < 20.0)
            ran += Step();
        const float halfWidth = 5.0f * static_cast<float>(c.width) / static_cast<float>(c.height);
        const float ahead = r.a->GetPosition().x - c.player.x;
        EXPECT_LT(std::fabs(ahead), halfWidth - 0.5f) << c.name << ": the camera " << ahead << " from the hero";
        if (c.width > c.height && c.player.x == 10.0f)
            EXPECT_NEAR(ahead, 4.2f, 0.05f) << c.name;
        // A wide view stops at the stage's limit, one frame's step past it at most.
        if (c.width > c.height && c.player.x < 0.0f)
            EXPECT_NEAR(r.a->GetPosition().x, -16.0f, 0.3f) << c.name << ": held at the stage's limit";
        DestroyAllMade();
    }
    SetScreen(1136, 640);
}

} // namespace battle_camera_tests
