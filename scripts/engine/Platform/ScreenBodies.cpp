// VornaEngine.Resolution's accessors: plain reads and writes of its three fields.
#include "VornaEngine.gen.h"

using zentu::vm::ZentuMethod;
using Resolution = VornaEngine::Resolution;

// The accessors touch only the object that self points to and make no engine call, so setting a
// width here does not change the screen.
int32_t VornaEngine_Resolution_get_width(Resolution* self, const ZentuMethod*) { return self->m_Width; }
void VornaEngine_Resolution_set_width_Int32(Resolution* self, int32_t value_, const ZentuMethod*)
{
    // Stored as given, with no range check: a zero or negative value is kept and read back
    // unchanged.
    self->m_Width = value_;
}
int32_t VornaEngine_Resolution_get_height(Resolution* self, const ZentuMethod*) { return self->m_Height; }
void VornaEngine_Resolution_set_height_Int32(Resolution* self, int32_t value_, const ZentuMethod*)
{
    self->m_Height = value_;
}
int32_t VornaEngine_Resolution_get_refreshRate(Resolution* self, const ZentuMethod*) { return self->m_RefreshRate; }
void VornaEngine_Resolution_set_refreshRate_Int32(Resolution* self, int32_t value_, const ZentuMethod*)
{
    self->m_RefreshRate = value_;
}
