// The constructor and Invoke of the generic delegates Action<T>, Func<TResult>, Func<T, TResult>,
// Predicate<T> and Comparison<T>: the chain call and the macros that write one instance's bodies. A
// program writes out, for example,
//   ZENTU_ELEMENT_DELEGATE_BODIES(Single, float)   // Action<float>, Predicate<float>, Comparison<float>
//   ZENTU_FUNC2_BODIES(Int32_Single, int32_t, float) // Func<int, float>
// A combined delegate is a chain through MulticastDelegate.prev, newest first (see DelegateBodies.cpp).
#pragma once

#include <cstdint>
#include <type_traits>

#include "mscorlib.gen.h"
#include "libzentu/vm/Class.h"
#include "libzentu/vm/Object.h"

namespace corlib::delegates
{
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

} // namespace corlib::delegates

// The constructor of the delegate whose C++ name is NAME; a delegate instance without its instance line
// stops the build at the static_assert, which names its Invoke token.
#define ZENTU_DELEGATE_CTOR(NAME)                                                                                      \
    static_assert(zentu::gen::kToken_##NAME##_ctor_Object_IntPtr != 0u, "declare the delegate's instance line");       \
    void NAME##_ctor_Object_IntPtr(NAME##_t* self, zentu::vm::ManagedObject* object_, intptr_t method_,                \
                                   const zentu::vm::ZentuMethod*)                                                      \
    {                                                                                                                  \
        corlib::delegates::SetTarget(reinterpret_cast<System_MulticastDelegate_t*>(self), object_, method_);           \
    }

#define ZENTU_DELEGATE_CHAIN(THIS) reinterpret_cast<System_MulticastDelegate_t*>(THIS)

// Action<T> over SUFFIX.
#define ZENTU_ACTION_BODIES(SUFFIX, T)                                                                                 \
    ZENTU_DELEGATE_CTOR(System_Action_1_##SUFFIX)                                                                      \
    void System_Action_1_##SUFFIX##_Invoke_T(System_Action_1_##SUFFIX##_t* self, T obj_,                               \
                                             const zentu::vm::ZentuMethod*)                                            \
    {                                                                                                                  \
        corlib::delegates::InvokeChain<void>(ZENTU_DELEGATE_CHAIN(self), obj_);                                        \
    }

// Func<TResult> over SUFFIX (the result type).
#define ZENTU_FUNC_BODIES(SUFFIX, R)                                                                                   \
    ZENTU_DELEGATE_CTOR(System_Func_1_##SUFFIX)                                                                        \
    R System_Func_1_##SUFFIX##_Invoke(System_Func_1_##SUFFIX##_t* self, const zentu::vm::ZentuMethod*)                 \
    {                                                                                                                  \
        return corlib::delegates::InvokeChain<R>(ZENTU_DELEGATE_CHAIN(self));                                          \
    }

// Func<T, TResult>; SUFFIX names both (Int32_Single for Func<int, float>).
#define ZENTU_FUNC2_BODIES(SUFFIX, T, R)                                                                               \
    ZENTU_DELEGATE_CTOR(System_Func_2_##SUFFIX)                                                                        \
    R System_Func_2_##SUFFIX##_Invoke_T(System_Func_2_##SUFFIX##_t* self, T arg_, const zentu::vm::ZentuMethod*)       \
    {                                                                                                                  \
        return corlib::delegates::InvokeChain<R>(ZENTU_DELEGATE_CHAIN(self), arg_);                                    \
    }

#define ZENTU_PREDICATE_BODIES(SUFFIX, T)                                                                              \
    ZENTU_DELEGATE_CTOR(System_Predicate_1_##SUFFIX)                                                                   \
    bool System_Predicate_1_##SUFFIX##_Invoke_T(System_Predicate_1_##SUFFIX##_t* self, T obj_,                         \
                                                const zentu::vm::ZentuMethod*)                                         \
    {                                                                                                                  \
        return corlib::delegates::InvokeChain<bool>(ZENTU_DELEGATE_CHAIN(self), obj_);                                 \
    }

#define ZENTU_COMPARISON_BODIES(SUFFIX, T)                                                                             \
    ZENTU_DELEGATE_CTOR(System_Comparison_1_##SUFFIX)                                                                  \
    int32_t System_Comparison_1_##SUFFIX##_Invoke_T_T(System_Comparison_1_##SUFFIX##_t* self, T x_, T y_,              \
                                                      const zentu::vm::ZentuMethod*)                                   \
    {                                                                                                                  \
        return corlib::delegates::InvokeChain<int32_t>(ZENTU_DELEGATE_CHAIN(self), x_, y_);                            \
    }

// The three delegates List<T> calls (Sort, Find, ForEach).
#define ZENTU_ELEMENT_DELEGATE_BODIES(SUFFIX, T)                                                                       \
    ZENTU_ACTION_BODIES(SUFFIX, T)                                                                                     \
    ZENTU_PREDICATE_BODIES(SUFFIX, T)                                                                                  \
    ZENTU_COMPARISON_BODIES(SUFFIX, T)
