# Third-party libraries, all from Debian packages (tools/setup.sh installs them).
find_package(Threads REQUIRED)
find_package(PkgConfig REQUIRED)
find_package(fmt REQUIRED)
find_package(ICU REQUIRED COMPONENTS uc i18n)
find_package(TBB REQUIRED)
find_package(nlohmann_json REQUIRED)
find_package(Freetype REQUIRED)
find_package(Fontconfig REQUIRED)
find_package(CURL REQUIRED)
find_package(OpenGL REQUIRED COMPONENTS OpenGL GLX)
find_package(X11 REQUIRED)
find_package(glfw3 REQUIRED)
find_package(GTest REQUIRED)
find_package(benchmark REQUIRED)

pkg_check_modules(CAIRO REQUIRED IMPORTED_TARGET cairo cairo-pdf cairo-svg)
pkg_check_modules(RSVG REQUIRED IMPORTED_TARGET librsvg-2.0)
pkg_check_modules(SODIUM REQUIRED IMPORTED_TARGET libsodium)
pkg_check_modules(HUNSPELL REQUIRED IMPORTED_TARGET hunspell)
find_package(Cups REQUIRED)
pkg_check_modules(IMGUI REQUIRED IMPORTED_TARGET imgui)
pkg_check_modules(PUGIXML REQUIRED IMPORTED_TARGET pugixml)
pkg_check_modules(LIBZIP REQUIRED IMPORTED_TARGET libzip)
pkg_check_modules(PNG REQUIRED IMPORTED_TARGET libpng)
pkg_check_modules(WEBP REQUIRED IMPORTED_TARGET libwebp)

# tl::expected ships a CMake package on some systems and only a header on others.
find_package(tl-expected QUIET)
add_library(talvern::expected INTERFACE IMPORTED)
if(TARGET tl::expected)
  target_link_libraries(talvern::expected INTERFACE tl::expected)
endif()

add_library(talvern::pugixml INTERFACE IMPORTED)
target_link_libraries(talvern::pugixml INTERFACE PkgConfig::PUGIXML)

# toml++ header-only, without exceptions: Debian's shared build uses exceptions, so
# neither its CMake target nor its pkg-config flags are used.
add_library(talvern::tomlplusplus INTERFACE IMPORTED)
target_compile_definitions(talvern::tomlplusplus INTERFACE TOML_HEADER_ONLY=1 TOML_EXCEPTIONS=0)
