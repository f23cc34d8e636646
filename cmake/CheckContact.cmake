# SPDX-License-Identifier: MIT
# The contact addresses go straight to the system's opener, so only plain,
# well-formed values are accepted at configure time.
function(psytest_check_contact)
    set(bad_chars "[ \t\r\n\"'<>\\\\`]")
    if(NOT PSYTEST_HOMEPAGE MATCHES "^https?://[A-Za-z0-9.-]+(:[0-9]+)?(/[^ \t\r\n]*)?$"
       OR PSYTEST_HOMEPAGE MATCHES "${bad_chars}")
        message(FATAL_ERROR "PSYTEST_HOMEPAGE must be a plain http or https address, "
                            "got '${PSYTEST_HOMEPAGE}'")
    endif()
    if(NOT PSYTEST_EMAIL MATCHES "^[A-Za-z0-9._%+-]+@[A-Za-z0-9-]+(\\.[A-Za-z0-9-]+)+$")
        message(FATAL_ERROR "PSYTEST_EMAIL must be a plain e-mail address, got '${PSYTEST_EMAIL}'")
    endif()
    foreach(code RANGE 1 31)
        string(ASCII ${code} ctrl)
        string(FIND "${PSYTEST_HOMEPAGE}${PSYTEST_EMAIL}" "${ctrl}" at)
        if(at GREATER -1)
            message(FATAL_ERROR "The contact addresses must not hold control characters")
        endif()
    endforeach()
endfunction()
