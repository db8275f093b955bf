// The per-class type trait the headers give: each class with a struct names its own type index, in the header
// of the assembly that declares it, so code typed on the struct needs no second spelling of the class.
#include <string>
#include <gtest/gtest.h>

#include "tools/zentu-gen/Generator.h"

using namespace zentu::gen;

TEST(ClassTypeTrait, EachClassNamesItsTypeIndexInItsOwnAssemblysTypesHeader)
{
    GeneratorOutput out;
    std::string error;
    ASSERT_TRUE(Generate({{"a.decl", "assembly A;\nnamespace P {\n"
                                     "public class Base { }\n"
                                     "public sealed class Leaf : Base { public class Inner { } }\n"
                                     "public struct Point { public int x; }\n"
                                     "public enum Mode { One, Two }\n"
                                     "public interface IThing { void Do(); }\n"
                                     "public class Box<T> { public T Get(); }\n"
                                     "}\n"},
                          {"b.decl", "assembly B;\nnamespace Q { public class Derived : P.Base { } }\n"}},
                         "A,B", out, error))
        << error;
    auto text = [&](const std::string& name)
    {
        for (const GeneratedFile& f : out.files)
            if (f.name == name)
                return f.text;
        ADD_FAILURE() << "no " << name;
        return std::string();
    };
    const std::string a = text("A.Types.gen.h");
    const std::string b = text("B.Types.gen.h");
    for (const char* cls : {"P_Base", "P_Leaf", "P_Leaf_Inner"})
    {
        const std::string line = std::string("template <> struct TypeIndexOf<") + cls +
                                 "_t> { static constexpr int32_t kType = kType_" + cls + "; };";
        EXPECT_NE(a.find(line), std::string::npos) << cls;
        EXPECT_EQ(b.find(line), std::string::npos) << cls << " again in the later assembly";
    }
    EXPECT_NE(b.find("template <> struct TypeIndexOf<Q_Derived_t> { static constexpr int32_t kType = kType_Q_Derived; };"),
              std::string::npos);
    EXPECT_EQ(a.find("Q_Derived"), std::string::npos);
    // Value types, enums, interfaces and generic definitions have no class struct to name.
    for (const char* other : {"P_Point_t>", "P_Mode_t>", "P_IThing_t>", "P_Box_1_t>", "P_Box_1>"})
        EXPECT_EQ(a.find(std::string("TypeIndexOf<") + other), std::string::npos) << other;
    // Once per class, in the assembly's types header only.
    const std::string base = "struct TypeIndexOf<P_Base_t>";
    EXPECT_EQ(a.find(base, a.find(base) + 1), std::string::npos);
    for (const GeneratedFile& f : out.files)
        if (f.name != "A.Types.gen.h")
            EXPECT_EQ(f.text.find(base), std::string::npos) << f.name;
}
