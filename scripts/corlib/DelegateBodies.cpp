// Delegate.Combine/Remove over the chain through MulticastDelegate.prev (newest first), and the
// constructor and Invoke of Action, Action<T>, Func<TResult>, Func<T, TResult>, Predicate<T> and
// Comparison<T>, written out for Int32 and the shared reference form (Object).
#include <type_traits>

#include "mscorlib.gen.h"
#include "libzentu/vm/Class.h"
#include "libzentu/vm/Exception.h"
#include "libzentu/vm/Object.h"

using zentu::vm::ManagedObject;
using zentu::vm::ZentuMethod;

namespace {

using Multicast = System_MulticastDelegate_t;

Multicast* AsMulticast(System_Delegate_t* d) { return reinterpret_cast<Multicast*>(d); }

int32_t ChainLength(Multicast* d)
{
    int32_t n = 0;
    for (; d; d = d->prev)
        ++n;
    return n;
}

// The entry at position `index` of the invocation order (0 is the oldest, called first).
Multicast* EntryAt(Multicast* d, int32_t length, int32_t index)
{
    for (int32_t i = length - 1; i > index; --i)
        d = d->prev;
    return d;
}

bool SameEntry(Multicast* a, Multicast* b)
{
    return a->klass == b->klass && a->m_target == b->m_target && a->method_ == b->method_ && a->method_ptr == b->method_ptr;
}

// A copy of one entry that calls the same target and method, joined to `prev`.
Multicast* CopyEntry(Multicast* entry, Multicast* prev)
{
    auto* copy = reinterpret_cast<Multicast*>(zentu::vm::ZentuObjectClone(reinterpret_cast<ManagedObject*>(entry)));
    copy->prev = prev;
    return copy;
}

void SetTarget(Multicast* d, ManagedObject* object, intptr_t method)
{
    const auto* target = reinterpret_cast<const ZentuMethod*>(method);
    d->m_target = object;
    d->method_ = method;
    d->method_ptr = target ? reinterpret_cast<intptr_t>(target->methodPointer) : 0;
}

// The older entries first, then this one: an instance method gets its target first, a static one
// does not. The result is the last entry's.
template <typename R, typename... A> R InvokeChain(Multicast* d, A... args)
{
    if (d->prev) {
        if constexpr (std::is_void_v<R>)
            InvokeChain<R>(d->prev, args...);
        else
            (void)InvokeChain<R>(d->prev, args...);
    }
    const auto* target = reinterpret_cast<const ZentuMethod*>(d->method_);
    if (!d->method_ptr) {
        if constexpr (std::is_void_v<R>)
            return;
        else
            return R{};
    }
    if (d->m_target)
        return reinterpret_cast<R (*)(ManagedObject*, A..., const ZentuMethod*)>(d->method_ptr)(d->m_target, args..., target);
    return reinterpret_cast<R (*)(A..., const ZentuMethod*)>(d->method_ptr)(args..., target);
}

} // namespace

System_Delegate_t* System_Delegate_Combine(System_Delegate_t* a_, System_Delegate_t* b_, const ZentuMethod*)
{
    if (!a_)
        return b_;
    if (!b_)
        return a_;
    if (a_->klass != b_->klass)
        zentu::vm::ZentuRaiseException(zentu::vm::ZentuExceptionNewArgument(nullptr, "Delegates must be of the same type."));
    // Delegates do not change: b's entries are copied onto a, which is shared.
    Multicast* b = AsMulticast(b_);
    const int32_t length = ChainLength(b);
    Multicast* result = AsMulticast(a_);
    for (int32_t i = 0; i < length; ++i)
        result = CopyEntry(EntryAt(b, length, i), result);
    return reinterpret_cast<System_Delegate_t*>(result);
}

// Takes out the last occurrence of value's whole invocation list; source itself when there is none.
System_Delegate_t* System_Delegate_Remove(System_Delegate_t* source_, System_Delegate_t* value_, const ZentuMethod*)
{
    if (!source_ || !value_)
        return source_;
    Multicast* source = AsMulticast(source_);
    Multicast* value = AsMulticast(value_);
    const int32_t n = ChainLength(source);
    const int32_t m = ChainLength(value);
    for (int32_t start = n - m; start >= 0; --start) {
        bool match = true;
        for (int32_t k = 0; k < m && match; ++k)
            match = SameEntry(EntryAt(source, n, start + k), EntryAt(value, m, k));
        if (!match)
            continue;
        if (m == n)
            return nullptr;
        Multicast* result = nullptr;
        for (int32_t i = 0; i < n; ++i)
            if (i < start || i >= start + m)
                result = CopyEntry(EntryAt(source, n, i), result);
        return reinterpret_cast<System_Delegate_t*>(result);
    }
    return source_;
}

#define ZENTU_DELEGATE_CTOR(NAME)                                                                                   \
    void NAME##_ctor(NAME##_t* __this, ManagedObject* object_, intptr_t method_, const ZentuMethod*)                \
    {                                                                                                               \
        SetTarget(reinterpret_cast<Multicast*>(__this), object_, method_);                                          \
    }

ZENTU_DELEGATE_CTOR(System_Action)
ZENTU_DELEGATE_CTOR(System_Action_1__Int32)
ZENTU_DELEGATE_CTOR(System_Action_1__Object)
ZENTU_DELEGATE_CTOR(System_Func_1__Int32)
ZENTU_DELEGATE_CTOR(System_Func_1__Object)
ZENTU_DELEGATE_CTOR(System_Func_2__Int32_Int32)
ZENTU_DELEGATE_CTOR(System_Func_2__Object_Object)
ZENTU_DELEGATE_CTOR(System_Predicate_1__Int32)
ZENTU_DELEGATE_CTOR(System_Predicate_1__Object)
ZENTU_DELEGATE_CTOR(System_Comparison_1__Int32)
ZENTU_DELEGATE_CTOR(System_Comparison_1__Object)

#define ZENTU_CHAIN(THIS) reinterpret_cast<Multicast*>(THIS)

void System_Action_Invoke(System_Action_t* __this, const ZentuMethod*) { InvokeChain<void>(ZENTU_CHAIN(__this)); }
void System_Action_1__Int32_Invoke(System_Action_1__Int32_t* __this, int32_t obj_, const ZentuMethod*) { InvokeChain<void>(ZENTU_CHAIN(__this), obj_); }
void System_Action_1__Object_Invoke(System_Action_1__Object_t* __this, ManagedObject* obj_, const ZentuMethod*)
{
    InvokeChain<void>(ZENTU_CHAIN(__this), obj_);
}
int32_t System_Func_1__Int32_Invoke(System_Func_1__Int32_t* __this, const ZentuMethod*) { return InvokeChain<int32_t>(ZENTU_CHAIN(__this)); }
ManagedObject* System_Func_1__Object_Invoke(System_Func_1__Object_t* __this, const ZentuMethod*)
{
    return InvokeChain<ManagedObject*>(ZENTU_CHAIN(__this));
}
int32_t System_Func_2__Int32_Int32_Invoke(System_Func_2__Int32_Int32_t* __this, int32_t arg_, const ZentuMethod*)
{
    return InvokeChain<int32_t>(ZENTU_CHAIN(__this), arg_);
}
ManagedObject* System_Func_2__Object_Object_Invoke(System_Func_2__Object_Object_t* __this, ManagedObject* arg_, const ZentuMethod*)
{
    return InvokeChain<ManagedObject*>(ZENTU_CHAIN(__this), arg_);
}
bool System_Predicate_1__Int32_Invoke(System_Predicate_1__Int32_t* __this, int32_t obj_, const ZentuMethod*)
{
    return InvokeChain<bool>(ZENTU_CHAIN(__this), obj_);
}
bool System_Predicate_1__Object_Invoke(System_Predicate_1__Object_t* __this, ManagedObject* obj_, const ZentuMethod*)
{
    return InvokeChain<bool>(ZENTU_CHAIN(__this), obj_);
}
int32_t System_Comparison_1__Int32_Invoke(System_Comparison_1__Int32_t* __this, int32_t x_, int32_t y_, const ZentuMethod*)
{
    return InvokeChain<int32_t>(ZENTU_CHAIN(__this), x_, y_);
}
int32_t System_Comparison_1__Object_Invoke(System_Comparison_1__Object_t* __this, ManagedObject* x_, ManagedObject* y_, const ZentuMethod*)
{
    return InvokeChain<int32_t>(ZENTU_CHAIN(__this), x_, y_);
}
