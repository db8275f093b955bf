// Images, assemblies and the runtime's single application domain.
#pragma once

#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

namespace zentu::vm
{

struct ManagedClass;
struct ManagedObject;
struct ZentuImage;
struct ZentuAssemblyDefinition;

using ZentuAssembly = ZentuAssemblyDefinition;

// Uncollectable, pointer-scanned; made on first request. The objects are allocated by start-up.
struct ZentuDomain
{
    ManagedObject* domain;
    ManagedObject* setup;
    ManagedObject* defaultContext;
    const char* friendlyName;
    int32_t domainId;
};

const std::vector<const ZentuAssembly*>& ZentuAssemblyGetList();
// By assembly name, then (for names ending in ".dll"/".exe") by image name, else with ".dll" and ".exe" added.
const ZentuAssembly* ZentuAssemblyLoad(const char* name);
const ZentuAssembly* ZentuAssemblyGetByExactName(const char* name);
const ZentuImage* ZentuAssemblyGetImage(const ZentuAssembly* assembly);
const char* ZentuAssemblyGetName(const ZentuAssembly* assembly);
// "Name, Version=a.b.c.d, Culture=…, PublicKeyToken=…[, Retargetable=Yes]".
std::string ZentuAssemblyGetDisplayName(const ZentuAssembly* assembly);

// The core library's image ("mscorlib.dll"); null when the program has none.
const ZentuImage* ZentuGetCorlibImage();
int32_t ZentuImageGetTypeCount(const ZentuImage* image);
ManagedClass* ZentuImageGetClass(const ZentuImage* image, int32_t index);
// First top-level type of that namespace and name in type order; then each nested name in turn.
ManagedClass* ZentuImageFindClassByName(const ZentuImage* image, const char* namespaze, const char* name,
                                        const std::vector<std::string>& nestedNames, bool ignoreCase);

void* ZentuImageGetCachedResourceData(const ZentuImage* image);
void ZentuImageSetCachedResourceData(const ZentuImage* image, void* data);
void ZentuImageAddCachedManifestResource(const ZentuImage* image, const char* name, int32_t size, void* data);
void* ZentuImageGetCachedManifestResource(const ZentuImage* image, const char* name);

ZentuDomain* ZentuDomainGet();
// A new "System.Runtime.Remoting.Contexts" "Context" holding the domain id and 0; the domain's default.
ManagedObject* ZentuDomainCreateDefaultContext(ZentuDomain* domain);
void ZentuDomainSetCurrentContext(ManagedObject* context);
ManagedObject* ZentuDomainGetCurrentContext();

} // namespace zentu::vm
