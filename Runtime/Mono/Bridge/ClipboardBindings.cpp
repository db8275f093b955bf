// Natives of Game.ClipboardBridge: the shell's general pasteboard. A read hands back null when the
// pasteboard holds no string; a null text is written as empty text.
#include <optional>
#include <string>

#include "Platform/Host/Pasteboard.h"
#include "Runtime/Mono/ScriptingRuntime.h"
#include "libzentu/vm/Object.h"

using zentu::vm::ManagedString;

namespace zentu::icall
{

ManagedString* Game_ClipboardBridge_ClipboardGetText()
{
    const std::optional<std::string> text = HostPasteboard::General().String();
    if (!text)
        return nullptr;
    return zentu::vm::ZentuStringNewUtf8(text->data(), static_cast<int32_t>(text->size()));
}

void Game_ClipboardBridge_ClipboardSetText_String(ManagedString* text_)
{
    HostPasteboard::General().SetString(
        text_ != nullptr ? ScriptingStringToUTF8(reinterpret_cast<zentu::vm::ManagedObject*>(text_)) : std::string());
}

} // namespace zentu::icall
