// Motion sensors, the acceleration feed, game controllers and the location delegate of the shell.
// Main thread, except OnAccelerometerSample (the sensor queue's thread).
#pragma once

#include <cstdint>

struct HostAccelerometerData;
class HostGameController;

// Once, from ShellPreInit: the game-controller class of the host (later calls do nothing).
void LoadGameControllerSupport();
// At graphics start-up: the sensor queue and the motion manager; accelerometer updates at the player
// setting "accelerometerFrequency" when it is positive and the manager is new.
void StartMotionSensors();
void StopMotionSensors();
void OnAccelerometerSample(const HostAccelerometerData& data);
// Each frame, first in the shell's input step: the gyroscope and device-motion values to the engine.
void SampleMotion();
// Each frame, last in PublishTouches: the controllers' sticks, pads and buttons to the input manager (all let go
// while a system alert is up, and a pause press then ignored; a confirm press (A) begun and ended under the alert
// acts as its button).
void PollGameControllers();
// Each frame, after the controllers: the host's back key (Escape; HostTakeBackKeyPress) as the key "escape" (27),
// down in the frame after its press and let go in the next.
void PollBackKey();
void SetJoystickButton(int joystick, int button, bool pressed);
void OnControllerPause(HostGameController* controller);

// A sensor vector (x, y) turned by the main view's content orientation (1..4); z is never changed.
void CorrectForOrientation(int orientation, float& x, float& y);
int MainViewContentOrientation();
// Whether accelerometer updates run (tests).
bool MotionSensorsAccelerometerActive();
// Back to the launch state (tests): sensors stopped, controller support not loaded, pause flags clear, the back
// key let go.
void ResetMotionInputForTesting();

// The delegate writes the last location and heading records of DeviceHelpers.h.
// Location and heading status: 0 stopped, 2 running, 3 failed.
struct LocationServiceState
{
    int32_t locationStatus = 0;
    int32_t headingStatus = 0;
    // One kilometre, the platform's coarse accuracy.
    double desiredAccuracy = 1000.0;
    float distanceFilter = 500.0f;
};
LocationServiceState& GetLocationServiceState();

struct HostLocationFix
{
    double timestamp = 0;  // seconds since 1970
    double latitude = 0, longitude = 0, altitude = 0;
    double horizontalAccuracy = 0, verticalAccuracy = 0;
};
struct HostHeadingFix
{
    double magneticHeading = 0, trueHeading = 0;
    double x = 0, y = 0, z = 0;
    double timestamp = 0;  // seconds since 1970
};

class LocationServiceDelegate
{
public:
    void didUpdateToLocation(const HostLocationFix& fix, const HostLocationFix& previous);
    void didUpdateHeading(const HostHeadingFix& heading);
    bool shouldDisplayHeadingCalibration() const { return false; }
    void didFailWithError();
};
