// Masks and stencil materials: the stencil reference of elements below nested masks, a mask on the
// element's own object, switching a mask off, the mask's hidden graphic, and the shared variants' counts.
#include "tests/scripts/ui/UIScriptFixture.h"

namespace ui_mask_tests
{
using namespace ui_test;
using MaterialRef = VornaEngine_Material_t;
using MaskableRef = VornaEngine_UI_MaskableGraphic_t;
using MaskRef = VornaEngine_UI_Mask_t;

// Most tests build a small tree under one canvas. MaskRect adds masks and Element adds maskable
// graphics that share the material base. WillRender lets them rebuild, and the test then reads the
// stencil floats of the material an element draws with: a variant when masks lie above it, base
// itself otherwise. The last two tests leave the tree aside and call the variant cache directly,
// where a variant lives until each Acquire has been matched by a Return.
class MaskTest : public UIScriptTest
{
protected:
    void SetUp() override
    {
        UIScriptTest::SetUp();
        canvasRect = &NewRect("canvas");
        AddNative<Canvas>(*canvasRect->GetGameObjectPtr());
        base = NewMaterial(true);
    }
    // A material with the stencil and colour-mask properties of the UI shaders, or without them.
    MaterialRef* NewMaterial(bool stencilProperties)
    {
        auto* m = Wrap<MaterialRef>(CreateObjectOfClass(Material::kClassID, 0, VORNA_MEMLABEL(BaseObject), kCreateObjectDefault));
        Call_VornaEngine_Object_set_name_String(m, S("ui"));
        // The value 8 differs from the results the tests expect (1, 3 or 255 for the reference, 0
        // or 15 for the colour mask), so a property nobody wrote cannot pass for a computed one.
        if (stencilProperties)
            for (const char* name : {"_Stencil", "_StencilComp", "_ColorMask"})
                Call_VornaEngine_Material_SetFloat_String_Single(m, S(name), 8);
        return m;
    }
    static float FloatOf(MaterialRef* m, const char* name)
    {
        // Goes from the managed wrapper to the native material by instance ID. The result is used
        // unchecked, so m must be non-null and its engine object still alive.
        return static_cast<Material*>(PPtrBase::Dereference(m->instanceId))->GetFloat(Call_VornaEngine_Shader_PropertyToID_String(S(name)));
    }
    RectTransform& MaskRect(const char* name, RectTransform* parent)
    {
        RectTransform& r = NewRect(name, parent);
        AddNative<CanvasRenderer>(*r.GetGameObjectPtr());
        AddScript(*r.GetGameObjectPtr(), "PlainGraphic");
        // Kept in creation order: masks[0] comes from the first MaskRect call and masks[1] from
        // the second, which is how the disabling test reaches the inner mask.
        masks.push_back(Wrap<MaskRef>(AddLibraryScript(*r.GetGameObjectPtr(), "Mask")));
        return r;
    }
    // The optional made receives the element's rectangle, for a test that has to add something to
    // the element's own object.
    MaskableRef* Element(RectTransform* parent, RectTransform** made = nullptr)
    {
        RectTransform& r = NewRect("element", parent);
        if (made != nullptr)
            *made = &r;
        AddNative<CanvasRenderer>(*r.GetGameObjectPtr());
        auto* element = Wrap<MaskableRef>(AddScript(*r.GetGameObjectPtr(), "PlainMaskable"));
        // The shared source material means that two elements can differ in what they draw only
        // through the masks above them.
        CallVirtual_VornaEngine_UI_Graphic_set_material_VornaEngine_Material(element, base);
        return element;
    }
    static MaterialRef* Drawn(MaskableRef* element) { return CallVirtual_VornaEngine_UI_Graphic_get_material(element); }

    RectTransform* canvasRect = nullptr;
    MaterialRef* base = nullptr;
    std::vector<MaskRef*> masks;  // managed-reference-scan: allowed (the components' own game objects keep them alive)
};

// Under one mask the reference is 1, under two nested ones 3, under nine 255 (depth stops at 8).
TEST_F(MaskTest, TheStencilReferenceHasOneBitPerEnabledMaskAbove)
{
    RectTransform& outer = MaskRect("outer", canvasRect);
    MaskableRef* one = Element(&outer);
    RectTransform& inner = MaskRect("inner", &outer);
    MaskableRef* two = Element(&inner);
    RectTransform* deepest = &inner;
    // With outer and inner these seven make nine masks above the last element, one more than the
    // reference has bits for.
    for (int i = 0; i < 7; ++i)
        deepest = &MaskRect("deeper", deepest);
    MaskableRef* nine = Element(deepest);
    WillRender();
    // A depth of n gives 2^n - 1: one mask gives 1, two give binary 11 = 3, and the depth held at
    // 8 gives 255.
    EXPECT_EQ(FloatOf(Drawn(one), "_Stencil"), 1);
    EXPECT_EQ(FloatOf(Drawn(two), "_Stencil"), 3);
    EXPECT_EQ(FloatOf(Drawn(nine), "_Stencil"), 255);
    EXPECT_EQ(nine->m_StencilDepth, 8);
    EXPECT_EQ(FloatOf(Drawn(two), "_StencilComp"), 3);
    EXPECT_NE(Drawn(one), Drawn(two));
    // The variants are separate materials. Writing the reference into base itself would change it
    // for every element that uses it.
    EXPECT_EQ(FloatOf(base, "_Stencil"), 8);
}

TEST_F(MaskTest, AMaskOnTheElementsOwnObjectDoesNotClipIt)
{
    RectTransform* own = nullptr;
    MaskableRef* element = Element(canvasRect, &own);
    // Added directly and not through MaskRect, because the element's object already has its
    // renderer and graphic. The masks vector therefore stays empty in this test.
    AddLibraryScript(*own->GetGameObjectPtr(), "Mask");
    WillRender();
    EXPECT_FALSE(element->m_HasMaskAncestor);
    EXPECT_EQ(Drawn(element), base);
}

// Switching the inner mask off tells the elements below; their next rebuild uses the outer mask alone,
// and the inner mask's renderer stops being a mask.
TEST_F(MaskTest, DisablingAMaskMakesTheElementsBelowRecomputeTheirDepth)
{
    RectTransform& outer = MaskRect("outer", canvasRect);
    RectTransform& inner = MaskRect("inner", &outer);
    MaskableRef* element = Element(&inner);
    WillRender();
    // The starting depth must be two, or the 1 at the end would not show that anything was
    // recomputed.
    ASSERT_EQ(FloatOf(Drawn(element), "_Stencil"), 3);
    CanvasRenderer* innerRenderer = static_cast<CanvasRenderer*>(inner.GetGameObjectPtr()->QueryComponentExactClassID(CanvasRenderer::kClassID));
    EXPECT_TRUE(innerRenderer->GetIsMask());
    Call_VornaEngine_Behaviour_set_enabled_Boolean(masks[1], false);
    // Both flags are read before the next render pass: they change within the set_enabled call,
    // while the element's material waits for the rebuild.
    EXPECT_TRUE(element->m_MaskStateDirty);
    EXPECT_FALSE(innerRenderer->GetIsMask());
    WillRender();
    EXPECT_EQ(FloatOf(Drawn(element), "_Stencil"), 1);
}

TEST_F(MaskTest, AHiddenMaskGraphicWritesNoColour)
{
    RectTransform& maskRect = MaskRect("mask", canvasRect);
    // The cast relies on MaskRect adding PlainGraphic before Mask. Both are scripts, so with the
    // order swapped this query could find the mask instead.
    auto* graphic = Wrap<VornaEngine_UI_Graphic_t>(maskRect.GetGameObjectPtr()->QueryComponentByClassID(MonoBehaviour::kClassID));
    CallVirtual_VornaEngine_UI_Graphic_set_material_VornaEngine_Material(graphic, base);
    Call_VornaEngine_UI_Mask_set_showMaskGraphic_Boolean(masks[0], false);
    // No WillRender comes before this: the getter has to reflect the new setting as soon as it is
    // asked.
    MaterialRef* drawn = CallVirtual_VornaEngine_UI_Graphic_get_materialForRendering(graphic);
    EXPECT_EQ(FloatOf(drawn, "_ColorMask"), 0);
    Call_VornaEngine_UI_Mask_set_showMaskGraphic_Boolean(masks[0], true);
    // 15 has all four channel bits set. As base holds 8, neither this value nor the 0 above can
    // have come from the source material.
    EXPECT_EQ(FloatOf(CallVirtual_VornaEngine_UI_Graphic_get_materialForRendering(graphic), "_ColorMask"), 15);
}

TEST_F(MaskTest, StencilVariantsAreSharedAndCounted)
{
    auto acquire = [](MaterialRef* m, int id) { return Call_VornaEngine_UI_StencilMaterialCache_Acquire_VornaEngine_Material_Int32(m, id); };
    auto entries = [] {
        return Call_System_Collections_Generic_List_1_VornaEngine_UI_StencilMaterialEntry_get_Count(Statics_VornaEngine_UI_StencilMaterialCache()->s_Entries);
    };
    // The cache is static and may already hold entries, so the counts below are relative to this
    // one.
    const int before = entries();
    EXPECT_EQ(acquire(base, 0), nullptr);
    EXPECT_EQ(acquire(nullptr, 1), nullptr);
    EXPECT_EQ(entries(), before);

    // Three acquires make two entries: the pair (base, 1) is shared and held twice, (base, 3) is
    // held once.
    MaterialRef* first = acquire(base, 1);
    MaterialRef* again = acquire(base, 1);
    MaterialRef* three = acquire(base, 3);
    ASSERT_NE(first, nullptr);
    EXPECT_EQ(first, again);
    EXPECT_NE(first, three);
    EXPECT_EQ(entries(), before + 2);

    // base is the source and not a variant, so returning it must leave both entries alone.
    Call_VornaEngine_UI_StencilMaterialCache_Return_VornaEngine_Material(base);
    EXPECT_EQ(entries(), before + 2);
    // The first of two returns brings the count from 2 to 1. The frame that follows gives a
    // deferred destruction time to happen, so the check would catch one made too early.
    Call_VornaEngine_UI_StencilMaterialCache_Return_VornaEngine_Material(first);
    Frame();
    EXPECT_TRUE(Call_VornaEngine_Object_op_Implicit_VornaEngine_Object(first));
    // The second return brings the count to 0, which drops the entry and destroys the material by
    // the end of the frame.
    Call_VornaEngine_UI_StencilMaterialCache_Return_VornaEngine_Material(first);
    Frame();
    EXPECT_FALSE(Call_VornaEngine_Object_op_Implicit_VornaEngine_Object(first));
    EXPECT_EQ(entries(), before + 1);
    Call_VornaEngine_UI_StencilMaterialCache_Return_VornaEngine_Material(three);
    EXPECT_EQ(entries(), before);
}

TEST_F(MaskTest, AMaterialWithoutStencilSupportGetsNoVariantAndAWarning)
{
    // The capture has to exist before Acquire runs, or the warning would not be counted.
    LogCapture log;
    EXPECT_EQ(Call_VornaEngine_UI_StencilMaterialCache_Acquire_VornaEngine_Material_Int32(NewMaterial(false), 1), nullptr);
    EXPECT_EQ(log.Count("has no stencil property"), 1);
}

} // namespace ui_mask_tests
