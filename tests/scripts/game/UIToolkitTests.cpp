// The UI toolkit's widgets, panels and draw calls frame by frame: batching in depth order into one draw
// call per material, refills only of the draw calls whose widgets changed, render queues across panels,
// clip areas and visibility, the draw call's mesh, index buffers and clip parameters, anchoring by table,
// the root scaler, the layout maths, the unscaled clock and the spring panel.
#include <cmath>
#include <functional>
#include <limits>
#include <string>

#include "UIToolkitFixture.h"
#include "libzentu/vm/Class.h"
#include "scripts/game/tween/TweenSupport.h"
#include "scripts/game/ui/UISupport.h"

namespace
{
using namespace ui_test;
using zentu::vm::ManagedArray;
using UILayoutMath = GameScriptTest;

// Layout maths against values worked out by hand or by a second, direct formula.
TEST_F(UILayoutMath, ScalarsIndicesColoursAndPivotsMatchHandWorkedValues)
{
    EXPECT_EQ(Call_Game_LayoutMath_WrapIndex_Int32_Int32(-1, 4), 3);
    EXPECT_EQ(Call_Game_LayoutMath_WrapIndex_Int32_Int32(9, 4), 1);
    EXPECT_EQ(Call_Game_LayoutMath_WrapIndex_Int32_Int32(5, 0), 0);
    EXPECT_EQ(Call_Game_LayoutMath_LimitIndex_Int32_Int32(7, 4), 3);
    EXPECT_EQ(Call_Game_LayoutMath_LimitIndex_Int32_Int32(-2, 4), 0);
    EXPECT_FLOAT_EQ(Call_Game_LayoutMath_NormalizeAngle_Single(540.0f), 180.0f);
    EXPECT_FLOAT_EQ(Call_Game_LayoutMath_NormalizeAngle_Single(-270.0f), 90.0f);
    EXPECT_FLOAT_EQ(Call_Game_LayoutMath_StepAngleTowards_Single_Single_Single(350.0f, 10.0f, 5.0f), 355.0f);
    EXPECT_EQ(Call_Game_LayoutMath_HexDigitValue_Char(u'g'), 15);
    EXPECT_EQ(Call_Game_LayoutMath_HexDigitValue_Char(u'b'), 11);
    EXPECT_EQ(Call_Game_LayoutMath_HexDigitChar_Int32(12), u'C');
    // (1, 0.5, 0, 1): 255, 128 (127.5 to even), 0, 255.
    EXPECT_EQ(uint32_t(Call_Game_LayoutMath_PackColor_VornaEngine_Color(Colour{1, 0.5f, 0, 1})), 0xFF8000FFu);
    const Colour unpacked = Call_Game_LayoutMath_UnpackColor_Int32(int32_t(0x80402010u));
    EXPECT_NEAR(unpacked.r, 128 / 255.0f, 1e-6f) << "a negative int unpacks with a logical shift";
    EXPECT_NEAR(unpacked.a, 16 / 255.0f, 1e-6f);

    struct PivotRow
    {
        int32_t pivot;
        V2 fraction;
    };
    const PivotRow pivots[] = {{0, {0, 1}}, {1, {0.5f, 1}}, {2, {1, 1}}, {3, {0, 0.5f}}, {4, {0.5f, 0.5f}},
                               {5, {1, 0.5f}}, {6, {0, 0}}, {7, {0.5f, 0}}, {8, {1, 0}}};
    for (const PivotRow& row : pivots)
    {
        const V2 f = Call_Game_LayoutMath_PivotFraction_Game_Widget_Pivot(row.pivot);
        EXPECT_EQ(f.x, row.fraction.x) << row.pivot;
        EXPECT_EQ(f.y, row.fraction.y) << row.pivot;
        EXPECT_EQ(Call_Game_LayoutMath_PivotFromFraction_VornaEngine_Vector2(row.fraction), row.pivot);
    }
    EXPECT_EQ(Call_Game_LayoutMath_PivotFromFraction_VornaEngine_Vector2(V2{0.4f, 0.5f}), 4);
}

TEST_F(UILayoutMath, SpringsStepOncePerWholeMillisecondUpToOneSecond)
{
    // n steps of c += (1 - c) k leave 1 - (1 - k)^n.
    for (const float dt : {0.0f, 0.016f, 0.0334f, 0.5f})
    {
        const int n = int(std::nearbyint(dt * 1000.0f));
        EXPECT_NEAR(Call_Game_LayoutMath_SpringFactor_Single_Single(8.0f, dt), 1.0 - std::pow(1.0 - 0.008, n), 1e-4) << dt;
    }
    EXPECT_EQ(Call_Game_LayoutMath_SpringFactor_Single_Single(8.0f, 2.0f), Call_Game_LayoutMath_SpringFactor_Single_Single(8.0f, 1.0f));
    EXPECT_NEAR(Call_Game_LayoutMath_SpringStep_Single_Single_Single_Single(10.0f, 20.0f, 8.0f, 0.01f),
                10.0 + 10.0 * (1.0 - std::pow(0.992, 10)), 1e-4);

    V3 velocity{10, 0, 0};
    const V3 none = Call_Game_LayoutMath_DampVelocity_VornaEngine_Vector3Ref_Single_Single(&velocity, 9.0f, 0.0f);
    EXPECT_EQ(none.x, 0.0f);
    EXPECT_EQ(velocity.x, 10.0f);
    Call_Game_LayoutMath_DampVelocity_VornaEngine_Vector3Ref_Single_Single(&velocity, 1000.0f, 0.02f);
    EXPECT_EQ(velocity.x, 0.0f);
    // Strength 9 over 20 ms: the velocity keeps 0.991^20; the distance is v (0.991^20 - 1) / ln 0.991 x 0.06.
    velocity = V3{10, 0, 0};
    const V3 moved = Call_Game_LayoutMath_DampVelocity_VornaEngine_Vector3Ref_Single_Single(&velocity, 9.0f, 0.02f);
    EXPECT_NEAR(velocity.x, 10.0 * std::pow(0.991, 20), 1e-4);
    EXPECT_NEAR(moved.x, 10.0 * (std::pow(0.991, 20) - 1.0) / std::log(0.991) * 0.06, 1e-3);
}

TEST_F(UILayoutMath, ContainOffsetBringsContentInsideOrCentresWhatIsTooLarge)
{
    struct Row
    {
        V2 min, max, areaMin, areaMax, offset;
    };
    const Row rows[] = {
        {{0, 0}, {10, 10}, {-50, -50}, {50, 50}, {0, 0}},       // inside
        {{60, 0}, {70, 10}, {-50, -50}, {50, 50}, {-20, 0}},    // beyond the right side
        {{-80, -90}, {-70, -60}, {-50, -50}, {50, 50}, {30, 40}}, // beyond the lower left
        // 120 wide in an area of 100: the area widens by 20 on both sides, to -70 .. 70.
        {{-100, 0}, {20, 10}, {-50, -50}, {50, 50}, {30, 0}},
    };
    for (const Row& r : rows)
    {
        const V2 o =
            Call_Game_LayoutMath_ContainOffset_VornaEngine_Vector2_VornaEngine_Vector2_VornaEngine_Vector2_VornaEngine_Vector2(
                r.min, r.max, r.areaMin, r.areaMax);
        EXPECT_FLOAT_EQ(o.x, r.offset.x);
        EXPECT_FLOAT_EQ(o.y, r.offset.y);
    }
}

using UIWidgetTest = UIToolkitTest;

TEST_F(UIWidgetTest, SizeSettersKeepTheMinimumAndTheAspectRule)
{
    GameObject& holder = NewGameObject();
    QuadRef w = Add<Game_FlatQuad_t>(holder, "FlatQuad");
    Call_Game_Widget_set_width_Int32(w, 1);
    EXPECT_EQ(w->widthField, 2);
    EXPECT_FLOAT_EQ(w->aspect, 2.0f / 100.0f) << "Free keeps width / height as the aspect";

    w->aspectMode = 1; // FromWidth
    w->aspect = 2.0f;
    Call_Game_Widget_set_width_Int32(w, 101);
    EXPECT_EQ(w->heightField, 50) << "101 / 2 = 50.5 goes to the even neighbour";
    Call_Game_Widget_set_height_Int32(w, 70);
    EXPECT_EQ(w->heightField, 50) << "FromWidth ignores a height";

    w->aspectMode = 2; // FromHeight
    Call_Game_Widget_set_height_Int32(w, 30);
    EXPECT_EQ(w->widthField, 60);
    Call_Game_Widget_set_width_Int32(w, 90);
    EXPECT_EQ(w->widthField, 60) << "FromHeight ignores a width";
}

TEST_F(UIWidgetTest, CornersDrawRectPivotChangeAndSnapping)
{
    GameObject& holder = NewGameObject();
    QuadRef w = Add<Game_FlatQuad_t>(holder, "FlatQuad");
    w->widthField = 100;
    w->heightField = 50;
    TransformRef t = TransformOf(holder);
    SetLocal(t, V3{10, 20, 0});
    ManagedArray* q = Call_Game_Widget_get_worldQuad(w);
    const V3 bottomLeft = tween::At<V3>(q, 0), topRight = tween::At<V3>(q, 2);
    EXPECT_EQ(bottomLeft.x, -40.0f);
    EXPECT_EQ(bottomLeft.y, -5.0f);
    EXPECT_EQ(topRight.x, 60.0f);
    EXPECT_EQ(topRight.y, 45.0f);

    w->drawAreaField = V4{0, 0, 0.5f, 1};
    const V4 r = Call_Game_Widget_get_drawRect(w);
    EXPECT_EQ(r.x, -50.0f);
    EXPECT_EQ(r.z, 0.0f);

    // Center to TopLeft: the corners stay; the transform goes to the old top-left corner (-50, +25 away).
    Call_Game_Widget_set_pivot_Game_Widget_Pivot(w, 0);
    const V3 moved = Local(t);
    EXPECT_EQ(moved.x, -40.0f);
    EXPECT_EQ(moved.y, 45.0f);
    const V3 corner = tween::At<V3>(Call_Game_Widget_get_worldQuad(w), 0);
    EXPECT_EQ(corner.x, -40.0f);
    EXPECT_EQ(corner.y, -5.0f);

    SetLocal(t, V3{2.5f, 3.5f, -0.5f});
    Call_VornaEngine_Transform_set_localScale_VornaEngine_Vector3(t, V3{-3, 2, 5});
    Call_Game_Widget_SnapToPixels(w);
    EXPECT_EQ(Local(t).x, 2.0f);
    EXPECT_EQ(Local(t).y, 4.0f);
    EXPECT_EQ(Call_VornaEngine_Transform_get_localScale(t).x, -1.0f);
    EXPECT_EQ(Call_VornaEngine_Transform_get_localScale(t).z, 1.0f);
}

using UIPanelTest = UIToolkitTest;

// The toolkit's per-frame calls remember each call site's virtual target for the class last seen there:
// objects of two classes in turn at one site each get their own class's body (a quad Widget's alpha, a panel
// Panel's), a second quad the one remembered, and a null object raises as the virtual call does. Called
// through, the remembered target answers for the object it was asked for.
TEST_F(UIPanelTest, ACallSitesRememberedTargetFollowsEachObjectsClass)
{
    Material* a = NewMaterial("A");
    PanelRef panel = NewPanel();
    QuadRef first = NewQuad(ObjectOf(panel), a, 1, V3{0, 0, 0});
    QuadRef second = NewQuad(ObjectOf(panel), a, 2, V3{0, 0, 0});
    const auto widgetBody = reinterpret_cast<zentu::vm::ZentuMethodPointer>(&Game_Widget_ComputeFinalAlpha_Int32);
    const auto panelBody = reinterpret_cast<zentu::vm::ZentuMethodPointer>(&Game_Panel_ComputeFinalAlpha_Int32);
    struct Step
    {
        void* object;
        zentu::vm::ZentuMethodPointer body;
        float answer; // ComputeFinalAlpha for a frame already worked out: the object's effectiveAlpha
    };
    first->effectiveAlpha = 0.25f;
    second->effectiveAlpha = 0.75f;
    panel->effectiveAlpha = 0.5f;
    const int32_t frame = 7;
    first->alphaFrame = second->alphaFrame = panel->alphaFrame = frame;
    ui::VirtualSite site;
    const Step steps[] = {{first, widgetBody, 0.25f}, {panel, panelBody, 0.5f},   {second, widgetBody, 0.75f},
                          {second, widgetBody, 0.75f}, {first, widgetBody, 0.25f}, {panel, panelBody, 0.5f}};
    int step = 0;
    for (const Step& s : steps)
    {
        const zentu::vm::ZentuCallTarget target =
            ui::SiteTarget(s.object, zentu::gen::kSlot_Game_RectBase_ComputeFinalAlpha_Int32, site);
        EXPECT_EQ(target.code, s.body) << "step " << step;
        EXPECT_EQ(target.instance, s.object) << "step " << step;
        EXPECT_NE(target.method, nullptr) << "step " << step;
        EXPECT_EQ((zentu::gen::CallTarget<float, int32_t>(target, frame)), s.answer) << "step " << step;
        ++step;
    }
    EXPECT_EQ(game_test::RaisedClass(
                  [&] { ui::SiteTarget(nullptr, zentu::gen::kSlot_Game_RectBase_ComputeFinalAlpha_Int32, site); }),
              "NullReferenceException");
}

// Widgets at depths 1 (A), 2 (B), 3 (A): three runs, so three draw calls in depth order; the middle one
// moved to depth 4 lets 1 and 3 share A's draw call after the rebuild.
TEST_F(UIPanelTest, WidgetsBatchIntoOneDrawCallPerMaterialRunInDepthOrder)
{
    Material* a = NewMaterial("Atlas A");
    Material* b = NewMaterial("Atlas B");
    PanelRef panel = NewPanel();
    GameObject& root = ObjectOf(panel);
    NewQuad(root, a, 1, V3{-100, 0, 0});
    QuadRef middle = NewQuad(root, b, 2, V3{0, 0, 0});
    NewQuad(root, a, 3, V3{100, 0, 0});
    Frames(2);

    ASSERT_EQ(DrawCallCount(panel), 3);
    const Material* expected[3] = {a, b, a};
    for (int32_t i = 0; i < 3; ++i)
    {
        EXPECT_EQ(SourceOf(DrawCallAt(panel, i)), expected[i]) << i;
        EXPECT_EQ(MeshOf(DrawCallAt(panel, i))->GetSubMesh(0).indexCount, 6u) << "one quad each";
        EXPECT_EQ(DrawCallAt(panel, i)->renderQueueField, 3000 + i);
    }

    Call_Game_Widget_set_depth_Int32(middle, 4);
    Frames(1);
    ASSERT_EQ(DrawCallCount(panel), 2);
    EXPECT_EQ(SourceOf(DrawCallAt(panel, 0)), a);
    EXPECT_EQ(MeshOf(DrawCallAt(panel, 0))->GetSubMesh(0).indexCount, 12u) << "depths 1 and 3 together";
    EXPECT_EQ(SourceOf(DrawCallAt(panel, 1)), b);
    // The batch's vertices are the two quads in panel space, in depth order: x from -150 to 150.
    const std::vector<Vector3f> v = MeshOf(DrawCallAt(panel, 0))->GetVertices();
    ASSERT_GE(v.size(), 8u);
    EXPECT_EQ(v[0].x, -150.0f);
    EXPECT_EQ(v[2].x, -50.0f);
    EXPECT_EQ(v[4].x, 50.0f);
    EXPECT_EQ(v[6].x, 150.0f);
}

// A mark written into each draw call's mesh stays while nothing changes; a colour change refills only
// the draw call of that widget.
TEST_F(UIPanelTest, OnlyTheDrawCallOfAChangedWidgetIsRefilled)
{
    Material* a = NewMaterial("A");
    Material* b = NewMaterial("B");
    PanelRef panel = NewPanel();
    GameObject& root = ObjectOf(panel);
    QuadRef first = NewQuad(root, a, 1, V3{0, 0, 0});
    NewQuad(root, b, 2, V3{0, 0, 0});
    Frames(2);
    ASSERT_EQ(DrawCallCount(panel), 2);
    // The mesh holds the panel's whole buffer (its tail unused by the indices); the mark covers it all.
    auto mark = [&](int32_t i)
    {
        Mesh* mesh = MeshOf(DrawCallAt(panel, i));
        std::vector<ColorRGBA32> colours(mesh->GetVertexCount(), ColorRGBA32(1, 2, 3, 4));
        mesh->SetColors(colours.data(), uint32_t(colours.size()));
    };
    auto marked = [&](int32_t i) { return MeshOf(DrawCallAt(panel, i))->GetColors().at(0) == ColorRGBA32(1, 2, 3, 4); };
    mark(0);
    mark(1);
    Frames(3);
    EXPECT_TRUE(marked(0)) << "nothing changed: no refill";
    EXPECT_TRUE(marked(1));

    Call_Game_Widget_set_color_VornaEngine_Color(first, Colour{1, 0, 0, 1});
    Frames(1);
    EXPECT_FALSE(marked(0)) << "the changed widget's draw call is refilled";
    EXPECT_EQ(MeshOf(DrawCallAt(panel, 0))->GetColors().at(0), ColorRGBA32(255, 0, 0, 255));
    EXPECT_TRUE(marked(1)) << "the other draw call is not";

    // Moving the widget re-transforms its vertices without refilling the other draw call.
    SetLocal(TransformOf(ObjectOf(first)), V3{30, 0, 0});
    Frames(1);
    EXPECT_EQ(MeshOf(DrawCallAt(panel, 0))->GetVertices().at(0).x, -20.0f);
    EXPECT_TRUE(marked(1));
}

// The panels' shared buffers fit what the draw calls need once a large draw call is gone: a small draw call
// recoloured frame after frame stops carrying (and copying) the large one's vertex count, and draws the same;
// while the large one is refilled every frame, the buffers keep their arrays (no reallocation each frame).
TEST_F(UIPanelTest, SharedBuffersShrinkToTheDrawCallsStillFilledAndHoldWhileALargeOneIsRefilled)
{
    Material* a = NewMaterial("A");
    Material* b = NewMaterial("B");
    PanelRef panel = NewPanel();
    GameObject& root = ObjectOf(panel);
    std::vector<QuadRef> large;
    for (int32_t i = 0; i < 300; ++i)
        large.push_back(NewQuad(root, a, 1, V3{float(i % 20) * 10, float(i / 20) * 10, 0}, 8, 8));
    const QuadRef small[2] = {NewQuad(root, b, 2, V3{-200, 0, 0}, 8, 8), NewQuad(root, b, 3, V3{-180, 0, 0}, 8, 8)};
    Frames(2);
    ASSERT_EQ(DrawCallCount(panel), 2);
    ASSERT_GE(MeshOf(DrawCallAt(panel, 0))->GetVertexCount(), 1200u) << "300 quads";
    auto* s = Statics_Game_Panel();

    // The large draw call refilled each frame: after the buffers have settled, their arrays stay.
    auto frameWithBoth = [&](int32_t f)
    {
        const float c = float(f % 2);
        Call_Game_Widget_set_color_VornaEngine_Color(large[size_t(f) % large.size()], Colour{c, 1, 1, 1});
        Call_Game_Widget_set_color_VornaEngine_Color(small[0], Colour{c, 0, 1, 1});
        Frames(1);
    };
    for (int32_t f = 0; f < 130; ++f)
        frameWithBoth(f);
    const void* positions = s->scratchPositions->buffer;
    const void* colours = s->scratchColors->buffer;
    ASSERT_GE(ui::Length(s->scratchPositions->buffer), 1200);
    for (int32_t f = 130; f < 170; ++f)
        frameWithBoth(f);
    EXPECT_EQ(s->scratchPositions->buffer, positions) << "a large fill every frame keeps the buffers";
    EXPECT_EQ(s->scratchColors->buffer, colours);
    EXPECT_GE(MeshOf(DrawCallAt(panel, 0))->GetVertexCount(), 1200u);

    // The large draw call goes; the small one, recoloured each frame, comes to hold a buffer of its own size.
    for (QuadRef q : large)
        Call_VornaEngine_Object_DestroyImmediate_VornaEngine_Object(
            reinterpret_cast<VornaEngine_Object_t*>(Call_VornaEngine_Component_get_gameObject(
                reinterpret_cast<VornaEngine_Component_t*>(q))));
    for (int32_t f = 0; f < 130; ++f)
    {
        Call_Game_Widget_set_color_VornaEngine_Color(small[f % 2], Colour{float(f % 3) / 2, 0, 1, 1});
        Frames(1);
    }
    ASSERT_EQ(DrawCallCount(panel), 1);
    Mesh* mesh = MeshOf(DrawCallAt(panel, 0));
    EXPECT_GE(mesh->GetVertexCount(), 8u);
    EXPECT_LE(mesh->GetVertexCount(), 64u) << "not the 300 quads' count";
    EXPECT_LE(ui::Length(s->scratchPositions->buffer), 64);
    EXPECT_EQ(ui::Length(s->scratchColors->buffer), ui::Length(s->scratchPositions->buffer)) << "the buffers stay alike";
    EXPECT_EQ(mesh->GetSubMesh(0).indexCount, 12u) << "still the two quads";
    // Frame 129 recoloured small[1] to 0 (129 % 3); frame 128 small[0] to 1 (128 % 3 = 2, halved).
    const std::vector<ColorRGBA32> c = mesh->GetColors();
    ASSERT_GE(c.size(), 8u);
    for (int32_t k = 0; k < 4; ++k)
    {
        EXPECT_EQ(c[size_t(k)], ColorRGBA32(255, 0, 255, 255)) << k;
        EXPECT_EQ(c[size_t(4 + k)], ColorRGBA32(0, 0, 255, 255)) << k;
    }
    const std::vector<Vector3f> v = mesh->GetVertices();
    ASSERT_GE(v.size(), 8u);
    EXPECT_EQ(v[0].x, -204.0f) << "the first small quad's corner, in panel space";
    EXPECT_EQ(v[4].x, -184.0f);
}

// The shrink takes the largest fill of the whole slack window, not the last one: a middle draw call recoloured
// once among the small one's frames is still served from the shrunk buffers without growing them again.
TEST_F(UIPanelTest, SharedBuffersShrinkToTheLargestFillOfTheSlackFramesNotTheLast)
{
    Material* a = NewMaterial("A");
    Material* b = NewMaterial("B");
    Material* m = NewMaterial("M");
    PanelRef panel = NewPanel();
    GameObject& root = ObjectOf(panel);
    std::vector<QuadRef> large;
    for (int32_t i = 0; i < 300; ++i)
        large.push_back(NewQuad(root, a, 1, V3{float(i % 20) * 10, float(i / 20) * 10, 0}, 8, 8));
    std::vector<QuadRef> middle;
    for (int32_t i = 0; i < 60; ++i)
        middle.push_back(NewQuad(root, m, 4, V3{float(i % 10) * 10, -100 - float(i / 10) * 10, 0}, 8, 8));
    const QuadRef small = NewQuad(root, b, 2, V3{-200, 0, 0}, 8, 8);
    Frames(2);
    ASSERT_EQ(DrawCallCount(panel), 3);
    auto* s = Statics_Game_Panel();
    const int32_t largeCapacity = ui::Length(s->scratchPositions->buffer);
    ASSERT_GE(largeCapacity, 1200) << "300 quads";

    for (QuadRef q : large)
        Call_VornaEngine_Object_DestroyImmediate_VornaEngine_Object(
            reinterpret_cast<VornaEngine_Object_t*>(Call_VornaEngine_Component_get_gameObject(
                reinterpret_cast<VornaEngine_Component_t*>(q))));
    // The small quad recoloured every frame (a fill of 4 vertices); the 60 middle quads (240 vertices) once,
    // early, so every later frame's fill, the last before the shrink too, is the small one's.
    int32_t frame = 0;
    for (; frame < 400 && ui::Length(s->scratchPositions->buffer) == largeCapacity; ++frame)
    {
        if (frame == 10)
            Call_Game_Widget_set_color_VornaEngine_Color(middle[0], Colour{0, 1, 0, 1});
        Call_Game_Widget_set_color_VornaEngine_Color(small, Colour{float(frame % 2), 0, 1, 1});
        Frames(1);
    }
    ASSERT_LT(ui::Length(s->scratchPositions->buffer), largeCapacity) << "the buffers shrank, after " << frame << " frames";
    ASSERT_LT(frame, 10 + 120 + 5) << "the middle fill was inside the slack window";
    EXPECT_GE(ui::Length(s->scratchPositions->buffer), 240) << "the middle draw call's 60 quads fit";
    EXPECT_EQ(ui::Length(s->scratchColors->buffer), ui::Length(s->scratchPositions->buffer));
    const void* colours = s->scratchColors->buffer;
    // The middle draw call recoloured again is served from the buffers as they are.
    Call_Game_Widget_set_color_VornaEngine_Color(middle[1], Colour{0, 0, 1, 1});
    Frames(1);
    EXPECT_EQ(s->scratchColors->buffer, colours) << "no growth for a fill the window held";
    ASSERT_EQ(DrawCallCount(panel), 2);
}

// A widget's colour setter and its quad's colours keep the value types' rules: a colour within the equality
// distance (squared channel differences summed under 1e-10) is the same colour and refills nothing; one just
// past it is a change. Each channel becomes a byte as 0 below 0 (and NaN), 255 above 1, else times 255
// truncated, in the whole fill and in the recolour alike.
TEST_F(UIPanelTest, ColourSetterEqualityAndQuadColourBytesFollowTheValueTypes)
{
    Material* a = NewMaterial("A");
    PanelRef panel = NewPanel();
    QuadRef quad = NewQuad(ObjectOf(panel), a, 1, V3{0, 0, 0});
    Call_Game_Widget_set_color_VornaEngine_Color(quad, Colour{0.5f, 0.5f, 0.5f, 1});
    Frames(2);
    ASSERT_EQ(DrawCallCount(panel), 1);
    Mesh* mesh = MeshOf(DrawCallAt(panel, 0));
    auto mark = [&]
    {
        std::vector<ColorRGBA32> colours(mesh->GetVertexCount(), ColorRGBA32(1, 2, 3, 4));
        mesh->SetColors(colours.data(), uint32_t(colours.size()));
    };
    auto first = [&] { return MeshOf(DrawCallAt(panel, 0))->GetColors().at(0); };
    EXPECT_EQ(first(), ColorRGBA32(127, 127, 127, 255)) << "0.5 x 255 = 127.5, truncated";

    mark();
    // 0.5 + 5e-6 in red: a squared distance of about 2.5e-11, under the threshold.
    Call_Game_Widget_set_color_VornaEngine_Color(quad, Colour{0.500005f, 0.5f, 0.5f, 1});
    Frames(1);
    EXPECT_EQ(first(), ColorRGBA32(1, 2, 3, 4)) << "a colour within the equality distance changes nothing";
    // 1.2e-5 off in red and green: about 2.9e-10 squared, past it.
    Call_Game_Widget_set_color_VornaEngine_Color(quad, Colour{0.500012f, 0.500012f, 0.5f, 1});
    Frames(1);
    EXPECT_EQ(first(), ColorRGBA32(127, 127, 127, 255)) << "a colour past the equality distance refills";

    struct Case
    {
        Colour colour;
        ColorRGBA32 bytes;
    };
    const float nan = std::numeric_limits<float>::quiet_NaN();
    const Case cases[] = {
        {Colour{-0.25f, 1.5f, 0.999f, 1}, ColorRGBA32(0, 255, 254, 255)}, // 0.999 x 255 = 254.745
        {Colour{nan, 0.2f, 1.0f, 1}, ColorRGBA32(0, 51, 255, 255)},       // 0.2 x 255 = 51.000001
        {Colour{0.01f, 0.0039f, 0.75f, 1}, ColorRGBA32(2, 0, 191, 255)},  // 2.55, 0.99, 191.25
    };
    for (const Case& c : cases)
    {
        Call_Game_Widget_set_color_VornaEngine_Color(quad, c.colour);
        Frames(1);
        EXPECT_EQ(first(), c.bytes) << c.colour.r << " " << c.colour.g << " " << c.colour.b;
        EXPECT_EQ(MeshOf(DrawCallAt(panel, 0))->GetColors().at(3), c.bytes) << "all four corners";
    }
}

// A draw call whose quads were only recoloured takes, in list order, the new colours of the quads recoloured
// in the frame and the colours the others already had; a quad whose colour and alpha changed in a later frame
// (a whole refill) keeps what that refill gave it when a neighbour alone is recoloured after it.
TEST_F(UIPanelTest, ARecolourOnlyFillMixesRecolouredAndUnchangedQuadsInOrder)
{
    Material* a = NewMaterial("A");
    PanelRef panel = NewPanel();
    GameObject& root = ObjectOf(panel);
    const QuadRef quads[3] = {NewQuad(root, a, 1, V3{0, 0, 0}), NewQuad(root, a, 2, V3{0, 0, 0}),
                              NewQuad(root, a, 3, V3{0, 0, 0})};
    Frames(2);
    ASSERT_EQ(DrawCallCount(panel), 1);
    auto corners = [&](int32_t quad)
    {
        const std::vector<ColorRGBA32> c = MeshOf(DrawCallAt(panel, 0))->GetColors();
        std::vector<ColorRGBA32> four;
        for (int32_t k = 0; k < 4 && size_t(4 * quad + k) < c.size(); ++k)
            four.push_back(c[size_t(4 * quad + k)]);
        return four;
    };
    auto all = [](ColorRGBA32 c) { return std::vector<ColorRGBA32>(4, c); };
    const ColorRGBA32 white(255, 255, 255, 255), red(255, 0, 0, 255), blue(0, 0, 255, 255);

    Call_Game_Widget_set_color_VornaEngine_Color(quads[0], Colour{1, 0, 0, 1});
    Call_Game_Widget_set_color_VornaEngine_Color(quads[2], Colour{0, 0, 1, 1});
    Frames(1);
    EXPECT_EQ(corners(0), all(red)) << "recoloured";
    EXPECT_EQ(corners(1), all(white)) << "not recoloured: the colours it had";
    EXPECT_EQ(corners(2), all(blue)) << "recoloured";

    // Alpha too: the whole draw call is refilled. 0.5 x 255 = 127.5, truncated.
    Call_Game_Widget_set_color_VornaEngine_Color(quads[0], Colour{0, 1, 0, 0.5f});
    Frames(1);
    EXPECT_EQ(corners(0), all(ColorRGBA32(0, 255, 0, 127)));

    Call_Game_Widget_set_color_VornaEngine_Color(quads[1], Colour{0, 0, 0, 1});
    Frames(1);
    EXPECT_EQ(corners(0), all(ColorRGBA32(0, 255, 0, 127))) << "not the red of its recolour two frames before";
    EXPECT_EQ(corners(1), all(ColorRGBA32(0, 0, 0, 255)));
    EXPECT_EQ(corners(2), all(blue));
}

// Every quad of two draw calls recoloured in one frame, each its own colour, three frames running: each draw
// call's mesh holds its own quads' colours in depth order (the recolour walk takes the quads' noted draw calls,
// not the draw call of the quad before), and a quad hidden in the same frame leaves its draw call refilled whole.
TEST_F(UIPanelTest, EveryQuadRecolouredInAFrameLandsInItsOwnDrawCallInOrder)
{
    Material* a = NewMaterial("A");
    Material* b = NewMaterial("B");
    PanelRef panel = NewPanel();
    GameObject& root = ObjectOf(panel);
    // Depths 1..3 on A, 4..6 on B: two draw calls of three quads.
    std::vector<QuadRef> quads;
    for (int32_t i = 0; i < 6; ++i)
        quads.push_back(NewQuad(root, i < 3 ? a : b, i + 1, V3{float(30 * i), 0, 0}, 20, 20));
    Frames(2);
    ASSERT_EQ(DrawCallCount(panel), 2);
    for (int32_t frame = 0; frame < 3; ++frame)
    {
        // Quad i of frame f: red (10 f + i) / 255 exactly, green 1 - that, blue a step of 51 per quad.
        std::vector<ColorRGBA32> expected;
        for (int32_t i = 0; i < 6; ++i)
        {
            const int32_t r = 10 * frame + i, bl = 51 * i;
            Call_Game_Widget_set_color_VornaEngine_Color(quads[size_t(i)],
                                                         Colour{float(r) / 255.0f, float(255 - r) / 255.0f,
                                                                float(bl) / 255.0f, 1});
            expected.push_back(ColorRGBA32(uint8_t(r), uint8_t(255 - r), uint8_t(bl), 255));
        }
        Frames(1);
        ASSERT_EQ(DrawCallCount(panel), 2);
        for (int32_t d = 0; d < 2; ++d)
        {
            const std::vector<ColorRGBA32> c = MeshOf(DrawCallAt(panel, d))->GetColors();
            ASSERT_GE(c.size(), 12u);
            for (int32_t q = 0; q < 3; ++q)
                for (int32_t k = 0; k < 4; ++k)
                    EXPECT_EQ(c[size_t(4 * q + k)], expected[size_t(3 * d + q)])
                        << "frame " << frame << ", draw call " << d << ", quad " << q << ", corner " << k;
        }
    }
    // Recoloured, and the middle quad of B hidden by its alpha: B is refilled with the other two alone.
    Call_Game_Widget_set_color_VornaEngine_Color(quads[3], Colour{1, 0, 0, 1});
    Call_Game_Widget_set_color_VornaEngine_Color(quads[4], Colour{0, 1, 0, 0});
    Call_Game_Widget_set_color_VornaEngine_Color(quads[5], Colour{0, 0, 1, 1});
    Frames(1);
    ASSERT_EQ(DrawCallCount(panel), 2);
    Mesh* mesh = MeshOf(DrawCallAt(panel, 1));
    EXPECT_EQ(mesh->GetSubMesh(0).indexCount, 12u) << "two quads left in B";
    const std::vector<ColorRGBA32> c = mesh->GetColors();
    ASSERT_GE(c.size(), 8u);
    EXPECT_EQ(std::vector<ColorRGBA32>(c.begin(), c.begin() + 4),
              std::vector<ColorRGBA32>(4, ColorRGBA32(255, 0, 0, 255)));
    EXPECT_EQ(std::vector<ColorRGBA32>(c.begin() + 4, c.begin() + 8),
              std::vector<ColorRGBA32>(4, ColorRGBA32(0, 0, 255, 255)));
}

// Two quads recoloured in the frame the panel's clip moves one of them out: the draw call is refilled whole
// and draws only the quad still inside, in its new colour (its colours alone would keep the other drawn).
TEST_F(UIPanelTest, AQuadRecolouredAsTheClipLeavesItIsNoLongerDrawn)
{
    Material* a = NewMaterial("A");
    // Alpha clip over x -150 .. 150; the 20-wide quads at x 0 and x 100 both inside.
    PanelRef panel = NewPanel(nullptr, 2, V4{0, 0, 300, 200});
    QuadRef inside = NewQuad(ObjectOf(panel), a, 1, V3{0, 0, 0}, 20, 20);
    QuadRef leaving = NewQuad(ObjectOf(panel), a, 2, V3{100, 0, 0}, 20, 20);
    Frames(2);
    Statics_Game_UnscaledClock()->clock->lastTime += 1.0f;
    Frames(2);
    ASSERT_EQ(DrawCallCount(panel), 1);
    ASSERT_EQ(MeshOf(DrawCallAt(panel, 0))->GetSubMesh(0).indexCount, 12u) << "both quads drawn";

    // The clip moves 100 to the left (x -250 .. 50), past its hold: the quad at 90 .. 110 is outside.
    Call_Game_Panel_set_clipOffset_VornaEngine_Vector2(panel, V2{-100, 0});
    Statics_Game_UnscaledClock()->clock->lastTime += 1.0f;
    Call_Game_Widget_set_color_VornaEngine_Color(inside, Colour{1, 0, 0, 1});
    Call_Game_Widget_set_color_VornaEngine_Color(leaving, Colour{0, 0, 1, 1});
    Frames(1);
    EXPECT_FALSE(leaving->visibleInPanel);
    ASSERT_EQ(DrawCallCount(panel), 1);
    Mesh* mesh = MeshOf(DrawCallAt(panel, 0));
    EXPECT_EQ(mesh->GetSubMesh(0).indexCount, 6u) << "only the quad inside the clip";
    const std::vector<ColorRGBA32> colours = mesh->GetColors();
    ASSERT_GE(colours.size(), 4u);
    EXPECT_EQ(std::vector<ColorRGBA32>(colours.begin(), colours.begin() + 4),
              std::vector<ColorRGBA32>(4, ColorRGBA32(255, 0, 0, 255)))
        << "the quad inside, in its new colour";
}

// A widget leaves its panel's drawing when it is disabled or its object deactivated, and a recolour of it meanwhile
// reaches nothing the panel draws; enabled or active again, it draws in its latest colour. (The panel's walk takes
// a widget that names the panel as enabled: this holds it to the widgets' own leaving and joining.)
TEST_F(UIPanelTest, ADisabledOrDeactivatedWidgetLeavesItsPanelsDrawingUntilItComesBack)
{
    Material* a = NewMaterial("A");
    PanelRef panel = NewPanel();
    QuadRef kept = NewQuad(ObjectOf(panel), a, 1, V3{0, 0, 0}, 20, 20);
    QuadRef toggled = NewQuad(ObjectOf(panel), a, 2, V3{40, 0, 0}, 20, 20);
    Call_Game_Widget_set_color_VornaEngine_Color(kept, Colour{1, 0, 0, 1});
    Call_Game_Widget_set_color_VornaEngine_Color(toggled, Colour{0, 1, 0, 1});
    Frames(2);
    ASSERT_EQ(DrawCallCount(panel), 1);
    auto indices = [&] { return MeshOf(DrawCallAt(panel, 0))->GetSubMesh(0).indexCount; };
    auto colours = [&](int32_t quad)
    {
        const std::vector<ColorRGBA32> all = MeshOf(DrawCallAt(panel, 0))->GetColors();
        return all.size() >= size_t(4 * quad + 4)
                   ? std::vector<ColorRGBA32>(all.begin() + 4 * quad, all.begin() + 4 * quad + 4)
                   : std::vector<ColorRGBA32>{};
    };
    const std::vector<ColorRGBA32> red(4, ColorRGBA32(255, 0, 0, 255)), blue(4, ColorRGBA32(0, 0, 255, 255)),
        white(4, ColorRGBA32(255, 255, 255, 255));
    ASSERT_EQ(indices(), 12u);
    ASSERT_EQ(colours(1), std::vector<ColorRGBA32>(4, ColorRGBA32(0, 255, 0, 255)));

    auto* behaviour = zentu::gen::Upcast<VornaEngine_Behaviour_t>(toggled);
    Call_VornaEngine_Behaviour_set_enabled_Boolean(behaviour, false);
    Frames(1);
    EXPECT_EQ(toggled->panel, nullptr);
    EXPECT_EQ(indices(), 6u) << "the disabled quad is not drawn";
    Call_Game_Widget_set_color_VornaEngine_Color(toggled, Colour{0, 0, 1, 1});
    Call_Game_Widget_set_color_VornaEngine_Color(kept, Colour{1, 1, 1, 1});
    Frames(1);
    EXPECT_EQ(indices(), 6u) << "its recolour brings it back into nothing";
    EXPECT_EQ(colours(0), white) << "the quad kept draws its own new colour";

    Call_VornaEngine_Behaviour_set_enabled_Boolean(behaviour, true);
    Frames(2);
    EXPECT_EQ(toggled->panel, panel);
    ASSERT_EQ(indices(), 12u);
    EXPECT_EQ(colours(1), blue) << "back, in the colour it was given while away";

    VornaEngine_GameObject_t* object =
        Call_VornaEngine_Component_get_gameObject(zentu::gen::Upcast<VornaEngine_Component_t>(toggled));
    Call_VornaEngine_GameObject_SetActive_Boolean(object, false);
    Call_Game_Widget_set_color_VornaEngine_Color(kept, Colour{1, 0, 0, 1});
    Frames(1);
    EXPECT_EQ(toggled->panel, nullptr);
    EXPECT_EQ(indices(), 6u) << "the quad on the deactivated object is not drawn";
    EXPECT_EQ(colours(0), red);
    Call_VornaEngine_GameObject_SetActive_Boolean(object, true);
    Frames(2);
    EXPECT_EQ(indices(), 12u);
    EXPECT_EQ(colours(1), blue);
}

// A refreshed widget draws only while its material has a shader, asked anew in every frame's walk and per
// material within it: with one material's shader taken away, its two widgets (around a widget of another
// material) lose their geometry when next refreshed and the other keeps its own; given back, all three draw.
TEST_F(UIPanelTest, AMaterialsShaderChangeReachesItsRefreshedWidgetsInTheNextFrame)
{
    Material* a = NewMaterial("A");
    Material* b = NewMaterial("B");
    Shader* shader = a->GetShader();
    ASSERT_NE(shader, nullptr);
    PanelRef panel = NewPanel();
    GameObject& root = ObjectOf(panel);
    const QuadRef quads[3] = {NewQuad(root, a, 1, V3{0, 0, 0}), NewQuad(root, b, 2, V3{0, 0, 0}),
                              NewQuad(root, a, 3, V3{0, 0, 0})};
    Frames(2);
    ASSERT_EQ(DrawCallCount(panel), 3) << "depth runs a, b, a";
    auto recolourAll = [&](float red)
    {
        for (QuadRef q : quads)
            Call_Game_Widget_set_color_VornaEngine_Color(q, Colour{red, 0, 0, 1});
    };
    auto drawn = [&]
    {
        std::vector<bool> has;
        for (QuadRef q : quads)
            has.push_back(Call_Game_Widget_get_hasGeometry(q));
        return has;
    };

    a->SetShader(nullptr);
    recolourAll(1);
    Frames(1);
    EXPECT_EQ(drawn(), (std::vector<bool>{false, true, false})) << "the widgets of the material without a shader";
    ASSERT_EQ(DrawCallCount(panel), 1);
    EXPECT_EQ(MeshOf(DrawCallAt(panel, 0))->GetColors().at(0), ColorRGBA32(255, 0, 0, 255))
        << "the other widget's draw call took its new colour";

    a->SetShader(shader);
    recolourAll(0.5f);
    Frames(1);
    EXPECT_EQ(drawn(), (std::vector<bool>{true, true, true})) << "the shader back: every widget draws again";
    EXPECT_EQ(DrawCallCount(panel), 3);
}

// A flat quad of a class whose material getter is overridden by a body of the test's: the class is a copy of
// FlatQuad's (same layout, FlatQuad in its hierarchy, so it is a FlatQuad to every cast) with the getter's slot
// given to `Getter`; the quad gets its class back at the end of the scope.
class OverriddenMaterialGetter
{
public:
    using Body = std::function<void(QuadRef)>;
    OverriddenMaterialGetter(QuadRef quad, Body body) : m_Quad(quad)
    {
        auto** klassOf = reinterpret_cast<zentu::vm::ManagedClass**>(quad);
        m_Original = *klassOf;
        m_Class = *m_Original;
        m_Vtable.assign(m_Original->vtable, m_Original->vtable + m_Original->vtableCount);
        m_Method = *m_Vtable.at(zentu::gen::kSlot_Game_Widget_get_material);
        m_Method.methodPointer = reinterpret_cast<zentu::vm::ZentuMethodPointer>(&Getter);
        m_Vtable[zentu::gen::kSlot_Game_Widget_get_material] = &m_Method;
        m_Class.vtable = m_Vtable.data();
        *klassOf = &m_Class;
        Current() = std::move(body);
    }
    ~OverriddenMaterialGetter()
    {
        *reinterpret_cast<zentu::vm::ManagedClass**>(m_Quad) = m_Original;
        Current() = nullptr;
    }
    OverriddenMaterialGetter(const OverriddenMaterialGetter&) = delete;
    OverriddenMaterialGetter& operator=(const OverriddenMaterialGetter&) = delete;

private:
    static Body& Current()
    {
        static Body body;
        return body;
    }
    // The override: the test's body runs, then the quad's own material is answered as FlatQuad answers it.
    static VornaEngine_Material_t* Getter(Game_FlatQuad_t* self, const zentu::vm::ZentuMethod*)
    {
        if (Current())
            Current()(self);
        return self->materialField;
    }
    QuadRef m_Quad;
    zentu::vm::ManagedClass* m_Original = nullptr;
    zentu::vm::ManagedClass m_Class{};
    std::vector<const zentu::vm::ZentuMethod*> m_Vtable;
    zentu::vm::ZentuMethod m_Method{};
};

// Where the quad of the overriding class stands as a frame's walk comes to it: drawn already and recoloured, or
// joining a draw call, as it shows again, filled anew (its alpha back from 0), or as it comes back inside the
// panel's clip with a new colour alone (recoloured in place: it kept its geometry while outside, in no draw
// call). The panel clips alpha over x -150 .. 150 (offset 0).
enum class Joining
{
    AlreadyDrawn,
    Appears,
    ReturnsIntoTheClip
};
// In the walk the quad's class is asked for its material first whether the material has a shader (its refresh),
// then, when it joins, which draw call it joins. The getter's own code runs at one of them.
enum class Asked
{
    ForTheShader = 1,
    ForTheDrawCall = 2
};
struct JoiningCase
{
    Joining way;
    Asked at;
};
const JoiningCase kJoiningCases[] = {{Joining::AlreadyDrawn, Asked::ForTheShader},
                                     {Joining::Appears, Asked::ForTheShader},
                                     {Joining::Appears, Asked::ForTheDrawCall},
                                     {Joining::ReturnsIntoTheClip, Asked::ForTheShader},
                                     {Joining::ReturnsIntoTheClip, Asked::ForTheDrawCall}};
std::string NameOf(const JoiningCase& c)
{
    const char* way = c.way == Joining::AlreadyDrawn ? "already drawn"
                      : c.way == Joining::Appears    ? "appears"
                                                     : "returns into the clip";
    return std::string(way) +
           (c.at == Asked::ForTheShader ? ", asked for the shader" : ", asked for the draw call");
}
// Whether this call of the quad's getter is the one of the case: the n-th in the frame's walk.
struct GetterCalls
{
    int32_t inWalk = 0;
    bool Due(Asked at)
    {
        if (ui::gWidgetWalks == 0)
            return false;
        return ++inWalk == int32_t(at);
    }
};

// The walk asks a refreshed quad's class for its material, and again as the quad joins a draw call; an
// overriding getter that, at either moment, recolours a quad of another draw call already recoloured in the
// same frame (bringing its geometry up to date through the widget's public refresh) leaves that quad drawn in
// its latest colour, as a whole refill from the geometry draws it, not in the colour the frame's first recolour
// gave it.
TEST_F(UIPanelTest, AnOverridingMaterialGetterThatRecoloursAnotherQuadLeavesItDrawnInItsLatestColour)
{
    const ColorRGBA32 blue(0, 0, 255, 255);
    for (const JoiningCase& c : kJoiningCases)
    {
        SCOPED_TRACE(NameOf(c));
        const Joining way = c.way;
        Material* a = NewMaterial("A");
        Material* b = NewMaterial("B");
        PanelRef panel = NewPanel(nullptr, 2, V4{0, 0, 300, 200});
        GameObject& root = ObjectOf(panel);
        // Depth order: the recoloured quad (A's draw call), the overriding one and another of B's (B's draw call).
        QuadRef recoloured = NewQuad(root, a, 1, V3{-100, 0, 0}, 20, 20);
        QuadRef overriding = NewQuad(root, b, 5, V3{100, 0, 0}, 20, 20,
                                  way == Joining::Appears ? Colour{1, 1, 1, 0} : Colour{1, 1, 1, 1});
        NewQuad(root, b, 6, V3{0, 0, 0}, 20, 20);
        Frames(2);
        if (way == Joining::ReturnsIntoTheClip)
        {
            // 100 to the left (x -250 .. 50): the overriding quad at 90 .. 110 is outside, past the clip's hold.
            Call_Game_Panel_set_clipOffset_VornaEngine_Vector2(panel, V2{-100, 0});
            Statics_Game_UnscaledClock()->clock->lastTime += 1.0f;
            Frames(2);
            ASSERT_TRUE(Call_Game_Widget_get_hasGeometry(overriding)) << "kept while outside";
        }
        ASSERT_EQ(DrawCallCount(panel), 2) << "A's quad, then B's drawn ones";
        ASSERT_EQ(overriding->drawCall == nullptr, way != Joining::AlreadyDrawn);

        bool fired = false;
        GetterCalls calls;
        OverriddenMaterialGetter getter(
            overriding,
            [&](QuadRef)
            {
                if (!calls.Due(c.at))
                    return;
                fired = true;
                Call_Game_Widget_set_color_VornaEngine_Color(recoloured, Colour{0, 0, 1, 1});
                Call_Game_Widget_RefreshGeometry_Int32(recoloured, ui::FrameCount());
            });
        Call_Game_Widget_set_color_VornaEngine_Color(recoloured, Colour{1, 0, 0, 1});
        if (way == Joining::Appears)
            Call_Game_Widget_set_color_VornaEngine_Color(overriding, Colour{1, 1, 1, 1});
        else
        {
            if (way == Joining::ReturnsIntoTheClip)
            {
                Call_Game_Panel_set_clipOffset_VornaEngine_Vector2(panel, V2{0, 0});
                Statics_Game_UnscaledClock()->clock->lastTime += 1.0f;
            }
            Call_Game_Widget_set_color_VornaEngine_Color(overriding, Colour{0, 1, 0, 1});
        }
        Frames(1);
        ASSERT_TRUE(fired) << "the quad's material was asked for";
        ASSERT_EQ(DrawCallCount(panel), 2);
        EXPECT_EQ(overriding->drawCall, DrawCallAt(panel, 1));
        EXPECT_EQ(MeshOf(DrawCallAt(panel, 1))->GetSubMesh(0).indexCount, 12u) << "B's draw call: both its quads";
        const ui::Colour32* geometry = game::ElementsOf<ui::Colour32>(recoloured->geometry->colors->buffer);
        for (int32_t k = 0; k < 4; ++k)
            EXPECT_EQ((ColorRGBA32(geometry[k].r, geometry[k].g, geometry[k].b, geometry[k].a)), blue)
                << "geometry " << k;
        const std::vector<ColorRGBA32> drawn = MeshOf(DrawCallAt(panel, 0))->GetColors();
        ASSERT_GE(drawn.size(), 4u);
        EXPECT_EQ(std::vector<ColorRGBA32>(drawn.begin(), drawn.begin() + 4), std::vector<ColorRGBA32>(4, blue))
            << "the quad's latest colour, not the red of the frame's first recolour";

        // Nothing changes in the next frame (the draw call is not refilled again): the screen keeps it.
        Frames(1);
        EXPECT_EQ(MeshOf(DrawCallAt(panel, 0))->GetColors().at(0), blue);
    }
}

// An overriding material getter asked as the walk refreshes its quad or as the quad joins the draw call takes
// the shader away from the material it shares with a quad refreshed after it in the same walk: that quad, refreshed without a shader, has no
// geometry and is not drawn (the walk asks the material anew rather than keeping its answer from before the
// getter ran); the quad that joined is drawn alone when its geometry was made before the shader went.
TEST_F(UIPanelTest, AnOverridingMaterialGetterThatTakesAwayASharedShaderReachesTheQuadsRefreshedAfter)
{
    for (const JoiningCase& c : kJoiningCases)
    {
        SCOPED_TRACE(NameOf(c));
        const Joining way = c.way;
        Material* a = NewMaterial("A");
        Shader* shader = a->GetShader();
        ASSERT_NE(shader, nullptr);
        PanelRef panel = NewPanel(nullptr, 2, V4{0, 0, 300, 200});
        GameObject& root = ObjectOf(panel);
        QuadRef overriding = NewQuad(root, a, 1, V3{100, 0, 0}, 20, 20,
                                  way == Joining::Appears ? Colour{1, 1, 1, 0} : Colour{1, 1, 1, 1});
        QuadRef after = NewQuad(root, a, 2, V3{0, 0, 0}, 20, 20);
        Frames(2);
        if (way == Joining::ReturnsIntoTheClip)
        {
            Call_Game_Panel_set_clipOffset_VornaEngine_Vector2(panel, V2{-100, 0});
            Statics_Game_UnscaledClock()->clock->lastTime += 1.0f;
            Frames(2);
            ASSERT_TRUE(Call_Game_Widget_get_hasGeometry(overriding)) << "kept while outside";
        }
        ASSERT_EQ(DrawCallCount(panel), 1);
        ASSERT_EQ(overriding->drawCall == nullptr, way != Joining::AlreadyDrawn);

        bool fired = false;
        GetterCalls calls;
        OverriddenMaterialGetter getter(overriding,
                                        [&](QuadRef)
                                        {
                                            if (!calls.Due(c.at))
                                                return;
                                            fired = true;
                                            a->SetShader(nullptr);
                                        });
        if (way == Joining::Appears)
            Call_Game_Widget_set_color_VornaEngine_Color(overriding, Colour{1, 1, 1, 1});
        else
        {
            if (way == Joining::ReturnsIntoTheClip)
            {
                Call_Game_Panel_set_clipOffset_VornaEngine_Vector2(panel, V2{0, 0});
                Statics_Game_UnscaledClock()->clock->lastTime += 1.0f;
            }
            Call_Game_Widget_set_color_VornaEngine_Color(overriding, Colour{0, 1, 0, 1});
        }
        Call_Game_Widget_set_color_VornaEngine_Color(after, Colour{0, 1, 0, 1});
        Frames(1);
        a->SetShader(shader);
        ASSERT_TRUE(fired);
        EXPECT_FALSE(Call_Game_Widget_get_hasGeometry(after)) << "refreshed after it: no shader, no geometry";
        if (c.at == Asked::ForTheShader)
        {
            // Its own refresh asked after the getter took the shader away: neither quad is drawn.
            EXPECT_FALSE(Call_Game_Widget_get_hasGeometry(overriding));
            EXPECT_EQ(DrawCallCount(panel), 0);
            continue;
        }
        EXPECT_TRUE(Call_Game_Widget_get_hasGeometry(overriding)) << "made before the shader went";
        ASSERT_EQ(DrawCallCount(panel), 1);
        Mesh* mesh = MeshOf(DrawCallAt(panel, 0));
        EXPECT_EQ(mesh->GetSubMesh(0).indexCount, 6u) << "the joined quad alone";
        const std::vector<Vector3f> v = mesh->GetVertices();
        ASSERT_GE(v.size(), 4u);
        EXPECT_EQ(v[0].x, 90.0f) << "the joined quad's left side (x 90 .. 110)";
        EXPECT_EQ(v[2].x, 110.0f);
    }
}

// A panel's alpha reaches its widgets' drawn colours in the next frame, with a recolour in the same frame as
// the change or after it: each vertex's alpha byte is the widget's alpha times the panel's, times 255 truncated.
TEST_F(UIPanelTest, APanelsAlphaReachesItsWidgetsDrawnColours)
{
    Material* a = NewMaterial("A");
    PanelRef panel = NewPanel();
    QuadRef quad = NewQuad(ObjectOf(panel), a, 1, V3{0, 0, 0});
    Frames(2);
    ASSERT_EQ(DrawCallCount(panel), 1);
    auto drawn = [&] { return MeshOf(DrawCallAt(panel, 0))->GetColors().at(2); };
    EXPECT_EQ(drawn(), ColorRGBA32(255, 255, 255, 255));

    Call_Game_Panel_set_alpha_Single(panel, 0.5f);
    Frames(1);
    EXPECT_EQ(drawn(), ColorRGBA32(255, 255, 255, 127)) << "0.5 x 255 = 127.5";
    Call_Game_Widget_set_color_VornaEngine_Color(quad, Colour{1, 0, 0, 1});
    Frames(1);
    EXPECT_EQ(drawn(), ColorRGBA32(255, 0, 0, 127)) << "a recolour keeps the panel's alpha";
    Call_Game_Panel_set_alpha_Single(panel, 0.25f);
    Call_Game_Widget_set_color_VornaEngine_Color(quad, Colour{0, 1, 0, 0.5f});
    Frames(1);
    EXPECT_EQ(drawn(), ColorRGBA32(0, 255, 0, 31))
        << "0.5 x 0.25 x 255 = 31.875, the change and the recolour in one frame";
    Call_Game_Widget_set_color_VornaEngine_Color(quad, Colour{0, 0, 1, 0.5f});
    Call_Game_Panel_set_alpha_Single(panel, 1.0f);
    Frames(1);
    EXPECT_EQ(drawn(), ColorRGBA32(0, 0, 255, 127)) << "the recolour before the change in one frame";
}

// Three Automatic panels with 2, 0 and 3 draw calls start at 3000, 3002 and 3002; an Explicit panel at
// 4000 puts its draw calls in 4000 and raises the next Automatic one to 4001.
TEST_F(UIPanelTest, RenderQueuesRunAcrossPanelsInDepthOrder)
{
    Material* mats[3] = {NewMaterial("M0"), NewMaterial("M1"), NewMaterial("M2")};
    PanelRef p0 = NewPanel(), p1 = NewPanel(), p2 = NewPanel(), p3 = NewPanel();
    Call_Game_Panel_set_depth_Int32(p1, 1);
    Call_Game_Panel_set_depth_Int32(p2, 2);
    Call_Game_Panel_set_depth_Int32(p3, 3);
    for (int32_t i = 0; i < 2; ++i)
        NewQuad(ObjectOf(p0), mats[i], i, V3{0, 0, 0});
    for (int32_t i = 0; i < 3; ++i)
        NewQuad(ObjectOf(p2), mats[i], i, V3{0, 0, 0});
    NewQuad(ObjectOf(p3), mats[0], 0, V3{0, 0, 0});
    Frames(2);
    EXPECT_EQ(p0->startingRenderQueue, 3000);
    EXPECT_EQ(p1->startingRenderQueue, 3002);
    EXPECT_EQ(p2->startingRenderQueue, 3002);
    EXPECT_EQ(DrawCallAt(p2, 2)->renderQueueField, 3004);
    EXPECT_EQ(p3->startingRenderQueue, 3005);

    p2->renderQueueMode = 2; // Explicit
    p2->startingRenderQueue = 4000;
    Frames(1);
    for (int32_t i = 0; i < 3; ++i)
        EXPECT_EQ(DrawCallAt(p2, i)->renderQueueField, 4000);
    EXPECT_EQ(p3->startingRenderQueue, 4001);
}

TEST_F(UIPanelTest, ClipAreaVisibleRegionAndCulling)
{
    Material* a = NewMaterial("A");
    PanelRef panel = NewPanel(nullptr, 2, V4{0, 0, 300, 200});
    Call_Game_Panel_set_clipOffset_VornaEngine_Vector2(panel, V2{50, 0});
    Call_Game_Panel_RefreshMatrix(panel);
    EXPECT_EQ(panel->clipMin.x, -100.0f);
    EXPECT_EQ(panel->clipMin.y, -100.0f);
    EXPECT_EQ(panel->clipMax.x, 200.0f);
    EXPECT_EQ(panel->clipMax.y, 100.0f);
    const V4 final = Call_Game_Panel_get_finalClipRegion(panel);
    EXPECT_EQ(final.x, 50.0f);
    EXPECT_EQ(final.z, 300.0f);

    // A 20-wide quad centred at x 211 lies right of 200; one at 209 overlaps by a pixel.
    QuadRef outside = NewQuad(ObjectOf(panel), a, 1, V3{211, 0, 0}, 20, 20);
    QuadRef overlapping = NewQuad(ObjectOf(panel), a, 2, V3{209, 0, 0}, 20, 20);
    Frames(2);
    Statics_Game_UnscaledClock()->clock->lastTime += 1.0f; // past the hold of the clip move
    Frames(2);
    EXPECT_FALSE(Call_Game_Panel_IsVisible_Game_Widget(panel, outside));
    EXPECT_TRUE(Call_Game_Panel_IsVisible_Game_Widget(panel, overlapping));
    EXPECT_FALSE(outside->visibleInPanel);
    ASSERT_EQ(DrawCallCount(panel), 1);
    EXPECT_EQ(MeshOf(DrawCallAt(panel, 0))->GetSubMesh(0).indexCount, 6u) << "only the overlapping quad is drawn";

    // Constrain-only clips nothing.
    Call_Game_Panel_set_clipMode_Game_UIDrawCall_ClipMode(panel, 4);
    EXPECT_TRUE(Call_Game_Panel_IsVisible_Game_Widget(panel, outside));
    // Soft clip with feather 4 constrains to 292 x 192 around (50, 0), x -96 .. 196: content at x 190..200
    // moves by -4.
    Call_Game_Panel_set_clipMode_Game_UIDrawCall_ClipMode(panel, 3);
    const V3 o = Call_Game_Panel_ConstrainOffset_VornaEngine_Vector2_VornaEngine_Vector2(panel, V2{190, 0}, V2{200, 10});
    EXPECT_EQ(o.x, -4.0f);
    EXPECT_EQ(o.y, 0.0f);
}

using UIDrawCallTest = UIToolkitTest;

TEST_F(UIDrawCallTest, SharedIndexBuffersAreTwoTrianglesPerQuadAndTheCacheKeepsEleven)
{
    ManagedArray* eight = Call_Game_UIDrawCall_SharedIndexBuffer_Int32_Int32(8, 12);
    const int32_t expected[12] = {0, 1, 2, 2, 3, 0, 4, 5, 6, 6, 7, 4};
    ASSERT_EQ(tween::Length(eight), 12);
    for (int32_t i = 0; i < 12; ++i)
        EXPECT_EQ(tween::At<int32_t>(eight, i), expected[i]);
    EXPECT_EQ(Call_Game_UIDrawCall_SharedIndexBuffer_Int32_Int32(8, 12), eight) << "shared, not rebuilt";
    for (int32_t quads = 100; quads < 112; ++quads)
        Call_Game_UIDrawCall_SharedIndexBuffer_Int32_Int32(quads * 4, quads * 6);
    EXPECT_EQ(Call_System_Collections_Generic_List_1_Int32Array_get_Count(Statics_Game_UIDrawCall()->indexCache), 11);
}

TEST_F(UIDrawCallTest, GeometryOfBrokenQuadsClearsTheMeshAndSoftClipPicksItsVariantAndSharpness)
{
    Material* a = NewMaterial("A");
    PanelRef panel = NewPanel(nullptr, 3, V4{0, 0, 300, 200});
    NewQuad(ObjectOf(panel), a, 1, V3{0, 0, 0});
    Frames(2);
    ASSERT_EQ(DrawCallCount(panel), 1);
    DrawCallRef dc = DrawCallAt(panel, 0);
    ASSERT_EQ(MeshOf(dc)->GetSubMesh(0).indexCount, 6u);

    auto* p = New_Game_ItemListVector3();
    auto* uv = New_Game_ItemListVector2();
    auto* c = New_Game_ItemListColor32();
    for (int32_t i = 0; i < 6; ++i)
    {
        Call_Game_ItemListVector3_Add_VornaEngine_Vector3(p, V3{float(i), 0, 0});
        Call_Game_ItemListVector2_Add_VornaEngine_Vector2(uv, V2{0, 0});
        Call_Game_ItemListColor32_Add_VornaEngine_Color32(c, VornaEngine_Color32_t{255, 255, 255, 255});
    }
    {
        LogCapture log;
        Call_Game_UIDrawCall_SetGeometry_Game_ItemListVector3_Game_ItemListVector3_Game_ItemListVector4_Game_ItemListVector2_Game_ItemListColor32(
            dc, p, nullptr, nullptr, uv, c);
        EXPECT_TRUE(log.Contains("6")) << "the error names the count";
    }
    EXPECT_EQ(MeshOf(dc)->GetVertexCount(), 0u) << "6 vertices are not whole quads";

    dc->clipArea = V4{10, 20, 100, 50};
    dc->clipFeather = V2{4, 0};
    Call_Game_UIDrawCall_OnWillRenderObject(dc);
    Material* used = NativeOf<Material>(dc->instanceMaterialField);
    ASSERT_NE(used, nullptr);
    EXPECT_EQ(used->GetShader()->GetName(), std::string("Mivu/Transparent Colored (SoftClip)"));
    const ColorRGBAf sharp = used->GetColor(InternShaderPropertyName("_ClipSharpness"));
    EXPECT_FLOAT_EQ(sharp.r, 25.0f);
    EXPECT_FLOAT_EQ(sharp.g, 1000.0f);
}

using UIAnchorTest = UIToolkitTest;

// Anchors by table: the widget's edges on a 200 x 100 clipping panel (or on a moving 40 x 40 widget),
// with relative fractions and absolute offsets; expected edges are the target's sides lerped by hand.
TEST_F(UIAnchorTest, EdgesFollowTheirTargetsByFractionAndOffset)
{
    Material* a = NewMaterial("A");
    struct Row
    {
        const char* what;
        int32_t pivot;
        float fractions[4]; // left, bottom, right, top
        int32_t offsets[4];
        float left, bottom, right, top; // expected edges in the panel's space
    };
    const Row rows[] = {
        {"inset on all sides", 4, {0, 0, 1, 1}, {10, 5, -10, -5}, -90, -45, 90, 45},
        {"right half", 4, {0.5f, 0, 1, 1}, {0, 0, 0, 0}, 0, -50, 100, 50},
        {"a bar along the top, bottom-left pivot", 6, {0, 1, 1, 1}, {4, -20, -4, 0}, -96, 30, 96, 50},
        {"odd width stays odd", 4, {0, 0, 0, 1}, {0, 0, 101, 0}, -100, -50, 1, 50},
    };
    for (const Row& r : rows)
    {
        PanelRef panel = NewPanel(nullptr, 2, V4{0, 0, 200, 100});
        QuadRef w = NewQuad(ObjectOf(panel), a, 1, V3{0, 0, 0});
        w->pivotField = r.pivot;
        Game_RectBase_EdgeAnchor_t* edges[4] = {w->leftEdge, w->bottomEdge, w->rightEdge, w->topEdge};
        for (int32_t k = 0; k < 4; ++k)
        {
            edges[k]->targetTransform = TransformOf(ObjectOf(panel));
            edges[k]->fraction = r.fractions[k];
            edges[k]->offset = r.offsets[k];
        }
        Frames(2);
        ManagedArray* q = Call_Game_Widget_get_worldQuad(w);
        const V3 lo = tween::At<V3>(q, 0), hi = tween::At<V3>(q, 2);
        EXPECT_EQ(lo.x, r.left) << r.what;
        EXPECT_EQ(lo.y, r.bottom) << r.what;
        EXPECT_EQ(hi.x, r.right) << r.what;
        EXPECT_EQ(hi.y, r.top) << r.what;
        EXPECT_EQ(w->widthField, int32_t(r.right - r.left)) << r.what;
    }

    // An anchor to another widget that moves: a 20-wide tag pinned to the target's right side.
    PanelRef panel = NewPanel();
    QuadRef target = NewQuad(ObjectOf(panel), a, 1, V3{0, 0, 0}, 40, 40);
    QuadRef tag = NewQuad(ObjectOf(panel), a, 2, V3{0, 0, 0}, 20, 10);
    tag->leftEdge->targetTransform = TransformOf(ObjectOf(target));
    tag->leftEdge->fraction = 1.0f;
    tag->leftEdge->offset = 5;
    tag->rightEdge->targetTransform = TransformOf(ObjectOf(target));
    tag->rightEdge->fraction = 1.0f;
    tag->rightEdge->offset = 25;
    Frames(2);
    EXPECT_EQ(Local(TransformOf(ObjectOf(tag))).x, 35.0f) << "20 (target's right) + 5 + 10 (half the tag)";
    SetLocal(TransformOf(ObjectOf(target)), V3{-60, 7, 0});
    Frames(1);
    EXPECT_EQ(Local(TransformOf(ObjectOf(tag))).x, -25.0f) << "-40 + 5 + 10";
    EXPECT_EQ(Local(TransformOf(ObjectOf(tag))).y, 0.0f) << "free vertical edges keep the tag's own place";
    EXPECT_EQ(tag->widthField, 20);
}

// A rectangle's update runs once a frame by the frame count it reads: asked twice between two frame starts
// (two walks in one frame) the second does nothing, and once the next frame starts it runs again.
TEST_F(UIAnchorTest, TheUpdatePassRunsOnceBetweenTwoFrameStarts)
{
    Material* a = NewMaterial("A");
    PanelRef panel = NewPanel();
    QuadRef target = NewQuad(ObjectOf(panel), a, 1, V3{0, 0, 0}, 40, 40);
    QuadRef tag = NewQuad(ObjectOf(panel), a, 2, V3{0, 0, 0}, 20, 10);
    tag->leftEdge->targetTransform = TransformOf(ObjectOf(target));
    tag->leftEdge->fraction = 1.0f;
    tag->leftEdge->offset = 5;
    tag->rightEdge->targetTransform = TransformOf(ObjectOf(target));
    tag->rightEdge->fraction = 1.0f;
    tag->rightEdge->offset = 25;
    Frames(2);
    ASSERT_EQ(Local(TransformOf(ObjectOf(tag))).x, 35.0f) << "20 (target's right) + 5 + 10 (half the tag)";

    // The frame the last one started: nothing has updated in it yet.
    SetLocal(TransformOf(ObjectOf(target)), V3{-60, 0, 0});
    Call_Game_RectBase_RunUpdate(tag);
    EXPECT_EQ(Local(TransformOf(ObjectOf(tag))).x, -25.0f) << "-40 + 5 + 10";
    SetLocal(TransformOf(ObjectOf(target)), V3{100, 0, 0});
    Call_Game_RectBase_RunUpdate(tag);
    EXPECT_EQ(Local(TransformOf(ObjectOf(tag))).x, -25.0f) << "a second walk in the same frame";
    m_Time->AdvanceFrame();
    Call_Game_RectBase_RunUpdate(tag);
    EXPECT_EQ(Local(TransformOf(ObjectOf(tag))).x, 135.0f) << "the next frame: 120 + 5 + 10";
    Call_Game_RectBase_RunUpdate(tag);
    EXPECT_EQ(Local(TransformOf(ObjectOf(tag))).x, 135.0f);
}

TEST_F(UIAnchorTest, AssignAndSnapRoundAsTheEdgeRulesSay)
{
    auto* e = New_Game_RectBase_EdgeAnchor();
    Call_Game_RectBase_EdgeAnchor_Assign_Single_Single(e, 0.5f, 2.5f);
    EXPECT_EQ(e->offset, 3);
    Call_Game_RectBase_EdgeAnchor_Assign_Single_Single(e, 0.5f, -2.5f);
    EXPECT_EQ(e->offset, -2);
    Call_Game_RectBase_EdgeAnchor_SnapToNearest_Single_Single_Single(e, 10.0f, -4.0f, 4.0f);
    EXPECT_EQ(e->fraction, 1.0f) << "a tie for the smallest goes to the third";
    EXPECT_EQ(e->offset, 4);
    Call_Game_RectBase_EdgeAnchor_SnapToNearest_Single_Single_Single(e, 3.0f, -4.0f, 4.0f);
    EXPECT_EQ(e->fraction, 0.0f);
    EXPECT_EQ(e->offset, 3);
}

using UIRootTest = UIToolkitTest;

TEST_F(UIRootTest, PixelScaleAtSeveralScreenHeights)
{
    GameObject& holder = NewGameObject();
    auto* root = Add<Game_Root_t>(holder, "Root");
    struct Row
    {
        int32_t style, screen;
        float scale;
    };
    // Pixel based: clamped to 320 .. 1536; fixed: 720 over the screen.
    const Row rows[] = {{0, 2048, 1536.0f / 2048}, {0, 240, 320.0f / 240}, {0, 640, 1.0f}, {0, 0, 320.0f / 2},
                        {1, 1536, 0.46875f},      {1, 360, 2.0f},         {2, 720, 1.0f}};
    for (const Row& r : rows)
    {
        root->scalingStyle = r.style;
        EXPECT_FLOAT_EQ(Call_Game_Root_PixelScaleAt_Int32(root, r.screen), r.scale) << r.style << " " << r.screen;
    }
    // The root's own scale on screens of several heights: 2 over the virtual height.
    struct ScreenRow
    {
        int32_t style, screen, virtualHeight;
    };
    const ScreenRow screens[] = {{0, 2048, 1536}, {0, 240, 320}, {0, 640, 640}, {1, 1536, 720}, {1, 240, 720}};
    for (const ScreenRow& r : screens)
    {
        root->scalingStyle = r.style;
        UITestScreen::Height() = r.screen;
        Frames(1);
        EXPECT_EQ(Call_Game_Root_get_effectiveHeight(root), r.virtualHeight) << r.screen;
        const V3 s = Call_VornaEngine_Transform_get_localScale(TransformOf(holder));
        EXPECT_FLOAT_EQ(s.x, 2.0f / float(r.virtualHeight)) << r.screen;
        EXPECT_FLOAT_EQ(s.z, 2.0f / float(r.virtualHeight)) << r.screen;
    }

    GameObject& loose = NewGameObject();
    EXPECT_EQ(Call_Game_Root_PixelScaleFor_VornaEngine_GameObject(Wrap<VornaEngine_GameObject_t>(&loose)), 1.0f);
}

// A fixed-height root with a fitted width of 1136 units: on screens as wide as 1136 x 640 or wider it keeps
// its 640 units; on narrower ones its height grows so that 1136 units span the width (a 4:3 screen of
// 1024 x 768 holds 1136 x 852 units, a portrait one of 640 x 1136 1136 x 2017), rounded up so that none of the
// width is lost. A root without a fitted width keeps 640 whatever the shape.
TEST_F(UIRootTest, AFittedWidthRaisesTheFixedHeightOnNarrowScreensOnly)
{
    GameObject& holder = NewGameObject();
    auto* root = Add<Game_Root_t>(holder, "Root");
    root->scalingStyle = 1;
    root->fixedHeight = 640;
    struct Row
    {
        int32_t fitted, width, height, virtualHeight;
    };
    const Row rows[] = {{1136, 1136, 640, 640}, {1136, 2272, 1280, 640}, {1136, 1386, 640, 640}, {1136, 960, 540, 640},
                        {1136, 1024, 768, 852},  {1136, 852, 640, 854},   {1136, 640, 1136, 2017}, {0, 1024, 768, 640},
                        {0, 640, 1136, 640}};
    for (const Row& r : rows)
    {
        root->fittedWidth = r.fitted;
        UITestScreen::Width() = r.width;
        UITestScreen::Height() = r.height;
        Frames(1);
        EXPECT_EQ(Call_Game_Root_get_effectiveHeight(root), r.virtualHeight) << r.width << " x " << r.height;
        EXPECT_FLOAT_EQ(Call_Game_Root_PixelScaleAt_Int32(root, r.height), float(r.virtualHeight) / float(r.height))
            << r.width << " x " << r.height;
        EXPECT_FLOAT_EQ(Call_VornaEngine_Transform_get_localScale(TransformOf(holder)).y, 2.0f / float(r.virtualHeight))
            << r.width << " x " << r.height;
    }
}

using UIClockTest = UIToolkitTest;

TEST_F(UIClockTest, TheDeltaIsRealTimeClampedAndTheSpringPanelShiftsTheClipOffsetBack)
{
    EXPECT_EQ(Call_Game_UnscaledClock_get_deltaTime(), 0.0f) << "nothing before the clock's first frame";
    Frames(2); // the clock made outside a frame samples from its first whole frame on
    EXPECT_NEAR(Call_Game_UnscaledClock_get_deltaTime(), 0.02f, 1e-4f);
    Now() += 5.0;
    Frames(1);
    EXPECT_EQ(Call_Game_UnscaledClock_get_deltaTime(), 1.0f);

    PanelRef panel = NewPanel(nullptr, 3, V4{0, 0, 100, 100});
    GameObject& object = ObjectOf(panel);
    Frames(1);
    auto* spring = Call_Game_SpringPanel_Begin_VornaEngine_GameObject_VornaEngine_Vector3_Single(
        Wrap<VornaEngine_GameObject_t>(&object), V3{100, -40, 0}, 8.0f);
    for (int32_t i = 0; i < 5; ++i)
    {
        Frames(1);
        const V3 p = Local(TransformOf(object));
        const V2 offset = Call_Game_Panel_get_clipOffset(panel);
        EXPECT_FLOAT_EQ(offset.x, -p.x) << "the clip area stays where it was on screen";
        EXPECT_FLOAT_EQ(offset.y, -p.y);
    }
    EXPECT_TRUE(Call_VornaEngine_Behaviour_get_enabled(spring)) << "still on its way";
    // Begun at its own place, it arrives at the first step.
    const V3 here = Local(TransformOf(object));
    Call_Game_SpringPanel_Begin_VornaEngine_GameObject_VornaEngine_Vector3_Single(Wrap<VornaEngine_GameObject_t>(&object), here, 8.0f);
    Frames(1);
    EXPECT_FALSE(Call_VornaEngine_Behaviour_get_enabled(spring));
}

} // namespace
