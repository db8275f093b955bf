// What the hub menu's item actions share (the detail's lock, upgrade, equip and tooltip, the upgrade
// transfer, the option re-roll and the comparison panel): the scene flow's busy and show-message calls,
// waits, the detail's children, the item name with its level in the grade colour, the four skill slots
// and the run guard that keeps a second tap from starting a paid action while one runs.
#pragma once

#include "scripts/game/menus/HubCaptionSupport.h"
#include "scripts/game/menus/HubItemSupport.h"
#include "scripts/game/menus/MenuHubSupport.h"
#include "scripts/game/menus/StageItemSupport.h"

namespace game::menus::hub_actions
{

using namespace game::menus::hub_items;

// Game data: the detail body's children the actions switch.
inline constexpr const char* kLockIconPath = "LockButton/Icon";
inline constexpr const char* kLockObjectPath = "LockMarker";
inline constexpr const char* kEquippedMarkerPath = "EquippedMarker";
inline constexpr const char* kHighGradePath = "HighGradeMarker";
inline constexpr const char* kLockedSprite = "lock_on";
inline constexpr const char* kUnlockedSprite = "lock_off";
// Game data: a skill slot's icon is the slot prefix, its number 1-4 and the suffix; a skill without an
// icon (the empty record of skill 0) or with the no-skill name is no skill.
inline constexpr const char* kSkillPrefix = "Skills/Skill";
inline constexpr const char* kSkillSuffix = "/Icon";
inline constexpr const char* kSkillListPath = "Skills";
inline constexpr const char* kNoSkill = "";
// Game data: the grade frame's sprite prefix (followed by the grade), a caption's separator, the item
// type's key prefix (followed by the type index) and the grade names' key prefix.
inline constexpr const char* kGradeFramePrefix = "frame_";
inline constexpr const char* kSeparator = ": ";
inline constexpr const char* kTypeKeyPrefix = "hubitem.type.";
inline constexpr const char* kGradeNamePrefix = "item.grade.";
inline constexpr const char* kNumberFormat = "{0}";

inline void Busy(Controller* self, bool on)
{
    Call_VornaEngine_GameObject_SendMessage_String_Object(zentu::gen::NotNull(self->sceneFlowObject),
                                                          Text(hub_captions_shared::kBusyMessage), BoxBool(on));
}
inline void Show(Controller* self, ManagedString* text)
{
    Call_VornaEngine_GameObject_SendMessage_String_Object(zentu::gen::NotNull(self->sceneFlowObject),
                                                          Text(kNoticeMessage), AsObject(text));
}

inline GameObject* BodyChild(Controller* self, const char* path) { return ChildAt(self->itemDetailBody, path); }

// The parent object of a child (the skill slot that holds an icon).
inline GameObject* ParentObject(GameObject* child)
{
    return zentu::gen::Upcast<VornaEngine::Component>(child->transform()->parent())->gameObject();
}

// The saved table of an inventory tab: 0-2 the equipment tables of kinds 1-3, 3 the stacks (kind 9); null
// for another tab.
inline System::Collections::Hashtable* TableOfTab(int32_t tab)
{
    switch (tab)
    {
    case 0:
        return Game::GameState::GetCachedTableKind1();
    case 1:
        return Game::GameState::GetCachedTableKind2();
    case 2:
        return Game::GameState::GetCachedTableKind3();
    case 3:
        return Game::GameState::GetCachedTableKind9();
    default:
        return nullptr;
    }
}

// Runs `visit` on every row of the table in its enumeration order, the enumeration closed also when a
// row raises.
template <typename Visit>
inline void ForEachRow(System::Collections::Hashtable* table, Visit visit)
{
    auto* rows = zentu::gen::Upcast<zentu::vm::ManagedObject>(table->GetEnumerator());
    auto close = [rows]
    {
        if (auto* disposable = IsInst_System_IDisposable(rows))
            CallInterface_System_IDisposable_Dispose(zentu::gen::Upcast<zentu::vm::ManagedObject>(disposable));
    };
    try
    {
        while (CallInterface_System_Collections_IEnumerator_MoveNext(rows))
            visit(zentu::gen::NotNull(
                Cast_Game_TableRecord(CallInterface_System_Collections_IDictionaryEnumerator_get_Value(rows))));
    }
    catch (...)
    {
        close();
        throw;
    }
    close();
}

// A clone of the template at the origin, shown, under `parent` at scale 1 and its origin (null when the
// clone is not a game object).
inline GameObject* CloneUnder(GameObject* templ, VornaEngine::Transform* parent)
{
    GameObject* entry = IsInst_VornaEngine_GameObject(
        Call_VornaEngine_Object_Instantiate_VornaEngine_Object_VornaEngine_Vector3_VornaEngine_Quaternion(
            zentu::gen::Upcast<VornaEngine::Object>(zentu::gen::NotNull(templ)), VornaEngine::Vector3{0, 0, 0},
            VornaEngine::Quaternion::identity()));
    SetShown(entry, true);
    VornaEngine::Transform* t = entry->transform();
    t->set_parent(parent);
    t->set_localScale(VornaEngine::Vector3{1, 1, 1});
    t->set_localPosition(VornaEngine::Vector3{0, 0, 0});
    return entry;
}

// The name label: the item's name and its level ("+<level>", nothing below 1) in the grade colour.
inline void SetNameWithLevel(Game::UILabel* label, int32_t itemId, ManagedString* name, int32_t level)
{
    game::SetLabelText(label, Concat({name, Game::TableQuery::PrefixPositiveNumber(BoxInt(level))}));
    SetWidgetColor(label, Stats()->GetItemGradeColor(itemId));
}

// The four skill slots under `panel` from the owned row's skill ids: a slot without a skill hides its
// parent object; the others show it and the skill's icon (and, with `keepIds`, note the id in the slot's
// `SkillSlotData`). The skill group shows while the first id is not 0.
inline void FillSkillSlots(GameObject* panel, int32_t itemId, int32_t rowKey, bool keepIds)
{
    zentu::vm::ManagedArray* skills = zentu::gen::NotNull(Game::TableQuery::FindTableKind1Row(itemId, rowKey));
    Game::SkillTable* table = zentu::gen::NotNull(Game::SkillTable::Instance());
    for (int32_t i = 0; i < 4; ++i)
    {
        const Game::SkillRecord skill = table->GetRecord(At<int32_t>(skills, i));
        GameObject* icon = ChildAt(panel, Numbered(kSkillPrefix, i + 1, kSkillSuffix).c_str());
        GameObject* holder = ParentObject(icon);
        if (IsNullOrEmpty(skill.icon) || SameText(skill.icon, Text(kNoSkill)))
        {
            SetShown(holder, false);
            continue;
        }
        SetShown(holder, true);
        if (keepIds)
            zentu::gen::NotNull(Component<Game::SkillSlotData>(holder))->skillId = skill.skillId;
        SetSpriteName(icon, skill.icon);
    }
    SetShown(ChildAt(panel, kSkillListPath), At<int32_t>(skills, 0) != 0);
}

// Game data: the category captions' keys and the category-1 sub-icon's prefix (followed by its number).
inline constexpr const char* kCategory1Key = "menu.item.attack";
inline constexpr const char* kCategory23Key = "menu.item.defence";
inline constexpr const char* kCategory45Key = "menu.item.bonus";
inline constexpr const char* kSubIconPrefix = game::roles::kItemSubIconPrefix;

// The category caption and the sub-icon by the item's category: 1 the first caption with the sub-icon
// shown, 2-3 and 4-5 the second and third without it; another category leaves the caption as it is.
inline void ShowCategoryCaption(Game::UILabel* caption, GameObject* subIcon, const Game::ItemRecord& record)
{
    switch (record.categoryCode)
    {
    case 1:
        game::SetLabelText(caption, Localized(kCategory1Key));
        SetShown(subIcon, true);
        SetSpriteName(subIcon, Text(Numbered(kSubIconPrefix, record.spriteNumber)));
        break;
    case 2:
    case 3:
        game::SetLabelText(caption, Localized(kCategory23Key));
        SetShown(subIcon, false);
        break;
    case 4:
    case 5:
        game::SetLabelText(caption, Localized(kCategory45Key));
        SetShown(subIcon, false);
        break;
    default:
        SetShown(subIcon, false);
        break;
    }
}

} // namespace game::menus::hub_actions
