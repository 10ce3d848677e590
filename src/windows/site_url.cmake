# Checks the address the footer link opens. It must be an http or https URL
# made only of URL characters (RFC 3986): no blanks, quotes, backslashes,
# control or non-ASCII characters; it is compiled into a string literal and
# handed to the browser as one argument. Sets <error_var> to a message when
# the address is refused (else to ""), and <caption_var> to the footer's
# caption: the year and the site's host name.
function(chronetta_check_site_url url error_var caption_var)
  set(error "")
  set(caption "")
  if(NOT url MATCHES "^https?://[A-Za-z0-9.-]+(:[0-9]+)?([/?#][A-Za-z0-9._~!$&'()*+,;=:@%/?#-]*)?$")
    string(CONCAT error
           "CHRONETTA_SITE_URL must be an http:// or https:// address made of URL characters "
           "only (no blanks, quotes, backslashes or non-ASCII letters; percent-encode them), "
           "got '${url}'")
  else()
    string(REGEX REPLACE "^https?://([^/:?#]+).*$" "\\1" host "${url}")
    set(caption "© 2022 ${host}")
  endif()
  set(${error_var} "${error}" PARENT_SCOPE)
  set(${caption_var} "${caption}" PARENT_SCOPE)
endfunction()
