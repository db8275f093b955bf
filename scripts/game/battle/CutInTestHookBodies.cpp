// Game.CutInTestHook: the tests' hook that starts the battle screen's stage dialogue and focus pan, and the
// result's item slots on drops of the save (the HUD hidden and the clock stopped first, as at a stage
// clear), at the save's times, as the guided pick where the save asks for it.
#include <algorithm>
#include <charconv>
#include <string>

#include "scripts/game/services/GameScript.h"
#include "scripts/game/GameRoles.h"

using namespace game;
using zentu::vm::ZentuMethod;

namespace cut_in_test_hook
{
int32_t SavedSeconds(const char* key) { return Call_VornaEngine_PlayerPrefs_GetInt_String_Int32(Text(key), 0); }

ManagedString* Seconds(float t)
{
    const int64_t tenths = static_cast<int64_t>(t * 10.0f);
    return Concat({Decimal(tenths / 10), Text("."), Decimal(tenths % 10)});
}

// The coroutine started by name on the battle manager's screen once its time has come.
void StartWhenDue(Game::CutInTestHook* self, const char* key, const char* coroutine, bool& started)
{
    const int32_t at = SavedSeconds(key);
    if (started || at <= 0 || self->elapsed < static_cast<float>(at))
        return;
    VornaEngine::GameObject* manager = VornaEngine::GameObject::Find(Text(roles::kBattleManagerObject));
    auto* screen = manager == nullptr ? nullptr : Component<Game::BattleScreenController>(manager);
    if (screen == nullptr)
        return;
    started = true;
    Call_VornaEngine_MonoBehaviour_StartCoroutine_String(screen, Text(coroutine));
    if (self->logStarts == 1)
        Log(Concat(
            {Text("CutInTestHook: "), Text(coroutine), Text(" started at "), Seconds(self->elapsed), Text(" s")}));
}
// The save's drops as the battle's drop list (ids apart by commas; anything else is passed by).
void PutSavedDrops()
{
    System::Collections::ArrayList* drops = Statics_Game_DropRoller()->History;
    drops->Clear();
    const std::string text = Utf8(Call_VornaEngine_PlayerPrefs_GetString_String(Text("test.DropItems")));
    size_t at = 0;
    while (at < text.size())
    {
        const size_t comma = std::min(text.find(',', at), text.size());
        const std::string item = text.substr(at, comma - at);
        int32_t id = 0;
        if (!item.empty() && std::from_chars(item.data(), item.data() + item.size(), id).ec == std::errc())
            drops->Add(BoxInt(id));
        at = comma + 1;
    }
}
} // namespace cut_in_test_hook

void Game_CutInTestHook_ctor(Game::CutInTestHook* self, const ZentuMethod*)
{
    Call_VornaEngine_MonoBehaviour_ctor(self);
}

void Game_CutInTestHook_Update(Game::CutInTestHook* self, const ZentuMethod*)
{
    namespace h = cut_in_test_hook;
    self->elapsed += VornaEngine::Time::deltaTime();
    h::StartWhenDue(self, "test.DialogueAt", "ShowStageDialogue", self->dialogueStarted);
    h::StartWhenDue(self, "test.PanAt", "PanToFocus", self->panStarted);
    const int32_t dropsAt = h::SavedSeconds("test.DropsAt");
    if (!self->dropsStarted && dropsAt > 0 && self->elapsed >= static_cast<float>(dropsAt))
    {
        VornaEngine::GameObject* manager = VornaEngine::GameObject::Find(Text(roles::kBattleManagerObject));
        auto* screen = manager == nullptr ? nullptr : Component<Game::BattleScreenController>(manager);
        if (screen != nullptr && screen->resultPanel != nullptr)
        {
            h::PutSavedDrops();
            // "test.GuidedPick" 1: the reveal runs as the guided pick, as after a first clear of stage 1-3.
            if (Call_VornaEngine_PlayerPrefs_GetInt_String_Int32(Text("test.GuidedPick"), 0) == 1 &&
                screen->stageDirector != nullptr)
                screen->stageDirector->stage103Flag = true;
            // As a stage clear leaves the battle: the HUD and its buttons go and the clock stops before the
            // result panel shows.
            screen->HideHud();
            screen->StopClock();
            screen->resultPanel->SetActive(true);
            self->dropsStarted = true;
            Call_VornaEngine_MonoBehaviour_StartCoroutine_String(screen, Text("RevealItemDrops"));
            if (self->logStarts == 1)
                Log(Concat(
                    {Text("CutInTestHook: RevealItemDrops started at "), h::Seconds(self->elapsed), Text(" s")}));
        }
    }
}
