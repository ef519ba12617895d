# stickguard_draw_artwork(OUTPUT_DIR dir [BANNER] [SHIELD_SIZES size...] OUTPUTS var)
# Runs stickguard_artwork at build time, offscreen, and sets `var` to the PNG
# files it writes: dir/banner.png and dir/shield-SIZE.png. A target that lists
# those files among its sources (a resource file, an install rule's custom
# target) gets them drawn before it is built.
function(stickguard_draw_artwork)
  cmake_parse_arguments(A "BANNER" "OUTPUT_DIR;OUTPUTS" "SHIELD_SIZES" ${ARGN})
  set(args -o ${A_OUTPUT_DIR})
  set(files)
  if(A_BANNER)
    list(APPEND args --banner)
    list(APPEND files ${A_OUTPUT_DIR}/banner.png)
  endif()
  foreach(size IN LISTS A_SHIELD_SIZES)
    list(APPEND args --shield ${size})
    list(APPEND files ${A_OUTPUT_DIR}/shield-${size}.png)
  endforeach()
  # A drawing tool that ends at once has no leaks worth failing a build for.
  add_custom_command(
    OUTPUT ${files}
    COMMAND ${CMAKE_COMMAND} -E env QT_QPA_PLATFORM=offscreen ASAN_OPTIONS=detect_leaks=0
            $<TARGET_FILE:stickguard_artwork> ${args}
    DEPENDS stickguard_artwork
    COMMENT "Drawing the monitor's artwork in ${A_OUTPUT_DIR}"
    VERBATIM)
  set(${A_OUTPUTS} ${files} PARENT_SCOPE)
endfunction()
