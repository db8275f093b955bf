// WWW: the engine's reference-counted download object (one GET, or POST with a body), with its bytes,
// progress, time left, error text and response headers; a download whose bytes are a web archive also
// feeds them, as they arrive, into a WebArchiveStream. iPhoneWWW is the implementation over the shell's
// HTTP connection bridge (Classes/Vorna/WWWConnectionServices.h). Main thread, except Retain and Release.
#pragma once

#include <atomic>
#include <cstdint>
#include <map>
#include <string>

class Object;
class WebArchiveStream;

using WWWHeaders = std::map<std::string, std::string>;

class WWW
{
public:
    WWW(const WWW&) = delete;
    WWW& operator=(const WWW&) = delete;

    // A new download with one reference. A null body or a length of 0 or less makes it a GET. URLs that
    // begin with "http" get the header "X-Vorna-Version" (replacing the caller's).
    static WWW* Create(const char* url, const void* body, int32_t length, const WWWHeaders& headers, bool cached,
                       int32_t version, uint32_t checksum);

    // Atomic; any thread. The last Release deletes the download.
    void Retain();
    void Release();
    int32_t GetReferenceCount() const { return m_ReferenceCount.load(); }

    virtual const uint8_t* GetData() = 0;
    virtual const uint8_t* GetPartialData() = 0;
    virtual int32_t GetSize() = 0;
    virtual int32_t GetPartialSize() = 0;
    virtual double GetETA() = 0;
    virtual void BeginPartialRead() = 0;
    virtual void EndPartialRead() = 0;
    virtual void Cancel() = 0;
    virtual float GetProgress() = 0;
    virtual float GetUploadProgress() = 0;
    // Null when there is no error.
    virtual const char* GetError();
    virtual void SetError(const std::string& error);
    virtual const char* GetUrl() = 0;
    virtual std::string GetResponseHeaders();
    virtual bool IsFinished() = 0;
    virtual bool WaitForStream() = 0;
    virtual int GetAccessPolicy() { return 1; }
    // 1 a web download, 2 a cached one.
    virtual int GetKind() = 0;
    virtual WebArchiveStream* GetStream() { return m_Stream; }
    virtual bool UsesCache();
    virtual void SetThreadPriority(int priority);
    virtual ~WWW();
    virtual bool IsTransferDone() = 0;

    // With a web-archive stream, whether it is done; otherwise whether the transfer is.
    bool IsDone();
    // The total length the web-archive header announces once parsed, else 0.
    uint32_t GetStreamExpectedLength();

    using DoneCallback = void (*)(Object* object, void* userData);
    using CleanupCallback = void (*)(void* userData);
    // Calls `callback` (object, user data) once the download is done, from the delayed calls of the frames
    // after this one, then `cleanup` (user data) when the call is removed. Holds a reference meanwhile.
    static void CallWhenDone(WWW* download, DoneCallback callback, Object* object, void* userData,
                             CleanupCallback cleanup);

protected:
    WWW(bool cached, int32_t version, uint32_t checksum);
    // Recognises a web archive at the start of the data and feeds its stream the bytes not yet fed.
    void FeedWebStream(bool final);

    WebArchiveStream* m_Stream = nullptr;
    bool m_HeaderJudged = false;
    int32_t m_BytesFed = 0;
    std::string m_Error;
    bool m_Cached;
    int32_t m_Version;
    uint32_t m_Checksum;
    int32_t m_ThreadPriority = 2;
    std::string m_HeaderText;
    std::atomic<int32_t> m_ReferenceCount{1};
};

// Seconds left: the bytes still expected over the rate so far, counting at least 0.1 s since the start.
double ComputeDownloadETA(int32_t received, int32_t expected, double startTime);

class iPhoneWWW : public WWW
{
public:
    iPhoneWWW(const char* url, const void* body, int32_t length, const WWWHeaders& headers, bool cached,
              int32_t version, uint32_t checksum);
    ~iPhoneWWW() override;

    const uint8_t* GetData() override;
    const uint8_t* GetPartialData() override { return GetData(); }
    int32_t GetSize() override;
    int32_t GetPartialSize() override { return GetSize(); }
    double GetETA() override { return m_Done ? 0.0 : m_EstimatedTimeLeft; }
    void BeginPartialRead() override {}
    void EndPartialRead() override {}
    void Cancel() override;
    float GetProgress() override;
    float GetUploadProgress() override { return m_ResponseReceived ? 1.0f : (float)m_UploadProgress; }
    const char* GetError() override;
    const char* GetUrl() override;
    std::string GetResponseHeaders() override { return m_ResponseHeaders; }
    bool IsFinished() override { return m_Done; }
    bool WaitForStream() override;
    int GetKind() override { return 1; }
    bool IsTransferDone() override { return m_Done; }
    virtual void FeedWebStream(bool final) { WWW::FeedWebStream(final); }
    virtual uint32_t GetExpectedLength();

    // The bridge's calls (Runtime/Network/WWWOwnerCallbacks.h).
    void OnResponseFailed(int status, const char* reason);
    void OnResponseReceived(uint32_t expectedLength, const char* headers);
    void OnDataReceived(int32_t received, int32_t expected);
    void OnFailed(const char* error);
    void OnFinished();
    void OnBodySent(uint32_t written, uint32_t expected);

private:
    // Owned; destroyed with the download.
    void* m_Delegate = nullptr;
    std::string m_ResponseHeaders;
    std::string m_OwnError;
    double m_StartTime = 0.0;
    double m_EstimatedTimeLeft = 0.0;
    double m_UploadProgress = 0.0;
    uint64_t m_ExpectedLength = 0;
    bool m_Done = false;
    bool m_ResponseReceived = false;
    bool m_Cancelled = false;
};

// The error text of a cancelled download.
inline constexpr const char kWWWCancelledError[] = "cancelled";
