// A loaded path world with a query object, shared by the query tests.
#pragma once

#include <gtest/gtest.h>

#include <cstring>
#include <memory>
#include <vector>

#include "Runtime/Navigation/NavAlloc.h"
#include "Runtime/Navigation/dtNavMesh.h"
#include "Runtime/Navigation/dtNavMeshQuery.h"
#include "tests/support/NavTestWorld.h"

namespace navtest
{
// Stores come from createNavMesh and are given back through destroyNavMesh, so the smart pointer
// carries this deleter instead of using plain delete. unique_ptr does not call it for a null
// pointer.
struct StoreDeleter
{
    void operator()(dtNavMesh* store) const { destroyNavMesh(store); }
};
struct QueryDeleter
{
    void operator()(dtNavMeshQuery* query) const { destroyNavMeshQuery(query); }
};
using StorePtr = std::unique_ptr<dtNavMesh, StoreDeleter>;
using QueryPtr = std::unique_ptr<dtNavMeshQuery, QueryDeleter>;

// A store made of the given tiles, installed in order with ownership.
inline StorePtr StoreOf(const dtMeshParams& params, const std::vector<TileLayout>& tiles)
{
    StorePtr store(createNavMesh());
    // A tile's place in the vector picks the reference it is stored under, so reordering the tiles
    // changes the references that the tests compare.
    std::vector<TileSetEntry> entries;
    for (size_t i = 0; i < tiles.size(); ++i)
        entries.push_back({FirstTileReference(params, int(i)), BuildTileBytes(tiles[i])});
    const std::vector<uint8_t> set = BuildTileSet(params, entries);
    // A non-fatal check, because the fatal ASSERT macros only work in functions returning void.
    // After a failed load the failure is recorded and the store is still returned.
    EXPECT_EQ(store->initFromTileSet(set.data(), set.size()), kNavSuccess);
    return store;
}

class PathWorld : public ::testing::Test
{
protected:
    void SetUp() override
    {
        m_Store = StoreOf(PathWorldParams(), {PathWorldTile0(), PathWorldTile1(), PathWorldTile2()});
        // The second argument is the size of the node pool; 2048 is far above the handful of
        // polygons here, so a search on m_Query does not run out of nodes.
        m_Query.reset(createNavMeshQuery(m_Store.get(), 2048));
        ASSERT_NE(m_Query, nullptr);
    }

    // Declared before m_Query: members are destroyed in reverse order, so the query goes before
    // the store it was made from.
    StorePtr m_Store;
    QueryPtr m_Query;
    dtQueryFilter m_Filter;
};

// The tolerance is absolute, 1e-4 on each axis. The argument p is expanded three times, so it must
// have no side effects, and the do/while makes the macro one statement.
#define EXPECT_POINT(p, x, y, z)                                                                                       \
    do                                                                                                                 \
    {                                                                                                                  \
        EXPECT_NEAR((p)[0], (x), 1e-4f);                                                                               \
        EXPECT_NEAR((p)[1], (y), 1e-4f);                                                                               \
        EXPECT_NEAR((p)[2], (z), 1e-4f);                                                                               \
    } while (0)
} // namespace navtest
