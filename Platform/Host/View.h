// Screens, views, windows and view controllers: only the properties the shell uses.
#pragma once

#include <functional>
#include <string>
#include <vector>

#include "Platform/Host/HostTypes.h"

class HostViewController;

// A screen: bounds in points, scale from points to pixels.
struct HostScreen
{
    HostRect bounds;
    float scale = 1.0f;

    HostSize PixelSize() const { return HostSize{bounds.size.width * scale, bounds.size.height * scale}; }
    static HostScreen& Main();
    // All screens; the main screen first, then connected external screens in connection order.
    static std::vector<HostScreen*> Screens();
};

extern const char* const kHostScreenDidConnectNotification;
extern const char* const kHostScreenDidDisconnectNotification;
// An external screen joins or leaves the screen list; the notification's object is the screen. The
// screen is not owned and must outlive its connection. Main thread only.
void HostConnectScreen(HostScreen* screen);
void HostDisconnectScreen(HostScreen* screen);

// Interface orientations in the system's numbering: 1 portrait, 2 portrait upside down, 3 and 4 the two
// landscape ones; the supported-orientations mask holds bit (1 << orientation).
inline bool HostIsPortraitOrientation(int orientation) { return orientation == 1 || orientation == 2; }
inline int HostOrientationMask(int orientation) { return 1 << orientation; }

// A rectangle in its superview that may hold subviews and take touches. Subviews are not owned.
// Main thread only.
class HostView
{
public:
    explicit HostView(HostRect frame = {});
    virtual ~HostView();
    HostView(const HostView&) = delete;
    HostView& operator=(const HostView&) = delete;

    HostRect frame;
    float contentScaleFactor = 1.0f;
    bool hidden = false;
    bool multipleTouchEnabled = false;
    // A subview of a window's root view that takes every touch of the window while it is shown there (a
    // full-screen overlay): the topmost such view is the window's touch target.
    bool capturesTouches = false;
    // RGBA, 0..1.
    float backgroundColor[4] = {0.0f, 0.0f, 0.0f, 0.0f};

    HostRect Bounds() const { return HostRectMake(0.0f, 0.0f, frame.size.width, frame.size.height); }
    void AddSubview(HostView* view);
    void RemoveFromSuperview();
    HostView* Superview() const { return m_Superview; }
    const std::vector<HostView*>& Subviews() const { return m_Subviews; }
    void SetNeedsLayout() { LayoutSubviews(); }

    virtual void LayoutSubviews() {}
    virtual void TouchesBegan(const std::vector<HostTouch>& touches) {}
    virtual void TouchesMoved(const std::vector<HostTouch>& touches) {}
    virtual void TouchesEnded(const std::vector<HostTouch>& touches) {}
    virtual void TouchesCancelled(const std::vector<HostTouch>& touches) {}

private:
    HostView* m_Superview = nullptr;
    std::vector<HostView*> m_Subviews;
};

// A view controller: the supported orientations, rotation and appearance callbacks the window sends it.
class HostViewController
{
public:
    virtual ~HostViewController() = default;
    // Not owned.
    HostView* view = nullptr;
    // The interface orientation the controller's view is laid out for (1..4; 0 before a window shows it).
    int interfaceOrientation = 0;

    virtual int SupportedInterfaceOrientations() { return 30; }
    virtual bool ShouldAutorotate() { return true; }
    virtual void WillRotateToInterfaceOrientation(int orientation, double duration) {}
    virtual void DidRotateFromInterfaceOrientation(int fromOrientation) {}
    virtual void ViewWillAppear(bool animated) {}
    virtual void ViewDidAppear(bool animated) {}
    virtual void ViewWillDisappear(bool animated) {}
    virtual void ViewDidDisappear(bool animated) {}

    // Asks the key window's root controller to follow the device orientation when it can.
    static void AttemptRotationToDeviceOrientation();
};

class HostWindow : public HostView
{
public:
    explicit HostWindow(HostScreen* screen);
    HostScreen* screen;
    HostViewController* rootViewController = nullptr;
    bool keyWindow = false;
    void MakeKeyAndVisible();
    // Makes the controller the root: its view fills the window, and when the current interface orientation
    // is not among the controller's, the interface turns (without rotation callbacks) to the device
    // orientation when supported, else to the lowest supported one.
    void SetRootViewController(HostViewController* controller);
    // The window takes its screen's bounds and its root view the window's; the root view lays out.
    void FitToScreen();
    // The view that receives touches: the root controller's view, else the window itself.
    HostView* TouchTarget();
};

class HostWebView;
class HostWebViewDelegate
{
public:
    virtual ~HostWebViewDelegate() = default;
    virtual void WebViewDidStartLoad(HostWebView* webView) {}
    virtual void WebViewDidFinishLoad(HostWebView* webView) {}
    virtual void WebViewDidFailLoadWithError(HostWebView* webView, const std::string& localizedDescription) {}
};

// An embedded page view. The host does not fetch pages: a request is recorded as the page's URL.
class HostWebView : public HostView
{
public:
    using HostView::HostView;
    bool scalesPageToFit = false;
    HostWebViewDelegate* delegate = nullptr;
    void LoadRequest(const std::string& url);
    void LoadHTMLString(const std::string& html, const std::string& baseURL);
    const std::string& LoadedURL() const { return m_URL; }
    const std::string& LoadedHTML() const { return m_HTML; }

private:
    std::string m_URL;
    std::string m_HTML;
};

// A button; `action` runs on touch-up-inside (event 64).
class HostButton : public HostView
{
public:
    explicit HostButton(int buttonType) : buttonType(buttonType) {}
    int buttonType;
    std::string title;
    std::function<void(HostButton*)> action;
    void SendTouchUpInside()
    {
        if (action)
            action(this);
    }
};
