# Fails when a core library defines a writable global (a variable at namespace
# scope or a static in a function, in .data or .bss) that the list of the
# machine's globals (tests/harness/machine_globals.h) does not name, or when
# the list names one that no library defines. Run by ctest as globals_check:
#
#   cmake -DOBJDUMP=<objdump> -DLISTER=<machine_globals_list>
#         -DLIBRARIES=<name>=<archive>|<name>=<archive>... -P this
#
# The symbols are read from each archive's object files with objdump, which
# reads their own symbol tables (also of the objects that carry link-time
# optimization's code beside their own). A name is compared without its
# parameter lists and anonymous namespaces: `palette_rgb::rgb` for the static
# `rgb` in `palette_rgb(unsigned short const*)`.
cmake_minimum_required(VERSION 3.25)
if(NOT OBJDUMP OR NOT EXISTS "${OBJDUMP}")
  message(FATAL_ERROR "No objdump (binutils) to read the libraries' symbols with.")
endif()

execute_process(COMMAND "${LISTER}" OUTPUT_VARIABLE listed_text RESULT_VARIABLE rc)
if(NOT rc EQUAL 0)
  message(FATAL_ERROR "${LISTER} failed: ${rc}")
endif()
string(REPLACE "\n" ";" listed_lines "${listed_text}")

string(REPLACE "|" ";" libraries "${LIBRARIES}")
set(problems "")
foreach(library IN LISTS libraries)
  string(REGEX MATCH "^([^=]+)=(.*)$" ignored "${library}")
  set(lib "${CMAKE_MATCH_1}")
  set(archive "${CMAKE_MATCH_2}")
  execute_process(COMMAND "${OBJDUMP}" -t -C "${archive}" OUTPUT_VARIABLE table RESULT_VARIABLE rc)
  if(NOT rc EQUAL 0)
    message(FATAL_ERROR "${OBJDUMP} failed on ${archive}: ${rc}")
  endif()
  # objdump's lines may hold ';', which would split the list of lines.
  string(REPLACE ";" "," table "${table}")
  string(REPLACE "\n" ";" lines "${table}")

  set(found "")
  set(found_where "")
  set(object "")
  foreach(line IN LISTS lines)
    if(line MATCHES "^([^ ]+\\.o):[ \t]+file format")
      set(object "${CMAKE_MATCH_1}")
      continue()
    endif()
    # value, seven flag columns, section, size, name
    if(NOT line MATCHES "^[0-9a-fA-F]+ (.......) ([^ \t]+)[ \t]+[0-9a-fA-F]+[ \t]+(.+)$")
      continue()
    endif()
    set(flags "${CMAKE_MATCH_1}")
    set(section "${CMAKE_MATCH_2}")
    set(name "${CMAKE_MATCH_3}")
    if(NOT flags MATCHES "O")
      continue()
    endif()
    if(NOT section MATCHES "^\\.(bss|data|tbss|tdata)" AND NOT section STREQUAL "*COM*")
      continue()
    endif()
    if(section MATCHES "^\\.data\\.rel\\.ro")
      continue()
    endif()
    # A static's guard belongs to the static.
    if(name MATCHES "^guard variable for ")
      continue()
    endif()
    # What the compiler adds of its own: the sanitizers' one-definition markers
    # and the exception tables' reference to the personality routine.
    if(name MATCHES "^__odr_asan[.]" OR name MATCHES "DW[.]ref[.]" OR name MATCHES "^__asan_" OR name MATCHES "^__ubsan_")
      continue()
    endif()
    string(REPLACE "(anonymous namespace)::" "" name "${name}")
    set(before "")
    while(NOT before STREQUAL name)
      set(before "${name}")
      string(REGEX REPLACE "\\([^()]*\\)" "" name "${name}")
    endwhile()
    string(REPLACE " const::" "::" name "${name}")
    if(NOT name IN_LIST found)
      list(APPEND found "${name}")
      list(APPEND found_where "${section} of ${object}")
    endif()
  endforeach()

  set(listed "")
  foreach(entry IN LISTS listed_lines)
    if(entry MATCHES "^${lib} ([^ ]+) ")
      list(APPEND listed "${CMAKE_MATCH_1}")
    endif()
  endforeach()

  foreach(name where IN ZIP_LISTS found found_where)
    if(NOT name IN_LIST listed)
      string(APPEND problems "  ${lib}: ${name} (${where}) is not listed\n")
    endif()
  endforeach()
  foreach(name IN LISTS listed)
    if(NOT name IN_LIST found)
      string(APPEND problems "  ${lib}: ${name} is listed but not defined\n")
    endif()
  endforeach()
endforeach()

# Every entry of the list belongs to a library checked.
foreach(entry IN LISTS listed_lines)
  if(entry MATCHES "^([^ ]+) ")
    set(lib "${CMAKE_MATCH_1}")
    if(NOT "|${LIBRARIES}" MATCHES "\\|${lib}=")
      string(APPEND problems "  ${entry}: no such library is checked\n")
    endif()
  endif()
endforeach()

if(problems)
  message(FATAL_ERROR "The machine's globals (tests/harness/machine_globals.h) and the libraries differ:\n"
                      "${problems}")
endif()
