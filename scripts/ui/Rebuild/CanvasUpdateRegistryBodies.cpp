// VornaEngine.UI.CanvasUpdateRegistry: the layout and graphic queues and their once-a-frame pass.
//
// Rules kept: each layout phase visits at most the queue's starting count plus 4096 elements, then logs "Canvas
// update: the layout pass stopped after {0} rebuilds: elements kept registering for layout while it ran." and goes
// on with the graphic phases.
#include "VornaEngine.UI.gen.h"
#include "libzentu/vm/Exception.h"
#include "scripts/ui/Core/UISupport.h"

using namespace ui_support;
using zentu::vm::ZentuMethod;

using UpdateRegistry = VornaEngine_UI_CanvasUpdateRegistry_t;
using RebuildQueue = VornaEngine_UI_IndexedSet_1_VornaEngine_UI_IRebuildableElement_t;

namespace
{
// Collects elements that need rebuilding in a layout queue and a graphic queue and, when the
// canvases are about to render, rebuilds them, layout first and graphics second. Elements come in
// through static register calls, which reach one lazily made instance whose constructor hooks the
// pass to the render event. The pass drops dead elements, sorts the layout queue so parents come
// before their children, walks each queue phase by phase and then empties it. Two flags record
// which half is running, and the register and unregister calls consult them before changing a
// queue that may be in mid-walk.
inline constexpr const char* kGraphicRefused =
    "{0} asked for a graphic rebuild while the graphic rebuilds run; the request is refused.";
inline constexpr const char* kUnregisterRefused =
    "{0} asked to leave a rebuild queue while that queue's rebuilds run; it stays queued.";
inline constexpr const char* kLayoutRunaway =
    "Canvas update: the layout pass stopped after {0} rebuilds: elements kept registering for layout while it ran.";

// A pass visits at most this many elements per phase beyond the queue it started with: elements that
// register new elements from their own rebuild would otherwise keep the pass, and the frame, running.
inline constexpr int32_t kLayoutGrowthLimit = 4096;

inline int32_t QueueCount(RebuildQueue* q) { return Call_VornaEngine_UI_IndexedSet_1_VornaEngine_UI_IRebuildableElement_get_Count(q); }

// Fills the single {0} of the format: with the element for the two refusal texts, with a boxed
// count for the runaway text. It just logs, so the caller itself has to skip the refused work.
void LogRegistryRefusal(const char* format, ManagedObject* argument)
{
    LogError(Call_System_String_Format_String_Object(Text(format), argument));
}

RebuildQueue* NewRebuildQueue()
{
    return New_VornaEngine_UI_IndexedSet_1_VornaEngine_UI_IRebuildableElement();
}
} // namespace

void VornaEngine_UI_CanvasUpdateRegistry_cctor(const ZentuMethod*)
{
    auto* statics = Statics_VornaEngine_UI_CanvasUpdateRegistry();
    // Built once and kept, so the sort in each pass needs no new delegate. The target is null
    // because CompareByDepth takes no instance.
    statics->s_SortLayoutFunction = New_System_Comparison_1_VornaEngine_UI_IRebuildableElement_Object_IntPtr(
        nullptr,
        MethodOf(zentu::gen::kToken_VornaEngine_UI_CanvasUpdateRegistry_CompareByDepth_VornaEngine_UI_IRebuildableElement_VornaEngine_UI_IRebuildableElement));
}

// Subscribes the pass to the canvases' will-render event for the rest of the process.
void VornaEngine_UI_CanvasUpdateRegistry_ctor(UpdateRegistry* self, const ZentuMethod*)
{
    Call_System_Object_ctor(self);
    // Both queues must exist before the subscription below: the event leads straight to
    // RunRebuilds, which uses them without a null check.
    self->m_LayoutQueue = NewRebuildQueue();
    self->m_GraphicQueue = NewRebuildQueue();
    Call_VornaEngine_Canvas_add_willRenderCanvases_VornaEngine_Canvas_WillRenderCanvases(New_VornaEngine_Canvas_WillRenderCanvases_Object_IntPtr(
        Obj(self), MethodOf(zentu::gen::kToken_VornaEngine_UI_CanvasUpdateRegistry_RunRebuilds)));
}

// The first call from anywhere, even one that just asks IsRebuildingLayout, makes the registry and
// thereby subscribes the pass. A second instance would have queues of its own and run a second
// pass on the same event.
UpdateRegistry* VornaEngine_UI_CanvasUpdateRegistry_get_instance(const ZentuMethod*)
{
    auto* statics = Statics_VornaEngine_UI_CanvasUpdateRegistry();
    if (statics->s_Instance == nullptr)
        statics->s_Instance = New_VornaEngine_UI_CanvasUpdateRegistry();
    return statics->s_Instance;
}

// The purge test for both queues. Null is tested first because the interface call needs an object.
bool VornaEngine_UI_CanvasUpdateRegistry_IsNullOrDestroyed_VornaEngine_UI_IRebuildableElement(ManagedObject* element_, const ZentuMethod*)
{
    return element_ == nullptr || CallInterface_VornaEngine_UI_IRebuildableElement_IsDestroyed(element_);
}

// A plain element is always valid; an engine object only while it lives.
bool VornaEngine_UI_CanvasUpdateRegistry_ObjectValidForUpdate_VornaEngine_UI_IRebuildableElement(UpdateRegistry*, ManagedObject* element_,
                                                                                                  const ZentuMethod*)
{
    if (element_ == nullptr)
        return false;
    // RunPhases asks this again before each rebuild, although the queues were purged at the start:
    // an element rebuilt earlier in the same pass may have destroyed this one.
    if (IsInst_VornaEngine_Object(element_) != nullptr)
        return Live(element_);
    return true;
}

// Depth in the hierarchy: 0 for null or a root, 1 for a root's child, 2 for a grandchild. It
// climbs parent by parent, and the sort pays for two such climbs per comparison.
int32_t VornaEngine_UI_CanvasUpdateRegistry_CountAncestors_VornaEngine_Transform(VornaEngine_Transform_t* child_, const ZentuMethod*)
{
    if (child_ == nullptr)
        return 0;
    int32_t count = 0;
    for (VornaEngine_Transform_t* parent = Call_VornaEngine_Transform_get_parent(child_); parent != nullptr;
         parent = Call_VornaEngine_Transform_get_parent(parent))
        ++count;
    return count;
}

// Negative when x is nearer the root, so an ascending sort puts parents ahead of their children.
// With x two levels down and y a root the result is 2 - 0 = 2 and y goes first. Equal depths give
// 0, whatever branch they are on.
int32_t VornaEngine_UI_CanvasUpdateRegistry_CompareByDepth_VornaEngine_UI_IRebuildableElement_VornaEngine_UI_IRebuildableElement(
    ManagedObject* x_, ManagedObject* y_, const ZentuMethod*)
{
    return Call_VornaEngine_UI_CanvasUpdateRegistry_CountAncestors_VornaEngine_Transform(
               CallInterface_VornaEngine_UI_IRebuildableElement_get_transform(x_)) -
           Call_VornaEngine_UI_CanvasUpdateRegistry_CountAncestors_VornaEngine_Transform(
               CallInterface_VornaEngine_UI_IRebuildableElement_get_transform(y_));
}

// Each phase walks the queue by index, its count read again at every step, so elements added during
// the pass are visited too; an element's exception is logged with its transform and the walk goes on.
void VornaEngine_UI_CanvasUpdateRegistry_RunPhases_VornaEngine_UI_IndexedSet_1_VornaEngine_UI_IRebuildableElement_Int32_Int32_Int32(
    UpdateRegistry* self, RebuildQueue* queue_, int32_t firstPhase_, int32_t lastPhase_, int32_t visitLimit_, const ZentuMethod*)
{
    // Both bounds are inclusive. The phase is the outer loop, so the whole queue goes through one
    // phase before any element starts the next.
    for (int32_t phase = firstPhase_; phase <= lastPhase_; ++phase)
    {
        for (int32_t j = 0; j < QueueCount(queue_); ++j)
        {
            // j restarts at 0 in each phase, so the limit applies per phase. The test sits inside
            // the loop: a queue that ends exactly at the limit completes normally, and the stop
            // needs one element more.
            if (j >= visitLimit_)
            {
                LogRegistryRefusal(kLayoutRunaway, Obj(zentu::vm::ZentuBox(zentu::vm::ZentuTypeFromIndex(zentu::gen::kType_System_Int32), &j)));
                // Leaves the method, so the later phases of this call are skipped as well as the
                // rest of this one.
                return;
            }
            ManagedObject* element = Call_VornaEngine_UI_IndexedSet_1_VornaEngine_UI_IRebuildableElement_get_Item_Int32(queue_, j);
            if (!Call_VornaEngine_UI_CanvasUpdateRegistry_ObjectValidForUpdate_VornaEngine_UI_IRebuildableElement(self, element))
                continue;
            try
            {
                CallInterface_VornaEngine_UI_IRebuildableElement_Rebuild_VornaEngine_UI_CanvasRebuildPhase(element, phase);
            }
            catch (const zentu::vm::ZentuExceptionWrapper& raised)
            {
                Call_VornaEngine_Debug_LogException_System_Exception_VornaEngine_Object(
                    reinterpret_cast<System_Exception_t*>(raised.ex), CallInterface_VornaEngine_UI_IRebuildableElement_get_transform(element));
            }
        }
    }
}

void VornaEngine_UI_CanvasUpdateRegistry_RunRebuilds(UpdateRegistry* self, const ZentuMethod*)
{
    auto* statics = Statics_VornaEngine_UI_CanvasUpdateRegistry();
    // The two predicates are made together, so testing one covers both. They wrap the same static
    // method.
    if (statics->s_LayoutPurge == nullptr)
    {
        const intptr_t purge = MethodOf(zentu::gen::kToken_VornaEngine_UI_CanvasUpdateRegistry_IsNullOrDestroyed_VornaEngine_UI_IRebuildableElement);
        statics->s_LayoutPurge = New_System_Predicate_1_VornaEngine_UI_IRebuildableElement_Object_IntPtr(nullptr, purge);
        statics->s_GraphicPurge = New_System_Predicate_1_VornaEngine_UI_IRebuildableElement_Object_IntPtr(nullptr, purge);
    }
    // The sort below asks the queued elements for their transforms, so null and destroyed ones
    // have to be gone first.
    Call_VornaEngine_UI_IndexedSet_1_VornaEngine_UI_IRebuildableElement_RemoveAll_System_Predicate_1_T(self->m_LayoutQueue, statics->s_LayoutPurge);
    Call_VornaEngine_UI_IndexedSet_1_VornaEngine_UI_IRebuildableElement_RemoveAll_System_Predicate_1_T(self->m_GraphicQueue, statics->s_GraphicPurge);

    // From here until the flag drops, UnregisterFromRebuild leaves the layout queue alone. A
    // removal in mid-walk could move an unvisited element to an index already passed.
    self->m_PerformingLayout = true;
    // Sorted once, before the walk. Elements that join during the pass are not sorted in by depth.
    Call_VornaEngine_UI_IndexedSet_1_VornaEngine_UI_IRebuildableElement_Sort_System_Comparison_1_T(self->m_LayoutQueue,
                                                                                                   statics->s_SortLayoutFunction);
    // With 10 elements queued the limit is 10 + 4096 = 4106: indexes 0 to 4105 are visited, and
    // the stop comes at j = 4106, which is also the number logged.
    const int32_t layoutLimit = QueueCount(self->m_LayoutQueue) + kLayoutGrowthLimit;
    Call_VornaEngine_UI_CanvasUpdateRegistry_RunPhases_VornaEngine_UI_IndexedSet_1_VornaEngine_UI_IRebuildableElement_Int32_Int32_Int32(
        self, self->m_LayoutQueue, 0, 2, layoutLimit);
    // Drops the visited elements and those the limit cut off alike; they must register again for
    // another layout rebuild. A layout request made after this point, for instance from a graphic
    // rebuild, stays queued for the next pass.
    Call_VornaEngine_UI_IndexedSet_1_VornaEngine_UI_IRebuildableElement_Clear(self->m_LayoutQueue);
    self->m_PerformingLayout = false;

    // Graphic requests made during the layout phases are already in the queue by now, so they are
    // served in this same pass.
    self->m_PerformingGraphics = true;
    // Graphic registration is refused while these phases run, so the queue cannot grow here.
    Call_VornaEngine_UI_CanvasUpdateRegistry_RunPhases_VornaEngine_UI_IndexedSet_1_VornaEngine_UI_IRebuildableElement_Int32_Int32_Int32(
        self, self->m_GraphicQueue, 3, 4, INT32_MAX);
    Call_VornaEngine_UI_IndexedSet_1_VornaEngine_UI_IRebuildableElement_Clear(self->m_GraphicQueue);
    self->m_PerformingGraphics = false;
}

// Accepts requests at any moment, even in mid-layout; the visit limit of the pass is what bounds
// them.
void VornaEngine_UI_CanvasUpdateRegistry_RegisterForLayoutRebuild_VornaEngine_UI_IRebuildableElement(ManagedObject* element_, const ZentuMethod*)
{
    UpdateRegistry* registry = Call_VornaEngine_UI_CanvasUpdateRegistry_get_instance();
    Call_VornaEngine_UI_IndexedSet_1_VornaEngine_UI_IRebuildableElement_Add_T(registry->m_LayoutQueue, element_);
}

void VornaEngine_UI_CanvasUpdateRegistry_RegisterForGraphicRebuild_VornaEngine_UI_IRebuildableElement(ManagedObject* element_, const ZentuMethod*)
{
    UpdateRegistry* registry = Call_VornaEngine_UI_CanvasUpdateRegistry_get_instance();
    if (registry->m_PerformingGraphics)
    {
        LogRegistryRefusal(kGraphicRefused, element_);
        return;
    }
    Call_VornaEngine_UI_IndexedSet_1_VornaEngine_UI_IRebuildableElement_Add_T(registry->m_GraphicQueue, element_);
}

// The queues are judged separately: during the layout phases an element stays in the layout queue
// but still leaves the graphic one, and during the graphic phases it is the other way round.
void VornaEngine_UI_CanvasUpdateRegistry_UnregisterFromRebuild_VornaEngine_UI_IRebuildableElement(ManagedObject* element_, const ZentuMethod*)
{
    UpdateRegistry* registry = Call_VornaEngine_UI_CanvasUpdateRegistry_get_instance();
    if (registry->m_PerformingLayout)
        LogRegistryRefusal(kUnregisterRefused, element_);
    else
        Call_VornaEngine_UI_IndexedSet_1_VornaEngine_UI_IRebuildableElement_Remove_T(registry->m_LayoutQueue, element_);
    if (registry->m_PerformingGraphics)
        LogRegistryRefusal(kUnregisterRefused, element_);
    else
        Call_VornaEngine_UI_IndexedSet_1_VornaEngine_UI_IRebuildableElement_Remove_T(registry->m_GraphicQueue, element_);
}

// Text reads this flag and the graphic one to choose between rebuilding its geometry at once and
// marking itself dirty.
bool VornaEngine_UI_CanvasUpdateRegistry_IsRebuildingLayout(const ZentuMethod*)
{
    return Call_VornaEngine_UI_CanvasUpdateRegistry_get_instance()->m_PerformingLayout;
}
bool VornaEngine_UI_CanvasUpdateRegistry_IsRebuildingGraphics(const ZentuMethod*)
{
    return Call_VornaEngine_UI_CanvasUpdateRegistry_get_instance()->m_PerformingGraphics;
}
