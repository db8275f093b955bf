// The popup list on a hand-made atlas (a frame sprite with 4-pixel borders and a marker with 2-pixel ones)
// and the test font: the list it builds (frame, labels, marker and colliders, against sizes worked out
// from the borders, paddings and the 16-pixel line), marking and picking items by hover, press and arrow
// keys, closing by Escape, by a second click and with the fade, `current` during the callbacks, the start
// value and a label showing it, language selection over the localization's languages, and the saved option
// that keeps the choice.
#include <string>

#include "Runtime/Textures/Texture2D.h"
#include "UIEventFixture.h"
#include "UILanguageFixture.h"
#include "UITextFixture.h"

namespace ui_event_test
{
namespace
{

using PopupRef = Game_UIPopupList_t*;
using LogRef = Game_UIChoiceLog_t*;
// OnKey takes the key code as a plain integer, so these must equal the engine's values for the
// keys.
constexpr int kPopupUp = 273, kPopupDown = 274, kPopupEscape = 27;

// Adds languages and localization to the event fixture and gives each test its own font, atlas and
// choice log. Tests call the popup's handlers directly instead of scripting touches, and run a
// frame where start-up, fading or destruction has to happen.
class UIPopupListTest : public ui_test::WithLanguages<UIEventTest>
{
protected:
    // The base classes are registered first. Texture2D is added here because NewAtlas creates one
    // for its material.
    void RegisterExtraClasses() override
    {
        WithLanguages::RegisterExtraClasses();
        RegisterClass_Texture2D();
    }
    void SetUp() override
    {
        EmptySave::Use();
        UIEventTest::SetUp();
        // The font, the atlas and the log must all exist before a test calls NewPopup, which hands
        // these three pointers to the popup.
        m_Font = ui_test::FillTestFont(Add<Game_UIFont_t>(Child(nullptr), "UIFont"));
        m_Atlas = NewAtlas();
        m_Log = Add<Game_UIChoiceLog_t>(Child(nullptr), "UIChoiceLog");
    }
    void TearDown() override
    {
        // `current` is static and outlives the test, so it is cleared before the base tear-down;
        // otherwise the next test could start with a pointer to this test's popup.
        Statics_Game_UIPopupList()->current = nullptr;
        WithLanguages::TearDown();
    }
    Game_Atlas_t* NewAtlas()
    {
        auto* atlas = Add<Game_Atlas_t>(Child(nullptr), "Atlas");
        // Adds one sprite at the texture's top row of coordinates, y = 0. The width also serves as
        // the height, and one number serves as all four borders.
        auto record = [&](const char* name, int x, int w, int border) {
            auto* r = New_Game_SpriteRecord();
            r->name = Str(name);
            Call_Game_SpriteRecord_SetRect_Int32_Int32_Int32_Int32(r, x, 0, w, w);
            Call_Game_SpriteRecord_SetBorder_Int32_Int32_Int32_Int32(r, border, border, border, border);
            Call_System_Collections_Generic_List_1_Game_SpriteRecord_Add_T(atlas->sprites, r);
        };
        // The two squares lie side by side, x from 0 to 20 and from 20 to 30, inside the 64 x 32
        // texture. The sizes and positions expected in the first test follow from the borders 4
        // and 2, so changing them here means working those out again.
        record("Frame", 0, 20, 4);
        record("Marker", 20, 10, 2);
        Material* material = NewMaterial("Popup atlas");
        auto* texture = New_VornaEngine_Texture2D_Int32_Int32(64, 32);
        // The texture is created directly, so its native object is entered in the fixture's list
        // by hand.
        m_Owned.push_back(NativeOf<Object>(texture));
        Call_VornaEngine_Material_set_mainTexture_VornaEngine_Texture(Wrap<VornaEngine_Material_t>(material),
                                                                     reinterpret_cast<VornaEngine_Texture_t*>(texture));
        atlas->material = Wrap<VornaEngine_Material_t>(material);
        return atlas;
    }
    // A popup of the items on a 100 x 20 quad centred in a panel, opening below without animation.
    PopupRef NewPopup(std::vector<const char*> items, const char* name = "Popup")
    {
        PanelRef panel = NewPanel();
        QuadRef quad = NewQuad(ObjectOf(panel), NewMaterial("quad"), 1, V3{0, 0, 0}, 100, 20);
        GameObject& object = ObjectOf(quad);
        // The name matters beyond lookup: a saved option without a key of its own stores the
        // choice under a key that ends in this object's name.
        object.SetName(name);
        PopupRef popup = Add<Game_UIPopupList_t>(object, "UIPopupList");
        popup->atlas = m_Atlas;
        popup->bitmapFont = m_Font;
        popup->frameSprite = Str("Frame");
        popup->markerSprite = Str("Marker");
        popup->placement = 2;
        popup->animateOpening = false;
        for (const char* item : items)
            Call_System_Collections_Generic_List_1_String_Add_T(popup->items, Str(item));
        // Each run of the change callbacks appends one entry such as "popup b|" to the log, so a
        // test can count the runs as well as see the choice.
        Call_Game_EventDelegate_Add_System_Collections_Generic_List_1_Game_EventDelegate_Game_EventDelegate(
            popup->onChange,
            New_Game_EventDelegate_VornaEngine_MonoBehaviour_String(reinterpret_cast<VornaEngine_MonoBehaviour_t*>(m_Log), Str("LogPopup")));
        return popup;
    }
    // Reads and empties the log in one step, so an expectation covers just the callbacks since the
    // previous call. Calling it twice in a row gives "" the second time.
    std::string TakeLog()
    {
        std::string r = Text(m_Log->record);
        m_Log->record = Str("");
        return r;
    }
    // The index follows the order of the items. Nothing is checked here, so the list must be open
    // and hold more than i labels.
    static Game_UILabel_t* ItemLabel(PopupRef p, int i)
    {
        return Call_System_Collections_Generic_List_1_Game_UILabel_get_Item_Int32(p->itemLabels, i);
    }
    static int ItemCount(PopupRef p) { return Call_System_Collections_Generic_List_1_Game_UILabel_get_Count(p->itemLabels); }
    static V3 LocalOf(void* component) { return Local(Call_VornaEngine_Component_get_transform(reinterpret_cast<VornaEngine_Component_t*>(component))); }
    // A popup with nothing chosen holds a null string; the marker text keeps that apart from an
    // empty choice and keeps null out of Text.
    static std::string Value(PopupRef p) { return p->chosenItem != nullptr ? Text(p->chosenItem) : "<null>"; }

    FontRef m_Font = nullptr;
    Game_Atlas_t* m_Atlas = nullptr;
    LogRef m_Log = nullptr;
};

TEST_F(UIPopupListTest, AClickBuildsTheListUnderThePopupWithTheFirstItemMarked)
{
    PopupRef popup = NewPopup({"a", "b", "ab"});
    Call_Game_UIPopupList_OnClick(popup);
    ASSERT_TRUE(Call_Game_UIPopupList_get_isOpen(popup));
    EXPECT_EQ(Text(Call_VornaEngine_Object_get_name(popup->listRoot)), "Drop-down List");
    // The list hangs from the popup's lower-left corner (-50, -10) in the panel.
    const V3 root = Local(Call_VornaEngine_GameObject_get_transform(popup->listRoot));
    EXPECT_EQ(root.x, -50.0f);
    EXPECT_EQ(root.y, -10.0f);
    ASSERT_EQ(ItemCount(popup), 3);
    // Labels at x = border 4 + padding 4, from y = -4 down by 16 + 4 per line.
    for (int i = 0; i < 3; ++i)
    {
        const V3 p = LocalOf(ItemLabel(popup, i));
        EXPECT_EQ(p.x, 8.0f) << i;
        EXPECT_EQ(p.y, -4.0f - 20.0f * i) << i;
    }
    // Width: the popup's 100 less twice (4 + 4) = 84 is wider than any label; the frame adds those back and
    // is 2 x 4 + 64 high; the marker adds twice its border of 2.
    EXPECT_EQ(Call_Game_Widget_get_width(popup->listFrame), 100);
    // The 64 is three lines of 16 plus four paddings of 4, above, between and below them: 48 + 16.
    // With the two borders that makes 72.
    EXPECT_EQ(Call_Game_Widget_get_height(popup->listFrame), 72);
    // 84 + 2 x 2 = 88 wide, and one line of 16 + 2 x 2 = 20 high.
    EXPECT_EQ(Call_Game_Widget_get_width(popup->listMarker), 88);
    EXPECT_EQ(Call_Game_Widget_get_height(popup->listMarker), 20);
    EXPECT_EQ(LocalOf(popup->listFrame).y, 4.0f) << "raised by the frame's bottom border";
    // Each label's collider covers its line across the list's width.
    auto* box = reinterpret_cast<VornaEngine_BoxCollider_t*>(Call_VornaEngine_GameObject_GetComponent_System_Type(
        Call_VornaEngine_Component_get_gameObject(reinterpret_cast<VornaEngine_Component_t*>(ItemLabel(popup, 1))),
        TypeOfIndex(zentu::gen::kType_VornaEngine_BoxCollider)));
    // Stops the test here, since the next lines read through the pointer.
    ASSERT_NE(box, nullptr);
    const Vector3f size = NativeOf<BoxCollider>(box)->GetSize();
    const V3 centre = Call_VornaEngine_BoxCollider_get_center(box);
    EXPECT_EQ(size.x, 84.0f);
    EXPECT_EQ(size.y, 20.0f);
    // In the label's own space the box spans x from 0 to 84 and y from 2 to -18, two pixels beyond
    // the 16-pixel line on both sides. As labels are 20 apart, neighbouring boxes meet without a
    // gap or an overlap.
    EXPECT_EQ(centre.x, 42.0f);
    EXPECT_EQ(centre.y, -8.0f);
    // Nothing chosen yet: the first item is marked (the marker 2 left of and 2 above its label) but not chosen.
    EXPECT_EQ(popup->markedLabel, ItemLabel(popup, 0));
    const V3 marker = LocalOf(popup->listMarker);
    EXPECT_EQ(marker.x, 6.0f);
    EXPECT_EQ(marker.y, -2.0f);
    EXPECT_EQ(Value(popup), "<null>");
    EXPECT_EQ(TakeLog(), "");
}

TEST_F(UIPopupListTest, KeysHoverAndPressPickItemsAndEscapeOrASecondClickCloses)
{
    PopupRef popup = NewPopup({"a", "b", "ab"});
    Call_Game_UIPopupList_OnClick(popup);
    auto key = [&](int k) { Call_Game_UIPopupList_OnKey_VornaEngine_KeyCode(popup, k); };
    key(kPopupUp);
    EXPECT_EQ(TakeLog(), "") << "up from the first item does nothing";
    key(kPopupDown);
    EXPECT_EQ(TakeLog(), "popup b|") << "down from the marked first item picks the second";
    // The second label is at y = -24 and the marker sits its border of 2 above it.
    EXPECT_EQ(LocalOf(popup->listMarker).y, -22.0f);
    // Two presses but one log entry: the first goes from "b" to "ab", the second finds no further
    // item and runs no callbacks.
    key(kPopupDown);
    key(kPopupDown);
    EXPECT_EQ(TakeLog(), "popup ab|") << "nothing below the last";
    key(kPopupUp);
    EXPECT_EQ(TakeLog(), "popup b|");

    // Hovering marks without choosing; pressing chooses.
    auto* entry = Call_VornaEngine_Component_get_gameObject(reinterpret_cast<VornaEngine_Component_t*>(ItemLabel(popup, 0)));
    Call_Game_UIPopupList_OnEntryHover_VornaEngine_GameObject_Boolean(popup, entry, true);
    EXPECT_EQ(popup->markedLabel, ItemLabel(popup, 0));
    EXPECT_EQ(Value(popup), "b");
    Call_Game_UIPopupList_OnEntryPress_VornaEngine_GameObject_Boolean(popup, entry, true);
    EXPECT_EQ(TakeLog(), "popup a|");
    // `current` is set for the duration of the callbacks and must be null again once the press
    // returns.
    EXPECT_EQ(Statics_Game_UIPopupList()->current, nullptr);

    key(kPopupEscape);
    EXPECT_FALSE(Call_Game_UIPopupList_get_isOpen(popup));
    // The popup counts as closed at once, but its list object is gone only after a frame has run.
    Frame();
    EXPECT_EQ(Call_VornaEngine_GameObject_Find_String(Str("Drop-down List")), nullptr) << "destroyed";

    // Reopened, the chosen item is marked; a click while open closes it.
    Call_Game_UIPopupList_OnClick(popup);
    EXPECT_EQ(popup->markedLabel, ItemLabel(popup, 0));
    Call_Game_UIPopupList_OnClick(popup);
    EXPECT_FALSE(Call_Game_UIPopupList_get_isOpen(popup));
    // Without an atlas nothing opens.
    popup->atlas = nullptr;
    // The previous click left the list closed, so this one would open it if the atlas were still
    // there.
    Call_Game_UIPopupList_OnClick(popup);
    EXPECT_FALSE(Call_Game_UIPopupList_get_isOpen(popup));
}

TEST_F(UIPopupListTest, OpenTheListOwnsTheArrowKeysAndItFadesOutWhenItLosesTheSelection)
{
    PopupRef popup = NewPopup({"a", "b"});
    popup->animateOpening = true;
    // Added before the click, because opening the list is what switches this component off.
    auto* keys = Add<Game_ButtonKeys_t>(ObjectOf(popup), "ButtonKeys");
    auto enabled = [&] { return Call_VornaEngine_Behaviour_get_enabled(reinterpret_cast<VornaEngine_Behaviour_t*>(keys)); };
    Call_Game_UIPopupList_OnClick(popup);
    EXPECT_FALSE(enabled()) << "key navigation is off while the list is open";
    Call_Game_UIPopupList_OnSelect_Boolean(popup, true);
    EXPECT_TRUE(Call_Game_UIPopupList_get_isOpen(popup)) << "being selected keeps it open";
    Call_Game_UIPopupList_OnSelect_Boolean(popup, false);
    // Losing the selection gives the keys back and reports the list closed immediately, while its
    // object stays alive for the fade.
    EXPECT_TRUE(enabled());
    EXPECT_FALSE(Call_Game_UIPopupList_get_isOpen(popup));
    auto* closing = Call_VornaEngine_GameObject_Find_String(Str("Drop-down List"));
    ASSERT_NE(closing, nullptr) << "still fading";
    // 15 frames of 0.02 s are 0.3 s, twice the fade, which leaves room for the first frames.
    for (int i = 0; i < 15; ++i)
        Frame();
    EXPECT_EQ(Call_VornaEngine_GameObject_Find_String(Str("Drop-down List")), nullptr) << "gone after 0.15 s";
}

TEST_F(UIPopupListTest, AtStartTheFirstItemIsChosenAndALabelCanShowTheChoice)
{
    PopupRef popup = NewPopup({"Start", "Options"});
    popup->translateItems = true;
    NewLocalization({Language("English", "Start = Play\nOptions = Settings\n")});
    auto* label = Add<Game_UILabel_t>(Child(nullptr), "UILabel");
    popup->legacyTextLabel = label;
    // The first frame runs the popup's start, so the items, the localization and the label have to
    // be in place before it.
    Frame();
    // The log carries the item itself, "Start", although the label shows its translation "Play".
    EXPECT_EQ(TakeLog(), "popup Start|");
    EXPECT_EQ(Text(Call_Game_UILabel_get_text(label)), "Play") << "the label shows the localized choice";
    Call_Game_UIPopupList_set_value_String(popup, Str("Options"));
    EXPECT_EQ(Text(Call_Game_UILabel_get_text(label)), "Settings");
    Call_Game_UIPopupList_set_value_String(popup, nullptr);
    // This one read covers both assignments above, so a callback run for null would show up as a
    // second entry.
    EXPECT_EQ(TakeLog(), "popup Options|") << "a null value runs no callbacks";
    EXPECT_EQ(Value(popup), "<null>");
}

TEST_F(UIPopupListTest, ALanguageSelectionListsTheLanguagesAndSwitchesToThePickedOne)
{
    auto* gone = Language("Gone", "");
    Game_Localization_t* loc = NewLocalization({Language("English", "Start = Start\n"), gone, Language("Deutsch", "Start = Spielen\n")});
    DeleteObject(NativeOf<Object>(gone)); // a destroyed reference in the list
    // The item "old" is there to be replaced: after the first frame the list holds the two living
    // languages and nothing else.
    PopupRef popup = NewPopup({"old"}, "Languages");
    Add<Game_LanguageSelection_t>(ObjectOf(popup), "LanguageSelection");
    Add<Game_SavedOption_t>(ObjectOf(popup), "SavedOption");
    Frame();
    ASSERT_EQ(Call_System_Collections_Generic_List_1_String_get_Count(popup->items), 2);
    EXPECT_EQ(Text(Call_System_Collections_Generic_List_1_String_get_Item_Int32(popup->items, 0)), "English");
    EXPECT_EQ(Text(Call_System_Collections_Generic_List_1_String_get_Item_Int32(popup->items, 1)), "Deutsch");
    EXPECT_EQ(Value(popup), "English") << "the active language is shown";

    Call_Game_UIPopupList_OnClick(popup);
    // The list opens with the active "English" marked, so one step down picks "Deutsch". The
    // language and the saved option are checked without another frame, as the change callbacks
    // update both.
    Call_Game_UIPopupList_OnKey_VornaEngine_KeyCode(popup, kPopupDown);
    EXPECT_EQ(Text(Call_Game_Localization_get_language(loc)), "Deutsch");
    EXPECT_EQ(Text(Call_Game_Localization_Get_String(loc, Str("Start"))), "Spielen");
    // No key was set on the option, so it uses its prefix and the object's name, "Languages".
    EXPECT_EQ(Text(Call_VornaEngine_PlayerPrefs_GetString_String(Str("Mivu Option: Languages"))), "Deutsch") << "the saved option";
}

TEST_F(UIPopupListTest, ASavedOptionRestoresTheChoiceAndIgnoresASavedEmptyText)
{
    Call_VornaEngine_PlayerPrefs_SetString_String_String(Str("Quality"), Str("High"));
    // "High" is deliberately not the first item: finding it chosen later proves that it came from
    // the saved text and not from the default start value.
    PopupRef popup = NewPopup({"Low", "High"});
    auto* option = Add<Game_SavedOption_t>(ObjectOf(popup), "SavedOption");
    EXPECT_EQ(option->popupList, popup);
    option->prefKey = Str("Quality");
    // The option was already enabled when it was added, before its key was set. Switching it off
    // and on repeats the loading with the key "Quality".
    Call_VornaEngine_Behaviour_set_enabled_Boolean(reinterpret_cast<VornaEngine_Behaviour_t*>(option), false);
    Call_VornaEngine_Behaviour_set_enabled_Boolean(reinterpret_cast<VornaEngine_Behaviour_t*>(option), true);
    EXPECT_EQ(Value(popup), "High");
    Call_VornaEngine_PlayerPrefs_SetString_String_String(Str("Quality"), Str(""));
    Call_VornaEngine_Behaviour_set_enabled_Boolean(reinterpret_cast<VornaEngine_Behaviour_t*>(option), false);
    Call_VornaEngine_Behaviour_set_enabled_Boolean(reinterpret_cast<VornaEngine_Behaviour_t*>(option), true);
    EXPECT_EQ(Value(popup), "High") << "an empty saved text leaves the value";
}

} // namespace
} // namespace ui_event_test
