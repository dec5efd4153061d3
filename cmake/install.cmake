# What `cmake --install` puts where, and the Debian package that `cpack -G DEB`
# builds from it. The programs find their data relative to themselves
# (base/data_location.h): bin/glossa and bin/glossa-annotate read
# share/glossa/.
include(GNUInstallDirs)

set(GLOSSA_INSTALL_DATADIR ${CMAKE_INSTALL_DATADIR}/glossa)

install(TARGETS glossa-annotate RUNTIME DESTINATION ${CMAKE_INSTALL_BINDIR})
# The template generator, for users who make templates of their own designs.
install(TARGETS make_pm6_template RUNTIME DESTINATION ${CMAKE_INSTALL_BINDIR})
# The PDF export of the command line, loaded from here (render/pdf_module.h).
install(TARGETS glossa-pdf LIBRARY DESTINATION ${CMAKE_INSTALL_LIBDIR}/glossa)
if(GLOSSA_BUILD_GUI)
  install(TARGETS glossa RUNTIME DESTINATION ${CMAKE_INSTALL_BINDIR})
endif()

# The shipped data: scripts, template, help, the sample text, the default
# settings, the picture of the main window and the pinyin font (with its
# licence, for copying to the machine that runs PageMaker).
install(FILES
          data/RUBETA.DAT
          data/RUBETA-CITATION.DAT
          data/RUBETA-CLASSICAL.DAT
          data/RUBETA.PRO
          data/RUBETA-LARGE.PRO
          data/readme.rtf
          data/sample.txt
          data/sysset.dat
          app/resources/face.gif
        DESTINATION ${GLOSSA_INSTALL_DATADIR})
# The named page designs (pm6/design_file.h).
install(DIRECTORY data/designs/ DESTINATION ${GLOSSA_INSTALL_DATADIR}/designs
        FILES_MATCHING PATTERN "*.design")
install(FILES data/fonts/GlossaPinyin.ttf data/fonts/LICENSE
        DESTINATION ${GLOSSA_INSTALL_DATADIR}/fonts)
# The same font where fontconfig finds it, so that the desktop's programs
# show the pinyin of a document without a step of the user's.
install(FILES data/fonts/GlossaPinyin.ttf
        DESTINATION ${CMAKE_INSTALL_DATADIR}/fonts/truetype/glossa)

# The desktop's menu entry and its icon.
if(GLOSSA_BUILD_GUI)
  install(FILES app/glossa.desktop DESTINATION ${CMAKE_INSTALL_DATADIR}/applications)
  install(FILES app/resources/glossa.png
          DESTINATION ${CMAKE_INSTALL_DATADIR}/icons/hicolor/64x64/apps)
endif()

# The Debian package. Its library dependencies come from dpkg-shlibdeps; the
# Qt platform plugins, a Chinese font and the opener of web addresses are
# not libraries and are named here.
set(CPACK_PACKAGE_NAME glossa)
set(CPACK_PACKAGE_VENDOR "Glossa")
set(CPACK_PACKAGE_CONTACT "Glossa developers <glossa@example.org>")
set(CPACK_PACKAGE_DESCRIPTION_SUMMARY "${PROJECT_DESCRIPTION}")
string(CONCAT CPACK_PACKAGE_DESCRIPTION
       "Glossa puts pinyin over Chinese text: type, paste or open a text, press 注音, and it\n"
       "writes a PageMaker 6 document in which every character stands with its pinyin.\n"
       "The window program is glossa, the command line glossa-annotate.")
set(CPACK_PACKAGING_INSTALL_PREFIX /usr)
set(CPACK_STRIP_FILES ON)
set(CPACK_DEBIAN_FILE_NAME DEB-DEFAULT)
set(CPACK_DEBIAN_PACKAGE_SECTION text)
set(CPACK_DEBIAN_PACKAGE_SHLIBDEPS ON)
# libzip and fontconfig are loaded when an export needs them
# (render/zip_archive.cpp, render/installed_faces.cpp), so the command line
# links neither and the libraries found may not name them.
set(CPACK_DEBIAN_PACKAGE_DEPENDS "libzip4, libfontconfig1")
# The Chinese faces the preview, the PDF, printing and the exports set the
# characters in (render/page_fonts.h): mainland forms, from Debian.
if(GLOSSA_BUILD_GUI)
  set(CPACK_DEBIAN_PACKAGE_DEPENDS
      "libzip4, libfontconfig1, qt6-qpa-plugins, fonts-arphic-gbsn00lp, fonts-arphic-gkai00mp, fonts-lxgw-wenkai, fonts-wqy-microhei, fonts-arphic-uming")
  set(CPACK_DEBIAN_PACKAGE_RECOMMENDS "qt6-translations-l10n, xdg-utils")
endif()
set(CPACK_GENERATOR DEB)
include(CPack)
