// Script field serialization on the started runtime: every supported field kind written with the
// engine's writer and read back by the serialized-file loader, the fields the filter refuses, the
// layout the stream holds, callbacks, and damaged counts refused before anything is sized from them.
#include <cstring>
#include <string>
#include <vector>

#include <thread>

#include "Runtime/Math/AnimationCurve.h"
#include "Runtime/Math/Gradient.h"
#include "Runtime/Mono/Bridge/ManagedWrappers.h"
#include "Runtime/Mono/Bridge/MonoScriptCache.h"
#include "Runtime/Mono/Serialization/ScriptArrayAccess.h"
#include "Runtime/Mono/Serialization/ScriptFieldSerialization.h"
#include "Runtime/Serialize/CacheCursors.h"
#include "Runtime/Serialize/PPtrRemapTransfer.h"
#include "Runtime/Serialize/TypeTree.h"
#include "libzentu/vm/Api.h"
#include "libzentu/vm/Object.h"
#include "tests/Runtime/Mono/Bridge/ScriptComponentFixture.h"
#include "tests/support/ObjectBytes.h"
#include "tests/support/SerializedFileRoundTrip.h"
#include "tests/support/LoggedErrors.h"

#include "ScriptFixtures.gen.h"

// The file's own names, kept apart from the other test files of its batch.
namespace bridge_script_field_serialization_tests
{

using namespace zentu::vm;

namespace
{
// Converts UTF-8 text into a managed string; Utf8 below does the reverse, so expectations compare
// plain std::string contents instead of managed pointers.
ManagedString* Text(const char* text) { return ZentuApiStringNew(text); }
std::string Utf8(ManagedString* text) { return ScriptingStringToUTF8(reinterpret_cast<ManagedObject*>(text)); }

// Elements start directly after the ManagedArray header, and the index is scaled by sizeof(T):
// Element<int32_t>(a, 2) lies 8 bytes past the header. Nothing checks the index or the type, so T
// must match the stored element: a pointer for a reference class, the struct itself for a value
// type such as Scripts_Pair_t.
template <class T>
T& Element(ManagedArray* array, uint32_t index)
{
    return reinterpret_cast<T*>(reinterpret_cast<uint8_t*>(array) + sizeof(ManagedArray))[index];
}

// Takes the name of the element class, not of an array class. Tests set only the elements they
// care about and rely on the others starting as null or zero.
ManagedArray* NewArray(const char* nameSpace, const char* name, uint32_t length)
{
    return ZentuApiArrayNew(ScriptingFindClass("", nameSpace, name), length);
}

// The bytes the script's own fields take: the component's bytes after its native fields.
std::vector<uint8_t> ScriptFieldBytes(MonoBehaviour& behaviour, size_t nativeSize)
{
    // The stream has no marker between the native part and the script part, so the split rests
    // entirely on nativeSize. It must not exceed the written size, or the start iterator would lie
    // past the end.
    std::vector<uint8_t> bytes = WriteObjectBytes(behaviour);
    return std::vector<uint8_t>(bytes.begin() + static_cast<std::ptrdiff_t>(nativeSize), bytes.end());
}
} // namespace

// Shared base for the tests below. A test fills a managed instance through its generated struct,
// sends the component through a writer and a reader, and inspects the second instance through the
// same struct type.
class ScriptFieldSerializationTest : public ScriptComponentTest
{
protected:
    void TearDown() override
    {
        // The file helper goes before the base class tears down, so it is destroyed while whatever
        // the base set up still exists.
        m_Files.reset();
        ScriptComponentTest::TearDown();
    }
    // Lays the generated struct over the managed instance without any check, so it is valid only
    // for components of the FieldKinds script. A component with no instance gives a null pointer.
    Scripts_FieldKinds_t* Fields(MonoBehaviour* behaviour)
    {
        return reinterpret_cast<Scripts_FieldKinds_t*>(behaviour->GetInstance());
    }
    MonoBehaviour* ThroughFile(MonoBehaviour& source, int32_t instanceID)
    {
        // Created on first use, so tests that work on bytes in memory never make the helper, and
        // later calls in the same test share one.
        if (!m_Files)
            m_Files = std::make_unique<SerializedFileRoundTrip>("script-fields");
        return static_cast<MonoBehaviour*>(
            m_Files->ThroughFile(source, MonoBehaviour::kClassID, instanceID, "sharedassets0.assets"));
    }
    // The bytes of a script component's native fields (a script without fields of its own).
    size_t NativeSize()
    {
        // Measured by writing a component whose script adds nothing, which works because the
        // native part has the same length whichever script is attached. Each call leaves one more
        // GameObject and component in the test's scene.
        GameObject& holder = NewGameObject();
        return WriteObjectBytes(*AddScript(holder, "NoFields")).size();
    }
    std::unique_ptr<SerializedFileRoundTrip> m_Files;
};

// In this test f is the live source instance and g is the loaded one. Expectations on f after the
// round trip show what writing itself changed in the source; expectations on g show what was
// stored and read.
TEST_F(ScriptFieldSerializationTest, EveryFieldKindSurvivesTheWriterAndTheLoader)
{
    GameObject& holder = NewGameObject();
    MonoBehaviour* source = AddScript(holder, "FieldKinds");
    ASSERT_NE(source, nullptr);
    Scripts_FieldKinds_t* f = Fields(source);
    f->m_Flag = true;
    // 200 is above 127 and the next value is below zero, so mixing up signed and unsigned bytes
    // changes one of them.
    f->m_Byte = 200;
    f->m_Signed = -5;
    f->m_Int = -123456;
    // Exact equality is fine for the floating-point checks because no arithmetic happens on the
    // way: the same bits must come back, even for values such as 0.3f that have no exact binary
    // form.
    f->m_Float = 2.5f;
    f->m_Double = -0.125;
    // The accented letter takes two bytes in UTF-8, so the text is five characters but six bytes;
    // a length counted in characters would cut it short.
    f->m_Text = Text("héllo");
    f->m_Mode = 2;
    f->m_Level = 1;
    f->m_Offset = {1, 2};
    f->m_Position = {3, 4, 5};
    f->m_Plane = {6, 7, 8, 9};
    f->m_Rotation = {0.5f, -0.5f, 0.25f, 1};
    f->m_Area = {10, 20, 30, 40};
    f->m_Box.m_Center = {1, 1, 1};
    f->m_Box.m_Extents = {2, 3, 4};
    // Two off-diagonal cells are set so that a swap of rows and columns shows: a transposed matrix
    // would put the 5 in m10, which is checked to be 0 after loading.
    f->m_Matrix.m01 = 5;
    f->m_Matrix.m32 = -9;
    f->m_Tint = {0.1f, 0.2f, 0.3f, 0.4f};
    f->m_Packed = {1, 2, 3, 4};
    f->m_Mask.m_Mask = 0x1234;
    f->m_Gradient = nullptr; // written as a new default gradient, left in the field
    f->m_Gradients = NewArray("VornaEngine", "Gradient", 2);
    Element<ManagedObject*>(f->m_Gradients, 1) =
        NewDefaultConstructedObject(ScriptingFindClass("", "VornaEngine", "Gradient"));
    // The wrapper keeps its native pointer as its first field, directly after the object header.
    // This is the same slot that the generated struct exposes as m_Ptr further down.
    GradientNEW* stored = *reinterpret_cast<GradientNEW**>(
        reinterpret_cast<uint8_t*>(Element<ManagedObject*>(f->m_Gradients, 1)) + sizeof(ManagedObject));
    ASSERT_NE(stored, nullptr);
    // A default gradient has 2 color keys, as the check on m_Gradient shows, so 3 keys proves that
    // this element was really stored. The time 40000 is above 32767 and would turn negative if it
    // passed through a signed 16-bit value.
    stored->m_NumColorKeys = 3;
    stored->m_ColorTimes[2] = 40000;
    f->m_Numbers = NewArray("System", "Int32", 3);
    Element<int32_t>(f->m_Numbers, 0) = 11;
    Element<int32_t>(f->m_Numbers, 1) = 22;
    Element<int32_t>(f->m_Numbers, 2) = 33;
    // Only element 0 is assigned; element 1 stays null to cover a null string inside an array.
    f->m_Names = NewArray("System", "String", 2);
    Element<ManagedString*>(f->m_Names, 0) = Text("one");
    // Five bytes is not a multiple of four, so the fields that follow arrive intact only if the
    // writer and the loader agree on what comes after the last byte.
    f->m_Bytes = NewArray("System", "Byte", 5);
    Element<uint8_t>(f->m_Bytes, 4) = 0xEE;
    f->m_Inner = nullptr; // written as a new default instance
    f->m_Pair = {1.5f, 9};
    // Both elements stay null. They still load as instances with m_Count 7, the value a newly made
    // Inner holds.
    f->m_Inners = NewArray("Scripts", "Inner", 2);
    f->m_Pairs = NewArray("Scripts", "Pair", 1);
    Element<Scripts_Pair_t>(f->m_Pairs, 0) = {-1, 3};
    // The same native component gives the same wrapper, which is what lets the loaded reference be
    // compared with this one by pointer later.
    f->m_Target = reinterpret_cast<VornaEngine_Transform_t*>(
        GetOrCreateManagedWrapper(holder.QueryComponentByClassID(Transform::kClassID)));
    f->m_Targets = NewArray("VornaEngine", "Object", 2);
    Element<ManagedObject*>(f->m_Targets, 1) = reinterpret_cast<ManagedObject*>(f->m_Target);
    // m_Short, m_Long and m_Private are refused by the field filter. They get non-zero values here
    // so that the zeros found after loading prove they were not stored; m_Kept passes the filter
    // and must keep its 6.
    f->m_Short = 77;
    f->m_Long = 88;
    f->m_Private = 5;
    f->m_Kept = 6;
    // The last field acts as a sentinel: if an earlier field is written and read with different
    // sizes, the stream shifts and this pattern no longer matches. It stays below 0x7FFFFFFF, so
    // it is a positive 32-bit int.
    f->m_Last = 0x7EADBEEF;

    MonoBehaviour* loaded = ThroughFile(*source, 900001);
    ASSERT_NE(loaded, nullptr);
    Scripts_FieldKinds_t* g = Fields(loaded);
    ASSERT_NE(g, nullptr);
    // A different instance is required; otherwise the checks below would only read back what the
    // test itself assigned.
    ASSERT_NE(g, f);
    EXPECT_EQ(g->m_Flag, true);
    EXPECT_EQ(g->m_Byte, 200);
    EXPECT_EQ(g->m_Signed, -5);
    EXPECT_EQ(g->m_Int, -123456);
    EXPECT_EQ(g->m_Float, 2.5f);
    EXPECT_EQ(g->m_Double, -0.125);
    EXPECT_EQ(Utf8(g->m_Text), "héllo");
    EXPECT_EQ(g->m_Mode, 2);
    EXPECT_EQ(g->m_Level, 1);
    EXPECT_EQ(g->m_Offset.y, 2);
    EXPECT_EQ(g->m_Position.z, 5);
    EXPECT_EQ(g->m_Plane.w, 9);
    EXPECT_EQ(g->m_Rotation.y, -0.5f);
    EXPECT_EQ(g->m_Area.m_Height, 40);
    EXPECT_EQ(g->m_Box.m_Extents.z, 4);
    EXPECT_EQ(g->m_Matrix.m01, 5);
    EXPECT_EQ(g->m_Matrix.m32, -9);
    EXPECT_EQ(g->m_Matrix.m10, 0);
    EXPECT_EQ(g->m_Tint.b, 0.3f);
    EXPECT_EQ(g->m_Packed.a, 4);
    EXPECT_EQ(g->m_Mask.m_Mask, 0x1234);
    // The source field was null before the write. The writer fills a null gradient field in place,
    // whereas a null array element is left alone, as checked a few lines below.
    EXPECT_NE(f->m_Gradient, nullptr);
    ASSERT_NE(g->m_Gradient, nullptr);
    ASSERT_NE(g->m_Gradient->m_Ptr, 0);
    EXPECT_EQ(reinterpret_cast<GradientNEW*>(g->m_Gradient->m_Ptr)->m_NumColorKeys, 2);
    ASSERT_EQ(g->m_Gradients->length, 2u);
    // A null element is written as the default gradient (the live element stays null) and read as a new one.
    EXPECT_EQ(Element<ManagedObject*>(f->m_Gradients, 0), nullptr);
    ASSERT_NE(Element<VornaEngine_Gradient_t*>(g->m_Gradients, 0), nullptr);
    auto* second = reinterpret_cast<GradientNEW*>(Element<VornaEngine_Gradient_t*>(g->m_Gradients, 1)->m_Ptr);
    EXPECT_EQ(second->m_NumColorKeys, 3);
    EXPECT_EQ(second->m_ColorTimes[2], 40000);
    ASSERT_NE(g->m_Numbers, nullptr);
    ASSERT_EQ(g->m_Numbers->length, 3u);
    EXPECT_EQ(Element<int32_t>(g->m_Numbers, 2), 33);
    ASSERT_NE(g->m_Names, nullptr);
    ASSERT_EQ(g->m_Names->length, 2u);
    EXPECT_EQ(Utf8(Element<ManagedString*>(g->m_Names, 0)), "one");
    // A null string element is written as the empty text and read as an empty string, not null.
    ASSERT_NE(Element<ManagedString*>(g->m_Names, 1), nullptr);
    EXPECT_EQ(Utf8(Element<ManagedString*>(g->m_Names, 1)), "");
    ASSERT_EQ(g->m_Bytes->length, 5u);
    EXPECT_EQ(Element<uint8_t>(g->m_Bytes, 4), 0xEE);
    // A null list is written as count 0 (the live field stays null) and read as a new empty list.
    ASSERT_NE(g->m_Transforms, nullptr);
    EXPECT_EQ(g->m_Transforms->_size, 0);
    EXPECT_EQ(f->m_Transforms, nullptr);
    // The writer gave the null nested field a default instance, and the loader read its values.
    ASSERT_NE(f->m_Inner, nullptr);
    ASSERT_NE(g->m_Inner, nullptr);
    // The test never sets 7 or "made": they are what a newly constructed Inner holds, so finding
    // them shows that the default instance was constructed and its values went through the file.
    EXPECT_EQ(g->m_Inner->m_Count, 7);
    EXPECT_EQ(Utf8(g->m_Inner->m_Label), "made");
    EXPECT_EQ(g->m_Pair.m_A, 1.5f);
    EXPECT_EQ(g->m_Pair.m_B, 9);
    ASSERT_EQ(g->m_Inners->length, 2u);
    ASSERT_NE(Element<Scripts_Inner_t*>(g->m_Inners, 1), nullptr);
    EXPECT_EQ(Element<Scripts_Inner_t*>(g->m_Inners, 1)->m_Count, 7);
    ASSERT_EQ(g->m_Pairs->length, 1u);
    EXPECT_EQ(Element<Scripts_Pair_t>(g->m_Pairs, 0).m_B, 3);
    // References are stored as object identity, not as a copy. The Transform is still alive, so
    // the loaded field resolves to the very same wrapper.
    EXPECT_EQ(reinterpret_cast<ManagedObject*>(g->m_Target), reinterpret_cast<ManagedObject*>(f->m_Target));
    ASSERT_EQ(g->m_Targets->length, 2u);
    EXPECT_EQ(Element<ManagedObject*>(g->m_Targets, 0), nullptr);
    EXPECT_EQ(Element<ManagedObject*>(g->m_Targets, 1), reinterpret_cast<ManagedObject*>(f->m_Target));
    // Refused fields keep the values the constructor left (zero).
    EXPECT_EQ(g->m_Loose, nullptr);
    EXPECT_EQ(g->m_Short, 0);
    EXPECT_EQ(g->m_Long, 0);
    EXPECT_EQ(g->m_Private, 0);
    EXPECT_EQ(g->m_Kept, 6);
    EXPECT_EQ(g->m_Last, 0x7EADBEEF);
    DeleteObject(loaded);
}

namespace
{
// The script fields of a Layout component: bool, int, string "ab", List<short> {1, 2, 3}, int[] {7},
// string[] {"x"}, Pair[] {(1, 2)}, a null reference, int 5.
const std::vector<uint8_t> kLayoutBytes = {
    0x01, 0x00, 0x00, 0x00,                         // m_Flag, padded
    0x04, 0x03, 0x02, 0x01,                         // m_Number
    0x02, 0x00, 0x00, 0x00, 'a',  'b',  0x00, 0x00, // m_Text, padded
    0x03, 0x00, 0x00, 0x00, 0x01, 0x00, 0x02, 0x00, // m_Shorts: count, 1, 2,
    0x03, 0x00, 0x00, 0x00,                         // 3, padding
    0x01, 0x00, 0x00, 0x00, 0x07, 0x00, 0x00, 0x00, // m_Numbers
    0x01, 0x00, 0x00, 0x00,                         // m_Names: count
    0x01, 0x00, 0x00, 0x00, 'x',  0x00, 0x00, 0x00, // "x", padded
    0x01, 0x00, 0x00, 0x00,                         // m_Pairs: count
    0x00, 0x00, 0x80, 0x3F, 0x02, 0x00, 0x00, 0x00, // m_A 1.0, m_B 2 padded
    0x00, 0x00, 0x00, 0x00, 0x00, 0x00, 0x00, 0x00, // m_Target: instance id 0, 0
    0x05, 0x00, 0x00, 0x00,                         // m_Last
};
// Where each count of kLayoutBytes sits.
constexpr size_t kTextCount = 8, kShortsCount = 16, kNumbersCount = 28, kNamesCount = 36, kNameLength = 40,
                 kPairsCount = 48;
} // namespace

// Serves the tests that compare or feed raw bytes instead of going through a file.
class ScriptFieldLayoutTest : public ScriptFieldSerializationTest
{
protected:
    // A Layout component's bytes: its native fields (as written) followed by the given script bytes.
    std::vector<uint8_t> ComponentBytes(MonoBehaviour& behaviour, const std::vector<uint8_t>& scriptBytes)
    {
        // Writing the component first gives native bytes that belong to this very object, and the
        // resize drops its current script fields. Reading the result back therefore leaves the
        // native side as it was and changes only the script fields. The write has its usual side
        // effects on the live instance, so values that must differ from the stored ones are set
        // before this call.
        std::vector<uint8_t> bytes = WriteObjectBytes(behaviour);
        bytes.resize(NativeSize());
        bytes.insert(bytes.end(), scriptBytes.begin(), scriptBytes.end());
        return bytes;
    }
};

TEST_F(ScriptFieldLayoutTest, TheWriterProducesTheHandWrittenLayout)
{
    GameObject& holder = NewGameObject();
    MonoBehaviour* behaviour = AddScript(holder, "Layout");
    auto* f = reinterpret_cast<Scripts_Layout_t*>(behaviour->GetInstance());
    f->m_Flag = true;
    // Four different bytes make the byte order visible: they appear as 04 03 02 01 in
    // kLayoutBytes, lowest byte first.
    f->m_Number = 0x01020304;
    f->m_Text = Text("ab");
    // The list class is taken from the declared type of m_Shorts, so the new object is exactly the
    // List instantiation the field expects.
    auto* shorts =
        reinterpret_cast<decltype(f->m_Shorts)>(NewDefaultConstructedObject(ZentuApiClassFromType(ZentuApiFieldGetType(
            ZentuApiClassGetFieldFromName(ZentuApiObjectGetClass(behaviour->GetInstance()), "m_Shorts")))));
    ASSERT_NE(shorts, nullptr);
    // The backing array has room for 8 while _size is 3. The stream must hold count 3 and three
    // shorts, so a writer that used the capacity would fail the comparison.
    shorts->_items = NewArray("System", "Int16", 8);
    for (int i = 0; i < 3; ++i)
        Element<int16_t>(shorts->_items, i) = static_cast<int16_t>(i + 1);
    shorts->_size = 3;
    f->m_Shorts = shorts;
    f->m_Numbers = NewArray("System", "Int32", 1);
    Element<int32_t>(f->m_Numbers, 0) = 7;
    f->m_Names = NewArray("System", "String", 1);
    Element<ManagedString*>(f->m_Names, 0) = Text("x");
    f->m_Pairs = NewArray("Scripts", "Pair", 1);
    Element<Scripts_Pair_t>(f->m_Pairs, 0) = {1.0f, 2};
    f->m_Last = 5;
    // m_Target is left unassigned and accounts for the eight zero bytes before m_Last. The vector
    // comparison covers the length too, so extra or missing padding at the end also fails.
    EXPECT_EQ(ScriptFieldBytes(*behaviour, NativeSize()), kLayoutBytes);
}

TEST_F(ScriptFieldLayoutTest, TheReaderFillsTheFieldsFromTheHandWrittenLayout)
{
    GameObject& holder = NewGameObject();
    MonoBehaviour* behaviour = AddScript(holder, "Layout");
    auto* f = reinterpret_cast<Scripts_Layout_t*>(behaviour->GetInstance());
    // An existing array of the stored length is kept and overwritten in place.
    f->m_Numbers = NewArray("System", "Int32", 1);
    // Remembered so that the pointer comparison after the read can tell reuse from replacement: a
    // new array with the same contents would pass the element check but not this one.
    ManagedArray* kept = f->m_Numbers;
    std::vector<uint8_t> stored = kLayoutBytes;
    stored[0] = 2; // a bool byte other than 0 or 1 reads as true
    ReadObjectBytes(*behaviour, ComponentBytes(*behaviour, stored));
    // The stored byte was 2, yet the field must hold exactly 1: the reader normalizes the value
    // instead of copying the byte.
    EXPECT_EQ(f->m_Flag, 1);
    EXPECT_EQ(f->m_Number, 0x01020304);
    EXPECT_EQ(Utf8(f->m_Text), "ab");
    ASSERT_NE(f->m_Shorts, nullptr);
    EXPECT_EQ(f->m_Shorts->_size, 3);
    EXPECT_EQ(Element<int16_t>(f->m_Shorts->_items, 2), 3);
    EXPECT_EQ(f->m_Numbers, kept);
    EXPECT_EQ(Element<int32_t>(f->m_Numbers, 0), 7);
    EXPECT_EQ(Utf8(Element<ManagedString*>(f->m_Names, 0)), "x");
    EXPECT_EQ(Element<Scripts_Pair_t>(f->m_Pairs, 0).m_A, 1.0f);
    EXPECT_EQ(Element<Scripts_Pair_t>(f->m_Pairs, 0).m_B, 2);
    EXPECT_EQ(f->m_Target, nullptr);
    EXPECT_EQ(f->m_Last, 5);
}

// Each count set past the data: refused with the corruption message before anything is sized from it,
// and nothing after it is misread into the fields.
TEST_F(ScriptFieldLayoutTest, ACountPastTheDataIsRefusedCleanly)
{
    // One damaged count: its label in failure output, its byte offset in kLayoutBytes, and the
    // value written over it.
    struct Case
    {
        const char* name;
        size_t offset;
        int32_t value;
    };
    // The values cover different ways a count can be wrong. 0x40000000 shorts need 0x80000000
    // bytes, one more than a signed 32-bit size can hold, and 0x7FFFFFF0 ints overflow 32 bits
    // altogether. 65 is a modest length that still does not fit, since 28 bytes remain after that
    // length field in the 72-byte layout. -1 checks that a negative count is not taken as a small
    // one.
    const Case cases[] = {
        {"string length", kTextCount, 0x7FFFFFFF},  {"list count", kShortsCount, 0x40000000},
        {"array count", kNumbersCount, 0x7FFFFFF0}, {"string array count", kNamesCount, 1000000},
        {"string element length", kNameLength, 65}, {"nested array count", kPairsCount, 0x7FFFFFFF},
        {"negative count", kNumbersCount, -1},
    };
    for (const Case& damaged : cases)
    {
        SCOPED_TRACE(damaged.name);
        GameObject& holder = NewGameObject();
        MonoBehaviour* behaviour = AddScript(holder, "Layout");
        auto* f = reinterpret_cast<Scripts_Layout_t*>(behaviour->GetInstance());
        // Neither the stored 5 nor the 0 expected later. A field the reader skipped would stay -1
        // and a misread one would hold stray bytes, so only a read that continued with zeros gives
        // 0.
        f->m_Last = -1;
        std::vector<uint8_t> stored = kLayoutBytes;
        // Overwrites just the four bytes of the count; everything before and after it stays well
        // formed, so the count alone causes the refusal.
        std::memcpy(stored.data() + damaged.offset, &damaged.value, sizeof(int32_t));
        LogCapture log;
        ReadObjectBytes(*behaviour, ComponentBytes(*behaviour, stored));
        EXPECT_TRUE(log.Contains("is corrupted! Remove it and launch vorna again!")) << log.Text();
        // The read stops being trusted at the damage: later fields read zeros, never the bytes after.
        EXPECT_EQ(f->m_Last, 0);
        // Applies only when the damage is at or before the count of m_Numbers (offset 28). In the
        // later cases that array was already read correctly with its one element. Null and empty
        // are both accepted, because a refused array may be left unset or made with length 0.
        if (f->m_Numbers != nullptr && damaged.offset <= kNumbersCount)
        {
            EXPECT_EQ(f->m_Numbers->length, 0u);
        }
    }
}

// A stored script component whose class this program does not have (a scene built for another program):
// its stored fields are passed over whole, with no layout error, and the next read of the file is whole.
TEST_F(ScriptFieldSerializationTest, AStoredComponentOfAClassThisProgramLacksIsReadWithoutALayoutError)
{
    GameObject& holder = NewGameObject();
    MonoBehaviour* source = AddScript(holder, "FieldKinds");
    ASSERT_NE(source, nullptr);
    // Any value will do; the test only needs a component that has script fields to store.
    Fields(source)->m_Int = -123456;
    const size_t stored = WriteObjectBytes(*source).size();
    // Without stored script bytes there would be nothing to pass over, and the checks below would
    // hold without testing anything.
    ASSERT_GT(stored, NativeSize()) << "the script's own fields are stored";
    // The script asset now names a class the program does not hold.
    MonoScript* script = source->GetScript();
    ASSERT_NE(script, nullptr);
    // The script object stays the same and only the class name it refers to changes, so the
    // component still points to a valid script asset whose class cannot be found.
    script->Init("", "NoSuchScriptClass", VORNA_SCRIPT_FIXTURE_NAMESPACE, VORNA_SCRIPT_FIXTURE_ASSEMBLY, false);
    script->AwakeAfterLoad(0);
    LogCapture capture;
    MonoBehaviour* read = ThroughFile(*source, 7311);
    ASSERT_NE(read, nullptr);
    // The component itself still loads and keeps its script reference; only the managed instance
    // is absent.
    EXPECT_EQ(read->GetInstance(), nullptr);
    EXPECT_EQ(read->GetScript(), script);
    // The first message would mean the bytes consumed did not match the stored size, the second
    // that reading ran outside the data. Neither may appear when the fields are skipped.
    EXPECT_EQ(capture.Count("different serialization layout"), 0) << capture.Text();
    EXPECT_EQ(capture.Count("Position out of bounds"), 0) << capture.Text();
}

TEST_F(ScriptFieldSerializationTest, CallbacksNestOnWriteAndRead)
{
    GameObject& holder = NewGameObject();
    MonoBehaviour* source = AddScript(holder, "HookedHolder");
    auto* f = reinterpret_cast<Scripts_HookedHolder_t*>(source->GetInstance());
    f->m_Value = 4;
    ScriptCallRecord().clear();
    std::vector<uint8_t> bytes = WriteObjectBytes(*source);
    // The outer object is called before its child, so it can still change the child before that is
    // written. The child was null until this write made it, which is why its callback is recorded
    // as well.
    EXPECT_EQ(ScriptCallRecord(), (Calls{"HookedHolder.OnBeforeSerialize", "Hooked.OnBeforeSerialize"}));
    ASSERT_NE(f->m_Child, nullptr);
    // The first write only served to create the child. With a value of its own, the second write
    // carries 3 for the child and 4 for the holder.
    f->m_Child->m_Value = 3;
    bytes = WriteObjectBytes(*source);
    MonoBehaviour* target = AddScript(NewGameObject(), "HookedHolder");
    // Adding the target and the second write may have recorded calls too; clearing here leaves
    // only those made by the read.
    ScriptCallRecord().clear();
    ReadObjectBytes(*target, bytes);
    // Reading reverses the order: the child finishes first, so the holder's callback sees a
    // complete child. The recorded numbers are the values at the time of the call, which shows
    // that the fields were filled before each callback ran.
    EXPECT_EQ(ScriptCallRecord(), (Calls{"Hooked.OnAfterDeserialize 3", "HookedHolder.OnAfterDeserialize 4"}));
}

TEST_F(ScriptFieldSerializationTest, ALoadingThreadIsAttachedForTheReadAndItsCallbacks)
{
    GameObject& holder = NewGameObject();
    MonoBehaviour* source = AddScript(holder, "HookedHolder");
    auto* f = reinterpret_cast<Scripts_HookedHolder_t*>(source->GetInstance());
    f->m_Value = 12;
    const std::vector<uint8_t> bytes = WriteObjectBytes(*source);
    MonoBehaviour* target = AddScript(NewGameObject(), "HookedHolder");
    ScriptCallRecord().clear();
    // The thread does nothing to attach itself to the runtime, so the read has to do that for the
    // object creation and both callbacks to work. Compare the cache test at the end, where the
    // threads attach explicitly.
    std::thread loader([&] { ReadObjectBytes(*target, bytes); });
    // The join must come before the record and the target are inspected, since both are written on
    // the other thread.
    loader.join();
    EXPECT_EQ(ScriptCallRecord(), (Calls{"Hooked.OnAfterDeserialize 0", "HookedHolder.OnAfterDeserialize 12"}));
    // The child was made on the loading thread.
    EXPECT_NE(reinterpret_cast<Scripts_HookedHolder_t*>(target->GetInstance())->m_Child, nullptr);
}

TEST_F(ScriptFieldSerializationTest, ACycleOfSerializableClassesStopsAtTheDepthLimitWithOneMessage)
{
    GameObject& holder = NewGameObject();
    // Starts before the component is added, so the message is caught whether it is logged on
    // adding the script or on the first write.
    LogCapture log;
    MonoBehaviour* ring = AddScript(holder, "RingHolder");
    const std::vector<uint8_t> first = WriteObjectBytes(*ring);
    // Written a second time only to show that the message is not repeated: the count below must be
    // 1, not 2.
    WriteObjectBytes(*ring);
    const std::string message = "Serialization depth limit exceeded at 'Scripts::RingLink'. There may be an object "
                                "composition cycle in one or more of your serialized classes.";
    EXPECT_EQ(log.Count(message), 1) << log.Text();
    // Ring's m_Value at depths 1, 3, 5 and 7 (four ints) after the native fields.
    EXPECT_EQ(first.size(), NativeSize() + 16);
}

namespace
{
// Looks up a node by a dotted path such as "m_Text.Array". On a miss it records a failure and
// returns an empty node, so the caller's next checks fail normally instead of dereferencing null.
// The reference points into root, which must outlive it.
const TypeTree& Node(const TypeTree& root, const char* path)
{
    const TypeTree* node = TypeTree::FindChildByPath(root, path);
    EXPECT_NE(node, nullptr) << path;
    // Static because a reference to it is returned.
    static const TypeTree kMissing;
    return node != nullptr ? *node : kMissing;
}

// Lists direct children only, in tree order, as "name:type"; one comparison then checks names,
// types, order and number together.
std::vector<std::string> ChildNames(const TypeTree& node)
{
    std::vector<std::string> names;
    for (const TypeTree& child : node.m_Children)
        names.push_back(child.m_Name + ":" + child.m_Type);
    return names;
}
} // namespace

TEST_F(ScriptFieldSerializationTest, TheTypeTreeDescribesTheScriptFieldsAfterTheComponentsOwn)
{
    GameObject& holder = NewGameObject();
    TypeTree layout;
    GenerateTypeTree(*AddScript(holder, "Layout"), layout);
    EXPECT_EQ(layout.m_Type, "MonoBehaviour");
    const TypeTree& flag = Node(layout, "m_Flag");
    EXPECT_EQ(flag.m_Type, "UInt8");
    EXPECT_EQ(flag.m_ByteSize, 1);
    // Comparing with the whole mask requires both bits; a test for non-zero would pass with just
    // one of them.
    EXPECT_EQ(flag.m_MetaFlag & 0x900, 0x900);
    EXPECT_NE(flag.m_MetaFlag & 0x4000, 0); // aligned after
    EXPECT_EQ(Node(layout, "m_Number").m_Type, "int");
    EXPECT_EQ(ChildNames(Node(layout, "m_Text")), (std::vector<std::string>{"Array:Array"}));
    EXPECT_EQ(Node(layout, "m_Text.Array").m_MetaFlag & 1, 1);
    EXPECT_EQ(ChildNames(Node(layout, "m_Text.Array")), (std::vector<std::string>{"size:int", "data:char"}));
    EXPECT_EQ(Node(layout, "m_Shorts").m_Type, "vector");
    EXPECT_EQ(Node(layout, "m_Shorts.Array.data").m_Type, "SInt16");
    EXPECT_EQ(Node(layout, "m_Names.Array.data").m_Type, "string");
    // An array of a serializable class carries the name of its element class, while m_Shorts above
    // is a plain "vector"; the elements themselves are "Generic Mono".
    EXPECT_EQ(Node(layout, "m_Pairs").m_Type, "Pair");
    EXPECT_EQ(Node(layout, "m_Pairs.Array.data").m_Type, "Generic Mono");
    EXPECT_EQ(ChildNames(Node(layout, "m_Pairs.Array.data")), (std::vector<std::string>{"m_A:float", "m_B:UInt8"}));
    EXPECT_EQ(Node(layout, "m_Target").m_Type, "PPtr<$Object>");
    EXPECT_EQ(ChildNames(Node(layout, "m_Target")), (std::vector<std::string>{"m_FileID:int", "m_PathID:int"}));
    // The script's fields follow the component's own.
    std::vector<std::string> names = ChildNames(layout);
    // Layout has nine serialized fields, m_Flag to m_Last. Counting back nine from the end finds
    // the first of them without depending on how many native nodes come before.
    ASSERT_GE(names.size(), 9u);
    EXPECT_EQ(names[names.size() - 9], "m_Flag:UInt8");
    EXPECT_EQ(names.back(), "m_Last:int");

    TypeTree kinds;
    GenerateTypeTree(*AddScript(holder, "FieldKinds"), kinds);
    EXPECT_EQ(Node(kinds, "m_Area").m_Type, "Rectf");
    EXPECT_EQ(Node(kinds, "m_Area").m_Version, 2);
    EXPECT_EQ(Node(kinds, "m_Position").m_Type, "Vector3f");
    EXPECT_NE(Node(kinds, "m_Position").m_MetaFlag & 0x200000, 0);
    EXPECT_EQ(Node(kinds, "m_Matrix").m_Children.size(), 16u);
    EXPECT_EQ(Node(kinds, "m_Matrix").m_Children.front().m_Name, "e00");
    // The child after the first four is e10, so the nodes run row by row: e00 to e03, then e10.
    EXPECT_EQ(std::next(Node(kinds, "m_Matrix").m_Children.begin(), 4)->m_Name, "e10");
    // The tree uses stored names, not the managed ones: the managed field is m_Extents but its
    // node is m_Extent, and likewise m_Mask inside the layer mask is stored as m_Bits.
    EXPECT_EQ(Node(kinds, "m_Box.m_Extent").m_Type, "Vector3f");
    EXPECT_EQ(Node(kinds, "m_Packed.rgba").m_Type, "unsigned int");
    EXPECT_EQ(Node(kinds, "m_Mask.m_Bits").m_Type, "unsigned int");
    EXPECT_EQ(Node(kinds, "m_Gradient").m_Type, "GradientNEW");
    EXPECT_EQ(Node(kinds, "m_Gradients.Array.data").m_Type, "GradientNEW");
    EXPECT_EQ(Node(kinds, "m_Mode").m_Type, "int");
    EXPECT_EQ(Node(kinds, "m_Level").m_Type, "UInt8");
    EXPECT_EQ(Node(kinds, "m_Bytes.Array.data").m_Type, "UInt8");
    EXPECT_EQ(Node(kinds, "m_Transforms.Array.data").m_Type, "PPtr<$Transform>");
    EXPECT_EQ(ChildNames(Node(kinds, "m_Inner")), (std::vector<std::string>{"m_Count:int", "m_Label:string"}));
    // Refused fields have no node.
    for (const char* refused : {"m_Short", "m_Long", "m_ShortArray", "s_Static", "m_ReadOnly", "m_Private", "m_Loose"})
        EXPECT_EQ(TypeTree::FindChildByPath(kinds, refused), nullptr) << refused;
    // The counterpart to the refusals above: m_Private has no node, while m_Kept does.
    EXPECT_NE(TypeTree::FindChildByPath(kinds, "m_Kept"), nullptr);

    // A class marked SerializePrivateVariables serializes its private fields; its derived class's private
    // field is not, and the base's fields come first.
    TypeTree open;
    GenerateTypeTree(*AddScript(holder, "OpenDerived"), open);
    const std::vector<std::string> openNames = ChildNames(open);
    ASSERT_GE(openNames.size(), 2u);
    EXPECT_EQ(openNames[openNames.size() - 2], "m_Hidden:int");
    EXPECT_EQ(openNames.back(), "m_Shown:int");
}

namespace
{
// Maps one instance id to another and records every id it is shown with the meta flags in effect.
class MapOneID : public GenerateIDFunctor
{
public:
    MapOneID(int32_t from, int32_t to) : m_From(from), m_To(to) {}
    int32_t GenerateInstanceID(int32_t instanceID, int32_t metaFlags) override
    {
        // The incoming id is recorded before it is mapped, so the log shows what the object held.
        // Entries from successive transfers pile up, so counts must be taken before the functor is
        // used again.
        seen.push_back({instanceID, metaFlags});
        return instanceID == m_From ? m_To : instanceID;
    }
    std::vector<std::pair<int32_t, int32_t>> seen;

private:
    int32_t m_From, m_To;
};
} // namespace

// A curve field and an array of curves go through the writer and the loader in the curve's own stored form:
// keys and infinity modes arrive in new native curves; a null field is written as an empty curve and read
// as one; the type tree names the curve's own nodes.
TEST_F(ScriptFieldSerializationTest, CurveFieldsSurviveTheWriterAndTheLoader)
{
    // Fetches the native curve from the slot directly after the object header. The wrapper must
    // not be null.
    auto curveOf = [](ManagedObject* wrapper) {
        return *reinterpret_cast<AnimationCurve**>(reinterpret_cast<uint8_t*>(wrapper) + sizeof(ManagedObject));
    };
    ScriptingClassRecord curveClass = ScriptingFindClass("", "VornaEngine", "AnimationCurve");
    GameObject& holder = NewGameObject();
    MonoBehaviour* source = AddScript(holder, "CurveFields");
    ASSERT_NE(source, nullptr);
    auto* f = reinterpret_cast<Scripts_CurveFields_t*>(source->GetInstance());
    // Covers a null field; element 0 of the array below, never assigned, covers a null element.
    f->m_Curve = nullptr;
    f->m_Curves = NewArray("VornaEngine", "AnimationCurve", 2);
    ManagedObject* stored = NewDefaultConstructedObject(curveClass);
    Element<ManagedObject*>(f->m_Curves, 1) = stored;
    AnimationCurve* native = curveOf(stored);
    ASSERT_NE(native, nullptr);
    native->AddKey(Keyframe(0.0f, 1.0f));
    native->AddKey(Keyframe(2.0f, 5.0f));
    // Only the post mode is changed, so the two modes differ: repeat after, clamp before. Swapping
    // them on the way would fail both checks below.
    native->SetPostInfinity(kInternalWrapModeRepeat);

    MonoBehaviour* loaded = ThroughFile(*source, 900011);
    ASSERT_NE(loaded, nullptr);
    auto* g = reinterpret_cast<Scripts_CurveFields_t*>(loaded->GetInstance());
    ASSERT_NE(g->m_Curve, nullptr);
    EXPECT_EQ(curveOf(reinterpret_cast<ManagedObject*>(g->m_Curve))->GetKeyCount(), 0);
    ASSERT_NE(g->m_Curves, nullptr);
    ASSERT_EQ(g->m_Curves->length, 2u);
    ASSERT_NE(Element<ManagedObject*>(g->m_Curves, 0), nullptr);
    EXPECT_EQ(curveOf(Element<ManagedObject*>(g->m_Curves, 0))->GetKeyCount(), 0);
    AnimationCurve* read = curveOf(Element<ManagedObject*>(g->m_Curves, 1));
    // The loaded wrapper must own a separate native curve; a shared pointer would make the key
    // checks compare the source with itself.
    ASSERT_NE(read, native);
    ASSERT_EQ(read->GetKeyCount(), 2);
    EXPECT_EQ(read->GetKey(1).time, 2.0f);
    EXPECT_EQ(read->GetKey(1).value, 5.0f);
    EXPECT_EQ(read->GetPreInfinity(), kInternalWrapModeClamp);
    EXPECT_EQ(read->GetPostInfinity(), kInternalWrapModeRepeat);

    TypeTree tree;
    GenerateTypeTree(*AddScript(holder, "CurveFields"), tree);
    EXPECT_EQ(Node(tree, "m_Curve").m_Type, "AnimationCurve");
    EXPECT_EQ(Node(tree, "m_Curve.m_Curve.Array.data").m_Type, "Keyframe");
    EXPECT_EQ(Node(tree, "m_Curves.Array.data").m_Type, "AnimationCurve");
    EXPECT_EQ(Node(tree, "m_Curves.Array.data.m_PostInfinity").m_Type, "int");
}

TEST_F(ScriptFieldSerializationTest, RemapHandsEachScriptReferenceToTheFunctorAndReResolvesIt)
{
    GameObject& holder = NewGameObject();
    GameObject& other = NewGameObject();
    Component* first = holder.QueryComponentByClassID(Transform::kClassID);
    Component* second = other.QueryComponentByClassID(Transform::kClassID);
    ManagedObject* firstWrapper = GetOrCreateManagedWrapper(first);
    ManagedObject* secondWrapper = GetOrCreateManagedWrapper(second);
    MonoBehaviour* behaviour = AddScript(holder, "FieldKinds");
    Scripts_FieldKinds_t* f = Fields(behaviour);
    f->m_Target = reinterpret_cast<VornaEngine_Transform_t*>(firstWrapper);
    f->m_Targets = NewArray("VornaEngine", "Object", 1);
    Element<ManagedObject*>(f->m_Targets, 0) = firstWrapper;

    MapOneID functor(first->GetInstanceID(), second->GetInstanceID());
    // The second argument selects write-back: false only shows the ids to the functor, true also
    // stores the mapped results.
    PPtrRemapTransfer look(0, false);
    look.SetGenerateIDFunctor(&functor);
    behaviour->VirtualRedirectTransfer(look);
    // Without write-back the fields keep their objects; the null list stays null.
    EXPECT_EQ(reinterpret_cast<ManagedObject*>(f->m_Target), firstWrapper);
    EXPECT_EQ(f->m_Transforms, nullptr);
    // Native references of the component pass through the functor as well, so only entries that
    // carry the 0x800 flag are counted. The two expected are m_Target and the single element of
    // m_Targets; the null m_Transforms adds none.
    int scriptReferences = 0;
    for (const auto& [id, flags] : functor.seen)
        if (id == first->GetInstanceID() && (flags & 0x800) != 0)
            ++scriptReferences;
    EXPECT_EQ(scriptReferences, 2);

    PPtrRemapTransfer write(0, true);
    write.SetGenerateIDFunctor(&functor);
    behaviour->VirtualRedirectTransfer(write);
    // The functor only deals in ids. The transfer turns the new id back into an object, and the
    // fields end up with that object's wrapper.
    EXPECT_EQ(reinterpret_cast<ManagedObject*>(f->m_Target), secondWrapper);
    EXPECT_EQ(Element<ManagedObject*>(f->m_Targets, 0), secondWrapper);
    // A null reference list becomes an empty one after a write-back remap.
    ASSERT_NE(f->m_Transforms, nullptr);
    EXPECT_EQ(f->m_Transforms->_size, 0);
}

TEST_F(ScriptFieldSerializationTest, RemapRunsTheCallbacksAroundTheReferences)
{
    MonoBehaviour* behaviour = AddScript(NewGameObject(), "HookedHolder");
    // Maps 0 to 0 and so changes nothing; this test is only about the callbacks.
    MapOneID functor(0, 0);
    PPtrRemapTransfer look(0, false);
    look.SetGenerateIDFunctor(&functor);
    ScriptCallRecord().clear();
    behaviour->VirtualRedirectTransfer(look);
    // A transfer without write-back changes no fields, so no deserialize callbacks follow. With
    // write-back the full sequence runs: outer before inner on the way in, inner before outer on
    // the way out.
    EXPECT_EQ(ScriptCallRecord(), (Calls{"HookedHolder.OnBeforeSerialize", "Hooked.OnBeforeSerialize"}));
    PPtrRemapTransfer write(0, true);
    write.SetGenerateIDFunctor(&functor);
    ScriptCallRecord().clear();
    behaviour->VirtualRedirectTransfer(write);
    EXPECT_EQ(ScriptCallRecord(), (Calls{"HookedHolder.OnBeforeSerialize", "Hooked.OnBeforeSerialize",
                                         "Hooked.OnAfterDeserialize 0", "HookedHolder.OnAfterDeserialize 0"}));
}

TEST_F(ScriptFieldLayoutTest, AReferenceToAnObjectOfAnotherClassReadsAsNull)
{
    GameObject& holder = NewGameObject();
    MonoBehaviour* behaviour = AddScript(holder, "Typed");
    auto* f = reinterpret_cast<Scripts_Typed_t*>(behaviour->GetInstance());
    Component* transform = holder.QueryComponentByClassID(Transform::kClassID);
    // Outside a serialized file a reference is the instance id and 0.
    auto reference = [](int32_t instanceID)
    {
        // Eight bytes: the instance id in the first four and zero in the rest, the same shape as
        // the m_Target entry in kLayoutBytes.
        std::vector<uint8_t> bytes(8, 0);
        std::memcpy(bytes.data(), &instanceID, sizeof(instanceID));
        return bytes;
    };
    // Reads a matching reference first. This proves that the byte form resolves at all and leaves
    // the field non-null, so the null after the next read must come from that read.
    ReadObjectBytes(*behaviour, ComponentBytes(*behaviour, reference(transform->GetInstanceID())));
    EXPECT_EQ(reinterpret_cast<ManagedObject*>(f->m_Target), GetOrCreateManagedWrapper(transform));
    // The id belongs to a live object, a GameObject, so the lookup itself can succeed; it is the
    // class that does not fit the field.
    ReadObjectBytes(*behaviour, ComponentBytes(*behaviour, reference(holder.GetInstanceID())));
    EXPECT_EQ(f->m_Target, nullptr);
}

TEST_F(ScriptFieldSerializationTest, TwoThreadsBuildingOneClassesListsEndUpWithOnePublishedCache)
{
    // RingLink refers to itself, so building its lists reaches the depth limit and logs an error
    // that must be declared as expected.
    ExpectLoggedError("Serialization depth limit exceeded at");
    MonoScriptCache* cache = BuildScriptMethodCache(ScriptingFindClass("", "Scripts", "RingLink"), 0);
    ASSERT_NE(cache, nullptr);
    // The slot has to start empty; otherwise the threads would find a finished cache and never
    // compete to publish one.
    ASSERT_EQ(cache->GetCommandCacheSlot().load(), nullptr);
    const SerializationCommandList* lists[2] = {};
    auto build = [&](int index)
    {
        // These threads call the list builder directly, so each attaches itself to the runtime for
        // as long as the lambda runs.
        ScriptingLoadingThreadScope attach;
        uint8_t reported = 0;
        // Each thread writes only its own element of lists, so the results need no lock; they are
        // read after both joins.
        lists[index] = GetScriptCommandList(cache, kScriptWriteKey, reported);
    };
    {
        LogCapture quiet;
        // Nothing forces the two builds to overlap, so the expectations below have to hold for
        // every interleaving, including one thread finishing before the other begins.
        std::thread first(build, 0), second(build, 1);
        first.join();
        second.join();
    }
    ScriptCommandCache* published = cache->GetCommandCacheSlot().load();
    ASSERT_NE(published, nullptr);
    // Both threads must get the list held by the published cache. A thread that kept a list from a
    // cache of its own would return a different pointer.
    EXPECT_EQ(lists[0], published->Find(kScriptWriteKey));
    EXPECT_EQ(lists[1], lists[0]);
    EXPECT_EQ(published->count, 4);
    // The test obtained this cache directly from BuildScriptMethodCache, so it gives up its
    // reference itself. The published cache and the lists are not used after this.
    cache->Release();
}

} // namespace bridge_script_field_serialization_tests
