// URL splitting over libcurl's URL parser.
#include "Platform/Http/HttpURL.h"

#include <curl/curl.h>

namespace
{
// Returns false and leaves `out` untouched when the URL lacks the part, so the caller's empty
// default stays. Flags of 0 ask libcurl for the text undecoded and without filling in a scheme's
// default port.
bool GetPart(CURLU* handle, CURLUPart part, std::string& out)
{
    char* text = nullptr;
    if (curl_url_get(handle, part, &text, 0) != CURLUE_OK || text == nullptr)
        return false;
    out = text;
    // libcurl allocated this text, so it goes back through curl_free once it has been copied.
    curl_free(text);
    return true;
}
} // namespace

HostURLParts HostParseURL(const std::string& url)
{
    HostURLParts parts;
    CURLU* handle = curl_url();
    if (handle == nullptr)
        return parts;
    // Non-HTTP schemes (file) are split too; the connection decides what it may fetch.
    if (curl_url_set(handle, CURLUPART_URL, url.c_str(), CURLU_NON_SUPPORT_SCHEME) == CURLUE_OK)
    {
        // Only the scheme decides `valid`; the other parts are optional, so a file URL without a
        // host still counts.
        parts.valid = GetPart(handle, CURLUPART_SCHEME, parts.scheme);
        GetPart(handle, CURLUPART_HOST, parts.host);
        parts.hasUser = GetPart(handle, CURLUPART_USER, parts.user);
        GetPart(handle, CURLUPART_PASSWORD, parts.password);
        GetPart(handle, CURLUPART_PORT, parts.port);
        GetPart(handle, CURLUPART_PATH, parts.path);
        parts.hasQuery = GetPart(handle, CURLUPART_QUERY, parts.query);
        parts.hasFragment = GetPart(handle, CURLUPART_FRAGMENT, parts.fragment);
    }
    curl_url_cleanup(handle);
    return parts;
}

std::string HostURLWithoutCredentials(const HostURLParts& parts)
{
    std::string url = parts.scheme + "://" + parts.host;
    if (!parts.port.empty())
        url += ":" + parts.port;
    url += parts.path;
    if (parts.hasQuery)
        url += "?" + parts.query;
    if (parts.hasFragment)
        url += "#" + parts.fragment;
    return url;
}

std::string HostURLForLog(const std::string& url)
{
    const HostURLParts parts = HostParseURL(url);
    if (!parts.valid)
        return "<invalid URL>";
    return HostURLWithoutCredentials(parts);
}
