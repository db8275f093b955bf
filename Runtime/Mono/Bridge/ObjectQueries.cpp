// Component searches, object queries, ScriptableObject creation and script-side destruction.
#include "Runtime/Mono/Bridge/ObjectQueries.h"

#include <array>

#include "Runtime/BaseClasses/ClassRegistry.h"
#include "Runtime/BaseClasses/Object.h"
#include "Runtime/Core/WordFormatting.h"
#include "Runtime/GameCode/Behaviour.h"
#include "Runtime/GameCode/DelayedCallManager.h"
#include "Runtime/GameObjects/Component.h"
#include "Runtime/GameObjects/GameObject.h"
#include "Runtime/Log/Log.h"
#include "Runtime/Mono/Bridge/ManagedWrappers.h"
#include "Runtime/Mono/Bridge/MonoBehaviour.h"
#include "Runtime/Mono/Bridge/MonoManager.h"
#include "Runtime/Mono/Bridge/MonoScript.h"
#include "Runtime/Mono/Bridge/ScriptingManager.h"
#include "Runtime/Transform/Transform.h"
#include "libzentu/vm/Api.h"
#include "libzentu/vm/Object.h"
#include "libzentu/vm/Reflection.h"

using namespace zentu::vm;

namespace
{
constexpr int kComponentClassID = 2;
constexpr int kCameraClassID = 20;
constexpr int kAnimationClassID = 111;
// Tested as a bit mask, so other flags may be set beside it. Objects that carry it are reported
// only for kFindAllObjects.
constexpr int kHideFlagDontUnloadOrSearch = 4;

ScriptingObjectPtr* ArrayElements(ManagedArray* array)
{
    // The elements start directly behind the array header, so the header's size is their offset.
    // This holds for arrays of references, one pointer per slot, and not for arrays of value
    // types.
    return reinterpret_cast<ScriptingObjectPtr*>(reinterpret_cast<uint8_t*>(array) + sizeof(ManagedArray));
}

bool Searchable(GameObject& gameObject, bool includeInactive) { return includeInactive || gameObject.IsActive(); }

bool ClassIDMatches(int componentClassID, int classID)
{
    if (componentClassID == classID)
        return true;
    // For ids 20 and 111 the equality test above has already decided. For other ids a derived
    // class counts too: a search for id 2, the Component class, also accepts script components.
    return classID != kCameraClassID && classID != kAnimationClassID && IsDerivedFrom(componentClassID, classID);
}

bool ScriptMatches(GameObject& gameObject, int index, ScriptingClassRecord klass)
{
    // The class id from the component list is tested before the pointer is cast, which is what
    // makes the static_cast to MonoBehaviour below valid.
    if (gameObject.GetComponentClassIDAtIndex(index) != MonoBehaviour::kClassID)
        return false;
    auto* behaviour = static_cast<MonoBehaviour*>(gameObject.GetComponentPtrAtIndex(index));
    ScriptingClassRecord scriptClass = behaviour != nullptr ? behaviour->GetScriptClass() : nullptr;
    // A script component that has no class yet matches nothing, not even a search for a base
    // class. The final true makes implemented interfaces count as base classes.
    return scriptClass != nullptr && (scriptClass == klass || ZentuApiClassIsSubclassOf(scriptClass, klass, true));
}

void Append(std::vector<Component*>& components, Component* component)
{
    // Room for ten is taken at the first match, so a search without matches allocates nothing here
    // and one with up to ten does not regrow the vector.
    if (components.empty())
        components.reserve(10);
    components.push_back(component);
}

// One game object's matches: `matches(index)` tests the entry at index.
template <class Matches>
bool AppendMatches(GameObject& gameObject, bool includeInactive, std::vector<Component*>& components, Matches matches)
{
    // The test concerns this one game object. In the child and parent searches a false result here
    // does not stop the walk to the next object.
    if (!Searchable(gameObject, includeInactive))
        return false;
    bool found = false;
    for (int i = 0; i < gameObject.GetComponentCount(); ++i)
        if (matches(i))
        {
            Append(components, gameObject.GetComponentPtrAtIndex(i));
            found = true;
        }
    return found;
}

template <class SearchOne>
bool SearchChildren(GameObject& gameObject, SearchOne searchOne)
{
    // The object itself is searched before its children, so results come out parent first: A with
    // children B and D, where B has a child C, yields A, B, C, D. The callable is copied at each
    // level, but the callers' lambdas capture by reference, so every level appends to the same
    // vector.
    bool found = searchOne(gameObject);
    Transform* transform = gameObject.GetTransformPtr();
    if (transform == nullptr)
        return found;
    // The recursive call stands on the left of the || so that it runs even when something was
    // already found. With the operands swapped, the first match would end the collection for the
    // remaining children.
    for (int i = 0; i < transform->GetChildrenCount(); ++i)
        if (GameObject* child = transform->GetChild(i)->GetGameObjectPtr())
            found = SearchChildren(*child, searchOne) || found;
    return found;
}

template <class SearchOne>
bool SearchParents(GameObject& gameObject, SearchOne searchOne)
{
    bool found = false;
    for (GameObject* walk = &gameObject; walk != nullptr;)
    {
        // As in SearchChildren, the search must be the left operand, or ancestors above the first
        // match would be left out.
        found = searchOne(*walk) || found;
        Transform* transform = walk->GetTransformPtr();
        Transform* parent = transform != nullptr ? transform->GetParent() : nullptr;
        // The walk ends at the first missing link, be it the transform, its parent or the parent's
        // game object. Results are therefore ordered from the nearest object to the root.
        walk = parent != nullptr ? parent->GetGameObjectPtr() : nullptr;
    }
    return found;
}

ScriptingClassRecord ComponentClass()
{
    ScriptingManager* manager = GetScriptingManagerPtr();
    // Null without a scripting manager, so callers that use this as the element class of an array
    // have to expect null.
    return manager != nullptr ? manager->GetScriptingClassForClassID(kComponentClassID) : nullptr;
}

// A new script component without a game object, under the script objects' label.
MonoBehaviour* NewScriptObject()
{
    // The component has no script class yet. Each caller binds one through SetScriptClass or
    // SetScript, checks that the component still exists and then runs the creation steps.
    return static_cast<MonoBehaviour*>(
        CreateObjectOfClass(MonoBehaviour::kClassID, 0, VORNA_MEMLABEL(BaseObject), kCreateObjectDefault));
}

void DisableBehaviours(GameObject& gameObject)
{
    // Only the components of this one game object are visited. The class id is tested before the
    // cast, because the list also holds components that are no behaviours.
    for (int i = 0; i < gameObject.GetComponentCount(); ++i)
        if (IsDerivedFrom(gameObject.GetComponentClassIDAtIndex(i), Behaviour::kClassID))
            static_cast<Behaviour*>(gameObject.GetComponentPtrAtIndex(i))->SetEnabled(false);
}
} // namespace

ScriptingClassRecord ScriptingClassFromSystemType(ScriptingObjectPtr type) { return GetScriptingClassOfSystemType(type); }

ScriptingObjectPtr ScriptingSystemTypeOf(ScriptingClassRecord klass)
{
    return klass != nullptr ? ZentuReflectionGetTypeObject(ZentuApiClassGetType(klass)) : nullptr;
}

ScriptingObjectPtr CreateManagedObjectForHandleOwner(void* record, ScriptingClassRecord klass)
{
    if (record == nullptr)
        return nullptr;
    // The record is untyped, so nothing verifies its layout: its first four bytes are taken as the
    // handle and may be overwritten below.
    auto& handle = *static_cast<uint32_t*>(record);
    if (handle != 0)
    {
        // A live target is returned as it is, and klass is not consulted, so repeated calls for
        // one record give the same object.
        if (ScriptingObjectPtr target = ZentuApiGcHandleGetTarget(handle))
            return target;
        // The dead handle is freed and zeroed before the new object is made. If that fails, the
        // record is left with 0, meaning none, and not with a handle that was already freed.
        ZentuApiGcHandleFree(handle);
        handle = 0;
    }
    ScriptingObjectPtr object = klass != nullptr ? ZentuApiObjectNew(klass) : nullptr;
    if (object == nullptr)
        return nullptr;
    // Storing the handle in the record is what lets the next call find this object. The record's
    // address then goes into the memory right behind the object header, so the class must have a
    // pointer-sized first field.
    handle = ZentuApiGcHandleNew(object, true);
    *reinterpret_cast<void**>(reinterpret_cast<uint8_t*>(object) + sizeof(ManagedObject)) = record;
    return object;
}

ComponentSearchType ResolveComponentSearchType(ScriptingClassRecord klass)
{
    ScriptingManager* manager = GetScriptingManagerPtr();
    // The lookup is for the exact class: a script class derived from an engine class must not
    // resolve to its base's id, or the search would return every component of that base. A null
    // class or a missing manager gives -1.
    const int classID = manager != nullptr && klass != nullptr ? manager->ClassIDForExactScriptingClass(klass) : -1;
    if (classID >= 0)
        return {0, classID, klass};
    // A null class ends up here too, and the script searches answer it with no match. The id of -1
    // is not used for kind 1.
    return {1, -1, klass};
}

Component* FindFirstComponentByClassID(GameObject& gameObject, bool includeInactive, int classID)
{
    if (!Searchable(gameObject, includeInactive))
        return nullptr;
    // List order decides between several matches: the lowest index wins and the rest are not
    // examined.
    for (int i = 0; i < gameObject.GetComponentCount(); ++i)
        if (ClassIDMatches(gameObject.GetComponentClassIDAtIndex(i), classID))
            return gameObject.GetComponentPtrAtIndex(i);
    return nullptr;
}

Component* FindFirstScriptComponent(GameObject& gameObject, bool includeInactive, ScriptingClassRecord klass)
{
    // A null class is rejected before the loop, so ScriptMatches can compare and test subclasses
    // against a real class.
    if (klass == nullptr || !Searchable(gameObject, includeInactive))
        return nullptr;
    for (int i = 0; i < gameObject.GetComponentCount(); ++i)
        if (ScriptMatches(gameObject, i, klass))
            return gameObject.GetComponentPtrAtIndex(i);
    return nullptr;
}

bool FindComponentsByClassID(GameObject& gameObject, bool includeInactive, int classID,
                             std::vector<Component*>& components)
{
    return AppendMatches(gameObject, includeInactive, components,
                         [&](int i) { return ClassIDMatches(gameObject.GetComponentClassIDAtIndex(i), classID); });
}

bool FindScriptComponents(GameObject& gameObject, bool includeInactive, ScriptingClassRecord klass,
                          std::vector<Component*>& components)
{
    if (klass == nullptr)
        return false;
    return AppendMatches(gameObject, includeInactive, components,
                         [&](int i) { return ScriptMatches(gameObject, i, klass); });
}

bool FindComponentsByClassIDInChildren(GameObject& gameObject, bool includeInactive, int classID,
                                       std::vector<Component*>& components)
{
    // The activity test is made inside the per-object search, once for each object visited, and
    // not once for the starting object on behalf of the whole hierarchy.
    return SearchChildren(gameObject, [&](GameObject& one)
                          { return FindComponentsByClassID(one, includeInactive, classID, components); });
}

bool FindScriptComponentsInChildren(GameObject& gameObject, bool includeInactive, ScriptingClassRecord klass,
                                    std::vector<Component*>& components)
{
    return SearchChildren(gameObject, [&](GameObject& one)
                          { return FindScriptComponents(one, includeInactive, klass, components); });
}

bool FindComponentsByClassIDInParents(GameObject& gameObject, bool includeInactive, int classID,
                                      std::vector<Component*>& components)
{
    return SearchParents(gameObject, [&](GameObject& one)
                         { return FindComponentsByClassID(one, includeInactive, classID, components); });
}

bool FindScriptComponentsInParents(GameObject& gameObject, bool includeInactive, ScriptingClassRecord klass,
                                   std::vector<Component*>& components)
{
    return SearchParents(gameObject, [&](GameObject& one)
                         { return FindScriptComponents(one, includeInactive, klass, components); });
}

bool FindFirstComponent(GameObject& gameObject, ScriptingClassRecord klass, Component*& component)
{
    // The output is cleared first, so it is null whenever the result is false, whatever the caller
    // had in it.
    component = nullptr;
    if (klass == nullptr)
        return false;
    const ComponentSearchType search = ResolveComponentSearchType(klass);
    // The literal true turns off the activity test, so a component on an inactive game object is
    // found here.
    component = search.kind == 0 ? FindFirstComponentByClassID(gameObject, true, search.classID)
                                 : FindFirstScriptComponent(gameObject, true, klass);
    return component != nullptr;
}

ScriptingClassRecord GetComponentsImplementation(GameObject& gameObject, ScriptingObjectPtr type, bool useSearchType,
                                                 bool recursive, bool includeInactive, bool inParents,
                                                 std::vector<Component*>& components)
{
    // A type without a class adds nothing to the vector, yet a class is still chosen at the end:
    // null when useSearchType is set, the Component class otherwise.
    ScriptingClassRecord klass = ScriptingClassFromSystemType(type);
    if (klass != nullptr)
    {
        const ComponentSearchType search = ResolveComponentSearchType(klass);
        const bool byID = search.kind == 0;
        // inParents matters only together with recursive. With recursive false and inParents true,
        // just the object itself is searched.
        if (!recursive)
            byID ? FindComponentsByClassID(gameObject, includeInactive, search.classID, components)
                 : FindScriptComponents(gameObject, includeInactive, klass, components);
        else if (!inParents)
            byID ? FindComponentsByClassIDInChildren(gameObject, includeInactive, search.classID, components)
                 : FindScriptComponentsInChildren(gameObject, includeInactive, klass, components);
        else
            byID ? FindComponentsByClassIDInParents(gameObject, includeInactive, search.classID, components)
                 : FindScriptComponentsInParents(gameObject, includeInactive, klass, components);
    }
    return useSearchType ? klass : ComponentClass();
}

ScriptingObjectPtr ScriptingGetComponent(GameObject& gameObject, ScriptingObjectPtr type)
{
    if (type == nullptr)
        RaiseArgumentException("Type cannot be null.");
    return ScriptingGetComponentOfClass(gameObject, ScriptingClassFromSystemType(type));
}

ScriptingObjectPtr ScriptingGetComponentOfClass(GameObject& gameObject, ScriptingClassRecord klass)
{
    // Tested again although ScriptingGetComponent has checked the type, because this method is
    // also callable directly and a type may resolve to no class.
    if (klass == nullptr)
        RaiseArgumentException("Type cannot be null.");
    Component* component = nullptr;
    return FindFirstComponent(gameObject, klass, component) ? GetOrCreateManagedWrapper(component) : nullptr;
}

ManagedArray* ScriptingGetComponents(GameObject& gameObject, ScriptingObjectPtr type, bool useSearchType,
                                     bool recursive, bool includeInactive, bool inParents)
{
    std::vector<Component*> components;
    ScriptingClassRecord element =
        GetComponentsImplementation(gameObject, type, useSearchType, recursive, includeInactive, inParents, components);
    // This happens for a null type with useSearchType set: the search class is null and nothing
    // was found, so the caller gets an empty Component array. Null is returned only when the
    // Component class is unavailable as well.
    if (element == nullptr)
        element = ComponentClass();
    if (element == nullptr)
        return nullptr;
    ManagedArray* array = ZentuApiArrayNew(element, static_cast<uint32_t>(components.size()));
    ScriptingObjectPtr* slots = ArrayElements(array);
    for (size_t i = 0; i < components.size(); ++i)
        slots[i] = GetOrCreateManagedWrapper(components[i]);
    return array;
}

void ScriptingGetComponentsForList(GameObject& gameObject, ScriptingObjectPtr type, ScriptingObjectPtr elementType,
                                   bool recursive, bool includeInactive, bool inParents, ScriptingObjectPtr list)
{
    if (list == nullptr)
        RaiseArgumentException("The results list cannot be null");
    std::vector<Component*> found;
    // The returned element class is ignored, because elementType decides what a new item array
    // holds. The components go into a local vector first, so the list is not written to while the
    // search runs.
    GetComponentsImplementation(gameObject, type, false, recursive, includeInactive, inParents, found);
    ScriptingClassRecord listClass = ZentuApiObjectGetClass(list);
    // The fields are looked up on the list's own class and their offsets are used for raw writes
    // below. All three must exist before the first write, so an object of another kind is left
    // unchanged.
    auto* itemsField = static_cast<const ZentuField*>(ScriptingGetListItemsField(listClass));
    ZentuField* sizeField = ZentuApiClassGetFieldFromName(listClass, "_size");
    ZentuField* versionField = ZentuApiClassGetFieldFromName(listClass, "_version");
    if (itemsField == nullptr || sizeField == nullptr || versionField == nullptr)
        RaiseArgumentException("The results list is no List");
    auto* base = reinterpret_cast<uint8_t*>(list);
    // This is a reference to the pointer inside the list, so assigning to items below replaces the
    // list's own array.
    auto*& items = *reinterpret_cast<ManagedArray**>(base + ZentuApiFieldGetOffset(itemsField));
    const uint32_t count = static_cast<uint32_t>(found.size());
    // An array that is long enough is reused. With 8 slots and 3 results it stays, while 10
    // results bring a new array of exactly 10. A null array is replaced even for 0 results.
    if (items == nullptr || ZentuApiArrayLength(items) < count)
    {
        ScriptingClassRecord element = ScriptingClassFromSystemType(elementType);
        items = ZentuApiArrayNew(element != nullptr ? element : ComponentClass(), count);
    }
    ScriptingObjectPtr* slots = ArrayElements(items);
    const uint32_t length = ZentuApiArrayLength(items);
    // The loop runs over the array's length and not over the count. With 8 slots and 3 results,
    // slots 3 to 7 are set to null, as leftovers from an earlier fill would otherwise keep their
    // objects reachable.
    for (uint32_t i = 0; i < length; ++i)
        slots[i] = i < count ? GetOrCreateManagedWrapper(found[i]) : nullptr;
    *reinterpret_cast<int32_t*>(base + ZentuApiFieldGetOffset(sizeField)) = static_cast<int32_t>(count);
    // List enumerators compare this counter, so raising it makes an enumeration already under way
    // notice that the contents changed.
    ++*reinterpret_cast<int32_t*>(base + ZentuApiFieldGetOffset(versionField));
}

ManagedArray* ScriptingFindObjectsOfType(ScriptingObjectPtr type, int mode)
{
    ScriptingClassRecord klass = ScriptingClassFromSystemType(type);
    if (klass == nullptr)
    {
        ErrorString("FindAllObjectsOfType: Invalid Type");
        return nullptr;
    }
    // The native id only narrows the candidates. Script components of different classes share one
    // id, so the wrapper's class is compared again at the end of the loop.
    const int classID = ClassIDForScriptingClass(klass);
    if (classID < 0 || !IsClassRegistered(classID))
    {
        ErrorString(std::string("FindAllObjectsOfType: The type has to be derived from VornaEngine.Object. Type is ") +
                    ZentuApiClassGetName(klass) + ".");
        return nullptr;
    }
    std::vector<int32_t> ids;
    FindInstanceIDsOfType(classID, &ids, true); // ascending
    // The kept wrappers: on the stack for small results.
    constexpr size_t kStackSlots = (1999 - 15) / 8;
    // (1999 - 15) / 8 is 248, so 248 ids still fit here and 249 go to the vector. The array starts
    // uninitialised, which is fine because only the first keptCount entries are read.
    std::array<ScriptingObjectPtr, kStackSlots> stackSlots;
    std::vector<ScriptingObjectPtr> heapSlots;
    // The buffer is sized by the candidates, not the matches. Each id adds at most one wrapper, so
    // the writes through kept stay in bounds.
    if (ids.size() > kStackSlots)
        heapSlots.resize(ids.size());
    ScriptingObjectPtr* kept = ids.size() > kStackSlots ? heapSlots.data() : stackSlots.data();
    size_t keptCount = 0;
    for (int32_t id : ids)
    {
        Object* object = PPtrBase::Dereference(id);
        if (object == nullptr)
            continue;
        // This filter comes before the scene rules and applies to every mode except
        // kFindAllObjects.
        if ((object->GetHideFlags() & kHideFlagDontUnloadOrSearch) != 0 && mode != kFindAllObjects)
            continue;
        if (mode == kFindSceneObjects)
        {
            // Scene mode drops persistent objects first, then inactive game objects, then
            // components whose game object is missing or inactive. Objects that are neither game
            // objects nor components face just the persistence test.
            if (object->IsPersistent())
                continue;
            if (object->GetClassID() == GameObject::kClassID)
            {
                if (!static_cast<GameObject*>(object)->IsActive())
                    continue;
            }
            else if (object->IsDerivedFrom(kComponentClassID))
            {
                // Script status 1 is the one CreateScriptableObjectFromName demands of a
                // ScriptableObject script. Such instances are script components without a game
                // object, so the owner test below would drop them without this exemption.
                const bool scriptableObject = object->GetClassID() == MonoBehaviour::kClassID &&
                                              static_cast<MonoBehaviour*>(object)->GetScriptStatus() == 1;
                GameObject* owner = static_cast<Component*>(object)->GetGameObjectPtr();
                if (!scriptableObject && (owner == nullptr || !owner->IsActive()))
                    continue;
            }
        }
        ScriptingObjectPtr wrapper = GetOrCreateManagedWrapper(object);
        if (wrapper == nullptr)
            continue;
        // Here the managed class decides. A search for one script class meets components of other
        // script classes with the same native id, and this test removes them.
        ScriptingClassRecord wrapperClass = GetScriptingObjectClass(wrapper);
        if (wrapperClass != klass && !ZentuApiClassIsSubclassOf(wrapperClass, klass, true))
            continue;
        kept[keptCount++] = wrapper;
    }
    // The array is created once the number of kept wrappers is known, so it has no empty slots. No
    // match gives an array of length 0, while null is kept for the error cases above.
    ManagedArray* array = ZentuApiArrayNew(klass, static_cast<uint32_t>(keptCount));
    ScriptingObjectPtr* slots = ArrayElements(array);
    for (size_t i = 0; i < keptCount; ++i)
        slots[i] = kept[i];
    return array;
}

ScriptingObjectPtr CreateScriptableObjectFromType(ScriptingObjectPtr type)
{
    ScriptingClassRecord klass = ScriptingClassFromSystemType(type);
    if (klass == nullptr)
        return nullptr;
    MonoBehaviour* behaviour = NewScriptObject();
    // The id is read before the class is set, because setting it runs the constructor, which may
    // destroy the component. Afterwards the pointer is only compared with what the id resolves to,
    // and is not followed until they agree.
    const int32_t id = behaviour->GetInstanceID();
    behaviour->SetScriptClass(klass, nullptr);
    if (FindObjectByInstanceID(id) != behaviour)
        return nullptr; // its constructor destroyed it
    behaviour->RunCreationSteps();
    return static_cast<ScriptingObjectPtr>(behaviour->GetCachedScriptingObject());
}

ScriptingObjectPtr CreateScriptableObjectFromName(const std::string& className)
{
    MonoManager* manager = GetMonoManagerPtr();
    // A missing manager and an unknown name both leave script null and end in the same error.
    MonoScript* script = manager != nullptr ? manager->FindScriptByClassName(className) : nullptr;
    if (script == nullptr)
    {
        ErrorString(FormatString("Instance of %s couldn't be created because there is no script with that name.",
                                 className.c_str()));
        return nullptr;
    }
    // The status is checked before a component is made, so a script of the wrong kind leaves no
    // native object behind.
    if (script->GetScriptStatus() != 1)
    {
        ErrorString(FormatString(
            "Instance of %s couldn't be created. The the script class needs to derive from ScriptableObject.",
            className.c_str()));
        return nullptr;
    }
    MonoBehaviour* behaviour = NewScriptObject();
    const int32_t id = behaviour->GetInstanceID();
    // The script asset is known here, so it is bound by its instance id instead of by the bare
    // class. The null says that no managed instance exists yet.
    behaviour->SetScript(script->GetInstanceID(), nullptr);
    if (FindObjectByInstanceID(id) != behaviour)
        return nullptr;
    behaviour->RunCreationSteps();
    return static_cast<ScriptingObjectPtr>(behaviour->GetCachedScriptingObject());
}

void CreateScriptableObjectForManagedObject(ScriptingObjectPtr object)
{
    // A nonzero id means the instance already belongs to a native object, and going on would
    // create a second component for it.
    if (object == nullptr || ScriptingObjectGetInstanceID(object) != 0)
        return;
    ScriptingClassRecord klass = GetScriptingObjectClass(object);
    const char* name = ZentuApiClassGetName(klass);
    const char* nameSpace = ZentuApiClassGetNamespace(klass);
    // The dot appears only with a namespace: class Config in Game is reported as Game.Config,
    // without a namespace as Config. The text after new uses the short name in both cases.
    WarningString(FormatString("%s%s%s must be instantiated using the ScriptableObject.CreateInstance method instead "
                               "of new %s.",
                               nameSpace, *nameSpace != '\0' ? "." : "", name, name));
    MonoBehaviour* behaviour = NewScriptObject();
    const int32_t id = behaviour->GetInstanceID();
    // The existing instance is passed along, so the component is bound to the object under
    // construction instead of getting one of its own.
    behaviour->SetScriptClass(klass, object);
    if (FindObjectByInstanceID(id) == behaviour)
        behaviour->RunCreationSteps();
}

void ScheduleObjectDestruction(int32_t instanceID, float delay)
{
    // An id that no longer resolves makes the call a no-op, so destroying something twice does no
    // harm once the object is gone.
    Object* object = PPtrBase::Dereference(instanceID);
    if (object == nullptr)
        return;
    // With a positive delay nothing is disabled here, and behaviours keep their state while the
    // destruction is pending.
    if (delay <= 0.0f)
    {
        if (object->IsDerivedFrom(Behaviour::kClassID))
            static_cast<Behaviour*>(object)->SetEnabled(false);
        else if (object->GetClassID() == GameObject::kClassID)
        {
            auto& gameObject = *static_cast<GameObject*>(object);
            // The object's own behaviours go first, then those of its direct children. Deeper
            // descendants are not touched by this loop.
            DisableBehaviours(gameObject);
            if (Transform* transform = gameObject.GetTransformPtr())
                for (int i = 0; i < transform->GetChildrenCount(); ++i)
                    if (GameObject* child = transform->GetChild(i)->GetGameObjectPtr())
                        DisableBehaviours(*child);
        }
    }
    // Reached for every object that was resolved, whatever its kind and delay. A component that is
    // no behaviour, for example, comes here without any earlier step.
    DestroyObjectDelayed(object, delay);
}
