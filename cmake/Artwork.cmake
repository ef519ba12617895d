# stickguard_draw_artwork(OUTPUT_DIR dir [RAW] [BANNER] [TRANSLATION qm]
#                         [SHIELD_SIZES size...] OUTPUTS var)
# Runs stickguard_artwork at build time, offscreen, and sets `var` to the PNG
# files it writes: dir/banner.png and dir/shield-SIZE.png, or with RAW the
# undecoded pixels the program takes as they are, dir/banner.argb and
# dir/shield-SIZE.argb. A target that lists those files among its sources (a
# resource file, an install rule's custom target) gets them drawn before it is
# built. With TRANSLATION the banner's text is in that translation's language.
function(stickguard_draw_artwork)
  cmake_parse_arguments(A "BANNER;RAW" "OUTPUT_DIR;OUTPUTS;TRANSLATION" "SHIELD_SIZES" ${ARGN})
  set(args -o ${A_OUTPUT_DIR})
  if(A_TRANSLATION)
    list(APPEND args --translation ${A_TRANSLATION})
  endif()
  set(suffix .png)
  if(A_RAW)
    list(APPEND args --raw)
    set(suffix .argb)
  endif()
  set(files)
  if(A_BANNER)
    list(APPEND args --banner)
    list(APPEND files ${A_OUTPUT_DIR}/banner${suffix})
  endif()
  foreach(size IN LISTS A_SHIELD_SIZES)
    list(APPEND args --shield ${size})
    list(APPEND files ${A_OUTPUT_DIR}/shield-${size}${suffix})
  endforeach()
  # A drawing tool that ends at once has no leaks worth failing a build for.
  add_custom_command(
    OUTPUT ${files}
    COMMAND ${CMAKE_COMMAND} -E env QT_QPA_PLATFORM=offscreen ASAN_OPTIONS=detect_leaks=0
            $<TARGET_FILE:stickguard_artwork> ${args}
    DEPENDS stickguard_artwork ${A_TRANSLATION}
    COMMENT "Drawing the monitor's artwork in ${A_OUTPUT_DIR}"
    VERBATIM)
  set(${A_OUTPUTS} ${files} PARENT_SCOPE)
endfunction()
