// The stage screen's stage map: ten world pages of ten stage buttons, the arrows and stage choice, and the
// folding tier list (StageMap.decl).
#include "Game.gen.h"
#include "scripts/game/menus/StageScreenSupport.h"
#include "scripts/game/tween/TweenSupport.h"

using zentu::vm::ZentuMethod;

namespace stage_map
{
using namespace game;
using namespace game::menu_screens;
using Controller = Game::MenuScreenControllerC;

// Game data: the children of a stage button, the label's separator and the enemy marker's name.
constexpr const char* kLabelChild = "Label";
constexpr const char* kLockChild = "Lock";
constexpr const char* kCurrentChild = "Current";
// Index i lights at a score of i + 1, so the order of the names matters.
constexpr const char* kStarChildren[3] = {"Star1", "Star2", "Star3"};
constexpr const char* kLabelSeparator = "-";
// Used for two things: the template under the map panel, and the name given to its copy under each
// button.
constexpr const char* kEnemyMarker = "EnemyMark";
// Game data: the world pages under the stage map panel ("World01".."World09", "World10"), their fading
// parts and the world titles' key prefix.
constexpr const char* kPagePrefixBelowTen = "World0";
constexpr const char* kPagePrefixTen = "World";
constexpr const char* kFadingSuffix = "/Fade";
// These names must agree with what PageName builds, because ChangeWorld hides pages by this table
// and shows the next one by the built name.
constexpr const char* kWorldPages[10] = {"World01", "World02", "World03", "World04", "World05",
                                         "World06", "World07", "World08", "World09", "World10"};
constexpr const char* kWorldFadingParts[10] = {"World01/Fade", "World02/Fade", "World03/Fade", "World04/Fade",
                                               "World05/Fade", "World06/Fade", "World07/Fade", "World08/Fade",
                                               "World09/Fade", "World10/Fade"};
constexpr const char* kWorldTitlePrefix = "stage.world";
// Game data: the tier list's tween name.
constexpr const char* kTierListTweenName = "TierList";

using game::stage_screen::kButtonsPerWorld;
using game::stage_screen::kTierNameKeys;
// The code of the first button on the first world; the other codes count up from it without gaps.
constexpr int32_t kFirstStage = 101;
constexpr int32_t kScoreTableKind = 5;
constexpr float kPageFadeSeconds = 0.3f;
constexpr float kTierTweenSeconds = 0.2f;

int32_t WorldCount(Controller* self) { return self->stageWorlds->Count(); }
// Button j of world index w; an element that is not a GameObject array raises InvalidCastException, a
// button index beyond it IndexOutOfRangeException.
GameObject* ButtonAt(Controller* self, int32_t w, int32_t j)
{
    zentu::vm::ManagedObject* world = self->stageWorlds->get_Item(w);
    auto* buttons = reinterpret_cast<zentu::vm::ManagedArray*>(zentu::gen::NotNull(world));
    zentu::vm::ManagedClass* arrayClass =
        zentu::vm::ZentuClassGetArrayClass(zentu::vm::ZentuTypeFromIndex(zentu::gen::kType_VornaEngine_GameObject), 1);
    // The reinterpret_cast above checks nothing, so this test has to pass before At reads the
    // element as an array of buttons.
    if (zentu::vm::ZentuObjectIsInstanceOf(world, arrayClass) == nullptr)
        zentu::vm::ZentuRaiseException(zentu::vm::ZentuExceptionNewInvalidCast("Specified cast is not valid."));
    return game::At<GameObject*>(buttons, j);
}
Game::SlotButton* SlotOf(GameObject* button) { return zentu::gen::NotNull(Component<Game::SlotButton>(button)); }
GameObject* Part(GameObject* button, const char* name) { return game::ChildAt(button, name); }
void SetLabelPulse(GameObject* label, bool on)
{
    ComponentOn<VornaEngine::Behaviour>(label, zentu::gen::kType_Game_TweenColor)->set_enabled(on);
}
void SetTouchable(GameObject* button, bool on) { Component<VornaEngine::Collider>(button)->set_enabled(on); }
// Undoes the closed state that ResetStageButtons sets on label, lock and collider. Calling it
// twice on one button does no harm, which RefreshStageButtons relies on.
void OpenButton(GameObject* button)
{
    SetShown(Part(button, kLabelChild), true);
    SetShown(Part(button, kLockChild), false);
    SetTouchable(button, true);
}

// The tier of the selected index (1..5), 0 for an index outside 0..4.
// The selected tier's index (0..4), kept for the whole run.
int32_t& TierIndexSlot() { return Statics_Game_MenuScreenControllerC()->selectedTierIndex; }
int32_t TierIndex() { return TierIndexSlot(); }
int32_t SelectedTier(Controller*) { return TierIndex() >= 0 && TierIndex() <= 4 ? TierIndex() + 1 : 0; }
// The score column of the selected tier (tier 1 .. 5 in the row's stage columns 2 .. 6).
ManagedString* TierScoreText(Game::TableRecord* row, int32_t tierIndex)
{
    switch (tierIndex)
    {
    case 0:
        return row->StageColumn2;
    case 1:
        return row->StageColumn3;
    case 2:
        return row->StageColumn4;
    case 3:
        return row->StageColumn5;
    case 4:
        return row->StageColumn6;
    // An index outside the five tiers has no score column; the null becomes a score of 0 in
    // ParseScore, and no star is lit.
    default:
        return nullptr;
    }
}
// A missing score counts as 0, but text that is present must be a valid number, or the parse
// raises an error.
int32_t ParseScore(ManagedString* text) { return text == nullptr ? 0 : Call_System_Int32_Parse_String(text); }

// Only ever switches stars on, so a button whose score is lower in the newly chosen tier keeps its
// old stars unless ResetStageButtons has run first. The button's code must be set by then too,
// since it is the key searched for.
void ShowStars(GameObject* button)
{
    System::Collections::Hashtable* rows =
        zentu::gen::NotNull(Game::GameState::Instance()->LoadSavedTable(kScoreTableKind));
    // The saved row holds the stage id as text, so the code is turned into decimal text for the
    // comparison, for example 113 into "113".
    ManagedString* id = game::Decimal(SlotOf(button)->buttonCode);
    auto* entries = zentu::gen::Upcast<zentu::vm::ManagedObject>(rows->GetEnumerator());
    while (CallInterface_System_Collections_IEnumerator_MoveNext(entries))
    {
        Game::TableRecord* row = zentu::gen::NotNull(
            Cast_Game_TableRecord(CallInterface_System_Collections_IDictionaryEnumerator_get_Value(entries)));
        // The score is parsed before the id is compared, so each row's text for the selected tier
        // has to be readable, not just that of the matching stage.
        const int32_t score = ParseScore(TierScoreText(row, TierIndex()));
        if (!game::SameText(id, row->StageColumn1) || score <= 0)
            continue;
        SetShown(Part(button, kStarChildren[0]), true);
        // The stars add up: a score of 2 lights the first and second, and a score of 3 or more
        // lights the third as well.
        if (score >= 2)
            SetShown(Part(button, kStarChildren[1]), true);
        if (score >= 3)
            SetShown(Part(button, kStarChildren[2]), true);
    }
}

// The marker shows when a wave of the stage (in the stored tier) holds an enemy above the threshold. A
// stage without a wave record has no list: its marker stays hidden.
void ShowEnemyMarker(GameObject* button, int32_t stageId)
{
    // Finds the copy that AddEnemyMarkers placed and named. It is hidden first, so a marker left
    // from the previous tier goes away when no enemy qualifies.
    GameObject* marker = Part(button, kEnemyMarker);
    SetShown(marker, false);
    Game::WaveRecord wave =
        zentu::gen::NotNull(Game::WaveTable::Instance())->GetRecord(Game::GameState::GetStageKey(stageId));
    if (wave.EnemyIds == nullptr)
        return;
    const int32_t threshold = Statics_Game_GameState()->IdThreshold;
    // The comparison is strict: an id equal to the threshold does not show the marker. One higher
    // id in the list is enough.
    for (int32_t i = 0; i < tween::Length(wave.EnemyIds); ++i)
        if (game::At<int32_t>(wave.EnemyIds, i) > threshold)
            SetShown(marker, true);
}

// Pads the number to two digits: 7 gives "World07", and 10 gives "World10".
std::string PageName(int32_t world)
{
    return (world <= 9 ? kPagePrefixBelowTen : kPagePrefixTen) + std::to_string(world);
}
// Unlike the page names, the title key has no leading zero: world 3 reads "stage.world3".
void ShowWorldTitle(Controller* self, int32_t world)
{
    zentu::gen::NotNull(self->worldLabel)
        ->set_text(game::Localized((kWorldTitlePrefix + std::to_string(world)).c_str()));
}
// Element 1 of a button's argument list as int32 (InvalidCastException when it is not one).
int32_t CodeOf(System::Collections::ArrayList* args)
{
    return tween::Unbox<int32_t>(args->get_Item(1), zentu::gen::kType_System_Int32);
}
void OpenReadyPanel(Controller* self, bool useSelectedTier) { self->ShowStageInfo(useSelectedTier); }

// The index is not checked, so callers must stay within 0 to 4.
GameObject* TierButton(Controller* self, int32_t i)
{
    GameObject* buttons[5] = {self->tierButton1, self->tierButton2, self->tierButton3, self->tierButton4,
                              self->tierButton5};
    return buttons[i];
}
// The y that the button returns to when the list unfolds; as with TierButton, the index must be 0
// to 4.
float TierHomeY(Controller* self, int32_t i)
{
    const VornaEngine::Vector3 homes[5] = {self->tierButton1Home, self->tierButton2Home, self->tierButton3Home,
                                           self->tierButton4Home, self->tierButton5Home};
    return homes[i].y;
}
// Every tier button moved to its y and faded to the alpha.
void MoveTierButtons(Controller* self, bool unfold)
{
    for (int32_t i = 0; i < 5; ++i)
    {
        // Unfolding sends each button to its own home, while folding sends all five to the tier
        // label's y, so that they collapse onto one spot.
        const float y = unfold ? TierHomeY(self, i) : self->tierLabelHome.y;
        Call_Game_TweenDriver_MoveTo_VornaEngine_GameObject_System_Collections_Hashtable(
            zentu::gen::NotNull(TierButton(self, i)),
            TweenArgs({AsObject(TWEEN_TEXT(TweenKey_Y)), BoxFloat(y), AsObject(TWEEN_TEXT(TweenKey_Local)),
                       BoxBool(true), AsObject(TWEEN_TEXT(TweenKey_Name)), AsObject(game::Text(kTierListTweenName)),
                       AsObject(TWEEN_TEXT(TweenKey_Time)), BoxFloat(kTierTweenSeconds)}));
    }
    // The fade takes as long as the move, so the buttons reach full or zero alpha as they arrive.
    for (int32_t i = 0; i < 5; ++i)
        FadeTo(zentu::gen::NotNull(TierButton(self, i)), kTierTweenSeconds, unfold ? 1.0f : 0.0f);
}
// Takes the tier counted from 1, while the stored index counts from 0: tier 3 is kept as index 2
// and reads the third name key.
void SelectTier(Controller* self, int32_t tier)
{
    self->CloseTierList();
    // Choosing the tier that is already selected just folds the list; the buttons are not rebuilt.
    if (TierIndex() == tier - 1)
        return;
    zentu::gen::NotNull(self->tierLabel)->set_text(game::Localized(kTierNameKeys[tier - 1]));
    // Index and saved tier both change before the buttons are refreshed, because the refresh picks
    // the score column and the open stages by the index.
    TierIndexSlot() = tier - 1;
    Game::GameState::set_StageTier(tier);
    // The order matters: the refresh opens buttons and lights stars but never locks a button or
    // puts a star out, so the reset has to clear the former tier's state first.
    self->ResetStageButtons();
    self->RefreshStageButtons();
}
// Game data: the world arrows beside the pages.
constexpr const char* kPreviousWorldArrow = "PreviousWorld";
constexpr const char* kNextWorldArrow = "NextWorld";

// An arrow that cannot page (back on the first world, on past the tenth) is hidden, not shown as a button that
// does nothing; a map without the arrows keeps none.
void ShowWorldArrows(Controller* self)
{
    // The arrows follow currentWorld, so callers set it before calling this.
    if (GameObject* previous = game::FindChild(self->stageMapPanel, kPreviousWorldArrow))
        SetShown(previous, self->currentWorld > 1);
    if (GameObject* next = game::FindChild(self->stageMapPanel, kNextWorldArrow))
        SetShown(next, self->currentWorld < 10);
}

} // namespace stage_map

// Puts each button into its closed state and gives it its code and caption. It has to run before
// RefreshStageButtons, which reads the code and only adds to this state.
void Game_MenuScreenControllerC_ResetStageButtons(Game::MenuScreenControllerC* self, const ZentuMethod*)
{
    using namespace stage_map;
    const int32_t worlds = WorldCount(self);
    for (int32_t w = 0; w < worlds; ++w)
        for (int32_t j = 0; j < kButtonsPerWorld; ++j)
        {
            GameObject* button = ButtonAt(self, w, j);
            GameObject* label = Part(button, kLabelChild);
            SetShown(label, false);
            SetShown(Part(button, kLockChild), true);
            // A closed stage is held back by its disabled collider; SelectStage itself turns away
            // only negative ids.
            SetTouchable(button, false);
            SetShown(Part(button, kCurrentChild), false);
            for (const char* star : kStarChildren)
                SetShown(Part(button, star), false);
            // The pulse is stopped before the colour is put back to white below, so that a tint
            // the tween left on the label does not stay.
            SetLabelPulse(label, false);
            // With ten buttons per world, w = 1 and j = 2 give 101 + 10 + 2 = 113, and the caption
            // below reads "2-3".
            SlotOf(button)->buttonCode = kFirstStage + kButtonsPerWorld * w + j;
            Game::UILabel* text = zentu::gen::NotNull(LabelOn(label));
            text->set_color(VornaEngine::Color::white());
            CallVirtual_Game_RectBase_set_alpha_Single(text, 0.8f);
            text->set_text(game::Text(std::to_string(w + 1) + kLabelSeparator + std::to_string(j + 1)));
        }
}

// Gives each button its own copy of the panel's marker template. Each call adds another set of
// copies, so it is meant to run once, and before RefreshStageButtons, which looks the copies up.
void Game_MenuScreenControllerC_AddEnemyMarkers(Game::MenuScreenControllerC* self, const ZentuMethod*)
{
    using namespace stage_map;
    const int32_t worlds = WorldCount(self);
    for (int32_t w = 0; w < worlds; ++w)
        for (int32_t j = 0; j < kButtonsPerWorld; ++j)
        {
            GameObject* button = ButtonAt(self, w, j);
            // The template is looked up under the map panel, not under the button.
            GameObject* marker = game::ChildAt(self->stageMapPanel, kEnemyMarker);
            auto* copy = game::Cast<GameObject>(zentu::vm::ZentuObjectIsInstanceOf(
                zentu::gen::Upcast<zentu::vm::ManagedObject>(Call_VornaEngine_Object_Instantiate_VornaEngine_Object(
                    zentu::gen::Upcast<VornaEngine::Object>(marker))),
                zentu::vm::ZentuTypeFromIndex(zentu::gen::kType_VornaEngine_GameObject)));
            // The label goes out of sight here; OpenButton brings it back for a stage that can be
            // played.
            SetShown(Part(button, kLabelChild), false);
            Transform* placed = TransformOf(copy);
            // The parent comes first, because the position and scale below are relative to the
            // button: the marker sits 110 units along y from its origin.
            placed->set_parent(TransformOf(button));
            placed->set_localPosition(VornaEngine::Vector3{0.0f, 110.0f, 0.0f});
            placed->set_localScale(VornaEngine::Vector3{1.0f, 1.0f, 1.0f});
            SetShown(copy, true);
            // ShowEnemyMarker finds the copy by this name, so the name is set explicitly.
            zentu::gen::Upcast<VornaEngine::Object>(copy)->set_name(game::Text(kEnemyMarker));
        }
}

// Pass 1 lights the stars (the saved table read again for every button); pass 2 opens the buttons the
// selected tier may play and sets the enemy markers.
void Game_MenuScreenControllerC_RefreshStageButtons(Game::MenuScreenControllerC* self, const ZentuMethod*)
{
    using namespace stage_map;
    const int32_t worlds = WorldCount(self);
    for (int32_t w = 0; w < worlds; ++w)
        for (int32_t j = 0; j < kButtonsPerWorld; ++j)
            ShowStars(ButtonAt(self, w, j));

    const int32_t limit = Game::GameState::TierLimit();
    const int32_t tier = SelectedTier(self);
    for (int32_t w = 0; w < worlds; ++w)
        for (int32_t j = 0; j < kButtonsPerWorld; ++j)
        {
            GameObject* button = ButtonAt(self, w, j);
            const int32_t id = SlotOf(button)->buttonCode;
            // In the highest open tier, stages up to the unlocked one open; in a lower tier they
            // all do, and in a higher one none. With a limit of 2 and stage 113 unlocked, tier 2
            // opens 101 to 113, tier 1 opens everything and tier 3 nothing. Comparing codes works
            // because they rise from world to world.
            if (tier == limit && id <= self->unlockedStage)
            {
                OpenButton(button);
                // The newest stage alone gets the pulse and the current mark, and only in the
                // highest open tier.
                if (id == self->unlockedStage)
                {
                    SetLabelPulse(Part(button, kLabelChild), true);
                    SetShown(Part(button, kCurrentChild), true);
                }
            }
            else if (tier < limit)
                OpenButton(button);
            // This flag overrides the tier rule. It opens the button but adds neither pulse nor
            // current mark.
            if (Game::GameState::AllStagesFlag() == 1)
                OpenButton(button);
            // Runs for closed buttons as well, so a locked stage can also show its enemy marker.
            ShowEnemyMarker(button, id);
        }
}

void Game_MenuScreenControllerC_ShowStartWorld(Game::MenuScreenControllerC* self, const ZentuMethod*)
{
    using namespace stage_map;
    // With all stages open, the unlocked stage says nothing about where the player was, so the
    // stage last chosen decides the page.
    const int32_t stage =
        Game::GameState::AllStagesFlag() == 1 ? Game::GameState::CurrentStage() : Game::GameState::UnlockedStage();
    const int32_t world = Game::StageTable::Instance()->GetRecord(stage).Chapter;
    // A stage without a world of the ten (no stage unlocked yet, or no row) opens the first world: a page
    // that does not exist would end the screen's start-up before the buttons are set up.
    self->currentWorld = world >= 1 && world <= 10 ? world : 1;
    const std::string page = PageName(self->currentWorld);
    ShowWorldTitle(self, self->currentWorld);
    // Switches one page on and leaves the others as they are; hiding them is done by ChangeWorld.
    SetShown(game::ChildAt(self->stageMapPanel, page.c_str()), true);
    ShowWorldArrows(self);
}

// The arrows carry -1 and +1; any other step that would leave worlds 1..10 changes nothing.
void Game_MenuScreenControllerC_ChangeWorld_System_Collections_ArrayList(Game::MenuScreenControllerC* self,
                                                                         System::Collections::ArrayList* args_,
                                                                         const ZentuMethod*)
{
    using namespace stage_map;
    PlayClick();
    const int32_t step = CodeOf(args_);
    const int32_t next = self->currentWorld + step;
    // A step below -1 is refused even when its target exists: from world 5, -2 changes nothing,
    // while +2 leads to world 7. Returning here leaves the page, title and arrows untouched.
    if (step < -1 || next < 1 || next > 10)
        return;
    // Hiding all ten pages saves having to know which one is showing.
    for (const char* page : kWorldPages)
        SetShown(game::ChildAt(self->stageMapPanel, page), false);
    // The parts are made transparent up front, so the fade below starts from zero, also on a page
    // that was visited before.
    for (const char* part : kWorldFadingParts)
        CallVirtual_Game_RectBase_set_alpha_Single(
            zentu::gen::NotNull(Component<Game::Panel>(game::ChildAt(self->stageMapPanel, part))), 0.0f);
    self->currentWorld = next;
    const std::string page = PageName(next);
    SetShown(game::ChildAt(self->stageMapPanel, page.c_str()), true);
    // The page is switched on first and then faded in through its "/Fade" child.
    FadeTo(game::ChildAt(self->stageMapPanel, (page + kFadingSuffix).c_str()), kPageFadeSeconds, 1.0f);
    ShowWorldTitle(self, next);
    ShowWorldArrows(self);
}

void Game_MenuScreenControllerC_SelectStage_System_Collections_ArrayList(Game::MenuScreenControllerC* self,
                                                                         System::Collections::ArrayList* args_,
                                                                         const ZentuMethod*)
{
    using namespace stage_map;
    PlayClick();
    const int32_t id = CodeOf(args_);
    if (id < 0)
        return;
    // The stage must be stored before the panel opens, since ShowStageInfo is not given an id.
    Game::GameState::set_CurrentStage(id);
    OpenReadyPanel(self, true);
}

// Goes straight to the unlocked stage without a button's arguments. It passes false to
// ShowStageInfo, where SelectStage passes true.
void Game_MenuScreenControllerC_ShowLatestStage(Game::MenuScreenControllerC* self, const ZentuMethod*)
{
    using namespace stage_map;
    PlayClick();
    Game::GameState::set_CurrentStage(Game::GameState::UnlockedStage());
    OpenReadyPanel(self, false);
}

void Game_MenuScreenControllerC_ToggleTierList(Game::MenuScreenControllerC* self, const ZentuMethod*)
{
    using namespace stage_map;
    PlayClick();
    // The blocker doubles as the open flag: while it is active the list counts as unfolded.
    // CloseTierList must therefore always hide it, or the next tap would fold instead of unfold.
    if (self->tierBlocker->activeInHierarchy())
    {
        self->CloseTierList();
        return;
    }
    SetShown(self->tierBlocker, true);
    MoveTierButtons(self, true);
}

// Also reached through SelectTier and HideTierList. On a list that is already folded it merely
// starts the same move and fade again.
void Game_MenuScreenControllerC_CloseTierList(Game::MenuScreenControllerC* self, const ZentuMethod*)
{
    using namespace stage_map;
    PlayClick();
    SetShown(self->tierBlocker, false);
    MoveTierButtons(self, false);
}

void Game_MenuScreenControllerC_HideTierList(Game::MenuScreenControllerC* self, const ZentuMethod*)
{
    self->CloseTierList();
}
// The five tier buttons each have a handler without arguments, which passes its tier counted from
// 1; SelectTier does the shared work.
void Game_MenuScreenControllerC_SelectTier1(Game::MenuScreenControllerC* self, const ZentuMethod*)
{
    stage_map::SelectTier(self, 1);
}
void Game_MenuScreenControllerC_SelectTier2(Game::MenuScreenControllerC* self, const ZentuMethod*)
{
    stage_map::SelectTier(self, 2);
}
void Game_MenuScreenControllerC_SelectTier3(Game::MenuScreenControllerC* self, const ZentuMethod*)
{
    stage_map::SelectTier(self, 3);
}
void Game_MenuScreenControllerC_SelectTier4(Game::MenuScreenControllerC* self, const ZentuMethod*)
{
    stage_map::SelectTier(self, 4);
}
void Game_MenuScreenControllerC_SelectTier5(Game::MenuScreenControllerC* self, const ZentuMethod*)
{
    stage_map::SelectTier(self, 5);
}
