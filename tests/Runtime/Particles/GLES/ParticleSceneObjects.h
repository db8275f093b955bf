// What the particle renderer's tests make their scenes of: reset engine objects, active game objects with a
// transform (under a parent when given), and components added the way the engine adds them.
#pragma once

#include <string>

#include "Runtime/GameObjects/GameObject.h"
#include "Runtime/GameObjects/GameObjectServices.h"
#include "Runtime/Transform/Transform.h"
#include "tests/support/GameObjectTestSupport.h"

template <class T>
T* MakeResetObject()
{
    auto* object = static_cast<T*>(CreateObjectOfClass(T::kClassID, 0, VORNA_MEMLABEL(BaseObject), kCreateObjectDefault));
    object->Reset();
    return object;
}

template <class T>
T* AddSceneComponent(GameObject* go)
{
    std::string error;
    return static_cast<T*>(AddComponentUnchecked(*go, T::kClassID, nullptr, nullptr, &error));
}

inline GameObject* MakeSceneGameObject(const Vector3f& position, Transform* parent = nullptr)
{
    GameObject* go = MakeResetObject<GameObject>();
    go->AwakeAfterLoad(kInstantiateOrCreateFromCodeAwakeFromLoad);
    go->Activate();
    auto* transform = AddSceneComponent<Transform>(go);
    if (parent != nullptr)
        transform->SetParent(parent);
    transform->SetPosition(position);
    return go;
}
