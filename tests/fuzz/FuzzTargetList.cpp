// The table of fuzz targets.
#include "tests/fuzz/FuzzTargets.h"

const std::vector<FuzzTarget>& FuzzTargetList()
{
    static const std::vector<FuzzTarget> targets = {
        {"serialized_file", FuzzSerializedFile},
        {"type_tree", FuzzTypeTree},
        {"web_archive", FuzzWebArchive},
        {"metadata_file", FuzzMetadataFile},
        {"type_name", FuzzTypeName},
        {"utf", FuzzUtf},
        {"paths", FuzzPaths},
        {"user_defaults", FuzzUserDefaults},
    };
    return targets;
}
