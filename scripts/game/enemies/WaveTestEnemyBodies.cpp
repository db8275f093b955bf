// Game.WaveTestEnemy: the tests' enemy that reports its death through the stage director's death report
// and logs it: "WaveTestEnemy: <name> falls in wave <n> at <s.t> s; the clock shows <clock text>".
#include "scripts/game/services/GameScript.h"
#include "scripts/game/GameRoles.h"

using namespace game;
using zentu::vm::ManagedObject;
using zentu::vm::ZentuMethod;

namespace wave_test_enemy
{

// The death as an enemy reports it: the death report started by name on the director with a list of
// the enemy's object and the boxed delay; a boss also marks the stage cleared and clears the others.
void ReportDeath(Game::WaveTestEnemy* self)
{
    VornaEngine::GameObject* manager = VornaEngine::GameObject::Find(Text(roles::kBattleManagerObject));
    if (manager == nullptr)
        return;
    auto* director = Component<Game::StageDirector>(manager);
    if (director == nullptr)
        return;
    // What the tests read of the battle: the wave it fell in, the game time (Time.time, to the tenth
    // below) and what the battle clock shows then (nothing written while the clock is hidden, with the HUD
    // under a stage dialogue).
    const int64_t tenths = static_cast<int64_t>(VornaEngine::Time::time() * 10.0f);
    Game::BattleScreenController* screen = director->battleScreen;
    ManagedString* clock = screen != nullptr && screen->clockLabel != nullptr ? screen->clockLabel->text() : nullptr;
    if (clock != nullptr && !GameObjectOf(screen->clockLabel)->activeInHierarchy())
        clock = Text("");
    Log(Concat({Text("WaveTestEnemy: "), GameObjectOf(self)->name(), Text(" falls in wave "), Decimal(director->waveNo),
                Text(" at "), Decimal(tenths / 10), Text("."), Decimal(tenths % 10), Text(" s; the clock shows "),
                clock != nullptr ? clock : Text("nothing")}));
    System::Collections::ArrayList* report = New_System_Collections_ArrayList();
    Call_System_Collections_ArrayList_Add_Object(report, GameObjectOf(self));
    Call_System_Collections_ArrayList_Add_Object(report, BoxFloat(self->reportDelay));
    Call_VornaEngine_MonoBehaviour_StartCoroutine_String_Object(director, Text(roles::kEnemyKilledCoroutine), report);
    if (GameObjectOf(self)->CompareTag(Text(roles::kBossTag)))
    {
        director->stageCleared = true;
        director->ClearAllEnemies();
    }
}
} // namespace wave_test_enemy

void Game_WaveTestEnemy_ctor(Game::WaveTestEnemy* self, const ZentuMethod*)
{
    Call_VornaEngine_MonoBehaviour_ctor(self);
    self->lifetime = 1.0f;
    self->reportDelay = 0.1f;
}
// A copy taken again from a pool lives its whole lifetime again.
void Game_WaveTestEnemy_OnEnable(Game::WaveTestEnemy* self, const ZentuMethod*)
{
    self->elapsed = 0.0f;
    self->dead = false;
}
void Game_WaveTestEnemy_Update(Game::WaveTestEnemy* self, const ZentuMethod*)
{
    if (self->dead)
        return;
    self->elapsed += VornaEngine::Time::deltaTime();
    if (self->elapsed < self->lifetime)
        return;
    self->dead = true;
    wave_test_enemy::ReportDeath(self);
}
void Game_WaveTestEnemy_Die(Game::WaveTestEnemy* self, const ZentuMethod*) { self->dead = true; }
