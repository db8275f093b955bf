// The class library's own instances of the array interface bodies and Array.InternalEnumerator<T>: the
// shared reference form (Object) and Int32.
#include "scripts/corlib/ArrayInterfaceBodies.h"

ZENTU_ARRAY_INTERFACE_BODIES(Object, zentu::vm::ManagedObject*)
ZENTU_ARRAY_INTERFACE_BODIES(Int32, int32_t)
