// The behaviours on the skills' effect prefabs: the weapon rain (seven icons of the weapon falling one by
// one with an impact each), the slash marks (four tinted marks at the camera's x, one after another) and
// the weapon strike (the weapon's icons standing at a hero, mirrored when asked). Each takes the skill
// colour from the colour message, plays its show from its start coroutine and removes itself.
#include "Game.gen.h"
#include "scripts/game/GameRoles.h"
#include "scripts/game/services/GameScript.h"

using namespace game;
using zentu::vm::ManagedObject;
using zentu::vm::ZentuMethod;

namespace
{
using GameObject = VornaEngine::GameObject;
using V3 = VornaEngine::Vector3;

constexpr float kPropManagerDefault = 3.4028235e38f;
// Game data: which drop falls at each of the seven steps.
constexpr int32_t kRainDropOrder[7] = {3, 0, 5, 1, 6, 2, 4};

// Both the object and its renderer go through NotNull here, so PropSprite and PropTint can use the
// result without a check of their own. Every child handed to them has to carry a sprite renderer.
VornaEngine::SpriteRenderer* PropRenderer(GameObject* o)
{
    auto* renderer = Component<VornaEngine::SpriteRenderer>(zentu::gen::NotNull(o));
    return zentu::gen::NotNull(renderer);
}
void PropSprite(GameObject* o, VornaEngine::Sprite* sprite) { PropRenderer(o)->set_sprite(sprite); }
void PropTint(GameObject* o, VornaEngine::Color colour) { PropRenderer(o)->set_color(colour); }

// Only the sound's name varies between the effects; the other arguments are fixed here so that all
// calls in these behaviours play alike.
void PropSound(const char* name)
{
    Call_Game_SoundManager_PlaySoundEffect_String_Boolean_Single_Single_Single_VornaEngine_Vector3_Game_SoundFinishedCallback_Int32_Single_Single(
        Text(name), false, 0.0f, kPropManagerDefault, kPropManagerDefault, V3{0, 0, 0}, nullptr, 0, 0.0f, 1.0f);
}

// The item's icon from its sheet, and the same sprite from its tinted sheet; null when there is none.
void PropItemIcons(int32_t itemId, VornaEngine::Sprite*& icon, VornaEngine::Sprite*& tintedIcon)
{
    // The item's row supplies both parts of the lookup: text17 completes the sheet's path after
    // the prefix, and text18 names the sprite inside that sheet.
    const Game::ItemRecord item = Game::ItemTable::Instance()->GetRecord(itemId);
    ManagedString* sheet = Concat({Text(roles::kItemIconPathPrefix), item.text17});
    icon = Game::GameState::FindSprite(sheet, item.text18);
    // The tinted sheet's path is the plain sheet's path plus a suffix, and the sprite name is the
    // same in both, so a new icon needs an entry of the same name in each sheet.
    tintedIcon = Game::GameState::FindSprite(Concat({sheet, Text(roles::kTintedSheetSuffix)}), item.text18);
}

// The local x of the battle camera.
float PropCameraX()
{
    // The camera is looked up when an effect sets itself up, and its x is copied once; the effect
    // does not follow later camera movement.
    GameObject* camera = zentu::gen::NotNull(VornaEngine::GameObject::Find(Text(roles::kMainCameraObject)));
    return camera->transform()->localPosition().x;
}

// The drop's fall to local y 1 over 0.5 s with the drop ease.
void RainDropFall(GameObject* drop)
{
    // Keys sit at the even places and their values at the odd ones. A further tween option needs
    // two more places in the array's length.
    zentu::vm::ManagedArray* pairs = NewArray(zentu::gen::kType_System_Object, 8);
    At<ManagedObject*>(pairs, 0) = AsObject(Text(roles::kTweenYKey));
    At<ManagedObject*>(pairs, 1) = BoxFloat(1.0f);
    At<ManagedObject*>(pairs, 2) = AsObject(Text(roles::kTweenLocalKey));
    At<ManagedObject*>(pairs, 3) = BoxBool(true);
    At<ManagedObject*>(pairs, 4) = AsObject(Text(roles::kTweenEaseKey));
    At<ManagedObject*>(pairs, 5) = AsObject(Text(roles::kRainDropEase));
    At<ManagedObject*>(pairs, 6) = AsObject(Text(roles::kTweenTimeKey));
    At<ManagedObject*>(pairs, 7) = BoxFloat(0.5f);
    Call_Game_TweenDriver_MoveTo_VornaEngine_GameObject_System_Collections_Hashtable(
        drop, Game::TweenDriver::MakeTweenArgs(pairs));
}
} // namespace

// The colour is only stored. The rain applies it in step 0, so a message arriving after that step
// changes nothing on the drops.
void Game_WeaponRainEffect_SetColor_VornaEngine_Color(Game::WeaponRainEffect* self, VornaEngine::Color colour_,
                                                      const ZentuMethod*)
{
    self->tintColor = colour_;
}
// Each mark reads this colour at its own step, so a later message still tints the marks not yet
// shown.
void Game_SlashSequenceEffect_SetColor_VornaEngine_Color(Game::SlashSequenceEffect* self, VornaEngine::Color colour_,
                                                         const ZentuMethod*)
{
    self->tintColor = colour_;
}
// The strike reads the colour in its single set-up step, so it has to be stored before the start
// coroutine first runs.
void Game_WeaponStrikeEffect_SetColor_VornaEngine_Color(Game::WeaponStrikeEffect* self, VornaEngine::Color colour_,
                                                        const ZentuMethod*)
{
    self->tintColor = colour_;
}

// Steps 0-6 drop one icon each (0.3 s apart, its impact when it lands); step 7 removes the effect.
bool Game_WeaponRainEffect_U3CStartU3Ec_Iterator_MoveNext(Game_WeaponRainEffect_U3CStartU3Ec_Iterator_t* it,
                                                          const ZentuMethod*)
{
    Game::WeaponRainEffect* self = it->m_This;
    const int32_t state = it->m_State;
    // The last yield stores state 8, which ends the coroutine here on the next call.
    if (state < 0 || state > 7)
        return zentu::gen::Finish(it);
    if (state == 0)
    {
        GameObject* impact = nullptr;
        VornaEngine::Object* impactPrefab = Call_VornaEngine_Resources_Load_String(Text(roles::kImpactPrefab));
        if (Alive(impactPrefab))
            impact =
                IsInst_VornaEngine_GameObject(Call_VornaEngine_Object_Instantiate_VornaEngine_Object(impactPrefab));
        // One instance is kept as the template that every landing copies; step 7 disposes of it.
        self->impactTemplate = impact;
        VornaEngine::Sprite* icon = nullptr;
        VornaEngine::Sprite* tintedIcon = nullptr;
        PropItemIcons(self->itemId, icon, tintedIcon);
        self->drops = NewArray(zentu::gen::kType_VornaEngine_GameObject, 7);
        // The two arrays are indexed differently: drops by child number, impacts by step. The
        // first impact is impacts[0] but belongs to drops[3], the child whose name ends in 4.
        self->impacts = NewArray(zentu::gen::kType_VornaEngine_GameObject, 7);
        for (int32_t i = 0; i < 7; ++i)
        {
            GameObject* drop = ChildAt(TransformOf(self), roles::kRainDropPrefix + std::to_string(i + 1));
            At<GameObject*>(self->drops, i) = drop;
            VornaEngine::Transform* dropTransform = drop->transform();
            PropSprite(ChildAt(dropTransform, roles::kRainIconChild), icon);
            GameObject* tinted = ChildAt(dropTransform, roles::kRainTintChild);
            PropSprite(tinted, tintedIcon);
            PropTint(tinted, self->tintColor);
        }
        // This must come before the first drop is released below: the drops still hang under the
        // effect and take their starting height and x from it.
        TransformOf(self)->set_localPosition(V3{PropCameraX(), 13.0f, 0.0f});
    }
    else
    {
        // The previous step's drop has landed: its impact.
        const int32_t k = state - 1;
        // This is the drop released one step earlier. In state 4, k is 3 and the order gives drop
        // 1, while the release below takes entry 4, drop 6.
        GameObject* drop = At<GameObject*>(self->drops, kRainDropOrder[k]);
        GameObject* impact = IsInst_VornaEngine_GameObject(
            Call_VornaEngine_Object_Instantiate_VornaEngine_Object(zentu::gen::NotNull(self->impactTemplate)));
        At<GameObject*>(self->impacts, k) = impact;
        VornaEngine::Transform* impactTransform = impact->transform();
        ChildAt(impactTransform, roles::kRainImpactChild)->SetActive(true);
        // The parent is set before the position, because local zero is to mean the drop's own
        // place; the impact then stays with the drop.
        impactTransform->set_parent(drop->transform());
        impactTransform->set_localPosition(V3{0.0f, 0.0f, 0.0f});
        Call_VornaEngine_Object_Destroy_VornaEngine_Object_Single(impact, 1.2f);
        PropSound(roles::kImpactSound);
    }
    // Deliberately no else branch: steps 1 to 6 both play the previous drop's impact and release
    // the next drop. Step 0 only releases, and step 7 only plays the last impact.
    if (state < 7)
    {
        GameObject* drop = At<GameObject*>(self->drops, kRainDropOrder[state]);
        // Without a parent, local y is world y, so the fall ends at world height 1 instead of 1
        // above the raised effect.
        drop->transform()->set_parent(nullptr);
        drop->SetActive(true);
        RainDropFall(drop);
        // The drop no longer belongs to the effect's hierarchy, so it needs its own removal. The
        // 1.2 s cover the 0.5 s fall and leave about 0.9 s after the impact starts at 0.3 s.
        Call_VornaEngine_Object_Destroy_VornaEngine_Object_Single(drop, 1.2f);
        PropSound(roles::kRainDropSound);
        return zentu::gen::Yield(it, state + 1, Wait(0.3f));
    }
    if (state == 7)
    {
        // The 2 s outlast the final impact's 1.2 s. Step 7 comes after seven waits of 0.3 s, so
        // the effect lasts about 4.1 s.
        Call_VornaEngine_Object_Destroy_VornaEngine_Object_Single(GameObjectOf(self), 2.0f);
        // The template was never parented to the effect, so removing the effect would leave it in
        // the scene. The seventh copy has been made by now.
        if (Alive(self->impactTemplate))
            Call_VornaEngine_Object_Destroy_VornaEngine_Object(self->impactTemplate);
        return zentu::gen::Yield(it, 8, nullptr);
    }
    return zentu::gen::Finish(it);
}

// The marks are collected and hidden at wake-up, before the start coroutine shows them, so none
// appears ahead of its turn.
void Game_SlashSequenceEffect_Awake(Game::SlashSequenceEffect* self, const ZentuMethod*)
{
    self->marks = NewArray(zentu::gen::kType_VornaEngine_GameObject, 4);
    for (int32_t i = 0; i < 4; ++i)
    {
        GameObject* mark = ChildAt(TransformOf(self), roles::kSlashMarkPrefix + std::to_string(i + 1));
        At<GameObject*>(self->marks, i) = mark;
        mark->SetActive(false);
    }
    TransformOf(self)->set_localPosition(V3{PropCameraX(), 0.0f, 0.0f});
}

bool Game_SlashSequenceEffect_U3CStartU3Ec_Iterator_MoveNext(Game_SlashSequenceEffect_U3CStartU3Ec_Iterator_t* it,
                                                             const ZentuMethod*)
{
    Game::SlashSequenceEffect* self = it->m_This;
    const int32_t state = it->m_State;
    // The state doubles as the mark's index: marks 0 to 3 appear at about 0, 0.1, 0.2 and 0.3 s,
    // and earlier ones are not switched off here.
    if (state >= 0 && state < 4)
    {
        GameObject* mark = At<GameObject*>(zentu::gen::NotNull(self->marks), state);
        mark->SetActive(true);
        PropTint(ChildAt(mark->transform(), roles::kSlashMarkSprite), self->tintColor);
        return zentu::gen::Yield(it, state + 1, Wait(0.1f));
    }
    if (state == 4)
    {
        // Counted from about 0.4 s after the first mark, so the whole effect goes at roughly 5.4
        // s.
        Call_VornaEngine_Object_Destroy_VornaEngine_Object_Single(GameObjectOf(self), 5.0f);
        return zentu::gen::Yield(it, 5, nullptr);
    }
    return zentu::gen::Finish(it);
}

bool Game_WeaponStrikeEffect_U3CStartU3Ec_Iterator_MoveNext(Game_WeaponStrikeEffect_U3CStartU3Ec_Iterator_t* it,
                                                            const ZentuMethod*)
{
    Game::WeaponStrikeEffect* self = it->m_This;
    // All the work is done in state 0; the following call only finishes.
    if (it->m_State != 0)
        return zentu::gen::Finish(it);
    VornaEngine::Sprite* icon = nullptr;
    VornaEngine::Sprite* tintedIcon = nullptr;
    PropItemIcons(self->itemId, icon, tintedIcon);
    VornaEngine::Transform* own = TransformOf(self);
    PropSprite(ChildAt(own, roles::kRainIconChild), icon);
    GameObject* tinted = ChildAt(own, roles::kRainTintChild);
    PropSprite(tinted, tintedIcon);
    PropTint(tinted, self->tintColor);
    PropTint(ChildAt(own, roles::kStrikeGlowChild), self->tintColor);
    // The versus tag is the one the stage director gives the AI hero it spawns. An object with the
    // chosen tag must exist when the effect starts, as its transform is read directly.
    GameObject* target = VornaEngine::GameObject::FindGameObjectWithTag(
        Text(self->targetPlayer ? roles::kPlayerTag : roles::kVersusHeroTag));
    const V3 p = target->transform()->localPosition();
    // A negative x scale flips the icons left to right; the size stays 1.2 either way.
    own->set_localScale(V3{self->mirrored ? -1.2f : 1.2f, 1.2f, 1.0f});
    // Only the hero's x is taken, once, so the strike stands at height 0 even if the hero is in
    // the air and stays there if the hero moves on.
    own->set_localPosition(V3{p.x, 0.0f, 0.0f});
    Call_VornaEngine_Object_Destroy_VornaEngine_Object_Single(GameObjectOf(self), 2.7f);
    return zentu::gen::Yield(it, 1, nullptr);
}
