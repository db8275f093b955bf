// The reference-visiting transfer: runs a class's transfer routine only to hand each object reference
// to a functor, which may return another instance id to write back; and dependency collection on it.
#pragma once

#include <cstdint>
#include <set>
#include <string>
#include <type_traits>
#include <vector>

#include "Runtime/Serialize/SerializeTraits.h"

class Object;

class GenerateIDFunctor
{
public:
    // The id to store in the field (when the transfer writes back).
    virtual int32_t GenerateInstanceID(int32_t instanceID, int32_t metaFlags) = 0;
    virtual ~GenerateIDFunctor() {}
};

class PPtrRemapTransfer
{
public:
    PPtrRemapTransfer(uint32_t options, bool writeBack);

    bool IsReading() const { return false; }
    bool IsWriting() const { return false; }
    bool IsRemapping() const { return true; }
    uint32_t GetFlags() const { return m_Options; }
    void SetVersion(int) {}
    void Align() {}
    void TransferTypeless(uint32_t*, const char*, int = 0) {}
    void TransferTypelessData(uint32_t, const void*) {}
    void SetNextArrayResourceImage(int) {}

    void SetGenerateIDFunctor(GenerateIDFunctor* functor) { m_Functor = functor; }
    GenerateIDFunctor* GetGenerateIDFunctor() const { return m_Functor; }

    void PushMetaFlags(int32_t flags);
    void PopMetaFlags();
    int32_t GetMetaFlags() const { return m_CurrentMetaFlags; }
    // Whether the functor's answers replace the ids.
    bool IsWritingBack() const { return m_WriteBack; }

    template <class T>
    void Transfer(T& data, const char* name, int metaFlags = 0);

    // One reference: the functor sees (id, current meta flags); with write-back its answer is stored.
    void TransferPPtr(int32_t& instanceID);

private:
    uint32_t m_Options;
    void* m_Reserved = nullptr;
    GenerateIDFunctor* m_Functor = nullptr;
    std::vector<int32_t> m_MetaFlagStack;
    int32_t m_CurrentMetaFlags = 0;
    bool m_WriteBack;
};

// Follows references flagged 0x40 depth-first; each id enters the set before its object is walked.
class IDCollectorFunctor : public GenerateIDFunctor
{
public:
    explicit IDCollectorFunctor(std::set<int32_t>* ids) : m_IDs(ids) {}
    int32_t GenerateInstanceID(int32_t instanceID, int32_t metaFlags) override;

private:
    std::set<int32_t>* m_IDs;
};

// The object and everything reachable from it through references flagged 0x40.
void CollectReferencedIDs(Object& object, std::set<int32_t>& ids);

template <class T>
void PPtrRemapTransfer::Transfer(T& data, const char*, int metaFlags)
{
    if constexpr (IsPlainSerializable<T>::value || std::is_same_v<T, std::string>)
        return;
    else
    {
        if (metaFlags != 0)
            PushMetaFlags(metaFlags);
        if constexpr (IsSerializeVector<T>::value)
        {
            if constexpr (!IsPlainSerializable<typename T::value_type>::value &&
                          !std::is_same_v<typename T::value_type, std::string>)
                for (auto& element : data)
                    Transfer(element, "data");
        }
        else
            data.Transfer(*this);
        if (metaFlags != 0)
            PopMetaFlags();
    }
}
