# What `cmake --install` puts where, in the GNUInstallDirs layout:
#   bin/vyn, bin/vyn-player
#   share/vyn/example/             the show, which vyn-player plays from any
#                                  folder and `vyn check` checks by default
#   share/vyn/first-scene.vyn      the README's first scene, and the files
#   share/vyn/first-scene/         it references
#   share/vyn/messages.tsv         every log message (`vyn messages`)
#   share/vyn/schemas/             JSON Schemas of documents and timelines
#                                  (`vyn schema`), for editors
#   share/doc/vyn/README.md, nodes.md
#   share/man/man1/                man pages made from the programs' --help
#   share/bash-completion/completions/
# The programs find share/vyn from their own place (player/ShowFolder.h), so
# an installed prefix can be moved. vyn-author is not installed: it writes
# the shipped show at build time, and its result is share/vyn/example.

install(TARGETS vyn vyn-player RUNTIME DESTINATION ${CMAKE_INSTALL_BINDIR})

get_property(show_files GLOBAL PROPERTY VYN_SHOW_FILES)
install(FILES ${show_files} DESTINATION ${CMAKE_INSTALL_DATADIR}/vyn/example)
install(FILES docs/first-scene.vyn docs/messages.tsv DESTINATION ${CMAKE_INSTALL_DATADIR}/vyn)
install(DIRECTORY docs/first-scene DESTINATION ${CMAKE_INSTALL_DATADIR}/vyn)
install(FILES README.md docs/nodes.md DESTINATION ${CMAKE_INSTALL_DOCDIR})

# Written by the vyn being installed, so that they describe what it loads.
set(schema_dir ${CMAKE_BINARY_DIR}/schemas)
set(schemas "")
foreach(kind IN ITEMS document timeline)
  add_custom_command(
    OUTPUT ${schema_dir}/vyn-${kind}.schema.json
    COMMAND ${CMAKE_COMMAND} -E make_directory ${schema_dir}
    COMMAND sh -c "\"$1\" schema ${kind} > \"$2\"" sh $<TARGET_FILE:vyn> ${schema_dir}/vyn-${kind}.schema.json
    DEPENDS vyn
    COMMENT "Writing the JSON Schema of a vyn ${kind}"
    VERBATIM)
  list(APPEND schemas ${schema_dir}/vyn-${kind}.schema.json)
endforeach()
add_custom_target(vyn_schemas ALL DEPENDS ${schemas})
install(FILES ${schemas} DESTINATION ${CMAKE_INSTALL_DATADIR}/vyn/schemas)

find_program(VYN_HELP2MAN help2man REQUIRED)
set(man_dir ${CMAKE_BINARY_DIR}/man)
set(man_pages "")
foreach(program IN ITEMS vyn vyn-player)
  if(program STREQUAL vyn)
    set(summary "check, render and capture vyn shows")
  else()
    set(summary "play a vyn show")
  endif()
  add_custom_command(
    OUTPUT ${man_dir}/${program}.1
    COMMAND ${CMAKE_COMMAND} -E make_directory ${man_dir}
    COMMAND ${VYN_HELP2MAN} --no-info --section=1 --name=${summary} --output=${man_dir}/${program}.1
            $<TARGET_FILE:${program}>
    DEPENDS ${program}
    COMMENT "Writing the man page of ${program}"
    VERBATIM)
  list(APPEND man_pages ${man_dir}/${program}.1)
  install(FILES packaging/vyn.bash-completion DESTINATION ${CMAKE_INSTALL_DATADIR}/bash-completion/completions
          RENAME ${program})
endforeach()
add_custom_target(vyn_man ALL DEPENDS ${man_pages})
install(FILES ${man_pages} DESTINATION ${CMAKE_INSTALL_MANDIR}/man1)
