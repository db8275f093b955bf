// StackTraceUtility: one line per managed frame ("Namespace.Class:Method (ParamTypes) (at file:line)"),
// the message and traces of an exception chain, and the clean-up of a trace text for the console.
#include "scripts/engine/Diagnostics/DiagnosticsText.h"

#include "libzentu/vm/Api.h"
#include "libzentu/vm/Exception.h"
#include "libzentu/vm/Reflection.h"

using zentu::vm::ManagedArray;
using zentu::vm::ManagedObject;
using zentu::vm::ManagedString;
using zentu::vm::ZentuMethod;
using namespace engine::diagnostics;

namespace
{

using StackTrace = System::Diagnostics::StackTrace;
using StackFrame = System::Diagnostics::StackFrame;
using MethodBase = System::Reflection::MethodBase;

// The fixed texts of frame lines and exception texts.
constexpr const char* kNamespaceSeparator = ".";
constexpr const char* kMethodSeparator = ":";
constexpr const char* kParameterOpening = " (";
constexpr const char* kParameterSeparator = ", ";
constexpr const char* kClosing = ")";
constexpr const char* kLocationOpening = " (at ";
// Frames of the logging class itself never carry a location.
constexpr const char* kNoLocationClass = "Debug";
constexpr const char* kNoLocationNamespace = "VornaEngine";
constexpr const char* kRethrowMarker = "Rethrow as ";
constexpr const char* kNullArgumentMessage = "The exception to describe is null.";
constexpr const char* kWrongTypeMessage = "The object to describe is not an exception.";

// Frames of the class library and of the engine's own logging, in the order they are tried.
constexpr const char* kSystemPrefixes[] = {
    "System.",
    "Mono.",
    "VornaEngine.Debug:",
    "VornaEngine.StackTraceUtility:",
    "VornaEngine.UnhandledExceptionHandler:",
    "VornaEngine.Application:CallLogCallback",
};

// The post-processing texts.
constexpr const char* kDropMarker = "(native frame)";
constexpr const char* kEndMarker = "VornaEngine.EngineInternal:";
constexpr const char* kCutMarker = " (at ";
constexpr const char* kDropIfContained[] = {
    "(managed-to-native wrapper)",
    "(native-to-managed wrapper)",
    "(delegate-invoke wrapper)",
};
constexpr const char* kBracketOpening = "[";
constexpr const char* kBracketClosing = "]";
constexpr const char* kOffsetOpening = "[0x";
constexpr const char* kFramePrefix = "at ";
constexpr const char* kRemovedText = " in <no file>:0";
// Five characters: replaced by the location opening, with the closing text appended to the line.
constexpr const char* kNativeLocationMarker = " --> ";

// The method record behind a reflection method object; null for any other member.
const ZentuMethod* MethodRecord(MethodBase* method)
{
    if (auto* ordinary = IsInst_System_Reflection_MonoMethod(method))
        return reinterpret_cast<const ZentuMethod*>(ordinary->mhandle);
    if (auto* constructor = IsInst_System_Reflection_MonoCMethod(method))
        return reinterpret_cast<const ZentuMethod*>(constructor->mhandle);
    return nullptr;
}

ManagedString* Name(void* member) { return static_cast<System::Reflection::MemberInfo*>(member)->Name(); }

ManagedString* ProjectFolder() { return Statics_VornaEngine_StackTraceUtility()->projectFolder; }

// One frame line, or nothing when the frame has no method or the method no declaring type. The class
// library's frames have no file getters; their fields are read as they are.
void AppendFrame(Builder* builder, MethodBase* method, ManagedString* fileName, int32_t lineNumber)
{
    if (method == nullptr)
        return;
    System::Type* type = method->DeclaringType();
    if (type == nullptr)
        return;
    ManagedString* nameSpace = type->Namespace();
    if (!System::String::IsNullOrEmpty(nameSpace))
    {
        Append(builder, nameSpace);
        Append(builder, kNamespaceSeparator);
    }
    ManagedString* typeName = Name(type);
    Append(builder, typeName);
    Append(builder, kMethodSeparator);
    Append(builder, Name(method));
    Append(builder, kParameterOpening);
    if (const ZentuMethod* record = MethodRecord(method))
    {
        const uint32_t count = zentu::vm::ZentuApiMethodGetParamCount(record);
        for (uint32_t i = 0; i < count; ++i)
        {
            if (i > 0)
                Append(builder, kParameterSeparator);
            ManagedObject* parameterType =
                zentu::vm::ZentuReflectionGetTypeObject(zentu::vm::ZentuApiMethodGetParam(record, i));
            Append(builder, Name(parameterType));
        }
    }
    Append(builder, kClosing);
    const bool noLocationClass = Equals(typeName, kNoLocationClass) && Equals(nameSpace, kNoLocationNamespace);
    if (!System::String::IsNullOrEmpty(fileName) && !noLocationClass)
    {
        Append(builder, kLocationOpening);
        ManagedString* folder = ProjectFolder();
        if (folder != nullptr && Str(fileName)->StartsWith(folder))
            fileName = Str(fileName)->Substring(Length(folder), Length(fileName) - Length(folder));
        Append(builder, fileName);
        Append(builder, kMethodSeparator);
        Call_System_Text_StringBuilder_Append_Int32(builder, lineNumber);
        Append(builder, kClosing);
    }
    Append(builder, kLineEnd);
}

bool IsFrameOf(ManagedArray* frames, int32_t i, const ZentuMethod* own)
{
    StackFrame* frame = ElementsOf<StackFrame*>(frames)[i];
    return frame != nullptr && frame->methodBase != nullptr && MethodRecord(frame->methodBase) == own;
}

// The current thread's stack from the frame out of the calling method `own` on: its own frame and any
// inner ones (the class library's stack trace takes no frame count, and the frames of helpers the method
// calls may precede its own) are skipped; without a frame of its own, the innermost frame is. A return
// address is named by the method whose code starts nearest below it, so a helper the compiler placed
// right after the method reads as a second frame of the method itself: the whole run of its frames is
// skipped, not only the first.
StackTrace* CurrentStackOutside(const ZentuMethod* own)
{
    StackTrace* trace = New_System_Diagnostics_StackTrace();
    ManagedArray* frames = trace->frames;
    const int32_t count = frames ? static_cast<int32_t>(frames->length) : 0;
    int32_t skip = count > 0 ? 1 : 0;
    for (int32_t i = 0; i < count; ++i)
    {
        if (IsFrameOf(frames, i, own))
        {
            while (i + 1 < count && IsFrameOf(frames, i + 1, own))
                ++i;
            skip = i + 1;
            break;
        }
    }
    ManagedArray* rest = zentu::vm::ZentuArrayNewFromElementClass(
        zentu::vm::ZentuTypeFromIndex(zentu::gen::kType_System_Diagnostics_StackFrame), count - skip);
    for (int32_t i = skip; i < count; ++i)
        ElementsOf<StackFrame*>(rest)[i - skip] = ElementsOf<StackFrame*>(frames)[i];
    trace->frames = rest;
    return trace;
}

// The exception's own trace text: its frames innermost first, one frame line each. (The class library's
// exception has no trace text of its own; the runtime records the frames, outermost first.)
ManagedString* ExceptionStackTrace(System::Exception* exception)
{
    ManagedArray* ips = exception->trace_ips;
    if (ips == nullptr)
        return nullptr;
    Builder* builder = New_System_Text_StringBuilder();
    for (int32_t i = static_cast<int32_t>(ips->length); i-- > 0;)
    {
        const auto* record = reinterpret_cast<const ZentuMethod*>(ElementsOf<intptr_t>(ips)[i]);
        if (record == nullptr)
            continue;
        auto* method = reinterpret_cast<MethodBase*>(
            zentu::vm::ZentuReflectionGetMethodObject(record, zentu::vm::ZentuApiMethodGetClass(record)));
        AppendFrame(builder, method, nullptr, 0);
    }
    return Call_System_Text_StringBuilder_ToString(builder);
}

bool StartsWith(ManagedString* line, const char* prefix) { return Str(line)->StartsWith(Text(prefix)); }
bool Contains(ManagedString* line, const char* text) { return Str(line)->Contains(Text(text)); }
ManagedString* Replace(ManagedString* line, ManagedString* oldValue, ManagedString* newValue)
{
    return Str(line)->Replace(oldValue, newValue);
}

} // namespace

void VornaEngine_StackTraceUtility_ctor(VornaEngine::StackTraceUtility* self, const ZentuMethod*)
{
    Call_System_Object_ctor(self);
}

void VornaEngine_StackTraceUtility_cctor(const ZentuMethod*)
{
    Statics_VornaEngine_StackTraceUtility()->projectFolder = Text("");
}

void VornaEngine_StackTraceUtility_SetProjectFolder_String(ManagedString* folder_, const ZentuMethod*)
{
    Statics_VornaEngine_StackTraceUtility()->projectFolder = folder_;
}

ManagedString* VornaEngine_StackTraceUtility_ExtractStackTrace(const ZentuMethod* method)
{
    return VornaEngine::StackTraceUtility::FormatStackTrace(CurrentStackOutside(method));
}

bool VornaEngine_StackTraceUtility_IsSystemFrameLine_String(ManagedString* line_, const ZentuMethod*)
{
    for (const char* prefix : kSystemPrefixes)
        if (StartsWith(zentu::gen::NotNull(line_), prefix))
            return true;
    return false;
}

ManagedString* VornaEngine_StackTraceUtility_FormatStackTrace_System_Diagnostics_StackTrace(StackTrace* stackTrace_,
                                                                                            const ZentuMethod*)
{
    Builder* builder = New_System_Text_StringBuilder();
    // The count is read again on every pass, as the frames are the trace's own.
    for (int32_t i = 0; i < stackTrace_->FrameCount(); ++i)
    {
        StackFrame* frame = stackTrace_->GetFrame(i);
        MethodBase* method = frame->GetMethod();
        AppendFrame(builder, method, frame->fileName, frame->lineNumber);
    }
    return Call_System_Text_StringBuilder_ToString(builder);
}

ManagedString* VornaEngine_StackTraceUtility_ExtractStringFromException_Object(ManagedObject* exception_,
                                                                               const ZentuMethod*)
{
    ManagedString* message = nullptr;
    ManagedString* stackTrace = nullptr;
    VornaEngine::StackTraceUtility::ExtractStringFromExceptionInternal(exception_, &message, &stackTrace);
    return Concat({message, Text(kLineEnd), stackTrace});
}

void VornaEngine_StackTraceUtility_ExtractStringFromExceptionInternal_Object_StringRef_StringRef(
    ManagedObject* exceptiono_, ManagedString** message_, ManagedString** stackTrace_, const ZentuMethod* method)
{
    if (exceptiono_ == nullptr)
        RaiseArgument(kNullArgumentMessage);
    auto* exception = IsInst_System_Exception(exceptiono_);
    if (exception == nullptr)
        RaiseArgument(kWrongTypeMessage);

    ManagedString* outerTrace = ExceptionStackTrace(exception);
    Builder* builder = New_System_Text_StringBuilder();
    ManagedString* message = Text("");
    ManagedString* trace = Text("");
    for (System::Exception* e = exception; e != nullptr; e = e->inner_exception)
    {
        ManagedString* own = e == exception ? outerTrace : ExceptionStackTrace(e);
        // A trace the class library gives as null (an exception never thrown) counts as empty.
        trace = System::String::IsNullOrEmpty(trace) ? own : Concat({own, Text(kLineEnd), trace});
        ManagedString* text = TypeName(e);
        // The class library's exception keeps its message in its field (it has no Message property).
        ManagedString* eMessage = e->message;
        if (eMessage != nullptr && Length(Str(eMessage)->Trim()) > 0)
            text = Concat({text, Text(kTypeMessageSeparator), eMessage});
        message = text;
        if (e->inner_exception != nullptr)
            trace = Concat({Text(kRethrowMarker), text, Text(kLineEnd), trace});
    }
    Append(builder, Concat({trace, Text(kLineEnd)}));
    Append(builder, VornaEngine::StackTraceUtility::FormatStackTrace(CurrentStackOutside(method)));
    *message_ = message;
    *stackTrace_ = Call_System_Text_StringBuilder_ToString(builder);
}

ManagedString* VornaEngine_StackTraceUtility_PostprocessStacktrace_String_Boolean(ManagedString* oldString_,
                                                                                  bool strip_, const ZentuMethod*)
{
    if (oldString_ == nullptr)
        return Text("");
    ManagedArray* lines = Call_System_String_Split_CharArray(Str(oldString_), Chars(u'\n'));
    const int32_t count = static_cast<int32_t>(lines->length);
    for (int32_t i = 0; i < count; ++i)
        ElementsOf<ManagedString*>(lines)[i] = Str(ElementsOf<ManagedString*>(lines)[i])->Trim();
    Builder* builder = New_System_Text_StringBuilder();
    for (int32_t j = 0; j < count; ++j)
    {
        ManagedString* line = ElementsOf<ManagedString*>(lines)[j];
        if (Length(line) == 0 || line->chars[0] == u'\n' || StartsWith(line, kDropMarker))
            continue;
        if (strip_)
        {
            if (StartsWith(line, kEndMarker))
                break;
            if (j < count - 1 && VornaEngine::StackTraceUtility::IsSystemFrameLine(line))
            {
                if (VornaEngine::StackTraceUtility::IsSystemFrameLine(ElementsOf<ManagedString*>(lines)[j + 1]))
                    continue;
                const int32_t cut = Call_System_String_IndexOf_String(Str(line), Text(kCutMarker));
                if (cut >= 0)
                    line = Str(line)->Substring(0, cut);
            }
        }
        bool drop = false;
        for (const char* marker : kDropIfContained)
            drop = drop || Contains(line, marker);
        if (strip_ && StartsWith(line, kBracketOpening) && Str(line)->EndsWith(Text(kBracketClosing)))
            drop = true;
        if (drop)
            continue;
        if (StartsWith(line, kFramePrefix))
            line = Str(line)->Substring(3, Length(line) - 3);
        const int32_t opening = Call_System_String_IndexOf_String(Str(line), Text(kOffsetOpening));
        if (opening >= 0)
        {
            const int32_t closing = IndexOf(line, kBracketClosing, opening);
            if (closing > opening)
                line = Concat(
                    {Str(line)->Substring(0, opening), Str(line)->Substring(closing + 1, Length(line) - closing - 1)});
        }
        line = Replace(line, Text(kRemovedText), Text(""));
        // An empty project folder is refused here, by the string replacement.
        line = Replace(line, ProjectFolder(), Text(""));
        line = Replace(line, Text("\\"), Text("/"));
        const int32_t marker = LastIndexOf(line, kNativeLocationMarker);
        if (marker >= 0)
            line = Concat({Str(line)->Substring(0, marker), Text(kLocationOpening),
                           Str(line)->Substring(marker + 5, Length(line) - marker - 5), Text(kClosing)});
        Append(builder, line);
        Append(builder, kLineEnd);
    }
    return Call_System_Text_StringBuilder_ToString(builder);
}
