# Folders in build order; a folder may include its own headers and those of
# folders with a lower rank, and its targets may link only targets of folders
# of its own rank or lower, without cycles. Folders of one rank include each
# other only where their targets link.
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
  "videocell:13"
  "devicelist:14" "liveview:14" "playback:14" "notices:14" "preferences:14" "devicesettings:14"
  "mainwindow:15"
  "app:16")

# The layered folder holding `path` (relative to the source root) and its rank, or "" for both.
function(vorn_layer_of path folder_out rank_out)
  set(best "")
  set(bestrank "")
  set(bestlen 0)
  foreach(entry IN LISTS VORN_LAYERS)
    string(REPLACE ":" ";" parts "${entry}")
    list(GET parts 0 folder)
    list(GET parts 1 rank)
    string(LENGTH "${folder}/" len)
    string(SUBSTRING "${path}/" 0 ${len} head)
    if(head STREQUAL "${folder}/" AND len GREATER bestlen)
      set(best ${folder})
      set(bestrank ${rank})
      set(bestlen ${len})
    endif()
  endforeach()
  set(${folder_out} "${best}" PARENT_SCOPE)
  set(${rank_out} "${bestrank}" PARENT_SCOPE)
endfunction()
