// LitJson.JsonData, the JSON object model: a value of one JsonType; objects keep their members in
// insertion order (names in `keys`, values in `values`), arrays their elements in `values`. Reading
// and writing text goes through nlohmann's ordered JSON (JsonSupport.h).
#include <string>

#include "mscorlib.Collections.gen.h"
#include "mscorlib.System.gen.h"
#include "libzentu/vm/Exception.h"
#include "scripts/corlib/JsonSupport.h"
#include "scripts/corlib/Raising.h"

using zentu::vm::ManagedString;
using zentu::vm::ZentuMethod;
using Data = LitJson_JsonData_t;
using ObjectList = System_Collections_Generic_List_1_Object_t;
using namespace zentu::corlib::json;

namespace
{

// Being noreturn, this lets the Ensure functions end on the footing that the type check held.
[[noreturn]] void RaiseInvalidOperation(const char* message)
{
    zentu::vm::ZentuRaiseException(zentu::vm::ZentuExceptionNewInvalidOperation(message));
}
[[noreturn]] void RaiseInvalidCast(const char* message)
{
    zentu::vm::ZentuRaiseException(zentu::vm::ZentuExceptionNewInvalidCast(message));
}

int32_t Count(ObjectList* list) { return Call_System_Collections_Generic_List_1_Object_get_Count(list); }

// The one place that sets up a value's state. It wipes the old contents without converting them
// and makes fresh lists to fit the type. Other code counts on the result: an object has both
// `keys` and `values`, an array has `values` and a null `keys`, and other types have neither.
void Reset(Data* self, int32_t type)
{
    self->type = type;
    self->boolValue = false;
    self->longValue = 0;
    self->doubleValue = 0;
    self->stringValue = nullptr;
    self->keys = nullptr;
    self->values = nullptr;
    if (type == kObject)
        self->keys = New_System_Collections_Generic_List_1_Object();
    if (type == kObject || type == kArray)
        self->values = New_System_Collections_Generic_List_1_Object();
}

// An empty value becomes an object on first use as one.
void EnsureObject(Data* self)
{
    // Only kNone is converted. From then on the value is an object, and a later use as an array
    // raises.
    if (self->type == kNone)
        Reset(self, kObject);
    if (self->type != kObject)
        RaiseInvalidOperation("Instance of JsonData is not a dictionary");
}
void EnsureArray(Data* self)
{
    if (self->type == kNone)
        Reset(self, kArray);
    if (self->type != kArray)
        RaiseInvalidOperation("Instance of JsonData is not a list");
}
// Unlike EnsureObject and EnsureArray, this converts nothing: an empty value has no lists yet and
// raises here. Count and index access need the check because `values` is null for types that are
// not collections.
void EnsureCollection(Data* self)
{
    if (self->type != kObject && self->type != kArray)
        RaiseInvalidOperation("Instance of JsonData is not a collection");
}

// Compares UTF-16 code units, so case counts and no culture rules apply. The lengths must match
// first, because compare reads a->length units from both strings. Neither may be null.
bool SameText(ManagedString* a, ManagedString* b)
{
    return a->length == b->length &&
           std::char_traits<char16_t>::compare(a->chars, b->chars, static_cast<size_t>(a->length)) == 0;
}

// A linear search, so access by name takes time in proportion to the number of members. It gives
// the position shared by `keys` and `values`, or -1. The value must already be an object, since
// `keys` is null otherwise.
int32_t IndexOfKey(Data* self, ManagedString* key)
{
    if (key == nullptr)
        corlib::RaiseArgumentNull("key");
    for (int32_t i = 0; i < Count(self->keys); ++i)
        if (SameText(reinterpret_cast<ManagedString*>(
                         Call_System_Collections_Generic_List_1_Object_get_Item_Int32(self->keys, i)),
                     key))
            return i;
    return -1;
}

// With three elements, 0 to 2 pass and 3 raises. `values` must exist, so callers check the type
// first.
void CheckIndex(Data* self, int32_t index)
{
    if (index < 0 || index >= Count(self->values))
        corlib::RaiseOutOfRange(
            "index", "Index was out of range. Must be non-negative and less than the size of the collection.");
}

} // namespace

void LitJson_JsonData_ctor(Data* self, const ZentuMethod*) { Reset(self, kNone); }
void LitJson_JsonData_ctor_Boolean(Data* self, bool boolean_, const ZentuMethod*)
{
    Reset(self, kBoolean);
    self->boolValue = boolean_;
}
void LitJson_JsonData_ctor_Int32(Data* self, int32_t number_, const ZentuMethod*)
{
    Reset(self, kInt);
    // An int shares the 64-bit `longValue` with a long, and `type` alone tells them apart.
    self->longValue = number_;
}
void LitJson_JsonData_ctor_Int64(Data* self, int64_t number_, const ZentuMethod*)
{
    Reset(self, kLong);
    self->longValue = number_;
}
void LitJson_JsonData_ctor_Double(Data* self, double number_, const ZentuMethod*)
{
    Reset(self, kDouble);
    self->doubleValue = number_;
}
void LitJson_JsonData_ctor_String(Data* self, ManagedString* str_, const ZentuMethod*)
{
    Reset(self, kString);
    // A null string is kept: the type is still kString, and the value is written as JSON null.
    self->stringValue = str_;
}

int32_t LitJson_JsonData_get_Count(Data* self, const ZentuMethod*)
{
    EnsureCollection(self);
    return Count(self->values);
}
// These tests compare the type tag only. They neither convert an empty value nor raise.
bool LitJson_JsonData_get_IsArray(Data* self, const ZentuMethod*) { return self->type == kArray; }
bool LitJson_JsonData_get_IsObject(Data* self, const ZentuMethod*) { return self->type == kObject; }
bool LitJson_JsonData_get_IsString(Data* self, const ZentuMethod*) { return self->type == kString; }
bool LitJson_JsonData_get_IsInt(Data* self, const ZentuMethod*) { return self->type == kInt; }
bool LitJson_JsonData_get_IsLong(Data* self, const ZentuMethod*) { return self->type == kLong; }
bool LitJson_JsonData_get_IsDouble(Data* self, const ZentuMethod*) { return self->type == kDouble; }
bool LitJson_JsonData_get_IsBoolean(Data* self, const ZentuMethod*) { return self->type == kBoolean; }
int32_t LitJson_JsonData_GetJsonType(Data* self, const ZentuMethod*) { return self->type; }
void LitJson_JsonData_SetJsonType_LitJson_JsonType(Data* self, int32_t type_, const ZentuMethod*)
{
    // This must return before Reset, which would otherwise empty a filled object or array that is
    // set to the type it already has.
    if (type_ == self->type)
        return;
    if (type_ < kNone || type_ > kBoolean)
        corlib::RaiseArgument("type", "The value is not a JsonType.");
    Reset(self, type_);
}

Data* LitJson_JsonData_get_Item_String(Data* self, ManagedString* prop_name_, const ZentuMethod*)
{
    // Even a read turns an empty value into an object. The search then fails and raises, but the
    // change of type stays.
    EnsureObject(self);
    const int32_t i = IndexOfKey(self, prop_name_);
    if (i < 0)
        corlib::Raise(zentu::vm::ZentuExceptionFromNameMessage(nullptr, "System.Collections.Generic",
                                                               "KeyNotFoundException",
                                                               "The given key was not present in the dictionary."));
    return reinterpret_cast<Data*>(Call_System_Collections_Generic_List_1_Object_get_Item_Int32(self->values, i));
}
void LitJson_JsonData_set_Item_String_LitJson_JsonData(Data* self, ManagedString* prop_name_, Data* value_,
                                                       const ZentuMethod*)
{
    EnsureObject(self);
    const int32_t i = IndexOfKey(self, prop_name_);
    if (i >= 0)
    {
        // An existing name keeps its place in the order and only its value is replaced.
        Call_System_Collections_Generic_List_1_Object_set_Item_Int32_T(self->values, i, value_);
        return;
    }
    // A new name goes to the end of both lists. The two adds belong together: entry i of `keys`
    // names entry i of `values`.
    Call_System_Collections_Generic_List_1_Object_Add_T(self->keys,
                                                        reinterpret_cast<zentu::vm::ManagedObject*>(prop_name_));
    Call_System_Collections_Generic_List_1_Object_Add_T(self->values, value_);
}
Data* LitJson_JsonData_get_Item_Int32(Data* self, int32_t index_, const ZentuMethod*)
{
    // Positions work on objects too, and give the member's value by insertion order.
    EnsureCollection(self);
    CheckIndex(self, index_);
    return reinterpret_cast<Data*>(Call_System_Collections_Generic_List_1_Object_get_Item_Int32(self->values, index_));
}
void LitJson_JsonData_set_Item_Int32_LitJson_JsonData(Data* self, int32_t index_, Data* value_, const ZentuMethod*)
{
    if (self->type == kNone)
        EnsureArray(self);
    EnsureCollection(self);
    CheckIndex(self, index_);
    // This replaces an existing element and does not lengthen the list; Add appends. On an object,
    // the member at that position keeps its name.
    Call_System_Collections_Generic_List_1_Object_set_Item_Int32_T(self->values, index_, value_);
}
bool LitJson_JsonData_ContainsKey_String(Data* self, ManagedString* key_, const ZentuMethod*)
{
    // The type test comes first because `keys` is null for anything but an object. A non-object
    // therefore gives false even for a null key, while an object raises for one.
    return self->type == kObject && IndexOfKey(self, key_) >= 0;
}
zentu::vm::ManagedArray* LitJson_JsonData_GetKeys(Data* self, const ZentuMethod*)
{
    EnsureObject(self);
    const int32_t count = Count(self->keys);
    // The names go into a new array, so later changes to the members do not alter one already
    // handed out.
    zentu::vm::ManagedArray* keys =
        zentu::vm::ZentuArrayNewFromElementClass(zentu::vm::ZentuTypeFromIndex(zentu::gen::kType_System_String), count);
    for (int32_t i = 0; i < count; ++i)
        *static_cast<zentu::vm::ManagedObject**>(zentu::vm::ZentuArrayGetElementAddress(keys, sizeof(void*), i)) =
            Call_System_Collections_Generic_List_1_Object_get_Item_Int32(self->keys, i);
    return keys;
}
int32_t LitJson_JsonData_Add_LitJson_JsonData(Data* self, Data* value_, const ZentuMethod*)
{
    EnsureArray(self);
    Call_System_Collections_Generic_List_1_Object_Add_T(self->values, value_);
    // The index of the new element: 0 for the first one added.
    return Count(self->values) - 1;
}
// Empties the lists but keeps the type. A value that is not a collection has no lists and keeps
// what it holds.
void LitJson_JsonData_Clear(Data* self, const ZentuMethod*)
{
    if (self->keys)
        Call_System_Collections_Generic_List_1_Object_Clear(self->keys);
    if (self->values)
        Call_System_Collections_Generic_List_1_Object_Clear(self->values);
}
bool LitJson_JsonData_Remove_String(Data* self, ManagedString* key_, const ZentuMethod*)
{
    EnsureObject(self);
    const int32_t i = IndexOfKey(self, key_);
    if (i < 0)
        return false;
    // Both lists drop the same position, so later members move down by one in each and the pairs
    // still match.
    Call_System_Collections_Generic_List_1_Object_RemoveAt_Int32(self->keys, i);
    Call_System_Collections_Generic_List_1_Object_RemoveAt_Int32(self->values, i);
    return true;
}

bool LitJson_JsonData_GetBoolean(Data* self, const ZentuMethod*)
{
    if (self->type != kBoolean)
        RaiseInvalidCast("Instance of JsonData doesn't hold a boolean");
    return self->boolValue;
}
int32_t LitJson_JsonData_GetInt(Data* self, const ZentuMethod*)
{
    // A long is refused even when its number would fit in 32 bits.
    if (self->type != kInt)
        RaiseInvalidCast("Instance of JsonData doesn't hold an int");
    return static_cast<int32_t>(self->longValue);
}
int64_t LitJson_JsonData_GetLong(Data* self, const ZentuMethod*)
{
    // An int is accepted as well, since its number sits in the same field and widening loses
    // nothing.
    if (self->type != kLong && self->type != kInt)
        RaiseInvalidCast("Instance of JsonData doesn't hold a long");
    return self->longValue;
}
double LitJson_JsonData_GetDouble(Data* self, const ZentuMethod*)
{
    // Whole numbers are not converted: parsed text 1.0 can be read here, but 1 is an int and
    // raises.
    if (self->type != kDouble)
        RaiseInvalidCast("Instance of JsonData doesn't hold a double");
    return self->doubleValue;
}
ManagedString* LitJson_JsonData_GetString(Data* self, const ZentuMethod*)
{
    if (self->type != kString)
        RaiseInvalidCast("Instance of JsonData doesn't hold a string");
    return self->stringValue;
}

// An indent of -1 puts the text on one line, while 4 below gives indented lines. An empty value is
// written as null.
ManagedString* LitJson_JsonData_ToJson(Data* self, const ZentuMethod*) { return WriteText(self, -1); }
ManagedString* LitJson_JsonData_ToPrettyJson(Data* self, const ZentuMethod*) { return WriteText(self, 4); }

// A string its text, numbers and booleans as their ToString gives them, collections a fixed name.
ManagedString* LitJson_JsonData_ToString(Data* self, const ZentuMethod*)
{
    switch (self->type)
    {
    case kString:
        return self->stringValue;
    case kInt:
    case kLong:
        return zentu::vm::ZentuStringNewFromCString(std::to_string(self->longValue).c_str());
    case kDouble:
    {
        // The wrapper lets the class library's own double formatting do the work.
        System_Double_t value{self->doubleValue};
        return Call_System_Double_ToString(&value);
    }
    case kBoolean:
        return zentu::vm::ZentuStringNewFromCString(self->boolValue ? "True" : "False");
    case kObject:
        return zentu::vm::ZentuStringNewFromCString("JsonData object");
    case kArray:
        return zentu::vm::ZentuStringNewFromCString("JsonData array");
    default:
        return zentu::vm::ZentuStringNewFromCString("Uninitialized JsonData");
    }
}

// Values of one kind that hold the same, member by member and element by element.
bool LitJson_JsonData_Equals_LitJson_JsonData(Data* self, Data* x_, const ZentuMethod*)
{
    if (x_ == nullptr)
        return false;
    // The tags must match first: int 5 and long 5 differ here, although both become the same
    // native number.
    if (x_->type != self->type)
        return false;
    // Compares whole native trees. In ordered JSON the order of members counts, so the same
    // members added in another order are not equal. Nesting past the depth limit raises.
    return ToNative(self) == ToNative(x_);
}
