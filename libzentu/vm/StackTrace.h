// Managed stack traces: native return addresses mapped to methods through the symbol map file
// ("SymbolMap-64") or the sorted table of method start addresses.
#pragma once

#include <cstddef>
#include <cstdint>
#include <vector>

namespace zentu::vm
{

struct ZentuImage;
struct ZentuMethod;

struct ZentuMethodPointerPair
{
    uintptr_t start;
    int32_t methodDefinitionIndex;
};

// Copies and sorts the pairs, replacing any previous table. Not synchronised with lookups: call it
// before managed code runs (the runtime builds it from the code-address list on first use).
void ZentuMethodPointerTableBuild(const std::vector<ZentuMethodPointerPair>& pairs);
// The method whose code holds the address; null for an address no method is known to hold.
const ZentuMethod* ZentuMethodFromReturnAddress(uintptr_t address);

// Tests only: use these bytes as the symbol map (copied) with this slide; null data drops the map.
// The same checks as for the file apply.
void ZentuSymbolMapSetForTests(const uint8_t* data, size_t size, uintptr_t slide);
// The ranges of the map in use that passed the checks.
int32_t ZentuSymbolMapGetRangeCount();

void ZentuStackTraceThreadInit();
void ZentuStackTraceThreadCleanup();
// The calling thread's buffer, refilled: outermost frame first, innermost last; overwritten by the
// next capture on the same thread.
const std::vector<const ZentuMethod*>& ZentuStackTraceCapture();

// The image of the innermost managed caller, skipping System.Type and System.Reflection.Assembly; the
// core library's image when there is none.
const ZentuImage* ZentuGetCallingImage();

} // namespace zentu::vm
