# Fails when a product holds test or fuzzing code: a product target that
# compiles a source from tests/ or fuzz/ or a fuzzing entry, a product source
# that includes from those folders, or a product folder that keeps a fuzzing
# entry or a test double (recording, scripted, fake, mock or stub types).
# Run with -DSOURCE_DIR=... -DPRODUCT_SOURCES=<file of "target|source" lines>.
set(offences)

file(STRINGS ${PRODUCT_SOURCES} pairs)
foreach(pair ${pairs})
  string(REPLACE "|" ";" fields "${pair}")
  list(GET fields 0 target)
  list(GET fields 1 source)
  cmake_path(GET source FILENAME name)
  if(source MATCHES "^${SOURCE_DIR}/(tests|fuzz)/" OR name MATCHES "(^|_)fuzz")
    list(APPEND offences "${target} compiles ${source}")
  endif()
endforeach()

file(GLOB folders LIST_DIRECTORIES true ${SOURCE_DIR}/*)
foreach(folder ${folders})
  cmake_path(GET folder FILENAME top)
  if(NOT IS_DIRECTORY ${folder} OR NOT EXISTS ${folder}/CMakeLists.txt OR top MATCHES "^(tests|fuzz|bench)$")
    continue()
  endif()
  file(GLOB_RECURSE files ${folder}/*.h ${folder}/*.hpp ${folder}/*.c ${folder}/*.cpp)
  foreach(file ${files})
    cmake_path(GET file FILENAME name)
    if(name MATCHES "(^|_)fuzz|^(recording|scripted|fake|mock|stub)_")
      list(APPEND offences "${file} is test or fuzzing code in a product folder")
    endif()
    file(STRINGS ${file} includes REGEX "^#include \"(tests|fuzz|support)/")
    foreach(line ${includes})
      list(APPEND offences "${file}: ${line}")
    endforeach()
  endforeach()
endforeach()

if(offences)
  list(JOIN offences "\n" text)
  message(FATAL_ERROR "products hold test or fuzzing code:\n${text}")
endif()
