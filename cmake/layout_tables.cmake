# Generates the program's screen-layout tables from the text sources in
# data-src/layout/ (their format is in data-src/layout/README.txt):
#   cmake -DLAYOUT_DIR=<data-src/layout> -DOUTPUT_DIR=<dir> -P layout_tables.cmake
# writes <dir>/game/view/layout_data.cpp and <dir>/game/view/layout_entries.h.
# A line that does not parse, an index past its array or a name given two
# indices stops the build with the file and line.

set(GEOMETRY_SIZE 380)
set(CONSTANTS_SIZE 416)
set(NAMES "")

function(layout_error file number message)
  message(FATAL_ERROR "${file}:${number}: ${message}")
endfunction()

# Records that NAME stands for index INDEX of ARRAY, spanning COUNT entries.
macro(layout_name file number array name index count)
  if(NOT "${name}" STREQUAL "-")
    if(NOT "${name}" MATCHES "^[a-z][a-z0-9_]*$")
      layout_error(${file} ${number} "bad entry name '${name}'")
    endif()
    string(TOUPPER "${array}_${name}" name_key)
    string(REGEX REPLACE "^CONSTANTS_" "CONSTANT_" name_key "${name_key}")
    if(DEFINED NAME_${name_key} AND NOT "${NAME_${name_key}}" STREQUAL "${index} ${count}")
      layout_error(${file} ${number} "'${name}' already names ${array} ${NAME_${name_key}}")
    endif()
    set(NAME_${name_key} "${index} ${count}")
    list(APPEND NAMES ${name_key})
  endif()
endmacro()

# Reads one file: scalars into <prefix>_<KEY>, array entries into
# <prefix>_geometry_<i> and <prefix>_constants_<i>, and every array entry in
# order into <prefix>_ENTRIES as "array index value".
macro(layout_read file prefix)
  file(STRINGS "${file}" lines)
  set(number 0)
  set(${prefix}_ENTRIES "")
  foreach(line IN LISTS lines)
    math(EXPR number "${number} + 1")
    string(REGEX REPLACE "#.*$" "" line "${line}")
    string(STRIP "${line}" line)
    if(line STREQUAL "")
      continue()
    endif()
    string(REGEX REPLACE "[ \t]+" ";" words "${line}")
    list(POP_FRONT words key)
    list(LENGTH words n)
    if(key STREQUAL "geometry" OR key STREQUAL "constants")
      if(n LESS 3)
        layout_error(${file} ${number} "${key} needs an index, a name and a value")
      endif()
      list(POP_FRONT words index name)
      list(LENGTH words count)
      string(TOUPPER "${key}_SIZE" size_var)
      math(EXPR end "${index} + ${count}")
      if(NOT index MATCHES "^[0-9]+$" OR end GREATER ${${size_var}})
        layout_error(${file} ${number} "${key} entries ${index} to ${end} lie outside the array")
      endif()
      layout_name(${file} ${number} ${key} ${name} ${index} ${count})
      set(i ${index})
      foreach(v IN LISTS words)
        if(NOT v MATCHES "^-?[0-9]+$")
          layout_error(${file} ${number} "bad value '${v}'")
        endif()
        set(${prefix}_${key}_${i} ${v})
        list(APPEND ${prefix}_ENTRIES "${key} ${i} ${v}")
        math(EXPR i "${i} + 1")
      endforeach()
    else()
      set(expected_resolution 1)
      set(expected_tile 2)
      set(expected_panel_top 1)
      set(expected_pointer_bank 2)
      set(expected_bubble_tiles 2)
      set(expected_litter_scatter 16)
      set(expected_resolution_flags 2)
      if(NOT DEFINED expected_${key})
        layout_error(${file} ${number} "unknown line '${key}'")
      endif()
      if(NOT n EQUAL ${expected_${key}})
        layout_error(${file} ${number} "${key} takes ${expected_${key}} values")
      endif()
      foreach(w IN LISTS words)
        if(key STREQUAL "pointer_bank")
          if(NOT w MATCHES "^[A-Za-z0-9_./-]+$")
            layout_error(${file} ${number} "bad file name '${w}'")
          endif()
        elseif(NOT w MATCHES "^-?[0-9]+$")
          layout_error(${file} ${number} "bad value '${w}'")
        endif()
      endforeach()
      set(${prefix}_${key} "${words}")
    endif()
  endforeach()
endmacro()

# The array's entries as lines of the initializer, eight to a line.
function(layout_array prefix array size out)
  set(text "")
  set(row "")
  math(EXPR last "${size} - 1")
  foreach(i RANGE ${last})
    if(DEFINED ${prefix}_${array}_${i})
      list(APPEND row ${${prefix}_${array}_${i}})
    else()
      list(APPEND row 0)
    endif()
    list(LENGTH row count)
    if(count EQUAL 8 OR i EQUAL last)
      list(JOIN row ", " joined)
      string(APPEND text "      ${joined},\n")
      set(row "")
    endif()
  endforeach()
  set(${out} "${text}" PARENT_SCOPE)
endfunction()

function(layout_set prefix variable out)
  foreach(key resolution tile panel_top pointer_bank bubble_tiles litter_scatter resolution_flags)
    if(NOT DEFINED ${prefix}_${key})
      message(FATAL_ERROR "${prefix}: no '${key}' line")
    endif()
  endforeach()
  list(JOIN ${prefix}_tile ", " tile)
  list(GET ${prefix}_pointer_bank 0 tab)
  list(GET ${prefix}_pointer_bank 1 dat)
  list(JOIN ${prefix}_bubble_tiles ", " bubble)
  list(JOIN ${prefix}_resolution_flags ", " flags)
  set(points "")
  foreach(k RANGE 0 14 2)
    math(EXPR k1 "${k} + 1")
    list(GET ${prefix}_litter_scatter ${k} x)
    list(GET ${prefix}_litter_scatter ${k1} y)
    string(APPEND points "{${x}, ${y}}, ")
  endforeach()
  layout_array(${prefix} geometry ${GEOMETRY_SIZE} geometry)
  layout_array(${prefix} constants ${CONSTANTS_SIZE} constants)
  set(${out} "const LayoutSet ${variable} = {
    ${${prefix}_resolution}, ${tile}, ${${prefix}_panel_top},
    \"${tab}\", \"${dat}\",
    ${bubble},
    {${points}},
    ${flags},
    {
${geometry}    },
    {
${constants}    },
};
" PARENT_SCOPE)
endfunction()

layout_read("${LAYOUT_DIR}/640x480.txt" HIGH)
layout_read("${LAYOUT_DIR}/320x200.txt" LOW)
layout_read("${LAYOUT_DIR}/320x200-filled.txt" FILL)
foreach(key resolution tile panel_top pointer_bank bubble_tiles litter_scatter resolution_flags)
  if(DEFINED FILL_${key})
    message(FATAL_ERROR "${LAYOUT_DIR}/320x200-filled.txt: only geometry and constants lines belong here")
  endif()
endforeach()

layout_set(HIGH LAYOUT_SET_HIGH high_text)
layout_set(LOW LAYOUT_SET_LOW low_text)
set(fill_text "")
set(fill_count 0)
foreach(entry IN LISTS FILL_ENTRIES)
  string(REPLACE " " ";" parts "${entry}")
  list(GET parts 0 array)
  list(GET parts 1 index)
  list(GET parts 2 value)
  if(array STREQUAL "geometry")
    set(array LAYOUT_GEOMETRY)
  else()
    set(array LAYOUT_CONSTANTS)
  endif()
  string(APPEND fill_text "    {${array}, ${index}, ${value}},\n")
  math(EXPR fill_count "${fill_count} + 1")
endforeach()
if(fill_count EQUAL 0)
  set(fill_text "    {LAYOUT_GEOMETRY, 0, 0},\n")
endif()

file(WRITE "${OUTPUT_DIR}/game/view/layout_data.cpp"
"// Generated by cmake/layout_tables.cmake from data-src/layout/: edit those.
#include \"game/view/screen_layout.h\"

${high_text}
${low_text}
const LayoutEntry LOW_RES_FILL[] = {
${fill_text}};
const int LOW_RES_FILL_COUNT = ${fill_count};
")

list(REMOVE_DUPLICATES NAMES)
list(SORT NAMES)
set(entries_text "")
foreach(key IN LISTS NAMES)
  string(REPLACE " " ";" parts "${NAME_${key}}")
  list(GET parts 0 index)
  list(GET parts 1 count)
  if(count GREATER 1)
    string(APPEND entries_text "constexpr int ${key} = ${index}; // ${count} entries\n")
  else()
    string(APPEND entries_text "constexpr int ${key} = ${index};\n")
  endif()
endforeach()
file(WRITE "${OUTPUT_DIR}/game/view/layout_entries.h"
"// The named entries of the screen layouts' geometry and constants arrays
// (game/view/screen_layout.h). Generated by cmake/layout_tables.cmake from
// data-src/layout/: edit those.
#pragma once

${entries_text}")
