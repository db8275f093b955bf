// Calls of script methods by name from SendMessage, BroadcastMessage and Invoke.
#include "Runtime/Mono/Bridge/ScriptMessages.h"

#include <algorithm>
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <vector>

#include "Runtime/GameCode/DelayedCallManager.h"
#include "Runtime/GameObjects/GameObject.h"
#include "Runtime/Mono/Bridge/MonoBehaviour.h"
#include "Runtime/Mono/Bridge/ScriptingManager.h"
#include "Runtime/Mono/CommonScriptingClasses.h"
#include "Runtime/Transform/Transform.h"
#include "libzentu/vm/Api.h"
#include "libzentu/vm/Object.h"

namespace
{
constexpr int kInvokeModes = kRunFixedFrameRate | kRunDynamicFrameRate;
// The Single nearest 1e-5.
constexpr float kSmallestRepeatRate = 0.00001f;

// Duplicates the name with its terminator, so an empty name still takes one byte. The caller owns
// the block, which comes from malloc and must go back through free, as FreeInvokeName and
// CancelScriptInvoke do.
char* CopyName(const char* name)
{
    const size_t length = std::strlen(name);
    auto* copy = static_cast<char*>(std::malloc(length + 1));
    std::memcpy(copy, name, length + 1);
    return copy;
}
} // namespace

bool SendScriptMessage(GameObject& gameObject, const char* methodName, ScriptingObjectPtr argument)
{
    if (!gameObject.IsActive() || gameObject.GetComponentCount() == 0)
        return false;
    // Taken before any script runs: the called code may destroy the game object, and then only the
    // id can still be used to ask about it.
    const int32_t gameObjectID = gameObject.GetInstanceID();
    bool found = false;
    // The called code may add or remove components: the size is read again at every step.
    for (int i = 0; i < gameObject.GetComponentCount(); ++i)
    {
        if (gameObject.GetComponentClassIDAtIndex(i) != MonoBehaviour::kClassID)
            continue;
        auto* behaviour = static_cast<MonoBehaviour*>(gameObject.GetComponentPtrAtIndex(i));
        // A component without a managed instance has nothing to call, so it is passed over and
        // does not count as a receiver.
        if (behaviour == nullptr || behaviour->GetInstance() == nullptr)
            continue;
        const ScriptingMethod method = behaviour->FindMethodByName(methodName);
        if (method.IsNull())
            continue;
        behaviour->CallMethodOrStartCoroutine(method, argument);
        // The reference may be dangling after the call, so existence is checked through the id
        // before the loop condition touches the object again. The answer is true because a method
        // was found and called.
        if (PPtrBase::Dereference(gameObjectID) == nullptr)
            return true;
        found = true;
    }
    return found;
}

bool SendScriptMessageWithValue(GameObject& gameObject, const char* methodName, int32_t kind, int32_t integer,
                                float floatValue, const char* text, size_t textLength)
{
    ScriptingObjectPtr argument = nullptr;
    ScriptingManager* manager = GetScriptingManagerPtr();
    // Without a manager, kinds 2 and 3 cannot be boxed. The message is still sent, with a null
    // argument.
    const CommonScriptingClasses* common = manager != nullptr ? &manager->GetCommonClasses() : nullptr;
    switch (kind)
    {
    case 2:
        if (common != nullptr && common->systemInt32 != nullptr)
            argument = zentu::vm::ZentuApiValueBox(common->systemInt32, &integer);
        break;
    case 3:
        if (common != nullptr && common->systemSingle != nullptr)
            argument = zentu::vm::ZentuApiValueBox(common->systemSingle, &floatValue);
        break;
    case 4:
    {
        // The length is capped before it is narrowed to 32 bits. A null text gives length 0
        // whatever textLength says, so kind 4 passes an empty string rather than null.
        const uint32_t length = text != nullptr ? static_cast<uint32_t>(std::min<size_t>(textLength, INT32_MAX)) : 0;
        argument = &zentu::vm::ZentuApiStringNewLen(text != nullptr ? text : "", length)->object;
        break;
    }
    default:
        break;
    }
    return SendScriptMessage(gameObject, methodName, argument);
}

bool BroadcastScriptMessage(GameObject& gameObject, const char* methodName, ScriptingObjectPtr argument)
{
    const int32_t gameObjectID = gameObject.GetInstanceID();
    bool result = SendScriptMessage(gameObject, methodName, argument);
    // The game object may have destroyed itself in its own handler; its transform must not be
    // queried then, and the walk ends with what was found so far.
    if (PPtrBase::Dereference(gameObjectID) == nullptr)
        return result;
    auto* transform = static_cast<Transform*>(gameObject.QueryComponentByClassID(Transform::kClassID));
    if (transform == nullptr)
        return result;
    // Copied first, so that changes to the hierarchy during the calls do not disturb the walk.
    std::vector<int32_t> children;
    for (int i = 0; i < transform->GetChildrenCount(); ++i)
        if (GameObject* child = transform->GetChild(i)->GetGameObjectPtr())
            children.push_back(child->GetInstanceID());
    for (int32_t id : children)
    {
        // A handler of an earlier sibling may have destroyed this child. Looking it up by id again
        // skips it instead of following a stale pointer.
        Object* object = PPtrBase::Dereference(id);
        if (object != nullptr && object->GetClassID() == GameObject::kClassID)
            result = BroadcastScriptMessage(*static_cast<GameObject*>(object), methodName, argument) || result;
    }
    return result;
}

void ScheduleScriptInvoke(MonoBehaviour* behaviour, const char* methodName, float delay, float repeatRate)
{
    // The comparison is negated so that NaN is refused too: NaN > x is false and NaN != 0 is true,
    // so it raises. Negative rates and 0.00001 itself also raise, while 0 passes.
    if (!(repeatRate > kSmallestRepeatRate) && repeatRate != 0.0f)
        RaiseVornaExceptionFormat("Invoke repeat rate has to be larger than 0.00001F)");
    // The manager holds the name beyond this call, so it gets its own copy, with FreeInvokeName as
    // the matching release. A null name is scheduled as an empty one, and a null behaviour under
    // id 0.
    GetDelayedCallManager().Schedule(InvokeScheduledMethod, behaviour != nullptr ? behaviour->GetInstanceID() : 0,
                                     CopyName(methodName != nullptr ? methodName : ""), FreeInvokeName, kInvokeModes,
                                     delay, repeatRate);
}

void CancelScriptInvoke(MonoBehaviour* behaviour, const char* methodName)
{
    if (behaviour == nullptr || methodName == nullptr)
        return;
    // Only a key for InvokeNameEquals to compare with the scheduled names. It stays owned here and
    // is freed after the search.
    char* name = CopyName(methodName);
    GetDelayedCallManager().Cancel(behaviour->GetInstanceID(), InvokeScheduledMethod, InvokeNameEquals, name);
    std::free(name);
}

bool IsInvokingScript(MonoBehaviour* behaviour, const char* methodName)
{
    if (behaviour == nullptr)
        return false;
    if (methodName == nullptr)
        return GetDelayedCallManager().HasRecord(behaviour->GetInstanceID(), InvokeScheduledMethod);
    // The cast only satisfies the callback's void* parameter; InvokeNameEquals reads the text and
    // does not write it.
    return GetDelayedCallManager().HasRecord(behaviour->GetInstanceID(), InvokeScheduledMethod, InvokeNameEquals,
                                             const_cast<char*>(methodName));
}

void InvokeScheduledMethod(Object* object, void* methodName)
{
    // Checked when the call falls due, since the object may no longer be there by then. The class
    // check must come before the cast below.
    if (object == nullptr || object->GetClassID() != MonoBehaviour::kClassID)
        return;
    static_cast<MonoBehaviour*>(object)->CallMethodByName(static_cast<const char*>(methodName));
}

void FreeInvokeName(void* methodName) { std::free(methodName); }

bool InvokeNameEquals(void* scheduledName, void* methodName)
{
    // Compares the text, not the pointers, because each scheduled invoke holds a separate copy of
    // its name.
    return std::strcmp(static_cast<const char*>(scheduledName), static_cast<const char*>(methodName)) == 0;
}
