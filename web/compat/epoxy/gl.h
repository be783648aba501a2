// The browser build draws with WebGL 2, which is OpenGL ES 3.0: the same calls the game makes
// through libepoxy on the desktop, plus the one desktop call ES lacks.
#pragma once
#include <GLES3/gl3.h>

inline void glMultiDrawArrays(GLenum mode, const GLint* first, const GLsizei* count, GLsizei drawCount) {
  for (GLsizei i = 0; i < drawCount; ++i) glDrawArrays(mode, first[i], count[i]);
}
