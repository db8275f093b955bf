// Animation events on scripts: the method looked up by name on each script component, its one parameter
// given the event's float, int, string, object reference, the event itself or its int as an enum.
#include "Runtime/Mono/Bridge/AnimationEventCall.h"

#include "Runtime/Animation/AnimationClip.h"
#include "Runtime/BaseClasses/Object.h"
#include "Runtime/GameObjects/GameObject.h"
#include "Runtime/Log/Log.h"
#include "Runtime/Mono/Bridge/ManagedWrappers.h"
#include "Runtime/Mono/Bridge/MonoBehaviour.h"
#include "Runtime/Mono/Bridge/ScriptingInvocation.h"
#include "Runtime/Mono/Bridge/ScriptingManager.h"
#include "Runtime/Mono/CommonScriptingClasses.h"
#include "Runtime/Core/WordFormatting.h"
#include <cstring>
#include <memory>

#include "libzentu/vm/Api.h"
#include "libzentu/vm/Field.h"
#include "libzentu/vm/Object.h"

namespace
{
// Type kinds of the runtime's type records.
constexpr uint8_t kKindInt32 = 8;
constexpr uint8_t kKindSingle = 12;
constexpr uint8_t kKindString = 14;
// Bit mask tested against a field's flags; a field with this bit set belongs to the class and has
// no slot in an instance.
constexpr int32_t kFieldStatic = 0x10;

// A managed event object around the record, made without its constructor and not owning the record: the
// first instance field holds the record's address, the second the owning flag.
class BorrowedEventObject
{
public:
    BorrowedEventObject(ScriptingClassRecord klass, AnimationEvent& event)
    {
        // The iterator starts null and is advanced by each ZentuApiClassGetFields call until that
        // returns null.
        void* iterator = nullptr;
        int found = 0;
        while (const zentu::vm::ZentuField* field = ZentuApiClassGetFields(klass, &iterator))
        {
            // Static fields are skipped without counting. With one static field followed by two
            // instance fields, the static one leaves found at 0, the next sets m_AddressOffset and
            // the last sets m_OwnsOffset.
            if ((ZentuApiFieldGetFlags(field) & kFieldStatic) != 0)
                continue;
            (found == 0 ? m_AddressOffset : m_OwnsOffset) = ZentuApiFieldGetOffset(field);
            // Stopping at two matters: any further instance field would also take the m_OwnsOffset
            // branch and overwrite it.
            if (++found == 2)
                break;
        }
        // Without an instance field there is nowhere to put the address, so m_Object stays null
        // and the caller sees that through Get().
        if (m_AddressOffset < 0)
            return;
        m_Object = ZentuApiObjectNew(klass);
        SetAddress(&event);
        if (m_Object != nullptr && m_OwnsOffset >= 0)
            *(reinterpret_cast<unsigned char*>(m_Object) + m_OwnsOffset) = 0;
    }
    // The object stays with the script that kept it, out of scope from now on.
    ~BorrowedEventObject() { SetAddress(nullptr); }
    // Two copies would share one managed object, and the first to be destroyed would clear the
    // address under the other.
    BorrowedEventObject(const BorrowedEventObject&) = delete;
    BorrowedEventObject& operator=(const BorrowedEventObject&) = delete;

    ScriptingObjectPtr Get() const { return m_Object; }

private:
    // Copies the pointer value itself, not the record, into the managed object's field. Passing
    // null clears it, and a missing object is ignored, so the destructor needs no check of its
    // own.
    void SetAddress(AnimationEvent* event)
    {
        if (m_Object != nullptr)
            std::memcpy(reinterpret_cast<unsigned char*>(m_Object) + m_AddressOffset, &event, sizeof event);
    }
    ScriptingObjectPtr m_Object = nullptr;
    // -1 marks a field that was not found.
    int32_t m_AddressOffset = -1;
    int32_t m_OwnsOffset = -1;
};

// Reached for more than one parameter, for a parameter type that no branch accepts, or when the
// managed event object could not be made. The script method is not run in these cases.
void LogWrongSignature(MonoBehaviour& behaviour, const AnimationEvent& event)
{
    ErrorString(FormatString("Failed to call AnimationEvent %s of class %s.\nThe function must have either 0 or 1 "
                             "parameters and the parameter can only be: string, float, int, enum, Object and "
                             "AnimationEvent.",
                             event.functionName.c_str(), behaviour.GetClassNameForMessages().c_str()),
                behaviour.GetInstanceID());
}

// Calls the event on one script component; the component may be gone afterwards.
void CallOnBehaviour(MonoBehaviour& behaviour, const ScriptingMethod& method, AnimationEvent& event,
                     AnimationState* state)
{
    const CommonScriptingClasses& common = GetScriptingManager().GetCommonClasses();
    ScriptingInvocation invocation(method);
    invocation.object = behaviour.GetInstance();
    // The exception is returned through Invoke's argument and logged below against the component's
    // id.
    invocation.logException = 0;
    // Declared at function scope so that the managed event still points at the record during the
    // invocation and the coroutine start; its destructor cuts the link on return.
    std::unique_ptr<BorrowedEventObject> eventObject;
    const int parameters = GetScriptingMethodParameterCount(method);
    if (parameters > 1)
    {
        LogWrongSignature(behaviour, event);
        return;
    }
    if (parameters == 1)
    {
        // The simple kinds are decided by the type kind, the others by class. The null tests on
        // klass keep an unresolved class from matching a common class that is itself null.
        const zentu::vm::ZentuType* parameter = GetScriptingMethodParameterType(method, 0);
        const uint8_t kind = zentu::vm::ZentuTypeGetTypeKind(parameter);
        ScriptingClassRecord klass = ZentuApiClassFromType(parameter);
        if (kind == kKindSingle)
            invocation.arguments.AddFloat(event.floatParameter);
        else if (kind == kKindInt32)
            invocation.arguments.AddInt(event.intParameter);
        else if (kind == kKindString)
            invocation.arguments.AddString(event.data.c_str());
        else if (klass != nullptr && klass == common.animationEvent)
        {
            eventObject = std::make_unique<BorrowedEventObject>(klass, event);
            if (eventObject->Get() == nullptr)
            {
                LogWrongSignature(behaviour, event);
                return;
            }
            invocation.arguments.AddObject(eventObject->Get());
        }
        else if (klass != nullptr && common.object != nullptr &&
                 (klass == common.object || ZentuApiClassIsSubclassOf(klass, common.object, false)))
            invocation.arguments.AddObject(InstanceIDToManagedObject(event.objectReferenceParameter));
        else if (klass != nullptr && ZentuApiClassIsEnum(klass))
            invocation.arguments.AddInt(event.intParameter);
        else
        {
            LogWrongSignature(behaviour, event);
            return;
        }
    }

    // Read before the call, because the handler may destroy the component and its members can't be
    // touched after that.
    const int32_t behaviourID = behaviour.GetInstanceID();
    // The earlier setting is put back afterwards, so an event fired from inside another call
    // doesn't lift the outer call's ban.
    const bool wasForbidden = IsImmediateDestroyForbidden();
    SetImmediateDestroyForbidden(true);
    // The sender is set just for the duration of the call and cleared at the end, so the event
    // keeps no pointer to a state that may go away. The early returns above leave it untouched.
    event.stateSender = state;
    ScriptingObjectPtr exception = nullptr;
    ScriptingObjectPtr result = invocation.Invoke(&exception);
    if (exception != nullptr)
        LogManagedException(exception, behaviourID);
    SetImmediateDestroyForbidden(wasForbidden);
    // The id is looked up again and compared by address; the component is used only if it still
    // exists as the same object.
    if (result != nullptr && PPtrBase::Dereference(behaviourID) == &behaviour)
        behaviour.TryStartCoroutineFromResult(method, result);
    event.stateSender = nullptr;
}
} // namespace

void CallAnimationEventOnScripts(AnimationEvent& event, AnimationState* state, Component& target)
{
    GameObject* gameObject = target.GetGameObjectPtr();
    if (gameObject == nullptr)
        return;
    // Kept so that the object can be looked up after each handler without reading through a
    // pointer that may be dangling.
    const int32_t gameObjectID = gameObject->GetInstanceID();
    // A handler may add or remove components, or destroy the object: both are checked at every step.
    for (int i = 0; i < gameObject->GetComponentCount(); ++i)
    {
        // This exact class id test is what makes the static_cast below valid.
        if (gameObject->GetComponentClassIDAtIndex(i) != MonoBehaviour::kClassID)
            continue;
        auto* behaviour = static_cast<MonoBehaviour*>(gameObject->GetComponentPtrAtIndex(i));
        if (behaviour == nullptr || behaviour->GetInstance() == nullptr)
            continue;
        // Looked up per component, as each may be of a different script class; one without the
        // method is passed over silently.
        const ScriptingMethod method = behaviour->FindMethodByName(event.functionName.c_str());
        if (method.IsNull())
            continue;
        CallOnBehaviour(*behaviour, method, event, state);
        // Must come before the loop condition, which reads the component count from the object.
        if (PPtrBase::Dereference(gameObjectID) != gameObject)
            return;
    }
}

void InstallAnimationEventCall() { SetAnimationEventCall(&CallAnimationEventOnScripts); }
