// Natives of VornaEngine.TextAsset: the stored bytes as a text (UTF-8 up to the first NUL byte) and as a
// new byte array holding every byte. A wrapper whose asset is gone raises NullReferenceException.
#include <cstring>
#include <string>

#include "Runtime/Mono/Bridge/BindingConventions.h"
#include "Runtime/Mono/Bridge/TextAsset.h"
#include "Runtime/Mono/ScriptingRuntime.h"
#include "libzentu/vm/Api.h"
#include "libzentu/vm/Object.h"

using zentu::vm::ManagedArray;
using zentu::vm::ManagedString;

struct VornaEngine_TextAsset_t;

namespace
{
TextAsset& Asset(VornaEngine_TextAsset_t* self)
{
    return ScriptingObjectToNativeChecked<TextAsset>(reinterpret_cast<ScriptingObjectPtr>(self));
}
} // namespace

namespace zentu::icall
{

ManagedString* VornaEngine_TextAsset_get_text(VornaEngine_TextAsset_t* self)
{
    return zentu::vm::ZentuApiStringNew(Asset(self).GetText().c_str());
}

ManagedArray* VornaEngine_TextAsset_get_bytes(VornaEngine_TextAsset_t* self)
{
    static zentu::vm::ManagedClass* const byteClass =
        zentu::vm::ZentuApiClassFromName(zentu::vm::ZentuApiGetCorlibImage(), "System", "Byte");
    const std::string& data = Asset(self).GetScriptBytes();
    ManagedArray* bytes = zentu::vm::ZentuArrayNewFromElementClass(byteClass, static_cast<int32_t>(data.size()));
    if (!data.empty())
        std::memcpy(zentu::vm::ZentuArrayGetElementAddress(bytes, 1, 0), data.data(), data.size());
    return bytes;
}

} // namespace zentu::icall
