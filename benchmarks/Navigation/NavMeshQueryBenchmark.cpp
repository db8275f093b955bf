// Path queries on a 64 x 64 grid of unit squares with walls, one tile, against Detour on the same polygons
// and the same pairs of points: two nearest-polygon look-ups, the path search and the straight path per
// query. A counter gives the share of pairs whose polygon paths are the same on both sides. Then the crowd:
// one update of 32, 128 and 512 agents walking to and fro across the same grid, against Detour's crowd.
#include <dlfcn.h>

#include <array>
#include <cstdio>
#include <cstdlib>
#include <cstdint>
#include <vector>

#include "Runtime/Navigation/NavCrowd.h"
#include "Runtime/Navigation/dtNavMesh.h"
#include "Runtime/Navigation/dtNavMeshQuery.h"
#include "benchmarks/Navigation/DetourPeer.h"
#include "benchmarks/RatioMain.h"
#include "tests/support/NavTestWorld.h"

namespace
{
// Builds the same walled grid for the engine and for Detour and times both on the same work. Each
// path side turns the open cells into polygons in one shared order and offers Query; each crowd
// side wraps a path side and offers frame, so the two benchmark templates can run either
// implementation. PathQueries times one side, then builds both again to compare their paths
// polygon by polygon. Points and crowd routes come from one fixed random sequence, which makes
// runs repeatable. Detour is reached through function pointers from a module that stays loaded
// until the process ends.
constexpr int kGrid = 64;
constexpr int kPairs = 256;
// DetourPeerQuery returns 0 for a capacity above 256, so raising this value alone would leave
// Detour with no paths.
constexpr int kMaxPath = 256;
// Both sides get the same search node budget. It is smaller than the grid's 3652 open cells, so a
// different budget on one side could change its paths.
constexpr int kNodes = 2048;
// Half sizes of the look-up box: it reaches 2 to each side and 4 up and down from the point.
const float kExtents[3] = {2.0f, 4.0f, 2.0f};

// Walls: every 16th column but for two gaps, and every 16th row (offset by 8) but for three gaps.
bool Blocked(int x, int z)
{
    // Column walls stand at x = 15, 31, 47 and 63, with gaps at z = 4, 20, 36 and 52. None of
    // these gaps lies in a wall row, so the test below never closes one.
    if (x % 16 == 15 && z % 32 != 4 && z % 32 != 20)
        return true;
    // Row walls stand at z = 8, 24, 40 and 56. In row 8, x = 3 is open and x = 4 is blocked.
    return z % 16 == 8 && x % 21 != 3 && x % 21 != 13 && x % 21 != 19;
}

// Open cells in row order: polygon i is Cells()[i] on both sides (the engine's tile from GridTileSet).
std::vector<std::pair<int, int>> Cells()
{
    // The order is part of the contract: paths are compared by polygon index, so swapping the
    // loops would make equal paths look different.
    std::vector<std::pair<int, int>> cells;
    for (int z = 0; z < kGrid; ++z)
        for (int x = 0; x < kGrid; ++x)
            if (!Blocked(x, z))
                cells.push_back({x, z});
    return cells;
}

// A grid of 64 cells has 65 vertices in a row, so (1, 1) is vertex 66. The largest index is 4224,
// which fits 16 bits.
uint16_t Vertex(int x, int z) { return uint16_t(z * (kGrid + 1) + x); }

// Pairs of points at cell centres, lifted 0.5 above the floor, from a fixed xorshift sequence.
std::vector<std::pair<std::array<float, 3>, std::array<float, 3>>> Pairs()
{
    const auto cells = Cells();
    // The seed must not be 0, because xorshift would then return 0 for ever. Restarting from it in
    // each call gives the timing, the comparison and the crowds the same pairs.
    uint32_t seed = 12345;
    auto next = [&]
    {
        seed ^= seed << 13;
        seed ^= seed >> 17;
        seed ^= seed << 5;
        return seed;
    };
    std::vector<std::pair<std::array<float, 3>, std::array<float, 3>>> pairs;
    for (int i = 0; i < kPairs; ++i)
    {
        // The two ends are drawn independently and may fall in the same cell.
        const auto a = cells[next() % cells.size()], b = cells[next() % cells.size()];
        // Runs from 0 to 0.495 in steps of 0.005.
        const float jitter = float(next() % 100) / 200.0f;
        // The start's x lies 0.25 to 0.745 into its cell and the end's z 0.255 to 0.75, so neither
        // point touches a cell edge.
        pairs.push_back({{a.first + 0.25f + jitter, 0.5f, a.second + 0.5f}, {b.first + 0.5f, 0.5f, b.second + 0.75f - jitter}});
    }
    return pairs;
}

struct EngineSide
{
    EngineSide()
    {
        set = navtest::GridTileSet(kGrid, Blocked);
        store = createNavMesh();
        store->initFromTileSet(set.data(), set.size());
        query = createNavMeshQuery(store, kNodes);
    }
    ~EngineSide()
    {
        // The query was created on the store, so it goes first.
        destroyNavMeshQuery(query);
        destroyNavMesh(store);
    }
    // The polygon indices of the path, in order; the straight path's points, flags and references as bytes.
    int Query(const float* a, const float* b, std::vector<uint32_t>* indices, std::vector<uint8_t>* corner = nullptr)
    {
        PolyRef start = 0, end = 0;
        float startPoint[3], endPoint[3];
        query->findNearestPoly(a, kExtents, filter, &start, startPoint);
        query->findNearestPoly(b, kExtents, filter, &end, endPoint);
        if (!start || !end)
            return 0;
        query->startSlicedSearch(start, end, startPoint, endPoint, &filter);
        // One step with a huge iteration budget runs the sliced search in a single call, to match
        // Detour's one findPath call.
        query->stepSlicedSearch(1 << 30, nullptr);
        PolyRef path[kMaxPath];
        int count = 0;
        query->finishSlicedSearch(path, &count, kMaxPath);
        float points[3 * kMaxPath];
        uint8_t flags[kMaxPath];
        PolyRef references[kMaxPath];
        int corners = 0;
        query->buildStraightPath(startPoint, endPoint, path, count, points, flags, references, &corners, kMaxPath);
        // Indices are appended, so the caller passes an empty vector; DetourSide::Query replaces
        // the contents instead.
        if (indices != nullptr)
            for (int i = 0; i < count; ++i)
                indices->push_back(store->decodePoly(path[i]));
        if (corner != nullptr)
            for (int i = 0; i < corners; ++i)
            {
                // Raw bytes make the later checksum react to a change in the last bit of a
                // coordinate, which a comparison with a tolerance would hide.
                const auto* p = reinterpret_cast<const uint8_t*>(&points[3 * i]);
                const auto* r = reinterpret_cast<const uint8_t*>(&references[i]);
                corner->insert(corner->end(), p, p + 3 * sizeof(float));
                corner->insert(corner->end(), r, r + sizeof(PolyRef));
                corner->push_back(flags[i]);
            }
        return corners;
    }
    std::vector<uint8_t> set;
    dtNavMesh* store = nullptr;
    dtNavMeshQuery* query = nullptr;
    dtQueryFilter filter;
};

// Detour through the peer module, loaded once and kept for the process.
struct DetourLibrary
{
    DetourLibrary()
    {
        // RTLD_DEEPBIND makes the module prefer its own definitions over same-named engine
        // classes, and RTLD_LOCAL keeps its symbols from later look-ups by others. RTLD_NOW
        // resolves functions at load, so an unresolved one fails here and not in a timed loop.
        handle = dlopen(VORNA_DETOUR_PEER, RTLD_NOW | RTLD_LOCAL | RTLD_DEEPBIND);
        if (handle == nullptr)
        {
            std::fprintf(stderr, "cannot open the Detour peer: %s\n", dlerror());
            std::exit(1);
        }
        // The look-up is by plain text and the cast is unchecked: a changed signature in the
        // module must be repeated in the header's typedef, or the call goes wrong without a
        // compiler error.
        create = reinterpret_cast<DetourPeerCreateFn>(dlsym(handle, "DetourPeerCreate"));
        destroy = reinterpret_cast<DetourPeerDestroyFn>(dlsym(handle, "DetourPeerDestroy"));
        query = reinterpret_cast<DetourPeerQueryFn>(dlsym(handle, "DetourPeerQuery"));
        crowdCreate = reinterpret_cast<DetourCrowdCreateFn>(dlsym(handle, "DetourCrowdCreate"));
        crowdDestroy = reinterpret_cast<DetourCrowdDestroyFn>(dlsym(handle, "DetourCrowdDestroy"));
        crowdAdd = reinterpret_cast<DetourCrowdAddFn>(dlsym(handle, "DetourCrowdAdd"));
        crowdMove = reinterpret_cast<DetourCrowdMoveFn>(dlsym(handle, "DetourCrowdMove"));
        crowdUpdate = reinterpret_cast<DetourCrowdUpdateFn>(dlsym(handle, "DetourCrowdUpdate"));
        crowdPosition = reinterpret_cast<DetourCrowdPositionFn>(dlsym(handle, "DetourCrowdPosition"));
    }
    void* handle = nullptr;
    DetourPeerCreateFn create = nullptr;
    DetourPeerDestroyFn destroy = nullptr;
    DetourPeerQueryFn query = nullptr;
    DetourCrowdCreateFn crowdCreate = nullptr;
    DetourCrowdDestroyFn crowdDestroy = nullptr;
    DetourCrowdAddFn crowdAdd = nullptr;
    DetourCrowdMoveFn crowdMove = nullptr;
    DetourCrowdUpdateFn crowdUpdate = nullptr;
    DetourCrowdPositionFn crowdPosition = nullptr;
};

const DetourLibrary& Detour()
{
    // Opened on first use and never closed, so the function pointers stay valid for each side that
    // calls through them.
    static DetourLibrary library;
    return library;
}

struct DetourSide
{
    DetourSide()
    {
        const auto cells = Cells();
        std::vector<unsigned short> verts;
        // Rows of 65 vertices with x running fastest, the numbering that Vertex() computes.
        for (int z = 0; z <= kGrid; ++z)
            for (int x = 0; x <= kGrid; ++x)
                verts.insert(verts.end(), {(unsigned short)x, 0, (unsigned short)z});
        // Maps a grid cell to its polygon number; walls keep -1.
        std::vector<int> index(kGrid * kGrid, -1);
        for (size_t i = 0; i < cells.size(); ++i)
            index[cells[i].second * kGrid + cells[i].first] = int(i);
        auto at = [&](int x, int z) -> unsigned short
        {
            // The range tests come first so that a cell outside the grid never reaches the array.
            // Outside cells and walls both count as no neighbour.
            return x < 0 || z < 0 || x >= kGrid || z >= kGrid || index[z * kGrid + x] < 0
                       ? 0xFFFF
                       : (unsigned short)index[z * kGrid + x];
        };
        // Edge j runs from vertex j to j + 1: west, north, east, south.
        std::vector<unsigned short> polys;
        // Cell (0, 0) gives vertices 0, 65, 66, 1 and neighbours 0xFFFF, 60, 1, 0xFFFF: row 0 has
        // four wall cells, so cell (0, 1) is polygon 60. Neighbour j must lie across edge j, or
        // the links would join the wrong sides.
        for (const auto& [x, z] : cells)
            polys.insert(polys.end(), {Vertex(x, z), Vertex(x, z + 1), Vertex(x + 1, z + 1), Vertex(x + 1, z),
                                       at(x - 1, z), at(x, z + 1), at(x + 1, z), at(x, z - 1)});
        // One set bit is needed for the peer's filter to accept the polygon.
        std::vector<unsigned short> flags(cells.size(), 1);
        std::vector<unsigned char> areas(cells.size(), 0);
        // The 4 is the vertices per polygon, which makes each polygon eight entries long. With
        // cell size 1 and x and z bounds from 0, grid coordinates are world coordinates.
        DetourPeerMesh mesh{verts.data(), int(verts.size() / 3), polys.data(), flags.data(), areas.data(),
                            int(cells.size()), 4, {0, -1, 0}, {float(kGrid), 1, float(kGrid)}, 1.0f, 1.0f, kNodes};
        // Detour copies the arrays into its tile data, so these local vectors may end with the
        // constructor.
        peer = Detour().create(&mesh);
    }
    ~DetourSide() { Detour().destroy(peer); }
    int Query(const float* a, const float* b, std::vector<uint32_t>* indices)
    {
        uint32_t path[kMaxPath];
        int count = 0;
        // Without a wish for indices the peer gets null and skips decoding them, which keeps that
        // work out of the timed loop.
        const int corners = Detour().query(peer, a, b, kExtents, indices ? path : nullptr, &count, kMaxPath);
        if (indices != nullptr)
            indices->assign(path, path + count);
        return corners;
    }
    void* peer = nullptr;
};

template <class Side>
void PathQueries(benchmark::State& state)
{
    Side side;
    const auto pairs = Pairs();
    // The sum gives the results a use, so the compiler cannot drop the queries.
    long corners = 0;
    for (auto _ : state)
        for (const auto& [a, b] : pairs)
            corners += side.Query(a.data(), b.data(), nullptr);
    benchmark::DoNotOptimize(corners);
    // One iteration runs all 256 pairs, so 10 iterations count as 2560 queries.
    state.counters["queries/s"] = benchmark::Counter(double(state.iterations()) * kPairs, benchmark::Counter::kIsRate);
    // The paths of both sides for the same pairs, compared outside the timing.
    EngineSide engine;
    DetourSide detour;
    int same = 0;
    uint64_t checksum = 1469598103934665603ull, cornerChecksum = 1469598103934665603ull;
    for (const auto& [a, b] : pairs)
    {
        std::vector<uint32_t> p, q;
        std::vector<uint8_t> corners;
        engine.Query(a.data(), b.data(), &p, &corners);
        detour.Query(a.data(), b.data(), &q);
        // The whole index sequence must agree. Two empty paths also count as the same.
        same += p == q ? 1 : 0;
        // Xor followed by multiply depends on order, so the same polygons in another sequence give
        // another sum.
        for (uint32_t i : p)
            checksum = (checksum ^ i) * 1099511628211ull;
        for (uint8_t c : corners)
            cornerChecksum = (cornerChecksum ^ c) * 1099511628211ull;
    }
    state.counters["same paths"] = double(same) / kPairs;
    // Both sums stay as they are while the search and the funnel give the same results.
    state.counters["engine path sum"] = double(checksum % 1000000007ull);
    // The remainder is small enough for a double to hold exactly; the full 64-bit sum could be
    // rounded.
    state.counters["engine corner sum"] = double(cornerChecksum % 1000000007ull);
}

// The crowd's agents walk between two ends; one arriving within 1 of its end turns to the other.
constexpr float kAgentRadius = 0.4f, kAgentSpeed = 3.5f, kAgentAcceleration = 8.0f;
constexpr float kFrame = 1.0f / 30.0f;
// Two simulated seconds at 30 frames a second.
constexpr int kWarmFrames = 60;

struct CrowdEnds
{
    std::array<float, 3> a, b;
};

std::vector<CrowdEnds> CrowdRoutes(int agents)
{
    const auto pairs = Pairs();
    std::vector<CrowdEnds> routes;
    for (int i = 0; i < agents; ++i)
    {
        // There are 256 pairs, so agent 256 takes pair 0 again.
        const auto& pair = pairs[size_t(i) % pairs.size()];
        // Spread agents that share a pair a little so they do not start on one point.
        const float offset = 0.1f * float(i / int(pairs.size()));
        // Agents 0 to 255 get offset 0 and agents 256 to 511 get 0.1, which still leaves the start
        // inside its cell. The far end is shared without an offset.
        routes.push_back({{pair.first[0] + offset, 0.0f, pair.first[2]}, {pair.second[0], 0.0f, pair.second[2]}});
    }
    return routes;
}

struct EngineCrowdSide
{
    explicit EngineCrowdSide(int agents) : routes(CrowdRoutes(agents))
    {
        crowd.init(agents, 100);
        crowd.setNavMesh(engine.store, kAgentRadius);
        NavCrowdAgentParams params;
        params.radius = kAgentRadius;
        params.maxSpeed = kAgentSpeed;
        params.maxAcceleration = kAgentAcceleration;
        for (const CrowdEnds& route : routes)
        {
            int index = -1;
            crowd.createAgent(&index, route.a.data(), params);
            indices.push_back(index);
            towardsB.push_back(true);
            // move() reads both vectors at this position, so it has to follow the two push_back
            // calls.
            move(int(indices.size()) - 1);
        }
    }
    void move(int i)
    {
        const float* target = towardsB[size_t(i)] ? routes[size_t(i)].b.data() : routes[size_t(i)].a.data();
        PolyRef reference = 0;
        float nearest[3];
        engine.query->findNearestPoly(target, kExtents, engine.filter, &reference, nearest);
        // An agent that was not created, or a target with no polygon near it, gets no request.
        if (indices[size_t(i)] >= 0 && reference)
            crowd.requestMove(indices[size_t(i)], reference, nearest);
    }
    void frame()
    {
        // Arrival is tested on the positions after this step.
        crowd.update(kFrame);
        for (size_t i = 0; i < indices.size(); ++i)
        {
            const NavCrowdAgent* agent = crowd.agent(indices[i]);
            if (!agent)
                continue;
            const float* target = towardsB[i] ? routes[i].b.data() : routes[i].a.data();
            if (navDist2DSq(agent->position, target) < 1.0f)
            {
                // The flip comes before move(), which picks its target from this flag; in the
                // other order the agent would be sent to the end it has just reached.
                towardsB[i] = !towardsB[i];
                move(int(i));
            }
        }
    }
    // Declared before the crowd so that it is built first and destroyed last: the crowd is set up
    // on this mesh.
    EngineSide engine;
    std::vector<CrowdEnds> routes;
    NavCrowd crowd;
    std::vector<int> indices;
    std::vector<bool> towardsB;
};

struct DetourCrowdSide
{
    explicit DetourCrowdSide(int agents) : routes(CrowdRoutes(agents))
    {
        crowd = Detour().crowdCreate(mesh.peer, agents, kAgentRadius);
        for (const CrowdEnds& route : routes)
        {
            indices.push_back(Detour().crowdAdd(crowd, route.a.data(), kAgentRadius, kAgentSpeed, kAgentAcceleration));
            towardsB.push_back(true);
            move(int(indices.size()) - 1);
        }
    }
    // The body runs before the members are destroyed, so the crowd is gone before the peer it
    // borrows.
    ~DetourCrowdSide() { Detour().crowdDestroy(crowd); }
    void move(int i)
    {
        const float* target = towardsB[size_t(i)] ? routes[size_t(i)].b.data() : routes[size_t(i)].a.data();
        // The target's nearest-polygon look-up happens inside the module, as EngineCrowdSide::move
        // does it here.
        if (indices[size_t(i)] >= 0)
            Detour().crowdMove(crowd, indices[size_t(i)], target, kExtents);
    }
    void frame()
    {
        Detour().crowdUpdate(crowd, kFrame);
        for (size_t i = 0; i < indices.size(); ++i)
        {
            // A refused agent has index -1, and DetourCrowdPosition needs a real one.
            if (indices[i] < 0)
                continue;
            float position[3];
            Detour().crowdPosition(crowd, indices[i], position);
            const float* target = towardsB[i] ? routes[i].b.data() : routes[i].a.data();
            const float dx = position[0] - target[0], dz = position[2] - target[2];
            // Height is ignored, and comparing squares avoids a root; the limit 1 is its own
            // square.
            if (dx * dx + dz * dz < 1.0f)
            {
                towardsB[i] = !towardsB[i];
                move(int(i));
            }
        }
    }
    // Must come before the crowd handle's creation in the constructor body, which takes mesh.peer.
    DetourSide mesh;
    std::vector<CrowdEnds> routes;
    void* crowd = nullptr;
    std::vector<int> indices;
    std::vector<bool> towardsB;
};

template <class Side>
void CrowdUpdate(benchmark::State& state)
{
    Side side(int(state.range(0)));
    // Starts the timing with agents already under way: at acceleration 8 they can reach speed 3.5
    // in under half a second.
    for (int i = 0; i < kWarmFrames; ++i)
        side.frame();
    // The timed frame includes the arrival tests and new move requests as well as the crowd
    // update, on both sides alike.
    for (auto _ : state)
        side.frame();
    // Counts requested agents: 100 iterations with 32 agents make 3200 updates.
    state.counters["agent updates/s"] =
        benchmark::Counter(double(state.iterations()) * double(state.range(0)), benchmark::Counter::kIsRate);
}
} // namespace

BENCHMARK_TEMPLATE(PathQueries, EngineSide)->Name("NavMesh_PathQueries64x64:engine")->Unit(benchmark::kMillisecond);
BENCHMARK_TEMPLATE(PathQueries, DetourSide)->Name("NavMesh_PathQueries64x64:reference")->Unit(benchmark::kMillisecond);
// Arg reaches CrowdUpdate as state.range(0). The number in the name is plain text, so the two must
// be changed together.
BENCHMARK_TEMPLATE(CrowdUpdate, EngineCrowdSide)->Name("Crowd_Update32:engine")->Arg(32)->Unit(benchmark::kMicrosecond);
BENCHMARK_TEMPLATE(CrowdUpdate, DetourCrowdSide)->Name("Crowd_Update32:reference")->Arg(32)->Unit(benchmark::kMicrosecond);
BENCHMARK_TEMPLATE(CrowdUpdate, EngineCrowdSide)->Name("Crowd_Update128:engine")->Arg(128)->Unit(benchmark::kMicrosecond);
BENCHMARK_TEMPLATE(CrowdUpdate, DetourCrowdSide)->Name("Crowd_Update128:reference")->Arg(128)->Unit(benchmark::kMicrosecond);
BENCHMARK_TEMPLATE(CrowdUpdate, EngineCrowdSide)->Name("Crowd_Update512:engine")->Arg(512)->Unit(benchmark::kMicrosecond);
BENCHMARK_TEMPLATE(CrowdUpdate, DetourCrowdSide)->Name("Crowd_Update512:reference")->Arg(512)->Unit(benchmark::kMicrosecond);
VORNA_BENCHMARK_RATIO_MAIN();
