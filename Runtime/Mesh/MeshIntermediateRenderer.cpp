// Mesh intermediate renderers: their pools, creation, drawing and destruction.
//
// Rules kept: `AddMeshIntermediateRenderer` takes the camera's intermediate list, not the camera (which sits above
// this module); null means the renderer scene's list. The pools are made on first use and
// `CleanupIntermediateRendererPools` frees them only when no renderer from them is alive.
#include "Runtime/Mesh/MeshIntermediateRenderer.h"

#include <new>

#include "Runtime/Culling/RendererScene.h"
#include "Runtime/GfxDevice/GfxDevice.h"
#include "Runtime/GfxDevice/VBO.h"
#include "Runtime/Memory/FixedBlockPool.h"
#include "Runtime/Mesh/DrawingHelpers.h"
#include "Runtime/GfxDevice/ShaderPropertyServices.h"

namespace
{
// Creates, draws and destroys renderers that live in two block pools, one for each concrete class.
// The Add functions take a block, construct the renderer in it, initialise it and put it in a
// list; Destroy runs the destructor and gives the block back to the pool it came from. One live
// count spans both pools and decides whether they may be freed.
constexpr int kPoolBubbleSize = 65536;
FixedBlockPool* gMeshPool = nullptr;
FixedBlockPool* gSortedMeshPool = nullptr;
int gLiveRenderers = 0;

template <class T>
FixedBlockPool& PoolFor(FixedBlockPool*& pool, const char* name)
{
    // Blocks are exactly sizeof(T) bytes, so each class needs its own pool pointer. The name and
    // size matter only on the call that creates the pool.
    if (pool == nullptr)
        pool = new FixedBlockPool(name, int(sizeof(T)), kPoolBubbleSize, VORNA_MEMLABEL(PoolAlloc));
    return *pool;
}

void List(MeshIntermediateRenderer* renderer, IntermediateRenderers* cameraList)
{
    IntermediateRenderers& list = cameraList != nullptr ? *cameraList : GetRendererScene().GetIntermediateRenderers();
    // The layer is read from the renderer, so Initialize must run before this.
    list.Add(renderer, renderer->GetLayer());
}

AABB MeshBoundsOrEmpty(const Mesh* mesh) { return mesh != nullptr ? mesh->GetBounds() : AABB(Vector3f::zero, Vector3f::zero); }
} // namespace

void MeshIntermediateRenderer::Initialize(const Matrix4x4f& matrix, Mesh* mesh, const AABB& localAABB,
                                          PPtr<Material> material, int layer, bool castShadows, bool receiveShadows,
                                          int subMeshIndex)
{
    m_Mesh = mesh;
    if (mesh != nullptr)
    {
        // Joining the user list is what lets MeshDestroyed clear m_Mesh, the null that Render
        // tests for.
        mesh->GetIntermediateUsers().AddUser(m_MeshNode);
        // With three submeshes, index 2 is kept while 3 and -1 become 0. Without a mesh the index
        // is stored unchecked.
        if (subMeshIndex < 0 || uint32_t(subMeshIndex) >= mesh->GetSubMeshCount())
            subMeshIndex = 0;
    }
    m_SubMeshIndex = subMeshIndex;
    IntermediateRenderer::Initialize(matrix, localAABB, material, layer, castShadows, receiveShadows);
}

void MeshIntermediateRenderer::Render(int, const VertexChannelBindings& channels)
{
    // The index is tested again because the submesh count can differ from the one Initialize saw;
    // a mesh with no submeshes also stops here, as 0 >= 0.
    if (m_Mesh == nullptr || uint32_t(m_SubMeshIndex) >= m_Mesh->GetSubMeshCount() || !IsGfxDevice())
        return;
    GfxDevice& device = GetGfxDevice();
    if (m_CustomProperties != nullptr)
        ApplyCustomPropertiesToDevice(*m_CustomProperties, device);
    VBO* vbo = m_Mesh->GetSharedVBO(channels.sourceMask);
    if (vbo == nullptr)
        return;
    const SubMesh& sub = m_Mesh->GetSubMesh(uint32_t(m_SubMeshIndex));
    // The start is a byte offset but the length is a count of indices: with 16-bit indices, a
    // submesh starting at index 300 has firstByte 600.
    vbo->DrawIndexRange(channels, sub.firstByte, sub.indexCount, uint32_t(sub.topology), sub.firstVertex,
                        sub.vertexCount);
}

void MeshIntermediateRenderer::Destroy()
{
    // The object was built by placement new in a pool block, so the destructor is called by hand
    // and the block returned separately; a plain delete would hand pool memory to the wrong
    // allocator.
    this->~MeshIntermediateRenderer();
    gMeshPool->Deallocate(this);
    --gLiveRenderers;
}

// Needed although it mirrors the base version: the inherited Destroy would return this block to
// gMeshPool, which did not allocate it.
void MeshIntermediateRendererWithDistanceSortingOrder::Destroy()
{
    this->~MeshIntermediateRendererWithDistanceSortingOrder();
    gSortedMeshPool->Deallocate(this);
    --gLiveRenderers;
}

MeshIntermediateRenderer* AddMeshIntermediateRenderer(const Matrix4x4f& matrix, Mesh* mesh, PPtr<Material> material,
                                                      int layer, bool castShadows, bool receiveShadows,
                                                      int subMeshIndex, IntermediateRenderers* cameraList)
{
    void* block = PoolFor<MeshIntermediateRenderer>(gMeshPool, "MeshIntermediateRenderer").Allocate();
    if (block == nullptr)
        return nullptr;
    // Counted only once a block is in hand, so a failed allocation leaves the count balanced with
    // the Destroy calls.
    ++gLiveRenderers;
    auto* renderer = new (block) MeshIntermediateRenderer();
    renderer->Initialize(matrix, mesh, MeshBoundsOrEmpty(mesh), material, layer, castShadows, receiveShadows,
                         subMeshIndex);
    List(renderer, cameraList);
    return renderer;
}

MeshIntermediateRenderer* AddMeshIntermediateRendererWithDistanceSortingOrder(
    const Matrix4x4f& matrix, Mesh* mesh, uint16_t sortingOrder, const AABB& localAABB, PPtr<Material> material,
    int layer, bool castShadows, bool receiveShadows, int subMeshIndex, IntermediateRenderers* cameraList)
{
    void* block = PoolFor<MeshIntermediateRendererWithDistanceSortingOrder>(
                      gSortedMeshPool, "MeshIntermediateRendererWithDistanceSortingOrder")
                      .Allocate();
    if (block == nullptr)
        return nullptr;
    ++gLiveRenderers;
    auto* renderer = new (block) MeshIntermediateRendererWithDistanceSortingOrder(sortingOrder);
    // The caller supplies the local box here; the mesh's own bounds are not consulted.
    renderer->Initialize(matrix, mesh, localAABB, material, layer, castShadows, receiveShadows, subMeshIndex);
    List(renderer, cameraList);
    return renderer;
}

int GetLiveIntermediateRendererCount() { return gLiveRenderers; }

void CleanupIntermediateRendererPools()
{
    // A single live renderer keeps both pools, even one with no blocks in use.
    if (gLiveRenderers != 0)
        return;
    delete gMeshPool;
    delete gSortedMeshPool;
    // Null pointers make PoolFor build fresh pools if a renderer is added later.
    gMeshPool = gSortedMeshPool = nullptr;
}
