// Platform invoke: resolving native functions by library and entry point, string, string-array and
// character-array marshalling, delegates to function pointers, the delegate initialiser and the
// wait-handle routines.
#include <cstring>
#include <string>

#include <gtest/gtest.h>

#include "Fixture.gen.h"
#include "libzentu/os/Environment.h"
#include "libzentu/os/Handle.h"
#include "libzentu/utils/Unicode.h"
#include "libzentu/vm/Class.h"
#include "libzentu/vm/Exception.h"
#include "libzentu/vm/MetadataCache.h"
#include "libzentu/vm/Object.h"
#include "libzentu/vm/PlatformInvoke.h"
#include "tests/libzentu/vm/FixtureRuntime.h"

// The file's own names, kept apart from the other test files of its batch.
namespace vm_platform_invoke_tests
{

using namespace zentu::vm;
using namespace zentu::gen;

namespace
{

// Runs the platform invoke layer on a real native library, zlib, and on real managed strings,
// arrays and delegates. Resolving turns a library and an entry point name into a function pointer
// or a managed exception naming both. The marshalling tests convert data, look at the raw native
// bytes and hand the native memory back through the layer's own free routines. Small helpers build
// managed text and turn a raised exception into a pair of strings that can be compared in one
// step.
class PlatformInvokeTest : public testing::Test
{
protected:
    // Static, so the runtime is started once for the suite and not before each test; the tests
    // share its state.
    static void SetUpTestSuite() { zentu::test::StartFixtureRuntime(); }
};

// A null string becomes visible text, so a failed comparison tells a null message from an empty
// one.
std::string Text(ManagedString* s)
{
    return s ? zentu::utils::ZentuUtf16ToUtf8(s->chars, s->length) : std::string("<null>");
}

ManagedString* Managed(const std::u16string& text)
{
    return ZentuStringNewUtf16(text.data(), static_cast<int32_t>(text.size()));
}

// The class name and message of the managed exception `f` raises; empty when it raises none.
template <typename F>
std::pair<std::string, std::string> Raised(F f)
{
    try
    {
        f();
    }
    catch (const ZentuExceptionWrapper& wrapper)
    {
        // Name and message are copied into C++ strings here, so nothing managed has to outlive the
        // handler.
        return {ZentuExceptionGetClassName(wrapper.ex), Text(reinterpret_cast<ZentuException*>(wrapper.ex)->message)};
    }
    // Gives a pair of two empty strings, which cannot equal an expected exception.
    return {};
}

ManagedClass* Core(const char* namespaze, const char* name) { return ZentuClassFromName(nullptr, namespaze, name); }

TEST_F(PlatformInvokeTest, ResolvesByExactNameAndWithoutTheDllEnding)
{
    struct Case
    {
        const char* library;
        const char* entry;
    };
    // "z.dll" exists only as "libz.so": found once the ending is dropped and the prefix added.
    for (const Case& c : {Case{"libz.so.1", "zlibVersion"}, Case{"z.dll", "zlibVersion"}, Case{"z", "crc32"}})
    {
        const ZentuPlatformInvokeDescriptor descriptor{c.library, c.entry};
        void* function = ZentuPlatformInvokeResolve(&descriptor);
        ASSERT_NE(function, nullptr) << c.library;
        // Only zlibVersion takes no arguments and returns text, so only it is called through this
        // cast; for crc32 a non-null pointer is enough.
        if (std::strcmp(c.entry, "zlibVersion") == 0)
        {
            // Calling it shows that the pointer really is the function asked for: zlib 1.x reports
            // a version text that starts with '1'.
            EXPECT_EQ(reinterpret_cast<const char* (*)()>(function)()[0], '1') << c.library;
        }
    }
}

TEST_F(PlatformInvokeTest, MissingLibraryOrEntryPointRaisesWithBothNamesAndIsNotCached)
{
    const ZentuPlatformInvokeDescriptor noLibrary{"no_such_library_42", "f"};
    EXPECT_EQ(Raised([&] { ZentuPlatformInvokeResolve(&noLibrary); }),
              std::make_pair(std::string("DllNotFoundException"),
                             std::string("Unable to load DLL 'no_such_library_42': The specified module could not "
                                         "be found.")));
    // The library itself can be loaded, so the failure is that of the entry point. The message
    // gives the library as the descriptor writes it, not the file name that was found in the end.
    const ZentuPlatformInvokeDescriptor noEntry{"z.dll", "no_such_entry"};
    const auto expected = std::make_pair(std::string("EntryPointNotFoundException"),
                                         std::string("Unable to find an entry point named 'no_such_entry' in "
                                                     "'z.dll'."));
    EXPECT_EQ(Raised([&] { ZentuPlatformInvokeResolve(&noEntry); }), expected);
    // A failure is not remembered: the same descriptor fails the same way again.
    EXPECT_EQ(Raised([&] { ZentuPlatformInvokeResolve(&noEntry); }), expected);
}

TEST_F(PlatformInvokeTest, StringsTravelAsUtf8BothWaysAndNullStaysNull)
{
    // "Grüße €": 7 characters, 11 UTF-8 bytes (ü, ß two each, € three).
    char* native = ZentuPlatformInvokeMarshalStringToCString(Managed(u"Gr\u00fc\u00dfe \u20ac"));
    ASSERT_NE(native, nullptr);
    EXPECT_EQ(std::strlen(native), 11u);
    // The literal is split because a hex escape takes as many hex digits as follow, and the 'e'
    // after \x9f would be read as one of them.
    EXPECT_STREQ(native, "Gr\xc3\xbc\xc3\x9f"
                         "e \xe2\x82\xac");
    ManagedString* back = ZentuPlatformInvokeMarshalCStringToString(native);
    ASSERT_NE(back, nullptr);
    // The length counts UTF-16 units again, 7, and not the 11 bytes of the native text.
    EXPECT_EQ(back->length, 7);
    EXPECT_EQ(back->chars[2], u'\u00fc');
    EXPECT_EQ(back->chars[6], u'\u20ac');
    // The native copy belongs to the caller and is released only after the conversion back has
    // read it.
    ZentuPlatformInvokeMarshalFree(native);

    EXPECT_EQ(ZentuPlatformInvokeMarshalStringToCString(nullptr), nullptr);
    EXPECT_EQ(ZentuPlatformInvokeMarshalCStringToString(nullptr), nullptr);
    // Freeing null is allowed, so a caller can free the result of a null string without a check.
    ZentuPlatformInvokeMarshalFree(nullptr);
}

TEST_F(PlatformInvokeTest, StringArraysEndInNullAndNullElementsStayNull)
{
    ManagedClass* stringClass = Core("System", "String");
    ManagedArray* strings = ZentuArrayNewFromElementClass(stringClass, 3);
    auto** elements = static_cast<ManagedString**>(ZentuArrayGetElementAddress(strings, sizeof(void*), 0));
    // Element 1 is left out on purpose: a new array starts with null elements.
    elements[0] = Managed(u"a");
    elements[2] = Managed(u"\u00e9t\u00e9");
    // One slot more than there are elements, for the null that ends the list.
    auto** pointers = static_cast<char**>(ZentuMarshalAlloc(4 * sizeof(char*)));
    // The fill makes every slot non-null beforehand, so the nulls found later were written by the
    // routine and were not there by chance.
    std::memset(pointers, 0xab, 4 * sizeof(char*));
    ZentuPlatformInvokeMarshalStringArray(strings, pointers);
    EXPECT_STREQ(pointers[0], "a");
    EXPECT_EQ(pointers[1], nullptr);
    EXPECT_STREQ(pointers[2], "\xc3\xa9t\xc3\xa9");
    EXPECT_EQ(pointers[3], nullptr);
    // The count has to be passed: slot 1 is null, and a scan for the ending null would stop there
    // and miss the third string.
    ZentuPlatformInvokeMarshalFreeStringArray(pointers, 3);

    // An empty array gives the terminating null alone.
    char* single[1] = {reinterpret_cast<char*>(1)};
    // The only slot starts non-null, so the check sees that the routine writes the ending null
    // even without elements.
    ZentuPlatformInvokeMarshalStringArray(ZentuArrayNewFromElementClass(stringClass, 0), single);
    EXPECT_EQ(single[0], nullptr);
}

TEST_F(PlatformInvokeTest, CharArraysKeepTheLowByteOfEachCharacter)
{
    ManagedArray* characters = ZentuArrayNewFromElementClass(Core("System", "Char"), 4);
    auto* units = static_cast<char16_t*>(ZentuArrayGetElementAddress(characters, sizeof(char16_t), 0));
    units[0] = u'A';
    units[1] = u'\u00e9';
    units[2] = u'\u20ac';
    units[3] = u'\u0141';
    // The fifth byte is a guard behind the four that the routine may write.
    uint8_t buffer[5] = {0, 0, 0, 0, 0x5a};
    ZentuPlatformInvokeMarshalCharArray(characters, buffer);
    EXPECT_EQ(buffer[0], 0x41);
    EXPECT_EQ(buffer[1], 0xe9);
    // U+20AC keeps just 0xac, and U+0141 below becomes 0x41, the same byte as 'A'. The conversion
    // loses data and cannot be undone.
    EXPECT_EQ(buffer[2], 0xac);
    EXPECT_EQ(buffer[3], 0x41);
    EXPECT_EQ(buffer[4], 0x5a) << "one byte per element, nothing past it";
}

TEST_F(PlatformInvokeTest, DelegateInitFillsTheFieldsAndMarshallingNeedsAWrapper)
{
    ManagedClass* animal = ZentuTypeFromIndex(kType_Fixture_Animal);
    // The class is initialised before its method is looked up and its pointers are used.
    ZentuClassInit(animal);
    const ZentuMethod* add = ZentuClassGetMethodFromName(animal, "Add", 2, 0);
    ASSERT_NE(add, nullptr);
    // Checked here so that the comparison of invokers below cannot pass on two nulls.
    ASSERT_NE(add->invoker, nullptr);
    ManagedClass* handler = ZentuTypeFromIndex(kType_Fixture_Handler);
    ManagedObject* delegate = ZentuObjectNew(handler);
    ManagedObject* target = ZentuObjectNew(ZentuTypeFromIndex(kType_Fixture_Plain));
    // The invoker is not an argument; the delegate takes it from the method, as the check below
    // shows.
    ZentuDelegateInit(delegate, target, add->methodPointer, add);
    const auto* fields = reinterpret_cast<ZentuDelegate*>(delegate);
    EXPECT_EQ(fields->methodPointer, add->methodPointer);
    EXPECT_EQ(fields->invoker, add->invoker);
    EXPECT_EQ(fields->target, target);
    EXPECT_EQ(fields->method, add);

    // No target given: the one stored before stays.
    ZentuDelegateInit(delegate, nullptr, add->methodPointer, add);
    EXPECT_EQ(fields->target, target);

    // A null delegate gives a null function pointer and does not raise for a missing wrapper.
    EXPECT_EQ(ZentuPlatformInvokeMarshalDelegate(nullptr), nullptr);
    // The method of this delegate has no native wrapper, so there is no function pointer to give
    // and the call raises.
    EXPECT_EQ(Raised([&] { ZentuPlatformInvokeMarshalDelegate(delegate); }),
              std::make_pair(std::string("NotSupportedException"),
                             std::string("To marshal a manged method, please add an attribute named "
                                         "'MonoPInvokeCallback' to the method definition.")));
}

TEST_F(PlatformInvokeTest, WaitHandleRoutinesMakeAManualResetEventAndReachItsOsEvent)
{
    // Both states are tried, since a single one could match a fixed default.
    for (bool initial : {false, true})
    {
        ManagedObject* handle = ZentuWaitHandleNew(initial);
        ASSERT_NE(handle, nullptr);
        EXPECT_STREQ(handle->klass->name, "ManualResetEvent");
        // The managed object leads to an event handle, and that one to the OS event the waits
        // below work on.
        auto* osHandle = static_cast<zentu::os::EventHandle*>(ZentuWaitHandleGetOsHandle(handle));
        ASSERT_NE(osHandle, nullptr);
        zentu::os::Event* event = &osHandle->Get();
        // The constructor ran with the state given: a set event is passed at once, a clear one times out.
        EXPECT_EQ(event->Wait(0), initial ? zentu::os::kWaitSuccess : zentu::os::kWaitTimeout);
        event->Set();
        // Manual reset: it stays set for every waiter.
        EXPECT_EQ(event->Wait(0), zentu::os::kWaitSuccess);
        // The second wait is the one that matters: an auto-reset event would have been cleared by
        // the first and would time out here.
        EXPECT_EQ(event->Wait(0), zentu::os::kWaitSuccess);
    }
}

} // namespace

} // namespace vm_platform_invoke_tests
