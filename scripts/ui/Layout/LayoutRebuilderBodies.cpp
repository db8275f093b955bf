// VornaEngine.UI.LayoutRebuilder, LayoutQuery and the list caches: finding the layout root of a changed
// rectangle, the four passes over its subtree, and the effective sizes of an element.
#include "VornaEngine.UI.gen.h"
#include "scripts/ui/Core/UISupport.h"

using namespace ui_support;
using zentu::vm::ManagedObject;
using zentu::vm::ZentuMethod;

using Rebuilder = VornaEngine_UI_LayoutRebuilder_t;
using Rect = VornaEngine_RectTransform_t;
using CanvasList = System_Collections_Generic_List_1_VornaEngine_Canvas_t;
using SizeProperty = System_Func_2_VornaEngine_UI_ILayoutSized_Single_t;

// ---- the list caches: released lists are emptied first.

void VornaEngine_UI_ComponentListCache_cctor(const ZentuMethod*)
{
    // The pool gets no callbacks for taking or returning a list, so the emptying is done by
    // Release below.
    Statics_VornaEngine_UI_ComponentListCache()->s_Pool =
        New_VornaEngine_UI_ObjectPool_1_System_Collections_Generic_List_1_VornaEngine_Component_VornaEngine_Events_VornaAction_1_T_VornaEngine_Events_VornaAction_1_T(
            nullptr, nullptr);
}
ComponentList* VornaEngine_UI_ComponentListCache_Get(const ZentuMethod*)
{
    return Call_VornaEngine_UI_ObjectPool_1_System_Collections_Generic_List_1_VornaEngine_Component_Get(
        Statics_VornaEngine_UI_ComponentListCache()->s_Pool);
}
// The caller gives the list up here and must not read it afterwards, since the next Get may hand
// it to someone else. Clearing comes before the return so that a pooled list neither keeps
// components referenced nor starts its next use with old entries.
void VornaEngine_UI_ComponentListCache_Release_System_Collections_Generic_List_1_VornaEngine_Component(ComponentList* list_, const ZentuMethod*)
{
    Call_System_Collections_Generic_List_1_VornaEngine_Component_Clear(list_);
    Call_VornaEngine_UI_ObjectPool_1_System_Collections_Generic_List_1_VornaEngine_Component_Release_T(
        Statics_VornaEngine_UI_ComponentListCache()->s_Pool, list_);
}

// The same arrangement for lists of canvases, with a pool of its own because the element type
// differs.
void VornaEngine_UI_CanvasListCache_cctor(const ZentuMethod*)
{
    Statics_VornaEngine_UI_CanvasListCache()->s_Pool =
        New_VornaEngine_UI_ObjectPool_1_System_Collections_Generic_List_1_VornaEngine_Canvas_VornaEngine_Events_VornaAction_1_T_VornaEngine_Events_VornaAction_1_T(
            nullptr, nullptr);
}
CanvasList* VornaEngine_UI_CanvasListCache_Get(const ZentuMethod*)
{
    return Call_VornaEngine_UI_ObjectPool_1_System_Collections_Generic_List_1_VornaEngine_Canvas_Get(Statics_VornaEngine_UI_CanvasListCache()->s_Pool);
}
void VornaEngine_UI_CanvasListCache_Release_System_Collections_Generic_List_1_VornaEngine_Canvas(CanvasList* list_, const ZentuMethod*)
{
    Call_System_Collections_Generic_List_1_VornaEngine_Canvas_Clear(list_);
    Call_VornaEngine_UI_ObjectPool_1_System_Collections_Generic_List_1_VornaEngine_Canvas_Release_T(Statics_VornaEngine_UI_CanvasListCache()->s_Pool,
                                                                                                   list_);
}

// ---- LayoutRebuilder

namespace
{
inline constexpr const char* kRebuilderText = "Layout rebuild of ";

// Each list taken with ComponentsOf or ActiveComponentsOf in this code is returned through here,
// once, after its last use.
void ReleaseComponents(ComponentList* list) { Call_VornaEngine_UI_ComponentListCache_Release_System_Collections_Generic_List_1_VornaEngine_Component(list); }

// The caller owns the returned list and has to release it, also when it is empty.
ComponentList* ActiveComponentsOf(Rect* rect, int32_t typeIndex)
{
    ComponentList* list = ComponentsOf(rect, typeIndex);
    Call_VornaEngine_UI_LayoutRebuilder_RemoveInactiveBehaviours_System_Collections_Generic_List_1_VornaEngine_Component(list);
    return list;
}

// Gives null for a child whose transform is not a rectangle; the subtree passes accept null and
// return, so such a child and all below it are left out.
Rect* ChildRectAt(Rect* rect, int32_t i) { return IsInst_VornaEngine_RectTransform(Call_VornaEngine_Transform_GetChild_Int32(rect, i)); }
} // namespace

// Subscribes the reapply handler to the rectangle transforms' event, once per process.
void VornaEngine_UI_LayoutRebuilder_cctor(const ZentuMethod*)
{
    // The delegate has a null target because the handler is static and needs no object; the method
    // is found by its token.
    Call_VornaEngine_RectTransform_add_reapplyDrivenProperties_VornaEngine_RectTransform_ReapplyDrivenProperties(
        New_VornaEngine_RectTransform_ReapplyDrivenProperties_Object_IntPtr(
            nullptr, MethodOf(zentu::gen::kToken_VornaEngine_UI_LayoutRebuilder_OnReapplyDrivenProperties_VornaEngine_RectTransform)));
}

// The hash is taken once, while the root is known to exist, and kept. The record can then still be
// found in hashed collections after its root has been destroyed.
void VornaEngine_UI_LayoutRebuilder_ctor_VornaEngine_RectTransform(Rebuilder* self, Rect* controller_, const ZentuMethod*)
{
    self->m_Root = controller_;
    self->m_RootHash = CallVirtual_System_Object_GetHashCode(reinterpret_cast<System_Object_t*>(zentu::gen::NotNull(controller_)));
}

VornaEngine_Transform_t* VornaEngine_UI_LayoutRebuilder_get_transform(Rebuilder* self, const ZentuMethod*) { return self->m_Root; }
// Tests whether the root is still live and not merely non-null, as a managed reference can outlive
// the engine object behind it.
bool VornaEngine_UI_LayoutRebuilder_IsDestroyed(Rebuilder* self, const ZentuMethod*) { return !Live(self->m_Root); }

bool VornaEngine_UI_LayoutRebuilder_Equals_Object(Rebuilder* self, ManagedObject* obj_, const ZentuMethod*)
{
    static zentu::vm::ManagedClass* const s_Class = zentu::vm::ZentuTypeFromIndex(zentu::gen::kType_VornaEngine_UI_LayoutRebuilder);
    // The exact class is checked before unboxing, because the bytes of any other object would be
    // read as a record.
    if (obj_ == nullptr || obj_->klass != s_Class)
        return false;
    const auto* other = static_cast<const Rebuilder*>(zentu::vm::ZentuUnbox(obj_));
    // Two records are equal when they stand for the same root, even if they were boxed separately.
    // Their hashes then agree as well, since both come from that root.
    return Call_VornaEngine_Object_op_Equality_VornaEngine_Object_VornaEngine_Object(self->m_Root, other->m_Root);
}
int32_t VornaEngine_UI_LayoutRebuilder_GetHashCode(Rebuilder* self, const ZentuMethod*) { return self->m_RootHash; }
zentu::vm::ManagedString* VornaEngine_UI_LayoutRebuilder_ToString(Rebuilder* self, const ZentuMethod*)
{
    // The null test guards the virtual call on the root.
    zentu::vm::ManagedString* root = self->m_Root == nullptr ? Text("null") : CallVirtual_VornaEngine_Object_ToString(self->m_Root);
    return Call_System_String_Concat_String_String(Text(kRebuilderText), root);
}

// Only the Layout phase works: widths first, then heights, each sized bottom-up and placed top-down.
void VornaEngine_UI_LayoutRebuilder_Rebuild_VornaEngine_UI_CanvasRebuildPhase(Rebuilder* self, int32_t executing_, const ZentuMethod*)
{
    // The other phases return at once, so one registration leads to a single run of the four
    // passes in each canvas rebuild.
    if (executing_ != 1)
        return;
    // The order matters: heights may depend on the widths just applied. A flexible grid, for
    // instance, reads its own width in ComputeVerticalInput to find how many columns fit, and
    // would count rows for the old width if the heights were computed earlier.
    Call_VornaEngine_UI_LayoutRebuilder_CalculateSubtree_VornaEngine_RectTransform_Int32(self->m_Root, 0);
    Call_VornaEngine_UI_LayoutRebuilder_ControlSubtree_VornaEngine_RectTransform_Int32(self->m_Root, 0);
    Call_VornaEngine_UI_LayoutRebuilder_CalculateSubtree_VornaEngine_RectTransform_Int32(self->m_Root, 1);
    Call_VornaEngine_UI_LayoutRebuilder_ControlSubtree_VornaEngine_RectTransform_Int32(self->m_Root, 1);
}

// The outermost parent chain of child drivers above the rectangle is the root to rebuild.
void VornaEngine_UI_LayoutRebuilder_MarkForLayout_VornaEngine_RectTransform(Rect* rect_, const ZentuMethod*)
{
    if (rect_ == nullptr)
        return;
    Rect* root = rect_;
    // Climbs as long as the direct parent has an active child driver. For a label in a row in a
    // column the root moves from the label to the row and on to the column, and stops there if
    // nothing drives the column. One parent without a driver ends the chain, even if there are
    // groups further up.
    for (;;)
    {
        // At the top of the hierarchy, or under a parent that is not a rectangle, this is null;
        // HasActiveChildDriver answers false for null, and that ends the loop.
        Rect* parent = IsInst_VornaEngine_RectTransform(Call_VornaEngine_Transform_get_parent(root));
        if (!Call_VornaEngine_UI_LayoutRebuilder_HasActiveChildDriver_VornaEngine_RectTransform(parent))
            break;
        root = parent;
    }
    // If the walk did not move, nothing above arranges this rectangle, and it is worth a rebuild
    // only if it has an active driver itself. After a move the test is not needed, as the root was
    // chosen for having one.
    if (root == rect_ && !Call_VornaEngine_UI_LayoutRebuilder_HasActiveDriver_VornaEngine_RectTransform(rect_))
        return;
    Call_VornaEngine_UI_LayoutRebuilder_QueueLayoutRoot_VornaEngine_RectTransform(root);
}

void VornaEngine_UI_LayoutRebuilder_OnReapplyDrivenProperties_VornaEngine_RectTransform(Rect* driven_, const ZentuMethod*)
{
    Call_VornaEngine_UI_LayoutRebuilder_MarkForLayout_VornaEngine_RectTransform(driven_);
}

// The record is a value type, so it is filled on the stack and then boxed, because the registry
// takes an object that implements the rebuild interface.
void VornaEngine_UI_LayoutRebuilder_QueueLayoutRoot_VornaEngine_RectTransform(Rect* controller_, const ZentuMethod*)
{
    Rebuilder record{};
    Call_VornaEngine_UI_LayoutRebuilder_ctor_VornaEngine_RectTransform(&record, controller_);
    ManagedObject* boxed = zentu::vm::ZentuBox(zentu::vm::ZentuTypeFromIndex(zentu::gen::kType_VornaEngine_UI_LayoutRebuilder), &record);
    Call_VornaEngine_UI_CanvasUpdateRegistry_RegisterForLayoutRebuild_VornaEngine_UI_IRebuildableElement(boxed);
}

bool VornaEngine_UI_LayoutRebuilder_HasActiveChildDriver_VornaEngine_RectTransform(Rect* parent_, const ZentuMethod*)
{
    if (parent_ == nullptr)
        return false;
    // Asks for components that arrange their children. A driver that only affects its own
    // rectangle does not extend the chain in MarkForLayout.
    ComponentList* list = ActiveComponentsOf(parent_, zentu::gen::kType_VornaEngine_UI_ILayoutChildDriver);
    // Read before the release, which empties the list.
    const bool any = CountOf(list) > 0;
    ReleaseComponents(list);
    return any;
}

bool VornaEngine_UI_LayoutRebuilder_HasActiveDriver_VornaEngine_RectTransform(Rect* layoutRoot_, const ZentuMethod*)
{
    if (layoutRoot_ == nullptr)
        return false;
    // Asks for the general driver interface, which also covers self drivers, so a rectangle that
    // only sizes itself can still be a layout root.
    ComponentList* list = ActiveComponentsOf(layoutRoot_, zentu::gen::kType_VornaEngine_UI_ILayoutDriver);
    const bool any = CountOf(list) > 0;
    ReleaseComponents(list);
    return any;
}

// Behaviours that are off, or on an inactive object, leave the list; other components stay.
void VornaEngine_UI_LayoutRebuilder_RemoveInactiveBehaviours_System_Collections_Generic_List_1_VornaEngine_Component(ComponentList* components_,
                                                                                                                   const ZentuMethod*)
{
    // Walking from the end keeps the indices that are still to be visited unchanged by RemoveAt;
    // going forward, the element after each removed one would be skipped.
    for (int32_t i = CountOf(components_) - 1; i >= 0; --i)
    {
        VornaEngine_Behaviour_t* behaviour = IsInst_VornaEngine_Behaviour(At(components_, i));
        // A component that is not a behaviour has no enabled state to test, so the null check
        // makes it stay in the list.
        if (behaviour != nullptr &&
            (!Call_VornaEngine_Behaviour_get_enabled(behaviour) || !Call_VornaEngine_Behaviour_get_isActiveAndEnabled(behaviour)))
            Call_System_Collections_Generic_List_1_VornaEngine_Component_RemoveAt_Int32(components_, i);
    }
}

// Children first, then the rectangle's own elements; a rectangle without active elements hides its
// children from the pass.
void VornaEngine_UI_LayoutRebuilder_CalculateSubtree_VornaEngine_RectTransform_Int32(Rect* rect_, int32_t axis_, const ZentuMethod*)
{
    if (rect_ == nullptr)
        return;
    ComponentList* list = ActiveComponentsOf(rect_, zentu::gen::kType_VornaEngine_UI_ILayoutSized);
    // Since the descent ends at a rectangle without active sized components, groups further down
    // are not computed from this root and keep their earlier totals.
    if (CountOf(list) > 0)
    {
        const int32_t children = Call_VornaEngine_Transform_get_childCount(rect_);
        for (int32_t i = 0; i < children; ++i)
            Call_VornaEngine_UI_LayoutRebuilder_CalculateSubtree_VornaEngine_RectTransform_Int32(ChildRectAt(rect_, i), axis_);
        for (int32_t i = 0; i < CountOf(list); ++i)
        {
            // Any axis other than 0 means height. For groups the horizontal call also collects the
            // children, so the pass for axis 0 has to come before that for axis 1.
            if (axis_ == 0)
                CallInterface_VornaEngine_UI_ILayoutSized_ComputeHorizontalInput(Obj(At(list, i)));
            else
                CallInterface_VornaEngine_UI_ILayoutSized_ComputeVerticalInput(Obj(At(list, i)));
        }
    }
    ReleaseComponents(list);
}

// Self drivers before the others, then the children; a rectangle without active controllers ends the
// descent.
void VornaEngine_UI_LayoutRebuilder_ControlSubtree_VornaEngine_RectTransform_Int32(Rect* rect_, int32_t axis_, const ZentuMethod*)
{
    if (rect_ == nullptr)
        return;
    ComponentList* list = ActiveComponentsOf(rect_, zentu::gen::kType_VornaEngine_UI_ILayoutDriver);
    if (CountOf(list) > 0)
    {
        // Two rounds over the same list: the first takes the self drivers, the second the rest. A
        // group on the same object reads its own size to place its children, so a change of that
        // size has to come before it.
        for (int32_t selfFirst = 1; selfFirst >= 0; --selfFirst)
            for (int32_t i = 0; i < CountOf(list); ++i)
            {
                ManagedObject* driver = Obj(At(list, i));
                // Skips a driver whose kind does not belong to the current round, so that each
                // driver is applied in exactly one of the two.
                if ((IsInst_VornaEngine_UI_ILayoutSelfDriver(driver) != nullptr) != (selfFirst == 1))
                    continue;
                if (axis_ == 0)
                    CallInterface_VornaEngine_UI_ILayoutDriver_ApplyHorizontalLayout(driver);
                else
                    CallInterface_VornaEngine_UI_ILayoutDriver_ApplyVerticalLayout(driver);
            }
        const int32_t children = Call_VornaEngine_Transform_get_childCount(rect_);
        for (int32_t i = 0; i < children; ++i)
            Call_VornaEngine_UI_LayoutRebuilder_ControlSubtree_VornaEngine_RectTransform_Int32(ChildRectAt(rect_, i), axis_);
    }
    ReleaseComponents(list);
}

// ---- LayoutQuery

namespace
{
// Wraps one of the static getters below as a delegate; the null target fits a method that needs no
// object.
SizeProperty* SizePropertyOver(uint32_t token) { return New_System_Func_2_VornaEngine_UI_ILayoutSized_Single_Object_IntPtr(nullptr, MethodOf(token)); }
float QueryLayoutProperty(Rect* rect, SizeProperty* property, float defaultValue)
{
    return Call_VornaEngine_UI_LayoutQuery_GetLayoutProperty_VornaEngine_RectTransform_System_Func_2_VornaEngine_UI_ILayoutSized_Single_Single(
        rect, property, defaultValue);
}
} // namespace

void VornaEngine_UI_LayoutQuery_cctor(const ZentuMethod*)
{
    // The six delegates are made once and shared by all queries, which avoids an allocation per
    // query, as sizes are asked for each child in each pass.
    auto* s = Statics_VornaEngine_UI_LayoutQuery();
    s->s_MinWidth = SizePropertyOver(zentu::gen::kToken_VornaEngine_UI_LayoutQuery_MinWidthOf_VornaEngine_UI_ILayoutSized);
    s->s_PreferredWidth = SizePropertyOver(zentu::gen::kToken_VornaEngine_UI_LayoutQuery_PreferredWidthOf_VornaEngine_UI_ILayoutSized);
    s->s_FlexibleWidth = SizePropertyOver(zentu::gen::kToken_VornaEngine_UI_LayoutQuery_FlexibleWidthOf_VornaEngine_UI_ILayoutSized);
    s->s_MinHeight = SizePropertyOver(zentu::gen::kToken_VornaEngine_UI_LayoutQuery_MinHeightOf_VornaEngine_UI_ILayoutSized);
    s->s_PreferredHeight = SizePropertyOver(zentu::gen::kToken_VornaEngine_UI_LayoutQuery_PreferredHeightOf_VornaEngine_UI_ILayoutSized);
    s->s_FlexibleHeight = SizePropertyOver(zentu::gen::kToken_VornaEngine_UI_LayoutQuery_FlexibleHeightOf_VornaEngine_UI_ILayoutSized);
}

// This and the five functions after it are thin adapters: a delegate needs a static method with a
// token, so each one forwards to a single property of the interface. They return the raw value,
// and negative ones are sorted out in GetLayoutProperty.
float VornaEngine_UI_LayoutQuery_MinWidthOf_VornaEngine_UI_ILayoutSized(ManagedObject* e_, const ZentuMethod*)
{
    return CallInterface_VornaEngine_UI_ILayoutSized_get_minWidth(e_);
}
float VornaEngine_UI_LayoutQuery_PreferredWidthOf_VornaEngine_UI_ILayoutSized(ManagedObject* e_, const ZentuMethod*)
{
    return CallInterface_VornaEngine_UI_ILayoutSized_get_preferredWidth(e_);
}
float VornaEngine_UI_LayoutQuery_FlexibleWidthOf_VornaEngine_UI_ILayoutSized(ManagedObject* e_, const ZentuMethod*)
{
    return CallInterface_VornaEngine_UI_ILayoutSized_get_flexibleWidth(e_);
}
float VornaEngine_UI_LayoutQuery_MinHeightOf_VornaEngine_UI_ILayoutSized(ManagedObject* e_, const ZentuMethod*)
{
    return CallInterface_VornaEngine_UI_ILayoutSized_get_minHeight(e_);
}
float VornaEngine_UI_LayoutQuery_PreferredHeightOf_VornaEngine_UI_ILayoutSized(ManagedObject* e_, const ZentuMethod*)
{
    return CallInterface_VornaEngine_UI_ILayoutSized_get_preferredHeight(e_);
}
float VornaEngine_UI_LayoutQuery_FlexibleHeightOf_VornaEngine_UI_ILayoutSized(ManagedObject* e_, const ZentuMethod*)
{
    return CallInterface_VornaEngine_UI_ILayoutSized_get_flexibleHeight(e_);
}

float VornaEngine_UI_LayoutQuery_GetMinWidth_VornaEngine_RectTransform(Rect* rect_, const ZentuMethod*)
{
    // The 0 is the answer when no active component has an opinion.
    return QueryLayoutProperty(rect_, Statics_VornaEngine_UI_LayoutQuery()->s_MinWidth, 0);
}
float VornaEngine_UI_LayoutQuery_GetPreferredWidth_VornaEngine_RectTransform(Rect* rect_, const ZentuMethod*)
{
    auto* s = Statics_VornaEngine_UI_LayoutQuery();
    const float min = QueryLayoutProperty(rect_, s->s_MinWidth, 0);
    const float preferred = QueryLayoutProperty(rect_, s->s_PreferredWidth, 0);
    // Min and preferred are looked up separately and may come from different components, so they
    // can disagree. A min of 50 with a preferred of 30 gives 50; the line groups rely on preferred
    // never being below min.
    return preferred > min ? preferred : min;
}
float VornaEngine_UI_LayoutQuery_GetFlexibleWidth_VornaEngine_RectTransform(Rect* rect_, const ZentuMethod*)
{
    // A grid reports -1 for its flexible size, which the lookup skips, so a rectangle with only a
    // grid on it gives 0 here.
    return QueryLayoutProperty(rect_, Statics_VornaEngine_UI_LayoutQuery()->s_FlexibleWidth, 0);
}
float VornaEngine_UI_LayoutQuery_GetMinHeight_VornaEngine_RectTransform(Rect* rect_, const ZentuMethod*)
{
    return QueryLayoutProperty(rect_, Statics_VornaEngine_UI_LayoutQuery()->s_MinHeight, 0);
}
float VornaEngine_UI_LayoutQuery_GetPreferredHeight_VornaEngine_RectTransform(Rect* rect_, const ZentuMethod*)
{
    auto* s = Statics_VornaEngine_UI_LayoutQuery();
    const float min = QueryLayoutProperty(rect_, s->s_MinHeight, 0);
    const float preferred = QueryLayoutProperty(rect_, s->s_PreferredHeight, 0);
    // The same rule as for the width: the minimum is the floor of the preferred size.
    return preferred > min ? preferred : min;
}
float VornaEngine_UI_LayoutQuery_GetFlexibleHeight_VornaEngine_RectTransform(Rect* rect_, const ZentuMethod*)
{
    return QueryLayoutProperty(rect_, Statics_VornaEngine_UI_LayoutQuery()->s_FlexibleHeight, 0);
}
float VornaEngine_UI_LayoutQuery_GetMinSize_VornaEngine_RectTransform_Int32(Rect* rect_, int32_t axis_, const ZentuMethod*)
{
    // Lets the layout groups handle both axes with one piece of code; 0 selects the width and any
    // other value the height.
    return axis_ == 0 ? Call_VornaEngine_UI_LayoutQuery_GetMinWidth_VornaEngine_RectTransform(rect_)
                      : Call_VornaEngine_UI_LayoutQuery_GetMinHeight_VornaEngine_RectTransform(rect_);
}
float VornaEngine_UI_LayoutQuery_GetPreferredSize_VornaEngine_RectTransform_Int32(Rect* rect_, int32_t axis_, const ZentuMethod*)
{
    return axis_ == 0 ? Call_VornaEngine_UI_LayoutQuery_GetPreferredWidth_VornaEngine_RectTransform(rect_)
                      : Call_VornaEngine_UI_LayoutQuery_GetPreferredHeight_VornaEngine_RectTransform(rect_);
}
float VornaEngine_UI_LayoutQuery_GetFlexibleSize_VornaEngine_RectTransform_Int32(Rect* rect_, int32_t axis_, const ZentuMethod*)
{
    return axis_ == 0 ? Call_VornaEngine_UI_LayoutQuery_GetFlexibleWidth_VornaEngine_RectTransform(rect_)
                      : Call_VornaEngine_UI_LayoutQuery_GetFlexibleHeight_VornaEngine_RectTransform(rect_);
}

float VornaEngine_UI_LayoutQuery_GetLayoutProperty_VornaEngine_RectTransform_System_Func_2_VornaEngine_UI_ILayoutSized_Single_Single(
    Rect* rect_, SizeProperty* property_, float defaultValue_, const ZentuMethod*)
{
    // For callers that do not care which component supplied the value: the out parameter is
    // required, so it goes to a local that is dropped.
    ManagedObject* source = nullptr;
    return Call_VornaEngine_UI_LayoutQuery_GetLayoutProperty_VornaEngine_RectTransform_System_Func_2_VornaEngine_UI_ILayoutSized_Single_Single_VornaEngine_UI_ILayoutSizedRef(
        rect_, property_, defaultValue_, &source);
}

// The highest priority with an opinion decides; among equal priorities the largest value.
float VornaEngine_UI_LayoutQuery_GetLayoutProperty_VornaEngine_RectTransform_System_Func_2_VornaEngine_UI_ILayoutSized_Single_Single_VornaEngine_UI_ILayoutSizedRef(
    Rect* rect_, SizeProperty* property_, float defaultValue_, ManagedObject** source_, const ZentuMethod*)
{
    *source_ = nullptr;
    // A null rectangle gives 0 whatever `defaultValue_` is; the default is only for a rectangle on
    // which no component has an opinion.
    if (rect_ == nullptr)
        return 0;
    float value = defaultValue_;
    // Starting from the lowest integer lets a component with a negative priority still replace the
    // default value.
    int32_t bestPriority = INT32_MIN;
    ComponentList* list = ComponentsOf(rect_, zentu::gen::kType_VornaEngine_UI_ILayoutSized);
    for (int32_t i = 0; i < CountOf(list); ++i)
    {
        VornaEngine_Component_t* component = At(list, i);
        VornaEngine_Behaviour_t* behaviour = IsInst_VornaEngine_Behaviour(component);
        // Inactive behaviours are passed over in place. The list is fetched unfiltered, so the
        // test that RemoveInactiveBehaviours makes is repeated here.
        if (behaviour != nullptr &&
            (!Call_VornaEngine_Behaviour_get_enabled(behaviour) || !Call_VornaEngine_Behaviour_get_isActiveAndEnabled(behaviour)))
            continue;
        const int32_t priority = CallInterface_VornaEngine_UI_ILayoutSized_get_layoutPriority(Obj(component));
        // Checked before the property is read, so a component that cannot win is not asked for its
        // value.
        if (priority < bestPriority)
            continue;
        const float v = Call_System_Func_2_VornaEngine_UI_ILayoutSized_Single_Invoke_T(property_, Obj(component));
        // A negative value must not raise `bestPriority`. With 40 at priority 0 and -1 at priority
        // 1 the result stays 40; if the second had raised the priority, a later component at
        // priority 0 would be shut out.
        if (v < 0)
            continue;
        // A higher priority wins even with a smaller value: 40 at priority 0 gives way to 20 at
        // priority 1. A further 30 at priority 1 then takes over as the larger of two equals,
        // while an exact tie leaves the earlier component as the source.
        if (priority > bestPriority)
        {
            value = v;
            bestPriority = priority;
            *source_ = Obj(component);
        }
        else if (v > value)
        {
            value = v;
            *source_ = Obj(component);
        }
    }
    // Released only after the loop, since `component` is read from this list in each round; the
    // value and the source are held outside it.
    ReleaseComponents(list);
    return value;
}
