// The battle-loading screen (a random tip of 25 in its label, then after 2 s the level the game state names
// next, an empty name passed on as it is) and the intro logo screen (the device locale asked for and
// answered, the logo faded in over 1 s, held, faded out from 2 s, the title asked for at 3 s).
#include <algorithm>
#include <set>
#include <vector>

#include "MenuScreenFixture.h"

namespace loading_battle_screen_tests
{

using game_test::S;
using game_test::Utf8;

class LoadingBattleScreenTest : public MenuScreenTest
{
protected:
    void TearDown() override
    {
        Call_Game_GameState_set_NextScene_String(S(""));
        auto* locale = Statics_Game_LocaleInfo();
        locale->countryCode = S("");
        locale->languageCode = S("");
        MenuScreenTest::TearDown();
    }
    // The scene's tip label, then the screen (its wake-up finds the label).
    Game_BattleLoadingScreen_t* MakeBattleLoadingScreen(GameObject*& tip)
    {
        GameObject& label = NewGameObject();
        label.SetName("BattleTipLabel");
        AddScript(label, "UILabel");
        tip = &label;
        return Wrap<Game_BattleLoadingScreen_t>(AddScript(NewGameObject(), "BattleLoadingScreen"));
    }
};

// Every screen shows one of the 25 tips' texts; across seeded screens each of the 25 is shown, and the same
// seed shows the same tips.
TEST_F(LoadingBattleScreenTest, TheScreenShowsOneOfTheTwentyFiveTips)
{
    std::set<std::string> texts;
    for (int n = 1; n <= 25; ++n)
        texts.insert(Localised("loading.battle_tip" + std::to_string(n)));
    ASSERT_EQ(texts.size(), 25u);
    EXPECT_EQ(texts.count(Localised("loading.battle_tip26")), 0u);
    auto shown = [this](int32_t seed) {
        Call_Game_RandomSources_SeedAll_Int32(seed);
        std::vector<std::string> tips;
        for (int i = 0; i < 150; ++i)
        {
            GameObject* tip = nullptr;
            MakeBattleLoadingScreen(tip);
            tips.push_back(LabelText(*tip));
            DestroyEverything();
        }
        return tips;
    };
    const std::vector<std::string> first = shown(4);
    for (const std::string& text : first)
        EXPECT_EQ(texts.count(text), 1u) << text;
    EXPECT_EQ(std::set<std::string>(first.begin(), first.end()), texts);
    EXPECT_EQ(shown(4), first);
}

// The level the game state names is asked for once, 2 s after the start; an empty name goes to the engine
// unchanged.
TEST_F(LoadingBattleScreenTest, TheNamedLevelLoadsAfterTwoSeconds)
{
    for (const char* next : {"Battle", ""})
    {
        Call_Game_GameState_set_NextScene_String(S(next));
        FlowScenes::Requested().clear();
        const double start = Elapsed();
        GameObject* tip = nullptr;
        MakeBattleLoadingScreen(tip);
        RunUntil(start + 1.8);
        EXPECT_TRUE(FlowScenes::Requested().empty()) << next;
        RunUntil(start + 2.2);
        EXPECT_EQ(FlowScenes::Requested(), std::vector<std::string>{next});
        RunUntil(start + 4.0);
        EXPECT_EQ(FlowScenes::Requested().size(), 1u) << next;
        DestroyEverything();
    }
}

// The platform's answer to the locale request is kept by the locale's class; the logo's panel fades in over
// 1 s, stays until 2 s, fades out over the next second, and the title is asked for at 3 s.
TEST_F(LoadingBattleScreenTest, TheIntroFadesItsLogoThenLoadsTheTitle)
{
    GameObject& bridge = NewGameObject();
    auto* app = Wrap<Game_NativeApplication_t>(AddScript(bridge, "NativeApplication"));
    app->CountryCode = S("FR");
    app->PreferredLanguage = S("fr-FR");
    GameObject& logo = NewGameObject();
    logo.SetName("IntroLogo");
    auto* panel = Wrap<Game_Panel_t>(AddScript(logo, "Panel"));
    CallVirtual_Game_RectBase_set_alpha_Single(reinterpret_cast<Game_RectBase_t*>(panel), 0.0f);
    FlowScenes::Requested().clear();
    const double start = Elapsed();
    auto* screen = Wrap<Game_IntroLogoScreen_t>(AddScript(NewGameObject(), "IntroLogoScreen"));
    EXPECT_EQ(screen->logo, Wrap<VornaEngine_GameObject_t>(&logo));
    struct Check
    {
        double at;
        float low, high;
    };
    for (const Check& c : {Check{start + 0.5, 0.3f, 0.7f}, Check{start + 1.2, 1.0f, 1.0f}, Check{start + 1.9, 1.0f, 1.0f},
                           Check{start + 2.5, 0.3f, 0.7f}, Check{start + 2.9, 0.0f, 0.15f}})
    {
        RunUntil(c.at);
        EXPECT_GE(Alpha(panel), c.low) << c.at - start;
        EXPECT_LE(Alpha(panel), c.high) << c.at - start;
        EXPECT_TRUE(FlowScenes::Requested().empty()) << c.at - start;
    }
    EXPECT_EQ(Utf8(Statics_Game_LocaleInfo()->countryCode), "FR");
    EXPECT_EQ(Utf8(Statics_Game_LocaleInfo()->languageCode), "fr-FR");
    RunUntil(start + 3.2);
    EXPECT_EQ(FlowScenes::Requested(), std::vector<std::string>{"Title"});
    EXPECT_FLOAT_EQ(Alpha(panel), 0.0f);
}

// The tips, numbered 1 to 25, come from a generator handed out by the random sources, so a seeded run shows
// the same tips; a tip count under 1 gives tip 1 (on the started game, whose texts the wake-up reads).
TEST_F(LoadingBattleScreenTest, TheTipsComeFromAGeneratorTheRandomSourcesHandOut)
{
    auto tips = [this](int32_t seed) {
        Call_Game_RandomSources_SeedAll_Int32(seed);
        // The tip label its wake-up writes; its first tip is drawn there.
        GameObject& label = NewGameObject();
        label.SetName("BattleTipLabel");
        AddScript(label, "UILabel");
        GameObject& owner = NewGameObject();
        auto* screen = Wrap<Game_BattleLoadingScreen_t>(AddScript(owner, "BattleLoadingScreen"));
        EXPECT_EQ(screen->tipCount, 25);
        EXPECT_EQ(Statics_Game_RandomSources()->handedOut, 1);
        std::vector<int32_t> numbers;
        for (int32_t i = 0; i < 400; ++i)
            numbers.push_back(Call_Game_BattleLoadingScreen_PickTipNumber(screen));
        screen->tipCount = 0;
        EXPECT_EQ(Call_Game_BattleLoadingScreen_PickTipNumber(screen), 1);
        return numbers;
    };
    const std::vector<int32_t> first = tips(9);
    EXPECT_EQ(*std::min_element(first.begin(), first.end()), 1);
    EXPECT_EQ(*std::max_element(first.begin(), first.end()), 25);
    EXPECT_EQ(std::set<int32_t>(first.begin(), first.end()).size(), 25u);
    EXPECT_EQ(tips(9), first);
    EXPECT_NE(tips(10), first);
}

} // namespace loading_battle_screen_tests
