// Game.GameState.OpenLocalizedPage: the page address of the current language's group (the first language,
// the third, the fourth and fifth, any other), in the in-app page viewer on the phone's platform and in the
// system browser on every other.
#include "scripts/game/services/WebPageSupport.h"
#include "scripts/game/tables/LanguageGroups.h"

using namespace game;
using zentu::vm::ZentuMethod;

namespace game_state_pages
{

// Game data: the phone's platform code and the scene object carrying the in-app page viewer.
constexpr int32_t kPagesPhonePlatform = 8;
constexpr const char* kPagesViewerObjectName = "WebPage";

ManagedString* PagesAddressOf(Game::GameState* self)
{
    const int32_t position = Game::LocalizationManager::LanguagePosition(Game::GameState::Language());
    ManagedString* addresses[4] = {self->PageUrlA, self->PageUrlB, self->PageUrlC, self->PageUrlD};
    return addresses[LocalizedAddressGroup(position)];
}

} // namespace game_state_pages

using namespace game_state_pages;

void Game_GameState_OpenLocalizedPage(Game::GameState* self, const ZentuMethod*)
{
    ManagedString* address = PagesAddressOf(self);
    if (VornaEngine::Application::platform() == kPagesPhonePlatform)
    {
        OpenInAppPage(kPagesViewerObjectName, address);
        return;
    }
    VornaEngine::Application::OpenURL(address);
}
