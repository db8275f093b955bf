// Structural hashing and equality of types and argument lists, and the inflation of generic methods.
#pragma once

#include <cstddef>
#include <cstdint>

namespace zentu::vm {

struct ZentuType;
struct ZentuGenericInst;
struct ZentuGenericMethod;
struct ZentuMethod;

size_t ZentuTypeHash(const ZentuType* type);
bool ZentuTypeEquals(const ZentuType* a, const ZentuType* b);
size_t ZentuGenericInstHash(const ZentuGenericInst* inst);
bool ZentuGenericInstEquals(const ZentuGenericInst* a, const ZentuGenericInst* b);
bool ZentuTypeIsReference(const ZentuType* type);
// The inflated method record of a generic method instance, made once.
const ZentuMethod* ZentuGenericMethodGetMethod(const ZentuGenericMethod* genericMethod);

} // namespace zentu::vm
