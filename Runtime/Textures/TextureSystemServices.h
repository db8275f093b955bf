// The textures subsystem's table of the texture services (TextureServices.h): queued uploads, reloads,
// render-texture recreation and the global texture settings. The player installs it at start-up; tests that
// reach the services install it in their set-up. Main thread.
#pragma once

void InstallTextureSystemServices();
