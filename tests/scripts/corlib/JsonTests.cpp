// LitJson: JSON text to JsonData (objects, arrays, numbers by size, escapes, unicode), the typed reads
// and their refusals, building values, writing them back, and malformed texts with their line and column.
#include "libzentu/vm/Reflection.h"
#include "tests/scripts/corlib/CorlibTestSupport.h"

// The file's own names, kept apart from the other test files of its batch.
namespace corlib_json_tests
{

using namespace zentu::test::corlib;
using zentu::test::Raised;

namespace
{

using Data = LitJson_JsonData_t;

// Tests LitJson at two levels. The JsonTest cases parse text into JsonData and read, build,
// compare and write it through the short helpers here, while the JsonMapperTest cases map text
// onto fixture classes with Map and write objects back with ToJson. Refusals are compared as
// "Class: message" through Raised, or by class alone through CaughtClass. JSON null is a null
// pointer at both levels, so a parsed result can be null without any error.
Data* Parse(const char* text) { return Call_LitJson_JsonMapper_ToObject_String(S(text)); }
Data* Member(Data* d, const char* key) { return Call_LitJson_JsonData_get_Item_String(d, S(key)); }
Data* Element(Data* d, int32_t i) { return Call_LitJson_JsonData_get_Item_Int32(d, i); }
std::string Json(Data* d) { return Text(Call_LitJson_JsonData_ToJson(d)); }

// Adds nothing to CorlibTest but a suite name of its own, so these tests are grouped and can be
// filtered together.
class JsonTest : public CorlibTest
{
};

TEST_F(JsonTest, ObjectsAndArraysKeepTheirOrder)
{
    // The names are deliberately not in alphabetical order, so sorted members would fail the
    // checks by position below.
    Data* d = Parse("{\"z\": 1, \"a\": [true, null, \"x\"], \"m\": {\"d\": 2.5}, \"e\": {}}");
    ASSERT_TRUE(Call_LitJson_JsonData_get_IsObject(d));
    EXPECT_EQ(Call_LitJson_JsonData_get_Count(d), 4);
    EXPECT_EQ(Call_LitJson_JsonData_GetInt(Member(d, "z")), 1);
    Data* a = Member(d, "a");
    ASSERT_TRUE(Call_LitJson_JsonData_get_IsArray(a));
    EXPECT_EQ(Call_LitJson_JsonData_get_Count(a), 3);
    EXPECT_TRUE(Call_LitJson_JsonData_GetBoolean(Element(a, 0)));
    // A null in the text is stored as a null reference, not as a JsonData of some null kind.
    EXPECT_EQ(Element(a, 1), nullptr);
    EXPECT_EQ(Text(Call_LitJson_JsonData_ToString(Element(a, 2))), "x");
    EXPECT_EQ(Call_LitJson_JsonData_GetDouble(Member(Member(d, "m"), "d")), 2.5);
    // An object indexed by position gives its members' values in text order.
    EXPECT_EQ(Call_LitJson_JsonData_GetInt(Element(d, 0)), 1);
    // Compares pointers: access by position and by name must give the same object, not an equal
    // copy.
    EXPECT_EQ(Element(d, 1), a);
    EXPECT_TRUE(Call_LitJson_JsonData_ContainsKey_String(d, S("e")));
    // Names are case-sensitive.
    EXPECT_FALSE(Call_LitJson_JsonData_ContainsKey_String(d, S("E")));
    ManagedArray* keys = Call_LitJson_JsonData_GetKeys(d);
    ASSERT_EQ(keys->length, 4u);
    // In text order "a" is second; sorted names would put it first.
    EXPECT_EQ(Text(*static_cast<ManagedString**>(ZentuArrayGetElementAddress(keys, sizeof(void*), 1))), "a");
    EXPECT_EQ(Raised([&] { Member(d, "missing"); }),
              "KeyNotFoundException: The given key was not present in the dictionary.");
    // The array has three elements, so index 3 is the first one refused.
    EXPECT_EQ(CaughtClass([&] { Element(a, 3); }), "ArgumentOutOfRangeException");
}

TEST_F(JsonTest, NumbersTakeTheSmallestKind)
{
    struct Case
    {
        const char* text;
        int32_t kind; // LitJson.JsonType
        const char* asText;
    };
    // The rows sit on both sides of each limit: 2147483647 is kind 4, one more is kind 5, and one
    // past the largest Int64 is kind 6, where the text keeps only 15 digits. An exponent makes a
    // number kind 6 even when its value is whole, as "1e2" shows.
    const Case cases[] = {
        {"2147483647", 4, "2147483647"},
        {"-2147483648", 4, "-2147483648"},
        {"2147483648", 5, "2147483648"},
        {"-2147483649", 5, "-2147483649"},
        {"9223372036854775807", 5, "9223372036854775807"},
        {"9223372036854775808", 6, "9.22337203685478E+18"},
        {"1e2", 6, "100"},
        {"-0.5", 6, "-0.5"},
        {"0", 4, "0"},
        {"true", 7, "True"},
        {"\"7\"", 3, "7"},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.text);
        Data* d = Parse(c.text);
        EXPECT_EQ(Call_LitJson_JsonData_GetJsonType(d), c.kind);
        EXPECT_EQ(Text(Call_LitJson_JsonData_ToString(d)), c.asText);
    }
    // The text "5" has the smaller integer kind, yet GetLong accepts it and widens the value.
    EXPECT_EQ(Call_LitJson_JsonData_GetLong(Parse("5")), 5);
    EXPECT_EQ(Call_LitJson_JsonData_GetLong(Parse("-9223372036854775808")), INT64_MIN);
}

TEST_F(JsonTest, TypedReadsRefuseOtherKinds)
{
    // A count sent as a string is not an int.
    EXPECT_EQ(Raised([] { Call_LitJson_JsonData_GetInt(Parse("\"3\"")); }),
              "InvalidCastException: Instance of JsonData doesn't hold an int");
    // The decimal point alone makes this a double, and a whole value doesn't turn it back into an
    // int.
    EXPECT_EQ(Raised([] { Call_LitJson_JsonData_GetInt(Parse("3.0")); }),
              "InvalidCastException: Instance of JsonData doesn't hold an int");
    // The refusal works the other way too: an int is not widened to a double, unlike the int that
    // GetLong accepts.
    EXPECT_EQ(Raised([] { Call_LitJson_JsonData_GetDouble(Parse("3")); }),
              "InvalidCastException: Instance of JsonData doesn't hold a double");
    EXPECT_EQ(Raised([] { Call_LitJson_JsonData_GetString(Parse("[]")); }),
              "InvalidCastException: Instance of JsonData doesn't hold a string");
    EXPECT_EQ(Raised([] { Call_LitJson_JsonData_GetBoolean(Parse("1")); }),
              "InvalidCastException: Instance of JsonData doesn't hold a boolean");
    EXPECT_EQ(Raised([] { Call_LitJson_JsonData_get_Count(Parse("1")); }),
              "InvalidOperationException: Instance of JsonData is not a collection");
    // An object has members but no list, so Add is refused although Count would work on it.
    EXPECT_EQ(Raised([] { Call_LitJson_JsonData_Add_LitJson_JsonData(Parse("{}"), nullptr); }),
              "InvalidOperationException: Instance of JsonData is not a list");
}

TEST_F(JsonTest, EscapesAndUnicode)
{
    Data* d = Parse("\"\\u00e9\\ud83d\\ude00\\n\\t\\\"\\\\\\/\xE6\x97\xA5\"");
    ManagedString* s = Call_LitJson_JsonData_GetString(d);
    const std::u16string expected = u"\u00e9\U0001F600\n\t\"\\/\u65E5";
    // The comparison is by UTF-16 units and uses the stored length, so the character outside the
    // basic plane counts as two.
    EXPECT_EQ(std::u16string(s->chars, static_cast<size_t>(s->length)), expected);
    // Written back with every character outside ASCII escaped.
    EXPECT_EQ(Json(d), "\"\\u00e9\\ud83d\\ude00\\n\\t\\\"\\\\/\\u65e5\"");
}

TEST_F(JsonTest, WritingAndReadingBackAgree)
{
    // The texts are already in the writer's own form, without spaces, with lower-case hexadecimal
    // escapes and a two-digit exponent, so each one serves as both input and expected output. A
    // row in another spelling would parse but fail the comparison.
    const char* texts[] = {
        "{\"b\":1,\"a\":[1,2.5,\"x y\",false,null],\"c\":{},\"d\":[]}",
        "[{\"k\":-7},[[]],\"\\u0001\"]",
        "{\"long\":4294967296,\"neg\":-1.25e-07}",
    };
    for (const char* text : texts)
    {
        SCOPED_TRACE(text);
        Data* d = Parse(text);
        const std::string written = Json(d);
        EXPECT_EQ(written, text);
        // The second parse builds separate objects, so Equals has to compare contents.
        EXPECT_TRUE(Call_LitJson_JsonData_Equals_LitJson_JsonData(d, Parse(written.c_str())));
    }
    // A repeated name keeps its first place and its last value.
    EXPECT_EQ(Json(Parse("{\"a\":1,\"b\":2,\"a\":3}")), "{\"a\":3,\"b\":2}");
    EXPECT_FALSE(Call_LitJson_JsonData_Equals_LitJson_JsonData(Parse("[1]"), Parse("[2]")));
    EXPECT_EQ(Text(Call_LitJson_JsonData_ToPrettyJson(Parse("{\"a\":[1]}"))), "{\n    \"a\": [\n        1\n    ]\n}");
}

TEST_F(JsonTest, BuildingValues)
{
    // A new JsonData has no kind yet; its first use decides it. Setting a member by name makes `d`
    // an object, and Add makes `list` an array.
    Data* d = New_LitJson_JsonData();
    EXPECT_EQ(Text(Call_LitJson_JsonData_ToString(d)), "Uninitialized JsonData");
    Call_LitJson_JsonData_set_Item_String_LitJson_JsonData(d, S("n"), New_LitJson_JsonData_Int32(5));
    Call_LitJson_JsonData_set_Item_String_LitJson_JsonData(d, S("s"), New_LitJson_JsonData_String(S("q\"")));
    // Sets "n" a second time: the value becomes 6 but the member keeps its first place, as the
    // written text shows.
    Call_LitJson_JsonData_set_Item_String_LitJson_JsonData(d, S("n"), New_LitJson_JsonData_Int64(6));
    Data* list = New_LitJson_JsonData();
    // Add returns the index of the new element, hence 0 and then 1.
    EXPECT_EQ(Call_LitJson_JsonData_Add_LitJson_JsonData(list, New_LitJson_JsonData_Double(0.5)), 0);
    EXPECT_EQ(Call_LitJson_JsonData_Add_LitJson_JsonData(list, New_LitJson_JsonData_Boolean(true)), 1);
    Call_LitJson_JsonData_set_Item_String_LitJson_JsonData(d, S("l"), list);
    EXPECT_EQ(Json(d), "{\"n\":6,\"s\":\"q\\\"\",\"l\":[0.5,true]}");
    EXPECT_TRUE(Call_LitJson_JsonData_Remove_String(d, S("s")));
    // Removing a name that is already gone returns false and does not throw.
    EXPECT_FALSE(Call_LitJson_JsonData_Remove_String(d, S("s")));
    // Cleared, not released: still an object, now empty.
    Call_LitJson_JsonData_Clear(d);
    EXPECT_TRUE(Call_LitJson_JsonData_get_IsObject(d));
    EXPECT_EQ(Call_LitJson_JsonData_get_Count(d), 0);
    // A value that holds itself is refused instead of recursing without end.
    Call_LitJson_JsonData_Add_LitJson_JsonData(list, list);
    EXPECT_EQ(Raised([&] { Json(list); }),
              "JsonException: Max allowed object depth reached while trying to export from type LitJson.JsonData");
}

TEST_F(JsonTest, MapperWritesPlainValues)
{
    auto toJson = [](ManagedObject* o) { return Text(Call_LitJson_JsonMapper_ToJson_Object(o)); };
    EXPECT_EQ(toJson(nullptr), "null");
    EXPECT_EQ(toJson(BoxInt(-3)), "-3");
    // 2 to the 40th, which needs more than 32 bits.
    EXPECT_EQ(toJson(BoxLong(1LL << 40)), "1099511627776");
    EXPECT_EQ(toJson(BoxBool(false)), "false");
    EXPECT_EQ(toJson(BoxDouble(0.1)), "0.1");
    EXPECT_EQ(toJson(Obj(S("a\"\xC3\xA9"))), "\"a\\\"\\u00e9\"");
    // A JsonData passed as a plain object is written as the JSON it holds, not as an object with
    // fields.
    EXPECT_EQ(toJson(reinterpret_cast<ManagedObject*>(Parse("[1]"))), "[1]");
    // A character is written as a string of length one.
    EXPECT_EQ(toJson(BoxChar(u'x')), "\"x\"");
    EXPECT_EQ(toJson(BoxFloat(0.5f)), "0.5");
}

TEST_F(JsonTest, EmptyTextsAndNullGiveNull)
{
    EXPECT_EQ(Parse(""), nullptr);
    EXPECT_EQ(Parse(" \r\n\t"), nullptr);
    EXPECT_EQ(Parse("null"), nullptr);
    // A comment in front of the value is skipped; 2 is the kind of an array.
    EXPECT_EQ(Parse("/* note */ [1]")->type, 2);
}

TEST_F(JsonTest, MalformedTextsReportLineAndColumn)
{
    struct Case
    {
        const char* text;
        int32_t line;
        int32_t column;
    };
    // Lines and columns count from 1, and text that ends too early is reported one past its last
    // character: "[1,2" has four, so column 5. Columns count UTF-16 units: in the fifth row U+00E9
    // takes one and U+1F600 two, which puts the x at column 8. A high surrogate without its
    // partner is reported where the second escape should have begun.
    const Case cases[] = {
        {"{\"a\":}", 1, 6},
        {"{\"a\":1,}", 1, 8},
        {"[1,2", 1, 5},
        {"\n  [tru]", 2, 7},
        {"{\"\xC3\xA9\xF0\x9F\x98\x80\":x}", 1, 8},
        {"[1] 2", 1, 5},
        {"\"abc", 1, 5},
        {"[\"\\ud800\"]", 1, 9},
        {"{'a':1}", 1, 2},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.text);
        int32_t line = -1, column = -1;
        const std::string raised = Raised(
            [&]
            {
                // The position is read from the exception while it passes through, and it is then
                // thrown on so that Raised can still build its text.
                try
                {
                    Parse(c.text);
                }
                catch (const ZentuExceptionWrapper& wrapper)
                {
                    auto* e = reinterpret_cast<LitJson_JsonException_t*>(wrapper.ex);
                    line = Call_LitJson_JsonException_get_LineNumber(e);
                    column = Call_LitJson_JsonException_get_Column(e);
                    throw;
                }
            });
        // Only the start of the message is compared, so the reason after the position can be
        // reworded without breaking the test.
        const std::string prefix = "JsonException: Invalid JSON text at line " + std::to_string(c.line) + ", column " +
                                   std::to_string(c.column) + ": ";
        EXPECT_EQ(raised.substr(0, prefix.size()), prefix);
        EXPECT_EQ(line, c.line);
        EXPECT_EQ(column, c.column);
    }
    // Nesting past the limit is refused before any value is built.
    const std::string deep = std::string(600, '[') + std::string(600, ']');
    EXPECT_EQ(Raised([&] { Parse(deep.c_str()); }), "JsonException: The JSON text is nested deeper than 512 levels.");
}

} // namespace

namespace
{

using Reward = Fixture_Json_Reward_t;
using Entry = Fixture_Json_Entry_t;

// Turns a type index into the reflection object that the mapper's overload with a Type takes.
System_Type_t* TypeOf(int32_t typeIndex)
{
    return reinterpret_cast<System_Type_t*>(ZentuReflectionGetTypeObject(ZentuTypeFromIndex(typeIndex)->byvalType));
}
// The result is an untyped object: the caller casts it to the class that `typeIndex` names, and
// gets null for blank text or "null".
ManagedObject* Map(int32_t typeIndex, const char* text)
{
    return Call_LitJson_JsonMapper_ToObject_System_Type_String(TypeOf(typeIndex), S(text));
}
// Takes any managed object and goes through the mapper, where Json above writes a JsonData by its
// own method.
std::string ToJson(ManagedObject* o) { return Text(Call_LitJson_JsonMapper_ToJson_Object(o)); }

class JsonMapperTest : public CorlibTest
{
};

TEST_F(JsonMapperTest, TextToObjectsAndBack)
{
    // The counter is static and may already have been raised by other tests, so only the
    // difference is checked.
    const int32_t before = Statics_Fixture_Json_Reward()->created;
    // The last three names must leave no trace: "unknown" matches no field and is skipped whole,
    // "hidden" is private, and "created" is static, so its 5 must not disturb the counter checked
    // below.
    auto* entry = reinterpret_cast<Entry*>(
        Map(kType_Fixture_Json_Entry,
            "{\"name\":\"e\\u00e9\",\"code\":\"gold_5\",\"lifetime\":2,\"active\":true,\"serial\":8589934592,"
            "\"ratio\":0.25,\"grade\":255,\"ids\":[3,1,2],\"tags\":[\"a\",null],\"next\":{\"code\":\"x\"},"
            "\"extra\":{\"k\":[1]},\"unknown\":{\"deep\":[]},\"hidden\":99,\"created\":5}"));
    ASSERT_NE(entry, nullptr);
    // Entry's constructor ran (and Reward's through it) for the entry and for its nested reward.
    EXPECT_EQ(Statics_Fixture_Json_Reward()->created, before + 2);
    EXPECT_EQ(Text(entry->name), "e\xC3\xA9");
    EXPECT_EQ(Text(entry->code), "gold_5");
    EXPECT_EQ(entry->quantity, 1); // absent from the text: as the constructor left it
    // A whole number in the text is accepted for a double field and is written back as "2.0".
    EXPECT_EQ(entry->lifetime, 2.0);
    EXPECT_TRUE(entry->active);
    // 2 to the 33rd, so a value cut to 32 bits would read as 0.
    EXPECT_EQ(entry->serial, 8589934592LL);
    EXPECT_EQ(entry->ratio, 0.25f);
    EXPECT_EQ(entry->grade, 255);
    EXPECT_EQ(entry->hidden, 7); // private fields are not mapped
    ASSERT_EQ(entry->ids->length, 3u);
    EXPECT_EQ(*static_cast<int32_t*>(ZentuArrayGetElementAddress(entry->ids, 4, 0)), 3);
    // A null inside an array of strings stays in its place as a null element.
    EXPECT_EQ(*static_cast<ManagedString**>(ZentuArrayGetElementAddress(entry->tags, sizeof(void*), 1)), nullptr);
    ASSERT_NE(entry->next, nullptr);
    EXPECT_EQ(Text(entry->next->code), "x");
    // A field of type JsonData takes whatever JSON stands there, without mapping it.
    EXPECT_EQ(Json(entry->extra), "{\"k\":[1]}");

    // Back to text: own fields first, then the base's, public instance fields only.
    EXPECT_EQ(ToJson(reinterpret_cast<ManagedObject*>(entry)),
              "{\"name\":\"e\\u00e9\",\"code\":\"gold_5\",\"quantity\":1,\"lifetime\":2.0,\"active\":true,"
              "\"serial\":8589934592,\"ratio\":0.25,\"grade\":255,\"ids\":[3,1,2],\"tags\":[\"a\",null],"
              "\"next\":{\"code\":\"x\",\"quantity\":1,\"lifetime\":0.0,\"active\":false,\"serial\":0,\"ratio\":0.0,"
              "\"grade\":0,\"ids\":null,\"tags\":null,\"next\":null,\"extra\":null},\"extra\":{\"k\":[1]}}");
    // And that text reads back into an equal object.
    const std::string again = ToJson(reinterpret_cast<ManagedObject*>(entry));
    EXPECT_EQ(ToJson(Map(kType_Fixture_Json_Entry, again.c_str())), again);
}

TEST_F(JsonMapperTest, MismatchedValuesAreRefused)
{
    struct Case
    {
        const char* text;
        const char* message;
    };
    // Values are never rounded, wrapped or converted to fit: 2.5 and 2147483648 are refused for an
    // Int32, and -1 for a Byte. Null is refused for a Boolean, which can't hold it. Each message
    // quotes the offending value as JSON, so the string "3" keeps its quotes there.
    const Case cases[] = {
        {"{\"quantity\":\"3\"}", "Can't assign value '\"3\"' (type string) to type System.Int32"},
        {"{\"quantity\":2.5}", "Can't assign value '2.5' (type number) to type System.Int32"},
        {"{\"quantity\":2147483648}", "Can't assign value '2147483648' (type number) to type System.Int32"},
        {"{\"grade\":-1}", "Can't assign value '-1' (type number) to type System.Byte"},
        {"{\"active\":null}", "Can't assign value 'null' (type null) to type System.Boolean"},
        {"{\"ids\":{}}", "Can't assign value '{}' (type object) to type System.Int32[]"},
        {"{\"next\":[]}", "Can't assign value '[]' (type array) to type Fixture.Json.Reward"},
        {"[1]", "Can't assign value '[1]' (type array) to type Fixture.Json.Reward"},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.text);
        EXPECT_EQ(Raised([&] { Map(kType_Fixture_Json_Reward, c.text); }), std::string("JsonException: ") + c.message);
    }
    // Blank text and "null" give a null object instead of an error, as they do for JsonData.
    EXPECT_EQ(Map(kType_Fixture_Json_Reward, "  "), nullptr);
    EXPECT_EQ(Map(kType_Fixture_Json_Reward, "null"), nullptr);
    // Here the text itself is malformed, and the error has the same class as a mismatched value.
    EXPECT_EQ(CaughtClass([] { Map(kType_Fixture_Json_Reward, "{\"code\":}"); }), "JsonException");
}

TEST_F(JsonMapperTest, CollectionsWriteAsArrays)
{
    IntList* list = NewIntList({4, 5});
    EXPECT_EQ(ToJson(reinterpret_cast<ManagedObject*>(list)), "[4,5]");
    // An empty object is enough to get a constructed Reward, with each field as the constructor
    // left it.
    auto* reward = reinterpret_cast<Reward*>(Map(kType_Fixture_Json_Reward, "{}"));
    // A cycle made by a mapped field would be followed without end, so the depth limit has to stop
    // it; the message names the mapped class.
    reward->next = reward;
    EXPECT_EQ(Raised([&] { ToJson(reinterpret_cast<ManagedObject*>(reward)); }),
              "JsonException: Max allowed object depth reached while trying to export from type Fixture.Json.Reward");
}

} // namespace

} // namespace corlib_json_tests
