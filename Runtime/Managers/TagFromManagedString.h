// The tag number of a tag name given by script code: the script API's tag comparisons, setter and searches.
#pragma once

// An undefined tag raises the script exception "Tag: %s is not defined!"; does not return then.
int TagFromManagedString(void* managedString);
