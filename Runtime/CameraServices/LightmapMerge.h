// The merge of an added level's lightmap settings into the scene's, as camera services entries.
#pragma once

struct CameraServices;

void FillLightmapMergeServices(CameraServices& table);
