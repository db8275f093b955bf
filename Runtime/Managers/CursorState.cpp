// The cursor records.
#include "Runtime/Managers/CursorState.h"

#include "Runtime/BaseClasses/Object.h"

namespace
{
CursorState* gCursorState = nullptr;
}

CursorState& CursorState::Get()
{
    // A call after Destroy builds a fresh state with default records, so a reference obtained
    // before Destroy must not be kept.
    if (gCursorState == nullptr)
        gCursorState = new CursorState();
    return *gCursorState;
}

bool CursorState::Exists() { return gCursorState != nullptr; }

void CursorState::Destroy()
{
    delete gCursorState;
    gCursorState = nullptr;
}

void CursorState::SetDefaultCursor(Object* texture, float hotspotX, float hotspotY)
{
    // Returns before Get, so a null texture neither creates the state nor alters its records.
    if (texture == nullptr)
        return;
    CursorState& state = Get();
    state.current = CursorRecord{0, texture->GetInstanceID(), hotspotX, hotspotY};
    state.defaultCursor = state.current;
    state.changed = true;
}
