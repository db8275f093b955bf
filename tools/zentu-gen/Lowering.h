// Adds the members that the declaration language implies, before names are resolved.
#pragma once

#include "tools/zentu-gen/Declarations.h"

namespace zentu::gen
{

// Enum value__ and literal fields, delegate .ctor and Invoke, property and event accessors, and the
// nested class of each iterator method; for the type and its nested types.
void LowerImpliedMembers(TypeDecl& type);

} // namespace zentu::gen
