// The on-screen keyboard's delegate, as far as the views need it: the one instance, and the hooks around
// an interface rotation. Main thread only.
#pragma once

class KeyboardDelegate
{
public:
    // Once at launch; a second call raises an assertion naming the class.
    static void Initialize();
    static KeyboardDelegate* Instance();
    static void Destroy();
    // Around an interface rotation; with no keyboard shown there is nothing to move.
    static void StartReorientation();
    static void FinishReorientation();
};

// Stops a full-screen movie when one plays; none plays without the movie player.
void StopFullScreenMovie();
