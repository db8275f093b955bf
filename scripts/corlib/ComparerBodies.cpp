// The class library's own instances of the default comparers: the shared reference form (Object) and Int32.
#include "scripts/corlib/ComparerBodies.h"

ZENTU_COMPARER_BODIES(Object, zentu::vm::ManagedObject*)
ZENTU_COMPARER_BODIES(Int32, int32_t)
