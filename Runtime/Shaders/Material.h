// Material (ClassID 21): a named asset holding the property values its shader reads, kept in a property
// sheet by property handle (FastPropertyName). So far only what scripts use: colour properties, the
// property test and copying another material's values. No shader, serialized form or keywords yet; the
// class is inline so that every module above the object model can use it (this module sits below it).
// Main thread.
#pragma once

#include <cstdint>

#include "Runtime/BaseClasses/ClassRegistration.h"
#include "Runtime/GameObjects/NamedObject.h"
#include "Runtime/Math/Color.h"
#include "Runtime/Shaders/FastPropertyName.h"
#include "Runtime/Shaders/PropertySheet.h"

class Material : public NamedObject
{
public:
    static constexpr int kClassID = 21;
    // The property the main-colour shortcuts address; the engine's shaders declare their main colour under it.
    static constexpr const char* kMainColorName = "_Color";

    Material(MemoryLabel label, ObjectCreationMode mode) : NamedObject(label, mode), m_Properties(new Velquin::PropertySheet) {}
    ~Material() override { m_Properties->Release(); }
    Material(const Material&) = delete;
    Material& operator=(const Material&) = delete;

    int VirtualGetClassID() const override { return kClassID; }

    // A colour property; (0, 0, 0, 0) when the material has no value under the handle.
    ColorRGBAf GetColor(int32_t name) const
    {
        const Velquin::Vector4& v = m_Properties->GetVector(name);
        return ColorRGBAf(v[0], v[1], v[2], v[3]);
    }
    void SetColor(int32_t name, const ColorRGBAf& color)
    {
        m_Properties->SetVectorXYZW(name, color.r, color.g, color.b, color.a);
        m_Properties->AddColorProperty(name);
    }
    bool HasProperty(int32_t name) const { return m_Properties->HasProperty(name); }
    const Velquin::PropertySheet& GetProperties() const { return *m_Properties; }

    // Takes a copy of every property value of the other material (its own sheet is left as it was).
    void CopyPropertiesFrom(const Material& other)
    {
        if (&other == this)
            return;
        auto* copy = new Velquin::PropertySheet(*other.m_Properties);
        m_Properties->Release();
        m_Properties = copy;
    }

    static void RegisterClass() { RegisterClassWithBase<Material, NamedObject, ClassKind::kConcrete>("Material", {}); }

private:
    Velquin::PropertySheet* m_Properties; // owned: released with the material
};

inline void RegisterClass_Material() { RegisterClassThunk<Material>(ClassHooks{}); }
