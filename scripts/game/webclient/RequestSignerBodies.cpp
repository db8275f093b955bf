// Game.RequestSigner and Game.RequestTextTable: the signature the web client's signed requests carry, and
// the fixed texts it puts into them by kind and key.
#include "scripts/game/services/HmacText.h"

using namespace game;
using zentu::vm::ZentuMethod;

namespace request_signer_bodies
{

using TextTable = System_Collections_Generic_Dictionary_2_String_String_t;

struct RequestSignerPair
{
    const char* key;
    const char* value;
};

// The four kinds' prefixes and their three pairs each (the keys carry their prefix): the platform names,
// the language codes, the list kinds and the service paths. "default" is a key of the first two kinds.
constexpr const char* kRequestSignerPrefixes[4] = {"platform.", "lang.", "list.", "path."};
constexpr RequestSignerPair kRequestSignerPairs[4][3] = {
    {{"platform.ios", "iPhone"}, {"platform.android", "Android"}, {"platform.default", "Desktop"}},
    {{"lang.English", "en"}, {"lang.Japanese", "ja"}, {"lang.default", "en-US"}},
    {{"list.photo", "photos"}, {"list.review", "reviews"}, {"list.rating", "ratings"}},
    {{"path.notice", "/notice"}, {"path.record", "/record"}, {"path.list", "/list"}},
};
constexpr const char* kRequestTextMissingPrefix = "RequestTextTable: no text for ";
constexpr const char* kRequestTextFallback = "unknown";

TextTable* RequestSignerTable(int32_t kind)
{
    auto* statics = Statics_Game_RequestTextTable();
    switch (kind)
    {
    case 1:
        return statics->s_Kind1;
    case 2:
        return statics->s_Kind2;
    case 3:
        return statics->s_Kind3;
    case 4:
        return statics->s_Kind4;
    default:
        return nullptr;
    }
}

} // namespace request_signer_bodies

using namespace request_signer_bodies;

void Game_RequestSigner_ctor(Game::RequestSigner*, const ZentuMethod*) {}

// ASCII bytes of the key and the message (a character above 127 becomes the encoder's '?').
ManagedString* Game_RequestSigner_Sign_String_String(ManagedString* message_, ManagedString* key_, const ZentuMethod*)
{
    return HmacBase64(System::Text::Encoding::ASCII(), key_, message_);
}

void Game_RequestTextTable_cctor(const ZentuMethod*)
{
    auto* statics = Statics_Game_RequestTextTable();
    TextTable** tables[4] = {&statics->s_Kind1, &statics->s_Kind2, &statics->s_Kind3, &statics->s_Kind4};
    for (int32_t kind = 0; kind < 4; ++kind)
    {
        *tables[kind] = New_System_Collections_Generic_Dictionary_2_String_String();
        for (const RequestSignerPair& pair : kRequestSignerPairs[kind])
            Call_System_Collections_Generic_Dictionary_2_String_String_Add_TKey_TValue(*tables[kind], Text(pair.key),
                                                                                       Text(pair.value));
    }
    statics->s_Current = New_System_Collections_Generic_Dictionary_2_String_String();
}

void Game_RequestTextTable_ctor(Game::RequestTextTable*, const ZentuMethod*) {}

ManagedString* Game_RequestTextTable_Lookup_Int32_String(int32_t kind_, ManagedString* key_, const ZentuMethod*)
{
    auto* statics = Statics_Game_RequestTextTable();
    statics->s_Current = New_System_Collections_Generic_Dictionary_2_String_String();
    ManagedString* key = key_;
    if (TextTable* table = RequestSignerTable(kind_))
    {
        statics->s_Current = table;
        key = Concat({Text(kRequestSignerPrefixes[kind_ - 1]), key_});
    }
    ManagedString* value = nullptr;
    if (key != nullptr && Call_System_Collections_Generic_Dictionary_2_String_String_TryGetValue_TKey_TValueRef(
                              statics->s_Current, key, &value))
        return value;
    Call_VornaEngine_Debug_LogError_Object(AsObject(Concat({Text(kRequestTextMissingPrefix), key})));
    return Text(kRequestTextFallback);
}
