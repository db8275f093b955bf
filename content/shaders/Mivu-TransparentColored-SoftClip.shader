// The UI toolkit's widgets in a panel that clips with a soft edge: as "Mivu/Transparent Colored", with
// the alpha fading to 0 at the clip rectangle's sides. The panel-space position times _MainTex_ST's scale
// plus its offset is -1..1 across the rectangle; (1 - |that|) times _ClipSharpness (half size over the
// feather width) is the factor of each axis, clamped to 0..1, and the smaller one scales the alpha.
Shader "Mivu/Transparent Colored (SoftClip)" {
    Properties {
        _MainTex ("Base (RGB) Trans (A)", 2D) = "white" {}
        _ClipSharpness ("Clip Sharpness", Vector) = (1000, 1000, 0, 0)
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
uniform highp vec4 _ClipSharpness;
void main() {
    highp vec2 f = clamp((vec2(1.0) - abs(clipPos)) * _ClipSharpness.xy, 0.0, 1.0);
    lowp vec4 c = texture2D(_MainTex, uv) * color;
    c.a *= min(f.x, f.y);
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
uniform highp vec4 _ClipSharpness;
void main() {
    highp vec2 f = clamp((vec2(1.0) - abs(clipPos)) * _ClipSharpness.xy, 0.0, 1.0);
    lowp vec4 c = texture2D(_MainTex, uv) * color;
    c.a *= min(f.x, f.y);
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
uniform highp vec4 _ClipSharpness;
void main() {
    highp vec2 f = clamp((vec2(1.0) - abs(clipPos)) * _ClipSharpness.xy, 0.0, 1.0);
    lowp vec4 c = texture2D(_MainTex, uv) * color;
    c.a *= min(f.x, f.y);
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
uniform highp vec4 _ClipSharpness;
void main() {
    highp vec2 f = clamp((vec2(1.0) - abs(clipPos)) * _ClipSharpness.xy, 0.0, 1.0);
    lowp vec4 c = texture2D(_MainTex, uv) * color;
    c.a *= min(f.x, f.y);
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
