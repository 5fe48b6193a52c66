# vorn_pictures(<target> BUNDLE <name> PREFIX <resource prefix> DRAWINGS <folder>
#               PICTURES <file>:<width>x<height>[:<frames>][=<drawing>] ...)
#
# Draws each picture from the SVG drawing of the same name in <folder>, or of
# the name after "=" (a file may name a sub-folder, as in "HomeMenu/ico_play.png"), at the
# size its widget shows it: a PNG, or with <frames> an endless GIF animation of
# the drawing turning about its centre. The pictures go into <target> as the
# resource bundle <name> under <prefix>; call Q_INIT_RESOURCE(<name>) once.
# A missing drawing stops the build, so no button is ever left blank.
find_program(FFMPEG_PROGRAM ffmpeg REQUIRED)

# A sanitizer build's leak report would fail the build over the helper's own exit.
set(VORN_ARTWORK ${CMAKE_COMMAND} -E env ASAN_OPTIONS=detect_leaks=0 $<TARGET_FILE:vornvms-artwork>)

function(vorn_pictures target)
  cmake_parse_arguments(ARG "" "BUNDLE;PREFIX;DRAWINGS" "PICTURES" ${ARGN})
  set(outdir ${CMAKE_CURRENT_BINARY_DIR}/${ARG_BUNDLE})
  set(outputs "")
  set(entries "")
  foreach(picture IN LISTS ARG_PICTURES)
    if(NOT picture MATCHES "^([^:]+)\\.(png|gif):([0-9]+)x([0-9]+)(:([0-9]+))?(=([^=]+))?$")
      message(FATAL_ERROR "vorn_pictures: bad picture '${picture}'")
    endif()
    set(stem ${CMAKE_MATCH_1})
    set(kind ${CMAKE_MATCH_2})
    set(width ${CMAKE_MATCH_3})
    set(height ${CMAKE_MATCH_4})
    set(frames ${CMAKE_MATCH_6})
    set(drawing ${ARG_DRAWINGS}/${stem}.svg)
    if(CMAKE_MATCH_8)
      set(drawing ${ARG_DRAWINGS}/${CMAKE_MATCH_8}.svg)
    endif()
    set(out ${outdir}/${stem}.${kind})
    get_filename_component(outparent ${out} DIRECTORY)
    if(kind STREQUAL "png")
      add_custom_command(OUTPUT ${out}
        COMMAND ${CMAKE_COMMAND} -E make_directory ${outparent}
        COMMAND ${VORN_ARTWORK} ${drawing} ${width} ${height} ${out}
        DEPENDS ${drawing} vornvms-artwork
        COMMENT "Drawing ${stem}.png"
        VERBATIM)
    else()
      if(NOT frames)
        message(FATAL_ERROR "vorn_pictures: the animation '${picture}' needs a frame count")
      endif()
      set(framedir ${outdir}/${stem}_frames)
      add_custom_command(OUTPUT ${out}
        COMMAND ${CMAKE_COMMAND} -E make_directory ${framedir}
        COMMAND ${VORN_ARTWORK} --frames ${frames} ${drawing} ${width} ${height} ${framedir}/frame
        COMMAND ${FFMPEG_PROGRAM} -v error -y -framerate 12 -i ${framedir}/frame_%02d.png
                -lavfi "split[a][b];[a]palettegen=reserve_transparent=1[p];[b][p]paletteuse=alpha_threshold=96"
                -gifflags -offsetting -loop 0 ${out}
        DEPENDS ${drawing} vornvms-artwork
        COMMENT "Drawing ${stem}.gif"
        VERBATIM)
    endif()
    list(APPEND outputs ${out})
    string(APPEND entries "    <file alias=\"${stem}.${kind}\">${out}</file>\n")
  endforeach()
  set(qrc ${CMAKE_CURRENT_BINARY_DIR}/${ARG_BUNDLE}.qrc)
  file(CONFIGURE OUTPUT ${qrc}
    CONTENT "<!DOCTYPE RCC>\n<RCC version=\"1.0\">\n  <qresource prefix=\"${ARG_PREFIX}\">\n${entries}  </qresource>\n</RCC>\n")
  target_sources(${target} PRIVATE ${qrc} ${outputs})
endfunction()
