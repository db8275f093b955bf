// Game.EventDelegate: a callback record (a script component and a method name, or a handler made in code),
// bound once to a handler and cached; the list operations that run, add to, test and remove from lists of
// records; Game.EventDelegate.Handler, the parameterless callback type.
//
// Departures kept on purpose: a record whose target component was destroyed never runs the handler cached while the
// target lived (engine equality would take the dead target for the null one); adding a record that wraps a handler
// made in code adds that handler rather than a copy of its empty target and name, so a tween's finish notifications
// keep such handlers.
#include <string>

#include "scripts/corlib/DelegateBodies.h"
#include "scripts/game/ui/UITweenSupport.h"
#include "libzentu/utils/Unicode.h"

using namespace ui;
using zentu::vm::ManagedClass;
using zentu::vm::ManagedObject;
using zentu::vm::ZentuMethod;
using Behaviour = VornaEngine::MonoBehaviour;

namespace event_delegate_bodies
{
constexpr uint16_t kMethodStatic = 0x10;

inline System::MulticastDelegate* Chain(Handler* h) { return zentu::gen::Upcast<System::MulticastDelegate>(h); }
inline const ZentuMethod* MethodRecord(Handler* h)
{
    return h != nullptr ? reinterpret_cast<const ZentuMethod*>(Chain(h)->method_) : nullptr;
}
// The handler's target when it is a script component that still exists, else null.
inline Behaviour* ComponentTarget(Handler* h)
{
    Behaviour* b = IsInst_VornaEngine_MonoBehaviour(Chain(h)->m_target);
    return Alive(b) ? b : nullptr;
}
inline bool SameName(ManagedString* a, ManagedString* b) { return Call_System_String_op_Equality_String_String(a, b); }
std::string EventDelegateUtf8(ManagedString* s)
{
    return s != nullptr ? zentu::utils::ZentuUtf16ToUtf8(s->chars, s->length) : std::string();
}

// The base library's delegate equality: the same kind, target and method, and equal older entries.
bool SameDelegate(System::MulticastDelegate* a, System::MulticastDelegate* b)
{
    if (a == b)
        return true;
    if (a == nullptr || b == nullptr)
        return false;
    const auto* oa = zentu::gen::Upcast<ManagedObject>(a);
    const auto* ob = zentu::gen::Upcast<ManagedObject>(b);
    return oa->klass == ob->klass && a->m_target == b->m_target && a->method_ == b->method_ &&
           SameDelegate(a->prev, b->prev);
}

// The parameterless instance method returning nothing, named `name`, of the class or one of its bases,
// whatever its visibility; null when there is none.
const ZentuMethod* FindCallable(ManagedClass* klass, const std::string& name)
{
    for (ManagedClass* c = klass; c != nullptr; c = c->parent)
    {
        void* iter = nullptr;
        while (const ZentuMethod* m = zentu::vm::ZentuClassGetMethods(c, &iter))
            if (m->parametersCount == 0 && !(m->flags & kMethodStatic) && m->returnType != nullptr &&
                zentu::vm::ZentuTypeGetKind(m->returnType) == zentu::vm::kZentuTypeVoid && name == m->name)
                return m;
    }
    return nullptr;
}

Handler* Bind(Behaviour* target, ManagedString* methodName)
{
    ManagedClass* klass = zentu::gen::Upcast<ManagedObject>(target)->klass;
    const std::string name = EventDelegateUtf8(methodName);
    const ZentuMethod* m = FindCallable(klass, name);
    if (m == nullptr)
    {
        const std::string message =
            EventDelegateUtf8(UI_TEXT(EventDelegate_NoSuchMethod)) + name +
            EventDelegateUtf8(UI_TEXT(EventDelegate_NoSuchMethodOn)) +
            (klass->namespaze && *klass->namespaze ? std::string(klass->namespaze) + "." : std::string()) + klass->name;
        zentu::vm::ZentuRaiseException(zentu::vm::ZentuExceptionNewArgument(nullptr, message.c_str()));
    }
    return New_Game_EventDelegate_Handler_Object_IntPtr(Obj(target), reinterpret_cast<intptr_t>(m));
}

void Forget(EventDelegate* self)
{
    self->cachedHandler = nullptr;
    self->bareHandler = false;
}
} // namespace event_delegate_bodies

using namespace event_delegate_bodies;

ZENTU_DELEGATE_CTOR(Game_EventDelegate_Handler)
void Game_EventDelegate_Handler_Invoke(Game_EventDelegate_Handler_t* self, const ZentuMethod*)
{
    corlib::delegates::InvokeChain<void>(ZENTU_DELEGATE_CHAIN(self));
}

void Game_EventDelegate_cctor(const ZentuMethod*)
{
    Statics_Game_EventDelegate()->sharedHash =
        zentu::gen::Upcast<System::Object>(UI_TEXT(EventDelegate_HashSeed))->GetHashCode();
}
void Game_EventDelegate_ctor(EventDelegate* self, const ZentuMethod*) { Call_System_Object_ctor(self); }
void Game_EventDelegate_ctor_Game_EventDelegate_Handler(EventDelegate* self, Handler* call_, const ZentuMethod*)
{
    Call_System_Object_ctor(self);
    Call_Game_EventDelegate_Set_Game_EventDelegate_Handler(self, call_);
}
void Game_EventDelegate_ctor_VornaEngine_MonoBehaviour_String(EventDelegate* self, Behaviour* target_,
                                                              ManagedString* methodName_, const ZentuMethod*)
{
    Call_System_Object_ctor(self);
    Call_Game_EventDelegate_Set_VornaEngine_MonoBehaviour_String(self, target_, methodName_);
}

Behaviour* Game_EventDelegate_get_target(EventDelegate* self, const ZentuMethod*) { return self->targetField; }
void Game_EventDelegate_set_target_VornaEngine_MonoBehaviour(EventDelegate* self, Behaviour* value_, const ZentuMethod*)
{
    self->targetField = value_;
    Forget(self);
}
ManagedString* Game_EventDelegate_get_methodName(EventDelegate* self, const ZentuMethod*)
{
    return self->methodNameField;
}
void Game_EventDelegate_set_methodName_String(EventDelegate* self, ManagedString* value_, const ZentuMethod*)
{
    self->methodNameField = value_;
    Forget(self);
}
bool Game_EventDelegate_get_isValid(EventDelegate* self, const ZentuMethod*)
{
    if (self->bareHandler && self->cachedHandler != nullptr)
        return true;
    if (!Alive(self->targetField))
        return false;
    return HasText(self->methodNameField);
}
bool Game_EventDelegate_get_isEnabled(EventDelegate* self, const ZentuMethod*)
{
    if (self->bareHandler && self->cachedHandler != nullptr)
        return true;
    if (!Alive(self->targetField))
        return false;
    return Enabled(self->targetField);
}

void Game_EventDelegate_Set_Game_EventDelegate_Handler(EventDelegate* self, Handler* call_, const ZentuMethod*)
{
    if (call_ == nullptr || MethodRecord(call_) == nullptr)
    {
        self->Clear();
        return;
    }
    self->targetField = ComponentTarget(call_);
    if (self->targetField == nullptr)
    {
        self->bareHandler = true;
        self->cachedHandler = call_;
        self->methodNameField = nullptr;
        return;
    }
    // The cached handler stays; Get checks it against the target and the name before using it.
    self->methodNameField = Game::EventDelegate::GetMethodName(call_);
    self->bareHandler = false;
}
void Game_EventDelegate_Set_VornaEngine_MonoBehaviour_String(EventDelegate* self, Behaviour* target_,
                                                             ManagedString* methodName_, const ZentuMethod*)
{
    self->targetField = target_;
    self->methodNameField = methodName_;
    Forget(self);
}
void Game_EventDelegate_Clear(EventDelegate* self, const ZentuMethod*)
{
    self->targetField = nullptr;
    self->methodNameField = nullptr;
    Forget(self);
}

Handler* Game_EventDelegate_Get(EventDelegate* self, const ZentuMethod*)
{
    if (self->bareHandler)
        return self->cachedHandler;
    // A destroyed target is never called through a handler cached while it lived (engine equality would
    // take the dead target for the null one and hand the old handler out).
    if (self->cachedHandler != nullptr && Alive(self->targetField))
    {
        Behaviour* cachedTarget = IsInst_VornaEngine_MonoBehaviour(Chain(self->cachedHandler)->m_target);
        if (Same(cachedTarget, self->targetField) &&
            SameName(Game::EventDelegate::GetMethodName(self->cachedHandler), self->methodNameField))
            return self->cachedHandler;
    }
    if (!Alive(self->targetField) || !HasText(self->methodNameField))
        return nullptr;
    self->cachedHandler = Bind(self->targetField, self->methodNameField);
    return self->cachedHandler;
}
bool Game_EventDelegate_Execute(EventDelegate* self, const ZentuMethod*)
{
    Handler* call = self->Get();
    if (call == nullptr)
        return false;
    call->Invoke();
    return true;
}

bool Game_EventDelegate_Equals_Object(EventDelegate* self, ManagedObject* obj_, const ZentuMethod*)
{
    if (obj_ == nullptr)
        return !self->isValid();
    if (obj_->klass == tween::ClassOf(zentu::gen::kType_Game_EventDelegate_Handler))
    {
        auto* h = static_cast<Handler*>(obj_);
        if (SameDelegate(Chain(h), self->cachedHandler ? Chain(self->cachedHandler) : nullptr))
            return true;
        Behaviour* t = IsInst_VornaEngine_MonoBehaviour(Chain(h)->m_target);
        if (!Same(self->targetField, t))
            return false;
        return SameName(self->methodNameField, Game::EventDelegate::GetMethodName(h));
    }
    if (EventDelegate* other = IsInst_Game_EventDelegate(obj_))
    {
        if (Same(self->targetField, other->targetField))
            return SameName(self->methodNameField, other->methodNameField);
    }
    return false;
}
int32_t Game_EventDelegate_GetHashCode(EventDelegate*, const ZentuMethod*)
{
    return Statics_Game_EventDelegate()->sharedHash;
}
ManagedString* Game_EventDelegate_ToString(EventDelegate* self, const ZentuMethod*)
{
    if (!Alive(self->targetField))
        return self->bareHandler ? UI_TEXT(EventDelegate_BareHandlerText) : nullptr;
    ManagedString* full = Call_System_Object_GetType(zentu::gen::Upcast<System::Object>(self->targetField))->FullName();
    int32_t dot = -1;
    for (int32_t i = 0; full != nullptr && i < full->length; ++i)
        if (full->chars[i] == u'.')
            dot = i;
    ManagedString* name =
        dot > 0 ? zentu::vm::ZentuStringNewUtf16(full->chars + dot + 1, full->length - dot - 1) : full;
    if (!HasText(self->methodNameField))
        return Join(name, UI_TEXT(EventDelegate_NoMethodSuffix));
    return Join(Join(name, UI_TEXT(EventDelegate_Separator)), self->methodNameField);
}

ManagedString* Game_EventDelegate_GetMethodName_Game_EventDelegate_Handler(Handler* callback_, const ZentuMethod*)
{
    const ZentuMethod* m = MethodRecord(callback_);
    if (m == nullptr)
        zentu::vm::ZentuExceptionRaiseNullReference();
    return zentu::vm::ZentuStringNewFromCString(m->name);
}
bool Game_EventDelegate_IsValid_Game_EventDelegate_Handler(Handler* callback_, const ZentuMethod*)
{
    return MethodRecord(callback_) != nullptr;
}

void Game_EventDelegate_Execute_System_Collections_Generic_List_1_Game_EventDelegate(DelegateList* list_,
                                                                                     const ZentuMethod*)
{
    if (list_ == nullptr)
        return;
    // The count is read on every pass: a callback may add to the list or remove from it.
    for (int32_t i = 0; i < Count(list_);)
    {
        EventDelegate* del = Item(list_, i);
        if (del == nullptr)
        {
            ++i;
            continue;
        }
        Call_Game_EventDelegate_Execute(del);
        if (i >= Count(list_))
            break;
        if (Item(list_, i) != del)
            continue; // the entry now at this index runs next
        if (del->fireOnce)
            RemoveAt(list_, i);
        else
            ++i;
    }
}
bool Game_EventDelegate_IsValid_System_Collections_Generic_List_1_Game_EventDelegate(DelegateList* list_,
                                                                                     const ZentuMethod*)
{
    if (list_ == nullptr)
        return false;
    for (int32_t i = 0; i < Count(list_); ++i)
        if (EventDelegate* del = Item(list_, i); del != nullptr && del->isValid())
            return true;
    return false;
}
void Game_EventDelegate_Set_System_Collections_Generic_List_1_Game_EventDelegate_Game_EventDelegate_Handler(
    DelegateList* list_, Handler* callback_, const ZentuMethod*)
{
    if (list_ == nullptr)
        return;
    ClearList(list_);
    Append(list_, New_Game_EventDelegate_Game_EventDelegate_Handler(callback_));
}
void Game_EventDelegate_Add_System_Collections_Generic_List_1_Game_EventDelegate_Game_EventDelegate_Handler(
    DelegateList* list_, Handler* callback_, const ZentuMethod*)
{
    Call_Game_EventDelegate_Add_System_Collections_Generic_List_1_Game_EventDelegate_Game_EventDelegate_Handler_Boolean(
        list_, callback_, false);
}
void Game_EventDelegate_Add_System_Collections_Generic_List_1_Game_EventDelegate_Game_EventDelegate_Handler_Boolean(
    DelegateList* list_, Handler* callback_, bool oneShot_, const ZentuMethod*)
{
    if (list_ == nullptr)
    {
        LogWarning(UI_TEXT(EventDelegate_NullList));
        return;
    }
    for (int32_t i = 0; i < Count(list_); ++i)
        if (EventDelegate* del = Item(list_, i);
            del != nullptr &&
            CallVirtual_System_Object_Equals_Object(zentu::gen::Upcast<System::Object>(del), Obj(callback_)))
            return;
    EventDelegate* added = New_Game_EventDelegate_Game_EventDelegate_Handler(callback_);
    added->fireOnce = oneShot_;
    Append(list_, added);
}
void Game_EventDelegate_Add_System_Collections_Generic_List_1_Game_EventDelegate_Game_EventDelegate(DelegateList* list_,
                                                                                                    EventDelegate* ev_,
                                                                                                    const ZentuMethod*)
{
    Call_Game_EventDelegate_Add_System_Collections_Generic_List_1_Game_EventDelegate_Game_EventDelegate_Boolean(
        list_, ev_, false);
}
void Game_EventDelegate_Add_System_Collections_Generic_List_1_Game_EventDelegate_Game_EventDelegate_Boolean(
    DelegateList* list_, EventDelegate* ev_, bool oneShot_, const ZentuMethod*)
{
    if (list_ == nullptr)
    {
        LogWarning(UI_TEXT(EventDelegate_NullList));
        return;
    }
    for (int32_t i = 0; i < Count(list_); ++i)
        if (EventDelegate* del = Item(list_, i);
            del != nullptr &&
            CallVirtual_System_Object_Equals_Object(zentu::gen::Upcast<System::Object>(del), Obj(ev_)))
            return;
    ev_ = zentu::gen::NotNull(ev_);
    // A record that wraps a handler made in code is added by its handler: a copy of its (empty) target and
    // name would be a record that never calls anything, and a tween's notifications, which are added back
    // after every finish, would lose such handlers after their first run.
    EventDelegate* copy =
        ev_->bareHandler && ev_->cachedHandler != nullptr
            ? New_Game_EventDelegate_Game_EventDelegate_Handler(ev_->cachedHandler)
            : New_Game_EventDelegate_VornaEngine_MonoBehaviour_String(ev_->targetField, ev_->methodNameField);
    copy->fireOnce = oneShot_;
    Append(list_, copy);
}
bool Game_EventDelegate_Remove_System_Collections_Generic_List_1_Game_EventDelegate_Game_EventDelegate_Handler(
    DelegateList* list_, Handler* callback_, const ZentuMethod*)
{
    if (list_ == nullptr)
        return false;
    const int32_t n = Count(list_);
    for (int32_t i = 0; i < n; ++i)
        if (EventDelegate* del = Item(list_, i);
            del != nullptr &&
            CallVirtual_System_Object_Equals_Object(zentu::gen::Upcast<System::Object>(del), Obj(callback_)))
        {
            RemoveAt(list_, i);
            return true;
        }
    return false;
}
