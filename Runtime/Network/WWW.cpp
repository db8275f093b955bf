// The download object and its implementation over the shell's HTTP connection bridge.
//
// Rules kept: `iPhoneWWW::Cancel` ends the download at once (done, error "cancelled", a web-archive stream told the
// data are final), so a coroutine waiting for it never waits forever; later calls from the bridge are ignored. The
// base answers the operations every download kind implements, so a download that only hands over bytes overrides the
// ten consumers read; the partial-data lock is real (audio reads on the kit's thread while the bridge appends). The
// web-archive stream is allocated on the ordinary heap (it deletes itself on its last release). `CallWhenDone`
// without an object schedules for instance id 0, which the delayed-call manager drops as a destroyed object's record
// (its clean-up still runs); script callers always name their component.
#include "Runtime/Network/WWW.h"

#include <chrono>
#include <cstdio>
#include <thread>

#include "Runtime/Network/WWWConnectionServices.h"
#include "Platform/Host/SystemInfo.h"
#include "Runtime/BaseClasses/Object.h"
#include "Runtime/GameCode/DelayedCallManager.h"
#include "Runtime/Network/WWWOwnerCallbacks.h"
#include "Runtime/WebArchive/WebArchiveFormat.h"
#include "Runtime/WebArchive/WebArchiveStream.h"

namespace
{
// Runs a download through the connection bridge and, when its first bytes turn out to be a
// web-archive header, passes the bytes on to a stream. The bridge calls the WWWOwner functions at
// the end, which forward to the iPhoneWWW given at the start; these record state and call
// FeedWebStream as data grow. From the moment a stream exists it decides whether the download is
// done. Coroutine waits are records polled by the delayed-call manager, each holding a reference
// to its download.
constexpr const char kEngineVersion[] = "4.7.0f1";
}

// ---- WWW ----

WWW::WWW(bool cached, int32_t version, uint32_t checksum) : m_Cached(cached), m_Version(version), m_Checksum(checksum)
{
}

WWW::~WWW()
{
    if (m_Stream != nullptr)
        m_Stream->Release();
}

WWW* WWW::Create(const char* url, const void* body, int32_t length, const WWWHeaders& headers, bool cached,
                 int32_t version, uint32_t checksum)
{
    // The caller's headers are const, so the version header goes into a copy. The prefix test also
    // matches https; addresses of other kinds are sent without the header.
    WWWHeaders copy = headers;
    const std::string text = url != nullptr ? url : "";
    if (text.size() >= 4 && text.compare(0, 4, "http") == 0)
        copy["X-Vorna-Version"] = kEngineVersion;
    return new iPhoneWWW(text.c_str(), body, length, copy, cached, version, checksum);
}

void WWW::Retain() { m_ReferenceCount.fetch_add(1, std::memory_order_seq_cst); }

void WWW::Release()
{
    // fetch_sub returns the count before the subtraction, so 1 means this was the last reference.
    if (m_ReferenceCount.fetch_sub(1, std::memory_order_seq_cst) == 1)
        delete this;
}

const char* WWW::GetError()
{
    if (!m_Error.empty())
        return m_Error.c_str();
    if (m_Stream != nullptr && m_Stream->IsFailed())
    {
        // The text is stored in m_Error so that the returned pointer outlives this call; later
        // calls return it from the first branch.
        m_Error = m_Stream->GetError() + " URL: " + GetUrl();
        return m_Error.c_str();
    }
    return nullptr;
}

void WWW::SetError(const std::string& error) { m_Error = error; }

std::string WWW::GetResponseHeaders() { return m_HeaderText; }

// Before a stream exists this is only what the caller asked for; afterwards the stream's cache
// name decides.
bool WWW::UsesCache() { return m_Stream != nullptr ? !m_Stream->GetCacheName().empty() : m_Cached; }

void WWW::SetThreadPriority(int priority)
{
    // Remembered as well as applied, because the stream may not exist yet; FeedWebStream hands the
    // value over when it creates one.
    m_ThreadPriority = priority;
    if (m_Stream != nullptr)
        m_Stream->GetThread().SetPriority(priority);
}

// With a stream, the end of the transfer is not enough: the stream has to finish its own work too.
bool WWW::IsDone() const { return m_Stream != nullptr ? m_Stream->IsDone() : IsTransferDone(); }

uint32_t WWW::GetStreamExpectedLength()
{
    return m_Stream != nullptr && m_Stream->IsHeaderParsed() ? m_Stream->GetHeader().fileSize : 0;
}

// Works in two steps: until the header is judged, the data are parsed from the first byte on each
// call; once a stream exists, it gets the bytes that are new since the last call. Too little data
// leaves the question open for the next call, while an invalid header settles it and the download
// stays a plain one.
void WWW::FeedWebStream(bool final)
{
    if (!m_HeaderJudged)
    {
        LockPartialData();
        const uint8_t* data = GetPartialData();
        const int32_t size = (int32_t)GetPartialSize();
        WebArchiveHeader header;
        const int result = data != nullptr && size > 0 ? ParseWebArchiveHeader(header, data, data + size)
                                                       : kWebArchiveHeaderNeedMoreData;
        UnlockPartialData();
        if (result == kWebArchiveHeaderInvalid)
            m_HeaderJudged = true;
        else if (result == kWebArchiveHeaderComplete)
        {
            // The stream deletes itself on its last release, so it comes from the ordinary heap.
            m_Stream = m_Cached ? new WebArchiveStream(GetUrl(), m_Version, m_Checksum)
                                : new WebArchiveStream(std::string(), 0, m_Checksum);
            m_Stream->GetThread().SetPriority(m_ThreadPriority);
            // This reference is the one the destructor gives back.
            m_Stream->Retain();
            m_HeaderJudged = true;
        }
    }
    if (m_Stream != nullptr)
    {
        // The lock was released in between, so size and pointer are read again; the bridge may
        // have appended data since.
        LockPartialData();
        const int32_t size = (int32_t)GetPartialSize();
        const uint8_t* data = GetPartialData();
        // With 1000 bytes fed and 1500 present, the stream gets 500 bytes from offset 1000. The
        // final call goes through even with nothing new, since it tells the stream that the data
        // end.
        if (size > m_BytesFed || final)
            m_Stream->Feed(data != nullptr ? data + m_BytesFed : nullptr, (size_t)(size - m_BytesFed), final);
        m_BytesFed = size;
        UnlockPartialData();
    }
}

namespace
{
// One pending wait. It owns a reference to the download and is deleted by CleanupDownloadRecord.
struct CallWhenDoneRecord
{
    WWW* download;
    WWW::DoneCallback callback;
    int32_t instanceID;
    void* userData;
    WWW::CleanupCallback cleanup;
};

// Picks out a single record, as several waits of one object share both the instance id and the
// poll function.
bool IsRecord(void* userData, void* argument) { return userData == argument; }

void PollDownload(Object* object, void* userData)
{
    auto* record = static_cast<CallWhenDoneRecord*>(userData);
    if (!record->download->IsDone())
        return;
    record->callback(object, record->userData);
    // The clean-up deletes the record, so nothing may read it after this call.
    GetDelayedCallManager().Cancel(record->instanceID, &PollDownload, &IsRecord, record);
}

void CleanupDownloadRecord(void* userData)
{
    auto* record = static_cast<CallWhenDoneRecord*>(userData);
    record->download->Release();
    // The caller's own clean-up is optional and has to run before the record that holds its user
    // data is deleted.
    if (record->cleanup != nullptr)
        record->cleanup(record->userData);
    delete record;
}
} // namespace

void WWW::CallWhenDone(WWW* download, DoneCallback callback, Object* object, void* userData, CleanupCallback cleanup)
{
    // Keeps the download alive while the wait is pending, even if the caller releases its own
    // reference.
    download->Retain();
    const int32_t instanceID = object != nullptr ? object->GetInstanceID() : 0;
    auto* record = new CallWhenDoneRecord{download, callback, instanceID, userData, cleanup};
    GetDelayedCallManager().Schedule(&PollDownload, instanceID, record, &CleanupDownloadRecord,
                                     kWaitForNextFrame | kRunDynamicFrameRate, 0.0f, -1.0f);
}

void WWW::RunTransfers(double maxWaitSeconds)
{
    // Find is used here because the bridge may be absent. The sleep then takes the place of the
    // poll, so that a caller's waiting loop does not spin.
    const WWWConnectionServices* bridge = ServiceTable<WWWConnectionServices>::Find();
    if (bridge != nullptr && bridge->PollTransfers != nullptr)
        bridge->PollTransfers(maxWaitSeconds);
    else
        std::this_thread::sleep_for(std::chrono::duration<double>(maxWaitSeconds));
}

void WWW::CancelWaitsFor(int32_t instanceID)
{
    // No matcher is passed, so the call is not limited to one record as it is in PollDownload.
    GetDelayedCallManager().Cancel(instanceID, &PollDownload, nullptr, nullptr);
}

// Divides the bytes still to come by the average rate since the start: 300 of 1200 bytes after 3
// seconds is 100 per second, which leaves 9 seconds.
double ComputeDownloadETA(int32_t received, int32_t expected, double startTime)
{
    int32_t remaining = expected - received;
    // More bytes than expected, or an expected length of 0, would make the remainder negative.
    if (remaining < 0)
        remaining = 0;
    double elapsed = GetMonotonicSeconds() - startTime;
    // Keeps the first moments of a transfer from dividing by an elapsed time of almost zero.
    if (elapsed < 0.1)
        elapsed = 0.1;
    const double rate = (double)received / elapsed;
    return (double)remaining / rate;
}

// ---- iPhoneWWW ----

iPhoneWWW::iPhoneWWW(const char* url, const void* body, int32_t length, const WWWHeaders& headers, bool cached,
                     int32_t version, uint32_t checksum)
    : WWW(cached, version, checksum)
{
    m_StartTime = GetMonotonicSeconds();
    const WWWConnectionServices& bridge = GetWWWConnectionServices();
    if (body != nullptr && length > 0)
        m_Delegate = bridge.StartPost(this, headers, url, body, (uint32_t)length);
    else
        m_Delegate = bridge.StartGet(this, headers, url);
    // Read back from the bridge, which needs the delegate, so this has to follow the start of the
    // request.
    m_Url = bridge.GetURL(m_Delegate);
}

iPhoneWWW::~iPhoneWWW() { GetWWWConnectionServices().Destroy(m_Delegate); }

const uint8_t* iPhoneWWW::GetPartialData() const
{
    return static_cast<const uint8_t*>(GetWWWConnectionServices().GetBytes(m_Delegate));
}

size_t iPhoneWWW::GetPartialSize() const { return GetWWWConnectionServices().GetLength(m_Delegate); }

void iPhoneWWW::LockPartialData() { GetWWWConnectionServices().LockData(m_Delegate); }

void iPhoneWWW::UnlockPartialData() { GetWWWConnectionServices().UnlockData(m_Delegate); }

// Ends the download at once with the error "cancelled" instead of leaving it pending until the transfer
// would have reported something (a cancelled transfer reports nothing more); a stream is told the data end.
void iPhoneWWW::Cancel()
{
    if (m_Done)
        return;
    GetWWWConnectionServices().RequestAbort(m_Delegate);
    // From here on the bridge's callbacks return at once, so a late report cannot replace the
    // error set below.
    m_Cancelled = true;
    m_Done = true;
    m_OwnError = kWWWCancelledError;
    // Only an existing stream is told. Unlike OnFailed and OnFinished, a cancel does not judge the
    // header and so never creates a stream.
    if (m_Stream != nullptr)
        WWW::FeedWebStream(true);
}

float iPhoneWWW::GetProgress() const
{
    // Done counts as complete whatever the outcome, so a failed or cancelled download also reports
    // 1.
    if (m_Done)
        return 1.0f;
    // The length is 0 until the response arrives, or when it gives none.
    if (m_ExpectedLength == 0)
        return 0.0f;
    return (float)GetPartialSize() / (float)m_ExpectedLength;
}

// The transfer's own error comes before one stored in the base or reported by the stream.
const char* iPhoneWWW::GetError() { return !m_OwnError.empty() ? m_OwnError.c_str() : WWW::GetError(); }

bool iPhoneWWW::WaitForStream()
{
    if (m_Stream == nullptr)
        return false;
    m_Stream->WaitAndUpdate();
    return !m_Stream->IsFailed();
}

uint32_t iPhoneWWW::GetExpectedLength()
{
    // When the response gave no length, the file size in the archive header stands in, once it has
    // been parsed.
    return m_ExpectedLength != 0 ? (uint32_t)m_ExpectedLength : GetStreamExpectedLength();
}

void iPhoneWWW::OnResponseFailed(int status, const char* reason)
{
    if (m_Cancelled)
        return;
    m_Done = true;
    // Room for eight characters and the terminator; snprintf cuts anything longer. Status 404 with
    // reason "Not Found" gives "404: Not Found".
    char prefix[9];
    snprintf(prefix, sizeof prefix, "%d: ", status);
    m_OwnError = std::string(prefix) + (reason != nullptr ? reason : "");
}

void iPhoneWWW::OnResponseReceived(uint32_t expectedLength, const char* headers)
{
    if (m_Cancelled)
        return;
    m_ResponseReceived = true;
    m_ExpectedLength = expectedLength;
    if (headers != nullptr)
        m_ResponseHeaders = headers;
}

void iPhoneWWW::OnDataReceived(int32_t received, int32_t expected)
{
    if (m_Cancelled)
        return;
    m_EstimatedTimeLeft = ComputeDownloadETA(received, expected, m_StartTime);
    FeedWebStream(false);
}

void iPhoneWWW::OnFailed(const char* error)
{
    if (m_Cancelled)
        return;
    m_Done = true;
    m_OwnError = error != nullptr ? error : "";
    FeedWebStream(true);
}

void iPhoneWWW::OnFinished()
{
    if (m_Cancelled)
        return;
    m_Done = true;
    // The last bytes may be the ones that complete the header, so this call can create the stream
    // and feed it everything in one go.
    FeedWebStream(true);
}

void iPhoneWWW::OnBodySent(uint32_t written, uint32_t expected)
{
    if (m_Cancelled)
        return;
    // An unknown body length would otherwise divide by zero.
    m_UploadProgress = expected != 0 ? (double)((float)written / (float)expected) : 0.0;
}

// ---- The bridge's calls ----

void WWWOwnerResponseFailed(void* owner, int status, const char* reason)
{
    // The owner is the object that the constructor passed to StartGet or StartPost, so the cast
    // back to iPhoneWWW holds for all six functions.
    static_cast<iPhoneWWW*>(owner)->OnResponseFailed(status, reason);
}
void WWWOwnerResponseReceived(void* owner, uint32_t expectedLength, const char* headers)
{
    static_cast<iPhoneWWW*>(owner)->OnResponseReceived(expectedLength, headers);
}
void WWWOwnerDataReceived(void* owner, int32_t received, int32_t expected)
{
    static_cast<iPhoneWWW*>(owner)->OnDataReceived(received, expected);
}
void WWWOwnerFailed(void* owner, const char* error) { static_cast<iPhoneWWW*>(owner)->OnFailed(error); }
void WWWOwnerFinished(void* owner) { static_cast<iPhoneWWW*>(owner)->OnFinished(); }
void WWWOwnerBodySent(void* owner, uint32_t written, uint32_t expected)
{
    static_cast<iPhoneWWW*>(owner)->OnBodySent(written, expected);
}
