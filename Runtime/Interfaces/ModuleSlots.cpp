// Process-wide module slots: written on the main thread at start-up and module registration, read
// from anywhere afterwards without locking.
#include "Runtime/Interfaces/ModuleSlots.h"

#include "Runtime/Interfaces/IAnimation.h"
#include "Runtime/Interfaces/IAnimationStateNetworkProvider.h"
#include "Runtime/Interfaces/IAudio.h"
#include "Runtime/Interfaces/IPhysics.h"
#include "Runtime/Interfaces/IPhysics2D.h"
#include "Runtime/Interfaces/IRaycast.h"
#include "Runtime/Interfaces/ITerrainManager.h"
#include "Runtime/Interfaces/PlayerSettingsColorSpace.h"

namespace
{
IAnimationStateNetworkProvider* gAnimationStateNetworkProvider = nullptr;
IPhysics* gPhysics = nullptr;
IRaycast* gRaycast = nullptr;
ITerrainManager* gTerrainManager = nullptr;
IAudio* gAudio = nullptr;
IPhysics2D* gPhysics2D = nullptr;
IAnimation* gAnimation = nullptr;
} // namespace

IAnimationStateNetworkProvider* GetIAnimationStateNetworkProvider() { return gAnimationStateNetworkProvider; }
void SetIAnimationStateNetworkProvider(IAnimationStateNetworkProvider* implementation)
{
    gAnimationStateNetworkProvider = implementation;
}

IPhysics* GetIPhysics() { return gPhysics; }
void SetIPhysics(IPhysics* implementation) { gPhysics = implementation; }

IRaycast* GetIRaycast() { return gRaycast; }
void SetIRaycast(IRaycast* implementation) { gRaycast = implementation; }

ITerrainManager* GetITerrainManager() { return gTerrainManager; }
void SetITerrainManager(ITerrainManager* implementation) { gTerrainManager = implementation; }

IAudio* GetIAudio() { return gAudio; }
void SetIAudio(IAudio* implementation) { gAudio = implementation; }

void SetIPhysics2D(IPhysics2D* implementation) { gPhysics2D = implementation; }

IAnimation* GetIAnimation() { return gAnimation; }
void SetIAnimation(IAnimation* implementation) { gAnimation = implementation; }

void* GetUnfilledModuleSlot() { return nullptr; }

int GetActiveColorSpace()
{
    int colorSpace = 0;
    const PlayerSettingsColorSpaceService* service = ServiceTable<PlayerSettingsColorSpaceService>::Find();
    if (service == nullptr || !service->activeColorSpace(colorSpace))
        return -1;
    return colorSpace;
}

// Start-up without graphics hands over the new screen manager; nothing here keeps it (the manager table does).
void NoteScreenManager(ScreenManager*) {}
