/*
 * Runs script methods for the engine and turns whatever they throw into log entries. Arguments are
 * collected in a fixed block of pointers, which an invocation hands to the runtime together with
 * the method and target. Both kinds of invocation end in InvokeWith, which catches the exception
 * through an out parameter, keeps it and, if wanted, passes it to LogManagedException. That
 * function extracts message and trace, writes the log entry and forwards the same text to the log
 * callback. Argument counts are compared with the method only by Check, so a plain Invoke relies
 * on its caller for that.
 */
#include "Runtime/Mono/Bridge/ScriptingInvocation.h"

#include <cstdio>
#include <cstring>

#include "Runtime/Log/Log.h"
#include "Runtime/Mono/Bridge/ScriptingManager.h"
#include "Runtime/Mono/Bridge/ScriptingStackTrace.h"
#include "libzentu/vm/Api.h"
#include "libzentu/vm/Class.h"
#include "libzentu/vm/ZentuType.h"
#include "libzentu/vm/Exception.h"
#include "libzentu/vm/Invoke.h"
#include "libzentu/vm/Object.h"

using namespace zentu::vm;

namespace
{

constexpr uint32_t kManagedExceptionMode = 0x20104;
const char* const kNoFileText = "currently not available on zentu";

const CommonScriptingClasses* CurrentCommonClasses()
{
    ScriptingManager* manager = GetScriptingManagerPtr();
    return manager ? &manager->GetCommonClasses() : nullptr;
}

std::string ClassFullName(ManagedClass* klass)
{
    std::string nameSpace = ZentuApiClassGetNamespace(klass);
    return nameSpace.empty() ? ZentuApiClassGetName(klass) : nameSpace + "." + ZentuApiClassGetName(klass);
}

// The exception's recorded frames, innermost first, one "Namespace.Class:Method ()" line each.
std::string FramesOf(ZentuException* exception)
{
    std::string text;
    ManagedArray* trace = exception->trace;
    const uint32_t count = trace ? ZentuApiArrayLength(trace) : 0;
    // The elements are read in place, directly behind the array header.
    auto* frames =
        trace ? reinterpret_cast<const ZentuMethod* const*>(reinterpret_cast<char*>(trace) + sizeof(ManagedArray))
              : nullptr;
    // Walks from the last element to the first. The test comes before the decrement, so a count of
    // 0 ends at once without wrapping; a count of 3 visits 2, 1, 0.
    for (uint32_t i = count; i-- > 0;)
    {
        const ZentuMethod* frame = frames[i];
        if (frame == nullptr)
            continue;
        text += ClassFullName(ZentuApiMethodGetClass(frame)) + ":" + ZentuApiMethodGetName(frame) + " ()\n";
    }
    return text;
}

} // namespace

void ScriptingExceptionToLogInfo(ScriptingObjectPtr exception, ScriptingExceptionLogInfo& info)
{
    const CommonScriptingClasses* classes = CurrentCommonClasses();
    std::string message;
    std::string raw;
    if (classes && !classes->extractStringFromExceptionInternal.IsNull())
    {
        ManagedString* messageOut = nullptr;
        ManagedString* traceOut = nullptr;
        // The exception is passed as the reference itself, while the two out parameters are passed
        // as addresses of local string pointers for the method to fill.
        void* arguments[] = {exception, &messageOut, &traceOut};
        ManagedObject* thrown = nullptr;
        ZentuRuntimeInvoke(classes->extractStringFromExceptionInternal.method, nullptr, arguments, &thrown);
        if (thrown != nullptr)
        {
            ErrorString("Couldn't extract exception string from exception (another exception of class '" +
                        std::string(ZentuApiClassGetName(ZentuApiObjectGetClass(thrown))) +
                        "' was thrown while processing the stack trace)");
            // Leaves info as the caller gave it. LogManagedException then still writes an entry,
            // with just its prefix as the message.
            return;
        }
        message = messageOut ? ScriptingStringToUTF8(reinterpret_cast<ManagedObject*>(messageOut)) : info.message;
        raw = ScriptingStringToUTF8(reinterpret_cast<ManagedObject*>(traceOut));
    }
    else
    {
        // Without the engine script library's helper: the exception's class and message, and its frames.
        auto* managed = reinterpret_cast<ZentuException*>(exception);
        // Builds "Namespace.Class: text", or the class name alone when the exception has no
        // message text.
        message = ClassFullName(ZentuApiObjectGetClass(exception));
        const std::string text = ScriptingStringToUTF8(reinterpret_cast<ManagedObject*>(managed->message));
        if (!text.empty())
            message += ": " + text;
        raw = FramesOf(managed);
    }
    std::string processed;
    // The raw trace is kept beside the processed one, since the log entry takes both.
    ScriptingPostprocessStackTrace(raw, processed);
    info.message = message;
    info.processedStackTrace = processed;
    info.stackTrace = raw;
    info.errorNum = 0;
    info.file = kNoFileText;
    info.line = -1;
}

void LogManagedException(ScriptingObjectPtr exception, int32_t instanceID, const char* prefix)
{
    ScriptingExceptionLogInfo info;
    ScriptingExceptionToLogInfo(exception, info);
    // Added after the extraction, so the prefix shows up in the log entry and the callback message
    // but not in the traces.
    if (prefix != nullptr && *prefix != '\0')
        info.message = prefix + info.message;
    FormatLogMessage(info.message.c_str(), info.processedStackTrace.c_str(), info.stackTrace.c_str(), info.errorNum,
                     info.file.c_str(), info.line, kManagedExceptionMode, instanceID, 0);
    ScriptingForwardToLogCallback(info.message.c_str(), info.processedStackTrace, kManagedExceptionMode);
}

bool ScriptingArguments::Reserve()
{
    if (m_Count < kMaxArguments)
        return true;
    ErrorString("Scripting arguments: more than 10 arguments; the argument is dropped");
    return false;
}

void ScriptingArguments::AddPointer(void* pointer, Kind kind)
{
    if (!Reserve())
        return;
    // The three writes share one index, and the count grows last. Values arrive here as the
    // address of their inline slot, references as themselves.
    m_Pointers[m_Count] = pointer;
    m_Kinds[m_Count] = kind;
    ++m_Count;
}

void ScriptingArguments::AddInline(const void* value, size_t size, Kind kind)
{
    // Checked here as well as in AddPointer, because the copy below would otherwise write past
    // m_Inline before AddPointer could refuse.
    if (!Reserve())
        return;
    std::memcpy(&m_Inline[m_Count], value, size);
    // The stored pointer aims into this object, so the block has to stay in place until the call
    // is made. AddPointer advances the count, which keeps slot and pointer at the same index.
    AddPointer(&m_Inline[m_Count], kind);
}

void ScriptingArguments::AddBoolean(bool value)
{
    // Widened to four bytes, so the slot holds a full 0 or 1.
    const int32_t bit = value ? 1 : 0;
    AddInline(&bit, sizeof bit, kBoolean);
}
void ScriptingArguments::AddInt(int32_t value) { AddInline(&value, sizeof value, kInt); }
void ScriptingArguments::AddFloat(float value) { AddInline(&value, sizeof value, kFloat); }
void ScriptingArguments::AddInt64(int64_t value) { AddInline(&value, sizeof value, kInt64); }
void ScriptingArguments::AddString(const char* utf8) { AddPointer(ZentuApiStringNew(utf8), kString); }
void ScriptingArguments::AddObject(ScriptingObjectPtr object) { AddPointer(object, kObject); }
void ScriptingArguments::AddArray(ManagedArray* array) { AddPointer(array, kArray); }
// Only the address is kept: the struct must outlive the invocation, and the method works on the
// caller's memory.
void ScriptingArguments::AddStructPointer(void* address) { AddPointer(address, kStruct); }

void ScriptingArguments::TruncateToParameterCount(const ScriptingMethod& method)
{
    if (method.IsNull())
        return;
    const int parameters = static_cast<int>(ZentuApiMethodGetParamCount(method.method));
    // Only lowers the count; the dropped pointers stay in the block. Three arguments for a
    // one-parameter method become one, while three for a four-parameter method stay three and fail
    // a later Check.
    if (parameters < m_Count)
        m_Count = parameters;
}

// A missing method matches no argument list, so a checked invocation of it calls nothing.
bool ScriptingArguments::MatchesParameterCount(const ScriptingMethod& method) const
{
    return !method.IsNull() && static_cast<int>(ZentuApiMethodGetParamCount(method.method)) == m_Count;
}

bool ScriptingIsDirectNoArgsCall(const ScriptingMethod& method)
{
    constexpr uint16_t kMethodStatic = 0x0010;
    const zentu::vm::ZentuMethod* record = method.method;
    // The direct call supplies just an instance and the method record, so anything needing more is
    // turned away here and has to go through a normal invocation.
    if (record == nullptr || record->methodPointer == nullptr || record->parametersCount != 0 ||
        (record->flags & kMethodStatic) != 0 || record->bits != 0 || record->rgctxData != nullptr ||
        record->klass == nullptr || zentu::vm::ZentuClassIsValueType(record->klass))
        return false;
    const zentu::vm::ZentuType* result = record->returnType;
    return result != nullptr && zentu::vm::ZentuTypeGetKind(result) == zentu::vm::kZentuTypeVoid &&
           !zentu::vm::ZentuTypeIsByRef(result);
}

// The out pointer must not be null: it is cleared first and read after the call to tell a thrown
// exception from a method that returned null.
ScriptingObjectPtr ScriptingInvocationNoArgs::InvokeWith(void** arguments, ScriptingObjectPtr* exceptionOut)
{
    *exceptionOut = nullptr;
    // A method that was not found is not called (the runtime's invoke needs a method record).
    if (method.IsNull())
        return nullptr;
    ManagedObject* result = ZentuRuntimeInvoke(method.method, object, arguments, exceptionOut);
    if (*exceptionOut == nullptr)
        return result;
    // This member is not reset by a later successful call, so the outcome of a single call has to
    // be judged by exceptionOut.
    exception = *exceptionOut;
    if (logException)
        LogManagedException(exception, objectInstanceIDContextForException);
    return nullptr;
}

ScriptingObjectPtr ScriptingInvocationNoArgs::Invoke(ScriptingObjectPtr* exceptionOut)
{
    return InvokeWith(nullptr, exceptionOut);
}

ScriptingObjectPtr ScriptingInvocationNoArgs::InvokeNoExceptionOut()
{
    ScriptingObjectPtr thrown = nullptr;
    // Invoke is virtual, so a ScriptingInvocation still passes its arguments from here. A thrown
    // exception remains readable in the exception member.
    return Invoke(&thrown);
}

ScriptingObjectPtr ScriptingInvocationNoArgs::InvokeChecked() { return Check() ? InvokeNoExceptionOut() : nullptr; }

bool ScriptingInvocationNoArgs::InvokeForBool(ScriptingObjectPtr* exceptionOut)
{
    ScriptingObjectPtr result = Invoke(exceptionOut);
    if (*exceptionOut != nullptr || result == nullptr)
        return false;
    // The result is a boxed Boolean, whose one-byte value lies directly behind the object header.
    // The checks above have ruled out a null result, which counts as false.
    return *(reinterpret_cast<const uint8_t*>(result) + sizeof(ManagedObject)) != 0;
}

bool ScriptingInvocationNoArgs::InvokeForBoolNoExceptionOut()
{
    ScriptingObjectPtr thrown = nullptr;
    return InvokeForBool(&thrown);
}

ScriptingInvocation::ScriptingInvocation(const char* assemblyName, const char* nameSpace, const char* className,
                                         const char* methodName)
    : ScriptingInvocationNoArgs(FindScriptingMethod(assemblyName, nameSpace, className, methodName))
{
}

ScriptingInvocation::ScriptingInvocation(ScriptingClassRecord klass, const char* methodName)
    : ScriptingInvocationNoArgs(ScriptingFindMethod(klass, methodName))
{
}

ScriptingObjectPtr ScriptingInvocation::Invoke(ScriptingObjectPtr* exceptionOut)
{
    // Only the pointers are handed over, not their count, so a mismatch with the method's
    // parameters goes unnoticed unless Check ran first.
    return InvokeWith(arguments.GetPointers(), exceptionOut);
}

bool ScriptingInvocation::Check()
{
    // The counts must be equal: two arguments for a one-parameter method fail until
    // TruncateArguments has cut them to one.
    return ScriptingInvocationNoArgs::Check() && arguments.MatchesParameterCount(method);
}
