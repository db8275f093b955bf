// Path lookups over the Transform hierarchy (relative and from the active roots) and the repair of
// broken parent and child links.
//
// Rules kept: Transforms read from a file repair their links before anything walks them (`RepairHierarchyLinks`): a
// parent id naming another class is dropped ("CheckConsistency: Transform parent can't be loaded"); a parent chain
// leading back to the Transform (walked with two pointers) is cut ("CheckConsistency: Transform parent is its own
// descendant; removed the link to the parent"); the parent is made to list it; the child list keeps only children
// naming it as father, once each. The child walk goes by index over a copy of each link (a load may append to the
// list being walked); a loaded link naming a non-Transform resolves to null.
#include <cmath>
#include <cstring>
#include <string>

#include "Runtime/GameObjects/GameObject.h"
#include "Runtime/Log/Log.h"
#include "Runtime/Transform/Transform.h"

namespace
{
// Nesting of Transform::Find calls; one process-wide counter guards against runaway recursion.
int gFindDepth = 0;
constexpr int kMaxFindDepth = 2000;

bool NameEquals(const char* name, const char* component, size_t length)
{
    return name != nullptr && std::strlen(name) == length && std::memcmp(name, component, length) == 0;
}

// The whole first component must equal the GameObject's name; a leading slash allows roots only.
Transform* MatchTransformPathAt(GameObject& gameObject, const char* path, bool rootsOnly)
{
    const char* slash = std::strchr(path, '/');
    const size_t length = slash != nullptr ? static_cast<size_t>(slash - path) : std::strlen(path);
    if (!NameEquals(gameObject.GetName(), path, length))
        return nullptr;
    Transform* transform = gameObject.GetTransformPtr();
    if (transform == nullptr)
        return nullptr;
    if (rootsOnly && transform->GetParent() != nullptr)
        return nullptr;
    if (slash == nullptr)
        return gameObject.IsActive() ? transform : nullptr;
    Transform* found = transform->Find(slash + 1);
    if (found == nullptr)
        return nullptr;
    GameObject* foundObject = found->GetGameObjectPtr();
    return foundObject != nullptr && foundObject->IsActive() ? found : nullptr;
}

bool IsFiniteFloat(float f) { return std::isfinite(f); }
}

Transform* Transform::Find(const char* path)
{
    if (path == nullptr)
        return nullptr;
    if (gFindDepth >= kMaxFindDepth)
        return nullptr;
    ++gFindDepth;
    Transform* result = FindRelative(path, std::strlen(path));
    --gFindDepth;
    return result;
}

Transform* Transform::FindRelative(const char* path, size_t length)
{
    if (length == 0)
        return this;
    if (path[0] == '.' && length >= 2 && path[1] == '.')
    {
        if (length == 2)
            return GetParent();
        if (path[2] == '/')
        {
            Transform* parent = GetParent();
            return parent != nullptr ? parent->Find(path + 3) : nullptr;
        }
    }
    if (path[0] == '/')
        return FindTransformByPath(path);

    const char* slash = static_cast<const char*>(std::memchr(path, '/', length));
    const size_t componentLength = slash != nullptr ? static_cast<size_t>(slash - path) : length;
    for (size_t i = 0; i < m_Children.size(); ++i)
    {
        Transform* child = m_Children[i];
        if (child == nullptr || !NameEquals(child->GetName(), path, componentLength))
            continue;
        if (slash == nullptr)
            return child;
        if (Transform* found = child->Find(slash + 1))
            return found;
    }
    return nullptr;
}

Transform* FindTransformByPath(const char* path)
{
    if (path == nullptr)
        return nullptr;
    const bool rootsOnly = path[0] == '/';
    if (rootsOnly)
        ++path;
    if (*path == '\0')
        return nullptr;
    ActiveGameObjectLists* lists = GetActiveGameObjectLists();
    if (lists == nullptr)
        return nullptr;
    for (bool tagged : {true, false})
        for (GameObject* gameObject : lists->Collect(tagged))
            if (Transform* found = MatchTransformPathAt(*gameObject, path, rootsOnly))
                return found;
    return nullptr;
}

void Transform::CheckConsistency()
{
    Component::CheckConsistency();

    float* values[] = {&m_LocalRotation.x, &m_LocalRotation.y, &m_LocalRotation.z, &m_LocalRotation.w,
                       &m_LocalPosition.x, &m_LocalPosition.y, &m_LocalPosition.z, &m_LocalScale.x,
                       &m_LocalScale.y,    &m_LocalScale.z};
    for (float* value : values)
        if (!IsFiniteFloat(*value))
            *value = 0.0f;
    const float length = std::sqrt(Dot(m_LocalRotation, m_LocalRotation));
    m_LocalRotation = length < 1e-5f ? Quaternionf(0.0f, 0.0f, 0.0f, 1.0f) : m_LocalRotation / length;

    RepairHierarchyLinks();
}

namespace
{
// True when the parent chain from t leads back to t. Floyd's two pointers bound the walk: a cycle further up
// that does not pass through t ends it too.
bool IsOnParentCycle(const Transform* t)
{
    const Transform* slow = t;
    const Transform* fast = t;
    for (;;)
    {
        for (int step = 0; step < 2; ++step)
        {
            fast = fast->GetParent();
            if (fast == nullptr)
                return false;
            if (fast == t)
                return true;
        }
        slow = slow->GetParent();
        if (slow == fast)
            return false;
    }
}
}

void Transform::RepairHierarchyLinks()
{
    NoteHierarchyChange();
    // A parent id that names an object of another class, and a parent chain that comes back here, would
    // make every walk up or down the hierarchy wrong or endless: the link is cut.
    if (!m_Father.IsNull() && GetParent() == nullptr && PPtrBase::Dereference(m_Father.GetInstanceID()) != nullptr)
    {
        ErrorString("CheckConsistency: Transform parent can't be loaded", GetInstanceID());
        m_Father = TransformLink();
    }
    if (Transform* parent = GetParent(); parent != nullptr && IsOnParentCycle(this))
    {
        ErrorString("CheckConsistency: Transform parent is its own descendant; removed the link to the parent",
                    GetInstanceID());
        auto& siblings = parent->m_Children;
        for (size_t i = siblings.size(); i-- > 0;)
            if (siblings[i].Names(this))
                siblings.erase(siblings.begin() + static_cast<std::ptrdiff_t>(i));
        m_Father = TransformLink();
    }

    if (Transform* parent = GetParent())
        if (parent->FindChildEntry(this) == parent->GetChildrenCount())
            parent->m_Children.push_back(TransformLink(this));

    // Resolving a child may load it, and its own repair may append to this list: the walk goes by index,
    // resolves a copy of the link and stores the pointer back only while the entry still names that id.
    for (size_t i = 0; i < m_Children.size();)
    {
        TransformLink link = m_Children[i];
        const int32_t id = link.GetInstanceID();
        Transform* child = link;
        Transform* childParent = child != nullptr ? child->GetParent() : nullptr;
        // The loads above may have changed the list: the entry is read again.
        if (i >= m_Children.size())
            break;
        if (m_Children[i].GetInstanceID() != id)
            continue;
        if (child != nullptr)
            m_Children[i] = link;
        if (child == nullptr)
        {
            ErrorString("CheckConsistency: Transform child can't be loaded", GetInstanceID());
            m_Children.erase(m_Children.begin() + static_cast<std::ptrdiff_t>(i));
            continue;
        }
        if (childParent != this)
        {
            ErrorString("CheckConsistency: Transform child has another parent", child->GetInstanceID());
            m_Children.erase(m_Children.begin() + static_cast<std::ptrdiff_t>(i));
            continue;
        }
        bool removedDuplicate = false;
        for (size_t j = i + 1; j < m_Children.size();)
        {
            if (m_Children[j].GetInstanceID() == child->GetInstanceID())
            {
                m_Children.erase(m_Children.begin() + static_cast<std::ptrdiff_t>(j));
                removedDuplicate = true;
            }
            else
                ++j;
        }
        if (removedDuplicate)
            ErrorString("CheckConsistency: Transform child is linked multiple times to parent; removed extraneous "
                        "links from parent",
                        child->GetInstanceID());
        ++i;
    }
}
