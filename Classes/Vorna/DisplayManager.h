// The display manager: one display connection per screen, each owning the screen's window, view and
// rendering surface; the surface records shared by the rendering back ends; the display C API the engine's
// display calls use. Main thread only.
#pragma once

#include <cstdint>
#include <map>
#include <memory>

#include "Platform/Host/HostTypes.h"

class GlesContext;
class HostView;
class HostWindow;
struct HostNotification;
struct HostScreen;

// The front part of every display surface record; the OpenGL ES record (Vorna/GlesHelper.h) extends it.
// Allocated zero-filled; owned by its display connection.
struct VornaDisplaySurfaceBase
{
    // Engine render surfaces (opaque engine records made through the surface forwarders); may be null.
    void* engineColorBuffer;
    void* engineDepthBuffer;
    // Engine surfaces of the buffer shown on screen; null when the engine draws straight into it.
    void* systemColorBuffer;
    void* systemDepthBuffer;
    // The texture cache behind the target colour texture, its texture and pixel buffer; null without one.
    void* targetTextureCache;
    void* targetCacheTexture;
    void* targetPixelBuffer;
    // The size the engine renders at, and the size of the buffer shown on screen, in pixels.
    uint32_t targetWidth, targetHeight;
    uint32_t systemWidth, systemHeight;
    // MSAA samples; 0 or 1 means none.
    int32_t sampleCount;
    int32_t targetInTextureCache;
    // 8 bits per channel with alpha, else RGB 565.
    int32_t color32Bit;
    // 24-bit depth with 8-bit stencil, else 16-bit depth.
    int32_t depth24Bit;
    int32_t screenshotAllowed;
    // Rendering API code (apiOpenGLES2, apiOpenGLES3, apiMetal).
    int32_t api;
};

// The argument of a surface recreation.
struct RenderingSurfaceParams
{
    int32_t sampleCount = 0;
    // 0 or less: the screen's size in pixels.
    int32_t renderWidth = -1;
    int32_t renderHeight = -1;
    bool color32Bit = true;
    bool depth24Bit = true;
    bool targetInTextureCache = false;
};

struct VornaDisplaySurfaceGLES;
struct VornaDisplaySurfaceMTL;
class VornaView;

class DisplayConnection
{
public:
    explicit DisplayConnection(HostScreen* screen);
    // Destroys the surface's buffers and record, then the view and the window.
    ~DisplayConnection();
    DisplayConnection(const DisplayConnection&) = delete;
    DisplayConnection& operator=(const DisplayConnection&) = delete;

    void createView(bool useForRendering) { createView(useForRendering, true); }
    void createView(bool useForRendering, bool showRightAway);
    void shouldShowWindow(bool show);
    // Creates the surface record when there is none.
    void initRendering();
    // Rebuilds exactly the buffers whose inputs changed.
    void recreateSurface(const RenderingSurfaceParams& params);
    void present();
    // Takes effect at the next present.
    void requestRenderingResolution(HostSize size);
    void updateScreenSize();

    HostScreen* screen() const { return _screen; }
    HostWindow* window() const { return _window.get(); }
    HostView* view() const { return _view; }
    HostSize screenSize() const { return _screenSize; }
    // The Metal surface when Metal renders, else the OpenGL ES one.
    VornaDisplaySurfaceBase* surface() const;
    // With Metal: the OpenGL ES surface the drawables are shown through (its system buffer only).
    VornaDisplaySurfaceGLES* surfaceGLES() const;
    VornaDisplaySurfaceMTL* surfaceMTL() const { return _metal.get(); }
    // The OpenGL ES context of the surface; null without an OpenGL ES surface.
    GlesContext* context() const;
    HostSize requestedRenderingSize() const { return _requestedRenderingSize; }
    bool needRecreateSurface() const { return _needRecreateSurface; }

private:
    bool _needRecreateSurface = false;
    HostSize _requestedRenderingSize{-1, -1};
    HostScreen* _screen;
    std::unique_ptr<HostWindow> _window;
    // The main view belongs to the application controller; views of other screens are owned here.
    HostView* _view = nullptr;
    std::unique_ptr<HostView> _ownedView;
    HostSize _screenSize{};
    VornaDisplaySurfaceGLES* _surface = nullptr;
    std::unique_ptr<VornaDisplaySurfaceMTL> _metal;
};

class DisplayManager
{
public:
    // Once at launch: a second call raises the assertion "[DisplayManager Initialize] called after creating handler".
    static void Initialize();
    // Creates the instance on first use.
    static DisplayManager* Instance();
    // The instance, or null when none was made (no creation).
    static DisplayManager* Existing();
    // Releases the instance (process end and tests).
    static void Destroy();

    DisplayManager();
    ~DisplayManager();
    DisplayManager(const DisplayManager&) = delete;
    DisplayManager& operator=(const DisplayManager&) = delete;

    void registerScreen(HostScreen* screen);
    int displayCount() const { return (int)_displayConnection.size(); }
    DisplayConnection* mainDisplay() const { return _mainDisplay; }
    DisplayConnection* display(HostScreen* screen) const;
    bool displayAvailable(HostScreen* screen) const { return display(screen) != nullptr; }
    void updateDisplayListInVorna();
    // Calls `block` for every connection that has a surface; nothing may rely on the order.
    template <class Block>
    void enumerateDisplaysWithBlock(Block block)
    {
        for (auto& entry : _displayConnection)
            if (entry.second->surface() != nullptr)
                block(entry.second.get());
    }
    void prepareFrameRendering();
    void startFrameRendering();
    void present();
    void teardownRendering();
    void screenDidConnect(const HostNotification& notification);
    void screenDidDisconnect(const HostNotification& notification);

private:
    std::map<HostScreen*, std::unique_ptr<DisplayConnection>> _displayConnection;
    DisplayConnection* _mainDisplay = nullptr;
};

// Makes the connection's view and surface when the engine first asks for them.
void PrepareDisplayForEngine(DisplayConnection* display);

// The display C API. Screens are those of the display list; for a screen without a connection the answers
// are empty (zero sizes, no buffers) and requests do nothing.
int VornaDisplayCount();
bool VornaDisplayAvailable(void* screen);
void VornaDisplaySystemExtents(void* screen, int32_t* width, int32_t* height);
void VornaDisplayRenderingBuffers(void* screen, void** colorBuffer, void** depthBuffer);
void VornaDisplaySetRenderingResolution(void* screen, int32_t width, int32_t height);
GlesContext* VornaMainDisplayContext();
void VornaStartFrameRendering();
bool VornaTextureCacheAvailable();
