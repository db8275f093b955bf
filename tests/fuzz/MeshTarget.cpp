// Meshes read from their stored form, plain or compressed: the mesh is read and awoken as a loaded asset
// on the recording device (its shared vertex buffer made and filled), its triangles collected, its bounds
// and normals recalculated and drawn again, and it is written back and read once more, as an instance copy
// and a saved asset would be.
#include <algorithm>
#include <string>
#include <vector>

#include "Runtime/BaseClasses/Object.h"
#include "Runtime/GameObjects/GameObjectServices.h"
#include "Runtime/GfxDevice/Recording/RecordingGfxDevice.h"
#include "Runtime/Mesh/Mesh.h"
#include "Runtime/Serialize/MemoryCache.h"
#include "tests/fuzz/FuzzEnvironment.h"
#include "tests/fuzz/FuzzTargets.h"

namespace
{
Mesh* NewFuzzMesh()
{
    auto* mesh = static_cast<Mesh*>(CreateObjectOfClass(Mesh::kClassID, 0, VORNA_MEMLABEL(BaseObject), kCreateObjectDefault));
    mesh->Reset();
    return mesh;
}

std::string Hex(uint32_t value)
{
    static const char kDigits[] = "0123456789abcdef";
    std::string out = "0x";
    for (int shift = 4; shift >= 0; shift -= 4)
        out += kDigits[(value >> shift) & 0xF];
    return out;
}
} // namespace

std::string FuzzMesh(const uint8_t* data, size_t size)
{
    EnsureFuzzEngine();
    RecordingGfxDevice::Settings settings;
    RecordingGfxDevice device(settings);
    device.SetKeepCalls(false);
    SetGfxDevice(&device);
    Mesh* mesh = NewFuzzMesh();
    ReadObjectFromVector(*mesh, std::vector<uint8_t>(data, data + size), 0);
    std::string verdict = kFuzzRefused;
    if (!mesh->WasDamagedWhenRead())
    {
        const bool readable = mesh->IsReadable();
        std::vector<uint32_t> triangles;
        mesh->GetAllTriangles(triangles);
        // The verdict describes the mesh as read: after its awake a mesh that scripts may not read has given
        // up its bytes.
        verdict = FuzzAccepted(std::to_string(mesh->GetVertexCount()) + " vertices, channels " +
                               Hex(mesh->GetAvailableChannels()) + ", " + std::to_string(mesh->GetSubMeshCount()) +
                               " submeshes, " + std::to_string(triangles.size()) + " triangle indices, " +
                               std::to_string(mesh->GetBoneWeights().size()) + " weights" +
                               (readable ? "" : ", not readable"));
        mesh->AwakeAfterLoad(kDidLoadFromDisk);
        mesh->GetSharedVBO(kVertexChannelMaskAll);
        if (readable)
        {
            mesh->RecalculateBounds();
            mesh->RecalculateNormals();
            mesh->GetSharedVBO(kVertexChannelMaskAll);
            std::vector<uint8_t> written;
            WriteObjectToVector(*mesh, written, 0);
            Mesh* again = NewFuzzMesh();
            ReadObjectFromVector(*again, written, 0);
            if (again->WasDamagedWhenRead() || again->GetVertexCount() != mesh->GetVertexCount())
                verdict = "written back unreadable";
            DestroyObjectImmediate(again, true);
        }
    }
    DestroyAllFuzzObjects();
    SetGfxDevice(nullptr);
    return verdict;
}

// ---- Seeds ----

namespace
{
std::vector<uint8_t> MeshBytes(int compression, bool withSkin, bool readable,
                               const std::vector<uint16_t>& triangles = {0, 1, 2, 2, 1, 3})
{
    Mesh* mesh = NewFuzzMesh();
    mesh->SetName("Seed");
    const std::vector<Vector3f> positions = {Vector3f(0, 0, 0), Vector3f(1, 0, 0), Vector3f(0, 1, 0), Vector3f(1, 1, 0)};
    mesh->SetVertices(positions);
    const std::vector<Vector3f> normals(4, Vector3f(0, 0, 1));
    mesh->SetNormals(normals.data(), 4);
    const std::vector<Vector2f> uvs = {Vector2f(0, 0), Vector2f(1, 0), Vector2f(0, 1), Vector2f(1, 1)};
    mesh->SetUv(0, uvs.data(), 4);
    mesh->SetIndices(0, triangles, kMeshTopologyTriangles);
    if (withSkin)
    {
        std::vector<BoneInfluence> skin(4);
        for (BoneInfluence& b : skin)
            b.weight[0] = 1.0f;
        mesh->SetBoneWeights(skin.data(), 4);
    }
    mesh->SetMeshCompression(uint8_t(compression));
    mesh->SetReadable(readable);
    std::vector<uint8_t> bytes;
    WriteObjectToVector(*mesh, bytes, 0);
    DestroyObjectImmediate(mesh, true);
    return bytes;
}

// The offset of the first run of `pattern` in bytes (bytes.size() when there is none).
size_t Find(const std::vector<uint8_t>& bytes, const std::vector<uint8_t>& pattern)
{
    for (size_t i = 0; i + pattern.size() <= bytes.size(); ++i)
        if (std::equal(pattern.begin(), pattern.end(), bytes.begin() + long(i)))
            return i;
    return bytes.size();
}

// The offset of the last run of `pattern` in bytes (bytes.size() when there is none).
size_t FindLast(const std::vector<uint8_t>& bytes, const std::vector<uint8_t>& pattern)
{
    const auto found = std::find_end(bytes.begin(), bytes.end(), pattern.begin(), pattern.end());
    return found == bytes.end() ? bytes.size() : size_t(found - bytes.begin());
}
} // namespace

std::vector<FuzzInput> FuzzMeshSeeds()
{
    EnsureFuzzEngine();
    const std::string quad = "4 vertices, channels 0x0b, 1 submeshes, 6 triangle indices, ";
    std::vector<FuzzInput> seeds = {
        {"plain", MeshBytes(0, false, true), FuzzAccepted(quad + "0 weights")},
        {"plain-skinned", MeshBytes(0, true, true), FuzzAccepted(quad + "4 weights")},
        {"compressed-low", MeshBytes(1, false, true), FuzzAccepted(quad + "0 weights")},
        {"compressed-high-skinned", MeshBytes(3, true, true), FuzzAccepted(quad + "4 weights")},
        {"not-readable", MeshBytes(0, false, false), FuzzAccepted(quad + "0 weights, not readable")},
    };
    // The stored index buffer (12 bytes: 0, 1, 2, 2, 1, 3) with an index naming no vertex.
    std::vector<uint8_t> badIndex = MeshBytes(0, false, true);
    const size_t at = Find(badIndex, {12, 0, 0, 0, 0, 0, 1, 0, 2, 0});
    if (at + 6 < badIndex.size())
        badIndex[at + 6] = 40;
    seeds.push_back({"crafted-index-past-the-vertices", badIndex, kFuzzRefused});
    // A compressed mesh whose triangles claim 16 more items than their bytes hold.
    std::vector<uint8_t> longTriangles = MeshBytes(1, false, true);
    PackedIntVector triangles;
    const uint16_t indices[6] = {0, 1, 2, 2, 1, 3};
    triangles.PackInts16(indices, 6);
    std::vector<uint8_t> stored = {6, 0, 0, 0, uint8_t(triangles.m_Data.size()), 0, 0, 0};
    const size_t packedAt = Find(longTriangles, stored);
    if (packedAt < longTriangles.size())
        longTriangles[packedAt] = 22;
    seeds.push_back({"crafted-packed-count-past-its-bytes", longTriangles, kFuzzRefused});
    std::vector<uint8_t> cut = MeshBytes(0, false, true);
    cut.resize(cut.size() / 2);
    seeds.push_back({"crafted-cut-in-half", cut, kFuzzRefused});
    // A compressed mesh whose one triangle is (0, 0, 0): its packed indices take 0 bits each and no bytes,
    // so their stored count (3, before the data's length 0) can be raised to 1,073,741,827 with no bytes to
    // match.
    std::vector<uint8_t> zeroBits = MeshBytes(1, false, true, {0, 0, 0});
    // The last such run: the submesh's index count 3 comes first, the colors (empty) and bounds after.
    const size_t zeroAt = FindLast(zeroBits, {3, 0, 0, 0, 0, 0, 0, 0, 0});
    if (zeroAt < zeroBits.size())
        zeroBits[zeroAt + 3] = 0x40;
    seeds.push_back({"crafted-zero-bit-triangles-1073741827", zeroBits, kFuzzRefused});
    // The same with the submesh claiming as many indices (its count, the first such run, raised alike).
    const size_t submeshAt = Find(zeroBits, {3, 0, 0, 0, 0, 0, 0, 0, 0});
    if (submeshAt < zeroAt)
        zeroBits[submeshAt + 3] = 0x40;
    seeds.push_back({"crafted-zero-bit-triangles-as-many-as-the-submesh-takes", zeroBits, kFuzzRefused});
    // Four vertices with normals and no positions: recalculating the normals has nothing to work from.
    Mesh* normalsOnly = NewFuzzMesh();
    normalsOnly->FormatVertices(4, kVertexChannelMaskNormal);
    normalsOnly->SetIndices(0, {0, 1, 2, 2, 1, 3}, kMeshTopologyTriangles);
    std::vector<uint8_t> noPositions;
    WriteObjectToVector(*normalsOnly, noPositions, 0);
    DestroyObjectImmediate(normalsOnly, true);
    seeds.push_back({"crafted-vertices-without-positions", noPositions,
                     FuzzAccepted("4 vertices, channels 0x02, 1 submeshes, 6 triangle indices, 0 weights")});
    return seeds;
}
