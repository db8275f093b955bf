// The declaration language: what it accepts, and an error with file and line for what it refuses.
#include <cstring>
#include <map>
#include <gtest/gtest.h>

#include "libzentu/vm/MetadataFormat.h"
#include "tests/support/CommaDecimalLocale.h"
#include "tools/zentu-gen/Generator.h"

using namespace zentu::gen;

namespace
{

// Outcome of one generator run, kept whole so that a test can look at the success flag, the error
// text and the output together. Pointers handed out by File point into this object, so a test must
// keep its Result in a named variable for as long as it uses them.
struct Result
{
    bool ok;
    std::string error;
    GeneratorOutput output;
    // Mutable because File is const but stores the text it builds here. A std::map keeps its
    // elements in place when others are added, so a pointer for "A.gen.h" stays valid after a
    // later call for "Methods.gen.cpp".
    mutable std::map<std::string, std::string> texts; // each file with its assembly's header parts in place
    // Searches the generator's output for the exact name and returns the text AssemblyHeaderText
    // builds for it, not the raw text of the entry. A name the run did not produce gives null,
    // which is why callers assert on the pointer before searching. Asking twice for one name
    // rebuilds the text into the same string.
    const std::string* File(const std::string& name) const
    {
        // The lookup comes first so that AssemblyHeaderText is called just for names present in
        // the output. It is called for sources and lists too, such as "Methods.gen.cpp" and
        // "Bodies.gen.txt", not for headers alone.
        for (auto& f : output.files)
            if (f.name == name)
                return &(texts[name] = AssemblyHeaderText(output.files, name));
        return nullptr;
    }
};

// Runs the generator on one declaration text held in memory under the name a.decl, which is why
// the positions in expected errors start with "a.decl:". It asserts nothing itself, so the same
// helper serves accepted and refused programs; the caller checks ok and error.
Result Generated(const std::string& text, const std::string& expected = "")
{
    Result r;
    r.ok = Generate({{"a.decl", text}}, expected, r.output, r.error);
    return r;
}

const char* kHeader = "assembly A;\n";

// A refused declaration text paired with its error. The text is used with whatever lines the test
// puts before it, so the line number in the error depends on that test's prefix.
struct BadCase
{
    const char* text; // follows "assembly A;" on line 1
    // The complete message including file and line. It is compared for equality, so rewording a
    // message in the generator means changing it here as well.
    const char* error;
};

} // namespace

// Each case is a run of its own with a single expected error, and the checks are EXPECT, so one
// wrong message does not hide the results of the cases after it.
TEST(Language, BadDeclarationsNameFileAndLine)
{
    const BadCase cases[] = {
        {"class X {", "a.decl:2: error: type 'X' not closed"},
        {"class X { int }", "a.decl:2: error: expected a member name but found '}'"},
        {"\nclass X { Y f; }", "a.decl:3: error: unknown type 'Y'"},
        {"class X { public public int f; }", "a.decl:2: error: modifier 'public' given twice"},
        {"class X { int f; int f; }", "a.decl:2: error: field 'f' declared twice in 'X'"},
        {"class X { void M(); void M(); }",
         "a.decl:2: error: method 'M' declared twice with the same parameters in 'X'"},
        {"class X { }\nclass X { }", "a.decl:3: error: type 'X' declared twice"},
        {"class X { override void M(); }",
         "a.decl:2: error: 'X.M' is marked override but there is no virtual method to override"},
        {"class X { abstract void M(); }", "a.decl:2: error: abstract method 'M' in type 'X', which is not abstract"},
        {"class X { pending internalcall static void M(); }",
         "a.decl:2: error: method 'M' is pending: it cannot also be abstract, an internal call, an iterator or extern"},
        {"abstract class X { pending abstract void M(); }",
         "a.decl:2: error: method 'M' is pending: it cannot also be abstract, an internal call, an iterator or extern"},
        {"class X { pending void M<T>(T t); }", "a.decl:2: error: pending method 'M' cannot be generic"},
        {"class X { static virtual void M(); }",
         "a.decl:2: error: static method 'M' cannot be virtual, override or abstract"},
        {"interface I { void M(); }\nclass X : I { }", "a.decl:3: error: 'X' does not implement 'I.M'"},
        {"struct S { }\nclass X : S { }", "a.decl:3: error: 'X' cannot derive from 'S'"},
        {"sealed class B { }\nclass X : B { }", "a.decl:3: error: 'X' cannot derive from sealed type 'B'"},
        {"class X : X { }", "a.decl:2: error: 'X' derives from itself"},
        {"class B { }\nclass X : B, B { }", "a.decl:3: error: 'B' is not an interface; a base class comes first"},
        {"class X { const int C; }", "a.decl:2: error: constant 'C' needs a value"},
        {"class X { const byte C = 300; }", "a.decl:2: error: constant 300 out of range for 'System.Byte'"},
        {"class X { const bool C = 1; }", "a.decl:2: error: a bool constant is true or false"},
        {"class X { const string C = 4; }", "a.decl:2: error: a string constant is text in quotes or null"},
        {"class G<T> { }\nclass X { G f; }", "a.decl:3: error: generic type 'G`1' used without its arguments"},
        {"class X { int<int> f; }", "a.decl:2: error: type 'int' is not generic"},
        {"class X { void f; }", "a.decl:2: error: field 'f' cannot be void"},
        {"class X { void M(void a); }", "a.decl:2: error: parameter 'a' cannot be void"},
        {"class X { void M(int a, int a); }", "a.decl:2: error: parameter 'a' given twice"},
        {"enum E : string { A }", "a.decl:2: error: an enum's underlying type is an integer type"},
        {"enum E { A, A }", "a.decl:2: error: enum member 'A' declared twice"},
        {"[Nope] class X { }", "a.decl:2: error: unknown attribute 'Nope'"},
        {"class MarkAttribute { .ctor(int a); }\n[Mark(\"x\")] class X { }",
         "a.decl:3: error: attribute 'MarkAttribute' has no constructor for 1 argument(s) of these kinds"},
        {"class MarkAttribute { .ctor(int a); }\n[Mark(typeof(MarkAttribute))] class X { }",
         "a.decl:3: error: attribute 'MarkAttribute' has no constructor for 1 argument(s) of these kinds"},
        {"class MarkAttribute { .ctor(object a); }\n[Mark(typeof(Nope))] class X { }",
         "a.decl:3: error: unknown type 'Nope'"},
        {"struct S { S s; }", "a.decl:2: error: value type 'S' contains itself"},
        {"struct S { .ctor(); }", "a.decl:2: error: a struct cannot declare a parameterless constructor"},
        {"class X { iterator int M(); }",
         "a.decl:2: error: iterator method 'M' returns IEnumerator, IEnumerable or object"},
        {"class X { iterator object M(ref int a); }",
         "a.decl:2: error: iterator method 'M' cannot take ref or out parameters"},
        {"class X { internalcall abstract void M(); }",
         "a.decl:2: error: abstract method 'M' in type 'X', which is not abstract"},
        {"instance X;", "a.decl:2: error: an instance names a generic type with its arguments"},
        {"class G<T> { }\ninstance G<T>;", "a.decl:3: error: unknown type 'T'"},
        {"class U { static void M<T>(); }\ninstance method U.N<int>;",
         "a.decl:3: error: type 'U' has no generic method 'N' with 1 type argument(s)"},
        {"literal L = 5;", "a.decl:2: error: a literal is a string in quotes"},
        {"literal L = \"a\";\nliteral L = \"b\";", "a.decl:3: error: literal 'L' declared twice"},
        {"class X { string s = \"open; }", "a.decl:2: error: string not closed"},
        {"class X { } #", "a.decl:2: error: unexpected character '#'"},
        {"/* never closed", "a.decl:2: error: comment not closed"},
        {"class X { int P { get; get; } }",
         "a.decl:2: error: a property holds 'get;' and 'set;' once each, found 'get'"},
        {"class X { sealed void M(); }", "a.decl:2: error: only an override can be sealed ('M')"},
        {"class B { virtual void M(); }\nclass C : B { sealed override void M(); }\nclass D : C { override void M(); }",
         "a.decl:4: error: 'D.M' overrides a sealed method"},
        {"abstract class B { abstract void M(); }\nclass C : B { }",
         "a.decl:3: error: 'C' does not implement abstract method 'B.M'"},
        {"class X { int I.f; }", "a.decl:2: error: only a method or a property can name an interface ('I.f')"},
        {"namespace P { class T { } }\nnamespace Q { class T { } }\nusing P;\nusing Q;\nclass X { T f; }",
         "a.decl:6: error: type 'T' is ambiguous: it names 'P.T' and another type through the 'using' lines"},
        {"namespace P { class T { } }\nnamespace Q { using P; class X { T f; } }\nclass Y { T f; }",
         "a.decl:4: error: unknown type 'T'"},
        {"class A { class B { } }\nclass A_B { }", "a.decl:3: error: type 'A_B' has the C++ name 'A_B' of type 'A/B'"},
        {"class X { }\npartial class X { }", "a.decl:3: error: type 'X' is declared twice (mark every part 'partial')"},
        {"partial struct S { }\npartial struct S { }", "a.decl:3: error: only classes can be partial ('S')"},
        {"class B { }\nclass C { }\npartial class X : B { }\npartial class X : C { }",
         "a.decl:5: error: only one part of 'X' names its bases"},
        {"partial class X { int f; }\npartial class X { int f; }", "a.decl:3: error: field 'f' declared twice in 'X'"},
        {"class A { void B_C(); }\nclass A_B { void C(); }",
         "a.decl:3: error: method 'A_B.C' has the C++ name 'A_B_C' of 'A.B_C'"},
    };
    // The case text is streamed into both checks because the loop shares one source position;
    // without it a failure would not show which declaration caused it.
    for (const BadCase& c : cases)
    {
        // The conversion to std::string is needed: kHeader and c.text are both character pointers,
        // and two pointers cannot be added.
        Result r = Generated(std::string(kHeader) + c.text);
        EXPECT_FALSE(r.ok) << c.text;
        EXPECT_EQ(r.error, c.error) << c.text;
    }
}

TEST(Language, DeclarationsMustFollowAnAssemblyLine)
{
    Result r = Generated("class X { }");
    EXPECT_EQ(r.error, "a.decl:1: error: declarations must follow an 'assembly' line");
    // The version here has two parts, 1 and 2, where the language wants four, so it is refused
    // instead of being filled up with zeros.
    r = Generated("assembly A version 1.2;");
    EXPECT_EQ(r.error, "a.decl:1: error: expected a version of four numbers");
    // The second argument is the comma-separated list of assemblies the build expects. A mismatch
    // concerns the program as a whole, not one line, so the message starts with the tool's name in
    // place of a file and line.
    r = Generated("assembly A;", "A,B");
    EXPECT_EQ(r.error, "zentu-gen: error: the declarations give the assemblies 'A' but the build expects 'A,B'");
}

// Both files continue the same assembly A, so the error has to come from the position of the
// faulty declaration and not from the assembly or the first file read.
TEST(Language, ErrorsNameTheFileTheyAreIn)
{
    GeneratorOutput out;
    std::string error;
    EXPECT_FALSE(
        Generate({{"first.decl", "assembly A;\nclass X { }\n"}, {"second.decl", "assembly A;\n\nclass Y : Z { }\n"}},
                 "", out, error));
    EXPECT_EQ(error, "second.decl:3: error: unknown type 'Z'");
}

// A partial class declared in two files is one class: the members of both parts, the base named by one of
// them, and each part's names resolved through that file's own namespace imports.
TEST(Language, PartialClassPartsJoinAcrossFiles)
{
    GeneratorOutput out;
    std::string error;
    // Only second.decl has "using P;", so Coin resolves there through that file's import, while
    // Base is named by the part in first.decl alone.
    ASSERT_TRUE(Generate(
        {{"first.decl", "assembly A;\nnamespace P { public class Coin { } }\n"
                        "namespace N { public class Base { public int b; }\n"
                        "  public partial class Store : Base { public int count; public int Count(); } }\n"},
         {"second.decl", "assembly A;\nusing P;\nnamespace N {\n"
                         "  public partial class Store { public Coin coin; public static void Reset(Coin c); } }\n"}},
        "", out, error))
        << error;
    // The assembled text is needed because a generated assembly header is split into parts; the
    // structs and prototypes searched for below are not in the umbrella file itself.
    const std::string text = AssemblyHeaderText(out.files, "A.gen.h");
    const std::string* header = &text;
    ASSERT_FALSE(text.empty());
    // The joined struct lists the fields in the order the files were given: count from the first
    // part, then coin from the second. The inherited field b is left out because it comes with
    // N_Base_t. Matching the text through the closing brace shows that nothing else was added.
    EXPECT_NE(header->find("struct N_Store_t : N_Base_t {\n    int32_t count;\n    P_Coin_t* coin;\n"
                           "    int32_t Count();\n    static void Reset(P_Coin_t* c_);\n};"),
              std::string::npos);
    EXPECT_NE(header->find("int32_t N_Store_Count(N_Store_t* self, const zentu::vm::ZentuMethod* method);"),
              std::string::npos);
    // A static method has no self parameter, and its C++ name carries the type of its parameter,
    // hence Reset_P_Coin. Count above takes no parameters, so its name has no such ending.
    EXPECT_NE(header->find("void N_Store_Reset_P_Coin(P_Coin_t* c_, const zentu::vm::ZentuMethod* method);"),
              std::string::npos);
}

// One small program that touches most declaration forms, followed through to each kind of output:
// header, method source, layout, registration and metadata. The assertions on pointers come before
// the searches that use them.
TEST(Language, AcceptedProgramGivesHeadersSourcesAndMetadata)
{
    // C overrides B's M, B implements I, and G<S> is requested explicitly by an instance line. The
    // checks below depend on these relations as well as on the order of the members.
    Result r =
        Generated(std::string(kHeader) +
                  "namespace N {\n"
                  "  literal Hello = \"hi\";\n"
                  "  public interface I { int M(int a); }\n"
                  "  public class B : I { public virtual int M(int a); public int V { get; } }\n"
                  "  public class C : B { public override int M(int a); internalcall static void Native(ref int x); }\n"
                  "  public enum E : byte { A = 1, B }\n"
                  "  public struct S { public double d; public E e; }\n"
                  "  public class G<T> { public T v; public T Get(); }\n"
                  "  instance G<S>;\n"
                  "}\n");
    ASSERT_TRUE(r.ok) << r.error;
    ASSERT_EQ(r.output.assemblies, std::vector<std::string>{"A"});
    const std::string* header = r.File("A.gen.h");
    ASSERT_NE(header, nullptr);
    EXPECT_NE(header->find("struct N_C_t : N_B_t {"), std::string::npos);
    // An enum field is stored as its underlying type: E is declared over byte, so e becomes
    // uint8_t.
    EXPECT_NE(header->find("struct N_S_t {\n    double d;\n    uint8_t e;\n};"), std::string::npos);
    // The struct name of a generic instance is the generic's name, its number of type parameters
    // and then its arguments: G, 1 and N.S give N_G_1_N_S. The field of type T takes the
    // argument's struct by value, because S is a value type.
    EXPECT_NE(header->find("struct N_G_1_N_S_t : zentu::vm::ManagedObject {\n    N_S_t v;\n};"), std::string::npos);
    // An override keeps the slot of the method it overrides. B.M is the first virtual method and
    // has slot 0, so the constant for C.M is 0 too and not a new number.
    EXPECT_NE(header->find("inline constexpr uint16_t kSlot_N_C_M_Int32 = 0;"), std::string::npos);
    EXPECT_NE(header->find("inline constexpr int32_t kInterfaceOffset_N_B_N_I = 1;"), std::string::npos);
    EXPECT_NE(header->find("int32_t N_C_M_Int32(N_C_t* self, int32_t a_, const zentu::vm::ZentuMethod* method);"),
              std::string::npos);
    // Inside an instance the return type T is replaced as well, so Get returns N_S_t by value and
    // takes the instance's own struct as self.
    EXPECT_NE(header->find("N_S_t N_G_1_N_S_Get(N_G_1_N_S_t* self, const zentu::vm::ZentuMethod* method);"),
              std::string::npos);
    // Literals are numbered from 0, and Hello is the sole one in this program.
    EXPECT_NE(header->find("inline constexpr int32_t kLiteral_N_Hello = 0;"), std::string::npos);
    const std::string* methods = r.File("Methods.gen.cpp");
    ASSERT_NE(methods, nullptr);
    // The string an internal call is looked up by is its managed signature, with the type written
    // in full and '&' marking the ref parameter.
    EXPECT_NE(methods->find("ZentuResolveInternalCallOrFail(\"N.C::Native(System.Int32&)\")"), std::string::npos);
    const std::string* layout = r.File("Layout.gen.cpp");
    EXPECT_NE(layout->find("16 + static_cast<int32_t>(offsetof(N_S_t, d))"), std::string::npos);
    ASSERT_NE(r.File("Registration.gen.cpp"), nullptr);
    EXPECT_NE(r.File("Registration.gen.cpp")->find("ZentuRegisterStartupCallback(&RegisterTables)"), std::string::npos);
    // An ASSERT, so that the test stops here on a metadata block shorter than its header instead
    // of copying bytes from beyond its end.
    ASSERT_GE(r.output.metadata.size(), zentu::vm::kMetadataHeaderSize);
    // The build hash opens the metadata as two 32-bit words, the low one first. They are copied
    // out with memcpy because the metadata is a plain byte vector, which should not be read
    // through a uint32_t pointer.
    uint32_t low, high;
    std::memcpy(&low, r.output.metadata.data(), 4);
    std::memcpy(&high, r.output.metadata.data() + 4, 4);
    // The high word is widened before the shift, since shifting a 32-bit value by 32 is undefined.
    // The shift binds tighter than '|', so low = 5 and high = 1 give 0x100000005.
    EXPECT_EQ(low | static_cast<uint64_t>(high) << 32, r.output.buildHash);
}

// A pending method is declared ahead of its body: zentu-gen writes one that raises NotImplementedException
// naming the method, and the list of bodies to write by hand leaves it out.
TEST(Language, PendingMethodsGetABodyThatRaisesAndLeaveTheBodyList)
{
    // Mixes an ordinary constructor with a pending instance method, a pending static one and a
    // pending property, so the body list can be checked for what it keeps as well as for what it
    // drops.
    Result r = Generated(std::string(kHeader) + "namespace N {\n"
                                                "  public class P {\n"
                                                "    public .ctor();\n"
                                                "    pending public int Count(string name, ref float f);\n"
                                                "    pending public static P Make();\n"
                                                "    pending public virtual bool Ready { get; }\n"
                                                "  }\n"
                                                "}\n");
    ASSERT_TRUE(r.ok) << r.error;
    const std::string* methods = r.File("Methods.gen.cpp");
    ASSERT_NE(methods, nullptr);
    // The first text runs on to the opening brace, which tells a definition from a prototype
    // ending in ';'. The property appears as its getter, get_Ready, because the method is what
    // raises the exception.
    for (const char* expected : {"int32_t N_P_Count_String_SingleRef(N_P_t* self, zentu::vm::ManagedString* name_, float* f_, "
                                 "const zentu::vm::ZentuMethod* method)\n{",
                                 "\"NotImplementedException\", \"N.P.Count is not built yet\")",
                                 "\"NotImplementedException\", \"N.P.Make is not built yet\")",
                                 "\"NotImplementedException\", \"N.P.get_Ready is not built yet\")"})
        EXPECT_NE(methods->find(expected), std::string::npos) << expected;
    const std::string* bodies = r.File("Bodies.gen.txt");
    ASSERT_NE(bodies, nullptr);
    // The constructor is not pending, so it must still be listed. That also shows the list was
    // written, which gives the three absence checks below their meaning.
    EXPECT_NE(bodies->find("N_P_ctor N.P::.ctor"), std::string::npos);
    // Short names are searched on purpose: they match the C++ spelling as well as the managed one,
    // so neither form of a pending method can slip into the list.
    EXPECT_EQ(bodies->find("Count"), std::string::npos);
    EXPECT_EQ(bodies->find("Make"), std::string::npos);
    EXPECT_EQ(bodies->find("Ready"), std::string::npos);
}

// A typeof argument of an attribute becomes the System.Type object of the type record it names.
TEST(Language, AttributeArgumentsMayNameTypes)
{
    // The constructor takes one System.Type and one object, so the two typeof arguments need
    // different casts. The second names an array type, showing that typeof is not limited to
    // declared classes.
    Result r =
        Generated(std::string(kHeader) + "namespace System { public class Object { } public abstract class Type { } }\n"
                                         "namespace N {\n"
                                         "  public class Needs { public .ctor(System.Type a, object b); }\n"
                                         "  [Needs(typeof(N.Part), typeof(int[]))] public class Part { }\n"
                                         "}\n");
    ASSERT_TRUE(r.ok) << r.error;
    const std::string* attributes = r.File("Attributes.gen.cpp");
    ASSERT_NE(attributes, nullptr);
    // Stops at the opening parenthesis before the index, because the number a type gets in the
    // metadata is not something this test fixes.
    const std::string typeObject = "reinterpret_cast<System_Type_t*>(ZentuReflectionGetTypeObject("
                                   "ZentuMetadataGetTypeFromTypeIndex(";
    const size_t first = attributes->find(typeObject);
    ASSERT_NE(first, std::string::npos) << *attributes;
    // The second argument goes to a parameter of type object, so the same type object is cast to
    // ManagedObject* and not to System_Type_t*.
    EXPECT_NE(attributes->find("reinterpret_cast<zentu::vm::ManagedObject*>(ZentuReflectionGetTypeObject("),
              std::string::npos)
        << *attributes;
    EXPECT_NE(attributes->find("#include \"libzentu/vm/Reflection.h\""), std::string::npos);
}

// A fractional argument is read and written in the C form whatever the process locale: under a comma-decimal
// one the reading would stop at the '.', and the hexadecimal float would get a ','.
TEST(Language, FloatAttributeArgumentsKeepTheirValueUnderACommaDecimalLocale)
{
    // Must come before the call to Generated: both the reading of "2.5" and the writing of the
    // result have to happen while the comma-decimal locale is in force.
    CommaDecimalLocale locale;
    // An ASSERT, because under an ordinary locale the checks below would pass without showing
    // anything about commas.
    ASSERT_TRUE(locale.Active());
    // One argument goes to a float and one to a double, covering both casts. Both values are exact
    // in binary, so their hexadecimal text is short and leaves no doubt about rounding.
    Result r = Generated(std::string(kHeader) + "namespace System { public class Object { } }\n"
                                                "namespace N {\n"
                                                "  public class Range { public .ctor(float a, double b); }\n"
                                                "  [Range(2.5, -0.75)] public class Part { }\n"
                                                "}\n");
    ASSERT_TRUE(r.ok) << r.error;
    const std::string* attributes = r.File("Attributes.gen.cpp");
    ASSERT_NE(attributes, nullptr);
    // 2.5 is 1.25 x 2 and 0.75 is 1.5 x 2^-1, in C's hexadecimal float form.
    EXPECT_NE(attributes->find("static_cast<float>(0x1.4p+1)"), std::string::npos) << *attributes;
    // The digit after the point is in sixteenths, so 1.8 in hexadecimal is 1 + 8/16 = 1.5. The
    // sign stands before the 0x.
    EXPECT_NE(attributes->find("static_cast<double>(-0x1.8p-1)"), std::string::npos) << *attributes;
}

// Overloads of a generic method are told apart by the parameter types written after the instance.
TEST(Language, AnInstanceOfAnOverloadedGenericMethodNamesItsParameters)
{
    const std::string decls = std::string(kHeader) + "namespace N { public class U {\n"
                                                     "  public static T M<T>();\n"
                                                     "  public static T M<T>(bool a);\n"
                                                     "  public static T M<T>(T a, int b);\n"
                                                     "} }\n";
    // The parameter list is written as in the declaration, with T left as T: "(T, int)" picks the
    // third overload although T is int in that instance.
    Result picked = Generated(decls + "instance method N.U.M<string>(bool);\ninstance method N.U.M<int>(T, int);\n"
                                      "instance method N.U.M<int>();\n");
    ASSERT_TRUE(picked.ok) << picked.error;
    const std::string* header = picked.File("A.gen.h");
    ASSERT_NE(header, nullptr);
    // The name holds the declared parameter types first and the type arguments after them.
    // M<string>(bool) gives Boolean_String, and M<int>(T, int) gives T_Int32_Int32, whose last
    // Int32 is the type argument. The trailing space in the searched text ends the name, so that a
    // longer name cannot match by its beginning.
    EXPECT_NE(header->find("kToken_N_U_M_Boolean_String "), std::string::npos);
    EXPECT_NE(header->find("kToken_N_U_M_T_Int32_Int32 "), std::string::npos);
    EXPECT_NE(header->find("kToken_N_U_M_Int32 "), std::string::npos);
    // Without a parameter list nothing says which of the three overloads is meant, so the line is
    // refused instead of picking the first.
    Result plain = Generated(decls + "instance method N.U.M<int>;\n");
    EXPECT_EQ(plain.error, "a.decl:7: error: generic method 'M' is overloaded; instances of it are not supported");
    // No overload takes a single int. The parameter list has to match a declaration completely;
    // the nearest ones take a bool, or a T and an int.
    Result none = Generated(decls + "instance method N.U.M<int>(int);\n");
    EXPECT_EQ(none.error, "a.decl:7: error: type 'N.U' has no method 'M' with these parameters");
}

// The hash is taken from the contents of the files. A single trailing space, which changes no
// declaration, already gives another hash, whereas the name of the file does not count.
TEST(Language, BuildHashFollowsEveryByteOfTheDeclarations)
{
    uint64_t a = ComputeBuildHash({{"x.decl", "assembly A;"}});
    uint64_t b = ComputeBuildHash({{"x.decl", "assembly A; "}});
    uint64_t c = ComputeBuildHash({{"renamed.decl", "assembly A;"}});
    EXPECT_NE(a, b);
    EXPECT_EQ(a, c);
}

// Internal calls: a typed native per method, a table per native module at the declared signature, and
// every declared name for the start-up list of missing natives.
TEST(Language, InternalCallsGetTypedNativesAndATablePerNativeModule)
{
    // N.C has a static and an instance internal call and is put into a native module below; N.D
    // stays outside of any module, so the two ways of handling a native can be compared in one
    // run.
    const std::string text =
        std::string(kHeader) +
        "namespace N { class C { internalcall static int Twice(int a); internalcall void Move(ref float x); }\n"
        "class D { internalcall static void Free(); } }";
    GeneratorOutput out;
    std::string error;
    // The fifth argument maps the name of a native module to the types it serves. The module's
    // name shows up again in the table's file name and in its registration function.
    ASSERT_TRUE(Generate({{"a.decl", text}}, "", out, error, {{"Natives", {"N.C"}}})) << error;
    // Returns the raw text of one output file, or an empty string if there is none by that name,
    // in which case the searches that expect a match fail.
    auto file = [&](const std::string& name) -> std::string
    {
        for (auto& f : out.files)
            if (f.name == name)
                return f.text;
        return "";
    };
    const std::string natives = file("InternalCalls.gen.h");
    // The native's prototype has just the declared parameters. Unlike the prototypes of ordinary
    // methods it takes no trailing ZentuMethod pointer.
    EXPECT_NE(natives.find("int32_t N_C_Twice_Int32(int32_t a_);"), std::string::npos);
    EXPECT_NE(natives.find("void N_C_Move_SingleRef(N_C_t* self, float* x_);"), std::string::npos);
    EXPECT_NE(natives.find("void N_D_Free();"), std::string::npos);
    const std::string table = file("Natives.natives.gen.cpp");
    // Each row pairs the managed signature with the native's address. The inner static_cast to the
    // declared signature makes the C++ compiler reject a native defined with other types; the
    // reinterpret_cast around it would accept any function pointer and so cannot do that check.
    EXPECT_NE(
        table.find("{\"N.C::Twice(System.Int32)\", reinterpret_cast<zentu::vm::ZentuMethodPointer>(static_cast<int32_t "
                   "(*)(int32_t)>(&zentu::icall::N_C_Twice_Int32))},"),
        std::string::npos);
    // For an instance method self is the first parameter of the checked signature, and a ref float
    // is passed as float*.
    EXPECT_NE(table.find("static_cast<void (*)(N_C_t*, float*)>(&zentu::icall::N_C_Move_SingleRef)"),
              std::string::npos);
    EXPECT_EQ(table.find("N_D_Free"), std::string::npos); // D is in no module: listed at start-up if unregistered
    const std::string registration = file("Registration.gen.cpp");
    // The list in the registration holds the managed signature as text, so D's native can be named
    // without any reference to a C++ function for it.
    EXPECT_NE(registration.find("\"N.D::Free()\","), std::string::npos);
    EXPECT_NE(registration.find("ZentuRegisterNatives_Natives();"), std::string::npos);

    // A module naming a type without internal calls is refused.
    GeneratorOutput refused;
    // Uses an output object of its own, so the results of the accepted run above are not touched
    // by the refused one.
    EXPECT_FALSE(Generate({{"a.decl", text}}, "", refused, error, {{"Natives", {"N.E"}}}));
    EXPECT_EQ(error, "zentu-gen: error: native module 'Natives' names 'N.E', which declares no internal call");
}

// Start-up calls: declared and called by the registration's callback, after the tables of natives and in the
// order given; a name that is not a plain C++ function name is refused with nothing written.
TEST(Language, StartupCallsRunFromTheRegistrationAfterTheNatives)
{
    const std::string text = std::string(kHeader) + "namespace N { class C { internalcall static int Twice(int a); } }";
    GeneratorOutput out;
    std::string error;
    // The sixth argument lists the functions to call at start-up. The two names are given in the
    // order the calls must appear in; the second one has a digit and an underscore, which a plain
    // C++ name may contain.
    ASSERT_TRUE(Generate({{"a.decl", text}}, "", out, error, {{"Natives", {"N.C"}}}, {"HookOne", "Hook_2"})) << error;
    std::string registration;
    for (auto& f : out.files)
        if (f.name == "Registration.gen.cpp")
            registration = f.text;
    // The searched texts for the hooks include the indentation and the leading "::", so they match
    // the calls inside the callback and not the declarations, which read "void HookOne();".
    const size_t natives = registration.find("ZentuRegisterNatives_Natives();");
    const size_t first = registration.find("    ::HookOne();");
    const size_t second = registration.find("    ::Hook_2();");
    // All three positions are asserted before they are compared. npos is the largest size_t value,
    // so a call that was not found would otherwise count as coming last and satisfy EXPECT_LT.
    ASSERT_NE(natives, std::string::npos);
    ASSERT_NE(first, std::string::npos);
    ASSERT_NE(second, std::string::npos);
    EXPECT_LT(natives, first);
    EXPECT_LT(first, second);
    // Declared at global scope, before the generated namespace.
    const size_t declared = registration.find("\nvoid HookOne();\nvoid Hook_2();\n");
    ASSERT_NE(declared, std::string::npos);
    EXPECT_LT(declared, registration.find("namespace zentu::gen {"));

    // With no start-up calls given, the registration must contain no line calling a function at
    // global scope. The same indentation and "::" are searched for as above.
    GeneratorOutput none;
    ASSERT_TRUE(Generate({{"a.decl", text}}, "", none, error)) << error;
    for (auto& f : none.files)
    {
        if (f.name == "Registration.gen.cpp")
        {
            EXPECT_EQ(f.text.find("    ::"), std::string::npos);
        }
    }

    // Names that are not a single identifier: an empty one, one starting with a digit, a qualified
    // one, one with parentheses and one with a space. The generator puts the name into C++ text
    // both as a declaration and as a call, so it has to be valid in both places.
    for (const char* bad : {"", "2nd", "ns::Hook", "Hook()", "Hook one"})
    {
        GeneratorOutput refused;
        // The list of native modules is left empty here, so the start-up call is the one argument
        // that can be at fault.
        EXPECT_FALSE(Generate({{"a.decl", text}}, "", refused, error, {}, {bad})) << bad;
        EXPECT_EQ(error, std::string("zentu-gen: error: the start-up call '") + bad + "' is not a C++ function name");
        EXPECT_TRUE(refused.files.empty()) << bad;
    }
}

// Abstract methods: Call_ and CallVirtual_ dispatch through the slot (no body to call directly), for a
// plain class and for an instance of a generic one; an abstract method's slot is an interface's too.
TEST(Language, AbstractMethodsGetSlotDispatchingCalls)
{
    // Holder<T> has an abstract Get next to a virtual Peek with a body, so the treatment of the
    // two can be compared within the same instance.
    Result r = Generated(std::string(kHeader) +
                         "class Object { } namespace N { abstract class Shape { abstract int Sides(int scale); }\n"
                         "abstract class Holder<T> { abstract T Get(); virtual T Peek(); }\n"
                         "instance Holder<int>; }");
    ASSERT_TRUE(r.ok) << r.error;
    const std::string& h = *r.File("A.gen.h");
    // The texts for Call_ run into the function body to show that even this form looks up the slot
    // first. The slot constant of the generic is named without the type argument,
    // kSlot_N_Holder_1_Get, while the helper for the instance has Int32 in its name.
    for (const char* helper :
         {"inline int32_t Call_N_Shape_Sides_Int32(N_Shape_t* self, int32_t scale_)\n{\n    const "
          "zentu::vm::ZentuCallTarget target = zentu::gen::VirtualMethod(self, zentu::gen::kSlot_N_Shape_Sides_Int32);",
          "inline int32_t CallVirtual_N_Shape_Sides_Int32(N_Shape_t* self, int32_t scale_)",
          "inline int32_t Call_N_Holder_1_Int32_Get(N_Holder_1_Int32_t* self)\n{\n    const "
          "zentu::vm::ZentuCallTarget target = zentu::gen::VirtualMethod(self, zentu::gen::kSlot_N_Holder_1_Get);",
          "inline int32_t CallVirtual_N_Holder_1_Int32_Get(N_Holder_1_Int32_t* self)",
          // The overload a class template calls, on the instance's struct.
          "inline int32_t CallVirtual_N_Holder_1_Get(N_Holder_1_Int32_t* self)"})
        EXPECT_NE(h.find(helper), std::string::npos) << helper;
    // No body is declared or asked for.
    EXPECT_EQ(h.find("N_Shape_Sides_Int32(N_Shape_t* self, int32_t scale_, const"), std::string::npos);
    const std::string* bodies = r.File("Bodies.gen.txt");
    ASSERT_NE(bodies, nullptr);
    EXPECT_EQ(bodies->find("Sides"), std::string::npos);
    EXPECT_EQ(bodies->find("N_Holder_1_Int32_Get"), std::string::npos);
    // Peek is virtual but not abstract, so the instance still needs a body for it. Finding it here
    // shows that methods of the instance do reach the list, and that Get is absent because it is
    // abstract.
    EXPECT_NE(bodies->find("N_Holder_1_Int32_Peek"), std::string::npos);
}

// Native callbacks: each static method marked MonoPInvokeCallback gets a wrapper at its native signature,
// numbered in declaration order, its index in the metadata and a cell in the registration's table; an
// unmarked method has index -1. Methods native code cannot call so are refused.
TEST(Language, NativeCallbacksGetWrappersAndTheirIndexes)
{
    const std::string prefix =
        std::string(kHeader) +
        "class Object { } class Attribute { }\n"
        "namespace AOT { class MonoPInvokeCallbackAttribute : Attribute { .ctor(int kind); } }\n";
    // The unmarked Plain stands between the two marked methods to show that numbering skips it:
    // Add gets 0 and Say gets 1. The attribute is written without its "Attribute" ending and is
    // still found.
    Result r = Generated(prefix + "namespace N { class C {\n"
                                  "  [AOT.MonoPInvokeCallback(1)] static int Add(int a, float b);\n"
                                  "  static int Plain(int a);\n"
                                  "  [AOT.MonoPInvokeCallback(2)] static void Say(string text, ref int count);\n"
                                  "} }");
    ASSERT_TRUE(r.ok) << r.error;
    const std::string& methods = *r.File("Methods.gen.cpp");
    // The wrapper's signature uses native types. The string comes in as const char* and is
    // converted to a managed string before the call, whereas the ref int is already an int32_t*
    // and is passed on unchanged.
    for (const char* text :
         {"int32_t ZentuNativeToManaged_0(int32_t a_, float b_)\n{\n    return zentu::gen::CallFromNative<int32_t>(",
          "return N_C_Add_Int32_Single(a_, b_, s_Method);",
          "void ZentuNativeToManaged_1(const char* text_, int32_t* count_)",
          "N_C_Say_String_Int32Ref(zentu::vm::ZentuPlatformInvokeMarshalCStringToString(text_), count_, s_Method);",
          "reinterpret_cast<zentu::vm::ZentuMethodPointer>(&ZentuNativeToManaged_1),"})
        EXPECT_NE(methods.find(text), std::string::npos) << text;
    // The search starts at the native-to-managed section, because Plain is an ordinary method and
    // its name may well appear in the part of the source before it.
    EXPECT_EQ(methods.find("Plain", methods.find("Native-to-managed")), std::string::npos);
    const std::string& registration = *r.File("Registration.gen.cpp");
    // The 2 is the number of wrappers, one for each marked method, and has to agree with the
    // length of the table named after it.
    EXPECT_NE(registration.find("    2, kNativeToManagedWrappers,\n"), std::string::npos);
    EXPECT_NE(registration.find("&kZentuNativeToManagedCells[1],"), std::string::npos);

    const std::vector<uint8_t>& md = r.output.metadata;
    // Offsets and sizes are in bytes from the start of the metadata. They are read from the header
    // at the positions that kMetadataTables gives for each table, so the test follows the format's
    // own description and holds no positions of its own.
    uint32_t offset, size, strings;
    std::memcpy(&offset, md.data() + zentu::vm::kMetadataTables[zentu::vm::kTableMethods].offsetWord, 4);
    std::memcpy(&size, md.data() + zentu::vm::kMetadataTables[zentu::vm::kTableMethods].sizeWord, 4);
    std::memcpy(&strings, md.data() + zentu::vm::kMetadataTables[zentu::vm::kTableStrings].offsetWord, 4);
    std::map<std::string, int32_t> wrappers;
    // Walks the method table one record at a time. The condition requires a complete record to fit
    // before the end of the table, so the copy below does not read past it.
    for (uint32_t at = offset; at + sizeof(zentu::vm::ZentuMethodDefinition) <= offset + size;
         at += sizeof(zentu::vm::ZentuMethodDefinition))
    {
        zentu::vm::ZentuMethodDefinition m;
        // Copied into a local because a record inside a byte vector need not be aligned for the
        // struct.
        std::memcpy(&m, md.data() + at, sizeof m);
        // nameIndex is a byte offset into the string table, where names end in a zero byte. The
        // map is keyed by the bare method name, so methods sharing a name would overwrite each
        // other; the names checked below are each declared once.
        wrappers[reinterpret_cast<const char*>(md.data() + strings + m.nameIndex)] = m.delegateWrapperIndex;
    }
    EXPECT_EQ(wrappers["Add"], 0);
    EXPECT_EQ(wrappers["Say"], 1);
    EXPECT_EQ(wrappers["Plain"], -1);
    EXPECT_EQ(wrappers[".ctor"], -1);

    // Without marked methods the table stays empty.
    Result none = Generated(prefix);
    ASSERT_TRUE(none.ok) << none.error;
    EXPECT_NE(none.File("Registration.gen.cpp")->find("    0, nullptr,\n    0, nullptr,\n    0, nullptr,\n"),
              std::string::npos);

    // Four reasons for a refusal: there is no way to supply self, an internal call has no managed
    // body to wrap, and an object parameter or a string result has no native form. A string is
    // accepted as a parameter, as Say shows, but not as a result.
    const BadCase bad[] = {
        {"class K { [AOT.MonoPInvokeCallback(1)] int M(int a); }",
         "a.decl:4: error: the native callback 'K.M' must be static"},
        {"class K { [AOT.MonoPInvokeCallback(1)] internalcall static int M(int a); }",
         "a.decl:4: error: the native callback 'K.M' must have a body of its own"},
        {"class K { [AOT.MonoPInvokeCallback(1)] static int M(object o); }",
         "a.decl:4: error: the native callback 'K.M' takes 'System.Object', which native code cannot pass"},
        {"class K { [AOT.MonoPInvokeCallback(1)] static string M(int a); }",
         "a.decl:4: error: the native callback 'K.M' returns 'System.String', which native code cannot take"},
    };
    for (const BadCase& c : bad)
    {
        Result refused = Generated(prefix + c.text);
        EXPECT_FALSE(refused.ok) << c.text;
        EXPECT_EQ(refused.error, c.error) << c.text;
    }
}

// Adding an overload renames no existing method, its constants or its call helpers.
TEST(Language, AnAddedOverloadRenamesNoExistingCaller)
{
    // The two programs differ only in added overloads of M, N and V, so a name found in both
    // headers is one that existing callers can go on using.
    Result before =
        Generated(std::string(kHeader) + "class X { static int M(int a); int N(); virtual void V(int a); }");
    Result after = Generated(std::string(kHeader) + "class X { static int M(int a); static int M(string s); int N(); "
                                                    "int N(int a); virtual void V(int a); virtual void V(); }");
    ASSERT_TRUE(before.ok) << before.error;
    ASSERT_TRUE(after.ok) << after.error;
    // This works because the parameter types are part of the name even when a method has no
    // overloads: M(int) is X_M_Int32 from the start. The token and slot texts end at '=', so their
    // names must stay the same but their numbers may change.
    for (const char* name : {"int32_t X_M_Int32(int32_t a_,", "int32_t X_N(X_t* self,",
                             "void X_V_Int32(X_t* self, int32_t a_,", "kToken_X_M_Int32 =", "kSlot_X_V_Int32 =",
                             "int32_t Call_X_M_Int32(int32_t a_)", "void CallVirtual_X_V_Int32(X_t* self, int32_t a_)"})
    {
        EXPECT_NE(before.File("A.gen.h")->find(name), std::string::npos) << name;
        EXPECT_NE(after.File("A.gen.h")->find(name), std::string::npos) << name;
    }
    // The added overload takes a name of its own, X_M_String, next to the existing X_M_Int32.
    EXPECT_NE(after.File("A.gen.h")->find("int32_t X_M_String(zentu::vm::ManagedString* s_,"), std::string::npos);
}

TEST(Language, MethodNamesCarryTheirParameterTypes)
{
    // Three static methods that differ in their parameters alone, among them one without
    // parameters, whose C++ name gets no ending.
    Result r =
        Generated(std::string(kHeader) + "class X { static void M(int a); static void M(string s); static void M(); }");
    ASSERT_TRUE(r.ok) << r.error;
    const std::string& h = *r.File("A.gen.h");
    EXPECT_NE(h.find("void X_M_Int32(int32_t a_,"), std::string::npos);
    EXPECT_NE(h.find("void X_M_String(zentu::vm::ManagedString* s_,"), std::string::npos);
    // With neither self nor declared parameters, the ZentuMethod pointer is the sole parameter
    // left.
    EXPECT_NE(h.find("void X_M(const zentu::vm::ZentuMethod* method);"), std::string::npos);
}

TEST(Language, UsingLinesNameOtherNamespaces)
{
    // The using line stands at file level between the two namespaces. App then uses Thing
    // directly, as a type argument of Box, and Box again in an instance line.
    Result r =
        Generated(std::string(kHeader) +
                  "namespace Lib.Core { public class Thing { } public class Box<T> { } }\n"
                  "using Lib.Core;\n"
                  "namespace App { public class User { public Thing t; public Box<Thing> b; } instance Box<int>; }\n");
    ASSERT_TRUE(r.ok) << r.error;
    // The field's type is written with the namespace it was found in, not with App, where it is
    // used.
    EXPECT_NE(r.File("A.gen.h")->find("    Lib_Core_Thing_t* t;"), std::string::npos);
}

TEST(Language, ExplicitInterfaceImplementationsTakeTheInterfaceSlot)
{
    // The two Get methods have the same parameters and differ in their return, string for IB and
    // object for IA, so one method cannot serve both. The public one serves IB, and the one named
    // N.IA.Get serves IA.
    Result r = Generated(std::string(kHeader) + "namespace N {\n"
                                                "  interface IA { object Get(); }\n"
                                                "  interface IB : IA { string Get(); }\n"
                                                "  class C : IB { public string Get(); object N.IA.Get(); }\n"
                                                "}\n");
    ASSERT_TRUE(r.ok) << r.error;
    const std::string& h = *r.File("A.gen.h");
    // IB comes first (slot 1), then IA (slot 2), held by the explicit implementation.
    EXPECT_NE(h.find("inline constexpr int32_t kInterfaceOffset_N_C_N_IB = 1;"), std::string::npos) << h;
    // IB adds a single method of its own, so the next interface starts one slot after it: 1 + 1 =
    // 2. The Get inherited from IA is not counted among IB's slots.
    EXPECT_NE(h.find("inline constexpr int32_t kInterfaceOffset_N_C_N_IA = 2;"), std::string::npos);
    // The C++ name contains the class, the interface and the method, which keeps it apart from
    // N_C_Get, the public method.
    EXPECT_NE(h.find("zentu::vm::ManagedObject* N_C_N_IA_Get(N_C_t* self, const zentu::vm::ZentuMethod* method);"),
              std::string::npos);
}

TEST(Language, ALaterAssemblyUsesAnEarlierOne)
{
    GeneratorOutput out;
    std::string error;
    // The order of the files decides what is visible: A is read first, so B can derive from
    // P.Base. The expected list "A,B" names the assemblies in that same order.
    ASSERT_TRUE(
        Generate({{"a.decl", "assembly A;\nnamespace P { public class Base { public virtual void M(); } }\n"},
                  {"b.decl", "assembly B;\nnamespace Q { public class D : P.Base { public override void M(); } }\n"}},
                 "A,B", out, error))
        << error;
    // An ASSERT, because the next line reads the file by its index and would otherwise search the
    // wrong text.
    ASSERT_EQ(out.files[1].name, "B.gen.h");
    // The include is looked for in the raw text of B's header, while the struct in the next check
    // needs the assembled text, because it is written in one of the parts.
    EXPECT_NE(out.files[1].text.find("#include \"A.gen.h\""), std::string::npos);
    EXPECT_NE(AssemblyHeaderText(out.files, "B.gen.h").find("struct Q_D_t : P_Base_t {"), std::string::npos);
    // An earlier assembly cannot see a later one.
    EXPECT_FALSE(Generate({{"a.decl", "assembly A;\nclass X : Y { }\n"}, {"b.decl", "assembly B;\nclass Y { }\n"}}, "",
                          out, error));
    EXPECT_EQ(error, "a.decl:2: error: unknown type 'Y'");
    // An instance asked for by both assemblies is declared once.
    ASSERT_TRUE(Generate({{"a.decl", "assembly A;\npublic class G<T> { public T Get(); }\ninstance G<int>;\n"},
                          {"b.decl", "assembly B;\ninstance G<int>;\n"}},
                         "", out, error))
        << error;
    // The instance belongs to the first assembly that asks for it. B asks for the same G<int>
    // again and must not define the token constant a second time.
    size_t first = AssemblyHeaderText(out.files, "A.gen.h").find("kToken_G_1_Int32_Get");
    EXPECT_NE(first, std::string::npos);
    EXPECT_EQ(AssemblyHeaderText(out.files, "B.gen.h").find("kToken_G_1_Int32_Get"), std::string::npos);
    // Literal constants share one namespace across the program's headers.
    EXPECT_FALSE(
        Generate({{"a.decl", "assembly A;\nliteral L = \"a\";\n"}, {"b.decl", "assembly B;\nliteral L = \"b\";\n"}}, "",
                 out, error));
    // Within one assembly the same mistake is reported as "declared twice". Across assemblies the
    // two literals are separate declarations, and the clash is in the C++ constant kLiteral_L they
    // would share, so the message names that constant.
    EXPECT_EQ(error, "b.decl:2: error: literal 'L' has the C++ name 'kLiteral_L' of literal 'L'");
}

// Conversion operators: methods op_Explicit / op_Implicit marked special, overloaded by their return alone,
// their C++ names ending in the target so each overload keeps its own.
TEST(Language, ConversionOperatorsOverloadByTheirReturn)
{
    // The two explicit operators both take a Money and differ in their result, int and long. The
    // last method is an ordinary one with an operator's name, to show that it is named by the
    // usual rule.
    Result r =
        Generated(std::string(kHeader) + "namespace N { public struct Money {\n"
                                         "  public long cents;\n"
                                         "  public static explicit operator int(Money m);\n"
                                         "  public static explicit operator long(Money m);\n"
                                         "  public static implicit operator Money(int whole);\n"
                                         "  public static int op_Implicit(string s);\n" // the plain form still works
                                         "} }");
    ASSERT_TRUE(r.ok) << r.error;
    const std::string& h = *r.File("A.gen.h");
    // An operator's name is built from op_Explicit or op_Implicit, the parameter type and then
    // "To" with the target, giving ToInt32 and ToInt64 for the two that would otherwise collide.
    // The ordinary op_Implicit(string) gets no such ending.
    for (const char* text :
         {"int32_t N_Money_op_Explicit_N_Money_ToInt32(N_Money_t m_, const zentu::vm::ZentuMethod* method);",
          "int64_t N_Money_op_Explicit_N_Money_ToInt64(N_Money_t m_, const zentu::vm::ZentuMethod* method);",
          "N_Money_t N_Money_op_Implicit_Int32_ToN_Money(int32_t whole_, const zentu::vm::ZentuMethod* method);",
          "int32_t N_Money_op_Implicit_String(zentu::vm::ManagedString* s_,",
          "inline int64_t Call_N_Money_op_Explicit_N_Money_ToInt64(N_Money_t m_)"})
        EXPECT_NE(h.find(text), std::string::npos) << text;

    // In the metadata both explicit conversions are "op_Explicit", static and special-named.
    const std::vector<uint8_t>& md = r.output.metadata;
    uint32_t offset, size, strings;
    std::memcpy(&offset, md.data() + zentu::vm::kMetadataTables[zentu::vm::kTableMethods].offsetWord, 4);
    std::memcpy(&size, md.data() + zentu::vm::kMetadataTables[zentu::vm::kTableMethods].sizeWord, 4);
    std::memcpy(&strings, md.data() + zentu::vm::kMetadataTables[zentu::vm::kTableStrings].offsetWord, 4);
    int explicitOps = 0;
    // Goes through the method table one complete record at a time. The implicit conversions and
    // any other methods are skipped by name.
    for (uint32_t at = offset; at + sizeof(zentu::vm::ZentuMethodDefinition) <= offset + size;
         at += sizeof(zentu::vm::ZentuMethodDefinition))
    {
        zentu::vm::ZentuMethodDefinition m;
        std::memcpy(&m, md.data() + at, sizeof m);
        if (std::strcmp(reinterpret_cast<const char*>(md.data() + strings + m.nameIndex), "op_Explicit") != 0)
            continue;
        ++explicitOps;
        // Comparing with the whole mask requires both flags; testing the result for being non-zero
        // would accept a method with just one of them.
        EXPECT_EQ(m.flags & 0x0810, 0x0810); // static, special name
    }
    // Without this count the loop would pass even if it met no explicit operator at all, since its
    // check runs just for records with that name.
    EXPECT_EQ(explicitOps, 2);

    // The last two cases mark the limits of overloading by return. Two operators with the same
    // source and the same target still collide, and so do two ordinary methods named op_Explicit,
    // even though these return int and long: the exception holds for the operator form alone.
    const BadCase bad[] = {
        {"struct M { explicit operator int(M m); }", "a.decl:2: error: a conversion operator is static"},
        {"struct M { static explicit operator int(M a, M b); }",
         "a.decl:2: error: a conversion operator takes one parameter, by value"},
        {"struct M { static explicit operator int(ref M a); }",
         "a.decl:2: error: a conversion operator takes one parameter, by value"},
        {"struct M { static implicit operator long(int a); }",
         "a.decl:2: error: a conversion operator of 'M' converts from or to it"},
        {"struct M { static implicit operator M(M a); }",
         "a.decl:2: error: a conversion operator of 'M' converts to another type"},
        {"struct M { static implicit operator void(M a); }", "a.decl:2: error: a conversion operator returns a value"},
        {"struct M { static explicit operator int(M a); static explicit operator int(M b); }",
         "a.decl:2: error: method 'op_Explicit' declared twice with the same parameters in 'M' (write 'explicit "
         "operator T(...)' to overload a conversion by its return)"},
        {"struct M { static int op_Explicit(M a); static long op_Explicit(M b); }",
         "a.decl:2: error: method 'op_Explicit' declared twice with the same parameters in 'M' (write 'explicit "
         "operator T(...)' to overload a conversion by its return)"},
    };
    for (const BadCase& c : bad)
    {
        Result failed = Generated(std::string(kHeader) + c.text);
        EXPECT_FALSE(failed.ok) << c.text;
        EXPECT_EQ(failed.error, c.error) << c.text;
    }
}

// Fields with static data: what the form accepts and refuses (the copy itself is tested on the fixture).
TEST(Language, StaticDataFieldErrors)
{
    // Accepted forms at their edges: a negative value in a short, 255 as the largest value of an
    // enum over byte although no member has it, and a whole number among doubles.
    Result ok =
        Generated(std::string(kHeader) + "enum E : byte { A }\nclass X { static short[] s = data { -1, 2 };"
                                         " static E[] e = data { 0, 255 }; static double[] d = data { 1.5, 2 }; }");
    ASSERT_TRUE(ok.ok) << ok.error;
    // The byte case uses 256, one more than fits, and the whole list is refused for it although
    // the 1 before it is valid. The last two cases are an empty list and a comma left out between
    // two values.
    const BadCase bad[] = {
        {"class X { int[] s = data { 1 }; }",
         "a.decl:2: error: field 's' with static data is static (not const or thread-static)"},
        {"class X { static int s = data { 1 }; }",
         "a.decl:2: error: static data fills a one-dimensional array of numbers, bools, chars or enums ('s')"},
        {"class X { static string[] s = data { \"a\" }; }",
         "a.decl:2: error: static data fills a one-dimensional array of numbers, bools, chars or enums ('s')"},
        {"class X { static int[,] s = data { 1 }; }",
         "a.decl:2: error: static data fills a one-dimensional array of numbers, bools, chars or enums ('s')"},
        {"class X { static byte[] s = data { 1, 256 }; }",
         "a.decl:2: error: constant 256 out of range for 'System.Byte'"},
        {"class X { static int[] s = data { }; }", "a.decl:2: error: static data of 's' holds at least one value"},
        {"class X { static int[] s = data { 1 2 }; }", "a.decl:2: error: expected ',' but found a number"},
    };
    for (const BadCase& c : bad)
    {
        Result failed = Generated(std::string(kHeader) + c.text);
        EXPECT_FALSE(failed.ok) << c.text;
        EXPECT_EQ(failed.error, c.error) << c.text;
    }
}

// A field that is not const starts at zero whatever its declaration writes: a value other than its zero value
// is refused, static or not, naming the field and the value; zero values and constants are kept.
TEST(Language, FieldValuesOtherThanZeroAreRefusedUnlessConstant)
{
    // Covers the zero value of each kind written out, constants with other values, and a field
    // with no value given.
    Result ok = Generated(std::string(kHeader) +
                          "class X { static int a = 0; static float b = 0.0; static bool c = false; static string d = null;"
                          " int e = 0; const int F = 3; const string G = \"g\"; static int h; }");
    ASSERT_TRUE(ok.ok) << ok.error;
    // The ending shared by all the messages below, so each case spells out just the field and the
    // value it was given.
    const char* const tail = ", but a field that is not const starts at zero (null): set it in a constructor (the class "
                             "constructor for a static) or declare it const";
    // Statics, an instance field and a readonly field are all refused alike: readonly does not
    // count as const. The message repeats the value as it was written, sign included, as in -1.5.
    const std::pair<const char*, std::string> bad[] = {
        {"class X { public static int GemRewardAmount = 3; }", "field 'GemRewardAmount' is given 3"},
        {"class X { static string s_TableName = \"\"; }", "field 's_TableName' is given \"\""},
        {"class X { static float f = -1.5; }", "field 'f' is given -1.5"},
        {"class X { static bool b = true; }", "field 'b' is given true"},
        {"class X { int m_Legs = 4; }", "field 'm_Legs' is given 4"},
        {"class X { readonly static int r = 2; }", "field 'r' is given 2"},
    };
    for (const auto& [text, message] : bad)
    {
        Result failed = Generated(std::string(kHeader) + text);
        EXPECT_FALSE(failed.ok) << text;
        // message is a std::string, so the text before it and the tail after it can be joined with
        // '+'.
        EXPECT_EQ(failed.error, "a.decl:2: error: " + message + tail) << text;
    }
}

TEST(Language, EachDeclarationFileHasAPartOfItsAssemblysHeader)
{
    GeneratorOutput out;
    std::string error;
    // A part is named after the file without its directory and extension: dir/Shapes.decl gives
    // A.Shapes.gen.h. Empty.decl declares nothing beyond its assembly line, yet it gets a part
    // too.
    ASSERT_TRUE(
        Generate({{"dir/Shapes.decl", "assembly A;\nnamespace N { public class Shape { public .ctor(); } "
                                      "public class Box<T> { public T v; public T Get(); } }\n"},
                  {"other/Tools.decl", "assembly A;\nnamespace N { public class Tool { public static int Use(); } "
                                       "instance Box<int>; }\n"},
                  {"Empty.decl", "assembly A;\n"}},
                 "A", out, error))
        << error;
    // A name that is not in the output is reported as a failure at once. Several checks below
    // expect a text to be absent, and the empty string returned here would satisfy them.
    auto file = [&](const std::string& name) -> std::string
    {
        for (auto& f : out.files)
            if (f.name == name)
                return f.text;
        ADD_FAILURE() << "no file " << name;
        return "";
    };
    // The umbrella includes the common part and one part per file, in the order the files were read.
    const std::string umbrella = file("A.gen.h");
    // The positions are kept in variables because the order matters too: the common part first,
    // then Shapes before Tools, as they were passed in.
    size_t types = umbrella.find("#include \"A.Types.gen.h\"");
    size_t shapes = umbrella.find("#include \"A.Shapes.gen.h\"");
    size_t tools = umbrella.find("#include \"A.Tools.gen.h\"");
    ASSERT_NE(types, std::string::npos);
    ASSERT_NE(shapes, std::string::npos);
    ASSERT_NE(tools, std::string::npos);
    EXPECT_LT(types, shapes);
    EXPECT_LT(shapes, tools);
    EXPECT_NE(umbrella.find("#include \"A.Empty.gen.h\""), std::string::npos);
    // Structs, constants and prototypes of every file are in the common part; helpers in their file's part.
    const std::string common = file("A.Types.gen.h");
    // Tool is declared in Tools.decl, yet its struct and prototype are in the common part, so
    // another part can use them without including A.Tools.gen.h.
    EXPECT_NE(common.find("struct N_Tool_t : zentu::vm::ManagedObject {"), std::string::npos);
    EXPECT_NE(common.find("kType_N_Shape = "), std::string::npos);
    EXPECT_NE(common.find("int32_t N_Tool_Use(const zentu::vm::ZentuMethod* method);"), std::string::npos);
    // The helpers must not be in the common part as well; the umbrella includes all parts, and the
    // same inline function would then be defined twice.
    EXPECT_EQ(common.find("inline int32_t Call_"), std::string::npos);
    const std::string shapePart = file("A.Shapes.gen.h");
    const std::string toolPart = file("A.Tools.gen.h");
    EXPECT_NE(shapePart.find("#include \"A.Types.gen.h\""), std::string::npos);
    // Shape declares a constructor, and the helper that creates an object through it goes with the
    // file that declares the class.
    EXPECT_NE(shapePart.find("New_N_Shape()"), std::string::npos);
    EXPECT_EQ(shapePart.find("Call_N_Tool_Use"), std::string::npos);
    EXPECT_NE(toolPart.find("inline int32_t Call_N_Tool_Use()"), std::string::npos);
    // An instance's helpers go with the line that asks for it.
    EXPECT_NE(toolPart.find("Call_N_Box_1_Int32_Get("), std::string::npos);
    // Box<T> itself is declared in Shapes.decl, but the instance line for Box<int> is in
    // Tools.decl, and that line decides where the helpers go.
    EXPECT_EQ(shapePart.find("Call_N_Box_1_Int32_Get("), std::string::npos);
    EXPECT_EQ(file("A.Empty.gen.h").find("inline "), std::string::npos);
    // Two files of one assembly with one name would write one part.
    EXPECT_FALSE(
        Generate({{"a/Same.decl", "assembly A;\nclass X { }\n"}, {"b/Same.decl", "assembly A;\nclass Y { }\n"}}, "",
                 out, error));
    // Both files would give A.Same.gen.h, because the directories a and b are not part of the
    // name. The second file is blamed, at its first line. Just the beginning of the message is
    // checked, so the rest may be reworded freely.
    EXPECT_NE(error.find("b/Same.decl:1: error: the header part 'A.Same.gen.h'"), std::string::npos) << error;
}
