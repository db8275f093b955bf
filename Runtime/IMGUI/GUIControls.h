// The native controls every immediate-mode GUI uses (label, button, toggle), the native content record that
// styles and windows draw, and the built-in default skin. Main thread only.
#pragma once

#include <cstdint>

#include "Runtime/Math/Rect.h"
#include "Runtime/Text/UTF16String.h"

class GUIState;
class Object;
class GUIStyle;

struct GUIContentData
{
    UTF16String text;
    UTF16String tooltip;
    int32_t image = 0; // texture instance id, 0 = none

    // The process's one shared record: each conversion overwrites it, so a converted content is valid until
    // the next one.
    static GUIContentData& Shared();
    // The shared record for a null managed content: logs "GUIContent is null. Use GUIContent.none." as a
    // warning and empties the record.
    static GUIContentData& FromNull();
    // The shared record with copies of the texts and the image (0 unless it names a loaded object).
    static GUIContentData& FromTexts(const UTF16String& text, const UTF16String& tooltip, int32_t image);
};

// The button's control-id hint.
constexpr int32_t kGUIButtonHint = 2001146706;

void DoLabel(GUIState& state, const Rectf& rect, const GUIContentData& content, GUIStyle& style);
bool DoButton(GUIState& state, const Rectf& rect, const GUIContentData& content, GUIStyle& style);
bool DoToggle(GUIState& state, const Rectf& rect, int32_t id, bool value, const GUIContentData& content,
              GUIStyle& style);
// The component of "GameSkin/GameSkin.guiskin", or null.
Object* GetDefaultGUISkin();
