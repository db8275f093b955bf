// The navigation classes' values: a navmesh asset drawn as a grid of unit squares with holes, the level's
// navigation settings, agents, obstacles and off-mesh links (SetNavigationSceneValue, asked by
// SetSceneValue).
#include <map>
#include <string>
#include <vector>

#include "Runtime/GameObjects/GameObject.h"
#include "Runtime/Navigation/NavMesh.h"
#include "Runtime/Navigation/NavMeshAgent.h"
#include "Runtime/Navigation/NavMeshObstacle.h"
#include "Runtime/Navigation/NavMeshSettings.h"
#include "Runtime/Navigation/OffMeshLink.h"
#include "Runtime/NavigationWriter/NavMeshTileWriter.h"
#include "Runtime/Transform/Transform.h"
#include "tools/vorna-content/SceneContent.h"

namespace
{
// The drawing state of one navmesh, kept between its lines. The blocked list holds n * n bytes,
// row after row along z, so cell (x, z) is at z * n + x; 1 means not walkable. A side of 0 means
// that no grid line has been accepted yet.
struct GridDraft
{
    int n = 0;
    std::vector<uint8_t> blocked;
};

// The grid each navmesh asset of this build is drawn with, by instance id.
std::map<int, GridDraft>& Drafts()
{
    // A function-local static, so the drafts outlive a single call: a "hole" line finds the grid
    // that an earlier "grid" line of the same navmesh left here.
    static std::map<int, GridDraft> drafts;
    return drafts;
}

SceneValueResult Result(bool ok) { return ok ? kSceneValueSet : kSceneValueRefused; }

bool Number(const std::string& value, float& out)
{
    std::vector<float> n;
    if (!ParseSceneNumbers(value, 1, n))
        return false;
    out = n[0];
    return true;
}

// Each accepted line changes the draft and then builds the tile set again from the whole draft, so
// the navmesh holds complete data after any line and needs no closing step. The grid line has to
// come before the holes.
SceneValueResult SetNavMeshValue(NavMesh& navMesh, const std::string& key, const std::string& value)
{
    // The index operator creates an empty draft for a navmesh seen for the first time. Its side of
    // 0 is what makes a hole before the grid refused below.
    GridDraft& draft = Drafts()[navMesh.GetInstanceID()];
    std::vector<float> n;
    if (key == "grid")
    {
        // "grid <n>": n x n unit squares from the origin, all open.
        if (!ParseSceneNumbers(value, 1, n) || n[0] < 1 || n[0] > 256 || n[0] != float(int(n[0])))
            return kSceneValueRefused;
        draft.n = int(n[0]);
        // A second grid line starts over: the assign sets each cell to 0 and drops the holes drawn
        // before.
        draft.blocked.assign(size_t(draft.n) * size_t(draft.n), 0);
    }
    else if (key == "hole")
    {
        // "hole <x0> <z0> <x1> <z1>": the cells x0 <= x < x1, z0 <= z < z1 are not walkable.
        if (draft.n == 0 || !ParseSceneNumbers(value, 4, n))
            return kSceneValueRefused;
        // Walks the grid's cells rather than the hole's, so a hole reaching past the edge is cut
        // off and can't write outside the list. With a grid of 4, "hole 1 0 3 2" takes x 1 and 2
        // in rows z 0 and 1, which are the indices 1, 2, 5 and 6. Holes add up; corners given in
        // reverse order mark nothing.
        for (int z = 0; z < draft.n; ++z)
            for (int x = 0; x < draft.n; ++x)
                if (float(x) >= n[0] && float(x) < n[2] && float(z) >= n[1] && float(z) < n[3])
                    draft.blocked[size_t(z) * size_t(draft.n) + size_t(x)] = 1;
    }
    else
        return kSceneValueNotHandled;
    navMesh.SetMeshData(BuildGridTileSet(draft.n, draft.blocked));
    return kSceneValueSet;
}

// The cast to Component is unchecked, so the caller must pass a component; SetNavigationSceneValue
// does so by testing for its three component classes first.
bool Attach(Object& component, const std::string& value, const FindDeclaredObject& find)
{
    Object* target = find(value);
    if (target == nullptr || !target->IsDerivedFrom(GameObject::kClassID))
        return false;
    static_cast<GameObject*>(target)->AddComponentEntry(static_cast<Component*>(&component));
    return true;
}

// The value is parsed before the key is looked at, so text that isn't a number is refused even
// under an unknown key. That is why "gameObject" has to be dealt with before this is called. The
// two integer fields drop a fraction: a priority of 49.9 is stored as 49.
SceneValueResult SetAgentValue(NavMeshAgent& agent, const std::string& key, const std::string& value)
{
    float v = 0.0f;
    if (!Number(value, v))
        return kSceneValueRefused;
    if (key == "radius")
        agent.m_Radius = v;
    else if (key == "height")
        agent.m_Height = v;
    else if (key == "speed")
        agent.m_Speed = v;
    else if (key == "acceleration")
        agent.m_Acceleration = v;
    else if (key == "angularSpeed")
        agent.m_AngularSpeed = v;
    else if (key == "stoppingDistance")
        agent.m_StoppingDistance = v;
    else if (key == "priority")
        agent.avoidancePriority = int32_t(v);
    else if (key == "avoidance")
        agent.m_ObstacleAvoidanceType = int32_t(v);
    else
        return kSceneValueNotHandled;
    // Reached only after a field was stored, since an unknown key has returned by then.
    agent.CheckConsistency();
    return kSceneValueSet;
}

SceneValueResult SetObstacleValue(NavMeshObstacle& obstacle, const std::string& key, const std::string& value)
{
    float v = 0.0f;
    if (!Number(value, v))
        return kSceneValueRefused;
    if (key == "radius")
        obstacle.m_Radius = v;
    else if (key == "height")
        obstacle.m_Height = v;
    else if (key == "moveThreshold")
        obstacle.m_MoveThreshold = v;
    else if (key == "carve")
    {
        // The flag arrives as a float here, so anything but exactly 0 or 1 is refused before it is
        // turned into a bool.
        if (v != 0.0f && v != 1.0f)
            return kSceneValueRefused;
        obstacle.m_Carve = v != 0.0f;
    }
    else
        return kSceneValueNotHandled;
    obstacle.CheckConsistency();
    return kSceneValueSet;
}

// The keys "start" and "end" name an object and are taken before the number is parsed, as their
// values go through the lookup.
SceneValueResult SetLinkValue(OffMeshLink& link, const std::string& key, const std::string& value,
                              const FindDeclaredObject& find)
{
    if (key == "start" || key == "end")
    {
        // The ends of a link are Transform objects, so the local id must be that of the transform;
        // a game object's id is refused.
        Object* target = find(value);
        if (target == nullptr || !target->IsDerivedFrom(Transform::kClassID))
            return kSceneValueRefused;
        (key == "start" ? link.m_Start : link.m_End) = PPtr<Transform>(static_cast<Transform*>(target));
        return kSceneValueSet;
    }
    float v = 0.0f;
    if (!Number(value, v))
        return kSceneValueRefused;
    // The range is part of the key test, so a bad value falls through to the later branch that
    // refuses the same key. "layer 32" fails here, matches none of the setters and ends as refused
    // rather than not handled. A new key with a range needs its name in that branch too.
    if (key == "layer" && v >= 0 && v < 32)
        link.m_NavMeshLayer = uint32_t(v);
    else if (key == "biDirectional" && (v == 0 || v == 1))
        link.m_BiDirectional = v != 0;
    else if (key == "autoUpdatePositions" && (v == 0 || v == 1))
        link.m_AutoUpdatePositions = v != 0;
    else if (key == "costOverride")
        link.m_CostOverride = v;
    else if (key == "layer" || key == "biDirectional" || key == "autoUpdatePositions")
        return kSceneValueRefused;
    else
        return kSceneValueNotHandled;
    return kSceneValueSet;
}
} // namespace

// Chooses the setter by exact class id, which makes the casts below valid. The three component
// classes share the attaching step, taken before the switch; for a navmesh or the settings
// "gameObject" isn't a key and comes back as not handled.
SceneValueResult SetNavigationSceneValue(Object& object, const std::string& key, const std::string& value,
                                         const FindDeclaredObject& find)
{
    const int classID = object.GetClassID();
    if (key == "gameObject" &&
        (classID == NavMeshAgent::kClassID || classID == NavMeshObstacle::kClassID || classID == OffMeshLink::kClassID))
        return Result(Attach(object, value, find));
    switch (classID)
    {
    case NavMesh::kClassID:
        return SetNavMeshValue(static_cast<NavMesh&>(object), key, value);
    case NavMeshSettings::kClassID:
    {
        if (key != "navMesh")
            return kSceneValueNotHandled;
        Object* target = find(value);
        if (target == nullptr || !target->IsDerivedFrom(NavMesh::kClassID))
            return kSceneValueRefused;
        static_cast<NavMeshSettings&>(object).SetNavMeshAsset(static_cast<NavMesh*>(target));
        return kSceneValueSet;
    }
    case NavMeshAgent::kClassID:
        return SetAgentValue(static_cast<NavMeshAgent&>(object), key, value);
    case NavMeshObstacle::kClassID:
        return SetObstacleValue(static_cast<NavMeshObstacle&>(object), key, value);
    case OffMeshLink::kClassID:
        return SetLinkValue(static_cast<OffMeshLink&>(object), key, value, find);
    default:
        return kSceneValueNotHandled;
    }
}
