// The hub menu's stat reset: for 30 gems a character of level 2 or more gets all its level-up stat points
// rolled again. The popup shows the values before and after side by side; the handler checks the price
// and the level before anything changes, takes the gems and fills both columns; the sequence rolls and
// saves the new allocation at once, then counts the after column down to the base values and up to the new
// ones, marks each stat's change and slides the columns apart. The player then keeps the new allocation or
// takes the old one back (both buttons are off while the popup closes, so one choice is made).
#include "scripts/game/menus/HubItemSupport.h"
#include "scripts/game/menus/MenuHubSupport.h"

using namespace game;
using namespace game::menus;
using namespace game::menus::hub_items;
using namespace game::menu_hub;
using zentu::vm::ZentuMethod;

namespace hub_stat_reset
{

// Game data: the popup and its parts, the label children, the texts' keys and fixed pieces.
constexpr const char* kResetPopupPath = "StatReset";
constexpr const char* kResetBeforePath = "Before";
constexpr const char* kResetAfterPath = "After";
constexpr const char* kResetHeaderPath = "Header";
constexpr const char* kResetSummaryPath = "Summary";
constexpr const char* kResetStatsPath = "Stats";
constexpr const char* kResetButtonPath = "Button";
constexpr const char* kResetHeaderLabelPath = "Line";
// The stat group's value and caption children, found first to last; they hold stats 0, 4, 1, 5, 2, 6, 3, 7.
constexpr const char* kResetValueNames[8] = {"Value1", "Value2", "Value3", "Value4",
                                             "Value5", "Value6", "Value7", "Value8"};
constexpr const char* kResetCaptionNames[8] = {"Caption1", "Caption2", "Caption3", "Caption4",
                                               "Caption5", "Caption6", "Caption7", "Caption8"};
// Child i holds stat kResetFoundOrder[i]: Value2 holds stat 4 and Value3 stat 1. Each stat from 0
// to 7 must appear exactly once, or a label field would be left unset.
constexpr int32_t kResetFoundOrder[8] = {0, 4, 1, 5, 2, 6, 3, 7};
constexpr const char* kResetBeforeTitleKey = "menu.statreset.before";
constexpr const char* kResetAfterTitleKey = "menu.statreset.after";
constexpr const char* kResetButtonKey = "menu.statreset.choose";
// The order must match the texts of BuildStatSummaryTexts, because captions and values are paired
// by index.
constexpr const char* kResetSummaryKeys[3] = {"menu.stats.health", "menu.stats.power", "menu.stats.toughness"};
// The stat number behind this prefix starts at 0, unlike the panel's caption keys, which start at
// 1.
constexpr const char* kResetStatKeyPrefix = "menu.statreset.stat";
constexpr const char* kResetCaptionSuffix = ":";
constexpr const char* kResetNoGemsKey = "flow.not_enough_gems";
// This is the text itself and not a key, so it goes through ShowMessageText and not ShowMessage.
constexpr const char* kResetLowLevelText = "Reach level 2 to reset the stats.";
constexpr const char* kResetHeaderPrefix = "Lv.";
constexpr const char* kResetHeaderInfix = "  ";
constexpr const char* kResetGainOpen = " [80ff80]+";
// There is no sign here, as a negative number brings its own minus: a change of -2 reads -2 in
// this colour, while the gain piece has to supply the plus.
constexpr const char* kResetLossOpen = " [ff8080]";
constexpr const char* kResetClose = "[-]";
constexpr const char* kResetNoChange = " [a0a0a0]=[-]";
constexpr const char* kResetKeptKey = "menu.statreset.kept";
constexpr const char* kResetUndoneKey = "menu.statreset.undone";
constexpr int32_t kResetPrice = 30;
constexpr int32_t kResetLowestLevel = 2;
// The values every stat starts from before the level-up gains (the new character's allocation).
constexpr int32_t kResetBase[8] = {10, 10, 10, 40, 10, 10, 10, 10};
// Also the sequence's wait before the buttons come on. The two choices wait 1.0 second before
// hiding the popup, so this must stay below that for the slide to end in view.
constexpr float kResetSlideSeconds = 0.3f;

// The sequence's phases, each followed by its step number.
constexpr int32_t kPhaseDown = 100000;
// A state is the phase plus its step, so 200003 is the third step up. Steps run up to the level,
// which therefore has to stay below 100000 for a count not to run into the next phase.
constexpr int32_t kPhaseUp = 200000;
constexpr int32_t kPhaseGain = 300000;
// The slide and the end are single states without steps.
constexpr int32_t kPhaseSlide = 400000;
constexpr int32_t kPhaseEnd = 400001;

// Points at the controller's fields for one column, not at the objects in them. The same loop can
// thus fill the fields or read what they hold now, for both columns. It owns nothing and is built
// anew where it is needed.
struct ResetColumn
{
    GameObject** column;
    GameObject** header;
    GameObject** summary;
    GameObject** stats;
    VornaEngine::BoxCollider** collider;
    Game::UILabel** title;
    Game::UILabel** buttonLabel;
    Game::UILabel** headerLabel;
    Game::UILabel** summaryValues[3];
    Game::UILabel** summaryCaptions[3];
    // Indexed by stat, not by the order of the children; FindStatResetLabels does the reordering.
    Game::UILabel** statValues[8];
    Game::UILabel** statCaptions[8];
};

// The entries must follow the member order of ResetColumn. Neighbours such as header and summary
// have the same type, so swapping them would compile and put objects into the wrong fields.
ResetColumn BeforeColumn(Controller* c)
{
    return {
        &c->statResetBeforeColumn,
        &c->statResetBeforeHeader,
        &c->statResetBeforeSummary,
        &c->statResetBeforeStats,
        &c->statResetBeforeButtonCollider,
        &c->statResetBeforeTitle,
        &c->statResetBeforeButtonLabel,
        &c->statResetBeforeHeaderLabel,
        {&c->statResetBeforeSummaryValue1, &c->statResetBeforeSummaryValue2, &c->statResetBeforeSummaryValue3},
        {&c->statResetBeforeSummaryCaption1, &c->statResetBeforeSummaryCaption2, &c->statResetBeforeSummaryCaption3},
        {&c->statResetBeforeStatValue0, &c->statResetBeforeStatValue1, &c->statResetBeforeStatValue2,
         &c->statResetBeforeStatValue3, &c->statResetBeforeStatValue4, &c->statResetBeforeStatValue5,
         &c->statResetBeforeStatValue6, &c->statResetBeforeStatValue7},
        {&c->statResetBeforeStatCaption0, &c->statResetBeforeStatCaption1, &c->statResetBeforeStatCaption2,
         &c->statResetBeforeStatCaption3, &c->statResetBeforeStatCaption4, &c->statResetBeforeStatCaption5,
         &c->statResetBeforeStatCaption6, &c->statResetBeforeStatCaption7}};
}
ResetColumn AfterColumn(Controller* c)
{
    return {&c->statResetAfterColumn,
            &c->statResetAfterHeader,
            &c->statResetAfterSummary,
            &c->statResetAfterStats,
            &c->statResetAfterButtonCollider,
            &c->statResetAfterTitle,
            &c->statResetAfterButtonLabel,
            &c->statResetAfterHeaderLabel,
            {&c->statResetAfterSummaryValue1, &c->statResetAfterSummaryValue2, &c->statResetAfterSummaryValue3},
            {&c->statResetAfterSummaryCaption1, &c->statResetAfterSummaryCaption2, &c->statResetAfterSummaryCaption3},
            {&c->statResetAfterStatValue0, &c->statResetAfterStatValue1, &c->statResetAfterStatValue2,
             &c->statResetAfterStatValue3, &c->statResetAfterStatValue4, &c->statResetAfterStatValue5,
             &c->statResetAfterStatValue6, &c->statResetAfterStatValue7},
            {&c->statResetAfterStatCaption0, &c->statResetAfterStatCaption1, &c->statResetAfterStatCaption2,
             &c->statResetAfterStatCaption3, &c->statResetAfterStatCaption4, &c->statResetAfterStatCaption5,
             &c->statResetAfterStatCaption6, &c->statResetAfterStatCaption7}};
}

// Switches both colliders together. They are off from the start of a reset until the sequence's
// last step, and again once a choice is made.
void ResetButtons(Controller* self, bool enabled)
{
    zentu::gen::Upcast<VornaEngine::Collider>(zentu::gen::NotNull(self->statResetBeforeButtonCollider))
        ->set_enabled(enabled);
    zentu::gen::Upcast<VornaEngine::Collider>(zentu::gen::NotNull(self->statResetAfterButtonCollider))
        ->set_enabled(enabled);
}

// Level 12 gives Lv.12, two spaces and the name. The sequence calls it at each count step with
// another level, so the name has to be kept between the steps.
ManagedString* ResetHeader(int32_t level, ManagedString* name)
{
    return Concat({Text(kResetHeaderPrefix), Decimal(level), Text(kResetHeaderInfix), name});
}

// The saved allocation's text: the table's header, one row of the eight values by column name, the footer.
ManagedString* ResetAllocationText(const int32_t (&values)[8])
{
    // Column names are counted from 1, so values[0] goes under ColumnName(1). A value of 14 in a
    // column named X becomes <X>14</X>.
    std::string text = Utf8(Game::GameState::SavedTableHeader()) + "<Row>";
    for (int32_t k = 0; k < 8; ++k)
    {
        const std::string name = Utf8(Game::DataHelper::ColumnName(k + 1));
        text += "<" + name + ">" + std::to_string(values[k]) + "</" + name + ">";
    }
    return Text(text + "</Row>" + Utf8(Game::GameState::SavedTableFooter()));
}
// Both the rolled allocation and the restored one are saved through here, so they are written in
// the same form.
void ResetStore(const int32_t (&values)[8])
{
    zentu::gen::NotNull(Game::GameState::Instance())->StoreSavedTable(ResetAllocationText(values), 100);
}

// Element i of the values from before the reset, an int exactly (a shorter list raises the index error,
// another kind the invalid-cast error).
int32_t ResetOldValue(Controller* self, int32_t i)
{
    // The list keeps the values as boxed objects, so the null and the type have to be checked
    // before the unboxing below reads an int from the object.
    zentu::vm::ManagedObject* value = self->statResetValues->get_Item(i);
    if (value == nullptr)
        zentu::vm::ZentuExceptionRaiseNullReference();
    if (value->klass != zentu::vm::ZentuTypeFromIndex(zentu::gen::kType_System_Int32))
        zentu::vm::ZentuRaiseException(zentu::vm::ZentuExceptionNewInvalidCast("A stat value is not an int."));
    return *static_cast<int32_t*>(zentu::vm::ZentuUnbox(value));
}

// The common start of both choices: the click, both buttons off, both columns back to x 0.
void ResetChoiceStart(Controller* self)
{
    game::flow::PlayClick();
    ResetButtons(self, false);
    // Brings the columns from -240 and 240 back over each other. Each caller then fades out the
    // column that was not chosen, so the chosen one is left in the middle.
    HubSlide(self->statResetAfterColumn, kHubKeyX, 0.0f, kResetSlideSeconds);
    HubSlide(self->statResetBeforeColumn, kHubKeyX, 0.0f, kResetSlideSeconds);
}

} // namespace hub_stat_reset
using namespace hub_stat_reset;

// Finds the popup and the parts of both columns. It has to run before FindStatResetLabels, which
// searches inside the objects stored here, and needs popupRoot to be set.
void Game_MenuScreenControllerB_FindStatResetObjects(Controller* self, const ZentuMethod*)
{
    self->statResetPopup = ChildAt(self->popupRoot, kResetPopupPath);
    const char* paths[2] = {kResetBeforePath, kResetAfterPath};
    ResetColumn columns[2] = {BeforeColumn(self), AfterColumn(self)};
    for (int k = 0; k < 2; ++k)
    {
        // Both columns have children of the same names, so one set of paths serves for both,
        // searched from the column and not from the popup.
        GameObject* column = ChildAt(self->statResetPopup, paths[k]);
        *columns[k].column = column;
        *columns[k].header = ChildAt(column, kResetHeaderPath);
        *columns[k].summary = ChildAt(column, kResetSummaryPath);
        *columns[k].stats = ChildAt(column, kResetStatsPath);
        *columns[k].collider = Component<VornaEngine::BoxCollider>(ChildAt(column, kResetButtonPath));
    }
}

// Finds the labels of both columns through the objects that FindStatResetObjects stored.
// ResetColumn points at the fields, so reading *c.column gives the stored object and writing
// *c.title sets the controller's field.
void Game_MenuScreenControllerB_FindStatResetLabels(Controller* self, const ZentuMethod*)
{
    ResetColumn columns[2] = {BeforeColumn(self), AfterColumn(self)};
    for (ResetColumn& c : columns)
    {
        *c.title = LabelAt(*c.column, game::roles::kCommonLabelChild);
        *c.buttonLabel = LabelAt(ChildAt(*c.column, kResetButtonPath), game::roles::kCommonLabelChild);
        *c.headerLabel = LabelAt(*c.header, kResetHeaderLabelPath);
        // The summary group uses the first three of the same child names, and its children are
        // already in summary order.
        for (int i = 0; i < 3; ++i)
        {
            *c.summaryValues[i] = LabelAt(*c.summary, kResetValueNames[i]);
            *c.summaryCaptions[i] = LabelAt(*c.summary, kResetCaptionNames[i]);
        }
        // For i = 1 the child Value2 is stored as stat 4, and for i = 2 Value3 as stat 1. After
        // this loop the rest of the code can use plain stat indices.
        for (int i = 0; i < 8; ++i)
        {
            *c.statValues[kResetFoundOrder[i]] = LabelAt(*c.stats, kResetValueNames[i]);
            *c.statCaptions[kResetFoundOrder[i]] = LabelAt(*c.stats, kResetCaptionNames[i]);
        }
    }
}

// Writes the fixed texts, the same captions and button text in both columns; only the titles
// differ. The labels must have been found first. Values and headers are written later, when a
// reset starts.
void Game_MenuScreenControllerB_ApplyStatResetTexts(Controller* self, const ZentuMethod*)
{
    SetLabelText(self->statResetBeforeTitle, Localized(kResetBeforeTitleKey));
    SetLabelText(self->statResetAfterTitle, Localized(kResetAfterTitleKey));
    SetLabelText(self->statResetBeforeButtonLabel, Localized(kResetButtonKey));
    SetLabelText(self->statResetAfterButtonLabel, Localized(kResetButtonKey));
    ResetColumn columns[2] = {BeforeColumn(self), AfterColumn(self)};
    for (ResetColumn& c : columns)
    {
        for (int i = 0; i < 3; ++i)
            SetLabelText(*c.summaryCaptions[i], Concat({Localized(kResetSummaryKeys[i]), Text(kResetCaptionSuffix)}));
        for (int s = 0; s < 8; ++s)
            SetLabelText(*c.statCaptions[s],
                         Concat({Localized(Numbered(kResetStatKeyPrefix, s).c_str()), Text(kResetCaptionSuffix)}));
    }
}

// Checks, takes the price, records the old values, fills the popup and starts the sequence. The
// gems are checked before the level, so a level 1 character with 10 gems sees the gem message.
// Both refusals return before anything but the click has happened.
void Game_MenuScreenControllerB_OnStatResetButton(Controller* self, const ZentuMethod*)
{
    game::flow::PlayClick();
    const int32_t level = Stats()->LevelFromExperience(Game::GameState::Experience());
    if (Game::GameState::Gems() < kResetPrice)
    {
        ShowMessage(self, kResetNoGemsKey);
        return;
    }
    if (level < kResetLowestLevel)
    {
        ShowMessageText(self, Text(kResetLowLevelText));
        return;
    }
    // The buttons stay off until the sequence's last step, so no choice can be made while the
    // values are still counting.
    ResetButtons(self, false);
    // Both columns start at the same place with only the after column visible. The before column
    // appears later, when it slides out from there.
    HubSetLocalPosition(self->statResetBeforeColumn, 0.0f, 0.0f, 0.0f);
    HubSetLocalPosition(self->statResetAfterColumn, 0.0f, 0.0f, 0.0f);
    HubSetPanelAlpha(self->statResetAfterColumn, 1.0f);
    HubSetPanelAlpha(self->statResetBeforeColumn, 0.0f);
    CallVirtual_Game_RectBase_set_alpha_Single(
        zentu::gen::Upcast<Game::RectBase>(zentu::gen::NotNull(self->sidePanelCContent)), 0.0f);
    SetShown(GameObjectOf(self->sidePanelCContent), false);
    // Exactly 30 gems pass the check above and leave 0. Taking the old allocation back later does
    // not return them.
    Game::GameState::set_Gems(Game::GameState::Gems() - kResetPrice);
    self->RefreshGemsLabel();

    // The old values are copied before the sequence starts, because its first step overwrites the
    // saved ones. This list is what the change marks compare with and what RevertStatReset saves
    // again.
    System_Collections_Generic_List_1_Int32_t* values = zentu::gen::NotNull(Game::DataHelper::LoadModeTable());
    System::Collections::ArrayList* kept = zentu::gen::NotNull(self->statResetValues);
    kept->Clear();
    const int32_t count = Call_System_Collections_Generic_List_1_Int32_get_Count(values);
    for (int32_t i = 0; i < count; ++i)
        kept->Add(BoxInt(Call_System_Collections_Generic_List_1_Int32_get_Item_Int32(values, i)));
    // Built before the roll, so both columns start with the old summary. The before column keeps
    // it, and the sequence replaces only the after column's.
    ManagedString* summary[3] = {};
    Game::MenuScreenControllerB::BuildStatSummaryTexts(&summary[0], &summary[1], &summary[2]);
    // Kept on the controller because the sequence rebuilds the header at every count step.
    self->playerNameText = Game::GameState::TextA();
    int32_t stats[8] = {};
    for (int32_t i = 0; i < 8; ++i)
        stats[i] = ResetOldValue(self, i);

    ResetColumn columns[2] = {BeforeColumn(self), AfterColumn(self)};
    for (ResetColumn& c : columns)
    {
        SetLabelText(*c.headerLabel, ResetHeader(level, self->playerNameText));
        for (int i = 0; i < 3; ++i)
            SetLabelText(*c.summaryValues[i], summary[i]);
        for (int s = 0; s < 8; ++s)
            SetLabelText(*c.statValues[s], Decimal(stats[s]));
    }
    SetShown(self->statResetPopup, true);
    // The eight old values become the iterator's own counters, which the sequence changes as it
    // counts; the copy in statResetValues stays as it is.
    Call_VornaEngine_MonoBehaviour_StartCoroutine_System_Collections_IEnumerator(
        self, AsObject(self->PlayStatResetSequence(level, stats[0], stats[1], stats[2], stats[3], stats[4], stats[5],
                                                   stats[6], stats[7])));
}

// Runs one step per call and returns at each wait with the next state. Locals are lost between
// calls, so what must last is kept in the iterator's s0 to s7 and in the controller's
// statResetNewValues. Some phases set the local state and fall through, so one call can end a
// phase and do the first step of the next.
bool Game_MenuScreenControllerB_U3CPlayStatResetSequenceU3Ec_Iterator_MoveNext(
    Game_MenuScreenControllerB_U3CPlayStatResetSequenceU3Ec_Iterator_t* it, const ZentuMethod*)
{
    Controller* self = it->m_This;
    // Pointers to the iterator's fields, so counting through them survives the waits.
    int32_t* shown[8] = {&it->s0, &it->s1, &it->s2, &it->s3, &it->s4, &it->s5, &it->s6, &it->s7};
    const int32_t level = it->level;
    int32_t state = it->m_State;
    if (state == 0)
    {
        zentu::vm::ManagedArray* gains = zentu::gen::NotNull(Game::PlayerStats::RollLevelStatGains(level));
        zentu::vm::ManagedArray* target = NewArray(zentu::gen::kType_System_Int32, 8);
        int32_t values[8] = {};
        // The new value is the rolled gain on top of the base: a gain of 6 makes 46 for stat 3,
        // whose base is 40, and 16 for the others.
        for (int32_t i = 0; i < 8; ++i)
            At<int32_t>(target, i) = values[i] = At<int32_t>(gains, i) + kResetBase[i];
        self->statResetNewValues = reinterpret_cast<decltype(self->statResetNewValues)>(target);
        // Saved before the first count step, so the animation only shows a result that already
        // stands. Accepting therefore has nothing to save.
        ResetStore(values);
        state = kPhaseDown + 1;
    }
    // Read again on every call, because the local from the rolling step is gone after a wait.
    zentu::vm::ManagedArray* target =
        reinterpret_cast<zentu::vm::ManagedArray*>(zentu::gen::NotNull(self->statResetNewValues));
    if (state > kPhaseDown && state < kPhaseUp)
    {
        const int32_t counter = state - kPhaseDown;
        // The counter runs from 1 to level - 1. At level 5 the header shows 4, 3, 2, 1, and the
        // call with counter 5 leaves the phase.
        if (counter < level)
        {
            SetLabelText(self->statResetAfterHeaderLabel, ResetHeader(level - counter, self->playerNameText));
            // Each stat above its base drops by one per step and then rests. At level 5 a stat of
            // 13 with base 10 shows 12, 11, 10 and stays there. There are level - 1 steps, so a
            // stat reaches its base only if it is no more than that above it.
            for (int32_t i = 0; i < 8; ++i)
                if (kResetBase[i] < *shown[i])
                    SetLabelText(self->GetStatValueLabel(i), Decimal(--*shown[i]));
            return zentu::gen::Yield(it, state + 1, Wait(0.02f));
        }
        return zentu::gen::Yield(it, kPhaseUp + 1, Wait(1.0f));
    }
    if (state > kPhaseUp && state < kPhaseGain)
    {
        const int32_t counter = state - kPhaseUp;
        if (counter < level)
        {
            // Counts the header from 2 up to the full level, the mirror of the way down: at level
            // 5 it shows 2, 3, 4, 5.
            SetLabelText(self->statResetAfterHeaderLabel, ResetHeader(counter + 1, self->playerNameText));
            // Stats climb by one per step and stop at their new value; one that is already there
            // is not touched.
            for (int32_t i = 0; i < 8; ++i)
                if (*shown[i] < At<int32_t>(target, i))
                    SetLabelText(self->GetStatValueLabel(i), Decimal(++*shown[i]));
            return zentu::gen::Yield(it, state + 1, Wait(0.04f));
        }
        // Comes after the new allocation was saved and before the panel and the summary texts are
        // rebuilt further down. The state then falls through to the first mark in the same call.
        Game::CharacterData::Refresh();
        state = kPhaseGain;
    }
    // The lower bound is included because the steps of this phase are the stat indices, which
    // start at 0; the count phases start at 1.
    if (state >= kPhaseGain && state < kPhaseSlide)
    {
        const int32_t i = state - kPhaseGain;
        if (i < 8)
        {
            // Compares the new value with the recorded old one, not with the counter on screen: 14
            // after 11 gives +3.
            const int32_t diff = At<int32_t>(target, i) - ResetOldValue(self, i);
            Game::UILabel* label = zentu::gen::NotNull(self->GetStatValueLabel(i));
            ManagedString* mark = diff > 0    ? Concat({Text(kResetGainOpen), Decimal(diff), Text(kResetClose)})
                                  : diff == 0 ? Text(kResetNoChange)
                                              : Concat({Text(kResetLossOpen), Decimal(diff), Text(kResetClose)});
            // The mark is added to the text already in the label, so each stat may pass here only
            // once per reset; a second pass would add a second mark.
            SetLabelText(label, Concat({label->text(), mark}));
            return zentu::gen::Yield(it, state + 1, Wait(0.1f));
        }
        // Reached with i = 8, after the last mark. The panel and the after column's summary change
        // together here, and the before column keeps the old summary for comparison.
        self->RefreshStatPanel();
        ManagedString* summary[3] = {};
        Game::MenuScreenControllerB::BuildStatSummaryTexts(&summary[0], &summary[1], &summary[2]);
        SetLabelText(self->statResetAfterSummaryValue1, summary[0]);
        SetLabelText(self->statResetAfterSummaryValue2, summary[1]);
        SetLabelText(self->statResetAfterSummaryValue3, summary[2]);
        return zentu::gen::Yield(it, kPhaseSlide, Wait(0.8f));
    }
    if (state == kPhaseSlide)
    {
        // The after column goes left and the before column right, fading in on the way from the
        // zero alpha set at the start.
        HubSlide(self->statResetAfterColumn, kHubKeyX, -240.0f, kResetSlideSeconds);
        HubSlide(self->statResetBeforeColumn, kHubKeyX, 240.0f, kResetSlideSeconds);
        FadeTo(self->statResetBeforeColumn, kResetSlideSeconds, 1.0f);
        return zentu::gen::Yield(it, kPhaseEnd, Wait(kResetSlideSeconds));
    }
    // The wait before this state is as long as the slide, so the buttons come on when the columns
    // have reached their places.
    if (state == kPhaseEnd)
        ResetButtons(self, true);
    return zentu::gen::Finish(it);
}

// Keeps the new allocation. The sequence has already saved it and refreshed the panel, so only the
// popup is closed here and the message shown.
bool Game_MenuScreenControllerB_U3CAcceptStatResetU3Ec_Iterator_MoveNext(
    Game_MenuScreenControllerB_U3CAcceptStatResetU3Ec_Iterator_t* it, const ZentuMethod*)
{
    Controller* self = it->m_This;
    ZENTU_ITERATOR(it);
    ResetChoiceStart(self);
    FadeTo(self->statResetBeforeColumn, kResetSlideSeconds, 0.0f);
    // Longer than the slide and the fade, so the chosen column is seen alone in the middle before
    // the popup goes.
    ZENTU_YIELD(Wait(1.0f));
    SetShown(self->statResetPopup, false);
    ShowMessage(self, kResetKeptKey);
    ZENTU_YIELD(nullptr);
    ZENTU_ITERATOR_END();
}

// Puts the old allocation back: it is saved in the first step, and the character data and the
// panel are refreshed after the wait.
bool Game_MenuScreenControllerB_U3CRevertStatResetU3Ec_Iterator_MoveNext(
    Game_MenuScreenControllerB_U3CRevertStatResetU3Ec_Iterator_t* it, const ZentuMethod*)
{
    Controller* self = it->m_This;
    ZENTU_ITERATOR(it);
    {
        ResetChoiceStart(self);
        FadeTo(self->statResetAfterColumn, kResetSlideSeconds, 0.0f);
        // Rebuilt from the recorded list, since the sequence has replaced the saved values and
        // counted its own copies away from them.
        int32_t old[8] = {};
        for (int32_t i = 0; i < 8; ++i)
            old[i] = ResetOldValue(self, i);
        // Saved before the wait, so the choice stands as soon as the button is pressed and does
        // not depend on the closing animation.
        ResetStore(old);
    }
    ZENTU_YIELD(Wait(1.0f));
    // Must come before RefreshStatPanel, which reads its bonuses from CharacterData; the other way
    // round the panel would be drawn from what was there before the refresh.
    Game::CharacterData::Refresh();
    self->RefreshStatPanel();
    SetShown(self->statResetPopup, false);
    ShowMessage(self, kResetUndoneKey);
    ZENTU_YIELD(nullptr);
    ZENTU_ITERATOR_END();
}
