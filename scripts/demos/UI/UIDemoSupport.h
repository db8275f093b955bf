// What the UI demonstration scene's reports share: an object's name as UTF-8 and a line to the log.
#pragma once

#include <string>

#include "VornaDemos.gen.h"
#include "libzentu/utils/Unicode.h"

namespace ui_demo_reports
{
inline std::string UIDemoName(void* object)
{
    zentu::vm::ManagedString* name = Call_VornaEngine_Object_get_name(static_cast<VornaEngine_Object_t*>(object));
    return name ? zentu::utils::ZentuUtf16ToUtf8(name->chars, name->length) : std::string();
}
inline void UIDemoLog(const std::string& line)
{
    Call_VornaEngine_Debug_Log_Object(reinterpret_cast<zentu::vm::ManagedObject*>(zentu::vm::ZentuStringNewFromCString(line.c_str())));
}
// Logged, and shown as the scene's caption's status line (the last press or value).
inline void UIDemoShow(const std::string& line)
{
    UIDemoLog(line);
    Call_VornaDemos_DemoCaption_Say_String(zentu::vm::ZentuStringNewFromCString(line.c_str()));
}
} // namespace ui_demo_reports
