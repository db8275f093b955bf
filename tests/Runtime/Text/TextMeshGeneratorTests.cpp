// The text mesh cache: request matching, ageing by frames, flushes, placement in rectangles, the meshes
// it builds and their drawing through the dynamic vertex buffer, and the text services it installs.
#include <gtest/gtest.h>

#include <cstring>
#include <string>

#include "Runtime/GfxDevice/GfxDevice.h"
#include "Runtime/GfxDevice/Recording/RecordingGfxDevice.h"
#include "Runtime/GfxDevice/VertexChannelBindings.h"
#include "Runtime/Managers/ManagerContext.h"
#include "Runtime/Text/TextMeshGenerator.h"
#include "Runtime/Text/TextServices.h"
#include "tests/Runtime/Text/FontTestSupport.h"
#include "tests/support/LogCapture.h"

namespace
{
// The length is passed explicitly from size(), so the string's end does not depend on a
// terminator.
UTF16String Text(const std::u16string& text)
{
    return UTF16String(reinterpret_cast<const uint16_t*>(text.data()), static_cast<int32_t>(text.size()));
}

const ColorRGBA32 kWhite(255, 255, 255, 255);

// The quad spans the whole advance, so glyph edges fall exactly on pen positions: in "AB" with
// advances 10 and 6, B's quad runs from x 10 to 16. The tests derive their expected bounds and
// corners from this.
CharacterInfo Advance(char16_t code, float width)
{
    CharacterInfo info;
    info.index = code;
    info.width = width;
    info.vert = Rectf(0.0f, 0.0f, width, -10.0f);
    info.uv = Rectf(0.0f, 0.0f, 0.5f, 0.5f);
    return info;
}

// Each test gets a fresh time manager and static font. Cache entries are stamped with that
// manager's frame number, so a test controls their age through AdvanceFrames and requests them
// through Get.
class TextMeshCacheTest : public FontTestBase
{
protected:
    void SetUp() override
    {
        FontTestBase::SetUp();
        m_Time = Make<TimeManager>();
        // The cache reads the current frame through the manager table, so the new manager has to
        // be there before the first request. Its count starts at 0, which the expected stamps rely
        // on.
        SetManagerInTable(kTimeManager, m_Time);
        m_Font = MakeStaticFont({Advance(u'A', 10), Advance(u'B', 6), Advance(u' ', 4)});
        m_Font->m_FontSize = 10;
        m_Font->m_LineSpacing = 12;
    }
    void TearDown() override
    {
        // The table entry is cleared before the base teardown, so the table holds no pointer to
        // this test's manager afterwards.
        SetManagerInTable(kTimeManager, nullptr);
        FontTestBase::TearDown();
    }

    // Only the settings that the tests vary are parameters; the rest stay fixed, so two requests
    // can differ only in what the caller passes. A null font stands for m_Font.
    CachedTextMesh* Get(const std::u16string& text, int32_t anchor = kUpperLeft, int32_t alignment = 0,
                        ColorRGBA32 color = kWhite, int32_t size = 0, Font* font = nullptr)
    {
        return CachedTextMesh::Get(Text(text), font != nullptr ? font : m_Font, anchor, alignment, false, true, color,
                                   size, 0.0f, 4.0f, 1.0f, 0);
    }
    void AdvanceFrames(int frames)
    {
        for (int k = 0; k < frames; ++k)
            m_Time->AdvanceFrame();
    }

    TimeManager* m_Time = nullptr;
    Font* m_Font = nullptr;
};

TEST_F(TextMeshCacheTest, RequestsMatchBySettingsAndText)
{
    CachedTextMesh* first = Get(u"AB");
    EXPECT_EQ(Get(u"AB"), first);
    EXPECT_NE(Get(u"AB", kUpperLeft, 0, ColorRGBA32(255, 255, 255, 254)), first); // colour only
    EXPECT_NE(Get(u"BA"), first);
    EXPECT_NE(Get(u"ABA"), first);
    EXPECT_NE(Get(u"AB", kLowerRight, 2), first);
    // Any anchor finds the first entry of the same text; alignment 3 is the anchor's column.
    EXPECT_EQ(Get(u"AB", kDontCareAnchor), first);
    // Lower right is column 2, so the alignment resolves to 2 and the request matches the fifth
    // entry made above, at index 4.
    EXPECT_EQ(Get(u"AB", kLowerRight, kAlignmentFromAnchor), CachedTextMesh::GetEntries()[4]);
    // Five differing requests made five entries; the matching ones added none.
    EXPECT_EQ(CachedTextMesh::GetEntries().size(), 5u);

    // A request for any anchor with no match makes an upper-left entry.
    CachedTextMesh* any = Get(u"BB", kDontCareAnchor);
    EXPECT_EQ(any->anchor, kUpperLeft);
    EXPECT_EQ(Get(u"BB", kUpperLeft), any);
}

TEST_F(TextMeshCacheTest, SizeAndStyleCountOnlyForDynamicFonts)
{
    LogCapture log;
    CachedTextMesh* plain = Get(u"AB");
    // A static font ignores the size when matching, so this finds the existing entry. Nothing is
    // built, hence no warning yet.
    EXPECT_EQ(Get(u"AB", kUpperLeft, 0, kWhite, 20), plain);
    EXPECT_FALSE(log.Contains("only supported for dynamic fonts"));
    // A new text forces a build. Only then is the override reported, and dropped to 0 in the
    // entry.
    CachedTextMesh* sized = Get(u"ABA", kUpperLeft, 0, kWhite, 20);
    EXPECT_EQ(log.Count("Font size and style overrides are only supported for dynamic fonts."), 1);
    EXPECT_EQ(sized->fontSize, 0);
    EXPECT_FLOAT_EQ(sized->bounds.width, 26.0f); // laid out at the font's own size

    Font* dynamic = MakeDynamicFont("", {"Liberation Sans"}, 16);
    // With a dynamic font the size is part of the match, so 20 and 24 give separate entries.
    EXPECT_NE(Get(u"AB", kUpperLeft, 0, kWhite, 20, dynamic), Get(u"AB", kUpperLeft, 0, kWhite, 24, dynamic));
}

TEST_F(TextMeshCacheTest, EntriesUnusedForMoreThanFiveFramesAreCollected)
{
    // Starting at frame 10 makes an unstamped entry (0) distinguishable from one used in the
    // current frame.
    AdvanceFrames(10);
    CachedTextMesh* kept = Get(u"A");
    Get(u"B");
    // A new entry is stamped only when it is used again.
    EXPECT_EQ(CachedTextMesh::GetEntries()[1]->lastUsedFrame, 0);
    // This second request stamps B with frame 10, from which its age is counted below.
    CachedTextMesh* used = Get(u"B");
    for (int frame = 0; frame < 5; ++frame)
    {
        AdvanceFrames(1);
        // A must be requested before the trim: its stamp is still 0, so at frame 11 it would count
        // as 11 frames old and be collected.
        EXPECT_EQ(Get(u"A"), kept);
        TextCacheTrimUnused();
    }
    ASSERT_EQ(CachedTextMesh::GetEntries().size(), 2u); // B was last used 5 frames ago
    // Frame 16 makes B 6 frames old, past the limit of 5, while A is stamped again just before the
    // collection.
    AdvanceFrames(1);
    Get(u"A");
    CachedTextMesh::GarbageCollect();
    ASSERT_EQ(CachedTextMesh::GetEntries().size(), 1u);
    EXPECT_EQ(CachedTextMesh::GetEntries()[0], kept);
    (void)used;

    // A flush ignores age: A was used in this very frame and still goes.
    FlushTextMeshCache();
    EXPECT_TRUE(CachedTextMesh::GetEntries().empty());
}

TEST_F(TextMeshCacheTest, RectOffsetsByAnchorAndCursorPositions)
{
    // The odd width and height make the centred offsets end in .5, so that snapping to whole
    // pixels shows.
    const Rectf rect(10.0f, 20.0f, 101.0f, 51.0f);
    // The text block is 12 high; x by column: left, centre, right; y by row: top, middle, bottom.
    const float xs[3] = {10.0f, 61.0f, 111.0f};    // 10 + 50.5 snapped
    const float ys[3] = {20.0f, 40.0f, 59.0f};     // 20 + (51 - 12) / 2 = 39.5 snapped; 20 + 51 - 12
    for (int anchor = 0; anchor < 9; ++anchor)
    {
        // Anchors are numbered row by row: 5 is column 2, row 1, giving (111, 40). The x offset is
        // the anchor point itself, whatever the text's width, because the mesh is already laid out
        // around it.
        const Vector2f offset = CachedTextMesh::GetRectOffset(*Get(u"AB A", anchor, 0), rect);
        EXPECT_FLOAT_EQ(offset.x, xs[anchor % 3]) << anchor;
        EXPECT_FLOAT_EQ(offset.y, ys[anchor / 3]) << anchor;
    }
    const CachedTextMesh& entry = *Get(u"AB A", kUpperLeft, 0);
    // Running sums of the advances 10, 6, 4 and 10. Index -3 is clamped to the start and 99 to the
    // end of the text, at 30.
    const float cursorX[] = {0, 0, 10, 16, 20, 30, 30};
    const int32_t indices[] = {-3, 0, 1, 2, 3, 4, 99};
    for (size_t k = 0; k < std::size(indices); ++k)
        EXPECT_FLOAT_EQ(CachedTextMesh::GetCursorPosition(entry, rect, indices[k]).x, 10.0f + cursorX[k]) << k;
    EXPECT_FLOAT_EQ(CachedTextMesh::GetCursorPosition(entry, rect, 2).y, 20.0f);
}

TEST_F(TextMeshCacheTest, EntriesOwnAMeshOfTheirQuads)
{
    const CachedTextMesh& entry = *CachedTextMesh::Get(Text(u"A<material=1>B</material>"), m_Font, 0, 1, true, true,
                                                       ColorRGBA32(1, 2, 3, 4), 0, 0.0f, 4.0f, 1.0f, 0);
    ASSERT_NE(entry.mesh, nullptr);
    const Mesh& mesh = *entry.mesh;
    // Tag characters take up vertices too: 1 + 12 + 1 + 11 characters make 25 quads, and 4 more
    // vertices follow.
    EXPECT_EQ(mesh.GetVertexCount(), 25u * 4 + 4);
    ASSERT_EQ(mesh.GetSubMeshCount(), 2u);
    EXPECT_EQ(mesh.GetSubMeshIndices(0).size(), 6u);
    // B is character 13, so its quad starts at vertex 13 * 4 = 52. The tag moves it into the
    // second submesh.
    EXPECT_EQ(mesh.GetSubMeshIndices(1), (std::vector<uint16_t>{53, 54, 52, 54, 55, 52}));
    // Centred: the line of width 16 moves left by 8; A's left edge is at -8, B's at 2.
    EXPECT_FLOAT_EQ(mesh.GetVertices()[0].x, -8.0f);
    EXPECT_FLOAT_EQ(mesh.GetVertices()[52].x, 2.0f);
    EXPECT_EQ(mesh.GetColors()[52].AsUInt32(), ColorRGBA32(1, 2, 3, 4).AsUInt32());
    EXPECT_EQ(entry.bounds, Rectf(-8.0f, 0.0f, 16.0f, 12.0f));
    EXPECT_FLOAT_EQ(mesh.GetBounds().GetMin().x, -8.0f);
    EXPECT_FLOAT_EQ(mesh.GetBounds().GetMax().x, 8.0f);
    EXPECT_FLOAT_EQ(mesh.GetBounds().GetMax().y, 12.0f);
}

TEST_F(TextMeshCacheTest, RenderWritesTheQuadsIntoADynamicChunk)
{
    RecordingGfxDevice device;
    SetGfxDevice(&device);
    // Get leaves a new entry's stamp at 0, so the 3 expected below can only come from Render.
    AdvanceFrames(3);
    CachedTextMesh& entry = *Get(u"AB");
    VertexChannelBindings bindings;
    CachedTextMesh::Render(entry, bindings);
    EXPECT_EQ(entry.lastUsedFrame, 3);
    auto& vbo = static_cast<RecordingDynamicVBO&>(device.GetDynamicVBO());
    // 13 is binary 1101: three channels, matching the 12 bytes of position, 4 of colour and 8 of
    // uv in the stride of 24.
    EXPECT_EQ(vbo.GetLastChunkChannelMask(), 13u);
    EXPECT_EQ(vbo.GetLastChunkStride(), 24u);
    // Two characters of 4 vertices plus the 4 extra ones, which no index refers to.
    EXPECT_EQ(vbo.GetLastChunkVertexCount(), 12u);
    EXPECT_EQ(vbo.GetLastChunkIndices(), (std::vector<uint16_t>{1, 2, 0, 2, 3, 0, 5, 6, 4, 6, 7, 4}));
    // B's third corner: x 10 + 6, y 10 below the pen; uv (0 + 0.5, 0); white.
    const std::vector<uint8_t>& bytes = vbo.GetLastChunkVertices();
    ASSERT_GE(bytes.size(), 12u * 24);
    float position[3], uv[2];
    ColorRGBA32 color;
    // B's quad starts at vertex 4, so its third corner is vertex 6.
    std::memcpy(position, &bytes[6 * 24], 12);
    std::memcpy(&color, &bytes[6 * 24 + 12], 4);
    std::memcpy(uv, &bytes[6 * 24 + 16], 8);
    EXPECT_FLOAT_EQ(position[0], 16.0f);
    EXPECT_FLOAT_EQ(position[1], 10.0f);
    EXPECT_FLOAT_EQ(uv[0], 0.5f);
    EXPECT_FLOAT_EQ(uv[1], 0.0f);
    EXPECT_EQ(color.AsUInt32(), kWhite.AsUInt32());

    // No chunk granted: nothing is drawn.
    device.ClearCalls();
    // The calls of the first draw were cleared above, so any DrawChunk found now would come from
    // this refused request.
    vbo.SetFailNextAcquire(true);
    CachedTextMesh::Render(entry, bindings);
    for (const RecordedCall& call : device.GetCalls())
        EXPECT_NE(call.name, "DynamicVBO::DrawChunk");
    // The device is a local object, so the global pointer must be reset before it goes out of
    // scope.
    SetGfxDevice(nullptr);
}
} // namespace
