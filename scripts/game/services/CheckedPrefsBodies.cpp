// Game.CheckedPrefs: typed setters write the value, then its checksum and salt index; typed getters give the
// value only when the checksum recomputed from the stored index verifies, else the caller's default.
#include <cmath>

#include "scripts/game/services/GameScript.h"

using namespace game;
using zentu::vm::ManagedArray;
using zentu::vm::ZentuMethod;

namespace
{

// Texts of the game's save format: changing any of them makes every existing save fall back.
constexpr const char* kBuiltInSecret = "Brenzil.Vorna.Secret.2741";
constexpr const char* kSeparator = "|";
constexpr const char* kIntTag = "int";
constexpr const char* kFloatTag = "float";
constexpr const char* kStringTag = "string";
constexpr const char* kChecksumSuffix = ".chk";
constexpr const char* kIndexSuffix = ".idx";
constexpr int32_t kKeyTableSlots = 60;

Game_CheckedPrefs_StaticFields* CheckedPrefsState() { return Statics_Game_CheckedPrefs(); }

} // namespace

void Game_CheckedPrefs_cctor(const ZentuMethod*)
{
    CheckedPrefsState()->SecretText = Text(kBuiltInSecret);
    CheckedPrefsState()->KeyTable = nullptr;
}

void Game_CheckedPrefs_ConfigureSecret_String(ManagedString* secret_, const ZentuMethod*)
{
    CheckedPrefsState()->SecretText = secret_ != nullptr ? secret_ : Text(kBuiltInSecret);
}

void Game_CheckedPrefs_SetInt_String_Int32(ManagedString* key_, int32_t value_, const ZentuMethod*)
{
    VornaEngine::PlayerPrefs::SetInt(key_, value_);
    Game::CheckedPrefs::StoreChecked(key_, Text(kIntTag), Game::CheckedPrefs::IntText(value_));
}

void Game_CheckedPrefs_SetFloat_String_Single(ManagedString* key_, float value_, const ZentuMethod*)
{
    VornaEngine::PlayerPrefs::SetFloat(key_, value_);
    Game::CheckedPrefs::StoreChecked(key_, Text(kFloatTag), Game::CheckedPrefs::FloatText(value_));
}

void Game_CheckedPrefs_SetString_String_String(ManagedString* key_, ManagedString* value_, const ZentuMethod*)
{
    VornaEngine::PlayerPrefs::SetString(key_, value_);
    Game::CheckedPrefs::StoreChecked(key_, Text(kStringTag), value_);
}

int32_t Game_CheckedPrefs_GetInt_String(ManagedString* key_, const ZentuMethod*)
{
    return Call_Game_CheckedPrefs_GetInt_String_Int32(key_, 0);
}

int32_t Game_CheckedPrefs_GetInt_String_Int32(ManagedString* key_, int32_t defaultValue_, const ZentuMethod*)
{
    const int32_t value = Call_VornaEngine_PlayerPrefs_GetInt_String(key_);
    return Game::CheckedPrefs::ReadChecked(key_, Text(kIntTag), Game::CheckedPrefs::IntText(value)) ? value
                                                                                                    : defaultValue_;
}

float Game_CheckedPrefs_GetFloat_String(ManagedString* key_, const ZentuMethod*)
{
    return Call_Game_CheckedPrefs_GetFloat_String_Single(key_, 0.0f);
}

// The stored float itself comes back, not its floored thousandths.
float Game_CheckedPrefs_GetFloat_String_Single(ManagedString* key_, float defaultValue_, const ZentuMethod*)
{
    const float value = Call_VornaEngine_PlayerPrefs_GetFloat_String(key_);
    return Game::CheckedPrefs::ReadChecked(key_, Text(kFloatTag), Game::CheckedPrefs::FloatText(value)) ? value
                                                                                                        : defaultValue_;
}

ManagedString* Game_CheckedPrefs_GetString_String(ManagedString* key_, const ZentuMethod*)
{
    return Call_Game_CheckedPrefs_GetString_String_String(key_, Text(""));
}

ManagedString* Game_CheckedPrefs_GetString_String_String(ManagedString* key_, ManagedString* defaultValue_,
                                                         const ZentuMethod*)
{
    ManagedString* value = Call_VornaEngine_PlayerPrefs_GetString_String(key_);
    return Game::CheckedPrefs::ReadChecked(key_, Text(kStringTag), value) ? value : defaultValue_;
}

bool Game_CheckedPrefs_HasKey_String(ManagedString* key_, const ZentuMethod*)
{
    return VornaEngine::PlayerPrefs::HasKey(key_);
}

void Game_CheckedPrefs_StoreChecked_String_String_String(ManagedString* key_, ManagedString* typeTag_,
                                                         ManagedString* valueText_, const ZentuMethod*)
{
    // Random.value spans [0, 1] with both ends, so its top end is folded into the last slot.
    int32_t index = static_cast<int32_t>(VornaEngine::Random::value() * static_cast<float>(kKeyTableSlots));
    if (index >= kKeyTableSlots)
        index = kKeyTableSlots - 1;
    ManagedString* checksum =
        Game::CheckedPrefs::ComputeChecksum(Game::CheckedPrefs::ChecksumText(typeTag_, index, valueText_));
    VornaEngine::PlayerPrefs::SetString(Game::CheckedPrefs::ChecksumKey(key_), checksum);
    VornaEngine::PlayerPrefs::SetInt(Game::CheckedPrefs::IndexKey(key_), index);
}

bool Game_CheckedPrefs_ReadChecked_String_String_String(ManagedString* key_, ManagedString* typeTag_,
                                                        ManagedString* valueText_, const ZentuMethod*)
{
    const int32_t index = Call_VornaEngine_PlayerPrefs_GetInt_String(Game::CheckedPrefs::IndexKey(key_));
    // Only preferences edited outside the game hold an index beyond the table: such a value fails its check.
    if (index < 0 || index >= kKeyTableSlots)
        return false;
    ManagedString* expected =
        Game::CheckedPrefs::ComputeChecksum(Game::CheckedPrefs::ChecksumText(typeTag_, index, valueText_));
    ManagedString* checksumKey = Game::CheckedPrefs::ChecksumKey(key_);
    if (!VornaEngine::PlayerPrefs::HasKey(checksumKey))
        return false;
    return SameText(Call_VornaEngine_PlayerPrefs_GetString_String(checksumKey), expected);
}

ManagedString* Game_CheckedPrefs_ComputeChecksum_String(ManagedString* text_, const ZentuMethod*)
{
    // GetBytes writes no byte-order mark.
    ManagedArray* bytes = CallVirtual_System_Text_Encoding_GetBytes_String(System::Text::Encoding::UTF8(), text_);
    auto* md5 = New_System_Security_Cryptography_MD5CryptoServiceProvider();
    ManagedArray* digest = Call_System_Security_Cryptography_HashAlgorithm_ComputeHash_ByteArray(md5, bytes);
    static const char kHex[] = "0123456789abcdef";
    std::string hex;
    const uint8_t* digestBytes = ElementsOf<uint8_t>(digest);
    for (uint32_t i = 0; i < digest->length; ++i)
    {
        hex += kHex[digestBytes[i] >> 4];
        hex += kHex[digestBytes[i] & 15];
    }
    return Text(hex);
}

ManagedString* Game_CheckedPrefs_ChecksumKey_String(ManagedString* key_, const ZentuMethod*)
{
    return System::String::Concat(key_, Text(kChecksumSuffix));
}

ManagedString* Game_CheckedPrefs_IndexKey_String(ManagedString* key_, const ZentuMethod*)
{
    return System::String::Concat(key_, Text(kIndexSuffix));
}

// tag | secret | salt slot | value; a null slot counts as empty text. No table installed raises the
// null-reference error: the game state installs it before its first checked value.
ManagedString* Game_CheckedPrefs_ChecksumText_String_Int32_String(ManagedString* typeTag_, int32_t index_,
                                                                  ManagedString* valueText_, const ZentuMethod*)
{
    ManagedArray* table = zentu::gen::NotNull(CheckedPrefsState()->KeyTable);
    if (index_ < 0 || static_cast<uint32_t>(index_) >= table->length)
        zentu::vm::ZentuRaiseException(zentu::vm::ZentuExceptionNewIndexOutOfRange());
    ManagedString* slot = ElementsOf<ManagedString*>(table)[index_];
    ManagedString* separator = Text(kSeparator);
    return Concat({typeTag_, separator, CheckedPrefsState()->SecretText, separator, slot, separator, valueText_});
}

ManagedString* Game_CheckedPrefs_IntText_Int32(int32_t value_, const ZentuMethod*)
{
    return Text(std::to_string(value_));
}

// floor(value x 1000) in float arithmetic, in the class library's general format of a float (7 digits).
ManagedString* Game_CheckedPrefs_FloatText_Single(float value_, const ZentuMethod*)
{
    System::Single thousandths{std::floor(value_ * 1000.0f)};
    return Call_System_Single_ToString(&thousandths);
}
