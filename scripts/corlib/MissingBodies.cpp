// Bodies of System.Reflection.Missing and System.DBNull: each static constructor makes the class's one
// instance and keeps it in the static field "Value".
#include "mscorlib.Reflection.gen.h"

using zentu::vm::ManagedString;
using zentu::vm::ZentuMethod;

void System_Reflection_Missing_ctor(System_Reflection_Missing_t*, const ZentuMethod*) {}

void System_Reflection_Missing_cctor(const ZentuMethod*)
{
    Statics_System_Reflection_Missing()->Value = New_System_Reflection_Missing();
}

void System_DBNull_ctor(System_DBNull_t*, const ZentuMethod*) {}

void System_DBNull_cctor(const ZentuMethod*) { Statics_System_DBNull()->Value = New_System_DBNull(); }

ManagedString* System_DBNull_ToString(System_DBNull_t*, const ZentuMethod*) { return zentu::vm::ZentuStringNewSize(0); }
