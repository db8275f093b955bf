// GUI state: owners, control ids, Tab focus and the event types controls see.
#include "Runtime/IMGUI/GUIState.h"

namespace
{
// Controls ask for ids while an owner is current, and the ids stay the same from event to event
// because each owner replays its list of records from the start. During a key down the same
// requests note the focusable ids around the keyboard control, and CycleKeyboardControl later
// reads those notes to move the focus. Id numbering and the hot control sit in a record that
// outlives the state object. BeginOnGUI and EndOnGUI must bracket each owner's run.
std::unique_ptr<GUIState> s_State;

GUIGlobalState& ProcessGlobalState()
{
    static GUIGlobalState state;
    return state;
}

int OwnerIndex(const std::vector<GUIOwnerState*>& owners)
{
    for (size_t i = 0; i < owners.size(); ++i)
        if (owners[i]->hasKeyboardControl)
            return static_cast<int>(i);
    return -1;
}
} // namespace

GUIState::GUIState() : m_GlobalState(&ProcessGlobalState()), m_CurrentEvent(&m_MasterEvent) {}

void GUIState::BeginOnGUI(GUIOwnerState& owner)
{
    m_CurrentOwner = &owner;
    m_Color = ColorRGBAf(1.0f, 1.0f, 1.0f, 1.0f);
    m_BackgroundColor = ColorRGBAf(1.0f, 1.0f, 1.0f, 1.0f);
    m_Enabled = 1;
    m_Changed = 0;
    m_Depth = 1;
    // Rewinds the records without clearing them, so the same calls in the same order find their
    // old ids. The Tab notes start afresh, with -1 for none.
    owner.recordCursor = 0;
    owner.tabSearchState = 1;
    owner.firstFocusableID = owner.lastFocusableID = owner.previousFocusableID = owner.nextFocusableID = -1;
    owner.hasKeyboardControl = false;
    ++m_OnGUIDepth;
}

void GUIState::EndOnGUI()
{
    m_CurrentOwner = nullptr;
    --m_OnGUIDepth;
}

int32_t GUIState::GetControlID(int32_t hint, int32_t focusType)
{
    // Outside an owner nothing is remembered: each call hands out a new id.
    if (m_CurrentOwner == nullptr)
        return m_GlobalState->nextControlID++;
    // A used event hands out no id and leaves the cursor where it was.
    if (m_CurrentEvent->type == kGUIEventUsed)
        return -1;
    return OwnerControlID(*m_CurrentOwner, hint, focusType == 1 || focusType > 2);
}

int32_t GUIState::GetControlIDWithRect(int32_t hint, int32_t focusType, const Rectf&)
{
    return GetControlID(hint, focusType);
}

int32_t GUIState::OwnerControlID(GUIOwnerState& owner, int32_t hint, bool focusable)
{
    int32_t id = 0;
    bool found = false;
    // The search runs forward from the last match, so repeated hints get separate ids: records
    // with hints 5, 7, 5 and ids 1, 2, 3 answer the calls 5, 7, 5 with 1, 2, 3. If the first call
    // is left out, 7 still finds 2 and 5 finds 3.
    for (size_t i = static_cast<size_t>(owner.recordCursor); i < owner.records.size(); ++i)
        if (owner.records[i].hint == hint)
        {
            owner.recordCursor = static_cast<int32_t>(i + 1);
            id = owner.records[i].id;
            found = true;
            break;
        }
    if (!found)
    {
        id = m_GlobalState->nextControlID++;
        owner.records.push_back(ControlIDRecord{hint, id, focusable});
        // The cursor moves past the new record, so older records are out of reach for the rest of
        // this run and later calls append as well.
        owner.recordCursor = static_cast<int32_t>(owner.records.size());
    }
    if (m_CurrentEvent->type == kGUIKeyDown && m_Enabled == 1 && focusable)
    {
        // With focusable ids 4, 5, 6 and the keyboard control on 5: 4 becomes first and previous,
        // 5 moves the search to state 2, 6 becomes next and last.
        switch (owner.tabSearchState)
        {
        case 1:
            if (owner.firstFocusableID == -1)
                owner.firstFocusableID = id;
            if (id == m_KeyboardControl)
            {
                owner.tabSearchState = 2;
                owner.hasKeyboardControl = true;
            }
            else
                owner.previousFocusableID = id;
            break;
        case 2:
            owner.nextFocusableID = id;
            owner.tabSearchState = 3;
            break;
        default:
            break;
        }
        owner.lastFocusableID = id;
    }
    return id;
}

int32_t GUIState::GetEventType(const GUIEvent& event) const
{
    const int32_t type = event.type;
    // A disabled GUI is still laid out and drawn, but sees no input.
    if (m_Enabled == 0)
        return type == kGUIRepaint || type == kGUILayout || type == kGUIEventUsed ? type : kGUIEventIgnore;
    if (!m_ClipStack.IsMouseInside() &&
        (type == kGUIMouseDown || type == kGUIMouseUp || type == kGUIDragUpdated || type == kGUIDragPerform))
        return kGUIEventIgnore;
    return type;
}

int32_t GUIState::GetEventTypeForControl(const GUIEvent& event, int32_t id) const
{
    const int32_t hot = m_GlobalState->hotControl;
    if (hot == 0)
        return GetEventType(event);
    const int32_t type = event.type;
    const bool inside = m_ClipStack.IsMouseInside();
    if (type == kGUIKeyDown || type == kGUIKeyUp || type == kGUIScrollWheel)
    {
        if (m_Enabled == 0)
            return kGUIEventIgnore;
        // While a control is hot, keys and the wheel also reach the hot and keyboard controls when
        // the mouse is outside the clip.
        return inside || id == hot || id == m_KeyboardControl ? type : kGUIEventIgnore;
    }
    if (type >= kGUIMouseDown && type <= kGUIMouseDrag)
    {
        if (m_Enabled == 0)
            return kGUIEventIgnore;
        // The hot control keeps its drag outside the clip: with 7 hot, a mouse up out there
        // reaches 7 but is ignored for 8.
        return inside || id == hot ? type : kGUIEventIgnore;
    }
    return type;
}

void GUIState::CycleKeyboardControl(const std::vector<GUIOwnerState*>& owners, bool forward)
{
    const int n = static_cast<int>(owners.size());
    const int q = OwnerIndex(owners);
    // Ids start at 1, so 0 stands for no control; it remains the result when no owner has a
    // focusable one or the list is empty.
    int32_t result = 0;
    if (forward)
    {
        if (q >= 0 && owners[size_t(q)]->nextFocusableID != -1)
            result = owners[size_t(q)]->nextFocusableID;
        else
        {
            // Starts at the owner after q and reaches q last, so a single owner wraps to its own
            // first control. With two owners and the focus on the last control of the second,
            // start is (1 + 1) % 2 = 0.
            const int start = q >= 0 ? (q + 1) % n : 0;
            for (int k = 0; k < n; ++k)
            {
                const GUIOwnerState* owner = owners[size_t((start + k) % n)];
                if (owner->firstFocusableID != -1)
                {
                    result = owner->firstFocusableID;
                    break;
                }
            }
        }
    }
    else
    {
        if (q >= 0 && owners[size_t(q)]->previousFocusableID != -1)
            result = owners[size_t(q)]->previousFocusableID;
        else
        {
            // From the owner before q backwards, q itself last; with no q from the last owner down.
            const int start = q >= 0 ? (q - 1 + n) % n : n - 1;
            for (int k = 0; k < n; ++k)
            {
                // Adding n keeps the left operand of % from going negative, which would give a
                // negative index.
                const GUIOwnerState* owner = owners[size_t((start - k + n) % n)];
                if (owner->lastFocusableID != -1)
                {
                    result = owner->lastFocusableID;
                    break;
                }
            }
        }
    }
    m_KeyboardControl = result;
}

// Must not be called before CreateGUIState or after DestroyGUIState; GetGUIStatePtr returns null
// then.
GUIState& GetGUIState() { return *s_State; }
GUIState* GetGUIStatePtr() { return s_State.get(); }
void CreateGUIState() { s_State = std::make_unique<GUIState>(); }
void DestroyGUIState() { s_State.reset(); }
