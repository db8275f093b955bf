// Tag names from script code to tag numbers.
#include "Runtime/Managers/TagFromManagedString.h"

#include "Runtime/BaseClasses/ScriptingBridge.h"
#include "Runtime/Managers/TagRegistry.h"

int TagFromManagedString(void* managedString)
{
    const std::string name = ScriptingStringToUTF8(managedString);
    const int tag = StringToTag(name);
    if (tag == -1)
        RaiseVornaException("Tag: %s is not defined!", name.c_str());
    return tag;
}
