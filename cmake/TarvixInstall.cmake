# What `cmake --install` puts where, in the usual Linux layout:
#   bin/                      the programs
#   share/tarvix/             DefaultData, skin (with the language files), Font: found by the
#                             program as ../share/tarvix/ from its own folder, so any prefix works
#   lib/udev/rules.d/         the access rule for the devices' hidraw nodes
#   share/applications, share/icons/hicolor, share/metainfo, share/man/man1
# Programs other folders may or may not define yet are installed when their targets exist.
include(GNUInstallDirs)

set(tarvix_programs tarvix tarvix-vdev tarvixctl tarvix-audiorecord)
foreach(program IN LISTS tarvix_programs)
  if(TARGET ${program})
    install(TARGETS ${program} RUNTIME DESTINATION ${CMAKE_INSTALL_BINDIR})
  endif()
endforeach()

# The build's own copy beside the programs holds the skin PNGs rendered from SVG as well.
set(tarvix_share ${CMAKE_INSTALL_DATADIR}/tarvix)
foreach(folder DefaultData skin Font)
  install(DIRECTORY ${CMAKE_RUNTIME_OUTPUT_DIRECTORY}/${folder} DESTINATION ${tarvix_share}
          PATTERN "README.md" EXCLUDE PATTERN ".keep" EXCLUDE)
endforeach()

set(pkg ${PROJECT_SOURCE_DIR}/packaging)
# udev reads lib/udev/rules.d under /usr (and /), whatever the libdir of the prefix is.
install(FILES ${pkg}/70-tarvix.rules DESTINATION lib/udev/rules.d)
install(FILES ${pkg}/org.tarvix.Tarvix.desktop DESTINATION ${CMAKE_INSTALL_DATADIR}/applications)
install(FILES ${pkg}/org.tarvix.Tarvix.metainfo.xml DESTINATION ${CMAKE_INSTALL_DATADIR}/metainfo)

# The icon: the SVG for scalable use and PNGs rendered from it for the fixed sizes.
set(icon_svg ${pkg}/icons/tarvix.svg)
install(FILES ${icon_svg} DESTINATION ${CMAKE_INSTALL_DATADIR}/icons/hicolor/scalable/apps)
set(icon_pngs)
if(TARGET tarvix-svg2png)
  # The SVG is 256 units wide; svg2png takes the scale that gives each size.
  foreach(entry 16:0.0625 22:0.0859375 24:0.09375 32:0.125 48:0.1875 64:0.25 128:0.5 256:1
                512:2)
    string(REPLACE ":" ";" entry ${entry})
    list(GET entry 0 size)
    list(GET entry 1 scale)
    set(png ${CMAKE_BINARY_DIR}/icons/${size}x${size}/tarvix.png)
    add_custom_command(OUTPUT ${png}
      COMMAND ${CMAKE_COMMAND} -E make_directory ${CMAKE_BINARY_DIR}/icons/${size}x${size}
      COMMAND tarvix-svg2png ${scale} ${icon_svg} ${png}
      DEPENDS tarvix-svg2png ${icon_svg}
      VERBATIM)
    list(APPEND icon_pngs ${png})
    install(FILES ${png} DESTINATION ${CMAKE_INSTALL_DATADIR}/icons/hicolor/${size}x${size}/apps)
  endforeach()
  add_custom_target(tarvix_icons ALL DEPENDS ${icon_pngs})
endif()

# Manual pages and the Debian changelog are shipped compressed, without time stamps, so a
# package built twice is the same.
set(tarvix_gz)
function(tarvix_gzip source output)
  add_custom_command(OUTPUT ${output}
    COMMAND sh -c "gzip -9nc \"$1\" > \"$2\"" sh ${source} ${output}
    DEPENDS ${source} VERBATIM)
  set(tarvix_gz ${tarvix_gz} ${output} PARENT_SCOPE)
endfunction()
set(man_pages tarvix tarvix-vdev)
foreach(program tarvixctl tarvix-audiorecord)
  if(TARGET ${program})
    list(APPEND man_pages ${program})
  endif()
endforeach()
foreach(page IN LISTS man_pages)
  tarvix_gzip(${pkg}/man/${page}.1 ${CMAKE_BINARY_DIR}/man/${page}.1.gz)
  install(FILES ${CMAKE_BINARY_DIR}/man/${page}.1.gz DESTINATION ${CMAKE_INSTALL_MANDIR}/man1)
endforeach()
file(MAKE_DIRECTORY ${CMAKE_BINARY_DIR}/man ${CMAKE_BINARY_DIR}/doc)
tarvix_gzip(${pkg}/debian/changelog ${CMAKE_BINARY_DIR}/doc/changelog.gz)
add_custom_target(tarvix_docs_gz ALL DEPENDS ${tarvix_gz})
install(FILES ${pkg}/debian/copyright ${CMAKE_BINARY_DIR}/doc/changelog.gz
        DESTINATION ${CMAKE_INSTALL_DOCDIR})

include(${CMAKE_CURRENT_LIST_DIR}/TarvixPackage.cmake)
