# `make package`: the package debian/ describes, made quickly from this build tree by CPack. Its
# version and control fields are read from debian/changelog and debian/control, so it cannot
# drift from what dpkg-buildpackage makes. The dependencies come from the libraries actually
# linked (dpkg-shlibdeps, over the private libraries too: libical from solnea-events.so), plus
# what debian/control names for what is only loaded at run time.
set(SOLNEA_DEBIAN_DIR ${PROJECT_SOURCE_DIR}/debian)
set_property(DIRECTORY APPEND PROPERTY CMAKE_CONFIGURE_DEPENDS
    ${SOLNEA_DEBIAN_DIR}/control ${SOLNEA_DEBIAN_DIR}/changelog)

file(STRINGS ${SOLNEA_DEBIAN_DIR}/changelog top LIMIT_COUNT 1)
if(NOT top MATCHES "^solnea \\(([0-9.]+)-([0-9A-Za-z.+~]+)\\) ")
    message(FATAL_ERROR "debian/changelog does not begin with an entry of solnea: ${top}")
endif()
if(NOT CMAKE_MATCH_1 VERSION_EQUAL PROJECT_VERSION)
    message(WARNING "debian/changelog is at ${CMAKE_MATCH_1}, the project at ${PROJECT_VERSION}")
endif()
set(CPACK_DEBIAN_PACKAGE_RELEASE ${CMAKE_MATCH_2})

# The fields of debian/control as solnea_control_<Field> (the source's, then the binary's over
# them); continuation lines are kept, one per line, without their leading space.
file(STRINGS ${SOLNEA_DEBIAN_DIR}/control lines)
set(field)
foreach(line IN LISTS lines)
    if(line MATCHES "^([A-Za-z-]+):[ ]*(.*)$")
        set(field ${CMAKE_MATCH_1})
        set(solnea_control_${field} "${CMAKE_MATCH_2}")
    elseif(field AND line MATCHES "^ (.*)$")
        set(solnea_control_${field} "${solnea_control_${field}}\n${CMAKE_MATCH_1}")
    endif()
endforeach()

set(CPACK_GENERATOR DEB)
set(CPACK_PACKAGE_NAME ${solnea_control_Package})
set(CPACK_PACKAGE_VERSION ${PROJECT_VERSION})
set(CPACK_PACKAGING_INSTALL_PREFIX /usr)
string(FIND "${solnea_control_Description}" "\n" end)
string(SUBSTRING "${solnea_control_Description}" 0 ${end} CPACK_PACKAGE_DESCRIPTION_SUMMARY)
math(EXPR end "${end} + 1")
string(SUBSTRING "${solnea_control_Description}" ${end} -1 CPACK_PACKAGE_DESCRIPTION)
set(CPACK_STRIP_FILES ON)
set(CPACK_DEBIAN_FILE_NAME DEB-DEFAULT)
set(CPACK_DEBIAN_PACKAGE_MAINTAINER "${solnea_control_Maintainer}")
set(CPACK_DEBIAN_PACKAGE_SECTION ${solnea_control_Section})
set(CPACK_DEBIAN_PACKAGE_PRIORITY ${solnea_control_Priority})
set(CPACK_DEBIAN_PACKAGE_HOMEPAGE ${solnea_control_Homepage})
set(CPACK_DEBIAN_PACKAGE_SHLIBDEPS ON)
# Depends without the substitutions dh fills in (CPack adds dpkg-shlibdeps' list after it).
string(REGEX REPLACE "[ \n]+" " " depends "${solnea_control_Depends}")
string(REGEX REPLACE ",? *\\$\\{[^}]*\\}" "" depends "${depends}")
string(STRIP "${depends}" CPACK_DEBIAN_PACKAGE_DEPENDS)
string(REGEX REPLACE "[ \n]+" " " recommends "${solnea_control_Recommends}")
string(STRIP "${recommends}" CPACK_DEBIAN_PACKAGE_RECOMMENDS)
# No maintainer scripts: the private libraries need no ldconfig (cmake/installdirs.cmake).
set(CPACK_DEBIAN_PACKAGE_GENERATE_SHLIBS OFF)
# What dh puts in beside the install: the Debian changelog and the lintian overrides.
configure_file(${CMAKE_CURRENT_LIST_DIR}/debianfiles.cmake.in ${CMAKE_BINARY_DIR}/debianfiles.cmake @ONLY)
set(CPACK_INSTALL_SCRIPTS ${CMAKE_BINARY_DIR}/debianfiles.cmake)
include(CPack)
