// The value records a TerrainData stores inside its databases: vectors, boxes and the two colour forms under
// their type-tree names, splat and tree prototypes, tree instances, detail patches and prototypes. Plain
// structs; the databases that own them give them their run-time meaning.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "Runtime/Serialize/SharedTransfers.h"

// Meta flag of every stored two- and three-component vector node.
constexpr int kTerrainVectorMetaFlag = 0x200000;

// The names are arrays with linkage because a string literal cannot be a template argument. Being
// inline, each array has one address across the program, so an alias built from it is the same
// type in every source file.
inline constexpr char kTerrainGameObjectType[] = "PPtr<GameObject>";
inline constexpr char kTerrainPhysicMaterialType[] = "PPtr<PhysicMaterial>";
using TextureReference = NamedReference<kPPtrTexture2DType>;
using GameObjectReference = NamedReference<kTerrainGameObjectType>;
using PhysicMaterialReference = NamedReference<kTerrainPhysicMaterialType>;

struct TerrainVector2
{
    // A default vector is zero; the records below that need another start value give it in their
    // own initialisers.
    float x = 0.0f, y = 0.0f;
    static std::string GetTypeString() { return "Vector2f"; }
    template <class TransferFunction>
    void Transfer(TransferFunction& transfer)
    {
        // The sequence of these calls is the order in which the components are stored, and the
        // strings are their node names. Reordering or renaming them changes the stored form.
        transfer.Transfer(x, "x");
        transfer.Transfer(y, "y");
    }
};

struct TerrainVector3
{
    float x = 0.0f, y = 0.0f, z = 0.0f;
    static std::string GetTypeString() { return "Vector3f"; }
    template <class TransferFunction>
    void Transfer(TransferFunction& transfer)
    {
        transfer.Transfer(x, "x");
        transfer.Transfer(y, "y");
        transfer.Transfer(z, "z");
    }
};

struct TerrainAABB
{
    TerrainVector3 center, extent;
    static std::string GetTypeString() { return "AABB"; }
    template <class TransferFunction>
    void Transfer(TransferFunction& transfer)
    {
        // The flag is passed for the two nested vectors, and must go with each vector member
        // because the vector's own Transfer does not set it.
        transfer.Transfer(center, "m_Center", kTerrainVectorMetaFlag);
        transfer.Transfer(extent, "m_Extent", kTerrainVectorMetaFlag);
    }
};

// Shares the type name "ColorRGBA" with TerrainPackedColor but stores four floats instead of one
// packed word. The name alone therefore does not tell the two forms apart; only the child nodes
// do.
struct TerrainFloatColor
{
    float r = 0.0f, g = 0.0f, b = 0.0f, a = 0.0f;
    static std::string GetTypeString() { return "ColorRGBA"; }
    template <class TransferFunction>
    void Transfer(TransferFunction& transfer)
    {
        transfer.Transfer(r, "r");
        transfer.Transfer(g, "g");
        transfer.Transfer(b, "b");
        transfer.Transfer(a, "a");
    }
};

struct TerrainPackedColor
{
    // One byte per channel in a single word. The tree drawer unpacks it with
    // ColorRGBA32::FromUInt32 before multiplying channels.
    uint32_t rgba = 0;
    static std::string GetTypeString() { return "ColorRGBA"; }
    template <class TransferFunction>
    void Transfer(TransferFunction& transfer)
    {
        transfer.Transfer(rgba, "rgba");
    }
};

struct SplatPrototype
{
    TextureReference texture;
    TextureReference normalMap;
    // A prototype that gets no tile size starts at 15 by 15, not at the zero a plain vector would
    // give.
    TerrainVector2 tileSize{15.0f, 15.0f};
    TerrainVector2 tileOffset{0.0f, 0.0f};
    static std::string GetTypeString() { return "SplatPrototype"; }
    template <class TransferFunction>
    void Transfer(TransferFunction& transfer)
    {
        transfer.Transfer(texture, "texture");
        transfer.Transfer(normalMap, "normalMap");
        transfer.Transfer(tileSize, "tileSize", kTerrainVectorMetaFlag);
        transfer.Transfer(tileOffset, "tileOffset", kTerrainVectorMetaFlag);
    }
};

struct DetailPatch
{
    TerrainAABB bounds;
    // Transfer skips this flag, so reading a patch leaves it as it was; a newly built patch starts
    // with false.
    bool dirty = false; // run time only
    std::vector<uint8_t> layerIndices;
    std::vector<uint8_t> numberOfObjects;
    static std::string GetTypeString() { return "DetailPatch"; }
    template <class TransferFunction>
    void Transfer(TransferFunction& transfer)
    {
        transfer.Transfer(bounds, "bounds");
        // A byte array can end at any length, so the align flag is set on both arrays to keep what
        // follows them in the stream aligned.
        transfer.Transfer(layerIndices, "layerIndices", kAlignBytesFlag);
        transfer.Transfer(numberOfObjects, "numberOfObjects", kAlignBytesFlag);
    }
};

struct DetailPrototype
{
    GameObjectReference prototype;
    TextureReference prototypeTexture;
    // Both ranges start at 1 to 2, so a default prototype has its minimum below its maximum in
    // width and in height.
    float minWidth = 1.0f, maxWidth = 2.0f, minHeight = 1.0f, maxHeight = 2.0f;
    float noiseSpread = 10.0f, bendFactor = 1.0f;
    // The colours are written as byte values over 255 to give floats from 0 to 1: 67, 249, 42
    // becomes about 0.263, 0.976, 0.165.
    TerrainFloatColor healthyColor{67.0f / 255.0f, 249.0f / 255.0f, 42.0f / 255.0f, 1.0f};
    TerrainFloatColor dryColor{205.0f / 255.0f, 188.0f / 255.0f, 26.0f / 255.0f, 1.0f};
    float lightmapFactor = 1.0f;
    int32_t renderMode = 2;
    // A full 32-bit integer and not a bool, so it takes a whole word in the stored form and needs
    // no align flag after it.
    int32_t usePrototypeMesh = 0;
    static constexpr int kTypeVersion = 2;
    static std::string GetTypeString() { return "DetailPrototype"; }
    template <class TransferFunction>
    void Transfer(TransferFunction& transfer)
    {
        // The version is set before any field is transferred, so it is already known while the
        // fields are handled.
        transfer.SetVersion(kTypeVersion);
        transfer.Transfer(prototype, "prototype");
        transfer.Transfer(prototypeTexture, "prototypeTexture");
        transfer.Transfer(minWidth, "minWidth");
        transfer.Transfer(maxWidth, "maxWidth");
        transfer.Transfer(minHeight, "minHeight");
        transfer.Transfer(maxHeight, "maxHeight");
        transfer.Transfer(noiseSpread, "noiseSpread");
        transfer.Transfer(bendFactor, "bendFactor");
        transfer.Transfer(healthyColor, "healthyColor");
        transfer.Transfer(dryColor, "dryColor");
        transfer.Transfer(lightmapFactor, "lightmapFactor");
        transfer.Transfer(renderMode, "renderMode");
        transfer.Transfer(usePrototypeMesh, "usePrototypeMesh");
    }
};

// 40 bytes in memory, as scripts pass it: the eight stored words, then the culling distance and a spare
// word (neither stored).
struct TreeInstance
{
    // Not a world position: the drawer gets that from TreeWorldPosition, together with the
    // terrain's position and size.
    TerrainVector3 position;
    // Both scales start at zero, so an instance has no size until its creator sets them.
    float widthScale = 0.0f;
    float heightScale = 0.0f;
    TerrainPackedColor color;
    TerrainPackedColor lightmapColor;
    // Index of the tree's prototype. The drawer makes no renderers for a tree whose index is
    // negative or past the last prototype record.
    int32_t index = 0;
    // Holds a squared distance: the drawer compares it with squared ranges and takes its root for
    // the cross-fade.
    float temporaryDistance = 0.0f; // run time only
    float reserved = 0.0f;          // run time only
    static std::string GetTypeString() { return "TreeInstance"; }
    template <class TransferFunction>
    void Transfer(TransferFunction& transfer)
    {
        transfer.Transfer(position, "position", kTerrainVectorMetaFlag);
        transfer.Transfer(widthScale, "widthScale");
        transfer.Transfer(heightScale, "heightScale");
        transfer.Transfer(color, "color");
        transfer.Transfer(lightmapColor, "lightmapColor");
        transfer.Transfer(index, "index");
    }
};
// Three position floats, two scales, two packed colours and the index make 8 words or 32 bytes;
// the two unstored floats add 8, giving 40. A new or widened member stops the build here instead
// of shifting the records scripts pass.
static_assert(sizeof(TreeInstance) == 40, "the script's tree instance record is 40 bytes");

struct TreePrototype
{
    GameObjectReference prefab;
    float bendFactor = 1.0f;
    static std::string GetTypeString() { return "TreePrototype"; }
    template <class TransferFunction>
    void Transfer(TransferFunction& transfer)
    {
        transfer.Transfer(prefab, "prefab");
        transfer.Transfer(bendFactor, "bendFactor");
    }
};
