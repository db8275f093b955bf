// Script field serialization: the serialized fields of a script object (script component, scriptable
// object and the serializable classes nested in them) moved between the engine's four transfers and the
// live managed object, through command lists compiled once per class and transfer kind.
// Any thread: the main thread and the loading thread may transfer at the same time.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "Runtime/Mono/Serialization/SerializationCommands.h"

class BinaryReadTransfer;
class BinaryWriteTransfer;
class MonoScriptCache;
class PPtrRemapTransfer;
class TypeTreeTransfer;

// The entries the script component calls after its own fields, when it has a managed instance. Without
// a cache the list is built for the one call. Off the main thread the calling thread is attached to the
// runtime for the call (objects are made and callbacks run).
void TransferScriptFields(BinaryReadTransfer& transfer, ScriptingObjectPtr instance, ScriptingClassRecord klass,
                          MonoScriptCache* cache);
void TransferScriptFields(BinaryWriteTransfer& transfer, ScriptingObjectPtr instance, ScriptingClassRecord klass,
                          MonoScriptCache* cache);
void TransferScriptFields(TypeTreeTransfer& transfer, ScriptingObjectPtr instance, ScriptingClassRecord klass,
                          MonoScriptCache* cache);
void TransferScriptFields(PPtrRemapTransfer& transfer, ScriptingObjectPtr instance, ScriptingClassRecord klass,
                          MonoScriptCache* cache);

// The cache's list for the key, building and publishing the class's whole cache on first use; null
// without a cache. `depthLimitReported` is shared by the four builds so that the message comes once.
const SerializationCommandList* GetScriptCommandList(MonoScriptCache* cache, ScriptTransferKey key,
                                                     uint8_t& depthLimitReported);

struct ScriptWalkContext
{
    ScriptingClassRecord klass = nullptr;
    const CommonScriptingClasses* common = nullptr;
    int32_t depth = 0;
    ScriptTransferKey key;
};
// Appends the class's commands (base classes first) to the list.
void BuildScriptCommandList(const ScriptWalkContext& walk, SerializationCommandList& list, bool includeCallbacks);

// Off the main thread, attaches the calling thread to the runtime for the scope: the loading thread makes
// managed objects and runs the scripts' serialization callbacks while it reads. Nothing on the main thread.
class ScriptingLoadingThreadScope
{
public:
    ScriptingLoadingThreadScope();
    ~ScriptingLoadingThreadScope();
    ScriptingLoadingThreadScope(const ScriptingLoadingThreadScope&) = delete;
    ScriptingLoadingThreadScope& operator=(const ScriptingLoadingThreadScope&) = delete;

private:
    bool m_Attached = false;
};

// Frees a published cache (the MonoScriptCache's destructor).
void FreeScriptCommandCache(ScriptCommandCache* cache);

// The common classes the build compares with: the scripting manager's.
const CommonScriptingClasses* GetSerializationCommonClasses();

// One script field value given by a tool that writes data without running scripts (the content builder):
// written in the read kind's layout, in the order given, which must be the script class's serialized
// field order.
struct DeclaredScriptField
{
    enum Kind
    {
        kBool,
        kByte,
        kInt,
        kFloat,
        kDouble,
        kString,
        kFloats, // Vector2/3/4, Quaternion, Rect, Color: the floats in field order
        kObjectReference,
    };
    Kind kind = kInt;
    int64_t integer = 0;
    double real = 0;
    std::vector<float> floats;
    std::string text;
    // Object references: the referenced object's instance id (0 for none).
    int32_t instanceID = 0;
};
void WriteDeclaredScriptFields(BinaryWriteTransfer& transfer, const std::vector<DeclaredScriptField>& fields);
