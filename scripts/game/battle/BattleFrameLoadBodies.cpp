// Game.BattleFrameLoad: the battle frame benchmark's load of enemies, shots and damage popups.
#include "scripts/game/services/GameScript.h"
#include "scripts/game/GameRoles.h"

using namespace game;
using zentu::vm::ManagedArray;
using zentu::vm::ManagedObject;
using zentu::vm::ZentuMethod;

namespace battle_frame_load
{
constexpr const char* kEnemyPrefabs[2] = {"enemies/Slime", "enemies/Bat"};
constexpr const char* kShotPrefab = "effects/Shot";
constexpr float kEnemySpacing = 0.8f; // the row starts 1.5 ahead of the hero; a slime or a bat is about 1.2
                                       // wide, and the bats fly above the slimes
constexpr float kShotSpeed = 8.0f;    // units a game second
constexpr float kShotRange = 10.0f;   // from 1 ahead of the hero
constexpr int32_t kPopupSize = 18;

Game_StageDirector_t* Director()
{
    VornaEngine_GameObject_t* manager = Call_VornaEngine_GameObject_Find_String(Text(roles::kBattleManagerObject));
    if (manager == nullptr)
        return nullptr;
    return Component<Game_StageDirector_t>(manager);
}

VornaEngine_GameObject_t* Place(const char* path, VornaEngine_Vector3_t at)
{
    VornaEngine_Object_t* prefab = Call_VornaEngine_Resources_Load_String(Text(path));
    if (prefab == nullptr)
        return nullptr;
    return IsInst_VornaEngine_GameObject(reinterpret_cast<ManagedObject*>(
        Call_VornaEngine_Object_Instantiate_VornaEngine_Object_VornaEngine_Vector3_VornaEngine_Quaternion(
            prefab, at, Call_VornaEngine_Quaternion_get_identity())));
}

ManagedArray* NewObjectArray(int32_t length) { return NewArray(zentu::gen::kType_VornaEngine_GameObject, length); }
uint32_t LengthOf(ManagedArray* array) { return zentu::vm::ZentuArrayGetLength(array); }

void PlaceLoad(Game_BattleFrameLoad_t* self)
{
    Game_StageDirector_t* director = Director();
    Game_BattleScreenController_t* screen = director != nullptr ? director->battleScreen : nullptr;
    if (screen != nullptr && screen->playerObject != nullptr)
        self->origin = Call_VornaEngine_Transform_get_position(TransformOf(screen->playerObject));
    const int32_t live = director != nullptr ? director->liveEnemies : 0;
    const int32_t wanted = self->enemies > live ? self->enemies - live : 0;
    // The wave's own enemies stand in the row too, ahead of the copies.
    ManagedArray* wave = director != nullptr ? director->waveEnemies : nullptr;
    int32_t standing = 0;
    for (uint32_t k = 0; wave != nullptr && k < LengthOf(wave); ++k)
    {
        VornaEngine_GameObject_t* enemy = At<VornaEngine_GameObject_t*>(wave, int32_t(k));
        standing += Alive(enemy) && ActiveInHierarchy(enemy) ? 1 : 0;
    }
    self->placedEnemies = NewObjectArray(standing + wanted);
    int32_t row = 0;
    for (uint32_t k = 0; wave != nullptr && k < LengthOf(wave); ++k)
    {
        VornaEngine_GameObject_t* enemy = At<VornaEngine_GameObject_t*>(wave, int32_t(k));
        if (Alive(enemy) && ActiveInHierarchy(enemy) && row < standing)
            At<VornaEngine_GameObject_t*>(self->placedEnemies, row++) = enemy;
    }
    int32_t enemies = 0;
    for (int32_t i = 0; i < wanted; ++i)
    {
        const VornaEngine_Vector3_t at{self->origin.x + 1.5f + kEnemySpacing * float(row), self->origin.y,
                                       self->origin.z};
        VornaEngine_GameObject_t* enemy = Place(kEnemyPrefabs[row % 2], at);
        At<VornaEngine_GameObject_t*>(self->placedEnemies, row++) = enemy;
        enemies += enemy != nullptr ? 1 : 0;
    }
    self->placedShots = NewObjectArray(self->shots);
    int32_t shots = 0;
    for (int32_t i = 0; i < self->shots; ++i)
    {
        const VornaEngine_Vector3_t at{self->origin.x + 1.0f + kShotRange * float(i) / float(self->shots),
                                       self->origin.y + 1.0f, self->origin.z};
        VornaEngine_GameObject_t* shot = Place(kShotPrefab, at);
        At<VornaEngine_GameObject_t*>(self->placedShots, i) = shot;
        shots += shot != nullptr ? 1 : 0;
    }
    const int64_t tenths = static_cast<int64_t>(Call_VornaEngine_Time_get_time() * 10.0f);
    Log(Concat({Text("BattleFrameLoad: "), Decimal(live + enemies), Text(" enemies, "), Decimal(shots),
                Text(" shots placed at "), Decimal(tenths / 10), Text("."), Decimal(tenths % 10), Text(" s")}));
}

// The placed enemies keep to their places in the row: left to themselves they walk to the hero and stand
// on one another, and a frame of ten enemies would draw two heaps.
void HoldEnemies(Game_BattleFrameLoad_t* self)
{
    for (int32_t i = 0; i < int32_t(LengthOf(self->placedEnemies)); ++i)
    {
        VornaEngine_GameObject_t* enemy = At<VornaEngine_GameObject_t*>(self->placedEnemies, i);
        if (!Alive(enemy))
            continue;
        VornaEngine_Transform_t* t = TransformOf(enemy);
        VornaEngine_Vector3_t at = Call_VornaEngine_Transform_get_position(t);
        at.x = self->origin.x + 1.5f + kEnemySpacing * float(i);
        Call_VornaEngine_Transform_set_position_VornaEngine_Vector3(t, at);
    }
}

void MoveShots(Game_BattleFrameLoad_t* self, float dt)
{
    for (int32_t i = 0; i < int32_t(LengthOf(self->placedShots)); ++i)
    {
        VornaEngine_GameObject_t* shot = At<VornaEngine_GameObject_t*>(self->placedShots, i);
        if (!Alive(shot))
            continue;
        VornaEngine_Transform_t* t = TransformOf(shot);
        VornaEngine_Vector3_t at = Call_VornaEngine_Transform_get_position(t);
        at.x += kShotSpeed * dt;
        if (at.x > self->origin.x + 1.0f + kShotRange)
            at.x -= kShotRange;
        Call_VornaEngine_Transform_set_position_VornaEngine_Vector3(t, at);
    }
}

// One popup over the next placed enemy, as an enemy shows the damage it takes.
void StartPopup(Game_BattleFrameLoad_t* self)
{
    const int32_t count = int32_t(LengthOf(self->placedEnemies));
    if (count == 0)
        return;
    VornaEngine_GameObject_t* enemy = At<VornaEngine_GameObject_t*>(self->placedEnemies, self->nextPopup % count);
    self->nextPopup = (self->nextPopup + 1) % count;
    Game_DamagePopupSpawner_t* spawner = Call_Game_DamagePopupSpawner_get_Instance();
    if (!Alive(enemy) || spawner == nullptr)
        return;
    VornaEngine_Transform_t* t = TransformOf(enemy);
    System_Collections_ArrayList_t* list = New_System_Collections_ArrayList();
    Call_System_Collections_ArrayList_Add_Object(list, reinterpret_cast<ManagedObject*>(t));
    Call_System_Collections_ArrayList_Add_Object(list, reinterpret_cast<ManagedObject*>(t));
    Call_System_Collections_ArrayList_Add_Object(list, reinterpret_cast<ManagedObject*>(Text("123")));
    Call_System_Collections_ArrayList_Add_Object(list, BoxInt(kPopupSize));
    Call_VornaEngine_MonoBehaviour_StartCoroutine_String_Object(spawner, Text(roles::kPopupAtTransformCoroutine),
                                                                reinterpret_cast<ManagedObject*>(list));
}
} // namespace battle_frame_load

void Game_BattleFrameLoad_ctor(Game_BattleFrameLoad_t* self, const ZentuMethod*)
{
    Call_VornaEngine_MonoBehaviour_ctor(self);
    self->enemies = 10;
    self->popups = 20;
    self->shots = 10;
    self->startAfter = 5.0f;
}

void Game_BattleFrameLoad_Update(Game_BattleFrameLoad_t* self, const ZentuMethod*)
{
    const float dt = Call_VornaEngine_Time_get_deltaTime();
    self->elapsed += dt;
    if (!self->placed)
    {
        if (self->elapsed < self->startAfter)
            return;
        self->placed = true;
        battle_frame_load::PlaceLoad(self);
        return;
    }
    battle_frame_load::HoldEnemies(self);
    battle_frame_load::MoveShots(self, dt);
    if (self->popups <= 0)
        return;
    const float every = 1.0f / float(self->popups);
    self->popupClock += dt;
    while (self->popupClock >= every)
    {
        self->popupClock -= every;
        battle_frame_load::StartPopup(self);
    }
}
