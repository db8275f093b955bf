// Natives of the script API's resource loads (VornaEngine.Resources), ScriptableObject creation, the
// release of a managed AsyncOperation's native operation, and Application.LoadLevelAsync.
#include <set>
#include <string>
#include <vector>

#include "Runtime/BaseClasses/Object.h"
#include "Runtime/Core/StringUtils.h"
#include "Runtime/Files/FileSystem.h"
#include "Runtime/GameObjects/GameObject.h"
#include "Runtime/Mono/Bridge/LevelLoadingServices.h"
#include "Runtime/Mono/Bridge/ManagedWrappers.h"
#include "Runtime/Mono/Bridge/ObjectQueries.h"
#include "Runtime/Mono/Bridge/ResourceQueries.h"
#include "Runtime/Mono/Bridge/ScriptApiTypes.h"
#include "Runtime/Mono/Bridge/ScriptingManager.h"
#include "Runtime/Log/Log.h"
#include "Runtime/Persistence/AsyncOperation.h"
#include "Runtime/Persistence/PersistentManager.h"
#include "Runtime/Resources/BuiltinResourceRegistry.h"
#include "Runtime/Resources/ResourceManager.h"
#include "libzentu/vm/Api.h"
#include "libzentu/vm/Object.h"

using zentu::vm::ManagedArray;
using zentu::vm::ManagedObject;
using zentu::vm::ManagedString;

// Answers resource loads, script object creation and asynchronous level loads for managed code. A
// load by path lower-cases the path, collects instance ids from the ResourceManager's container
// and gives them to MatchResources, which loads the objects and tests them against the requested
// class; the matching ids become managed objects only at the end. ScriptingWrapperOfClass decides
// what matches and may answer with a component in place of its game object. In a level load the
// managed AsyncOperation takes over the caller's native reference, and InternalDestroy gives it up
// later.
struct VornaEngine_ScriptableObject_t;
struct VornaEngine_AsyncOperation_t;

namespace
{

// Takes void* so that the pointers to forward-declared script types fit; the cast is unchecked and
// null stays null.
ManagedObject* AsObject(void* managed) { return reinterpret_cast<ManagedObject*>(managed); }
VornaEngine_Object_t* ResourceWrapper(ScriptingObjectPtr wrapper) { return reinterpret_cast<VornaEngine_Object_t*>(wrapper); }

// Whether the resource path E belongs under P (both compared without ASCII case): P empty, E equal to P,
// the byte after the prefix a "/", or P ending in "/".
bool BelongsToPath(const std::string& entry, const std::string& path)
{
    // Only the entry is lowered here, so the caller has to pass a path that is already in lower
    // case, as LoadAll does.
    if (entry.size() < path.size() || ToLowerASCII(entry.substr(0, path.size())) != path)
        return false;
    // For the path "ui/icons", "UI/Icons/a" belongs because the next byte is "/", and "ui/iconset"
    // does not because it is "s". The empty test has to come before path.back(), which is
    // undefined on an empty string.
    return path.empty() || entry.size() == path.size() || entry[path.size()] == '/' || path.back() == '/';
}

// A resource whose file is missing or does not open (an incomplete or overwritten installation) loads as
// nothing, and the scripts would only fail on null later: the file is named, once a file and run. Main
// thread.
void ReportUnreadableResourceFile(int32_t instanceID, const std::string& resourcePath)
{
    // Kept for the whole run and used outside the manager's lock, so the main-thread rule is what
    // protects it.
    static std::set<std::string> reported;
    PersistentManager* manager = GetPersistentManager();
    if (manager == nullptr)
        return;
    // The id lookup, the path lookup and the stream request form one locked step. There must be no
    // return between here and Unlock.
    manager->Lock();
    ObjectIdentifier identifier;
    std::string file;
    bool opens = false;
    // An id that leads to no serialized file leaves the file name empty, and nothing is reported.
    if (manager->InstanceIDToObjectIdentifier(instanceID, identifier) && identifier.serializedFileIndex >= 0)
    {
        const std::string pathName = manager->PathIDToPathName(identifier.serializedFileIndex);
        file = pathName.empty() ? pathName : manager->RemapToAbsolutePath(pathName);
        // The stream is requested by the manager's own path name; the remapped absolute path
        // serves the existence test and the message.
        opens = !file.empty() && manager->GetStreamAtPath(pathName) != nullptr;
    }
    manager->Unlock();
    // The insert comes last so that only files that failed are remembered. If it came first, a
    // file that opens now would be marked as reported and a later failure would go unlogged.
    if (file.empty() || opens || !reported.insert(file).second)
        return;
    if (!FileExists(file))
        ErrorString("The game file '" + file + "' is missing: the resources it holds (\"" + resourcePath +
                    "\" among them) cannot be loaded.");
    else
        ErrorString("The game file '" + file + "' could not be read: it is damaged. The resources it holds (\"" +
                    resourcePath + "\" among them) cannot be loaded.");
}

// The entries' objects that exist, in order, each loaded with its dependencies and tested for the class:
// the instance ids of the matches (the first only when firstOnly). The ids are taken before the walk, since
// a dependency load reads files.
std::vector<int32_t> MatchResources(ResourceManager& resources, const std::vector<int32_t>& ids,
                                    ScriptingClassRecord klass, bool firstOnly, const std::string& resourcePath)
{
    std::vector<int32_t> matches;
    for (int32_t id : ids)
    {
        Object* object = PPtrBase::Dereference(id);
        if (object == nullptr)
        {
            // An object that cannot be loaded is reported and skipped, so one bad file does not
            // cost the caller the other matches.
            ReportUnreadableResourceFile(id, resourcePath);
            continue;
        }
        // Runs before the class test, so an entry that turns out to be of another class has its
        // dependencies loaded too.
        resources.PreloadDependencies(id);
        // The match can differ from id: when a component class is requested and the entry is a
        // game object, the component's id is the one kept.
        if (int32_t match = ScriptingInstanceIDOfClass(*object, klass))
        {
            matches.push_back(match);
            // Leaves the later entries untouched: they are neither loaded nor reported.
            if (firstOnly)
                break;
        }
    }
    return matches;
}

// Gives the element class of the array that LoadAll returns; null while there is no scripting
// manager.
ScriptingClassRecord ManagedObjectClass()
{
    ScriptingManager* manager = GetScriptingManagerPtr();
    return manager != nullptr ? manager->GetScriptingClassForClassID(0) : nullptr;
}

} // namespace

ScriptingObjectPtr ScriptingWrapperOfClass(Object& object, ScriptingClassRecord klass)
{
    if (ScriptingObjectPtr wrapper = GetOrCreateManagedWrapper(&object))
    {
        ScriptingClassRecord wrapperClass = zentu::vm::ZentuApiObjectGetClass(wrapper);
        if (wrapperClass == klass || zentu::vm::ZentuApiClassIsSubclassOf(wrapperClass, klass, true))
            return wrapper;
    }
    // Reached when there is no wrapper and also when the wrapper is of another class. A game
    // object requested as a game object has already returned above; one requested by a component
    // class is searched here.
    if (object.GetClassID() == GameObject::kClassID)
        return ScriptingGetComponentOfClass(static_cast<GameObject&>(object), klass);
    return nullptr;
}

ScriptingClassRecord ScriptingRequiredTypeClass(void* type)
{
    // A null type raises inside the check, so a null result means that the type has no class
    // record; callers test for that.
    return ScriptingClassFromSystemType(ScriptingCheckArgumentNotNull(AsObject(type)));
}

int32_t ScriptingInstanceIDOfClass(Object& object, ScriptingClassRecord klass)
{
    // No wrapper has to come out as 0 here, because MatchResources takes any other value as a
    // match.
    return ScriptingObjectGetInstanceID(ScriptingWrapperOfClass(object, klass));
}

namespace zentu::icall
{

// ---- VornaEngine.Resources ----

VornaEngine_Object_t* VornaEngine_Resources_Load_String_System_Type(ManagedString* path_,
                                                                    System_Type_t* systemTypeInstance_)
{
    // Comes before the manager test, so a null type raises even when there is no resource manager.
    ScriptingClassRecord klass = ScriptingRequiredTypeClass(systemTypeInstance_);
    ResourceManager* resources = GetResourceManagerInstance();
    if (resources == nullptr || klass == nullptr)
        return nullptr;
    // Makes the script's spelling irrelevant: "UI/Icon" is looked up as "ui/icon".
    const std::string path = ToLowerASCII(ScriptingStringToUTF8(AsObject(path_)));
    std::vector<int32_t> ids;
    // Several resources can share one path, so the whole range is collected and the requested
    // class picks among them.
    for (auto [it, end] = resources->FindResourcesByPath(path); it != end; ++it)
        ids.push_back(it->second.GetInstanceID());
    const std::vector<int32_t> found = MatchResources(*resources, ids, klass, true, path);
    return found.empty() ? nullptr : ResourceWrapper(InstanceIDToManagedObject(found.front()));
}

ManagedArray* VornaEngine_Resources_LoadAll_String_System_Type(ManagedString* path_, System_Type_t* systemTypeInstance_)
{
    ScriptingClassRecord klass = ScriptingRequiredTypeClass(systemTypeInstance_);
    const std::string path = ToLowerASCII(ScriptingStringToUTF8(AsObject(path_)));
    std::vector<int32_t> found;
    ResourceManager* resources = GetResourceManagerInstance();
    // Without a manager or a class record found stays empty, and the script gets an array of
    // length 0, not null.
    if (resources != nullptr && klass != nullptr)
    {
        std::vector<int32_t> ids;
        // Matching is by folder, so the whole container is walked, and its order becomes the order
        // of the result. An empty path takes every entry.
        for (auto [it, end] = resources->GetContainerRange(); it != end; ++it)
            if (BelongsToPath(it->first, path))
                ids.push_back(it->second.GetInstanceID());
        found = MatchResources(*resources, ids, klass, false, path);
    }
    ScriptingClassRecord element = ManagedObjectClass();
    if (element == nullptr)
        return nullptr;
    ManagedArray* array = zentu::vm::ZentuApiArrayNew(element, static_cast<uint32_t>(found.size()));
    for (size_t i = 0; i < found.size(); ++i)
        *static_cast<ScriptingObjectPtr*>(zentu::vm::ZentuArrayGetElementAddress(
            array, sizeof(ScriptingObjectPtr), static_cast<int32_t>(i))) = InstanceIDToManagedObject(found[i]);
    return array;
}

ManagedArray* VornaEngine_Resources_FindObjectsOfTypeAll_System_Type(System_Type_t* type_)
{
    return ScriptingFindObjectsOfType(ScriptingCheckArgumentNotNull(AsObject(type_)), kFindAllObjects);
}

VornaEngine_Object_t* VornaEngine_Resources_GetBuiltinResource_System_Type_String(System_Type_t* type_,
                                                                                  ManagedString* path_)
{
    ScriptingClassRecord klass = ScriptingRequiredTypeClass(type_);
    // The -1 for a missing class lets one test below cover both that case and a class without an
    // engine class id.
    const int classID = klass != nullptr ? ClassIDForScriptingClass(klass) : -1;
    if (classID < 0)
        return nullptr;
    // The name is used as the script wrote it, without the lower-casing that Load does.
    Object* object = GetBuiltinResourceRegistry().GetResource(classID, ScriptingStringToUTF8(AsObject(path_)));
    return ResourceWrapper(GetOrCreateManagedWrapper(object));
}

// ---- VornaEngine.ScriptableObject ----

void VornaEngine_ScriptableObject_Internal_CreateScriptableObject_VornaEngine_ScriptableObject(
    VornaEngine_ScriptableObject_t* self_)
{
    CreateScriptableObjectForManagedObject(AsObject(self_));
}

VornaEngine_ScriptableObject_t* VornaEngine_ScriptableObject_CreateInstance_String(ManagedString* className_)
{
    return reinterpret_cast<VornaEngine_ScriptableObject_t*>(
        CreateScriptableObjectFromName(ScriptingStringToUTF8(AsObject(className_))));
}

VornaEngine_ScriptableObject_t* VornaEngine_ScriptableObject_CreateInstanceFromType_System_Type(System_Type_t* type_)
{
    return reinterpret_cast<VornaEngine_ScriptableObject_t*>(CreateScriptableObjectFromType(AsObject(type_)));
}

// ---- VornaEngine.AsyncOperation ----

// Runs on the finalizer thread: drops the managed object's reference (the count is atomic). The pointer is
// cleared, so a second call raises instead of releasing twice.
void VornaEngine_AsyncOperation_InternalDestroy(VornaEngine_AsyncOperation_t* self)
{
    ManagedObject* managed = AsObject(self);
    // The object is tested before its field is read, since the field is at a fixed offset from the
    // object's address.
    if (managed == nullptr || ScriptingNativePointerField(managed) == nullptr)
        RaiseNullReferenceException("GetRef");
    auto* operation = static_cast<AsyncOperation*>(ScriptingNativePointerField(managed));
    // Cleared before Release, which may free the operation, so the managed object never holds a
    // stale address.
    ScriptingNativePointerField(managed) = nullptr;
    operation->Release();
}

// ---- VornaEngine.Application ----

VornaEngine_AsyncOperation_t*
VornaEngine_Application_LoadLevelAsync_String_Int32_Boolean_Boolean(ManagedString* monoLevelName_, int32_t index_,
                                                                    bool isAdditive_, bool mustCompleteNextFrame_)
{
    const std::string name = ScriptingStringToUTF8(AsObject(monoLevelName_));
    // The returned operation carries a reference that this function must pass on: to the managed
    // object, or back through Release when there is none.
    AsyncOperation* operation =
        GetLevelLoadingServices().loadLevelAsync(name, index_, isAdditive_, mustCompleteNextFrame_);
    if (operation == nullptr)
        return nullptr;
    ScriptingManager* manager = GetScriptingManagerPtr();
    ScriptingClassRecord klass = manager != nullptr ? manager->GetCommonClasses().asyncOperation : nullptr;
    ManagedObject* managed = klass != nullptr ? zentu::vm::ZentuApiObjectNew(klass) : nullptr;
    if (managed == nullptr)
    {
        // No managed class to hand the operation to: the load goes on, the reference is dropped.
        operation->Release();
        return nullptr;
    }
    // The managed object now holds the caller's reference; its finalizer releases it.
    ScriptingNativePointerField(managed) = operation;
    return reinterpret_cast<VornaEngine_AsyncOperation_t*>(managed);
}

} // namespace zentu::icall
