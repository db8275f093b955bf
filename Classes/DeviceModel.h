// What device this is: machine name, generation code, screen DPI, vendor identifier, system name and
// version, the render size the player settings ask for, and camera/microphone authorisation.
#pragma once

#include <optional>
#include <string>

// Each is computed on first request and kept for the life of the process.
const char* ShellMachineName();
int ShellDeviceGeneration();
float ShellDeviceDPI();
// Null when the host offers no vendor identifier.
const char* ShellVendorIdentifier();
const char* ShellSystemName();
const char* ShellSystemVersion();
// The device's property of that name ("model", "name", "systemName", "systemVersion", "localizedModel");
// empty when the device has no such property.
std::optional<std::string> ShellDeviceProperty(const char* selector);

// Generation code from a machine name ("iPhone7,1" -> 22); 0 for a name of no known family.
int DeviceGenerationFromMachineName(const char* machineName);
// Dots per inch of a generation's screen; -1 for code 0 or an unknown code.
float DeviceDPIForGeneration(int generation);

// Requested render size for a `targetResolution` setting on a device generation with a screen of
// the given pixel size. Products are truncated.
void TargetResolutionFor(int targetResolution, int generation, int screenWidth, int screenHeight, int* width,
                         int* height);
// Pixel size of the main display's screen.
void MainDisplayScreenSize(int* width, int* height);
// The same for this device: the player setting and the main display's pixel size. Not kept.
void ShellTargetResolution(int* width, int* height);

