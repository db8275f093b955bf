// Screen manager creation and release for the engine core's start-up and clean-up.
#include "Runtime/LevelLoading/ScreenManagerCreation.h"

#include "Runtime/Interfaces/ModuleSlots.h"

namespace
{
ScreenManagerFactory gFactory;
}

void SetScreenManagerFactory(const ScreenManagerFactory& factory) { gFactory = factory; }

void CreateScreenManager()
{
    if (gFactory.create == nullptr)
        return;
    NoteScreenManager(gFactory.create());
}

void DeleteScreenManager()
{
    if (gFactory.release != nullptr)
        gFactory.release();
}
