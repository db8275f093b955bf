// Key-name tables: 238 fixed names and 240 joystick-button names, kept in two ordered maps.
#include "Runtime/Input/KeyNames.h"

#include <cstdio>
#include <map>
#include <memory>

namespace
{
// Two maps over the same pairs, filled together by BuildKeyNameTables; `built` separates tables
// that merely exist from filled ones.
struct KeyNameTables
{
    std::map<int, std::string> codeToName;
    std::map<std::string, int> nameToCode;
    bool built = false;
};

// Null before creation and after clean-up; both lookups check for that.
std::unique_ptr<KeyNameTables> gTables;

// The ranges must not overlap, since a later assignment to the same code would replace the earlier
// name.
void InsertFixedNames(std::map<int, std::string>& names)
{
    static const struct
    {
        int code;
        const char* name;
    } kNamedKeys[] = {{8, "backspace"}, {9, "tab"},     {12, "clear"}, {13, "return"},
                      {19, "pause"},    {27, "escape"}, {32, "space"}};
    for (const auto& key : kNamedKeys)
        names[key.code] = key.name;
    // Printable characters name themselves; 37 ('%') and the upper-case letters have no entry.
    for (int code = 33; code <= 64; ++code)
        if (code != 37)
            names[code] = std::string(1, (char)code);
    // Covers '[' (91) to 'z' (122), so letters are named in lower case only.
    for (int code = 91; code <= 122; ++code)
        names[code] = std::string(1, (char)code);
    names[127] = "delete";
    // Codes 160 to 255, ending right below the keypad digits at 256.
    for (int n = 0; n <= 95; ++n)
        names[160 + n] = "world " + std::to_string(n);
    for (int n = 0; n <= 9; ++n)
        names[256 + n] = "[" + std::to_string(n) + "]";
    static const char* const kKeypad[] = {"[.]", "[/]", "[*]", "[-]", "[+]"};
    for (int n = 0; n < 5; ++n)
        names[266 + n] = kKeypad[n];
    static const char* const kNavigation[] = {"enter",  "equals", "up",  "down",    "right",    "left",
                                              "insert", "home",   "end", "page up", "page down"};
    // Table order is the code: "enter" is 271 and "page down" 281. An entry inserted in the middle
    // would shift every later key.
    for (int n = 0; n < 11; ++n)
        names[271 + n] = kNavigation[n];
    // "f1" is 282 and "f15" is 296.
    for (int n = 1; n <= 15; ++n)
        names[281 + n] = "f" + std::to_string(n);
    static const char* const kModifiers[] = {"numlock",    "caps lock",    "scroll lock", "right shift", "left shift",
                                             "right ctrl", "left ctrl",    "right alt",   "left alt",    "right cmd",
                                             "left cmd",   "left super",   "right super", "alt gr",      "compose",
                                             "help",       "print screen", "sys req",     "break",       "menu",
                                             "power",      "euro",         "undo"};
    for (int n = 0; n < 23; ++n)
        names[300 + n] = kModifiers[n];
    for (int n = 0; n <= 6; ++n)
        names[kMouseButtonKeyBase + n] = "mouse " + std::to_string(n);
}
}

void CreateKeyNameTables()
{
    if (!gTables)
        gTables = std::make_unique<KeyNameTables>();
}

// Cheap to repeat: once built it returns at once, so code that needs names can call it without
// knowing whether class set-up has run.
void BuildKeyNameTables()
{
    CreateKeyNameTables();
    if (gTables->built)
        return;
    gTables->built = true;
    std::map<int, std::string>& names = gTables->codeToName;
    InsertFixedNames(names);
    char text[64];
    // Joystick 0 stands for any joystick and has no number in its name. Each joystick owns one
    // block of codes: button 3 of joystick 2 lies 2 * kJoystickButtonsPerJoystick + 3 past the
    // base and is named "joystick 2 button 3".
    for (int joystick = 0; joystick <= kNumberedJoystickCount; ++joystick)
        for (int button = 0; button < kJoystickButtonsPerJoystick; ++button)
        {
            if (joystick == 0)
                snprintf(text, sizeof(text), "joystick button %d", button);
            else
                snprintf(text, sizeof(text), "joystick %d button %d", joystick, button);
            names[kJoystickButtonKeyBase + kJoystickButtonsPerJoystick * joystick + button] = text;
        }
    gTables->nameToCode.clear();
    // The reverse map is derived from the finished one, so the two agree. Names have to be unique:
    // with a duplicate, the higher code would win, as the loop runs in ascending order.
    for (const auto& [code, name] : names)
        gTables->nameToCode[name] = code;
}

void FreeKeyNameTables() { gTables.reset(); }

std::string KeyCodeName(int keyCode)
{
    if (!gTables)
        return std::string();
    const auto found = gTables->codeToName.find(keyCode);
    return found == gTables->codeToName.end() ? std::string() : found->second;
}

// Matches the exact text, including case and spaces: "space" gives 32, "Space" gives 0. The fixed
// names start at code 8, so 0 can mean no key.
int KeyCodeFromName(const std::string& name)
{
    if (!gTables)
        return 0;
    const auto found = gTables->nameToCode.find(name);
    return found == gTables->nameToCode.end() ? 0 : found->second;
}
