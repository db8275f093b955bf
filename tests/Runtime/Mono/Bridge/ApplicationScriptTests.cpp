// A script reads the application's state and the device's settings: Application.Quit raises the input
// manager's quit request, the player's constant answers, the persistent data folder, the operating
// system text, and the quality settings manager's level and vertical sync (a change asks the screen for
// its resolution again, an unchanged value does not).
#include "Platform/Host/SystemInfo.h"
#include "Runtime/Files/FileSystem.h"
#include "Runtime/Input/InputManager.h"
#include "Runtime/Settings/ScreenServices.h"
#include "Runtime/Settings/QualitySettings.h"
#include "ScriptFixtures.gen.h"
#include "tests/Runtime/Mono/Bridge/ScriptComponentFixture.h"

namespace
{

// A static inside a function, because the service table takes a plain function pointer that cannot
// carry a fixture along. It lives across tests, so SetUp sets it to 0.
int& ScreenRequests()
{
    static int count = 0;
    return count;
}
void CountScreenRequest() { ++ScreenRequests(); }
const ScreenServices kScreenTable = {&CountScreenRequest};

std::string Text(zentu::vm::ManagedString* text)
{
    return ScriptingStringToUTF8(reinterpret_cast<zentu::vm::ManagedObject*>(text));
}

// Puts freshly reset input and quality managers into the manager table, where the application and
// quality calls look for them, and a screen service that only counts how often it is asked.
class ApplicationScriptTest : public ScriptComponentTest
{
protected:
    void RegisterExtraClasses() override
    {
        RegisterClass_InputManager();
        RegisterClass_QualitySettings();
    }
    void SetUp() override
    {
        ScriptComponentTest::SetUp();
        m_Input = static_cast<InputManager*>(
            CreateObjectOfClass(InputManager::kClassID, 0, VORNA_MEMLABEL(BaseObject), kCreateObjectDefault));
        m_Input->Reset();
        SetManagerInTable(kInputManager, m_Input);
        m_Quality = static_cast<QualitySettings*>(
            CreateObjectOfClass(QualitySettings::kClassID, 0, VORNA_MEMLABEL(BaseObject), kCreateObjectDefault));
        m_Quality->Reset();
        SetManagerInTable(kQualitySettings, m_Quality);
        ScreenRequests() = 0;
        InstallScreenServices(&kScreenTable);
    }
    // Undoes SetUp in reverse. The screen table and the manager slots are emptied before the
    // managers are deleted, so no global is left pointing at a deleted object. Emptying a slot
    // that a test has already emptied does no harm.
    void TearDown() override
    {
        InstallScreenServices(nullptr);
        SetManagerInTable(kQualitySettings, nullptr);
        SetManagerInTable(kInputManager, nullptr);
        DeleteObject(m_Quality);
        DeleteObject(m_Input);
        ScriptComponentTest::TearDown();
    }

    // The fixture owns both managers through these pointers. A test may therefore clear a slot in
    // the manager table and TearDown still deletes the object.
    InputManager* m_Input = nullptr;
    QualitySettings* m_Quality = nullptr;
};

TEST_F(ApplicationScriptTest, QuitRaisesTheInputManagersQuitRequest)
{
    EXPECT_FALSE(m_Input->m_Input.m_QuitRequested);
    // Quit only raises a flag on the input manager and returns, which is why the test can go on.
    Call_VornaEngine_Application_Quit();
    EXPECT_TRUE(m_Input->m_Input.m_QuitRequested);
    // Without an input manager there is nothing to ask; the call does not fail.
    SetManagerInTable(kInputManager, nullptr);
    // No check follows: returning at all is the expected result.
    Call_VornaEngine_Application_Quit();
}

TEST_F(ApplicationScriptTest, ThePlayersAnswers)
{
    EXPECT_TRUE(Call_VornaEngine_Application_get_isPlaying());
    EXPECT_FALSE(Call_VornaEngine_Application_get_isEditor());
    EXPECT_EQ(Call_VornaEngine_Application_get_platform(), 8);
    EXPECT_EQ(Text(Call_VornaEngine_Application_get_vornaVersion()), "4.7.0f1");
    EXPECT_EQ(Text(Call_VornaEngine_Application_get_persistentDataPath()), GetPersistentDataPath());
    const std::string system = Text(Call_VornaEngine_SystemInfo_get_operatingSystem());
    EXPECT_EQ(system, HostGetSystemName() + " " + HostGetSystemVersion()) << "name and version, one blank between";
}

TEST_F(ApplicationScriptTest, QualityLevelAndVerticalSync)
{
    EXPECT_EQ(Call_VornaEngine_QualitySettings_GetQualityLevel(), 3) << "a reset manager uses its fourth level";
    // Written straight into the manager, past any setter, so no screen request is counted before
    // the vertical sync calls below.
    m_Quality->m_CurrentQuality = 1;
    EXPECT_EQ(Call_VornaEngine_QualitySettings_GetQualityLevel(), 1);
    // Both counts are read from the manager, so the test does not depend on the default levels.
    // before + 1 is sure to be a change, whatever the default is.
    const int before = m_Quality->m_QualitySettings[1].vSyncCount;
    const int fourth = m_Quality->m_QualitySettings[3].vSyncCount;
    Call_VornaEngine_QualitySettings_set_vSyncCount_Int32(before + 1);
    EXPECT_EQ(m_Quality->m_QualitySettings[1].vSyncCount, before + 1);
    EXPECT_EQ(m_Quality->m_QualitySettings[3].vSyncCount, fourth) << "other levels keep theirs";
    EXPECT_EQ(ScreenRequests(), 1);
    // The same value a second time: the count of requests stays at 1, so the setter compares
    // before it asks.
    Call_VornaEngine_QualitySettings_set_vSyncCount_Int32(before + 1);
    EXPECT_EQ(ScreenRequests(), 1) << "an unchanged count asks nothing of the screen";
    // Without the manager: level 0, and setting does nothing.
    SetManagerInTable(kQualitySettings, nullptr);
    EXPECT_EQ(Call_VornaEngine_QualitySettings_GetQualityLevel(), 0);
    // No manager holds a level to change, so the request count stays at 1 here too.
    Call_VornaEngine_QualitySettings_set_vSyncCount_Int32(4);
    EXPECT_EQ(ScreenRequests(), 1);
}

} // namespace
