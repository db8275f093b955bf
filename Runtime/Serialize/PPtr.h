// A persistent reference field: the instance id of the referenced object, transferred as
// (m_FileID, m_PathID) by every transfer kind and dereferenced through the object base.
#pragma once

#include <cstdint>
#include <string>

#include "Runtime/BaseClasses/Object.h"

template <class T>
class PPtr
{
public:
    PPtr() = default;
    explicit PPtr(int32_t instanceID) : m_InstanceID(instanceID) {}
    explicit PPtr(const T* object) : m_InstanceID(object ? object->GetInstanceID() : 0) {}

    static std::string GetTypeString() { return "PPtr<" + GetClassName(T::kClassID) + ">"; }

    template <class TransferFunction>
    void Transfer(TransferFunction& transfer)
    {
        transfer.TransferPPtr(m_InstanceID);
    }

    int32_t GetInstanceID() const { return m_InstanceID; }
    void SetInstanceID(int32_t id) { m_InstanceID = id; }
    // The live object, a load from its file, or null. A stored id may name an object of any class (a
    // damaged file): one that is not a T (or derived from it) reads as missing.
    T* Get() const
    {
        Object* object = PPtrBase::Dereference(m_InstanceID);
        if constexpr (T::kClassID == Object::kClassID)
            return object;
        else
            return object != nullptr && object->IsDerivedFrom(T::kClassID) ? static_cast<T*>(object) : nullptr;
    }

private:
    int32_t m_InstanceID = 0;
};
