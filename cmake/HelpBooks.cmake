# The application's own help book and tutorial are written as outlines and page texts under
# resources/help/<title>/. At build time each becomes a book (quillory-outline-book) and that book
# a web site (quillory-build) in the build tree's resources folder, where the application finds
# it. The help book also gives the table of its page ids and titles and the table of its anchors.
set(QUILLORY_HELP_BOOKS_DIR ${CMAKE_BINARY_DIR}/help-books)
set(quillory_help_outputs)

function(quillory_help_book title)
  cmake_parse_arguments(PARSE_ARGV 1 arg "" "CONTENTS;ANCHORS" "")
  set(source ${PROJECT_SOURCE_DIR}/resources/help/${title})
  set(book ${QUILLORY_HELP_BOOKS_DIR}/${title})
  set(site ${CMAKE_BINARY_DIR}/resources/${title})
  set(stamp ${QUILLORY_HELP_BOOKS_DIR}/${title}.stamp)
  file(GLOB pages CONFIGURE_DEPENDS ${source}/pages/*.txt)
  set(tables)
  if(arg_CONTENTS)
    list(APPEND tables ${CMAKE_BINARY_DIR}/resources/${arg_CONTENTS})
  endif()
  if(arg_ANCHORS)
    list(APPEND tables ${CMAKE_BINARY_DIR}/resources/${arg_ANCHORS})
  endif()
  add_custom_command(OUTPUT ${stamp}
    COMMAND ${CMAKE_COMMAND} -E rm -rf ${book} ${site}
    COMMAND quillory-outline-book ${source} ${book} ${tables}
    # The build keeps its settings and records in the build tree, never in the user's folders.
    COMMAND ${CMAKE_COMMAND} -E env XDG_CONFIG_HOME=${QUILLORY_HELP_BOOKS_DIR}/config
            XDG_DATA_HOME=${QUILLORY_HELP_BOOKS_DIR}/data
            $<TARGET_FILE:quillory-build> --target web --library ${book} --dest ${site} --yes ${book}/${title}.zo5i
    COMMAND ${CMAKE_COMMAND} -E touch ${stamp}
    DEPENDS quillory-outline-book quillory-build ${source}/outline.txt ${pages}
    COMMENT "Building the help book ${title}"
    VERBATIM)
  set(quillory_help_outputs ${quillory_help_outputs} ${stamp} PARENT_SCOPE)
  install(DIRECTORY ${site} DESTINATION ${CMAKE_INSTALL_DATADIR}/quillory/resources)
  if(tables)
    install(FILES ${tables} DESTINATION ${CMAKE_INSTALL_DATADIR}/quillory/resources)
  endif()
endfunction()

include(GNUInstallDirs)
quillory_help_book("Quillory Help" CONTENTS "ZOV5 Help folder contents.txt" ANCHORS "ZOV5 Help anchors.txt")
quillory_help_book("Quillory 5.0 Tutorial")
add_custom_target(help_books ALL DEPENDS ${quillory_help_outputs})
