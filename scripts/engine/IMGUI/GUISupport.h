// What the GUI's bodies share: the event types they test, the current event's type, the mouse test of a
// rectangle, type objects and arrays of layout options. Include after VornaEngine.gen.h.
#pragma once

#include <cstdint>
#include <string>

#include "libzentu/vm/Api.h"
#include "libzentu/vm/Exception.h"
#include "libzentu/vm/Object.h"
#include "libzentu/vm/Reflection.h"

namespace gui
{
constexpr int32_t kMouseDown = 0;
constexpr int32_t kMouseUp = 1;
constexpr int32_t kRepaint = 7;
constexpr int32_t kLayout = 8;
constexpr int32_t kUsed = 12;

inline int32_t CurrentEventType() { return VornaEngine::Event::current()->type(); }

// x from the left edge inclusive to the right edge exclusive, y likewise.
inline bool Contains(const VornaEngine::Rect& r, const VornaEngine::Vector2& p)
{
    return p.x >= r.m_XMin && p.x < r.m_XMin + r.m_Width && p.y >= r.m_YMin && p.y < r.m_YMin + r.m_Height;
}

// UTF-8 of a managed text (for native exception messages); null gives the empty text.
inline std::string Utf8(zentu::vm::ManagedString* text)
{
    std::string out;
    for (int32_t i = 0; text != nullptr && i < text->length; ++i)
    {
        const uint32_t c = text->chars[i];
        if (c < 0x80)
            out += static_cast<char>(c);
        else if (c < 0x800)
        {
            out += static_cast<char>(0xC0 | (c >> 6));
            out += static_cast<char>(0x80 | (c & 0x3F));
        }
        else
        {
            out += static_cast<char>(0xE0 | (c >> 12));
            out += static_cast<char>(0x80 | ((c >> 6) & 0x3F));
            out += static_cast<char>(0x80 | (c & 0x3F));
        }
    }
    return out;
}

// Raises ArgumentException with the text.
[[noreturn]] inline void RaiseArgument(zentu::vm::ManagedString* text)
{
    zentu::vm::ZentuRaiseException(zentu::vm::ZentuExceptionNewArgument(nullptr, Utf8(text).c_str()));
}

// The type object of a class of this assembly (for state objects and group types).
inline System::Type* TypeOf(int32_t typeIndex)
{
    return reinterpret_cast<System::Type*>(zentu::vm::ZentuReflectionGetTypeObject(
        zentu::vm::ZentuApiClassGetType(zentu::vm::ZentuTypeFromIndex(typeIndex))));
}

inline zentu::vm::ManagedArray* NewOptions(int32_t count)
{
    return zentu::vm::ZentuArrayNewFromElementClass(
        zentu::vm::ZentuTypeFromIndex(zentu::gen::kType_VornaEngine_LayoutOption), count);
}
inline void SetOption(zentu::vm::ManagedArray* options, int32_t index, VornaEngine::LayoutOption* option)
{
    *static_cast<VornaEngine::LayoutOption**>(zentu::vm::ZentuArrayGetElementAddress(options, sizeof(option), index)) =
        option;
}
inline VornaEngine::LayoutOption* OptionAt(zentu::vm::ManagedArray* options, uint32_t index)
{
    return *static_cast<VornaEngine::LayoutOption**>(zentu::vm::ZentuArrayGetElementAddress(
        options, sizeof(VornaEngine::LayoutOption*), static_cast<int32_t>(index)));
}
} // namespace gui

// Tests only: the repeat buttons' and the sliders' paging read this clock (DateTime ticks) in place of the
// system's; null gives the system's back.
void SetGuiClockForTesting(int64_t (*ticks)());
