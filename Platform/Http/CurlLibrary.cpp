// libcurl opened at the first call (Platform/Host/LazyLibrary.h): the functions the connections and the URL
// parser call, each forwarding to the library's own. Nothing links libcurl itself.
#define CURL_DISABLE_TYPECHECK
#include <curl/curl.h>

#include <cstdarg>

#include "Platform/Host/LazyLibrary.h"

#ifndef VORNA_CURL_SONAME
#define VORNA_CURL_SONAME "libcurl.so.4"
#endif

namespace
{
HostLazyLibrary& Curl()
{
    static HostLazyLibrary library(VORNA_CURL_SONAME);
    return library;
}
} // namespace

// Without the library every call fails as libcurl reports failure; the error text of the easy interface says
// why.
CURLcode curl_global_init(long flags) { VORNA_LAZY_CALL(Curl(), curl_global_init, CURLE_FAILED_INIT, flags) }
const char* curl_easy_strerror(CURLcode code) { VORNA_LAZY_CALL(Curl(), curl_easy_strerror, Curl().OpenError(), code) }
void curl_free(void* p) { VORNA_LAZY_CALL(Curl(), curl_free, , p) }

CURL* curl_easy_init(void) { VORNA_LAZY_CALL(Curl(), curl_easy_init, nullptr) }
void curl_easy_cleanup(CURL* easy) { VORNA_LAZY_CALL(Curl(), curl_easy_cleanup, , easy) }

// The two variadic calls name their enumerations' last parameter as libcurl's own definitions do: an
// enumeration of int's size, passed unpromoted on every ABI this builds for.
#pragma GCC diagnostic push
#pragma GCC diagnostic ignored "-Wvarargs"

// An option's one argument is read by the type its number belongs to, as libcurl reads it: a long, an object
// or function pointer, a curl_off_t or a blob's pointer.
CURLcode curl_easy_setopt(CURL* easy, CURLoption option, ...)
{
    static const auto target = reinterpret_cast<decltype(&curl_easy_setopt)>(Curl().Symbol("curl_easy_setopt"));
    if (!target)
        return CURLE_FAILED_INIT;
    va_list arguments;
    va_start(arguments, option);
    CURLcode result;
    if (option < CURLOPTTYPE_OBJECTPOINT)
        result = target(easy, option, va_arg(arguments, long));
    else if (option < CURLOPTTYPE_FUNCTIONPOINT)
        result = target(easy, option, va_arg(arguments, void*));
    else if (option < CURLOPTTYPE_OFF_T)
        result = target(easy, option, va_arg(arguments, void (*)()));
    else if (option < CURLOPTTYPE_BLOB)
        result = target(easy, option, va_arg(arguments, curl_off_t));
    else
        result = target(easy, option, va_arg(arguments, void*));
    va_end(arguments);
    return result;
}

// Every query's one argument is a pointer to where the answer goes.
CURLcode curl_easy_getinfo(CURL* easy, CURLINFO info, ...)
{
    static const auto target = reinterpret_cast<decltype(&curl_easy_getinfo)>(Curl().Symbol("curl_easy_getinfo"));
    if (!target)
        return CURLE_FAILED_INIT;
    va_list arguments;
    va_start(arguments, info);
    void* answer = va_arg(arguments, void*);
    va_end(arguments);
    return target(easy, info, answer);
}
#pragma GCC diagnostic pop

curl_slist* curl_slist_append(curl_slist* list, const char* text) { VORNA_LAZY_CALL(Curl(), curl_slist_append, nullptr, list, text) }
void curl_slist_free_all(curl_slist* list) { VORNA_LAZY_CALL(Curl(), curl_slist_free_all, , list) }

CURLM* curl_multi_init(void) { VORNA_LAZY_CALL(Curl(), curl_multi_init, nullptr) }
CURLMcode curl_multi_add_handle(CURLM* multi, CURL* easy) { VORNA_LAZY_CALL(Curl(), curl_multi_add_handle, CURLM_BAD_HANDLE, multi, easy) }
CURLMcode curl_multi_remove_handle(CURLM* multi, CURL* easy)
{
    VORNA_LAZY_CALL(Curl(), curl_multi_remove_handle, CURLM_BAD_HANDLE, multi, easy)
}
CURLMcode curl_multi_perform(CURLM* multi, int* running) { VORNA_LAZY_CALL(Curl(), curl_multi_perform, CURLM_BAD_HANDLE, multi, running) }
CURLMcode curl_multi_poll(CURLM* multi, curl_waitfd extra[], unsigned int extraCount, int timeoutMs, int* ready)
{
    VORNA_LAZY_CALL(Curl(), curl_multi_poll, CURLM_BAD_HANDLE, multi, extra, extraCount, timeoutMs, ready)
}
CURLMsg* curl_multi_info_read(CURLM* multi, int* queued) { VORNA_LAZY_CALL(Curl(), curl_multi_info_read, nullptr, multi, queued) }

CURLU* curl_url(void) { VORNA_LAZY_CALL(Curl(), curl_url, nullptr) }
void curl_url_cleanup(CURLU* url) { VORNA_LAZY_CALL(Curl(), curl_url_cleanup, , url) }
CURLUcode curl_url_get(CURLU* url, CURLUPart part, char** text, unsigned int flags)
{
    VORNA_LAZY_CALL(Curl(), curl_url_get, CURLUE_BAD_HANDLE, url, part, text, flags)
}
CURLUcode curl_url_set(CURLU* url, CURLUPart part, const char* text, unsigned int flags)
{
    VORNA_LAZY_CALL(Curl(), curl_url_set, CURLUE_BAD_HANDLE, url, part, text, flags)
}
