// The HTTP connection bridge: delegates over Platform/Http connections, the class-name settings and their
// registry, and the function interface the engine's download objects use.
#include "Classes/Vorna/WWWConnection.h"

#include <algorithm>
#include <cstring>
#include <map>

#include "Platform/Host/HostAssert.h"
#include "Platform/Http/HttpURL.h"
#include "Runtime/Network/WWWOwnerCallbacks.h"

// Turns one engine download into one delegate object that owns a platform connection, collects the
// reply's bytes and passes progress on to the owner pointer it was given. A start call looks the
// delegate class up by name, lets the remembered provider build the request, and hands that
// request to the connection with the delegate as its listener. Callbacks then run from response to
// data to finish or failure, and end in WWWOwner* calls. The received bytes are the state shared
// with other threads, guarded by a recursive lock that readers take through the lock and unlock
// functions. The engine reaches all this through a table of function pointers, which has to be
// installed before its downloads can use it.
const char* WWWConnectionDelegateClassName = "VornaWWWConnectionDelegate";
const char* WWWRequestProviderClassName = "VornaWWWRequestDefaultProvider";
std::string WWWSelfSignedTrustedRootsFile;
// Read at the start of a transfer, so a new value affects later transfers and not those already
// running.
double WWWConnectionIdleTimeoutSeconds = 60.0;

namespace
{
struct DelegateClass
{
    VornaWWWConnectionDelegate* (*factory)();
    bool isDelegate;
};

VornaWWWConnectionDelegate* MakeDelegate() { return new VornaWWWConnectionDelegate(); }
VornaWWWConnectionDelegate* MakeSelfSignedDelegate() { return new VornaWWWConnectionSelfSignedCertDelegate(); }

// The map is built on the first call, so a registration made from another file's static
// initialiser still finds it constructed.
std::map<std::string, DelegateClass>& DelegateClasses()
{
    static std::map<std::string, DelegateClass> classes = {
        {"VornaWWWConnectionDelegate", {&MakeDelegate, true}},
        {"VornaWWWConnectionSelfSignedCertDelegate", {&MakeSelfSignedDelegate, true}},
    };
    return classes;
}

// The map holds plain pointers and frees nothing: a registered provider must stay alive as long as
// requests are made.
std::map<std::string, VornaWWWRequestProvider*>& ProviderClasses()
{
    static VornaWWWRequestDefaultProvider defaultProvider;
    static std::map<std::string, VornaWWWRequestProvider*> classes = {
        {"VornaWWWRequestDefaultProvider", &defaultProvider},
    };
    return classes;
}

// Set by the first request and kept from then on. Renaming the provider class or registering
// another instance later has no effect, whereas the delegate class is looked up again for each new
// delegate.
VornaWWWRequestProvider* gRememberedProvider = nullptr;

HostHttpHeaders HeadersFromDictionary(const HostDictionary& dictionary)
{
    HostHttpHeaders headers;
    for (const auto& [name, value] : dictionary)
        headers.push_back(HostHttpHeader{name, value});
    return headers;
}

// The delegate comes first because the request is built from its url(), which no longer holds the
// user and password; start() adds those as separate request fields. A non-null body, even of
// length 0, is what marks a request as having one, and its bytes are copied, so the caller may
// free its buffer on return.
VornaWWWConnectionDelegate* StartTransfer(void* owner, const HostDictionary& headers, const char* url,
                                          const char* method, const void* body, uint32_t length)
{
    VornaWWWConnectionDelegate* delegate = VornaWWWConnectionDelegate::newDelegateWithCStringURL(url, owner);
    HostHttpHeaders fields = HeadersFromDictionary(headers);
    if (body != nullptr)
    {
        // "Content-Length" always wins over a caller's value.
        for (auto it = fields.begin(); it != fields.end();)
            it = strcasecmp(it->name.c_str(), "Content-Length") == 0 ? fields.erase(it) : it + 1;
        fields.push_back(HostHttpHeader{"Content-Length", std::to_string(length)});
    }
    HostHttpRequest request = VornaWWWConnectionDelegate::newRequestForHTTPMethod(method, delegate->url(), fields);
    if (body != nullptr)
        request.body.assign((const uint8_t*)body, (const uint8_t*)body + length);
    delegate->start(std::move(request));
    return delegate;
}
} // namespace

// Registering a name again replaces its entry. The name must not be null, since it becomes a
// std::string key.
void RegisterWWWConnectionDelegateClass(const char* name, VornaWWWConnectionDelegate* (*factory)(), bool isDelegate)
{
    DelegateClasses()[name] = DelegateClass{factory, isDelegate};
}

void RegisterWWWRequestProviderClass(const char* name, VornaWWWRequestProvider* provider)
{
    ProviderClasses()[name] = provider;
}

VornaWWWConnectionDelegate* VornaWWWConnectionDelegate::newDelegateWithURL(const std::string& url, void* udata)
{
    const auto found = DelegateClasses().find(WWWConnectionDelegateClassName ? WWWConnectionDelegateClassName : "");
    if (found == DelegateClasses().end() || !found->second.isDelegate || found->second.factory == nullptr)
        HostAssertionFailure("WWWConnection", __LINE__,
                             "+[VornaWWWConnectionDelegate newDelegateWithURL:udata:]: You MUST subclass "
                             "VornaWWWConnectionDelegate");
    VornaWWWConnectionDelegate* delegate = found->second.factory();
    // The result is not checked: an unparsable URL still yields a delegate, and its failure
    // reaches the owner later through HttpDidFail, like a network error.
    delegate->initWithURL(url, udata);
    return delegate;
}

VornaWWWConnectionDelegate* VornaWWWConnectionDelegate::newDelegateWithCStringURL(const char* url, void* udata)
{
    return newDelegateWithURL(url != nullptr ? url : "", udata);
}

HostHttpRequest VornaWWWConnectionDelegate::newRequestForHTTPMethod(const std::string& method, const std::string& url,
                                                                    const HostHttpHeaders& headers)
{
    if (gRememberedProvider == nullptr)
    {
        const auto found = ProviderClasses().find(WWWRequestProviderClassName ? WWWRequestProviderClassName : "");
        if (found == ProviderClasses().end() || found->second == nullptr)
            HostAssertionFailure("WWWConnection", __LINE__,
                                 "+[VornaWWWConnectionDelegate newRequestForHTTPMethod:url:headers:]: You MUST "
                                 "implement VornaWWWRequestProvider protocol");
        gRememberedProvider = found->second;
    }
    return gRememberedProvider->allocRequestForHTTPMethod(method, url, headers);
}

HostHttpRequest VornaWWWRequestDefaultProvider::allocRequestForHTTPMethod(const std::string& method,
                                                                          const std::string& url,
                                                                          const HostHttpHeaders& headers)
{
    HostHttpRequest request;
    request.url = url;
    request.method = method;
    // Names are compared without regard to case. A repeated name keeps the place and spelling of
    // its first field and takes the value of the last: "Accept: a" followed by "accept: b" leaves
    // the single field "Accept: b".
    for (const HostHttpHeader& header : headers)
    {
        bool replaced = false;
        for (HostHttpHeader& existing : request.headers)
            if (strcasecmp(existing.name.c_str(), header.name.c_str()) == 0)
            {
                existing.value = header.value;
                replaced = true;
            }
        if (!replaced)
            request.headers.push_back(header);
    }
    return request;
}

VornaWWWConnectionDelegate::~VornaWWWConnectionDelegate() { cleanup(); }

bool VornaWWWConnectionDelegate::initWithURL(const std::string& url, void* udata)
{
    const HostURLParts parts = HostParseURL(url);
    _validURL = parts.valid;
    // Credentials are taken out here, so url(), and with it WWWConnectionGetURL, returns the
    // address without them.
    _url = parts.valid && parts.hasUser ? extractUserPassFromUrl(url) : url;
    _udata = udata;
    return parts.valid;
}

std::string VornaWWWConnectionDelegate::extractUserPassFromUrl(const std::string& url)
{
    const HostURLParts parts = HostParseURL(url);
    _hasUser = parts.hasUser;
    _user = parts.user;
    _password = parts.password;
    return HostURLWithoutCredentials(parts);
}

void VornaWWWConnectionDelegate::cleanup()
{
    // The connection goes first, so that nothing can append to the buffer once it has been
    // emptied.
    _connection.reset();
    _hasResponseHeader = false;
    _responseHeader.clear();
    std::lock_guard<std::recursive_mutex> lock(_dataLock);
    // Swapping with an empty vector gives the memory back; clear() would keep the capacity.
    std::vector<uint8_t>().swap(_data);
    _hasData = false;
}

void VornaWWWConnectionDelegate::start(HostHttpRequest request)
{
    if (!_validURL)
        request.url = std::string(); // fails with "unsupported URL" without parsing anything else
    // A credential is answered only with a complete user and password.
    if (_hasUser && !_user.empty() && !_password.empty())
    {
        request.user = _user;
        request.password = _password;
    }
    request.idleTimeoutSeconds = WWWConnectionIdleTimeoutSeconds;
    request.extraTrustedRootsFile = trustedRootsFile();
    // The connection calls back into this object, which also owns it, so the delegate must not be
    // destroyed without ending the connection; cleanup() does that.
    _connection = HostHttpConnection::Start(request, this);
}

void VornaWWWConnectionDelegate::HttpDidReceiveResponse(HostHttpConnection& connection,
                                                        const HostHttpResponse& response)
{
    // A reply that is not HTTP counts as 200, with no header text and an announced length of 0.
    _status = 200;
    if (response.isHTTP)
    {
        std::string header;
        header.reserve(1024);
        for (const HostHttpHeader& field : response.headers)
            header += field.name + ": " + field.value + "\n";
        _responseHeader = header;
        _hasResponseHeader = true;
        _status = response.status;
        // A missing or negative length is stored as 0, which leaves the buffer's growth uncapped.
        _estimatedLength = response.expectedLength > 0 ? (uint64_t)response.expectedLength : 0;
        // One unsigned comparison covers both ends of 200 to 299: 404 gives 204 and is refused,
        // while 199 gives -1, which wraps to a huge number and is refused too. The owner hears of
        // the failure first and then still receives the response with its headers.
        if ((unsigned)(_status - 200) >= 100u)
        {
            WWWOwnerResponseFailed(_udata, _status, HostHttpStatusText(_status).c_str());
            connection.Cancel();
        }
    }
    WWWOwnerResponseReceived(_udata, (uint32_t)_estimatedLength,
                             _hasResponseHeader ? _responseHeader.c_str() : nullptr);
}

void VornaWWWConnectionDelegate::HttpDidReceiveData(HostHttpConnection& connection, const uint8_t* bytes, size_t length)
{
    {
        std::lock_guard<std::recursive_mutex> lock(_dataLock);
        _hasData = true;
        // The buffer grows with the data that arrived, never ahead of it by what the server announced
        // (a reply may announce gigabytes and send nothing), doubling up to the announced length.
        const size_t needed = _data.size() + length;
        if (needed > _data.capacity())
        {
            // With 5000 bytes announced, a first chunk of 300 reserves 1024. At a capacity of
            // 4096, a need of 4200 doubles to 8192 and is cut to 5000. Once more arrives than was
            // announced, the cap no longer applies.
            size_t grown = std::max(needed, std::max<size_t>(1024, 2 * _data.capacity()));
            if (_estimatedLength >= needed)
                grown = (size_t)std::min<uint64_t>(grown, _estimatedLength);
            _data.reserve(grown);
        }
        _data.insert(_data.end(), bytes, bytes + length);
    }
    // Called after the lock's block has closed, so a reader on another thread is not held up while
    // the owner handles the news. The owner gets the total so far, not the size of this chunk.
    WWWOwnerDataReceived(_udata, (int32_t)_data.size(), (int32_t)_estimatedLength);
    if (shouldAbort)
        connection.Cancel();
}

// Bytes received before the failure stay readable until cleanup().
void VornaWWWConnectionDelegate::HttpDidFail(HostHttpConnection&, const std::string& description)
{
    WWWOwnerFailed(_udata, description.c_str());
}

void VornaWWWConnectionDelegate::HttpDidFinish(HostHttpConnection&) { WWWOwnerFinished(_udata); }

void VornaWWWConnectionDelegate::HttpDidSendBodyData(HostHttpConnection&, uint64_t totalWritten, uint64_t totalExpected)
{
    WWWOwnerBodySent(_udata, (uint32_t)totalWritten, (uint32_t)totalExpected);
}

VornaWWWConnectionDelegate* WWWConnectionStartGet(void* owner, const HostDictionary& headers, const char* url)
{
    return StartTransfer(owner, headers, url, "GET", nullptr, 0);
}

VornaWWWConnectionDelegate* WWWConnectionStartPost(void* owner, const HostDictionary& headers, const char* url,
                                                   const void* body, uint32_t length)
{
    // Its address stands in for a null body, so that an empty POST still sends "Content-Length:
    // 0"; a GET passes null and gets no such field.
    static const uint8_t kEmpty = 0;
    return StartTransfer(owner, headers, url, "POST", body != nullptr ? body : &kEmpty, length);
}

void WWWConnectionDestroy(VornaWWWConnectionDelegate* delegate)
{
    if (delegate == nullptr)
        return;
    // Done before the delete so that the connection ends while a subclass object is still whole.
    // The destructor runs cleanup() again and finds nothing left to release.
    delegate->cleanup();
    delete delegate;
}

// Null until the first chunk arrives. A later chunk may move the buffer, so a reader on another
// thread must hold the data lock from this call until it has finished with the bytes.
const void* WWWConnectionGetBytes(VornaWWWConnectionDelegate* delegate)
{
    const std::vector<uint8_t>* data = delegate->data();
    return data != nullptr ? data->data() : nullptr;
}

uint32_t WWWConnectionGetLength(VornaWWWConnectionDelegate* delegate)
{
    const std::vector<uint8_t>* data = delegate->data();
    return data != nullptr ? (uint32_t)data->size() : 0;
}

const char* WWWConnectionGetURL(VornaWWWConnectionDelegate* delegate) { return delegate->url().c_str(); }

// Only sets a flag, which is tested after the next chunk has been stored and reported.
// WWWConnectionDestroy is the call that ends a transfer at once.
void WWWConnectionRequestAbort(VornaWWWConnectionDelegate* delegate) { delegate->shouldAbort = true; }

void WWWConnectionLockData(VornaWWWConnectionDelegate* delegate) { delegate->lockData(); }

void WWWConnectionUnlockData(VornaWWWConnectionDelegate* delegate) { delegate->unlockData(); }

namespace
{
// The pointer must have become void* from exactly this type, as the table's two start entries
// ensure through their return conversion.
VornaWWWConnectionDelegate* AsDelegate(void* connection)
{
    return static_cast<VornaWWWConnectionDelegate*>(connection);
}

// Entries are matched to the table's members by position, so their order must follow the
// declaration of WWWConnectionServices. The last entry takes no connection: it polls the
// platform's connections, which is what makes the callbacks above run.
const WWWConnectionServices kWWWConnectionServices = {
    [](void* owner, const WWWHeaderMap& headers, const char* url) -> void*
    { return WWWConnectionStartGet(owner, headers, url); },
    [](void* owner, const WWWHeaderMap& headers, const char* url, const void* body, uint32_t length) -> void*
    { return WWWConnectionStartPost(owner, headers, url, body, length); },
    [](void* connection) { WWWConnectionDestroy(AsDelegate(connection)); },
    [](void* connection) { return WWWConnectionGetBytes(AsDelegate(connection)); },
    [](void* connection) { return WWWConnectionGetLength(AsDelegate(connection)); },
    [](void* connection) { return WWWConnectionGetURL(AsDelegate(connection)); },
    [](void* connection) { WWWConnectionRequestAbort(AsDelegate(connection)); },
    [](void* connection) { WWWConnectionLockData(AsDelegate(connection)); },
    [](void* connection) { WWWConnectionUnlockData(AsDelegate(connection)); },
    [](double maxWaitSeconds) { HostHttpPoll(maxWaitSeconds); },
};
} // namespace

// The table is passed by address and has static storage, so it stays valid for the whole run.
void InstallWWWConnectionServices() { InstallWWWConnectionServicesTable(&kWWWConnectionServices); }
