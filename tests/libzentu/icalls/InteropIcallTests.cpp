// The compiler-services helpers, GC handles and unmanaged memory of the interop services, the remoting
// stubs and the security constants, directly and through the class library members they serve.
#include <cstring>

#include "libzentu/icalls/mscorlib/System.Runtime.CompilerServices/RuntimeHelpers.h"
#include "libzentu/icalls/mscorlib/System.Runtime.InteropServices/InteropServices.h"
#include "libzentu/icalls/mscorlib/System.Runtime.Remoting/Remoting.h"
#include "libzentu/icalls/mscorlib/System.Security/Security.h"
#include "libzentu/vm/GarbageCollector.h"
#include "tests/libzentu/icalls/IcallTestSupport.h"

namespace zentu::test::icalls
{
namespace
{

namespace mscorlib = zentu::icalls::mscorlib;
using mscorlib::CompilerServices::RuntimeHelpers;
using mscorlib::InteropServices::GCHandle;
using mscorlib::InteropServices::Marshal;
using IcallInteropTest = IcallTest;

TEST_F(IcallInteropTest, StringDataStartsAtByteTwenty)
{
    EXPECT_EQ(RuntimeHelpers::OffsetToStringData(), 20);
    EXPECT_EQ(Call_System_Runtime_CompilerServices_RuntimeHelpers_get_OffsetToStringData(), 20);
    ManagedString* text = S("AB");
    EXPECT_EQ(reinterpret_cast<const char16_t*>(reinterpret_cast<const uint8_t*>(text) + 20)[1], u'B');
}

// A field with static data: its bytes copied into the array as they lie (little-endian elements), as many
// as the array holds.
TEST_F(IcallInteropTest, ArrayInitialisationCopiesAFieldsStaticData)
{
    ManagedClass* tables = Fix(kType_Fixture_Tables);
    ZentuClassInit(tables);
    const ZentuField* primes = ZentuClassGetFieldFromName(tables, "s_Primes");
    const ZentuField* modes = ZentuClassGetFieldFromName(tables, "s_Modes");
    ASSERT_NE(primes, nullptr);
    ASSERT_NE(modes, nullptr);

    ManagedArray* all = Ints({0, 0, 0, 0, 0});
    RuntimeHelpers::InitializeArray(all, primes);
    EXPECT_EQ(Values<int32_t>(all), (std::vector<int32_t>{2, 3, 5, 7, -1}));

    ManagedArray* head = Ints({9, 9});
    System_RuntimeFieldHandle_t handle{reinterpret_cast<intptr_t>(primes)};
    Call_System_Runtime_CompilerServices_RuntimeHelpers_InitializeArray_System_Array_System_RuntimeFieldHandle(
        reinterpret_cast<System_Array_t*>(head), handle);
    EXPECT_EQ(Values<int32_t>(head), (std::vector<int32_t>{2, 3}));

    // The bytes of the int data, read as bytes: 2, 0, 0, 0, 3, 0 ...
    ManagedArray* bytes = ZentuArrayNewFromElementClass(Sys("Byte"), 6);
    RuntimeHelpers::InitializeArray(bytes, primes);
    EXPECT_EQ(Values<uint8_t>(bytes), (std::vector<uint8_t>{2, 0, 0, 0, 3, 0}));

    // An enum array over its byte-sized underlying values.
    ManagedArray* access = ZentuArrayNewFromElementClass(Fix(kType_Fixture_Access), 3);
    RuntimeHelpers::InitializeArray(access, modes);
    EXPECT_EQ(Values<uint8_t>(access), (std::vector<uint8_t>{1, 4, 3}));
}

// An array that needs more bytes than the field's data holds is refused and left as it was, however many
// bytes follow the data in the metadata.
TEST_F(IcallInteropTest, ArrayInitialisationRefusesAnArrayLongerThanTheData)
{
    ManagedClass* tables = Fix(kType_Fixture_Tables);
    ZentuClassInit(tables);
    const ZentuField* primes = ZentuClassGetFieldFromName(tables, "s_Primes"); // 5 ints, 20 bytes
    const ZentuField* modes = ZentuClassGetFieldFromName(tables, "s_Modes");   // 3 bytes
    ASSERT_NE(primes, nullptr);
    ASSERT_NE(modes, nullptr);
    struct Case
    {
        const char* what;
        ManagedArray* array;
        const ZentuField* field;
        bool fits;
    };
    const Case cases[] = {
        {"six ints from five", Ints({9, 9, 9, 9, 9, 9}), primes, false},
        // Exactly the data: its last byte is the top byte of -1.
        {"twenty bytes from twenty", ZentuArrayNewFromElementClass(Sys("Byte"), 20), primes, true},
        {"twenty-one bytes from twenty", ZentuArrayNewFromElementClass(Sys("Byte"), 21), primes, false},
        {"one int from three bytes", Ints({9}), modes, false},
        {"four enums from three", ZentuArrayNewFromElementClass(Fix(kType_Fixture_Access), 4), modes, false},
        {"an empty array", Ints({}), modes, true},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.what);
        const uint32_t length = ZentuArrayGetLength(c.array);
        const uint32_t size = ZentuClassGetArrayElementSize(c.array->object.klass) * length;
        std::vector<uint8_t> before(size);
        if (size)
            std::memcpy(before.data(), ZentuArrayGetElementAddress(c.array, 1, 0), size);
        const Caught caught = Catch([&] { RuntimeHelpers::InitializeArray(c.array, c.field); });
        if (c.fits)
        {
            EXPECT_EQ(caught.klass, "");
            if (size) {
                EXPECT_EQ(static_cast<uint8_t*>(ZentuArrayGetElementAddress(c.array, 1, 0))[size - 1], 0xffu);
            }
            continue;
        }
        EXPECT_EQ(caught.klass, "ArgumentException");
        EXPECT_EQ(caught.param, "field_handle");
        EXPECT_EQ(caught.message, "The field's data is shorter than the array.");
        EXPECT_TRUE(size == 0 || std::memcmp(before.data(), ZentuArrayGetElementAddress(c.array, 1, 0), size) == 0)
            << "a refused call writes nothing";
    }
}

TEST_F(IcallInteropTest, ArrayInitialisationRefusesReferencesAndFieldsWithoutStaticData)
{
    ManagedClass* animal = Fix(kType_Fixture_Animal);
    ZentuClassInit(animal);
    const ZentuField* literal = ZentuClassGetFieldFromName(animal, "MaxLegs"); // a constant, no static data
    ASSERT_NE(literal, nullptr);
    struct Case
    {
        const char* what;
        ManagedArray* array;
        const char* param;
        const char* message;
    };
    constexpr const char* kReferences = "Cannot initialize array containing references";
    const Case cases[] = {
        {"strings", ZentuArrayNewFromElementClass(Sys("String"), 2), "array", kReferences},
        {"objects", ZentuArrayNewFromElementClass(Sys("Object"), 2), "array", kReferences},
        {"struct with a reference", ZentuArrayNewFromElementClass(Fix(kType_Fixture_Pair), 2), "array", kReferences},
        // A generic struct instance with a reference is refused too (its bytes would become references).
        {"generic struct with a reference",
         ZentuArrayNewFromElementClass(Fix(kType_System_Collections_Generic_KeyValuePair_2_Int32_Object), 1), "array",
         kReferences},
        {"generic struct of values, no static data",
         ZentuArrayNewFromElementClass(Fix(kType_System_Collections_Generic_KeyValuePair_2_Int32_Int32), 1),
         "field_handle", "Field doesn't have an RVA"},
        {"ints, no static data", Ints({1, 2}), "field_handle", "Field doesn't have an RVA"},
        {"enum, no static data", ZentuArrayNewFromElementClass(Fix(kType_Fixture_Colour), 1), "field_handle",
         "Field doesn't have an RVA"},
    };
    for (const Case& c : cases)
    {
        const Caught caught = Catch([&] { RuntimeHelpers::InitializeArray(c.array, literal); });
        EXPECT_EQ(caught.klass, "ArgumentException") << c.what;
        EXPECT_EQ(caught.param, c.param) << c.what;
        EXPECT_EQ(caught.message, c.message) << c.what;
    }
    // Through the class library: a null array is refused before anything is read.
    System_RuntimeFieldHandle_t handle{reinterpret_cast<intptr_t>(literal)};
    EXPECT_EQ(
        Catch(
            [&]
            {
                Call_System_Runtime_CompilerServices_RuntimeHelpers_InitializeArray_System_Array_System_RuntimeFieldHandle(
                    nullptr, handle);
            })
            .klass,
        "ArgumentNullException");
    ManagedArray* ints = Ints({7, 8});
    EXPECT_EQ(
        Catch(
            [&]
            {
                Call_System_Runtime_CompilerServices_RuntimeHelpers_InitializeArray_System_Array_System_RuntimeFieldHandle(
                    reinterpret_cast<System_Array_t*>(ints), handle);
            })
            .message,
        "Field doesn't have an RVA");
    EXPECT_EQ(Values<int32_t>(ints), (std::vector<int32_t>{7, 8})) << "a refused call writes nothing";
}

TEST_F(IcallInteropTest, HandlesOfEachKindPinningChecksAndRetargeting)
{
    ManagedObject* plain = ZentuObjectNew(Fix(kType_Fixture_Plain));
    ManagedObject* other = ZentuObjectNew(Fix(kType_Fixture_Plain));
    EXPECT_TRUE(GCHandle::CheckCurrentDomain(0));
    for (int32_t kind : {0, 1, 2})
    {
        const uint32_t handle = GCHandle::GetTargetHandle(plain, 0, kind);
        ASSERT_NE(handle, 0u) << kind;
        EXPECT_EQ(handle & 7u, static_cast<uint32_t>(kind + 1)) << "the low bits hold the kind plus one";
        EXPECT_EQ(GCHandle::GetTarget(handle), plain) << kind;
        EXPECT_EQ(GCHandle::GetTargetHandle(other, handle, -1), handle) << kind;
        EXPECT_EQ(GCHandle::GetTarget(handle), other) << kind;
        GCHandle::FreeHandle(handle);
        EXPECT_EQ(GCHandle::GetTarget(handle), nullptr) << "a free slot has no target";
    }

    // Pinned: strings, booleans, characters, blittable values and arrays of them; null unchecked.
    ManagedObject* pinnable[] = {reinterpret_cast<ManagedObject*>(S("text")),
                                 BoxOf<bool>("Boolean", true),
                                 BoxOf<char16_t>("Char", u'x'),
                                 BoxOf<int32_t>("Int32", 5),
                                 &Ints({1, 2, 3})->object,
                                 nullptr};
    for (ManagedObject* object : pinnable)
    {
        const uint32_t handle = GCHandle::GetTargetHandle(object, 0, 3);
        EXPECT_EQ(handle & 7u, 4u) << (object ? object->klass->name : "null");
        GCHandle::FreeHandle(handle);
    }
    ManagedObject* refused[] = {&ZentuArrayNewFromElementClass(Sys("Object"), 1)->object,
                                &ZentuArrayNewFromElementClass(Sys("String"), 1)->object,
                                ZentuObjectNew(Fix(kType_Fixture_Holder))};
    for (ManagedObject* object : refused)
    {
        const Caught caught = Catch([&] { GCHandle::GetTargetHandle(object, 0, 3); });
        EXPECT_EQ(caught.klass, "ArgumentException") << object->klass->name;
        EXPECT_EQ(caught.param, "") << object->klass->name;
        EXPECT_EQ(caught.message, "Object contains non-primitive or non-blittable data.") << object->klass->name;
    }
}

TEST_F(IcallInteropTest, ManagedHandleAllocatesRetargetsAndFreesOnce)
{
    ManagedObject* plain = ZentuObjectNew(Fix(kType_Fixture_Plain));
    System_Runtime_InteropServices_GCHandle_t handle = Call_System_Runtime_InteropServices_GCHandle_Alloc_Object(plain);
    EXPECT_TRUE(Call_System_Runtime_InteropServices_GCHandle_get_IsAllocated(&handle));
    EXPECT_EQ(handle.handle & 7, 3) << "Alloc(object) makes a normal handle";
    EXPECT_EQ(Call_System_Runtime_InteropServices_GCHandle_get_Target(&handle), plain);
    ManagedObject* text = reinterpret_cast<ManagedObject*>(S("next"));
    Call_System_Runtime_InteropServices_GCHandle_set_Target_Object(&handle, text);
    EXPECT_EQ(Call_System_Runtime_InteropServices_GCHandle_get_Target(&handle), text);
    Call_System_Runtime_InteropServices_GCHandle_Free(&handle);
    EXPECT_FALSE(Call_System_Runtime_InteropServices_GCHandle_get_IsAllocated(&handle));
    // A second free, or reading a freed handle, is refused instead of freeing or reading slot 0.
    EXPECT_EQ(Catch([&] { Call_System_Runtime_InteropServices_GCHandle_Free(&handle); }).message,
              "Handle is not initialized.");
    EXPECT_EQ(Catch([&] { Call_System_Runtime_InteropServices_GCHandle_get_Target(&handle); }).klass,
              "InvalidOperationException");

    System_Runtime_InteropServices_GCHandle_t pinned =
        Call_System_Runtime_InteropServices_GCHandle_Alloc_Object_System_Runtime_InteropServices_GCHandleType(text, 3);
    EXPECT_EQ(pinned.handle & 7, 4);
    Call_System_Runtime_InteropServices_GCHandle_Free(&pinned);
    EXPECT_EQ(
        Catch(
            [&] {
                Call_System_Runtime_InteropServices_GCHandle_Alloc_Object_System_Runtime_InteropServices_GCHandleType(
                    text, 4);
            })
            .param,
        "type");
}

TEST_F(IcallInteropTest, UnmanagedCopiesMoveWholeElementsAndCheckRangesFirst)
{
    uint8_t native[6] = {1, 2, 3, 4, 5, 6};
    ManagedArray* bytes = MakeArray<uint8_t>(Sys("Byte"), {0, 0, 0, 0, 0});
    Marshal::CopyFromUnmanaged(native + 1, 2, bytes, 3);
    EXPECT_EQ(Values<uint8_t>(bytes), (std::vector<uint8_t>{0, 0, 2, 3, 4}));
    // Element size: two Int32s are eight bytes.
    ManagedArray* ints = Ints({0x04030201, 0x08070605});
    uint8_t out[8] = {};
    Marshal::CopyToUnmanaged(ints, 0, out, 2);
    EXPECT_EQ(out[0], 1);
    EXPECT_EQ(out[7], 8);
    EXPECT_EQ(Marshal::ReadByte(native, 5), 6);
    Marshal::WriteByte(native, 0, 0x7f);
    EXPECT_EQ(native[0], 0x7f);

    // Through the class library, ranges are checked first and nothing is copied when they fail.
    const auto address = reinterpret_cast<intptr_t>(native);
    struct Case
    {
        int32_t start;
        int32_t length;
        const char* param;
    };
    for (const Case& c :
         {Case{-1, 1, "startIndex"}, Case{0, -1, "length"}, Case{3, 3, "length"}, Case{0x7fffffff, 1, "length"}})
    {
        const Caught caught = Catch(
            [&] {
                Call_System_Runtime_InteropServices_Marshal_Copy_IntPtr_ByteArray_Int32_Int32(address, bytes, c.start,
                                                                                              c.length);
            });
        EXPECT_EQ(caught.klass, "ArgumentOutOfRangeException") << c.start << "," << c.length;
        EXPECT_EQ(caught.param, c.param) << c.start << "," << c.length;
    }
    EXPECT_EQ(
        Catch([&] { Call_System_Runtime_InteropServices_Marshal_Copy_ByteArray_Int32_IntPtr_Int32(bytes, 0, 0, 1); })
            .param,
        "destination");
    EXPECT_EQ(Values<uint8_t>(bytes), (std::vector<uint8_t>{0, 0, 2, 3, 4}));
    Call_System_Runtime_InteropServices_Marshal_Copy_ByteArray_Int32_IntPtr_Int32(bytes, 2, address, 3);
    EXPECT_EQ(native[0], 2);
    EXPECT_EQ(native[2], 4);
    EXPECT_EQ(native[3], 4) << "only three bytes";
}

TEST_F(IcallInteropTest, RemotingIsUnsupportedAndSecurityAnswersConstants)
{
    using mscorlib::Remoting::ActivationServices;
    using mscorlib::Remoting::RealProxy;
    using mscorlib::Remoting::RemotingServices;
    ManagedObject* plain = ZentuObjectNew(Fix(kType_Fixture_Plain));
    EXPECT_FALSE(RemotingServices::IsTransparentProxy(plain));
    EXPECT_FALSE(Call_System_Runtime_Remoting_RemotingServices_IsTransparentProxy_Object(nullptr));

    // A raw instance: zero-filled, no constructor run (Exception's constructor would set its HRESULT).
    ManagedObject* raw = RemotingServices::AllocateUninitializedClassInstance(TypeObject(Sys("Exception")));
    ASSERT_NE(raw, nullptr);
    EXPECT_EQ(raw->klass, Sys("Exception"));
    EXPECT_EQ(reinterpret_cast<System_Exception_t*>(raw)->hresult, 0);
    EXPECT_EQ(RemotingServices::AllocateUninitializedClassInstance(nullptr), nullptr);

    struct Case
    {
        const char* prefix;
        const char* suffix;
        void (*call)();
    };
    const Case cases[] = {
        {"libzentu/icalls/mscorlib/System.Runtime.Remoting/RemotingServices(", "RemotingServices::GetVirtualMethod",
         [] { RemotingServices::GetVirtualMethod(nullptr, nullptr); }},
        {"libzentu/icalls/mscorlib/System.Runtime.Remoting.Activation/ActivationServices(",
         "ActivationServices::EnableProxyActivation", [] { ActivationServices::EnableProxyActivation(nullptr, true); }},
        {"libzentu/icalls/mscorlib/System.Runtime.Remoting.Proxies/RealProxy(",
         "RealProxy::InternalGetTransparentProxy", [] { RealProxy::InternalGetTransparentProxy(nullptr, nullptr); }},
        {"libzentu/icalls/mscorlib/System.Runtime.Remoting.Proxies/RealProxy(", "RealProxy::InternalGetProxyType",
         [] { RealProxy::InternalGetProxyType(nullptr); }},
    };
    for (const Case& c : cases)
    {
        const Caught caught = Catch(c.call);
        EXPECT_EQ(caught.klass, "NotSupportedException") << c.suffix;
        EXPECT_EQ(caught.message.rfind(c.prefix, 0), 0u) << caught.message;
        const std::string tail = std::string(") : Unsupported internal call for ZENTU:") + c.suffix +
                                 " - System.Runtime.Remoting is not supported.";
        ASSERT_GE(caught.message.size(), tail.size()) << caught.message;
        EXPECT_EQ(caught.message.substr(caught.message.size() - tail.size()), tail) << "the reason stands unquoted";
    }

    using mscorlib::Security::SecurityManager;
    using mscorlib::Security::WindowsIdentity;
    EXPECT_EQ(SecurityManager::GetLinkDemandSecurity(0x06000001), nullptr);
    EXPECT_EQ(SecurityManager::GetSecurityEnabled(), 0);
    EXPECT_EQ(WindowsIdentity::GetTokenName(42), nullptr);
    EXPECT_EQ(WindowsIdentity::GetCurrentToken(), 0);
}

} // namespace
} // namespace zentu::test::icalls
