// What the generated call helpers are made of: null checks, virtual and interface dispatch, the class
// constructor check before static data, allocation, casts, iterator steps. Included by every generated
// header, so it stays light (no class record layout, no <atomic>): what needs the records is out of line.
// Hand-written bodies use the typed helpers zentu-gen writes over these (Call_, CallVirtual_,
// CallInterface_, New_, Statics_, Cast_, IsInst_), and these templates directly where a body holds only a
// class or method record.
#pragma once

#include <bit>
#include <cstddef>
#include <cstdint>
#include <type_traits>

#include "libzentu/vm/GeneratedCode.h"

namespace zentu::vm
{

[[noreturn]] void ZentuExceptionRaiseNullReference();
// InvalidCastException "Unable to cast object of type 'A' to type 'B'.".
[[noreturn]] void ZentuRaiseInvalidCast(ManagedObject* object, ManagedClass* target);

// A call's target: the instance to pass (an object, or a boxed value's data for a value type's own
// method), the method record (the hidden argument) and its code.
struct ZentuCallTarget
{
    void* instance;
    const ZentuMethod* method;
    ZentuMethodPointer code;
};
// The override in the object's class of the virtual method in `slot`. A null object raises
// NullReferenceException; an empty slot or a method without code ExecutionEngineException.
ZentuCallTarget ZentuVirtualCallTarget(void* object, uint16_t slot);
// The implementation of the interface's method in `slot`; a class that does not implement the
// interface raises InvalidCastException.
ZentuCallTarget ZentuInterfaceCallTarget(void* object, ManagedClass* interfaceClass, uint16_t slot);
// The method's code; a method without code raises ExecutionEngineException.
ZentuMethodPointer ZentuMethodCodeOrRaise(const ZentuMethod* method);
// Runs the class's static constructor when it has one that has not finished (once; a failed one raises
// TypeInitializationException on every access).
void ZentuClassEnsureConstructor(ManagedClass* klass);
// The class's static data, after the class constructor check.
void* ZentuClassStaticData(ManagedClass* klass);

} // namespace zentu::vm

namespace zentu::gen
{

// The reference itself; a null one raises NullReferenceException.
template <typename T>
inline T* NotNull(T* reference)
{
    if (!reference)
        zentu::vm::ZentuExceptionRaiseNullReference();
    return reference;
}

// `self` where the compiler cannot assume it is not null: a generated member (`t->position()`) passes
// `this` through here, so the helper it calls still sees a null object and raises NullReferenceException
// (a member function's `this` is otherwise taken to be non-null and the check folded away).
template <typename T>
inline T* Opaque(T* self)
{
#if defined(__GNUC__) || defined(__clang__)
    asm("" : "+r"(self));
#else
    static T* volatile s_Self;
    s_Self = self;
    self = s_Self;
#endif
    return self;
}

// A value on its way between an exact signature and the shared code that runs it: pointers convert to
// whatever pointer the other side declares (every reference is an object), values pass as they are. A
// value-type instance over reference arguments and its shared form (KeyValuePair<string, int> and
// KeyValuePair<object, int>) are two structs of one layout: the value is copied bit for bit.
template <typename T>
struct Passed
{
    T value;
    template <typename U>
    operator U() const
    {
        if constexpr (std::is_pointer_v<U> && std::is_pointer_v<T>)
            return reinterpret_cast<U>(value);
        else if constexpr (!std::is_convertible_v<T, U> && std::is_trivially_copyable_v<T> &&
                           std::is_trivially_copyable_v<U> && sizeof(T) == sizeof(U))
            return std::bit_cast<U>(value);
        else
            return value;
    }
};
template <typename T>
inline Passed<T> Pass(T value)
{
    return Passed<T>{value};
}

// Where the inline dispatch below reads the records (GeneratedSurface.cpp checks them against the records'
// declarations): the class's vtable and load bits, the method's code and declaring class.
namespace record_offsets
{
constexpr size_t kClassVtable = 144;
constexpr size_t kClassBits = 260;
constexpr size_t kMethodCode = 0;
constexpr size_t kMethodClass = 24;
constexpr uint16_t kValueTypeBit = 1; // kClassValueType
template <typename T>
inline T Read(const void* record, size_t offset)
{
    return *reinterpret_cast<const T*>(static_cast<const char*>(record) + offset);
}
} // namespace record_offsets

// ZentuVirtualCallTarget's common case, inline: a filled slot with code, declared by a reference class (the
// instance is the object itself). Everything else (a null object, a value type's own method, an empty slot, a
// method without code) takes the call, which unboxes or raises.
inline zentu::vm::ZentuCallTarget VirtualMethod(const void* object, uint16_t slot)
{
    using namespace record_offsets;
    if (object != nullptr)
    {
        const void* klass = Read<const void*>(object, 0);
        const auto* method = Read<const zentu::vm::ZentuMethod* const*>(klass, kClassVtable)[slot];
        if (method != nullptr)
        {
            const auto code = Read<zentu::vm::ZentuMethodPointer>(method, kMethodCode);
            const void* declaring = Read<const void*>(method, kMethodClass);
            if (code != nullptr && declaring != nullptr &&
                (__atomic_load_n(reinterpret_cast<const uint16_t*>(static_cast<const char*>(declaring) + kClassBits),
                                 __ATOMIC_ACQUIRE) &
                 kValueTypeBit) == 0)
                return {const_cast<void*>(object), method, code};
        }
    }
    return zentu::vm::ZentuVirtualCallTarget(const_cast<void*>(object), slot);
}
inline zentu::vm::ZentuCallTarget InterfaceMethod(const void* object, zentu::vm::ManagedClass* interfaceClass,
                                                  uint16_t slot)
{
    return zentu::vm::ZentuInterfaceCallTarget(const_cast<void*>(object), interfaceClass, slot);
}

// Runs a call target, passing its record as the hidden argument. Every argument goes as the exact type
// the method's body declares.
template <typename R, typename... A>
inline R CallTarget(const zentu::vm::ZentuCallTarget& target, A... arguments)
{
    return reinterpret_cast<R (*)(void*, A..., const zentu::vm::ZentuMethod*)>(target.code)(
        target.instance, arguments..., target.method);
}
// Runs a method record's code on an instance (an object, or the address of a value for a value type's
// own method); a method without code raises ExecutionEngineException.
template <typename R, typename... A>
inline R CallMethod(const zentu::vm::ZentuMethod* method, void* instance, A... arguments)
{
    return CallTarget<R, A...>({instance, method, zentu::vm::ZentuMethodCodeOrRaise(method)}, arguments...);
}

inline void EnsureClassConstructor(zentu::vm::ManagedClass* klass) { zentu::vm::ZentuClassEnsureConstructor(klass); }

// The static fields of a class (its generated <Type>_StaticFields), after the class constructor check.
template <typename S>
inline S* StaticFieldsOf(zentu::vm::ManagedClass* klass)
{
    return static_cast<S*>(zentu::vm::ZentuClassStaticData(klass));
}

// A new object of the class, its static constructor run first; no constructor runs.
template <typename T>
inline T* Allocate(zentu::vm::ManagedClass* klass)
{
    return reinterpret_cast<T*>(zentu::vm::ZentuObjectNew(klass));
}

// The object as T when it is an instance of the class, else null (null stays null).
template <typename T>
inline T* IsInstance(const void* object, zentu::vm::ManagedClass* klass)
{
    auto* self = static_cast<zentu::vm::ManagedObject*>(const_cast<void*>(object));
    return reinterpret_cast<T*>(self ? zentu::vm::ZentuObjectIsInstanceOf(self, klass) : nullptr);
}

// The object as T; one of another class raises InvalidCastException (null stays null).
template <typename T>
inline T* CastTo(const void* object, zentu::vm::ManagedClass* klass)
{
    auto* self = static_cast<zentu::vm::ManagedObject*>(const_cast<void*>(object));
    if (self && !zentu::vm::ZentuObjectIsInstanceOf(self, klass))
        zentu::vm::ZentuRaiseInvalidCast(self, klass);
    return reinterpret_cast<T*>(self);
}

// Whether T is the struct of the class every class derives from (System.Object, whose struct is the bare object
// header): the headers specialise it.
template <typename T>
struct ObjectRoot : std::false_type
{
};

// A reference as one of its bases (System.Object, Component, Behaviour...): the compiler checks the derivation,
// so a cast that is not an upcast does not compile (a downcast takes the checked cast, CastTo). A string or an
// array, whose runtime structs hold their object header as a member, and the runtime's ManagedObject go up to
// ManagedObject or System.Object's struct.
template <typename Base, typename Derived>
    requires(std::is_base_of_v<std::remove_cv_t<Base>, std::remove_cv_t<Derived>> &&
             (std::is_const_v<Base> || !std::is_const_v<Derived>))
inline Base* Upcast(Derived* reference)
{
    return reference;
}
template <typename Base, typename Derived>
    requires((std::is_same_v<std::remove_cv_t<Derived>, zentu::vm::ManagedObject> ||
              std::is_same_v<std::remove_cv_t<Derived>, zentu::vm::ManagedString> ||
              std::is_same_v<std::remove_cv_t<Derived>, zentu::vm::ManagedArray>) &&
             (std::is_same_v<std::remove_cv_t<Base>, zentu::vm::ManagedObject> ||
              ObjectRoot<std::remove_cv_t<Base>>::value) &&
             !std::is_same_v<std::remove_cv_t<Base>, std::remove_cv_t<Derived>> &&
             (std::is_const_v<Base> || !std::is_const_v<Derived>))
inline Base* Upcast(Derived* reference)
{
    return reinterpret_cast<Base*>(reference);
}

// Iterators (coroutines): MoveNext is a switch on m_State, the point to resume at (0 before the first
// call, -1 once finished). Yield stores the value and the resume point and answers true; Finish ends the
// walk and answers false:
//     switch (self->m_State) {
//     case 0: return zentu::gen::Yield(self, 1, first);
//     case 1: return zentu::gen::Yield(self, 2, second);
//     default: return zentu::gen::Finish(self);
//     }
template <typename Iterator>
inline bool Yield(Iterator* iterator, int32_t resumeAt, zentu::vm::ManagedObject* value)
{
    iterator->m_Current = value;
    iterator->m_State = resumeAt;
    return true;
}
// A value yielded boxed in its class.
template <typename Iterator, typename V>
inline bool YieldValue(Iterator* iterator, int32_t resumeAt, zentu::vm::ManagedClass* valueClass, V value)
{
    return Yield(iterator, resumeAt, zentu::vm::ZentuBox(valueClass, &value));
}
template <typename Iterator>
inline bool Finish(Iterator* iterator)
{
    iterator->m_Current = nullptr;
    iterator->m_State = -1;
    return false;
}

// The resume points of iterators written with the macros below: a yield's line (under kSubStepsBase), or,
// inside a sub-sequence (ZENTU_YIELD_FROM), kSubStepsBase + the caller's line * kSubStepsBase + the
// sub-sequence's own line.
struct SubSteps
{
    int32_t m_State;
    zentu::vm::ManagedObject* m_Current;
};
inline constexpr int32_t kSubStepsBase = 1 << 16;
inline constexpr int32_t kSubStepsCallerLines = (1 << 14) - 1;
constexpr int32_t SubStepsState(int32_t callerLine, int32_t subState)
{
    return kSubStepsBase + callerLine * kSubStepsBase + subState;
}
constexpr int32_t ResumePoint(int32_t state)
{
    return state >= kSubStepsBase ? (state - kSubStepsBase) / kSubStepsBase : state;
}
constexpr int32_t SubResumePoint(int32_t state) { return (state - kSubStepsBase) % kSubStepsBase; }
// The numbers a yield can keep (ZENTU_YIELD_KEEPING); the caller checks CanKeep first, Kept answers 0 for
// another.
inline constexpr int32_t kKeptLimit = kSubStepsBase;
constexpr bool CanKeep(int32_t kept) { return kept >= 0 && kept < kKeptLimit; }
constexpr int32_t Kept(int32_t kept) { return CanKeep(kept) ? kept : 0; }

} // namespace zentu::gen

// An iterator body written as its steps; the macros keep the resume point in m_State (the line of each
// yield), so a MoveNext reads as the managed iterator did:
//     bool Game_Rig_U3CWideU3Ec_Iterator_MoveNext(Game_Rig_U3CWideU3Ec_Iterator_t* self, const ZentuMethod*)
//     {
//         ZENTU_ITERATOR(self);
//         self->m_This->widening = true;
//         ZENTU_YIELD(Wait(6.0f));
//         self->m_This->widening = false;
//         ZENTU_ITERATOR_END();
//     }
// What lives across a yield lives in the iterator's fields (a local initialised before a yield does not
// compile: the jump would cross it). A yield may stand in loops and branches but not inside a `switch` of
// the body's own, nor two on one line. ZENTU_YIELD_BREAK() ends the walk early. Disposing (m_State -1) or
// running past the end answers false from then on.
#define ZENTU_ITERATOR(iterator)                                                                                      \
    auto* const zentu_iterator_ = (iterator);                                                                          \
    switch (::zentu::gen::ResumePoint(zentu_iterator_->m_State))                                                       \
    {                                                                                                                  \
    case 0:
#define ZENTU_YIELD(value)                                                                                            \
    do                                                                                                                 \
    {                                                                                                                  \
        static_assert(__LINE__ < ::zentu::gen::kSubStepsBase, "an iterator's yields stand on its file's first lines"); \
        return ::zentu::gen::Yield(zentu_iterator_, __LINE__, (value));                                                \
    case __LINE__:;                                                                                                    \
    } while (0)
// A sub-sequence run as steps of the iterator: `steps(sub, args...)` is a function written with these macros
// over a zentu::gen::SubSteps; each of its yields is a yield of the caller's, and the caller goes on after it
// once it ends. The caller's resume point keeps the sub-sequence's own (a helper of steps shared by several
// iterators: an attack's common tail).
#define ZENTU_YIELD_FROM(steps, ...)                                                                                  \
    do                                                                                                                 \
    {                                                                                                                  \
        static_assert(__LINE__ < ::zentu::gen::kSubStepsCallerLines, "a sub-sequence stands on its file's first lines"); \
        ::zentu::gen::SubSteps zentu_sub_;                                                                             \
        zentu_sub_.m_State = 0;                                                                                        \
        zentu_sub_.m_Current = nullptr;                                                                                \
        if (false)                                                                                                     \
        {                                                                                                              \
        case __LINE__:                                                                                                 \
            zentu_sub_.m_State = ::zentu::gen::SubResumePoint(zentu_iterator_->m_State);                               \
            zentu_sub_.m_Current = nullptr;                                                                            \
        }                                                                                                              \
        if (steps(&zentu_sub_, __VA_ARGS__))                                                                           \
            return ::zentu::gen::Yield(zentu_iterator_, ::zentu::gen::SubStepsState(__LINE__, zentu_sub_.m_State),    \
                                       zentu_sub_.m_Current);                                                          \
    } while (0)
// A yield that keeps a small number (0 to kKeptLimit - 1, see CanKeep) for the step after it, which reads it
// with ZENTU_KEPT() (until the next yield): what an iterator without a field of its own must carry over a wait.
#define ZENTU_YIELD_KEEPING(kept, value)                                                                              \
    do                                                                                                                 \
    {                                                                                                                  \
        static_assert(__LINE__ < ::zentu::gen::kSubStepsCallerLines, "a kept yield stands on its file's first lines"); \
        return ::zentu::gen::Yield(zentu_iterator_, ::zentu::gen::SubStepsState(__LINE__, ::zentu::gen::Kept(kept)), \
                                   (value));                                                                           \
    case __LINE__:;                                                                                                    \
    } while (0)
#define ZENTU_KEPT() ::zentu::gen::SubResumePoint(zentu_iterator_->m_State)
#define ZENTU_YIELD_BREAK() return ::zentu::gen::Finish(zentu_iterator_)
#define ZENTU_ITERATOR_END()                                                                                          \
    [[fallthrough]];                                                                                                   \
    default:                                                                                                           \
        break;                                                                                                         \
        }                                                                                                              \
        return ::zentu::gen::Finish(zentu_iterator_)

namespace zentu::gen
{

// The struct of a generic instance's nested type over the same arguments, for class templates of
// generic bodies: NestedType<List_1_Int32_t, kTypeDef_List_1_Enumerator>::type. The headers specialise it.
template <typename Outer, int32_t NestedTypeDefinition>
struct NestedType;

// An instance's own records, for class templates of generic bodies: InstanceOf<Comparer_1_Int32_t>::kType
// (its type index) and ::StaticFields (its static fields' struct, when it has any). The headers specialise it.
template <typename Instance>
struct InstanceOf;

// A class's type index by its struct: TypeIndexOf<VornaEngine_Camera_t>::kType. The headers specialise it for
// every class with a struct.
template <typename Class>
struct TypeIndexOf;

} // namespace zentu::gen
