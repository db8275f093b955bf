// An in-app web page with a Close button over the key window; closing resumes the player.
#pragma once

#include <string>

#include "Platform/Host/View.h"

class WebViewController : public HostViewController, public HostWebViewDelegate
{
public:
    // init: the page view and the Close button.
    WebViewController();
    // dealloc: both views leave their superviews and are released.
    ~WebViewController() override;

    void load(const std::string& url);
    void action(HostButton* sender);
    void WebViewDidStartLoad(HostWebView* webView) override {}
    void WebViewDidFinishLoad(HostWebView* webView) override {}
    void WebViewDidFailLoadWithError(HostWebView* webView, const std::string& localizedDescription) override;

    HostWebView* m_webView;
    HostButton* m_closeButton;
};

// The text with &, <, >, " and ' replaced by their character references.
std::string EscapeHTMLText(const std::string& text);
