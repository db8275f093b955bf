// The system's alerts on this host: a modal message with a title, a text and one button, drawn over the
// application's frame while it is up. Alerts shown while one is up wait behind it and come up one after
// another, oldest first. While an alert is up its view captures the key window's touches: a touch that
// begins and ends on the button dismisses the alert (its `dismissed` call runs after it has gone); every
// other touch that begins while it is up is swallowed; a touch that began before the alert came up goes on
// to the view under it until it ends, so the application never keeps a finger that never lifts.
//
// The layout is a function of the screen alone (points, the screen's top-left origin):
// - the panel is centred, half the screen's longer side wide (never more than nine tenths of its width) and
//   half its shorter side tall;
// - the button fills the panel's lowest quarter across its whole width, a separator line of one point on
//   its top edge;
// - the title and the text sit inside the rest, a sixteenth of the panel's width in from its sides: the
//   title a sixth of the panel's height tall from a sixteenth below its top, the text under it down to a
//   sixteenth above the button.
// The keyboard and the game controllers are the alert's as well while it is up: Return, the keyboard's Done and
// Cancel (Escape) act as its button, typed text and every other key are swallowed (a text field under it gets
// nothing), and the game reads every controller as let go (HostAlertHoldsControllers); a controller's confirm
// button (A) pressed and let go while it is up acts as its button (PollGameControllers).
// Drawing is the client's (the engine draws the front alert over its frame with HostAlertLayoutForScreen).
// Main thread only.
#pragma once

#include <cstddef>
#include <functional>
#include <string>

#include "Platform/Host/HostTypes.h"

struct HostAlert
{
    std::string title;
    std::string message;
    std::string buttonTitle = "OK";
    // Runs once, after the alert has left the screen (the next queued alert is up by then).
    std::function<void()> dismissed;
};

struct HostAlertLayout
{
    HostRect panel;
    HostRect title;
    HostRect message;
    HostRect separator;
    HostRect button;
};

HostAlertLayout HostAlertLayoutForScreen(HostSize screen);
inline bool HostRectContains(const HostRect& rect, HostPoint point)
{
    return point.x >= rect.origin.x && point.x < rect.origin.x + rect.size.width && point.y >= rect.origin.y &&
           point.y < rect.origin.y + rect.size.height;
}

// Shows the alert at once when none is up, else queues it; each is named on stderr ("host: alert <title>: <text>",
// the text's lines joined by " | ") and its dismissal too ("host: alert closed <title>"). Its view joins the key
// window's root view (the window itself without a root controller) when there is one, now or at the next show.
void HostShowAlert(HostAlert alert);
// The alert on the screen; null when none is up.
const HostAlert* HostFrontAlert();
// Alerts up and waiting.
size_t HostAlertCount();
// Whether a finger is down on the front alert's button (the button is drawn pressed).
bool HostAlertButtonHeld();
// Dismisses the front alert as its button does; false with none up.
bool HostDismissFrontAlert();
// A key of the keyboard, offered to the alert before the first responder.
enum class HostAlertKey
{
    kText,
    kBackspace,
    kReturn,
    kDone,
    kCancel,
};
// True when an alert is up: the key is the alert's (Return, Done and Cancel dismiss the front alert as its
// button does); false with none up, the key going on as usual.
bool HostAlertTakesKey(HostAlertKey key);
// Whether the game must read its controllers as let go: an alert is up.
bool HostAlertHoldsControllers();
// Takes every alert off the screen and out of the queue without their calls (the application's end, tests).
void HostRemoveAllAlerts();
