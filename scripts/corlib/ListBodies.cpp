// The class library's own instances of List<T>: the shared reference form (Object) and Int32.
#include "scripts/corlib/ListBodies.h"

ZENTU_LIST_BODIES(Object, zentu::vm::ManagedObject*)
ZENTU_LIST_BODIES(Int32, int32_t)
