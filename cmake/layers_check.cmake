# Fails when a layer includes a header of a layer above it. The machine is the
# bottom; the OS runs on it; the game layers and the program image on both; the
# host shell on top. The shell sees the machine only through the machine's
# entries for the host, its fatal errors and its input ports. Run by ctest as
# layers_check: cmake -DROOT=<source> -P this.
cmake_minimum_required(VERSION 3.25)
set(rules
  "machine|os game image host tools tests bench"
  "os|game image host tools tests bench"
  "game|host tools tests bench"
  "image|host tools tests bench")
set(found "")
foreach(rule IN LISTS rules)
  string(REPLACE "|" ";" parts "${rule}")
  list(GET parts 0 layer)
  list(GET parts 1 above)
  string(REPLACE " " "|" above "${above}")
  file(GLOB_RECURSE sources "${ROOT}/${layer}/*.h" "${ROOT}/${layer}/*.cpp")
  foreach(source IN LISTS sources)
    file(STRINGS "${source}" lines REGEX "^[ \t]*#[ \t]*include[ \t]*\"(${above})/")
    foreach(line IN LISTS lines)
      file(RELATIVE_PATH name "${ROOT}" "${source}")
      string(STRIP "${line}" line)
      string(APPEND found "  ${name}: ${line}\n")
    endforeach()
  endforeach()
endforeach()
if(found)
  message(FATAL_ERROR "A layer includes a layer above it:\n${found}")
endif()

# The headers of the core that the shell may include. The programs around a
# stand-in for the game (an idle routine, a steady tone) write their one
# routine as the game's routines are written, on the CPU, the memory and the
# chip registers (the Windows idle program logs POTGOR under test).
set(shell_headers "machine/host_interface.h" "machine/fatal.h" "machine/input.h")
set(stand_in_programs "host/main/steady.cpp" "host/main/tone.cpp" "host/win32/steady.cpp")
set(stand_in_headers "machine/cpu.h" "machine/memory.h" "machine/chips.h")
# The stop box's notes read what the core recorded of the stop (the dos layer's
# last failure and short reads, the error trap's frame on the stack) and the main
# file's header sizes; the one file of the shell that looks past the interface.
set(stop_notes_program "host/stop_notes.cpp")
set(stop_notes_headers "game/scripts/scripts.h" "machine/cpu.h" "machine/dispatch.h" "machine/memory.h" "os/os.h")
file(GLOB_RECURSE sources "${ROOT}/host/*.h" "${ROOT}/host/*.cpp")
foreach(source IN LISTS sources)
  file(RELATIVE_PATH name "${ROOT}" "${source}")
  file(STRINGS "${source}" lines REGEX "^[ \t]*#[ \t]*include[ \t]*\"(machine|os|image|game)/")
  foreach(line IN LISTS lines)
    string(REGEX REPLACE "^[ \t]*#[ \t]*include[ \t]*\"([^\"]+)\".*$" "\\1" header "${line}")
    if(header IN_LIST shell_headers)
      continue()
    endif()
    if(name IN_LIST stand_in_programs AND header IN_LIST stand_in_headers)
      continue()
    endif()
    if(name IN_LIST stop_notes_program AND header IN_LIST stop_notes_headers)
      continue()
    endif()
    string(STRIP "${line}" line)
    string(APPEND found "  ${name}: ${line}\n")
  endforeach()
endforeach()
if(found)
  message(FATAL_ERROR "The shell includes more of the core than machine/host_interface.h, machine/fatal.h and "
                      "machine/input.h:\n${found}")
endif()
