// Opens an address inside the game: the in-app page viewer (`WebPageGlue`, which adds its web view on first
// use) on the scene object of the given name. A missing object or viewer raises NullReferenceException
// before anything opens.
#pragma once

#include "scripts/game/services/GameScript.h"

namespace game
{

inline void OpenInAppPage(const char* viewerObjectName, ManagedString* address)
{
    VornaEngine::GameObject* holder = zentu::gen::NotNull(VornaEngine::GameObject::Find(Text(viewerObjectName)));
    auto* viewer = Component<Game::WebPageGlue>(holder);
    viewer->Open(address, false);
}

} // namespace game
