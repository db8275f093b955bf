// The process's cursor records: current and default {mode, texture id, hotspot}, filled by the player
// settings. Created on first use, freed at engine shutdown. Main thread only.
#pragma once

#include <cstdint>
#include <map>

class Object;

struct CursorRecord
{
    int32_t mode = 0;
    int32_t textureInstanceID = 0;
    float hotspotX = 0.0f;
    float hotspotY = 0.0f;
};

class CursorState
{
public:
    static CursorState& Get();
    static void Destroy();
    static bool Exists();

    // With a texture, both records become {0, its id, (x, y)} and the changed flag is set.
    static void SetDefaultCursor(Object* texture, float hotspotX, float hotspotY);

    CursorRecord current;
    CursorRecord defaultCursor;
    bool changed = false;
    // Created and freed with the state; nothing else uses it.
    std::map<int32_t, int32_t> cursors;
};
