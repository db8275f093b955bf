// Adding components: the requirement checks and the plan of components to create (requirements first,
// recursively), then creation and attachment; creating GameObjects with components by name.
#include <cstring>
#include <vector>

#include "Runtime/BaseClasses/ClassRegistry.h"
#include "Runtime/Core/StringUtils.h"
#include "Runtime/Core/WordFormatting.h"
#include "Runtime/GameObjects/GameObject.h"
#include "Runtime/GameObjects/GameObjectServices.h"
#include "Runtime/BaseClasses/ScriptingBridge.h"
#include "Runtime/Transform/Transform.h"
#include "Runtime/Log/Log.h"

namespace
{
// Adding a component has two stages. CollectComponentsToAdd checks the request and, recursively,
// what it requires, without touching the GameObject; AddComponent then creates the collected
// entries in order. The planning stage shares two lists: plannedComponents receives a class before
// its requirements are followed, so that later checks see it, and componentsToCreate receives it
// after them, so that requirements are created first. The functions that take names look up an
// engine class or a script and use the same route. Errors are returned as text in an optional
// string.
constexpr int kMonoBehaviourClassID = 114;

// All scripts share one class ID, so scriptClass is what tells them apart. Entries planned for
// required engine classes leave it null.
struct PendingComponent
{
    int classID;
    ScriptingClass* scriptClass;
};
using PendingComponents = std::vector<PendingComponent>;

// Replaces whatever text was there, and lets callers that want no message pass null.
void SetError(std::string* error, const std::string& text)
{
    if (error != nullptr)
        *error = text;
}

const char* ClassName(int classID) { return GetClassName(classID).c_str(); }

// An ID without a class record counts as not abstract, so a false result does not prove that the
// class exists.
bool IsAbstractClass(int classID)
{
    const ClassRecord* record = GetClassRecord(classID);
    return record != nullptr && record->isAbstract;
}

// An attached component of the class or of one derived from it blocks another, unless the class
// allows several. CollectComponentsToAdd rules out conflicts before it calls this, so there a
// false result means a duplicate, as its message says.
bool IsComponentClassAddable(GameObject& gameObject, int classID)
{
    if (gameObject.CountDerivedComponents(classID) != 0 && !AllowsMultipleComponents(classID))
        return false;
    return gameObject.FindConflictingComponent(classID) == nullptr;
}

// An abstract requirement cannot be created automatically, since there is no telling which derived
// class is wanted. The message offers the choices instead, joined as 'A' or 'B'. True means that
// planning may go on.
bool CheckRequiredComponentNotAbstract(GameObject& gameObject, int classID, std::string* error)
{
    if (!IsAbstractClass(classID))
        return true;
    std::vector<int32_t> concrete;
    FindAllDerivedClasses(classID, concrete, true);
    std::string list;
    for (size_t i = 0; i < concrete.size(); ++i)
    {
        if (i != 0)
            list += " or ";
        list += FormatString("'%s'", ClassName(concrete[i]));
    }
    SetError(error,
             FormatString("Adding component failed. Add required component of type %s to the game object '%s' first.",
                          list.c_str(), gameObject.GetName()));
    return false;
}

// The managed class that stands for a component or a planned entry.
ScriptingClass* ManagedClassOf(int classID, ScriptingClass* scriptClass)
{
    // The script class takes precedence, because the class ID shared by all scripts cannot
    // identify one of them.
    return scriptClass != nullptr ? scriptClass : MonoManagerGetClassForClassID(classID);
}

// A script's class has to be read from the component itself, while for other components the class
// ID is enough. A component that yields no managed class matches nothing.
bool ComponentIsOfScriptingClass(GameObject& gameObject, int index, ScriptingClass* type)
{
    const int classID = gameObject.GetComponentClassIDAtIndex(index);
    ScriptingClass* klass;
    if (classID == kMonoBehaviourClassID)
    {
        Component* component = gameObject.GetComponentPtrAtIndex(index);
        klass = component ? MonoBehaviourGetScriptClass(*component) : nullptr;
    }
    else
        klass = MonoManagerGetClassForClassID(classID);
    return klass != nullptr && ScriptingClassIsSubclassOf(klass, type);
}

// Meant for a status other than 0. The order decides which text wins: a file name mismatch (-3)
// comes first, then the editor script test, so an editor script that is also abstract (-4) gets
// the editor text. Unlisted values fall to the MonoBehaviour text.
std::string ScriptStatusMessage(const MonoScript& script, int status)
{
    const std::string name = MonoScriptGetName(script);
    const char* n = name.c_str();
    if (status == -3)
        return FormatString("Can't add script behaviour %s. The scripts file name does not match the name of the class "
                            "defined in the script!",
                            n);
    if (MonoScriptIsEditorScript(script))
        return FormatString("Can't add script behaviour %s because it is an editor script. To attach a script it needs "
                            "to be outside the 'Editor' folder.",
                            n);
    switch (status)
    {
    case -5:
        return FormatString("Can't add script behaviour %s. The script can't be an interface!", n);
    case -4:
        return FormatString("Can't add script behaviour %s. The script class can't be abstract!", n);
    case -1:
        return FormatString("Script %s has not finished compilation yet. Please wait until compilation of the script "
                            "has finished and try again.",
                            n);
    case -6:
        return FormatString("Can't add script behaviour %s. Generic MonoBehaviours are not supported!", n);
    default:
        return FormatString("Can't add script behaviour %s. The script needs to derive from MonoBehaviour!", n);
    }
}

// Fails with the message when a script component of the class's disallowing parent is on the GameObject.
bool FindDisallowingScriptComponent(GameObject& gameObject, ScriptingClass* scriptClass, MonoScript* script,
                                    std::string* error)
{
    // A null parent means that the script class has no such limit.
    ScriptingClass* parent = AttributeHelperGetParentTypeDisallowingMultipleInclusion(scriptClass);
    if (parent == nullptr)
        return false;
    for (int i = 0; i < gameObject.GetComponentCount(); ++i)
    {
        if (gameObject.GetComponentClassIDAtIndex(i) != kMonoBehaviourClassID)
            continue;
        Component* component = gameObject.GetComponentPtrAtIndex(i);
        ScriptingClass* existing = component ? MonoBehaviourGetScriptClass(*component) : nullptr;
        // Sharing the parent is enough to block: if A and B both derive from the limited class P,
        // an attached A keeps B out.
        if (existing == nullptr || !ScriptingClassIsSubclassOf(existing, parent))
            continue;
        const std::string addedName = script ? MonoScriptGetClassName(*script) : ScriptingClassGetName(scriptClass);
        const std::string existingName = ScriptingClassGetName(existing);
        // When the attached script is the limited class itself, the second sentence would only
        // name the same class again, so it is left out.
        if (existing == parent)
            SetError(error, FormatString("Can't add '%s' to %s because a '%s' is already added to the game object!",
                                         addedName.c_str(), gameObject.GetName(), existingName.c_str()));
        else
            SetError(error, FormatString("Can't add '%s' to %s because a '%s' is already added to the game object!\n"
                                         "A GameObject can only contain one '%s' component",
                                         addedName.c_str(), gameObject.GetName(), existingName.c_str(),
                                         ScriptingClassGetName(parent).c_str()));
        return true;
    }
    return false;
}

// Declared ahead because this function and CollectScriptRequirements call each other.
bool CollectComponentsToAdd(GameObject& gameObject, int classID, ScriptingClass* scriptClass,
                            PendingComponents& componentsToCreate, PendingComponents& plannedComponents,
                            std::string* error);

// Handles the requirements that a script declares as managed types; those tied to class IDs are
// followed in CollectComponentsToAdd. The first requirement that cannot be planned ends the whole
// request.
bool CollectScriptRequirements(GameObject& gameObject, ScriptingClass* scriptClass,
                               PendingComponents& componentsToCreate, PendingComponents& plannedComponents,
                               std::string* error)
{
    std::vector<ScriptingClass*> types;
    if (!AttributeHelperGetRequiredComponents(scriptClass, types))
        return true;
    for (ScriptingClass* type : types)
    {
        if (type == nullptr)
            continue;
        bool satisfied = false;
        // The planned list already holds the script being added, so circular requirements end
        // here: if A requires B and B requires A, A is found as planned when B is examined.
        for (const PendingComponent& planned : plannedComponents)
            if (ScriptingClassIsSubclassOf(ManagedClassOf(planned.classID, planned.scriptClass), type))
                satisfied = true;
        for (int i = 0; !satisfied && i < gameObject.GetComponentCount(); ++i)
            satisfied = ComponentIsOfScriptingClass(gameObject, i, type);
        if (satisfied)
            continue;

        // The requirement is taken to be a script unless the test below finds an engine component.
        int requiredID = kMonoBehaviourClassID;
        ScriptingClass* requiredScriptClass = nullptr;
        const int engineID = GetClassIDFromName(ScriptingClassGetName(type));
        // The namespace is compared as well as the name, so a user script named like an engine
        // class is not mistaken for it.
        if (CompareCaseInsensitive(ScriptingClassGetNamespace(type).c_str(), "VornaEngine") == 0 && engineID != -1 &&
            IsDerivedFrom(engineID, Component::kClassID))
            requiredID = engineID;
        else
        {
            MonoScript* script = MonoManagerFindScriptForClass(type);
            // A type that is neither an engine component nor backed by a script is passed over,
            // and the request goes on without it.
            if (script == nullptr)
                continue;
            requiredScriptClass = MonoScriptGetScriptClass(*script);
        }
        // The abstract test runs first because its message lists usable classes, which the one in
        // CollectComponentsToAdd does not.
        if (!CheckRequiredComponentNotAbstract(gameObject, requiredID, error) ||
            !CollectComponentsToAdd(gameObject, requiredID, requiredScriptClass, componentsToCreate, plannedComponents,
                                    error))
            return false;
    }
    return true;
}

// Returns true once the class and all it requires are in both lists. On false the lists may hold
// part of a plan, so the caller must discard them, as AddComponent does.
bool CollectComponentsToAdd(GameObject& gameObject, int classID, ScriptingClass* scriptClass,
                            PendingComponents& componentsToCreate, PendingComponents& plannedComponents,
                            std::string* error)
{
    const char* name = ClassName(classID);
    const char* goName = gameObject.GetName();
    if (!IsDerivedFrom(classID, Component::kClassID))
    {
        SetError(error, FormatString("Can't add component because '%s' is not derived from Component.", name));
        return false;
    }
    if (Component* conflicting = gameObject.FindConflictingComponent(classID))
    {
        SetError(error,
                 FormatString(
                     "Can't add component '%s' to %s because it conflicts with the existing '%s' derived component!",
                     name, goName, conflicting->GetClassName()));
        return false;
    }
    // FindConflictingComponent is asked about the GameObject, which does not yet have the planned
    // components, so those are compared here. A planned class derived from a conflicting one
    // counts too, and the message names the conflicting base class.
    const std::vector<int32_t>& conflicts = GetConflictingComponentClasses(classID);
    for (const PendingComponent& planned : plannedComponents)
        for (int32_t conflict : conflicts)
            if (IsDerivedFrom(planned.classID, conflict))
            {
                SetError(
                    error,
                    FormatString("Can't add component '%s' to %s because it conflicts with the '%s' derived component!",
                                 name, goName, ClassName(conflict)));
                return false;
            }
    if (!IsComponentClassAddable(gameObject, classID))
    {
        SetError(
            error,
            FormatString("Can't add component '%s' to %s because such a component is already added to the game object!",
                         name, goName));
        return false;
    }
    // Both conditions are needed: the kNotEditable flag alone does not stop a component from being
    // added to an object that is not persistent.
    if (gameObject.IsPersistent() && (gameObject.GetHideFlags() & kNotEditable) != 0)
    {
        SetError(error, FormatString("Can't add component '%s' to %s because the game object is a generated prefab and "
                                     "can only be modified through an AssetPostprocessor.",
                                     name, goName));
        return false;
    }
    if (IsAbstractClass(classID))
    {
        SetError(error, FormatString("Cannot add component of type '%s' because it is abstract. Add component of type "
                                     "that is derived from '%s' instead.",
                                     name, name));
        return false;
    }

    // Entered before the requirements are followed, or two classes that require each other would
    // recurse without end. For A requiring B and B requiring A, the planned order is A, B and the
    // creation order B, A.
    plannedComponents.push_back(PendingComponent{classID, scriptClass});
    // Map entries stay where they are while the recursion adds others.
    const std::vector<int32_t>& required = GetRequiredComponentClasses(classID);
    for (int32_t requiredID : required)
    {
        // A derived component satisfies the requirement, whether it is already attached or, as
        // tested next, only planned.
        if (gameObject.CountDerivedComponents(requiredID) != 0)
            continue;
        bool planned = false;
        for (const PendingComponent& entry : plannedComponents)
            planned = planned || IsDerivedFrom(entry.classID, requiredID);
        if (planned)
            continue;
        if (!CheckRequiredComponentNotAbstract(gameObject, requiredID, error) ||
            !CollectComponentsToAdd(gameObject, requiredID, nullptr, componentsToCreate, plannedComponents, error))
            return false;
    }

    // Engine classes are finished here; the checks below concern scripts. The entry is appended
    // after the loop above, which puts its requirements ahead of it.
    if (classID != kMonoBehaviourClassID)
    {
        componentsToCreate.push_back(PendingComponent{classID, scriptClass});
        return true;
    }

    MonoScript* script = MonoManagerFindScriptForClass(scriptClass);
    // A class without a MonoScript skips the status test and is planned by its class alone.
    if (script != nullptr)
    {
        const int status = MonoScriptGetClassStatus(*script);
        if (status != 0)
        {
            SetError(error, ScriptStatusMessage(*script, status));
            return false;
        }
    }
    // Tested before the script's own requirements are collected, so a refused script reports this
    // reason and not a problem in one of them.
    if (FindDisallowingScriptComponent(gameObject, scriptClass, script, error))
        return false;
    if (!CollectScriptRequirements(gameObject, scriptClass, componentsToCreate, plannedComponents, error))
        return false;
    componentsToCreate.push_back(PendingComponent{classID, scriptClass});
    return true;
}

// Hide flags and name are in place before AwakeAfterLoad runs. Activation is left to the callers,
// and a null name becomes an empty one.
GameObject& NewGameObject(const char* name, bool setHideFlags, int hideFlags)
{
    GameObject* gameObject = static_cast<GameObject*>(
        CreateObjectOfClass(GameObject::kClassID, 0, VORNA_MEMLABEL(BaseObject), kCreateObjectDefault));
    if (setHideFlags)
        gameObject->SetHideFlags(hideFlags);
    gameObject->Reset();
    gameObject->SetName(name ? name : "");
    gameObject->AwakeAfterLoad(kInstantiateOrCreateFromCodeAwakeFromLoad);
    return *gameObject;
}
}

// Returns the requested component, not one of its requirements: the request is the last entry of
// the creation list, so for B, A the result is A. It is null when planning fails, in which case
// nothing has been attached, or when creating that last entry fails.
Component* AddComponent(GameObject& gameObject, int classID, ScriptingClass* scriptClass, std::string* error)
{
    PendingComponents componentsToCreate;
    PendingComponents plannedComponents;
    if (!CollectComponentsToAdd(gameObject, classID, scriptClass, componentsToCreate, plannedComponents, error))
        return nullptr;
    Component* last = nullptr;
    for (const PendingComponent& pending : componentsToCreate)
    {
        // Each entry gets its own string because SetError overwrites. Appending keeps the messages
        // of several failed entries, and the loop goes on after a failure.
        std::string entryError;
        last = CreateAndAttachComponentForClass(gameObject, pending.classID, pending.scriptClass, &entryError);
        if (!entryError.empty() && error != nullptr)
            *error += entryError;
    }
    return last;
}

// Looks up the script asset that belongs to the class. Without one, CreateAndAttachComponent
// assigns the bare class instead.
Component* CreateAndAttachComponentForClass(GameObject& gameObject, int classID, ScriptingClass* scriptClass,
                                            std::string* error)
{
    MonoScript* script = scriptClass ? MonoManagerFindScriptForClass(scriptClass) : nullptr;
    return CreateAndAttachComponent(gameObject, classID, scriptClass, script, error);
}

// Conflicts, duplicates and requirements are not examined here, apart from a second Transform; a
// caller that needs those checks must go through AddComponent.
Component* CreateAndAttachComponent(GameObject& gameObject, int classID, ScriptingClass* scriptClass,
                                    MonoScript* script, std::string* error)
{
    // Only the exact Transform class is refused. A change between Transform and RectTransform gets
    // past this and is left to EnsureUniqueTransform below.
    if (classID == Transform::kClassID && gameObject.QueryComponentExactClassID(Transform::kClassID) != nullptr)
    {
        SetError(error, FormatString("Can't add a %s component because one is already added.",
                                     ClassName(Transform::kClassID)));
        return nullptr;
    }
    // Only component classes are produced here: anything else would be attached as a component.
    Object* created = IsDerivedFrom(classID, Component::kClassID)
                          ? CreateObjectOfClass(classID, 0, VORNA_MEMLABEL(BaseObject), kCreateObjectDefault)
                          : nullptr;
    if (created == nullptr)
    {
        SetError(error,
                 FormatString("Can't add component because the component '%s' can't be produced.", ClassName(classID)));
        return nullptr;
    }
    Component* component = static_cast<Component*>(created);
    component->Reset();
    gameObject.AddComponentInternal(component);
    if (classID == kMonoBehaviourClassID)
    {
        // The ID is read now because assigning the script may destroy the component. Afterwards
        // the pointer is only compared with what the ID resolves to, not read through, and a
        // mismatch returns null without an error text.
        const int32_t id = component->GetInstanceID();
        if (script != nullptr)
            MonoBehaviourSetScript(*component, *script);
        else
            MonoBehaviourSetScriptClass(*component, scriptClass);
        if (PPtrBase::Dereference(id) != component)
            return nullptr;
    }
    // The earlier Reset ran before the component had an owner or a script. This one runs with both
    // in place.
    component->Reset();
    component->ResetFromContext();
    if (classID == Transform::kClassID || classID == Transform::kRectTransformClassID)
        gameObject.EnsureUniqueTransform(classID == Transform::kClassID, true);
    // Comes last, so the component wakes attached, reset and with its script assigned.
    component->AwakeAfterLoad(kInstantiateOrCreateFromCodeAwakeFromLoad);
    return component;
}

// An engine component is preferred to a script of the same name. The class name must not be null,
// since it is read at once.
Component* AddComponentByName(GameObject& gameObject, const char* className, std::string* error)
{
    // The prefix is 12 characters long, so "VornaEngine.Transform" becomes "Transform". The
    // shortened name also serves the script search and the messages.
    if (strncmp(className, "VornaEngine.", 12) == 0)
        className += 12;
    const int classID = GetClassIDFromName(className);
    if (classID != -1 && IsDerivedFrom(classID, Component::kClassID))
        return AddComponent(gameObject, classID, nullptr, error);
    if (MonoScript* script = MonoManagerFindScriptByClassName(className))
        return AddComponent(gameObject, kMonoBehaviourClassID, MonoScriptGetScriptClass(*script), error);
    // An ID of -1 means that no engine class has this name; otherwise the class exists but is no
    // component. In both cases no script was found either.
    if (classID == -1)
        SetError(error, FormatString("Can't add component because class '%s' doesn't exist!", className));
    else
        SetError(error, FormatString("Can't add component because '%s' is not derived from Component.", className));
    return nullptr;
}

void AddComponentsByName(GameObject& gameObject, std::initializer_list<const char*> classNames)
{
    std::string error;
    for (const char* className : classNames)
    {
        // A null or empty name ends the list instead of being skipped: from "Transform", "",
        // "Camera" only the first is added.
        if (className == nullptr || className[0] == '\0')
            return;
        // A failure is logged and the remaining names are still tried, so the caller gets no sign
        // that a component is absent.
        if (AddComponentByName(gameObject, className, &error) == nullptr)
            LogMessage(error.c_str(), 0, "", __LINE__, LogModeError, 0);
    }
}

// The GameObject is activated before its components are added, so they join an active object. The
// names are handled in the order given.
GameObject& CreateGameObjectWithComponents(const char* name, std::initializer_list<const char*> classNames)
{
    GameObject& gameObject = NewGameObject(name, false, 0);
    gameObject.Activate();
    AddComponentsByName(gameObject, classNames);
    return gameObject;
}

GameObject& CreateGameObjectWithHideFlags(const char* name, bool activate, int hideFlags,
                                          std::initializer_list<const char*> classNames)
{
    GameObject& gameObject = NewGameObject(name, true, hideFlags);
    // Without activation the components are still added, and activating the object is left to the
    // caller.
    if (activate)
        gameObject.Activate();
    AddComponentsByName(gameObject, classNames);
    return gameObject;
}

GameObject& CreateGameObjectWithTransform(const char* name)
{
    // Only a null name gets the default; an empty string is kept as the name.
    return CreateGameObjectWithComponents(name ? name : "New Game Object", {"Transform"});
}
