// The fixed captions the scene data gives by their text keys (CaptionKey): the key's text in the current
// language when the caption first shows, and the other language's text after a language change that keeps
// the scene (the text tables loaded again under a caption that shows, and under one hidden at the time).
#include "MenuScreenFixture.h"

namespace
{

using game_test::S;

class CaptionKeyTest : public MenuScreenTest
{
protected:
    void SetUp() override
    {
        MenuScreenTest::SetUp();
        UseLanguage("English");
    }
    void TearDown() override
    {
        Call_VornaEngine_PlayerPrefs_DeleteKey_String(S("Language"));
        Call_Game_LocalizationManager_LoadLanguageTable(Call_Game_LocalizationManager_get_Instance());
        MenuScreenTest::TearDown();
    }
    static void UseLanguage(const char* language)
    {
        Call_Game_GameState_set_Language_String(S(language));
        Call_Game_LocalizationManager_LoadLanguageTable(Call_Game_LocalizationManager_get_Instance());
    }
    // A label under a panel with a caption of that key, shown or hidden.
    GameObject& Caption(const char* key, bool shown = true)
    {
        if (m_Panel == nullptr)
        {
            m_Panel = &NewGameObject();
            m_Panel->SetName("Captions");
            AddScript(*m_Panel, "Panel");
        }
        GameObject& label = Child(*m_Panel, key, shown, true);
        auto* caption = Wrap<Game_CaptionKey_t>(AddScript(label, "CaptionKey"));
        caption->key = S(key);
        return label;
    }
    GameObject* m_Panel = nullptr;
};

// The texts of the shipped tables: the inventory's title and its sell button's caption in both languages.
TEST_F(CaptionKeyTest, ACaptionShowsItsKeysTextAndFollowsALanguageChange)
{
    GameObject& title = Caption("menu.inventory.title");
    GameObject& sell = Caption("menu.inventory.sell_items");
    GameObject& hidden = Caption("menu.inventory.title", false);
    Frame();
    EXPECT_EQ(LabelText(title), "Inventory");
    EXPECT_EQ(LabelText(sell), "Sell items");

    UseLanguage("German");
    Frame();
    EXPECT_EQ(LabelText(title), "Inventar");
    EXPECT_EQ(LabelText(sell), "Verkaufen");
    hidden.Activate();
    Frame();
    EXPECT_EQ(LabelText(hidden), "Inventar");

    // And back, several frames on (nothing writes the caption again while the language stays).
    UseLanguage("English");
    Frame();
    Call_Game_UILabel_set_text_String(LabelOf(sell), S("written elsewhere"));
    Frame();
    Frame();
    EXPECT_EQ(LabelText(title), "Inventory");
    EXPECT_EQ(LabelText(hidden), "Inventory");
    EXPECT_EQ(LabelText(sell), "written elsewhere");
}

} // namespace
