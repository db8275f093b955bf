// The builder's canvas classes written and read back: a rect transform's anchors, position, size and pivot
// under its parent, a canvas's settings and camera, a canvas renderer on its object, a sprite's slice
// borders; and the lines it refuses.
#include <string>
#include <utility>

#include <gtest/gtest.h>

#include "Runtime/Camera/Camera.h"
#include "Runtime/GameObjects/GameObject.h"
#include "Runtime/Sprites/Sprite.h"
#include "Runtime/UI/Canvas.h"
#include "Runtime/UI/CanvasRenderer.h"
#include "Runtime/UI/RectTransform.h"
#include "tests/tools/vorna-content/BuiltContentFixture.h"

namespace
{
using CanvasContentTest = BuiltContentTest;

// Objects may refer to ones declared further down: canvas 3 names camera 9, and game object 4
// comes before its own rect transform. Local ids need not be consecutive, as 7 is left out. The
// sprite names picture 11, which it can use because atlas 12 packs it.
const char* const kCanvasDeclaration =
    "file scene\n"
    " object 1 GameObject Canvas\n"
    " object 2 RectTransform\n  gameObject 1\n"
    " object 3 Canvas\n  gameObject 1\n  renderMode 1\n  camera 9\n  planeDistance 12.5\n  sortingOrder -3\n"
    "  pixelPerfect 1\n"
    " object 4 GameObject Panel\n"
    " object 5 RectTransform\n  gameObject 4\n  parent 2\n  anchorMin 0.25 0\n  anchorMax 0.75 1\n"
    "  anchoredPosition -20 7.5\n  sizeDelta 100 -40\n  pivot 0 1\n  scale 2 2 1\n"
    " object 6 CanvasRenderer\n  gameObject 4\n"
    " object 8 GameObject Camera\n"
    " object 9 Camera\n  gameObject 8\n"
    " object 10 Transform\n  gameObject 8\n"
    " object 11 Texture2D Frame\n  shape roundrect 32 24 0 4 1 1 1 1 0 0 0 1\n"
    " object 12 Texture2D Atlas\n  pack 11\n"
    " object 13 Sprite Frame\n  pixelsPerUnit 100\n  packed 11\n  border 4 3 8 6\n";
} // namespace

// Each value is checked after a full trip: the text is parsed and written to a file, then the
// objects are loaded by local id. Load makes the built folder the current directory, and TearDown
// puts the old one back.
TEST_F(CanvasContentTest, RectTransformsCanvasesRenderersAndSpriteBordersReadBack)
{
    std::string error;
    // An assert, since without a built file the loads below have nothing to read; the builder's
    // message is printed on failure.
    ASSERT_TRUE(Build(kCanvasDeclaration, error)) << error;

    RectTransform* panel = Load<RectTransform>("scene", 5);
    RectTransform* root = Load<RectTransform>("scene", 2);
    // Load casts to the asked class, so null means either a missing object or one of another
    // class.
    ASSERT_NE(panel, nullptr);
    ASSERT_NE(root, nullptr);
    // Compared by address: the stored parent reference must lead to the same object that loading
    // id 2 gives, not to an equal copy.
    EXPECT_EQ(panel->GetParent(), root);
    EXPECT_EQ(panel->GetGameObjectPtr(), Load<GameObject>("scene", 4));
    // These fractions (0.25, 0.75, 7.5) have exact binary forms, so the comparisons need no
    // tolerance.
    EXPECT_EQ(panel->GetAnchorMin(), Vector2f(0.25f, 0.0f));
    EXPECT_EQ(panel->GetAnchorMax(), Vector2f(0.75f, 1.0f));
    EXPECT_EQ(panel->GetAnchoredPosition(), Vector2f(-20.0f, 7.5f));
    EXPECT_EQ(panel->GetSizeDelta(), Vector2f(100.0f, -40.0f));
    EXPECT_EQ(panel->GetPivot(), Vector2f(0.0f, 1.0f));
    EXPECT_EQ(panel->GetLocalScale(), Vector3f(2.0f, 2.0f, 1.0f));

    Canvas* canvas = Load<Canvas>("scene", 3);
    ASSERT_NE(canvas, nullptr);
    EXPECT_EQ(canvas->GetGameObjectPtr(), Load<GameObject>("scene", 1));
    EXPECT_EQ(canvas->GetOwnRenderMode(), 1);
    EXPECT_EQ(canvas->GetPlaneDistance(), 12.5f);
    // The order is signed; 40000, past the 16-bit maximum of 32767, is refused in the next test.
    EXPECT_EQ(canvas->GetSortingOrder(), -3);

    CanvasRenderer* renderer = Load<CanvasRenderer>("scene", 6);
    ASSERT_NE(renderer, nullptr);
    EXPECT_EQ(renderer->GetGameObjectPtr(), Load<GameObject>("scene", 4));

    Sprite* sprite = Load<Sprite>("scene", 13);
    ASSERT_NE(sprite, nullptr);
    // The first and third numbers share the picture's width, the second and fourth its height: 4 +
    // 8 = 12 of 32 pixels and 3 + 6 = 9 of 24.
    EXPECT_EQ(sprite->m_Border, Vector4f(4.0f, 3.0f, 8.0f, 6.0f));
}

// The expected line is that of the object, not of the bad value below it, and the whole message
// must match.
TEST_F(CanvasContentTest, RefusesBadRectTransformCanvasAndBorderValues)
{
    const std::string sprite =
        "file a\nobject 1 Texture2D P\nshape roundrect 16 16 0 2 1 1 1 1 0 0 0 1\nobject 2 Texture2D A\npack 1\n"
        "object 3 Sprite S\npixelsPerUnit 100\npacked 1\n";
    // References fail in three ways here: to the object itself (parent 1), to a declared object of
    // the wrong class (the Material), and to an id nobody declares (gameObject 7).
    const std::pair<std::string, std::string> cases[] = {
        {"file a\nobject 1 RectTransform\nanchorMin 0.5\n", "line 2: cannot set anchorMin to '0.5' on RectTransform"},
        {"file a\nobject 1 RectTransform\nsizeDelta 1 2 3\n", "line 2: cannot set sizeDelta to '1 2 3' on RectTransform"},
        {"file a\nobject 1 RectTransform\npivot x 1\n", "line 2: cannot set pivot to 'x 1' on RectTransform"},
        {"file a\nobject 1 RectTransform\nanchoredPosition nan 0\n",
         "line 2: cannot set anchoredPosition to 'nan 0' on RectTransform"},
        {"file a\nobject 1 RectTransform\nparent 1\n", "line 2: cannot set parent to '1' on RectTransform"},
        {"file a\nobject 1 RectTransform\ngameObject 2\nobject 2 Material M\n",
         "line 2: cannot set gameObject to '2' on RectTransform"},
        {"file a\nobject 1 Canvas\nrenderMode 3\n", "line 2: cannot set renderMode to '3' on Canvas"},
        {"file a\nobject 1 Canvas\ncamera 2\nobject 2 Material M\n", "line 2: cannot set camera to '2' on Canvas"},
        {"file a\nobject 1 Canvas\nsortingOrder 40000\n", "line 2: cannot set sortingOrder to '40000' on Canvas"},
        {"file a\nobject 1 Canvas\npixelPerfect 2\n", "line 2: cannot set pixelPerfect to '2' on Canvas"},
        {"file a\nobject 1 CanvasRenderer\ngameObject 7\n", "line 2: cannot set gameObject to '7' on CanvasRenderer"},
        // Borders: four, none negative, each pair within the 16-pixel picture.
        {sprite + "border 1 2 3\n", "line 6: cannot set border to '1 2 3' on Sprite"},
        {sprite + "border -1 0 0 0\n", "line 6: cannot set border to '-1 0 0 0' on Sprite"},
        {sprite + "border 8 0 9 0\n", "line 6: cannot set border to '8 0 9 0' on Sprite"},
        {sprite + "border 0 10 0 7\n", "line 6: cannot set border to '0 10 0 7' on Sprite"},
    };
    for (const auto& [text, message] : cases)
    {
        // Fresh for each case, so a message left by an earlier one cannot match.
        std::string error;
        EXPECT_FALSE(Build(text, error)) << text;
        EXPECT_EQ(error, message) << text;
    }
}

// A camera's culling mask: the decimal mask read back; anything but digits within 32 bits is refused.
TEST_F(CanvasContentTest, CameraCullingMasksReadBackAndBadOnesAreRefused)
{
    std::string error;
    // 16384 is bit 14 alone; 4294967295 sets all 32 bits and would not fit a signed 32-bit number.
    ASSERT_TRUE(Build("file scene\n object 1 GameObject C\n object 2 Camera\n  gameObject 1\n  cullingMask 16384\n"
                      " object 3 GameObject D\n object 4 Camera\n  gameObject 3\n  cullingMask 4294967295\n",
                      error))
        << error;
    EXPECT_EQ(Load<Camera>("scene", 2)->GetCullingMask(), 1u << 14);
    EXPECT_EQ(Load<Camera>("scene", 4)->GetCullingMask(), 0xffffffffu);
    // -1 could wrap round to the full mask if read as unsigned, and 4294967296 is one past the
    // largest value.
    for (const char* value : {"-1", "4294967296", "1.5", "x", "0x10"})
    {
        const std::string text = std::string("file a\nobject 1 Camera\ncullingMask ") + value + "\n";
        EXPECT_FALSE(Build(text, error)) << value;
        // The string is shared by all rounds, so each refusal has to replace the earlier text, not
        // add to it.
        EXPECT_EQ(error, std::string("line 2: cannot set cullingMask to '") + value + "' on Camera") << value;
    }
}

// A camera's screen part: the fractions read back; values outside 0 to 1, an empty part or one reaching past
// the screen's edge are refused.
TEST_F(CanvasContentTest, CameraScreenPartsReadBackAndBadOnesAreRefused)
{
    std::string error;
    // The part ends inside the screen on both axes: 0.58 + 0.4 = 0.98 and 0.2 + 0.6 = 0.8.
    ASSERT_TRUE(Build("file scene\n object 1 GameObject C\n object 2 Camera\n  gameObject 1\n  rect 0.58 0.2 0.4 0.6\n", error)) << error;
    const Rectf part = Load<Camera>("scene", 2)->GetNormalizedViewportRect();
    // Numbers such as 0.58 have no exact binary form, so these checks allow a few units in the
    // last place.
    EXPECT_FLOAT_EQ(part.x, 0.58f);
    EXPECT_FLOAT_EQ(part.y, 0.2f);
    EXPECT_FLOAT_EQ(part.width, 0.4f);
    EXPECT_FLOAT_EQ(part.height, 0.6f);
    // In order: no width, no height, a negative start, 0.7 + 0.4 = 1.1 across, 0.5 + 0.6 = 1.1
    // upwards, three numbers instead of four, and a word for a number.
    for (const char* value : {"0 0 0 1", "0 0 1 0", "-0.1 0 0.5 0.5", "0.7 0 0.4 1", "0 0.5 1 0.6", "0 0 1", "0 0 1 x"})
    {
        const std::string text = std::string("file a\nobject 1 Camera\nrect ") + value + "\n";
        EXPECT_FALSE(Build(text, error)) << value;
        EXPECT_EQ(error, std::string("line 2: cannot set rect to '") + value + "' on Camera") << value;
    }
}
