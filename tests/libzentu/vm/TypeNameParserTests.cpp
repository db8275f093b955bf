// The type-name parser: a table of texts and their parsed records, malformed and too deeply nested
// names, adding the caller's assembly, and round trips of written names through the parser and look-up.
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "Fixture.gen.h"
#include "libzentu/utils/Unicode.h"
#include "libzentu/vm/Class.h"
#include "libzentu/vm/Generic.h"
#include "libzentu/vm/Image.h"
#include "libzentu/vm/MetadataCache.h"
#include "libzentu/vm/Object.h"
#include "libzentu/vm/TypeName.h"
#include "libzentu/vm/TypeNameParser.h"
#include "tests/libzentu/vm/FixtureRuntime.h"

using namespace zentu::vm;
using namespace zentu::gen;

namespace
{

// Puts a new parser over `text` and writes the result into the caller's `info`. With
// `acceptTrailing` false, text left over after a complete name makes the result false. The arity
// test below also looks at `info` after a refusal, so it must be the caller's own record and not a
// copy.
bool Parse(const std::string& text, ZentuTypeNameParseInfo* info, bool acceptTrailing = false,
           std::string* error = nullptr)
{
    ZentuTypeNameParser parser;
    ZentuTypeNameParserInit(&parser, info, text, acceptTrailing);
    const bool ok = ZentuTypeNameParse(&parser, true);
    // Copied whatever the result, so a test that passes the same string to several calls reads the
    // message of the latest one.
    if (error)
        *error = parser.error;
    return ok;
}

TEST(TypeNameParser, TableOfTexts)
{
    // One text and the record it must give. Rows with `ok` false are only checked for being
    // refused: the loop leaves them before the fields are compared, so the name and count in the
    // "List`1[[Int32],[Int64]]" row assert nothing.
    struct Case
    {
        std::string text;
        bool ok;
        std::string namespaze;
        std::string name;
        // Modifiers in the order they are written. A positive number is an array's rank, the
        // commas plus one, so "[,]" gives 2; -1 is a pointer and 0 a by-reference mark. "[*]"
        // gives the pair -2, 1, which keeps it apart from the plain "[]" with its single 1.
        // "Foo*[]" is therefore {-1, 1}: a pointer first, then an array of it.
        std::vector<int32_t> modifiers;
        size_t arguments;
    } cases[] = {
        {"System.Int32", true, "System", "Int32", {}, 0},
        {"  System.Int32", true, "System", "Int32", {}, 0},
        {"List`1[Int32]", true, "", "List`1", {}, 1},
        {"List`1[[Int32],[Int64]]", false, "", "List`1", {}, 2},
        {"Dictionary`2[[A],[B]]", true, "", "Dictionary`2", {}, 2},
        {"Foo[]", true, "", "Foo", {1}, 0},
        {"Foo[,]", true, "", "Foo", {2}, 0},
        {"Foo[*]", true, "", "Foo", {-2, 1}, 0},
        {"Foo*[]", true, "", "Foo", {-1, 1}, 0},
        {"Foo[][,]", true, "", "Foo", {1, 2}, 0},
        {"Foo&", true, "", "Foo", {0}, 0},
        {"Foo[]*", false, "", "Foo", {1}, 0},
        {"Foo`", false, "", "", {}, 0},
        {"Foo.", false, "", "", {}, 0},
        {"Foo+", false, "", "", {}, 0},
        {"Foo[x", false, "", "", {}, 0},
        {"Foo[,x]", false, "", "", {}, 0},
        {"Foo, ", false, "", "", {}, 0},
        {"", false, "", "", {}, 0},
        {"A\\.B.C", true, "A\\.B", "C", {}, 0},
    };
    // The last row shows escaping: the text is A\.B.C, the escaped dot does not split the name,
    // and the backslash stays in the namespace as written.
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.text);
        ZentuTypeNameParseInfo info;
        // Asserts rather than expects, because the fields below mean nothing when the parse went
        // the other way. This ends the whole test at the first such row, and the trace names its
        // text.
        ASSERT_EQ(Parse(c.text, &info), c.ok);
        if (!c.ok)
            continue;
        EXPECT_EQ(info.namespaze, c.namespaze);
        EXPECT_EQ(info.name, c.name);
        EXPECT_EQ(info.modifiers, c.modifiers);
        EXPECT_EQ(info.genericArguments.size(), c.arguments);
    }
    ZentuTypeNameParseInfo trailing;
    // The table refuses this same text. The parse ends after "[]" with the "*" left over, which
    // only `acceptTrailing` allows.
    EXPECT_TRUE(Parse("Foo[]*", &trailing, true));
}

TEST(TypeNameParser, NestedNamesBracketedArgumentsAndAssemblies)
{
    ZentuTypeNameParseInfo info;
    // Every part of the grammar in one name. The last dot before the first "+" ends the namespace,
    // each "+" starts a nested name, and the arity may sit on a nested name that is not the last:
    // the 1 on D is met by the list after E. The inner brackets keep ", Asm" with the argument X
    // instead of with the outer type.
    ASSERT_TRUE(Parse("A.B.C+D`1+E[[X, Asm]]&", &info));
    EXPECT_EQ(info.namespaze, "A.B");
    EXPECT_EQ(info.name, "C");
    EXPECT_EQ(info.nestedNames, (std::vector<std::string>{"D`1", "E"}));
    // Must stop the test on a wrong count, since the lines below index the first argument.
    ASSERT_EQ(info.genericArguments.size(), 1u);
    EXPECT_EQ(info.genericArguments[0].name, "X");
    EXPECT_EQ(info.genericArguments[0].assembly.name, "Asm");
    EXPECT_EQ(info.modifiers, std::vector<int32_t>{0});

    ZentuTypeNameParseInfo qualified;
    ASSERT_TRUE(Parse("Foo, Bar, Version=1.2.3.4, Culture=neutral, PublicKeyToken=null", &qualified));
    EXPECT_EQ(qualified.assembly.name, "Bar");
    EXPECT_EQ(qualified.assembly.culture, "neutral");
    EXPECT_EQ((std::vector<int>{qualified.assembly.major, qualified.assembly.minor, qualified.assembly.build,
                                qualified.assembly.revision}),
              (std::vector<int>{1, 2, 3, 4}));
    // The word null for a token means no token, so the field stays empty and does not hold the
    // text "null".
    EXPECT_EQ(std::string(qualified.assembly.publicKeyToken), "");

    ZentuTypeNameParseInfo shortVersion;
    // A version of two parts keeps only its first number: 1.2 is expected as 1, 0, 0. The
    // assembly-name table below expects the same of 7.8.
    ASSERT_TRUE(Parse("Foo, Bar, Version=1.2", &shortVersion));
    EXPECT_EQ((std::vector<int>{shortVersion.assembly.major, shortVersion.assembly.minor, shortVersion.assembly.build}),
              (std::vector<int>{1, 0, 0}));

    ZentuTypeNameParseInfo token;
    ASSERT_TRUE(Parse("Foo, Bar, PublicKeyToken=7cec85d7bea7798e", &token));
    EXPECT_EQ(std::string(token.assembly.publicKeyToken), "7cec85d7bea7798e");
    // An unbracketed generic argument may not name an assembly.
    ZentuTypeNameParseInfo unbracketed;
    EXPECT_FALSE(Parse("List`1[X, Asm]", &unbracketed));
}

TEST(TypeNameParser, RefusesNamesNestedTooDeeply)
{
    // Builds a well-formed name with `depth` generic levels around X; a depth of 2 gives
    // "G`1[G`1[X]]". Brackets balance and each arity matches its list, so depth is the only ground
    // for refusing it.
    auto nested = [](int depth)
    {
        std::string text;
        for (int i = 0; i < depth; ++i)
            text += "G`1[";
        text += "X";
        text.append(static_cast<size_t>(depth), ']');
        return text;
    };
    ZentuTypeNameParseInfo ok;
    // X is a name too, so this text holds kTypeNameMaxDepth names inside one another and must
    // still be accepted.
    EXPECT_TRUE(Parse(nested(kTypeNameMaxDepth - 1), &ok));
    ZentuTypeNameParseInfo deep;
    std::string error;
    EXPECT_FALSE(Parse(nested(100000), &deep, false, &error));
    EXPECT_EQ(error, "the type name's generic arguments are nested too deeply");
    ZentuTypeNameParseInfo bad;
    // The table only shows that this text is refused; here the message proves that the arity, and
    // not the depth, is the reason.
    EXPECT_FALSE(Parse("List`1[[Int32],[Int64]]", &bad, false, &error));
    EXPECT_EQ(error, "the number of generic arguments differs from the arity");
}

TEST(TypeNameParser, GenericAritiesAreBoundedByTheText)
{
    // One large arity: refused before the argument list is sized from it.
    ZentuTypeNameParseInfo large;
    std::string error;
    // After the arity only the three characters "[X]" remain, far too few for 65535 arguments.
    EXPECT_FALSE(Parse("A`65535[X]", &large, false, &error));
    EXPECT_EQ(error, "the generic arity exceeds what the rest of the type name can hold");
    // Capacity is checked because the size would be 0 even if room for 65535 records had been
    // reserved before the refusal.
    EXPECT_EQ(large.genericArguments.capacity(), 0u);

    // Nested arities whose sum passes the 32-bit range.
    std::string text = "A`65535";
    // With the leading A this makes 32801 arities of 65535, a sum of 2149613535, just over the
    // signed 32-bit maximum of 2147483647. A sum kept in a signed 32-bit number could turn
    // negative and slip under an upper bound. The first arity alone would fit in the 262403
    // characters after it, so a check of that one by itself is not enough.
    for (int i = 0; i < 32800; ++i)
        text += "+B`65535";
    text += "[X]";
    ZentuTypeNameParseInfo summed;
    EXPECT_FALSE(Parse(text, &summed, false, &error));
    EXPECT_EQ(error, "the generic arity exceeds what the rest of the type name can hold");

    // An open generic name keeps its arity without an argument list; a list that fits is accepted.
    ZentuTypeNameParseInfo open;
    EXPECT_TRUE(Parse("System.Collections.Generic.Dictionary`2", &open));
    EXPECT_EQ(open.name, "Dictionary`2");
    ZentuTypeNameParseInfo closed;
    EXPECT_TRUE(Parse("D`2[X,Y]", &closed));
    EXPECT_EQ(closed.genericArguments.size(), 2u);
}

// Tests that look types up or create managed strings need the started runtime; those that only
// parse use plain TEST. gtest does not allow TEST and TEST_F under one suite name, so a new test
// that needs the runtime belongs to this suite.
class TypeNameRoundTrip : public testing::Test
{
protected:
    static void SetUpTestSuite() { zentu::test::StartFixtureRuntime(); }
};

TEST_F(TypeNameRoundTrip, WrittenNamesParseBackToTheSameType)
{
    ManagedClass* int32 = ZentuClassFromName(nullptr, "System", "Int32");
    // The two look-ups return different things for the same kind of constant: ZentuTypeFromIndex
    // gives a class, whose byvalType is taken, while ZentuMetadataGetTypeFromTypeIndex gives the
    // type itself.
    const ZentuType* types[] = {
        ZentuTypeFromIndex(kType_Fixture_Dog)->byvalType,
        ZentuTypeFromIndex(kType_Fixture_Point)->byvalType,
        ZentuTypeFromIndex(kType_Fixture_Animal_U3CWalkU3Ec_Iterator)->byvalType,
        ZentuMetadataGetTypeFromTypeIndex(kType_Fixture_Box_1_Int32),
        ZentuMetadataGetTypeFromTypeIndex(kType_Fixture_Box_1_String),
        ZentuClassGetArrayClass(int32, 1)->byvalType,
        ZentuClassGetArrayClass(int32, 2)->byvalType,
    };
    // Assembly-qualified: a bare full name is looked up in the calling image, here the core library's.
    for (const ZentuType* type : types)
    {
        const std::string text = ZentuTypeGetName(type, kTypeNameFormatAssemblyQualified);
        SCOPED_TRACE(text);
        ZentuTypeNameParseInfo info;
        ASSERT_TRUE(Parse(text, &info));
        const ZentuType* found = ZentuTypeFromTypeName(info, false, false);
        ASSERT_NE(found, nullptr);
        // Compared with ZentuTypeEquals and not by address, so the look-up may answer with another
        // record of the same type.
        EXPECT_TRUE(ZentuTypeEquals(found, type));
    }
}

TEST_F(TypeNameRoundTrip, AddsTheCallersAssemblyOnlyToUnqualifiedNames)
{
    // Reads through `s` without a null check, so it is used only where a string must come back.
    auto text = [](ManagedString* s) { return zentu::utils::ZentuUtf16ToUtf8(s->chars, s->length); };
    ManagedString* plain = ZentuStringNewFromCString("Fixture.Dog");
    EXPECT_EQ(text(ZentuTypeNameAddAssemblyIfUnqualified(plain, "Fixture")), "Fixture.Dog, Fixture");
    ManagedString* qualified = ZentuStringNewFromCString("Fixture.Dog, Other");
    // Pointer comparison: a name that already has an assembly must come back as the very same
    // object, not as an equal copy.
    EXPECT_EQ(ZentuTypeNameAddAssemblyIfUnqualified(qualified, "Fixture"), qualified);
    ManagedString* malformed = ZentuStringNewFromCString("Fixture.Dog`");
    // The backtick has no arity after it, so the name does not parse. It is handed back untouched,
    // without an assembly added to text that is no type name.
    EXPECT_EQ(ZentuTypeNameAddAssemblyIfUnqualified(malformed, "Fixture"), malformed);
    EXPECT_EQ(ZentuTypeNameAddAssemblyIfUnqualified(nullptr, "Fixture"), nullptr);
}

} // namespace

namespace
{

// A bare assembly name with its properties, as the assembly-load call gives it.
TEST(TypeNameParser, AssemblyNamesWithProperties)
{
    struct Case
    {
        std::string text;
        bool ok;
        std::string name;
        // Major, minor, build and revision in that order; parts the text does not give are 0, and
        // a fifth part is dropped.
        std::vector<int> version;
        std::string culture;
        std::string token;
        std::string publicKey;
    } cases[] = {
        {"mscorlib", true, "mscorlib", {0, 0, 0, 0}, "", "", ""},
        {"  Fixture, Version=1.2.3.4, Culture=neutral, PublicKeyToken=7cec85d7bea7798e",
         true,
         "Fixture",
         {1, 2, 3, 4},
         "neutral",
         "7cec85d7bea7798e",
         ""},
        {"A, PublicKey=0024000004, PublicKeyToken=null", true, "A", {0, 0, 0, 0}, "", "", "0024000004"},
        // A token of another length stops the list: the culture after it is not read.
        {"A, PublicKeyToken=abc, Culture=en", true, "A", {0, 0, 0, 0}, "", "", ""},
        // An unknown key, or a key without "=", stops the list too.
        {"A, Flavor=x, Culture=en", true, "A", {0, 0, 0, 0}, "", "", ""},
        {"A, Culture", true, "A", {0, 0, 0, 0}, "", "", ""},
        {"A, Version=7.8", true, "A", {7, 0, 0, 0}, "", "", ""},
        {"A, Version=1.2.3.4.5", true, "A", {1, 2, 3, 4}, "", "", ""},
        {"", false, "", {}, "", "", ""},
        {"   ", false, "", {}, "", "", ""},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.text);
        ZentuTypeNameParseInfo info;
        ZentuTypeNameParser parser;
        ZentuTypeNameParserInit(&parser, &info, c.text, false);
        // Calls the assembly-name step directly, without the type-name parse around it. Unread
        // text is no failure here even though `acceptTrailing` is false: "A, Flavor=x, Culture=en"
        // succeeds with the culture left empty.
        ASSERT_EQ(ZentuTypeNameParseAssemblyName(&parser), c.ok);
        if (!c.ok)
        {
            // Leading spaces are skipped, so a text of spaces alone must give the same message as
            // an empty one.
            EXPECT_EQ(parser.error, "the assembly name is empty");
            continue;
        }
        const ZentuAssemblyNameParts& a = info.assembly;
        EXPECT_EQ(a.name, c.name);
        EXPECT_EQ((std::vector<int>{a.major, a.minor, a.build, a.revision}), c.version);
        EXPECT_EQ(a.culture, c.culture);
        EXPECT_EQ(std::string(a.publicKeyToken), c.token);
        EXPECT_EQ(a.publicKey, c.publicKey);
    }
}

// A version key without a value names no version: the bare name is refused rather than read as 0.0.0.0,
// whether the empty value ends the text or another property follows it.
TEST(TypeNameParser, AnEmptyVersionRefusesTheAssemblyName)
{
    for (const std::string text : {"Fixture, Version=", "Fixture, Version=, Culture=neutral", "Fixture, Culture=en, Version="})
    {
        SCOPED_TRACE(text);
        ZentuTypeNameParseInfo info;
        ZentuTypeNameParser parser;
        ZentuTypeNameParserInit(&parser, &info, text, false);
        EXPECT_FALSE(ZentuTypeNameParseAssemblyName(&parser));
        EXPECT_EQ(parser.error, "the version is empty");
    }
    // Within a type name the empty version still ends the parse short of the text.
    ZentuTypeNameParseInfo info;
    ZentuTypeNameParser parser;
    const std::string typeName = "Foo, Bar, Version=";
    ZentuTypeNameParserInit(&parser, &info, typeName, false);
    EXPECT_FALSE(ZentuTypeNameParse(&parser, true));
}

// The same types written in every format, and which of those texts parse back to the type (the IL
// format is for messages: generic and nested IL names do not parse back).
TEST_F(TypeNameRoundTrip, EachFormatTableAndItsRoundTrips)
{
    ManagedClass* int32 = ZentuClassFromName(nullptr, "System", "Int32");
    ManagedClass* string = ZentuClassFromName(nullptr, "System", "String");
    // Taken from the image that holds Int32, so the expected texts follow the core library's
    // actual version and token. String, Dictionary and List are expected under the same display
    // name.
    const std::string d = ZentuAssemblyGetDisplayName(ZentuMetadataGetAssemblyDefinition(int32->image->assemblyIndex));
    // Dictionary<string, int>: an instance the program never named, made from its parsed name.
    ZentuTypeNameParseInfo dictionaryName;
    // The arguments are bracketed but name no assembly; both are core library types, which a bare
    // name can reach.
    ASSERT_TRUE(Parse("System.Collections.Generic.Dictionary`2[[System.String],[System.Int32]]", &dictionaryName));
    const ZentuType* dictionary = ZentuTypeFromTypeName(dictionaryName, false, false);
    ASSERT_NE(dictionary, nullptr);
    // The open definition, whose arguments are its own parameters. "Dictionary`2[TKey,TValue]" has
    // valid syntax, like "D`2[X,Y]" above, but TKey and TValue name no types to look up, so that
    // row does not parse back.
    const ZentuType* dictionaryDefinition =
        ZentuClassFromName(nullptr, "System.Collections.Generic", "Dictionary`2")->byvalType;
    const ZentuType* list = ZentuMetadataGetTypeFromTypeIndex(kType_System_Collections_Generic_List_1_Int32);

    struct Case
    {
        const ZentuType* type;
        TypeNameFormat format;
        // The full-name format qualifies the generic arguments but not the outer type; the
        // assembly-qualified one adds the outer assembly after any modifiers, as in
        // "System.Int32*, " and the display name. For arrays of arrays the element's rank comes
        // first: a one-dimensional array of two-dimensional ones is "[,][]".
        std::string text;
        // True only if the text parses, the look-up finds a type and that type equals the
        // original. The nested iterator fails in the IL format because a dot stands where the
        // parser needs "+", so Animal reads as part of the namespace.
        bool parsesBack;
    } cases[] = {
        {dictionary, kTypeNameFormatIL, "System.Collections.Generic.Dictionary<System.String,System.Int32>", false},
        {dictionary, kTypeNameFormatReflection, "System.Collections.Generic.Dictionary`2[System.String,System.Int32]",
         true},
        {dictionary, kTypeNameFormatFullName,
         "System.Collections.Generic.Dictionary`2[[System.String, " + d + "],[System.Int32, " + d + "]]", true},
        {dictionary, kTypeNameFormatAssemblyQualified,
         "System.Collections.Generic.Dictionary`2[[System.String, " + d + "],[System.Int32, " + d + "]], " + d, true},
        {dictionaryDefinition, kTypeNameFormatIL, "System.Collections.Generic.Dictionary<TKey,TValue>", false},
        {dictionaryDefinition, kTypeNameFormatReflection, "System.Collections.Generic.Dictionary`2[TKey,TValue]",
         false},
        {dictionaryDefinition, kTypeNameFormatFullName, "System.Collections.Generic.Dictionary`2", true},
        {dictionaryDefinition, kTypeNameFormatAssemblyQualified, "System.Collections.Generic.Dictionary`2, " + d, true},
        {list, kTypeNameFormatReflection, "System.Collections.Generic.List`1[System.Int32]", true},
        {int32->byvalType, kTypeNameFormatIL, "System.Int32", true},
        {int32->thisArgType, kTypeNameFormatReflection, "System.Int32&", true},
        {ZentuClassGetPointerClass(int32)->byvalType, kTypeNameFormatFullName, "System.Int32*", true},
        {ZentuClassGetPointerClass(int32)->byvalType, kTypeNameFormatAssemblyQualified, "System.Int32*, " + d, true},
        {ZentuClassGetArrayClass(string, 1)->byvalType, kTypeNameFormatIL, "System.String[]", true},
        {ZentuClassGetBoundedArrayClass(string, 1, true)->byvalType, kTypeNameFormatFullName, "System.String[*]", true},
        {ZentuClassGetArrayClass(string, 3)->byvalType, kTypeNameFormatAssemblyQualified, "System.String[,,], " + d,
         true},
        {ZentuClassGetArrayClass(ZentuClassGetArrayClass(int32, 2), 1)->byvalType, kTypeNameFormatReflection,
         "System.Int32[,][]", true},
        {ZentuTypeFromIndex(kType_Fixture_Animal_U3CWalkU3Ec_Iterator)->byvalType, kTypeNameFormatIL,
         "Fixture.Animal.<Walk>c__Iterator", false},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.text);
        // The round trip below uses the text really written, not the expected one, so a wrong
        // spelling and a failed round trip are reported separately.
        const std::string written = ZentuTypeGetName(c.type, c.format);
        EXPECT_EQ(written, c.text);
        ZentuTypeNameParseInfo info;
        const bool parsed = Parse(written, &info);
        const ZentuType* found = parsed ? ZentuTypeFromTypeName(info, false, false) : nullptr;
        // Checks both directions: a row marked false also fails the test if its text starts to
        // parse back to the type.
        EXPECT_EQ(found != nullptr && ZentuTypeEquals(found, c.type), c.parsesBack);
    }
}

} // namespace
