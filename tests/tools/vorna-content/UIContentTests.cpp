// The builder's UI art and UI script fields: shape pictures checked texel by texel against the shapes'
// geometry, slice borders and list counts in a script component's stored fields, an atlas's sprite records
// a bitmap font's glyph data and GUI styles read back from the written file.
#include <cstring>
#include <filesystem>
#include <initializer_list>
#include <iterator>
#include <vector>

#include <gtest/gtest.h>

#include <ft2build.h>
#include FT_FREETYPE_H

#include "Runtime/BaseClasses/Object.h"
#include "Runtime/Core/PathNames.h"
#include "Runtime/Files/FileSystem.h"
#include "Runtime/Serialize/SerializedFile.h"
#include "Runtime/Text/FontLookup.h"
#include "Runtime/Textures/Texture2D.h"
#include "tools/vorna-content/ContentBuilder.h"
#include "tools/vorna-content/ContentDeclaration.h"
#include "tools/vorna-content/SceneContent.h"
#include "tools/vorna-content/UIContent.h"

namespace
{
class UIContentTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        InitializeContentEnvironment();
        std::string patternText = ::testing::TempDir() + "vorna-ui-content-XXXXXX";
        char* pattern = patternText.data();
        ASSERT_NE(mkdtemp(pattern), nullptr);
        m_Folder = pattern;
    }
    void TearDown() override
    {
        for (Object* object : m_Pictures)
            DeleteObject(object);
        ForgetSceneContent();
        ForgetUIContent();
        CleanupContentEnvironment();
        std::error_code error;
        std::filesystem::remove_all(m_Folder, error);
    }
    bool Build(const std::string& text, std::string& error)
    {
        ContentDeclaration declaration;
        return ParseContentDeclaration(text, declaration, error) && BuildContent(declaration, m_Folder, error);
    }
    Texture2D& Picture()
    {
        auto* texture = static_cast<Texture2D*>(
            CreateObjectOfClass(Texture2D::kClassID, 0, VORNA_MEMLABEL(BaseObject), kCreateObjectDefault));
        texture->Reset();
        m_Pictures.push_back(texture);
        return *texture;
    }
    // The stored words of a script component's declared fields: what follows its own fields (game object,
    // enabled byte padded to 4, script, name) in the written file.
    std::vector<int32_t> FieldWords(int32_t localID, size_t ownBytes)
    {
        const std::string path = JoinPath(m_Folder, "a");
        std::vector<uint8_t> bytes(static_cast<size_t>(FileSizeAtPath(path)));
        SerializedFile file;
        ResourceImageGroup images;
        if (bytes.empty() || !ReadFileBytes(path, bytes.data(), bytes.size()) ||
            !file.InitializeRead(path, images, 4096, 2, 0, 0))
            return {};
        for (const ObjectInfo& info : file.GetObjects())
            if (info.localIdentifierInFile == localID && info.byteSize >= ownBytes)
            {
                std::vector<int32_t> words((info.byteSize - ownBytes) / 4);
                std::memcpy(words.data(), bytes.data() + info.byteStart + ownBytes, words.size() * 4);
                return words;
            }
        return {};
    }
    // A component's own bytes without a script: game object (8), enabled (4), script (8), empty name (4).
    static constexpr size_t kOwnBytes = 24;

    std::string m_Folder;
    std::vector<Object*> m_Pictures;
};

uint8_t AlphaAt(Texture2D& t, int x, int y) { return t.GetRawImageData()[(size_t(y) * t.GetDataWidth() + x) * 4 + 3]; }

// A rounded rectangle of radius 4 in 16 x 12 with a 1-pixel line: the centre is the fill colour, the
// middle of each side the line colour, the corner texels outside the arc transparent, and a texel the arc
// crosses partly transparent.
TEST_F(UIContentTest, DrawsShapesWithFillLineAndCoverage)
{
    Texture2D& box = Picture();
    ASSERT_EQ(SetUIPictureValue(box, "shape", "roundrect 16 12 4 1 1 0 0 1 0 0 1 1"), kSceneValueSet);
    ASSERT_EQ(box.GetDataWidth(), 16);
    ASSERT_EQ(box.GetDataHeight(), 12);
    const uint8_t* centre = box.GetRawImageData() + (size_t(6) * 16 + 8) * 4;
    EXPECT_EQ((std::vector<int>{centre[0], centre[1], centre[2], centre[3]}), (std::vector<int>{255, 0, 0, 255}));
    const uint8_t* side = box.GetRawImageData() + (size_t(6) * 16 + 0) * 4; // left edge, middle row
    EXPECT_EQ((std::vector<int>{side[0], side[1], side[2], side[3]}), (std::vector<int>{0, 0, 255, 255}));
    // The corner texel (0, 0): every sample lies farther than 4 from the arc's centre (4, 4).
    EXPECT_EQ(AlphaAt(box, 0, 0), 0);
    EXPECT_EQ(AlphaAt(box, 15, 11), 0);
    // Texel (1, 0): of its samples (x 1.125 .. 1.875, y 0.125 .. 0.875) those within 4 of the arc's centre,
    // (4 - x)^2 + (4 - y)^2 <= 16, are (1.875, 0.625), (1.875, 0.875) and (1.625, 0.875): 3 of 16, all in the
    // line's band (farther than 3 from the centre), so the texel is the line colour at 3/16 alpha.
    const uint8_t* rim = box.GetRawImageData() + (size_t(0) * 16 + 1) * 4;
    EXPECT_EQ((std::vector<int>{rim[0], rim[1], rim[2], rim[3]}), (std::vector<int>{0, 0, 255, 48}));

    // A disc of 8: the centre texels opaque, the corners empty; a star's tips: opaque near the top point.
    Texture2D& disc = Picture();
    ASSERT_EQ(SetUIPictureValue(disc, "shape", "disc 8 8 0 0 1 1 1 1 1 1 1 1"), kSceneValueSet);
    EXPECT_EQ(AlphaAt(disc, 3, 3), 255);
    EXPECT_EQ(AlphaAt(disc, 0, 0), 0);
    EXPECT_EQ(AlphaAt(disc, 7, 7), 0);
    Texture2D& star = Picture();
    ASSERT_EQ(SetUIPictureValue(star, "shape", "star 32 32 6 0 1 1 1 1 1 1 1 1"), kSceneValueSet);
    EXPECT_EQ(AlphaAt(star, 16, 28), 255) << "the top point";
    EXPECT_EQ(AlphaAt(star, 16, 4), 0) << "between the two lower points";
    EXPECT_EQ(AlphaAt(star, 16, 16), 255);
    // A triangle pointing right: the left edge's middle opaque, the right corners empty.
    Texture2D& play = Picture();
    ASSERT_EQ(SetUIPictureValue(play, "shape", "triangle 8 8 0 0 1 1 1 1 1 1 1 1"), kSceneValueSet);
    EXPECT_EQ(AlphaAt(play, 0, 4), 255);
    EXPECT_EQ(AlphaAt(play, 7, 0), 0);
    EXPECT_EQ(AlphaAt(play, 7, 7), 0);

    // A vignette of 20 x 10, 4 deep, clear red inside and half-opaque red at the border: texel centres more than
    // 4 from every edge are clear; the border texels' centres lie 0.5 from it, t = 3.5 / 4, the smooth step
    // 3 t^2 - 2 t^3 = 0.9570, alpha 0.5 x 0.9570 x 255 = 122; one texel in (1.5 from the border), t = 2.5 / 4,
    // 0.6836, alpha 87; a corner texel (0.5, 0.5 from both edges): t = min(1, 3.5 x sqrt 2 / 4) = 1, alpha 128.
    Texture2D& veil = Picture();
    ASSERT_EQ(SetUIPictureValue(veil, "shape", "vignette 20 10 4 0 1 0 0 0 1 0 0 0.5"), kSceneValueSet);
    EXPECT_EQ(AlphaAt(veil, 10, 5), 0);
    EXPECT_EQ(AlphaAt(veil, 5, 4), 0);
    EXPECT_EQ(AlphaAt(veil, 0, 5), 122);
    EXPECT_EQ(AlphaAt(veil, 10, 9), 122);
    EXPECT_EQ(AlphaAt(veil, 1, 5), 87);
    EXPECT_EQ(AlphaAt(veil, 0, 0), 128);
    EXPECT_EQ(AlphaAt(veil, 19, 9), 128);
    const uint8_t* veilEdge = veil.GetRawImageData() + (size_t(5) * 20 + 0) * 4;
    EXPECT_EQ((std::vector<int>{veilEdge[0], veilEdge[1], veilEdge[2]}), (std::vector<int>{255, 0, 0}));

    const char* refused[] = {"hexagon 8 8 0 0 1 1 1 1 1 1 1 1", "roundrect 8 8 5 0 1 1 1 1 1 1 1 1",
                             "vignette 8 8 0 0 1 1 1 1 1 1 1 1", "vignette 8 8 5 0 1 1 1 1 1 1 1 1",
                             "roundrect 0 8 0 0 1 1 1 1 1 1 1 1", "roundrect 8 8 0 0 1 1 1 2 1 1 1 1",
                             "star 8 8 4 0 1 1 1 1 1 1 1 1",      "disc 8 8 0 0 1 1 1 1",
                             "disc 2000 8 0 0 1 1 1 1 1 1 1 1"};
    for (const char* value : refused)
        EXPECT_EQ(SetUIPictureValue(Picture(), "shape", value), kSceneValueRefused) << value;
    for (const char* value : {"1 2 3", "1 2 3 -4", "1 2 3 x"})
        EXPECT_EQ(SetUIPictureValue(Picture(), "border", value), kSceneValueRefused) << value;
    EXPECT_EQ(SetUIPictureValue(Picture(), "pattern", "x"), kSceneValueNotHandled);
}

// Two opaque pictures packed (8 x 8 at the bottom left, 4 x 4 at x = 10 on the bottom row, the atlas a square
// of 16): the list count and plain ints declared before them, then the records: name, x and y from the
// atlas's top (16 - 8 and 16 - 4), size, borders left, right, top, bottom and no paddings.
TEST_F(UIContentTest, WritesAnAtlasSpriteRecordsAfterDeclaredValues)
{
    std::string error;
    ASSERT_TRUE(Build("file a\n object 1 Texture2D big\n  shape roundrect 8 8 0 0 1 1 1 1 1 1 1 1\n"
                      "  border 2 1 3 4\n"
                      " object 2 Texture2D small\n  shape roundrect 4 4 0 0 1 1 1 1 1 1 1 1\n"
                      " object 3 Texture2D Atlas\n  pack 1\n  pack 2\n"
                      " object 4 MonoBehaviour\n  field list 2\n  field int 7\n  field int 8\n"
                      "  field spriteRecords 3\n",
                      error))
        << error;
    const std::vector<int32_t> words = FieldWords(4, kOwnBytes);
    // "big" and "small" as length and padded bytes.
    int32_t big[2], small[2];
    std::memcpy(big, "big\0", 4);
    std::memcpy(small, "smal", 4);
    std::memcpy(small + 1, "l\0\0\0", 4);
    const std::vector<int32_t> expected = {2, 7, 8, 2,
                                           3, big[0], 0, 8, 8, 8, 2, 3, 4, 1, 0, 0, 0, 0,
                                           5, small[0], small[1], 10, 12, 4, 4, 0, 0, 0, 0, 0, 0, 0, 0};
    EXPECT_EQ(words, expected);
}

// A glyph page of 'A' and 'B' at 16 pixels: the metrics and each glyph against FreeType's own answers for
// the face, the rectangles on the page, and the texels inside them carrying the coverage.
TEST_F(UIContentTest, WritesAGlyphPageAndItsGlyphData)
{
    std::string error;
    ASSERT_TRUE(Build("file a\n object 1 Texture2D Page\n  glyphs liberation2/LiberationSans-Regular.ttf 16 65 66\n"
                      " object 2 MonoBehaviour\n  field glyphData 1\n",
                      error))
        << error;
    const std::vector<int32_t> words = FieldWords(2, kOwnBytes);
    ASSERT_EQ(words.size(), 4u + 1u + 1u + 2u * 10u + 0u) << "no kerning between A and B in the face's table";
    // FreeType's answers, asked here: the hinted ascender and each glyph's bitmap.
    std::string bytes;
    ASSERT_TRUE(ReadTextFile(bytes, JoinPath(GetPlatformFontFolders().front(), "liberation2/LiberationSans-Regular.ttf")));
    FT_Library library = nullptr;
    ASSERT_EQ(FT_Init_FreeType(&library), 0);
    FT_Face face = nullptr;
    ASSERT_EQ(FT_New_Memory_Face(library, reinterpret_cast<const FT_Byte*>(bytes.data()), FT_Long(bytes.size()), 0, &face), 0);
    ASSERT_EQ(FT_Set_Pixel_Sizes(face, 0, 16), 0);
    const int ascender = int(face->size->metrics.ascender >> 6);
    EXPECT_EQ(words[0], 16);
    EXPECT_EQ(words[1], ascender);
    EXPECT_EQ(words[2], 64) << "the smallest page";
    EXPECT_EQ(words[3], 64);
    EXPECT_EQ(words[4], 0) << "no sprite name";
    EXPECT_EQ(words[5], 2);
    int nextX = 1;
    for (int i = 0; i < 2; ++i)
    {
        const int32_t* g = words.data() + 6 + i * 10;
        ASSERT_EQ(FT_Load_Char(face, FT_ULong(65 + i), FT_LOAD_RENDER), 0);
        EXPECT_EQ(g[0], 65 + i);
        EXPECT_EQ(g[1], nextX) << "placed left to right, a pixel apart";
        EXPECT_EQ(g[2], 1);
        EXPECT_EQ(g[3], int(face->glyph->bitmap.width));
        EXPECT_EQ(g[4], int(face->glyph->bitmap.rows));
        EXPECT_EQ(g[5], face->glyph->bitmap_left);
        EXPECT_EQ(g[6], ascender - face->glyph->bitmap_top);
        EXPECT_EQ(g[7], int(face->glyph->advance.x >> 6));
        EXPECT_EQ(g[8], 0);
        EXPECT_EQ(g[9], 0);
        nextX += g[3] + 1;
    }
    FT_Done_Face(face);
    FT_Done_FreeType(library);

    const char* refused[] = {"liberation2/NoSuchFont.ttf 16 65 66", "../fonts/x.ttf 16 65 66",
                             "liberation2/LiberationSans-Regular.ttf 2 65 66",
                             "liberation2/LiberationSans-Regular.ttf 16 66 65",
                             "liberation2/LiberationSans-Regular.ttf 16 65"};
    for (const char* value : refused)
    {
        Texture2D& page = Picture();
        EXPECT_EQ(SetUIPictureValue(page, "glyphs", value), kSceneValueRefused) << value;
    }
}

TEST_F(UIContentTest, RefusesStructuredFieldsItCannotMake)
{
    const std::pair<const char*, const char*> cases[] = {
        {"file a\nobject 1 MonoBehaviour\nfield list -1\n", "line 2: cannot set field to 'list -1' on MonoBehaviour"},
        {"file a\nobject 1 MonoBehaviour\nfield list x\n", "line 2: cannot set field to 'list x' on MonoBehaviour"},
        // A texture that packed nothing has no records; a picture that is no glyph page has no glyphs.
        {"file a\nobject 1 Texture2D T\nobject 2 MonoBehaviour\nfield spriteRecords 1\n",
         "line 3: cannot set field to 'spriteRecords 1' on MonoBehaviour"},
        {"file a\nobject 1 Texture2D T\nobject 2 MonoBehaviour\nfield glyphData 1\n",
         "line 3: cannot set field to 'glyphData 1' on MonoBehaviour"},
        {"file a\nobject 2 MonoBehaviour\nfield glyphData 9\n", "line 2: cannot set field to 'glyphData 9' on MonoBehaviour"},
        {"file a\nobject 1 Texture2D T\nshape disc 8 8\n", "line 2: cannot set shape to 'disc 8 8' on Texture2D"},
    };
    for (const auto& [text, message] : cases)
    {
        std::string error;
        EXPECT_FALSE(Build(text, error)) << text;
        EXPECT_EQ(error, message) << text;
    }
}
// A GUI style field as the engine's style reads itself: name, eight states (background reference and text
// colour), four offsets, font reference, size, font style, alignment, the two text flags in one padded word,
// clipping, image position, content offset, fixed size and the two stretch flags in one padded word.
TEST_F(UIContentTest, WritesAGUIStyleInItsStoredOrder)
{
    std::string error;
    ASSERT_TRUE(Build("file a\n object 1 Texture2D Back\n  shape roundrect 4 4 0 0 1 1 1 1 1 1 1 1\n"
                      " object 2 Font F\n  fontSize 16\n"
                      " object 3 MonoBehaviour\n"
                      "  field guiStyle b normal=1,1,0.5,0,1 onActive=1,0,0,1,0.25 padding=6,7,3,4 font=2 fontSize=12"
                      " alignment=4 wordWrap=1 richText=1 contentOffset=0,-18 fixedHeight=12 stretchWidth=1\n",
                      error))
        << error;
    const auto bits = [](float value)
    {
        int32_t word = 0;
        std::memcpy(&word, &value, 4);
        return word;
    };
    int32_t name = 0;
    std::memcpy(&name, "b\0\0\0", 4);
    std::vector<int32_t> expected = {1, name};
    for (int state = 0; state < 8; ++state)
    {
        const bool normal = state == 0, onActive = state == 6;
        const std::vector<int32_t> reference = normal || onActive ? std::vector<int32_t>{0, 1} : std::vector<int32_t>{0, 0};
        expected.insert(expected.end(), reference.begin(), reference.end());
        const float colour[4] = {normal ? 1.0f : 0.0f, normal ? 0.5f : 0.0f, onActive ? 1.0f : 0.0f,
                                 onActive ? 0.25f : 1.0f};
        for (float c : colour)
            expected.push_back(bits(c));
    }
    const int32_t offsets[] = {0, 0, 0, 0, 0, 0, 0, 0, 6, 7, 3, 4, 0, 0, 0, 0};
    expected.insert(expected.end(), std::begin(offsets), std::end(offsets));
    const int32_t rest[] = {0, 2, 12, 0, 4, 1 | (1 << 8), 0, 0, bits(0.0f), bits(-18.0f), bits(0.0f), bits(12.0f), 1};
    expected.insert(expected.end(), std::begin(rest), std::end(rest));
    EXPECT_EQ(FieldWords(3, kOwnBytes), expected);
}

// Style lines the builder cannot write: unknown or repeated keys, references to the wrong class or to
// nothing, colours out of range, malformed numbers and flags other than 0 and 1.
TEST_F(UIContentTest, RefusesGUIStylesItCannotWrite)
{
    const char* const kStyles[] = {
        "", "b colour=1", "b normal=1,1,1,1,1 normal=1,1,1,1,1", "b normal=9,1,1,1,1", "b normal=2,1,1,1,1",
        "b font=1", "b normal=none,2,0,0,1", "b normal=none,1,1,1", "b padding=1,2,3", "b padding=1,x,3,4",
        "b wordWrap=2", "b alignment=9", "b fixedWidth=-1", "b fixedHeight=nan", "b contentOffset=1", "b =1", "b fontSize",
    };
    for (const char* style : kStyles)
    {
        const std::string text = std::string("file a\nobject 1 Texture2D T\nshape roundrect 4 4 0 0 1 1 1 1 1 1 1 1\n"
                                             "object 2 Font F\nfontSize 16\nobject 3 MonoBehaviour\nfield guiStyle ") +
                                 style + "\n";
        std::string error;
        EXPECT_FALSE(Build(text, error)) << style;
        const std::string value = *style == '\0' ? "guiStyle" : std::string("guiStyle ") + style;
        EXPECT_EQ(error, "line 6: cannot set field to '" + value + "' on MonoBehaviour") << style;
    }
}

} // namespace
