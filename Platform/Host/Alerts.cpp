// The system's alerts: the queue, the layout and the view that takes the touches while one is up.
//
// Rules kept: one alert up at a time, the others in the order they were shown; the button acts on a touch that
// began on it and ends on it; touches that began while an alert is up never reach the view under it; touches
// that began before go on to that view; a dismissed alert's call runs after it has left the queue; while one is up
// no key reaches the first responder and no controller the game.
#include "Platform/Host/Alerts.h"

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <deque>
#include <set>
#include <utility>
#include <vector>

#include "Platform/Host/Application.h"
#include "Platform/Host/View.h"

namespace
{

class AlertView final : public HostView
{
public:
    AlertView() { capturesTouches = true; }

    void TouchesBegan(const std::vector<HostTouch>& touches) override;
    void TouchesMoved(const std::vector<HostTouch>& touches) override;
    void TouchesEnded(const std::vector<HostTouch>& touches) override;
    void TouchesCancelled(const std::vector<HostTouch>& touches) override;

    bool ButtonHeld() const { return m_Pressing >= 0 && m_Inside; }
    void ForgetPress() { m_Pressing = -1, m_Inside = false; }
    // The touches the view has seen begin; any other one began on the view under it.
    std::set<int> owned;

private:
    // Hands the touches that are not the view's own to the view under it; answers the view's own.
    std::vector<HostTouch> Split(const std::vector<HostTouch>& touches,
                                 void (HostView::*forward)(const std::vector<HostTouch>&));
    bool OnButton(const HostTouch& touch) const;
    int m_Pressing = -1;
    bool m_Inside = false;
};

struct AlertQueue
{
    std::deque<HostAlert> alerts;
    AlertView view;
};

// Never destroyed: the view may still be a subview of a root view that outlives the statics at exit.
AlertQueue& Queue()
{
    static AlertQueue* queue = new AlertQueue;
    return *queue;
}

HostView* RootViewOfKeyWindow()
{
    HostApplication* app = HostApplication::Shared();
    HostWindow* window = app != nullptr ? app->KeyWindow() : nullptr;
    if (window == nullptr)
        return nullptr;
    return window->rootViewController != nullptr && window->rootViewController->view != nullptr
               ? window->rootViewController->view
               : window;
}

// Puts the view on top of the key window's root view (again, should another overlay have come over it).
void AttachView()
{
    AlertView& view = Queue().view;
    HostView* root = RootViewOfKeyWindow();
    if (root == nullptr)
        return;
    if (view.Superview() != root || root->Subviews().back() != &view)
    {
        view.RemoveFromSuperview();
        root->AddSubview(&view);
    }
    view.frame = root->Bounds();
}

void DetachView()
{
    AlertView& view = Queue().view;
    view.RemoveFromSuperview();
    view.ForgetPress();
    view.owned.clear();
}

HostSize LayoutScreen() { return HostScreen::Main().bounds.size; }

bool AlertView::OnButton(const HostTouch& touch) const
{
    return HostRectContains(HostAlertLayoutForScreen(LayoutScreen()).button, touch.location);
}

std::vector<HostTouch> AlertView::Split(const std::vector<HostTouch>& touches,
                                        void (HostView::*forward)(const std::vector<HostTouch>&))
{
    std::vector<HostTouch> own, others;
    for (const HostTouch& touch : touches)
        (owned.count(touch.identifier) != 0 ? own : others).push_back(touch);
    if (!others.empty())
        if (HostView* under = Superview())
            (under->*forward)(others);
    return own;
}

void AlertView::TouchesBegan(const std::vector<HostTouch>& touches)
{
    for (const HostTouch& touch : touches)
    {
        owned.insert(touch.identifier);
        if (m_Pressing < 0 && OnButton(touch))
            m_Pressing = touch.identifier, m_Inside = true;
    }
}

void AlertView::TouchesMoved(const std::vector<HostTouch>& touches)
{
    for (const HostTouch& touch : Split(touches, &HostView::TouchesMoved))
        if (touch.identifier == m_Pressing)
            m_Inside = OnButton(touch);
}

void AlertView::TouchesEnded(const std::vector<HostTouch>& touches)
{
    bool dismiss = false;
    for (const HostTouch& touch : Split(touches, &HostView::TouchesEnded))
    {
        owned.erase(touch.identifier);
        if (touch.identifier == m_Pressing)
        {
            dismiss = OnButton(touch);
            ForgetPress();
        }
    }
    if (dismiss)
        HostDismissFrontAlert();
}

void AlertView::TouchesCancelled(const std::vector<HostTouch>& touches)
{
    for (const HostTouch& touch : Split(touches, &HostView::TouchesCancelled))
    {
        owned.erase(touch.identifier);
        if (touch.identifier == m_Pressing)
            ForgetPress();
    }
}

} // namespace

HostAlertLayout HostAlertLayoutForScreen(HostSize screen)
{
    const float longer = std::max(screen.width, screen.height), shorter = std::min(screen.width, screen.height);
    const float width = std::min(longer * 0.5f, screen.width * 0.9f), height = shorter * 0.5f;
    HostAlertLayout layout;
    layout.panel = HostRectMake((screen.width - width) * 0.5f, (screen.height - height) * 0.5f, width, height);
    const float left = layout.panel.origin.x, top = layout.panel.origin.y;
    const float buttonHeight = height * 0.25f, buttonTop = top + height - buttonHeight;
    layout.button = HostRectMake(left, buttonTop, width, buttonHeight);
    layout.separator = HostRectMake(left, buttonTop, width, 1.0f);
    const float inset = width / 16.0f, gap = height / 16.0f;
    layout.title = HostRectMake(left + inset, top + gap, width - 2.0f * inset, height / 6.0f);
    const float messageTop = layout.title.origin.y + layout.title.size.height;
    layout.message = HostRectMake(left + inset, messageTop, width - 2.0f * inset, buttonTop - gap - messageTop);
    return layout;
}

void HostShowAlert(HostAlert alert)
{
    // Each alert is named on stderr, its lines joined by " | " (a headless run has no screen to show it on).
    {
        std::string text = alert.title + ": " + alert.message;
        for (size_t at = text.find('\n'); at != std::string::npos; at = text.find('\n', at))
            text.replace(at, 1, " | ");
        fprintf(stderr, "host: alert %s\n", text.c_str());
    }
    AlertQueue& queue = Queue();
    queue.alerts.push_back(std::move(alert));
    AttachView();
}

const HostAlert* HostFrontAlert()
{
    const AlertQueue& queue = Queue();
    return queue.alerts.empty() ? nullptr : &queue.alerts.front();
}

size_t HostAlertCount() { return Queue().alerts.size(); }

bool HostAlertButtonHeld() { return !Queue().alerts.empty() && Queue().view.ButtonHeld(); }

bool HostDismissFrontAlert()
{
    AlertQueue& queue = Queue();
    if (queue.alerts.empty())
        return false;
    HostAlert gone = std::move(queue.alerts.front());
    queue.alerts.pop_front();
    fprintf(stderr, "host: alert closed %s\n", gone.title.c_str());
    queue.view.ForgetPress();
    if (queue.alerts.empty())
        DetachView();
    if (gone.dismissed)
        gone.dismissed();
    return true;
}

bool HostAlertTakesKey(HostAlertKey key)
{
    if (Queue().alerts.empty())
        return false;
    if (key == HostAlertKey::kReturn || key == HostAlertKey::kDone || key == HostAlertKey::kCancel)
        HostDismissFrontAlert();
    return true;
}

bool HostAlertHoldsControllers() { return !Queue().alerts.empty(); }

void HostRemoveAllAlerts()
{
    Queue().alerts.clear();
    DetachView();
}
