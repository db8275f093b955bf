// The hub menu's item detail panel and its side panel: the selected owned item's name with its level in the
// grade colour, icon, options, first stat, category caption, four skills, main stat, value, required
// level, grade, upgrade limit, lock and equipped state; an item that is not equipped moves aside for the
// comparison panel. The side panel slides open and closed (a coroutine) and is closed at once by every fill.
#include "scripts/game/menus/HubItemSupport.h"

using namespace game;
using namespace game::menus;
using namespace game::menus::hub_items;
using zentu::vm::ManagedObject;
using zentu::vm::ZentuMethod;

namespace hub_item_detail
{

// Game data: the children of the detail body.
constexpr const char* kNamePath = "Name";
constexpr const char* kIconPath = "Icon";
constexpr const char* kSubIconPath = "Icon/SubIcon";
constexpr const char* kOptionPath = "Options";
constexpr const char* kStatValuePath = "StatValue";
constexpr const char* kStatCaptionPath = "StatCaption";
constexpr const char* kValuePath = "Value";
constexpr const char* kMainStatPath = "MainStat";
constexpr const char* kLimitPath = "Limit";
constexpr const char* kRequiredPath = "RequiredLevel";
constexpr const char* kGradePath = "Grade";
constexpr const char* kUpgradeButtonPath = "UpgradeButton";
constexpr const char* kEquippedMarkerPath = "EquippedMarker";
constexpr const char* kHighGradePath = "HighGradeMarker";
constexpr const char* kLockIconPath = "LockButton/Icon";
constexpr const char* kLockObjectPath = "LockMarker";
constexpr const char* kSkillListPath = "Skills";
constexpr const char* kSkillPrefix = "Skills/Skill";
constexpr const char* kSkillSuffix = "/Icon";

// Game data: the texts' keys and fixed pieces.
constexpr const char* kNumberFormat = "{0}";
constexpr const char* kSubIconPrefix = "attr_";
constexpr const char* kCategory1Key = "menu.item.attack";
constexpr const char* kCategory23Key = "menu.item.defence";
constexpr const char* kCategory45Key = "menu.item.bonus";
constexpr const char* kNoSkill = "";
constexpr const char* kRequiredKey = "menu.item.required_level";
constexpr const char* kSeparator = ": ";
constexpr const char* kGradeKey = "menu.item.grade";
constexpr const char* kGradeNamePrefix = "item.grade.";
constexpr const char* kLimitKey = "menu.item.limit";
constexpr const char* kMaximumKey = "menu.item.max";
constexpr const char* kLimitReachedKey = "menu.item.limit_reached";
constexpr const char* kLockedSprite = "lock_on";
constexpr const char* kUnlockedSprite = "lock_off";
constexpr const char* kToggleKey = "menu.item.more";
constexpr const char* kOpenSuffix = " \xe2\x96\xb2";
constexpr const char* kClosedSuffix = " \xe2\x96\xbc";
constexpr const char* kSideEase = "easeOutQuad";
constexpr float kSideSeconds = 0.3f;
constexpr float kClosedY = 180.0f;
constexpr float kOpenYA = 102.0f;
constexpr float kOpenYB = -36.0f;
constexpr float kSideX = 242.0f;

GameObject* BodyChild(Controller* self, const char* path) { return ChildAt(self->itemDetailBody, path); }
Game_UILabel_t* BodyLabel(Controller* self, const char* path) { return LabelAt(self->itemDetailBody, path); }
ManagedString* Number(int32_t value) { return NumberText(kNumberFormat, BoxInt(value)); }

void SetLocalPosition(GameObject* holder, float x, float y)
{
    Call_VornaEngine_Transform_set_localPosition_VornaEngine_Vector3(Call_VornaEngine_GameObject_get_transform(zentu::gen::NotNull(holder)),
                                                                    VornaEngine_Vector3_t{x, y, 0.0f});
}

void MoveSideChild(GameObject* target, float y)
{
    zentu::vm::ManagedArray* pairs = NewArray(zentu::gen::kType_System_Object, 8);
    At<ManagedObject*>(pairs, 0) = AsObject(Text(roles::kTweenYKey));
    At<ManagedObject*>(pairs, 1) = BoxFloat(y);
    At<ManagedObject*>(pairs, 2) = AsObject(Text(roles::kTweenLocalKey));
    At<ManagedObject*>(pairs, 3) = BoxBool(true);
    At<ManagedObject*>(pairs, 4) = AsObject(Text(roles::kTweenEaseKey));
    At<ManagedObject*>(pairs, 5) = AsObject(Text(kSideEase));
    At<ManagedObject*>(pairs, 6) = AsObject(Text(roles::kTweenTimeKey));
    At<ManagedObject*>(pairs, 7) = BoxFloat(kSideSeconds);
    Call_Game_TweenDriver_MoveTo_VornaEngine_GameObject_System_Collections_Hashtable(target, Call_Game_TweenDriver_MakeTweenArgs_ObjectArray(pairs));
}

void SetToggleCaption(Controller* self, const char* suffix)
{
    game::flow::SetLabel(self->itemDetailBodyCaption3, Concat({Localized(kToggleKey), Text(suffix)}));
}

void FillSkills(Controller* self)
{
    zentu::vm::ManagedArray* skills = zentu::gen::NotNull(Call_Game_TableQuery_FindTableKind1Row_Int32_Int32(self->selectedItemId, self->selectedItemRow));
    Game_SkillTable_t* table = zentu::gen::NotNull(Call_Game_SkillTable_get_Instance());
    for (int32_t i = 0; i < 4; ++i)
    {
        const Game_SkillRecord_t skill = Call_Game_SkillTable_GetRecord_Int32(table, At<int32_t>(skills, i));
        GameObject* iconObject = BodyChild(self, Numbered(kSkillPrefix, i + 1, kSkillSuffix).c_str());
        Game_AtlasSprite_t* icon = zentu::gen::NotNull(SpriteOn(iconObject));
        GameObject* holder = Call_VornaEngine_Component_get_gameObject(zentu::gen::NotNull(reinterpret_cast<VornaEngine_Component_t*>(
            Call_VornaEngine_Transform_get_parent(Call_VornaEngine_GameObject_get_transform(iconObject)))));
        if (IsNullOrEmpty(skill.icon) || SameText(skill.icon, Text(kNoSkill)))
        {
            SetShown(holder, false);
            continue;
        }
        SetShown(holder, true);
        zentu::gen::NotNull(PartOf<Game_SkillSlotData_t>(holder, zentu::gen::kType_Game_SkillSlotData))->skillId = skill.skillId;
        Call_Game_AtlasSprite_set_spriteName_String(icon, skill.icon);
    }
    SetShown(BodyChild(self, kSkillListPath), At<int32_t>(skills, 0) != 0);
}

} // namespace hub_item_detail
using namespace hub_item_detail;

void Game_MenuScreenControllerB_CloseSidePanelNow(Controller* self, const ZentuMethod*)
{
    self->sidePanelOpen = false;
    SetToggleCaption(self, kClosedSuffix);
    SetLocalPosition(self->sidePanelAChildA, kSideX, kClosedY);
    SetLocalPosition(self->sidePanelAChildB, kSideX, kClosedY);
}

void Game_MenuScreenControllerB_RefreshItemDetail(Controller* self, const ZentuMethod*)
{
    Call_Game_MenuScreenControllerB_CloseSidePanelNow(self);
    const Game_ItemRecord_t record = ItemRecordOf(self->selectedItemId);
    game::flow::SetLabel(BodyLabel(self, kOptionPath), Call_Game_RewardRoller_BuildResultText_String_Int32(Decimal(self->selectedItemRow), self->selectedItemId));
    SetSpriteName(BodyChild(self, kIconPath), record.icon);
    System_Collections_ArrayList_t* stats = Call_Game_PlayerStats_GetItemStatList_Int32_Int32(Stats(), self->selectedItemRow, self->selectedItemId);
    game::flow::SetLabel(BodyLabel(self, kStatValuePath),
                         NumberText(kNumberFormat, CallVirtual_System_Collections_ArrayList_get_Item_Int32(zentu::gen::NotNull(stats), 0)));

    Game_UILabel_t* caption = BodyLabel(self, kStatCaptionPath);
    GameObject* subIcon = BodyChild(self, kSubIconPath);
    switch (record.categoryCode)
    {
    case 1:
        game::flow::SetLabel(caption, Localized(kCategory1Key));
        SetShown(subIcon, true);
        SetSpriteName(subIcon, Text(Numbered(kSubIconPrefix, record.spriteNumber)));
        break;
    case 2:
    case 3:
        game::flow::SetLabel(caption, Localized(kCategory23Key));
        SetShown(subIcon, false);
        break;
    case 4:
    case 5:
        game::flow::SetLabel(caption, Localized(kCategory45Key));
        SetShown(subIcon, false);
        break;
    default: SetShown(subIcon, false); break;
    }

    FillSkills(self);

    const int32_t base = record.valuePerLevel;
    const int32_t main = base + Call_Game_PlayerStats_Multiply_Int32_Int32(Stats(), base, self->selectedItemLevel);
    self->itemDetailNumber = main;
    Game_UILabel_t* mainStat = BodyLabel(self, kMainStatPath);
    game::flow::SetLabel(mainStat, Concat({Text(kHighlightB), Number(main), Text(kHighlightEnd)}));
    Call_VornaEngine_Collider_set_enabled_Boolean(
        zentu::gen::NotNull(PartOf<VornaEngine_Collider_t>(BodyChild(self, kUpgradeButtonPath), zentu::gen::kType_VornaEngine_Collider)), true);
    game::flow::SetLabel(BodyLabel(self, kValuePath),
                         Concat({Text(kHighlightA), Number(Call_Game_PlayerStats_ComputeItemValue_Int32_Int32(Stats(), self->selectedItemId, self->selectedItemLevel)),
                                 Text(kHighlightEnd)}));
    game::flow::SetLabel(BodyLabel(self, kRequiredPath), Concat({Localized(kRequiredKey), Text(kSeparator), Decimal(record.panelNumber)}));
    game::flow::SetLabel(BodyLabel(self, kGradePath),
                         Concat({Localized(kGradeKey), Text(kSeparator), Localized(Numbered(kGradeNamePrefix, record.grade).c_str())}));

    self->itemDetailFlag = false;
    Game_UILabel_t* limitLabel = BodyLabel(self, kLimitPath);
    game::flow::SetLabel(limitLabel, Localized(kLimitKey));
    const int32_t limit = Call_Game_TableQuery_GetOwnedItemScore_Int32_Int32_Int32(record.grade, self->selectedItemRow, self->selectedItemId);
    if (self->selectedItemLevel >= limit)
    {
        game::flow::SetLabel(mainStat, Localized(kMaximumKey));
        game::flow::SetLabel(limitLabel, Localized(kLimitReachedKey));
        self->itemDetailFlag = true;
    }

    Game_UILabel_t* name = BodyLabel(self, kNamePath);
    game::flow::SetLabel(name, Concat({record.name, Call_Game_TableQuery_PrefixPositiveNumber_Object(BoxInt(self->selectedItemLevel))}));
    SetWidgetColor(name, Call_Game_PlayerStats_GetItemGradeColor_Int32(Stats(), self->selectedItemId));

    GameObject* highGrade = BodyChild(self, kHighGradePath);
    SetShown(highGrade, false);
    const bool locked = Call_Game_TableQuery_GetOwnedItemFlag_Int32_Int32(self->selectedItemRow, self->selectedItemId);
    SetSpriteName(BodyChild(self, kLockIconPath), Text(locked ? kLockedSprite : kUnlockedSprite));
    GameObject* lockObject = BodyChild(self, kLockObjectPath);
    SetShown(lockObject, locked);

    GameObject* equippedMarker = BodyChild(self, kEquippedMarkerPath);
    if (IsFlagSet(self->selectedItemMark))
    {
        SetShown(equippedMarker, true);
        SetShown(lockObject, false);
        SetShown(self->itemDetailExtra, false);
        SetLocalPosition(self->itemDetailBody, 0.0f, 0.0f);
        SetShown(highGrade, record.grade >= 4);
    }
    else
    {
        SetShown(equippedMarker, false);
        SetShown(self->itemDetailExtra, true);
        SetLocalPosition(self->itemDetailBody, 224.0f, 0.0f);
        SetLocalPosition(self->itemDetailExtra, -266.0f, 0.0f);
        Call_Game_MenuScreenControllerB_ShowEquippedComparison_Int32(self, record.categoryCode);
    }
    SetShown(self->itemDetailPanel, true);
}

// The comparison panel belongs to a later feature; until it lands the panel keeps what the scene holds.
void Game_MenuScreenControllerB_ShowEquippedComparison_Int32(Controller*, int32_t, const ZentuMethod*) {}

bool Game_MenuScreenControllerB_U3CToggleSidePanelU3Ec_Iterator4_MoveNext(Game_MenuScreenControllerB_U3CToggleSidePanelU3Ec_Iterator4_t* it,
                                                                          const ZentuMethod*)
{
    Controller* self = it->m_This;
    switch (it->m_State)
    {
    case 0:
        game::flow::PlayClick();
        if (self->sidePanelOpen)
        {
            self->sidePanelOpen = false;
            SetToggleCaption(self, kClosedSuffix);
            Call_Game_TweenAlpha_Begin_VornaEngine_GameObject_Single_Single(self->sidePanelA, kSideSeconds, 0.0f);
            MoveSideChild(self->sidePanelAChildA, kClosedY);
            MoveSideChild(self->sidePanelAChildB, kClosedY);
        }
        else
        {
            self->sidePanelOpen = true;
            SetToggleCaption(self, kOpenSuffix);
            Call_Game_TweenAlpha_Begin_VornaEngine_GameObject_Single_Single(self->sidePanelA, kSideSeconds, 1.0f);
            MoveSideChild(self->sidePanelAChildA, kOpenYA);
            MoveSideChild(self->sidePanelAChildB, kOpenYB);
        }
        return zentu::gen::Yield(it, 1, nullptr);
    default: return zentu::gen::Finish(it);
    }
}
