// The shell's HTTP connection bridge: one delegate per engine download, over the platform's URL connections
// (Platform/Http). The engine holds a delegate as an opaque pointer and drives it through the WWWConnection*
// functions; the delegate reports progress, headers, errors and completion to its owner through the
// WWWOwner* calls (Runtime/Network/WWWOwnerCallbacks.h). Main thread only: every callback arrives from the
// main run loop's polling of the connections.
#pragma once

#include <cstdint>
#include <memory>
#include <mutex>
#include <string>
#include <vector>

#include "Runtime/Network/WWWConnectionServices.h"
#include "Platform/Host/HostTypes.h"
#include "Platform/Http/HttpConnection.h"

// Process-wide class-name settings, changeable before the first transfer starts (the provider class is
// looked up once and then remembered).
extern const char* WWWConnectionDelegateClassName; // "VornaWWWConnectionDelegate"
extern const char* WWWRequestProviderClassName;    // "VornaWWWRequestDefaultProvider"
// PEM file of the roots the self-signed variant trusts in addition to the system's; empty: none.
extern std::string WWWSelfSignedTrustedRootsFile;
// Seconds without a byte sent or received before a transfer fails with "The request timed out.".
extern double WWWConnectionIdleTimeoutSeconds;

class VornaWWWConnectionDelegate : public HostHttpConnectionDelegate
{
public:
    // A new delegate of the class named by WWWConnectionDelegateClassName; an unknown class, or one that is
    // no subclass of this one, is an assertion failure.
    static VornaWWWConnectionDelegate* newDelegateWithURL(const std::string& url, void* udata);
    static VornaWWWConnectionDelegate* newDelegateWithCStringURL(const char* url, void* udata);
    // A new request from the class named by WWWRequestProviderClassName.
    static HostHttpRequest newRequestForHTTPMethod(const std::string& method, const std::string& url,
                                                   const HostHttpHeaders& headers);

    VornaWWWConnectionDelegate() = default;
    ~VornaWWWConnectionDelegate() override;
    // False when the URL cannot be parsed (the transfer then fails with "unsupported URL").
    virtual bool initWithURL(const std::string& url, void* udata);
    // Stores the URL's user and password and answers the URL without them.
    std::string extractUserPassFromUrl(const std::string& url);
    // Cancels the connection and frees what it received; no owner callback follows.
    void cleanup();

    // Starts the transfer of the request on the platform's connections.
    void start(HostHttpRequest request);

    const std::string& url() const { return _url; }
    const std::string& user() const { return _user; }
    const std::string& password() const { return _password; }
    // Null before the first bytes. Other threads read the bytes only under lockData/unlockData.
    const std::vector<uint8_t>* data() const { return _hasData ? &_data : nullptr; }
    void lockData() { _dataLock.lock(); }
    void unlockData() { _dataLock.unlock(); }
    void* udata() const { return _udata; }
    void setUdata(void* udata) { _udata = udata; }
    bool shouldAbort = false;

    // Roots trusted for this delegate's TLS peers beyond the system's; none in this class.
    virtual std::string trustedRootsFile() const { return std::string(); }

    // Connection callbacks.
    void HttpDidReceiveResponse(HostHttpConnection& connection, const HostHttpResponse& response) override;
    void HttpDidReceiveData(HostHttpConnection& connection, const uint8_t* bytes, size_t length) override;
    void HttpDidFail(HostHttpConnection& connection, const std::string& description) override;
    void HttpDidFinish(HostHttpConnection& connection) override;
    void HttpDidSendBodyData(HostHttpConnection& connection, uint64_t totalWritten, uint64_t totalExpected) override;

    int status() const { return _status; }
    const std::string* responseHeader() const { return _hasResponseHeader ? &_responseHeader : nullptr; }

private:
    void* _udata = nullptr;
    std::unique_ptr<HostHttpConnection> _connection;
    std::string _url;
    std::string _user;
    std::string _password;
    bool _hasUser = false;
    std::string _responseHeader;
    bool _hasResponseHeader = false;
    int _status = 200;
    uint64_t _estimatedLength = 0;
    // Guards _data and _hasData against readers on other threads (audio streaming from a download).
    std::recursive_mutex _dataLock;
    std::vector<uint8_t> _data;
    bool _hasData = false;
    bool _validURL = true;
};

// Trusts, besides the system's roots, the roots the application configured (WWWSelfSignedTrustedRootsFile).
// Certificate and host verification stay on.
class VornaWWWConnectionSelfSignedCertDelegate : public VornaWWWConnectionDelegate
{
public:
    std::string trustedRootsFile() const override { return WWWSelfSignedTrustedRootsFile; }
};

// Makes the request a delegate sends.
class VornaWWWRequestProvider
{
public:
    virtual ~VornaWWWRequestProvider() = default;
    virtual HostHttpRequest allocRequestForHTTPMethod(const std::string& method, const std::string& url,
                                                      const HostHttpHeaders& headers) = 0;
};

// URL, method, then the header fields in order (a name given replaces the library's default of that name).
class VornaWWWRequestDefaultProvider : public VornaWWWRequestProvider
{
public:
    HostHttpRequest allocRequestForHTTPMethod(const std::string& method, const std::string& url,
                                              const HostHttpHeaders& headers) override;
};

// The class registry behind the two settings: a delegate class is named with its factory; `isDelegate`
// false registers a class that is not a delegate (so naming it is the programming error). A provider
// class is named with its instance; null registers one that does not conform.
void RegisterWWWConnectionDelegateClass(const char* name, VornaWWWConnectionDelegate* (*factory)(), bool isDelegate);
void RegisterWWWRequestProviderClass(const char* name, VornaWWWRequestProvider* provider);

// The function interface. A returned delegate belongs to the caller until WWWConnectionDestroy.
VornaWWWConnectionDelegate* WWWConnectionStartGet(void* owner, const HostDictionary& headers, const char* url);
VornaWWWConnectionDelegate* WWWConnectionStartPost(void* owner, const HostDictionary& headers, const char* url,
                                                   const void* body, uint32_t length);
void WWWConnectionDestroy(VornaWWWConnectionDelegate* delegate);
const void* WWWConnectionGetBytes(VornaWWWConnectionDelegate* delegate);
uint32_t WWWConnectionGetLength(VornaWWWConnectionDelegate* delegate);
// Valid while the delegate lives.
const char* WWWConnectionGetURL(VornaWWWConnectionDelegate* delegate);
void WWWConnectionRequestAbort(VornaWWWConnectionDelegate* delegate);
void WWWConnectionLockData(VornaWWWConnectionDelegate* delegate);
void WWWConnectionUnlockData(VornaWWWConnectionDelegate* delegate);

// Installs the bridge's table for the engine's download objects (start-up, main thread).
void InstallWWWConnectionServices();
