# SPDX-License-Identifier: MIT
# Whether a Qt private part (Qt6::CorePrivate, Qt6::GuiPrivate) is usable:
# its target exists and so do its headers. The target exists without the
# headers (Debian's qt6-base-private-dev brings them), and Qt 6.8 names its
# folders inside generator expressions, so each path named is looked for.
function(psytest_qt_private_usable target result)
    set(usable FALSE)
    if(TARGET ${target})
        get_target_property(dirs ${target} INTERFACE_INCLUDE_DIRECTORIES)
        set(paths)
        foreach(dir IN LISTS dirs)
            # "$<COND:/a/path>" names /a/path; a plain entry names itself.
            string(REGEX MATCHALL "(^|:)/[^>:;]+" found "${dir}")
            foreach(path IN LISTS found)
                string(REGEX REPLACE "^:" "" path "${path}")
                list(APPEND paths ${path})
            endforeach()
        endforeach()
        if(paths)
            set(usable TRUE)
        endif()
        foreach(path IN LISTS paths)
            if(NOT IS_DIRECTORY "${path}")
                set(usable FALSE)
            endif()
        endforeach()
    endif()
    set(${result} ${usable} PARENT_SCOPE)
endfunction()
