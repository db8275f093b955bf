// What the bodies of the toolkit's callback records and animation components share: the base library's
// list of event delegates, delegates made over a method of the program, and the finish message.
#pragma once

#include "scripts/game/ui/UISupport.h"

namespace ui
{
using EventDelegate = Game::EventDelegate;
using Handler = Game_EventDelegate_Handler_t;
using Tweener = Game::Tweener;

UI_LIST_OPS(Delegate, Game::EventDelegate, Game_EventDelegate)

inline intptr_t MethodOf(uint32_t token) { return reinterpret_cast<intptr_t>(zentu::vm::ZentuMethodFromToken(token)); }
// A handler over the instance method of the token on `target`.
inline Handler* HandlerOver(void* target, uint32_t token)
{
    return New_Game_EventDelegate_Handler_Object_IntPtr(Obj(target), MethodOf(token));
}
inline DelegateList* NewDelegateList() { return New_System_Collections_Generic_List_1_Game_EventDelegate(); }

// The engine message to the object with the component as its argument, receiver not required.
inline void SendOptional(GameObject* receiver, ManagedString* message, void* argument)
{
    Call_VornaEngine_GameObject_SendMessage_String_Object_VornaEngine_SendMessageOptions(receiver, message,
                                                                                         Obj(argument), 1);
}
inline bool HasText(ManagedString* s) { return s != nullptr && s->length > 0; }

// The common start of every tween's Begin (TweenerBodies.cpp): the tween of the type on the object, else a
// new one, reset to play once forwards from factor 0; a duration of 0 or less lands on the end at once.
Tweener* BeginTween(GameObject* go, System::Type* type, float duration);
// The same for the tween class T: BeginTween<Game_TweenAlpha_t>(go, duration).
template <typename T>
T* BeginTween(GameObject* go, float duration)
{
    return game::Cast<T>(BeginTween(go, game::TypeObjectOf(zentu::gen::TypeIndexOf<T>::kType), duration));
}
// A class's Begin, after it set `from` and `to`: a zero duration lands on the new target at once.
void LandIfInstant(Tweener* t, float duration);

} // namespace ui
