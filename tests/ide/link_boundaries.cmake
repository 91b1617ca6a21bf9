# Checks what the programs link: the command-line tools hold nothing of the
# IDE, its window framework or Qt; the IDE holds nothing of SDL.
# Run with -DIDE_PROGRAM=... -DTOOLS=a;b;c.
find_program(READELF readelf REQUIRED)
find_program(NM nm REQUIRED)

function(read_program program out_libraries out_symbols)
  execute_process(COMMAND ${READELF} -d ${program} OUTPUT_VARIABLE libraries RESULT_VARIABLE failed)
  if(failed)
    message(FATAL_ERROR "cannot read ${program}")
  endif()
  execute_process(COMMAND ${NM} -C ${program} OUTPUT_VARIABLE symbols RESULT_VARIABLE failed)
  if(failed)
    message(FATAL_ERROR "cannot list the symbols of ${program}")
  endif()
  set(${out_libraries} "${libraries}" PARENT_SCOPE)
  set(${out_symbols} "${symbols}" PARENT_SCOPE)
endfunction()

set(faults "")
foreach(tool ${TOOLS})
  read_program(${tool} libraries symbols)
  if(libraries MATCHES "libQt6")
    string(APPEND faults "${tool} links Qt\n")
  endif()
  if(symbols MATCHES "orvex::owl::" OR symbols MATCHES "orvex::ide::")
    string(APPEND faults "${tool} holds code of the IDE or its framework\n")
  endif()
endforeach()

read_program(${IDE_PROGRAM} libraries symbols)
if(libraries MATCHES "libSDL2")
  string(APPEND faults "${IDE_PROGRAM} links SDL\n")
endif()
# The IDE plays runs on graphics screens of its own (their frame buffers and
# their GIF and PNG files); the SDL window stays in the plugin it never loads.
if(symbols MATCHES "orvex::screen::Sdl|SDL_[A-Za-z]+")
  string(APPEND faults "${IDE_PROGRAM} holds code of the SDL screen\n")
endif()
if(NOT symbols MATCHES "orvex::ide::OrmiFrame")
  string(APPEND faults "${IDE_PROGRAM} does not hold the frame: the check reads the wrong program\n")
endif()

if(faults)
  message(FATAL_ERROR "${faults}")
endif()
