// The bridge's thin layer over the started runtime, on the bridge's fixture program: the script
// assemblies, class and method look-ups, the wrapper fields and exceptions raised from native code.
#include <cstring>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "Runtime/Mono/ScriptingRuntime.h"
#include "libzentu/vm/Api.h"
#include "libzentu/vm/Exception.h"
#include "tests/Runtime/Mono/runtime/StartedRuntime.h"
#include "tests/support/LogCapture.h"

using namespace zentu::vm;

namespace
{

// The tests that don't load their own assembly list rely on the starting one, with the engine
// assembly at index 0 and ScriptFixtures.dll at index 1.
class ScriptingRuntime : public StartedScriptingRuntime
{
protected:
    static ScriptingClassRecord Scripts(const char* name)
    {
        ScriptingClassRecord klass = ScriptingFindClass("ScriptFixtures.dll", "Scripts", name);
        // ASSERT_NE works only in functions returning void, so a miss is merely recorded here and
        // the null class still goes back to the caller.
        EXPECT_NE(klass, nullptr) << name;
        return klass;
    }

    // Runs the raising call and gives the managed exception's class and message.
    template <typename Raise>
    static std::pair<std::string, std::string> Raised(Raise raise)
    {
        // Only the wrapper that carries a managed exception is caught; another C++ exception
        // passes through and fails the test.
        try
        {
            raise();
        }
        catch (const ZentuExceptionWrapper& wrapper)
        {
            auto* exception = reinterpret_cast<ZentuException*>(wrapper.ex);
            // The class is read from the thrown object itself, so the result names its actual
            // class even where a raise function fell back to another one.
            ManagedClass* klass = ZentuApiObjectGetClass(wrapper.ex);
            return {std::string(ZentuApiClassGetNamespace(klass)) + "." + ZentuApiClassGetName(klass),
                    ScriptingStringToUTF8(reinterpret_cast<ManagedObject*>(exception->message))};
        }
        // Reached when the call returns normally. The text can't equal a class name, so a raise
        // that did not happen fails the comparison.
        return {"(nothing raised)", ""};
    }
};

TEST_F(ScriptingRuntime, AssembliesKeepTheirIndexesWithEmptyAndMissingNames)
{
    // A name that is empty or can't be loaded keeps its slot with a null image. That is why
    // VornaEngine.dll stays at index 3 instead of moving up to 1.
    ScriptingLoadAssemblies({"", "ScriptFixtures.dll", "NoSuchAssembly.dll", "VornaEngine.dll"});
    ASSERT_EQ(ScriptingGetAssemblyCount(), 4);
    EXPECT_EQ(ScriptingGetAssemblyImage(0), nullptr);
    ASSERT_NE(ScriptingGetAssemblyImage(1), nullptr);
    EXPECT_EQ(ScriptingGetAssemblyImage(2), nullptr);
    ASSERT_NE(ScriptingGetAssemblyImage(3), nullptr);
    // One past the last index gives null as well, so a caller can't tell it from an empty slot by
    // the image alone.
    EXPECT_EQ(ScriptingGetAssemblyImage(4), nullptr);
    EXPECT_EQ(ScriptingGetAssemblyIndex(ScriptingGetAssemblyImage(3)), 3);
    // Slots 0 and 2 hold null images, yet a null image is not matched to them: the answer is -1,
    // not 0.
    EXPECT_EQ(ScriptingGetAssemblyIndex(nullptr), -1);
    // The engine classes live only in the first assembly, which is empty here.
    LogCapture log;
    // Passing true silences the message for a missing class. This call has to come before the one
    // without it, since the check that follows expects no lines at all.
    EXPECT_EQ(GetVornaEngineClass("VornaException", true), nullptr);
    EXPECT_EQ(log.Lines().size(), 0u);
    EXPECT_EQ(GetVornaEngineClass("VornaException"), nullptr);
    EXPECT_EQ(log.Count("Mono Class VornaException couldn't be found! This might lead to random crashes later on!"), 1);
}

TEST_F(ScriptingRuntime, ClassesAreFoundInTheCoreLibraryThenTheAssembliesInOrder)
{
    // The assembly name does not narrow the search: no loaded assembly is called "any name", and
    // the class is still found.
    ScriptingClassRecord walker = ScriptingFindClass("any name", "Scripts", "Walker");
    ASSERT_NE(walker, nullptr);
    EXPECT_STREQ(ZentuApiClassGetName(walker), "Walker");
    EXPECT_EQ(ZentuApiClassGetImage(walker), ScriptingGetAssemblyImage(1));
    ScriptingClassRecord exception = ScriptingFindClass("", "System", "Exception");
    ASSERT_NE(exception, nullptr);
    EXPECT_EQ(ZentuApiClassGetImage(exception), ZentuApiGetCorlibImage());
    EXPECT_EQ(ScriptingFindClass("", "Scripts", "Nobody"), nullptr);
    // The namespace is part of the match; Walker exists, but under Scripts.
    EXPECT_EQ(ScriptingFindClass("", "VornaEngine", "Walker"), nullptr);
    EXPECT_NE(GetVornaEngineClass("VornaException"), nullptr);
    EXPECT_EQ(GetVornaEngineClass("Walker", "Scripts", true), nullptr) << "only the first assembly is searched";
}

// Each case: class, name, count, flags -> the declaring class and parameter count found ("" for none).
TEST_F(ScriptingRuntime, MethodsAreFoundByNameCountAndKindThroughTheBaseClasses)
{
    struct Case
    {
        const char* klass;
        const char* name;
        // -1 accepts whatever number of parameters; other values must match exactly.
        int count;
        // 0 sets no restriction; otherwise 1 means instance, 2 static, 4 without parameters and 8
        // not into the base classes, combined as bits.
        int flags;
        const char* declaringClass;
        int parameters;
    };
    // A method that has the right name but fails the count or flags does not end the search. For
    // Count with 2 | 4, Runner.Count has one parameter and is passed over, then Walker.Count with
    // none is returned.
    const Case cases[] = {
        {"Runner", "Step", -1, 0, "Runner", 1},
        {"Runner", "Step", 1, 0, "Runner", 1},
        {"Runner", "Step", 0, 0, "Walker", 0}, // a parameterless one in the base class
        {"Runner", "Step", 0, 8, "", 0},       // not into the base class
        {"Runner", "Step", 2, 0, "", 0},
        {"Runner", "Count", -1, 1, "", 0}, // both are static
        {"Runner", "Count", -1, 2, "Runner", 1},
        {"Runner", "Count", -1, 2 | 4, "Walker", 0},
        {"Runner", "Step", -1, 4, "Walker", 0},
        {"Runner", "Turn", 1, 1, "Runner", 1},
        {"Walker", "Turn", 1, 1, "Walker", 1},
        {"Runner", "Jump", 2, 1, "Walker", 2}, // inherited only
        {"Runner", "Jump", -1, 2, "", 0},
        {"Walker", "Sprint", -1, 0, "", 0}, // declared by the derived class only
        {"Runner", "Missing", -1, 0, "", 0},
    };
    for (const Case& c : cases)
    {
        // All cases share the same checks, so this puts the failing case's class, method, count
        // and flags into the failure message.
        SCOPED_TRACE(std::string(c.klass) + "." + c.name + " count " + std::to_string(c.count) + " flags " +
                     std::to_string(c.flags));
        ScriptingMethod found = ScriptingFindMethod(Scripts(c.klass), c.name, c.count, c.flags);
        if (*c.declaringClass == '\0')
        {
            EXPECT_TRUE(found.IsNull());
            continue;
        }
        // Ends the whole test on a miss, so later cases don't run; the lines after it need a
        // method to ask about.
        ASSERT_FALSE(found.IsNull());
        EXPECT_EQ(found.flag, 0);
        EXPECT_STREQ(ZentuApiMethodGetName(found.method), c.name);
        EXPECT_STREQ(ZentuApiClassGetName(ZentuApiMethodGetClass(found.method)), c.declaringClass);
        EXPECT_EQ(ZentuApiMethodGetParamCount(found.method), static_cast<uint32_t>(c.parameters));
    }
    // A null class gives a null method, so the result of a failed class look-up can be passed
    // straight in.
    EXPECT_TRUE(ScriptingFindMethod(nullptr, "Step").IsNull());
}

TEST_F(ScriptingRuntime, WrapperFieldsAreTheFirstTwoFieldsAfterTheHeader)
{
    ManagedObject* walker = ZentuApiObjectNew(Scripts("Walker"));
    ASSERT_NE(walker, nullptr);
    EXPECT_EQ(ScriptingObjectGetInstanceID(walker), 0);
    EXPECT_EQ(ScriptingObjectGetCachedPtr(walker), nullptr);
    // A made-up address that is only stored and compared, never dereferenced.
    auto* native = reinterpret_cast<Object*>(0x1234560);
    ScriptingObjectSetInstanceID(walker, -42);
    ScriptingObjectSetCachedPtr(walker, native);
    // On a 64-bit build the object header is two pointers, 2 * 8 = 16 bytes, so the four-byte id
    // sits at 16. The pointer after it needs eight-byte alignment and goes to 24, not 20.
    EXPECT_EQ(ZentuApiFieldGetOffset(ZentuApiClassGetFieldFromName(Scripts("Walker"), "m_InstanceID")), 16);
    int32_t id;
    void* pointer;
    // Reads the raw bytes past the accessors: a setter and getter sharing the same wrong offset
    // would agree with each other but not with this.
    std::memcpy(&id, reinterpret_cast<char*>(walker) + 16, sizeof id);
    std::memcpy(&pointer, reinterpret_cast<char*>(walker) + 24, sizeof pointer);
    EXPECT_EQ(id, -42);
    EXPECT_EQ(pointer, native);
    EXPECT_EQ(ScriptingObjectGetInstanceID(walker), -42);
    EXPECT_EQ(ScriptingObjectGetCachedPtr(walker), native);
    EXPECT_EQ(ScriptingObjectGetInstanceID(nullptr), 0);
    EXPECT_EQ(ScriptingObjectGetCachedPtr(nullptr), nullptr);
}

TEST_F(ScriptingRuntime, ExceptionsRaisedFromNativeCodeCarryTheirClassAndMessage)
{
    using Result = std::pair<std::string, std::string>;
    EXPECT_EQ(Raised([] { RaiseNullReferenceException("no %s at %d", "target", 7); }),
              Result("System.NullReferenceException", "no target at 7"));
    EXPECT_EQ(Raised([] { RaiseArgumentException("bad %s", "size"); }), Result("System.ArgumentException", "bad size"));
    EXPECT_EQ(Raised([] { RaiseVornaExceptionFormat("%d frames", 3); }),
              Result("VornaEngine.VornaException", "3 frames"));
    // With no object to describe, the exception has an empty message, unlike the argument check
    // below, which gives "(null)".
    EXPECT_EQ(Raised([] { RaiseNullReferenceForObject(nullptr); }), Result("System.NullReferenceException", ""));
    EXPECT_EQ(Raised([] { ScriptingCheckArgumentNotNull(static_cast<int*>(nullptr)); }),
              Result("System.NullReferenceException", "(null)"));
    int value = 5;
    // A pointer that isn't null comes back unchanged, so the check can wrap an argument where it
    // is used.
    EXPECT_EQ(ScriptingCheckArgumentNotNull(&value), &value);

    // A message longer than the buffer is cut to 5119 bytes.
    std::string longText(6000, 'x');
    Result cut = Raised([&] { RaiseArgumentException("%s", longText.c_str()); });
    // 6000 characters go through "%s" and 5119 remain, which with the terminating zero makes 5120
    // bytes. The rest is dropped and the exception is raised as usual.
    EXPECT_EQ(cut.second, std::string(5119, 'x'));
}

TEST_F(ScriptingRuntime, WithoutTheEngineAssemblyTheVornaExceptionIsTheCoreException)
{
    // The engine's classes are searched in the first assembly only, and that slot is empty here,
    // so VornaException can't be found. The raise then falls back to System.Exception and still
    // formats its message.
    ScriptingLoadAssemblies({"", "ScriptFixtures.dll"});
    EXPECT_EQ(Raised([] { RaiseVornaExceptionFormat("lost %s", "class"); }),
              std::make_pair(std::string("System.Exception"), std::string("lost class")));
}

TEST_F(ScriptingRuntime, StringsConvertToUTF8)
{
    // Null converts to the same empty text as an empty string, so a caller that must tell them
    // apart has to check the pointer first.
    EXPECT_EQ(ScriptingStringToUTF8(nullptr), "");
    // Eight bytes of UTF-8 become five UTF-16 units in the managed string, as the two- and
    // three-byte characters take one unit each; converting back must restore the same eight bytes.
    ManagedString* text = ZentuApiStringNew("B\xC3\xA4r \xE2\x82\xAC");
    EXPECT_EQ(ScriptingStringToUTF8(reinterpret_cast<ManagedObject*>(text)), "B\xC3\xA4r \xE2\x82\xAC");
}

} // namespace
