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
    const std::string& data = Asset(self).GetScriptBytes();
    return ScriptingByteArrayFrom(data.data(), data.size());
}

} // namespace zentu::icall
