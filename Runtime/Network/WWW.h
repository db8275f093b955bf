// WWW: the engine's reference-counted download object (one GET, or POST with a body), with its bytes,
// progress, time left, error text and response headers; a download whose bytes are a web archive also
// feeds them, as they arrive, into a WebArchiveStream. iPhoneWWW is the implementation over the shell's
// HTTP connection bridge (Runtime/Network/WWWConnectionServices.h). Main thread, except Retain and Release
// and the received bytes under the partial-data lock (any thread).
#pragma once

#include <atomic>
#include <cstddef>
#include <cstdint>
#include <map>
#include <string>

class AudioClip;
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
    virtual void Retain();
    virtual void Release();
    int32_t GetReferenceCount() const { return m_ReferenceCount.load(); }

    // What every download answers, the modules that consume downloads included (audio clips read the bytes
    // received so far from the sound kit's thread, between LockPartialData and UnlockPartialData).
    // The URL is the one sent: without user and password.
    virtual const std::string& GetUrl() const = 0;
    // With a web-archive stream, whether it is done; otherwise whether the transfer is.
    virtual bool IsDone() const;
    // 0 to 1: 1 when done, 0 while the expected length is not known.
    virtual float GetProgress() const = 0;
    virtual void LockPartialData() = 0;
    virtual void UnlockPartialData() = 0;
    // Valid under the partial-data lock.
    virtual const uint8_t* GetPartialData() const = 0;
    virtual size_t GetPartialSize() const = 0;

    // The rest has answers of the base, so a download that only hands over bytes needs no more.
    virtual const uint8_t* GetData() { return GetPartialData(); }
    virtual int32_t GetSize() { return (int32_t)GetPartialSize(); }
    virtual double GetETA() { return 0.0; }
    virtual void Cancel() {}
    virtual float GetUploadProgress() { return 1.0f; }
    // Null when there is no error.
    virtual const char* GetError();
    virtual void SetError(const std::string& error);
    virtual std::string GetResponseHeaders();
    virtual bool IsFinished() { return IsTransferDone(); }
    virtual bool WaitForStream() { return false; }
    virtual int GetAccessPolicy() { return 1; }
    // 1 a web download, 2 a cached one.
    virtual int GetKind() { return 1; }
    virtual WebArchiveStream* GetStream() { return m_Stream; }
    virtual bool UsesCache();
    virtual void SetThreadPriority(int priority);
    virtual bool IsTransferDone() const { return false; }

    // The total length the web-archive header announces once parsed, else 0.
    uint32_t GetStreamExpectedLength();

    using DoneCallback = void (*)(Object* object, void* userData);
    using CleanupCallback = void (*)(void* userData);
    // Calls `callback` (object, user data) once the download is done, from the delayed calls of the frames
    // after this one, then `cleanup` (user data) when the call is removed. Holds a reference meanwhile.
    static void CallWhenDone(WWW* download, DoneCallback callback, Object* object, void* userData,
                             CleanupCallback cleanup);
    // Removes every pending CallWhenDone wait of the object with that instance id, running each clean-up
    // (which also drops the wait's reference on its download); none of their callbacks is called.
    static void CancelWaitsFor(int32_t instanceID);
    // One turn of the HTTP bridge's transfers, waiting up to `maxWaitSeconds` for network activity, for a
    // wait on the main thread that nothing else polls meanwhile; a sleep of that time without a bridge.
    static void RunTransfers(double maxWaitSeconds);

    // The clip streaming from this download, or null; set and cleared by the clip.
    AudioClip* GetAudioClip() const { return m_AudioClip; }
    void SetAudioClip(AudioClip* clip) { m_AudioClip = clip; }

protected:
    WWW() : WWW(false, 0, 0) {}
    WWW(bool cached, int32_t version, uint32_t checksum);
    virtual ~WWW();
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

private:
    AudioClip* m_AudioClip = nullptr;
};

// Seconds left: the bytes still expected over the rate so far, counting at least 0.1 s since the start.
double ComputeDownloadETA(int32_t received, int32_t expected, double startTime);

class iPhoneWWW : public WWW
{
public:
    iPhoneWWW(const char* url, const void* body, int32_t length, const WWWHeaders& headers, bool cached,
              int32_t version, uint32_t checksum);

    const std::string& GetUrl() const override { return m_Url; }
    float GetProgress() const override;
    // The bridge appends received bytes under the same lock.
    void LockPartialData() override;
    void UnlockPartialData() override;
    const uint8_t* GetPartialData() const override;
    size_t GetPartialSize() const override;
    double GetETA() override { return m_Done ? 0.0 : m_EstimatedTimeLeft; }
    void Cancel() override;
    float GetUploadProgress() override { return m_ResponseReceived ? 1.0f : (float)m_UploadProgress; }
    const char* GetError() override;
    std::string GetResponseHeaders() override { return m_ResponseHeaders; }
    bool IsFinished() override { return m_Done; }
    bool WaitForStream() override;
    int GetKind() override { return 1; }
    bool IsTransferDone() const override { return m_Done; }
    virtual void FeedWebStream(bool final) { WWW::FeedWebStream(final); }
    virtual uint32_t GetExpectedLength();

    // The bridge's calls (Runtime/Network/WWWOwnerCallbacks.h).
    void OnResponseFailed(int status, const char* reason);
    void OnResponseReceived(uint32_t expectedLength, const char* headers);
    void OnDataReceived(int32_t received, int32_t expected);
    void OnFailed(const char* error);
    void OnFinished();
    void OnBodySent(uint32_t written, uint32_t expected);

protected:
    ~iPhoneWWW() override;

private:
    // Owned; destroyed with the download.
    void* m_Delegate = nullptr;
    std::string m_Url;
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
