// Game.BattleScreenController: the battle's experience added to the saved total with one growth roll per
// level gained (0.3 s apart), and the three rewards drawn for the pick boxes and shown in them.
//
// Levels are counted up to the highest level and no further: a gain beyond the end of the highest level adds
// no level-up and no growth.
#include <string>

#include "scripts/game/battle/BattleScreenHelpers.h"
#include "scripts/game/GameRoles.h"
#include "scripts/game/rules/RuleSupport.h"

using namespace game;
using namespace battle_screen;
using zentu::vm::ManagedObject;
using zentu::vm::ZentuMethod;

namespace reward_choice
{
using Screen = Game::BattleScreenController;

// Game data: the pick panel's parts (titles, the kind-3 marker, the boxes "Box1"-"Box3" and in each its
// icon, labels, frame and button), the result panel's part hidden for kind 3, the texts around the numbers
// and the two languages whose unit word stands alone.
constexpr const char* kTitleLabel = "Title";
constexpr const char* kSubtitleLabel = "Subtitle";
constexpr const char* kKind3Marker = "Kind3Mark";
constexpr const char* kResultKind3Child = "Rating";
constexpr const char* kRewardBoxIcon = "Icon";
constexpr const char* kRewardBoxName = "Name";
constexpr const char* kBoxDescription = "Description";
constexpr const char* kBoxExtra = "Extra";
constexpr const char* kBoxFrame = "Frame";
constexpr const char* kKind3TitleKey = "battle.pick.title3";
constexpr const char* kKind3SubtitleKey = "battle.pick.subtitle3";
constexpr const char* kUnitWordKey = "battle.pick.unit";
// The free box's price line (the unit word, then "free" in the player's language) and the paid boxes' (the
// price, then the word of the currency the box is paid in: gold for kind 1, gems for kind 2, the kinds the
// box's confirmation charges): texts of the player's language, not English ones in every language.
constexpr const char* kKind0PriceKey = "battle.pick.free_price";
constexpr const char* kGoldPriceKey = "battle.pick.gold_price";
constexpr const char* kGemPriceKey = "battle.pick.gem_price";
constexpr const char* kFirstSpecialLanguage = "Japanese";
constexpr const char* kSecondSpecialLanguage = "Korean";
constexpr const char* kSecondLanguageSuffix = "";
constexpr const char* kNameSeparator = " x";

int32_t SpanOf(int32_t level) { return Game::LevelTable::Instance()->GetRecord(level).value2; }
int32_t ThresholdOf(int32_t level) { return Game::LevelTable::Instance()->GetRecord(level).threshold; }

// The level-ups of a gain of `gained` points from `start` at `level`: a level is passed at the first point
// that takes the experience inside it above its span (at most one a point), and never past the highest level.
int32_t LevelUpsOf(int64_t start, int64_t gained, int32_t level)
{
    const int32_t maxLevel = Statics_Game_GameState()->MaxLevel;
    int32_t ups = 0;
    int64_t need = SpanOf(level);
    int64_t m = 0;
    while (level < maxLevel)
    {
        // Inside `level` the experience is total - threshold(level - 1) (a level without a row has 0).
        const int64_t base = ThresholdOf(level - 1);
        int64_t at = need + base - start + 1;
        if (at < m + 1)
            at = m + 1;
        if (at > gained)
            break;
        m = at;
        need = SpanOf(level + 1);
        level += 1;
        ups += 1;
    }
    return ups;
}

ManagedObject* Entry(System::Collections::ArrayList* lists, int32_t list, int32_t i)
{
    auto* inner = game::Cast<System::Collections::ArrayList>(lists->get_Item(list));
    return inner->get_Item(i);
}
ManagedString* EntryText(System::Collections::ArrayList* lists, int32_t list, int32_t i)
{
    ManagedObject* o = Entry(lists, list, i);
    return o == nullptr ? Text("") : zentu::gen::Upcast<System::Object>(o)->ToString();
}
int32_t EntryInt(System::Collections::ArrayList* lists, int32_t list, int32_t i)
{
    ManagedObject* o = Entry(lists, list, i);
    return o == nullptr ? 0 : game::rules::ObjectToInt(o);
}
template <typename T>
T* BoxPart(GameObject* box, const char* path)
{
    return zentu::gen::NotNull(Component<T>(ChildAt(box, path)));
}
} // namespace reward_choice

using namespace reward_choice;

bool Game_BattleScreenController_U3CGrantBattleExperienceU3Ec_Iterator_MoveNext(
    Game_BattleScreenController_U3CGrantBattleExperienceU3Ec_Iterator_t* it, const ZentuMethod*)
{
    Screen* self = it->m_This;
    ZENTU_ITERATOR(it);
    {
        const int64_t newTotal = self->experienceAtStart + static_cast<int64_t>(Game::BattleExpGain::GetTotal());
        const int32_t level = Game::PlayerStats::Instance()->LevelFromExperience(self->experienceAtStart);
        Game::GameState::set_Experience(newTotal);
        if (level >= Statics_Game_GameState()->MaxLevel)
            ZENTU_YIELD_BREAK();
        SendBusy(self, true);
        self->grantLevelUps = LevelUpsOf(self->experienceAtStart, newTotal - self->experienceAtStart, level);
        // Every level's growth is rolled and saved in the frame that saves the experience: no save holds the
        // one without the other. The 0.3 s a level stay as the pace of the busy time.
        for (int32_t n = 0; n < self->grantLevelUps; ++n)
            Game::PlayerStats::RollLevelUpGrowth();
        self->grantRolls = 0;
    }
    while (self->grantRolls < self->grantLevelUps)
    {
        self->grantRolls += 1;
        ZENTU_YIELD(Wait(0.3f));
    }
    self->experienceAtStart = Game::GameState::Experience();
    SendBusy(self, false);
    ZENTU_YIELD(nullptr);
    ZENTU_ITERATOR_END();
}

bool Game_BattleScreenController_U3CShowRewardChoicesU3Ec_Iterator_MoveNext(
    Game_BattleScreenController_U3CShowRewardChoicesU3Ec_Iterator_t* it, const ZentuMethod*)
{
    Screen* self = it->m_This;
    ZENTU_ITERATOR(it);
    VornaEngine::PlayerPrefs::Save();
    ZENTU_YIELD(Wait(0.5f));
    {
        GameObject* panel = zentu::gen::NotNull(self->pickBoxPanel);
        const int32_t kind = it->kind;
        if (kind == 3)
        {
            SetShown(zentu::gen::NotNull(FindChild(zentu::gen::NotNull(self->resultPanel), kResultKind3Child)), false);
            SetLabelIfAny(zentu::gen::NotNull(LabelAt(panel, kTitleLabel)), Localised(kKind3TitleKey));
            SetLabelIfAny(zentu::gen::NotNull(LabelAt(panel, kSubtitleLabel)), Localised(kKind3SubtitleKey));
        }
        SetShown(zentu::gen::NotNull(FindChild(panel, kKind3Marker)), kind == 3);
        SetShown(panel, true);
        if (!self->battleEnded && !Game::GameState::FlagA())
            Place(panel, V3{0.0f, 70.0f, 0.0f});
        GameObject* boxes[3];
        for (int32_t i = 0; i < 3; ++i)
            boxes[i] = zentu::gen::NotNull(
                FindChild(panel, (std::string(roles::kPickBoxPrefix) + std::to_string(i + 1)).c_str()));
        System::Collections::ArrayList* lists = Game::RandomPicker::PickGroup(kind);
        for (int32_t i = 0; i < 3; ++i)
        {
            GameObject* box = boxes[i];
            const int32_t k = EntryInt(lists, 2, i);
            ManagedString* icon = EntryText(lists, 0, i);
            BoxPart<Game::AtlasSprite>(box, kRewardBoxIcon)->set_spriteName(icon);
            int32_t amount = EntryInt(lists, 5, i);
            if (k == 0 && SameText(icon, Text(roles::kTieredRewardIcon)))
                amount = amount + Game::GameState::TierLimit() * 1000 - 1000;
            SetLabelIfAny(
                BoxPart<Game::UILabel>(box, kRewardBoxName),
                Concat({Localised(Utf8(EntryText(lists, 1, i)).c_str()), Text(kNameSeparator), GroupedNumber(amount)}));
            Game::UILabel* extra = BoxPart<Game::UILabel>(box, kBoxExtra);
            if (k == 0)
            {
                // The two languages' own tables word the unit as the whole line; a language shown through
                // another's table (one the game has no texts for) gets that table's whole line.
                ManagedString* language = Game::GameState::Language();
                const bool ownTable = SameText(Game::LocalizationManager::CurrentTableName(),
                                               Game::LocalizationManager::TableNameFor(language));
                const bool first = ownTable && SameText(language, Text(kFirstSpecialLanguage));
                const bool second = ownTable && SameText(language, Text(kSecondSpecialLanguage));
                ManagedString* unit = Localised(kUnitWordKey);
                SetLabelIfAny(extra, first    ? unit
                                     : second ? Concat({unit, Text(kSecondLanguageSuffix)})
                                              : LocalisedFormat(kKind0PriceKey, unit));
                if (first || second)
                    extra->set_width(185);
            }
            else if (k == 1)
                SetLabelIfAny(extra, LocalisedFormat(kGoldPriceKey, GroupedNumber(EntryInt(lists, 3, i))));
            else if (k == 2)
                SetLabelIfAny(extra, LocalisedFormat(kGemPriceKey, EntryText(lists, 3, i)));
            else
                SetLabelIfAny(extra, EntryText(lists, 3, i));
            SetLabelIfAny(BoxPart<Game::UILabel>(box, kBoxDescription),
                          Localised(Utf8(EntryText(lists, 7, i)).c_str()));
            BoxPart<Game::AtlasSprite>(box, kBoxFrame)->set_spriteName(EntryText(lists, 4, i));
            BoxPart<Game::ListEntryData>(box, roles::kPickBoxButton)->rowKey = EntryInt(lists, 6, i);
        }
        Fade(panel, 0.4f, 1.0f);
    }
    ZENTU_YIELD(nullptr);
    ZENTU_ITERATOR_END();
}
