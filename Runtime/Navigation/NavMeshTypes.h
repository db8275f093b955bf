// The navmesh tile format in memory: the status word, polygon references and the little-endian records
// of a tile set and of one tile, read in place by the tile store once a tile has been checked.
#pragma once

#include <cstddef>
#include <cstdint>

typedef uint32_t NavStatus;
typedef uint32_t PolyRef;
typedef uint32_t TileRef;

enum : uint32_t
{
    kNavFailure = 0x80000000u,
    kNavSuccess = 0x40000000u,
    kNavInProgress = 0x20000000u,
    kNavStatusDetailMask = 0x00FFFFFFu,
    kNavWrongMagic = 0x1,
    kNavWrongVersion = 0x2,
    kNavOutOfMemory = 0x4,
    kNavInvalidParam = 0x8,
    kNavBufferTooSmall = 0x10,
    kNavOutOfNodes = 0x20,
    kNavPartialResult = 0x40,
};

inline bool NavFailed(NavStatus status) { return (status & kNavFailure) != 0; }
inline bool NavSucceeded(NavStatus status) { return (status & kNavSuccess) != 0; }
inline bool NavInProgress(NavStatus status) { return (status & kNavInProgress) != 0; }
inline bool NavHasDetail(NavStatus status, uint32_t detail) { return (status & detail) != 0; }

constexpr uint32_t kTileSetMagic = 0x4D534554u; // bytes "TESM"
constexpr int32_t kTileSetVersion = 1;
constexpr uint32_t kTileMagic = 0x444E4156u; // bytes "VAND"
constexpr int32_t kTileVersion = 13;

constexpr int kMaxPolygonVertices = 6;
constexpr uint32_t kNullLink = 0xFFFFFFFFu;
constexpr uint16_t kPortalFlag = 0x8000;
constexpr uint8_t kLinkInsideTile = 0xFF;    // side of a link that stays in its tile
constexpr uint8_t kLinkBackToOffMesh = 0xFF; // edge of a link from a ground polygon to an off-mesh polygon
constexpr uint32_t kTileFlagHeightMesh = 1;
constexpr uint32_t kTileFlagOwnsData = 1; // dtMeshTile::flags
constexpr uint8_t kOffMeshTwoWay = 1;
constexpr float kNavFloatMax = 3.4028235e38f;

enum PolygonType : uint8_t
{
    kPolygonGround = 0,
    kPolygonOffMesh = 1,
};

// The navmesh parameters (bytes 12 to 39 of a tile set).
struct dtMeshParams
{
    float origin[3];
    float tileWidth;
    float tileDepth;
    int32_t maxTiles;
    int32_t maxPolys;
};
static_assert(sizeof(dtMeshParams) == 28);

struct dtTileHeader
{
    uint32_t magic;
    int32_t version;
    int32_t x;
    int32_t y;
    int32_t layer;
    uint32_t reserved;
    int32_t polyCount;
    int32_t vertCount;
    int32_t linkCapacity;
    int32_t detailMeshCount;
    int32_t detailVertCount;
    int32_t detailTriCount;
    int32_t bvNodeCount;
    int32_t offMeshLinkCount;
    int32_t offMeshBase;
    uint32_t flags;
    float walkableHeight;
    float walkableRadius;
    float walkableClimb;
    float bmin[3];
    float bmax[3];
    float bvQuantFactor;
};
static_assert(sizeof(dtTileHeader) == 104);

struct dtPolygon
{
    uint32_t firstLink; // rebuilt when the tile is added
    uint16_t verts[kMaxPolygonVertices];
    // 0 wall; 1..0x7FFF neighbour index + 1; 0x8000 + side portal
    uint16_t neis[kMaxPolygonVertices];
    uint32_t areaMask; // 1 << area; 0 disables the polygon
    uint8_t vertCount;
    uint8_t areaAndType; // area in bits 0-5, type in bits 6-7
    uint16_t padding;

    uint8_t GetArea() const { return areaAndType & 0x3F; }
    uint8_t GetType() const { return areaAndType >> 6; }
    void SetArea(uint8_t area) { areaAndType = (areaAndType & 0xC0) | (area & 0x3F); }
    void SetType(uint8_t type) { areaAndType = (areaAndType & 0x3F) | (type << 6); }
};
static_assert(sizeof(dtPolygon) == 36);

struct dtPolyLink
{
    PolyRef ref;
    uint32_t next;
    uint8_t edge;
    uint8_t side;
    uint8_t bmin;
    uint8_t bmax;
};
static_assert(sizeof(dtPolyLink) == 12);

struct dtDetailSubMesh
{
    uint32_t vertBase;
    uint32_t triBase;
    uint16_t vertCount;
    uint16_t triCount;
};
static_assert(sizeof(dtDetailSubMesh) == 12);

struct dtBoundsNode
{
    uint16_t bmin[3];
    uint16_t bmax[3];
    int32_t i; // >= 0 leaf polygon index; < 0 number of nodes to skip the subtree
};
static_assert(sizeof(dtBoundsNode) == 16);

struct dtTileOffMeshLink
{
    float pos[6]; // start, end
    float radius;
    float costOverride; // -1: the area cost
    uint16_t poly;
    uint8_t flags;
    uint8_t side; // side of the tile beyond which the end lies; 0xFF inside
    uint32_t userId;
};
static_assert(sizeof(dtTileOffMeshLink) == 40);

constexpr size_t kTileSetHeaderSize = 40;
constexpr size_t kTileSetEntryHeaderSize = 8;

// Byte size of a tile with these counts, in 64 bits so that no count can wrap it.
inline uint64_t TileDataSize(int64_t verts, int64_t polys, int64_t links, int64_t detailMeshes, int64_t detailVerts,
                             int64_t detailTris, int64_t bvNodes, int64_t offMeshLinks)
{
    return uint64_t(sizeof(dtTileHeader) + 12 * verts + 36 * polys + 12 * links + 12 * detailMeshes + 12 * detailVerts +
                    8 * detailTris + 16 * bvNodes + 40 * offMeshLinks);
}

// One slot of the tile store.
struct dtMeshTile
{
    uint32_t salt;
    uint32_t linksFreeList;
    dtTileHeader* header;
    dtPolygon* polys;
    float* verts;
    dtPolyLink* links;
    dtDetailSubMesh* detailMeshes;
    float* detailVerts;
    uint16_t* detailTris;
    dtBoundsNode* bvTree; // null when the tile has no tree
    dtTileOffMeshLink* offMeshLinks;
    uint8_t* data;
    int32_t dataSize;
    uint32_t flags;
    dtMeshTile* next;
};
