// ExecuteEvents: the seventeen event functions, the handler search on an object and up its hierarchy,
// and the delivery loop. The generic methods read their interface from their context and run the core
// below, which the library's input modules and controls call by kind.
//
// Departure kept on purpose: a handler component destroyed during a delivery (by an earlier handler of it) is not
// called: each handler's liveness is checked right before its call.
#include "scripts/ui/EventSystem/EventSupport.h"
#include "scripts/corlib/DelegateBodies.h"

using zentu::vm::ManagedClass;
using zentu::vm::ManagedObject;
using zentu::vm::ZentuMethod;
using namespace ui_events;

using HandlerList = System_Collections_Generic_List_1_VornaEngine_EventSystems_IEventSystemHandler_t;
using TransformList = System_Collections_Generic_List_1_VornaEngine_Transform_t;
using ComponentRef = VornaEngine_Component_t;

namespace
{
// Delivery runs in three stages: the components of the target that implement the wanted interface
// are collected into a pooled list, the event function's delegate is invoked for each, and that
// delegate leads back to a static method here which checks the record and calls the interface
// method. The upward variants repeat the collecting stage from the root object through its parents
// until one object has a handler. The delegates, the list pool and the shared transform list live
// in static fields filled by the static constructor, which must have run before anything is
// delivered. Callers choose an event either by kind number or by passing a delegate and letting
// the generic method supply the interface.
constexpr const char* kInvalidRecord = "Invalid type: {0} passed to event expecting {1}";
// The first marker takes the interface that was wanted, the second the class of the object
// actually found.
constexpr const char* kBadConversion = "Type {0} expected {1} received.";
constexpr const char* kNoResultList = "The handler list to fill is null.";
// Goes in as the argument name, ahead of the message, when FillEventList raises for a null list.
constexpr const char* kResultListName = "results";

// Indexed by kind, in the same order as the delegate table in FunctionOf; the two must change
// together, or a kind would collect handlers of one interface and call the event function of
// another. Type indices are stored rather than class pointers, so the table needs no loaded
// classes; InterfaceOf resolves an entry when asked.
const int32_t kInterfaceTypes[kKindCount] = {
    zentu::gen::kType_VornaEngine_EventSystems_IPointerEnterHandler,
    zentu::gen::kType_VornaEngine_EventSystems_IPointerExitHandler,
    zentu::gen::kType_VornaEngine_EventSystems_IPointerDownHandler,
    zentu::gen::kType_VornaEngine_EventSystems_IPointerUpHandler,
    zentu::gen::kType_VornaEngine_EventSystems_IPointerClickHandler,
    zentu::gen::kType_VornaEngine_EventSystems_IInitializePotentialDragHandler,
    zentu::gen::kType_VornaEngine_EventSystems_IBeginDragHandler,
    zentu::gen::kType_VornaEngine_EventSystems_IDragHandler,
    zentu::gen::kType_VornaEngine_EventSystems_IEndDragHandler,
    zentu::gen::kType_VornaEngine_EventSystems_IDropHandler,
    zentu::gen::kType_VornaEngine_EventSystems_IScrollHandler,
    zentu::gen::kType_VornaEngine_EventSystems_IUpdateSelectedHandler,
    zentu::gen::kType_VornaEngine_EventSystems_ISelectHandler,
    zentu::gen::kType_VornaEngine_EventSystems_IDeselectHandler,
    zentu::gen::kType_VornaEngine_EventSystems_IMoveHandler,
    zentu::gen::kType_VornaEngine_EventSystems_ISubmitHandler,
    zentu::gen::kType_VornaEngine_EventSystems_ICancelHandler,
};

// Gives the name used in error messages: namespace, dot and class name, or the bare class name
// when there is no namespace.
std::string ClassText(ManagedClass* klass)
{
    // Both a null and an empty namespace are accepted; either way no leading dot appears in the
    // text.
    const char* space = zentu::vm::ZentuApiClassGetNamespace(klass);
    std::string text = (space && *space) ? std::string(space) + "." : std::string();
    return text + zentu::vm::ZentuApiClassGetName(klass);
}
// Fills the first {0} with a and then the first {1} with b. The pattern must contain both markers,
// since replacing at a position that was not found makes std::string throw. With a = N.A and b =
// N.B, the record message becomes: Invalid type: N.A passed to event expecting N.B.
std::string Format2(const char* pattern, const std::string& a, const std::string& b)
{
    std::string text = pattern;
    // The 3 is the length of the marker itself, braces included.
    text.replace(text.find("{0}"), 3, a);
    text.replace(text.find("{1}"), 3, b);
    return text;
}

// The record as the wanted class: ArgumentException for another record, NullReferenceException for null.
ManagedObject* Validated(ManagedObject* record, ManagedClass* wanted)
{
    // Has to come first: the error text below reads the record's class, which a null record does
    // not have.
    zentu::gen::NotNull(record);
    // This is an instance test, not a comparison of classes, so a record of a class derived from
    // the wanted one passes too.
    if (zentu::vm::ZentuObjectIsInstanceOf(record, wanted) == nullptr)
        zentu::vm::ZentuRaiseException(zentu::vm::ZentuExceptionFromNameMessage(
            nullptr, "System", "ArgumentException", Format2(kInvalidRecord, ClassText(record->klass), ClassText(wanted)).c_str()));
    // The same object comes back, now known to be of the wanted class; the event functions rely on
    // this when they reinterpret the pointer as a pointer or axis record.
    return record;
}
// The wanted class for eleven of the seventeen kinds: the five pointer kinds, the four drag
// stages, drop and scroll.
ManagedClass* PointerRecordClass() { return zentu::vm::ZentuTypeFromIndex(zentu::gen::kType_VornaEngine_EventSystems_PointerEventData); }
// Wanted by the move event alone.
ManagedClass* AxisRecordClass() { return zentu::vm::ZentuTypeFromIndex(zentu::gen::kType_VornaEngine_EventSystems_AxisEventData); }

// Decides whether a component receives an event: it must implement the interface and, if it is a
// behaviour, be switched on as well.
bool ShouldSend(ComponentRef* component, ManagedClass* handlerInterface)
{
    if (zentu::vm::ZentuObjectIsInstanceOf(ui_support::Obj(component), handlerInterface) == nullptr)
        return false;
    auto* behaviour = zentu::vm::ZentuObjectIsInstanceOf(ui_support::Obj(component), zentu::vm::ZentuTypeFromIndex(zentu::gen::kType_VornaEngine_Behaviour));
    // A component that is not a behaviour has no enabled flag to ask, so implementing the
    // interface is enough.
    if (behaviour == nullptr)
        return true;
    auto* asBehaviour = reinterpret_cast<VornaEngine_Behaviour_t*>(behaviour);
    // Both properties must be true; the second is not asked when the first is already false.
    return Call_VornaEngine_Behaviour_get_enabled(asBehaviour) && Call_VornaEngine_Behaviour_get_isActiveAndEnabled(asBehaviour);
}

// Appends the object's eligible handlers to results, in component order. The list is not cleared
// here, so callers must pass an empty one, which GiveBack ensures for pooled lists.
void FillEventList(GameObjectRef* object, HandlerList* results, ManagedClass* handlerInterface)
{
    // Tested before the object, so a null list raises even when the object would have yielded no
    // handlers.
    if (results == nullptr)
        zentu::vm::ZentuRaiseException(zentu::vm::ZentuExceptionNewArgument(kResultListName, kNoResultList));
    // An object that is not live or not active in the hierarchy is not an error; it has no
    // handlers, which makes ExecuteOn and CanHandle return false. Leaving here is also before the
    // scratch list is borrowed, so nothing has to be returned.
    if (!ui_support::Live(object) || !Call_VornaEngine_GameObject_get_activeInHierarchy(object))
        return;
    // A borrowed scratch list for the raw components; it must go back to the cache once the filter
    // has run.
    ui_support::ComponentList* components = Call_VornaEngine_UI_ComponentListCache_Get();
    // Asks for the base component type, so all components are listed and the interface test is
    // left to ShouldSend.
    Call_VornaEngine_Component_GetComponents_System_Type_System_Collections_Generic_List_1_VornaEngine_Component(
        Call_VornaEngine_GameObject_get_transform(object), ui_support::TypeObjectOf(zentu::gen::kType_VornaEngine_Component), components);
    for (int32_t i = 0; i < ui_support::CountOf(components); ++i)
    {
        ComponentRef* component = ui_support::At(components, i);
        // The handler is stored as the component object itself, so later code can test its
        // liveness and its class.
        if (ShouldSend(component, handlerInterface))
            Call_System_Collections_Generic_List_1_VornaEngine_EventSystems_IEventSystemHandler_Add_T(results, ui_support::Obj(component));
    }
    // Released before any handler is called, because delivery starts only after this function
    // returns. An event sent from inside a handler can therefore borrow the scratch list again.
    Call_VornaEngine_UI_ComponentListCache_Release_System_Collections_Generic_List_1_VornaEngine_Component(components);
}

auto* Statics() { return Statics_VornaEngine_EventSystems_ExecuteEvents(); }
// Each delivery takes its own list from the pool, so a handler that starts another delivery does
// not disturb the list its caller is still walking.
HandlerList* TakeHandlerList()
{
    return Call_VornaEngine_UI_ObjectPool_1_System_Collections_Generic_List_1_VornaEngine_EventSystems_IEventSystemHandler_Get(Statics()->s_HandlerListPool);
}
// Ends the use of a list obtained from TakeHandlerList; it must not be read afterwards.
void GiveBack(HandlerList* list)
{
    // The pool is built without callbacks, so this is where the list gets emptied. Left full, it
    // would hand old handlers to the next taker, and FillEventList would append behind them.
    Call_System_Collections_Generic_List_1_VornaEngine_EventSystems_IEventSystemHandler_Clear(list);
    Call_VornaEngine_UI_ObjectPool_1_System_Collections_Generic_List_1_VornaEngine_EventSystems_IEventSystemHandler_Release_T(Statics()->s_HandlerListPool, list);
}
int32_t HandlerCount(HandlerList* list) { return Call_System_Collections_Generic_List_1_VornaEngine_EventSystems_IEventSystemHandler_get_Count(list); }

// Takes the managed exception out of its C++ wrapper and logs it, so that it goes no further.
void LogRaised(const zentu::vm::ZentuExceptionWrapper& raised)
{
    Call_VornaEngine_Debug_LogException_System_Exception(reinterpret_cast<System_Exception_t*>(raised.ex));
}
} // namespace

namespace ui_events
{
// The kind is used as an index without a range check; it must lie from 0 to kKindCount - 1.
ManagedClass* InterfaceOf(int kind) { return zentu::vm::ZentuTypeFromIndex(kInterfaceTypes[kind]); }

// Gives the delegate for a kind, seen through the shared delegate type whatever its interface. As
// with InterfaceOf, the kind must be in range.
EventFunctionRef* FunctionOf(int kind)
{
    auto* statics = Statics();
    // Built on each call from the current static fields, because the delegates exist only after
    // the static constructor has run. The order must mirror kInterfaceTypes: kind 5, for example,
    // is initialize-potential-drag in both.
    EventFunctionRef* const functions[kKindCount] = {
        reinterpret_cast<EventFunctionRef*>(statics->s_PointerEnterHandler),
        reinterpret_cast<EventFunctionRef*>(statics->s_PointerExitHandler),
        reinterpret_cast<EventFunctionRef*>(statics->s_PointerDownHandler),
        reinterpret_cast<EventFunctionRef*>(statics->s_PointerUpHandler),
        reinterpret_cast<EventFunctionRef*>(statics->s_PointerClickHandler),
        reinterpret_cast<EventFunctionRef*>(statics->s_InitializePotentialDrag),
        reinterpret_cast<EventFunctionRef*>(statics->s_BeginDragHandler),
        reinterpret_cast<EventFunctionRef*>(statics->s_DragHandler),
        reinterpret_cast<EventFunctionRef*>(statics->s_EndDragHandler),
        reinterpret_cast<EventFunctionRef*>(statics->s_DropHandler),
        reinterpret_cast<EventFunctionRef*>(statics->s_ScrollHandler),
        reinterpret_cast<EventFunctionRef*>(statics->s_UpdateSelectedHandler),
        reinterpret_cast<EventFunctionRef*>(statics->s_SelectHandler),
        reinterpret_cast<EventFunctionRef*>(statics->s_DeselectHandler),
        reinterpret_cast<EventFunctionRef*>(statics->s_MoveHandler),
        reinterpret_cast<EventFunctionRef*>(statics->s_SubmitHandler),
        reinterpret_cast<EventFunctionRef*>(statics->s_CancelHandler),
    };
    return functions[kind];
}

// Every handler on the list gets the call, in component order, used record or not. A handler whose
// component was destroyed by an earlier handler of this delivery is not called.
bool ExecuteOn(GameObjectRef* target, EventRecord* record, EventFunctionRef* function, ManagedClass* handlerInterface)
{
    HandlerList* handlers = TakeHandlerList();
    // The recipients are settled here, before the first call. A component added or enabled by a
    // handler misses this delivery, while one disabled by a handler still gets its call, since
    // only liveness is tested again.
    FillEventList(target, handlers, handlerInterface);
    for (int32_t i = 0; i < HandlerCount(handlers); ++i)
    {
        ManagedObject* entry = Call_System_Collections_Generic_List_1_VornaEngine_EventSystems_IEventSystemHandler_get_Item_Int32(handlers, i);
        // The skipped entry stays on the list and so still counts in the result below.
        if (!ui_support::Live(entry))
            continue;
        // FillEventList has already filtered by the same interface, so this is a second check just
        // before the call. A mismatch is logged and costs only that entry, not the rest of the
        // delivery.
        if (zentu::vm::ZentuObjectIsInstanceOf(entry, handlerInterface) == nullptr)
        {
            // Only creates the exception object; nothing is raised, so the loop can go on to the
            // next handler.
            ManagedObject* error = zentu::vm::ZentuExceptionFromNameMessage(
                nullptr, "System", "Exception", Format2(kBadConversion, ClassText(handlerInterface), ClassText(entry->klass)).c_str());
            Call_VornaEngine_Debug_LogException_System_Exception(reinterpret_cast<System_Exception_t*>(error));
            continue;
        }
        // The try covers one handler at a time, so a managed exception from one neither stops the
        // others nor reaches the sender. The exceptions raised by Validated for an unsuitable
        // record end here too: with 3 handlers, such a record is logged 3 times.
        try
        {
            // Runs the delegate's whole chain with the handler first and the record second, the
            // order the event functions take them in.
            corlib::delegates::InvokeChain<void>(ZENTU_DELEGATE_CHAIN(function), entry, record);
        }
        catch (const zentu::vm::ZentuExceptionWrapper& raised)
        {
            LogRaised(raised);
        }
    }
    // Must be read before GiveBack, which empties the list and would make every delivery look
    // unhandled.
    const int32_t count = HandlerCount(handlers);
    GiveBack(handlers);
    // True means that the target had handlers when the delivery began, not that they succeeded:
    // two handlers that both threw still give true.
    return count > 0;
}

// Delivers to the nearest object, from root upwards, that has a handler, and returns that object.
// If a child has none and its parent has one, the parent receives the event and is returned, and
// the grandparent is not tried.
GameObjectRef* ExecuteUp(GameObjectRef* root, EventRecord* record, EventFunctionRef* function, ManagedClass* handlerInterface)
{
    // One list shared by all upward deliveries, not a pooled one. A handler may start another
    // upward delivery that refills it, but handlers run only when ExecuteOn is about to return
    // true, and then the loop ends without reading the list again.
    TransformList* chain = Statics()->s_InternalTransformList;
    Call_VornaEngine_EventSystems_ExecuteEvents_GetEventChain_VornaEngine_GameObject_System_Collections_Generic_List_1_VornaEngine_Transform(root, chain);
    for (int32_t i = 0; i < Call_System_Collections_Generic_List_1_VornaEngine_Transform_get_Count(chain); ++i)
    {
        GameObjectRef* object = Call_VornaEngine_Component_get_gameObject(Call_System_Collections_Generic_List_1_VornaEngine_Transform_get_Item_Int32(chain, i));
        // Objects without eligible handlers are passed over without any call, so at most one
        // object in the chain has its handlers run.
        if (ExecuteOn(object, record, function, handlerInterface))
            return object;
    }
    // Reached when no object in the chain has a handler, and also when root is not live, since its
    // chain is then empty.
    return nullptr;
}

// Uses the same collecting step as a real delivery but calls nobody, so disabled behaviours and
// inactive objects count as unable to handle the event.
bool CanHandle(GameObjectRef* object, ManagedClass* handlerInterface)
{
    HandlerList* handlers = TakeHandlerList();
    FillEventList(object, handlers, handlerInterface);
    const int32_t count = HandlerCount(handlers);
    // As in ExecuteOn, the count is taken first because this call clears the list.
    GiveBack(handlers);
    return count != 0;
}

// Finds the object that ExecuteUp would deliver to, without sending anything. It follows the
// parents directly and leaves the shared transform list alone.
GameObjectRef* HandlerOf(GameObjectRef* root, ManagedClass* handlerInterface)
{
    if (!ui_support::Live(root))
        return nullptr;
    // Starts with root's own transform, so root itself is the first candidate; the walk ends at
    // the topmost transform, whose parent is null.
    for (VornaEngine_Transform_t* t = Call_VornaEngine_GameObject_get_transform(root); t != nullptr; t = Call_VornaEngine_Transform_get_parent(t))
    {
        GameObjectRef* object = Call_VornaEngine_Component_get_gameObject(t);
        // The nearest match wins, and an inactive object on the way does not stop the search from
        // going on to its parent.
        if (CanHandle(object, handlerInterface))
            return object;
    }
    return nullptr;
}
} // namespace ui_events

// Creates the shared state: one delegate per event kind, the pool of handler lists and the list
// for upward walks. Each delegate assignment names its interface in the field, the delegate type
// and the method token; all three must agree, because after the cast to the shared delegate type
// nothing in ExecuteOn compares them.
void VornaEngine_EventSystems_ExecuteEvents_cctor(const ZentuMethod*)
{
    auto* statics = Statics();
    // The target is null because the event functions are static; the handler arrives as an
    // ordinary argument with each call.
    statics->s_PointerEnterHandler = New_VornaEngine_EventSystems_EventFunction_1_VornaEngine_EventSystems_IPointerEnterHandler_Object_IntPtr(
        nullptr, ui_support::MethodOf(zentu::gen::kToken_VornaEngine_EventSystems_ExecuteEvents_Execute_VornaEngine_EventSystems_IPointerEnterHandler_VornaEngine_EventSystems_BaseEventData));
    statics->s_PointerExitHandler = New_VornaEngine_EventSystems_EventFunction_1_VornaEngine_EventSystems_IPointerExitHandler_Object_IntPtr(
        nullptr, ui_support::MethodOf(zentu::gen::kToken_VornaEngine_EventSystems_ExecuteEvents_Execute_VornaEngine_EventSystems_IPointerExitHandler_VornaEngine_EventSystems_BaseEventData));
    statics->s_PointerDownHandler = New_VornaEngine_EventSystems_EventFunction_1_VornaEngine_EventSystems_IPointerDownHandler_Object_IntPtr(
        nullptr, ui_support::MethodOf(zentu::gen::kToken_VornaEngine_EventSystems_ExecuteEvents_Execute_VornaEngine_EventSystems_IPointerDownHandler_VornaEngine_EventSystems_BaseEventData));
    statics->s_PointerUpHandler = New_VornaEngine_EventSystems_EventFunction_1_VornaEngine_EventSystems_IPointerUpHandler_Object_IntPtr(
        nullptr, ui_support::MethodOf(zentu::gen::kToken_VornaEngine_EventSystems_ExecuteEvents_Execute_VornaEngine_EventSystems_IPointerUpHandler_VornaEngine_EventSystems_BaseEventData));
    statics->s_PointerClickHandler = New_VornaEngine_EventSystems_EventFunction_1_VornaEngine_EventSystems_IPointerClickHandler_Object_IntPtr(
        nullptr, ui_support::MethodOf(zentu::gen::kToken_VornaEngine_EventSystems_ExecuteEvents_Execute_VornaEngine_EventSystems_IPointerClickHandler_VornaEngine_EventSystems_BaseEventData));
    // This field lacks the Handler ending of the others, and its getter is named the same way.
    statics->s_InitializePotentialDrag = New_VornaEngine_EventSystems_EventFunction_1_VornaEngine_EventSystems_IInitializePotentialDragHandler_Object_IntPtr(
        nullptr, ui_support::MethodOf(zentu::gen::kToken_VornaEngine_EventSystems_ExecuteEvents_Execute_VornaEngine_EventSystems_IInitializePotentialDragHandler_VornaEngine_EventSystems_BaseEventData));
    statics->s_BeginDragHandler = New_VornaEngine_EventSystems_EventFunction_1_VornaEngine_EventSystems_IBeginDragHandler_Object_IntPtr(
        nullptr, ui_support::MethodOf(zentu::gen::kToken_VornaEngine_EventSystems_ExecuteEvents_Execute_VornaEngine_EventSystems_IBeginDragHandler_VornaEngine_EventSystems_BaseEventData));
    statics->s_DragHandler = New_VornaEngine_EventSystems_EventFunction_1_VornaEngine_EventSystems_IDragHandler_Object_IntPtr(
        nullptr, ui_support::MethodOf(zentu::gen::kToken_VornaEngine_EventSystems_ExecuteEvents_Execute_VornaEngine_EventSystems_IDragHandler_VornaEngine_EventSystems_BaseEventData));
    statics->s_EndDragHandler = New_VornaEngine_EventSystems_EventFunction_1_VornaEngine_EventSystems_IEndDragHandler_Object_IntPtr(
        nullptr, ui_support::MethodOf(zentu::gen::kToken_VornaEngine_EventSystems_ExecuteEvents_Execute_VornaEngine_EventSystems_IEndDragHandler_VornaEngine_EventSystems_BaseEventData));
    statics->s_DropHandler = New_VornaEngine_EventSystems_EventFunction_1_VornaEngine_EventSystems_IDropHandler_Object_IntPtr(
        nullptr, ui_support::MethodOf(zentu::gen::kToken_VornaEngine_EventSystems_ExecuteEvents_Execute_VornaEngine_EventSystems_IDropHandler_VornaEngine_EventSystems_BaseEventData));
    statics->s_ScrollHandler = New_VornaEngine_EventSystems_EventFunction_1_VornaEngine_EventSystems_IScrollHandler_Object_IntPtr(
        nullptr, ui_support::MethodOf(zentu::gen::kToken_VornaEngine_EventSystems_ExecuteEvents_Execute_VornaEngine_EventSystems_IScrollHandler_VornaEngine_EventSystems_BaseEventData));
    statics->s_UpdateSelectedHandler = New_VornaEngine_EventSystems_EventFunction_1_VornaEngine_EventSystems_IUpdateSelectedHandler_Object_IntPtr(
        nullptr, ui_support::MethodOf(zentu::gen::kToken_VornaEngine_EventSystems_ExecuteEvents_Execute_VornaEngine_EventSystems_IUpdateSelectedHandler_VornaEngine_EventSystems_BaseEventData));
    statics->s_SelectHandler = New_VornaEngine_EventSystems_EventFunction_1_VornaEngine_EventSystems_ISelectHandler_Object_IntPtr(
        nullptr, ui_support::MethodOf(zentu::gen::kToken_VornaEngine_EventSystems_ExecuteEvents_Execute_VornaEngine_EventSystems_ISelectHandler_VornaEngine_EventSystems_BaseEventData));
    statics->s_DeselectHandler = New_VornaEngine_EventSystems_EventFunction_1_VornaEngine_EventSystems_IDeselectHandler_Object_IntPtr(
        nullptr, ui_support::MethodOf(zentu::gen::kToken_VornaEngine_EventSystems_ExecuteEvents_Execute_VornaEngine_EventSystems_IDeselectHandler_VornaEngine_EventSystems_BaseEventData));
    // Bound to the one event function that demands an axis record.
    statics->s_MoveHandler = New_VornaEngine_EventSystems_EventFunction_1_VornaEngine_EventSystems_IMoveHandler_Object_IntPtr(
        nullptr, ui_support::MethodOf(zentu::gen::kToken_VornaEngine_EventSystems_ExecuteEvents_Execute_VornaEngine_EventSystems_IMoveHandler_VornaEngine_EventSystems_BaseEventData));
    statics->s_SubmitHandler = New_VornaEngine_EventSystems_EventFunction_1_VornaEngine_EventSystems_ISubmitHandler_Object_IntPtr(
        nullptr, ui_support::MethodOf(zentu::gen::kToken_VornaEngine_EventSystems_ExecuteEvents_Execute_VornaEngine_EventSystems_ISubmitHandler_VornaEngine_EventSystems_BaseEventData));
    statics->s_CancelHandler = New_VornaEngine_EventSystems_EventFunction_1_VornaEngine_EventSystems_ICancelHandler_Object_IntPtr(
        nullptr, ui_support::MethodOf(zentu::gen::kToken_VornaEngine_EventSystems_ExecuteEvents_Execute_VornaEngine_EventSystems_ICancelHandler_VornaEngine_EventSystems_BaseEventData));
    // Both callbacks are null, so the pool does nothing to a list when it is taken or returned;
    // emptying it is left to GiveBack.
    statics->s_HandlerListPool =
        New_VornaEngine_UI_ObjectPool_1_System_Collections_Generic_List_1_VornaEngine_EventSystems_IEventSystemHandler_VornaEngine_Events_VornaAction_1_T_VornaEngine_Events_VornaAction_1_T(
            nullptr, nullptr);
    // The 30 is a starting capacity, not a limit: a chain of 31 transforms simply makes the list
    // grow.
    statics->s_InternalTransformList = New_System_Collections_Generic_List_1_VornaEngine_Transform_Int32(30);
}

// The event functions: the record checked as the kind's record type, then the handler's operation.
void VornaEngine_EventSystems_ExecuteEvents_Execute_VornaEngine_EventSystems_IPointerEnterHandler_VornaEngine_EventSystems_BaseEventData(ManagedObject* handler_, EventRecord* eventData_, const ZentuMethod*)
{
    // Validated runs while the arguments are being evaluated, so a null or unsuitable record
    // raises before the handler is entered. The cast is valid only because of that check, and the
    // other pointer, drag, drop and scroll functions below depend on it in the same way.
    CallInterface_VornaEngine_EventSystems_IPointerEnterHandler_OnPointerEnter_VornaEngine_EventSystems_PointerEventData(handler_, reinterpret_cast<VornaEngine_EventSystems_PointerEventData_t*>(Validated(ui_support::Obj(eventData_), PointerRecordClass())));
}
void VornaEngine_EventSystems_ExecuteEvents_Execute_VornaEngine_EventSystems_IPointerExitHandler_VornaEngine_EventSystems_BaseEventData(ManagedObject* handler_, EventRecord* eventData_, const ZentuMethod*)
{
    CallInterface_VornaEngine_EventSystems_IPointerExitHandler_OnPointerExit_VornaEngine_EventSystems_PointerEventData(handler_, reinterpret_cast<VornaEngine_EventSystems_PointerEventData_t*>(Validated(ui_support::Obj(eventData_), PointerRecordClass())));
}
void VornaEngine_EventSystems_ExecuteEvents_Execute_VornaEngine_EventSystems_IPointerDownHandler_VornaEngine_EventSystems_BaseEventData(ManagedObject* handler_, EventRecord* eventData_, const ZentuMethod*)
{
    CallInterface_VornaEngine_EventSystems_IPointerDownHandler_OnPointerDown_VornaEngine_EventSystems_PointerEventData(handler_, reinterpret_cast<VornaEngine_EventSystems_PointerEventData_t*>(Validated(ui_support::Obj(eventData_), PointerRecordClass())));
}
void VornaEngine_EventSystems_ExecuteEvents_Execute_VornaEngine_EventSystems_IPointerUpHandler_VornaEngine_EventSystems_BaseEventData(ManagedObject* handler_, EventRecord* eventData_, const ZentuMethod*)
{
    CallInterface_VornaEngine_EventSystems_IPointerUpHandler_OnPointerUp_VornaEngine_EventSystems_PointerEventData(handler_, reinterpret_cast<VornaEngine_EventSystems_PointerEventData_t*>(Validated(ui_support::Obj(eventData_), PointerRecordClass())));
}
void VornaEngine_EventSystems_ExecuteEvents_Execute_VornaEngine_EventSystems_IPointerClickHandler_VornaEngine_EventSystems_BaseEventData(ManagedObject* handler_, EventRecord* eventData_, const ZentuMethod*)
{
    CallInterface_VornaEngine_EventSystems_IPointerClickHandler_OnPointerClick_VornaEngine_EventSystems_PointerEventData(handler_, reinterpret_cast<VornaEngine_EventSystems_PointerEventData_t*>(Validated(ui_support::Obj(eventData_), PointerRecordClass())));
}
void VornaEngine_EventSystems_ExecuteEvents_Execute_VornaEngine_EventSystems_IInitializePotentialDragHandler_VornaEngine_EventSystems_BaseEventData(ManagedObject* handler_, EventRecord* eventData_, const ZentuMethod*)
{
    CallInterface_VornaEngine_EventSystems_IInitializePotentialDragHandler_OnInitializePotentialDrag_VornaEngine_EventSystems_PointerEventData(handler_, reinterpret_cast<VornaEngine_EventSystems_PointerEventData_t*>(Validated(ui_support::Obj(eventData_), PointerRecordClass())));
}
void VornaEngine_EventSystems_ExecuteEvents_Execute_VornaEngine_EventSystems_IBeginDragHandler_VornaEngine_EventSystems_BaseEventData(ManagedObject* handler_, EventRecord* eventData_, const ZentuMethod*)
{
    CallInterface_VornaEngine_EventSystems_IBeginDragHandler_OnBeginDrag_VornaEngine_EventSystems_PointerEventData(handler_, reinterpret_cast<VornaEngine_EventSystems_PointerEventData_t*>(Validated(ui_support::Obj(eventData_), PointerRecordClass())));
}
void VornaEngine_EventSystems_ExecuteEvents_Execute_VornaEngine_EventSystems_IDragHandler_VornaEngine_EventSystems_BaseEventData(ManagedObject* handler_, EventRecord* eventData_, const ZentuMethod*)
{
    CallInterface_VornaEngine_EventSystems_IDragHandler_OnDrag_VornaEngine_EventSystems_PointerEventData(handler_, reinterpret_cast<VornaEngine_EventSystems_PointerEventData_t*>(Validated(ui_support::Obj(eventData_), PointerRecordClass())));
}
void VornaEngine_EventSystems_ExecuteEvents_Execute_VornaEngine_EventSystems_IEndDragHandler_VornaEngine_EventSystems_BaseEventData(ManagedObject* handler_, EventRecord* eventData_, const ZentuMethod*)
{
    CallInterface_VornaEngine_EventSystems_IEndDragHandler_OnEndDrag_VornaEngine_EventSystems_PointerEventData(handler_, reinterpret_cast<VornaEngine_EventSystems_PointerEventData_t*>(Validated(ui_support::Obj(eventData_), PointerRecordClass())));
}
void VornaEngine_EventSystems_ExecuteEvents_Execute_VornaEngine_EventSystems_IDropHandler_VornaEngine_EventSystems_BaseEventData(ManagedObject* handler_, EventRecord* eventData_, const ZentuMethod*)
{
    CallInterface_VornaEngine_EventSystems_IDropHandler_OnDrop_VornaEngine_EventSystems_PointerEventData(handler_, reinterpret_cast<VornaEngine_EventSystems_PointerEventData_t*>(Validated(ui_support::Obj(eventData_), PointerRecordClass())));
}
void VornaEngine_EventSystems_ExecuteEvents_Execute_VornaEngine_EventSystems_IScrollHandler_VornaEngine_EventSystems_BaseEventData(ManagedObject* handler_, EventRecord* eventData_, const ZentuMethod*)
{
    // Scroll is the last kind that needs a pointer record; the functions after it take the base
    // record, apart from move.
    CallInterface_VornaEngine_EventSystems_IScrollHandler_OnScroll_VornaEngine_EventSystems_PointerEventData(handler_, reinterpret_cast<VornaEngine_EventSystems_PointerEventData_t*>(Validated(ui_support::Obj(eventData_), PointerRecordClass())));
}
void VornaEngine_EventSystems_ExecuteEvents_Execute_VornaEngine_EventSystems_IUpdateSelectedHandler_VornaEngine_EventSystems_BaseEventData(ManagedObject* handler_, EventRecord* eventData_, const ZentuMethod*)
{
    // The interface method takes the base record, so there is no narrower class to check and no
    // cast. A null record is therefore passed on as it is, where the pointer and move functions
    // would raise.
    CallInterface_VornaEngine_EventSystems_IUpdateSelectedHandler_OnUpdateSelected_VornaEngine_EventSystems_BaseEventData(handler_, eventData_);
}
void VornaEngine_EventSystems_ExecuteEvents_Execute_VornaEngine_EventSystems_ISelectHandler_VornaEngine_EventSystems_BaseEventData(ManagedObject* handler_, EventRecord* eventData_, const ZentuMethod*)
{
    CallInterface_VornaEngine_EventSystems_ISelectHandler_OnSelect_VornaEngine_EventSystems_BaseEventData(handler_, eventData_);
}
void VornaEngine_EventSystems_ExecuteEvents_Execute_VornaEngine_EventSystems_IDeselectHandler_VornaEngine_EventSystems_BaseEventData(ManagedObject* handler_, EventRecord* eventData_, const ZentuMethod*)
{
    CallInterface_VornaEngine_EventSystems_IDeselectHandler_OnDeselect_VornaEngine_EventSystems_BaseEventData(handler_, eventData_);
}
void VornaEngine_EventSystems_ExecuteEvents_Execute_VornaEngine_EventSystems_IMoveHandler_VornaEngine_EventSystems_BaseEventData(ManagedObject* handler_, EventRecord* eventData_, const ZentuMethod*)
{
    // Checked against the axis class instead of the pointer class, so a record of another kind
    // raises an ArgumentException naming both classes, which ExecuteOn logs when it made the call.
    CallInterface_VornaEngine_EventSystems_IMoveHandler_OnMove_VornaEngine_EventSystems_AxisEventData(handler_, reinterpret_cast<VornaEngine_EventSystems_AxisEventData_t*>(Validated(ui_support::Obj(eventData_), AxisRecordClass())));
}
void VornaEngine_EventSystems_ExecuteEvents_Execute_VornaEngine_EventSystems_ISubmitHandler_VornaEngine_EventSystems_BaseEventData(ManagedObject* handler_, EventRecord* eventData_, const ZentuMethod*)
{
    // Submit and cancel follow the select pattern: any record is forwarded unchanged.
    CallInterface_VornaEngine_EventSystems_ISubmitHandler_OnSubmit_VornaEngine_EventSystems_BaseEventData(handler_, eventData_);
}
void VornaEngine_EventSystems_ExecuteEvents_Execute_VornaEngine_EventSystems_ICancelHandler_VornaEngine_EventSystems_BaseEventData(ManagedObject* handler_, EventRecord* eventData_, const ZentuMethod*)
{
    CallInterface_VornaEngine_EventSystems_ICancelHandler_OnCancel_VornaEngine_EventSystems_BaseEventData(handler_, eventData_);
}
// The getters hand out the delegates made by the static constructor. No new delegate is created
// per call, so repeated reads give the same object as long as the field is unchanged.
VornaEngine_EventSystems_EventFunction_1_VornaEngine_EventSystems_IPointerEnterHandler_t* VornaEngine_EventSystems_ExecuteEvents_get_pointerEnterHandler(const ZentuMethod*) { return Statics()->s_PointerEnterHandler; }
VornaEngine_EventSystems_EventFunction_1_VornaEngine_EventSystems_IPointerExitHandler_t* VornaEngine_EventSystems_ExecuteEvents_get_pointerExitHandler(const ZentuMethod*) { return Statics()->s_PointerExitHandler; }
VornaEngine_EventSystems_EventFunction_1_VornaEngine_EventSystems_IPointerDownHandler_t* VornaEngine_EventSystems_ExecuteEvents_get_pointerDownHandler(const ZentuMethod*) { return Statics()->s_PointerDownHandler; }
VornaEngine_EventSystems_EventFunction_1_VornaEngine_EventSystems_IPointerUpHandler_t* VornaEngine_EventSystems_ExecuteEvents_get_pointerUpHandler(const ZentuMethod*) { return Statics()->s_PointerUpHandler; }
VornaEngine_EventSystems_EventFunction_1_VornaEngine_EventSystems_IPointerClickHandler_t* VornaEngine_EventSystems_ExecuteEvents_get_pointerClickHandler(const ZentuMethod*) { return Statics()->s_PointerClickHandler; }
VornaEngine_EventSystems_EventFunction_1_VornaEngine_EventSystems_IInitializePotentialDragHandler_t* VornaEngine_EventSystems_ExecuteEvents_get_initializePotentialDrag(const ZentuMethod*) { return Statics()->s_InitializePotentialDrag; }
VornaEngine_EventSystems_EventFunction_1_VornaEngine_EventSystems_IBeginDragHandler_t* VornaEngine_EventSystems_ExecuteEvents_get_beginDragHandler(const ZentuMethod*) { return Statics()->s_BeginDragHandler; }
VornaEngine_EventSystems_EventFunction_1_VornaEngine_EventSystems_IDragHandler_t* VornaEngine_EventSystems_ExecuteEvents_get_dragHandler(const ZentuMethod*) { return Statics()->s_DragHandler; }
VornaEngine_EventSystems_EventFunction_1_VornaEngine_EventSystems_IEndDragHandler_t* VornaEngine_EventSystems_ExecuteEvents_get_endDragHandler(const ZentuMethod*) { return Statics()->s_EndDragHandler; }
VornaEngine_EventSystems_EventFunction_1_VornaEngine_EventSystems_IDropHandler_t* VornaEngine_EventSystems_ExecuteEvents_get_dropHandler(const ZentuMethod*) { return Statics()->s_DropHandler; }
VornaEngine_EventSystems_EventFunction_1_VornaEngine_EventSystems_IScrollHandler_t* VornaEngine_EventSystems_ExecuteEvents_get_scrollHandler(const ZentuMethod*) { return Statics()->s_ScrollHandler; }
VornaEngine_EventSystems_EventFunction_1_VornaEngine_EventSystems_IUpdateSelectedHandler_t* VornaEngine_EventSystems_ExecuteEvents_get_updateSelectedHandler(const ZentuMethod*) { return Statics()->s_UpdateSelectedHandler; }
VornaEngine_EventSystems_EventFunction_1_VornaEngine_EventSystems_ISelectHandler_t* VornaEngine_EventSystems_ExecuteEvents_get_selectHandler(const ZentuMethod*) { return Statics()->s_SelectHandler; }
VornaEngine_EventSystems_EventFunction_1_VornaEngine_EventSystems_IDeselectHandler_t* VornaEngine_EventSystems_ExecuteEvents_get_deselectHandler(const ZentuMethod*) { return Statics()->s_DeselectHandler; }
VornaEngine_EventSystems_EventFunction_1_VornaEngine_EventSystems_IMoveHandler_t* VornaEngine_EventSystems_ExecuteEvents_get_moveHandler(const ZentuMethod*) { return Statics()->s_MoveHandler; }
VornaEngine_EventSystems_EventFunction_1_VornaEngine_EventSystems_ISubmitHandler_t* VornaEngine_EventSystems_ExecuteEvents_get_submitHandler(const ZentuMethod*) { return Statics()->s_SubmitHandler; }
VornaEngine_EventSystems_EventFunction_1_VornaEngine_EventSystems_ICancelHandler_t* VornaEngine_EventSystems_ExecuteEvents_get_cancelHandler(const ZentuMethod*) { return Statics()->s_CancelHandler; }

// ---- the generic methods: T's class is the first entry of their context

ManagedObject* VornaEngine_EventSystems_ExecuteEvents_ValidateEventData_VornaEngine_EventSystems_BaseEventData_Object(EventRecord* data_,
                                                                                                                       const ZentuMethod* method)
{
    // Here T is the record class being asked for; in the generic methods below it is the handler
    // interface.
    return Validated(ui_support::Obj(data_), zentu::vm::ZentuMethodGetRgctxClass(method, 0));
}
bool VornaEngine_EventSystems_ExecuteEvents_Execute_VornaEngine_GameObject_VornaEngine_EventSystems_BaseEventData_VornaEngine_EventSystems_EventFunction_1_T_Object(
    GameObjectRef* target_, EventRecord* eventData_, EventFunctionRef* functor_, const ZentuMethod* method)
{
    // The delegate passed in must belong to the interface T: handlers are collected by T, but it
    // is the delegate that decides which interface method gets called.
    return ExecuteOn(target_, eventData_, functor_, zentu::vm::ZentuMethodGetRgctxClass(method, 0));
}
GameObjectRef* VornaEngine_EventSystems_ExecuteEvents_ExecuteHierarchy_VornaEngine_GameObject_VornaEngine_EventSystems_BaseEventData_VornaEngine_EventSystems_EventFunction_1_T_Object(
    GameObjectRef* root_, EventRecord* eventData_, EventFunctionRef* callbackFunction_, const ZentuMethod* method)
{
    // Returns the object that had the handlers, or null, so the caller can remember who received
    // the event.
    return ExecuteUp(root_, eventData_, callbackFunction_, zentu::vm::ZentuMethodGetRgctxClass(method, 0));
}
bool VornaEngine_EventSystems_ExecuteEvents_CanHandleEvent_VornaEngine_GameObject_Object(GameObjectRef* go_, const ZentuMethod* method)
{
    // Asks about this object only; parents are not considered, unlike in GetEventHandler.
    return CanHandle(go_, zentu::vm::ZentuMethodGetRgctxClass(method, 0));
}
GameObjectRef* VornaEngine_EventSystems_ExecuteEvents_GetEventHandler_VornaEngine_GameObject_Object(GameObjectRef* root_, const ZentuMethod* method)
{
    // Sends nothing; it only names the object that would receive an event of interface T.
    return HandlerOf(root_, zentu::vm::ZentuMethodGetRgctxClass(method, 0));
}

// Fills the caller's list with the transforms from root up to the top of its hierarchy. For C
// under B under A, starting at C, the result is C, B, A, and ExecuteUp relies on that order to
// reach the nearest handler first.
void VornaEngine_EventSystems_ExecuteEvents_GetEventChain_VornaEngine_GameObject_System_Collections_Generic_List_1_VornaEngine_Transform(
    GameObjectRef* root_, TransformList* eventChain_, const ZentuMethod*)
{
    // Cleared before the liveness test, so a root that is not live leaves an empty chain instead
    // of the one from an earlier walk.
    Call_System_Collections_Generic_List_1_VornaEngine_Transform_Clear(eventChain_);
    if (!ui_support::Live(root_))
        return;
    for (VornaEngine_Transform_t* t = Call_VornaEngine_GameObject_get_transform(root_); t != nullptr; t = Call_VornaEngine_Transform_get_parent(t))
        Call_System_Collections_Generic_List_1_VornaEngine_Transform_Add_T(eventChain_, t);
}

// ---- the event function delegate (shared over the interfaces)

ZENTU_DELEGATE_CTOR(VornaEngine_EventSystems_EventFunction_1_Object)
void VornaEngine_EventSystems_EventFunction_1_Object_Invoke_T1_VornaEngine_EventSystems_BaseEventData(EventFunctionRef* self, ManagedObject* handler_,
                                                                                                     EventRecord* eventData_, const ZentuMethod*)
{
    // The same chain call that ExecuteOn makes directly, but without its try, so an exception from
    // a target goes to whoever invoked the delegate.
    corlib::delegates::InvokeChain<void>(ZENTU_DELEGATE_CHAIN(self), handler_, eventData_);
}
