// The set of objects a script marked to survive level loads (Object.DontDestroyOnLoad), by instance id.
// Ids of destroyed objects stay in it harmlessly: ids are never reused.
#include <unordered_set>

#include "Runtime/GameObjects/Component.h"
#include "Runtime/GameObjects/GameObject.h"
#include "Runtime/GameObjects/GameObjectServices.h"
#include "Runtime/Transform/Transform.h"

namespace
{
std::unordered_set<int32_t>& KeptIDs()
{
    static std::unordered_set<int32_t> ids;
    return ids;
}

bool IsMarked(GameObject& gameObject)
{
    const std::unordered_set<int32_t>& ids = KeptIDs();
    if (ids.count(gameObject.GetInstanceID()) != 0)
        return true;
    for (int i = 0; i < gameObject.GetComponentCount(); ++i)
        if (Component* component = gameObject.GetComponentPtrAtIndex(i))
            if (ids.count(component->GetInstanceID()) != 0)
                return true;
    return false;
}
} // namespace

void MarkDontDestroyOnLoad(Object* object) { KeptIDs().insert(object != nullptr ? object->GetInstanceID() : 0); }

bool IsKeptAcrossLevelLoads(GameObject& gameObject)
{
    if (KeptIDs().empty())
        return false;
    for (GameObject* current = &gameObject; current != nullptr;)
    {
        if (IsMarked(*current))
            return true;
        Transform* transform = current->GetTransformPtr();
        Transform* parent = transform != nullptr ? transform->GetParent() : nullptr;
        current = parent != nullptr ? parent->GetGameObjectPtr() : nullptr;
    }
    return false;
}
