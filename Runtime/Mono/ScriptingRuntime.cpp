#include "Runtime/Mono/ScriptingRuntime.h"

#include <cstdio>
#include <cstring>

#include "Platform/NumberText/NumberText.h"
#include "Runtime/Log/Log.h"
#include "libzentu/utils/Unicode.h"
#include "libzentu/vm/Api.h"
#include "libzentu/vm/Object.h"
#include "libzentu/vm/Runtime.h"
#include "libzentu/vm/RuntimeSettings.h"

using namespace zentu::vm;

namespace
{

constexpr size_t kExceptionMessageBuffer = 5120;

// Changed only while the script assemblies load (main thread); read by class look-ups without a lock.
std::vector<ScriptingImagePtr>& AssemblyImages()
{
    static std::vector<ScriptingImagePtr> images;
    return images;
}

[[noreturn]] void RaiseFromImage(ScriptingImagePtr image, const char* nameSpace, const char* name, const char* format,
                                 va_list args)
{
    char message[kExceptionMessageBuffer];
    CLocaleVsnprintf(message, sizeof message, format, args);
    ZentuApiRaiseException(ZentuApiExceptionFromNameMessage(image, nameSpace, name, message));
}

} // namespace

bool StartScriptingRuntime(const char* configFolder, const char* dataFolder, int argc, const char* const* argv)
{
    // The engine's generated internal-call list registers here once it exists.
    ZentuApiSetCommandLine(argc, argv);
    ZentuApiSetConfigDir(configFolder);
    ZentuApiSetDataDir(dataFolder);
    ZentuStartRuntime("ZENTU Root Domain");
    return true;
}

bool ScriptingRuntimeIsStarted() { return ZentuRuntimeIsStarted(); }

void ScriptingAddInternalCall(const char* name, ZentuMethodPointer function)
{
    ZentuApiAddInternalCall(name, function);
}

bool ScriptingMethodMatchesFilter(const ZentuMethod* method, int filterFlags)
{
    return MethodMatchesFilter(filterFlags, ZentuApiMethodIsInstance(method),
                               static_cast<int>(ZentuApiMethodGetParamCount(method)));
}

void ScriptingLoadAssemblies(const std::vector<std::string>& assemblyNames)
{
    std::vector<ScriptingImagePtr>& images = AssemblyImages();
    images.assign(assemblyNames.size(), nullptr);
    for (size_t i = 0; i < assemblyNames.size(); ++i)
    {
        if (assemblyNames[i].empty())
            continue;
        images[i] = ZentuApiAssemblyGetImage(ZentuApiDomainAssemblyOpen(ZentuApiDomainGet(), assemblyNames[i].c_str()));
    }
}

ScriptingImagePtr ScriptingGetAssemblyImage(int index)
{
    const std::vector<ScriptingImagePtr>& images = AssemblyImages();
    return index >= 0 && static_cast<size_t>(index) < images.size() ? images[static_cast<size_t>(index)] : nullptr;
}

int ScriptingGetAssemblyIndex(ScriptingImagePtr image)
{
    const std::vector<ScriptingImagePtr>& images = AssemblyImages();
    for (size_t i = 0; i < images.size(); ++i)
        if (image != nullptr && images[i] == image)
            return static_cast<int>(i);
    return -1;
}

int ScriptingGetAssemblyCount() { return static_cast<int>(AssemblyImages().size()); }

ScriptingMethod ScriptingFindMethod(ScriptingClassRecord klass, const char* name, int argumentCount, int filterFlags)
{
    for (ScriptingClassRecord current = klass; current != nullptr && name != nullptr;
         current = ZentuApiClassGetParent(current))
    {
        void* iter = nullptr;
        while (const ZentuMethod* method = ZentuApiClassGetMethods(current, &iter))
        {
            if (std::strcmp(ZentuApiMethodGetName(method), name) != 0)
                continue;
            if (argumentCount != -1 && ZentuApiMethodGetParamCount(method) != static_cast<uint32_t>(argumentCount))
                continue;
            if (ZentuApiMethodIsGeneric(method) && !ZentuApiMethodIsInflated(method))
                continue;
            if (MethodFilterIsSet(filterFlags) && !ScriptingMethodMatchesFilter(method, filterFlags))
                continue;
            return ScriptingMethodFromRecord(method);
        }
        if (filterFlags & kMethodFilterNoBaseClassSearch)
            break;
    }
    return {};
}

ScriptingClassRecord ScriptingFindClass(const char*, const char* nameSpace, const char* name)
{
    if (ScriptingClassRecord klass = ZentuApiClassFromName(ZentuApiGetCorlibImage(), nameSpace, name))
        return klass;
    for (ScriptingImagePtr image : AssemblyImages())
        if (image != nullptr)
            if (ScriptingClassRecord klass = ZentuApiClassFromName(image, nameSpace, name))
                return klass;
    return nullptr;
}

ScriptingClassRecord GetVornaEngineClass(const char* name, const char* nameSpace, bool optional)
{
    ScriptingImagePtr image = ScriptingGetAssemblyImage(0);
    ScriptingClassRecord klass = image != nullptr ? ZentuApiClassFromName(image, nameSpace, name) : nullptr;
    if (klass == nullptr && !optional)
    {
        char message[512];
        std::snprintf(message, sizeof message,
                      "Mono Class %s couldn't be found! This might lead to random crashes later on!", name);
        ErrorString(message);
    }
    return klass;
}

ScriptingClassRecord GetVornaEngineClass(const char* name, bool optional)
{
    return GetVornaEngineClass(name, "VornaEngine", optional);
}

void RaiseManagedException(const char* nameSpace, const char* name, const char* format, va_list args)
{
    RaiseFromImage(ZentuApiGetCorlibImage(), nameSpace, name, format, args);
}

void RaiseVornaExceptionFormatV(const char* format, va_list args)
{
    // Without a first script assembly carrying the class there is nothing to make it from: the core
    // library's System.Exception carries the message instead of a crash on a missing class.
    ScriptingImagePtr image = ScriptingGetAssemblyImage(0);
    if (image != nullptr && ZentuApiClassFromName(image, "VornaEngine", "VornaException") != nullptr)
        RaiseFromImage(image, "VornaEngine", "VornaException", format, args);
    RaiseFromImage(ZentuApiGetCorlibImage(), "System", "Exception", format, args);
}

void RaiseVornaExceptionFormat(const char* format, ...)
{
    va_list args;
    va_start(args, format);
    RaiseVornaExceptionFormatV(format, args);
}

void RaiseNullReferenceException(const char* format, ...)
{
    va_list args;
    va_start(args, format);
    RaiseManagedException("System", "NullReferenceException", format, args);
}

void RaiseArgumentException(const char* format, ...)
{
    va_list args;
    va_start(args, format);
    RaiseManagedException("System", "ArgumentException", format, args);
}

void RaiseSecurityException(const char* format, ...)
{
    va_list args;
    va_start(args, format);
    RaiseManagedException("System.Security", "SecurityException", format, args);
}

void RaiseNullReferenceForObject(ScriptingObjectPtr) { RaiseNullReferenceException("%s", ""); }

std::string ScriptingStringToUTF8(ManagedObject* managedString)
{
    if (managedString == nullptr)
        return std::string();
    auto* string = reinterpret_cast<ManagedString*>(managedString);
    return zentu::utils::ZentuUtf16ToUtf8(ZentuApiStringChars(string), ZentuApiStringLength(string));
}

ScriptingClassRecord GetScriptingObjectClass(ScriptingObjectPtr object, const void*)
{
    return object != nullptr ? ZentuApiObjectGetClass(object) : nullptr;
}

ScriptingClassRecord GetScriptingClassOfSystemType(ScriptingObjectPtr type, const void*)
{
    if (type == nullptr)
        return nullptr;
    const ZentuType* record;
    std::memcpy(&record, reinterpret_cast<const unsigned char*>(type) + sizeof(ManagedObject), sizeof record);
    return ZentuApiClassFromType(record);
}

int GetScriptingMethodParameterCount(ScriptingMethod method, const void*)
{
    return method.method != nullptr ? static_cast<int>(ZentuApiMethodGetParamCount(method.method)) : 0;
}

const ZentuType* GetScriptingMethodParameterType(ScriptingMethod method, int index, const void* context)
{
    if (index < 0 || index >= GetScriptingMethodParameterCount(method, context))
        return nullptr;
    return ZentuApiMethodGetParam(method.method, static_cast<uint32_t>(index));
}
