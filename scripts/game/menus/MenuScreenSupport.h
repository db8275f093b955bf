// What the menu screens' bodies share: the game's scene and sound names they use, children by name,
// components by type, waits, fades, the click sound and tween argument tables.
#pragma once

#include <cstdint>
#include <initializer_list>
#include <string>

#include "scripts/game/flow/FlowSupport.h"
#include "scripts/game/services/GameScript.h"

namespace game::menu_screens
{

// Game data: the scenes these screens load and the button-click sound (the same texts as the scene flow's).
inline constexpr const char* kMenuScene = "Hub";
inline constexpr const char* kStageScreenScene = "Shop";
using game::kClickSound;

using GameObject = VornaEngine::GameObject;
using Transform = VornaEngine::Transform;
using zentu::vm::ManagedObject;

using game::BoxBool;
using game::BoxFloat;
using game::Decimal;
using game::Wait;
using game::flow::FadeTo;
using game::flow::LabelOn;
using game::flow::LoadScene;
using game::flow::PlayClick;

// The first component of that class on the object, or null; a null object raises NullReferenceException.
template <typename T>
T* ComponentOn(GameObject* holder, int32_t typeIndex)
{
    auto* found = zentu::gen::Upcast<ManagedObject>(zentu::gen::NotNull(holder)->GetComponent(TypeObjectOf(typeIndex)));
    if (found == nullptr)
        return nullptr;
    return zentu::gen::IsInstance<T>(found, zentu::vm::ZentuTypeFromIndex(typeIndex));
}
inline void StopByName(void* behaviour, const char* method)
{
    Call_VornaEngine_MonoBehaviour_StopCoroutine_String(game::Cast<VornaEngine::MonoBehaviour>(behaviour),
                                                        Text(method));
}
inline ManagedString* Localized(ManagedString* key) { return Game::LocalizationManager::Instance()->GetText(key); }
// The tween table of the alternating keys and values, through the tween engine's builder.
inline System::Collections::Hashtable* TweenArgs(std::initializer_list<ManagedObject*> pairs)
{
    zentu::vm::ManagedArray* list = zentu::vm::ZentuArrayNewFromElementClass(
        zentu::vm::ZentuTypeFromIndex(zentu::gen::kType_System_Object), static_cast<uint32_t>(pairs.size()));
    uint32_t i = 0;
    for (ManagedObject* item : pairs)
        *static_cast<ManagedObject**>(zentu::vm::ZentuArrayGetElementAddress(list, sizeof(ManagedObject*), i++)) = item;
    return Game::TweenDriver::MakeTweenArgs(list);
}

} // namespace game::menu_screens
