// The hub menu's stat reset popup as content/menus/hub5-actions.txt holds it, for the menu fixtures: the
// popup under the popup root with its two columns (panels), each with its title, header line, summary and
// stat groups and a button with a collider and a caption. A fixture builds it through its own helpers.
#pragma once

#include <map>
#include <string>
#include <vector>

class GameObject;

namespace hub_action_nodes
{

enum class Kind
{
    Plain,
    Panel,
    Label,
    Button
};
struct Node
{
    std::string path;
    Kind kind;
    bool active;
};

// Parents before children; the popup itself starts hidden.
inline const std::vector<Node>& StatResetNodes()
{
    static const std::vector<Node> nodes = [] {
        std::vector<Node> list = {{"StatReset", Kind::Plain, false}};
        for (const char* column : {"StatReset/Before", "StatReset/After"})
        {
            const std::string c = column;
            list.push_back({c, Kind::Panel, true});
            list.push_back({c + "/Label", Kind::Label, true});
            list.push_back({c + "/Header", Kind::Plain, true});
            list.push_back({c + "/Header/Line", Kind::Label, true});
            list.push_back({c + "/Summary", Kind::Plain, true});
            for (int k = 1; k <= 3; ++k)
            {
                list.push_back({c + "/Summary/Value" + std::to_string(k), Kind::Label, true});
                list.push_back({c + "/Summary/Caption" + std::to_string(k), Kind::Label, true});
            }
            list.push_back({c + "/Stats", Kind::Plain, true});
            for (int k = 1; k <= 8; ++k)
            {
                list.push_back({c + "/Stats/Value" + std::to_string(k), Kind::Label, true});
                list.push_back({c + "/Stats/Caption" + std::to_string(k), Kind::Label, true});
            }
            list.push_back({c + "/Button", Kind::Button, true});
            list.push_back({c + "/Button/Label", Kind::Label, true});
        }
        return list;
    }();
    return nodes;
}

// Builds the nodes under `popups` through `make(parent, name, kind, active)`, which returns the new child.
template <typename Make>
void BuildStatReset(GameObject& popups, Make make)
{
    std::map<std::string, GameObject*> made;
    for (const Node& node : StatResetNodes())
    {
        const size_t slash = node.path.rfind('/');
        GameObject& parent = slash == std::string::npos ? popups : *made.at(node.path.substr(0, slash));
        const std::string name = node.path.substr(slash == std::string::npos ? 0 : slash + 1);
        made[node.path] = &make(parent, name.c_str(), node.kind, node.active);
    }
}

} // namespace hub_action_nodes
