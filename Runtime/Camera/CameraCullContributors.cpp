/*
 * Keeps one process-wide list of contributor pointers, in registration order, and calls their
 * optional hooks during a camera's cull. Registering and unregistering edit the list itself, while
 * the two dispatch functions walk a copy of it, so a change made from inside a hook counts from
 * the next dispatch on. The list owns nothing: a contributor must stay alive until it is
 * unregistered and a walk already under way has ended.
 */
#include "Runtime/Camera/CameraCullContributors.h"

#include <algorithm>

namespace
{
std::vector<const CameraCullContributor*>& Contributors()
{
    // Built on first use, so a registration from another file's static initialiser still finds a
    // constructed list.
    static std::vector<const CameraCullContributor*> contributors;
    return contributors;
}
} // namespace

void RegisterCameraCullContributor(const CameraCullContributor* contributor)
{
    std::vector<const CameraCullContributor*>& list = Contributors();
    if (contributor != nullptr && std::find(list.begin(), list.end(), contributor) == list.end())
        list.push_back(contributor);
}

void UnregisterCameraCullContributor(const CameraCullContributor* contributor)
{
    std::vector<const CameraCullContributor*>& list = Contributors();
    list.erase(std::remove(list.begin(), list.end(), contributor), list.end());
}

bool HasCameraCullContributors() { return !Contributors().empty(); }

void ContributeBeforeSceneCull(Camera& camera, uint32_t cullingMask)
{
    // A copy: a contributor may unregister itself while it runs.
    const std::vector<const CameraCullContributor*> list = Contributors();
    for (const CameraCullContributor* contributor : list)
        if (contributor->BeforeSceneCull != nullptr)
            contributor->BeforeSceneCull(camera, cullingMask);
}

void AppendContributedRenderNodes(std::vector<AABB>& bounds, std::vector<SceneNode>& nodes)
{
    const std::vector<const CameraCullContributor*> list = Contributors();
    for (const CameraCullContributor* contributor : list)
        if (contributor->AppendRenderNodes != nullptr)
            contributor->AppendRenderNodes(bounds, nodes);
}
