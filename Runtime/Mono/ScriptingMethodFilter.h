// Bit filters that the scripting bridge's method lookups apply to script methods.
#pragma once

enum MethodFilter : int
{
    kMethodFilterNoStatic = 1,
    kMethodFilterNoInstance = 2,
    kMethodFilterNoArguments = 4,       // leave out methods that take parameters
    kMethodFilterNoBaseClassSearch = 8, // read by the lookups themselves
};

// True when any of the first three bits is set; the lookups call MethodMatchesFilter only then.
bool MethodFilterIsSet(int filter);
bool MethodMatchesFilter(int filter, bool isInstance, int parameterCount);
