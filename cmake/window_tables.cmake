# Generates the interface's window tables, button arrays, hotspot lists and
# named rectangles of the two resolutions from their text sources
# (data-src/layout/windows-640x480.txt and windows-320x200.txt; the format
# is in data-src/layout/README.txt):
#   cmake -DLAYOUT_DIR=<data-src/layout> -DOUTPUT_DIR=<dir> -P window_tables.cmake
# writes <dir>/game/ui/window_layout_data.cpp and <dir>/game/ui/window_rects.h.
# A line that does not parse, a window kind out of order, a button past the
# array, a hotspot list whose rows differ in number between the resolutions,
# a procedure named in two roles, or a name given twice or outside its
# window stops the build with the file and line.

cmake_policy(SET CMP0057 NEW)

set(WINDOW_ROWS 16)
set(BUTTON_ROWS 500)
set(HOTSPOT_SCREENS 27)

function(window_error file number message)
  message(FATAL_ERROR "${file}:${number}: ${message}")
endfunction()

# A number (decimal, negative, or 0x hexadecimal) into OUT, in decimal.
macro(window_number file number text out)
  if(NOT "${text}" MATCHES "^(-?[0-9]+|0x[0-9A-Fa-f]+)$")
    window_error(${file} ${number} "bad value '${text}'")
  endif()
  math(EXPR ${out} "${text}" OUTPUT_FORMAT DECIMAL)
endmacro()

# Every word of WORDS as a number, into the list OUT.
macro(window_numbers file number words out)
  set(${out} "")
  foreach(word IN LISTS ${words})
    window_number(${file} ${number} "${word}" value)
    list(APPEND ${out} ${value})
  endforeach()
endmacro()

# A procedure name, or "-" for none, into OUT as a C++ expression; the name
# is remembered with its role for the declarations.
macro(window_procedure file number name role out)
  if("${name}" STREQUAL "-")
    set(${out} "nullptr")
  else()
    if(NOT "${name}" MATCHES "^[a-z][a-z0-9_]*$")
      window_error(${file} ${number} "bad procedure name '${name}'")
    endif()
    if(DEFINED ROLE_${name} AND NOT "${ROLE_${name}}" STREQUAL "${role}")
      window_error(${file} ${number} "'${name}' is already a ${ROLE_${name}}")
    endif()
    set(ROLE_${name} ${role})
    list(APPEND PROCEDURES ${name})
    set(${out} "${name}")
  endif()
endmacro()

# A line's last word `@name` taken off WORDS: the name into OUT ("" for
# none) and its C++ text into OUT_literal (a string literal, or nullptr); a
# name given twice in the file stops the build.
macro(window_name file number words prefix out)
  set(${out} "")
  set(${out}_literal "nullptr")
  list(LENGTH ${words} count)
  if(count GREATER 0)
    list(GET ${words} -1 last)
    if("${last}" MATCHES "^@")
      string(SUBSTRING "${last}" 1 -1 ${out})
      if(NOT "${${out}}" MATCHES "^[a-z][a-z0-9_]*(\\.[a-z][a-z0-9_]*)?$")
        window_error(${file} ${number} "bad name '${${out}}'")
      endif()
      if(DEFINED ${prefix}_NAMED_${${out}})
        window_error(${file} ${number} "'${${out}}' is already the name of line ${${prefix}_NAMED_${${out}}}")
      endif()
      set(${prefix}_NAMED_${${out}} ${number})
      list(POP_BACK ${words})
      set(${out}_literal "\"${${out}}\"")
    endif()
  endif()
endmacro()

# Reads one file into <prefix>_WINDOWS (C++ initialisers by kind),
# <prefix>_BUTTONS_<kind>, <prefix>_HOTSPOTS_<screen>, <prefix>_RECT_<name>
# and <prefix>_RECTS (names in order), and the names of `@name` words into
# <prefix>_WINDOW_NAMES, <prefix>_BUTTON_NAMES_<kind> and
# <prefix>_HOTSPOT_NAMES_<screen>.
macro(window_read file prefix)
  file(STRINGS "${file}" lines)
  set(number 0)
  set(${prefix}_WINDOWS "")
  set(${prefix}_WINDOW_NAMES "")
  set(${prefix}_RECTS "")
  set(${prefix}_BUTTON_TOTAL 0)
  foreach(line IN LISTS lines)
    math(EXPR number "${number} + 1")
    string(REGEX REPLACE "#.*$" "" line "${line}")
    string(STRIP "${line}" line)
    if(line STREQUAL "")
      continue()
    endif()
    string(REGEX REPLACE "[ \t]+" ";" words "${line}")
    list(POP_FRONT words key)
    window_name(${file} ${number} words ${prefix} name)
    list(LENGTH words n)
    if(key STREQUAL "window")
      if(NOT n EQUAL 12)
        window_error(${file} ${number} "window takes 12 values")
      endif()
      list(SUBLIST words 0 11 values)
      window_numbers(${file} ${number} values v)
      list(GET v 0 kind)
      list(LENGTH ${prefix}_WINDOWS expected)
      if(NOT kind EQUAL expected OR kind GREATER_EQUAL WINDOW_ROWS)
        window_error(${file} ${number} "window ${kind} out of order (${expected} expected, at most ${WINDOW_ROWS})")
      endif()
      list(GET words 11 draw)
      window_procedure(${file} ${number} ${draw} "draw procedure" draw)
      list(GET v 1 x)
      list(GET v 2 y)
      list(SUBLIST v 3 6 sizes)
      list(JOIN sizes ", " sizes)
      list(GET v 9 flags)
      list(GET v 10 flags2)
      list(APPEND ${prefix}_WINDOWS "{${x}, ${y}, ${x}, ${y}, ${sizes}, ${flags}, ${flags2}, nullptr, ${draw}}")
      if(name MATCHES "\\.")
        window_error(${file} ${number} "a window's name has no dot")
      endif()
      list(APPEND ${prefix}_WINDOW_NAMES "${name_literal}")
      set(${prefix}_WINDOW_NAME_${kind} "${name}")
    elseif(key STREQUAL "button")
      if(NOT n EQUAL 10 AND NOT n EQUAL 14)
        window_error(${file} ${number} "button takes 10 values, or 14 with the active and disabled positions")
      endif()
      list(GET words 6 handler)
      list(REMOVE_AT words 6)
      window_numbers(${file} ${number} words v)
      list(GET v 0 kind)
      list(LENGTH ${prefix}_WINDOWS windows)
      if(kind LESS 0 OR kind GREATER_EQUAL windows)
        window_error(${file} ${number} "button of window ${kind}, which no earlier line gives")
      endif()
      window_procedure(${file} ${number} ${handler} "button handler" handler)
      # A button is named after its window: "hire.close" in window "hire".
      if(NOT name STREQUAL "")
        string(FIND "${name}" "${${prefix}_WINDOW_NAME_${kind}}." at)
        if(NOT at EQUAL 0 OR "${${prefix}_WINDOW_NAME_${kind}}" STREQUAL "")
          window_error(${file} ${number} "button ${name} does not start with its window's name and a dot")
        endif()
      endif()
      list(APPEND ${prefix}_BUTTON_NAMES_${kind} "${name_literal}")
      list(GET v 1 x)
      list(GET v 2 y)
      list(GET v 3 w)
      list(GET v 4 h)
      list(GET v 5 flags)
      list(SUBLIST v 6 3 sprites)
      list(JOIN sprites ", " sprites)
      if(n EQUAL 14)
        list(GET v 9 ax)
        list(GET v 10 ay)
        list(GET v 11 dx)
        list(GET v 12 dy)
      else()
        set(ax ${x})
        set(ay ${y})
        set(dx ${x})
        set(dy ${y})
      endif()
      list(APPEND ${prefix}_BUTTONS_${kind}
           "{${x}, ${y}, ${w}, ${h}, ${flags}u, nullptr, ${handler}, ${sprites}, ${dx}, ${dy}, ${ax}, ${ay}, nullptr, 0, 0}")
      math(EXPR ${prefix}_BUTTON_TOTAL "${${prefix}_BUTTON_TOTAL} + 1")
      if(${prefix}_BUTTON_TOTAL GREATER BUTTON_ROWS)
        window_error(${file} ${number} "more than ${BUTTON_ROWS} buttons")
      endif()
    elseif(key STREQUAL "hotspot")
      if(NOT n EQUAL 8)
        window_error(${file} ${number} "hotspot takes 8 values")
      endif()
      list(GET words 7 provider)
      list(REMOVE_AT words 7)
      window_numbers(${file} ${number} words v)
      list(GET v 0 screen)
      if(screen LESS 0 OR screen GREATER_EQUAL HOTSPOT_SCREENS)
        window_error(${file} ${number} "hotspot screen ${screen} outside 0 to ${HOTSPOT_SCREENS} - 1")
      endif()
      list(GET v 1 x1)
      if(x1 LESS 0)
        window_error(${file} ${number} "a hotspot's x1 of -1 or -2 would end its list")
      endif()
      window_procedure(${file} ${number} ${provider} "tooltip provider" provider)
      list(SUBLIST v 1 6 fields)
      list(JOIN fields ", " fields)
      list(APPEND ${prefix}_HOTSPOTS_${screen} "{${fields}, ${provider}}")
      list(APPEND ${prefix}_HOTSPOT_NAMES_${screen} "${name_literal}")
    elseif(key STREQUAL "rect")
      if(NOT name STREQUAL "")
        window_error(${file} ${number} "a rectangle is named by its first word")
      endif()
      if(NOT n EQUAL 5)
        window_error(${file} ${number} "rect takes a name and 4 values")
      endif()
      list(POP_FRONT words name)
      if(NOT name MATCHES "^[a-z][a-z0-9_]*$")
        window_error(${file} ${number} "bad rectangle name '${name}'")
      endif()
      if(DEFINED ${prefix}_RECT_${name})
        window_error(${file} ${number} "rectangle '${name}' given twice")
      endif()
      window_numbers(${file} ${number} words v)
      list(JOIN v ", " v)
      set(${prefix}_RECT_${name} "{${v}}")
      list(APPEND ${prefix}_RECTS ${name})
    else()
      window_error(${file} ${number} "unknown line '${key}'")
    endif()
  endforeach()
endmacro()

# The C++ text of one resolution's table as `variable`.
function(window_layout prefix variable file out)
  list(LENGTH ${prefix}_WINDOWS windows)
  set(buttons "")
  set(firsts "")
  set(counts "")
  set(index 0)
  math(EXPR last "${windows} - 1")
  foreach(kind RANGE ${last})
    list(LENGTH ${prefix}_BUTTONS_${kind} count)
    if(count EQUAL 0)
      list(APPEND firsts -1)
    else()
      list(APPEND firsts ${index})
      foreach(b IN LISTS ${prefix}_BUTTONS_${kind})
        string(APPEND buttons "    ${b},\n")
      endforeach()
      math(EXPR index "${index} + ${count}")
    endif()
    list(APPEND counts ${count})
  endforeach()
  if(index EQUAL 0)
    set(buttons "    {},\n")
  endif()
  set(hotspots "")
  set(rows 0)
  math(EXPR last_screen "${HOTSPOT_SCREENS} - 1")
  foreach(screen RANGE ${last_screen})
    foreach(h IN LISTS ${prefix}_HOTSPOTS_${screen})
      string(APPEND hotspots "    ${h},\n")
      math(EXPR rows "${rows} + 1")
    endforeach()
    if(screen EQUAL last_screen)
      string(APPEND hotspots "    {HOTSPOT_TABLE_END, 0, 0, 0, 0, 0, nullptr},\n")
    else()
      string(APPEND hotspots "    {HOTSPOT_LIST_END, 0, 0, 0, 0, 0, nullptr},\n")
    endif()
    math(EXPR rows "${rows} + 1")
  endforeach()
  set(window_text "")
  foreach(w IN LISTS ${prefix}_WINDOWS)
    string(APPEND window_text "        ${w},\n")
  endforeach()
  set(rect_text "")
  foreach(name IN LISTS RECT_NAMES)
    if(NOT DEFINED ${prefix}_RECT_${name})
      message(FATAL_ERROR "${file}: no rectangle '${name}', which the other resolution gives")
    endif()
    string(APPEND rect_text "${${prefix}_RECT_${name}}, ")
  endforeach()
  list(JOIN firsts ", " firsts)
  list(JOIN counts ", " counts)
  # The names in the same order as the rows they name.
  set(button_names "")
  foreach(kind RANGE ${last})
    foreach(name IN LISTS ${prefix}_BUTTON_NAMES_${kind})
      string(APPEND button_names "${name}, ")
    endforeach()
  endforeach()
  set(hotspot_names "")
  foreach(screen RANGE ${last_screen})
    foreach(name IN LISTS ${prefix}_HOTSPOT_NAMES_${screen})
      string(APPEND hotspot_names "${name}, ")
    endforeach()
    string(APPEND hotspot_names "nullptr,\n    ")
  endforeach()
  list(JOIN ${prefix}_WINDOW_NAMES ", " window_names)
  set(${out} "const Button BUTTONS_${prefix}[] = {
${buttons}};

const char* const BUTTON_NAMES_${prefix}[] = {${button_names}nullptr};

const char* const HOTSPOT_NAMES_${prefix}[] = {
    ${hotspot_names}};

const Hotspot HOTSPOTS_${prefix}[] = {
${hotspots}};

} // namespace

const WindowLayout ${variable} = {
    ${windows},
    {
${window_text}    },
    {${firsts}},
    {${counts}},
    ${index},
    BUTTONS_${prefix},
    ${rows},
    HOTSPOTS_${prefix},
    {${rect_text}},
};

const WindowLayoutNames ${variable}_NAMES = {
    {${window_names}},
    BUTTON_NAMES_${prefix},
    HOTSPOT_NAMES_${prefix},
};

namespace {
" PARENT_SCOPE)
endfunction()

set(PROCEDURES "")
set(HIGH_FILE "${LAYOUT_DIR}/windows-640x480.txt")
set(LOW_FILE "${LAYOUT_DIR}/windows-320x200.txt")
window_read("${HIGH_FILE}" HIGH)
window_read("${LOW_FILE}" LOW)

# Both resolutions name the same rectangles, and their hotspot lists hold
# the same number of rows, so that one index of list starts serves both.
set(RECT_NAMES ${HIGH_RECTS})
foreach(name IN LISTS LOW_RECTS)
  if(NOT name IN_LIST RECT_NAMES)
    message(FATAL_ERROR "${HIGH_FILE}: no rectangle '${name}', which the other resolution gives")
  endif()
endforeach()
math(EXPR last_screen "${HOTSPOT_SCREENS} - 1")
foreach(screen RANGE ${last_screen})
  list(LENGTH HIGH_HOTSPOTS_${screen} high)
  list(LENGTH LOW_HOTSPOTS_${screen} low)
  if(NOT high EQUAL low)
    message(FATAL_ERROR "${LOW_FILE}: hotspot list ${screen} has ${low} rows, the 640 x 480 list ${high}")
  endif()
endforeach()

window_layout(HIGH WINDOW_LAYOUT_HIGH "${HIGH_FILE}" high_text)
window_layout(LOW WINDOW_LAYOUT_LOW "${LOW_FILE}" low_text)

list(REMOVE_DUPLICATES PROCEDURES)
list(SORT PROCEDURES)
set(declarations "")
foreach(name IN LISTS PROCEDURES)
  if(ROLE_${name} STREQUAL "draw procedure")
    string(APPEND declarations "void ${name}(Window* window);\n")
  elseif(ROLE_${name} STREQUAL "button handler")
    string(APPEND declarations "void ${name}(Window* window, Button* button);\n")
  else()
    string(APPEND declarations "void ${name}(const Hotspot* row);\n")
  endif()
endforeach()

set(rect_names "")
set(rect_strings "")
set(i 0)
foreach(name IN LISTS RECT_NAMES)
  string(TOUPPER "${name}" upper)
  string(APPEND rect_names "constexpr int UI_RECT_${upper} = ${i};\n")
  string(APPEND rect_strings "    \"${name}\",\n")
  math(EXPR i "${i} + 1")
endforeach()

file(WRITE "${OUTPUT_DIR}/game/ui/window_layout_data.cpp.new"
"// Generated by cmake/window_tables.cmake from data-src/layout/windows-*.txt:
// edit those.
#include \"game/ui/layout_names.h\"
#include \"game/ui/window_tables.h\"

// The procedures the tables name, each defined by the window it belongs to.
${declarations}
namespace {

${high_text}
${low_text}
} // namespace
")
file(WRITE "${OUTPUT_DIR}/game/ui/window_rects.h.new"
"// The named rectangles of the window layouts (game/ui/window_tables.h).
// Generated by cmake/window_tables.cmake from data-src/layout/windows-*.txt:
// edit those.
#pragma once

${rect_names}constexpr int UI_RECT_COUNT = ${i};

// Their names in the layouts, by number.
constexpr const char* UI_RECT_NAMES[UI_RECT_COUNT] = {
${rect_strings}};
")
# Written only when changed, so that an edit of a window's line rebuilds
# only what reads the tables.
foreach(f window_layout_data.cpp window_rects.h)
  file(COPY_FILE "${OUTPUT_DIR}/game/ui/${f}.new" "${OUTPUT_DIR}/game/ui/${f}" ONLY_IF_DIFFERENT)
  file(REMOVE "${OUTPUT_DIR}/game/ui/${f}.new")
endforeach()
