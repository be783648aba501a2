#pragma once
// Window-side translation of SDL's input events into Input's injection calls. Private to the
// render module's .cpp files; SDL_Event stays an incomplete type here.
union SDL_Event;

namespace bf {

struct InputScale {
  float x = 1.0f;  // event coordinates (window points) to pixels of the rendered screen
  float y = 1.0f;
  float width = 0.0f;   // rendered screen size, for the normalised touch coordinates
  float height = 0.0f;
};

// Feeds one event to Input; returns true when it was an input event.
bool FeedInputEvent(const SDL_Event& event, const InputScale& scale);
// Lifts everything held (the window lost focus).
void ReleaseAllInput();

}  // namespace bf
