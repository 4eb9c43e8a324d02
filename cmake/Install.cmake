# What `cmake --install` puts in place: the programs for users, the desktop entry, the AppStream
# metadata, the MIME type of range files, the hicolor icons, the manual pages and the licence.
# Included after every target is defined, so that optional programs are seen.
include(GNUInstallDirs)

set(VIREON_DATA ${PROJECT_SOURCE_DIR}/data)

install(TARGETS vireon RUNTIME DESTINATION ${CMAKE_INSTALL_BINDIR})
set(_vireon_pages vireon)
if(TARGET vireon-render)
    install(TARGETS vireon-render RUNTIME DESTINATION ${CMAKE_INSTALL_BINDIR})
    list(APPEND _vireon_pages vireon-render)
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

install(FILES ${PROJECT_SOURCE_DIR}/LICENSE ${PROJECT_SOURCE_DIR}/README.md
    DESTINATION ${CMAKE_INSTALL_DATAROOTDIR}/doc/vireon)
