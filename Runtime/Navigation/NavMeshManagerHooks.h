// What the navigation manager hears from NavMesh assets. The manager installs the table when it exists;
// without one there is no crowd to tear down and nothing is told. Main thread only.
#pragma once

class dtNavMesh;

struct NavMeshManagerHooks
{
    // The runtime navmesh is about to be freed: a crowd built on it must go first.
    void (*notifyNavMeshRemoved)(const dtNavMesh* navMesh) = nullptr;
};

// Installs the table (not copied; null uninstalls).
void SetNavMeshManagerHooks(const NavMeshManagerHooks* hooks);
const NavMeshManagerHooks* GetNavMeshManagerHooks();
