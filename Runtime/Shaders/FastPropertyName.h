// Shader property names interned to 32-bit handles: built-in names carry the kind and index of the device's
// built-in value, other names a sequential number. Main thread (the interned map has one lock nonetheless).
#pragma once

#include <cstdint>
#include <string>

// -1 unset; bits 30-31 the kind (0 interned, 1 built-in vector, 2 built-in matrix, 3 built-in texture),
// bits 0-29 the index within the kind.
struct FastPropertyName
{
    int32_t index = -1;

    // Sets the handle from a zero-terminated name (null leaves it unset).
    void Init(const char* name);
    // The name of the handle; "<noninit>" for -1 or a kind-0 index never handed out. Valid until
    // CleanupFastPropertyNames.
    const char* GetName() const;
    bool IsValid() const { return index != -1; }

    // Stored as its name, never as the handle: a record with one string "name", aligned to 4 bytes after.
    // Reading interns the name again.
    static std::string GetTypeString() { return "FastPropertyName"; }
    template <class TransferFunction>
    void Transfer(TransferFunction& transfer)
    {
        std::string name;
        if (!transfer.IsReading())
            name = GetName();
        transfer.Transfer(name, "name");
        transfer.Align();
        if (transfer.IsReading())
            Init(name.c_str());
    }

    friend bool operator==(FastPropertyName a, FastPropertyName b) { return a.index == b.index; }
    friend bool operator!=(FastPropertyName a, FastPropertyName b) { return a.index != b.index; }
    friend bool operator<(FastPropertyName a, FastPropertyName b) { return a.index < b.index; }
};

// The handle of a name in one call.
int32_t InternShaderPropertyName(const char* name);
const char* GetShaderPropertyNameText(int32_t handle);

// CRC-32 of the name's bytes, masked to 28 bits (material animation bindings name properties by it).
uint32_t PropertyNameHash(const char* name);
// The handle of the interned name whose hash this is (the last in name order); -1 when none.
int32_t FindFastPropertyNameByHash(uint32_t hash);
// Frees the interned names and the built-in name lists; the sequential counter keeps its value.
void CleanupFastPropertyNames();
