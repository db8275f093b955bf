// The metadata cache: turns indexes of the metadata file and of the registration tables into runtime
// records, once each, and keeps them for the life of the process.
#pragma once

#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

#include "libzentu/vm/GeneratedCode.h"
#include "libzentu/vm/MetadataFormat.h"
#include "libzentu/vm/Registration.h"

namespace zentu::vm
{

class MetadataFile;
struct ZentuField;
struct ZentuParameter;
struct ZentuMethod;

// An image of the file, as start-up builds it: the name, then the four words behind it in the record.
struct ZentuImage
{
    const char* name;
    int32_t assemblyIndex;
    int32_t typeStart;
    uint32_t typeCount;
    int32_t token; // the definition's metadata token, carried for callers; the runtime does not read it
    // The name table of the image's top-level types; null until first used (built under the image lock).
    mutable void* nameToClassTable;
};

// A generic method instance: its definition and the argument lists of its class and of itself.
struct ZentuGenericMethod
{
    const ZentuMethod* methodDefinition;
    ZentuGenericContext context;
};

// One entry of the code-address list for managed stack traces.
struct ZentuCodeAddress
{
    ZentuMethodPointer pointer;
    int32_t methodDefinitionIndex;
};

// The metadata memory pools: main (first region 512 KiB), generic classes and generic methods (16 KiB).
void ZentuMetadataPoolsCreate();
void* ZentuMetadataMalloc(size_t size);
void* ZentuMetadataCalloc(size_t count, size_t size);
void* ZentuMetadataGenericClassCalloc(size_t size);
void* ZentuMetadataGenericMethodCalloc(size_t size);

// Maps "Metadata/<name>" under the data directory, read-only and whole; null when it cannot.
void* ZentuMapMetadataFile(const char* name, size_t* size = nullptr);

// Start-up step 5: maps and checks "global-metadata.dat", registers the assemblies, allocates the
// caches and builds the image table and the code-address list. False, with the reason, when the file
// is missing, stale or damaged.
bool ZentuReadMetadataHeader(std::string* error);
// The start-up form: prints "zentu: cannot start: <reason>" to stderr and exits with status 1.
void ZentuReadMetadataHeaderOrExit();
// Start-up step 16: the string-literal cache and the generic method table map.
void ZentuInitStringLiteralsAndGenericMethods();

const CodeRegistration* ZentuMetadataGetCodeRegistration();
const MetadataRegistration* ZentuMetadataGetMetadataRegistration();
const MetadataFile& ZentuMetadataGetFile();

// Resolution (with ZentuTypeFromIndex and the others of GeneratedCode.h).
const ZentuMethod* ZentuMethodFromDefinitionIndex(int32_t index);
const ZentuGenericMethod* ZentuGenericMethodFromSpec(int32_t index);

// Record access, each a pointer into the file or a registration table; null for -1 where noted.
const char* ZentuMetadataGetString(int32_t index);
const ZentuTypeDefinition* ZentuMetadataGetTypeDefinition(int32_t index); // null for -1
const ZentuMethodDefinition* ZentuMetadataGetMethodDefinition(int32_t index);
const ZentuParameterDefinition* ZentuMetadataGetParameterDefinition(int32_t index);
const ZentuFieldDefinition* ZentuMetadataGetFieldDefinition(int32_t index);
const ZentuPropertyDefinition* ZentuMetadataGetPropertyDefinition(int32_t index);
const ZentuEventDefinition* ZentuMetadataGetEventDefinition(int32_t index);
const ZentuGenericContainer* ZentuMetadataGetGenericContainer(int32_t index);     // null for -1
const ZentuGenericParameter* ZentuMetadataGetGenericParameter(int32_t index);     // null for -1
const ZentuAssemblyDefinition* ZentuMetadataGetAssemblyDefinition(int32_t index); // null for -1
int32_t ZentuMetadataGetNestedType(int32_t index);                                // a type definition index
const ZentuType* ZentuMetadataGetInterfaceType(int32_t index);
uint32_t ZentuMetadataGetVTableMethodToken(int32_t index);
const ZentuInterfaceOffsetPair* ZentuMetadataGetInterfaceOffset(int32_t index);
const ZentuRgctxDefinition* ZentuMetadataGetGenericContextEntry(int32_t index);
// Bytes at a data index of the default value data and how many follow it; null for -1.
const uint8_t* ZentuMetadataGetDefaultValueData(int32_t dataIndex, size_t* available);
int32_t ZentuMetadataGetTypeDefinitionCount();
int32_t ZentuMetadataGetMethodCount();
int32_t ZentuMetadataGetStringLiteralCount();

ZentuMethodPointer ZentuGetMethodPointer(int32_t methodIndex); // null for -1
RuntimeInvoker ZentuGetInvoker(int32_t invokerIndex);          // null for -1
ZentuMethodPointer ZentuGetDelegateWrapper(int32_t index);     // the cell's content; null for -1
int32_t ZentuGetFieldOffset(int32_t fieldIndex);
int32_t ZentuGetTypeDefinitionIndex(const ManagedClass* klass);
int32_t ZentuGetGenericParameterIndex(const ZentuGenericParameter* parameter);

// Linear searches of the default-value tables; null when there is none.
const ZentuFieldDefaultValue* ZentuFindFieldDefaultValue(const ZentuField* field);
const ZentuFieldDefaultValue* ZentuFindFieldDefaultValueByIndex(int32_t fieldIndex);
const ZentuDefaultValue* ZentuFindParameterDefaultValue(const ZentuMethod* method, const ZentuParameter* parameter);

// The attribute set of a custom attribute index, made once; null for index 0.
const ZentuCustomAttributeSet* ZentuGetCustomAttributes(int32_t index);
// Whether the attribute cache exists yet (it is made on the first request of a non-zero index).
bool ZentuCustomAttributeCacheCreated();

// Generic support. Argument lists must be interned for the pointer comparisons of the method key.
const ZentuGenericInst* ZentuGenericInstIntern(const std::vector<const ZentuType*>& types);
const ZentuGenericMethod* ZentuGetGenericMethod(const ZentuMethod* definition, const ZentuGenericInst* classInst,
                                                const ZentuGenericInst* methodInst);
ZentuMethodPointer ZentuGetGenericMethodPointer(const ZentuMethod* definition, const ZentuGenericContext* context);
RuntimeInvoker ZentuGetGenericMethodInvoker(const ZentuMethod* definition, const ZentuGenericContext* context);
const ZentuGenericContext* ZentuMethodGetGenericContext(const ZentuMethod* method);
const ZentuGenericContainer* ZentuMethodGetGenericContainer(const ZentuMethod* method);

// The image table and the assemblies of the file, in file order.
const std::vector<ZentuImage>& ZentuMetadataGetImages();
const std::vector<const ZentuAssemblyDefinition*>& ZentuMetadataGetAssemblies();
// The code-address list built at start-up, for managed stack traces.
const std::vector<ZentuCodeAddress>& ZentuMetadataGetCodeAddresses();

// An index that generated code or the runtime passed does not exist: a program fault, not bad input.
[[noreturn]] void ZentuMetadataIndexFault(const char* what, int64_t index, uint64_t count);

// Tests only: forgets the mapped file, the registrations and every cache.
void ZentuMetadataCacheResetForTests();

} // namespace zentu::vm
