// The checked preference store: values read back whichever salt slot was drawn, values edited through the
// plain preferences or with their checksum or index changed fall back to the caller's default, floats
// verified to a thousandth, the checksum's exact text and format, and the secret as a setting.
#include "GameScriptFixture.h"

#include <set>

#include "Runtime/Core/PreferenceStore.h"

namespace
{

using game_test::S;
using game_test::Utf8;

class CheckedPrefsTest : public GameScriptTest
{
protected:
    void SetUp() override
    {
        EmptySave::Use();
        GameScriptTest::SetUp();
        Call_Game_SaveSetup_FillCheckTable();
        Call_Game_CheckedPrefs_ConfigureSecret_String(nullptr);
    }
    static int32_t StoredIndex(const char* key)
    {
        return Call_VornaEngine_PlayerPrefs_GetInt_String(Call_Game_CheckedPrefs_IndexKey_String(S(key)));
    }
    static std::string StoredChecksum(const char* key)
    {
        return Utf8(Call_VornaEngine_PlayerPrefs_GetString_String(Call_Game_CheckedPrefs_ChecksumKey_String(S(key))));
    }
    // The salt text of a slot of the key table; null for the empty part of the table.
    static zentu::vm::ManagedString* SlotText(int32_t slot)
    {
        return static_cast<zentu::vm::ManagedString**>(
            zentu::vm::ZentuArrayGetElementAddress(Statics_Game_CheckedPrefs()->KeyTable, sizeof(void*), slot))[0];
    }
    static std::string Salt(int32_t slot) { return SlotText(slot) != nullptr ? Utf8(SlotText(slot)) : ""; }
};

TEST_F(CheckedPrefsTest, NeverWrittenKeysGiveTheDefaults)
{
    EXPECT_EQ(Call_Game_CheckedPrefs_GetInt_String_Int32(S("missing"), 7), 7);
    EXPECT_EQ(Call_Game_CheckedPrefs_GetInt_String(S("missing")), 0);
    EXPECT_EQ(Utf8(Call_Game_CheckedPrefs_GetString_String(S("missing"))), "");
    EXPECT_EQ(Call_Game_CheckedPrefs_GetFloat_String_Single(S("missing"), 2.5f), 2.5f);
    EXPECT_FALSE(Call_Game_CheckedPrefs_HasKey_String(S("missing")));
}

// 60 draws reach many slots, the empty ones (43 to 59) among them; every store reads back.
TEST_F(CheckedPrefsTest, ValuesReadBackWhicheverSlotWasDrawn)
{
    bool emptySlotSeen = false;
    for (int32_t round = 0; round < 60; ++round)
    {
        Call_Game_CheckedPrefs_SetInt_String_Int32(S("score"), 5 - round);
        EXPECT_EQ(Call_Game_CheckedPrefs_GetInt_String_Int32(S("score"), -999), 5 - round) << "slot " << StoredIndex("score");
        const int32_t slot = StoredIndex("score");
        ASSERT_GE(slot, 0);
        ASSERT_LT(slot, 60);
        emptySlotSeen = emptySlotSeen || slot >= 43;
    }
    EXPECT_TRUE(emptySlotSeen);
    Call_Game_CheckedPrefs_SetString_String_String(S("name"), S("H\xC3\xA9ro"));
    EXPECT_EQ(Utf8(Call_Game_CheckedPrefs_GetString_String_String(S("name"), S("none"))), "H\xC3\xA9ro");
}

TEST_F(CheckedPrefsTest, PlainEditsAndDamagedRecordsFallBack)
{
    Call_Game_CheckedPrefs_SetInt_String_Int32(S("gold"), 5);
    Call_VornaEngine_PlayerPrefs_SetInt_String_Int32(S("gold"), 6);
    EXPECT_EQ(Call_Game_CheckedPrefs_GetInt_String_Int32(S("gold"), -1), -1);
    EXPECT_TRUE(Call_Game_CheckedPrefs_HasKey_String(S("gold")));
    Call_Game_CheckedPrefs_SetInt_String_Int32(S("gold"), 6);
    EXPECT_EQ(Call_Game_CheckedPrefs_GetInt_String_Int32(S("gold"), -1), 6);

    // The checksum removed: every read gives the default.
    Call_VornaEngine_PlayerPrefs_DeleteKey_String(Call_Game_CheckedPrefs_ChecksumKey_String(S("gold")));
    EXPECT_EQ(Call_Game_CheckedPrefs_GetInt_String_Int32(S("gold"), -1), -1);
    EXPECT_EQ(Call_Game_CheckedPrefs_GetInt_String_Int32(S("gold"), -2), -2);

    // Another slot's index: the recomputed checksum differs.
    Call_Game_CheckedPrefs_SetString_String_String(S("title"), S("knight"));
    const int32_t slot = StoredIndex("title");
    Call_VornaEngine_PlayerPrefs_SetInt_String_Int32(Call_Game_CheckedPrefs_IndexKey_String(S("title")), slot == 3 ? 4 : 3);
    EXPECT_EQ(Utf8(Call_Game_CheckedPrefs_GetString_String_String(S("title"), S("fallback"))), "fallback");

    // An index outside the table, possible only in edited preferences, fails the check instead of raising.
    for (int32_t outside : {60, -1, 1000})
    {
        Call_VornaEngine_PlayerPrefs_SetInt_String_Int32(Call_Game_CheckedPrefs_IndexKey_String(S("title")), outside);
        EXPECT_EQ(game_test::RaisedClass([] {
                      EXPECT_EQ(Utf8(Call_Game_CheckedPrefs_GetString_String(S("title"))), "");
                  }),
                  "");
    }
}

// Only the pair of checksum and index verifies; the same value gets differing checksums across stores.
TEST_F(CheckedPrefsTest, ChecksumsChangeWithTheDrawnSlot)
{
    std::set<int32_t> slots;
    std::set<std::string> checksums;
    for (int32_t round = 0; round < 20; ++round)
    {
        Call_Game_CheckedPrefs_SetInt_String_Int32(S("energy"), 30);
        slots.insert(StoredIndex("energy"));
        checksums.insert(StoredChecksum("energy"));
    }
    EXPECT_GT(slots.size(), 1u);
    // Slots 43 to 59 are all empty text, so they share one checksum; slots 0 to 42 each have their own.
    size_t expected = 0;
    bool emptyCounted = false;
    for (int32_t slot : slots)
        if (slot < 43)
            ++expected;
        else if (!emptyCounted)
            ++expected, emptyCounted = true;
    EXPECT_EQ(checksums.size(), expected);
}

TEST_F(CheckedPrefsTest, FloatsAreVerifiedToAThousandth)
{
    Call_Game_CheckedPrefs_SetFloat_String_Single(S("volume"), 1.2345f);
    Call_VornaEngine_PlayerPrefs_SetFloat_String_Single(S("volume"), 1.2349f);
    EXPECT_EQ(Call_Game_CheckedPrefs_GetFloat_String_Single(S("volume"), -1.0f), 1.2349f);
    Call_VornaEngine_PlayerPrefs_SetFloat_String_Single(S("volume"), 1.2351f);
    EXPECT_EQ(Call_Game_CheckedPrefs_GetFloat_String_Single(S("volume"), -1.0f), -1.0f);
    // Negative values floor downwards: -0.0004 and -0.0009 both give -1 thousandth.
    Call_Game_CheckedPrefs_SetFloat_String_Single(S("volume"), -0.0004f);
    Call_VornaEngine_PlayerPrefs_SetFloat_String_Single(S("volume"), -0.0009f);
    EXPECT_EQ(Call_Game_CheckedPrefs_GetFloat_String_Single(S("volume"), 9.0f), -0.0009f);
}

// MD5 of the UTF-8 text in lowercase hex: the published digests of "" and "abc", and a non-ASCII text
// (MD5 of the two bytes C3 A9).
TEST_F(CheckedPrefsTest, ComputeChecksumIsLowercaseMd5OfUtf8)
{
    EXPECT_EQ(Utf8(Call_Game_CheckedPrefs_ComputeChecksum_String(S(""))), "d41d8cd98f00b204e9800998ecf8427e");
    EXPECT_EQ(Utf8(Call_Game_CheckedPrefs_ComputeChecksum_String(S("abc"))), "900150983cd24fb0d6963f7d28e17f72");
    EXPECT_EQ(Utf8(Call_Game_CheckedPrefs_ComputeChecksum_String(S("\xC3\xA9"))), "66ddcd97cfdeabb2f6fb8a999b4bc76f");
}

// The stored checksum is the MD5 of tag, secret, slot and value text joined by the separator; a slot of the
// empty part of the table counts as empty text. Worked from the store's own texts.
TEST_F(CheckedPrefsTest, StoredChecksumCoversTagSecretSlotAndValueText)
{
    struct Case
    {
        const char* tag;
        float value;
        const char* text;
    };
    Call_Game_CheckedPrefs_ConfigureSecret_String(S("s3"));
    for (int32_t round = 0; round < 30; ++round)
    {
        Call_Game_CheckedPrefs_SetInt_String_Int32(S("k"), -42);
        const int32_t slot = StoredIndex("k");
        ASSERT_GE(slot, 0);
        ASSERT_LT(slot, 60);
        EXPECT_EQ(slot >= 43, SlotText(slot) == nullptr) << slot;
        EXPECT_EQ(StoredChecksum("k"),
                  Utf8(Call_Game_CheckedPrefs_ComputeChecksum_String(S(("int|s3|" + Salt(slot) + "|-42").c_str()))));
    }
    // Float texts: floor of the thousandths in the general format, exponent form past 7 digits.
    for (const Case& c : {Case{"float", 1.2345f, "1234"}, Case{"float", -2.5f, "-2500"},
                          Case{"float", 123456.78f, "1.234568E+08"}, Case{"float", 0.0f, "0"}})
    {
        Call_Game_CheckedPrefs_SetFloat_String_Single(S("f"), c.value);
        const int32_t slot = StoredIndex("f");
        ASSERT_GE(slot, 0);
        ASSERT_LT(slot, 60);
        EXPECT_EQ(StoredChecksum("f"), Utf8(Call_Game_CheckedPrefs_ComputeChecksum_String(
                                           S((std::string(c.tag) + "|s3|" + Salt(slot) + "|" + c.text).c_str()))))
            << c.value << " in slot " << slot;
    }
}

// A changed secret makes earlier saves fall back; the built-in one comes back with null.
TEST_F(CheckedPrefsTest, TheSecretIsASetting)
{
    Call_Game_CheckedPrefs_SetInt_String_Int32(S("gems"), 30);
    Call_Game_CheckedPrefs_ConfigureSecret_String(S("another secret"));
    EXPECT_EQ(Call_Game_CheckedPrefs_GetInt_String_Int32(S("gems"), -1), -1);
    Call_Game_CheckedPrefs_ConfigureSecret_String(nullptr);
    EXPECT_EQ(Call_Game_CheckedPrefs_GetInt_String_Int32(S("gems"), -1), 30);
    // The secret itself is in no stored entry.
    for (const std::string& key : HostUserDefaults::Standard().Keys())
    {
        std::string value;
        if (GetPreferenceStore().GetString(key, value))
        {
            EXPECT_EQ(value.find(Utf8(Statics_Game_CheckedPrefs()->SecretText)), std::string::npos) << key;
        }
    }
}

} // namespace
