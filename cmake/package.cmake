# A Debian package of the three programs and their manual pages, made by
# `cpack -G DEB` in a build folder, with the version of the project.
set(NONATTACK_MAINTAINER "nonattack maintainers <maintainers@users.noreply.c-seed-c6ad6f3f.example>"
    CACHE STRING "Who answers for the Debian package, as \"Name <address>\"")

# What Debian asks of every package beside its programs: the copyright, and
# a changelog compressed as its manual pages are.
configure_file(packaging/changelog.in changelog @ONLY)
execute_process(COMMAND ${GZIP} -9n -c ${PROJECT_BINARY_DIR}/changelog
                OUTPUT_FILE ${PROJECT_BINARY_DIR}/changelog.gz COMMAND_ERROR_IS_FATAL ANY)
install(FILES packaging/copyright ${PROJECT_BINARY_DIR}/changelog.gz
        DESTINATION ${CMAKE_INSTALL_DOCDIR})

# Debian's own builds leave no compiler notes in a program: they take room
# and tell its user nothing.
install(CODE "
  foreach(program nonattack nonattack-mini nonattack-show)
    execute_process(COMMAND \"${CMAKE_OBJCOPY}\" --remove-section=.comment
                            \"\$ENV{DESTDIR}\${CMAKE_INSTALL_PREFIX}/${CMAKE_INSTALL_BINDIR}/\${program}\"
                    COMMAND_ERROR_IS_FATAL ANY)
  endforeach()")

set(CPACK_GENERATOR DEB)
set(CPACK_PACKAGE_NAME nonattack)
set(CPACK_PACKAGE_CONTACT "${NONATTACK_MAINTAINER}")
set(CPACK_PACKAGE_DESCRIPTION_SUMMARY "place chess pieces of one kind so that none attacks another")
set(CPACK_PACKAGE_DESCRIPTION
    "Console programs that place knights, kings, queens, bishops or castles
on a small board so that no two of them attack each other, and show the
arrangements. nonattack and nonattack-mini ask for a piece and a mode:
every arrangement of a given number of pieces, written to output.txt as
grids of 0 and 1, or the largest number of pieces that fit. nonattack
plays on any board from 1x1 to 16x16, the chessboard among them (4x4
unless told), talks in English, and answers scripts on its command line:
it lists, counts or tables the arrangements of any piece. nonattack-mini
plays on a 2x2 board and talks in Russian written in Latin letters.
nonattack-show draws the arrangements of a file as chess diagrams, on a
terminal or in an SVG picture, writes them as squares or FEN, and finds
the essentially different ones.")
set(CPACK_PACKAGING_INSTALL_PREFIX /usr)
set(CPACK_STRIP_FILES ON)
set(CPACK_DEBIAN_FILE_NAME DEB-DEFAULT)
set(CPACK_DEBIAN_PACKAGE_SECTION math)
set(CPACK_DEBIAN_PACKAGE_SHLIBDEPS ON)
include(CPack)
