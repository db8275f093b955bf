// The network view's values: "gameObject <local id>", "observed <local id>" (the component it synchronises),
// "stateSynchronization <0 off, 1 reliable delta compressed, 2 unreliable>" and "sceneViewID <1 ... 16383>"
// (SetMultiplayerSceneValue, asked by SetSceneValue).
#include <string>
#include <vector>

#include "Runtime/GameObjects/GameObject.h"
#include "Runtime/Multiplayer/NetworkView.h"
#include "tools/vorna-content/SceneContent.h"

namespace
{
// Reads one number as a float and accepts it only when casting to int and back changes nothing and
// it lies in low to high, both ends included. "2.5" becomes 2 in the cast, no longer matches and
// is refused. The out value is written on success only.
bool Whole(const std::string& value, int low, int high, int& out)
{
    std::vector<float> n;
    if (!ParseSceneNumbers(value, 1, n) || n[0] != float(int(n[0])) || n[0] < float(low) || n[0] > float(high))
        return false;
    out = int(n[0]);
    return true;
}
} // namespace

// Answers "not handled" both for an object of another class and for an unknown key of a network
// view; "refused" is kept for a known key with a bad value. The exact class test comes first
// because the cast below it relies on it.
SceneValueResult SetMultiplayerSceneValue(Object& object, const std::string& key, const std::string& value,
                                          const FindDeclaredObject& find)
{
    if (object.GetClassID() != NetworkView::kClassID)
        return kSceneValueNotHandled;
    NetworkView& view = static_cast<NetworkView&>(object);
    int n = 0;
    if (key == "gameObject" || key == "observed")
    {
        Object* target = find(value);
        if (key == "gameObject")
        {
            if (target == nullptr || !target->IsDerivedFrom(GameObject::kClassID))
                return kSceneValueRefused;
            // The link is made from the game object's side: the view is added to the target's
            // component list.
            static_cast<GameObject*>(target)->AddComponentEntry(&view);
            return kSceneValueSet;
        }
        if (target == nullptr || !target->IsDerivedFrom(Component::kClassID))
            return kSceneValueRefused;
        view.SetObserved(static_cast<Component*>(target));
        return kSceneValueSet;
    }
    if (key == "stateSynchronization")
    {
        if (!Whole(value, NetworkView::kSyncOff, NetworkView::kUnreliable, n))
            return kSceneValueRefused;
        view.SetStateSynchronization(n);
        return kSceneValueSet;
    }
    if (key == "sceneViewID")
    {
        // The limit itself is excluded, hence the minus one, and 0 is refused as well.
        if (!Whole(value, 1, int(NetworkViewID::kSceneIDLimit) - 1, n))
            return kSceneValueRefused;
        view.SetViewID(NetworkViewID::SceneID(uint32_t(n)));
        return kSceneValueSet;
    }
    return kSceneValueNotHandled;
}
