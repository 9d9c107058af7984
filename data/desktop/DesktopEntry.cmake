# Writes and installs the desktop entry while installing. The entry names the installed program
# by its full path, and only now is the prefix known: `cmake --install --prefix` may differ from
# the prefix the tree was configured with. A staging DESTDIR is not part of the path it names.
#
# In: BRIVANTOR_DESKTOP_TEMPLATE, BRIVANTOR_DESKTOP_WORK (a folder of the build tree),
# BRIVANTOR_TITLE, BRIVANTOR_PROGRAM (the program's path below the prefix).

get_filename_component(program "${CMAKE_INSTALL_PREFIX}/${BRIVANTOR_PROGRAM}" ABSOLUTE)
if(program MATCHES "[\r\n]")
    message(FATAL_ERROR "A desktop entry cannot name a program whose path holds a line break: "
                        "${program}")
endif()

# The Exec key quotes the path: inside the quotes a backslash, double quote, backquote and dollar
# sign take a backslash; the key's value escapes every backslash once more, and a percent sign is
# doubled so it is not taken for a field code.
set(quoted "${program}")
string(REPLACE "\\" "\\\\\\\\" quoted "${quoted}")
string(REPLACE "\"" "\\\\\"" quoted "${quoted}")
string(REPLACE "`" "\\\\`" quoted "${quoted}")
string(REPLACE "$" "\\\\$" quoted "${quoted}")
string(REPLACE "%" "%%" quoted "${quoted}")
set(BRIVANTOR_EXEC "\"${quoted}\"")

# One work file per target, so installs into two places at once do not share it.
string(MD5 target "$ENV{DESTDIR}${program}")
set(entry "${BRIVANTOR_DESKTOP_WORK}/${target}/brivantor.desktop")
configure_file("${BRIVANTOR_DESKTOP_TEMPLATE}" "${entry}" @ONLY)
file(INSTALL DESTINATION "${CMAKE_INSTALL_PREFIX}/share/applications" TYPE FILE FILES "${entry}")
