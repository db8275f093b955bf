// Bodies of System.Reflection.Missing and System.DBNull: each static constructor makes the class's one
// instance and keeps it in the static field "Value".
#include "mscorlib.gen.h"
#include "libzentu/vm/Class.h"

using namespace zentu::gen;
using zentu::vm::ManagedClass;
using zentu::vm::ManagedString;
using zentu::vm::ZentuMethod;

void System_Reflection_Missing_ctor(System_Reflection_Missing_t*, const ZentuMethod*) {}

void System_Reflection_Missing_cctor(const ZentuMethod*)
{
    ManagedClass* klass = zentu::vm::ZentuTypeFromIndex(kType_System_Reflection_Missing);
    auto* value = reinterpret_cast<System_Reflection_Missing_t*>(zentu::vm::ZentuObjectNew(klass));
    System_Reflection_Missing_ctor(value, zentu::vm::ZentuMethodFromToken(kToken_System_Reflection_Missing_ctor));
    static_cast<System_Reflection_Missing_StaticFields*>(klass->staticFields)->Value = value;
}

void System_DBNull_ctor(System_DBNull_t*, const ZentuMethod*) {}

void System_DBNull_cctor(const ZentuMethod*)
{
    ManagedClass* klass = zentu::vm::ZentuTypeFromIndex(kType_System_DBNull);
    auto* value = reinterpret_cast<System_DBNull_t*>(zentu::vm::ZentuObjectNew(klass));
    System_DBNull_ctor(value, zentu::vm::ZentuMethodFromToken(kToken_System_DBNull_ctor));
    static_cast<System_DBNull_StaticFields*>(klass->staticFields)->Value = value;
}

ManagedString* System_DBNull_ToString(System_DBNull_t*, const ZentuMethod*) { return zentu::vm::ZentuStringNewSize(0); }
