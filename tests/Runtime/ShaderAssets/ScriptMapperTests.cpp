// The shader name map: lookups by name with the hide-flag preference and the old-name translation, the
// stored form and its rebuilt name map, and the global manager slot.
#include <algorithm>
#include <cstdint>
#include <cstring>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "Runtime/BaseClasses/Object.h"
#include "Runtime/ClassRegistration/RegisterAllClasses.h"
#include "Runtime/Managers/ManagerContext.h"
#include "Runtime/Serialize/TypeTree.h"
#include "Runtime/ShaderAssets/ScriptMapper.h"
#include "Runtime/ShaderAssets/Shader.h"
#include "tests/support/ClassRegistryBuilder.h"
#include "tests/support/DestroyAllObjects.h"
#include "tests/support/ObjectBytes.h"

namespace
{
// "depth name:type" of every node, depth first.
void Flatten(const TypeTree& node, int depth, std::vector<std::string>& out)
{
    out.push_back(std::to_string(depth) + " " + node.m_Name + ":" + node.m_Type);
    for (const TypeTree& child : node.m_Children)
        Flatten(child, depth + 1, out);
}

class ScriptMapperTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        ClassRegistryBuilder(ClassRegistryBuilder::kFromEngineList).Engine({RegisterAllClasses}).InitializeClassesOnly();
        GetGlobalManagerTable().InitClassIDs();
        m_Mapper = static_cast<ScriptMapper*>(
            CreateObjectOfClass(ScriptMapper::kClassID, 0, VORNA_MEMLABEL(BaseObject), kCreateObjectDefault));
        SetManagerInTable(kScriptMapper, m_Mapper);
    }
    void TearDown() override
    {
        SetManagerInTable(kScriptMapper, nullptr);
        Shader::ResetProcessState();
        DestroyAllObjects();
        ClassRegistryBuilder::Teardown();
    }
    // A shader without a text (no device is needed to make one), under a name of the map.
    Shader* Add(const std::string& name, int hideFlags = 0)
    {
        auto* shader = static_cast<Shader*>(
            CreateObjectOfClass(Shader::kClassID, 0, VORNA_MEMLABEL(BaseObject), kCreateObjectDefault));
        shader->SetHideFlags(hideFlags);
        m_Mapper->GetShaders().Add(shader->GetInstanceID(), name);
        return shader;
    }
    ScriptMapper* m_Mapper = nullptr;
};
} // namespace

TEST_F(ScriptMapperTest, FindsByNameAndByOldName)
{
    Shader* specular = Add("Transparent/Specular");
    Shader* oldDiffuse = Add(" Diffuse");
    Shader* diffuse = Add("Diffuse");
    Shader* terrain = Add("Nature/Terrain/Diffuse");
    struct Case
    {
        const char* name;
        Shader* expected;
    };
    const Case cases[] = {
        {"Transparent/Specular", specular},
        {"Alpha/Glossy", specular},   // translated
        {" Diffuse", oldDiffuse},     // stored under the old name itself: no translation
        {"Diffuse", diffuse},
        {"diffuse", nullptr},         // case-sensitive
        {"Alpha/Diffuse", nullptr},   // its current name is not stored
        {"Hidden/TerrainEngine/Splatmap/Lightmap-FirstPass", terrain},
        {"", nullptr},
    };
    for (const Case& c : cases)
        EXPECT_EQ(m_Mapper->FindShader(c.name), c.expected) << '"' << c.name << '"';
    EXPECT_EQ(GetScriptMapper(), m_Mapper);
}

TEST_F(ScriptMapperTest, OldNameTableIsExactAndNotChained)
{
    EXPECT_STREQ(GetOldShaderNameReplacement(" Glossy"), "Specular");
    EXPECT_STREQ(GetOldShaderNameReplacement(" Diffuse (fast)"), "Legacy Shaders/Diffuse Fast");
    EXPECT_STREQ(GetOldShaderNameReplacement("Lightmapped/Bumped Specular"),
                 "Legacy Shaders/Lightmapped/Bumped Specular");
    EXPECT_EQ(GetOldShaderNameReplacement("Glossy"), nullptr);
    EXPECT_EQ(GetOldShaderNameReplacement("Specular"), nullptr);
    // " Diffuse (fast)" gives "Legacy Shaders/Diffuse Fast", which is not looked up again.
    Add("Diffuse Fast");
    EXPECT_EQ(m_Mapper->FindShader(" Diffuse (fast)"), nullptr);
}

TEST_F(ScriptMapperTest, PrefersTheLastMatchWithoutInternalHideFlags)
{
    struct Case
    {
        std::vector<int> hideFlags; // of the shaders stored under one name, in instance-id order
        size_t expected;            // index of the one found
    };
    const Case cases[] = {
        {{13, 0}, 1}, {{13, 13}, 0}, {{0, 0, 13}, 1}, {{5, 0, 12}, 2}, {{15, 13}, 0},
    };
    for (const Case& c : cases)
    {
        std::vector<Shader*> shaders;
        for (size_t i = 0; i < c.hideFlags.size(); ++i)
            shaders.push_back(Add("Shared"));
        // Run-time instance ids count downwards: order the shaders as the map does.
        std::sort(shaders.begin(), shaders.end(),
                  [](const Shader* a, const Shader* b) { return a->GetInstanceID() < b->GetInstanceID(); });
        for (size_t i = 0; i < shaders.size(); ++i)
            shaders[i]->SetHideFlags(c.hideFlags[i]);
        EXPECT_EQ(m_Mapper->FindShader("Shared"), shaders[c.expected]) << ::testing::PrintToString(c.hideFlags);
        for (Shader* shader : shaders)
            DeleteObject(shader);
    }
}

TEST_F(ScriptMapperTest, DestroyedEntriesAreSkipped)
{
    Shader* first = Add("Twice");
    Shader* second = Add("Twice");
    if (second->GetInstanceID() < first->GetInstanceID())
        std::swap(first, second); // the map's order
    DeleteObject(second);
    EXPECT_EQ(m_Mapper->FindShader("Twice"), first);
    DeleteObject(first);
    EXPECT_EQ(m_Mapper->FindShader("Twice"), nullptr);
}

TEST_F(ScriptMapperTest, StoredFormRebuildsTheNameMap)
{
    // Two entries for one shader: the first read is kept.
    const std::vector<uint8_t> stored = {3, 0, 0, 0,                            // three entries
                                         9, 0, 0, 0, 0, 0, 0, 0,                // instance id 9
                                         1, 0, 0, 0, 'A', 0, 0, 0,              // "A"
                                         9, 0, 0, 0, 0, 0, 0, 0,                // instance id 9 again
                                         1, 0, 0, 0, 'B', 0, 0, 0,              // "B" (dropped)
                                         4, 0, 0, 0, 0, 0, 0, 0,                // instance id 4
                                         5, 0, 0, 0, 'S', 'h', 'a', 'd', 'e', 0, 0, 0};
    ReadObjectBytes(*m_Mapper, stored);
    const auto& map = m_Mapper->GetShaders().GetObjectToName();
    ASSERT_EQ(map.size(), 2u);
    EXPECT_EQ(map.at(9), "A");
    EXPECT_EQ(map.at(4), "Shade");
    // Written back in instance-id order.
    const std::vector<uint8_t> written = {2, 0, 0, 0, 4, 0, 0, 0, 0, 0, 0, 0, 5, 0, 0, 0, 'S', 'h', 'a', 'd',
                                          'e', 0, 0, 0, 9, 0, 0, 0, 0, 0, 0, 0, 1, 0, 0, 0, 'A', 0, 0, 0};
    EXPECT_EQ(WriteObjectBytes(*m_Mapper), written);

    // The name map follows the read: a shader made under one of the read ids is found by its name.
    auto* shader = static_cast<Shader*>(
        CreateObjectOfClass(Shader::kClassID, 0, VORNA_MEMLABEL(BaseObject), kCreateObjectDefault));
    std::vector<uint8_t> one = {1, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 1, 0, 0, 0, 'X', 0, 0, 0};
    const int32_t id = shader->GetInstanceID();
    std::memcpy(&one[4], &id, 4);
    ReadObjectBytes(*m_Mapper, one);
    EXPECT_EQ(m_Mapper->FindShader("X"), shader);
    EXPECT_EQ(m_Mapper->FindShader("A"), nullptr);

    TypeTree root;
    GenerateTypeTree(*m_Mapper, root);
    std::vector<std::string> nodes;
    Flatten(root, 0, nodes);
    EXPECT_EQ(nodes, (std::vector<std::string>{"0 Base:ScriptMapper", "1 m_Shaders:NameToObjectMap",
                                               "2 m_ObjectToName:map", "3 Array:Array", "4 size:int", "4 data:pair",
                                               "5 first:PPtr<Shader>", "6 m_FileID:int", "6 m_PathID:int",
                                               "5 second:string", "6 Array:Array", "7 size:int", "7 data:char"}))
        << ::testing::PrintToString(nodes);
}
