// A script reads input through VornaEngine.Input: the touches the shell's table publishes for each frame
// (Input.touches, touchCount, GetTouch), the keys and mouse buttons of the input manager with their range
// rules, the mouse vectors and the platform's constant answers.
#include <cstring>

#include "Runtime/Input/InputManager.h"
#include "Runtime/Input/ShellInputServices.h"
#include "ScriptFixtures.gen.h"
#include "libzentu/vm/Exception.h"
#include "tests/Runtime/Mono/Bridge/ScriptComponentFixture.h"

namespace
{

// The touches of the current frame as the shell's table hands them out.
std::vector<Touch>& FrameTouches()
{
    // The shell's table consists of plain function pointers that carry no context, so the touches
    // live in a static that both the table's functions and the fixture can reach. It outlasts a
    // single test, which is why SetUp clears it.
    static std::vector<Touch> touches;
    return touches;
}
bool& MultiTouch()
{
    // Static for the same reason as the touches; SetUp puts it back to false before each test.
    static bool enabled = false;
    return enabled;
}

int TouchCount() { return static_cast<int>(FrameTouches().size()); }
bool TouchAt(int index, Touch* touch)
{
    // An index outside the list returns false and leaves the output record unwritten.
    if (index < 0 || index >= TouchCount())
        return false;
    *touch = FrameTouches()[static_cast<size_t>(index)];
    return true;
}
int ActiveCount() { return TouchCount(); }
void SetMultiTouch(bool enabled) { MultiTouch() = enabled; }

// SetUp installs the address of this table, so it has static storage and outlives each test that
// uses it.
const ShellInputServices kTouchTable = {&TouchCount, &TouchAt, &ActiveCount, &SetMultiTouch};

// Builds one touch record. Only finger, phase and position must be given; the defaults describe a
// single tap that has not moved.
Touch MakeTouch(int finger, int phase, float x, float y, float dx = 0, float dy = 0, int taps = 1)
{
    Touch touch{};
    touch.fingerId = finger;
    touch.position[0] = x;
    touch.position[1] = y;
    // The raw position is half the position, so the two fields differ for nonzero coordinates and
    // a mix-up shows. For example, x = 7.5 gives a raw x of 3.75.
    touch.rawPosition[0] = x / 2;
    touch.rawPosition[1] = y / 2;
    touch.deltaPosition[0] = dx;
    touch.deltaPosition[1] = dy;
    touch.deltaTime = 0.02f;
    touch.tapCount = taps;
    touch.phase = phase;
    return touch;
}

// Gives each test a script world with a fresh input manager in the manager table and an empty
// shell touch table. Tests set keys and mouse state on the manager directly and touches through
// the static list.
class InputScriptTest : public ScriptComponentTest
{
protected:
    // The class must be registered before SetUp creates the manager by its class ID.
    void RegisterExtraClasses() override { RegisterClass_InputManager(); }
    void SetUp() override
    {
        // The base comes first: the manager is an engine object and needs the world and its
        // registered classes.
        ScriptComponentTest::SetUp();
        m_Input = static_cast<InputManager*>(
            CreateObjectOfClass(InputManager::kClassID, 0, VORNA_MEMLABEL(BaseObject), kCreateObjectDefault));
        m_Input->Reset();
        SetManagerInTable(kInputManager, m_Input);
        FrameTouches().clear();
        MultiTouch() = false;
        InstallShellInputServicesTable(&kTouchTable);
    }
    void TearDown() override
    {
        // Undoes SetUp in reverse. The manager's slot is emptied before the object is deleted, so
        // the table never holds a pointer to a deleted manager, and the script world goes last.
        InstallShellInputServicesTable(nullptr);
        SetManagerInTable(kInputManager, nullptr);
        DeleteObject(m_Input);
        ScriptComponentTest::TearDown();
    }
    // "Class: message" of what the call raised, or "" when it returned.
    template <class Call>
    static std::string Raised(Call call)
    {
        try
        {
            call();
        }
        catch (const zentu::vm::ZentuExceptionWrapper& wrapper)
        {
            auto* exception = reinterpret_cast<zentu::vm::ZentuException*>(wrapper.ex);
            return std::string(zentu::vm::ZentuExceptionGetClassName(wrapper.ex)) + ": " +
                   ScriptingStringToUTF8(reinterpret_cast<zentu::vm::ManagedObject*>(exception->message));
        }
        // An empty string means success, which lets the key code table below list the expected
        // result of valid and invalid codes in one column.
        return "";
    }
    // The input frame the shell would make: the touches, the emulated button and the pointer position.
    void InputFrame(std::vector<Touch> touches, bool buttonDown, float x, float y)
    {
        // The old frame is closed before new state is written, because pressed and released
        // answers last for one frame. Setting the button before EndFrame would lose its down or up
        // answer before the script could read it.
        m_Input->EndFrame();
        m_Input->BeginFrame();
        FrameTouches() = std::move(touches);
        m_Input->SetKeyPressed(kMouseButtonKeyBase, buttonDown);
        m_Input->m_Input.m_MousePosition[0] = x;
        m_Input->m_Input.m_MousePosition[1] = y;
    }

    // Created in SetUp and deleted in TearDown. It stays valid while a test takes it out of the
    // manager table.
    InputManager* m_Input = nullptr;
};

TEST_F(InputScriptTest, AScriptSeesEachFramesTouchesAndTheEmulatedMouse)
{
    GameObject& holder = NewGameObject();
    AddScript(holder, "TouchWatcher");
    // Runs the script once before any input is supplied; what it records here is not checked.
    Frame();

    // A finger lands, moves while a second one lands, stays while the second lifts, and lifts.
    InputFrame({MakeTouch(0, 0, 10, 20)}, true, 10, 20);
    // Each touch reads finger/phase/position/delta/taps, so the record made from (0, 0, 10, 20)
    // prints as 0/0/10,20/0,0/1. The mouse line gives the position and then down, held and up,
    // with a dash for false.
    EXPECT_EQ(Frame(), (Calls{"touches 0/0/10,20/0,0/1", "mouse 10,20 down held -"}));
    InputFrame({MakeTouch(0, 1, 14, 18, 4, -2), MakeTouch(1, 0, 50, 60)}, true, 14, 18);
    // The first finger went from 10,20 to 14,18, hence the delta 4,-2. The button was set to
    // pressed again, but it was already held, so down is not reported a second time.
    EXPECT_EQ(Frame(), (Calls{"touches 0/1/14,18/4,-2/1 1/0/50,60/0,0/1", "mouse 14,18 - held -"}));
    InputFrame({MakeTouch(0, 2, 14, 18), MakeTouch(1, 3, 50, 60, 0, 0, 2)}, true, 14, 18);
    EXPECT_EQ(Frame(), (Calls{"touches 0/2/14,18/0,0/1 1/3/50,60/0,0/2", "mouse 14,18 - held -"}));
    InputFrame({MakeTouch(0, 4, 14, 18)}, false, 14, 18);
    EXPECT_EQ(Frame(), (Calls{"touches 0/4/14,18/0,0/1", "mouse 14,18 - - up"}));
    // No touches: an empty array, not null.
    InputFrame({}, false, 14, 18);
    // The button's up answer from the previous frame is gone, while the pointer keeps the position
    // it was given.
    EXPECT_EQ(Frame(), (Calls{"touches", "mouse 14,18 - - -"}));
}

TEST_F(InputScriptTest, GetTouchCopiesTheRecordAndRejectsIndicesOutsideTheCount)
{
    Touch second = MakeTouch(5, 1, 7.5f, 8.25f, 1.5f, -0.5f, 3);
    // The two records differ in every field that MakeTouch takes as an argument, so returning the
    // wrong entry cannot pass the byte comparison.
    FrameTouches() = {MakeTouch(4, 0, 1, 2), second};
    EXPECT_EQ(Call_VornaEngine_Input_get_touchCount(), 2);
    VornaEngine_Touch_t copied = Call_VornaEngine_Input_GetTouch_Int32(1);
    EXPECT_EQ(std::memcmp(&copied, &second, sizeof(Touch)), 0) << "the whole record, raw position and time included";
    EXPECT_EQ(Raised([] { Call_VornaEngine_Input_GetTouch_Int32(2); }), "VornaException: Index out of bounds.");
    EXPECT_EQ(Raised([] { Call_VornaEngine_Input_GetTouch_Int32(-1); }), "VornaException: Index out of bounds.");
    // Without the shell's table there are no touches.
    InstallShellInputServicesTable(nullptr);
    EXPECT_EQ(Call_VornaEngine_Input_get_touchCount(), 0);
    EXPECT_EQ(zentu::vm::ZentuArrayGetLength(Call_VornaEngine_Input_get_touches()), 0u);
    // Index 0 was valid while the table was installed. With a count of 0, even the first index is
    // out of bounds.
    EXPECT_EQ(Raised([] { Call_VornaEngine_Input_GetTouch_Int32(0); }), "VornaException: Index out of bounds.");
}

TEST_F(InputScriptTest, KeyCodesOutsideTheTableRaiseAndCodeZeroIsNoKey)
{
    // Key 0 is marked as pressed on purpose: the first case below still expects it to read as not
    // held.
    m_Input->SetKeyPressed(0, true);
    m_Input->SetKeyPressed(569, true);
    m_Input->SetKeyPressed(32, true);
    // Each row gives a code, what the call raises and whether the key reads as held. 569 is the
    // last valid code and 570 the first one beyond the table.
    const struct
    {
        int32_t code;
        const char* raised;
        bool held;
    } kCases[] = {{0, "", false},
                  {32, "", true},
                  {569, "", true},
                  {570, "VornaException: Invalid KeyCode enum.", false},
                  {-1, "VornaException: Invalid KeyCode enum.", false}};
    for (const auto& key : kCases)
    {
        // The variable for up starts as true, so the later check for false passes only if the call
        // really assigned it.
        bool held = false, down = false, up = true;
        EXPECT_EQ(Raised([&] { held = Call_VornaEngine_Input_GetKey_VornaEngine_KeyCode(key.code); }), key.raised)
            << key.code;
        EXPECT_EQ(Raised([&] { down = Call_VornaEngine_Input_GetKeyDown_VornaEngine_KeyCode(key.code); }), key.raised)
            << key.code;
        EXPECT_EQ(Raised([&] { up = Call_VornaEngine_Input_GetKeyUp_VornaEngine_KeyCode(key.code); }), key.raised)
            << key.code;
        // A call that raised assigned nothing, so the answers are compared only for codes that
        // returned.
        if (*key.raised == 0)
        {
            EXPECT_EQ(held, key.held) << key.code;
            // The keys were pressed in the current frame and no EndFrame has run since, so down
            // must agree with held.
            EXPECT_EQ(down, key.held) << key.code;
            EXPECT_FALSE(up) << key.code;
        }
    }
    // Mouse button 0 is key code 323; a released key is up in its frame only.
    m_Input->SetKeyPressed(323, true);
    EXPECT_TRUE(Call_VornaEngine_Input_GetMouseButton_Int32(0));
    EXPECT_FALSE(Call_VornaEngine_Input_GetMouseButton_Int32(1));
    m_Input->EndFrame();
    // Released after EndFrame, so the release belongs to the new frame: up is true and held is
    // already false.
    m_Input->SetKeyPressed(32, false);
    EXPECT_TRUE(Call_VornaEngine_Input_GetKeyUp_VornaEngine_KeyCode(32));
    EXPECT_FALSE(Call_VornaEngine_Input_GetKey_VornaEngine_KeyCode(32));
    EXPECT_TRUE(Call_VornaEngine_Input_GetMouseButton_Int32(0)) << "held across frames";
    EXPECT_FALSE(Call_VornaEngine_Input_GetMouseButtonDown_Int32(0)) << "pressed in the frame before";
}

// Without an input manager (a world made without the global managers) no key or mouse button is held,
// pressed or released, the mouse stands at the origin, nothing is typed, and a code outside the table still
// raises.
TEST_F(InputScriptTest, WithoutAnInputManagerNoKeyIsDown)
{
    // The manager is filled with state before it is removed. The false and zero answers below
    // therefore come from its absence and not from an idle manager.
    m_Input->SetKeyPressed(32, true);
    m_Input->SetKeyPressed(323, true);
    m_Input->m_Input.m_MousePosition[0] = 12.5f;
    m_Input->m_Input.m_TypedText = "hi";
    SetManagerInTable(kInputManager, nullptr);
    EXPECT_FALSE(Call_VornaEngine_Input_GetKey_VornaEngine_KeyCode(32));
    EXPECT_FALSE(Call_VornaEngine_Input_GetKeyDown_VornaEngine_KeyCode(32));
    EXPECT_FALSE(Call_VornaEngine_Input_GetKeyUp_VornaEngine_KeyCode(32));
    EXPECT_FALSE(Call_VornaEngine_Input_GetMouseButton_Int32(0));
    EXPECT_FALSE(Call_VornaEngine_Input_GetMouseButtonDown_Int32(0));
    EXPECT_FALSE(Call_VornaEngine_Input_GetMouseButtonUp_Int32(0));
    const VornaEngine_Vector3_t mouse = Call_VornaEngine_Input_get_mousePosition();
    EXPECT_EQ(mouse.x, 0.0f);
    EXPECT_EQ(mouse.y, 0.0f);
    const VornaEngine_Vector3_t scroll = Call_VornaEngine_Input_get_mouseScrollDelta();
    EXPECT_EQ(scroll.x, 0.0f);
    EXPECT_EQ(scroll.y, 0.0f);
    EXPECT_EQ(ScriptingStringToUTF8(reinterpret_cast<zentu::vm::ManagedObject*>(Call_VornaEngine_Input_get_inputString())), "");
    // The range check on the code does not depend on a manager being present.
    EXPECT_EQ(Raised([&] { Call_VornaEngine_Input_GetKeyDown_VornaEngine_KeyCode(570); }), "VornaException: Invalid KeyCode enum.");
    // With the manager back, its state is visible again. Key 32 still counts as pressed in this
    // frame because no EndFrame ran in between.
    SetManagerInTable(kInputManager, m_Input);
    EXPECT_TRUE(Call_VornaEngine_Input_GetKeyDown_VornaEngine_KeyCode(32));
    EXPECT_TRUE(Call_VornaEngine_Input_GetMouseButton_Int32(0));
    EXPECT_EQ(Call_VornaEngine_Input_get_mousePosition().x, 12.5f);
}

TEST_F(InputScriptTest, MouseVectorsTextAndPlatformAnswers)
{
    m_Input->m_Input.m_MousePosition[0] = 12.5f;
    m_Input->m_Input.m_MousePosition[1] = 40;
    m_Input->m_Input.m_ScrollDelta[0] = -1;
    m_Input->m_Input.m_ScrollDelta[1] = 3;
    // The last two bytes are one non-ASCII character in UTF-8. The text passes through a managed
    // string of UTF-16 units and must come back with the same bytes.
    m_Input->m_Input.m_TypedText = "hi\xc3\xa9";
    const VornaEngine_Vector3_t mouse = Call_VornaEngine_Input_get_mousePosition();
    EXPECT_EQ(mouse.x, 12.5f);
    EXPECT_EQ(mouse.y, 40.0f);
    // The test sets only x and y on the manager; the script's three-component vector must have
    // zero for z.
    EXPECT_EQ(mouse.z, 0.0f);
    const VornaEngine_Vector3_t scroll = Call_VornaEngine_Input_get_mouseScrollDelta();
    EXPECT_EQ(scroll.x, -1.0f);
    EXPECT_EQ(scroll.y, 3.0f);
    EXPECT_EQ(
        ScriptingStringToUTF8(reinterpret_cast<zentu::vm::ManagedObject*>(Call_VornaEngine_Input_get_inputString())),
        "hi\xc3\xa9");
    // The setters are checked from the other side: the call goes through the managed API and the
    // result is read from the manager's own fields.
    Call_VornaEngine_Input_set_compositionCursorPos_VornaEngine_Vector2({3, 4});
    EXPECT_EQ(m_Input->m_Input.m_ImeCursorPosition[0], 3.0f);
    EXPECT_EQ(m_Input->m_Input.m_ImeCursorPosition[1], 4.0f);
    Call_VornaEngine_Input_set_imeCompositionMode_VornaEngine_IMECompositionMode(2);
    EXPECT_EQ(m_Input->m_Input.m_ImeMode, 2);
    // This setting goes to the shell instead of the manager: the table's SetMultiTouch writes the
    // static flag, which SetUp had set to false.
    Call_VornaEngine_Input_set_multiTouchEnabled_Boolean(true);
    EXPECT_TRUE(MultiTouch());
    EXPECT_FALSE(Call_VornaEngine_Input_get_mouseAvailable());
    EXPECT_TRUE(Call_VornaEngine_Input_get_touchAvailable());
}

} // namespace
