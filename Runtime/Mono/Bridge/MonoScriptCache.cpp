/*
 * Works out which method of a script class answers which engine message, and shares the result
 * between the scripts that name the class. BuildScriptMethodCache asks the scripting manager for a
 * cache under the hash of the class key; on a miss it classifies the class, collects its instance
 * methods by name and fills one slot table, built-in messages first, then the registered native
 * messages. A method whose signature does not fit leaves its slot null. Caches are reference
 * counted, and it is Retain, not the build, that registers a new one with the manager.
 */
#include "Runtime/Mono/Bridge/MonoScriptCache.h"
#include "Runtime/Mono/Bridge/ScriptingInvocation.h"

#include <cstdio>

#include "Runtime/BaseClasses/ClassRegistry.h"
#include "Runtime/Core/Hash.h"
#include "Runtime/GameObjects/MessageIdentifier.h"
#include "Runtime/Log/Log.h"
#include "Runtime/Mono/Bridge/ScriptingManager.h"
#include "Runtime/Mono/Serialization/ScriptFieldSerialization.h"
#include "libzentu/vm/Api.h"
#include "libzentu/vm/Field.h"

using namespace zentu::vm;

namespace
{

constexpr uint32_t kScriptClassKeySeed = 0xd00dd00d;
constexpr uint32_t kScriptErrorMode = 0x804;

// Indexed by the built-in slot constants, so the order here must match theirs. "Start" and "Main"
// stand twice, once for the plain slot and once for the coroutine slot: a method that returns an
// enumerator fills only the coroutine slot, any other one without parameters fills both.
const char* const kSlotNames[kScriptBuiltInMessageCount] = {
    "Update",
    "LateUpdate",
    "FixedUpdate",
    "Awake",
    "Start",
    "Main",
    "OnRenderObject",
    "OnEnable",
    "OnDisable",
    "OnDisableINTERNAL",
    "Start",
    "Main",
    "OnRenderImage",
    "OnDrawGizmos",
    "OnGUI",
    "OnValidate",
    "OnSerializeNetworkView",
    "OnNetworkInstantiate",
    "OnDestroy",
    "OnAudioFilterRead",
    "OnDidApplyAnimationProperties",
};

RPCRegistrationCallback gRPCCallback = nullptr;

void LogScriptError(const std::string& text, int32_t contextInstanceID)
{
    // Errors can be logged without a manager; its id is then passed as 0.
    ScriptingManager* manager = GetScriptingManagerPtr();
    LogMessage(text.c_str(), 0, "", 0, kScriptErrorMode, contextInstanceID,
               manager ? manager->GetManagerInstanceID() : 0);
}

ScriptingClassRecord ParameterClass(const ZentuMethod* method, uint32_t index)
{
    return ZentuApiClassFromType(ZentuApiMethodGetParam(method, index));
}

// The parameter's class P accepts T when P is System.Object, or T is P or derives from it.
bool Accepts(ScriptingClassRecord parameter, ScriptingClassRecord argument, const CommonScriptingClasses& classes)
{
    // Tested first, so that a null parameter class cannot equal a systemObject entry that is
    // itself null.
    if (parameter == nullptr)
        return false;
    if (parameter == classes.systemObject)
        return true;
    // An expected class that was not found is null and fits only a System.Object parameter, which
    // has been accepted above.
    return argument != nullptr && ZentuApiClassIsSubclassOf(argument, parameter, true);
}

// True when the method takes exactly count parameters and each accepts the class at the same place
// in expected, which must hold at least count entries. The first misfit logs one error and ends
// the check.
bool CheckScriptMethodParameters(const ZentuMethod* method, ScriptingClassRecord klass,
                                 const ScriptingClassRecord* expected, int count, int32_t contextInstanceID,
                                 const CommonScriptingClasses& classes)
{
    const char* className = ZentuApiClassGetName(klass);
    const char* methodName = ZentuApiMethodGetName(method);
    // The count comes first because the loop below reads parameters 0 to count - 1.
    if (ZentuApiMethodGetParamCount(method) != static_cast<uint32_t>(count))
    {
        char head[512];
        // A long name is cut at 511 characters; the larger buffer below still has room for that
        // head and the fixed text.
        std::snprintf(head, sizeof head, "Script error (%s): %s.\n", className, methodName);
        char text[1024];
        std::snprintf(text, sizeof text, "%sThe function must have exactly %i parameters.\n%s", head, count,
                      "The function will be ignored.");
        LogScriptError(text, contextInstanceID);
        return false;
    }
    for (int i = 0; i < count; ++i)
    {
        if (Accepts(ParameterClass(method, static_cast<uint32_t>(i)), expected[i], classes))
            continue;
        char head[512];
        std::snprintf(head, sizeof head, "Script error(%s): %s.\n", className, methodName);
        std::string text = std::string(head) + "The function parameters have to be of type: ";
        for (int j = 0; j < count; ++j)
        {
            // Two expected classes A and B give "A and B."; a class that is null adds an empty
            // name.
            text += expected[j] ? ZentuApiClassGetName(expected[j]) : "";
            text += j + 1 < count ? " and " : ".";
        }
        text += "\nThe function will be ignored.";
        LogScriptError(text, contextInstanceID);
        return false;
    }
    return true;
}

bool ReturnsEnumerator(const ZentuMethod* method, const CommonScriptingClasses& classes)
{
    const ZentuType* type = ZentuApiMethodGetReturnType(method);
    // Only the exact enumerator class counts: a method declared to return a class that implements
    // it is not taken for a coroutine.
    return type != nullptr && classes.iEnumerator != nullptr && ZentuApiClassFromType(type) == classes.iEnumerator;
}

// The order of the tests decides the status. Null goes first because the later calls need a class,
// and an abstract class derived from MonoBehaviour is reported as abstract, not as usable. A base
// class that is null matches nothing, so with both of them null a concrete, non-generic class ends
// as not derived.
int ClassifyScriptClass(ScriptingClassRecord klass, const CommonScriptingClasses& classes)
{
    if (klass == nullptr)
        return kScriptStatusNoClass;
    if (ZentuApiClassIsAbstract(klass) || ZentuApiClassIsInterface(klass))
        return kScriptStatusAbstract;
    if (ZentuApiClassIsGeneric(klass))
        return kScriptStatusGeneric;
    if (classes.monoBehaviour && ZentuApiClassIsSubclassOf(klass, classes.monoBehaviour, true))
        return kScriptStatusMonoBehaviour;
    if (classes.scriptableObject && ZentuApiClassIsSubclassOf(klass, classes.scriptableObject, true))
        return kScriptStatusScriptableObject;
    return kScriptStatusNotDerived;
}

// A native message's one parameter of class P, by the message's parameter kind.
// The script type named when a message's parameter is refused: the argument's class, also when that class is
// not registered in this process (its name is then known only from its ClassID), or the value type it carries.
std::string MessageParameterTypeName(int kind)
{
    switch (kind)
    {
    case kMessageDataInt:
        return "Int32";
    case kMessageDataBool:
        return "Boolean";
    case kMessageDataFloat:
        return "Single";
    case kMessageDataVector3:
        return "Vector3";
    case kMessageDataCollision:
        return "Collision";
    case kMessageDataCollision2D:
        return "Collision2D";
    case 1:
        return "GameObject";
    case 53:
        return "Collider2D";
    case 56:
        return "Collider";
    default:
        break;
    }
    // Values from kMessageDataInt up are data kinds, not class ids, and must not reach the class
    // registry.
    if (kind >= 0 && kind < kMessageDataInt && IsClassRegistered(kind))
        return GetClassName(kind);
    return "ClassID " + std::to_string(kind);
}

// Tries the type the message names, then System.Object, then the message's parameter kind.
// typeName is filled on the way for the error text and means something only after a refusal; it
// can still be empty then, and the caller fills it in.
bool NativeMessageAcceptsParameter(const MessageIdentifier& message, ScriptingClassRecord parameter,
                                   const CommonScriptingClasses& classes, std::string& typeName)
{
    // A failed match by name is not yet a refusal: the tests below can still accept the parameter,
    // and may replace typeName.
    if (message.scriptParamName != nullptr)
    {
        ScriptingImagePtr engineImage = classes.object ? ZentuApiClassGetImage(classes.object) : nullptr;
        ScriptingClassRecord named =
            engineImage ? ZentuApiClassFromName(engineImage, "VornaEngine", message.scriptParamName) : nullptr;
        if (named != nullptr && parameter == named)
            return true;
        typeName = message.scriptParamName;
    }
    if (parameter != nullptr && parameter == classes.systemObject)
        return true;
    const int kind = message.parameterClassId;
    if (kind == kMessageDataCollision2D)
    {
        typeName = "Collision2D";
        if (parameter != nullptr && parameter == classes.collision2D)
            return true;
    }
    else if (kind == kMessageDataCollision)
    {
        typeName = "Collision";
        if (parameter != nullptr && parameter == classes.collision)
            return true;
    }
    else if (kind >= 0 && kind < kMessageDataInt && IsClassRegistered(kind))
    {
        const int mapped = ClassIDForScriptingClass(parameter);
        // The parameter may be of the message's own class or of one of its bases, but not of a
        // more derived class, since the object sent need not be one. A negative id means the
        // parameter has no native class to compare.
        if (mapped >= 0 && IsDerivedFrom(kind, mapped))
            return true;
        typeName = GetClassName(kind);
    }
    else if (kind == kMessageDataScriptObject)
    {
        return true;
    }
    // Value types must match exactly; there is no conversion, so an Int32 parameter is refused for
    // a float message. An unregistered class id also ends here and is refused.
    return parameter != nullptr && ((parameter == classes.systemBoolean && kind == kMessageDataBool) ||
                                    (parameter == classes.systemInt32 && kind == kMessageDataInt) ||
                                    (parameter == classes.systemSingle && kind == kMessageDataFloat));
}

// Puts each method found under a built-in name into its slot if the signature fits. The table must
// already have its full size. Four slots have parameter lists of their own; the others take none.
void FillBuiltInSlots(MonoScriptCache& cache, std::vector<ScriptingMethod>& table, int32_t contextInstanceID,
                      const CommonScriptingClasses& classes)
{
    ScriptingClassRecord klass = cache.GetClass();
    const std::string className = ZentuApiClassGetName(klass);
    for (int slot = 0; slot < kScriptBuiltInMessageCount; ++slot)
    {
        ScriptingMethod method = cache.FindMethodByName(kSlotNames[slot]);
        if (method.IsNull())
            continue;
        bool keep = true;
        if (slot == kScriptRenderImageFilter)
        {
            const ScriptingClassRecord expected[] = {classes.renderTexture, classes.renderTexture};
            keep = CheckScriptMethodParameters(method.method, klass, expected, 2, contextInstanceID, classes);
        }
        else if (slot == kScriptSerializeNetView)
        {
            const ScriptingClassRecord expected[] = {classes.bitStream, classes.networkMessageInfo};
            // The second parameter is optional. A method with one is checked against the bit
            // stream alone; with 0 or 3 parameters count is 2, so it is refused with "exactly 2
            // parameters".
            const int count = ZentuApiMethodGetParamCount(method.method) == 1 ? 1 : 2;
            keep = CheckScriptMethodParameters(method.method, klass, expected, count, contextInstanceID, classes);
        }
        else if (slot == kScriptNetworkInstantiate)
        {
            const ScriptingClassRecord expected[] = {classes.networkMessageInfo};
            keep = CheckScriptMethodParameters(method.method, klass, expected, 1, contextInstanceID, classes);
        }
        else if (slot == kScriptAudioFilterRead)
        {
            const ScriptingClassRecord expected[] = {classes.floatSingleArray, classes.systemInt32};
            keep = CheckScriptMethodParameters(method.method, klass, expected, 2, contextInstanceID, classes);
        }
        else if (ZentuApiMethodGetParamCount(method.method) != 0)
        {
            LogScriptError("Script error (" + className + "): " + kSlotNames[slot] + "() can not take parameters.",
                           contextInstanceID);
            keep = false;
        }
        else if (ReturnsEnumerator(method.method, classes) && slot != kScriptCoroutineStart &&
                 slot != kScriptCoroutineMain)
        {
            // No error for these two, because the same method is accepted by the coroutine slot of
            // the same name.
            if (slot != kScriptStart && slot != kScriptMain)
                LogScriptError("Script error (" + className + "): " + kSlotNames[slot] + "() can not be a coroutine.",
                               contextInstanceID);
            keep = false;
        }
        if (keep)
            table[static_cast<size_t>(slot)] = method;
    }
}

// A native message's slot is its place in the registered list plus the 21 built-in slots, so
// message 3 uses slot 24. Skipped messages keep their slot null instead of moving the later ones
// up.
void FillNativeMessageSlots(MonoScriptCache& cache, std::vector<ScriptingMethod>& table,
                            const CommonScriptingClasses& classes, int32_t contextInstanceID)
{
    const std::vector<MessageIdentifier*>& messages = MessageIdentifier::GetRegisteredMessageIdentifiers();
    for (size_t j = 0; j < messages.size(); ++j)
    {
        const MessageIdentifier& message = *messages[j];
        if ((message.options & kSendToScripts) == 0)
            continue;
        ScriptingMethod method = cache.FindMethodByName(message.messageName);
        if (method.IsNull())
            continue;
        const std::string name = message.messageName;
        const uint32_t count = ZentuApiMethodGetParamCount(method.method);
        // A method without parameters is accepted even when the message carries an argument; the
        // later tests concern methods with exactly one.
        if (count >= 2)
        {
            LogScriptError("Script error: " + name +
                               "\nThe message must have 0 or 1 parameters.\nThe message will be ignored.",
                           contextInstanceID);
            continue;
        }
        // A parameterClassId of 0 marks a message that carries nothing.
        if (count == 1 && message.parameterClassId == 0)
        {
            LogScriptError("Script error: " + name +
                               "\nThe message may not have any parameters.\nThe message will be ignored.",
                           contextInstanceID);
            continue;
        }
        std::string typeName;
        if (count == 1 && !NativeMessageAcceptsParameter(message, ParameterClass(method.method, 0), classes, typeName))
        {
            if (typeName.empty())
                typeName = MessageParameterTypeName(message.parameterClassId);
            LogScriptError("Script error: " + name + "\nThis message parameter has to be of type: " + typeName +
                               "\nThe message will be ignored.",
                           contextInstanceID);
            continue;
        }
        table[kScriptBuiltInMessageCount + j] = method;
    }
}

} // namespace

MonoScriptCache::~MonoScriptCache() { FreeScriptCommandCache(m_CommandCache.load()); }

void MonoScriptCache::Retain()
{
    // Counted before the manager sees the cache, so it is already in use when it is registered.
    // Registration is repeated on each Retain, not only on the first.
    m_RefCount.fetch_add(1);
    if (ScriptingManager* manager = GetScriptingManagerPtr())
        manager->RegisterScriptCache(this);
}

void MonoScriptCache::Release()
{
    // fetch_sub returns the count before the subtraction, so 1 means that the last reference is
    // gone. The return is needed because no member may be read after the delete.
    if (m_RefCount.fetch_sub(1) == 1)
    {
        delete this;
        return;
    }
    if (ScriptingManager* manager = GetScriptingManagerPtr())
        if (manager->FindScriptCache(m_KeyHash) == this)
            manager->UnregisterScriptCacheIfUnused(m_KeyHash);
}

ScriptingMethod MonoScriptCache::FindMethodByName(const char* name) const
{
    auto found = m_MethodsByName.find(name);
    return found != m_MethodsByName.end() ? found->second : ScriptingMethod();
}

// The image name keeps classes of the same name in two assemblies apart: Menu in namespace UI of
// Game.dll gives "Game.dll:UI:Menu", and without a namespace "Game.dll::Menu". Missing classes all
// get the same key, so they can share one cache.
std::string ScriptClassKey(ScriptingClassRecord klass)
{
    if (klass == nullptr)
        return "ClassNotFound";
    return std::string(ZentuApiClassGetImageName(klass)) + ":" + ZentuApiClassGetNamespace(klass) + ":" +
           ZentuApiClassGetName(klass);
}

int32_t ScriptClassKeyHash(ScriptingClassRecord klass)
{
    const std::string key = ScriptClassKey(klass);
    return static_cast<int32_t>(MurmurHash2A(key.data(), key.size(), kScriptClassKeySeed));
}

// Returns a registered cache or a new one for which the caller must call Retain, since nothing
// here registers it. The context id only marks the errors logged during a build.
MonoScriptCache* BuildScriptMethodCache(ScriptingClassRecord klass, int32_t contextInstanceID)
{
    const int32_t hash = ScriptClassKeyHash(klass);
    ScriptingManager& manager = GetScriptingManager();
    // A hit skips the checks below, so signature errors are logged when a class's cache is built
    // and not again for each further script that shares it.
    if (MonoScriptCache* registered = manager.FindScriptCache(hash))
        return registered;
    const CommonScriptingClasses& classes = manager.GetCommonClasses();

    auto* cache = new MonoScriptCache(klass, hash);
    cache->m_Status = ClassifyScriptClass(klass, classes);
    // Without a usable class the method map and the slot table stay unfilled, so the status has to
    // be checked before a slot is read. This also keeps a null class away from the calls below.
    if (!IsValidScriptStatus(cache->m_Status))
        return cache;

    std::vector<ScriptingMethod> instanceMethods;
    CollectScriptMethods(klass, instanceMethods, kMethodFilterNoStatic);
    // emplace keeps the first entry for a name, so among overloads the one collected first is the
    // one the slots see.
    for (const ScriptingMethod& method : instanceMethods)
        cache->m_MethodsByName.emplace(ZentuApiMethodGetName(method.method), method);

    // Sized from the registered messages at this moment; a message registered later has no slot in
    // this cache.
    cache->m_Methods.assign(kScriptBuiltInMessageCount + MessageIdentifier::GetRegisteredMessageIdentifiers().size(),
                            ScriptingMethod());
    FillBuiltInSlots(*cache, cache->m_Methods, contextInstanceID, classes);
    FillNativeMessageSlots(*cache, cache->m_Methods, classes, contextInstanceID);
    // The mask has 64 bits, one per slot: a direct call in slot 4 sets the value 16. Slots from 64
    // up get no bit, which leaves native messages 0 to 42 covered. The 64-bit one is needed
    // because shifting a plain int that far is undefined.
    for (size_t slot = 0; slot < cache->m_Methods.size() && slot < 64; ++slot)
        if (ScriptingIsDirectNoArgsCall(cache->m_Methods[slot]))
            cache->m_DirectCalls |= uint64_t{1} << slot;

    // Reports the name of each method marked as an RPC, once per built cache.
    if (gRPCCallback != nullptr && classes.rpc != nullptr)
        for (const auto& [name, method] : cache->m_MethodsByName)
            if (ZentuMethodHasAttribute(method.method, classes.rpc))
                gRPCCallback(name.c_str());
    return cache;
}

// An empty result means there is nothing to report, as for the two usable statuses. An empty class
// name is shown as "Unknown".
std::string ScriptStatusMessage(int status, const std::string& className)
{
    const std::string name = className.empty() ? "Unknown" : className;
    switch (status)
    {
    case kScriptStatusNotDerived:
        return "The class named '" + name + "' is not derived from MonoBehaviour or ScriptableObject!";
    case kScriptStatusAbstract:
        return "The class named '" + name + "' is abstract. The script class can't be abstract!";
    case kScriptStatusGeneric:
        return "The class named '" + name + "' is generic. Generic MonoBehaviours are not supported!";
    case kScriptStatusNoClass:
        return "The referenced script on this Behaviour is missing!";
    default:
        return std::string();
    }
}

const char* ScriptMessageSlotName(int slot)
{
    // Native message slots, from 21 up, have no name here and give an empty string.
    return slot >= 0 && slot < kScriptBuiltInMessageCount ? kSlotNames[slot] : "";
}

// Takes effect for caches built from now on; those already built are not gone through again.
void SetRPCRegistrationCallback(RPCRegistrationCallback callback) { gRPCCallback = callback; }
