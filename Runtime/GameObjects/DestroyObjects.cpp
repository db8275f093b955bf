// Immediate destruction of components, GameObject hierarchies and other objects, with the refusals that
// keep the object model whole, and deletion lists that free many objects under one lock.
//
// Rules kept: destroying a hierarchy marks and collects each game object once (`MarkForDestruction` skips one
// already destroying, `CollectForDeletion` keeps its set), so a damaged file's looping hierarchy cannot recurse
// without end; a game object kept alive by `DestroyGameObjectHierarchy` (being activated) also has its parent link
// cleared.
#include <algorithm>
#include <unordered_set>
#include <vector>

#include "Runtime/BaseClasses/PersistentManagerCalls.h"
#include "Runtime/Core/WordFormatting.h"
#include "Runtime/GameObjects/GameObject.h"
#include "Runtime/GameObjects/GameObjectServices.h"
#include "Runtime/BaseClasses/ScriptingBridge.h"
#include "Runtime/Transform/Transform.h"
#include "Runtime/Log/Log.h"
#include "Runtime/Memory/MemoryManager.h"

namespace
{
constexpr int kMonoBehaviourClassID = 114;
constexpr int kAssetBundleClassID = 142;

// Called for each game object that gets marked, just before its WillDestroyGameObject; null means
// that no hook is set.
GameObjectDestroyHook gDestroyHook = nullptr;

void LogError(const std::string& message, int instanceID)
{
    LogMessage(message.c_str(), 0, "", __LINE__, LogModeError, instanceID);
}

void LogDestroyingTwice()
{
    LogError("Destroying object multiple times. Don't use DestroyImmediate on the same object in OnDisable or "
             "OnDestroy.",
             0);
}

const char* kActivatingGameObject = "Cannot destroy GameObject while it is being activated or deactivated.";

// Null if the object has no transform, if it is a root, or if the parent transform has no game
// object.
GameObject* ParentGameObject(GameObject& gameObject)
{
    Transform* transform = gameObject.GetTransformPtr();
    Transform* parent = transform ? transform->GetParent() : nullptr;
    return parent ? parent->GetGameObjectPtr() : nullptr;
}

// The children's GameObjects, copied: callbacks may re-parent.
std::vector<GameObject*> ChildGameObjects(GameObject& gameObject)
{
    std::vector<GameObject*> children;
    if (Transform* transform = gameObject.GetTransformPtr())
        for (int i = 0; i < transform->GetChildrenCount(); ++i)
            if (Transform* child = transform->GetChild(i))
                if (GameObject* childObject = child->GetGameObjectPtr())
                    children.push_back(childObject);
    return children;
}

// Goes from the top down, notifies each game object and adds up how many objects the deletion list
// will need. A root with three components and one child with two gives 4 + 3 = 7. An object that
// is being activated is skipped together with everything below it, and so is not counted.
void MarkForDestruction(GameObject& gameObject, uint64_t& count)
{
    if (gameObject.IsActivating())
    {
        LogError(kActivatingGameObject, gameObject.GetInstanceID());
        return;
    }
    if (gDestroyHook != nullptr)
        gDestroyHook(gameObject);
    // Must come before the walk over the children, which relies on IsDestroying to stop when a
    // child leads back to this object.
    gameObject.WillDestroyGameObject();
    count += 1 + gameObject.GetComponentCount();
    // A damaged file can give one game object two Transforms, one below the other: its children lead back
    // to it. Each game object is marked once.
    for (GameObject* child : ChildGameObjects(gameObject))
        if (!child->IsDestroying())
            MarkForDestruction(*child, count);
}

// Fills the list from the bottom up: the children's objects first, then this object's components,
// then the game object itself. A component therefore stands before its owner in the list.
void CollectForDeletion(GameObject& gameObject, DeletionList& list, std::unordered_set<GameObject*>& collected)
{
    // Each game object once, however its children lead back to it (see MarkForDestruction).
    if (!collected.insert(&gameObject).second)
        return;
    if (gameObject.IsActivating())
    {
        // Kept alive as a root of its own. The parent link is cleared here as well: the parent is freed below.
        if (Transform* transform = gameObject.GetTransformPtr())
        {
            transform->RemoveFromParent();
            transform->SetParentLinkInternal(nullptr);
        }
        LogError(kActivatingGameObject, gameObject.GetInstanceID());
        return;
    }
    // Runs before this object's own components are added, as the children are reached through its
    // transform.
    for (GameObject* child : ChildGameObjects(gameObject))
        CollectForDeletion(*child, list, collected);
    for (int i = 0; i < gameObject.GetComponentCount(); ++i)
        AddToDeletionList(gameObject.GetComponentPtrAtIndex(i), list);
    AddToDeletionList(&gameObject, list);
}

// Every refusal comes before the first side effect, so a refused component is left unchanged.
// After that the steps are: deactivate, notify, take it out of the owner's list, delete.
void DestroyComponent(Component& component, bool skipDependencyCheck)
{
    if (component.GetClassID() == kMonoBehaviourClassID && MonoBehaviourIsWillDestroy(component))
    {
        LogDestroyingTwice();
        return;
    }
    GameObject* gameObject = component.GetGameObjectPtr();
    // Without an owner there is no list to update and no other component that could depend on it,
    // so the remaining checks do not apply.
    if (gameObject == nullptr)
    {
        component.WillDestroyComponent();
        DeleteObject(&component);
        return;
    }
    if (IsImmediateDestroyForbidden())
    {
        LogError("Destroying components immediately is not permitted during physics trigger/contact, animation "
                 "event callbacks or OnValidate. You must use Destroy instead.",
                 component.GetInstanceID());
        return;
    }
    // The destruction of the whole object is already under way and deletes its components too, so
    // a second deletion must not start here.
    if (gameObject->IsDestroying())
    {
        LogDestroyingTwice();
        return;
    }
    if (gameObject->IsActivating())
    {
        LogError("Cannot destroy Component while GameObject is being activated or deactivated.",
                 gameObject->GetInstanceID());
        return;
    }
    if (!skipDependencyCheck)
    {
        std::string error;
        if (!CanRemoveComponent(component, &error))
        {
            LogError(error, component.GetInstanceID());
            return;
        }
    }
    // CanRemoveComponent compares with the plain Transform id and does not catch this class. The
    // test also stands outside the block above, so it applies even when the dependency check is
    // skipped.
    if (component.GetClassID() == Transform::kRectTransformClassID)
    {
        LogError(FormatString("Can't destroy RectTransform component of '%s'. If you want to destroy the game "
                              "object, please call 'Destroy' on the game object instead. Destroying the "
                              "RectTransform component is not allowed.",
                              gameObject->GetName()),
                 component.GetInstanceID());
        return;
    }
    // Taken while the component certainly exists. After each callback the object is looked up by
    // this id and only the pointers are compared, so a component that has been freed is never
    // read.
    const int32_t id = component.GetInstanceID();
    // Script code run by the deactivation or the will-destroy call may destroy the component itself.
    if (gameObject->IsActive())
    {
        component.Deactivate(kWillDestroySingleComponentDeactivate);
        // If the id now finds nothing, or a different object, the component is already gone and
        // the work is done.
        if (FindObjectByInstanceID(id) != &component)
            return;
    }
    component.WillDestroyComponent();
    if (FindObjectByInstanceID(id) != &component)
        return;
    // Looked up only now, since the callbacks above may have added or removed components and so
    // shifted the index.
    const int index = gameObject->GetComponentIndex(&component);
    if (index == -1)
        LogError("Component Removing internal failure", 0);
    else
        gameObject->RemoveComponentAtIndex(index);
    // Comes after the removal from the list, so the owner is not left with a pointer to a freed
    // component. It also runs when the index was not found.
    DeleteObject(&component);
}

// Holds the checks for a request from outside; DestroyGameObjectHierarchy itself does not repeat
// the test for forbidden times or for an object already being destroyed.
void DestroyGameObject(GameObject& gameObject)
{
    if (IsImmediateDestroyForbidden())
    {
        LogError("Destroying GameObjects immediately is not permitted during physics trigger/contact, animation "
                 "event callbacks or OnValidate. You must use Destroy instead.",
                 gameObject.GetInstanceID());
        return;
    }
    if (gameObject.IsDestroying())
    {
        LogDestroyingTwice();
        return;
    }
    GameObject* parent = ParentGameObject(gameObject);
    // A direct parent that is being activated or deactivated blocks the request as well. Ancestors
    // further up are not looked at.
    if (gameObject.IsActivating() || (parent != nullptr && parent->IsActivating()))
    {
        LogError(kActivatingGameObject, gameObject.GetInstanceID());
        return;
    }
    DestroyGameObjectHierarchy(gameObject);
}
}

void SetGameObjectDestroyHook(GameObjectDestroyHook hook) { gDestroyHook = hook; }

// Picks the route by class: components and game objects have checks and links to undo, asset
// bundles are refused, and whatever remains is deleted directly. Null is ignored.
void DestroyObjectImmediate(Object* object, bool skipDependencyCheck)
{
    if (object == nullptr)
        return;
    if (object->IsDerivedFrom(Component::kClassID))
        DestroyComponent(*static_cast<Component*>(object), skipDependencyCheck);
    else if (object->IsDerivedFrom(GameObject::kClassID))
        DestroyGameObject(*static_cast<GameObject*>(object));
    else if (object->IsDerivedFrom(kAssetBundleClassID))
        LogError("Destroying AssetBundle directly is not permitted.\nUse AssetBundle.UnloadBundle to destroy an "
                 "asset bundle.",
                 object->GetInstanceID());
    else
        DeleteObject(object);
}

// Scripts all share one engine class, so the name of the script class is used to tell them apart
// in messages.
std::string GetComponentDisplayName(Component& component)
{
    if (component.GetClassID() == kMonoBehaviourClassID)
        return MonoBehaviourGetScriptClassName(component) + " (Script)";
    return component.GetClassName();
}

// Refuses if the component is not in its owner's list, if it is the plain Transform, or if another
// component needs its class and no second one of that kind is present. The error text is optional;
// it is emptied on success and also when the component is not attached.
bool CanRemoveComponent(Component& component, std::string* error)
{
    GameObject* gameObject = component.GetGameObjectPtr();
    if (gameObject == nullptr || gameObject->GetComponentIndex(&component) == -1)
    {
        if (error != nullptr)
            error->clear();
        return false;
    }
    const int classID = component.GetClassID();
    if (classID == Transform::kClassID)
    {
        if (error != nullptr)
            *error = FormatString("Can't destroy Transform component of '%s'. If you want to destroy the game "
                                  "object, please call 'Destroy' on the game object instead. Destroying the "
                                  "transform component is not allowed.",
                                  gameObject->GetName());
        return false;
    }
    const bool isScript = classID == kMonoBehaviourClassID;
    ScriptingClass* scriptClass = isScript ? MonoBehaviourGetScriptClass(component) : nullptr;
    std::string dependents;
    // Counts the component itself too, so 2 means that another one of the same kind would remain
    // after the removal.
    int sameKind = 0;
    for (int i = 0; i < gameObject->GetComponentCount(); ++i)
    {
        const int otherID = gameObject->GetComponentClassIDAtIndex(i);
        const std::vector<int32_t>& required = GetRequiredComponentClasses(otherID);
        // Relies on the ascending order that the requirement table keeps. The test is made from
        // the other component's side: does its class require the one to be removed?
        if (std::binary_search(required.begin(), required.end(), classID))
        {
            if (!dependents.empty())
                dependents += ", ";
            dependents += GetClassName(otherID);
        }
        Component* other = gameObject->GetComponentPtrAtIndex(i);
        // Scripts share one class id, so they count as the same kind only if their script class
        // matches. If the script class is null, nothing is counted.
        if (isScript)
        {
            if (otherID == kMonoBehaviourClassID && other != nullptr && scriptClass != nullptr &&
                MonoBehaviourGetScriptClass(*other) == scriptClass)
                ++sameKind;
        }
        else if (otherID == classID)
            ++sameKind;
    }
    // Take a TextMesh, which requires a MeshRenderer. With one MeshRenderer, sameKind is 1 and the
    // removal is refused with TextMesh named as the reason; with two, sameKind is 2 and one of
    // them may go.
    if (!dependents.empty() && sameKind < 2)
    {
        if (error != nullptr)
            *error = FormatString("Can't remove %s because %s depends on it",
                                  GetComponentDisplayName(component).c_str(), dependents.c_str());
        return false;
    }
    if (error != nullptr)
        error->clear();
    return true;
}

// Runs in a fixed order: deactivate, mark and count, detach from the parent, collect, delete.
// Marking notifies the objects while the hierarchy is still intact, and nothing is freed until the
// whole list is complete.
void DestroyGameObjectHierarchy(GameObject& gameObject)
{
    gameObject.Deactivate(kWillDestroyGameObjectDeactivate);
    uint64_t count = 0;
    MarkForDestruction(gameObject, count);
    // The parent survives, so the link to it must be undone before the transform is freed.
    if (Transform* transform = gameObject.GetTransformPtr())
        transform->RemoveFromParent();
    // The count is only a starting size. If the number of objects has changed since the marking,
    // AddToDeletionList enlarges the list.
    DeletionList* list = CreateDeletionList(count);
    std::unordered_set<GameObject*> collected;
    CollectForDeletion(gameObject, *list, collected);
    DeleteObjectList(list);
}

// ---- Deletion lists ----

DeletionList* CreateDeletionList(uint64_t capacity)
{
    // The list is raw memory without a constructor call, so every field has to be set by hand
    // below.
    DeletionList* list = static_cast<DeletionList*>(
        AllocateMemory(sizeof(DeletionList), 16, VORNA_MEMLABEL(BaseObject), kAllocateOptionNone, "", __LINE__));
    list->capacity = capacity;
    list->count = 0;
    // A capacity of 0 gives no array at all; the first object added then allocates one.
    list->objects =
        capacity == 0 ? nullptr
                      : static_cast<Object**>(AllocateMemory(capacity * sizeof(Object*), 16, VORNA_MEMLABEL(BaseObject),
                                                             kAllocateOptionNone, "", __LINE__));
    return list;
}

void AddToDeletionList(Object* object, DeletionList& list)
{
    // A persistent object is first detached from the persistent manager under its id and then
    // loses its flag, so the manager no longer counts on it when it is deleted.
    if (object != nullptr && object->IsPersistent())
    {
        PersistentManagerMakeObjectUnpersistent(object->GetInstanceID(), 1);
        object->SetPersistent(false);
    }
    if (list.count == list.capacity)
    {
        // Doubles when full, with a special case for 0, which doubling would never leave: 0, 1, 2,
        // 4 and so on, or from 3 to 6.
        const uint64_t capacity = list.capacity == 0 ? 1 : list.capacity * 2;
        Object** grown = static_cast<Object**>(AllocateMemory(
            capacity * sizeof(Object*), 16, VORNA_MEMLABEL(BaseObject), kAllocateOptionNone, "", __LINE__));
        std::copy(list.objects, list.objects + list.count, grown);
        FreeMemory(list.objects, VORNA_MEMLABEL(BaseObject));
        list.objects = grown;
        list.capacity = capacity;
    }
    list.objects[list.count++] = object;
}

// Takes over the list: the objects, the array and the list itself are all gone afterwards, so the
// caller must not use the pointer again. Null is accepted.
void DeleteObjectList(DeletionList* list)
{
    if (list == nullptr)
        return;
    // The lock is taken once for the whole loop, which is why the loop calls the variant that does
    // not lock for itself.
    LockObjectCreation();
    for (uint64_t i = 0; i < list->count; ++i)
        DeleteObjectUnlocked(list->objects[i]);
    UnlockObjectCreation();
    FreeMemory(list->objects, VORNA_MEMLABEL(BaseObject));
    FreeMemory(list, VORNA_MEMLABEL(BaseObject));
}

void DeleteObjectsByInstanceID(const int32_t* instanceIDs, int count)
{
    // A negative count becomes a capacity of 0 before the cast, which would otherwise turn it into
    // a huge number. The loop then does not run.
    DeletionList* list = CreateDeletionList(count > 0 ? static_cast<uint64_t>(count) : 0);
    for (int i = 0; i < count; ++i)
        AddToDeletionList(FindObjectByInstanceID(instanceIDs[i]), *list);
    DeleteObjectList(list);
}

void UnloadObjectsByInstanceID(const int32_t* instanceIDs, int count)
{
    // Unlike a deletion, the persistent manager keeps each id's place in its file, so the next reference
    // through the id reads the object again.
    DeletionList* list = CreateDeletionList(count > 0 ? static_cast<uint64_t>(count) : 0);
    // Writes into the array directly, because AddToDeletionList would make a persistent object
    // unpersistent and lose its place in the file. No growth is needed, as at most count objects
    // are added; ids without a loaded object are skipped.
    for (int i = 0; i < count; ++i)
        if (Object* object = FindObjectByInstanceID(instanceIDs[i]))
            list->objects[list->count++] = object;
    DeleteObjectList(list);
}
