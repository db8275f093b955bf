// A compiled shader variant with its parameter sets per fog mode.
#include "Runtime/Shaders/SubProgram.h"

#include "Runtime/GfxDevice/GfxDevice.h"

namespace Velquin
{
SubProgram::SubProgram(GpuProgram* program, CreateGpuProgramOutput& output) : m_GpuProgram(program)
{
    const bool perFogMode = (output.flags & kGpuProgramOutputPerFogModeParams) != 0;
    for (int mode = 0; mode < 4; ++mode)
        m_Params[mode] = mode == 0 || perFogMode ? new GpuProgramParameterSet() : m_Params[0];
    if (output.params)
        *m_Params[0] = *output.params;
    if (output.channels)
        m_Channels = *output.channels;
}

SubProgram::~SubProgram()
{
    if (m_GpuProgram != nullptr)
    {
        if (IsGfxDevice())
            GetGfxDevice().DestroyGpuProgram(m_GpuProgram);
        else
            delete m_GpuProgram; // the device is gone: nothing of it is left to release
    }
    m_GpuProgram = nullptr;
    for (int mode = 1; mode < 4; ++mode)
        if (m_Params[mode] != m_Params[0])
            delete m_Params[mode];
    delete m_Params[0];
}

GpuProgramParameterSet& SubProgram::GetParams(int32_t fogMode)
{
    return *m_Params[fogMode >= 0 && fogMode < 4 ? fogMode : 0];
}
} // namespace Velquin
