// VornaEngine.UI.ObjectPool<T>, IndexedSet<T> and SetPropertyUtility: shared over reference types, the
// exact classes of the stack, list and map taken from the instance's context.
//
// Rules kept: a release of an element anywhere in the pool's stack is refused ("ObjectPool: the element given back
// is already in the pool; the release is refused."), its action not run, so two later `Get`s never hand out one
// object twice. Generic tools are shared over reference types: one body per method on the `<object>` instance, the
// exact classes coming from the instance's runtime context.
#include <cmath>

#include "VornaEngine.UI.gen.h"
#include "libzentu/vm/Exception.h"
#include "libzentu/vm/Generic.h"
#include "libzentu/vm/Reflection.h"

using zentu::vm::ManagedArray;
using zentu::vm::ManagedObject;
using zentu::vm::ZentuMethod;

using PoolOfObjects = VornaEngine_UI_ObjectPool_1_Object_t;
using SetOfObjects = VornaEngine_UI_IndexedSet_1_Object_t;
using StackOfObjects = System_Collections_Generic_Stack_1_Object_t;
using ListOfObjects = System_Collections_Generic_List_1_Object_t;
using MapOfObjects = System_Collections_Generic_Dictionary_2_Object_Int32_t;

namespace
{
inline constexpr const char* kDoubleRelease =
    "ObjectPool: the element given back is already in the pool; the release is refused.";
inline constexpr const char* kInsertRefused = "An indexed set keeps its own order: Insert is not supported.";
inline constexpr const char* kNoEnumeration = "An indexed set is not enumerable: walk it by index.";

void LogPoolError(const char* text)
{
    Call_VornaEngine_Debug_LogError_Object(reinterpret_cast<ManagedObject*>(zentu::vm::ZentuStringNewFromCString(text)));
}

// The stack's live slots, bottom to top.
bool HeldBy(StackOfObjects* stack, ManagedObject* element)
{
    if (stack->_array == nullptr)
        return false;
    auto* slots = static_cast<ManagedObject**>(zentu::vm::ZentuArrayGetElementAddress(stack->_array, sizeof(ManagedObject*), 0));
    for (int32_t i = 0; i < stack->_size; ++i)
        if (slots[i] == element)
            return true;
    return false;
}
} // namespace

// ---- ObjectPool<T>: context 0 the type T, 1 the class Stack<T>.

void VornaEngine_UI_ObjectPool_1_Object_ctor_VornaEngine_Events_VornaAction_1_T_VornaEngine_Events_VornaAction_1_T(
    PoolOfObjects* self, VornaEngine_Events_VornaAction_1_Object_t* actionOnGet_, VornaEngine_Events_VornaAction_1_Object_t* actionOnRelease_,
    const ZentuMethod*)
{
    Call_System_Object_ctor(self);
    auto* stack = reinterpret_cast<StackOfObjects*>(zentu::vm::ZentuObjectNew(zentu::vm::ZentuClassGetRgctxClass(self->klass, 1)));
    Call_System_Collections_Generic_Stack_1_Object_ctor(stack);
    self->m_Stack = stack;
    self->m_ActionOnGet = actionOnGet_;
    self->m_ActionOnRelease = actionOnRelease_;
}

int32_t VornaEngine_UI_ObjectPool_1_Object_get_countAll(PoolOfObjects* self, const ZentuMethod*) { return self->m_CountAll; }
int32_t VornaEngine_UI_ObjectPool_1_Object_get_countInactive(PoolOfObjects* self, const ZentuMethod*)
{
    return Call_System_Collections_Generic_Stack_1_Object_get_Count(self->m_Stack);
}
int32_t VornaEngine_UI_ObjectPool_1_Object_get_countActive(PoolOfObjects* self, const ZentuMethod*)
{
    return self->m_CountAll - Call_System_Collections_Generic_Stack_1_Object_get_Count(self->m_Stack);
}

ManagedObject* VornaEngine_UI_ObjectPool_1_Object_Get(PoolOfObjects* self, const ZentuMethod*)
{
    ManagedObject* element;
    if (Call_System_Collections_Generic_Stack_1_Object_get_Count(self->m_Stack) == 0)
    {
        auto* type = reinterpret_cast<System_Type_t*>(
            zentu::vm::ZentuReflectionGetTypeObject(zentu::vm::ZentuClassGetRgctxType(self->klass, 0)));
        element = Call_System_Activator_CreateInstance_System_Type(type);
        ++self->m_CountAll;
    }
    else
        element = Call_System_Collections_Generic_Stack_1_Object_Pop(self->m_Stack);
    if (self->m_ActionOnGet != nullptr)
        Call_VornaEngine_Events_VornaAction_1_Object_Invoke_T0(self->m_ActionOnGet, element);
    return element;
}

// Departs from a check of the top alone: an element anywhere in the stack is refused (logged, neither
// passed to the release action nor pushed), so that two later Gets can never hand out one object twice.
void VornaEngine_UI_ObjectPool_1_Object_Release_T(PoolOfObjects* self, ManagedObject* element_, const ZentuMethod*)
{
    if (HeldBy(self->m_Stack, element_))
    {
        LogPoolError(kDoubleRelease);
        return;
    }
    if (self->m_ActionOnRelease != nullptr)
        Call_VornaEngine_Events_VornaAction_1_Object_Invoke_T0(self->m_ActionOnRelease, element_);
    Call_System_Collections_Generic_Stack_1_Object_Push_T(self->m_Stack, element_);
}

// ---- IndexedSet<T>: context 0 the class List<T>, 1 the class Dictionary<T, int>.

void VornaEngine_UI_IndexedSet_1_Object_ctor(SetOfObjects* self, const ZentuMethod*)
{
    Call_System_Object_ctor(self);
    auto* list = reinterpret_cast<ListOfObjects*>(zentu::vm::ZentuObjectNew(zentu::vm::ZentuClassGetRgctxClass(self->klass, 0)));
    Call_System_Collections_Generic_List_1_Object_ctor(list);
    auto* map = reinterpret_cast<MapOfObjects*>(zentu::vm::ZentuObjectNew(zentu::vm::ZentuClassGetRgctxClass(self->klass, 1)));
    Call_System_Collections_Generic_Dictionary_2_Object_Int32_ctor(map);
    self->m_List = list;
    self->m_Dictionary = map;
}

void VornaEngine_UI_IndexedSet_1_Object_Add_T(SetOfObjects* self, ManagedObject* item_, const ZentuMethod*)
{
    if (Call_System_Collections_Generic_Dictionary_2_Object_Int32_ContainsKey_TKey(self->m_Dictionary, item_))
        return;
    Call_System_Collections_Generic_List_1_Object_Add_T(self->m_List, item_);
    Call_System_Collections_Generic_Dictionary_2_Object_Int32_Add_TKey_TValue(
        self->m_Dictionary, item_, Call_System_Collections_Generic_List_1_Object_get_Count(self->m_List) - 1);
}

bool VornaEngine_UI_IndexedSet_1_Object_Remove_T(SetOfObjects* self, ManagedObject* item_, const ZentuMethod*)
{
    int32_t index = -1;
    if (!Call_System_Collections_Generic_Dictionary_2_Object_Int32_TryGetValue_TKey_TValueRef(self->m_Dictionary, item_, &index))
        return false;
    Call_VornaEngine_UI_IndexedSet_1_Object_RemoveAt_Int32(self, index);
    return true;
}

ManagedObject* VornaEngine_UI_IndexedSet_1_Object_GetEnumerator(SetOfObjects*, const ZentuMethod*)
{
    zentu::vm::ZentuRaiseException(zentu::vm::ZentuExceptionFromNameMessage(nullptr, "System", "NotImplementedException", kNoEnumeration));
}
ManagedObject* VornaEngine_UI_IndexedSet_1_Object_System_Collections_IEnumerable_GetEnumerator(SetOfObjects*, const ZentuMethod*)
{
    zentu::vm::ZentuRaiseException(zentu::vm::ZentuExceptionFromNameMessage(nullptr, "System", "NotImplementedException", kNoEnumeration));
}

void VornaEngine_UI_IndexedSet_1_Object_Clear(SetOfObjects* self, const ZentuMethod*)
{
    Call_System_Collections_Generic_List_1_Object_Clear(self->m_List);
    Call_System_Collections_Generic_Dictionary_2_Object_Int32_Clear(self->m_Dictionary);
}

bool VornaEngine_UI_IndexedSet_1_Object_Contains_T(SetOfObjects* self, ManagedObject* item_, const ZentuMethod*)
{
    return Call_System_Collections_Generic_Dictionary_2_Object_Int32_ContainsKey_TKey(self->m_Dictionary, item_);
}

void VornaEngine_UI_IndexedSet_1_Object_CopyTo_TArray_Int32(SetOfObjects* self, ManagedArray* array_, int32_t arrayIndex_, const ZentuMethod*)
{
    Call_System_Collections_Generic_List_1_Object_CopyTo_TArray_Int32(self->m_List, array_, arrayIndex_);
}

int32_t VornaEngine_UI_IndexedSet_1_Object_get_Count(SetOfObjects* self, const ZentuMethod*)
{
    return Call_System_Collections_Generic_List_1_Object_get_Count(self->m_List);
}
bool VornaEngine_UI_IndexedSet_1_Object_get_IsReadOnly(SetOfObjects*, const ZentuMethod*) { return false; }

int32_t VornaEngine_UI_IndexedSet_1_Object_IndexOf_T(SetOfObjects* self, ManagedObject* item_, const ZentuMethod*)
{
    int32_t index = -1;
    if (Call_System_Collections_Generic_Dictionary_2_Object_Int32_TryGetValue_TKey_TValueRef(self->m_Dictionary, item_, &index))
        return index;
    return -1;
}

void VornaEngine_UI_IndexedSet_1_Object_Insert_Int32_T(SetOfObjects*, int32_t, ManagedObject*, const ZentuMethod*)
{
    zentu::vm::ZentuRaiseException(zentu::vm::ZentuExceptionNewNotSupported(kInsertRefused));
}

// The last element takes the freed place, so the order of the rest is not kept.
void VornaEngine_UI_IndexedSet_1_Object_RemoveAt_Int32(SetOfObjects* self, int32_t index_, const ZentuMethod*)
{
    ManagedObject* item = Call_System_Collections_Generic_List_1_Object_get_Item_Int32(self->m_List, index_);
    Call_System_Collections_Generic_Dictionary_2_Object_Int32_Remove_TKey(self->m_Dictionary, item);
    const int32_t last = Call_System_Collections_Generic_List_1_Object_get_Count(self->m_List) - 1;
    if (index_ != last)
    {
        ManagedObject* moved = Call_System_Collections_Generic_List_1_Object_get_Item_Int32(self->m_List, last);
        Call_System_Collections_Generic_List_1_Object_set_Item_Int32_T(self->m_List, index_, moved);
        Call_System_Collections_Generic_Dictionary_2_Object_Int32_set_Item_TKey_TValue(self->m_Dictionary, moved, index_);
    }
    Call_System_Collections_Generic_List_1_Object_RemoveAt_Int32(self->m_List, last);
}

ManagedObject* VornaEngine_UI_IndexedSet_1_Object_get_Item_Int32(SetOfObjects* self, int32_t index_, const ZentuMethod*)
{
    return Call_System_Collections_Generic_List_1_Object_get_Item_Int32(self->m_List, index_);
}

void VornaEngine_UI_IndexedSet_1_Object_set_Item_Int32_T(SetOfObjects* self, int32_t index_, ManagedObject* item_, const ZentuMethod*)
{
    ManagedObject* old = Call_System_Collections_Generic_List_1_Object_get_Item_Int32(self->m_List, index_);
    Call_System_Collections_Generic_Dictionary_2_Object_Int32_Remove_TKey(self->m_Dictionary, old);
    Call_System_Collections_Generic_List_1_Object_set_Item_Int32_T(self->m_List, index_, item_);
    Call_System_Collections_Generic_Dictionary_2_Object_Int32_set_Item_TKey_TValue(self->m_Dictionary, item_, index_);
}

// A match is removed and the element moved into its place is tested next.
void VornaEngine_UI_IndexedSet_1_Object_RemoveAll_System_Predicate_1_T(SetOfObjects* self, System_Predicate_1_Object_t* match_, const ZentuMethod*)
{
    int32_t i = 0;
    while (i < Call_System_Collections_Generic_List_1_Object_get_Count(self->m_List))
    {
        ManagedObject* item = Call_System_Collections_Generic_List_1_Object_get_Item_Int32(self->m_List, i);
        if (Call_System_Predicate_1_Object_Invoke_T(zentu::gen::NotNull(match_), item))
            Call_VornaEngine_UI_IndexedSet_1_Object_Remove_T(self, item);
        else
            ++i;
    }
}

void VornaEngine_UI_IndexedSet_1_Object_Sort_System_Comparison_1_T(SetOfObjects* self, System_Comparison_1_Object_t* sortLayoutFunction_,
                                                                    const ZentuMethod*)
{
    Call_System_Collections_Generic_List_1_Object_Sort_System_Comparison_1_T(self->m_List, sortLayoutFunction_);
    const int32_t count = Call_System_Collections_Generic_List_1_Object_get_Count(self->m_List);
    for (int32_t i = 0; i < count; ++i)
        Call_System_Collections_Generic_Dictionary_2_Object_Int32_set_Item_TKey_TValue(
            self->m_Dictionary, Call_System_Collections_Generic_List_1_Object_get_Item_Int32(self->m_List, i), i);
}

// ---- SetPropertyUtility

namespace
{
template <typename T>
bool StoreIfChanged(T* current, T value)
{
    if (*current == value)
        return false;
    *current = value;
    return true;
}
} // namespace

bool VornaEngine_UI_SetPropertyUtility_SetStruct_TRef_T_Boolean(bool* currentValue_, bool newValue_, const ZentuMethod*)
{
    return StoreIfChanged(currentValue_, newValue_);
}
// Single's own equality: NaN equals NaN, so storing NaN over NaN is no change.
bool VornaEngine_UI_SetPropertyUtility_SetStruct_TRef_T_Single(float* currentValue_, float newValue_, const ZentuMethod*)
{
    if (std::isnan(*currentValue_) && std::isnan(newValue_))
        return false;
    return StoreIfChanged(currentValue_, newValue_);
}
bool VornaEngine_UI_SetPropertyUtility_SetStruct_TRef_T_Int32(int32_t* currentValue_, int32_t newValue_, const ZentuMethod*)
{
    return StoreIfChanged(currentValue_, newValue_);
}
bool VornaEngine_UI_SetPropertyUtility_SetStruct_TRef_T_Char(char16_t* currentValue_, char16_t newValue_, const ZentuMethod*)
{
    return StoreIfChanged(currentValue_, newValue_);
}
bool VornaEngine_UI_SetPropertyUtility_SetStruct_TRef_T_VornaEngine_UI_NavigationMode(int32_t* currentValue_, int32_t newValue_,
                                                                                      const ZentuMethod*)
{
    return StoreIfChanged(currentValue_, newValue_);
}
// A record's equality is field by field; the neighbours by reference.
bool VornaEngine_UI_SetPropertyUtility_SetStruct_TRef_T_VornaEngine_UI_Navigation(VornaEngine_UI_Navigation_t* currentValue_,
                                                                                  VornaEngine_UI_Navigation_t newValue_, const ZentuMethod*)
{
    const VornaEngine_UI_Navigation_t& c = *currentValue_;
    if (c.m_Mode == newValue_.m_Mode && c.m_SelectOnUp == newValue_.m_SelectOnUp && c.m_SelectOnDown == newValue_.m_SelectOnDown &&
        c.m_SelectOnLeft == newValue_.m_SelectOnLeft && c.m_SelectOnRight == newValue_.m_SelectOnRight)
        return false;
    *currentValue_ = newValue_;
    return true;
}

// The current value's own Equals: for engine objects the engine's equality, under which a destroyed one
// equals null.
bool VornaEngine_UI_SetPropertyUtility_SetClass_TRef_T_Object(ManagedObject** currentValue_, ManagedObject* newValue_, const ZentuMethod*)
{
    if ((*currentValue_ == nullptr && newValue_ == nullptr) ||
        (*currentValue_ != nullptr && CallVirtual_System_Object_Equals_Object(reinterpret_cast<System_Object_t*>(*currentValue_), newValue_)))
        return false;
    *currentValue_ = newValue_;
    return true;
}
