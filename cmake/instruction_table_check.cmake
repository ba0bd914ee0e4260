# Runs instruction_table on the preprocessed fixture source and fails unless the
# table it writes is the one expected. Run by ctest as instruction_table_switches:
# cmake -DTABLE=<instruction_table> -DSOURCES=<preprocessed...> -DOUT=<table>
#       -DEXPECTED=<expected table> -P this.
cmake_minimum_required(VERSION 3.25)
file(REMOVE "${OUT}")
execute_process(COMMAND "${TABLE}" "${OUT}" ${SOURCES} RESULT_VARIABLE status ERROR_VARIABLE errors)
if(NOT status EQUAL 0)
  message(FATAL_ERROR "instruction_table failed (${status}): ${errors}")
endif()
file(READ "${OUT}" written)
file(READ "${EXPECTED}" expected)
if(NOT written STREQUAL expected)
  message(FATAL_ERROR "the table written:\n${written}\nthe table expected:\n${expected}")
endif()
