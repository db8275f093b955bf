// VornaEngine.UI's vertex effects: shadows cast by moving the element's vertices to the list's end and
// tinting the offset copies left in their places, so the copies draw first and the element on top.
#include "VornaEngine.UI.gen.h"
#include "scripts/ui/Core/UISupport.h"

using namespace ui_support;
using zentu::vm::ZentuMethod;

using EffectSelf = VornaEngine_UI_BaseVertexEffect_t;
using ShadowSelf = VornaEngine_UI_Shadow_t;
using EffectVertexList = System_Collections_Generic_List_1_VornaEngine_UIVertex_t;

namespace
{
// Clamps before scaling, because converting an out-of-range float to uint8_t is undefined. The
// cast drops the fraction: 0.5 gives 127.5 and so 127, and 1.7 is clamped to 1 and gives 255.
uint8_t EffectChannel(float v) { return static_cast<uint8_t>((v < 0 ? 0 : (v > 1 ? 1 : v)) * 255.0f); }
float ClampDistance(float v) { return v < -600 ? -600 : (v > 600 ? 600 : v); }

// Asks the graphic beside the effect to have its vertices built again. Each change of state in
// this file ends here; with no live graphic the request is dropped.
void MarkGraphicVertices(EffectSelf* self)
{
    if (VornaEngine_UI_Graphic_t* graphic = Call_VornaEngine_UI_BaseVertexEffect_get_graphic(self); Live(graphic))
        CallVirtual_VornaEngine_UI_Graphic_MarkVerticesDirty(graphic);
}
} // namespace

void VornaEngine_UI_BaseVertexEffect_ctor(EffectSelf* self, const ZentuMethod*) { Call_VornaEngine_EventSystems_UIBehaviour_ctor(self); }

// Looks the graphic up on first use and keeps it. The test is Live and not a null check, so a kept
// graphic that was destroyed is searched for again; when the search finds none, the next call
// searches once more.
VornaEngine_UI_Graphic_t* VornaEngine_UI_BaseVertexEffect_get_graphic(EffectSelf* self, const ZentuMethod*)
{
    if (!Live(self->m_Graphic))
        self->m_Graphic = reinterpret_cast<VornaEngine_UI_Graphic_t*>(
            Call_VornaEngine_Component_GetComponent_System_Type(self, TypeObjectOf(zentu::gen::kType_VornaEngine_UI_Graphic)));
    return self->m_Graphic;
}

void VornaEngine_UI_BaseVertexEffect_OnEnable(EffectSelf* self, const ZentuMethod*)
{
    Call_VornaEngine_EventSystems_UIBehaviour_OnEnable(self);
    MarkGraphicVertices(self);
}

void VornaEngine_UI_BaseVertexEffect_OnDisable(EffectSelf* self, const ZentuMethod*)
{
    // Marking matters on the way out too: once IsActive is false, ModifyVertexList returns without
    // touching the list, so vertices built after this carry no effect.
    MarkGraphicVertices(self);
    Call_VornaEngine_EventSystems_UIBehaviour_OnDisable(self);
}

void VornaEngine_UI_Shadow_ctor(ShadowSelf* self, const ZentuMethod*)
{
    self->m_EffectColor = VornaEngine_Color_t{0, 0, 0, 0.5f};
    // One unit along positive x and one along negative y, cast in half-transparent black with the
    // colours set above.
    self->m_EffectDistance = VornaEngine_Vector2_t{1, -1};
    self->m_UseGraphicAlpha = true;
    Call_VornaEngine_UI_BaseVertexEffect_ctor(self);
}

VornaEngine_Color_t VornaEngine_UI_Shadow_get_effectColor(ShadowSelf* self, const ZentuMethod*) { return self->m_EffectColor; }
void VornaEngine_UI_Shadow_set_effectColor_VornaEngine_Color(ShadowSelf* self, VornaEngine_Color_t value_, const ZentuMethod*)
{
    // Stored without comparing, so setting the same colour again still marks the vertices.
    self->m_EffectColor = value_;
    MarkGraphicVertices(self);
}

VornaEngine_Vector2_t VornaEngine_UI_Shadow_get_effectDistance(ShadowSelf* self, const ZentuMethod*) { return self->m_EffectDistance; }
// Each axis within [-600, 600]; a distance equal to the stored one (squared difference below 1e-10) is
// not stored again.
void VornaEngine_UI_Shadow_set_effectDistance_VornaEngine_Vector2(ShadowSelf* self, VornaEngine_Vector2_t value_, const ZentuMethod*)
{
    // The clamp comes before the comparison. With 600 stored in x and y unchanged, asking for 900
    // clamps to 600, the difference is 0 and nothing is marked.
    const VornaEngine_Vector2_t clamped{ClampDistance(value_.x), ClampDistance(value_.y)};
    const float dx = clamped.x - self->m_EffectDistance.x, dy = clamped.y - self->m_EffectDistance.y;
    // The limit is on the squared length, so it stands for a move of about 0.00001. A change of
    // 0.001 in x squares to 0.000001 and passes. The early return also skips the marking.
    if (dx * dx + dy * dy < 9.9999994e-11f)
        return;
    self->m_EffectDistance = clamped;
    MarkGraphicVertices(self);
}

bool VornaEngine_UI_Shadow_get_useGraphicAlpha(ShadowSelf* self, const ZentuMethod*) { return self->m_UseGraphicAlpha; }
void VornaEngine_UI_Shadow_set_useGraphicAlpha_Boolean(ShadowSelf* self, bool value_, const ZentuMethod*)
{
    self->m_UseGraphicAlpha = value_;
    MarkGraphicVertices(self);
}

// Works on the half-open range from start_ to end_. Each vertex there is appended unchanged and
// its old slot becomes the shadow, so a full range of 4 vertices leaves shadows in 0 to 3 and
// originals in 4 to 7. The caller must fix end_ beforehand, as the list grows while the loop runs.
void VornaEngine_UI_Shadow_CastShadow_System_Collections_Generic_List_1_VornaEngine_UIVertex_VornaEngine_Color32_Int32_Int32_Single_Single(
    ShadowSelf* self, EffectVertexList* verts_, VornaEngine_Color32_t color_, int32_t start_, int32_t end_, float x_, float y_, const ZentuMethod*)
{
    const int32_t count = Call_System_Collections_Generic_List_1_VornaEngine_UIVertex_get_Count(verts_);
    // Room for twice the count covers even a range that spans the whole list, so the appends below
    // never reallocate. An existing larger capacity is kept.
    if (Call_System_Collections_Generic_List_1_VornaEngine_UIVertex_get_Capacity(verts_) < count * 2)
        Call_System_Collections_Generic_List_1_VornaEngine_UIVertex_set_Capacity_Int32(verts_, count * 2);
    for (int32_t i = start_; i < end_; ++i)
    {
        VornaEngine_UIVertex_t v = Call_System_Collections_Generic_List_1_VornaEngine_UIVertex_get_Item_Int32(verts_, i);
        // Must come before the edits below: this appends the untouched vertex, while the same
        // local then turns into the shadow.
        Call_System_Collections_Generic_List_1_VornaEngine_UIVertex_Add_T(verts_, v);
        v.position.x += x_;
        v.position.y += y_;
        VornaEngine_Color32_t c = color_;
        // Fades the shadow with the vertex it comes from. The product is formed in int32_t, as it
        // would not fit a byte: 128 times 128 is 16384, and divided by 255 that gives 64. With the
        // flag off, the alpha of color_ is used as it is.
        if (self->m_UseGraphicAlpha)
            c.a = static_cast<uint8_t>((static_cast<int32_t>(c.a) * static_cast<int32_t>(v.color.a)) / 255);
        v.color = c;
        Call_System_Collections_Generic_List_1_VornaEngine_UIVertex_set_Item_Int32_T(verts_, i, v);
    }
}

namespace
{
// The default colour with alpha 0.5 becomes 0, 0, 0, 127.
VornaEngine_Color32_t EffectColor32(ShadowSelf* self)
{
    const VornaEngine_Color_t c = self->m_EffectColor;
    return VornaEngine_Color32_t{EffectChannel(c.r), EffectChannel(c.g), EffectChannel(c.b), EffectChannel(c.a)};
}
} // namespace

void VornaEngine_UI_Shadow_ModifyVertexList_System_Collections_Generic_List_1_VornaEngine_UIVertex(ShadowSelf* self, EffectVertexList* verts_, const ZentuMethod*)
{
    if (!CallVirtual_VornaEngine_EventSystems_UIBehaviour_IsActive(self))
        return;
    // Read before the cast, which doubles the list. An empty list gives an empty range and stays
    // empty.
    const int32_t n = Call_System_Collections_Generic_List_1_VornaEngine_UIVertex_get_Count(verts_);
    Call_VornaEngine_UI_Shadow_CastShadow_System_Collections_Generic_List_1_VornaEngine_UIVertex_VornaEngine_Color32_Int32_Int32_Single_Single(
        self, verts_, EffectColor32(self), 0, n, self->m_EffectDistance.x, self->m_EffectDistance.y);
}

void VornaEngine_UI_Outline_ctor(VornaEngine_UI_Outline_t* self, const ZentuMethod*) { Call_VornaEngine_UI_Shadow_ctor(self); }

// Four shadows, each cast from the unshadowed vertices the pass before moved to the end.
void VornaEngine_UI_Outline_ModifyVertexList_System_Collections_Generic_List_1_VornaEngine_UIVertex(VornaEngine_UI_Outline_t* self, EffectVertexList* verts_,
                                                                                                      const ZentuMethod*)
{
    if (!CallVirtual_VornaEngine_EventSystems_UIBehaviour_IsActive(self))
        return;
    // Taken once, since each pass adds n more vertices. With n at 4, pass 0 leaves the originals
    // in 4 to 7, pass 1 shadows exactly those and moves them to 8 to 11, and after pass 3 they sit
    // in 16 to 19 of 20 vertices.
    const int32_t n = Call_System_Collections_Generic_List_1_VornaEngine_UIVertex_get_Count(verts_);
    const float dx = self->m_EffectDistance.x, dy = self->m_EffectDistance.y;
    // The four diagonal corners around the element. A distance of 1, -1 gives the offsets 1, -1
    // then 1, 1 then -1, -1 then -1, 1.
    const float offsets[4][2] = {{dx, dy}, {dx, -dy}, {-dx, dy}, {-dx, -dy}};
    for (int32_t pass = 0; pass < 4; ++pass)
        Call_VornaEngine_UI_Shadow_CastShadow_System_Collections_Generic_List_1_VornaEngine_UIVertex_VornaEngine_Color32_Int32_Int32_Single_Single(
            self, verts_, EffectColor32(self), pass * n, (pass + 1) * n, offsets[pass][0], offsets[pass][1]);
}

void VornaEngine_UI_PositionAsUV1_ctor(VornaEngine_UI_PositionAsUV1_t* self, const ZentuMethod*) { Call_VornaEngine_UI_BaseVertexEffect_ctor(self); }

void VornaEngine_UI_PositionAsUV1_ModifyVertexList_System_Collections_Generic_List_1_VornaEngine_UIVertex(VornaEngine_UI_PositionAsUV1_t* self,
                                                                                                            EffectVertexList* verts_, const ZentuMethod*)
{
    if (!CallVirtual_VornaEngine_EventSystems_UIBehaviour_IsActive(self))
        return;
    const int32_t n = Call_System_Collections_Generic_List_1_VornaEngine_UIVertex_get_Count(verts_);
    for (int32_t i = 0; i < n; ++i)
    {
        VornaEngine_UIVertex_t v = Call_System_Collections_Generic_List_1_VornaEngine_UIVertex_get_Item_Int32(verts_, i);
        // Uses the position as it stands now, so vertices that another effect has already shifted
        // or appended get the shifted values. The z coordinate is dropped.
        v.uv1 = VornaEngine_Vector2_t{v.position.x, v.position.y};
        Call_System_Collections_Generic_List_1_VornaEngine_UIVertex_set_Item_Int32_T(verts_, i, v);
    }
}
