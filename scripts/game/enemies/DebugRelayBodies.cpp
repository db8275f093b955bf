// The two debug button relays: behaviours that draw immediate-mode GUI buttons at fixed screen rectangles and,
// on a click, send a message by name to the components of their own game object. DebugRelayA also has two
// handlers that log fixed texts, DebugRelayB one method that sends its plain message when it is called by name.
// Their texts are the role table's (content/roles.txt). Their constructors are in EnemyClassBodies.cpp.
#include <string>

#include "Game.gen.h"
#include "scripts/game/GameRoles.h"
#include "scripts/game/services/GameScript.h"

using zentu::vm::ZentuMethod;

namespace
{
using namespace game;

// The button of DebugRelayA, and DebugRelayB's first and second buttons, in GUI screen coordinates.
constexpr VornaEngine::Rect kDebugRelayAButtonRect{10, 70, 200, 70};
constexpr VornaEngine::Rect kDebugRelayBFirstRect{10, 10, 150, 40};
constexpr VornaEngine::Rect kDebugRelayBSecondRect{10, 60, 150, 40};

// DebugRelayB's second argument: the two list texts joined by the separator.
zentu::vm::ManagedString* DebugRelayJoinedTexts()
{
    auto* list = New_System_Collections_Generic_List_1_String();
    Call_System_Collections_Generic_List_1_String_Add_T(list, Text(roles::kRelayBFirstListText));
    Call_System_Collections_Generic_List_1_String_Add_T(list, Text(roles::kRelayBSecondListText));
    zentu::vm::ManagedArray* texts =
        NewArray(zentu::gen::kType_System_String, Call_System_Collections_Generic_List_1_String_get_Count(list));
    Call_System_Collections_Generic_List_1_String_CopyTo_TArray_Int32(list, texts, 0);
    return System::String::Join(Text(roles::kRelayListSeparator), texts);
}
} // namespace

void Game_DebugRelayA_OnGUI(Game::DebugRelayA* self, const ZentuMethod*)
{
    if (Call_VornaEngine_GUI_Button_VornaEngine_Rect_String(kDebugRelayAButtonRect, Text(roles::kRelayAButtonCaption)))
        Call_VornaEngine_GameObject_SendMessage_String(self->gameObject(), Text(roles::kRelayAButtonMessage));
}

void Game_DebugRelayA_LogFirstText(Game::DebugRelayA*, const ZentuMethod*)
{
    VornaEngine::Debug::Log(AsObject(Text(roles::kRelayAFirstLogText)));
}

void Game_DebugRelayA_LogSecondText(Game::DebugRelayA*, const ZentuMethod*)
{
    VornaEngine::Debug::Log(AsObject(Text(roles::kRelayASecondLogText)));
}

void Game_DebugRelayA_Start(Game::DebugRelayA*, const ZentuMethod*) {}

void Game_DebugRelayB_SendFirstMessage(Game::DebugRelayB* self, const ZentuMethod*)
{
    Call_VornaEngine_Component_SendMessage_String(self, Text(roles::kRelayBPlainMessage));
}

// Both buttons are drawn on every pass; a click on the first does not skip the second.
void Game_DebugRelayB_OnGUI(Game::DebugRelayB* self, const ZentuMethod*)
{
    if (Call_VornaEngine_GUI_Button_VornaEngine_Rect_String(kDebugRelayBFirstRect, Text(roles::kRelayBFirstCaption)))
        Call_VornaEngine_Component_SendMessage_String_Object(self, Text(roles::kRelayBFirstMessage), BoxInt(100));
    if (Call_VornaEngine_GUI_Button_VornaEngine_Rect_String(kDebugRelayBSecondRect, Text(roles::kRelayBSecondCaption)))
        Call_VornaEngine_Component_SendMessage_String_Object(self, Text(roles::kRelayBSecondMessage),
                                                             AsObject(DebugRelayJoinedTexts()));
}

void Game_DebugRelayB_Start(Game::DebugRelayB*, const ZentuMethod*) {}

namespace
{
// "DebugRelayReceiver: <message>" and what the argument was: an int as " number <n>", a text as " text "<t>"",
// anything else as " other".
void DebugRelayReceiverLog(const char* message, zentu::vm::ManagedObject* value, bool hasArgument)
{
    std::string line = std::string("DebugRelayReceiver: ") + message;
    if (hasArgument)
    {
        if (value != nullptr && value->klass == zentu::vm::ZentuTypeFromIndex(zentu::gen::kType_System_Int32))
            line += " number " + std::to_string(*static_cast<int32_t*>(zentu::vm::ZentuUnbox(value)));
        else if (value != nullptr && value->klass == zentu::vm::ZentuTypeFromIndex(zentu::gen::kType_System_String))
            line += " text \"" + game::Utf8(reinterpret_cast<zentu::vm::ManagedString*>(value)) + "\"";
        else
            line += " other";
    }
    VornaEngine::Debug::Log(game::AsObject(game::Text(line)));
}
} // namespace

void Game_DebugRelayReceiver_ctor(Game::DebugRelayReceiver* self, const ZentuMethod*)
{
    Call_VornaEngine_MonoBehaviour_ctor(self);
}
void Game_DebugRelayReceiver_OnNativeTest(Game::DebugRelayReceiver*, const ZentuMethod*)
{
    DebugRelayReceiverLog(game::roles::kRelayAButtonMessage, nullptr, false);
}
void Game_DebugRelayReceiver_OnNativeCall(Game::DebugRelayReceiver*, const ZentuMethod*)
{
    DebugRelayReceiverLog(game::roles::kRelayBPlainMessage, nullptr, false);
}
void Game_DebugRelayReceiver_OnNativeNumber_Object(Game::DebugRelayReceiver*, zentu::vm::ManagedObject* value,
                                                   const ZentuMethod*)
{
    DebugRelayReceiverLog(game::roles::kRelayBFirstMessage, value, true);
}
void Game_DebugRelayReceiver_OnNativeTexts_Object(Game::DebugRelayReceiver*, zentu::vm::ManagedObject* value,
                                                  const ZentuMethod*)
{
    DebugRelayReceiverLog(game::roles::kRelayBSecondMessage, value, true);
}
