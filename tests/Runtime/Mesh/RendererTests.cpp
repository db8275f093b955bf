// Renderers' material lists: shared materials as assigned, and the renderer's own instance of a slot's
// material, made once by copying the shared one, which stays untouched.
#include <string>

#include <gtest/gtest.h>

#include "Runtime/GameObjects/GameObject.h"
#include "Runtime/Mesh/Renderer.h"
#include "Runtime/Shaders/FastPropertyName.h"
#include "Runtime/Shaders/Material.h"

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
