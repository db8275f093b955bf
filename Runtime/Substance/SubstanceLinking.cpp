// Package linking: a batch of procedural materials becomes one linked block and one kit handle they share;
// each texture gets a re-channelled output of its own.
#include <atomic>
#include <cmath>
#include <cstdio>
#include <cstring>

#include "Runtime/Log/Log.h"
#include "Runtime/Substance/ProceduralTexture.h"
#include "Runtime/Substance/SubstanceSystem.h"

namespace
{
// Read by the linker's id-collision callback.
std::atomic<ProceduralMaterial*> gMaterialBeingLinked{nullptr};

// The linker calls this when it renames an id to avoid a clash. Kind 0 is an output and kind 1 an
// input. The ids belong to the material in gMaterialBeingLinked, so PackSubstances stores it there
// before it pushes that material's package. With no material set, the rename is dropped.
void OnIdCollision(unsigned kind, uint32_t oldId, uint32_t newId)
{
    ProceduralMaterial* material = gMaterialBeingLinked.load();
    if (material == nullptr)
        return;
    if (kind == 0)
    {
        // An output can be a texture's own source, the alpha source of another texture, or both,
        // so the loop runs through all the textures instead of stopping at the first match.
        for (ProceduralTexture* texture : material->GetTextures())
        {
            if (texture->GetPackageOutputID() == oldId)
                texture->SetLinkedOutputID(newId);
            // The high half of the alpha UID keeps the package's id and the low half holds the
            // linked one. With oldId 0xA and newId 0x1F, 0x0000000A0000000A becomes
            // 0x0000000A0000001F, so a later rename can still be matched on the high half.
            if (uint32_t(texture->GetAlphaSourceUID() >> 32) == oldId)
                texture->SetAlphaSourceUID((texture->GetAlphaSourceUID() & 0xffffffff00000000ull) | newId);
        }
    }
    else if (kind == 1)
    {
        for (SubstanceInput& input : material->GetInputs())
            if (input.internalIdentifier == oldId)
            {
                input.linkedIdentifier = newId;
                break;
            }
    }
}

void MarkInvalid(const std::vector<ProceduralMaterial*>& materials)
{
    for (ProceduralMaterial* material : materials)
        material->AddFlags(ProceduralMaterial::kInvalid);
}

// Adds one shuffled output per texture to the linker and makes its id the texture's linked id.
// Returns 0, or the linker's error at the first texture that fails; textures handled before that
// keep their new ids.
unsigned ShuffleOutputs(SubstanceLinkerHandle* linker, ProceduralMaterial* material)
{
    for (ProceduralTexture* texture : material->GetTextures())
    {
        const uint32_t u = texture->GetLinkedOutputID();
        // PackSubstances selects outputs by this id later on, so it has to be saved before the
        // linked id is overwritten below.
        texture->SetPreShuffleOutputID(u);
        SubstanceShuffleBlock block{};
        if (texture->GetLightmapFormat() == 3)
            block = {{{u, 1, 1.0f, 0.0f}, {u, 1, 1.0f, 0.0f}, {u, 1, 1.0f, 0.0f}, {u, 0, 0.0f, 1.0f}}, 1};
        else if (texture->GetLightmapFormat() == 4)
            block = {{{u, 0, 0.0f, 1.0f}, {u, 1, 1.0f, 0.0f}, {u, 2, 0.0f, 1.0f}, {u, 3, 0.0f, 1.0f}}, 1};
        else
        {
            // The alpha channel comes from the alpha source's linked id. With no alpha source, or
            // a zero low half, it falls back to the texture's own output. A grayscale source is
            // read from channel 0, any other from channel 3.
            const uint32_t alphaLow = uint32_t(texture->GetAlphaSourceUID());
            const uint32_t a = texture->GetAlphaSource() != 0 && alphaLow != 0 ? alphaLow : u;
            const uint32_t c = texture->GetAlphaSourceIsGrayscale() ? 0 : 3;
            block = {{{u, 0, 0, 0}, {u, 1, 0, 0}, {u, 2, 0, 0}, {a, c, 0, 0}}, 0};
        }
        // Upload formats 32 and 33 (the compressed ones) take the format meant for compression.
        const unsigned pixelFormat = texture->GetUploadFormat() == 4 ? 0u : 7u;
        uint32_t newId = 0;
        // The mip count is clamped to 0..13, so 20 becomes 13 and -1 becomes 0.
        const unsigned mips = unsigned(std::max(0, std::min(texture->GetMipmaps(), 13)));
        if (unsigned r = substanceLinkerHandleCreateOutputCompShuffle(linker, &newId, pixelFormat, mips, 2, &block))
            return r;
        texture->SetLinkedOutputID(newId);
        // An input that alters the alpha source now alters this texture too, because its alpha is
        // copied from there. The texture's package id is therefore added to that input's set of
        // altered textures.
        if (texture->GetAlphaSource() != 0)
            for (SubstanceInput& input : material->GetInputs())
                if (input.alteredTexturesUID.count(uint32_t(texture->GetAlphaSourceUID() >> 32)) != 0)
                    input.alteredTexturesUID.insert(texture->GetPackageOutputID());
    }
    return 0;
}

// The identifiers of a material's inputs, read from a handle over the package alone.
bool FillInputIdentifiers(ProceduralMaterial* material, SubstanceArchive* package, SubstanceContext* context)
{
    SubstanceLinkerContext* linkerContext = nullptr;
    SubstanceLinkerHandle* linker = nullptr;
    // The chain stops at the first failing call, and pointers not yet created stay null, which the
    // null checks in the cleanup below depend on.
    bool ok = substanceLinkerContextInit(&linkerContext, 0x10001, 19) == 0 &&
              substanceLinkerHandleInit(&linker, linkerContext) == 0 &&
              substanceLinkerHandlePushAssemblyMemory(linker, package->GetPackageData(), package->GetPackageSize()) == 0;
    // Every plain output is selected so the package links on its own.
    if (ok)
    {
        SubstanceKit::Package parsed;
        ok = SubstanceKit::ReadPackage(package->GetPackageData(), package->GetPackageSize(), parsed);
        for (const auto& output : parsed.outputs)
            if (ok && !output.shuffled)
                ok = substanceLinkerHandleSelectOutputs(linker, Substance_Linker_Select_Select, output.id) == 0;
    }
    const uint8_t* linked = nullptr;
    size_t size = 0;
    ok = ok && substanceLinkerHandleLink(linker, &linked, &size) == 0;
    SubstanceHandle* handle = nullptr;
    ok = ok && substanceHandleInit(&handle, context, linked, size, nullptr) == 0;
    if (ok)
        for (SubstanceInput& input : material->GetInputs())
        {
            // The lookup goes by the input's index in the package's own handle, so it must happen
            // before PackSubstances rewrites internalIndex for the shared handle. An index the
            // handle does not know leaves the identifier as it was.
            SubstanceInputDesc desc{};
            if (substanceHandleGetInputDesc(handle, input.internalIndex, &desc) == 0)
                input.internalIdentifier = desc.inputId;
        }
    // Teardown runs in reverse order of creation: the handle was built over the block the linker
    // returned, so it goes before the linker, and the linker before its context.
    if (handle != nullptr)
        substanceHandleRelease(handle);
    if (linker != nullptr)
        substanceLinkerHandleRelease(linker);
    if (linkerContext != nullptr)
        substanceLinkerContextRelease(linkerContext);
    return ok;
}

// Ends a link pass on success and on failure alike. The pushed marks are cleared for the whole
// batch, rejected materials included, so that the next pass pushes the packages into its new
// linker. Linker and context may be null when setup stopped early.
void EndLinking(const std::vector<ProceduralMaterial*>& materials, SubstanceLinkerHandle* linker,
                SubstanceLinkerContext* context)
{
    for (ProceduralMaterial* material : materials)
        if (SubstanceArchive* package = material->GetSubstancePackage())
            package->ClearPushed();
    if (linker != nullptr)
        substanceLinkerHandleRelease(linker);
    if (context != nullptr)
        substanceLinkerContextRelease(context);
    gMaterialBeingLinked.store(nullptr);
}
} // namespace

// Links the batch in stages: prepare and push each material, select the outputs, link or reuse a
// stored block, open one handle, then attach the materials to it. A material that fails a stage of
// its own is flagged kInvalid and left out, while a failure of a shared step invalidates those
// still in the batch.
void PackSubstances(const std::vector<ProceduralMaterial*>& materials)
{
    if (materials.empty())
        return;
    SubstanceSystem* system = GetSubstanceSystemInstance();
    SubstanceLinkerContext* context = nullptr;
    SubstanceLinkerHandle* linker = nullptr;
    if (system == nullptr || substanceLinkerContextInit(&context, 0x10001, 19) != 0 ||
        substanceLinkerContextSetCallback(context, kSubstanceLinkerCallbackUIDCollision, reinterpret_cast<void*>(&OnIdCollision)) != 0 ||
        substanceLinkerHandleInit(&linker, context) != 0)
    {
        ErrorString("Failed to initialize substance linker", 0);
        MarkInvalid(materials);
        EndLinking(materials, linker, context);
        return;
    }
    std::vector<ProceduralMaterial*> linked;
    for (ProceduralMaterial* material : materials)
    {
        // A material the main thread queued again while the worker was linking it (its check of IsLinked
        // came before the link, its push after the queue was emptied) already holds its record: linking it
        // again replaced that record and lost it, with its handle and linked data.
        if (!material->IsValid() || material->IsLinked())
            continue;
        SubstanceArchive* package = material->GetSubstancePackage();
        if (package == nullptr)
        {
            material->AddFlags(ProceduralMaterial::kInvalid);
            continue;
        }
        // Must be set before the push and shuffle calls below, where the linker may report renamed
        // ids. FillInputIdentifiers uses a context of its own without the callback, so it changes
        // nothing here.
        gMaterialBeingLinked.store(material);
        // The linked ids start out equal to the package ids, and the collision callback then
        // changes those that clash. This reset has to precede the push, or it would undo the
        // renames; the same holds for the inputs and alpha UIDs below.
        for (ProceduralTexture* texture : material->GetTextures())
            texture->SetLinkedOutputID(texture->GetPackageOutputID());
        std::vector<SubstanceInput>& inputs = material->GetInputs();
        // A zero identifier on the first input means that the identifiers have not been read yet;
        // that one input decides for the whole list.
        if (!inputs.empty() && inputs.front().internalIdentifier == 0 &&
            !FillInputIdentifiers(material, package, system->GetContext()))
        {
            ErrorString("Failed to initialize substance linker", material->GetInstanceID());
            material->AddFlags(ProceduralMaterial::kInvalid);
            continue;
        }
        for (SubstanceInput& input : inputs)
            input.linkedIdentifier = input.internalIdentifier;
        // Copies the package id from the high half into the low half as the starting linked id:
        // 0x0000000500000000 becomes 0x0000000500000005.
        for (ProceduralTexture* texture : material->GetTextures())
            texture->SetAlphaSourceUID((texture->GetAlphaSourceUID() & 0xffffffff00000000ull) |
                                       (texture->GetAlphaSourceUID() >> 32));
        // Materials of one package can share a single push. If a push was already marked with this
        // prototype name, as with two materials made from the same prototype, the package is
        // pushed again to give the second one its own copy.
        if (!package->IsPushed() || package->WasNamePushed(material->GetPrototypeName()))
        {
            if (substanceLinkerHandlePushAssemblyMemory(linker, package->GetPackageData(), package->GetPackageSize()) != 0)
            {
                ErrorString("Failed to pack substance (substanceLinkerHandlePushAssemblyMemory)", material->GetInstanceID());
                material->AddFlags(ProceduralMaterial::kInvalid);
                continue;
            }
            package->MarkPushed(material->GetPrototypeName());
        }
        // Runs after the push because it reads the linked ids, which the collision callback may
        // have changed by then.
        if (unsigned r = ShuffleOutputs(linker, material))
        {
            char message[64];
            std::snprintf(message, sizeof(message), "Failed to pack substance (ShuffleOutputs, %d)", int(r));
            ErrorString(message, material->GetInstanceID());
            material->AddFlags(ProceduralMaterial::kInvalid);
            continue;
        }
        // With this flag the output size and random seed are baked into the linked block as
        // constants, so they may no longer appear as inputs of the handle. The attach loop at the
        // end allows for that.
        if ((material->GetFlags() & ProceduralMaterial::kConstSizeAndSeed) != 0)
            for (const SubstanceInput& input : inputs)
                if (input.name == "$outputsize" || input.name == "$randomseed")
                {
                    int32_t values[4];
                    for (int c = 0; c < 4; ++c)
                    {
                        // Converting a float outside the int32 range is undefined, so large values
                        // become 0, and so does NaN because the comparison fails. For example,
                        // 10.7 gives 10 and 3.0e9 gives 0.
                        values[c] = std::fabs(input.value.scalar[c]) < 2.0e9f ? int32_t(input.value.scalar[c]) : 0;
                        if (input.name == "$outputsize")
                            values[c] = CapSubstanceOutputSizeLog2(values[c]);
                    }
                    if (substanceLinkerHandleSetInputConstant(linker, input.linkedIdentifier, values) != 0)
                        break;
                }
        linked.push_back(material);
    }
    if (linked.empty())
    {
        EndLinking(materials, linker, context);
        return;
    }
    // Clears the linker's selection first, so that what gets selected is exactly what the loop
    // below asks for.
    if (substanceLinkerHandleSelectOutputs(linker, Substance_Linker_Select_UnselectAll, 0) != 0)
    {
        ErrorString("Failed to pack substances (substanceLinkerHandleSelectOutputs)");
        MarkInvalid(linked);
        EndLinking(materials, linker, context);
        return;
    }
    // Walking backwards lets a failing material be erased without skipping another. With three
    // materials and a failure at index 1, the old index 2 moves to 1 but has already been handled,
    // and the loop goes on with 0.
    for (size_t i = linked.size(); i-- > 0;)
        for (ProceduralTexture* texture : linked[i]->GetTextures())
            if (unsigned r = substanceLinkerHandleSelectOutputs(linker, Substance_Linker_Select_Select, texture->GetPreShuffleOutputID()))
            {
                char message[80];
                std::snprintf(message, sizeof(message), "Failed to pack substance (Substance_Linker_Select_Select, %d)", int(r));
                ErrorString(message, linked[i]->GetInstanceID());
                linked[i]->AddFlags(ProceduralMaterial::kInvalid);
                linked.erase(linked.begin() + long(i));
                break;
            }
    if (linked.empty())
    {
        EndLinking(materials, linker, context);
        return;
    }
    auto* record = static_cast<SubstanceHandleRecord*>(SubstanceAllocate(sizeof(SubstanceHandleRecord), 32));
    if (record == nullptr)
    {
        ErrorString("Could not allocate memory for Substance data (PackSubstances)");
        MarkInvalid(linked);
        EndLinking(materials, linker, context);
        return;
    }
    *record = SubstanceHandleRecord{};
    ProceduralMaterial* first = linked.front();
    // The package stores linked data under one prototype name, so the store is used only when the
    // batch has come down to a single material flagged as shared. A block that joins several
    // materials is never saved there.
    const bool sharedOne = linked.size() == 1 && (first->GetFlags() & ProceduralMaterial::kSharedLinkedData) != 0;
    uint8_t* data = nullptr;
    bool storedBlock = false;
    if (sharedOne && first->GetSubstancePackage()->HasLinkedData(first->GetPrototypeName()))
    {
        // The link itself is skipped, but the preparation above was still needed: it set the
        // linked ids that are matched against this block's inputs below.
        data = first->GetSubstancePackage()->GetLinkedData(first->GetPrototypeName());
        // Marks the block as the package's property, so the failure paths below must not free it.
        storedBlock = true;
    }
    else
    {
        const uint8_t* result = nullptr;
        size_t size = 0;
        if (substanceLinkerHandleLink(linker, &result, &size) != 0)
        {
            ErrorString("Failed to pack substances (substanceLinkerHandleLink)", first->GetInstanceID());
            MarkInvalid(linked);
            SubstanceFree(record);
            EndLinking(materials, linker, context);
            return;
        }
        SubstanceArchive* package = first->GetSubstancePackage();
        if (sharedOne && package->SaveLinkedData(first->GetPrototypeName(), result, size))
        {
            data = package->GetLinkedData(first->GetPrototypeName());
            storedBlock = true;
        }
        else
        {
            if (sharedOne)
            {
                WarningString(std::string("Failed to save SBSBIN data for material ") + first->GetName());
                // A private copy: the material must free it, so it no longer counts as shared.
                first->ClearFlags(ProceduralMaterial::kSharedLinkedData);
            }
            // The linker's result has to be copied before EndLinking releases the linker. This
            // copy is freed here if no material ends up using it.
            data = static_cast<uint8_t*>(SubstanceAllocate(size, 32));
            if (data == nullptr)
            {
                ErrorString("Could not allocate memory for Substance linked data");
                MarkInvalid(linked);
                SubstanceFree(record);
                EndLinking(materials, linker, context);
                return;
            }
            std::memcpy(data, result, size);
        }
    }
    // From here on the data is in the package or in a private copy, so the linker is no longer
    // needed. Later exits must not call EndLinking again.
    EndLinking(materials, linker, context);
    linker = nullptr;
    context = nullptr;
    record->linkedData = data;
    if (substanceHandleInit(&record->handle, system->GetContext(), data, 0, nullptr) != 0)
    {
        ErrorString("Failed to pack substances (substanceHandleInit)", first->GetInstanceID());
        MarkInvalid(linked);
        if (!storedBlock)
            SubstanceFree(data);
        SubstanceFree(record);
        return;
    }
    for (ProceduralMaterial* material : linked)
    {
        bool missing = false;
        for (SubstanceInput& input : material->GetInputs())
        {
            // 0xffffffff stands for not found. The search walks the handle's inputs until the
            // description call fails past the last index, and compares with the linked id because
            // a clash may have changed the package's id.
            input.internalIndex = 0xffffffffu;
            SubstanceInputDesc desc{};
            for (unsigned i = 0; substanceHandleGetInputDesc(record->handle, i, &desc) == 0; ++i)
                if (desc.inputId == input.linkedIdentifier)
                {
                    input.internalIndex = i;
                    break;
                }
            const bool fixed = (material->GetFlags() & ProceduralMaterial::kConstSizeAndSeed) != 0 &&
                               (input.name == "$outputsize" || input.name == "$randomseed");
            if (input.internalIndex == 0xffffffffu && !fixed)
                missing = true;
        }
        if (missing)
        {
            ErrorString("Failed to pack substances (SubstanceInputDesc)", material->GetInstanceID());
            material->AddFlags(ProceduralMaterial::kInvalid);
            continue;
        }
        // The record is shared, so its user count grows by one for each material attached;
        // rejected materials are not counted.
        record->users += 1;
        material->SetHandleRecord(record);
    }
    // Nobody took the record, so it is torn down here: the handle first, since it was opened over
    // the data, then the data unless the package owns it, then the record.
    if (record->users == 0)
    {
        substanceHandleRelease(record->handle);
        if (!storedBlock)
            SubstanceFree(data);
        SubstanceFree(record);
    }
}
