// The occlusion kit through its calls: blobs written and read back, damaged blobs refused, a camera's visible
// objects by cell, gate and planes, and boxes tested against the occluders' depth buffer, for a camera whose
// matrix is written out by hand.
#include <gtest/gtest.h>

#include <array>
#include <cmath>
#include <cstring>
#include <vector>

#include "Platform/Occlusion/OcclusionKit.h"

namespace
{
using namespace occlusion;

BakeObject Object(uint32_t user, bool occluder, std::array<float, 6> box)
{
    BakeObject o;
    o.userIndex = user;
    o.occluder = occluder;
    std::memcpy(o.min, box.data(), 12);
    std::memcpy(o.max, box.data() + 3, 12);
    return o;
}

// A perspective camera at the origin looking along -z: 90 degrees, square, near 1, far 100 (column-major).
void PerspectiveAtOrigin(float m[16])
{
    std::memset(m, 0, 64);
    m[0] = 1.0f;
    m[5] = 1.0f;
    m[10] = -101.0f / 99.0f;
    m[11] = -1.0f;
    m[14] = -200.0f / 99.0f;
}

// Objects: 0 an occluder 9..11 in front of the camera (x, y within 1), 1 a small box behind it, 2 far to the
// side (outside the view), 3 seen only through gate 0, 4 beside the occluder. One cell around the camera.
std::vector<uint8_t> SampleBlob()
{
    const std::vector<BakeObject> objects = {
        Object(10, true, {-1, -1, -11, 1, 1, -9}),         Object(11, false, {-0.5f, -0.5f, -21, 0.5f, 0.5f, -20}),
        Object(12, false, {50, -1, -21, 51, 1, -20}),      Object(13, false, {-3, 2, -31, -2, 3, -30}),
        Object(14, false, {4, -1, -21, 5, 1, -20}),
    };
    BakeGate gate;
    gate.userIndex = 20;
    BakeCell cell;
    for (int i = 0; i < 3; ++i)
        cell.min[i] = -5.0f, cell.max[i] = 5.0f;
    cell.entries = {{0, -1}, {1, -1}, {2, -1}, {3, 0}, {4, -1}, {1, 0}};
    return WriteData(objects, {gate}, {cell});
}

struct Loaded
{
    Data* data = nullptr;
    ~Loaded() { ReleaseData(data); }
};

TEST(OcclusionKitTest, BlobsReadBackWithTheirCountsUserIndicesAndBytes)
{
    const std::vector<uint8_t> blob = SampleBlob();
    Loaded loaded{LoadData(blob.data(), blob.size())};
    ASSERT_NE(loaded.data, nullptr);
    EXPECT_EQ(CheckData(loaded.data), 0);
    EXPECT_NE(CheckData(nullptr), 0);
    EXPECT_EQ(GetObjectCount(loaded.data), 5u);
    EXPECT_EQ(GetGateCount(loaded.data), 1u);
    EXPECT_EQ(GetObjectUserIndex(loaded.data, 3), 13u);
    EXPECT_EQ(GetGateUserIndex(loaded.data, 0), 20u);
    EXPECT_EQ(GetObjectUserIndex(loaded.data, 5), ~0u);
    EXPECT_EQ(GetGateBitBufferSize(loaded.data), 4u);
    ASSERT_EQ(GetDataSize(loaded.data), blob.size());
    EXPECT_EQ(std::memcmp(GetDataBytes(loaded.data), blob.data(), blob.size()), 0);
    // 4 + 12 header bytes, 5 x 32 objects, 28 for the gate, 28 + 6 x 8 for the cell.
    EXPECT_EQ(blob.size(), 16u + 160u + 28u + 76u);
}

// Every shorter prefix, a byte more, another magic, an entry naming a missing object or gate, a NaN and a
// reversed box, and counts beyond the blob: all refused.
TEST(OcclusionKitTest, DamagedBlobsAreRefused)
{
    const std::vector<uint8_t> blob = SampleBlob();
    for (size_t n = 0; n < blob.size(); ++n)
        EXPECT_EQ(LoadData(blob.data(), n), nullptr) << n;
    std::vector<uint8_t> longer = blob;
    longer.push_back(0);
    EXPECT_EQ(LoadData(longer.data(), longer.size()), nullptr);
    const auto patched = [&](size_t at, uint32_t value)
    {
        std::vector<uint8_t> copy = blob;
        std::memcpy(copy.data() + at, &value, 4);
        return copy;
    };
    const size_t firstEntry = 16 + 160 + 28 + 28;
    const std::vector<std::vector<uint8_t>> bad = {
        patched(0, 0x32434F56u),              // "VOC2"
        patched(firstEntry, 5),               // object 5 of 5
        patched(firstEntry + 4, 1),           // gate 1 of 1
        patched(firstEntry + 4, uint32_t(-2)), // gate -2
        patched(16 + 8, 0x7FC00000u),         // NaN in the first object's box
        patched(16 + 8, 0x40000000u),         // minimum x 2 above maximum x 1
        patched(4, 0x10000000u),              // 268 million objects
        patched(12, 0xFFFFFFFFu),             // cells beyond the blob
    };
    for (size_t i = 0; i < bad.size(); ++i)
        EXPECT_EQ(LoadData(bad[i].data(), bad[i].size()), nullptr) << i;
    EXPECT_EQ(LoadData(nullptr, 100), nullptr);
}

class OcclusionQueryTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        m_Blob = SampleBlob();
        m_Data.data = LoadData(m_Blob.data(), m_Blob.size());
        ASSERT_NE(m_Data.data, nullptr);
        m_Buffer.resize(kQueryBufferSize / sizeof(uint64_t));
        m_Query = CreateQuery(m_Buffer.data(), kQueryBufferSize, m_Data.data);
        ASSERT_NE(m_Query, nullptr);
        PerspectiveAtOrigin(m_Matrix);
        m_Visibility.objectIndices = m_Indices;
        m_Visibility.capacity = 8;
    }
    void TearDown() override { DestroyQuery(m_Query); }

    std::vector<int32_t> Visible(const float position[3])
    {
        const Camera camera = SetupCamera(m_Matrix, position, nullptr, 0);
        m_Status = QueryPortalVisibility(m_Query, 2, m_Visibility, camera);
        return std::vector<int32_t>(m_Indices, m_Indices + m_Visibility.count);
    }
    int Test(std::array<float, 6> box) const { return TestOcclusionBuffer(m_Visibility, box.data(), box.data() + 3); }

    std::vector<uint8_t> m_Blob;
    Loaded m_Data;
    std::vector<uint64_t> m_Buffer;
    Query* m_Query = nullptr;
    float m_Matrix[16];
    Visibility m_Visibility;
    int32_t m_Indices[8] = {};
    int m_Status = -1;
};

// Closed gate: the cell's objects within the view, in order (object 2 lies outside it; object 1 is listed a
// second time through the gate and still appears once). Open gate: object 3 too. The override replaces the
// attached bits. A camera outside every cell is outside the data.
TEST_F(OcclusionQueryTest, ACameraSeesItsCellsObjectsThroughOpenGatesWithinItsPlanes)
{
    uint32_t gates = 0;
    AttachGateBits(m_Query, &gates);
    const float origin[3] = {0, 0, 0};
    EXPECT_EQ(Visible(origin), (std::vector<int32_t>{0, 1, 4}));
    EXPECT_EQ(m_Status, kStatusOK);
    gates = 1;
    EXPECT_EQ(Visible(origin), (std::vector<int32_t>{0, 1, 3, 4}));
    const uint32_t closed = 0;
    SetGateStateOverride(m_Query, &closed);
    EXPECT_EQ(Visible(origin), (std::vector<int32_t>{0, 1, 4}));
    SetGateStateOverride(m_Query, nullptr);
    m_Visibility.capacity = 2;
    EXPECT_EQ(Visible(origin).size(), 2u);
    const float outside[3] = {0, 0, 6};
    EXPECT_TRUE(Visible(outside).empty());
    EXPECT_EQ(m_Status, kStatusOutsideData);
    const float extra[1][4] = {{-1, 0, 0, 2}}; // keeps x <= 2: object 4 goes (the gate is open again)
    m_Visibility.capacity = 8;
    const Camera camera = SetupCamera(m_Matrix, origin, extra, 1);
    ASSERT_EQ(QueryPortalVisibility(m_Query, 2, m_Visibility, camera), kStatusOK);
    EXPECT_EQ(std::vector<int32_t>(m_Indices, m_Indices + m_Visibility.count), (std::vector<int32_t>{0, 1, 3}));
}

// The occluder covers x, y within 1 from 9 to 11 in front: a box wholly behind it is hidden; one beside it,
// one in front of it, one reaching out past its edge and one reaching behind the camera may be visible; one
// off screen is not.
TEST_F(OcclusionQueryTest, BoxesBehindTheOccludersAreHidden)
{
    const float origin[3] = {0, 0, 0};
    Visible(origin);
    EXPECT_EQ(Test({-0.5f, -0.5f, -40, 0.5f, 0.5f, -30}), 0);
    EXPECT_EQ(Test({4, -1, -41, 5, 1, -40}), 1);
    EXPECT_EQ(Test({-0.5f, -0.5f, -6, 0.5f, 0.5f, -5}), 1);
    EXPECT_EQ(Test({-0.5f, -0.5f, -40, 6, 0.5f, -30}), 1);
    EXPECT_EQ(Test({-0.5f, -0.5f, -40, 0.5f, 0.5f, 2}), 1);
    EXPECT_EQ(Test({200, 200, -41, 201, 201, -40}), 0);
    // Without occluders in view nothing is hidden.
    const float extra[1][4] = {{1, 0, 0, -3}}; // keeps x >= 3 only: the occluder is out
    const Camera camera = SetupCamera(m_Matrix, origin, extra, 1);
    ASSERT_EQ(QueryPortalVisibility(m_Query, 2, m_Visibility, camera), kStatusOK);
    EXPECT_EQ(Test({-0.5f, -0.5f, -40, 0.5f, 0.5f, -30}), 1);
}

TEST(OcclusionKitTest, AQueryNeedsItsWholeBufferAndData)
{
    const std::vector<uint8_t> blob = SampleBlob();
    Loaded loaded{LoadData(blob.data(), blob.size())};
    std::vector<uint64_t> buffer(kQueryBufferSize / sizeof(uint64_t));
    EXPECT_EQ(CreateQuery(buffer.data(), kQueryBufferSize - 1, loaded.data), nullptr);
    EXPECT_EQ(CreateQuery(buffer.data(), kQueryBufferSize, nullptr), nullptr);
    Visibility visibility;
    const float origin[3] = {0, 0, 0};
    float m[16];
    PerspectiveAtOrigin(m);
    EXPECT_EQ(QueryPortalVisibility(nullptr, 0, visibility, SetupCamera(m, origin, nullptr, 0)), kStatusOutsideData);
}
} // namespace

// After the camera's query (visible 0, 1, 4 behind a closed gate): a light wholly behind the occluder is
// hidden, one beside it and one reaching past the occluder's edges may be seen; an index past the spheres is
// dropped; the list is cut at its capacity.
TEST_F(OcclusionQueryTest, LightSpheresBehindTheOccludersAreHidden)
{
    uint32_t gates = 0;
    AttachGateBits(m_Query, &gates);
    const float origin[3] = {0, 0, 0};
    ASSERT_EQ(Visible(origin), (std::vector<int32_t>{0, 1, 4}));
    const float spheres[3][4] = {{0, 0, -30, 0.5f}, {4.5f, 0, -20, 1}, {0, 0, -30, 5}};
    int32_t list[4] = {0, 1, 2, 7};
    EXPECT_EQ(QuerySphereVisibility(m_Visibility, list, 4, 4, spheres, 3), 2);
    EXPECT_EQ(list[0], 1);
    EXPECT_EQ(list[1], 2);
    int32_t cut[3] = {2, 1, 0};
    EXPECT_EQ(QuerySphereVisibility(m_Visibility, cut, 3, 1, spheres, 3), 1);
    EXPECT_EQ(cut[0], 2);
}

// Receivers: the visible static objects 0, 1, 4 and the visible dynamic box 2. Dynamic box 0 hangs above
// object 4, box 1 below it. With the light above, box 0 shades object 4 and box 1 shades nothing; with the
// light below, the other way round. Every receiver shades itself; object 2 (far to the side) and object 3
// (at a depth of its own) cast onto nothing.
TEST_F(OcclusionQueryTest, ShadowCastersAreThoseWhoseShadowFallsOnWhatTheCameraSees)
{
    uint32_t gates = 0;
    AttachGateBits(m_Query, &gates);
    const float origin[3] = {0, 0, 0};
    ASSERT_EQ(Visible(origin), (std::vector<int32_t>{0, 1, 4}));
    const float boxes[3][2][3] = {{{4, 5, -21}, {5, 6, -20}}, {{4, -6, -21}, {5, -5, -20}}, {{10, 0, -15}, {11, 1, -14}}};
    const int32_t visibleBoxes[1] = {2};
    int32_t statics[8] = {}, dynamics[8] = {};
    const auto casters = [&](const float toLight[3], int staticCapacity)
    {
        ShadowCasterResult result;
        result.staticIndices = statics;
        result.staticCapacity = staticCapacity;
        result.dynamicIndices = dynamics;
        result.dynamicCapacity = 8;
        QueryShadowCasters(m_Query, m_Visibility, toLight, boxes, 3, visibleBoxes, 1, result);
        return std::make_pair(std::vector<int32_t>(statics, statics + result.staticCount),
                              std::vector<int32_t>(dynamics, dynamics + result.dynamicCount));
    };
    const float above[3] = {0, 1, 0}, below[3] = {0, -1, 0};
    EXPECT_EQ(casters(above, 8).first, (std::vector<int32_t>{0, 1, 4}));
    EXPECT_EQ(casters(above, 8).second, (std::vector<int32_t>{0, 2}));
    EXPECT_EQ(casters(below, 8).second, (std::vector<int32_t>{1, 2}));
    EXPECT_EQ(casters(above, 2).first, (std::vector<int32_t>{0, 1}));
    // With the light far to the right, object 2 (x 50..51, level with object 4) shades object 4; object 3
    // lies at a depth no receiver has.
    const float right[3] = {1, 0, 0};
    EXPECT_EQ(casters(right, 8).first, (std::vector<int32_t>{0, 1, 2, 4}));
}
