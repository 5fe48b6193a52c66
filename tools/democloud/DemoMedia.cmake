# Demo media made at build time: a moving test pattern with a running clock
# and a tone (H.264 + AAC), as MP4 for playback, FLV for the live streams and
# one JPEG picture for thumbnails. The demo cloud reads them beside its binary.
find_program(FFMPEG_PROGRAM ffmpeg REQUIRED)
set(DEMO_MEDIA_DIR ${CMAKE_RUNTIME_OUTPUT_DIRECTORY}/democloud_media)
set(DEMO_MEDIA_FILES ${DEMO_MEDIA_DIR}/clip.mp4 ${DEMO_MEDIA_DIR}/clip.flv ${DEMO_MEDIA_DIR}/thumb.jpg)
add_custom_command(
  OUTPUT ${DEMO_MEDIA_FILES}
  COMMAND ${CMAKE_COMMAND} -E make_directory ${DEMO_MEDIA_DIR}
  COMMAND ${FFMPEG_PROGRAM} -v error -y -f lavfi -i "testsrc=size=640x360:rate=25:duration=10"
          -f lavfi -i "sine=frequency=440:sample_rate=44100:duration=10"
          -vf "drawtext=text='%{pts\\:hms}':fontsize=36:fontcolor=white:box=1:boxcolor=black:x=20:y=20"
          -c:v libx264 -preset veryfast -g 25 -pix_fmt yuv420p -c:a aac -b:a 64k -shortest
          ${DEMO_MEDIA_DIR}/clip.mp4
  COMMAND ${FFMPEG_PROGRAM} -v error -y -i ${DEMO_MEDIA_DIR}/clip.mp4 -c copy -f flv ${DEMO_MEDIA_DIR}/clip.flv
  COMMAND ${FFMPEG_PROGRAM} -v error -y -ss 1 -i ${DEMO_MEDIA_DIR}/clip.mp4 -frames:v 1 ${DEMO_MEDIA_DIR}/thumb.jpg
  COMMENT "Generating the demo cloud's test video"
  VERBATIM)
add_custom_target(democloud_media DEPENDS ${DEMO_MEDIA_FILES})
add_dependencies(vornvms-democloud democloud_media)
