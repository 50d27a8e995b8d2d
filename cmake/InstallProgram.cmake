# cmake --install BUILD --prefix DIR puts the programs in DIR/bin, each one only when it is
# built (./dev run builds folkvale alone), with its debug info split off into
# DIR/bin/.debug/NAME.debug, where gdb finds it: the installed program carries none.
# ./dev install builds every program first (the target install_programs).
add_custom_target(install_programs)

function(folkvale_install_program target)
  add_dependencies(install_programs ${target})
  install(TARGETS ${target} RUNTIME DESTINATION bin OPTIONAL)
  if(NOT CMAKE_OBJCOPY)
    return()
  endif()
  install(CODE "
    set(built \"$<TARGET_FILE:${target}>\")
    set(bin \"\$ENV{DESTDIR}\${CMAKE_INSTALL_PREFIX}/bin\")
    set(debug \"\${bin}/.debug/$<TARGET_FILE_NAME:${target}>.debug\")
    if(EXISTS \"\${built}\" AND EXISTS \"\${bin}/$<TARGET_FILE_NAME:${target}>\")
      file(MAKE_DIRECTORY \"\${bin}/.debug\")
      message(STATUS \"Splitting off: \${debug}\")
      execute_process(COMMAND \"${CMAKE_OBJCOPY}\" --only-keep-debug \"\${built}\" \"\${debug}\"
                      COMMAND_ERROR_IS_FATAL ANY)
      execute_process(COMMAND \"${CMAKE_OBJCOPY}\" --strip-debug --remove-section=.gnu_debuglink
                              \"--add-gnu-debuglink=\${debug}\" \"\${bin}/$<TARGET_FILE_NAME:${target}>\"
                      COMMAND_ERROR_IS_FATAL ANY)
    endif()")
endfunction()
