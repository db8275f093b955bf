// Game.AndroidServices: the Android-side services bridge, inert on this player (the iPhone player): its
// calls do nothing and its events never fire, so the game's Android branches are harmless here.
#include "scripts/corlib/DelegateBodies.h"
#include "scripts/game/services/EventChains.h"

using namespace game;
using zentu::vm::ManagedObject;
using zentu::vm::ZentuMethod;

namespace android_services_bodies
{

constexpr int32_t kAndroidPlatform = 11;
constexpr const char* kInstanceName = "AndroidServices";

Game_AndroidServices_StaticFields* Bridge() { return Statics_Game_AndroidServices(); }
Game::AndroidResultHandler* CastAndroid(ManagedObject* o) { return Cast_Game_AndroidResultHandler(o); }
Game::NativeResultHandler* CastResultHandler(ManagedObject* o) { return Cast_Game_NativeResultHandler(o); }
Game::NativeTextHandler* CastTextHandler(ManagedObject* o) { return Cast_Game_NativeTextHandler(o); }

} // namespace android_services_bodies

using namespace android_services_bodies;

ZENTU_DELEGATE_CTOR(Game_AndroidResultHandler)
void Game_AndroidResultHandler_Invoke_Game_AndroidResult(Game::AndroidResultHandler* self, Game::AndroidResult* result_,
                                                         const ZentuMethod*)
{
    corlib::delegates::InvokeChain<void>(ZENTU_DELEGATE_CHAIN(self), result_);
}

void Game_AndroidResult_ctor_Boolean_String(Game::AndroidResult* self, bool success_, ManagedString* registrationId_,
                                            const ZentuMethod*)
{
    Call_System_Object_ctor(self);
    self->success = success_;
    self->registrationId = registrationId_;
}

void Game_AndroidServices_cctor(const ZentuMethod*)
{
    Bridge()->s_Instance = nullptr;
    Bridge()->RegistrationId = Text("");
}

void Game_AndroidServices_ctor(Game::AndroidServices* self, const ZentuMethod*)
{
    Call_VornaEngine_MonoBehaviour_ctor(self);
}

void Game_AndroidServices_Awake(Game::AndroidServices* self, const ZentuMethod*)
{
    Bridge()->s_Instance = self;
    VornaEngine::Object::DontDestroyOnLoad(self);
}

void Game_AndroidServices_OnDestroy(Game::AndroidServices* self, const ZentuMethod*)
{
    if (Bridge()->s_Instance == self)
        Bridge()->s_Instance = nullptr;
}

Game::AndroidServices* Game_AndroidServices_get_Instance(const ZentuMethod*)
{
    return PresentOrNull(Bridge()->s_Instance);
}

Game::AndroidServices* Game_AndroidServices_EnsureInstance(const ZentuMethod*)
{
    if (Game::AndroidServices* existing = PresentOrNull(Bridge()->s_Instance))
        return existing;
    VornaEngine::GameObject* holder = New_VornaEngine_GameObject_String(Text(kInstanceName));
    Call_VornaEngine_GameObject_AddComponent_System_Type(holder, TypeObjectOf(zentu::gen::kType_Game_AndroidServices));
    return PresentOrNull(Bridge()->s_Instance);
}

bool Game_AndroidServices_get_IsActive(const ZentuMethod*)
{
    return VornaEngine::Application::platform() == kAndroidPlatform;
}

// The platform side is absent on this player: nothing starts, nothing is shared or cancelled, and no
// answer comes back.
void Game_AndroidServices_Initialize(Game::AndroidServices*, const ZentuMethod*) {}
void Game_AndroidServices_Share_String_String_String_String(ManagedString*, ManagedString*, ManagedString*,
                                                            ManagedString*, const ZentuMethod*)
{
}
void Game_AndroidServices_CancelAllLocalNotifications(const ZentuMethod*) {}
void Game_AndroidServices_PassRegistration_String_Boolean(ManagedString*, bool, const ZentuMethod*) {}

void Game_AndroidServices_add_Initialized_Game_AndroidResultHandler(Game::AndroidResultHandler* value_,
                                                                    const ZentuMethod*)
{
    Bridge()->s_Initialized = Combined<Game::AndroidResultHandler, CastAndroid>(Bridge()->s_Initialized, value_);
}
void Game_AndroidServices_remove_Initialized_Game_AndroidResultHandler(Game::AndroidResultHandler* value_,
                                                                       const ZentuMethod*)
{
    Bridge()->s_Initialized = Removed<Game::AndroidResultHandler, CastAndroid>(Bridge()->s_Initialized, value_);
}
void Game_AndroidServices_add_UrlChecked_Game_NativeResultHandler(Game::NativeResultHandler* value_, const ZentuMethod*)
{
    Bridge()->s_UrlChecked = Combined<Game::NativeResultHandler, CastResultHandler>(Bridge()->s_UrlChecked, value_);
}
void Game_AndroidServices_remove_UrlChecked_Game_NativeResultHandler(Game::NativeResultHandler* value_,
                                                                     const ZentuMethod*)
{
    Bridge()->s_UrlChecked = Removed<Game::NativeResultHandler, CastResultHandler>(Bridge()->s_UrlChecked, value_);
}
void Game_AndroidServices_add_RegistrationReceived_Game_NativeTextHandler(Game::NativeTextHandler* value_,
                                                                          const ZentuMethod*)
{
    Bridge()->s_RegistrationReceived =
        Combined<Game::NativeTextHandler, CastTextHandler>(Bridge()->s_RegistrationReceived, value_);
}
void Game_AndroidServices_remove_RegistrationReceived_Game_NativeTextHandler(Game::NativeTextHandler* value_,
                                                                             const ZentuMethod*)
{
    Bridge()->s_RegistrationReceived =
        Removed<Game::NativeTextHandler, CastTextHandler>(Bridge()->s_RegistrationReceived, value_);
}
void Game_AndroidServices_add_RegistrationResult_Game_AndroidResultHandler(Game::AndroidResultHandler* value_,
                                                                           const ZentuMethod*)
{
    Bridge()->s_RegistrationResult =
        Combined<Game::AndroidResultHandler, CastAndroid>(Bridge()->s_RegistrationResult, value_);
}
void Game_AndroidServices_remove_RegistrationResult_Game_AndroidResultHandler(Game::AndroidResultHandler* value_,
                                                                              const ZentuMethod*)
{
    Bridge()->s_RegistrationResult =
        Removed<Game::AndroidResultHandler, CastAndroid>(Bridge()->s_RegistrationResult, value_);
}
