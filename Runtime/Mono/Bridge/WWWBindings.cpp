// Natives of VornaEngine.WWW over the engine's download object, whose address is the managed request's
// first field. Every call but InitWWW and DestroyWWW on a disposed request (or none) raises
// NullReferenceException "WWW class has already been disposed.".
#include <climits>
#include <cstring>
#include <string>

#include "Runtime/Log/Log.h"
#include "Runtime/Mono/Bridge/BindingConventions.h"
#include "Runtime/Mono/Bridge/ResourceQueries.h"
#include "Runtime/Mono/Bridge/ScriptApiTypes.h"
#include "Runtime/Mono/ScriptingRuntime.h"
#include "Runtime/Network/DownloadServices.h"
#include "libzentu/vm/Api.h"
#include "libzentu/vm/Object.h"

using zentu::vm::ManagedArray;
using zentu::vm::ManagedObject;
using zentu::vm::ManagedString;

struct VornaEngine_WWW_t;

namespace
{
// A cached download: its data are read through its asset bundle only.
constexpr int kCachedDownloadKind = 2;

ManagedObject* AsObject(void* managed) { return static_cast<ManagedObject*>(managed); }

WWW& Download(VornaEngine_WWW_t* self)
{
    if (self == nullptr || ScriptingNativePointerField(AsObject(self)) == nullptr)
        RaiseNullReferenceException("WWW class has already been disposed.");
    return *static_cast<WWW*>(ScriptingNativePointerField(AsObject(self)));
}

ManagedString* NewString(const std::string& text)
{
    return zentu::vm::ZentuApiStringNewLen(text.data(), static_cast<uint32_t>(text.size()));
}

} // namespace

namespace zentu::icall
{

// Header strings come as key, value pairs; an odd last string is ignored, a later key replaces an
// earlier one. A null body is a GET.
void VornaEngine_WWW_InitWWW_String_ByteArray_StringArray(VornaEngine_WWW_t* self, ManagedString* url_,
                                                          ManagedArray* postData_, ManagedArray* iHeaders_)
{
    WWWHeaders headers;
    if (iHeaders_ != nullptr)
    {
        const int32_t count = static_cast<int32_t>(zentu::vm::ZentuArrayGetLength(iHeaders_));
        auto text = [&](int32_t i)
        {
            return ScriptingStringToUTF8(*static_cast<ManagedObject**>(
                zentu::vm::ZentuArrayGetElementAddress(iHeaders_, sizeof(ManagedObject*), i)));
        };
        for (int32_t i = 0; i < count - 1; i += 2)
            headers[text(i)] = text(i + 1);
    }
    const void* body = nullptr;
    int32_t length = -1;
    if (postData_ != nullptr)
    {
        length = static_cast<int32_t>(zentu::vm::ZentuArrayGetLength(postData_));
        body = zentu::vm::ZentuArrayGetElementAddress(postData_, 1, 0);
    }
    const std::string url = ScriptingStringToUTF8(AsObject(url_));
    ScriptingNativePointerField(AsObject(self)) =
        GetDownloadServices().CreateDownload(url.c_str(), body, length, headers);
}

// The pointer is cleared first, so a second call (Dispose, then the finalizer) releases nothing.
void VornaEngine_WWW_DestroyWWW_Boolean(VornaEngine_WWW_t* self, bool cancel_)
{
    if (self == nullptr)
        return;
    auto* download = static_cast<WWW*>(ScriptingNativePointerField(AsObject(self)));
    ScriptingNativePointerField(AsObject(self)) = nullptr;
    if (download == nullptr)
        return;
    if (cancel_)
        download->Cancel();
    download->Release();
}

bool VornaEngine_WWW_get_isDone(VornaEngine_WWW_t* self) { return Download(self).IsDone(); }

ManagedString* VornaEngine_WWW_get_error(VornaEngine_WWW_t* self)
{
    const char* error = Download(self).GetError();
    return error != nullptr ? NewString(error) : nullptr;
}

ManagedString* VornaEngine_WWW_get_responseHeadersString(VornaEngine_WWW_t* self)
{
    return NewString(Download(self).GetResponseHeaders());
}

// Empty while the transfer runs; then a copy of the data.
ManagedArray* VornaEngine_WWW_get_bytes(VornaEngine_WWW_t* self)
{
    WWW& download = Download(self);
    if (download.GetKind() == kCachedDownloadKind)
    {
        ErrorString("WWWCached data can only be accessed using the assetBundle property!");
        return nullptr;
    }
    if (!download.IsDone())
        return ScriptingByteArrayFrom(nullptr, 0);
    const int32_t size = download.GetSize();
    return ScriptingByteArrayFrom(download.GetData(), size > 0 && download.GetData() != nullptr ? static_cast<size_t>(size) : 0);
}

// The bytes received so far, read under the partial-data lock (the bridge appends under it); a cached
// download's data belong to its asset bundle, so it reports none.
int32_t VornaEngine_WWW_get_bytesDownloaded(VornaEngine_WWW_t* self)
{
    WWW& download = Download(self);
    if (download.GetKind() == kCachedDownloadKind)
        return 0;
    download.LockPartialData();
    const size_t size = download.GetPartialSize();
    download.UnlockPartialData();
    return size > static_cast<size_t>(INT32_MAX) ? INT32_MAX : static_cast<int32_t>(size);
}

} // namespace zentu::icall
