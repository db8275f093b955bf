// The two-way table between key codes and their lower-case names, used when input axes are read and
// written and by the controller glue. Built once per process by the input manager's class set-up.
#pragma once

#include <string>

// Key code ranges shared by the input code.
enum
{
    kKeyCodeCount = 570,
    kMouseButtonKeyBase = 323,
    kJoystickButtonKeyBase = 330,
    kJoystickButtonsPerJoystick = 20,
    kNumberedJoystickCount = 11,
};

// Creates the two maps (empty); the input manager's class initialisation calls it, then BuildKeyNameTables.
void CreateKeyNameTables();
// Fills both maps; a second call returns at once.
void BuildKeyNameTables();
// Frees both maps; after this the look-ups answer as for unknown codes and names.
void FreeKeyNameTables();

// The name of a code, or an empty string when the code has none.
std::string KeyCodeName(int keyCode);
// The code of a name (exact, case-sensitive), or 0 when the name has none.
int KeyCodeFromName(const std::string& name);
