// The engine's native message identifiers, defined in table order before main, and their numbering input.
#include "Runtime/GameObjects/MessageIdentifier.h"

#include <map>
#include <string>

#include "Runtime/Log/Log.h"

MessageIdentifier::MessageIdentifier(const char* name, int opts, int parameterClassID, const char* scriptParam)
    : messageName(name), scriptParamName(scriptParam), messageID(-1), parameterClassId(parameterClassID), options(opts)
{
    GetRegisteredMessageIdentifiers().push_back(this);
}

std::vector<MessageIdentifier*>& MessageIdentifier::GetRegisteredMessageIdentifiers()
{
    static std::vector<MessageIdentifier*>* list = new std::vector<MessageIdentifier*>();
    return *list;
}

void FreeMessageIdentifierList()
{
    std::vector<MessageIdentifier*>& list = MessageIdentifier::GetRegisteredMessageIdentifiers();
    list.clear();
    list.shrink_to_fit();
}

namespace
{
bool SameText(const char* a, const char* b)
{
    if (a == nullptr || b == nullptr)
        return a == b;
    return strcmp(a, b) == 0;
}
}

std::vector<MessageIdentifier> MessageIdentifier::CollectMessageIdentifiers(int)
{
    // std::string compares byte-wise, so capitals sort before lower case.
    std::map<std::string, MessageIdentifier> sorted;
    for (MessageIdentifier* identifier : GetRegisteredMessageIdentifiers())
    {
        if (identifier->options & kDontUseInMessageTable)
            continue;
        auto found = sorted.find(identifier->messageName);
        if (found == sorted.end())
        {
            sorted.emplace(identifier->messageName, *identifier);
            continue;
        }
        const MessageIdentifier& first = found->second;
        if (first.parameterClassId != identifier->parameterClassId ||
            !SameText(first.scriptParamName, identifier->scriptParamName))
            ErrorString(std::string("There are conflicting definitions of the message: ") + identifier->messageName +
                        ". The parameter of one message has to be the same across all definitions of that message.");
        if (first.options != identifier->options)
            ErrorString(std::string("There are conflicting options of the message: ") + identifier->messageName);
    }
    std::vector<MessageIdentifier> out;
    out.reserve(sorted.size());
    for (auto& [name, identifier] : sorted)
        out.push_back(identifier);
    return out;
}

// InitMessageIdentifiers: the 61 identifiers in table order.
MessageIdentifier kTriggerEnter("OnTriggerEnter", kSendToScripts, 56);
MessageIdentifier kTriggerExit("OnTriggerExit", kSendToScripts, 56);
MessageIdentifier kTriggerStay("OnTriggerStay", kSendToScripts, 56);
MessageIdentifier kEnterContact("OnCollisionEnter", kSendToScripts, kMessageDataCollision);
MessageIdentifier kExitContact("OnCollisionExit", kSendToScripts, kMessageDataCollision);
MessageIdentifier kStayContact("OnCollisionStay", kSendToScripts, kMessageDataCollision);
MessageIdentifier kEnterContact2D("OnCollisionEnter2D", kSendToScripts, kMessageDataCollision2D);
MessageIdentifier kExitContact2D("OnCollisionExit2D", kSendToScripts, kMessageDataCollision2D);
MessageIdentifier kStayContact2D("OnCollisionStay2D", kSendToScripts, kMessageDataCollision2D);
MessageIdentifier kTriggerEnter2D("OnTriggerEnter2D", kSendToScripts, 53);
MessageIdentifier kTriggerExit2D("OnTriggerExit2D", kSendToScripts, 53);
MessageIdentifier kTriggerStay2D("OnTriggerStay2D", kSendToScripts, 53);
MessageIdentifier kJointBreak("OnJointBreak", kSendToScripts, kMessageDataFloat);
MessageIdentifier kTransformChanged("OnTransformChanged", 0, kMessageDataInt);
MessageIdentifier kBeforeTransformParentChanged("OnBeforeTransformParentChanged", kSendToScripts, 0);
MessageIdentifier kTransformParentChanged("OnTransformParentChanged", kSendToScripts, 0);
MessageIdentifier kTransformChildrenChanged("OnTransformChildrenChanged", kSendToScripts, 0);
MessageIdentifier kParticleCollisionEvent("OnParticleCollision", kSendToScripts, 1);
MessageIdentifier kDidModifyMeshValidity("OnDidModifyMeshValidity", 0, 0);
MessageIdentifier kDidDeleteMesh("OnDidModifyMeshDelete", 0, 43);
MessageIdentifier kDidModifyBounds("OnDidModifyMeshBounds", 0, 0);
MessageIdentifier kDidModifyMesh("OnDidModifyMesh", 0, 0);
MessageIdentifier kLayersChanged("OnLayersChanged", 0, 0);
MessageIdentifier kDestroyedComponent("OnDestroyedComponent", kDontUseInMessageTable, 0);
MessageIdentifier kDidAddComponent("OnDidAddComponent", 0, 2);
MessageIdentifier kBecameVisible("OnBecameVisible", kSendToScripts, 0);
MessageIdentifier kBecameInvisible("OnBecameInvisible", kSendToScripts, 0);
MessageIdentifier kOnWillRenderObject("OnWillRenderObject", kSendToScripts | kDontSendToDisabled, 0);
MessageIdentifier kPreCull("OnPreCull", kSendToScripts | kDontSendToDisabled, 0);
MessageIdentifier kPostRender("OnPostRender", kSendToScripts | kDontSendToDisabled, 0);
MessageIdentifier kPreRender("OnPreRender", kSendToScripts | kDontSendToDisabled, 0);
MessageIdentifier kControllerColliderHit("OnControllerColliderHit", kSendToScripts, kMessageDataScriptObject);
MessageIdentifier kAnimatorMove("OnAnimatorMove", kSendToScripts | kDontSendToDisabled, 0);
MessageIdentifier kAnimatorMoveBuiltin("OnAnimatorMoveBuiltin", 0, kMessageDataRootMotion);
MessageIdentifier kAnimatorIK("OnAnimatorIK", kSendToScripts | kDontSendToDisabled, kMessageDataInt);
MessageIdentifier kForceRecreateCollider("ForceRecreateCollider", 0, 0);
MessageIdentifier kRecreateRigidBodyDependencies2D("RecreateRigidBodyDependencies2D", 0, 50);
MessageIdentifier kServerInitialized("OnServerInitialized", kSendToScripts, kMessageDataInt, "NetworkPlayer");
MessageIdentifier kPlayerConnected("OnPlayerConnected", kSendToScripts, kMessageDataInt, "NetworkPlayer");
MessageIdentifier kConnectedToServer("OnConnectedToServer", kSendToScripts, 0);
MessageIdentifier kPlayerDisconnected("OnPlayerDisconnected", kSendToScripts, kMessageDataInt, "NetworkPlayer");
MessageIdentifier kDisconnectedFromServer("OnDisconnectedFromServer", kSendToScripts, kMessageDataInt,
                                          "NetworkDisconnection");
MessageIdentifier kFailedToConnect("OnFailedToConnect", kSendToScripts, kMessageDataInt, "NetworkConnectionError");
MessageIdentifier kFailedToConnectToMasterServer("OnFailedToConnectToMasterServer", kSendToScripts, kMessageDataInt,
                                                 "NetworkConnectionError");
MessageIdentifier kDisconnectedFromMasterServer("OnDisconnectedFromMasterServer", kSendToScripts, kMessageDataInt,
                                                "NetworkDisconnection");
MessageIdentifier kMasterServerEvent("OnMasterServerEvent", kSendToScripts, kMessageDataInt, "MasterServerEvent");
MessageIdentifier kLevelWasLoaded("OnLevelWasLoaded", kSendToScripts, kMessageDataInt);
MessageIdentifier kApplicationPause("OnApplicationPause", kSendToScripts, kMessageDataBool);
MessageIdentifier kApplicationFocus("OnApplicationFocus", kSendToScripts, kMessageDataBool);
MessageIdentifier kApplicationQuit("OnApplicationQuit", kSendToScripts, 0);
MessageIdentifier kTerrainChanged("OnTerrainChanged", kSendToScripts, kMessageDataInt, "TerrainChangedFlags");
MessageIdentifier kSetLightmapIndex("SetLightmapIndex", kSendToScripts, kMessageDataInt);
MessageIdentifier kShiftLightmapIndex("ShiftLightmapIndex", kSendToScripts, kMessageDataInt);
MessageIdentifier kDidModifyAnimatorController("OnDidModifyAnimatorController", 0, 0);
MessageIdentifier kDidModifyMotion("OnDidModifyMotion", 0, 0);
MessageIdentifier kDidVelocityChange("OnDidVelocityChange", kDontSendToDisabled, kMessageDataVector3);
MessageIdentifier kDidModifyAvatar("OnDidModifyAvatar", 0, 0);
MessageIdentifier kRectTransformRemoved("OnRectTransformRemoved", kSendToScripts, 0);
MessageIdentifier kRectTransformDimensionsChange("OnRectTransformDimensionsChange", kSendToScripts, 0);
MessageIdentifier kCanvasGroupChanged("OnCanvasGroupChanged", kSendToScripts, 0);
MessageIdentifier kCanvasHierarchyChanged("OnCanvasHierarchyChanged", kSendToScripts, 0);
