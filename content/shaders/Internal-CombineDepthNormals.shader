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
                SubProgram "metal " {
                    Bind "vertex" ATTR0
                    Bind "texcoord" ATTR1
                    ConstBuffer "$Globals" 64
                    Matrix 0 [glstate_matrix_mvp]
                    BindCB "$Globals" 0
"metal_vs
#include <metal_stdlib>
using namespace metal;
struct xlatMtlShaderInput {
  float4 _glesVertex [[attribute(0)]];
  float4 _glesMultiTexCoord0 [[attribute(1)]];
};
struct xlatMtlShaderOutput {
  float4 gl_Position [[position]];
  float2 uv;
};
struct xlatMtlShaderUniform {
  float4x4 glstate_matrix_mvp;
};
vertex xlatMtlShaderOutput xlatMtlMain (xlatMtlShaderInput _mtl_i [[stage_in]], constant xlatMtlShaderUniform& _mtl_u [[buffer(0)]])
{
  xlatMtlShaderOutput _mtl_o;
  _mtl_o.gl_Position = _mtl_u.glstate_matrix_mvp * _mtl_i._glesVertex;
  _mtl_o.uv = _mtl_i._glesMultiTexCoord0.xy;
  return _mtl_o;
}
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
                SubProgram "metal " {
                    ConstBuffer "$Globals" 80
                    Vector 0 [_ProjectionParams]
                    Matrix 16 [_WorldToCamera]
                    SetTexture 0 [_CameraDepthTexture] 2D 0
                    SetTexture 1 [_CameraNormalsTexture] 2D 1
                    BindCB "$Globals" 0
"metal_fs
#include <metal_stdlib>
using namespace metal;
struct xlatMtlShaderInput {
  float2 uv;
};
struct xlatMtlShaderOutput {
  half4 _glesFragData_0 [[color(0)]];
};
struct xlatMtlShaderUniform {
  float4 _ProjectionParams;
  float4x4 _WorldToCamera;
};
fragment xlatMtlShaderOutput xlatMtlMain (xlatMtlShaderInput _mtl_i [[stage_in]], constant xlatMtlShaderUniform& _mtl_u [[buffer(0)]], texture2d<float> _CameraDepthTexture [[texture(0)]], sampler _mtlsmp__CameraDepthTexture [[sampler(0)]], texture2d<float> _CameraNormalsTexture [[texture(1)]], sampler _mtlsmp__CameraNormalsTexture [[sampler(1)]])
{
  xlatMtlShaderOutput _mtl_o;
  float4 _fragColor;
  float z = _CameraDepthTexture.sample(_mtlsmp__CameraDepthTexture,  _mtl_i.uv).r * 2.0 - 1.0;
  float n = _mtl_u._ProjectionParams.y;
  float f = _mtl_u._ProjectionParams.z;
  float depth = min(2.0 * n * f / (f + n - z * (f - n)) / f, 0.999);
  float3 world = _CameraNormalsTexture.sample(_mtlsmp__CameraNormalsTexture,  _mtl_i.uv).xyz * 2.0 - 1.0;
  float3 view = normalize((_mtl_u._WorldToCamera * float4(world, 0.0)).xyz);
  view.z = -view.z;
  float2 normal = view.xy / (view.z + 1.0) / 1.7777 * 0.5 + 0.5;
  float2 packedDepth = fract(float2(1.0, 255.0) * depth);
  packedDepth.x -= packedDepth.y / 255.0;
  _fragColor = float4(normal, packedDepth);
  _mtl_o._glesFragData_0 = half4(_fragColor);
  return _mtl_o;
}
"
                }
            }
        }
    }
    Fallback Off
}
