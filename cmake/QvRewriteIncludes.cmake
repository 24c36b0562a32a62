# Run at install time: the installed public headers include each other as <qvpreview/...>, the
# way a program includes them, so that only the prefix folder goes on the include path.
# Expects QV_HEADER_DIR (the installed qvpreview folder) and QV_PUBLIC_HEADERS.
foreach(header IN LISTS QV_PUBLIC_HEADERS)
  set(path "$ENV{DESTDIR}${QV_HEADER_DIR}/${header}")
  file(READ "${path}" text)
  string(REGEX REPLACE "#include \"([a-z]+/[^\"]+\\.h)\"" "#include <qvpreview/\\1>" rewritten
         "${text}")
  if(NOT rewritten STREQUAL text)
    file(WRITE "${path}" "${rewritten}")
  endif()
endforeach()
