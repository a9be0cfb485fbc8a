# Each source folder is one static library made of every .cpp it holds, so a
# new source file needs no edit of a CMakeLists.txt.
#
# A library sees the headers of its own folder and, through the libraries it
# links, those of the folders below it; nothing else. Each folder is reached
# through a directory of its own in the build tree that holds a single link,
# layers/<library>/<folder> -> <source>/<folder>, and that directory is the
# library's one include directory. An include of a folder further up the
# layers therefore finds no file and does not build.
#
#   hospital_folder_library(name [FOLDER path] [RECURSE] [SOURCES file...] [EXCLUDE file...] [LINK target...])
#
# FOLDER is the folder below the source root (by default the one of the
# calling CMakeLists.txt); with RECURSE its sub-folders' files belong to the
# library too. SOURCES, when given, are the library's files in place of all
# of the folder's; EXCLUDE takes files out of either.
function(hospital_folder_library name)
  cmake_parse_arguments(ARG "RECURSE" "FOLDER" "SOURCES;EXCLUDE;LINK" ${ARGN})
  if(NOT ARG_FOLDER)
    file(RELATIVE_PATH ARG_FOLDER ${PROJECT_SOURCE_DIR} ${CMAKE_CURRENT_SOURCE_DIR})
  endif()
  set(dir ${PROJECT_SOURCE_DIR}/${ARG_FOLDER})
  if(ARG_SOURCES)
    list(TRANSFORM ARG_SOURCES PREPEND ${dir}/ OUTPUT_VARIABLE sources)
  elseif(ARG_RECURSE)
    file(GLOB_RECURSE sources CONFIGURE_DEPENDS ${dir}/*.cpp)
  else()
    file(GLOB sources CONFIGURE_DEPENDS ${dir}/*.cpp)
  endif()
  foreach(ex IN LISTS ARG_EXCLUDE)
    list(REMOVE_ITEM sources ${dir}/${ex})
  endforeach()
  if(NOT sources)
    # An empty folder still gives a target, so others can link it.
    set(sources ${PROJECT_SOURCE_DIR}/cmake/empty.cpp)
  endif()
  add_library(${name} STATIC ${sources})
  hospital_folder_headers(${name} ${ARG_FOLDER})
  target_link_libraries(${name} PUBLIC ${ARG_LINK})
  hospital_warnings(${name})
endfunction()

# Gives a target the headers of one folder, and those alone (see above).
function(hospital_folder_headers target folder)
  set(root ${PROJECT_BINARY_DIR}/layers/${target})
  get_filename_component(parent ${root}/${folder} DIRECTORY)
  file(MAKE_DIRECTORY ${parent})
  if(NOT IS_SYMLINK ${root}/${folder})
    file(CREATE_LINK ${PROJECT_SOURCE_DIR}/${folder} ${root}/${folder} SYMBOLIC)
  endif()
  target_include_directories(${target} PUBLIC ${root})
endfunction()


# The project's own code builds without warnings: beside -Wall -Wextra these
# hold in every library and program but the tests, as errors. Third-party
# headers come in as system headers, which the compiler does not warn about.
function(hospital_warnings target)
  target_compile_options(${target} PRIVATE -Wshadow -Wmissing-declarations -Wold-style-cast -Werror)
endfunction()
