// Runtime start-up: the settings written before it, the directory queries, the core class table and
// the start-up sequence that brings up the metadata, the collector, the domain and the main thread.
//
// Start-up (`ZentuStartRuntime`) in order: metadata pools, start-up callbacks (the generated one registers the
// metadata cache), `ZentuReadMetadataHeaderOrExit` ("zentu: cannot start: ..." and exit 1 on a missing, stale or
// damaged file), the collector, the thread list, the core class table (63 classes of "mscorlib.dll"),
// `System.String`, the domain with the main thread attached, the last-error slot, "GC Finalizer", string literals
// and generic methods, "MONO_REFLECTION_SERIALIZER", the default context. A second call prints "zentu: the runtime
// is already started" and does nothing. Shut-down (`ZentuRuntimeShutdown`), once, on the main thread before exit:
// the registered steps (last registered first), the socket polling thread, both thread pools (queued work dropped,
// later work refused) and the finalizer, each wait bounded by the caller's time-out; nothing may run managed code
// afterwards. (The runtime used to live until the process ended while its threads ran managed code during static
// destruction.)
#include "libzentu/vm/Runtime.h"

#include <atomic>
#include <cstdio>
#include <cstring>
#include <mutex>
#include <string>
#include <vector>

#include "libzentu/os/Environment.h"
#include "libzentu/os/Image.h"
#include "libzentu/os/Thread.h"
#include "libzentu/utils/Path.h"
#include "libzentu/utils/StartupCallbacks.h"
#include "libzentu/vm/Class.h"
#include "libzentu/vm/CoreClasses.h"
#include "libzentu/vm/InternalCalls.h"
#include "libzentu/vm/GarbageCollector.h"
#include "libzentu/vm/Image.h"
#include "libzentu/vm/MetadataCache.h"
#include "libzentu/vm/Object.h"
#include "libzentu/vm/RuntimeSettings.h"
#include "libzentu/vm/Thread.h"
#include "libzentu/vm/Shutdown.h"
#include "libzentu/vm/ThreadPool.h"

namespace zentu::vm
{
namespace
{

struct Settings
{
    int startupSetting = 0;
    int argc = 0;
    const char* const* argv = nullptr;
    std::string configDir;
    std::string dataDir;
    std::string dataDirFromArguments;
    bool dataDirFromArgumentsComputed = false;
    const char* frameworkVersion = "";
    std::atomic<bool> started{false};
};

Settings& S()
{
    static Settings* settings = new Settings();
    return *settings;
}

struct CoreClassName
{
    const char* namespaze;
    const char* name;
    ManagedClass* ZentuCoreClasses::*member;
};

using C = ZentuCoreClasses;
constexpr CoreClassName kCoreClasses[] = {
    {"System", "Object", &C::objectClass},
    {"System", "Void", &C::voidClass},
    {"System", "Boolean", &C::booleanClass},
    {"System", "Byte", &C::byteClass},
    {"System", "SByte", &C::sbyteClass},
    {"System", "Int16", &C::int16Class},
    {"System", "UInt16", &C::uint16Class},
    {"System", "Int32", &C::int32Class},
    {"System", "UInt32", &C::uint32Class},
    {"System", "UIntPtr", &C::uintPtrClass},
    {"System", "IntPtr", &C::intPtrClass},
    {"System", "Int64", &C::int64Class},
    {"System", "UInt64", &C::uint64Class},
    {"System", "Single", &C::singleClass},
    {"System", "Double", &C::doubleClass},
    {"System", "Char", &C::charClass},
    {"System", "String", &C::stringClass},
    {"System", "Enum", &C::enumClass},
    {"System", "Array", &C::arrayClass},
    {"System", "Delegate", &C::delegateClass},
    {"System", "MulticastDelegate", &C::multicastDelegateClass},
    {"System.Runtime.Remoting.Messaging", "AsyncResult", &C::asyncResultClass},
    {"System", "MonoAsyncCall", &C::monoAsyncCallClass},
    {"System.Threading", "ManualResetEvent", &C::manualResetEventClass},
    {"System", "Type", &C::typeClass},
    {"System", "MonoType", &C::monoTypeClass},
    {"System.Threading", "Thread", &C::threadClass},
    {"System", "AppDomain", &C::appDomainClass},
    {"System", "AppDomainSetup", &C::appDomainSetupClass},
    {"System.Reflection", "FieldInfo", &C::fieldInfoClass},
    {"System.Reflection", "MethodInfo", &C::methodInfoClass},
    {"System.Reflection", "PropertyInfo", &C::propertyInfoClass},
    {"System.Reflection", "EventInfo", &C::eventInfoClass},
    {"System.Reflection", "MonoEventInfo", &C::monoEventInfoClass},
    {"System.Text", "StringBuilder", &C::stringBuilderClass},
    {"System.Diagnostics", "StackFrame", &C::stackFrameClass},
    {"System.Diagnostics", "StackTrace", &C::stackTraceClass},
    {"System", "TypedReference", &C::typedReferenceClass},
    {"System.Collections.Generic", "IList`1", &C::genericIListClass},
    {"System.Collections.Generic", "ICollection`1", &C::genericICollectionClass},
    {"System.Collections.Generic", "IEnumerable`1", &C::genericIEnumerableClass},
    {"System", "Nullable`1", &C::nullableClass},
    {"System", "Version", &C::versionClass},
    {"System.Globalization", "CultureInfo", &C::cultureInfoClass},
    {"System.Reflection", "Assembly", &C::assemblyClass},
    {"System.Reflection", "AssemblyName", &C::assemblyNameClass},
    {"System", "MonoEnumInfo", &C::enumInfoClass},
    {"System.Reflection", "MonoField", &C::monoFieldClass},
    {"System.Reflection", "MonoMethod", &C::monoMethodClass},
    {"System.Reflection", "MonoMethodInfo", &C::monoMethodInfoClass},
    {"System.Reflection", "MonoPropertyInfo", &C::monoPropertyInfoClass},
    {"System.Reflection", "ParameterInfo", &C::parameterInfoClass},
    {"System.Reflection", "Module", &C::moduleClass},
    {"System.Reflection.Emit", "UnmanagedMarshal", &C::unmanagedMarshalClass},
    {"System.Reflection", "Pointer", &C::pointerClass},
    {"System", "Exception", &C::exceptionClass},
    {"System", "SystemException", &C::systemExceptionClass},
    {"System", "ArgumentException", &C::argumentExceptionClass},
    {"System", "MarshalByRefObject", &C::marshalByRefObjectClass},
    {"System.Threading", "WaitHandle", &C::waitHandleClass},
    {"System.Runtime.InteropServices", "SafeHandle", &C::safeHandleClass},
    {"System.Globalization", "SortKey", &C::sortKeyClass},
    {"System.Reflection", "CustomAttributeData", &C::customAttributeDataClass},
};
static_assert(sizeof(kCoreClasses) / sizeof(kCoreClasses[0]) == 63, "the core class table has 63 classes");

} // namespace

const char* ZentuDomainFriendlyNameFrom(const char* domainName)
{
    const char* name = domainName ? domainName : "";
    if (const char* slash = std::strrchr(name, '/'))
        name = slash + 1;
    size_t length = std::strlen(name);
    auto* copy = static_cast<char*>(ZentuMetadataCalloc(length + 1, 1));
    std::memcpy(copy, name, length);
    return copy;
}

namespace
{

// The first instance field that AppDomain adds to MarshalByRefObject: the address of the domain record.
void StoreDomainPointer(ManagedObject* appDomain, ZentuDomain* domain)
{
    ManagedClass* klass = appDomain->klass;
    ZentuClassSetupFields(klass);
    for (uint16_t i = 0; i < klass->fieldCount; ++i)
    {
        const ZentuField& field = klass->fields[i];
        if (ZentuTypeGetAttrs(field.type) & 0x50)
            continue;
        *reinterpret_cast<ZentuDomain**>(reinterpret_cast<uint8_t*>(appDomain) + field.offset) = domain;
        return;
    }
}

} // namespace

// ---- settings ----

void ZentuApiSetStartupSetting(int value) { S().startupSetting = value; }
int ZentuGetStartupSetting() { return S().startupSetting; }

void ZentuApiSetCommandLine(int argc, const char* const* argv)
{
    S().argc = argc;
    S().argv = argv;
}

void ZentuGetCommandLine(int* argc, const char* const** argv)
{
    if (argc)
        *argc = S().argc;
    if (argv)
        *argv = S().argv;
}

void ZentuApiSetConfigDir(const char* path) { S().configDir = path ? path : ""; }
void ZentuApiSetDataDir(const char* path) { S().dataDir = path ? path : ""; }

std::string ZentuGetConfigDir()
{
    if (!S().configDir.empty())
        return S().configDir;
    return utils::ZentuPathCombine(ZentuGetDataDir(), "etc");
}

std::string ZentuGetDataDir()
{
    Settings& s = S();
    if (!s.dataDir.empty())
        return s.dataDir;
    std::string exe = os::ZentuOsExecutablePath();
    if (!exe.empty())
        return utils::ZentuPathCombine(utils::ZentuPathGetDirectoryName(exe), "Data");
    if (s.argc > 0 && s.argv && s.argv[0])
    {
        if (!s.dataDirFromArgumentsComputed)
        {
            s.dataDirFromArguments = utils::ZentuPathGetDirectoryName(s.argv[0]);
            s.dataDirFromArgumentsComputed = true;
        }
        return s.dataDirFromArguments;
    }
    return std::string();
}

const char* ZentuGetFrameworkVersion() { return S().frameworkVersion; }

// ---- core class table ----

ZentuCoreClasses& ZentuGetCoreClasses()
{
    static ZentuCoreClasses table{};
    return table;
}

void ZentuCoreClassesLoad()
{
    ZentuCoreClasses& table = ZentuGetCoreClasses();
    table = ZentuCoreClasses{};
    const ZentuAssembly* corlib = ZentuAssemblyLoad("mscorlib.dll");
    table.corlib = ZentuAssemblyGetImage(corlib);
    if (!table.corlib)
        return;
    for (const CoreClassName& entry : kCoreClasses)
        table.*entry.member = ZentuClassFromName(table.corlib, entry.namespaze, entry.name);
}

int ZentuCoreClassCount() { return static_cast<int>(sizeof(kCoreClasses) / sizeof(kCoreClasses[0])); }

void ZentuCoreClassName(int index, const char** namespaze, const char** name)
{
    *namespaze = kCoreClasses[index].namespaze;
    *name = kCoreClasses[index].name;
}

// ---- start-up ----

bool ZentuRuntimeIsStarted() { return S().started.load(std::memory_order_acquire); }

// The process locale stays "C": native code never reads or writes numbers in the user's locale, and the
// managed current culture comes from the locale variables themselves (ZentuOsLocaleName).
void ZentuStartRuntime(const char* domainName)
{
    ZentuRuntimeStartupSequence(domainName, "v2.0.50727");
}

void ZentuRuntimeStartupSequence(const char* domainName, const char*)
{
    // A second start would remake the domain and the core table under running code: refused.
    if (S().started.exchange(true))
    {
        std::fprintf(stderr, "zentu: the runtime is already started\n");
        return;
    }
    // 1. The OS layer needs no initialisation on this platform. 2.-3.
    ZentuMetadataPoolsCreate();
    S().frameworkVersion = "2.0";
    // 4. The registration callbacks hand over the generated tables.
    os::ZentuOsThreadGetOrCreateCurrent();
    utils::ZentuRunStartupCallbacks(nullptr);
    // Native modules register before the runtime starts; what is still missing is listed.
    ZentuReportInternalCallsWithoutNative();
    // 5.-7. Metadata (stops the process when the file is missing or damaged), collector, thread list.
    ZentuReadMetadataHeaderOrExit();
    ZentuGcStart();
    ZentuThreadInitialize();
    // 8. The reflection caches are made on first use.
    // 9.-10.
    ZentuCoreClassesLoad();
    if (ManagedClass* string = ZentuGetCoreClasses().stringClass)
        ZentuClassInit(string);
    // 11.-13. The domain, the main managed thread and the domain's objects.
    ZentuDomain* domain = ZentuDomainGet();
    if (ZentuThreadGetClass())
        ZentuThreadAttach(domain);
    if (ManagedClass* setupClass = ZentuGetCoreClasses().appDomainSetupClass)
        domain->setup = ZentuObjectAllocate(setupClass);
    if (ManagedClass* domainClass = ZentuGetCoreClasses().appDomainClass)
    {
        domain->domain = ZentuObjectAllocate(domainClass);
        StoreDomainPointer(domain->domain, domain);
    }
    domain->domainId = 1;
    domain->friendlyName = ZentuDomainFriendlyNameFrom(domainName);
    // 14.-16.
    ZentuLastErrorInitialize();
    ZentuFinalizerThreadSetDomain(domain);
    ZentuFinalizerThreadStart();
    ZentuInitStringLiteralsAndGenericMethods();
    // 17.
    ZentuThreadPoolStart();
    // 18.-19.
    os::ZentuOsSetEnv("MONO_REFLECTION_SERIALIZER", "yes");
    ZentuDomainSetCurrentContext(ZentuDomainCreateDefaultContext(domain));
}

// ---- shut-down ----

namespace
{
struct ShutdownSteps
{
    std::mutex mutex;
    std::vector<ZentuShutdownStep> steps;
    bool done = false;
};
ShutdownSteps& Steps()
{
    // Never destroyed: steps may be added while the process exits.
    static auto* steps = new ShutdownSteps();
    return *steps;
}
} // namespace

void ZentuRuntimeAddShutdownStep(ZentuShutdownStep step)
{
    ShutdownSteps& registry = Steps();
    std::lock_guard<std::mutex> lock(registry.mutex);
    if (step != nullptr)
        registry.steps.push_back(step);
}

bool ZentuRuntimeShutdown(int32_t timeoutMs)
{
    ShutdownSteps& registry = Steps();
    std::vector<ZentuShutdownStep> steps;
    {
        std::lock_guard<std::mutex> lock(registry.mutex);
        if (registry.done || !ZentuRuntimeIsStarted())
            return true;
        registry.done = true;
        steps.assign(registry.steps.rbegin(), registry.steps.rend());
    }
    bool ended = true;
    // Producers of work first, then the pools that run it, then the finalizers.
    for (ZentuShutdownStep step : steps)
        ended = step(timeoutMs) && ended;
    ended = ZentuSocketPollingThreadStop(timeoutMs) && ended;
    ended = ZentuThreadPoolShutdown(timeoutMs) && ended;
    ended = ZentuFinalizerThreadStop(timeoutMs) && ended;
    return ended;
}

} // namespace zentu::vm
