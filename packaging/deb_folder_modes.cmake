# Run by CPack on its staging tree before it packs it: every folder gets mode
# 755. CMake creates folders with mkdir, which the builder's umask trims, and
# a package with closed system folders would close them on the target system.
file(GLOB_RECURSE folders LIST_DIRECTORIES true "${CPACK_TEMPORARY_INSTALL_DIRECTORY}/usr/*")
list(APPEND folders "${CPACK_TEMPORARY_INSTALL_DIRECTORY}/usr")
foreach(folder IN LISTS folders)
  if(IS_DIRECTORY "${folder}" AND NOT IS_SYMLINK "${folder}")
    file(CHMOD "${folder}" DIRECTORY_PERMISSIONS ${CPACK_INSTALL_DEFAULT_DIRECTORY_PERMISSIONS})
  endif()
endforeach()
