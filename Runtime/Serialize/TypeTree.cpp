// Type trees, the type-tree transfer and the field rename registry.
#include "Runtime/Serialize/TypeTree.h"

#include <cstring>
#include <map>
#include <set>

#include "Runtime/BaseClasses/Object.h"
#include "Runtime/Core/InitCallbacks.h"

TypeTree& TypeTree::operator=(const TypeTree& other)
{
    if (this == &other)
        return *this;
    m_Type = other.m_Type;
    m_Name = other.m_Name;
    m_ByteSize = other.m_ByteSize;
    m_Index = other.m_Index;
    m_IsArray = other.m_IsArray;
    m_Version = other.m_Version;
    m_MetaFlag = other.m_MetaFlag;
    m_ByteOffset = other.m_ByteOffset;
    m_DirectPtr = other.m_DirectPtr;
    m_Children.clear();
    for (const TypeTree& child : other.m_Children)
    {
        m_Children.emplace_back();
        m_Children.back() = child;
        m_Children.back().m_Father = this;
    }
    return *this;
}

const TypeTree* TypeTree::FindChildByPath(const TypeTree& node, const std::string& path)
{
    const TypeTree* current = &node;
    size_t start = 0;
    while (true)
    {
        const size_t dot = path.find('.', start);
        const std::string name = path.substr(start, dot == std::string::npos ? std::string::npos : dot - start);
        const TypeTree* next = nullptr;
        for (const TypeTree& child : current->m_Children)
            if (child.m_Name == name)
            {
                next = &child;
                break;
            }
        if (next == nullptr)
            return nullptr;
        current = next;
        if (dot == std::string::npos)
            return current;
        start = dot + 1;
    }
}

bool TypeTree::IsEqual(const TypeTree& a, const TypeTree& b)
{
    if (a.m_ByteSize != b.m_ByteSize || a.m_Name != b.m_Name || a.m_Type != b.m_Type || a.m_Version != b.m_Version ||
        (a.m_MetaFlag & kAlignBytesFlag) != (b.m_MetaFlag & kAlignBytesFlag) ||
        a.m_Children.size() != b.m_Children.size())
        return false;
    auto ia = a.m_Children.begin();
    for (auto ib = b.m_Children.begin(); ib != b.m_Children.end(); ++ia, ++ib)
        if (!IsEqual(*ia, *ib))
            return false;
    return true;
}

// ---- TypeTreeTransfer ----

TypeTreeTransfer::TypeTreeTransfer(TypeTree& root, uint32_t options, void* objectBase, int32_t objectSize)
    : m_Options(options), m_Root(root), m_ObjectBase(static_cast<const uint8_t*>(objectBase)), m_ObjectSize(objectSize)
{
}

void TypeTreeTransfer::BeginNode(const char* name, const std::string& type, const void* data, int metaFlags)
{
    TypeTree* node;
    if (m_Current == nullptr)
    {
        node = &m_Root;
        node->m_MetaFlag = metaFlags;
        node->m_Father = nullptr;
    }
    else
    {
        m_Current->m_Children.emplace_back();
        node = &m_Current->m_Children.back();
        node->m_Father = m_Current;
        node->m_MetaFlag = (metaFlags | m_Current->m_MetaFlag) & ~kAnyChildUsesAlignBytesFlag;
    }
    node->m_Type = type;
    node->m_Name = name;
    node->m_ByteSize = 0;
    if ((node->m_MetaFlag & kIgnoreIndexFlag) && (m_Options & kIgnoreTypeTreeIndexFlags))
        node->m_Index = -1;
    else
        node->m_Index = m_Index++;
    const uint8_t* address = m_OutsideObject > 0 ? nullptr : static_cast<const uint8_t*>(data);
    if (m_ObjectBase != nullptr && address != nullptr && address >= m_ObjectBase &&
        address < m_ObjectBase + m_ObjectSize)
        node->m_ByteOffset = static_cast<int32_t>(address - m_ObjectBase);
    node->m_DirectPtr = const_cast<uint8_t*>(address);
    m_Current = node;
}

void TypeTreeTransfer::EndNode()
{
    TypeTree* node = m_Current;
    TypeTree* parent = node->m_Father;
    m_Current = parent;
    if (parent == nullptr)
        return;
    if (node->m_ByteSize == -1 || parent->m_ByteSize == -1)
        parent->m_ByteSize = -1;
    else
        parent->m_ByteSize += node->m_ByteSize;
    if (node->m_MetaFlag & kAnyChildUsesAlignBytesFlag)
        parent->m_MetaFlag |= kAnyChildUsesAlignBytesFlag;
}

void TypeTreeTransfer::BeginArrayNode(const char* name, const std::string& type, const void* sizeAddress, int metaFlags)
{
    BeginNode(name, type, nullptr, metaFlags);
    m_Current->m_IsArray = 1;
    BeginNode("size", "int", sizeAddress, 0);
    m_Current->m_ByteSize = 4;
    EndNode();
}

void TypeTreeTransfer::EndArrayNode()
{
    m_Current->m_ByteSize = -1;
    EndNode();
}

void TypeTreeTransfer::SetVersion(int version)
{
    if (m_Current != nullptr)
        m_Current->m_Version = version;
}

void TypeTreeTransfer::Align()
{
    if (m_Current == nullptr || m_Current->m_Children.empty())
        return;
    m_Current->m_Children.back().m_MetaFlag |= kAlignBytesFlag;
    m_Current->m_MetaFlag |= kAnyChildUsesAlignBytesFlag;
}

void TypeTreeTransfer::TransferTypeless(uint32_t* size, const char* name, int metaFlags)
{
    BeginArrayNode(name, "TypelessData", size, metaFlags);
    BeginNode("data", "UInt8", nullptr, 0);
    m_Current->m_ByteSize = 1;
    EndNode();
    EndArrayNode();
    m_TypelessDataPending = true;
    Align();
}

void TypeTreeTransfer::TransferPPtr(int32_t& instanceID)
{
    // The current node is the reference itself: its two ids.
    BeginNode("m_FileID", "int", m_OutsideObject > 0 ? nullptr : &instanceID, 0);
    m_Current->m_ByteSize = 4;
    EndNode();
    BeginNode("m_PathID", "int", nullptr, 0);
    m_Current->m_ByteSize = 4;
    EndNode();
}

void GenerateTypeTree(Object& object, TypeTree& root, uint32_t options)
{
    root = TypeTree();
    const ClassRecord* record = GetClassRecord(object.GetClassID());
    const int32_t size = record != nullptr ? record->size : 0;
    TypeTreeTransfer transfer(root, options, &object, size);
    object.VirtualRedirectTransfer(transfer);
}

// ---- Field rename registry ----

namespace
{
struct TextLess
{
    bool operator()(const char* a, const char* b) const { return std::strcmp(a, b) < 0; }
};
struct KeyLess
{
    bool operator()(const std::pair<const char*, const char*>& a, const std::pair<const char*, const char*>& b) const
    {
        const int byClass = std::strcmp(a.first, b.first);
        if (byClass != 0)
            return byClass < 0;
        return std::strcmp(a.second, b.second) < 0;
    }
};
using FieldRenameRegistry = std::map<std::pair<const char*, const char*>, std::set<const char*, TextLess>, KeyLess>;
FieldRenameRegistry* gFieldRenames = nullptr;
}

void InitializeFieldRenameRegistry()
{
    if (gFieldRenames == nullptr)
        gFieldRenames = new FieldRenameRegistry();
}

void CleanupFieldRenameRegistry()
{
    delete gFieldRenames;
    gFieldRenames = nullptr;
}

void RegisterFieldRename(const char* className, const char* oldName, const char* newName)
{
    InitializeFieldRenameRegistry();
    (*gFieldRenames)[{className, newName}].insert(oldName);
}

size_t GetFieldRenameCount(const char* className, const char* newName)
{
    if (gFieldRenames == nullptr)
        return 0;
    auto found = gFieldRenames->find({className, newName});
    return found == gFieldRenames->end() ? 0 : found->second.size();
}

bool IsFormerFieldName(const char* className, const char* newName, const char* oldName)
{
    if (gFieldRenames == nullptr)
        return false;
    auto found = gFieldRenames->find({className, newName});
    return found != gFieldRenames->end() && found->second.count(oldName) != 0;
}

size_t GetFieldRenameEntryCount() { return gFieldRenames == nullptr ? 0 : gFieldRenames->size(); }

void RegisterEngineFieldRenames()
{
    static const char* const kRenames[][3] = {
        {"Camera", "is ortho graphic", "orthographic"},
        {"Projector", "m_IsOrthoGraphic", "m_Orthographic"},
        {"Projector", "m_OrthoGraphicSize", "m_OrthographicSize"},
        {"RenderSettings", "m_Ambient", "m_AmbientLight"},
        {"SkinnedMeshRenderer", "m_LodMesh", "m_Mesh"},
        {"SkinnedMeshRenderer", "m_Animation", "m_DisableAnimationWhenOffscreen"},
        {"MeshFilter", "m_LodMesh", "m_Mesh"},
        {"LineRenderer", "m_WorldSpace", "m_UseWorldSpace"},
        {"PlayerSettings", "defaultWebScreenWidth", "defaultScreenWidthWeb"},
        {"PlayerSettings", "defaultWebScreenHeight", "defaultScreenHeightWeb"},
        {"GUISkin", "customStyles", "m_CustomStyles"},
        {"MonoBehaviour", "m_EditorClassIdentifier", "m_ScriptingClassIdentifier"},
        {"RectTransform", "m_Position", "m_AnchoredPosition"},
        {"Animation", "m_PlayFixedFrameRate", "m_AnimatePhysics"},
        {"Animation", "m_AnimateIfVisible", "m_AnimateOnlyIfVisible"},
        {"AnimationClip", "m_UseCompression", "m_Compressed"},
        {"AnimationClip", "m_MuscleClipInfo", "m_AnimationClipSettings"},
        {"AvatarConstant", "m_Skeleton", "m_AvatarSkeleton"},
        {"AvatarConstant", "m_SkeletonPose", "m_AvatarSkeletonPose"},
        {"ControllerConstant", "m_HumanLayerCount", "m_LayerCount"},
        {"ControllerConstant", "m_HumanLayerArray", "m_LayerArray"},
        {"StateConstant", "m_ID", "m_PathID"},
        {"Physics2DSettings", "m_DeleteStopsCallbacks", "m_ChangeStopsCallbacks"},
        {"PhysicMaterial", "bouncyness", "bounciness"},
        {"PhysicsManager", "m_BounceTreshold", "m_BounceThreshold"},
    };
    for (const auto& rename : kRenames)
        RegisterFieldRename(rename[0], rename[1], rename[2]);
}

namespace
{
void InitializeEngineFieldRenames()
{
    InitializeFieldRenameRegistry();
    RegisterEngineFieldRenames();
}
const bool gFieldRenameCallbacksRegistered =
    RegisterInitAndCleanupCallbacks(InitializeEngineFieldRenames, CleanupFieldRenameRegistry, 0);
}
