# The man page: man renders it without a warning, lexgrog finds its NAME section, it has
# the sections a man page has, and it names every option that a command's --help names and
# every environment variable the program reads. Skipped where man or lexgrog is missing.
# Run with -DMAN_PAGE=man/corv92.1 -DCORV92=the program.
find_program(MAN man)
find_program(LEXGROG lexgrog)
if(NOT MAN OR NOT LEXGROG)
  message("SKIPPED: man and lexgrog (man-db) are not installed")
  return()
endif()

set(ENV{MANWIDTH} 80)
set(ENV{LC_ALL} C)
set(ENV{MAN_KEEP_FORMATTING} "")
execute_process(COMMAND ${MAN} --warnings -l ${MAN_PAGE}
                RESULT_VARIABLE status OUTPUT_VARIABLE page ERROR_VARIABLE warnings)
if(NOT status EQUAL 0 OR NOT warnings STREQUAL "")
  message(FATAL_ERROR "man --warnings -l ${MAN_PAGE} (status ${status}):\n${warnings}")
endif()
# Bold and underlining by backspacing, should the formatter keep them.
string(REGEX REPLACE ".\b" "" page "${page}")

execute_process(COMMAND ${LEXGROG} ${MAN_PAGE} RESULT_VARIABLE status OUTPUT_VARIABLE name)
if(NOT status EQUAL 0 OR NOT name MATCHES "\"corv92 - [a-z]")
  message(FATAL_ERROR "lexgrog finds no NAME section in ${MAN_PAGE}: ${name}")
endif()

set(missing "")
foreach(section NAME SYNOPSIS DESCRIPTION COMMANDS OPTIONS KEYS FILES ENVIRONMENT
                "EXIT STATUS" "SEE ALSO")
  if(NOT page MATCHES "\n${section}\n")
    list(APPEND missing "section ${section}")
  endif()
endforeach()

# Each command's options, as its own --help gives them, are on the page.
foreach(command calc print dump load check repair taxsim)
  execute_process(COMMAND ${CORV92} ${command} --help RESULT_VARIABLE status OUTPUT_VARIABLE help)
  if(NOT status EQUAL 0)
    list(APPEND missing "corv92 ${command} --help (status ${status})")
    continue()
  endif()
  if(NOT page MATCHES "corv92 ${command} ")
    list(APPEND missing "command ${command}")
  endif()
  string(REGEX MATCHALL "--[a-z][-a-z]*" options "${help}")
  list(REMOVE_DUPLICATES options)
  foreach(option ${options})
    string(FIND "${page}" "${option}" at)
    if(at LESS 0)
      list(APPEND missing "option ${option} of ${command}")
    endif()
  endforeach()
endforeach()

foreach(word --init --replace --keys --snap --edition --help --version /B VURORUR CORV92_LPT1
             CORV92_LPT2 CORV92_LPT3 CORV92_TODAY CORV92_EDITION TOPTN.DAT TPREP.DAT CORV92.MAN
             .T92 .damaged F10 Alt-letter)
  string(FIND "${page}" "${word}" at)
  if(at LESS 0)
    list(APPEND missing "${word}")
  endif()
endforeach()

# Every line fits the width it was rendered for.
string(REPEAT "[^\n]" 81 tooWide)
string(REGEX MATCH "${tooWide}[^\n]*" line "${page}")
if(line)
  list(APPEND missing "a line of more than 80 columns: ${line}")
endif()

if(missing)
  list(JOIN missing "\n  " text)
  message(FATAL_ERROR "the man page lacks:\n  ${text}")
endif()
