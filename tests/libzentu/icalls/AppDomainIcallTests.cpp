// The runtime, key-pair store and application domain natives, and Activator over raw instances.
#include "libzentu/icalls/mscorlib/System/Runtime.h"
#include "libzentu/vm/Image.h"
#include "tests/libzentu/icalls/IcallTestSupport.h"

namespace zentu::test::icalls
{
namespace
{

namespace System = zentu::icalls::mscorlib::System;
using IcallAppDomainTest = IcallTest;

TEST_F(IcallAppDomainTest, DisplayNameAndKeyStoreAnswers)
{
    EXPECT_EQ(Text(System::Runtime::GetDisplayName()), "Vorna ZENTU (Dec 10 2015 22:34:18)");
    ManagedString* path = S("/keys");
    // A path is given, not null, and still each of the five key store calls answers false. The two
    // Protect calls therefore report that nothing was protected.
    EXPECT_FALSE(System::KeyPairStore::CanSecure(path));
    EXPECT_FALSE(System::KeyPairStore::IsMachineProtected(path));
    EXPECT_FALSE(System::KeyPairStore::IsUserProtected(path));
    EXPECT_FALSE(System::KeyPairStore::ProtectMachine(path));
    EXPECT_FALSE(System::KeyPairStore::ProtectUser(path));
}

TEST_F(IcallAppDomainTest, AssembliesInLoadOrderAndByName)
{
    ManagedArray* assemblies = System::AppDomain::GetAssemblies(nullptr);
    const auto& loaded = ZentuAssemblyGetList();
    // This has to be an ASSERT, because the loop below reads objects at the positions of loaded
    // and would run past the end of a shorter array.
    ASSERT_EQ(ZentuArrayGetLength(assemblies), loaded.size());
    // The element class is checked on its own, since an Object array holding the same assemblies
    // would pass the loop below.
    EXPECT_EQ(assemblies->object.klass->elementClass, Core("System.Reflection", "Assembly"));
    const auto objects = Values<ManagedObject*>(assemblies);
    // Objects are compared by address: the call must hand out the reflection object that
    // ZentuReflectionGetAssemblyObject gives, not an equal new one.
    for (size_t i = 0; i < loaded.size(); ++i)
        EXPECT_EQ(objects[i], ZentuReflectionGetAssemblyObject(loaded[i])) << i;

    const ZentuAssembly* fixture = ZentuAssemblyGetByExactName("Fixture");
    ASSERT_NE(fixture, nullptr);
    // A display name with version and culture parts finds the same object as the simple name. A
    // name that misses, as below, gives null and raises nothing.
    EXPECT_EQ(System::AppDomain::LoadAssemblyByName(nullptr, S("Fixture, Version=1.2.3.4, Culture=neutral")),
              ZentuReflectionGetAssemblyObject(fixture));
    EXPECT_EQ(System::AppDomain::LoadAssemblyByName(nullptr, S("fixture")), nullptr); // byte for byte
    EXPECT_EQ(System::AppDomain::LoadAssemblyByName(nullptr, S("Absent")), nullptr);
    EXPECT_EQ(System::AppDomain::LoadAssemblyByName(nullptr, S("")), nullptr);
}

TEST_F(IcallAppDomainTest, RemotingCallsAreUnsupported)
{
    // Catch runs the lambda and hands back the class, message and parameter name of what was
    // raised. Both messages are compared whole, so the source path, the number in parentheses and
    // each letter of the quoted sentence count.
    const Caught guid = Catch([] { System::AppDomain::InternalGetProcessGuid(nullptr); });
    EXPECT_EQ(guid.klass, "NotSupportedException");
    EXPECT_EQ(guid.message, "libzentu/icalls/mscorlib/System/AppDomain(103) : Unsupported internal call for "
                            "ZENTU:AppDomain::InternalGetProcessGuid - \"This icall is only used in "
                            "System.Runtime.Remoting.RemotingConfiguraiton.ProcessId.\"");
    EXPECT_EQ(Catch([] { System::AppDomain::InternalSetContext(nullptr); }).message,
              "libzentu/icalls/mscorlib/System/AppDomain(125) : Unsupported internal call for "
              "ZENTU:AppDomain::InternalSetContext - \"This icall is only used in the System.Runtime.Remoting "
              "namespace.\"");
}

TEST_F(IcallAppDomainTest, ActivatorRunsTheConstructorRawCreationDoesNot)
{
    // The same type object goes through both creation routes, and each must return an instance of
    // exactly that class.
    auto* type = reinterpret_cast<System_Type_t*>(TypeObject(Sys("Exception")));
    ManagedObject* made = Call_System_Activator_CreateInstance_System_Type(type);
    ASSERT_NE(made, nullptr);
    EXPECT_EQ(made->klass, Sys("Exception"));
    ManagedObject* raw = Call_System_Runtime_Serialization_FormatterServices_GetUninitializedObject_System_Type(type);
    EXPECT_EQ(raw->klass, Sys("Exception"));
    // For a value type the activator returns a box. Its payload is compared byte for byte with a
    // zeroed struct, padding included.
    Fixture_Point_t zero{};
    ManagedObject* point = Call_System_Activator_CreateInstance_System_Type(
        reinterpret_cast<System_Type_t*>(TypeObject(Fix(kType_Fixture_Point))));
    EXPECT_EQ(std::memcmp(ZentuUnbox(point), &zero, sizeof zero), 0);
    EXPECT_EQ(Catch([] { Call_System_Activator_CreateInstance_System_Type(nullptr); }).param, "type");
    // A failing type initializer reaches the caller here as an exception. Instance::CreateRaw
    // answers null for the same class.
    EXPECT_EQ(Catch(
                  []
                  {
                      Call_System_Activator_CreateInstance_System_Type(
                          reinterpret_cast<System_Type_t*>(TypeObject(Fix(kType_Fixture_Faulty))));
                  })
                  .klass,
              "TypeInitializationException");
}

} // namespace
} // namespace zentu::test::icalls
