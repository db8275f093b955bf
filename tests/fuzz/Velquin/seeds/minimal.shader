Shader "Min" { SubShader { Pass { } } Fallback Off }
