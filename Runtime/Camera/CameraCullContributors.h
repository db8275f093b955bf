// What modules above the cameras add to every camera's cull, registered while the module runs (the terrain
// manager registers its patches and trees): renderers drawn for this camera, put into its intermediate
// renderers before the scene is culled, and render nodes culled with the scene's renderers. The cameras and
// the scene cull call whatever is registered and know no such module. Main thread only.
#pragma once

#include <cstdint>
#include <vector>

class AABB;
class Camera;
struct SceneNode;

struct CameraCullContributor
{
    // For the camera being culled, which is the render manager's current camera, before its scene is culled;
    // the camera's culling mask says which layers it sees. Null: nothing to add.
    void (*BeforeSceneCull)(Camera& camera, uint32_t cullingMask);
    // While the same camera's scene is culled: render nodes, each with its world box at the same index.
    // Null: none.
    void (*AppendRenderNodes)(std::vector<AABB>& bounds, std::vector<SceneNode>& nodes);
};

// Registers a contributor (kept by address, called in registration order); registering one twice keeps one.
void RegisterCameraCullContributor(const CameraCullContributor* contributor);
// Removes a registered contributor; one not registered is ignored.
void UnregisterCameraCullContributor(const CameraCullContributor* contributor);
bool HasCameraCullContributors();

// The calls the camera's cull and the scene cull make.
void ContributeBeforeSceneCull(Camera& camera, uint32_t cullingMask);
void AppendContributedRenderNodes(std::vector<AABB>& bounds, std::vector<SceneNode>& nodes);
