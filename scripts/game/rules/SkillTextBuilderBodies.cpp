// Game.SkillTextBuilder.BuildDescription: a skill's name line, description and value line, localised, with
// the main value and cool-down of the skill table. A skill whose form text is the marker shows its value as
// a time.
#include <string>

#include "scripts/game/rules/RuleSupport.h"

using namespace game;
using namespace game::records;
using namespace game::rules;
using zentu::vm::ZentuMethod;

namespace
{
// Game data: the pieces of the three texts and their localisation keys.
constexpr const char* kSkillNameLead = "~ ";
constexpr const char* kSkillNameKeyPrefix = "skill.name.";
constexpr const char* kSkillInfoKeyPrefix = "skill.info.";
constexpr const char* kCooldownLabelKey = "skill.label.cooldown";
// Label A belongs to a value shown with the time unit, label B to a value shown as a bare number.
constexpr const char* kValueLabelKeyA = "skill.label.duration";
constexpr const char* kValueLabelKeyB = "skill.label.power";
constexpr const char* kTimeUnitKey = "skill.unit.seconds";
constexpr const char* kSkillLineStart = "> ";
constexpr const char* kSkillLabelSeparator = ": ";
constexpr const char* kSkillUnitEnd = " / ";
constexpr const char* kSkillCooldownSeparator = " ";
constexpr const char* kSkillValueEnd = " | ";
} // namespace

void Game_SkillTextBuilder_ctor(Game::SkillTextBuilder* self, const ZentuMethod*)
{
    Call_VornaEngine_MonoBehaviour_ctor(self);
}

// The returned array has a fixed order: index 0 is the name line, 1 the description, 2 the value
// line. A caller that reads it by index depends on this order.
zentu::vm::ManagedArray* Game_SkillTextBuilder_BuildDescription_Int32(int32_t skillId_, const ZentuMethod*)
{
    // The decimal id is the tail of both keys, so skill 12 looks up "skill.name.12" and
    // "skill.info.12".
    const std::string id = std::to_string(skillId_);
    ManagedString* name = Localized((kSkillNameKeyPrefix + id).c_str());
    ManagedString* info = Localized((kSkillInfoKeyPrefix + id).c_str());
    const Game::SkillRecord skill = Game::SkillTable::Instance()->GetRecord(skillId_);
    ManagedString* value = Decimal(skill.value2);
    ManagedString* coolDown = Decimal(skill.coolDown);
    ManagedString* cooldownLabel = Localized(kCooldownLabelKey);
    ManagedString* labelB = Localized(kValueLabelKeyB);
    ManagedString* labelA = Localized(kValueLabelKeyA);
    ManagedString* unit = Localized(kTimeUnitKey);
    // The comparison picks the label, the unit after the value and the separator together. With
    // value 5 and cool-down 8 the marker gives "> ", label A, ": 5", unit, " / ", cool-down label,
    // " 8", unit; otherwise it gives "> ", label B, ": 5 | ", cool-down label, " 8", unit. The
    // cool-down carries the unit in both forms.
    ManagedString* line =
        SameText(skill.text1, Text(kEquippedState))
            ? Concat({Text(kSkillLineStart), labelA, Text(kSkillLabelSeparator), value, unit, Text(kSkillUnitEnd),
                      cooldownLabel, Text(kSkillCooldownSeparator), coolDown, unit})
            : Concat({Text(kSkillLineStart), labelB, Text(kSkillLabelSeparator), value, Text(kSkillValueEnd),
                      cooldownLabel, Text(kSkillCooldownSeparator), coolDown, unit});
    zentu::vm::ManagedArray* texts = NewStringArray(3);
    ManagedString** out = ElementsOf<ManagedString*>(texts);
    out[0] = Concat({Text(kSkillNameLead), name});
    out[1] = info;
    out[2] = line;
    return texts;
}
