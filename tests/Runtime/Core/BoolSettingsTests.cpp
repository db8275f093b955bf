// Yes/no settings over the preference store, and the store routing.
#include <gtest/gtest.h>

#include <map>

#include "Runtime/Core/BoolSettings.h"
#include "Runtime/Core/PreferenceStore.h"

namespace
{
// A store that records what it is asked, to check the routing.
class RecordingStore final : public PreferenceStore
{
public:
    // An absent key returns false and leaves value as it was, which lets a caller tell it from a
    // stored text.
    bool GetString(const std::string& key, std::string& value) const override
    {
        auto found = values.find(key);
        if (found == values.end())
            return false;
        value = found->second;
        return true;
    }
    void SetString(const std::string& key, const std::string& value) override { values[key] = value; }
    // The yes/no settings are texts only.
    bool GetInt(const std::string&, int32_t&) const override { return false; }
    // Numbers are dropped, so a yes/no setting written as an integer would leave no text in values
    // and fail the checks below.
    void SetInt(const std::string&, int32_t) override {}
    bool GetFloat(const std::string&, float&) const override { return false; }
    void SetFloat(const std::string&, float) override {}
    bool HasKey(const std::string& key) const override { return values.count(key) != 0; }
    void DeleteKey(const std::string& key) override { values.erase(key); }
    bool Save() override { return true; }

    // Public so that a test can plant or read a stored text directly, without the functions under
    // test.
    std::map<std::string, std::string> values;
};

class BoolSettingsTest : public ::testing::Test
{
protected:
    // Only the address of the member is installed, so TearDown has to take it out before the
    // fixture and its store are destroyed. GoogleTest builds a new fixture for each test, so the
    // store starts without keys.
    void SetUp() override { SetPreferenceStore(&store); }
    void TearDown() override { SetPreferenceStore(nullptr); }
    RecordingStore store;
};

TEST_F(BoolSettingsTest, SetStoresYesAndNo)
{
    SetBoolSetting("Sound", true);
    EXPECT_EQ(store.values["Sound"], "yes");
    SetBoolSetting("Sound", false);
    EXPECT_EQ(store.values["Sound"], "no");
}

TEST_F(BoolSettingsTest, StoredTextsAreComparedExactly)
{
    struct Case
    {
        const char* stored;
        bool defaultValue;
        bool expected;
    };
    // "yes" and "no" are paired with the opposite default, so the result must come from the text.
    // "Yes" and "NO" run with both defaults and give back whichever was passed, which shows that a
    // text in another case is ignored rather than read as false.
    const Case cases[] = {
        {"yes", false, true}, {"no", true, false}, {"Yes", false, false}, {"Yes", true, true},
        {"NO", false, false}, {"NO", true, true},  {"", true, true},      {"yes ", false, false},
    };
    for (const Case& c : cases)
    {
        store.values["Key"] = c.stored;
        EXPECT_EQ(GetBoolSetting("Key", c.defaultValue), c.expected) << '"' << c.stored << '"';
    }
}

TEST_F(BoolSettingsTest, AbsentKeyGivesDefault)
{
    EXPECT_TRUE(GetBoolSetting("Missing", true));
    EXPECT_FALSE(GetBoolSetting("Missing", false));
}

TEST(PreferenceStore, InMemoryStoreAnswersWhenNoneInstalled)
{
    // With no store installed, the calls below have to reach the in-memory one. Nothing here
    // deletes the keys afterwards, hence the prefix that keeps them apart from other tests' keys.
    SetPreferenceStore(nullptr);
    EXPECT_EQ(&GetPreferenceStore(), &GetInMemoryPreferenceStore());
    EXPECT_EQ(GetPreferenceString("CoreTests.Absent", "fallback"), "fallback");
    SetPreferenceString("CoreTests.Name", "value");
    EXPECT_EQ(GetPreferenceString("CoreTests.Name", "fallback"), "value");
    SetPreferenceString("CoreTests.Name", "");
    EXPECT_EQ(GetPreferenceString("CoreTests.Name", "fallback"), "");
    SetBoolSetting("CoreTests.Flag", true);
    EXPECT_TRUE(GetBoolSetting("CoreTests.Flag", false));
}
} // namespace
