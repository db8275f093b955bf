// The runtime's start-up sequence on the generated class library and fixture, in its own process.
#include <cstdlib>
#include <cstring>
#include <string>
#include <thread>
#include <vector>

#include <gtest/gtest.h>

#include "Fixture.gen.h"
#include "libzentu/os/Image.h"
#include "libzentu/utils/Path.h"
#include "libzentu/vm/Class.h"
#include "libzentu/vm/CoreClasses.h"
#include "libzentu/vm/Image.h"
#include "libzentu/vm/MetadataCache.h"
#include "libzentu/vm/Runtime.h"
#include "libzentu/vm/RuntimeSettings.h"
#include "libzentu/vm/Thread.h"
#include "tests/support/FreshProcess.h"
#include "tests/support/TestFolders.h"

using namespace zentu::vm;

namespace
{

// Before start-up (in a process of its own): the directory queries with and without settings.
TEST(RuntimeStartup, DirectoriesBeforeStartUp)
{
    if (!InFreshProcess())
        return;
    // With no directory set, both are derived from the executable's folder: for /x/player they are
    // /x/Data and /x/Data/etc.
    std::string exeFolder = zentu::utils::ZentuPathGetDirectoryName(zentu::os::ZentuOsExecutablePath());
    ASSERT_FALSE(exeFolder.empty());
    EXPECT_EQ(ZentuGetDataDir(), zentu::utils::ZentuPathCombine(exeFolder, "Data"));
    EXPECT_EQ(ZentuGetConfigDir(), zentu::utils::ZentuPathCombine(ZentuGetDataDir(), "etc"));
    // A directory set explicitly replaces the derived one as it stands, with no "etc" added.
    ZentuApiSetConfigDir("/etc/zentu-config");
    EXPECT_EQ(ZentuGetConfigDir(), "/etc/zentu-config");
    // From here the configuration directory follows the data directory again: /some/data gives
    // /some/data/etc below, no longer the path set above.
    ZentuApiSetConfigDir("");
    ZentuApiSetDataDir("/some/data");
    EXPECT_EQ(ZentuGetDataDir(), "/some/data");
    EXPECT_EQ(ZentuGetConfigDir(), "/some/data/etc");
    EXPECT_STREQ(ZentuGetFrameworkVersion(), "");
}

// Shares one started runtime between its tests, because the start happens once in a process. The
// tests therefore leave the domain and its classes as they found them.
class StartedRuntime : public testing::Test
{
protected:
    static void SetUpTestSuite()
    {
        // Static, so the argument pointers stay valid for later tests that read the command line
        // back.
        static const char* const argv[] = {"/opt/game/player", "-batch"};
        // On a repeated run of the suite the runtime is already up, and a second start would only
        // print the refusal that a test below expects.
        if (ZentuRuntimeIsStarted())
            return;
        // The settings come before the start, which uses them; the data directory must name the
        // fixture's data by then.
        ZentuApiSetStartupSetting(0);
        ZentuApiSetCommandLine(2, argv);
        ZentuApiSetDataDir(ZENTU_FIXTURE_DATA_DIR);
        // Only the part after the last slash becomes the domain's friendly name: "ZENTU Root
        // Domain".
        ZentuStartRuntime("Outer/Middle/ZENTU Root Domain");
    }
};

TEST_F(StartedRuntime, EveryCoreClassIsFound)
{
    const ZentuCoreClasses& core = ZentuGetCoreClasses();
    ASSERT_NE(core.corlib, nullptr);
    EXPECT_EQ(core.corlib, ZentuGetCorlibImage());
    // The number of class members in the structure; it must change together with them.
    EXPECT_EQ(ZentuCoreClassCount(), 63);
    // Walks the structure's members as an array, so they must be adjacent pointers starting at
    // objectClass, in the same order as the names ZentuCoreClassName gives.
    const ManagedClass* const* members = &core.objectClass;
    for (int i = 0; i < ZentuCoreClassCount(); ++i)
    {
        const char* namespaze = nullptr;
        const char* name = nullptr;
        ZentuCoreClassName(i, &namespaze, &name);
        // Stops the test at a missing class, since the next lines read through the pointer.
        ASSERT_NE(members[i], nullptr) << namespaze << "." << name;
        EXPECT_STREQ(members[i]->name, name);
        EXPECT_STREQ(members[i]->namespaze, namespaze);
    }
    EXPECT_TRUE(ZentuClassLoadBits(core.stringClass) & kClassInitialized) << "String is initialised during start-up";
    EXPECT_STREQ(ZentuGetFrameworkVersion(), "2.0");
}

// Several attached threads make and initialise every class at once: each gets the same records, and
// every record it sees as initialised is complete (its vtable and hierarchy in place).
TEST_F(StartedRuntime, ClassesAreMadeAndInitialisedOnceUnderConcurrentUse)
{
    constexpr int kThreads = 4;
    int32_t count = ZentuMetadataGetTypeDefinitionCount();
    // Each thread writes only its own row here and its own counter below, so neither needs a lock.
    std::vector<std::vector<ManagedClass*>> seen(kThreads, std::vector<ManagedClass*>(static_cast<size_t>(count)));
    std::vector<int> incomplete(kThreads, 0);
    std::vector<std::thread> threads;
    for (int t = 0; t < kThreads; ++t)
        threads.emplace_back(
            [&, t]
            {
                ManagedThread* thread = ZentuThreadAttach(ZentuDomainGet());
                // With a count of 100, for example, thread 2 starts at index 26, wraps from 99 to
                // 0 and ends at 25.
                for (int32_t step = 0; step < count; ++step)
                {
                    // A stride of 1 visits every index whatever the count; the threads start at different places.
                    int32_t index = (step + t * 13) % count;
                    ManagedClass* klass = ZentuClassFromTypeDefinitionIndex(index);
                    // Generic definitions are left out of initialisation and the array check, but
                    // their records are still compared between threads.
                    if (!(ZentuClassLoadBits(klass) & kClassGenericDefinition))
                    {
                        ZentuClassInit(klass);
                        if (!klass->typeHierarchy || !klass->vtable || !klass->fields)
                            ++incomplete[t];
                        // Asked for twice: the second call must find the array class the first one
                        // gave, even while other threads ask for the same one.
                        ManagedClass* array = ZentuClassGetArrayClass(klass, 1);
                        if (ZentuClassGetArrayClass(klass, 1) != array)
                            ++incomplete[t];
                    }
                    seen[static_cast<size_t>(t)][static_cast<size_t>(index)] = klass;
                }
                ZentuThreadDetach(thread);
            });
    // The rows and counters are plain memory, so they may be read only after the joins.
    for (std::thread& thread : threads)
        thread.join();
    for (int t = 0; t < kThreads; ++t)
    {
        // Compares the class pointers index by index with thread 0's; a class made twice would
        // give two addresses for one index.
        EXPECT_EQ(seen[static_cast<size_t>(t)], seen[0]) << "thread " << t;
        EXPECT_EQ(incomplete[static_cast<size_t>(t)], 0) << "thread " << t;
    }
}

TEST_F(StartedRuntime, TheDomainAndTheMainThread)
{
    ZentuDomain* domain = ZentuDomainGet();
    ASSERT_NE(domain, nullptr);
    EXPECT_EQ(domain->domainId, 1);
    EXPECT_STREQ(domain->friendlyName, "ZENTU Root Domain");
    ASSERT_NE(domain->domain, nullptr);
    ASSERT_NE(domain->setup, nullptr);
    EXPECT_EQ(domain->domain->klass, ZentuGetCoreClasses().appDomainClass);
    EXPECT_EQ(domain->setup->klass, ZentuGetCoreClasses().appDomainSetupClass);
    // The managed AppDomain object carries the native domain's address as an integer, which links
    // the two.
    EXPECT_EQ(reinterpret_cast<System_AppDomain_t*>(domain->domain)->_mono_app_domain,
              reinterpret_cast<intptr_t>(domain));

    // This thread ran the start and made no attach call of its own, so the start must have
    // attached it.
    ManagedThread* thread = ZentuThreadCurrent();
    ASSERT_NE(thread, nullptr);
    EXPECT_TRUE(ZentuThreadIsAttached(thread));
    ASSERT_NE(domain->defaultContext, nullptr);
    EXPECT_EQ(ZentuDomainGetCurrentContext(), domain->defaultContext);
    auto* context = reinterpret_cast<System_Runtime_Remoting_Contexts_Context_t*>(domain->defaultContext);
    EXPECT_EQ(context->domain_id, 1);
    EXPECT_EQ(context->context_id, 0);

    // Nothing in this fixture sets the variable, so the test expects the start to have put it in
    // the process's environment.
    const char* serializer = std::getenv("MONO_REFLECTION_SERIALIZER");
    ASSERT_NE(serializer, nullptr);
    EXPECT_STREQ(serializer, "yes");
    int argc = 0;
    const char* const* argv = nullptr;
    ZentuGetCommandLine(&argc, &argv);
    EXPECT_EQ(argc, 2);
    EXPECT_STREQ(argv[1], "-batch");
}

TEST_F(StartedRuntime, ClassesWorkOnTheStartedRuntime)
{
    ManagedClass* dog = ZentuTypeFromIndex(zentu::gen::kType_Fixture_Dog);
    ManagedClass* animal = ZentuTypeFromIndex(zentu::gen::kType_Fixture_Animal);
    EXPECT_TRUE(ZentuIsAssignableFrom(animal, dog));
    EXPECT_TRUE(ZentuIsAssignableFrom(ZentuGetCoreClasses().objectClass, dog));
    // Going from a class to its by-value type and back must give the same record, not an equal
    // copy.
    EXPECT_EQ(ZentuClassFromType(ZentuGetCoreClasses().int32Class->byvalType), ZentuGetCoreClasses().int32Class);
}

TEST_F(StartedRuntime, ASecondStartIsRefused)
{
    ZentuDomain* domain = ZentuDomainGet();
    // Taken before the second start: an unchanged pointer afterwards shows that the set-up did not
    // run again.
    ManagedObject* context = domain->defaultContext;
    // Capture must begin before the call, because the refusal is reported only as text on stderr
    // here.
    testing::internal::CaptureStderr();
    ZentuStartRuntime("Other");
    std::string printed = testing::internal::GetCapturedStderr();
    EXPECT_EQ(printed, "zentu: the runtime is already started\n");
    EXPECT_EQ(domain->defaultContext, context);
    EXPECT_STREQ(domain->friendlyName, "ZENTU Root Domain");
}

} // namespace
