// Batching of a canvas's elements into meshes: depths, sort, batches and the coloured canvas-space vertices.
#include "Runtime/UI/CanvasBatching.h"

#include <algorithm>
#include <cmath>
#include <limits>

#include "Runtime/BaseClasses/Object.h"
#include "Runtime/Interfaces/ModuleSlots.h"
#include "Runtime/Core/WordFormatting.h"
#include "Runtime/Log/Log.h"
#include "Runtime/Mesh/Mesh.h"
#include "Runtime/Mesh/DrawingHelpers.h"
#include "Runtime/Shaders/ColorSpaceConversion.h"
#include "Runtime/Culling/BaseRenderer.h"
#include "Runtime/Shaders/FastPropertyName.h"
#include "Runtime/Textures/Texture.h"

namespace canvas_batching
{
constexpr int kGroupSize = 16;
constexpr int kMaxMeshVertices = 65535;

bool RectsOverlap(const Rectf& a, const Rectf& b)
{
    return !(a.x + a.width < b.x || b.x + b.width < a.x || a.y + a.height < b.y || b.y + b.height < a.y);
}

Rectf UnionRect(const Rectf& a, const Rectf& b)
{
    const float x0 = std::min(a.x, b.x), y0 = std::min(a.y, b.y);
    const float x1 = std::max(a.x + a.width, b.x + b.width), y1 = std::max(a.y + a.height, b.y + b.height);
    return Rectf(x0, y0, x1 - x0, y1 - y0);
}

bool IsDrawable(const CanvasElement& e)
{
    return (e.vertexCount != 0 && e.material != 0) || e.childCanvasPlaceholder;
}

// One mesh from a run of batches; see BuildCanvasBatches.
void BuildMesh(const CanvasBatch* batches, int batchCount, BatchedMeshEntry& entry, float canvasAlpha)
{
    int64_t total = 0;
    for (int b = 0; b < batchCount; ++b)
        total += batches[b].vertexCount;
    Mesh* mesh = entry.GetMesh();
    if (total > kMaxMeshVertices)
        ErrorString(FormatString("Canvas element contains more than %d vertices. This is not supported",
                                 kMaxMeshVertices));
    else if (mesh != nullptr)
    {
        const uint32_t count = static_cast<uint32_t>(total);
        std::vector<Vector3f> positions(count), normals(count);
        std::vector<ColorRGBA32> colors(count);
        std::vector<Vector2f> uv0(count), uv1(count);
        std::vector<Vector4f> tangents(count);
        const bool linear = GetActiveColorSpace() == 1;
        const float a = float(uint8_t(int(std::floor(canvasAlpha * 255.0f + 0.5f)) & 0xff)) / 255.0f;
        uint32_t v = 0;
        MinMaxAABB meshBounds;
        bool anyVertex = false;
        for (int b = 0; b < batchCount; ++b)
        {
            const CanvasBatch& batch = batches[b];
            if (!batch.geometry)
                continue;
            for (int i = 0; i < batch.elementCount; ++i)
            {
                const CanvasElement& e = batch.firstElement[i];
                ColorRGBAf c = e.color;
                if (linear)
                {
                    c.r = GammaToLinearSpace(c.r);
                    c.g = GammaToLinearSpace(c.g);
                    c.b = GammaToLinearSpace(c.b);
                }
                const float fa = e.groupAlpha * c.a * a;
                const Matrix4x4f& m = e.matrix;
                Matrix4x4f n = m;
                const float columnLength = std::sqrt(m.Get(0, 0) * m.Get(0, 0) + m.Get(1, 0) * m.Get(1, 0) +
                                                     m.Get(2, 0) * m.Get(2, 0));
                if (columnLength > 1e-6f)
                {
                    const float inv = 1.0f / columnLength;
                    for (int r = 0; r < 3; ++r)
                        for (int k = 0; k < 3; ++k)
                            n.Get(r, k) *= inv;
                }
                for (int k = 0; k < e.vertexCount; ++k, ++v)
                {
                    const UIVertex& in = e.vertices[k];
                    positions[v] = m.MultiplyPoint3(in.position);
                    normals[v] = n.MultiplyVector3(in.normal);
                    const Vector3f t = n.MultiplyVector3(Vector3f(in.tangent.x, in.tangent.y, in.tangent.z));
                    tangents[v] = Vector4f(t.x, t.y, t.z, in.tangent.w);
                    uv0[v] = in.uv0;
                    uv1[v] = in.uv1;
                    ColorRGBAf vc(in.color.r / 255.0f, in.color.g / 255.0f, in.color.b / 255.0f, in.color.a / 255.0f);
                    if (linear)
                    {
                        vc.r = GammaToLinearSpace(vc.r);
                        vc.g = GammaToLinearSpace(vc.g);
                        vc.b = GammaToLinearSpace(vc.b);
                    }
                    colors[v] = ColorRGBA32::FromColorRGBAf(ColorRGBAf(vc.r * c.r, vc.g * c.g, vc.b * c.b, vc.a * fa));
                    meshBounds.Encapsulate(positions[v]);
                    anyVertex = true;
                }
            }
        }
        mesh->Clear(false);
        mesh->SetVertices(positions.data(), count);
        mesh->SetNormals(normals.data(), count);
        mesh->SetColors(colors.data(), count);
        mesh->SetUv(0, uv0.data(), count);
        mesh->SetUv(1, uv1.data(), count);
        mesh->SetTangents(tangents.data(), count);
        mesh->SetSubMeshCount(uint32_t(batchCount), false);
        uint32_t first = 0;
        for (int b = 0; b < batchCount; ++b)
        {
            // Two triangles per quad of four vertices.
            const uint32_t quads = uint32_t(batches[b].vertexCount) / 4;
            std::vector<uint16_t> indices;
            indices.reserve(quads * 6);
            for (uint32_t q = 0; q < quads; ++q)
            {
                const uint16_t base = uint16_t(first + q * 4);
                const uint16_t quad[6] = {base, uint16_t(base + 1), uint16_t(base + 2), uint16_t(base + 2),
                                          uint16_t(base + 3), base};
                indices.insert(indices.end(), quad, quad + 6);
            }
            mesh->SetTriangles(indices.data(), uint32_t(indices.size()), uint32_t(b), kMeshTopologyTriangles,
                               kSetTrianglesUInt16);
            first += uint32_t(batches[b].vertexCount);
        }
        mesh->SetBounds(anyVertex ? AABB(meshBounds) : AABB());
    }

    entry.materials.assign(size_t(batchCount), 0);
    entry.propertyBlocks.clear();
    entry.propertyBlocks.resize(size_t(batchCount));
    entry.childCanvasFlags.assign(size_t(batchCount), 0);
    static const int32_t mainTex = InternShaderPropertyName("_MainTex");
    for (int b = 0; b < batchCount; ++b)
    {
        const CanvasBatch& batch = batches[b];
        if (!batch.geometry)
        {
            entry.childCanvasFlags[size_t(b)] = 1;
            continue;
        }
        entry.materials[size_t(b)] = batch.firstElement->material;
        Object* object = PPtrBase::Dereference(batch.firstElement->texture);
        if (object != nullptr && object->IsDerivedFrom(Texture::kClassID))
        {
            auto* texture = static_cast<Texture*>(object);
            auto block = std::make_unique<CustomPropertyBlock>();
            AddCustomTextureProperty(*block, mainTex, texture->GetDimension(), texture->GetTextureID().m_ID);
            entry.propertyBlocks[size_t(b)] = std::move(block);
        }
    }
}
} // namespace canvas_batching


void ComputeElementDepths(const CanvasElement* elements, int count, std::vector<ElementSortKey>& keys)
{
    keys.resize(size_t(count));
    std::vector<Rectf> groups(size_t((count + canvas_batching::kGroupSize - 1) / canvas_batching::kGroupSize));
    for (int i = 0; i < count; ++i)
    {
        const CanvasElement& e = elements[i];
        Rectf& group = groups[size_t(i / canvas_batching::kGroupSize)];
        group = (i % canvas_batching::kGroupSize) == 0 ? e.canvasRect : canvas_batching::UnionRect(group, e.canvasRect);
        ElementSortKey& key = keys[size_t(i)];
        key.elementIndex = i;
        key.orderKey = e.orderKey;
        key.material = e.material;
        key.texture = e.texture;
        if (!canvas_batching::IsDrawable(e))
        {
            key.depth = -1;
            continue;
        }
        int depth = 0;
        for (int g = 0; g * canvas_batching::kGroupSize < i; ++g)
        {
            if (!canvas_batching::RectsOverlap(groups[size_t(g)], e.canvasRect))
                continue;
            const int end = std::min(i, (g + 1) * canvas_batching::kGroupSize);
            for (int k = g * canvas_batching::kGroupSize; k < end; ++k)
            {
                const ElementSortKey& other = keys[size_t(k)];
                if (other.depth == -1 || !canvas_batching::RectsOverlap(elements[k].canvasRect, e.canvasRect))
                    continue;
                const bool same = other.material == key.material && other.texture == key.texture;
                depth = std::max(depth, same ? other.depth : other.depth + 1);
            }
        }
        key.depth = depth;
    }
}

bool CompareSortKeys(const ElementSortKey& a, const ElementSortKey& b)
{
    if (a.depth != b.depth)
        return a.depth < b.depth;
    if (a.material != b.material)
        return a.material < b.material;
    if (a.texture != b.texture)
        return a.texture < b.texture;
    return a.orderKey < b.orderKey;
}

int SortCanvasElements(const CanvasElement* elements, int count, std::vector<CanvasElement>& out)
{
    std::vector<ElementSortKey> keys;
    ComputeElementDepths(elements, count, keys);
    std::sort(keys.begin(), keys.end(), &CompareSortKeys);
    out.clear();
    for (const ElementSortKey& key : keys)
        if (key.depth != -1)
            out.push_back(elements[key.elementIndex]);
    return static_cast<int>(out.size());
}

void BuildBatches(const CanvasElement* sorted, int count, std::vector<CanvasBatch>& batches)
{
    batches.clear();
    for (int i = 0; i < count;)
    {
        CanvasBatch batch;
        batch.firstElement = &sorted[i];
        if (sorted[i].childCanvasPlaceholder)
        {
            batch.vertexCount = 0;
            batch.elementCount = 1;
            batch.geometry = 0;
            batches.push_back(batch);
            ++i;
            continue;
        }
        int j = i;
        int64_t vertices = 0;
        while (j < count && !sorted[j].childCanvasPlaceholder && sorted[j].material == sorted[i].material &&
               sorted[j].texture == sorted[i].texture)
            vertices += sorted[j++].vertexCount;
        batch.vertexCount = static_cast<int32_t>(std::min<int64_t>(vertices, std::numeric_limits<int32_t>::max()));
        batch.elementCount = j - i;
        batch.geometry = 1;
        batches.push_back(batch);
        i = j;
    }
}

void ClearBatchedMeshes(BatchedMeshMap& meshes)
{
    for (auto& [index, entry] : meshes)
    {
        if (Mesh* mesh = entry.GetMesh())
            DeleteObject(mesh);
        entry.SetMesh(nullptr);
        entry.materials.clear();
        entry.propertyBlocks.clear();
        entry.childCanvasFlags.clear();
    }
}

BatchedMeshEntry& GetBatchedMeshEntry(BatchedMeshMap& meshes, int32_t meshIndex) { return meshes[meshIndex]; }

void EnsureBatchedMesh(BatchedMeshEntry& entry)
{
    if (entry.GetMesh() != nullptr)
        return;
    auto* mesh =
        static_cast<Mesh*>(CreateObjectOfClass(Mesh::kClassID, 0, VORNA_MEMLABEL(BaseObject), kCreateObjectDefault));
    if (mesh == nullptr)
        return;
    mesh->Reset();
    mesh->AwakeAfterLoad(kInstantiateOrCreateFromCodeAwakeFromLoad);
    mesh->SetHideFlags(13);
    mesh->SetName("BatchedMesh");
    entry.SetMesh(mesh);
}

AABB GetMeshLocalBounds(const Mesh* mesh) { return mesh != nullptr ? mesh->GetBounds() : AABB(); }

void BuildCanvasBatches(const CanvasElement* elements, int count, BatchedMeshMap& meshes, float canvasAlpha)
{
    ClearBatchedMeshes(meshes);
    std::vector<CanvasElement> sorted;
    const int kept = SortCanvasElements(elements, count, sorted);
    std::vector<CanvasBatch> batches;
    BuildBatches(sorted.data(), kept, batches);
    int meshIndex = 0;
    EnsureBatchedMesh(GetBatchedMeshEntry(meshes, meshIndex));
    int64_t running = 0;
    size_t start = 0;
    for (size_t i = 0; i < batches.size(); ++i)
    {
        running += batches[i].vertexCount;
        if (running >= 65536)
        {
            canvas_batching::BuildMesh(batches.data() + start, int(i - start), GetBatchedMeshEntry(meshes, meshIndex), canvasAlpha);
            ++meshIndex;
            EnsureBatchedMesh(GetBatchedMeshEntry(meshes, meshIndex));
            running = batches[i].vertexCount;
            start = i;
        }
    }
    if (!batches.empty())
        canvas_batching::BuildMesh(batches.data() + start, int(batches.size() - start), GetBatchedMeshEntry(meshes, meshIndex),
                  canvasAlpha);
}
