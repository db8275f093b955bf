// The menu scene's objects as the sample data declares them (content/data.txt's file "level3", which reads
// content/menus/hub-scene.txt and the files it includes), for the hub fixtures, and the title scene's popup
// object "MenuPopup" (file "mainData": the menu UI root "PopupRoot" with the shop window, which lives on
// over every scene): each game object below a root object of the scene with its name, active flag, local
// position, the UI widget scripts it carries and whether it has a box collider or a particle system,
// parents before children. The fixtures build live objects from these, so the menu's start and the popup
// controller's find every child the shipped scene gives them.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

namespace menu_scene
{

struct SceneNode
{
    int32_t id = 0; // the game object's local id in the scene file
    std::string name;
    bool active = true;
    float x = 0, y = 0, z = 0;
    // The widget scripts (class names without the namespace) the object carries: the display classes
    // only (labels, sprites, panels, grids, scroll views, entry data); the scene's controllers and buttons,
    // which act by themselves or send messages, are left for the tests to add.
    std::vector<std::string> scripts;
    bool collider = false;
    bool particles = false; // a particle system (the badges' sparkles)
    std::string tag;        // the game object's tag ("Popup" for the popups the back key closes), or none
    int parent = -1;        // index of the parent node in the list, -1 for a child of the root
};

// A scene file of the sample data and the name of its top-level object the paths start below.
struct SceneTop
{
    const char* file;
    const char* top;
};
inline constexpr SceneTop kMenuScene = {"level3", "MenuUI"};
inline constexpr SceneTop kPopupObject = {"mainData", "MenuPopup"};

// The nodes below the scene's object at that path under the top object ("MenuRoot",
// "MenuRoot/InventoryPanel" under "MenuUI"; "PopupRoot" under "MenuPopup"; the first child of each name on
// the way), in the scene's order with parents before their children; the list is read once a process.
// Empty (with a failure of the running test) when the sample data cannot be read or has no such object.
const std::vector<SceneNode>& NodesBelow(const std::string& rootName, const SceneTop& scene = kMenuScene);

// The local id of the game object a component of the menu scene's object `ownerName` refers to through the
// script field `field` (its "set <field> <id>" line), or 0.
int32_t ReferenceOf(const std::string& ownerName, const std::string& field);

} // namespace menu_scene
