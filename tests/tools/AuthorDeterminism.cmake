# Runs vyn-author twice into separate folders and fails unless every file it
# writes is byte-identical between the runs.
#   -DAUTHOR=<vyn-author> -DOUT=<scratch folder>
file(REMOVE_RECURSE ${OUT})
foreach(run a b)
  execute_process(COMMAND ${AUTHOR} ${OUT}/${run} RESULT_VARIABLE status)
  if(NOT status EQUAL 0)
    message(FATAL_ERROR "vyn-author run ${run} failed with ${status}")
  endif()
endforeach()
set(expected quibo.vyn vodod.vyn greetings-hatter.vyn greetings2.vyn szavazz.vyn julia.vyn gomb.vyn 013b.mp3)
foreach(name IN LISTS expected)
  if(NOT EXISTS ${OUT}/a/${name})
    message(FATAL_ERROR "vyn-author did not write ${name}")
  endif()
  execute_process(COMMAND ${CMAKE_COMMAND} -E compare_files ${OUT}/a/${name} ${OUT}/b/${name}
                  RESULT_VARIABLE differs)
  if(NOT differs EQUAL 0)
    message(FATAL_ERROR "${name} differs between two runs")
  endif()
endforeach()
file(REMOVE_RECURSE ${OUT})
