// Game.EventListener: each event message its object receives goes to the delegate of its field, with the
// listener's object first; a null field ignores the message. The delegate types of the listener and of the
// event camera: the class library's constructor and chain call (oldest handler first).
#include "scripts/corlib/DelegateBodies.h"
#include "scripts/game/ui/EventSupport.h"

using namespace ui;
using zentu::vm::ZentuMethod;
using Listener = Game::EventListener;
using corlib::delegates::InvokeChain;

// Turns engine messages into delegate calls. A message method tests its own delegate field and,
// when that is set, calls the matching Invoke wrapper with the listener's game object in front of
// the message's value. The wrapper hands its arguments unchanged to InvokeChain, which walks the
// delegate's chain. The two camera delegate types use the same constructor macro and chain call
// but carry no arguments. Get returns an object's listener, adding one when there is none, so that
// its fields can be filled.
ZENTU_DELEGATE_CTOR(Game_UICamera_ScreenResizeHandler)
void Game_UICamera_ScreenResizeHandler_Invoke(Game_UICamera_ScreenResizeHandler_t* self, const ZentuMethod*)
{
    InvokeChain<void>(ZENTU_DELEGATE_CHAIN(self));
}
ZENTU_DELEGATE_CTOR(Game_UICamera_CustomInputHandler)
void Game_UICamera_CustomInputHandler_Invoke(Game_UICamera_CustomInputHandler_t* self, const ZentuMethod*)
{
    InvokeChain<void>(ZENTU_DELEGATE_CHAIN(self));
}
ZENTU_DELEGATE_CTOR(Game_EventListener_PlainHandler)
void Game_EventListener_PlainHandler_Invoke_VornaEngine_GameObject(Game_EventListener_PlainHandler_t* self,
                                                                   GameObject* owner, const ZentuMethod*)
{
    // Every entry of the chain gets the same owner, so one handler can serve several listeners and
    // tell them apart by this argument.
    InvokeChain<void>(ZENTU_DELEGATE_CHAIN(self), owner);
}
ZENTU_DELEGATE_CTOR(Game_EventListener_BoolHandler)
void Game_EventListener_BoolHandler_Invoke_VornaEngine_GameObject_Boolean(Game_EventListener_BoolHandler_t* self,
                                                                          GameObject* owner, bool state,
                                                                          const ZentuMethod*)
{
    InvokeChain<void>(ZENTU_DELEGATE_CHAIN(self), owner, state);
}
ZENTU_DELEGATE_CTOR(Game_EventListener_FloatHandler)
void Game_EventListener_FloatHandler_Invoke_VornaEngine_GameObject_Single(Game_EventListener_FloatHandler_t* self,
                                                                          GameObject* owner, float delta,
                                                                          const ZentuMethod*)
{
    InvokeChain<void>(ZENTU_DELEGATE_CHAIN(self), owner, delta);
}
ZENTU_DELEGATE_CTOR(Game_EventListener_VectorHandler)
void Game_EventListener_VectorHandler_Invoke_VornaEngine_GameObject_VornaEngine_Vector2(
    Game_EventListener_VectorHandler_t* self, GameObject* owner, V2 delta, const ZentuMethod*)
{
    InvokeChain<void>(ZENTU_DELEGATE_CHAIN(self), owner, delta);
}
ZENTU_DELEGATE_CTOR(Game_EventListener_TextHandler)
void Game_EventListener_TextHandler_Invoke_VornaEngine_GameObject_String(Game_EventListener_TextHandler_t* self,
                                                                         GameObject* owner, ManagedString* text,
                                                                         const ZentuMethod*)
{
    InvokeChain<void>(ZENTU_DELEGATE_CHAIN(self), owner, text);
}
ZENTU_DELEGATE_CTOR(Game_EventListener_ObjectHandler)
void Game_EventListener_ObjectHandler_Invoke_VornaEngine_GameObject_VornaEngine_GameObject(
    Game_EventListener_ObjectHandler_t* self, GameObject* owner, GameObject* obj, const ZentuMethod*)
{
    // Both arguments are GameObject pointers, so the compiler cannot catch a swap: owner is the
    // listener's object and goes first, obj is the one that came with the message.
    InvokeChain<void>(ZENTU_DELEGATE_CHAIN(self), owner, obj);
}
ZENTU_DELEGATE_CTOR(Game_EventListener_KeyHandler)
void Game_EventListener_KeyHandler_Invoke_VornaEngine_GameObject_VornaEngine_KeyCode(
    Game_EventListener_KeyHandler_t* self, GameObject* owner, int32_t key, const ZentuMethod*)
{
    // The key stays a plain int32_t from OnKey through this wrapper to the handlers; nothing on
    // the way checks its range.
    InvokeChain<void>(ZENTU_DELEGATE_CHAIN(self), owner, key);
}

void Game_EventListener_ctor(Listener* self, const ZentuMethod*) { Call_VornaEngine_MonoBehaviour_ctor(self); }
Listener* Game_EventListener_Get_VornaEngine_GameObject(GameObject* obj, const ZentuMethod*)
{
    // The null check comes first because both the lookup and the add below work on this object.
    GameObject* g = zentu::gen::NotNull(obj);
    // A component is added only when the lookup finds none. Two calls on a bare object therefore
    // give one listener: the first adds it, the second finds it, and handlers set in between stay
    // in place.
    if (Listener* found = Component<Listener>(g))
        return found;
    return AddComponent<Listener>(g);
}

// Each handler reads its field once, so a handler that changes the field affects the next message.
void Game_EventListener_OnSubmit(Listener* self, const ZentuMethod*)
{
    // The object lookup sits inside the test, so a message without a handler costs one field read.
    if (auto* d = self->onSubmit)
        Call_Game_EventListener_PlainHandler_Invoke_VornaEngine_GameObject(d, GameObjectOf(self));
}
void Game_EventListener_OnClick(Listener* self, const ZentuMethod*)
{
    if (auto* d = self->onClick)
        Call_Game_EventListener_PlainHandler_Invoke_VornaEngine_GameObject(d, GameObjectOf(self));
}
void Game_EventListener_OnDoubleClick(Listener* self, const ZentuMethod*)
{
    if (auto* d = self->onDoubleClick)
        Call_Game_EventListener_PlainHandler_Invoke_VornaEngine_GameObject(d, GameObjectOf(self));
}
void Game_EventListener_OnHover_Boolean(Listener* self, bool isOver, const ZentuMethod*)
{
    // The flag is not tested here: the handler runs for true and for false and has to tell the two
    // apart itself.
    if (auto* d = self->onHover)
        Call_Game_EventListener_BoolHandler_Invoke_VornaEngine_GameObject_Boolean(d, GameObjectOf(self), isOver);
}
void Game_EventListener_OnPress_Boolean(Listener* self, bool isPressed, const ZentuMethod*)
{
    // One press and its release reach the same field, first with true and then with false. A
    // handler that should act once per press must test the flag, or it acts twice.
    if (auto* d = self->onPress)
        Call_Game_EventListener_BoolHandler_Invoke_VornaEngine_GameObject_Boolean(d, GameObjectOf(self), isPressed);
}
void Game_EventListener_OnSelect_Boolean(Listener* self, bool selected, const ZentuMethod*)
{
    if (auto* d = self->onSelect)
        Call_Game_EventListener_BoolHandler_Invoke_VornaEngine_GameObject_Boolean(d, GameObjectOf(self), selected);
}
void Game_EventListener_OnScroll_Single(Listener* self, float delta, const ZentuMethod*)
{
    // The amount goes on with its sign and without a threshold, so a handler that wants steps or a
    // dead zone has to apply them.
    if (auto* d = self->onScroll)
        Call_Game_EventListener_FloatHandler_Invoke_VornaEngine_GameObject_Single(d, GameObjectOf(self), delta);
}
void Game_EventListener_OnDrag_VornaEngine_Vector2(Listener* self, V2 delta, const ZentuMethod*)
{
    if (auto* d = self->onDrag)
        Call_Game_EventListener_VectorHandler_Invoke_VornaEngine_GameObject_VornaEngine_Vector2(d, GameObjectOf(self),
                                                                                                delta);
}
void Game_EventListener_OnDrop_VornaEngine_GameObject(Listener* self, GameObject* go, const ZentuMethod*)
{
    // The listener's own object is the first argument and the object from the message the second,
    // the order the wrapper's owner and obj expect.
    if (auto* d = self->onDrop)
        Call_Game_EventListener_ObjectHandler_Invoke_VornaEngine_GameObject_VornaEngine_GameObject(
            d, GameObjectOf(self), go);
}
void Game_EventListener_OnInput_String(Listener* self, ManagedString* text, const ZentuMethod*)
{
    // The text is passed on as it came, with no test for null or empty.
    if (auto* d = self->onInput)
        Call_Game_EventListener_TextHandler_Invoke_VornaEngine_GameObject_String(d, GameObjectOf(self), text);
}
void Game_EventListener_OnKey_VornaEngine_KeyCode(Listener* self, int32_t key, const ZentuMethod*)
{
    if (auto* d = self->onKey)
        Call_Game_EventListener_KeyHandler_Invoke_VornaEngine_GameObject_VornaEngine_KeyCode(d, GameObjectOf(self),
                                                                                             key);
}
