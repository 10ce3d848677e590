# The hardening Debian builds its own packages with (dpkg-buildflags with
# hardening=+all): fortified C library calls, a stack protector, format
# strings checked, read-only relocations bound at start, position-independent
# executables. Set here so that every optimised build has them, whether or not
# dpkg-buildflags is on the machine. The sanitizer build does without them.

# Fortification needs optimisation; unoptimised builds would only be warned.
set(optimised $<OR:$<CONFIG:Release>,$<CONFIG:RelWithDebInfo>,$<CONFIG:MinSizeRel>>)
# A compiler that defines another level itself would warn on a redefinition.
add_compile_options("$<${optimised}:-U_FORTIFY_SOURCE>" "$<${optimised}:-D_FORTIFY_SOURCE=2>")
add_compile_options(-fstack-protector-strong -Wformat -Werror=format-security)
add_link_options(LINKER:-z,relro LINKER:-z,now)

include(CheckPIESupported)
check_pie_supported(LANGUAGES C CXX)
set(CMAKE_POSITION_INDEPENDENT_CODE ON)
