// The fixture of the menu popup controller's and the title screen's tests: the scene flow's started game
// and scenes, the menu UI root with the shop's hierarchy as the popup controller finds it, and the title
// scene's UI root; every text a UI toolkit label, every icon an atlas sprite, the draw slot a message
// button with a box collider.
#pragma once

#include <string>
#include <vector>

#include "SceneFlowFixture.h"
#include "Runtime/Physics/PrimitiveColliders.h"
#include "tests/support/TestFolders.h"

// The menu screens' helpers on the scene flow's started game: its set-up and tear-down (SetUpMenuScreens,
// TearDownMenuScreens, for a fixture's own), the menu popup, paths under the popup root, labels and fades, frames
// and game time, and the shipped English texts.
#define VORNA_MENU_SCREENS_HELPERS                                                                                     \
    /* The started game's set-up, then the reward rows of the single draw, its roller's seed and the game */           \
    /* state's notice object. */                                                                                       \
    void SetUpMenuScreens()                                                                                            \
    {                                                                                                                  \
        SceneFlowTest::SetUp();                                                                                        \
        /* The single draw rolls its item from the reward table: here one row for every grade, kind and star */        \
        /* count the roller can ask for, each an item of the item table (grade 3: 201, 4: 301, 5: 302; the */          \
        /* grade-6 rolls give 105, whose grade 7 is shown as no grade of the reveal's). */                             \
        std::string rewards = "id,item,group,grade,kind,stars\n";                                                      \
        int row = 1;                                                                                                   \
        for (int grade = 3; grade <= 6; ++grade)                                                                       \
            for (int kind = 1; kind <= 3; ++kind)                                                                      \
                for (int stars = 1; stars <= 5; ++stars)                                                               \
                    rewards += std::to_string(row++) + "," +                                                           \
                               (grade == 3   ? "201"                                                                   \
                                : grade == 4 ? "301"                                                                   \
                                : grade == 5 ? "302"                                                                   \
                                             : "105") +                                                                \
                               ",0," + std::to_string(grade) + "," + std::to_string(kind) + "," +                      \
                               std::to_string(stars) + "\n";                                                           \
        PutText("tables/rewards", rewards);                                                                            \
        Statics_Game_RewardTable()->s_Records = nullptr;                                                               \
        Statics_Game_RewardTable()->s_Instance = nullptr;                                                              \
        Call_Game_RandomDropRoller_Reseed_Int32(77);                                                                   \
        /* The game state's notice object, which a new owned item is announced to. */                                  \
        GameObject& notices = NewGameObject();                                                                         \
        notices.SetName("PopupController");                                                                            \
        AddScript(notices, "PopupLog");                                                                                \
    }                                                                                                                  \
    /* The reward table and the developer panel's switch forgotten around the started game's tear-down. */             \
    void TearDownMenuScreens()                                                                                         \
    {                                                                                                                  \
        Statics_Game_RewardTable()->s_Records = nullptr;                                                               \
        Statics_Game_RewardTable()->s_Instance = nullptr;                                                              \
        unsetenv("VORNA_DEVELOPER_PANEL");                                                                             \
        SceneFlowTest::TearDown();                                                                                     \
        Statics_Game_PlayerStats()->instance = nullptr;                                                                \
    }                                                                                                                  \
                                                                                                                       \
    GameObject& Sprite(GameObject& parent, const char* name, bool active = true)                                       \
    {                                                                                                                  \
        return ShopSprite(parent, name, active);                                                                       \
    }                                                                                                                  \
                                                                                                                       \
    /* The popup controller on its own object "MenuPopup" (Awake and, at the next frame, Start run). */                \
    Game_MenuPopupController_t* MakePopup()                                                                            \
    {                                                                                                                  \
        GameObject& holder = NewGameObject();                                                                          \
        holder.SetName("MenuPopup");                                                                                   \
        return reinterpret_cast<Game_MenuPopupController_t*>(GetOrCreateManagedWrapper(AddScript(holder, "MenuPopupController"))); \
    }                                                                                                                  \
                                                                                                                       \
    GameObject& At(const std::string& path) { return Find(*m_PopupRoot, path); }                                       \
    bool Active(const std::string& path) { return At(path).IsSelfActive(); }                                           \
    std::string LabelTextOn(GameObject& object)                                                                        \
    {                                                                                                                  \
        auto* label = reinterpret_cast<Game_UILabel_t*>(Call_VornaEngine_GameObject_GetComponent_System_Type(          \
            Wrap<VornaEngine_GameObject_t>(&object), game::TypeObjectOf(zentu::gen::kType_Game_UILabel)));             \
        return label == nullptr ? "<no label>" : game_test::Utf8(Call_Game_UILabel_get_text(label));                   \
    }                                                                                                                  \
    std::string PopupText(const std::string& path) { return LabelTextOn(At(path)); }                                   \
    template <typename T>                                                                                              \
    T* ComponentAt(GameObject& object, int32_t typeIndex)                                                              \
    {                                                                                                                  \
        return reinterpret_cast<T*>(Call_VornaEngine_GameObject_GetComponent_System_Type(Wrap<VornaEngine_GameObject_t>(&object), \
                                                                                         game::TypeObjectOf(typeIndex))); \
    }                                                                                                                  \
    /* The alpha the last fade of the object heads for (-1 without one). */                                            \
    float FadeTargetOn(GameObject& object)                                                                             \
    {                                                                                                                  \
        auto* tween = ComponentAt<Game_TweenAlpha_t>(object, zentu::gen::kType_Game_TweenAlpha);                       \
        return tween == nullptr ? -1.0f : tween->to;                                                                   \
    }                                                                                                                  \
    void Frames(int count)                                                                                             \
    {                                                                                                                  \
        for (int i = 0; i < count; ++i)                                                                                \
            Frame();                                                                                                   \
    }                                                                                                                  \
    /* Frames until `seconds` of game time have passed (each frame advances the clock by 0.02 s). */                   \
    void Seconds(double seconds) { Frames(static_cast<int>(seconds / 0.02 + 0.5)); }                                   \
                                                                                                                       \
    /* The localised text of a key in the English table, read from the shipped file. */                                \
    static std::string EnglishText(const std::string& key)                                                             \
    {                                                                                                                  \
        std::string text;                                                                                              \
        EXPECT_TRUE(ReadTextFile(text, std::string(VORNA_GAME_CONTENT_DIR) + "/tables/texts_en.csv"));                 \
        const std::string start = "\n" + key + ",";                                                                    \
        const size_t at = text.find(start);                                                                            \
        if (at == std::string::npos)                                                                                   \
            return "<missing " + key + ">";                                                                            \
        const size_t from = at + start.size();                                                                         \
        return text.substr(from, text.find('\n', from) - from);                                                        \
    }

class MenuScreensTest : public SceneFlowTest
{
protected:
    void RegisterExtraClasses() override
    {
        SceneFlowTest::RegisterExtraClasses();
    }
    void SetUp() override { SetUpMenuScreens(); }
    void TearDown() override { TearDownMenuScreens(); }

    VORNA_MENU_SCREENS_HELPERS
};
