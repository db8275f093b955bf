// The soft-shadow blur of a screen-space shadow texture (shadow in red, view depth in green and blue): the
// centre and eight taps at _BlurOffsets0..7, each tap weighted by how close its depth lies to the centre's
// (1 - |difference| / vorna_ShadowBlurParams.x, none below 0), the radius shrunk with the distance by the
// softness fade in vorna_ShadowBlurParams.y. The result's red is the weighted mean; 1 means unshadowed.
Shader "Hidden/Shadow-ScreenBlur" {
    Properties {
        _MainTex ("", 2D) = "white" {}
    }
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
uniform highp sampler2D _MainTex;
uniform highp vec4 vorna_ShadowBlurParams;
uniform highp vec4 _BlurOffsets0;
uniform highp vec4 _BlurOffsets1;
uniform highp vec4 _BlurOffsets2;
uniform highp vec4 _BlurOffsets3;
uniform highp vec4 _BlurOffsets4;
uniform highp vec4 _BlurOffsets5;
uniform highp vec4 _BlurOffsets6;
uniform highp vec4 _BlurOffsets7;
varying highp vec2 uv;
highp float Depth(highp vec4 c) { return c.g + c.b / 255.0; }
// One tap: its shadow weighted by how close its depth lies to the centre's (none beyond 0.2 world units).
void Tap(highp vec2 offset, highp float depth, inout highp vec2 sum) {
    highp vec4 c = texture2D(_MainTex, uv + offset);
    highp float w = clamp(1.0 - abs(Depth(c) - depth) / vorna_ShadowBlurParams.x, 0.0, 1.0);
    sum += vec2(c.r * w, w);
}
void main() {
    highp vec4 centre = texture2D(_MainTex, uv);
    highp float depth = Depth(centre);
    // The radius shrinks with the distance as the softness fade asks: 1 / (1 + fade x depth / far).
    highp float radius = 1.0 / (1.0 + vorna_ShadowBlurParams.y * depth * 0.05 / vorna_ShadowBlurParams.x);
    highp vec2 sum = vec2(centre.r, 1.0);
    Tap(_BlurOffsets0.xy * radius, depth, sum);
    Tap(_BlurOffsets1.xy * radius, depth, sum);
    Tap(_BlurOffsets2.xy * radius, depth, sum);
    Tap(_BlurOffsets3.xy * radius, depth, sum);
    Tap(_BlurOffsets4.xy * radius, depth, sum);
    Tap(_BlurOffsets5.xy * radius, depth, sum);
    Tap(_BlurOffsets6.xy * radius, depth, sum);
    Tap(_BlurOffsets7.xy * radius, depth, sum);
    gl_FragColor = vec4(sum.x / sum.y, centre.g, centre.b, 0.0);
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
uniform highp sampler2D _MainTex;
uniform highp vec4 vorna_ShadowBlurParams;
uniform highp vec4 _BlurOffsets0;
uniform highp vec4 _BlurOffsets1;
uniform highp vec4 _BlurOffsets2;
uniform highp vec4 _BlurOffsets3;
uniform highp vec4 _BlurOffsets4;
uniform highp vec4 _BlurOffsets5;
uniform highp vec4 _BlurOffsets6;
uniform highp vec4 _BlurOffsets7;
varying highp vec2 uv;
highp float Depth(highp vec4 c) { return c.g + c.b / 255.0; }
// One tap: its shadow weighted by how close its depth lies to the centre's (none beyond 0.2 world units).
void Tap(highp vec2 offset, highp float depth, inout highp vec2 sum) {
    highp vec4 c = texture2D(_MainTex, uv + offset);
    highp float w = clamp(1.0 - abs(Depth(c) - depth) / vorna_ShadowBlurParams.x, 0.0, 1.0);
    sum += vec2(c.r * w, w);
}
void main() {
    highp vec4 centre = texture2D(_MainTex, uv);
    highp float depth = Depth(centre);
    // The radius shrinks with the distance as the softness fade asks: 1 / (1 + fade x depth / far).
    highp float radius = 1.0 / (1.0 + vorna_ShadowBlurParams.y * depth * 0.05 / vorna_ShadowBlurParams.x);
    highp vec2 sum = vec2(centre.r, 1.0);
    Tap(_BlurOffsets0.xy * radius, depth, sum);
    Tap(_BlurOffsets1.xy * radius, depth, sum);
    Tap(_BlurOffsets2.xy * radius, depth, sum);
    Tap(_BlurOffsets3.xy * radius, depth, sum);
    Tap(_BlurOffsets4.xy * radius, depth, sum);
    Tap(_BlurOffsets5.xy * radius, depth, sum);
    Tap(_BlurOffsets6.xy * radius, depth, sum);
    Tap(_BlurOffsets7.xy * radius, depth, sum);
    gl_FragColor = vec4(sum.x / sum.y, centre.g, centre.b, 0.0);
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
uniform highp sampler2D _MainTex;
uniform highp vec4 vorna_ShadowBlurParams;
uniform highp vec4 _BlurOffsets0;
uniform highp vec4 _BlurOffsets1;
uniform highp vec4 _BlurOffsets2;
uniform highp vec4 _BlurOffsets3;
uniform highp vec4 _BlurOffsets4;
uniform highp vec4 _BlurOffsets5;
uniform highp vec4 _BlurOffsets6;
uniform highp vec4 _BlurOffsets7;
varying highp vec2 uv;
highp float Depth(highp vec4 c) { return c.g + c.b / 255.0; }
// One tap: its shadow weighted by how close its depth lies to the centre's (none beyond 0.2 world units).
void Tap(highp vec2 offset, highp float depth, inout highp vec2 sum) {
    highp vec4 c = texture2D(_MainTex, uv + offset);
    highp float w = clamp(1.0 - abs(Depth(c) - depth) / vorna_ShadowBlurParams.x, 0.0, 1.0);
    sum += vec2(c.r * w, w);
}
void main() {
    highp vec4 centre = texture2D(_MainTex, uv);
    highp float depth = Depth(centre);
    // The radius shrinks with the distance as the softness fade asks: 1 / (1 + fade x depth / far).
    highp float radius = 1.0 / (1.0 + vorna_ShadowBlurParams.y * depth * 0.05 / vorna_ShadowBlurParams.x);
    highp vec2 sum = vec2(centre.r, 1.0);
    Tap(_BlurOffsets0.xy * radius, depth, sum);
    Tap(_BlurOffsets1.xy * radius, depth, sum);
    Tap(_BlurOffsets2.xy * radius, depth, sum);
    Tap(_BlurOffsets3.xy * radius, depth, sum);
    Tap(_BlurOffsets4.xy * radius, depth, sum);
    Tap(_BlurOffsets5.xy * radius, depth, sum);
    Tap(_BlurOffsets6.xy * radius, depth, sum);
    Tap(_BlurOffsets7.xy * radius, depth, sum);
    gl_FragColor = vec4(sum.x / sum.y, centre.g, centre.b, 0.0);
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
uniform highp sampler2D _MainTex;
uniform highp vec4 vorna_ShadowBlurParams;
uniform highp vec4 _BlurOffsets0;
uniform highp vec4 _BlurOffsets1;
uniform highp vec4 _BlurOffsets2;
uniform highp vec4 _BlurOffsets3;
uniform highp vec4 _BlurOffsets4;
uniform highp vec4 _BlurOffsets5;
uniform highp vec4 _BlurOffsets6;
uniform highp vec4 _BlurOffsets7;
varying highp vec2 uv;
highp float Depth(highp vec4 c) { return c.g + c.b / 255.0; }
// One tap: its shadow weighted by how close its depth lies to the centre's (none beyond 0.2 world units).
void Tap(highp vec2 offset, highp float depth, inout highp vec2 sum) {
    highp vec4 c = texture2D(_MainTex, uv + offset);
    highp float w = clamp(1.0 - abs(Depth(c) - depth) / vorna_ShadowBlurParams.x, 0.0, 1.0);
    sum += vec2(c.r * w, w);
}
void main() {
    highp vec4 centre = texture2D(_MainTex, uv);
    highp float depth = Depth(centre);
    // The radius shrinks with the distance as the softness fade asks: 1 / (1 + fade x depth / far).
    highp float radius = 1.0 / (1.0 + vorna_ShadowBlurParams.y * depth * 0.05 / vorna_ShadowBlurParams.x);
    highp vec2 sum = vec2(centre.r, 1.0);
    Tap(_BlurOffsets0.xy * radius, depth, sum);
    Tap(_BlurOffsets1.xy * radius, depth, sum);
    Tap(_BlurOffsets2.xy * radius, depth, sum);
    Tap(_BlurOffsets3.xy * radius, depth, sum);
    Tap(_BlurOffsets4.xy * radius, depth, sum);
    Tap(_BlurOffsets5.xy * radius, depth, sum);
    Tap(_BlurOffsets6.xy * radius, depth, sum);
    Tap(_BlurOffsets7.xy * radius, depth, sum);
    gl_FragColor = vec4(sum.x / sum.y, centre.g, centre.b, 0.0);
}
#endif
"
                }
                SubProgram "metal " {
                    ConstBuffer "$Globals" 144
                    Vector 0 [vorna_ShadowBlurParams]
                    Vector 16 [_BlurOffsets0]
                    Vector 32 [_BlurOffsets1]
                    Vector 48 [_BlurOffsets2]
                    Vector 64 [_BlurOffsets3]
                    Vector 80 [_BlurOffsets4]
                    Vector 96 [_BlurOffsets5]
                    Vector 112 [_BlurOffsets6]
                    Vector 128 [_BlurOffsets7]
                    SetTexture 0 [_MainTex] 2D 0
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
  float4 vorna_ShadowBlurParams;
  float4 _BlurOffsets0;
  float4 _BlurOffsets1;
  float4 _BlurOffsets2;
  float4 _BlurOffsets3;
  float4 _BlurOffsets4;
  float4 _BlurOffsets5;
  float4 _BlurOffsets6;
  float4 _BlurOffsets7;
};
float Depth(float4 c, xlatMtlShaderInput _mtl_i, constant xlatMtlShaderUniform& _mtl_u, texture2d<float> _MainTex, sampler _mtlsmp__MainTex) { return c.g + c.b / 255.0; }
void Tap(float2 offset, float depth, thread float2& sum, xlatMtlShaderInput _mtl_i, constant xlatMtlShaderUniform& _mtl_u, texture2d<float> _MainTex, sampler _mtlsmp__MainTex) {
    float4 c = _MainTex.sample(_mtlsmp__MainTex,  _mtl_i.uv + offset);
    float w = clamp(1.0 - abs(Depth(c, _mtl_i, _mtl_u, _MainTex, _mtlsmp__MainTex) - depth) / _mtl_u.vorna_ShadowBlurParams.x, 0.0, 1.0);
    sum += float2(c.r * w, w);
}
fragment xlatMtlShaderOutput xlatMtlMain (xlatMtlShaderInput _mtl_i [[stage_in]], constant xlatMtlShaderUniform& _mtl_u [[buffer(0)]], texture2d<float> _MainTex [[texture(0)]], sampler _mtlsmp__MainTex [[sampler(0)]])
{
  xlatMtlShaderOutput _mtl_o;
  float4 _fragColor;
  float4 centre = _MainTex.sample(_mtlsmp__MainTex,  _mtl_i.uv);
  float depth = Depth(centre, _mtl_i, _mtl_u, _MainTex, _mtlsmp__MainTex);
  float radius = 1.0 / (1.0 + _mtl_u.vorna_ShadowBlurParams.y * depth * 0.05 / _mtl_u.vorna_ShadowBlurParams.x);
  float2 sum = float2(centre.r, 1.0);
  Tap(_mtl_u._BlurOffsets0.xy * radius, depth, sum, _mtl_i, _mtl_u, _MainTex, _mtlsmp__MainTex);
  Tap(_mtl_u._BlurOffsets1.xy * radius, depth, sum, _mtl_i, _mtl_u, _MainTex, _mtlsmp__MainTex);
  Tap(_mtl_u._BlurOffsets2.xy * radius, depth, sum, _mtl_i, _mtl_u, _MainTex, _mtlsmp__MainTex);
  Tap(_mtl_u._BlurOffsets3.xy * radius, depth, sum, _mtl_i, _mtl_u, _MainTex, _mtlsmp__MainTex);
  Tap(_mtl_u._BlurOffsets4.xy * radius, depth, sum, _mtl_i, _mtl_u, _MainTex, _mtlsmp__MainTex);
  Tap(_mtl_u._BlurOffsets5.xy * radius, depth, sum, _mtl_i, _mtl_u, _MainTex, _mtlsmp__MainTex);
  Tap(_mtl_u._BlurOffsets6.xy * radius, depth, sum, _mtl_i, _mtl_u, _MainTex, _mtlsmp__MainTex);
  Tap(_mtl_u._BlurOffsets7.xy * radius, depth, sum, _mtl_i, _mtl_u, _MainTex, _mtlsmp__MainTex);
  _fragColor = float4(sum.x / sum.y, centre.g, centre.b, 0.0);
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
