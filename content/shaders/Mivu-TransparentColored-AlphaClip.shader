// The UI toolkit's widgets in a panel that clips with a hard edge: as "Mivu/Transparent Colored",
// with nothing drawn outside the clip rectangle. The panel-space position times _MainTex_ST's scale plus
// its offset is -1..1 across the rectangle; outside it the fragment is transparent.
Shader "Mivu/Transparent Colored (AlphaClip)" {
    Properties {
        _MainTex ("Base (RGB) Trans (A)", 2D) = "white" {}
    }
    SubShader {
        Tags { "Queue" = "Transparent" "IgnoreProjector" = "True" "RenderType" = "Transparent" }
        Pass {
            Cull Off
            Lighting Off
            Fog { Mode Off }
            ZWrite Off
            Blend SrcAlpha OneMinusSrcAlpha
            Program "vp" {
                SubProgram "gles " {
"!!GLES
#ifdef VERTEX
attribute vec4 _glesVertex;
attribute vec4 _glesColor;
attribute vec4 _glesMultiTexCoord0;
uniform highp mat4 glstate_matrix_mvp;
uniform highp vec4 _MainTex_ST;
varying lowp vec4 color;
varying highp vec2 uv;
varying highp vec2 clipPos;
void main() {
    gl_Position = glstate_matrix_mvp * _glesVertex;
    color = _glesColor;
    uv = _glesMultiTexCoord0.xy;
    clipPos = _glesVertex.xy * _MainTex_ST.xy + _MainTex_ST.zw;
}
#endif
#ifdef FRAGMENT
uniform sampler2D _MainTex;
varying lowp vec4 color;
varying highp vec2 uv;
varying highp vec2 clipPos;
void main() {
    highp vec2 d = abs(clipPos);
    lowp vec4 c = texture2D(_MainTex, uv) * color;
    if (max(d.x, d.y) > 1.0) c.a = 0.0;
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
uniform highp vec4 _MainTex_ST;
varying lowp vec4 color;
varying highp vec2 uv;
varying highp vec2 clipPos;
void main() {
    gl_Position = glstate_matrix_mvp * _glesVertex;
    color = _glesColor;
    uv = _glesMultiTexCoord0.xy;
    clipPos = _glesVertex.xy * _MainTex_ST.xy + _MainTex_ST.zw;
}
#endif
#ifdef FRAGMENT
uniform sampler2D _MainTex;
varying lowp vec4 color;
varying highp vec2 uv;
varying highp vec2 clipPos;
void main() {
    highp vec2 d = abs(clipPos);
    lowp vec4 c = texture2D(_MainTex, uv) * color;
    if (max(d.x, d.y) > 1.0) c.a = 0.0;
    gl_FragColor = c;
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
attribute vec4 _glesColor;
attribute vec4 _glesMultiTexCoord0;
uniform highp mat4 glstate_matrix_mvp;
uniform highp vec4 _MainTex_ST;
varying lowp vec4 color;
varying highp vec2 uv;
varying highp vec2 clipPos;
void main() {
    gl_Position = glstate_matrix_mvp * _glesVertex;
    color = _glesColor;
    uv = _glesMultiTexCoord0.xy;
    clipPos = _glesVertex.xy * _MainTex_ST.xy + _MainTex_ST.zw;
}
#endif
#ifdef FRAGMENT
uniform sampler2D _MainTex;
varying lowp vec4 color;
varying highp vec2 uv;
varying highp vec2 clipPos;
void main() {
    highp vec2 d = abs(clipPos);
    lowp vec4 c = texture2D(_MainTex, uv) * color;
    if (max(d.x, d.y) > 1.0) c.a = 0.0;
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
uniform highp vec4 _MainTex_ST;
varying lowp vec4 color;
varying highp vec2 uv;
varying highp vec2 clipPos;
void main() {
    gl_Position = glstate_matrix_mvp * _glesVertex;
    color = _glesColor;
    uv = _glesMultiTexCoord0.xy;
    clipPos = _glesVertex.xy * _MainTex_ST.xy + _MainTex_ST.zw;
}
#endif
#ifdef FRAGMENT
uniform sampler2D _MainTex;
varying lowp vec4 color;
varying highp vec2 uv;
varying highp vec2 clipPos;
void main() {
    highp vec2 d = abs(clipPos);
    lowp vec4 c = texture2D(_MainTex, uv) * color;
    if (max(d.x, d.y) > 1.0) c.a = 0.0;
    gl_FragColor = c;
}
#endif
"
                }
            }
        }
    }
    Fallback Off
}
