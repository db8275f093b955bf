// Object cloning: a GameObject (or a component of one) with its whole hierarchy, or a single asset,
// copied through its own transfer routine with the references among the copies redirected to them.
#pragma once

#include <cstdint>
#include <utility>
#include <vector>

#include "Runtime/Serialize/PPtrRemapTransfer.h"

class Object;
struct Vector3f;
struct Quaternionf;

// (source instance id, clone instance id), sorted by source id and unique by it; lives for one cloning.
class CloneRemapTable
{
public:
    CloneRemapTable() { m_Pairs.reserve(64); }
    void Add(int32_t source, int32_t clone) { m_Pairs.emplace_back(source, clone); }
    void Sort();
    // The clone id, or 0 when the id is not a source.
    int32_t Find(int32_t source) const;
    const std::vector<std::pair<int32_t, int32_t>>& GetPairs() const { return m_Pairs; }
    size_t size() const { return m_Pairs.size(); }

private:
    std::vector<std::pair<int32_t, int32_t>> m_Pairs;
};

// Ids of the cloned set become their clones' ids; all others stay.
class RemapFunctorTempRemapTable : public GenerateIDFunctor
{
public:
    explicit RemapFunctorTempRemapTable(const CloneRemapTable& table) : m_Table(table) {}
    int32_t GenerateInstanceID(int32_t instanceID, int32_t metaFlags) override;

private:
    const CloneRemapTable& m_Table;
};

// The clone (named "...(Clone)" and awoken), or null when the class cannot be created.
Object* CloneObject(Object& source);
// The same, not awoken yet; the caller runs AwakeClones on the table afterwards.
Object* CloneObject(Object& source, CloneRemapTable& table);
// The clone placed at the world pose; the caller runs AwakeClones on the table afterwards.
Object* CloneObjectAt(Object& source, const Vector3f& position, const Quaternionf& rotation, CloneRemapTable& table);
// Every clone created, filled and remapped, none awake yet.
Object* CloneObjectImpl(Object& source, CloneRemapTable& table);
void AwakeClones(CloneRemapTable& table);
// The instantiation scripts ask for: CloneObjectAt then AwakeClones.
Object* InstantiateObject(Object& source, const Vector3f& position, const Quaternionf& rotation);
