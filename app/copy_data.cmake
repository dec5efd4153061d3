# Copies the source data/ beside the programs in the build tree. The settings
# file is the user's once it is there: it is copied only when missing, so that
# a rebuild does not undo what the settings dialog saved.
#   cmake -DSRC=<data> -DDST=<bin/data> -P copy_data.cmake
file(GLOB_RECURSE files RELATIVE ${SRC} ${SRC}/*)
foreach(f ${files})
  string(TOLOWER "${f}" lower)
  if(lower STREQUAL "sysset.dat")
    file(GLOB existing ${DST}/[Ss][Yy][Ss][Ss][Ee][Tt].[Dd][Aa][Tt])
    if(existing)
      continue()
    endif()
  endif()
  get_filename_component(dir ${DST}/${f} DIRECTORY)
  file(COPY ${SRC}/${f} DESTINATION ${dir})
endforeach()
