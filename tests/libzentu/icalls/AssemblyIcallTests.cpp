// Assembly natives beyond names and types: the resource file directory, manifest resources of the
// fixture image, assembly-name filling, look-ups by name that miss, the frame picked for a stack frame,
// and the custom attribute data of members.
#include <cstdio>
#include <filesystem>
#include <fstream>

#include "libzentu/icalls/mscorlib/System.Reflection/Assembly.h"
#include "libzentu/icalls/mscorlib/System.Reflection/ManifestResourceFile.h"
#include "libzentu/vm/Image.h"
#include "libzentu/vm/MetadataCache.h"
#include "libzentu/vm/TypeNameParseInfo.h"
#include "tests/libzentu/icalls/IcallTestSupport.h"
#include "tests/support/TestFolders.h"

namespace zentu::test::icalls
{
namespace
{

using zentu::icalls::mscorlib::Reflection::Assembly;
using zentu::icalls::mscorlib::Reflection::FindManifestResource;
using zentu::icalls::mscorlib::Reflection::ManifestResourceRecord;
using zentu::icalls::mscorlib::Reflection::ReadManifestResourceDirectory;
using zentu::icalls::mscorlib::Reflection::StackTraceFrames;

// Little-endian bytes of a resource file written by hand.
struct Bytes
{
    // The file as built so far. Each method appends to it and returns the same object, so a chain
    // of calls reads in file order.
    std::vector<uint8_t> data;
    Bytes& I32(int32_t v)
    {
        // The lowest byte goes first, whatever the order of the machine: 39 becomes 27 00 00 00.
        // The cast to unsigned keeps the shift well defined for the negative numbers that the
        // damaged files need.
        for (int i = 0; i < 4; ++i)
            data.push_back(static_cast<uint8_t>(static_cast<uint32_t>(v) >> (8 * i)));
        return *this;
    }
    // Only the characters are written, without a length or an end mark. A caller that needs a
    // length writes it first with I32, which also lets a test write a wrong one.
    Bytes& Text(const std::string& s)
    {
        data.insert(data.end(), s.begin(), s.end());
        return *this;
    }
};

// Two resources: "a.txt" (3 bytes "abc") and "B" (2 bytes "xy"), then a second "a.txt" (1 byte "z").
// Header size = 4 (count) + 3 entries of 8 + names 5 + 1 + 5 = 39; the data starts at 4 + 39 = 43.
Bytes ThreeEntries()
{
    Bytes b;
    // After the header size and the count, each entry gives the data size, the name length and the
    // name. The data follows the whole header in the same order and without gaps: "abc", "xy",
    // "z".
    b.I32(39).I32(3);
    b.I32(3).I32(5).Text("a.txt");
    b.I32(2).I32(1).Text("B");
    b.I32(1).I32(5).Text("a.txt");
    b.Text("abcxyz");
    return b;
}

TEST(ManifestResourceDirectory, RecordsFollowTheDirectoryAndTheFirstNameWins)
{
    const Bytes file = ThreeEntries();
    std::vector<ManifestResourceRecord> records;
    ASSERT_TRUE(ReadManifestResourceDirectory(file.data.data(), file.data.size(), &records));
    ASSERT_EQ(records.size(), 3u);
    // The file stores no offsets. They come from adding up the sizes: the data starts at 43, the
    // second resource at 43 + 3 = 46 and the third at 46 + 2 = 48.
    EXPECT_EQ(records[0].offset, 43);
    EXPECT_EQ(records[0].size, 3);
    EXPECT_EQ(records[1].offset, 46);
    EXPECT_EQ(records[1].name, "B");
    EXPECT_EQ(records[2].offset, 48);
    const ManifestResourceRecord* first = FindManifestResource(records, "a.txt");
    ASSERT_NE(first, nullptr);
    EXPECT_EQ(first->offset, 43) << "the first of two equal names";
    EXPECT_EQ(FindManifestResource(records, "A.TXT"), nullptr) << "names differ in case";
    EXPECT_EQ(FindManifestResource(records, "b"), nullptr);
    // A mere beginning of a name is a miss, so the length takes part in the comparison.
    EXPECT_EQ(FindManifestResource(records, "a.tx"), nullptr);

    // The smallest valid file: a header of 4 bytes holds the count and nothing else. The vector
    // still has three records from the first read, so a successful read must replace them and not
    // append.
    const Bytes empty = Bytes().I32(4).I32(0);
    ASSERT_TRUE(ReadManifestResourceDirectory(empty.data.data(), empty.data.size(), &records));
    EXPECT_TRUE(records.empty());
    EXPECT_EQ(FindManifestResource(records, "a.txt"), nullptr);
}

// A damaged file holds nothing rather than records that point outside it.
TEST(ManifestResourceDirectory, DamagedFilesHoldNothing)
{
    // Each row breaks one or more of the sizes that the directory states about itself, and the
    // text says what is wrong with it.
    const struct
    {
        const char* what;
        Bytes bytes;
    } cases[] = {
        {"shorter than the count", Bytes().I32(4)},
        {"a header smaller than the count", Bytes().I32(2).I32(0)},
        {"a header past the end", Bytes().I32(400).I32(0)},
        {"a negative count", Bytes().I32(4).I32(-1)},
        {"a count beyond the entries", Bytes().I32(12).I32(5).I32(0).I32(0)},
        {"a name past the header", Bytes().I32(12).I32(1).I32(0).I32(9).Text("abcdefghi")},
        {"data past the end", Bytes().I32(13).I32(1).I32(10).I32(1).Text("a").Text("abc")},
        {"a negative size", Bytes().I32(13).I32(1).I32(-3).I32(1).Text("a")},
        {"a negative name length", Bytes().I32(12).I32(1).I32(0).I32(-1)},
        {"a huge count", Bytes().I32(4).I32(0x7fffffff)},
        {"a header that claims the data as names", Bytes().I32(43).I32(3).I32(3).I32(5).Text("a.txt").Text("abc")},
    };
    // Some rows in numbers: a header of 12 has room for the count and one entry of 8, so a count
    // of 5 cannot fit. The same header with one entry leaves 12 - 4 - 8 = 0 bytes for names, so a
    // 9-byte name is refused although its bytes follow in the file. A header of 13 with a 1-byte
    // name is right, but 10 bytes of data are claimed and 3 are there.
    for (const auto& c : cases)
    {
        SCOPED_TRACE(c.what);
        // The vector starts with one record, so the check below shows that a failed read empties
        // it and does not just leave it alone.
        std::vector<ManifestResourceRecord> records{{"stale", 0, 0}};
        EXPECT_FALSE(ReadManifestResourceDirectory(c.bytes.data.data(), c.bytes.data.size(), &records));
        EXPECT_TRUE(records.empty());
    }
}

using IcallAssemblyResourceTest = IcallTest;

// The fixture image's resource file is written into the data folder first, then read through the call
// and the managed stream. Only this test writes it.
TEST_F(IcallAssemblyResourceTest, ManifestResourcesOfTheFixtureImage)
{
    const ZentuAssembly* fixture = ZentuAssemblyGetByExactName("Fixture");
    const ZentuImage* image = ZentuAssemblyGetImage(fixture);
    const std::filesystem::path folder = std::filesystem::path(ZENTU_FIXTURE_DATA_DIR) / "Resources";
    std::filesystem::create_directories(folder);
    // The file must be named after the image, with "-resources.dat" added, and lie in the
    // Resources folder of the data directory, for the lookup below to find it.
    const std::filesystem::path path = folder / (std::string(image->name) + "-resources.dat");
    // The bytes go to a second name in the same folder first, so the real name appears only with
    // the complete content behind it.
    const std::filesystem::path temporary = path.string() + ".writing";
    {
        // The inner block ends the stream's life, which flushes and closes the file before it is
        // renamed.
        const Bytes file = ThreeEntries();
        std::ofstream out(temporary, std::ios::binary);
        out.write(reinterpret_cast<const char*>(file.data.data()), static_cast<std::streamsize>(file.data.size()));
    }
    std::filesystem::rename(temporary, path);

    ManagedObject* assembly = ZentuReflectionGetAssemblyObject(fixture);
    // The starting values differ from those a hit writes, so the checks below prove that both outs
    // were filled.
    int32_t size = -1;
    ManagedObject* module = nullptr;
    const void* b = Assembly::GetManifestResource(assembly, S("B"), &size, &module);
    ASSERT_NE(b, nullptr);
    EXPECT_EQ(size, 2);
    // The length must be given: the resource bytes have no terminator, and the "z" of the next
    // resource follows directly.
    EXPECT_EQ(std::string(static_cast<const char*>(b), 2), "xy");
    EXPECT_EQ(module, ZentuReflectionGetModuleObject(image));
    const void* a = Assembly::GetManifestResource(assembly, S("a.txt"), &size, &module);
    ASSERT_NE(a, nullptr);
    // Two resources bear this name, of 3 bytes and of 1 byte. A size of 3 shows that the first one
    // is served.
    EXPECT_EQ(size, 3);
    EXPECT_EQ(std::string(static_cast<const char*>(a), 3), "abc");
    EXPECT_EQ(Assembly::GetManifestResource(assembly, S("a.txt"), &size, &module), a) << "one address per name";

    // The outs still hold the values of the last hit. They are reset so that a write during the
    // miss would show.
    size = -1;
    module = nullptr;
    EXPECT_EQ(Assembly::GetManifestResource(assembly, S("b"), &size, &module), nullptr);
    EXPECT_EQ(size, -1) << "a miss writes no out";
    EXPECT_EQ(module, nullptr);
    // The core library has no resource file here.
    EXPECT_EQ(Assembly::GetManifestResource(ZentuReflectionGetAssemblyObject(ZentuMetadataGetAssemblyDefinition(
                                                ZentuGetCorlibImage()->assemblyIndex)),
                                            S("a.txt"), &size, &module),
              nullptr);

    // The managed stream reads the resource in place.
    auto* managed = reinterpret_cast<System_Reflection_Assembly_t*>(assembly);
    System_IO_Stream_t* stream = Call_System_Reflection_Assembly_GetManifestResourceStream_String(managed, S("a.txt"));
    ASSERT_NE(stream, nullptr);
    EXPECT_EQ(CallVirtual_System_IO_Stream_get_Length(stream), 3);
    EXPECT_FALSE(CallVirtual_System_IO_Stream_get_CanWrite(stream));
    ManagedArray* buffer = MakeArray<uint8_t>(Sys("Byte"), {0, 0, 0, 0, 0});
    // Four bytes are asked for and three remain, so the read returns 3. It fills positions 1 to 3
    // of the buffer, leaving the first and last untouched, and the stream now stands at its end.
    EXPECT_EQ(CallVirtual_System_IO_Stream_Read_ByteArray_Int32_Int32(stream, buffer, 1, 4), 3);
    EXPECT_EQ(Values<uint8_t>(buffer), (std::vector<uint8_t>{0, 'a', 'b', 'c', 0}));
    EXPECT_EQ(CallVirtual_System_IO_Stream_ReadByte(stream), -1);
    // Origin 2 counts from the end: 3 - 1 = 2, where the "c" lies. Reading it moves the position
    // back to 3.
    EXPECT_EQ(CallVirtual_System_IO_Stream_Seek_Int64_System_IO_SeekOrigin(stream, -1, 2), 2);
    EXPECT_EQ(CallVirtual_System_IO_Stream_ReadByte(stream), 'c');
    // Origin 1 counts from the current position, so this would go to 3 - 4 = -1, before the start
    // of the stream.
    EXPECT_EQ(Catch([&] { CallVirtual_System_IO_Stream_Seek_Int64_System_IO_SeekOrigin(stream, -4, 1); }).klass,
              "IOException");
    EXPECT_EQ(Catch([&] { CallVirtual_System_IO_Stream_Write_ByteArray_Int32_Int32(stream, buffer, 0, 1); }).message,
              "Stream does not support writing.");
    // A name that is not there gives a null stream, while a null name is an error of the caller
    // and raises.
    EXPECT_EQ(Call_System_Reflection_Assembly_GetManifestResourceStream_String(managed, S("missing")), nullptr);
    EXPECT_EQ(Catch([&] { Call_System_Reflection_Assembly_GetManifestResourceStream_String(managed, nullptr); }).param,
              "name");
    std::filesystem::remove(path);
}

using IcallAssemblyNameTest = IcallTest;

TEST_F(IcallAssemblyNameTest, FillingAnAssemblyName)
{
    const ZentuAssembly* fixture = ZentuAssemblyGetByExactName("Fixture");
    auto* assembly = reinterpret_cast<System_Reflection_Assembly_t*>(ZentuReflectionGetAssemblyObject(fixture));
    System_Reflection_AssemblyName_t* name = Call_System_Reflection_Assembly_GetName(assembly);
    ASSERT_NE(name, nullptr);
    EXPECT_EQ(Text(name->name), "Fixture");
    EXPECT_EQ(Text(name->codebase), "Fixture.dll");
    // The extra parentheses keep the commas of the braced lists from being taken for separate
    // arguments of the macro.
    EXPECT_EQ((std::vector<int32_t>{name->major, name->minor, name->build, name->revision}),
              (std::vector<int32_t>{1, 2, 3, 4}));
    ASSERT_NE(name->version, nullptr);
    EXPECT_EQ(Text(Call_System_Version_ToString(name->version)), "1.2.3.4");
    // Compared by address: the name must carry the shared invariant culture object itself.
    EXPECT_EQ(name->cultureinfo, Call_System_Globalization_CultureInfo_get_InvariantCulture());
    EXPECT_EQ(name->hashalg, 0x8004);
    EXPECT_EQ(name->keypair, nullptr);
    ASSERT_NE(name->publicKey, nullptr);
    // No public key is shown as an empty array and not as null, while the key token further down
    // may be null.
    EXPECT_EQ(ZentuArrayGetLength(name->publicKey), 0u);
    EXPECT_EQ(name->versioncompat, 2);
    EXPECT_EQ(name->processor_architecture, 1);
    // The written name is the assembly's display name.
    EXPECT_EQ(Text(Call_System_Reflection_AssemblyName_get_FullName(name)),
              Text(Call_System_Reflection_Assembly_get_FullName(assembly)));
    // The expectation comes from the display name instead of being fixed here, so the test holds
    // for a fixture with or without a key token. If "PublicKeyToken=null" is absent from the text,
    // the token must be set.
    const bool tokenShown =
        Text(Call_System_Reflection_Assembly_get_FullName(assembly)).find("PublicKeyToken=null") == std::string::npos;
    EXPECT_EQ(name->keyToken != nullptr, tokenShown) << "an all-zero token is null";
    if (name->keyToken)
    {
        EXPECT_EQ(ZentuArrayGetLength(name->keyToken), 8u);
    }

    // A class with only some of the fields gets those and nothing else.
    ManagedObject* module = ZentuObjectNew(Core("System.Reflection", "Module"));
    // FillName is called directly, on an object that is no AssemblyName. The two share a name
    // field, which gets the assembly's name; fqname and token keep the null and 0 of a new object.
    Assembly::FillName(reinterpret_cast<ManagedObject*>(assembly), module);
    auto* filled = reinterpret_cast<System_Reflection_Module_t*>(module);
    EXPECT_EQ(Text(filled->name), "Fixture");
    EXPECT_EQ(filled->fqname, nullptr);
    EXPECT_EQ(filled->token, 0);
}

TEST_F(IcallAssemblyNameTest, VersionTextsAndChecks)
{
    // All four parts are written, a final zero included.
    System_Version_t* v = New_System_Version_Int32_Int32_Int32_Int32(2, 0, 5, 0);
    EXPECT_EQ(Text(Call_System_Version_ToString(v)), "2.0.5.0");
    EXPECT_EQ(Call_System_Version_get_Build(v), 5);
    // The major number is valid, so the exception has to name the second argument, the one that is
    // negative.
    const Caught c = Catch([] { New_System_Version_Int32_Int32_Int32_Int32(1, -1, 0, 0); });
    EXPECT_EQ(c.klass, "ArgumentOutOfRangeException");
    EXPECT_EQ(c.param, "minor");
    EXPECT_EQ(c.message, "Version's parameters must be greater than or equal to zero.");
}

// A generic argument count that differs from the definition's is a miss within an assembly (null, or
// TypeLoadException), while the look-up through Type.GetType raises ArgumentException.
TEST_F(IcallAssemblyNameTest, AWrongGenericArgumentCountIsAMissWithinAnAssembly)
{
    // This describes Fixture.Square with one generic argument, System.Int32, which is one more
    // than the class takes.
    ZentuTypeNameParseInfo argument;
    argument.namespaze = "System";
    argument.name = "Int32";
    ZentuTypeNameParseInfo info;
    info.namespaze = "Fixture";
    info.name = "Square";
    // The lookups by image are told where to search. ZentuTypeFromTypeName at the end gets no
    // image, so it depends on this name.
    info.assembly.name = "Fixture";
    info.genericArguments.push_back(argument);
    const ZentuImage* image = ZentuAssemblyGetImage(ZentuAssemblyGetByExactName("Fixture"));
    // The two calls differ only in their third argument: with false the miss comes back as null,
    // with true it raises TypeLoadException.
    EXPECT_EQ(ZentuTypeFromTypeNameInImage(image, info, false, false), nullptr);
    EXPECT_EQ(Catch([&] { ZentuTypeFromTypeNameInImage(image, info, true, false); }).klass, "TypeLoadException");
    // A wrong count inside an argument is a miss too.
    ZentuTypeNameParseInfo outer;
    outer.namespaze = "Fixture";
    // The count for the outer type is right, one for one; the fault sits in its argument, the
    // description built above. push_back stores a copy, so info can still be used on its own
    // below.
    outer.name = "Box`1";
    outer.genericArguments.push_back(info);
    EXPECT_EQ(ZentuTypeFromTypeNameInImage(image, outer, false, false), nullptr);
    // The same description with the same two false flags raises here, so asking for no exception
    // does not cover a wrong argument count on this route.
    const Caught c = Catch([&] { ZentuTypeFromTypeName(info, false, false); });
    EXPECT_EQ(c.klass, "ArgumentException");
    EXPECT_EQ(c.param, "name");
}

using IcallMemberHandleTest = IcallTest;

TEST_F(IcallMemberHandleTest, FieldsAndMethodsByRecordWithAType)
{
    using zentu::icalls::mscorlib::Reflection::MemberHandles;
    const ZentuField* id = ZentuClassGetFieldFromName(Fix(kType_Fixture_Shape), "m_Id");
    ASSERT_NE(id, nullptr);
    ManagedObject* idObject = ZentuReflectionGetFieldObject(Fix(kType_Fixture_Shape), id);
    // Without a type there is nothing to check the field against, and its ordinary reflection
    // object is returned. The lookup through Shape and the one through Square must give that same
    // object.
    EXPECT_EQ(MemberHandles::FieldFromHandle(id, nullptr), idObject);
    EXPECT_EQ(MemberHandles::FieldFromHandle(id, TypeObject(Fix(kType_Fixture_Shape))), idObject);
    EXPECT_EQ(MemberHandles::FieldFromHandle(id, TypeObject(Fix(kType_Fixture_Square))), idObject)
        << "a subclass's type: the declaring class is one of its bases";
    EXPECT_EQ(MemberHandles::FieldFromHandle(id, TypeObject(Sys("String"))), nullptr);
    // The reverse direction: m_Side is declared by Square, and Shape is a base of Square, not the
    // other way round.
    const ZentuField* side = ZentuClassGetFieldFromName(Fix(kType_Fixture_Square), "m_Side");
    EXPECT_EQ(MemberHandles::FieldFromHandle(side, TypeObject(Fix(kType_Fixture_Shape))), nullptr)
        << "a base class's type does not hold a subclass's field";

    const ZentuMethod* area = ZentuClassGetMethodFromName(Fix(kType_Fixture_Shape), "Area", 1, 0);
    EXPECT_EQ(MemberHandles::MethodFromHandle(area, nullptr), ZentuReflectionGetMethodObject(area, nullptr));
    // With a type given, the expected object is the one for the method as seen through that class,
    // so the class is passed on to the reflection call.
    EXPECT_EQ(MemberHandles::MethodFromHandle(area, TypeObject(Fix(kType_Fixture_Shape))),
              ZentuReflectionGetMethodObject(area, Fix(kType_Fixture_Shape)));
    // Methods are matched more strictly than fields: a field is found through a subclass, a method
    // is not.
    EXPECT_EQ(MemberHandles::MethodFromHandle(area, TypeObject(Fix(kType_Fixture_Square))), nullptr)
        << "only the declaring class's own definition matches";
    // A method of the generic definition is found through any instance of it.
    ManagedClass* box = Fix(kType_Fixture_Box_1);
    // The record is taken from the generic definition, while the type used below is an instance of
    // it over String. The two classes differ, yet they share the definition, and that is enough
    // for a match.
    const ZentuMethod* get = ZentuClassGetMethodFromName(box, "Get", 0, 0);
    ManagedObject* boxOfString =
        Assembly::GetType(ZentuReflectionGetAssemblyObject(ZentuAssemblyGetByExactName("Fixture")),
                          S("Fixture.Box`1[System.String]"), false, false);
    // The null case must end the test here: a null type means no check at all, so the next
    // expectation could pass without proving anything.
    ASSERT_NE(boxOfString, nullptr);
    EXPECT_NE(MemberHandles::MethodFromHandle(get, boxOfString), nullptr);
    // A type that has nothing to do with the definition is still a miss.
    EXPECT_EQ(MemberHandles::MethodFromHandle(get, TypeObject(Fix(kType_Fixture_Shape))), nullptr);
}

using IcallStackFrameTest = IcallTest;

// The parameter count is part of the lookup. A missing method is recorded as a failure, but the
// test goes on with null, because an ASSERT cannot be used in a function that returns a value.
const ZentuMethod* Method(ManagedClass* klass, const char* name, int32_t parameters)
{
    const ZentuMethod* method = ZentuClassGetMethodFromName(klass, name, parameters, 0);
    EXPECT_NE(method, nullptr) << name;
    return method;
}

// Frames of the two stack classes are passed over wherever they are; skip counts out from the innermost
// remaining frame.
TEST_F(IcallStackFrameTest, TheFramePickedForASkipCount)
{
    const ZentuMethod* outer = Method(Fix(kType_Fixture_Shape), "Twice", 1);
    const ZentuMethod* middle = Method(Fix(kType_Fixture_Shape), "Area", 1);
    const ZentuMethod* inner = Method(Fix(kType_Fixture_Shape), "Describe", 0);
    const ZentuMethod* frameCtor = Method(Core("System.Diagnostics", "StackFrame"), ".ctor", 1);
    const ZentuMethod* traceCtor = Method(Core("System.Diagnostics", "StackTrace"), ".ctor", 0);
    // Frames run from the outermost call to the innermost, so the newest one is last and a pick
    // starts at the end.
    const std::vector<const ZentuMethod*> trace = {outer, middle, inner, frameCtor};
    const auto pick = [&](const std::vector<const ZentuMethod*>& t, int32_t skip)
    { return StackTraceFrames::PickFrame(t.data(), static_cast<int32_t>(t.size()), skip); };
    // The frame constructor at the end is passed over without using up the skip count, so 0
    // already means inner.
    EXPECT_EQ(pick(trace, 0), inner);
    EXPECT_EQ(pick(trace, 1), middle);
    EXPECT_EQ(pick(trace, 2), outer);
    // Three frames remain after the constructor is left out, so skips 0 to 2 find one. A skip of 3
    // and a negative skip give null and never read outside the array.
    EXPECT_EQ(pick(trace, 3), nullptr);
    EXPECT_EQ(pick(trace, -1), nullptr);
    // Constructors in the middle and at the end both drop out. What remains is outer and inner,
    // and one step out from inner is outer.
    EXPECT_EQ(pick({outer, traceCtor, frameCtor, inner, traceCtor}, 1), outer);
    EXPECT_EQ(pick({inner}, 0), inner) << "an inlined constructor leaves no frame of its own";
    EXPECT_EQ(pick({}, 0), nullptr);
    // A trace made up of stack class frames alone counts as empty.
    EXPECT_EQ(pick({frameCtor}, 0), nullptr);
}

// From test code the thread has no managed frames: no method, and the frame keeps none.
TEST_F(IcallStackFrameTest, AnEmptyThreadTraceGivesNoFrame)
{
    // The string serves only as a recognisable pointer. If the call wrote to its out before
    // failing, even a null, the comparison below would show it.
    ManagedObject* method = reinterpret_cast<ManagedObject*>(S("untouched"));
    ManagedObject* before = method;
    EXPECT_FALSE(StackTraceFrames::GetFrameInfo(0, &method));
    EXPECT_EQ(method, before);
    // The managed constructor takes the same route, and the failed lookup leaves the frame without
    // a method instead of raising.
    System_Diagnostics_StackFrame_t* frame = New_System_Diagnostics_StackFrame_Int32(0);
    EXPECT_EQ(Call_System_Diagnostics_StackFrame_GetMethod(frame), nullptr);
}

TEST_F(IcallStackFrameTest, AStackTraceOverAnException)
{
    // This exception is created but never thrown, so it has no trace of its own and the test has
    // to attach one.
    ManagedObject* exception = ZentuExceptionNewInvalidOperation("x");
    const ZentuMethod* describe = Method(Fix(kType_Fixture_Shape), "Describe", 0);
    const ZentuMethod* area = Method(Fix(kType_Fixture_Shape), "Area", 1);
    // A trace is an array of pointer-sized elements, each holding the address of a method record.
    // That is why the element size below is sizeof(void*).
    ManagedArray* trace = ZentuArrayNewFromElementClass(Sys("IntPtr"), 2);
    static_cast<const ZentuMethod**>(ZentuArrayGetElementAddress(trace, sizeof(void*), 0))[0] = area;
    static_cast<const ZentuMethod**>(ZentuArrayGetElementAddress(trace, sizeof(void*), 0))[1] = describe;
    // The trace must be in place before the StackTrace is made, as its constructor builds the
    // frames from the exception.
    reinterpret_cast<ZentuException*>(exception)->trace = trace;
    System_Diagnostics_StackTrace_t* st =
        New_System_Diagnostics_StackTrace_System_Exception(reinterpret_cast<System_Exception_t*>(exception));
    ASSERT_EQ(Call_System_Diagnostics_StackTrace_get_FrameCount(st), 2);
    // Frame 1 is the second entry written above, so the frames keep the order of the array. Its
    // method is the ordinary reflection object, compared by address.
    EXPECT_EQ(reinterpret_cast<ManagedObject*>(Call_System_Diagnostics_StackFrame_GetMethod(
                  Call_System_Diagnostics_StackTrace_GetFrame_Int32(st, 1))),
              ZentuReflectionGetMethodObject(describe, nullptr));
    // The valid indices are 0 and 1. The next one up and a negative one give null and raise
    // nothing.
    EXPECT_EQ(Call_System_Diagnostics_StackTrace_GetFrame_Int32(st, 2), nullptr);
    EXPECT_EQ(Call_System_Diagnostics_StackTrace_GetFrame_Int32(st, -1), nullptr);
    EXPECT_EQ(Catch([] { New_System_Diagnostics_StackTrace_System_Exception(nullptr); }).param, "e");
}

using IcallAttributeDataTest = IcallTest;

// One data record per attribute with the attribute class's own parameterless constructor: FlagsAttribute
// declares one; MarkerAttribute declares only a two-argument constructor, so its record has none.
TEST_F(IcallAttributeDataTest, CustomAttributeDataOfMembers)
{
    auto* access = reinterpret_cast<System_Reflection_MemberInfo_t*>(TypeObject(Fix(kType_Fixture_Access)));
    ManagedArray* flags =
        Call_System_Reflection_CustomAttributeData_GetCustomAttributes_System_Reflection_MemberInfo(access);
    // The record at position 0 is read next, so a different length has to stop the test.
    ASSERT_EQ(ZentuArrayGetLength(flags), 1u);
    auto* data = reinterpret_cast<System_Reflection_CustomAttributeData_t*>(Values<ManagedObject*>(flags)[0]);
    System_Reflection_ConstructorInfo_t* constructor = Call_System_Reflection_CustomAttributeData_get_Constructor(data);
    ASSERT_NE(constructor, nullptr);
    auto* member = reinterpret_cast<System_Reflection_MemberInfo_t*>(constructor);
    // The name alone would fit any constructor; the declaring type checked with it ties the record
    // to FlagsAttribute.
    EXPECT_EQ(Text(Call_System_Reflection_MemberInfo_get_Name(member)), ".ctor");
    EXPECT_EQ(reinterpret_cast<ManagedObject*>(Call_System_Reflection_MemberInfo_get_DeclaringType(member)),
              TypeObject(Sys("FlagsAttribute")));
    // A record carries the constructor alone. Both argument lists stay null, not empty, so code
    // that reads them has to expect that.
    EXPECT_EQ(data->ctorArgs, nullptr);
    EXPECT_EQ(data->namedArgs, nullptr);

    auto* shape = reinterpret_cast<System_Reflection_MemberInfo_t*>(TypeObject(Fix(kType_Fixture_Shape)));
    ManagedArray* marker =
        Call_System_Reflection_CustomAttributeData_GetCustomAttributes_System_Reflection_MemberInfo(shape);
    // The attribute still gets its record when no parameterless constructor exists; only the
    // constructor in it is null. Code that goes through these records must allow for that.
    ASSERT_EQ(ZentuArrayGetLength(marker), 1u);
    EXPECT_EQ(reinterpret_cast<System_Reflection_CustomAttributeData_t*>(Values<ManagedObject*>(marker)[0])->ctorInfo,
              nullptr);

    auto* square = reinterpret_cast<System_Reflection_MemberInfo_t*>(TypeObject(Fix(kType_Fixture_Square)));
    // Square derives from Shape, yet the marker on Shape is not reported for it: only a class's
    // own attributes count. The result is an empty array and not null.
    EXPECT_EQ(ZentuArrayGetLength(
                  Call_System_Reflection_CustomAttributeData_GetCustomAttributes_System_Reflection_MemberInfo(square)),
              0u);
    EXPECT_EQ(
        Catch([]
              { Call_System_Reflection_CustomAttributeData_GetCustomAttributes_System_Reflection_MemberInfo(nullptr); })
            .param,
        "target");
}

} // namespace
} // namespace zentu::test::icalls
