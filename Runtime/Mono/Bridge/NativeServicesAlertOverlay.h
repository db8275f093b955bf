// The host's alerts drawn over the player's frame: a GUI script of the immediate-mode GUI, drawn after every
// other GUI script and window of each repaint (so over the cameras and the canvases), in every frame the
// player draws and in its screenshots. While an alert is up (Platform/Host/Alerts.h) it dims the frame and
// draws the panel, the title and the text wrapped in the panel with the GUI's default font (the text shrinks
// to fit its place, down to half its size, and is cut there), the separator and the button, darker while a
// finger holds it. Main thread only.
#pragma once

// Puts the overlay among the GUI manager's scripts (again, when it has left them); it leaves by itself at the
// first event with no alert up. Does nothing before the GUI starts.
void ShowHostAlertOverlay();
// Whether the overlay is among the GUI manager's scripts.
bool HostAlertOverlayListed();
