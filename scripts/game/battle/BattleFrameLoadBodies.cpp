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
constexpr float kRowStart = 2.5f;     // ahead of the hero: beyond the enemies' reach, so none lunges at him
                                      // (a lunge takes a bat's body away from its wings and bar)
constexpr float kEnemySpacing = 0.8f; // a slime or a bat is about 1.2 wide, and the bats fly above the slimes
constexpr float kShotSpeed = 8.0f;    // units a game second
constexpr float kShotRange = 10.0f;   // from 1 ahead of the hero
constexpr float kShotNearer = 0.5f;   // the shots fly this much nearer the camera than the row, so none
                                      // passes behind an enemy
constexpr int32_t kPopupSize = 18;

Game::StageDirector* Director()
{
    VornaEngine::GameObject* manager = VornaEngine::GameObject::Find(Text(roles::kBattleManagerObject));
    if (manager == nullptr)
        return nullptr;
    return Component<Game::StageDirector>(manager);
}

VornaEngine::GameObject* Place(const char* path, VornaEngine::Vector3 at)
{
    VornaEngine::Object* prefab = Call_VornaEngine_Resources_Load_String(Text(path));
    if (prefab == nullptr)
        return nullptr;
    return IsInst_VornaEngine_GameObject(
        Call_VornaEngine_Object_Instantiate_VornaEngine_Object_VornaEngine_Vector3_VornaEngine_Quaternion(
            prefab, at, VornaEngine::Quaternion::identity()));
}

ManagedArray* NewObjectArray(int32_t length) { return NewArray(zentu::gen::kType_VornaEngine_GameObject, length); }
uint32_t LengthOf(ManagedArray* array) { return zentu::vm::ZentuArrayGetLength(array); }

void PlaceLoad(Game::BattleFrameLoad* self)
{
    Game::StageDirector* director = Director();
    Game::BattleScreenController* screen = director != nullptr ? director->battleScreen : nullptr;
    if (screen != nullptr && screen->playerObject != nullptr)
        self->origin = TransformOf(screen->playerObject)->position();
    // The row is the load's own: the wave's enemies (drawn from the stage's pool, so of any kind and number)
    // leave the scene while it stands, and it holds `enemies` copies, slimes and bats by turns, the frame the
    // peer's scene draws. Left out, not killed: the wave waits for their deaths, so no next wave comes.
    ManagedArray* wave = director != nullptr ? director->waveEnemies : nullptr;
    for (uint32_t k = 0; wave != nullptr && k < LengthOf(wave); ++k)
    {
        VornaEngine::GameObject* enemy = At<VornaEngine::GameObject*>(wave, int32_t(k));
        if (Alive(enemy) && IsActive(enemy))
            SetShown(enemy, false);
    }
    const int32_t wanted = self->enemies > 0 ? self->enemies : 0;
    self->placedEnemies = NewObjectArray(wanted);
    int32_t enemies = 0;
    for (int32_t row = 0; row < wanted; ++row)
    {
        const VornaEngine::Vector3 at{self->origin.x + kRowStart + kEnemySpacing * float(row), self->origin.y,
                                      self->origin.z};
        VornaEngine::GameObject* enemy = Place(kEnemyPrefabs[row % 2], at);
        At<VornaEngine::GameObject*>(self->placedEnemies, row) = enemy;
        enemies += enemy != nullptr ? 1 : 0;
    }
    self->placedShots = NewObjectArray(self->shots);
    int32_t shots = 0;
    for (int32_t i = 0; i < self->shots; ++i)
    {
        const VornaEngine::Vector3 at{self->origin.x + 1.0f + kShotRange * float(i) / float(self->shots),
                                      self->origin.y + 1.0f, self->origin.z - kShotNearer};
        VornaEngine::GameObject* shot = Place(kShotPrefab, at);
        At<VornaEngine::GameObject*>(self->placedShots, i) = shot;
        shots += shot != nullptr ? 1 : 0;
    }
    const int64_t tenths = static_cast<int64_t>(VornaEngine::Time::time() * 10.0f);
    Log(Concat({Text("BattleFrameLoad: "), Decimal(enemies), Text(" enemies, "), Decimal(shots),
                Text(" shots placed at "), Decimal(tenths / 10), Text("."), Decimal(tenths % 10), Text(" s")}));
}

// The placed enemies keep to their places in the row: left to themselves they walk to the hero and stand
// on one another, and a frame of ten enemies would draw two heaps.
void HoldEnemies(Game::BattleFrameLoad* self)
{
    for (int32_t i = 0; i < int32_t(LengthOf(self->placedEnemies)); ++i)
    {
        VornaEngine::GameObject* enemy = At<VornaEngine::GameObject*>(self->placedEnemies, i);
        if (!Alive(enemy))
            continue;
        VornaEngine::Transform* t = TransformOf(enemy);
        VornaEngine::Vector3 at = t->position();
        at.x = self->origin.x + kRowStart + kEnemySpacing * float(i);
        t->set_position(at);
    }
}

void MoveShots(Game::BattleFrameLoad* self, float dt)
{
    for (int32_t i = 0; i < int32_t(LengthOf(self->placedShots)); ++i)
    {
        VornaEngine::GameObject* shot = At<VornaEngine::GameObject*>(self->placedShots, i);
        if (!Alive(shot))
            continue;
        VornaEngine::Transform* t = TransformOf(shot);
        VornaEngine::Vector3 at = t->position();
        at.x += kShotSpeed * dt;
        if (at.x > self->origin.x + 1.0f + kShotRange)
            at.x -= kShotRange;
        t->set_position(at);
    }
}

// One popup over the next placed enemy, as an enemy shows the damage it takes.
void StartPopup(Game::BattleFrameLoad* self)
{
    const int32_t count = int32_t(LengthOf(self->placedEnemies));
    if (count == 0)
        return;
    VornaEngine::GameObject* enemy = At<VornaEngine::GameObject*>(self->placedEnemies, self->nextPopup % count);
    self->nextPopup = (self->nextPopup + 1) % count;
    Game::DamagePopupSpawner* spawner = Game::DamagePopupSpawner::Instance();
    if (!Alive(enemy) || spawner == nullptr)
        return;
    VornaEngine::Transform* t = TransformOf(enemy);
    System::Collections::ArrayList* list = New_System_Collections_ArrayList();
    Call_System_Collections_ArrayList_Add_Object(list, t);
    Call_System_Collections_ArrayList_Add_Object(list, t);
    Call_System_Collections_ArrayList_Add_Object(list, zentu::gen::Upcast<ManagedObject>(Text("123")));
    Call_System_Collections_ArrayList_Add_Object(list, BoxInt(kPopupSize));
    Call_VornaEngine_MonoBehaviour_StartCoroutine_String_Object(spawner, Text(roles::kPopupAtTransformCoroutine), list);
}
} // namespace battle_frame_load

void Game_BattleFrameLoad_ctor(Game::BattleFrameLoad* self, const ZentuMethod*)
{
    Call_VornaEngine_MonoBehaviour_ctor(self);
    self->enemies = 10;
    self->popups = 20;
    self->shots = 10;
    self->startAfter = 5.0f;
}

void Game_BattleFrameLoad_Update(Game::BattleFrameLoad* self, const ZentuMethod*)
{
    const float dt = VornaEngine::Time::deltaTime();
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
