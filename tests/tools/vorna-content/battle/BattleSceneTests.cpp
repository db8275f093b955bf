// The sample data's battle scene in the engine: booted from the generated data folder as the player boots
// it, the level "Battle" loaded, its figures found with their tags and layers, played by their animators
// step by step, and the events of their clips fired at the times the clips declare.
#include <cmath>
#include <set>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "Runtime/Animation/AnimationClip.h"
#include "Runtime/Animator/Animator.h"
#include "Runtime/BaseClasses/Object.h"
#include "Runtime/Camera/Camera.h"
#include "Runtime/Core/PathNames.h"
#include "Runtime/Files/FileSystem.h"
#include "Runtime/GameCode/CloneObject.h"
#include "Runtime/GameObjects/GameObject.h"
#include "Runtime/LevelLoading/EngineStartup.h"
#include "Runtime/LevelLoading/LevelSteps.h"
#include "Runtime/LevelLoading/PlayerLevelSwitch.h"
#include "Runtime/LevelLoading/PreloadLevelOperation.h"
#include "Runtime/Managers/ManagerLoading.h"
#include "Runtime/Managers/TagRegistry.h"
#include "Runtime/Mesh/Mesh.h"
#include "Runtime/Math/Quaternion.h"
#include "Runtime/Persistence/PathNamePersistentManager.h"
#include "Runtime/Persistence/PersistentManager.h"
#include "Runtime/Persistence/PreloadManager.h"
#include "Runtime/Physics/PhysicsManager.h"
#include "Runtime/Physics/PrimitiveColliders.h"
#include "Runtime/Physics/Rigidbody.h"
#include "Runtime/Player/PlayerStartup.h"
#include "Runtime/Resources/ResourceManager.h"
#include "Runtime/ShaderAssets/Shader.h"
#include "Runtime/GfxDevice/GfxDevice.h"
#include "Runtime/Shaders/Material.h"
#include "Runtime/Shaders/ShaderConversion.h"
#include "Runtime/Shaders/ShaderErrors.h"
#include "Runtime/Shaders/ShaderTags.h"
#include "Runtime/Velquin/ParsedShader.h"
#include "Runtime/Shaders/RuntimeShader.h"
#include "Runtime/Sprites/Sprite.h"
#include "Runtime/Sprites/SpriteRenderer.h"
#include "Runtime/Textures/Texture2D.h"
#include "Runtime/Transform/Transform.h"
#include "Platform/Host/SystemInfo.h"
#include "tests/support/TestFolders.h"

namespace
{
std::vector<GameObject*> GameObjectsNamed(const std::string& name)
{
    std::vector<Object*> objects;
    FindObjectsOfType(GameObject::kClassID, &objects, true);
    std::vector<GameObject*> found;
    for (Object* object : objects)
        if (name == object->GetName())
            found.push_back(static_cast<GameObject*>(object));
    return found;
}

Transform* ChildNamed(Transform& parent, const std::string& path)
{
    Transform* at = &parent;
    size_t start = 0;
    while (at != nullptr && start <= path.size())
    {
        const size_t end = std::min(path.find('/', start), path.size());
        const std::string name = path.substr(start, end - start);
        Transform* next = nullptr;
        for (int i = 0; i < at->GetChildrenCount(); ++i)
            if (name == at->GetChild(i)->GetGameObjectPtr()->GetName())
                next = at->GetChild(i);
        at = next;
        start = end + 1;
    }
    return at;
}

// The events fired while a test steps an animator: the firing animator, the clock, the event.
struct FiredEvent
{
    const Component* source;
    double time;
    std::string function;
    int32_t number;
};
std::vector<FiredEvent> gFired;
double gClock = 0.0;

void RecordEvent(AnimationEvent& event, AnimationState*, Component& target)
{
    gFired.push_back({&target, gClock, event.functionName, event.intParameter});
}

class BattleSceneTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        InstallPlayerEngineFunctions();
        InitializeObjectRegistries();
        ASSERT_TRUE(InitializeEngineNoGraphics());
        CreatePathNamePersistentManager(2);
        SetCurrentDirectory(VORNA_TEST_DATA_FOLDER);
        GetPersistentManager()->SetPathRemap("library/vorna default resources",
                                             JoinPath(VORNA_TEST_DATA_FOLDER, "vorna default resources"));
        ASSERT_EQ(PreloadGlobalManagers("mainData"), "");
        ASSERT_EQ(PlayerLoadGlobalManagers("mainData"), "");
        ASSERT_TRUE(InitializeEngineGraphics());
        PreloadLevelOperation* first =
            PreloadLevelOperation::LoadLevel("mainData", "sharedassets0.assets", 0, kLoadMainData, true);
        GetPreloadManager().WaitForAllAsyncOperationsToComplete();
        first->Release();
        PreloadLevelOperation* battle = LoadLevelAsync("Battle", -1, false, false);
        ASSERT_NE(battle, nullptr);
        const double end = GetMonotonicSeconds() + 10.0;
        while (!battle->IsDone() && GetMonotonicSeconds() < end)
            GetPreloadManager().UpdatePreloading();
        ASSERT_TRUE(battle->IsDone());
        battle->Release();
        gFired.clear();
        gClock = 0.0;
    }
    void TearDown() override
    {
        SetAnimationEventCall(nullptr);
        GetLevelLoadState() = LevelLoadState();
        ReleasePreloadManager();
        CleanupEngine();
        CleanupPersistentManager();
        CleanupObjectRegistries();
    }

    static Animator* BodyAnimator(const std::string& figure)
    {
        const std::vector<GameObject*> found = GameObjectsNamed(figure);
        if (found.size() != 1)
            return nullptr;
        Transform* body = ChildNamed(found[0]->GetTransform(), "Body");
        return body == nullptr ? nullptr
                               : static_cast<Animator*>(body->GetGameObjectPtr()->QueryComponentByClassID(Animator::kClassID));
    }
};

// What the render loop reads of a shader's first pass, from its text as loaded: its queue tag, its blend
// factors and its depth writes.
struct PassOrder
{
    bool parsed = false;
    std::string queue;
    int blendSource = -1, blendDestination = -1, depthWrite = -1, depthTest = -1;
};
PassOrder FirstPassOf(const Shader& shader)
{
    PassOrder order;
    const std::string& text = shader.GetScriptBytes();
    Velquin::ShaderErrors errors;
    const std::unique_ptr<Velquin::ParserShader> parsed = Velquin::ParseShader(text.data(), text.size(), kGfxRendererOpenGLES30, errors);
    if (parsed == nullptr || parsed->subShaders.empty() || parsed->subShaders[0]->passes.empty() ||
        parsed->subShaders[0]->passes[0]->passKind != Velquin::kParserPassNormal)
        return order;
    const Velquin::ParserSubShader& sub = *parsed->subShaders[0];
    const auto queue = sub.tags.find(Velquin::GetShaderTagID("Queue"));
    order.queue = queue != sub.tags.end() ? Velquin::GetShaderTagName(queue->second) : "";
    const auto& state = static_cast<const Velquin::ParserPass&>(*sub.passes[0]).state;
    order.blendSource = int(state.blendSource.value);
    order.blendDestination = int(state.blendDestination.value);
    order.depthWrite = int(state.zWrite.value);
    order.depthTest = int(state.zTest.value);
    order.parsed = true;
    return order;
}

// The suffixes of the backdrop's strips and their fills, the one before the stage's start first.
std::vector<std::string> StripSuffixes()
{
    std::vector<std::string> suffixes = {"Before", ""};
    for (int i = 1; i <= 13; ++i)
        suffixes.push_back(std::to_string(i));
    return suffixes;
}

// A sprite's texture's pixels, rows from the bottom, with its size; false without a readable texture.
bool ReadSpriteTexels(const Sprite& sprite, int32_t& width, int32_t& height, std::vector<ColorRGBA32>& texels)
{
    Texture2D* texture = sprite.m_RD.texture.Get();
    if (texture == nullptr)
        return false;
    width = texture->GetDataWidth(), height = texture->GetDataHeight();
    texels.assign(size_t(width) * size_t(height), ColorRGBA32());
    return texture->GetPixels32(0, texels.data());
}

// A fill's material: one colour, opaque, written to depth and drawn in the geometry queue.
void ExpectOpaqueFillMaterial(const Material& material)
{
    ASSERT_NE(material.GetShader(), nullptr);
    EXPECT_STREQ(material.GetShader()->GetName(), "Unlit/Color");
    const PassOrder order = FirstPassOf(*material.GetShader());
    ASSERT_TRUE(order.parsed);
    EXPECT_EQ(order.queue, "Geometry");
    EXPECT_NE(order.depthWrite, 0);
    EXPECT_TRUE(order.blendSource == -1 || (order.blendSource == kBlendOne && order.blendDestination == kBlendZero));
}

// The angle about z of a rotation that turns only about z, in degrees.
double AngleAboutZ(const Quaternionf& q) { return 2.0 * std::atan2(double(q.z), double(q.w)) * 180.0 / M_PI; }

TEST_F(BattleSceneTest, TheBattleStageHoldsItsFiguresWithTheirTagsLayersAndBodies)
{
    ASSERT_EQ(GameObjectsNamed("BattleCamera").size(), 1u);
    EXPECT_EQ(GameObjectsNamed("BattleCamera")[0]->GetTag(), StringToTag("MainCamera"));
    ASSERT_EQ(GameObjectsNamed("BattleFarCamera").size(), 1u);
    EXPECT_EQ(GameObjectsNamed("BattleFarCamera")[0]->GetTransform().GetLocalPosition(), Vector3f(3.2f, -146.0f, -33.0f));
    // The tags and layers came from mainData's tag manager.
    EXPECT_EQ(StringToTag("Enemy"), 20000);
    EXPECT_EQ(StringToTag("Boss"), 20001);
    EXPECT_EQ(NameToLayer("Hero"), 12);
    EXPECT_EQ(NameToLayer("EnemyHit"), 9);
    const struct
    {
        const char* name;
        const char* tag;
        uint32_t layer;
        float x;
    } figures[] = {{"Battle Showcase Hero", "Untagged", 12, 2.0f},
                   {"Battle Slime", "Untagged", 10, 4.6f},
                   {"Battle Bat", "Untagged", 10, 5.8f},
                   {"Battle Brute", "Untagged", 10, 8.0f},
                   {"Battle Boss", "Untagged", 10, 11.3f}};
    for (const auto& figure : figures)
    {
        const std::vector<GameObject*> found = GameObjectsNamed(figure.name);
        ASSERT_EQ(found.size(), 1u) << figure.name;
        EXPECT_EQ(found[0]->GetTag(), StringToTag(figure.tag)) << figure.name;
        EXPECT_EQ(found[0]->GetLayer(), figure.layer) << figure.name;
        EXPECT_FLOAT_EQ(found[0]->GetTransform().GetPosition().x, figure.x) << figure.name;
        auto* body = static_cast<Rigidbody*>(found[0]->QueryComponentByClassID(Rigidbody::kClassID));
        ASSERT_NE(body, nullptr) << figure.name;
        EXPECT_TRUE(body->GetIsKinematic()) << figure.name;
        EXPECT_NE(BodyAnimator(figure.name), nullptr) << figure.name;
    }
    // The battle screen's panels: the HUD, the controls, and the hidden speech bubble and versus gauge.
    const std::vector<GameObject*> ui = GameObjectsNamed("BattleUI");
    ASSERT_EQ(ui.size(), 1u);
    for (const char* path : {"HpBar/Fill", "SpBar/Fill", "Controls/Combo/Count", "Controls/Combo/Badge", "Controls/Joystick/Knob",
                             "Controls/Attack", "Controls/Jump", "Controls/Dash", "Controls/Skills/PanelA", "Controls/Skills/PanelB",
                             "Controls/Skills/Slot1/Icon", "Controls/Skills/Slot1/CoolDown", "Controls/Skills/Slot1/Frame",
                             "Controls/Skills/Slot4/CoolDown", "SpeechBubble/Label", "VersusGauge/Fill", "VersusGauge/Label", "VersusGauge/Level", "VersusGauge/Icon"})
        EXPECT_NE(ChildNamed(ui[0]->GetTransform(), path), nullptr) << path;
    for (const char* path : {"SpeechBubble", "VersusGauge"})
    {
        Transform* hidden = ChildNamed(ui[0]->GetTransform(), path);
        ASSERT_NE(hidden, nullptr) << path;
        EXPECT_FALSE(hidden->GetGameObjectPtr()->IsActive()) << path;
    }
    Transform* combo = ChildNamed(ui[0]->GetTransform(), "Controls/Combo");
    ASSERT_NE(combo, nullptr);
    EXPECT_TRUE(combo->GetGameObjectPtr()->IsActive());
    EXPECT_FALSE(ChildNamed(*combo, "Badge")->GetGameObjectPtr()->IsActive());
    // The physics manager's matrix: hitboxes meet only the other side, the two sides pass each other.
    PhysicsManager* physics = GetPhysicsManager();
    ASSERT_NE(physics, nullptr);
    const std::vector<uint32_t>& matrix = physics->GetLayerCollisionMatrix();
    EXPECT_EQ(matrix[11], 1u << 10);
    EXPECT_EQ(matrix[9], 1u << 12);
    EXPECT_EQ(matrix[12] & (1u << 10), 0u);
    EXPECT_NE(matrix[12] & (1u << 9), 0u);
    EXPECT_NE(matrix[0] & (1u << 12), 0u);
}

// Every stage backdrop's "Sky" is drawn without blending and without its texture, its "Horizon" blended over
// it. Unblended and flat, the sky's pixels are what blending its textured colour gave only where its picture
// is opaque white and its tint opaque: so every texel its mesh reaches with filtering (its texture
// coordinates' box and one texel about it) is 255 255 255 255, and its tint's alpha is 1. And the sky must still be drawn first: the geometry queue goes before the transparent one (so the sky is
// its prefab's only renderer there) and writes no depth, and the sky is the prefab's farthest layer.
TEST_F(BattleSceneTest, EveryBackdropsSkyIsOpaqueAndDrawnFirstUnblendedItsHorizonBlended)
{
    ResourceManager* resources = GetResourceManagerInstance();
    ASSERT_NE(resources, nullptr);
    const std::string prefix = "battle/backdrop";
    int backdrops = 0, overClears = 0;
    float skyFoot = 0.0f, horizonTop = 0.0f;
    std::vector<float> horizonTops, clearSkyFeet;
    const ResourceManager::Range all = resources->GetContainerRange();
    for (auto it = all.first; it != all.second; ++it)
    {
        if (it->first.compare(0, prefix.size(), prefix) != 0)
            continue;
        SCOPED_TRACE(it->first);
        Object* object = it->second.Get();
        ASSERT_NE(object, nullptr);
        if (!object->IsDerivedFrom(GameObject::kClassID))
            continue;
        ++backdrops;
        Transform& root = static_cast<GameObject*>(object)->GetTransform();
        struct Layer
        {
            const char* name;
            bool opaque;
        };
        float skyDepth = 0.0f;
        // The meadow's backdrop is drawn over the backdrop camera's clear, of its lower tone: no Horizon, its
        // sky down to where the others' Horizon begins.
        const bool overClear = it->first == "battle/backdropmeadow";
        for (const Layer& layer : {Layer{"Sky", true}, Layer{"Horizon", false}})
        {
            SCOPED_TRACE(layer.name);
            Transform* child = ChildNamed(root, layer.name);
            if (overClear && !layer.opaque)
            {
                EXPECT_EQ(child, nullptr);
                continue;
            }
            ASSERT_NE(child, nullptr);
            {
                // The layer's foot and top in the backdrop's space: the sprite's mesh, scaled and placed.
                auto* drawn = static_cast<SpriteRenderer*>(child->GetGameObjectPtr()->QueryComponentByClassID(SpriteRenderer::kClassID));
                Sprite* sprite = drawn != nullptr ? drawn->GetSprite().Get() : nullptr;
                ASSERT_NE(sprite, nullptr);
                float lowest = 1e9f, highest = -1e9f;
                for (const SpriteVertex& vertex : sprite->m_RD.vertices)
                    lowest = std::min(lowest, vertex.pos.y), highest = std::max(highest, vertex.pos.y);
                const float y = child->GetLocalPosition().y, scale = child->GetLocalScale().y;
                if (layer.opaque)
                    skyFoot = y + lowest * scale;
                else
                    horizonTop = y + highest * scale;
            }
            auto* renderer = static_cast<SpriteRenderer*>(child->GetGameObjectPtr()->QueryComponentByClassID(SpriteRenderer::kClassID));
            ASSERT_NE(renderer, nullptr);
            ASSERT_EQ(renderer->GetMaterialCount(), 1);
            Material* material = renderer->GetMaterial(0).Get();
            ASSERT_NE(material, nullptr);
            Shader* shader = material->GetShader();
            ASSERT_NE(shader, nullptr);
            const PassOrder order = FirstPassOf(*shader);
            ASSERT_TRUE(order.parsed);
            EXPECT_EQ(order.depthWrite, 0);
            if (layer.opaque)
            {
                EXPECT_STREQ(shader->GetName(), "Sprites/Flat");
                EXPECT_EQ(order.depthTest, kFuncAlways) << "over its camera's cleared depth";
                EXPECT_EQ(order.queue, "Geometry");
                EXPECT_EQ(order.blendSource, kBlendOne);
                EXPECT_EQ(order.blendDestination, kBlendZero);
                EXPECT_EQ(renderer->GetColor().a, 1.0f);
                skyDepth = child->GetPosition().z;
                Sprite* sprite = renderer->GetSprite().Get();
                ASSERT_NE(sprite, nullptr);
                int32_t w = 0, h = 0;
                std::vector<ColorRGBA32> texels;
                ASSERT_TRUE(ReadSpriteTexels(*sprite, w, h, texels));
                ASSERT_FALSE(sprite->m_RD.vertices.empty());
                float u0 = 1.0f, v0 = 1.0f, u1 = 0.0f, v1 = 0.0f;
                for (const SpriteVertex& vertex : sprite->m_RD.vertices)
                {
                    u0 = std::min(u0, vertex.uv.x), u1 = std::max(u1, vertex.uv.x);
                    v0 = std::min(v0, vertex.uv.y), v1 = std::max(v1, vertex.uv.y);
                }
                const int32_t x0 = std::max(int32_t(std::floor(u0 * w)) - 1, 0), x1 = std::min(int32_t(std::ceil(u1 * w)) + 1, w);
                const int32_t y0 = std::max(int32_t(std::floor(v0 * h)) - 1, 0), y1 = std::min(int32_t(std::ceil(v1 * h)) + 1, h);
                ASSERT_LT(x0, x1);
                ASSERT_LT(y0, y1);
                int translucent = 0;
                for (int32_t y = y0; y < y1; ++y)
                    for (int32_t x = x0; x < x1; ++x)
                    {
                        const ColorRGBA32 t = texels[size_t(y) * size_t(w) + size_t(x)];
                        translucent += (t.r & t.g & t.b & t.a) != 255 ? 1 : 0;
                    }
                EXPECT_EQ(translucent, 0) << "texels " << x0 << "-" << x1 << " x " << y0 << "-" << y1 << " of " << w << " x " << h;
            }
            else
            {
                EXPECT_EQ(order.queue, "Transparent");
                EXPECT_EQ(order.blendSource, kBlendSrcAlpha);
                EXPECT_EQ(order.blendDestination, kBlendOneMinusSrcAlpha);
                EXPECT_LT(child->GetPosition().z, skyDepth) << "in front of the sky";
            }
        }
        if (overClear)
            ++overClears, clearSkyFeet.push_back(skyFoot);
        else
            horizonTops.push_back(horizonTop);
        // Nothing else of the backdrop in the geometry queue, nothing behind the sky.
        std::vector<SpriteRenderer*> renderers;
        std::vector<Transform*> open{&root};
        while (!open.empty())
        {
            Transform* at = open.back();
            open.pop_back();
            for (int i = 0; i < at->GetChildrenCount(); ++i)
                open.push_back(at->GetChild(i));
            if (auto* r = static_cast<SpriteRenderer*>(at->GetGameObjectPtr()->QueryComponentByClassID(SpriteRenderer::kClassID)))
            {
                const bool sky = std::string(at->GetGameObjectPtr()->GetName()) == "Sky";
                Material* material = r->GetMaterial(0).Get();
                ASSERT_NE(material, nullptr);
                ASSERT_NE(material->GetShader(), nullptr);
                if (!sky)
                {
                    EXPECT_EQ(FirstPassOf(*material->GetShader()).queue, "Transparent") << at->GetGameObjectPtr()->GetName();
                    EXPECT_LT(at->GetPosition().z, skyDepth) << at->GetGameObjectPtr()->GetName();
                }
            }
        }
    }
    EXPECT_EQ(backdrops, 11) << "the plain backdrop and the ten sceneries'";
    EXPECT_EQ(overClears, 1) << "the meadow's";
    ASSERT_FALSE(horizonTops.empty());
    for (float top : horizonTops)
        EXPECT_FLOAT_EQ(top, horizonTops[0]) << "every Horizon begins at one height";
    for (float foot : clearSkyFeet)
        EXPECT_FLOAT_EQ(foot, horizonTops[0]) << "the sky over the clear ends where a Horizon would begin";
    // The sky's pass tests no depth: it is drawn first by the backdrop camera, which clears colour and depth.
    const std::vector<GameObject*> camera = GameObjectsNamed("BackdropCamera");
    ASSERT_EQ(camera.size(), 1u);
    auto* backdropCamera = static_cast<Camera*>(camera[0]->QueryComponentByClassID(Camera::kClassID));
    ASSERT_NE(backdropCamera, nullptr);
    EXPECT_EQ(backdropCamera->GetClearFlags(), 2) << "a solid colour and the depth";
}

// The one-coloured fills over the stage's ground and hills strips stand in for the strips' own fragments
// behind them (drawn first with depth, they hide those from the depth test), so they must draw what the strips
// drew there: every texel of the strip that a pixel under the fill samples with filtering (the fill's rectangle
// in the strip's texture coordinates and one texel about it) is opaque and of the fill's colour, the strip's
// tint is white, and the fill lies inside the strip, in front of it and behind the next nearer layer (the
// ground in front of the hills; the figures, at depth 0, in front of the ground). Its pass writes depth,
// unblended, in the geometry queue, which is drawn before the strips.
// The untinted sprite shader reads neither the renderer's colour nor the material's, so only sprites drawn
// white may use it: every battle sprite in it has both colours opaque white, and it blends as the default
// material does (the same queue, blend and depth), so the backdrop's pieces, the sun, the cloud and every
// strip, which use it, are drawn as before and in the same order.
TEST_F(BattleSceneTest, OnlyWhiteSpritesTakeTheUntintedShaderAmongThemTheBackdropsPieces)
{
    const int32_t colorName = InternShaderPropertyName("_Color");
    std::vector<Object*> objects;
    FindObjectsOfType(SpriteRenderer::kClassID, &objects, true);
    std::set<std::string> untinted;
    const Shader* defaultShader = nullptr;
    for (Object* object : objects)
    {
        auto* renderer = static_cast<SpriteRenderer*>(object);
        const std::string name = renderer->GetGameObjectPtr() != nullptr ? renderer->GetGameObjectPtr()->GetName() : "";
        SCOPED_TRACE(name);
        Material* material = renderer->GetMaterialCount() == 1 ? renderer->GetMaterial(0).Get() : nullptr;
        Shader* shader = material != nullptr ? material->GetShader() : nullptr;
        if (shader == nullptr)
            continue;
        if (std::string(shader->GetName()) == "Sprites/Default")
            defaultShader = shader;
        if (std::string(shader->GetName()) != "Sprites/Untinted")
            continue;
        untinted.insert(name);
        const ColorRGBAf colour = renderer->GetColor(), tint = material->GetColor(colorName);
        EXPECT_EQ(colour.r, 1.0f); EXPECT_EQ(colour.g, 1.0f); EXPECT_EQ(colour.b, 1.0f); EXPECT_EQ(colour.a, 1.0f);
        EXPECT_EQ(tint.r, 1.0f); EXPECT_EQ(tint.g, 1.0f); EXPECT_EQ(tint.b, 1.0f); EXPECT_EQ(tint.a, 1.0f);
        const PassOrder order = FirstPassOf(*shader);
        ASSERT_TRUE(order.parsed);
        EXPECT_EQ(order.queue, "Transparent");
        EXPECT_EQ(order.blendSource, kBlendSrcAlpha);
        EXPECT_EQ(order.blendDestination, kBlendOneMinusSrcAlpha);
        EXPECT_EQ(order.depthWrite, 0);
    }
    ASSERT_NE(defaultShader, nullptr) << "the figures' default sprite material";
    const PassOrder before = FirstPassOf(*defaultShader);
    ASSERT_TRUE(before.parsed);
    EXPECT_EQ(before.queue, "Transparent");
    EXPECT_EQ(before.blendSource, kBlendSrcAlpha);
    EXPECT_EQ(before.blendDestination, kBlendOneMinusSrcAlpha);
    EXPECT_EQ(before.depthWrite, 0);
    std::vector<std::string> pieces = {"Sun", "Cloud"};
    for (const std::string suffix : {"Before", "", "1", "2", "3", "4", "5", "6", "7", "8", "9", "10", "11", "12", "13"})
        for (const char* strip : {"Mountains", "Hills", "Ground"})
            pieces.push_back(strip + suffix);
    for (const std::string& piece : pieces)
        EXPECT_EQ(untinted.count(piece), 1u) << piece;
    EXPECT_EQ(untinted.size(), pieces.size());
}

TEST_F(BattleSceneTest, TheStripFillsCoverOnlyTheirStripsFillTexelsBetweenTheirStripAndTheNextLayer)
{
    const int32_t colorName = InternShaderPropertyName("_Color");
    const std::vector<std::string> suffixes = StripSuffixes();
    // The world rectangle of a sprite renderer's mesh and its depth.
    struct Placed
    {
        SpriteRenderer* renderer = nullptr;
        Transform* transform = nullptr;
        float x0 = 0, y0 = 0, x1 = 0, y1 = 0, z = 0;
    };
    auto place = [](const std::string& name) {
        Placed p;
        const std::vector<GameObject*> found = GameObjectsNamed(name);
        if (found.size() != 1)
            return p;
        p.transform = &found[0]->GetTransform();
        p.renderer = static_cast<SpriteRenderer*>(found[0]->QueryComponentByClassID(SpriteRenderer::kClassID));
        Sprite* sprite = p.renderer != nullptr ? p.renderer->GetSprite().Get() : nullptr;
        if (sprite == nullptr || sprite->m_RD.vertices.empty())
        {
            p.renderer = nullptr;
            return p;
        }
        p.x0 = p.y0 = 1e9f, p.x1 = p.y1 = -1e9f;
        for (const SpriteVertex& v : sprite->m_RD.vertices)
        {
            const Vector3f w = p.transform->TransformPoint(v.pos);
            p.x0 = std::min(p.x0, w.x), p.x1 = std::max(p.x1, w.x), p.y0 = std::min(p.y0, w.y), p.y1 = std::max(p.y1, w.y);
            p.z = w.z;
        }
        return p;
    };
    int fills = 0;
    for (const std::string& suffix : suffixes)
        for (const char* strip : {"Ground", "Hills"})
        {
            SCOPED_TRACE(std::string(strip) + suffix);
            const Placed fill = place(std::string(strip) + "Fill" + suffix), under = place(strip + suffix);
            ASSERT_NE(fill.renderer, nullptr);
            ASSERT_NE(under.renderer, nullptr);
            ++fills;
            Material* material = fill.renderer->GetMaterial(0).Get();
            ASSERT_NE(material, nullptr);
            ExpectOpaqueFillMaterial(*material);
            EXPECT_EQ(under.renderer->GetColor(), ColorRGBAf(1, 1, 1, 1));
            // Inside the strip, in front of it by a little, behind the next layer. The hills' fill reaches on
            // below their foot, down behind the ground's opaque rectangle: to its top at least, so no row of
            // pixels between the two shows what lies behind them (the ground's top is a little below the
            // hills' foot), and no lower than its foot.
            EXPECT_GE(fill.x0, under.x0 - 1e-3f);
            EXPECT_LE(fill.x1, under.x1 + 1e-3f);
            if (std::string(strip) == "Hills")
            {
                const Placed ground = place("Ground" + suffix);
                ASSERT_NE(ground.renderer, nullptr);
                EXPECT_LE(fill.y0, ground.y1 - 0.05f) << "the fill reaches behind the ground's top";
                EXPECT_GT(fill.y0, ground.y0);
                EXPECT_GE(fill.x0, ground.x0 - 1e-3f);
                EXPECT_LE(fill.x1, ground.x1 + 1e-3f);
            }
            else
                EXPECT_GE(fill.y0, under.y0 - 1e-3f);
            EXPECT_LE(fill.y1, under.y1);
            EXPECT_LT(fill.z, under.z);
            const float nearer = std::string(strip) == "Hills" ? place("Ground" + suffix).z : 0.0f;
            EXPECT_GT(fill.z, nearer);
            // The strip's texels under the fill, through the strip's own mapping of its mesh to its texture.
            Sprite* sprite = under.renderer->GetSprite().Get();
            int32_t w = 0, h = 0;
            std::vector<ColorRGBA32> texels;
            ASSERT_TRUE(ReadSpriteTexels(*sprite, w, h, texels));
            float px0 = 1e9f, px1 = -1e9f, py0 = 1e9f, py1 = -1e9f, u0 = 1, u1 = 0, v0 = 1, v1 = 0;
            for (const SpriteVertex& v : sprite->m_RD.vertices)
            {
                px0 = std::min(px0, v.pos.x), px1 = std::max(px1, v.pos.x), py0 = std::min(py0, v.pos.y), py1 = std::max(py1, v.pos.y);
                u0 = std::min(u0, v.uv.x), u1 = std::max(u1, v.uv.x), v0 = std::min(v0, v.uv.y), v1 = std::max(v1, v.uv.y);
            }
            ASSERT_LT(px0, px1);
            ASSERT_LT(py0, py1);
            // The fill's part over the strip (below the hills' foot the ground hides it).
            const Vector3f a =
                under.transform->InverseTransformPoint(Vector3f(fill.x0, std::max(fill.y0, under.y0), under.z));
            const Vector3f b = under.transform->InverseTransformPoint(Vector3f(fill.x1, fill.y1, under.z));
            const float fu0 = u0 + (std::min(a.x, b.x) - px0) / (px1 - px0) * (u1 - u0);
            const float fu1 = u0 + (std::max(a.x, b.x) - px0) / (px1 - px0) * (u1 - u0);
            const float fv0 = v0 + (std::min(a.y, b.y) - py0) / (py1 - py0) * (v1 - v0);
            const float fv1 = v0 + (std::max(a.y, b.y) - py0) / (py1 - py0) * (v1 - v0);
            // The texels bilinear filtering reads for points from u0 to u1 (in texels): from the one below u0 - 0.5
            // to the one above u1 - 0.5 (the atlas clamps at its sides).
            const int32_t x0 = std::max(int32_t(std::floor(fu0 * w - 0.5f)), 0);
            const int32_t x1 = std::min(int32_t(std::floor(fu1 * w - 0.5f)) + 2, w);
            const int32_t y0 = std::max(int32_t(std::floor(fv0 * h - 0.5f)), 0);
            const int32_t y1 = std::min(int32_t(std::floor(fv1 * h - 0.5f)) + 2, h);
            ASSERT_LT(x0, x1);
            ASSERT_LT(y0, y1);
            const ColorRGBAf c = material->GetColor(colorName);
            const ColorRGBA32 want(uint8_t(std::lround(c.r * 255.0f)), uint8_t(std::lround(c.g * 255.0f)),
                                   uint8_t(std::lround(c.b * 255.0f)), uint8_t(std::lround(c.a * 255.0f)));
            EXPECT_EQ(want.a, 255);
            int other = 0;
            for (int32_t y = y0; y < y1; ++y)
                for (int32_t x = x0; x < x1; ++x)
                {
                    const ColorRGBA32 t = texels[size_t(y) * size_t(w) + size_t(x)];
                    other += (t.r != want.r || t.g != want.g || t.b != want.b || t.a != 255) ? 1 : 0;
                }
            EXPECT_EQ(other, 0) << "texels " << x0 << "-" << x1 << " x " << y0 << "-" << y1 << " of " << w << " x " << h;
        }
    EXPECT_EQ(fills, 30);
    // The hills' fills meet at the strips' joins: there the row between the ground's top and the hills' foot
    // has nothing else in front of the mountains (on a screen of 3 pixels a point it showed their blue as a
    // dash at every join).
    for (size_t k = 0; k + 1 < suffixes.size(); ++k)
    {
        SCOPED_TRACE("HillsFill" + suffixes[k] + " to HillsFill" + suffixes[k + 1]);
        const Placed left = place("HillsFill" + suffixes[k]), right = place("HillsFill" + suffixes[k + 1]);
        ASSERT_NE(left.renderer, nullptr);
        ASSERT_NE(right.renderer, nullptr);
        EXPECT_GE(left.x1, right.x0 - 1e-3f);
    }
}

// The mountains' and the hills' inside fills: each stands where its strip stands (the same place across and up,
// the same scale), a little in front of it and behind the next layer, drawn opaque in the geometry queue in
// one colour, and every texel of its strip's picture under its mesh (at each triangle's centroid and at points
// two thirds of the way from it to each corner, through the fill sprite's own mapping to the atlas's pixels) is of
// that colour, byte for byte.
TEST_F(BattleSceneTest, TheInsideFillsStandOnTheirStripsInTheirPicturesFillColour)
{
    const int32_t colorName = InternShaderPropertyName("_Color");
    const std::vector<std::string> suffixes = StripSuffixes();
    struct Layer
    {
        const char* fill;
        const char* strip;
        const char* next;
    };
    int fills = 0;
    for (const std::string& suffix : suffixes)
        for (const Layer& layer :
             {Layer{"MountainsFill", "Mountains", "Hills"}, Layer{"HillsTopFill", "Hills", "Ground"}})
        {
            SCOPED_TRACE(layer.fill + suffix);
            const std::vector<GameObject*> fill = GameObjectsNamed(layer.fill + suffix);
            const std::vector<GameObject*> strip = GameObjectsNamed(layer.strip + suffix);
            const std::vector<GameObject*> next = GameObjectsNamed(layer.next + suffix);
            ASSERT_EQ(fill.size(), 1u);
            ASSERT_EQ(strip.size(), 1u);
            ASSERT_EQ(next.size(), 1u);
            const Transform &ft = fill[0]->GetTransform(), &st = strip[0]->GetTransform();
            EXPECT_EQ(ft.GetLocalPosition().x, st.GetLocalPosition().x);
            EXPECT_EQ(ft.GetLocalPosition().y, st.GetLocalPosition().y);
            EXPECT_EQ(ft.GetLocalScale(), st.GetLocalScale());
            EXPECT_LT(ft.GetLocalPosition().z, st.GetLocalPosition().z);
            EXPECT_GT(ft.GetLocalPosition().z, next[0]->GetTransform().GetLocalPosition().z);
            auto* renderer = static_cast<SpriteRenderer*>(fill[0]->QueryComponentByClassID(SpriteRenderer::kClassID));
            ASSERT_NE(renderer, nullptr);
            Material* material = renderer->GetMaterial(0).Get();
            ASSERT_NE(material, nullptr);
            ExpectOpaqueFillMaterial(*material);
            Sprite* sprite = renderer->GetSprite().Get();
            ASSERT_NE(sprite, nullptr);
            int32_t w = 0, h = 0;
            std::vector<ColorRGBA32> texels;
            ASSERT_TRUE(ReadSpriteTexels(*sprite, w, h, texels));
            const ColorRGBAf c = material->GetColor(colorName);
            const ColorRGBA32 want(uint8_t(std::lround(c.r * 255.0f)), uint8_t(std::lround(c.g * 255.0f)),
                                   uint8_t(std::lround(c.b * 255.0f)), 255);
            const std::vector<SpriteVertex>& v = sprite->m_RD.vertices;
            const std::vector<uint16_t>& t = sprite->m_RD.indices;
            ASSERT_FALSE(t.empty());
            const Vector4f& map = sprite->m_RD.uvTransform;
            int other = 0, read = 0;
            for (size_t k = 0; k + 2 < t.size(); k += 3)
            {
                const Vector3f &a = v[t[k]].pos, &b = v[t[k + 1]].pos, &cc = v[t[k + 2]].pos;
                const Vector3f centre = (a + b + cc) / 3.0f;
                for (const Vector3f& p :
                     {centre, centre + (a - centre) * (2.0f / 3.0f), centre + (b - centre) * (2.0f / 3.0f),
                      centre + (cc - centre) * (2.0f / 3.0f)})
                {
                    const int32_t x = int32_t(std::floor(p.x * map.x + map.y)),
                                  y = int32_t(std::floor(p.y * map.z + map.w));
                    ASSERT_TRUE(x >= 0 && x < w && y >= 0 && y < h) << x << " " << y;
                    const ColorRGBA32 texel = texels[size_t(y) * size_t(w) + size_t(x)];
                    other += (texel.r != want.r || texel.g != want.g || texel.b != want.b || texel.a != 255) ? 1 : 0;
                    ++read;
                }
            }
            EXPECT_EQ(other, 0) << "of " << read;
            ++fills;
        }
    EXPECT_EQ(fills, 30);
}

// The ground strips' meshes leave out what their fills always cover: every point of a ground strip's
// rectangle that its mesh does not reach (sampled on a grid of 64 x 32 cell centres over the strip's own
// rectangle, through its transform) lies inside that strip's fill, at least a screen pixel of the battle's
// camera (10 units over 640 pixels) from the fill's edges, so no fragment the strip no longer draws could have
// shown. The strips keep their outer rectangle (the previous test reads it), so they still meet their fills.
TEST_F(BattleSceneTest, TheGroundStripsMeshesLeaveOutOnlyWhatTheirFillsCover)
{
    const std::vector<std::string> suffixes = StripSuffixes();
    const float pixel = 10.0f / 640.0f;
    int left = 0;
    for (const std::string& suffix : suffixes)
    {
        SCOPED_TRACE("Ground" + suffix);
        const std::vector<GameObject*> strips = GameObjectsNamed("Ground" + suffix);
        const std::vector<GameObject*> fills = GameObjectsNamed("GroundFill" + suffix);
        ASSERT_EQ(strips.size(), 1u);
        ASSERT_EQ(fills.size(), 1u);
        auto spriteOf = [](GameObject* o) -> Sprite* {
            auto* r = static_cast<SpriteRenderer*>(o->QueryComponentByClassID(SpriteRenderer::kClassID));
            return r != nullptr ? r->GetSprite().Get() : nullptr;
        };
        Sprite* strip = spriteOf(strips[0]);
        Sprite* fill = spriteOf(fills[0]);
        ASSERT_NE(strip, nullptr);
        ASSERT_NE(fill, nullptr);
        const Transform& st = strips[0]->GetTransform();
        const Transform& ft = fills[0]->GetTransform();
        float fx0 = 1e9f, fx1 = -1e9f, fy0 = 1e9f, fy1 = -1e9f;
        for (const SpriteVertex& v : fill->m_RD.vertices)
        {
            const Vector3f w = ft.TransformPoint(v.pos);
            fx0 = std::min(fx0, w.x), fx1 = std::max(fx1, w.x), fy0 = std::min(fy0, w.y), fy1 = std::max(fy1, w.y);
        }
        const std::vector<SpriteVertex>& v = strip->m_RD.vertices;
        const std::vector<uint16_t>& t = strip->m_RD.indices;
        ASSERT_FALSE(t.empty());
        float x0 = 1e9f, x1 = -1e9f, y0 = 1e9f, y1 = -1e9f;
        for (const SpriteVertex& p : v)
            x0 = std::min(x0, p.pos.x), x1 = std::max(x1, p.pos.x), y0 = std::min(y0, p.pos.y), y1 = std::max(y1, p.pos.y);
        auto covered = [&](float px, float py) {
            for (size_t k = 0; k + 2 < t.size(); k += 3)
            {
                const Vector3f &a = v[t[k]].pos, &b = v[t[k + 1]].pos, &c = v[t[k + 2]].pos;
                auto side = [&](const Vector3f& p, const Vector3f& q) {
                    return (q.x - p.x) * (py - p.y) - (q.y - p.y) * (px - p.x);
                };
                const float d0 = side(a, b), d1 = side(b, c), d2 = side(c, a);
                if ((d0 >= 0 && d1 >= 0 && d2 >= 0) || (d0 <= 0 && d1 <= 0 && d2 <= 0))
                    return true;
            }
            return false;
        };
        int outside = 0;
        for (int gy = 0; gy < 32; ++gy)
            for (int gx = 0; gx < 64; ++gx)
            {
                const float lx = x0 + (x1 - x0) * (float(gx) + 0.5f) / 64.0f;
                const float ly = y0 + (y1 - y0) * (float(gy) + 0.5f) / 32.0f;
                if (covered(lx, ly))
                    continue;
                ++left;
                const Vector3f w = st.TransformPoint(Vector3f(lx, ly, 0.0f));
                if (!(w.x > fx0 + pixel && w.x < fx1 - pixel && w.y > fy0 - 1e-3f && w.y < fy1 - pixel))
                    ++outside;
            }
        EXPECT_EQ(outside, 0);
    }
    // The meshes do leave something out (the test would hold for whole rectangles too).
    EXPECT_GT(left, 0);
}

// The showcase hero walks two cycles of 0.8 s, then strikes: its legs follow the walk's keys, and the strike
// clip's events (0 at 0.05 s, 8 at 0.35 s, 7 at 0.55 s of the strike) fire once each, in that order.
TEST_F(BattleSceneTest, TheHeroWalksThenStrikesAndTheStrikesEventsFireOnTime)
{
    Animator* hero = BodyAnimator("Battle Showcase Hero");
    Animator* slime = BodyAnimator("Battle Slime");
    ASSERT_NE(hero, nullptr);
    ASSERT_NE(slime, nullptr);
    SetAnimationEventCall(&RecordEvent);
    Transform* leg = ChildNamed(hero->GetGameObjectPtr()->GetTransform(), "LegFront");
    Transform* blob = ChildNamed(slime->GetGameObjectPtr()->GetTransform(), "Blob");
    ASSERT_NE(leg, nullptr);
    ASSERT_NE(blob, nullptr);
    constexpr double kStep = 1.0 / 60.0;
    // The walk's front leg: 30 degrees at 0, -30 at 0.4 s, linear between. The slime's blob rises from 0.5
    // to 0.9 over its hop's first 0.3 s and falls back by 0.6 s.
    const struct
    {
        int frames;
        double legAngle;
        double blobY;
    } samples[] = {{6, 15.0, 0.5 + 0.4 / 3.0}, {6, 0.0, 0.5 + 0.8 / 3.0}, {12, -30.0, 0.9 - 0.4 / 3.0}};
    for (const auto& sample : samples)
    {
        for (int f = 0; f < sample.frames; ++f)
        {
            gClock += kStep;
            hero->Update(float(kStep));
            slime->Update(float(kStep));
        }
        EXPECT_NEAR(AngleAboutZ(leg->GetLocalRotation()), sample.legAngle, 0.05) << gClock;
        EXPECT_NEAR(blob->GetLocalPosition().y, sample.blobY, 1e-3) << gClock;
    }
    while (gClock < 3.0)
    {
        gClock += kStep;
        hero->Update(float(kStep));
        slime->Update(float(kStep));
    }
    std::vector<FiredEvent> heroEvents, slimeEvents;
    for (const FiredEvent& event : gFired)
    {
        ASSERT_TRUE(event.source == hero || event.source == slime);
        (event.source == hero ? heroEvents : slimeEvents).push_back(event);
    }
    // The strike starts when the walk has run two cycles (1.6 s); an event fires in the step that passes it.
    const double expected[] = {1.6 + 0.05, 1.6 + 0.35, 1.6 + 0.55};
    const int numbers[] = {0, 8, 7};
    ASSERT_EQ(heroEvents.size(), 3u);
    for (int i = 0; i < 3; ++i)
    {
        EXPECT_EQ(heroEvents[i].function, "OnAnimationEvent");
        EXPECT_EQ(heroEvents[i].number, numbers[i]);
        EXPECT_GE(heroEvents[i].time, expected[i] - 1e-6) << i;
        EXPECT_LT(heroEvents[i].time, expected[i] + kStep + 1e-6) << i;
    }
    // The slime walks two hops of 0.6 s, then lunges; its one event lands 0.25 s into the lunge.
    ASSERT_EQ(slimeEvents.size(), 1u);
    EXPECT_EQ(slimeEvents[0].number, 1);
    EXPECT_GE(slimeEvents[0].time, 1.2 + 0.25 - 1e-6);
    EXPECT_LT(slimeEvents[0].time, 1.2 + 0.25 + kStep + 1e-6);
}
// The bat flaps through two wing beats of 0.4 s (its front wing at 40 degrees, -40 at 0.2 s, linear between,
// its body bobbing 0.08 up at 0.2 s), then dives; the dive's event fires 0.3 s into it.
TEST_F(BattleSceneTest, TheBatFlapsThenDivesAndItsDivesEventFiresOnTime)
{
    Animator* bat = BodyAnimator("Battle Bat");
    ASSERT_NE(bat, nullptr);
    SetAnimationEventCall(&RecordEvent);
    Transform* wing = ChildNamed(bat->GetGameObjectPtr()->GetTransform(), "WingFront");
    Transform* torso = ChildNamed(bat->GetGameObjectPtr()->GetTransform(), "Torso");
    ASSERT_NE(wing, nullptr);
    ASSERT_NE(torso, nullptr);
    constexpr double kStep = 1.0 / 60.0;
    const struct
    {
        int frames;
        double wingAngle;
        double torsoY;
    } samples[] = {{3, 20.0, 0.02}, {3, 0.0, 0.04}, {6, -40.0, 0.08}, {3, -20.0, 0.06}};
    for (const auto& sample : samples)
    {
        for (int f = 0; f < sample.frames; ++f)
        {
            gClock += kStep;
            bat->Update(float(kStep));
        }
        EXPECT_NEAR(AngleAboutZ(wing->GetLocalRotation()), sample.wingAngle, 0.05) << gClock;
        EXPECT_NEAR(torso->GetLocalPosition().y, sample.torsoY, 1e-3) << gClock;
    }
    while (gClock < 2.0)
    {
        gClock += kStep;
        bat->Update(float(kStep));
    }
    ASSERT_EQ(gFired.size(), 1u);
    EXPECT_EQ(gFired[0].source, bat);
    EXPECT_EQ(gFired[0].function, "OnAnimationEvent");
    EXPECT_EQ(gFired[0].number, 1);
    EXPECT_GE(gFired[0].time, 0.8 + 0.3 - 1e-6);
    EXPECT_LT(gFired[0].time, 0.8 + 0.3 + kStep + 1e-6);
}
// The combo badge's animator plays its pop at once: the count swells to 1.4 at 0.1 s and settles by 0.25 s.
TEST_F(BattleSceneTest, TheComboBadgePopsItsCount)
{
    const std::vector<GameObject*> badge = GameObjectsNamed("Combo");
    ASSERT_EQ(badge.size(), 1u);
    auto* animator = static_cast<Animator*>(badge[0]->QueryComponentByClassID(Animator::kClassID));
    ASSERT_NE(animator, nullptr);
    Transform* count = ChildNamed(badge[0]->GetTransform(), "Count");
    ASSERT_NE(count, nullptr);
    constexpr float kStep = 1.0f / 60.0f;
    for (int f = 0; f < 3; ++f)
        animator->Update(kStep);
    EXPECT_NEAR(count->GetLocalScale().x, 1.2f, 1e-3f);
    for (int f = 0; f < 3; ++f)
        animator->Update(kStep);
    EXPECT_NEAR(count->GetLocalScale().x, 1.4f, 1e-3f);
    EXPECT_NEAR(count->GetLocalScale().z, 1.0f, 1e-3f);
    for (int f = 0; f < 12; ++f)
        animator->Update(kStep);
    EXPECT_NEAR(count->GetLocalScale().x, 1.0f, 1e-3f);
}

// A copy of the damage popup prefab plays its rise: the label grows in (0.5 to 1.2 over 0.15 s) and floats
// up a unit over the second.
TEST_F(BattleSceneTest, ACopyOfTheDamagePopupRisesAsItPlays)
{
    Object* asset = PPtr<Object>(GetPersistentManager()->GetInstanceIDFromPathAndFileID("resources.assets", 3670)).Get();
    ASSERT_NE(asset, nullptr);
    auto* popup = dynamic_cast<GameObject*>(CloneObject(*asset));
    ASSERT_NE(popup, nullptr);
    auto* animator = static_cast<Animator*>(popup->QueryComponentByClassID(Animator::kClassID));
    ASSERT_NE(animator, nullptr);
    Transform* label = ChildNamed(popup->GetTransform(), "Label");
    ASSERT_NE(label, nullptr);
    constexpr float kStep = 1.0f / 60.0f;
    for (int f = 0; f < 9; ++f)
        animator->Update(kStep);
    EXPECT_NEAR(label->GetLocalScale().x, 1.2f, 1e-3f);
    EXPECT_NEAR(label->GetLocalPosition().y, 0.15f, 1e-3f);
    for (int f = 0; f < 21; ++f)
        animator->Update(kStep);
    EXPECT_NEAR(label->GetLocalScale().x, 1.0f, 1e-3f);
    EXPECT_NEAR(label->GetLocalPosition().y, 0.5f, 1e-3f);
}
} // namespace
