// The short surface the headers give game code: each class's struct declares a member per typed helper
// (named as the managed method, a getter without its `get_`), its managed name is an alias in its
// namespace, and Members.gen.txt lists the helpers a member can stand for in a text rewrite.
#include <string>
#include <gtest/gtest.h>

#include "tools/zentu-gen/Generator.h"

using namespace zentu::gen;

namespace member_surface_tests
{
namespace
{

struct MemberOutput
{
    std::string types, parts, members;
};

MemberOutput RunOn(const std::string& decl)
{
    GeneratorOutput out;
    std::string error;
    MemberOutput g;
    if (!Generate({{"a.decl", decl}}, "", out, error))
    {
        ADD_FAILURE() << "refused: " << error;
        return g;
    }
    for (const GeneratedFile& f : out.files)
    {
        if (f.name == "A.Types.gen.h")
            g.types = f.text;
        else if (f.name == "A.a.gen.h")
            g.parts = f.text;
        else if (f.name == "Members.gen.txt")
            g.members = f.text;
    }
    return g;
}

// The text of struct `name` up to its closing brace.
std::string StructOf(const std::string& types, const std::string& name)
{
    size_t at = types.find("struct " + name + " ");
    if (at == std::string::npos)
        return "";
    return types.substr(at, types.find("};", at) - at);
}

const char* const kDecl = "assembly A;\nnamespace P {\n"
                          "public class Base {\n"
                          "  public int hp;\n"
                          "  public .ctor();\n"
                          "  public virtual int Hit(int amount);\n"
                          "  public void Move(float x);\n"
                          "  public int Speed { get; set; }\n"
                                                    "  public static Base Find(string name);\n"
                          "  public void Twice(int[] a);\n"
                          "  public void Twice(string[] b);\n"
                          "  public void delete();\n"
                          "  public int Legs { get; }\n"
                          "  public int hpLeaf();\n"
                          "}\n"
                          "public class Leaf : Base {\n"
                          "  public int hpLeaf;\n"
                          "  public override int Hit(int amount);\n"
                          "  public void Move(int steps);\n"
                          "}\n"
                          "public struct Point { public float x; public float Length(); }\n"
                          "}\n";

TEST(MemberSurface, StructsDeclareOneMemberPerHelperWithoutSecondMeanings)
{
    MemberOutput g = RunOn(kDecl);
    const std::string base = StructOf(g.types, "P_Base_t");
    ASSERT_FALSE(base.empty());
    for (const char* line : {"    int32_t Hit(int32_t amount_);\n", "    void Move(float x_);\n",
                             "    int32_t Speed();\n", "    void set_Speed(int32_t value_);\n",
                             "    static P_Base_t* Find(zentu::vm::ManagedString* name_);\n"})
        EXPECT_NE(base.find(line), std::string::npos) << line;
    // Two overloads of one C++ parameter list (arrays of any element) and a C++ keyword: none.
    EXPECT_NE(base.find("    int32_t Legs();\n"), std::string::npos);
    for (const char* missing : {"Twice(", " delete("})
        EXPECT_EQ(base.find(missing), std::string::npos) << missing;
    // The override declares nothing (the base's member dispatches); the new overload keeps the base's
    // visible.
    const std::string leaf = StructOf(g.types, "P_Leaf_t");
    EXPECT_EQ(leaf.find("Hit("), std::string::npos);
    EXPECT_NE(leaf.find("    using P_Base_t::Move;\n    void Move(int32_t steps_);\n"), std::string::npos);
    EXPECT_NE(StructOf(g.types, "P_Point_t").find("    float Length();\n"), std::string::npos);
    // The managed names.
    EXPECT_NE(g.types.find("namespace P {\nusing Base = P_Base_t;\nusing Leaf = P_Leaf_t;\nusing Point = P_Point_t;\n}"),
              std::string::npos);
}

TEST(MemberSurface, MembersCallTheirHelpers)
{
    MemberOutput g = RunOn(kDecl);
    // A virtual method's member dispatches through the slot, a plain one calls directly, both with the
    // object passed where the compiler cannot drop the helper's null check.
    EXPECT_NE(g.parts.find("inline int32_t P_Base_t::Hit(int32_t amount_)\n{\n"
                           "    return CallVirtual_P_Base_Hit_Int32(zentu::gen::Opaque(this), amount_);\n}"),
              std::string::npos);
    EXPECT_NE(g.parts.find("inline void P_Base_t::Move(float x_)\n{\n"
                           "    Call_P_Base_Move_Single(zentu::gen::Opaque(this), x_);\n}"),
              std::string::npos);
    EXPECT_NE(g.parts.find("inline P_Base_t* P_Base_t::Find(zentu::vm::ManagedString* name_)\n{\n"
                           "    return Call_P_Base_Find_String(name_);\n}"),
              std::string::npos);
    // A value's member passes its own address.
    EXPECT_NE(g.parts.find("inline float P_Point_t::Length()\n{\n    return Call_P_Point_Length(this);\n}"),
              std::string::npos);
}

TEST(MemberSurface, TheTableListsOnlyMembersOfOneMeaning)
{
    MemberOutput g = RunOn(kDecl);
    auto listed = [&](const std::string& line) { return g.members.find(line + "\n") != std::string::npos; };
    EXPECT_TRUE(listed("type P_Base_t P::Base"));
    EXPECT_TRUE(listed("CallVirtual_P_Base_Hit_Int32 Hit instance P_Base_t P::Base"));
    EXPECT_TRUE(listed("Call_P_Base_get_Speed Speed instance P_Base_t P::Base"));
    EXPECT_TRUE(listed("Call_P_Base_Find_String Find static P_Base_t P::Base"));
    EXPECT_TRUE(listed("Call_P_Point_Length Length instance P_Point_t P::Point"));
    // Move is given again below Base (Leaf's overload): a text rewrite cannot tell which is meant.
    EXPECT_EQ(g.members.find("_Move_"), std::string::npos);
    EXPECT_EQ(g.members.find("Twice"), std::string::npos);
    // hpLeaf is a field of Leaf: Base's member of that name is hidden there.
    EXPECT_NE(StructOf(g.types, "P_Base_t").find("    int32_t hpLeaf();\n"), std::string::npos);
    EXPECT_EQ(g.members.find("_hpLeaf "), std::string::npos);
}

} // namespace
} // namespace member_surface_tests
