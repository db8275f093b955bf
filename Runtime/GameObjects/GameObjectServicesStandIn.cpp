// Stand-in for the engine core's component services: no requirement table (nothing conflicts, several of
// one kind are allowed, nothing is required), no scripts; creation and immediate destruction follow the
// described steps as far as this module's classes need them.
#include "Runtime/GameObjects/GameObjectServices.h"

#include <cstdio>
#include <cstring>

#include "Runtime/GameObjects/GameObject.h"
#include "Runtime/GameObjects/TransformStandIn.h"
#include "Runtime/Log/Log.h"

// Creates, attaches, finds and destroys GameObjects and components through the object factory and
// the active lists. The add functions all end in AddComponentUnchecked, which answers failure with
// null and an optional text; CreateGameObject logs that text and goes on. Destruction runs the
// deactivation and will-destroy steps while the object is still attached, then detaches it, then
// deletes it. The tag searches walk the live linked list, while the broadcast works from instance
// ids because handlers can change the lists.
const std::vector<int>& FindConflictingComponents(int)
{
    static const std::vector<int> none;
    return none;
}

bool AllowsMultipleComponents(int) { return true; }

// Both script arguments are ignored. On failure the return is null and, when `error` is given, it
// receives the message; on success `error` is left untouched.
Component* AddComponentUnchecked(GameObject& gameObject, int classID, void*, void*, std::string* error)
{
    char text[256];
    // Only a request for the plain Transform class is refused here. A kRectTransformClassID
    // request passes even when a Transform is present and is left to EnsureUniqueTransform below.
    if (classID == Transform::kClassID && gameObject.QueryComponentExactClassID(Transform::kClassID) != nullptr)
    {
        snprintf(text, sizeof(text), "Can't add a %s component because one is already added.", "Transform");
        if (error)
            *error = text;
        return nullptr;
    }
    // The class test comes before creation because the static_cast below is valid only for classes
    // deriving from Component. A wrong class and a factory that returns null share one failure
    // path.
    Object* created = IsDerivedFrom(classID, Component::kClassID)
                          ? CreateObjectOfClass(classID, 0, VORNA_MEMLABEL(BaseObject), kCreateObjectDefault)
                          : nullptr;
    if (created == nullptr)
    {
        snprintf(text, sizeof(text), "Can't add component because the component '%s' can't be produced.",
                 GetClassName(classID).c_str());
        if (error)
            *error = text;
        return nullptr;
    }
    Component* component = static_cast<Component*>(created);
    // Reset runs once before the component is attached and again after it, followed by
    // ResetFromContext, so the later two calls run with the component already on its GameObject.
    component->Reset();
    gameObject.AddComponentInternal(component);
    component->Reset();
    component->ResetFromContext();
    if (classID == Transform::kClassID || classID == Transform::kRectTransformClassID)
        gameObject.EnsureUniqueTransform(classID == Transform::kClassID, true);
    // Awake comes last, when the component is attached, reset and, for a transform, past the
    // uniqueness step.
    component->AwakeAfterLoad(kInstantiateOrCreateFromCodeAwakeFromLoad);
    return component;
}

Component* AddComponent(GameObject& gameObject, int classID, void* scriptClass, std::string* error)
{
    return AddComponentUnchecked(gameObject, classID, scriptClass, nullptr, error);
}

Component* AddComponentChecked(GameObject& gameObject, int classID, void* scriptClass, std::string* error)
{
    return AddComponentUnchecked(gameObject, classID, scriptClass, nullptr, error);
}

// `className` must not be null, as it is compared at once. "VornaEngine.Transform" is looked up as
// "Transform", and messages show the shortened name.
Component* AddComponentByClassNameChecked(GameObject& gameObject, const char* className, std::string* error)
{
    if (strncmp(className, "VornaEngine.", 12) == 0)
        className += 12;
    char text[256];
    const int classID = GetClassIDFromName(className);
    if (classID == -1)
    {
        snprintf(text, sizeof(text), "Can't add component because class '%s' doesn't exist!", className);
        if (error)
            *error = text;
        return nullptr;
    }
    // AddComponentUnchecked tests this too, but testing here lets the message name the real
    // reason.
    if (!IsDerivedFrom(classID, Component::kClassID))
    {
        snprintf(text, sizeof(text), "Can't add component because '%s' is not derived from Component.", className);
        if (error)
            *error = text;
        return nullptr;
    }
    return AddComponentChecked(gameObject, classID, nullptr, error);
}

// The GameObject is awake and active before the first component is added, so each one joins an
// active GameObject. A name that fails is logged against the new instance id and the remaining
// names are still tried.
GameObject& CreateGameObject(const std::string& name, const std::vector<const char*>& componentClassNames)
{
    GameObject* gameObject = static_cast<GameObject*>(
        CreateObjectOfClass(GameObject::kClassID, 0, VORNA_MEMLABEL(BaseObject), kCreateObjectDefault));
    gameObject->Reset();
    gameObject->SetName(name.c_str());
    gameObject->AwakeAfterLoad(kInstantiateOrCreateFromCodeAwakeFromLoad);
    gameObject->Activate();
    for (const char* className : componentClassNames)
    {
        std::string error;
        if (AddComponentByClassNameChecked(*gameObject, className, &error) == nullptr && !error.empty())
            ErrorString(error, gameObject->GetInstanceID());
    }
    return *gameObject;
}

GameObject& CreateGameObjectWithTransform(const char* name)
{
    return CreateGameObject(name ? name : "New Game Object", {"Transform"});
}

void DestroyGameObjectHierarchy(GameObject& gameObject)
{
    if (gameObject.IsActivating())
    {
        ErrorString("Cannot destroy GameObject while it is being activated or deactivated.");
        return;
    }
    // These two steps run while the components and the parent link are still in place.
    gameObject.Deactivate(kWillDestroyGameObjectDeactivate);
    gameObject.WillDestroyGameObject();
    if (Transform* transform = gameObject.GetTransformPtr())
    {
        // The loop runs over a copy: each child's own destruction calls RemoveFromParent, which
        // would change the parent's list during the walk.
        Transform::TransformComList children = transform->GetChildren();
        for (Transform* child : children)
            if (GameObject* childObject = child->GetGameObjectPtr())
                DestroyGameObjectHierarchy(*childObject);
        transform->RemoveFromParent();
    }
    // Components go from the back, so no remaining index shifts, and the count is read anew on
    // each pass. This must follow the child walk, which needs the transform. Each component is off
    // the GameObject before it is deleted.
    while (gameObject.GetComponentCount() > 0)
    {
        Component* component = gameObject.GetComponentPtrAtIndex(gameObject.GetComponentCount() - 1);
        gameObject.RemoveComponentAtIndex(gameObject.GetComponentCount() - 1);
        DeleteObject(component);
    }
    DeleteObject(&gameObject);
}

// The dependency flag has no effect here. A GameObject takes its whole hierarchy with it; other
// objects that are not components go straight to DeleteObject.
void DestroyObjectImmediate(Object* object, bool)
{
    if (object == nullptr)
        return;
    if (object->IsDerivedFrom(GameObject::kClassID))
    {
        DestroyGameObjectHierarchy(*static_cast<GameObject*>(object));
        return;
    }
    if (object->IsDerivedFrom(Component::kClassID))
    {
        Component* component = static_cast<Component*>(object);
        if (GameObject* gameObject = component->GetGameObjectPtr())
        {
            if (gameObject->IsActive())
                component->Deactivate(kWillDestroySingleComponentDeactivate);
            component->WillDestroyComponent();
            // The index is looked up only after the deactivation and will-destroy steps, so a
            // change they make to the component list cannot leave it stale.
            const int index = gameObject->GetComponentIndex(component);
            if (index == -1)
                ErrorString("Component Removing internal failure");
            else
                gameObject->RemoveComponentAtIndex(index);
        }
        // Done even when the transform has no GameObject, so that its parent keeps no link to a
        // deleted child.
        if (object->IsDerivedFrom(Transform::kClassID))
            static_cast<Transform*>(object)->RemoveFromParent();
    }
    DeleteObject(object);
}

GameObject* FindGameObjectWithTag(uint16_t tag)
{
    ActiveGameObjectLists* lists = GetActiveGameObjectLists();
    if (lists == nullptr)
        return nullptr;
    // The list is circular with its head as sentinel: reaching the head again ends the walk, and
    // an empty list ends it at once.
    for (GameObjectListNode* node = lists->tagged.next; node != &lists->tagged; node = node->next)
        if (node->owner->GetTag() == tag)
            return node->owner;
    return nullptr;
}

// Matches are appended; whatever `out` already holds is kept.
void FindGameObjectsWithTag(uint16_t tag, std::vector<GameObject*>& out)
{
    ActiveGameObjectLists* lists = GetActiveGameObjectLists();
    if (lists == nullptr)
        return;
    for (GameObjectListNode* node = lists->tagged.next; node != &lists->tagged; node = node->next)
        if (node->owner->GetTag() == tag)
            out.push_back(node->owner);
}

void SendNativeMessageToAllGameObjects(const MessageIdentifier& message, MessageData& data)
{
    ActiveGameObjectLists* lists = GetActiveGameObjectLists();
    if (lists == nullptr)
        return;
    // Collected first: a handler may activate, deactivate or destroy GameObjects.
    std::vector<int32_t> ids;
    for (GameObject* go : lists->Collect(true))
        ids.push_back(go->GetInstanceID());
    for (GameObject* go : lists->Collect(false))
        ids.push_back(go->GetInstanceID());
    // Each id is resolved just before its send, so a GameObject destroyed by an earlier handler
    // gives null and is skipped. The same `data` goes to every receiver.
    for (int32_t id : ids)
        if (Object* object = FindObjectByInstanceID(id))
            static_cast<GameObject*>(object)->SendNativeMessage(message, data);
}
