// Every call the engine makes into script code: an argument block of at most ten arguments and an
// invocation that runs the method through the runtime's invoke, keeps a thrown managed exception and
// logs it against the engine object concerned. A managed exception never unwinds into engine code.
// A checked invocation of a method that was not found is never called (the runtime's invoke needs a method
// record); a plain invocation of a null method returns null without calling.
#pragma once

#include <cstddef>
#include <cstdint>
#include <string>

#include "Runtime/Mono/ScriptingRuntime.h"
#include "libzentu/vm/Class.h"
#include "libzentu/vm/Exception.h"

namespace zentu::vm
{
struct ManagedArray;
}

// What the log needs of a managed exception.
struct ScriptingExceptionLogInfo
{
    std::string message;
    std::string processedStackTrace;
    std::string stackTrace;
    int errorNum = 0;
    std::string file;
    int line = -1;
};

// The message and traces of a managed exception: through StackTraceUtility's
// ExtractStringFromExceptionInternal when the engine script library has it, else from the exception's own
// class, message and recorded frames.
void ScriptingExceptionToLogInfo(ScriptingObjectPtr exception, ScriptingExceptionLogInfo& info);
// Logs an exception entry (mode 0x20104) with the instance id; the prefix goes before the message line only.
void LogManagedException(ScriptingObjectPtr exception, int32_t instanceID, const char* prefix = "");

// Whether the method is an instance method of a reference type with code, no parameters, no result and
// nothing generic: such a method can be called straight through its code pointer
// (ScriptingInvokeDirectNoArgs), as the update passes call Update, LateUpdate and FixedUpdate.
bool ScriptingIsDirectNoArgsCall(const ScriptingMethod& method);
// Calls such a method on `object` as ScriptingInvocationNoArgs would: a thrown managed exception is caught,
// logged with the instance id and answered with false. The method must pass ScriptingIsDirectNoArgsCall.
inline bool ScriptingInvokeDirectNoArgs(const ScriptingMethod& method, ScriptingObjectPtr object, int32_t instanceID)
{
    // The signature every void instance method's code has: the instance, then the method record.
    using Code = void (*)(void*, const zentu::vm::ZentuMethod*);
    try
    {
        reinterpret_cast<Code>(method.method->methodPointer)(object, method.method);
        return true;
    }
    catch (const zentu::vm::ZentuExceptionWrapper& wrapper)
    {
        LogManagedException(wrapper.ex, instanceID);
        return false;
    }
}

class ScriptingArguments
{
public:
    static constexpr int kMaxArguments = 10;

    enum Kind
    {
        kBoolean = 0,
        kInt = 1,
        kFloat = 2,
        kString = 3,
        kObject = 4,
        kStruct = 5,
        kArray = 6,
        kInt64 = 8,
    };

    void AddBoolean(bool value);
    void AddInt(int32_t value);
    void AddFloat(float value);
    void AddInt64(int64_t value);
    void AddString(const char* utf8);
    void AddObject(ScriptingObjectPtr object);
    void AddArray(zentu::vm::ManagedArray* array);
    void AddStructPointer(void* address);

    void* GetArgument(int index) const { return m_Pointers[index]; }
    int GetKind(int index) const { return m_Kinds[index]; }
    int GetCount() const { return m_Count; }
    void** GetPointers() { return m_Pointers; }
    void TruncateToParameterCount(const ScriptingMethod& method);
    bool MatchesParameterCount(const ScriptingMethod& method) const;

private:
    // Refuses an eleventh argument (logged) instead of writing past the block.
    bool Reserve();
    void AddPointer(void* pointer, Kind kind);
    void AddInline(const void* value, size_t size, Kind kind);

    // One 8-byte slot per argument, so an Int64 never overlaps its neighbours.
    uint64_t m_Inline[kMaxArguments] = {};
    void* m_Pointers[kMaxArguments] = {};
    int32_t m_Kinds[kMaxArguments] = {};
    int32_t m_Count = 0;
};

class ScriptingInvocationNoArgs
{
public:
    ScriptingInvocationNoArgs() = default;
    explicit ScriptingInvocationNoArgs(const ScriptingMethod& method) : method(method) {}
    ScriptingInvocationNoArgs(const zentu::vm::ZentuMethod* record, uint8_t flag) : method{record, flag} {}

    // Runs the method on the target. A thrown exception is kept, logged unless logException is off,
    // handed back through the out parameter, and the result is null.
    virtual ScriptingObjectPtr Invoke(ScriptingObjectPtr* exception);
    virtual bool Check() { return true; }

    ScriptingObjectPtr InvokeNoExceptionOut();
    // Null without calling when Check fails.
    ScriptingObjectPtr InvokeChecked();
    // For methods returning System.Boolean: false when an exception was thrown.
    bool InvokeForBool(ScriptingObjectPtr* exception);
    bool InvokeForBoolNoExceptionOut();

    ScriptingMethod method;
    ScriptingObjectPtr object = nullptr;
    int32_t objectInstanceIDContextForException = 0;
    void* classContext = nullptr;
    uint8_t flag = 1;
    uint8_t logException = 1;
    ScriptingObjectPtr exception = nullptr;

protected:
    ScriptingObjectPtr InvokeWith(void** arguments, ScriptingObjectPtr* exceptionOut);
};

class ScriptingInvocation : public ScriptingInvocationNoArgs
{
public:
    ScriptingInvocation() = default;
    explicit ScriptingInvocation(const ScriptingMethod& method) : ScriptingInvocationNoArgs(method) {}
    // The first method of that name in the class or its bases, any parameter count.
    ScriptingInvocation(const char* assemblyName, const char* nameSpace, const char* className, const char* methodName);
    ScriptingInvocation(ScriptingClassRecord klass, const char* methodName);

    ScriptingObjectPtr Invoke(ScriptingObjectPtr* exception) override;
    bool Check() override;
    void TruncateArguments() { arguments.TruncateToParameterCount(method); }

    ScriptingArguments arguments;
};
