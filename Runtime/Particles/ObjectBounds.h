// The box around what a GameObject draws: in its local space (colliders, agents and joints fit their default
// sizes to it) and in world space. Both look at a renderer first, then at the mesh of a mesh filter. Main
// thread only.
#pragma once

#include "Runtime/Math/AABB.h"

class GameObject;

// The content's box in the GameObject's local space; false and the empty box when there is none.
bool GetRendererBoundsInLocalSpace(GameObject& gameObject, AABB& out);
// The content's box in world space, falling back to the sprite of a sprite renderer; the empty box when
// there is none.
AABB CalculateWorldBoundsOfObject(GameObject& gameObject);
