// Screens, views and windows of the host.
#include "Platform/Host/View.h"

#include <algorithm>

HostScreen& HostScreen::Main()
{
    static HostScreen screen{HostRectMake(0.0f, 0.0f, 1136.0f, 640.0f), 2.0f};
    return screen;
}

std::vector<HostScreen*> HostScreen::Screens() { return {&Main()}; }

HostView::HostView(HostRect frame) : frame(frame) {}

HostView::~HostView()
{
    RemoveFromSuperview();
    for (HostView* child : m_Subviews)
        child->m_Superview = nullptr;
}

void HostView::AddSubview(HostView* view)
{
    if (view == nullptr || view == this)
        return;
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

HostView* HostWindow::TouchTarget()
{
    if (rootViewController != nullptr && rootViewController->view != nullptr)
        return rootViewController->view;
    return this;
}

void HostWebView::LoadRequest(const std::string& url)
{
    m_URL = url;
    m_HTML.clear();
}

void HostWebView::LoadHTMLString(const std::string& html, const std::string& baseURL)
{
    m_HTML = html;
    m_URL = baseURL;
}
