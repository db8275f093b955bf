// Helpers of the web client's bodies: logging, the scene lookups, the JSON reply readers (every reply is
// outside input: a missing member, a null or a value of another kind raises a managed error that ends
// the current operation, never a crash), and checked 32-bit arithmetic for reward amounts.
#pragma once

#include "scripts/game/services/GameScript.h"
#include "scripts/game/webclient/WebClientTexts.h"

namespace game::webclient
{

using zentu::vm::ManagedObject;
using Controller = Game::OnlineMenuController;
using Json = LitJson_JsonData_t;
using Request = VornaEngine::WWW;
using StringTable = System_Collections_Generic_Dictionary_2_String_String_t;

using game::AsObject;
using game::Log;
inline void Log(const char* prefix, ManagedString* text) { Log(Concat({Text(prefix), text})); }

using game::SetShown;

// The scene object of the menu screen, or null.
inline VornaEngine::GameObject* MenuScreen() { return VornaEngine::GameObject::Find(Text(kMenuScreenName)); }

// A reply as JSON; an empty text or "null" raises NullReferenceException.
inline Json* ParseReply(ManagedString* reply)
{
    return zentu::gen::NotNull(Call_LitJson_JsonMapper_ToObject_String(reply));
}

// The member's value (KeyNotFoundException when absent; a null member raises NullReferenceException).
inline Json* Member(Json* object, const char* key)
{
    return zentu::gen::NotNull(Call_LitJson_JsonData_get_Item_String(zentu::gen::NotNull(object), Text(key)));
}

// The member's text form: a string as it is, a number or boolean as its text (a fractional number with a
// decimal point, as the reply wrote it: the user's locale wrote "90,5" under a German one).
inline ManagedString* MemberText(Json* object, const char* key)
{
    Json* member = Member(object, key);
    if (member->IsDouble())
    {
        System::Double boxed{member->GetDouble()};
        return Call_System_Double_ToString_System_IFormatProvider(&boxed, GameNumberCulture());
    }
    return member->ToString();
}

inline int32_t CheckedAdd(int32_t a, int32_t b)
{
    int32_t sum = 0;
    if (__builtin_add_overflow(a, b, &sum))
        zentu::vm::ZentuRaiseException(zentu::vm::ZentuExceptionNewOverflow("The reward amount is out of range."));
    return sum;
}

inline int32_t CheckedMultiply(int32_t a, int32_t b)
{
    int32_t product = 0;
    if (__builtin_mul_overflow(a, b, &product))
        zentu::vm::ZentuRaiseException(zentu::vm::ZentuExceptionNewOverflow("The reward amount is out of range."));
    return product;
}

inline ManagedString* Escape(ManagedString* text) { return Call_VornaEngine_WWW_EscapeURL_String(text); }

// The game's localized text of a key.
using game::Localized;

// Where a reply stands in a wait with a bound on its size.
enum class ReplyWait
{
    Running,
    Done,
    // More bytes arrived than the request can need: the request is given up (disposed) and the bytes
    // logged; nothing of the reply is read.
    TooLarge,
};

inline ReplyWait PollReply(Request* request, int32_t limit)
{
    const int32_t received = request->bytesDownloaded();
    if (received > limit)
    {
        Log(kTooLargePrefix, Text(std::to_string(received)));
        Call_VornaEngine_WWW_Dispose(request);
        return ReplyWait::TooLarge;
    }
    return request->isDone() ? ReplyWait::Done : ReplyWait::Running;
}

// Starts a request of the URL with a time-out on the frame clock and a bound on its reply.
inline void StartWait(Game::PendingRequest* pending, ManagedString* url, float timeout, int32_t limit)
{
    pending->url = url;
    pending->request = New_VornaEngine_WWW_String(url);
    pending->timeout = timeout;
    pending->elapsed = 0.0f;
    pending->timedOut = false;
    pending->limit = limit;
    pending->tooLarge = false;
}

// One frame of a wait with a time-out on the frame clock: true while the request is still running and the
// time is not up (the caller yields), false when it is done, timed out or given up for its size
// (`timedOut` and `tooLarge` tell which; a request given up is disposed already).
inline bool StillWaiting(Game::PendingRequest* pending)
{
    const ReplyWait state = PollReply(pending->request, pending->limit);
    if (state == ReplyWait::TooLarge)
    {
        pending->tooLarge = true;
        return false;
    }
    if (state == ReplyWait::Done)
        return false;
    if (pending->elapsed > pending->timeout)
    {
        pending->timedOut = true;
        return false;
    }
    pending->elapsed += VornaEngine::Time::deltaTime();
    return true;
}

// The signature of the fields in order (the first names what is signed).
inline ManagedString* SignedFields(Controller* self, std::initializer_list<ManagedString*> fields)
{
    zentu::vm::ManagedArray* array = NewStringArray(static_cast<uint32_t>(fields.size()));
    uint32_t i = 0;
    for (ManagedString* field : fields)
        ElementsOf<ManagedString*>(array)[i++] = field != nullptr ? field : Text("");
    return self->SignFields(array);
}

// A reply's signature member, or null when it has none (or it is not text).
inline ManagedString* ReplySignature(Json* reply)
{
    if (!reply->IsObject() || !reply->ContainsKey(Text(kSignatureKey)))
        return nullptr;
    Json* member = Call_LitJson_JsonData_get_Item_String(reply, Text(kSignatureKey));
    return member != nullptr && member->IsString() ? member->GetString() : nullptr;
}

// A reward code applied as ApplyRewardCode applies it (RewardCodeBodies.cpp), its message returned instead of
// shown; and a code the player redeemed, applied and shown in the result panel.
ManagedString* ApplyRewardCodeText(Controller* self, ManagedString* code, bool scaled);
void ShowRedeemedRewardCode(Controller* self, ManagedString* code);

} // namespace game::webclient
