// The registries through which the audio manager drives listeners, sources and reverb zones: intrusive
// doubly linked lists whose nodes the members embed (linking never allocates), and the interfaces the
// members implement for the manager's frame update, pause, start queue, shutdown and reload. Main thread only.
//
// Rules kept: new members go at the front, visits run from the oldest; the start queue takes a positive value as a
// time on the mixer clock plus the paused time, a negative one as a delay from now; pause moves playing sources to
// the paused registry, resume shifts their scheduled starts and ends by the paused span.
#pragma once

#include <cstdint>

namespace FMOD
{
class Channel;
}
class AudioClip;

// A link of one registry; `owner` is the member that embeds it.
template <class T>
struct AudioListNode
{
    AudioListNode* next = nullptr;
    AudioListNode* prev = nullptr;
    T* owner = nullptr;
    bool IsInList() const { return next != nullptr; }
    void RemoveFromList()
    {
        if (next == nullptr)
            return;
        prev->next = next;
        next->prev = prev;
        next = prev = nullptr;
    }
    ~AudioListNode() { RemoveFromList(); }
};

// A registry: new members go to the front; ForEach visits the oldest first. The visit reads the next
// member before calling, so a member may unlink itself from inside the call.
template <class T>
class AudioList
{
public:
    AudioList() { m_Root.next = m_Root.prev = &m_Root; }
    ~AudioList() { Clear(); }
    AudioList(const AudioList&) = delete;
    AudioList& operator=(const AudioList&) = delete;

    bool Contains(const AudioListNode<T>& node) const
    {
        for (const AudioListNode<T>* n = m_Root.next; n != &m_Root; n = n->next)
            if (n == &node)
                return true;
        return false;
    }
    // Unlinks the node from wherever it is, then links it at the front; nothing when it is here already.
    void PushFront(AudioListNode<T>& node)
    {
        if (Contains(node))
            return;
        node.RemoveFromList();
        node.next = m_Root.next;
        node.prev = &m_Root;
        m_Root.next->prev = &node;
        m_Root.next = &node;
    }
    bool IsEmpty() const { return m_Root.next == &m_Root; }
    // The newest member, or null.
    T* Front() const { return IsEmpty() ? nullptr : m_Root.next->owner; }
    template <class F>
    void ForEach(F&& f)
    {
        for (AudioListNode<T>* n = m_Root.prev; n != &m_Root;)
        {
            AudioListNode<T>* older = n->prev;
            f(*n->owner);
            n = older;
        }
    }
    int Count() const
    {
        int count = 0;
        for (const AudioListNode<T>* n = m_Root.next; n != &m_Root; n = n->next)
            ++count;
        return count;
    }
    void Clear()
    {
        while (!IsEmpty())
            m_Root.next->RemoveFromList();
    }

private:
    AudioListNode<T> m_Root;
};

// What the manager asks of a listener.
class AudioListenerBase
{
public:
    AudioListenerBase() { m_ListenerNode.owner = this; }
    virtual ~AudioListenerBase() = default;
    virtual void Update() = 0;
    virtual void FixedUpdate() = 0;
    // After an audio reset: puts the filters of its game object into the "FX_IgnoreVol" group again.
    virtual void ApplyFilters() = 0;

    AudioListNode<AudioListenerBase> m_ListenerNode;
};

// What the manager asks of a source. A channel's user data holds the source's AudioSourceBase pointer.
class AudioSourceBase
{
public:
    AudioSourceBase()
    {
        m_Node.owner = this;
        m_ScheduledNode.owner = this;
    }
    virtual ~AudioSourceBase() = default;
    virtual void Update() = 0;
    virtual void FixedUpdate() = 0;
    // The main channel, or null.
    virtual FMOD::Channel* GetMainChannel() const = 0;
    virtual bool IsPlaying() const = 0;
    virtual void Pause() = 0;
    virtual void PauseOneShots() = 0;
    virtual void ResumeOneShots() = 0;
    // Resumes a paused channel (delay in seconds; the manager passes 0).
    virtual void Play(double delay) = 0;
    // True when a start or end is scheduled on the mixer clock.
    virtual bool HasScheduledStartOrEnd() const = 0;
    // Moves the scheduled start and end later by `ticks` of the mixer clock.
    virtual void ShiftScheduledDelays(uint64_t ticks) = 0;
    // The gain of the source's distance attenuation at `distance`, in [0, 1].
    virtual float GetRolloffGain(float distance) const = 0;
    // The clip hands the channel to another playback: the source forgets it.
    virtual void ChannelEnded(FMOD::Channel* channel) = 0;
    // Audio shutdown: releases the channels and filter units of the source.
    virtual void ReleaseAudioObjects() = 0;

    // One overlapping playback started beside the main channel; its channel's user data is the record's
    // address with bit 0 set.
    struct OneShot
    {
        FMOD::Channel* channel = nullptr;
        AudioClip* clip = nullptr;
        float volumeScale = 1.0f;
        AudioSourceBase* source = nullptr;
    };

    // The source of `channel`'s user data (a source, or a one-shot record tagged with bit 0), or null.
    static AudioSourceBase* FromChannel(FMOD::Channel* channel);

    bool m_UserPaused = false;
    bool m_IgnoreListenerPause = false;
    bool m_HasStartDelay = false;
    // In the playing or paused registry (or neither).
    AudioListNode<AudioSourceBase> m_Node;
    // In the start queue, with its start value (seconds: > 0 a time on the mixer clock, < 0 a delay from now).
    AudioListNode<AudioSourceBase> m_ScheduledNode;
    double m_ScheduledStart = 0.0;
};

// What the manager asks of a reverb zone.
class AudioReverbZoneBase
{
public:
    AudioReverbZoneBase() { m_ZoneNode.owner = this; }
    virtual ~AudioReverbZoneBase() = default;
    virtual void Update() = 0;
    // After an audio reset: makes its reverb again.
    virtual void CreateReverb() = 0;
    // Audio shutdown.
    virtual void ReleaseReverb() = 0;

    AudioListNode<AudioReverbZoneBase> m_ZoneNode;
};
