# The libraries' own version macros, at the versions of the oldest system the
# packages install on (packaging/oldest-system.txt): a call to anything newer
# is a warning, and with CHRONETTA_WERROR an error, when it is compiled rather
# than a missing symbol when a school installs the package.
add_compile_definitions(
  GLIB_VERSION_MIN_REQUIRED=GLIB_VERSION_2_58
  GLIB_VERSION_MAX_ALLOWED=GLIB_VERSION_2_58
  PANGO_VERSION_MIN_REQUIRED=PANGO_VERSION_1_42
  PANGO_VERSION_MAX_ALLOWED=PANGO_VERSION_1_42
  ATK_VERSION_MIN_REQUIRED=ATK_VERSION_2_30
  ATK_VERSION_MAX_ALLOWED=ATK_VERSION_2_30)
if(CHRONETTA_TOOLKIT STREQUAL "gtk3")
  add_compile_definitions(GDK_VERSION_MIN_REQUIRED=GDK_VERSION_3_24
                          GDK_VERSION_MAX_ALLOWED=GDK_VERSION_3_24)
endif()
