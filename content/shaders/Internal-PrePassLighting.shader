// The light of one light into the light buffer, drawn over the pixels the light may reach (a screen quad or
// the light's volume mesh; the loop sets culling, depth test and stencil): each pixel's surface is rebuilt
// from the camera depth texture and the normals buffer, and lit by twice the light's colour (in
// _LightColor) times the cosine, the attenuation over the range and, for a spot light, its cone. Pass 0
// (low dynamic range) multiplies exp2(-light) into a buffer cleared to white, so that the buffer holds
// exp2(-sum of the lights); pass 1 (HDR) adds the light itself into a buffer cleared to black.
Shader "Hidden/Internal-PrePassLighting" {
    SubShader {
        Pass {
            ZWrite Off
            Blend DstColor Zero
            Fog { Mode Off }
            Program "vp" {
                SubProgram "gles " { Keywords { "DIRECTIONAL" }
"!!GLES
#define DIRECTIONAL 1

#ifdef VERTEX
attribute vec4 _glesVertex;
attribute vec3 _glesNormal;
uniform highp mat4 glstate_matrix_mvp;
uniform highp mat4 _Object2World;
uniform highp mat4 _WorldToCamera;
uniform highp vec4 _LightAsQuad;
varying highp vec4 clipPos;
varying highp vec3 ray;
void main() {
    gl_Position = glstate_matrix_mvp * _glesVertex;
    clipPos = gl_Position;
    // The view ray in camera space (z forward): through the volume's vertex, or given by the quad's corner.
    highp vec3 viewRay = (_WorldToCamera * (_Object2World * _glesVertex)).xyz;
    ray = mix(viewRay, _glesNormal, _LightAsQuad.x);
}
#endif
#ifdef FRAGMENT
uniform highp sampler2D _CameraDepthTexture;
uniform highp sampler2D _CameraNormalsTexture;
uniform highp vec4 _ProjectionParams;
uniform highp mat4 _CameraToWorld;
uniform highp vec4 _LightPos;
uniform highp vec4 _LightDir;
uniform highp vec4 _LightColor;
uniform highp mat4 _LightMatrix0;
varying highp vec4 clipPos;
varying highp vec3 ray;
// The attenuation curve over the squared distance in units of the range: 1 / (1 + 25 x), fading linearly
// to none from 0.64 to 1, none beyond.
highp float Attenuation(highp float x) {
    highp float a = 1.0 / (1.0 + 25.0 * x);
    if (x >= 0.64)
        a *= x > 1.0 ? 0.0 : 1.0 - (x - 0.64) / 0.36;
    return a;
}
void main() {
    highp vec2 uv = clipPos.xy / clipPos.w * 0.5 + 0.5;
    // The surface's camera-space position from the depth buffer: the eye distance along the ray.
    highp float z = texture2D(_CameraDepthTexture, uv).r * 2.0 - 1.0;
    highp float n = _ProjectionParams.y;
    highp float f = _ProjectionParams.z;
    highp float eye = 2.0 * n * f / (f + n - z * (f - n));
    highp vec3 world = (_CameraToWorld * vec4(ray * (eye / ray.z), 1.0)).xyz;
    highp vec3 normal = normalize(texture2D(_CameraNormalsTexture, uv).xyz * 2.0 - 1.0);
#ifdef DIRECTIONAL
    highp vec3 toLight = -_LightDir.xyz;
    highp float atten = 1.0;
#else
    highp vec3 d = _LightPos.xyz - world;
    highp vec3 toLight = normalize(d);
    highp float atten = Attenuation(dot(d, d) * _LightPos.w);
#endif
#ifdef SPOT
    // The cone: full light out to half its radius, fading to none at its rim; nothing behind the light.
    highp vec4 lc = _LightMatrix0 * vec4(world, 1.0);
    highp float rim = 2.0 * length(lc.xy / lc.w - vec2(0.5));
    atten *= dot(toLight, _LightDir.xyz) < 0.0 ? clamp((1.0 - rim) * 2.0, 0.0, 1.0) : 0.0;
#endif
    highp vec3 light = _LightColor.rgb * (max(dot(normal, toLight), 0.0) * atten);
    gl_FragColor = exp2(-vec4(light, 0.0));
}
#endif
"
                }
                SubProgram "gles3 " { Keywords { "DIRECTIONAL" }
"!!GLES3
#define DIRECTIONAL 1

#ifdef VERTEX
attribute vec4 _glesVertex;
attribute vec3 _glesNormal;
uniform highp mat4 glstate_matrix_mvp;
uniform highp mat4 _Object2World;
uniform highp mat4 _WorldToCamera;
uniform highp vec4 _LightAsQuad;
varying highp vec4 clipPos;
varying highp vec3 ray;
void main() {
    gl_Position = glstate_matrix_mvp * _glesVertex;
    clipPos = gl_Position;
    // The view ray in camera space (z forward): through the volume's vertex, or given by the quad's corner.
    highp vec3 viewRay = (_WorldToCamera * (_Object2World * _glesVertex)).xyz;
    ray = mix(viewRay, _glesNormal, _LightAsQuad.x);
}
#endif
#ifdef FRAGMENT
uniform highp sampler2D _CameraDepthTexture;
uniform highp sampler2D _CameraNormalsTexture;
uniform highp vec4 _ProjectionParams;
uniform highp mat4 _CameraToWorld;
uniform highp vec4 _LightPos;
uniform highp vec4 _LightDir;
uniform highp vec4 _LightColor;
uniform highp mat4 _LightMatrix0;
varying highp vec4 clipPos;
varying highp vec3 ray;
// The attenuation curve over the squared distance in units of the range: 1 / (1 + 25 x), fading linearly
// to none from 0.64 to 1, none beyond.
highp float Attenuation(highp float x) {
    highp float a = 1.0 / (1.0 + 25.0 * x);
    if (x >= 0.64)
        a *= x > 1.0 ? 0.0 : 1.0 - (x - 0.64) / 0.36;
    return a;
}
void main() {
    highp vec2 uv = clipPos.xy / clipPos.w * 0.5 + 0.5;
    // The surface's camera-space position from the depth buffer: the eye distance along the ray.
    highp float z = texture2D(_CameraDepthTexture, uv).r * 2.0 - 1.0;
    highp float n = _ProjectionParams.y;
    highp float f = _ProjectionParams.z;
    highp float eye = 2.0 * n * f / (f + n - z * (f - n));
    highp vec3 world = (_CameraToWorld * vec4(ray * (eye / ray.z), 1.0)).xyz;
    highp vec3 normal = normalize(texture2D(_CameraNormalsTexture, uv).xyz * 2.0 - 1.0);
#ifdef DIRECTIONAL
    highp vec3 toLight = -_LightDir.xyz;
    highp float atten = 1.0;
#else
    highp vec3 d = _LightPos.xyz - world;
    highp vec3 toLight = normalize(d);
    highp float atten = Attenuation(dot(d, d) * _LightPos.w);
#endif
#ifdef SPOT
    // The cone: full light out to half its radius, fading to none at its rim; nothing behind the light.
    highp vec4 lc = _LightMatrix0 * vec4(world, 1.0);
    highp float rim = 2.0 * length(lc.xy / lc.w - vec2(0.5));
    atten *= dot(toLight, _LightDir.xyz) < 0.0 ? clamp((1.0 - rim) * 2.0, 0.0, 1.0) : 0.0;
#endif
    highp vec3 light = _LightColor.rgb * (max(dot(normal, toLight), 0.0) * atten);
    gl_FragColor = exp2(-vec4(light, 0.0));
}
#endif
"
                }
                SubProgram "gles " { Keywords { "POINT" }
"!!GLES
#define POINT 1

#ifdef VERTEX
attribute vec4 _glesVertex;
attribute vec3 _glesNormal;
uniform highp mat4 glstate_matrix_mvp;
uniform highp mat4 _Object2World;
uniform highp mat4 _WorldToCamera;
uniform highp vec4 _LightAsQuad;
varying highp vec4 clipPos;
varying highp vec3 ray;
void main() {
    gl_Position = glstate_matrix_mvp * _glesVertex;
    clipPos = gl_Position;
    // The view ray in camera space (z forward): through the volume's vertex, or given by the quad's corner.
    highp vec3 viewRay = (_WorldToCamera * (_Object2World * _glesVertex)).xyz;
    ray = mix(viewRay, _glesNormal, _LightAsQuad.x);
}
#endif
#ifdef FRAGMENT
uniform highp sampler2D _CameraDepthTexture;
uniform highp sampler2D _CameraNormalsTexture;
uniform highp vec4 _ProjectionParams;
uniform highp mat4 _CameraToWorld;
uniform highp vec4 _LightPos;
uniform highp vec4 _LightDir;
uniform highp vec4 _LightColor;
uniform highp mat4 _LightMatrix0;
varying highp vec4 clipPos;
varying highp vec3 ray;
// The attenuation curve over the squared distance in units of the range: 1 / (1 + 25 x), fading linearly
// to none from 0.64 to 1, none beyond.
highp float Attenuation(highp float x) {
    highp float a = 1.0 / (1.0 + 25.0 * x);
    if (x >= 0.64)
        a *= x > 1.0 ? 0.0 : 1.0 - (x - 0.64) / 0.36;
    return a;
}
void main() {
    highp vec2 uv = clipPos.xy / clipPos.w * 0.5 + 0.5;
    // The surface's camera-space position from the depth buffer: the eye distance along the ray.
    highp float z = texture2D(_CameraDepthTexture, uv).r * 2.0 - 1.0;
    highp float n = _ProjectionParams.y;
    highp float f = _ProjectionParams.z;
    highp float eye = 2.0 * n * f / (f + n - z * (f - n));
    highp vec3 world = (_CameraToWorld * vec4(ray * (eye / ray.z), 1.0)).xyz;
    highp vec3 normal = normalize(texture2D(_CameraNormalsTexture, uv).xyz * 2.0 - 1.0);
#ifdef DIRECTIONAL
    highp vec3 toLight = -_LightDir.xyz;
    highp float atten = 1.0;
#else
    highp vec3 d = _LightPos.xyz - world;
    highp vec3 toLight = normalize(d);
    highp float atten = Attenuation(dot(d, d) * _LightPos.w);
#endif
#ifdef SPOT
    // The cone: full light out to half its radius, fading to none at its rim; nothing behind the light.
    highp vec4 lc = _LightMatrix0 * vec4(world, 1.0);
    highp float rim = 2.0 * length(lc.xy / lc.w - vec2(0.5));
    atten *= dot(toLight, _LightDir.xyz) < 0.0 ? clamp((1.0 - rim) * 2.0, 0.0, 1.0) : 0.0;
#endif
    highp vec3 light = _LightColor.rgb * (max(dot(normal, toLight), 0.0) * atten);
    gl_FragColor = exp2(-vec4(light, 0.0));
}
#endif
"
                }
                SubProgram "gles3 " { Keywords { "POINT" }
"!!GLES3
#define POINT 1

#ifdef VERTEX
attribute vec4 _glesVertex;
attribute vec3 _glesNormal;
uniform highp mat4 glstate_matrix_mvp;
uniform highp mat4 _Object2World;
uniform highp mat4 _WorldToCamera;
uniform highp vec4 _LightAsQuad;
varying highp vec4 clipPos;
varying highp vec3 ray;
void main() {
    gl_Position = glstate_matrix_mvp * _glesVertex;
    clipPos = gl_Position;
    // The view ray in camera space (z forward): through the volume's vertex, or given by the quad's corner.
    highp vec3 viewRay = (_WorldToCamera * (_Object2World * _glesVertex)).xyz;
    ray = mix(viewRay, _glesNormal, _LightAsQuad.x);
}
#endif
#ifdef FRAGMENT
uniform highp sampler2D _CameraDepthTexture;
uniform highp sampler2D _CameraNormalsTexture;
uniform highp vec4 _ProjectionParams;
uniform highp mat4 _CameraToWorld;
uniform highp vec4 _LightPos;
uniform highp vec4 _LightDir;
uniform highp vec4 _LightColor;
uniform highp mat4 _LightMatrix0;
varying highp vec4 clipPos;
varying highp vec3 ray;
// The attenuation curve over the squared distance in units of the range: 1 / (1 + 25 x), fading linearly
// to none from 0.64 to 1, none beyond.
highp float Attenuation(highp float x) {
    highp float a = 1.0 / (1.0 + 25.0 * x);
    if (x >= 0.64)
        a *= x > 1.0 ? 0.0 : 1.0 - (x - 0.64) / 0.36;
    return a;
}
void main() {
    highp vec2 uv = clipPos.xy / clipPos.w * 0.5 + 0.5;
    // The surface's camera-space position from the depth buffer: the eye distance along the ray.
    highp float z = texture2D(_CameraDepthTexture, uv).r * 2.0 - 1.0;
    highp float n = _ProjectionParams.y;
    highp float f = _ProjectionParams.z;
    highp float eye = 2.0 * n * f / (f + n - z * (f - n));
    highp vec3 world = (_CameraToWorld * vec4(ray * (eye / ray.z), 1.0)).xyz;
    highp vec3 normal = normalize(texture2D(_CameraNormalsTexture, uv).xyz * 2.0 - 1.0);
#ifdef DIRECTIONAL
    highp vec3 toLight = -_LightDir.xyz;
    highp float atten = 1.0;
#else
    highp vec3 d = _LightPos.xyz - world;
    highp vec3 toLight = normalize(d);
    highp float atten = Attenuation(dot(d, d) * _LightPos.w);
#endif
#ifdef SPOT
    // The cone: full light out to half its radius, fading to none at its rim; nothing behind the light.
    highp vec4 lc = _LightMatrix0 * vec4(world, 1.0);
    highp float rim = 2.0 * length(lc.xy / lc.w - vec2(0.5));
    atten *= dot(toLight, _LightDir.xyz) < 0.0 ? clamp((1.0 - rim) * 2.0, 0.0, 1.0) : 0.0;
#endif
    highp vec3 light = _LightColor.rgb * (max(dot(normal, toLight), 0.0) * atten);
    gl_FragColor = exp2(-vec4(light, 0.0));
}
#endif
"
                }
                SubProgram "gles " { Keywords { "SPOT" }
"!!GLES
#define SPOT 1

#ifdef VERTEX
attribute vec4 _glesVertex;
attribute vec3 _glesNormal;
uniform highp mat4 glstate_matrix_mvp;
uniform highp mat4 _Object2World;
uniform highp mat4 _WorldToCamera;
uniform highp vec4 _LightAsQuad;
varying highp vec4 clipPos;
varying highp vec3 ray;
void main() {
    gl_Position = glstate_matrix_mvp * _glesVertex;
    clipPos = gl_Position;
    // The view ray in camera space (z forward): through the volume's vertex, or given by the quad's corner.
    highp vec3 viewRay = (_WorldToCamera * (_Object2World * _glesVertex)).xyz;
    ray = mix(viewRay, _glesNormal, _LightAsQuad.x);
}
#endif
#ifdef FRAGMENT
uniform highp sampler2D _CameraDepthTexture;
uniform highp sampler2D _CameraNormalsTexture;
uniform highp vec4 _ProjectionParams;
uniform highp mat4 _CameraToWorld;
uniform highp vec4 _LightPos;
uniform highp vec4 _LightDir;
uniform highp vec4 _LightColor;
uniform highp mat4 _LightMatrix0;
varying highp vec4 clipPos;
varying highp vec3 ray;
// The attenuation curve over the squared distance in units of the range: 1 / (1 + 25 x), fading linearly
// to none from 0.64 to 1, none beyond.
highp float Attenuation(highp float x) {
    highp float a = 1.0 / (1.0 + 25.0 * x);
    if (x >= 0.64)
        a *= x > 1.0 ? 0.0 : 1.0 - (x - 0.64) / 0.36;
    return a;
}
void main() {
    highp vec2 uv = clipPos.xy / clipPos.w * 0.5 + 0.5;
    // The surface's camera-space position from the depth buffer: the eye distance along the ray.
    highp float z = texture2D(_CameraDepthTexture, uv).r * 2.0 - 1.0;
    highp float n = _ProjectionParams.y;
    highp float f = _ProjectionParams.z;
    highp float eye = 2.0 * n * f / (f + n - z * (f - n));
    highp vec3 world = (_CameraToWorld * vec4(ray * (eye / ray.z), 1.0)).xyz;
    highp vec3 normal = normalize(texture2D(_CameraNormalsTexture, uv).xyz * 2.0 - 1.0);
#ifdef DIRECTIONAL
    highp vec3 toLight = -_LightDir.xyz;
    highp float atten = 1.0;
#else
    highp vec3 d = _LightPos.xyz - world;
    highp vec3 toLight = normalize(d);
    highp float atten = Attenuation(dot(d, d) * _LightPos.w);
#endif
#ifdef SPOT
    // The cone: full light out to half its radius, fading to none at its rim; nothing behind the light.
    highp vec4 lc = _LightMatrix0 * vec4(world, 1.0);
    highp float rim = 2.0 * length(lc.xy / lc.w - vec2(0.5));
    atten *= dot(toLight, _LightDir.xyz) < 0.0 ? clamp((1.0 - rim) * 2.0, 0.0, 1.0) : 0.0;
#endif
    highp vec3 light = _LightColor.rgb * (max(dot(normal, toLight), 0.0) * atten);
    gl_FragColor = exp2(-vec4(light, 0.0));
}
#endif
"
                }
                SubProgram "gles3 " { Keywords { "SPOT" }
"!!GLES3
#define SPOT 1

#ifdef VERTEX
attribute vec4 _glesVertex;
attribute vec3 _glesNormal;
uniform highp mat4 glstate_matrix_mvp;
uniform highp mat4 _Object2World;
uniform highp mat4 _WorldToCamera;
uniform highp vec4 _LightAsQuad;
varying highp vec4 clipPos;
varying highp vec3 ray;
void main() {
    gl_Position = glstate_matrix_mvp * _glesVertex;
    clipPos = gl_Position;
    // The view ray in camera space (z forward): through the volume's vertex, or given by the quad's corner.
    highp vec3 viewRay = (_WorldToCamera * (_Object2World * _glesVertex)).xyz;
    ray = mix(viewRay, _glesNormal, _LightAsQuad.x);
}
#endif
#ifdef FRAGMENT
uniform highp sampler2D _CameraDepthTexture;
uniform highp sampler2D _CameraNormalsTexture;
uniform highp vec4 _ProjectionParams;
uniform highp mat4 _CameraToWorld;
uniform highp vec4 _LightPos;
uniform highp vec4 _LightDir;
uniform highp vec4 _LightColor;
uniform highp mat4 _LightMatrix0;
varying highp vec4 clipPos;
varying highp vec3 ray;
// The attenuation curve over the squared distance in units of the range: 1 / (1 + 25 x), fading linearly
// to none from 0.64 to 1, none beyond.
highp float Attenuation(highp float x) {
    highp float a = 1.0 / (1.0 + 25.0 * x);
    if (x >= 0.64)
        a *= x > 1.0 ? 0.0 : 1.0 - (x - 0.64) / 0.36;
    return a;
}
void main() {
    highp vec2 uv = clipPos.xy / clipPos.w * 0.5 + 0.5;
    // The surface's camera-space position from the depth buffer: the eye distance along the ray.
    highp float z = texture2D(_CameraDepthTexture, uv).r * 2.0 - 1.0;
    highp float n = _ProjectionParams.y;
    highp float f = _ProjectionParams.z;
    highp float eye = 2.0 * n * f / (f + n - z * (f - n));
    highp vec3 world = (_CameraToWorld * vec4(ray * (eye / ray.z), 1.0)).xyz;
    highp vec3 normal = normalize(texture2D(_CameraNormalsTexture, uv).xyz * 2.0 - 1.0);
#ifdef DIRECTIONAL
    highp vec3 toLight = -_LightDir.xyz;
    highp float atten = 1.0;
#else
    highp vec3 d = _LightPos.xyz - world;
    highp vec3 toLight = normalize(d);
    highp float atten = Attenuation(dot(d, d) * _LightPos.w);
#endif
#ifdef SPOT
    // The cone: full light out to half its radius, fading to none at its rim; nothing behind the light.
    highp vec4 lc = _LightMatrix0 * vec4(world, 1.0);
    highp float rim = 2.0 * length(lc.xy / lc.w - vec2(0.5));
    atten *= dot(toLight, _LightDir.xyz) < 0.0 ? clamp((1.0 - rim) * 2.0, 0.0, 1.0) : 0.0;
#endif
    highp vec3 light = _LightColor.rgb * (max(dot(normal, toLight), 0.0) * atten);
    gl_FragColor = exp2(-vec4(light, 0.0));
}
#endif
"
                }
            }
            Program "fp" {
                SubProgram "gles " { Keywords { "DIRECTIONAL" }
"!!GLES
#define DIRECTIONAL 1

#ifdef VERTEX
attribute vec4 _glesVertex;
attribute vec3 _glesNormal;
uniform highp mat4 glstate_matrix_mvp;
uniform highp mat4 _Object2World;
uniform highp mat4 _WorldToCamera;
uniform highp vec4 _LightAsQuad;
varying highp vec4 clipPos;
varying highp vec3 ray;
void main() {
    gl_Position = glstate_matrix_mvp * _glesVertex;
    clipPos = gl_Position;
    // The view ray in camera space (z forward): through the volume's vertex, or given by the quad's corner.
    highp vec3 viewRay = (_WorldToCamera * (_Object2World * _glesVertex)).xyz;
    ray = mix(viewRay, _glesNormal, _LightAsQuad.x);
}
#endif
#ifdef FRAGMENT
uniform highp sampler2D _CameraDepthTexture;
uniform highp sampler2D _CameraNormalsTexture;
uniform highp vec4 _ProjectionParams;
uniform highp mat4 _CameraToWorld;
uniform highp vec4 _LightPos;
uniform highp vec4 _LightDir;
uniform highp vec4 _LightColor;
uniform highp mat4 _LightMatrix0;
varying highp vec4 clipPos;
varying highp vec3 ray;
// The attenuation curve over the squared distance in units of the range: 1 / (1 + 25 x), fading linearly
// to none from 0.64 to 1, none beyond.
highp float Attenuation(highp float x) {
    highp float a = 1.0 / (1.0 + 25.0 * x);
    if (x >= 0.64)
        a *= x > 1.0 ? 0.0 : 1.0 - (x - 0.64) / 0.36;
    return a;
}
void main() {
    highp vec2 uv = clipPos.xy / clipPos.w * 0.5 + 0.5;
    // The surface's camera-space position from the depth buffer: the eye distance along the ray.
    highp float z = texture2D(_CameraDepthTexture, uv).r * 2.0 - 1.0;
    highp float n = _ProjectionParams.y;
    highp float f = _ProjectionParams.z;
    highp float eye = 2.0 * n * f / (f + n - z * (f - n));
    highp vec3 world = (_CameraToWorld * vec4(ray * (eye / ray.z), 1.0)).xyz;
    highp vec3 normal = normalize(texture2D(_CameraNormalsTexture, uv).xyz * 2.0 - 1.0);
#ifdef DIRECTIONAL
    highp vec3 toLight = -_LightDir.xyz;
    highp float atten = 1.0;
#else
    highp vec3 d = _LightPos.xyz - world;
    highp vec3 toLight = normalize(d);
    highp float atten = Attenuation(dot(d, d) * _LightPos.w);
#endif
#ifdef SPOT
    // The cone: full light out to half its radius, fading to none at its rim; nothing behind the light.
    highp vec4 lc = _LightMatrix0 * vec4(world, 1.0);
    highp float rim = 2.0 * length(lc.xy / lc.w - vec2(0.5));
    atten *= dot(toLight, _LightDir.xyz) < 0.0 ? clamp((1.0 - rim) * 2.0, 0.0, 1.0) : 0.0;
#endif
    highp vec3 light = _LightColor.rgb * (max(dot(normal, toLight), 0.0) * atten);
    gl_FragColor = exp2(-vec4(light, 0.0));
}
#endif
"
                }
                SubProgram "gles3 " { Keywords { "DIRECTIONAL" }
"!!GLES3
#define DIRECTIONAL 1

#ifdef VERTEX
attribute vec4 _glesVertex;
attribute vec3 _glesNormal;
uniform highp mat4 glstate_matrix_mvp;
uniform highp mat4 _Object2World;
uniform highp mat4 _WorldToCamera;
uniform highp vec4 _LightAsQuad;
varying highp vec4 clipPos;
varying highp vec3 ray;
void main() {
    gl_Position = glstate_matrix_mvp * _glesVertex;
    clipPos = gl_Position;
    // The view ray in camera space (z forward): through the volume's vertex, or given by the quad's corner.
    highp vec3 viewRay = (_WorldToCamera * (_Object2World * _glesVertex)).xyz;
    ray = mix(viewRay, _glesNormal, _LightAsQuad.x);
}
#endif
#ifdef FRAGMENT
uniform highp sampler2D _CameraDepthTexture;
uniform highp sampler2D _CameraNormalsTexture;
uniform highp vec4 _ProjectionParams;
uniform highp mat4 _CameraToWorld;
uniform highp vec4 _LightPos;
uniform highp vec4 _LightDir;
uniform highp vec4 _LightColor;
uniform highp mat4 _LightMatrix0;
varying highp vec4 clipPos;
varying highp vec3 ray;
// The attenuation curve over the squared distance in units of the range: 1 / (1 + 25 x), fading linearly
// to none from 0.64 to 1, none beyond.
highp float Attenuation(highp float x) {
    highp float a = 1.0 / (1.0 + 25.0 * x);
    if (x >= 0.64)
        a *= x > 1.0 ? 0.0 : 1.0 - (x - 0.64) / 0.36;
    return a;
}
void main() {
    highp vec2 uv = clipPos.xy / clipPos.w * 0.5 + 0.5;
    // The surface's camera-space position from the depth buffer: the eye distance along the ray.
    highp float z = texture2D(_CameraDepthTexture, uv).r * 2.0 - 1.0;
    highp float n = _ProjectionParams.y;
    highp float f = _ProjectionParams.z;
    highp float eye = 2.0 * n * f / (f + n - z * (f - n));
    highp vec3 world = (_CameraToWorld * vec4(ray * (eye / ray.z), 1.0)).xyz;
    highp vec3 normal = normalize(texture2D(_CameraNormalsTexture, uv).xyz * 2.0 - 1.0);
#ifdef DIRECTIONAL
    highp vec3 toLight = -_LightDir.xyz;
    highp float atten = 1.0;
#else
    highp vec3 d = _LightPos.xyz - world;
    highp vec3 toLight = normalize(d);
    highp float atten = Attenuation(dot(d, d) * _LightPos.w);
#endif
#ifdef SPOT
    // The cone: full light out to half its radius, fading to none at its rim; nothing behind the light.
    highp vec4 lc = _LightMatrix0 * vec4(world, 1.0);
    highp float rim = 2.0 * length(lc.xy / lc.w - vec2(0.5));
    atten *= dot(toLight, _LightDir.xyz) < 0.0 ? clamp((1.0 - rim) * 2.0, 0.0, 1.0) : 0.0;
#endif
    highp vec3 light = _LightColor.rgb * (max(dot(normal, toLight), 0.0) * atten);
    gl_FragColor = exp2(-vec4(light, 0.0));
}
#endif
"
                }
                SubProgram "gles " { Keywords { "POINT" }
"!!GLES
#define POINT 1

#ifdef VERTEX
attribute vec4 _glesVertex;
attribute vec3 _glesNormal;
uniform highp mat4 glstate_matrix_mvp;
uniform highp mat4 _Object2World;
uniform highp mat4 _WorldToCamera;
uniform highp vec4 _LightAsQuad;
varying highp vec4 clipPos;
varying highp vec3 ray;
void main() {
    gl_Position = glstate_matrix_mvp * _glesVertex;
    clipPos = gl_Position;
    // The view ray in camera space (z forward): through the volume's vertex, or given by the quad's corner.
    highp vec3 viewRay = (_WorldToCamera * (_Object2World * _glesVertex)).xyz;
    ray = mix(viewRay, _glesNormal, _LightAsQuad.x);
}
#endif
#ifdef FRAGMENT
uniform highp sampler2D _CameraDepthTexture;
uniform highp sampler2D _CameraNormalsTexture;
uniform highp vec4 _ProjectionParams;
uniform highp mat4 _CameraToWorld;
uniform highp vec4 _LightPos;
uniform highp vec4 _LightDir;
uniform highp vec4 _LightColor;
uniform highp mat4 _LightMatrix0;
varying highp vec4 clipPos;
varying highp vec3 ray;
// The attenuation curve over the squared distance in units of the range: 1 / (1 + 25 x), fading linearly
// to none from 0.64 to 1, none beyond.
highp float Attenuation(highp float x) {
    highp float a = 1.0 / (1.0 + 25.0 * x);
    if (x >= 0.64)
        a *= x > 1.0 ? 0.0 : 1.0 - (x - 0.64) / 0.36;
    return a;
}
void main() {
    highp vec2 uv = clipPos.xy / clipPos.w * 0.5 + 0.5;
    // The surface's camera-space position from the depth buffer: the eye distance along the ray.
    highp float z = texture2D(_CameraDepthTexture, uv).r * 2.0 - 1.0;
    highp float n = _ProjectionParams.y;
    highp float f = _ProjectionParams.z;
    highp float eye = 2.0 * n * f / (f + n - z * (f - n));
    highp vec3 world = (_CameraToWorld * vec4(ray * (eye / ray.z), 1.0)).xyz;
    highp vec3 normal = normalize(texture2D(_CameraNormalsTexture, uv).xyz * 2.0 - 1.0);
#ifdef DIRECTIONAL
    highp vec3 toLight = -_LightDir.xyz;
    highp float atten = 1.0;
#else
    highp vec3 d = _LightPos.xyz - world;
    highp vec3 toLight = normalize(d);
    highp float atten = Attenuation(dot(d, d) * _LightPos.w);
#endif
#ifdef SPOT
    // The cone: full light out to half its radius, fading to none at its rim; nothing behind the light.
    highp vec4 lc = _LightMatrix0 * vec4(world, 1.0);
    highp float rim = 2.0 * length(lc.xy / lc.w - vec2(0.5));
    atten *= dot(toLight, _LightDir.xyz) < 0.0 ? clamp((1.0 - rim) * 2.0, 0.0, 1.0) : 0.0;
#endif
    highp vec3 light = _LightColor.rgb * (max(dot(normal, toLight), 0.0) * atten);
    gl_FragColor = exp2(-vec4(light, 0.0));
}
#endif
"
                }
                SubProgram "gles3 " { Keywords { "POINT" }
"!!GLES3
#define POINT 1

#ifdef VERTEX
attribute vec4 _glesVertex;
attribute vec3 _glesNormal;
uniform highp mat4 glstate_matrix_mvp;
uniform highp mat4 _Object2World;
uniform highp mat4 _WorldToCamera;
uniform highp vec4 _LightAsQuad;
varying highp vec4 clipPos;
varying highp vec3 ray;
void main() {
    gl_Position = glstate_matrix_mvp * _glesVertex;
    clipPos = gl_Position;
    // The view ray in camera space (z forward): through the volume's vertex, or given by the quad's corner.
    highp vec3 viewRay = (_WorldToCamera * (_Object2World * _glesVertex)).xyz;
    ray = mix(viewRay, _glesNormal, _LightAsQuad.x);
}
#endif
#ifdef FRAGMENT
uniform highp sampler2D _CameraDepthTexture;
uniform highp sampler2D _CameraNormalsTexture;
uniform highp vec4 _ProjectionParams;
uniform highp mat4 _CameraToWorld;
uniform highp vec4 _LightPos;
uniform highp vec4 _LightDir;
uniform highp vec4 _LightColor;
uniform highp mat4 _LightMatrix0;
varying highp vec4 clipPos;
varying highp vec3 ray;
// The attenuation curve over the squared distance in units of the range: 1 / (1 + 25 x), fading linearly
// to none from 0.64 to 1, none beyond.
highp float Attenuation(highp float x) {
    highp float a = 1.0 / (1.0 + 25.0 * x);
    if (x >= 0.64)
        a *= x > 1.0 ? 0.0 : 1.0 - (x - 0.64) / 0.36;
    return a;
}
void main() {
    highp vec2 uv = clipPos.xy / clipPos.w * 0.5 + 0.5;
    // The surface's camera-space position from the depth buffer: the eye distance along the ray.
    highp float z = texture2D(_CameraDepthTexture, uv).r * 2.0 - 1.0;
    highp float n = _ProjectionParams.y;
    highp float f = _ProjectionParams.z;
    highp float eye = 2.0 * n * f / (f + n - z * (f - n));
    highp vec3 world = (_CameraToWorld * vec4(ray * (eye / ray.z), 1.0)).xyz;
    highp vec3 normal = normalize(texture2D(_CameraNormalsTexture, uv).xyz * 2.0 - 1.0);
#ifdef DIRECTIONAL
    highp vec3 toLight = -_LightDir.xyz;
    highp float atten = 1.0;
#else
    highp vec3 d = _LightPos.xyz - world;
    highp vec3 toLight = normalize(d);
    highp float atten = Attenuation(dot(d, d) * _LightPos.w);
#endif
#ifdef SPOT
    // The cone: full light out to half its radius, fading to none at its rim; nothing behind the light.
    highp vec4 lc = _LightMatrix0 * vec4(world, 1.0);
    highp float rim = 2.0 * length(lc.xy / lc.w - vec2(0.5));
    atten *= dot(toLight, _LightDir.xyz) < 0.0 ? clamp((1.0 - rim) * 2.0, 0.0, 1.0) : 0.0;
#endif
    highp vec3 light = _LightColor.rgb * (max(dot(normal, toLight), 0.0) * atten);
    gl_FragColor = exp2(-vec4(light, 0.0));
}
#endif
"
                }
                SubProgram "gles " { Keywords { "SPOT" }
"!!GLES
#define SPOT 1

#ifdef VERTEX
attribute vec4 _glesVertex;
attribute vec3 _glesNormal;
uniform highp mat4 glstate_matrix_mvp;
uniform highp mat4 _Object2World;
uniform highp mat4 _WorldToCamera;
uniform highp vec4 _LightAsQuad;
varying highp vec4 clipPos;
varying highp vec3 ray;
void main() {
    gl_Position = glstate_matrix_mvp * _glesVertex;
    clipPos = gl_Position;
    // The view ray in camera space (z forward): through the volume's vertex, or given by the quad's corner.
    highp vec3 viewRay = (_WorldToCamera * (_Object2World * _glesVertex)).xyz;
    ray = mix(viewRay, _glesNormal, _LightAsQuad.x);
}
#endif
#ifdef FRAGMENT
uniform highp sampler2D _CameraDepthTexture;
uniform highp sampler2D _CameraNormalsTexture;
uniform highp vec4 _ProjectionParams;
uniform highp mat4 _CameraToWorld;
uniform highp vec4 _LightPos;
uniform highp vec4 _LightDir;
uniform highp vec4 _LightColor;
uniform highp mat4 _LightMatrix0;
varying highp vec4 clipPos;
varying highp vec3 ray;
// The attenuation curve over the squared distance in units of the range: 1 / (1 + 25 x), fading linearly
// to none from 0.64 to 1, none beyond.
highp float Attenuation(highp float x) {
    highp float a = 1.0 / (1.0 + 25.0 * x);
    if (x >= 0.64)
        a *= x > 1.0 ? 0.0 : 1.0 - (x - 0.64) / 0.36;
    return a;
}
void main() {
    highp vec2 uv = clipPos.xy / clipPos.w * 0.5 + 0.5;
    // The surface's camera-space position from the depth buffer: the eye distance along the ray.
    highp float z = texture2D(_CameraDepthTexture, uv).r * 2.0 - 1.0;
    highp float n = _ProjectionParams.y;
    highp float f = _ProjectionParams.z;
    highp float eye = 2.0 * n * f / (f + n - z * (f - n));
    highp vec3 world = (_CameraToWorld * vec4(ray * (eye / ray.z), 1.0)).xyz;
    highp vec3 normal = normalize(texture2D(_CameraNormalsTexture, uv).xyz * 2.0 - 1.0);
#ifdef DIRECTIONAL
    highp vec3 toLight = -_LightDir.xyz;
    highp float atten = 1.0;
#else
    highp vec3 d = _LightPos.xyz - world;
    highp vec3 toLight = normalize(d);
    highp float atten = Attenuation(dot(d, d) * _LightPos.w);
#endif
#ifdef SPOT
    // The cone: full light out to half its radius, fading to none at its rim; nothing behind the light.
    highp vec4 lc = _LightMatrix0 * vec4(world, 1.0);
    highp float rim = 2.0 * length(lc.xy / lc.w - vec2(0.5));
    atten *= dot(toLight, _LightDir.xyz) < 0.0 ? clamp((1.0 - rim) * 2.0, 0.0, 1.0) : 0.0;
#endif
    highp vec3 light = _LightColor.rgb * (max(dot(normal, toLight), 0.0) * atten);
    gl_FragColor = exp2(-vec4(light, 0.0));
}
#endif
"
                }
                SubProgram "gles3 " { Keywords { "SPOT" }
"!!GLES3
#define SPOT 1

#ifdef VERTEX
attribute vec4 _glesVertex;
attribute vec3 _glesNormal;
uniform highp mat4 glstate_matrix_mvp;
uniform highp mat4 _Object2World;
uniform highp mat4 _WorldToCamera;
uniform highp vec4 _LightAsQuad;
varying highp vec4 clipPos;
varying highp vec3 ray;
void main() {
    gl_Position = glstate_matrix_mvp * _glesVertex;
    clipPos = gl_Position;
    // The view ray in camera space (z forward): through the volume's vertex, or given by the quad's corner.
    highp vec3 viewRay = (_WorldToCamera * (_Object2World * _glesVertex)).xyz;
    ray = mix(viewRay, _glesNormal, _LightAsQuad.x);
}
#endif
#ifdef FRAGMENT
uniform highp sampler2D _CameraDepthTexture;
uniform highp sampler2D _CameraNormalsTexture;
uniform highp vec4 _ProjectionParams;
uniform highp mat4 _CameraToWorld;
uniform highp vec4 _LightPos;
uniform highp vec4 _LightDir;
uniform highp vec4 _LightColor;
uniform highp mat4 _LightMatrix0;
varying highp vec4 clipPos;
varying highp vec3 ray;
// The attenuation curve over the squared distance in units of the range: 1 / (1 + 25 x), fading linearly
// to none from 0.64 to 1, none beyond.
highp float Attenuation(highp float x) {
    highp float a = 1.0 / (1.0 + 25.0 * x);
    if (x >= 0.64)
        a *= x > 1.0 ? 0.0 : 1.0 - (x - 0.64) / 0.36;
    return a;
}
void main() {
    highp vec2 uv = clipPos.xy / clipPos.w * 0.5 + 0.5;
    // The surface's camera-space position from the depth buffer: the eye distance along the ray.
    highp float z = texture2D(_CameraDepthTexture, uv).r * 2.0 - 1.0;
    highp float n = _ProjectionParams.y;
    highp float f = _ProjectionParams.z;
    highp float eye = 2.0 * n * f / (f + n - z * (f - n));
    highp vec3 world = (_CameraToWorld * vec4(ray * (eye / ray.z), 1.0)).xyz;
    highp vec3 normal = normalize(texture2D(_CameraNormalsTexture, uv).xyz * 2.0 - 1.0);
#ifdef DIRECTIONAL
    highp vec3 toLight = -_LightDir.xyz;
    highp float atten = 1.0;
#else
    highp vec3 d = _LightPos.xyz - world;
    highp vec3 toLight = normalize(d);
    highp float atten = Attenuation(dot(d, d) * _LightPos.w);
#endif
#ifdef SPOT
    // The cone: full light out to half its radius, fading to none at its rim; nothing behind the light.
    highp vec4 lc = _LightMatrix0 * vec4(world, 1.0);
    highp float rim = 2.0 * length(lc.xy / lc.w - vec2(0.5));
    atten *= dot(toLight, _LightDir.xyz) < 0.0 ? clamp((1.0 - rim) * 2.0, 0.0, 1.0) : 0.0;
#endif
    highp vec3 light = _LightColor.rgb * (max(dot(normal, toLight), 0.0) * atten);
    gl_FragColor = exp2(-vec4(light, 0.0));
}
#endif
"
                }
            }
        }
        Pass {
            ZWrite Off
            Blend One One
            Fog { Mode Off }
            Program "vp" {
                SubProgram "gles " { Keywords { "DIRECTIONAL" }
"!!GLES
#define DIRECTIONAL 1

#ifdef VERTEX
attribute vec4 _glesVertex;
attribute vec3 _glesNormal;
uniform highp mat4 glstate_matrix_mvp;
uniform highp mat4 _Object2World;
uniform highp mat4 _WorldToCamera;
uniform highp vec4 _LightAsQuad;
varying highp vec4 clipPos;
varying highp vec3 ray;
void main() {
    gl_Position = glstate_matrix_mvp * _glesVertex;
    clipPos = gl_Position;
    // The view ray in camera space (z forward): through the volume's vertex, or given by the quad's corner.
    highp vec3 viewRay = (_WorldToCamera * (_Object2World * _glesVertex)).xyz;
    ray = mix(viewRay, _glesNormal, _LightAsQuad.x);
}
#endif
#ifdef FRAGMENT
uniform highp sampler2D _CameraDepthTexture;
uniform highp sampler2D _CameraNormalsTexture;
uniform highp vec4 _ProjectionParams;
uniform highp mat4 _CameraToWorld;
uniform highp vec4 _LightPos;
uniform highp vec4 _LightDir;
uniform highp vec4 _LightColor;
uniform highp mat4 _LightMatrix0;
varying highp vec4 clipPos;
varying highp vec3 ray;
// The attenuation curve over the squared distance in units of the range: 1 / (1 + 25 x), fading linearly
// to none from 0.64 to 1, none beyond.
highp float Attenuation(highp float x) {
    highp float a = 1.0 / (1.0 + 25.0 * x);
    if (x >= 0.64)
        a *= x > 1.0 ? 0.0 : 1.0 - (x - 0.64) / 0.36;
    return a;
}
void main() {
    highp vec2 uv = clipPos.xy / clipPos.w * 0.5 + 0.5;
    // The surface's camera-space position from the depth buffer: the eye distance along the ray.
    highp float z = texture2D(_CameraDepthTexture, uv).r * 2.0 - 1.0;
    highp float n = _ProjectionParams.y;
    highp float f = _ProjectionParams.z;
    highp float eye = 2.0 * n * f / (f + n - z * (f - n));
    highp vec3 world = (_CameraToWorld * vec4(ray * (eye / ray.z), 1.0)).xyz;
    highp vec3 normal = normalize(texture2D(_CameraNormalsTexture, uv).xyz * 2.0 - 1.0);
#ifdef DIRECTIONAL
    highp vec3 toLight = -_LightDir.xyz;
    highp float atten = 1.0;
#else
    highp vec3 d = _LightPos.xyz - world;
    highp vec3 toLight = normalize(d);
    highp float atten = Attenuation(dot(d, d) * _LightPos.w);
#endif
#ifdef SPOT
    // The cone: full light out to half its radius, fading to none at its rim; nothing behind the light.
    highp vec4 lc = _LightMatrix0 * vec4(world, 1.0);
    highp float rim = 2.0 * length(lc.xy / lc.w - vec2(0.5));
    atten *= dot(toLight, _LightDir.xyz) < 0.0 ? clamp((1.0 - rim) * 2.0, 0.0, 1.0) : 0.0;
#endif
    highp vec3 light = _LightColor.rgb * (max(dot(normal, toLight), 0.0) * atten);
    gl_FragColor = vec4(light, 0.0);
}
#endif
"
                }
                SubProgram "gles3 " { Keywords { "DIRECTIONAL" }
"!!GLES3
#define DIRECTIONAL 1

#ifdef VERTEX
attribute vec4 _glesVertex;
attribute vec3 _glesNormal;
uniform highp mat4 glstate_matrix_mvp;
uniform highp mat4 _Object2World;
uniform highp mat4 _WorldToCamera;
uniform highp vec4 _LightAsQuad;
varying highp vec4 clipPos;
varying highp vec3 ray;
void main() {
    gl_Position = glstate_matrix_mvp * _glesVertex;
    clipPos = gl_Position;
    // The view ray in camera space (z forward): through the volume's vertex, or given by the quad's corner.
    highp vec3 viewRay = (_WorldToCamera * (_Object2World * _glesVertex)).xyz;
    ray = mix(viewRay, _glesNormal, _LightAsQuad.x);
}
#endif
#ifdef FRAGMENT
uniform highp sampler2D _CameraDepthTexture;
uniform highp sampler2D _CameraNormalsTexture;
uniform highp vec4 _ProjectionParams;
uniform highp mat4 _CameraToWorld;
uniform highp vec4 _LightPos;
uniform highp vec4 _LightDir;
uniform highp vec4 _LightColor;
uniform highp mat4 _LightMatrix0;
varying highp vec4 clipPos;
varying highp vec3 ray;
// The attenuation curve over the squared distance in units of the range: 1 / (1 + 25 x), fading linearly
// to none from 0.64 to 1, none beyond.
highp float Attenuation(highp float x) {
    highp float a = 1.0 / (1.0 + 25.0 * x);
    if (x >= 0.64)
        a *= x > 1.0 ? 0.0 : 1.0 - (x - 0.64) / 0.36;
    return a;
}
void main() {
    highp vec2 uv = clipPos.xy / clipPos.w * 0.5 + 0.5;
    // The surface's camera-space position from the depth buffer: the eye distance along the ray.
    highp float z = texture2D(_CameraDepthTexture, uv).r * 2.0 - 1.0;
    highp float n = _ProjectionParams.y;
    highp float f = _ProjectionParams.z;
    highp float eye = 2.0 * n * f / (f + n - z * (f - n));
    highp vec3 world = (_CameraToWorld * vec4(ray * (eye / ray.z), 1.0)).xyz;
    highp vec3 normal = normalize(texture2D(_CameraNormalsTexture, uv).xyz * 2.0 - 1.0);
#ifdef DIRECTIONAL
    highp vec3 toLight = -_LightDir.xyz;
    highp float atten = 1.0;
#else
    highp vec3 d = _LightPos.xyz - world;
    highp vec3 toLight = normalize(d);
    highp float atten = Attenuation(dot(d, d) * _LightPos.w);
#endif
#ifdef SPOT
    // The cone: full light out to half its radius, fading to none at its rim; nothing behind the light.
    highp vec4 lc = _LightMatrix0 * vec4(world, 1.0);
    highp float rim = 2.0 * length(lc.xy / lc.w - vec2(0.5));
    atten *= dot(toLight, _LightDir.xyz) < 0.0 ? clamp((1.0 - rim) * 2.0, 0.0, 1.0) : 0.0;
#endif
    highp vec3 light = _LightColor.rgb * (max(dot(normal, toLight), 0.0) * atten);
    gl_FragColor = vec4(light, 0.0);
}
#endif
"
                }
                SubProgram "gles " { Keywords { "POINT" }
"!!GLES
#define POINT 1

#ifdef VERTEX
attribute vec4 _glesVertex;
attribute vec3 _glesNormal;
uniform highp mat4 glstate_matrix_mvp;
uniform highp mat4 _Object2World;
uniform highp mat4 _WorldToCamera;
uniform highp vec4 _LightAsQuad;
varying highp vec4 clipPos;
varying highp vec3 ray;
void main() {
    gl_Position = glstate_matrix_mvp * _glesVertex;
    clipPos = gl_Position;
    // The view ray in camera space (z forward): through the volume's vertex, or given by the quad's corner.
    highp vec3 viewRay = (_WorldToCamera * (_Object2World * _glesVertex)).xyz;
    ray = mix(viewRay, _glesNormal, _LightAsQuad.x);
}
#endif
#ifdef FRAGMENT
uniform highp sampler2D _CameraDepthTexture;
uniform highp sampler2D _CameraNormalsTexture;
uniform highp vec4 _ProjectionParams;
uniform highp mat4 _CameraToWorld;
uniform highp vec4 _LightPos;
uniform highp vec4 _LightDir;
uniform highp vec4 _LightColor;
uniform highp mat4 _LightMatrix0;
varying highp vec4 clipPos;
varying highp vec3 ray;
// The attenuation curve over the squared distance in units of the range: 1 / (1 + 25 x), fading linearly
// to none from 0.64 to 1, none beyond.
highp float Attenuation(highp float x) {
    highp float a = 1.0 / (1.0 + 25.0 * x);
    if (x >= 0.64)
        a *= x > 1.0 ? 0.0 : 1.0 - (x - 0.64) / 0.36;
    return a;
}
void main() {
    highp vec2 uv = clipPos.xy / clipPos.w * 0.5 + 0.5;
    // The surface's camera-space position from the depth buffer: the eye distance along the ray.
    highp float z = texture2D(_CameraDepthTexture, uv).r * 2.0 - 1.0;
    highp float n = _ProjectionParams.y;
    highp float f = _ProjectionParams.z;
    highp float eye = 2.0 * n * f / (f + n - z * (f - n));
    highp vec3 world = (_CameraToWorld * vec4(ray * (eye / ray.z), 1.0)).xyz;
    highp vec3 normal = normalize(texture2D(_CameraNormalsTexture, uv).xyz * 2.0 - 1.0);
#ifdef DIRECTIONAL
    highp vec3 toLight = -_LightDir.xyz;
    highp float atten = 1.0;
#else
    highp vec3 d = _LightPos.xyz - world;
    highp vec3 toLight = normalize(d);
    highp float atten = Attenuation(dot(d, d) * _LightPos.w);
#endif
#ifdef SPOT
    // The cone: full light out to half its radius, fading to none at its rim; nothing behind the light.
    highp vec4 lc = _LightMatrix0 * vec4(world, 1.0);
    highp float rim = 2.0 * length(lc.xy / lc.w - vec2(0.5));
    atten *= dot(toLight, _LightDir.xyz) < 0.0 ? clamp((1.0 - rim) * 2.0, 0.0, 1.0) : 0.0;
#endif
    highp vec3 light = _LightColor.rgb * (max(dot(normal, toLight), 0.0) * atten);
    gl_FragColor = vec4(light, 0.0);
}
#endif
"
                }
                SubProgram "gles3 " { Keywords { "POINT" }
"!!GLES3
#define POINT 1

#ifdef VERTEX
attribute vec4 _glesVertex;
attribute vec3 _glesNormal;
uniform highp mat4 glstate_matrix_mvp;
uniform highp mat4 _Object2World;
uniform highp mat4 _WorldToCamera;
uniform highp vec4 _LightAsQuad;
varying highp vec4 clipPos;
varying highp vec3 ray;
void main() {
    gl_Position = glstate_matrix_mvp * _glesVertex;
    clipPos = gl_Position;
    // The view ray in camera space (z forward): through the volume's vertex, or given by the quad's corner.
    highp vec3 viewRay = (_WorldToCamera * (_Object2World * _glesVertex)).xyz;
    ray = mix(viewRay, _glesNormal, _LightAsQuad.x);
}
#endif
#ifdef FRAGMENT
uniform highp sampler2D _CameraDepthTexture;
uniform highp sampler2D _CameraNormalsTexture;
uniform highp vec4 _ProjectionParams;
uniform highp mat4 _CameraToWorld;
uniform highp vec4 _LightPos;
uniform highp vec4 _LightDir;
uniform highp vec4 _LightColor;
uniform highp mat4 _LightMatrix0;
varying highp vec4 clipPos;
varying highp vec3 ray;
// The attenuation curve over the squared distance in units of the range: 1 / (1 + 25 x), fading linearly
// to none from 0.64 to 1, none beyond.
highp float Attenuation(highp float x) {
    highp float a = 1.0 / (1.0 + 25.0 * x);
    if (x >= 0.64)
        a *= x > 1.0 ? 0.0 : 1.0 - (x - 0.64) / 0.36;
    return a;
}
void main() {
    highp vec2 uv = clipPos.xy / clipPos.w * 0.5 + 0.5;
    // The surface's camera-space position from the depth buffer: the eye distance along the ray.
    highp float z = texture2D(_CameraDepthTexture, uv).r * 2.0 - 1.0;
    highp float n = _ProjectionParams.y;
    highp float f = _ProjectionParams.z;
    highp float eye = 2.0 * n * f / (f + n - z * (f - n));
    highp vec3 world = (_CameraToWorld * vec4(ray * (eye / ray.z), 1.0)).xyz;
    highp vec3 normal = normalize(texture2D(_CameraNormalsTexture, uv).xyz * 2.0 - 1.0);
#ifdef DIRECTIONAL
    highp vec3 toLight = -_LightDir.xyz;
    highp float atten = 1.0;
#else
    highp vec3 d = _LightPos.xyz - world;
    highp vec3 toLight = normalize(d);
    highp float atten = Attenuation(dot(d, d) * _LightPos.w);
#endif
#ifdef SPOT
    // The cone: full light out to half its radius, fading to none at its rim; nothing behind the light.
    highp vec4 lc = _LightMatrix0 * vec4(world, 1.0);
    highp float rim = 2.0 * length(lc.xy / lc.w - vec2(0.5));
    atten *= dot(toLight, _LightDir.xyz) < 0.0 ? clamp((1.0 - rim) * 2.0, 0.0, 1.0) : 0.0;
#endif
    highp vec3 light = _LightColor.rgb * (max(dot(normal, toLight), 0.0) * atten);
    gl_FragColor = vec4(light, 0.0);
}
#endif
"
                }
                SubProgram "gles " { Keywords { "SPOT" }
"!!GLES
#define SPOT 1

#ifdef VERTEX
attribute vec4 _glesVertex;
attribute vec3 _glesNormal;
uniform highp mat4 glstate_matrix_mvp;
uniform highp mat4 _Object2World;
uniform highp mat4 _WorldToCamera;
uniform highp vec4 _LightAsQuad;
varying highp vec4 clipPos;
varying highp vec3 ray;
void main() {
    gl_Position = glstate_matrix_mvp * _glesVertex;
    clipPos = gl_Position;
    // The view ray in camera space (z forward): through the volume's vertex, or given by the quad's corner.
    highp vec3 viewRay = (_WorldToCamera * (_Object2World * _glesVertex)).xyz;
    ray = mix(viewRay, _glesNormal, _LightAsQuad.x);
}
#endif
#ifdef FRAGMENT
uniform highp sampler2D _CameraDepthTexture;
uniform highp sampler2D _CameraNormalsTexture;
uniform highp vec4 _ProjectionParams;
uniform highp mat4 _CameraToWorld;
uniform highp vec4 _LightPos;
uniform highp vec4 _LightDir;
uniform highp vec4 _LightColor;
uniform highp mat4 _LightMatrix0;
varying highp vec4 clipPos;
varying highp vec3 ray;
// The attenuation curve over the squared distance in units of the range: 1 / (1 + 25 x), fading linearly
// to none from 0.64 to 1, none beyond.
highp float Attenuation(highp float x) {
    highp float a = 1.0 / (1.0 + 25.0 * x);
    if (x >= 0.64)
        a *= x > 1.0 ? 0.0 : 1.0 - (x - 0.64) / 0.36;
    return a;
}
void main() {
    highp vec2 uv = clipPos.xy / clipPos.w * 0.5 + 0.5;
    // The surface's camera-space position from the depth buffer: the eye distance along the ray.
    highp float z = texture2D(_CameraDepthTexture, uv).r * 2.0 - 1.0;
    highp float n = _ProjectionParams.y;
    highp float f = _ProjectionParams.z;
    highp float eye = 2.0 * n * f / (f + n - z * (f - n));
    highp vec3 world = (_CameraToWorld * vec4(ray * (eye / ray.z), 1.0)).xyz;
    highp vec3 normal = normalize(texture2D(_CameraNormalsTexture, uv).xyz * 2.0 - 1.0);
#ifdef DIRECTIONAL
    highp vec3 toLight = -_LightDir.xyz;
    highp float atten = 1.0;
#else
    highp vec3 d = _LightPos.xyz - world;
    highp vec3 toLight = normalize(d);
    highp float atten = Attenuation(dot(d, d) * _LightPos.w);
#endif
#ifdef SPOT
    // The cone: full light out to half its radius, fading to none at its rim; nothing behind the light.
    highp vec4 lc = _LightMatrix0 * vec4(world, 1.0);
    highp float rim = 2.0 * length(lc.xy / lc.w - vec2(0.5));
    atten *= dot(toLight, _LightDir.xyz) < 0.0 ? clamp((1.0 - rim) * 2.0, 0.0, 1.0) : 0.0;
#endif
    highp vec3 light = _LightColor.rgb * (max(dot(normal, toLight), 0.0) * atten);
    gl_FragColor = vec4(light, 0.0);
}
#endif
"
                }
                SubProgram "gles3 " { Keywords { "SPOT" }
"!!GLES3
#define SPOT 1

#ifdef VERTEX
attribute vec4 _glesVertex;
attribute vec3 _glesNormal;
uniform highp mat4 glstate_matrix_mvp;
uniform highp mat4 _Object2World;
uniform highp mat4 _WorldToCamera;
uniform highp vec4 _LightAsQuad;
varying highp vec4 clipPos;
varying highp vec3 ray;
void main() {
    gl_Position = glstate_matrix_mvp * _glesVertex;
    clipPos = gl_Position;
    // The view ray in camera space (z forward): through the volume's vertex, or given by the quad's corner.
    highp vec3 viewRay = (_WorldToCamera * (_Object2World * _glesVertex)).xyz;
    ray = mix(viewRay, _glesNormal, _LightAsQuad.x);
}
#endif
#ifdef FRAGMENT
uniform highp sampler2D _CameraDepthTexture;
uniform highp sampler2D _CameraNormalsTexture;
uniform highp vec4 _ProjectionParams;
uniform highp mat4 _CameraToWorld;
uniform highp vec4 _LightPos;
uniform highp vec4 _LightDir;
uniform highp vec4 _LightColor;
uniform highp mat4 _LightMatrix0;
varying highp vec4 clipPos;
varying highp vec3 ray;
// The attenuation curve over the squared distance in units of the range: 1 / (1 + 25 x), fading linearly
// to none from 0.64 to 1, none beyond.
highp float Attenuation(highp float x) {
    highp float a = 1.0 / (1.0 + 25.0 * x);
    if (x >= 0.64)
        a *= x > 1.0 ? 0.0 : 1.0 - (x - 0.64) / 0.36;
    return a;
}
void main() {
    highp vec2 uv = clipPos.xy / clipPos.w * 0.5 + 0.5;
    // The surface's camera-space position from the depth buffer: the eye distance along the ray.
    highp float z = texture2D(_CameraDepthTexture, uv).r * 2.0 - 1.0;
    highp float n = _ProjectionParams.y;
    highp float f = _ProjectionParams.z;
    highp float eye = 2.0 * n * f / (f + n - z * (f - n));
    highp vec3 world = (_CameraToWorld * vec4(ray * (eye / ray.z), 1.0)).xyz;
    highp vec3 normal = normalize(texture2D(_CameraNormalsTexture, uv).xyz * 2.0 - 1.0);
#ifdef DIRECTIONAL
    highp vec3 toLight = -_LightDir.xyz;
    highp float atten = 1.0;
#else
    highp vec3 d = _LightPos.xyz - world;
    highp vec3 toLight = normalize(d);
    highp float atten = Attenuation(dot(d, d) * _LightPos.w);
#endif
#ifdef SPOT
    // The cone: full light out to half its radius, fading to none at its rim; nothing behind the light.
    highp vec4 lc = _LightMatrix0 * vec4(world, 1.0);
    highp float rim = 2.0 * length(lc.xy / lc.w - vec2(0.5));
    atten *= dot(toLight, _LightDir.xyz) < 0.0 ? clamp((1.0 - rim) * 2.0, 0.0, 1.0) : 0.0;
#endif
    highp vec3 light = _LightColor.rgb * (max(dot(normal, toLight), 0.0) * atten);
    gl_FragColor = vec4(light, 0.0);
}
#endif
"
                }
            }
            Program "fp" {
                SubProgram "gles " { Keywords { "DIRECTIONAL" }
"!!GLES
#define DIRECTIONAL 1

#ifdef VERTEX
attribute vec4 _glesVertex;
attribute vec3 _glesNormal;
uniform highp mat4 glstate_matrix_mvp;
uniform highp mat4 _Object2World;
uniform highp mat4 _WorldToCamera;
uniform highp vec4 _LightAsQuad;
varying highp vec4 clipPos;
varying highp vec3 ray;
void main() {
    gl_Position = glstate_matrix_mvp * _glesVertex;
    clipPos = gl_Position;
    // The view ray in camera space (z forward): through the volume's vertex, or given by the quad's corner.
    highp vec3 viewRay = (_WorldToCamera * (_Object2World * _glesVertex)).xyz;
    ray = mix(viewRay, _glesNormal, _LightAsQuad.x);
}
#endif
#ifdef FRAGMENT
uniform highp sampler2D _CameraDepthTexture;
uniform highp sampler2D _CameraNormalsTexture;
uniform highp vec4 _ProjectionParams;
uniform highp mat4 _CameraToWorld;
uniform highp vec4 _LightPos;
uniform highp vec4 _LightDir;
uniform highp vec4 _LightColor;
uniform highp mat4 _LightMatrix0;
varying highp vec4 clipPos;
varying highp vec3 ray;
// The attenuation curve over the squared distance in units of the range: 1 / (1 + 25 x), fading linearly
// to none from 0.64 to 1, none beyond.
highp float Attenuation(highp float x) {
    highp float a = 1.0 / (1.0 + 25.0 * x);
    if (x >= 0.64)
        a *= x > 1.0 ? 0.0 : 1.0 - (x - 0.64) / 0.36;
    return a;
}
void main() {
    highp vec2 uv = clipPos.xy / clipPos.w * 0.5 + 0.5;
    // The surface's camera-space position from the depth buffer: the eye distance along the ray.
    highp float z = texture2D(_CameraDepthTexture, uv).r * 2.0 - 1.0;
    highp float n = _ProjectionParams.y;
    highp float f = _ProjectionParams.z;
    highp float eye = 2.0 * n * f / (f + n - z * (f - n));
    highp vec3 world = (_CameraToWorld * vec4(ray * (eye / ray.z), 1.0)).xyz;
    highp vec3 normal = normalize(texture2D(_CameraNormalsTexture, uv).xyz * 2.0 - 1.0);
#ifdef DIRECTIONAL
    highp vec3 toLight = -_LightDir.xyz;
    highp float atten = 1.0;
#else
    highp vec3 d = _LightPos.xyz - world;
    highp vec3 toLight = normalize(d);
    highp float atten = Attenuation(dot(d, d) * _LightPos.w);
#endif
#ifdef SPOT
    // The cone: full light out to half its radius, fading to none at its rim; nothing behind the light.
    highp vec4 lc = _LightMatrix0 * vec4(world, 1.0);
    highp float rim = 2.0 * length(lc.xy / lc.w - vec2(0.5));
    atten *= dot(toLight, _LightDir.xyz) < 0.0 ? clamp((1.0 - rim) * 2.0, 0.0, 1.0) : 0.0;
#endif
    highp vec3 light = _LightColor.rgb * (max(dot(normal, toLight), 0.0) * atten);
    gl_FragColor = vec4(light, 0.0);
}
#endif
"
                }
                SubProgram "gles3 " { Keywords { "DIRECTIONAL" }
"!!GLES3
#define DIRECTIONAL 1

#ifdef VERTEX
attribute vec4 _glesVertex;
attribute vec3 _glesNormal;
uniform highp mat4 glstate_matrix_mvp;
uniform highp mat4 _Object2World;
uniform highp mat4 _WorldToCamera;
uniform highp vec4 _LightAsQuad;
varying highp vec4 clipPos;
varying highp vec3 ray;
void main() {
    gl_Position = glstate_matrix_mvp * _glesVertex;
    clipPos = gl_Position;
    // The view ray in camera space (z forward): through the volume's vertex, or given by the quad's corner.
    highp vec3 viewRay = (_WorldToCamera * (_Object2World * _glesVertex)).xyz;
    ray = mix(viewRay, _glesNormal, _LightAsQuad.x);
}
#endif
#ifdef FRAGMENT
uniform highp sampler2D _CameraDepthTexture;
uniform highp sampler2D _CameraNormalsTexture;
uniform highp vec4 _ProjectionParams;
uniform highp mat4 _CameraToWorld;
uniform highp vec4 _LightPos;
uniform highp vec4 _LightDir;
uniform highp vec4 _LightColor;
uniform highp mat4 _LightMatrix0;
varying highp vec4 clipPos;
varying highp vec3 ray;
// The attenuation curve over the squared distance in units of the range: 1 / (1 + 25 x), fading linearly
// to none from 0.64 to 1, none beyond.
highp float Attenuation(highp float x) {
    highp float a = 1.0 / (1.0 + 25.0 * x);
    if (x >= 0.64)
        a *= x > 1.0 ? 0.0 : 1.0 - (x - 0.64) / 0.36;
    return a;
}
void main() {
    highp vec2 uv = clipPos.xy / clipPos.w * 0.5 + 0.5;
    // The surface's camera-space position from the depth buffer: the eye distance along the ray.
    highp float z = texture2D(_CameraDepthTexture, uv).r * 2.0 - 1.0;
    highp float n = _ProjectionParams.y;
    highp float f = _ProjectionParams.z;
    highp float eye = 2.0 * n * f / (f + n - z * (f - n));
    highp vec3 world = (_CameraToWorld * vec4(ray * (eye / ray.z), 1.0)).xyz;
    highp vec3 normal = normalize(texture2D(_CameraNormalsTexture, uv).xyz * 2.0 - 1.0);
#ifdef DIRECTIONAL
    highp vec3 toLight = -_LightDir.xyz;
    highp float atten = 1.0;
#else
    highp vec3 d = _LightPos.xyz - world;
    highp vec3 toLight = normalize(d);
    highp float atten = Attenuation(dot(d, d) * _LightPos.w);
#endif
#ifdef SPOT
    // The cone: full light out to half its radius, fading to none at its rim; nothing behind the light.
    highp vec4 lc = _LightMatrix0 * vec4(world, 1.0);
    highp float rim = 2.0 * length(lc.xy / lc.w - vec2(0.5));
    atten *= dot(toLight, _LightDir.xyz) < 0.0 ? clamp((1.0 - rim) * 2.0, 0.0, 1.0) : 0.0;
#endif
    highp vec3 light = _LightColor.rgb * (max(dot(normal, toLight), 0.0) * atten);
    gl_FragColor = vec4(light, 0.0);
}
#endif
"
                }
                SubProgram "gles " { Keywords { "POINT" }
"!!GLES
#define POINT 1

#ifdef VERTEX
attribute vec4 _glesVertex;
attribute vec3 _glesNormal;
uniform highp mat4 glstate_matrix_mvp;
uniform highp mat4 _Object2World;
uniform highp mat4 _WorldToCamera;
uniform highp vec4 _LightAsQuad;
varying highp vec4 clipPos;
varying highp vec3 ray;
void main() {
    gl_Position = glstate_matrix_mvp * _glesVertex;
    clipPos = gl_Position;
    // The view ray in camera space (z forward): through the volume's vertex, or given by the quad's corner.
    highp vec3 viewRay = (_WorldToCamera * (_Object2World * _glesVertex)).xyz;
    ray = mix(viewRay, _glesNormal, _LightAsQuad.x);
}
#endif
#ifdef FRAGMENT
uniform highp sampler2D _CameraDepthTexture;
uniform highp sampler2D _CameraNormalsTexture;
uniform highp vec4 _ProjectionParams;
uniform highp mat4 _CameraToWorld;
uniform highp vec4 _LightPos;
uniform highp vec4 _LightDir;
uniform highp vec4 _LightColor;
uniform highp mat4 _LightMatrix0;
varying highp vec4 clipPos;
varying highp vec3 ray;
// The attenuation curve over the squared distance in units of the range: 1 / (1 + 25 x), fading linearly
// to none from 0.64 to 1, none beyond.
highp float Attenuation(highp float x) {
    highp float a = 1.0 / (1.0 + 25.0 * x);
    if (x >= 0.64)
        a *= x > 1.0 ? 0.0 : 1.0 - (x - 0.64) / 0.36;
    return a;
}
void main() {
    highp vec2 uv = clipPos.xy / clipPos.w * 0.5 + 0.5;
    // The surface's camera-space position from the depth buffer: the eye distance along the ray.
    highp float z = texture2D(_CameraDepthTexture, uv).r * 2.0 - 1.0;
    highp float n = _ProjectionParams.y;
    highp float f = _ProjectionParams.z;
    highp float eye = 2.0 * n * f / (f + n - z * (f - n));
    highp vec3 world = (_CameraToWorld * vec4(ray * (eye / ray.z), 1.0)).xyz;
    highp vec3 normal = normalize(texture2D(_CameraNormalsTexture, uv).xyz * 2.0 - 1.0);
#ifdef DIRECTIONAL
    highp vec3 toLight = -_LightDir.xyz;
    highp float atten = 1.0;
#else
    highp vec3 d = _LightPos.xyz - world;
    highp vec3 toLight = normalize(d);
    highp float atten = Attenuation(dot(d, d) * _LightPos.w);
#endif
#ifdef SPOT
    // The cone: full light out to half its radius, fading to none at its rim; nothing behind the light.
    highp vec4 lc = _LightMatrix0 * vec4(world, 1.0);
    highp float rim = 2.0 * length(lc.xy / lc.w - vec2(0.5));
    atten *= dot(toLight, _LightDir.xyz) < 0.0 ? clamp((1.0 - rim) * 2.0, 0.0, 1.0) : 0.0;
#endif
    highp vec3 light = _LightColor.rgb * (max(dot(normal, toLight), 0.0) * atten);
    gl_FragColor = vec4(light, 0.0);
}
#endif
"
                }
                SubProgram "gles3 " { Keywords { "POINT" }
"!!GLES3
#define POINT 1

#ifdef VERTEX
attribute vec4 _glesVertex;
attribute vec3 _glesNormal;
uniform highp mat4 glstate_matrix_mvp;
uniform highp mat4 _Object2World;
uniform highp mat4 _WorldToCamera;
uniform highp vec4 _LightAsQuad;
varying highp vec4 clipPos;
varying highp vec3 ray;
void main() {
    gl_Position = glstate_matrix_mvp * _glesVertex;
    clipPos = gl_Position;
    // The view ray in camera space (z forward): through the volume's vertex, or given by the quad's corner.
    highp vec3 viewRay = (_WorldToCamera * (_Object2World * _glesVertex)).xyz;
    ray = mix(viewRay, _glesNormal, _LightAsQuad.x);
}
#endif
#ifdef FRAGMENT
uniform highp sampler2D _CameraDepthTexture;
uniform highp sampler2D _CameraNormalsTexture;
uniform highp vec4 _ProjectionParams;
uniform highp mat4 _CameraToWorld;
uniform highp vec4 _LightPos;
uniform highp vec4 _LightDir;
uniform highp vec4 _LightColor;
uniform highp mat4 _LightMatrix0;
varying highp vec4 clipPos;
varying highp vec3 ray;
// The attenuation curve over the squared distance in units of the range: 1 / (1 + 25 x), fading linearly
// to none from 0.64 to 1, none beyond.
highp float Attenuation(highp float x) {
    highp float a = 1.0 / (1.0 + 25.0 * x);
    if (x >= 0.64)
        a *= x > 1.0 ? 0.0 : 1.0 - (x - 0.64) / 0.36;
    return a;
}
void main() {
    highp vec2 uv = clipPos.xy / clipPos.w * 0.5 + 0.5;
    // The surface's camera-space position from the depth buffer: the eye distance along the ray.
    highp float z = texture2D(_CameraDepthTexture, uv).r * 2.0 - 1.0;
    highp float n = _ProjectionParams.y;
    highp float f = _ProjectionParams.z;
    highp float eye = 2.0 * n * f / (f + n - z * (f - n));
    highp vec3 world = (_CameraToWorld * vec4(ray * (eye / ray.z), 1.0)).xyz;
    highp vec3 normal = normalize(texture2D(_CameraNormalsTexture, uv).xyz * 2.0 - 1.0);
#ifdef DIRECTIONAL
    highp vec3 toLight = -_LightDir.xyz;
    highp float atten = 1.0;
#else
    highp vec3 d = _LightPos.xyz - world;
    highp vec3 toLight = normalize(d);
    highp float atten = Attenuation(dot(d, d) * _LightPos.w);
#endif
#ifdef SPOT
    // The cone: full light out to half its radius, fading to none at its rim; nothing behind the light.
    highp vec4 lc = _LightMatrix0 * vec4(world, 1.0);
    highp float rim = 2.0 * length(lc.xy / lc.w - vec2(0.5));
    atten *= dot(toLight, _LightDir.xyz) < 0.0 ? clamp((1.0 - rim) * 2.0, 0.0, 1.0) : 0.0;
#endif
    highp vec3 light = _LightColor.rgb * (max(dot(normal, toLight), 0.0) * atten);
    gl_FragColor = vec4(light, 0.0);
}
#endif
"
                }
                SubProgram "gles " { Keywords { "SPOT" }
"!!GLES
#define SPOT 1

#ifdef VERTEX
attribute vec4 _glesVertex;
attribute vec3 _glesNormal;
uniform highp mat4 glstate_matrix_mvp;
uniform highp mat4 _Object2World;
uniform highp mat4 _WorldToCamera;
uniform highp vec4 _LightAsQuad;
varying highp vec4 clipPos;
varying highp vec3 ray;
void main() {
    gl_Position = glstate_matrix_mvp * _glesVertex;
    clipPos = gl_Position;
    // The view ray in camera space (z forward): through the volume's vertex, or given by the quad's corner.
    highp vec3 viewRay = (_WorldToCamera * (_Object2World * _glesVertex)).xyz;
    ray = mix(viewRay, _glesNormal, _LightAsQuad.x);
}
#endif
#ifdef FRAGMENT
uniform highp sampler2D _CameraDepthTexture;
uniform highp sampler2D _CameraNormalsTexture;
uniform highp vec4 _ProjectionParams;
uniform highp mat4 _CameraToWorld;
uniform highp vec4 _LightPos;
uniform highp vec4 _LightDir;
uniform highp vec4 _LightColor;
uniform highp mat4 _LightMatrix0;
varying highp vec4 clipPos;
varying highp vec3 ray;
// The attenuation curve over the squared distance in units of the range: 1 / (1 + 25 x), fading linearly
// to none from 0.64 to 1, none beyond.
highp float Attenuation(highp float x) {
    highp float a = 1.0 / (1.0 + 25.0 * x);
    if (x >= 0.64)
        a *= x > 1.0 ? 0.0 : 1.0 - (x - 0.64) / 0.36;
    return a;
}
void main() {
    highp vec2 uv = clipPos.xy / clipPos.w * 0.5 + 0.5;
    // The surface's camera-space position from the depth buffer: the eye distance along the ray.
    highp float z = texture2D(_CameraDepthTexture, uv).r * 2.0 - 1.0;
    highp float n = _ProjectionParams.y;
    highp float f = _ProjectionParams.z;
    highp float eye = 2.0 * n * f / (f + n - z * (f - n));
    highp vec3 world = (_CameraToWorld * vec4(ray * (eye / ray.z), 1.0)).xyz;
    highp vec3 normal = normalize(texture2D(_CameraNormalsTexture, uv).xyz * 2.0 - 1.0);
#ifdef DIRECTIONAL
    highp vec3 toLight = -_LightDir.xyz;
    highp float atten = 1.0;
#else
    highp vec3 d = _LightPos.xyz - world;
    highp vec3 toLight = normalize(d);
    highp float atten = Attenuation(dot(d, d) * _LightPos.w);
#endif
#ifdef SPOT
    // The cone: full light out to half its radius, fading to none at its rim; nothing behind the light.
    highp vec4 lc = _LightMatrix0 * vec4(world, 1.0);
    highp float rim = 2.0 * length(lc.xy / lc.w - vec2(0.5));
    atten *= dot(toLight, _LightDir.xyz) < 0.0 ? clamp((1.0 - rim) * 2.0, 0.0, 1.0) : 0.0;
#endif
    highp vec3 light = _LightColor.rgb * (max(dot(normal, toLight), 0.0) * atten);
    gl_FragColor = vec4(light, 0.0);
}
#endif
"
                }
                SubProgram "gles3 " { Keywords { "SPOT" }
"!!GLES3
#define SPOT 1

#ifdef VERTEX
attribute vec4 _glesVertex;
attribute vec3 _glesNormal;
uniform highp mat4 glstate_matrix_mvp;
uniform highp mat4 _Object2World;
uniform highp mat4 _WorldToCamera;
uniform highp vec4 _LightAsQuad;
varying highp vec4 clipPos;
varying highp vec3 ray;
void main() {
    gl_Position = glstate_matrix_mvp * _glesVertex;
    clipPos = gl_Position;
    // The view ray in camera space (z forward): through the volume's vertex, or given by the quad's corner.
    highp vec3 viewRay = (_WorldToCamera * (_Object2World * _glesVertex)).xyz;
    ray = mix(viewRay, _glesNormal, _LightAsQuad.x);
}
#endif
#ifdef FRAGMENT
uniform highp sampler2D _CameraDepthTexture;
uniform highp sampler2D _CameraNormalsTexture;
uniform highp vec4 _ProjectionParams;
uniform highp mat4 _CameraToWorld;
uniform highp vec4 _LightPos;
uniform highp vec4 _LightDir;
uniform highp vec4 _LightColor;
uniform highp mat4 _LightMatrix0;
varying highp vec4 clipPos;
varying highp vec3 ray;
// The attenuation curve over the squared distance in units of the range: 1 / (1 + 25 x), fading linearly
// to none from 0.64 to 1, none beyond.
highp float Attenuation(highp float x) {
    highp float a = 1.0 / (1.0 + 25.0 * x);
    if (x >= 0.64)
        a *= x > 1.0 ? 0.0 : 1.0 - (x - 0.64) / 0.36;
    return a;
}
void main() {
    highp vec2 uv = clipPos.xy / clipPos.w * 0.5 + 0.5;
    // The surface's camera-space position from the depth buffer: the eye distance along the ray.
    highp float z = texture2D(_CameraDepthTexture, uv).r * 2.0 - 1.0;
    highp float n = _ProjectionParams.y;
    highp float f = _ProjectionParams.z;
    highp float eye = 2.0 * n * f / (f + n - z * (f - n));
    highp vec3 world = (_CameraToWorld * vec4(ray * (eye / ray.z), 1.0)).xyz;
    highp vec3 normal = normalize(texture2D(_CameraNormalsTexture, uv).xyz * 2.0 - 1.0);
#ifdef DIRECTIONAL
    highp vec3 toLight = -_LightDir.xyz;
    highp float atten = 1.0;
#else
    highp vec3 d = _LightPos.xyz - world;
    highp vec3 toLight = normalize(d);
    highp float atten = Attenuation(dot(d, d) * _LightPos.w);
#endif
#ifdef SPOT
    // The cone: full light out to half its radius, fading to none at its rim; nothing behind the light.
    highp vec4 lc = _LightMatrix0 * vec4(world, 1.0);
    highp float rim = 2.0 * length(lc.xy / lc.w - vec2(0.5));
    atten *= dot(toLight, _LightDir.xyz) < 0.0 ? clamp((1.0 - rim) * 2.0, 0.0, 1.0) : 0.0;
#endif
    highp vec3 light = _LightColor.rgb * (max(dot(normal, toLight), 0.0) * atten);
    gl_FragColor = vec4(light, 0.0);
}
#endif
"
                }
            }
        }
    }
    Fallback Off
}
