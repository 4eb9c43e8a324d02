# cmake -DSOURCE=folder -DTOP=name -DZIP=file.zip -P MakePortableZip.cmake: zips the folder's
# contents under one top folder `name`, so that unpacking it anywhere gives one folder to run from.
get_filename_component(_stage ${ZIP} DIRECTORY)
set(_stage ${_stage}/zip-stage)
file(REMOVE_RECURSE ${_stage})
file(MAKE_DIRECTORY ${_stage})
file(COPY ${SOURCE}/ DESTINATION ${_stage}/${TOP})
execute_process(COMMAND ${CMAKE_COMMAND} -E tar cf ${ZIP} --format=zip ${TOP}
    WORKING_DIRECTORY ${_stage} RESULT_VARIABLE _result)
file(REMOVE_RECURSE ${_stage})
if(NOT _result EQUAL 0)
    message(FATAL_ERROR "zip failed: ${_result}")
endif()
