// Label, button and toggle; the shared content record; the default skin.
#include "Runtime/IMGUI/GUIControls.h"

#include "Runtime/BaseClasses/Object.h"
#include "Runtime/IMGUI/GUIState.h"
#include "Runtime/IMGUI/GUIStyle.h"
#include "Runtime/Log/Log.h"
#include "Runtime/Resources/BuiltinResourceRegistry.h"

namespace
{
// The skin's instance id, not a pointer, so that each use looks the object up again and a
// destroyed skin is noticed.
int32_t s_DefaultSkin = 0;
// The script component class (the bridge above this module defines it).
constexpr int kMonoBehaviourClassID = 114;

// The event's mouse is in the innermost clip area's coordinates, so the rectangle must be in the
// same ones.
bool MouseIn(const GUIEvent& event, const Rectf& r) { return r.Contains(event.mousePosition.x, event.mousePosition.y); }

// The button's cases for a control id; `clicked` is true where the control fires (both set changed).
bool ClickControl(GUIState& state, const Rectf& r, int32_t id, const GUIContentData& content, GUIStyle& style,
                  bool on)
{
    GUIEvent& event = state.GetCurrentEvent();
    switch (state.GetEventTypeForControl(event, id))
    {
    case kGUIMouseDown:
        if (MouseIn(event, r))
        {
            // Taking the hot control links the press to the later release, so the control must get
            // the same id in both events.
            state.SetHotControl(id);
            event.Use();
        }
        return false;
    case kGUIMouseUp:
        if (state.GetHotControl() == id)
        {
            // The hot control is released and the event used even when the mouse has left the
            // rectangle; that is how a press is cancelled, and the click fires only inside.
            state.SetHotControl(0);
            event.Use();
            if (MouseIn(event, r))
            {
                state.m_Changed = 1;
                return true;
            }
        }
        return false;
    case kGUIMouseDrag:
        // While the control is hot it consumes drags wherever the mouse is, so controls handled
        // later do not react to them.
        if (state.GetHotControl() == id)
            event.Use();
        return false;
    case kGUIKeyDown:
        // Character 32 is the space key: it fires the control that has keyboard focus, with no
        // need for the mouse.
        if (event.character == 32 && state.m_KeyboardControl == id)
        {
            event.Use();
            state.m_Changed = 1;
            return true;
        }
        return false;
    case kGUIRepaint:
        // The `on` flag affects drawing alone; the click logic does not look at it.
        style.DrawWithControlID(state, r, content, id, on);
        return false;
    default:
        return false;
    }
}
} // namespace

GUIContentData& GUIContentData::Shared()
{
    static GUIContentData record;
    return record;
}

GUIContentData& GUIContentData::FromNull()
{
    WarningString("GUIContent is null. Use GUIContent.none.");
    GUIContentData& record = Shared();
    // The record is shared, so the previous content must be cleared or it would be drawn for the
    // null one.
    record.text = UTF16String();
    record.tooltip = UTF16String();
    record.image = 0;
    return record;
}

GUIContentData& GUIContentData::FromTexts(const UTF16String& text, const UTF16String& tooltip, int32_t image)
{
    GUIContentData& record = Shared();
    record.text = UTF16String(text.text, text.length);
    record.tooltip = UTF16String(tooltip.text, tooltip.length);
    record.image = image != 0 && FindObjectByInstanceID(image) != nullptr ? image : 0;
    return record;
}

void DoLabel(GUIState& state, const Rectf& rect, const GUIContentData& content, GUIStyle& style)
{
    // A label takes no control id and ignores input; events other than a repaint pass through.
    if (state.GetCurrentEvent().type == kGUIRepaint)
        style.Draw(state, rect, content, false, false, false, false);
}

bool DoButton(GUIState& state, const Rectf& rect, const GUIContentData& content, GUIStyle& style)
{
    const int32_t id = state.GetControlIDWithRect(kGUIButtonHint, 0, rect);
    return ClickControl(state, rect, id, content, style, false);
}

bool DoToggle(GUIState& state, const Rectf& rect, int32_t id, bool value, const GUIContentData& content,
              GUIStyle& style)
{
    // The state stays with the caller, who must store the result: a click on a true toggle returns
    // false.
    return ClickControl(state, rect, id, content, style, value) ? !value : value;
}

Object* GetDefaultGUISkin()
{
    Object* skin = s_DefaultSkin != 0 ? FindObjectByInstanceID(s_DefaultSkin) : nullptr;
    if (skin == nullptr)
    {
        skin = GetBuiltinResourceRegistry().GetResource(kMonoBehaviourClassID, "GameSkin/GameSkin.guiskin");
        // A failed lookup stores 0, so the next call asks the registry again.
        s_DefaultSkin = skin != nullptr ? skin->GetInstanceID() : 0;
    }
    return skin;
}
