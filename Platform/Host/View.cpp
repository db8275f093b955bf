// Screens, views and windows of the host.
//
// Rules kept: a subview of the root view that captures touches takes every touch of its window while shown; a
// window's new root controller turns the interface when it must; external screens connect and disconnect with their
// notifications; a web view records the request or HTML it was given and never fetches.
#include "Platform/Host/View.h"

#include <algorithm>

#include "Platform/Host/Application.h"
#include "Platform/Host/NotificationCenter.h"

// Keeps the list of screens, the two-way links between parent and child views, and a window's
// choice of root controller, interface orientation and touch receiver. Connecting or disconnecting
// a screen updates the shared external list first and then posts, so an observer that calls
// Screens() sees the new state. SetRootViewController either turns the interface through the
// application or sizes the root view with FitToScreen.
const char* const kHostScreenDidConnectNotification = "UIScreenDidConnectNotification";
const char* const kHostScreenDidDisconnectNotification = "UIScreenDidDisconnectNotification";

namespace
{
std::vector<HostScreen*>& ExternalScreens()
{
    static std::vector<HostScreen*> screens;
    return screens;
}
}

HostScreen& HostScreen::Main()
{
    // 1136 x 640 points at scale 2 make PixelSize() 2272 x 1280.
    static HostScreen screen{HostRectMake(0.0f, 0.0f, 1136.0f, 640.0f), 2.0f};
    return screen;
}

std::vector<HostScreen*> HostScreen::Screens()
{
    std::vector<HostScreen*> screens{&Main()};
    screens.insert(screens.end(), ExternalScreens().begin(), ExternalScreens().end());
    return screens;
}

void HostConnectScreen(HostScreen* screen)
{
    // The main screen is refused because Screens() already puts it first; a repeated connection
    // would list the screen twice and post again.
    if (screen == nullptr || screen == &HostScreen::Main() ||
        std::find(ExternalScreens().begin(), ExternalScreens().end(), screen) != ExternalScreens().end())
        return;
    ExternalScreens().push_back(screen);
    HostNotificationCenter::Default().Post(kHostScreenDidConnectNotification, screen);
}

void HostDisconnectScreen(HostScreen* screen)
{
    auto found = std::find(ExternalScreens().begin(), ExternalScreens().end(), screen);
    if (found == ExternalScreens().end())
        return;
    ExternalScreens().erase(found);
    HostNotificationCenter::Default().Post(kHostScreenDidDisconnectNotification, screen);
}

HostView::HostView(HostRect frame) : frame(frame) {}

HostView::~HostView()
{
    // Links are cut both ways because neither side owns the other: the parent drops this pointer,
    // and the children live on without a superview.
    RemoveFromSuperview();
    for (HostView* child : m_Subviews)
        child->m_Superview = nullptr;
}

void HostView::AddSubview(HostView* view)
{
    if (view == nullptr || view == this)
        return;
    // Adding a view again moves it to the end of the list, which TouchTarget treats as topmost.
    view->RemoveFromSuperview();
    view->m_Superview = this;
    m_Subviews.push_back(view);
}

void HostView::RemoveFromSuperview()
{
    if (m_Superview == nullptr)
        return;
    std::erase(m_Superview->m_Subviews, this);
    m_Superview = nullptr;
}

HostWindow::HostWindow(HostScreen* screen) : HostView(screen != nullptr ? screen->bounds : HostRect{}), screen(screen)
{
}

void HostWindow::MakeKeyAndVisible()
{
    keyWindow = true;
    hidden = false;
}

void HostWindow::FitToScreen()
{
    if (screen != nullptr)
        frame = screen->bounds;
    if (rootViewController != nullptr && rootViewController->view != nullptr)
    {
        // The frame is set before the layout call, so LayoutSubviews works from the new size.
        rootViewController->view->frame = Bounds();
        rootViewController->view->LayoutSubviews();
    }
}

void HostWindow::SetRootViewController(HostViewController* controller)
{
    rootViewController = controller;
    if (controller == nullptr)
        return;
    HostApplication* app = HostApplication::Shared();
    const int current = app != nullptr ? app->InterfaceOrientation() : 1;
    controller->interfaceOrientation = current;
    const int supported = controller->SupportedInterfaceOrientations();
    // 30 is 2 + 4 + 8 + 16, the bits of orientations 1 to 4. Requiring one of them guarantees that
    // the search below ends.
    if (app != nullptr && screen == &HostScreen::Main() && (supported & HostOrientationMask(current)) == 0 &&
        (supported & 30) != 0)
    {
        int wanted = app->DeviceOrientation();
        // With supported 24 (orientations 3 and 4) and the device at 1, masks 2 and 4 miss and 8
        // matches, so wanted becomes 3.
        if ((supported & HostOrientationMask(wanted)) == 0)
            for (wanted = 1; (supported & HostOrientationMask(wanted)) == 0; ++wanted)
            {
            }
        app->TurnInterface(wanted);
        controller->interfaceOrientation = wanted;
        return;
    }
    FitToScreen();
}

void HostViewController::AttemptRotationToDeviceOrientation()
{
    if (HostApplication* app = HostApplication::Shared())
        app->AttemptRotationToDeviceOrientation();
}

HostView* HostWindow::TouchTarget()
{
    HostView* root = rootViewController != nullptr && rootViewController->view != nullptr ? rootViewController->view : this;
    const std::vector<HostView*>& subviews = root->Subviews();
    // Walks from last added to first; only direct subviews of the root are considered.
    for (auto it = subviews.rbegin(); it != subviews.rend(); ++it)
        if ((*it)->capturesTouches && !(*it)->hidden)
            return *it;
    return root;
}

void HostWebView::LoadRequest(const std::string& url)
{
    m_URL = url;
    // Clearing the HTML keeps an earlier page's text from being paired with the new URL.
    m_HTML.clear();
}

void HostWebView::LoadHTMLString(const std::string& html, const std::string& baseURL)
{
    m_HTML = html;
    m_URL = baseURL;
}
