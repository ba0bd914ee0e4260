# Fails when a layer includes a header of a layer above it. The machine is the
# bottom; the OS runs on it; the game layers and the program image on both; the
# host shell on top. Run by ctest as layers_check: cmake -DROOT=<source> -P this.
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
