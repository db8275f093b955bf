// URL pieces as the connection layer needs them: the user and password taken out of a URL, the URL rebuilt
// without them, and the form of a URL that may be logged.
#pragma once

#include <string>

struct HostURLParts
{
    bool valid = false;
    std::string scheme;
    std::string user;
    std::string password;
    std::string host;
    // Empty when the URL names no port.
    std::string port;
    std::string path;
    bool hasQuery = false;
    std::string query;
    bool hasFragment = false;
    std::string fragment;
    bool hasUser = false;
};

// Splits an absolute URL; `valid` is false when it cannot be parsed. Percent escapes are kept as written.
HostURLParts HostParseURL(const std::string& url);
// scheme "://" host [":" port] path ["?" query] ["#" fragment]: the URL without its user and password.
std::string HostURLWithoutCredentials(const HostURLParts& parts);
// The URL with any user and password removed, for logs; an unparsable URL is logged as "<invalid URL>".
std::string HostURLForLog(const std::string& url);
