# The version of wordsnake: that of the newest entry of packaging/changelog
# ("wordsnake (VERSION) ..."), for --version, the command, the manual page and
# the packages. A new entry configures the build again. Used by the desktop
# build and by the page's (web/CMakeLists.txt).
#   ws_changelog_version(VARIABLE)
function(ws_changelog_version variable)
  set(changelog ${CMAKE_CURRENT_FUNCTION_LIST_DIR}/../packaging/changelog)
  file(STRINGS ${changelog} top LIMIT_COUNT 1)
  string(REGEX REPLACE "^wordsnake \\(([^)]+)\\).*" "\\1" version "${top}")
  set_property(DIRECTORY APPEND PROPERTY CMAKE_CONFIGURE_DEPENDS ${changelog})
  set(${variable} ${version} PARENT_SCOPE)
endfunction()
