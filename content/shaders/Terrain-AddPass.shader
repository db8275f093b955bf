// The terrain's further splat passes: four more splats blended by their own alpha map, lit as in the first
// pass, added onto what the passes before drew (equal depth passes).
Shader "Hidden/TerrainEngine/Splatmap/Lightmap-AddPass" {
    Properties {
        _Control ("Control (RGBA)", 2D) = "red" {}
        _Splat3 ("Layer 3 (A)", 2D) = "white" {}
        _Splat2 ("Layer 2 (B)", 2D) = "white" {}
        _Splat1 ("Layer 1 (G)", 2D) = "white" {}
        _Splat0 ("Layer 0 (R)", 2D) = "white" {}
        _MainTex ("BaseMap (RGB)", 2D) = "white" {}
    }
    SubShader {
        Tags { "SplatCount" = "4" "Queue" = "Geometry-100" "IgnoreProjector" = "True" "RenderType" = "Opaque" }
        Pass {
            Tags { "LightMode" = "ForwardBase" }
            ZWrite Off
            ZTest LEqual
            Blend One One
            Program "vp" {
                SubProgram "gles " {
"!!GLES
#ifdef VERTEX
attribute vec4 _glesVertex;
attribute vec3 _glesNormal;
attribute vec4 _glesMultiTexCoord0;
uniform highp mat4 glstate_matrix_mvp;
uniform highp mat4 _Object2World;
uniform highp vec4 _Splat0_ST;
uniform highp vec4 _Splat1_ST;
uniform highp vec4 _Splat2_ST;
uniform highp vec4 _Splat3_ST;
uniform mediump vec4 vorna_SHAr;
uniform mediump vec4 vorna_SHAg;
uniform mediump vec4 vorna_SHAb;
varying highp vec3 normal;
varying mediump vec3 vlight;
varying highp vec2 control;
varying highp vec4 uv01;
varying highp vec4 uv23;
void main() {
    gl_Position = glstate_matrix_mvp * _glesVertex;
    highp vec3 n = normalize((_Object2World * vec4(_glesNormal, 0.0)).xyz);
    normal = n;
    highp vec4 n1 = vec4(n, 1.0);
    vlight = vec3(dot(vorna_SHAr, n1), dot(vorna_SHAg, n1), dot(vorna_SHAb, n1));
    highp vec2 t = _glesMultiTexCoord0.xy;
    control = t;
    uv01 = vec4(t * _Splat0_ST.xy + _Splat0_ST.zw, t * _Splat1_ST.xy + _Splat1_ST.zw);
    uv23 = vec4(t * _Splat2_ST.xy + _Splat2_ST.zw, t * _Splat3_ST.xy + _Splat3_ST.zw);
}
#endif
#ifdef FRAGMENT
uniform sampler2D _Control;
uniform sampler2D _Splat0;
uniform sampler2D _Splat1;
uniform sampler2D _Splat2;
uniform sampler2D _Splat3;
uniform highp vec4 _WorldSpaceLightPos0;
uniform mediump vec4 _LightColor0;
varying highp vec3 normal;
varying mediump vec3 vlight;
varying highp vec2 control;
varying highp vec4 uv01;
varying highp vec4 uv23;
void main() {
    lowp vec4 weights = texture2D(_Control, control);
    lowp vec3 albedo = weights.r * texture2D(_Splat0, uv01.xy).rgb + weights.g * texture2D(_Splat1, uv01.zw).rgb +
                       weights.b * texture2D(_Splat2, uv23.xy).rgb + weights.a * texture2D(_Splat3, uv23.zw).rgb;
    highp float ndotl = max(dot(normalize(normal), _WorldSpaceLightPos0.xyz), 0.0);
    gl_FragColor = vec4(albedo * (_LightColor0.rgb * (ndotl * 2.0) + vlight), 1.0);
}
#endif
"
                }
                SubProgram "gles3 " {
"!!GLES3
#ifdef VERTEX
attribute vec4 _glesVertex;
attribute vec3 _glesNormal;
attribute vec4 _glesMultiTexCoord0;
uniform highp mat4 glstate_matrix_mvp;
uniform highp mat4 _Object2World;
uniform highp vec4 _Splat0_ST;
uniform highp vec4 _Splat1_ST;
uniform highp vec4 _Splat2_ST;
uniform highp vec4 _Splat3_ST;
uniform mediump vec4 vorna_SHAr;
uniform mediump vec4 vorna_SHAg;
uniform mediump vec4 vorna_SHAb;
varying highp vec3 normal;
varying mediump vec3 vlight;
varying highp vec2 control;
varying highp vec4 uv01;
varying highp vec4 uv23;
void main() {
    gl_Position = glstate_matrix_mvp * _glesVertex;
    highp vec3 n = normalize((_Object2World * vec4(_glesNormal, 0.0)).xyz);
    normal = n;
    highp vec4 n1 = vec4(n, 1.0);
    vlight = vec3(dot(vorna_SHAr, n1), dot(vorna_SHAg, n1), dot(vorna_SHAb, n1));
    highp vec2 t = _glesMultiTexCoord0.xy;
    control = t;
    uv01 = vec4(t * _Splat0_ST.xy + _Splat0_ST.zw, t * _Splat1_ST.xy + _Splat1_ST.zw);
    uv23 = vec4(t * _Splat2_ST.xy + _Splat2_ST.zw, t * _Splat3_ST.xy + _Splat3_ST.zw);
}
#endif
#ifdef FRAGMENT
uniform sampler2D _Control;
uniform sampler2D _Splat0;
uniform sampler2D _Splat1;
uniform sampler2D _Splat2;
uniform sampler2D _Splat3;
uniform highp vec4 _WorldSpaceLightPos0;
uniform mediump vec4 _LightColor0;
varying highp vec3 normal;
varying mediump vec3 vlight;
varying highp vec2 control;
varying highp vec4 uv01;
varying highp vec4 uv23;
void main() {
    lowp vec4 weights = texture2D(_Control, control);
    lowp vec3 albedo = weights.r * texture2D(_Splat0, uv01.xy).rgb + weights.g * texture2D(_Splat1, uv01.zw).rgb +
                       weights.b * texture2D(_Splat2, uv23.xy).rgb + weights.a * texture2D(_Splat3, uv23.zw).rgb;
    highp float ndotl = max(dot(normalize(normal), _WorldSpaceLightPos0.xyz), 0.0);
    gl_FragColor = vec4(albedo * (_LightColor0.rgb * (ndotl * 2.0) + vlight), 1.0);
}
#endif
"
                }
                SubProgram "metal " {
                    Bind "vertex" ATTR0
                    Bind "normal" ATTR1
                    Bind "texcoord" ATTR2
                    ConstBuffer "$Globals" 240
                    Matrix 0 [glstate_matrix_mvp]
                    Matrix 64 [_Object2World]
                    Vector 128 [_Splat0_ST]
                    Vector 144 [_Splat1_ST]
                    Vector 160 [_Splat2_ST]
                    Vector 176 [_Splat3_ST]
                    Vector 192 [vorna_SHAr]
                    Vector 208 [vorna_SHAg]
                    Vector 224 [vorna_SHAb]
                    BindCB "$Globals" 0
"metal_vs
#include <metal_stdlib>
using namespace metal;
struct xlatMtlShaderInput {
  float4 _glesVertex [[attribute(0)]];
  float3 _glesNormal [[attribute(1)]];
  float4 _glesMultiTexCoord0 [[attribute(2)]];
};
struct xlatMtlShaderOutput {
  float4 gl_Position [[position]];
  float3 normal;
  float3 vlight;
  float2 control;
  float4 uv01;
  float4 uv23;
};
struct xlatMtlShaderUniform {
  float4x4 glstate_matrix_mvp;
  float4x4 _Object2World;
  float4 _Splat0_ST;
  float4 _Splat1_ST;
  float4 _Splat2_ST;
  float4 _Splat3_ST;
  float4 vorna_SHAr;
  float4 vorna_SHAg;
  float4 vorna_SHAb;
};
vertex xlatMtlShaderOutput xlatMtlMain (xlatMtlShaderInput _mtl_i [[stage_in]], constant xlatMtlShaderUniform& _mtl_u [[buffer(0)]])
{
  xlatMtlShaderOutput _mtl_o;
  _mtl_o.gl_Position = _mtl_u.glstate_matrix_mvp * _mtl_i._glesVertex;
  float3 n = normalize((_mtl_u._Object2World * float4(_mtl_i._glesNormal, 0.0)).xyz);
  _mtl_o.normal = n;
  float4 n1 = float4(n, 1.0);
  _mtl_o.vlight = float3(dot(_mtl_u.vorna_SHAr, n1), dot(_mtl_u.vorna_SHAg, n1), dot(_mtl_u.vorna_SHAb, n1));
  float2 t = _mtl_i._glesMultiTexCoord0.xy;
  _mtl_o.control = t;
  _mtl_o.uv01 = float4(t * _mtl_u._Splat0_ST.xy + _mtl_u._Splat0_ST.zw, t * _mtl_u._Splat1_ST.xy + _mtl_u._Splat1_ST.zw);
  _mtl_o.uv23 = float4(t * _mtl_u._Splat2_ST.xy + _mtl_u._Splat2_ST.zw, t * _mtl_u._Splat3_ST.xy + _mtl_u._Splat3_ST.zw);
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
attribute vec3 _glesNormal;
attribute vec4 _glesMultiTexCoord0;
uniform highp mat4 glstate_matrix_mvp;
uniform highp mat4 _Object2World;
uniform highp vec4 _Splat0_ST;
uniform highp vec4 _Splat1_ST;
uniform highp vec4 _Splat2_ST;
uniform highp vec4 _Splat3_ST;
uniform mediump vec4 vorna_SHAr;
uniform mediump vec4 vorna_SHAg;
uniform mediump vec4 vorna_SHAb;
varying highp vec3 normal;
varying mediump vec3 vlight;
varying highp vec2 control;
varying highp vec4 uv01;
varying highp vec4 uv23;
void main() {
    gl_Position = glstate_matrix_mvp * _glesVertex;
    highp vec3 n = normalize((_Object2World * vec4(_glesNormal, 0.0)).xyz);
    normal = n;
    highp vec4 n1 = vec4(n, 1.0);
    vlight = vec3(dot(vorna_SHAr, n1), dot(vorna_SHAg, n1), dot(vorna_SHAb, n1));
    highp vec2 t = _glesMultiTexCoord0.xy;
    control = t;
    uv01 = vec4(t * _Splat0_ST.xy + _Splat0_ST.zw, t * _Splat1_ST.xy + _Splat1_ST.zw);
    uv23 = vec4(t * _Splat2_ST.xy + _Splat2_ST.zw, t * _Splat3_ST.xy + _Splat3_ST.zw);
}
#endif
#ifdef FRAGMENT
uniform sampler2D _Control;
uniform sampler2D _Splat0;
uniform sampler2D _Splat1;
uniform sampler2D _Splat2;
uniform sampler2D _Splat3;
uniform highp vec4 _WorldSpaceLightPos0;
uniform mediump vec4 _LightColor0;
varying highp vec3 normal;
varying mediump vec3 vlight;
varying highp vec2 control;
varying highp vec4 uv01;
varying highp vec4 uv23;
void main() {
    lowp vec4 weights = texture2D(_Control, control);
    lowp vec3 albedo = weights.r * texture2D(_Splat0, uv01.xy).rgb + weights.g * texture2D(_Splat1, uv01.zw).rgb +
                       weights.b * texture2D(_Splat2, uv23.xy).rgb + weights.a * texture2D(_Splat3, uv23.zw).rgb;
    highp float ndotl = max(dot(normalize(normal), _WorldSpaceLightPos0.xyz), 0.0);
    gl_FragColor = vec4(albedo * (_LightColor0.rgb * (ndotl * 2.0) + vlight), 1.0);
}
#endif
"
                }
                SubProgram "gles3 " {
"!!GLES3
#ifdef VERTEX
attribute vec4 _glesVertex;
attribute vec3 _glesNormal;
attribute vec4 _glesMultiTexCoord0;
uniform highp mat4 glstate_matrix_mvp;
uniform highp mat4 _Object2World;
uniform highp vec4 _Splat0_ST;
uniform highp vec4 _Splat1_ST;
uniform highp vec4 _Splat2_ST;
uniform highp vec4 _Splat3_ST;
uniform mediump vec4 vorna_SHAr;
uniform mediump vec4 vorna_SHAg;
uniform mediump vec4 vorna_SHAb;
varying highp vec3 normal;
varying mediump vec3 vlight;
varying highp vec2 control;
varying highp vec4 uv01;
varying highp vec4 uv23;
void main() {
    gl_Position = glstate_matrix_mvp * _glesVertex;
    highp vec3 n = normalize((_Object2World * vec4(_glesNormal, 0.0)).xyz);
    normal = n;
    highp vec4 n1 = vec4(n, 1.0);
    vlight = vec3(dot(vorna_SHAr, n1), dot(vorna_SHAg, n1), dot(vorna_SHAb, n1));
    highp vec2 t = _glesMultiTexCoord0.xy;
    control = t;
    uv01 = vec4(t * _Splat0_ST.xy + _Splat0_ST.zw, t * _Splat1_ST.xy + _Splat1_ST.zw);
    uv23 = vec4(t * _Splat2_ST.xy + _Splat2_ST.zw, t * _Splat3_ST.xy + _Splat3_ST.zw);
}
#endif
#ifdef FRAGMENT
uniform sampler2D _Control;
uniform sampler2D _Splat0;
uniform sampler2D _Splat1;
uniform sampler2D _Splat2;
uniform sampler2D _Splat3;
uniform highp vec4 _WorldSpaceLightPos0;
uniform mediump vec4 _LightColor0;
varying highp vec3 normal;
varying mediump vec3 vlight;
varying highp vec2 control;
varying highp vec4 uv01;
varying highp vec4 uv23;
void main() {
    lowp vec4 weights = texture2D(_Control, control);
    lowp vec3 albedo = weights.r * texture2D(_Splat0, uv01.xy).rgb + weights.g * texture2D(_Splat1, uv01.zw).rgb +
                       weights.b * texture2D(_Splat2, uv23.xy).rgb + weights.a * texture2D(_Splat3, uv23.zw).rgb;
    highp float ndotl = max(dot(normalize(normal), _WorldSpaceLightPos0.xyz), 0.0);
    gl_FragColor = vec4(albedo * (_LightColor0.rgb * (ndotl * 2.0) + vlight), 1.0);
}
#endif
"
                }
                SubProgram "metal " {
                    ConstBuffer "$Globals" 32
                    Vector 0 [_WorldSpaceLightPos0]
                    Vector 16 [_LightColor0]
                    SetTexture 0 [_Control] 2D 0
                    SetTexture 1 [_Splat0] 2D 1
                    SetTexture 2 [_Splat1] 2D 2
                    SetTexture 3 [_Splat2] 2D 3
                    SetTexture 4 [_Splat3] 2D 4
                    BindCB "$Globals" 0
"metal_fs
#include <metal_stdlib>
using namespace metal;
struct xlatMtlShaderInput {
  float3 normal;
  float3 vlight;
  float2 control;
  float4 uv01;
  float4 uv23;
};
struct xlatMtlShaderOutput {
  half4 _glesFragData_0 [[color(0)]];
};
struct xlatMtlShaderUniform {
  float4 _WorldSpaceLightPos0;
  float4 _LightColor0;
};
fragment xlatMtlShaderOutput xlatMtlMain (xlatMtlShaderInput _mtl_i [[stage_in]], constant xlatMtlShaderUniform& _mtl_u [[buffer(0)]], texture2d<float> _Control [[texture(0)]], sampler _mtlsmp__Control [[sampler(0)]], texture2d<float> _Splat0 [[texture(1)]], sampler _mtlsmp__Splat0 [[sampler(1)]], texture2d<float> _Splat1 [[texture(2)]], sampler _mtlsmp__Splat1 [[sampler(2)]], texture2d<float> _Splat2 [[texture(3)]], sampler _mtlsmp__Splat2 [[sampler(3)]], texture2d<float> _Splat3 [[texture(4)]], sampler _mtlsmp__Splat3 [[sampler(4)]])
{
  xlatMtlShaderOutput _mtl_o;
  float4 _fragColor;
  float4 weights = _Control.sample(_mtlsmp__Control,  _mtl_i.control);
  float3 albedo = weights.r * _Splat0.sample(_mtlsmp__Splat0,  _mtl_i.uv01.xy).rgb + weights.g * _Splat1.sample(_mtlsmp__Splat1,  _mtl_i.uv01.zw).rgb +
  weights.b * _Splat2.sample(_mtlsmp__Splat2,  _mtl_i.uv23.xy).rgb + weights.a * _Splat3.sample(_mtlsmp__Splat3,  _mtl_i.uv23.zw).rgb;
  float ndotl = max(dot(normalize(_mtl_i.normal), _mtl_u._WorldSpaceLightPos0.xyz), 0.0);
  _fragColor = float4(albedo * (_mtl_u._LightColor0.rgb * (ndotl * 2.0) + _mtl_i.vlight), 1.0);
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
