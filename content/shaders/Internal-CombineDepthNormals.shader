// The deferred loop's combined depth-and-normals texture, drawn over the whole target from the camera depth
// texture and the normals buffer: red and green the view-space normal (stereographic, divided by 1.7777,
// then x 0.5 + 0.5), blue and alpha the view depth in units of the far distance (high byte, low byte).
Shader "Hidden/Internal-CombineDepthNormals" {
    SubShader {
        Pass {
            ZTest Always
            Cull Off
            ZWrite Off
            Fog { Mode Off }
            Program "vp" {
                SubProgram "gles " {
"!!GLES
#ifdef VERTEX
attribute vec4 _glesVertex;
attribute vec4 _glesMultiTexCoord0;
uniform highp mat4 glstate_matrix_mvp;
varying highp vec2 uv;
void main() {
    gl_Position = glstate_matrix_mvp * _glesVertex;
    uv = _glesMultiTexCoord0.xy;
}
#endif
#ifdef FRAGMENT
uniform highp sampler2D _CameraDepthTexture;
uniform highp sampler2D _CameraNormalsTexture;
uniform highp vec4 _ProjectionParams;
uniform highp mat4 _WorldToCamera;
varying highp vec2 uv;
void main() {
    // The view depth from the depth buffer, in units of the far distance.
    highp float z = texture2D(_CameraDepthTexture, uv).r * 2.0 - 1.0;
    highp float n = _ProjectionParams.y;
    highp float f = _ProjectionParams.z;
    highp float depth = min(2.0 * n * f / (f + n - z * (f - n)) / f, 0.999);
    // The world normal of the normals buffer in view space (x right, y up, z toward the viewer).
    highp vec3 world = texture2D(_CameraNormalsTexture, uv).xyz * 2.0 - 1.0;
    highp vec3 view = normalize((_WorldToCamera * vec4(world, 0.0)).xyz);
    view.z = -view.z;
    // Stereographic projection of the normal, scaled by 1 / 1.7777 into 0..1.
    highp vec2 normal = view.xy / (view.z + 1.0) / 1.7777 * 0.5 + 0.5;
    highp vec2 packedDepth = fract(vec2(1.0, 255.0) * depth);
    packedDepth.x -= packedDepth.y / 255.0;
    gl_FragColor = vec4(normal, packedDepth);
}
#endif
"
                }
                SubProgram "gles3 " {
"!!GLES3
#ifdef VERTEX
attribute vec4 _glesVertex;
attribute vec4 _glesMultiTexCoord0;
uniform highp mat4 glstate_matrix_mvp;
varying highp vec2 uv;
void main() {
    gl_Position = glstate_matrix_mvp * _glesVertex;
    uv = _glesMultiTexCoord0.xy;
}
#endif
#ifdef FRAGMENT
uniform highp sampler2D _CameraDepthTexture;
uniform highp sampler2D _CameraNormalsTexture;
uniform highp vec4 _ProjectionParams;
uniform highp mat4 _WorldToCamera;
varying highp vec2 uv;
void main() {
    // The view depth from the depth buffer, in units of the far distance.
    highp float z = texture2D(_CameraDepthTexture, uv).r * 2.0 - 1.0;
    highp float n = _ProjectionParams.y;
    highp float f = _ProjectionParams.z;
    highp float depth = min(2.0 * n * f / (f + n - z * (f - n)) / f, 0.999);
    // The world normal of the normals buffer in view space (x right, y up, z toward the viewer).
    highp vec3 world = texture2D(_CameraNormalsTexture, uv).xyz * 2.0 - 1.0;
    highp vec3 view = normalize((_WorldToCamera * vec4(world, 0.0)).xyz);
    view.z = -view.z;
    // Stereographic projection of the normal, scaled by 1 / 1.7777 into 0..1.
    highp vec2 normal = view.xy / (view.z + 1.0) / 1.7777 * 0.5 + 0.5;
    highp vec2 packedDepth = fract(vec2(1.0, 255.0) * depth);
    packedDepth.x -= packedDepth.y / 255.0;
    gl_FragColor = vec4(normal, packedDepth);
}
#endif
"
                }
            }
            Program "fp" {
                SubProgram "gles " {
"!!GLES
#ifdef VERTEX
attribute vec4 _glesVertex;
attribute vec4 _glesMultiTexCoord0;
uniform highp mat4 glstate_matrix_mvp;
varying highp vec2 uv;
void main() {
    gl_Position = glstate_matrix_mvp * _glesVertex;
    uv = _glesMultiTexCoord0.xy;
}
#endif
#ifdef FRAGMENT
uniform highp sampler2D _CameraDepthTexture;
uniform highp sampler2D _CameraNormalsTexture;
uniform highp vec4 _ProjectionParams;
uniform highp mat4 _WorldToCamera;
varying highp vec2 uv;
void main() {
    // The view depth from the depth buffer, in units of the far distance.
    highp float z = texture2D(_CameraDepthTexture, uv).r * 2.0 - 1.0;
    highp float n = _ProjectionParams.y;
    highp float f = _ProjectionParams.z;
    highp float depth = min(2.0 * n * f / (f + n - z * (f - n)) / f, 0.999);
    // The world normal of the normals buffer in view space (x right, y up, z toward the viewer).
    highp vec3 world = texture2D(_CameraNormalsTexture, uv).xyz * 2.0 - 1.0;
    highp vec3 view = normalize((_WorldToCamera * vec4(world, 0.0)).xyz);
    view.z = -view.z;
    // Stereographic projection of the normal, scaled by 1 / 1.7777 into 0..1.
    highp vec2 normal = view.xy / (view.z + 1.0) / 1.7777 * 0.5 + 0.5;
    highp vec2 packedDepth = fract(vec2(1.0, 255.0) * depth);
    packedDepth.x -= packedDepth.y / 255.0;
    gl_FragColor = vec4(normal, packedDepth);
}
#endif
"
                }
                SubProgram "gles3 " {
"!!GLES3
#ifdef VERTEX
attribute vec4 _glesVertex;
attribute vec4 _glesMultiTexCoord0;
uniform highp mat4 glstate_matrix_mvp;
varying highp vec2 uv;
void main() {
    gl_Position = glstate_matrix_mvp * _glesVertex;
    uv = _glesMultiTexCoord0.xy;
}
#endif
#ifdef FRAGMENT
uniform highp sampler2D _CameraDepthTexture;
uniform highp sampler2D _CameraNormalsTexture;
uniform highp vec4 _ProjectionParams;
uniform highp mat4 _WorldToCamera;
varying highp vec2 uv;
void main() {
    // The view depth from the depth buffer, in units of the far distance.
    highp float z = texture2D(_CameraDepthTexture, uv).r * 2.0 - 1.0;
    highp float n = _ProjectionParams.y;
    highp float f = _ProjectionParams.z;
    highp float depth = min(2.0 * n * f / (f + n - z * (f - n)) / f, 0.999);
    // The world normal of the normals buffer in view space (x right, y up, z toward the viewer).
    highp vec3 world = texture2D(_CameraNormalsTexture, uv).xyz * 2.0 - 1.0;
    highp vec3 view = normalize((_WorldToCamera * vec4(world, 0.0)).xyz);
    view.z = -view.z;
    // Stereographic projection of the normal, scaled by 1 / 1.7777 into 0..1.
    highp vec2 normal = view.xy / (view.z + 1.0) / 1.7777 * 0.5 + 0.5;
    highp vec2 packedDepth = fract(vec2(1.0, 255.0) * depth);
    packedDepth.x -= packedDepth.y / 255.0;
    gl_FragColor = vec4(normal, packedDepth);
}
#endif
"
                }
            }
        }
    }
    Fallback Off
}
