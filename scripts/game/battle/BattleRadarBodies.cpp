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
using Radar = Game_BattleRadar_t;
using GameObject = VornaEngine_GameObject_t;
using Transform = VornaEngine_Transform_t;
using V3 = VornaEngine_Vector3_t;

constexpr float kRefreshSeconds = 0.2f;
constexpr float kEnemyRow = 0.34f;
constexpr float kBossRow = 2.5f;
constexpr float kMarkerScale = 0.4f;
constexpr int32_t kEnemyMarkerWidth = 22;
constexpr int32_t kBossMarkerWidth = 33;
constexpr float kShownHalfWidth = 240.0f;
constexpr float kBossApproachDistance = 30.0f;

// The panel's child at the path; none raises the null-reference error.
Transform* RadarPanelChild(Radar* self, const char* path)
{
    return zentu::gen::NotNull(Call_VornaEngine_Transform_Find_String(TransformOf(self->radarPanel), Text(path)));
}
// The marker's sprite (on its sprite child); none raises the null-reference error.
Game_AtlasSprite_t* RadarMarkerSprite(GameObject* marker)
{
    Transform* child = zentu::gen::NotNull(
        Call_VornaEngine_Transform_Find_String(TransformOf(marker), Text(roles::kRadarMarkerSprite)));
    return zentu::gen::NotNull(Component<Game_AtlasSprite_t>(GameObjectOf(child)));
}
zentu::vm::ManagedArray* RadarObjectArray(int32_t length)
{
    return zentu::vm::ZentuArrayNewFromElementClass(
        zentu::vm::ZentuTypeFromIndex(zentu::gen::kType_VornaEngine_GameObject), static_cast<uint32_t>(length));
}
void RadarAppendAll(System_Collections_ArrayList_t* list, zentu::vm::ManagedArray* objects)
{
    const int32_t count = objects == nullptr ? 0 : static_cast<int32_t>(objects->length);
    for (int32_t i = 0; i < count; ++i)
        CallVirtual_System_Collections_ArrayList_Add_Object(
            list, reinterpret_cast<ManagedObject*>(At<GameObject*>(objects, i)));
}
} // namespace

void Game_BattleRadar_Start(Radar* self, const ZentuMethod*)
{
    GameObject* root = zentu::gen::NotNull(Call_VornaEngine_GameObject_Find_String(Text(roles::kBattleUiRoot)));
    Transform* panel =
        zentu::gen::NotNull(Call_VornaEngine_Transform_Find_String(TransformOf(root), Text(roles::kRadarPanelChild)));
    self->radarPanel = GameObjectOf(panel);
    Call_VornaEngine_GameObject_SetActive_Boolean(self->radarPanel, false);
}

void Game_BattleRadar_Begin(Radar* self, const ZentuMethod*)
{
    self->versusMode = Call_Game_GameState_get_FlagC();
    self->radarActive = true;
    Call_VornaEngine_GameObject_SetActive_Boolean(zentu::gen::NotNull(self->radarPanel), true);
    self->markerRoot = RadarPanelChild(self, roles::kRadarMarkerRoot);
    self->markerTemplate = GameObjectOf(RadarPanelChild(self, roles::kRadarMarkerTemplate));

    self->playerTransform =
        TransformOf(Call_VornaEngine_GameObject_FindGameObjectWithTag_String(Text(roles::kPlayerTag)));
    self->cameraTransform = TransformOf(Call_VornaEngine_GameObject_Find_String(Text(roles::kMainCameraObject)));
    GameObject* manager =
        zentu::gen::NotNull(Call_VornaEngine_GameObject_Find_String(Text(roles::kBattleManagerObject)));
    self->stageDirector = Component<Game_StageDirector_t>(manager);

    if (self->versusMode)
    {
        self->opponentTransform =
            TransformOf(Call_VornaEngine_GameObject_FindGameObjectWithTag_String(Text(roles::kVersusHeroTag)));
        self->opponentMarker = IsInst_VornaEngine_GameObject(reinterpret_cast<ManagedObject*>(
            Call_VornaEngine_Object_Instantiate_VornaEngine_Object(self->markerTemplate)));
        Game_AtlasSprite_t* sprite = RadarMarkerSprite(self->opponentMarker);
        Call_Game_Widget_set_color_VornaEngine_Color(sprite, Call_VornaEngine_Color_get_red());
        Call_Game_Widget_set_depth_Int32(sprite, 1);
        Transform* marker = TransformOf(self->opponentMarker);
        Call_VornaEngine_Transform_set_parent_VornaEngine_Transform(marker, TransformOf(self->radarPanel));
        Call_VornaEngine_Transform_set_localScale_VornaEngine_Vector3(marker, V3{kMarkerScale, kMarkerScale, 0.0f});
    }
    else
    {
        Call_Game_GameObjectPool_Fill_VornaEngine_GameObject_Int32(
            zentu::gen::NotNull(self->markerPool), GameObjectOf(RadarPanelChild(self, roles::kRadarPooledMarker)),
            self->maxMarkers);
        self->markers = RadarObjectArray(self->maxMarkers);
    }
    if (Call_Game_GameState_get_FlagA())
        Call_VornaEngine_Transform_set_localPosition_VornaEngine_Vector3(TransformOf(self->radarPanel),
                                                                         V3{400.0f, 380.0f, 0.0f});
}

void Game_BattleRadar_Update(Radar* self, const ZentuMethod*)
{
    if (!self->radarActive)
        return;
    if (self->refreshTimer > kRefreshSeconds)
    {
        self->playerX = Call_VornaEngine_Transform_get_position(zentu::gen::NotNull(self->playerTransform)).x;
        if (self->versusMode)
        {
            self->opponentPosition =
                Call_VornaEngine_Transform_get_position(zentu::gen::NotNull(self->opponentTransform));
            Call_VornaEngine_Transform_set_localPosition_VornaEngine_Vector3(
                TransformOf(self->opponentMarker), V3{self->opponentPosition.x * self->radarScale, kBossRow, 0.0f});
        }
        else
            Call_Game_BattleRadar_Refresh(self);
        self->refreshTimer = 0.0f;
    }
    self->refreshTimer += Call_VornaEngine_Time_get_deltaTime();
}

void Game_BattleRadar_Refresh(Radar* self, const ZentuMethod*)
{
    self->enemyObjects = RadarObjectArray(0);
    self->bossObjects = RadarObjectArray(0);
    CallVirtual_System_Collections_ArrayList_Clear(zentu::gen::NotNull(self->trackedObjects));
    self->enemyObjects = Call_VornaEngine_GameObject_FindGameObjectsWithTag_String(Text(roles::kEnemyTag));
    RadarAppendAll(self->trackedObjects, self->enemyObjects);
    self->bossObjects = Call_VornaEngine_GameObject_FindGameObjectsWithTag_String(Text(roles::kBossTag));
    RadarAppendAll(self->trackedObjects, self->bossObjects);
    Call_Game_GameObjectPool_ReleaseAll(zentu::gen::NotNull(self->markerPool));

    const int32_t count = CallVirtual_System_Collections_ArrayList_get_Count(self->trackedObjects);
    if (count < 1)
        return;
    self->trackedPositions = zentu::vm::ZentuArrayNewFromElementClass(
        zentu::vm::ZentuTypeFromIndex(zentu::gen::kType_VornaEngine_Vector3), static_cast<uint32_t>(count));
    self->markers = RadarObjectArray(count);
    for (int32_t i = 0; i < count && i < self->maxMarkers; ++i)
    {
        GameObject* tracked = zentu::gen::NotNull(IsInst_VornaEngine_GameObject(
            CallVirtual_System_Collections_ArrayList_get_Item_Int32(self->trackedObjects, i)));
        const V3 local = Call_VornaEngine_Transform_get_localPosition(TransformOf(tracked));
        At<V3>(self->trackedPositions, i) = local;
        GameObject* marker = zentu::gen::NotNull(Call_Game_GameObjectPool_Take(self->markerPool));
        At<GameObject*>(self->markers, i) = marker;
        Transform* markerTransform = TransformOf(marker);
        Call_VornaEngine_Transform_set_parent_VornaEngine_Transform(markerTransform, self->markerRoot);
        const float x = (local.x - self->playerX) * self->radarScale;
        const bool boss = Call_VornaEngine_GameObject_CompareTag_String(tracked, Text(roles::kBossTag));
        Call_VornaEngine_Transform_set_localPosition_VornaEngine_Vector3(markerTransform,
                                                                         V3{x, boss ? kBossRow : kEnemyRow, 0.0f});
        Call_VornaEngine_Transform_set_localScale_VornaEngine_Vector3(markerTransform,
                                                                      V3{kMarkerScale, kMarkerScale, kMarkerScale});
        Call_Game_Widget_set_width_Int32(RadarMarkerSprite(marker), boss ? kBossMarkerWidth : kEnemyMarkerWidth);
        if (boss && !self->approachStarted &&
            local.x < Call_VornaEngine_Transform_get_localPosition(zentu::gen::NotNull(self->cameraTransform)).x +
                          kBossApproachDistance)
        {
            Call_VornaEngine_MonoBehaviour_StartCoroutine_String(zentu::gen::NotNull(self->stageDirector),
                                                                 Text(roles::kFlankPairsCoroutine));
            self->approachStarted = true;
        }
        Call_VornaEngine_GameObject_SetActive_Boolean(marker, std::fabs(x) < kShownHalfWidth);
    }
}
