# TinyXML-2, with which the stand-in LiveSplit Server reads splits files: Debian's
# libtinyxml2-dev on Linux; for Windows, the same version built from Debian's source package
# (scripts/setup.sh --windows fetches it), since Debian packages no Windows build of it.
if(WIN32)
    set(SPLITWRIGHT_TINYXML2_SOURCE_DIR "" CACHE PATH "TinyXML-2's sources")
    if(NOT EXISTS ${SPLITWRIGHT_TINYXML2_SOURCE_DIR}/tinyxml2.cpp)
        message(FATAL_ERROR "SPLITWRIGHT_TINYXML2_SOURCE_DIR must name TinyXML-2's sources "
                            "(scripts/setup.sh --windows fetches them)")
    endif()
    add_library(tinyxml2 STATIC ${SPLITWRIGHT_TINYXML2_SOURCE_DIR}/tinyxml2.cpp)
    target_include_directories(tinyxml2 SYSTEM PUBLIC ${SPLITWRIGHT_TINYXML2_SOURCE_DIR})
    # Not our code: its warnings are its authors' to mend.
    target_compile_options(tinyxml2 PRIVATE -w)
    add_library(splitwright::tinyxml2 ALIAS tinyxml2)
else()
    find_package(PkgConfig REQUIRED)
    pkg_check_modules(TINYXML2 REQUIRED IMPORTED_TARGET tinyxml2)
    add_library(splitwright::tinyxml2 ALIAS PkgConfig::TINYXML2)
endif()
