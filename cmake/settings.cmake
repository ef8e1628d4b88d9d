# The two values that tie a build to a service. No name under .invalid resolves, so the default talks to nobody.
set(TORVASK_SERVICE_ADDRESS "https://telemetry.invalid" CACHE STRING "https:// and the service's host name")
set(TORVASK_TOOL_ID "000000000000000000000000" CACHE STRING "24 lower-case hexadecimal digits")

block()
    set(label "[A-Za-z0-9]([A-Za-z0-9-]*[A-Za-z0-9])?")
    if(NOT TORVASK_SERVICE_ADDRESS MATCHES "^https://${label}(\\.${label})*$")
        message(FATAL_ERROR "TORVASK_SERVICE_ADDRESS must be https:// and a host name, with no port and no path, "
                            "not '${TORVASK_SERVICE_ADDRESS}'.")
    endif()

    string(REPEAT "[0-9a-f]" 24 digits)
    if(NOT TORVASK_TOOL_ID MATCHES "^${digits}$")
        message(FATAL_ERROR "TORVASK_TOOL_ID must be 24 lower-case hexadecimal digits, not '${TORVASK_TOOL_ID}'.")
    endif()
endblock()
