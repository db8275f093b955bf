Shader "S" {
#line 9999999999
SubShader {
 Pass { }
}
}
