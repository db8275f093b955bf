// The on-screen controls' tests: the event tests' 1024 x 768 screen and touch frames (UIEventFixture.h)
// with the control camera "UI Camera" (orthographic, one world unit a pixel, the screen's centre at the
// world origin, so the world point (x, y) is the screen point (x + 512, y + 384)), the touch tracker, and
// joysticks and buttons on boxes placed by their screen centre. The controls' class-wide state (the
// tracker instance, the name registries, the records the joysticks hold) starts empty in every test. A
// handler object of the controls' session log receives the events; its lines are read with LogCapture.
#pragma once

#include <string>
#include <vector>

#include "UIEventFixture.h"
#include "VornaDemos.gen.h"
#include "scripts/game/services/EventChains.h"

namespace controls_test
{
using namespace ui_event_test;
using RecordRef = Game_VCTouchRecord_t*;
using TrackerRef = Game_VCTouchTracker_t*;
using JoystickRef = Game_VCAnalogJoystickWidget_t*;
using ButtonRef = Game_VCButtonWidget_t*;

class ControlsTest : public UIEventTest
{
protected:
    static constexpr float kCentreX = kScreenW / 2, kCentreY = kScreenH / 2;

    void SetUp() override
    {
        UIEventTest::SetUp();
        ResetControlStatics();
        m_ControlCamera = &ControlCamera("UI Camera");
        m_Log = New_VornaDemos_ControlsSessionLog();
    }
    void TearDown() override
    {
        UIEventTest::TearDown();
        ResetControlStatics();
    }
    static void ResetControlStatics()
    {
        Statics_Game_VCTouchTracker()->instance = nullptr;
        Statics_Game_VCAnalogJoystickBase()->registry = nullptr;
        Call_System_Collections_ArrayList_Clear(Statics_Game_VCAnalogJoystickBase()->heldTouches);
        Statics_Game_VCButtonBase()->registry = nullptr;
        Statics_Game_VCDirectionPad()->registry = nullptr;
    }

    // An orthographic camera over the screen, as the event tests make one (its event camera finds no
    // listeners on the controls' boxes).
    GameObject& ControlCamera(const char* name, uint32_t mask = 0xFFFFFFFFu) { return NewEventCamera(name, 0, mask); }
    TrackerRef Tracker(GameObject* on = nullptr)
    {
        GameObject& object = on != nullptr ? *on : Place("Tracker", V3{0, 0, 0});
        return Wrap<Game_VCTouchTracker_t>(AddScript(object, "VCTouchTracker", -300));
    }
    // A widget joystick on a box of w x h pixels centred at the screen point, its knob "Knob" at the box's
    // centre; the settings are made by `configure` before its start, which the next frame runs.
    template <typename Configure>
    JoystickRef Joystick(const char* name, float sx, float sy, float w, float h, Configure configure)
    {
        GameObject& base = Box(name, sx, sy, w, h, 0, false);
        GameObject& knob = Place("Knob", V3{sx - kCentreX, sy - kCentreY, 0});
        knob.GetTransform().SetParent(&base.GetTransform());
        JoystickRef stick = Wrap<Game_VCAnalogJoystickWidget_t>(AddScript(base, "VCAnalogJoystickWidget", -200));
        stick->knob = G(knob);
        stick->colliderObject = G(base);
        configure(stick);
        return stick;
    }
    JoystickRef Joystick(const char* name, float sx, float sy, float w = 100, float h = 100)
    {
        return Joystick(name, sx, sy, w, h, [](JoystickRef) {});
    }
    // A widget button on a box, its own object its up look; events to the log's handlers.
    template <typename Configure>
    ButtonRef Button(const char* name, float sx, float sy, float w, float h, Configure configure)
    {
        GameObject& object = Box(name, sx, sy, w, h, 0, false);
        ButtonRef button = Wrap<Game_VCButtonWidget_t>(AddScript(object, "VCButtonWidget", -200));
        button->controlName = Str(name);
        button->upObject = G(object);
        Listen(button->onPress, zentu::gen::kToken_VornaDemos_ControlsSessionLog_OnButtonPress_Game_VCButtonBase);
        Listen(button->onHold, zentu::gen::kToken_VornaDemos_ControlsSessionLog_OnButtonHold_Game_VCButtonBase);
        Listen(button->onRelease, zentu::gen::kToken_VornaDemos_ControlsSessionLog_OnButtonRelease_Game_VCButtonBase);
        configure(button);
        return button;
    }
    ButtonRef Button(const char* name, float sx, float sy, float w = 100, float h = 100)
    {
        return Button(name, sx, sy, w, h, [](ButtonRef) {});
    }
    void Listen(Game_VCButtonHandler_t*& event, uint32_t token)
    {
        auto* handler = New_Game_VCButtonHandler_Object_IntPtr(game::AsObject(m_Log), game::MethodOfToken(token));
        event = Cast_Game_VCButtonHandler(Call_System_Delegate_Combine_System_Delegate_System_Delegate(
            reinterpret_cast<System_Delegate_t*>(event), reinterpret_cast<System_Delegate_t*>(handler)));
    }
    void ListenForDoubleTaps(JoystickRef stick)
    {
        auto* handler = New_Game_VCJoystickHandler_Object_IntPtr(
            game::AsObject(m_Log), game::MethodOfToken(zentu::gen::kToken_VornaDemos_ControlsSessionLog_OnDoubleTap_Game_VCAnalogJoystickBase));
        stick->onDoubleTap = Cast_Game_VCJoystickHandler(Call_System_Delegate_Combine_System_Delegate_System_Delegate(
            reinterpret_cast<System_Delegate_t*>(stick->onDoubleTap), reinterpret_cast<System_Delegate_t*>(handler)));
    }

    // One frame of touches; the "Controls: " lines the handlers logged in it.
    Lines Step(std::vector<Touch> touches)
    {
        LogCapture capture;
        Input(std::move(touches), -1, -1, false);
        Frame();
        Lines said;
        for (const auto& line : capture.Lines())
            if (line.text.rfind("Controls: ", 0) == 0)
                said.push_back(line.text.substr(10, line.text.find('\n') == std::string::npos ? std::string::npos : line.text.find('\n') - 10));
        return said;
    }
    static Touch Moved(int id, float x, float y, float dx = 0, float dy = 0)
    {
        Touch t = Finger(id, kMoved, x, y);
        t.deltaPosition[0] = dx;
        t.deltaPosition[1] = dy;
        return t;
    }
    static V3 KnobAt(JoystickRef stick) { return Local(Call_VornaEngine_GameObject_get_transform(stick->knob)); }
    static bool Alive(void* engineObject)
    {
        return Call_VornaEngine_Object_op_Implicit_VornaEngine_Object(static_cast<VornaEngine_Object_t*>(engineObject));
    }

    GameObject* m_ControlCamera = nullptr;
    VornaDemos_ControlsSessionLog_t* m_Log = nullptr;
};

} // namespace controls_test
