# The layers of the libraries, bottom first: each library may link only those
# of the layers below its own. Libraries on one line are beside each other
# and link none of the others on it.
set(HOSPITAL_LAYERS
  "hosp_platform"
  "hosp_library"
  "hosp_net hosp_upgrader game_core"
  "game_world"
  "game_sim"
  "game_view game_ui"
  "game_settings"
  "game_display"
  "game_sound"
  "game_files"
  "game_session"
  "game_frontend"
  "game_shell")

# LINKS is a list of "library:linked,linked,..." entries. Stops with an error
# naming every link to a library of the same or a higher layer.
function(hospital_check_layer_links)
  set(index 0)
  foreach(line IN LISTS HOSPITAL_LAYERS)
    string(REPLACE " " ";" names "${line}")
    foreach(name IN LISTS names)
      set(layer_of_${name} ${index})
    endforeach()
    math(EXPR index "${index} + 1")
  endforeach()
  set(faults "")
  foreach(entry IN LISTS ARGN)
    string(REPLACE ":" ";" parts "${entry}")
    list(GET parts 0 library)
    list(LENGTH parts count)
    if(count LESS 2 OR NOT DEFINED layer_of_${library})
      continue()
    endif()
    list(GET parts 1 linked)
    string(REPLACE "," ";" linked "${linked}")
    foreach(other IN LISTS linked)
      if(DEFINED layer_of_${other} AND NOT layer_of_${other} LESS layer_of_${library})
        string(APPEND faults "\n  ${library} links ${other}, which is not below it")
      endif()
    endforeach()
  endforeach()
  if(faults)
    message(FATAL_ERROR "A library links one that is not below it:${faults}")
  endif()
endfunction()

# Checks every library of the layers as the build defines it: what it links
# for its own code and what it passes on to those that link it, with the
# generator expressions of a link taken as the library named inside.
function(hospital_check_layers)
  set(entries "")
  foreach(line IN LISTS HOSPITAL_LAYERS)
    string(REPLACE " " ";" names "${line}")
    foreach(name IN LISTS names)
      if(NOT TARGET ${name})
        continue()
      endif()
      get_target_property(own ${name} LINK_LIBRARIES)
      get_target_property(passed ${name} INTERFACE_LINK_LIBRARIES)
      set(linked "")
      foreach(item IN LISTS own passed)
        # A generator expression names its library last, at any depth.
        string(REGEX REPLACE "^\\$<.*:([^:<>$]+)>+$" "\\1" item "${item}")
        if(item AND NOT item MATCHES "-NOTFOUND$")
          list(APPEND linked ${item})
        endif()
      endforeach()
      list(JOIN linked "," linked)
      list(APPEND entries "${name}:${linked}")
    endforeach()
  endforeach()
  hospital_check_layer_links(${entries})
endfunction()

# As a script: cmake -DLINKS="library:linked,...;..." -P layers.cmake checks
# the links given (the test of the check itself).
if(CMAKE_SCRIPT_MODE_FILE STREQUAL CMAKE_CURRENT_LIST_FILE)
  hospital_check_layer_links(${LINKS})
  message(STATUS "The links hold the layers")
endif()
