// A body file that keeps a managed reference in a std container: the scan must refuse it.
#include <vector>
struct Game_Hero_t;
inline std::vector<Game_Hero_t*> gHeroes;
