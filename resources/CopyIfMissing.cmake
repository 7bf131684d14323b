# cmake -DSOURCE=<file> -DTARGET=<file> -P CopyIfMissing.cmake
# Copies SOURCE to TARGET only when TARGET does not exist: a file the user may
# have changed is never replaced.
if(NOT EXISTS "${TARGET}")
  get_filename_component(_dir "${TARGET}" DIRECTORY)
  file(MAKE_DIRECTORY "${_dir}")
  file(COPY_FILE "${SOURCE}" "${TARGET}")
endif()
