// The presentation helpers frame by frame: the loading label's dots by elapsed time, the pulsing sprite's
// alpha between 0.2 and 1, the x/y follower, the device settings and the first scene's loader.
#include <cmath>

#include "SceneFlowFixture.h"
#include "Runtime/Mesh/Renderer.h"
#include "Runtime/ShaderAssets/Shader.h"
#include "Runtime/Shaders/Material.h"
#include "Runtime/Sprites/Sprite.h"
#include "Runtime/Sprites/SpriteRenderer.h"
#include "Runtime/Textures/Texture2D.h"

namespace presentation_tests
{

using game_test::S;
using game_test::Utf8;

class PresentationTest : public SceneFlowTest
{
protected:
    float Step()
    {
        const float dt = Call_VornaEngine_Time_get_deltaTime();
        Frame();
        return dt;
    }
    SpriteRenderer& SpriteOn(GameObject& holder, const ColorRGBAf& colour)
    {
        std::string error;
        auto* renderer = static_cast<SpriteRenderer*>(AddComponentUnchecked(holder, SpriteRenderer::kClassID, nullptr, nullptr, &error));
        EXPECT_NE(renderer, nullptr) << error;
        renderer->SetColor(colour);
        return *renderer;
    }
};

// With an interval of 0.4 s: the base text, then one, two and three dots at 0.8, 1.2 and 1.6 s, when the
// count restarts; three dots stay 0.4 s before the base text comes back.
TEST_F(PresentationTest, TheLoadingTextCyclesItsDotsEveryInterval)
{
    // Its label and text set before it is first enabled, as a loaded scene's are.
    GameObject& holder = NewGameObject(false);
    auto* label = Wrap<Game_UILabel_t>(AddScript(holder, "UILabel"));
    auto* dots = Wrap<Game_LoadingDotsLabel_t>(AddScript(holder, "LoadingDotsLabel"));
    dots->label = label;
    dots->baseText = S("Loading");
    holder.Activate();
    EXPECT_FLOAT_EQ(dots->interval, 0.4f);
    std::vector<std::pair<double, std::string>> changes;
    double time = 0.0;
    std::string last;
    while (time < 3.3)
    {
        time += Step();
        const std::string text = Utf8(Call_Game_UILabel_get_text(label));
        if (text != last)
            changes.push_back({time, text});
        last = text;
    }
    const std::vector<std::pair<double, std::string>> expected = {
        {0.0, "Loading"}, {0.8, "Loading."}, {1.2, "Loading.."}, {1.6, "Loading..."},
        {2.0, "Loading"}, {2.4, "Loading."}, {2.8, "Loading.."}, {3.2, "Loading..."}};
    ASSERT_EQ(changes.size(), expected.size());
    for (size_t i = 0; i < expected.size(); ++i)
    {
        EXPECT_EQ(changes[i].second, expected[i].second) << i;
        EXPECT_NEAR(changes[i].first, expected[i].first, 0.05) << i;
    }
    // Enabled again: the base text at once.
    Call_Game_UILabel_set_text_String(label, S("other"));
    Call_VornaEngine_Behaviour_set_enabled_Boolean(dots, false);
    Call_VornaEngine_Behaviour_set_enabled_Boolean(dots, true);
    EXPECT_EQ(Utf8(Call_Game_UILabel_get_text(label)), "Loading");
}

// An opaque sprite: the first frame turns to falling from the kept alpha 0, so the alpha lands just
// below 0; it then rises at 0.3 a second to 1 (about 3.3 s) and falls at 0.5 a second to 0.2 (1.6 s).
TEST_F(PresentationTest, ThePulseRisesToOpaqueAndFallsToAFifth)
{
    GameObject& holder = NewGameObject();
    SpriteRenderer& sprite = SpriteOn(holder, ColorRGBAf(0.9f, 0.5f, 0.25f, 1.0f));
    auto* pulse = Wrap<Game_SpriteAlphaPulse_t>(AddScript(holder, "SpriteAlphaPulse"));
    const float dt = Step();
    EXPECT_TRUE(pulse->falling);
    EXPECT_NEAR(sprite.GetColor().a, -0.5f * dt, 1e-6f);
    EXPECT_FLOAT_EQ(sprite.GetColor().r, 0.9f);
    EXPECT_FLOAT_EQ(sprite.GetColor().g, 0.5f);
    EXPECT_FLOAT_EQ(sprite.GetColor().b, 0.25f);
    double rising = 0.0;
    while (sprite.GetColor().a < 1.0f && rising < 5.0)
        rising += Step();
    EXPECT_NEAR(rising, (1.0 + 0.5 * dt) / 0.3, 0.05);
    double falling = 0.0;
    while (sprite.GetColor().a > 0.2f && falling < 3.0)
        falling += Step();
    EXPECT_NEAR(falling, 1.6, 0.05);
    Step();
    EXPECT_TRUE(pulse->rising);
}

TEST_F(PresentationTest, TheSecondModesSetGreysThePulsingSprite)
{
    Call_Game_GameState_set_ModeSlot_Int32(1);
    Call_Game_GameState_set_IntC_Int32(1);
    GameObject& holder = NewGameObject();
    SpriteRenderer& sprite = SpriteOn(holder, ColorRGBAf(0.9f, 0.5f, 0.25f, 0.5f));
    AddScript(holder, "SpriteAlphaPulse");
    Step();
    EXPECT_FLOAT_EQ(sprite.GetColor().r, 0.6f);
    EXPECT_FLOAT_EQ(sprite.GetColor().g, 0.6f);
    EXPECT_FLOAT_EQ(sprite.GetColor().b, 0.6f);
    Call_Game_GameState_set_ModeSlot_Int32(0);
}

TEST_F(PresentationTest, TheFollowerCopiesXAndYWithZeroDepth)
{
    GameObject& target = NewGameObject();
    target.GetTransformPtr()->SetPosition(Vector3f(3, 4, 5));
    GameObject& follower = NewGameObject();
    follower.GetTransformPtr()->SetPosition(Vector3f(-1, -1, -7));
    auto* follow = Wrap<Game_FollowTargetXY_t>(AddScript(follower, "FollowTargetXY"));
    follow->target = Wrap<VornaEngine_Transform_t>(target.GetTransformPtr());
    Step();
    const Vector3f p = follower.GetTransformPtr()->GetPosition();
    EXPECT_FLOAT_EQ(p.x, 3);
    EXPECT_FLOAT_EQ(p.y, 4);
    EXPECT_FLOAT_EQ(p.z, 0);
    target.GetTransformPtr()->SetPosition(Vector3f(-2, 8, 1));
    Step();
    EXPECT_FLOAT_EQ(follower.GetTransformPtr()->GetPosition().x, -2);
    EXPECT_FLOAT_EQ(follow->y, 8);
}

TEST_F(PresentationTest, DeviceSettingsKeepTheScreenOnAndTheLoaderOpensTheTitleAfterASecond)
{
    GameObject& holder = NewGameObject();
    AddScript(holder, "DeviceSettings");
    AddScript(holder, "StartupSceneLoader");
    Step();
    EXPECT_EQ(FlowScenes::SleepTimeout(), -1);
    double waited = 0.0;
    while (FlowScenes::Requested().empty() && waited < 2.0)
        waited += Step();
    EXPECT_EQ(FlowScenes::Requested(), std::vector<std::string>{"Title"});
    EXPECT_NEAR(waited, 1.0, 0.05);
    for (int i = 0; i < 10; ++i)
        Step();
    EXPECT_EQ(FlowScenes::Requested().size(), 1u);
    Call_Game_StubHelper_DoNothing();
}

} // namespace presentation_tests
