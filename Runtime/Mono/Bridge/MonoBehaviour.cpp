// The script component: its script and managed instance, its transfer and its life cycle (Awake, OnEnable,
// the deferred Start, the per-frame messages, OnDisable and OnDestroy).
#include "Runtime/Mono/Bridge/MonoBehaviour.h"

#include <cstring>
#include <vector>

#include "Runtime/BaseClasses/ClassRegistration.h"
#include "Runtime/Camera/Camera.h"
#include "Runtime/Core/WordFormatting.h"
#include "Runtime/GameCode/DelayedCallManager.h"
#include "Runtime/GameObjects/GameObject.h"
#include "Runtime/GameObjects/MessageHandler.h"
#include "Runtime/GameObjects/MessageIdentifier.h"
#include "Runtime/IMGUI/GUIManager.h"
#include "Runtime/IMGUI/GUIState.h"
#include "Runtime/Log/Log.h"
#include "Runtime/Managers/GameManager.h"
#include "Runtime/Mono/Bridge/AudioScriptFilter.h"
#include "Runtime/Mono/Bridge/Coroutine.h"
#include "Runtime/Mono/Bridge/ResourceQueries.h"
#include "Runtime/Mono/Bridge/ManagedWrappers.h"
#include "Runtime/Mono/Bridge/MonoBehaviourPropertyBinding.h"
#include "Runtime/Mono/Bridge/MonoManager.h"
#include "Runtime/Mono/Bridge/MonoScript.h"
#include "Runtime/Mono/Bridge/MonoScriptCache.h"
#include "Runtime/Mono/Bridge/ScriptingInvocation.h"
#include "Runtime/Mono/CommonScriptingClasses.h"
#include "Runtime/BaseClasses/ScriptingBridge.h"
#include "libzentu/vm/Api.h"
#include "libzentu/vm/Field.h"
#include "libzentu/vm/Invoke.h"
#include "libzentu/vm/MetadataCache.h"
#include "libzentu/vm/Object.h"

using namespace zentu::vm;

namespace
{

// AddToManager hands this mask to Schedule with the deferred Start, so a fixed, a dynamic or a
// start-up frame may run it, whichever comes first.
constexpr int kDelayedStartModes = kRunFixedFrameRate | kRunDynamicFrameRate | kRunStartupFrame;

// Whether the method carries an attribute of that class (null: no).
bool ScriptingMethodHasAttribute(const ScriptingMethod& method, ScriptingClassRecord attributeClass)
{
    // An attribute index of 0 is taken as "no attributes" and ends the question before the
    // metadata is asked.
    if (method.IsNull() || attributeClass == nullptr || method.method->customAttributeIndex == 0)
        return false;
    const ZentuCustomAttributeSet* set = ZentuGetCustomAttributes(method.method->customAttributeIndex);
    if (set == nullptr)
        return false;
    // The class must match exactly: an attribute whose class derives from attributeClass does not
    // count.
    for (int32_t i = 0; i < set->count; ++i)
        if (set->attributes[i] != nullptr && set->attributes[i]->klass == attributeClass)
            return true;
    return false;
}

// Plain function with the signature a camera's ImageFilter takes. AddToManager registers it
// together with `this`, and RemoveFromManager passes the same pair to RemoveImageFilter, so both
// places must keep naming this function. The cast holds because the behaviour registered with it
// is a MonoBehaviour.
void RenderImageFilterCallback(Behaviour& behaviour, RenderTexture* source, RenderTexture* destination)
{
    static_cast<MonoBehaviour&>(behaviour).RenderImageFilter(source, destination);
}
constexpr float kDueAtOnce = -10.0f;

// The function's address also serves as a key: RemoveFromManager cancels a pending Start by
// instance id and this callback, so scheduling through another function would leave that Cancel
// without effect.
void DelayedStartCallback(Object* object, void*) { static_cast<MonoBehaviour*>(object)->CallDelayedStart(); }

// Namespace "Game" and class "Door" give "Game.Door"; with an empty namespace the result is
// "Door", without a leading dot.
std::string FullName(ScriptingClassRecord klass)
{
    std::string nameSpace = ZentuApiClassGetNamespace(klass);
    return nameSpace.empty() ? ZentuApiClassGetName(klass) : nameSpace + "." + ZentuApiClassGetName(klass);
}

} // namespace

// The nodes are members that point back at their owner, so linking a component allocates nothing
// here, but every node must be out of its list before the component's memory goes. The
// render-object node gets a captureless lambda, which converts to a plain function pointer.
MonoBehaviour::MonoBehaviour(MemoryLabel label, ObjectCreationMode mode)
    : Behaviour(label, mode), m_UpdateNode(this), m_FixedUpdateNode(this), m_LateUpdateNode(this),
      m_RenderObjectNode(this, [](void* owner) { static_cast<MonoBehaviour*>(owner)->CallOnRenderObject(); })
{
}

MonoBehaviour::~MonoBehaviour()
{
    // Records still linked lose their owner, so no continuation reaches this component again.
    while (Coroutine* coroutine = m_FirstCoroutine)
    {
        // The loop ends because Unlink moves m_FirstCoroutine on. That list head is a field of
        // this component, so the record's owner is cleared only after the unlinking.
        coroutine->Unlink();
        coroutine->owner = nullptr;
    }
    // Objects may be deleted off the main thread: the wrapper binding is guarded by the creation lock.
    LockObjectCreation();
    ReleaseInstance();
    UnlockObjectCreation();
    // The nodes die with this object; one left in a list would have the next pass walk into freed
    // memory.
    UnlinkFromUpdateLists();
}

// Takes the component back to the state without a script: no instance, no method table, no cache.
// Both the destructor and SetupScriptInstance go through here. m_Methods is a borrowed second
// pointer to m_ScriptCache with no reference of its own, so it is cleared before the Release that
// may free the table.
void MonoBehaviour::ReleaseInstance()
{
    // The passes' direct calls name the instance and the method: withdrawn before either goes.
    ClearDirectUpdateCalls();
    if (GetCachedScriptingObject() != nullptr)
        SetCachedScriptingObject(nullptr);
    m_Methods = nullptr;
    if (m_ScriptCache != nullptr)
    {
        m_ScriptCache->Release();
        m_ScriptCache = nullptr;
    }
}

// Gives up what needs the main thread: coroutines, list links and the cache reference. The binding
// to the managed object stays for the destructor. Setting m_ScriptCache to null here keeps
// ReleaseInstance from releasing the same reference a second time.
int MonoBehaviour::CleanupOnMainThread()
{
    StopAllCoroutines();
    UnlinkFromUpdateLists();
    if (m_ScriptCache != nullptr)
    {
        m_ScriptCache->Release();
        m_ScriptCache = nullptr;
        m_Methods = nullptr;
    }
    Behaviour::CleanupOnMainThread();
    return 1;
}

// ---- Script and instance ----

MonoScript* MonoBehaviour::GetScript() const
{
    // A behaviour read on the loading thread asks for its script there: the threaded load keeps what it reads
    // for the main thread to take in (the main thread's load made a script no id map held, read again later).
    Object* object = FindOrLoadObjectFromAnyThread(m_Script);
    // The stored id may resolve to an object of another class; that counts as having no script,
    // the same as an id that resolves to nothing.
    return object != nullptr && object->IsDerivedFrom(MonoScript::kClassID) ? static_cast<MonoScript*>(object)
                                                                            : nullptr;
}

// Changes the script by instance id and rebuilds the instance. If the id is already the current
// one, nothing is rebuilt and `existing` is not bound; only the missing-script check runs. An id
// that resolves to no script still becomes m_Script, and the rebuild then runs with a null class.
void MonoBehaviour::SetScript(int32_t scriptInstanceID, ScriptingObjectPtr existing)
{
    if (scriptInstanceID == m_Script)
    {
        CheckScriptPresent();
        return;
    }
    // Stored before GetScript, which resolves m_Script and would otherwise return the previous
    // script.
    m_Script = scriptInstanceID;
    MonoScript* script = GetScript();
    RebuildInstance(script != nullptr ? script->GetClass() : nullptr, existing);
}

void MonoBehaviour::CheckScriptPresent()
{
    if ((m_ScriptCache == nullptr || m_ScriptCache->GetClass() == nullptr) && IsPlayMode())
        LogMessage("The referenced script on this Behaviour is missing!", 0, "", 0, LogModeWarning, GetInstanceID());
}

// Swaps the instance of a component that may be live. Leaving the managers first sends OnDisable
// to the old instance, and joining them afterwards links the lists from the new class's methods.
void MonoBehaviour::RebuildInstance(ScriptingClassRecord klass, ScriptingObjectPtr existing)
{
    const bool added = IsAddedToManager();
    if (added)
        RemoveFromManager();
    Object* script = FindOrLoadObjectFromAnyThread(m_Script);
    // Read up front because the constructor run in SetupScriptInstance may delete this object. The
    // check afterwards looks the id up and compares addresses without reading a member.
    const int32_t id = GetInstanceID();
    SetupScriptInstance(
        klass, existing,
        script != nullptr && script->IsDerivedFrom(MonoScript::kClassID) ? static_cast<MonoScript*>(script) : nullptr);
    // The script's constructor may have destroyed this component: nothing of it may be touched then (a
    // component in the managers is a live one in the id map).
    if (added && FindObjectByInstanceID(id) == this)
        AddToManager();
}

// Ends in one of three ways. A class with an invalid status keeps its cache but gets no method
// table and no instance; an `existing` object is bound as it is; otherwise a new object is
// created, bound and constructed.
void MonoBehaviour::SetupScriptInstance(ScriptingClassRecord klass, ScriptingObjectPtr existing, MonoScript* script)
{
    (void)script;
    ReleaseInstance();
    m_ScriptCache = BuildScriptMethodCache(klass, GetInstanceID());
    // This is the component's own reference, paired with the Release in ReleaseInstance or in
    // CleanupOnMainThread.
    m_ScriptCache->Retain();
    const int status = m_ScriptCache->GetStatus();
    if (!IsValidScriptStatus(status))
    {
        if (IsPlayMode())
            LogMessage(ScriptStatusMessage(status, GetScriptFullClassName()).c_str(), 0, "", 0, LogModeWarning,
                       GetInstanceID());
        return;
    }
    // Set for a valid status alone. With an invalid one, GetScriptStatus and GetScriptClass still
    // answer from m_ScriptCache while GetMethod yields null methods, so no message reaches the
    // script.
    m_Methods = m_ScriptCache;
    if (existing != nullptr)
    {
        // The managed object was made by the caller, so no constructor is run on it here.
        BindManagedWrapper(*this, existing);
        return;
    }
    ScriptingObjectPtr instance = GetScriptingManager().CreateInstance(klass);
    if (instance != nullptr)
    {
        // Binding comes before the constructor, so script code that runs in it and reaches for its
        // native component already finds one. If the constructor throws, the exception is logged
        // and the instance stays bound.
        BindManagedWrapper(*this, instance);
        ScriptingObjectPtr exception = nullptr;
        ScriptingRunDefaultConstructorCatch(instance, &exception);
        if (exception != nullptr)
            LogManagedException(exception, ScriptingObjectGetInstanceID(instance));
    }
    else if (IsPlayMode())
    {
        LogMessage(
            FormatString("The script behaviour '%s' could not be instantiated!", GetScriptFullClassName().c_str())
                .c_str(),
            0, "", 0, LogModeWarning, GetInstanceID());
    }
}

// Sets the script from a class instead of an id. A class with a usable MonoScript goes through
// SetScript, so m_Script names that script. A class without one, or whose script is refused with
// an error, falls through to RebuildInstance, which leaves m_Script as it was. A null class
// changes nothing beyond a possible warning.
void MonoBehaviour::SetScriptClass(ScriptingClassRecord klass, ScriptingObjectPtr existing)
{
    if (klass == nullptr)
    {
        CheckScriptPresent();
        return;
    }
    MonoManager* manager = GetMonoManagerPtr();
    if (MonoScript* script = manager != nullptr ? manager->FindScriptForClass(klass) : nullptr)
    {
        const int status = script->GetScriptStatus();
        if (status != 0 && status != 1 && status != 2)
        {
            ErrorString(FormatString(
                "Instance of %s couldn't be created. The the script class needs to derive from ScriptableObject.",
                ZentuApiClassGetName(klass)));
        }
        else if (script->GetClass() != nullptr)
        {
            SetScript(script->GetInstanceID(), existing);
            return;
        }
        else
        {
            ErrorString(
                FormatString("Instance of %s couldn't be created. All script needs to successfully compile first!",
                             ZentuApiClassGetName(klass)));
        }
    }
    RebuildInstance(klass, existing);
}

// Copies which script is used, not the instance: the null `existing` makes this component create
// its own. The class is the fallback for a source whose script id resolves to no MonoScript.
void MonoBehaviour::CopyScriptFrom(MonoBehaviour& source)
{
    if (source.GetScript() != nullptr)
        SetScript(source.m_Script, nullptr);
    else
        SetScriptClass(source.GetScriptClass(), nullptr);
}

// The steps of a component made from code, in the order they must run: defaults first, then the
// script's Reset where it applies, then waking. The mode 4 does not contain bit 16, so
// AwakeAfterLoad does not send OnDidApplyAnimationProperties on this path.
void MonoBehaviour::RunCreationSteps()
{
    Reset();
    ResetFromContext();
    AwakeAfterLoad(4);
}

// Answers from the cache, so a class with an invalid status is still reported; null means that no
// cache has been built or that it was built for a null class.
ScriptingClassRecord MonoBehaviour::GetScriptClass() const
{
    return m_ScriptCache != nullptr ? m_ScriptCache->GetClass() : nullptr;
}

std::string MonoBehaviour::GetScriptClassName() const
{
    // The script asset's own name wins; the class name, without its namespace, is the fallback for
    // a component built from a class. With neither, the result is empty.
    if (MonoScript* script = GetScript())
        return script->GetScriptClassName();
    ScriptingClassRecord klass = GetScriptClass();
    return klass != nullptr ? ZentuApiClassGetName(klass) : std::string();
}

std::string MonoBehaviour::GetScriptFullClassName() const
{
    if (MonoScript* script = GetScript())
        return script->GetFullClassName();
    ScriptingClassRecord klass = GetScriptClass();
    return klass != nullptr ? FullName(klass) : std::string();
}

// -1 means there is no cache at all, so callers can compare the result with a status without
// testing for a script first.
int MonoBehaviour::GetScriptStatus() const { return m_ScriptCache != nullptr ? m_ScriptCache->GetStatus() : -1; }

// Read when LinkToUpdateLists links the nodes and passed on by value, so a changed
// m_ExecutionOrder takes effect at the next linking.
int MonoBehaviour::GetExecutionOrder() const
{
    MonoScript* script = GetScript();
    return script != nullptr ? script->m_ExecutionOrder : 0;
}

// Slots below kScriptBuiltInMessageCount are the built-in messages; the ones from there on follow
// the registered message identifiers, as NativeMessageSlot computes them. A component without a
// valid class yields a null method, so callers need to test IsNull and nothing else.
ScriptingMethod MonoBehaviour::GetMethod(int slot) const
{
    return m_Methods != nullptr ? m_Methods->GetMethod(slot) : ScriptingMethod{};
}

// ---- Names and context ----

const char* MonoBehaviour::GetName() const
{
    // Without a GameObject the name is the object's own m_Name. The returned pointer then belongs
    // to that string and holds until the next SetName.
    return GetGameObjectPtr() != nullptr ? Behaviour::GetName() : m_Name.c_str();
}

void MonoBehaviour::SetName(const char* name)
{
    // A null name is stored as "", because a std::string may not be assigned from a null pointer.
    if (GetGameObjectPtr() != nullptr)
        Behaviour::SetName(name);
    else
        m_Name = name != nullptr ? name : "";
}

void MonoBehaviour::ResetFromContext()
{
    // The player is always in play mode, where Reset is never called.
    if (GetInstance() == nullptr || IsPlayMode())
        return;
    ScriptingMethod reset = m_Methods != nullptr ? m_Methods->FindMethodByName("Reset") : ScriptingMethod{};
    if (!reset.IsNull())
        CallMethodLogged(reset);
}

// ---- Calls ----

bool MonoBehaviour::CallMethodLogged(const ScriptingMethod& method)
{
    // Returns whether the call ended without an exception, which says nothing about the component
    // still existing. A caller that goes on using members has to test IsManagedInstanceBound on an
    // instance pointer it saved before the call.
    ScriptingObjectPtr instance = GetInstance();
    ScriptingInvocationNoArgs invocation(method);
    invocation.object = instance;
    invocation.objectInstanceIDContextForException = ScriptingObjectGetInstanceID(instance);
    ScriptingObjectPtr exception = nullptr;
    invocation.Invoke(&exception);
    return exception == nullptr;
}

// Returns whether the component survived, not whether the method succeeded. The test uses the
// local instance pointer because the script may have destroyed this object; after false, no member
// may be touched.
bool MonoBehaviour::InvokeSlot(int slot)
{
    ScriptingObjectPtr instance = GetInstance();
    ScriptingInvocationNoArgs invocation(GetMethod(slot));
    invocation.object = instance;
    invocation.objectInstanceIDContextForException = GetInstanceID();
    invocation.InvokeNoExceptionOut();
    return IsManagedInstanceBound(instance);
}

void MonoBehaviour::CallAwake()
{
    // Set before the call, so a path that leads back here while Awake runs does not send it twice.
    // A script without an Awake is marked too, which matters because RemoveFromManager sends
    // OnDisable to woken components only.
    m_DidAwake = 1;
    ScriptingMethod awake = GetMethod(kScriptAwake);
    if (awake.IsNull())
        return;
    ScriptingObjectPtr instance = GetInstance();
    const bool clean = CallMethodLogged(awake);
    // An Awake that threw disables the component, and the m_Enabled test in AddToManager then
    // keeps OnEnable from being sent. The bound test comes first because the method may have
    // destroyed the component before it threw.
    if (!clean && IsManagedInstanceBound(instance))
        SetEnabled(false);
}

// Reached from the scheduled call, or earlier from the first update, OnGUI or image filter,
// whichever comes first. m_DidStart turns the later ones into no-ops.
void MonoBehaviour::CallDelayedStart()
{
    if (m_DidStart)
        return;
    // Set before the script runs, so an update or GUI call made from within Start does not start
    // the component again.
    m_DidStart = 1;
    ScriptingObjectPtr instance = GetInstance();
    for (int slot : {kScriptCoroutineMain, kScriptCoroutineStart})
    {
        const ScriptingMethod method = GetMethod(slot);
        if (!IsManagedInstanceBound(instance) || method.IsNull())
            continue;
        ScriptingInvocationNoArgs invocation(method);
        invocation.object = instance;
        invocation.objectInstanceIDContextForException = GetInstanceID();
        ScriptingObjectPtr exception = nullptr;
        ScriptingObjectPtr result = invocation.Invoke(&exception);
        // The component is gone, so neither the coroutine start below nor the next slot may use
        // it.
        if (!IsManagedInstanceBound(instance))
            return;
        // An enumerator that Start or Main returns runs as a coroutine.
        if (result != nullptr && exception == nullptr)
            TryStartCoroutineFromResult(method, result);
    }
}

// The update passes' call: inlined into each message's own body, once per component and frame. `node` is
// the message's membership in its pass (null for a call no pass makes).
inline void MonoBehaviour::CallUpdateMethodInline(int slot, BehaviourListNode* node)
{
    ScriptingObjectPtr instance = GetInstance();
    if (instance == nullptr)
        return;
    // Guarantees Start before the first update even when the scheduled call has not come round
    // yet.
    if (!m_DidStart)
        CallDelayedStart();
    // Asked again after Start, which may have destroyed the component or taken its method table
    // away.
    if (!IsManagedInstanceBound(instance) || m_Methods == nullptr)
        return;
    const ScriptingMethod method = m_Methods->GetMethod(slot);
    // Registered with the managers means enabled with its GameObject active (Behaviour::UpdateManagerState,
    // and a deactivation unregisters before anything else can run): the passes' calls skip the GameObject's
    // memory, a line a component they would otherwise fetch. Unregistered, the GameObject is asked.
    if (method.IsNull() || (!IsAddedToManager() && !IsGameObjectActive()))
        return;
    // Update-style methods take the direct call: once per component and frame, the invoke's boxing and
    // argument conversion would cost more than the call itself.
    if (m_Methods->IsDirectCall(slot))
    {
        // From now on the pass makes this very call itself, reading only its slot and the instance: started,
        // bound, registered and with the method are what it depends on, and they last until the instance
        // is released (which withdraws it) or the component leaves the pass (which empties the slot).
        if (node != nullptr && IsAddedToManager())
            node->SetDirectCall({reinterpret_cast<void (*)(void*, const void*)>(method.method->methodPointer),
                                 instance, method.method, GetInstanceID()});
        // This call passes the id itself, since no invocation object is there to carry the context
        // for a logged exception.
        ScriptingInvokeDirectNoArgs(method, instance, GetInstanceID());
    }
    else
        InvokeSlot(slot);
}

void MonoBehaviour::Update() { CallUpdateMethodInline(kScriptUpdate, &m_UpdateNode); }
void MonoBehaviour::FixedUpdate() { CallUpdateMethodInline(kScriptFixedUpdate, &m_FixedUpdateNode); }
void MonoBehaviour::LateUpdate() { CallUpdateMethodInline(kScriptLateUpdate, &m_LateUpdateNode); }
// Runs the method for a caller outside the passes. With no node given, no direct call is
// installed, so the passes behave as before.
void MonoBehaviour::CallUpdateMethod(int slot) { CallUpdateMethodInline(slot, nullptr); }

void MonoBehaviour::ClearDirectUpdateCalls()
{
    m_UpdateNode.ClearDirectCall();
    m_FixedUpdateNode.ClearDirectCall();
    m_LateUpdateNode.ClearDirectCall();
}

// Returns false only if the instance is no longer bound once the messages have run. Components of
// other statuses get nothing here, as their OnDisable comes from RemoveFromManager; one without a
// script or an instance reports true.
bool MonoBehaviour::CallDisableBeforeUnload()
{
    ScriptingObjectPtr instance = GetInstance();
    if (GetScript() == nullptr || instance == nullptr)
        return true;
    if (GetScriptStatus() != kScriptStatusScriptableObject)
        return IsManagedInstanceBound(instance);
    for (int slot : {kScriptOnDisable, kScriptOnDisableInternal})
        if (IsManagedInstanceBound(instance) && !GetMethod(slot).IsNull())
            CallMethodLogged(GetMethod(slot));
    return IsManagedInstanceBound(instance);
}

// ---- Life cycle ----

void MonoBehaviour::AwakeAfterLoad(int awakeMode)
{
    if (GameObject* gameObject = GetGameObjectPtr())
        gameObject->UpdateWantedNotifications();
    ScriptingObjectPtr instance = GetInstance();
    if (instance == nullptr)
    {
        Behaviour::AwakeAfterLoad(awakeMode);
        return;
    }
    const bool active = IsGameObjectActive();
    // Bit 16 of the mode asks for OnDidApplyAnimationProperties, sent to an active object that
    // implements it. If the handler destroyed the component, InvokeSlot returns false and the base
    // step must not run on it.
    if ((awakeMode & 16) != 0 && active && !GetMethod(kScriptOnDidApplyAnimationProperties).IsNull())
        if (!InvokeSlot(kScriptOnDidApplyAnimationProperties))
            return;
    // An enabled component on an active object is not woken here: its Awake and OnEnable belong to
    // AddToManager, which links the update lists first.
    if (m_Enabled && active)
    {
        Behaviour::AwakeAfterLoad(awakeMode);
        return;
    }
    // Both flags are taken before CallAwake sets m_DidAwake, because `scriptable` is needed again
    // for OnEnable. A disabled component on an active object has wake true and scriptable false:
    // it gets Awake without OnEnable. An object of the ScriptableObject status gets both.
    const bool wake = !m_DidAwake && active;
    const bool scriptable = !m_DidAwake && GetScriptStatus() == kScriptStatusScriptableObject;
    if (wake || scriptable)
    {
        CallAwake();
        if (!IsManagedInstanceBound(instance))
            return;
    }
    if (scriptable && !GetMethod(kScriptOnEnable).IsNull())
    {
        CallMethodLogged(GetMethod(kScriptOnEnable));
        if (!IsManagedInstanceBound(instance))
            return;
    }
    Behaviour::AwakeAfterLoad(awakeMode);
}

// A node joins a pass only if the script implements that message, so a script with nothing but
// LateUpdate adds no work to the Update pass.
void MonoBehaviour::LinkToUpdateLists()
{
    const int order = GetExecutionOrder();
    if (!GetMethod(kScriptUpdate).IsNull())
        GetBehaviourManager().LinkBehaviour(m_UpdateNode, order);
    if (!GetMethod(kScriptFixedUpdate).IsNull())
        GetFixedBehaviourManager().LinkBehaviour(m_FixedUpdateNode, order);
    if (!GetMethod(kScriptLateUpdate).IsNull())
        GetLateBehaviourManager().LinkBehaviour(m_LateUpdateNode, order);
    if (!GetMethod(kScriptRenderObject).IsNull() && !m_RenderObjectNode.IsLinked())
        GetRenderManager().AddRenderObjectCallback(m_RenderObjectNode);
    if (!GetMethod(kScriptOnGUI).IsNull())
        if (GUIManager* gui = GetGUIManagerPtr())
            gui->RegisterGUIScript(m_GUINode);
}

// Runs from RemoveFromManager, CleanupOnMainThread and the destructor, so it regularly meets nodes
// that are already out of their lists; the removal must remain harmless on those.
void MonoBehaviour::UnlinkFromUpdateLists()
{
    m_UpdateNode.RemoveFromList();
    m_FixedUpdateNode.RemoveFromList();
    m_LateUpdateNode.RemoveFromList();
    m_RenderObjectNode.Unlink();
    m_GUINode.Unlink();
}

// ---- GUI ----

bool MonoBehaviourGUINode::GetUseGUILayout() const { return m_Owner.GetUseGUILayout(); }
bool MonoBehaviourGUINode::HasOnGUI() const
{
    return m_Owner.GetInstance() != nullptr && !m_Owner.GetMethod(kScriptOnGUI).IsNull();
}

bool MonoBehaviourGUINode::PrepareOnGUI()
{
    if (m_Owner.m_DidStart)
        return true;
    // Kept in a local because Start may destroy the owner, and this node with it. In the return
    // below the bound test comes first, so m_Owner is read only while it still exists.
    ScriptingObjectPtr instance = m_Owner.GetInstance();
    m_Owner.CallDelayedStart();
    // Start may have destroyed the component, and this link with it.
    return IsManagedInstanceBound(instance) && !m_Owner.GetMethod(kScriptOnGUI).IsNull();
}

// Brackets the script's OnGUI between the managed begin and end calls. A normal return gets endGUI
// and kGUIScriptFinished. A throw goes to EndGUIFromException, which decides between leaving the
// GUI early, kGUIScriptExitedGUI, and a real error, kGUIScriptFailed.
GUIScriptCallResult MonoBehaviourGUINode::InvokeOnGUI(int32_t layoutMode, int32_t skinMode)
{
    ScriptingManager* manager = GetScriptingManagerPtr();
    if (manager == nullptr)
        return kGUIScriptFailed;
    const CommonScriptingClasses& classes = manager->GetCommonClasses();
    // Copied now because OnGUI may destroy the owner: everything after that call works with this
    // id and the parameters, not with m_Owner.
    const int32_t instanceID = m_Owner.GetInstanceID();
    {
        ScriptingInvocation begin(classes.beginGUI);
        // The managed method takes skin mode, instance id, layout mode, which is not the order of
        // this function's own parameters.
        begin.arguments.AddInt(skinMode);
        begin.arguments.AddInt(instanceID);
        begin.arguments.AddInt(layoutMode);
        begin.objectInstanceIDContextForException = instanceID;
        begin.InvokeNoExceptionOut();
    }
    ScriptingInvocationNoArgs call(m_Owner.GetMethod(kScriptOnGUI));
    call.object = m_Owner.GetInstance();
    call.objectInstanceIDContextForException = instanceID;
    // Logging is turned off because the exception may be just the script's way out of the GUI; it
    // is logged below once the managed side has declined it.
    call.logException = 0;
    ScriptingObjectPtr exception = nullptr;
    call.Invoke(&exception);
    if (exception == nullptr)
    {
        ScriptingInvocation end(classes.endGUI);
        end.arguments.AddInt(layoutMode);
        end.objectInstanceIDContextForException = instanceID;
        end.InvokeNoExceptionOut();
        return kGUIScriptFinished;
    }
    // Looked up by name when an exception occurs. If the method is not found, the exception is
    // logged and counted as a failure.
    ScriptingInvocation exit(FindScriptingMethod("VornaEngine.dll", "VornaEngine", "GUIUtility", "EndGUIFromException"));
    exit.arguments.AddObject(exception);
    exit.objectInstanceIDContextForException = instanceID;
    if (!exit.method.IsNull() && exit.InvokeForBoolNoExceptionOut())
        return kGUIScriptExitedGUI;
    LogManagedException(exception, instanceID);
    return kGUIScriptFailed;
}

void MonoBehaviour::AddToManager()
{
    // Done before the instance test, and likewise in RemoveFromManager, so the bypass follows the
    // registration for components without an instance as well.
    SetScriptAudioFilterBypass(*this, false);
    ScriptingObjectPtr instance = GetInstance();
    if (instance == nullptr)
        return;
    // Scheduled on each registration, including after the component has started; CallDelayedStart
    // then returns at m_DidStart. The negative delay makes the call due at once.
    if (!GetMethod(kScriptCoroutineStart).IsNull() || !GetMethod(kScriptCoroutineMain).IsNull())
        GetDelayedCallManager().Schedule(DelayedStartCallback, GetInstanceID(), nullptr, nullptr, kDelayedStartModes,
                                         kDueAtOnce, 0.0f);
    // Linked before Awake and OnEnable run, so a RemoveFromManager triggered from inside them
    // finds the links and undoes them. Linking afterwards could put a component that has just been
    // disabled back into the passes.
    LinkToUpdateLists();
    if (!m_DidAwake)
    {
        CallAwake();
        if (!IsManagedInstanceBound(instance) || !m_Enabled)
            return;
    }
    if (!GetMethod(kScriptOnEnable).IsNull() && IsGameObjectActive())
        InvokeSlot(kScriptOnEnable);
    // OnEnable may have destroyed or disabled the component. Its RemoveFromManager would then have
    // run already, and a filter added now would stay on the camera.
    if (!IsManagedInstanceBound(instance) || !m_Enabled)
        return;
    // The two flags come from attributes on the script's filter method; without a scripting
    // manager they keep the defaults of ImageFilter.
    if (Camera* camera = GetFilteredCamera())
    {
        const ScriptingMethod method = GetMethod(kScriptRenderImageFilter);
        ScriptingManager* manager = GetScriptingManagerPtr();
        ImageFilter filter;
        filter.behaviour = this;
        filter.callback = RenderImageFilterCallback;
        if (manager != nullptr)
        {
            const CommonScriptingClasses& classes = manager->GetCommonClasses();
            filter.transformsToLDR = ScriptingMethodHasAttribute(method, classes.imageEffectTransformsToLDR);
            filter.afterOpaque = ScriptingMethodHasAttribute(method, classes.imageEffectOpaque);
        }
        camera->AddImageFilter(filter);
    }
}

// Null unless the script has the image filter method and its GameObject carries a component of
// exactly the Camera class. AddToManager and RemoveFromManager both use it, so the filter is taken
// off by the same rule that put it on.
Camera* MonoBehaviour::GetFilteredCamera()
{
    if (GetMethod(kScriptRenderImageFilter).IsNull())
        return nullptr;
    GameObject* gameObject = GetGameObjectPtr();
    return gameObject != nullptr ? static_cast<Camera*>(gameObject->QueryComponentExactClassID(Camera::kClassID))
                                 : nullptr;
}

void MonoBehaviour::RenderImageFilter(RenderTexture* source, RenderTexture* destination)
{
    ScriptingObjectPtr instance = GetInstance();
    if (instance == nullptr)
        return;
    // The camera may render before this component's first update, so Start is run here if it is
    // still due.
    if (!m_DidStart)
        CallDelayedStart();
    const ScriptingMethod method = GetMethod(kScriptRenderImageFilter);
    if (!IsManagedInstanceBound(instance) || method.IsNull())
        return;
    ScriptingInvocation invocation(method);
    invocation.object = instance;
    invocation.arguments.AddObject(GetOrCreateManagedWrapper(source));
    invocation.arguments.AddObject(GetOrCreateManagedWrapper(destination));
    invocation.objectInstanceIDContextForException = GetInstanceID();
    invocation.InvokeNoExceptionOut();
}

void MonoBehaviour::RemoveFromManager()
{
    SetScriptAudioFilterBypass(*this, true);
    // Comes before the messages below, so the passes have dropped the component by the time
    // OnDisable runs.
    UnlinkFromUpdateLists();
    ScriptingObjectPtr instance = GetInstance();
    if (instance == nullptr)
        return;
    if (Camera* camera = GetFilteredCamera())
        camera->RemoveImageFilter(this, RenderImageFilterCallback);
    // The bound test stands first in the condition: once OnDisable has destroyed the component,
    // GetMethod and m_DidAwake would be reads of freed memory. A component that never woke gets no
    // OnDisable.
    for (int slot : {kScriptOnDisable, kScriptOnDisableInternal})
        if (IsManagedInstanceBound(instance) && !GetMethod(slot).IsNull() && m_DidAwake)
            CallMethodLogged(GetMethod(slot));
    // Withdraws a Start that has not run yet. m_DidStart is still 0 then, so AddToManager
    // schedules it again when the component is enabled the next time.
    if (IsManagedInstanceBound(instance) &&
        (!GetMethod(kScriptCoroutineStart).IsNull() || !GetMethod(kScriptCoroutineMain).IsNull()))
        GetDelayedCallManager().Cancel(GetInstanceID(), DelayedStartCallback, nullptr, nullptr);
}

void MonoBehaviour::Deactivate(DeactivateOperation operation)
{
    // Deactivating the game object and destroying stop the coroutines; disabling the component does not.
    StopAllCoroutines();
    Behaviour::Deactivate(operation);
}

// ---- Calls by name ----

ScriptingMethod MonoBehaviour::FindMethodByName(const char* name) const
{
    // Coroutines and messages started by name are found in the class's method cache, built once per class
    // (every instance method by name, the most derived first, as the class walk below finds them).
    if (m_Methods != nullptr && GetInstance() != nullptr)
        return name != nullptr ? m_Methods->FindMethodByName(name) : ScriptingMethod{};
    // Without a method table the class itself is searched. No instance, no class or a null name
    // gives the null method.
    ScriptingClassRecord klass = GetInstance() != nullptr ? GetScriptClass() : nullptr;
    return klass != nullptr && name != nullptr ? FindScriptingMethodInClass(klass, name, kMethodFilterNoStatic)
                                               : ScriptingMethod{};
}

bool MonoBehaviour::CallMethodByName(const char* name)
{
    // Finds methods without parameters only. The result says whether one was found and called: a
    // method that throws is logged and still gives true.
    ScriptingClassRecord klass = GetInstance() != nullptr ? GetScriptClass() : nullptr;
    const ScriptingMethod method = klass != nullptr && name != nullptr
                                       ? FindScriptingMethodInClass(klass, name, kMethodFilterNoArguments)
                                       : ScriptingMethod{};
    if (method.IsNull())
        return false;
    CallMethodLogged(method);
    return true;
}

// ---- Coroutines ----

Coroutine* MonoBehaviour::CreateCoroutine(ScriptingObjectPtr enumerator, ScriptingMethod startMethod)
{
    // Turns the two interface methods into the enumerator class's own implementations once, so
    // each later step can call them without a lookup. A null enumerator, or one lacking either
    // method, is reported and gives null.
    const CommonScriptingClasses& classes = GetScriptingManager().GetCommonClasses();
    const zentu::vm::ZentuMethod* moveNext =
        enumerator != nullptr && classes.iEnumerator_MoveNext
            ? zentu::vm::ZentuObjectGetVirtualMethod(enumerator, classes.iEnumerator_MoveNext.method)
            : nullptr;
    const zentu::vm::ZentuMethod* getCurrent =
        enumerator != nullptr && classes.iEnumerator_get_Current
            ? zentu::vm::ZentuObjectGetVirtualMethod(enumerator, classes.iEnumerator_get_Current.method)
            : nullptr;
    if (moveNext == nullptr || getCurrent == nullptr)
    {
        const std::string message = startMethod.IsNull() ? std::string("Coroutine couldn't be started!")
                                                         : FormatString("Coroutine '%s' couldn't be started!",
                                                                        ZentuApiMethodGetName(startMethod.method));
        LogMessage(message.c_str(), 0, "", 0, LogModeInfo, GetInstanceID());
        return nullptr;
    }
    auto* coroutine = new Coroutine();
    Coroutine::CountCreated();
    coroutine->enumerator = enumerator;
    // The native record is invisible to the garbage collector; this handle keeps the enumerator
    // alive and in place while the coroutine exists.
    coroutine->enumeratorHandle = ScriptingGCHandleNewPinned(enumerator);
    coroutine->startMethod = startMethod;
    coroutine->moveNext = ScriptingMethodFromRecord(moveNext);
    coroutine->getCurrent = ScriptingMethodFromRecord(getCurrent);
    coroutine->owner = this;
    // Appended at the tail before Run, because the first step may already stop or finish the
    // coroutine and the record must be in its list by then.
    coroutine->previous = m_LastCoroutine;
    if (m_LastCoroutine != nullptr)
        m_LastCoroutine->next = coroutine;
    else
        m_FirstCoroutine = coroutine;
    m_LastCoroutine = coroutine;
    Coroutine::Run(coroutine);
    // Read before Release, which may delete the record. A coroutine that finished in its first
    // step has a count of 1, goes away with this Release, and null is returned. One that waits is
    // held by something else too: 2 becomes 1 and the pointer stays valid. Run may also have
    // destroyed the component, so nothing after it uses a member.
    const int count = coroutine->refCount;
    Coroutine::Release(coroutine);
    return count < 2 ? nullptr : coroutine;
}

// Null does not necessarily mean failure: a method that is no iterator is called and run to its
// end, and leaves no coroutine to return.
Coroutine* MonoBehaviour::StartCoroutineByName(const char* name, ScriptingObjectPtr argument)
{
    if (GetGameObjectPtr() == nullptr || !IsGameObjectActive())
    {
        ErrorString(FormatString("Coroutine '%s' couldn't be started because the the game object '%s' is inactive!",
                                 name, GetName()),
                    GetInstanceID());
        return nullptr;
    }
    const ScriptingMethod method = FindMethodByName(name);
    if (method.IsNull())
    {
        ErrorString(FormatString("Coroutine '%s' couldn't be started!", name), GetInstanceID());
        return nullptr;
    }
    return CallMethodOrStartCoroutine(method, argument);
}

ScriptingObjectPtr MonoBehaviour::StartCoroutineByNameManaged(const char* name, ScriptingObjectPtr argument)
{
    return WrapCoroutine(StartCoroutineByName(name, argument));
}

ScriptingObjectPtr MonoBehaviour::StartCoroutineFromEnumerator(ScriptingObjectPtr enumerator)
{
    if (GetGameObjectPtr() == nullptr || !IsGameObjectActive())
    {
        ErrorString(
            FormatString("Coroutine couldn't be started because the the game object '%s' is inactive!", GetName()),
            GetInstanceID());
        return nullptr;
    }
    // The empty start method means that stopping by name cannot match this coroutine; it can be
    // stopped by its enumerator, by its record or together with all the others.
    return WrapCoroutine(CreateCoroutine(enumerator, ScriptingMethod{}));
}

Coroutine* MonoBehaviour::TryStartCoroutineFromResult(const ScriptingMethod& method, ScriptingObjectPtr result)
{
    if (method.IsNull() || result == nullptr)
        return nullptr;
    // The declared return type decides, and it must be IEnumerator itself. An iterator returned
    // from a method declared to return object is not started.
    ScriptingClassRecord returned = ZentuApiClassFromType(ZentuApiMethodGetReturnType(method.method));
    if (returned == nullptr || returned != GetScriptingManager().GetCommonClasses().iEnumerator)
        return nullptr;
    return CreateCoroutine(result, method);
}

std::string MonoBehaviour::GetClassNameForMessages() const
{
    if (MonoScript* script = GetScript())
        return script->GetScriptClassName();
    ScriptingClassRecord klass = m_ScriptCache != nullptr ? m_ScriptCache->GetClass() : nullptr;
    return klass != nullptr ? ZentuApiClassGetName(klass) : std::string();
}

namespace
{
// ECMA-335 element-type codes of the parameter kinds a call by name matches.
enum : uint8_t
{
    kKindBoolean = 2,
    kKindInt32 = 8,
    kKindSingle = 12,
    kKindDouble = 13,
    kKindString = 14,
    kKindValueType = 17,
    kKindClass = 18,
    kKindObject = 28,
};

uint8_t ClassKind(ScriptingClassRecord klass) { return zentu::vm::ZentuTypeGetTypeKind(ZentuApiClassGetType(klass)); }

// Adds the argument as the parameter takes it, converting between Int32, Single and Double; false when
// it cannot be passed directly. The converted value lives in the caller's storage.
bool AddMatchedArgument(ScriptingArguments& arguments, const zentu::vm::ZentuType* parameter,
                        ScriptingObjectPtr argument, double& wide, float& narrow, int32_t& whole)
{
    const uint8_t expected = zentu::vm::ZentuTypeGetTypeKind(parameter);
    ScriptingClassRecord parameterClass = ZentuApiClassFromType(parameter);
    ScriptingClassRecord argumentClass = ZentuApiObjectGetClass(argument);
    const uint8_t given = ClassKind(argumentClass);
    // The primitive codes lie in one run from Boolean (2) to Double (13), with characters and the
    // integer sizes between them, so a range test covers them.
    if (expected >= kKindBoolean && expected <= kKindDouble)
    {
        void* data = ZentuApiObjectUnbox(argument);
        if (given == expected)
        {
            // Points into the boxed argument without a copy, so that object has to stay alive
            // until the call is over.
            arguments.AddStructPointer(data);
            return true;
        }
        // Double is the common middle step because it holds each Int32 and each Single exactly. An
        // Int32 of 7 for a Single parameter becomes 7.0 here and 7.0f in `narrow`.
        const double value = given == kKindDouble   ? *static_cast<double*>(data)
                             : given == kKindSingle ? *static_cast<float*>(data)
                             : given == kKindInt32  ? *static_cast<int32_t*>(data)
                                                    : 0.0;
        const bool numeric = given == kKindDouble || given == kKindSingle || given == kKindInt32;
        // Of the conversions, just those between Int32, Single and Double are made. An Int32 given
        // for a Boolean parameter passes this test but matches no branch below, so it too returns
        // false and is left to the managed fallback.
        if (!numeric)
            return false;
        if (expected == kKindDouble)
        {
            wide = value;
            // The argument list keeps the address, not the value. The storage therefore belongs to
            // InvokeWithArgumentCheck, whose locals outlive the Invoke, and must not move into
            // this function.
            arguments.AddStructPointer(&wide);
        }
        else if (expected == kKindSingle)
        {
            narrow = static_cast<float>(value);
            arguments.AddStructPointer(&narrow);
        }
        else if (expected == kKindInt32 && given != kKindInt32)
        {
            // 2.9 becomes 2 and -2.9 becomes -2.
            whole = static_cast<int32_t>(value); // toward zero
            arguments.AddStructPointer(&whole);
        }
        else
            return false;
        return true;
    }
    switch (expected)
    {
    case kKindString:
        if (given != kKindString)
            return false;
        arguments.AddObject(argument);
        return true;
    case kKindObject:
        arguments.AddObject(argument);
        return true;
    case kKindValueType:
        // A value type is passed as a pointer to its unboxed bytes, so the classes must be
        // identical; another struct would be read with the wrong layout.
        if (argumentClass != parameterClass)
            return false;
        arguments.AddStructPointer(ZentuApiObjectUnbox(argument));
        return true;
    case kKindClass:
        if (!ZentuApiClassIsSubclassOf(argumentClass, parameterClass, true))
            return false;
        arguments.AddObject(argument);
        return true;
    // Kinds not listed, such as arrays, are not judged here but go to the managed fallback.
    default:
        return false;
    }
}
} // namespace

// Calls a method with at most one argument. A method without parameters is called even if an
// argument was given, which is then dropped. A wrong count is logged and returns null with
// *exception untouched, so the caller sees it as a call without a result.
ScriptingObjectPtr MonoBehaviour::InvokeWithArgumentCheck(const ScriptingMethod& method, ScriptingObjectPtr argument,
                                                          ScriptingObjectPtr* exception)
{
    ScriptingObjectPtr instance = GetInstance();
    const uint32_t parameters = ZentuApiMethodGetParamCount(method.method);
    const char* name = ZentuApiMethodGetName(method.method);
    ScriptingInvocation invocation(method);
    invocation.object = instance;
    // The exception is handed to the caller, which logs it; logging it in the invocation as well
    // would report it twice.
    invocation.logException = 0;
    if (parameters == 0)
        return invocation.Invoke(exception);
    // A null argument counts as none. A method with two parameters and an argument is reported as
    // "with 1 parameter but the function requires 2"; one with a single parameter and null as
    // "with no parameters but the function requires 1".
    if (argument == nullptr || parameters != 1)
    {
        ErrorString(FormatString("Failed to call function %s of class %s\n", name, GetClassNameForMessages().c_str()) +
                        (argument != nullptr
                             ? FormatString("Calling function %s with 1 parameter but the function requires %d.", name,
                                            static_cast<int>(parameters))
                             : FormatString("Calling function %s with no parameters but the function requires %d.",
                                            name, static_cast<int>(parameters))),
                    GetInstanceID());
        return nullptr;
    }
    double wide = 0.0;
    float narrow = 0.0f;
    int32_t whole = 0;
    if (AddMatchedArgument(invocation.arguments, ZentuApiMethodGetParam(method.method, 0), argument, wide, narrow,
                           whole))
        return invocation.Invoke(exception);
    // The managed side decides how to pass what does not fit directly.
    ScriptingInvocation fallback(GetScriptingManager().GetCommonClasses().setupCoroutine_InvokeMember);
    fallback.logException = 0;
    fallback.arguments.AddObject(instance);
    fallback.arguments.AddString(name);
    fallback.arguments.AddObject(argument);
    return fallback.Invoke(exception);
}

Coroutine* MonoBehaviour::CallMethodOrStartCoroutine(const ScriptingMethod& method, ScriptingObjectPtr argument)
{
    ScriptingObjectPtr instance = GetInstance();
    ScriptingObjectPtr exception = nullptr;
    ScriptingObjectPtr result = InvokeWithArgumentCheck(method, argument, &exception);
    if (exception != nullptr)
    {
        LogManagedException(exception, ScriptingObjectGetInstanceID(instance));
        return nullptr;
    }
    return result != nullptr ? TryStartCoroutineFromResult(method, result) : nullptr;
}

// Null when there is no coroutine to wrap or the wrapper cannot be made; in the second case the
// coroutine itself goes on running.
ScriptingObjectPtr MonoBehaviour::WrapCoroutine(Coroutine* coroutine)
{
    ScriptingClassRecord klass = GetScriptingManager().GetCommonClasses().coroutine;
    if (coroutine == nullptr || klass == nullptr)
        return nullptr;
    ScriptingObjectPtr wrapper = ZentuApiObjectNew(klass);
    if (wrapper == nullptr)
        return nullptr;
    // The wrapper holds a bare pointer to the record, so the record is marked as named by a
    // managed object before that pointer is stored.
    coroutine->isReferencedByManaged = 1;
    ScriptingNativePointerField(wrapper) = coroutine;
    return wrapper;
}

namespace
{
// Compares the name of the method the coroutine was started with, case included. Coroutines
// started from an enumerator carry no start method and do not match.
bool StartedAs(Coroutine* coroutine, const void* name)
{
    return !coroutine->startMethod.IsNull() &&
           std::strcmp(ZentuApiMethodGetName(coroutine->startMethod.method), static_cast<const char*>(name)) == 0;
}
bool Steps(Coroutine* coroutine, const void* enumerator) { return coroutine->enumerator == enumerator; }
bool Is(Coroutine* coroutine, const void* record) { return coroutine == record; }
} // namespace

// Works in two steps: the matching continuations waiting in the delayed-call manager are
// cancelled, then the first matching record still in the list is stopped. `key` must be of the
// kind the matcher expects: a C string for StartedAs, the enumerator for Steps, the record for Is.
void MonoBehaviour::StopCoroutinesMatching(bool (*matches)(Coroutine*, const void*), const void* key)
{
    struct Filter
    {
        bool (*matches)(Coroutine*, const void*);
        const void* key;
    } filter{matches, key};
    GetDelayedCallManager().Cancel(
        GetInstanceID(), Coroutine::Continue,
        [](void* userData, void* argument)
        {
            auto* f = static_cast<Filter*>(argument);
            return f->matches(static_cast<Coroutine*>(userData), f->key);
        },
        &filter);
    for (Coroutine* coroutine = m_FirstCoroutine; coroutine != nullptr; coroutine = coroutine->next)
        if (matches(coroutine, key))
        {
            Coroutine::Stop(coroutine);
            // Stop may free the record, so the loop must not go on to read its `next`.
            return;
        }
}

void MonoBehaviour::StopCoroutineByName(const char* name)
{
    if (name != nullptr)
        StopCoroutinesMatching(StartedAs, name);
}

void MonoBehaviour::StopCoroutineByEnumerator(ScriptingObjectPtr enumerator)
{
    if (enumerator != nullptr)
        StopCoroutinesMatching(Steps, enumerator);
}

void MonoBehaviour::StopCoroutine(Coroutine* coroutine)
{
    if (coroutine != nullptr)
        StopCoroutinesMatching(Is, coroutine);
}

void MonoBehaviour::StopAllCoroutines()
{
    // Deactivation and clean-up come through here for every component, so one without coroutines
    // leaves before the managers are searched.
    if (m_FirstCoroutine == nullptr)
        return;
    // Null filters cancel every continuation waiting for this component. Pending calls and
    // download waits are withdrawn first, so none of them can resume a record that the loop below
    // stops.
    GetDelayedCallManager().Cancel(GetInstanceID(), Coroutine::Continue, nullptr, nullptr);
    Coroutine::CancelDownloadWaits(*this);
    while (Coroutine* coroutine = m_FirstCoroutine)
        Coroutine::Stop(coroutine);
}

void MonoBehaviour::WillDestroyComponent()
{
    // Script code run from here may ask for the same destruction again; the second entry logs an
    // error and sends no message twice.
    if (m_IsDestroying)
    {
        ErrorString("DestroyImmediate should not be called on the same game object when destroying a MonoBehaviour");
        return;
    }
    m_IsDestroying = 1;
    ScriptingObjectPtr instance = GetInstance();
    // A component that never woke gets no OnDestroy.
    if (instance == nullptr || !m_DidAwake)
        return;
    // Objects of the ScriptableObject status get their OnDisable here, before OnDestroy; for
    // components RemoveFromManager sends it.
    if (GetScriptStatus() == kScriptStatusScriptableObject)
        for (int slot : {kScriptOnDisable, kScriptOnDisableInternal})
            if (IsManagedInstanceBound(instance) && !GetMethod(slot).IsNull())
                CallMethodLogged(GetMethod(slot));
    if (IsManagedInstanceBound(instance) && !GetMethod(kScriptOnDestroy).IsNull())
        CallMethodLogged(GetMethod(kScriptOnDestroy));
}

int32_t MonoBehaviour::GetWantedNotifications() const
{
    if (GetInstance() == nullptr)
        return 0;
    const std::vector<MessageIdentifier*>& messages = MessageIdentifier::GetRegisteredMessageIdentifiers();
    // The identifier at index j owns slot kScriptBuiltInMessageCount + j, the same layout that
    // NativeMessageSlot uses, so the two must change together. A name that is not registered
    // counts as not implemented.
    auto has = [&](const char* name)
    {
        for (size_t j = 0; j < messages.size(); ++j)
            if (std::strcmp(messages[j]->messageName, name) == 0)
                return !GetMethod(kScriptBuiltInMessageCount + static_cast<int>(j)).IsNull();
        return false;
    };
    // A script with OnCollisionEnter and OnAnimatorMove gives 2 | 64 = 66. Enter and Exit share
    // one bit, and the three 2D collision messages share another.
    int32_t mask = 0;
    if (has("OnCollisionStay"))
        mask |= 1;
    if (has("OnCollisionEnter") || has("OnCollisionExit"))
        mask |= 2;
    if (has("OnWillRenderObject"))
        mask |= 16;
    if (has("OnAnimatorMove"))
        mask |= 64;
    if (has("OnAnimatorIK"))
        mask |= 128;
    if (has("OnCollisionEnter2D") || has("OnCollisionExit2D") || has("OnCollisionStay2D"))
        mask |= 256;
    return mask;
}

namespace
{
// Null until SetNativeMessageCollisionConverter installs one. Without a converter the collision
// methods are still called, with null as their argument.
NativeMessageCollisionConverter gCollisionConverter = nullptr;
NativeMessageCollisionConverter gCollision2DConverter = nullptr;

// The method-table slot of a numbered message: the built-in slots, then one per registered identifier.
int NativeMessageSlot(int messageIndex)
{
    // Identifiers marked kDontUseInMessageTable give -1, yet they still take up an index: the
    // identifier at index 2 has slot kScriptBuiltInMessageCount + 2 whatever the options of those
    // before it.
    const std::vector<MessageIdentifier*>& messages = MessageIdentifier::GetRegisteredMessageIdentifiers();
    for (size_t j = 0; j < messages.size(); ++j)
        if (messages[j]->messageID == messageIndex && (messages[j]->options & kDontUseInMessageTable) == 0)
            return kScriptBuiltInMessageCount + static_cast<int>(j);
    return -1;
}

ScriptingMethod NativeMessageMethod(const MonoBehaviour& behaviour, int messageIndex)
{
    if (behaviour.GetInstance() == nullptr)
        return ScriptingMethod{};
    const int slot = NativeMessageSlot(messageIndex);
    return slot < 0 ? ScriptingMethod{} : behaviour.GetMethod(slot);
}

// The pointer goes back through Object* before the downcast, since a void* has to be cast to the
// type it was made from.
MonoBehaviour& AsBehaviour(void* component) { return *static_cast<MonoBehaviour*>(static_cast<Object*>(component)); }
} // namespace

void SetNativeMessageCollisionConverter(int dataKind, NativeMessageCollisionConverter converter)
{
    if (dataKind == kMessageDataCollision)
        gCollisionConverter = converter;
    else if (dataKind == kMessageDataCollision2D)
        gCollision2DConverter = converter;
}

bool MonoBehaviour::CanHandleNativeMessage(void* component, int messageIndex, MessageData&)
{
    // Looks at the method alone. HandleNativeMessage may still decline to call it because the
    // component is disabled or the argument does not fit.
    return !NativeMessageMethod(AsBehaviour(component), messageIndex).IsNull();
}

void MonoBehaviour::HandleNativeMessage(void* component, int messageIndex, MessageData& data)
{
    MonoBehaviour& behaviour = AsBehaviour(component);
    const ScriptingMethod method = NativeMessageMethod(behaviour, messageIndex);
    if (method.IsNull())
        return;
    // A disabled component receives messages unless the message itself is marked
    // kDontSendToDisabled. While no message table exists, the option cannot be asked and the
    // message goes through.
    if (!behaviour.GetEnabled() && HasNativeMessageTable() &&
        (GetNativeMessageTable().GetMessageIdentifier(messageIndex).options & kDontSendToDisabled) != 0)
        return;
    ScriptingInvocation invocation(method);
    invocation.object = behaviour.GetInstance();
    invocation.objectInstanceIDContextForException = behaviour.GetInstanceID();
    const char* name = ZentuApiMethodGetName(method.method);
    const uint32_t parameters = ZentuApiMethodGetParamCount(method.method);
    switch (data.type)
    {
    // Without data the argument list stays empty, so a method that declares a parameter is stopped
    // by the count test after the switch (1 > 0).
    case 0:
        break;
    case kMessageDataInt:
        invocation.arguments.AddInt(data.GetInt());
        break;
    case kMessageDataBool:
        invocation.arguments.AddBoolean(data.GetBool());
        break;
    case kMessageDataFloat:
        invocation.arguments.AddFloat(data.GetFloat());
        break;
    case kMessageDataScriptObject:
    {
        auto object = static_cast<ScriptingObjectPtr>(data.GetPointer());
        // A null object leaves `expected` null and skips the type check, so null is passed for any
        // parameter type.
        ScriptingClassRecord expected = object != nullptr && parameters > 0
                                            ? ZentuApiClassFromType(ZentuApiMethodGetParam(method.method, 0))
                                            : nullptr;
        ScriptingClassRecord given = GetScriptingObjectClass(object);
        if (expected != nullptr && !ZentuApiClassIsSubclassOf(given, expected, true))
        {
            ErrorString(FormatString("%s couldn't be called because the expected parameter %s doesn't match %s.", name,
                                     ZentuApiClassGetName(expected), ZentuApiClassGetName(given)),
                        behaviour.GetInstanceID());
            return;
        }
        invocation.arguments.AddObject(object);
        break;
    }
    case kMessageDataCollision:
    case kMessageDataCollision2D:
    {
        NativeMessageCollisionConverter convert =
            data.type == kMessageDataCollision ? gCollisionConverter : gCollision2DConverter;
        // A null result still counts as one argument, so it passes the count test below.
        invocation.arguments.AddObject(convert != nullptr ? convert(data.GetPointer()) : nullptr);
        break;
    }
    default:
        // Other argument records (vectors, root motion) are no engine objects: they are not read as one.
        if (data.type >= kMessageDataInt)
            invocation.arguments.AddObject(nullptr);
        else
            invocation.arguments.AddObject(GetOrCreateManagedWrapper(static_cast<Object*>(data.GetPointer())));
        break;
    }
    // A parameter the data does not supply would be read from nothing: the method is not called.
    if (static_cast<int>(parameters) > invocation.arguments.GetCount())
        return;
    ScriptingObjectPtr exception = nullptr;
    ScriptingObjectPtr result = invocation.Invoke(&exception);
    // A message method that returns an enumerator runs as a coroutine.
    if (result != nullptr && exception == nullptr && IsManagedInstanceBound(invocation.object))
        behaviour.TryStartCoroutineFromResult(method, result);
}

namespace
{
// A pass's direct update call threw: a managed exception is logged against the component, as the call
// through the component logs it; anything else goes on.
void LogDirectUpdateException(const BehaviourDirectCall& call)
{
    try
    {
        // Rethrows the exception being handled, so this may be called only from inside a catch
        // block; with no active exception a bare throw ends the program. An exception that is not
        // a managed one leaves this function again for the caller.
        throw;
    }
    catch (const zentu::vm::ZentuExceptionWrapper& wrapper)
    {
        LogManagedException(wrapper.ex, call.instanceID);
    }
}
} // namespace

void MonoBehaviour::InitializeClass()
{
    SetBehaviourDirectCallFailedHandler(&LogDirectUpdateException);
    // Handler and query are registered as a pair for the class. The handler looks the method up
    // again by itself, so it does not depend on the query having been asked first.
    RegisterAllMessagesHandler(kClassID, &MonoBehaviour::HandleNativeMessage, &MonoBehaviour::CanHandleNativeMessage);
    RegisterMonoBehaviourPropertyBinding();
}

namespace
{
// The class's clean-up: withdraws the enabled flag's animation binding and the passes' failure handler.
void CleanupMonoBehaviourClass()
{
    // Undoes the property binding and the failure handler in the reverse of the order in which
    // InitializeClass set them.
    UnregisterMonoBehaviourPropertyBinding();
    SetBehaviourDirectCallFailedHandler(nullptr);
}
} // namespace

VORNA_IMPLEMENT_OBJECT_TRANSFERS(MonoBehaviour)
VORNA_REGISTER_CLASS(MonoBehaviour, Behaviour, kConcrete, .init = &MonoBehaviour::InitializeClass,
                    .cleanup = &CleanupMonoBehaviourClass)
