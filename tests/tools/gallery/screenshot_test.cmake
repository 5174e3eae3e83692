# Runs the gallery off-screen without a display and checks the picture it writes.
# -DGALLERY=program -DCHECK=checker -DOUT=picture.png
file(REMOVE "${OUT}")
execute_process(
  COMMAND "${CMAKE_COMMAND}" -E env --unset=DISPLAY --unset=WAYLAND_DISPLAY SDL_VIDEODRIVER=dummy
          "${GALLERY}" --screenshot "${OUT}" --frames 30
  RESULT_VARIABLE run_result)
if(NOT run_result EQUAL 0)
  message(FATAL_ERROR "velmora-gallery --screenshot failed (${run_result})")
endif()
if(NOT EXISTS "${OUT}")
  message(FATAL_ERROR "velmora-gallery reported success but wrote no ${OUT}")
endif()
execute_process(COMMAND "${CHECK}" "${OUT}" RESULT_VARIABLE check_result)
if(NOT check_result EQUAL 0)
  message(FATAL_ERROR "the screenshot ${OUT} is blank or unreadable")
endif()
