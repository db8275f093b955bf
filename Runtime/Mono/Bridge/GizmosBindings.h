// What scripts ask the gizmo calls to draw. The player has no gizmo renderer and draws nothing; an observer
// (a tool or a test) may be told of each line and wire box, with the colour it would have.
#pragma once

struct GizmoDraw
{
    enum Kind
    {
        kLine,     // from a to b
        kWireCube, // centre a, size b
    };
    Kind kind;
    float a[3];
    float b[3];
    float color[4];
};

using GizmoObserver = void (*)(const GizmoDraw& draw);

// Main thread only; null removes the observer.
void SetGizmoObserver(GizmoObserver observer);
