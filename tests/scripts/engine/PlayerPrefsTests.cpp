// PlayerPrefs through the managed API: the fixed defaults of the one-argument getters, the kind matching
// of the getters, keys with '@' stored under '_', deleting, a null key, and the shell's user-defaults
// store behind it (values written by Save are in the file a fresh store reads).
#include <unistd.h>

#include <filesystem>

#include "EngineScriptFixture.h"
#include "Classes/UserDefaultsPreferenceStore.h"
#include "Platform/Host/UserDefaults.h"
#include "Runtime/Core/PreferenceStore.h"
#include "libzentu/vm/Api.h"
#include "tests/support/CommaDecimalLocale.h"

// The file's own names, kept apart from the other test files of its batch.
namespace engine_player_prefs_tests
{

namespace
{

using zentu::vm::ManagedString;

ManagedString* S(const char* text) { return zentu::vm::ZentuApiStringNew(text); }

class PlayerPrefsTest : public EngineScriptTest
{
protected:
    void SetUp() override
    {
        for (const char* key : {"score", "volume", "name", "mixed", "a_b", "gone"})
            Call_VornaEngine_PlayerPrefs_DeleteKey_String(S(key));
    }
};

TEST_F(PlayerPrefsTest, MissingKeysGiveTheDefaults)
{
    EXPECT_EQ(Call_VornaEngine_PlayerPrefs_GetInt_String(S("score")), 0);
    EXPECT_EQ(Call_VornaEngine_PlayerPrefs_GetFloat_String(S("volume")), 0.0f);
    ManagedString* name = Call_VornaEngine_PlayerPrefs_GetString_String(S("name"));
    ASSERT_NE(name, nullptr);
    EXPECT_EQ(Text(name), "");
    EXPECT_EQ(Call_VornaEngine_PlayerPrefs_GetInt_String_Int32(S("score"), -4), -4);
    EXPECT_EQ(Call_VornaEngine_PlayerPrefs_GetFloat_String_Single(S("volume"), 2.5f), 2.5f);
    EXPECT_EQ(Text(Call_VornaEngine_PlayerPrefs_GetString_String_String(S("name"), S("nobody"))), "nobody");
    EXPECT_FALSE(Call_VornaEngine_PlayerPrefs_HasKey_String(S("score")));
}

TEST_F(PlayerPrefsTest, GettersAnswerOnlyForTheirOwnKind)
{
    Call_VornaEngine_PlayerPrefs_SetFloat_String_Single(S("mixed"), 1.5f);
    EXPECT_EQ(Call_VornaEngine_PlayerPrefs_GetFloat_String_Single(S("mixed"), 0.0f), 1.5f);
    EXPECT_EQ(Call_VornaEngine_PlayerPrefs_GetInt_String_Int32(S("mixed"), 9), 9);
    EXPECT_EQ(Text(Call_VornaEngine_PlayerPrefs_GetString_String_String(S("mixed"), S("d"))), "d");
    EXPECT_TRUE(Call_VornaEngine_PlayerPrefs_HasKey_String(S("mixed")));

    // Another kind replaces the value.
    Call_VornaEngine_PlayerPrefs_SetInt_String_Int32(S("mixed"), 12);
    EXPECT_EQ(Call_VornaEngine_PlayerPrefs_GetInt_String_Int32(S("mixed"), 9), 12);
    EXPECT_EQ(Call_VornaEngine_PlayerPrefs_GetFloat_String_Single(S("mixed"), 7.0f), 7.0f);
    EXPECT_TRUE(Call_VornaEngine_PlayerPrefs_HasKey_String(S("mixed")));

    Call_VornaEngine_PlayerPrefs_SetString_String_String(S("mixed"), S("H\xC3\xA9ro"));
    EXPECT_EQ(Text(Call_VornaEngine_PlayerPrefs_GetString_String(S("mixed"))), "H\xC3\xA9ro");
    EXPECT_EQ(Call_VornaEngine_PlayerPrefs_GetInt_String(S("mixed")), 0);
}

TEST_F(PlayerPrefsTest, AtSignsInKeysAreStoredAsUnderscores)
{
    Call_VornaEngine_PlayerPrefs_SetInt_String_Int32(S("a@b"), 5);
    EXPECT_EQ(Call_VornaEngine_PlayerPrefs_GetInt_String(S("a_b")), 5);
    EXPECT_EQ(Call_VornaEngine_PlayerPrefs_GetInt_String(S("a@b")), 5);
    int32_t stored = 0;
    EXPECT_TRUE(GetPreferenceStore().GetInt("a_b", stored));
    EXPECT_EQ(stored, 5);
    EXPECT_FALSE(GetPreferenceStore().HasKey("a@b"));
    Call_VornaEngine_PlayerPrefs_DeleteKey_String(S("a_b"));
    EXPECT_FALSE(Call_VornaEngine_PlayerPrefs_HasKey_String(S("a@b")));
}

TEST_F(PlayerPrefsTest, DeleteKeyRemovesEveryKind)
{
    Call_VornaEngine_PlayerPrefs_SetString_String_String(S("gone"), S("x"));
    ASSERT_TRUE(Call_VornaEngine_PlayerPrefs_HasKey_String(S("gone")));
    Call_VornaEngine_PlayerPrefs_DeleteKey_String(S("gone"));
    EXPECT_FALSE(Call_VornaEngine_PlayerPrefs_HasKey_String(S("gone")));
    EXPECT_EQ(Text(Call_VornaEngine_PlayerPrefs_GetString_String_String(S("gone"), S("none"))), "none");
}

// A null key names no preference: getters give the default and a setter refuses, which raises.
TEST_F(PlayerPrefsTest, ANullKeyIsRefused)
{
    EXPECT_EQ(Call_VornaEngine_PlayerPrefs_GetInt_String_Int32(nullptr, 3), 3);
    EXPECT_FALSE(Call_VornaEngine_PlayerPrefs_HasKey_String(nullptr));
    EXPECT_EQ(Raised([] { Call_VornaEngine_PlayerPrefs_SetInt_String_Int32(nullptr, 1); }),
              "PlayerPrefsException: Could not store preference value");
    EXPECT_EQ(Raised([] { Call_VornaEngine_PlayerPrefs_SetString_String_String(nullptr, S("v")); }),
              "PlayerPrefsException: Could not store preference value");
    EXPECT_EQ(Raised([] { Call_VornaEngine_PlayerPrefs_DeleteKey_String(nullptr); }), "");
    EXPECT_FALSE(GetPreferenceStore().HasKey(""));
}

// The shell's store on a fresh home folder for a test's span; afterwards no store, no folder.
class UserDefaultsHome
{
public:
    explicit UserDefaultsHome(const char* name)
        : m_Home(std::filesystem::path(::testing::TempDir()) / (name + std::to_string(getpid())))
    {
        std::filesystem::remove_all(m_Home);
        setenv("VORNA_HOME", m_Home.c_str(), 1);
        HostUserDefaults::ResetStandard();
        InstallUserDefaultsPreferenceStore();
    }
    ~UserDefaultsHome()
    {
        SetPreferenceStore(nullptr);
        HostUserDefaults::ResetStandard();
        unsetenv("VORNA_HOME");
        std::filesystem::remove_all(m_Home);
    }

private:
    std::filesystem::path m_Home;
};

// The shell's store: Save writes the file; a store reading the file afresh finds the values with their
// kinds, and a double the host wrote is a float preference, not an integer one.
TEST_F(PlayerPrefsTest, UserDefaultsStoreKeepsKindsThroughTheFile)
{
    UserDefaultsHome home("vorna-prefs-");

    Call_VornaEngine_PlayerPrefs_SetInt_String_Int32(S("score"), -70000);
    Call_VornaEngine_PlayerPrefs_SetFloat_String_Single(S("volume"), 0.1f);
    Call_VornaEngine_PlayerPrefs_SetString_String_String(S("player@name"), S("tab\there"));
    HostUserDefaults::Standard().Set("ratio", 0.75);
    Call_VornaEngine_PlayerPrefs_Save();

    HostUserDefaults fresh(HostUserDefaults::Standard().Path());
    EXPECT_EQ(fresh.DamagedLineCount(), 0);
    ASSERT_TRUE(fresh.Get("score").has_value());
    EXPECT_EQ(std::get<int64_t>(*fresh.Get("score")), -70000);
    EXPECT_EQ(static_cast<float>(std::get<double>(*fresh.Get("volume"))), 0.1f);
    EXPECT_EQ(fresh.GetString("player_name").value_or("?"), "tab\there");

    HostUserDefaults::ResetStandard();
    EXPECT_EQ(Call_VornaEngine_PlayerPrefs_GetInt_String(S("score")), -70000);
    EXPECT_EQ(Call_VornaEngine_PlayerPrefs_GetFloat_String(S("volume")), 0.1f);
    EXPECT_EQ(Call_VornaEngine_PlayerPrefs_GetFloat_String(S("ratio")), 0.75f);
    EXPECT_EQ(Call_VornaEngine_PlayerPrefs_GetInt_String_Int32(S("ratio"), -1), -1);
    EXPECT_EQ(Text(Call_VornaEngine_PlayerPrefs_GetString_String(S("player_name"))), "tab\there");
}

// A float preference saved by a run in the C locale survives reloads and saves under a comma-decimal
// process locale: it is neither read as damaged nor dropped by the next save.
TEST_F(PlayerPrefsTest, FloatsSurviveSavesUnderACommaDecimalLocale)
{
    UserDefaultsHome home("vorna-prefs-comma-");

    Call_VornaEngine_PlayerPrefs_SetFloat_String_Single(S("volume"), 0.25f);
    Call_VornaEngine_PlayerPrefs_Save();
    CommaDecimalLocale locale;
    ASSERT_TRUE(locale.Active());
    for (int run = 0; run < 2; ++run)
    {
        HostUserDefaults::ResetStandard();
        EXPECT_EQ(HostUserDefaults::Standard().DamagedLineCount(), 0) << run;
        EXPECT_TRUE(Call_VornaEngine_PlayerPrefs_HasKey_String(S("volume"))) << run;
        EXPECT_EQ(Call_VornaEngine_PlayerPrefs_GetFloat_String(S("volume")), 0.25f) << run;
        Call_VornaEngine_PlayerPrefs_SetInt_String_Int32(S("runs"), run);
        Call_VornaEngine_PlayerPrefs_Save();
    }
}

} // namespace

} // namespace engine_player_prefs_tests
