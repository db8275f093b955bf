// Renderers' material lists: shared materials as assigned, and the renderer's own instance of a slot's
// material, made once by copying the shared one, which stays untouched.
#include <string>

#include <gtest/gtest.h>

#include "Runtime/GameObjects/GameObject.h"
#include "Runtime/Mesh/Renderer.h"
#include "Runtime/Shaders/FastPropertyName.h"
#include "Runtime/Shaders/Material.h"
#include "Runtime/Shaders/RuntimeShader.h"

namespace
{

template <class T>
T* NewObject()
{
    auto* object =
        static_cast<T*>(CreateObjectOfClass(T::kClassID, 0, VORNA_MEMLABEL(BaseObject), kCreateObjectDefault));
    object->Reset();
    return object;
}

class RendererTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        color = InternShaderPropertyName(Material::kMainColorName);
        tint = InternShaderPropertyName("_TintColor");
        shared = NewObject<Material>();
        shared->SetName("Stone");
        shared->SetColor(color, ColorRGBAf(0.25f, 0.5f, 0.75f, 1.0f));
        renderer = NewObject<MeshRenderer>();
    }
    void TearDown() override
    {
        for (int i = 0; i < renderer->GetMaterialCount(); ++i)
            if (renderer->IsOwnInstance(i))
                DeleteObject(renderer->GetSharedMaterial(i));
        DeleteObject(renderer);
        DeleteObject(shared);
    }
    int32_t color = -1, tint = -1;
    Material* shared = nullptr;
    MeshRenderer* renderer = nullptr;
};

TEST_F(RendererTest, OwnMaterialIsACopyMadeOnceAndTheSharedOneStaysUntouched)
{
    renderer->SetSharedMaterial(0, shared);
    Material* own = renderer->GetOwnMaterial(0);
    ASSERT_NE(own, nullptr);
    ASSERT_NE(own, shared);
    EXPECT_EQ(std::string(own->GetName()), "Stone (Instance)");
    EXPECT_EQ(own->GetColor(color), ColorRGBAf(0.25f, 0.5f, 0.75f, 1.0f)) << "the copy starts from the shared values";
    EXPECT_EQ(renderer->GetSharedMaterial(0), own) << "the slot now holds the renderer's own instance";
    EXPECT_EQ(renderer->GetOwnMaterial(0), own) << "a second request makes no second copy";

    own->SetColor(color, ColorRGBAf(1, 0, 0, 0.5f));
    own->SetColor(tint, ColorRGBAf(0, 1, 0, 1));
    EXPECT_EQ(shared->GetColor(color), ColorRGBAf(0.25f, 0.5f, 0.75f, 1.0f));
    EXPECT_FALSE(shared->HasProperty(tint));
    EXPECT_TRUE(own->HasProperty(tint));
}

TEST_F(RendererTest, EachSlotGetsItsOwnInstanceAndReassignedSlotsCopyAgain)
{
    renderer->SetSharedMaterial(1, shared);
    EXPECT_EQ(renderer->GetMaterialCount(), 2) << "assigning slot 1 grows the list";
    EXPECT_EQ(renderer->GetOwnMaterial(0), nullptr) << "an empty slot has no instance";
    renderer->SetSharedMaterial(0, shared);
    Material* first = renderer->GetOwnMaterial(0);
    Material* second = renderer->GetOwnMaterial(1);
    EXPECT_NE(first, second) << "two slots sharing one material get one instance each";
    EXPECT_FALSE(renderer->IsOwnInstance(2));

    // A shared material assigned over an instance is used as given, and the next request copies it.
    DeleteObject(first);
    renderer->SetSharedMaterial(0, shared);
    EXPECT_FALSE(renderer->IsOwnInstance(0));
    Material* again = renderer->GetOwnMaterial(0);
    EXPECT_NE(again, shared);
    EXPECT_TRUE(renderer->IsOwnInstance(0));
    EXPECT_EQ(renderer->GetOwnMaterial(5), nullptr) << "outside the list";
}

TEST_F(RendererTest, CopyingPropertiesReplacesTheMaterialsOwnValues)
{
    Material* other = NewObject<Material>();
    other->SetColor(tint, ColorRGBAf(0, 0, 1, 1));
    other->CopyPropertiesFrom(*shared);
    EXPECT_FALSE(other->HasProperty(tint));
    EXPECT_EQ(other->GetColor(color), shared->GetColor(color));
    EXPECT_EQ(other->GetColor(tint), ColorRGBAf(0, 0, 0, 0)) << "a missing colour reads as zero";
    DeleteObject(other);
}

} // namespace

namespace
{
// A renderer's overrides reach a material only for the names the chosen subshader uses (its passes'
// program properties or its state properties), and only in the shapes a material takes.
TEST_F(RendererTest, CustomPropertiesReachTheMaterialForTheNamesTheSubshaderUses)
{
    const int32_t shininess = InternShaderPropertyName("_Shininess");
    const int32_t cutoff = InternShaderPropertyName("_Cutoff");
    const int32_t unused = InternShaderPropertyName("_Unused");
    Velquin::RuntimeShader shader;
    // Subshader 0 uses the tint and the shininess through its pass and the cutoff through its states;
    // subshader 1 uses nothing.
    auto* used = new Velquin::SubShader();
    auto* pass = new Velquin::Pass(0);
    pass->m_DependentProperties.Insert(tint, 16);
    pass->m_DependentProperties.Insert(shininess, 4);
    used->AddPass(pass);
    used->m_StatePropertyNames.push_back(cutoff);
    shader.m_SubShaders.push_back(used);
    shader.m_SubShaders.push_back(new Velquin::SubShader());

    CustomPropertyBlock& block = renderer->GetOrCreateCustomProperties();
    const float tintValue[4] = {0.1f, 0.2f, 0.3f, 0.4f};
    block.AddVector(tint, tintValue);
    block.AddFloat(shininess, 0.75f);
    block.AddFloat(cutoff, 0.5f);
    block.AddFloat(unused, 9.0f);
    renderer->ComputeCustomPropertiesHash();

    Material* target = NewObject<Material>();
    target->SetFloat(unused, 1.0f);
    renderer->ApplyCustomProperties(*target, shader, 1);
    EXPECT_EQ(target->GetColor(tint), ColorRGBAf(0, 0, 0, 0)) << "subshader 1 uses no name";
    renderer->ApplyCustomProperties(*target, shader, 5);
    EXPECT_EQ(target->GetColor(tint), ColorRGBAf(0, 0, 0, 0)) << "no such subshader";

    renderer->ApplyCustomProperties(*target, shader, 0);
    EXPECT_EQ(target->GetColor(tint), ColorRGBAf(0.1f, 0.2f, 0.3f, 0.4f));
    EXPECT_FLOAT_EQ(target->GetFloat(shininess), 0.75f);
    EXPECT_FLOAT_EQ(target->GetFloat(cutoff), 0.5f);
    EXPECT_FLOAT_EQ(target->GetFloat(unused), 1.0f) << "a name the subshader does not use is left alone";
    // The overrides are taken back: the material (here without a shader, so its saved properties) is as before.
    EXPECT_TRUE(target->HasPropertyOverrides());
    target->RestorePropertyOverrides();
    EXPECT_EQ(target->GetColor(tint), ColorRGBAf(0, 0, 0, 0));
    EXPECT_FLOAT_EQ(target->GetFloat(shininess), 0.0f);
    EXPECT_FLOAT_EQ(target->GetFloat(unused), 1.0f);

    // Without a block nothing changes.
    renderer->ClearCustomProperties();
    target->SetFloat(shininess, 2.0f);
    renderer->ApplyCustomProperties(*target, shader, 0);
    EXPECT_FLOAT_EQ(target->GetFloat(shininess), 2.0f);
    DeleteObject(target);
}
} // namespace
