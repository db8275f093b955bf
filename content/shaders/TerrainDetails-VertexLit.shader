// The terrain's mesh details (stones, flowers): the baked mesh's texture times its vertex colour, lit by the
// main directional light and the ambient light with its own normals; they do not wave.
Shader "Hidden/TerrainEngine/Details/Vertexlit" {
    Properties {
        _MainTex ("Base (RGB) Alpha (A)", 2D) = "white" {}
        _Cutoff ("Alpha cutoff", Range(0,1)) = 0.375
    }
    SubShader {
        Tags { "Queue" = "Geometry+100" "IgnoreProjector" = "True" "RenderType" = "Grass" }
        Pass {
            Tags { "LightMode" = "ForwardBase" }
            Program "vp" {
                SubProgram "gles " {
"!!GLES
#ifdef VERTEX
attribute vec4 _glesVertex;
attribute vec4 _glesColor;
attribute vec4 _glesMultiTexCoord0;
attribute vec3 _glesNormal;
uniform highp mat4 glstate_matrix_mvp;
uniform highp mat4 _Object2World;
uniform highp vec4 _WorldSpaceLightPos0;
uniform mediump vec4 _LightColor0;
uniform mediump vec4 vorna_SHAr;
uniform mediump vec4 vorna_SHAg;
uniform mediump vec4 vorna_SHAb;
varying lowp vec4 color;
varying highp vec2 uv;
varying mediump vec3 light;
void main() {
    gl_Position = glstate_matrix_mvp * _glesVertex;
    uv = _glesMultiTexCoord0.xy;
    color = vec4(_glesColor.rgb, 1.0);
    highp vec3 n = normalize((_Object2World * vec4(_glesNormal, 0.0)).xyz);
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
uniform highp mat4 glstate_matrix_mvp;
uniform highp mat4 _Object2World;
uniform highp vec4 _WorldSpaceLightPos0;
uniform mediump vec4 _LightColor0;
uniform mediump vec4 vorna_SHAr;
uniform mediump vec4 vorna_SHAg;
uniform mediump vec4 vorna_SHAb;
varying lowp vec4 color;
varying highp vec2 uv;
varying mediump vec3 light;
void main() {
    gl_Position = glstate_matrix_mvp * _glesVertex;
    uv = _glesMultiTexCoord0.xy;
    color = vec4(_glesColor.rgb, 1.0);
    highp vec3 n = normalize((_Object2World * vec4(_glesNormal, 0.0)).xyz);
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
                    ConstBuffer "$Globals" 208
                    Matrix 0 [glstate_matrix_mvp]
                    Matrix 64 [_Object2World]
                    Vector 128 [_WorldSpaceLightPos0]
                    Vector 144 [_LightColor0]
                    Vector 160 [vorna_SHAr]
                    Vector 176 [vorna_SHAg]
                    Vector 192 [vorna_SHAb]
                    BindCB "$Globals" 0
"metal_vs
#include <metal_stdlib>
using namespace metal;
struct xlatMtlShaderInput {
  float4 _glesVertex [[attribute(0)]];
  float4 _glesColor [[attribute(1)]];
  float4 _glesMultiTexCoord0 [[attribute(2)]];
  float3 _glesNormal [[attribute(3)]];
};
struct xlatMtlShaderOutput {
  float4 gl_Position [[position]];
  float4 color;
  float2 uv;
  float3 light;
};
struct xlatMtlShaderUniform {
  float4x4 glstate_matrix_mvp;
  float4x4 _Object2World;
  float4 _WorldSpaceLightPos0;
  float4 _LightColor0;
  float4 vorna_SHAr;
  float4 vorna_SHAg;
  float4 vorna_SHAb;
};
vertex xlatMtlShaderOutput xlatMtlMain (xlatMtlShaderInput _mtl_i [[stage_in]], constant xlatMtlShaderUniform& _mtl_u [[buffer(0)]])
{
  xlatMtlShaderOutput _mtl_o;
  _mtl_o.gl_Position = _mtl_u.glstate_matrix_mvp * _mtl_i._glesVertex;
  _mtl_o.uv = _mtl_i._glesMultiTexCoord0.xy;
  _mtl_o.color = float4(_mtl_i._glesColor.rgb, 1.0);
  float3 n = normalize((_mtl_u._Object2World * float4(_mtl_i._glesNormal, 0.0)).xyz);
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
uniform highp mat4 glstate_matrix_mvp;
uniform highp mat4 _Object2World;
uniform highp vec4 _WorldSpaceLightPos0;
uniform mediump vec4 _LightColor0;
uniform mediump vec4 vorna_SHAr;
uniform mediump vec4 vorna_SHAg;
uniform mediump vec4 vorna_SHAb;
varying lowp vec4 color;
varying highp vec2 uv;
varying mediump vec3 light;
void main() {
    gl_Position = glstate_matrix_mvp * _glesVertex;
    uv = _glesMultiTexCoord0.xy;
    color = vec4(_glesColor.rgb, 1.0);
    highp vec3 n = normalize((_Object2World * vec4(_glesNormal, 0.0)).xyz);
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
uniform highp mat4 glstate_matrix_mvp;
uniform highp mat4 _Object2World;
uniform highp vec4 _WorldSpaceLightPos0;
uniform mediump vec4 _LightColor0;
uniform mediump vec4 vorna_SHAr;
uniform mediump vec4 vorna_SHAg;
uniform mediump vec4 vorna_SHAb;
varying lowp vec4 color;
varying highp vec2 uv;
varying mediump vec3 light;
void main() {
    gl_Position = glstate_matrix_mvp * _glesVertex;
    uv = _glesMultiTexCoord0.xy;
    color = vec4(_glesColor.rgb, 1.0);
    highp vec3 n = normalize((_Object2World * vec4(_glesNormal, 0.0)).xyz);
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
