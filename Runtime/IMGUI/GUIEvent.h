// The native record of one input event for the immediate-mode GUI. The shell's touch and keyboard glue
// fills it, the GUI processes queues of them, and the script API's event object reads and writes its
// fields directly (the field names are those of the script properties).
#pragma once

#include <cstdint>

#include "Runtime/Math/Vector2.h"

enum GUIEventType : int32_t
{
    kGUIEventIgnore = 11, // the type of a newly constructed event
    kGUIEventUsed = 12,   // set when a script marks the event as used
};

struct GUIEvent
{
    int32_t type;
    Vector2f mousePosition;
    Vector2f delta;
    int32_t button;
    int32_t modifiers;
    float pressure;
    int32_t clickCount;
    uint16_t character;
    uint16_t keyCode;
    char* commandName; // owned NUL-terminated text, or null

    GUIEvent();
    GUIEvent(const GUIEvent& source) : commandName(nullptr) { CopyConstruct(source); }
    GUIEvent& operator=(const GUIEvent& source)
    {
        Assign(source);
        return *this;
    }
    ~GUIEvent();

    // Copies every field into an event that owns no command name; the name is duplicated (null stays null).
    void CopyConstruct(const GUIEvent& source);
    // Copies every field; frees the old command name first, then duplicates the source's.
    void Assign(const GUIEvent& source);

    void Use() { type = kGUIEventUsed; }
    // Replaces the command name with a copy of `name` (null clears it).
    void SetCommandName(const char* name);
};
