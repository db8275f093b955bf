// The user-authorization dialog drawn through the OpenGL ES device (2.0 and 3.0 contexts): a pending
// request opens the dialog, whose skin takes its textures from the built-in resources ("GameSkin/…" and
// the warning sign, here solid textures of their own colours made at the registry's instance ids). On a
// 400 x 400 screen the window covers (8, 123) to (393, 278) in its texture's colour; inside it the box
// row shows the box texture at the dialog's 0.7 background alpha over the window, the warning sign at its
// label's padded corner, and the three buttons their normal texture; black elsewhere. The rectangles
// inside the window come from the window's layout; pixels a fractional edge cuts through are not compared,
// nor alpha, which the blend of the box row leaves below one.
#include <cmath>
#include <iterator>
#include <map>
#include <string>
#include <vector>

#include "Runtime/Camera/RenderManager.h"
#include "Runtime/GameCode/DelayedCallManager.h"
#include "Runtime/GameObjects/ComponentRequirements.h"
#include "Runtime/IMGUI/GUIDrawing.h"
#include "Runtime/IMGUI/GUIManager.h"
#include "Runtime/IMGUI/GUIState.h"
#include "Runtime/IMGUI/InputEventQueue.h"
#include "Runtime/Misc/UserAuthorization.h"
#include "Runtime/Mono/Bridge/MonoScript.h"
#include "Runtime/Persistence/PathNamePersistentManager.h"
#include "Runtime/Persistence/PersistentManager.h"
#include "Runtime/Mono/Bridge/PlayerScriptServices.h"
#include "Runtime/Resources/BuiltinResourceRegistry.h"
#include "Runtime/Textures/Texture2D.h"
#include "Runtime/Time/TimeManager.h"
#include "VornaEngine.gen.h"
#include "tests/Runtime/Mono/Rendering/RenderingScriptWorld.h"
#include "tests/support/GlesDrawTest.h"
#include "tests/support/LogCapture.h"

namespace authorizationdraw
{
constexpr int kSize = 400;
constexpr int32_t kWindowID = 0x41555448;

const PlayerScriptServices kScreen = {
    [] { return 0; }, [] { return kSize; }, [] { return kSize; }, [] { return 160.0f; }, [](int) {},
};

constexpr const char* kShaderFiles[] = {"Internal-GUITextureClip.shader", "Internal-GUITextureClipText.shader",
                                        "Internal-GUITextureBlit.shader"};
std::map<std::string, Shader*>& Shaders()
{
    static std::map<std::string, Shader*> shaders;
    return shaders;
}
Shader* FindShader(const char* path)
{
    auto it = Shaders().find(path);
    return it != Shaders().end() ? it->second : nullptr;
}

const DrawnPixel kBlack = {0, 0, 0, 255};
const DrawnPixel kWindow = {40, 90, 160, 255};
const DrawnPixel kBox = {200, 120, 40, 255};
const DrawnPixel kButton = {30, 160, 60, 255};
const DrawnPixel kHover = {250, 250, 250, 255};
const DrawnPixel kActive = {120, 30, 120, 255};
const DrawnPixel kSign = {230, 210, 20, 255};

struct BuiltinTexture
{
    const char* path;
    DrawnPixel colour;
};
const BuiltinTexture kTextures[] = {
    {"GameSkin/box.png", kBox},          {"GameSkin/button.png", kButton}, {"GameSkin/button hover.png", kHover},
    {"GameSkin/button active.png", kActive}, {"GameSkin/window.png", kWindow}, {"WarningSign.psd", kSign},
};

// The box texture at 0.9 of its colour and 0.7 alpha over the window: what the box row shows.
DrawnPixel BoxOverWindow()
{
    DrawnPixel out{};
    for (size_t c = 0; c < 3; ++c)
        out[c] = int(std::lround(kBox[c] * 0.9 * 0.7 + kWindow[c] * 0.3));
    out[3] = 255;
    return out;
}

// Whether pixel column (or row) `p` lies wholly inside [lo, hi), wholly outside, or is cut by an edge.
enum class Cover
{
    kIn,
    kOut,
    kCut
};
Cover Span(int p, float lo, float hi)
{
    if (p >= lo && p + 1 <= hi)
        return Cover::kIn;
    if (p + 1 <= lo || p >= hi)
        return Cover::kOut;
    return Cover::kCut;
}
Cover Inside(int x, int y, const VornaEngine_Rect_t& r)
{
    const Cover cx = Span(x, r.m_XMin, r.m_XMin + r.m_Width);
    const Cover cy = Span(y, r.m_YMin, r.m_YMin + r.m_Height);
    if (cx == Cover::kOut || cy == Cover::kOut)
        return Cover::kOut;
    return cx == Cover::kIn && cy == Cover::kIn ? Cover::kIn : Cover::kCut;
}

class UserAuthorizationDialogGLES : public GlesDrawTest
{
protected:
    UserAuthorizationDialogGLES() : GlesDrawTest(kSize) {}

    void SetUp() override
    {
        GlesDrawTest::SetUp();
        if (!DeviceReady())
            return;
        world.SetUp();
        m_Time = static_cast<TimeManager*>(
            CreateObjectOfClass(TimeManager::kClassID, 0, VORNA_MEMLABEL(BaseObject), kCreateObjectDefault));
        m_Time->Reset();
        SetManagerInTable(kTimeManager, m_Time);
        m_Delayed = static_cast<DelayedCallManager*>(
            CreateObjectOfClass(DelayedCallManager::kClassID, 0, VORNA_MEMLABEL(BaseObject), kCreateObjectDefault));
        SetManagerInTable(kDelayedCallManager, m_Delayed);
        m_PreviousScreen = ServiceTable<PlayerScriptServices>::Find();
        InstallPlayerScriptServicesTable(&kScreen);
        InitializeComponentRequirements();
        for (const char* file : kShaderFiles)
            Shaders()[file] = RenderingScriptWorld::LoadShader(file);
        SetGUIShaderLookup(FindShader);
        GetRenderManager().SetWindowRect(Rectf(0, 0, kSize, kSize));

        // The built-in textures the dialog and its skin ask for, at the registry's instance ids.
        m_OwnManager = GetPersistentManager() == nullptr;
        if (m_OwnManager)
            CreatePathNamePersistentManager(2);
        BuiltinResourceRegistry& registry = GetBuiltinResourceRegistry();
        registry.SetResourceFilePath("Library/vorna default resources");
        int32_t fileID = 11001;
        for (const BuiltinTexture& texture : kTextures)
            registry.RegisterResource(fileID++, texture.path, "Texture2D");
        registry.SortResources();
        registry.AllowAccess();
        for (const BuiltinResourceEntry& entry : registry.GetEntries())
            for (const BuiltinTexture& texture : kTextures)
                if (entry.path == texture.path)
                    SolidTexture(entry.instanceID, texture.colour);

        // The dialog's script and the skin's, as the built-in resources hold them.
        for (const char* name : {"UserAuthorizationDialog", "GUISkin"})
        {
            auto* script = static_cast<MonoScript*>(
                CreateObjectOfClass(MonoScript::kClassID, 0, VORNA_MEMLABEL(BaseObject), kCreateObjectDefault));
            script->Init("", name, "VornaEngine", "VornaEngine.dll", false);
            script->AwakeAfterLoad(0);
        }
        GetInputEventQueue().Clear();
        InitIMGUI();
        InstallUserAuthorizationDialogInGUI();
    }
    void ReleaseDrawObjects() override
    {
        SetGUIAuthorizationDialogSource(nullptr);
        UserAuthorizationState& state = GetAuthorizationState();
        if (Object* dialog = PPtrBase::Dereference(state.dialog))
            DestroyObjectImmediate(dialog, false);
        state = UserAuthorizationState{3, 0, nullptr, 0};
        CleanupIMGUI();
        SetGUIShaderLookup(nullptr);
        Shaders().clear();
        CleanupComponentRequirements();
        InstallPlayerScriptServicesTable(m_PreviousScreen);
        SetManagerInTable(kDelayedCallManager, nullptr);
        SetManagerInTable(kTimeManager, nullptr);
        world.TearDown();
        DestroyBuiltinResourceRegistry();
        if (m_OwnManager)
            CleanupPersistentManager();
    }

    static void SolidTexture(int32_t instanceID, const DrawnPixel& c)
    {
        auto* texture = static_cast<Texture2D*>(
            CreateObjectOfClass(Texture2D::kClassID, instanceID, VORNA_MEMLABEL(BaseObject), kCreateObjectDefault));
        texture->Reset();
        EXPECT_TRUE(texture->InitTexture(4, 4, kTexFormatRGBA32, 0u, 1, 0));
        uint8_t* data = texture->GetRawImageData();
        for (int i = 0; i < 16; ++i)
            for (int k = 0; k < 4; ++k)
                data[i * 4 + k] = uint8_t(c[size_t(k)]);
        texture->Apply(false, false);
    }

    static VornaEngine_UserAuthorizationDialog_t* Dialog()
    {
        Object* object = PPtrBase::Dereference(GetAuthorizationState().dialog);
        if (object == nullptr || !object->IsDerivedFrom(GameObject::kClassID))
            return nullptr;
        auto* behaviour = static_cast<MonoBehaviour*>(static_cast<GameObject*>(object)->QueryComponentExactClassID(114));
        return behaviour != nullptr ? reinterpret_cast<VornaEngine_UserAuthorizationDialog_t*>(behaviour->GetInstance())
                                    : nullptr;
    }
    static VornaEngine_LayoutGroup_t* WindowLayout()
    {
        zentu::vm::ManagedObject* found = nullptr;
        Call_System_Collections_Generic_Dictionary_2_Int32_Object_TryGetValue_TKey_TValueRef(
            Statics_VornaEngine_GUILayoutUtility()->windowLayouts, kWindowID, &found);
        auto* cache = reinterpret_cast<VornaEngine_OwnerLayout_t*>(found);
        return cache != nullptr ? cache->root : nullptr;
    }
    static VornaEngine_LayoutEntry_t* Entry(VornaEngine_LayoutGroup_t* group, int i)
    {
        return Call_System_Collections_Generic_List_1_VornaEngine_LayoutEntry_get_Item_Int32(group->entries, i);
    }
    // An entry's rectangle on the screen, moved by the window's corner and shrunk by `inset` on each side
    // (left, right, top, bottom).
    static VornaEngine_Rect_t OnScreen(VornaEngine_LayoutEntry_t* entry, const VornaEngine_Rect_t& window,
                                       const int (&inset)[4] = {0, 0, 0, 0})
    {
        VornaEngine_Rect_t r = entry->rect;
        r.m_XMin += window.m_XMin + float(inset[0]);
        r.m_YMin += window.m_YMin + float(inset[2]);
        r.m_Width -= float(inset[0] + inset[1]);
        r.m_Height -= float(inset[2] + inset[3]);
        return r;
    }

    RenderingScriptWorld world;
    TimeManager* m_Time = nullptr;
    DelayedCallManager* m_Delayed = nullptr;
    const PlayerScriptServices* m_PreviousScreen = nullptr;
    bool m_OwnManager = false;
};

TEST_P(UserAuthorizationDialogGLES, APendingRequestDrawsTheWindowWithItsSkin)
{
    GetAuthorizationState().requested = 1;
    const float black[4] = {0, 0, 0, 1};
    m_Device->Clear(kGfxClearAll, black, 1.0f, 0);
    {
        LogCapture capture;
        GetGUIManager().RepaintGUI();
        EXPECT_EQ(capture.Count("could not be loaded"), 0) << capture.Text();
    }
    VornaEngine_UserAuthorizationDialog_t* dialog = Dialog();
    ASSERT_NE(dialog, nullptr);
    const VornaEngine_Rect_t window = dialog->windowRect;
    ASSERT_FLOAT_EQ(window.m_XMin, 8);
    ASSERT_FLOAT_EQ(window.m_YMin, 123);
    VornaEngine_LayoutGroup_t* root = WindowLayout();
    ASSERT_NE(root, nullptr);
    // The window's column: space, the box row, the button row, space.
    auto* boxRow = reinterpret_cast<VornaEngine_LayoutGroup_t*>(Entry(root, 1));
    auto* buttonRow = reinterpret_cast<VornaEngine_LayoutGroup_t*>(Entry(root, 2));
    const VornaEngine_Rect_t box = OnScreen(Entry(root, 1), window);
    // The sign's label, first of the box row's first column, shows the 4 x 4 sign inside its padding.
    auto* signColumn = reinterpret_cast<VornaEngine_LayoutGroup_t*>(Entry(boxRow, 1));
    const VornaEngine_Rect_t sign = OnScreen(Entry(signColumn, 0), window, {6, 6, 4, 4});
    EXPECT_FLOAT_EQ(sign.m_Width, 4);
    EXPECT_FLOAT_EQ(sign.m_Height, 4);
    std::vector<VornaEngine_Rect_t> buttons;
    for (int i : {0, 2, 4})
        buttons.push_back(OnScreen(Entry(buttonRow, i), window));
    for (const VornaEngine_Rect_t& b : buttons)
        EXPECT_GT(b.m_Width * b.m_Height, 0.0f);

    const DrawnPixel boxOverWindow = BoxOverWindow();
    const VornaEngine_Rect_t* const rects[] = {&sign, &buttons[0], &buttons[1], &buttons[2], &box, &window};
    const DrawnPixel colours[] = {kSign, kButton, kButton, kButton, boxOverWindow, kWindow};
    const std::vector<DrawnPixel> pixels = ReadTarget();
    int compared = 0, mismatches = 0;
    for (int row = 0; row < kSize; ++row)
        for (int x = 0; x < kSize; ++x)
        {
            // Rows are read from the bottom: GUI row y is target row kSize - 1 - y.
            const int y = kSize - 1 - row;
            DrawnPixel want = kBlack;
            bool cut = false;
            for (size_t i = 0; i < std::size(rects) && !cut; ++i)
            {
                const Cover cover = Inside(x, y, *rects[i]);
                if (cover == Cover::kCut)
                    cut = true;
                else if (cover == Cover::kIn)
                {
                    want = colours[i];
                    break;
                }
            }
            if (cut)
                continue;
            ++compared;
            const DrawnPixel got = pixels[size_t(row) * kSize + size_t(x)];
            bool same = true;
            for (size_t c = 0; c < 3; ++c)
                same = same && std::abs(want[c] - got[c]) <= 2;
            if (!same && mismatches++ < 4)
                ADD_FAILURE() << "pixel (" << x << ", " << y << "): got " << ::testing::PrintToString(got) << " want "
                              << ::testing::PrintToString(want);
        }
    EXPECT_EQ(mismatches, 0);
    EXPECT_GT(compared, kSize * kSize * 9 / 10) << "few pixels lie on a cut edge";
}

INSTANTIATE_TEST_SUITE_P(ApiVersions, UserAuthorizationDialogGLES, ::testing::Values(2, 3));
} // namespace authorizationdraw
