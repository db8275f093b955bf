// The fixture of the hub menu's offer and options tests: the caption fixture's menu (the scene flow with its
// notice and loading indicator, the top bar, the options popup's labels, the offer groups) with what the
// offers and the options add as the scene holds them: the five offer popups with their eight caption lines
// (the daily one's three sprites and take button with its entry data), the groups' grid, the shop's scroll
// view, the inventory the claims refresh, the options popup's badge, sub-panel and language panel with its
// twelve rows, and the popup root's extra child. The sounds played are heard by a probe.
#pragma once

#include <string>
#include <vector>

#include "MenuCaptionFixture.h"
#include "Runtime/Physics/PrimitiveColliders.h"
#include "SoundEffectProbe.h"
#include "scripts/game/menus/HubItemSupport.h"

class MenuOfferTest : public MenuScreenTest
{
protected:
    VORNA_MENU_CAPTION_HELPERS
    void RegisterExtraClasses() override
    {
        RegisterCaptionClasses(); // the sound classes come with the scene flow's family
    }
    void SetUp() override
    {
        SetUpCaptions();
        m_Sounds.Start({"button_click"});
        Call_Game_GameState_set_ModeSlot_Int32(0);
        for (const char* key : {"offer.WeeklyDone", "offer.CDone", "offer.DDone", "offer.EDone", "offer.CStarted", "offer.DStarted",
                                "offer.EStarted", "options.CycleSetting", "options.LinkVisited"})
            Call_VornaEngine_PlayerPrefs_DeleteKey_String(game_test::S(key));
    }
    void TearDown() override
    {
        m_Sounds.Stop();
        TearDownCaptions();
    }

    static constexpr const char* kPopupNames[5] = {"DailyOfferPopup", "WeeklyOfferPopup", "OfferDPopup", "OfferCPopup", "OfferEPopup"};

    GameObject& OfferPopup(const char* name, VornaEngine_GameObject_t*& field)
    {
        GameObject& popup = NewGameObject(false);
        popup.SetName(name);
        for (int k = 1; k <= 8; ++k)
            LabelPath(popup, "Caption" + std::to_string(k));
        field = Wrap<VornaEngine_GameObject_t>(&popup);
        return popup;
    }

    Game_MenuScreenControllerB_t* MakeOfferHub()
    {
        Game_MenuScreenControllerB_t* hub = MakeHub();
        // The notice object the inventory's additions report to; the menu's once-a-second labels are left
        // to their own tests.
        GameObject& notices = NewGameObject();
        notices.SetName("PopupController");
        AddScript(notices, "PopupLog");
        hub->secondTimer = -1.0e9f;
        m_Daily = &OfferPopup(kPopupNames[0], hub->dailyOfferPopup);
        for (const char* name : {"Sprite1", "Sprite2", "Sprite3"})
            AddScript(Child(*m_Daily, name), "AtlasSprite");
        m_DailyButton = Wrap<Game_ListEntryData_t>(AddScript(Child(*m_Daily, "TakeButton"), "ListEntryData"));
        m_Weekly = &OfferPopup(kPopupNames[1], hub->weeklyOfferPopup);
        m_OfferD = &OfferPopup(kPopupNames[2], hub->offerDPopup);
        m_OfferC = &OfferPopup(kPopupNames[3], hub->offerCPopup);
        m_OfferE = &OfferPopup(kPopupNames[4], hub->offerEPopup);

        GameObject& offers = NewGameObject();
        offers.SetName("TimedOffers");
        AddScript(offers, "Grid");
        hub->timedOffersGroup = Wrap<VornaEngine_GameObject_t>(&offers);
        GameObject& scroll = Child(*m_Shop, "ScrollView");
        AddScript(scroll, "Panel");
        AddScript(scroll, "ScrollView");

        // The inventory the claims refresh (tab 0, the weapons).
        GameObject& inventory = NewGameObject();
        inventory.SetName("InventoryPanel");
        Child(inventory, "EmptyMarker", false);
        GameObject& list = Child(inventory, "ScrollView");
        AddScript(list, "Panel");
        AddScript(list, "ScrollView");
        AddScript(Child(list, "Grid"), "Grid");
        GameObject& capacity = Child(inventory, "Capacity", true, true);
        GameObject& countGroup = Child(inventory, "CountGroup");
        GameObject& countLabel = Child(countGroup, "Label", true, true);
        GameObject& template_ = NewGameObject(false);
        template_.SetName("Entry");
        AddScript(template_, "ListEntryData");
        std::string error;
        EXPECT_NE(CreateAndAttachComponent(template_, BoxCollider::kClassID, nullptr, nullptr, &error), nullptr) << error;
        Child(template_, "NameLabel", true, true);
        Child(template_, "LevelLabel", true, true);
        AddScript(Child(template_, "Icon"), "AtlasSprite");
        AddScript(Child(template_, "Frame"), "AtlasSprite");
        Child(template_, "Glow");
        Child(template_, "EquippedMarker");
        Child(template_, "LockMarker");
        hub->inventoryPanel = Wrap<VornaEngine_GameObject_t>(&inventory);
        hub->inventoryLabelA = LabelOf(capacity);
        hub->inventoryLabelB = LabelOf(countLabel);
        hub->inventoryGroupB = Wrap<VornaEngine_GameObject_t>(&Child(inventory, "GroupB"));
        hub->inventoryGroupC = Wrap<VornaEngine_GameObject_t>(&Child(inventory, "GroupC"));
        hub->itemListEntryTemplate = Wrap<VornaEngine_GameObject_t>(&template_);
        hub->itemListBufferA = New_System_Collections_ArrayList();
        hub->itemListBufferB = New_System_Collections_ArrayList();
        hub->itemListColumns = New_System_Collections_ArrayList();
        hub->itemListEntries = game::NewArray(zentu::gen::kType_VornaEngine_GameObject, 60);
        hub->selectedTab = 0;

        // The options popup's badge, sub-panel and language panel; the popup root's extra child.
        Child(*m_Options, "Hint");
        Child(*m_Options, "SoundPanel", false);
        m_Languages = &Child(*m_Options, "LanguagePanel", false);
        for (int k = 1; k <= 12; ++k)
            Child(Child(*m_Languages, ("Row" + std::to_string(k)).c_str()), "Mark");
        hub->optionsPopupCaption10 = LabelOf(Find(*m_Options, "CycleButton/Label"));
        hub->optionsPopupCaption11 = LabelOf(Find(*m_Options, "CycleState"));
        GameObject& popupRoot = NewGameObject();
        popupRoot.SetName("MenuPopups");
        m_PopupExtra = &Child(popupRoot, "PopupF", false);
        hub->popupRoot = Wrap<VornaEngine_GameObject_t>(&popupRoot);
        return hub;
    }

    // A date of the game clock `seconds` from now (negative: ago).
    static System_DateTime_t FromNow(double seconds)
    {
        System_DateTime_t now = Call_Game_GameState_GameNow();
        return Call_System_DateTime_AddSeconds_Double(&now, seconds);
    }
    // Seconds from now to the date (negative: past).
    static double SecondsUntil(System_DateTime_t date)
    {
        System_DateTime_t now = Call_Game_GameState_GameNow();
        System_TimeSpan_t span = Call_System_DateTime_Subtract_System_DateTime(&date, now);
        return Call_System_TimeSpan_get_TotalSeconds(&span);
    }
    // The rows of the weapons table (kind 1) that hold the item.
    static int OwnedCount(int itemId, int kind = 1)
    {
        System_Collections_Hashtable_t* rows =
            Call_Game_GameState_LoadSavedTable_Int32(Call_Game_GameState_get_Instance(), kind);
        int found = 0;
        auto* it = reinterpret_cast<zentu::vm::ManagedObject*>(CallVirtual_System_Collections_Hashtable_GetEnumerator(rows));
        while (CallInterface_System_Collections_IEnumerator_MoveNext(it))
        {
            auto* row = Cast_Game_TableRecord(CallInterface_System_Collections_IDictionaryEnumerator_get_Value(it));
            if (game_test::Utf8(game::menus::hub_items::RowColumn(row, 0)) == std::to_string(itemId))
                ++found;
        }
        return found;
    }
    std::string Caption(GameObject& popup, int line) { return LabelText(Find(popup, "Caption" + std::to_string(line))); }
    std::string SpriteName(GameObject& popup, const char* path)
    {
        return game_test::Utf8(Call_Game_AtlasSprite_get_spriteName(Component<Game_AtlasSprite_t>(Find(popup, path), zentu::gen::kType_Game_AtlasSprite)));
    }
    static GameObject* Native(void* wrapper)
    {
        return dynamic_cast<GameObject*>(PPtrBase::Dereference(
            Call_VornaEngine_Object_GetInstanceID(reinterpret_cast<VornaEngine_Object_t*>(wrapper))));
    }
    int Clicks() const { return m_Sounds.Plays("button_click"); }

    SoundEffectProbe m_Sounds;
    GameObject* m_Daily = nullptr;
    GameObject* m_Weekly = nullptr;
    GameObject* m_OfferC = nullptr;
    GameObject* m_OfferD = nullptr;
    GameObject* m_OfferE = nullptr;
    GameObject* m_Languages = nullptr;
    GameObject* m_PopupExtra = nullptr;
    Game_ListEntryData_t* m_DailyButton = nullptr;
};
