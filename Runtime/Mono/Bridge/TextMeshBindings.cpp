// Natives of the text mesh's internal calls ("VornaEngine.TextMesh::get_text", "set_text"): the text as
// UTF-8 in the component; a null text sets the empty one. Main thread.
#include <string>

#include "Runtime/Mono/Bridge/BindingConventions.h"
#include "Runtime/Mono/ScriptingRuntime.h"
#include "Runtime/Text/TextMesh.h"
#include "libzentu/vm/Api.h"
#include "libzentu/vm/Object.h"

using zentu::vm::ManagedObject;
using zentu::vm::ManagedString;

struct VornaEngine_TextMesh_t;

namespace zentu::icall
{

ManagedString* VornaEngine_TextMesh_get_text(VornaEngine_TextMesh_t* self)
{
    const std::string& text = ScriptingNative<TextMesh>(self).GetText();
    return zentu::vm::ZentuApiStringNewLen(text.data(), static_cast<uint32_t>(text.size()));
}

void VornaEngine_TextMesh_set_text_String(VornaEngine_TextMesh_t* self, ManagedString* value_)
{
    TextMesh& textMesh = ScriptingNative<TextMesh>(self);
    textMesh.SetText(value_ != nullptr ? ScriptingStringToUTF8(reinterpret_cast<ManagedObject*>(value_)) : std::string());
}

} // namespace zentu::icall
