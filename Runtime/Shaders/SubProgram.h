// One compiled variant of a shader program: the device's GPU program, the parameter sets of the four fog
// modes and the program's vertex inputs. The OpenGL ES devices use the set of their current fog mode (and
// fill the sets of fog modes 1-3 when they build those variants), the other devices set 0.
#pragma once

#include <cstdint>

#include "Runtime/GfxDevice/GpuProgram.h"
#include "Runtime/GfxDevice/GpuProgramParameters.h"
#include "Runtime/GfxDevice/VertexChannelBindings.h"

// The flag of CreateGpuProgramOutput by which a device says that its program keeps one parameter set per
// fog mode.
constexpr uint32_t kGpuProgramOutputPerFogModeParams = 1u;

namespace Velquin
{
class SubProgram
{
public:
    // Takes the device's program (null when compiling failed) and what its creation returned: four
    // distinct parameter sets when the output has the per-fog-mode flag, else one shared by all four
    // entries; the returned parameters go into set 0 and the returned channel bindings are copied.
    SubProgram(GpuProgram* program, CreateGpuProgramOutput& output);
    // Hands the GPU program to the device (GfxDevice::DestroyGpuProgram) and deletes the sets.
    ~SubProgram();
    SubProgram(const SubProgram&) = delete;
    SubProgram& operator=(const SubProgram&) = delete;

    GpuProgram* GetGpuProgram() const { return m_GpuProgram; }
    // The set of a fog mode; modes outside 0..3 use set 0.
    GpuProgramParameterSet& GetParams(int32_t fogMode);
    VertexChannelBindings& GetChannels() { return m_Channels; }

private:
    GpuProgramParameterSet* m_Params[4] = {nullptr, nullptr, nullptr, nullptr};
    VertexChannelBindings m_Channels;
    GpuProgram* m_GpuProgram = nullptr;
};
} // namespace Velquin
