// SDL opened at its first call (LazyLibrary.h): the functions the window back end and the sound kit's output
// call, each forwarding to the library's own. Nothing links libSDL2 itself.
#include <SDL2/SDL.h>

#include "Platform/Host/LazyLibrary.h"

#ifndef VORNA_SDL2_SONAME
// Defines SDL functions under SDL's own names, so a caller includes the ordinary SDL header and
// its calls link here. Each body hands the call to the one library object behind Sdl(), naming the
// function, the result to give when the library is missing, and then the arguments in their order.
// Those fallbacks are values SDL itself uses for failure or for "nothing there", so a caller's
// normal checks also cover a missing library. A changed signature has to match the SDL header,
// which declares the same functions.
#define VORNA_SDL2_SONAME "libSDL2-2.0.so.0"
#endif

namespace
{
HostLazyLibrary& Sdl()
{
    // Built on the first call rather than at program start, so an SDL call made while other
    // statics are initialised still finds it constructed.
    static HostLazyLibrary library(VORNA_SDL2_SONAME);
    return library;
}
} // namespace

// Without the library every call fails as SDL reports failure, and the error text says why.
const char* SDL_GetError(void) { VORNA_LAZY_CALL(Sdl(), SDL_GetError, Sdl().OpenError()) }
// A caller that sees -1 and then asks SDL_GetError gets the reason the library did not open.
int SDL_InitSubSystem(Uint32 flags) { VORNA_LAZY_CALL(Sdl(), SDL_InitSubSystem, -1, flags) }
// The empty third argument is the fallback of a void function. Both commas must stay, or `flags`
// would be taken for the fallback.
void SDL_QuitSubSystem(Uint32 flags) { VORNA_LAZY_CALL(Sdl(), SDL_QuitSubSystem, , flags) }
// 0 is an empty mask: no subsystem counts as initialised.
Uint32 SDL_WasInit(Uint32 flags) { VORNA_LAZY_CALL(Sdl(), SDL_WasInit, 0, flags) }
SDL_bool SDL_SetHint(const char* name, const char* value) { VORNA_LAZY_CALL(Sdl(), SDL_SetHint, SDL_FALSE, name, value) }
const char* SDL_GetCurrentVideoDriver(void) { VORNA_LAZY_CALL(Sdl(), SDL_GetCurrentVideoDriver, nullptr) }
int SDL_GetDisplayUsableBounds(int displayIndex, SDL_Rect* rect) { VORNA_LAZY_CALL(Sdl(), SDL_GetDisplayUsableBounds, -1, displayIndex, rect) }
void SDL_Delay(Uint32 ms) { VORNA_LAZY_CALL(Sdl(), SDL_Delay, , ms) }
Uint64 SDL_GetPerformanceCounter(void) { VORNA_LAZY_CALL(Sdl(), SDL_GetPerformanceCounter, 0) }
Uint64 SDL_GetPerformanceFrequency(void) { VORNA_LAZY_CALL(Sdl(), SDL_GetPerformanceFrequency, 0) }

SDL_Window* SDL_CreateWindow(const char* title, int x, int y, int w, int h, Uint32 flags)
{
    VORNA_LAZY_CALL(Sdl(), SDL_CreateWindow, nullptr, title, x, y, w, h, flags)
}
void SDL_DestroyWindow(SDL_Window* window) { VORNA_LAZY_CALL(Sdl(), SDL_DestroyWindow, , window) }
// Without the library nothing is written through `w` and `h`, so they keep what the caller put
// there.
void SDL_GetWindowSize(SDL_Window* window, int* w, int* h) { VORNA_LAZY_CALL(Sdl(), SDL_GetWindowSize, , window, w, h) }
SDL_Surface* SDL_GetWindowSurface(SDL_Window* window) { VORNA_LAZY_CALL(Sdl(), SDL_GetWindowSurface, nullptr, window) }
int SDL_UpdateWindowSurface(SDL_Window* window) { VORNA_LAZY_CALL(Sdl(), SDL_UpdateWindowSurface, -1, window) }
// The surface borrows `pixels` without copying them; the memory must outlive the surface.
SDL_Surface* SDL_CreateRGBSurfaceWithFormatFrom(void* pixels, int width, int height, int depth, int pitch,
                                                Uint32 format)
{
    VORNA_LAZY_CALL(Sdl(), SDL_CreateRGBSurfaceWithFormatFrom, nullptr, pixels, width, height, depth, pitch, format)
}
SDL_Surface* SDL_ConvertSurface(SDL_Surface* source, const SDL_PixelFormat* format, Uint32 flags)
{
    VORNA_LAZY_CALL(Sdl(), SDL_ConvertSurface, nullptr, source, format, flags)
}
void SDL_FreeSurface(SDL_Surface* surface) { VORNA_LAZY_CALL(Sdl(), SDL_FreeSurface, , surface) }
int SDL_SetSurfaceBlendMode(SDL_Surface* surface, SDL_BlendMode mode)
{
    VORNA_LAZY_CALL(Sdl(), SDL_SetSurfaceBlendMode, -1, surface, mode)
}
// SDL_BlitScaled is a macro for this name in SDL's header, so calls written that way arrive here.
int SDL_UpperBlitScaled(SDL_Surface* source, const SDL_Rect* sourceRect, SDL_Surface* target, SDL_Rect* targetRect)
{
    VORNA_LAZY_CALL(Sdl(), SDL_UpperBlitScaled, -1, source, sourceRect, target, targetRect)
}
const char* SDL_GetPixelFormatName(Uint32 format) { VORNA_LAZY_CALL(Sdl(), SDL_GetPixelFormatName, "unknown", format) }

// 0 means no event is waiting, so a loop that polls until the queue is empty ends at once.
int SDL_PollEvent(SDL_Event* event) { VORNA_LAZY_CALL(Sdl(), SDL_PollEvent, 0, event) }
SDL_bool SDL_IsTextInputActive(void) { VORNA_LAZY_CALL(Sdl(), SDL_IsTextInputActive, SDL_FALSE) }
void SDL_StartTextInput(void) { VORNA_LAZY_CALL(Sdl(), SDL_StartTextInput, ) }
void SDL_StopTextInput(void) { VORNA_LAZY_CALL(Sdl(), SDL_StopTextInput, ) }
SDL_GameController* SDL_GameControllerOpen(int index) { VORNA_LAZY_CALL(Sdl(), SDL_GameControllerOpen, nullptr, index) }
void SDL_GameControllerClose(SDL_GameController* controller)
{
    VORNA_LAZY_CALL(Sdl(), SDL_GameControllerClose, , controller)
}
SDL_Joystick* SDL_GameControllerGetJoystick(SDL_GameController* controller)
{
    VORNA_LAZY_CALL(Sdl(), SDL_GameControllerGetJoystick, nullptr, controller)
}
SDL_JoystickID SDL_JoystickInstanceID(SDL_Joystick* joystick) { VORNA_LAZY_CALL(Sdl(), SDL_JoystickInstanceID, -1, joystick) }

// Failure is 0 here, not -1: device ids are unsigned, and a test for a negative id would never be
// true.
SDL_AudioDeviceID SDL_OpenAudioDevice(const char* device, int capture, const SDL_AudioSpec* desired,
                                      SDL_AudioSpec* obtained, int allowedChanges)
{
    VORNA_LAZY_CALL(Sdl(), SDL_OpenAudioDevice, 0, device, capture, desired, obtained, allowedChanges)
}
void SDL_PauseAudioDevice(SDL_AudioDeviceID device, int pause) { VORNA_LAZY_CALL(Sdl(), SDL_PauseAudioDevice, , device, pause) }
void SDL_CloseAudioDevice(SDL_AudioDeviceID device) { VORNA_LAZY_CALL(Sdl(), SDL_CloseAudioDevice, , device) }
