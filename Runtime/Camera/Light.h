// Light (ClassID 108): the light component. So far only its colour, which scripts read and write; the
// light's kind, range, intensity, shadows and culling belong to the scene renderer (this folder's module),
// which is not built yet, so the class is inline and registers itself through RegisterClass_Light. Main
// thread.
#pragma once

#include "Runtime/BaseClasses/ClassRegistration.h"
#include "Runtime/GameCode/Behaviour.h"
#include "Runtime/Math/Color.h"

class Light : public Behaviour
{
public:
    static constexpr int kClassID = 108;

    Light(MemoryLabel label, ObjectCreationMode mode) : Behaviour(label, mode) {}
    int VirtualGetClassID() const override { return kClassID; }
    // No light manager yet: an enabled light joins nothing.
    void AddToManager() override {}
    void RemoveFromManager() override {}

    const ColorRGBAf& GetColor() const { return m_Color; }
    void SetColor(const ColorRGBAf& color) { m_Color = color; }

    static void RegisterClass() { RegisterClassWithBase<Light, Behaviour, ClassKind::kConcrete>("Light", {}); }

private:
    ColorRGBAf m_Color{1.0f, 1.0f, 1.0f, 1.0f};
};

inline void RegisterClass_Light() { RegisterClassThunk<Light>(ClassHooks{}); }
