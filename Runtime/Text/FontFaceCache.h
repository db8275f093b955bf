// The FreeType faces one font has opened, by (family name, style). A face that failed to open is kept as
// null so that it is not tried again. Main thread only.
#pragma once

#include <cstdint>
#include <map>
#include <memory>
#include <string>
#include <vector>

struct FT_FaceRec_;
using FontFace = FT_FaceRec_*;

struct FontFaceKey
{
    std::string familyName;
    int32_t style = 0; // FontStyle bits

    // By family name as a byte string, then style.
    bool operator<(const FontFaceKey& other) const
    {
        int order = familyName.compare(other.familyName);
        if (order != 0)
            return order < 0;
        return style < other.style;
    }
    bool operator==(const FontFaceKey& other) const { return style == other.style && familyName == other.familyName; }
};

class FontFaceCache
{
public:
    FontFaceCache() = default;
    FontFaceCache(const FontFaceCache&) = delete;
    FontFaceCache& operator=(const FontFaceCache&) = delete;
    // Closes every face.
    ~FontFaceCache() { Clear(); }

    // True when the key is present; `face` may then be null (a face that failed to open).
    bool Find(const FontFaceKey& key, FontFace& face) const;
    // Stores the face under the key, closing a face stored there before. `memory` holds the bytes a face
    // opened from memory reads for its whole life (null for faces opened from files).
    void Insert(const FontFaceKey& key, FontFace face, std::shared_ptr<const std::vector<char>> memory = nullptr);
    void Clear();
    size_t GetCount() const { return m_Faces.size(); }

private:
    struct Entry
    {
        FontFace face = nullptr;
        std::shared_ptr<const std::vector<char>> memory;
        // The library the face belongs to; a library that was shut down has closed its faces already.
        uint32_t libraryGeneration = 0;
    };
    static void Close(const Entry& entry);
    std::map<FontFaceKey, Entry> m_Faces;
};
