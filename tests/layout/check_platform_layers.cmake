# Fails when the graphics screen and the device context reach into each
# other's folders, or when the raster layer below them reaches up into either.
# What both need lives in platform/raster/.
set(rules
  "screen:gdi"
  "gdi:screen"
  "raster:screen"
  "raster:gdi"
  "raster:owl")
set(offences)
foreach(rule ${rules})
  string(REPLACE ":" ";" pair ${rule})
  list(GET pair 0 layer)
  list(GET pair 1 above)
  file(GLOB_RECURSE sources ${SOURCE_DIR}/platform/${layer}/*.h ${SOURCE_DIR}/platform/${layer}/*.cpp)
  foreach(source ${sources})
    file(STRINGS ${source} includes REGEX "^[ \t]*#[ \t]*include")
    foreach(line ${includes})
      if(line MATCHES "[\"</]${above}/" OR line MATCHES "\"\\.\\./${above}/")
        list(APPEND offences "${source}: ${line}")
      endif()
    endforeach()
  endforeach()
endforeach()
if(offences)
  list(JOIN offences "\n" text)
  message(FATAL_ERROR "platform layers include each other:\n${text}")
endif()
