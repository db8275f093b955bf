// Screen fitting on screens of several sizes: the camera fitter's sizes and field of view against
// hand-worked numbers of each aspect ratio, and the layout fitters' narrow layout (applied below 1.34,
// left alone above).
#include "CameraRigFixture.h"

namespace screen_fitting_tests
{

using game_test::RaisedClass;

using ScreenFittingTest = CameraRigTest;

// The expected numbers follow straight lines in the aspect, width over height. A listed camera's
// size becomes its old size + 1.71 - aspect, but no less than 1; the field of view becomes 60 + 2
// * (1.78 - aspect); the detail size fits 2.6 - aspect, but no less than 0.8. At 960x640 the
// aspect is 1.5, so size 5 gives 5.21, the field of view 60.56 and the detail camera 1.1.
TEST_F(ScreenFittingTest, CameraSizesAndFieldOfViewFollowTheAspectRatio)
{
    struct Case
    {
        int32_t width, height;
        // In the order a, b, small of the loop below; a new starting size there needs new numbers
        // in every row.
        float sizes[3]; // of cameras at 5, 1.05 and 0.5
        float fieldOfView; // from 60
        float detail; // from 0.9
    };
    // The first two rows share an aspect and so all their results: the pixel count itself plays no
    // part. In the last row the aspect is 2.165333, so size 5 drops to 4.544667, the field of view
    // falls below 60, and the detail size, 0.434667 by the line, is held at 0.8.
    const Case cases[] = {
        {2048, 1536, {5.376667f, 1.426667f, 1.0f}, 60.893333f, 1.266667f}, // 4:3
        {1024, 768, {5.376667f, 1.426667f, 1.0f}, 60.893333f, 1.266667f},
        {960, 640, {5.21f, 1.26f, 1.0f}, 60.56f, 1.1f},                       // 3:2
        {1136, 640, {4.935f, 1.0f, 1.0f}, 60.01f, 0.825f},                    // 1.775: 1.05 - 0.065 is clamped
        {1920, 1080, {4.932222f, 1.0f, 1.0f}, 60.004444f, 0.822222f},         // 16:9
        {2436, 1125, {4.544667f, 1.0f, 1.0f}, 59.229333f, 0.8f},              // wider: the detail camera stops at 0.8
    };
    for (const Case& c : cases)
    {
        SetScreen(c.width, c.height);
        Camera& a = NewCamera("A", 5.0f);
        Camera& b = NewCamera("B", 1.05f);
        // Below the floor on every screen here: even 4:3 adds only 0.376667, giving 0.876667, so
        // each row expects 1.
        Camera& small = NewCamera("Small", 0.5f);
        Camera& perspective = NewCamera("Perspective", 5.0f);
        Camera& detail = NewCamera("Detail", 0.9f);
        GameObject& holder = NewGameObject();
        auto* fitter = Wrap<Game_CameraSizeFitter_t>(AddScript(holder, "CameraSizeFitter"));
        fitter->orthographicCameras = CameraArray({&a, &b, &small});
        fitter->perspectiveCamera = Wrap<VornaEngine_Camera_t>(&perspective);
        fitter->detailCamera = Wrap<VornaEngine_Camera_t>(&detail);
        // The fit happens within this frame, so the screen size and the fitter's camera fields
        // have to be set before it.
        Frame();
        const std::string name = std::to_string(c.width) + "x" + std::to_string(c.height);
        EXPECT_NEAR(a.GetOrthographicSize(), c.sizes[0], 1e-4f) << name;
        EXPECT_NEAR(b.GetOrthographicSize(), c.sizes[1], 1e-4f) << name;
        EXPECT_NEAR(small.GetOrthographicSize(), c.sizes[2], 1e-4f) << name;
        EXPECT_NEAR(perspective.GetFov(), c.fieldOfView, 1e-4f) << name;
        // The perspective camera gets a new field of view only; its orthographic size must keep
        // the 5 it was made with.
        EXPECT_NEAR(perspective.GetOrthographicSize(), 5.0f, 1e-6f) << name;
        EXPECT_NEAR(detail.GetOrthographicSize(), c.detail, 1e-4f) << name;
        DestroyAllMade();
    }
}

// Calls the fit directly with an aspect instead of running a frame, so that RaisedClass can catch
// what it raises. The perspective and detail cameras stay unassigned.
TEST_F(ScreenFittingTest, WithoutOptionalCamerasOnlyTheListChangesAndANullEntryStopsTheFit)
{
    SetScreen(2048, 1536);
    Camera& a = NewCamera("A", 2.0f);
    Camera& b = NewCamera("B", 3.0f);
    GameObject& holder = NewGameObject();
    auto* fitter = Wrap<Game_CameraSizeFitter_t>(AddScript(holder, "CameraSizeFitter"));
    // The null sits between two real cameras so that the sizes afterwards show how far the loop
    // came.
    fitter->orthographicCameras = CameraArray({&a, nullptr, &b});
    EXPECT_EQ(RaisedClass([&] { Call_Game_CameraSizeFitter_Fit_Single(fitter, 2048.0f / 1536.0f); }), "NullReferenceException");
    // The camera before the null keeps its new size, 2 + 1.71 - 1.333333; nothing is rolled back
    // when the exception leaves the fit.
    EXPECT_NEAR(a.GetOrthographicSize(), 2.376667f, 1e-4f);
    EXPECT_NEAR(b.GetOrthographicSize(), 3.0f, 1e-6f);
}

// Each layout fitter moves its transforms on 4:3 screens (1024 x 768 is below 1.34 too) and leaves them
// on wide ones. Positions start at (7, 9, 3): the kept coordinate stays and z becomes 0.
TEST_F(ScreenFittingTest, TheLayoutFittersApplyTheNarrowLayoutBelowTheThreshold)
{
    struct Screen
    {
        int32_t width, height;
        // Stated by hand for each screen instead of asked from the aspect functions, so the
        // expectations do not depend on the code they check.
        bool narrow;
    };
    const Screen screens[] = {{2048, 1536, true}, {1024, 768, true}, {1136, 640, false}, {1920, 1080, false}, {960, 640, false}};
    // All three coordinates differ from zero and from every narrow position, so a write to any of
    // them shows.
    const Vector3f start(7, 9, 3);
    for (const Screen& s : screens)
    {
        SetScreen(s.width, s.height);
        const std::string name = std::to_string(s.width) + "x" + std::to_string(s.height);
        // The reference and overlay cameras are not assigned to any fitter field here. The
        // overlay's expected narrow size, 1.5, equals the size given to the reference camera,
        // while 7 means it was left alone.
        Camera& reference = NewCamera("ReferenceCamera", 1.5f);
        Camera& overlay = NewCamera("OverlayCamera", 7.0f);
        Camera& own = NewCamera("Own", 2.0f);
        (void)reference;

        GameObject& a = NewGameObject();
        auto* fa = Wrap<Game_AspectLayoutFitterA_t>(AddScript(a, "AspectLayoutFitterA"));
        Transform* ta[4];
        for (Transform*& t : ta)
            t = &Placed(start);
        Transform* la[2] = {&Placed(start), &Placed(start)};
        Transform* lb[1] = {&Placed(start)};
        fa->ownCamera = Wrap<VornaEngine_Camera_t>(&own);
        fa->t1 = Wrap<VornaEngine_Transform_t>(ta[0]);
        fa->t2 = Wrap<VornaEngine_Transform_t>(ta[1]);
        fa->t3 = Wrap<VornaEngine_Transform_t>(ta[2]);
        fa->t4 = Wrap<VornaEngine_Transform_t>(ta[3]);
        fa->list1 = TransformArray({la[0], la[1]});
        fa->list2 = TransformArray({lb[0]});

        GameObject& b = NewGameObject();
        auto* fb = Wrap<Game_AspectLayoutFitterB_t>(AddScript(b, "AspectLayoutFitterB"));
        Transform* tb[3] = {&Placed(start), &Placed(start), &Placed(start)};
        fb->t1 = Wrap<VornaEngine_Transform_t>(tb[0]);
        fb->t2 = Wrap<VornaEngine_Transform_t>(tb[1]);
        fb->t3 = Wrap<VornaEngine_Transform_t>(tb[2]);

        GameObject& d = NewGameObject();
        auto* fd = Wrap<Game_AspectLayoutFitterD_t>(AddScript(d, "AspectLayoutFitterD"));
        Transform* td[3] = {&Placed(start), &Placed(start), &Placed(start)};
        Transform* ld = &Placed(start);
        fd->t1 = Wrap<VornaEngine_Transform_t>(td[0]);
        fd->t2 = Wrap<VornaEngine_Transform_t>(td[1]);
        fd->t3 = Wrap<VornaEngine_Transform_t>(td[2]);
        fd->list1 = TransformArray({ld});

        // One frame runs all three fitters, each on transforms of its own, so a wrong position
        // points to a single fitter.
        Frame();
        auto expectAt = [&](Transform* t, float x, float y, float z, const char* what) {
            const Vector3f p = t->GetLocalPosition();
            EXPECT_FLOAT_EQ(p.x, x) << name << " " << what;
            EXPECT_FLOAT_EQ(p.y, y) << name << " " << what;
            EXPECT_FLOAT_EQ(p.z, z) << name << " " << what;
        };
        if (s.narrow)
        {
            // T1 and T2 get a new y and keep x = 7, whereas T3 and T4 get a new x and keep y = 9.
            expectAt(ta[0], 7, 445, 0, "A T1");
            expectAt(ta[1], 7, -288, 0, "A T2");
            expectAt(ta[2], -500, 9, 0, "A T3");
            expectAt(ta[3], 473, 9, 0, "A T4");
            // Both entries of the list get the same y; it does not depend on the index.
            expectAt(la[0], 7, 415, 0, "A L1[0]");
            expectAt(la[1], 7, 415, 0, "A L1[1]");
            expectAt(lb[0], 7, -401, 0, "A L2[0]");
            EXPECT_FLOAT_EQ(own.GetOrthographicSize(), 13.5f) << name;
            EXPECT_FLOAT_EQ(overlay.GetOrthographicSize(), 1.5f) << name;
            expectAt(tb[0], 7, 462, 0, "B T1");
            expectAt(tb[1], 7, -465, 0, "B T2");
            expectAt(tb[2], 7, -116, 0, "B T3");
            expectAt(td[0], 7, 510, 0, "D T1");
            expectAt(td[1], 7, -544, 0, "D T2");
            expectAt(td[2], 7, -390, 0, "D T3");
            expectAt(ld, 7, -574, 0, "D L1[0]");
        }
        else
        {
            // Here z must still be 3 as well: the fitters may not even flatten z on a wide screen.
            for (Transform* t : {ta[0], ta[1], ta[2], ta[3], la[0], la[1], lb[0], tb[0], tb[1], tb[2], td[0], td[1], td[2], ld})
                expectAt(t, 7, 9, 3, "untouched");
            EXPECT_FLOAT_EQ(own.GetOrthographicSize(), 2.0f) << name;
            EXPECT_FLOAT_EQ(overlay.GetOrthographicSize(), 7.0f) << name;
        }
        DestroyAllMade();
    }
}

// Fitters C and E: the tablet-only child of T1 shown, O hidden; a missing widget stops the fitter at its
// step with the positions before it applied.
TEST_F(ScreenFittingTest, TheWidgetFittersShowTheTabletChildAndStopAtAMissingWidget)
{
    SetScreen(2048, 1536);
    for (const char* fitterClass : {"AspectLayoutFitterC", "AspectLayoutFitterE"})
    {
        GameObject& holder = NewGameObject();
        MonoBehaviour* fitter = AddScript(holder, fitterClass);
        Transform& t1 = Placed(Vector3f(4, 5, 6));
        Transform& t2 = Placed(Vector3f(4, 5, 6));
        // Made inactive, so that it would turn active if the fitter got as far as showing it.
        GameObject& tablet = NewGameObject(false);
        tablet.SetName("TabletOnly");
        tablet.GetTransformPtr()->SetParent(&t1);
        GameObject& hidden = NewGameObject();
        // Both wrappers are made from the same component, but only the one matching fitterClass
        // may be used; the branches below keep them apart.
        auto* c = Wrap<Game_AspectLayoutFitterC_t>(fitter);
        auto* e = Wrap<Game_AspectLayoutFitterE_t>(fitter);
        if (std::string(fitterClass) == "AspectLayoutFitterC")
        {
            c->t1 = Wrap<VornaEngine_Transform_t>(&t1);
            c->t2 = Wrap<VornaEngine_Transform_t>(&t2);
            c->o = Wrap<VornaEngine_GameObject_t>(&hidden);
            // Only T1, T2 and O are assigned, so the exception comes after both moves and before
            // the tablet child or O changes, as the checks after the branches show.
            EXPECT_EQ(RaisedClass([&] { Call_Game_AspectLayoutFitterC_Apply(c); }), "NullReferenceException");
        }
        else
        {
            e->t1 = Wrap<VornaEngine_Transform_t>(&t1);
            e->t2 = Wrap<VornaEngine_Transform_t>(&t2);
            e->o = Wrap<VornaEngine_GameObject_t>(&hidden);
            EXPECT_EQ(RaisedClass([&] { Call_Game_AspectLayoutFitterE_Apply(e); }), "NullReferenceException");
        }
        EXPECT_FLOAT_EQ(t1.GetLocalPosition().y, -242.0f) << fitterClass;
        EXPECT_FLOAT_EQ(t2.GetLocalPosition().y, 298.0f) << fitterClass;
        EXPECT_FLOAT_EQ(t2.GetLocalPosition().z, 0.0f) << fitterClass;
        EXPECT_FALSE(tablet.IsActive()) << fitterClass; // not reached
        EXPECT_TRUE(hidden.IsActive()) << fitterClass;
        DestroyAllMade();
    }
}

TEST_F(ScreenFittingTest, TheAspectIsWidthOverHeightAndZeroWithoutAScreen)
{
    // The pair 1339 and 1340 over 1000 pins the limit: 1.339 is narrow, while exactly 1.34 is not,
    // so the comparison is a strict less-than. A 0x0 screen must give 0 and not the NaN of a plain
    // float division, and 0 counts as narrow.
    const std::tuple<int32_t, int32_t, float, bool> cases[] = {
        {2048, 1536, 2048.0f / 1536.0f, true}, {1136, 640, 1.775f, false}, {1339, 1000, 1.339f, true}, {1340, 1000, 1.34f, false}, {0, 0, 0.0f, true}};
    for (const auto& [w, h, aspect, narrow] : cases)
    {
        SetScreen(w, h);
        EXPECT_FLOAT_EQ(Call_Game_ScreenAspect_Current(), aspect) << w << "x" << h;
        EXPECT_EQ(Call_Game_ScreenAspect_IsNarrow(), narrow) << w << "x" << h;
    }
}

} // namespace screen_fitting_tests
