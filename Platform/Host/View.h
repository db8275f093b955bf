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
    // All screens; the main screen first.
    static std::vector<HostScreen*> Screens();
};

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

class HostViewController
{
public:
    virtual ~HostViewController() = default;
    // Not owned.
    HostView* view = nullptr;
};

class HostWindow : public HostView
{
public:
    explicit HostWindow(HostScreen* screen);
    HostScreen* screen;
    HostViewController* rootViewController = nullptr;
    bool keyWindow = false;
    void MakeKeyAndVisible();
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
