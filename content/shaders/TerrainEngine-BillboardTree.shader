// Far terrain trees: each tree a quad facing the camera of the imposter pictures, spread from the tree's
// position along _TreeBillboardCameraRight and _TreeBillboardCameraUp by its second texture coordinate, showing
// its strip of the imposter texture _MainTex (cut out where the picture's alpha is below one half) times the
// tree's colour. Quads of trees beyond the tree distance (_TreeBillboardDistances.x, squared) are dropped.
Shader "Hidden/TerrainEngine/BillboardTree" {
    Properties {
        _MainTex ("Base (RGB) Alpha (A)", 2D) = "white" {}
    }
    SubShader {
        Tags { "Queue" = "AlphaTest" "RenderType" = "TreeBillboard" }
        Pass {
            Cull Off
            Program "vp" {
                SubProgram "gles " {
"!!GLES
#ifdef VERTEX
attribute vec4 _glesVertex;
attribute vec4 _glesColor;
attribute vec4 _glesMultiTexCoord0;
attribute vec4 _glesMultiTexCoord1;
uniform highp mat4 glstate_matrix_mvp;
uniform highp vec4 _TreeBillboardCameraRight;
uniform highp vec4 _TreeBillboardCameraUp;
uniform highp vec4 _TreeBillboardCameraPos;
uniform highp vec4 _TreeBillboardDistances;
varying highp vec2 uv;
varying lowp vec4 color;
void main() {
    highp vec3 base = _glesVertex.xyz;
    highp vec3 p = base + _TreeBillboardCameraRight.xyz * _glesMultiTexCoord1.x + _TreeBillboardCameraUp.xyz * _glesMultiTexCoord1.y;
    highp vec2 d = base.xz - _TreeBillboardCameraPos.xz;
    gl_Position = glstate_matrix_mvp * vec4(p, 1.0);
    // Beyond the tree distance a billboard collapses to nothing.
    if (dot(d, d) > _TreeBillboardDistances.x)
        gl_Position = vec4(2.0, 2.0, 2.0, 1.0);
    uv = vec2(_glesMultiTexCoord0.x, _glesMultiTexCoord0.y > 0.0 ? 1.0 : 0.0);
    color = _glesColor;
}
#endif
#ifdef FRAGMENT
uniform sampler2D _MainTex;
varying highp vec2 uv;
varying lowp vec4 color;
void main() {
    lowp vec4 c = texture2D(_MainTex, uv);
    if (c.a < 0.5)
        discard;
    gl_FragColor = vec4(c.rgb * color.rgb, 1.0);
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
attribute vec4 _glesMultiTexCoord1;
uniform highp mat4 glstate_matrix_mvp;
uniform highp vec4 _TreeBillboardCameraRight;
uniform highp vec4 _TreeBillboardCameraUp;
uniform highp vec4 _TreeBillboardCameraPos;
uniform highp vec4 _TreeBillboardDistances;
varying highp vec2 uv;
varying lowp vec4 color;
void main() {
    highp vec3 base = _glesVertex.xyz;
    highp vec3 p = base + _TreeBillboardCameraRight.xyz * _glesMultiTexCoord1.x + _TreeBillboardCameraUp.xyz * _glesMultiTexCoord1.y;
    highp vec2 d = base.xz - _TreeBillboardCameraPos.xz;
    gl_Position = glstate_matrix_mvp * vec4(p, 1.0);
    // Beyond the tree distance a billboard collapses to nothing.
    if (dot(d, d) > _TreeBillboardDistances.x)
        gl_Position = vec4(2.0, 2.0, 2.0, 1.0);
    uv = vec2(_glesMultiTexCoord0.x, _glesMultiTexCoord0.y > 0.0 ? 1.0 : 0.0);
    color = _glesColor;
}
#endif
#ifdef FRAGMENT
uniform sampler2D _MainTex;
varying highp vec2 uv;
varying lowp vec4 color;
void main() {
    lowp vec4 c = texture2D(_MainTex, uv);
    if (c.a < 0.5)
        discard;
    gl_FragColor = vec4(c.rgb * color.rgb, 1.0);
}
#endif
"
                }
                SubProgram "metal " {
                    Bind "vertex" ATTR0
                    Bind "color" ATTR1
                    Bind "texcoord" ATTR2
                    Bind "texcoord1" ATTR3
                    ConstBuffer "$Globals" 128
                    Matrix 0 [glstate_matrix_mvp]
                    Vector 64 [_TreeBillboardCameraRight]
                    Vector 80 [_TreeBillboardCameraUp]
                    Vector 96 [_TreeBillboardCameraPos]
                    Vector 112 [_TreeBillboardDistances]
                    BindCB "$Globals" 0
"metal_vs
#include <metal_stdlib>
using namespace metal;
struct xlatMtlShaderInput {
  float4 _glesVertex [[attribute(0)]];
  float4 _glesColor [[attribute(1)]];
  float4 _glesMultiTexCoord0 [[attribute(2)]];
  float4 _glesMultiTexCoord1 [[attribute(3)]];
};
struct xlatMtlShaderOutput {
  float4 gl_Position [[position]];
  float2 uv;
  float4 color;
};
struct xlatMtlShaderUniform {
  float4x4 glstate_matrix_mvp;
  float4 _TreeBillboardCameraRight;
  float4 _TreeBillboardCameraUp;
  float4 _TreeBillboardCameraPos;
  float4 _TreeBillboardDistances;
};
vertex xlatMtlShaderOutput xlatMtlMain (xlatMtlShaderInput _mtl_i [[stage_in]], constant xlatMtlShaderUniform& _mtl_u [[buffer(0)]])
{
  xlatMtlShaderOutput _mtl_o;
  float3 base = _mtl_i._glesVertex.xyz;
  float3 p = base + _mtl_u._TreeBillboardCameraRight.xyz * _mtl_i._glesMultiTexCoord1.x + _mtl_u._TreeBillboardCameraUp.xyz * _mtl_i._glesMultiTexCoord1.y;
  float2 d = base.xz - _mtl_u._TreeBillboardCameraPos.xz;
  _mtl_o.gl_Position = _mtl_u.glstate_matrix_mvp * float4(p, 1.0);
  if (dot(d, d) > _mtl_u._TreeBillboardDistances.x)
  _mtl_o.gl_Position = float4(2.0, 2.0, 2.0, 1.0);
  _mtl_o.uv = float2(_mtl_i._glesMultiTexCoord0.x, _mtl_i._glesMultiTexCoord0.y > 0.0 ? 1.0 : 0.0);
  _mtl_o.color = _mtl_i._glesColor;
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
attribute vec4 _glesMultiTexCoord1;
uniform highp mat4 glstate_matrix_mvp;
uniform highp vec4 _TreeBillboardCameraRight;
uniform highp vec4 _TreeBillboardCameraUp;
uniform highp vec4 _TreeBillboardCameraPos;
uniform highp vec4 _TreeBillboardDistances;
varying highp vec2 uv;
varying lowp vec4 color;
void main() {
    highp vec3 base = _glesVertex.xyz;
    highp vec3 p = base + _TreeBillboardCameraRight.xyz * _glesMultiTexCoord1.x + _TreeBillboardCameraUp.xyz * _glesMultiTexCoord1.y;
    highp vec2 d = base.xz - _TreeBillboardCameraPos.xz;
    gl_Position = glstate_matrix_mvp * vec4(p, 1.0);
    // Beyond the tree distance a billboard collapses to nothing.
    if (dot(d, d) > _TreeBillboardDistances.x)
        gl_Position = vec4(2.0, 2.0, 2.0, 1.0);
    uv = vec2(_glesMultiTexCoord0.x, _glesMultiTexCoord0.y > 0.0 ? 1.0 : 0.0);
    color = _glesColor;
}
#endif
#ifdef FRAGMENT
uniform sampler2D _MainTex;
varying highp vec2 uv;
varying lowp vec4 color;
void main() {
    lowp vec4 c = texture2D(_MainTex, uv);
    if (c.a < 0.5)
        discard;
    gl_FragColor = vec4(c.rgb * color.rgb, 1.0);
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
attribute vec4 _glesMultiTexCoord1;
uniform highp mat4 glstate_matrix_mvp;
uniform highp vec4 _TreeBillboardCameraRight;
uniform highp vec4 _TreeBillboardCameraUp;
uniform highp vec4 _TreeBillboardCameraPos;
uniform highp vec4 _TreeBillboardDistances;
varying highp vec2 uv;
varying lowp vec4 color;
void main() {
    highp vec3 base = _glesVertex.xyz;
    highp vec3 p = base + _TreeBillboardCameraRight.xyz * _glesMultiTexCoord1.x + _TreeBillboardCameraUp.xyz * _glesMultiTexCoord1.y;
    highp vec2 d = base.xz - _TreeBillboardCameraPos.xz;
    gl_Position = glstate_matrix_mvp * vec4(p, 1.0);
    // Beyond the tree distance a billboard collapses to nothing.
    if (dot(d, d) > _TreeBillboardDistances.x)
        gl_Position = vec4(2.0, 2.0, 2.0, 1.0);
    uv = vec2(_glesMultiTexCoord0.x, _glesMultiTexCoord0.y > 0.0 ? 1.0 : 0.0);
    color = _glesColor;
}
#endif
#ifdef FRAGMENT
uniform sampler2D _MainTex;
varying highp vec2 uv;
varying lowp vec4 color;
void main() {
    lowp vec4 c = texture2D(_MainTex, uv);
    if (c.a < 0.5)
        discard;
    gl_FragColor = vec4(c.rgb * color.rgb, 1.0);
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
  float2 uv;
  float4 color;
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
  float4 c = _MainTex.sample(_mtlsmp__MainTex,  _mtl_i.uv);
  if (c.a < 0.5)
  discard_fragment();
  _fragColor = float4(c.rgb * _mtl_i.color.rgb, 1.0);
  _mtl_o._glesFragData_0 = half4(_fragColor);
  return _mtl_o;
}
"
                }
            }
        }
    }
}
