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

using GameObject = VornaEngine::GameObject;
using Pickup = Game::ItemDropPickup;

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

void Tint(Game::Widget* widget, VornaEngine::Color colour) { widget->set_color(colour); }

// Item ids 101 to 199 are coloured by their attribute code, every other id by its grade.
VornaEngine::Color ColourOf(int32_t itemId)
{
    Game::PlayerStats* stats = Game::PlayerStats::Instance();
    if (itemId >= 101 && itemId <= 199)
        return stats->GetColorByCode(itemId);
    return stats->GetItemGradeColor(itemId);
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
    LabelOn(self->nameObject)->MarkStale(false);
    GameObject* stage = VornaEngine::GameObject::Find(Text(kItemDropStageObjectName));
    self->stage = Component<Game::StageDirector>(stage);
    // An enemy's drop sets the item as it places the pickup and goes on; the pickup shows it itself, once it
    // has its children, so that an enemy removed in the meantime cannot leave it blank.
    if (self->itemId >= 2)
        Call_VornaEngine_MonoBehaviour_StartCoroutine_String(self, Text(kShowRoutine));
}

bool Game_ItemDropPickup_U3CShowRoutineU3Ec_Iterator_MoveNext(Game_ItemDropPickup_U3CShowRoutineU3Ec_Iterator_t* self,
                                                              const ZentuMethod*)
{
    Pickup* pickup = self->m_This;
    ZENTU_ITERATOR(self);
    {
        pickup->colour = VornaEngine::Color{0.5f, 0.5f, 0.5f, 1.0f};
        pickup->text = Text("");
        pickup->record = Game::ItemTable::Instance()->GetRecord(pickup->itemId);
        Component<Game::AtlasSprite>(ChildAt(pickup, kIconChild))->set_spriteName(pickup->record.icon);
        pickup->text = pickup->record.name;
        Game::UILabel* nameLabel = LabelOn(ChildAt(pickup, kNameLabelChild));
        SetLabelText(nameLabel, pickup->text);
        pickup->colour = ColourOf(pickup->itemId);
        Game::UILabel* objectLabel = LabelOn(pickup->nameObject);
        SetLabelText(objectLabel, pickup->text);
        Tint(Component<Game::Widget>(ChildAt(pickup, kTintChild)), pickup->colour);
        Tint(nameLabel, pickup->colour);
        Tint(objectLabel, pickup->colour);
        Component<VornaEngine::ParticleSystem>(ChildAt(pickup, kParticleChild))->set_startColor(pickup->colour);
        const float x = pickup->transform()->position().x;
        Game::StageDirector* stage = zentu::gen::NotNull(pickup->stage);
        if (!(x > stage->rightBound || x < stage->leftBound))
            ZENTU_YIELD_BREAK();
    }
    ZENTU_YIELD(Wait(kOutsideWait));
    StartCoroutineNamed(pickup, kCollectRoutine);
    ZENTU_ITERATOR_END();
}

void Game_ItemDropPickup_OnTriggerEnter_VornaEngine_Collider(Pickup* self, VornaEngine::Collider* other_,
                                                             const ZentuMethod*)
{
    if (!zentu::gen::NotNull(other_)->CompareTag(Text(kPlayerTag)) || self->collected)
        return;
    StartCoroutineNamed(self, kCollectRoutine);
    PlayEffect(kPickupSound);
}

bool Game_ItemDropPickup_U3CCollectRoutineU3Ec_Iterator_MoveNext(
    Game_ItemDropPickup_U3CCollectRoutineU3Ec_Iterator_t* self, const ZentuMethod*)
{
    Pickup* pickup = self->m_This;
    ZENTU_ITERATOR(self);
    pickup->collected = true;
    SetShown(pickup->nameObject, true);
    FadeTo(pickup->nameObject, kNameFade, 1.0f);
    pickup->nameObject->transform()->set_localPosition(VornaEngine::Vector3{0.0f, kNameRise, 0.0f});
    SetShown(pickup->effectObject, true);
    FadeTo(ChildAt(pickup, kNameLabelChild), kNameFade, 0.0f);
    ZENTU_YIELD(Wait(kNameHold));
    FadeTo(ChildAt(pickup, kTintChild), kSpriteFade, 0.0f);
    FadeTo(ChildAt(pickup, kShadowChild), kSpriteFade, 0.0f);
    ZENTU_YIELD(Wait(kSpriteHold));
    Call_VornaEngine_Object_Destroy_VornaEngine_Object(GameObjectOf(pickup));
    ZENTU_YIELD(nullptr);
    ZENTU_ITERATOR_END();
}
