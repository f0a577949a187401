# Read by .ci/check-layers at the project's project() call (CMAKE_PROJECT_INCLUDE). Once every
# target exists, it adds for each library an executable that links that library alone. A static
# library's own entry in the file API shows only what it links itself; the probe's link shows
# what linking it brings along, its INTERFACE links and the libraries behind them included.
if(NOT CMAKE_CURRENT_SOURCE_DIR STREQUAL CMAKE_SOURCE_DIR)
  return()
endif()
get_property(tolbrix_layer_probes_deferred GLOBAL PROPERTY tolbrix_layer_probes_deferred)
if(tolbrix_layer_probes_deferred)
  return()
endif()
set_property(GLOBAL PROPERTY tolbrix_layer_probes_deferred TRUE)

set(tolbrix_layer_probe_source ${CMAKE_BINARY_DIR}/layer_probe.cpp)
file(WRITE ${tolbrix_layer_probe_source} "")

function(tolbrix_layer_probes directory)
  get_property(targets DIRECTORY ${directory} PROPERTY BUILDSYSTEM_TARGETS)
  foreach(target IN LISTS targets)
    get_target_property(type ${target} TYPE)
    # A module cannot be linked; it is checked by its own entry.
    if(type MATCHES "^(STATIC|SHARED|OBJECT|INTERFACE)_LIBRARY$")
      add_executable(layer_probe.${target} EXCLUDE_FROM_ALL ${tolbrix_layer_probe_source})
      target_link_libraries(layer_probe.${target} PRIVATE ${target})
    endif()
  endforeach()
  get_property(subdirectories DIRECTORY ${directory} PROPERTY SUBDIRECTORIES)
  foreach(subdirectory IN LISTS subdirectories)
    tolbrix_layer_probes(${subdirectory})
  endforeach()
endfunction()
cmake_language(DEFER CALL tolbrix_layer_probes ${CMAKE_SOURCE_DIR})
