// The SDL back end: a real window whose focus, minimise and quit events drive the life cycle,
// mouse and touch as touches, and a 60 Hz screen refresh.
//
// Rules kept: `VORNA_SDL_WINDOW=WxH` (default 960x540, scale 1); a window larger than the first display's usable
// area opens smaller with its shape kept; a value of another form stops the start naming the form expected. Focus
// gained/lost are become-active/resign (a focus lost before the first frame was shown resigns once it is),
// minimise/restore background/foreground, quit or close terminate, and so do SIGINT and SIGTERM; the left button
// and fingers are touches; SDL text input runs while a text input is the first responder (Return, Backspace,
// Escape as cancel), and those keys go to a system alert while one is up; Escape with neither is the back key; game
// controllers map sticks, pad, shoulders, triggers past half travel, A B X Y and Start as pause; `VORNA_SDL_FRAMES=N`
// quits after N refreshes. The window draws its last frame again when it is exposed, shown, moved, restored or
// resized, focused or not (a resigned game presents nothing new, and X keeps no hidden pixels of a window).
// Frames are read back from the rendering context straight into the window's own image (SDL's window surface, a
// shared-memory X image), in its byte order, and shown from there: no texture, no copy and no conversion between
// the read-back and the X server. A frame of another size than the window (a resize not yet drawn at the new
// size) or a window of another pixel format is converted and scaled into the image instead. The framebuffer
// acceleration hint is off because an accelerated window framebuffer makes a GLX context current and breaks the
// EGL rendering context. (Presenting through a GL context bound to the window costs more with Mesa's software
// rasteriser under X: EGL's X11 window surface puts each frame through the X socket, and a GLX window's back
// buffer takes the frame through a blit that converts every pixel.)
#include <SDL2/SDL.h>

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <map>

#include "Platform/Host/Alerts.h"
#include "Platform/Host/Application.h"
#include "Platform/Host/Backend.h"
#include "Platform/Host/DisplayLink.h"
#include "Platform/Host/Frame.h"
#include "Platform/Host/Motion.h"
#include "Platform/Host/TextInput.h"
#include "Platform/Host/RunLoop.h"
#include "Platform/Host/SystemInfo.h"
#include "Platform/Host/TerminationSignals.h"
#include "Platform/Host/View.h"

namespace
{
class SdlBackend : public HostBackend
{
public:
    SdlBackend(SDL_Window* window, SDL_Surface* surface, long frameLimit)
        : m_Window(window), m_Surface(surface), m_FrameLimit(frameLimit)
    {
    }
    ~SdlBackend() override
    {
        // The window's image goes with the window.
        SDL_DestroyWindow(m_Window);
        for (auto& [id, pad] : m_Pads)
        {
            HostDisconnectGameController(pad.controller);
            SDL_GameControllerClose(pad.device);
        }
        if (m_ControllersStarted)
            SDL_QuitSubSystem(SDL_INIT_GAMECONTROLLER);
        SDL_QuitSubSystem(SDL_INIT_VIDEO);
    }
    const char* Name() const override { return "sdl"; }

    int Run(HostApplication& app) override
    {
        HostSetCurrentBackend(this);
        app.SendDidFinishLaunching();
        HostRunLoop::Main().Drain();
        Activate(app);
        const Uint64 frequency = SDL_GetPerformanceFrequency();
        const Uint64 period = frequency / 60;
        Uint64 next = SDL_GetPerformanceCounter() + period;
        long refreshes = 0;
        bool running = true;
        while (running && !app.IsTerminated() && HostTerminationSignal() == 0)
        {
            // The window takes text while a text input edits, like the phone's keyboard coming up.
            if ((HostFirstResponder() != nullptr) != (SDL_IsTextInputActive() == SDL_TRUE))
            {
                if (HostFirstResponder() != nullptr)
                    SDL_StartTextInput();
                else
                    SDL_StopTextInput();
            }
            SDL_Event event;
            while (SDL_PollEvent(&event))
                if (!Handle(app, event))
                    running = false;
            if (!running)
                break;
            const Uint64 now = SDL_GetPerformanceCounter();
            if (now >= next)
            {
                next += period;
                if (next < now)
                    next = now + period;
                HostDisplayLink::ScreenRefresh(GetMonotonicSeconds());
                if (++refreshes >= m_FrameLimit && m_FrameLimit > 0)
                    running = false;
            }
            HostRunLoop::Main().Drain();
            if (m_ResignAtFirstPicture && m_HasPicture)
            {
                m_ResignAtFirstPicture = false;
                Resign(app);
            }
            const Uint64 after = SDL_GetPerformanceCounter();
            if (after < next)
                SDL_Delay((Uint32)((next - after) * 1000 / frequency));
        }
        if (const int signal = HostTerminationSignal(); signal != 0)
            fprintf(stderr, "sdl: %s: the run ends as a quit\n", HostTerminationSignalName(signal));
        if (m_Active)
            Resign(app);
        app.SendWillTerminate();
        HostRunLoop::Main().Drain();
        HostSetCurrentBackend(nullptr);
        if (getenv("VORNA_HEADLESS_REPORT") != nullptr)
            fprintf(stderr, "sdl: %ld refreshes, %ld frames presented\n", refreshes, HostPresentedFrameCount());
        return 0;
    }

    // The window's image, when it has the frame's size and four bytes a pixel in an order a read-back gives.
    bool FrameTarget(int width, int height, HostFrameTarget& target) override
    {
        SDL_Surface* surface = WindowSurface();
        if (surface == nullptr || surface->w != width || surface->h != height || surface->pitch != width * 4 ||
            surface->format->BytesPerPixel != 4)
            return false;
        const SDL_PixelFormat& format = *surface->format;
#if SDL_BYTEORDER == SDL_LIL_ENDIAN
        const Uint32 firstByte = 0x000000FF, secondByte = 0x0000FF00, thirdByte = 0x00FF0000;
#else
        const Uint32 firstByte = 0xFF000000, secondByte = 0x00FF0000, thirdByte = 0x0000FF00;
#endif
        bool bgra;
        if (format.Rmask == thirdByte && format.Gmask == secondByte && format.Bmask == firstByte)
            bgra = true;
        else if (format.Rmask == firstByte && format.Gmask == secondByte && format.Bmask == thirdByte)
            bgra = false;
        else
        {
            NoteConvertedFrames(format.format);
            return false;
        }
        target.pixels = static_cast<uint8_t*>(surface->pixels);
        target.width = width;
        target.height = height;
        target.bgra = bgra;
        return true;
    }

    void PresentFrameTarget() override
    {
        m_HasPicture = true;
        ShowPicture();
    }

    void PresentFrame(const HostFrame& frame) override
    {
        // A frame handed in whole (HostPresentFrame) may be short: never read past its pixels.
        if (frame.width <= 0 || frame.height <= 0 ||
            frame.pixels.size() != (size_t)frame.width * (size_t)frame.height * 4)
            return;
        SDL_Surface* surface = WindowSurface();
        if (surface == nullptr)
            return;
        SDL_Surface* source =
            SDL_CreateRGBSurfaceWithFormatFrom(const_cast<uint8_t*>(frame.pixels.data()), frame.width, frame.height, 32,
                                               frame.width * 4, SDL_PIXELFORMAT_RGBA32);
        if (source == nullptr)
            return;
        // Copied as it is, scaled over the whole window: a frame is opaque as a display shows it.
        SDL_SetSurfaceBlendMode(source, SDL_BLENDMODE_NONE);
        const bool copied = SDL_BlitScaled(source, nullptr, surface, nullptr) == 0;
        SDL_FreeSurface(source);
        if (!copied)
            return;
        m_HasPicture = true;
        ShowPicture();
    }

private:
    // The window's image; made again after the window's size changed (CarryPictureOver).
    SDL_Surface* WindowSurface()
    {
        if (m_Surface == nullptr)
            m_Surface = SDL_GetWindowSurface(m_Window);
        return m_Surface;
    }

    // The window's size changed, so its image is made again at the new size: the last picture is kept and laid
    // over the new image scaled, so the window shows it until a frame of the new size comes.
    void CarryPictureOver()
    {
        SDL_Surface* previous = m_Surface;
        m_Surface = nullptr;
        SDL_Surface* kept =
            previous != nullptr && m_HasPicture ? SDL_ConvertSurface(previous, previous->format, 0) : nullptr;
        SDL_Surface* surface = WindowSurface();
        if (kept == nullptr)
            return;
        if (surface != nullptr)
        {
            SDL_SetSurfaceBlendMode(kept, SDL_BLENDMODE_NONE);
            SDL_BlitScaled(kept, nullptr, surface, nullptr);
        }
        SDL_FreeSurface(kept);
    }

    // Said once: frames reach a window of this pixel format converted.
    void NoteConvertedFrames(Uint32 format)
    {
        if (m_NotedConversion)
            return;
        m_NotedConversion = true;
        fprintf(stderr, "sdl: the window's pixels are %s: each frame is converted into them when shown\n",
                SDL_GetPixelFormatName(format));
    }

    // The last frame presented, shown in the window again. The window's pixels are the X server's only while
    // it shows them: a window that another one covered, or one moved or uncovered, gets them back only from
    // its image, which holds the last frame until the next one is read into it (a resigned or paused game
    // presents nothing new).
    void ShowPicture()
    {
        if (!m_HasPicture || WindowSurface() == nullptr)
            return;
        SDL_UpdateWindowSurface(m_Window);
    }

    void Activate(HostApplication& app)
    {
        if (m_Active)
            return;
        m_Active = true;
        app.SendDidBecomeActive();
    }
    void Resign(HostApplication& app)
    {
        if (!m_Active)
            return;
        m_Active = false;
        app.SendWillResignActive();
    }

    void SendTouch(HostApplication& app, int id, HostTouchPhase phase, float x, float y)
    {
        HostTouch touch;
        touch.identifier = id;
        touch.phase = phase;
        auto previous = m_LastTouch.find(id);
        touch.location = HostPoint{x, y};
        touch.previousLocation = previous != m_LastTouch.end() ? previous->second : touch.location;
        touch.timestamp = GetMonotonicSeconds();
        if (phase == kHostTouchEnded || phase == kHostTouchCancelled)
            m_LastTouch.erase(id);
        else
            m_LastTouch[id] = touch.location;
        app.SendTouches(phase, {touch});
    }

    // Finger ids of SDL are large; touches get small stable numbers, mouse is finger 0.
    int FingerNumber(SDL_FingerID finger)
    {
        auto it = m_Fingers.find(finger);
        if (it != m_Fingers.end())
            return it->second;
        const int number = m_NextFinger++;
        m_Fingers[finger] = number;
        return number;
    }

    // False when the application is to quit.
    bool Handle(HostApplication& app, const SDL_Event& event)
    {
        int width = 0, height = 0;
        SDL_GetWindowSize(m_Window, &width, &height);
        switch (event.type)
        {
        case SDL_QUIT:
            return false;
        case SDL_WINDOWEVENT:
            switch (event.window.event)
            {
            case SDL_WINDOWEVENT_FOCUS_GAINED:
                m_ResignAtFirstPicture = false;
                Activate(app);
                break;
            case SDL_WINDOWEVENT_FOCUS_LOST:
                // A resigned game presents nothing: a window that loses the focus before its first frame (a
                // second window opened, another clicked while it loads) would stay black. It resigns once that
                // frame is shown.
                if (m_HasPicture)
                    Resign(app);
                else
                    m_ResignAtFirstPicture = true;
                break;
            case SDL_WINDOWEVENT_MINIMIZED:
                m_ResignAtFirstPicture = false;
                Resign(app);
                m_Background = true;
                app.SendDidEnterBackground();
                break;
            case SDL_WINDOWEVENT_RESTORED:
                if (m_Background)
                {
                    m_Background = false;
                    app.SendWillEnterForeground();
                    Activate(app);
                }
                ShowPicture();
                break;
            case SDL_WINDOWEVENT_SIZE_CHANGED:
                // The window is the screen: its new size in points is the main screen's.
                CarryPictureOver();
                app.SendScreenResize((float)event.window.data1, (float)event.window.data2, 1.0f);
                ShowPicture();
                break;
            case SDL_WINDOWEVENT_EXPOSED:
            case SDL_WINDOWEVENT_SHOWN:
            case SDL_WINDOWEVENT_MOVED:
                // Focused or not, paused or not: the window shows its own picture again, not what covered it.
                ShowPicture();
                break;
            case SDL_WINDOWEVENT_CLOSE:
                return false;
            }
            break;
        case SDL_MOUSEBUTTONDOWN:
            if (event.button.which != SDL_TOUCH_MOUSEID && event.button.button == SDL_BUTTON_LEFT)
                SendTouch(app, 0, kHostTouchBegan, (float)event.button.x, (float)event.button.y);
            break;
        case SDL_MOUSEMOTION:
            if (event.motion.which != SDL_TOUCH_MOUSEID && (event.motion.state & SDL_BUTTON_LMASK))
                SendTouch(app, 0, kHostTouchMoved, (float)event.motion.x, (float)event.motion.y);
            break;
        case SDL_MOUSEBUTTONUP:
            if (event.button.which != SDL_TOUCH_MOUSEID && event.button.button == SDL_BUTTON_LEFT)
                SendTouch(app, 0, kHostTouchEnded, (float)event.button.x, (float)event.button.y);
            break;
        case SDL_FINGERDOWN:
        case SDL_FINGERMOTION:
        case SDL_FINGERUP:
        {
            const int number = FingerNumber(event.tfinger.fingerId);
            const HostTouchPhase phase = event.type == SDL_FINGERDOWN ? kHostTouchBegan
                                         : event.type == SDL_FINGERUP ? kHostTouchEnded
                                                                      : kHostTouchMoved;
            SendTouch(app, number, phase, event.tfinger.x * (float)width, event.tfinger.y * (float)height);
            if (phase == kHostTouchEnded)
                m_Fingers.erase(event.tfinger.fingerId);
            break;
        }
        case SDL_TEXTINPUT:
            HostKeyboardInsertText(event.text.text);
            break;
        case SDL_KEYDOWN:
            // The keys go to the text being edited, or to an alert that is up (Alerts.h), which a held key's
            // repeats never reach: one press closes one alert. Escape with neither is the back key (a held
            // one presses it once).
            if (event.key.keysym.sym == SDLK_ESCAPE && HostFrontAlert() == nullptr && HostFirstResponder() == nullptr)
            {
                if (event.key.repeat == 0)
                    HostKeyboardEscape();
                break;
            }
            if (HostFrontAlert() != nullptr ? event.key.repeat != 0 : HostFirstResponder() == nullptr)
                break;
            if (event.key.keysym.sym == SDLK_RETURN || event.key.keysym.sym == SDLK_KP_ENTER)
                HostKeyboardReturn();
            else if (event.key.keysym.sym == SDLK_BACKSPACE)
                HostKeyboardDeleteBackward();
            else if (event.key.keysym.sym == SDLK_ESCAPE)
                HostKeyboardCancel();
            break;
        case SDL_CONTROLLERDEVICEADDED:
            if (SDL_GameController* device = SDL_GameControllerOpen(event.cdevice.which))
            {
                const SDL_JoystickID id = SDL_JoystickInstanceID(SDL_GameControllerGetJoystick(device));
                if (m_Pads.count(id) != 0)
                {
                    SDL_GameControllerClose(device);
                    break;
                }
                HostGameController* controller = HostConnectGameController(true);
                controller->deviceId = id;
                m_Pads[id] = Pad{device, controller};
            }
            break;
        case SDL_CONTROLLERDEVICEREMOVED:
            if (auto it = m_Pads.find(event.cdevice.which); it != m_Pads.end())
            {
                HostDisconnectGameController(it->second.controller);
                SDL_GameControllerClose(it->second.device);
                m_Pads.erase(it);
            }
            break;
        case SDL_CONTROLLERAXISMOTION:
            if (auto it = m_Pads.find(event.caxis.which); it != m_Pads.end())
                ControllerAxis(it->second.controller->state, event.caxis.axis, event.caxis.value);
            break;
        case SDL_CONTROLLERBUTTONDOWN:
        case SDL_CONTROLLERBUTTONUP:
            if (auto it = m_Pads.find(event.cbutton.which); it != m_Pads.end())
                ControllerButton(*it->second.controller, event.cbutton.button, event.type == SDL_CONTROLLERBUTTONDOWN);
            break;
        default:
            break;
        }
        return true;
    }

    // SDL's y axes grow downward; the gamepad's grow upward. Triggers count as pressed past half travel.
    static void ControllerAxis(HostGamepadState& state, int axis, Sint16 raw)
    {
        const float value = raw < 0 ? (float)raw / 32768.0f : (float)raw / 32767.0f;
        switch (axis)
        {
        case SDL_CONTROLLER_AXIS_LEFTX: state.leftX = value; break;
        case SDL_CONTROLLER_AXIS_LEFTY: state.leftY = -value; break;
        case SDL_CONTROLLER_AXIS_RIGHTX: state.rightX = value; break;
        case SDL_CONTROLLER_AXIS_RIGHTY: state.rightY = -value; break;
        case SDL_CONTROLLER_AXIS_TRIGGERLEFT: state.leftTrigger = value > 0.5f; break;
        case SDL_CONTROLLER_AXIS_TRIGGERRIGHT: state.rightTrigger = value > 0.5f; break;
        default: break;
        }
    }

    static void ControllerButton(HostGameController& controller, int button, bool down)
    {
        HostGamepadState& state = controller.state;
        switch (button)
        {
        case SDL_CONTROLLER_BUTTON_DPAD_UP: state.up = down; break;
        case SDL_CONTROLLER_BUTTON_DPAD_RIGHT: state.right = down; break;
        case SDL_CONTROLLER_BUTTON_DPAD_DOWN: state.down = down; break;
        case SDL_CONTROLLER_BUTTON_DPAD_LEFT: state.left = down; break;
        case SDL_CONTROLLER_BUTTON_LEFTSHOULDER: state.leftShoulder = down; break;
        case SDL_CONTROLLER_BUTTON_RIGHTSHOULDER: state.rightShoulder = down; break;
        case SDL_CONTROLLER_BUTTON_Y: state.buttonY = down; break;
        case SDL_CONTROLLER_BUTTON_B: state.buttonB = down; break;
        case SDL_CONTROLLER_BUTTON_A: state.buttonA = down; break;
        case SDL_CONTROLLER_BUTTON_X: state.buttonX = down; break;
        case SDL_CONTROLLER_BUTTON_START:
            if (down)
                controller.PressPause();
            break;
        default: break;
        }
        state.padX = (state.right ? 1.0f : 0.0f) - (state.left ? 1.0f : 0.0f);
        state.padY = (state.up ? 1.0f : 0.0f) - (state.down ? 1.0f : 0.0f);
    }

    struct Pad
    {
        SDL_GameController* device = nullptr;
        HostGameController* controller = nullptr;
    };
    std::map<SDL_JoystickID, Pad> m_Pads;

public:
    bool m_ControllersStarted = false;

private:

    SDL_Window* m_Window;
    SDL_Surface* m_Surface;
    // A frame has been put in the window's image (an image without one is never shown).
    bool m_HasPicture = false;
    bool m_NotedConversion = false;
    // The focus went before the first frame was shown: the game resigns once it is.
    bool m_ResignAtFirstPicture = false;
    long m_FrameLimit;
    bool m_Active = false;
    bool m_Background = false;
    std::map<SDL_FingerID, int> m_Fingers;
    std::map<int, HostPoint> m_LastTouch;
    int m_NextFinger = 1;
};
}

namespace
{
// Room a window manager's frame takes around the window: a title bar and the borders. The window's own size
// is only known once it is mapped, so a larger window is fitted inside the usable area less this room.
constexpr int kFrameRoomWidth = 16;
constexpr int kFrameRoomHeight = 64;

// A window larger than the first display's usable area is made smaller, its shape kept, so that all of it
// and its frame's title bar are on the screen (centred there); one that fits keeps its size.
void FitWindowOnScreen(int& width, int& height)
{
    SDL_Rect usable{};
    if (SDL_GetDisplayUsableBounds(0, &usable) != 0 || usable.w <= 0 || usable.h <= 0)
        return;
    if (width <= usable.w && height <= usable.h)
        return;
    const int roomWidth = std::max(1, usable.w - kFrameRoomWidth);
    const int roomHeight = std::max(1, usable.h - kFrameRoomHeight);
    const double shrink = std::min((double)roomWidth / width, (double)roomHeight / height);
    const int fittedWidth = std::max(1, (int)(width * shrink));
    const int fittedHeight = std::max(1, (int)(height * shrink));
    fprintf(stderr, "The window of %dx%d is larger than the screen's %dx%d: it opens at %dx%d\n", width, height,
            usable.w, usable.h, fittedWidth, fittedHeight);
    width = fittedWidth;
    height = fittedHeight;
}
}

std::unique_ptr<HostBackend> HostCreateSdlBackend()
{
    int width = 960, height = 540;
    if (const char* size = getenv("VORNA_SDL_WINDOW"); size != nullptr && size[0] != '\0')
    {
        int used = 0;
        if (sscanf(size, "%dx%d%n", &width, &height, &used) != 2 || size[used] != '\0' || width <= 0 || height <= 0 ||
            width > 16384 || height > 16384)
        {
            fprintf(stderr, "Unknown VORNA_SDL_WINDOW '%s' (expected WxH: the window's width and height in pixels, "
                            "1 to 16384 each, such as 960x540)\n",
                    size);
            return nullptr;
        }
    }
    long frameLimit = 0;
    if (const char* frames = getenv("VORNA_SDL_FRAMES"); frames != nullptr)
        frameLimit = strtol(frames, nullptr, 10);
    SDL_SetHint(SDL_HINT_MOUSE_TOUCH_EVENTS, "0");
    // The window's framebuffer must stay a plain X image: an accelerated one makes a GLX context current
    // on the main thread, and the rendering context's EGL make-current then fails.
    SDL_SetHint(SDL_HINT_FRAMEBUFFER_ACCELERATION, "0");
    SDL_SetHint(SDL_HINT_TOUCH_MOUSE_EVENTS, "0");
    if (SDL_InitSubSystem(SDL_INIT_VIDEO) != 0)
    {
        fprintf(stderr, "SDL video could not start: %s\n", SDL_GetError());
        return nullptr;
    }
    // Where no display opens, SDL falls back to a driver that shows nothing: its window could never be
    // seen or closed, so the run would not end. Only SDL_VIDEODRIVER naming such a driver keeps it.
    const char* driver = SDL_GetCurrentVideoDriver();
    const char* named = getenv("SDL_VIDEODRIVER");
    if (driver != nullptr && (strcmp(driver, "offscreen") == 0 || strcmp(driver, "dummy") == 0) &&
        (named == nullptr || strcmp(named, driver) != 0))
    {
        fprintf(stderr, "SDL video could not start: no display could be opened (only the '%s' driver started)\n",
                driver);
        SDL_QuitSubSystem(SDL_INIT_VIDEO);
        return nullptr;
    }
    FitWindowOnScreen(width, height);
    SDL_Window* window = SDL_CreateWindow("Vorna", SDL_WINDOWPOS_CENTERED, SDL_WINDOWPOS_CENTERED, width, height,
                                          SDL_WINDOW_SHOWN | SDL_WINDOW_RESIZABLE);
    if (window == nullptr)
    {
        fprintf(stderr, "SDL window could not be created: %s\n", SDL_GetError());
        SDL_QuitSubSystem(SDL_INIT_VIDEO);
        return nullptr;
    }
    // Frames are read back from the rendering context into the window's own image, without a second GL
    // context in the process.
    SDL_Surface* surface = SDL_GetWindowSurface(window);
    if (surface == nullptr)
    {
        fprintf(stderr, "SDL window image could not be created: %s\n", SDL_GetError());
        SDL_DestroyWindow(window);
        SDL_QuitSubSystem(SDL_INIT_VIDEO);
        return nullptr;
    }
    HostScreen::Main() = HostScreen{HostRectMake(0, 0, (float)width, (float)height), 1.0f};
    // Game controllers are optional: without the subsystem the window runs without them.
    const bool controllers = SDL_InitSubSystem(SDL_INIT_GAMECONTROLLER) == 0;
    auto backend = std::make_unique<SdlBackend>(window, surface, frameLimit);
    backend->m_ControllersStarted = controllers;
    return backend;
}
