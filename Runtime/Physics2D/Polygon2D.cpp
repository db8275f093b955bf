// Path operations of Polygon2D.
#include "Runtime/Physics2D/Polygon2D.h"

#include "Runtime/Log/Log.h"

// Starts an outline as one square and replaces whole paths by index, within a list sized
// beforehand.
Polygon2D::Polygon2D()
{
    m_Paths.push_back({Vector2f(-1.0f, -1.0f), Vector2f(-1.0f, 1.0f), Vector2f(1.0f, 1.0f), Vector2f(1.0f, -1.0f)});
}

// Growing adds empty paths, shrinking drops the last ones, and a negative count empties the list.
void Polygon2D::SetPathCount(int count) { m_Paths.resize(count < 0 ? 0 : static_cast<size_t>(count)); }

void Polygon2D::SetPath(int index, const std::vector<Vector2f>& points)
{
    if (m_Paths.empty() && index == 0)
        m_Paths.emplace_back();
    if (index < 0 || index >= GetPathCount())
    {
        LogMessage("Failed setting path. Index is out of bounds.", 0, "", 0, LogModeError);
        return;
    }
    m_Paths[static_cast<size_t>(index)] = points;
}
