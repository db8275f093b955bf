// The sample data's UI atlas and bitmap font as the toolkit reads them: the pictures, atlas and glyph page of
// content/data.txt made as the content builder makes them, the script components' declared field lines
// turned into stored values, written by a component without an instance and read into live Atlas and
// UIFont components. The records and glyphs are checked against the texels of the pictures and pages.
#include <gtest/gtest.h>

#include <array>
#include <map>
#include <string>

#include "UIToolkitFixture.h"
#include "Runtime/Files/FileSystem.h"
#include "Runtime/Mono/Serialization/ScriptFieldSerialization.h"
#include "Runtime/Textures/Texture2D.h"
#include "scripts/game/tween/TweenSupport.h"
#include "tests/support/ObjectBytes.h"
#include "tests/support/TestFolders.h"
#include "tools/vorna-content/ContentBuilder.h"
#include "tools/vorna-content/ContentDeclaration.h"
#include "tools/vorna-content/SceneContent.h"

namespace
{
using namespace ui_test;

zentu::vm::ManagedString* Managed(const char* text) { return zentu::vm::ZentuStringNewFromCString(text); }

class UIContentDataTest : public UIToolkitTest
{
protected:
    void RegisterExtraClasses() override
    {
        UIToolkitTest::RegisterExtraClasses();
        RegisterClass_Texture2D();
    }
    void SetUp() override
    {
        UIToolkitTest::SetUp();
        std::string text, error;
        ASSERT_TRUE(ReadTextFile(text, std::string(VORNA_GAME_CONTENT_DIR) + "/data.txt"));
        // The declaration includes files of its folder.
        m_Declaration.sourceFolder = VORNA_GAME_CONTENT_DIR;
        ASSERT_TRUE(ParseContentDeclaration(text, m_Declaration, error)) << error;
        ForgetSceneContent();
    }
    void TearDown() override
    {
        ForgetSceneContent();
        m_Made.clear();
        UIToolkitTest::TearDown();
    }

    const DeclaredFile& File(const std::string& pathName)
    {
        for (const DeclaredFile& file : m_Declaration.files)
            if (file.pathName == pathName)
                return file;
        ADD_FAILURE() << "no file " << pathName;
        return m_Declaration.files.front();
    }
    const DeclaredObject* Declared(const DeclaredFile& file, int32_t localID)
    {
        for (const DeclaredObject& object : file.objects)
            if (object.localID == localID)
                return &object;
        return nullptr;
    }
    // The file's textures (pictures, atlases, glyph pages) and materials, made and given their declared values
    // in declaration order; a material's shader is left out (its values other than the texture are skipped).
    void MakeArt(const DeclaredFile& file)
    {
        for (const DeclaredObject& declared : file.objects)
        {
            if (declared.className != "Texture2D" && declared.className != "Material")
                continue;
            Object* object = declared.className == "Texture2D"
                                 ? CreateObjectOfClass(Texture2D::kClassID, 0, VORNA_MEMLABEL(BaseObject), kCreateObjectDefault)
                                 : static_cast<Object*>(NewMaterial(declared.name.c_str()));
            if (declared.className == "Texture2D")
            {
                m_Owned.push_back(object);
                object->Reset();
                object->SetName(declared.name.c_str());
            }
            m_Made[declared.localID] = object;
            for (const auto& [key, value] : declared.values)
            {
                if (declared.className == "Material" && key != "texture")
                    continue;
                ASSERT_EQ(SetSceneValue(*object, key, value, Finder()), kSceneValueSet) << key << " " << value;
            }
        }
    }
    FindDeclaredObject Finder()
    {
        return [this](const std::string& reference) -> Object* {
            const auto found = m_Made.find(std::atoi(reference.c_str()));
            return found != m_Made.end() ? found->second : nullptr;
        };
    }
    // The declared script component's field lines as stored values, written after the native fields by a
    // component that has no instance, then read into a live component of the class.
    template <typename T>
    T* LoadComponent(const DeclaredObject& declared, const char* className)
    {
        GameObject& holder = Child(nullptr);
        auto* writer = static_cast<MonoBehaviour*>(
            CreateObjectOfClass(MonoBehaviour::kClassID, 0, VORNA_MEMLABEL(BaseObject), kCreateObjectDefault));
        writer->Reset();
        for (const auto& [key, value] : declared.values)
        {
            if (key != "field")
                continue;
            std::vector<DeclaredScriptField> fields;
            EXPECT_TRUE(ParseDeclaredScriptField(value, Finder(), fields)) << value;
            for (DeclaredScriptField& field : fields)
                writer->AddDeclaredScriptField(std::move(field));
        }
        MonoBehaviour* reader = AddScript(holder, className);
        const std::vector<uint8_t> native = WriteObjectBytes(*reader);
        const size_t nativeSize = NativeBytes(*reader, native);
        std::vector<uint8_t> bytes = WriteObjectBytes(*writer);
        DeleteObject(writer);
        // The writer's native part has the same size as the reader's (no script reference either way).
        std::vector<uint8_t> stored(native.begin(), native.begin() + std::ptrdiff_t(nativeSize));
        stored.insert(stored.end(), bytes.begin() + std::ptrdiff_t(nativeSize), bytes.end());
        ReadObjectBytes(*reader, stored);
        return reinterpret_cast<T*>(reader->GetInstance());
    }
    // The art of the sample's resource file made, then the script component of that local id loaded.
    template <typename T>
    T* LoadSample(int32_t localID, const char* className)
    {
        const DeclaredFile& file = File("resources.assets");
        MakeArt(file);
        const DeclaredObject* component = Declared(file, localID);
        return component != nullptr ? LoadComponent<T>(*component, className) : nullptr;
    }
    // The native part of a script component's bytes: what a component without script fields writes.
    static size_t NativeBytes(MonoBehaviour& live, const std::vector<uint8_t>&)
    {
        auto* bare = static_cast<MonoBehaviour*>(
            CreateObjectOfClass(MonoBehaviour::kClassID, 0, VORNA_MEMLABEL(BaseObject), kCreateObjectDefault));
        bare->Reset();
        bare->SetScriptReference(live.GetScriptInstanceID());
        const size_t size = WriteObjectBytes(*bare).size();
        DeleteObject(bare);
        return size;
    }
    Texture2D& Texture(int32_t localID) { return *static_cast<Texture2D*>(m_Made.at(localID)); }
    static uint8_t Alpha(Texture2D& texture, int x, int row)
    {
        return texture.GetRawImageData()[(size_t(row) * size_t(texture.GetDataWidth()) + size_t(x)) * 4 + 3];
    }

    ContentDeclaration m_Declaration;
    std::map<int32_t, Object*> m_Made;
};

// Every record of the atlas covers the packed picture's opaque texels exactly, its paddings are the
// picture's transparent margins, its borders those declared less the trimmed margin; the atlas keeps its
// material, pixel size and unknown premultiplied state.
TEST_F(UIContentDataTest, TheAtlasRecordsMatchTheirPicturesTexelForTexel)
{
    Game_Atlas_t* atlas = LoadSample<Game_Atlas_t>(1013, "Atlas");
    ASSERT_NE(atlas, nullptr);
    EXPECT_EQ(atlas->pixelSizeField, 1.0f);
    EXPECT_EQ(atlas->premultipliedState, -1);
    EXPECT_EQ(atlas->material, Wrap<VornaEngine_Material_t>(m_Made.at(1010)));
    ASSERT_NE(atlas->sprites, nullptr);
    Texture2D& page = Texture(1009);
    const int H = page.GetDataHeight();
    // name -> (picture id, declared borders left bottom right top)
    const std::map<std::string, std::pair<int32_t, std::array<int, 4>>> expected = {
        {"frame", {1000, {10, 10, 10, 10}}},   {"button", {1001, {10, 10, 10, 10}}},
        {"button_pressed", {1002, {10, 10, 10, 10}}}, {"bar_back", {1003, {6, 5, 6, 5}}},
        {"bar_fill", {1004, {6, 5, 6, 5}}},    {"icon_star", {1005, {0, 0, 0, 0}}},
        {"icon_play", {1006, {0, 0, 0, 0}}},   {"icon_dot", {1007, {0, 0, 0, 0}}},
        // The rewards' gem and gold coin.
        {"icon_gem", {1090, {0, 0, 0, 0}}},    {"icon_gold", {1091, {0, 0, 0, 0}}},
        {"white", {1008, {3, 3, 3, 3}}},       {"tip_1", {1030, {0, 0, 0, 0}}},
        {"tip_2", {1031, {0, 0, 0, 0}}},       {"tip_3", {1032, {0, 0, 0, 0}}},
        {"tip_4", {1033, {0, 0, 0, 0}}},
        // The items' icons.
        {"icon_sword_1", {1040, {0, 0, 0, 0}}},
        {"icon_sword_2", {1041, {0, 0, 0, 0}}},
        {"icon_sword_3", {1042, {0, 0, 0, 0}}},
        {"icon_sword_4", {1043, {0, 0, 0, 0}}},
        {"icon_relic", {1044, {0, 0, 0, 0}}},
        {"icon_ring_1", {1045, {0, 0, 0, 0}}},
        {"icon_amulet_1", {1046, {0, 0, 0, 0}}},
        {"icon_potion", {1047, {0, 0, 0, 0}}},
        {"icon_elixir", {1048, {0, 0, 0, 0}}},
        {"icon_helm_1", {1049, {0, 0, 0, 0}}},
        {"icon_armour_1", {1050, {0, 0, 0, 0}}},
        // The elements' icons, the items' attribute icons and the material icon.
        {"material_101", {1060, {0, 0, 0, 0}}},
        {"material_102", {1061, {0, 0, 0, 0}}},
        {"material_103", {1062, {0, 0, 0, 0}}},
        {"material_104", {1063, {0, 0, 0, 0}}},
        {"material_105", {1064, {0, 0, 0, 0}}},
        {"material_106", {1065, {0, 0, 0, 0}}},
        {"material_107", {1066, {0, 0, 0, 0}}},
        {"material_108", {1067, {0, 0, 0, 0}}},
        {"attr_101", {1068, {0, 0, 0, 0}}},
        {"attr_102", {1069, {0, 0, 0, 0}}},
        {"attr_103", {1070, {0, 0, 0, 0}}},
        {"attr_104", {1071, {0, 0, 0, 0}}},
        {"attr_105", {1072, {0, 0, 0, 0}}},
        {"attr_106", {1073, {0, 0, 0, 0}}},
        {"attr_107", {1074, {0, 0, 0, 0}}},
        {"attr_108", {1084, {0, 0, 0, 0}}},
        {"icon_material", {1075, {0, 0, 0, 0}}},
        {"flag_on", {1076, {0, 0, 0, 0}}},
        {"flag_off", {1077, {0, 0, 0, 0}}},
        {"lock_on", {1078, {0, 0, 0, 0}}},
        {"lock_off", {1079, {0, 0, 0, 0}}},
        // The skills' icons.
        {"icon_slash", {1080, {0, 0, 0, 0}}},
        {"icon_guard", {1081, {0, 0, 0, 0}}},
        {"icon_haste", {1082, {0, 0, 0, 0}}},
        {"icon_ward", {1083, {0, 0, 0, 0}}},
    };
    ASSERT_EQ(atlas->sprites->_size, int32_t(expected.size()));
    for (const auto& [name, entry] : expected)
    {
        SCOPED_TRACE(name);
        Game_SpriteRecord_t* r = Call_Game_Atlas_GetSprite_String(atlas, Managed(name.c_str()));
        ASSERT_NE(r, nullptr);
        Texture2D& picture = Texture(entry.first);
        const int w = picture.GetDataWidth(), h = picture.GetDataHeight();
        EXPECT_EQ(r->width + r->paddingLeft + r->paddingRight, w);
        EXPECT_EQ(r->height + r->paddingTop + r->paddingBottom, h);
        // The picture's texels, less the paddings, lie in the record's rectangle (rows from the top there,
        // from the bottom in the textures); the margins are fully transparent.
        int opaqueOutside = 0, mismatched = 0;
        for (int py = 0; py < h; ++py)
            for (int px = 0; px < w; ++px)
            {
                const int x = px - r->paddingLeft, yFromTop = (h - 1 - py) - r->paddingTop;
                const bool inside = x >= 0 && x < r->width && yFromTop >= 0 && yFromTop < r->height;
                if (!inside)
                {
                    opaqueOutside += Alpha(picture, px, py) != 0;
                    continue;
                }
                mismatched += Alpha(page, r->x + x, H - 1 - (r->y + yFromTop)) != Alpha(picture, px, py);
            }
        EXPECT_EQ(opaqueOutside, 0);
        EXPECT_EQ(mismatched, 0);
        const auto& b = entry.second;
        EXPECT_EQ(r->borderLeft, std::max(0, b[0] - r->paddingLeft));
        EXPECT_EQ(r->borderBottom, std::max(0, b[1] - r->paddingBottom));
        EXPECT_EQ(r->borderRight, std::max(0, b[2] - r->paddingRight));
        EXPECT_EQ(r->borderTop, std::max(0, b[3] - r->paddingTop));
    }
    // The frames fill their pictures to the edges; the star's lowest tips lie 16 - 16 sin 54 = 3.06 pixels
    // above its bottom edge, so three rows are trimmed there, or four when no sample falls inside the thin
    // tip; its top tip touches the top edge, where at most the row of the tip's sharp end is trimmed.
    Game_SpriteRecord_t* frame = Call_Game_Atlas_GetSprite_String(atlas, Managed("frame"));
    EXPECT_FALSE(Call_Game_SpriteRecord_get_hasPadding(frame));
    EXPECT_TRUE(Call_Game_SpriteRecord_get_hasBorder(frame));
    Game_SpriteRecord_t* star = Call_Game_Atlas_GetSprite_String(atlas, Managed("icon_star"));
    EXPECT_GE(star->paddingBottom, 3);
    EXPECT_LE(star->paddingBottom, 4);
    EXPECT_LE(star->paddingTop, 1);
    // The item detail's padlocks (its lock button once named two pictures the atlas did not hold, so it drew
    // nothing): a solid body in the lower half, a shackle above it whose legs are drawn and whose hole between
    // them is clear (pixels from the bottom left: body 6-26 by 2-15, legs at 9-12 and 20-23, the hole 12-20 up
    // to 25).
    for (int32_t id : {1078, 1079})
    {
        SCOPED_TRACE(id);
        Texture2D& lock = Texture(id);
        EXPECT_EQ(Alpha(lock, 16, 8), 255) << "the body";
        EXPECT_EQ(Alpha(lock, 10, 19), 255) << "the shackle's left leg";
        EXPECT_EQ(Alpha(lock, 21, 19), 255) << "the shackle's right leg";
        EXPECT_EQ(Alpha(lock, 16, 20), 0) << "the shackle's hole";
        EXPECT_EQ(Alpha(lock, 3, 20), 0) << "beside the shackle";
    }
}

// The items' attribute stars "attr_101" to "attr_108" (the item panels' sub-icon of an item's attribute code):
// on the atlas page each star's middle is filled with its attribute's colour, light white, fire red, water
// blue, thunder yellow, wind green, ice cyan, dark magenta and earth orange, opaque.
TEST_F(UIContentDataTest, TheAttributeStarsAreFilledWithTheirAttributesColours)
{
    Game_Atlas_t* atlas = LoadSample<Game_Atlas_t>(1013, "Atlas");
    ASSERT_NE(atlas, nullptr);
    Texture2D& page = Texture(1009);
    const int W = page.GetDataWidth(), H = page.GetDataHeight();
    const struct
    {
        const char* name;
        std::array<int, 3> rgb; // 0..255
    } stars[] = {
        {"attr_101", {255, 255, 255}}, {"attr_102", {204, 64, 64}},  {"attr_103", {77, 102, 255}},
        {"attr_104", {255, 217, 82}},  {"attr_105", {128, 255, 77}}, {"attr_106", {64, 191, 255}},
        {"attr_107", {217, 89, 217}},  {"attr_108", {255, 128, 0}},
    };
    for (const auto& star : stars)
    {
        SCOPED_TRACE(star.name);
        Game_SpriteRecord_t* r = Call_Game_Atlas_GetSprite_String(atlas, Managed(star.name));
        ASSERT_NE(r, nullptr);
        // The star's middle: the picture's centre (24 x 24), less the trimmed paddings, from the page's top.
        const int x = r->x + 12 - r->paddingLeft, yFromTop = r->y + 12 - r->paddingTop;
        ASSERT_GE(x, 0);
        ASSERT_LT(x, W);
        const uint8_t* texel =
            page.GetRawImageData() + (size_t(H - 1 - yFromTop) * size_t(W) + size_t(x)) * 4;
        for (int c = 0; c < 3; ++c)
            EXPECT_NEAR(int(texel[c]), star.rgb[c], 2) << "channel " << c;
        EXPECT_EQ(texel[3], 255);
    }
}

// The font's glyph data: the page's size, the size and baseline of Liberation Sans at 24 pixels, the 95
// printable ASCII codes and the 96 of the Latin-1 supplement (160-255: the German texts' umlauts and sharp s;
// the control codes 127-159 have no glyph), Arial's advances (Liberation Sans keeps its metrics: 'A' 1366 and 'W' 1933 of
// 2048 units), and every opaque texel of the page inside one glyph's rectangle.
TEST_F(UIContentDataTest, TheFontGlyphsMatchTheirPage)
{
    Game_UIFont_t* font = LoadSample<Game_UIFont_t>(1024, "UIFont");
    ASSERT_NE(font, nullptr);
    EXPECT_EQ(font->ownMaterial, Wrap<VornaEngine_Material_t>(m_Made.at(1021)));
    EXPECT_EQ(font->ownPixelScale, 1.0f);
    EXPECT_EQ(font->wrappedFontSize, 16);
    EXPECT_EQ(font->premultipliedState, -1);
    EXPECT_FALSE(font->spriteResolved);
    Game_BitmapFontData_t* data = font->glyphData;
    ASSERT_NE(data, nullptr);
    Texture2D& page = Texture(1020);
    EXPECT_EQ(data->textureWidthField, page.GetDataWidth());
    EXPECT_EQ(data->textureHeightField, page.GetDataHeight());
    EXPECT_EQ(data->nominalSizeField, 24);
    // Ascender 1854 of 2048 units at 24 pixels: 21.7, rounded up by the hinted metrics.
    EXPECT_GE(data->lineBaseField, 21);
    EXPECT_LE(data->lineBaseField, 22);
    EXPECT_EQ(Call_Game_BitmapFontData_get_glyphCount(data), 95 + 96);
    for (int32_t code : {0xE4, 0xF6, 0xFC, 0xDF, 0xC4, 0xD6, 0xDC})
        EXPECT_NE(Call_Game_BitmapFontData_GetGlyph_Int32(data, code), nullptr) << "code " << code;
    EXPECT_EQ(Call_Game_BitmapFontData_GetGlyph_Int32(data, 0x7F), nullptr);
    EXPECT_TRUE(Call_Game_BitmapFontData_get_isValid(data));
    Game_BitmapGlyph_t* a = Call_Game_BitmapFontData_GetGlyph_Int32(data, 'A');
    Game_BitmapGlyph_t* w = Call_Game_BitmapFontData_GetGlyph_Int32(data, 'W');
    ASSERT_NE(a, nullptr);
    ASSERT_NE(w, nullptr);
    EXPECT_EQ(a->advance, 16);
    EXPECT_NEAR(w->advance, 22.65, 0.5);
    // 'A' stands on the baseline: its glyph ends there, its top near the cap height (1409 units: 16.5 px).
    EXPECT_EQ(a->offsetY + a->height, data->lineBaseField);
    EXPECT_NEAR(a->height, 16.5, 1.0);
    const int H = page.GetDataHeight();
    std::vector<int> owner(size_t(page.GetDataWidth()) * size_t(H), 0);
    int inked = 0;
    for (int32_t i = 0; i < data->glyphs->_size; ++i)
    {
        auto* g = tween::At<Game_BitmapGlyph_t*>(data->glyphs->_items, i);
        bool hasInk = false;
        for (int y = 0; y < g->height; ++y)
            for (int x = 0; x < g->width; ++x)
            {
                ++owner[size_t(H - 1 - (g->y + y)) * size_t(page.GetDataWidth()) + size_t(g->x + x)];
                hasInk = hasInk || Alpha(page, g->x + x, H - 1 - (g->y + y)) != 0;
            }
        inked += hasInk;
        if (g->width > 0)
            EXPECT_TRUE(hasInk) << "glyph " << g->index;
    }
    EXPECT_GE(inked, 94); // all but the space
    int stray = 0, shared = 0;
    for (int row = 0; row < H; ++row)
        for (int x = 0; x < page.GetDataWidth(); ++x)
        {
            const int n = owner[size_t(row) * size_t(page.GetDataWidth()) + size_t(x)];
            shared += n > 1;
            stray += n == 0 && Alpha(page, x, row) != 0;
        }
    EXPECT_EQ(shared, 0);
    EXPECT_EQ(stray, 0);
}

// A text of a language's table (content/tables/texts_<language>.csv: key, text), read here apart from the game.
std::string TableText(const std::string& language, const std::string& key)
{
    std::string table;
    EXPECT_TRUE(ReadTextFile(table, std::string(VORNA_GAME_CONTENT_DIR) + "/tables/texts_" + language + ".csv"));
    const std::string start = "\n" + key + ",";
    const size_t at = table.find(start);
    EXPECT_NE(at, std::string::npos) << key;
    if (at == std::string::npos)
        return "";
    const size_t from = at + start.size();
    return table.substr(from, table.find('\n', from) - from);
}

// Texts printed in the sample font as the battle's labels print them (sized to their text), in English and
// German: the HUD's no-limit clock (the challenge's, the time booster's; centred at x 421, 28 points) ends
// clear of its time caption (centred at 331, 20 points) and of the round label beside it (centred at 557),
// and the result's stone descriptions (20 points) stay inside their panel's 560-unit backing. German read
// "OHNE LIMIT" over the caption and "Ein Dunkelstein. Fünf davon heben ..." past the backing's edges.
TEST_F(UIContentDataTest, TheNoLimitClockAndTheStonesTextsFitTheirPlacesInBothLanguages)
{
    Game_UIFont_t* font = LoadSample<Game_UIFont_t>(1024, "UIFont");
    ASSERT_NE(font, nullptr);
    auto printed = [&](const std::string& text, int32_t size) {
        Game_UILabel_t* label = Add<Game_UILabel_t>(Child(nullptr), "UILabel");
        label->widthField = 2;
        label->heightField = 2;
        label->overflowMethodField = 2; // sized to its text, as the battle's labels are
        label->effectiveAlpha = 1.0f;
        Call_Game_UILabel_set_bitmapFont_Game_UIFont(label, font);
        Call_Game_UILabel_set_fontSize_Int32(label, size);
        Call_Game_UILabel_set_text_String(label, Managed(text.c_str()));
        (void)Call_Game_UILabel_get_wrappedText(label);
        return static_cast<float>(label->widthField);
    };
    for (const char* language : {"en", "de"})
    {
        SCOPED_TRACE(language);
        const std::string clock = TableText(language, "battle.clock.unlimited");
        const float clockHalf = printed(clock, 28) / 2.0f;
        ASSERT_GT(clockHalf, 20.0f) << clock;
        EXPECT_GT(421.0f - clockHalf, 331.0f + printed(TableText(language, "battle.hud.time"), 20) / 2.0f) << clock;
        EXPECT_LT(421.0f + clockHalf, 557.0f - printed("10 R", 28) / 2.0f) << clock;
        for (int stone = 101; stone <= 108; ++stone)
        {
            const std::string text = TableText(language, "item.material.desc." + std::to_string(stone));
            EXPECT_LE(printed(text, 20), 560.0f) << text;
        }
    }
}
} // namespace

