// The fixture of the data tables' tests: the game's script fixture with text assets and the resource
// manager registered, a resource manager in its slot, the data-root object the tables hang under, and
// helpers that put a text asset under a resource path, read the shipped tables of content/tables, clear
// the tables' class-wide state and report what a call raised.
#pragma once

#include <string>
#include <vector>

#include "Game.gen.h"
#include "GameScriptFixture.h"
#include "Runtime/Files/FileSystem.h"
#include "Runtime/Mono/Bridge/ManagedWrappers.h"
#include "Runtime/Mono/Bridge/TextAsset.h"
#include "Runtime/Resources/ResourceManager.h"
#include "libzentu/utils/Unicode.h"
#include "libzentu/vm/Api.h"
#include "libzentu/vm/Exception.h"
#include "libzentu/vm/GarbageCollector.h"
#include "libzentu/vm/Object.h"
#include "tests/support/ManagedExceptions.h"
#include "tests/support/TestFolders.h"
#include "tests/support/LiveObjects.h"

// Makes the named culture the calling thread's current culture for a test's span, then puts back the one
// it had (held by a GC handle meanwhile).
class CurrentCultureScope
{
public:
    explicit CurrentCultureScope(const char* name) : m_Thread(Call_System_Threading_Thread_get_CurrentThread())
    {
        m_Previous = zentu::vm::ZentuGcHandleNew(
            reinterpret_cast<zentu::vm::ManagedObject*>(Call_System_Threading_Thread_get_CurrentCulture(m_Thread)), false);
        Call_System_Threading_Thread_set_CurrentCulture_System_Globalization_CultureInfo(
            m_Thread, New_System_Globalization_CultureInfo_String(zentu::vm::ZentuApiStringNew(name)));
    }
    ~CurrentCultureScope()
    {
        Call_System_Threading_Thread_set_CurrentCulture_System_Globalization_CultureInfo(
            m_Thread, reinterpret_cast<System_Globalization_CultureInfo_t*>(zentu::vm::ZentuGcHandleGetTarget(m_Previous)));
        zentu::vm::ZentuGcHandleFree(m_Previous);
    }
    CurrentCultureScope(const CurrentCultureScope&) = delete;
    CurrentCultureScope& operator=(const CurrentCultureScope&) = delete;

private:
    System_Threading_Thread_t* m_Thread;
    uint32_t m_Previous = 0;
};

class CsvTableTest : public GameScriptTest
{
protected:
    void RegisterExtraClasses() override
    {
        RegisterClass_ResourceManager();
        RegisterClass_TextAsset();
    }
    void SetUp() override
    {
        GameScriptTest::SetUp();
        m_Resources = static_cast<ResourceManager*>(
            CreateObjectOfClass(ResourceManager::kClassID, 0, VORNA_MEMLABEL(BaseObject), kCreateObjectDefault));
        SetManagerInTable(kResourceManager, m_Resources);
        m_DataRoot = &NewGameObject();
        m_DataRoot->SetName("Game Data");
        ClearTables();
    }
    void TearDown() override
    {
        ClearTables();
        SetManagerInTable(kResourceManager, nullptr);
        DeleteObject(m_Resources);
        for (Object* asset : m_Assets)
            if (IsLiveObject(asset))
                DeleteObject(asset);
        GameScriptTest::TearDown();
    }

    // Every table unloaded and without an instance, as at the start of a run.
    static void ClearTables()
    {
        Statics_Game_ItemTable()->s_Records = nullptr;
        Statics_Game_ItemTable()->s_Instance = nullptr;
        Statics_Game_ItemOptionTable2()->s_Records = nullptr;
        Statics_Game_ItemOptionTable2()->s_Instance = nullptr;
        Statics_Game_ItemOptionTable3()->s_Records = nullptr;
        Statics_Game_ItemOptionTable3()->s_Instance = nullptr;
        Statics_Game_ItemOptionTable4()->s_Records = nullptr;
        Statics_Game_ItemOptionTable4()->s_Instance = nullptr;
        Statics_Game_EnemyTable()->s_Records = nullptr;
        Statics_Game_EnemyTable()->s_Instance = nullptr;
        Statics_Game_EnemyLevelTable()->s_Records = nullptr;
        Statics_Game_EnemyLevelTable()->s_Instance = nullptr;
        Statics_Game_LevelTable()->s_Records = nullptr;
        Statics_Game_LevelTable()->s_Instance = nullptr;
        Statics_Game_SkillTable()->s_Records = nullptr;
        Statics_Game_SkillTable()->s_Instance = nullptr;
        Statics_Game_RandomPickTable()->s_Records = nullptr;
        Statics_Game_RandomPickTable()->s_Instance = nullptr;
        Statics_Game_RewardPoolTable()->s_Records = nullptr;
        Statics_Game_RewardPoolTable()->s_Instance = nullptr;
        Statics_Game_ListLabelTable()->s_Records = nullptr;
        Statics_Game_ListLabelTable()->s_Instance = nullptr;
        Statics_Game_ItemOptionTable1()->s_Records = nullptr;
        Statics_Game_ItemOptionTable1()->s_Instance = nullptr;
        Statics_Game_StageTable()->s_Records = nullptr;
        Statics_Game_StageTable()->s_Instance = nullptr;
        Statics_Game_StageLevelTable()->s_Records = nullptr;
        Statics_Game_StageLevelTable()->s_Instance = nullptr;
        Statics_Game_StageInfoTable()->s_Records = nullptr;
        Statics_Game_StageInfoTable()->s_Instance = nullptr;
        Statics_Game_WaveTable()->s_Records = nullptr;
        Statics_Game_WaveTable()->s_Instance = nullptr;
        Statics_Game_EnemyPoolTable()->s_Records = nullptr;
        Statics_Game_EnemyPoolTable()->s_Instance = nullptr;
        Statics_Game_ChallengeTable()->s_Records = nullptr;
        Statics_Game_ChallengeTable()->s_Instance = nullptr;
        Statics_Game_TextSequenceTable()->s_Records = nullptr;
        Statics_Game_TextSequenceTable()->s_Instance = nullptr;
        Statics_Game_UpgradeStepTable()->s_Records = nullptr;
        Statics_Game_UpgradeStepTable()->s_Instance = nullptr;
        Statics_Game_ScaleFactorTable()->s_Records = nullptr;
        Statics_Game_ScaleFactorTable()->s_Instance = nullptr;
        Statics_Game_KeyedValuesTable()->s_Records = nullptr;
        Statics_Game_KeyedValuesTable()->s_Instance = nullptr;
        Statics_Game_StageDialogTable()->s_Records = nullptr;
        Statics_Game_StageDialogTable()->s_Instance = nullptr;
        Statics_Game_LocalizationManager()->s_Texts = nullptr;
        Statics_Game_LocalizationManager()->s_Instance = nullptr;
        Statics_Game_LocalizationManager()->s_TableName = Str("");
        Call_VornaEngine_PlayerPrefs_DeleteKey_String(Str("Language"));
    }

    // A text asset holding `text`, found by Resources.Load under `path` (replacing what was there).
    void PutText(const std::string& path, const std::string& text)
    {
        auto* asset = static_cast<TextAsset*>(
            CreateObjectOfClass(TextAsset::kClassID, 0, VORNA_MEMLABEL(BaseObject), kCreateObjectDefault));
        asset->Reset();
        asset->SetName(path.c_str());
        asset->SetScriptTextDefault(text);
        asset->AwakeAfterLoad(kInstantiateOrCreateFromCodeAwakeFromLoad);
        m_Assets.push_back(asset);
        m_Resources->m_Container.erase(path);
        m_Resources->m_Container.emplace(path, PPtr<Object>(asset));
    }
    // The shipped table content/tables/<name>.csv under "tables/<name>", as the game's data folder has it.
    void PutShippedTable(const std::string& name)
    {
        const std::string source = std::string(VORNA_GAME_CONTENT_DIR) + "/tables/" + name + ".csv";
        std::string text;
        ASSERT_TRUE(ReadTextFile(text, source)) << source;
        PutText("tables/" + name, text);
    }

    static zentu::vm::ManagedString* Str(const std::string& text)
    {
        return zentu::vm::ZentuStringNewFromCString(text.c_str());
    }
    static std::string Text(zentu::vm::ManagedString* s)
    {
        return s ? zentu::utils::ZentuUtf16ToUtf8(s->chars, s->length) : std::string("(none)");
    }
    // "Class: message" of what the call raised, or "" when it returned.
    template <class Call>
    static std::string Raised(Call call)
    {
        return test_support::RaisedBy(call);
    }
    // The class name of what the call raised, or "" when it returned.
    template <class Call>
    static std::string RaisedClass(Call call)
    {
        const std::string raised = Raised(call);
        return raised.substr(0, raised.find(':'));
    }

    ResourceManager* m_Resources = nullptr;
    GameObject* m_DataRoot = nullptr;
    std::vector<Object*> m_Assets;
};
