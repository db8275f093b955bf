// Game.ResultTestHook: the tests' hook that gives a cleared battle its experience and gold from the save and
// logs the result's labels and panels as they change.
#include "scripts/game/services/GameScript.h"
#include "scripts/game/GameRoles.h"

using namespace game;
using zentu::vm::ZentuMethod;

namespace result_test_hook
{
constexpr const char* kExperienceKey = "test.ResultExperience";
constexpr const char* kGoldKey = "test.ResultGold";
// The watched labels and panels, under the battle's UI root.
constexpr const char* kLabels[] = {
    "ResultPanel/Level",          "ResultPanel/Percent",        "ResultPanel/Time",
    "ResultPanel/Gold",           "ResultPanel/Experience",     "ResultPanel/LevelUp/After1",
    "ResultPanel/LevelUp/After2", "ResultPanel/LevelUp/After3", "ResultPanel/LevelUp/After4",
    "ResultPanel/LevelUp/After5", "ResultPanel/LevelUp/After6", "ResultPanel/LevelUp/After7",
    "ResultPanel/LevelUp/After8", "PickBoxPanel/Box1/Name",     "PickBoxPanel/Box2/Name",
    "PickBoxPanel/Box3/Name",     "PickConfirm/Message"};
// Each path serves as the lookup path, the name in the log and the key in the table of logged
// states. It must therefore differ from the label paths and the other logged names: two states
// sharing a key would replace each other and log again on every update.
constexpr const char* kPanels[] = {"ResultPanel",         "ResultPanel/Star1", "ResultPanel/Star2", "ResultPanel/Star3",
                                   "ResultPanel/LevelUp", "PickBoxPanel",      "PickConfirm"};

ManagedString* Seconds(float t)
{
    // The cast cuts toward zero instead of rounding, so 12.37 becomes 123 tenths and reads "12.3".
    const int64_t tenths = static_cast<int64_t>(t * 10.0f);
    return Concat({Decimal(tenths / 10), Text("."), Decimal(tenths % 10)});
}
// A key that was never saved reads as 0, which the check at the start of the update counts as
// nothing to give.
int32_t Saved(const char* key) { return Call_VornaEngine_PlayerPrefs_GetInt_String_Int32(Text(key), 0); }
// Logs `path` with its state when it differs from what was logged of it last.
void LogChange(Game::ResultTestHook* self, const char* path, ManagedString* state, const char* before,
               const char* after)
{
    ManagedString* key = Text(path);
    // The table holds nothing for a path not logged yet, so the first state is logged whatever it
    // is. The cast relies on the store below putting in strings only.
    auto* last = reinterpret_cast<ManagedString*>(self->logged->get_Item(AsObject(key)));
    if (last != nullptr && SameText(last, state))
        return;
    self->logged->set_Item(AsObject(key), AsObject(state));
    // A label's line comes out as: ResultTestHook: ResultPanel/Level reads "Lv. 5" at 12.3 s.
    Log(Concat({Text("ResultTestHook: "), key, Text(before), state, Text(after), Text(" at "),
                Seconds(VornaEngine::Time::time()), Text(" s")}));
}
} // namespace result_test_hook

void Game_ResultTestHook_ctor(Game::ResultTestHook* self, const ZentuMethod*)
{
    Call_VornaEngine_MonoBehaviour_ctor(self);
}

void Game_ResultTestHook_Update(Game::ResultTestHook* self, const ZentuMethod*)
{
    namespace h = result_test_hook;
    // One positive key is enough to go on; the other then adds its saved value, 0 when unset.
    if (h::Saved(h::kExperienceKey) <= 0 && h::Saved(h::kGoldKey) <= 0)
        return;
    VornaEngine::GameObject* manager = VornaEngine::GameObject::Find(Text(roles::kBattleManagerObject));
    VornaEngine::GameObject* root = VornaEngine::GameObject::Find(Text(roles::kBattleUiRoot));
    if (manager == nullptr || root == nullptr)
        return;
    auto* screen = Component<Game::BattleScreenController>(manager);
    auto* director = Component<Game::StageDirector>(manager);
    // Until the stage is cleared nothing is given or logged, and the next update tries again.
    if (screen == nullptr || director == nullptr || !director->stageCleared)
        return;
    if (!self->granted)
    {
        // The flag limits the grant to once per component, since this code runs on every update.
        // The table made beside it must exist before the first LogChange below.
        self->granted = true;
        self->logged = New_System_Collections_Hashtable();
        // The experience result reads the total once, as it starts, so points added after that
        // would not reach its bar.
        Statics_Game_BattleExpGain()->s_Total += static_cast<float>(h::Saved(h::kExperienceKey));
        // This raises the battle's earnings, not the saved gold, which is why the line below logs
        // the two separately.
        screen->goldEarned += h::Saved(h::kGoldKey);
        Log(Concat({Text("ResultTestHook: the battle earned "), Decimal(Game::BattleExpGain::GetTotal()),
                    Text(" experience and "), Decimal(screen->goldEarned), Text(" gold; the save holds "),
                    Decimal(Game::GameState::Gold()), Text(" gold and "), Decimal(Game::GameState::Gems()),
                    Text(" gems")}));
        // The popup host (the pick boxes' shop on a shortage), kept from the title scene across the level loads.
        const bool host = VornaEngine::GameObject::Find(Text(roles::kPopupHostObject)) != nullptr;
        Log(Text(host ? "ResultTestHook: the popup host is in the battle scene"
                      : "ResultTestHook: the battle scene has no popup host"));
    }
    // The row of the pick box tapped last (0 before any).
    h::LogChange(self, "pickedBoxId", Decimal(screen->pickedBoxId), " is ", "");
    // A child of a hidden panel counts as hidden too: while ResultPanel is off, Star1 logs
    // "hidden" even if its own switch is on.
    for (const char* path : h::kPanels)
    {
        VornaEngine::GameObject* o = game::FindChild(root, path);
        if (o != nullptr)
            h::LogChange(self, path, Text(o->activeInHierarchy() ? "shown" : "hidden"), " ", "");
    }
    for (const char* path : h::kLabels)
    {
        VornaEngine::GameObject* o = game::FindChild(root, path);
        auto* label = o == nullptr ? nullptr : Component<Game::UILabel>(o);
        // Visibility is not checked here, so a text can be logged before the player sees it.
        if (label != nullptr)
            h::LogChange(self, path, label->text(), " reads \"", "\"");
    }
    // The popup host's notice (a shortage's, over the battle) and its message.
    if (VornaEngine::GameObject* host = VornaEngine::GameObject::Find(Text(roles::kPopupHostObject)))
    {
        auto* popup = Component<Game::MenuPopupController>(host);
        if (popup != nullptr && popup->noticePanel != nullptr)
        {
            h::LogChange(self, "NoticePanel", Text(popup->noticePanel->activeInHierarchy() ? "shown" : "hidden"), " ",
                         "");
            VornaEngine::GameObject* message = game::FindChild(popup->noticePanel, "Message");
            auto* label = message == nullptr ? nullptr : Component<Game::UILabel>(message);
            if (label != nullptr)
                h::LogChange(self, "NoticePanel/Message", label->text(), " reads \"", "\"");
        }
    }
}
