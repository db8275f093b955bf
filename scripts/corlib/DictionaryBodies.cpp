// The class library's own instances of Dictionary<TKey, TValue> and its companions: the shared reference
// form (Object) and Int32 in each position.
#include "scripts/corlib/DictionaryBodies.h"

using ObjectRef = zentu::vm::ManagedObject*;

ZENTU_DICTIONARY_BODIES(Object_Object, ObjectRef, ObjectRef)
ZENTU_DICTIONARY_BODIES(Object_Int32, ObjectRef, int32_t)
ZENTU_DICTIONARY_BODIES(Int32_Object, int32_t, ObjectRef)
ZENTU_DICTIONARY_BODIES(Int32_Int32, int32_t, int32_t)
