// The canvas renderer: script-set content kept as dirty flags, its stencil materials as a mask, its
// registration with the canvas and the copy of its state into the canvas's element records.
//
// Rules kept: a renderer keeps its canvas by instance id, so a canvas destroyed before its renderers leaves no
// dangling pointer; the script's vertex list is taken only when it is a `List<UIVertex>` (its element array
// checked), the count clamped to the array's length and to 0.
#include "Runtime/UI/CanvasRenderer.h"

#include <cstring>
#include <limits>

#include "Runtime/GameObjects/GameObject.h"
#include "Runtime/GameObjects/GameObjectSearches.h"
#include "Runtime/GameObjects/GameObjectServices.h"
#include "Runtime/GameObjects/MessageHandler.h"
#include "Runtime/GameObjects/MessageIdentifier.h"
#include "Runtime/Memory/MemoryManager.h"
#include "Runtime/Shaders/FastPropertyName.h"
#include "Runtime/Shaders/Material.h"
#include "Runtime/Textures/Texture.h"
#include "Runtime/Transform/Transform.h"
#include "Runtime/UI/Canvas.h"
#include "Runtime/UI/CanvasGroup.h"

VORNA_IMPLEMENT_OBJECT_TRANSFERS(CanvasRenderer)
VORNA_REGISTER_CLASS(CanvasRenderer, Component, kConcrete, .init = &CanvasRenderer::InitializeClass)

namespace canvas_renderer
{
CanvasRenderer* AsRenderer(void* receiver) { return static_cast<CanvasRenderer*>(static_cast<Object*>(receiver)); }
void TransformChangedMessage(void* receiver, int, MessageData& data)
{
    AsRenderer(receiver)->OnTransformChanged(int(uint32_t(data.data)));
}
void GroupChangedMessage(void* receiver, int, MessageData&) { AsRenderer(receiver)->OnCanvasGroupChanged(); }

Material* ResolveMaterial(int32_t id)
{
    Object* object = PPtrBase::Dereference(id);
    return object != nullptr && object->IsDerivedFrom(Material::kClassID) ? static_cast<Material*>(object) : nullptr;
}

void SendDimensionsChange(GameObject* gameObject)
{
    if (gameObject == nullptr)
        return;
    MessageData data;
    gameObject->SendNativeMessage(kRectTransformDimensionsChange, data);
}
} // namespace canvas_renderer


void CanvasRenderer::InitializeClass()
{
    RegisterMessageHandler(kClassID, kTransformChanged, &canvas_renderer::TransformChangedMessage, kMessageDataInt);
    RegisterMessageHandler(kClassID, kCanvasGroupChanged, &canvas_renderer::GroupChangedMessage, 0);
}

void MarkCanvasChainForRebuild(Canvas* canvas)
{
    for (Canvas* c = canvas; c != nullptr; c = c->GetParentCanvas())
    {
        c->SetRebuildFlag();
        if (!c->GetRenderList().elements.empty())
            break;
    }
}

CanvasRenderer::CanvasRenderer(MemoryLabel label, ObjectCreationMode mode) : Component(label, mode) {}

CanvasRenderer::~CanvasRenderer()
{
    UnlinkRendererSlot(m_Slot1, m_Slot1.list);
    UnlinkRendererSlot(m_Slot2, m_Slot2.list);
    Clear();
    if (CanvasManager* manager = GetCanvasManager())
        manager->RemoveDirtyRenderer(GetCanvas(), this);
    FreeVertices();
}

void CanvasRenderer::FreeVertices()
{
    if (m_Vertices != nullptr)
        VORNA_FREE(GetMemoryLabel(), m_Vertices);
    m_Vertices = nullptr;
}

Canvas* CanvasRenderer::FindCanvas()
{
    GameObject* gameObject = GetGameObjectPtr();
    return gameObject != nullptr ? static_cast<Canvas*>(FindComponentExactClassIDInParents(*gameObject, Canvas::kClassID))
                                 : nullptr;
}

void CanvasRenderer::AwakeAfterLoad(int awakeMode)
{
    Component::AwakeAfterLoad(awakeMode);
    GameObject* gameObject = GetGameObjectPtr();
    if (gameObject == nullptr || !gameObject->IsActive() || m_Slot1.IsRegistered() || (awakeMode & 2) != 0)
        return;
    SetCanvas(FindCanvas());
    if (Canvas* canvas = GetCanvas())
        MarkCanvasChainForRebuild(canvas);
}

void CanvasRenderer::CheckConsistency()
{
    Component::CheckConsistency();
    if (m_Slot1.IsRegistered())
        m_Slot1.list->rebuild = true;
}

void CanvasRenderer::MarkDirty(uint16_t flags)
{
    m_DirtyFlags = static_cast<uint16_t>(m_DirtyFlags | flags);
    if (CanvasManager* manager = GetCanvasManager())
        manager->AddDirtyRenderer(GetCanvas(), this);
}

Canvas* CanvasRenderer::GetCanvas() const
{
    Object* object = PPtrBase::Dereference(m_CanvasID);
    return object != nullptr && object->IsDerivedFrom(Canvas::kClassID) ? static_cast<Canvas*>(object) : nullptr;
}

void CanvasRenderer::SetCanvas(Canvas* canvas) { m_CanvasID = canvas != nullptr ? canvas->GetInstanceID() : 0; }

void CanvasRenderer::SetColor(const ColorRGBAf& color)
{
    if (color.r != m_Color.r || color.g != m_Color.g || color.b != m_Color.b || color.a != m_Color.a)
        m_Color = color;
    MarkDirty(kDirtyColor | kDirtyRebatch);
}

void CanvasRenderer::SetVertices(const UIVertex* vertices, int count)
{
    if (count < 0)
        count = 0;
    if (count != m_VertexCount)
    {
        FreeVertices();
        if (count > 0)
            m_Vertices = static_cast<UIVertex*>(
                VORNA_MALLOC_ALIGNED(GetMemoryLabel(), size_t(count) * sizeof(UIVertex), 16));
        m_VertexCount = count;
    }
    if (m_Vertices != nullptr && vertices != nullptr)
        std::memcpy(m_Vertices, vertices, size_t(count) * sizeof(UIVertex));
    MarkDirty(kDirtyRect | kDirtyBounds | kDirtyVertices | kDirtyRebatch);
}

void CanvasRenderer::SetMaterial(Material* material, Texture* texture)
{
    const int32_t materialID = material != nullptr ? material->GetInstanceID() : 0;
    const int32_t textureID = texture != nullptr ? texture->GetInstanceID() : 0;
    bool changed = false;
    if (materialID != m_Material)
    {
        m_Material = materialID;
        DestroyMaskMaterials();
        if (m_IsMask)
            CreateMaskMaterials();
        changed = true;
    }
    if (textureID != m_Texture)
        changed = true;
    m_Texture = textureID;
    if (changed)
        MarkDirty(kDirtyMaterial | kDirtyRebatch);
}

void CanvasRenderer::SetIsMask(bool value)
{
    if (value == m_IsMask)
        return;
    m_IsMask = value;
    if (value)
        CreateMaskMaterials();
    else
        DestroyMaskMaterials();
    OnTransformChanged(kSiblingOrderChanged);
    MarkDirty(kDirtyMaterial | kDirtyRebatch);
}

void CanvasRenderer::CreateMaskMaterials()
{
    Material* source = canvas_renderer::ResolveMaterial(m_Material);
    if (source == nullptr)
        return;
    static const int32_t stencil = InternShaderPropertyName("_Stencil");
    static const int32_t stencilOp = InternShaderPropertyName("_StencilOp");
    static const int32_t readMask = InternShaderPropertyName("_StencilReadMask");
    static const int32_t writeMask = InternShaderPropertyName("_StencilWriteMask");
    static const int32_t colorMask = InternShaderPropertyName("_ColorMask");
    const bool hasStencil = source->HasProperty(stencil);
    const int s = hasStencil ? static_cast<int>(source->GetFloat(stencil)) : 0;
    const float sOrNext = static_cast<float>(s | (s + 1));

    Material* push = Material::CreateMaterialCopy(*source, 13);
    if (source->HasProperty(stencilOp))
        push->SetFloat(stencilOp, 2.0f);
    if (hasStencil && source->HasProperty(readMask))
        push->SetFloat(readMask, source->GetFloat(stencil));
    if (hasStencil && source->HasProperty(writeMask))
        push->SetFloat(writeMask, static_cast<float>(s + 1));
    if (hasStencil)
        push->SetFloat(stencil, sOrNext);
    m_MaskPushMaterial = push->GetInstanceID();

    Material* pop = Material::CreateMaterialCopy(*source, 13);
    pop->SetFloat(stencilOp, 1.0f);
    pop->SetFloat(colorMask, 0.0f);
    if (hasStencil && source->HasProperty(readMask))
        pop->SetFloat(readMask, sOrNext);
    if (hasStencil && source->HasProperty(writeMask))
        pop->SetFloat(writeMask, static_cast<float>(s + 1));
    if (hasStencil)
        pop->SetFloat(stencil, sOrNext);
    m_MaskPopMaterial = pop->GetInstanceID();
}

void CanvasRenderer::DestroyMaskMaterials()
{
    if (Material* push = canvas_renderer::ResolveMaterial(m_MaskPushMaterial))
        DestroyObjectImmediate(push, true);
    if (Material* pop = canvas_renderer::ResolveMaterial(m_MaskPopMaterial))
        DestroyObjectImmediate(pop, true);
    m_MaskPushMaterial = 0;
    m_MaskPopMaterial = 0;
}

void CanvasRenderer::Clear()
{
    FreeVertices();
    m_VertexCount = 0;
    const ColorRGBAf white(1, 1, 1, 1);
    if (m_Color.r != 1 || m_Color.g != 1 || m_Color.b != 1 || m_Color.a != 1)
        m_Color = white;
    if (m_Material != 0)
    {
        m_Material = 0;
        DestroyMaskMaterials();
        if (m_IsMask)
            CreateMaskMaterials();
    }
    m_Texture = 0;
    MarkDirty(kDirtyRect | kDirtyBounds | kDirtyMaterial | kDirtyVertices | kDirtyColor | kDirtySyncWhileInactive |
              kDirtyRebatch);
}

int CanvasRenderer::GetAbsoluteDepth() const { return m_Slot1.IsRegistered() ? m_Slot1.renderOrder : -1; }

void CanvasRenderer::OnCanvasGroupChanged() { MarkDirty(kDirtyGroupAlpha | kDirtyRebatch); }

void CanvasRenderer::OnTransformChanged(int mask)
{
    Canvas* canvas = GetCanvas();
    const bool pixelPerfect =
        canvas != nullptr && canvas->GetRenderMode() != kRenderModeWorldSpace && canvas->GetPixelPerfect();
    if (m_InheritedMove)
    {
        m_InheritedMove = false;
        if ((mask & kChangedByAncestor) != 0 && !pixelPerfect)
        {
            MarkDirty(kDirtyRect | kDirtyMatrix);
            return;
        }
    }
    if (mask & kParentingChanged)
    {
        if (CanvasManager* manager = GetCanvasManager())
            manager->RemoveDirtyRenderer(canvas, this);
        canvas = FindCanvas();
        SetCanvas(canvas);
        if (canvas != nullptr)
        {
            canvas->SetRebuildFlag();
            if (m_Slot1.IsRegistered() && m_Slot1.list != &canvas->GetRenderList())
                m_Slot1.list->rebuild = true;
            MarkCanvasChainForRebuild(canvas->GetParentCanvas());
        }
        else if (m_Slot1.IsRegistered())
            m_Slot1.list->rebuild = true;
    }
    if ((mask & kSiblingOrderChanged) && m_Slot1.IsRegistered())
        m_Slot1.list->rebuild = true;
    if ((mask & (kPositionChanged | kRotationChanged | kScaleChanged)) != 0 && canvas != nullptr &&
        canvas->GetRenderMode() != kRenderModeWorldSpace && canvas->GetPixelPerfect())
        canvas_renderer::SendDimensionsChange(GetGameObjectPtr());
    if (m_Slot1.IsRegistered() && m_Slot1.list->rebuild)
        return;
    MarkDirty(kDirtyRect | kDirtyMatrix | kDirtyRebatch);
}

Canvas* CanvasRenderer::RegisterWithCanvas(CanvasRenderer& renderer, Canvas& canvas, int flags)
{
    Canvas* own = renderer.FindCanvas();
    renderer.SetCanvas(own);
    if (own != &canvas)
        return own;
    canvas.GetRenderList().AddRenderer((flags & 2) != 0 ? renderer.m_Slot2 : renderer.m_Slot1);
    renderer.MarkDirty(0x5ff);
    return &canvas;
}

void CanvasRenderer::ApplyToElement(RendererSlot& slot, bool second, uint16_t flags)
{
    CanvasRenderList& list = *slot.list;
    if (slot.elementIndex < 0 || size_t(slot.elementIndex) >= list.elements.size())
        return;
    CanvasElement& e = list.elements[size_t(slot.elementIndex)];
    bool listDirty = false;
    const bool rebatch = (flags & kDirtyRebatch) != 0;
    if (flags & kDirtyOrderKey)
    {
        e.orderKey = !second ? m_Slot1.elementIndex : (m_Slot1.IsRegistered() ? m_Slot1.elementIndex : -1);
        listDirty = true;
    }
    if (flags & kDirtyMatrix)
    {
        Matrix4x4f localToWorld = GetGameObjectPtr()->GetTransform().GetLocalToWorldMatrix();
        MultiplyAffineMatrices(list.worldToLocal, localToWorld, e.matrix);
        listDirty |= rebatch;
    }
    if (flags & kDirtyVertices)
    {
        e.vertices = m_Vertices;
        e.vertexCount = m_VertexCount;
        listDirty = true;
    }
    if (flags & kDirtyBounds)
    {
        const float inf = std::numeric_limits<float>::infinity();
        e.boundsMin = Vector3f(inf, inf, inf);
        e.boundsMax = Vector3f(-inf, -inf, -inf);
        for (int i = 0; i < m_VertexCount; ++i)
        {
            e.boundsMin = Min(e.boundsMin, m_Vertices[i].position);
            e.boundsMax = Max(e.boundsMax, m_Vertices[i].position);
        }
        listDirty = true;
    }
    if (flags & kDirtyRect)
    {
        e.canvasRect = TransformBoundsToRect(e.boundsMin, e.boundsMax, e.matrix);
        listDirty |= rebatch;
    }
    if (flags & kDirtyKind)
    {
        e.kind = second ? kCanvasElementMaskPop : (m_IsMask ? kCanvasElementMaskPush : kCanvasElementContent);
        listDirty = true;
    }
    if (flags & kDirtyColor)
    {
        e.color = m_Color;
        listDirty = true;
    }
    if (flags & kDirtyGroupAlpha)
    {
        Canvas* canvas = GetCanvas();
        Transform* canvasTransform = canvas != nullptr && canvas->GetGameObjectPtr() != nullptr
                                         ? canvas->GetGameObjectPtr()->GetTransformPtr()
                                         : nullptr;
        e.groupAlpha = ComputeGroupAlpha(GetGameObjectPtr()->GetTransformPtr(), canvasTransform, 1.0f);
        listDirty = true;
    }
    if (flags & kDirtyMaterial)
    {
        e.material = e.kind == kCanvasElementMaskPop    ? m_MaskPopMaterial
                     : e.kind == kCanvasElementMaskPush ? m_MaskPushMaterial
                                                        : m_Material;
        e.texture = m_Texture;
        listDirty = true;
    }
    if (listDirty)
        list.dirty = true;
}

void CanvasRenderer::SyncElements()
{
    if (m_DirtyFlags == 0 || (!m_Slot1.IsRegistered() && !m_Slot2.IsRegistered()))
        return;
    GameObject* gameObject = GetGameObjectPtr();
    if ((gameObject == nullptr || !gameObject->IsActive()) && (m_DirtyFlags & kDirtySyncWhileInactive) == 0)
        return;
    if (gameObject == nullptr || gameObject->GetTransformPtr() == nullptr)
        return;
    // The steps run in the order of the flag table, each on both slots.
    const uint16_t flags = m_DirtyFlags;
    if (m_Slot1.IsRegistered())
        ApplyToElement(m_Slot1, false, flags);
    if (m_Slot2.IsRegistered())
        ApplyToElement(m_Slot2, true, flags);
    m_DirtyFlags = 0;
}
