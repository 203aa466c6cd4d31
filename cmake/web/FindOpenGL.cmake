# The browser's OpenGL is WebGL2 (OpenGL ES 3.0 in C), built into emscripten. Its own FindOpenGL
# defines no target, so this one does: linking OpenGL::GL asks for a WebGL2 context.
add_library(OpenGL::GL INTERFACE IMPORTED)
set_target_properties(OpenGL::GL PROPERTIES
  INTERFACE_LINK_OPTIONS "-sMIN_WEBGL_VERSION=2;-sMAX_WEBGL_VERSION=2;-sFULL_ES3=1")
set(OPENGL_FOUND TRUE)
set(OpenGL_FOUND TRUE)
