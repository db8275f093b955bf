// The keyed signature the game's request signing shares: Base64 (standard alphabet, padded) of the
// HMAC-SHA256 of a text's bytes under a key's bytes, both in one encoding. The hash object is released
// however hashing ends; a failure (the encoder refuses a null message) reaches the caller unchanged.
#pragma once

#include "scripts/game/services/GameScript.h"

namespace game
{

inline ManagedString* HmacBase64(System::Text::Encoding* encoding, ManagedString* key, ManagedString* message)
{
    auto* hmac = New_System_Security_Cryptography_HMACSHA256_ByteArray(
        CallVirtual_System_Text_Encoding_GetBytes_String(encoding, key != nullptr ? key : Text("")));
    zentu::vm::ManagedArray* digest = nullptr;
    try
    {
        digest = Call_System_Security_Cryptography_HashAlgorithm_ComputeHash_ByteArray(
            hmac, CallVirtual_System_Text_Encoding_GetBytes_String(encoding, message));
    }
    catch (...)
    {
        hmac->Clear();
        throw;
    }
    hmac->Clear();
    return Call_System_Convert_ToBase64String_ByteArray(digest);
}

} // namespace game
