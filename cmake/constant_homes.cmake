# Every kind of game constant has one home, a header in the lowest room that
# uses it; no other file declares a constant of that kind again. A row is
# "kind|home|names": a constant (constexpr, #define or enumerator) whose name
# matches the regular expression `names`, declared in a file other than the
# home, is a copy.
set(CONSTANT_HOMES
  "sound effects|game/world/sounds.h|SOUND_[A-Z0-9_]+|[A-Z0-9_]+_SOUND")

# As a script: cmake -DROOT=<folder> -P constant_homes.cmake checks every
# source under ROOT's game, tests, tools, bench and fuzz folders and stops
# with an error naming each copy and the home it copies.
if(CMAKE_SCRIPT_MODE_FILE AND CMAKE_SCRIPT_MODE_FILE STREQUAL CMAKE_CURRENT_LIST_FILE)
  if(NOT ROOT)
    message(FATAL_ERROR "ROOT is not set")
  endif()
  file(GLOB_RECURSE sources RELATIVE ${ROOT}
       ${ROOT}/game/*.h ${ROOT}/game/*.cpp ${ROOT}/tests/*.h ${ROOT}/tests/*.cpp
       ${ROOT}/tools/*.h ${ROOT}/tools/*.cpp ${ROOT}/bench/*.h ${ROOT}/bench/*.cpp
       ${ROOT}/fuzz/*.h ${ROOT}/fuzz/*.cpp)
  set(faults "")
  foreach(source IN LISTS sources)
    # Only lines that can declare a constant: constexpr, #define, or a
    # NAME = value enumerator.
    file(STRINGS ${ROOT}/${source} lines REGEX "constexpr|#define|[A-Z][A-Z0-9_]* = [^=]")
    if(NOT lines)
      continue()
    endif()
    foreach(row IN LISTS CONSTANT_HOMES)
      string(REPLACE "|" ";" row "${row}")
      list(POP_FRONT row kind home)
      if(source STREQUAL home)
        continue()
      endif()
      list(JOIN row "|" names)
      # constexpr T NAME = ...; constexpr T A = 1, NAME = ...; #define NAME;
      # an enumerator NAME = ... on a line of its own or after { or ,
      set(forms "constexpr[^=(]* (${names})[ \t]*[={]" "constexpr[^(]*, (${names}) = "
                "#define[ \t]+(${names})[ \t(]" "(^|[{,])[ \t]*(${names}) = [^=]")
      foreach(line IN LISTS lines)
        foreach(form IN LISTS forms)
          if(line MATCHES "${form}")
            # The name is the last group that matched.
            set(name ${CMAKE_MATCH_1})
            if(CMAKE_MATCH_COUNT EQUAL 2)
              set(name ${CMAKE_MATCH_2})
            endif()
            string(APPEND faults "\n  ${source}: ${name} is one of the ${kind}, whose home is ${home}")
            break()
          endif()
        endforeach()
      endforeach()
    endforeach()
  endforeach()
  if(faults)
    message(FATAL_ERROR "A game constant is declared outside its home:${faults}")
  endif()
  message(STATUS "Every game constant is declared in its home")
endif()
