# Where the program keeps what only it loads (its Qt part, its own Qt plugins): a folder of its own
# in the multiarch library folder, as Debian keeps private libraries. Outside the folders the
# dynamic linker's cache covers, the package needs no ldconfig run.
include(GNUInstallDirs)
if(CMAKE_LIBRARY_ARCHITECTURE AND CMAKE_INSTALL_LIBDIR STREQUAL "lib")
    set(SOLNEA_PRIVATE_LIBDIR lib/${CMAKE_LIBRARY_ARCHITECTURE}/solnea)
else()
    set(SOLNEA_PRIVATE_LIBDIR ${CMAKE_INSTALL_LIBDIR}/solnea)
endif()
# The program's own Qt plugins, below its Qt part both built and installed.
set(SOLNEA_PLUGIN_SUBDIR plugins)
