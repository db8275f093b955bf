// Searches over GameObjects and their components, object descriptions and the broadcast of a native
// message to every active GameObject.
//
// Rules kept: `FindMainCameraComponent` reads a camera's enabled flag through the behaviours' table
// (Runtime/GameObjects/BehaviourServices.h); without it every camera counts as enabled.
#include "Runtime/GameObjects/GameObjectSearches.h"

#include <set>

#include "Runtime/BaseClasses/Object.h"
#include "Runtime/Core/WordFormatting.h"
#include "Runtime/GameObjects/BehaviourServices.h"
#include "Runtime/GameObjects/GameObject.h"
#include "Runtime/BaseClasses/ScriptingBridge.h"
#include "Runtime/Transform/Transform.h"

namespace
{
constexpr int kMainCameraTag = 5;
constexpr int kCameraClassID = 20;
constexpr int kMonoBehaviourClassID = 114;

// Walks the tagged active list in link order and stops as soon as visit returns false.
// UpdateActiveList files GameObjects with tag 0 on the other list, which is not walked here. The
// visitor must not deactivate, retag or destroy the current GameObject: Unlink nulls node->next,
// which the loop reads after the call.
template <class Visit>
void ForEachTagged(uint16_t tag, Visit visit)
{
    ActiveGameObjectLists* lists = GetActiveGameObjectLists();
    if (lists == nullptr)
        return;
    for (GameObjectListNode* node = lists->tagged.next; node != &lists->tagged; node = node->next)
        if (node->owner->GetTag() == tag && !visit(*node->owner))
            return;
}

// Visits direct children only; a visitor goes deeper by calling this again with itself and the
// same context. The child count is read anew at each step, and children without a Transform or
// GameObject are skipped.
void ForEachChild(GameObject& gameObject, void (*visit)(GameObject&, void*), void* context)
{
    Transform* transform = gameObject.GetTransformPtr();
    if (transform == nullptr)
        return;
    for (int i = 0; i < transform->GetChildrenCount(); ++i)
        if (Transform* child = transform->GetChild(i))
            if (GameObject* childObject = child->GetGameObjectPtr())
                visit(*childObject, context);
}
}

void SendNativeMessageToAllGameObjects(const MessageIdentifier& message, MessageData& data)
{
    std::vector<Object*> gameObjects;
    FindObjectsOfType(GameObject::kClassID, &gameObjects, false);
    // Collected first and looked up again: a handler may create, destroy or deactivate GameObjects.
    std::set<int32_t> ids;
    for (Object* object : gameObjects)
        if (static_cast<GameObject*>(object)->IsActive())
            ids.insert(object->GetInstanceID());
    // The set yields ids in ascending order, so GameObjects with ids 12, -4 and 7 are served as
    // -4, 7, 12. One created by a handler is not in the set and misses this message.
    for (int32_t id : ids)
    {
        GameObject* gameObject = static_cast<GameObject*>(FindObjectByInstanceID(id));
        // Activity is tested again because an earlier handler may have switched this GameObject
        // off since the ids were gathered.
        if (gameObject != nullptr && gameObject->IsActive())
            gameObject->SendNativeMessage(message, data);
    }
}

// Gives the first match in list order, or null. UpdateActiveList relinks at the tail, so changing
// a GameObject's tag moves it behind the others.
GameObject* FindGameObjectWithTag(uint16_t tag)
{
    GameObject* found = nullptr;
    ForEachTagged(tag,
                  [&](GameObject& gameObject)
                  {
                      found = &gameObject;
                      return false;
                  });
    return found;
}

// Appends to out without clearing it, so earlier contents stay in front.
void FindGameObjectsWithTag(uint16_t tag, std::vector<GameObject*>& out)
{
    ForEachTagged(tag,
                  [&](GameObject& gameObject)
                  {
                      out.push_back(&gameObject);
                      return true;
                  });
}

Component* FindMainCameraComponent()
{
    std::vector<GameObject*> cameras;
    // The list walk ends before any component is resolved: resolving may load objects, and a
    // GameObject's awake relinks its list node.
    FindGameObjectsWithTag(kMainCameraTag, cameras);
    for (GameObject* gameObject : cameras)
    {
        Component* camera = gameObject->QueryComponentExactClassID(kCameraClassID);
        if (camera != nullptr && IsComponentEnabledByBehaviours(*camera))
            return camera;
    }
    return nullptr;
}

Component* QueryComponentOfClassOrScript(GameObject& gameObject, int classID, MonoScript* script)
{
    if (classID != kMonoBehaviourClassID)
        return gameObject.QueryComponentByClassID(classID);
    // For the script class the ID alone does not tell components apart, so a null script or one
    // without a class finds nothing.
    ScriptingClassPtr scriptClass = script ? MonoScriptGetScriptClass(*script) : nullptr;
    if (scriptClass == nullptr)
        return nullptr;
    for (int i = 0; i < gameObject.GetComponentCount(); ++i)
    {
        // The entry's class is compared first, so components of other classes are not resolved.
        if (gameObject.GetComponentClassIDAtIndex(i) != kMonoBehaviourClassID)
            continue;
        Component* component = gameObject.GetComponentPtrAtIndex(i);
        void* managed = component ? component->GetCachedScriptingObject() : nullptr;
        if (managed != nullptr && ScriptingClassIsSubclassOf(ScriptingObjectGetClass(managed), scriptClass))
            return component;
    }
    return nullptr;
}

namespace
{
struct CollectContext
{
    bool includeInactive;
    int classID;
    // Borrowed from the caller, whose vector must outlive the recursion.
    std::vector<Object*>* out;
};

void CollectInChildren(GameObject& gameObject, void* raw)
{
    CollectContext& context = *static_cast<CollectContext*>(raw);
    // An inactive GameObject only loses its own components here; its children are still visited.
    // Parents' results come before their children's.
    if (context.includeInactive || gameObject.IsActive())
        for (int i = 0; i < gameObject.GetComponentCount(); ++i)
            if (IsDerivedFrom(gameObject.GetComponentClassIDAtIndex(i), context.classID))
                if (Component* component = gameObject.GetComponentPtrAtIndex(i))
                    context.out->push_back(component);
    ForEachChild(gameObject, CollectInChildren, raw);
}

void CollectExactInHierarchy(GameObject& gameObject, void* raw)
{
    CollectContext& context = *static_cast<CollectContext*>(raw);
    for (int i = 0; i < gameObject.GetComponentCount(); ++i)
        if (gameObject.GetComponentClassIDAtIndex(i) == context.classID)
            if (Component* component = gameObject.GetComponentPtrAtIndex(i))
                context.out->push_back(component);
    ForEachChild(gameObject, CollectExactInHierarchy, raw);
}
}

void CollectComponentsInChildren(GameObject& gameObject, bool includeInactive, int classID, std::vector<Object*>& out)
{
    CollectContext context{includeInactive, classID, &out};
    CollectInChildren(gameObject, &context);
}

void CollectComponentsExactClassIDInHierarchy(GameObject& gameObject, int classID, std::vector<Object*>& out)
{
    // CollectExactInHierarchy never reads the first value, so inactive GameObjects are always
    // included.
    CollectContext context{true, classID, &out};
    CollectExactInHierarchy(gameObject, &context);
}

// The search begins at gameObject itself and the nearest match wins, active or not. Without a
// Transform the result is null, even if gameObject lists such a component.
Component* FindComponentExactClassIDInParents(GameObject& gameObject, int classID)
{
    for (Transform* transform = gameObject.GetTransformPtr(); transform != nullptr; transform = transform->GetParent())
    {
        GameObject* owner = transform->GetGameObjectPtr();
        if (owner == nullptr)
            continue;
        if (Component* component = owner->QueryComponentExactClassID(classID))
            return component;
    }
    return nullptr;
}

Object* CastToMonoBehaviour(Object* object)
{
    return object != nullptr && object->IsDerivedFrom(kMonoBehaviourClassID) ? object : nullptr;
}

std::string GetObjectDescription(Object* object)
{
    if (object == nullptr)
        return "null";
    std::string typeName;
    if (object->GetClassID() == kMonoBehaviourClassID)
        typeName = MonoBehaviourGetScriptFullClassName(*static_cast<Component*>(object));
    else
        typeName = std::string("VornaEngine.") + object->GetClassName();
    // A GameObject named Door gives "Door (VornaEngine.GameObject)"; a script component shows its
    // script's full class name without that prefix.
    return FormatString("%s (%s)", object->GetName(), typeName.c_str());
}
