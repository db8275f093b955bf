// The drawable element's base: its quad pushed to the canvas renderer in the BeforeRender phase, dirty
// marking only while active, the material fallback, canvas membership in the graphic registry, the
// ray-cast filter walk and the canvas renderer's colour fades.
#include "Runtime/UI/CanvasGroup.h"
#include "tests/scripts/ui/UIScriptFixture.h"

namespace ui_graphic_tests
{
using namespace ui_test;
using GraphicRef = VornaEngine_UI_Graphic_t;
using RectRef = VornaEngine_RectTransform_t;
using ColorValue = VornaEngine_Color_t;

class GraphicTest : public UIScriptTest
{
protected:
    // A canvas at the root and, under it, a 100 x 50 rectangle about its centre with a canvas renderer
    // and a plain graphic.
    void SetUp() override
    {
        UIScriptTest::SetUp();
        canvasRect = &NewRect("canvas");
        canvas = &AddNative<Canvas>(*canvasRect->GetGameObjectPtr());
        rect = &NewRect("element", canvasRect);
        SetSize(*rect, 100, 50);
        renderer = &AddNative<CanvasRenderer>(*rect->GetGameObjectPtr());
        graphic = Wrap<GraphicRef>(AddScript(*rect->GetGameObjectPtr(), "PlainGraphic"));
    }
    static void SetSize(RectTransform& r, float w, float h)
    {
        VornaEngine_Vector2_t size{w, h};
        Call_VornaEngine_RectTransform_INTERNAL_set_sizeDelta_VornaEngine_Vector2Ref(Wrap<RectRef>(&r), &size);
    }
    static int Queued()
    {
        return Call_VornaEngine_UI_IndexedSet_1_VornaEngine_UI_IRebuildableElement_get_Count(
            Call_VornaEngine_UI_CanvasUpdateRegistry_get_instance()->m_GraphicQueue);
    }
    // The count of the canvas's own set; -1 for the shared empty list of a canvas without one.
    static int GraphicsOf(Canvas* c)
    {
        auto* list = Call_VornaEngine_UI_GraphicRegistry_GetGraphics_VornaEngine_Canvas(Wrap<VornaEngine_Canvas_t>(c));
        if (auto* set = IsInst_VornaEngine_UI_IndexedSet_1_VornaEngine_UI_Graphic(list))
            return Call_VornaEngine_UI_IndexedSet_1_VornaEngine_UI_Graphic_get_Count(set);
        return -1;
    }

    RectTransform* canvasRect = nullptr;
    Canvas* canvas = nullptr;
    RectTransform* rect = nullptr;
    CanvasRenderer* renderer = nullptr;
    GraphicRef* graphic = nullptr;
};

TEST_F(GraphicTest, TheQuadCoversTheRectangleInTheGraphicColour)
{
    Call_VornaEngine_UI_Graphic_set_color_VornaEngine_Color(graphic, ColorValue{0.5f, 0.25f, 1.0f, 2.0f});
    WillRender();
    ASSERT_EQ(renderer->GetVertexCount(), 4);
    const UIVertex* v = renderer->GetVertices();
    const float expected[4][4] = {{-50, -25, 0, 0}, {-50, 25, 0, 1}, {50, 25, 1, 1}, {50, -25, 1, 0}};
    for (int i = 0; i < 4; ++i)
    {
        EXPECT_EQ(v[i].position.x, expected[i][0]) << i;
        EXPECT_EQ(v[i].position.y, expected[i][1]) << i;
        EXPECT_EQ(v[i].position.z, 0) << i;
        EXPECT_EQ(v[i].uv0.x, expected[i][2]) << i;
        EXPECT_EQ(v[i].uv0.y, expected[i][3]) << i;
        // 0.5 * 255 = 127.5, 0.25 * 255 = 63.75, truncated; alpha clamped to 1 first.
        EXPECT_EQ(v[i].color.r, 127) << i;
        EXPECT_EQ(v[i].color.g, 63) << i;
        EXPECT_EQ(v[i].color.b, 255) << i;
        EXPECT_EQ(v[i].color.a, 255) << i;
        EXPECT_EQ(v[i].normal.z, -1) << i;
    }
    EXPECT_FALSE(graphic->m_VerticesDirty);
    EXPECT_FALSE(graphic->m_MaterialDirty);
}

TEST_F(GraphicTest, AnUnchangedColourOrAnInactiveComponentQueuesNothing)
{
    WillRender();
    Call_VornaEngine_UI_Graphic_set_color_VornaEngine_Color(graphic, ColorValue{1, 1, 1, 1});
    EXPECT_EQ(Queued(), 0);
    Call_VornaEngine_Behaviour_set_enabled_Boolean(graphic, false);
    Call_VornaEngine_UI_Graphic_set_color_VornaEngine_Color(graphic, ColorValue{1, 0, 0, 1});
    EXPECT_EQ(Queued(), 0);
    EXPECT_EQ(Call_VornaEngine_UI_Graphic_get_color(graphic).g, 0);
    EXPECT_FALSE(graphic->m_VerticesDirty);
}

TEST_F(GraphicTest, ANegativeWidthGivesNoVertices)
{
    SetSize(*rect, -10, 50);
    WillRender();
    EXPECT_EQ(renderer->GetVertexCount(), 0);
}

TEST_F(GraphicTest, OnlyTheBeforeRenderPhaseRebuilds)
{
    for (int phase : {0, 1, 2, 4})
        Call_VornaEngine_UI_Graphic_Rebuild_VornaEngine_UI_CanvasRebuildPhase(graphic, phase);
    EXPECT_TRUE(graphic->m_VerticesDirty);
    EXPECT_TRUE(graphic->m_MaterialDirty);
    EXPECT_EQ(renderer->GetVertexCount(), 0);
}

TEST_F(GraphicTest, ADestroyedMaterialFallsBackToTheDefault)
{
    auto* own = Wrap<VornaEngine_Material_t>(CreateObjectOfClass(Material::kClassID, 0, VORNA_MEMLABEL(BaseObject), kCreateObjectDefault));
    CallVirtual_VornaEngine_UI_Graphic_set_material_VornaEngine_Material(graphic, own);
    EXPECT_EQ(CallVirtual_VornaEngine_UI_Graphic_get_material(graphic), own);
    Call_VornaEngine_Object_DestroyImmediate_VornaEngine_Object(own);
    EXPECT_EQ(CallVirtual_VornaEngine_UI_Graphic_get_material(graphic), Call_VornaEngine_UI_Graphic_get_defaultGraphicMaterial());
}

// Leaving for another canvas: out of the old canvas's set before the change, into the new one's after.
TEST_F(GraphicTest, AParentChangeMovesTheGraphicBetweenCanvasSets)
{
    RectTransform& otherRect = NewRect("other canvas");
    Canvas& other = AddNative<Canvas>(*otherRect.GetGameObjectPtr());
    EXPECT_EQ(GraphicsOf(canvas), 1);
    EXPECT_EQ(GraphicsOf(&other), -1);
    Call_VornaEngine_Transform_SetParent_VornaEngine_Transform(Wrap<VornaEngine_Transform_t>(rect), Wrap<VornaEngine_Transform_t>(&otherRect));
    EXPECT_EQ(GraphicsOf(canvas), 0);
    EXPECT_EQ(GraphicsOf(&other), 1);
    EXPECT_EQ(Call_VornaEngine_UI_Graphic_get_canvas(graphic), Wrap<VornaEngine_Canvas_t>(&other));

    // Out of every canvas: the last one stays cached (and the graphic is entered under it again).
    Call_VornaEngine_Transform_SetParent_VornaEngine_Transform(Wrap<VornaEngine_Transform_t>(rect), nullptr);
    EXPECT_EQ(GraphicsOf(canvas), 0);
    EXPECT_EQ(Call_VornaEngine_UI_Graphic_get_canvas(graphic), Wrap<VornaEngine_Canvas_t>(&other));
}

// A group that ignores its parents makes the walk skip the groups above it, not other filters.
TEST_F(GraphicTest, RaycastFiltersSkipGroupsAboveAGroupIgnoringItsParents)
{
    CanvasGroup& near = AddNative<CanvasGroup>(*rect->GetGameObjectPtr());
    CanvasGroup& far = AddNative<CanvasGroup>(*canvasRect->GetGameObjectPtr());
    far.SetBlocksRaycasts(false);
    VornaEngine_Vector2_t point{0, 0};
    EXPECT_FALSE(Call_VornaEngine_UI_Graphic_PassesRaycastFilters_VornaEngine_Vector2_VornaEngine_Camera(graphic, point, nullptr));
    near.SetIgnoreParentGroups(true);
    EXPECT_TRUE(Call_VornaEngine_UI_Graphic_PassesRaycastFilters_VornaEngine_Vector2_VornaEngine_Camera(graphic, point, nullptr));
    auto* filter = Wrap<UIFixtures_RejectingFilter_t>(AddScript(*canvasRect->GetGameObjectPtr(), "RejectingFilter"));
    filter->m_Label = S("filter");
    ScriptCallRecord().clear();
    EXPECT_FALSE(Call_VornaEngine_UI_Graphic_PassesRaycastFilters_VornaEngine_Vector2_VornaEngine_Camera(graphic, point, nullptr));
    EXPECT_EQ(TakeCalls(), Calls{"filter:asked0"});
}

TEST_F(GraphicTest, FadesToTheCurrentColourOrWithoutChannelsStartNothing)
{
    Call_VornaEngine_UI_Graphic_FadeColor_VornaEngine_Color_Single_Boolean_Boolean_Boolean(graphic, ColorValue{1, 1, 1, 1}, 1.0f, false, true, true);
    EXPECT_EQ(graphic->m_ColorTweenRunner->m_Tween, nullptr);
    Call_VornaEngine_UI_Graphic_FadeColor_VornaEngine_Color_Single_Boolean_Boolean_Boolean(graphic, ColorValue{0, 0, 0, 0}, 1.0f, false, false, false);
    EXPECT_EQ(graphic->m_ColorTweenRunner->m_Tween, nullptr);
}

// Alpha from 1 to 0 over 0.1 s in 0.02 s frames; red, green and blue keep the renderer's values.
TEST_F(GraphicTest, FadeAlphaChangesOnlyTheRendererAlpha)
{
    renderer->SetColor(ColorRGBAf(0.2f, 0.4f, 0.6f, 1.0f));
    Call_VornaEngine_UI_Graphic_FadeAlpha_Single_Single_Boolean(graphic, 0.0f, 0.1f, false);
    ASSERT_NE(graphic->m_ColorTweenRunner->m_Tween, nullptr);
    Frames(10);
    EXPECT_EQ(renderer->GetColor().a, 0.0f);
    EXPECT_FLOAT_EQ(renderer->GetColor().r, 0.2f);
    EXPECT_FLOAT_EQ(renderer->GetColor().g, 0.4f);
    EXPECT_FLOAT_EQ(renderer->GetColor().b, 0.6f);
    EXPECT_EQ(Call_VornaEngine_UI_Graphic_get_color(graphic).a, 1.0f);
}

TEST_F(GraphicTest, AFadeOnAnInactiveObjectAppliesItsEndAtOnce)
{
    rect->GetGameObjectPtr()->Deactivate(kNormalDeactivate);
    Call_VornaEngine_UI_Graphic_FadeColor_VornaEngine_Color_Single_Boolean_Boolean(graphic, ColorValue{0, 0.5f, 0, 0.25f}, 5.0f, true, true);
    EXPECT_EQ(graphic->m_ColorTweenRunner->m_Tween, nullptr);
    EXPECT_EQ(renderer->GetColor().g, 0.5f);
    EXPECT_EQ(renderer->GetColor().a, 0.25f);
}

} // namespace ui_graphic_tests
