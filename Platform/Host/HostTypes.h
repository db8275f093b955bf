// Small value types of the host layer: points, sizes, rectangles, touches, dictionaries.
#pragma once

#include <map>
#include <string>

struct HostPoint
{
    float x = 0.0f;
    float y = 0.0f;
};

struct HostSize
{
    float width = 0.0f;
    float height = 0.0f;
};

struct HostRect
{
    HostPoint origin;
    HostSize size;
};

inline HostRect HostRectMake(float x, float y, float width, float height) { return HostRect{{x, y}, {width, height}}; }

// Touch phases in the system's numbering.
enum HostTouchPhase : int
{
    kHostTouchBegan = 0,
    kHostTouchMoved = 1,
    kHostTouchStationary = 2,
    kHostTouchEnded = 3,
    kHostTouchCancelled = 4,
};

struct HostTouch
{
    // Stable for the life of one finger on the screen.
    int identifier = 0;
    HostTouchPhase phase = kHostTouchBegan;
    // In points of the window.
    HostPoint location;
    HostPoint previousLocation;
    int tapCount = 1;
    // Monotonic seconds.
    double timestamp = 0.0;
};

// String-keyed dictionary of texts (notification payloads, open-URL records, headers).
using HostDictionary = std::map<std::string, std::string>;
