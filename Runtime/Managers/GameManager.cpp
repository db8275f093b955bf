// Manager base classes: registered with factories that create nothing.
#include "Runtime/Managers/GameManager.h"

#include "Runtime/Managers/ManagerContext.h"

GameManager::~GameManager()
{
    GlobalManagerTable& table = GetGlobalManagerTable();
    for (int slot = 0; slot < kManagerCount; ++slot)
        if (table.managers[slot] == this)
            table.managers[slot] = nullptr;
}

void GameManager::RegisterClass()
{
    // Registration runs in ClassID order: the base record must exist first.
    if (GetClassRecord(Object::kClassID) == nullptr)
        Object::RegisterClass();
    ::RegisterClass(kClassID, Object::kClassID, "GameManager", sizeof(GameManager), nullptr, true);
}

void LevelGameManager::RegisterClass()
{
    // Registration runs in ClassID order: the base record must exist first.
    if (GetClassRecord(GameManager::kClassID) == nullptr)
        GameManager::RegisterClass();
    ::RegisterClass(kClassID, GameManager::kClassID, "LevelGameManager", sizeof(LevelGameManager), nullptr, true);
}

void GlobalGameManager::RegisterClass()
{
    // Registration runs in ClassID order: the base record must exist first.
    if (GetClassRecord(GameManager::kClassID) == nullptr)
        GameManager::RegisterClass();
    ::RegisterClass(kClassID, GameManager::kClassID, "GlobalGameManager", sizeof(GlobalGameManager), nullptr, true);
}

void RegisterClass_GameManager()
{
    RegisterClassCallbacks(GameManager::kClassID, GameManager::RegisterClass, nullptr, nullptr, nullptr);
}
void RegisterClass_LevelGameManager()
{
    RegisterClassCallbacks(LevelGameManager::kClassID, LevelGameManager::RegisterClass, nullptr, nullptr, nullptr);
}
void RegisterClass_GlobalGameManager()
{
    RegisterClassCallbacks(GlobalGameManager::kClassID, GlobalGameManager::RegisterClass, nullptr, nullptr, nullptr);
}

namespace
{
const bool gIsPlayMode = true;
}

bool IsPlayMode() { return gIsPlayMode; }
