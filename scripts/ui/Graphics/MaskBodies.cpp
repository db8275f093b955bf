// VornaEngine.UI.Mask and StencilMaterialCache: the mask's own element shapes the stencil (its colour
// optionally hidden), the elements below are told when it switches, and stencil variants are shared by
// (base material, reference) with a count of their users.
//
// Rules kept: `Mask.ModifyMaterial` hands a null base material back unchanged.
#include "VornaEngine.UI.gen.h"
#include "scripts/ui/Core/UISupport.h"

using namespace ui_support;
using zentu::vm::ManagedString;
using zentu::vm::ZentuMethod;

using MaskSelf = VornaEngine_UI_Mask_t;
using MaterialRef = VornaEngine_Material_t;
using StencilEntries = System_Collections_Generic_List_1_VornaEngine_UI_StencilMaterialEntry_t;

namespace
{
// The default UI shaders' property names.
inline constexpr const char* kStencilProperty = "_Stencil";
// Optional on a material: Acquire sets the comparison only where this property exists, whereas a
// missing stencil property makes it give up.
inline constexpr const char* kStencilCompProperty = "_StencilComp";
inline constexpr const char* kColorMaskProperty = "_ColorMask";
inline constexpr int32_t kHideAndDontSave = 13;
// The engine's "equal" stencil comparison.
inline constexpr int32_t kCompareEqual = 3;

// Appends the parts from left to right, each step working on the result of the one before.
ManagedString* Joined(std::initializer_list<ManagedString*> parts)
{
    ManagedString* out = Text("");
    for (ManagedString* part : parts)
        out = Call_System_String_Concat_String_String(out, part);
    return out;
}
ManagedString* NameOfMaterial(MaterialRef* m) { return Call_VornaEngine_Object_get_name(m); }
ManagedString* NumberText(int32_t n) { return Text(std::to_string(n).c_str()); }

int32_t EntryCount(StencilEntries* entries) { return Call_System_Collections_Generic_List_1_VornaEngine_UI_StencilMaterialEntry_get_Count(entries); }
VornaEngine_UI_StencilMaterialEntry_t* EntryAt(StencilEntries* entries, int32_t i)
{
    return Call_System_Collections_Generic_List_1_VornaEngine_UI_StencilMaterialEntry_get_Item_Int32(entries, i);
}

// Hands a component list back to the shared cache. The caller must not touch the list afterwards.
void ReleaseMaskList(ComponentList* list) { Call_VornaEngine_UI_ComponentListCache_Release_System_Collections_Generic_List_1_VornaEngine_Component(list); }

// The components of the transform and of every active descendant, depth first.
void CollectActive(VornaEngine_Transform_t* t, ComponentList* into)
{
    ComponentList* own = ComponentsOf(t, zentu::gen::kType_VornaEngine_Component);
    // The components are copied out before the list goes back, and it goes back before the
    // recursion, so a deep hierarchy does not hold one borrowed list per level.
    for (int32_t i = 0; i < CountOf(own); ++i)
        Call_System_Collections_Generic_List_1_VornaEngine_Component_Add_T(into, At(own, i));
    ReleaseMaskList(own);
    const int32_t children = Call_VornaEngine_Transform_get_childCount(t);
    for (int32_t i = 0; i < children; ++i)
    {
        VornaEngine_Transform_t* child = Call_VornaEngine_Transform_GetChild_Int32(t, i);
        // An inactive child is skipped together with everything below it.
        if (Call_VornaEngine_GameObject_get_activeInHierarchy(Call_VornaEngine_Component_get_gameObject(child)))
            CollectActive(child, into);
    }
}
} // namespace

// ---- StencilMaterialCache

void VornaEngine_UI_StencilMaterialEntry_ctor(VornaEngine_UI_StencilMaterialEntry_t* self, const ZentuMethod*) { Call_System_Object_ctor(self); }

// Creates the one list that Acquire and Return both work on.
void VornaEngine_UI_StencilMaterialCache_cctor(const ZentuMethod*)
{
    Statics_VornaEngine_UI_StencilMaterialCache()->s_Entries = New_System_Collections_Generic_List_1_VornaEngine_UI_StencilMaterialEntry();
}

// Looks for an entry with the same base and reference and otherwise builds one. Each non-null
// result counts as one use and has to be matched by one Return; a null result has nothing to
// return.
MaterialRef* VornaEngine_UI_StencilMaterialCache_Acquire_VornaEngine_Material_Int32(MaterialRef* baseMaterial_, int32_t stencilId_, const ZentuMethod*)
{
    // References start at 1; anything lower, or a base that is not live, gets no variant and
    // leaves the list alone.
    if (stencilId_ < 1 || !Live(baseMaterial_))
        return nullptr;
    // Tested before the search, so a material that cannot take a stencil reference never gets an
    // entry. The caller gets null and a warning that names the material.
    if (!Call_VornaEngine_Material_HasProperty_String(baseMaterial_, Text(kStencilProperty)))
    {
        Call_VornaEngine_Debug_LogWarning_Object_VornaEngine_Object(
            Obj(Joined({Text("The material "), NameOfMaterial(baseMaterial_),
                        Text(" has no stencil property: an element drawn with it below a mask is not clipped.")})),
            baseMaterial_);
        return nullptr;
    }
    StencilEntries* entries = Statics_VornaEngine_UI_StencilMaterialCache()->s_Entries;
    for (int32_t i = 0; i < EntryCount(entries); ++i)
    {
        VornaEngine_UI_StencilMaterialEntry_t* entry = EntryAt(entries, i);
        // Both parts of the key must match, so one base used with references 1 and 2 has two
        // separate variants.
        if (entry->m_StencilId == stencilId_ &&
            Call_VornaEngine_Object_op_Equality_VornaEngine_Object_VornaEngine_Object(entry->m_BaseMaterial, baseMaterial_))
        {
            // Two requests for the same base and reference share one material with a count of 2.
            // The first Return lowers it to 1, and the second destroys it.
            ++entry->m_RefCount;
            return entry->m_StencilMaterial;
        }
    }
    VornaEngine_UI_StencilMaterialEntry_t* entry = New_VornaEngine_UI_StencilMaterialEntry();
    // The caller that causes the entry to be made is its first user.
    entry->m_RefCount = 1;
    entry->m_BaseMaterial = baseMaterial_;
    // The stencil values are written to a copy, so elements that use the base material directly
    // are not affected.
    MaterialRef* variant = New_VornaEngine_Material_VornaEngine_Material(baseMaterial_);
    Call_VornaEngine_Object_set_name_String(variant, Joined({Text("Stencil "), NumberText(stencilId_), Text(" of "), NameOfMaterial(baseMaterial_),
                                                             Text(" (copy)")}));
    Call_VornaEngine_Object_set_hideFlags_VornaEngine_HideFlags(variant, kHideAndDontSave);
    entry->m_StencilMaterial = variant;
    entry->m_StencilId = stencilId_;
    if (Call_VornaEngine_Material_HasProperty_String(variant, Text(kStencilCompProperty)))
        Call_VornaEngine_Material_SetInt_String_Int32(variant, Text(kStencilCompProperty), kCompareEqual);
    // Needs no property test, since the base the variant was copied from has already passed it.
    Call_VornaEngine_Material_SetInt_String_Int32(variant, Text(kStencilProperty), stencilId_);
    // The entry joins the list only once all its fields are filled in.
    Call_System_Collections_Generic_List_1_VornaEngine_UI_StencilMaterialEntry_Add_T(entries, entry);
    return variant;
}

// The counterpart of Acquire: takes the variant it handed out, not the base material. A material
// that no entry holds runs through the loop and changes nothing.
void VornaEngine_UI_StencilMaterialCache_Return_VornaEngine_Material(MaterialRef* customMaterial_, const ZentuMethod*)
{
    if (!Live(customMaterial_))
        return;
    StencilEntries* entries = Statics_VornaEngine_UI_StencilMaterialCache()->s_Entries;
    for (int32_t i = 0; i < EntryCount(entries); ++i)
    {
        VornaEngine_UI_StencilMaterialEntry_t* entry = EntryAt(entries, i);
        if (entry->m_StencilMaterial != customMaterial_)
            continue;
        // Only the last user's return destroys the variant and removes its entry. Until then the
        // others keep drawing with it.
        if (--entry->m_RefCount == 0)
        {
            Call_VornaEngine_UI_UIObjectUtility_SafeDestroyImmediate_VornaEngine_Object(entry->m_StencilMaterial);
            entry->m_BaseMaterial = nullptr;
            Call_System_Collections_Generic_List_1_VornaEngine_UI_StencilMaterialEntry_RemoveAt_Int32(entries, i);
        }
        // Leaving at once means one call gives up one use, and the loop never goes on over a list
        // that has just lost an entry.
        return;
    }
}

// ---- Mask

void VornaEngine_UI_Mask_ctor(MaskSelf* self, const ZentuMethod*)
{
    // The field is written directly and not through the setter, which would look up the graphic
    // and mark it dirty.
    self->m_ShowMaskGraphic = true;
    Call_VornaEngine_EventSystems_UIBehaviour_ctor(self);
}

VornaEngine_UI_Graphic_t* VornaEngine_UI_Mask_get_graphic(MaskSelf* self, const ZentuMethod*)
{
    // The lookup is repeated whenever the cached graphic is not live, so a replacement can be
    // found later. The result may still be missing, which is why the callers here test it.
    if (!Live(self->m_Graphic))
        self->m_Graphic = reinterpret_cast<VornaEngine_UI_Graphic_t*>(
            Call_VornaEngine_Component_GetComponent_System_Type(self, TypeObjectOf(zentu::gen::kType_VornaEngine_UI_Graphic)));
    return self->m_Graphic;
}

VornaEngine_RectTransform_t* VornaEngine_UI_Mask_get_rectTransform(MaskSelf* self, const ZentuMethod*)
{
    // Cached after the first successful lookup; only a null field triggers another one.
    if (self->m_RectTransform == nullptr)
        self->m_RectTransform = reinterpret_cast<VornaEngine_RectTransform_t*>(
            Call_VornaEngine_Component_GetComponent_System_Type(self, TypeObjectOf(zentu::gen::kType_VornaEngine_RectTransform)));
    return self->m_RectTransform;
}

bool VornaEngine_UI_Mask_get_showMaskGraphic(MaskSelf* self, const ZentuMethod*) { return self->m_ShowMaskGraphic; }
void VornaEngine_UI_Mask_set_showMaskGraphic_Boolean(MaskSelf* self, bool value_, const ZentuMethod*)
{
    // An unchanged value causes no material rebuild. A changed one marks the graphic's material
    // dirty, because the flag takes effect in ModifyMaterial.
    if (value_ == self->m_ShowMaskGraphic)
        return;
    self->m_ShowMaskGraphic = value_;
    if (VornaEngine_UI_Graphic_t* graphic = Call_VornaEngine_UI_Mask_get_graphic(self); Live(graphic))
        CallVirtual_VornaEngine_UI_Graphic_MarkMaterialDirty(graphic);
}

bool VornaEngine_UI_Mask_IsMaskingEnabled(MaskSelf* self, const ZentuMethod*)
{
    // Being active is not enough: without a live graphic there is nothing to shape the stencil.
    return CallVirtual_VornaEngine_EventSystems_UIBehaviour_IsActive(self) && Live(Call_VornaEngine_UI_Mask_get_graphic(self));
}

void VornaEngine_UI_Mask_OnGraphicStateChanged(MaskSelf* self, const ZentuMethod*) { Call_VornaEngine_UI_Mask_BroadcastMaskState(self); }

bool VornaEngine_UI_Mask_AcceptsRaycastAt_VornaEngine_Vector2_VornaEngine_Camera(MaskSelf* self, VornaEngine_Vector2_t sp_, VornaEngine_Camera_t* eventCamera_,
                                                                                 const ZentuMethod*)
{
    // Tests only the rectangle; the outline of the graphic and whether masking is enabled play no
    // part.
    return Call_VornaEngine_RectTransformUtility_RectangleContainsScreenPoint_VornaEngine_RectTransform_VornaEngine_Vector2_VornaEngine_Camera(
        Call_VornaEngine_UI_Mask_get_rectTransform(self), sp_, eventCamera_);
}

// The mask owns at most one render material, and this is where it is given up. The field is
// cleared in either case, so a second call does nothing.
void VornaEngine_UI_Mask_DropRenderMaterial(MaskSelf* self, const ZentuMethod*)
{
    if (Live(self->m_MaskRenderMaterial))
        Call_VornaEngine_UI_UIObjectUtility_SafeDestroyImmediate_VornaEngine_Object(self->m_MaskRenderMaterial);
    self->m_MaskRenderMaterial = nullptr;
}

// The mask's own element: a copy of its material writing all colour channels, or none when the graphic
// is hidden (it then only shapes the stencil).
MaterialRef* VornaEngine_UI_Mask_ModifyMaterial_VornaEngine_Material(MaskSelf* self, MaterialRef* baseMaterial_, const ZentuMethod*)
{
    // The previous copy goes first, even if the base is then handed back unchanged. This keeps
    // copies from piling up, but a material returned by an earlier call must not be used after
    // this one.
    Call_VornaEngine_UI_Mask_DropRenderMaterial(self);
    if (!CallVirtual_VornaEngine_EventSystems_UIBehaviour_IsActive(self) || !Live(baseMaterial_))
        return baseMaterial_;
    MaterialRef* copy = New_VornaEngine_Material_VornaEngine_Material(baseMaterial_);
    Call_VornaEngine_Object_set_name_String(copy, Joined({Text("Mask of "), NameOfMaterial(baseMaterial_), Text(" (copy)")}));
    Call_VornaEngine_Object_set_hideFlags_VornaEngine_HideFlags(copy, kHideAndDontSave);
    self->m_MaskRenderMaterial = copy;
    // The value is a bit mask with one bit per channel: 15 sets all four, 0 sets none. Without the
    // property the copy is still returned, only with a warning.
    if (Call_VornaEngine_Material_HasProperty_String(copy, Text(kColorMaskProperty)))
        Call_VornaEngine_Material_SetInt_String_Int32(copy, Text(kColorMaskProperty), self->m_ShowMaskGraphic ? 15 : 0);
    else
        Call_VornaEngine_Debug_LogWarning_Object_VornaEngine_Object(
            Obj(Joined({Text("The material "), NameOfMaterial(baseMaterial_), Text(" has no colour mask property: the mask's graphic stays visible.")})),
            baseMaterial_);
    return copy;
}

void VornaEngine_UI_Mask_BroadcastMaskState(MaskSelf* self, const ZentuMethod*)
{
    if (VornaEngine_UI_Graphic_t* graphic = Call_VornaEngine_UI_Mask_get_graphic(self); Live(graphic))
    {
        // The renderer's mask flag follows the active state, so the same routine serves switching
        // on and off.
        Call_VornaEngine_CanvasRenderer_set_isMask_Boolean(Call_VornaEngine_UI_Graphic_get_canvasRenderer(graphic),
                                                           CallVirtual_VornaEngine_EventSystems_UIBehaviour_IsActive(self));
        CallVirtual_VornaEngine_UI_Graphic_MarkMaterialDirty(graphic);
    }
    ComponentList* list = Call_VornaEngine_UI_ComponentListCache_Get();
    VornaEngine_GameObject_t* own = Call_VornaEngine_Component_get_gameObject(self);
    // The whole list is gathered before the first listener is called, so what a listener does to
    // the hierarchy does not change who is told in this round.
    CollectActive(Call_VornaEngine_Component_get_transform(self), list);
    for (int32_t i = 0; i < CountOf(list); ++i)
    {
        VornaEngine_Component_t* component = At(list, i);
        // The collection starts at the mask's own transform, so components on its own object are
        // in the list and must be left out here; its graphic was dealt with above.
        if (component == nullptr || Call_VornaEngine_Component_get_gameObject(component) == own)
            continue;
        if (IsInst_VornaEngine_UI_IMaskStateListener(component) != nullptr)
            CallInterface_VornaEngine_UI_IMaskStateListener_OnMaskStateChanged(Obj(component));
    }
    ReleaseMaskList(list);
}

void VornaEngine_UI_Mask_OnEnable(MaskSelf* self, const ZentuMethod*)
{
    // The base class runs first, so the broadcast reads the active state after the base has
    // handled the change.
    Call_VornaEngine_EventSystems_UIBehaviour_OnEnable(self);
    Call_VornaEngine_UI_Mask_BroadcastMaskState(self);
}

void VornaEngine_UI_Mask_OnDisable(MaskSelf* self, const ZentuMethod*)
{
    Call_VornaEngine_EventSystems_UIBehaviour_OnDisable(self);
    // The material is dropped before the broadcast marks the graphic dirty, so the graphic is
    // asked to refresh once the old copy is already gone.
    Call_VornaEngine_UI_Mask_DropRenderMaterial(self);
    Call_VornaEngine_UI_Mask_BroadcastMaskState(self);
}
