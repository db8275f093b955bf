// The bundle requests: an asset request loads its asset from its bundle by name and type; both request
// kinds are constructed empty and filled by the engine.
#include "VornaEngine.gen.h"

using zentu::vm::ZentuMethod;

void VornaEngine_AssetBundleRequest_ctor(VornaEngine_AssetBundleRequest_t* self, const ZentuMethod*)
{
    Call_VornaEngine_AsyncOperation_ctor(self);
}

VornaEngine_Object_t* VornaEngine_AssetBundleRequest_get_asset(VornaEngine_AssetBundleRequest_t* self,
                                                               const ZentuMethod*)
{
    // A request without a bundle raises NullReferenceException.
    return Call_VornaEngine_AssetBundle_Load_String_System_Type(self->bundle, self->path, self->type);
}

void VornaEngine_AssetBundleCreateRequest_ctor(VornaEngine_AssetBundleCreateRequest_t* self, const ZentuMethod*)
{
    Call_VornaEngine_AsyncOperation_ctor(self);
}
