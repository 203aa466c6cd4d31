# OpenAL on Web Audio, built into emscripten (no ALC extensions, no loopback device).
add_library(OpenAL::OpenAL INTERFACE IMPORTED)
set_target_properties(OpenAL::OpenAL PROPERTIES INTERFACE_LINK_OPTIONS "-lopenal")
set(OPENAL_FOUND TRUE)
set(OpenAL_FOUND TRUE)
