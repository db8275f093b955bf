// The script side of the peer networking (NetworkBindings.cpp): arriving remote procedure calls run on the
// first script of the view's game object whose method of the call's name carries the RPC attribute, its
// parameters decoded by their declared types (bool, Int32, float, string, NetworkPlayer, NetworkViewID,
// Vector3, Quaternion, NetworkMessageInfo, and one-dimensional arrays of the value types and bytes; string
// arrays and other types do not match). RegisterNetworkScriptCalls installs the invoker and the RPC-name
// registration with the network manager. Main thread.
#pragma once

#include <cstdint>
#include <string>

#include "Runtime/Mono/ScriptingRuntime.h"
#include "Runtime/Multiplayer/RPCArguments.h"

class BitStream;
class Component;
class StatePacker;
class GameObject;
class MonoBehaviour;
class Object;
struct NetworkMessageInfo;
namespace zentu::vm
{
struct ManagedArray;
}


// -1 error (logged), 0 not in this script, 1 found (the method handed out).
int FindRPCMethod(Object& component, const char* name, ScriptingMethod& method, int32_t viewInstanceID);
// Decodes the parameters at the stream's read position and runs the method; true when it ran without a
// managed exception.
bool UnpackAndInvokeRPC(MonoBehaviour& script, const ScriptingMethod& method, BitStream& stream,
                        const NetworkMessageInfo& info, int32_t viewInstanceID);
// The first script that has the method and runs it; errors are logged with the view's instance id.
bool InvokeRPCOnGameObject(GameObject& gameObject, const char* name, BitStream& stream, const NetworkMessageInfo& info,
                           int32_t viewInstanceID);
// The sending side's encoding of a script's arguments (NetworkView.RPC); false with the reason for a type a
// call cannot carry.
bool EncodeRPCArgumentsForTest(zentu::vm::ManagedArray* args, BitStream& stream, std::string& error);

// Tells every script of a networked instantiation's hierarchy (depth first, components in order) through its
// OnNetworkInstantiate (NetworkMessageInfo), the view ID left unassigned; a missing script is reported.
void CallOnNetworkInstantiate(GameObject& root, const NetworkMessageInfo& info);

// The state of an observed script: its OnSerializeNetworkView (BitStream, NetworkMessageInfo) run with a
// script BitStream bound to the packer for the call only, on an active script with an instance. Answers the
// packer's changed flag when writing, its ok flag when reading.
bool SerializeScriptState(Component& script, StatePacker& packer, const NetworkMessageInfo& info);

void RegisterNetworkScriptCalls();
