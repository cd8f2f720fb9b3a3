# `make uninstall`: removes what `make install` wrote under PREFIX, as listed in
# PREFIX/lib/lexivante/.installed, then the folders it made if they are empty.
# A user's auxiliary dictionaries are not on the list, so they stay, and so
# does the program directory that holds them.
#   cmake -DPREFIX=... -P install/uninstall.cmake
if(NOT PREFIX)
  message(FATAL_ERROR "uninstall: PREFIX is not set")
endif()
set(list "${PREFIX}/lib/lexivante/.installed")
if(NOT EXISTS "${list}")
  message(FATAL_ERROR "uninstall: nothing installed under ${PREFIX} (no ${list})")
endif()
file(STRINGS "${list}" files)
foreach(f IN LISTS files)
  if(IS_SYMLINK "${f}" OR EXISTS "${f}")
    message(STATUS "Removing: ${f}")
    file(REMOVE "${f}")
  endif()
endforeach()
# The folders install made, innermost first; each only when nothing is left in it.
foreach(dir lib/lexivante share/man/man1)
  file(GLOB left "${PREFIX}/${dir}/*" "${PREFIX}/${dir}/.*")
  if(NOT left AND IS_DIRECTORY "${PREFIX}/${dir}")
    file(REMOVE "${PREFIX}/${dir}")
  elseif(left)
    message(STATUS "Kept: ${PREFIX}/${dir} (holds files the program wrote)")
  endif()
endforeach()
