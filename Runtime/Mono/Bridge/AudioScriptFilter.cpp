// Script audio filters: a script component whose class has "OnAudioFilterRead" gets a filter of the audio
// module once a source or listener on its active game object asks for it; each block the kit mixes through
// the filter's unit is copied into a float array, handed to the script with the channel count, and copied
// back unless the script raised. The unit is bypassed while the component is disabled or its game object
// inactive (the component's manager registration switches it). The filter goes when its script component
// is destroyed. Main thread,
// except the block processing, which runs on the kit's mixer thread attached to the scripting runtime.
#include "Runtime/Mono/Bridge/AudioScriptFilter.h"

#include <algorithm>
#include <memory>
#include <unordered_map>

#include "Runtime/Audio/AudioCustomFilter.h"
#include "Runtime/Audio/AudioServices.h"
#include "Runtime/BaseClasses/Object.h"
#include "Runtime/GameObjects/GameObject.h"
#include "Runtime/Mono/Bridge/MonoBehaviour.h"
#include "Runtime/Mono/Bridge/MonoScriptCache.h"
#include "Runtime/Mono/Bridge/ScriptingInvocation.h"
#include "Runtime/BaseClasses/ScriptingBridge.h"
#include "Runtime/Mono/ScriptingThreadAttachment.h"
#include "libzentu/vm/Api.h"
#include "libzentu/vm/Object.h"

using zentu::vm::ManagedArray;

namespace
{

// The one float array the filters share, re-made when a block of another length comes (mixer thread; the
// kit mixes one block at a time). Held through a GC handle.
class FilterArrayCache
{
public:
    ManagedArray* Get(int length)
    {
        if (m_Handle != 0 && m_Length == length)
            return reinterpret_cast<ManagedArray*>(zentu::vm::ZentuApiGcHandleGetTarget(m_Handle));
        if (m_Handle != 0)
            zentu::vm::ZentuApiGcHandleFree(m_Handle);
        ManagedArray* array = zentu::vm::ZentuArrayNewFromElementClass(FloatClass(), length);
        m_Handle = zentu::vm::ZentuApiGcHandleNew(reinterpret_cast<zentu::vm::ManagedObject*>(array), false);
        m_Length = length;
        return array;
    }

private:
    static zentu::vm::ManagedClass* FloatClass()
    {
        static zentu::vm::ManagedClass* const single =
            zentu::vm::ZentuApiClassFromName(zentu::vm::ZentuApiGetCorlibImage(), "System", "Single");
        return single;
    }
    uint32_t m_Handle = 0;
    int m_Length = -1;
};
FilterArrayCache& FilterArrays()
{
    static FilterArrayCache cache;
    return cache;
}

class ScriptFilterClient final : public AudioScriptFilterClient
{
public:
    explicit ScriptFilterClient(MonoBehaviour& behaviour) : m_Behaviour(behaviour), m_Domain(ScriptingDomainGet()) {}
    ~ScriptFilterClient() = default;

    bool IsHeard() const override { return m_Behaviour.IsAddedToManager(); }
    bool ProcessSamples(const float* in, float* out, int count, int channels) override
    {
        ScopedThreadAttach attach(m_Domain);
        if (!attach.IsAttached() && !Thread::CurrentThreadIsMainThread())
            return false;
        ScriptingObjectPtr instance = m_Behaviour.GetInstance();
        const ScriptingMethod method = m_Behaviour.GetMethod(kScriptAudioFilterRead);
        if (instance == nullptr || method.IsNull())
            return false;
        ManagedArray* array = FilterArrays().Get(count);
        auto* samples = static_cast<float*>(zentu::vm::ZentuArrayGetElementAddress(array, sizeof(float), 0));
        std::copy(in, in + count, samples);
        ScriptingInvocation invocation(method);
        invocation.object = instance;
        invocation.objectInstanceIDContextForException = m_Behaviour.GetInstanceID();
        invocation.arguments.AddArray(array);
        invocation.arguments.AddInt(channels);
        ScriptingObjectPtr exception = nullptr;
        invocation.Invoke(&exception);
        if (exception != nullptr)
            return false;
        std::copy(samples, samples + count, out);
        return true;
    }

private:
    MonoBehaviour& m_Behaviour;
    ScriptingDomain* m_Domain;
};

struct ScriptFilter
{
    std::unique_ptr<ScriptFilterClient> client;
    std::unique_ptr<AudioCustomFilter> filter;
};
// The filters of live script components (main thread).
std::unordered_map<const MonoBehaviour*, ScriptFilter>& Filters()
{
    static std::unordered_map<const MonoBehaviour*, ScriptFilter> filters;
    return filters;
}

void ScriptComponentEvent(void*, Object* object, int eventKind)
{
    if (eventKind != kObjectEventWillDestroy)
        return;
    auto found = Filters().find(static_cast<MonoBehaviour*>(object));
    if (found == Filters().end())
        return;
    // The filter (and its unit, which the kit stops using) before the client it calls.
    found->second.filter.reset();
    Filters().erase(found);
}

AudioCustomFilter* LookUpScriptFilter(Component& component, bool create)
{
    auto& behaviour = static_cast<MonoBehaviour&>(component);
    auto found = Filters().find(&behaviour);
    if (found != Filters().end())
        return found->second.filter.get();
    AudioModule* audio = GetAudioModule();
    GameObject* gameObject = behaviour.GetGameObjectPtr();
    if (!create || audio == nullptr || behaviour.GetMethod(kScriptAudioFilterRead).IsNull() || gameObject == nullptr ||
        !gameObject->IsActive())
        return nullptr;
    ScriptFilter entry;
    entry.client = std::make_unique<ScriptFilterClient>(behaviour);
    entry.filter.reset(audio->CreateCustomFilter(*entry.client));
    if (entry.filter == nullptr)
        return nullptr;
    // Made in bypass unless the component is enabled on an active game object; from now on its coming
    // and going switches the bypass (SetScriptAudioFilterBypass).
    behaviour.AddEventCallback(&ScriptComponentEvent, nullptr);
    AudioCustomFilter* filter = entry.filter.get();
    Filters().emplace(&behaviour, std::move(entry));
    return filter;
}

} // namespace

void InstallScriptAudioFilters() { SetScriptFilterLookup(&LookUpScriptFilter); }

void SetScriptAudioFilterBypass(const MonoBehaviour& behaviour, bool bypass)
{
    auto found = Filters().find(&behaviour);
    AudioModule* audio = GetAudioModule();
    if (found == Filters().end() || found->second.filter == nullptr || audio == nullptr)
        return;
    if (FMOD::DSP* unit = audio->GetCustomFilterDSP(found->second.filter.get()))
        audio->SetCustomFilterBypass(unit, bypass);
}
