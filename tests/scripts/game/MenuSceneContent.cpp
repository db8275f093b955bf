/*
 * Turns the sample data's text declaration into flat lists of scene nodes for the hub fixtures.
 * The declaration is parsed once, each scene file is then indexed by game object, and a list is
 * built by walking down a slash-separated path and collecting everything below its end. Each stage
 * keeps its result in a function-local static, and the later stages hold pointers into the parsed
 * declaration, so it must stay unchanged once it has been read. Ids are plain integers throughout,
 * with 0 standing for "no object". Failures are reported through gtest and give empty results, so
 * callers need no null checks.
 */
#include "MenuSceneContent.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <map>
#include <set>
#include <sstream>

#include "Runtime/Files/FileSystem.h"
#include "tools/vorna-content/ContentDeclaration.h"

namespace menu_scene
{
namespace
{

// The display classes a node keeps (see SceneNode::scripts).
const std::set<std::string>& WidgetScripts()
{
    static const std::set<std::string> names = {"UILabel",  "AtlasSprite",   "Panel",
                                                "Grid",     "ScrollView",    "ListEntryData",
                                                "EntryTag", "SkillSlotData", "TextureWidget"};
    return names;
}

// The first entry with the key wins. An absent key and an empty value look the same to the caller.
std::string ValueOf(const DeclaredObject& object, const std::string& key)
{
    for (const auto& value : object.values)
        if (value.first == key)
            return value.second;
    return std::string();
}
// Empty or non-numeric text gives 0, which the callers take as no reference.
int32_t IdOf(const std::string& text)
{
    return text.empty() ? 0 : static_cast<int32_t>(std::strtol(text.c_str(), nullptr, 10));
}

// Null when the data could not be read or parsed.
const ContentDeclaration* Declaration()
{
    static ContentDeclaration declaration;
    static bool read = false, parsed = false;
    if (!read)
    {
        // Set before the attempt, so a failed read is reported once and not retried; later calls
        // just return null.
        read = true;
        std::string text, error;
        const std::string folder = VORNA_GAME_CONTENT_DIR;
        if (!ReadTextFile(text, folder + "/data.txt"))
        {
            ADD_FAILURE() << "the sample data's declaration cannot be read from " << folder;
            return nullptr;
        }
        // The parser gets no folder argument, so the folder has to be in the declaration before
        // the call.
        declaration.sourceFolder = folder;
        if (!ParseContentDeclaration(text, declaration, error))
        {
            ADD_FAILURE() << error;
            return nullptr;
        }
        parsed = true;
    }
    return parsed ? &declaration : nullptr;
}

const DeclaredFile* SceneFile(const std::string& pathName)
{
    const ContentDeclaration* declaration = Declaration();
    if (declaration == nullptr)
        return nullptr;
    for (const DeclaredFile& candidate : declaration->files)
        if (candidate.pathName == pathName)
            return &candidate;
    ADD_FAILURE() << "the sample data declares no file " << pathName;
    return nullptr;
}

// The scene's objects by kind: game objects, the transform of each game object (its parent's game object
// and its position) and the components on each game object.
struct SceneIndex
{
    std::vector<const DeclaredObject*> gameObjects;       // in declaration order
    std::map<int32_t, const DeclaredObject*> transformOf; // game object id -> its transform
    std::map<int32_t, int32_t> gameObjectOfTransform;
    std::map<int32_t, std::vector<const DeclaredObject*>> componentsOf;
};

// References handed out stay valid when further files are indexed, because a std::map does not
// move its elements.
const SceneIndex& Index(const std::string& pathName)
{
    static std::map<std::string, SceneIndex> indices;
    auto known = indices.find(pathName);
    if (known != indices.end())
        return known->second;
    // The entry is made before the file is looked up, so an unknown file leaves an empty index
    // that later calls return without another failure from here.
    SceneIndex& index = indices[pathName];
    const DeclaredFile* file = SceneFile(pathName);
    if (file == nullptr)
        return index;
    for (const DeclaredObject& object : file->objects)
    {
        if (object.className == "GameObject")
        {
            index.gameObjects.push_back(&object);
            continue;
        }
        // Everything that is not a game object names its owner here; an object without one belongs
        // to no node and is left out.
        const int32_t owner = IdOf(ValueOf(object, "gameObject"));
        if (owner == 0)
            continue;
        if (object.className == "Transform")
        {
            index.transformOf[owner] = &object;
            index.gameObjectOfTransform[object.localID] = owner;
        }
        else
            index.componentsOf[owner].push_back(&object);
    }
    return index;
}

// The game object id of the parent of that game object, 0 at the scene's top.
int32_t ParentOf(const SceneIndex& index, int32_t gameObject)
{
    auto transform = index.transformOf.find(gameObject);
    if (transform == index.transformOf.end())
        return 0;
    // The "parent" value is the id of a transform, not of a game object, so it takes a second
    // lookup to reach the parent's game object.
    auto parent = index.gameObjectOfTransform.find(IdOf(ValueOf(*transform->second, "parent")));
    return parent == index.gameObjectOfTransform.end() ? 0 : parent->second;
}

// Depth first: each node is appended before its own children. With A holding B, and C beside A,
// the list is A (parent -1), B (parent 0), C (parent -1).
void AddBelow(const SceneIndex& index, const std::map<int32_t, std::vector<const DeclaredObject*>>& children,
              int32_t parent, int parentNode, std::vector<SceneNode>& nodes)
{
    auto found = children.find(parent);
    if (found == children.end())
        return;
    for (const DeclaredObject* object : found->second)
    {
        SceneNode node;
        node.id = object->localID;
        node.name = object->name;
        // Only an explicit "0" makes a node inactive; a missing value counts as active.
        node.active = ValueOf(*object, "active") != "0";
        node.tag = ValueOf(*object, "tag");
        node.parent = parentNode;
        auto transform = index.transformOf.find(object->localID);
        if (transform != index.transformOf.end())
        {
            std::istringstream position(ValueOf(*transform->second, "position"));
            // The classic locale keeps the point as decimal separator whatever the global locale
            // is. A missing position leaves 0, 0, 0.
            position.imbue(std::locale::classic());
            position >> node.x >> node.y >> node.z;
        }
        auto components = index.componentsOf.find(object->localID);
        if (components != index.componentsOf.end())
            for (const DeclaredObject* component : components->second)
            {
                if (component->className == "BoxCollider")
                    node.collider = true;
                if (component->className == "ParticleSystem")
                    node.particles = true;
                const std::string layout = ValueOf(*component, "layout");
                const std::string prefix = "Game.";
                // "Game.UILabel" is kept as "UILabel"; "Game.MenuPopupController" has the prefix
                // but is not in the set, so it is dropped.
                if (component->className == "MonoBehaviour" && layout.compare(0, prefix.size(), prefix) == 0 &&
                    WidgetScripts().count(layout.substr(prefix.size())) != 0)
                    node.scripts.push_back(layout.substr(prefix.size()));
            }
        nodes.push_back(node);
        // The parent is passed as an index because the vector may reallocate while the children
        // are appended.
        AddBelow(index, children, object->localID, static_cast<int>(nodes.size()) - 1, nodes);
    }
}

} // namespace

const std::vector<SceneNode>& NodesBelow(const std::string& rootName, const SceneTop& scene)
{
    static std::map<std::string, std::vector<SceneNode>> lists;
    // The file and top object are part of the key, since the same path can exist under another
    // top.
    const std::string key = std::string(scene.file) + "|" + scene.top + "|" + rootName;
    auto known = lists.find(key);
    if (known != lists.end())
        return known->second;
    std::vector<SceneNode>& nodes = lists[key];
    const SceneIndex& index = Index(scene.file);
    std::map<int32_t, std::vector<const DeclaredObject*>> children;
    int32_t uiRoot = 0;
    for (const DeclaredObject* object : index.gameObjects)
    {
        // Top-level objects are gathered under key 0.
        children[ParentOf(index, object->localID)].push_back(object);
        if (object->name == scene.top && ParentOf(index, object->localID) == 0)
            uiRoot = object->localID;
    }
    // The root's path below the UI root, one name a step.
    int32_t root = uiRoot;
    // For "MenuRoot/InventoryPanel" the first pass looks for "MenuRoot" below the top object, the
    // second for "InventoryPanel" below that. A step without a match sets root to 0 and ends the
    // walk.
    for (size_t start = 0; root != 0 && start <= rootName.size();)
    {
        const size_t slash = rootName.find('/', start);
        const std::string step = rootName.substr(start, slash == std::string::npos ? std::string::npos : slash - start);
        int32_t next = 0;
        for (const DeclaredObject* object : children[root])
            if (object->name == step && next == 0)
                next = object->localID;
        root = next;
        if (slash == std::string::npos)
            break;
        start = slash + 1;
    }
    if (uiRoot == 0 || root == 0)
    {
        ADD_FAILURE() << "the sample data's " << scene.file << " has no " << scene.top << "/" << rootName;
        // Dropping the entry makes the next request fail its test too, instead of finding a cached
        // empty list. It also invalidates `nodes`, hence the separate empty list.
        lists.erase(key);
        static const std::vector<SceneNode> none;
        return none;
    }
    // The root itself is not in the list; its direct children get parent -1.
    AddBelow(index, children, root, -1, nodes);
    return nodes;
}

// Several objects may share the name: they are searched in declaration order until one has the
// field.
int32_t ReferenceOf(const std::string& ownerName, const std::string& field)
{
    const SceneIndex& index = Index(kMenuScene.file);
    for (const DeclaredObject* object : index.gameObjects)
    {
        if (object->name != ownerName)
            continue;
        auto components = index.componentsOf.find(object->localID);
        if (components == index.componentsOf.end())
            continue;
        for (const DeclaredObject* component : components->second)
            for (const auto& value : component->values)
                if (value.first == "set" && value.second.compare(0, field.size() + 1, field + " ") == 0)
                    return IdOf(value.second.substr(field.size() + 1));
    }
    return 0;
}

} // namespace menu_scene
