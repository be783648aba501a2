# The browser build's stand-in for OpenSSL (see cmake/Web.cmake): the target is already made.
set(OpenSSL_FOUND TRUE)
set(OPENSSL_FOUND TRUE)
