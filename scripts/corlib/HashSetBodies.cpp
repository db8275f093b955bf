// The class library's own instances of HashSet<T>: the shared reference form (Object) and Int32.
#include "scripts/corlib/HashSetBodies.h"

ZENTU_HASH_SET_BODIES(Object, zentu::vm::ManagedObject*)
ZENTU_HASH_SET_BODIES(Int32, int32_t)
