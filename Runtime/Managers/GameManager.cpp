// Manager base classes: registered with factories that create nothing.
#include "Runtime/Managers/GameManager.h"

#include "Runtime/BaseClasses/ClassRegistration.h"
#include "Runtime/Managers/ManagerContext.h"

GameManager::~GameManager()
{
    // The manager does not store its slot, so the whole table is scanned. Comparing pointers
    // leaves alone a slot that already holds a replacement, and table readers find null instead of
    // a destroyed object.
    GlobalManagerTable& table = GetGlobalManagerTable();
    for (int slot = 0; slot < kManagerCount; ++slot)
        if (table.managers[slot] == this)
            table.managers[slot] = nullptr;
}

VORNA_REGISTER_CLASS(GameManager, Object, kAbstract)

VORNA_REGISTER_CLASS(LevelGameManager, GameManager, kAbstract)

VORNA_REGISTER_CLASS(GlobalGameManager, GameManager, kAbstract)

namespace
{
const bool gIsPlayMode = true;
}

bool IsPlayMode() { return gIsPlayMode; }
