// The online menu's scene for the web client's tests: the menu root with its panels, the message box and
// the menu screen (both keeping what they are sent, Game.OnlineMenuController's receivers), the
// controller bound to them, a device with a network, and the game's own web service as a child process
// the controller talks to, and the click sounds heard (SoundEffectProbe.h). Frames run with the platform's
// HTTP transfers polled in between; the service is shared by the tests of a process, so a test's transfers
// run to their end before it is torn down and none is running when the next one starts.
#pragma once

#include "Runtime/Mono/Bridge/PlayerScriptServices.h"
#include <memory>
#include <string>
#include <vector>

#include "Classes/Vorna/WWWConnection.h"
#include "CsvTableFixture.h"
#include "GameScriptFixture.h"
#include "GameServerProcess.h"
#include "SoundEffectProbe.h"
#include "Platform/Http/HttpConnection.h"
#include "Runtime/Mono/Bridge/NativeServicesHost.h"
#include "Runtime/Network/NetworkModule.h"
#include "Runtime/Physics/Rigidbody.h"
#include "Runtime/Textures/Texture2D.h"
#include "scripts/game/services/ScriptText.h"
#include "tests/support/HttpPump.h"
#include "tests/support/LogCapture.h"

struct OnlineTestDevice
{
    // 2: reachable over a local network; a test sets 0 for no network.
    static int& Reachability()
    {
        static int reachability = 2;
        return reachability;
    }
    static const ShellDeviceCalls& Calls()
    {
        static const ShellDeviceCalls calls = {[] { return GameTestDevice::Language(); }, [] { return Reachability(); },
                                               &GameTestDevice::NoExtents, &GameTestDevice::NoExtents,
                                               &GameTestDevice::NoBuffers, &GameTestDevice::Ignore,
                                               &GameTestDevice::IgnoreSize};
        return calls;
    }
};

class OnlineMenuTest : public CsvTableTest
{
protected:
    static constexpr const char* kPlayerId = "G:12 34&\xC3\xA9";

    void RegisterExtraClasses() override
    {
        CsvTableTest::RegisterExtraClasses();
        SoundEffectProbe::RegisterClasses();
        // The UI panel above the online menu's widgets keeps a kinematic body for their touch targets.
        RegisterClass_Rigidbody();
        // The gallery's, the notice's and the share panels' pictures become textures.
        RegisterClass_Texture();
        RegisterClass_Texture2D();
    }
    void SetUp() override
    {
        EmptySave::Use();
        CsvTableTest::SetUp();
        PutShippedTable("texts_en");
        static bool installed = false;
        if (!installed)
        {
            InstallWWWConnectionServices();
            InstallNetworkDownloadServices();
            WWWConnectionIdleTimeoutSeconds = 60.0;
            installed = true;
        }
        OnlineTestDevice::Reachability() = 2;
        InstallShellScriptServices(OnlineTestDevice::Calls());
        // The player's services as before its first level (the sound manager the click plays through reads it).
        static const PlayerScriptServices kNoLevel = {[] { return -1; }, [] { return 0; }, [] { return 0; },
                                                      [] { return 0.0f; }, [](int) {}};
        InstallPlayerScriptServicesTable(&kNoLevel);
        // The service is shared: a request still under way from an earlier test would be logged (and
        // answered) in this one, after the reset below, and counted as this test's own.
        ASSERT_EQ(HostHttpActiveCount(), 0) << "a transfer of an earlier test is still running";
        ASSERT_EQ(test_support::RaisedBy([this] { Prepare(); }), "");
        m_Sounds.Start({"button_click"});
        m_Server = SharedGameServer();
        ASSERT_TRUE(m_Server->Started());
        Call_Game_OnlineMenuController_ConfigureServer_String(game_test::S(m_Server->Address().c_str()));
        ASSERT_EQ(test_support::RaisedBy([this] { BuildScene(); }), "");
        ASSERT_EQ(test_support::RaisedBy([this] { Call_Game_OnlineMenuController_BindSceneObjects(m_Controller); }), "");
        Log()->entries = New_System_Collections_ArrayList();
    }
    // The save, the player and the texts the tests read.
    void Prepare()
    {
        Call_Game_SaveSetup_FillCheckTable();
        Call_Game_GameState_set_ModeSlot_Int32(0);
        Call_Game_GameCenterLink_StorePlayer_String_String(game_test::S(kPlayerId), game_test::S("Ada"));
        Call_Game_GameState_set_OnlineCode_String(game_test::S(""));
        Call_Game_GameState_set_OnlineNumber_Int32(0);
        CallVirtual_System_Collections_Generic_List_1_Game_ServerListEntry_Clear(Call_Game_GameState_get_ServerEntries());
        Call_Game_LocalizationManager_LoadLanguageTable(Call_Game_LocalizationManager_get_Instance());
    }
    void TearDown() override
    {
        // A test may end with a request it started still under way (a post sent as its last step, a
        // picture still downloading): it runs to its end here, so that its request line comes before the
        // next test's reset and never in that test's log. A transfer that does not end in time fails this test.
        EXPECT_TRUE(PumpHttpUntil([] { return HostHttpActiveCount() == 0; }, 20.0))
            << HostHttpActiveCount() << " transfers still running at the end of the test";
        m_Server = nullptr;
        m_Sounds.Stop();
        Call_Game_OnlineMenuController_ConfigureServer_String(nullptr);
        Statics_Game_GameState()->s_AdNetworkShareSet = false;
        Call_Game_GameState_set_ServerSwitch_Boolean(false);
        InstallPlayerScriptServicesTable(nullptr);
        CsvTableTest::TearDown();
    }
    static Game_OnlineMessageLog_StaticFields* Log() { return Statics_Game_OnlineMessageLog(); }
    // What the receivers were sent, in order.
    static std::vector<std::string> Messages()
    {
        std::vector<std::string> messages;
        auto* entries = Log()->entries;
        for (int32_t i = 0; i < CallVirtual_System_Collections_ArrayList_get_Count(entries); ++i)
            messages.push_back(game_test::Utf8(
                reinterpret_cast<zentu::vm::ManagedString*>(CallVirtual_System_Collections_ArrayList_get_Item_Int32(entries, i))));
        return messages;
    }

    // The scene object of that name among the test's own (made by Named), or null.
    GameObject* FindNamed(const char* name)
    {
        for (GameObject* object : m_Named)
            if (std::string(object->GetName()) == name)
                return object;
        return nullptr;
    }
    template <typename T>
    static T* Wrap(GameObject* object)
    {
        return reinterpret_cast<T*>(GetOrCreateManagedWrapper(object));
    }

    GameObject& Named(const char* name, GameObject* parent = nullptr, bool active = true)
    {
        GameObject& object = NewGameObject(active);
        object.SetName(name);
        if (parent != nullptr)
            object.GetTransform().SetParent(&parent->GetTransform());
        m_Named.push_back(&object);
        return object;
    }

    void BuildScene()
    {
        GetNativeServicesHostRecord() = NativeServicesHostRecord{};
        AddScript(Named("NativeBridge"), "NativeSharing");
        GameObject& screen = Named("HubMenu");
        AddScript(screen, "OnlineMessageLog");
        GameObject& box = Named("MessageBox");
        AddScript(box, "OnlineMessageLog");
        GameObject& root = Named("OnlineMenu");
        // The scene's UI panel above the online menu's widgets (without one each widget asked for an
        // interface root of its own every frame).
        AddScript(root, "Panel");
        m_Busy = &Named("Busy", &root, false);
        GameObject& list = Named("List", &root, false);
        GameObject& frame = Named("ListFrame", &root, false);
        Named("Page", &frame, false);
        m_Result = &Named("Result", &root, false);
        for (const char* name : {"Notice", "Share", "Form", "OptionA", "OptionB", "Banner"})
            Named(name, &root, false);
        for (int slot = 1; slot <= 3; ++slot)
        {
            for (const char* prefix : {"MarkA", "MarkB"})
                AddScript(Named((prefix + std::to_string(slot)).c_str(), &list, false), "EntryTag");
            for (const char* prefix : {"LabelA", "LabelB"})
                AddScript(Named((prefix + std::to_string(slot)).c_str(), &list), "UILabel");
        }
        GameObject& holder = Named("OnlineController");
        m_Controller = reinterpret_cast<Game_OnlineMenuController_t*>(AddScript(holder, "OnlineMenuController")->GetInstance());
    }

    // Frames until the condition holds, at most `frames` of them (20 ms of game time each, the HTTP
    // transfers polled in between).
    template <typename Condition>
    bool FramesUntil(Condition condition, int frames = 400)
    {
        for (int i = 0; i < frames; ++i)
        {
            Frame();
            HostHttpPoll(0.005);
            if (condition())
                return true;
        }
        return false;
    }
    // Frames until the service has logged at least `count` requests and the client's transfers have ended:
    // the line is logged before the reply goes out, and under load the reply may take longer than the few
    // frames a test runs after the line to see what the reply did.
    bool RequestsAnswered(size_t count)
    {
        return FramesUntil([&] { return m_Server->Requests().size() >= count && HostHttpActiveCount() == 0; });
    }
    void RunFrames(int frames)
    {
        FramesUntil([] { return false; }, frames);
    }

    void Start(const char* routine)
    {
        Call_VornaEngine_MonoBehaviour_StartCoroutine_String(m_Controller, game_test::S(routine));
    }
    void Start(const char* routine, const char* argument)
    {
        Call_VornaEngine_MonoBehaviour_StartCoroutine_String_Object(
            m_Controller, game_test::S(routine), reinterpret_cast<zentu::vm::ManagedObject*>(game_test::S(argument)));
    }

    // How many native message boxes (the sign-in alert among them) were shown.
    static size_t MessageBoxes() { return GetNativeServicesHostRecord().messageBoxes.size(); }
    bool Busy() const { return m_Busy->IsSelfActive(); }
    static std::string OnlineCode() { return game_test::Utf8(Call_Game_GameState_get_OnlineCode()); }
    static int32_t EntryCount() { return CallVirtual_System_Collections_Generic_List_1_Game_ServerListEntry_get_Count(Call_Game_GameState_get_ServerEntries()); }
    static Game_ServerListEntry_t Entry(int32_t i)
    {
        return CallVirtual_System_Collections_Generic_List_1_Game_ServerListEntry_get_Item_Int32(Call_Game_GameState_get_ServerEntries(), i);
    }

    GameServerProcess* m_Server = nullptr;
    SoundEffectProbe m_Sounds;
    // managed-reference-scan: allowed (the component is held by its engine object for the whole test)
    Game_OnlineMenuController_t* m_Controller = nullptr;
    GameObject* m_Busy = nullptr;
    GameObject* m_Result = nullptr;
    std::vector<GameObject*> m_Named;

    // The panels' labelled parts and the helpers of the handlers' and the notice's tests.
    // The labelled parts of the panels the bound menu holds.
    void AddPanelParts()
    {
        GameObject& form = *FindNamed("Form");
        for (const char* input : {"InputA", "InputB"})
            AddScript(Named("Label", &Named(input, &form)), "UILabel");
        for (const char* caption : {"Caption", "Hint"})
            AddScript(Named(caption, &form), "UILabel");
        GameObject& share = *FindNamed("Share");
        for (const char* label : {"Title", "Message", "Confirm", "Cancel", "Rank"})
            AddScript(Named(label, &share), "UILabel");
        for (const char* option : {"OptionA", "OptionB"})
        {
            GameObject& panel = *FindNamed(option);
            AddScript(Named("Button", &panel), "EntryTag");
            m_Second.push_back(&Named("ShareB", &panel));
            m_Single.push_back(&Named("Single", &panel, false));
            m_Extra.push_back(&Named("Extra", &panel));
            AddScript(Named("Picture", &panel), "TextureWidget");
        }
        m_NoticePicture = &Named("Picture", FindNamed("Notice"));
        AddScript(*m_NoticePicture, "TextureWidget");
        m_Confirm = &Named("Confirm", FindNamed("OnlineMenu"), false);
    }
    static Game_UILabel_t* LabelOn(GameObject& holder)
    {
        return reinterpret_cast<Game_UILabel_t*>(Call_VornaEngine_GameObject_GetComponent_System_Type(
            Wrap<VornaEngine_GameObject_t>(&holder), game::TypeObjectOf(zentu::gen::kType_Game_UILabel)));
    }
    GameObject& PartOf(const char* panel, const char* path)
    {
        Transform* t = FindNamed(panel)->GetTransformPtr();
        std::string rest = path;
        while (!rest.empty())
        {
            const size_t slash = rest.find('/');
            const std::string part = rest.substr(0, slash);
            rest = slash == std::string::npos ? "" : rest.substr(slash + 1);
            Transform* next = nullptr;
            for (int i = 0; i < t->GetChildrenCount(); ++i)
                if (part == t->GetChild(i)->GetGameObjectPtr()->GetName())
                    next = t->GetChild(i);
            EXPECT_NE(next, nullptr) << path;
            if (next == nullptr)
                return *FindNamed(panel);
            t = next;
        }
        return *t->GetGameObjectPtr();
    }
    std::string LabelAt(const char* panel, const char* path) { return game_test::Utf8(Call_Game_UILabel_get_text(LabelOn(PartOf(panel, path)))); }
    void SetLabel(const char* panel, const char* path, const char* text)
    {
        Call_Game_UILabel_set_text_String(LabelOn(PartOf(panel, path)), game_test::S(text));
    }
    int Clicks() const { return m_Sounds.Plays("button_click"); }
    // A list row as the menus hand it over: a text, the boxed id and the link.
    static zentu::vm::ManagedObject* Row(zentu::vm::ManagedObject* id, const char* link)
    {
        System_Collections_ArrayList_t* row = New_System_Collections_ArrayList();
        CallVirtual_System_Collections_ArrayList_Add_Object(row, reinterpret_cast<zentu::vm::ManagedObject*>(game_test::S("entry")));
        CallVirtual_System_Collections_ArrayList_Add_Object(row, id);
        CallVirtual_System_Collections_ArrayList_Add_Object(row, reinterpret_cast<zentu::vm::ManagedObject*>(game_test::S(link)));
        return reinterpret_cast<zentu::vm::ManagedObject*>(row);
    }
    static zentu::vm::ManagedObject* Boxed(int32_t value)
    {
        return zentu::vm::ZentuBox(zentu::vm::ZentuTypeFromIndex(zentu::gen::kType_System_Int32), &value);
    }
    static Vector3f LocalOf(GameObject& g) { return g.GetTransformPtr()->GetLocalPosition(); }

    std::vector<GameObject*> m_Second, m_Single, m_Extra;
    GameObject* m_NoticePicture = nullptr;
    GameObject* m_Confirm = nullptr;
};
