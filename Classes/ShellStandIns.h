// Reduced forms of the shell classes the application controller drives (display manager and connections, the
// main view and its GLES surface, keyboard delegate, movie player, view hierarchy), each reduced to
// what the controller and the frame loop rely on. Defined by the link-time stand-in VornaShellViewsStandIn
// (StandIns/ShellViews); listed in docs/stand-ins.md.
#pragma once

#include <memory>

#include "Platform/GLES/GlesContext.h"
#include "Platform/Host/View.h"

// The per-display surface record.
struct VornaDisplaySurfaceBase
{
    unsigned systemWidth = 0;
    unsigned systemHeight = 0;
    unsigned targetWidth = 0;
    unsigned targetHeight = 0;
    // OpenGL ES objects of the surface (0 until created).
    unsigned framebuffer = 0;
    unsigned colorRenderbuffer = 0;
    GlesDrawable drawable;
};

struct RenderingSurfaceParams
{
    int renderW = -1;
    int renderH = -1;
};

// The main rendering view: touches go to the engine; its surface follows the screen's pixel size.
class VornaView : public HostView
{
public:
    using HostView::HostView;
    // Engine orientation of the content.
    int contentOrientation = 3;
    void recreateGLESSurface();
    void recreateGLESSurfaceIfNeeded();
    void TouchesBegan(const std::vector<HostTouch>& touches) override;
    void TouchesMoved(const std::vector<HostTouch>& touches) override;
    void TouchesEnded(const std::vector<HostTouch>& touches) override;
    void TouchesCancelled(const std::vector<HostTouch>& touches) override;
};

class VornaRenderingView
{
public:
    static void InitializeForAPI(int api);
    static int API();
};

class DisplayConnection
{
public:
    DisplayConnection();
    ~DisplayConnection();
    // Creates the window (and the main view when used for rendering); answers the connection itself.
    DisplayConnection* createView(bool useForRendering, bool showRightAway);
    void initRendering();
    void prepareFrameRendering();
    void present();
    void teardownRendering();
    VornaDisplaySurfaceBase* surface() { return &m_Surface; }
    GlesContext* context() const;
    // Pixel size of the screen.
    void screenSize(int* width, int* height) const;

    HostWindow* window = nullptr;
    VornaView* view = nullptr;
    bool screenshotAllowed = false;

private:
    std::unique_ptr<HostWindow> m_Window;
    std::unique_ptr<VornaView> m_View;
    VornaDisplaySurfaceBase m_Surface;
};

class DisplayManager
{
public:
    // Once at launch; a second call raises an assertion naming the class.
    static void Initialize();
    static DisplayManager* Instance();
    DisplayConnection* mainDisplay() { return &m_Main; }
    void updateDisplayListInVorna();
    void prepareFrameRendering() { m_Main.prepareFrameRendering(); }
    void present() { m_Main.present(); }
    void teardownRendering() { m_Main.teardownRendering(); }
    static void Destroy();

private:
    DisplayConnection m_Main;
};

class KeyboardDelegate
{
public:
    static void Initialize();
    static KeyboardDelegate* Instance();
    static void Destroy();
};

// Whether a screen may be used by the engine.
bool VornaDisplayAvailable(void* screen);
// Pixel size of the main display connection's screen.
void MainDisplayScreenSize(int* width, int* height);
void SetMSAASupported(bool supported);
// Creates the main surface's framebuffer and colour renderbuffer on the launch context.
void InitRenderingGLES();
void StopFullScreenMovie();
