# Unpacks one bzip2 file at build time: cmake -DBZIP2=... -DIN=file.bz2 -DOUT=file -P unpack.cmake
execute_process(COMMAND ${BZIP2} -dc ${IN} OUTPUT_FILE ${OUT}.part RESULT_VARIABLE result)
if(NOT result EQUAL 0)
    file(REMOVE ${OUT}.part)
    message(FATAL_ERROR "bzip2 -dc ${IN} failed: ${result}")
endif()
file(RENAME ${OUT}.part ${OUT})
