// Seeds of the fuzz targets: small inputs built with the project's own writers (serialized files, web
// archives) or spelled out byte by byte, and the damaged inputs of the faults mended in the parsers.
#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <fstream>
#include <iterator>
#include <limits>
#include <string>
#include <vector>

#include <unistd.h>

#include "Platform/Media/MovieFile.h"
#include "Platform/Media/MovieSound.h"
#include "Runtime/BaseClasses/Object.h"
#include "Runtime/Mesh/Mesh.h"
#include "Runtime/Mesh/SkinnedMeshRenderer.h"
#include "Runtime/Settings/QualitySettings.h"
#include "Runtime/Serialize/MemoryCache.h"
#include "Runtime/SerializeWriter/SerializedFileWriter.h"
#include "Runtime/Text/Font.h"
#include "Runtime/Textures/ImageCodecs.h"
#include "Runtime/WebArchiveWriter/WebArchiveWriter.h"
#include "tests/support/NavTestWorld.h"
#include "tests/fuzz/FuzzEnvironment.h"
#include "tests/fuzz/FuzzTargets.h"

namespace
{
using Bytes = std::vector<uint8_t>;

// Little-endian object bytes as the serialized-file layout holds them.
struct ObjectBytes
{
    Bytes data;
    ObjectBytes& Int(int32_t value)
    {
        for (int i = 0; i < 4; ++i)
            data.push_back(static_cast<uint8_t>(static_cast<uint32_t>(value) >> (8 * i)));
        return *this;
    }
    ObjectBytes& Float(float value)
    {
        uint32_t bits;
        std::memcpy(&bits, &value, 4);
        return Int(static_cast<int32_t>(bits));
    }
    ObjectBytes& Text(const std::string& text)
    {
        Int(static_cast<int32_t>(text.size()));
        data.insert(data.end(), text.begin(), text.end());
        while (data.size() % 4 != 0)
            data.push_back(0);
        return *this;
    }
    // A reference into the same file.
    ObjectBytes& Ref(int32_t pathID) { return Int(0).Int(pathID); }
};

constexpr int32_t kGameObject = 1;
constexpr int32_t kTransform = 4;
constexpr int32_t kAssetBundle = 142;
constexpr int32_t kComputeShader = 72;

Bytes GameObjectBytes(const std::vector<std::pair<int32_t, int32_t>>& components, const std::string& name)
{
    ObjectBytes b;
    b.Int(static_cast<int32_t>(components.size()));
    for (const auto& [classID, pathID] : components)
        b.Int(classID).Ref(pathID);
    b.Int(0).Text(name);
    b.data.push_back(0); // m_Tag
    b.data.push_back(0);
    b.data.push_back(1); // m_IsActive
    return b.data;
}

// Quality settings as the engine writes them: one level, with the anisotropic texture mode given.
Bytes QualitySettingsBytes(int32_t anisotropicTextures)
{
    EnsureFuzzEngine();
    auto* settings = static_cast<QualitySettings*>(
        CreateObjectOfClass(QualitySettings::kClassID, 0, VORNA_MEMLABEL(BaseObject), kCreateObjectDefault));
    settings->Reset();
    settings->m_QualitySettings.assign(1, QualitySetting());
    settings->m_QualitySettings[0].anisotropicTextures = anisotropicTextures;
    Bytes bytes;
    WriteObjectToVector(*settings, bytes, 0);
    DestroyAllFuzzObjects();
    return bytes;
}

// A script component of the owner given, enabled, naming as its script asset the local id given, with the
// name given.
Bytes ScriptComponentBytes(int32_t owner, int32_t script, const std::string& name)
{
    ObjectBytes b;
    b.Ref(owner).Int(1).Ref(script).Text(name);
    return b.data;
}

// A compute shader with no kernels and one constant buffer "Globals" of the size given.
Bytes ComputeShaderBytes(int32_t constantBufferSize)
{
    ObjectBytes b;
    b.Text("Shader").Int(0).Int(1).Text("Globals").Int(constantBufferSize).Int(0);
    return b.data;
}

Bytes TransformBytes(int32_t owner, const std::vector<int32_t>& children, int32_t father)
{
    ObjectBytes b;
    b.Ref(owner);
    for (float f : {0.0f, 0.0f, 0.0f, 1.0f, 1.0f, 2.0f, 3.0f, 1.0f, 1.0f, 1.0f})
        b.Float(f);
    b.Int(static_cast<int32_t>(children.size()));
    for (int32_t child : children)
        b.Ref(child);
    b.Ref(father);
    return b.data;
}

// Two GameObjects, the second one's Transform a child of the first one's; local ids 1 to 4 (path ids in
// the lists name them so), all moved up by `shift` (0 leaves them).
std::vector<SerializedFileWriterObject> Hierarchy(const std::vector<int32_t>& rootChildren, int32_t rootFather,
                                                  const std::vector<int32_t>& childChildren, int32_t childFather,
                                                  int32_t shift = 0)
{
    auto moved = [shift](std::vector<int32_t> ids)
    {
        for (int32_t& id : ids)
            id += shift;
        return ids;
    };
    auto one = [shift](int32_t id) { return id == 0 ? 0 : id + shift; };
    return {
        {1 + shift, kGameObject, GameObjectBytes({{kTransform, 2 + shift}}, "Root")},
        {2 + shift, kTransform, TransformBytes(1 + shift, moved(rootChildren), one(rootFather))},
        {3 + shift, kGameObject, GameObjectBytes({{kTransform, 4 + shift}}, "Child")},
        {4 + shift, kTransform, TransformBytes(3 + shift, moved(childChildren), one(childFather))},
    };
}

Bytes BundleObjectBytes(const std::vector<int32_t>& preload, int32_t mainPathID)
{
    ObjectBytes b;
    b.Text("bundle");
    b.Int(static_cast<int32_t>(preload.size()));
    for (int32_t id : preload)
        b.Ref(id);
    b.Int(1).Text("root").Int(0).Int(static_cast<int32_t>(preload.size())).Ref(mainPathID);
    b.Int(0).Int(0).Ref(mainPathID);
    b.Int(0); // scripts
    b.Int(0);
    b.Int(1); // runtime compatibility
    return b.data;
}

// A bundle file: the AssetBundle object (local id 1, where loading looks for it) preloading a hierarchy
// of Hierarchy() moved to local ids 2 to 5.
Bytes BundleFile(std::vector<SerializedFileWriterObject> objects)
{
    objects.insert(objects.begin(), {1, kAssetBundle, BundleObjectBytes({2, 3, 4, 5}, 2)});
    return WriteSerializedFile(objects, {});
}

Bytes Text(const std::string& text) { return Bytes(text.begin(), text.end()); }

// A skinned mesh renderer as the engine writes it, its mesh link (in memory the mesh's instance id and a zero
// word) turned into a file's link (a zero file id and a local id) to the object of the local id given.
Bytes SkinnedRendererWithMeshLinkTo(int32_t localID)
{
    EnsureFuzzEngine();
    Object* mesh = CreateObjectOfClass(Mesh::kClassID, 0, VORNA_MEMLABEL(BaseObject), kCreateObjectDefault);
    mesh->Reset();
    auto* renderer = static_cast<SkinnedMeshRenderer*>(
        CreateObjectOfClass(SkinnedMeshRenderer::kClassID, 0, VORNA_MEMLABEL(BaseObject), kCreateObjectDefault));
    renderer->Reset();
    renderer->SetMesh(static_cast<Mesh*>(mesh));
    Bytes bytes;
    WriteObjectToVector(*renderer, bytes, 0);
    ObjectBytes link;
    link.Int(mesh->GetInstanceID()).Int(0);
    const auto at = std::search(bytes.begin(), bytes.end(), link.data.begin(), link.data.end());
    if (at == bytes.end())
        abort();
    ObjectBytes local;
    local.Int(0).Int(localID);
    std::copy(local.data.begin(), local.data.end(), at);
    DestroyAllFuzzObjects();
    return bytes;
}

// Found by fuzzing: a game object listing its Transform and, under the base class of components, a second
// Transform below the first; destroying it left a Transform's father link naming a deleted Transform.
const Bytes kTransformUnderTheBaseClassFile = {
        0, 0, 0, 89, 0, 0, 1, 36, 0, 0, 0, 9, 0, 0, 0, 112, 0, 0, 0, 0, 52, 46, 55, 46,
        48, 102, 49, 0, 9, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 3, 0, 0, 0, 1, 0, 0, 0,
        0, 0, 0, 0, 47, 0, 0, 0, 1, 0, 0, 0, 1, 0, 0, 0, 2, 0, 0, 0, 48, 0, 0, 0,
        68, 0, 0, 0, 4, 0, 0, 0, 4, 0, 0, 0, 3, 0, 0, 0, 120, 0, 0, 0, 60, 0, 0, 0,
        4, 0, 0, 0, 4, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 2, 0, 0, 0, 2, 0, 0, 0,
        0, 0, 0, 0, 2, 0, 0, 0, 4, 0, 0, 0, 0, 0, 0, 0, 3, 0, 0, 0, 0, 0, 0, 0,
        5, 0, 0, 0, 84, 119, 105, 99, 101, 0, 0, 0, 0, 0, 1, 0, 0, 0, 0, 0, 1, 0, 0, 0,
        0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 128, 63, 0, 0, 128, 63, 0, 0, 0, 64,
        0, 0, 64, 64, 0, 0, 128, 63, 0, 0, 128, 63, 0, 0, 128, 63, 1, 0, 0, 0, 0, 0, 0, 0,
        3, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 1, 0, 0, 0,
        0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 128, 63, 0, 0, 128, 63, 0, 0, 0, 64,
        0, 0, 64, 64, 0, 0, 128, 63, 0, 0, 128, 63, 0, 0, 128, 63, 0, 0, 0, 0, 0, 0, 0, 0,
        2, 0, 0, 0,
};

std::vector<FuzzInput> SerializedFileSeeds()
{
    return {
        {"hierarchy", WriteSerializedFile(Hierarchy({4}, 0, {}, 2), {}),
         "accepted: 1 GameObject 'Root' [2]; 2 Transform father 0 children [4]; 3 GameObject 'Child' [4]; 4 Transform "
         "father 2 children []"},
        {"single-object", WriteSerializedFile({{1, kGameObject, GameObjectBytes({}, "Lone")}}, {}),
         "accepted: 1 GameObject 'Lone' []"},
        // Managers and settings read from zeros: their load awakes call other subsystems' services.
        {"settings-of-zeros",
         WriteSerializedFile({{1, 5, Bytes(256, 0)},
                              {2, 13, Bytes(256, 0)},
                              {3, 30, Bytes(256, 0)},
                              {4, 47, Bytes(256, 0)},
                              {5, 129, Bytes(256, 0)},
                              {6, 141, Bytes(256, 0)}},
                             {}),
         "accepted: 1 TimeManager; 2 InputManager; 3 GraphicsSettings; 4 QualitySettings; 5 PlayerSettings; 6 "
         "BuildSettings"},
        {"crafted-transform-own-parent-and-child", WriteSerializedFile(Hierarchy({2, 4}, 2, {}, 2), {}),
         "accepted: 1 GameObject 'Root' [2]; 2 Transform father 0 children [4]; 3 GameObject 'Child' [4]; 4 Transform "
         "father 2 children []"},
        {"crafted-transform-cycle", WriteSerializedFile(Hierarchy({4}, 4, {2}, 2), {}),
         "accepted: 1 GameObject 'Root' [2]; 2 Transform father 4 children []; 3 GameObject 'Child' [4]; 4 Transform "
         "father 0 children [2]"},
        {"crafted-child-naming-no-father", WriteSerializedFile(Hierarchy({4}, 0, {}, 0), {}),
         "accepted: 1 GameObject 'Root' [2]; 2 Transform father 0 children []; 3 GameObject 'Child' [4]; 4 Transform "
         "father 0 children []"},
        {"crafted-father-not-listing-child", WriteSerializedFile(Hierarchy({}, 0, {}, 2), {}),
         "accepted: 1 GameObject 'Root' [2]; 2 Transform father 0 children [4]; 3 GameObject 'Child' [4]; 4 Transform "
         "father 2 children []"},
        // The child list names a GameObject, the father a GameObject, the owner a Transform, and the
        // component entries a GameObject and a Transform under another class.
        {"crafted-links-of-another-class",
         WriteSerializedFile({{1, kGameObject, GameObjectBytes({{kTransform, 3}, {114, 2}}, "Wrong")},
                              {2, kTransform, TransformBytes(4, {1}, 3)},
                              {3, kGameObject, GameObjectBytes({{kTransform, 4}}, "Other")},
                              {4, kTransform, TransformBytes(2, {}, 0)}},
                             {}),
         "accepted: 1 GameObject 'Wrong' []; 2 Transform father 0 children []; 3 GameObject 'Other' [4]; 4 Transform "
         "father 0 children []"},
        // The first Transform lists the third as its child, whose father is the second, whose father is the
        // first: resolving the first one's child loads the second, whose repair appends it to the first
        // one's child list while that list's entry is being resolved.
        {"crafted-child-load-appends-to-the-walked-list",
         WriteSerializedFile({{1, kGameObject, GameObjectBytes({{kTransform, 2}}, "A")},
                              {2, kTransform, TransformBytes(1, {6}, 0)},
                              {3, kGameObject, GameObjectBytes({{kTransform, 4}}, "B")},
                              {4, kTransform, TransformBytes(3, {6}, 2)},
                              {5, kGameObject, GameObjectBytes({{kTransform, 6}}, "C")},
                              {6, kTransform, TransformBytes(5, {}, 4)}},
                             {}),
         "accepted: 1 GameObject 'A' [2]; 2 Transform father 0 children [4]; 3 GameObject 'B' [4]; 4 Transform "
         "father 2 children [6]; 5 GameObject 'C' [6]; 6 Transform father 4 children []"},
        // Two game objects list one Transform (whose owner is the first): destroying the first freed the
        // component the second still listed. The second one's entry goes.
        {"crafted-component-listed-by-two-game-objects",
         WriteSerializedFile({{1, kGameObject, GameObjectBytes({{kTransform, 2}}, "A")},
                              {2, kTransform, TransformBytes(1, {}, 0)},
                              {3, kGameObject, GameObjectBytes({{kTransform, 4}, {kTransform, 2}}, "B")},
                              {4, kTransform, TransformBytes(3, {}, 0)}},
                             {}),
         "accepted: 1 GameObject 'A' [2]; 2 Transform father 0 children []; 3 GameObject 'B' [4]; 4 Transform "
         "father 0 children []"},
        // The root's entry names its Transform as a script component (dropped), and the Transform still named
        // the root its owner: destroying the root left the child's father with a link to freed memory.
        {"crafted-entry-of-another-class-over-its-owned-component",
         WriteSerializedFile({{1, kGameObject, GameObjectBytes({{114, 2}}, "Root")},
                              {2, kTransform, TransformBytes(1, {4}, 0)},
                              {3, kGameObject, GameObjectBytes({{kTransform, 4}}, "Child")},
                              {4, kTransform, TransformBytes(3, {}, 2)}},
                             {}),
         "accepted: 1 GameObject 'Root' []; 2 Transform father 0 children [4]; 3 GameObject 'Child' [4]; 4 "
         "Transform father 2 children []"},
        // A Transform naming an owner that does not list it, father of another game object's Transform.
        {"crafted-owner-not-listing-its-component",
         WriteSerializedFile({{1, kGameObject, GameObjectBytes({{kTransform, 2}}, "A")},
                              {2, kTransform, TransformBytes(1, {}, 0)},
                              {3, kTransform, TransformBytes(1, {5}, 0)},
                              {4, kGameObject, GameObjectBytes({{kTransform, 5}}, "C")},
                              {5, kTransform, TransformBytes(4, {}, 3)}},
                             {}),
         "accepted: 1 GameObject 'A' [2]; 2 Transform father 0 children []; 3 Transform father 0 children [5]; 4 "
         "GameObject 'C' [5]; 5 Transform father 3 children []"},
        // One game object with two Transforms, the second a child of the first: its children led back to
        // itself, and destroying it marked and collected it without end. The second one is removed.
        {"crafted-game-object-below-itself",
         WriteSerializedFile({{1, kGameObject, GameObjectBytes({{kTransform, 2}, {kTransform, 3}}, "Twice")},
                              {2, kTransform, TransformBytes(1, {3}, 0)},
                              {3, kTransform, TransformBytes(1, {}, 2)}},
                             {}),
         "accepted: 1 GameObject 'Twice' [2]; 2 Transform father 0 children [3]; 3 Transform father 2 children []"},
        // A game object with a script component naming a script asset the file lacks: it is read and bound
        // like any other object (the script class resolves as missing) instead of stopping the run.
        {"script-component-with-a-missing-script",
         WriteSerializedFile({{1, kGameObject, GameObjectBytes({{kTransform, 2}, {114, 3}}, "Scripted")},
                              {2, kTransform, TransformBytes(1, {}, 0)},
                              {3, 114, ScriptComponentBytes(1, 9, "Player")}},
                             {}),
         "accepted: 1 GameObject 'Scripted' [2 3]; 2 Transform father 0 children []; 3 MonoBehaviour"},
        // The same Transform listed twice, and a second Transform listed under the base class of components:
        // each would be destroyed with the game object more than once, or walked back to it.
        {"crafted-transform-listed-twice-and-under-its-base-class",
         WriteSerializedFile({{1, kGameObject, GameObjectBytes({{kTransform, 2}, {kTransform, 2}, {2, 3}}, "Listed")},
                              {2, kTransform, TransformBytes(1, {3}, 0)},
                              {3, kTransform, TransformBytes(1, {}, 2)}},
                             {}),
         "accepted: 1 GameObject 'Listed' [2]; 2 Transform father 0 children [3]; 3 Transform father 2 children []"},
        {"crafted-transform-under-the-base-class-of-components", kTransformUnderTheBaseClassFile,
         "accepted: 1 GameObject 'Twice' [2]; 2 Transform father 0 children [3]; 3 Transform father 2 children []"},
        // A skinned mesh renderer whose mesh link names its game object: the link reads as no mesh.
        {"crafted-skinned-renderer-mesh-naming-a-game-object",
         WriteSerializedFile({{1, kGameObject, GameObjectBytes({{137, 2}}, "Skinned")},
                              {2, 137, SkinnedRendererWithMeshLinkTo(1)}},
                             {}),
         "accepted: 1 GameObject 'Skinned' [2]; 2 SkinnedMeshRenderer"},
        // A texture, then two quality settings of different anisotropic modes: the second reapplies every
        // texture's sampling settings, on no device.
        {"crafted-quality-change-without-a-device",
         WriteSerializedFile({{1, 28, Bytes(256, 0)}, {2, 47, QualitySettingsBytes(1)}, {3, 47, QualitySettingsBytes(2)}},
                             {}),
         "accepted: 1 Texture2D; 2 QualitySettings; 3 QualitySettings"},
        // A compute shader whose one constant buffer claims 1,850,000,000 bytes: refused with its error, not
        // zero-filled.
        {"crafted-compute-constant-buffer-1850000000",
         WriteSerializedFile({{1, kComputeShader, ComputeShaderBytes(1850000000)}}, {}), "accepted: 1 ComputeShader"},
    };
}

// The serialized-file seeds through a file on disk, whole (the same verdicts as from memory blocks), and a
// game object whose name runs over several of the file reader's blocks (read straight into the string),
// whole and cut short once the file is open.
std::vector<FuzzInput> SerializedFileOnDiskSeeds()
{
    std::vector<FuzzInput> seeds;
    for (FuzzInput& seed : SerializedFileSeeds())
    {
        seed.bytes.insert(seed.bytes.begin(), 0);
        seeds.push_back(std::move(seed));
    }
    const std::string longName(20000, 'n');
    const Bytes longFile = WriteSerializedFile({{1, kGameObject, GameObjectBytes({}, longName)}}, {});
    auto withCut = [&](uint8_t cut)
    {
        Bytes bytes = longFile;
        bytes.insert(bytes.begin(), cut);
        return bytes;
    };
    seeds.push_back({"long-name-over-several-blocks", withCut(0), "accepted: 1 GameObject '" + longName + "' []"});
    // Forty game objects of 4,000-character names: read in order, more than the file reader's read-ahead window
    // (the window is read anew, the blocks seen in the last one keep their bytes).
    std::vector<SerializedFileWriterObject> many;
    std::string manyVerdict = "accepted: ";
    for (int32_t i = 1; i <= 40; ++i)
    {
        const std::string name(4000, static_cast<char>('a' + i % 26));
        many.push_back({i, kGameObject, GameObjectBytes({}, name)});
        manyVerdict += (i == 1 ? "" : "; ") + std::to_string(i) + " GameObject '" + name + "' []";
    }
    Bytes manyFile = WriteSerializedFile(many, {});
    manyFile.insert(manyFile.begin(), 0);
    seeds.push_back({"many-objects-past-the-read-ahead-window", manyFile, manyVerdict});
    // Cut short, the name's read fails as a whole (no part of it is kept) and the object stays.
    seeds.push_back({"crafted-long-name-cut-in-half-once-open", withCut(128), "accepted: 1 GameObject '' []"});
    seeds.push_back({"crafted-long-name-cut-at-its-end-once-open", withCut(255), "accepted: 1 GameObject '' []"});
    return seeds;
}

std::vector<FuzzInput> WebArchiveSeeds()
{
    const Bytes bundle = BundleFile(Hierarchy({4}, 0, {}, 2, 1));
    WebArchiveWriterOptions stored;
    stored.compressed = false;
    WebArchiveWriterOptions compressed;
    compressed.dictionarySize = 1u << 16;
    std::vector<FuzzInput> seeds = {
        {"stored-bundle", WriteWebArchive({{"CAB-fuzz", bundle}}, stored), "accepted: bundle, root GameObject"},
        {"compressed-bundle", WriteWebArchive({{"CAB-fuzz", bundle}}, compressed), "accepted: bundle, root GameObject"},
        // A bundle whose objects form damaged hierarchies, unloaded with every object it loaded.
        {"crafted-bundle-with-transform-cycle",
         WriteWebArchive({{"CAB-fuzz", BundleFile(Hierarchy({4}, 4, {2}, 2, 1))}}, stored),
         "accepted: bundle, root GameObject"},
        {"crafted-bundle-with-one-sided-child",
         WriteWebArchive({{"CAB-fuzz", BundleFile(Hierarchy({4}, 0, {}, 0, 1))}}, stored),
         "accepted: bundle, root GameObject"},
        // A bundle whose game object has a script component naming a script asset the bundle lacks.
        {"bundle-with-script-component",
         WriteWebArchive({{"CAB-fuzz", BundleFile({{2, kGameObject, GameObjectBytes({{kTransform, 3}, {114, 4}}, "Root")},
                                                   {3, kTransform, TransformBytes(2, {}, 0)},
                                                   {4, 114, ScriptComponentBytes(2, 9, "Player")},
                                                   {5, kGameObject, GameObjectBytes({}, "Spare")}})}},
                         stored),
         "accepted: bundle, root GameObject"},
        // A contained file named like the player's own "level1" but for its case.
        {"crafted-bundle-file-named-Level1", WriteWebArchive({{"CAB-fuzz", bundle}, {"Level1", bundle}}, stored),
         "accepted: no bundle"},
    };
    // A stored download longer than its header says.
    Bytes longer = seeds[0].bytes;
    longer.insert(longer.end(), 200, 0x5A);
    seeds.push_back({"crafted-stored-longer-than-declared", longer, "refused"});
    // An archive with an empty level table.
    seeds.push_back({"crafted-empty-level-table",
                     {'V', 'o', 'r', 'n', 'a', 'R', 'a', 'w', 0, 0, 0, 0, 3,  0, 0,  0, 0, 0,   0,   0,
                      0,   0,   39,  0,   0,   0,   0,   0,   0, 0, 0, 0, 0,  0, 60, 0, 0, 0,   0,   0,
                      0,   0,   1,   'C', 'A', 'B', '-', 'a', 0, 0, 0, 0, 18, 0, 0,  0, 3, 'x', 'y', 'z'},
                     "refused"});
    return seeds;
}

std::vector<FuzzInput> MetadataSeeds()
{
    std::ifstream in(VORNA_FUZZ_METADATA_FILE, std::ios::binary);
    Bytes file((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    Bytes header(file.begin(), file.begin() + std::min<size_t>(file.size(), 64));
    return {{"fixture-metadata", file, "accepted"}, {"header-only", header, "refused"}};
}

std::vector<FuzzInput> TypeTreeSeeds()
{
    auto seed = [](uint8_t classIndex, const std::string& path, const Bytes& bytes)
    {
        Bytes input = {classIndex};
        input.insert(input.end(), path.begin(), path.end());
        input.push_back(0);
        input.insert(input.end(), bytes.begin(), bytes.end());
        return input;
    };
    // In memory a reference is an instance id and a zero word, as Ref writes it with a zero file id.
    return {
        {"game-object", seed(0, "m_Component.Array.data.second", GameObjectBytes({{kTransform, 0}}, "Go")),
         "accepted: GameObject, path found, tree of a fresh object, rewritten the same"},
        {"transform", seed(1, "m_LocalPosition.x", TransformBytes(0, {}, 0)),
         "accepted: Transform, path found, tree of a fresh object, rewritten the same"},
        {"quality-settings", seed(4, "m_QualitySettings", {}),
         "accepted: QualitySettings, path found, tree of a fresh object, rewritten the same"},
        {"bundle", seed(9, "m_Container.Array.data.first", BundleObjectBytes({0}, 0)),
         "accepted: AssetBundle, path found, tree of a fresh object, rewritten the same"},
    };
}

std::vector<FuzzInput> TypeNameSeeds()
{
    std::string summed = "A`65535";
    for (int i = 0; i < 32800; ++i)
        summed += "+B`65535";
    summed += "[X]";
    return {
        {"simple", Text("System.Int32"), "accepted: type type-with-trailing assembly"},
        {"qualified-generic",
         Text("System.Collections.Generic.Dictionary`2[[System.String, mscorlib],[System.Int32, mscorlib]], "
              "mscorlib, Version=2.0.0.0, Culture=neutral, PublicKeyToken=b77a5c561934e089"),
         "accepted: type type-with-trailing assembly"},
        {"nested-modifiers", Text("Outer+Inner`1[X]*[,][]&, Game"), "accepted: type type-with-trailing assembly"},
        {"escaped", Text("A\\+B\\,C"), "accepted: type type-with-trailing assembly"},
        {"crafted-huge-arity", Text("A`65535[X]"), "accepted: assembly"},
        {"crafted-arity-sum-overflow", Text(summed), "accepted: assembly"},
    };
}

std::vector<FuzzInput> UtfSeeds()
{
    return {
        {"ascii", Text("hello"), "accepted: utf8 ok lenient ok, utf16 ok"},
        {"multibyte", {0x61, 0xE2, 0x82, 0xAC, 0xF0, 0x9F, 0x98, 0x80}, "accepted: utf8 ok lenient ok, utf16 ok"},
        {"encoded-surrogate", {0x41, 0xED, 0xA0, 0x80}, "refused: utf8 illegal lenient ok, utf16 ok"},
        {"above-u10ffff", {0xF4, 0x90, 0x80, 0x80}, "refused: utf8 illegal lenient ok, utf16 ok"},
        // As UTF-16 units: 'A', then a high surrogate as the last unit.
        {"crafted-trailing-high-surrogate", {0x41, 0x00, 0x3D, 0xD8}, "refused: utf8 cut lenient cut, utf16 illegal"},
        {"lone-low-surrogate", {0x00, 0xDC, 0x42, 0x00}, "refused: utf8 illegal lenient illegal, utf16 illegal"},
    };
}

std::vector<FuzzInput> PathSeeds()
{
    auto pair = [](const std::string& path, const std::string& folder)
    {
        Bytes input(path.begin(), path.end());
        input.push_back(0);
        input.insert(input.end(), folder.begin(), folder.end());
        return input;
    };
    return {
        {"relative", pair("a/b/../c/./d", "a"), "accepted: 'a/c/d' in folder"},
        {"absolute", pair("//x///y/..", "/X"), "accepted: '' not in folder"},
        {"drive", pair("C:\\dir\\file.txt.bak", "c:/DIR"), "accepted: '/dir/file.txt.bak' not in folder"},
        {"share", pair("\\\\server\\share\\x", ""), "accepted: '/x' in folder"},
        {"up", pair("../../up/..", ".."), "accepted: '' in folder"},
    };
}

std::vector<FuzzInput> UserDefaultsSeeds()
{
    return {
        {"typed", Text("i\tint\t-42\nd\tdouble\t0.1\ns\ttext\ttab\\there\\nnew line \\\\ back\na\tlist\tx\ty\n"),
         "accepted: keys [double int list text] damaged 0"},
        {"damaged-lines", Text("i\tbad\t5x\nq\tunknown\tv\ns\tdangling\tabc\\\njunk\n"), "accepted: keys [] damaged 4"},
        {"crafted-doubles-outside-int64", Text("d\thuge\t1e300\nd\tsmall\t-1e19\nd\tnan\tnan\nd\tinf\tinf\n"),
         "accepted: keys [huge inf nan small] damaged 0"},
        // A file edited elsewhere, with CR LF line ends: every line reads, the CR is no part of a value.
        {"crafted-crlf-line-ends", Text("i\tint\t7\r\nd\tdouble\t0.5\r\ns\ttext\tx\r\n"),
         "accepted: keys [double int text] damaged 0"},
    };
}

std::vector<FuzzInput> NavMeshTileSeeds()
{
    using namespace navtest;
    std::vector<uint8_t> millions = BuildTileSet(PathWorldParams(), {});
    const int32_t count = 5000000;
    std::memcpy(millions.data() + 8, &count, 4);
    // Tile 0 of the path world with its first vertex's y NaN (the header is 104 bytes, then x, y, z).
    std::vector<uint8_t> tile0 = BuildTileBytes(PathWorldTile0());
    const float nan = std::numeric_limits<float>::quiet_NaN();
    std::memcpy(tile0.data() + 104 + 4, &nan, 4);
    const dtMeshParams params = PathWorldParams();
    return {
        {"path-world", PathWorldTileSet(), "accepted: 3 tiles, 9 polygons, 2 cut"},
        {"empty-set", BuildTileSet(params, {}), "accepted: 0 tiles, 0 polygons, 0 cut"},
        {"crafted-tile-count-5000000", millions, "refused"},
        {"crafted-nan-vertex", BuildTileSet(params, {{FirstTileReference(params, 0), tile0}}), "refused"},
    };
}

// A font's stored form as the engine writes it, with the ASCII start offset, the convert-case mode and the
// size given.
Bytes FontBytes(int32_t asciiStartOffset, int32_t convertCase, int32_t fontSize, std::vector<CharacterInfo> rects)
{
    EnsureFuzzEngine();
    auto* font =
        static_cast<Font*>(CreateObjectOfClass(Font::kClassID, 0, VORNA_MEMLABEL(BaseObject), kCreateObjectDefault));
    font->Reset();
    font->m_AsciiStartOffset = asciiStartOffset;
    font->m_ConvertCase = convertCase;
    font->m_FontSize = fontSize;
    font->m_FontNames = {"Vorna Sans"};
    font->m_CharacterRects = std::move(rects);
    Bytes bytes;
    WriteObjectToVector(*font, bytes, 0);
    DestroyAllFuzzObjects();
    return bytes;
}

std::vector<FuzzInput> FontSeeds()
{
    // Glyphs of 'A' to 'C' under the offset 32 of the classic bitmap fonts: indices 33 to 35.
    std::vector<CharacterInfo> glyphs(3);
    for (int i = 0; i < 3; ++i)
    {
        glyphs[i].index = uint32_t(33 + i);
        glyphs[i].width = 8.0f;
    }
    return {
        {"static-with-glyphs", FontBytes(32, 0, 16, glyphs),
         "accepted: static size 16 offset 32 index of A 33, 3 ASCII characters"},
        {"dynamic", FontBytes(0, Font::kDynamicConvertCase, 16, {}),
         "accepted: dynamic size 16 offset 0 index of A 65, 95 ASCII characters, line placed"},
        {"crafted-dynamic-size-0", FontBytes(0, Font::kDynamicConvertCase, 0, {}),
         "accepted: dynamic size 1 offset 0 index of A 65, 95 ASCII characters, line placed"},
        {"crafted-offset-int-min", FontBytes(INT32_MIN, 0, 16, glyphs),
         "accepted: static size 16 offset -1114111 index of A 1114176, 0 ASCII characters"},
    };
}

// A RIFF chunk: its id, the length it declares, and the bytes that follow.
struct RiffChunk
{
    std::string id;
    uint32_t declared;
    Bytes bytes;
};

// A WAV file: the RIFF header, a 16-bit mono 8000 Hz format chunk, the chunks given, then `frames`
// frames of sample data under a data chunk declaring `declaredData` bytes.
Bytes WavFile(const std::vector<RiffChunk>& before, uint32_t frames, uint32_t declaredData)
{
    ObjectBytes body;
    body.data = {'W', 'A', 'V', 'E'};
    const auto add = [&](const RiffChunk& chunk)
    {
        body.data.insert(body.data.end(), chunk.id.begin(), chunk.id.end());
        body.Int(int32_t(chunk.declared));
        body.data.insert(body.data.end(), chunk.bytes.begin(), chunk.bytes.end());
        if (chunk.bytes.size() % 2 != 0)
            body.data.push_back(0); // the pad byte after an odd length
    };
    add({"fmt ", 16, {1, 0, 1, 0, 0x40, 0x1F, 0, 0, 0x80, 0x3E, 0, 0, 2, 0, 16, 0}});
    for (const RiffChunk& chunk : before)
        add(chunk);
    Bytes samples;
    for (uint32_t i = 0; i < frames; ++i)
        samples.insert(samples.end(), {0x00, 0x10});
    add({"data", declaredData, samples});
    ObjectBytes file;
    file.data = {'R', 'I', 'F', 'F'};
    file.Int(int32_t(body.data.size()));
    file.data.insert(file.data.end(), body.data.begin(), body.data.end());
    return file.data;
}

// A movie of two grey 16 x 16 frames with 0.1 s of a mono 48000 Hz tone (4800 frames), and the same without
// its sound, as files the media kit writes.
std::vector<FuzzInput> MovieSoundSeeds()
{
    const std::string path = "/tmp/vorna-fuzz-movie-" + std::to_string(getpid()) + ".ogv";
    const std::vector<std::vector<uint8_t>> frames(2, std::vector<uint8_t>(16 * 16 * 4, 128));
    MovieSound tone;
    tone.channels = 1;
    tone.rate = 48000;
    for (int i = 0; i < 4800; ++i)
        tone.samples.push_back(0.25f * float(std::sin(2.0 * M_PI * 480.0 * i / 48000.0)));
    auto read = [&path]
    {
        std::ifstream in(path, std::ios::binary);
        Bytes bytes((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
        std::remove(path.c_str());
        return bytes;
    };
    std::string error;
    if (!WriteMovieFileWithSound(path, 16, 16, 10, 1, frames, tone, &error))
        abort();
    const Bytes withSound = read();
    if (!WriteMovieFile(path, 16, 16, 10, 1, frames, &error))
        abort();
    const Bytes silent = read();
    return {
        {"movie-with-sound", withSound, "accepted: 4800 frames, 1 channels at 48000 Hz"},
        {"movie-without-sound", silent, "refused"},
        {"cut-before-the-sound-headers", Bytes(withSound.begin(), withSound.begin() + 60), "refused"},
    };
}

std::vector<FuzzInput> SoundSeeds()
{
    // A LIST chunk holding one INFO entry, "ISFT" of four bytes.
    const Bytes info = {'I', 'N', 'F', 'O', 'I', 'S', 'F', 'T', 4, 0, 0, 0, 'a', 'b', 'c', 0};
    // The LIST chunk the fuzzer found: 1.5 MB declared in a file of a few hundred bytes.
    Bytes hugeInfo = {'I', 'N', 'F', 'O', 'I', 'S', 'F', 'T'};
    hugeInfo.resize(208, 'a');
    return {
        {"wav", WavFile({}, 100, 200), "accepted: 100 frames, 1 channels"},
        {"wav-with-list", WavFile({{"LIST", 16, info}}, 100, 200), "accepted: 100 frames, 1 channels"},
        {"wav-data-cut-short", WavFile({{"LIST", 16, info}}, 100, 4000), "accepted: 100 frames, 1 channels"},
        {"crafted-wav-list-longer-than-file", WavFile({{"LIST", 1500000, hugeInfo}}, 20, 40), "refused"},
        // A LIST chunk of 12 bytes that fits the file, whose INFO entry "INAM" declares 0xFFFFFFF4 bytes,
        // more than its list holds.
        {"crafted-wav-even-list-info-entry-of-0xfffffff4",
         {'R', 'I', 'F', 'F', 24, 0, 0, 0, 'W', 'A', 'V', 'E', 'L', 'I', 'S', 'T', 12, 0, 0, 0,
          'I', 'N', 'F', 'O', 'I', 'N', 'A', 'M', 0xF4, 0xFF, 0xFF, 0xFF},
         "refused"},
        // The 32 bytes the fifth campaign found: the LIST chunk declares 11 bytes (odd), so its unpadded end
        // holds 7 of its INFO entry's 8 header bytes; the decoder reads the list padded to 12 and looped on
        // the entry's 0xFFFFFFF4 bytes (an entry id it does not know, which it skips; the player hung on it as
        // the title music). The list is walked to its padded end, where the entry does not fit.
        {"crafted-wav-odd-list-hides-info-entry-header",
         {'R', 'I', 'F', 'F', 24, 0, 0, 0, 'W', 'A', 'V', 'E', 'L', 'I', 'S', 'T', 11, 0, 0, 0,
          'I', 'N', 'F', 'O', 'J', 'U', 'N', 'K', 0xF4, 0xFF, 0xFF, 0xFF},
         "refused"},
        // Three bytes and the pad left in a list after its last entry, too few for a header: the decoder
        // would read one from the chunks that follow.
        {"crafted-wav-list-with-bytes-left-after-its-entries",
         WavFile({{"LIST", 19, {'I', 'N', 'F', 'O', 'I', 'S', 'F', 'T', 4, 0, 0, 0, 'a', 'b', 'c', 0, 'x', 'y', 'z'}}},
                 100, 200),
         "refused"},
        // An odd entry followed by its pad byte fills an even list: read.
        {"wav-list-with-odd-entry",
         WavFile({{"LIST", 16, {'I', 'N', 'F', 'O', 'I', 'S', 'F', 'T', 3, 0, 0, 0, 'a', 'b', 0, 0}}}, 100, 200),
         "accepted: 100 frames, 1 channels"},
        // An INFO entry running past its list into the format and sample chunks that follow.
        {"crafted-wav-info-entry-past-its-list",
         WavFile({{"LIST", 16, {'I', 'N', 'F', 'O', 'I', 'S', 'F', 'T', 40, 0, 0, 0, 'a', 'b', 'c', 0}}}, 100, 200),
         "refused"},
    };
}

Bytes EncodePng(int32_t width, int32_t height, TextureFormat format, Bytes pixels)
{
    Bytes file;
    ImageView view(width, height, width * (format == kTexFormatRGB24 ? 3 : 4), format, pixels.data());
    if (!ConvertImageToPNGFile(view, file))
        abort();
    return file;
}

Bytes EncodeJpeg(int32_t width, int32_t height, Bytes rgb)
{
    Bytes file;
    if (!ConvertImageToJPGFile(ImageView(width, height, width * 3, kTexFormatRGB24, rgb.data()), file, 100))
        abort();
    return file;
}

std::vector<FuzzInput> PngImageSeeds()
{
    // RGBA32 pixels bottom row first; the verdict lists them as A, R, G, B.
    const Bytes rgba = {1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11, 12, 13, 14, 15, 16};
    const Bytes rgba2x2 = EncodePng(2, 2, kTexFormatRGBA32, rgba);
    return {
        {"png-rgba-2x2", rgba2x2, "accepted: 2x2 04010203,08050607,0c090a0b,100d0e0f"},
        {"png-rgb-3x1", EncodePng(3, 1, kTexFormatRGB24, {255, 0, 0, 0, 255, 0, 0, 0, 255}),
         "accepted: 3x1 ffff0000,ff00ff00,ff0000ff"},
        {"crafted-png-cut-in-image-data", Bytes(rgba2x2.begin(), rgba2x2.end() - 20), "refused"},
        {"crafted-png-wider-than-texture", EncodePng(kMaxDecodedImageSize + 1, 1, kTexFormatRGB24,
                                                     Bytes(size_t(kMaxDecodedImageSize + 1) * 3, 7)),
         "refused"},
    };
}

std::vector<FuzzInput> JpegImageSeeds()
{
    // Flat white and black come back exactly at quality 100.
    return {
        {"jpeg-white-4x4", EncodeJpeg(4, 4, Bytes(4 * 4 * 3, 255)),
         "accepted: 4x4 ffffff,ffffff,ffffff,ffffff,ffffff,ffffff,ffffff,ffffff,ffffff,ffffff,ffffff,ffffff,ffffff,"
         "ffffff,ffffff,ffffff"},
        {"jpeg-black-2x1", EncodeJpeg(2, 1, Bytes(6, 0)), "accepted: 2x1 000000,000000"},
        {"crafted-jpeg-wider-than-texture", EncodeJpeg(kMaxDecodedImageSize + 1, 1,
                                                       Bytes(size_t(kMaxDecodedImageSize + 1) * 3, 9)),
         "refused"},
        {"crafted-jpeg-header-only", Bytes{0xFF, 0xD8, 0xFF, 0xE0, 0x00, 0x10}, "refused"},
    };
}
}

std::vector<FuzzInput> FuzzSeeds(const std::string& target)
{
    if (target == "serialized_file")
        return SerializedFileSeeds();
    if (target == "serialized_file_on_disk")
        return SerializedFileOnDiskSeeds();
    if (target == "type_tree")
        return TypeTreeSeeds();
    if (target == "web_archive")
        return WebArchiveSeeds();
    if (target == "metadata_file")
        return MetadataSeeds();
    if (target == "type_name")
        return TypeNameSeeds();
    if (target == "utf")
        return UtfSeeds();
    if (target == "paths")
        return PathSeeds();
    if (target == "user_defaults")
        return UserDefaultsSeeds();
    if (target == "nav_mesh_tiles")
        return NavMeshTileSeeds();
    if (target == "font")
        return FontSeeds();
    if (target == "sound")
        return SoundSeeds();
    if (target == "shader")
        return ShaderSeeds();
    if (target == "mesh")
        return FuzzMeshSeeds();
    if (target == "texture")
        return FuzzTextureSeeds();
    if (target == "png_image")
        return PngImageSeeds();
    if (target == "jpeg_image")
        return JpegImageSeeds();
    if (target == "substance_package")
        return FuzzSubstancePackageSeeds();
    if (target == "substance_cache")
        return FuzzSubstanceCacheSeeds();
    if (target == "network_packet")
        return FuzzNetworkPacketSeeds();
    if (target == "metal_source")
        return MetalSourceSeeds();
    if (target == "terrain_data")
        return FuzzTerrainDataSeeds();
    if (target == "master_server_reply")
        return FuzzMasterServerReplySeeds();
    if (target == "offer_wall_reply")
        return FuzzOfferWallReplySeeds();
    if (target == "rpc_arguments")
        return FuzzRpcArgumentsSeeds();
    if (target == "movie")
        return FuzzMovieSeeds();
    if (target == "network_session")
        return FuzzNetworkSessionSeeds();
    if (target == "animator_played")
        return FuzzAnimatorPlayedSeeds();
    if (target == "movie_sound")
        return MovieSoundSeeds();
    if (target == "string_compressor")
        return FuzzStringCompressorSeeds();
    if (target == "proxy_messages")
        return FuzzProxyMessagesSeeds();
    if (target == "rich_text")
        return FuzzRichTextSeeds();
    if (target == "download_cache_info")
        return FuzzDownloadCacheInfoSeeds();
    if (target == "number_text")
        return FuzzNumberTextSeeds();
    if (target == "headless_script")
        return FuzzHeadlessScriptSeeds();
    return {};
}
