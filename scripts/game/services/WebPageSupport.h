// Opens an address inside the game: the in-app page viewer (`WebPageGlue`, which adds its web view on first
// use) on the scene object of the given name. A missing object or viewer raises NullReferenceException
// before anything opens.
#pragma once

#include "scripts/game/services/GameScript.h"

namespace game
{

inline void OpenInAppPage(const char* viewerObjectName, ManagedString* address)
{
    VornaEngine_GameObject_t* holder =
        zentu::gen::NotNull(Call_VornaEngine_GameObject_Find_String(Text(viewerObjectName)));
    auto* viewer = Component<Game_WebPageGlue_t>(holder);
    Call_Game_WebPageGlue_Open_String_Boolean(zentu::gen::NotNull(viewer), address, false);
}

} // namespace game
