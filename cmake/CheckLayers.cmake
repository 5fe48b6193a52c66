# Fails when a folder includes a header of a folder above it.
# Run as: cmake -DROOT=<source dir> -P CheckLayers.cmake
#
# Folders in build order; a folder may include its own headers and those of
# folders with a lower rank. Folders of one rank may include each other.
set(VORN_LAYERS
  "provider/logbase:0"
  "provider/sharedata:1" "provider/push:1" "provider/database:1" "provider/jsbridge:1"
  "provider/update:1" "provider/mediaengine:1" "platform:1"
  "provider/sdkrest:2" "provider/zrplayer:2" "provider/tls:2"
  "provider/user:3" "provider/devcenter:3" "provider/message:3" "provider/voip:3" "provider/player:3"
  "provider/ipc:3" "provider/webengine:3"
  "foundation:4"
  "devicerecords:5"
  "cloud:6"
  "webimage:7"
  "storeclient:8"
  "datacore:9"
  "media:10"
  "uikit:11"
  "drawkit:12"
  "devicelist:13" "liveview:13" "playback:13" "notices:13" "preferences:13" "devicesettings:13"
  "mainwindow:14"
  "app:15")

function(vorn_layer_rank path out)
  set(best "")
  set(bestlen 0)
  foreach(entry IN LISTS VORN_LAYERS)
    string(REPLACE ":" ";" parts "${entry}")
    list(GET parts 0 folder)
    list(GET parts 1 rank)
    string(LENGTH "${folder}/" len)
    string(SUBSTRING "${path}/" 0 ${len} head)
    if(head STREQUAL "${folder}/" AND len GREATER bestlen)
      set(best ${rank})
      set(bestlen ${len})
    endif()
  endforeach()
  set(${out} "${best}" PARENT_SCOPE)
endfunction()

file(GLOB_RECURSE sources RELATIVE "${ROOT}" "${ROOT}/*.h" "${ROOT}/*.cpp")
set(faults 0)
set(checked 0)
foreach(src IN LISTS sources)
  vorn_layer_rank("${src}" own)
  if(own STREQUAL "")
    continue() # tests, tools and benchmarks may include anything
  endif()
  math(EXPR checked "${checked} + 1")
  file(STRINGS "${ROOT}/${src}" lines REGEX "^[ \t]*#[ \t]*include[ \t]*\"")
  foreach(line IN LISTS lines)
    string(REGEX REPLACE "^[ \t]*#[ \t]*include[ \t]*\"([^\"]+)\".*" "\\1" header "${line}")
    if(NOT header MATCHES "/")
      continue() # a header of the same folder
    endif()
    get_filename_component(dir "${header}" DIRECTORY)
    vorn_layer_rank("${dir}" theirs)
    if(theirs STREQUAL "")
      message(SEND_ERROR "${src}: includes ${header}, which is in no layer")
      math(EXPR faults "${faults} + 1")
    elseif(theirs GREATER own)
      message(SEND_ERROR "${src}: includes ${header} from a higher layer")
      math(EXPR faults "${faults} + 1")
    endif()
  endforeach()
endforeach()
if(checked EQUAL 0)
  message(FATAL_ERROR "no sources found under ${ROOT}")
endif()
message(STATUS "${checked} files checked, ${faults} layer faults")
