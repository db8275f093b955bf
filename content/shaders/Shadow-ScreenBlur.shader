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
            }
        }
    }
    Fallback Off
}
