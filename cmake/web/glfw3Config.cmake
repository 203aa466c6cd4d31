# Emscripten's GLFW 3 (on the page's canvas), built into its library: its header is one of
# emscripten's own, the link asks for it with -sUSE_GLFW=3. Its API is GLFW 3.2: no gamepad state, no hover
# attribute; the window library reaches those through its platform sources.
if(NOT TARGET glfw)
  add_library(glfw INTERFACE IMPORTED)
  set_target_properties(glfw PROPERTIES
    INTERFACE_LINK_OPTIONS "-sUSE_GLFW=3")
endif()
