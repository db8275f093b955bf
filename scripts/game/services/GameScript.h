// The helpers every body of the game's scripts uses, over the generated surface: whether an engine object is
// alive, an object's transform and game object, a child at a path, local and world positions, a component of
// a class (on the object, below it, above it), a checked cast, a coroutine started by name, a label's text, an
// object shown or hidden. With the managed-text helpers of ScriptText.h. One name and one null rule each: an
// engine object that was destroyed counts as null (the engine's own object equality), and a call on a null
// object raises NullReferenceException. The class is named once, by its struct (the generated TypeIndexOf).
#pragma once

#include "scripts/game/services/ScriptText.h"

namespace game
{
// The helpers are members of game (game::Alive); code in a namespace of its own takes them all with
// `using namespace game::objects;`.
inline namespace objects
{

// True for an engine object that exists: false for null and for a wrapper of a destroyed object (the
// engine's own test, under which a destroyed object equals null). A wrapper that still carries its native
// object is alive (destruction clears the pointer) and is answered without the call.
inline bool Alive(const void* engineObject)
{
    auto* object = static_cast<VornaEngine::Object*>(const_cast<void*>(engineObject));
    if (object == nullptr)
        return false;
    if (object->cachedNativeObject != 0)
        return true;
    return Call_VornaEngine_Object_op_Implicit_VornaEngine_Object(object);
}

// The transform of an object or of a component's object (a transform's is itself); a null one raises
// NullReferenceException. A managed reference not typed as a component (a parameter of the generated
// surface's object type) is taken as one.
inline VornaEngine::Transform* TransformOf(VornaEngine::Transform* transform) { return zentu::gen::NotNull(transform); }
inline VornaEngine::Transform* TransformOf(VornaEngine::GameObject* object) { return object->transform(); }
inline VornaEngine::Transform* TransformOf(VornaEngine::Component* component) { return component->transform(); }
inline VornaEngine::Transform* TransformOf(const void* component)
{
    return TransformOf(static_cast<VornaEngine::Component*>(const_cast<void*>(component)));
}
// The game object a component is on; a null component raises NullReferenceException.
inline VornaEngine::GameObject* GameObjectOf(VornaEngine::Component* component) { return component->gameObject(); }
inline VornaEngine::GameObject* GameObjectOf(const void* component)
{
    return GameObjectOf(static_cast<VornaEngine::Component*>(const_cast<void*>(component)));
}

// The child at a relative path under a component's object (ChildAt of ScriptText.h, for an object); a null
// component or a missing child raises NullReferenceException.
inline VornaEngine::GameObject* ChildAt(VornaEngine::Component* parent, const char* path)
{
    return game::ChildAt(GameObjectOf(parent), path);
}
inline VornaEngine::GameObject* ChildAt(VornaEngine::Component* parent, const std::string& path)
{
    return ChildAt(parent, path.c_str());
}
// The child at a relative path under an object or a component's object, or null when the object is null or
// destroyed or has no such child.
inline VornaEngine::GameObject* FindChild(VornaEngine::GameObject* parent, const char* path)
{
    if (!Alive(parent))
        return nullptr;
    VornaEngine::Transform* found = TransformOf(parent)->Find(Text(path));
    return found == nullptr ? nullptr : found->gameObject();
}
inline VornaEngine::GameObject* FindChild(VornaEngine::Component* parent, const char* path)
{
    return Alive(parent) ? FindChild(GameObjectOf(parent), path) : nullptr;
}

// Local (to the parent) and world positions of a transform, of an object's or of a component's.
template <typename Holder>
VornaEngine::Vector3 LocalPosition(Holder* holder)
{
    return TransformOf(holder)->localPosition();
}
template <typename Holder>
VornaEngine::Vector3 WorldPosition(Holder* holder)
{
    return TransformOf(holder)->position();
}
template <typename Holder>
void SetLocalPosition(Holder* holder, VornaEngine::Vector3 at)
{
    TransformOf(holder)->set_localPosition(at);
}
template <typename Holder>
void SetWorldPosition(Holder* holder, VornaEngine::Vector3 at)
{
    TransformOf(holder)->set_position(at);
}

// A managed reference of a wider type and class T: whether it is one (C# `is`; false for null), it as T or
// null (`as`), and it as T where it must be one (a cast: another class raises InvalidCastException, null stays
// null). IsInstance<Game_UIFont_t>(value), As<Game_AtlasSprite_t>(widget), Cast<VornaEngine_Transform_t>(item).
template <typename T>
T* As(const void* object)
{
    return zentu::gen::IsInstance<T>(object, zentu::vm::ZentuTypeFromIndex(zentu::gen::TypeIndexOf<T>::kType));
}
template <typename T>
bool IsInstance(const void* object)
{
    return As<T>(object) != nullptr;
}
template <typename T>
T* Cast(const void* object)
{
    return zentu::gen::CastTo<T>(object, zentu::vm::ZentuTypeFromIndex(zentu::gen::TypeIndexOf<T>::kType));
}

// The component of class T on an object, or beside a component on its object: null when it has none (or a
// destroyed one); a null holder raises NullReferenceException. Component<Game_UILabel_t>(holder).
template <typename T>
T* Component(VornaEngine::GameObject* holder)
{
    constexpr int32_t type = zentu::gen::TypeIndexOf<T>::kType;
    auto* found =
        zentu::gen::Upcast<zentu::vm::ManagedObject>(zentu::gen::NotNull(holder)->GetComponent(TypeObjectOf(type)));
    if (!Alive(found))
        return nullptr;
    return zentu::gen::IsInstance<T>(found, zentu::vm::ZentuTypeFromIndex(type));
}
template <typename T>
T* Component(VornaEngine::Component* beside)
{
    return Component<T>(GameObjectOf(beside));
}
template <typename T>
T* Component(const void* beside)
{
    return Component<T>(GameObjectOf(beside));
}
// A component of class T added to the object; a null object raises NullReferenceException.
template <typename T>
T* AddComponent(VornaEngine::GameObject* holder)
{
    return Cast<T>(Call_VornaEngine_GameObject_AddComponent_System_Type(
        zentu::gen::NotNull(holder), TypeObjectOf(zentu::gen::TypeIndexOf<T>::kType)));
}
// The component of class T on an object that may be missing: null for a null or destroyed object too.
template <typename T>
T* ComponentIfAny(VornaEngine::GameObject* holder)
{
    return Alive(holder) ? Component<T>(holder) : nullptr;
}

// The component of class T on a component's object or on one below it (the engine's depth-first search of the
// active children): null when none has one; a null component raises NullReferenceException.
template <typename T>
T* ComponentInChildren(VornaEngine::Component* under)
{
    auto* found = zentu::gen::NotNull(under)->GetComponentInChildren(TypeObjectOf(zentu::gen::TypeIndexOf<T>::kType));
    return Alive(found) ? Cast<T>(found) : nullptr;
}
template <typename T>
T* ComponentInChildren(const void* under)
{
    return ComponentInChildren<T>(static_cast<VornaEngine::Component*>(const_cast<void*>(under)));
}
// The component of class T on a transform's object or, failing that, on its parent, grandparent and so on up
// to the root: null for a null or destroyed start and when none has one.
template <typename T>
T* ComponentInParent(VornaEngine::Transform* from)
{
    for (VornaEngine::Transform* at = from; Alive(at); at = at->parent())
        if (T* found = Component<T>(at))
            return found;
    return nullptr;
}
template <typename T>
T* ComponentInParent(VornaEngine::GameObject* from)
{
    return Alive(from) ? ComponentInParent<T>(TransformOf(from)) : nullptr;
}
// The first live object of class T the engine finds (FindObjectOfType), or null.
template <typename T>
T* FindObjectOf()
{
    auto* found = VornaEngine::Object::FindObjectOfType(TypeObjectOf(zentu::gen::TypeIndexOf<T>::kType));
    return Alive(found) ? Cast<T>(found) : nullptr;
}

// A coroutine of the behaviour started, or stopped, by its method's name.
inline VornaEngine::Coroutine* StartCoroutineNamed(VornaEngine::MonoBehaviour* behaviour, const char* name)
{
    return Call_VornaEngine_MonoBehaviour_StartCoroutine_String(zentu::gen::NotNull(behaviour), Text(name));
}
inline VornaEngine::Coroutine* StartCoroutineNamed(VornaEngine::MonoBehaviour* behaviour, const char* name,
                                                   zentu::vm::ManagedObject* argument)
{
    return Call_VornaEngine_MonoBehaviour_StartCoroutine_String_Object(zentu::gen::NotNull(behaviour), Text(name),
                                                                       argument);
}
inline void StopCoroutineNamed(VornaEngine::MonoBehaviour* behaviour, const char* name)
{
    Call_VornaEngine_MonoBehaviour_StopCoroutine_String(zentu::gen::NotNull(behaviour), Text(name));
}
// The same for a managed reference not typed as a behaviour.
inline VornaEngine::Coroutine* StartCoroutineNamed(const void* behaviour, const char* name)
{
    return StartCoroutineNamed(static_cast<VornaEngine::MonoBehaviour*>(const_cast<void*>(behaviour)), name);
}
inline VornaEngine::Coroutine* StartCoroutineNamed(const void* behaviour, const char* name,
                                                   zentu::vm::ManagedObject* argument)
{
    return StartCoroutineNamed(static_cast<VornaEngine::MonoBehaviour*>(const_cast<void*>(behaviour)), name, argument);
}
inline void StopCoroutineNamed(const void* behaviour, const char* name)
{
    StopCoroutineNamed(static_cast<VornaEngine::MonoBehaviour*>(const_cast<void*>(behaviour)), name);
}

// The text of a UI toolkit label; a null label raises NullReferenceException.
inline void SetLabelText(Game::UILabel* label, ManagedString* text) { label->set_text(text); }
inline void SetLabelText(Game::UILabel* label, const char* utf8) { SetLabelText(label, Text(utf8)); }
inline ManagedString* LabelText(Game::UILabel* label) { return label->text(); }

// Whether an object is active itself, and in the scene (its parents too); a null object raises
// NullReferenceException (SetShown, in ScriptText.h, shows or hides one).
inline bool IsActive(VornaEngine::GameObject* object) { return object->activeSelf(); }
inline bool ActiveInHierarchy(VornaEngine::GameObject* object) { return object->activeInHierarchy(); }

} // namespace objects
} // namespace game
