// MonoBehaviour (ClassID 114, under Behaviour): the component that carries one instance of a managed script
// class, shares the class's method cache and turns the engine's events into the script's messages.
// Main thread only, except the destructor.
#pragma once

#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <type_traits>
#include <vector>

#include "Runtime/Camera/RenderManager.h"
#include "Runtime/GameCode/Behaviour.h"
#include "Runtime/GameCode/BehaviourManager.h"
#include "Runtime/IMGUI/GUIScripting.h"
#include "Runtime/Mono/ScriptingRuntime.h"
#include "Runtime/Mono/Serialization/ScriptFieldSerialization.h"
#include "Runtime/Serialize/PPtr.h"

class Camera;
class MonoScript;
class RenderTexture;
class MonoScriptCache;
struct Coroutine;
struct MessageData;

// Turns a collision record carried by a native message into its managed object; the physics modules
// install theirs. Without one the script gets null.
using NativeMessageCollisionConverter = ScriptingObjectPtr (*)(const void* record);
// For the 3D (100004) and 2D (100007) collision kinds; other kinds are ignored.
void SetNativeMessageCollisionConverter(int dataKind, NativeMessageCollisionConverter converter);

class MonoBehaviour;

// The script component's link in the GUI manager's list, while its script has OnGUI.
class MonoBehaviourGUINode final : public GUIScript
{
public:
    explicit MonoBehaviourGUINode(MonoBehaviour& owner) : m_Owner(owner) {}
    bool GetUseGUILayout() const override;
    bool HasOnGUI() const override;

protected:
    bool PrepareOnGUI() override;
    GUIScriptCallResult InvokeOnGUI(int32_t layoutMode, int32_t skinMode) override;

private:
    MonoBehaviour& m_Owner;
};

class alignas(64) MonoBehaviour : public Behaviour
{
    friend struct Coroutine;
    friend class MonoBehaviourGUINode;

public:
    static constexpr int kClassID = 114;
    MonoBehaviour(MemoryLabel label, ObjectCreationMode mode);
    // Releases the managed instance and the cache under the object-creation lock.
    ~MonoBehaviour() override;
    int VirtualGetClassID() const override { return kClassID; }
    VORNA_DECLARE_OBJECT_TRANSFERS
    template <class TransferFunction>
    void Transfer(TransferFunction& transfer);
    static void RegisterClass();
    // Registers the general handler of native messages.
    static void InitializeClass();

    int CleanupOnMainThread() override;
    // Runs user code (Awake, OnEnable, OnDidApplyAnimationProperties).
    void AwakeAfterLoad(int awakeMode) override;
    void ResetFromContext() override;
    const char* GetName() const override;
    void SetName(const char* name) override;
    bool IsScriptBacked() const override { return true; }
    int32_t GetWantedNotifications() const override;
    // Runs user code (OnDisable, OnDisableINTERNAL, OnDestroy).
    void WillDestroyComponent() override;
    void Deactivate(DeactivateOperation operation) override;
    // CallUpdateMethod with the slots of Update, FixedUpdate and LateUpdate, each a body of its own.
    void Update() override;
    void FixedUpdate() override;
    void LateUpdate() override;
    void AddToManager() override;
    void RemoveFromManager() override;
    // The camera of the game object (exact class) when the script filters images, else null.
    Camera* GetFilteredCamera();

    // ---- The script and the managed instance; each runs user code (the script's constructor) ----
    // The same id only checks that the script is there; another rebuilds the instance.
    void SetScript(int32_t scriptInstanceID, ScriptingObjectPtr existing);
    void CheckScriptPresent();
    void RebuildInstance(ScriptingClassRecord klass, ScriptingObjectPtr existing);
    void SetupScriptInstance(ScriptingClassRecord klass, ScriptingObjectPtr existing, MonoScript* script);
    // From a class: the known script of the class when there is one, else the class alone.
    void SetScriptClass(ScriptingClassRecord klass, ScriptingObjectPtr existing);
    void CopyScriptFrom(MonoBehaviour& source);
    // Reset, ResetFromContext, then a wake-up with mode 4.
    void RunCreationSteps();

    int32_t GetScriptInstanceID() const { return m_Script; }
    // Stores the reference without binding a class (data written by tools, where no script runs).
    void SetScriptReference(int32_t scriptInstanceID) { m_Script = scriptInstanceID; }
    // Appends a script field value a tool writes after the component's own fields when there is no
    // instance (values in the script class's serialized field order).
    void AddDeclaredScriptField(DeclaredScriptField field)
    {
        if (m_DeclaredFields == nullptr)
            m_DeclaredFields = std::make_unique<std::vector<DeclaredScriptField>>();
        m_DeclaredFields->push_back(std::move(field));
    }
    MonoScript* GetScript() const;
    ScriptingClassRecord GetScriptClass() const;
    std::string GetScriptClassName() const;
    std::string GetScriptFullClassName() const;
    // The cache's status, -1 without a cache.
    int GetScriptStatus() const;
    // m_ExecutionOrder of the script, 0 when it does not load.
    int GetExecutionOrder() const;
    ScriptingObjectPtr GetInstance() const { return static_cast<ScriptingObjectPtr>(GetCachedScriptingObject()); }
    // The method-table slot; null without an instance or past the table.
    ScriptingMethod GetMethod(int slot) const;

    // ---- Calls of the life cycle; each runs user code that may destroy this component ----
    // True when the call threw nothing.
    bool CallMethodLogged(const ScriptingMethod& method);
    void CallAwake();
    void CallDelayedStart();
    void CallUpdateMethod(int slot);
    void CallOnRenderObject() { CallUpdateMethod(6); }
    // The image filter a camera calls: the deferred Start first, then "OnRenderImage" with the managed
    // wrappers of source and destination (runs user code that may destroy this component).
    void RenderImageFilter(RenderTexture* source, RenderTexture* destination);
    // One GUI event for this script (layout kind 1 in the GUI manager's layout pass, else 0): OnGUI between
    // "GUIUtility"."BeginGUI" and "EndGUI"; true when the event was used. Runs user code that may destroy
    // this component.
    bool DoGUI(int32_t layoutKind, int32_t guiMode) { return m_GUINode.CallOnGUI(layoutKind, guiMode); }
    bool IsInGUIList() const { return m_GUINode.IsInGUIList(); }
    GUIScript& GetGUIScript() { return m_GUINode; }
    // True without an instance or script, else whether the instance is still bound.
    bool CallDisableBeforeUnload();

    // ---- Calls by name ----
    // The first instance method of that name in the script class or its bases, any parameter count; null
    // without an instance.
    ScriptingMethod FindMethodByName(const char* name) const;
    // The first parameterless method of that name, called with its exception logged; false when none.
    bool CallMethodByName(const char* name);

    // ---- Coroutines; each runs user code (the first step runs inside the call that starts it) ----
    // Null when the coroutine did not start or finished in its first step.
    Coroutine* CreateCoroutine(ScriptingObjectPtr enumerator, ScriptingMethod startMethod);
    Coroutine* StartCoroutineByName(const char* name, ScriptingObjectPtr argument);
    ScriptingObjectPtr StartCoroutineByNameManaged(const char* name, ScriptingObjectPtr argument);
    ScriptingObjectPtr StartCoroutineFromEnumerator(ScriptingObjectPtr enumerator);
    // Starts the result when the method's return type is IEnumerator; null otherwise.
    Coroutine* TryStartCoroutineFromResult(const ScriptingMethod& method, ScriptingObjectPtr result);
    // The method on the instance with the one argument matched to its parameter (Int32, Single and Double
    // converted; what does not fit goes through the managed SetupCoroutine.InvokeMember); the call's
    // exception is returned, not logged. A parameter-count mismatch is logged and calls nothing.
    ScriptingObjectPtr InvokeWithArgumentCheck(const ScriptingMethod& method, ScriptingObjectPtr argument,
                                               ScriptingObjectPtr* exception);
    // The script's class name, else the cache class's short name, else empty.
    std::string GetClassNameForMessages() const;
    // InvokeWithArgumentCheck, its exception logged; starts an enumerator the method returns.
    Coroutine* CallMethodOrStartCoroutine(const ScriptingMethod& method, ScriptingObjectPtr argument);
    // The managed Coroutine object of the record; null for null.
    ScriptingObjectPtr WrapCoroutine(Coroutine* coroutine);
    void StopCoroutineByName(const char* name);
    void StopCoroutineByEnumerator(ScriptingObjectPtr enumerator);
    void StopCoroutine(Coroutine* coroutine);
    void StopAllCoroutines();
    Coroutine* GetFirstCoroutine() const { return m_FirstCoroutine; }

    // ---- Native messages; the handler runs user code that may destroy the component ----
    // Calls the script's method of the message with the data's argument; a message marked not for
    // disabled components skips a disabled one, and a returned enumerator runs as a coroutine.
    static void HandleNativeMessage(void* component, int messageIndex, MessageData& data);
    // Whether the component has an instance whose class has a method for the message.
    static bool CanHandleNativeMessage(void* component, int messageIndex, MessageData& data);

    bool IsDestroying() const { return m_IsDestroying != 0; }
    bool GetDidAwake() const { return m_DidAwake != 0; }
    bool GetDidStart() const { return m_DidStart != 0; }
    bool GetUseGUILayout() const { return m_UseGUILayout != 0; }
    void SetUseGUILayout(bool use) { m_UseGUILayout = use ? 1 : 0; }

private:
    void ReleaseInstance();
    void LinkToUpdateLists();
    void UnlinkFromUpdateLists();
    // Runs the slot's method as a plain invocation with this component's id; false when the instance is
    // no longer bound afterwards (this component may be gone then).
    bool InvokeSlot(int slot);
    void CallUpdateMethodInline(int slot, BehaviourListNode* node);
    // Withdraws the direct calls the update passes were given (CallUpdateMethodInline).
    void ClearDirectUpdateCalls();
    void StopCoroutinesMatching(bool (*matches)(Coroutine* coroutine, const void* key), const void* key);

    // What an update call reads comes first, next to the Object and Behaviour fields it also reads, so that
    // one call touches as few cache lines of the component as it can.
    uint8_t m_DidAwake = 0;
    uint8_t m_DidStart = 0;
    uint8_t m_UseGUILayout = 1;
    uint8_t m_IsDestroying = 0;
    // The cache whose table the messages use; null while there is no instance. With the fields above it
    // ends the component's first 64 bytes, all an update call reads of it: one cache line, as the class
    // is aligned to one.
    const MonoScriptCache* m_Methods = nullptr;
    int32_t m_Script = 0;
    BehaviourListNode m_UpdateNode;
    BehaviourListNode m_FixedUpdateNode;
    BehaviourListNode m_LateUpdateNode;
    std::string m_Name;
    // Tools only; null otherwise.
    std::unique_ptr<std::vector<DeclaredScriptField>> m_DeclaredFields;
    // One reference held; null until an instance is set up.
    MonoScriptCache* m_ScriptCache = nullptr;
    // Membership in the render manager's "OnRenderObject" receivers, while the script has that method.
    RenderObjectCallbackNode m_RenderObjectNode;
    // Membership in the GUI manager's scripts, while the script has OnGUI.
    MonoBehaviourGUINode m_GUINode{*this};
    // The running coroutines, oldest first.
    Coroutine* m_FirstCoroutine = nullptr;
    Coroutine* m_LastCoroutine = nullptr;
};

void RegisterClass_MonoBehaviour();

// Whether the managed object still refers to its native object (script code may have destroyed it).
inline bool IsManagedInstanceBound(ScriptingObjectPtr instance)
{
    return instance != nullptr && ScriptingObjectGetCachedPtr(instance) != nullptr;
}

template <class TransferFunction>
void MonoBehaviour::Transfer(TransferFunction& transfer)
{
    // Reading binds the script and fills the managed instance: a loading thread is attached for it.
    std::optional<ScriptingLoadingThreadScope> attach;
    if (transfer.IsReading())
        attach.emplace();
    Behaviour::Transfer(transfer);
    PPtr<MonoScript> script(m_Script);
    transfer.Transfer(script, "m_Script");
    transfer.Transfer(m_Name, "m_Name", 1);
    transfer.Align();
    // An in-memory copy (a clone) of a component bound to its class alone carries no script asset; the
    // cloning gives the copy its class afterwards, so the missing asset is not reported there.
    const bool classGivenAfterCopy = (transfer.GetFlags() & kTransferSkipOwnerReference) != 0 &&
                                     script.GetInstanceID() == 0 && m_Script == 0;
    if ((transfer.IsReading() && !classGivenAfterCopy) ||
        (transfer.IsRemapping() && script.GetInstanceID() != m_Script))
        SetScript(script.GetInstanceID(), nullptr);
    // Then the script's own serialized fields, when there is an instance to hold them.
    if (ScriptingObjectPtr instance = GetInstance())
        TransferScriptFields(transfer, instance, GetScriptClass(), m_ScriptCache);
    else if constexpr (std::is_same_v<TransferFunction, BinaryReadTransfer>)
    {
        // A script whose class this program does not have: its stored fields are passed over whole (the
        // missing script is reported when the behaviour runs), not taken for a layout the script changed.
        if ((transfer.GetFlags() & kReadWriteFromSerializedFile) != 0 && GetScriptClass() == nullptr)
        {
            CacheReadCursor& cursor = transfer.GetCursor();
            cursor.SetPosition(cursor.GetPosition() + cursor.GetRemaining());
        }
    }
    else if constexpr (std::is_same_v<TransferFunction, BinaryWriteTransfer>)
        if (m_DeclaredFields != nullptr)
            WriteDeclaredScriptFields(transfer, *m_DeclaredFields);
}
