// The bundle requests: an asset request loads its asset from its bundle by name and type; both request
// kinds are constructed empty and filled by the engine.
#include "VornaEngine.gen.h"

using zentu::vm::ZentuMethod;

void VornaEngine_AssetBundleRequest_ctor(VornaEngine::AssetBundleRequest* self, const ZentuMethod*)
{
    Call_VornaEngine_AsyncOperation_ctor(self);
}

VornaEngine::Object* VornaEngine_AssetBundleRequest_get_asset(VornaEngine::AssetBundleRequest* self, const ZentuMethod*)
{
    // A request without a bundle raises NullReferenceException.
    return self->bundle->Load(self->path, self->type);
}

void VornaEngine_AssetBundleCreateRequest_ctor(VornaEngine::AssetBundleCreateRequest* self, const ZentuMethod*)
{
    Call_VornaEngine_AsyncOperation_ctor(self);
}
