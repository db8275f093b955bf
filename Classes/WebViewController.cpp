// The in-app web page controller.
#include "Classes/WebViewController.h"

#include "Classes/EngineInterfaces.h"
#include "Platform/Host/Application.h"

// Shows a web page over the key window with a Close button beneath it. The constructor builds both
// views unattached; load attaches them and starts the request, and action detaches them but keeps
// them for another load. A failed load puts an error page in the same view, its description passed
// through the escaper.
std::string EscapeHTMLText(const std::string& text)
{
    std::string out;
    out.reserve(text.size());
    for (char c : text)
    {
        // One pass over the input, so the & of an inserted reference is not escaped again: a<b&c
        // gives a&lt;b&amp;c.
        switch (c)
        {
        case '&':
            out += "&amp;";
            break;
        case '<':
            out += "&lt;";
            break;
        case '>':
            out += "&gt;";
            break;
        case '"':
            out += "&quot;";
            break;
        case '\'':
            out += "&#39;";
            break;
        default:
            out += c;
        }
    }
    return out;
}

WebViewController::WebViewController()
{
    // The page spans y 16 to 448, where the 32-high button starts, ending at 480.
    m_webView = new HostWebView(HostRectMake(0, 16, 320, 432));
    for (int i = 0; i < 4; ++i)
        m_webView->backgroundColor[i] = 1.0f;
    m_webView->scalesPageToFit = true;
    m_webView->delegate = this;

    m_closeButton = new HostButton(1);
    m_closeButton->frame = HostRectMake(0, 448, 320, 32);
    m_closeButton->title = "Close";
    // The lambda holds a bare this, so the button must not fire after the controller is gone.
    m_closeButton->action = [this](HostButton* sender) { action(sender); };
}

WebViewController::~WebViewController()
{
    // Both views leave the window before deletion, so it keeps no pointer to a freed view.
    m_webView->RemoveFromSuperview();
    m_closeButton->RemoveFromSuperview();
    delete m_webView;
    delete m_closeButton;
}

void WebViewController::load(const std::string& url)
{
    HostApplication* app = HostApplication::Shared();
    HostWindow* keyWindow = app != nullptr ? app->KeyWindow() : nullptr;
    // With no application or key window the request below still starts, but nothing is shown.
    if (keyWindow != nullptr)
    {
        keyWindow->AddSubview(m_webView);
        keyWindow->AddSubview(m_closeButton);
    }
    if (app != nullptr)
        app->statusBarHidden = false;
    m_webView->LoadRequest(url);
}

void WebViewController::action(HostButton* sender)
{
    m_webView->RemoveFromSuperview();
    m_closeButton->RemoveFromSuperview();
    if (HostApplication* app = HostApplication::Shared())
        app->statusBarHidden = true;
    PlayerSetPause(0);
}

void WebViewController::WebViewDidFailLoadWithError(HostWebView* webView, const std::string& localizedDescription)
{
    // The description may carry text from the failed page or URL: it is escaped before it becomes markup.
    m_webView->LoadHTMLString("<html><center><font size=+5 color='red'>An error occurred:<br>" +
                                  EscapeHTMLText(localizedDescription) + "</font></center></html>",
                              "");
}
