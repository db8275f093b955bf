// Native message identifiers, their argument record and the engine's message constants.
#pragma once

#include <cstdint>
#include <cstring>
#include <vector>

class Object;

enum MessageOptions
{
    kSendToScripts = 1,         // offered to the general handler of script behaviours
    kDontUseInMessageTable = 2, // left out of the table: no index
    kDontSendToDisabled = 4,    // not delivered to a disabled script behaviour
};

// Pseudo ClassIDs of a message argument.
enum MessageDataType
{
    kMessageDataInt = 100000,
    kMessageDataBool = 100001,
    kMessageDataFloat = 100002,
    kMessageDataScriptObject = 100003,
    kMessageDataCollision = 100004,
    kMessageDataVector3 = 100005,
    kMessageDataRootMotion = 100006,
    kMessageDataCollision2D = 100007,
};

struct MessageData
{
    int32_t type = 0;  // 0 none, an engine ClassID, or a pseudo ClassID above
    uint64_t data = 0; // Int32, bool, float or pointer, by type
    void* scriptingObject = nullptr;

    void SetInt(int32_t v)
    {
        type = kMessageDataInt;
        data = static_cast<uint32_t>(v);
    }
    void SetBool(bool v)
    {
        type = kMessageDataBool;
        data = v ? 1 : 0;
    }
    void SetFloat(float v)
    {
        type = kMessageDataFloat;
        uint32_t bits;
        memcpy(&bits, &v, 4);
        data = bits;
    }
    void SetObject(int classID, Object* object)
    {
        type = classID;
        data = reinterpret_cast<uintptr_t>(object);
    }
    void SetPointer(int pseudoType, const void* p)
    {
        type = pseudoType;
        data = reinterpret_cast<uintptr_t>(p);
    }
    int32_t GetInt() const { return static_cast<int32_t>(static_cast<uint32_t>(data)); }
    bool GetBool() const { return static_cast<int32_t>(data) != 0; }
    float GetFloat() const
    {
        uint32_t bits = static_cast<uint32_t>(data);
        float v;
        memcpy(&v, &bits, 4);
        return v;
    }
    void* GetPointer() const { return reinterpret_cast<void*>(static_cast<uintptr_t>(data)); }
};

struct MessageIdentifier
{
    const char* messageName = nullptr;
    const char* scriptParamName = nullptr; // script class of the argument, or null
    int32_t messageID = -1;                // index in the table; -1 until numbered
    int32_t parameterClassId = 0;
    int32_t options = 0;

    // Appends the record to the registration list.
    MessageIdentifier(const char* name, int options, int parameterClassID = 0, const char* scriptParam = nullptr);
    // A copy kept by the message table; not registered.
    MessageIdentifier(const MessageIdentifier&) = default;
    MessageIdentifier& operator=(const MessageIdentifier&) = default;

    // In definition order. The list is created on the first call.
    static std::vector<MessageIdentifier*>& GetRegisteredMessageIdentifiers();
    // Every identifier without option 2, in name order; conflicting definitions are reported and the
    // first kept.
    static std::vector<MessageIdentifier> CollectMessageIdentifiers(int unused);
};

void FreeMessageIdentifierList();

extern MessageIdentifier kTriggerEnter, kTriggerExit, kTriggerStay;
extern MessageIdentifier kEnterContact, kExitContact, kStayContact;
extern MessageIdentifier kEnterContact2D, kExitContact2D, kStayContact2D;
extern MessageIdentifier kTriggerEnter2D, kTriggerExit2D, kTriggerStay2D;
extern MessageIdentifier kJointBreak;
extern MessageIdentifier kTransformChanged, kBeforeTransformParentChanged, kTransformParentChanged,
    kTransformChildrenChanged;
extern MessageIdentifier kParticleCollisionEvent;
extern MessageIdentifier kDidModifyMeshValidity, kDidDeleteMesh, kDidModifyBounds, kDidModifyMesh;
extern MessageIdentifier kLayersChanged, kDestroyedComponent, kDidAddComponent;
extern MessageIdentifier kBecameVisible, kBecameInvisible, kOnWillRenderObject;
extern MessageIdentifier kPreCull, kPostRender, kPreRender;
extern MessageIdentifier kControllerColliderHit;
extern MessageIdentifier kAnimatorMove, kAnimatorMoveBuiltin, kAnimatorIK;
extern MessageIdentifier kForceRecreateCollider, kRecreateRigidBodyDependencies2D;
extern MessageIdentifier kServerInitialized, kPlayerConnected, kConnectedToServer, kPlayerDisconnected,
    kDisconnectedFromServer, kFailedToConnect, kFailedToConnectToMasterServer, kDisconnectedFromMasterServer,
    kMasterServerEvent;
extern MessageIdentifier kLevelWasLoaded, kApplicationPause, kApplicationFocus, kApplicationQuit;
extern MessageIdentifier kTerrainChanged, kSetLightmapIndex, kShiftLightmapIndex;
extern MessageIdentifier kDidModifyAnimatorController, kDidModifyMotion, kDidVelocityChange, kDidModifyAvatar;
extern MessageIdentifier kRectTransformRemoved, kRectTransformDimensionsChange, kCanvasGroupChanged,
    kCanvasHierarchyChanged;
