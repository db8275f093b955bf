// The renderer bindings of animation curves, through the registry the animation class fills: blend-shape
// weights bound by the channel's stored name hash (a CRC-32 written here bit by bit), the legacy binder's
// blend-shape curves by channel name, material slots, and material properties written into one renderer's
// own property block while the shared material stays as it was, and the sprite a sprite renderer shows.
#include <cstring>
#include <string>

#include <gtest/gtest.h>

#include "Runtime/Animation/Animation.h"
#include "Runtime/Animation/AnimationBinder.h"
#include "Runtime/Animation/AnimationClip.h"
#include "Runtime/Animation/RendererAnimationBindings.h"
#include "Runtime/GameCode/Behaviour.h"
#include "Runtime/GameObjects/GameObject.h"
#include "Runtime/GameObjects/GameObjectServices.h"
#include "Runtime/Mesh/Mesh.h"
#include "Runtime/Mesh/Renderer.h"
#include "Runtime/Mesh/SkinnedMeshRenderer.h"
#include "Runtime/Shaders/FastPropertyName.h"
#include "Runtime/Shaders/Material.h"
#include "Runtime/Sprites/Sprite.h"
#include "Runtime/Sprites/SpriteRenderer.h"
#include "Runtime/Transform/Transform.h"
#include "tests/support/ClassRegistryBuilder.h"
#include "tests/support/LogCapture.h"

namespace
{
// CRC-32, reflected polynomial 0xEDB88320, one bit at a time.
uint32_t BitwiseCrc(const std::string& text)
{
    // The register starts with all bits set and is inverted at the end. For an empty text the loop
    // never runs and the result is ~0xFFFFFFFF = 0, which is the hash the fixture stores for its
    // unnamed channel.
    uint32_t crc = 0xFFFFFFFFu;
    // Read as unsigned char: a signed char above 0x7F would be sign-extended and disturb the upper
    // 24 bits in the xor.
    for (unsigned char c : text)
    {
        crc ^= c;
        // Each step shifts out the lowest bit and folds in the polynomial if that bit was set,
        // which is the bit order the reflected form needs.
        for (int k = 0; k < 8; ++k)
            crc = (crc & 1) ? (crc >> 1) ^ 0xEDB88320u : crc >> 1;
    }
    return ~crc;
}

// Creates an object by its class ID and resets it to its defaults. The class must already be
// registered, so this can be called only after SetUp has built the registry. The tests delete what
// they get from here themselves.
template <class T>
T* NewObject()
{
    auto* object = static_cast<T*>(CreateObjectOfClass(T::kClassID, 0, VORNA_MEMLABEL(BaseObject), kCreateObjectDefault));
    object->Reset();
    return object;
}

// Gives each test one game object with a skinned renderer whose mesh has three blend-shape
// channels: "smile" at 0, "frown" at 1 and the empty name at 2. The tests rely on these positions,
// both in the weight lists and in the property paths.
class RendererAnimationBindingsTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        // The classes come first because everything below is created by class ID or class name.
        // Registering the animation class is also what puts the bindings into the registry the
        // tests query.
        ClassRegistryBuilder()
            .Engine({RegisterClass_GameObject, RegisterClass_Component, RegisterClass_Transform, RegisterClass_Behaviour,
                     RegisterClass_NamedObject, RegisterClass_Material, RegisterClass_Mesh, RegisterClass_Renderer,
                     RegisterClass_MeshRenderer, RegisterClass_SkinnedMeshRenderer, RegisterClass_Motion,
                     RegisterClass_AnimationClip, RegisterClass_Animation, RegisterClass_Sprite,
                     RegisterClass_SpriteRenderer})
            .Build();
        mesh = NewObject<Mesh>();
        mesh->SetVertices(std::vector<Vector3f>{{0, 0, 0}, {1, 0, 0}});
        BlendShapeData& shapes = mesh->GetBlendShapeData();
        shapes.shapes = {{0, 0, false, false}};
        shapes.fullWeights = {100};
        // The stored hashes as a mesh file holds them; the last channel is the empty name's.
        shapes.channels = {{"smile", BitwiseCrc("smile"), 0, 1}, {"frown", BitwiseCrc("frown"), 0, 1}, {"", 0, 0, 1}};
        go = &CreateGameObjectWithComponents("Face", {"Transform"});
        std::string error;
        skinned = static_cast<SkinnedMeshRenderer*>(
            AddComponentUnchecked(*go, SkinnedMeshRenderer::kClassID, nullptr, nullptr, &error));
        // The mesh is assigned before the renderer awakes, so that it wakes with its channels
        // already in place.
        skinned->SetMesh(mesh);
        skinned->AwakeAfterLoad(kInstantiateOrCreateFromCodeAwakeFromLoad);
    }
    void TearDown() override
    {
        // Users go before what they use: the game object takes its renderer with it, then the mesh
        // goes, and the class registry is torn down last, when no object of its classes is left in
        // the fixture.
        DestroyObjectImmediate(go, true);
        DeleteObject(mesh);
        ClassRegistryBuilder::Teardown();
    }

    GameObject* go = nullptr;
    Mesh* mesh = nullptr;
    // Owned by the game object as its component, so TearDown does not delete it separately.
    SkinnedMeshRenderer* skinned = nullptr;
};

TEST_F(RendererAnimationBindingsTest, BlendShapeCurvesBindByTheStoredNameHash)
{
    // The cast comes before the null check on purpose of order only: static_cast keeps a null
    // pointer null, so the assertion still catches a missing binding. The concrete type is needed
    // for MakeBindingFromAttribute and ResolveBinding.
    auto* binding = static_cast<BlendshapePropertyBinding*>(GetGenericBindingRegistry().GetCustomBinding(20));
    ASSERT_NE(binding, nullptr) << "registered by the animation class's start-up";
    EXPECT_EQ(GetGenericBindingRegistry().FindCustomBinding(SkinnedMeshRenderer::kClassID, "blendShape.frown", false), 20);
    EXPECT_EQ(GetGenericBindingRegistry().FindCustomBinding(SkinnedMeshRenderer::kClassID, "blendShape.frown", true), -1);
    EXPECT_EQ(GetGenericBindingRegistry().FindCustomBinding(SkinnedMeshRenderer::kClassID, "m_Enabled", false), -1);

    uint32_t attribute = 0;
    // Binding takes two steps. This one turns the text into a number without seeing a renderer;
    // ResolveBinding then looks for a channel of the given renderer with that stored hash and
    // fills in the bound value.
    ASSERT_TRUE(binding->MakeBindingFromAttribute("blendShape.frown", false, attribute));
    EXPECT_EQ(attribute, BitwiseCrc("frown"));
    BoundGenericValue bound;
    ASSERT_EQ(binding->ResolveBinding(*skinned, attribute, bound), kBindingValueFloat);
    binding->SetFloatValue(bound, 30.0f);
    // The weights hold one entry per channel, and only entry 1, "frown", has changed.
    EXPECT_EQ(skinned->GetBlendShapeWeights(), (std::vector<float>{0, 30, 0}));
    EXPECT_FLOAT_EQ(binding->GetFloatValue(bound), 30.0f);
    EXPECT_EQ(binding->BoundCurveToPropertyPath(bound), "m_BlendShapeWeights.Array.data[1]");

    // The empty channel name hashes to 0 and binds the channel stored with that hash.
    ASSERT_TRUE(binding->MakeBindingFromAttribute("blendShape.", false, attribute));
    EXPECT_EQ(attribute, 0u);
    ASSERT_EQ(binding->ResolveBinding(*skinned, attribute, bound), kBindingValueFloat);
    EXPECT_EQ(binding->BoundCurveToPropertyPath(bound), "m_BlendShapeWeights.Array.data[2]");

    // The first step succeeds for a name no channel has, since it only hashes the text after the
    // prefix. The failure shows up as -1 when the hash is resolved against the mesh.
    ASSERT_TRUE(binding->MakeBindingFromAttribute("blendShape.wink", false, attribute));
    EXPECT_EQ(binding->ResolveBinding(*skinned, attribute, bound), -1) << "no such channel";
    EXPECT_FALSE(binding->MakeBindingFromAttribute("material._Color", false, attribute));

    // The way back from a serialized path to a curve name: index 0 gives the channel's name with
    // the prefix. Index 3 is the first past the three channels, and a path to another array is not
    // a weight; both give an empty string.
    EXPECT_EQ(binding->PropertyPathToAttribute(skinned, "m_BlendShapeWeights.Array.data[0]"), "blendShape.smile");
    EXPECT_EQ(binding->PropertyPathToAttribute(skinned, "m_BlendShapeWeights.Array.data[3]"), "");
    EXPECT_EQ(binding->PropertyPathToAttribute(skinned, "m_Materials.Array.data[0]"), "");

    // A channel index past the mesh's channels is refused by the renderer.
    BoundGenericValue outside = bound;
    // The address field carries the channel index itself as a pointer-sized number, not a real
    // pointer, so 5 stands for channel 5 and must not be dereferenced.
    outside.address = reinterpret_cast<void*>(intptr_t(5));
    outside.target = skinned;
    LogCapture log;
    binding->SetFloatValue(outside, 1.0f);
    EXPECT_TRUE(log.Contains("Array index (5) is out of bounds (size=3)"));
    EXPECT_EQ(skinned->GetBlendShapeWeights(), (std::vector<float>{0, 30, 0}));
}

TEST_F(RendererAnimationBindingsTest, LegacyCurvesFindTheChannelByName)
{
    const BindResult result = BindCurveTarget(SkinnedMeshRenderer::kClassID, *skinned, "blendShape.smile");
    ASSERT_TRUE(result.bound);
    // The bind type packs two values: the low four bits are the kind of target and the bits above
    // them the channel index. "smile" is channel 0 and leaves the upper part 0; "frown" is channel
    // 1, which adds 1 << 4 = 16.
    EXPECT_EQ(result.bindType & 0xF, kBindBlendShape);
    EXPECT_EQ(result.bindType >> 4, 0);
    BoundCurve curve;
    // The result of binding is carried over by hand: the packed type with its channel index, the
    // address, and the renderer that receives the weight.
    curve.bindType = result.bindType;
    curve.targetPtr = result.address;
    curve.targetObject = skinned;
    EXPECT_TRUE(ApplyFloat(curve, 62.5f));
    EXPECT_FLOAT_EQ(skinned->GetBlendShapeWeight(0), 62.5f);

    const BindResult frown = BindCurveTarget(SkinnedMeshRenderer::kClassID, *skinned, "blendShape.frown");
    ASSERT_TRUE(frown.bound);
    EXPECT_EQ(frown.bindType >> 4, 1);
    EXPECT_FALSE(BindCurveTarget(SkinnedMeshRenderer::kClassID, *skinned, "blendShape.wink").bound)
        << "no such channel, and no field of that name";
}

TEST_F(RendererAnimationBindingsTest, MaterialSlotsAndPropertiesOfRenderers)
{
    IAnimationBinding* slotsBase = GetGenericBindingRegistry().GetCustomBinding(21);
    IAnimationBinding* propertiesBase = GetGenericBindingRegistry().GetCustomBinding(22);
    ASSERT_NE(slotsBase, nullptr);
    ASSERT_NE(propertiesBase, nullptr);
    auto* slots = static_cast<RendererAnimationBinding*>(slotsBase);
    auto* properties = static_cast<RendererMaterialAnimationBinding*>(propertiesBase);

    uint32_t attribute = 0;
    // The number in the brackets becomes the attribute as it stands. No renderer is consulted, so
    // a slot that does not exist is still accepted here and matters only when the value is read or
    // written.
    ASSERT_TRUE(slots->MakeBindingFromAttribute("m_Materials.Array.data[2]", true, attribute));
    EXPECT_EQ(attribute, 2u);
    EXPECT_FALSE(slots->MakeBindingFromAttribute("m_Materials.Array.data[2]", false, attribute)) << "a float curve";
    EXPECT_FALSE(slots->MakeBindingFromAttribute("m_Materials.Array.data[-1]", true, attribute));
    EXPECT_FALSE(slots->MakeBindingFromAttribute("m_Materials.Array.data[2", true, attribute));

    // Property attributes: 28 bits of the name's CRC, the component, the colour and whole-float bits.
    struct Case
    {
        const char* text;
        bool binds;
        uint32_t bits;
    };
    // Keeping 28 bits of the hash leaves the top four free for the component number, 0 to 3, and
    // the two flags.
    const uint32_t color = BitwiseCrc("_Color") & 0x0FFFFFFFu;
    // Colour letters and vector letters share the component numbers, and the colour bit tells them
    // apart: ".a" gives 3 << 28 with the bit, ".z" gives 2 << 28 without it. A name without a
    // component gets the whole-float bit instead. A suffix of two letters or an unknown letter is
    // refused, not read as part of the property's name.
    const Case cases[] = {
        {"material._Color.a", true, color | (3u << 28) | kMaterialColorBit},
        {"material._Color.g", true, color | (1u << 28) | kMaterialColorBit},
        {"material._Color.x", true, color},
        {"material._Color.z", true, color | (2u << 28)},
        {"material._Glossiness", true, (BitwiseCrc("_Glossiness") & 0x0FFFFFFFu) | kMaterialFloatBit},
        {"material._Color.rg", false, 0},
        {"material._Color.q", false, 0},
        {"_Color.r", false, 0},
    };
    for (const Case& c : cases)
    {
        // Cleared for each row, so that bits left from the row before cannot pass for this row's
        // result.
        attribute = 0;
        EXPECT_EQ(properties->MakeBindingFromAttribute(c.text, false, attribute), c.binds) << c.text;
        if (c.binds)
        {
            EXPECT_EQ(attribute, c.bits) << c.text;
        }
    }
    EXPECT_FALSE(properties->MakeBindingFromAttribute("material._Color.r", true, attribute)) << "a reference curve";

    // Two renderers sharing a material: a colour curve on one writes only that renderer's block.
    Material* shared = NewObject<Material>();
    const int32_t colorName = InternShaderPropertyName("_Color");
    // Four different components, so that reading the wrong one would show in the values below.
    shared->SetColor(colorName, ColorRGBAf(0.1f, 0.2f, 0.3f, 0.4f));
    Material* other = NewObject<Material>();
    std::string error;
    GameObject& first = CreateGameObjectWithComponents("First", {"Transform"});
    GameObject& second = CreateGameObjectWithComponents("Second", {"Transform"});
    auto* a = static_cast<Renderer*>(AddComponentUnchecked(first, MeshRenderer::kClassID, nullptr, nullptr, &error));
    auto* b = static_cast<Renderer*>(AddComponentUnchecked(second, MeshRenderer::kClassID, nullptr, nullptr, &error));
    a->SetSharedMaterial(0, shared);
    b->SetSharedMaterial(0, shared);
    // Only the first renderer gets a second slot; it has slots 0 and 1, which the slot checks at
    // the end depend on.
    a->SetSharedMaterial(1, other);

    ASSERT_TRUE(properties->MakeBindingFromAttribute("material._Color.a", false, attribute));
    BoundGenericValue onA, onB;
    // One attribute serves both renderers, but it is resolved once for each, because a bound value
    // belongs to the renderer it was resolved against.
    ASSERT_EQ(properties->ResolveBinding(*a, attribute, onA), kBindingValueFloat);
    ASSERT_EQ(properties->ResolveBinding(*b, attribute, onB), kBindingValueFloat);
    EXPECT_FLOAT_EQ(properties->GetFloatValue(onB), 0.4f) << "no block: the first material that has it";
    // Taken before the write, so that the comparison after it shows that changing the block also
    // changes the hash.
    const uint32_t hashBefore = a->GetCustomPropertiesHash();
    properties->SetFloatValue(onA, 0.9f);
    EXPECT_FLOAT_EQ(properties->GetFloatValue(onA), 0.9f);
    EXPECT_NE(a->GetCustomPropertiesHash(), hashBefore);
    EXPECT_FLOAT_EQ(properties->GetFloatValue(onB), 0.4f);
    // The second renderer still has no block: reading its value through the binding fell back to
    // the material without creating one.
    EXPECT_EQ(b->GetCustomProperties(), nullptr);
    EXPECT_EQ(shared->GetColor(colorName), ColorRGBAf(0.1f, 0.2f, 0.3f, 0.4f)) << "the shared material is untouched";
    // The other components of the new entry are 0.
    ASSERT_TRUE(properties->MakeBindingFromAttribute("material._Color.r", false, attribute));
    BoundGenericValue red;
    properties->ResolveBinding(*a, attribute, red);
    // The alpha write created the block's _Color entry, and from then on the block answers for the
    // whole colour. Red therefore reads 0 from the block, not the 0.1 of the shared material.
    EXPECT_FLOAT_EQ(properties->GetFloatValue(red), 0.0f);
    // The same property as a whole float is another shape: refused.
    ASSERT_TRUE(properties->MakeBindingFromAttribute("material._Color", false, attribute));
    BoundGenericValue whole;
    properties->ResolveBinding(*a, attribute, whole);
    LogCapture log;
    // The block already holds _Color as four components, so a write of it as a single float is
    // rejected with a message when the value is set, not when the attribute is made.
    properties->SetFloatValue(whole, 1.0f);
    EXPECT_TRUE(log.Contains("The material property is different from already stored property."));

    // Material slots: only slots the renderer has.
    BoundGenericValue slot1, slot2;
    // The attribute of a slot binding is the slot number, so 1 and 2 can be passed without parsing
    // a path. The renderer has slot 1 but not slot 2.
    slots->ResolveBinding(*a, 1, slot1);
    slots->ResolveBinding(*a, 2, slot2);
    // References pass through the binding as instance IDs, not pointers.
    EXPECT_EQ(slots->GetObjectReferenceValue(slot1), other->GetInstanceID());
    slots->SetObjectReferenceValue(slot1, shared->GetInstanceID());
    EXPECT_EQ(a->GetSharedMaterial(1), shared);
    slots->SetObjectReferenceValue(slot2, other->GetInstanceID());
    EXPECT_EQ(a->GetMaterialCount(), 2) << "the list never grows";
    // The write to the absent slot was dropped, and reading that slot gives 0, the ID that stands
    // for no object.
    EXPECT_EQ(slots->GetObjectReferenceValue(slot2), 0);

    // The renderers go before the materials they refer to.
    DestroyObjectImmediate(&first, true);
    DestroyObjectImmediate(&second, true);
    DeleteObject(shared);
    DeleteObject(other);
}
} // namespace

// "m_Sprite" on an object-reference curve binds a sprite renderer's sprite: the registry finds it for the
// sprite renderer's class only, and the bound value writes and reads the sprite the renderer shows.
TEST_F(RendererAnimationBindingsTest, SpriteCurvesSwitchTheSpriteARendererShows)
{
    GenericBindingRegistry& registry = GetGenericBindingRegistry();
    // The index is looked up, not written as a number, so this test does not depend on where the
    // sprite binding sits in the table.
    const int index = registry.FindCustomBinding(SpriteRenderer::kClassID, "m_Sprite", true);
    ASSERT_GE(index, 0);
    EXPECT_LT(registry.FindCustomBinding(SpriteRenderer::kClassID, "m_Sprite", false), 0) << "a float curve";
    EXPECT_LT(registry.FindCustomBinding(SpriteRenderer::kClassID, "m_Sprite.x", true), 0);
    // Compared with the sprite binding's index instead of -1: what matters is that a mesh renderer
    // never gets this binding.
    EXPECT_NE(registry.FindCustomBinding(MeshRenderer::kClassID, "m_Sprite", true), index);
    auto* sprites = static_cast<SpriteRendererAnimationBinding*>(registry.GetCustomBinding(index));
    ASSERT_NE(sprites, nullptr);

    std::string error;
    GameObject& shown = CreateGameObjectWithComponents("Shown", {"Transform"});
    auto* renderer =
        static_cast<SpriteRenderer*>(AddComponentUnchecked(shown, SpriteRenderer::kClassID, nullptr, nullptr, &error));
    ASSERT_NE(renderer, nullptr) << error;
    Sprite* walk = NewObject<Sprite>();
    Sprite* jump = NewObject<Sprite>();
    uint32_t attribute = 7;
    ASSERT_TRUE(sprites->MakeBindingFromAttribute("m_Sprite", true, attribute));
    BoundGenericValue bound{};
    // A reference binding reports the class of the objects it takes, where the float bindings
    // above report kBindingValueFloat.
    EXPECT_EQ(sprites->ResolveBinding(*renderer, attribute, bound), Sprite::kClassID);
    // A new sprite renderer shows no sprite, which reads as ID 0. Writing 0 further down is the
    // reverse and clears the sprite again.
    EXPECT_EQ(sprites->GetObjectReferenceValue(bound), 0);
    sprites->SetObjectReferenceValue(bound, walk->GetInstanceID());
    EXPECT_EQ(renderer->GetSprite().GetInstanceID(), walk->GetInstanceID());
    // The same bound value is used for the second sprite: it refers to the renderer, not to the
    // sprite shown when it was resolved.
    sprites->SetObjectReferenceValue(bound, jump->GetInstanceID());
    EXPECT_EQ(sprites->GetObjectReferenceValue(bound), jump->GetInstanceID());
    sprites->SetObjectReferenceValue(bound, 0);
    EXPECT_EQ(renderer->GetSprite().GetInstanceID(), 0);
    // The renderer is destroyed before the two sprites; the fixture's own objects are left to
    // TearDown.
    DestroyObjectImmediate(&shown, true);
    DeleteObject(walk);
    DeleteObject(jump);
}
