// Hand-written method bodies of the class library, on the generated structs.
#include "mscorlib.gen.h"
#include "scripts/corlib/ObjectEquality.h"
#include "libzentu/vm/Class.h"

#include <cstring>

#include "libzentu/vm/Exception.h"

using zentu::vm::ManagedString;
using zentu::vm::ZentuMethod;

void System_Exception_ctor(System_Exception_t* __this, const ZentuMethod*) { __this->hresult = static_cast<int32_t>(0x80131500u); }

void System_EventArgs_ctor(System_EventArgs_t*, const ZentuMethod*) {}

void System_UnhandledExceptionEventArgs_ctor(System_UnhandledExceptionEventArgs_t* __this, zentu::vm::ManagedObject* exception_,
                                             bool isTerminating_, const ZentuMethod*)
{
    __this->m_ExceptionObject = exception_;
    __this->m_IsTerminating = isTerminating_;
}

zentu::vm::ManagedObject* System_UnhandledExceptionEventArgs_get_ExceptionObject(System_UnhandledExceptionEventArgs_t* __this, const ZentuMethod*)
{
    return __this->m_ExceptionObject;
}

bool System_UnhandledExceptionEventArgs_get_IsTerminating(System_UnhandledExceptionEventArgs_t* __this, const ZentuMethod*)
{
    return __this->m_IsTerminating;
}

// The delegate's target and method record; the code pointer is the method's.
void System_UnhandledExceptionEventHandler_ctor(System_UnhandledExceptionEventHandler_t* __this, zentu::vm::ManagedObject* object_,
                                                intptr_t method_, const ZentuMethod*)
{
    const auto* target = reinterpret_cast<const ZentuMethod*>(method_);
    __this->m_target = object_;
    __this->method_ = method_;
    __this->method_ptr = target ? reinterpret_cast<intptr_t>(target->methodPointer) : 0;
}

// Earlier handlers of the chain first, then this one: instance methods get the target first.
void System_UnhandledExceptionEventHandler_Invoke(System_UnhandledExceptionEventHandler_t* __this, zentu::vm::ManagedObject* sender_,
                                                  System_UnhandledExceptionEventArgs_t* e_, const ZentuMethod* method)
{
    if (__this->prev)
        System_UnhandledExceptionEventHandler_Invoke(reinterpret_cast<System_UnhandledExceptionEventHandler_t*>(__this->prev), sender_, e_, method);
    const auto* target = reinterpret_cast<const ZentuMethod*>(__this->method_);
    if (!__this->method_ptr)
        return;
    if (__this->m_target) {
        using Instance = void (*)(zentu::vm::ManagedObject*, zentu::vm::ManagedObject*, System_UnhandledExceptionEventArgs_t*, const ZentuMethod*);
        reinterpret_cast<Instance>(__this->method_ptr)(__this->m_target, sender_, e_, target);
    } else {
        using Static = void (*)(zentu::vm::ManagedObject*, System_UnhandledExceptionEventArgs_t*, const ZentuMethod*);
        reinterpret_cast<Static>(__this->method_ptr)(sender_, e_, target);
    }
}

// ---- System.Array: the bodies behind the generic interfaces of one-dimensional arrays ----

namespace {

zentu::vm::ManagedArray* AsArray(System_Array_t* array) { return reinterpret_cast<zentu::vm::ManagedArray*>(array); }

void CheckIndex(System_Array_t* array, int32_t index)
{
    if (index < 0 || static_cast<uint64_t>(index) >= AsArray(array)->length)
        zentu::vm::ZentuRaiseException(zentu::vm::ZentuExceptionFromNameMessage(
            nullptr, "System", "ArgumentOutOfRangeException", "Index was out of range. Must be non-negative and less than the size of the collection."));
}

template <typename T> T* Elements(System_Array_t* array)
{
    return static_cast<T*>(zentu::vm::ZentuArrayGetElementAddress(AsArray(array), sizeof(T), 0));
}

// Elements compare as the collections' elements do: references through their virtual Equals.
template <typename T> int32_t IndexOf(System_Array_t* array, T item)
{
    T* elements = Elements<T>(array);
    for (uint64_t i = 0; i < AsArray(array)->length; ++i)
        if (corlib::ManagedEquals(elements[i], item))
            return static_cast<int32_t>(i);
    return -1;
}

} // namespace

int32_t System_Array_get_Length(System_Array_t* __this, const ZentuMethod*) { return static_cast<int32_t>(AsArray(__this)->length); }

int32_t System_Array_InternalArray__ICollection_get_Count__Object(System_Array_t* __this, const ZentuMethod*)
{
    return static_cast<int32_t>(AsArray(__this)->length);
}
bool System_Array_InternalArray__ICollection_Contains__Object(System_Array_t* __this, zentu::vm::ManagedObject* item_, const ZentuMethod*)
{
    return IndexOf(__this, item_) >= 0;
}
zentu::vm::ManagedObject* System_Array_InternalArray__get_Item__Object(System_Array_t* __this, int32_t index_, const ZentuMethod*)
{
    CheckIndex(__this, index_);
    return Elements<zentu::vm::ManagedObject*>(__this)[index_];
}
// Covariant arrays: the stored object must fit the array's actual element class.
void System_Array_InternalArray__set_Item__Object(System_Array_t* __this, int32_t index_, zentu::vm::ManagedObject* item_, const ZentuMethod*)
{
    CheckIndex(__this, index_);
    zentu::vm::ManagedClass* element = reinterpret_cast<zentu::vm::ManagedObject*>(__this)->klass->elementClass;
    if (item_ && !zentu::vm::ZentuClassIsAssignableFrom(element, item_->klass))
        zentu::vm::ZentuRaiseException(zentu::vm::ZentuExceptionNewArrayTypeMismatch());
    Elements<zentu::vm::ManagedObject*>(__this)[index_] = item_;
}
int32_t System_Array_InternalArray__IndexOf__Object(System_Array_t* __this, zentu::vm::ManagedObject* item_, const ZentuMethod*)
{
    return IndexOf(__this, item_);
}

int32_t System_Array_InternalArray__ICollection_get_Count__Int32(System_Array_t* __this, const ZentuMethod*)
{
    return static_cast<int32_t>(AsArray(__this)->length);
}
bool System_Array_InternalArray__ICollection_Contains__Int32(System_Array_t* __this, int32_t item_, const ZentuMethod*)
{
    return IndexOf(__this, item_) >= 0;
}
int32_t System_Array_InternalArray__get_Item__Int32(System_Array_t* __this, int32_t index_, const ZentuMethod*)
{
    CheckIndex(__this, index_);
    return Elements<int32_t>(__this)[index_];
}
void System_Array_InternalArray__set_Item__Int32(System_Array_t* __this, int32_t index_, int32_t item_, const ZentuMethod*)
{
    CheckIndex(__this, index_);
    Elements<int32_t>(__this)[index_] = item_;
}
int32_t System_Array_InternalArray__IndexOf__Int32(System_Array_t* __this, int32_t item_, const ZentuMethod*)
{
    return IndexOf(__this, item_);
}
