// The canvas group: its change message, the consistency clamp and the combined alpha of a chain of groups.
#include "Runtime/UI/CanvasGroup.h"

#include "Runtime/GameObjects/GameObject.h"
#include "Runtime/GameObjects/MessageHandler.h"
#include "Runtime/GameObjects/MessageIdentifier.h"
#include "Runtime/Transform/Transform.h"

// Tells the subtree when a group changes and multiplies group alphas up the hierarchy. Loading,
// enabling, disabling and a new parent all end in SendGroupChanged, while ComputeGroupAlpha keeps
// no state and reads the groups anew on each call.
VORNA_IMPLEMENT_OBJECT_TRANSFERS(CanvasGroup)
VORNA_REGISTER_CLASS(CanvasGroup, Behaviour, kConcrete, .init = &CanvasGroup::InitializeClass)

namespace canvas_group
{
void ParentChangedMessage(void* receiver, int, MessageData&)
{
    static_cast<CanvasGroup*>(static_cast<Object*>(receiver))->SendGroupChanged();
}
} // namespace canvas_group

void CanvasGroup::InitializeClass()
{
    RegisterMessageHandler(kClassID, kTransformParentChanged, &canvas_group::ParentChangedMessage, 0);
}

void CanvasGroup::AwakeAfterLoad(int awakeMode)
{
    Behaviour::AwakeAfterLoad(awakeMode);
    // The message is held back only when both bits of 5 are set; a mode of 1 or 4 alone still
    // sends it.
    if ((awakeMode & 5) != 5)
        SendGroupChanged();
}

// The setter does not clamp, so alpha is brought into 0 to 1 here: 1.5 becomes 1.
void CanvasGroup::CheckConsistency()
{
    Behaviour::CheckConsistency();
    if (m_Alpha < 0.0f)
        m_Alpha = 0.0f;
    else if (m_Alpha > 1.0f)
        m_Alpha = 1.0f;
}

void CanvasGroup::SendGroupChanged()
{
    GameObject* gameObject = GetGameObjectPtr();
    if (gameObject == nullptr || !gameObject->IsActive())
        return;
    Transform* transform = gameObject->GetTransformPtr();
    if (transform == nullptr)
        return;
    MessageData data;
    transform->BroadcastNativeMessage(kCanvasGroupChanged, data);
}

// Groups of 0.5 and 0.5 with initial 0.8 give 0.2. If stop is not above from, the walk runs to the
// root.
float ComputeGroupAlpha(Transform* from, Transform* stop, float initial)
{
    float alpha = 1.0f;
    for (Transform* t = from; t != nullptr && t != stop; t = t->GetParent())
    {
        GameObject* gameObject = t->GetGameObjectPtr();
        if (gameObject == nullptr)
            continue;
        auto* group = static_cast<CanvasGroup*>(gameObject->QueryComponentExactClassID(CanvasGroup::kClassID));
        // A disabled group is passed over entirely, its ignore-parents flag included.
        if (group == nullptr || !group->GetEnabled())
            continue;
        alpha *= group->GetAlpha();
        if (group->GetIgnoreParentGroups())
            return alpha;
    }
    return alpha * initial;
}
