// The class library's own instances of Stack<T> and Queue<T>: the shared reference form (Object) and Int32.
#include "scripts/corlib/StackQueueBodies.h"

ZENTU_STACK_BODIES(Object, zentu::vm::ManagedObject*)
ZENTU_STACK_BODIES(Int32, int32_t)
ZENTU_QUEUE_BODIES(Object, zentu::vm::ManagedObject*)
ZENTU_QUEUE_BODIES(Int32, int32_t)
