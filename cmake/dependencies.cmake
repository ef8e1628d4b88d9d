# Everything here comes from Debian's packages, which scripts/setup installs.

# libcurl: static and on Schannel, built by scripts/setup from Debian's source.
list(APPEND CMAKE_FIND_ROOT_PATH "${PROJECT_SOURCE_DIR}/build/deps")
set(ZLIB_USE_STATIC_LIBS ON)
find_package(CURL 7.85 CONFIG REQUIRED)
add_library(curl INTERFACE)
target_link_libraries(curl INTERFACE CURL::libcurl)

# nlohmann/json lies in Linux's include folder, which must not reach the cross-compiler, so only a link to it does.
find_path(NLOHMANN_JSON_FOLDER json.hpp PATHS /usr/include PATH_SUFFIXES nlohmann NO_CMAKE_FIND_ROOT_PATH REQUIRED)
file(MAKE_DIRECTORY "${PROJECT_BINARY_DIR}/json")
file(CREATE_LINK "${NLOHMANN_JSON_FOLDER}" "${PROJECT_BINARY_DIR}/json/nlohmann" SYMBOLIC)
add_library(json INTERFACE)
target_include_directories(json SYSTEM INTERFACE "${PROJECT_BINARY_DIR}/json")

# GoogleTest is installed as source.
find_path(GOOGLETEST_SOURCE googlemock/CMakeLists.txt PATHS /usr/src/googletest NO_CMAKE_FIND_ROOT_PATH REQUIRED)
set(INSTALL_GTEST OFF)
add_subdirectory("${GOOGLETEST_SOURCE}" googletest EXCLUDE_FROM_ALL SYSTEM)
