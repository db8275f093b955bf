// VornaEngine.UI.MaskableGraphic: the mask state of the element (is there a mask above, how deep), found
// lazily, and the stencil variant of its material that it renders with.
#include "VornaEngine.UI.gen.h"
#include "scripts/ui/Core/UISupport.h"

using namespace ui_support;
using zentu::vm::ZentuMethod;

using Maskable = VornaEngine_UI_MaskableGraphic_t;

namespace
{
inline constexpr int32_t kMaxStencilDepth = 8;

void ReleaseMaskableList(ComponentList* list)
{
    Call_VornaEngine_UI_ComponentListCache_Release_System_Collections_Generic_List_1_VornaEngine_Component(list);
}
} // namespace

void VornaEngine_UI_MaskableGraphic_ctor(Maskable* self, const ZentuMethod*)
{
    self->m_Maskable = true;
    self->m_MaskStateDirty = true;
    Call_VornaEngine_UI_Graphic_ctor(self);
}

bool VornaEngine_UI_MaskableGraphic_get_maskable(Maskable* self, const ZentuMethod*) { return self->m_Maskable; }
// Does not mark the mask state dirty: the search keeps its last result until the next enable, parent
// change or mask notification.
void VornaEngine_UI_MaskableGraphic_set_maskable_Boolean(Maskable* self, bool value_, const ZentuMethod*)
{
    if (value_ == self->m_Maskable)
        return;
    self->m_Maskable = value_;
    CallVirtual_VornaEngine_UI_Graphic_MarkMaterialDirty(self);
}

// Below masks: the cached stencil variant of the base material for the depth (reference with the low
// depth bits set), else the base material.
VornaEngine_Material_t* VornaEngine_UI_MaskableGraphic_get_material(Maskable* self, const ZentuMethod*)
{
    Call_VornaEngine_UI_MaskableGraphic_UpdateMaskState(self);
    if (self->m_HasMaskAncestor)
    {
        if (!Live(self->m_MaskMaterial))
            self->m_MaskMaterial = Call_VornaEngine_UI_StencilMaterialCache_Acquire_VornaEngine_Material_Int32(
                Call_VornaEngine_UI_Graphic_get_material(self), (1 << self->m_StencilDepth) - 1);
        if (self->m_MaskMaterial != nullptr)
            return self->m_MaskMaterial;
    }
    return Call_VornaEngine_UI_Graphic_get_material(self);
}
void VornaEngine_UI_MaskableGraphic_set_material_VornaEngine_Material(Maskable* self, VornaEngine_Material_t* value_, const ZentuMethod*)
{
    Call_VornaEngine_UI_Graphic_set_material_VornaEngine_Material(self, value_);
}

void VornaEngine_UI_MaskableGraphic_MarkMaterialDirty(Maskable* self, const ZentuMethod*)
{
    Call_VornaEngine_UI_Graphic_MarkMaterialDirty(self);
    Call_VornaEngine_UI_MaskableGraphic_ReleaseMaskMaterial(self);
}

void VornaEngine_UI_MaskableGraphic_OnEnable(Maskable* self, const ZentuMethod*)
{
    Call_VornaEngine_UI_Graphic_OnEnable(self);
    self->m_MaskStateDirty = true;
}
void VornaEngine_UI_MaskableGraphic_OnDisable(Maskable* self, const ZentuMethod*)
{
    Call_VornaEngine_UI_Graphic_OnDisable(self);
    Call_VornaEngine_UI_MaskableGraphic_ReleaseMaskMaterial(self);
}
void VornaEngine_UI_MaskableGraphic_OnTransformParentChanged(Maskable* self, const ZentuMethod*)
{
    Call_VornaEngine_UI_Graphic_OnTransformParentChanged(self);
    self->m_MaskStateDirty = true;
}
void VornaEngine_UI_MaskableGraphic_OnMaskStateChanged(Maskable* self, const ZentuMethod*)
{
    self->m_MaskStateDirty = true;
    CallVirtual_VornaEngine_UI_Graphic_MarkMaterialDirty(self);
}

void VornaEngine_UI_MaskableGraphic_ReleaseMaskMaterial(Maskable* self, const ZentuMethod*)
{
    Call_VornaEngine_UI_StencilMaterialCache_Return_VornaEngine_Material(self->m_MaskMaterial);
    self->m_MaskMaterial = nullptr;
}

void VornaEngine_UI_MaskableGraphic_UpdateMaskState(Maskable* self, const ZentuMethod*)
{
    if (!self->m_MaskStateDirty)
        return;
    self->m_StencilDepth = Call_VornaEngine_UI_MaskableGraphic_ComputeStencilDepth(self);
    self->m_HasMaskAncestor = false;
    if (self->m_Maskable)
    {
        for (VornaEngine_Transform_t* t = Call_VornaEngine_Transform_get_parent(Call_VornaEngine_Component_get_transform(self)); t != nullptr;
             t = Call_VornaEngine_Transform_get_parent(t))
        {
            ComponentList* masks = ComponentsOf(t, zentu::gen::kType_VornaEngine_UI_IStencilMask);
            const bool found = CountOf(masks) > 0;
            ReleaseMaskableList(masks);
            if (found)
            {
                self->m_HasMaskAncestor = true;
                break;
            }
        }
    }
    self->m_MaskStateDirty = false;
}

// Each ancestor with an enabled mask adds one, up to 8; a mask on the element's own object does not count.
int32_t VornaEngine_UI_MaskableGraphic_ComputeStencilDepth(Maskable* self, const ZentuMethod*)
{
    int32_t depth = 0;
    for (VornaEngine_Transform_t* t = Call_VornaEngine_Transform_get_parent(Call_VornaEngine_Component_get_transform(self)); t != nullptr;
         t = Call_VornaEngine_Transform_get_parent(t))
    {
        ComponentList* masks = ComponentsOf(t, zentu::gen::kType_VornaEngine_UI_IStencilMask);
        for (int32_t i = 0; i < CountOf(masks); ++i)
            if (CallInterface_VornaEngine_UI_IStencilMask_IsMaskingEnabled(Obj(At(masks, i))))
            {
                depth = depth + 1 > kMaxStencilDepth ? kMaxStencilDepth : depth + 1;
                break;
            }
        ReleaseMaskableList(masks);
    }
    return depth;
}
