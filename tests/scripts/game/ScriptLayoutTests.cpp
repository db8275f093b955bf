// content/script-layouts.txt against the scripts: for every class it lists, the serialized fields of a new
// component of the class (its type tree, walked beside its written bytes) must be the listed ones, in
// order, of the listed kinds, with the listed values; the content builder writes a scene's component from
// that list with its `set` lines in place of those values. With VORNA_WRITE_SCRIPT_LAYOUTS set to a file
// name the test writes the layouts it computes there (how the file is made when a script class changes).
#include <gtest/gtest.h>

#include <algorithm>
#include <charconv>
#include <cstdlib>
#include <cstring>
#include <fstream>
#include <map>
#include <sstream>
#include <string>
#include <vector>

#include "UIToolkitFixture.h"
#include "Runtime/Files/FileSystem.h"
#include "Runtime/Serialize/TypeTree.h"
#include "tests/support/ObjectBytes.h"
#include "tests/support/TestFolders.h"

namespace
{
using namespace ui_test;

// The serialized bytes of one component, read in the order its type tree gives.
struct LayoutBytes
{
    const std::vector<uint8_t>& bytes;
    size_t at = 0;
    bool failed = false;

    template <typename T>
    T Read()
    {
        T value{};
        if (at + sizeof(T) > bytes.size())
        {
            failed = true;
            return value;
        }
        std::memcpy(&value, bytes.data() + at, sizeof(T));
        at += sizeof(T);
        return value;
    }
    void Align() { at = (at + 3) & ~size_t(3); }
};

std::string FloatText(float value)
{
    char buffer[32];
    const auto result = std::to_chars(buffer, buffer + sizeof buffer, value);
    return std::string(buffer, result.ptr);
}

std::string Floats(LayoutBytes& in, int count)
{
    std::string text;
    for (int i = 0; i < count; ++i)
        text += (i == 0 ? "" : " ") + FloatText(in.Read<float>());
    return text;
}

// The layout kind of a type-tree type, with the number of floats of the float kinds.
std::string KindOf(const std::string& type, int& floats)
{
    static const std::map<std::string, std::pair<std::string, int>> kKinds = {
        {"UInt8", {"bool", 0}},        {"int", {"int", 0}},         {"float", {"float", 0}},
        {"string", {"string", 0}},     {"Vector2f", {"vector2", 2}}, {"Vector3f", {"vector3", 3}},
        {"Vector4f", {"vector4", 4}},  {"Quaternionf", {"quaternion", 4}}, {"Rectf", {"rect", 4}},
        {"ColorRGBA", {"color", 4}},   {"Matrix4x4f", {"matrix", 16}},
    };
    if (type.rfind("PPtr<", 0) == 0)
    {
        floats = 0;
        return "object";
    }
    const auto found = kKinds.find(type);
    if (found == kKinds.end())
        return "";
    floats = found->second.second;
    return found->second.first;
}

// One value of a kind from the bytes, as the layout file writes it.
std::string ValueOf(const std::string& kind, int floats, LayoutBytes& in)
{
    if (kind == "bool")
    {
        const uint8_t value = in.Read<uint8_t>();
        in.Align();
        return value != 0 ? "1" : "0";
    }
    if (kind == "int")
        return std::to_string(in.Read<int32_t>());
    if (kind == "float")
        return FloatText(in.Read<float>());
    if (kind == "object")
    {
        in.Read<int32_t>();
        in.Read<int32_t>();
        return "none";
    }
    if (kind == "string")
    {
        const int32_t length = in.Read<int32_t>();
        std::string text;
        for (int32_t i = 0; i < length && !in.failed; ++i)
            text += static_cast<char>(in.Read<uint8_t>());
        in.Align();
        return text;
    }
    return Floats(in, floats);
}

// The layout lines of one field: a nested record's fields each as "<field>.<inner>".
bool FieldLines(const TypeTree& field, const std::string& name, LayoutBytes& in, std::string& text, std::string& error)
{
    std::string line;
    if (field.m_Type == "vector" && !field.m_Children.empty() && field.m_Children.front().m_Children.size() == 2)
    {
        const TypeTree& data = field.m_Children.front().m_Children.back();
        int floats = 0;
        const std::string kind = KindOf(data.m_Type, floats);
        if (kind.empty())
        {
            error = "no layout kind for the elements of " + name + " (" + data.m_Type + ")";
            return false;
        }
        const int32_t count = in.Read<int32_t>();
        line = "list-" + kind + " " + name + " " + std::to_string(count);
        for (int32_t i = 0; i < count && !in.failed; ++i)
            line += (i == 0 ? " " : " ; ") + ValueOf(kind, floats, in);
        in.Align();
        text += "  " + line + "\n";
        return true;
    }
    int floats = 0;
    const std::string kind = KindOf(field.m_Type, floats);
    if (kind.empty())
    {
        if (field.m_Children.empty())
        {
            error = "no layout kind for " + name + " (" + field.m_Type + ")";
            return false;
        }
        for (const TypeTree& inner : field.m_Children)
            if (!FieldLines(inner, name + "." + inner.m_Name, in, text, error))
                return false;
        return true;
    }
    const std::string value = ValueOf(kind, floats, in);
    text += "  " + kind + " " + name + (value.empty() ? "" : " " + value) + "\n";
    return true;
}

// The layout block of a class: "<kind> <name> <value>" per serialized script field (the component's own
// four fields, its object, enabled flag, script and name, are read but not listed).
std::string LayoutOf(const TypeTree& tree, const std::vector<uint8_t>& bytes, std::string& error)
{
    LayoutBytes in{bytes};
    std::string text, own;
    int index = 0;
    for (const TypeTree& field : tree.m_Children)
        if (!FieldLines(field, field.m_Name, in, index++ < 4 ? own : text, error))
            return "";
    if (in.failed || in.at != bytes.size())
        error = "the written bytes do not follow the type tree";
    return text;
}

class ScriptLayoutTest : public UIToolkitTest
{
};

TEST_F(ScriptLayoutTest, TheListedLayoutsAreTheScriptsSerializedFields)
{
    std::string text;
    ASSERT_TRUE(ReadTextFile(text, std::string(VORNA_GAME_CONTENT_DIR) + "/script-layouts.txt"));
    // The file's classes and their blocks.
    std::vector<std::pair<std::string, std::string>> listed;
    std::istringstream lines(text);
    std::string line;
    while (std::getline(lines, line))
    {
        if (line.rfind("class ", 0) == 0)
            listed.push_back({line.substr(6), ""});
        else if (!listed.empty() && line.rfind("  ", 0) == 0)
            listed.back().second += line + "\n";
    }
    ASSERT_FALSE(listed.empty());
    // The demonstration scenes' assembly beside the engine's and the game's.
    std::vector<std::string>& assemblies = m_Manager->GetAssemblyNames();
    if (std::find(assemblies.begin(), assemblies.end(), "VornaDemos.dll") == assemblies.end())
    {
        assemblies.push_back("VornaDemos.dll");
        m_Manager->AwakeAfterLoad(0);
    }
    std::string written = "# The serialized fields of the game's script classes that the scenes declare with `layout`, in field\n"
                          "# order: \"<kind> <name> <value>\", the value a new component has (list kinds: the count, then the\n"
                          "# elements apart by \" ; \"). Made and checked by tests/scripts/game/ScriptLayoutTests.cpp. The\n"
                          "# content builder also checks a component of a listed class written by `field` lines against it.\n";
    for (const auto& [className, block] : listed)
    {
        const std::string shortName = className.substr(className.rfind('.') + 1);
        const std::string space = className.substr(0, className.rfind('.'));
        GameObject& holder = NewGameObject(false);
        // A class of the game's assembly, or of another assembly of the player's program named after its
        // namespace (the demonstration scenes' VornaDemos).
        MonoBehaviour* component = nullptr;
        if (space == VORNA_SCRIPT_FIXTURE_NAMESPACE)
            component = AddScript(holder, shortName.c_str());
        else
        {
            MonoScript* script = static_cast<MonoScript*>(
                CreateObjectOfClass(MonoScript::kClassID, 0, VORNA_MEMLABEL(BaseObject), kCreateObjectDefault));
            script->Init("", shortName, space, space + ".dll", false);
            script->AwakeAfterLoad(0);
            ASSERT_NE(MonoScriptGetScriptClass(*script), nullptr) << className;
            std::string addError;
            component = static_cast<MonoBehaviour*>(AddComponentUnchecked(
                holder, MonoBehaviour::kClassID, MonoScriptGetScriptClass(*script), script, &addError));
            EXPECT_NE(component, nullptr) << className << ": " << addError;
            m_Scripts.push_back(script);
        }
        ASSERT_NE(component, nullptr) << className;
        TypeTree tree;
        GenerateTypeTree(*component, tree);
        std::string error;
        const std::string computed = LayoutOf(tree, WriteObjectBytes(*component), error);
        EXPECT_EQ(error, "") << className;
        EXPECT_EQ(block, computed) << className;
        written += "class " + className + "\n" + computed;
    }
    if (const char* out = std::getenv("VORNA_WRITE_SCRIPT_LAYOUTS"))
        std::ofstream(out) << written;
}

} // namespace
