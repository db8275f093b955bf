// Script method filters.
#include "Runtime/Mono/ScriptingMethodFilter.h"

bool MethodFilterIsSet(int filter)
{
    return (filter & (kMethodFilterNoStatic | kMethodFilterNoInstance | kMethodFilterNoArguments)) != 0;
}

bool MethodMatchesFilter(int filter, bool isInstance, int parameterCount)
{
    if ((filter & kMethodFilterNoInstance) && isInstance)
        return false;
    if ((filter & kMethodFilterNoStatic) && !isInstance)
        return false;
    if ((filter & kMethodFilterNoArguments) && parameterCount > 0)
        return false;
    return true;
}
