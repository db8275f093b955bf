// The dropped item of a battle: its icon, name and colour when it is shown, and its collection when the
// player touches it or it lies outside the stage's bounds.
//
// Rules kept: colour by `PlayerStats.GetColorByCode` for ids 101-199, else by grade, on "Tint", both labels and
// "Particle"; collected when the "Player"-tagged collider touches it (the "coin" sound, once) or 2.5 s after it
// lands outside the "Stage" object's bounds; then the name rises 27 and fades in, "Label" fades out, 0.6 s later
// "Tint" and "Shadow" fade out, 1.6 s later the object goes.
#include "scripts/game/flow/FlowSupport.h"
#include "scripts/game/GameRoles.h"

using namespace game;
using namespace game::flow;
using zentu::vm::ManagedObject;
using zentu::vm::ZentuMethod;

namespace item_drop
{

using GameObject = VornaEngine_GameObject_t;
using Pickup = Game_ItemDropPickup_t;

// Game data: the pickup's children, the stage director's object, the player's tag and the pickup sound.
constexpr const char* kEffectChild = "Effect";
constexpr const char* kNameChild = "Name";
constexpr const char* kIconChild = "Icon";
constexpr const char* kTintChild = "Tint";
constexpr const char* kNameLabelChild = "Label";
constexpr const char* kParticleChild = "Particle";
constexpr const char* kShadowChild = "Shadow";
// The stage director sits on the battle manager.
constexpr const char* kItemDropStageObjectName = game::roles::kBattleManagerObject;
constexpr const char* kPlayerTag = game::roles::kPlayerTag;
constexpr const char* kPickupSound = "coin";
constexpr const char* kCollectRoutine = "CollectRoutine";
constexpr const char* kShowRoutine = game::roles::kItemDropShowCoroutine;
constexpr float kOutsideWait = 2.5f;
constexpr float kNameFade = 0.2f;
constexpr float kNameHold = 0.6f;
constexpr float kSpriteFade = 0.4f;
constexpr float kSpriteHold = 1.6f;
constexpr float kNameRise = 27.0f;

void Tint(Game_Widget_t* widget, VornaEngine_Color_t colour)
{
    Call_Game_Widget_set_color_VornaEngine_Color(zentu::gen::NotNull(widget), colour);
}

// Item ids 101 to 199 are coloured by their attribute code, every other id by its grade.
VornaEngine_Color_t ColourOf(int32_t itemId)
{
    Game_PlayerStats_t* stats = Call_Game_PlayerStats_get_Instance();
    if (itemId >= 101 && itemId <= 199)
        return Call_Game_PlayerStats_GetColorByCode_Int32(stats, itemId);
    return Call_Game_PlayerStats_GetItemGradeColor_Int32(stats, itemId);
}

} // namespace item_drop

using namespace item_drop;

void Game_ItemDropPickup_ctor(Pickup* self, const ZentuMethod*)
{
    self->text = Text("");
    Call_VornaEngine_MonoBehaviour_ctor(self);
}

void Game_ItemDropPickup_Start(Pickup* self, const ZentuMethod*)
{
    self->effectObject = ChildAt(self, kEffectChild);
    self->nameObject = ChildAt(self, kNameChild);
    SetShown(self->effectObject, false);
    SetShown(self->nameObject, false);
    CallVirtual_Game_RectBase_MarkStale_Boolean(zentu::gen::NotNull(LabelOn(self->nameObject)), false);
    GameObject* stage = Call_VornaEngine_GameObject_Find_String(Text(kItemDropStageObjectName));
    self->stage = Component<Game_StageDirector_t>(stage);
    // An enemy's drop sets the item as it places the pickup and goes on; the pickup shows it itself, once it
    // has its children, so that an enemy removed in the meantime cannot leave it blank.
    if (self->itemId >= 2)
        Call_VornaEngine_MonoBehaviour_StartCoroutine_String(self, Text(kShowRoutine));
}

bool Game_ItemDropPickup_U3CShowRoutineU3Ec_Iterator_MoveNext(Game_ItemDropPickup_U3CShowRoutineU3Ec_Iterator_t* self,
                                                              const ZentuMethod*)
{
    Pickup* pickup = self->m_This;
    switch (self->m_State)
    {
    case 0:
    {
        pickup->colour = VornaEngine_Color_t{0.5f, 0.5f, 0.5f, 1.0f};
        pickup->text = Text("");
        pickup->record = Call_Game_ItemTable_GetRecord_Int32(Call_Game_ItemTable_get_Instance(), pickup->itemId);
        Call_Game_AtlasSprite_set_spriteName_String(
            zentu::gen::NotNull(Component<Game_AtlasSprite_t>(ChildAt(pickup, kIconChild))), pickup->record.icon);
        pickup->text = pickup->record.name;
        Game_UILabel_t* nameLabel = LabelOn(ChildAt(pickup, kNameLabelChild));
        SetLabelText(nameLabel, pickup->text);
        pickup->colour = ColourOf(pickup->itemId);
        Game_UILabel_t* objectLabel = LabelOn(pickup->nameObject);
        SetLabelText(objectLabel, pickup->text);
        Tint(Component<Game_Widget_t>(ChildAt(pickup, kTintChild)), pickup->colour);
        Tint(nameLabel, pickup->colour);
        Tint(objectLabel, pickup->colour);
        Call_VornaEngine_ParticleSystem_set_startColor_VornaEngine_Color(
            zentu::gen::NotNull(Component<VornaEngine_ParticleSystem_t>(ChildAt(pickup, kParticleChild))),
            pickup->colour);
        const float x = Call_VornaEngine_Transform_get_position(Call_VornaEngine_Component_get_transform(pickup)).x;
        Game_StageDirector_t* stage = zentu::gen::NotNull(pickup->stage);
        if (x > stage->rightBound || x < stage->leftBound)
            return zentu::gen::Yield(self, 1, Wait(kOutsideWait));
        return zentu::gen::Finish(self);
    }
    case 1:
        StartCoroutineNamed(pickup, kCollectRoutine);
        return zentu::gen::Finish(self);
    default:
        return zentu::gen::Finish(self);
    }
}

void Game_ItemDropPickup_OnTriggerEnter_VornaEngine_Collider(Pickup* self, VornaEngine_Collider_t* other_,
                                                             const ZentuMethod*)
{
    if (!Call_VornaEngine_Component_CompareTag_String(zentu::gen::NotNull(other_), Text(kPlayerTag)) || self->collected)
        return;
    StartCoroutineNamed(self, kCollectRoutine);
    PlayEffect(kPickupSound);
}

bool Game_ItemDropPickup_U3CCollectRoutineU3Ec_Iterator_MoveNext(
    Game_ItemDropPickup_U3CCollectRoutineU3Ec_Iterator_t* self, const ZentuMethod*)
{
    Pickup* pickup = self->m_This;
    switch (self->m_State)
    {
    case 0:
        pickup->collected = true;
        SetShown(pickup->nameObject, true);
        FadeTo(pickup->nameObject, kNameFade, 1.0f);
        Call_VornaEngine_Transform_set_localPosition_VornaEngine_Vector3(
            Call_VornaEngine_GameObject_get_transform(pickup->nameObject),
            VornaEngine_Vector3_t{0.0f, kNameRise, 0.0f});
        SetShown(pickup->effectObject, true);
        FadeTo(ChildAt(pickup, kNameLabelChild), kNameFade, 0.0f);
        return zentu::gen::Yield(self, 1, Wait(kNameHold));
    case 1:
        FadeTo(ChildAt(pickup, kTintChild), kSpriteFade, 0.0f);
        FadeTo(ChildAt(pickup, kShadowChild), kSpriteFade, 0.0f);
        return zentu::gen::Yield(self, 2, Wait(kSpriteHold));
    case 2:
        Call_VornaEngine_Object_Destroy_VornaEngine_Object(
            reinterpret_cast<VornaEngine_Object_t*>(GameObjectOf(pickup)));
        return zentu::gen::Yield(self, 3, nullptr);
    default:
        return zentu::gen::Finish(self);
    }
}
