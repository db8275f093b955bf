// Detail renderer: materials per render mode, the patch-mesh caches, the per-frame range, visibility, shader
// values and submission.
#include "Runtime/Terrain/DetailRenderer.h"

#include <algorithm>
#include <cmath>

#include "Runtime/Camera/Camera.h"
#include "Runtime/Camera/ViewportUtils.h"
#include "Runtime/GameObjects/GameObject.h"
#include "Runtime/Log/Log.h"
#include "Runtime/Managers/GameManager.h"
#include "Runtime/Math/Matrix4x4.h"
#include "Runtime/Math/Ray.h"
#include "Runtime/Memory/FixedBlockPool.h"
#include "Runtime/Mesh/Mesh.h"
#include "Runtime/Mesh/MeshIntermediateRenderer.h"
#include "Runtime/Materials/ShaderAssetServices.h"
#include "Runtime/Shaders/FastPropertyName.h"
#include "Runtime/Shaders/Material.h"
#include "Runtime/Terrain/TerrainData.h"
#include "Runtime/Terrain/TerrainObjects.h"
#include "Runtime/Textures/Texture2D.h"
#include "Runtime/Time/TimeManager.h"
#include "Runtime/Transform/Transform.h"

namespace
{
// A cache node (the tree links, the key and the entry) fits one block.
constexpr int kPoolBlockSize = 96;

// Indexed by render mode, so the order has to follow the mode values that index m_Materials and
// m_Caches.
const char* const kDetailShaders[kDetailRenderModeCount] = {
    "Hidden/TerrainEngine/Details/BillboardWavingDoublePass",
    "Hidden/TerrainEngine/Details/Vertexlit",
    "Hidden/TerrainEngine/Details/WavingDoublePass",
};

// The pool is shared by the caches of all detail renderers.
FixedBlockPool& CachePool()
{
    // Held through a pointer that is never deleted, so a cache torn down during static destruction
    // can still give its nodes back.
    static FixedBlockPool* pool = new FixedBlockPool("mempoolalloc", kPoolBlockSize, 32768, VORNA_MEMLABEL(PoolAlloc));
    return *pool;
}

struct DetailProperties
{
    int32_t cutoff, mainTex, maxDistanceSqr, cameraPosition, waveAndDistance, wavingTint, cameraRight, cameraUp;
};

// The names are turned into property indices on the first call only; later calls return the same
// table, which keeps string lookups out of the per-patch loop in DrawForCamera.
const DetailProperties& Properties()
{
    static const DetailProperties names = []
    {
        auto name = [](const char* text)
        {
            FastPropertyName handle;
            handle.Init(text);
            return handle.index;
        };
        return DetailProperties{name("_Cutoff"),          name("_MainTex"),         name("_maxDistanceSqr"),
                                name("_CameraPosition"),  name("_WaveAndDistance"), name("_WavingTint"),
                                name("_CameraRight"),     name("_CameraUp")};
    }();
    return names;
}

Shader* FindShader(const char* name)
{
    const ShaderAssetServices* services = FindShaderAssetServices();
    return services != nullptr && services->findShader != nullptr ? services->findShader(name) : nullptr;
}

// A null shader, absent services and an absent callback all count as unsupported, so a caller
// needs no checks of its own.
bool IsShaderSupported(const Shader* shader)
{
    const ShaderAssetServices* services = FindShaderAssetServices();
    return shader != nullptr && services != nullptr && services->isSupported != nullptr && services->isSupported(shader);
}

// Outside when the box lies entirely behind one of the planes.
bool BoxInsidePlanes(const AABB& box, const Plane planes[6])
{
    const Vector3f& c = box.GetCenter();
    const Vector3f& e = box.GetExtent();
    for (int i = 0; i < 6; ++i)
    {
        const Vector3f& n = planes[i].normal;
        // This is the box's half-size measured along the plane normal. With normal (1,0,0), plane
        // distance 0, centre x -3 and extent 2, the sum below is -1 and the box is out; with
        // extent 4 it is 1 and the box stays. A box outside the frustum but not fully behind any
        // single plane also passes, so the test errs towards drawing.
        const float reach = std::fabs(n.x) * e.x + std::fabs(n.y) * e.y + std::fabs(n.z) * e.z;
        if (Dot(n, c) + planes[i].distance + reach < 0.0f)
            return false;
    }
    return true;
}

Vector3f NormalizedOrZero(const Vector3f& v)
{
    const float length = Magnitude(v);
    // Near-zero vectors become zero rather than being divided by a tiny length. The camera frame
    // in DrawForCamera depends on this when the camera looks straight up or down.
    return length > 1e-5f ? v / length : Vector3f(0, 0, 0);
}
} // namespace

void* AllocateDetailCacheNode(size_t bytes)
{
    if (bytes <= size_t(kPoolBlockSize))
        if (void* block = CachePool().Allocate())
            return block;
    return ::operator new(bytes);
}

// The byte count selects where the node goes back to, so it has to equal the one given at
// allocation. DetailCacheAllocator computes n * sizeof(T) in both directions for that reason.
void FreeDetailCacheNode(void* node, size_t bytes)
{
    if (bytes <= size_t(kPoolBlockSize))
        CachePool().Deallocate(node);
    else
        ::operator delete(node);
}

TerrainDetailRenderer::TerrainDetailRenderer(int32_t terrainData, int lightmapIndex, float x, float y, float z)
    : m_TerrainData(terrainData), m_LightmapIndex(lightmapIndex), m_Position(x, y, z)
{
    // Collected over all modes so that several missing shaders give one error message after the
    // loop.
    bool fellBack = false;
    for (int mode = 0; mode < kDetailRenderModeCount; ++mode)
    {
        Shader* shader = FindShader(kDetailShaders[mode]);
        if (shader == nullptr)
        {
            shader = FindShader("Diffuse");
            fellBack = true;
        }
        m_Materials[mode] = Material::CreateMaterial(shader, kTerrainHideFlags);
        // The instance id is kept beside the pointer so that GetMaterial can later tell whether
        // the object still exists without dereferencing the pointer.
        m_MaterialIDs[mode] = m_Materials[mode] != nullptr ? m_Materials[mode]->GetInstanceID() : 0;
        if (m_Materials[mode] != nullptr)
            m_Materials[mode]->SetFloat(Properties().cutoff, 0.375f);
    }
    if (fellBack)
        ErrorString("Unable to find shaders used for the terrain engine. Please include Nature/Terrain/Diffuse shader "
                    "in Graphics settings.");
}

TerrainDetailRenderer::~TerrainDetailRenderer()
{
    // The meshes have to go first: clearing a map frees its nodes but does not delete the meshes
    // the entries own.
    DestroyCachedMeshes();
    for (DetailPatchCache& cache : m_Caches)
        cache.clear();
}

DetailDatabase* TerrainDetailRenderer::ResolveDatabase() const
{
    TerrainData* data = ResolveTerrainObject<TerrainData>(m_TerrainData);
    return data != nullptr ? &data->GetDetailDatabase() : nullptr;
}

Material* TerrainDetailRenderer::GetMaterial(int mode) const
{
    Material* material = m_Materials[mode];
    // Only the pointer value is compared with what the id resolves to now, so a material destroyed
    // elsewhere yields null instead of a dangling pointer.
    return material != nullptr && FindObjectByInstanceID(m_MaterialIDs[mode]) == material ? material : nullptr;
}

Mesh* TerrainDetailRenderer::LiveMesh(const DetailPatchEntry& entry)
{
    return entry.mesh != nullptr && FindObjectByInstanceID(entry.meshID) == entry.mesh ? entry.mesh : nullptr;
}

// Invalidates the iterator passed in. Loops that go on after an erase take the next iterator
// beforehand, which a std::map leaves valid.
void TerrainDetailRenderer::Erase(DetailPatchCache& cache, DetailPatchCache::iterator it)
{
    // A mesh that went with every other object already is not deleted twice.
    if (Mesh* mesh = LiveMesh(it->second))
        DeleteObject(mesh);
    cache.erase(it);
}

// Deletes the materials and meshes but keeps the map entries. Materials are created only in the
// constructor, so GetMaterial returns null for each mode from here on.
void TerrainDetailRenderer::DestroyCachedMeshes()
{
    for (int mode = 0; mode < kDetailRenderModeCount; ++mode)
    {
        if (Material* material = GetMaterial(mode))
            DeleteObject(material);
        m_Materials[mode] = nullptr;
        m_MaterialIDs[mode] = 0;
    }
    for (DetailPatchCache& cache : m_Caches)
        for (auto& [key, entry] : cache)
        {
            if (Mesh* mesh = LiveMesh(entry))
                DeleteObject(mesh);
            entry.mesh = nullptr;
            entry.meshID = 0;
            // Resetting this makes the next GetPatchEntry for the key build the mesh again;
            // otherwise the entry would keep its null mesh.
            entry.built = false;
        }
}

// Unlike DestroyCachedMeshes, this removes the entries too and leaves the materials alone.
void TerrainDetailRenderer::ClearCache()
{
    for (DetailPatchCache& cache : m_Caches)
        while (!cache.empty())
            Erase(cache, cache.begin());
}

// Dropped patches are not rebuilt here; GetPatchEntry does that when a later draw asks for them.
void TerrainDetailRenderer::DropDirtyPatches()
{
    DetailDatabase* database = ResolveDatabase();
    if (database == nullptr)
        return;
    for (DetailPatchCache& cache : m_Caches)
        for (auto it = cache.begin(); it != cache.end();)
        {
            auto next = std::next(it);
            if (database->PatchNeedsRebuild(it->second.x, it->second.y))
                Erase(cache, it);
            it = next;
        }
}

// Density matters only when the mesh is built. A cached entry is returned as it is, even if the
// density passed now differs, until it is erased or its built flag is reset.
DetailPatchEntry& TerrainDetailRenderer::GetPatchEntry(int x, int y, int mode, float density)
{
    DetailDatabase* database = ResolveDatabase();
    const int32_t patchCount = database != nullptr ? database->patchCount : 0;
    // The key is the patch's row-major index: with 16 patches per side, patch (3, 2) gets 3 + 2 *
    // 16 = 35. Indexing the map inserts a default entry with built false when the key is new.
    DetailPatchEntry& entry = m_Caches[mode][uint32_t(x) + uint32_t(y) * uint32_t(patchCount)];
    if (!entry.built)
    {
        entry.mesh = database != nullptr
                         ? database->BuildPatchMesh(x, y, mode, m_TerrainSize.x, m_TerrainSize.z, density)
                         : nullptr;
        entry.meshID = entry.mesh != nullptr ? entry.mesh->GetInstanceID() : 0;
        // An empty patch is remembered as built, so the database is not asked for its mesh again
        // on each draw.
        entry.empty = entry.mesh == nullptr;
        entry.x = x;
        entry.y = y;
        entry.built = true;
    }
    // Marks the entry as used by this draw; in collect mode, entries without the current count are
    // neither submitted nor kept.
    entry.lastUsed = m_DrawCounter;
    return entry;
}

void TerrainDetailRenderer::DrawForCamera(Camera& camera, int layer, bool collect, float distance, float density)
{
    // Done before the early returns, so a draw that stops there reports zero submissions instead
    // of the previous counts.
    std::fill(std::begin(m_Submitted), std::end(m_Submitted), 0);
    density = std::clamp(density, 0.0f, 1.0f);
    TerrainData* data = ResolveTerrainObject<TerrainData>(m_TerrainData);
    if (data == nullptr)
        return;
    DetailDatabase& D = data->GetDetailDatabase();
    // The wave clock advances only in play mode, scaled by the strength: a 0.02 s frame at
    // strength 0.5 adds 0.0005.
    if (IsPlayMode())
        if (const TimeManager* time = GetTimeManagerPtr())
            m_WaveTime += time->GetDeltaTime() * D.wavingGrassStrength * 0.05f;
    ++m_DrawCounter;
    // GetPatchEntry passes this size to the mesh builder, so it has to be set before any patch is
    // visited.
    m_TerrainSize = data->GetHeightmap().GetSize();
    const int PC = D.patchCount;
    if (PC == 0)
        return;
    D.RefreshIfChanged();
    const DetailProperties& names = Properties();
    Texture2D* atlas = D.GetAtlasTexture();
    for (int mode = 0; mode < kDetailRenderModeCount; ++mode)
        if (Material* material = GetMaterial(mode); material != nullptr && material->HasProperty(names.mainTex))
            material->SetTexture(names.mainTex, atlas);

    // The camera in terrain space, the same space as the patch mesh bounds.
    const Vector3f rel = camera.GetPosition() - m_Position;
    const Vector3f size = m_TerrainSize;
    // Rounds to the nearest patch border. With 32 patches over 200 units, a camera at 50 gives 8;
    // a distance of 80 spans 12.8 patches, rounded up to 13 plus 1 of margin, so the window is -6
    // to 22 before clamping and 0 to 22 after.
    const int px = int(std::floor(float(PC) * rel.x / size.x + 0.5f));
    const int pz = int(std::floor(float(PC) * rel.z / size.z + 0.5f));
    const int rx = int(std::ceil(float(PC) * distance / size.x)) + 1;
    const int rz = int(std::ceil(float(PC) * distance / size.z)) + 1;
    const int x0 = std::clamp(px - rx, 0, PC - 1), x1 = std::clamp(px + rx, 0, PC - 1);
    const int z0 = std::clamp(pz - rz, 0, PC - 1), z1 = std::clamp(pz + rz, 0, PC - 1);

    Plane planes[6];
    ExtractProjectionPlanes(camera.GetWorldToClipMatrix(), planes);
    bool handled[kDetailRenderModeCount] = {true, true, true};
    // Billboards are skipped altogether when their material is gone or their shader is
    // unsupported; the other two modes are always visited.
    handled[kDetailBillboard] = GetMaterial(kDetailBillboard) != nullptr &&
                                IsShaderSupported(GetMaterial(kDetailBillboard)->GetShader());

    const float distanceSqr = distance * distance;
    auto visit = [&](int x, int z)
    {
        if (D.PatchHasNoObjects(x, z))
            return;
        for (int mode = 0; mode < kDetailRenderModeCount; ++mode)
        {
            if (!handled[mode])
                continue;
            // Fetched before the range test, so without collecting, meshes are also built for
            // patches beyond the window.
            DetailPatchEntry& entry = GetPatchEntry(x, z, mode, density);
            if (!collect && (x > x1 || z > z1))
            {
                entry.visible = false;
                continue;
            }
            Mesh* mesh = LiveMesh(entry);
            if (entry.empty || mesh == nullptr)
            {
                entry.visible = false;
                continue;
            }
            const AABB& bounds = mesh->GetBounds();
            // The distance is measured in terrain space, while the planes are in world space, so
            // the box is moved by the terrain position for the second test only.
            entry.visible = SqrDistancePointAABB(rel, bounds) <= distanceSqr &&
                            BoxInsidePlanes(AABB(bounds.GetCenter() + m_Position, bounds.GetExtent()), planes);
        }
    };
    if (collect)
    {
        for (int z = z0; z <= z1; ++z)
            for (int x = x0; x <= x1; ++x)
                visit(x, z);
    }
    else
    {
        // Without collecting, the whole grid is visited, because cached entries stay and each
        // needs its visible flag brought up to date.
        for (int z = 0; z < PC; ++z)
            for (int x = 0; x < PC; ++x)
                visit(x, z);
    }

    // The camera frame the billboards turn to.
    Vector3f up(0, 0, 0), right(0, 0, 0);
    GameObject* cameraObject = camera.GetGameObjectPtr();
    if (Transform* transform = cameraObject != nullptr ? cameraObject->GetTransformPtr() : nullptr)
    {
        // World up is taken into camera space, loses its depth part and is turned back, which
        // projects it onto the view plane. For an unrotated camera this gives up (0,1,0) and right
        // (1,0,0). Looking straight down leaves nothing after z is dropped, and both vectors
        // become zero.
        Vector3f local = transform->InverseTransformDirection(Vector3f(0, 1, 0));
        local.z = 0.0f;
        up = NormalizedOrZero(transform->TransformDirection(local));
        const Vector3f back = transform->TransformDirection(Vector3f(0, 0, -1));
        right = NormalizedOrZero(Cross(back, up));
    }
    m_CameraRight = right;
    m_CameraUp = up;

    ColorRGBAf tint(D.wavingGrassTint.r, D.wavingGrassTint.g, D.wavingGrassTint.b, D.wavingGrassTint.a);
    tint = GammaToActiveColorSpace(tint);
    Matrix4x4f matrix;
    matrix.SetTranslate(m_Position);
    for (int mode = 0; mode < kDetailRenderModeCount; ++mode)
    {
        // Vertex-lit details get no wave amount, so the grass setting does not reach them.
        const float waveAmount = mode == kDetailVertexLit ? 0.0f : D.wavingGrassAmount * 6.0f;
        const float cameraPosition[4] = {rel.x, rel.y, rel.z, 1.0f / distanceSqr};
        // The squared distance travels here and its reciprocal in the camera position's w; at
        // distance 80 these are 6400 and 0.00015625.
        const float waveAndDistance[4] = {m_WaveTime, D.wavingGrassSpeed * 0.4f, waveAmount, distanceSqr};
        const float wavingTint[4] = {tint.r, tint.g, tint.b, tint.a};
        const float cameraRight[4] = {right.x, right.y, right.z, 0.0f};
        const float cameraUp[4] = {up.x, up.y, up.z, 0.0f};
        Material* material = GetMaterial(mode);
        const PPtr<Material> materialReference(material != nullptr ? material->GetInstanceID() : 0);
        for (auto& [key, entry] : m_Caches[mode])
        {
            Mesh* mesh = LiveMesh(entry);
            // In collect mode an entry not visited this time still carries the visible flag of an
            // older draw, so the draw counter has to be checked as well.
            if (!entry.visible || mesh == nullptr || (collect && entry.lastUsed != m_DrawCounter))
                continue;
            MeshIntermediateRenderer* renderer = AddMeshIntermediateRenderer(
                matrix, mesh, materialReference, layer, false, true, 0, &camera.GetIntermediateRenderers());
            if (renderer == nullptr)
                continue;
            // Each renderer has its own block, so it is filled again for each patch even though
            // the values are the same throughout a mode.
            CustomPropertyBlock& block = renderer->GetOwnPropertyBlock();
            block.Clear();
            block.AddFloat(names.maxDistanceSqr, distanceSqr);
            block.AddVector(names.cameraPosition, cameraPosition);
            block.AddVector(names.waveAndDistance, waveAndDistance);
            block.AddVector(names.wavingTint, wavingTint);
            block.AddVector(names.cameraRight, cameraRight);
            block.AddVector(names.cameraUp, cameraUp);
            renderer->SetCustomPropertiesToOwnBlock();
            renderer->SetLightmapIndex(m_LightmapIndex);
            ++m_Submitted[mode];
        }
    }

    // Runs after submission and removes what this draw did not touch, which bounds the cache to
    // the camera's window. A patch that leaves the window and returns is built anew.
    if (collect)
        for (DetailPatchCache& cache : m_Caches)
            for (auto it = cache.begin(); it != cache.end();)
            {
                auto next = std::next(it);
                if (it->second.lastUsed < m_DrawCounter)
                    Erase(cache, it);
                it = next;
            }
}
