// The terrain's grass billboards: every vertex of a grass quad stands at its object's place on the ground;
// the vertex moves out along the camera's right and up vectors by the corner offset its tangent carries, so
// the quad faces the camera. Its top sways with the wave time, and grass fades out towards the detail
// distance; texels under the cut-off are dropped. Lit by the main directional light and the ambient light.
Shader "Hidden/TerrainEngine/Details/BillboardWavingDoublePass" {
    Properties {
        _MainTex ("Base (RGB) Alpha (A)", 2D) = "white" {}
        _Cutoff ("Alpha cutoff", Range(0,1)) = 0.375
    }
    SubShader {
        Tags { "Queue" = "Geometry+200" "IgnoreProjector" = "True" "RenderType" = "Grass" }
        Pass {
            Tags { "LightMode" = "ForwardBase" }
            Cull Off
            Program "vp" {
                SubProgram "gles " {
"!!GLES
#ifdef VERTEX
attribute vec4 _glesVertex;
attribute vec4 _glesColor;
attribute vec4 _glesMultiTexCoord0;
attribute vec3 _glesNormal;
attribute vec4 _glesTANGENT;
uniform highp mat4 glstate_matrix_mvp;
uniform highp vec4 _CameraRight;
uniform highp vec4 _CameraUp;
uniform highp vec4 _WaveAndDistance;
uniform highp vec4 _CameraPosition;
uniform lowp vec4 _WavingTint;
uniform highp vec4 _WorldSpaceLightPos0;
uniform mediump vec4 _LightColor0;
uniform mediump vec4 vorna_SHAr;
uniform mediump vec4 vorna_SHAg;
uniform mediump vec4 vorna_SHAb;
varying lowp vec4 color;
varying highp vec2 uv;
varying mediump vec3 light;
void main() {
    highp vec4 p = _glesVertex;
    p.xyz += _CameraRight.xyz * _glesTANGENT.x + _CameraUp.xyz * _glesTANGENT.y;
    highp float phase = _WaveAndDistance.x * 60.0 + dot(p.xz, vec2(0.21, 0.17)) * _WaveAndDistance.y;
    highp float sway = sin(phase);
    highp float weight = _glesColor.a;
    p.x += sway * weight * _WaveAndDistance.z * 0.04;
    p.z += sway * weight * _WaveAndDistance.z * 0.02;
    highp vec3 offset = p.xyz - _CameraPosition.xyz;
    highp float fade = clamp(4.0 * (_WaveAndDistance.w - dot(offset, offset)) * _CameraPosition.w, 0.0, 1.0);
    lowp vec3 tinted = mix(_glesColor.rgb, _glesColor.rgb * _WavingTint.rgb * 2.0, 0.5 + 0.5 * sway * weight);
    color = vec4(tinted, fade);
    gl_Position = glstate_matrix_mvp * p;
    uv = _glesMultiTexCoord0.xy;
    highp vec3 n = normalize(_glesNormal);
    highp vec4 n1 = vec4(n, 1.0);
    highp vec3 ambient = vec3(dot(vorna_SHAr, n1), dot(vorna_SHAg, n1), dot(vorna_SHAb, n1));
    light = _LightColor0.rgb * (max(dot(n, _WorldSpaceLightPos0.xyz), 0.0) * 2.0) + ambient;
}
#endif
#ifdef FRAGMENT
uniform sampler2D _MainTex;
varying lowp vec4 color;
varying highp vec2 uv;
varying mediump vec3 light;
void main() {
    lowp vec4 texel = texture2D(_MainTex, uv);
    lowp float alpha = texel.a * color.a;
    if (alpha < 0.375) discard;
    gl_FragColor = vec4(texel.rgb * color.rgb * light, 1.0);
}
#endif
"
                }
                SubProgram "gles3 " {
"!!GLES3
#ifdef VERTEX
attribute vec4 _glesVertex;
attribute vec4 _glesColor;
attribute vec4 _glesMultiTexCoord0;
attribute vec3 _glesNormal;
attribute vec4 _glesTANGENT;
uniform highp mat4 glstate_matrix_mvp;
uniform highp vec4 _CameraRight;
uniform highp vec4 _CameraUp;
uniform highp vec4 _WaveAndDistance;
uniform highp vec4 _CameraPosition;
uniform lowp vec4 _WavingTint;
uniform highp vec4 _WorldSpaceLightPos0;
uniform mediump vec4 _LightColor0;
uniform mediump vec4 vorna_SHAr;
uniform mediump vec4 vorna_SHAg;
uniform mediump vec4 vorna_SHAb;
varying lowp vec4 color;
varying highp vec2 uv;
varying mediump vec3 light;
void main() {
    highp vec4 p = _glesVertex;
    p.xyz += _CameraRight.xyz * _glesTANGENT.x + _CameraUp.xyz * _glesTANGENT.y;
    highp float phase = _WaveAndDistance.x * 60.0 + dot(p.xz, vec2(0.21, 0.17)) * _WaveAndDistance.y;
    highp float sway = sin(phase);
    highp float weight = _glesColor.a;
    p.x += sway * weight * _WaveAndDistance.z * 0.04;
    p.z += sway * weight * _WaveAndDistance.z * 0.02;
    highp vec3 offset = p.xyz - _CameraPosition.xyz;
    highp float fade = clamp(4.0 * (_WaveAndDistance.w - dot(offset, offset)) * _CameraPosition.w, 0.0, 1.0);
    lowp vec3 tinted = mix(_glesColor.rgb, _glesColor.rgb * _WavingTint.rgb * 2.0, 0.5 + 0.5 * sway * weight);
    color = vec4(tinted, fade);
    gl_Position = glstate_matrix_mvp * p;
    uv = _glesMultiTexCoord0.xy;
    highp vec3 n = normalize(_glesNormal);
    highp vec4 n1 = vec4(n, 1.0);
    highp vec3 ambient = vec3(dot(vorna_SHAr, n1), dot(vorna_SHAg, n1), dot(vorna_SHAb, n1));
    light = _LightColor0.rgb * (max(dot(n, _WorldSpaceLightPos0.xyz), 0.0) * 2.0) + ambient;
}
#endif
#ifdef FRAGMENT
uniform sampler2D _MainTex;
varying lowp vec4 color;
varying highp vec2 uv;
varying mediump vec3 light;
void main() {
    lowp vec4 texel = texture2D(_MainTex, uv);
    lowp float alpha = texel.a * color.a;
    if (alpha < 0.375) discard;
    gl_FragColor = vec4(texel.rgb * color.rgb * light, 1.0);
}
#endif
"
                }
                SubProgram "metal " {
                    Bind "vertex" ATTR0
                    Bind "color" ATTR1
                    Bind "texcoord" ATTR2
                    Bind "normal" ATTR3
                    Bind "tangent" ATTR4
                    ConstBuffer "$Globals" 224
                    Matrix 0 [glstate_matrix_mvp]
                    Vector 64 [_CameraRight]
                    Vector 80 [_CameraUp]
                    Vector 96 [_WaveAndDistance]
                    Vector 112 [_CameraPosition]
                    Vector 128 [_WavingTint]
                    Vector 144 [_WorldSpaceLightPos0]
                    Vector 160 [_LightColor0]
                    Vector 176 [vorna_SHAr]
                    Vector 192 [vorna_SHAg]
                    Vector 208 [vorna_SHAb]
                    BindCB "$Globals" 0
"metal_vs
#include <metal_stdlib>
using namespace metal;
struct xlatMtlShaderInput {
  float4 _glesVertex [[attribute(0)]];
  float4 _glesColor [[attribute(1)]];
  float4 _glesMultiTexCoord0 [[attribute(2)]];
  float3 _glesNormal [[attribute(3)]];
  float4 _glesTANGENT [[attribute(4)]];
};
struct xlatMtlShaderOutput {
  float4 gl_Position [[position]];
  float4 color;
  float2 uv;
  float3 light;
};
struct xlatMtlShaderUniform {
  float4x4 glstate_matrix_mvp;
  float4 _CameraRight;
  float4 _CameraUp;
  float4 _WaveAndDistance;
  float4 _CameraPosition;
  float4 _WavingTint;
  float4 _WorldSpaceLightPos0;
  float4 _LightColor0;
  float4 vorna_SHAr;
  float4 vorna_SHAg;
  float4 vorna_SHAb;
};
vertex xlatMtlShaderOutput xlatMtlMain (xlatMtlShaderInput _mtl_i [[stage_in]], constant xlatMtlShaderUniform& _mtl_u [[buffer(0)]])
{
  xlatMtlShaderOutput _mtl_o;
  float4 p = _mtl_i._glesVertex;
  p.xyz += _mtl_u._CameraRight.xyz * _mtl_i._glesTANGENT.x + _mtl_u._CameraUp.xyz * _mtl_i._glesTANGENT.y;
  float phase = _mtl_u._WaveAndDistance.x * 60.0 + dot(p.xz, float2(0.21, 0.17)) * _mtl_u._WaveAndDistance.y;
  float sway = sin(phase);
  float weight = _mtl_i._glesColor.a;
  p.x += sway * weight * _mtl_u._WaveAndDistance.z * 0.04;
  p.z += sway * weight * _mtl_u._WaveAndDistance.z * 0.02;
  float3 offset = p.xyz - _mtl_u._CameraPosition.xyz;
  float fade = clamp(4.0 * (_mtl_u._WaveAndDistance.w - dot(offset, offset)) * _mtl_u._CameraPosition.w, 0.0, 1.0);
  float3 tinted = mix(_mtl_i._glesColor.rgb, _mtl_i._glesColor.rgb * _mtl_u._WavingTint.rgb * 2.0, 0.5 + 0.5 * sway * weight);
  _mtl_o.color = float4(tinted, fade);
  _mtl_o.gl_Position = _mtl_u.glstate_matrix_mvp * p;
  _mtl_o.uv = _mtl_i._glesMultiTexCoord0.xy;
  float3 n = normalize(_mtl_i._glesNormal);
  float4 n1 = float4(n, 1.0);
  float3 ambient = float3(dot(_mtl_u.vorna_SHAr, n1), dot(_mtl_u.vorna_SHAg, n1), dot(_mtl_u.vorna_SHAb, n1));
  _mtl_o.light = _mtl_u._LightColor0.rgb * (max(dot(n, _mtl_u._WorldSpaceLightPos0.xyz), 0.0) * 2.0) + ambient;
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
attribute vec4 _glesColor;
attribute vec4 _glesMultiTexCoord0;
attribute vec3 _glesNormal;
attribute vec4 _glesTANGENT;
uniform highp mat4 glstate_matrix_mvp;
uniform highp vec4 _CameraRight;
uniform highp vec4 _CameraUp;
uniform highp vec4 _WaveAndDistance;
uniform highp vec4 _CameraPosition;
uniform lowp vec4 _WavingTint;
uniform highp vec4 _WorldSpaceLightPos0;
uniform mediump vec4 _LightColor0;
uniform mediump vec4 vorna_SHAr;
uniform mediump vec4 vorna_SHAg;
uniform mediump vec4 vorna_SHAb;
varying lowp vec4 color;
varying highp vec2 uv;
varying mediump vec3 light;
void main() {
    highp vec4 p = _glesVertex;
    p.xyz += _CameraRight.xyz * _glesTANGENT.x + _CameraUp.xyz * _glesTANGENT.y;
    highp float phase = _WaveAndDistance.x * 60.0 + dot(p.xz, vec2(0.21, 0.17)) * _WaveAndDistance.y;
    highp float sway = sin(phase);
    highp float weight = _glesColor.a;
    p.x += sway * weight * _WaveAndDistance.z * 0.04;
    p.z += sway * weight * _WaveAndDistance.z * 0.02;
    highp vec3 offset = p.xyz - _CameraPosition.xyz;
    highp float fade = clamp(4.0 * (_WaveAndDistance.w - dot(offset, offset)) * _CameraPosition.w, 0.0, 1.0);
    lowp vec3 tinted = mix(_glesColor.rgb, _glesColor.rgb * _WavingTint.rgb * 2.0, 0.5 + 0.5 * sway * weight);
    color = vec4(tinted, fade);
    gl_Position = glstate_matrix_mvp * p;
    uv = _glesMultiTexCoord0.xy;
    highp vec3 n = normalize(_glesNormal);
    highp vec4 n1 = vec4(n, 1.0);
    highp vec3 ambient = vec3(dot(vorna_SHAr, n1), dot(vorna_SHAg, n1), dot(vorna_SHAb, n1));
    light = _LightColor0.rgb * (max(dot(n, _WorldSpaceLightPos0.xyz), 0.0) * 2.0) + ambient;
}
#endif
#ifdef FRAGMENT
uniform sampler2D _MainTex;
varying lowp vec4 color;
varying highp vec2 uv;
varying mediump vec3 light;
void main() {
    lowp vec4 texel = texture2D(_MainTex, uv);
    lowp float alpha = texel.a * color.a;
    if (alpha < 0.375) discard;
    gl_FragColor = vec4(texel.rgb * color.rgb * light, 1.0);
}
#endif
"
                }
                SubProgram "gles3 " {
"!!GLES3
#ifdef VERTEX
attribute vec4 _glesVertex;
attribute vec4 _glesColor;
attribute vec4 _glesMultiTexCoord0;
attribute vec3 _glesNormal;
attribute vec4 _glesTANGENT;
uniform highp mat4 glstate_matrix_mvp;
uniform highp vec4 _CameraRight;
uniform highp vec4 _CameraUp;
uniform highp vec4 _WaveAndDistance;
uniform highp vec4 _CameraPosition;
uniform lowp vec4 _WavingTint;
uniform highp vec4 _WorldSpaceLightPos0;
uniform mediump vec4 _LightColor0;
uniform mediump vec4 vorna_SHAr;
uniform mediump vec4 vorna_SHAg;
uniform mediump vec4 vorna_SHAb;
varying lowp vec4 color;
varying highp vec2 uv;
varying mediump vec3 light;
void main() {
    highp vec4 p = _glesVertex;
    p.xyz += _CameraRight.xyz * _glesTANGENT.x + _CameraUp.xyz * _glesTANGENT.y;
    highp float phase = _WaveAndDistance.x * 60.0 + dot(p.xz, vec2(0.21, 0.17)) * _WaveAndDistance.y;
    highp float sway = sin(phase);
    highp float weight = _glesColor.a;
    p.x += sway * weight * _WaveAndDistance.z * 0.04;
    p.z += sway * weight * _WaveAndDistance.z * 0.02;
    highp vec3 offset = p.xyz - _CameraPosition.xyz;
    highp float fade = clamp(4.0 * (_WaveAndDistance.w - dot(offset, offset)) * _CameraPosition.w, 0.0, 1.0);
    lowp vec3 tinted = mix(_glesColor.rgb, _glesColor.rgb * _WavingTint.rgb * 2.0, 0.5 + 0.5 * sway * weight);
    color = vec4(tinted, fade);
    gl_Position = glstate_matrix_mvp * p;
    uv = _glesMultiTexCoord0.xy;
    highp vec3 n = normalize(_glesNormal);
    highp vec4 n1 = vec4(n, 1.0);
    highp vec3 ambient = vec3(dot(vorna_SHAr, n1), dot(vorna_SHAg, n1), dot(vorna_SHAb, n1));
    light = _LightColor0.rgb * (max(dot(n, _WorldSpaceLightPos0.xyz), 0.0) * 2.0) + ambient;
}
#endif
#ifdef FRAGMENT
uniform sampler2D _MainTex;
varying lowp vec4 color;
varying highp vec2 uv;
varying mediump vec3 light;
void main() {
    lowp vec4 texel = texture2D(_MainTex, uv);
    lowp float alpha = texel.a * color.a;
    if (alpha < 0.375) discard;
    gl_FragColor = vec4(texel.rgb * color.rgb * light, 1.0);
}
#endif
"
                }
                SubProgram "metal " {
                    ConstBuffer "$Globals" 16
                    SetTexture 0 [_MainTex] 2D 0
                    BindCB "$Globals" 0
"metal_fs
#include <metal_stdlib>
using namespace metal;
struct xlatMtlShaderInput {
  float4 color;
  float2 uv;
  float3 light;
};
struct xlatMtlShaderOutput {
  half4 _glesFragData_0 [[color(0)]];
};
struct xlatMtlShaderUniform {
  float4 _unused;
};
fragment xlatMtlShaderOutput xlatMtlMain (xlatMtlShaderInput _mtl_i [[stage_in]], constant xlatMtlShaderUniform& _mtl_u [[buffer(0)]], texture2d<float> _MainTex [[texture(0)]], sampler _mtlsmp__MainTex [[sampler(0)]])
{
  xlatMtlShaderOutput _mtl_o;
  float4 _fragColor;
  float4 texel = _MainTex.sample(_mtlsmp__MainTex,  _mtl_i.uv);
  float alpha = texel.a * _mtl_i.color.a;
  if (alpha < 0.375) discard_fragment();
  _fragColor = float4(texel.rgb * _mtl_i.color.rgb * _mtl_i.light, 1.0);
  _mtl_o._glesFragData_0 = half4(_fragColor);
  return _mtl_o;
}
"
                }
            }
        }
    }
    Fallback "Diffuse"
}
