// Natives of VornaEngine.SocialPlatforms.GameCenter.GameCenterPlatform and GcLeaderboard over the shell's
// Game Center bridge (the social services table). Without the bridge the platform is unavailable: the
// flags read false, the texts empty, authentication and friends answer the scripts with 0 at once, and
// the other requests are dropped. A managed GcLeaderboard's first field holds its request's handle.
#include <cstdint>
#include <string>
#include <vector>

#include "Runtime/Mono/Bridge/ManagedWrappers.h"
#include "Runtime/Mono/Bridge/ResourceQueries.h"
#include "Runtime/Mono/Bridge/ScriptingInvocation.h"
#include "Runtime/Mono/ScriptingRuntime.h"
#include "Runtime/Mono/Bridge/SocialServices.h"
#include "libzentu/vm/Api.h"
#include "libzentu/vm/Object.h"

using zentu::vm::ManagedArray;
using zentu::vm::ManagedObject;
using zentu::vm::ManagedString;

// Forwards script requests to the social services table, converting managed strings and arrays to
// native ones on the way. Each native fetches the table anew and tests it before use. Requests
// return nothing to the caller; the only answer produced here is the one for a missing table, made
// by invoking a managed callback by name. A leaderboard object carries its request's handle: both
// load calls replace it, Loading reads it, and Dispose destroys the request and zeroes it, with 0
// meaning no request.
struct VornaEngine_Texture2D_t;
struct VornaEngine_SocialPlatforms_GameCenter_GcLeaderboard_t;

namespace game_center_bindings
{

using GcBoard = VornaEngine_SocialPlatforms_GameCenter_GcLeaderboard_t;

std::string StringArgument(ManagedString* text) { return ScriptingStringToUTF8(reinterpret_cast<ManagedObject*>(text)); }

// The text is passed as a C string, so it ends at its first zero byte.
ManagedString* NewString(const std::string& text) { return zentu::vm::ZentuApiStringNew(text.c_str()); }

std::vector<std::string> StringList(ManagedArray* strings)
{
    std::vector<std::string> list;
    // A null array counts as length 0, so it gives the same empty list as an array without
    // elements.
    const uint32_t count = strings != nullptr ? zentu::vm::ZentuArrayGetLength(strings) : 0;
    // The array holds references, so the element size is that of a pointer. Order and duplicates
    // are kept: the strings "a", "b", "a" give a list of three.
    for (uint32_t i = 0; i < count; ++i)
        list.push_back(StringArgument(
            *static_cast<ManagedString**>(zentu::vm::ZentuArrayGetElementAddress(strings, sizeof(void*), static_cast<int32_t>(i)))));
    return list;
}

intptr_t& Handle(GcBoard* self)
{
    // Returns the field itself, not a copy, so assigning to the result updates the managed object.
    // self is not tested here.
    return reinterpret_cast<intptr_t&>(ScriptingNativePointerField(reinterpret_cast<ManagedObject*>(self)));
}

// What an unavailable platform answers at once.
void AnswerUnavailable(const char* method)
{
    // The method is looked up by name, so the strings passed by the callers must match the managed
    // GameCenterPlatform methods, and each of those must accept a single integer.
    ScriptingInvocation invocation("VornaEngine", "VornaEngine.SocialPlatforms.GameCenter", "GameCenterPlatform", method);
    invocation.arguments.AddInt(0);
    // Runs the callback before the native returns, so script code can be entered from within its
    // own request.
    invocation.InvokeChecked();
}

// The result is not cached, so natives follow the table's presence from call to call. Null means
// there is no bridge.
const SocialServices* Social() { return FindSocialServices(); }

} // namespace game_center_bindings

namespace zentu::icall
{

void VornaEngine_SocialPlatforms_GameCenter_GameCenterPlatform_Internal_Authenticate()
{
    // Without the table nothing else here would call the script back, so the callback is invoked
    // directly.
    if (const SocialServices* social = game_center_bindings::Social())
        social->authenticate();
    else
        game_center_bindings::AnswerUnavailable("AuthenticateCallbackWrapper");
}

bool VornaEngine_SocialPlatforms_GameCenter_GameCenterPlatform_Internal_Authenticated()
{
    const SocialServices* social = game_center_bindings::Social();
    // The null test has to come first; without a table the user counts as not authenticated.
    return social != nullptr && social->isAuthenticated();
}

ManagedString* VornaEngine_SocialPlatforms_GameCenter_GameCenterPlatform_Internal_UserName()
{
    const SocialServices* social = game_center_bindings::Social();
    // Scripts get an empty string, not null, when there is no table.
    return game_center_bindings::NewString(social != nullptr ? social->userName() : std::string());
}

ManagedString* VornaEngine_SocialPlatforms_GameCenter_GameCenterPlatform_Internal_UserID()
{
    const SocialServices* social = game_center_bindings::Social();
    return game_center_bindings::NewString(social != nullptr ? social->userID() : std::string());
}

bool VornaEngine_SocialPlatforms_GameCenter_GameCenterPlatform_Internal_Underage()
{
    const SocialServices* social = game_center_bindings::Social();
    return social != nullptr && social->isUnderage();
}

VornaEngine_Texture2D_t* VornaEngine_SocialPlatforms_GameCenter_GameCenterPlatform_Internal_UserImage()
{
    const SocialServices* social = game_center_bindings::Social();
    // The cast checks nothing, so the table must supply a managed texture object and not a native
    // Texture2D.
    return social != nullptr ? static_cast<VornaEngine_Texture2D_t*>(social->userImage()) : nullptr;
}

void VornaEngine_SocialPlatforms_GameCenter_GameCenterPlatform_Internal_LoadFriends()
{
    // Same fallback as for authentication, with the callback of the friends request.
    if (const SocialServices* social = game_center_bindings::Social())
        social->loadFriends();
    else
        game_center_bindings::AnswerUnavailable("FriendsCallbackWrapper");
}

void VornaEngine_SocialPlatforms_GameCenter_GameCenterPlatform_Internal_LoadUsers_StringArray(ManagedArray* userIds_)
{
    // Unlike the friends request, this one calls nothing back without a table, and the ids are not
    // even converted. A null array reaches the table as an empty list.
    if (const SocialServices* social = game_center_bindings::Social())
        social->loadUsers(game_center_bindings::StringList(userIds_));
}

void VornaEngine_SocialPlatforms_GameCenter_GameCenterPlatform_Internal_LoadAchievementDescriptions()
{
    if (const SocialServices* social = game_center_bindings::Social())
        social->loadAchievementDescriptions();
}

void VornaEngine_SocialPlatforms_GameCenter_GameCenterPlatform_Internal_LoadAchievements()
{
    if (const SocialServices* social = game_center_bindings::Social())
        social->loadAchievements();
}

void VornaEngine_SocialPlatforms_GameCenter_GameCenterPlatform_Internal_ReportProgress_String_Double(ManagedString* id_, double progress_)
{
    // The progress value is handed on unscaled and without a range check.
    if (const SocialServices* social = game_center_bindings::Social())
        social->reportProgress(game_center_bindings::StringArgument(id_), progress_);
}

void VornaEngine_SocialPlatforms_GameCenter_GameCenterPlatform_Internal_ResetAllAchievements()
{
    if (const SocialServices* social = game_center_bindings::Social())
        social->resetAllAchievements();
}

void VornaEngine_SocialPlatforms_GameCenter_GameCenterPlatform_Internal_ShowDefaultAchievementBanner_Boolean(bool value_)
{
    if (const SocialServices* social = game_center_bindings::Social())
        social->showDefaultAchievementBanner(value_);
}

void VornaEngine_SocialPlatforms_GameCenter_GameCenterPlatform_Internal_ShowAchievementsUI()
{
    if (const SocialServices* social = game_center_bindings::Social())
        social->showAchievementsUI();
}

void VornaEngine_SocialPlatforms_GameCenter_GameCenterPlatform_Internal_ReportScore_Int64_String(int64_t score_, ManagedString* category_)
{
    if (const SocialServices* social = game_center_bindings::Social())
        social->reportScore(score_, game_center_bindings::StringArgument(category_));
}

void VornaEngine_SocialPlatforms_GameCenter_GameCenterPlatform_Internal_LoadScores_String(ManagedString* category_)
{
    // This load is tied to a category only; no handle is kept for it, unlike the loads on a
    // GcLeaderboard.
    if (const SocialServices* social = game_center_bindings::Social())
        social->loadScores(game_center_bindings::StringArgument(category_));
}

void VornaEngine_SocialPlatforms_GameCenter_GameCenterPlatform_Internal_ShowLeaderboardUI()
{
    // The null pointer says that no leaderboard is named; the call below passes the address of
    // one.
    if (const SocialServices* social = game_center_bindings::Social())
        social->showLeaderboardUI(nullptr, 2);
}

void VornaEngine_SocialPlatforms_GameCenter_GameCenterPlatform_Internal_ShowSpecificLeaderboardUI_String_Int32(ManagedString* leaderboardID_,
                                                                                                              int32_t timeScope_)
{
    if (const SocialServices* social = game_center_bindings::Social())
    {
        // Kept in a local because its address is passed on. It lives only until this block ends,
        // so the table must not hold on to the pointer.
        const std::string category = game_center_bindings::StringArgument(leaderboardID_);
        social->showLeaderboardUI(&category, timeScope_);
    }
}

void VornaEngine_SocialPlatforms_GameCenter_GcLeaderboard_Internal_LoadScores_String_Int32_Int32_Int32_Int32(
    game_center_bindings::GcBoard* self, ManagedString* category_, int32_t from_, int32_t count_, int32_t playerScope_, int32_t timeScope_)
{
    // Without a table the call returns before the handle is touched, so an earlier handle stays as
    // it was.
    const SocialServices* social = game_center_bindings::Social();
    if (social == nullptr)
        return;
    // A request loaded again replaces the earlier one.
    if (game_center_bindings::Handle(self) != 0)
        social->destroyLeaderboard(game_center_bindings::Handle(self));
    // The null second argument means no list of users is given. The new handle is stored before
    // loading starts, so Loading and Dispose already refer to the new request. With an old handle
    // of 7 and a new one of 8, 7 is destroyed, 8 is stored, and the scores are loaded for 8.
    game_center_bindings::Handle(self) = social->newLeaderboard(self, nullptr);
    // Start, count and both scopes are handed on exactly as the script gave them.
    social->loadLeaderboardScores(game_center_bindings::Handle(self), game_center_bindings::StringArgument(category_), from_, count_, playerScope_, timeScope_);
}

void VornaEngine_SocialPlatforms_GameCenter_GcLeaderboard_Internal_LoadScoresWithUsers_String_Int32_StringArray(game_center_bindings::GcBoard* self,
                                                                                                               ManagedString* category_,
                                                                                                               int32_t timeScope_,
                                                                                                               ManagedArray* userIDs_)
{
    const SocialServices* social = game_center_bindings::Social();
    if (social == nullptr)
        return;
    // The earlier request must be destroyed while its handle is still in the field, because the
    // assignment below overwrites it.
    if (game_center_bindings::Handle(self) != 0)
        social->destroyLeaderboard(game_center_bindings::Handle(self));
    // An empty or null array still gives a list, so the table receives the address of an empty
    // vector and not the null of the plain load.
    const std::vector<std::string> ids = game_center_bindings::StringList(userIDs_);
    // The address of a local is passed, so the list is only valid until this native returns.
    game_center_bindings::Handle(self) = social->newLeaderboard(self, &ids);
    // The managed call has no range or player scope, so they are fixed here: start 1, count 10,
    // scope 0. A list of 25 ids is handed over whole, yet the range stays the same.
    social->loadLeaderboardScores(game_center_bindings::Handle(self), game_center_bindings::StringArgument(category_), 1, 10, 0, timeScope_);
}

bool VornaEngine_SocialPlatforms_GameCenter_GcLeaderboard_Loading(game_center_bindings::GcBoard* self)
{
    const SocialServices* social = game_center_bindings::Social();
    // Each test guards the next one. The result is false without a table, before the first load
    // and after Dispose.
    return social != nullptr && game_center_bindings::Handle(self) != 0 && social->leaderboardLoading(game_center_bindings::Handle(self));
}

void VornaEngine_SocialPlatforms_GameCenter_GcLeaderboard_Dispose(game_center_bindings::GcBoard* self)
{
    const SocialServices* social = game_center_bindings::Social();
    // Destroying needs both a table and a request, so disposing of a board that never loaded makes
    // no call.
    if (social != nullptr && game_center_bindings::Handle(self) != 0)
        social->destroyLeaderboard(game_center_bindings::Handle(self));
    // Zeroed in every case, so a second Dispose destroys nothing and a later load starts afresh.
    game_center_bindings::Handle(self) = 0;
}

} // namespace zentu::icall
