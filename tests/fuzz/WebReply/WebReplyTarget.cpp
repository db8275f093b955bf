// The web client's reply handling as a fuzz target: the first byte picks the handler (registration,
// entry list, settings, coupon check, invite reward, reward code, top list, reward-code reply, gallery,
// notice, own record, inbox claim), the rest is the reply text. Each handler either returns or ends with a managed
// error, never a fault; a coupon reply that this client cannot verify never grants anything, an invite
// grants 30 gems for each listed invite or nothing, and a reward-code reply handled twice grants at most
// once. The gallery, the notice and the own record run their requests with every download answered here:
// the notice and record requests with the reply text, every other address of the server with a 4 x 2
// PNG, any other address with an error (the client must not ask for those at all).
#include "tests/fuzz/WebReply/WebReplyTarget.h"

#include <cstdlib>
#include <cstring>
#include <string>
#include <vector>

#include "Game.gen.h"
#include "scripts/game/services/ScriptText.h"
#include "Runtime/Network/DownloadServices.h"
#include "libzentu/utils/Unicode.h"
#include "libzentu/vm/Api.h"
#include "tests/support/ManagedExceptions.h"

namespace
{

// A download answered at once from memory.
class LocalDownload : public WWW
{
public:
    LocalDownload(const char* url, std::string data, std::string error) : m_Url(url), m_Data(std::move(data)), m_Failure(std::move(error))
    {
        if (!m_Failure.empty())
            SetError(m_Failure);
    }
    const std::string& GetUrl() const override { return m_Url; }
    float GetProgress() const override { return 1.0f; }
    void LockPartialData() override {}
    void UnlockPartialData() override {}
    const uint8_t* GetPartialData() const override { return reinterpret_cast<const uint8_t*>(m_Data.data()); }
    size_t GetPartialSize() const override { return m_Data.size(); }
    bool IsTransferDone() const override { return true; }
    std::string GetResponseHeaders() override { return "HTTP/1.1 200 OK\r\nContent-Type: application/json; charset=utf-8\r\n"; }

private:
    std::string m_Url;
    std::string m_Data;
    std::string m_Failure;
};

// What the local downloads answer: the reply for the request paths, the picture for the server's other
// addresses, an error elsewhere; every address asked for is kept.
struct LocalAnswers
{
    std::string server;
    std::string reply;
    std::vector<std::string> asked;
};
LocalAnswers* g_Answers = nullptr;

// 4 x 2 pixels, 8-bit RGB, one colour.
const std::string& LocalPicture()
{
    static const std::string png = [] {
        static const unsigned char bytes[] = {
            0x89, 0x50, 0x4e, 0x47, 0x0d, 0x0a, 0x1a, 0x0a, 0x00, 0x00, 0x00, 0x0d, 0x49, 0x48, 0x44, 0x52, 0x00, 0x00, 0x00, 0x04,
            0x00, 0x00, 0x00, 0x02, 0x08, 0x02, 0x00, 0x00, 0x00, 0x7f, 0xa8, 0x7d, 0x63, 0x00, 0x00, 0x00, 0x12, 0x49, 0x44, 0x41,
            0x54, 0x78, 0x9c, 0x63, 0x38, 0xa1, 0xc3, 0x80, 0x09, 0x19, 0x60, 0x08, 0x00, 0x0e, 0x7d, 0x06, 0x51, 0x3c, 0x45, 0x94,
            0x4b, 0x00, 0x00, 0x00, 0x00, 0x49, 0x45, 0x4e, 0x44, 0xae, 0x42, 0x60, 0x82};
        return std::string(reinterpret_cast<const char*>(bytes), sizeof bytes);
    }();
    return png;
}

// The address's path and query when it is an http or https address of the server (its scheme and
// authority compared without case), else null.
bool ServerPath(const std::string& address, const std::string& server, std::string& path)
{
    auto lower = [](std::string text) {
        for (char& c : text)
            c = static_cast<char>(c >= 'A' && c <= 'Z' ? c - 'A' + 'a' : c);
        return text;
    };
    const size_t scheme = address.find("://");
    if (scheme == std::string::npos)
        return false;
    const std::string name = lower(address.substr(0, scheme));
    const size_t end = address.find_first_of("/?#", scheme + 3);
    const std::string authority = lower(address.substr(scheme + 3, end == std::string::npos ? std::string::npos : end - scheme - 3));
    const std::string own = lower(server.substr(server.find("://") + 3));
    if ((name != "http" && name != "https") || authority != own)
        return false;
    path = end == std::string::npos ? std::string() : address.substr(end);
    return true;
}

WWW* CreateLocalDownload(const char* url, const void*, int32_t, const WWWHeaders&)
{
    const std::string address = url != nullptr ? url : "";
    g_Answers->asked.push_back(address);
    std::string path;
    if (!ServerPath(address, g_Answers->server, path))
        std::abort(); // the client asked for an address that is not its server's
    if (path.rfind("/notice?", 0) == 0 || path.rfind("/record?", 0) == 0 || path == "/claim")
        return new LocalDownload(url, g_Answers->reply, std::string());
    return new LocalDownload(url, LocalPicture(), std::string());
}

// The server the client is configured for while its downloads are answered here, so that seeds can name
// its addresses.
constexpr const char* kLocalServer = "http://vorna.test";

// Runs the body with the local downloads installed and the client configured for the local server; the
// previous table and address put back afterwards.
template <typename Body>
void WithLocalDownloads(LocalAnswers& answers, Body body)
{
    auto* settings = Statics_Game_OnlineMenuController();
    zentu::vm::ManagedString* address = settings->ServerAddress;
    settings->ServerAddress = zentu::vm::ZentuApiStringNew(kLocalServer);
    answers.server = kLocalServer;
    struct Restore
    {
        Game_OnlineMenuController_StaticFields* settings;
        zentu::vm::ManagedString* address;
        ~Restore() { settings->ServerAddress = address; }
    } restore{settings, address};
    const DownloadServices* previous = ServiceTable<DownloadServices>::Find();
    static DownloadServices local;
    if (previous != nullptr)
        local = *previous;
    local.CreateDownload = &CreateLocalDownload;
    g_Answers = &answers;
    InstallDownloadServices(&local);
    try
    {
        body();
    }
    catch (...)
    {
        InstallDownloadServices(previous);
        g_Answers = nullptr;
        throw;
    }
    InstallDownloadServices(previous);
    g_Answers = nullptr;
}

zentu::vm::ManagedString* Text(const char* text) { return zentu::vm::ZentuApiStringNew(text); }

// The child of that name under the object, made with the component of that type when it is missing.
VornaEngine_GameObject_t* ChildWith(VornaEngine_GameObject_t* parent, const char* name, int32_t componentType)
{
    VornaEngine_Transform_t* under = Call_VornaEngine_GameObject_get_transform(parent);
    if (VornaEngine_Transform_t* found = Call_VornaEngine_Transform_Find_String(under, Text(name)))
        return Call_VornaEngine_Component_get_gameObject(found);
    VornaEngine_GameObject_t* child = New_VornaEngine_GameObject_String(Text(name));
    Call_VornaEngine_Transform_set_parent_VornaEngine_Transform(Call_VornaEngine_GameObject_get_transform(child), under);
    Call_VornaEngine_GameObject_AddComponent_System_Type(child, game::TypeObjectOf(componentType));
    return child;
}

// The scene object of that name, made with the component of that type when there is none.
void SceneObjectWith(const char* name, int32_t componentType)
{
    if (Call_VornaEngine_GameObject_Find_String(Text(name)) != nullptr)
        return;
    Call_VornaEngine_GameObject_AddComponent_System_Type(New_VornaEngine_GameObject_String(Text(name)), game::TypeObjectOf(componentType));
}

std::string Shown(VornaEngine_GameObject_t* object)
{
    return object != nullptr && Call_VornaEngine_GameObject_get_activeSelf(object) ? "shown" : "hidden";
}

std::string Utf8(zentu::vm::ManagedString* s) { return s ? zentu::utils::ZentuUtf16ToUtf8(s->chars, s->length) : std::string("<null>"); }

// Runs a coroutine's steps at once (its waits are not waited for), at most `steps` of them.
void RunSteps(zentu::vm::ManagedObject* routine, int steps = 16)
{
    for (int i = 0; i < steps && CallInterface_System_Collections_IEnumerator_MoveNext(routine); ++i)
    {
    }
}

// The addresses asked for (the server's address shortened to "server").
std::string Asked(const LocalAnswers& answers)
{
    std::string text = ", asked";
    for (const std::string& address : answers.asked)
    {
        std::string path;
        const std::string shown = ServerPath(address, answers.server, path) ? "server" + path : address;
        text += " " + shown.substr(0, shown.find('?'));
    }
    return text;
}

// The pages built and the addresses asked for.
std::string Summary(Game_OnlineMenuController_t* controller, const LocalAnswers& answers)
{
    return ", pages " + std::to_string(controller->pages != nullptr ? zentu::vm::ZentuArrayGetLength(controller->pages) : 0) + Asked(answers);
}

} // namespace

std::string FuzzWebReply(Game_OnlineMenuController_t* controller, const uint8_t* data, size_t size)
{
    if (size == 0)
        return "refused: empty";
    // '0' to '7' pick the first eight handlers, '8', '9' and ':' the gallery, the notice and the own record,
    // ';' an inbox claim's reply.
    int handler = data[0] % 16;
    if (handler > 11)
        handler %= 8;
    zentu::vm::ManagedString* reply =
        zentu::vm::ZentuApiStringNewLen(reinterpret_cast<const char*>(data + 1), static_cast<uint32_t>(size - 1));
    Call_Game_GameState_set_Gems_Int32(30);
    Call_Game_GameState_set_OnlineCode_String(zentu::vm::ZentuApiStringNew(""));
    CallVirtual_System_Collections_Generic_List_1_Game_ServerListEntry_Clear(Call_Game_GameState_get_ServerEntries());
    controller->lastCouponCode = zentu::vm::ZentuApiStringNew("SPRING-1");
    // The requests awaiting their replies all went out with the nonce 1234, and nothing was applied yet.
    controller->lastCouponNonce = Text("1234");
    controller->pendingInviteNonce = Text("1234");
    Call_VornaEngine_PlayerPrefs_DeleteKey_String(Text("online.applied"));
    Statics_Game_GameCenterLink()->UrlAvailable = false;
    std::string extra;
    const std::string raised = test_support::RaisedClassBy([&] {
        switch (handler)
        {
        case 0:
            Call_Game_OnlineMenuController_ParseRegistrationReply_String(controller, reply);
            break;
        case 1:
            Call_Game_OnlineMenuController_ParseEntryList_String(controller, reply);
            break;
        case 2:
            Call_Game_OnlineMenuController_ParseServerConfig_String(controller, reply);
            break;
        case 3:
            Call_Game_OnlineMenuController_CheckCouponReply_String(controller, reply);
            break;
        case 4:
            Call_Game_OnlineMenuController_ApplyInviteReward_String(controller, reply);
            break;
        case 5:
            Call_Game_OnlineMenuController_ApplyRewardCode_String_Boolean(controller, reply, false);
            break;
        case 6:
            RunSteps(Call_Game_OnlineMenuController_ShowTopList_String(controller, reply));
            break;
        default:
        {
            // The reply answers a request for this code; handled a second time it must grant nothing.
            controller->pendingRewardCode = zentu::vm::ZentuApiStringNew("SEED-1");
            controller->pendingRewardNonce = Text("1234");
            RunSteps(Call_Game_OnlineMenuController_OnRewardCodeReply_String(controller, reply));
            const int32_t once = Call_Game_GameState_get_Gems();
            test_support::RaisedClassBy(
                [&] { RunSteps(Call_Game_OnlineMenuController_OnRewardCodeReply_String(controller, reply)); });
            if (Call_Game_GameState_get_Gems() != once)
                std::abort(); // a reward-code reply granted twice
            // Awaited again with the same nonce, the same reply still grants nothing: its serial is applied.
            controller->pendingRewardCode = zentu::vm::ZentuApiStringNew("SEED-1");
            controller->pendingRewardNonce = Text("1234");
            test_support::RaisedClassBy(
                [&] { RunSteps(Call_Game_OnlineMenuController_OnRewardCodeReply_String(controller, reply)); });
            if (Call_Game_GameState_get_Gems() != once)
                std::abort(); // an applied reward-code serial granted again
            break;
        }
        case 8:
        {
            // The gallery: a page per entry, each picture asked for only at the server's addresses.
            ChildWith(controller->pageTemplate, "Name", zentu::gen::kType_Game_UILabel);
            ChildWith(controller->pageTemplate, "Score", zentu::gen::kType_Game_UILabel);
            ChildWith(controller->pageTemplate, "Picture", zentu::gen::kType_Game_TextureWidget);
            ChildWith(controller->pageTemplate, "Tag", zentu::gen::kType_Game_EntryTag);
            LocalAnswers answers{std::string(), std::string(), {}};
            WithLocalDownloads(answers, [&] {
                try
                {
                    RunSteps(Call_Game_OnlineMenuController_ShowGallery_String(controller, reply), 256);
                }
                catch (...)
                {
                    extra = Summary(controller, answers);
                    Call_Game_OnlineMenuController_CloseAllPages(controller);
                    throw;
                }
                extra = Summary(controller, answers);
                Call_Game_OnlineMenuController_CloseAllPages(controller);
            });
            break;
        }
        case 11:
        {
            // An inbox claim's reply to the claim of "e1" awaiting it (nonce 1234): whatever it says, the
            // busy panel goes and the claim no longer awaits; unsigned for it, it grants nothing.
            Game_ServerListEntry_t entry{};
            Call_Game_ServerListEntry_ctor_Int32(&entry, 0);
            entry.entryId = Text("e1");
            entry.rewardCode = Text("gem_5");
            entry.quantity = 1;
            controller->selectedEntry = entry;
            controller->pendingClaimNonce = Text("1234");
            controller->pendingClaimCode = Text("C1");
            controller->pendingClaimEntry = Text("e1");
            Call_VornaEngine_GameObject_SetActive_Boolean(controller->busyPanel, true);
            LocalAnswers answers{std::string(), std::string(reinterpret_cast<const char*>(data + 1), size - 1), {}};
            WithLocalDownloads(answers, [&] {
                VornaEngine_WWW_t* request = New_VornaEngine_WWW_String(Text("http://vorna.test/claim"));
                RunSteps(Call_Game_OnlineMenuController_WaitClaimReply_VornaEngine_WWW(controller, request));
            });
            if (Call_VornaEngine_GameObject_get_activeSelf(controller->busyPanel) || controller->pendingClaimNonce != nullptr)
                std::abort(); // a claim's reply left the busy panel up or the claim awaiting
            Call_VornaEngine_MonoBehaviour_StopAllCoroutines(controller);
            extra = ", busy " + Shown(controller->busyPanel);
            break;
        }
        case 9:
        case 10:
        {
            // The notice or the own record, their request answered with the reply; the app check goes through
            // the platform's objects.
            SceneObjectWith("NativeApplication", zentu::gen::kType_Game_NativeApplication);
            SceneObjectWith("GameCenter", zentu::gen::kType_Game_GameCenterLink);
            VornaEngine_GameObject_t* picture = ChildWith(controller->noticePanel, "Picture", zentu::gen::kType_Game_TextureWidget);
            auto* rank = reinterpret_cast<Game_UILabel_t*>(Call_VornaEngine_GameObject_GetComponent_System_Type(
                ChildWith(controller->shareDialog, "Rank", zentu::gen::kType_Game_UILabel), game::TypeObjectOf(zentu::gen::kType_Game_UILabel)));
            Call_Game_UILabel_set_text_String(rank, Text(""));
            LocalAnswers answers{std::string(), std::string(reinterpret_cast<const char*>(data + 1), size - 1), {}};
            controller->noticeUrl = Text("");
            WithLocalDownloads(answers, [&] {
                auto finish = [&] {
                    extra = Asked(answers) + ", notice " + Shown(controller->noticePanel) + ", link '" +
                            Utf8(controller->noticeUrl) + "', picture " + Shown(picture) + ", rank '" +
                            Utf8(Call_Game_UILabel_get_text(rank)) + "'";
                    Call_VornaEngine_MonoBehaviour_StopAllCoroutines(controller);
                    Call_VornaEngine_GameObject_SetActive_Boolean(controller->noticePanel, false);
                    Call_VornaEngine_GameObject_SetActive_Boolean(picture, true);
                };
                try
                {
                    RunSteps(handler == 9 ? Call_Game_OnlineMenuController_RequestNotice(controller)
                                          : Call_Game_OnlineMenuController_RequestOwnRecord(controller));
                }
                catch (...)
                {
                    finish();
                    throw;
                }
                finish();
            });
            break;
        }
        }
    });
    const int32_t gems = Call_Game_GameState_get_Gems();
    if (handler == 11 && gems != 30)
        std::abort(); // a claim reply not signed for its claim granted something
    if (handler == 3 && gems != 30)
        std::abort(); // an unverifiable coupon reply granted something
    if (handler == 4 && (gems < 30 || (gems - 30) % 30 != 0))
        std::abort(); // an invite reply granted something else than 30 per invite
    const int32_t entries =
        CallVirtual_System_Collections_Generic_List_1_Game_ServerListEntry_get_Count(Call_Game_GameState_get_ServerEntries());
    const std::string state = "gems " + std::to_string(gems) + ", code '" + Utf8(Call_Game_GameState_get_OnlineCode()) +
                              "', entries " + std::to_string(entries);
    return (raised.empty() ? "accepted: " : "refused (" + raised + "): ") + state + extra;
}
