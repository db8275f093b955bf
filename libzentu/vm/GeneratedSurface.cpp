// The out-of-line parts of the generated call surface.
#include "libzentu/vm/GeneratedSurface.h"

#include "libzentu/vm/Exception.h"

namespace zentu::vm
{

void ZentuRaiseInvalidCast(ManagedObject* object, ManagedClass* target)
{
    ZentuRaiseException(
        ZentuExceptionNewInvalidCast(ZentuExceptionFormatInvalidCastMessage(object->klass, target).c_str()));
}

} // namespace zentu::vm
