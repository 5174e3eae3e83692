# The layering rules, checked by the build.
#
# velmora_check_folders(): every folder that holds a CMakeLists.txt is reached by
# add_subdirectory, so a folder that was never listed stops the configuration instead of being
# left out without a word.
#
# velmora_check_layers(): VELMORA_LIBRARY_DIRS is the layer order. A library or program links
# only targets of its own folder or of folders listed before it (arrows point down), and the
# server's targets link only the server's own and the plain record libraries. The build then
# checks every source and header of those folders: a file may include a header of another
# target only when its own target links that target, directly or through another
# (cmake/check_includes.cmake).

# The record libraries the server shares with the game: JSON and plain structs, nothing else.
set(VELMORA_PLAIN_LIBRARIES engine_json game_spec game_records game_online_records)

function(velmora_check_folders)
  set(added "")
  set(pending ${PROJECT_SOURCE_DIR})
  while(pending)
    list(POP_FRONT pending dir)
    get_property(subdirs DIRECTORY ${dir} PROPERTY SUBDIRECTORIES)
    list(APPEND added ${subdirs})
    list(APPEND pending ${subdirs})
  endwhile()
  set(tops engine game content server tools client tests)
  if(VELMORA_BENCH)
    list(APPEND tops bench)  # left out on purpose otherwise
  endif()
  set(globs "")
  foreach(top IN LISTS tops)
    list(APPEND globs ${PROJECT_SOURCE_DIR}/${top}/CMakeLists.txt)
  endforeach()
  file(GLOB_RECURSE lists CONFIGURE_DEPENDS ${globs})
  set(missing "")
  foreach(list_file IN LISTS lists)
    get_filename_component(dir ${list_file} DIRECTORY)
    if(NOT dir IN_LIST added)
      file(RELATIVE_PATH rel ${PROJECT_SOURCE_DIR} ${dir})
      list(APPEND missing ${rel})
    endif()
  endforeach()
  if(missing)
    list(JOIN missing ", " missing)
    message(FATAL_ERROR "Folders with a CMakeLists.txt that the build does not reach: ${missing}. "
      "List each in VELMORA_LIBRARY_DIRS (CMakeLists.txt), VELMORA_TEST_DIRS "
      "(tests/CMakeLists.txt) or its parent's CMakeLists.txt.")
  endif()
endfunction()

# Every target that `name` links, directly or through others (only the project's own targets).
function(_velmora_reach name out)
  set(seen "")
  set(pending ${name})
  while(pending)
    list(POP_FRONT pending t)
    if(t IN_LIST seen OR NOT TARGET ${t})
      continue()
    endif()
    get_target_property(imported ${t} IMPORTED)
    if(imported)
      continue()
    endif()
    list(APPEND seen ${t})
    get_target_property(deps ${t} LINK_LIBRARIES)
    if(deps)
      list(APPEND pending ${deps})
    endif()
  endwhile()
  set(${out} ${seen} PARENT_SCOPE)
endfunction()

function(velmora_check_layers)
  get_property(targets GLOBAL PROPERTY VELMORA_TARGETS)
  set(layered "")
  set(errors "")
  # The folder of each target and its place in the layer order.
  foreach(t IN LISTS targets)
    get_target_property(dir ${t} SOURCE_DIR)
    file(RELATIVE_PATH dir ${PROJECT_SOURCE_DIR} ${dir})
    list(FIND VELMORA_LIBRARY_DIRS ${dir} rank)
    if(rank LESS 0)
      continue()  # a test helper
    endif()
    list(APPEND layered ${t})
    set(dir_${t} ${dir})
    set(rank_${t} ${rank})
  endforeach()

  set(manifest "set(VELMORA_LAYER_TARGETS ${layered})\n")
  foreach(t IN LISTS layered)
    get_target_property(deps ${t} LINK_LIBRARIES)
    if(NOT deps)
      set(deps "")
    endif()
    foreach(d IN LISTS deps)
      if(NOT DEFINED rank_${d})
        continue()  # a system library
      endif()
      if(rank_${d} GREATER rank_${t})
        list(APPEND errors "${t} (${dir_${t}}) links ${d} (${dir_${d}}), a layer above it")
      endif()
      if(dir_${t} MATCHES "^server(/|$)" AND NOT dir_${d} MATCHES "^server(/|$)"
         AND NOT d IN_LIST VELMORA_PLAIN_LIBRARIES)
        list(APPEND errors "${t} links ${d}: the server links only its own and the record libraries")
      endif()
    endforeach()
    if(t IN_LIST VELMORA_PLAIN_LIBRARIES)
      foreach(d IN LISTS deps)
        if(DEFINED rank_${d} AND NOT d IN_LIST VELMORA_PLAIN_LIBRARIES)
          list(APPEND errors "${t} links ${d}: the record libraries link only each other")
        endif()
      endforeach()
    endif()
    _velmora_reach(${t} reach)
    string(APPEND manifest "set(VELMORA_LAYER_${t}_REACH ${reach})\n")
  endforeach()
  if(errors)
    list(JOIN errors "\n  " errors)
    message(FATAL_ERROR "Layering:\n  ${errors}")
  endif()

  # Which target owns each file: a source is its target's; a header belongs to the target that
  # builds the source of the same name, or else to the folder's first library.
  set(checked "")
  set(folders_done "")
  foreach(t IN LISTS layered)
    set(dir ${dir_${t}})
    if(dir IN_LIST folders_done)
      continue()
    endif()
    list(APPEND folders_done ${dir})
    set(in_folder "")
    set(first_library "")
    foreach(u IN LISTS layered)
      if(dir_${u} STREQUAL dir)
        list(APPEND in_folder ${u})
        get_target_property(type ${u} TYPE)
        if(NOT first_library AND type STREQUAL "STATIC_LIBRARY")
          set(first_library ${u})
        endif()
      endif()
    endforeach()
    if(NOT first_library)
      list(GET in_folder 0 first_library)
    endif()
    file(GLOB files CONFIGURE_DEPENDS ${PROJECT_SOURCE_DIR}/${dir}/*.h ${PROJECT_SOURCE_DIR}/${dir}/*.cpp)
    foreach(f IN LISTS files)
      get_filename_component(stem ${f} NAME_WE)
      set(owner ${first_library})
      foreach(u IN LISTS in_folder)
        get_target_property(sources ${u} SOURCES)
        foreach(s IN LISTS sources)
          get_filename_component(source_stem ${s} NAME_WE)
          if(source_stem STREQUAL stem)
            set(owner ${u})
          endif()
        endforeach()
      endforeach()
      file(RELATIVE_PATH rel ${PROJECT_SOURCE_DIR} ${f})
      string(APPEND manifest "set(\"VELMORA_OWNER_${rel}\" ${owner})\n")
      list(APPEND checked ${rel})
      list(APPEND checked_abs ${f})
    endforeach()
  endforeach()
  string(APPEND manifest "set(VELMORA_LAYER_FILES ${checked})\n")

  set(manifest_file ${PROJECT_BINARY_DIR}/layers/manifest.cmake)
  file(CONFIGURE OUTPUT ${manifest_file} CONTENT "${manifest}" @ONLY)
  set(stamp ${PROJECT_BINARY_DIR}/layers/includes.stamp)
  add_custom_command(OUTPUT ${stamp}
    COMMAND ${CMAKE_COMMAND} -DROOT=${PROJECT_SOURCE_DIR} -DMANIFEST=${manifest_file}
            -P ${PROJECT_SOURCE_DIR}/cmake/check_includes.cmake
    COMMAND ${CMAKE_COMMAND} -E touch ${stamp}
    DEPENDS ${checked_abs} ${manifest_file} ${PROJECT_SOURCE_DIR}/cmake/check_includes.cmake
    COMMENT "Checking that every include is of a linked library"
    VERBATIM)
  add_custom_target(velmora_layers ALL DEPENDS ${stamp})
endfunction()
