// Generic parts of the declaration language: nested types of generic types, and the runtime generic
// context entries of generic types and methods, in the headers and the metadata they give.
#include <cstring>
#include <map>
#include <gtest/gtest.h>

#include "libzentu/vm/MetadataFormat.h"
#include "tools/zentu-gen/Generator.h"

using namespace zentu::gen;
using namespace zentu::vm;

namespace
{

struct Output
{
    bool ok = false;
    std::string error;
    GeneratorOutput out;

    mutable std::map<std::string, std::string> texts; // each file with its assembly's header parts in place
    const std::string& File(const std::string& name) const { return texts[name] = AssemblyHeaderText(out.files, name); }
    bool Has(const std::string& file, const std::string& text) const
    {
        return File(file).find(text) != std::string::npos;
    }

    // Records of the metadata file, read through the header.
    template <typename T>
    std::vector<T> Table(MetadataTable table) const
    {
        const MetadataTableInfo& info = kMetadataTables[table];
        uint32_t offset, size;
        std::memcpy(&offset, out.metadata.data() + info.offsetWord, 4);
        std::memcpy(&size, out.metadata.data() + info.sizeWord, 4);
        uint32_t count = info.sizeIsCount ? size : size / info.recordSize;
        std::vector<T> records(count);
        if (count)
            std::memcpy(records.data(), out.metadata.data() + offset, count * sizeof(T));
        return records;
    }
    std::string String(int32_t index) const
    {
        const MetadataTableInfo& info = kMetadataTables[kTableStrings];
        uint32_t offset;
        std::memcpy(&offset, out.metadata.data() + info.offsetWord, 4);
        return reinterpret_cast<const char*>(out.metadata.data() + offset + index);
    }
    // The type definition of that name (the metadata name, arity suffix included); fails the test when absent.
    ZentuTypeDefinition Type(const std::string& name) const
    {
        for (const auto& t : Table<ZentuTypeDefinition>(kTableTypeDefinitions))
            if (String(t.nameIndex) == name)
                return t;
        ADD_FAILURE() << "no type definition " << name;
        return {};
    }
    ZentuMethodDefinition Method(int32_t typeDef, const std::string& name) const
    {
        for (const auto& m : Table<ZentuMethodDefinition>(kTableMethods))
            if (m.declaringType == typeDef && String(m.nameIndex) == name)
                return m;
        ADD_FAILURE() << "no method " << name;
        return {};
    }
    int32_t TypeIndex(const std::string& name) const
    {
        auto types = Table<ZentuTypeDefinition>(kTableTypeDefinitions);
        for (size_t i = 0; i < types.size(); ++i)
            if (String(types[i].nameIndex) == name)
                return static_cast<int32_t>(i);
        return -1;
    }
};

Output Generated(const std::string& text)
{
    Output o;
    o.ok = Generate({{"a.decl", "assembly A;\n" + text}}, "", o.out, o.error);
    return o;
}

const char* kNested = "namespace N {\n"
                      "  public interface IGet<T> { T Get(); }\n"
                      "  public class List<T> {\n"
                      "    public T[] items;\n"
                      "    public Enumerator GetEnumerator();\n"
                      "    public struct Enumerator : IGet<T> { public List<T> list; public int index; public T "
                      "current; public T Get(); public bool MoveNext(); }\n"
                      "    public class Pair<U> { public T first; public U second; public Enumerator walker; }\n"
                      "    public Pair<string> MakePair();\n"
                      "  }\n"
                      "  public class User { public List<int>.Enumerator e; public List<int>.Pair<string> p; }\n"
                      "  instance List<int>.Enumerator;\n"
                      "  instance List<string>.Enumerator;\n"
                      "  instance N.List<int>.Pair<string>;\n"
                      "  instance List<int>;\n"
                      "}\n";

} // namespace

TEST(GenericLanguage, NestedTypesOfGenericTypesCarryTheOuterParameters)
{
    Output o = Generated(kNested);
    ASSERT_TRUE(o.ok) << o.error;
    // Closed instances: structs and bodies named from the nested type's C++ name and the arguments.
    EXPECT_TRUE(o.Has("A.gen.h", "struct N_List_1_Enumerator_Int32_t {\n    N_List_1_Int32_t* list;\n    int32_t "
                                 "index;\n    int32_t current;\n};"))
        << o.File("A.gen.h");
    EXPECT_TRUE(o.Has("A.gen.h", "bool N_List_1_Enumerator_Int32_MoveNext(N_List_1_Enumerator_Int32_t* self, const "
                                 "zentu::vm::ZentuMethod* method);"));
    EXPECT_TRUE(o.Has("A.gen.h", "int32_t N_List_1_Enumerator_Int32_Get(N_List_1_Enumerator_Int32_t* self,"));
    // List<string>.Enumerator runs the code shared over object.
    EXPECT_TRUE(o.Has("A.gen.h",
                      "zentu::vm::ManagedObject* N_List_1_Enumerator_Object_Get(N_List_1_Enumerator_Object_t* self,"));
    EXPECT_TRUE(o.Has("A.gen.h", "inline constexpr uint32_t kToken_N_List_1_Enumerator_String_MoveNext = 0x8"));
    EXPECT_TRUE(o.Has("A.gen.h", "inline constexpr int32_t kType_N_List_1_Enumerator_Int32 = "));
    // Inside List<T>, Enumerator is List<T>.Enumerator; from the sibling Pair<U> too, over Pair's T.
    EXPECT_TRUE(o.Has("A.gen.h", "N_List_1_Enumerator_Int32_t N_List_1_Int32_GetEnumerator(N_List_1_Int32_t* self,"));
    EXPECT_TRUE(o.Has("A.gen.h",
                      "struct N_List_1_Pair_1_Int32_String_t : zentu::vm::ManagedObject {\n    int32_t first;\n"
                      "    zentu::vm::ManagedString* second;\n    N_List_1_Enumerator_Int32_t walker;\n};"));
    EXPECT_TRUE(o.Has("A.gen.h", "N_List_1_Pair_1_Int32_String_t* N_List_1_Int32_MakePair(N_List_1_Int32_t* self,"));
    EXPECT_TRUE(o.Has("A.gen.h", "struct N_User_t : zentu::vm::ManagedObject {\n    N_List_1_Enumerator_Int32_t e;\n"
                                 "    N_List_1_Pair_1_Int32_String_t* p;\n};"));

    // Metadata: the arity suffix counts the type's own parameters; the container starts with the outer's.
    ZentuTypeDefinition list = o.Type("List`1");
    ZentuTypeDefinition enumerator = o.Type("Enumerator");
    ZentuTypeDefinition pair = o.Type("Pair`1");
    EXPECT_EQ(enumerator.declaringTypeIndex, list.byvalTypeIndex);
    EXPECT_EQ(o.String(enumerator.namespaceIndex), "");
    // Each nested type has a container of its own.
    EXPECT_NE(enumerator.genericContainerIndex, list.genericContainerIndex);
    auto containers = o.Table<ZentuGenericContainer>(kTableGenericContainers);
    auto params = o.Table<ZentuGenericParameter>(kTableGenericParameters);
    struct Expect
    {
        ZentuTypeDefinition def;
        std::vector<std::string> names;
    } cases[] = {{list, {"T"}}, {enumerator, {"T"}}, {pair, {"T", "U"}}};
    for (const Expect& c : cases)
    {
        ASSERT_GE(c.def.genericContainerIndex, 0);
        const ZentuGenericContainer& container = containers[c.def.genericContainerIndex];
        EXPECT_EQ(container.isMethod, 0);
        ASSERT_EQ(container.typeArgc, static_cast<int32_t>(c.names.size()));
        for (size_t i = 0; i < c.names.size(); ++i)
        {
            const ZentuGenericParameter& p = params[container.genericParameterStart + static_cast<int32_t>(i)];
            EXPECT_EQ(o.String(p.nameIndex), c.names[i]);
            EXPECT_EQ(p.ownerIndex, c.def.genericContainerIndex);
        }
    }
    // The nested types are listed by their outer type.
    auto nested = o.Table<int32_t>(kTableNestedTypes);
    ASSERT_EQ(list.nestedTypeCount, 2);
    EXPECT_EQ(nested[list.nestedTypesStart], o.TypeIndex("Enumerator"));
    EXPECT_EQ(nested[list.nestedTypesStart + 1], o.TypeIndex("Pair`1"));
}

TEST(GenericLanguage, NestedTypeErrors)
{
    struct Case
    {
        const char* text;
        const char* error;
    } cases[] = {
        {"class G<T> { class N<T> { } }",
         "a.decl:2: error: generic parameter 'T' of 'G`1/N`1' has the name of a parameter of 'G`1'"},
        {"class G<T> { class N { } }\nclass X { G.N f; }",
         "a.decl:3: error: generic type 'G`1' used without its arguments"},
        {"class G<T> { class N { } }\nclass X { G<int>.M f; }", "a.decl:3: error: type 'G`1' has no nested type 'M'"},
        {"class G<T> { class N { } }\nclass X { G<int>.N<int> f; }",
         "a.decl:3: error: type 'G`1' has no nested type 'N' with 1 argument(s)"},
        {"class G<T> { class N<U> { } }\nclass X { G<int>.N f; }",
         "a.decl:3: error: type 'G`1' has no nested type 'N'"},
        {"class G<T> { class N { } }\ninstance G<int>.N<int>;",
         "a.decl:3: error: type 'G`1' has no nested type 'N' with 1 argument(s)"},
        {"class G<T> { class N { } }\ninstance G<T>.N;", "a.decl:3: error: unknown type 'T'"},
        {"class G<T> { enum E { A } }", "a.decl:2: error: enum 'G`1/E' cannot be nested in a generic type"},
        {"class G<T> { iterator object M(); }",
         "a.decl:2: error: iterator method 'M' cannot be generic or belong to a generic type"},
        {"class X { static iterator object M<T>(); }",
         "a.decl:2: error: iterator method 'M' cannot be generic or belong to a generic type"},
    };
    for (const Case& c : cases)
    {
        Output o = Generated(c.text);
        EXPECT_FALSE(o.ok) << c.text;
        EXPECT_EQ(o.error, c.error) << c.text;
    }
}

TEST(GenericLanguage, ContextEntriesOfGenericTypesAndMethods)
{
    Output o =
        Generated("namespace N {\n"
                  "  public class Box<T> context(class T, type Box<T>[]) { public T Get(); public class Inner { } }\n"
                  "  public class Sub<T> : Box<T> context(method Box<T>.Get) { }\n"
                  "  public class U {\n"
                  "    public static T Pick<T>(T a) context(class T, type T[], method U.Echo<T>, method Box<T>.Get);\n"
                  "    public static T Echo<T>(T a);\n"
                  "    public static void Plain();\n"
                  "  }\n"
                  "}\n");
    ASSERT_TRUE(o.ok) << o.error;
    auto entries = o.Table<ZentuRgctxDefinition>(kTableGenericContextEntries);
    ASSERT_EQ(entries.size(), 7u);
    ZentuTypeDefinition box = o.Type("Box`1");
    ZentuTypeDefinition sub = o.Type("Sub`1");
    ZentuMethodDefinition pick = o.Method(o.TypeIndex("U"), "Pick");
    struct Owner
    {
        int32_t start, count;
        std::vector<int32_t> kinds;
    } owners[] = {{box.rgctxStartIndex, box.rgctxCount, {2, 1}},
                  {sub.rgctxStartIndex, sub.rgctxCount, {3}},
                  {pick.rgctxStartIndex, pick.rgctxCount, {2, 1, 3, 3}}};
    for (const Owner& owner : owners)
    {
        ASSERT_EQ(owner.count, static_cast<int32_t>(owner.kinds.size()));
        ASSERT_GE(owner.start, 0);
        for (size_t i = 0; i < owner.kinds.size(); ++i)
        {
            EXPECT_EQ(entries[owner.start + i].kind, owner.kinds[i]);
            EXPECT_GE(entries[owner.start + i].index, 0);
        }
    }
    // "class T" and "type T[]" name different type records; U.Echo<T> and Box<T>.Get different generic method entries.
    EXPECT_NE(entries[pick.rgctxStartIndex].index, entries[pick.rgctxStartIndex + 1].index);
    EXPECT_NE(entries[pick.rgctxStartIndex + 2].index, entries[pick.rgctxStartIndex + 3].index);
    // Box<T>.Get in Sub<T> and in Pick<T> are over different parameters.
    EXPECT_NE(entries[sub.rgctxStartIndex].index, entries[pick.rgctxStartIndex + 3].index);
    // Without a context: -1 and 0.
    for (const ZentuTypeDefinition& t : {o.Type("U"), o.Type("Inner")})
    {
        EXPECT_EQ(t.rgctxStartIndex, -1);
        EXPECT_EQ(t.rgctxCount, 0);
    }
    for (const char* name : {"Echo", "Plain"})
    {
        ZentuMethodDefinition m = o.Method(o.TypeIndex("U"), name);
        EXPECT_EQ(m.rgctxStartIndex, -1);
        EXPECT_EQ(m.rgctxCount, 0);
    }
}

// Chains of method entries that come back to where they started with the same or fixed arguments end.
TEST(GenericLanguage, ContextMethodCyclesThatCannotGrowAreAccepted)
{
    const char* programs[] = {
        "class X { static void M<T>() context(method X.M<T>); }",
        "class X { static void M<T>() context(method X.N<T>); static void N<U>() context(method X.M<U>); }",
        "class X { static void M<T>() context(method X.N<T[]>); static void N<U>() context(method X.M<int>); }",
        "class G<A> { public static void S<B>() context(method G<B>.S<A>); }",
    };
    for (const char* text : programs)
    {
        Output o = Generated(text);
        EXPECT_TRUE(o.ok) << text << ": " << o.error;
    }
}

TEST(GenericLanguage, ContextErrors)
{
    struct Case
    {
        const char* text;
        const char* error;
    } cases[] = {
        {"class X context(class int) { }",
         "a.decl:2: error: type 'X' is not generic; only generic types and methods have a context"},
        {"class X { static void M() context(class int); }",
         "a.decl:2: error: method 'M' is not generic; list the entries its code needs on its type"},
        {"class G<T> { void M() context(class T); }",
         "a.decl:2: error: method 'M' is not generic; list the entries its code needs on its type"},
        {"class X { static void M<T>() context(thing T); }",
         "a.decl:2: error: a context entry is 'type', 'class' or 'method', found 'thing'"},
        {"class X { static void M<T>() context(); }", "a.decl:2: error: a context lists at least one entry"},
        {"class X { static void M<T>() context(class T class T); }", "a.decl:2: error: expected ',' but found 'class'"},
        {"class X { static void M<T>() context(method X); }",
         "a.decl:2: error: a context method names its type, a '.', then the method"},
        {"class X { static void M<T>() context(method X.N<T>); }",
         "a.decl:2: error: type 'X' has no generic method 'N' with 1 type argument(s)"},
        {"class X { static void M<T>() context(method X.P); static void P(); }",
         "a.decl:2: error: a context method is a generic method or a method of a generic type instance ('P')"},
        {"class G<T> { void A(); }\nclass X { static void M<T>() context(method G<T>.B); }",
         "a.decl:3: error: type 'G`1' has no method 'B'"},
        {"class X { static void M<T>() context(method X.N<T>); static void N<A>(int a); static void N<A>(); }",
         "a.decl:2: error: generic method 'N' is overloaded; instances of it are not supported"},
        {"class X { static void M<T>() context(class U); }", "a.decl:2: error: unknown type 'U'"},
        {"class X { static void M<T>() context(type void); }", "a.decl:2: error: void is not a context entry"},
        // Making M<T> would make M<T[]>, then M<T[][]>, ...
        {"class X { static void M<T>() context(method X.M<T[]>); }",
         "a.decl:2: error: the context of 'X.M' names generic method instances whose arguments grow without end"},
        {"class G<A> { }\nclass X {\n static void M<T>() context(method X.N<G<T>>);\n static void N<U>() context(class "
         "U, method X.M<U>);\n}",
         "a.decl:4: error: the context of 'X.M' names generic method instances whose arguments grow without end"},
    };
    for (const Case& c : cases)
    {
        Output o = Generated(c.text);
        EXPECT_FALSE(o.ok) << c.text;
        EXPECT_EQ(o.error, c.error) << c.text;
    }
}

namespace
{

const char* kExplicit = "namespace N {\n"
                        "  public interface IBag<T> { void Add(T item); bool IsReadOnly { get; } }\n"
                        "  public struct Pair<A, B> { public A a; public B b; }\n"
                        "  public class Outer<T> { public interface IInner<U> { void Put(T t, U u); } }\n"
                        "  public class Set<T> : IBag<T>, IBag<int>, IBag<Pair<T, int>>, Outer<T>.IInner<string> {\n"
                        "    public bool Add(T item);\n"
                        "    void N.IBag<T>.Add(T item);\n"         // wins over the public Add of the same parameters
                        "    void IBag<int>.Add(int item);\n"       // a closed instance
                        "    public void Add(Pair<T, int> item);\n" // IBag<Pair<T, int>>.Add is this one
                        "    public bool IsReadOnly { get; }\n"
                        "    bool IBag<T>.IsReadOnly { get; }\n" // an explicit property
                        "    void Outer<T>.IInner<string>.Put(T t, string u);\n"
                        "    public T Pick<U>(U u);\n" // a generic method's own parameters still parse
                        "  }\n"
                        "  instance Set<float>;\n"
                        "}\n";

} // namespace

TEST(GenericLanguage, ExplicitImplementationsOfGenericInterfaces)
{
    Output o = Generated(kExplicit);
    ASSERT_TRUE(o.ok) << o.error;
    ZentuTypeDefinition set = o.Type("Set`1");
    int32_t setIndex = o.TypeIndex("Set`1");
    ZentuMethodDefinition bagAdd = o.Method(setIndex, "N.IBag<T>.Add");
    ZentuMethodDefinition intAdd = o.Method(setIndex, "N.IBag<System.Int32>.Add");
    ZentuMethodDefinition readOnly = o.Method(setIndex, "N.IBag<T>.get_IsReadOnly");
    ZentuMethodDefinition put = o.Method(setIndex, "N.Outer<T>.IInner<System.String>.Put");
    ZentuMethodDefinition publicReadOnly = o.Method(setIndex, "get_IsReadOnly");
    // Explicit implementations are private, virtual, final and new slots.
    for (const ZentuMethodDefinition& m : {bagAdd, intAdd, readOnly, put})
    {
        EXPECT_EQ(m.flags & 0x7, 1);
        EXPECT_EQ(m.flags & 0x160, 0x160);
    }
    // The property is named as its accessors' interface is.
    bool property = false;
    for (const auto& p : o.Table<ZentuPropertyDefinition>(kTableProperties))
        if (o.String(p.nameIndex) == "N.IBag<T>.IsReadOnly")
            property = p.get >= 0 &&
                       o.Table<ZentuMethodDefinition>(kTableMethods)[set.methodStart + p.get].token == readOnly.token;
    EXPECT_TRUE(property);

    // Each interface instance's slots hold its own explicit implementations; the others go by name.
    auto vtable = o.Table<uint32_t>(kTableVTableMethods);
    auto slot = [&](const char* offsetName, int within)
    {
        std::string key = std::string("inline constexpr int32_t kInterfaceOffset_N_Set_1_") + offsetName + " = ";
        size_t at = o.File("A.gen.h").find(key);
        EXPECT_NE(at, std::string::npos) << key;
        int offset = at == std::string::npos ? 0 : std::stoi(o.File("A.gen.h").substr(at + key.size()));
        return vtable[set.vtableStart + offset + within];
    };
    // A vtable entry is the method's token without its table bits.
    auto entry = [](const ZentuMethodDefinition& m) { return static_cast<uint32_t>(m.token) & 0xffffffu; };
    EXPECT_EQ(slot("N_IBag_1_T", 0), entry(bagAdd));
    EXPECT_EQ(slot("N_IBag_1_T", 1), entry(readOnly));
    EXPECT_EQ(slot("N_IBag_1_Int32", 0), entry(intAdd));
    EXPECT_EQ(slot("N_IBag_1_Int32", 1), entry(publicReadOnly));
    // Add(Pair<T, int>), the class's fourth method.
    EXPECT_EQ(slot("N_IBag_1_N_Pair_2_T_Int32", 0),
              entry(o.Table<ZentuMethodDefinition>(kTableMethods)[set.methodStart + 3]));
    EXPECT_EQ(slot("N_Outer_1_IInner_1_T_String", 0), entry(put));

    // C++ names: the managed name with '.' as '_' and '<', '>' as U3C, U3E.
    EXPECT_TRUE(o.Has("A.gen.h", "void N_Set_1_Single_N_IBagU3CTU3E_Add_T(N_Set_1_Single_t* self, float item_,"));
    EXPECT_TRUE(o.Has("A.gen.h",
                      "void N_Set_1_Single_N_IBagU3CSystem_Int32U3E_Add_Int32(N_Set_1_Single_t* self, int32_t item_,"));
    EXPECT_TRUE(o.Has("A.gen.h", "bool N_Set_1_Single_N_IBagU3CTU3E_get_IsReadOnly(N_Set_1_Single_t* self,"));
    EXPECT_TRUE(
        o.Has("A.gen.h",
              "void N_Set_1_Single_N_OuterU3CTU3E_IInnerU3CSystem_StringU3E_Put_T_String(N_Set_1_Single_t* self,"));
}

TEST(GenericLanguage, ExplicitImplementationErrors)
{
    struct Case
    {
        const char* text;
        const char* error;
    } cases[] = {
        {"interface IB<T> { void Add(T a); }\nclass S<T> : IB<T> {\n public void Add(T a);\n void IB<int>.Add(int "
         "a);\n}",
         "a.decl:5: error: 'S`1' does not implement interface 'IB<System.Int32>'"},
        {"interface IB<T> { void Add(T a); }\nclass S<T> : IB<T> {\n public void Add(T a);\n void IB<T>.Remove(T "
         "a);\n}",
         "a.decl:5: error: interface 'IB<T>' has no method 'Remove' with these parameters"},
        {"interface IB<T> { void Add(T a); }\nclass S<T> : IB<T> {\n public void Add(T a);\n void IB<T>.Add(int a);\n}",
         "a.decl:5: error: interface 'IB<T>' has no method 'Add' with these parameters"},
        {"interface IB<T> { bool Full { get; } }\nclass S<T> : IB<T> {\n public bool Full { get; }\n bool IB<T>.Empty "
         "{ get; }\n}",
         "a.decl:5: error: interface 'IB<T>' has no method 'get_Empty' with these parameters"},
        {"class G<T> { }\nclass S<T> : G<T> {\n void G<T>.Add(T a);\n}", "a.decl:4: error: 'G<T>' is not an interface"},
        {"interface IB<T> { void Add(T a); }\nclass S<T> : IB<T> {\n public void Add(T a);\n int IB<T>.f;\n}",
         "a.decl:5: error: only a method or a property can name an interface ('IB.f')"},
        {"interface IB<T> { void Add(T a); }\nclass S<T> : IB<T> {\n public void Add(T a);\n static void IB<T>.Add(T "
         "a);\n}",
         "a.decl:5: error: explicit implementation 'IB<T>.Add' cannot be static, abstract or override"},
        {"interface IB<T> { void Add(T a); }\nclass B : IB<int> { public void Add(int a); }\nclass D : B, IB<int> {\n "
         "void IB<int>.Add(int a);\n}",
         "a.decl:5: error: 'D' does not implement interface 'IB<System.Int32>' itself (its base class does)"},
        {"interface IA { void M(); }\nclass X {\n void IA.M();\n}",
         "a.decl:4: error: 'X' does not implement interface 'IA'"},
    };
    for (const Case& c : cases)
    {
        Output o = Generated(c.text);
        EXPECT_FALSE(o.ok) << c.text;
        EXPECT_EQ(o.error, c.error) << c.text;
    }
}

// bodies(...): every closed instance's methods become thunks over the named class template, instantiated
// with the instance's struct and its shared arguments' C++ types; generic methods stay hand-written.
TEST(GenericLanguage, BodiesFromAClassTemplateAreGeneratedThunks)
{
    Output o =
        Generated("namespace N {\n"
                  "  public delegate bool Check<T>(T value);\n"
                  "  public class Box<T> bodies(\"lib/BoxBodies.h\", \"lib::BoxBodies\") {\n"
                  "    public T m_Value;\n"
                  "    public static int s_Made;\n"
                  "    public T Get();\n"
                  "    public void Set(T value);\n"
                  "    public static int Count();\n"
                  "    public U Pick<U>(U u);\n"
                  "    public bool Test(Check<T> check);\n"
                  "    public Walker Walk();\n"
                  "    public class Walker bodies(\"lib/BoxBodies.h\", \"lib::WalkerBodies\") { public T Peek(); }\n"
                  "  }\n"
                  "  public class Plain<T> { public T Get(); }\n"
                  "  instance Box<int>;\n"
                  "  instance Box<string>;\n"
                  "  instance Box<int>.Walker;\n"
                  "  instance Check<int>;\n"
                  "  instance Plain<int>;\n"
                  "  instance method Box<int>.Pick<float>;\n"
                  "}\n");
    ASSERT_TRUE(o.ok) << o.error;
    const std::string& thunks = o.File("Thunks.gen.cpp");
    EXPECT_NE(thunks.find("#include \"lib/BoxBodies.h\"\n"), std::string::npos);
    EXPECT_EQ(thunks.find("#include \"lib/BoxBodies.h\"\n"), thunks.rfind("#include \"lib/BoxBodies.h\"\n"))
        << "one include per header";
    for (const char* thunk :
         {"int32_t N_Box_1_Int32_Get(N_Box_1_Int32_t* self, const zentu::vm::ZentuMethod* method)\n{\n"
          "    return lib::BoxBodies<N_Box_1_Int32_t, int32_t>::Get(self, method);\n}\n",
          "void N_Box_1_Int32_Set_T(N_Box_1_Int32_t* self, int32_t value_, const zentu::vm::ZentuMethod* method)\n{\n"
          "    lib::BoxBodies<N_Box_1_Int32_t, int32_t>::Set_T(self, value_, method);\n}\n",
          "int32_t N_Box_1_Int32_Count(const zentu::vm::ZentuMethod* method)\n{\n"
          "    return lib::BoxBodies<N_Box_1_Int32_t, int32_t>::Count(method);\n}\n",
          // a reference argument: the shared form over object
          "zentu::vm::ManagedObject* N_Box_1_Object_Get(N_Box_1_Object_t* self, const zentu::vm::ZentuMethod* "
          "method)\n{\n    return lib::BoxBodies<N_Box_1_Object_t, zentu::vm::ManagedObject*>::Get(self, method);\n}\n",
          "lib::BoxBodies<N_Box_1_Int32_t, int32_t>::Test_N_Check_1_T(self, check_, method)",
          // a nested type over the outer's arguments
          "return lib::WalkerBodies<N_Box_1_Walker_Int32_t, int32_t>::Peek(self, method);"})
        EXPECT_NE(thunks.find(thunk), std::string::npos) << thunk;
    // Neither the generic method nor a type without bodies(...) is written here: they stay in the body list.
    EXPECT_EQ(thunks.find("Pick"), std::string::npos);
    EXPECT_EQ(thunks.find("N_Plain_1"), std::string::npos);
    const std::string& bodies = o.File("Bodies.gen.txt");
    EXPECT_EQ(bodies.find("N_Box_1_Int32_Get "), std::string::npos);
    EXPECT_EQ(bodies.find("N_Box_1_Walker_Int32_Peek "), std::string::npos);
    EXPECT_NE(bodies.find("N_Box_1_Int32_Pick_U_Single "), std::string::npos);
    EXPECT_NE(bodies.find("N_Plain_1_Int32_Get "), std::string::npos);
    EXPECT_TRUE(o.Has("A.gen.h", "N_Box_1_Int32_Get(N_Box_1_Int32_t* self, const zentu::vm::ZentuMethod* method);  "
                                 "// generated: template thunk"));

    // What a template reaches its instance by: the nested type's struct, and calls overloaded on the struct.
    EXPECT_TRUE(o.Has("A.gen.h", "template <> struct NestedType<N_Box_1_Int32_t, kTypeDef_N_Box_1_Walker> { using "
                                 "type = N_Box_1_Walker_Int32_t; };"));
    EXPECT_TRUE(o.Has("A.gen.h", "inline bool Call_N_Check_1_Invoke_T(N_Check_1_Int32_t* self, int32_t value_)\n{\n"
                                 "    return Call_N_Check_1_Int32_Invoke_T(self, value_);\n}\n"));
    EXPECT_TRUE(
        o.Has("A.gen.h", "inline bool CallVirtual_N_Check_1_Invoke_T(N_Check_1_Int32_t* self, int32_t value_)"));
    // ... and its own type index and static fields' struct, for the instances of types with bodies(...) only.
    for (const char* record :
         {"template <> struct InstanceOf<N_Box_1_Int32_t> { static constexpr int32_t kType = kType_N_Box_1_Int32; "
          "using StaticFields = N_Box_1_Int32_StaticFields; };",
          "template <> struct InstanceOf<N_Box_1_Object_t> { static constexpr int32_t kType = kType_N_Box_1_Object; "
          "using StaticFields = N_Box_1_Object_StaticFields; };",
          "template <> struct InstanceOf<N_Box_1_Walker_Int32_t> { static constexpr int32_t kType = "
          "kType_N_Box_1_Walker_Int32; };"})
        EXPECT_TRUE(o.Has("A.gen.h", record)) << record;
    EXPECT_FALSE(o.Has("A.gen.h", "struct InstanceOf<N_Plain_1_Int32_t>"));
    EXPECT_FALSE(o.Has("A.gen.h", "struct InstanceOf<N_Check_1_Int32_t>"));
}

// A generic delegate names its template after its parameters: its constructor and Invoke become thunks,
// a delegate without bodies(...) keeps both in the body list.
TEST(GenericLanguage, DelegateBodiesFromAClassTemplate)
{
    Output o = Generated("namespace N {\n"
                         "  public delegate R Map<T, R>(T value) bodies(\"lib/Maps.h\", \"lib::MapBodies\");\n"
                         "  public delegate void Plain<T>(T value);\n"
                         "  instance Map<int, string>;\n"
                         "  instance Plain<int>;\n"
                         "}\n");
    ASSERT_TRUE(o.ok) << o.error;
    const std::string& thunks = o.File("Thunks.gen.cpp");
    for (const char* thunk :
         {"#include \"lib/Maps.h\"\n",
          "void N_Map_2_Int32_Object_ctor_Object_IntPtr(N_Map_2_Int32_Object_t* self, zentu::vm::ManagedObject* "
          "object_, intptr_t method_, const zentu::vm::ZentuMethod* method)\n{\n    "
          "lib::MapBodies<N_Map_2_Int32_Object_t, "
          "int32_t, zentu::vm::ManagedObject*>::ctor_Object_IntPtr(self, object_, method_, method);\n}\n",
          "zentu::vm::ManagedObject* N_Map_2_Int32_Object_Invoke_T(N_Map_2_Int32_Object_t* self, int32_t value_, "
          "const zentu::vm::ZentuMethod* method)\n{\n    return lib::MapBodies<N_Map_2_Int32_Object_t, int32_t, "
          "zentu::vm::ManagedObject*>::Invoke_T(self, value_, method);\n}\n"})
        EXPECT_NE(thunks.find(thunk), std::string::npos) << thunk << "\n" << thunks;
    EXPECT_EQ(thunks.find("N_Plain_1"), std::string::npos);
    const std::string& bodies = o.File("Bodies.gen.txt");
    EXPECT_EQ(bodies.find("N_Map_2_Int32_Object_Invoke_T "), std::string::npos);
    EXPECT_NE(bodies.find("N_Plain_1_Int32_Invoke_T "), std::string::npos);
    EXPECT_NE(bodies.find("N_Plain_1_Int32_ctor_Object_IntPtr "), std::string::npos);
}

// A generic method of a non-generic type may name its own template: each instance's shared code becomes a
// thunk over Template<the type's struct, the method's arguments...>; its other methods stay hand-written.
TEST(GenericLanguage, GenericMethodBodiesFromAClassTemplate)
{
    Output o = Generated("namespace N {\n"
                         "  public class Vault {\n"
                         "    public T Peek<T>(int index) bodies(\"lib/Vaults.h\", \"lib::VaultBodies\");\n"
                         "    public static void Put<K, V>(K key, V value) context(class K) bodies(\"lib/Vaults.h\", "
                         "\"lib::PutBodies\");\n"
                         "    public U Own<U>();\n"
                         "  }\n"
                         "  instance method Vault.Peek<double>;\n"
                         "  instance method Vault.Peek<string>;\n"
                         "  instance method Vault.Put<int, string>;\n"
                         "  instance method Vault.Own<int>;\n"
                         "}\n");
    ASSERT_TRUE(o.ok) << o.error;
    const std::string& thunks = o.File("Thunks.gen.cpp");
    EXPECT_EQ(thunks.find("#include \"lib/Vaults.h\"\n"), thunks.rfind("#include \"lib/Vaults.h\"\n"));
    for (const char* thunk :
         {"#include \"lib/Vaults.h\"\n",
          "double N_Vault_Peek_Int32_Double(N_Vault_t* self, int32_t index_, const zentu::vm::ZentuMethod* method)\n{\n"
          "    return lib::VaultBodies<N_Vault_t, double>::Peek_Int32(self, index_, method);\n}\n",
          // the shared reference form
          "return lib::VaultBodies<N_Vault_t, zentu::vm::ManagedObject*>::Peek_Int32(self, index_, method);",
          // static: no self; both arguments, in order
          "    lib::PutBodies<N_Vault_t, int32_t, zentu::vm::ManagedObject*>::Put_K_V(key_, value_, method);\n"})
        EXPECT_NE(thunks.find(thunk), std::string::npos) << thunk << "\n" << thunks;
    EXPECT_EQ(thunks.find("Own"), std::string::npos);
    const std::string& bodies = o.File("Bodies.gen.txt");
    EXPECT_EQ(bodies.find("N_Vault_Peek_Int32_Double "), std::string::npos);
    EXPECT_NE(bodies.find("N_Vault_Own_Int32 "), std::string::npos);
}

TEST(GenericLanguage, BodiesTemplateErrors)
{
    struct Case
    {
        const char* text;
        const char* error;
    } cases[] = {
        {"class X bodies(\"x.h\", \"ns::X\") { }",
         "a.decl:2: error: type 'X' is not generic; only a generic type's bodies come from a template"},
        {"class G<T> bodies(ns::X) { }", "a.decl:2: error: bodies(...) names a header file in quotes first"},
        {"class X { public void M(int a) bodies(\"x.h\", \"ns::X\"); }",
         "a.decl:2: error: method 'M' takes no bodies(...); only a generic method of a non-generic type names its "
         "own template"},
        {"class G<T> { public void M<U>(U a) bodies(\"x.h\", \"ns::X\"); }",
         "a.decl:2: error: method 'M' takes no bodies(...); only a generic method of a non-generic type names its "
         "own template"},
        {"delegate void D(int x) bodies(\"x.h\", \"ns::X\");",
         "a.decl:2: error: type 'D' is not generic; only a generic type's bodies come from a template"},
        {"delegate void D<T>(T x) bodies(\"x.h\", \"ns::X\")",
         "a.decl:2: error: expected ';' but found the end of the file"},
        {"class G<T> bodies(\"x.h\") { }", "a.decl:2: error: expected ',' but found ')'"},
        {"class G<T> bodies(\"x.h\", X) { }",
         "a.decl:2: error: bodies(...) names the C++ class template in quotes second"},
        {"class G<T> bodies(\"x.h\", \"ns::X<int>\") { }",
         "a.decl:2: error: bodies(...) needs a C++ template name such as \"ns::Name\""},
        {"class G<T> bodies(\"x\\\".h\", \"X\") { }", "a.decl:2: error: bodies(...) needs a plain header path"},
        {"partial class G<T> bodies(\"x.h\", \"X\") { }\npartial class G<T> bodies(\"y.h\", \"Y\") { }",
         "a.decl:3: error: only one part of 'G' names its bodies template"},
    };
    for (const Case& c : cases)
    {
        Output o = Generated(c.text);
        EXPECT_FALSE(o.ok) << c.text;
        EXPECT_EQ(o.error, c.error) << c.text;
    }
}
