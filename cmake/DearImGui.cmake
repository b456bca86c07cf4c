# Dear ImGui, pinned: the plugin draws into the host's context with its own copy, so the copy
# must be the very version (and configuration) the host was built with. A mismatch corrupts
# memory silently, so the build refuses any other version.
set(SPLITWRIGHT_IMGUI_VERSION 1.86)

# stb, header-only; the folder holds only stb's headers, so it can go on any include path.
set(SPLITWRIGHT_STB_INCLUDE_DIR /usr/include/stb CACHE PATH "stb's headers")

function(splitwright_check_imgui_version header)
    file(STRINGS ${header} line REGEX "^#define IMGUI_VERSION +\"")
    string(REGEX REPLACE ".*\"(.*)\".*" "\\1" found "${line}")
    if(NOT found STREQUAL SPLITWRIGHT_IMGUI_VERSION)
        message(FATAL_ERROR "Dear ImGui ${SPLITWRIGHT_IMGUI_VERSION} is required, found "
                            "'${found}' in ${header}")
    endif()
endfunction()

if(WIN32)
    # Built from Debian's imgui source package (scripts/setup.sh fetches it).
    set(SPLITWRIGHT_IMGUI_SOURCE_DIR "" CACHE PATH "Dear ImGui's sources")
    if(NOT EXISTS ${SPLITWRIGHT_IMGUI_SOURCE_DIR}/imgui.cpp)
        message(FATAL_ERROR "SPLITWRIGHT_IMGUI_SOURCE_DIR must name Dear ImGui's sources "
                            "(scripts/setup.sh --windows fetches them)")
    endif()
    splitwright_check_imgui_version(${SPLITWRIGHT_IMGUI_SOURCE_DIR}/imgui.h)
    # stb has no library of its own here: the image reader and writer that the host's
    # screenshots and their tests use are compiled once, with ImGui.
    # Written only when it changes, so that configuring again rebuilds nothing.
    file(CONFIGURE OUTPUT ${CMAKE_BINARY_DIR}/stb/stb.cpp
         CONTENT "#define STB_IMAGE_IMPLEMENTATION\n#include <stb_image.h>\n#define STB_IMAGE_WRITE_IMPLEMENTATION\n#include <stb_image_write.h>\n")
    add_library(imgui STATIC
        ${CMAKE_BINARY_DIR}/stb/stb.cpp
        ${SPLITWRIGHT_IMGUI_SOURCE_DIR}/imgui.cpp
        ${SPLITWRIGHT_IMGUI_SOURCE_DIR}/imgui_draw.cpp
        ${SPLITWRIGHT_IMGUI_SOURCE_DIR}/imgui_tables.cpp
        ${SPLITWRIGHT_IMGUI_SOURCE_DIR}/imgui_widgets.cpp)
    target_include_directories(imgui SYSTEM PUBLIC
        ${SPLITWRIGHT_IMGUI_SOURCE_DIR} ${SPLITWRIGHT_STB_INCLUDE_DIR})
    # The configuration Debian's libimgui-dev is built with: stb's own rect packer and
    # TrueType reader instead of the copies Dear ImGui carries.
    target_compile_definitions(imgui PRIVATE
        IMGUI_STB_RECT_PACK_FILENAME=<stb_rect_pack.h>
        IMGUI_STB_TRUETYPE_FILENAME=<stb_truetype.h>)
    # Not our code: its warnings are its authors' to mend.
    target_compile_options(imgui PRIVATE -w)
    add_library(splitwright::imgui ALIAS imgui)
else()
    find_package(PkgConfig REQUIRED)
    pkg_check_modules(IMGUI REQUIRED IMPORTED_TARGET imgui=${SPLITWRIGHT_IMGUI_VERSION})
    find_file(SPLITWRIGHT_IMGUI_HEADER imgui.h PATHS ${IMGUI_INCLUDE_DIRS} NO_DEFAULT_PATH)
    splitwright_check_imgui_version(${SPLITWRIGHT_IMGUI_HEADER})
    add_library(splitwright::imgui ALIAS PkgConfig::IMGUI)
endif()
