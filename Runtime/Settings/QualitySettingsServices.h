// What applying a quality level needs of the texture, level-of-detail and screen code. Served by
// QualitySettingsServicesStandIn.cpp until those subsystems exist.
#pragma once

struct QualityApplyRecord
{
    int anisotropyMode = -1;
    int globalTextureQuality = -1;
    bool lodManagerExists = false;
    float lodBias = 0.0f;
    int maximumLODLevel = 0;
    int screenRequests = 0;  // resolution requests made again
};

void SetTextureAnisotropyMode(int mode);
void SetGlobalTextureQuality(int quality);
// False when there is no level-of-detail group manager.
bool SetLODGroupSettings(float lodBias, int maximumLODLevel);
void RequestScreenResolutionAgain();

// Observation for tests (the stand-in's record); a test may give the stand-in a LOD manager.
QualityApplyRecord& GetQualityApplyRecord();
