// VornaEngine.UI.Graphic: the drawable element's base. Changes only mark it dirty; the canvas update
// registry's BeforeRender phase rebuilds the vertices and re-applies the material.
//
// Kept as written, though it looks odd: a graphic moved out of every canvas registers again under the canvas it had
// before the move, until it is enabled anew.
#include "VornaEngine.UI.gen.h"
#include "scripts/ui/Core/UISupport.h"

using namespace ui_support;
using zentu::vm::ManagedObject;
using zentu::vm::ZentuMethod;

using GraphicSelf = VornaEngine_UI_Graphic_t;
using VertexList = System_Collections_Generic_List_1_VornaEngine_UIVertex_t;
using VertexPool = VornaEngine_UI_ObjectPool_1_System_Collections_Generic_List_1_VornaEngine_UIVertex_t;
using VertexListAction = VornaEngine_Events_VornaAction_1_System_Collections_Generic_List_1_VornaEngine_UIVertex_t;
using PlainAction = VornaEngine_Events_VornaAction_t;

namespace
{
inline constexpr int32_t kVertexListCapacity = 300;

uint8_t Channel32(float v)
{
    const float clamped = v < 0 ? 0 : (v > 1 ? 1 : v);
    return static_cast<uint8_t>(clamped * 255.0f);
}

VornaEngine_Component_t* SiblingOf(void* component, int32_t typeIndex)
{
    return Call_VornaEngine_Component_GetComponent_System_Type(static_cast<VornaEngine_Component_t*>(component), TypeObjectOf(typeIndex));
}

void ReleaseGraphicList(ComponentList* list)
{
    Call_VornaEngine_UI_ComponentListCache_Release_System_Collections_Generic_List_1_VornaEngine_Component(list);
}

void InvokeIfAny(PlainAction* action)
{
    if (action != nullptr)
        Call_VornaEngine_Events_VornaAction_Invoke(action);
}

PlainAction* Combined(PlainAction* a, PlainAction* b)
{
    return reinterpret_cast<PlainAction*>(
        Call_System_Delegate_Combine_System_Delegate_System_Delegate(reinterpret_cast<System_Delegate_t*>(a), reinterpret_cast<System_Delegate_t*>(b)));
}
PlainAction* Removed(PlainAction* a, PlainAction* b)
{
    return reinterpret_cast<PlainAction*>(
        Call_System_Delegate_Remove_System_Delegate_System_Delegate(reinterpret_cast<System_Delegate_t*>(a), reinterpret_cast<System_Delegate_t*>(b)));
}
} // namespace

void VornaEngine_UI_Graphic_cctor(const ZentuMethod*)
{
    VertexListAction* onGet = New_VornaEngine_Events_VornaAction_1_System_Collections_Generic_List_1_VornaEngine_UIVertex_Object_IntPtr(
        nullptr, MethodOf(zentu::gen::kToken_VornaEngine_UI_Graphic_OnVertexListGet_System_Collections_Generic_List_1_VornaEngine_UIVertex));
    VertexListAction* onRelease = New_VornaEngine_Events_VornaAction_1_System_Collections_Generic_List_1_VornaEngine_UIVertex_Object_IntPtr(
        nullptr, MethodOf(zentu::gen::kToken_VornaEngine_UI_Graphic_OnVertexListRelease_System_Collections_Generic_List_1_VornaEngine_UIVertex));
    Statics_VornaEngine_UI_Graphic()->s_VertexListPool =
        New_VornaEngine_UI_ObjectPool_1_System_Collections_Generic_List_1_VornaEngine_UIVertex_VornaEngine_Events_VornaAction_1_T_VornaEngine_Events_VornaAction_1_T(
            onGet, onRelease);
}

void VornaEngine_UI_Graphic_OnVertexListGet_System_Collections_Generic_List_1_VornaEngine_UIVertex(VertexList* list_, const ZentuMethod*)
{
    if (Call_System_Collections_Generic_List_1_VornaEngine_UIVertex_get_Capacity(list_) < kVertexListCapacity)
        Call_System_Collections_Generic_List_1_VornaEngine_UIVertex_set_Capacity_Int32(list_, kVertexListCapacity);
}
void VornaEngine_UI_Graphic_OnVertexListRelease_System_Collections_Generic_List_1_VornaEngine_UIVertex(VertexList* list_, const ZentuMethod*)
{
    Call_System_Collections_Generic_List_1_VornaEngine_UIVertex_Clear(list_);
}

// White, and a colour tween runner hosted by this component.
void VornaEngine_UI_Graphic_ctor(GraphicSelf* self, const ZentuMethod*)
{
    self->m_Color = VornaEngine_Color_t{1, 1, 1, 1};
    self->m_ColorTweenRunner = New_VornaEngine_UI_TweenRunner_1_VornaEngine_UI_ColorTween();
    Call_VornaEngine_UI_TweenRunner_1_VornaEngine_UI_ColorTween_Init_VornaEngine_MonoBehaviour(self->m_ColorTweenRunner, self);
    Call_VornaEngine_EventSystems_UIBehaviour_ctor(self);
}

// ---- properties

VornaEngine_Color_t VornaEngine_UI_Graphic_get_color(GraphicSelf* self, const ZentuMethod*) { return self->m_Color; }
void VornaEngine_UI_Graphic_set_color_VornaEngine_Color(GraphicSelf* self, VornaEngine_Color_t value_, const ZentuMethod*)
{
    const VornaEngine_Color_t& c = self->m_Color;
    if (c.r == value_.r && c.g == value_.g && c.b == value_.b && c.a == value_.a)
        return;
    self->m_Color = value_;
    CallVirtual_VornaEngine_UI_Graphic_MarkVerticesDirty(self);
}

int32_t VornaEngine_UI_Graphic_get_depth(GraphicSelf* self, const ZentuMethod*)
{
    return Call_VornaEngine_CanvasRenderer_get_absoluteDepth(Call_VornaEngine_UI_Graphic_get_canvasRenderer(self));
}

// Fetched once, with a plain null test.
VornaEngine_RectTransform_t* VornaEngine_UI_Graphic_get_rectTransform(GraphicSelf* self, const ZentuMethod*)
{
    if (self->m_RectTransform == nullptr)
        self->m_RectTransform = reinterpret_cast<VornaEngine_RectTransform_t*>(SiblingOf(self, zentu::gen::kType_VornaEngine_RectTransform));
    return self->m_RectTransform;
}

// Fetched again whenever the cached renderer is gone.
VornaEngine_CanvasRenderer_t* VornaEngine_UI_Graphic_get_canvasRenderer(GraphicSelf* self, const ZentuMethod*)
{
    if (!Live(self->m_CanvasRender))
        self->m_CanvasRender = reinterpret_cast<VornaEngine_CanvasRenderer_t*>(SiblingOf(self, zentu::gen::kType_VornaEngine_CanvasRenderer));
    return self->m_CanvasRender;
}

VornaEngine_Canvas_t* VornaEngine_UI_Graphic_get_canvas(GraphicSelf* self, const ZentuMethod*)
{
    if (!Live(self->m_Canvas))
        Call_VornaEngine_UI_Graphic_FindCanvas(self);
    return self->m_Canvas;
}

VornaEngine_Material_t* VornaEngine_UI_Graphic_get_defaultGraphicMaterial(const ZentuMethod*)
{
    auto* statics = Statics_VornaEngine_UI_Graphic();
    if (!Live(statics->s_DefaultMaterial))
        statics->s_DefaultMaterial = Call_VornaEngine_Canvas_GetDefaultCanvasMaterial();
    return statics->s_DefaultMaterial;
}
VornaEngine_Material_t* VornaEngine_UI_Graphic_get_defaultMaterial(GraphicSelf*, const ZentuMethod*)
{
    return Call_VornaEngine_UI_Graphic_get_defaultGraphicMaterial();
}
VornaEngine_Material_t* VornaEngine_UI_Graphic_get_material(GraphicSelf* self, const ZentuMethod*)
{
    return Live(self->m_Material) ? self->m_Material : CallVirtual_VornaEngine_UI_Graphic_get_defaultMaterial(self);
}
void VornaEngine_UI_Graphic_set_material_VornaEngine_Material(GraphicSelf* self, VornaEngine_Material_t* value_, const ZentuMethod*)
{
    if (Call_VornaEngine_Object_op_Equality_VornaEngine_Object_VornaEngine_Object(self->m_Material, value_))
        return;
    self->m_Material = value_;
    CallVirtual_VornaEngine_UI_Graphic_MarkMaterialDirty(self);
}

// The material passed through each material modifier on the object, in component order.
VornaEngine_Material_t* VornaEngine_UI_Graphic_get_materialForRendering(GraphicSelf* self, const ZentuMethod*)
{
    ComponentList* list = ComponentsOf(self, zentu::gen::kType_VornaEngine_UI_IRenderMaterialModifier);
    VornaEngine_Material_t* material = CallVirtual_VornaEngine_UI_Graphic_get_material(self);
    for (int32_t i = 0; i < CountOf(list); ++i)
        material = CallInterface_VornaEngine_UI_IRenderMaterialModifier_ModifyMaterial_VornaEngine_Material(Obj(At(list, i)), material);
    ReleaseGraphicList(list);
    return material;
}

VornaEngine_Texture_t* VornaEngine_UI_Graphic_get_mainTexture(GraphicSelf*, const ZentuMethod*)
{
    return Statics_VornaEngine_UI_Graphic()->s_WhiteTexture;
}

// ---- dirty marking: nothing at all while the component is not active.

void VornaEngine_UI_Graphic_MarkAllDirty(GraphicSelf* self, const ZentuMethod*)
{
    CallVirtual_VornaEngine_UI_Graphic_MarkLayoutDirty(self);
    CallVirtual_VornaEngine_UI_Graphic_MarkVerticesDirty(self);
    CallVirtual_VornaEngine_UI_Graphic_MarkMaterialDirty(self);
}

void VornaEngine_UI_Graphic_MarkLayoutDirty(GraphicSelf* self, const ZentuMethod*)
{
    if (!CallVirtual_VornaEngine_EventSystems_UIBehaviour_IsActive(self))
        return;
    Call_VornaEngine_UI_LayoutRebuilder_MarkForLayout_VornaEngine_RectTransform(Call_VornaEngine_UI_Graphic_get_rectTransform(self));
    InvokeIfAny(self->m_OnDirtyLayoutCallback);
}

void VornaEngine_UI_Graphic_MarkVerticesDirty(GraphicSelf* self, const ZentuMethod*)
{
    if (!CallVirtual_VornaEngine_EventSystems_UIBehaviour_IsActive(self))
        return;
    self->m_VerticesDirty = true;
    Call_VornaEngine_UI_CanvasUpdateRegistry_RegisterForGraphicRebuild_VornaEngine_UI_IRebuildableElement(Obj(self));
    InvokeIfAny(self->m_OnDirtyVertsCallback);
}

void VornaEngine_UI_Graphic_MarkMaterialDirty(GraphicSelf* self, const ZentuMethod*)
{
    if (!CallVirtual_VornaEngine_EventSystems_UIBehaviour_IsActive(self))
        return;
    self->m_MaterialDirty = true;
    Call_VornaEngine_UI_CanvasUpdateRegistry_RegisterForGraphicRebuild_VornaEngine_UI_IRebuildableElement(Obj(self));
    InvokeIfAny(self->m_OnDirtyMaterialCallback);
}

// ---- rebuilds

void VornaEngine_UI_Graphic_Rebuild_VornaEngine_UI_CanvasRebuildPhase(GraphicSelf* self, int32_t update_, const ZentuMethod*)
{
    if (update_ != 3)
        return;
    if (self->m_VerticesDirty)
    {
        CallVirtual_VornaEngine_UI_Graphic_RebuildGeometry(self);
        self->m_VerticesDirty = false;
    }
    if (self->m_MaterialDirty)
    {
        CallVirtual_VornaEngine_UI_Graphic_ApplyMaterial(self);
        self->m_MaterialDirty = false;
    }
}

// A rectangle with a negative width or height gives no vertices; vertex modifiers edit the list in order.
void VornaEngine_UI_Graphic_RebuildGeometry(GraphicSelf* self, const ZentuMethod*)
{
    VertexPool* pool = Statics_VornaEngine_UI_Graphic()->s_VertexListPool;
    VertexList* vertices = Call_VornaEngine_UI_ObjectPool_1_System_Collections_Generic_List_1_VornaEngine_UIVertex_Get(pool);
    VornaEngine_RectTransform_t* rect = Call_VornaEngine_UI_Graphic_get_rectTransform(self);
    if (rect != nullptr)
    {
        const VornaEngine_Rect_t r = Call_VornaEngine_RectTransform_get_rect(rect);
        if (r.m_Width >= 0 && r.m_Height >= 0)
            CallVirtual_VornaEngine_UI_Graphic_FillVertices_System_Collections_Generic_List_1_VornaEngine_UIVertex(self, vertices);
    }
    ComponentList* modifiers = ComponentsOf(self, zentu::gen::kType_VornaEngine_UI_IVertexListModifier);
    for (int32_t i = 0; i < CountOf(modifiers); ++i)
        CallInterface_VornaEngine_UI_IVertexListModifier_ModifyVertexList_System_Collections_Generic_List_1_VornaEngine_UIVertex(
            Obj(At(modifiers, i)), vertices);
    ReleaseGraphicList(modifiers);
    Call_VornaEngine_CanvasRenderer_SetVertices_System_Collections_Generic_List_1_VornaEngine_UIVertex(
        Call_VornaEngine_UI_Graphic_get_canvasRenderer(self), vertices);
    Call_VornaEngine_UI_ObjectPool_1_System_Collections_Generic_List_1_VornaEngine_UIVertex_Release_T(pool, vertices);
}

void VornaEngine_UI_Graphic_ApplyMaterial(GraphicSelf* self, const ZentuMethod*)
{
    if (!CallVirtual_VornaEngine_EventSystems_UIBehaviour_IsActive(self))
        return;
    Call_VornaEngine_CanvasRenderer_SetMaterial_VornaEngine_Material_VornaEngine_Texture(Call_VornaEngine_UI_Graphic_get_canvasRenderer(self),
                                                                                       CallVirtual_VornaEngine_UI_Graphic_get_materialForRendering(self),
                                                                                       CallVirtual_VornaEngine_UI_Graphic_get_mainTexture(self));
}

// One quad over the pixel-snapped rectangle: bottom-left, top-left, top-right, bottom-right.
void VornaEngine_UI_Graphic_FillVertices_System_Collections_Generic_List_1_VornaEngine_UIVertex(GraphicSelf* self, VertexList* vbo_, const ZentuMethod*)
{
    const VornaEngine_Rect_t r = Call_VornaEngine_UI_Graphic_GetPixelSnappedRect(self);
    const float x0 = r.m_XMin, y0 = r.m_YMin, x1 = r.m_XMin + r.m_Width, y1 = r.m_YMin + r.m_Height;
    VornaEngine_UIVertex_t vertex = Statics_VornaEngine_UIVertex()->simpleVert;
    const VornaEngine_Color_t& c = self->m_Color;
    vertex.color = VornaEngine_Color32_t{Channel32(c.r), Channel32(c.g), Channel32(c.b), Channel32(c.a)};
    const float corners[4][4] = {{x0, y0, 0, 0}, {x0, y1, 0, 1}, {x1, y1, 1, 1}, {x1, y0, 1, 0}};
    for (const auto& corner : corners)
    {
        vertex.position = VornaEngine_Vector3_t{corner[0], corner[1], 0};
        vertex.uv0 = VornaEngine_Vector2_t{corner[2], corner[3]};
        Call_System_Collections_Generic_List_1_VornaEngine_UIVertex_Add_T(vbo_, vertex);
    }
}

// A plain graphic has no native size; an image sizes the rectangle to its sprite.
void VornaEngine_UI_Graphic_ResizeToNative(GraphicSelf*, const ZentuMethod*) {}

// Every ray-cast filter on the element and its ancestors must accept, canvas groups above the first
// one that ignores its parent groups excepted.
bool VornaEngine_UI_Graphic_PassesRaycastFilters_VornaEngine_Vector2_VornaEngine_Camera(GraphicSelf* self, VornaEngine_Vector2_t sp_,
                                                                                       VornaEngine_Camera_t* eventCamera_, const ZentuMethod*)
{
    static zentu::vm::ManagedClass* const s_Group = zentu::vm::ZentuTypeFromIndex(zentu::gen::kType_VornaEngine_CanvasGroup);
    bool ignoreParentGroups = false;
    for (VornaEngine_Transform_t* t = Call_VornaEngine_Component_get_transform(self); t != nullptr; t = Call_VornaEngine_Transform_get_parent(t))
    {
        ComponentList* list = ComponentsOf(t, zentu::gen::kType_VornaEngine_Component);
        for (int32_t i = 0; i < CountOf(list); ++i)
        {
            ManagedObject* component = Obj(At(list, i));
            if (IsInst_VornaEngine_IRaycastFilter(component) == nullptr)
                continue;
            if (component->klass == s_Group)
            {
                if (ignoreParentGroups)
                    continue;
                ignoreParentGroups = Call_VornaEngine_CanvasGroup_get_ignoreParentGroups(reinterpret_cast<VornaEngine_CanvasGroup_t*>(component));
            }
            if (!CallInterface_VornaEngine_IRaycastFilter_AcceptsRaycastAt_VornaEngine_Vector2_VornaEngine_Camera(component, sp_, eventCamera_))
            {
                ReleaseGraphicList(list);
                return false;
            }
        }
        ReleaseGraphicList(list);
    }
    return true;
}

// ---- pixel snapping

VornaEngine_Vector2_t VornaEngine_UI_Graphic_SnapPointToPixels_VornaEngine_Vector2(GraphicSelf* self, VornaEngine_Vector2_t point_, const ZentuMethod*)
{
    VornaEngine_Canvas_t* canvas = Call_VornaEngine_UI_Graphic_get_canvas(self);
    if (canvas == nullptr || !Call_VornaEngine_Canvas_get_pixelPerfect(canvas))
        return point_;
    return Call_VornaEngine_RectTransformUtility_PixelAdjustPoint_VornaEngine_Vector2_VornaEngine_Transform_VornaEngine_Canvas(
        point_, Call_VornaEngine_Component_get_transform(self), canvas);
}

VornaEngine_Rect_t VornaEngine_UI_Graphic_GetPixelSnappedRect(GraphicSelf* self, const ZentuMethod*)
{
    VornaEngine_Canvas_t* canvas = Call_VornaEngine_UI_Graphic_get_canvas(self);
    if (canvas == nullptr || !Call_VornaEngine_Canvas_get_pixelPerfect(canvas))
        return Call_VornaEngine_RectTransform_get_rect(Call_VornaEngine_UI_Graphic_get_rectTransform(self));
    return Call_VornaEngine_RectTransformUtility_PixelAdjustRect_VornaEngine_RectTransform_VornaEngine_Canvas(
        Call_VornaEngine_UI_Graphic_get_rectTransform(self), canvas);
}

// ---- canvas membership and life cycle

// The nearest canvas on an active object, from the element up; none found keeps the cached one.
void VornaEngine_UI_Graphic_FindCanvas(GraphicSelf* self, const ZentuMethod*)
{
    for (VornaEngine_Transform_t* t = Call_VornaEngine_Component_get_transform(self); t != nullptr; t = Call_VornaEngine_Transform_get_parent(t))
    {
        if (!Call_VornaEngine_GameObject_get_activeInHierarchy(Call_VornaEngine_Component_get_gameObject(t)))
            continue;
        if (auto* found = reinterpret_cast<VornaEngine_Canvas_t*>(SiblingOf(t, zentu::gen::kType_VornaEngine_Canvas)); found != nullptr)
        {
            self->m_Canvas = found;
            return;
        }
    }
}

void VornaEngine_UI_Graphic_NotifyEnabledStateChanged(GraphicSelf* self, const ZentuMethod*)
{
    ComponentList* list = ComponentsOf(self, zentu::gen::kType_VornaEngine_UI_IGraphicStateListener);
    for (int32_t i = 0; i < CountOf(list); ++i)
        CallInterface_VornaEngine_UI_IGraphicStateListener_OnGraphicStateChanged(Obj(At(list, i)));
    ReleaseGraphicList(list);
}

void VornaEngine_UI_Graphic_OnEnable(GraphicSelf* self, const ZentuMethod*)
{
    Call_VornaEngine_UI_Graphic_FindCanvas(self);
    Call_VornaEngine_UI_GraphicRegistry_AddGraphic_VornaEngine_Canvas_VornaEngine_UI_Graphic(self->m_Canvas, self);
    auto* statics = Statics_VornaEngine_UI_Graphic();
    if (statics->s_WhiteTexture == nullptr)
        statics->s_WhiteTexture = Call_VornaEngine_Texture2D_get_whiteTexture();
    CallVirtual_VornaEngine_UI_Graphic_MarkAllDirty(self);
    Call_VornaEngine_UI_Graphic_NotifyEnabledStateChanged(self);
}

void VornaEngine_UI_Graphic_OnDisable(GraphicSelf* self, const ZentuMethod*)
{
    Call_VornaEngine_UI_GraphicRegistry_RemoveGraphic_VornaEngine_Canvas_VornaEngine_UI_Graphic(self->m_Canvas, self);
    Call_VornaEngine_UI_CanvasUpdateRegistry_UnregisterFromRebuild_VornaEngine_UI_IRebuildableElement(Obj(self));
    if (VornaEngine_CanvasRenderer_t* renderer = Call_VornaEngine_UI_Graphic_get_canvasRenderer(self); renderer != nullptr)
        Call_VornaEngine_CanvasRenderer_Clear(renderer);
    Call_VornaEngine_UI_LayoutRebuilder_MarkForLayout_VornaEngine_RectTransform(Call_VornaEngine_UI_Graphic_get_rectTransform(self));
    Call_VornaEngine_UI_Graphic_NotifyEnabledStateChanged(self);
}

void VornaEngine_UI_Graphic_OnRectTransformDimensionsChange(GraphicSelf* self, const ZentuMethod*)
{
    if (!Call_VornaEngine_GameObject_get_activeInHierarchy(Call_VornaEngine_Component_get_gameObject(self)))
        return;
    CallVirtual_VornaEngine_UI_Graphic_MarkVerticesDirty(self);
    if (!Call_VornaEngine_UI_CanvasUpdateRegistry_IsRebuildingLayout())
        CallVirtual_VornaEngine_UI_Graphic_MarkLayoutDirty(self);
}

void VornaEngine_UI_Graphic_OnBeforeTransformParentChanged(GraphicSelf* self, const ZentuMethod*)
{
    Call_VornaEngine_UI_GraphicRegistry_RemoveGraphic_VornaEngine_Canvas_VornaEngine_UI_Graphic(self->m_Canvas, self);
    Call_VornaEngine_UI_LayoutRebuilder_MarkForLayout_VornaEngine_RectTransform(Call_VornaEngine_UI_Graphic_get_rectTransform(self));
}

void VornaEngine_UI_Graphic_OnTransformParentChanged(GraphicSelf* self, const ZentuMethod*)
{
    if (!CallVirtual_VornaEngine_EventSystems_UIBehaviour_IsActive(self))
        return;
    Call_VornaEngine_UI_Graphic_FindCanvas(self);
    Call_VornaEngine_UI_GraphicRegistry_AddGraphic_VornaEngine_Canvas_VornaEngine_UI_Graphic(self->m_Canvas, self);
    CallVirtual_VornaEngine_UI_Graphic_MarkAllDirty(self);
}

void VornaEngine_UI_Graphic_OnCanvasHierarchyChanged(GraphicSelf* self, const ZentuMethod*)
{
    if (!CallVirtual_VornaEngine_EventSystems_UIBehaviour_IsActive(self))
        return;
    VornaEngine_Canvas_t* before = self->m_Canvas;
    Call_VornaEngine_UI_Graphic_FindCanvas(self);
    if (Call_VornaEngine_Object_op_Inequality_VornaEngine_Object_VornaEngine_Object(before, self->m_Canvas))
    {
        Call_VornaEngine_UI_GraphicRegistry_RemoveGraphic_VornaEngine_Canvas_VornaEngine_UI_Graphic(before, self);
        Call_VornaEngine_UI_GraphicRegistry_AddGraphic_VornaEngine_Canvas_VornaEngine_UI_Graphic(self->m_Canvas, self);
    }
}

void VornaEngine_UI_Graphic_OnDidApplyAnimationProperties(GraphicSelf* self, const ZentuMethod*) { CallVirtual_VornaEngine_UI_Graphic_MarkAllDirty(self); }

// ---- colour fades of the canvas renderer

VornaEngine_Color_t VornaEngine_UI_Graphic_ColorFromAlpha_Single(float alpha_, const ZentuMethod*) { return VornaEngine_Color_t{0, 0, 0, alpha_}; }

void VornaEngine_UI_Graphic_FadeColor_VornaEngine_Color_Single_Boolean_Boolean(GraphicSelf* self, VornaEngine_Color_t targetColor_, float duration_,
                                                                               bool ignoreTimeScale_, bool useAlpha_, const ZentuMethod*)
{
    Call_VornaEngine_UI_Graphic_FadeColor_VornaEngine_Color_Single_Boolean_Boolean_Boolean(self, targetColor_, duration_, ignoreTimeScale_, useAlpha_, true);
}

void VornaEngine_UI_Graphic_FadeColor_VornaEngine_Color_Single_Boolean_Boolean_Boolean(GraphicSelf* self, VornaEngine_Color_t targetColor_,
                                                                                       float duration_, bool ignoreTimeScale_, bool useAlpha_,
                                                                                       bool useRGB_, const ZentuMethod*)
{
    VornaEngine_CanvasRenderer_t* renderer = Call_VornaEngine_UI_Graphic_get_canvasRenderer(self);
    if (renderer == nullptr || (!useRGB_ && !useAlpha_))
        return;
    const VornaEngine_Color_t current = Call_VornaEngine_CanvasRenderer_GetColor(renderer);
    if (current.r == targetColor_.r && current.g == targetColor_.g && current.b == targetColor_.b && current.a == targetColor_.a)
        return;
    VornaEngine_UI_ColorTween_t tween{};
    tween.m_Duration = duration_;
    tween.m_StartColor = current;
    tween.m_TargetColor = targetColor_;
    Call_VornaEngine_UI_ColorTween_AddColorListener_VornaEngine_Events_VornaAction_1_VornaEngine_Color(
        &tween, New_VornaEngine_Events_VornaAction_1_VornaEngine_Color_Object_IntPtr(
                    Obj(renderer), MethodOf(zentu::gen::kToken_VornaEngine_CanvasRenderer_SetColor_VornaEngine_Color)));
    tween.m_IgnoreTimeScale = ignoreTimeScale_;
    tween.m_TweenMode = useRGB_ && useAlpha_ ? 0 : (useRGB_ ? 1 : 2);
    Call_VornaEngine_UI_TweenRunner_1_VornaEngine_UI_ColorTween_StartTween_T(self->m_ColorTweenRunner, tween);
}

void VornaEngine_UI_Graphic_FadeAlpha_Single_Single_Boolean(GraphicSelf* self, float alpha_, float duration_, bool ignoreTimeScale_, const ZentuMethod*)
{
    Call_VornaEngine_UI_Graphic_FadeColor_VornaEngine_Color_Single_Boolean_Boolean_Boolean(
        self, Call_VornaEngine_UI_Graphic_ColorFromAlpha_Single(alpha_), duration_, ignoreTimeScale_, true, false);
}

// ---- listeners

void VornaEngine_UI_Graphic_AddLayoutDirtyListener_VornaEngine_Events_VornaAction(GraphicSelf* self, PlainAction* action_, const ZentuMethod*)
{
    self->m_OnDirtyLayoutCallback = Combined(self->m_OnDirtyLayoutCallback, action_);
}
void VornaEngine_UI_Graphic_RemoveLayoutDirtyListener_VornaEngine_Events_VornaAction(GraphicSelf* self, PlainAction* action_, const ZentuMethod*)
{
    self->m_OnDirtyLayoutCallback = Removed(self->m_OnDirtyLayoutCallback, action_);
}
void VornaEngine_UI_Graphic_AddVerticesDirtyListener_VornaEngine_Events_VornaAction(GraphicSelf* self, PlainAction* action_, const ZentuMethod*)
{
    self->m_OnDirtyVertsCallback = Combined(self->m_OnDirtyVertsCallback, action_);
}
void VornaEngine_UI_Graphic_RemoveVerticesDirtyListener_VornaEngine_Events_VornaAction(GraphicSelf* self, PlainAction* action_, const ZentuMethod*)
{
    self->m_OnDirtyVertsCallback = Removed(self->m_OnDirtyVertsCallback, action_);
}
void VornaEngine_UI_Graphic_AddMaterialDirtyListener_VornaEngine_Events_VornaAction(GraphicSelf* self, PlainAction* action_, const ZentuMethod*)
{
    self->m_OnDirtyMaterialCallback = Combined(self->m_OnDirtyMaterialCallback, action_);
}
void VornaEngine_UI_Graphic_RemoveMaterialDirtyListener_VornaEngine_Events_VornaAction(GraphicSelf* self, PlainAction* action_, const ZentuMethod*)
{
    self->m_OnDirtyMaterialCallback = Removed(self->m_OnDirtyMaterialCallback, action_);
}
