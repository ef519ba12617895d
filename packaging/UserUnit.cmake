# Writes the user unit for plugwatch installed in BINDIR: the unit TEMPLATE
# configured into UNIT. Included at install time, when the prefix is known;
# also runs on its own: cmake -DBINDIR=... -DTEMPLATE=... -DUNIT=... -P UserUnit.cmake
#
# ExecStart names the program as one quoted word, so a prefix with blanks
# stays one path, with each "%" doubled so that no specifier (%h, %u ...) is
# expanded in it. systemd takes no "$" expansion in the program's name, and
# refuses a name that holds a quote, a backslash or a control character:
# such a prefix is refused here, before a unit that cannot start is written.
foreach(variable BINDIR TEMPLATE UNIT)
  if(NOT DEFINED ${variable})
    message(FATAL_ERROR "UserUnit.cmake needs ${variable}")
  endif()
endforeach()

string(ASCII 1 2 3 4 5 6 7 8 9 10 11 12 13 14 15 16 17 18 19 20 21 22 23 24 25 26 27 28 29 30 31
  34 39 92 127 refused)
if(BINDIR MATCHES "[${refused}]")
  message(FATAL_ERROR "The user unit cannot name the program in ${BINDIR}: systemd refuses "
    "a program whose path holds a quote, a backslash or a control character; choose "
    "another install prefix")
endif()

string(REPLACE "%" "%%" path "${BINDIR}/plugwatch")
set(PLUGWATCH_EXEC "\"${path}\"")
configure_file("${TEMPLATE}" "${UNIT}" @ONLY)
