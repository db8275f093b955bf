// Object bounds queries over a GameObject's renderer, mesh filter or, in world space, sprite renderer's sprite.
#include "Runtime/Particles/ObjectBounds.h"

#include "Runtime/GameObjects/GameObject.h"
#include "Runtime/Mesh/Mesh.h"
#include "Runtime/Mesh/MeshFilter.h"
#include "Runtime/Mesh/Renderer.h"
#include "Runtime/Sprites/Sprite.h"
#include "Runtime/Sprites/SpriteRenderer.h"
#include "Runtime/Transform/Transform.h"

namespace
{
// Zero-sized and at the origin. The world-space query returns it without a flag, so a caller
// cannot tell it from a real box of that size.
const AABB kEmptyBox(Vector3f(0, 0, 0), Vector3f(0, 0, 0));

// A renderer on an active GameObject with its renderable flag set; its enabled flag is not looked at.
Renderer* PresentRenderer(GameObject& gameObject)
{
    auto* renderer = static_cast<Renderer*>(gameObject.QueryComponentByClassID(Renderer::kClassID));
    if (renderer == nullptr || !renderer->GetHasContent())
        return nullptr;
    // A renderer that fails here counts as absent, so both queries go on to the mesh filter.
    const GameObject* owner = renderer->GetGameObjectPtr();
    return owner != nullptr && owner->IsActive() ? renderer : nullptr;
}

const Mesh* FilterMesh(GameObject& gameObject)
{
    auto* filter = static_cast<MeshFilter*>(gameObject.QueryComponentByClassID(MeshFilter::kClassID));
    return filter != nullptr ? filter->GetSharedMesh().Get() : nullptr;
}
} // namespace

bool GetRendererBoundsInLocalSpace(GameObject& gameObject, AABB& out)
{
    if (Renderer* renderer = PresentRenderer(gameObject))
    {
        // Has to come before the info is read, or the matrix and box could belong to an earlier
        // transform.
        renderer->RefreshTransformInfoIfDirty();
        const TransformInfo& info = renderer->GetTransformInfo();
        Matrix4x4f m;
        // Goes from the space of the renderer's box through world space into the object's local
        // space, so the result holds even where worldMatrix is not the object's own local-to-world
        // matrix.
        MultiplyAffineMatrices(gameObject.GetTransform().GetWorldToLocalMatrix(), info.worldMatrix, m);
        TransformCenterExtentsAABB(info.localAABB, m, out);
        return true;
    }
    if (const Mesh* mesh = FilterMesh(gameObject))
    {
        // The mesh's box is used as it is, since it is already in local space.
        out = mesh->GetBounds();
        return true;
    }
    out = kEmptyBox;
    return false;
}

AABB CalculateWorldBoundsOfObject(GameObject& gameObject)
{
    if (Renderer* renderer = PresentRenderer(gameObject))
        return renderer->GetWorldAABB();
    AABB local;
    if (const Mesh* mesh = FilterMesh(gameObject))
        local = mesh->GetBounds();
    else
    {
        // A sprite renderer (exactly) whose sprite resolves: the sprite's own box.
        auto* sprites = static_cast<SpriteRenderer*>(gameObject.QueryComponentExactClassID(SpriteRenderer::kClassID));
        const Sprite* sprite = sprites != nullptr ? sprites->GetSprite().Get() : nullptr;
        if (sprite == nullptr)
            return kEmptyBox;
        local = sprite->GetBounds();
    }
    // Only mesh and sprite boxes reach this point. Both are local, whereas the renderer's box
    // above is already in world space.
    Matrix4x4f localToWorld;
    gameObject.GetTransform().ComputeLocalToWorld(localToWorld);
    AABB out;
    TransformCenterExtentsAABB(local, localToWorld, out);
    return out;
}
