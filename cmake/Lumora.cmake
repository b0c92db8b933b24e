# lumora_library(name dirs deps...): a static library of every .cpp/.h directly in the
# given folders (relative to the source root). main.cpp is the executable's own.
function(lumora_library name dirs)
  set(srcs)
  foreach(d IN LISTS dirs)
    file(GLOB s CONFIGURE_DEPENDS ${CMAKE_SOURCE_DIR}/${d}/*.cpp ${CMAKE_SOURCE_DIR}/${d}/*.h)
    list(APPEND srcs ${s})
  endforeach()
  list(FILTER srcs EXCLUDE REGEX "/mainwindow/main\\.cpp$")
  if(NOT srcs)
    set(stub ${CMAKE_BINARY_DIR}/${name}_empty.cpp)
    file(WRITE ${stub} "")
    list(APPEND srcs ${stub})
  endif()
  # Forms: every .ui whose class has a header here is compiled by AUTOUIC through the search path.
  add_library(${name} STATIC ${srcs})
  target_include_directories(${name} PUBLIC ${CMAKE_SOURCE_DIR})
  # Generated ui_<Class>.h headers are part of the class's interface.
  target_include_directories(${name} PUBLIC ${CMAKE_CURRENT_BINARY_DIR}/${name}_autogen/include)
  foreach(d IN LISTS dirs)
    target_include_directories(${name} PUBLIC ${CMAKE_SOURCE_DIR}/${d})
  endforeach()
  target_link_libraries(${name} PUBLIC ${ARGN})
endfunction()

# lumora_tests(folder deps...): one test executable per tst_*.cpp in tests/<folder>.
function(lumora_tests folder)
  file(GLOB tsts CONFIGURE_DEPENDS ${CMAKE_CURRENT_SOURCE_DIR}/tst_*.cpp)
  foreach(t IN LISTS tsts)
    get_filename_component(n ${t} NAME_WE)
    set(exe ${folder}_${n})
    add_executable(${exe} ${t})
    target_link_libraries(${exe} PRIVATE ${ARGN} lumora_testcommon lumora_resources Qt6::Test)
    target_compile_definitions(${exe} PRIVATE LUMORA_TEST_DATA="${CMAKE_CURRENT_SOURCE_DIR}/data"
                               LUMORA_SOURCE_DIR="${CMAKE_SOURCE_DIR}")
    add_test(NAME ${exe} COMMAND ${exe})
    set_tests_properties(${exe} PROPERTIES
      ENVIRONMENT "QT_QPA_PLATFORM=offscreen;LANG=C.UTF-8;ASAN_OPTIONS=detect_leaks=0"
      TIMEOUT 900)
  endforeach()
endfunction()
