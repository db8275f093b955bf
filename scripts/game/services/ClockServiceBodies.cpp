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

bool OnIPhone() { return Call_VornaEngine_Application_get_platform() == kIPhonePlayer; }

} // namespace

void Game_ClockService_ctor(Game_ClockService_t* self, const ZentuMethod*)
{
    self->Offset = 0;
    Call_VornaEngine_MonoBehaviour_ctor(self);
}

// Never searches the scene: a missing or destroyed instance is replaced by a new object.
Game_ClockService_t* Game_ClockService_get_Instance(const ZentuMethod*)
{
    Game_ClockService_StaticFields* statics = Statics_Game_ClockService();
    if (Call_VornaEngine_Object_op_Equality_VornaEngine_Object_VornaEngine_Object(statics->s_Instance, nullptr))
    {
        VornaEngine_GameObject_t* holder = New_VornaEngine_GameObject_String(Text(kObjectName));
        statics->s_Instance = AddComponent<Game_ClockService_t>(holder);
        Call_VornaEngine_Object_DontDestroyOnLoad_VornaEngine_Object(holder);
    }
    return statics->s_Instance;
}

// The offset goes through a 32-bit float, as the clock always did: exact up to 2^24 seconds.
System_DateTime_t Game_ClockService_get_Now(Game_ClockService_t* self, const ZentuMethod*)
{
    System_DateTime_t now = Call_System_DateTime_get_Now();
    const float seconds = static_cast<float>(-self->Offset);
    return Call_System_DateTime_AddSeconds_Double(&now, static_cast<double>(seconds));
}

void Game_ClockService_LoadAndRefresh(Game_ClockService_t* self, const ZentuMethod*)
{
    if (!OnIPhone())
        return;
    Call_Game_ClockService_TrustedClockLoad();
    self->Offset = Call_Game_ClockService_TrustedClockGetOffset();
}

void Game_ClockService_Save(Game_ClockService_t*, const ZentuMethod*)
{
    if (OnIPhone())
        Call_Game_ClockService_TrustedClockSave();
}

void Game_ClockService_RefreshOffset(Game_ClockService_t* self, const ZentuMethod*)
{
    if (OnIPhone())
        self->Offset = Call_Game_ClockService_TrustedClockGetOffset();
}

bool Game_ClockService_IsUnverified(Game_ClockService_t*, const ZentuMethod*)
{
    return !OnIPhone() || Call_Game_ClockService_TrustedClockWasReset();
}

void Game_ClockService_Awake(Game_ClockService_t* self, const ZentuMethod*)
{
    Call_Game_ClockService_LoadAndRefresh(self);
}
void Game_ClockService_Start(Game_ClockService_t* self, const ZentuMethod*)
{
    Call_Game_ClockService_LoadAndRefresh(self);
}

void Game_ClockService_OnApplicationPause_Boolean(Game_ClockService_t* self, bool paused_, const ZentuMethod*)
{
    if (paused_)
        Call_Game_ClockService_Save(self);
    else
        Call_Game_ClockService_LoadAndRefresh(self);
}

void Game_ClockService_OnApplicationQuit(Game_ClockService_t* self, const ZentuMethod*)
{
    Call_Game_ClockService_Save(self);
}
void Game_ClockService_OnDestroy(Game_ClockService_t* self, const ZentuMethod*) { Call_Game_ClockService_Save(self); }
