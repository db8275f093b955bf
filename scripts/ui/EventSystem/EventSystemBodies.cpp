// The event system (the current one, its modules, the selection, ray casts over every ray caster and
// their order) and RaycasterManager, the registry of enabled ray casters.
#include "scripts/ui/EventSystem/EventSupport.h"

using zentu::vm::ManagedObject;
using zentu::vm::ManagedString;
using zentu::vm::ZentuMethod;
using namespace ui_events;

using EventSystemRef = VornaEngine_EventSystems_EventSystem_t;
using ModuleRef = VornaEngine_EventSystems_BaseInputModule_t;
using RaycasterRef = VornaEngine_EventSystems_BaseRaycaster_t;
using ModuleList = System_Collections_Generic_List_1_VornaEngine_EventSystems_BaseInputModule_t;
using RaycasterList = System_Collections_Generic_List_1_VornaEngine_EventSystems_BaseRaycaster_t;
using HitList = System_Collections_Generic_List_1_VornaEngine_EventSystems_RaycastResult_t;

namespace
{
// Must keep its {0}: the position found for it is passed straight to std::string::replace, which
// throws when the mark is absent.
constexpr const char* kReentrantSelection = "Attempting to select {0} while already selecting an object.";

int32_t ModuleCount(ModuleList* list) { return Call_System_Collections_Generic_List_1_VornaEngine_EventSystems_BaseInputModule_get_Count(list); }
ModuleRef* ModuleAt(ModuleList* list, int32_t i) { return Call_System_Collections_Generic_List_1_VornaEngine_EventSystems_BaseInputModule_get_Item_Int32(list, i); }
} // namespace

void VornaEngine_EventSystems_EventSystem_cctor(const ZentuMethod*)
{
    // The delegate has a null target because the comparer is a static method. It is made once here
    // and shared by the sorts of all event systems, so RaycastAll allocates none.
    Statics_VornaEngine_EventSystems_EventSystem()->s_RaycastComparer = New_System_Comparison_1_VornaEngine_EventSystems_RaycastResult_Object_IntPtr(
        nullptr,
        ui_support::MethodOf(
            zentu::gen::kToken_VornaEngine_EventSystems_EventSystem_RaycastComparer_VornaEngine_EventSystems_RaycastResult_VornaEngine_EventSystems_RaycastResult));
}

void VornaEngine_EventSystems_EventSystem_ctor(EventSystemRef* self, const ZentuMethod*)
{
    // Created here so that UpdateModules can clear and refill one list for the whole life of the
    // object.
    self->m_SystemInputModules = New_System_Collections_Generic_List_1_VornaEngine_EventSystems_BaseInputModule();
    self->m_SendNavigationEvents = true;
    self->m_DragThreshold = 5;
    Call_VornaEngine_EventSystems_UIBehaviour_ctor(self);
}

// One slot for the whole program. OnEnable, OnDisable and the setter write it, and Update does its
// work only on the event system it holds.
EventSystemRef* VornaEngine_EventSystems_EventSystem_get_current(const ZentuMethod*) { return Statics_VornaEngine_EventSystems_EventSystem()->s_Current; }
void VornaEngine_EventSystems_EventSystem_set_current_VornaEngine_EventSystems_EventSystem(EventSystemRef* value_, const ZentuMethod*)
{
    // A plain store: the event system that loses the slot is not told and keeps its current
    // module, but its Update returns at once from then on.
    Statics_VornaEngine_EventSystems_EventSystem()->s_Current = value_;
}
bool VornaEngine_EventSystems_EventSystem_get_sendNavigationEvents(EventSystemRef* self, const ZentuMethod*) { return self->m_SendNavigationEvents; }
void VornaEngine_EventSystems_EventSystem_set_sendNavigationEvents_Boolean(EventSystemRef* self, bool value_, const ZentuMethod*)
{
    self->m_SendNavigationEvents = value_;
}
int32_t VornaEngine_EventSystems_EventSystem_get_pixelDragThreshold(EventSystemRef* self, const ZentuMethod*) { return self->m_DragThreshold; }
void VornaEngine_EventSystems_EventSystem_set_pixelDragThreshold_Int32(EventSystemRef* self, int32_t value_, const ZentuMethod*)
{
    self->m_DragThreshold = value_;
}
ModuleRef* VornaEngine_EventSystems_EventSystem_get_currentInputModule(EventSystemRef* self, const ZentuMethod*) { return self->m_CurrentInputModule; }
GameObjectRef* VornaEngine_EventSystems_EventSystem_get_firstSelectedGameObject(EventSystemRef* self, const ZentuMethod*) { return self->m_FirstSelected; }
void VornaEngine_EventSystems_EventSystem_set_firstSelectedGameObject_VornaEngine_GameObject(EventSystemRef* self, GameObjectRef* value_, const ZentuMethod*)
{
    self->m_FirstSelected = value_;
}
GameObjectRef* VornaEngine_EventSystems_EventSystem_get_currentSelectedGameObject(EventSystemRef* self, const ZentuMethod*) { return self->m_CurrentSelected; }
// Obsolete ("lastSelectedGameObject is no longer supported"): always null.
GameObjectRef* VornaEngine_EventSystems_EventSystem_get_lastSelectedGameObject(EventSystemRef*, const ZentuMethod*) { return nullptr; }
// True while a selection change is under way, which includes the time its deselect and select
// handlers run.
bool VornaEngine_EventSystems_EventSystem_get_alreadySelecting(EventSystemRef* self, const ZentuMethod*) { return self->m_SelectionGuard; }

// The modules of this object in component order, less the missing and inactive ones (walked from the end).
void VornaEngine_EventSystems_EventSystem_UpdateModules(EventSystemRef* self, const ZentuMethod*)
{
    ModuleList* modules = zentu::gen::NotNull(self->m_SystemInputModules);
    // Emptied and refilled in place, so code holding the list sees the new modules. The current
    // module is left alone here, even when it drops out of the list.
    Call_System_Collections_Generic_List_1_VornaEngine_EventSystems_BaseInputModule_Clear(modules);
    // Borrowed from the shared cache, so it has to be handed back below on the way through.
    ui_support::ComponentList* found = ui_support::ComponentsOf(self, zentu::gen::kType_VornaEngine_EventSystems_BaseInputModule);
    for (int32_t i = 0; i < ui_support::CountOf(found); ++i)
        Call_System_Collections_Generic_List_1_VornaEngine_EventSystems_BaseInputModule_Add_T(
            modules, reinterpret_cast<ModuleRef*>(ui_support::At(found, i)));
    // Released once the last entry has been copied; the pointer must not be used after this, since
    // the cache may lend the list to another caller.
    Call_VornaEngine_UI_ComponentListCache_Release_System_Collections_Generic_List_1_VornaEngine_Component(found);
    // Going backwards keeps the indexes still to be visited steady. With A, B, C and B inactive,
    // removing index 1 moves C into a place already passed; a forward walk would step over C.
    for (int32_t i = ModuleCount(modules) - 1; i >= 0; --i)
    {
        ModuleRef* module = ModuleAt(modules, i);
        // The existence test has to come first, because IsActive is a virtual call on the module.
        if (!ui_support::Live(module) || !CallVirtual_VornaEngine_EventSystems_UIBehaviour_IsActive(module))
            Call_System_Collections_Generic_List_1_VornaEngine_EventSystems_BaseInputModule_RemoveAt_Int32(modules, i);
    }
}

void VornaEngine_EventSystems_EventSystem_SetSelectedGameObject_VornaEngine_GameObject_VornaEngine_EventSystems_BaseEventData(
    EventSystemRef* self, GameObjectRef* selected_, EventRecord* pointer_, const ZentuMethod*)
{
    // A handler that changes the selection while a change is running ends up here. The request is
    // logged and dropped, not queued, so the outer change finishes undisturbed.
    if (self->m_SelectionGuard)
    {
        std::string text = kReentrantSelection;
        // The 3 is the length of the mark. A null selection shows as "Null".
        text.replace(text.find("{0}"), 3, TextOf(ui_support::Obj(selected_)));
        ui_support::LogError(Managed(text));
        return;
    }
    // Each return after this point clears the guard again; one left set would send every later
    // call into the error above.
    self->m_SelectionGuard = true;
    // Selecting the object already selected sends no events. By the engine's equality this also
    // holds for null when the selected object has been destroyed.
    if (Same(selected_, self->m_CurrentSelected))
    {
        self->m_SelectionGuard = false;
        return;
    }
    // Sent before the field changes, so going from A to B, a deselect handler that reads the
    // current selection still sees A, and a select handler sees B.
    Execute(kDeselect, self->m_CurrentSelected, pointer_);
    self->m_CurrentSelected = selected_;
    Execute(kSelect, self->m_CurrentSelected, pointer_);
    self->m_SelectionGuard = false;
}

EventRecord* VornaEngine_EventSystems_EventSystem_get_baseEventDataCache(EventSystemRef* self, const ZentuMethod*)
{
    // Made on first need and then reused, so selections without a record of their own allocate
    // only once. It is tied to this event system.
    if (self->m_DummyData == nullptr)
        self->m_DummyData = New_VornaEngine_EventSystems_BaseEventData_VornaEngine_EventSystems_EventSystem(self);
    return self->m_DummyData;
}

// For callers with no event at hand: the shared record stands in, and the guard and the events
// work as in the longer form.
void VornaEngine_EventSystems_EventSystem_SetSelectedGameObject_VornaEngine_GameObject(EventSystemRef* self, GameObjectRef* selected_, const ZentuMethod*)
{
    Call_VornaEngine_EventSystems_EventSystem_SetSelectedGameObject_VornaEngine_GameObject_VornaEngine_EventSystems_BaseEventData(
        self, selected_, Call_VornaEngine_EventSystems_EventSystem_get_baseEventDataCache(self));
}

// Negative puts lhs first: a deeper camera, then the higher sort and render priorities of different ray
// casters, then the higher sorting layer, order and depth, then the nearer hit, then the earlier one.
int32_t VornaEngine_EventSystems_EventSystem_RaycastComparer_VornaEngine_EventSystems_RaycastResult_VornaEngine_EventSystems_RaycastResult(
    HitRecord lhs_, HitRecord rhs_, const ZentuMethod*)
{
    // Hits of one ray caster share its camera and priorities, so that block could not separate
    // them and is skipped.
    if (!Same(lhs_.module, rhs_.module))
    {
        // Only one of the two can be null here, as two null ray casters count as the same. A null
        // one raises instead of being ranked.
        VornaEngine_Camera_t* lhsCamera = CallVirtual_VornaEngine_EventSystems_BaseRaycaster_get_eventCamera(zentu::gen::NotNull(lhs_.module));
        VornaEngine_Camera_t* rhsCamera = CallVirtual_VornaEngine_EventSystems_BaseRaycaster_get_eventCamera(zentu::gen::NotNull(rhs_.module));
        // Camera depths count only when both sides have a live camera. If either has none, the
        // order falls to the priorities below.
        if (ui_support::Live(lhsCamera) && ui_support::Live(rhsCamera))
        {
            const float lhsDepth = Call_VornaEngine_Camera_get_depth(lhsCamera);
            const float rhsDepth = Call_VornaEngine_Camera_get_depth(rhsCamera);
            // The greater depth goes first: with 0 on the left and 1 on the right the result is 1,
            // which puts the right hit ahead.
            if (lhsDepth != rhsDepth)
                return lhsDepth < rhsDepth ? 1 : -1;
        }
        const int32_t lhsSort = CallVirtual_VornaEngine_EventSystems_BaseRaycaster_get_sortOrderPriority(lhs_.module);
        const int32_t rhsSort = CallVirtual_VornaEngine_EventSystems_BaseRaycaster_get_sortOrderPriority(rhs_.module);
        if (lhsSort != rhsSort)
            return lhsSort > rhsSort ? -1 : 1;
        const int32_t lhsRender = CallVirtual_VornaEngine_EventSystems_BaseRaycaster_get_renderOrderPriority(lhs_.module);
        const int32_t rhsRender = CallVirtual_VornaEngine_EventSystems_BaseRaycaster_get_renderOrderPriority(rhs_.module);
        if (lhsRender != rhsRender)
            return lhsRender > rhsRender ? -1 : 1;
    }
    if (lhs_.sortingLayer != rhs_.sortingLayer)
        return lhs_.sortingLayer > rhs_.sortingLayer ? -1 : 1;
    if (lhs_.sortingOrder != rhs_.sortingOrder)
        return lhs_.sortingOrder > rhs_.sortingOrder ? -1 : 1;
    if (lhs_.depth != rhs_.depth)
        return lhs_.depth > rhs_.depth ? -1 : 1;
    // The sign turns round here: the smaller value wins, so a hit at distance 2 gives -1 against
    // one at 5 and goes ahead of it.
    if (lhs_.distance != rhs_.distance)
        return lhs_.distance < rhs_.distance ? -1 : 1;
    // The last tie-break. List.Sort is not stable, so without it hits equal in everything above
    // could come out in any order.
    if (lhs_.index != rhs_.index)
        return lhs_.index < rhs_.index ? -1 : 1;
    return 0;
}

void VornaEngine_EventSystems_EventSystem_RaycastAll_VornaEngine_EventSystems_PointerEventData_System_Collections_Generic_List_1_VornaEngine_EventSystems_RaycastResult(
    EventSystemRef*, PointerRecord* eventData_, HitList* raycastResults_, const ZentuMethod*)
{
    // The list belongs to the caller, and hits left from an earlier cast are dropped. A null list
    // raises before any ray caster runs.
    Call_System_Collections_Generic_List_1_VornaEngine_EventSystems_RaycastResult_Clear(zentu::gen::NotNull(raycastResults_));
    RaycasterList* raycasters = Call_VornaEngine_EventSystems_RaycasterManager_GetRaycasters();
    // This is the registry's own list and not a copy, so the count is read anew on each turn in
    // case ray casters come or go during a cast.
    for (int32_t i = 0; i < Call_System_Collections_Generic_List_1_VornaEngine_EventSystems_BaseRaycaster_get_Count(raycasters); ++i)
    {
        RaycasterRef* raycaster = Call_System_Collections_Generic_List_1_VornaEngine_EventSystems_BaseRaycaster_get_Item_Int32(raycasters, i);
        // Destroyed or inactive entries are passed over but stay registered.
        if (!ui_support::Live(raycaster) || !CallVirtual_VornaEngine_EventSystems_UIBehaviour_IsActive(raycaster))
            continue;
        CallVirtual_VornaEngine_EventSystems_BaseRaycaster_Raycast_VornaEngine_EventSystems_PointerEventData_System_Collections_Generic_List_1_VornaEngine_EventSystems_RaycastResult(
            raycaster, eventData_, raycastResults_);
    }
    // Sorted once, after the last ray caster, because the comparer ranks hits of different ray
    // casters against each other. The front hit ends up at index 0.
    Call_System_Collections_Generic_List_1_VornaEngine_EventSystems_RaycastResult_Sort_System_Comparison_1_T(
        raycastResults_, Statics_VornaEngine_EventSystems_EventSystem()->s_RaycastComparer);
}

bool VornaEngine_EventSystems_EventSystem_IsPointerOverGameObject(EventSystemRef* self, const ZentuMethod*)
{
    // The pointer id defaults to -1, the value a new pointer record starts with.
    return Call_VornaEngine_EventSystems_EventSystem_IsPointerOverGameObject_Int32(self, -1);
}
bool VornaEngine_EventSystems_EventSystem_IsPointerOverGameObject_Int32(EventSystemRef* self, int32_t pointerId_, const ZentuMethod*)
{
    // With no current module the answer is false for every pointer id.
    if (self->m_CurrentInputModule == nullptr)
        return false;
    return CallVirtual_VornaEngine_EventSystems_BaseInputModule_IsPointerOverGameObject_Int32(self->m_CurrentInputModule, pointerId_);
}

void VornaEngine_EventSystems_EventSystem_OnEnable(EventSystemRef* self, const ZentuMethod*)
{
    auto* statics = Statics_VornaEngine_EventSystems_EventSystem();
    // The first one enabled keeps the slot, and one enabled later does not displace it. Since the
    // test is Live, a destroyed holder is replaced.
    if (!ui_support::Live(statics->s_Current))
        statics->s_Current = self;
}

void VornaEngine_EventSystems_EventSystem_OnDisable(EventSystemRef* self, const ZentuMethod*)
{
    // The module is told first and forgotten afterwards. Clearing the field lets Update choose a
    // module afresh when this object is enabled again.
    if (ui_support::Live(self->m_CurrentInputModule))
    {
        CallVirtual_VornaEngine_EventSystems_BaseInputModule_DeactivateModule(self->m_CurrentInputModule);
        self->m_CurrentInputModule = nullptr;
    }
    auto* statics = Statics_VornaEngine_EventSystems_EventSystem();
    // Only the holder gives up the slot, so disabling a second event system leaves the first in
    // charge. No other is promoted here: the slot stays empty until an OnEnable or the setter
    // fills it.
    if (statics->s_Current == self)
        statics->s_Current = nullptr;
}

void VornaEngine_EventSystems_EventSystem_TickModules(EventSystemRef* self, const ZentuMethod*)
{
    ModuleList* modules = self->m_SystemInputModules;
    // All live modules are updated, not just the current one, so those waiting can follow the
    // input and decide whether to take over.
    for (int32_t i = 0; i < ModuleCount(modules); ++i)
    {
        ModuleRef* module = ModuleAt(modules, i);
        if (ui_support::Live(module))
            CallVirtual_VornaEngine_EventSystems_BaseInputModule_UpdateModule(module);
    }
}

// Tick every module, activate the first supported and willing one (or, with none current, the first
// supported one, which then waits a frame), and let the current module process when nothing switched.
void VornaEngine_EventSystems_EventSystem_Update(EventSystemRef* self, const ZentuMethod*)
{
    if (Statics_VornaEngine_EventSystems_EventSystem()->s_Current != self)
        return;
    // Runs before the choice below, so UpdateModule has been called on a module before
    // ShouldActivateModule is asked in the same pass.
    Call_VornaEngine_EventSystems_EventSystem_TickModules(self);
    ModuleList* modules = self->m_SystemInputModules;
    bool changedModule = false;
    for (int32_t i = 0; i < ModuleCount(modules); ++i)
    {
        ModuleRef* module = ModuleAt(modules, i);
        // List order is the precedence: with two willing modules the first wins and the second is
        // not asked.
        if (CallVirtual_VornaEngine_EventSystems_BaseInputModule_IsModuleSupported(module) &&
            CallVirtual_VornaEngine_EventSystems_BaseInputModule_ShouldActivateModule(module))
        {
            if (!Same(self->m_CurrentInputModule, module))
            {
                Call_VornaEngine_EventSystems_EventSystem_ChangeEventModule_VornaEngine_EventSystems_BaseInputModule(self, module);
                changedModule = true;
            }
            // Leaves the loop even when the willing module is already the current one; otherwise a
            // later willing module would take over from it.
            break;
        }
    }
    // Reached with no module willing and none current, so willingness is not asked for here. A
    // current module that is merely unwilling stays in place.
    if (self->m_CurrentInputModule == nullptr)
    {
        for (int32_t i = 0; i < ModuleCount(modules); ++i)
        {
            ModuleRef* module = ModuleAt(modules, i);
            if (CallVirtual_VornaEngine_EventSystems_BaseInputModule_IsModuleSupported(module))
            {
                Call_VornaEngine_EventSystems_EventSystem_ChangeEventModule_VornaEngine_EventSystems_BaseInputModule(self, module);
                changedModule = true;
                break;
            }
        }
    }
    // After a switch the new module waits for the next Update. From a fresh start the first Update
    // activates a module and processes nothing; the second finds no change and calls Process.
    if (!changedModule && self->m_CurrentInputModule != nullptr)
        CallVirtual_VornaEngine_EventSystems_BaseInputModule_Process(self->m_CurrentInputModule);
}

void VornaEngine_EventSystems_EventSystem_ChangeEventModule_VornaEngine_EventSystems_BaseInputModule(EventSystemRef* self, ModuleRef* module_,
                                                                                                    const ZentuMethod*)
{
    // Keeps the current module from being deactivated and activated again for nothing.
    if (Same(self->m_CurrentInputModule, module_))
        return;
    // The old module is shut down before the new one starts, so the two are not active together. A
    // destroyed one is not called.
    if (ui_support::Live(self->m_CurrentInputModule))
        CallVirtual_VornaEngine_EventSystems_BaseInputModule_DeactivateModule(self->m_CurrentInputModule);
    if (module_ != nullptr)
        CallVirtual_VornaEngine_EventSystems_BaseInputModule_ActivateModule(module_);
    // Written last, so during both calls above currentInputModule still returns the old module. A
    // null module_ leaves none current.
    self->m_CurrentInputModule = module_;
}

ManagedString* VornaEngine_EventSystems_EventSystem_ToString(EventSystemRef* self, const ZentuMethod*)
{
    std::string text = "Selected:" + TextOf(ui_support::Obj(self->m_CurrentSelected)) + "\n\n\n";
    text += self->m_CurrentInputModule != nullptr ? TextOf(ui_support::Obj(self->m_CurrentInputModule)) : std::string("No module");
    return Managed(text);
}

// ---- RaycasterManager

void VornaEngine_EventSystems_RaycasterManager_cctor(const ZentuMethod*)
{
    // One list for the whole program, which is why RaycastAll makes no use of its own event
    // system.
    Statics_VornaEngine_EventSystems_RaycasterManager()->s_Raycasters = New_System_Collections_Generic_List_1_VornaEngine_EventSystems_BaseRaycaster();
}
void VornaEngine_EventSystems_RaycasterManager_AddRaycaster_VornaEngine_EventSystems_BaseRaycaster(RaycasterRef* baseRaycaster_, const ZentuMethod*)
{
    RaycasterList* list = Statics_VornaEngine_EventSystems_RaycasterManager()->s_Raycasters;
    // Keeps each ray caster in the list at most once; a double entry would cast twice per
    // RaycastAll and survive a single removal.
    if (Call_System_Collections_Generic_List_1_VornaEngine_EventSystems_BaseRaycaster_Contains_T(list, baseRaycaster_))
        return;
    Call_System_Collections_Generic_List_1_VornaEngine_EventSystems_BaseRaycaster_Add_T(list, baseRaycaster_);
}
// Returns the list itself, so a caller that changes it changes the registry.
RaycasterList* VornaEngine_EventSystems_RaycasterManager_GetRaycasters(const ZentuMethod*) { return Statics_VornaEngine_EventSystems_RaycasterManager()->s_Raycasters; }
void VornaEngine_EventSystems_RaycasterManager_RemoveRaycasters_VornaEngine_EventSystems_BaseRaycaster(RaycasterRef* baseRaycaster_, const ZentuMethod*)
{
    RaycasterList* list = Statics_VornaEngine_EventSystems_RaycasterManager()->s_Raycasters;
    // Removing a ray caster that was never added, or was removed before, does nothing.
    if (!Call_System_Collections_Generic_List_1_VornaEngine_EventSystems_BaseRaycaster_Contains_T(list, baseRaycaster_))
        return;
    Call_System_Collections_Generic_List_1_VornaEngine_EventSystems_BaseRaycaster_Remove_T(list, baseRaycaster_);
}
