// The sprite asset: its stored form, texture coordinates completed after loading, bounds, padding, UV
// rectangles, the vertex channels and the outline entry point.
#include <gtest/gtest.h>

#include <cstring>
#include <vector>

#include "Runtime/BaseClasses/ClassRegistry.h"
#include "Runtime/GameObjects/NamedObject.h"
#include "Runtime/GfxDevice/GraphicsCaps.h"
#include "Runtime/GfxDevice/Recording/RecordingGfxDevice.h"
#include "Runtime/Sprites/Sprite.h"
#include "Runtime/Textures/Texture.h"
#include "Runtime/Textures/Texture2D.h"
#include "tests/support/ClassRegistryBuilder.h"
#include "tests/support/LogCapture.h"
#include "tests/support/ObjectBytes.h"

namespace
{
class SpriteTest : public ::testing::Test
{
protected:
    static void SetUpTestSuite()
    {
        ClassRegistryBuilder().Engine({RegisterClass_NamedObject, RegisterClass_Texture2D, RegisterClass_Sprite}).Build();
    }
    static void TearDownTestSuite() { ClassRegistryBuilder::Teardown(); }

    template <class T>
    T* Create()
    {
        T* object = static_cast<T*>(CreateObjectOfClass(T::kClassID, 0, VORNA_MEMLABEL(BaseObject), kCreateObjectDefault));
        created.push_back(object);
        return object;
    }
    void TearDown() override
    {
        for (size_t i = created.size(); i-- > 0;)
            DeleteObject(created[i]);
    }
    std::vector<Object*> created;
};

float ReadFloat(const std::vector<uint8_t>& bytes, size_t at)
{
    float f;
    std::memcpy(&f, bytes.data() + at, 4);
    return f;
}
} // namespace

TEST_F(SpriteTest, DefaultsAndStoredForm)
{
    Sprite* sprite = Create<Sprite>();
    EXPECT_EQ(sprite->VirtualGetClassID(), 213);
    EXPECT_EQ(sprite->m_PixelsToUnits, 100.0f);
    EXPECT_TRUE(sprite->uvDirty);
    EXPECT_EQ(sprite->m_RD.uvTransform.x, 1.0f);
    EXPECT_EQ(sprite->m_RD.uvTransform.z, 1.0f);

    sprite->SetName("abcd"); // 4 + 4 bytes, no padding
    sprite->m_Rect = Rectf(1, 2, 3, 4);
    sprite->m_Offset = Vector2f(5, 6);
    sprite->m_Border = Vector4f(7, 8, 9, 10);
    sprite->m_PixelsToUnits = 11;
    sprite->m_Extrude = 12;
    sprite->m_RD.vertices = {SpriteVertex{Vector3f(1, 2, 3), Vector2f(0.5f, 0.5f)},
                             SpriteVertex{Vector3f(4, 5, 6), Vector2f(0.5f, 0.5f)}};
    sprite->m_RD.textureRect = Rectf(20, 21, 22, 23);
    sprite->m_RD.settingsRaw = 0x81;

    // By hand: name 8, then rect, offset, border, ppu and extrude floats at 8 ... 52.
    sprite->m_RD.indices = {0, 1, 0};
    const std::vector<uint8_t> three = WriteObjectBytes(*sprite);
    ASSERT_GE(three.size(), 56u);
    const float expected[12] = {1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11};
    for (int i = 0; i < 11; ++i)
        EXPECT_EQ(ReadFloat(three, 8 + 4 * i), expected[i]) << i;
    // Three indices (6 bytes) are padded to 8, as four are; five take 12.
    sprite->m_RD.indices = {0, 1, 0, 1};
    const size_t four = WriteObjectBytes(*sprite).size();
    sprite->m_RD.indices = {0, 1, 0, 1, 0};
    const size_t five = WriteObjectBytes(*sprite).size();
    EXPECT_EQ(three.size(), four);
    EXPECT_EQ(five, four + 4);
    // The tail: textureRect, textureRectOffset, settingsRaw, uvTransform (44 bytes).
    EXPECT_EQ(ReadFloat(three, three.size() - 44), 20.0f);
    uint32_t settings;
    std::memcpy(&settings, three.data() + three.size() - 20, 4);
    EXPECT_EQ(settings, 0x81u);

    // Read back: positions kept, uv not stored (0, 0).
    Sprite* copy = Create<Sprite>();
    ReadObjectBytes(*copy, three);
    EXPECT_EQ(copy->GetName(), std::string("abcd"));
    ASSERT_EQ(copy->m_RD.vertices.size(), 2u);
    EXPECT_EQ(copy->m_RD.vertices[1].pos.y, 5.0f);
    EXPECT_EQ(copy->m_RD.vertices[1].uv.x, 0.0f);
    EXPECT_EQ(copy->m_RD.indices, (std::vector<uint16_t>{0, 1, 0}));
    EXPECT_EQ(copy->m_RD.textureRect, Rectf(20, 21, 22, 23));
    EXPECT_EQ(copy->m_Extrude, 12u);
}

TEST_F(SpriteTest, UVsFollowTheTransformAndTheTexturesAllocatedSize)
{
    struct
    {
        int w, h;
        int npot; // the device's non-power-of-two support
        uint32_t settings;
        float divW, divH; // 0: uv stays (0, 0)
    } const table[] = {
        {128, 64, 0, 0x80, 128, 64},
        {100, 64, 0, 0x80, 128, 64}, // the device allocated the next power of two
        {100, 64, 2, 0x80, 100, 64},
        {128, 64, 0, 0x00, 0, 0},
    };
    for (const auto& row : table)
    {
        SCOPED_TRACE(std::to_string(row.w) + " npot " + std::to_string(row.npot));
        gGraphicsCaps.npot = row.npot;
        Texture2D* texture = Create<Texture2D>();
        ASSERT_TRUE(texture->InitTexture(row.w, row.h, kTexFormatRGBA32, 0, 1, 0));
        Sprite* sprite = Create<Sprite>();
        sprite->m_RD.texture = PPtr<Texture2D>(texture);
        sprite->m_RD.settingsRaw = row.settings;
        sprite->m_RD.uvTransform = Vector4f(100, 50, 100, 32);
        sprite->m_RD.vertices = {SpriteVertex{Vector3f(0.1f, -0.2f, 0), Vector2f()}};
        sprite->AwakeAfterLoad(0);
        EXPECT_FALSE(sprite->uvDirty);
        const Vector2f uv = sprite->m_RD.vertices[0].uv;
        if (row.divW == 0)
        {
            EXPECT_EQ(uv.x, 0.0f);
            EXPECT_EQ(uv.y, 0.0f);
            continue;
        }
        EXPECT_NEAR(uv.x, (0.1f * 100 + 50) / row.divW, 1e-6f);
        EXPECT_NEAR(uv.y, (-0.2f * 100 + 32) / row.divH, 1e-6f);
    }
    gGraphicsCaps.npot = 0;

    // No texture: uv left for later, and both UV rectangles are the whole texture.
    Sprite* lonely = Create<Sprite>();
    lonely->m_RD.settingsRaw = 0x80;
    lonely->AwakeAfterLoad(0);
    EXPECT_TRUE(lonely->uvDirty);
    const Vector4f outer = lonely->GetOuterUV(), inner = lonely->GetInnerUV();
    for (const Vector4f& r : {outer, inner})
    {
        EXPECT_EQ(r.x, 0.0f);
        EXPECT_EQ(r.y, 0.0f);
        EXPECT_EQ(r.z, 1.0f);
        EXPECT_EQ(r.w, 1.0f);
    }
    // Marked dirty again for the next awake.
    lonely->m_RD.settingsRaw = 0;
    lonely->AwakeAfterLoad(0);
    EXPECT_FALSE(lonely->uvDirty);
    Sprite::MarkAllUVsDirty();
    EXPECT_TRUE(lonely->uvDirty);
}

TEST_F(SpriteTest, BoundsPaddingUVRectanglesAndSizes)
{
    Sprite* sprite = Create<Sprite>();
    sprite->m_Rect = Rectf(0, 0, 200, 100);
    AABB box = sprite->GetBounds();
    EXPECT_FLOAT_EQ(box.m_Center.x, 0.0f);
    EXPECT_FLOAT_EQ(box.m_Extent.x, 1.0f);
    EXPECT_FLOAT_EQ(box.m_Extent.y, 0.5f);
    EXPECT_FLOAT_EQ(box.m_Extent.z, 0.1f);
    sprite->m_Offset = Vector2f(100, 0);
    box = sprite->GetBounds();
    EXPECT_FLOAT_EQ(box.m_Center.x, -1.0f);
    sprite->m_Rect = Rectf(0, 0, -200, 100); // a negative width still gives a valid box
    EXPECT_FLOAT_EQ(sprite->GetBounds().m_Extent.x, 1.0f);

    // Padding: textureRect of m_Rect's size at no offset has none; a smaller one inside has the rest.
    sprite->m_Rect = Rectf(10, 10, 64, 32);
    sprite->m_RD.textureRect = Rectf(10, 10, 64, 32);
    Vector4f pad = sprite->GetPadding();
    EXPECT_EQ(pad.x + pad.y + pad.z + pad.w, 0.0f);
    sprite->m_RD.textureRect = Rectf(14, 12, 50, 20);
    sprite->m_RD.textureRectOffset = Vector2f(4, 2);
    pad = sprite->GetPadding();
    EXPECT_EQ(pad.x, 4.0f);
    EXPECT_EQ(pad.y, 2.0f);
    EXPECT_EQ(pad.z, 10.0f); // 64 - (4 + 50)
    EXPECT_EQ(pad.w, 10.0f); // 32 - (2 + 20)

    Texture2D* texture = Create<Texture2D>();
    ASSERT_TRUE(texture->InitTexture(128, 64, kTexFormatRGBA32, 0, 1, 0));
    sprite->m_RD.texture = PPtr<Texture2D>(texture);
    sprite->m_Border = Vector4f(6, 5, 12, 11);
    const Vector4f outer = sprite->GetOuterUV();
    EXPECT_FLOAT_EQ(outer.x, 14.0f / 128);
    EXPECT_FLOAT_EQ(outer.w, 32.0f / 64);
    const Vector4f inner = sprite->GetInnerUV();
    EXPECT_FLOAT_EQ(inner.x, (14.0f + 6 - 4) / 128);
    EXPECT_FLOAT_EQ(inner.y, (12.0f + 5 - 2) / 64);
    EXPECT_FLOAT_EQ(inner.z, (64.0f - (12 - 10)) / 128);
    EXPECT_FLOAT_EQ(inner.w, (32.0f - (11 - 10)) / 64);

    sprite->m_Border = Vector4f(4, 5, 6, 7);
    EXPECT_EQ(sprite->GetMinSize().x, 10.0f);
    EXPECT_EQ(sprite->GetMinSize().y, 12.0f);

    EXPECT_EQ(Sprite::GetVertexChannels(0), 0x0du);    // position, colour, uv0
    EXPECT_EQ(Sprite::GetVertexChannels(0x3f), 0x2fu); // plus normal and tangent, never uv1

    sprite->m_RD.settingsRaw = 1; // packed tight
    LogCapture log;
    EXPECT_EQ(sprite->GetTextureRectForScripts(), Rectf(14, 12, 50, 20));
    EXPECT_EQ(log.Count("Sprite is not rectangle-packed. TextureRect is invalid."), 1);
    sprite->m_RD.settingsRaw = 3;
    sprite->GetTextureRectForScripts();
    EXPECT_EQ(log.Count("Sprite is not rectangle-packed. TextureRect is invalid."), 1);
}

TEST_F(SpriteTest, OutlineOfTheSpritesRectangle)
{
    // A 64 x 32 texture, opaque in its left half: the outline is that half about the sprite's pivot.
    Texture2D* texture = Create<Texture2D>();
    ASSERT_TRUE(texture->InitTexture(64, 32, kTexFormatRGBA32, 0, 1, 0));
    for (int y = 0; y < 32; ++y)
        for (int x = 0; x < 64; ++x)
            texture->GetRawImageData()[(y * 64 + x) * 4 + 3] = x < 32 ? 255 : 0;
    Sprite* sprite = Create<Sprite>();
    sprite->m_RD.texture = PPtr<Texture2D>(texture);
    sprite->m_Rect = Rectf(0, 0, 64, 32);
    std::vector<std::vector<Vector2f>> paths;
    sprite->GenerateOutline(200, true, paths, -1, 0.25f);
    ASSERT_EQ(paths.size(), 1u);
    float minX = 1e9f, maxX = -1e9f, minY = 1e9f, maxY = -1e9f;
    for (const Vector2f& p : paths[0])
    {
        minX = std::min(minX, p.x);
        maxX = std::max(maxX, p.x);
        minY = std::min(minY, p.y);
        maxY = std::max(maxY, p.y);
    }
    EXPECT_FLOAT_EQ(minX, -0.32f);
    EXPECT_FLOAT_EQ(minY, -0.16f);
    EXPECT_FLOAT_EQ(maxY, 0.16f);
    // Grown by the one-pixel extrusion and the one-pixel offset past column 32.
    EXPECT_NEAR(maxX, 0.02f, 1e-6f);
}

// A sprite drawn on the render thread keeps its arrays until the device has passed the fence; its users
// hear that it goes away (event 0) and are unlinked.
TEST_F(SpriteTest, DestructionWaitsForTheRenderFenceAndTellsItsUsers)
{
    struct Listener : MeshUserListener
    {
        int destroyed = 0;
        void MeshDestroyed() override { ++destroyed; }
    } listener;
    UserListNode node(&listener);

    RecordingGfxDevice device;
    device.SetKeepCalls(true);
    SetGfxDevice(&device);
    Sprite* sprite = static_cast<Sprite*>(
        CreateObjectOfClass(Sprite::kClassID, 0, VORNA_MEMLABEL(BaseObject), kCreateObjectDefault));
    sprite->GetUsers().AddUser(node);
    sprite->SetRenderFence(42);
    DeleteObject(sprite);
    EXPECT_EQ(device.CountCalls("WaitOnCPUFence"), 1);
    ASSERT_FALSE(device.GetCalls().empty());
    EXPECT_EQ(device.GetCalls().back().arguments, "42");
    EXPECT_EQ(listener.destroyed, 1);
    EXPECT_FALSE(node.IsLinked());

    // Without a pending fence nothing is waited for.
    device.ClearCalls();
    DeleteObject(CreateObjectOfClass(Sprite::kClassID, 0, VORNA_MEMLABEL(BaseObject), kCreateObjectDefault));
    EXPECT_EQ(device.CountCalls("WaitOnCPUFence"), 0);
    SetGfxDevice(nullptr);
}

// A loaded mesh whose indices name a vertex it lacks, or end in a partial triangle, is dropped with one error
// naming the sprite; a sound one is kept.
TEST_F(SpriteTest, ADamagedMeshIsDroppedAtLoad)
{
    struct Case
    {
        std::vector<uint16_t> indices;
        bool kept;
    };
    const Case cases[] = {{{0, 1, 2, 0, 2, 3}, true}, {{0, 1, 4}, false}, {{0, 1, 2, 3}, false}, {{}, true}};
    for (const Case& c : cases)
    {
        SCOPED_TRACE(::testing::PrintToString(c.indices));
        Sprite* sprite = Create<Sprite>();
        sprite->SetName("star");
        sprite->m_RD.vertices.resize(4);
        sprite->m_RD.indices = c.indices;
        LogCapture log;
        sprite->AwakeAfterLoad(0);
        EXPECT_EQ(sprite->m_RD.indices.size(), c.kept ? c.indices.size() : 0u);
        EXPECT_EQ(log.Count("The sprite 'star' has a damaged mesh; it draws nothing."), c.kept ? 0 : 1);
    }
}
