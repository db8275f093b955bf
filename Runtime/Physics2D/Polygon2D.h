// Polygon2D: the closed paths of a 2D polygon outline, in the collider's local space.
#pragma once

#include <string>
#include <vector>

#include "Runtime/Math/Vector2.h"
#include "Runtime/Physics2D/Vector2fField.h"

class Polygon2D
{
public:
    // One path: the square (-1, -1), (-1, 1), (1, 1), (1, -1).
    Polygon2D();
    int GetPathCount() const { return static_cast<int>(m_Paths.size()); }
    const std::vector<Vector2f>& GetPath(int index) const { return m_Paths[static_cast<size_t>(index)]; }
    void SetPathCount(int count);
    // Index 0 on an empty list makes the path; other indices outside the list log and change nothing.
    void SetPath(int index, const std::vector<Vector2f>& points);
    void Clear() { m_Paths.clear(); }

    static std::string GetTypeString() { return "Polygon2D"; }
    template <class TransferFunction>
    void Transfer(TransferFunction& transfer)
    {
        std::vector<std::vector<Vector2fField>> paths;
        if (!transfer.IsReading())
            for (const std::vector<Vector2f>& path : m_Paths)
            {
                std::vector<Vector2fField>& out = paths.emplace_back();
                for (const Vector2f& v : path)
                    out.push_back(Vector2fField{v.x, v.y});
            }
        transfer.Transfer(paths, "m_Paths");
        if (transfer.IsReading())
        {
            m_Paths.clear();
            for (const std::vector<Vector2fField>& path : paths)
            {
                std::vector<Vector2f>& out = m_Paths.emplace_back();
                for (const Vector2fField& f : path)
                    out.emplace_back(f.x, f.y);
            }
        }
    }

private:
    std::vector<std::vector<Vector2f>> m_Paths;
};
