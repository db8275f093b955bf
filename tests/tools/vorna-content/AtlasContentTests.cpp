// Atlases whose pictures pass the atlas's largest side: the packer shrinks them, and every record that names
// their pixels (a UI atlas's sprite records, a packed sprite's rectangle, pixels per unit, mesh, mapping and
// slice borders) follows the packed rectangle, so that what is drawn is the picture's own pixels at its own
// size in units. The pixels are read back from the built atlas and compared with the source picture scaled as
// the packer scales it (a converting blit from the pictures' RGBA32 into the packer's ARGB32 atlas samples the
// nearest pixel: 16.16 steps of (source << 16) / destination from half a step), worked out here.
#include <algorithm>
#include <cmath>
#include <cstring>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "BuiltContentFixture.h"
#include "Runtime/Core/PathNames.h"
#include "Runtime/Serialize/SerializedFile.h"
#include "Runtime/Sprites/Sprite.h"
#include "Runtime/Textures/Texture2D.h"

namespace
{
// A picture's pixels, rows from the bottom.
struct Pixels
{
    int width = 0, height = 0;
    std::vector<ColorRGBA32> colours;
    const ColorRGBA32& At(int x, int y) const { return colours[size_t(y) * size_t(width) + size_t(x)]; }
};

bool Same(const ColorRGBA32& a, const ColorRGBA32& b) { return a.r == b.r && a.g == b.g && a.b == b.b && a.a == b.a; }

// The source column (or row) of destination pixel i when s pixels are scaled to d by nearest-point sampling.
int NearestSource(int i, int s, int d)
{
    if (s == d)
        return i;
    const uint32_t step = uint32_t((int64_t(s) << 16) / d);
    return int((step / 2 + uint32_t(i) * step) >> 16);
}

Pixels Scaled(const Pixels& source, int width, int height)
{
    Pixels out;
    out.width = width;
    out.height = height;
    for (int y = 0; y < height; ++y)
        for (int x = 0; x < width; ++x)
            out.colours.push_back(source.At(NearestSource(x, source.width, width), NearestSource(y, source.height, height)));
    return out;
}

// One sprite record as stored: its name, then x, y (from the atlas's top), width, height, borders left,
// right, top, bottom and paddings left, right, top, bottom.
struct Record
{
    std::string name;
    int x = 0, y = 0, width = 0, height = 0;
    int borderLeft = 0, borderRight = 0, borderTop = 0, borderBottom = 0;
    int padLeft = 0, padRight = 0, padTop = 0, padBottom = 0;
};

class AtlasContentTest : public BuiltContentTest
{
protected:
    Pixels Read(Texture2D* texture)
    {
        Pixels out;
        if (texture == nullptr)
            return out;
        out.width = texture->GetDataWidth();
        out.height = texture->GetDataHeight();
        out.colours.resize(size_t(out.width) * size_t(out.height));
        if (!texture->GetPixels32(0, out.colours.data()))
            out.colours.clear();
        return out;
    }
    // The sprite records of a script component with no fields of its own but "field spriteRecords".
    std::vector<Record> Records(int32_t localID)
    {
        const std::string path = JoinPath(m_Folder, "a");
        std::vector<uint8_t> bytes(static_cast<size_t>(FileSizeAtPath(path)));
        SerializedFile file;
        ResourceImageGroup images;
        if (bytes.empty() || !ReadFileBytes(path, bytes.data(), bytes.size()) ||
            !file.InitializeRead(path, images, 4096, 2, 0, 0))
            return {};
        // The component's own bytes: game object (8), enabled (4), script (8), empty name (4).
        constexpr size_t kOwnBytes = 24;
        std::vector<Record> records;
        for (const ObjectInfo& info : file.GetObjects())
        {
            if (info.localIdentifierInFile != localID || info.byteSize < kOwnBytes + 4)
                continue;
            const uint8_t* at = bytes.data() + info.byteStart + kOwnBytes;
            const uint8_t* end = bytes.data() + info.byteStart + info.byteSize;
            const auto word = [&]() {
                int32_t value = 0;
                if (at + 4 <= end)
                    std::memcpy(&value, at, 4);
                at += 4;
                return value;
            };
            const int32_t count = word();
            for (int32_t i = 0; i < count && at < end; ++i)
            {
                Record r;
                const int32_t length = word();
                if (length < 0 || at + length > end)
                    return {};
                r.name.assign(reinterpret_cast<const char*>(at), size_t(length));
                at += (length + 3) / 4 * 4;
                for (int* value : {&r.x, &r.y, &r.width, &r.height, &r.borderLeft, &r.borderRight, &r.borderTop,
                                   &r.borderBottom, &r.padLeft, &r.padRight, &r.padTop, &r.padBottom})
                    *value = word();
                records.push_back(r);
            }
        }
        return records;
    }
};

// The record's whole picture (its trimmed rectangle and the paddings around it) in the atlas holds the
// expected pixels, and the trimmed rectangle is exactly their opaque part.
void ExpectRecordShows(const Pixels& atlas, const Record& r, const Pixels& expected)
{
    SCOPED_TRACE(r.name);
    ASSERT_EQ(r.padLeft + r.width + r.padRight, expected.width);
    ASSERT_EQ(r.padTop + r.height + r.padBottom, expected.height);
    const int left = r.x - r.padLeft, bottom = atlas.height - (r.y - r.padTop) - expected.height;
    ASSERT_GE(left, 0);
    ASSERT_GE(bottom, 0);
    ASSERT_LE(left + expected.width, atlas.width);
    int wrong = 0;
    for (int y = 0; y < expected.height; ++y)
        for (int x = 0; x < expected.width; ++x)
            wrong += Same(atlas.At(left + x, bottom + y), expected.At(x, y)) ? 0 : 1;
    EXPECT_EQ(wrong, 0) << "pixels of the record's rectangle that are not the picture's";
    int minX = expected.width, maxX = -1, minY = expected.height, maxY = -1;
    for (int y = 0; y < expected.height; ++y)
        for (int x = 0; x < expected.width; ++x)
            if (expected.At(x, y).a != 0)
                minX = std::min(minX, x), maxX = std::max(maxX, x), minY = std::min(minY, y), maxY = std::max(maxY, y);
    ASSERT_GE(maxX, 0);
    EXPECT_EQ(r.padLeft, minX);
    EXPECT_EQ(r.padRight, expected.width - 1 - maxX);
    EXPECT_EQ(r.padBottom, minY);
    EXPECT_EQ(r.padTop, expected.height - 1 - maxY);
}

// A UI atlas limited to 32 pixels a side with a 24 x 24 checker (4-pixel squares) and a 20 x 12 polygon with
// transparent margins and slice borders: at 32 x 32 the checker takes the bottom 26 rows (with its 2 pixels of
// padding) and the polygon fits neither beside it (6 columns) nor above it (6 rows), so the packer shrinks both
// to three quarters, 18 x 18 and 15 x 9, which fit. Each record shows its picture's pixels scaled so, trims
// the scaled margins, and carries the borders at the same scale (4, 2, 6, 3 become 3, 1.5 -> 2, 4.5 -> 5,
// 2.25 -> 2, less the paddings they reach into). The sprite cut from the checker keeps the picture's size in
// units (24 pixels at 8 a unit: 3 units) with 6 atlas pixels a unit, its mesh spans those 3 units and its
// mapping takes the mesh's corners to the packed rectangle's; its slice borders, declared in the picture's
// pixels, are scaled with it.
TEST_F(AtlasContentTest, AnOverflowingAtlasRecordsThePicturesWhereAndHowTheyWerePacked)
{
    std::string error;
    ASSERT_TRUE(Build("file a\n"
                      " object 1 Texture2D checks\n  pattern checker 24 6 0.9 0.1 0.2 1 0.1 0.3 0.9 1\n"
                      " object 2 Texture2D wedge\n"
                      "  shape polygon 20 12 0 1.5 0.2 0.8 0.3 1 0.9 0.9 0.1 1 3 2 17 3 16 10 5 8\n"
                      "  border 4 2 6 3\n"
                      " object 3 Texture2D Atlas\n  packLimit 32\n  pack 1\n  pack 2\n"
                      " object 4 MonoBehaviour\n  field spriteRecords 3\n"
                      " object 5 Sprite checks\n  pixelsPerUnit 8\n  packed 1\n  border 4 8 4 0\n",
                      error))
        << error;
    const Pixels atlas = Read(Load<Texture2D>("a", 3));
    const Pixels checks = Read(Load<Texture2D>("a", 1)), wedge = Read(Load<Texture2D>("a", 2));
    ASSERT_FALSE(atlas.colours.empty());
    ASSERT_EQ(checks.width, 24);
    ASSERT_EQ(wedge.width, 20);
    EXPECT_LE(atlas.width, 32);
    EXPECT_LE(atlas.height, 32);

    const std::vector<Record> records = Records(4);
    ASSERT_EQ(records.size(), 2u);
    EXPECT_EQ(records[0].name, "checks");
    EXPECT_EQ(records[1].name, "wedge");
    ExpectRecordShows(atlas, records[0], Scaled(checks, 18, 18));
    ExpectRecordShows(atlas, records[1], Scaled(wedge, 15, 9));
    // The checker is opaque to its edges: no borders, no paddings.
    EXPECT_EQ(records[0].borderLeft + records[0].borderRight + records[0].borderTop + records[0].borderBottom, 0);
    const Record& w = records[1];
    EXPECT_EQ(w.borderLeft, std::max(0, 3 - w.padLeft));
    EXPECT_EQ(w.borderBottom, std::max(0, 2 - w.padBottom));
    EXPECT_EQ(w.borderRight, std::max(0, 5 - w.padRight));
    EXPECT_EQ(w.borderTop, std::max(0, 2 - w.padTop));
    EXPECT_GT(w.padLeft + w.padRight + w.padTop + w.padBottom, 0) << "the polygon's margins are trimmed";

    Sprite* sprite = Load<Sprite>("a", 5);
    ASSERT_NE(sprite, nullptr);
    const Record& c = records[0];
    const Rectf expectedRect(float(c.x), float(atlas.height - c.y - c.height), 18.0f, 18.0f);
    EXPECT_EQ(sprite->m_Rect.x, expectedRect.x);
    EXPECT_EQ(sprite->m_Rect.y, expectedRect.y);
    EXPECT_EQ(sprite->m_Rect.width, 18.0f);
    EXPECT_EQ(sprite->m_Rect.height, 18.0f);
    EXPECT_FLOAT_EQ(sprite->m_PixelsToUnits, 6.0f);
    EXPECT_FLOAT_EQ(sprite->m_Rect.width / sprite->m_PixelsToUnits, 3.0f) << "the picture's own width in units";
    ASSERT_FALSE(sprite->m_RD.vertices.empty());
    float lowX = 1e9f, highX = -1e9f, lowY = 1e9f, highY = -1e9f;
    for (const SpriteVertex& v : sprite->m_RD.vertices)
        lowX = std::min(lowX, v.pos.x), highX = std::max(highX, v.pos.x), lowY = std::min(lowY, v.pos.y),
        highY = std::max(highY, v.pos.y);
    EXPECT_NEAR(lowX, -1.5f, 1e-5f);
    EXPECT_NEAR(highX, 1.5f, 1e-5f);
    EXPECT_NEAR(lowY, -1.5f, 1e-5f);
    EXPECT_NEAR(highY, 1.5f, 1e-5f);
    const Vector4f& map = sprite->m_RD.uvTransform;
    EXPECT_NEAR(lowX * map.x + map.y, expectedRect.x, 1e-4f);
    EXPECT_NEAR(highX * map.x + map.y, expectedRect.x + 18.0f, 1e-4f);
    EXPECT_NEAR(lowY * map.z + map.w, expectedRect.y, 1e-4f);
    EXPECT_NEAR(highY * map.z + map.w, expectedRect.y + 18.0f, 1e-4f);
    EXPECT_EQ(sprite->m_Border.x, 3.0f);
    EXPECT_EQ(sprite->m_Border.y, 6.0f);
    EXPECT_EQ(sprite->m_Border.z, 3.0f);
    EXPECT_EQ(sprite->m_Border.w, 0.0f);
}

// The battle's backdrop: strips 256 pixels wide (mountains and hills, outlined shapes whose sides lie past the
// picture, and a cloud) cut into sprites of 32 pixels a unit. Within the builder's largest side the atlas grows
// past 256 and the strips are packed as they are: each sprite's rectangle holds the strip's pixels unchanged
// and is 8 units wide. Limited to 256 (the width a strip cannot fit with its padding), the packer draws them
// at three quarters (192): the rectangle holds the strip scaled so, its first and last columns the strip's
// own (where copies side by side meet), and the sprite is still 8 units wide.
TEST_F(AtlasContentTest, BackdropStripsKeepTheirPixelsAndTheirWidthInUnits)
{
    const std::string pictures =
        "file a\n"
        " object 1 Texture2D bg_mountains\n  shape polygon 256 80 0 2 0.36 0.40 0.58 1 0.26 0.28 0.44 1 -4 -4 -4 30 "
        "30 62 58 40 96 78 134 36 160 56 196 24 228 52 260 31.16 260 -4\n"
        " object 2 Texture2D bg_hills\n  shape polygon 256 48 0 2 0.30 0.56 0.32 1 0.20 0.40 0.22 1 -4 -4 -4 26 40 "
        "40 90 30 140 44 190 28 230 38 260 25.62 260 -4\n"
        " object 3 Texture2D bg_cloud\n  shape disc 64 24 0 0 1 1 1 0.85 1 1 1 0.85\n";
    const std::string sprites = "  pack 1\n  pack 2\n  pack 3\n"
                                " object 5 Sprite mountains\n  pixelsPerUnit 32\n  packed 1\n"
                                " object 6 Sprite hills\n  pixelsPerUnit 32\n  packed 2\n"
                                " object 7 Sprite cloud\n  pixelsPerUnit 32\n  packed 3\n";
    struct Case
    {
        const char* limit;
        float scale;
    };
    for (const Case& each : {Case{"", 1.0f}, Case{"  packLimit 256\n", 0.75f}})
    {
        SCOPED_TRACE(each.limit);
        TearDown();
        SetUp();
        std::string error;
        ASSERT_TRUE(Build(pictures + " object 4 Texture2D Backdrop Atlas\n" + each.limit + sprites, error)) << error;
        const Pixels atlas = Read(Load<Texture2D>("a", 4));
        ASSERT_FALSE(atlas.colours.empty());
        for (int i = 0; i < 3; ++i)
        {
            const Pixels picture = Read(Load<Texture2D>("a", 1 + i));
            Sprite* sprite = Load<Sprite>("a", 5 + i);
            ASSERT_NE(sprite, nullptr);
            ASSERT_FALSE(picture.colours.empty());
            const int width = int(float(picture.width) * each.scale), height = int(float(picture.height) * each.scale);
            const Rectf& rect = sprite->m_Rect;
            ASSERT_EQ(rect.width, float(width));
            ASSERT_EQ(rect.height, float(height));
            EXPECT_FLOAT_EQ(rect.width / sprite->m_PixelsToUnits, float(picture.width) / 32.0f);
            EXPECT_FLOAT_EQ(rect.height / sprite->m_PixelsToUnits, float(picture.height) / 32.0f);
            const Pixels expected = Scaled(picture, width, height);
            int wrong = 0;
            for (int y = 0; y < height; ++y)
                for (int x = 0; x < width; ++x)
                    wrong += Same(atlas.At(int(rect.x) + x, int(rect.y) + y), expected.At(x, y)) ? 0 : 1;
            EXPECT_EQ(wrong, 0) << "sprite " << i;
            for (int y = 0; y < height; ++y)
            {
                const int sourceRow = NearestSource(y, picture.height, height);
                EXPECT_TRUE(Same(atlas.At(int(rect.x), int(rect.y) + y), picture.At(0, sourceRow)));
                EXPECT_TRUE(Same(atlas.At(int(rect.x) + width - 1, int(rect.y) + y),
                                 picture.At(picture.width - 1, sourceRow)));
            }
        }
    }
}

// A picture wider than the atlas's side: 64 x 8 in an atlas of at most 32 is halved along its width (32 x 8),
// which with its padding still does not fit, then shrunk to three quarters, 24 x 6: its width at 3/8, its
// height at 3/4. The sprite (8 pixels a unit: 8 x 1 units) keeps both sides in units: 3 atlas pixels a unit
// along x, and its mesh and mapping stretch y back (6 rows over 1 unit).
TEST_F(AtlasContentTest, APictureShrunkUnevenlyKeepsBothSidesInUnits)
{
    std::string error;
    ASSERT_TRUE(Build("file a\n object 1 Texture2D arrow\n  shape triangle 64 8 0 1 0.9 0.6 0.1 1 0.2 0.1 0.0 1\n"
                      " object 2 Texture2D Atlas\n  packLimit 32\n  pack 1\n"
                      " object 3 Sprite arrow\n  pixelsPerUnit 8\n  packed 1\n",
                      error))
        << error;
    const Pixels atlas = Read(Load<Texture2D>("a", 2)), arrow = Read(Load<Texture2D>("a", 1));
    Sprite* sprite = Load<Sprite>("a", 3);
    ASSERT_NE(sprite, nullptr);
    ASSERT_FALSE(atlas.colours.empty());
    const Rectf& rect = sprite->m_Rect;
    ASSERT_EQ(rect.width, 24.0f);
    ASSERT_EQ(rect.height, 6.0f);
    EXPECT_FLOAT_EQ(sprite->m_PixelsToUnits, 3.0f);
    const Pixels expected = Scaled(arrow, 24, 6);
    int wrong = 0;
    for (int y = 0; y < 6; ++y)
        for (int x = 0; x < 24; ++x)
            wrong += Same(atlas.At(int(rect.x) + x, int(rect.y) + y), expected.At(x, y)) ? 0 : 1;
    EXPECT_EQ(wrong, 0);
    ASSERT_FALSE(sprite->m_RD.vertices.empty());
    float lowX = 1e9f, highX = -1e9f, lowY = 1e9f, highY = -1e9f;
    for (const SpriteVertex& v : sprite->m_RD.vertices)
        lowX = std::min(lowX, v.pos.x), highX = std::max(highX, v.pos.x), lowY = std::min(lowY, v.pos.y),
        highY = std::max(highY, v.pos.y);
    // The triangle's opaque pixels reach every side of its picture.
    EXPECT_NEAR(lowX, -4.0f, 1e-4f);
    EXPECT_NEAR(highX, 4.0f, 1e-4f);
    EXPECT_NEAR(lowY, -0.5f, 1e-4f);
    EXPECT_NEAR(highY, 0.5f, 1e-4f);
    const Vector4f& map = sprite->m_RD.uvTransform;
    EXPECT_NEAR(lowX * map.x + map.y, rect.x, 1e-4f);
    EXPECT_NEAR(highX * map.x + map.y, rect.x + 24.0f, 1e-4f);
    EXPECT_NEAR(lowY * map.z + map.w, rect.y, 1e-4f);
    EXPECT_NEAR(highY * map.z + map.w, rect.y + 6.0f, 1e-4f);
}

// What the atlas limit takes: a power of two from 8 to 2048, before the first picture; a picture packed twice
// into one atlas, and a sprite's pixels per unit after its mesh was made from them, are refused (errors name
// the object's line).
TEST_F(AtlasContentTest, RefusesLimitsAndPackingsItCannotKeep)
{
    const std::string picture = "file a\n object 1 Texture2D P\n  pattern checker 8 2 1 0 0 1 0 0 1 1\n"
                                " object 2 Texture2D Q\n  pattern checker 8 2 1 0 0 1 0 0 1 1\n";
    for (const auto& [atlas, message] : std::vector<std::pair<std::string, std::string>>{
             {" object 3 Texture2D A\n  packLimit 48\n", "line 6: cannot set packLimit to '48' on Texture2D"},
             {" object 3 Texture2D A\n  packLimit 4\n", "line 6: cannot set packLimit to '4' on Texture2D"},
             {" object 3 Texture2D A\n  packLimit 4096\n", "line 6: cannot set packLimit to '4096' on Texture2D"},
             {" object 3 Texture2D A\n  pack 1\n  packLimit 64\n", "line 6: cannot set packLimit to '64' on Texture2D"},
             {" object 3 Texture2D A\n  pack 1\n  pack 2\n  pack 1\n", "line 6: cannot set pack to '1' on Texture2D"},
             {" object 3 Texture2D A\n  pack 1\n object 4 Sprite S\n  packed 1\n  pixelsPerUnit 10\n",
              "line 8: cannot set pixelsPerUnit to '10' on Sprite"}})
    {
        std::string error;
        EXPECT_FALSE(Build(picture + atlas, error)) << atlas;
        EXPECT_EQ(error, message) << atlas;
        TearDown();
        SetUp();
    }
}

// A sprite's hidden rectangle: a 16 x 16 picture at 8 pixels a unit (2 x 2 units about its centre) with
// "hidden 2 0 14 6" leaves out the picture's columns 2 to 14 of rows 0 to 6. Every point of the picture is
// then inside the cut mesh exactly when it is inside the whole one and outside that rectangle (sampled on a
// grid of quarter pixels, each point inside at most one triangle), and the mapping is the one the whole mesh
// had; for an opaque checker (a mesh over the whole rectangle) the cut's area is the rest (256 - 72 square
// pixels over 64 a square unit) and its corners are the whole mesh's own. The other picture is a range of
// peaks with transparent sky above them (the mesh follows its outline) whose lowest valley dips into the
// rectangle. (The samples sit off the quarter-pixel centres, so that none lies on a triangle's edge.)
TEST_F(AtlasContentTest, AHiddenRectangleIsLeftOutOfASpritesMesh)
{
    struct Case
    {
        const char* picture;
        bool opaque;
    };
    for (const Case& c :
         {Case{"pattern checker 16 4 0.9 0.1 0.2 1 0.1 0.3 0.9 1", true},
          Case{"shape polygon 16 16 0 1 0.4 0.4 0.6 1 0.2 0.2 0.3 1 -2 -2 -2 9 4 15 8 5 12 13 18 7 18 -2", false}})
    {
        SCOPED_TRACE(c.picture);
        const std::string head = std::string("file a\n object 1 Texture2D picture\n  ") + c.picture +
                                 "\n object 2 Texture2D Atlas\n  pack 1\n";
        std::string error;
        ASSERT_TRUE(Build(head + " object 3 Sprite whole\n  pixelsPerUnit 8\n  packed 1\n"
                                 " object 4 Sprite cut\n  pixelsPerUnit 8\n  packed 1\n  hidden 2 0 14 6\n",
                          error))
            << error;
        Sprite* whole = Load<Sprite>("a", 3);
        Sprite* cut = Load<Sprite>("a", 4);
        ASSERT_NE(whole, nullptr);
        ASSERT_NE(cut, nullptr);
        const std::vector<SpriteVertex>& v = cut->m_RD.vertices;
        const std::vector<uint16_t>& t = cut->m_RD.indices;
        ASSERT_EQ(t.size() % 3, 0u);
        ASSERT_FALSE(t.empty());
        for (uint16_t i : t)
            ASSERT_LT(i, v.size());
        // Picture pixels from the bottom left to local units about the centre.
        auto local = [](float x, float y) { return std::pair<float, float>((x - 8.0f) / 8.0f, (y - 8.0f) / 8.0f); };
        auto inside = [](const Sprite& sprite, float px, float py)
        {
            const std::vector<SpriteVertex>& mv = sprite.m_RD.vertices;
            const std::vector<uint16_t>& mt = sprite.m_RD.indices;
            int hits = 0;
            for (size_t k = 0; k + 2 < mt.size(); k += 3)
            {
                const Vector3f &a = mv[mt[k]].pos, &b = mv[mt[k + 1]].pos, &c = mv[mt[k + 2]].pos;
                auto side = [&](const Vector3f& p, const Vector3f& q)
                { return (q.x - p.x) * (py - p.y) - (q.y - p.y) * (px - p.x); };
                const float d0 = side(a, b), d1 = side(b, c), d2 = side(c, a);
                if ((d0 > 0 && d1 > 0 && d2 > 0) || (d0 < 0 && d1 < 0 && d2 < 0))
                    ++hits;
            }
            return hits;
        };
        int wrong = 0, doubled = 0, kept = 0, left = 0;
        for (int gy = 0; gy < 64; ++gy)
            for (int gx = 0; gx < 64; ++gx)
            {
                const float x = (float(gx) + 0.3f) / 4.0f, y = (float(gy) + 0.6f) / 4.0f;
                const bool hidden = x > 2.0f && x < 14.0f && y < 6.0f;
                const auto [lx, ly] = local(x, y);
                const int hits = inside(*cut, lx, ly);
                const bool inWhole = inside(*whole, lx, ly) > 0;
                wrong += (hits > 0) != (inWhole && !hidden) ? 1 : 0;
                doubled += hits > 1 ? 1 : 0;
                kept += hits > 0 ? 1 : 0;
                left += inWhole && hidden ? 1 : 0;
            }
        EXPECT_EQ(wrong, 0);
        EXPECT_EQ(doubled, 0);
        // Both pictures keep some of their mesh and lose some to the rectangle.
        EXPECT_GT(kept, 0);
        EXPECT_GT(left, 0);
        EXPECT_EQ(cut->m_RD.uvTransform.x, whole->m_RD.uvTransform.x);
        EXPECT_EQ(cut->m_RD.uvTransform.y, whole->m_RD.uvTransform.y);
        EXPECT_EQ(cut->m_RD.uvTransform.z, whole->m_RD.uvTransform.z);
        EXPECT_EQ(cut->m_RD.uvTransform.w, whole->m_RD.uvTransform.w);
        if (c.opaque)
        {
            double area = 0.0;
            for (size_t k = 0; k + 2 < t.size(); k += 3)
            {
                const Vector3f &a = v[t[k]].pos, &b = v[t[k + 1]].pos, &cc = v[t[k + 2]].pos;
                area +=
                    std::fabs(double(b.x - a.x) * double(cc.y - a.y) - double(cc.x - a.x) * double(b.y - a.y)) / 2.0;
            }
            EXPECT_NEAR(area, (16.0 * 16.0 - 12.0 * 6.0) / 64.0, 1e-6);
            // The outer corners are the whole mesh's, bit for bit.
            for (const SpriteVertex& corner : whole->m_RD.vertices)
            {
                const bool onCorner = std::fabs(std::fabs(corner.pos.x) - 1.0f) < 1e-6f &&
                                      std::fabs(std::fabs(corner.pos.y) - 1.0f) < 1e-6f;
                if (!onCorner)
                    continue;
                bool found = false;
                for (const SpriteVertex& mine : v)
                    found = found || (mine.pos.x == corner.pos.x && mine.pos.y == corner.pos.y);
                EXPECT_TRUE(found) << corner.pos.x << " " << corner.pos.y;
            }
        }
        TearDown();
        SetUp();
    }
}

// A sprite's interior: a 32 x 16 ridge (a fill under an outlined, antialiased top edge) cut with
// "interior 2". Every point the interior's mesh covers, sampled on a grid of quarter texels, filters to the
// fill colour: the four texels bilinear filtering reads there (in the picture, as the atlas holds it) are
// each that colour and opaque, so an opaque fill of that colour drawn over the picture leaves its pixels as
// they were; and the mesh reaches well up the fill, over at least half of the fill-coloured texels above
// row 2 away from the sides. The refusals: a sprite not packed, a row outside the picture, the top row (no row
// above it to filter with), a row whose centre texel is the sky over the ridge (not opaque), and a value that
// is not a whole number.
TEST_F(AtlasContentTest, ASpritesInteriorCoversOnlyTexelsOfItsFillColour)
{
    const std::string head =
        "file a\n object 1 Texture2D ridge\n"
        "  shape polygon 32 16 0 1.5 0.36 0.40 0.58 1 0.26 0.28 0.44 1 -2 -2 -2 6 8 13 14 5 20 12 34 8 34 -2\n"
        " object 2 Texture2D Atlas\n  pack 1\n";
    std::string error;
    ASSERT_TRUE(Build(head + " object 3 Sprite inside\n  pixelsPerUnit 8\n  packed 1\n  interior 2\n", error)) << error;
    Sprite* inside = Load<Sprite>("a", 3);
    ASSERT_NE(inside, nullptr);
    const Pixels atlas = Read(Load<Texture2D>("a", 2));
    const int left = int(inside->m_RD.textureRect.x), low = int(inside->m_RD.textureRect.y);
    auto texel = [&](int x, int y) { return atlas.At(left + x, low + y); };
    const ColorRGBA32 fill = texel(16, 2);
    ASSERT_EQ(fill.a, 255);
    const std::vector<SpriteVertex>& v = inside->m_RD.vertices;
    const std::vector<uint16_t>& t = inside->m_RD.indices;
    ASSERT_FALSE(t.empty());
    ASSERT_EQ(t.size() % 3, 0u);
    auto covered = [&](float px, float py)
    {
        // Picture texels to local units about the centre (8 a unit).
        const float lx = (px - 16.0f) / 8.0f, ly = (py - 8.0f) / 8.0f;
        for (size_t k = 0; k + 2 < t.size(); k += 3)
        {
            const Vector3f &a = v[t[k]].pos, &b = v[t[k + 1]].pos, &c = v[t[k + 2]].pos;
            auto side = [&](const Vector3f& p, const Vector3f& q)
            { return (q.x - p.x) * (ly - p.y) - (q.y - p.y) * (lx - p.x); };
            const float d0 = side(a, b), d1 = side(b, c), d2 = side(c, a);
            if ((d0 >= 0 && d1 >= 0 && d2 >= 0) || (d0 <= 0 && d1 <= 0 && d2 <= 0))
                return true;
        }
        return false;
    };
    int wrong = 0, inMesh = 0;
    for (int gy = 0; gy < 64; ++gy)
        for (int gx = 0; gx < 128; ++gx)
        {
            const float x = (float(gx) + 0.5f) / 4.0f, y = (float(gy) + 0.5f) / 4.0f;
            if (!covered(x, y))
                continue;
            ++inMesh;
            const int x0 = int(std::floor(x - 0.5f)), y0 = int(std::floor(y - 0.5f));
            for (int dy = 0; dy <= 1; ++dy)
                for (int dx = 0; dx <= 1; ++dx)
                    wrong += Same(texel(x0 + dx, y0 + dy), fill) ? 0 : 1;
        }
    EXPECT_EQ(wrong, 0);
    int fillTexels = 0;
    for (int y = 2; y < 16; ++y)
        for (int x = 2; x < 30; ++x)
            fillTexels += Same(texel(x, y), fill) ? 1 : 0;
    // Each covered sample is a sixteenth of a texel.
    EXPECT_GE(inMesh, fillTexels * 16 / 2);
    for (const std::string bad : {" object 3 Sprite S\n  pixelsPerUnit 8\n  interior 2\n",
                                  " object 3 Sprite S\n  pixelsPerUnit 8\n  packed 1\n  interior 16\n",
                                  " object 3 Sprite S\n  pixelsPerUnit 8\n  packed 1\n  interior 15\n",
                                  " object 3 Sprite S\n  pixelsPerUnit 8\n  packed 1\n  interior 14\n",
                                  " object 3 Sprite S\n  pixelsPerUnit 8\n  packed 1\n  interior 2.5\n"})
    {
        TearDown();
        SetUp();
        EXPECT_FALSE(Build(head + bad, error)) << bad;
        EXPECT_NE(error.find("cannot set interior"), std::string::npos) << error;
    }
}

// What a hidden rectangle takes: a packed sprite and a rectangle inside the picture that leaves some of it; a
// sprite not yet packed, a rectangle over all of a mesh (a picture opaque only in its lowest rows: nothing
// of it left), one past the picture, an
// empty one, the whole picture and a value that is not four numbers are refused (errors name the line).
TEST_F(AtlasContentTest, RefusesHiddenRectanglesItCannotKeep)
{
    const std::string head =
        "file a\n object 1 Texture2D checks\n  pattern checker 16 4 0.9 0.1 0.2 1 0.1 0.3 0.9 1\n"
        " object 2 Texture2D low\n  shape polygon 16 16 0 0 1 1 1 1 1 1 1 1 -2 -2 -2 5 18 5 18 -2\n"
        " object 3 Texture2D Atlas\n  pack 1\n  pack 2\n";
    for (const auto& [sprite, message] : std::vector<std::pair<std::string, std::string>>{
             {" object 4 Sprite S\n  pixelsPerUnit 8\n  hidden 2 0 14 6\n",
              "line 9: cannot set hidden to '2 0 14 6' on Sprite"},
             {" object 4 Sprite S\n  pixelsPerUnit 8\n  packed 2\n  hidden 0 0 16 10\n",
              "line 9: cannot set hidden to '0 0 16 10' on Sprite"},
             {" object 4 Sprite S\n  pixelsPerUnit 8\n  packed 1\n  hidden 2 0 14 17\n",
              "line 9: cannot set hidden to '2 0 14 17' on Sprite"},
             {" object 4 Sprite S\n  pixelsPerUnit 8\n  packed 1\n  hidden 2 3 2 6\n",
              "line 9: cannot set hidden to '2 3 2 6' on Sprite"},
             {" object 4 Sprite S\n  pixelsPerUnit 8\n  packed 1\n  hidden 0 0 16 16\n",
              "line 9: cannot set hidden to '0 0 16 16' on Sprite"},
             {" object 4 Sprite S\n  pixelsPerUnit 8\n  packed 1\n  hidden 2 0 14\n",
              "line 9: cannot set hidden to '2 0 14' on Sprite"},
             {" object 4 Sprite S\n  pixelsPerUnit 8\n  packed 1\n  hidden 2 0 nan 6\n",
              "line 9: cannot set hidden to '2 0 nan 6' on Sprite"}})
    {
        std::string error;
        EXPECT_FALSE(Build(head + sprite, error)) << sprite;
        EXPECT_EQ(error, message) << sprite;
        TearDown();
        SetUp();
    }
}
} // namespace
