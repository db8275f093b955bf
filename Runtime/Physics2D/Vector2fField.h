// The stored form of a 2D vector field ("Vector2f": "x", "y"), for fields and arrays of Vector2f.
#pragma once

#include <string>
#include <vector>

#include "Runtime/Math/Vector2.h"

// Carries Vector2f values through a transfer by way of a mirror struct that names the two floats.
// Both helpers serve both directions: the mirror is filled from the caller's data and copied back
// only when the transfer reads.
struct Vector2fField
{
    float x = 0.0f, y = 0.0f;
    static std::string GetTypeString() { return "Vector2f"; }
    template <class TransferFunction>
    void Transfer(TransferFunction& transfer)
    {
        transfer.Transfer(x, "x");
        transfer.Transfer(y, "y");
    }
};

// Meta flag of every "Vector2f" node.
constexpr int kVector2fFieldFlags = 0x200000;

template <class TransferFunction>
void TransferVector2f(TransferFunction& transfer, Vector2f& value, const char* name)
{
    // Starts from the current value, so a component that a read leaves untouched keeps it.
    Vector2fField field{value.x, value.y};
    transfer.Transfer(field, name, kVector2fFieldFlags);
    if (transfer.IsReading())
        value = Vector2f(field.x, field.y);
}

template <class TransferFunction>
void TransferVector2fArray(TransferFunction& transfer, std::vector<Vector2f>& values, const char* name)
{
    std::vector<Vector2fField> fields;
    if (!transfer.IsReading())
        for (const Vector2f& v : values)
            fields.push_back(Vector2fField{v.x, v.y});
    transfer.Transfer(fields, name);
    if (transfer.IsReading())
    {
        // Replaces the old elements, so reading an empty array leaves the vector empty.
        values.clear();
        for (const Vector2fField& f : fields)
            values.emplace_back(f.x, f.y);
    }
}
