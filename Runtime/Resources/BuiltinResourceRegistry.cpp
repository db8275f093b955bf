// The built-in resource registry: the table of names, registration and the lookup.
#include "Runtime/Resources/BuiltinResourceRegistry.h"

#include <algorithm>
#include <cstring>

#include "Runtime/BaseClasses/Object.h"
#include "Runtime/Core/InitCallbacks.h"
#include "Runtime/Log/Log.h"
#include "Runtime/Persistence/PersistentManager.h"

namespace
{
// Holds the one process-wide registry and finds built-in objects in it by path and class ID.
// Start-up sets the resource file path, registers every row of the name table and sorts the
// entries; the path must come first because registration uses it to ask for instance IDs, and the
// sort must come before lookups because they search by bisection. A lookup dereferences the stored
// instance ID and, if that fails, asks the current persistent manager for a new one. The pointer
// below is null until the start-up hook or a first use creates the registry.
BuiltinResourceRegistry* gRegistry = nullptr;

// Orders by the bytes of the path, then by class ID. The second key matters: "Arial.ttf" is in the
// table as a Material, a Font and a Texture2D. Sorting and searching both use this function, and a
// change to just one of them would break the lookup.
bool EntryLess(const BuiltinResourceEntry& a, const char* path, int classID)
{
    const int order = std::strcmp(a.path, path);
    return order < 0 || (order == 0 && a.classID < classID);
}

void RegistryInit() { CreateBuiltinResourceRegistry(); }
void RegistryCleanup() { DestroyBuiltinResourceRegistry(); }

// The variable exists for its initializer, which registers the two hooks during static
// initialization.
const bool gRegistryCallbacks = RegisterInitAndCleanupCallbacks(RegistryInit, RegistryCleanup, 0);

// The paths are string literals, so the pointers that registry entries keep stay valid for the
// whole run of the program.
std::vector<BuiltinResourceName> MakeNames()
{
    std::vector<BuiltinResourceName> names = {
        {17, "Internal-ErrorShader.shader", "Shader"},
        {60, "Shadow-ScreenBlur.shader", "Shader"},
        {61, "Camera-DepthTexture.shader", "Shader"},
        {62, "Camera-DepthNormalTexture.shader", "Shader"},
        {63, "Internal-PrePassLighting.shader", "Shader"},
        {64, "Internal-PrePassCollectShadows.shader", "Shader"},
        {65, "Internal-CombineDepthNormals.shader", "Shader"},
        {66, "Internal-BlitCopy.shader", "Shader"},
        {67, "Shadow-ScreenBlurRotated.shader", "Shader"},
        {68, "Internal-Clear.shader", "Shader"},
        {102, "Internal-Flare.shader", "Shader"},
        {105, "Internal-Halo.shader", "Shader"},
        {9000, "Internal-GUITextureClip.shader", "Shader"},
        {9001, "Internal-GUITextureClipText.shader", "Shader"},
        {9002, "Internal-GUITexture.shader", "Shader"},
        {9003, "Internal-GUITextureBlit.shader", "Shader"},
        {10001, "Soft.psd", "Texture2D"},
        {10100, "Arial.ttf", "Material"},
        {10101, "Font.shader", "Shader"},
        {10102, "Arial.ttf", "Font"},
        {10103, "Arial.ttf", "Texture2D"},
        {10200, "Sphere.fbx", "Mesh"},
        {10202, "Cube.fbx", "Mesh"},
        {10203, "Cylinder.fbx", "Mesh"},
        {10204, "Plane.fbx", "Mesh"},
        {10205, "Capsule.fbx", "Mesh"},
        {10206, "New-Cylinder.fbx", "Mesh"},
        {10207, "New-Sphere.fbx", "Mesh"},
        {10208, "New-Capsule.fbx", "Mesh"},
        {10209, "New-Plane.fbx", "Mesh"},
        {10210, "Quad.fbx", "Mesh"},
        {10211, "icosphere.fbx", "Mesh"},
        {10212, "icosahedron.fbx", "Mesh"},
        {10213, "pyramid.fbx", "Mesh"},
        {10401, "EscToExit_back.png", "Texture2D"},
        {10402, "EscToExit_text.png", "Texture2D"},
        {10411, "WarningSign.psd", "Texture2D"},
        {10753, "Sprites-Default.shader", "Shader"},
        {10754, "Sprites-Default.mat", "Material"},
        {11000, "GameSkin/GameSkin.guiskin", "MonoBehaviour"},
    };
    // The position in this list decides the file ID: "GameSkin/box.png" at index 0 gets 11001 and
    // the last one, at index 25, gets 11026. Inserting or reordering names shifts the IDs of those
    // behind them, and the loop bound has to match the length.
    static const char* const kSkinTextures[] = {
        "GameSkin/box.png",
        "GameSkin/button active.png",
        "GameSkin/button hover.png",
        "GameSkin/button on hover.png",
        "GameSkin/button on.png",
        "GameSkin/button.png",
        "GameSkin/horizontal scrollbar thumb.png",
        "GameSkin/horizontal scrollbar.png",
        "GameSkin/horizontalslider.png",
        "GameSkin/slider thumb active.png",
        "GameSkin/slider thumb.png",
        "GameSkin/slidert humb hover.png",
        "GameSkin/toggle active.png",
        "GameSkin/toggle hover.png",
        "GameSkin/toggle on hover.png",
        "GameSkin/toggle on.png",
        "GameSkin/toggle on active.png",
        "GameSkin/toggle.png",
        "GameSkin/vertical scrollbar thumb.png",
        "GameSkin/vertical scrollbar.png",
        "GameSkin/verticalslider.png",
        "GameSkin/window on.png",
        "GameSkin/window.png",
        "GameSkin/textfield.png",
        "GameSkin/textfield on.png",
        "GameSkin/textfield hover.png",
    };
    for (int i = 0; i < 26; ++i)
        names.push_back({11001 + i, kSkinTextures[i], "Texture2D"});
    names.push_back({11998, "DeveloperConsole", "MonoScript"});
    names.push_back({11999, "UserAuthorizationDialog", "MonoScript"});
    names.push_back({12000, "Terrain", "MonoScript"});
    names.push_back({12001, "GUISkin", "MonoScript"});
    return names;
}
}

const std::vector<BuiltinResourceName>& GetBuiltinResourceNames()
{
    // Built on the first call and kept, so the returned reference stays valid for later callers.
    static const std::vector<BuiltinResourceName> names = MakeNames();
    return names;
}

void CreateBuiltinResourceRegistry()
{
    // The test lets the hook and the on-demand path both call this; the second call keeps the
    // existing entries.
    if (gRegistry == nullptr)
        gRegistry = new BuiltinResourceRegistry();
}

void DestroyBuiltinResourceRegistry()
{
    delete gRegistry;
    // Resetting the pointer lets a later call create a fresh registry, which is empty and has
    // access closed until it is initialized again. References handed out earlier are dead from
    // here on.
    gRegistry = nullptr;
}

BuiltinResourceRegistry& GetBuiltinResourceRegistry()
{
    CreateBuiltinResourceRegistry();
    return *gRegistry;
}

// Keeps the path pointer, so the string must outlive the registry. Entries are appended unsorted
// and duplicates are not checked, hence the separate sort afterwards.
void BuiltinResourceRegistry::RegisterResource(int32_t fileID, const char* path, const char* className)
{
    BuiltinResourceEntry entry;
    entry.path = path;
    entry.classID = GetClassIDFromName(className);
    entry.fileID = fileID;
    entry.instanceID = 0;
    // Without a persistent manager the instance ID stays 0, and the lookup asks for it again
    // later.
    if (PersistentManager* manager = GetPersistentManager())
        entry.instanceID = manager->GetInstanceIDFromPathAndFileID(m_ResourceFilePath, fileID);
    m_Resources.push_back(entry);
}

void BuiltinResourceRegistry::SortResources()
{
    // A stable sort keeps entries with equal path and class in registration order, so the lookup
    // finds the one registered first.
    std::stable_sort(m_Resources.begin(), m_Resources.end(),
                     [](const BuiltinResourceEntry& a, const BuiltinResourceEntry& b)
                     { return EntryLess(a, b.path, b.classID); });
}

Object* BuiltinResourceRegistry::GetResource(int classID, const std::string& path)
{
    // Until access is allowed, only these few paths go on to the search; any other request returns
    // null without a message.
    if (!m_AccessAllowed)
    {
        static const char* const kEarlyPaths[] = {"Internal-Halo.shader", "Internal-GUITexture.shader",
                                                  "UI/UI-Default.shader", "UI/UI-DefaultFont.shader",
                                                  "Normal-Diffuse.shader"};
        bool allowed = false;
        for (const char* early : kEarlyPaths)
            allowed = allowed || path == early;
        if (!allowed)
            return nullptr;
    }
    // The 0 is a placeholder, since the real key is the path and class pair captured by the
    // lambda.
    auto found = std::lower_bound(m_Resources.begin(), m_Resources.end(), 0,
                                  [&](const BuiltinResourceEntry& entry, int)
                                  { return EntryLess(entry, path.c_str(), classID); });
    // The search yields the first entry not less than the key, which may be a different resource,
    // so both parts are checked. An unknown name returns null silently; the error below is only
    // for listed resources that fail to load.
    if (found == m_Resources.end() || path != found->path || found->classID != classID)
        return nullptr;
    Object* object = PPtrBase::Dereference(found->instanceID);
    if (object != nullptr && object->IsDerivedFrom(classID))
        return object;
    // The entry's instance ID came from the persistent manager of the start-up that filled the registry; an
    // engine cleaned up and started again in the same process has another one, under which the file's object
    // has another ID: ask the current manager before giving up.
    if (PersistentManager* manager = GetPersistentManager())
    {
        const int32_t current = manager->GetInstanceIDFromPathAndFileID(m_ResourceFilePath, found->fileID);
        // An ID of 0 or the same ID as before would only repeat the attempt that has just failed.
        if (current != 0 && current != found->instanceID)
        {
            // Stored so that the next lookup succeeds at once. The instance ID is not part of the
            // sort key, so the order of the entries is unaffected.
            found->instanceID = current;
            object = PPtrBase::Dereference(current);
            if (object != nullptr && object->IsDerivedFrom(classID))
                return object;
        }
    }
    LogMessage(("The resource " + path + " could not be loaded from the resource file!").c_str(), 0, "", 1122,
               LogModeError);
    return nullptr;
}

// Meant to run once per registry: registration only appends, so a second call would add every row
// again.
void InitializeBuiltinResources()
{
    BuiltinResourceRegistry& registry = GetBuiltinResourceRegistry();
    registry.SetResourceFilePath("Library/vorna default resources");
    registry.AllowAccess();
    for (const BuiltinResourceName& name : GetBuiltinResourceNames())
        registry.RegisterResource(name.fileID, name.path, name.className);
    registry.SortResources();
}
