// The script side of the peer networking: the natives of NetworkView and Network, the registration of every
// script method marked RPC with the network manager's peer, and the invoker of arriving calls: the first
// script of the view's game object with a method of the call's name and the RPC attribute, its parameters
// decoded from the call's bits by their declared types. Everything decoded comes from the wire: counts are
// bounded by the bits left, string arrays and types outside the table do not match, a call cut short runs
// nothing. Main thread.
#include "Runtime/Mono/Bridge/NetworkScriptCalls.h"

#include <cstring>
#include <string>
#include <vector>

#include "Platform/Peer/BitStream.h"
#include "Runtime/GameObjects/GameObject.h"
#include "Runtime/Log/Log.h"
#include "Runtime/Math/Quaternion.h"
#include "Runtime/Math/Vector3.h"
#include "Runtime/Mono/Bridge/BindingConventions.h"
#include "Runtime/Mono/Bridge/ManagedWrappers.h"
#include "Runtime/Mono/Bridge/MonoBehaviour.h"
#include "Runtime/Mono/Bridge/MonoScriptCache.h"
#include "Runtime/Mono/Bridge/ScriptingInvocation.h"
#include "Runtime/Mono/Bridge/ScriptApiTypes.h"
#include "Runtime/Mono/Bridge/ScriptingManager.h"
#include "Runtime/Mono/Bridge/ResourceQueries.h"
#include "Runtime/Multiplayer/MasterServerInterface.h"
#include "Runtime/Multiplayer/NetworkManager.h"
#include "Runtime/Multiplayer/NetworkView.h"
#include "Runtime/Multiplayer/Ping.h"
#include "Runtime/Multiplayer/RPCArguments.h"
#include "Runtime/Multiplayer/StatePacker.h"
#include "Runtime/Transform/Transform.h"
#include "libzentu/utils/Unicode.h"
#include "libzentu/vm/Api.h"
#include "libzentu/vm/CoreClasses.h"
#include "libzentu/vm/Field.h"
#include "libzentu/vm/Object.h"
#include "libzentu/vm/ZentuType.h"

using namespace zentu::vm;

namespace
{
using ValueKind = RPCValueKind;

// Carries remote calls and view state between scripts and the network manager. Going out, a
// script's arguments are written to a bit stream by their runtime class, with no type marks;
// coming in, the same bits are read by the parameter types the target method declares, so both
// ends must agree on the signature. RegisterNetworkScriptCalls installs the four callbacks through
// which the multiplayer code gets here. The natives below them serve the script classes, copying
// small structs byte for byte. Some answer a neutral value without a network manager, others raise
// an exception to the script.
bool NamedEngineClass(ManagedClass* klass, const char* name)
{
    return klass != nullptr && std::strcmp(ZentuApiClassGetName(klass), name) == 0 &&
           std::strcmp(ZentuApiClassGetNamespace(klass), "VornaEngine") == 0;
}

// Sending and receiving both use this table, so a struct added here also needs a case in
// EncodeRPCArguments and a matching reader in the argument decoder. A null class gives kNone,
// because NamedEngineClass refuses it.
ValueKind ValueTypeKind(ManagedClass* klass)
{
    if (NamedEngineClass(klass, "NetworkPlayer"))
        return ValueKind::kPlayer;
    if (NamedEngineClass(klass, "NetworkViewID"))
        return ValueKind::kViewID;
    if (NamedEngineClass(klass, "Vector3"))
        return ValueKind::kVector3;
    if (NamedEngineClass(klass, "Quaternion"))
        return ValueKind::kQuaternion;
    if (NamedEngineClass(klass, "NetworkMessageInfo"))
        return ValueKind::kMessageInfo;
    return ValueKind::kNone;
}

// The kind of a declared parameter or array element, by its element type code. A single byte never matches
// as a parameter (only as an array element).
ValueKind KindOfType(const ZentuType* type)
{
    // By-reference parameters are refused because an arriving call has no caller's variable to
    // write back to.
    if (type == nullptr || ZentuTypeIsByRef(type))
        return ValueKind::kNone;
    switch (ZentuTypeGetKind(type))
    {
    case kZentuTypeBoolean:
        return ValueKind::kBool;
    case kZentuTypeU1:
        return ValueKind::kByte;
    case kZentuTypeI4:
        return ValueKind::kInt;
    case kZentuTypeR4:
        return ValueKind::kFloat;
    case kZentuTypeString:
        return ValueKind::kString;
    case kZentuTypeValueType:
        return ValueTypeKind(ZentuApiClassFromType(type));
    default:
        return ValueKind::kNone;
    }
}

// The values of one call, each at a stable address, freed when the call has been handled.
struct ArgumentArena
{
    // When the outer vector grows it moves the inner ones, and a moved vector keeps its heap
    // buffer. That is why pointers handed out earlier stay good while more values are added.
    // Storing the values directly in one growing buffer would break them.
    std::vector<std::vector<uint8_t>> blocks;
    void* Take(size_t size)
    {
        // Blocks start zeroed, so bytes a writer leaves alone read as zero. The lower bound of 16
        // bytes gives even an empty value a real address.
        blocks.emplace_back(size < 16 ? 16 : size, 0);
        return blocks.back().data();
    }
};

// The script's NetworkMessageInfo record: the time in seconds, the sender, the view ID.
constexpr size_t kScriptMessageInfoSize = 32;
// Fills bytes 0 to 7 with the time, 8 to 11 with the sender and the view ID from 12 on. The caller
// supplies a zeroed record of kScriptMessageInfoSize bytes; the offsets must follow the field
// order of the script's struct, since the script reads this memory as its own value.
void WriteScriptMessageInfo(const NetworkMessageInfo& info, uint8_t* record)
{
    std::memcpy(record, &info.timestamp, 8);
    std::memcpy(record + 8, &info.sender, 4);
    std::memcpy(record + 12, &info.viewID, sizeof(NetworkViewID));
}

// Runs the method on the script's instance with one pointer per parameter; a managed exception is logged
// with the script's instance id and answered with false.
bool InvokeScriptMethod(MonoBehaviour& script, const ScriptingMethod& method, void** arguments,
                        ScriptingObjectPtr& result)
{
    // The derived type is there so that Run can hand a ready argument array to InvokeWith, which
    // the base for calls without arguments is given here.
    struct Invocation : ScriptingInvocationNoArgs
    {
        using ScriptingInvocationNoArgs::ScriptingInvocationNoArgs;
        ScriptingObjectPtr Run(void** values, ScriptingObjectPtr* thrown) { return InvokeWith(values, thrown); }
    } invocation(method);
    invocation.object = script.GetInstance();
    // This is the instance ID under which an exception thrown by the method is logged.
    invocation.objectInstanceIDContextForException = script.GetInstanceID();
    ScriptingObjectPtr thrown = nullptr;
    result = invocation.Run(arguments, &thrown);
    // Only thrown decides. A method that returns nothing or null leaves result null and still
    // counts as a success.
    return thrown == nullptr;
}

std::string ClassNameOf(MonoBehaviour& script)
{
    return script.GetClassNameForMessages();
}
} // namespace

// ---- Arrival ----

int FindRPCMethod(Object& component, const char* name, ScriptingMethod& method, int32_t viewInstanceID)
{
    // Answers 1 for a usable method, 0 when this script has no method of that name, and -1 when
    // the call must be given up, with the error already logged. InvokeRPCOnGameObject goes on to
    // the next component only after 0.
    auto* script = dynamic_cast<MonoBehaviour*>(&component);
    if (script == nullptr)
    {
        ErrorString("RPC call failed because the observed object is not a script.", viewInstanceID);
        return -1;
    }
    // The component exists but has no managed object behind it, so there is nothing to look the
    // method up on.
    if (script->GetInstance() == nullptr)
    {
        // snprintf cuts a long name to the buffer and still ends the text with a null, so the
        // length of the name does not matter here.
        char text[512];
        std::snprintf(text, sizeof text, "RPC call failed because the script couldn't be loaded. The function was '%s'.",
                      name);
        ErrorString(text, viewInstanceID);
        return -1;
    }
    method = script->FindMethodByName(name);
    // The name is compared once more with that of the method found, and a method under another
    // name counts as not found.
    if (method.IsNull() || std::strcmp(ZentuApiMethodGetName(method.method), name) != 0)
        return 0;
    // Without the attribute class no method can be shown to be marked, so the call is refused just
    // as for an unmarked one. The mark is what lets a remote peer run a method by name.
    ManagedClass* rpc = GetScriptingManager().GetCommonClasses().rpc;
    if (rpc == nullptr || !ZentuMethodHasAttribute(method.method, rpc))
    {
        char text[1024];
        std::snprintf(text, sizeof text,
                      "RPC call failed because the function '%s' in '%s' does not have the RPC attribute. You need to "
                      "add the RPC attribute in front of the function declaration",
                      name, ClassNameOf(*script).c_str());
        ErrorString(text, viewInstanceID);
        return -1;
    }
    return 1;
}

// Works in four steps: a shape for each declared parameter, the decoding of all values from the
// stream, their conversion to what the runtime expects, and the call. The method runs only when
// every parameter was decoded and converted. False means a mismatch or a managed exception.
// CallOnNetworkInstantiate uses it too, with an empty stream.
bool UnpackAndInvokeRPC(MonoBehaviour& script, const ScriptingMethod& method, BitStream& stream,
                        const NetworkMessageInfo& info, int32_t viewInstanceID)
{
    const uint32_t count = ZentuApiMethodGetParamCount(method.method);
    std::vector<RPCParameterShape> shapes(count);
    std::vector<ManagedClass*> elementClasses(count, nullptr);
    for (uint32_t i = 0; i < count; ++i)
    {
        const ZentuType* type = ZentuApiMethodGetParam(method.method, i);
        // Only one level of array is taken: for an array of arrays the element type is an array
        // itself, for which KindOfType gives kNone. For a method (int, float[]) the shapes are
        // {kInt, false} and {kFloat, true}.
        if (type != nullptr && !ZentuTypeIsByRef(type) && ZentuTypeGetKind(type) == kZentuTypeSzArray)
        {
            shapes[i] = {KindOfType(type->data.elementType), true};
            // Kept beside the shape because the array is created later and the shape itself names
            // just a kind, not a class.
            elementClasses[i] = ZentuApiClassFromType(type->data.elementType);
        }
        else
            shapes[i] = {KindOfType(type), false};
    }
    std::vector<RPCArgument> decoded;
    // All values are decoded before the first managed object is made. After a failure the loop
    // below is not entered, and decoded is not read.
    bool matched = DecodeRPCArguments(stream, shapes, decoded);
    std::vector<void*> arguments(count, nullptr);
    ArgumentArena arena;
    for (uint32_t i = 0; matched && i < count; ++i)
    {
        const RPCArgument& argument = decoded[i];
        if (argument.shape.array)
        {
            // The length counts elements, while argument.bytes holds their raw data for the copy
            // below.
            ManagedArray* array = ZentuApiArrayNew(elementClasses[i], static_cast<uint32_t>(argument.length));
            if (array == nullptr)
            {
                matched = false;
                break;
            }
            // An empty array is complete as created. The copy is skipped because an empty vector
            // may give a null data pointer, which memcpy must not be given even for zero bytes.
            // Elements start directly behind the array header.
            if (!argument.bytes.empty())
                std::memcpy(reinterpret_cast<uint8_t*>(array) + sizeof(ManagedArray), argument.bytes.data(),
                            argument.bytes.size());
            // Reference types such as arrays and strings go into the argument list as the object
            // pointer itself; value types go in as a pointer to their bytes, as in the two
            // branches that use the arena.
            arguments[i] = array;
        }
        else if (argument.shape.kind == ValueKind::kString)
            arguments[i] = argument.textRead ? ZentuApiStringNewLen(argument.text.data(), argument.text.size()) : nullptr;
        else if (argument.shape.kind == ValueKind::kMessageInfo)
        {
            // Laid out as the script's record: the time in seconds, the sender, the view ID.
            auto* slot = static_cast<uint8_t*>(arena.Take(kScriptMessageInfoSize));
            // The contents come from info, which the receiving side supplies, and not from the
            // decoded argument.
            WriteScriptMessageInfo(info, slot);
            arguments[i] = slot;
        }
        else
        {
            // The slot belongs to arena, which lives until this function returns and so outlasts
            // the call that reads it.
            void* slot = arena.Take(argument.bytes.size());
            std::memcpy(slot, argument.bytes.data(), argument.bytes.size());
            arguments[i] = slot;
        }
    }
    // Reached after a decoding failure and also when an array could not be created; both give the
    // same message.
    if (!matched)
    {
        char text[1024];
        std::snprintf(text, sizeof text,
                      "Failed to invoke arriving RPC method because the parameters didn't match the function "
                      "declaration. '%s' of '%s'.",
                      ZentuApiMethodGetName(method.method), ClassNameOf(script).c_str());
        ErrorString(text, viewInstanceID);
        return false;
    }
    ScriptingObjectPtr result = nullptr;
    // An empty vector may have a null or a non-null data pointer, so a method without parameters
    // is given null explicitly.
    if (!InvokeScriptMethod(script, method, arguments.empty() ? nullptr : arguments.data(), result))
        return false;
    // A method written as a coroutine returns its enumerator, and unless that is started none of
    // its body runs. The result of any other method is offered in the same way.
    if (result != nullptr)
        script.TryStartCoroutineFromResult(method, result);
    return true;
}

// Tries the scripts in component order and stops with true at the first that ran the call. False
// means that no script ran it to its end; by then an error has been logged, here or further down.
bool InvokeRPCOnGameObject(GameObject& gameObject, const char* name, BitStream& stream,
                           const NetworkMessageInfo& info, int32_t viewInstanceID)
{
    // Each script that has the method must read the parameters from their start, so the position
    // is remembered before the first try.
    const size_t parametersAt = stream.GetReadOffset();
    bool found = false;
    for (int i = 0; i < gameObject.GetComponentCount(); ++i)
    {
        // This test is also what makes the static_cast to MonoBehaviour below valid.
        if (gameObject.GetComponentClassIDAtIndex(i) != MonoBehaviour::kClassID)
            continue;
        Component* component = gameObject.GetComponentPtrAtIndex(i);
        if (component == nullptr)
            continue;
        ScriptingMethod method;
        const int status = FindRPCMethod(*component, name, method, viewInstanceID);
        // A missing instance or attribute ends the whole search, later scripts included.
        // FindRPCMethod has already logged the reason.
        if (status < 0)
            return false;
        if (status == 0)
            continue;
        found = true;
        // An earlier script may have read part of the parameters before it failed. Without the
        // rewind this one would decode from the middle of the call.
        stream.SetReadOffset(parametersAt);
        if (UnpackAndInvokeRPC(static_cast<MonoBehaviour&>(*component), method, stream, info, viewInstanceID))
            return true;
    }
    // Logged only if no script had the method at all. Where one had it but failed, the log already
    // says why.
    if (!found)
    {
        char text[1024];
        std::snprintf(text, sizeof text,
                      "RPC call failed because the function '%s' does not exist in any script attached to'%s'", name,
                      gameObject.GetName());
        ErrorString(text, viewInstanceID);
    }
    return false;
}

namespace
{
// The network manager's way in for an arriving call. Errors are logged under the view's instance
// ID, which leads to the object addressed; a view without a game object ends the call with false
// and no message.
bool InvokeOnView(NetworkView& view, const char* name, BitStream& parameters, const NetworkMessageInfo& info)
{
    GameObject* gameObject = view.GetGameObjectPtr();
    if (gameObject == nullptr)
        return false;
    return InvokeRPCOnGameObject(*gameObject, name, parameters, info, view.GetInstanceID());
}

// Without a network manager the name goes nowhere and is not kept for later, so registration has
// to happen once the manager exists.
void RegisterRPCName(const char* name)
{
    if (NetworkManager* manager = GetNetworkManager())
        manager->RegisterRPC(name);
}

// The call's parameters from the script's arguments, in order; false (with the error raised to the script)
// for a type the call cannot carry.
bool EncodeRPCArguments(ManagedArray* args, BitStream& stream, std::string& error)
{
    // A null array is a call without arguments and writes nothing. A null inside the array is an
    // error, because the bits have no way to mark it.
    if (args == nullptr)
        return true;
    const ZentuCoreClasses& core = ZentuGetCoreClasses();
    // The elements are object references that follow directly behind the array header; value types
    // among them are boxed.
    auto** items = reinterpret_cast<ManagedObject**>(reinterpret_cast<uint8_t*>(args) + sizeof(ManagedArray));
    for (uint64_t i = 0; i < args->length; ++i)
    {
        ManagedObject* item = items[i];
        ManagedClass* klass = item != nullptr ? ZentuApiObjectGetClass(item) : nullptr;
        if (klass == nullptr)
        {
            error = "Can't send a null argument in an RPC call";
            return false;
        }
        // Classes are compared for identity, so an enum or a byte does not pass as an int and ends
        // in the default case below. Nothing tells the receiver which type was written: for (true,
        // 5) the stream holds one bit and then the integer, and a method declared (int, bool)
        // would read them wrongly.
        if (klass == core.booleanClass)
            stream.WriteBit(*static_cast<bool*>(ZentuApiObjectUnbox(item)));
        else if (klass == core.int32Class)
            stream.WriteInt32(*static_cast<int32_t*>(ZentuApiObjectUnbox(item)));
        else if (klass == core.singleClass)
            stream.WriteFloat(*static_cast<float*>(ZentuApiObjectUnbox(item)));
        else if (klass == core.stringClass)
        {
            auto* text = reinterpret_cast<ManagedString*>(item);
            // The limit applies to the UTF-8 bytes, not to the script's characters. 2049 letters
            // that take two bytes each make 4098 bytes and are refused, although the string is far
            // shorter than 4096 characters.
            std::string utf8 = zentu::utils::ZentuUtf16ToUtf8(ZentuApiStringChars(text), ZentuApiStringLength(text));
            if (utf8.size() > static_cast<size_t>(kMaxRPCStringBytes))
            {
                error = "An RPC string argument is longer than 4096 bytes";
                return false;
            }
            WriteRPCString(stream, utf8);
        }
        else
        {
            // Points at the value inside the boxed object, so the casts below read the struct in
            // place. They depend on the script structs having the layout used here.
            void* value = ZentuApiObjectUnbox(item);
            switch (ValueTypeKind(klass))
            {
            case ValueKind::kPlayer:
                // A player travels as one 32-bit integer, the first four bytes of its struct.
                stream.WriteInt32(*static_cast<int32_t*>(value));
                break;
            case ValueKind::kViewID:
                static_cast<NetworkViewID*>(value)->Serialize(stream);
                break;
            case ValueKind::kVector3:
            {
                const auto* v = static_cast<const float*>(value);
                // The components go out one by one in memory order, and the receiver has to read
                // them in that order.
                for (int k = 0; k < 3; ++k)
                    stream.WriteFloat(v[k]);
                break;
            }
            case ValueKind::kQuaternion:
            {
                const auto* q = static_cast<const float*>(value);
                for (int k = 0; k < 4; ++k)
                    stream.WriteFloat(q[k]);
                break;
            }
            // NetworkMessageInfo ends here as well: the receiver fills it in, so it cannot be
            // sent. Parameters already written stay in the stream, and the caller must drop it on
            // false.
            default:
                error = std::string("Can't send RPC argument of type ") + ZentuApiClassGetName(klass);
                return false;
            }
        }
    }
    return true;
}
} // namespace

// Calls OnNetworkInstantiate on every script of the new object and its children that has the
// method. It is found by name alone, without the RPC attribute, since the engine makes this call
// locally. One script's failure does not keep the others from being called.
void CallOnNetworkInstantiate(GameObject& root, const NetworkMessageInfo& info)
{
    // A copy is changed, so the caller's info keeps its view ID while the scripts see a default
    // one.
    NetworkMessageInfo scriptInfo = info;
    scriptInfo.viewID = NetworkViewID();
    // The whole tree is listed before the first script runs, so a script that moves objects about
    // in its callback does not change the order of the calls.
    std::vector<GameObject*> order;
    std::vector<Transform*> pending;
    // An object without a transform has no children to walk and is listed alone.
    if (Transform* transform = root.GetTransformPtr())
        pending.push_back(transform);
    else
        order.push_back(&root);
    // Depth first, each game object before its children, as the views took their IDs.
    while (!pending.empty())
    {
        Transform* transform = pending.back();
        pending.pop_back();
        if (GameObject* object = transform->GetGameObjectPtr())
            order.push_back(object);
        // The list is used as a stack, so children are pushed last to first. With children A and
        // B, B goes in before A; A is taken next, then everything under A, and B only after that.
        for (int i = transform->GetChildrenCount() - 1; i >= 0; --i)
            if (Transform* child = transform->GetChild(i))
                pending.push_back(child);
    }
    for (GameObject* object : order)
        for (int i = 0; i < object->GetComponentCount(); ++i)
        {
            if (object->GetComponentClassIDAtIndex(i) != MonoBehaviour::kClassID)
                continue;
            auto* script = static_cast<MonoBehaviour*>(object->GetComponentPtrAtIndex(i));
            if (script == nullptr)
                continue;
            // One missing script is logged under its game object, and the walk goes on with the
            // remaining components.
            if (script->GetInstance() == nullptr)
            {
                char text[512];
                std::snprintf(text, sizeof text,
                              "Network instantiated object, %s, has a missing script component attached",
                              object->GetName());
                ErrorString(text, object->GetInstanceID());
                continue;
            }
            ScriptingMethod method = script->FindMethodByName("OnNetworkInstantiate");
            if (method.IsNull())
                continue;
            // No parameter bits go with this call. A NetworkMessageInfo parameter is still served,
            // because its value is taken from scriptInfo.
            BitStream empty;
            UnpackAndInvokeRPC(*script, method, empty, scriptInfo, script->GetInstanceID());
        }
}

namespace
{
ManagedClass* ScriptBitStreamClass()
{
    return ScriptingFindClass("VornaEngine.dll", "VornaEngine", "BitStream");
}

// The packer a script's BitStream is bound to: its first field, null outside OnSerializeNetworkView.
StatePacker** PackerSlot(ManagedObject* stream)
{
    // The offset is the same for every BitStream object, so it is looked up once and kept for the
    // process. A negative value means not yet looked up.
    static int32_t offset = -1;
    if (offset < 0)
    {
        ZentuField* field = ZentuApiClassGetFieldFromName(ScriptBitStreamClass(), "m_Ptr");
        // Without the named field, the place directly behind the object header is used, where the
        // first field of an object lies.
        offset = field != nullptr ? ZentuApiFieldGetOffset(field) : static_cast<int32_t>(sizeof(ManagedObject));
    }
    return reinterpret_cast<StatePacker**>(reinterpret_cast<uint8_t*>(stream) + offset);
}

// The gate for every BitStream native. The pointer is set only while SerializeScriptState runs the
// script's callback, so a stream that a script kept raises here and never reaches a packer that is
// gone. Both raises leave the function, which is why the dereference needs no further test.
template <class S>
StatePacker& BoundPacker(S* stream)
{
    if (stream == nullptr)
        RaiseNullReferenceException("(null)");
    StatePacker* packer = *PackerSlot(reinterpret_cast<ManagedObject*>(stream));
    if (packer == nullptr)
        RaiseArgumentException("The BitStream can only be used inside OnSerializeNetworkView.");
    return *packer;
}
} // namespace

// Runs a script's OnSerializeNetworkView with a stream bound to the packer, for reading as well as
// for writing. The order is fixed: bind, call, unbind, and only then ask the packer for its
// result.
bool SerializeScriptState(Component& component, StatePacker& packer, const NetworkMessageInfo& info)
{
    auto* script = dynamic_cast<MonoBehaviour*>(&component);
    // Inactive objects and scripts without an instance take no part in state updates. False then
    // means that there is nothing to send or that nothing was read.
    if (script == nullptr || script->GetGameObjectPtr() == nullptr || !script->GetGameObjectPtr()->IsActive() || script->GetInstance() == nullptr)
        return false;
    ScriptingMethod method = script->FindMethodByName("OnSerializeNetworkView");
    // The argument array below has exactly two entries, so a method with another number of
    // parameters must not be called with it.
    if (method.IsNull() || ZentuApiMethodGetParamCount(method.method) != 2)
        return false;
    ManagedClass* klass = ScriptBitStreamClass();
    ManagedObject* stream = klass != nullptr ? ZentuApiObjectNew(klass) : nullptr;
    if (stream == nullptr)
        return false;
    // Zeroed so that any bytes behind the view ID are defined. The script's parameter is read from
    // this stack record, which lasts for the whole call.
    uint8_t record[kScriptMessageInfoSize] = {};
    WriteScriptMessageInfo(info, record);
    // The stream is an object and goes in as its pointer; the message info is a struct and goes in
    // as the address of its bytes.
    void* arguments[2] = {stream, record};
    *PackerSlot(stream) = &packer;
    ScriptingObjectPtr result = nullptr;
    // The answer is not used: a managed exception comes back as false after it was logged, so the
    // unbinding below is reached in that case too. The packer's state decides the result.
    InvokeScriptMethod(*script, method, arguments, result);
    // The script may keep the stream; unbound, it can no longer reach the packer.
    *PackerSlot(stream) = nullptr;
    // When reading, true means that the packer met no failure; when writing, that something
    // changed and is worth sending.
    return packer.IsReading() ? packer.IsOk() : packer.HasChanged();
}

// Must run before any view is serialized or any call arrives, since the multiplayer code reaches
// scripts through these function pointers. They are set for the classes as a whole, not for a
// single manager or view.
void RegisterNetworkScriptCalls()
{
    NetworkView::SetScriptStateSerializer(&SerializeScriptState);
    NetworkManager::SetNetworkInstantiateCallback(&CallOnNetworkInstantiate);
    SetRPCRegistrationCallback(&RegisterRPCName);
    NetworkManager::SetRPCInvoker(&InvokeOnView);
}

// Makes the encoder, private to this source, callable by tests that have no connection.
bool EncodeRPCArgumentsForTest(ManagedArray* args, BitStream& stream, std::string& error)
{
    return EncodeRPCArguments(args, stream, error);
}

// ---- Natives ----

struct VornaEngine_NetworkView_t;
struct VornaEngine_NetworkViewID_t;
struct VornaEngine_NetworkPlayer_t;
struct VornaEngine_BitStream_t;
struct VornaEngine_Object_t;
struct VornaEngine_Vector3_t;
struct VornaEngine_Quaternion_t;
struct VornaEngine_Ping_t;
struct VornaEngine_HostData_t;

namespace
{
// The length is passed along, so a null character inside the text does not end it.
ManagedString* NewScriptString(const std::string& text)
{
    return ZentuApiStringNewLen(text.data(), static_cast<uint32_t>(text.size()));
}

// The measurement a script's Ping holds (one reference), or null once it let go.
PingTime* HeldPing(VornaEngine_Ping_t* self)
{
    if (self == nullptr)
        RaiseNullReferenceException("(null)");
    // The field holds a native pointer, not a managed reference. Internal_Start sets it and
    // DestroyPing clears it, so callers have to expect null.
    return static_cast<PingTime*>(ScriptingNativePointerField(reinterpret_cast<ManagedObject*>(self)));
}

// Copies as many bytes as T has, so T must be exactly as wide as the script's field: an object
// pointer for a string or an array, one byte for a bool. A field that the class does not have is
// passed over without a message.
template <class T>
void SetScriptField(ManagedObject* object, ManagedClass* klass, const char* name, const T& value)
{
    ZentuField* field = ZentuApiClassGetFieldFromName(klass, name);
    if (field != nullptr)
        std::memcpy(reinterpret_cast<uint8_t*>(object) + ZentuApiFieldGetOffset(field), &value, sizeof value);
}

// Raises when the interface is missing, so callers can use the reference without a test.
MasterServerInterface& MasterServer()
{
    MasterServerInterface* master = GetMasterServerInterface();
    if (master == nullptr)
        RaiseArgumentException("The master server interface is not loaded.");
    return *master;
}

// For natives that cannot do their work without a manager. The plain state queries use
// GetNetworkManager and answer a neutral value.
NetworkManager& LoadedNetworkManager()
{
    NetworkManager* manager = GetNetworkManager();
    if (manager == nullptr)
        RaiseArgumentException("The network manager is not loaded.");
    return *manager;
}

uint16_t ScriptPort(int32_t port)
{
    // The range is tested before the narrowing cast, which would otherwise turn 65536 into port 0
    // and -1 into 65535.
    if (port < 0 || port > 65535)
        RaiseArgumentException("The port %d is outside 0 to 65535.", port);
    return static_cast<uint16_t>(port);
}
} // namespace

namespace zentu::icall
{
void VornaEngine_NetworkView_Internal_RPC_VornaEngine_NetworkView_String_Int32_ObjectArray(
    VornaEngine_NetworkView_t* view_, ManagedString* name_, int32_t mode_, ManagedArray* args_)
{
    NetworkView& view = ScriptingNative<NetworkView>(view_);
    if (name_ == nullptr)
        RaiseNullReferenceException("(null)");
    const std::string name = ScriptingStringToUTF8(reinterpret_cast<ManagedObject*>(name_));
    BitStream parameters;
    std::string error;
    // The arguments are encoded before the manager is looked for, so an argument that cannot be
    // sent raises even without a connection. The "%s" keeps a percent sign in the error text from
    // being read as a format.
    if (!EncodeRPCArguments(args_, parameters, error))
        RaiseArgumentException("%s", error.c_str());
    NetworkManager* manager = GetNetworkManager();
    if (manager == nullptr)
    {
        // A missing manager is logged and not raised, so a script that sends without a connection
        // runs on.
        ErrorString("Can't send RPC function since no connection was started.", view.GetInstanceID());
        return;
    }
    manager->SendRPC(view, name.c_str(), mode_, -1, parameters);
}

void VornaEngine_NetworkView_INTERNAL_get_viewID_VornaEngine_NetworkViewIDRef(VornaEngine_NetworkView_t* view_,
                                                                              VornaEngine_NetworkViewID_t* value_)
{
    const NetworkViewID id = ScriptingNative<NetworkView>(view_).GetViewID();
    // The script's struct is filled byte for byte, so its layout has to stay equal to that of
    // NetworkViewID.
    std::memcpy(static_cast<void*>(value_), &id, sizeof id);
}

bool VornaEngine_NetworkView_get_isMine(VornaEngine_NetworkView_t* view_)
{
    NetworkView& view = ScriptingNative<NetworkView>(view_);
    NetworkManager* manager = GetNetworkManager();
    // Ownership is decided by the manager from the view's ID. Without a manager no view counts as
    // the script's own.
    return manager != nullptr && manager->IsViewIDMine(view.GetViewID());
}

bool VornaEngine_Network_get_isServer()
{
    NetworkManager* manager = GetNetworkManager();
    // Without a manager both isServer and isClient are false, so neither may be taken as the
    // opposite of the other.
    return manager != nullptr && manager->IsServer();
}
bool VornaEngine_Network_get_isClient()
{
    NetworkManager* manager = GetNetworkManager();
    return manager != nullptr && manager->IsClient();
}
int32_t VornaEngine_Network_get_connectionCount()
{
    NetworkManager* manager = GetNetworkManager();
    // A missing manager counts as no connections.
    return manager != nullptr ? manager->GetPlayerCount() : 0;
}
bool VornaEngine_BitStream_get_isReading(VornaEngine_BitStream_t* self) { return BoundPacker(self).IsReading(); }
bool VornaEngine_BitStream_get_isWriting(VornaEngine_BitStream_t* self) { return !BoundPacker(self).IsReading(); }
void VornaEngine_BitStream_Serialize_BooleanRef(VornaEngine_BitStream_t* self, bool* value_)
{
    StatePacker& packer = BoundPacker(self);
    // The packer works on a local copy that is written back afterwards. One Serialize call thus
    // serves both directions: when reading, the script's variable takes the received value.
    bool value = *value_;
    packer.PackBool(value);
    *value_ = value;
}
void VornaEngine_BitStream_Serialize_Int32Ref(VornaEngine_BitStream_t* self, int32_t* value_)
{
    // The integer is handed over by reference, so a value that was read lands in the script's
    // variable without a copy.
    BoundPacker(self).PackInt(*value_);
}
void VornaEngine_BitStream_Serialize_SingleRef(VornaEngine_BitStream_t* self, float* value_)
{
    BoundPacker(self).PackFloat(*value_, 0.0f);
}
void VornaEngine_BitStream_Serialize_VornaEngine_Vector3Ref(VornaEngine_BitStream_t* self, VornaEngine_Vector3_t* value_)
{
    StatePacker& packer = BoundPacker(self);
    // The vector is converted to the engine's type for the packer and back again, so the script
    // sees its own struct type.
    Vector3f value = ToNative(*value_);
    packer.PackVector3(value, 0.0f);
    *value_ = FromNative(value);
}
void VornaEngine_BitStream_Serialize_VornaEngine_QuaternionRef(VornaEngine_BitStream_t* self,
                                                               VornaEngine_Quaternion_t* value_)
{
    StatePacker& packer = BoundPacker(self);
    Quaternionf value;
    // The copies go by the size of the native type, so the script's quaternion must hold its
    // components in the same order and width.
    std::memcpy(&value, value_, sizeof value);
    packer.PackQuaternion(value, 0.0f);
    std::memcpy(static_cast<void*>(value_), &value, sizeof value);
}
void VornaEngine_BitStream_Serialize_VornaEngine_NetworkViewIDRef(VornaEngine_BitStream_t* self,
                                                                  VornaEngine_NetworkViewID_t* value_)
{
    StatePacker& packer = BoundPacker(self);
    NetworkViewID value;
    std::memcpy(&value, value_, sizeof value);
    packer.PackViewID(value);
    std::memcpy(static_cast<void*>(value_), &value, sizeof value);
}
void VornaEngine_BitStream_Serialize_VornaEngine_NetworkPlayerRef(VornaEngine_BitStream_t* self,
                                                                  VornaEngine_NetworkPlayer_t* value_)
{
    StatePacker& packer = BoundPacker(self);
    // A player is packed as its plain integer, just as EncodeRPCArguments sends one.
    int32_t value = 0;
    std::memcpy(&value, value_, sizeof value);
    packer.PackInt(value);
    std::memcpy(static_cast<void*>(value_), &value, sizeof value);
}

int32_t VornaEngine_Network_Internal_GetPlayer()
{
    NetworkManager* manager = GetNetworkManager();
    // -1 is the answer without a manager, so scripts get a player number and no exception.
    return manager != nullptr ? manager->GetLocalPlayerID() : -1;
}

void VornaEngine_NetworkView_INTERNAL_set_viewID_VornaEngine_NetworkViewIDRef(VornaEngine_NetworkView_t* view_,
                                                                              VornaEngine_NetworkViewID_t* value_)
{
    NetworkView& view = ScriptingNative<NetworkView>(view_);
    NetworkViewID id;
    std::memcpy(&id, static_cast<const void*>(value_), sizeof id);
    view.SetViewID(id);
}

int32_t VornaEngine_NetworkView_Internal_GetOwner(VornaEngine_NetworkView_t* view_)
{
    NetworkView& view = ScriptingNative<NetworkView>(view_);
    NetworkManager* manager = GetNetworkManager();
    // As with the local player, -1 stands for no manager.
    return manager != nullptr ? manager->GetViewIDOwner(view.GetViewID()) : -1;
}

int32_t VornaEngine_NetworkView_get_group(VornaEngine_NetworkView_t* view_)
{
    return ScriptingNative<NetworkView>(view_).GetGroup();
}
void VornaEngine_NetworkView_set_group_Int32(VornaEngine_NetworkView_t* view_, int32_t group_)
{
    ScriptingNative<NetworkView>(view_).SetGroup(group_);
}

void VornaEngine_Network_Internal_AllocateViewID_VornaEngine_NetworkViewIDRef(VornaEngine_NetworkViewID_t* value_)
{
    // The default ID is written back when none can be allocated, so the script's variable is set
    // on either path. The failure is logged with ID 0, as no object belongs to it.
    NetworkViewID id;
    NetworkManager* manager = GetNetworkManager();
    if (manager == nullptr || manager->GetRole() == NetworkManager::kRoleNone)
        ErrorString("Can't allocate a view ID since no connection was started.", 0);
    else
        id = manager->AllocateViewID();
    std::memcpy(static_cast<void*>(value_), &id, sizeof id);
}

VornaEngine_Object_t* VornaEngine_Network_INTERNAL_CALL_Instantiate_VornaEngine_Object_VornaEngine_Vector3Ref_VornaEngine_QuaternionRef_Int32(
    VornaEngine_Object_t* prefab_, VornaEngine_Vector3_t* position_, VornaEngine_Quaternion_t* rotation_, int32_t group_)
{
    auto* prefab = ScriptingObjectToNative<GameObject>(reinterpret_cast<ScriptingObjectPtr>(prefab_));
    // The prefab is checked before the manager, so a null prefab gives this message whether or not
    // networking is loaded.
    if (prefab == nullptr)
        RaiseArgumentException("The prefab you want to instantiate is null.");
    Vector3f position;
    Quaternionf rotation;
    std::memcpy(&position, static_cast<const void*>(position_), sizeof position);
    std::memcpy(&rotation, static_cast<const void*>(rotation_), sizeof rotation);
    Object* clone = LoadedNetworkManager().Instantiate(*prefab, position, rotation, group_);
    // A failed instantiation answers null to the script; otherwise the clone gets its managed
    // wrapper, or the one it already has.
    return reinterpret_cast<VornaEngine_Object_t*>(clone != nullptr ? GetOrCreateManagedWrapper(clone) : nullptr);
}

bool VornaEngine_Network_Internal_Destroy_VornaEngine_NetworkViewIDRef(VornaEngine_NetworkViewID_t* viewID_)
{
    NetworkViewID id;
    std::memcpy(&id, static_cast<const void*>(viewID_), sizeof id);
    return LoadedNetworkManager().NetworkDestroy(id);
}

int32_t VornaEngine_Network_InitializeServer_Int32_Int32(int32_t connections_, int32_t listenPort_)
{
    const uint16_t port = ScriptPort(listenPort_);
    // A negative connection count is treated as 0. The script gets 0 for success and -1 for
    // failure, while a bad port or a missing manager raises.
    return LoadedNetworkManager().InitializeServer(connections_ < 0 ? 0 : connections_, port) ? 0 : -1;
}

int32_t VornaEngine_Network_Connect_String_Int32(ManagedString* host_, int32_t remotePort_)
{
    if (host_ == nullptr)
        RaiseNullReferenceException("(null)");
    // The port is checked before the manager is looked up, so a port out of range is reported
    // first.
    const uint16_t port = ScriptPort(remotePort_);
    return LoadedNetworkManager().Connect(ScriptingStringToUTF8(reinterpret_cast<ManagedObject*>(host_)), port) ? 0 : -1;
}

void VornaEngine_Network_Disconnect()
{
    // Disconnecting without a manager does nothing, so a script may call it while shutting down.
    if (NetworkManager* manager = GetNetworkManager())
        manager->Disconnect(200, false);
}

void VornaEngine_Network_Internal_RemoveRPCs_Int32(int32_t player_)
{
    LoadedNetworkManager().RemoveRPCs(player_, NetworkViewID(), 0xFFFFFFFFu);
}

void VornaEngine_Network_SetServerChecked_String(ManagedString* rpcName_)
{
    if (rpcName_ == nullptr)
        RaiseNullReferenceException("(null)");
    LoadedNetworkManager().SetServerChecked(ScriptingStringToUTF8(reinterpret_cast<ManagedObject*>(rpcName_)));
}

void VornaEngine_Ping_Internal_Start_String(VornaEngine_Ping_t* self, ManagedString* address_)
{
    // Both are tested before a measurement is made, so a raise here leaves no record without an
    // owner.
    if (self == nullptr || address_ == nullptr)
        RaiseNullReferenceException("(null)");
    const std::string address = ScriptingStringToUTF8(reinterpret_cast<ManagedObject*>(address_));
    PingTime* record = nullptr;
    if (NetworkManager* manager = GetNetworkManager())
        record = manager->Ping(address);
    else
    {
        // Nothing would measure it: it ends here, done, with its reason.
        record = new PingTime(address, 1);
        // Reason and time are set before the done mark, so the record is complete once it counts
        // as finished. The script finds isDone true, time -1 and this text as the error.
        record->SetError("The network manager is not loaded.");
        record->SetTime(-1);
        record->SetDone(true);
    }
    // The pointer stored here carries the reference that DestroyPing gives back.
    ScriptingNativePointerField(reinterpret_cast<ManagedObject*>(self)) = record;
}

bool VornaEngine_Ping_get_isDone(VornaEngine_Ping_t* self)
{
    PingTime* record = HeldPing(self);
    // A destroyed ping counts as done, so a script that waits for isDone in a loop does not wait
    // forever.
    return record == nullptr || record->GetIsDone();
}
int32_t VornaEngine_Ping_get_time(VornaEngine_Ping_t* self)
{
    PingTime* record = HeldPing(self);
    // A destroyed ping answers -1, the same time as one that could not be started.
    return record != nullptr ? record->GetTime() : -1;
}
ManagedString* VornaEngine_Ping_get_ip(VornaEngine_Ping_t* self)
{
    PingTime* record = HeldPing(self);
    return NewScriptString(record != nullptr ? record->GetAddress() : std::string());
}
ManagedString* VornaEngine_Ping_get_error(VornaEngine_Ping_t* self)
{
    PingTime* record = HeldPing(self);
    return NewScriptString(record != nullptr ? record->GetError() : std::string("The ping was destroyed."));
}
void VornaEngine_Ping_DestroyPing(VornaEngine_Ping_t* self)
{
    PingTime* record = HeldPing(self);
    // The field is cleared before the reference is released, so no getter can reach the record
    // afterwards, and a second DestroyPing finds null and does nothing.
    ScriptingNativePointerField(reinterpret_cast<ManagedObject*>(self)) = nullptr;
    if (record != nullptr)
        record->Release();
}

ManagedString* VornaEngine_MasterServer_get_ipAddress()
{
    return NewScriptString(MasterServer().GetMasterServerAddress().ToString(false));
}
void VornaEngine_MasterServer_set_ipAddress_String(ManagedString* value_)
{
    if (value_ == nullptr)
        RaiseNullReferenceException("(null)");
    MasterServerInterface& master = MasterServer();
    // The setter takes address and port together, so the present port is passed back in to keep
    // it.
    master.SetMasterServerAddress(ScriptingStringToUTF8(reinterpret_cast<ManagedObject*>(value_)),
                                  master.GetMasterServerAddress().port);
}
int32_t VornaEngine_MasterServer_get_port() { return MasterServer().GetMasterServerAddress().port; }
void VornaEngine_MasterServer_set_port_Int32(int32_t value_)
{
    // The port is checked first, so a bad value leaves the master server's address as it was. The
    // rest of the address is read and set again with the new port.
    const uint16_t port = ScriptPort(value_);
    MasterServerInterface& master = MasterServer();
    SystemAddress address = master.GetMasterServerAddress();
    address.port = port;
    master.SetMasterServerAddress(address.ToString(false), port);
}
bool VornaEngine_MasterServer_get_dedicatedServer() { return MasterServer().GetDedicatedServer(); }
void VornaEngine_MasterServer_set_dedicatedServer_Boolean(bool value_) { MasterServer().SetDedicatedServer(value_); }
int32_t VornaEngine_MasterServer_get_updateRate() { return MasterServer().GetUpdateInterval(); }
void VornaEngine_MasterServer_set_updateRate_Int32(int32_t value_) { MasterServer().SetUpdateInterval(value_); }

void VornaEngine_MasterServer_RegisterHost_String_String_String(ManagedString* gameType_, ManagedString* gameName_,
                                                                ManagedString* comment_)
{
    // Null texts are registered as empty ones, unlike the null address above, which raises.
    auto text = [](ManagedString* value) {
        return value != nullptr ? ScriptingStringToUTF8(reinterpret_cast<ManagedObject*>(value)) : std::string();
    };
    MasterServer().RegisterGameHost(text(gameType_), text(gameName_), text(comment_));
}
void VornaEngine_MasterServer_UnregisterHost() { MasterServer().UnregisterGameHost(); }
void VornaEngine_MasterServer_RequestHostList_String(ManagedString* gameType_)
{
    MasterServer().QueryHostList(
        gameType_ != nullptr ? ScriptingStringToUTF8(reinterpret_cast<ManagedObject*>(gameType_)) : std::string());
}
void VornaEngine_MasterServer_ClearHostList() { MasterServer().ClearHostList(); }

ManagedArray* VornaEngine_MasterServer_PollHostList()
{
    // The list is only read here; ClearHostList is the call that empties it. Scripts get new
    // objects at every poll, so changes they make to an entry do not reach the engine's list.
    const std::vector<HostData>& hosts = MasterServer().GetHostList();
    ManagedClass* klass = ScriptingFindClass("VornaEngine.dll", "VornaEngine", "HostData");
    ManagedClass* stringClass = ZentuGetCoreClasses().stringClass;
    ManagedArray* list = ZentuApiArrayNew(klass, static_cast<uint32_t>(hosts.size()));
    for (size_t i = 0; i < hosts.size(); ++i)
    {
        const HostData& host = hosts[i];
        ManagedObject* record = ZentuApiObjectNew(klass);
        // The native value is compared with 0 to get a real bool, since the template copies the
        // value at its own width.
        SetScriptField(record, klass, "useNat", host.nat != 0);
        SetScriptField(record, klass, "gameType", NewScriptString(host.gameType));
        SetScriptField(record, klass, "gameName", NewScriptString(host.gameName));
        SetScriptField(record, klass, "connectedPlayers", host.connectedPlayers);
        SetScriptField(record, klass, "playerLimit", host.playerLimit);
        // Each host may have several addresses, so the script's ip field gets an array of strings
        // in the order the engine lists them.
        ManagedArray* addresses = ZentuApiArrayNew(stringClass, static_cast<uint32_t>(host.ip.size()));
        for (size_t k = 0; k < host.ip.size(); ++k)
            *static_cast<ManagedString**>(ZentuArrayGetElementAddress(addresses, sizeof(ManagedString*), k)) =
                NewScriptString(host.ip[k]);
        SetScriptField(record, klass, "ip", addresses);
        SetScriptField(record, klass, "port", host.port);
        SetScriptField(record, klass, "passwordProtected", host.passwordProtected);
        SetScriptField(record, klass, "comment", NewScriptString(host.comment));
        SetScriptField(record, klass, "guid", NewScriptString(host.guid));
        *static_cast<ManagedObject**>(ZentuArrayGetElementAddress(list, sizeof(ManagedObject*), i)) = record;
    }
    return list;
}
} // namespace zentu::icall
