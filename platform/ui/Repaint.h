#pragma once

// Lets the windows repaint during long work on the main thread (a fetch, a run, a ping)
// without accepting user input: pending events are processed, timers and posted events
// included, but mouse and keyboard input from the windowing system stays queued
// (QEventLoop::ExcludeUserInputEvents) until the event loop runs again. So a click cannot
// start a second action inside the running one, for instance on a data set that is still
// fetching.
//
// Never re-enters itself: a call from an event that an outer call is delivering returns at
// once, so the outer call stays the only one working through the queue. Does nothing
// without an application object.
void ProcessPaintEvents();
