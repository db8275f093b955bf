// The immediate-mode GUI's textures: _MainTex times the vertex colour, its alpha masked by the GUI clip mask
// (the global _GUIClipTexture, sampled through _GUIClipTextureMatrix at the vertex's local GUI position).
Shader "Hidden/Internal-GUITextureClip" {
    Properties {
        _MainTex ("Texture", 2D) = "white" {}
    }
    SubShader {
        Tags { "ForceSupported" = "True" }
        Pass {
            Fog { Mode Off }
            Lighting Off
            Cull Off
            ZWrite Off
            ZTest Always
            Blend SrcAlpha OneMinusSrcAlpha
            Program "vp" {
                SubProgram "gles " {
"!!GLES
#ifdef VERTEX
attribute vec4 _glesVertex;
attribute vec4 _glesColor;
attribute vec4 _glesMultiTexCoord0;
uniform highp mat4 glstate_matrix_mvp;
uniform highp mat4 glstate_matrix_modelview0;
uniform highp mat4 _GUIClipTextureMatrix;
varying lowp vec4 color;
varying highp vec2 uv;
varying highp vec2 clipUV;
void main() {
    gl_Position = glstate_matrix_mvp * _glesVertex;
    color = _glesColor;
    uv = _glesMultiTexCoord0.xy;
    clipUV = (_GUIClipTextureMatrix * (glstate_matrix_modelview0 * _glesVertex)).xy;
}
#endif
#ifdef FRAGMENT
uniform sampler2D _MainTex;
uniform sampler2D _GUIClipTexture;
varying lowp vec4 color;
varying highp vec2 uv;
varying highp vec2 clipUV;
void main() {
    lowp vec4 c = texture2D(_MainTex, uv) * color;
    c.a *= texture2D(_GUIClipTexture, clipUV).a;
    gl_FragColor = c;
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
uniform highp mat4 glstate_matrix_mvp;
uniform highp mat4 glstate_matrix_modelview0;
uniform highp mat4 _GUIClipTextureMatrix;
varying lowp vec4 color;
varying highp vec2 uv;
varying highp vec2 clipUV;
void main() {
    gl_Position = glstate_matrix_mvp * _glesVertex;
    color = _glesColor;
    uv = _glesMultiTexCoord0.xy;
    clipUV = (_GUIClipTextureMatrix * (glstate_matrix_modelview0 * _glesVertex)).xy;
}
#endif
#ifdef FRAGMENT
uniform sampler2D _MainTex;
uniform sampler2D _GUIClipTexture;
varying lowp vec4 color;
varying highp vec2 uv;
varying highp vec2 clipUV;
void main() {
    lowp vec4 c = texture2D(_MainTex, uv) * color;
    c.a *= texture2D(_GUIClipTexture, clipUV).a;
    gl_FragColor = c;
}
#endif
"
                }
                SubProgram "metal " {
                    Bind "vertex" ATTR0
                    Bind "color" ATTR1
                    Bind "texcoord" ATTR2
                    ConstBuffer "$Globals" 192
                    Matrix 0 [glstate_matrix_mvp]
                    Matrix 64 [glstate_matrix_modelview0]
                    Matrix 128 [_GUIClipTextureMatrix]
                    BindCB "$Globals" 0
"metal_vs
#include <metal_stdlib>
using namespace metal;
struct xlatMtlShaderInput {
  float4 _glesVertex [[attribute(0)]];
  float4 _glesColor [[attribute(1)]];
  float4 _glesMultiTexCoord0 [[attribute(2)]];
};
struct xlatMtlShaderOutput {
  float4 gl_Position [[position]];
  float4 color;
  float2 uv;
  float2 clipUV;
};
struct xlatMtlShaderUniform {
  float4x4 glstate_matrix_mvp;
  float4x4 glstate_matrix_modelview0;
  float4x4 _GUIClipTextureMatrix;
};
vertex xlatMtlShaderOutput xlatMtlMain (xlatMtlShaderInput _mtl_i [[stage_in]], constant xlatMtlShaderUniform& _mtl_u [[buffer(0)]])
{
  xlatMtlShaderOutput _mtl_o;
  _mtl_o.gl_Position = _mtl_u.glstate_matrix_mvp * _mtl_i._glesVertex;
  _mtl_o.color = _mtl_i._glesColor;
  _mtl_o.uv = _mtl_i._glesMultiTexCoord0.xy;
  _mtl_o.clipUV = (_mtl_u._GUIClipTextureMatrix * (_mtl_u.glstate_matrix_modelview0 * _mtl_i._glesVertex)).xy;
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
uniform highp mat4 glstate_matrix_mvp;
uniform highp mat4 glstate_matrix_modelview0;
uniform highp mat4 _GUIClipTextureMatrix;
varying lowp vec4 color;
varying highp vec2 uv;
varying highp vec2 clipUV;
void main() {
    gl_Position = glstate_matrix_mvp * _glesVertex;
    color = _glesColor;
    uv = _glesMultiTexCoord0.xy;
    clipUV = (_GUIClipTextureMatrix * (glstate_matrix_modelview0 * _glesVertex)).xy;
}
#endif
#ifdef FRAGMENT
uniform sampler2D _MainTex;
uniform sampler2D _GUIClipTexture;
varying lowp vec4 color;
varying highp vec2 uv;
varying highp vec2 clipUV;
void main() {
    lowp vec4 c = texture2D(_MainTex, uv) * color;
    c.a *= texture2D(_GUIClipTexture, clipUV).a;
    gl_FragColor = c;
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
uniform highp mat4 glstate_matrix_mvp;
uniform highp mat4 glstate_matrix_modelview0;
uniform highp mat4 _GUIClipTextureMatrix;
varying lowp vec4 color;
varying highp vec2 uv;
varying highp vec2 clipUV;
void main() {
    gl_Position = glstate_matrix_mvp * _glesVertex;
    color = _glesColor;
    uv = _glesMultiTexCoord0.xy;
    clipUV = (_GUIClipTextureMatrix * (glstate_matrix_modelview0 * _glesVertex)).xy;
}
#endif
#ifdef FRAGMENT
uniform sampler2D _MainTex;
uniform sampler2D _GUIClipTexture;
varying lowp vec4 color;
varying highp vec2 uv;
varying highp vec2 clipUV;
void main() {
    lowp vec4 c = texture2D(_MainTex, uv) * color;
    c.a *= texture2D(_GUIClipTexture, clipUV).a;
    gl_FragColor = c;
}
#endif
"
                }
                SubProgram "metal " {
                    ConstBuffer "$Globals" 16
                    SetTexture 0 [_MainTex] 2D 0
                    SetTexture 1 [_GUIClipTexture] 2D 1
                    BindCB "$Globals" 0
"metal_fs
#include <metal_stdlib>
using namespace metal;
struct xlatMtlShaderInput {
  float4 color;
  float2 uv;
  float2 clipUV;
};
struct xlatMtlShaderOutput {
  half4 _glesFragData_0 [[color(0)]];
};
struct xlatMtlShaderUniform {
  float4 _unused;
};
fragment xlatMtlShaderOutput xlatMtlMain (xlatMtlShaderInput _mtl_i [[stage_in]], constant xlatMtlShaderUniform& _mtl_u [[buffer(0)]], texture2d<float> _MainTex [[texture(0)]], sampler _mtlsmp__MainTex [[sampler(0)]], texture2d<float> _GUIClipTexture [[texture(1)]], sampler _mtlsmp__GUIClipTexture [[sampler(1)]])
{
  xlatMtlShaderOutput _mtl_o;
  float4 _fragColor;
  float4 c = _MainTex.sample(_mtlsmp__MainTex,  _mtl_i.uv) * _mtl_i.color;
  c.a *= _GUIClipTexture.sample(_mtlsmp__GUIClipTexture,  _mtl_i.clipUV).a;
  _fragColor = c;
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
