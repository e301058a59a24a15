# Fails when one of SOURCES includes a header of a floor that is not in VISIBLE, or climbs out of its folder with "..".

cmake_minimum_required(VERSION 3.25)

set(floor_pattern "^((CoreTarvik|Tarvik|PcLink)/[^/]+|(Platform|Instrument)/(Simulated|Linux)|Base|Platform|Instrument|Utilities)/")

foreach(source ${SOURCES})
    file(STRINGS ${source} lines REGEX "^[ \t]*#[ \t]*include")
    foreach(line ${lines})
        string(REGEX REPLACE "^[^\"<]*[\"<]([^\">]*).*" "\\1" header "${line}")
        if(header MATCHES "\\.\\./")
            message(SEND_ERROR "${source}: write \"${header}\" from src/")
        elseif(header MATCHES "${floor_pattern}")
            if(NOT CMAKE_MATCH_1 IN_LIST VISIBLE)
                message(SEND_ERROR "${source}: \"${header}\" is not on a floor that this library stands on")
            endif()
        endif()
    endforeach()
endforeach()
