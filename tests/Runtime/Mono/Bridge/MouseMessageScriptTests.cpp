// The mouse messages of one hit slot, frame by frame, as the engine's per-frame call dispatches them: a
// press and release before enter, over and exit; "up as button" only over the pressed object; the drag
// going to the pressed object while the button is held; a destroyed object no longer set.
#include "tests/Runtime/Mono/Bridge/PlatformScriptFixture.h"

namespace
{

using HitInfo = VornaEngine_SendMouseEvents_HitInfo_t;

class MouseMessageScriptTest : public PlatformScriptTest
{
protected:
    void SetUp() override
    {
        PlatformScriptTest::SetUp();
        m_Camera = NewReceiver("camera");
        m_Button = NewReceiver("button");
        m_Panel = NewReceiver("panel");
        // Every slot starts the test empty: the arrays live for the whole process.
        for (int slot = 0; slot < 3; ++slot)
        {
            MouseFrame(false);
            Dispatch(slot, HitInfo{});
        }
        TakeCalls();
    }
    MonoBehaviour* NewReceiver(const char* name)
    {
        GameObject& gameObject = NewGameObject();
        gameObject.SetName(name);
        return AddScript(gameObject, "MouseReceiver");
    }
    HitInfo Over(MonoBehaviour* receiver)
    {
        HitInfo hit{};
        hit.target = Call_VornaEngine_Component_get_gameObject(
            reinterpret_cast<VornaEngine_Component_t*>(receiver->GetInstance()));
        hit.camera = reinterpret_cast<VornaEngine_Camera_t*>(m_Camera->GetInstance());
        return hit;
    }
    static void Dispatch(int slot, HitInfo hit)
    {
        Call_VornaEngine_SendMouseEvents_SendEvents_Int32_VornaEngine_SendMouseEvents_HitInfo(slot, hit);
    }
    // One frame of slot 1: the button's state, then the hit.
    Calls Step(bool held, HitInfo hit)
    {
        MouseFrame(held);
        Dispatch(1, hit);
        return TakeCalls();
    }

    MonoBehaviour* m_Camera = nullptr;
    MonoBehaviour* m_Button = nullptr;
    MonoBehaviour* m_Panel = nullptr;
};

TEST_F(MouseMessageScriptTest, PressAndReleaseComeBeforeEnterOverAndExit)
{
    EXPECT_EQ(Step(true, Over(m_Button)), (Calls{"down button", "enter button", "over button"}));
    EXPECT_EQ(Step(true, Over(m_Button)), (Calls{"drag button", "over button"}));
    EXPECT_EQ(Step(false, Over(m_Button)), (Calls{"button button", "up button", "over button"}));
    EXPECT_EQ(Step(false, HitInfo{}), (Calls{"exit button"}));
    EXPECT_EQ(Step(false, HitInfo{}), Calls{});
}

TEST_F(MouseMessageScriptTest, AReleaseOverAnotherObjectIsNoButtonPress)
{
    EXPECT_EQ(Step(true, Over(m_Button)), (Calls{"down button", "enter button", "over button"}));
    EXPECT_EQ(Step(true, Over(m_Panel)), (Calls{"drag button", "exit button", "enter panel", "over panel"}))
        << "the drag follows the pressed object after the pointer left it";
    EXPECT_EQ(Step(true, HitInfo{}), (Calls{"drag button", "exit panel"}));
    EXPECT_EQ(Step(false, Over(m_Panel)), (Calls{"up button", "enter panel", "over panel"}));
}

TEST_F(MouseMessageScriptTest, SlotsAreIndependentAndADestroyedObjectIsNotSet)
{
    MouseFrame(false);
    Dispatch(0, Over(m_Panel));
    Dispatch(2, Over(m_Button));
    EXPECT_EQ(TakeCalls(), (Calls{"enter panel", "over panel", "enter button", "over button"}));

    // The camera's destruction leaves the slot's last hit unset: no exit goes to the button.
    const HitInfo stale = Over(m_Button);
    DestroyObjectImmediate(m_Camera, false);
    EXPECT_EQ(Step(false, stale), Calls{}) << "a hit whose camera is gone is empty";
    MouseFrame(false);
    Dispatch(2, HitInfo{});
    EXPECT_EQ(TakeCalls(), Calls{});
}

} // namespace
