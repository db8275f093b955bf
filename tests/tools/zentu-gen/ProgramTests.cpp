// A corlib-like program with generic collections, explicit implementations, nested and derived generic
// types, iterators, delegates, events, arrays and pointers resolves and writes every file.
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <map>
#include <set>
#include <sstream>
#include <gtest/gtest.h>

#include "tools/zentu-gen/Generator.h"

using namespace zentu::gen;

namespace
{

const char* kProgram =
    "assembly mscorlib;\n"
    "namespace System {\n"
    "    public class Object { public .ctor(); public virtual string ToString(); public virtual bool Equals(object o); "
    "protected virtual void Finalize(); }\n"
    "    public abstract class ValueType { public override bool Equals(object o); }\n"
    "    public abstract class Enum : ValueType { }\n"
    "    public abstract class Delegate { }\n"
    "    public abstract class MulticastDelegate : Delegate { }\n"
    "    public sealed class String { public int m_stringLength; public char m_firstChar; public int Length { get; } "
    "}\n"
    "    public struct Int32 { public int m_value; }\n"
    "    public struct Boolean { public bool m_value; }\n"
    "    public interface IDisposable { void Dispose(); }\n"
    "    public struct Nullable<T> { public T value; public bool has_value; public T GetValueOrDefault(); }\n"
    "    public class Attribute { }\n"
    "    public sealed class SerializableAttribute : Attribute { public .ctor(); }\n"
    "}\n"
    "namespace System.Collections {\n"
    "    public interface IEnumerator { bool MoveNext(); object Current { get; } void Reset(); }\n"
    "    public interface IEnumerable { IEnumerator GetEnumerator(); }\n"
    "}\n"
    "namespace System.Collections.Generic {\n"
    "    public interface IEnumerator<T> : System.IDisposable, System.Collections.IEnumerator { T Current { get; } }\n"
    "    public interface IEnumerable<T> : System.Collections.IEnumerable { IEnumerator<T> GetEnumerator(); }\n"
    "    public class List<T> : IEnumerable<T> {\n"
    "        T[] _items;\n"
    "        int _size;\n"
    "        static T[] s_empty;\n"
    "        public .ctor();\n"
    "        public void Add(T item);\n"
    "        public T this_get(int index);\n"
    "        public IEnumerator<T> GetEnumerator();\n"
    "        System.Collections.IEnumerator System.Collections.IEnumerable.GetEnumerator();\n"
    "        public struct Enumerator<U> { List<U> list; int index; U current; }\n"
    "    }\n"
    "    public class Dictionary<K, V> { K[] keys; V[] values; public bool TryGetValue(K key, out V value); }\n"
    "    public class Util { public static T Pick<T>(T a, T b); }\n"
    "    instance List<object>;\n"
    "    instance method Util.Pick<object>;\n"
    "}\n";

const char* kGame =
    "assembly Game version 0.1.0.0;\n"
    "namespace Game {\n"
    "    public class MyList : System.Collections.Generic.List<string> { public void Extra(); }\n"
    "    public class Hero {\n"
    "        public int[,] grid;\n"
    "        public byte* raw;\n"
    "        public System.Collections.Generic.List<Hero> friends;\n"
    "        public System.Collections.Generic.Dictionary<string, int> scores;\n"
    "        public System.Nullable<int> maybe;\n"
    "        public float[] speeds;\n"
    "        public static threadstatic int t_Count;\n"
    "        public delegate void Hit(Hero by, int damage);\n"
    "        public event Hit OnHit;\n"
    "        public iterator System.Collections.IEnumerator Attack(float delay, Hero target);\n"
    "        public virtual void Update();\n"
    "        public void Move(ref int x, out float y);\n"
    "        public static T Find<T>(System.Collections.Generic.List<T> list, int index);\n"
    "        protected override void Finalize();\n"
    "    }\n"
    "    [Serializable]\n"
    "    public class Boss : Hero { public sealed override void Update(); public override string ToString(); }\n"
    "    instance System.Collections.Generic.List<int>;\n"
    "    instance System.Collections.Generic.List<Hero>;\n"
    "    instance System.Collections.Generic.Dictionary<string, int>;\n"
    "    instance System.Nullable<int>;\n"
    "    instance method Hero.Find<Hero>;\n"
    "    instance method Hero.Find<int>;\n"
    "}\n";

std::string FileText(const GeneratorOutput& out, const std::string& name)
{
    return AssemblyHeaderText(out.files, name);
}

} // namespace

TEST(Program, CollectionsAndGameTypesGenerate)
{
    GeneratorOutput out;
    std::string error;
    ASSERT_TRUE(Generate({{"corlib.decl", kProgram}, {"game.decl", kGame}}, "mscorlib,Game", out, error)) << error;
    const std::string game = FileText(out, "Game.gen.h");
    // A class derived from a generic instance gets the instance's struct as its base.
    EXPECT_NE(game.find("struct Game_MyList_t : System_Collections_Generic_List_1_String_t {"), std::string::npos);
    // Value-type generic instances are laid out in place.
    EXPECT_NE(game.find("    System_Nullable_1_Int32_t maybe;"), std::string::npos);
    EXPECT_NE(game.find("struct Game_Hero_ThreadStaticFields {"), std::string::npos);
    // Shared code for reference arguments, exact code for value arguments.
    EXPECT_NE(game.find("Game_Hero_Find_System_Collections_Generic_List_1_T_Int32_Object("), std::string::npos);
    EXPECT_NE(game.find("Game_Hero_Find_System_Collections_Generic_List_1_T_Int32_Int32("), std::string::npos);
    EXPECT_NE(game.find("inline constexpr uint16_t kSlot_Game_Boss_Update = 3;"), std::string::npos);
    const std::string corlib = FileText(out, "mscorlib.gen.h");
    // Instances of the class library's types that only the game names are the game's, though their parts
    // are the class library's: the code of List<int>, the struct of the game's Dictionary<string, int> field.
    const char* gameOnly[] = {("System_Collections_Generic_List_1_Int32_Add_T(System_Collections_Generic_List_1_Int32_t* "
                               "self, int32_t item_,"),
                              "struct System_Collections_Generic_Dictionary_2_String_Int32_t : System_Object_t {",
                              "kType_System_Collections_Generic_List_1_Int32 ="};
    for (const char* text : gameOnly)
    {
        EXPECT_NE(game.find(text), std::string::npos) << text;
        EXPECT_EQ(corlib.find(text), std::string::npos) << text;
    }
    // What the class library names itself stays in its header: its own instance's code and token.
    EXPECT_NE(corlib.find("System_Collections_Generic_List_1_Object_Add_T("), std::string::npos);
    EXPECT_NE(corlib.find("kToken_System_Collections_Generic_Util_Pick_T_T_Object = 0x8"), std::string::npos);
    // One over a game type stays with the game.
    EXPECT_NE(game.find("struct System_Collections_Generic_List_1_Game_Hero_t"), std::string::npos);
    EXPECT_EQ(corlib.find("List_1_Game_Hero"), std::string::npos);
    EXPECT_NE(corlib.find("kMethod_System_Collections_Generic_List_1_System_Collections_IEnumerable_GetEnumerator"),
              std::string::npos);
    EXPECT_NE(FileText(out, "Layout.gen.cpp").find("-1,"), std::string::npos); // the thread-static field
}

// Every assembly's records are numbered before the next assembly's, so the class library's header parts are
// the same text alone, under a game, and under a game that gained a class with methods, generic instances
// of the class library's types (over its own and over the game's types) and a generic method instance:
// one compile of the class library's bodies serves every program.
TEST(Program, AnAssemblysHeaderPartsDoNotDependOnLaterAssemblies)
{
    const std::string grown = std::string(kGame) +
                              "namespace Game {\n"
                              "    public class Extra : Hero {\n"
                              "        public System.Collections.Generic.Dictionary<object, string> names;\n"
                              "        public System.Collections.Generic.List<Extra> extras;\n"
                              "        public override void Update();\n"
                              "        public int Count(int a);\n"
                              "    }\n"
                              "    instance System.Collections.Generic.Dictionary<object, string>;\n"
                              "    instance method System.Collections.Generic.Util.Pick<int>;\n"
                              "    instance method System.Collections.Generic.Util.Pick<Extra>;\n"
                              "}\n";
    GeneratorOutput alone, withGame, withGrownGame;
    std::string error;
    ASSERT_TRUE(Generate({{"corlib.decl", kProgram}}, "mscorlib", alone, error)) << error;
    ASSERT_TRUE(Generate({{"corlib.decl", kProgram}, {"game.decl", kGame}}, "mscorlib,Game", withGame, error)) << error;
    ASSERT_TRUE(Generate({{"corlib.decl", kProgram}, {"game.decl", grown}}, "mscorlib,Game", withGrownGame, error))
        << error;
    auto parts = [](const GeneratorOutput& out)
    {
        std::map<std::string, std::string> texts;
        for (const GeneratedFile& f : out.files)
            if (f.name.rfind("mscorlib.", 0) == 0)
                texts[f.name] = f.text;
        return texts;
    };
    const std::map<std::string, std::string> corlibAlone = parts(alone);
    ASSERT_EQ(corlibAlone.count("mscorlib.Types.gen.h"), 1u);
    ASSERT_EQ(corlibAlone.count("mscorlib.corlib.gen.h"), 1u);
    EXPECT_EQ(parts(withGame), corlibAlone);
    EXPECT_EQ(parts(withGrownGame), corlibAlone);
    // The game's own header does change, and its instances of the class library's generics are its own.
    const std::string game = FileText(withGrownGame, "Game.Types.gen.h");
    EXPECT_NE(game, FileText(withGame, "Game.Types.gen.h"));
    EXPECT_NE(game.find("kType_System_Collections_Generic_Dictionary_2_Object_String ="), std::string::npos);
    EXPECT_NE(game.find("kToken_System_Collections_Generic_Util_Pick_T_T_Int32 ="), std::string::npos);
    EXPECT_NE(game.find("struct System_Collections_Generic_List_1_Game_Extra_t"), std::string::npos);
}

// The check behind a program's use of bodies compiled once: its parts of that assembly against the parts
// in the shared folder. Another program over the same class library passes; a class library that gained a
// class fails on the parts that changed; a program without that assembly fails on its umbrella header.
TEST(Program, SharedPartsCheckFindsEveryDifferingPart)
{
    GeneratorOutput alone, withGame, grownCorlib, other;
    std::string error;
    ASSERT_TRUE(Generate({{"corlib.decl", kProgram}}, "mscorlib", alone, error)) << error;
    ASSERT_TRUE(Generate({{"corlib.decl", kProgram}, {"game.decl", kGame}}, "mscorlib,Game", withGame, error)) << error;
    ASSERT_TRUE(Generate({{"corlib.decl", std::string(kProgram) + "namespace System { public class Extra { } }\n"}},
                         "mscorlib", grownCorlib, error))
        << error;
    ASSERT_TRUE(Generate({{"a.decl", "assembly A;\nclass X { }\n"}}, "A", other, error)) << error;
    const std::filesystem::path dir =
        std::filesystem::path(::testing::TempDir()) / ("zentu-gen-shared-" + std::to_string(::getpid()));
    std::filesystem::create_directories(dir);
    for (const GeneratedFile& f : alone.files)
        std::ofstream(dir / f.name, std::ios::binary) << f.text;
    EXPECT_EQ(PartsDifferingFromShared(withGame.files, "mscorlib", dir.string()), std::vector<std::string>{});
    EXPECT_EQ(PartsDifferingFromShared(grownCorlib.files, "mscorlib", dir.string()),
              (std::vector<std::string>{"mscorlib.Types.gen.h", "mscorlib.corlib.gen.h"}));
    EXPECT_EQ(PartsDifferingFromShared(other.files, "mscorlib", dir.string()),
              std::vector<std::string>{"mscorlib.gen.h"});
    // A part missing from the shared folder differs too.
    std::filesystem::remove(dir / "mscorlib.corlib.gen.h");
    EXPECT_EQ(PartsDifferingFromShared(withGame.files, "mscorlib", dir.string()),
              std::vector<std::string>{"mscorlib.corlib.gen.h"});
    std::filesystem::remove_all(dir);
}

namespace
{

// The game's hand-written bodies in a generated program's body list, one "<C++ name> <managed method>" a line.
std::set<std::string> BodyLines(const GeneratorOutput& out)
{
    std::set<std::string> lines;
    for (const GeneratedFile& f : out.files)
        if (f.name == "Bodies.gen.txt")
        {
            std::istringstream text(f.text);
            for (std::string line; std::getline(text, line);)
                if (line.rfind("Game_", 0) == 0)
                    lines.insert(line);
        }
    return lines;
}

std::string IteratorGame(const std::string& firstMembers)
{
    return "assembly Game;\n"
           "namespace Game {\n"
           "    public class Hero {\n" +
           firstMembers +
           "        public iterator System.Collections.IEnumerator Walk();\n"
           "        public iterator System.Collections.IEnumerator Attack(float delay, Hero target);\n"
           "        public iterator System.Collections.IEnumerator Attack();\n"
           "        public iterator System.Collections.IEnumerator Attack(int[] combo);\n"
           "        public void Update();\n"
           "        public class Pet { public iterator System.Collections.IEnumerator Walk(); }\n"
           "    }\n"
           "}\n";
}

} // namespace

// An iterator's class is named after its method (an overload with parameters adds them as written), so an
// iterator declared at the top of a class, or an overload added later, changes no other body's symbol.
TEST(Program, AnIteratorDeclaredFirstRenamesNoOtherBody)
{
    GeneratorOutput before, after;
    std::string error;
    ASSERT_TRUE(Generate({{"corlib.decl", kProgram}, {"game.decl", IteratorGame("")}}, "mscorlib,Game", before, error))
        << error;
    ASSERT_TRUE(Generate({{"corlib.decl", kProgram},
                          {"game.decl", IteratorGame("        public iterator System.Collections.IEnumerator Dash();\n"
                                                     "        public iterator System.Collections.IEnumerator "
                                                     "Walk(int steps);\n")}},
                         "mscorlib,Game", after, error))
        << error;
    const std::set<std::string> old = BodyLines(before), grown = BodyLines(after);
    const std::set<std::string> expected = {
        "Game_Hero_U3CWalkU3Ec_Iterator_MoveNext Game.Hero/<Walk>c__Iterator::MoveNext",
        "Game_Hero_U3CAttackU3Ec_Iterator_Single_Hero_MoveNext Game.Hero/<Attack>c__Iterator_Single_Hero::MoveNext",
        "Game_Hero_U3CAttackU3Ec_Iterator_MoveNext Game.Hero/<Attack>c__Iterator::MoveNext",
        "Game_Hero_U3CAttackU3Ec_Iterator_Int32Array_MoveNext Game.Hero/<Attack>c__Iterator_Int32Array::MoveNext",
        "Game_Hero_Pet_U3CWalkU3Ec_Iterator_MoveNext Game.Hero/Pet/<Walk>c__Iterator::MoveNext",
        "Game_Hero_Update Game.Hero::Update",
    };
    EXPECT_EQ(old, expected);
    // Every body of before keeps its symbol; the two new iterators add theirs.
    std::set<std::string> added;
    for (const std::string& line : grown)
        if (!old.count(line))
            added.insert(line);
    for (const std::string& line : old)
        EXPECT_EQ(grown.count(line), 1u) << line;
    EXPECT_EQ(added, (std::set<std::string>{
                         "Game_Hero_U3CDashU3Ec_Iterator_MoveNext Game.Hero/<Dash>c__Iterator::MoveNext",
                         "Game_Hero_U3CWalkU3Ec_Iterator_Int32_MoveNext Game.Hero/<Walk>c__Iterator_Int32::MoveNext",
                     }));
    // The prototypes the bodies are written against keep their types too.
    for (const GeneratorOutput* out : {&before, &after})
    {
        const std::string game = FileText(*out, "Game.gen.h");
        EXPECT_NE(game.find("bool Game_Hero_U3CWalkU3Ec_Iterator_MoveNext(Game_Hero_U3CWalkU3Ec_Iterator_t* self"),
                  std::string::npos);
        EXPECT_NE(game.find("kType_Game_Hero_U3CAttackU3Ec_Iterator_Single_Hero ="), std::string::npos);
    }
}

// Two overloads whose parameters spell one name are refused with the file and line, as two methods of one
// signature are.
TEST(Program, IteratorOverloadsOfOneSpellingAreRefused)
{
    const std::string game = "assembly Game;\n"
                             "namespace Game {\n"
                             "    public class Hero {\n"
                             "        public iterator System.Collections.IEnumerator Walk(int steps);\n"
                             "        public iterator System.Collections.IEnumerator Walk(System.Int32 steps);\n"
                             "    }\n"
                             "}\n";
    GeneratorOutput out;
    std::string error;
    EXPECT_FALSE(Generate({{"corlib.decl", kProgram}, {"game.decl", game}}, "mscorlib,Game", out, error));
    EXPECT_EQ(error.rfind("game.decl:5: error: ", 0), 0u) << error;
    EXPECT_NE(error.find("Walk"), std::string::npos) << error;
}
