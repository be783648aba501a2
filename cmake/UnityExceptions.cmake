# Unity builds (the browser build, the sanitizer build of scripts/test) compile a folder's files
# together. Files whose file-local helpers share a name with a neighbour's are compiled on their
# own; a new clash shows as a redefinition in those builds only, and goes on this list.
set_target_properties(bf_services PROPERTIES UNITY_BUILD OFF)  # each service keeps its state behind an S()
set(BF_UNITY_ALONE
  src/platform/canvas/Sprites.cpp src/platform/tween/Tweens.cpp src/app/ScreenState.cpp src/shop/ItemShopUI.cpp
  src/ads/AdsRequests.cpp)
if(BF_BUILD_TESTS)
  list(APPEND BF_UNITY_ALONE tests/flight/ReviveSpotTest.cpp tests/assets/FigurePhysicsTest.cpp)
endif()
foreach(f ${BF_UNITY_ALONE})
  get_filename_component(d "${CMAKE_SOURCE_DIR}/${f}" DIRECTORY)
  set_source_files_properties("${CMAKE_SOURCE_DIR}/${f}" DIRECTORY "${d}" PROPERTIES SKIP_UNITY_BUILD_INCLUSION ON)
endforeach()
