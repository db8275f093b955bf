// The camera services table of the scene renderer: what the engine below asks of cameras, renderers and the
// renderer scene. The player installs it at start-up (InstallPlayerEngineFunctions); main thread only.
#pragma once

void InstallCameraServicesProvider();
