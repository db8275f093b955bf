// Game.BattleRadar: the position strip of the battle's HUD. Every 0.2 s it places a marker for each enemy
// and boss at 3 strip units per world unit of its distance from the player (shown within 240 units of the
// strip's centre); a boss's marker sits higher and wider, and the first boss that comes within 30 units of
// the camera starts the stage director's flank-pair coroutine once. In versus mode the strip shows only a
// red marker at the opponent's x.
#include <cmath>

#include "Game.gen.h"
#include "scripts/game/GameRoles.h"
#include "scripts/game/services/GameScript.h"

using namespace game;
using zentu::vm::ManagedObject;
using zentu::vm::ZentuMethod;

namespace
{
using Radar = Game::BattleRadar;
using GameObject = VornaEngine::GameObject;
using Transform = VornaEngine::Transform;
using V3 = VornaEngine::Vector3;

// The timer is tested with a strict greater-than, once per frame, so the real interval is the
// first frame past 0.2 s, not exactly 0.2 s.
constexpr float kRefreshSeconds = 0.2f;
constexpr float kEnemyRow = 0.34f;
constexpr float kBossRow = 2.5f;
constexpr float kMarkerScale = 0.4f;
constexpr int32_t kEnemyMarkerWidth = 22;
constexpr int32_t kBossMarkerWidth = 33;
// In strip units, after scaling: at 3 units per world unit, 240 is reached 80 world units from the
// player.
constexpr float kShownHalfWidth = 240.0f;
// In world units and measured from the camera, unlike the shown width, which is measured from the
// player in strip units.
constexpr float kBossApproachDistance = 30.0f;

// The panel's child at the path; none raises the null-reference error.
Transform* RadarPanelChild(Radar* self, const char* path)
{
    return zentu::gen::NotNull(TransformOf(self->radarPanel)->Find(Text(path)));
}
// The marker's sprite (on its sprite child); none raises the null-reference error.
Game::AtlasSprite* RadarMarkerSprite(GameObject* marker)
{
    Transform* child = zentu::gen::NotNull(TransformOf(marker)->Find(Text(roles::kRadarMarkerSprite)));
    return zentu::gen::NotNull(Component<Game::AtlasSprite>(GameObjectOf(child)));
}
zentu::vm::ManagedArray* RadarObjectArray(int32_t length)
{
    return zentu::vm::ZentuArrayNewFromElementClass(
        zentu::vm::ZentuTypeFromIndex(zentu::gen::kType_VornaEngine_GameObject), static_cast<uint32_t>(length));
}
void RadarAppendAll(System::Collections::ArrayList* list, zentu::vm::ManagedArray* objects)
{
    // A null array counts as empty, so a tag lookup without a result adds nothing.
    const int32_t count = objects == nullptr ? 0 : static_cast<int32_t>(objects->length);
    for (int32_t i = 0; i < count; ++i)
        list->Add(At<GameObject*>(objects, i));
}
} // namespace

// Must run before Begin, which uses radarPanel without looking it up. The strip stays hidden until
// the battle screen calls Begin.
void Game_BattleRadar_Start(Radar* self, const ZentuMethod*)
{
    GameObject* root = zentu::gen::NotNull(VornaEngine::GameObject::Find(Text(roles::kBattleUiRoot)));
    Transform* panel = zentu::gen::NotNull(TransformOf(root)->Find(Text(roles::kRadarPanelChild)));
    self->radarPanel = GameObjectOf(panel);
    self->radarPanel->SetActive(false);
}

// Looks up once everything that Update and Refresh read later. The battle screen's
// BeginPositionMap guards the call with a flag; a second call would make another opponent marker
// or fill the pool again.
void Game_BattleRadar_Begin(Radar* self, const ZentuMethod*)
{
    self->versusMode = Game::GameState::FlagC();
    self->radarActive = true;
    self->radarPanel->SetActive(true);
    self->markerRoot = RadarPanelChild(self, roles::kRadarMarkerRoot);
    self->markerTemplate = GameObjectOf(RadarPanelChild(self, roles::kRadarMarkerTemplate));

    self->playerTransform = TransformOf(VornaEngine::GameObject::FindGameObjectWithTag(Text(roles::kPlayerTag)));
    self->cameraTransform = TransformOf(VornaEngine::GameObject::Find(Text(roles::kMainCameraObject)));
    GameObject* manager = zentu::gen::NotNull(VornaEngine::GameObject::Find(Text(roles::kBattleManagerObject)));
    self->stageDirector = Component<Game::StageDirector>(manager);

    if (self->versusMode)
    {
        self->opponentTransform =
            TransformOf(VornaEngine::GameObject::FindGameObjectWithTag(Text(roles::kVersusHeroTag)));
        // Versus mode needs this one marker only. The pool is not filled in this branch, which
        // holds because Update never calls Refresh in versus mode.
        self->opponentMarker =
            IsInst_VornaEngine_GameObject(Call_VornaEngine_Object_Instantiate_VornaEngine_Object(self->markerTemplate));
        Game::AtlasSprite* sprite = RadarMarkerSprite(self->opponentMarker);
        sprite->set_color(VornaEngine::Color::red());
        sprite->set_depth(1);
        Transform* marker = TransformOf(self->opponentMarker);
        marker->set_parent(TransformOf(self->radarPanel));
        marker->set_localScale(V3{kMarkerScale, kMarkerScale, 0.0f});
    }
    else
    {
        // The pool is filled with the same maxMarkers that bounds the loop in Refresh, so one
        // refresh takes no more markers than were asked for here.
        zentu::gen::NotNull(self->markerPool)
            ->Fill(GameObjectOf(RadarPanelChild(self, roles::kRadarPooledMarker)), self->maxMarkers);
        self->markers = RadarObjectArray(self->maxMarkers);
    }
    if (Game::GameState::FlagA())
    {
        // The challenge's own place, which the strip's anchor to the screen's top would take back.
        if (Game::Anchor* anchor = ComponentIfAny<Game::Anchor>(self->radarPanel))
            anchor->set_enabled(false);
        TransformOf(self->radarPanel)->set_localPosition(V3{400.0f, 380.0f, 0.0f});
    }
}

void Game_BattleRadar_Update(Radar* self, const ZentuMethod*)
{
    // Before Begin the transforms read below are not set.
    if (!self->radarActive)
        return;
    if (self->refreshTimer > kRefreshSeconds)
    {
        // Stored before Refresh runs, since Refresh measures each distance from it.
        self->playerX = self->playerTransform->position().x;
        if (self->versusMode)
        {
            self->opponentPosition = self->opponentTransform->position();
            // The opponent's x is scaled from the world's origin, not from the player: at scale 3,
            // x 20 gives 60 wherever the player stands. This marker has no range test.
            TransformOf(self->opponentMarker)
                ->set_localPosition(V3{self->opponentPosition.x * self->radarScale, kBossRow, 0.0f});
        }
        else
            self->Refresh();
        self->refreshTimer = 0.0f;
    }
    self->refreshTimer += VornaEngine::Time::deltaTime();
}

// Rebuilds the list from the tags each time, so objects that are gone or have lost their tag drop
// out without any bookkeeping.
void Game_BattleRadar_Refresh(Radar* self, const ZentuMethod*)
{
    self->enemyObjects = RadarObjectArray(0);
    self->bossObjects = RadarObjectArray(0);
    self->trackedObjects->Clear();
    self->enemyObjects = VornaEngine::GameObject::FindGameObjectsWithTag(Text(roles::kEnemyTag));
    RadarAppendAll(self->trackedObjects, self->enemyObjects);
    self->bossObjects = VornaEngine::GameObject::FindGameObjectsWithTag(Text(roles::kBossTag));
    // Bosses follow the enemies in the list. With maxMarkers at 10, ten enemies and one boss, the
    // boss has index 10 and gets neither a marker nor the approach test in this refresh.
    RadarAppendAll(self->trackedObjects, self->bossObjects);
    // Comes before the empty check, so that the markers of the last enemies are also given back
    // when nothing is left to track.
    self->markerPool->ReleaseAll();

    const int32_t count = self->trackedObjects->Count();
    if (count < 1)
        return;
    // Sized by the full count; entries from maxMarkers on keep their zero or null value.
    self->trackedPositions = zentu::vm::ZentuArrayNewFromElementClass(
        zentu::vm::ZentuTypeFromIndex(zentu::gen::kType_VornaEngine_Vector3), static_cast<uint32_t>(count));
    self->markers = RadarObjectArray(count);
    for (int32_t i = 0; i < count && i < self->maxMarkers; ++i)
    {
        GameObject* tracked = zentu::gen::NotNull(IsInst_VornaEngine_GameObject(self->trackedObjects->get_Item(i)));
        const V3 local = TransformOf(tracked)->localPosition();
        At<V3>(self->trackedPositions, i) = local;
        GameObject* marker = zentu::gen::NotNull(self->markerPool->Take());
        At<GameObject*>(self->markers, i) = marker;
        Transform* markerTransform = TransformOf(marker);
        // The parent is set first because the position and scale below are local to it.
        markerTransform->set_parent(self->markerRoot);
        // Signed, negative to the player's left: at scale 3, an enemy 50 to the right lands at 150
        // and is shown, one 90 away lands at 270 and is hidden.
        const float x = (local.x - self->playerX) * self->radarScale;
        const bool boss = tracked->CompareTag(Text(roles::kBossTag));
        markerTransform->set_localPosition(V3{x, boss ? kBossRow : kEnemyRow, 0.0f});
        markerTransform->set_localScale(V3{kMarkerScale, kMarkerScale, kMarkerScale});
        // A pooled marker may have stood for the other kind last time, so its row, scale and width
        // are all set on every take.
        RadarMarkerSprite(marker)->set_width(boss ? kBossMarkerWidth : kEnemyMarkerWidth);
        // With the camera at x 100, a boss at 129 passes and one at 130 does not. The test has no
        // lower bound, so a boss left of the camera passes too, and it does not depend on the
        // marker being shown.
        if (boss && !self->approachStarted &&
            local.x < self->cameraTransform->localPosition().x + kBossApproachDistance)
        {
            Call_VornaEngine_MonoBehaviour_StartCoroutine_String(zentu::gen::NotNull(self->stageDirector),
                                                                 Text(roles::kFlankPairsCoroutine));
            // Refresh runs again and again while the boss stays near; this flag keeps the
            // coroutine from being started each time.
            self->approachStarted = true;
        }
        // Set both ways, so a reused marker does not keep its last visibility; exactly 240 on
        // either side is hidden.
        Call_VornaEngine_GameObject_SetActive_Boolean(marker, std::fabs(x) < kShownHalfWidth);
    }
}
