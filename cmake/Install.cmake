# What `cmake --install` puts in place: the programs for users, the desktop entry, the AppStream
# metadata, the MIME type of range files, the hicolor icons, the manual pages, the licence and
# the sample range files.
# Included after every target is defined, so that optional programs are seen.
include(GNUInstallDirs)

set(VIREON_DATA ${PROJECT_SOURCE_DIR}/data)

install(TARGETS vireon RUNTIME DESTINATION ${CMAKE_INSTALL_BINDIR})
set(_vireon_pages vireon)
if(TARGET vireon-render)
    install(TARGETS vireon-render RUNTIME DESTINATION ${CMAKE_INSTALL_BINDIR})
    list(APPEND _vireon_pages vireon-render)
endif()
# A stripping install (`cmake --install --strip`, and cpack) also drops the compilers' .comment
# and .note sections, as Debian's own packages do.
if(CMAKE_STRIP AND NOT WIN32)
    foreach(program IN LISTS _vireon_pages)
        install(CODE "
            if(CMAKE_INSTALL_DO_STRIP)
                execute_process(COMMAND \"${CMAKE_STRIP}\" --remove-section=.comment
                    --remove-section=.note --strip-unneeded
                    \"\$ENV{DESTDIR}\${CMAKE_INSTALL_PREFIX}/${CMAKE_INSTALL_BINDIR}/${program}\"
                    COMMAND_ERROR_IS_FATAL ANY)
            endif()")
    endforeach()
endif()

install(FILES ${VIREON_DATA}/${VIREON_DESKTOP_ID}.desktop
    DESTINATION ${CMAKE_INSTALL_DATADIR}/applications)
install(FILES ${VIREON_DATA}/${VIREON_DESKTOP_ID}.metainfo.xml
    DESTINATION ${CMAKE_INSTALL_DATADIR}/metainfo)
install(FILES ${VIREON_DATA}/${VIREON_DESKTOP_ID}.mime.xml
    DESTINATION ${CMAKE_INSTALL_DATADIR}/mime/packages RENAME ${VIREON_DESKTOP_ID}.xml)
install(DIRECTORY ${VIREON_DATA}/icons/hicolor DESTINATION ${CMAKE_INSTALL_DATADIR}/icons)

# Manual pages are installed compressed, as distributions keep them; -n leaves the time stamp
# out so that the same page always gives the same bytes.
find_program(GZIP_EXECUTABLE gzip REQUIRED)
set(_vireon_gz_pages)
foreach(page IN LISTS _vireon_pages)
    set(_gz ${PROJECT_BINARY_DIR}/man/${page}.1.gz)
    add_custom_command(OUTPUT ${_gz}
        COMMAND ${CMAKE_COMMAND} -E make_directory ${PROJECT_BINARY_DIR}/man
        COMMAND ${GZIP_EXECUTABLE} -9nc ${VIREON_DATA}/man/${page}.1 > ${_gz}
        DEPENDS ${VIREON_DATA}/man/${page}.1
        VERBATIM)
    list(APPEND _vireon_gz_pages ${_gz})
endforeach()
add_custom_target(vireon_manpages ALL DEPENDS ${_vireon_gz_pages})
install(FILES ${_vireon_gz_pages} DESTINATION ${CMAKE_INSTALL_MANDIR}/man1)

# The documentation folder as Debian keeps it: the licence in a machine-readable copyright file
# (the licence once, no second copy), and the changelog compressed.
set(_vireon_changelog ${PROJECT_BINARY_DIR}/doc/changelog)
configure_file(${VIREON_DATA}/debian/changelog.in ${_vireon_changelog} @ONLY)
add_custom_command(OUTPUT ${_vireon_changelog}.gz
    COMMAND ${GZIP_EXECUTABLE} -9nc ${_vireon_changelog} > ${_vireon_changelog}.gz
    DEPENDS ${_vireon_changelog}
    VERBATIM)
add_custom_target(vireon_changelog ALL DEPENDS ${_vireon_changelog}.gz)
install(FILES ${VIREON_DATA}/debian/copyright ${_vireon_changelog}.gz ${PROJECT_SOURCE_DIR}/README.md
    DESTINATION ${CMAKE_INSTALL_DATAROOTDIR}/doc/vireon)

# The sample range files, as examples of the documentation.
file(GLOB _vireon_samples ${PROJECT_SOURCE_DIR}/samples/*.bin)
install(FILES ${_vireon_samples} DESTINATION ${CMAKE_INSTALL_DATAROOTDIR}/doc/vireon/examples)
