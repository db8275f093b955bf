// GameObjects with a Transform and components added the way code adds them, for the 2D physics tests.
#pragma once

#include <string>

#include "Runtime/GameObjects/GameObject.h"
#include "Runtime/GameObjects/GameObjectServices.h"
#include "Runtime/Transform/Transform.h"

inline GameObject* NewGameObject(const Vector3f& position, const Vector3f& scale = Vector3f(1, 1, 1))
{
    GameObject* go = static_cast<GameObject*>(
        CreateObjectOfClass(GameObject::kClassID, 0, VORNA_MEMLABEL(BaseObject), kCreateObjectDefault));
    go->Reset();
    go->AwakeAfterLoad(kInstantiateOrCreateFromCodeAwakeFromLoad);
    go->Activate();
    std::string error;
    AddComponentUnchecked(*go, Transform::kClassID, nullptr, nullptr, &error);
    go->GetTransform().SetPosition(position);
    go->GetTransform().SetLocalScale(scale);
    return go;
}

template <class T>
T* AddCollider(GameObject& go)
{
    std::string error;
    return static_cast<T*>(AddComponentUnchecked(go, T::kClassID, nullptr, nullptr, &error));
}
