// Animation bindings of renderer properties that are not plain fields: a skinned mesh renderer's blend-shape
// weights ("blendShape." + channel name), a renderer's material slots ("m_Materials.Array.data[N]") and a
// renderer's material properties ("material." + name, optionally "." + one component letter), the last
// written into the renderer's own property block so shared materials stay untouched, and a sprite
// renderer's sprite ("m_Sprite"). The renderer classes
// sit below the animation module, so the animation class's start-up registers these bindings.
// Main thread only.
#pragma once

#include <cstdint>
#include <string>

#include "Runtime/Animation/GenericBindingRegistry.h"

constexpr int kBlendShapeBindingIndex = 20;
constexpr int kRendererMaterialSlotBindingIndex = 21;
constexpr int kRendererMaterialPropertyBindingIndex = 22;
constexpr int kSpriteRendererSpriteBindingIndex = 23;

// Attribute bits of a material property curve: bits 0-27 the property (a 28-bit name hash before
// resolving, the property handle's low bits after), 28-29 the component, bit 30 colour, bit 31 whole float.
constexpr uint32_t kMaterialPropertyMask = 0x0FFFFFFFu;
constexpr uint32_t kMaterialColorBit = 0x40000000u;
constexpr uint32_t kMaterialFloatBit = 0x80000000u;

// The CRC-32 of the bytes (reflected IEEE polynomial, initial 0xFFFFFFFF, final complement): the hash a
// mesh stores for each blend-shape channel name.
uint32_t AnimationAttributeHash(const std::string& text);

// Blend-shape weights of a SkinnedMeshRenderer. A bound value's address holds the channel index.
class BlendshapePropertyBinding final : public IAnimationBinding
{
public:
    float GetFloatValue(const BoundGenericValue& bound) const override;
    // Through SetBlendShapeWeight: an index past the channels logs the renderer's out-of-bounds message.
    void SetFloatValue(const BoundGenericValue& bound, float value) const override;
    void SetObjectReferenceValue(const BoundGenericValue&, int32_t) const override {}
    int32_t GetObjectReferenceValue(const BoundGenericValue&) const override { return 0; }
    // "blendShape." followed by anything, on a value curve.
    bool BindsProperty(const std::string& attribute, bool isObjectReferenceCurve) const override;
    int GetValueType() const override { return kBindingValueFloat; }
    // "m_BlendShapeWeights.Array.data[N]" → "blendShape." + the name of channel N of the renderer's mesh.
    std::string PropertyPathToAttribute(Object* target, const std::string& propertyPath) const override;
    std::string BoundCurveToPropertyPath(const BoundGenericValue& bound) const override;

    // The generic binding's attribute: false for object-reference curves or another prefix.
    bool MakeBindingFromAttribute(const std::string& attribute, bool isObjectReferenceCurve, uint32_t& out) const;
    // Binds to the first channel of the target's mesh whose stored name hash equals the attribute: returns
    // kBindingValueFloat, or -1 (nothing bound) without mesh or channel.
    int ResolveBinding(Object& target, uint32_t attribute, BoundGenericValue& out) const override;
};

// Which material sits in a renderer's material slot. The address holds the slot index.
class RendererAnimationBinding final : public IAnimationBinding
{
public:
    float GetFloatValue(const BoundGenericValue&) const override { return 0.0f; }
    void SetFloatValue(const BoundGenericValue&, float) const override {}
    // Only slots the renderer has: the list never grows here.
    void SetObjectReferenceValue(const BoundGenericValue& bound, int32_t instanceID) const override;
    int32_t GetObjectReferenceValue(const BoundGenericValue& bound) const override;
    bool BindsProperty(const std::string& attribute, bool isObjectReferenceCurve) const override;
    int GetValueType() const override { return 21; }
    std::string PropertyPathToAttribute(Object*, const std::string&) const override { return std::string(); }
    std::string BoundCurveToPropertyPath(const BoundGenericValue&) const override { return std::string(); }

    bool MakeBindingFromAttribute(const std::string& attribute, bool isObjectReferenceCurve, uint32_t& out) const;
    int ResolveBinding(Object& target, uint32_t attribute, BoundGenericValue& out) const override;
};

// Which sprite a SpriteRenderer shows ("m_Sprite" on an object-reference curve).
class SpriteRendererAnimationBinding final : public IAnimationBinding
{
public:
    float GetFloatValue(const BoundGenericValue&) const override { return 0.0f; }
    void SetFloatValue(const BoundGenericValue&, float) const override {}
    void SetObjectReferenceValue(const BoundGenericValue& bound, int32_t instanceID) const override;
    int32_t GetObjectReferenceValue(const BoundGenericValue& bound) const override;
    bool BindsProperty(const std::string& attribute, bool isObjectReferenceCurve) const override;
    int GetValueType() const override { return 213; }
    std::string PropertyPathToAttribute(Object*, const std::string&) const override { return std::string(); }
    std::string BoundCurveToPropertyPath(const BoundGenericValue&) const override { return std::string(); }

    bool MakeBindingFromAttribute(const std::string& attribute, bool isObjectReferenceCurve, uint32_t& out) const;
    // Returns the sprite class id, the kind of object the curve's references must be.
    int ResolveBinding(Object& target, uint32_t attribute, BoundGenericValue& out) const override;
};

// A shader property of a renderer's materials, written into the renderer's property block. The address
// holds the resolved attribute (property handle bits and kind bits).
class RendererMaterialAnimationBinding final : public IAnimationBinding
{
public:
    float GetFloatValue(const BoundGenericValue& bound) const override;
    void SetFloatValue(const BoundGenericValue& bound, float value) const override;
    void SetObjectReferenceValue(const BoundGenericValue&, int32_t) const override {}
    int32_t GetObjectReferenceValue(const BoundGenericValue&) const override { return 0; }
    bool BindsProperty(const std::string& attribute, bool isObjectReferenceCurve) const override;
    int GetValueType() const override { return kBindingValueFloat; }
    std::string PropertyPathToAttribute(Object*, const std::string&) const override { return std::string(); }
    std::string BoundCurveToPropertyPath(const BoundGenericValue&) const override { return std::string(); }

    // Also registers the property name, so that resolving finds it.
    bool MakeBindingFromAttribute(const std::string& attribute, bool isObjectReferenceCurve, uint32_t& out) const;
    int ResolveBinding(Object& target, uint32_t attribute, BoundGenericValue& out) const override;
};

// The animation class's start-up and clean-up: create and register the bindings, and withdraw and free them.
void RegisterRendererAnimationBindings();
void UnregisterRendererAnimationBindings();
