// The constructor and Invoke of the generic delegates Action<T>, Func<TResult>, Func<T, TResult>,
// Predicate<T> and Comparison<T>: the chain call and the class templates zentu-gen writes every closed
// instance's bodies over (`instance Predicate<float>;` is all a program writes), and the two macros the
// bodies of non-generic delegates use. A combined delegate is a chain through MulticastDelegate.prev,
// newest first (see DelegateBodies.cpp).
#pragma once

#include <cstdint>
#include <type_traits>

#include "mscorlib.Types.gen.h"
#include "libzentu/vm/Class.h"
#include "libzentu/vm/Object.h"

namespace corlib::delegates
{
// BeginInvoke of a delegate declared `async`: the call queued on the runtime's pool. One address per
// parameter of Invoke: value types by the address of their data, references as the reference itself.
// Returns the System.Runtime.Remoting.Messaging.AsyncResult (an IAsyncResult).
zentu::vm::ManagedObject* BeginInvokeCall(void* delegate, void** arguments, void* callback, void* state);
// EndInvoke: waits for the call begun by `delegate`, raises its exception, copies its by-reference results
// to `outArguments` and returns its result boxed (null for none). A null result raises
// ArgumentNullException, one of another delegate InvalidOperationException.
zentu::vm::ManagedObject* EndInvokeCall(void* delegate, void* result, void** outArguments);

inline void SetTarget(System_MulticastDelegate_t* d, zentu::vm::ManagedObject* object, intptr_t method)
{
    const auto* target = reinterpret_cast<const zentu::vm::ZentuMethod*>(method);
    d->m_target = object;
    d->method_ = method;
    d->method_ptr = target ? reinterpret_cast<intptr_t>(target->methodPointer) : 0;
}

// The older entries first, then this one: an instance method gets its target first, a static one
// does not. The result is the last entry's.
template <typename R, typename... A>
R InvokeChain(System_MulticastDelegate_t* d, A... args)
{
    if (d->prev)
    {
        if constexpr (std::is_void_v<R>)
            InvokeChain<R>(d->prev, args...);
        else
            (void)InvokeChain<R>(d->prev, args...);
    }
    const auto* target = reinterpret_cast<const zentu::vm::ZentuMethod*>(d->method_);
    if (!d->method_ptr)
    {
        if constexpr (std::is_void_v<R>)
            return;
        else
            return R{};
    }
    if (d->m_target)
    {
        // A struct's method gets the boxed target's value, not the box.
        void* self = target && target->klass && zentu::vm::ZentuClassIsValueType(target->klass)
                         ? zentu::vm::ZentuUnbox(d->m_target)
                         : static_cast<void*>(d->m_target);
        return reinterpret_cast<R (*)(void*, A..., const zentu::vm::ZentuMethod*)>(d->method_ptr)(self, args...,
                                                                                                  target);
    }
    return reinterpret_cast<R (*)(A..., const zentu::vm::ZentuMethod*)>(d->method_ptr)(args..., target);
}

// The bodies of every closed generic delegate (System.decl names them with bodies(...)): Self is the
// instance's struct, the rest the C++ types of its arguments as the prototypes give them.
template <typename Self>
struct DelegateCtor
{
    static void ctor_Object_IntPtr(Self* self, zentu::vm::ManagedObject* object, intptr_t method,
                                   const zentu::vm::ZentuMethod*)
    {
        SetTarget(Chain(self), object, method);
    }
    static System_MulticastDelegate_t* Chain(Self* self) { return reinterpret_cast<System_MulticastDelegate_t*>(self); }
};

template <typename Self, typename T>
struct ActionBodies : DelegateCtor<Self>
{
    static void Invoke_T(Self* self, T obj, const zentu::vm::ZentuMethod*)
    {
        InvokeChain<void>(ActionBodies::Chain(self), obj);
    }
};

template <typename Self, typename R>
struct FuncBodies : DelegateCtor<Self>
{
    static R Invoke(Self* self, const zentu::vm::ZentuMethod*) { return InvokeChain<R>(FuncBodies::Chain(self)); }
};

template <typename Self, typename T, typename R>
struct Func2Bodies : DelegateCtor<Self>
{
    static R Invoke_T(Self* self, T arg, const zentu::vm::ZentuMethod*)
    {
        return InvokeChain<R>(Func2Bodies::Chain(self), arg);
    }
};

template <typename Self, typename T>
struct PredicateBodies : DelegateCtor<Self>
{
    static bool Invoke_T(Self* self, T obj, const zentu::vm::ZentuMethod*)
    {
        return InvokeChain<bool>(PredicateBodies::Chain(self), obj);
    }
};

template <typename Self, typename T>
struct ComparisonBodies : DelegateCtor<Self>
{
    static int32_t Invoke_T_T(Self* self, T x, T y, const zentu::vm::ZentuMethod*)
    {
        return InvokeChain<int32_t>(ComparisonBodies::Chain(self), x, y);
    }
};
} // namespace corlib::delegates

// The constructor of a non-generic delegate whose C++ name is NAME (a generic one's come from the templates
// above); a delegate without its instance line stops the build at the static_assert.
#define ZENTU_DELEGATE_CTOR(NAME)                                                                                      \
    static_assert(zentu::gen::kToken_##NAME##_ctor_Object_IntPtr != 0u, "declare the delegate's instance line");       \
    void NAME##_ctor_Object_IntPtr(NAME##_t* self, zentu::vm::ManagedObject* object_, intptr_t method_,                \
                                   const zentu::vm::ZentuMethod*)                                                      \
    {                                                                                                                  \
        corlib::delegates::SetTarget(reinterpret_cast<System_MulticastDelegate_t*>(self), object_, method_);           \
    }

#define ZENTU_DELEGATE_CHAIN(THIS) reinterpret_cast<System_MulticastDelegate_t*>(THIS)
