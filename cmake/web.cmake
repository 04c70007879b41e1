# The web build (Emscripten): the program as a page (temiros.js and temiros.wasm with the page's
# own files and the two console fonts, laid out in page/ of the build), and the whole games of
# the tests run under node.

add_link_options(-sALLOW_MEMORY_GROWTH=1)

set(web_dir ${PROJECT_SOURCE_DIR}/src/platform/web)
set(page_dir ${CMAKE_BINARY_DIR}/page)

# The window's VGA screen without its SDL2 and zlib parts: the page gets the fonts unpacked.
add_library(temiros_web STATIC ${web_parts} ${web_dir}/web_machine.cpp)
target_include_directories(temiros_web PUBLIC ${PROJECT_SOURCE_DIR}/src)
target_link_libraries(temiros_web PUBLIC temiros_platform)

# The program: its blocking waits run in the page through Asyncify, which unwinds the stack to
# the browser at each wait and winds it back when the wait ends.
add_executable(temiros-web src/web_main.cpp)
target_link_libraries(temiros-web PRIVATE temiros_frame temiros_web)
set_target_properties(temiros-web PROPERTIES OUTPUT_NAME temiros RUNTIME_OUTPUT_DIRECTORY
                                             ${page_dir} LINK_DEPENDS ${web_dir}/web_station.js)
target_link_options(
  temiros-web PRIVATE
  "SHELL:--js-library ${web_dir}/web_station.js"
  -sASYNCIFY
  "-sASYNCIFY_IMPORTS=['temiros_web_wait']"
  -sMODULARIZE=1
  -sEXPORT_NAME=TemirosProgram
  -sENVIRONMENT=web
  -sASYNCIFY_STACK_SIZE=65536
  "-sEXPORTED_RUNTIME_METHODS=['FS']")

# The page's own files, and the fonts unpacked so that the page needs no zlib.
set(page_files)
foreach(file index.html page.js page.css)
  add_custom_command(OUTPUT ${page_dir}/${file}
                     COMMAND ${CMAKE_COMMAND} -E copy ${web_dir}/page/${file} ${page_dir}/${file}
                     DEPENDS ${web_dir}/page/${file})
  list(APPEND page_files ${page_dir}/${file})
endforeach()
foreach(font default8x16 cp866-8x16)
  add_custom_command(OUTPUT ${page_dir}/${font}.psf
                     COMMAND gzip -dc /usr/share/consolefonts/${font}.psf.gz > ${page_dir}/${font}.psf
                     DEPENDS /usr/share/consolefonts/${font}.psf.gz)
  list(APPEND page_files ${page_dir}/${font}.psf)
endforeach()
add_custom_target(temiros-page ALL DEPENDS ${page_files} temiros-web)

if(TEMIROS_TESTS)
  # GoogleTest's sources are compiled for the page's system too; it has no threads.
  set(gtest_disable_pthreads ON)
  enable_testing()
  add_subdirectory(tests)
endif()
if(TARGET played_games)
  # The whole games under node, writing their results files in the real directory.
  target_link_options(played_games PRIVATE -sNODERAWFS=1 -sENVIRONMENT=node -sEXIT_RUNTIME=1)
endif()
