// What the renderer scene tests share: a drawable with a fixed box that counts its visibility calls and
// follows its node when the scene moves it, and a fresh scene per test.
#pragma once

#include <gtest/gtest.h>

#include <memory>
#include <vector>

#include "Runtime/Culling/RendererScene.h"
#include "Runtime/Culling/SceneCulling.h"

// The counters and hooks let a test watch the scene's calls. Both hooks are plain function
// pointers, so a lambda given to them cannot capture.
class TestRenderer : public BaseRenderer
{
public:
    explicit TestRenderer(const AABB& box, int layer = 0) : BaseRenderer(kRendererMesh), box(box), layer(layer) {}

    void Render(int, const VertexChannelBindings&) override {}
    // The box serves as both local and world box under an identity matrix, so tests give boxes in
    // world space. The counter shows how often the record was really recomputed.
    void UpdateTransformInfo() override
    {
        ++refreshes;
        m_TransformInfo.localAABB = box;
        m_TransformInfo.worldAABB = box;
        m_TransformInfo.worldMatrix.SetIdentity();
    }
    void RendererBecameVisible() override
    {
        // The base handler runs first and the hook last, so a hook that removes the renderer acts
        // after the state and the count are updated.
        BaseRenderer::RendererBecameVisible();
        ++becameVisible;
        if (onVisible)
            onVisible(*this);
    }
    void RendererBecameInvisible() override
    {
        BaseRenderer::RendererBecameInvisible();
        ++becameInvisible;
        if (onInvisible)
            onInvisible(*this);
    }
    int GetLayer() const override { return layer; }
    int GetMaterialCount() const override { return 0; }
    PPtr<Material> GetMaterial(int) const override { return PPtr<Material>(); }

    // Moves the box and marks the record changed, as a transform change does.
    void Move(const AABB& moved, RendererScene& scene)
    {
        // The scene keeps its stored box until ApplyDirtyBounds; this only queues the node through
        // its current handle.
        box = moved;
        m_TransformDirty = true;
        scene.SetDirty(handle);
    }

    AABB box;
    int layer;
    SceneHandle handle = kInvalidSceneHandle;
    int refreshes = 0;
    int becameVisible = 0;
    int becameInvisible = 0;
    void (*onVisible)(TestRenderer&) = nullptr;
    void (*onInvisible)(TestRenderer&) = nullptr;
};

class RendererSceneTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        RendererScene::Destroy();
        RendererScene::Create();
        // The cast is unchecked, so renderers added as scene nodes here must be TestRenderers.
        SetSceneHandleChangedCallback(
            [](BaseRenderer& renderer, SceneHandle handle) { static_cast<TestRenderer&>(renderer).handle = handle; });
    }
    void TearDown() override
    {
        // The fixture's renderers are freed after TearDown, so the scene that points at them goes
        // first.
        RendererScene::Destroy();
        SetSceneHandleChangedCallback(nullptr);
    }

    RendererScene& Scene() { return GetRendererScene(); }

    TestRenderer& Add(const AABB& box, int layer = 0)
    {
        // Each renderer has its own allocation, so returned references stay valid when the vector
        // grows.
        m_Renderers.push_back(std::make_unique<TestRenderer>(box, layer));
        TestRenderer& renderer = *m_Renderers.back();
        renderer.handle = Scene().AddRenderer(renderer);
        return renderer;
    }
    void Remove(TestRenderer& renderer)
    {
        // Only the node goes; the renderer object stays alive in m_Renderers for later checks.
        Scene().RemoveRenderer(renderer.handle);
        renderer.handle = kInvalidSceneHandle;
    }

    std::vector<std::unique_ptr<TestRenderer>> m_Renderers;
};
