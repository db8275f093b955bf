// System.Collections: DictionaryEntry, Hashtable over a Dictionary<object, object> and ArrayList over a
// List<object>, with their enumerators. The generic collections do the hashing, equality, bounds checks
// and change detection; these bodies give the object collections' own answers (null for an absent key,
// the index from Add, their exception texts).
#include <string>

#include "mscorlib.Collections.gen.h"
#include "mscorlib.ObjectCollections.gen.h"
#include "mscorlib.System.gen.h"
#include "libzentu/utils/Unicode.h"
#include "scripts/corlib/Raising.h"

using zentu::vm::ManagedArray;
using zentu::vm::ManagedObject;
using zentu::vm::ZentuMethod;
using Entry = System_Collections_DictionaryEntry_t;
using Hashtable = System_Collections_Hashtable_t;
using HashtableEnumerator = System_Collections_Hashtable_Enumerator_t;
using ArrayList = System_Collections_ArrayList_t;
using ArrayListEnumerator = System_Collections_ArrayList_Enumerator_t;
using ObjectStack = System_Collections_Stack_t;

namespace
{

// The indexer, Add, ContainsKey and Remove call this before they touch the dictionary, so a null
// key is reported under the name "key" and leaves the table as it was. They go straight on to use
// the key, so they depend on the raise not returning.
void CheckKey(ManagedObject* key)
{
    if (key == nullptr)
        corlib::RaiseArgumentNull("key");
}

// Zero passes; only a negative capacity raises. Both capacity constructors call this before they
// make their inner collection.
void CheckCapacity(int32_t capacity)
{
    if (capacity < 0)
        corlib::RaiseOutOfRange("capacity", "Non-negative number required.");
}

// The element class is found by System.Object's type index, so the array is an object[] whose
// slots hold references. Sort relies on that when it reads the slots as pointers.
ManagedArray* NewObjectArray(int32_t length)
{
    return zentu::vm::ZentuArrayNewFromElementClass(zentu::vm::ZentuTypeFromIndex(zentu::gen::kType_System_Object),
                                                    length);
}

System_Array_t* AsArray(ManagedArray* array) { return reinterpret_cast<System_Array_t*>(array); }

// Calls the value's virtual ToString, so managed code may run here. The value must not be null,
// which Add ensures with CheckKey; a ToString that returns null gives an empty text. The result is
// UTF-8 because the exception messages are built as std::string.
std::string TextOf(ManagedObject* value)
{
    zentu::vm::ManagedString* s = CallVirtual_System_Object_ToString(reinterpret_cast<System_Object_t*>(value));
    return s ? zentu::utils::ZentuUtf16ToUtf8(s->chars, s->length) : std::string();
}

// ArgumentNullException for a null array, ArgumentOutOfRangeException for a negative index and
// ArgumentException when fewer than `count` elements follow it.
void CheckCopyTarget(System_Array_t* array, int32_t index, int32_t count)
{
    // The null test must come first, since the length is read from the array further down.
    if (array == nullptr)
        corlib::RaiseArgumentNull("array");
    if (index < 0)
        corlib::RaiseOutOfRange("arrayIndex", "Non-negative number required.");
    // Compares the room after index with the count. For a length of 5 and a count of 2, index 3
    // leaves 2 and passes, while index 4 leaves 1 and raises. With a count of 0, an index equal to
    // the length still passes, but one beyond it gives a negative room and raises.
    if (static_cast<int64_t>(Call_System_Array_get_Length(array)) - index < count)
        corlib::RaiseArgument(nullptr, "Destination array was not long enough. Check destIndex and length, and the "
                                       "array's lower bounds.");
}

// The entry is a by-value parameter, so the address handed to the box call is that of a local and
// is good only for the duration of that call.
ManagedObject* BoxEntry(Entry entry)
{
    return zentu::vm::ZentuBox(zentu::vm::ZentuTypeFromIndex(zentu::gen::kType_System_Collections_DictionaryEntry),
                               &entry);
}

ArrayList* NewArrayList() { return New_System_Collections_ArrayList(); }

} // namespace

// DictionaryEntry

void System_Collections_DictionaryEntry_ctor_Object_Object(Entry* self, ManagedObject* key_, ManagedObject* value_,
                                                           const ZentuMethod*)
{
    // Null is stored as it comes, for the key too: an entry is a plain pair, and the rule against
    // null keys is kept by Hashtable's own methods.
    self->_key = key_;
    self->_value = value_;
}
ManagedObject* System_Collections_DictionaryEntry_get_Key(Entry* self, const ZentuMethod*) { return self->_key; }
void System_Collections_DictionaryEntry_set_Key_Object(Entry* self, ManagedObject* value_, const ZentuMethod*)
{
    // Changes only the entry that self points to. Entries are built from copies of a table's
    // pairs, so setting a key or value here does not reach the Hashtable it was read from.
    self->_key = value_;
}
ManagedObject* System_Collections_DictionaryEntry_get_Value(Entry* self, const ZentuMethod*) { return self->_value; }
void System_Collections_DictionaryEntry_set_Value_Object(Entry* self, ManagedObject* value_, const ZentuMethod*)
{
    self->_value = value_;
}

// Hashtable

void System_Collections_Hashtable_ctor(Hashtable* self, const ZentuMethod*)
{
    // The other methods use the table without testing it, so it has to be set before any of them
    // runs. The other constructors call this one for that reason.
    self->table = New_System_Collections_Generic_Dictionary_2_Object_Object();
}

void System_Collections_Hashtable_ctor_Int32(Hashtable* self, int32_t capacity_, const ZentuMethod*)
{
    // Checked first, so a negative capacity raises before a dictionary is made.
    CheckCapacity(capacity_);
    Call_System_Collections_Hashtable_ctor(self);
}

void System_Collections_Hashtable_ctor_System_Collections_IDictionary(Hashtable* self, ManagedObject* d_,
                                                                      const ZentuMethod*)
{
    if (d_ == nullptr)
        corlib::RaiseArgumentNull("d");
    // The table must exist before the loop, because Add works on it at once.
    Call_System_Collections_Hashtable_ctor(self);
    // The enumerator is obtained through IEnumerable but read through IDictionaryEnumerator, so
    // the source's enumerator has to implement both interfaces. Hashtable's own enumerator offers
    // the key and value apart, which avoids boxing an entry for each pair.
    ManagedObject* walk = CallInterface_System_Collections_IEnumerable_GetEnumerator(d_);
    // Add is called virtually, so a derived table's override sees each pair while it is still
    // being constructed. Add's checks apply as well: a null key, or two source keys that this
    // table finds equal, raise and end the copy.
    while (CallInterface_System_Collections_IEnumerator_MoveNext(walk))
        CallVirtual_System_Collections_Hashtable_Add_Object_Object(
            self, CallInterface_System_Collections_IDictionaryEnumerator_get_Key(walk),
            CallInterface_System_Collections_IDictionaryEnumerator_get_Value(walk));
}

int32_t System_Collections_Hashtable_get_Count(Hashtable* self, const ZentuMethod*)
{
    return Call_System_Collections_Generic_Dictionary_2_Object_Object_get_Count(self->table);
}

ManagedObject* System_Collections_Hashtable_get_Item_Object(Hashtable* self, ManagedObject* key_, const ZentuMethod*)
{
    CheckKey(key_);
    // A lookup that finds nothing leaves this null, which is the answer for an absent key. A key
    // stored with a null value gives the same result, so callers that must tell the two apart need
    // ContainsKey.
    ManagedObject* value = nullptr;
    Call_System_Collections_Generic_Dictionary_2_Object_Object_TryGetValue_TKey_TValueRef(self->table, key_, &value);
    return value;
}

void System_Collections_Hashtable_set_Item_Object_Object(Hashtable* self, ManagedObject* key_, ManagedObject* value_,
                                                         const ZentuMethod*)
{
    CheckKey(key_);
    // Unlike Add, a key already present is no error here: its value is replaced.
    Call_System_Collections_Generic_Dictionary_2_Object_Object_set_Item_TKey_TValue(self->table, key_, value_);
}

void System_Collections_Hashtable_Add_Object_Object(Hashtable* self, ManagedObject* key_, ManagedObject* value_,
                                                    const ZentuMethod*)
{
    CheckKey(key_);
    // Tested here, ahead of the dictionary's own duplicate check, so that the exception carries
    // this collection's text. The price is a second lookup for each successful Add.
    if (Call_System_Collections_Generic_Dictionary_2_Object_Object_ContainsKey_TKey(self->table, key_))
    {
        // The text is made only on the failing path, so an ordinary Add never calls the key's
        // ToString. Adding a key that prints as a twice ends the message with Key in dictionary:
        // 'a'  Key being added: 'a'.
        std::string key = TextOf(key_);
        std::string message =
            "Item has already been added. Key in dictionary: '" + key + "'  Key being added: '" + key + "'";
        corlib::RaiseArgument(nullptr, message.c_str());
    }
    Call_System_Collections_Generic_Dictionary_2_Object_Object_Add_TKey_TValue(self->table, key_, value_);
}

bool System_Collections_Hashtable_ContainsKey_Object(Hashtable* self, ManagedObject* key_, const ZentuMethod*)
{
    CheckKey(key_);
    return Call_System_Collections_Generic_Dictionary_2_Object_Object_ContainsKey_TKey(self->table, key_);
}

bool System_Collections_Hashtable_Contains_Object(Hashtable* self, ManagedObject* key_, const ZentuMethod*)
{
    // Goes through the virtual ContainsKey, so an override there governs Contains as well; the
    // null check also comes from that method.
    return CallVirtual_System_Collections_Hashtable_ContainsKey_Object(self, key_);
}

bool System_Collections_Hashtable_ContainsValue_Object(Hashtable* self, ManagedObject* value_, const ZentuMethod*)
{
    // There is no null check, unlike for keys: null is a legal value and can be searched for. This
    // walks the values rather than using the hash, so its cost grows with the table.
    return Call_System_Collections_Generic_Dictionary_2_Object_Object_ContainsValue_TValue(self->table, value_);
}

void System_Collections_Hashtable_Remove_Object(Hashtable* self, ManagedObject* key_, const ZentuMethod*)
{
    CheckKey(key_);
    // The dictionary's found-or-not result is dropped, so removing an absent key does nothing and
    // raises nothing.
    Call_System_Collections_Generic_Dictionary_2_Object_Object_Remove_TKey(self->table, key_);
}

void System_Collections_Hashtable_Clear(Hashtable* self, const ZentuMethod*)
{
    Call_System_Collections_Generic_Dictionary_2_Object_Object_Clear(self->table);
}

namespace
{

// A new ArrayList of the keys (or the values) in enumeration order.
ManagedObject* Column(Hashtable* self, bool keys)
{
    // The list is filled at the time of the call and is separate from the table: later changes to
    // either do not show in the other, and each call costs a full walk. Keys and values come from
    // the same kind of walk, so for an unchanged table the two lists match index by index.
    ArrayList* list = NewArrayList();
    auto* walk = Call_System_Collections_Generic_Dictionary_2_Object_Object_GetEnumerator(self->table);
    while (Call_System_Collections_Generic_Dictionary_2_Enumerator_Object_Object_MoveNext(walk))
    {
        System_Collections_Generic_KeyValuePair_2_Object_Object_t pair =
            Call_System_Collections_Generic_Dictionary_2_Enumerator_Object_Object_get_Current(walk);
        Call_System_Collections_ArrayList_Add_Object(list, keys ? pair.key : pair.value);
    }
    return reinterpret_cast<ManagedObject*>(list);
}

} // namespace

ManagedObject* System_Collections_Hashtable_get_Keys(Hashtable* self, const ZentuMethod*) { return Column(self, true); }
ManagedObject* System_Collections_Hashtable_get_Values(Hashtable* self, const ZentuMethod*)
{
    return Column(self, false);
}

ManagedObject* System_Collections_Hashtable_Clone(Hashtable* self, const ZentuMethod*)
{
    // The copy is a plain Hashtable, whatever class derived from it self may have. It is shallow:
    // the new table has its own dictionary but refers to the same key and value objects.
    Hashtable* copy = New_System_Collections_Hashtable();
    auto* walk = Call_System_Collections_Generic_Dictionary_2_Object_Object_GetEnumerator(self->table);
    while (Call_System_Collections_Generic_Dictionary_2_Enumerator_Object_Object_MoveNext(walk))
    {
        System_Collections_Generic_KeyValuePair_2_Object_Object_t pair =
            Call_System_Collections_Generic_Dictionary_2_Enumerator_Object_Object_get_Current(walk);
        // Pairs go straight into the inner dictionary, past Hashtable's Add. The source's keys are
        // already non-null and distinct, so its checks and the extra lookup are not needed.
        Call_System_Collections_Generic_Dictionary_2_Object_Object_Add_TKey_TValue(copy->table, pair.key, pair.value);
    }
    return reinterpret_cast<ManagedObject*>(copy);
}

void System_Collections_Hashtable_CopyTo_System_Array_Int32(Hashtable* self, System_Array_t* array_,
                                                            int32_t arrayIndex_, const ZentuMethod*)
{
    // The room is checked for the whole table before the first store, so an array that is too
    // short is left untouched.
    CheckCopyTarget(array_, arrayIndex_, Call_System_Collections_Hashtable_get_Count(self));
    int32_t at = arrayIndex_;
    auto* walk = Call_System_Collections_Generic_Dictionary_2_Object_Object_GetEnumerator(self->table);
    while (Call_System_Collections_Generic_Dictionary_2_Enumerator_Object_Object_MoveNext(walk))
    {
        System_Collections_Generic_KeyValuePair_2_Object_Object_t pair =
            Call_System_Collections_Generic_Dictionary_2_Enumerator_Object_Object_get_Current(walk);
        // SetValue takes an object, hence the box. It lets the target be an object[], which keeps
        // the boxes, or a DictionaryEntry[], which receives the unboxed values. With arrayIndex 2
        // and three pairs, slots 2, 3 and 4 are written.
        Call_System_Array_SetValue_Object_Int32(array_, BoxEntry(Entry{pair.key, pair.value}), at++);
    }
}

ManagedObject* System_Collections_Hashtable_GetEnumerator(Hashtable* self, const ZentuMethod*)
{
    return reinterpret_cast<ManagedObject*>(
        New_System_Collections_Hashtable_Enumerator_System_Collections_Hashtable(self));
}

void System_Collections_Hashtable_Enumerator_ctor_System_Collections_Hashtable(HashtableEnumerator* self,
                                                                               Hashtable* table_, const ZentuMethod*)
{
    // NotNull has to run before the next line, which reads the table's inner dictionary through
    // the same pointer.
    self->_table = zentu::gen::NotNull(table_);
    self->_inner = Call_System_Collections_Generic_Dictionary_2_Object_Object_GetEnumerator(table_->table);
    // True only while the enumerator stands on a pair: false before the first MoveNext, after the
    // last pair and after Reset. The entry, key, value and Current getters all depend on it.
    self->_on = false;
}

bool System_Collections_Hashtable_Enumerator_MoveNext(HashtableEnumerator* self, const ZentuMethod*)
{
    self->_on = Call_System_Collections_Generic_Dictionary_2_Enumerator_Object_Object_MoveNext(self->_inner);
    return self->_on;
}

void System_Collections_Hashtable_Enumerator_Reset(HashtableEnumerator* self, const ZentuMethod*)
{
    Call_System_Collections_Generic_Dictionary_2_Enumerator_Object_Object_Reset(self->_inner);
    self->_on = false;
}

Entry System_Collections_Hashtable_Enumerator_get_Entry(HashtableEnumerator* self, const ZentuMethod*)
{
    // The position is tested here because the inner enumerator's typed Current, used below, does
    // not itself refuse to answer outside the pairs.
    if (!self->_on)
        corlib::Raise(zentu::vm::ZentuExceptionNewInvalidOperation(
            "Enumeration has either not started or has already finished."));
    System_Collections_Generic_KeyValuePair_2_Object_Object_t pair =
        Call_System_Collections_Generic_Dictionary_2_Enumerator_Object_Object_get_Current(self->_inner);
    return Entry{pair.key, pair.value};
}

ManagedObject* System_Collections_Hashtable_Enumerator_get_Current(HashtableEnumerator* self, const ZentuMethod*)
{
    // Boxes a new entry on each call, so two reads at one position give different objects. The
    // position check comes from get_Entry.
    return BoxEntry(Call_System_Collections_Hashtable_Enumerator_get_Entry(self));
}

ManagedObject* System_Collections_Hashtable_Enumerator_get_Key(HashtableEnumerator* self, const ZentuMethod*)
{
    // Reads the field from the returned entry without boxing it, while still raising when there is
    // no current pair.
    return Call_System_Collections_Hashtable_Enumerator_get_Entry(self)._key;
}

ManagedObject* System_Collections_Hashtable_Enumerator_get_Value(HashtableEnumerator* self, const ZentuMethod*)
{
    return Call_System_Collections_Hashtable_Enumerator_get_Entry(self)._value;
}

// ArrayList

void System_Collections_ArrayList_ctor(ArrayList* self, const ZentuMethod*)
{
    self->list = New_System_Collections_Generic_List_1_Object();
}

void System_Collections_ArrayList_ctor_Int32(ArrayList* self, int32_t capacity_, const ZentuMethod*)
{
    // As for Hashtable, the check runs before the inner list is made.
    CheckCapacity(capacity_);
    Call_System_Collections_ArrayList_ctor(self);
}

void System_Collections_ArrayList_ctor_System_Collections_ICollection(ArrayList* self, ManagedObject* c_,
                                                                      const ZentuMethod*)
{
    if (c_ == nullptr)
        corlib::RaiseArgumentNull("c");
    // The inner list must be in place before AddRange appends to it. AddRange is called virtually,
    // so a derived list's override runs during construction.
    Call_System_Collections_ArrayList_ctor(self);
    CallVirtual_System_Collections_ArrayList_AddRange_System_Collections_ICollection(self, c_);
}

int32_t System_Collections_ArrayList_get_Count(ArrayList* self, const ZentuMethod*)
{
    return Call_System_Collections_Generic_List_1_Object_get_Count(self->list);
}

ManagedObject* System_Collections_ArrayList_get_Item_Int32(ArrayList* self, int32_t index_, const ZentuMethod*)
{
    return Call_System_Collections_Generic_List_1_Object_get_Item_Int32(self->list, index_);
}

void System_Collections_ArrayList_set_Item_Int32_Object(ArrayList* self, int32_t index_, ManagedObject* value_,
                                                        const ZentuMethod*)
{
    Call_System_Collections_Generic_List_1_Object_set_Item_Int32_T(self->list, index_, value_);
}

int32_t System_Collections_ArrayList_Add_Object(ArrayList* self, ManagedObject* value_, const ZentuMethod*)
{
    Call_System_Collections_Generic_List_1_Object_Add_T(self->list, value_);
    // The value was appended last, so its index is the new count less one: the first Add to an
    // empty list returns 0.
    return Call_System_Collections_Generic_List_1_Object_get_Count(self->list) - 1;
}

void System_Collections_ArrayList_AddRange_System_Collections_ICollection(ArrayList* self, ManagedObject* c_,
                                                                          const ZentuMethod*)
{
    if (c_ == nullptr)
        corlib::RaiseArgumentNull("c");
    // An array is walked by index; so is the list itself, up to its count before the call.
    if (c_ == reinterpret_cast<ManagedObject*>(self))
    {
        // The count is read once, before anything is added. Testing against the live count would
        // never end, since each pass adds an element. With [a, b], n is 2 and the list becomes [a,
        // b, a, b].
        int32_t n = Call_System_Collections_ArrayList_get_Count(self);
        for (int32_t i = 0; i < n; ++i)
            Call_System_Collections_Generic_List_1_Object_Add_T(
                self->list, Call_System_Collections_Generic_List_1_Object_get_Item_Int32(self->list, i));
        return;
    }
    // GetValue returns each element as an object, so an array of a value type such as int[] is
    // accepted and its elements arrive boxed.
    if (System_Array_t* array = IsInst_System_Array(c_))
    {
        int32_t n = Call_System_Array_get_Length(array);
        for (int32_t i = 0; i < n; ++i)
            Call_System_Collections_Generic_List_1_Object_Add_T(self->list, Call_System_Array_GetValue_Int32(array, i));
        return;
    }
    // Any other collection is walked by its own enumerator, with elements added as they are read.
    // If the walk raises part way, those already added stay in the list. A Hashtable passed here
    // contributes boxed DictionaryEntry objects.
    ManagedObject* walk = CallInterface_System_Collections_IEnumerable_GetEnumerator(c_);
    while (CallInterface_System_Collections_IEnumerator_MoveNext(walk))
        Call_System_Collections_Generic_List_1_Object_Add_T(
            self->list, CallInterface_System_Collections_IEnumerator_get_Current(walk));
}

bool System_Collections_ArrayList_Contains_Object(ArrayList* self, ManagedObject* value_, const ZentuMethod*)
{
    return Call_System_Collections_Generic_List_1_Object_Contains_T(self->list, value_);
}

void System_Collections_ArrayList_Clear(ArrayList* self, const ZentuMethod*)
{
    Call_System_Collections_Generic_List_1_Object_Clear(self->list);
}

int32_t System_Collections_ArrayList_IndexOf_Object(ArrayList* self, ManagedObject* value_, const ZentuMethod*)
{
    return Call_System_Collections_Generic_List_1_Object_IndexOf_T(self->list, value_);
}

void System_Collections_ArrayList_Insert_Int32_Object(ArrayList* self, int32_t index_, ManagedObject* value_,
                                                      const ZentuMethod*)
{
    Call_System_Collections_Generic_List_1_Object_Insert_Int32_T(self->list, index_, value_);
}

void System_Collections_ArrayList_Remove_Object(ArrayList* self, ManagedObject* value_, const ZentuMethod*)
{
    // Removes the first equal element. The result is dropped, so a value that is not in the list
    // is silently ignored.
    Call_System_Collections_Generic_List_1_Object_Remove_T(self->list, value_);
}

void System_Collections_ArrayList_RemoveAt_Int32(ArrayList* self, int32_t index_, const ZentuMethod*)
{
    Call_System_Collections_Generic_List_1_Object_RemoveAt_Int32(self->list, index_);
}

void System_Collections_ArrayList_RemoveRange_Int32_Int32(ArrayList* self, int32_t index_, int32_t count_,
                                                          const ZentuMethod*)
{
    if (index_ < 0 || count_ < 0)
        corlib::RaiseOutOfRange(index_ < 0 ? "index" : "count", "Non-negative number required.");
    // The sum is made in 64 bits because two large int32 values could overflow and slip past the
    // test. An index equal to the count is allowed when nothing is to be removed. Both checks
    // precede the loop, so a bad range removes nothing.
    if (static_cast<int64_t>(index_) + count_ > Call_System_Collections_ArrayList_get_Count(self))
        corlib::RaiseArgument(nullptr, "Offset and length were out of bounds for the array or count is greater than "
                                       "the number of elements from index to the end of the source collection.");
    // The index stays fixed because each removal shifts the later elements down by one. Removing 2
    // at index 1 from [a, b, c, d] takes b, then c, which has moved to index 1, and leaves [a, d].
    // Advancing the index would skip elements.
    for (int32_t i = 0; i < count_; ++i)
        Call_System_Collections_Generic_List_1_Object_RemoveAt_Int32(self->list, index_);
}

void System_Collections_ArrayList_Reverse(ArrayList* self, const ZentuMethod*)
{
    int32_t n = Call_System_Collections_ArrayList_get_Count(self);
    // The two indexes move towards each other and stop when they meet, so a middle element stays
    // put: for five elements, 0 and 4 are swapped, then 1 and 3. For an empty list j starts at -1
    // and the loop does not run.
    for (int32_t i = 0, j = n - 1; i < j; ++i, --j)
    {
        ManagedObject* a = Call_System_Collections_Generic_List_1_Object_get_Item_Int32(self->list, i);
        ManagedObject* b = Call_System_Collections_Generic_List_1_Object_get_Item_Int32(self->list, j);
        Call_System_Collections_Generic_List_1_Object_set_Item_Int32_T(self->list, i, b);
        Call_System_Collections_Generic_List_1_Object_set_Item_Int32_T(self->list, j, a);
    }
}

void System_Collections_ArrayList_Sort(ArrayList* self, const ZentuMethod*)
{
    // Sorting is done on a copy, so if a comparison raises, the list keeps its old order. Only a
    // finished sort is written back, slot by slot, with the count unchanged.
    ManagedArray* items = Call_System_Collections_ArrayList_ToArray(self);
    Call_System_Array_Sort_System_Array(AsArray(items));
    for (int32_t i = 0; i < static_cast<int32_t>(items->length); ++i)
        Call_System_Collections_Generic_List_1_Object_set_Item_Int32_T(
            self->list, i,
            *static_cast<ManagedObject**>(zentu::vm::ZentuArrayGetElementAddress(items, sizeof(void*), i)));
}

ManagedArray* System_Collections_ArrayList_ToArray(ArrayList* self, const ZentuMethod*)
{
    // A new array of exactly the current count, sharing the element references; writing to its
    // slots does not alter the list.
    ManagedArray* items = NewObjectArray(Call_System_Collections_ArrayList_get_Count(self));
    Call_System_Collections_Generic_List_1_Object_CopyTo_TArray_Int32(self->list, items, 0);
    return items;
}

ManagedObject* System_Collections_ArrayList_Clone(ArrayList* self, const ZentuMethod*)
{
    ArrayList* copy = NewArrayList();
    // The source is neither the copy itself nor an array, so AddRange reads it through its
    // enumerator. The elements are shared, not cloned, and the result is a plain ArrayList.
    Call_System_Collections_ArrayList_AddRange_System_Collections_ICollection(copy,
                                                                              reinterpret_cast<ManagedObject*>(self));
    return reinterpret_cast<ManagedObject*>(copy);
}

void System_Collections_ArrayList_CopyTo_System_Array_Int32(ArrayList* self, System_Array_t* array_,
                                                            int32_t arrayIndex_, const ZentuMethod*)
{
    int32_t n = Call_System_Collections_ArrayList_get_Count(self);
    CheckCopyTarget(array_, arrayIndex_, n);
    // Goes through a temporary object[] so that Array.Copy can do the element conversion, such as
    // unboxing into an int[]. The count read above serves both the room check and the copy.
    Call_System_Array_Copy_System_Array_Int32_System_Array_Int32_Int32(
        AsArray(Call_System_Collections_ArrayList_ToArray(self)), 0, array_, arrayIndex_, n);
}

ManagedObject* System_Collections_ArrayList_GetEnumerator(ArrayList* self, const ZentuMethod*)
{
    return reinterpret_cast<ManagedObject*>(
        New_System_Collections_ArrayList_Enumerator_System_Collections_ArrayList(self));
}

void System_Collections_ArrayList_Enumerator_ctor_System_Collections_ArrayList(ArrayListEnumerator* self,
                                                                               ArrayList* list_, const ZentuMethod*)
{
    self->_list = zentu::gen::NotNull(list_);
    self->_inner = Call_System_Collections_Generic_List_1_Object_GetEnumerator(list_->list);
}

bool System_Collections_ArrayList_Enumerator_MoveNext(ArrayListEnumerator* self, const ZentuMethod*)
{
    return Call_System_Collections_Generic_List_1_Enumerator_Object_MoveNext(self->_inner);
}

void System_Collections_ArrayList_Enumerator_Reset(ArrayListEnumerator* self, const ZentuMethod*)
{
    Call_System_Collections_Generic_List_1_Enumerator_Object_Reset(self->_inner);
}

ManagedObject* System_Collections_ArrayList_Enumerator_get_Current(ArrayListEnumerator* self, const ZentuMethod*)
{
    // Uses the untyped IEnumerator Current, which checks the position itself, so this enumerator
    // needs no flag like the one Hashtable's keeps.
    return Call_System_Collections_Generic_List_1_Enumerator_Object_System_Collections_IEnumerator_get_Current(
        self->_inner);
}

// Stack

void System_Collections_Stack_ctor(ObjectStack* self, const ZentuMethod*)
{
    // The end of the list is the top of the stack, so a push or pop does not shift the other
    // elements.
    self->list = New_System_Collections_Generic_List_1_Object();
}

int32_t System_Collections_Stack_get_Count(ObjectStack* self, const ZentuMethod*)
{
    return Call_System_Collections_Generic_List_1_Object_get_Count(self->list);
}

void System_Collections_Stack_Push_Object(ObjectStack* self, ManagedObject* obj_, const ZentuMethod*)
{
    Call_System_Collections_Generic_List_1_Object_Add_T(self->list, obj_);
}

ManagedObject* System_Collections_Stack_Peek(ObjectStack* self, const ZentuMethod*)
{
    const int32_t count = Call_System_Collections_Generic_List_1_Object_get_Count(self->list);
    // Without this test an empty stack would ask the list for index -1 and report a bad index
    // instead of an empty stack.
    if (count == 0)
        corlib::Raise(zentu::vm::ZentuExceptionNewInvalidOperation("Stack empty."));
    return Call_System_Collections_Generic_List_1_Object_get_Item_Int32(self->list, count - 1);
}

ManagedObject* System_Collections_Stack_Pop(ObjectStack* self, const ZentuMethod*)
{
    // Peek comes first: on an empty stack it raises before anything is removed. It also fetches
    // the result while it is still in the list. With three elements, index 2 is read and then
    // removed.
    ManagedObject* top = CallVirtual_System_Collections_Stack_Peek(self);
    Call_System_Collections_Generic_List_1_Object_RemoveAt_Int32(
        self->list, Call_System_Collections_Generic_List_1_Object_get_Count(self->list) - 1);
    return top;
}

void System_Collections_Stack_Clear(ObjectStack* self, const ZentuMethod*)
{
    Call_System_Collections_Generic_List_1_Object_Clear(self->list);
}
