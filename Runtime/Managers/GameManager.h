// The three manager base classes: GameManager (9), LevelGameManager (3, scene managers replaced with
// every level) and GlobalGameManager (6, loaded once from the main data file).
#pragma once

#include "Runtime/BaseClasses/Object.h"
#include "Runtime/Serialize/TransferFunctions.h"

class GameManager : public Object
{
public:
    static constexpr int kClassID = 9;
    GameManager(MemoryLabel label, ObjectCreationMode mode) : Object(label, mode) {}
    // Clears every table slot that points at this manager.
    ~GameManager() override;
    int VirtualGetClassID() const override { return kClassID; }

    // Called on the managers of slots 13 and 14 when the player shuts down.
    virtual void OnPlayerQuit() {}
    // Called every frame on the managers of slots 13 and 14.
    virtual void NetworkUpdate() {}

    template <class TransferFunction>
    void Transfer(TransferFunction& transfer)
    {
        Object::Transfer(transfer);
    }

    static void RegisterClass();
};

class LevelGameManager : public GameManager
{
public:
    static constexpr int kClassID = 3;
    LevelGameManager(MemoryLabel label, ObjectCreationMode mode) : GameManager(label, mode) {}
    int VirtualGetClassID() const override { return kClassID; }
    // The read, write and remap transfers visit nothing of the manager part.
    template <class TransferFunction>
    void Transfer(TransferFunction& transfer)
    {
        GameManager::Transfer(transfer);
    }
    static void RegisterClass();
};

class GlobalGameManager : public GameManager
{
public:
    static constexpr int kClassID = 6;
    GlobalGameManager(MemoryLabel label, ObjectCreationMode mode) : GameManager(label, mode) {}
    int VirtualGetClassID() const override { return kClassID; }
    // Every global manager is named after its class.
    const char* GetName() const override { return GetClassName(); }
    template <class TransferFunction>
    void Transfer(TransferFunction& transfer)
    {
        GameManager::Transfer(transfer);
    }
    static void RegisterClass();
};

void RegisterClass_GameManager();
void RegisterClass_LevelGameManager();
void RegisterClass_GlobalGameManager();

// 1 in the player, never changed.
bool IsPlayMode();
