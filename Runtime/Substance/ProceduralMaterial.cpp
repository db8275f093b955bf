// ProceduralMaterial: its stored form, reference resolution, awakes, clones, the handle record and the
// texture reload.
//
// Rules kept: a material whose `m_Textures` names a texture that does not resolve keeps only the resolved ones (and
// is invalid), so no code walks a null entry; a clone's shared linked data that could not be saved in the package
// becomes the clone's own copy, and the clone stops counting as sharing.
#include "Runtime/Substance/ProceduralMaterial.h"

#include <algorithm>

#include "Runtime/BaseClasses/ClassRegistration.h"
#include "Runtime/Log/Log.h"
#include "Runtime/Serialize/PPtr.h"
#include "Runtime/Serialize/TransferFunctions.h"
#include "Runtime/Substance/ProceduralTexture.h"
#include "Runtime/Substance/SubstanceSystem.h"
#include "Runtime/Textures/Texture2D.h"

// Connects a stored material to its package, input images and generated textures, and queues it
// with the SubstanceSystem for linking or generation. Transfer moves references as instance IDs;
// ResolveReferences then turns them into pointers, and FixAlphaSourceIds works on the resolved
// textures, so it has to come second. A clone starts on its source's textures and gets its own
// through MakeOwnTextures at its first rebuild request. Handle records are counted by users and
// freed by the last one in ReleaseHandle. The kMustPush flag on inputs is set again after loading,
// after a handle is released and when a clone gets its own textures.
int SubstanceComponentCount(int internalType)
{
    // Types 0 to 3 have one to four components, so type 2 gives 3.
    if (internalType >= 0 && internalType <= 3)
        return internalType + 1;
    if (internalType == 4)
        return 1;
    // Types 8 to 10 have two to four components, so type 9 gives 9 - 6 = 3.
    if (internalType >= 8 && internalType <= 10)
        return internalType - 6;
    // Other types have no numeric components; type 5, the image input, ends here.
    return 0;
}

// Covers the same type numbers as the last two cases of SubstanceComponentCount, so a new integer
// type has to be added to both.
bool IsSubstanceIntegerType(int internalType) { return internalType == 4 || (internalType >= 8 && internalType <= 10); }

template <class TransferFunction>
void SubstanceValue::Transfer(TransferFunction& transfer)
{
    transfer.Transfer(scalar[0], "scalar[0]");
    transfer.Transfer(scalar[1], "scalar[1]");
    transfer.Transfer(scalar[2], "scalar[2]");
    transfer.Transfer(scalar[3], "scalar[3]");
    // The plain ID is wrapped as a reference for the transfer and unwrapped afterwards, so a
    // changed ID reaches the field.
    PPtr<Texture2D> reference(texture);
    transfer.Transfer(reference, "texture");
    texture = reference.GetInstanceID();
}

template <class TransferFunction>
void SubstanceEnumItem::Transfer(TransferFunction& transfer)
{
    transfer.Transfer(value, "value");
    transfer.Transfer(text, "text", kAlignBytesFlag);
}

template <class TransferFunction>
void SubstanceInput::Transfer(TransferFunction& transfer)
{
    transfer.Transfer(name, "name", kAlignBytesFlag);
    transfer.Transfer(label, "label", kAlignBytesFlag);
    transfer.Transfer(group, "group", kAlignBytesFlag);
    transfer.Transfer(type, "type");
    transfer.Transfer(value, "value");
    transfer.Transfer(internalType, "internalType");
    transfer.Transfer(internalIndex, "internalIndex");
    transfer.Transfer(internalIdentifier, "internalIdentifier");
    transfer.Transfer(componentLabels, "componentLabels");
    transfer.Transfer(minimum, "minimum");
    transfer.Transfer(maximum, "maximum");
    transfer.Transfer(step, "step");
    transfer.Transfer(flags, "flags");
    // The set goes as an ascending vector.
    std::vector<uint32_t> altered(alteredTexturesUID.begin(), alteredTexturesUID.end());
    transfer.Transfer(altered, "alteredTexturesUID");
    transfer.Transfer(enumValues, "enumValues");
    if (transfer.IsReading())
    {
        alteredTexturesUID = std::set<uint32_t>(altered.begin(), altered.end());
        // After a read no handle has received the value yet, so the input is marked for pushing
        // whatever flags were stored.
        flags = (flags & ~kHint) | kMustPush;
    }
}

ProceduralMaterial::ProceduralMaterial(MemoryLabel label, ObjectCreationMode mode) : Material(label, mode) {}

ProceduralMaterial::~ProceduralMaterial()
{
    if (SubstanceSystem* system = GetSubstanceSystemInstance())
    {
        // The object creation lock is given up while the system removes the material and is taken
        // back afterwards, so the destructor must be entered with it held.
        UnlockObjectCreation();
        system->RemoveMaterial(this);
        LockObjectCreation();
    }
    // Comes after the removal, so that the system has let go of the material before its handle is
    // released.
    ReleaseHandle();
    // Textures destroyed first are not in the object table any more; the live ones forget this material.
    for (int32_t id : m_Textures)
    {
        Object* object = FindObjectByInstanceID(id);
        // The ID may name an object of another class, so the class is checked before the cast.
        if (object != nullptr && object->GetClassID() == ProceduralTexture::kClassID)
            static_cast<ProceduralTexture*>(object)->ForgetMaterial(this);
    }
    for (SubstanceImageSlot& slot : m_ImageSlots)
    {
        // Each slot owns its 16-bit buffer.
        SubstanceFree(slot.buffer16);
        slot.buffer16 = nullptr;
    }
}

// Called when a texture goes away, so that no dangling pointer stays in m_TexturePtrs. The ID in
// m_Textures is kept. The inputs mutex guards the list against concurrent readers that hold it.
void ProceduralMaterial::ForgetTexture(const ProceduralTexture* texture)
{
    Mutex::AutoLock lock(SubstanceSystem::InputsMutex());
    m_TexturePtrs.erase(std::remove(m_TexturePtrs.begin(), m_TexturePtrs.end(), texture), m_TexturePtrs.end());
}

// Returns the first match when names repeat. The pointer is into m_Inputs and becomes invalid when
// that vector reallocates or is replaced.
SubstanceInput* ProceduralMaterial::FindInput(const std::string& name)
{
    for (SubstanceInput& input : m_Inputs)
        if (input.name == name)
            return &input;
    return nullptr;
}

namespace
{
// The referenced object when it is of the class, else null: found or loaded from any thread on the loading
// thread, dereferenced elsewhere.
Object* ResolveOfClass(int32_t instanceID, int classID, bool onLoadingThread)
{
    if (instanceID == 0)
        return nullptr;
    Object* object = onLoadingThread ? FindOrLoadObjectFromAnyThread(instanceID) : PPtrBase::Dereference(instanceID);
    // Callers cast the result statically, so an object of an unrelated class must come back as
    // null. Derived classes pass.
    return object != nullptr && object->IsDerivedFrom(classID) ? object : nullptr;
}
} // namespace

// Can run again whenever the IDs change, as Clone and MakeOwnTextures do. It only ever sets
// kInvalid; a later successful pass does not clear it.
void ProceduralMaterial::ResolveReferences(bool onLoadingThread)
{
    if (m_Textures.empty())
        m_Flags |= kInvalid;
    m_SubstancePackagePtr = static_cast<SubstanceArchive*>(ResolveOfClass(m_SubstancePackage, SubstanceArchive::kClassID, onLoadingThread));
    // Loading behaviour 3 is accepted without a package.
    if (m_SubstancePackagePtr == nullptr && m_LoadingBehavior != 3)
        m_Flags |= kInvalid;
    // Image slots are numbered by image inputs alone: for input types 0, 5, 1, 5 the second input
    // gets slot 0 and the fourth slot 1. An image that does not resolve leaves null in its slot.
    size_t slot = 0;
    for (SubstanceInput& input : m_Inputs)
        if (input.internalType == 5)
        {
            if (m_ImageSlots.size() <= slot)
                m_ImageSlots.resize(slot + 1);
            m_ImageSlots[slot].texture =
                static_cast<Texture2D*>(ResolveOfClass(input.value.texture, Texture2D::kClassID, onLoadingThread));
            ++slot;
        }
    // Positions match m_Textures only inside the loop. Once nulls are erased, IDs A, B, C with B
    // missing leave A and C, so C moves from index 2 to 1 and the two lists can't be indexed
    // together.
    m_TexturePtrs.assign(m_Textures.size(), nullptr);
    for (size_t i = 0; i < m_Textures.size(); ++i)
    {
        // A resolved texture takes this material only when it has none, so a clone that resolves
        // its source's textures does not take them over.
        auto* texture = static_cast<ProceduralTexture*>(ResolveOfClass(m_Textures[i], ProceduralTexture::kClassID, onLoadingThread));
        m_TexturePtrs[i] = texture;
        if (texture == nullptr)
            m_Flags |= kInvalid;
        else
            texture->SetMaterialIfNone(this);
    }
    // A missing texture leaves a null entry; the rest of the module walks only resolved ones.
    m_TexturePtrs.erase(std::remove(m_TexturePtrs.begin(), m_TexturePtrs.end(), nullptr), m_TexturePtrs.end());
}

// Completes alpha source IDs that lack their upper 32 bits. These come from the first texture
// whose type equals the alpha source, while the lower half stays: 0x7 combined with a texture UID
// of 0x1200000003 gives 0x1200000007. An ID with a non-zero upper half is skipped, so repeated
// calls change nothing more.
void ProceduralMaterial::FixAlphaSourceIds()
{
    for (ProceduralTexture* texture : m_TexturePtrs)
    {
        if (texture->GetAlphaSource() == 0 || (texture->GetAlphaSourceUID() >> 32) != 0)
            continue;
        for (ProceduralTexture* other : m_TexturePtrs)
            if (other->GetType() == texture->GetAlphaSource())
            {
                texture->SetAlphaSourceUID((other->GetSubstanceTextureUID() & 0xffffffff00000000ull) |
                                           (texture->GetAlphaSourceUID() & 0xffffffffull));
                break;
            }
    }
}

void ProceduralMaterial::AwakeOnLoadingThread()
{
    ResolveReferences(true);
    FixAlphaSourceIds();
    // Only behaviours 1 and 4 are queued for linking this early.
    if (m_LoadingBehavior == 1 || m_LoadingBehavior == 4)
        if (SubstanceSystem* system = GetSubstanceSystemInstance())
            system->QueueLinking(this);
}

void ProceduralMaterial::AwakeAfterLoad(int awakeMode)
{
    Material::AwakeAfterLoad(awakeMode);
    SubstanceSystem* system = GetSubstanceSystemInstance();
    // With bit 0x2 set, resolving and queueing are left out here; AwakeOnLoadingThread does its
    // own resolving.
    if ((awakeMode & 0x2) == 0)
    {
        ResolveReferences(false);
        FixAlphaSourceIds();
        // Behaviours 0 and 5 do not start generation on awake.
        if (m_LoadingBehavior != 0 && m_LoadingBehavior != 5 && system != nullptr)
            system->QueueGeneration(this);
    }
    if (system != nullptr)
        system->RegisterAnimated(this);
}

void ProceduralMaterial::RequestRebuild()
{
    // Generating now would write into textures the source material still shows, so a sharing clone
    // gets its own first. MakeOwnTextures queues the work itself, hence the return.
    if ((m_Flags & kCloneUsesSourceTextures) != 0)
    {
        MakeOwnTextures();
        return;
    }
    if (m_LoadingBehavior == 3)
        return;
    if (SubstanceSystem* system = GetSubstanceSystemInstance())
        system->QueueGeneration(this);
}

void ProceduralMaterial::MakeOwnTextures()
{
    // Cleared first, so the next RequestRebuild takes the ordinary path.
    m_Flags &= ~kCloneUsesSourceTextures;
    if (m_LoadingBehavior == 3)
        return;
    for (int32_t& id : m_Textures)
    {
        auto* source = static_cast<ProceduralTexture*>(ResolveOfClass(id, ProceduralTexture::kClassID, false));
        if (source == nullptr)
            continue;
        // The ID is replaced only when the copy succeeded; otherwise it keeps naming the source
        // texture.
        if (ProceduralTexture* clone = ProceduralTexture::CloneFrom(*source, this))
            id = clone->GetInstanceID();
    }
    for (SubstanceInput& input : m_Inputs)
        input.flags |= SubstanceInput::kMustPush;
    // m_TexturePtrs still points at the source's textures until this call rebuilds it from the new
    // IDs.
    ResolveReferences(false);
    // The clones point at this material; ResolveReferences only fills empty ones.
    if (m_LoadingBehavior == 0 || m_LoadingBehavior == 5)
        m_Flags |= kGenerateAfterLink;
    // Queued last, once IDs, pointers and flags are all in place. Behaviours 0 and 5 carry
    // kGenerateAfterLink here because they are not queued for generation on awake.
    if (SubstanceSystem* system = GetSubstanceSystemInstance())
        system->QueueLinking(this);
}

ProceduralMaterial* ProceduralMaterial::Clone()
{
    auto* clone = static_cast<ProceduralMaterial*>(
        CreateObjectOfClass(kClassID, 0, VORNA_MEMLABEL(BaseObject), kCreateObjectDefault));
    if (clone == nullptr)
        return nullptr;
    clone->Reset();
    // The awake runs before the fields are copied; flags it sets on the still unfilled clone are
    // overwritten by the assignment to m_Flags below.
    clone->AwakeAfterLoad(kInstantiateOrCreateFromCodeAwakeFromLoad);
    clone->m_SubstancePackage = m_SubstancePackage;
    clone->m_PrototypeName = m_PrototypeName;
    clone->m_Width = m_Width;
    clone->m_Height = m_Height;
    // Only IDs are copied, so both materials name the same textures until MakeOwnTextures runs.
    clone->m_Textures = m_Textures;
    clone->m_AnimationUpdateRate = m_AnimationUpdateRate;
    clone->m_Inputs = m_Inputs;
    clone->m_LoadingBehavior = m_LoadingBehavior;
    // Clears bits 0x08, 0x20 and 0x80, then sets 0x08 and 0x80, so 0x20 always ends up clear:
    // source flags of 0x21 become 0x89.
    clone->m_Flags = (m_Flags & ~0xa8u) | 0x88u;
    // Needs the copied IDs and inputs, so it follows them, and it follows the flags so that a
    // kInvalid set here is kept.
    clone->ResolveReferences(false);
    return clone;
}

void ProceduralMaterial::ReleaseHandle()
{
    if (SubstanceHandleRecord* record = GetHandleRecord())
    {
        // With three users the count drops to 2 and the record lives on for the others. The last
        // user releases the handle, then the linked data, then the record.
        if (record->users <= 1)
        {
            substanceHandleRelease(record->handle);
            // Data marked as shared is not this material's to free.
            if ((m_Flags & kSharedLinkedData) == 0)
                SubstanceFree(record->linkedData);
            SubstanceFree(record);
        }
        else
            record->users -= 1;
        SetHandleRecord(nullptr);
    }
    // A later handle starts without these values, so all inputs are marked, even when there was no
    // record to release.
    for (SubstanceInput& input : m_Inputs)
        input.flags |= SubstanceInput::kMustPush;
}

void ProceduralMaterial::OnTextureReload(bool unload, bool reload)
{
    // IDs are collected instead of pointers, and each is looked up again in the loop, so an object
    // that is gone by then is skipped.
    std::vector<int32_t> ids;
    FindInstanceIDsOfType(kClassID, &ids, true);
    SubstanceSystem* system = GetSubstanceSystemInstance();
    // Waits for running work to finish before upload states are read and textures unloaded.
    if (system != nullptr)
        system->WaitForIdle(nullptr);
    for (int32_t id : ids)
    {
        Object* object = FindObjectByInstanceID(id);
        if (object == nullptr)
            continue;
        auto* material = static_cast<ProceduralMaterial*>(object);
        bool rebuild = false;
        // Only textures with stored or generated data uploaded have a record to reset, and one of
        // them is enough to ask for a rebuild.
        for (ProceduralTexture* texture : material->m_TexturePtrs)
            if (texture->GetUploadState() == ProceduralTexture::kUploadStoredData ||
                texture->GetUploadState() == ProceduralTexture::kUploadGenerated)
            {
                texture->ResetUploadRecord();
                rebuild = true;
            }
        // Behaviour 3 is not regenerated by RequestRebuild, so its textures are unloaded and
        // uploaded directly. Other materials come here only for an unload without reload; with
        // both asked for, the rebuild does the work.
        if (material->m_LoadingBehavior == 3 || (unload && !reload))
            for (ProceduralTexture* texture : material->m_TexturePtrs)
            {
                if (unload)
                    texture->UnloadFromGfxDevice(true);
                if (reload)
                    texture->UploadToGfxDevice();
            }
        if (rebuild)
            material->RequestRebuild();
    }
    // Rebuilds queued in the loop are finished before the caller goes on.
    if (system != nullptr)
        system->WaitForIdle(nullptr);
}

template <class TransferFunction>
void ProceduralMaterial::Transfer(TransferFunction& transfer)
{
    Material::Transfer(transfer);
    // The IDs travel as typed references and are copied back at the end, so reading and remapping
    // can both replace them. The order of the calls is the stored layout and must stay the same
    // for reading and writing.
    std::vector<PPtr<ProceduralTexture>> textures;
    for (int32_t id : m_Textures)
        textures.emplace_back(id);
    PPtr<SubstanceArchive> package(m_SubstancePackage);
    if (!transfer.IsRemapping())
    {
        transfer.Transfer(m_Width, "m_Width");
        transfer.Transfer(m_Height, "m_Height");
        transfer.Transfer(m_GenerateMipmaps, "m_GenerateMipmaps");
        transfer.Align();
    }
    transfer.Transfer(textures, "m_Textures");
    if (!transfer.IsRemapping())
    {
        // The flags are atomic, so a plain copy is transferred. On reading, bit 0x1 is dropped
        // from the stored value.
        uint32_t flags = m_Flags.load();
        transfer.Transfer(flags, "m_Flags");
        if (transfer.IsReading())
            m_Flags.store(flags & ~0x1u);
        m_Flags &= ~kInputChangedByScript;
        transfer.Transfer(m_LoadingBehavior, "m_LoadingBehavior");
    }
    transfer.Transfer(package, "m_SubstancePackage");
    if (transfer.IsRemapping())
    {
        // The remap pass visits the input textures only.
        for (SubstanceInput& input : m_Inputs)
        {
            PPtr<Texture2D> reference(input.value.texture);
            transfer.Transfer(reference, "texture");
            input.value.texture = reference.GetInstanceID();
        }
    }
    else
    {
        transfer.Transfer(m_Inputs, "m_Inputs");
        const std::string stored = m_PrototypeName;
        transfer.Transfer(m_PrototypeName, "m_PrototypeName", kAlignBytesFlag);
        // Data without a prototype name falls back to the object's own name; writing leaves the
        // empty name as it is.
        if (m_PrototypeName.empty() && !transfer.IsWriting())
            m_PrototypeName = GetName();
        transfer.Transfer(m_AnimationUpdateRate, "m_AnimationUpdateRate");
        for (int i = 0; i < 16; ++i)
            transfer.Transfer(m_Hash[i], "bytes");
        (void)stored;
    }
    // Only the IDs are refreshed here. m_TexturePtrs and m_SubstancePackagePtr keep their old
    // contents until ResolveReferences runs.
    m_Textures.clear();
    for (const auto& texture : textures)
        m_Textures.push_back(texture.GetInstanceID());
    m_SubstancePackage = package.GetInstanceID();
}

VORNA_IMPLEMENT_OBJECT_TRANSFERS(ProceduralMaterial)
VORNA_REGISTER_CLASS(ProceduralMaterial, Material, kConcrete)
