// Motion sensors, game controllers and location of the shell.
#include "Classes/MotionInput.h"

#include <algorithm>
#include <atomic>
#include <cmath>
#include <cstdio>
#include <memory>
#include <vector>

#include "Classes/DeviceHelpers.h"
#include "Classes/EngineInterfaces.h"
#include "Classes/UI/VornaView.h"
#include "Classes/VornaAppController.h"
#include "Platform/Host/Alerts.h"
#include "Platform/Host/Motion.h"
#include "Platform/Host/TextInput.h"

namespace
{
// Fixed in this shell: orientation correction on.
constexpr bool kCorrectOrientation = true;

// Carries sensor, controller and back-key state from the host to the engine, polling once a frame
// where the host has no callback. Sensor vectors are first turned by the main view's orientation,
// so the engine reads them in the axes of the displayed content. StartMotionSensors must have made
// the manager before SampleMotion sends anything, and LoadGameControllerSupport must have run
// before PollGameControllers does. Pause presses arrive through a handler and wait in flags for
// the next poll, while the confirm lists carry button history from one poll to the next. Location
// and heading callbacks write the shared status record and pass their values on.
bool gControllerSupportLoaded = false;
bool gControllerClassKnown = false;
// One flag for each of the first four controllers, by place in the host's list: OnControllerPause
// flips it, and the next poll reports it as button 0 and clears it.
bool gPauseFlags[4] = {false, false, false, false};
// The back key's code ("escape") and whether it is down since the last frame's poll.
constexpr int kBackKeyCode = 27;
bool gBackKeyDown = false;
// The controllers whose confirm button (A, the first face button) went down while a system alert was up and
// has not come up yet; its release dismisses the front alert as the alert's button does. A press that began
// before the alert came up dismisses nothing, and the game never sees the alert's press.
std::vector<const HostGameController*> gAlertConfirmDown;
// The controllers whose A was down at the last poll, alert or not; this tells a press that begins
// under an alert from one already held when it came up.
std::vector<const HostGameController*> gConfirmHeld;
// Handed to the motion manager as a raw pointer, so it has to outlive the manager's accelerometer
// updates.
std::unique_ptr<HostOperationQueue> gSensorQueue;
std::unique_ptr<HostMotionManager> gMotionManager;

LocationServiceState gLocationState;

void Correct3(float v[3], int orientation)
{
    if (kCorrectOrientation)
        CorrectForOrientation(orientation, v[0], v[1]);
}
}

void CorrectForOrientation(int orientation, float& x, float& y)
{
    // Both inputs are kept because x is overwritten before y is computed from it. With (0.5,
    // 0.25), orientation 2 gives (-0.5, -0.25), 3 gives (-0.25, 0.5) and 4 gives (0.25, -0.5); 0,
    // 1 and other values change nothing.
    const float inX = x, inY = y;
    switch (orientation)
    {
    case 2:
        x = -inX, y = -inY;
        break;
    case 3:
        x = -inY, y = inX;
        break;
    case 4:
        x = inY, y = -inX;
        break;
    default:
        break;
    }
}

int MainViewContentOrientation()
{
    VornaAppController* controller = GetAppController();
    VornaView* view = controller != nullptr ? controller->vornaView() : nullptr;
    // 0 when there is no controller or view yet, which CorrectForOrientation treats like 1: no
    // turn.
    return view != nullptr ? view->contentOrientation() : 0;
}

void LoadGameControllerSupport()
{
    if (gControllerSupportLoaded)
        return;
    // The host's game-controller layer is always present and answers its controller list.
    gControllerClassKnown = true;
    gControllerSupportLoaded = true;
}

void StartMotionSensors()
{
    if (gSensorQueue == nullptr)
        gSensorQueue = std::make_unique<HostOperationQueue>();
    // Taken before the manager is made: a repeated call starts the gyroscope and device motion
    // again but leaves the accelerometer and its interval as they are.
    const bool existed = gMotionManager != nullptr;
    if (!existed)
        gMotionManager = std::make_unique<HostMotionManager>();
    if (ShellGyroscopeFeatureEnabled)
    {
        if (gMotionManager->gyroAvailable())
            gMotionManager->StartGyroUpdates();
        if (gMotionManager->deviceMotionAvailable())
            gMotionManager->StartDeviceMotionUpdates();
    }
    if (existed)
        return;
    const int frequency = GetShellPlayerSettings().accelerometerFrequency;
    if (gMotionManager->accelerometerAvailable() && frequency > 0)
    {
        // The interval is in seconds, so a frequency of 60 gives 1/60; the check above keeps zero
        // out of the division.
        gMotionManager->accelerometerUpdateInterval = 1.0 / frequency;
        gMotionManager->StartAccelerometerUpdates(gSensorQueue.get(), &OnAccelerometerSample);
    }
}

void StopMotionSensors()
{
    if (gMotionManager != nullptr)
    {
        gMotionManager->StopGyroUpdates();
        gMotionManager->StopDeviceMotionUpdates();
        gMotionManager->StopAccelerometerUpdates();
    }
    // The manager goes before the queue it was given. Both are null afterwards, so the next start
    // builds a new manager and sets up the accelerometer again.
    gMotionManager.reset();
    gSensorQueue.reset();
}

bool MotionSensorsAccelerometerActive() { return gMotionManager != nullptr && gMotionManager->accelerometerActive(); }

void OnAccelerometerSample(const HostAccelerometerData& data)
{
    // The samples are narrowed to float for the engine; the timestamp is passed on as it came.
    float v[3] = {(float)data.x, (float)data.y, (float)data.z};
    Correct3(v, MainViewContentOrientation());
    VornaDidAccelerate(v[0], v[1], v[2], data.timestamp);
}

void SampleMotion()
{
    if (gMotionManager == nullptr)
        return;
    // The host has neither gyroscope nor device motion: absent data is zero vectors and the identity.
    float gyro[3] = {0, 0, 0}, rate[3] = {0, 0, 0}, user[3] = {0, 0, 0}, gravity[3] = {0, 0, 0};
    // A quaternion in the order x, y, z, w; this one is the identity.
    float attitude[4] = {0, 0, 0, 1};
    const int orientation = MainViewContentOrientation();
    for (float* v : {gyro, rate, user, gravity})
        Correct3(v, orientation);
    // The guard also keeps the index orientation - 2 within the three rows of kTurn.
    if (kCorrectOrientation && orientation >= 2 && orientation <= 4)
    {
        // Unit turns about z: a half turn for orientation 2, and quarter turns in opposite
        // directions for 3 and 4.
        static const float kTurn[3][4] = {
            {0, 0, 1, 0}, {0, 0, 0.70710677f, -0.70710677f}, {0, 0, -0.70710677f, -0.70710677f}};
        const float* q = kTurn[orientation - 2];
        // The product needs all four old components while attitude is being overwritten. From the
        // identity the result is q itself, so orientation 2 sends (0, 0, 1, 0).
        const float a[4] = {attitude[0], attitude[1], attitude[2], attitude[3]};
        // attitude × q
        attitude[0] = a[3] * q[0] + a[0] * q[3] + a[1] * q[2] - a[2] * q[1];
        attitude[1] = a[3] * q[1] - a[0] * q[2] + a[1] * q[3] + a[2] * q[0];
        attitude[2] = a[3] * q[2] + a[0] * q[1] - a[1] * q[0] + a[2] * q[3];
        attitude[3] = a[3] * q[3] - a[0] * q[0] - a[1] * q[1] - a[2] * q[2];
    }
    VornaSetGyroRotationRate(gyro);
    VornaSetDeviceMotionRotationRate(rate);
    VornaSetUserAcceleration(user);
    VornaSetGravity(gravity);
    VornaSetAttitude(attitude);
}

void SetJoystickButton(int joystick, int button, bool pressed)
{
    char name[64];
    // Each button is set under two names: joystick 2, button 14 sets "joystick 2 button 14" and
    // then "joystick button 14", which carries no joystick number.
    snprintf(name, sizeof(name), "joystick %d button %d", joystick, button);
    VornaSetKeyPressed(VornaKeyCodeFromName(name), pressed);
    snprintf(name, sizeof(name), "joystick button %d", button);
    VornaSetKeyPressed(VornaKeyCodeFromName(name), pressed);
}

// A pause press while a system alert is up is the alert's, as every other control is.
void OnControllerPause(HostGameController* controller)
{
    if (HostAlertHoldsControllers())
        return;
    // The place in this list selects the flag, as it does in the poll; a controller past the
    // fourth has none.
    const std::vector<HostGameController*>& controllers = HostGameControllers();
    for (size_t i = 0; i < controllers.size() && i < 4; ++i)
        if (controllers[i] == controller)
            gPauseFlags[i] = !gPauseFlags[i];
}

void PollGameControllers()
{
    if (!gControllerClassKnown)
        return;
    // A copy, so both loops run over the same controllers even if a call below changes the host's
    // list.
    const std::vector<HostGameController*> controllers = HostGameControllers();
    // While a system alert is up the game reads every controller as let go.
    const bool held = HostAlertHoldsControllers();
    const HostGamepadState released;
    // The confirm button under an alert: a press that begins while it is up and ends dismisses it.
    bool confirmed = false;
    // Both lists are built anew at each poll, so a controller that has gone from the host's list
    // drops out of them.
    std::vector<const HostGameController*> confirmHeld;
    std::vector<const HostGameController*> alertConfirmDown;
    for (const HostGameController* controller : controllers)
    {
        const bool down = controller->state.buttonA;
        const bool wasDown = std::find(gConfirmHeld.begin(), gConfirmHeld.end(), controller) != gConfirmHeld.end();
        const bool began = std::find(gAlertConfirmDown.begin(), gAlertConfirmDown.end(), controller) !=
                           gAlertConfirmDown.end();
        if (down)
            confirmHeld.push_back(controller);
        // Under an alert, the first poll with A down enters through !wasDown and later ones stay
        // through began; the first poll with A up then confirms. If A was down before the alert,
        // wasDown is true and began false, so it never enters.
        if (held && down && (began || !wasDown))
            alertConfirmDown.push_back(controller);
        else if (held && !down && began)
            confirmed = true;
    }
    gConfirmHeld = confirmHeld;
    gAlertConfirmDown = alertConfirmDown;
    if (confirmed)
    {
        // One release uses up the presses of all controllers. Another A still down stays in
        // gConfirmHeld, so letting it go does not dismiss a following alert.
        gAlertConfirmDown.clear();
        HostDismissFrontAlert();
    }
    for (size_t i = 0; i < controllers.size(); ++i)
    {
        HostGameController* controller = controllers[i];
        // Set only when empty, so a newly connected controller gets its pause handler at its first
        // poll and a handler already there is kept.
        if (!controller->controllerPausedHandler)
            controller->controllerPausedHandler = &OnControllerPause;
        // Joystick numbers start at 1, while the list and the pause flags start at 0.
        const int j = (int)i + 1;
        const HostGamepadState& s = held ? released : controller->state;
        const bool extended = controller->extendedGamepad();
        // Without the extended layout the directional pad drives axes 0 and 1 in place of the left
        // stick. Vertical axes change sign: a leftY of 0.5 is sent as -0.5.
        VornaSetJoystickAxis(j, 0, extended ? s.leftX : s.padX);
        VornaSetJoystickAxis(j, 1, -(extended ? s.leftY : s.padY));
        if (extended)
        {
            VornaSetJoystickAxis(j, 2, s.rightX);
            VornaSetJoystickAxis(j, 3, -s.rightY);
        }
        // The order fixes the numbers: up 4, right 5, down 6, left 7.
        const bool pad[4] = {s.up, s.right, s.down, s.left};
        for (int b = 0; b < 4; ++b)
            SetJoystickButton(j, 4 + b, pad[b]);
        SetJoystickButton(j, 8, s.leftShoulder);
        SetJoystickButton(j, 9, s.rightShoulder);
        if (extended)
        {
            SetJoystickButton(j, 10, s.leftTrigger);
            SetJoystickButton(j, 11, s.rightTrigger);
        }
        // Y is button 12, B 13, A 14 and X 15.
        const bool faces[4] = {s.buttonY, s.buttonB, s.buttonA, s.buttonX};
        for (int b = 0; b < 4; ++b)
            SetJoystickButton(j, 12 + b, faces[b]);
        const bool paused = i < 4 && gPauseFlags[i];
        SetJoystickButton(j, 0, paused);
        // Clearing the flag after it is sent makes the pause button go up again at the next poll.
        if (i < 4)
            gPauseFlags[i] = false;
    }
}

void PollBackKey()
{
    // The release takes a whole call and returns before asking for another press, so the down and
    // up states fall in different frames.
    if (gBackKeyDown)
    {
        VornaSetKeyPressed(kBackKeyCode, false);
        gBackKeyDown = false;
        return;
    }
    if (HostTakeBackKeyPress())
    {
        VornaSetKeyPressed(kBackKeyCode, true);
        gBackKeyDown = true;
    }
}

void ResetMotionInputForTesting()
{
    gBackKeyDown = false;
    // Called only to use up a press still waiting in the host, which would otherwise show up at
    // the next poll.
    HostTakeBackKeyPress();
    StopMotionSensors();
    gControllerSupportLoaded = false;
    gControllerClassKnown = false;
    for (bool& flag : gPauseFlags)
        flag = false;
    gAlertConfirmDown.clear();
    gConfirmHeld.clear();
    gLocationState = LocationServiceState();
}

LocationServiceState& GetLocationServiceState() { return gLocationState; }

void LocationServiceDelegate::didUpdateToLocation(const HostLocationFix& fix, const HostLocationFix&)
{
    // Any new fix sets the status back to running, also after a failure.
    gLocationState.locationStatus = 2;
    SetLastLocation(fix.timestamp, (float)fix.latitude, (float)fix.longitude, (float)fix.altitude,
                    (float)fix.horizontalAccuracy, (float)fix.verticalAccuracy);
}

void LocationServiceDelegate::didUpdateHeading(const HostHeadingFix& heading)
{
    gLocationState.headingStatus = 2;
    const int orientation = MainViewContentOrientation();
    float x = (float)heading.x, y = (float)heading.y;
    if (kCorrectOrientation)
        CorrectForOrientation(orientation, x, y);
    // The heading turns with the content as x and y do. 360 is added first because fmod keeps the
    // sign of its argument: 10 degrees in orientation 3 gives 10 + 360 - 270 = 100, where 10 - 270
    // would stay at -260.
    const double offset = orientation == 2 ? -180.0 : orientation == 3 ? -270.0 : orientation == 4 ? -90.0 : 0.0;
    SetLastHeading((float)std::fmod(heading.magneticHeading + 360.0 + offset, 360.0),
                   (float)std::fmod(heading.trueHeading + 360.0 + offset, 360.0), x, y, (float)heading.z,
                   heading.timestamp);
}

void LocationServiceDelegate::didFailWithError()
{
    // One error marks both services as failed, whichever of them it came from; each recovers with
    // its own next update.
    gLocationState.locationStatus = 3;
    gLocationState.headingStatus = 3;
}
