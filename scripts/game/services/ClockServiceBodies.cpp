// Game.ClockService: the find-or-create accessor, the shifted clock and the load and save of the trusted
// clock's baseline at start-up, pause, resume, quit and destruction. The trusted clock is the iPhone
// player's; on other platforms the offset stays 0.
#include "scripts/game/services/GameScript.h"

using namespace game;
using zentu::vm::ZentuMethod;

namespace
{

// Game data: the clock object's name.
constexpr const char* kObjectName = "ClockService";
constexpr int32_t kIPhonePlayer = 8;

bool OnIPhone() { return VornaEngine::Application::platform() == kIPhonePlayer; }

} // namespace

void Game_ClockService_ctor(Game::ClockService* self, const ZentuMethod*)
{
    self->Offset = 0;
    Call_VornaEngine_MonoBehaviour_ctor(self);
}

// Never searches the scene: a missing or destroyed instance is replaced by a new object.
Game::ClockService* Game_ClockService_get_Instance(const ZentuMethod*)
{
    Game_ClockService_StaticFields* statics = Statics_Game_ClockService();
    if (Call_VornaEngine_Object_op_Equality_VornaEngine_Object_VornaEngine_Object(statics->s_Instance, nullptr))
    {
        VornaEngine::GameObject* holder = New_VornaEngine_GameObject_String(Text(kObjectName));
        statics->s_Instance = AddComponent<Game::ClockService>(holder);
        VornaEngine::Object::DontDestroyOnLoad(holder);
    }
    return statics->s_Instance;
}

// The offset goes through a 32-bit float, as the clock always did: exact up to 2^24 seconds.
System::DateTime Game_ClockService_get_Now(Game::ClockService* self, const ZentuMethod*)
{
    System::DateTime now = System::DateTime::Now();
    const float seconds = static_cast<float>(-self->Offset);
    return now.AddSeconds(static_cast<double>(seconds));
}

void Game_ClockService_LoadAndRefresh(Game::ClockService* self, const ZentuMethod*)
{
    if (!OnIPhone())
        return;
    Game::ClockService::TrustedClockLoad();
    self->Offset = Game::ClockService::TrustedClockGetOffset();
}

void Game_ClockService_Save(Game::ClockService*, const ZentuMethod*)
{
    if (OnIPhone())
        Game::ClockService::TrustedClockSave();
}

void Game_ClockService_RefreshOffset(Game::ClockService* self, const ZentuMethod*)
{
    if (OnIPhone())
        self->Offset = Game::ClockService::TrustedClockGetOffset();
}

bool Game_ClockService_IsUnverified(Game::ClockService*, const ZentuMethod*)
{
    return !OnIPhone() || Game::ClockService::TrustedClockWasReset();
}

void Game_ClockService_Awake(Game::ClockService* self, const ZentuMethod*) { self->LoadAndRefresh(); }
void Game_ClockService_Start(Game::ClockService* self, const ZentuMethod*) { self->LoadAndRefresh(); }

void Game_ClockService_OnApplicationPause_Boolean(Game::ClockService* self, bool paused_, const ZentuMethod*)
{
    if (paused_)
        self->Save();
    else
        self->LoadAndRefresh();
}

void Game_ClockService_OnApplicationQuit(Game::ClockService* self, const ZentuMethod*) { self->Save(); }
void Game_ClockService_OnDestroy(Game::ClockService* self, const ZentuMethod*) { self->Save(); }
