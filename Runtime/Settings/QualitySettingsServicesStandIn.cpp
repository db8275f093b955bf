// Stand-in for the texture, level-of-detail and screen services of quality settings: the values are
// recorded; there are no textures to re-apply, no LOD group manager unless a test makes one exist, and
// the resolution request is only counted.
#include "Runtime/Settings/QualitySettingsServices.h"

QualityApplyRecord& GetQualityApplyRecord()
{
    static QualityApplyRecord record;
    return record;
}

void SetTextureAnisotropyMode(int mode) { GetQualityApplyRecord().anisotropyMode = mode; }

void SetGlobalTextureQuality(int quality) { GetQualityApplyRecord().globalTextureQuality = quality; }

bool SetLODGroupSettings(float lodBias, int maximumLODLevel)
{
    QualityApplyRecord& record = GetQualityApplyRecord();
    if (!record.lodManagerExists)
        return false;
    record.lodBias = lodBias;
    record.maximumLODLevel = maximumLODLevel;
    return true;
}

void RequestScreenResolutionAgain() { ++GetQualityApplyRecord().screenRequests; }
