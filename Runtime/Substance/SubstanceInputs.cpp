// Procedural inputs: values accepted into a material's inputs, the "$time" step, the pushes of inputs and
// outputs to the kit handle, one computation on the worker, and the image inputs.
//
// Rules kept: image inputs are filled for the kit's RGBA formats (0 and 16); other formats log "Failed to push
// Substance texture input : unsupported format".
#include <algorithm>
#include <cmath>
#include <cstring>

#include "Runtime/GfxDevice/GraphicsCaps.h"
#include "Runtime/Log/Log.h"
#include "Runtime/Substance/ProceduralTexture.h"
#include "Runtime/Substance/SubstanceSystem.h"
#include "Runtime/Textures/ImageView.h"
#include "Runtime/Textures/Texture2D.h"
#include "Runtime/Textures/TextureFormat.h"

namespace
{
// Takes values into a material's inputs and drives one computation on the procedural kit from
// them. SetInputValue corrects a value and flags a real change; StartComputation later pushes the
// flagged inputs and the outputs they alter, first to compute and then as hints. The inputs mutex
// guards both sides, because the flags raised by the setter are tested and cleared by the pushes.
// ApplyTextureInput fills the pixel buffers of image inputs, which FreeImageInputBuffers releases
// again.
bool IsFixedAtLink(const ProceduralMaterial* material, const SubstanceInput& input)
{
    return (material->GetFlags() & ProceduralMaterial::kConstSizeAndSeed) != 0 &&
           (input.name == "$outputsize" || input.name == "$randomseed");
}

// "$outputsize" holds log2 sizes: never above the device's texture limit.
int32_t CapOutputSizeLog2(int32_t value)
{
    // Finds the largest power of two within the limit. With a limit of 4096 the loop stops at 12,
    // so 13 becomes 12 while 10 stays 10.
    int32_t limit = 0;
    while (limit < 30 && (int64_t(1) << (limit + 1)) <= std::max(1, gGraphicsCaps.maxTextureSize))
        ++limit;
    return std::min(value, limit);
}

SubstanceHandle* HandleOf(const ProceduralMaterial* material)
{
    return material->GetHandleRecord() != nullptr ? material->GetHandleRecord()->handle : nullptr;
}

// Runs twice per computation. The compute pass sends values and collects the altered outputs but
// leaves the flags alone; the hint pass tests the same flags and clears them, so it has to come
// second.
void PushInputs(ProceduralMaterial* material, bool& changed, bool hintPass, std::set<uint32_t>& outputs)
{
    SubstanceHandle* handle = HandleOf(material);
    const int id = material->GetInstanceID();
    size_t imageIndex = 0;
    for (SubstanceInput& input : material->GetInputs())
    {
        // A slot is found by its position among the image inputs, so the count must advance before
        // any skip below. ApplyTextureInput counts the same way.
        const size_t imagesBefore = imageIndex;
        if (input.internalType == 5)
            ++imageIndex;
        if (IsFixedAtLink(material, input))
            continue;
        if (!hintPass)
        {
            if ((input.flags & (SubstanceInput::kChanged | SubstanceInput::kMustPush)) == 0)
                continue;
            unsigned result = 0;
            const int type = input.internalType;
            if (type >= 0 && type <= 3)
                result = substanceHandlePushSetInput(handle, 0, input.internalIndex, unsigned(type), input.value.scalar, nullptr);
            else if (IsSubstanceIntegerType(type))
            {
                int32_t values[4];
                for (int c = 0; c < 4; ++c)
                {
                    const float v = input.value.scalar[c];
                    // Casting a non-finite or out-of-range float to int is undefined in C++, so
                    // such components are pushed as 0.
                    values[c] = std::isfinite(v) && std::fabs(v) < 2.0e9f ? int32_t(v) : 0;
                }
                // The cap applies to the pushed copy only; the input keeps the value it was given.
                if (input.name == "$outputsize")
                    for (int32_t& v : values)
                        v = CapOutputSizeLog2(v);
                result = substanceHandlePushSetInput(handle, 0, input.internalIndex, unsigned(type), values, nullptr);
            }
            else if (type == 5)
            {
                std::vector<SubstanceImageSlot>& slots = material->GetImageSlots();
                if (imagesBefore < slots.size())
                    result = substanceHandlePushSetInput(handle, 0, input.internalIndex, 5u, slots[imagesBefore].record, nullptr);
                else
                    ErrorString("failed to apply substance input image", id);
            }
            else
                ErrorString("unsupported substance input type", id);
            // A missing slot or unsupported type leaves result at 0, so it is logged once, above,
            // and not again here.
            if (result != 0)
                ErrorString("Failed to apply substance input", id);
            outputs.insert(input.alteredTexturesUID.begin(), input.alteredTexturesUID.end());
        }
        else
        {
            if ((input.flags & (SubstanceInput::kChanged | SubstanceInput::kHint)) != 0)
            {
                // kNeverHint suppresses only the push: the input still counts as changed and still
                // loses its kChanged flag.
                if ((input.flags & SubstanceInput::kNeverHint) == 0 &&
                    substanceHandlePushSetInput(handle, kSubstanceInputHint, input.internalIndex, unsigned(input.internalType),
                                                nullptr, nullptr) != 0)
                    ErrorString("Failed to apply substance input as hint", id);
                changed = true;
                input.flags &= ~SubstanceInput::kChanged;
            }
            if ((input.flags & SubstanceInput::kMustPush) != 0)
            {
                changed = true;
                input.flags &= ~SubstanceInput::kMustPush;
            }
        }
    }
}

void PushOutputs(ProceduralMaterial* material, bool& changed, bool hintPass, std::set<uint32_t>& outputs,
                 const std::set<uint32_t>& cached, SubstanceSystem& system)
{
    // Textures without pixels need computing even if no input that alters them has changed.
    if (!hintPass)
        for (ProceduralTexture* texture : material->GetTextures())
            if (!texture->HoldsPixels())
            {
                outputs.insert(texture->GetPackageOutputID());
                changed = true;
            }
    std::map<uint32_t, ProceduralTexture*>& map = system.GetOutputIDMap();
    // The map from linked output ID to texture is rebuilt on each call and describes only the
    // outputs being pushed, so entries of an earlier material cannot remain.
    map.clear();
    std::vector<uint32_t> collected;
    for (ProceduralTexture* texture : material->GetTextures())
    {
        const uint32_t packageID = texture->GetPackageOutputID();
        // Outputs already read from the disk cache are left out even when an input altered them.
        if (outputs.count(packageID) == 0 || cached.count(packageID) != 0)
            continue;
        map[texture->GetLinkedOutputID()] = texture;
        collected.push_back(texture->GetLinkedOutputID());
    }
    if (collected.empty())
    {
        // Clearing outputs here also empties the hint pass, which adds none itself. That second
        // call then resets changed, so an input that alters no wanted output does not start a
        // computation by itself.
        outputs.clear();
        changed = false;
        return;
    }
    if (substanceHandlePushOutputs(HandleOf(material), hintPass ? kSubstanceOutputsHint : kSubstanceOutputsCompute,
                                   collected.data(), unsigned(collected.size()), nullptr) != 0)
        ErrorString("Failed to apply substance texture outputs", material->GetInstanceID());
}
} // namespace

int32_t CapSubstanceOutputSizeLog2(int32_t value) { return CapOutputSizeLog2(value); }

void SetInputValue(ProceduralMaterial* material, const std::string& name, const SubstanceValue& given)
{
    Mutex::AutoLock lock(SubstanceSystem::InputsMutex());
    SubstanceInput* input = material->FindInput(name);
    if (input == nullptr)
        return;
    SubstanceValue value = given;
    const int count = SubstanceComponentCount(input->internalType);
    const bool integer = IsSubstanceIntegerType(input->internalType);
    auto roundHalfUp = [](float c) {
        // Adding a half and truncating turns 2.4 into 2 and 2.5 into 3.
        const float r = c + 0.5f;
        // Out-of-range values cannot be cast; they keep their float (the kit refuses nothing else).
        return std::isfinite(r) && std::fabs(r) < 2.0e9f ? float(int32_t(r)) : c;
    };
    // An enum input takes this branch alone, so its value is neither clamped nor rounded. The
    // fraction is dropped just for the lookup: 1.9 matches item 1. An unknown value falls back to
    // the first item.
    if (input->type == 7 && !input->enumValues.empty())
    {
        const float s = value.scalar[0];
        const int32_t truncated = std::isfinite(s) && std::fabs(s) < 2.0e9f ? int32_t(s) : INT32_MIN;
        bool found = false;
        for (const SubstanceEnumItem& item : input->enumValues)
            found = found || item.value == truncated;
        if (!found)
            value.scalar[0] = float(input->enumValues.front().value);
    }
    else if ((input->flags & SubstanceInput::kClamp) != 0)
    {
        for (int c = 0; c < count; ++c)
        {
            if (integer)
            {
                // Bounding the limits to 2.0e9 either way keeps the casts defined. Limits are
                // truncated and the value is rounded: with a maximum of 7.9, an input of 7.6
                // rounds to 8 and is then cut to 7.
                const float low = float(int32_t(std::max(-2.0e9f, input->minimum)));
                const float high = float(int32_t(std::min(2.0e9f, input->maximum)));
                value.scalar[c] = std::min(high, std::max(low, roundHalfUp(value.scalar[c])));
            }
            else if (value.scalar[c] < input->minimum)
                value.scalar[c] = input->minimum;
            else if (value.scalar[c] > input->maximum)
                value.scalar[c] = input->maximum;
        }
    }
    else if (integer)
        for (int c = 0; c < count; ++c)
            value.scalar[c] = roundHalfUp(value.scalar[c]);

    bool setChanged = false;
    // Assigning a texture always counts as a change, even when it is the same texture as before.
    if (input->type == 8)
    {
        input->value.texture = value.texture;
        input->flags |= SubstanceInput::kChanged;
        // Only the components the type uses are compared, bit by bit, so setting an equal value
        // again causes no recomputation.
        setChanged = true;
    }
    else if (count > 0 && std::memcmp(input->value.scalar, value.scalar, sizeof(float) * size_t(count)) != 0)
    {
        std::memcpy(input->value.scalar, value.scalar, sizeof(float) * size_t(count));
        input->flags |= SubstanceInput::kChanged;
        setChanged = true;
    }
    // This flag makes UsesCache refuse the material, so outputs of scripted values are neither
    // read from nor written to the disk cache.
    if (setChanged && (material->GetLoadingBehavior() == 4 || material->GetLoadingBehavior() == 5))
        material->AddFlags(ProceduralMaterial::kInputChangedByScript);
    // Size and seed are skipped by PushInputs while this flag is set, so a new value needs the
    // flag cleared, the handle released and the material packed again. This happens even if the
    // value was equal.
    if ((material->GetFlags() & ProceduralMaterial::kConstSizeAndSeed) != 0 && (name == "$outputsize" || name == "$randomseed"))
    {
        material->ClearFlags(ProceduralMaterial::kConstSizeAndSeed);
        material->ReleaseHandle();
        PackSubstances({material});
    }
}

// Only checks that the input exists and hands the raw value to the system as pending; no clamping
// or rounding happens here. Without a system the value is dropped.
void QueueInputValue(ProceduralMaterial* material, const std::string& name, const float values[4])
{
    Mutex::AutoLock lock(SubstanceSystem::InputsMutex());
    if (material->FindInput(name) == nullptr)
        return;
    SubstanceValue value;
    std::memcpy(value.scalar, values, sizeof(value.scalar));
    if (SubstanceSystem* system = GetSubstanceSystemInstance())
        system->SetPendingInput(material, name, value);
}

void UpdateAnimatedTime(ProceduralMaterial* material, float t)
{
    const int32_t rate = material->GetAnimationUpdateRate();
    const float last = material->GetLastTimeUpdate();
    // The rate is in milliseconds: at 40 with a last update at 1.0, the next step comes after
    // 1.04. A time earlier than the last one steps at once, so a restarted clock does not stall
    // the animation.
    if (rate > 0 && (t < last || t > last + float(rate) / 1000.0f))
    {
        material->SetLastTimeUpdate(t);
        const float values[4] = {t, 0, 0, 0};
        QueueInputValue(material, "$time", values);
        material->RequestRebuild();
    }
}

// Returns false only when there was nothing to compute. True covers a material without a usable
// handle, outputs all served from the cache, and a computation that was attempted, even if its
// start failed.
bool StartComputation(ProceduralMaterial* material, SubstanceRequest* request)
{
    if (!material->IsValid() || HandleOf(material) == nullptr)
        return true;
    SubstanceSystem* system = static_cast<SubstanceSystem*>(
        substanceContextGetUserData(substanceHandleGetContext(HandleOf(material))));
    std::set<uint32_t> cached;
    // A partial hit returns false but leaves the IDs it did read in cached, so just the missing
    // outputs are computed and written.
    if (ReadCachedOutputs(material, cached))
    {
        for (SubstanceInput& input : material->GetInputs())
            input.flags &= ~SubstanceInput::kMustPush;
        return true;
    }
    system->SwitchBudgetTo(material);
    bool changed = false;
    std::set<uint32_t> outputs;
    {
        // One lock spans all four pushes. If it were released in between, a change made after the
        // compute pass would have its flag cleared by the hint pass without its value being
        // pushed.
        Mutex::AutoLock lock(SubstanceSystem::InputsMutex());
        PushInputs(material, changed, false, outputs);
        // Readable materials ask for every output, not just the altered ones; PushOutputs still
        // drops the cached ones.
        if ((material->GetFlags() & ProceduralMaterial::kReadable) != 0)
            for (ProceduralTexture* texture : material->GetTextures())
                outputs.insert(texture->GetPackageOutputID());
        PushOutputs(material, changed, false, outputs, cached, *system);
        PushInputs(material, changed, true, outputs);
        PushOutputs(material, changed, true, outputs, cached, *system);
    }
    SubstanceHandle* handle = HandleOf(material);
    if ((material->GetFlags() & ProceduralMaterial::kReadable) != 0 || changed)
    {
        if (substanceHandleStart(handle, 0) != 0)
            ErrorString("Failed to start substance computation", material->GetInstanceID());
        substanceHandleFlush(handle);
        WriteCachedOutputs(material, request, cached);
        return true;
    }
    // Inputs may have been pushed even though no output needs computing, so this path flushes the
    // handle too.
    substanceHandleFlush(handle);
    return false;
}

// Matches the input to its slot, refreshes the slot's pixels and copies the slot's record to the
// caller. Each early return leaves the caller's record as it came.
void ApplyTextureInput(ProceduralMaterial* material, unsigned inputIndex, SubstanceTextureInput* record)
{
    if (material == nullptr || record == nullptr)
        return;
    std::vector<SubstanceImageSlot>& slots = material->GetImageSlots();
    size_t imageIndex = 0;
    SubstanceImageSlot* slot = nullptr;
    for (const SubstanceInput& input : material->GetInputs())
    {
        if (input.internalType == 5 && input.internalIndex == inputIndex)
        {
            slot = imageIndex < slots.size() ? &slots[imageIndex] : nullptr;
            break;
        }
        if (input.internalType == 5)
            ++imageIndex;
    }
    if (slot == nullptr)
    {
        ErrorString("Failed to push Substance texture input", material->GetInstanceID());
        return;
    }
    int format;
    int channels16 = 0;
    // Only cases 0 and 16 yield format 4 and pass the check below; 16 also asks for a 16-bit copy
    // of the pixels.
    switch (record->pixelFormat)
    {
    case 0: format = 4; break;
    case 1: format = 10; break;
    case 8: format = 3; break;
    case 9: format = 11; break;
    case 12: format = 1; break;
    case 16: format = 4; channels16 = 4; break;
    case 17: format = 12; break;
    case 24: format = 3; channels16 = 3; break;
    default:
        ErrorString("Failed to push Substance texture input : unsupported format", material->GetInstanceID());
        return;
    }
    // Only 8-bit RGBA is filled here (the kit's own image inputs are RGBA8 or RGBA16); other formats leave
    // the kit reading black.
    if (format != 4)
    {
        ErrorString("Failed to push Substance texture input : unsupported format", material->GetInstanceID());
        return;
    }
    SubstanceTextureInput* slotRecord = reinterpret_cast<SubstanceTextureInput*>(slot->record);
    // The cap bounds the allocation and keeps both sizes within the uint16_t fields set below.
    const uint32_t width = std::min<uint32_t>(record->level0Width, 8192), height = std::min<uint32_t>(record->level0Height, 8192);
    // Buffers are reused while size and format stay the same. An image emptied by
    // FreeImageInputBuffers also lands here and is allocated again.
    if (slotRecord->level0Width != width || slotRecord->level0Height != height ||
        slotRecord->pixelFormat != record->pixelFormat || slot->image.empty())
    {
        *slotRecord = *record;
        // The whole-record copy above brought back the uncapped size, so the capped one is written
        // over it.
        slotRecord->level0Width = width;
        slotRecord->level0Height = height;
        slotRecord->mTexture.level0Width = uint16_t(width);
        slotRecord->mTexture.level0Height = uint16_t(height);
        slotRecord->mTexture.mipmapCount = record->mipmapCount;
        slotRecord->mTexture.pixelFormat = record->pixelFormat;
        slotRecord->mTexture.channelsOrder = 0;
        slot->image.assign(size_t(width) * height * 4 + 16, 0);
        SubstanceFree(slot->buffer16);
        slot->buffer16 = nullptr;
        if (channels16 != 0)
        {
            // Four channels of two bytes make 8 bytes per pixel.
            slot->buffer16 = SubstanceAllocate(size_t(width) * height * 8, 16);
            if (slot->buffer16 == nullptr)
            {
                ErrorString("Could not allocate memory for textureInput.buffer (ApplyTextureInput)", material->GetInstanceID());
                return;
            }
            slotRecord->mTexture.buffer = slot->buffer16;
        }
        else
            slotRecord->mTexture.buffer = slot->image.data();
    }
    uint8_t* pixels = slot->image.data();
    if (slot->texture == nullptr)
        std::fill(slot->image.begin(), slot->image.end(), 0);
    else
    {
        ImageView view(int32_t(width), int32_t(height), int32_t(width) * 4, kTexFormatRGBA32, pixels);
        // A zero size is caught before ExtractImage is called.
        if (width == 0 || height == 0 || !slot->texture->ExtractImage(&view, 0))
        {
            ErrorString("Incorrect ProceduralMaterial input", material->GetInstanceID());
            ErrorString("ProceduralMaterial: Unexpected error (Texture input is not in RAM), try a reimport",
                        slot->texture->GetInstanceID());
            // Opaque red makes the failed input visible in the result, and processing carries on
            // with it.
            for (size_t i = 0; i + 3 < size_t(width) * height * 4; i += 4)
            {
                pixels[i] = 255;
                pixels[i + 1] = 0;
                pixels[i + 2] = 0;
                pixels[i + 3] = 255;
            }
        }
    }
    if (channels16 != 0 && slot->buffer16 != nullptr)
    {
        auto* out = static_cast<uint16_t*>(slot->buffer16);
        // Multiplying by 257 spreads 8 bits over the full 16-bit range: 0 stays 0, 128 becomes
        // 32896 and 255 becomes 65535.
        for (size_t i = 0; i < size_t(width) * height * 4; ++i)
            out[i] = uint16_t(pixels[i] * 257);
    }
    *record = *slotRecord;
}

void FreeImageInputBuffers(ProceduralMaterial* material)
{
    // Swapping with an empty vector gives the memory back, whereas clear() would keep the
    // capacity. The 16-bit buffers are not touched.
    for (SubstanceImageSlot& slot : material->GetImageSlots())
        std::vector<uint8_t>().swap(slot.image);
}
