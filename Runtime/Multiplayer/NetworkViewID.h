// The identifier of a networked object on the wire: scene view IDs (numbered in the scene, made unique
// across loaded levels by a level prefix) and allocated view IDs (handed out from batches at run time).
#pragma once

#include <cstdint>
#include <string>

class BitStream;

class NetworkViewID
{
public:
    static constexpr uint32_t kSceneType = 1;
    static constexpr uint32_t kAllocatedType = 0;
    // Largest encodable numbers: scene ids and prefixes, and allocated ids, stay below these.
    static constexpr uint32_t kSceneIDLimit = 1u << 14;
    static constexpr uint32_t kLevelPrefixLimit = 1u << 15;
    static constexpr uint32_t kAllocatedIDLimit = 1u << 29;

    NetworkViewID() = default;
    NetworkViewID(uint32_t levelPrefix, uint32_t id, uint32_t type) : m_LevelPrefix(levelPrefix), m_ID(id), m_Type(type) {}
    // A scene view ID: type 1, level prefix 0.
    static NetworkViewID SceneID(uint32_t id) { return NetworkViewID(0, id, kSceneType); }
    static NetworkViewID AllocatedID(uint32_t id) { return NetworkViewID(0, id, kAllocatedType); }

    uint32_t GetLevelPrefix() const { return m_LevelPrefix; }
    uint32_t GetIndex() const { return m_ID; }
    uint32_t GetType() const { return m_Type; }
    bool IsSceneID() const { return m_Type == kSceneType; }
    void SetLevelPrefix(uint32_t prefix) { m_LevelPrefix = prefix; }
    bool IsUnassigned() const { return m_LevelPrefix == 0 && m_ID == 0 && m_Type == 0; }

    // Whether the compact encoding can hold this ID.
    bool IsEncodable() const;
    // Appends the compact encoding (16 or 32 bits). An ID outside the encoding writes nothing and answers
    // false, so a message is never left with half an ID.
    bool Serialize(BitStream& stream) const;
    // Reads the compact encoding; false when the stream is too short (the ID is then all zero).
    bool Deserialize(BitStream& stream);

    std::string ToString() const;

    bool operator==(const NetworkViewID& o) const
    {
        return m_LevelPrefix == o.m_LevelPrefix && m_ID == o.m_ID && m_Type == o.m_Type;
    }
    bool operator!=(const NetworkViewID& o) const { return !(*this == o); }

    static std::string GetTypeString() { return "NetworkViewID"; }
    // The stored form: m_ID, then m_Type ("unsigned int" each); the level prefix is not stored.
    template <class TransferFunction>
    void Transfer(TransferFunction& transfer)
    {
        transfer.Transfer(m_ID, "m_ID");
        transfer.Transfer(m_Type, "m_Type");
    }

private:
    uint32_t m_LevelPrefix = 0;
    uint32_t m_ID = 0;
    uint32_t m_Type = 0;
};
