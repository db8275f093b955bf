// The slot that no module fills and the small start-up services kept beside the module slots.
#pragma once

class ScreenManager;

// Always null: no module registers this slot.
void* GetUnfilledModuleSlot();

// -1 when no PlayerSettings is loaded; otherwise the settings' active colour space when the rendering
// capability for it is present, else 0.
int GetActiveColorSpace();

// Called once during start-up without graphics with the new screen manager; does nothing.
void NoteScreenManager(ScreenManager* screenManager);
