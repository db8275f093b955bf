// GameObject::CheckConsistency, Component::CheckConsistency, GameObject::EnsureUniqueTransform and
// MoveTransformLinks: restore a component list that holds existing, owned components and one transform
// as its first entry.
//
// Rules kept: a transform entry whose object cannot be resolved is skipped by `EnsureUniqueTransform`; a dropped
// entry's component that names this game object loses that link (`GameObject::ListsComponent` compares by pointer or
// id without loading).
#include "Runtime/GameObjects/ComponentListRepair.h"

#include <algorithm>
#include <cstdio>
#include <string>

#include "Runtime/GameObjects/GameObject.h"
#include "Runtime/GameObjects/GameObjectServices.h"
#include "Runtime/Transform/Transform.h"
#include "Runtime/Log/Log.h"

namespace
{
// Compares exact ids, so both kinds of transform count as one family when a list is searched for
// duplicates.
bool IsTransformClass(int classID)
{
    return classID == Transform::kClassID || classID == Transform::kRectTransformClassID;
}
}

// Works in passes: drop entries whose id is unavailable, resolve the rest, check who owns each
// component, then settle the transform. The order matters, as each pass relies on the entries that
// the one before left behind.
void GameObject::CheckConsistency()
{
    EditorExtension::CheckConsistency();
    const int selfID = GetInstanceID();

    // Availability: an entry whose object is neither loaded nor loadable is dropped.
    for (size_t i = 0; i < m_Component.size();)
    {
        // Reads the id without asking for the object, so a missing component is reported by the
        // class id stored in the entry.
        const int32_t id = m_Component[i].component.GetInstanceID();
        if (!IsInstanceIDAvailable(id))
        {
            char text[512];
            snprintf(text, sizeof(text), "Component %s could not be loaded when loading game object. Cleaning up!",
                     ::GetClassName(m_Component[i].classID).c_str());
            ErrorString(text, selfID);
            // The next entry slides into slot i, so i must not advance here; otherwise that entry
            // would go unchecked.
            m_Component.erase(m_Component.begin() + i);
            continue;
        }
        ++i;
    }

    // The ownership pass below asks only for pointers that are already resolved, so every entry
    // gets its chance to load here first. An entry that stays unresolved after this is removed
    // there.
    for (size_t i = 0; i < m_Component.size(); ++i)
        ResolveComponentAt(i);

    // Ownership.
    for (size_t i = 0; i < m_Component.size();)
    {
        Component* component = static_cast<Component*>(m_Component[i].component.GetPointerIfResolved());
        if (component == nullptr)
        {
            ErrorString("Failed to load component (" + ::GetClassName(m_Component[i].classID) + ")! Removing it!",
                        selfID);
            m_Component.erase(m_Component.begin() + i);
            continue;
        }
        // Three outcomes follow: a component owned by this object stays, one that names no owner
        // is adopted, and one that names another owner, or an owner that cannot be resolved, is
        // dropped.
        GameObject* owner = component->GetGameObjectPtr();
        if (owner == this)
        {
            ++i;
            continue;
        }
        // A null pointer alone is not enough to adopt the component. An id other than 0 means that
        // it names some owner that did not resolve, and such a component is dropped instead.
        if (owner == nullptr && component->GetGameObjectInstanceID() == 0)
        {
            component->SetGameObjectInternal(this);
            ErrorString(std::string("Component (") + component->GetClassName() +
                            ") has a broken GameObject reference. Fixing!",
                        selfID);
            ++i;
            continue;
        }
        ErrorString(std::string("Failed to load component (") + component->GetClassName() + ")! Removing it!", selfID);
        // The component is not deleted, as another game object may own it; it only leaves this
        // list and gets the hide flags.
        component->SetHideFlags(kHideAndDontSave);
        m_Component.erase(m_Component.begin() + i);
    }

    EnsureUniqueTransform(false, false);
}

// Walks the list once, keeping in `first` the transform that survives so far and in `firstIndex`
// its slot. Each further transform is merged into it or replaces it. A missing transform is added
// at the end, and the survivor is swapped to slot 0.
void GameObject::EnsureUniqueTransform(bool preferAddedTransform, bool force)
{
    int firstIndex = -1;
    Transform* first = nullptr;
    bool mixedKinds = false;
    for (size_t i = 0; i < m_Component.size();)
    {
        if (!IsTransformClass(m_Component[i].classID))
        {
            ++i;
            continue;
        }
        Transform* current = static_cast<Transform*>(ResolveComponentAt(i));
        // Checked again before slot i is read below, in case resolving the entry shortened the
        // list.
        if (i >= m_Component.size())
            break;
        if (first == nullptr)
        {
            if (current != nullptr)
            {
                first = current;
                firstIndex = static_cast<int>(i);
            }
            ++i;
            continue;
        }
        // Reached only at a transform entry that follows a resolved one. A persistent object is
        // then left as it is, including the order of its list, unless the caller forces the
        // repair.
        if (!force && IsPersistent())
            return;
        if (current == nullptr)
        {
            ++i;
            continue;
        }
        const bool sameKind = m_Component[i].classID == m_Component[firstIndex].classID;
        // Local values are carried over once at most. In a list of Transform, RectTransform,
        // Transform, the RectTransform takes the values of the first entry, and the last entry
        // then hands over only its links.
        if (sameKind || mixedKinds)
        {
            MoveTransformLinks(*current, *first, false);
            m_Component.erase(m_Component.begin() + i);
            DeleteObject(current);
            continue;
        }
        mixedKinds = true;
        const bool firstIsRect = m_Component[firstIndex].classID == Transform::kRectTransformClassID;
        // A RectTransform wins over a plain Transform by default, whichever comes first. Only a
        // RectTransform in first place combined with preferAddedTransform lets the later plain one
        // win.
        if (firstIsRect && !preferAddedTransform)
        {
            MoveTransformLinks(*current, *first, true);
            m_Component.erase(m_Component.begin() + i);
            DeleteObject(current);
            continue;
        }
        // The links must move while both objects exist, and the erase must come before firstIndex
        // is updated, since it still names the old slot.
        MoveTransformLinks(*first, *current, true);
        m_Component.erase(m_Component.begin() + firstIndex);
        DeleteObject(first);
        // The kept one moved down by one entry.
        first = current;
        // For example, with the old transform in slot 0 and the new one in slot 2, erasing slot 0
        // leaves the new one in slot 1. The scan then goes on at slot 2, the first entry not yet
        // seen.
        firstIndex = static_cast<int>(i) - 1;
        i = static_cast<size_t>(firstIndex) + 1;
    }

    if (first == nullptr)
    {
        ErrorString("Transform component could not be found on game object. Adding one!", GetInstanceID());
        std::string reason;
        AddComponentUnchecked(*this, Transform::kClassID, nullptr, nullptr, &reason);
        // The new entry is searched for rather than assumed to be last. If none was added,
        // firstIndex stays -1 and the swap below is skipped.
        for (size_t i = 0; i < m_Component.size(); ++i)
            if (IsTransformClass(m_Component[i].classID))
            {
                firstIndex = static_cast<int>(i);
                break;
            }
    }
    // A swap, not a rotation: a list A, B, T becomes T, B, A, so the former first entry takes the
    // transform's old slot.
    if (firstIndex > 0)
        std::swap(m_Component[0], m_Component[firstIndex]);
}

// Checks the link from the component's side: the owner is known, but its list may lack this
// component. A component without an owner is left alone, as there is no list to repair.
void Component::CheckConsistency()
{
    EditorExtension::CheckConsistency();
    GameObject* gameObject = GetGameObjectPtr();
    if (gameObject == nullptr || gameObject->GetComponentIndex(this) != -1)
        return;
    char text[512];
    snprintf(text, sizeof(text), "CheckConsistency: GameObject does not reference component %s. Fixing.",
             GetClassName());
    ErrorString(text, gameObject->GetInstanceID());
    gameObject->AddComponentInternal(this);
}

// Rewrites the parent and child links directly on both sides, so that `from` ends up outside the
// hierarchy and can be deleted without taking its children's links along.
void MoveTransformLinks(Transform& from, Transform& to, bool withLocalValues)
{
    to.SetTransformChangedWanted(from.GetTransformChangedWanted());

    if (Transform* parent = from.GetParent())
    {
        from.SetParentLinkInternal(nullptr);
        Transform::TransformComList& siblings = parent->GetChildrenInternal();
        auto found = std::find(siblings.begin(), siblings.end(), &from);
        if (found != siblings.end())
        {
            // If `to` already has a parent, it keeps that one and the slot of `from` is simply
            // removed. Otherwise `to` takes over the very same slot, which keeps the order of the
            // siblings.
            if (to.GetParent() != nullptr)
                siblings.erase(found);
            else
            {
                *found = &to;
                to.SetParentLinkInternal(parent);
            }
        }
    }

    Transform::TransformComList& toChildren = to.GetChildrenInternal();
    for (Transform* child : from.GetChildrenInternal())
    {
        // A child listed under both transforms must not appear twice in the list of `to`.
        if (std::find(toChildren.begin(), toChildren.end(), child) != toChildren.end())
            continue;
        child->SetParentLinkInternal(&to);
        toChildren.push_back(child);
    }
    // Emptied only after the loop, which iterates over this list. Afterwards no child is listed
    // under the discarded transform.
    from.GetChildrenInternal().clear();

    if (withLocalValues)
    {
        const Vector3f position = from.GetLocalPosition();
        to.SetLocalPositionWithoutNotification(position);
        to.AddPendingChange(kPositionChanged);
        // A RectTransform also has an anchored position, which must follow the new local one. A
        // local position of (3, 4, 5) passes (3, 4) on.
        if (to.GetClassID() == Transform::kRectTransformClassID)
            to.SetAnchoredPositionFromLocal(Vector2f(position.x, position.y));
        to.SetLocalRotationWithoutNotification(from.GetLocalRotation());
        to.SetLocalScaleWithoutNotification(from.GetLocalScale());
        to.AddPendingChange(kRotationChanged | kScaleChanged);
        // Comes after the new scale is stored, so that it works from that scale and not from the
        // old one.
        to.RecomputeScaleKind();
    }
}
