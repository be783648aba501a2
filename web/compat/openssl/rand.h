// OpenSSL's RAND_bytes on the browser's random source (crypto.getRandomValues through getentropy).
#pragma once
#include <unistd.h>

#include <cstddef>

inline int RAND_bytes(unsigned char* out, int n) {
  for (int done = 0; done < n;) {
    const int chunk = n - done < 256 ? n - done : 256;  // getentropy's limit
    if (getentropy(out + done, static_cast<size_t>(chunk)) != 0) return 0;
    done += chunk;
  }
  return 1;
}
