// GUI event construction, copying and destruction; the command name is owned.
#include "Runtime/IMGUI/GUIEvent.h"

#include <cstring>

namespace
{
char* DuplicateText(const char* text)
{
    // Null stays null, so having no name remains distinct from an empty one.
    if (text == nullptr)
        return nullptr;
    // Counts the terminator: "Copy" takes 5 bytes.
    const size_t size = std::strlen(text) + 1;
    char* copy = new char[size];
    std::memcpy(copy, text, size);
    return copy;
}

// Leaves out commandName, which is owned and must be duplicated by the caller. A new plain field
// has to be added here to survive copying.
void CopyFields(GUIEvent& to, const GUIEvent& from)
{
    to.type = from.type;
    to.mousePosition = from.mousePosition;
    to.delta = from.delta;
    to.button = from.button;
    to.modifiers = from.modifiers;
    to.pressure = from.pressure;
    to.clickCount = from.clickCount;
    to.character = from.character;
    to.keyCode = from.keyCode;
}
}

GUIEvent::GUIEvent()
    : type(kGUIEventIgnore), mousePosition(0.0f, 0.0f), delta(0.0f, 0.0f), button(0), modifiers(0), pressure(0.0f),
      clickCount(0), character(0), keyCode(0), commandName(nullptr)
{
}

void GUIEvent::CopyConstruct(const GUIEvent& source)
{
    CopyFields(*this, source);
    // Overwrites commandName without freeing it, so the target must not own a name yet.
    commandName = DuplicateText(source.commandName);
}

void GUIEvent::Assign(const GUIEvent& source)
{
    // Freeing first would free the source's own name on self-assignment.
    if (this == &source)
        return;
    CopyFields(*this, source);
    delete[] commandName;
    // If the duplication below throws, the destructor then meets null and not the freed block.
    commandName = nullptr;
    commandName = DuplicateText(source.commandName);
}

GUIEvent::~GUIEvent() { delete[] commandName; }

void GUIEvent::SetCommandName(const char* name)
{
    // Copied before the old name is freed, so `name` may point into the current commandName.
    char* copy = DuplicateText(name);
    delete[] commandName;
    commandName = copy;
}
