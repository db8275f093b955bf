// DetailDatabase: prototype geometry, the detail atlas (main thread or loading thread), patch queries.
#include "Runtime/Terrain/DetailDatabase.h"

#include "Runtime/BaseClasses/Object.h"
#include "Runtime/GameObjects/GameObject.h"
#include "Runtime/Mesh/Mesh.h"
#include "Runtime/Mesh/MeshFilter.h"
#include "Runtime/Mesh/Renderer.h"
#include "Runtime/Shaders/FastPropertyName.h"
#include "Runtime/Shaders/Material.h"
#include "Runtime/Terrain/TerrainObjects.h"
#include "Runtime/Textures/BuiltinTextures.h"
#include "Runtime/Textures/Texture2D.h"
#include "Runtime/Textures/TexturePacking.h"

namespace
{
constexpr int kRendererClassID = 25;
constexpr int kMeshFilterClassID = 33;

// The name is looked up on the first call only; the static local keeps the index for later calls.
int32_t MainTexProperty()
{
    static const int32_t name = []
    {
        FastPropertyName handle;
        handle.Init("_MainTex");
        return handle.index;
    }();
    return name;
}

// Clearing the vertices is what switches a prototype off: the patch code skips a prototype whose
// vertices are empty, so the other arrays are not read for it.
void EmptyGeometry(DetailPrototypeGeometry& geometry)
{
    // The normals stay as they were.
    geometry.vertices.clear();
    geometry.uvs.clear();
    geometry.colors.clear();
    geometry.indices.clear();
}

// The mesh case: false when a check fails (the caller empties the geometry).
bool ReadPrototypeMesh(GameObject& prototype, DetailPrototypeGeometry& geometry, Texture2D*& texture)
{
    // The channels are written into geometry as they are read, so a false return can leave it half
    // filled and must be followed by EmptyGeometry.
    Component* rendererComponent = prototype.QueryComponentByClassID(kRendererClassID);
    if (rendererComponent == nullptr)
        return false;
    auto* renderer = static_cast<Renderer*>(rendererComponent);
    // Each prototype gets one texture and so one atlas rectangle, which is why a renderer with
    // several materials is refused.
    if (renderer->GetMaterialCount() != 1)
        return false;
    Material* material = ResolveTerrainObject<Material>(renderer->GetMaterial(0).GetInstanceID());
    if (material == nullptr)
        return false;
    Component* filterComponent = prototype.QueryComponentByClassID(kMeshFilterClassID);
    if (filterComponent == nullptr)
        return false;
    Mesh* mesh = ResolveTerrainObject<Mesh>(static_cast<MeshFilter*>(filterComponent)->GetSharedMesh().GetInstanceID());
    if (mesh == nullptr)
        return false;
    geometry.vertices = mesh->GetVertices();
    if (geometry.vertices.empty())
        return false;
    // Every per-vertex channel must end up with this many entries, because FillPatchMesh indexes
    // them by vertex number.
    const size_t count = geometry.vertices.size();
    geometry.colors = mesh->IsAvailable(kShaderChannelColor) ? mesh->GetColors() : std::vector<ColorRGBA32>();
    // White is neutral in MultiplyVertexColors: 255 * (i + 1) >> 8 gives i, so the object takes
    // its own colour unchanged.
    if (geometry.colors.size() != count)
        geometry.colors.assign(count, ColorRGBA32(255, 255, 255, 255));
    geometry.normals = mesh->IsAvailable(kShaderChannelNormal) ? mesh->GetNormals() : std::vector<Vector3f>();
    if (geometry.normals.size() != count)
        geometry.normals.assign(count, Vector3f(0, 1, 0));
    // Colours and normals have usable defaults, but texture coordinates do not: without them
    // nothing could be mapped into the atlas.
    if (!mesh->IsAvailable(kShaderChannelTexCoord0))
        return false;
    geometry.uvs = mesh->GetUv(0);
    if (geometry.uvs.size() != count)
        return false;
    std::vector<uint32_t> triangles;
    mesh->GetAllTriangles(triangles);
    if (triangles.empty())
        return false;
    geometry.indices.resize(triangles.size());
    for (size_t i = 0; i < triangles.size(); ++i)
    {
        // An index past the vertices would read outside them when the patch is filled.
        if (triangles[i] >= count)
            return false;
        // Narrowing to 16 bits loses nothing for a mesh that can be placed, since one with more
        // than kMaximumPatchVertices vertices gets no objects in CountPatchGeometry.
        geometry.indices[i] = uint16_t(triangles[i]);
    }
    Texture* main = material->GetTexture(MainTexProperty());
    // A main texture of another class leaves the texture null, yet the prototype still counts as
    // built and keeps its geometry.
    texture = main != nullptr && main->IsDerivedFrom(Texture2D::kClassID) ? static_cast<Texture2D*>(main) : nullptr;
    return true;
}

// A quad one unit wide and one high, standing on y = 0. The corner order (bottom left, top left,
// top right, bottom right) must match the corners array in FillPatchMesh, which pairs them by
// index.
void MakeQuad(DetailPrototypeGeometry& geometry)
{
    geometry.vertices = {Vector3f(-0.5f, 0, 0), Vector3f(-0.5f, 1, 0), Vector3f(0.5f, 1, 0), Vector3f(0.5f, 0, 0)};
    geometry.uvs = {Vector2f(0, 0), Vector2f(0, 1), Vector2f(1, 1), Vector2f(1, 0)};
    // The base is darker than the tip, and alpha rises from 0 at the base to 255 at the tip.
    const ColorRGBA32 bottom(160, 160, 160, 0), top(255, 255, 255, 255);
    geometry.colors = {bottom, top, top, bottom};
    geometry.indices = {0, 1, 2, 2, 3, 0};
}
} // namespace

DetailDatabase::DetailDatabase(TerrainData* owner, Heightmap* heightmap) : m_Owner(owner), m_Heightmap(heightmap) {}

DetailDatabase::~DetailDatabase()
{
    // An atlas with an instance id may have gone with every other object already.
    if (m_Atlas != nullptr && (m_AtlasID == 0 || FindObjectByInstanceID(m_AtlasID) == m_Atlas))
        DeleteObject(m_Atlas);
    m_Atlas = nullptr;
}

Texture2D* DetailDatabase::GetAtlasTexture() const
{
    // Only the pointer value is compared, so a destroyed atlas is never dereferenced. An atlas
    // with id 0 is returned as it is.
    if (m_Atlas != nullptr && m_AtlasID != 0 && FindObjectByInstanceID(m_AtlasID) != m_Atlas)
        return nullptr;
    return m_Atlas;
}

void DetailDatabase::SyncGeometryCount() { m_Geometry.resize(prototypes.size()); }

void DetailDatabase::RefreshIfChanged()
{
    // RefreshDetailAtlas clears the flag, so repeated calls cost nothing until
    // MarkPrototypesChanged.
    if (m_PrototypesChanged)
        RefreshDetailAtlas();
}

// Leaves the texture coordinates in each prototype's own space; RemapUvs has to follow exactly
// once, as it changes them in place.
void DetailDatabase::RebuildPrototypeMeshes(std::vector<Texture2D*>& textures)
{
    SyncGeometryCount();
    textures.assign(prototypes.size(), nullptr);
    for (size_t i = 0; i < prototypes.size(); ++i)
    {
        const DetailPrototype& prototype = prototypes[i];
        DetailPrototypeGeometry& geometry = m_Geometry[i];
        GameObject* object = ResolveTerrainObject<GameObject>(prototype.prototype.instanceID);
        Texture2D* texture = nullptr;
        bool built = false;
        // A mesh prototype whose object cannot be resolved enters neither branch and ends up
        // empty.
        if (prototype.usePrototypeMesh != 0 && object != nullptr)
            built = ReadPrototypeMesh(*object, geometry, texture);
        else if (prototype.usePrototypeMesh == 0)
        {
            texture = ResolveTerrainObject<Texture2D>(prototype.prototypeTexture.instanceID);
            if (texture != nullptr)
            {
                MakeQuad(geometry);
                built = true;
            }
        }
        if (!built)
        {
            EmptyGeometry(geometry);
            texture = nullptr;
        }
        // A failed prototype keeps its slot with a null texture, so that textures, rectangles and
        // geometry stay aligned by index.
        textures[i] = texture;
    }
}

void DetailDatabase::SetAtlasColorSpace(Texture2D& atlas, const std::vector<Texture2D*>& textures)
{
    int space = 0;
    // A single texture with a non-zero colour space is enough to switch the whole atlas.
    for (Texture2D* texture : textures)
        if (texture != nullptr && texture->GetStoredColorSpace() != 0)
            space = 1;
    atlas.SetStoredColorSpace(space);
}

void DetailDatabase::RemapUvs(const std::vector<Rectf>& rects)
{
    for (size_t i = 0; i < m_Geometry.size(); ++i)
    {
        const Rectf rect = i < rects.size() ? rects[i] : Rectf();
        // With rect.x 0.5 and width 0.25, a coordinate of 1 becomes 0.75. A prototype without a
        // rectangle gets the default one.
        for (Vector2f& uv : m_Geometry[i].uvs)
            uv = Vector2f(rect.x + rect.width * uv.x, rect.y + rect.height * uv.y);
    }
}

void DetailDatabase::RefreshDetailAtlas()
{
    std::vector<Texture2D*> textures;
    // This comes first on every path, because both remaps below need fresh, unmapped coordinates.
    RebuildPrototypeMeshes(textures);
    if (m_Atlas != nullptr && GetAtlasTexture() == nullptr)
    {
        m_Atlas = nullptr; // destroyed with the engine's own objects: made again
        m_AtlasID = 0;
    }
    if (m_Atlas != nullptr && m_Atlas->GetInstanceID() == 0)
    {
        // The loading thread packed it: register it and take its rectangles.
        m_Atlas->AssignNewInstanceID();
        m_AtlasID = m_Atlas->GetInstanceID();
        m_Atlas->SetHideFlags(kTerrainHideFlags);
        m_Atlas->SetWrapMode(kTexWrapClamp);
        // The rectangles follow the order of preloadTextureAtlasData but are applied by prototype
        // index. Nothing is packed here; as the atlas now has an id, the next refresh repacks into
        // it.
        RemapUvs(m_AtlasRects);
        m_Atlas->AwakeAfterLoad(0);
        m_PrototypesChanged = false;
        return;
    }
    if (m_Atlas == nullptr)
    {
        m_Atlas = CreateTexture2DObject(kInstantiateOrCreateFromCodeAwakeFromLoad);
        // The changed flag stays set on this return, so RefreshIfChanged tries again.
        if (m_Atlas == nullptr)
            return;
        m_AtlasID = m_Atlas->GetInstanceID();
        m_Atlas->SetHideFlags(kTerrainHideFlags);
        m_Atlas->InitTexture(2, 2, kTexFormatARGB32, Texture2D::kMipMapFlag, 1, 0);
        m_Atlas->SetWrapMode(kTexWrapClamp);
    }
    SetAtlasColorSpace(*m_Atlas, textures);
    std::vector<Rectf> rects(textures.size());
    const bool packed = textures.empty() ||
                        PackTextures(*m_Atlas, kAtlasMaximumSize, int32_t(textures.size()), textures.data(),
                                     rects.data(), 0, true, false);
    // After a failed packing the flag is still cleared below, so there is no new attempt until the
    // prototypes are marked as changed.
    if (!packed)
        rects.assign(textures.size(), Rectf());
    RemapUvs(rects);
    m_PrototypesChanged = false;
}

void DetailDatabase::BuildPreloadedAtlas()
{
    if (preloadTextureAtlasData.empty())
        return;
    std::vector<Texture2D*> textures;
    for (const TextureReference& reference : preloadTextureAtlasData)
    {
        Object* object = FindOrLoadObjectFromAnyThread(reference.instanceID);
        // One unusable entry gives up the whole preload before the existing atlas is touched.
        if (object == nullptr || !object->IsDerivedFrom(Texture2D::kClassID))
            return;
        textures.push_back(static_cast<Texture2D*>(object));
    }
    if (m_Atlas != nullptr && (m_AtlasID == 0 || FindObjectByInstanceID(m_AtlasID) == m_Atlas))
        DeleteObject(m_Atlas);
    m_Atlas = static_cast<Texture2D*>(ProduceObject<Texture2D>(VORNA_MEMLABEL(Texture), kCreateObjectDefault));
    // The zero id tells RefreshDetailAtlas that the main thread still has to register this atlas.
    m_AtlasID = 0;
    if (m_Atlas == nullptr)
        return;
    m_Atlas->Reset();
    m_Atlas->AwakeOnLoadingThread();
    m_AtlasRects.assign(textures.size(), Rectf());
    SetAtlasColorSpace(*m_Atlas, textures);
    PackTextures(*m_Atlas, kAtlasMaximumSize, int32_t(textures.size()), textures.data(), m_AtlasRects.data(), 0, false,
                 false);
}

bool DetailDatabase::PatchHasNoObjects(int x, int y) const
{
    const int64_t index = int64_t(x) + int64_t(y) * patchCount;
    // Checking x and y separately matters: with patchCount 4, cell (4, 0) would otherwise pass as
    // index 4, which is patch (0, 1). A patch outside the grid counts as empty.
    if (x < 0 || y < 0 || x >= patchCount || y >= patchCount || size_t(index) >= patches.size())
        return true;
    return patches[size_t(index)].numberOfObjects.empty();
}

bool DetailDatabase::PatchNeedsRebuild(int x, int y) const
{
    const int64_t index = int64_t(x) + int64_t(y) * patchCount;
    // A patch outside the grid has nothing to rebuild.
    if (x < 0 || y < 0 || x >= patchCount || y >= patchCount || size_t(index) >= patches.size())
        return false;
    return patches[size_t(index)].dirty;
}
