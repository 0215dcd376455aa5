# Third-party libraries, all from Debian's packages.
find_package(PkgConfig REQUIRED)
find_package(Threads REQUIRED)
find_package(X11 REQUIRED)

pkg_check_modules(FOX REQUIRED IMPORTED_TARGET fox)
pkg_check_modules(SQLITE3 REQUIRED IMPORTED_TARGET sqlite3)
pkg_check_modules(ICU REQUIRED IMPORTED_TARGET icu-uc icu-i18n)
pkg_check_modules(LIBXML2 REQUIRED IMPORTED_TARGET libxml-2.0)
pkg_check_modules(CURL REQUIRED IMPORTED_TARGET libcurl)
pkg_check_modules(OPENSSL REQUIRED IMPORTED_TARGET openssl)
pkg_check_modules(CAIRO REQUIRED IMPORTED_TARGET cairo)
pkg_check_modules(ZLIB REQUIRED IMPORTED_TARGET zlib)
pkg_check_modules(MINIZIP REQUIRED IMPORTED_TARGET minizip)
find_library(CUPS_LIBRARY cups REQUIRED)
find_path(CUPS_INCLUDE_DIR cups/cups.h REQUIRED)
find_program(MSGFMT_PROGRAM msgfmt REQUIRED)
find_program(MSGEN_PROGRAM msgen REQUIRED)
find_program(MSGCAT_PROGRAM msgcat REQUIRED)
find_program(XGETTEXT_PROGRAM xgettext REQUIRED)
find_program(RESWRAP_PROGRAM NAMES reswrap-1.6 reswrap REQUIRED)

add_library(Korvane::cups UNKNOWN IMPORTED)
set_target_properties(Korvane::cups PROPERTIES
  IMPORTED_LOCATION ${CUPS_LIBRARY}
  INTERFACE_INCLUDE_DIRECTORIES ${CUPS_INCLUDE_DIR})

set(KORVANE_DEPENDENCIES
  PkgConfig::FOX PkgConfig::SQLITE3 PkgConfig::ICU PkgConfig::LIBXML2 PkgConfig::CURL
  PkgConfig::OPENSSL PkgConfig::CAIRO PkgConfig::ZLIB PkgConfig::MINIZIP Korvane::cups
  X11::X11 Threads::Threads ${CMAKE_DL_LIBS})
