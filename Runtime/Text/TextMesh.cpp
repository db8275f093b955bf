// TextMesh: its mesh, regeneration from the text mesh cache, the hand-over to the mesh renderer, the
// refresh after a font texture rebuild, its transfers and registration.
//
// Rules kept: a text mesh hands its mesh over by setting its game object's `MeshFilter` mesh (a renderer without a
// filter gets nothing); a text mesh whose mesh was destroyed makes a new one.
#include "Runtime/Text/TextMesh.h"

#include <algorithm>
#include <vector>

#include "Runtime/BaseClasses/ClassRegistration.h"
#include "Runtime/GameObjects/GameObject.h"
#include "Runtime/GameObjects/MessageHandler.h"
#include "Runtime/GameObjects/MessageIdentifier.h"
#include "Runtime/Math/AABB.h"
#include "Runtime/Math/Matrix4x4.h"
#include "Runtime/Mesh/Mesh.h"
#include "Runtime/Mesh/MeshFilter.h"
#include "Runtime/Mesh/Renderer.h"
#include "Runtime/Serialize/BinaryTransfer.h"
#include "Runtime/Serialize/PPtrRemapTransfer.h"
#include "Runtime/Serialize/TypeTree.h"
#include "Runtime/Text/TextMeshGenerator.h"

namespace
{
// The live text meshes, for the refresh after a font texture rebuild (main thread).
std::vector<TextMesh*>& LiveTextMeshes()
{
    static std::vector<TextMesh*> meshes;
    return meshes;
}

void DidAddComponent(void* receiver, int, MessageData&) { static_cast<TextMesh*>(receiver)->SetupMeshRenderer(); }
} // namespace

TextMesh::TextMesh(MemoryLabel label, ObjectCreationMode mode) : Component(label, mode)
{
    LiveTextMeshes().push_back(this);
}

TextMesh::~TextMesh()
{
    std::vector<TextMesh*>& live = LiveTextMeshes();
    live.erase(std::remove(live.begin(), live.end(), this), live.end());
    // The mesh may have been destroyed already (an unload that deletes every object): only a live one goes.
    if (m_Mesh != nullptr && FindObjectByInstanceID(m_MeshID) == m_Mesh)
        DeleteObject(m_Mesh);
}

void TextMesh::Reset()
{
    Component::Reset();
    m_OffsetZ = 0.0f;
    m_CharacterSize = 1.0f;
    m_Anchor = 0;
    m_Alignment = 0;
    m_LineSpacing = 1.0f;
    m_TabSize = 4.0f;
}

void TextMesh::CheckConsistency()
{
    Component::CheckConsistency();
    m_Alignment = std::clamp<int16_t>(m_Alignment, 0, 2);
    m_Anchor = std::clamp<int16_t>(m_Anchor, 0, 8);
}

void TextMesh::AwakeAfterLoad(int awakeMode)
{
    Component::AwakeAfterLoad(awakeMode);
    if (IsActive())
    {
        SetupMeshRenderer();
        RebuildMesh();
    }
}

Mesh* TextMesh::GetMesh()
{
    if (m_Mesh != nullptr && FindObjectByInstanceID(m_MeshID) != m_Mesh)
        m_Mesh = nullptr; // destroyed from outside: made again
    if (m_Mesh == nullptr)
    {
        m_Mesh = static_cast<Mesh*>(
            CreateObjectOfClass(Mesh::kClassID, 0, VORNA_MEMLABEL(BaseObject), kCreateObjectDefault));
        if (m_Mesh != nullptr)
        {
            m_Mesh->Reset();
            m_Mesh->AwakeAfterLoad(kInstantiateOrCreateFromCodeAwakeFromLoad);
            m_Mesh->SetHideFlags(kMeshHideFlags);
            m_MeshID = m_Mesh->GetInstanceID();
        }
    }
    return m_Mesh;
}

Font* TextMesh::GetFont()
{
    if (Font* font = m_Font.Get())
        return font;
    return GetDefaultFont();
}

void TextMesh::SetText(const std::string& text)
{
    if (text == m_Text)
        return;
    m_Text = text;
    RebuildMesh();
}

void TextMesh::SetupMeshRenderer()
{
    if (!IsActive())
        return;
    GameObject* gameObject = GetGameObjectPtr();
    if (gameObject == nullptr || gameObject->QueryComponentByClassID(MeshRenderer::kClassID) == nullptr)
        return;
    // The mesh renderer draws the mesh its game object's filter names.
    if (auto* filter = static_cast<MeshFilter*>(gameObject->QueryComponentExactClassID(MeshFilter::kClassID)))
        filter->SetSharedMesh(PPtr<Mesh>(GetMesh()));
}

void TextMesh::RebuildMesh()
{
    Mesh* mesh = GetMesh();
    Font* font = GetFont();
    ++m_RebuildCount;
    CachedTextMesh* entry = CachedTextMesh::Get(UTF16String(m_Text), font, m_Anchor, m_Alignment, m_RichText, false,
                                                m_Color, m_FontSize, 0.0f, m_TabSize, m_LineSpacing, m_FontStyle);
    if (mesh == nullptr || entry == nullptr)
        return;
    const float w = entry->bounds.width, h = entry->bounds.height;
    const Vector2f o = CachedTextMesh::GetRectOffset(*entry, Rectf(0.0f, 0.0f, -w, 2.0f * h));
    const Font* used = entry->GetFont();
    const float k = m_CharacterSize * (used != nullptr ? used->m_PixelScale : 1.0f);
    float x = o.x;
    if (entry->alignment == 1)
        x += w * 0.5f;
    else if (entry->alignment == 2)
        x += w;
    Matrix4x4f matrix;
    matrix.SetTranslate(Vector3f(x * k, o.y * k, m_OffsetZ));
    matrix.Scale(Vector3f(k, -k, k));
    if (entry->mesh != nullptr)
    {
        mesh->CopyTransformed(*entry->mesh, matrix);
        AABB bounds;
        TransformAABBByCorners(entry->mesh->GetBounds(), matrix, bounds);
        mesh->SetBounds(bounds);
    }
    else
        mesh->Clear(false);
    SetupMeshRenderer();
}

void TextMesh::InitializeClass() { RegisterMessageHandler(kClassID, kDidAddComponent, &DidAddComponent, Component::kClassID); }

void RefreshAllTextMeshes()
{
    // A rebuild may make or destroy text meshes: walk a copy and skip the ones gone meanwhile.
    const std::vector<TextMesh*> meshes = LiveTextMeshes();
    for (TextMesh* mesh : meshes)
    {
        const std::vector<TextMesh*>& live = LiveTextMeshes();
        if (std::find(live.begin(), live.end(), mesh) != live.end())
            mesh->RebuildMesh();
    }
}

VORNA_REGISTER_CLASS(TextMesh, Component, kConcrete, .init = &TextMesh::InitializeClass)
VORNA_IMPLEMENT_OBJECT_TRANSFERS(TextMesh)
