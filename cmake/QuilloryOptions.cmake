# One target that carries the language level, warnings and Qt's strict defines; every target links it.
add_library(quillory_options INTERFACE)
target_compile_features(quillory_options INTERFACE cxx_std_20)
target_compile_options(quillory_options INTERFACE -Wall -Wextra -Wpedantic -Wshadow)
# GCC takes the sources a unity batch includes for headers, and warns of every test fixture in an
# anonymous namespace as it would in a header.
if(CMAKE_UNITY_BUILD AND CMAKE_CXX_COMPILER_ID STREQUAL "GNU")
  target_compile_options(quillory_options INTERFACE -Wno-subobject-linkage)
endif()
target_compile_definitions(quillory_options INTERFACE
  QT_NO_CAST_FROM_ASCII
  QT_NO_CAST_TO_ASCII
  QT_USE_QSTRINGBUILDER
  QT_NO_KEYWORDS)

# Adds a static library made of every source file in the calling folder, linking the targets
# given after the name. A folder without sources yet gives an interface target.
# GUI: the library uses Qt Gui, so moc runs on it (and uic when it has .ui forms).
# RECURSIVE: the sources of the folders below count as well.
function(quillory_library name)
  cmake_parse_arguments(PARSE_ARGV 1 arg "GUI;RECURSIVE" "" "")
  if(arg_RECURSIVE)
    set(glob GLOB_RECURSE)
  else()
    set(glob GLOB)
  endif()
  file(${glob} sources CONFIGURE_DEPENDS ${CMAKE_CURRENT_SOURCE_DIR}/*.cpp)
  file(${glob} headers CONFIGURE_DEPENDS ${CMAKE_CURRENT_SOURCE_DIR}/*.h)
  file(${glob} forms CONFIGURE_DEPENDS ${CMAKE_CURRENT_SOURCE_DIR}/*.ui)
  if(sources)
    add_library(${name} STATIC ${sources} ${headers} ${forms})
    target_include_directories(${name} PUBLIC ${PROJECT_SOURCE_DIR}/src)
    target_link_libraries(${name} PUBLIC quillory_options ${arg_UNPARSED_ARGUMENTS})
    if(arg_GUI)
      set_target_properties(${name} PROPERTIES AUTOMOC ON)
      if(forms)
        set_target_properties(${name} PROPERTIES AUTOUIC ON)
      endif()
    endif()
  else()
    add_library(${name} INTERFACE)
    target_include_directories(${name} INTERFACE ${PROJECT_SOURCE_DIR}/src)
    target_link_libraries(${name} INTERFACE quillory_options ${arg_UNPARSED_ARGUMENTS})
  endif()
endfunction()

# Adds the test executable of one library: every source file in the calling folder,
# the shared test main (QUILLORY_TEST_MAIN, the headless one unless a folder sets another), and
# the library under test. LISTED: the folders below add the sources (target_sources) instead.
set(QUILLORY_TEST_MAIN quillory_testmain)
function(quillory_test name)
  cmake_parse_arguments(PARSE_ARGV 1 arg "LISTED" "" "")
  if(arg_LISTED)
    add_executable(${name})
  else()
    file(GLOB sources CONFIGURE_DEPENDS ${CMAKE_CURRENT_SOURCE_DIR}/*.cpp)
    if(NOT sources)
      return()
    endif()
    add_executable(${name} ${sources})
  endif()
  target_link_libraries(${name} PRIVATE ${QUILLORY_TEST_MAIN} ${arg_UNPARSED_ARGUMENTS})
  # The property takes one variable here (later list items would be read as property names);
  # each test process makes its own home and data folders (tests/common/TestMain.cpp).
  gtest_discover_tests(${name} DISCOVERY_TIMEOUT 60 PROPERTIES ENVIRONMENT "QT_QPA_PLATFORM=offscreen")
endfunction()
