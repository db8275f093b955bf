// The content declaration reader, the builder's checks, and the files it writes (read back with the
// serialized-file reader and compared with hand-written bytes).
#include <algorithm>
#include <cmath>
#include <cstring>
#include <filesystem>
#include <initializer_list>
#include <vector>

#include <gtest/gtest.h>

#include <ft2build.h>
#include FT_FREETYPE_H
#include FT_TRUETYPE_TABLES_H

#include "Platform/Occlusion/OcclusionKit.h"
#include "Runtime/Core/PathNames.h"
#include "Runtime/Files/FileSystem.h"
#include "Runtime/BaseClasses/Object.h"
#include "Runtime/Mesh/Mesh.h"
#include "Runtime/Persistence/PersistentManager.h"
#include "Runtime/Resources/BuiltinResourceRegistry.h"
#include "Runtime/Serialize/SerializedFile.h"
#include "Runtime/Shaders/FastPropertyName.h"
#include "Runtime/Shaders/Material.h"
#include "Runtime/ShaderAssets/Shader.h"
#include "Runtime/Text/Font.h"
#include "Runtime/Text/FontLookup.h"
#include "Runtime/Text/TextMeshGenerator.h"
#include "Runtime/Textures/Texture2D.h"
#include "tests/support/CommaDecimalLocale.h"
#include "tests/support/TestFolders.h"
#include "tools/vorna-content/ContentBuilder.h"
#include "tools/vorna-content/ContentDeclaration.h"
#include "tools/vorna-content/SceneContent.h"
#include "Runtime/Physics/PrimitiveColliders.h"

namespace
{
TEST(ContentDeclarationTest, ReadsFilesObjectsAndValues)
{
    ContentDeclaration declaration;
    std::string error;
    ASSERT_TRUE(ParseContentDeclaration("# comment\nfile mainData\n  object 3 BuildSettings\n    level A.scene\n"
                                        "    level B.scene\nfile Library/vorna default resources\n"
                                        " object 10102 Font Arial Bold\n",
                                        declaration, error))
        << error;
    ASSERT_EQ(declaration.files.size(), 2u);
    EXPECT_EQ(declaration.files[1].pathName, "Library/vorna default resources");
    const DeclaredObject& build = declaration.files[0].objects[0];
    EXPECT_EQ(build.localID, 3);
    EXPECT_EQ(build.className, "BuildSettings");
    ASSERT_EQ(build.values.size(), 2u);
    EXPECT_EQ(build.values[1], (std::pair<std::string, std::string>{"level", "B.scene"}));
    EXPECT_EQ(declaration.files[1].objects[0].name, "Arial Bold");
}

TEST(ContentDeclarationTest, RefusesMalformedLinesNamingTheLine)
{
    const std::pair<const char*, const char*> cases[] = {
        {"object 1 PlayerSettings\n", "line 1: an object outside a file"},
        {"file a\nobject 0 PlayerSettings\n", "line 2: the local id must be a positive number"},
        {"file a\nobject x PlayerSettings\n", "line 2: the local id must be a positive number"},
        {"file a\nobject 99999999999 PlayerSettings\n", "line 2: the local id must be a positive number"},
        {"file a\nobject 1 A\nobject 1 B\n", "line 3: the local id 1 is used twice in the file"},
        {"file a\nfile a\n", "line 2: the file a is declared twice"},
        {"file a\nlevel x\n", "line 2: the value level has no object"},
        {"file\n", "line 1: a file needs a path name"},
        {"file a\nobject 4\n", "line 2: an object needs a class name"},
    };
    for (const auto& [text, message] : cases)
    {
        ContentDeclaration declaration;
        std::string error;
        EXPECT_FALSE(ParseContentDeclaration(text, declaration, error)) << text;
        EXPECT_EQ(error, message) << text;
    }
}

class ContentBuilderTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        InitializeContentEnvironment();
        std::string patternText = ::testing::TempDir() + "vorna-content-XXXXXX";
        char* pattern = patternText.data();
        ASSERT_NE(mkdtemp(pattern), nullptr);
        m_Folder = pattern;
    }
    void TearDown() override
    {
        CleanupContentEnvironment();
        std::error_code error;
        std::filesystem::remove_all(m_Folder, error);
    }
    bool Build(const std::string& text, std::string& error, const std::string& sourceFolder = "")
    {
        ContentDeclaration declaration;
        declaration.sourceFolder = sourceFolder;
        return ParseContentDeclaration(text, declaration, error) && BuildContent(declaration, m_Folder, error);
    }
    std::string m_Folder;
};

TEST_F(ContentBuilderTest, RefusesWhatItCannotBuild)
{
    const std::pair<const char*, const char*> cases[] = {
        {"file a\nobject 1 NoSuchClass\n", "line 2: unknown class NoSuchClass"},
        {"file a\nobject 1 GameManager\n", "line 2: unknown class GameManager"},
        {"file a\nobject 1 BuildSettings\nlevels x\n", "line 2: cannot set levels to 'x' on BuildSettings"},
        {"file a\nobject 1 QualitySettings\ncurrent -1\n", "line 2: cannot set current to '-1' on QualitySettings"},
        {"file a\nobject 1 Transform\ngameObject 5\n", "line 2: cannot set gameObject to '5' on Transform"},
        {"file a\nobject 1 InputManager\nsensitivity 3\n", "line 2: cannot set sensitivity to '3' on InputManager"},
        {"file a\nobject 1 MonoBehaviour\nfield vector3 1 2\n",
         "line 2: cannot set field to 'vector3 1 2' on MonoBehaviour"},
        {"file a\nobject 1 MonoBehaviour\nfield byte 256\n", "line 2: cannot set field to 'byte 256' on MonoBehaviour"},
        {"file a\nobject 1 MonoBehaviour\nfield object 9\n", "line 2: cannot set field to 'object 9' on MonoBehaviour"},
        {"file a\nobject 1 MonoBehaviour\nfield matrix 1\n", "line 2: cannot set field to 'matrix 1' on MonoBehaviour"},
        {"file a\nobject 1 TextMesh\nanchor 9\n", "line 2: cannot set anchor to '9' on TextMesh"},
        {"file a\nobject 1 TextMesh\nfontSize 1.5\n", "line 2: cannot set fontSize to '1.5' on TextMesh"},
        {"file a\nobject 1 TextMesh\ncolor 1 1 1\n", "line 2: cannot set color to '1 1 1' on TextMesh"},
        {"file a\nobject 1 TextMesh\nfont 1\n", "line 2: cannot set font to '1' on TextMesh"},
        {"file a\nobject 1 GUIText\nalignment 3\n", "line 2: cannot set alignment to '3' on GUIText"},
        {"file a\nobject 1 GUIText\npixelOffset 2\n", "line 2: cannot set pixelOffset to '2' on GUIText"},
        {"file a\nobject 1 GUITexture\ntexture 2\nobject 2 Material\n", "line 2: cannot set texture to '2' on GUITexture"},
        {"file a\nobject 1 GUITexture\ncolor 1 1 1\n", "line 2: cannot set color to '1 1 1' on GUITexture"},
        {"file a\nobject 1 GUITexture\npixelInset 0 0 8\n", "line 2: cannot set pixelInset to '0 0 8' on GUITexture"},
        {"file a\nobject 1 GUITexture\nborder 1 1 -1 1\n", "line 2: cannot set border to '1 1 -1 1' on GUITexture"},
        {"file a\nobject 1 GUILayer\ngameObject 1\n", "line 2: cannot set gameObject to '1' on GUILayer"},
        {"file ../outside\nobject 1 PlayerSettings\n", "the file ../outside must be a plain name in the data folder"},
        {"file sub/file\n", "the file sub/file must be a plain name in the data folder"},
    };
    for (const auto& [text, message] : cases)
    {
        std::string error;
        EXPECT_FALSE(Build(text, error)) << text;
        EXPECT_EQ(error, message) << text;
    }
    EXPECT_FALSE(FileExists(JoinPath(m_Folder, "a")));
}

TEST_F(ContentBuilderTest, WritesObjectsWithTheirLocalIDsAndReferences)
{
    std::string error;
    ASSERT_TRUE(
        Build("file shared\n object 2 PreloadData Level\n  asset 7\n  asset 1 other\n object 7 PreloadData Leaf\n"
              "file other\n object 1 PreloadData Far\n"
              "file Library/vorna default resources\n",
              error))
        << error;
    EXPECT_TRUE(FileExists(JoinPath(m_Folder, "vorna default resources")));
    std::vector<uint8_t> bytes(static_cast<size_t>(FileSizeAtPath(JoinPath(m_Folder, "shared"))));
    ASSERT_TRUE(ReadFileBytes(JoinPath(m_Folder, "shared"), bytes.data(), bytes.size()));

    SerializedFile file;
    ResourceImageGroup images;
    ASSERT_TRUE(file.InitializeRead(JoinPath(m_Folder, "shared"), images, 4096, 2, 0, 0));
    std::vector<int32_t> ids;
    file.GetAllObjectIDs(ids);
    EXPECT_EQ(ids, (std::vector<int32_t>{2, 7}));
    EXPECT_EQ(file.GetClassID(2), 150);
    ASSERT_EQ(file.GetExternalCount(), 1u);
    EXPECT_EQ(file.GetExternal(0).pathName, "other");
    // "Level": the name, then two references: (0, 7) in this file and (1, 1) in the first external.
    const std::vector<uint8_t> expected = {5, 0, 0, 0, 'L', 'e', 'v', 'e', 'l', 0, 0, 0, 2, 0, 0, 0,
                                           0, 0, 0, 0, 7,   0,   0,   0,   1,   0, 0, 0, 1, 0, 0, 0};
    bool found = false;
    for (size_t i = 0; i + expected.size() <= bytes.size() && !found; ++i)
        found = std::equal(expected.begin(), expected.end(), bytes.begin() + i);
    EXPECT_TRUE(found);
}

// The bytes of one object of a serialized file, as the file's object table places them.
std::vector<uint8_t> ObjectBytes(const std::string& path, int32_t localID)
{
    std::vector<uint8_t> bytes(static_cast<size_t>(FileSizeAtPath(path)));
    if (bytes.empty() || !ReadFileBytes(path, bytes.data(), bytes.size()))
        return {};
    SerializedFile file;
    ResourceImageGroup images;
    if (!file.InitializeRead(path, images, 4096, 2, 0, 0))
        return {};
    for (const ObjectInfo& info : file.GetObjects())
        if (info.localIdentifierInFile == localID && uint64_t(info.byteStart) + info.byteSize <= bytes.size())
            return std::vector<uint8_t>(bytes.begin() + info.byteStart, bytes.begin() + info.byteStart + info.byteSize);
    return {};
}

// Little-endian 32-bit words (counts, references as file id and path id, floats by their bits), and
// strings as their length and bytes padded to 4.
struct Bytes
{
    std::vector<uint8_t> bytes;
    Bytes& Words(std::initializer_list<uint32_t> words)
    {
        for (uint32_t word : words)
            for (int shift = 0; shift < 32; shift += 8)
                bytes.push_back(uint8_t(word >> shift));
        return *this;
    }
    Bytes& Text(const std::string& text)
    {
        Words({uint32_t(text.size())});
        bytes.insert(bytes.end(), text.begin(), text.end());
        bytes.resize((bytes.size() + 3) & ~size_t(3), 0);
        return *this;
    }
};
constexpr uint32_t kOne = 0x3F800000u;

TEST_F(ContentBuilderTest, WritesDeclaredScriptFieldsAfterTheComponentsOwn)
{
    std::string error;
    ASSERT_TRUE(Build("file a\n object 1 MonoBehaviour\n  field bool 1\n  field int -2\n  field string ab\n"
                      "  field vector2 1 0\n  field object 2 b\n  field object none\n"
                      "file b\n object 2 PreloadData\n",
                      error))
        << error;
    const std::vector<uint8_t> bytes = ObjectBytes(JoinPath(m_Folder, "a"), 1);
    // bool padded to 4, int, string, two floats, a reference to (file 1, path 2), a null reference.
    const std::vector<uint8_t> fields = Bytes().Words({1, 0xFFFFFFFEu}).Text("ab").Words({kOne, 0, 1, 2, 0, 0}).bytes;
    ASSERT_GE(bytes.size(), fields.size());
    EXPECT_TRUE(std::equal(fields.begin(), fields.end(), bytes.end() - static_cast<std::ptrdiff_t>(fields.size())));
}

// A GUI texture keeps its texture (same file: file 0), its tint as four floats, its pixel inset and its
// four borders, in that order after the behaviour's fields.
TEST_F(ContentBuilderTest, GUITexturesStoreTheirDeclaredValues)
{
    std::string error;
    ASSERT_TRUE(Build("file a\n object 1 GameObject Pad\n object 2 GUITexture\n  gameObject 1\n  texture 3\n"
                      "  color 1 0.5 0 1\n  pixelInset -8 -4 16 8\n  border 1 2 3 4\n"
                      " object 3 Texture2D\n  shape disc 8 8 0 0 1 1 1 1 1 1 1 1\n",
                      error))
        << error;
    // m_GameObject (0, 1); enabled (padded); m_Texture (0, 3); 1, 0.5, 0, 1; -8, -4, 16, 8; 1, 2, 3, 4.
    EXPECT_EQ(ObjectBytes(JoinPath(m_Folder, "a"), 2),
              Bytes()
                  .Words({0, 1, 1, 0, 3, kOne, 0x3F000000u, 0, kOne, 0xC1000000u, 0xC0800000u, 0x41800000u, 0x41000000u, 1, 2,
                          3, 4})
                  .bytes);
}

// A text mesh and a GUI text keep their declared values in their stored fields, a font in another file
// referenced as (file 1, path id).
TEST_F(ContentBuilderTest, TextMeshesAndGUITextsStoreTheirDeclaredValues)
{
    std::string error;
    ASSERT_TRUE(Build("file a\n object 1 GameObject Name\n object 2 TextMesh\n  gameObject 1\n  text Hi there\n"
                      "  characterSize 0.5\n  lineSpacing 2\n  anchor 4\n  alignment 2\n  fontSize 12\n"
                      "  fontStyle 1\n  font 3 b\n  color 1 0.5 0 1\n"
                      " object 4 GUIText\n  gameObject 1\n  text Go\n  anchor 7\n  alignment 1\n  pixelOffset 3 -2\n"
                      "  fontSize 20\n  color 0 0 1 0.5\n"
                      "file b\n object 3 Font\n",
                      error))
        << error;
    // m_GameObject; m_Text; offset z 0, character size 0.5, line spacing 2; anchor 4 and alignment 2 as two
    // 16-bit values; tab size 4; font size 12; style 1; rich text on (padded); m_Font (1, 3); the colour's
    // bytes 255, 128, 0, 255.
    EXPECT_EQ(ObjectBytes(JoinPath(m_Folder, "a"), 2),
              Bytes()
                  .Words({0, 1})
                  .Text("Hi there")
                  .Words({0, 0x3F000000u, 0x40000000u, 0x00020004u, 0x40800000u, 12, 1, 1, 1, 3, 0xFF0080FFu})
                  .bytes);
    // m_GameObject; enabled (padded); m_Text; anchor 7 and alignment 1; pixel offset (3, -2); line spacing 1;
    // tab size 4; no font, no material; font size 20; style 0; the colour's bytes 0, 0, 255, 128; then
    // pixel correct and rich text, both on.
    const std::vector<uint8_t> fields =
        Bytes()
            .Words({0, 1, 1})
            .Text("Go")
            .Words({0x00010007u, 0x40400000u, 0xC0000000u, kOne, 0x40800000u, 0, 0, 0, 0, 20, 0, 0x80FF0000u})
            .bytes;
    const std::vector<uint8_t> text = ObjectBytes(JoinPath(m_Folder, "a"), 4);
    ASSERT_GE(text.size(), fields.size() + 2);
    EXPECT_TRUE(std::equal(fields.begin(), fields.end(), text.begin()));
    EXPECT_EQ(text[fields.size()], 1);
    EXPECT_EQ(text[fields.size() + 1], 1);
}

// The deferred lighting loop's light volumes: closed meshes whose triangles all face outward (the cross
// product of their first two edges points away from the inside), the two sphere meshes holding the unit
// sphere (every face plane at least 1 from the centre), the pyramid's apex at the origin and its base over
// -1..1 at z = 1.
TEST_F(ContentBuilderTest, LightVolumeShapesHoldTheirLightsVolume)
{
    struct Case
    {
        const char* shape;
        size_t triangles;
        Vector3f inside;
    };
    const Case cases[] = {{"icosahedron", 20, {0, 0, 0}}, {"icosphere", 80, {0, 0, 0}}, {"pyramid", 6, {0, 0, 0.6f}}};
    for (const Case& c : cases)
    {
        auto* mesh = static_cast<Mesh*>(
            CreateObjectOfClass(Mesh::kClassID, 0, VORNA_MEMLABEL(BaseObject), kCreateObjectDefault));
        mesh->Reset();
        ASSERT_EQ(SetSceneValue(*mesh, "shape", c.shape, [](const std::string&) { return nullptr; }), kSceneValueSet)
            << c.shape;
        const std::vector<Vector3f> positions = mesh->GetVertices();
        std::vector<uint32_t> indices;
        mesh->GetAllTriangles(indices);
        ASSERT_EQ(indices.size(), c.triangles * 3) << c.shape;
        for (size_t t = 0; t < indices.size(); t += 3)
        {
            const Vector3f a = positions[indices[t]], b = positions[indices[t + 1]], d = positions[indices[t + 2]];
            const Vector3f n = Normalize(Cross(b - a, d - a));
            EXPECT_GT(Dot(n, (a + b + d) * (1.0f / 3.0f) - c.inside), 0.0f) << c.shape << " triangle " << t / 3;
            if (std::string(c.shape) != "pyramid")
                EXPECT_GE(Dot(n, a), 0.9999f) << c.shape << " triangle " << t / 3;
        }
        if (std::string(c.shape) == "pyramid")
            for (const Vector3f& p : positions)
            {
                const bool apex = p.x == 0.0f && p.y == 0.0f && p.z == 0.0f;
                const bool corner = std::fabs(p.x) == 1.0f && std::fabs(p.y) == 1.0f && p.z == 1.0f;
                EXPECT_TRUE(apex || corner) << p.x << " " << p.y << " " << p.z;
            }
        DeleteObject(mesh);
    }
}

// The soft pattern (the spot cookie's): the first colour out to 1 - 1 / cells of the radius, then a linear
// fade to the second at the rim, read at texel centres; "wrap clamp" and "wrap repeat" set the wrap mode and
// anything else is refused.
TEST_F(ContentBuilderTest, TheSoftPatternFadesFromItsInnerDiscAndTexturesTakeAWrapMode)
{
    auto* texture = static_cast<Texture2D*>(
        CreateObjectOfClass(Texture2D::kClassID, 0, VORNA_MEMLABEL(BaseObject), kCreateObjectDefault));
    texture->Reset();
    const auto none = [](const std::string&) { return nullptr; };
    ASSERT_EQ(SetSceneValue(*texture, "pattern", "soft 16 2 1 1 1 1 1 1 1 0", none), kSceneValueSet);
    ASSERT_EQ(texture->GetDataWidth(), 16);
    const uint8_t* texels = texture->GetRawImageData();
    for (int j = 0; j < 16; ++j)
        for (int i = 0; i < 16; ++i)
        {
            const float du = (i + 0.5f) / 16.0f - 0.5f, dv = (j + 0.5f) / 16.0f - 0.5f;
            const float r = 2.0f * std::sqrt(du * du + dv * dv); // 1 at the rim
            const float alpha = r <= 0.5f ? 1.0f : (r >= 1.0f ? 0.0f : (1.0f - r) / 0.5f);
            const uint8_t* t = texels + (j * 16 + i) * 4;
            EXPECT_EQ(t[0], 255);
            EXPECT_NEAR(t[3], alpha * 255.0f, 0.51f) << i << " " << j;
        }
    EXPECT_EQ(SetSceneValue(*texture, "wrap", "clamp", none), kSceneValueSet);
    EXPECT_EQ(texture->GetSettings().m_WrapMode, kTexWrapClamp);
    EXPECT_EQ(SetSceneValue(*texture, "wrap", "repeat", none), kSceneValueSet);
    EXPECT_EQ(texture->GetSettings().m_WrapMode, kTexWrapRepeat);
    EXPECT_EQ(SetSceneValue(*texture, "wrap", "mirror", none), kSceneValueRefused);
    DeleteObject(texture);
}

// A box collider's declared size and centre are its own (a button's box is its widget's rectangle); a
// negative size, a short value or another key is refused.
TEST_F(ContentBuilderTest, BoxCollidersStoreTheirDeclaredSizeAndCentre)
{
    auto* box = static_cast<BoxCollider*>(
        CreateObjectOfClass(BoxCollider::kClassID, 0, VORNA_MEMLABEL(BaseObject), kCreateObjectDefault));
    box->Reset();
    const auto none = [](const std::string&) -> Object* { return nullptr; };
    EXPECT_EQ(SetSceneValue(*box, "size", "240 64 1", none), kSceneValueSet);
    EXPECT_EQ(SetSceneValue(*box, "center", "0 -12.5 0", none), kSceneValueSet);
    EXPECT_EQ(box->GetSize().x, 240.0f);
    EXPECT_EQ(box->GetSize().y, 64.0f);
    EXPECT_EQ(box->GetSize().z, 1.0f);
    EXPECT_EQ(box->GetCenter().y, -12.5f);
    const struct
    {
        const char* key;
        const char* value;
    } refused[] = {{"size", "-1 64 1"}, {"size", "240 64"}, {"center", "a b c"}};
    for (const auto& c : refused)
        EXPECT_EQ(SetSceneValue(*box, c.key, c.value, none), kSceneValueRefused) << c.key << " " << c.value;
    EXPECT_EQ(SetSceneValue(*box, "radius", "2", none), kSceneValueNotHandled);
    // The refused values left the declared ones.
    EXPECT_EQ(box->GetSize().x, 240.0f);
    EXPECT_EQ(box->GetCenter().y, -12.5f);
    DeleteObject(box);
}

// A scene's occlusion bake: the stored blob holds the listed objects (user indices in listing order, the
// occluder flag) and the static renderer list names the renderers; bad boxes and non-renderers are refused.
TEST_F(ContentBuilderTest, SceneSettingsStoreTheDeclaredOcclusionBake)
{
    std::string error;
    ASSERT_TRUE(Build("file a\n object 1 GameObject Wall\n object 2 MeshRenderer\n  gameObject 1\n"
                      " object 3 MeshRenderer\n  gameObject 1\n"
                      " object 4 SceneSettings\n  occlusionObject 2 1 -1 -1 2 1 1 3\n"
                      "  occlusionObject 3 0 -0.5 -0.5 5 0.5 0.5 6\n  occlusionCell -2 -2 -4 2 2 1\n",
                      error))
        << error;
    const std::vector<uint8_t> bytes = ObjectBytes(JoinPath(m_Folder, "a"), 4);
    ASSERT_GE(bytes.size(), 4u);
    uint32_t blobSize = 0;
    std::memcpy(&blobSize, bytes.data(), 4);
    const size_t aligned = (4 + size_t(blobSize) + 3) & ~size_t(3);
    ASSERT_GE(bytes.size(), aligned + 4 + 16 + 4);
    occlusion::Data* data = occlusion::LoadData(bytes.data() + 4, blobSize);
    ASSERT_NE(data, nullptr);
    EXPECT_EQ(occlusion::GetObjectCount(data), 2u);
    EXPECT_EQ(occlusion::GetObjectUserIndex(data, 1), 1u);
    EXPECT_EQ(occlusion::GetGateCount(data), 0u);
    occlusion::ReleaseData(data);
    // Two static renderers: (file 0, local ids 2 and 3); no portals.
    EXPECT_EQ(std::vector<uint8_t>(bytes.begin() + long(aligned), bytes.end()),
              Bytes().Words({2, 0, 2, 0, 3, 0}).bytes);

    const std::pair<const char*, const char*> refused[] = {
        {"file a\n object 1 SceneSettings\n  occlusionObject 1 1 0 0 0 1 1 1\n",
         "line 2: cannot set occlusionObject to '1 1 0 0 0 1 1 1' on SceneSettings"},
        {"file a\n object 1 MeshRenderer\n object 2 SceneSettings\n  occlusionObject 1 1 0 0 2 1 1 1\n",
         "line 3: cannot set occlusionObject to '1 1 0 0 2 1 1 1' on SceneSettings"},
        {"file a\n object 1 SceneSettings\n  occlusionCell 0 0 0 1 1\n",
         "line 2: cannot set occlusionCell to '0 0 0 1 1' on SceneSettings"},
    };
    for (const auto& [text, message] : refused)
    {
        EXPECT_FALSE(Build(text, error)) << text;
        EXPECT_EQ(error, message) << text;
    }
}

// The declaration's numbers are C-form text whatever the process locale the builder runs under.
TEST_F(ContentBuilderTest, FractionalFieldsReadTheSameUnderACommaDecimalLocale)
{
    CommaDecimalLocale locale;
    ASSERT_TRUE(locale.Active());
    std::string error;
    ASSERT_TRUE(Build("file a\n object 1 MonoBehaviour\n  field float 0.25\n  field vector2 0.5 -2.25\n", error)) << error;
    const std::vector<uint8_t> bytes = ObjectBytes(JoinPath(m_Folder, "a"), 1);
    // 0.25, 0.5 and -2.25 by their bits.
    const std::vector<uint8_t> fields = Bytes().Words({0x3E800000u, 0x3F000000u, 0xC0100000u}).bytes;
    ASSERT_GE(bytes.size(), fields.size());
    EXPECT_TRUE(std::equal(fields.begin(), fields.end(), bytes.end() - static_cast<std::ptrdiff_t>(fields.size())));
}

uint32_t FloatBits(float f)
{
    uint32_t bits;
    std::memcpy(&bits, &f, 4);
    return bits;
}

// An atlas of an 8 x 8 and a 4 x 4 picture with 2 pixels of padding, worked out by hand: 80 square pixels
// start at 8 x 16, where the 8 x 8 picture does not fit with its padding, so the atlas grows to 16 x 16; the
// 8 x 8 takes (0, 0) and the 4 x 4 the leaf cut at x = 10. The sprite of the small picture has that
// rectangle, its pivot at the centre, the picture's four corners as its mesh (+-2 pixels at 8 per unit), the
// packed, rectangle-packed and uv-from-mapping bits and the mapping back to atlas pixels; the renderer keeps
// the sprite and the tint.
TEST_F(ContentBuilderTest, PacksPicturesIntoAnAtlasAndCutsSpritesFromIt)
{
    std::string error;
    ASSERT_TRUE(Build("file a\n object 1 Texture2D A\n  pattern checker 8 1 1 0 0 1 1 0 0 1\n"
                      " object 2 Texture2D B\n  pattern checker 4 1 0 0 1 1 0 0 1 1\n"
                      " object 3 Texture2D Atlas\n  pack 1\n  pack 2\n"
                      " object 4 Sprite S\n  pixelsPerUnit 8\n  packed 2\n"
                      " object 5 GameObject G\n object 6 SpriteRenderer\n  gameObject 5\n  sprite 4\n"
                      "  color 1 0.5 0 1\n",
                      error))
        << error;
    const std::vector<uint8_t> sprite = ObjectBytes(JoinPath(m_Folder, "a"), 4);
    const float q = 0.25f;
    const std::vector<uint8_t> head = Bytes()
                                          .Text("S")
                                          .Words({FloatBits(10), 0, FloatBits(4), FloatBits(4), 0, 0, 0, 0, 0, 0,
                                                  FloatBits(8), 0, 0, 3, 4})
                                          .bytes;
    ASSERT_GE(sprite.size(), head.size() + 4 * 12 + 4 + 12 + 44);
    EXPECT_TRUE(std::equal(head.begin(), head.end(), sprite.begin()));
    // Four vertices: the corners (+-0.25, +-0.25, 0) in some order.
    std::vector<std::pair<float, float>> corners;
    for (size_t v = 0; v < 4; ++v)
    {
        float xyz[3];
        std::memcpy(xyz, sprite.data() + head.size() + 12 * v, 12);
        EXPECT_EQ(xyz[2], 0.0f);
        corners.emplace_back(xyz[0], xyz[1]);
    }
    std::sort(corners.begin(), corners.end());
    EXPECT_EQ(corners, (std::vector<std::pair<float, float>>{{-q, -q}, {-q, q}, {q, -q}, {q, q}}));
    uint32_t indexCount = 0;
    std::memcpy(&indexCount, sprite.data() + head.size() + 48, 4);
    EXPECT_EQ(indexCount, 6u) << "two triangles";
    // The tail: texture rectangle, its offset, the settings bits and the mapping (8, 10 + 2, 8, 0 + 2).
    const std::vector<uint8_t> tail = Bytes()
                                          .Words({FloatBits(10), 0, FloatBits(4), FloatBits(4), 0, 0, 0x83,
                                                  FloatBits(8), FloatBits(12), FloatBits(8), FloatBits(2)})
                                          .bytes;
    EXPECT_TRUE(std::equal(tail.begin(), tail.end(), sprite.end() - static_cast<std::ptrdiff_t>(tail.size())));

    const std::vector<uint8_t> renderer = ObjectBytes(JoinPath(m_Folder, "a"), 6);
    const std::vector<uint8_t> fields = Bytes().Words({0, 4, kOne, FloatBits(0.5f), 0, kOne}).bytes;
    ASSERT_GE(renderer.size(), fields.size());
    EXPECT_TRUE(std::equal(fields.begin(), fields.end(), renderer.end() - static_cast<std::ptrdiff_t>(fields.size())));

    // The atlas (16 pixels wide: the red picture at x 0 to 7, the blue one at 10 to 13, 2 pixels of padding
    // after each) is stored with its pixels in R, G, B, A byte order (in the packer's ARGB order red would
    // read 255, 255, 0, 0), and each picture's edge pixels are repeated one pixel into the padding around it:
    // its bottom row reads red 9 times (the picture and its bleed), blue 6 times (the blue picture's bleed on
    // both sides), then the one pixel of padding no picture reaches, transparent black. The pixels are the
    // last bytes of the atlas's object, after their byte count.
    const std::vector<uint8_t> atlas = ObjectBytes(JoinPath(m_Folder, "a"), 3);
    size_t dataSize = 0;
    for (size_t size = 64; size + 4 <= atlas.size() && dataSize == 0; size += 64)
    {
        uint32_t stored = 0;
        std::memcpy(&stored, atlas.data() + atlas.size() - size - 4, 4);
        if (stored == size)
            dataSize = size;
    }
    ASSERT_GT(dataSize, 0u) << "no pixel data of whole 16-pixel rows at the atlas's end";
    const std::vector<uint8_t> row(atlas.end() - static_cast<std::ptrdiff_t>(dataSize),
                                   atlas.end() - static_cast<std::ptrdiff_t>(dataSize) + 64);
    std::vector<uint8_t> expected;
    for (int x = 0; x < 16; ++x)
    {
        if (x < 9)
            expected.insert(expected.end(), {255, 0, 0, 255});
        else if (x < 15)
            expected.insert(expected.end(), {0, 0, 255, 255});
        else
            expected.insert(expected.end(), {0, 0, 0, 0});
    }
    EXPECT_EQ(row, expected);
    // The blue picture's top edge repeated one row up (row 4 reads as row 0), and the row above that (row 5)
    // the red picture's with its bleed, then padding and free atlas no picture reaches.
    const size_t rows = dataSize / 64;
    ASSERT_GE(rows, 8u);
    const std::vector<uint8_t> row4(atlas.end() - static_cast<std::ptrdiff_t>(dataSize) + 4 * 64,
                                    atlas.end() - static_cast<std::ptrdiff_t>(dataSize) + 5 * 64);
    EXPECT_EQ(row4, expected);
    const std::vector<uint8_t> row5(atlas.end() - static_cast<std::ptrdiff_t>(dataSize) + 5 * 64,
                                    atlas.end() - static_cast<std::ptrdiff_t>(dataSize) + 6 * 64);
    std::vector<uint8_t> expected5;
    for (int x = 0; x < 16; ++x)
        expected5.insert(expected5.end(), x < 9 ? std::initializer_list<uint8_t>{255, 0, 0, 255}
                                                : std::initializer_list<uint8_t>{0, 0, 0, 0});
    EXPECT_EQ(row5, expected5);

    // A picture no atlas holds, and an atlas packing itself, are refused.
    for (const auto& [text, message] : std::vector<std::pair<std::string, std::string>>{
             {"file a\n object 1 Texture2D A\n  pattern checker 4 1 0 0 0 1 0 0 0 1\n object 2 Sprite\n  packed 1\n",
              "line 4: cannot set packed to '1' on Sprite"},
             {"file a\n object 1 Texture2D A\n  pack 1\n", "line 2: cannot set pack to '1' on Texture2D"}})
    {
        EXPECT_FALSE(Build(text, error)) << text;
        EXPECT_EQ(error, message) << text;
    }
}

// Objects of the sample declaration, written out by hand from the classes' binary forms. Checked in a
// folder built here and in the data folder the player runs on.
TEST_F(ContentBuilderTest, SampleDeclarationBuildsTheHandWrittenObjects)
{
    std::string text;
    ASSERT_TRUE(ReadTextFile(text, VORNA_TEST_CONTENT_DECLARATION));
    std::string error;
    ASSERT_TRUE(Build(text, error, DeleteLastPathNameComponent(VORNA_TEST_CONTENT_DECLARATION))) << error;

    struct Case
    {
        const char* file;
        int32_t localID;
        std::vector<uint8_t> bytes;
    };
    const Case cases[] = {
        // TimeManager: fixed timestep 0.02, maximum allowed timestep 1/3, time scale 1.
        {"mainData", 13, Bytes().Words({0x3CA3D70Au, 0x3EAAAAABu, kOne}).bytes},
        // Transform of "Title Logo": m_GameObject (0, 8); rotation (0, 0, 0, 1); position 0; scale 1;
        // no children; m_Father (0, 7).
        {"mainData", 9, Bytes().Words({0, 8, 0, 0, 0, kOne, 0, 0, 0, kOne, kOne, kOne, 0, 0, 7}).bytes},
        // Transform of "Title Root": one child (0, 9), no father.
        {"mainData", 7, Bytes().Words({0, 6, 0, 0, 0, kOne, 0, 0, 0, kOne, kOne, kOne, 1, 0, 9, 0, 0}).bytes},
        // PreloadData: m_Name, then the count of asset references and the references.
        {"sharedassets1.assets", 1, Bytes().Text("").Words({0}).bytes},
        {"sharedassets1.assets", 2, Bytes().Text("Battle Assets").Words({0}).bytes},
        {"sharedassets1.assets", 3, Bytes().Text("Battle Extra").Words({1, 0, 2}).bytes},
    };
    for (const std::string& folder : {m_Folder, std::string(VORNA_TEST_DATA_FOLDER)})
        for (const Case& c : cases)
            EXPECT_EQ(ObjectBytes(JoinPath(folder, c.file), c.localID), c.bytes)
                << folder << " " << c.file << " " << c.localID;

    for (const char* name :
         {"mainData", "sharedassets0.assets", "level0", "sharedassets1.assets", "vorna default resources"})
        EXPECT_TRUE(FileExists(JoinPath(VORNA_TEST_DATA_FOLDER, name))) << name;
    SerializedFile file;
    ResourceImageGroup images;
    ASSERT_TRUE(file.InitializeRead(JoinPath(m_Folder, "mainData"), images, 4096, 2, 0, 0));
    for (const auto& [localID, classID] :
         std::vector<std::pair<int, int>>{{1, 129}, {2, 13}, {3, 141}, {4, 30}, {5, 47}})
        EXPECT_EQ(file.GetClassID(localID), classID) << localID;
    SerializedFile shared;
    ASSERT_TRUE(shared.InitializeRead(JoinPath(m_Folder, "sharedassets0.assets"), images, 4096, 2, 0, 0));
    EXPECT_EQ(shared.GetClassID(1), 150);
}

// A text asset's bytes come from a file below the declaration's folder, unchanged; the resource manager
// lists it under the lower-case resource path, as a reference into the asset's file.
TEST_F(ContentBuilderTest, TextAssetsAndTheResourceContainer)
{
    const std::string source = JoinPath(m_Folder, "src");
    ASSERT_TRUE(CreateDirectoryRecursive(JoinPath(source, "tables")));
    const std::string csv("id,n\r\n1,a\0b", 11);
    ASSERT_TRUE(WriteBytesToFile(csv.data(), csv.size(), JoinPath(source, "tables/one.csv")));
    std::string error;
    ASSERT_TRUE(Build("file res\n object 3 TextAsset one\n  textFile tables/one.csv\n"
                      "file main\n object 1 ResourceManager\n  resource 3 res Tables/One Two\n",
                      error, source))
        << error;
    // The name, m_Script with its 11 bytes padded to 12, an empty m_PathName.
    EXPECT_EQ(ObjectBytes(JoinPath(m_Folder, "res"), 3), Bytes().Text("one").Text(csv).Words({0}).bytes);
    // One container entry: the path, then the reference (file 1 = "res", path id 3); no dependencies.
    EXPECT_EQ(ObjectBytes(JoinPath(m_Folder, "main"), 1), Bytes().Words({1}).Text("tables/one two").Words({1, 3, 0}).bytes);
}

// The script mapper lists each declared shader under the name its text declares (after blanks and
// comments), whatever the file the shader is in; a shader text without a name is refused.
TEST_F(ContentBuilderTest, TheScriptMapperNamesShadersByTheirTexts)
{
    const std::string source = JoinPath(m_Folder, "src");
    ASSERT_TRUE(CreateDirectoryRecursive(source));
    const std::string lit = "// lit\n/* a\n b */ Shader  \"Test/Lit\" { SubShader { Pass { } } }\n";
    const std::string nameless = "SubShader { }\n";
    ASSERT_TRUE(WriteBytesToFile(lit.data(), lit.size(), JoinPath(source, "lit.shader")));
    ASSERT_TRUE(WriteBytesToFile(nameless.data(), nameless.size(), JoinPath(source, "nameless.shader")));
    std::string error;
    ASSERT_TRUE(Build("file main\n object 1 ScriptMapper\n  shader 4 res\n"
                      "file res\n object 4 Shader Lit\n  textFile lit.shader\n",
                      error, source))
        << error;
    // One entry: the shader (file 1 = "res", path id 4) and its name.
    EXPECT_EQ(ObjectBytes(JoinPath(m_Folder, "main"), 1), Bytes().Words({1, 1, 4}).Text("Test/Lit").bytes);
    EXPECT_FALSE(Build("file main\n object 1 ScriptMapper\n  shader 4 res\n"
                       "file res\n object 4 Shader Nameless\n  textFile nameless.shader\n",
                       error, source));
    EXPECT_EQ(error, "line 2: the shader 4 has no name");
    EXPECT_FALSE(Build("file main\n object 1 ScriptMapper\n  shader 2\n object 2 PreloadData\n", error, source));
    EXPECT_EQ(error, "line 2: cannot set shader to '2' on ScriptMapper");
}

TEST_F(ContentBuilderTest, RefusesTextFilesOutsideTheSourceFolderAndBadResourceEntries)
{
    const std::string source = JoinPath(m_Folder, "src");
    ASSERT_TRUE(CreateDirectoryRecursive(source));
    ASSERT_TRUE(WriteBytesToFile("x", 1, JoinPath(m_Folder, "outside.csv")));
    const std::pair<const char*, const char*> cases[] = {
        {"file a\nobject 1 TextAsset\ntextFile ../outside.csv\n", "line 2: cannot set textFile to '../outside.csv' on TextAsset"},
        {"file a\nobject 1 TextAsset\ntextFile /etc/passwd\n", "line 2: cannot set textFile to '/etc/passwd' on TextAsset"},
        {"file a\nobject 1 TextAsset\ntextFile sub/../../outside.csv\n",
         "line 2: cannot set textFile to 'sub/../../outside.csv' on TextAsset"},
        {"file a\nobject 1 TextAsset\ntextFile missing.csv\n", "line 2: cannot set textFile to 'missing.csv' on TextAsset"},
        {"file a\nobject 1 TextAsset\ntext x\n", "line 2: cannot set text to 'x' on TextAsset"},
        {"file a\nobject 1 ResourceManager\nresource 2 a x\n", "line 2: cannot set resource to '2 a x' on ResourceManager"},
        {"file a\nobject 1 ResourceManager\nresource 1 a\n", "line 2: cannot set resource to '1 a' on ResourceManager"},
        {"file a\nobject 1 ResourceManager\nresource x a p\n", "line 2: cannot set resource to 'x a p' on ResourceManager"},
    };
    for (const auto& [text, message] : cases)
    {
        std::string error;
        EXPECT_FALSE(Build(text, error, source)) << text;
        EXPECT_EQ(error, message) << text;
    }
    // Without a source folder no text file is read at all.
    ASSERT_TRUE(WriteBytesToFile("x", 1, JoinPath(source, "in.csv")));
    std::string error;
    EXPECT_FALSE(Build("file a\nobject 1 TextAsset\ntextFile in.csv\n", error));
    EXPECT_TRUE(Build("file a\nobject 1 TextAsset\ntextFile in.csv\n", error, source)) << error;
}

// The physics manager's settings the physics kit holds are written as the manager has them with the kit
// (the builder runs without one): after the gravity (0, -9.81, 0) and no default material, a bounce
// threshold of 2, sleep velocities of 0.15 and 0.14, a maximum angular velocity of 7 and a minimum
// penetration of 0.01; then 6 solver iterations, the triggers hit by ray casts and the 32 layer rows. A
// declaration may give other values; a negative one is refused.
TEST_F(ContentBuilderTest, ThePhysicsManagerKeepsTheKitsSettings)
{
    const auto bits = [](float value)
    {
        uint32_t word = 0;
        std::memcpy(&word, &value, 4);
        return word;
    };
    const auto expected = [&](float sleepVelocity)
    {
        Bytes b;
        b.Words({0, bits(-9.81f), 0, 0, 0, bits(2.0f), bits(sleepVelocity), bits(0.14f), bits(7.0f), bits(0.01f), 6, 1, 32});
        for (int row = 0; row < 32; ++row)
            b.Words({0xFFFFFFFFu});
        return b.bytes;
    };
    std::string error;
    ASSERT_TRUE(Build("file m\n object 1 PhysicsManager\n", error)) << error;
    EXPECT_EQ(ObjectBytes(JoinPath(m_Folder, "m"), 1), expected(0.15f));
    ASSERT_TRUE(Build("file m\n object 1 PhysicsManager\n  sleepVelocity 0.5\n", error)) << error;
    EXPECT_EQ(ObjectBytes(JoinPath(m_Folder, "m"), 1), expected(0.5f));
    EXPECT_FALSE(Build("file m\n object 1 PhysicsManager\n  maxAngularVelocity -1\n", error));
    EXPECT_EQ(error, "line 2: cannot set maxAngularVelocity to '-1' on PhysicsManager");
}

// A script component written by `field` lines whose class the layouts file beside the declaration lists is
// checked against the class's serialized fields (the player reads the component by them): too few, too
// many or values of another kind are refused, naming the component, its game object, the class and the
// field; a vector written as its floats is the same bytes and passes, as does a class the file does not list.
TEST_F(ContentBuilderTest, ScriptComponentsWrittenByFieldsFollowTheirClasssLayout)
{
    const std::string source = JoinPath(m_Folder, "src");
    ASSERT_TRUE(CreateDirectoryRecursive(source));
    const std::string layouts = "# fields\nclass Demo.Driver\n  object target none\n  list-int steps 0\n"
                                "  vector3 aim 0 0 0\n  bool skills 0\nclass Demo.Other\n  int only 0\n";
    ASSERT_TRUE(WriteBytesToFile(layouts.data(), layouts.size(), JoinPath(source, "script-layouts.txt")));
    const auto declaration = [](const std::string& className, const std::string& fields)
    {
        return "file a\n object 1 GameObject Holder\n object 2 MonoScript\n  className " + className +
               "\n  namespace Demo\n object 3 MonoBehaviour\n  gameObject 1\n  script 2\n" + fields;
    };
    const std::string whole = "  field object 1\n  field list 2\n  field int 4\n  field int 5\n  field vector3 1 2 3\n  field bool 1\n";
    std::string error;
    EXPECT_TRUE(Build(declaration("Driver", whole), error, source)) << error;
    EXPECT_TRUE(Build(declaration("Driver", "  field object none\n  field list 0\n  field float 1\n  field float 2\n"
                                            "  field float 3\n  field bool 0\n"),
                      error, source))
        << error;
    EXPECT_TRUE(Build(declaration("Unlisted", "  field int 1\n"), error, source)) << error;
    const std::string who = "line 6: the Demo.Driver component 3 of 'Holder' writes ";
    const std::pair<std::string, std::string> bad[] = {
        {"", who + "0 stored values; its class's field target (object) and those after it are missing"},
        {"  field object 1\n  field list 2\n  field int 4\n  field int 5\n  field vector3 1 2 3\n",
         who + "7 stored values; its class's field skills (bool) and those after it are missing"},
        {whole + "  field bool 0\n", who + "1 stored values more than its class's fields"},
        {"  field int 0\n" + whole.substr(whole.find('\n') + 1), who + "an int where its class's field target (object) is an object"},
        {"  field object 1\n  field list 2\n  field int 4\n  field float 5\n  field vector3 1 2 3\n  field bool 1\n",
         who + "a float where its class's field steps (list-int) has its element 2, an int"},
        {"  field object 1\n  field bool 0\n", who + "a bool where its class's field steps (list-int) begins with its count"},
        {"  field object 1\n  field list 0\n  field vector2 1 2\n  field bool 1\n",
         who + "2 floats where its class's field aim (vector3) is 3 floats"},
    };
    for (const auto& [fields, message] : bad)
    {
        EXPECT_FALSE(Build(declaration("Driver", fields), error, source)) << fields;
        EXPECT_EQ(error, message) << fields;
    }
    // Without a layouts file beside the declaration nothing is checked.
    EXPECT_TRUE(Build(declaration("Driver", ""), error)) << error;
}

// A table of texts by key is split at every comma by the game: the builder refuses a row it would cut (a
// text with a comma), a row without a comma or a key, and a key given twice, naming the file, the line and
// the key; a table the game reads whole is written unchanged.
TEST_F(ContentBuilderTest, TextTablesRefuseRowsTheGameWouldCut)
{
    const std::string source = JoinPath(m_Folder, "src");
    ASSERT_TRUE(CreateDirectoryRecursive(source));
    const std::pair<std::string, std::string> cases[] = {
        {"key,text\nmenu.a,One\nmenu.b,Two, three\n",
         "line 2: texts.csv line 3: the text of menu.b holds a comma; the table is split at every comma, so a text cannot hold one"},
        {"key,text\r\nmenu.a,One\r\n\r\nmenu.b,Two\r\n", "line 2: texts.csv line 3: a row is a key, a comma and its text; '' has no comma"},
        {"key,text\rmenu.a,One\r,Two\r", "line 2: texts.csv line 3: a row without a key"},
        {"key,text\nmenu.a,One\nmenu.b,Two\nmenu.a,Again", "line 2: texts.csv line 4: the key menu.a is given twice"},
    };
    for (const auto& [table, message] : cases)
    {
        ASSERT_TRUE(WriteBytesToFile(table.data(), table.size(), JoinPath(source, "texts.csv")));
        std::string error;
        EXPECT_FALSE(Build("file a\nobject 1 TextAsset\ntextTable texts.csv\n", error, source)) << table;
        EXPECT_EQ(error, message) << table;
    }
    // A header of any shape, a text with blanks and markup and a last row without a break are whole rows.
    const std::string whole = "key,text,more\nmenu.a, One [ff0000]red[-]\\nline\nmenu.b,Zwei; drei";
    ASSERT_TRUE(WriteBytesToFile(whole.data(), whole.size(), JoinPath(source, "texts.csv")));
    std::string error;
    ASSERT_TRUE(Build("file a\nobject 1 TextAsset\ntextTable texts.csv\n", error, source)) << error;
    EXPECT_EQ(ObjectBytes(JoinPath(m_Folder, "a"), 1), Bytes().Text("").Text(whole).Words({0}).bytes);
    // The game's own tables are such tables.
    for (const char* name : {"texts_en.csv", "texts_de.csv"})
    {
        std::string text;
        ASSERT_TRUE(ReadTextFile(text, JoinPath(JoinPath(DeleteLastPathNameComponent(VORNA_TEST_CONTENT_DECLARATION), "tables"), name)));
        EXPECT_EQ(CheckKeyedTextTable(text), "") << name;
    }
}
}

namespace
{
// The ascender and line height of a font file's first face at a pixel size, read through FreeType from the
// file's horizontal header.
struct FaceMetrics
{
    double ascent = 0.0;
    double lineHeight = 0.0;
};
bool ReadFaceMetrics(const std::string& path, int pixelSize, FaceMetrics& metrics)
{
    FT_Library library = nullptr;
    if (FT_Init_FreeType(&library) != 0)
        return false;
    FT_Face face = nullptr;
    const bool opened = FT_New_Face(library, path.c_str(), 0, &face) == 0;
    if (opened)
    {
        // The horizontal header's own numbers: ascender, descender (negative) and line gap in font units.
        const auto* header = static_cast<const TT_HoriHeader*>(FT_Get_Sfnt_Table(face, FT_SFNT_HHEA));
        if (header != nullptr && face->units_per_EM != 0)
        {
            const double scale = double(pixelSize) / face->units_per_EM;
            metrics.ascent = header->Ascender * scale;
            metrics.lineHeight = (header->Ascender - header->Descender + header->Line_Gap) * scale;
        }
        FT_Done_Face(face);
    }
    FT_Done_FreeType(library);
    return opened;
}

UTF16String Utf16(const std::u16string& text)
{
    return UTF16String(reinterpret_cast<const uint16_t*>(text.data()), static_cast<int32_t>(text.size()));
}
} // namespace

// The built-in "Arial.ttf" of the data folder the player runs on measures text by the face it is made of:
// its line height and ascent are Liberation Sans's at the font's size.
TEST_F(ContentBuilderTest, TheBuiltInFontMeasuresTextByItsFace)
{
    ASSERT_FALSE(GetPlatformFontFolders().empty());
    FaceMetrics face16, face32;
    const std::string file = JoinPath(GetPlatformFontFolders().front(), "liberation2/LiberationSans-Regular.ttf");
    ASSERT_TRUE(ReadFaceMetrics(file, 16, face16)) << file;
    ASSERT_TRUE(ReadFaceMetrics(file, 32, face32)) << file;
    ASSERT_GT(face16.lineHeight, 16.0) << "a line is taller than the em square (and the header was read)";

    // The font class's start-up (its FreeType library), which the content environment leaves out: the font
    // opens its face from its data when it loads.
    struct FontClassStarted
    {
        FontClassStarted() { Font::InitializeClass(); }
        ~FontClassStarted() { Font::CleanupClass(); }
    } fontClass;
    // The built-in resources go with the test: a later test's environment has none (its lookups stay quiet).
    struct BuiltinResourcesStarted
    {
        ~BuiltinResourcesStarted() { DestroyBuiltinResourceRegistry(); }
    } builtinResources;
    GetPersistentManager()->SetPathRemap("library/vorna default resources",
                                         JoinPath(VORNA_TEST_DATA_FOLDER, "vorna default resources"));
    InitializeBuiltinResources();
    Font* font = GetDefaultFont();
    ASSERT_NE(font, nullptr);
    ASSERT_EQ(font->m_FontSize, 16);
    EXPECT_NEAR(font->m_Ascent, face16.ascent, 1e-3);
    EXPECT_NEAR(font->GetLineSpacing(0), face16.lineHeight, 1e-3);
    EXPECT_NEAR(font->GetLineSpacing(32), face32.lineHeight, 1e-3);

    // Measured: each line of a text adds the face's line height, at the font's size and at a size asked for.
    struct Case
    {
        int32_t size;
        double lineHeight;
    };
    for (const Case& c : {Case{0, face16.lineHeight}, Case{32, face32.lineHeight}})
    {
        const ColorRGBA32 white(255, 255, 255, 255);
        CachedTextMesh* one = CachedTextMesh::Get(Utf16(u"Ag"), font, 0, 0, false, false, white, c.size, 0.0f, 4.0f,
                                                  1.0f, 0);
        ASSERT_NE(one, nullptr);
        const float oneHeight = one->bounds.height;
        CachedTextMesh* three = CachedTextMesh::Get(Utf16(u"Ag\nAg\nAg"), font, 0, 0, false, false, white, c.size,
                                                    0.0f, 4.0f, 1.0f, 0);
        ASSERT_NE(three, nullptr);
        EXPECT_NEAR(oneHeight, c.lineHeight, 1e-3) << c.size;
        EXPECT_NEAR(three->bounds.height, 3.0 * c.lineHeight, 1e-3) << c.size;
    }
    CachedTextMesh::Flush();

    // Its texture and material are the built-in ones of the same path, and the material draws the texture.
    BuiltinResourceRegistry& registry = GetBuiltinResourceRegistry();
    Object* texture = registry.GetResource(Texture2D::kClassID, "Arial.ttf");
    Object* material = registry.GetResource(Material::kClassID, "Arial.ttf");
    ASSERT_NE(texture, nullptr);
    ASSERT_NE(material, nullptr);
    EXPECT_EQ(font->m_Texture.Get(), texture);
    EXPECT_EQ(font->m_DefaultMaterial.Get(), material);
    EXPECT_EQ(static_cast<Material*>(material)->GetTexture(InternShaderPropertyName("_MainTex")), texture);
    Object* shader = registry.GetResource(Shader::kClassID, "Font.shader");
    ASSERT_NE(shader, nullptr);
    EXPECT_EQ(static_cast<Material*>(material)->GetShaderInstanceID(), shader->GetInstanceID());
}
