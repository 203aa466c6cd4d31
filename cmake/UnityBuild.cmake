# Unity builds (CMAKE_UNITY_BUILD, on in the debug, tsan, fuzz and web presets; the release
# preset, which the benchmarks use, compiles file by file): a target's sources are compiled eight
# at a time as one unit, so the headers and the inline code they share (GoogleTest,
# nlohmann-json, the standard library) are parsed, instrumented and optimised once per batch
# rather than once per file. A unit's errors still name the source file and line.
#
# A file whose internal names (in an unnamed namespace, or static) repeat those of another file
# of the same target cannot share a unit with it: it is compiled alone, listed below under its
# target. A new clash shows as "redefinition of 'NAME'", "reference to 'NAME' is ambiguous" or
# "redefinition of default argument" in a Unity/unity_N_cxx.cxx unit: list the file named there,
# or give the name a spelling of the file's own. A build with -DCMAKE_UNITY_BUILD=OFF compiles
# every file alone (a missing #include that a unit's earlier file hid shows there).
function(busgame_compile_alone target)
  if(NOT TARGET ${target})
    return()
  endif()
  get_target_property(dir ${target} SOURCE_DIR)
  set(files)
  foreach(f ${ARGN})
    list(APPEND files ${PROJECT_SOURCE_DIR}/${f})
  endforeach()
  set_source_files_properties(${files} DIRECTORY ${dir} PROPERTIES SKIP_UNITY_BUILD_INCLUSION ON)
endfunction()

busgame_compile_alone(rt_media src/platform/media/WavHeader.cpp)
busgame_compile_alone(busgame_render_ui
  src/platform/render/ui/Hud.cpp src/platform/render/ui/SettingsPanel.cpp src/platform/render/ui/TouchControls.cpp)
busgame_compile_alone(busgame_render_window
  src/platform/render/window/ResolutionGovernor.cpp src/platform/render/window/WindowHostBrowser.cpp)
busgame_compile_alone(game_levels
  src/courses/CheckPointManager2.cpp src/levels/GameManager1.cpp src/levels/GameManager2.cpp)
busgame_compile_alone(game_actors src/actors/WayPointScript.cpp)
busgame_compile_alone(platform_tests
  tests/platform/physics/SleepTest.cpp tests/platform/spline/SplineFollowerTest.cpp
  tests/platform/vehicle/VehicleControllerTest.cpp tests/platform/vehicle/VehicleDefTest.cpp)
busgame_compile_alone(game_tests
  tests/ads/ADManagerFullScreenTest.cpp tests/ads/AdHooksTest.cpp
  tests/actors/ActorsPhysicsTest.cpp tests/actors/OrbitCameraTest.cpp tests/actors/PessengerAiTest.cpp
  tests/actors/RockFallingTest.cpp tests/actors/WayPointScriptTest.cpp
  tests/courses/CheckPointManager1Test.cpp
  tests/frontend/ModesTest.cpp
  tests/levels/GameManager1Test.cpp tests/levels/GameManager2Test.cpp
  tests/route/CollVoicesTest.cpp tests/route/EngineSwitchHooksTest.cpp tests/route/RouteSequencesTest.cpp)
busgame_compile_alone(e2e_tests
  tests/e2e/CrashSafetyTest.cpp tests/e2e/DeterminismTest.cpp tests/e2e/FrontEndTest.cpp
  tests/e2e/HurdleLevelsTest.cpp tests/e2e/LevelEndsTest.cpp tests/e2e/RouteLevelsTest.cpp)
busgame_compile_alone(render_tests tests/platform/render/gl/ModelDrawTest.cpp)
