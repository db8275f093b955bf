// The per-stage texture bindings and constant colours of a combiner set.
#include "Runtime/GfxDevice/TextureCombinerStages.h"

#include <algorithm>

#include "Runtime/GfxDevice/GfxDeviceTypes.h"
#include "Runtime/GfxDevice/ShaderPropertyServices.h"

namespace
{
// The shaders subsystem's "any dimension" texture lookup.
constexpr int kAnyTextureDimension = 5;
} // namespace

// Results are placed by stage index, so stage 2 fills bindings[2] and colors[8] to colors[11]; the
// caller provides that room.
void PrepareTextureCombinerStages(const TexEnvCombiner* stages, int count, const PropertySheet* props,
                                  TextureBinding* bindings, float* colors)
{
    for (int i = 0; i < count; ++i)
    {
        const TexEnvCombiner& stage = stages[i];
        float* color = colors + 4 * i;
        // These zeros remain only when the stage names a colour property and its lookup returns
        // null.
        std::fill(color, color + 4, 0.0f);
        int source = 0;
        // An unset texture yields a default environment, never null, so the stage still gets a
        // binding.
        const TexEnv* env = FindPropertyTexEnv(props, stage.textureProperty, kAnyTextureDimension, &source);
        PrepareTexEnvBinding(env, stage.textureProperty, stage.matrixProperty, props, &bindings[i]);
        // A named colour property overrides the per-component constants, even when it is not
        // found.
        if (stage.colorProperty != -1)
        {
            if (const float* v = FindPropertyVector(props, stage.colorProperty, &source))
                std::copy(v, v + 4, color);
        }
        else
            for (int c = 0; c < 4; ++c)
            {
                const TexEnvCombiner::Component& component = stage.constant[c];
                // Components resolve separately, so one colour can mix literals and properties; a
                // failed lookup falls back to the component's literal.
                const float* f = component.nameId == -1 ? nullptr : FindPropertyFloat(props, component.nameId, &source);
                color[c] = f != nullptr ? *f : component.value;
            }
    }
}
