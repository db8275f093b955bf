// The download object the engine's web requests are (reference counted; the network module provides it).
// What other modules read of one: its URL, whether it is done, its progress, and the bytes received so far
// under its partial-data lock. The audio clip that streams from a download sets and clears a back pointer.
// Reads of the received bytes may come from any thread between LockPartialData and UnlockPartialData;
// everything else is main thread only.
#pragma once

#include <cstddef>
#include <cstdint>
#include <string>

class AudioClip;

class WWW
{
public:
    virtual const std::string& GetUrl() const = 0;
    virtual bool IsDone() const = 0;
    // 0 to 1: 1 when done, 0 while the expected length is not known.
    virtual float GetProgress() const = 0;
    virtual void Retain() = 0;
    // Drops a reference; the last one deletes the download.
    virtual void Release() = 0;
    virtual void LockPartialData() = 0;
    virtual void UnlockPartialData() = 0;
    // The bytes received so far; valid under the partial-data lock.
    virtual const uint8_t* GetPartialData() const = 0;
    virtual size_t GetPartialSize() const = 0;

    AudioClip* GetAudioClip() const { return m_AudioClip; }
    void SetAudioClip(AudioClip* clip) { m_AudioClip = clip; }

protected:
    virtual ~WWW() = default;

private:
    AudioClip* m_AudioClip = nullptr; // the clip streaming from this download, or null
};
