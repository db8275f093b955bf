// The enum natives and System.Enum over them (names, values, Parse, ToString, HasFlag), field-wise
// equality and hashing of boxed values, string splitting, and the environment queries.
#include <cmath>
#include <cstdlib>

#include "libzentu/icalls/mscorlib/System/CoreCalls.h"
#include "libzentu/os/Time.h"
#include "tests/libzentu/icalls/IcallTestSupport.h"

namespace zentu::test::icalls
{
namespace
{

namespace System = zentu::icalls::mscorlib::System;
using IcallEnumTest = IcallTest;

System_Type_t* T(ManagedClass* klass) { return reinterpret_cast<System_Type_t*>(TypeObject(klass)); }
ManagedClass* AccessClass() { return Fix(kType_Fixture_Access); }
ManagedClass* LevelClass() { return Fix(kType_Fixture_Level); }

template <typename T>
ManagedObject* Enum(ManagedClass* klass, T value)
{
    return ZentuBox(klass, &value);
}

std::string EnumText(ManagedObject* value)
{
    return Text(Call_System_Enum_ToString(reinterpret_cast<System_Enum_t*>(value)));
}

TEST_F(IcallEnumTest, NativesCompareHashAndConvert)
{
    ManagedClass* colour = Fix(kType_Fixture_Colour);
    EXPECT_EQ(System::Enum::CompareValues(Enum<int16_t>(colour, 1), Enum<int16_t>(colour, -3)), 1);
    EXPECT_EQ(System::Enum::CompareValues(Enum<uint8_t>(AccessClass(), 1), Enum<uint8_t>(AccessClass(), 200)), -1);
    EXPECT_EQ(System::Enum::HashValue(Enum<int64_t>(LevelClass(), (int64_t{1} << 32) + 1)), 0);
    EXPECT_EQ(System::Enum::HashValue(Enum<int16_t>(colour, -1)), 0xffff);

    ManagedObject* fromInt = System::Enum::FromValue(TypeObject(AccessClass()), BoxOf<int32_t>("Int32", 300));
    EXPECT_EQ(fromInt->klass, AccessClass());
    EXPECT_EQ(*static_cast<uint8_t*>(ZentuUnbox(fromInt)), 44);
    ManagedObject* fromByte = System::Enum::FromValue(TypeObject(colour), BoxOf<uint8_t>("Byte", 200));
    EXPECT_EQ(*static_cast<int16_t*>(ZentuUnbox(fromByte)), 200);
    EXPECT_EQ(Catch([] { System::Enum::FromValue(nullptr, nullptr); }).param, "enumType");
    EXPECT_EQ(Catch([&] { System::Enum::FromValue(TypeObject(colour), nullptr); }).param, "value");
    const Caught notEnum =
        Catch([] { System::Enum::FromValue(TypeObject(Sys("String")), BoxOf<int32_t>("Int32", 1)); });
    EXPECT_EQ(notEnum.message, "Type must be a type provided by the runtime.");
    EXPECT_EQ(notEnum.param, "enumType");

    ManagedObject* underlying = System::Enum::BoxUnderlying(Enum<int16_t>(colour, 7));
    EXPECT_EQ(underlying->klass, Sys("Int16"));
    EXPECT_EQ(*static_cast<int16_t*>(ZentuUnbox(underlying)), 7);
    EXPECT_EQ(System::Enum::BoxUnderlying(nullptr), nullptr);
    EXPECT_EQ(System::Enum::UnderlyingType(TypeObject(LevelClass())), TypeObject(Sys("Int64")));
}

TEST_F(IcallEnumTest, InfoListsMembersInDeclarationOrder)
{
    System::MonoEnumInfoFields info{};
    System::MonoEnumInfo::Fill(TypeObject(LevelClass()), &info);
    EXPECT_EQ(info.underlyingType, TypeObject(Sys("Int64")));
    EXPECT_EQ(Strings(info.names), (std::vector<std::string>{"Low", "High", "Mid"}));
    EXPECT_EQ(info.values->object.klass->elementClass, LevelClass());
    EXPECT_EQ(Values<int64_t>(info.values), (std::vector<int64_t>{-1, 4294967297, 5}));
}

TEST_F(IcallEnumTest, ValuesAndNamesSortByUnsignedMagnitude)
{
    ManagedArray* values = reinterpret_cast<ManagedArray*>(Call_System_Enum_GetValues_System_Type(T(LevelClass())));
    EXPECT_EQ(Values<int64_t>(values), (std::vector<int64_t>{5, 4294967297, -1}));
    EXPECT_EQ(Strings(Call_System_Enum_GetNames_System_Type(T(AccessClass()))),
              (std::vector<std::string>{"None", "Read", "Write", "ReadWrite", "Execute"}));
    EXPECT_EQ(Text(Call_System_Enum_GetName_System_Type_Object(T(AccessClass()), BoxOf<int32_t>("Int32", 3))),
              "ReadWrite");
    EXPECT_EQ(Call_System_Enum_GetName_System_Type_Object(T(AccessClass()), BoxOf<int32_t>("Int32", 8)), nullptr);
    EXPECT_TRUE(
        Call_System_Enum_IsDefined_System_Type_Object(T(AccessClass()), reinterpret_cast<ManagedObject*>(S("Write"))));
    EXPECT_FALSE(
        Call_System_Enum_IsDefined_System_Type_Object(T(AccessClass()), reinterpret_cast<ManagedObject*>(S("write"))));
    EXPECT_TRUE(Call_System_Enum_IsDefined_System_Type_Object(T(LevelClass()), BoxOf<int64_t>("Int64", -1)));
    EXPECT_EQ(Catch([] { Call_System_Enum_GetValues_System_Type(T(Sys("Int32"))); }).message,
              "Type provided must be an Enum.");
    EXPECT_EQ(Catch([] { Call_System_Enum_GetValues_System_Type(nullptr); }).param, "enumType");
}

TEST_F(IcallEnumTest, ParseNamesNumbersFlagsAndUnknowns)
{
    struct Case
    {
        ManagedClass* (*klass)();
        const char* text;
        bool ignoreCase;
        int64_t value;
        const char* raised;
        const char* message;
    };
    const Case cases[] = {
        {AccessClass, "Write", false, 2, "", ""},
        {AccessClass, "  Execute ", false, 4, "", ""},
        {AccessClass, "Read, Execute", false, 5, "", ""},
        {AccessClass, "read,WRITE", true, 3, "", ""},
        {AccessClass, "6", false, 6, "", ""},
        {AccessClass, "+7", false, 7, "", ""},
        {LevelClass, "Low", false, -1, "", ""},
        {LevelClass, "-12", false, -12, "", ""},
        {LevelClass, "4294967297", false, 4294967297, "", ""},
        {AccessClass, "write", false, 0, "ArgumentException", "Requested value 'write' was not found."},
        {AccessClass, "Read, Nope", false, 0, "ArgumentException", "Requested value 'Nope' was not found."},
        {AccessClass, "   ", false, 0, "ArgumentException",
         "Must specify valid information for parsing in the string."},
        {AccessClass, "256", false, 0, "OverflowException", nullptr},
        {AccessClass, "-1", false, 0, "OverflowException", nullptr},
        {LevelClass, "9223372036854775808", false, 0, "OverflowException", nullptr},
    };
    for (const Case& c : cases)
    {
        ManagedObject* parsed = nullptr;
        const Caught caught = Catch(
            [&] { parsed = Call_System_Enum_Parse_System_Type_String_Boolean(T(c.klass()), S(c.text), c.ignoreCase); });
        EXPECT_EQ(caught.klass, c.raised) << c.text;
        if (*c.raised)
        {
            if (c.message)
            {
                EXPECT_EQ(caught.message, c.message) << c.text;
            }
            continue;
        }
        ASSERT_NE(parsed, nullptr) << c.text;
        EXPECT_EQ(parsed->klass, c.klass()) << c.text;
        const int64_t value = c.klass() == AccessClass() ? *static_cast<uint8_t*>(ZentuUnbox(parsed))
                                                         : *static_cast<int64_t*>(ZentuUnbox(parsed));
        EXPECT_EQ(value, c.value) << c.text;
    }
    EXPECT_EQ(Catch([] { Call_System_Enum_Parse_System_Type_String(T(AccessClass()), nullptr); }).param, "value");
}

TEST_F(IcallEnumTest, ToStringHasFlagEqualsAndCompare)
{
    EXPECT_EQ(EnumText(Enum<uint8_t>(AccessClass(), 3)), "ReadWrite");
    EXPECT_EQ(EnumText(Enum<uint8_t>(AccessClass(), 7)), "ReadWrite, Execute");
    EXPECT_EQ(EnumText(Enum<uint8_t>(AccessClass(), 5)), "Read, Execute");
    EXPECT_EQ(EnumText(Enum<uint8_t>(AccessClass(), 0)), "None");
    EXPECT_EQ(EnumText(Enum<uint8_t>(AccessClass(), 9)), "9");
    EXPECT_EQ(EnumText(Enum<int64_t>(LevelClass(), -1)), "Low");
    EXPECT_EQ(EnumText(Enum<int64_t>(LevelClass(), 3)), "3"); // not [Flags]: no decomposition
    EXPECT_EQ(EnumText(Enum<int16_t>(Fix(kType_Fixture_Colour), -2)), "-2");
    // Through the virtual slot, as any caller reaches it.
    EXPECT_EQ(
        Text(CallVirtual_System_Object_ToString(reinterpret_cast<System_Object_t*>(Enum<uint8_t>(AccessClass(), 2)))),
        "Write");

    auto* all = reinterpret_cast<System_Enum_t*>(Enum<uint8_t>(AccessClass(), 7));
    auto* readWrite = reinterpret_cast<System_Enum_t*>(Enum<uint8_t>(AccessClass(), 3));
    EXPECT_TRUE(Call_System_Enum_HasFlag_System_Enum(all, readWrite));
    EXPECT_FALSE(Call_System_Enum_HasFlag_System_Enum(readWrite, all));
    EXPECT_EQ(Catch([&] { Call_System_Enum_HasFlag_System_Enum(all, nullptr); }).param, "flag");
    EXPECT_EQ(Catch(
                  [&] {
                      Call_System_Enum_HasFlag_System_Enum(
                          all, reinterpret_cast<System_Enum_t*>(Enum<int64_t>(LevelClass(), 1)));
                  })
                  .message,
              "The argument type, 'Level', is not the same as the enum type 'Access'.");
    EXPECT_TRUE(CallVirtual_System_Object_Equals_Object(reinterpret_cast<System_Object_t*>(readWrite),
                                                        Enum<uint8_t>(AccessClass(), 3)));
    EXPECT_FALSE(CallVirtual_System_Object_Equals_Object(reinterpret_cast<System_Object_t*>(readWrite),
                                                         BoxOf<uint8_t>("Byte", 3)));
    EXPECT_EQ(Call_System_Enum_CompareTo_Object(readWrite, reinterpret_cast<ManagedObject*>(all)), -1);
    EXPECT_EQ(Call_System_Enum_CompareTo_Object(readWrite, nullptr), 1);
}

TEST_F(IcallEnumTest, StructValuesCompareFieldByField)
{
    Fixture_Counts_t five3{5, 3};
    Fixture_Counts_t five4{5, 4};
    ManagedObject* a = ZentuBox(Fix(kType_Fixture_Counts), &five3);
    ManagedObject* b = ZentuBox(Fix(kType_Fixture_Counts), &five3);
    ManagedArray* fields = nullptr;
    EXPECT_TRUE(System::StructValue::Equals(a, b, &fields));
    EXPECT_EQ(fields, nullptr);
    EXPECT_FALSE(System::StructValue::Equals(a, ZentuBox(Fix(kType_Fixture_Counts), &five4), &fields));
    EXPECT_EQ(System::StructValue::Hash(a, &fields), 6);
    EXPECT_EQ(fields, nullptr);
    EXPECT_EQ(Catch([&] { System::StructValue::Equals(a, nullptr, &fields); }).param, "that");

    Fixture_Reading_t nan{std::nan("")};
    ManagedObject* n = ZentuBox(Fix(kType_Fixture_Reading), &nan);
    EXPECT_FALSE(System::StructValue::Equals(n, n, &fields));
    Fixture_Reading_t zero{0.0};
    Fixture_Reading_t negativeZero{-0.0};
    EXPECT_TRUE(System::StructValue::Equals(ZentuBox(Fix(kType_Fixture_Reading), &zero),
                                            ZentuBox(Fix(kType_Fixture_Reading), &negativeZero), &fields));

    Fixture_Wrapped_t wrapped{{1.0}, 2};
    ManagedObject* w = ZentuBox(Fix(kType_Fixture_Wrapped), &wrapped);
    EXPECT_FALSE(System::StructValue::Equals(w, ZentuBox(Fix(kType_Fixture_Wrapped), &wrapped), &fields));
    ASSERT_NE(fields, nullptr);
    EXPECT_EQ(ZentuArrayGetLength(fields), 2u);
    EXPECT_EQ(Values<ManagedObject*>(fields)[0]->klass, Fix(kType_Fixture_Reading));

    Fixture_Labelled_t labelled{S("abc"), 4};
    ManagedObject* l = ZentuBox(Fix(kType_Fixture_Labelled), &labelled);
    labelled.m_Label = S("abc"); // another object with the same text
    EXPECT_TRUE(System::StructValue::Equals(l, ZentuBox(Fix(kType_Fixture_Labelled), &labelled), &fields));
    EXPECT_EQ(System::StructValue::Hash(l, &fields), static_cast<int32_t>(ZentuStringHash(S("abc")) ^ 4u));
}

TEST_F(IcallEnumTest, ValueTypeEqualsFinishesWithTheFieldsOwnEquals)
{
    auto equals = [](Fixture_WithParity_t x, Fixture_WithParity_t y)
    {
        ManagedObject* a = ZentuBox(Fix(kType_Fixture_WithParity), &x);
        return CallVirtual_System_Object_Equals_Object(reinterpret_cast<System_Object_t*>(a),
                                                       ZentuBox(Fix(kType_Fixture_WithParity), &y));
    };
    EXPECT_TRUE(equals({{2}, 1}, {{4}, 1}));  // the Parity fields are equal by their own Equals
    EXPECT_FALSE(equals({{2}, 1}, {{3}, 1})); // ... and unequal by it
    EXPECT_FALSE(equals({{2}, 1}, {{2}, 5})); // an Int32 field differs
    Fixture_WithParity_t value{{3}, 8};
    ManagedObject* boxed = ZentuBox(Fix(kType_Fixture_WithParity), &value);
    // 8 from the Int32 field, mixed with Parity's own hash code (3 & 1).
    EXPECT_EQ(CallVirtual_System_Object_GetHashCode(reinterpret_cast<System_Object_t*>(boxed)), 8 ^ 1);
}

TEST_F(IcallEnumTest, SplitKeepsOrDropsEmptyParts)
{
    struct Case
    {
        const char* text;
        int32_t limit;
        int32_t options;
        std::vector<std::string> parts;
    };
    const Case cases[] = {
        {"a,,b", INT32_MAX, 0, {"a", "", "b"}},
        {"a,,b", INT32_MAX, 1, {"a", "b"}},
        {",a,b,,", 2, 1, {"a", "b,,"}},
        {",a,b,,", INT32_MAX, 1, {"a", "b"}},
        {",,a,,", INT32_MAX, 1, {"a"}},
        {"a,b,c", 2, 0, {"a", "b,c"}},
        {"a;b,c", INT32_MAX, 0, {"a", "b", "c"}},
        {",", INT32_MAX, 0, {"", ""}},
        {",,", INT32_MAX, 1, {}},
        {"", INT32_MAX, 1, {}},
        {"", INT32_MAX, 0, {""}},
    };
    ManagedArray* separators = MakeArray<char16_t>(Sys("Char"), {u',', u';'});
    for (const Case& c : cases)
        EXPECT_EQ(Strings(System::String::Split(S(c.text), separators, c.limit, c.options)), c.parts)
            << c.text << " " << c.limit << " " << c.options;
    ManagedString* whole = S("abc");
    ManagedArray* one = System::String::Split(whole, separators, INT32_MAX, 0);
    EXPECT_EQ(Values<ManagedObject*>(one)[0], reinterpret_cast<ManagedObject*>(whole));
    EXPECT_EQ(
        Strings(Call_System_String_Split_CharArray_Int32(reinterpret_cast<System_String_t*>(S("a b\tc")), nullptr, 2)),
        (std::vector<std::string>{"a", "b\tc"}));
    EXPECT_EQ(Text(System::String::AllocateLength(3)).size(), 3u);
    EXPECT_EQ(Catch([] { System::String::RedirectToCreateString(); }).message,
              "libzentu/icalls/mscorlib/System/String(24) : Unsupported internal call for ZENTU:String::"
              "RedirectToCreateString - \"All String constructors should be redirected to String.CreateString.\"");
}

TEST_F(IcallEnumTest, EnvironmentAnswers)
{
    ::setenv("ZENTU_ICALL_TEST_EMPTY", "", 1);
    ::setenv("ZENTU_ICALL_TEST_SET", "v\xc3\xa9", 1);
    EXPECT_EQ(System::EnvironmentInfo::GetVariable(S("ZENTU_ICALL_TEST_EMPTY")), nullptr);
    EXPECT_EQ(System::EnvironmentInfo::GetVariable(S("ZENTU_ICALL_TEST_UNSET")), nullptr);
    EXPECT_EQ(Text(System::EnvironmentInfo::GetVariable(S("ZENTU_ICALL_TEST_SET"))), "v\xc3\xa9");
    EXPECT_EQ(Text(Call_System_Environment_get_NewLine()), "\n");
    EXPECT_EQ(System::EnvironmentInfo::Platform(), 4);
    EXPECT_FALSE(System::EnvironmentInfo::SocketSecurityEnabled());
    EXPECT_EQ(Text(System::EnvironmentInfo::WindowsFolderPath(5)), "");
    const std::string config = Text(System::EnvironmentInfo::MachineConfigPath());
    EXPECT_EQ(config.substr(config.size() - 24), "/mono/2.0/machine.config");
    EXPECT_EQ(Catch([] { System::Collector::SuppressFinalize(nullptr); }).param, "obj");
}

// Environment.TickCount, and with it the seed of a Random made without one, is the installed device clock's
// milliseconds in 32 bits; without one, the machine's tick count.
TEST_F(IcallEnumTest, TickCountAndTheUnseededRandomFollowTheDeviceClock)
{
    os::ZentuOsSetDeviceTickCountSource([] { return int64_t{0x100001234}; });
    EXPECT_EQ(Call_System_Environment_get_TickCount(), 0x1234);
    System_Random_t* unseeded = New_System_Random();
    System_Random_t* seeded = New_System_Random_Int32(0x1234);
    for (int i = 0; i < 4; ++i)
        EXPECT_EQ(CallVirtual_System_Random_Next_Int32(unseeded, 1000000), CallVirtual_System_Random_Next_Int32(seeded, 1000000));
    os::ZentuOsSetDeviceTickCountSource([] { return int64_t{-1}; });
    EXPECT_EQ(Call_System_Environment_get_TickCount(), -1);
    os::ZentuOsSetDeviceTickCountSource(nullptr);
    const uint32_t machine = os::ZentuOsTickCount();
    EXPECT_LT(static_cast<uint32_t>(Call_System_Environment_get_TickCount()) - machine, 1000u);
}

} // namespace
} // namespace zentu::test::icalls
