// Destroys every root game object the way the engine does (components told, children with their parents):
// a scene test's teardown before whatever is left is deleted.
#pragma once

#include <cstdint>
#include <vector>

#include "Runtime/GameObjects/GameObject.h"
#include "Runtime/GameObjects/GameObjectServices.h"
#include "Runtime/Transform/Transform.h"

// Roots only, each looked up again by instance id just before it goes: destroying one takes its children
// with it, so a list of pointers to every game object would destroy a child twice, after it was freed.
inline void DestroyAllRootGameObjects()
{
    std::vector<Object*> objects;
    FindObjectsOfType(GameObject::kClassID, &objects, false);
    std::vector<int32_t> roots;
    for (Object* object : objects)
    {
        Transform* t = static_cast<GameObject*>(object)->GetTransformPtr();
        if (t == nullptr || t->GetParent() == nullptr)
            roots.push_back(object->GetInstanceID());
    }
    for (int32_t id : roots)
        if (Object* object = FindObjectByInstanceID(id))
            DestroyObjectImmediate(object, true);
}
