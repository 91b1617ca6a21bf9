# Lists the sources of every product target (one outside tests/, fuzz/ and
# bench/) for check_products.cmake, which runs as a test.
function(collect_targets directory out)
  get_property(targets DIRECTORY ${directory} PROPERTY BUILDSYSTEM_TARGETS)
  get_property(subdirectories DIRECTORY ${directory} PROPERTY SUBDIRECTORIES)
  foreach(subdirectory ${subdirectories})
    collect_targets(${subdirectory} more)
    list(APPEND targets ${more})
  endforeach()
  set(${out} ${targets} PARENT_SCOPE)
endfunction()

collect_targets(${PROJECT_SOURCE_DIR} all_targets)
set(product_sources "")
foreach(target ${all_targets})
  get_target_property(type ${target} TYPE)
  get_target_property(target_dir ${target} SOURCE_DIR)
  if(type MATCHES "INTERFACE_LIBRARY|UTILITY" OR target_dir MATCHES "^${PROJECT_SOURCE_DIR}/(tests|fuzz|bench)(/|$)")
    continue()
  endif()
  get_target_property(sources ${target} SOURCES)
  foreach(source ${sources})
    if(source MATCHES "^\\$<")
      continue()
    endif()
    cmake_path(ABSOLUTE_PATH source BASE_DIRECTORY ${target_dir} NORMALIZE)
    string(APPEND product_sources "${target}|${source}\n")
  endforeach()
endforeach()
file(WRITE ${CMAKE_CURRENT_BINARY_DIR}/product_sources.txt "${product_sources}")

add_test(NAME Layout.ProductsHoldNoTestOrFuzzCode
  COMMAND ${CMAKE_COMMAND} -DSOURCE_DIR=${PROJECT_SOURCE_DIR}
          -DPRODUCT_SOURCES=${CMAKE_CURRENT_BINARY_DIR}/product_sources.txt
          -P ${CMAKE_CURRENT_SOURCE_DIR}/check_products.cmake)
