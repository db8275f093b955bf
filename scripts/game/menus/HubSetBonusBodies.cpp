// The hub menu's set bonus popup: two tabs, one for each item set of five; a tab dresses the character
// preview in three of its set's items, tints the preview, the equipment slots' frames and three set sprites
// in the set's colour and tells whether the player owns the whole set. The intro popup leads to it; closing
// it puts the slots and the preview back into their equipped look.
#include "scripts/game/menus/HubItemSupport.h"

using namespace game;
using namespace game::menus;
using namespace game::menus::hub_items;
using zentu::vm::ZentuMethod;

namespace hub_set_bonus
{

// Game data: the popups' children, the texts' keys, the title prefix, the items each tab's preview wears,
// the refusal's key and the menu popup's page message.
constexpr const char* kSetIntroPaths[6] = {"Text1", "Text2", "Text3", "Text4", "Text5", "Text6"};
// Paired by index with kSetIntroPaths: key i fills child i, so both arrays must keep the same
// order and the length of six that the filling loop uses.
constexpr const char* kSetIntroKeys[6] = {"menu.setintro.1", "menu.setintro.2", "menu.setintro.3",
                                          "menu.setintro.4", "menu.setintro.5", "menu.setintro.6"};
// This and the other two-entry tables are indexed by tab number minus one, so tab 1 reads entry 0
// and tab 2 reads entry 1.
constexpr const char* kSetTabPaths[2] = {"Tab1", "Tab2"};
constexpr const char* kSetCaptionPaths[2] = {"Caption1", "Caption2"};
constexpr const char* kSetCaptionKeys[2] = {"menu.setbonus.caption1", "menu.setbonus.caption2"};
constexpr const char* kSetTitlePath = "Title";
constexpr const char* kSetDescriptionPath = "Description";
constexpr const char* kSetHintPath = "Hint";
constexpr const char* kSetStatusPath = "Status";
constexpr const char* kSetStatusKey = "menu.setbonus.status";
constexpr const char* kSetHintKey = "menu.setbonus.hint";
constexpr const char* kSetStatusDoneKey = "menu.setbonus.status_done";
constexpr const char* kSetHintDoneKey = "menu.setbonus.hint_done";
constexpr const char* kSetTitlePrefix = "[SET] ";
constexpr const char* kSetTitleKeys[2] = {"menu.setbonus.title1", "menu.setbonus.title2"};
constexpr const char* kSetDescriptionKeys[2] = {"menu.setbonus.desc1", "menu.setbonus.desc2"};
// One row per tab, holding item ids as text: tab 2 reads row 1 and dresses the preview in "2",
// "203" and "204".
constexpr const char* kSetWornItems[2][3] = {{"1", "201", "202"}, {"2", "203", "204"}};
constexpr const char* kSetRefusalKey = "menu.mode_one_over";
constexpr const char* kSetPageMessage = "OpenPanel";
constexpr int32_t kSetPage = 3;
constexpr float kSetDimmedAlpha = 0.35f;

bool SetModeOneOver() { return Game::GameState::ModeSlot() == 1 && Game::GameState::IntC() == 1; }
void SetAlpha(GameObject* holder, float alpha)
{
    CallVirtual_Game_RectBase_set_alpha_Single(
        zentu::gen::Upcast<Game::RectBase>(zentu::gen::NotNull(SpriteOn(holder))), alpha);
}
void SetText(GameObject* popup, const char* path, ManagedString* text)
{
    game::SetLabelText(LabelAt(popup, path), text);
}

} // namespace hub_set_bonus
using namespace hub_set_bonus;

void Game_MenuScreenControllerB_FillSetIntroTexts(Controller* self, const ZentuMethod*)
{
    for (int i = 0; i < 6; ++i)
        SetText(self->setIntroPopup, kSetIntroPaths[i], Localized(kSetIntroKeys[i]));
}

void Game_MenuScreenControllerB_OpenSetBonusPopup(Controller* self, const ZentuMethod*)
{
    game::flow::PlayClick();
    // The refusal comes before anything is hidden, so a refused player still has the intro popup
    // behind the message.
    if (SetModeOneOver())
    {
        ShowMessage(self, kSetRefusalKey);
        return;
    }
    SetShown(self->setIntroPopup, false);
    ManagedString* name = Game::PlayerStats::GetVariantName();
    Stats();
    // Has to run before setBonusActive is read below, so that the tab is chosen from the flag as
    // this update leaves it.
    Game::PlayerStats::UpdateSetBonusFlag();
    // Tab 2 is the default. Only an active bonus together with a variant name equal to
    // kFirstSetName opens tab 1; an active bonus with another name, or no active bonus, opens tab
    // 2.
    int32_t tab = 2;
    if (Statics_Game_PlayerStats()->setBonusActive)
        tab = SameText(name, Text(kFirstSetName)) ? 1 : 2;
    // Stored here because ShowSetBonusTab does not record the tab itself, and SelectSetBonusTab
    // compares against this field to ignore a tap on the tab already showing.
    self->setBonusTab = tab;
    self->ShowSetBonusTab(tab);
}

// Redraws the popup and the preview for one tab and can be called again while the popup is open. A
// number other than 1 or 2 still shows the popup, with empty title and description, both tabs
// dimmed, a white tint, the second set's colour and no set sprites.
void Game_MenuScreenControllerB_ShowSetBonusTab_Int32(Controller* self, int32_t tab_, const ZentuMethod*)
{
    GameObject* popup = self->setBonusPopup;
    for (const char* path : kSetTabPaths)
        SetAlpha(ChildAt(popup, path), kSetDimmedAlpha);
    for (int i = 0; i < 2; ++i)
        SetText(popup, kSetCaptionPaths[i], Localized(kSetCaptionKeys[i]));
    VornaEngine::Color tint = kWhite;
    VornaEngine::Color colour = kSecondSetColour;
    // Cleared on every redraw, because LeaveSetBonusPopup reads it later. Without this, a complete
    // first set would still count after switching to an incomplete second one.
    self->setBonusComplete = false;
    ManagedString* status = Localized(kSetStatusKey);
    ManagedString* hint = Localized(kSetHintKey);
    ManagedString* title = Text("");
    ManagedString* description = Text("");
    // Stays null when the tab matches no set; the sprite loop at the end takes that as the sign to
    // clear the sprites.
    const char* const* sprites = nullptr;
    if (tab_ == 1 || tab_ == 2)
    {
        const int k = tab_ - 1;
        // Raises the chosen tab after both were dimmed above, so tab 1 ends at alpha 1.0 and tab 2
        // at 0.35. The dimming has to come first.
        SetAlpha(ChildAt(popup, kSetTabPaths[k]), 1.0f);
        colour = tab_ == 1 ? kFirstSetColour : kSecondSetColour;
        tint = tab_ == 1 ? kFirstSetTint : kSecondSetTint;
        sprites = tab_ == 1 ? kFirstSetSprites : kSecondSetSprites;
        title = Concat({Text(kSetTitlePrefix), Localized(kSetTitleKeys[k])});
        description = Localized(kSetDescriptionKeys[k]);
        for (const char* item : kSetWornItems[k])
            Game::GameState::SetItemSlotView(self->characterPreview, Text(item));
        // Parts 1 and 6 belong to tab 1, parts 2 and 7 to tab 2. Each is set on every switch, so
        // the other set's parts are hidden as this set's appear.
        SetShown(self->previewPart1, tab_ == 1);
        SetShown(self->previewPart6, tab_ == 1);
        SetShown(self->previewPart2, tab_ == 2);
        SetShown(self->previewPart7, tab_ == 2);
        self->TintSetBonusBadge(tab_);
        // Ownership of the whole set is read from a separate flag for each set. This is
        // independent of setBonusActive, which only chooses the tab at opening.
        if (tab_ == 1 ? Statics_Game_TableQuery()->SetAComplete : Statics_Game_TableQuery()->SetBComplete)
        {
            self->setBonusComplete = true;
            status = Localized(kSetStatusDoneKey);
            hint = Localized(kSetHintDoneKey);
        }
    }
    // The order matters: parts[i] receives sprites[i] below, so previewPart3 takes the first
    // sprite of the set and previewPart5 the third.
    GameObject* parts[3] = {self->previewPart3, self->previewPart4, self->previewPart5};
    for (GameObject* part : parts)
        SetShown(part, true);
    SetText(popup, kSetTitlePath, title);
    SetText(popup, kSetDescriptionPath, description);
    SetText(popup, kSetHintPath, hint);
    SetText(popup, kSetStatusPath, status);
    SetShown(popup, true);
    // The loop is fixed at five slots, so equipmentSlots must hold at least five entries, each
    // with a sprite at kSlotFramePath.
    for (int32_t i = 0; i < 5; ++i)
        SetWidgetColor(SpriteOn(ChildAt(At<GameObject*>(self->equipmentSlots, i), kSlotFramePath)), colour);
    zentu::vm::ManagedArray* renderers =
        reinterpret_cast<zentu::vm::ManagedArray*>(zentu::gen::NotNull(self->previewTintRenderers));
    for (uint32_t i = 0; i < renderers->length; ++i)
    {
        auto* renderer = zentu::gen::NotNull(At<VornaEngine::SpriteRenderer*>(renderers, static_cast<int32_t>(i)));
        // These renderers take the set's tint, while the slot frames and the three set sprites
        // take its colour; the two values are chosen separately. Each renderer is also switched
        // on, in case it was disabled.
        renderer->set_color(tint);
        zentu::gen::Upcast<VornaEngine::Renderer>(renderer)->set_enabled(true);
    }
    for (int i = 0; i < 3; ++i)
    {
        auto* renderer = zentu::gen::NotNull(Component<VornaEngine::SpriteRenderer>(parts[i]));
        if (sprites != nullptr)
            SetSpriteOfPart(parts[i], sprites[i]);
        else
            renderer->set_sprite(nullptr);
        // Applied after the sprite is set or cleared, so the colour is written in both cases.
        renderer->set_color(colour);
    }
    // The popup as it shows, for the logs of the player's sessions.
    Log(Concat({Text("MenuScreen: set bonus tab "), Decimal(tab_), Text(": "),
                game::LabelText(LabelAt(popup, kSetTitlePath)), Text(" | "),
                game::LabelText(LabelAt(popup, kSetStatusPath)), Text(" | "),
                game::LabelText(LabelAt(popup, kSetHintPath))}));
}

void Game_MenuScreenControllerB_SelectSetBonusTab_System_Collections_ArrayList(Controller* self,
                                                                               System::Collections::ArrayList* payload_,
                                                                               const ZentuMethod*)
{
    game::flow::PlayClick();
    const int32_t tab = PayloadInt(payload_, 1);
    // The tab is read from payload entry 1. Zero, negative numbers and the current tab only play
    // the click: with tab 1 showing, a payload of 1 changes nothing, while 2 is stored and drawn.
    if (tab > 0 && tab != self->setBonusTab)
    {
        self->setBonusTab = tab;
        self->ShowSetBonusTab(tab);
    }
}

// Leaves setBonusTab and setBonusComplete as they were; OpenSetBonusPopup works both out again
// through ShowSetBonusTab.
void Game_MenuScreenControllerB_CloseSetBonusPopup(Controller* self, const ZentuMethod*)
{
    game::flow::PlayClick();
    for (GameObject* hidden : {self->setBonusPopup, self->previewPart1, self->previewPart3, self->previewPart4,
                               self->previewPart5, self->previewPart6})
        SetShown(hidden, false);
    self->RefreshEquippedSlots();
}

void Game_MenuScreenControllerB_LeaveSetBonusPopup(Controller* self, const ZentuMethod*)
{
    game::flow::PlayClick();
    self->RefreshEquippedSlots();
    SetShown(self->setBonusPopup, false);
    // The answer is that of the tab drawn last, not of both sets. For a complete set the inventory
    // is toggled, so one already open would be closed, and ToggleInventory plays its own click and
    // applies its own refusal. Otherwise the popup object is sent page 3.
    if (self->setBonusComplete)
        self->ToggleInventory();
    else
        SendTo(kPopupObjectName, kSetPageMessage, BoxInt(kSetPage));
}
