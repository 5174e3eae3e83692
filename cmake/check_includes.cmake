# cmake -DROOT=<source tree> -DMANIFEST=<build>/layers/manifest.cmake -P check_includes.cmake
# Fails when a file includes a header of a target that the file's own target does not link
# (the manifest is written by velmora_check_layers in cmake/layers.cmake).
cmake_minimum_required(VERSION 3.25)
include(${MANIFEST})
set(errors "")
foreach(rel IN LISTS VELMORA_LAYER_FILES)
  set(owner ${VELMORA_OWNER_${rel}})
  file(STRINGS ${ROOT}/${rel} includes REGEX "^[ \t]*#[ \t]*include[ \t]*\"[^\"]+\"")
  foreach(line IN LISTS includes)
    string(REGEX REPLACE "^[ \t]*#[ \t]*include[ \t]*\"([^\"]+)\".*" "\\1" header "${line}")
    if(NOT DEFINED "VELMORA_OWNER_${header}")
      continue()  # not a header of a checked folder
    endif()
    set(target ${VELMORA_OWNER_${header}})
    if(NOT target IN_LIST VELMORA_LAYER_${owner}_REACH)
      list(APPEND errors "${rel} (${owner}) includes ${header} of ${target}, which ${owner} does not link")
    endif()
  endforeach()
endforeach()
if(errors)
  list(JOIN errors "\n  " errors)
  message(FATAL_ERROR "Includes across the layers:\n  ${errors}")
endif()
